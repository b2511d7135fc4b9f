// Timers, the quantum slots and the timer device on a machine without CPUs.
#include "emu/timer.h"

#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "stateentries.h"
#include "statepatch.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Names and times of firings. The entries line up only while record_cb alone is running, as the
// other callbacks add a time but no name.
std::vector<std::string> fired;
std::vector<attotime> fired_at;

TIMER_CALLBACK(record_cb)
{
	// The timer's pointer must be a C string. A timer armed with a null pointer and this callback
	// may be allocated, but it must not fire.
	fired.push_back(static_cast<const char *>(ptr));
	fired_at.push_back(timer_current_time(machine));
	(void)param;
}

// Re-arms itself 5 s later on its first firing.
emu_timer *self_timer;
TIMER_CALLBACK(rearm_cb)
{
	// The time is added before the size test, so the first firing sees a size of 1. That works
	// only if fired_at was empty when the timer was armed.
	fired_at.push_back(timer_current_time(machine));
	if (fired_at.size() == 1)
		timer_arm(self_timer, attotime_make(5, 0), param, attotime_never);
	(void)ptr;
}

// Parameters the timer devices passed on, in firing order.
std::vector<int32_t> device_params;
void timer_device_cb(running_device *, void *, int32_t param)
{
	device_params.push_back(param);
	// The time is read through global_machine, so the machine under test has to be the global one.
	fired_at.push_back(timer_current_time(global_machine));
}

MCONFIG_START(empty_config)
MCONFIG_END

// clang-format off
MCONFIG_START(timerdev_config)
	MCONFIG_TIMER_ADD_PERIODIC("tick", timer_device_cb, 250000000000000ULL)   // 0.25 s
	MCONFIG_TIMER_START_DELAY(100000000000000ULL)                             // 0.1 s
	MCONFIG_TIMER_PARAM(7)
	MCONFIG_TIMER_ADD("once", timer_device_cb)
	MCONFIG_TIMER_PARAM(3)
MCONFIG_END
// clang-format on

MCONFIG_START(badtimer_config)
	MCONFIG_DEVICE_ADD("bad", timer_device_get_info, 0)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, type), 9)
MCONFIG_END

const game_driver driver_empty = { __FILE__, "0", "tmempty", "Timers", "2024", "Test", empty_config, nullptr, nullptr, nullptr, nullptr, 0 };
const game_driver driver_timerdev = { __FILE__, "0", "tmdev", "Timer devices", "2024", "Test", timerdev_config, nullptr, nullptr, nullptr, nullptr, 0 };
// The configuration stores 9 as the timer type, which starting the device refuses.
const game_driver driver_badtimer = { __FILE__, "0", "tmbad", "Bad timer", "2024", "Test", badtimer_config, nullptr, nullptr, nullptr, nullptr, 0 };

class timer_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		fired.clear();
		fired_at.clear();
		device_params.clear();
	}
	// The machine goes first; the raw pointer is cleared after it so that it cannot outlast what
	// it pointed to.
	void TearDown() override
	{
		tm.reset();
		machine = nullptr;
	}

	// A machine in the init phase with timers started and registration open.
	void boot(const game_driver *driver)
	{
		tm = std::make_unique<test_machine>(driver);
		machine = *tm;
		// Registration has to be open when a test allocates its timers, because timer_alloc() is
		// fatal once it is closed.
		tm->capture_log().start_state().start_timers();
	}
	void start_devices() { tm->start_devices().reset(); }
	void run_until(attotime when) { tm->run_until(when); }
	// The name reaches the callback as its pointer and so identifies the firing. The string
	// "record_cb" is fixed and becomes part of the save-state key, which is why a timer with
	// another callback calls timer_alloc directly.
	emu_timer *alloc(const char *name, timer_callback_func cb = record_cb)
	{
		return timer_alloc(machine, cb, const_cast<char *>(name), __FILE__, __LINE__, "record_cb");
	}

	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
};

TEST_F(timer_fixture, RunningOrderAndOneShots)
{
	boot(&driver_empty);
	emu_timer *late = alloc("late");
	emu_timer *first = alloc("first");
	emu_timer *second = alloc("second");
	emu_timer *off = alloc("off");
	emu_timer *now = alloc("now");
	timer_arm_once(late, attotime_make(2, 0), 0);
	timer_arm_once(first, attotime_make(1, 0), 0);
	timer_arm_once(second, attotime_make(1, 0), 0);   // same time: after the one armed first
	timer_arm(off, attotime_make(0, ATTOSECONDS_PER_SECOND / 2), 0, attotime_make(1, 0));
	// The expiry of 0.5 s and the period of 1 s stay set; only the callback is switched off.
	timer_set_enabled(off, 0);
	timer_arm_once(now, attotime_make(-1, 0), 0);     // negative delay: due at once

	// The delay of -1 s was raised to 0, so the next firing is at time zero and not before it.
	EXPECT_EQ(attotime_compare(timer_get_exec_state(machine)->next_fire_time, attotime_zero), 0);
	// The clock has not moved, so this pass finds only "now" due.
	timer_run_due_timers(machine);
	ASSERT_EQ(fired.size(), 1u);
	EXPECT_EQ(fired[0], "now");

	run_until(attotime_make(2, 0));
	EXPECT_EQ(fired, (std::vector<std::string>{ "now", "first", "second", "late" }));
	EXPECT_EQ(attotime_compare(fired_at[1], attotime_make(1, 0)), 0);
	EXPECT_EQ(attotime_compare(fired_at[3], attotime_make(2, 0)), 0);
	// fired one-shots are disabled and never expire again
	EXPECT_FALSE(timer_is_enabled(first));
	EXPECT_TRUE(attotime_is_never(timer_get_expire_time(first)));
	// the disabled periodic timer was never called but moved on by its period
	EXPECT_FALSE(timer_is_enabled(off));
	// The first expiry, 0.5 s, plus one period of 1 s.
	EXPECT_EQ(attotime_compare(timer_get_expire_time(off), attotime_make(1, ATTOSECONDS_PER_SECOND / 2)), 0);
}

TEST_F(timer_fixture, PeriodicCatchUpRemainingAndSelfRearm)
{
	boot(&driver_empty);
	emu_timer *never_armed = alloc("never");
	EXPECT_TRUE(attotime_is_never(timer_remaining(never_armed)));

	emu_timer *fast = timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 4), const_cast<char *>("fast"),
	                                    0, record_cb, __FILE__, __LINE__, "record_cb");
	// Jump the clock a whole second: the periodic timer fires four times in one pass.
	timer_get_exec_state(machine)->basetime = attotime_make(1, 0);
	EXPECT_LT(timer_remaining(fast).seconds, 1);
	// 0.25 s due minus 1 s of clock is -0.75 s. It is written as -1 second plus 0.25 s, since the
	// attosecond part stays positive even in a negative time.
	EXPECT_EQ(attotime_compare(timer_remaining(fast), attotime_make(-1, ATTOSECONDS_PER_SECOND / 4)), 0);
	timer_run_due_timers(machine);
	// Due at 0.25, 0.5, 0.75 and 1.0 s, an expiry equal to the current time included. The next one
	// is 1.25 s.
	EXPECT_EQ(fired.size(), 4u);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(fast), attotime_make(1, ATTOSECONDS_PER_SECOND / 4)), 0);
	// Left running, it would add its own times to fired_at and spoil the count that rearm_cb
	// relies on.
	timer_set_enabled(fast, 0);

	fired_at.clear();
	self_timer = timer_alloc(machine, rearm_cb, nullptr, __FILE__, __LINE__, "rearm_cb");
	// The clock stands at 1 s, so the first firing is at 2 s. The callback then arms the timer 5 s
	// ahead, and that must win over the period of 1 s, which would have given 3 s.
	timer_arm(self_timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	run_until(attotime_make(8, 0));
	// 2 s, then the new schedule (7 s) instead of the old period
	ASSERT_EQ(fired_at.size(), 2u);
	EXPECT_EQ(attotime_compare(fired_at[0], attotime_make(2, 0)), 0);
	EXPECT_EQ(attotime_compare(fired_at[1], attotime_make(7, 0)), 0);
}

TEST_F(timer_fixture, ZeroPeriodOneShotDoesNotStallTheClock)
{
	boot(&driver_empty);
	emu_timer *t = alloc("zero");
	// If a period of zero were added again and again, the expiry would stay at 1 s and the pass
	// would never finish. The timer has to count as a one-shot, and "later" shows that the clock
	// still moves on.
	timer_arm(t, attotime_make(1, 0), 0, attotime_zero);
	run_until(attotime_make(1, 0));
	ASSERT_EQ(fired.size(), 1u);
	emu_timer *later = alloc("later");
	timer_arm_once(later, attotime_make(1, 0), 0);
	run_until(attotime_make(2, 0));
	EXPECT_EQ(fired, (std::vector<std::string>{ "zero", "later" }));
}

// The timers the last timer log lists as free.
int logged_free_timers(const std::string &log)
{
	// Searches from the end, so an older listing in the same log is not counted.
	const size_t from = log.rfind("Free timers:\n");
	const size_t to = log.find("TIMER LOG STOP", from);
	int count = 0;
	// Each listed timer contributes one "  Start=", and only those before the closing line belong
	// to the free list.
	for (size_t at = log.find("  Start=", from); at != std::string::npos && at < to; at = log.find("  Start=", at + 1))
		count++;
	return count;
}

// Past the first 256, timers of both kinds come from blocks the pool adds;
// fired temporary ones are reused, so the pool does not grow again for the
// same load, and the permanent timers past 256 are saved and loaded.
TEST_F(timer_fixture, PoolGrowsInBlocksAndReusesThem)
{
	state_scratch_dir dir;
	ASSERT_TRUE(dir.ok());
	boot(&driver_empty);
	// The soft-reset timer is not here: all 256 of the first block are free.
	std::vector<emu_timer *> perm;
	// 300 permanent timers fill the first block of 256 and take 44 from a second one.
	for (int i = 0; i < 300; i++)
		perm.push_back(alloc("perm"));
	// Queues one-shot temporary timers half a second ahead of the current time.
	auto queue_temporaries = [&](int count) {
		for (int i = 0; i < count; i++)
			timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 2), const_cast<char *>("anon"), i,
			                record_cb, __FILE__, __LINE__, "anon");
	};
	queue_temporaries(500);
	EXPECT_EQ(timer_count_anonymous(machine), 500);
	// Counting the temporary timers also writes the number to the log.
	EXPECT_NE(tm->log_text().find("500 temporary timers found\n"), std::string::npos);
	tm->clear_log();
	timer_log_all(machine);
	EXPECT_NE(tm->log_text().find("Ena=1 Tmp=1 (" __FILE__), std::string::npos);
	// 300 + 500 = 800 timers need four blocks, 1024 in all, which leaves 224 free.
	EXPECT_EQ(logged_free_timers(tm->log_text()), 4 * 256 - 800);

	run_until(attotime_make(1, 0));
	EXPECT_EQ(fired.size(), 500u);
	EXPECT_EQ(timer_count_anonymous(machine), 0);
	queue_temporaries(500);
	run_until(attotime_make(2, 0));
	EXPECT_EQ(fired.size(), 1000u);
	tm->clear_log();
	timer_log_all(machine);
	// Had the second load of 500 been given new blocks, more than 1024 - 300 = 724 timers would be
	// free now.
	EXPECT_EQ(logged_free_timers(tm->log_text()), 4 * 256 - 300);

	// Armed at 2 s, so it is due at 3 s. The parameter 5 is what the patched state replaces with
	// 42, which tells a real load from values that were simply left alone.
	timer_arm(perm[299], attotime_make(1, 0), 5, attotime_make(1, 0));
	// Closed before the state is saved, and it stays closed for the fatal timer_alloc() at the
	// end.
	state_set_registration_allowed(machine, 0);
	const std::string good = state_file_bytes(machine, "good.sta");
	ASSERT_FALSE(good.empty());
	// the 300th record_cb timer: its index is written in hex
	const std::string patched = state_patched_value(machine, good, "record_cb/12C/timer->param", int32_t(42));
	ASSERT_FALSE(patched.empty());
	ASSERT_EQ(state_load_bytes(machine, "patched.sta", patched), STATERR_NONE) << state_refusal(machine);
	EXPECT_EQ(timer_get_param(perm[299]), 42);
	EXPECT_TRUE(timer_is_enabled(perm[299]));
	EXPECT_EQ(attotime_compare(timer_get_expire_time(perm[299]), attotime_make(3, 0)), 0);

	const std::string text = fatal_text([&] { timer_alloc(machine, record_cb, nullptr, "drv.cpp", 12, "record_cb"); });
	EXPECT_EQ(text, "timer_alloc() called after save state registration closed! (file drv.cpp, line 12)\n");
}

TEST_F(timer_fixture, QuantumSlots)
{
	boot(&driver_empty);
	timer_execution_state *exec = timer_get_exec_state(machine);
	// With no slot added the quantum is a tenth of a second.
	EXPECT_EQ(exec->current_quantum, ATTOSECONDS_PER_SECOND / 10);

	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	timer_add_quantum_slot(machine, 5 * ms, attotime_make(1, 0));
	EXPECT_EQ(exec->current_quantum, 5 * ms);
	// A request of the same length takes no new slot but moves the expiry from 1 s to 3 s.
	timer_add_quantum_slot(machine, 5 * ms, attotime_make(3, 0));   // extends the same slot
	timer_add_quantum_slot(machine, 50 * ms, attotime_make(10, 0)); // larger: stored, not in force
	EXPECT_EQ(exec->current_quantum, 5 * ms);

	// The minimum overrides a shorter slot: 5 ms is raised to 20 ms. Setting it far below 5 ms
	// afterwards lets the slots decide again.
	timer_set_quantum_minimum(machine, 20 * ms);
	EXPECT_EQ(exec->current_quantum, 20 * ms);
	timer_set_quantum_minimum(machine, 1000000);

	// Past the first expiry of 1 s; the quantum is still 5 ms because of the extension.
	exec->basetime = attotime_make(2, 0);
	timer_run_due_timers(machine);
	EXPECT_EQ(exec->current_quantum, 5 * ms);    // extended to 3 s
	// A slot ends at the very moment of its expiry, so at 3 s the 50 ms slot takes over, and at 10
	// s the default returns.
	exec->basetime = attotime_make(3, 0);
	timer_run_due_timers(machine);
	EXPECT_EQ(exec->current_quantum, 50 * ms);
	exec->basetime = attotime_make(10, 0);
	timer_run_due_timers(machine);
	EXPECT_EQ(exec->current_quantum, ATTOSECONDS_PER_SECOND / 10);

	// Fifteen different lengths, so none can share a slot, and all last well beyond the current
	// time. After them a further length finds no room.
	for (int i = 1; i <= 15; i++)
		timer_add_quantum_slot(machine, i * ms, attotime_make(100, 0));
	const std::string text = fatal_text([&] { timer_add_quantum_slot(machine, 99 * ms, attotime_make(1, 0)); });
	// Only the start of the message and the source name are compared, as the line number in it may
	// change.
	EXPECT_EQ(text.rfind("Fatal error: Out of scheduling quantum slots! (", 0), 0u) << text;
	EXPECT_NE(text.find("(src/emu/timer:"), std::string::npos) << text;
}

TEST_F(timer_fixture, TimerDevices)
{
	boot(&driver_timerdev);
	start_devices();
	running_device *tick = machine_find_device(machine, "tick");
	running_device *once = machine_find_device(machine, "once");
	ASSERT_NE(tick, nullptr);
	EXPECT_EQ(tick->devclass, uint32_t(DEVICE_CLASS_TIMER));
	EXPECT_STREQ(running_device_name(tick), "Generic");
	// "once" has a parameter but no start time, so it waits to be armed.
	EXPECT_FALSE(timer_device_is_enabled(once));

	// The parameter given here replaces the configured 3.
	timer_device_arm_once(once, attotime_make(0, ATTOSECONDS_PER_SECOND / 5), 9);
	EXPECT_EQ(timer_device_get_param(once), 9);
	// A timeslice ends at a timer: running past 0.5 s ends at the tick of 0.6 s.
	run_until(attotime_make(0, 5 * ATTOSECONDS_PER_SECOND / 10));
	// tick at 0.1, 0.35 and 0.6 with its configured parameter; once at 0.2 with its own
	EXPECT_EQ(device_params, (std::vector<int32_t>{ 7, 9, 7, 7 }));
	ASSERT_EQ(fired_at.size(), 4u);
	EXPECT_EQ(attotime_compare(fired_at[0], attotime_make(0, ATTOSECONDS_PER_SECOND / 10)), 0);
	EXPECT_EQ(attotime_compare(fired_at[2], attotime_make(0, ATTOSECONDS_PER_SECOND / 100 * 35)), 0);
	EXPECT_EQ(attotime_compare(fired_at[3], attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 6)), 0);

	timer_device_set_param(tick, 8);
	// The next tick is due at 0.85 s, and the run goes on to it although 0.8 s was asked for. The
	// new parameter therefore applies without arming the timer again.
	run_until(attotime_make(0, 8 * ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(device_params.back(), 8);
}

TEST_F(timer_fixture, SaveStateKeysCountTimersNamedAlike)
{
	boot(&driver_empty);
	for (int i = 0; i < 3; i++)
		alloc("same");
	// A temporary timer with the same callback name, which must get no key and no number. Its null
	// pointer is no problem because the clock is never run here.
	timer_call_once(machine, attotime_zero, nullptr, 0, record_cb, __FILE__, __LINE__, "record_cb");   // not saved
	std::vector<std::string> keys;
	// Walks the registered entries until the name comes back null. Filtering on one field leaves
	// one key per saved timer.
	for (int i = 0; state_get_indexed_entry(machine, i, nullptr, nullptr, nullptr) != nullptr; i++)
	{
		const std::string key = state_get_indexed_entry(machine, i, nullptr, nullptr, nullptr);
		if (key.find("/timer->param") != std::string::npos)
			keys.push_back(key);
	}
	EXPECT_EQ(keys, (std::vector<std::string>{ "timer/record_cb/1/timer->param", "timer/record_cb/2/timer->param",
	                                           "timer/record_cb/3/timer->param" }));
}

// Timers due at the same time fire after a load in the order they had: a
// screen's frame start and its scanline 0 fall together, and their order
// decides what the frame shows.
TEST_F(timer_fixture, TimersDueTogetherKeepTheirOrderThroughALoad)
{
	static const option_entry state_options[] = {
		{ "state_directory", "", 0, "" },
		{ nullptr }
	};
	temp_dir dir("drux_timer");
	ASSERT_TRUE(dir.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", dir.path());
	boot(&driver_empty);
	const char *const names[] = { "first", "second", "third", "fourth" };
	// All four are due at exactly 1 s, so only their place in the running order tells them apart.
	for (const char *name : names)
		timer_arm_once(alloc(name), attotime_make(1, 0), 0);
	state_set_registration_allowed(machine, 0);
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "tie.sta", &err), STATERR_NONE);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "tie.sta", FOPEN_READ, &file), FILERR_NONE);
	// Loads the state just saved, which makes the timer list be put in order again from the saved
	// values.
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	run_until(attotime_make(2, 0));
	EXPECT_EQ(fired, (std::vector<std::string>{ "first", "second", "third", "fourth" }));
}

// A saved time, period or flag that no timer can hold is refused with its
// line; the timers go on as they were.
TEST_F(timer_fixture, OutOfRangeTimesAreRefusedAndTheTimersGoOn)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	boot(&driver_empty);
	// Allocated first, so this is record_cb/1 in the keys below, and "once" is record_cb/2.
	timer_arm(alloc("tick"), attotime_make(0, ATTOSECONDS_PER_SECOND / 4), 0,
	          attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
	timer_arm_once(alloc("once"), attotime_make(5, 0), 0);
	state_set_registration_allowed(machine, 0);
	run_until(attotime_make(1, 0));
	const std::string good = state_file_bytes(machine, "good.sta");
	ASSERT_FALSE(good.empty());
	// A snapshot of the saved values, compared after each refusal to show that nothing was loaded
	// in part.
	const auto before = state_entries(machine);

	// The seconds value of "never". One more is beyond what a start time may hold, and the
	// scheduler's own time may not even reach it.
	const int32_t never_s = ATTOTIME_MAX_SECONDS;
	// a machine without clocks: no period shorter than the smallest quantum
	const int64_t second = ATTOSECONDS_PER_SECOND, tiny = 1, quantum = 1000000;
	const int32_t zero_s = 0;
	// Each state differs from the good one in a single value, except the last, which also needs
	// the shortest period to make a late expiry cost too much. An attosecond field equal to a
	// whole second is refused because the part must stay below one second.
	const struct
	{
		std::string file;
		const char *line;
	} cases[] = {
		{ state_patched_value(machine, good, "record_cb/1/timer->period.seconds", int32_t(-1)),
		  "State not loaded: the record_cb timer's period is out of range" },
		{ state_patched_value(machine, good, "record_cb/1/timer->period.attoseconds", second),
		  "State not loaded: the record_cb timer's period is out of range" },
		{ state_patched_value(machine, good, "record_cb/2/timer->expire.seconds", int32_t(-5)),
		  "State not loaded: the record_cb timer's expiry is out of range" },
		{ state_patched_value(machine, good, "record_cb/2/timer->start.seconds", never_s + 1),
		  "State not loaded: the record_cb timer's start is out of range" },
		{ state_patched_value(machine, good, "record_cb/1/timer->enabled", uint8_t(2)),
		  "State not loaded: the record_cb timer's enabled flag is out of range" },
		{ state_patched_value(machine, good, "global->exec.basetime.seconds", never_s),
		  "State not loaded: the scheduler's time is out of range" },
		{ state_patched_value(machine, good, "global->exec.basetime.attoseconds", int64_t(-1)),
		  "State not loaded: the scheduler's time is out of range" },
		// a period of one attosecond: 10^18 firings a second
		{ state_patched_value(machine, good, "record_cb/1/timer->period.attoseconds", tiny),
		  "State not loaded: the record_cb timer's period is out of range" },
		{ state_patched_value(machine, good, "record_cb/1/timer->period.attoseconds", quantum - 1),
		  "State not loaded: the record_cb timer's period is out of range" },
		// a whole second behind at the shortest period: 10^12 firings
		{ state_patched_value(machine,
		                      state_patched_value(machine, good, "record_cb/1/timer->period.attoseconds", quantum),
		                      "record_cb/1/timer->expire.seconds", zero_s),
		  "State not loaded: the record_cb timer's expiry is out of range" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		// An empty result would mean that the patch itself failed, and the load would then be
		// refused for another reason.
		ASSERT_FALSE(c.file.empty());
		EXPECT_EQ(state_load_bytes(machine, "bad.sta", c.file), STATERR_REFUSED);
		EXPECT_STREQ(state_refusal(machine), c.line);
		EXPECT_EQ(state_entries(machine), before);
	}
	fired.clear();
	fired_at.clear();
	run_until(attotime_make(2, 0));
	ASSERT_EQ(fired_at.size(), 4u);
	// "tick" goes on every quarter second after 1 s. i = 0 gives 1 + 1/4 = 1.25 s, and i = 3 gives
	// 1 + 4/4 = 2 s with no fraction. "once" is not due until 5 s.
	for (size_t i = 0; i < 4; i++)
		EXPECT_EQ(attotime_compare(fired_at[i], attotime_make(seconds_t(1 + (i + 1) / 4),
		                                                      int64_t((i + 1) % 4) * ATTOSECONDS_PER_SECOND / 4)), 0) << i;
	// The unpatched state still loads, so the refusals came from the changed values.
	EXPECT_EQ(state_load_bytes(machine, "good.sta", good), STATERR_NONE);
}

// A loaded expiry before the scheduler's time (0, or a period behind) is due
// now: the timers fire at the load's time, never back in the past.
TEST_F(timer_fixture, LoadedExpiriesBehindTheSchedulerFireNow)
{
	state_scratch_dir dir;
	ASSERT_TRUE(dir.ok());
	boot(&driver_empty);
	timer_arm(alloc("tick"), attotime_make(0, ATTOSECONDS_PER_SECOND / 4), 0,
	          attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
	timer_arm_once(alloc("once"), attotime_make(5, 0), 0);
	state_set_registration_allowed(machine, 0);
	run_until(attotime_make(1, 0));
	const std::string good = state_file_bytes(machine, "good.sta");
	ASSERT_FALSE(good.empty());
	const attotime loaded_at = timer_current_time(machine);
	// Only the seconds are set to 0: "tick" goes from 1.25 s to 0.25 s and "once" from 5 s to 0,
	// both before the scheduler's 1 s.
	const std::string behind = state_patched_value(
	    machine, state_patched_value(machine, good, "record_cb/1/timer->expire.seconds", int32_t(0)),
	    "record_cb/2/timer->expire.seconds", int32_t(0));
	ASSERT_FALSE(behind.empty());
	ASSERT_EQ(state_load_bytes(machine, "behind.sta", behind), STATERR_NONE) << state_refusal(machine);
	fired.clear();
	fired_at.clear();
	run_until(attotime_make(1, ATTOSECONDS_PER_SECOND / 8));
	// At least two, because the run may end at the next tick, 1.25 s, and not at 1.125 s.
	ASSERT_GE(fired.size(), 2u);
	// "tick" comes first although the saved expiry of "once" is earlier: both count as due at the
	// load's time, and the order they had decides.
	EXPECT_EQ(std::vector<std::string>(fired.begin(), fired.begin() + 2), (std::vector<std::string>{ "tick", "once" }));
	// The first two fire at the load's time. Anything after them is the tick one period later,
	// which rules out catching up on the time before the load.
	for (size_t i = 0; i < fired.size(); i++)
		EXPECT_EQ(attotime_compare(fired_at[i], i < 2 ? loaded_at : attotime_add(loaded_at, attotime_make(0, ATTOSECONDS_PER_SECOND / 4))), 0)
		    << fired[i] << " at " << attotime_to_double(fired_at[i]);
}

TEST_F(timer_fixture, UnknownTimerDeviceType)
{
	boot(&driver_badtimer);
	// Booting does not look at the type; the error comes when the devices start.
	EXPECT_EQ(fatal_text([&] { tm->start_devices(); }), "Unknown timer device type");
}

} // namespace
