// emuopts.cpp - core option table and the process's option set.
#include "emuopts.h"

#include "emu/corehooks.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <new>

// Holds the core's option table and builds the option set from it, adding the caller's own table
// and the entries of a registered hook. Each row gives a name, a default, flags and a help text; a
// name may carry alternatives after semicolons and a range in brackets, as in "frameskip(0-10)".
// Section rows have a null name and OPTION_HEADER, so a null name alone does not end the table:
// the last row has no flags either. The option library's messages come back through the callbacks
// below, which send them to the output channels or raise a fatal error.
const option_entry core_option_table[] =
{
	{ "<UNADORNED0>", nullptr, 0, nullptr },
	{ nullptr, nullptr, OPTION_HEADER, "CORE CONFIGURATION OPTIONS" },
	{ "readconfig", "1", OPTION_BOOLEAN, "enable loading of configuration files" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE SEARCH PATH OPTIONS" },
	{ "rompath;rp;biospath;bp", "roms", 0, "path to ROMsets and hard disk images" },
	{ "hashpath", "hash", 0, "path to hash files" },
	{ "samplepath", "samples", 0, "path to samplesets" },
	{ "artpath;artwork_directory", "artwork", 0, "path to artwork files" },
	{ "ctrlrpath", "ctrlr", 0, "path to controller definitions" },
	{ "inipath", ".;ini", 0, "path to ini files" },
	{ "fontpath", ".", 0, "path to font files" },
	{ "cheatpath", "cheat", 0, "path to cheat files" },
	{ "crosshairpath", "crosshair", 0, "path to crosshair files" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE OUTPUT DIRECTORY OPTIONS" },
	{ "cfg_directory", "cfg", 0, "directory to save configurations" },
	{ "nvram_directory", "nvram", 0, "directory to save nvram contents" },
	{ "memcard_directory", "memcard", 0, "directory to save memory card contents" },
	{ "input_directory", "inp", 0, "directory to save input device logs" },
	{ "state_directory", "sta", 0, "directory to save states" },
	{ "snapshot_directory", "snap", 0, "directory to save screenshots" },
	{ "diff_directory", "diff", 0, "directory to save hard drive image difference files" },
	{ "comment_directory", "comments", 0, "directory to save debugger comments" },
	{ "hiscore_directory", "hi", 0, "directory to save hiscores" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE STATE/PLAYBACK OPTIONS" },
	{ "state", nullptr, 0, "saved state to load" },
	{ "autosave", "0", OPTION_BOOLEAN, "enable automatic restore at startup, and automatic save at exit time" },
	{ "playback", nullptr, 0, "playback an input file" },
	{ "record", nullptr, 0, "record an input file" },
	{ "mngwrite", nullptr, 0, "optional filename to write a MNG movie of the current session" },
	{ "aviwrite", nullptr, 0, "optional filename to write an AVI movie of the current session" },
	{ "wavwrite", nullptr, 0, "optional filename to write a WAV file of the current session" },
	{ "snapname", "%g/%i", 0, "override of the default snapshot/movie naming; %g == gamename, %i == index" },
	{ "snapsize", "auto", 0, "specify snapshot/movie resolution (<width>x<height>) or 'auto' to use minimal size" },
	{ "snapview", "native", 0, "specify snapshot/movie view or 'native' to use internal pixel-aspect views" },
	{ "burnin", "0", 0, "create burn-in snapshots for each screen" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE PERFORMANCE OPTIONS" },
	{ "autoframeskip", "0", OPTION_BOOLEAN, "enable automatic frameskip selection" },
	{ "frameskip(0-10)", "0", 0, "set frameskip to fixed value, 0-10 (autoframeskip must be disabled)" },
	{ "seconds_to_run(0-2147483647)", "0", 0, "number of emulated seconds to run before automatically exiting" },
	{ "throttle", "1", OPTION_BOOLEAN, "enable throttling to keep game running in sync with real time" },
	{ "sleep", "1", OPTION_BOOLEAN, "enable sleeping, which gives time back to other applications when idle" },
	{ "speed(0.01-100)", "1.0", 0, "controls the speed of gameplay, relative to realtime; smaller numbers are slower" },
	{ "refreshspeed", "0", OPTION_BOOLEAN, "automatically adjusts the speed of gameplay to keep the refresh rate lower than the screen" },
	{ "redraw", "0", 0, "number of extra redraws of each frame, or 'auto' to set it from the emulation speed" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE ROTATION OPTIONS" },
	{ "rotate", "1", OPTION_BOOLEAN, "rotate the game screen according to the game's orientation needs it" },
	{ "ror", "0", OPTION_BOOLEAN, "rotate screen clockwise 90 degrees" },
	{ "rol", "0", OPTION_BOOLEAN, "rotate screen counterclockwise 90 degrees" },
	{ "autoror", "0", OPTION_BOOLEAN, "automatically rotate screen clockwise 90 degrees if vertical" },
	{ "autorol", "0", OPTION_BOOLEAN, "automatically rotate screen counterclockwise 90 degrees if vertical" },
	{ "flipx", "0", OPTION_BOOLEAN, "flip screen left-right" },
	{ "flipy", "0", OPTION_BOOLEAN, "flip screen upside-down" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE ARTWORK OPTIONS" },
	{ "artwork_crop", "0", OPTION_BOOLEAN, "crop artwork to game screen size" },
	{ "use_backdrops", "1", OPTION_BOOLEAN, "enable backdrops if artwork is enabled and available" },
	{ "use_overlays", "1", OPTION_BOOLEAN, "enable overlays if artwork is enabled and available" },
	{ "use_bezels", "1", OPTION_BOOLEAN, "enable bezels if artwork is enabled and available" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE SCREEN OPTIONS" },
	{ "brightness(0.1-2.0)", "1.0", 0, "default game screen brightness correction" },
	{ "contrast(0.1-2.0)", "1.0", 0, "default game screen contrast correction" },
	{ "gamma(0.1-3.0)", "1.0", 0, "default game screen gamma correction" },
	{ "pause_brightness", "0.65", 0, "amount to scale the screen brightness when paused" },
	{ "cleanstretch", "1", OPTION_BOOLEAN, "stretch screens only by whole multiples of their size" },
	{ "changeres", "1", OPTION_BOOLEAN, "keep screens at their native size and re-create the display when the target size changes" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE VECTOR OPTIONS" },
	{ "antialias;aa", "1", OPTION_BOOLEAN, "use antialiasing when drawing vectors" },
	{ "beam", "1.0", 0, "set vector beam width" },
	{ "flicker", "0", 0, "set vector flicker effect" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE SOUND OPTIONS" },
	{ "sound", "1", OPTION_BOOLEAN, "enable sound output" },
	{ "samplerate(1000-1000000)", "48000", 0, "set sound output sample rate" },
	{ "samples", "1", OPTION_BOOLEAN, "enable the use of external samples if available" },
	{ "volume", "0", 0, "sound volume in decibels (-32 min, 0 max)" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE INPUT OPTIONS" },
	{ "coin_lockout", "1", OPTION_BOOLEAN, "enable coin lockouts to actually lock out coins" },
	{ "ctrlr", nullptr, 0, "preconfigure for specified controller" },
	{ "mouse", "0", OPTION_BOOLEAN, "enable mouse input" },
	{ "joystick", "1", OPTION_BOOLEAN, "enable joystick input" },
	{ "lightgun", "0", OPTION_BOOLEAN, "enable lightgun input" },
	{ "multikeyboard", "0", OPTION_BOOLEAN, "enable separate input from each keyboard device (if present)" },
	{ "multimouse", "0", OPTION_BOOLEAN, "enable separate input from each mouse device (if present)" },
	{ "steadykey", "0", OPTION_BOOLEAN, "enable steadykey support" },
	{ "offscreen_reload", "0", OPTION_BOOLEAN, "convert lightgun button 2 into offscreen reload" },
	{ "joystick_map", "auto", 0, "explicit joystick map, or auto to auto-select" },
	{ "joystick_deadzone", "0.1", 0, "center deadzone range for joystick where change is ignored (0.0 center, 1.0 end)" },
	{ "joystick_saturation", "0.95", 0, "end of axis saturation range for joystick where change is ignored (0.0 center, 1.0 end)" },
	{ "natural", "0", OPTION_BOOLEAN, "specifies whether to use a natural keyboard or not" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE INPUT AUTOMATIC ENABLE OPTIONS" },
	{ "paddle_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a paddle control is present" },
	{ "adstick_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if an analog joystick control is present" },
	{ "pedal_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a pedal control is present" },
	{ "dial_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a dial control is present" },
	{ "trackball_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a trackball control is present" },
	{ "lightgun_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a lightgun control is present" },
	{ "positional_device", "keyboard", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a positional control is present" },
	{ "mouse_device", "mouse", 0, "enable (none|keyboard|mouse|lightgun|joystick) if a mouse control is present" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE DEBUGGING OPTIONS" },
	{ "log", "0", OPTION_BOOLEAN, "generate an error.log file" },
	{ "verbose", "0", OPTION_BOOLEAN, "display additional diagnostic information" },
	{ "update_in_pause", "0", OPTION_BOOLEAN, "keep calling video updates while in pause" },
	{ "debug", "0", OPTION_BOOLEAN, "enable/disable debugger" },
	{ "debugscript", nullptr, 0, "script for debugger" },
	{ "debug_internal", "0", OPTION_BOOLEAN, "use the internal debugger for debugging" },
	{ nullptr, nullptr, OPTION_HEADER, "CORE MISC OPTIONS" },
	{ "bios", nullptr, 0, "select the system BIOS to use" },
	{ "cheat", "0", OPTION_BOOLEAN, "enable cheat subsystem" },
	{ "skip_gameinfo", "1", OPTION_BOOLEAN, "skip displaying the information screen at startup" },
	{ "disable_hiscore_patch", "0", OPTION_BOOLEAN, "disable saving and restoring of high scores" },
	{ "disable_nagscreen_patch", "0", OPTION_BOOLEAN, "show the disclaimer, warning and information screens at startup" },
	{ "disable_loading_patch", "0", OPTION_BOOLEAN, "draw complete frames while ROMs are loading" },
	{ nullptr }
};

// Handler given to options_create for fatal errors. It is declared as not returning, which holds
// because core_options_fatal leaves by throwing, so control never comes back to the option code
// that called it.
[[noreturn]] static void core_options_fatal_cb(const char *text)
{
	core_options_fatal(text);
}

// Raises an emu_fatalerror with exit code 0, which leaves the program's result to whoever catches
// it. The message is passed as an argument and not as the format, so an option value such as
// "50%d" appears as typed instead of making the formatter look for a missing argument.
void core_options_fatal(const char *text)
{
	throw_fatalerror("%s", text);
}

// The three report functions share one signature, so each can be installed as the output callback
// for one message type. Unlike the fatal handler they return, and the option code carries on after
// the message. The fixed "%s" keeps percent signs in the text literal.
void core_options_report_info(const char *text)
{
	channel_printf_info("%s", text);
}

// Kept apart from the information channel so that a front end can route or silence warnings by
// themselves.
void core_options_report_warning(const char *text)
{
	channel_printf_warning("%s", text);
}

// Only prints: an error reported here does not stop the run by itself. Stopping is left to the
// fatal handler or to the code that sees the failed call.
void core_options_report_error(const char *text)
{
	channel_printf_error("%s", text);
}

// Creates a set and fills it in a fixed order: core table, then osd_options, then the hook's
// entries. Pass null for osd_options when there are none; a table passed here needs the same
// closing row as the core one, since no length goes with it. The caller owns the returned set and
// releases it with options_free. Failure is reported by an exception, so the result is never null.
options_set *core_options_create(const option_entry *osd_options)
{
	// The fatal handler goes in at creation, so it is in place before the first entry is added.
	options_set *opts = options_create(core_options_fatal_cb);
	if (opts == nullptr)
		throw std::bad_alloc();

	// Installed before the tables are added, so that messages raised while adding them already
	// reach the right channels.
	options_set_output_callback(opts, OPTMSG_INFO, core_options_report_info);
	options_set_output_callback(opts, OPTMSG_WARNING, core_options_report_warning);
	options_set_output_callback(opts, OPTMSG_ERROR, core_options_report_error);

	// The add calls report success as non-zero. From here ok carries the result along, and once it
	// is false the later steps are skipped.
	bool ok = options_add_entries(opts, core_option_table) != 0;
	if (ok && osd_options != nullptr)
		ok = options_add_entries(opts, osd_options) != 0;
	// The hook is optional; with none registered the set holds just the tables above. It receives
	// the set itself, not a table to return, so it adds its entries directly and answers non-zero
	// for success.
	if (ok && corehooks.druxopts_add_options != nullptr)
		ok = corehooks.druxopts_add_options(opts) != 0;
	// One exit serves all three steps, whichever of them failed. A partly filled set is never
	// handed out.
	if (!ok)
	{
		// Must come before the throw: opts is a plain pointer held only here, so nothing else
		// would release the set once the exception leaves this function.
		options_free(opts);
		throw std::bad_alloc();
	}
	return opts;
}
