// winmain.cpp - program entry and OS main, the OS layer's machine start and
// exit, the watchdog thread and the crash report.
#include "osd/windows/winmain.h"
#include "osd/windows/strconv.h"
#include "osd/windows/winmisc.h"
#include "osd/windows/winoutput.h"
#include "osd/windows/wininput.h"
#include "osd/windows/window.h"
#include "osd/windows/winsound.h"
#include "osd/windows/winutf8.h"
#include "osd/host/hostcrash.h"
#include "osd/host/hostsync.h"
#include "osd/host/hostsys.h"
#include "osd/host/hostwindow.h"
#include "osd/osdcore.h"
#include "emu/clifront.h"
#include "emu/debugger/debugger.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/video.h"
#include "lib/util/options.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* ----- the OS option table ----- */

#define SCREEN_OPTIONS(n, nth) \
	{ "screen" #n, "auto", 0, "explicit name of the " nth " screen; 'auto' here will try to make a best guess" }, \
	{ "aspect" #n, "auto", 0, "aspect ratio of the " nth " screen; 'auto' here will try to make a best guess" }, \
	{ "resolution" #n ";r" #n, "auto", 0, \
	  "preferred resolution of the " nth " screen; format is <width>x<height>[@<refreshrate>] or 'auto'" }, \
	{ "view" #n, "auto", 0, "preferred view for the " nth " screen" }

// Each row gives a name, a default, a type and the help text. A semicolon separates aliases and
// parentheses hold a range, neither being part of the key: osd_init reads "priority(-15-1)" as
// "priority". Rows with a null name and OPTION_HEADER are headings, and the last, wholly null row
// ends the table, so new rows go above it.
const option_entry windows_opts[] =
{
	{ nullptr, nullptr, OPTION_HEADER, "WINDOWS DEBUGGING OPTIONS" },
	{ "oslog", "0", OPTION_BOOLEAN, "output error.log data to the system debugger" },
	{ "watchdog;wdog", "0", 0, "force the program to terminate if no updates within specified number of seconds" },
	{ "debugger_font;dfont", "Lucida Console", 0, "specifies the font to use for debugging; defaults to Lucida Console" },
	{ "debugger_font_size;dfontsize", "9", 0, "specifies the font size to use for debugging; defaults to 9 pt" },

	{ nullptr, nullptr, OPTION_HEADER, "WINDOWS PERFORMANCE OPTIONS" },
	{ "priority(-15-1)", "0", 0, "thread priority for the main game thread; range from -15 to 1" },
	{ "multithreading;mt", "0", OPTION_BOOLEAN, "enable multithreading; this enables rendering and blitting on a separate thread" },
	{ "numprocessors;np", "auto", 0, "number of processors; this overrides the number the system reports" },

	{ nullptr, nullptr, OPTION_HEADER, "WINDOWS VIDEO OPTIONS" },
	{ "video", "d3d", 0, "video output method: none, gdi, ddraw, or d3d" },
	{ "numscreens(1-4)", "1", 0, "number of screens to create; usually, you want just one" },
	{ "window;w", "0", OPTION_BOOLEAN, "enable window mode; otherwise, full screen mode is assumed" },
	{ "maximize;max", "1", OPTION_BOOLEAN, "default to maximized windows; otherwise, windows will be minimized" },
	{ "keepaspect;ka", "1", OPTION_BOOLEAN, "constrain to the proper aspect ratio" },
	{ "prescale", "1", 0, "scale screen rendering by this amount in software" },
	{ "effect", "none", 0, "name of a PNG file to use for visual effects, or 'none'" },
	{ "waitvsync", "0", OPTION_BOOLEAN, "enable waiting for the start of VBLANK before flipping screens; reduces tearing effects" },
	{ "syncrefresh", "0", OPTION_BOOLEAN, "enable using the start of VBLANK for throttling instead of the game time" },

	{ nullptr, nullptr, OPTION_HEADER, "DIRECTDRAW-SPECIFIC OPTIONS" },
	{ "hwstretch;hws", "0", OPTION_BOOLEAN, "enable hardware stretching" },

	{ nullptr, nullptr, OPTION_HEADER, "DIRECT3D-SPECIFIC OPTIONS" },
	{ "d3dversion(8-9)", "9", 0, "specify the preferred Direct3D version (8 or 9)" },
	{ "filter;d3dfilter;flt", "0", OPTION_BOOLEAN, "enable bilinear filtering on screen output" },

	{ nullptr, nullptr, OPTION_HEADER, "PER-WINDOW VIDEO OPTIONS" },
	{ "screen", "auto", 0, "explicit name of all screens; 'auto' here will try to make a best guess" },
	{ "aspect;screen_aspect", "auto", 0, "aspect ratio for all screens; 'auto' here will try to make a best guess" },
	{ "resolution;r", "auto", 0, "preferred resolution for all screens; format is <width>x<height>[@<refreshrate>] or 'auto'" },
	{ "view", "auto", 0, "preferred view for all screens" },
	SCREEN_OPTIONS(0, "first"),
	SCREEN_OPTIONS(1, "second"),
	SCREEN_OPTIONS(2, "third"),
	SCREEN_OPTIONS(3, "fourth"),

	{ nullptr, nullptr, OPTION_HEADER, "FULL SCREEN OPTIONS" },
	{ "triplebuffer;tb", "1", OPTION_BOOLEAN, "enable triple buffering" },
	{ "switchres", "1", OPTION_BOOLEAN, "enable resolution switching" },
	{ "full_screen_brightness;fsb(0.1-2.0)", "1.0", 0, "brightness value in full screen mode" },
	{ "full_screen_contrast;fsc(0.1-2.0)", "1.0", 0, "contrast value in full screen mode" },
	{ "full_screen_gamma;fsg(0.1-3.0)", "1.0", 0, "gamma value in full screen mode" },

	{ nullptr, nullptr, OPTION_HEADER, "WINDOWS SOUND OPTIONS" },
	{ "audio_latency(1-5)", "2", 0, "set audio latency (increase to reduce glitches)" },

	{ nullptr, nullptr, OPTION_HEADER, "INPUT DEVICE OPTIONS" },
	{ "dual_lightgun;dual", "0", OPTION_BOOLEAN, "enable dual lightgun input" },

	{ nullptr }
};

#undef SCREEN_OPTIONS

/* ----- process-wide state ----- */

char map_file_name[MAP_FILE_NAME_SIZE];

namespace {

const char SEPARATOR_LINE[] = "-----------------------------------------------------\n";

struct exception_name
{
	uint32_t    code;
	const char *name;
};

// Searched in order; the code-0 row ends the search.
const exception_name exception_name_table[] =
{
	{ 0xC0000005, "ACCESS VIOLATION" },
	{ 0x80000002, "DATATYPE MISALIGNMENT" },
	{ 0x80000003, "BREAKPOINT" },
	{ 0x80000004, "SINGLE STEP" },
	{ 0xC000008C, "ARRAY BOUNDS EXCEEDED" },
	{ 0xC000008D, "FLOAT DENORMAL OPERAND" },
	{ 0xC000008E, "FLOAT DIVIDE BY ZERO" },
	{ 0xC000008F, "FLOAT INEXACT RESULT" },
	{ 0xC0000090, "FLOAT INVALID OPERATION" },
	{ 0xC0000091, "FLOAT OVERFLOW" },
	{ 0xC0000092, "FLOAT STACK CHECK" },
	{ 0xC0000093, "FLOAT UNDERFLOW" },
	{ 0xC0000094, "INTEGER DIVIDE BY ZERO" },
	{ 0xC0000095, "INTEGER OVERFLOW" },
	{ 0xC0000096, "PRIVILEGED INSTRUCTION" },
	{ 0xC0000006, "IN PAGE ERROR" },
	{ 0xC000001D, "ILLEGAL INSTRUCTION" },
	{ 0xC0000025, "NONCONTINUABLE EXCEPTION" },
	{ 0xC00000FD, "STACK OVERFLOW" },
	{ 0xC0000026, "INVALID DISPOSITION" },
	{ 0x80000001, "GUARD PAGE VIOLATION" },
	{ 0xC0000008, "INVALID HANDLE" },
	{ 0,          "UNKNOWN EXCEPTION" }
};
// Adding or removing a row means changing this count as well; the code-0 row has to stay last,
// because the search has no other bound.
static_assert(sizeof(exception_name_table) / sizeof(exception_name_table[0]) == 23, "23 rows");

// Set by the first entry to crash_filter and never cleared, so one process writes at most one
// report.
std::atomic<int> crash_entered{0};
// Holds the result of symbol_for_address; the next call overwrites it, so a caller must use the
// text before asking for another address.
char symbol_buffer[1024];

// Watchdog: the reset event is auto-reset (each ping re-arms one timeout),
// the exit event manual-reset.
host_event *watchdog_reset_event;
host_event *watchdog_exit_event;
// Non-null exactly while a watchdog is running; osd_watchdog_stop and osd_watchdog_running both
// decide by it.
host_thread *watchdog_thread;

// Never returns null: a code that is not listed stops at the code-0 row and yields its text.
const char *exception_name_for(uint32_t code)
{
	const exception_name *row = exception_name_table;
	while (row->code != 0 && row->code != code)
		row++;
	return row->name;
}

// Pointers as a 64-bit host shows them: 16 upper-case hex digits.
const char *hex_pointer(char *buffer, uintptr_t value)
{
	// The buffer must have room for 20 characters; 16 digits and the terminator use 17 of them.
	// The value 0x1234 becomes 0000000000001234.
	std::snprintf(buffer, 20, "%016" PRIXPTR, value);
	// Returning the buffer lets the call stand directly as a printf argument; two calls within one
	// printf need two buffers.
	return buffer;
}

// The timeout travels in the pointer value itself, so there is no allocation for either thread to
// free.
void watchdog_thread_entry(void *param)
{
	osd_watchdog_thread(int(reinterpret_cast<intptr_t>(param)));
}

} // anonymous namespace

// A windowed program, or one that looks started from the desktop shell,
// shows its errors in a message box. Started from a desktop, the program has
// at most its own name as argument and no terminal to write its errors to.
bool errors_to_message_box(int argc)
{
	// The terminal is asked about only for a console program without arguments; with argc 2 the
	// answer is already no.
	return win_is_gui_application() != 0 || (argc <= 1 && !host_stderr_is_terminal());
}

/* ----- entry ----- */

int wide_main(int argc, char16_t **argv)
{
	// A negative count would turn into a huge or zero size in the allocation below.
	if (argc < 0)
		return 999;
	// The extra zeroed slot ends the array with a null pointer, as the argv of a standard main
	// does.
	char **utf8_argv = static_cast<char **>(std::calloc(size_t(argc) + 1, sizeof(char *)));
	if (utf8_argv == nullptr)
		return 999;

	// Stays 999 unless every argument converts and osd_main runs; a partly converted command line
	// is never passed on.
	int result = 999;
	int converted = 0;
	for ( ; converted < argc; converted++)
	{
		utf8_argv[converted] = utf8_from_wstring(argv[converted]);
		if (utf8_argv[converted] == nullptr)
			break;
	}
	if (converted == argc)
		result = osd_main(argc, utf8_argv);

	// Frees just the strings that were converted, which after a failure at index 2 are entries 0
	// and 1. They go back through osd_heap_free, while the array itself came from calloc and goes
	// to free.
	for (int i = 0; i < converted; i++)
		osd_heap_free(utf8_argv[i]);
	std::free(utf8_argv);
	return result;
}

int osd_main(int argc, char **argv)
{
	// The host has no common controls or error-mode dialogs to set up, and
	// the stack walk needs no libraries resolved by name.
	host_crash_install(crash_filter);
	// a write past the file-size limit fails like one to a full disk
	host_ignore_file_size_signal();

	// The channel is redirected before cli_main, so errors in the command line or at startup reach
	// the message box too.
	if (errors_to_message_box(argc))
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, output_error_to_message_box, nullptr, nullptr, nullptr);

	// Prepared up front because symbol_for_address needs the name in the middle of a crash; a
	// missing argv[0] counts as an empty name.
	map_file_name_build((argc > 0 && argv[0] != nullptr) ? argv[0] : "");

	return cli_main(argc, argv, windows_opts);
}

/* ----- per machine ----- */

static uint32_t main_thread_id;

// The console's Ctrl+C or a termination request: the main thread ends the
// run the way closing the window does; the run loop takes it after the
// timeslice too, for a run whose frames are far apart.
static void post_quit(void *)
{
	machine_request_termination();
	host_post_thread_message(main_thread_id, HOST_WM_QUIT, QUIT_PROGRAM, 0);
}

// Returns 0 for automatic, otherwise a count of at least 1.
int osd_parse_num_processors(const char *value)
{
	if (value == nullptr || std::strcmp(value, "auto") == 0)
		return 0;
	// Text without leading digits reads as 0 and so takes the warning path: "abc" and "0" both end
	// as automatic, "4" gives 4.
	const int count = std::atoi(value);
	if (count < 1)
	{
		channel_printf_warning("Warning: numprocessors < 1 doesn't make much sense. Assuming auto ...\n");
		return 0;
	}
	return count;
}

// Brings up video, sound, input and output for one machine, then the termination handler and,
// last, the watchdog. Starting the watchdog at the end keeps slow initialisation from counting
// against its timeout.
void osd_init(running_machine *machine)
{
	options_set *opts = get_core_options();
	const int watchdog = options_get_int(opts, "watchdog");

	// With the OSD debug flag set, the thread keeps its normal priority and the option is ignored.
	if ((machine->debug_flags & DEBUG_FLAG_OSD_ENABLED) == 0)
		host_set_thread_priority(options_get_int(opts, "priority"));

	add_exit_callback(machine, osd_exit);

	osd_num_processors = osd_parse_num_processors(options_get_string(opts, "numprocessors"));

	win_video_init(machine);
	win_sound_start(machine);
	wininput_init_devices(machine);
	win_output_init(machine);

	// the main thread's queue exists before anything is posted to it
	host_msg msg;
	host_peek_message(&msg, false);
	// Must be stored before the handler is installed, since post_quit posts to this id and may run
	// at once.
	main_thread_id = host_thread_id();
	host_set_termination_handler(post_quit, nullptr);

	if (options_get_bool(opts, "oslog"))
		add_logerror_callback(machine, osd_log_to_debugger);

	// The host's timers and sleeps are fine-grained already; there is no
	// timer resolution to raise here or to restore in osd_exit.

	osd_watchdog_start(watchdog);
}

void osd_adjust_input_type_list(input_type_desc *typelist)
{
	wininput_adjust_type_defaults(typelist);
}

// The termination handler goes first, so no quit is posted to a machine that is shutting down, and
// the watchdog stops before the last window events are handled, so a slow exit cannot trigger it.
void osd_exit(running_machine *machine)
{
	host_set_termination_handler(nullptr, nullptr);
	osd_watchdog_stop();
	win_window_process_events(machine, 0);
}

/* ----- watchdog ----- */

void osd_watchdog_start(int seconds)
{
	// With 0 the events and the thread stay null, which turns osd_watchdog_ping and
	// osd_watchdog_stop into no-ops.
	if (seconds == 0)
		return;
	watchdog_reset_event = host_event_create(false, false);
	if (watchdog_reset_event == nullptr)
		fatal_check_failed("Failed to create watchdog reset event", __FILE__, __LINE__);
	watchdog_exit_event = host_event_create(true, false);
	if (watchdog_exit_event == nullptr)
	{
		// Each failure path undoes the earlier steps and clears the pointers before reporting, so
		// a later ping cannot signal a destroyed event.
		host_event_destroy(watchdog_reset_event);
		watchdog_reset_event = nullptr;
		fatal_check_failed("Failed to create watchdog exit event", __FILE__, __LINE__);
	}
	// Created last, because the thread waits on both events as soon as it runs.
	watchdog_thread = host_thread_create(watchdog_thread_entry, reinterpret_cast<void *>(intptr_t(seconds)));
	if (watchdog_thread == nullptr)
	{
		host_event_destroy(watchdog_exit_event);
		host_event_destroy(watchdog_reset_event);
		watchdog_exit_event = watchdog_reset_event = nullptr;
		fatal_check_failed("Failed to create watchdog thread", __FILE__, __LINE__);
	}
}

void osd_watchdog_stop()
{
	// Covers a watchdog that was never started as well as a second call.
	if (watchdog_thread == nullptr)
		return;
	// The exit event has to be set before the reset event. The other way round, the thread could
	// wake, find no exit request and wait out another whole timeout while the join below blocks.
	host_event_set(watchdog_exit_event);
	// wakes the thread, which then finds the exit event set
	host_event_set(watchdog_reset_event);
	// The events may be destroyed only after the join, as the thread uses them until it returns.
	host_thread_join(watchdog_thread);
	host_event_destroy(watchdog_exit_event);
	host_event_destroy(watchdog_reset_event);
	watchdog_thread = nullptr;
	watchdog_exit_event = watchdog_reset_event = nullptr;
}

int osd_watchdog_running()
{
	return watchdog_thread != nullptr;
}

// Each ping grants one more full timeout; without a watchdog it does nothing.
void osd_watchdog_ping()
{
	if (watchdog_reset_event != nullptr)
		host_event_set(watchdog_reset_event);
}

// Loops until asked to stop or until one timeout passes without a ping. With 5 seconds, a ping at
// second 4 moves the deadline to second 9.
int osd_watchdog_thread(int seconds)
{
	// a negative timeout, read as unsigned milliseconds, never runs out
	const uint64_t timeout_ms = (seconds < 0) ? HOST_WAIT_INFINITE : uint64_t(seconds) * 1000;
	for (;;)
	{
		// True when a ping arrived, false when the time ran out.
		const bool pinged = host_event_wait(watchdog_reset_event, timeout_ms);
		// The zero wait only tests the event. Testing it before looking at the result means that a
		// stop request wins even when it coincides with a timeout.
		if (host_event_wait(watchdog_exit_event, 0))
			return 0;
		if (pinged)
			continue;
		std::fputs("Terminating due to watchdog timeout\n", stderr);
		std::fflush(stderr);
		// Ends the process without exit handlers or destructors, which could hang on the stuck
		// main thread; stdio is not sure to be flushed either, hence the explicit flush above.
		std::_Exit(-1);
	}
}

/* ----- output ----- */

void osd_log_to_debugger(running_machine *machine, const char *text)
{
	(void)machine;
	win_output_debug_string_utf8(text);
}

void output_error_to_message_box(void *param, const char *format, va_list argptr)
{
	(void)param;
	// Leaves full screen first, so the box appears over a windowed display; before any window
	// exists there is nothing to switch.
	if (!video_settings.windowed && window_list != nullptr)
		win_window_toggle_full_screen();

	char buffer[1024];
	// Longer messages are cut to 1023 characters and stay terminated.
	std::vsnprintf(buffer, sizeof(buffer), format, argptr);
	win_message_box_utf8(window_list != nullptr ? window_list->hwnd.load() : nullptr, buffer, "DRUX", 0);
}

/* ----- crash report ----- */

void map_file_name_build(const char *program)
{
	// Replaces the extension: "drux.exe" gives "drux.map", and a name without a dot just gains
	// ".map".
	const char *dot = std::strchr(program, '.');
	size_t base = (dot != nullptr) ? size_t(dot - program) : std::strlen(program);
	// sizeof(".map") is 5 with its terminator, so a longer name is cut to leave room for exactly
	// that.
	if (base > MAP_FILE_NAME_SIZE - sizeof(".map"))
		base = MAP_FILE_NAME_SIZE - sizeof(".map");
	std::memcpy(map_file_name, program, base);
	std::memcpy(map_file_name + base, ".map", sizeof(".map"));
}

// Returns text with a leading space, ready to follow an address. The host's own symbols are tried
// first, then the map file; the result is never null and lives in symbol_buffer.
const char *symbol_for_address(uintptr_t address)
{
	const char *name;
	uintptr_t displacement;
	if (host_symbol_for_address(address, &name, &displacement))
	{
		std::snprintf(symbol_buffer, sizeof(symbol_buffer), " (%s+0x%04x)", name, unsigned(displacement));
		return symbol_buffer;
	}

	FILE *map = std::fopen(map_file_name, "r");
	if (map == nullptr)
	{
		std::snprintf(symbol_buffer, sizeof(symbol_buffer), " (no map)");
		return symbol_buffer;
	}

	// Static, to keep these two kilobytes off the stack while a crash is being reported.
	static char line[1024];
	static char best_name[1024];
	uintptr_t best = 0;
	best_name[0] = 0;
	while (std::fgets(line, sizeof(line), map) != nullptr)
	{
		// Symbol lines start with sixteen spaces and "0x", 18 characters in all; other lines of
		// the map are skipped.
		if (std::strncmp(line, "                0x", 18) != 0)
			continue;
		uintptr_t candidate;
		char name_text[1024];
		// Both an address and a following word are required; the width 1023 leaves room for the
		// terminator in name_text.
		if (std::sscanf(line, " 0x%" SCNxPTR " %1023s", &candidate, name_text) != 2)
			continue;
		// Points at the name within the line, so that the copy below takes everything to the end
		// of the line, including names that contain spaces.
		const char *at = std::strstr(line, name_text);
		// Keeps the highest symbol not above the address, whatever the order of the file. With
		// symbols at 0x1000, 0x1400 and 0x2000, address 0x1450 ends with 0x1400 and prints as
		// +0x0050.
		if (at != nullptr && candidate <= address && candidate > best)
		{
			best = candidate;
			std::snprintf(best_name, sizeof(best_name), "%s", at);
		}
	}
	std::fclose(map);

	// A symbol more than 64 KB below is taken as unrelated. When no line matched, best is still 0
	// and the distance is the address itself.
	if (address - best > 0x10000)
	{
		std::snprintf(symbol_buffer, sizeof(symbol_buffer), " (unknown)");
		return symbol_buffer;
	}

	// the name without surrounding white space
	char *start = best_name;
	while (*start == ' ' || *start == '\t')
		start++;
	char *end = start + std::strlen(start);
	// fgets keeps the line end, which would otherwise break the report line; the comparison with
	// start stops the trimming on an empty name.
	while (end > start && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
		*--end = 0;
	std::snprintf(symbol_buffer, sizeof(symbol_buffer), " (%s+0x%04x)", start, unsigned(address - best));
	return symbol_buffer;
}

int crash_filter(const host_crash_info *info)
{
	// A fault raised while the report is being written, or a crash in a second thread, returns
	// here at once instead of recursing or mixing two reports.
	if (crash_entered.exchange(1) != 0)
		return 0;

	// the trace files of the machines still running
	debugger_flush_traces_at_exit();

	// Large enough for a full symbol_buffer of 1024 plus the addresses and fixed text around it.
	char line[1280];
	char hex[4][20];

	host_crash_write("\n");
	host_crash_write(SEPARATOR_LINE);
	std::snprintf(line, sizeof(line), "Exception at %s=%s%s: %s\n", info->pc_name, hex_pointer(hex[0], info->address),
	              symbol_for_address(info->address), exception_name_for(info->code));
	host_crash_write(line);
	// For an access violation the first parameter tells write (non-zero) from read and the second
	// is the address touched; the count is checked before either is read.
	if (info->code == 0xC0000005 && info->parameter_count >= 2)
	{
		std::snprintf(line, sizeof(line), "While attempting to %s memory at %s\n",
		              info->parameters[0] ? "write" : "read", hex_pointer(hex[0], info->parameters[1]));
		host_crash_write(line);
	}
	host_crash_write(SEPARATOR_LINE);

	// Prints four registers to a line; ten registers make lines of 4, 4 and 2.
	for (int first = 0; first < info->register_count; first += 4)
	{
		line[0] = 0;
		size_t used = 0;
		// Each piece is appended at used, and hex[0] can serve every register because its text is
		// already copied into line when the next one is formatted.
		for (int i = first; i < first + 4 && i < info->register_count; i++)
			used += std::snprintf(line + used, sizeof(line) - used, "%s%s=%s", (i == first) ? "" : " ",
			                      info->registers[i].name, hex_pointer(hex[0], info->registers[i].value));
		std::snprintf(line + used, sizeof(line) - used, "\n");
		host_crash_write(line);
	}

	host_crash_write(SEPARATOR_LINE);
	host_crash_write("Stack crawl:\n");

	constexpr int MAX_FRAMES = 128;
	uintptr_t frames[MAX_FRAMES], pcs[MAX_FRAMES];
	// Fills the two arrays in parallel, frame address and program counter; a stack deeper than 128
	// frames is reported only in part.
	const int count = host_crash_stack_walk(info->context, frames, pcs, MAX_FRAMES);
	for (int i = 0; i < count; i++)
	{
		// Both addresses are formatted before snprintf reads them, so they need separate buffers;
		// one symbol lookup per line suits the single symbol_buffer.
		std::snprintf(line, sizeof(line), "  %s: %s%s\n", hex_pointer(hex[0], frames[i]), hex_pointer(hex[1], pcs[i]),
		              symbol_for_address(pcs[i]));
		host_crash_write(line);
	}
	return 0;
}
