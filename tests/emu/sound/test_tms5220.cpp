// The TMS5220 family: a word spoken from a speech ROM against a plain model
// of the frame interpolation and lattice filter; speaking external through
// the FIFO with its status bits and interrupts; ROM commands; the
// TMS5220C's rate fields and strobe reset; strobed bus cycles and READY.
#include "emu/sound/tms5220.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/spchrom.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- the test system ----- */

std::vector<std::pair<std::string, int>> irq_levels;
void irq_cb(running_device *device, int state)
{
	irq_levels.emplace_back(dynstr_text(&device->tag), state);
}

// A speech ROM that records what the chip asks of it.
std::vector<std::string> rom_calls;
int recording_read(running_device *, int count)
{
	rom_calls.push_back("read " + std::to_string(count));
	return (count == 8) ? 0xa5 : 0;
}
void recording_load(running_device *, int data) { rom_calls.push_back("load " + std::to_string(data)); }
void recording_branch(running_device *) { rom_calls.push_back("branch"); }

const tms5220_interface rom_interface = { DEVCB_LINE(irq_cb), speech_rom_read, speech_rom_load_address,
	                                      speech_rom_read_and_branch };
const tms5220_interface recording_interface = { DEVCB_LINE(irq_cb), recording_read, recording_load, recording_branch };

MCONFIG_START(tms_config)
	MCONFIG_SOUND_ADD("tms", SOUND_TMS5220, 640000)
	MCONFIG_SOUND_CONFIG(rom_interface)
	MCONFIG_SOUND_ADD("tmsc", SOUND_TMS5220C, 640000)
	MCONFIG_SOUND_CONFIG(recording_interface)
	MCONFIG_SOUND_ADD("tms5200", SOUND_TMS5200, 640000)
	MCONFIG_SOUND_ADD("tmc0285", SOUND_TMC0285, 640000)
MCONFIG_END

/* ----- speech frames ----- */

struct frame
{
	int energy, repeat, pitch;
	int k[10];
};

// A frame's fields in the order the chip reads them.
void push_bits(std::vector<int> &bits, int value, int count)
{
	for (int i = count - 1; i >= 0; i--)
		bits.push_back((value >> i) & 1);
}

void push_frame(std::vector<int> &bits, const frame &f, int rate = -1)
{
	static const int k_bits[10] = { 5, 5, 4, 4, 4, 4, 4, 3, 3, 3 };
	if (rate >= 0)
		push_bits(bits, rate, 2);
	push_bits(bits, f.energy, 4);
	if (f.energy == 0 || f.energy == 15)
		return;
	push_bits(bits, f.repeat, 1);
	push_bits(bits, f.pitch, 6);
	if (f.repeat)
		return;
	for (int i = 0; i < 4; i++)
		push_bits(bits, f.k[i], k_bits[i]);
	if (f.pitch == 0)
		return;
	for (int i = 4; i < 10; i++)
		push_bits(bits, f.k[i], k_bits[i]);
}

// ROM bytes carry the first bit in bit 7, FIFO bytes in bit 0.
std::vector<uint8_t> pack(const std::vector<int> &bits, bool msb_first)
{
	std::vector<uint8_t> bytes((bits.size() + 7) / 8);
	for (size_t i = 0; i < bits.size(); i++)
		bytes[i / 8] |= uint8_t(bits[i] << (msb_first ? 7 - i % 8 : i % 8));
	return bytes;
}

// The word: a voiced frame, a repeat, an unvoiced frame, silence, stop.
// clang-format off
const frame word[] = {
	{ 10, 0, 30, { 20, 10, 8, 9, 7, 8, 6, 4, 3, 5 } },   // 50 bits
	{ 12, 1, 32, {} },                                   // 11 bits
	{ 8, 0, 0, { 25, 5, 12, 3 } },                       // 29 bits
	{ 0, 0, 0, {} },                                     // 4 bits
	{ 15, 0, 0, {} },                                    // 4 bits
};
// clang-format on

std::vector<int> word_bits(int rate = -1)
{
	std::vector<int> bits;
	for (const frame &f : word)
		push_frame(bits, f, rate);
	return bits;
}

/* ----- the model ----- */

// What a parsed frame leaves, looked up by hand in the TMS5220 tables: the
// new energy and pitch indices and the targets.
struct frame_targets
{
	int energy_idx, pitch_idx;
	int energy, pitch;
	int k[10];
};

const frame_targets word_targets[] = {
	{ 10, 30, 33, 46, { -227, 24, -9, 172, -3, 98, -21, 124, -15, 160 } },
	{ 12, 32, 63, 50, { -227, 24, -9, 172, -3, 98, -21, 124, -15, 160 } },
	{ 8, 0, 16, 0, { 157, -175, 206, -161, 0, 0, 0, 0, 0, 0 } },
	{ 0, 0, 0, 0, { 157, -175, 206, -161, 0, 0, 0, 0, 0, 0 } },
	{ 15, 0, 0, 0, { 157, -175, 206, -161, 0, 0, 0, 0, 0, 0 } },
};

const int chirp[52] = { 0, 42, -44, 50, -78, 18, 37, 20, 2, -31, -59, 2, 95, 90, 5, 15, 38, -4, -91, -91, -42, -35,
	                    -36, -4, 37, 43, 34, 33, 15, -1, -8, -18, -19, -17, -9, -10, -6, 0, 3, 2, 1 };

// The synthesis loop written out from the frame and filter equations, from
// the speak command on a frame boundary.
struct tms_model
{
	const frame_targets *frames;
	size_t next = 0;
	bool speaking = true, talking = true;
	int old_energy_idx = 0, old_pitch_idx = 0, new_energy_idx = 0, new_pitch_idx = 0;
	int energy = 0, pitch = 0, k[10] = {};
	int target_energy = 0, target_pitch = 0, target_k[10] = {};
	int previous_energy = 0;
	int interp = 0, count = 0, inhibit = 1, pitch_count = 0;
	int u[11] = {}, x[10] = {};
	int rng = 0x1fff;

	explicit tms_model(const frame_targets *f) : frames(f) {}

	static int wrap(int v, int half) { return ((v + half) % (2 * half) + 2 * half) % (2 * half) - half; }
	static int mm(int a, int b) { return ((wrap(a, 512) * wrap(b, 16384)) >> 9) | 1; }
	static int moved(int value, int target, int inh, int shift) { return int16_t(value + (((target - value) * (1 - inh)) >> shift)); }

	int idle()
	{
		count = (count + 1) % 200;
		interp = (interp + 1) % 25;
		return -1;
	}

	int sample()
	{
		if (!speaking)
			return idle();
		if (interp == 0 && count == 0)
		{
			old_energy_idx = new_energy_idx;
			old_pitch_idx = new_pitch_idx;
			if (!talking)
			{
				speaking = false;
				return idle();
			}
			const frame_targets &f = frames[next++];
			new_energy_idx = f.energy_idx;
			new_pitch_idx = f.pitch_idx;
			if (f.energy_idx == 15)
				talking = false;
			inhibit = ((old_pitch_idx == 0) != (new_pitch_idx == 0)) || (old_energy_idx == 0 && new_energy_idx != 0);
			target_energy = talking ? f.energy : 0;
			target_pitch = f.pitch;
			for (int i = 0; i < 10; i++)
				target_k[i] = f.k[i];
		}
		else
		{
			static const int shift[8] = { 3, 3, 3, 2, 2, 2, 1, 0 };
			const int period = count / 25;
			if (period == 7)
				inhibit = 0;
			if (interp == 2)
				energy = moved(energy, target_energy, inhibit, shift[period]);
			else if (interp == 4)
			{
				if (period == 7)
					old_pitch_idx = new_pitch_idx;
				pitch = moved(pitch, target_pitch, inhibit, shift[period]);
			}
			else if (interp >= 6 && interp % 2 == 0)
				k[(interp - 6) / 2] = moved(k[(interp - 6) / 2], target_k[(interp - 6) / 2], inhibit, shift[period]);
		}

		const int excitation = (old_pitch_idx != 0) ? chirp[pitch_count <= 50 ? pitch_count : 51] : ((rng & 1) ? -64 : 64);
		for (int i = 0; i < 20; i++)
			rng = (rng >> 1) | ((((rng >> 0) ^ (rng >> 9) ^ (rng >> 10) ^ (rng >> 12)) & 1) << 12);

		u[10] = mm(previous_energy, excitation * 64);
		for (int i = 9; i >= 0; i--)
		{
			u[i] = u[i + 1] - mm(k[i], x[i]);
			if (i <= 8)
				x[i + 1] = x[i] + mm(k[i], u[i]);
		}
		x[0] = u[0];
		previous_energy = energy;

		const int v = std::max(-2048, std::min(2047, wrap(u[0], 16384)));
		const int d = v >> 4;
		count = (count + 1) % 200;
		if (++pitch_count >= pitch)
			pitch_count = 0;
		interp = (interp + 1) % 25;
		return d * 256 + (d & 0x7f) * 2 + ((d >> 6) & 1);
	}
};

/* ----- the fixture ----- */

struct tms_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ tms_config };
	running_device *tms = nullptr, *tmsc = nullptr, *tms5200 = nullptr;
	const speech_rom_config rom_config = { "tms5220" };
	uint8_t *rom = nullptr;

	void SetUp() override
	{
		irq_levels.clear();
		rom_calls.clear();
		rom = memory_region_alloc(tm, "tms5220", 0x1000, 0)->base;
		std::memset(rom, 0, 0x1000);
		tm.start_with_streams().reset();
		speech_rom_configure(tm, &rom_config);
		tms = tm.device("tms");
		tmsc = tm.device("tmsc");
		tms5200 = tm.device("tms5200");
		irq_levels.clear();
		rom_calls.clear();
	}
	std::vector<int> run(running_device *dev, int count) { return run_samples(tm, dev, count); }
	template<class T>
	T item(running_device *dev, const char *name)
	{
		return saved_value<T>(tm, std::string(running_device_name(dev)) + "/" + dynstr_text(&dev->tag) + "/0/tms->" + name);
	}
	int16_t current_k(running_device *dev, int i)
	{
		const std::string key = std::string(running_device_name(dev)) + "/" + dynstr_text(&dev->tag) + "/0/tms->current_k";
		return static_cast<const int16_t *>(saved_item(tm, key))[i];
	}
	uint8_t status(running_device *dev) { return tms5220_status_r(dev, 0); }
	// Runs an idle chip to the start of its next frame.
	void align(running_device *dev)
	{
		while (item<uint8_t>(dev, "sample_count") != 0 || item<uint8_t>(dev, "interp_count") != 0)
			run(dev, 1);
	}
	void write(running_device *dev, const std::vector<uint8_t> &bytes)
	{
		for (uint8_t b : bytes)
			tms5220_data_w(dev, 0, b);
	}
	// Bits taken from the FIFO since a speak-external command, of written bytes.
	int bits_taken(running_device *dev, int written)
	{
		return 8 * (written - item<uint8_t>(dev, "fifo_count")) + item<uint8_t>(dev, "fifo_bits_taken");
	}
};

// The word from the ROM: five frames of 200 samples, then the chip idles.
TEST_F(tms_fixture, AWordFromTheRomMatchesTheModel)
{
	const std::vector<uint8_t> bytes = pack(word_bits(), true);
	std::memcpy(rom + 0x123, bytes.data(), bytes.size());
	// reset left the ROM's nibble pointer at 4: a read byte resets it
	tms5220_data_w(tms, 0, 0x10);
	status(tms);
	for (int nibble : { 3, 2, 1, 0, 0 })
		tms5220_data_w(tms, 0, uint8_t(0x40 | nibble));
	tms5220_data_w(tms, 0, 0x50);
	EXPECT_EQ(status(tms), 0xe0);

	std::vector<int> heard = run(tms, 589);
	EXPECT_EQ(current_k(tms, 4), -3);   // the unvoiced frame holds k4 ...
	std::vector<int> rest = run(tms, 1);
	EXPECT_EQ(current_k(tms, 4), 0);    // ... until its slot in period 7
	heard.insert(heard.end(), rest.begin(), rest.end());
	rest = run(tms, 1200 - 590);
	heard.insert(heard.end(), rest.begin(), rest.end());

	tms_model model(word_targets);
	std::vector<int> expected;
	for (int i = 0; i < 1200; i++)
		expected.push_back(model.sample());
	ASSERT_EQ(heard, expected);

	EXPECT_EQ(sample_checksum(heard), (std::pair<int64_t, int64_t>{ -45551, -3310483 }));
	// the first frame is held silent (inhibited) until its last period
	EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 175), std::vector<int>(175, -1));
	EXPECT_EQ(heard[200], -5161);
	EXPECT_EQ(heard[250], 9804);
	EXPECT_EQ(heard[600], -3097);
	EXPECT_EQ(heard[1000], -1);
	EXPECT_EQ(heard.back(), -1);
	EXPECT_EQ(status(tms), 0x60);
	EXPECT_EQ(irq_levels, (std::vector<std::pair<std::string, int>>{ { "tms", 0 }, { "tms", 1 } }));
}

TEST_F(tms_fixture, StatusAndInterruptAfterReset)
{
	EXPECT_EQ(status(tms), 0x60);
	EXPECT_TRUE(irq_levels.empty());
	EXPECT_EQ(tms5220_int_line_r(tms), 1);
	EXPECT_EQ(run(tms, 3), std::vector<int>(3, -1));   // idle is -1, not 0
	EXPECT_EQ(tms5220_ready_line_r(tms), 0);
	EXPECT_EQ(tms5220_time_until_ready(tms), 0.0);

	// a full FIFO of silent frames: one frame longer
	tms5220_data_w(tms, 0, 0x60);
	write(tms, std::vector<uint8_t>(16, 0x00));
	EXPECT_EQ(tms5220_ready_line_r(tms), 1);
	EXPECT_DOUBLE_EQ(tms5220_time_until_ready(tms), (208 - 3 + 200) * 80 / 640000.0);
}

// Eight bytes are silence; the ninth starts talking; a seventeenth is
// dropped. Frames take 50, 11, 29 and 4 bits; the stop frame raises the
// interrupt with data still in the FIFO.
TEST_F(tms_fixture, SpeakExternalThroughTheFifo)
{
	std::vector<uint8_t> bytes = pack(word_bits(), false);
	ASSERT_EQ(bytes.size(), 13u);
	bytes.resize(17, 0x55);
	tms5220_data_w(tms, 0, 0x60);
	write(tms, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));
	EXPECT_EQ(status(tms), 0x40);
	EXPECT_EQ(run(tms, 400), std::vector<int>(400, -1));
	EXPECT_EQ(item<uint8_t>(tms, "sample_count"), 0);

	irq_levels.clear();
	write(tms, std::vector<uint8_t>(bytes.begin() + 8, bytes.end()));
	EXPECT_EQ(item<uint8_t>(tms, "fifo_count"), 16);
	EXPECT_EQ(tms5220_ready_line_r(tms), 1);
	// a full FIFO: READY after the rest of this frame's 208 samples, plus a
	// frame when the next one is silent
	EXPECT_DOUBLE_EQ(tms5220_time_until_ready(tms), 208 * 80 / 640000.0);
	EXPECT_EQ(status(tms), 0x80);
	EXPECT_EQ(tms5220_int_line_r(tms), 1);

	const int expected_bits[] = { 50, 61, 90, 94, 98 };
	for (int f = 0; f < 5; f++)
	{
		SCOPED_TRACE(f);
		run(tms, 1);
		EXPECT_EQ(bits_taken(tms, 16), expected_bits[f]);
		run(tms, 199);
	}
	EXPECT_EQ(item<uint8_t>(tms, "talk_status"), 0);
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 0);
	EXPECT_EQ(item<uint8_t>(tms, "fifo_count"), 4);
	EXPECT_EQ(tms5220_int_line_r(tms), 0);
	ASSERT_FALSE(irq_levels.empty());
	EXPECT_EQ(irq_levels.back(), std::make_pair(std::string("tms"), 0));
	EXPECT_EQ(run(tms, 200), std::vector<int>(200, -1));
	EXPECT_EQ(item<uint8_t>(tms, "speaking_now"), 0);
}

// Running the FIFO dry ends talking at once: TS and speak external clear,
// the interrupt is raised, the frame decays and the next frame start idles.
TEST_F(tms_fixture, AnEmptyFifoEndsTalking)
{
	const std::vector<uint8_t> bytes = pack(word_bits(), false);
	tms5220_data_w(tms, 0, 0x60);
	write(tms, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9));   // 72 bits: into the third frame
	run(tms, 400);
	EXPECT_EQ(status(tms) & 0x80, 0x80);
	irq_levels.clear();
	run(tms, 1);
	EXPECT_EQ(item<uint8_t>(tms, "fifo_count"), 0);
	EXPECT_EQ(item<uint8_t>(tms, "talk_status"), 0);
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 0);
	EXPECT_EQ(item<int16_t>(tms, "target_energy"), 0);
	EXPECT_EQ(irq_levels, (std::vector<std::pair<std::string, int>>{ { "tms", 0 } }));
	EXPECT_EQ(status(tms), 0x60);
	EXPECT_EQ(irq_levels.back(), std::make_pair(std::string("tms"), 1));
	const std::vector<int> tail = run(tms, 399);
	EXPECT_NE(tail[100], -1);
	EXPECT_EQ(std::vector<int>(tail.begin() + 199, tail.end()), std::vector<int>(200, -1));
}

// Load address then read byte: the dummy bit first, then 8 bits; the byte
// is read once instead of the status and leaves the interrupt alone.
TEST_F(tms_fixture, RomCommands)
{
	device_call_reset(tmsc);
	EXPECT_EQ(rom_calls, (std::vector<std::string>{ "load 0" }));
	rom_calls.clear();
	for (uint8_t cmd : { 0x45, 0x4a, 0x10 })
		tms5220_data_w(tmsc, 0, cmd);
	EXPECT_EQ(rom_calls, (std::vector<std::string>{ "load 5", "load 10", "read 1", "read 8" }));
	tms5220_data_w(tmsc, 0, 0x60);   // speak external, then out of it: the byte is gone
	EXPECT_EQ(status(tmsc), 0x60);
	device_call_reset(tmsc);
	rom_calls.clear();

	tms5220_data_w(tmsc, 0, 0x90);   // read byte (bit 7 ignored) after reset's dummy bit
	EXPECT_EQ(rom_calls, (std::vector<std::string>{ "read 1", "read 8" }));
	irq_levels.clear();
	tms5220_data_w(tmsc, 0, 0x60);
	for (int i = 0; i < 9; i++)
		tms5220_data_w(tmsc, 0, 0);
	tms5220_data_w(tmsc, 0, 0x60);
	rom_calls.clear();
	tms5220_data_w(tmsc, 0, 0x30);   // read and branch while talking: ignored
	EXPECT_TRUE(rom_calls.empty());

	device_call_reset(tmsc);
	tms5220_data_w(tmsc, 0, 0x10);
	irq_levels.clear();
	EXPECT_EQ(status(tmsc), 0xa5);
	EXPECT_TRUE(irq_levels.empty());
	tms5220_data_w(tmsc, 0, 0x30);
	EXPECT_EQ(rom_calls.back(), "branch");
	EXPECT_EQ(status(tmsc), 0x60);

	// a reset command takes the due dummy bit first
	tms5220_data_w(tmsc, 0, 0x48);
	rom_calls.clear();
	tms5220_data_w(tmsc, 0, 0x70);
	EXPECT_EQ(rom_calls, (std::vector<std::string>{ "read 1", "load 0" }));
}

// On a TMS5220C, command 0x04 puts a 2-bit rate field before each frame;
// elsewhere it changes nothing.
TEST_F(tms_fixture, RateFieldsOnlyOnTheTms5220c)
{
	for (running_device *dev : { tms, tmsc })
	{
		SCOPED_TRACE(dynstr_text(&dev->tag));
		const bool c = dev == tmsc;
		tms5220_data_w(dev, 0, 0x04);
		EXPECT_EQ(item<uint8_t>(dev, "tms5220c_rate"), c ? 4 : 0);
		// rate field 3 (50 samples) before the first frame, 0 before the rest
		std::vector<int> bits;
		for (int f = 0; f < 5; f++)
			push_frame(bits, word[f], c ? (f == 0 ? 3 : 0) : -1);
		std::vector<uint8_t> bytes = pack(bits, false);
		bytes.resize(16, 0);
		align(dev);
		tms5220_data_w(dev, 0, 0x60);
		write(dev, bytes);
		run(dev, 1);
		EXPECT_EQ(bits_taken(dev, 16), c ? 52 : 50);
		EXPECT_EQ(item<uint8_t>(dev, "sample_count"), c ? 151 : 1);
		run(dev, c ? 49 : 199);
		run(dev, 1);
		EXPECT_EQ(bits_taken(dev, 16), c ? 65 : 61);
	}
}

// Strobe mode: the data and status handlers only touch the latches; the
// cycle completes 16 clocks after a strobe becomes active, READY low
// meanwhile. Both strobes active reset only a TMS5220C.
TEST_F(tms_fixture, StrobedBusCycles)
{
	const attotime cycle = attotime_make(0, ATTOSECONDS_PER_SECOND / (640000 / 16));
	tms5220_write_strobe_w(tms, 1);
	tms5220_data_w(tms, 0, 0x60);
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 0);
	tms5220_write_strobe_w(tms, 0);
	EXPECT_EQ(tms5220_ready_line_r(tms), 1);
	EXPECT_GT(tms5220_time_until_ready(tms), 0.0);
	tm.run_until(attotime_add(tm.now(), attotime_divide(cycle, 2)));
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 0);
	tm.run_until(attotime_add(tm.now(), cycle));
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 1);
	EXPECT_EQ(tms5220_ready_line_r(tms), 0);
	tms5220_write_strobe_w(tms, 1);

	EXPECT_EQ(status(tms), 0xff);
	tms5220_read_strobe_w(tms, 0);
	EXPECT_EQ(status(tms), 0xff);   // the latch before the cycle ends
	tm.run_until(attotime_add(tm.now(), attotime_multiply(cycle, 2)));
	EXPECT_EQ(status(tms), 0x60);
	tms5220_read_strobe_w(tms, 1);
	EXPECT_EQ(status(tms), 0xff);

	// both active
	tms5220_write_strobe_w(tms, 0);
	tms5220_read_strobe_w(tms, 0);
	EXPECT_EQ(item<uint8_t>(tms, "speak_external"), 1);
	tms5220_data_w(tmsc, 0, 0x60);
	tms5220_write_strobe_w(tmsc, 0);
	tms5220_read_strobe_w(tmsc, 0);
	EXPECT_EQ(item<uint8_t>(tmsc, "speak_external"), 0);
}

TEST_F(tms_fixture, VariantsClockAndSavedItems)
{
	EXPECT_STREQ(running_device_name(tms5200), "TMS5200");
	EXPECT_STREQ(running_device_name(tm.device("tmc0285")), "TMC0285");
	EXPECT_STREQ(running_device_name(tmsc), "TMS5220C");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(tms, 0)), 8000);
	tms5220_set_clock(tms5200, 800000);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(tms5200, 0)), 10000);
	expect_fatal([&] { tms5220_set_variant(tms5200, 7); }, "Unknown variant in tms5220_set_variant\n");
	tms5220_set_variant(tms5200, 6);

	// without a speech ROM a read byte leaves the data register alone and
	// every frame reads as silent: the chip talks on
	tms5220_data_w(tms5200, 0, 0x40);
	tms5220_data_w(tms5200, 0, 0x10);
	EXPECT_EQ(status(tms5200), 0x00);
	EXPECT_EQ(status(tms5200), 0x60);
	tms5220_data_w(tms5200, 0, 0x50);
	EXPECT_EQ(run(tms5200, 500).size(), 500u);
	EXPECT_EQ(status(tms5200), 0xe0);
	EXPECT_EQ(item<uint8_t>(tms5200, "new_frame_energy_idx"), 0);

	// clang-format off
	const struct { const char *name; uint32_t size, count; } items[] = {
		{ "fifo", 1, 16 }, { "old_frame_k_idx", 1, 10 }, { "current_energy", 2, 1 }, { "target_k", 2, 10 },
		{ "pitch_count", 2, 1 }, { "u", 4, 11 }, { "x", 4, 10 }, { "RNG", 4, 1 }, { "digital_select", 1, 1 },
		{ "io_ready", 1, 1 },
	};
	// clang-format on
	for (const auto &i : items)
	{
		uint32_t size = 0, count = 0;
		EXPECT_NE(saved_item(tm, std::string("TMS5220/tms/0/tms->") + i.name, &size, &count), nullptr) << i.name;
		EXPECT_EQ(size, i.size) << i.name;
		EXPECT_EQ(count, i.count) << i.name;
	}
	EXPECT_EQ(saved_item(tm, "TMS5220/tms/0/tms->strobe_lines"), nullptr);
}

} // namespace
