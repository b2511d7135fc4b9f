// The N2A03 sound unit on a 2A03 with RAM: the silent square periods, the
// square pitch and length counter with the status bits, the triangle's
// levels, the short noise sequence, the DMC's fetches through the CPU's
// space, its restart rule and its IRQ level taken by running code, the
// output range, the masked read offset, the missing CPU, a write at
// mid-buffer and saved state.
#include "emu/sound/nes_apu.h"

#include "emu/addrmap.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<offs_t> fetched;   // addresses read in the DMC window

uint8_t dmc_window_r(address_space *, offs_t offset)
{
	fetched.push_back(0xc000 + offset);
	return 0xff;
}

ADDRESS_MAP_START(apu_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x4000, 0x4017) AM_DEVREADWRITE("nessound", nes_psg_r, nes_psg_w)
	AM_RANGE(0x8000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xdfff) AM_READ(dmc_window_r)
	AM_RANGE(0xe000, 0xffff) AM_RAM
ADDRESS_MAP_END

const nes_apu_interface apu_intf = { "maincpu" };
const nes_apu_interface lost_intf = { "nocpu" };

// 1,789,772 / 4 = 447,443 samples per second; 7,457 per 1/60 s frame.
const int FRAME = 7457;

#define APU_CONFIG(name, intf) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", n2a03_get_info, 1789772) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apu_cpu_map) \
		MCONFIG_SOUND_ADD("nessound", SOUND_NES, 1789772) \
		MCONFIG_SOUND_CONFIG(intf) \
	MCONFIG_END
APU_CONFIG(apu_config, apu_intf)
APU_CONFIG(lost_config, lost_intf)

// The counters follow the primary screen: 447,443 / 50 = 8,948 samples per
// frame.
MCONFIG_START(pal_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(256, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_CPU_ADD("maincpu", n2a03_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apu_cpu_map)
	MCONFIG_SOUND_ADD("nessound", SOUND_NES, 1789772)
	MCONFIG_SOUND_CONFIG(apu_intf)
MCONFIG_END

// Waits with I set until 0020 is non-zero, then clears I and spins. The
// IRQ handler counts in 0010, keeps the status in 0011 and writes it back
// to 4015, which releases the DMC IRQ.
const uint8_t program[] = {
	0x78,               // 8000  SEI
	0xa5, 0x20,         // 8001  LDA $20
	0xf0, 0xfc,         // 8003  BEQ $8001
	0x58,               // 8005  CLI
	0x4c, 0x06, 0x80,   // 8006  JMP $8006
};
const uint8_t handler[] = {
	0xe6, 0x10,         // 8100  INC $10
	0xad, 0x15, 0x40,   // 8102  LDA $4015
	0x85, 0x11,         // 8105  STA $11
	0x8d, 0x15, 0x40,   // 8107  STA $4015
	0x40,               // 810A  RTI
};

struct nes_apu_fixture : chip_test
{
	running_device *apu = nullptr;
	running_device *cpu = nullptr;
	address_space *space = nullptr;

	void SetUp() override
	{
		fetched.clear();
		run = std::make_unique<chip_runner>(apu_config, nullptr, false);
		apu = device("nessound");
		cpu = device("maincpu");
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		for (size_t i = 0; i < sizeof(program); i++)
			poke(0x8000 + offs_t(i), program[i]);
		for (size_t i = 0; i < sizeof(handler); i++)
			poke(0x8100 + offs_t(i), handler[i]);
		const uint8_t vectors[6] = { 0x00, 0x80, 0x00, 0x80, 0x00, 0x81 };   // NMI, reset, IRQ
		for (offs_t i = 0; i < 6; i++)
			poke(0xfffa + i, vectors[i]);
		run->tm.reset();
	}
	void poke(offs_t address, uint8_t data) { space->accessors.write_byte(space, address, data); }
	uint8_t peek(offs_t address) { return space->accessors.read_byte(space, address); }
	void w(offs_t offset, uint8_t data) { nes_psg_w(apu, offset, data); }
	std::vector<int> samples(int count) { return run->run_samples(apu, count)[0]; }
	// A square on channel ch at constant volume 15, duty 50 %, length halted.
	void square(int ch, int period, uint8_t sweep = 0)
	{
		const offs_t base = offs_t(ch * 4);
		w(base + 0, 0xbf);
		w(base + 1, sweep);
		w(base + 2, uint8_t(period));
		w(base + 3, uint8_t(period >> 8));
	}
};

TEST_F(nes_apu_fixture, Identity)
{
	expect_chip_identity(nes_apu_get_info, "N2A03", "Nintendo custom", "1.0", "src/emu/sound/nes_apu");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(apu, 0)), 447443);
}

// Periods below 3 are silent; without negate the sweep limit of the shift
// count silences the periods above it, with the sweep on or off.
TEST_F(nes_apu_fixture, SquareSilentPeriods)
{
	struct { int period; uint8_t sweep; bool heard; } cases[] = {
		{ 0, 0, false },      { 1, 0, false },      { 2, 0, false },     { 3, 0, true },
		{ 0x3fe, 0, true },   { 0x3ff, 0, false },  { 0x7ff, 0, false }, { 0x7ff, 0x08, true },
		{ 0x554, 0x01, true }, { 0x555, 0x01, false }, { 0x7ef, 0x07, true }, { 0x7f0, 0x07, false },
		{ 0x3ff, 0x80, false }, { 0x3ff, 0x88, true },
	};
	w(0x15, 0x01);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.period);
		SCOPED_TRACE(int(c.sweep));
		square(0, c.period, c.sweep);
		const std::vector<int> heard = samples(3000);
		const bool any = std::any_of(heard.begin(), heard.end(), [](int s) { return s != 0; });
		EXPECT_EQ(any, c.heard);
	}
}

// One cycle is 16 x (period + 1) CPU cycles; both squares at full volume
// reach 2 x 15 x 256.
TEST_F(nes_apu_fixture, SquarePitchAndLevel)
{
	w(0x15, 0x03);
	square(0, 253);   // 1,789,772 / 4,064 = 440.4 Hz
	const std::vector<int> heard = samples(447443);
	EXPECT_NEAR(rising_edges(heard), 440, 1);
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 15 * 256);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), -15 * 256);
	square(1, 253);
	const std::vector<int> both = samples(2000);
	EXPECT_EQ(*std::max_element(both.begin(), both.end()), 30 * 256);
}

// Length index 0 is 5 frames; the status bits follow the length counters
// and a cleared enable bit zeroes them at once.
TEST_F(nes_apu_fixture, LengthCounterAndStatus)
{
	w(0x15, 0x0f);
	w(0x00, 0x9f);   // length counting
	w(0x02, 0x80);
	w(0x03, 0x00);   // index 0: 5 frames
	w(0x04, 0x9f);
	w(0x07, 0x08);   // index 1: 127 frames
	w(0x0c, 0x1f);
	w(0x0f, 0x08);
	w(0x08, 0x7f);
	w(0x0b, 0x08);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x0f);
	samples(5 * FRAME + 100);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x0e);
	w(0x15, 0x05);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x04);
	w(0x15, 0x00);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x00);
	EXPECT_EQ(samples(100), std::vector<int>(100, 0));
}

// Square 0 alone: exactly 5 frames of samples (the first sample counts
// one), then silence; 60 frames per second without a screen, else the
// screen's rate.
void expect_five_frames(test_machine &tm, int frame)
{
	running_device *apu = tm.device("nessound");
	nes_psg_w(apu, 0x15, 0x01);
	nes_psg_w(apu, 0x00, 0x9f);
	nes_psg_w(apu, 0x02, 0x80);
	nes_psg_w(apu, 0x03, 0x00);
	const std::vector<int> heard = run_samples(tm, apu, 5 * frame + 100);
	ASSERT_EQ(heard.size(), size_t(5 * frame + 100));
	for (int i = 0; i < 5 * frame - 1; i++)
		ASSERT_NE(heard[size_t(i)], 0) << i;
	for (size_t i = size_t(5 * frame - 1); i < heard.size(); i++)
		ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(nes_apu_fixture, LengthCountsFrames)
{
	expect_five_frames(run->tm, FRAME);
}

TEST(nes_apu_screen, LengthCountsFramesOfTheScreen)
{
	scoped_options opts{ sound_test_options };
	test_machine tm(pal_config);
	tm.start_steps({ "input", "state", "palette", "render", "generic_audio", "timers", "streams", "memory", "scheduler",
	                 "devices" })
	    .reset();
	expect_five_frames(tm, 8948);
}

// The triangle's 32 steps reach -16..16; with the halt bit set the counters
// stay as loaded.
TEST_F(nes_apu_fixture, TriangleLevelsAndPitch)
{
	w(0x15, 0x04);
	w(0x08, 0xff);
	w(0x0a, 0xfd);
	w(0x0b, 0x00);   // 32 x 254 cycles: 220.2 Hz
	const std::vector<int> heard = samples(447443);
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 16 * 256);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), -16 * 256);
	EXPECT_NEAR(rising_edges(heard), 220, 1);
}

// Short mode repeats table entries 0-92; the long mode does not repeat
// there.
TEST_F(nes_apu_fixture, ShortNoiseRepeatsEvery93Steps)
{
	w(0x15, 0x08);
	w(0x0c, 0x3f);
	w(0x0e, 0x80);   // period 4: one step per sample
	w(0x0f, 0x00);
	std::vector<int> heard = samples(1200);
	for (size_t i = 2; i + 93 < heard.size(); i++)
		ASSERT_EQ(heard[i], heard[i + 93]) << i;
	w(0x15, 0x00);
	w(0x15, 0x08);
	w(0x0e, 0x00);
	w(0x0f, 0x00);
	heard = samples(1200);
	int differ = 0;
	for (size_t i = 2; i + 93 < heard.size(); i++)
		differ += heard[i] != heard[i + 93];
	EXPECT_GT(differ, 100);
}

// The DMC reads its bytes through the CPU's space from C000 + 64 x reg 12;
// a second start while it plays changes nothing.
TEST_F(nes_apu_fixture, DmcFetchesThroughTheCpuSpace)
{
	w(0x10, 0x0f);
	w(0x12, 0x01);   // C040
	w(0x13, 0x01);   // 17 bytes
	w(0x15, 0x10);
	samples(400);
	ASSERT_GE(fetched.size(), 2u);
	EXPECT_EQ(fetched[0], 0xc040u);
	EXPECT_EQ(fetched[1], 0xc041u);
	const size_t before = fetched.size();
	w(0x15, 0x10);
	EXPECT_EQ(nes_psg_r(apu, 0x15) & 0x10, 0x10);
	samples(400);
	ASSERT_GT(fetched.size(), before);
	EXPECT_EQ(fetched[before], fetched[before - 1] + 1);
	// all ones: the counter climbs to 63
	EXPECT_EQ(samples(10).back(), 63 * 256);
	samples(4000);
	ASSERT_EQ(fetched.size(), 17u);
	EXPECT_EQ(fetched.back(), 0xc050u);
	EXPECT_EQ(nes_psg_r(apu, 0x15) & 0x10, 0);
	EXPECT_EQ(samples(10).back(), 0);
}

// The end of a non-looping sample raises the IRQ as a level: the program
// has I set, so the request waits; once it clears I the handler runs once,
// sees bit 7 and releases the line with its write to 4015. A 4015 write
// with bit 4 restarts the stopped DMC and clears the flag.
TEST_F(nes_apu_fixture, DmcIrqIsALevelTakenByRunningCode)
{
	w(0x10, 0x8f);
	w(0x12, 0x00);
	w(0x13, 0x00);   // one byte
	w(0x15, 0x10);
	samples(2000);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x80);
	EXPECT_EQ(peek(0x10), 0);
	poke(0x20, 1);
	samples(2000);
	EXPECT_EQ(peek(0x10), 1);
	EXPECT_EQ(peek(0x11), 0x80);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x00);
	EXPECT_EQ(m6502_token(cpu)->irq_state, CLEAR_LINE);
}

// The line is released by a write to 10 with bit 7 clear, and by a restart
// through 15 (which also clears the flag); looping samples raise nothing.
TEST_F(nes_apu_fixture, DmcIrqReleasedByRegisters10And15)
{
	w(0x10, 0x8f);
	w(0x13, 0x00);
	w(0x15, 0x10);
	samples(2000);
	EXPECT_EQ(m6502_token(cpu)->irq_state, ASSERT_LINE);
	w(0x10, 0x8e);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x80);
	w(0x10, 0x0f);
	EXPECT_EQ(m6502_token(cpu)->irq_state, CLEAR_LINE);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x00);

	w(0x10, 0x8f);
	w(0x15, 0x10);
	samples(2000);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x80);
	w(0x15, 0x10);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x10);
	EXPECT_EQ(m6502_token(cpu)->irq_state, CLEAR_LINE);
	w(0x10, 0xcf);
	w(0x15, 0x10);
	samples(5000);
	EXPECT_EQ(nes_psg_r(apu, 0x15), 0x10);
	EXPECT_EQ(m6502_token(cpu)->irq_state, CLEAR_LINE);
}

// Every channel at its extremes: the mix stays within -125..124.
TEST_F(nes_apu_fixture, SamplesStayInRange)
{
	test_random random(2403);
	w(0x15, 0x1f);
	int low = 0, high = 0;
	for (int round = 0; round < 200; round++)
	{
		w(offs_t(random.below(0x14)), random.byte());
		if (random.below(8) == 0)
			w(0x15, uint8_t(random.byte() | 0x0f));
		for (int s : samples(500))
		{
			low = std::min(low, s);
			high = std::max(high, s);
		}
	}
	EXPECT_GE(low, -32000);
	EXPECT_LE(high, 31744);
	EXPECT_LT(low, -8000);
	EXPECT_GT(high, 8000);
}

// Reads give the status at 15 and the last value written elsewhere; the
// offset is masked to the register window.
TEST_F(nes_apu_fixture, ReadsMaskTheirOffset)
{
	w(0x02, 0x5a);
	w(0x16, 0xa5);
	EXPECT_EQ(nes_psg_r(apu, 0x02), 0x5a);
	EXPECT_EQ(nes_psg_r(apu, 0x22), 0x5a);
	EXPECT_EQ(nes_psg_r(apu, 0x16), 0xa5);
	EXPECT_EQ(nes_psg_r(apu, 0x17), 0);
	EXPECT_EQ(nes_psg_r(apu, 0x1f), 0);
	w(0x15, 0x01);
	w(0x03, 0x08);
	EXPECT_EQ(nes_psg_r(apu, 0x35), 0x01);
	EXPECT_EQ(nes_psg_r(apu, 0xffffffffu), 0);
}

TEST_F(nes_apu_fixture, WriteAtMidBuffer)
{
	w(0x15, 0x01);
	w(0x00, 0xb0);   // volume 0
	w(0x02, 0xfd);
	w(0x03, 0x00);
	samples(10);
	const attotime period = stream_sample_period(stream_nth_of_device(apu, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 37)), run->stop);
	w(0x00, 0xbf);
	const std::vector<int> heard = samples(20);
	ASSERT_EQ(heard.size(), 57u);
	EXPECT_EQ(heard[36], 0);
	EXPECT_NE(heard[37], 0);
}

TEST_F(nes_apu_fixture, SavedStateReplaysTheNextSamples)
{
	const std::vector<std::string> names = state_names(run->tm, "N2A03/nessound/");
	EXPECT_EQ(names.size(), 2u * 10u + 9u + 8u + 10u + 3u);
	w(0x15, 0x1f);
	w(0x00, 0x4f);
	w(0x01, 0x9a);
	w(0x02, 0x40);
	w(0x03, 0x21);
	w(0x04, 0x87);
	w(0x06, 0x80);
	w(0x07, 0x01);
	w(0x08, 0x40);
	w(0x0a, 0x90);
	w(0x0b, 0x10);
	w(0x0c, 0x05);
	w(0x0e, 0x03);
	w(0x0f, 0x20);
	w(0x10, 0x4c);
	w(0x13, 0x02);
	w(0x15, 0x1f);
	samples(777);
	const chip_samples first = run->expect_replay_after_load(opts, apu, 3000, [&] {
		w(0x15, 0x00);
		w(0x0e, 0x8a);
	});
	EXPECT_GE(first[0].size(), 1000u);
}

TEST(nes_apu_start, MissingCpuIsFatal)
{
	EXPECT_EQ(chip_start_failure(lost_config), "nes_apu: no CPU found with tag of 'nocpu'\n");
}

} // namespace
