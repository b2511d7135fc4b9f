// winmain.h - program entry and OS main: start-up of the process, the OS
// layer's per-machine start and exit, the watchdog, the crash report and
// the debugger's machine list.
#pragma once

#include <cstdarg>
#include <cstdint>

class running_machine;
struct option_entry;
struct host_crash_info;

// The OS option table, merged into the process's option set by the front end.
extern const option_entry windows_opts[];

/* ----- entry ----- */

// Converts UTF-16 arguments to UTF-8 and runs osd_main; 999 when an argument
// cannot be converted or memory runs out.
int wide_main(int argc, char16_t **argv);
// Prepares the process and runs the front end; its result is the exit code.
int osd_main(int argc, char **argv);

// Whether errors go to a message box: for a windowed program, or for one
// that looks started from the desktop (at most one argument and the
// standard error stream not a terminal).
bool errors_to_message_box(int argc);

/* ----- per machine ----- */

// Starts the OS layer for a machine (init phase); registers osd_exit.
void osd_init(running_machine *machine);
void osd_exit(running_machine *machine);

// The processor override for a "numprocessors" value: 0 for "auto", else
// its leading integer; below 1 warns and gives 0.
int osd_parse_num_processors(const char *value);

/* ----- watchdog ----- */

// Starts the watchdog thread; a timeout of 0 starts nothing. Throws
// emu_fatalerror when its events or thread cannot be created.
void osd_watchdog_start(int seconds);
// Stops and joins the watchdog thread, if one runs.
void osd_watchdog_stop();
// Non-zero while a watchdog thread runs.
int osd_watchdog_running();
// Re-arms one full timeout; nothing without a watchdog.
void osd_watchdog_ping();
// The thread routine: 0 when told to stop; ends the process with exit code
// -1 when no ping comes within the timeout.
int osd_watchdog_thread(int seconds);

/* ----- output ----- */

// logerror callback: the text to the attached debugger.
void osd_log_to_debugger(running_machine *machine, const char *text);
// Output-channel writer: the text (cut to 1,023 characters) in a message box
// captioned "DRUX", over the first window when one exists.
void output_error_to_message_box(void *param, const char *format, va_list argptr);

/* ----- crash report ----- */

#define MAP_FILE_NAME_SIZE 260

// The symbol map beside the program: its path with ".map" in place of
// everything from its first "."; ".map" appended without a ".".
extern char map_file_name[MAP_FILE_NAME_SIZE];
// Builds map_file_name from the program path (cut to fit the buffer).
void map_file_name_build(const char *program);

// Writes the crash report to the standard error stream, once per process;
// always 0, so that the default handling follows.
int crash_filter(const host_crash_info *info);
// " (symbol+0xoffset)" for a code address, from the exported symbols or the
// map file; " (no map)" or " (unknown)" when neither knows it. The text is
// in a static buffer that every call overwrites.
const char *symbol_for_address(uintptr_t address);

