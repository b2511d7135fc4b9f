// Speech synthesis speed: each synthesiser speaks for a stretch of emulated
// time on a test machine, its stream brought up to date 50 times per
// emulated second; against a DAC stream at the same sample rate run the
// same way (the stream system with the plainest generator). Prints the
// emulated seconds of speech per wall second of both and their ratio.
#include "drux/audio/mea8000.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/hc55516.h"
#include "emu/sound/s14001a.h"
#include "emu/sound/sp0256.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/streams.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const int SECONDS = 10;
const int UPDATES = 50;

// clang-format off
const option_entry bench_options[] = {
	{ "sound", "1", OPTION_BOOLEAN, "" },
	{ "samplerate", "48000", 0, "" },
	{ nullptr }
};
// clang-format on

/* ----- the machines ----- */

const tms5220_interface tms_interface = { DEVCB_NULL, speech_rom_read, speech_rom_load_address, speech_rom_read_and_branch };
MCONFIG_START(tms_config)
	MCONFIG_SOUND_ADD("chip", SOUND_TMS5220, 640000)
	MCONFIG_SOUND_CONFIG(tms_interface)
MCONFIG_END

const sp0256_interface sp_interface = { DEVCB_NULL, DEVCB_NULL };
MCONFIG_START(sp_config)
	MCONFIG_SOUND_ADD("chip", SOUND_SP0256, 3120000)
	MCONFIG_SOUND_CONFIG(sp_interface)
MCONFIG_END

const mea8000_interface mea_interface = { "chip", nullptr };
MCONFIG_START(mea_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DAC, 64768)
	MCONFIG_DEVICE_ADD("mea8000", MEA8000, 0)
	MCONFIG_DEVICE_CONFIG(mea_interface)
MCONFIG_END

MCONFIG_START(s14001a_config)
	MCONFIG_SOUND_ADD("chip", SOUND_S14001A, 20000)
MCONFIG_END

MCONFIG_START(cvsd_config)
	MCONFIG_SOUND_ADD("chip", SOUND_MC3417, 16000)
MCONFIG_END

MCONFIG_START(dac_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DAC, 8000)
MCONFIG_END

// Writes bits most significant first.
struct bit_writer
{
	std::vector<uint8_t> bytes;
	size_t bit = 0;
	void put(int value, int count)
	{
		for (int i = count - 1; i >= 0; i--, bit++)
		{
			if (bytes.size() <= bit / 8)
				bytes.push_back(0);
			if ((value >> i) & 1)
				bytes[bit / 8] |= uint8_t(0x80 >> (bit % 8));
		}
	}
};

// Voiced frames, 40 a second, for longer than the run; then a stop frame.
void tms_setup(test_machine &tm, region_info *rom)
{
	bit_writer w;
	for (int f = 0; f < 40 * (SECONDS + 1); f++)
	{
		w.put(8 + (f & 3), 4);
		w.put(0, 1);
		w.put(20 + (f % 20), 6);
		const int k_bits[10] = { 5, 5, 4, 4, 4, 4, 4, 3, 3, 3 };
		for (int k = 0; k < 10; k++)
			w.put((f * (k + 3)) & ((1 << k_bits[k]) - 1), k_bits[k]);
	}
	w.put(15, 4);
	std::memcpy(rom->base, w.bytes.data(), w.bytes.size());
	static const speech_rom_config config = { "tms5220" };
	speech_rom_configure(tm, &config);
	running_device *chip = tm.device("chip");
	tms5220_data_w(chip, 0, 0x10);   // a read resets the ROM's nibble pointer
	tms5220_status_r(chip, 0);
	for (int i = 0; i < 5; i++)
		tms5220_data_w(chip, 0, 0x40);
	tms5220_data_w(chip, 0, 0x50);
}

// Writes fields least significant bit first into bit-reversed ROM bytes.
void put_lsb_first(uint8_t *rom, uint32_t &bit, uint32_t value, int count)
{
	for (int i = 0; i < count; i++, bit++)
		if ((value >> i) & 1)
			rom[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
}

// Command 0 jumps to 0x1100, which loads a voice for 63 periods and jumps
// back to itself.
void sp_fill(uint8_t *rom)
{
	uint32_t bit = 0x1000 * 8;
	for (auto f : { std::make_pair(8u, 4), { 14u, 4 }, { 0u, 8 } })
		put_lsb_first(rom, bit, f.first, f.second);
	bit = 0x1100 * 8;
	// clang-format off
	const std::pair<uint32_t, int> program[] = {
		{ 3, 4 }, { 1, 4 },                                              // mode: repeat bits 4-5
		{ 15, 4 }, { 3, 4 },                                             // load, 63 periods
		{ 0x2a, 6 }, { 60, 8 }, { 2, 3 }, { 30, 5 }, { 2, 3 }, { 28, 5 }, { 2, 3 }, { 2, 5 },
		{ 4, 4 }, { 60, 6 }, { 16, 7 }, { 56, 6 },
		{ 8, 4 }, { 14, 4 }, { 0, 8 },                                   // jump to 0x1100
	};
	// clang-format on
	for (const auto &f : program)
		put_lsb_first(rom, bit, f.first, f.second);
}

void sp_setup(test_machine &tm, region_info *)
{
	sp0256_address_w(tm.device("chip"), 0, 0);
}

// A frame repeated while CONT is set.
void mea_setup(test_machine &tm, region_info *)
{
	running_device *mea = tm.device("mea8000");
	mea8000_w(mea, 1, 0x0c);
	const uint8_t frame[5] = { 60, 0x5b, 0x6a, 0x66, 0x23 };
	for (uint8_t b : frame)
		mea8000_w(mea, 0, b);
	const uint8_t next[4] = { 0xa5, 0xb4, 0xa6, 0xbe };
	for (uint8_t b : next)
		mea8000_w(mea, 0, b);
}

// Word 0's phoneme list runs on through the ROM: it never ends.
void s14001a_setup(test_machine &tm, region_info *rom)
{
	for (uint32_t i = 0; i < rom->length; i++)
		rom->base[i] = uint8_t(i * 37 + 11);
	rom->base[0] = 0x01;
	rom->base[1] = 0x00;
	for (uint32_t a = 0x10; a < rom->length; a += 2)
	{
		rom->base[a] = uint8_t(0x20 + (a & 0x3f));
		rom->base[a + 1] = uint8_t(((a / 2) & 1) ? 0x5e : 0x1b);
	}
	running_device *chip = tm.device("chip");
	s14001a_set_volume(chip, 15);
	s14001a_word_w(chip, 0);
	s14001a_start_w(chip, 1);
	s14001a_start_w(chip, 0);
}

void cvsd_setup(test_machine &tm, region_info *)
{
	hc55516_digit_w(tm.device("chip"), 1);
}

void dac_setup(test_machine &tm, region_info *)
{
	dac_data_16_w(tm.device("chip"), 0x9000);
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct subject
{
	const char *name;
	const machine_config_token *config;
	const char *region;
	uint32_t region_bytes;
	std::function<void(uint8_t *)> fill;   // the ROM before the chip starts
	void (*setup)(test_machine &, region_info *);
	int rate;
	bool (*speaking)(test_machine &);   // still speaking at the end of the run
};

bool tms_speaking(test_machine &tm) { return (tms5220_status_r(tm.device("chip"), 0) & 0x80) != 0; }
bool s14001a_speaking(test_machine &tm) { return s14001a_busy_r(tm.device("chip")) != 0; }
bool mea_speaking(test_machine &tm) { return mea8000_r(tm.device("mea8000"), 0) == 0x80; }
// A run of ones holds the decoder's output near its top: not silent.
bool stream_sounding(test_machine &tm)
{
	int count = 0;
	const stream_sample_t *samples = stream_take_new_output(stream_nth_of_device(tm.device("chip"), 0), 0, &count);
	return count > 0 && samples[count - 1] > 20000;
}

// The output moved in the last update.
bool stream_moving(test_machine &tm)
{
	int count = 0;
	const stream_sample_t *samples = stream_take_new_output(stream_nth_of_device(tm.device("chip"), 0), 0, &count);
	for (int i = 1; i < count; i++)
		if (samples[i] != samples[0])
			return true;
	return false;
}

// The wall time of the emulated seconds; the DAC stream runs at rate when
// config is the DAC's.
double run(const subject &s, int rate, bool *speaking = nullptr)
{
	test_machine tm(s.config);
	region_info *rom = nullptr;
	if (s.region != nullptr)
	{
		rom = memory_region_alloc(tm, s.region, s.region_bytes, 0);
		std::memset(rom->base, 0, s.region_bytes);
		if (s.fill)
			s.fill(rom->base);
	}
	tm.start_with_streams().reset();
	if (s.config == dac_config)
		stream_set_sample_rate(stream_nth_of_device(tm.device("chip"), 0), rate);
	streams_update(tm);
	s.setup(tm, rom);
	const auto start = std::chrono::steady_clock::now();
	for (int i = 1; i <= SECONDS * UPDATES; i++)
	{
		tm.run_until(attotime_make(i / UPDATES, attoseconds_t(i % UPDATES) * (ATTOSECONDS_PER_SECOND / UPDATES)));
		if (i == SECONDS * UPDATES && speaking != nullptr)
			*speaking = s.speaking(tm);
		streams_update(tm);
	}
	return seconds_since(start);
}

} // namespace

int main()
{
	scoped_options options(bench_options);
	const subject dac = { "DAC", dac_config, nullptr, 0, nullptr, dac_setup, 0, nullptr };
	const subject subjects[] = {
		{ "TMS5220", tms_config, "tms5220", 0x4000, nullptr, tms_setup, 8000, tms_speaking },
		{ "SP0256", sp_config, "chip", 0x10000, sp_fill, sp_setup, 3120000 / 336, stream_moving },
		{ "MEA 8000", mea_config, nullptr, 0, nullptr, mea_setup, 64768, mea_speaking },
		{ "S14001A", s14001a_config, "chip", 0x1000, nullptr, s14001a_setup, 20000, s14001a_speaking },
		{ "MC3417", cvsd_config, nullptr, 0, nullptr, cvsd_setup, 192000, stream_sounding },
	};
	std::printf("%d emulated s of speech per synthesiser, streams updated %d times per emulated s, best of 3 alternating rounds\n",
	            SECONDS, UPDATES);
	std::printf("  %-9s %14s %26s %8s\n", "chip", "emulated s/s", "DAC stream, same rate", "ratio");
	for (const subject &s : subjects)
	{
		double chip = 0, plain = 0;
		bool speaking = false;
		for (int round = 0; round < 3; round++)
		{
			const double c = run(s, s.rate, &speaking), p = run(dac, s.rate);
			if (round == 0 || c < chip)
				chip = c;
			if (round == 0 || p < plain)
				plain = p;
		}
		std::printf("  %-9s %14.1f %18.1f (%6d Hz) %8.2f%s\n", s.name, SECONDS / chip, SECONDS / plain, s.rate, chip / plain,
		            speaking ? "" : "  (fell silent: not a speech figure)");
	}
	return 0;
}
