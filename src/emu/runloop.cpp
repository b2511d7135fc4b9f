// runloop.cpp - machine passes, the start order, the main loop, resets and
// scheduled saves and loads.
#include "emu/runloop.h"

#include "emu/audio/generic.h"
#include "emu/cheat.h"
#include "emu/config.h"
#include "emu/corehooks.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/fileio.h"
#include "emu/hiscore.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine/generic.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/pending.h"
#include "emu/ui.h"
#include "emu/render.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/tilemap.h"
#include "emu/timer.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"
#include "emu/validity.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/watchdog.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <ctime>
#include <new>

// Set when the first pass of machine_run found no system to run. schedule_exit reads it to choose
// between returning to the selection menu and ending the program. It outlives the machine object,
// which is created anew for each pass.
static bool started_empty;
// True until the startup screens have been shown once. A hard reset therefore skips them, while
// machine_run sets it again when another driver was chosen.
static bool first_run = true;
// Written by machine_request_termination and polled by the main loop. It is atomic because the
// request may come from outside the emulation thread.
static std::atomic<bool> termination_requested{ false };

/* ----- the system-selection system ----- */

// Nothing to emulate: the machine only opens the system-selection menu.
static void empty_machine_start(running_machine *machine)
{
	ui_menu_force_game_select(machine, render_container_get_ui());
}

// clang-format off
static MCONFIG_START(empty_machine_config)
	MCONFIG_MACHINE_START(empty_machine_start)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_SCREEN_REFRESH_RATE(30)
MCONFIG_END
// clang-format on

ROM_START(empty)
	ROM_REGION(0x10, "user1", 0)
ROM_END

// clang-format off
const game_driver empty_driver = {
	"src/emu/runloop.cpp",
	"0",
	"empty",
	"No Driver Loaded",
	"2007",
	"VOXA",
	empty_machine_config,
	nullptr,
	nullptr,
	ROM_NAME(empty),
	nullptr,
	0
};
// clang-format on

/* ----- INI files ----- */

// Reads "<name>.ini" along "inipath"; its full name goes to read (empty when
// none is found). The file named quiet is read without its warnings and
// errors, which its first read gave.
static int parse_ini_file(options_set *options, const char *name, int priority, const std::string &quiet,
                          std::string *read)
{
	// Cleared before the early returns, so a caller that gets 0 also gets an empty name and not
	// one left from an earlier call.
	if (read != nullptr)
		read->clear();
	// Tested for each file, so an INI file that turns "readconfig" off also stops the files that
	// would be read after it.
	if (!options_get_bool(options, "readconfig"))
		return 0;

	dynstr fname;
	dynstr_init(&fname);
	dynstr_printf(&fname, "%s.ini", name);
	voxa_file *file;
	const file_error err = voxa_file_open_options(options, "inipath", dynstr_text(&fname), FOPEN_READ, &file);
	dynstr_destroy(&fname);
	if (err != FILERR_NONE)
		return 0;

	// Copied into a string because it is still compared after this, and the caller keeps it beyond
	// the close of the file.
	const std::string fullname = dynstr_text(voxa_file_full_name(file));
	if (read != nullptr)
		*read = fullname;
	channel_printf_verbose("Parsing %s.ini\n", name);
	// An empty quiet name silences nothing. The comparison is on the full name, so a file of the
	// same name found in another directory still gives its warnings.
	const bool again = !quiet.empty() && fullname == quiet;
	const options_output_func warning = options_get_output_callback(options, OPTMSG_WARNING);
	const options_output_func error = options_get_output_callback(options, OPTMSG_ERROR);
	if (again)
	{
		// Only the two callbacks are taken away; the settings in the file are still applied. Both
		// saved callbacks must be put back below, or later option errors would be lost.
		options_set_output_callback(options, OPTMSG_WARNING, nullptr);
		options_set_output_callback(options, OPTMSG_ERROR, nullptr);
	}
	options_parse_ini_file(options, voxa_file_core_file(file), priority);
	if (again)
	{
		options_set_output_callback(options, OPTMSG_WARNING, warning);
		options_set_output_callback(options, OPTMSG_ERROR, error);
	}
	voxa_file_close(file);
	return 1;
}

int machine_parse_ini_file(options_set *options, const char *name, int priority)
{
	return parse_ini_file(options, name, priority, std::string(), nullptr);
}

// Reads the general file, then the debug file if "debug" is on by then, then the driver's own
// file. Example: the first read takes a/drux.ini, which sets "inipath" to b; the second read opens
// b/drux.ini, whose full name differs, so it reports its own bad lines. The result is that of the
// last file tried, 1 when it was read and 0 when not.
int machine_parse_ini_files(options_set *options, const game_driver *driver)
{
	// Twice: an "inipath" set by the first read decides where the second
	// looks. A file read both times reports its refused lines once.
	std::string first;
	int result = parse_ini_file(options, "drux", OPTION_PRIORITY_DRUX_INI, std::string(), &first);
	result = parse_ini_file(options, "drux", OPTION_PRIORITY_DRUX_INI, first, nullptr);
	if (options_get_bool(options, "debug"))
		result = machine_parse_ini_file(options, "debug", OPTION_PRIORITY_DEBUG_INI);
	if (driver != nullptr)
		result = machine_parse_ini_file(options, driver->name, OPTION_PRIORITY_DRIVER_INI);
	return result;
}

/* ----- one pass ----- */

// Ends the current timeslice at once. The cycles not run are taken back:
// counted as run, a billion cycles would push the executing CPU's local time
// minutes ahead (past what its attoseconds can hold below about 100 MHz).
static void eat_all_cpu_cycles(running_machine *machine)
{
	// Without scheduler data there is no timeslice to end. The schedule functions can thus be
	// called early in the start.
	if (machine->cpuexec_data == nullptr)
		return;
	// every CPU of the list, not only the machine's table of the first eight
	for (running_device *device = machine->firstcpu; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_CPU)
			cpu_abort_timeslice(device);
}

/* ----- start steps ----- */

static void start_log(running_machine *machine)
{
	voxa_private *core = machine->voxa_data;
	if (!options_get_bool(get_core_options(), "log"))
		return;
	// The pointer is cleared on failure because logfile_callback and the close in machine_run both
	// take a non-null logfile as an open file.
	if (corefile_open("error.log", FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS, &core->logfile) != FILERR_NONE)
	{
		core->logfile = nullptr;
		fatal_error("unable to open log file");
	}
	add_logerror_callback(machine, logfile_callback);
}

// Opens the registration of state items. Steps that register items must stand after this one and
// before "registration_end" in the table.
static void start_state(running_machine *machine)
{
	state_machine_init(machine);
	state_set_registration_allowed(machine, 1);
}

static void start_ui(running_machine *machine)
{
	ui_init(machine);
}

static void start_random_seed(running_machine *machine)
{
	// The same value in every pass, so numbers drawn from this seed do not depend on the host's
	// clock.
	machine->voxa_data->rand_seed = 0x9d14abd7;
}

static void start_soft_reset_timer(running_machine *machine)
{
	// The timer is allocated once per pass and only armed later, by machine_schedule_soft_reset.
	// The "timers" step must have run before.
	machine->voxa_data->soft_reset_timer = timer_alloc(machine, soft_reset, nullptr, __FILE__, __LINE__, "soft_reset");
}

static void start_ports(running_machine *machine)
{
	voxa_private *core = machine->voxa_data;
	// The host's time is the default. When input_port_init returns a nonzero time, that of a
	// recording being played back, it replaces the default, so a machine clock based on it starts
	// where it did in the recording.
	core->base_time = int32_t(time(nullptr));
	const time_t playback_time = input_port_init(machine, machine->gamedrv->ipt);
	if (playback_time != 0)
		core->base_time = int32_t(playback_time);
}

// The media core mounts the images the options name before the devices
// start and finishes them once the driver has started; without one the
// machine runs with no images.
static void start_images(running_machine *machine)
{
	if (corehooks.image_device_init != nullptr)
		corehooks.image_device_init(machine);
}

static void start_images_loaded(running_machine *machine)
{
	if (corehooks.image_postdevice_init != nullptr)
		corehooks.image_postdevice_init(machine);
}

static void start_devices(running_machine *machine)
{
	device_list_start(&machine->devicelist);
}

static void start_text(running_machine *machine)
{
	ui_set_startup_text(machine, "Initializing...", 1);
}

static void start_driver(running_machine *machine)
{
	// The driver's init runs after the devices have started and before the video, tilemap and
	// sound steps, so it can rely on the former but not on the latter.
	if (machine->gamedrv->driver_init != nullptr)
		(*machine->gamedrv->driver_init)(machine);
}

static void start_debugger(running_machine *machine)
{
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
		debugger_init(machine);
}

static void start_machine(running_machine *machine)
{
	if (machine->config->machine_start != nullptr)
		(*machine->config->machine_start)(machine);
}

static void start_sound_hardware(running_machine *machine)
{
	if (machine->config->sound_start != nullptr)
		(*machine->config->sound_start)(machine);
}

static void start_video_hardware(running_machine *machine)
{
	if (machine->config->video_start != nullptr)
		(*machine->config->video_start)(machine);
}

// Only schedules the load; the main loop performs it, after the first soft reset. A state named by
// the user wins over the automatic one and is tried even for a system without GAME_SUPPORTS_SAVE,
// whereas "auto" needs that flag.
static void start_saved_state(running_machine *machine)
{
	options_set *options = get_core_options();
	const char *statename = options_get_string(options, "state");
	if (statename != nullptr && statename[0] != 0)
		machine_schedule_load(machine, statename);
	else if (options_get_bool(options, "autosave") && (machine->gamedrv->flags & GAME_SUPPORTS_SAVE))
		machine_schedule_load(machine, "auto");
}

static void start_hiscore(running_machine *machine)
{
	if (!options_get_bool(get_core_options(), "disable_hiscore_patch"))
		hiscore_init(machine);
}

static void start_cheat(running_machine *machine)
{
	if (options_get_bool(get_core_options(), "cheat"))
		cheat_init(machine);
}

static void close_registration(running_machine *machine)
{
	// From here on the set of state items is meant to stay fixed, so that a saved file and the
	// running machine describe the same items. This has to remain the last step of the table.
	state_set_registration_allowed(machine, 0);
}

// Steps 5 to 6 of a pass: the error log and every subsystem, in order.
// clang-format off
const machine_start_step machine_start_steps[] = {
	{ "log",              start_log },
	{ "files",            file_layer_init },
	{ "config",           config_init },
	{ "input",            input_init },
	{ "output",           output_init },
	{ "state",            start_state },
	{ "palette",          palette_init },
	{ "render",           render_init },
	{ "ui",               start_ui },
	{ "generic_machine",  generic_machine_init },
	{ "generic_video",    generic_video_init },
	{ "generic_audio",    generic_audio_init },
	{ "random_seed",      start_random_seed },
	{ "timers",           timer_system_init },
	{ "soft_reset_timer", start_soft_reset_timer },
	{ "osd",              osd_init },
	{ "ports",            start_ports },
	{ "ui_input",         ui_input_init },
	{ "streams",          streams_init },
	{ "roms",             romload_start },
	{ "memory",           memory_init },
	{ "scheduler",        scheduler_init },
	{ "watchdog",         watchdog_machine_init },
	{ "gfx",              gfx_init_elements },
	{ "inputx",           inputx_init },
	{ "images",           start_images },
	{ "devices",          start_devices },
	{ "startup_text",     start_text },
	{ "driver_init",      start_driver },
	{ "images_loaded",    start_images_loaded },
	{ "video",            video_init },
	{ "tilemaps",         tilemap_init },
	{ "crosshairs",       crosshair_init },
	{ "sound",            sound_init },
	{ "debugger",         start_debugger },
	{ "machine_start",    start_machine },
	{ "sound_start",      start_sound_hardware },
	{ "video_start",      start_video_hardware },
	{ "saved_state",      start_saved_state },
	{ "hiscore",          start_hiscore },
	{ "cheat",            start_cheat },
	{ "registration_end", close_registration },
};
// clang-format on
const size_t machine_start_step_count = sizeof(machine_start_steps) / sizeof(machine_start_steps[0]);

// Looks a step up by its exact name, case included. The pointer leads into the static table and
// stays valid; null means that no step has the name.
const machine_start_step *machine_find_start_step(const char *name)
{
	for (const machine_start_step &step : machine_start_steps)
		if (std::strcmp(step.name, name) == 0)
			return &step;
	return nullptr;
}

static void init_machine(running_machine *machine)
{
	// A step that throws ends the start there: the later steps do not run, and the handlers in
	// run_machine turn the exception into an exit code.
	for (const machine_start_step &step : machine_start_steps)
		step.start(machine);
}

// Steps 5 to 11; the result of the pass.
static int run_machine(running_machine *machine)
{
	voxa_private *core = machine->voxa_data;
	options_set *options = get_core_options();
	try
	{
		init_machine(machine);

		// Settings and nonvolatile memory are loaded after all start steps, which set up what they
		// fill, and before the soft reset, so that reset handlers already find the stored
		// contents.
		const int settingsloaded = config_load_settings(machine);
		nvram_load(machine);
		sound_mute(machine, 0);

		// Nonzero only when the option is on and no settings were loaded for this system, as on
		// its first start.
		const int disclaimer = options_get_bool(options, "disable_nagscreen_patch") ? !settingsloaded : 0;
		ui_display_startup_screens(machine, first_run, disclaimer);
		first_run = false;

		// Called directly and not through the timer, since no timeslice has run yet. It also moves
		// the phase from INIT through RESET to RUNNING.
		soft_reset(machine, nullptr, 0);
		// Drops a hard reset asked for during the start, which would only repeat what was just
		// done. exit_pending is left alone, so a user who quits at the startup screens still gets
		// out.
		core->hard_reset_pending = 0;

		// A pending file name keeps the loop alive even when an exit or hard reset was asked for.
		// This is how the automatic save at exit gets done: schedule_exit sets exit_pending and
		// the name, and the loop ends once machine_perform_save has emptied the name.
		while ((!core->hard_reset_pending && !core->exit_pending) || dynstr_len(&core->saveload_pending_file) != 0)
		{
			// While paused no timeslice is run and emulated time stands still, but frames are
			// still updated, so the user interface goes on working.
			if (!core->paused)
				scheduler_run_timeslice(machine);
			else
				video_frame_update(machine, 0);
			// Called between timeslices, when no CPU is in the middle of its run. The callback
			// stays set while it waits for timers and is asked again on every turn; it removes
			// itself when done.
			if (core->saveload_schedule_callback != nullptr)
				(*core->saveload_schedule_callback)(machine);
			if (__builtin_expect(termination_requested.load(std::memory_order_relaxed), 0))
			{
				// The flag is taken back first, so one request schedules one exit. It would
				// otherwise be scheduled, along with its automatic save, on every turn and the
				// loop would not end.
				termination_requested = false;
				machine_schedule_program_exit(machine);
			}
		}

		// The phase changes before the memory and settings are written. A pass that ends in an
		// exception skips these lines, so a failed start does not overwrite what was stored.
		core->phase = MACHINE_PHASE_EXIT;
		sound_mute(machine, 1);
		nvram_save(machine);
		config_save_settings(machine);
		return 0;
	}
	catch (emu_fatalerror &fatal)
	{
		channel_printf_error("%s\n", fatal.text());
		// Zero would tell machine_run that the pass ended well and make it start another one, so a
		// fatal error without a code gives 3.
		return (fatal.exit_code() != 0) ? fatal.exit_code() : 3;
	}
	catch (emu_exception &)
	{
		channel_printf_error("Caught unhandled emulator exception\n");
		return 3;
	}
	catch (std::bad_alloc &)
	{
		channel_printf_error("Out of memory!\n");
		return 3;
	}
}

// Runs one machine after another until a pass fails or an exit is asked for. A hard reset and a
// change of driver both end a pass with result 0 and no exit pending, and so lead to a new turn
// with a new machine object.
int machine_run(options_set *options)
{
	int result;
	bool exit_pending = false;
	bool firstpass = true;
	bool output_failed = false;

	do
	{
		set_core_options(options);

		dynstr name;
		dynstr_init(&name);
		dynstr_path_basename(&name, options_get_string(options, "<UNADORNED0>"), 1);
		const game_driver *driver = driver_find_by_name(dynstr_text(&name));
		dynstr_destroy(&name);

		// A name that matches no driver gives the selection system. started_empty is set in the
		// first pass only, since it records how the program was started and not what runs now.
		if (driver == nullptr)
		{
			driver = &empty_driver;
			if (firstpass)
				started_empty = true;
		}
		else if (validity_check_drivers(driver) != 0)
			return 1;
		firstpass = false;

		// The values of the previous pass's INI files are taken back before reading again. Without
		// this, settings from one system's file would carry over to the next system chosen.
		if (options_get_bool(options, "readconfig"))
		{
			options_revert(options, OPTION_PRIORITY_REVERT);
			machine_parse_ini_files(options, driver);
		}

		running_machine *machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, driver);
		global_machine = machine;
		voxa_private *core = machine->voxa_data;
		// The phase and the empty callback list must be in place before run_machine, whose first
		// step may already add a log callback.
		core->phase = MACHINE_PHASE_INIT;
		core->logerror_callback_list = nullptr;

		result = run_machine(machine);

		// The exit callbacks run after a failed pass too, so a callback may meet a machine that
		// was only partly started. The log is closed after them, so what they log still reaches
		// the file.
		for (callback_item *cb = core->exit_callback_list; cb != nullptr; cb = cb->next)
			(*cb->func.cb)(machine);
		if (core->logfile != nullptr)
			corefile_close(core->logfile);
		core->logfile = nullptr;

		// Done while the machine still exists, as the pending driver is held in its data. The new
		// name goes into the option from which the next turn looks the driver up.
		if (core->new_driver_pending != nullptr)
		{
			if (corehooks.image_forget_media != nullptr)
				(*corehooks.image_forget_media)(machine);
			options_set_string(options, "<UNADORNED0>", core->new_driver_pending->name, OPTION_PRIORITY_CMDLINE);
			first_run = true;
		}

		exit_pending = core->exit_pending;
		// Gathered over all passes because each pass's data is freed just below. A write that
		// failed before a hard reset still counts at the end of the program.
		output_failed = output_failed || core->output_failed;
		global_pool_free_object(machine);
		set_core_options(nullptr);
	} while (result == 0 && !exit_pending);

	// A run that otherwise went well returns 3 when an output file could not be written; an error
	// code from the last pass is kept as it is.
	return (result == 0 && output_failed) ? 3 : result;
}

/* ----- resets ----- */

void soft_reset(running_machine *machine, void *, int32_t)
{
	voxa_private *core = machine->voxa_data;

	logerror("Soft reset\n");

	// Callbacks can tell from the phase that a reset is under way. The registered callbacks come
	// first, then the configuration's machine, sound and video resets, and only then is the phase
	// RUNNING.
	core->phase = MACHINE_PHASE_RESET;
	for (callback_item *cb = core->reset_callback_list; cb != nullptr; cb = cb->next)
		(*cb->func.cb)(machine);

	const _machine_config *config = machine->config;
	if (config->machine_reset != nullptr)
		(*config->machine_reset)(machine);
	if (config->sound_reset != nullptr)
		(*config->sound_reset)(machine);
	if (config->video_reset != nullptr)
		(*config->video_reset)(machine);

	core->phase = MACHINE_PHASE_RUNNING;
	// Timers that are due at the current time run now, after all reset handlers, and with the
	// phase already at RUNNING.
	timer_run_due_timers(machine);
}

/* ----- scheduling ----- */

void machine_request_termination()
{
	// Only sets the flag and touches no machine, so it needs no running machine. The main loop
	// acts on it after the current timeslice, by way of machine_schedule_program_exit.
	termination_requested = true;
}

static void schedule_exit(running_machine *machine, bool back_to_menu)
{
	options_set *options = get_core_options();
	const char *system = options_get_string(options, "<UNADORNED0>");
	// Back to the menu only when the program began there and a system is named now. The name is
	// emptied, so a second exit from the menu itself finds no system, takes the other branch and
	// ends the program.
	if (back_to_menu && started_empty && system != nullptr && system[0] != 0)
	{
		options_set_string(options, "<UNADORNED0>", "", OPTION_PRIORITY_CMDLINE);
		ui_menu_force_game_select(machine, render_container_get_ui());
	}
	else
		machine->voxa_data->exit_pending = 1;

	eat_all_cpu_cycles(machine);

	// Scheduled after the exit is decided. The loop in run_machine does not end before this save
	// is finished or given up.
	if (options_get_bool(options, "autosave") && (machine->gamedrv->flags & GAME_SUPPORTS_SAVE))
		machine_schedule_save(machine, "auto");
}

void machine_schedule_exit(running_machine *machine)
{
	schedule_exit(machine, true);
}

void machine_schedule_program_exit(running_machine *machine)
{
	schedule_exit(machine, false);
}

void machine_schedule_hard_reset(running_machine *machine)
{
	// a restart that could not start the system (a slot it needs emptied)
	// is not done: the machine runs on and the user is told why
	char refusal[512];
	// A refusal leaves hard_reset_pending untouched, so the pass simply continues. Without the
	// hook no restart is refused.
	if (corehooks.image_reset_refusal != nullptr && (*corehooks.image_reset_refusal)(machine, refusal, sizeof(refusal)))
	{
		popup_message("%s", refusal);
		channel_printf_warning("%s\n", refusal);
		return;
	}
	machine->voxa_data->hard_reset_pending = 1;
	eat_all_cpu_cycles(machine);
}

void machine_schedule_soft_reset(running_machine *machine)
{
	// Armed with no delay, so the reset comes from the scheduler and not from inside the caller,
	// which may be code run by a CPU in its timeslice. Unpausing is needed because timers do not
	// advance while the machine is paused.
	timer_arm_once(machine->voxa_data->soft_reset_timer, attotime_zero, 0);
	machine_set_pause(machine, 0);
	eat_all_cpu_cycles(machine);
}

void machine_schedule_new_driver(running_machine *machine, const game_driver *driver)
{
	// Uses the hard reset to end the pass; machine_run then sees new_driver_pending and switches
	// the system name. Unlike machine_schedule_hard_reset it does not ask the refusal hook. The
	// driver is held by pointer and must live until then.
	machine->voxa_data->hard_reset_pending = 1;
	machine->voxa_data->new_driver_pending = driver;
	eat_all_cpu_cycles(machine);
}

void machine_set_saveload_filename(running_machine *machine, const char *filename)
{
	voxa_private *core = machine->voxa_data;
	// An absolute path is used as given, with no search path and no extension added. Any other
	// name is placed under the machine's own directory: with basename "abc", "auto" becomes
	// "abc/auto.sta" below "state_directory".
	if (osd_path_is_absolute(filename))
	{
		core->saveload_searchpath = nullptr;
		dynstr_copy_cstr(&core->saveload_pending_file, filename);
	}
	else
	{
		core->saveload_searchpath = "state_directory";
		dynstr_printf(&core->saveload_pending_file, "%s/%s.sta", machine->basename, filename);
	}
}

// Records the request and returns; the main loop carries it out. There is a single slot, so a
// later save or load replaces one that still waits.
void machine_schedule_save(running_machine *machine, const char *filename)
{
	machine_set_saveload_filename(machine, filename);
	machine->voxa_data->saveload_schedule_callback = machine_perform_save;
	machine->voxa_data->saveload_schedule_time = timer_current_time(machine);
	// Unpaused because the wait for anonymous timers is measured in emulated time. In a paused
	// machine neither would those timers fire nor would the time limit be reached.
	machine_set_pause(machine, 0);
}

void machine_schedule_load(running_machine *machine, const char *filename)
{
	machine_set_saveload_filename(machine, filename);
	machine->voxa_data->saveload_schedule_callback = machine_perform_load;
	machine->voxa_data->saveload_schedule_time = timer_current_time(machine);
	machine_set_pause(machine, 0);
}

bool machine_save_or_load_pending(running_machine *machine)
{
	return dynstr_len(&machine->voxa_data->saveload_pending_file) != 0;
}

// 1 while a save or load must wait for anonymous timers; 0 to go ahead; -1
// when it is abandoned (the popup is shown).
static int saveload_wait_for_timers(running_machine *machine, const char *verb)
{
	voxa_private *core = machine->voxa_data;
	// Anonymous timers cannot be matched to a saved state by name, so none may be outstanding.
	if (timer_count_anonymous(machine) == 0)
		return 0;
	const attotime waited = attotime_subtract(timer_current_time(machine), core->saveload_schedule_time);
	// Only whole seconds count. Scheduled at 12.3 s, a request at 13.2 s has waited 0.9 s, with
	// seconds 0, and waits on; at 13.3 s seconds is 1 and it is given up.
	if (waited.seconds < 1)
		return 1;
	popup_message("Unable to %s due to pending anonymous timers. See error.log for details.", verb);
	return -1;
}

// A state file as the user finds it: a name in the state directory with the
// first directory of its search path in front.
static std::string state_file_shown_name(const char *searchpath, const char *filename)
{
	options_set *options = get_core_options();
	// An absolute file has a null search path, and its name is then shown unchanged.
	const char *paths = searchpath != nullptr && options != nullptr ? options_get_string(options, searchpath) : nullptr;
	if (paths == nullptr || paths[0] == 0)
		return filename;
	// Example: with "sta;old" and "abc/auto.sta" the text up to the semicolon is "sta", and the
	// result is "sta/abc/auto.sta". An empty first entry or "." adds nothing.
	const char *end = std::strchr(paths, ';');
	std::string dir(paths, end != nullptr ? size_t(end - paths) : std::strlen(paths));
	if (dir.empty() || dir == ".")
		return filename;
	if (dir.back() != '/' && dir.back() != '\\')
		dir += '/';
	return dir + filename;
}

// Why a load failed: on the screen, and on the terminal for a run without one.
static void load_failed(const char *text)
{
	popup_message("%s", text);
	channel_printf_error("%s\n", text);
}

void machine_perform_load(running_machine *machine)
{
	voxa_private *core = machine->voxa_data;
	// This points into the pending name itself, so the name may only be emptied after its last use
	// below.
	const char *filename = dynstr_text(&core->saveload_pending_file);

	// With no name there is nothing to load; the callback takes itself off the main loop.
	if (dynstr_len(&core->saveload_pending_file) == 0)
	{
		core->saveload_schedule_callback = nullptr;
		return;
	}

	const int wait = saveload_wait_for_timers(machine, "load");
	// The name and the callback stay set, so the main loop keeps running and calls again after the
	// next timeslice.
	if (wait > 0)
		return;
	if (wait == 0)
	{
		voxa_file *file;
		if (voxa_file_open(core->saveload_searchpath, filename, FOPEN_READ, &file) != FILERR_NONE)
		{
			popup_message("Error: Failed to open save state file.");
			channel_printf_error("Error: Failed to open save state file %s.\n",
			                     state_file_shown_name(core->saveload_searchpath, filename).c_str());
		}
		else
		{
			switch (state_read_file(machine, file))
			{
				case STATERR_NONE:
					if (machine->gamedrv->flags & GAME_SUPPORTS_SAVE)
						popup_message("State successfully loaded.");
					else
						popup_message("State successfully loaded.\nWarning: Save states are not officially supported for this game.");
					break;
				case STATERR_ILLEGAL_REGISTRATIONS:
					load_failed("Error: Unable to load state due to illegal registrations. See error.log for details.");
					break;
				case STATERR_INVALID_HEADER:
					load_failed("Error: Unable to load state due to an invalid header. Make sure the save state is correct for this game.");
					break;
				case STATERR_READ_ERROR:
					load_failed("Error: Unable to load state due to a read error (file is likely corrupt).");
					break;
				case STATERR_REFUSED:
					// The text comes from the state code, which knows why it turned the file down.
					load_failed(state_refusal(machine));
					break;
				default:
					load_failed("Error: Unknwon error during state load.");
					break;
			}
			voxa_file_close(file);
		}
	}

	// Reached after success, failure and a given-up wait alike. A name left here would keep the
	// main loop from ending and block an exit.
	dynstr_copy_cstr(&core->saveload_pending_file, "");
	core->saveload_schedule_callback = nullptr;
}

void machine_perform_save(running_machine *machine)
{
	voxa_private *core = machine->voxa_data;
	const char *filename = dynstr_text(&core->saveload_pending_file);

	if (dynstr_len(&core->saveload_pending_file) == 0)
	{
		core->saveload_schedule_callback = nullptr;
		return;
	}

	const int wait = saveload_wait_for_timers(machine, "save");
	if (wait > 0)
		return;
	if (wait == 0)
	{
		file_error openerr;
		const state_result result = state_save_file(machine, core->saveload_searchpath, filename, &openerr);
		// The open error is looked at first; the result of the save is only reported when the file
		// could be opened.
		if (openerr != FILERR_NONE)
			popup_message("Error: Failed to create save state file.");
		else
			switch (result)
			{
				case STATERR_NONE:
					if (machine->gamedrv->flags & GAME_SUPPORTS_SAVE)
						popup_message("State successfully saved.");
					else
						popup_message("State successfully saved.\nWarning: Save states are not officially supported for this game.");
					break;
				case STATERR_ILLEGAL_REGISTRATIONS:
					popup_message("Error: Unable to save state due to illegal registrations. See error.log for details.");
					break;
				case STATERR_WRITE_ERROR:
					popup_message("Error: Unable to save state due to a write error. Verify there is enough disk space.");
					break;
				default:
					popup_message("Error: Unknwon error during state save.");
					break;
			}
	}

	// As after a load, the name is emptied whatever the outcome, since the loop in run_machine
	// waits for it at exit.
	dynstr_copy_cstr(&core->saveload_pending_file, "");
	core->saveload_searchpath = nullptr;
	core->saveload_schedule_callback = nullptr;
}

/* ----- files not written ----- */

void machine_report_write_error(running_machine *machine, const char *filename, const char *reason, int end_of_run)
{
	// a name given with "\\" is shown with the host's "/"
	std::string shown(filename != nullptr ? filename : "");
	std::replace(shown.begin(), shown.end(), '\\', '/');
	channel_printf_error("Unable to write %s (%s)\n", shown.c_str(), reason);
	popup_message("Error: Unable to write %s (%s)", shown.c_str(), reason);
	// Marks the run as failed without stopping it: machine_run turns an otherwise good exit code
	// into 3.
	if (end_of_run)
		machine->voxa_data->output_failed = 1;
}

file_error machine_commit_file(running_machine *machine, voxa_file *file, int end_of_run)
{
	dynstr name;
	dynstr_init(&name);
	// The name is copied before the commit, so the report does not depend on what state the commit
	// leaves the file in.
	dynstr_copy(&name, voxa_file_full_name(file));
	const file_error err = voxa_file_commit(file);
	if (err != FILERR_NONE)
		machine_report_write_error(machine, dynstr_text(&name), file_error_string(err), end_of_run);
	dynstr_destroy(&name);
	return err;
}

/* ----- the error log ----- */

void logfile_callback(running_machine *machine, const char *text)
{
	// The text is passed as an argument and not as the format, so a percent sign in a logged line
	// is written as it stands.
	if (machine->voxa_data->logfile != nullptr)
		corefile_printf(machine->voxa_data->logfile, "%s", text);
}
