// runloop.h - running a system: the passes, phases and the main loop.
//
// machine_run builds one running_machine per pass, starts every subsystem
// in a fixed order, resets it and runs the main loop until an exit or a hard
// reset is pending. A hard reset or a switch to another system starts a new
// pass with a new machine. The schedule routines are how the rest of the
// program asks for those events; a scheduled state save or load runs at the
// end of a main-loop turn.
#pragma once

#include "emu/machine.h"
#include "osd/osdcore.h"

struct game_driver;
struct options_set;
struct _voxa_file;

// INI priorities.
#define OPTION_PRIORITY_DEFAULT   0
#define OPTION_PRIORITY_REVERT    100
#define OPTION_PRIORITY_DRUX_INI  101
#define OPTION_PRIORITY_DEBUG_INI 102
#define OPTION_PRIORITY_DRIVER_INI 108
#define OPTION_PRIORITY_CMDLINE   150

// The system that opens the system-selection menu; not in the driver list.
extern const game_driver empty_driver;

// Runs the system named by "<UNADORNED0>": 0, 1 when its validity checks
// fail, 3 or the exit code of a fatal error.
int machine_run(options_set *options);

// Reads base.ini along "inipath" when "readconfig" is on: 1 when read.
int machine_parse_ini_file(options_set *options, const char *name, int priority);
// Program INI (twice), debug INI with "debug", then the system's INI.
int machine_parse_ini_files(options_set *options, const game_driver *driver);

// The start steps of a pass, by name, in the order machine_run takes them;
// the test harness takes those it needs in the same order.
struct machine_start_step
{
	const char *name;
	void (*start)(running_machine *machine);
};
extern const machine_start_step machine_start_steps[];
extern const size_t machine_start_step_count;
// The step of that name, or null.
const machine_start_step *machine_find_start_step(const char *name);

void soft_reset(running_machine *machine, void *ptr, int32_t param);

// Ends the run; a system chosen from the start menu goes back to the menu.
void machine_schedule_exit(running_machine *machine);
// Ends the program's run even from a system chosen in the start menu (a
// termination signal).
void machine_schedule_program_exit(running_machine *machine);
// From any thread (a termination signal's): the program is to end. The run
// loop ends the machine after its current timeslice, as an exit does, also
// when no frame comes to handle the host's messages.
void machine_request_termination();
void machine_schedule_hard_reset(running_machine *machine);
void machine_schedule_soft_reset(running_machine *machine);
void machine_schedule_new_driver(running_machine *machine, const game_driver *driver);
void machine_schedule_save(running_machine *machine, const char *filename);
void machine_schedule_load(running_machine *machine, const char *filename);
void machine_perform_save(running_machine *machine);
void machine_perform_load(running_machine *machine);
void machine_set_saveload_filename(running_machine *machine, const char *filename);
bool machine_save_or_load_pending(running_machine *machine);

// Says on the error channel and in a popup that the file could not be
// written (the old file of its name, if any, is kept), and why (an error
// text of the file, PNG or AVI layer). With end_of_run (a recording, the
// final snapshot) the run's result becomes 3 when it would have been 0.
void machine_report_write_error(running_machine *machine, const char *filename, const char *reason, int end_of_run);
// voxa_file_commit, said as above when it fails.
file_error machine_commit_file(running_machine *machine, _voxa_file *file, int end_of_run);

void logfile_callback(running_machine *machine, const char *text);
