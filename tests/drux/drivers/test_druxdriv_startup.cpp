// The start-up sweep of the driver list: every record started with its ROM
// set as zeros, as seeded random bytes, with every file cut to half its
// length and (where it has them) without the files it runs without, the
// optional ones and a peripheral's (a slot that must hold a medium given a
// blank one of its kind),
// run for two emulated seconds: no fatal stop but the ROM set's refusal
// before the start (exit code 2), no crash, no host time over the bound,
// and a state that round-trips. A record is a row by itself.
#include "sweep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Host seconds for a start, two emulated seconds and the exit.
const double startup_bound = 120 * sweep_host_scale;

class StartUpSweep : public testing::TestWithParam<std::string>
{
};

TEST_P(StartUpSweep, StartsRunsAndRoundTripsItsState)
{
	const game_driver *driver = driver_find_by_name(GetParam().c_str());
	ASSERT_NE(driver, nullptr);
	const std::vector<sweep_slot> slots = sweep_slots(driver);
	bool has_optional = false;
	for (const sys_rom_file &rom : sys_rom_set(driver))
		has_optional = has_optional || rom.optional;
	for (sweep_fill fill : { SWEEP_ZEROS, SWEEP_RANDOM, SWEEP_HALF, SWEEP_REQUIRED })
	{
		if (fill == SWEEP_REQUIRED && !has_optional)
			continue;
		const std::string label = std::string(driver->name) + " " + sweep_fill_name(fill);
		SCOPED_TRACE(label);
		if (!sweep_announce(label, sweep_pending("startup", driver->name, "", sweep_fill_name(fill))))
			continue;
		temp_dir media("sweep");
		sys_setup how;
		how.files = sweep_rom_files(driver, fill);
		// the sweep gives every file itself: no stand-ins for the files the
		// required variant leaves out
		how.stand_ins = false;

		sweep_bound bound(label, startup_bound);
		sweep_start start = sweep_boot(driver, how, slots, media);
		if (start.machine == nullptr)
		{
			// the one stop allowed: the ROM set refused before the start (its
			// required files missing, or unusable as the record's firmware)
			if (start.code == 2)
				continue;
			ADD_FAILURE() << "no start (exit code " << start.code << "): " << start.ended << "\n" << start.printed;
			continue;
		}
		std::unique_ptr<sys_machine> &m = start.machine;
		int code = 0;
		const std::string ended = sweep_run(*m, 20, &code);
		EXPECT_EQ(ended, "") << "exit code " << code << "\n" << sweep_log_tail(*m);
		if (ended.empty())
		{
			EXPECT_EQ(sweep_state_round_trip(*m, driver), "");
		}
		m.reset();
		EXPECT_LE(bound.elapsed(), startup_bound);
	}
}

INSTANTIATE_TEST_SUITE_P(Records, StartUpSweep, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
