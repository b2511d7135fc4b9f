// debugwin.h - the OS side of the debugger.
//
// While the debugger is stopped the core hands it one turn at a time
// (osd_debugger_wait, declared by the core). When the run shows windows,
// each turn handles one message of the debugger windows (debugwinframe.h),
// made on the first stop. Under -video none, or when the console window
// cannot be made, it is the terminal console: every line the debugger prints to its console
// is echoed to the standard output as it is finished, and lines typed on
// the standard input are run as commands (echoed, as the console echoes
// what it runs); an empty line steps one instruction. A turn waits about
// 50 ms for input, so that the command file is read between turns. When
// the input has ended and no command file is open, the console says
// "debugger: no input" and the machine exits, so that a run whose input is
// not a terminal cannot hang. The watchdog is never pinged while stopped.
#pragma once

#include <cstdio>

class running_machine;

enum { DEBUGWIN_TERMINAL_TURN_MS = 50 };

// Tests: where the terminal console reads and writes (default: descriptor
// 0 and stdout), and the wait of one turn. Resets what was read so far.
void debugwin_terminal_set_streams(int input_fd, FILE *output, int turn_ms = DEBUGWIN_TERMINAL_TURN_MS);

// Writes the console lines finished since the last call.
void debugwin_terminal_echo(running_machine *machine);

// Tests: whether the turns use the debugger windows: -1 by the video
// output (the default), 0 never, 1 always.
void debugwin_set_windows_mode(int mode);
