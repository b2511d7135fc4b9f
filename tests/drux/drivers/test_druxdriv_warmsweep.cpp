// The warm sweep of the driver list: every record that boots (its ROM set
// as zeros, else as seeded random bytes; the free ROMs or the program of
// our own where the tests have one, so that its CPU runs real code) gets
// new blank images in its creatable floppy and cassette slots, then runs
// with seeded input on its controls (the keys, pad buttons and axes its
// input ports read, held through the host's input devices as a user's
// keys arrive) and saves as Shift+F7 does, through the run loop's save,
// at several seeded points: after a seeded number of frames and a seeded
// part of a frame, so mid-line and mid-frame, while its sound plays and
// its transfers and counters run. Each state goes straight back into the
// same machine through the run loop's load, and the run goes on from it.
// A state the machine saved itself must load: a refusal fails the row with
// its line, which names the field.
//
// CI runs a seeded sample of the records and the ones with a program;
// DRUX_WARM_SWEEP=all runs every record, DRUX_WARM_SWEEP=<a,b,...> the
// records named.
#include "logwindow.h"
#include "warmrun.h"

#include "emu/cpuexec.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Host seconds for the start and its first second; and for each stretch
// of run with its save and load (as many more as the longer run is longer).
const double boot_bound = 120 * sweep_host_scale;
const double point_bound = 120 * sweep_host_scale;

// The saves per record, and the whole frames run before each at most; the
// last comes after a longer run, of up to this many seconds (for a run by
// hand, DRUX_WARM_SWEEP_SECONDS=<n> sets them).
const int save_points = 6;
const int max_frames = 60;
const int long_seconds = 5;

int max_long_seconds()
{
	const char *wanted = std::getenv("DRUX_WARM_SWEEP_SECONDS");
	const int seconds = wanted != nullptr ? std::atoi(wanted) : long_seconds;
	return seconds > 0 ? seconds : long_seconds;
}

// One record in this many is in CI's sample (besides those with a program).
const uint64_t sample_share = 10;

/* ----- the run loop's save and load ----- */

// The save or load scheduled as the interface schedules it, then its turn
// after the timeslice and after each further one while it waits on
// anonymous timers, as the run loop gives it; the popup it ends with.
std::string warm_run_loop(sys_machine &m, bool save, const char *slot)
{
	popup_message("%s", "");
	if (save)
		machine_schedule_save(m, slot);
	else
		machine_schedule_load(m, slot);
	for (bool first = true; machine_save_or_load_pending(m); first = false)
	{
		if (!first)
			scheduler_run_timeslice(m);
		if (m->voxa_data->saveload_schedule_callback != nullptr)
			(*m->voxa_data->saveload_schedule_callback)(m);
	}
	return ui_popup_text();
}

bool starts_with(const std::string &text, const char *start)
{
	return text.compare(0, std::strlen(start), start) == 0;
}

/* ----- the row ----- */

void warm_record(const std::string &name)
{
	const game_driver *driver = driver_find_by_name(name.c_str());
	ASSERT_NE(driver, nullptr);
	const std::string record = driver->name;
	if (!warm_in_sample(record, "DRUX_WARM_SWEEP", sample_share))
	{
		std::printf("%s: not in CI's sample (DRUX_WARM_SWEEP=all runs it)\n", record.c_str());
		return;
	}
	if (!sweep_announce(record, sweep_pending("warm", record, "", "*")))
		return;
	struct window_kept
	{
		window_kept() { test_machine_set_log_window(test_machine_log_window); }
		~window_kept() { test_machine_set_log_window(0); }
	} window;
	const std::vector<sweep_slot> slots = sweep_slots(driver);
	temp_dir media("warm");

	sweep_running booted;
	{
		sweep_bound bound(record + " start", boot_bound);
		booted = warm_boot(driver, slots, media);
	}
	if (booted.machine == nullptr)
	{
		std::printf("%s: does not boot (%s), no state to save\n", record.c_str(), booted.ended.c_str());
		return;
	}
	std::unique_ptr<sys_machine> m = std::move(booted.machine);
	const std::string created = warm_create_media(*m, slots, media);
	const warm_controls controls = warm_controls_of(*m);
	running_device *screen = (*m)->primary_screen;
	const attotime frame = screen != nullptr ? video_screen_get_frame_period(screen)
	                                         : attotime_make(0, ATTOSECONDS_PER_SECOND / 50);
	std::printf("%s: %s%s, %zu keys%s\n", record.c_str(),
	            warm_program_of(record) != nullptr ? "its program" : "seeded ROMs",
	            created.empty() ? "" : (", created" + created).c_str(), controls.keys.size(),
	            controls.pad ? ", the pad" : "");

	warm_random random{ sweep_seed(record, "warm") };
	int saved = 0, loaded = 0;
	for (int point = 0; point < save_points; point++)
	{
		const int frames = point + 1 < save_points
		                       ? 1 + int(random.below(max_frames))
		                       : int(attotime_to_double(attotime_make(1 + random.below(max_long_seconds()), 0)) /
		                             attotime_to_double(frame));
		const uint32_t permille = random.below(1000);
		const std::string label =
			record + " save " + std::to_string(point) + " after " + std::to_string(frames) + " frames and " +
			std::to_string(permille) + "/1000";
		std::printf("%s\n", label.c_str());
		std::fflush(stdout);
		sweep_bound bound(label, point_bound * std::max(1, max_long_seconds() / long_seconds));
		const attoseconds_t part = (frame.seconds != 0 ? ATTOSECONDS_PER_SECOND : frame.attoseconds) / 1000 * permille;
		const std::string ended = warm_stretch(*m, controls, random, frame, frames, part);
		if ((*m)->voxa_data->exit_pending)
		{
			std::printf("%s: the machine asked to exit\n", label.c_str());
			break;
		}
		ASSERT_EQ(ended, "") << label << "\n" << sweep_log_tail(*m);
		// the user's hands leave the machine's controls for Shift+F7 and the slot's key
		m->release_all();
		const std::string slot = "warm" + std::to_string(point);
		const std::string save = warm_run_loop(*m, true, slot.c_str());
		ASSERT_TRUE(starts_with(save, "State successfully saved.")) << label << ": the save: " << save << "\n"
		                                                          << sweep_log_tail(*m);
		saved++;
		std::string load;
		try
		{
			load = warm_run_loop(*m, false, slot.c_str());
		}
		catch (const emu_fatalerror &err)
		{
			load = "fatal stop in the load (exit code " + std::to_string(err.exit_code()) + "): " + err.text();
		}
		ASSERT_TRUE(starts_with(load, "State successfully loaded.")) << label << ": the load: " << load;
		loaded++;
	}
	std::printf("%s: %d states saved, %d loaded, at %.3f s, %llu cycles\n", record.c_str(), saved, loaded,
	            attotime_to_double(m->now()), (unsigned long long)cpu_cycles_total(m->cpu()));
}

class WarmSweep : public testing::TestWithParam<std::string>
{
};

TEST_P(WarmSweep, LoadsEveryStateItSaves)
{
	warm_record(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Records, WarmSweep, testing::ValuesIn(sweep_record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace