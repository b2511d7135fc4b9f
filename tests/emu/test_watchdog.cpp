// The emulated watchdog: counted in VBLANKs or timed, kicked by the
// emulated software, resetting the machine when it is not.
#include "emu/watchdog.h"

#include "emu/fileio.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "runmachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const attoseconds_t AS = ATTOSECONDS_PER_SECOND;
const attoseconds_t FRAME = AS / 60;

// The soft resets after the first, and what the software does meanwhile.
std::vector<attotime> resets;
int reset_count;
std::function<void(running_machine *, int)> on_tick;   // each 100 ms, tick 1 at 100 ms
int ticks;

void tick_cb(running_machine *machine, void *, int32_t)
{
	ticks++;
	if (on_tick)
		on_tick(machine, ticks);
}

void sys_start(running_machine *machine)
{
	emu_timer *timer = timer_alloc(machine, tick_cb, nullptr, __FILE__, __LINE__, "tick_cb");
	timer_arm(timer, attotime_make(0, AS / 10), 0, attotime_make(0, AS / 10));
}

void sys_reset(running_machine *machine)
{
	if (reset_count++ > 0)
		resets.push_back(timer_current_time(machine));
}

#define WATCHDOG_SYSTEM \
	MCONFIG_MACHINE_START(sys_start) \
	MCONFIG_MACHINE_RESET(sys_reset)

#define SCREEN \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
	MCONFIG_SCREEN_SIZE(100, 100) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 99, 0, 89) \
	MCONFIG_SCREEN_REFRESH_RATE(60)

MCONFIG_START(timed_config) WATCHDOG_SYSTEM MCONFIG_WATCHDOG_TIME_INIT(500000000000000ULL) MCONFIG_END   // 0.5 s
MCONFIG_START(vblank_config) SCREEN WATCHDOG_SYSTEM MCONFIG_WATCHDOG_VBLANK_INIT(3) MCONFIG_END
MCONFIG_START(both_config) SCREEN WATCHDOG_SYSTEM MCONFIG_WATCHDOG_VBLANK_INIT(30) MCONFIG_WATCHDOG_TIME_INIT(100000000000000ULL) MCONFIG_END
MCONFIG_START(plain_config) WATCHDOG_SYSTEM MCONFIG_END
MCONFIG_START(screenless_vblank_config) WATCHDOG_SYSTEM MCONFIG_WATCHDOG_VBLANK_INIT(3) MCONFIG_END

struct watchdog_test : ::testing::Test
{
	void SetUp() override
	{
		resets.clear();
		reset_count = 0;
		on_tick = nullptr;
		ticks = 0;
	}
	void TearDown() override { on_tick = nullptr; }
};

attotime at(attoseconds_t attoseconds)
{
	return attotime_make(seconds_t(attoseconds / AS), attoseconds % AS);
}

std::vector<attoseconds_t> reset_times()
{
	std::vector<attoseconds_t> times;
	for (const attotime &t : resets)
		times.push_back(attoseconds_t(t.seconds) * AS + t.attoseconds);
	return times;
}

TEST_F(watchdog_test, TimedWatchdogResetsHalfASecondAfterTheLastKick)
{
	on_tick = [](running_machine *machine, int tick) {
		if (tick % 4 == 0 && tick <= 12)   // kicks at 0.4, 0.8 and 1.2 s
			watchdog_kick(machine);
	};
	run_machine m(timed_config);
	m.run_until(at(AS + AS / 2));
	EXPECT_TRUE(resets.empty());   // kicked every 0.4 s
	m.run_until(at(2 * AS));
	// 1.2 s + 0.5 s, then every 0.5 s while nobody kicks.
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 17 * (AS / 10) }));
	EXPECT_NE(m.log().find("Reset caused by the watchdog!!!\n"), std::string::npos);
	m.run_until(at(3 * AS));
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 17 * (AS / 10), 22 * (AS / 10), 27 * (AS / 10) }));
}

TEST_F(watchdog_test, VblankWatchdogCountsVblankStarts)
{
	// Without kicks: at the third VBLANK start after each reset.
	{
		run_machine m(vblank_config);
		m.run_until(at(10 * FRAME + 1));
		EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 3 * FRAME, 6 * FRAME, 9 * FRAME }));
	}
	// Kicked every frame: never.
	SetUp();
	{
		run_machine m(vblank_config);
		struct kicker { static void kick(running_device *screen, void *, int state) { if (state) watchdog_kick(screen->machine); } };
		video_screen_register_vblank_callback(m.machine->primary_screen, kicker::kick, nullptr);
		m.run_until(at(AS));
		EXPECT_TRUE(resets.empty());
	}
}

TEST_F(watchdog_test, CountWinsOverTime)
{
	run_machine m(both_config);
	m.run_until(at(3 * AS / 4));
	// 0.1 s would have come first; 30 VBLANKs are half a second.
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 30 * FRAME }));
}

TEST_F(watchdog_test, UnconfiguredWatchdogIsArmedByItsFirstKick)
{
	on_tick = [](running_machine *machine, int tick) {
		if (tick == 10)
			watchdog_kick(machine);   // at 1 s
	};
	run_machine m(plain_config);
	m.run_until(at(9 * AS));
	// Three seconds after the kick; idle again after the reset.
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 4 * AS }));
}

TEST_F(watchdog_test, EnableAndDisable)
{
	// The stored value changes nothing; disabling stops it; enabling restarts.
	on_tick = [](running_machine *machine, int tick) {
		if (tick == 3)
			watchdog_set_enable(machine, 1);   // already on: the countdown from 0 goes on
		if (tick == 6)
			watchdog_set_enable(machine, 0);   // after the reset at 0.5 s
		if (tick == 10)
			watchdog_kick(machine);            // disabled: stays disarmed
		if (tick == 20)
			watchdog_set_enable(machine, 1);   // at 2 s: the full half second again
	};
	run_machine m(timed_config);
	m.run_until(at(26 * (AS / 10)));
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ AS / 2, 25 * (AS / 10) }));
}

TEST_F(watchdog_test, AnyNonzeroValueEnables)
{
	// 256 is nonzero: it enables, though its low byte is 0.
	on_tick = [](running_machine *machine, int tick) {
		if (tick == 2)
			watchdog_set_enable(machine, 0);
		if (tick == 5)
			watchdog_set_enable(machine, 256);   // at 0.5 s: the full half second
	};
	run_machine m(timed_config);
	m.run_until(at(12 * (AS / 10)));
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ AS }));

	// A flag set from 2 is saved as a flag its own machine loads again.
	watchdog_set_enable(m.machine, 0);
	watchdog_set_enable(m.machine, 2);
	file_error err;
	ASSERT_EQ(state_save_file(m.machine, "state_directory", "wd2.sta", &err), STATERR_NONE);
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "wd2.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(m.machine, file), STATERR_NONE);
	voxa_file_close(file);
}

TEST_F(watchdog_test, DisabledVblankWatchdogKeepsItsCount)
{
	// One VBLANK counted, then 10 frames disabled, then the two left.
	on_tick = nullptr;
	run_machine m(vblank_config);
	m.run_until(at(FRAME + FRAME / 2));
	watchdog_set_enable(m.machine, 0);
	m.run_until(at(11 * FRAME + FRAME / 2));
	EXPECT_TRUE(resets.empty());
	watchdog_set_enable(m.machine, 1);   // reloads the full count
	m.run_until(at(15 * FRAME));
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 14 * FRAME }));
}

TEST_F(watchdog_test, VblankWatchdogWithoutAScreenNeverFires)
{
	run_machine m(screenless_vblank_config);
	m.run_until(at(2 * AS));
	EXPECT_TRUE(resets.empty());
}

TEST_F(watchdog_test, SavedStateKeepsFlagAndCount)
{
	run_machine m(vblank_config);
	m.run_until(at(FRAME + FRAME / 2));   // one of three counted
	file_error err;
	ASSERT_EQ(state_save_file(m.machine, "state_directory", "wd.sta", &err), STATERR_NONE);
	m.run_until(at(5 * FRAME + FRAME / 2));   // reset at 3, one counted since
	ASSERT_EQ(reset_times(), (std::vector<attoseconds_t>{ 3 * FRAME }));

	watchdog_set_enable(m.machine, 0);
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "wd.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(m.machine, file), STATERR_NONE);
	voxa_file_close(file);
	// Enabled again with two VBLANKs to go: the reset comes two frames on.
	resets.clear();
	m.run_until(at(10 * FRAME));
	ASSERT_FALSE(resets.empty());
	EXPECT_EQ(reset_times()[0], 3 * FRAME);
}

TEST_F(watchdog_test, MemoryHandlersKick)
{
	run_machine m(timed_config);
	address_space space = {};
	space.machine = m.machine;
	// Every 0.3 s one of the handlers touches the register.
	for (int i = 1; i <= 9; i++)
	{
		m.run_until(at(i * 3 * (AS / 10)));
		switch (i % 3)
		{
			case 0: watchdog_reset_write8(&space, 0, 0); break;
			case 1: watchdog_reset_read16(&space, 0, 0xffff); break;
			case 2: watchdog_reset_write32(&space, 0, 0, 0xffffffff); break;
		}
	}
	EXPECT_TRUE(resets.empty());
	m.run_until(at(33 * (AS / 10)));
	EXPECT_EQ(reset_times(), (std::vector<attoseconds_t>{ 32 * (AS / 10) }));
}

} // namespace
