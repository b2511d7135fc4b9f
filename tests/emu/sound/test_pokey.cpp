// The POKEY: channel levels and clipping, dividers in every clock mode, the
// STIMER restart, high-pass filtering, unchanged writes, the interval timers'
// interrupt masks, pot conversion, RANDOM, keyboard, serial port, SKCTL
// reset, saved state and the four-chip handlers.
#include "emu/sound/pokey.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"
#include "psgtest.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 1789790;

std::vector<int> irqs;         // masks handed to the interrupt routine
std::vector<int> serout_bytes; // offset << 8 | data
std::vector<std::string> log_lines;
uint8_t serin_byte = 0;
uint8_t pot_value[3] = { 240, 0, 100 };

void record_irq(running_device *, int mask) { irqs.push_back(mask); }
uint8_t pot_r(running_device *, offs_t offset) { return pot_value[offset]; }
uint8_t serin_r(running_device *, offs_t) { return serin_byte; }
void serout_w(running_device *, offs_t offset, uint8_t data) { serout_bytes.push_back(int(offset << 8 | data)); }
void collect_log(running_machine *, const char *text) { log_lines.push_back(text); }

// Pots 0-2 have callbacks, 3-7 none.
const pokey_interface wired = { { DEVCB_HANDLER(pot_r), DEVCB_HANDLER(pot_r), DEVCB_HANDLER(pot_r), DEVCB_NULL,
	                              DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	                            DEVCB_NULL,
	                            DEVCB_HANDLER(serin_r),
	                            DEVCB_HANDLER(serout_w),
	                            record_irq };

MCONFIG_START(pokey_config)
	MCONFIG_SOUND_ADD("pokey", SOUND_POKEY, CLOCK)
	MCONFIG_SOUND_CONFIG(wired)
MCONFIG_END

MCONFIG_START(stopped_config)
	MCONFIG_SOUND_ADD("pokey", SOUND_POKEY, 0)
MCONFIG_END

// "pokey3" is missing.
MCONFIG_START(quad_config)
	MCONFIG_SOUND_ADD("pokey1", SOUND_POKEY, CLOCK)
	MCONFIG_SOUND_ADD("pokey2", SOUND_POKEY, CLOCK)
	MCONFIG_SOUND_ADD("pokey4", SOUND_POKEY, CLOCK)
MCONFIG_END

attotime clocks(uint32_t n)
{
	return attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / CLOCK), n);
}

std::vector<int> toggles(const std::vector<int> &heard)
{
	std::vector<int> at;
	for (size_t i = 1; i < heard.size(); i++)
		if (heard[i] != heard[i - 1])
			at.push_back(int(i));
	return at;
}

struct pokey_fixture : chip_test
{
	running_device *dev = nullptr;
	pokey_state *chip = nullptr;
	void SetUp() override
	{
		irqs.clear();
		serout_bytes.clear();
		log_lines.clear();
		start(pokey_config, [](running_machine *machine) { add_logerror_callback(machine, collect_log); });
		dev = device("pokey");
		chip = pokey_get_state(dev);
		samples(1); // the first generation: every channel's start-up event
	}
	std::vector<int> samples(int count) { return run->run_samples(dev, count)[0]; }
	void w(int r, int v) { pokey_w(dev, offs_t(r), uint8_t(v)); }
	int r(int reg) { return pokey_r(dev, offs_t(reg)); }
	// Runs for n clocks without any sound generation in between.
	void idle(uint32_t n) { run->tm.run_until(attotime_add(run->tm.now(), clocks(n)), run->stop); }
};

TEST_F(pokey_fixture, IdentityAndStartState)
{
	expect_chip_identity(pokey_get_info, "POKEY", "Atari custom", "4.51", "src/emu/sound/pokey");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(dev, 0)), int(CLOCK));
	EXPECT_EQ(r(9), 0x09);   // KBCODE
	EXPECT_EQ(r(14), 0xff);  // nothing pending
	EXPECT_EQ(r(15), 0xff);
	EXPECT_EQ(chip->SKCTL, 0x03);
	EXPECT_EQ(chip->clockmult, 28u);
	const uint8_t poly4[15] = { 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1 };
	EXPECT_TRUE(std::equal(poly4, poly4 + 15, chip->poly4));
	EXPECT_EQ(chip->rand9[0], 0);
	EXPECT_EQ(chip->rand17[0], 0);
	const std::vector<std::string> names = state_names(run->tm, "POKEY/pokey/0/");
	EXPECT_EQ(names.size(), 35u);
	for (const char *name : { "chip->counter", "chip->p17", "chip->timer_period[2].attoseconds", "chip->timer_param",
	                          "chip->POTx", "chip->SKCTL" })
		EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// Constant levels: volume-only channels contribute half their volume; a
// silent volume adds nothing; four pure tones at 15 in step sum 44,640,
// written as 32767.
TEST_F(pokey_fixture, LevelsAndClipping)
{
	struct level_case
	{
		uint8_t audc[4];
		int level;
	};
	const level_case cases[] = {
		{ { 0x11, 0x00, 0x00, 0x00 }, (1 * 744) >> 1 },
		{ { 0x17, 0x00, 0x00, 0x00 }, (7 * 744) >> 1 },
		{ { 0x1f, 0x1f, 0x00, 0x00 }, 2 * ((15 * 744) >> 1) },
		{ { 0x10, 0x00, 0x00, 0x00 }, 0 },
		{ { 0x1f, 0x1f, 0x1f, 0x1f }, 4 * 5580 },
	};
	for (const level_case &c : cases)
	{
		for (int n = 0; n < 4; n++)
			w(1 + 2 * n, c.audc[n]);
		const std::vector<int> heard = samples(2000);
		EXPECT_EQ(heard, std::vector<int>(2000, c.level)) << int(c.audc[0]);
		for (int n = 0; n < 4; n++)
			w(1 + 2 * n, 0);
	}

	for (int n = 0; n < 4; n++)
	{
		w(2 * n, 9);
		w(1 + 2 * n, 0xaf);
	}
	w(9, 0);
	const std::vector<int> heard = samples(1200);
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 32767);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), 0);
	EXPECT_EQ(toggles(heard), (std::vector<int>{ 280, 560, 840, 1120 }));
}

// A pure tone toggles every divisor clocks, in each clock mode.
TEST_F(pokey_fixture, DividersAndClockModes)
{
	struct divider_case
	{
		uint8_t audctl, audf1, audf2, audf3, audf4;
		int channel; // the one that sounds
		int divisor;
	};
	const divider_case cases[] = {
		{ 0x00, 0x09, 0, 0, 0, 1, (9 + 1) * 28 },
		{ 0x01, 0x09, 0, 0, 0, 1, (9 + 1) * 114 },
		{ 0x40, 0x20, 0, 0, 0, 1, 0x20 + 4 },
		{ 0x20, 0, 0, 0x31, 0, 3, 0x31 + 4 },
		{ 0x00, 0, 0x03, 0, 0, 2, (3 + 1) * 28 },
		{ 0x50, 0x34, 0x02, 0, 0, 2, 0x34 + 256 * 2 + 7 },
		{ 0x10, 0x05, 0x01, 0, 0, 2, (5 + 256 * 1 + 1) * 28 },
		{ 0x28, 0, 0, 0x11, 0x03, 4, 0x11 + 256 * 3 + 7 },
		{ 0x09, 0, 0, 0x02, 0x00, 4, (2 + 1) * 114 },
	};
	for (const divider_case &c : cases)
	{
		w(8, c.audctl);
		w(0, c.audf1);
		w(2, c.audf2);
		w(4, c.audf3);
		w(6, c.audf4);
		w(1 + 2 * (c.channel - 1), 0xa8);
		w(9, 0);
		EXPECT_EQ(chip->divisor[c.channel - 1], c.divisor) << int(c.audctl);
		const std::vector<int> at = toggles(samples(4 * c.divisor + 10));
		ASSERT_GE(at.size(), 3u) << int(c.audctl);
		EXPECT_EQ(at[0], c.divisor);
		EXPECT_EQ(at[1] - at[0], c.divisor);
		EXPECT_EQ(at[2] - at[1], c.divisor);
		for (int n = 0; n < 8; n++)
			w(n, 0);
		w(8, 0);
	}
}

// STIMER: every channel has one event at the same clock before the next
// sample; audible ones reload their divisor, the rest go back to never.
TEST_F(pokey_fixture, StimerGivesEveryChannelOneEvent)
{
	for (int n = 0; n < 3; n++)
	{
		w(2 * n, 4 + n);
		w(1 + 2 * n, 0xa8);
	}
	w(7, 0x18);
	samples(300);
	const uint8_t before[3] = { chip->output[0], chip->output[1], chip->output[2] };
	w(9, 0);
	EXPECT_EQ(chip->counter[0], 0);
	EXPECT_EQ(chip->counter[3], 0);
	EXPECT_EQ(chip->samplepos_whole, 1u);
	const std::vector<int> heard = samples(1);
	int level = 8 * 744 >> 1; // channel 4's held level
	for (int n = 0; n < 3; n++)
	{
		EXPECT_EQ(chip->output[n], before[n] ^ 1);
		EXPECT_EQ(chip->counter[n], chip->divisor[n] - 1);
		level += chip->output[n] * 8 * 744;
	}
	EXPECT_EQ(heard[0], level);
	EXPECT_EQ(chip->counter[3], 0x7fffffff - 1);
}

// Channel 3 clocks a high-pass filter on channel 1, even at volume 0.
TEST_F(pokey_fixture, HighPassClearsTheFilteredChannel)
{
	w(1, 0x1f); // channel 1 holds a level
	w(4, 9);
	w(5, 0xa0);
	w(8, 0x04);
	EXPECT_EQ(chip->audible[2], 1);
	const std::vector<int> heard = samples(600);
	EXPECT_EQ(heard[0], 5580);
	EXPECT_EQ(toggles(heard), std::vector<int>{ 280 });
	EXPECT_EQ(heard.back(), 0);
	EXPECT_EQ(chip->output[0], 0);
}

// A write of the value a register holds changes nothing: no counter reload,
// no timer re-arm.
TEST_F(pokey_fixture, UnchangedWritesDoNothing)
{
	w(0, 0x40);
	w(1, 0xa8);
	samples(100);
	const int32_t counter = chip->counter[0];
	const attotime expire = timer_get_expire_time(chip->timer[0]);
	w(0, 0x40);
	w(1, 0xa8);
	w(8, 0x00);
	EXPECT_EQ(chip->counter[0], counter);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(chip->timer[0]), expire), 0);
	w(0, 0x05); // a higher pitch lowers the counter at once
	EXPECT_EQ(chip->counter[0], 6 * 28);
}

// STIMER starts timers 1, 2 and 4 at the channels' divisors; their masks,
// each gated by IRQEN.
TEST_F(pokey_fixture, IntervalTimerMasks)
{
	struct timer_case
	{
		uint8_t audctl, audc4, irqen;
		std::vector<int> masks; // distinct masks delivered, sorted
	};
	const timer_case cases[] = {
		{ 0x00, 0x00, 0x07, { 0x01, 0x02, 0x04 } },
		{ 0x00, 0x00, 0x05, { 0x01, 0x04 } },
		{ 0x10, 0x00, 0x07, { 0x03, 0x04 } },
		{ 0x10, 0x00, 0x02, { 0x02 } },
		{ 0x18, 0x0f, 0x07, { 0x03 } }, // joined 3+4 with AUDC4 upper nibble 0: no timer 4
		{ 0x18, 0xa0, 0x07, { 0x03, 0x04 } },
	};
	for (const timer_case &c : cases)
	{
		w(8, c.audctl);
		for (int n = 0; n < 4; n++)
			w(2 * n, n == 0 ? 0x10 : n == 2 ? 0x12 : 0x01);
		w(7, c.audc4);
		w(14, c.irqen);
		irqs.clear();
		w(9, 0);
		run->run_for(dev, 20000);
		std::vector<int> seen = irqs;
		std::sort(seen.begin(), seen.end());
		seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
		EXPECT_EQ(seen, c.masks) << int(c.audctl) << " " << int(c.irqen);
		int pending = 0;
		for (int m : c.masks)
			pending |= m;
		EXPECT_EQ(r(14) ^ 0xff, pending);
		w(14, 0); // acknowledge
		w(14, 0);
	}
	// timer 1 fires every divisor clocks: 17 x 28
	w(8, 0);
	w(14, 0x01);
	w(0, 0x10);
	irqs.clear();
	w(9, 0);
	EXPECT_EQ(attotime_compare(chip->timer_period[0], clocks(17 * 28)), 0);
	idle(17 * 28 * 5 + 1);
	EXPECT_EQ(irqs, std::vector<int>(5, 0x01));
}

// POTGO: callbacks give 240 (timed as 228), 0 (done at once) and 100; pots
// without a callback keep 0xff and their ALLPOT bit and read 0 with a log line.
TEST_F(pokey_fixture, PotScan)
{
	w(11, 0);
	EXPECT_EQ(chip->POTx[0], 228);
	EXPECT_EQ(chip->POTx[3], 0xff);
	EXPECT_EQ(r(8), 0xff);
	const attotime slow = chip->ad_time_slow;
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(slow, 50)), run->stop);
	EXPECT_EQ(r(8) & 0x07, 0x05); // pot 1 finished
	const int early = r(0);
	EXPECT_NEAR(early, 50, 1);
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(slow, 60)), run->stop);
	EXPECT_EQ(r(2), 100);    // finished at 100 steps
	EXPECT_NEAR(r(0), 110, 1); // still counting
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(slow, 119)), run->stop);
	EXPECT_EQ(r(8), 0xf8);
	EXPECT_EQ(r(0), 228);
	EXPECT_EQ(r(1), 0);
	log_lines.clear();
	for (int n = 0; n < 200; n++)   // a program polling the pot: one line
		EXPECT_EQ(r(5), 0);
	ASSERT_EQ(log_lines.size(), 1u);
	EXPECT_NE(log_lines[0].find("warning - read 'pokey' POT5"), std::string::npos) << log_lines[0];

	// fast scan: 228 steps of the fast time base
	w(15, 0x07);
	w(11, 0);
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(chip->ad_time_fast, 229)), run->stop);
	EXPECT_EQ(r(8), 0xf8);
}

// RANDOM follows the 17- (or 9-) bit random table by the clocks elapsed;
// in the reset state it reads 0xff and stays at the start.
TEST_F(pokey_fixture, RandomRegister)
{
	r(10);
	const uint32_t start = chip->r17;
	idle(1000);
	const int value = r(10);
	const uint32_t moved = (chip->r17 + 0x1ffff - start) % 0x1ffff;
	EXPECT_GE(moved, 999u);
	EXPECT_LE(moved, 1000u);
	EXPECT_EQ(value, chip->rand17[chip->r17] ^ 0xff);
	w(8, 0x80);
	idle(300);
	const int value9 = r(10);
	EXPECT_EQ(value9, chip->rand9[chip->r9] ^ 0xff);

	w(15, 0x00);
	for (int i = 0; i < 3; i++)
	{
		idle(777);
		EXPECT_EQ(r(10), 0xff);
		EXPECT_EQ(chip->r9, 0u);
		EXPECT_EQ(chip->r17, 0u);
	}
	EXPECT_EQ(r(8), 0); // ALLPOT reads 0 in the reset state
}

// Two CPUs share the chip. The first runs its slice ahead and writes a
// register (a sound generation, which restarts RANDOM's stopwatch); the
// second then reads RANDOM at an earlier time of the same slice: the
// stopwatch has not started yet, so the register has not moved.
ADDRESS_MAP_START(shared_pokey_map, 0, 8)
	AM_RANGE(0x00, 0x7f) AM_RAM
	AM_RANGE(0x80, 0x8f) AM_DEVREADWRITE("pokey", pokey_r, pokey_w)
ADDRESS_MAP_END

MCONFIG_START(two_cpu_pokey_config)
	MCONFIG_CPU_ADD("ahead", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_MAP(0, shared_pokey_map)
	MCONFIG_CPU_ADD("behind", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_MAP(0, shared_pokey_map)
	MCONFIG_SOUND_ADD("pokey", SOUND_POKEY, CLOCK)
MCONFIG_END

TEST_F(chip_test, RandomReadBeforeItsStopwatchStarted)
{
	start(two_cpu_pokey_config);
	running_device *pokey = device("pokey");
	pokey_state *chip = pokey_get_state(pokey);
	const uint8_t ahead[] = { 0x01, 200, 0x01, 200, 0x04, 0x81, 0x02 };   // WAIT 400, ST [AUDC1],A, HALT
	const uint8_t behind[] = { 0x01, 10, 0x03, 0x8a, 0x02 };              // WAIT 10, LD A,[RANDOM], HALT
	testcpu_load(device("ahead"), ahead, sizeof(ahead));
	testcpu_load(device("behind"), behind, sizeof(behind));
	pokey_w(pokey, 15, 0x03);     // out of the reset state
	const uint32_t r17 = chip->r17;
	run->tm.run_until(at_us(1000), run->stop);
	EXPECT_EQ(chip->r17, r17);
	EXPECT_EQ(testcpu_get_state(device("behind"))->a, chip->rand17[r17] ^ 0xff);
}

TEST_F(pokey_fixture, KeyboardAndBreak)
{
	// keyboard interrupt disabled: neither IRQST nor overrun
	pokey_keyboard_event(dev, 0x12, 1);
	pokey_keyboard_event(dev, 0x13, 1);
	EXPECT_EQ(r(14), 0xff);
	EXPECT_EQ(r(15) & 0x24, 0x20); // key down (bit 2 reads 0), no overrun
	EXPECT_TRUE(irqs.empty());

	w(14, 0x40);
	pokey_keyboard_event(dev, 0x52, 1);
	EXPECT_EQ(r(9), 0x52);
	EXPECT_EQ(r(14), 0xbf);
	EXPECT_EQ(r(15) & 0x2c, 0x20); // shift and key down, no overrun
	pokey_keyboard_event(dev, 0x12, 1); // before the acknowledge
	EXPECT_EQ(r(15) & 0x2c, 0x08);      // overrun reads 0 in bit 5; shift released
	EXPECT_EQ(irqs, (std::vector<int>{ 0x40, 0x40 }));
	w(10, 0); // SKRES
	EXPECT_EQ(r(15) & 0x20, 0x20);
	pokey_keyboard_event(dev, 0x12, 0);
	EXPECT_EQ(r(15) & 0x04, 0x04);
	w(14, 0x00);
	w(14, 0x40);
	pokey_keyboard_event(dev, 0x01, 1); // acknowledged: no overrun
	EXPECT_EQ(r(15) & 0x20, 0x20);

	irqs.clear();
	w(14, 0x80);
	pokey_break_pressed(dev, 1);
	EXPECT_EQ(irqs, std::vector<int>{ 0x80 });
	EXPECT_EQ(r(15) & 0x08, 0x00);
}

TEST_F(pokey_fixture, SerialPort)
{
	w(14, 0x38);
	w(13, 0x5a);
	EXPECT_EQ(serout_bytes, std::vector<int>{ 13 << 8 | 0x5a });
	EXPECT_EQ(r(15) & 0x02, 0x00);
	run->run_for(dev, 199);
	EXPECT_TRUE(irqs.empty());
	run->run_for(dev, 2);
	EXPECT_EQ(irqs, std::vector<int>{ 0x10 });
	run->run_for(dev, 1800);
	EXPECT_EQ(irqs, (std::vector<int>{ 0x10, 0x08 }));

	irqs.clear();
	serin_byte = 0xc3;
	pokey_serin_schedule(dev, 500);
	idle(499);
	EXPECT_TRUE(irqs.empty());
	idle(2);
	EXPECT_EQ(irqs, std::vector<int>{ 0x20 });
	EXPECT_EQ(r(13), 0xc3);
}

// SKCTL with both low bits clear: pending interrupts are cleared and IRQEN
// zeroed with the timers left running; with none pending the enabled timers
// are disabled.
TEST_F(pokey_fixture, SkctlReset)
{
	w(0, 0x10);
	w(14, 0x01);
	w(9, 0);
	idle(17 * 28 + 1);
	ASSERT_EQ(chip->IRQST, 0x01);
	pokey_keyboard_event(dev, 0x01, 1);
	w(15, 0x00);
	EXPECT_EQ(chip->IRQST, 0);
	EXPECT_EQ(chip->IRQEN, 0);
	EXPECT_TRUE(timer_is_enabled(chip->timer[0]));

	w(15, 0x03);
	w(14, 0x01);
	w(15, 0x00);
	EXPECT_FALSE(timer_is_enabled(chip->timer[0]));
}

// Poly noise on all four channels: a save and reload reproduces the samples.
TEST_F(pokey_fixture, SavedStateReplays)
{
	const uint8_t regs[][2] = { { 0, 0x11 }, { 1, 0x0c }, { 2, 0x23 }, { 3, 0x4a }, { 4, 0x05 },
		                        { 5, 0x8f }, { 6, 0x70 }, { 7, 0x06 }, { 8, 0x84 } };
	for (const auto &reg : regs)
		w(reg[0], reg[1]);
	samples(5000);
	const chip_samples first = run->expect_replay_after_load(opts, dev, 3000, [&] {
		w(0, 0x99);
		w(8, 0x00);
		r(10);
	});
	const std::vector<int> &heard = first[0];
	EXPECT_GT(toggles(heard).size(), 20u);
}

// The tone's pitch as sox measures it: clock / (2 x 64 x 28).
TEST_F(pokey_fixture, PitchAsSoxMeasuresIt)
{
	REQUIRE_OUTSIDE_TOOL("sox --version", "sox");
	w(0, 0x3f);
	w(1, 0xaf);
	const std::vector<int> tone = samples(int(CLOCK / 2));
	const double want = double(CLOCK) / (2 * 64 * 28);
	EXPECT_NEAR(sox_frequency(tone, int(CLOCK)), want, want * 0.005);
}

struct quad_fixture : chip_test
{
	void SetUp() override
	{
		start(quad_config, [](running_machine *machine) { add_logerror_callback(machine, collect_log); });
		log_lines.clear();
	}
};

// Chip = (offset >> 3) & ~4, register = (offset & 7) | (offset & 0x20) >> 2;
// the missing third chip is logged and ignored.
TEST_F(quad_fixture, FourChipHandlers)
{
	address_space space{};
	space.machine = run->tm;
	pokey_multi_w(&space, 0x00 + 3, 0x21);  // pokey1 AUDC2
	pokey_multi_w(&space, 0x08 + 0, 0x42);  // pokey2 AUDF1
	pokey_multi_w(&space, 0x38 + 0, 0x80);  // pokey4 AUDCTL
	pokey_multi_w(&space, 0x28 + 6, 0x40);  // pokey2 IRQEN
	EXPECT_EQ(pokey_get_state(device("pokey1"))->AUDC[1], 0x21);
	EXPECT_EQ(pokey_get_state(device("pokey2"))->AUDF[0], 0x42);
	EXPECT_EQ(pokey_get_state(device("pokey4"))->AUDCTL, 0x80);
	EXPECT_EQ(pokey_get_state(device("pokey2"))->IRQEN, 0x40);
	EXPECT_EQ(pokey_multi_r(&space, 0x29), 0x09); // pokey2 KBCODE
	EXPECT_TRUE(log_lines.empty());

	pokey_multi_w(&space, 0x10 + 1, 0xff); // pokey3
	EXPECT_EQ(pokey_multi_r(&space, 0x30 + 1), 0);
	ASSERT_EQ(log_lines.size(), 2u);
	EXPECT_NE(log_lines[0].find("write of missing POKEY 'pokey3' ignored"), std::string::npos) << log_lines[0];
	EXPECT_NE(log_lines[1].find("read of missing POKEY 'pokey3' ignored"), std::string::npos) << log_lines[1];
}

TEST(pokey_start, ClockOfZeroIsRefused)
{
	EXPECT_EQ(chip_start_failure(stopped_config), "pokey 'pokey': the clock is 0 Hz\n");
}

} // anonymous namespace
