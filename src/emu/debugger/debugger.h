// debugger.h - the debugger's start-up: starts its parts in order for a
// machine that runs with the debugger, keeps the process-wide list of such
// machines for the trace flush at process exit, and links the error log to
// the debugger's log.
//
// Trace files are flushed when their machine exits; the process-exit
// handler only catches machines that never reached their exit.
#pragma once

class running_machine;
class running_device;

// Nothing unless the machine's debug flags have DEBUG_FLAG_ENABLED.
void debugger_init(running_machine *machine);

// Exit callback: flushes the machine's trace files and forgets the machine.
void debugger_forget_machine(running_machine *machine);
// Process-exit handler: flushes and forgets every machine still listed.
void debugger_flush_traces_at_exit();
// Machines on the process-wide list, for tests.
int debugger_machine_count();

// The frame update in its debug form, so the screens show the stopped state.
void debugger_redraw(running_machine *machine);
// Tests: while set, called in place of the frame update, and of the C run
// time's registration of the process-exit handler.
extern void (*debugger_redraw_hook)(running_machine *machine);
extern void (*debugger_atexit_hook)(void (*handler)());

// One turn of the OS debugger (the OS layer's).
void osd_debugger_wait(running_device *device, int firststop);
