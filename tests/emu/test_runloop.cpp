// The run loop: passes, start order, resets, scheduled events, INI files,
// the error log and scheduled saves and loads, on tiny test systems.
#include "nomedia.h"

#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "osd/none/osdnone.h"

#include "statepatch.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> trace;
int passes;
// What the system does at its n-th soft reset (1-based), per pass.
void (*on_reset)(running_machine *machine, int count);
int resets;
// What the system does at each tick of its 1 s periodic timer (1-based).
void (*on_tick)(running_machine *machine, int count);
int ticks;

void tick_cb(running_machine *machine, void *, int32_t)
{
	if (on_tick != nullptr)
		on_tick(machine, ++ticks);
}

/* ----- a device ----- */

void testdev_reset_cb(running_machine *) { trace.push_back("device reset callback"); }
void testdev_exit_cb(running_machine *) { trace.push_back("device exit callback"); }

void testdev_start(running_device *device)
{
	trace.push_back(std::string("start ") + dynstr_text(&device->tag));
	add_reset_callback(device->machine, testdev_reset_cb);
	add_exit_callback(device->machine, testdev_exit_cb);
}

void testdev_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 16; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(testdev_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Test device"); break;
	}
}

/* ----- the systems ----- */

void sys_exit_cb(running_machine *) { trace.push_back("system exit callback"); }
void sys_machine_start(running_machine *machine)
{
	trace.push_back("machine start");
	EXPECT_EQ(machine_get_phase(machine), MACHINE_PHASE_INIT);
	add_exit_callback(machine, sys_exit_cb);
	ticks = 0;
	emu_timer *timer = timer_alloc(machine, tick_cb, nullptr, __FILE__, __LINE__, "tick_cb");
	timer_arm(timer, attotime_make(1, 0), 0, attotime_make(1, 0));
}
void sys_sound_start(running_machine *) { trace.push_back("sound start"); }
void sys_video_start(running_machine *) { trace.push_back("video start"); }
void sys_machine_reset(running_machine *machine)
{
	EXPECT_EQ(machine_get_phase(machine), MACHINE_PHASE_RESET);
	trace.push_back("machine reset");
	if (on_reset != nullptr)
		on_reset(machine, ++resets);
}
void sys_sound_reset(running_machine *) { trace.push_back("sound reset"); }
void sys_video_reset(running_machine *) { trace.push_back("video reset"); }
void sys_init(running_machine *machine)
{
	passes++;
	resets = 0;
	trace.push_back(std::string("init ") + machine->basename);
}

// clang-format off
const machine_config_token sys_config[] = {
	MCONFIG_DEVICE_ADD("dev1", testdev_get_info, 0)
	MCONFIG_DEVICE_ADD("dev2", testdev_get_info, 0)
	MCONFIG_MACHINE_START(sys_machine_start)
	MCONFIG_MACHINE_RESET(sys_machine_reset)
	MCONFIG_SOUND_START(sys_sound_start)
	MCONFIG_SOUND_RESET(sys_sound_reset)
	MCONFIG_VIDEO_START(sys_video_start)
	MCONFIG_VIDEO_RESET(sys_video_reset)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on

const game_driver driver_testsys = { __FILE__, "0", "testsys", "Test system", "2024", "Test", sys_config, nullptr, sys_init, nullptr, nullptr, 0x10000 };
const game_driver driver_othersys = { __FILE__, "0", "othersys", "Other system", "2024", "Test", sys_config, nullptr, sys_init, nullptr, nullptr, 0x10800 };

} // namespace

const game_driver *const driver_list[] = { &driver_testsys, &driver_othersys, nullptr };


namespace {

// The core options the run loop reads.
// clang-format off
const option_entry test_options[] = {
	{ "<UNADORNED0>", nullptr, 0, "system" },
	{ "readconfig;rc", "1", OPTION_BOOLEAN, "" },
	{ "inipath", ".", 0, "" },
	{ "state_directory", "sta", 0, "" },
	{ "state", "", 0, "" },
	{ "autosave", "0", OPTION_BOOLEAN, "" },
	{ "log", "0", OPTION_BOOLEAN, "" },
	{ "verbose;v", "0", OPTION_BOOLEAN, "" },
	{ "debug;d", "0", OPTION_BOOLEAN, "" },
	{ "debug_internal", "0", OPTION_BOOLEAN, "" },
	{ "samplerate(1000-1000000)", "48000", 0, "" },
	{ "volume(-32-0)", "0", 0, "" },
	{ "cheat", "0", OPTION_BOOLEAN, "" },
	{ "cheatpath", ".", 0, "" },
	{ "hiscore_directory", "hi", 0, "" },
	{ "disable_hiscore_patch", "0", OPTION_BOOLEAN, "" },
	{ "disable_nagscreen_patch", "0", OPTION_BOOLEAN, "" },
	{ "joystick_deadzone", "0.1", 0, "" },
	{ "joystick_saturation", "0.95", 0, "" },
	{ nullptr }
};
// clang-format on

// Runs in a fresh temporary directory with a fresh core option set, which
// the run loop puts in force.
struct runloop_fixture : ::testing::Test
{
	temp_dir scratch{ "drux_runloop" };
	std::string dir;
	char olddir[4096];
	scoped_options opts{ test_options, false };
	channel_capture errors{ OUTPUT_CHANNEL_ERROR };

	void SetUp() override
	{
		ASSERT_TRUE(scratch.ok());
		dir = scratch.path();
		ASSERT_NE(getcwd(olddir, sizeof(olddir)), nullptr);
		ASSERT_EQ(chdir(dir.c_str()), 0);
		trace.clear();
		passes = 0;
		on_reset = nullptr;
		on_tick = nullptr;
	}
	void TearDown() override { ASSERT_EQ(chdir(olddir), 0); }
	int run(const char *system)
	{
		options_set_string(opts, "<UNADORNED0>", system, OPTION_PRIORITY_CMDLINE);
		return machine_run(opts);
	}
	void write(const std::string &path, const std::string &text) { ASSERT_TRUE(write_file(path, text)); }
};

void reset_then_exit(running_machine *machine, int count)
{
	if (count == 1)
		machine_schedule_soft_reset(machine);
	else
		machine_schedule_exit(machine);
}

TEST_F(runloop_fixture, StartOrderResetsAndExit)
{
	options_set_bool(opts, "log", 1, OPTION_PRIORITY_CMDLINE);
	on_tick = reset_then_exit;
	EXPECT_EQ(run("testsys"), 0);
	EXPECT_EQ(trace, (std::vector<std::string>{
		"start dev1", "start dev2", "init testsys",
		"machine start", "sound start", "video start",
		"device reset callback", "device reset callback", "machine reset", "sound reset", "video reset",
		"device reset callback", "device reset callback", "machine reset", "sound reset", "video reset",
		"system exit callback", "device exit callback", "device exit callback" }));
	EXPECT_EQ(global_machine, nullptr);
	EXPECT_EQ(get_core_options(), nullptr);

	// One line per reset, through the buffered file layer.
	EXPECT_EQ(read_file(dir + "/error.log"), "\xEF\xBB\xBFSoft reset\r\nSoft reset\r\n");
}

// Without a media core the machine starts and exits with no image steps,
// and the cheat engine finds no media.
TEST_F(runloop_fixture, RunsWithoutMediaCore)
{
	scoped_no_media none;
	options_set_bool(opts, "cheat", 1, OPTION_PRIORITY_CMDLINE);
	on_tick = reset_then_exit;
	EXPECT_EQ(run("testsys"), 0);
	EXPECT_EQ(trace.front(), "start dev1");
	EXPECT_EQ(trace.back(), "device exit callback");
	EXPECT_EQ(global_machine, nullptr);
}

// "-cheat" sets the cheat engine up; "-disable_hiscore_patch" keeps
// hiscore.dat from being read (its block for testsys names a CPU the system
// does not have, which is reported when it is read).
TEST_F(runloop_fixture, CheatAndHighScoreOptions)
{
	write("hiscore.dat", "testsys:\n0:10:1:0:0\n");
	static bool had_cheats;
	on_reset = [](running_machine *machine, int) {
		had_cheats = machine->cheat_data != nullptr;
		machine_schedule_exit(machine);
	};
	const struct { bool cheat, disable_hiscore; } cases[] = { { false, false }, { true, true } };
	for (const auto &c : cases)
	{
		channel_capture warnings{ OUTPUT_CHANNEL_WARNING };
		options_set_bool(opts, "cheat", c.cheat, OPTION_PRIORITY_CMDLINE);
		options_set_bool(opts, "disable_hiscore_patch", c.disable_hiscore, OPTION_PRIORITY_CMDLINE);
		EXPECT_EQ(run("testsys"), 0);
		EXPECT_EQ(had_cheats, c.cheat);
		EXPECT_EQ(warnings.text().find("hiscore.dat(2): no such CPU for testsys") != std::string::npos,
		          !c.disable_hiscore)
			<< warnings.text();
	}
}

TEST_F(runloop_fixture, NoLogWithoutOption)
{
	on_reset = [](running_machine *machine, int) { machine_schedule_exit(machine); };
	EXPECT_EQ(run("testsys"), 0);
	EXPECT_EQ(access((dir + "/error.log").c_str(), F_OK), -1);
}

// The host watchdog is pinged by every frame update: 60 a second on a
// machine without screens, so that a running machine keeps it quiet.
TEST_F(runloop_fixture, FrameUpdatesPingTheWatchdog)
{
	static std::vector<int> pings_at_tick;
	pings_at_tick.clear();
	on_tick = [](running_machine *machine, int count) {
		pings_at_tick.push_back(osdnone_watchdog_pings());
		if (count == 4)
			machine_schedule_exit(machine);
	};
	EXPECT_EQ(run("testsys"), 0);
	ASSERT_EQ(pings_at_tick.size(), 4u);
	for (size_t i = 1; i < pings_at_tick.size(); i++)
		EXPECT_EQ(pings_at_tick[i] - pings_at_tick[i - 1], 60) << "between ticks " << i << " and " << i + 1;
}

TEST_F(runloop_fixture, HardResetAndNewSystemStartNewPasses)
{
	// At the first tick: pass 1 hard-resets, pass 2 switches system, pass 3
	// exits.
	on_tick = [](running_machine *machine, int) {
		if (passes == 1)
			machine_schedule_hard_reset(machine);
		else if (passes == 2)
			machine_schedule_new_driver(machine, &driver_othersys);
		else
			machine_schedule_exit(machine);
	};
	EXPECT_EQ(run("testsys"), 0);
	EXPECT_EQ(passes, 3);
	std::vector<std::string> inits;
	for (const auto &t : trace)
		if (t.compare(0, 5, "init ") == 0)
			inits.push_back(t);
	EXPECT_EQ(inits, (std::vector<std::string>{ "init testsys", "init testsys", "init othersys" }));
	EXPECT_STREQ(options_get_string(opts, "<UNADORNED0>"), "othersys");
}

TEST_F(runloop_fixture, LateCallbackIsFatalAndCleansUp)
{
	on_reset = [](running_machine *machine, int) { add_frame_callback(machine, nullptr); };
	EXPECT_EQ(run("testsys"), 3);
	EXPECT_EQ(errors.text().find("Fatal error: Can only call add_frame_callback at init time! (src/emu/machine:"), 0u) << errors.text();
	EXPECT_EQ(errors.text().back(), '\n');
	// Exit callbacks still run, newest first.
	ASSERT_GE(trace.size(), 3u);
	EXPECT_EQ(std::vector<std::string>(trace.end() - 3, trace.end()),
	          (std::vector<std::string>{ "system exit callback", "device exit callback", "device exit callback" }));
	EXPECT_EQ(global_machine, nullptr);
}

TEST_F(runloop_fixture, FatalErrorExitCode)
{
	on_reset = [](running_machine *machine, int) { fatal_error_code(machine, 2, "missing files"); };
	EXPECT_EQ(run("testsys"), 2);
	EXPECT_EQ(errors.text(), "missing files\n");
}

TEST_F(runloop_fixture, LogFileThatCannotOpenIsFatal)
{
	ASSERT_EQ(mkdir("error.log", 0700), 0);   // a directory in the way
	options_set_bool(opts, "log", 1, OPTION_PRIORITY_CMDLINE);
	EXPECT_EQ(run("testsys"), 3);
	EXPECT_EQ(errors.text(), "unable to open log file\n");
	EXPECT_TRUE(trace.empty());
}

TEST_F(runloop_fixture, IniFilesOrderAndPriorities)
{
	ASSERT_EQ(mkdir("second", 0700), 0);
	ASSERT_EQ(mkdir("debugdir", 0700), 0);
	// The first read moves inipath; the second read looks there.
	write("drux.ini", "inipath second\n");
	write("second/drux.ini", "inipath second\nsamplerate 11025\nvolume -5\n");
	write("second/debug.ini", "samplerate 22050\nvolume -6\n");
	write("second/testsys.ini", "samplerate 33075\n");

	channel_capture verbose{ OUTPUT_CHANNEL_VERBOSE };
	options_set_bool(opts, "verbose", 1, OPTION_PRIORITY_CMDLINE);
	set_core_options(opts);

	options_set_string(opts, "inipath", ".", OPTION_PRIORITY_DEFAULT);
	EXPECT_EQ(machine_parse_ini_files(opts, &driver_testsys), 1);
	EXPECT_EQ(verbose.text(), "Parsing drux.ini\nParsing drux.ini\nParsing testsys.ini\n");
	EXPECT_EQ(options_get_int(opts, "samplerate"), 33075);
	EXPECT_EQ(options_get_int(opts, "volume"), -5);   // no debug INI without -debug

	verbose.clear();
	options_revert(opts, OPTION_PRIORITY_REVERT);
	options_set_string(opts, "inipath", ".", OPTION_PRIORITY_DEFAULT);
	options_set_bool(opts, "debug", 1, OPTION_PRIORITY_CMDLINE);
	EXPECT_EQ(machine_parse_ini_files(opts, &driver_testsys), 1);
	EXPECT_EQ(verbose.text(), "Parsing drux.ini\nParsing drux.ini\nParsing debug.ini\nParsing testsys.ini\n");
	EXPECT_EQ(options_get_int(opts, "samplerate"), 33075);
	EXPECT_EQ(options_get_int(opts, "volume"), -6);

	// A value from the command line outranks every INI file.
	options_set_int(opts, "samplerate", 44100, OPTION_PRIORITY_CMDLINE);
	machine_parse_ini_files(opts, &driver_testsys);
	EXPECT_EQ(options_get_int(opts, "samplerate"), 44100);

	// No system INI without a system; nothing read with readconfig off.
	EXPECT_EQ(machine_parse_ini_file(opts, "nosuch", OPTION_PRIORITY_DRIVER_INI), 0);
	options_set_bool(opts, "readconfig", 0, OPTION_PRIORITY_CMDLINE);
	EXPECT_EQ(machine_parse_ini_file(opts, "drux", OPTION_PRIORITY_DRUX_INI), 0);

	set_core_options(nullptr);
}

struct saveload_case
{
	const char *name;
	const char *pending;
	const char *searchpath;
};

TEST_F(runloop_fixture, SaveLoadNamesAndFailures)
{
	set_core_options(opts);
	options_set_string(opts, "state_directory", "sta", OPTION_PRIORITY_CMDLINE);
	test_machine harness(&driver_othersys);
	running_machine *machine = harness;
	harness.start_state().start_timers();

	const saveload_case cases[] = {
		{ "1", "othersys/1.sta", "state_directory" },
		{ "/abs/path/x.sav", "/abs/path/x.sav", nullptr },
	};
	for (const auto &c : cases)
	{
		machine_set_saveload_filename(machine, c.name);
		EXPECT_STREQ(dynstr_text(&machine->voxa_data->saveload_pending_file), c.pending);
		EXPECT_STREQ(machine->voxa_data->saveload_searchpath, c.searchpath);
	}

	// A load of a missing file.
	machine_set_pause(machine, 1);
	machine_schedule_load(machine, "nosuch");
	EXPECT_FALSE(machine->voxa_data->paused);
	EXPECT_TRUE(machine_save_or_load_pending(machine));
	machine->voxa_data->saveload_schedule_callback(machine);
	EXPECT_STREQ(ui_popup_text(), "Error: Failed to open save state file.");
	EXPECT_FALSE(machine_save_or_load_pending(machine));
	EXPECT_EQ(machine->voxa_data->saveload_schedule_callback, nullptr);

	// A save writes the state file on the state path.
	machine_schedule_save(machine, "slot");
	machine->voxa_data->saveload_schedule_callback(machine);
	EXPECT_STREQ(ui_popup_text(), "State successfully saved.");
	EXPECT_EQ(access("sta/othersys/slot.sta", F_OK), 0);
	EXPECT_EQ(machine->voxa_data->saveload_searchpath, nullptr);

	// Anonymous timers hold a save back for one emulated second.
	timer_call_once(machine, attotime_make(5, 0), nullptr, 0, nullptr, __FILE__, __LINE__, "anon");
	machine_schedule_save(machine, "slot");
	popup_message("%s", "before");
	machine->voxa_data->saveload_schedule_callback(machine);
	EXPECT_TRUE(machine_save_or_load_pending(machine));
	EXPECT_STREQ(ui_popup_text(), "before");
	emu_timer *clock = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "clock");
	timer_arm_once(clock, attotime_make(1, 500000000000000000LL), 0);
	scheduler_run_timeslice(machine);   // 1.5 s of emulated time
	machine->voxa_data->saveload_schedule_callback(machine);
	EXPECT_STREQ(ui_popup_text(), "Unable to save due to pending anonymous timers. See error.log for details.");
	EXPECT_FALSE(machine_save_or_load_pending(machine));
}

// The load path shows a refused state's line on the screen and the
// terminal, and the machine keeps its own.
TEST_F(runloop_fixture, RefusedLoadShowsItsLine)
{
	set_core_options(opts);
	options_set_string(opts, "state_directory", "sta", OPTION_PRIORITY_CMDLINE);
	test_machine harness(&driver_othersys);
	running_machine *machine = harness;
	harness.start_state().start_timers();
	emu_timer *tick = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "tick");
	timer_arm(tick, attotime_make(1, 0), 0, attotime_make(1, 0));
	machine_schedule_save(machine, "slot");
	machine->voxa_data->saveload_schedule_callback(machine);
	ASSERT_STREQ(ui_popup_text(), "State successfully saved.");
	const std::string good = read_file("sta/othersys/slot.sta");
	ASSERT_TRUE(write_file("sta/othersys/slot.sta", state_patched_value(machine, good, "tick/1/timer->enabled", uint8_t(2))));

	errors.clear();
	machine_schedule_load(machine, "slot");
	machine->voxa_data->saveload_schedule_callback(machine);
	EXPECT_STREQ(ui_popup_text(), "State not loaded: the tick timer's enabled flag is out of range");
	// and on the terminal, as the other failed loads are, for a run without a screen
	EXPECT_EQ(errors.text(), "State not loaded: the tick timer's enabled flag is out of range\n");
	EXPECT_EQ(timer_is_enabled(tick), 1);
	EXPECT_FALSE(machine_save_or_load_pending(machine));
}

} // namespace
