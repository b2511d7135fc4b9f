// Long device jobs: a fake job of a known length through the scheduler of
// a machine without CPUs.
#include "emu/devjob.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/options.h"
#include "tempdir.h"
#include "statepatch.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

MCONFIG_START(empty_config)
MCONFIG_END

const game_driver driver_empty = make_test_driver("djempty", empty_config);

// 1 us a unit, 1,000 units a slice.
constexpr attoseconds_t k_unit = ATTOSECONDS_PER_SECOND / 1000000;
constexpr uint32_t k_slice = 1000;

// A job of `left` units; each call of its step is recorded.
struct fake_job
{
	uint32_t left = 0;
	uint32_t done_units = 0;
	std::vector<uint32_t> budgets;    // the budget of each step
	std::vector<attotime> step_at;
	int ends = 0;
	attotime ended_at = attotime_zero;
};
fake_job fake;

bool fake_step(running_machine *machine, void *, uint32_t *units)
{
	fake.budgets.push_back(*units);
	fake.step_at.push_back(timer_current_time(machine));
	const uint32_t n = *units < fake.left ? *units : fake.left;
	fake.left -= n;
	fake.done_units += n;
	*units = n;
	return fake.left == 0;
}

TIMER_CALLBACK(stop_cb)
{
	(void)machine;
	(void)ptr;
	(void)param;
}

void fake_done(running_machine *machine, void *)
{
	fake.ends++;
	fake.ended_at = timer_current_time(machine);
}

class devjob_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		fake = fake_job();
		tm = std::make_unique<test_machine>(&driver_empty);
		machine = *tm;
		tm->capture_log().start_state().start_timers();
		stop = timer_alloc(machine, stop_cb, nullptr, __FILE__, __LINE__, "stop_cb");
		devjob_init(machine, &job, "fake", fake_step, fake_done, nullptr, k_unit, k_slice);
		state_register_entry(machine, "fake", nullptr, 0, "left", &fake.left, 4, 1, __FILE__, __LINE__);
		state_register_entry(machine, "fake", nullptr, 0, "done_units", &fake.done_units, 4, 1, __FILE__, __LINE__);
	}
	void TearDown() override
	{
		tm.reset();
		machine = nullptr;
	}
	void run_until(attotime when) { tm->run_until(when, stop); }
	static attotime us(int64_t n) { return attotime_make(n / 1000000, (n % 1000000) * k_unit); }

	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	devjob job;
	emu_timer *stop = nullptr;
};

// A long job runs a slice at a time, each slice at most the slice's units
// and each one when the time of the one before has passed; its end comes
// once, when all of its time has passed.
TEST_F(devjob_fixture, ALongJobRunsInBoundedSlicesOnEmulatedTime)
{
	fake.left = 3500;
	devjob_start(&job);
	// the first slice's work is done at the start
	EXPECT_EQ(fake.done_units, k_slice);
	EXPECT_TRUE(devjob_busy(&job));
	EXPECT_EQ(attotime_compare(devjob_remaining(&job), us(1000)), 0);

	run_until(us(2500));
	EXPECT_EQ(fake.done_units, 3000u);
	EXPECT_EQ(fake.ends, 0);
	run_until(us(10000));
	EXPECT_EQ(fake.done_units, 3500u);
	EXPECT_EQ(fake.ends, 1);
	EXPECT_EQ(attotime_compare(fake.ended_at, us(3500)), 0);
	EXPECT_FALSE(devjob_busy(&job));
	EXPECT_EQ(attotime_compare(devjob_remaining(&job), attotime_zero), 0);
	ASSERT_EQ(fake.budgets.size(), 4u);
	for (size_t i = 0; i < fake.budgets.size(); i++)
	{
		EXPECT_LE(fake.budgets[i], k_slice) << i;
		EXPECT_EQ(attotime_compare(fake.step_at[i], us(int64_t(i) * 1000)), 0) << i;
	}
}

// Jobs started back to back in a loop never run ahead of emulated time by
// more than a slice: the host's work per emulated second stays the chip's.
TEST_F(devjob_fixture, JobsStartedInALoopWaitForTheTimeAlreadyCharged)
{
	fake.left = 1000000;
	for (int i = 0; i < 100; i++)
		devjob_start(&job);
	EXPECT_EQ(fake.done_units, k_slice);
	run_until(us(10000));
	EXPECT_LE(fake.done_units, 11 * k_slice);
	EXPECT_GE(fake.done_units, 10 * k_slice);
	// a cancelled job does no more work and has no end
	devjob_cancel(&job);
	const uint32_t at_cancel = fake.done_units;
	run_until(us(20000));
	EXPECT_EQ(fake.done_units, at_cancel);
	EXPECT_EQ(fake.ends, 0);
}

// A state saved in the middle of a job resumes it: the rest of the work,
// at the same times, and one end.
TEST_F(devjob_fixture, AStateSavedMidJobResumesIt)
{
	static const option_entry state_options[] = {
		{ "state_directory", "", 0, "" },
		{ nullptr }
	};
	temp_dir dir("drux_devjob");
	ASSERT_TRUE(dir.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", dir.path());
	state_set_registration_allowed(machine, 0);

	fake.left = 2500;
	devjob_start(&job);
	run_until(us(1500));
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "job.sta", &err), STATERR_NONE);
	run_until(us(5000));
	ASSERT_EQ(fake.ends, 1);
	EXPECT_EQ(fake.done_units, 2500u);

	// a new job under way when the state loads is replaced by the saved one
	fake.left = 100000;
	fake.done_units = 0;
	devjob_start(&job);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "job.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(fake.done_units, 2000u);
	EXPECT_TRUE(devjob_busy(&job));
	run_until(us(10000));
	EXPECT_EQ(fake.done_units, 2500u);
	EXPECT_EQ(fake.ends, 2);
	EXPECT_EQ(attotime_compare(fake.ended_at, us(2500)), 0);
}

// A unit of work of 0 (a divisor) or past a second is refused, as is a flag
// that is not 0 or 1; the job goes on.
TEST_F(devjob_fixture, AStateWithAnImpossibleUnitIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	state_set_registration_allowed(machine, 0);
	fake.left = 2500;
	devjob_start(&job);
	run_until(us(1500));
	const std::string good = state_file_bytes(machine, "job.sta");
	for (attoseconds_t bad : { attoseconds_t(0), attoseconds_t(-1), ATTOSECONDS_PER_SECOND + 1 })
		expect_refused_load(machine, state_patched_value(machine, good, "fake/0/unit", bad),
		                    "State not loaded: the fake job's unit is out of range");
	expect_refused_load(machine, state_patched_value(machine, good, "fake/0/busy", uint8_t(2)),
	                    "State not loaded: the fake job's state is out of range");
	run_until(us(5000));
	EXPECT_EQ(fake.ends, 1);
	EXPECT_EQ(fake.done_units, 2500u);
}

} // namespace
