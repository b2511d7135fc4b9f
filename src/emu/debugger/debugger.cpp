// debugger.cpp - the debugger's start-up and the process-wide machine list.
#include "emu/debugger/debugger.h"

#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcomm.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/debugint/debugint.h"
#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "osd/osdcore.h"

#include <cstdlib>

// Starts the debugger's parts for a machine with the debug flag set and links a record of it into
// a process-wide list. The record leaves that list through the machine's exit callback or through
// the process-exit handler, and both paths flush the machine's trace files just before unlinking
// it.
void (*debugger_redraw_hook)(running_machine *);
void (*debugger_atexit_hook)(void (*)());

namespace {

struct machine_entry
{
	machine_entry *  next;
	running_machine *machine;
};

machine_entry *machine_list;
bool atexit_registered;

} // namespace

void debugger_init(running_machine *machine)
{
	if (!(machine->debug_flags & DEBUG_FLAG_ENABLED))
		return;
	debug_cpu_setup(machine);
	debug_commands_register(machine);
	debug_console_init(machine);
	debug_view_init(machine);
	debug_comments_setup(machine);
	debugint_init(machine);

	add_exit_callback(machine, debugger_forget_machine);
	// The record comes from the global pool, so both removal paths give it back with
	// global_pool_free_object.
	machine_entry *entry = resource_pool_alloc_clear<machine_entry>(&global_resource_pool, __FILE__, __LINE__);
	entry->machine = machine;
	entry->next = machine_list;
	machine_list = entry;
	// One registration serves the whole process: the handler walks the list, so a second machine
	// adds a record but no second handler.
	if (!atexit_registered)
	{
		if (debugger_atexit_hook != nullptr)
			debugger_atexit_hook(debugger_flush_traces_at_exit);
		else
			std::atexit(debugger_flush_traces_at_exit);
	}
	atexit_registered = true;

	add_logerror_callback(machine, debug_console_log_line);
}

void debugger_forget_machine(running_machine *machine)
{
	// link points at the pointer that leads to a record, so the head and a later record are
	// unlinked alike; an unlisted machine changes nothing.
	for (machine_entry **link = &machine_list; *link != nullptr; link = &(*link)->next)
		if ((*link)->machine == machine)
		{
			// the trace files go out while the machine's records still exist
			debug_cpu_flush_traces(machine);
			machine_entry *entry = *link;
			*link = entry->next;
			global_pool_free_object(entry);
			return;
		}
}

void debugger_flush_traces_at_exit()
{
	while (machine_list != nullptr)
	{
		machine_entry *entry = machine_list;
		debug_cpu_flush_traces(entry->machine);
		machine_list = entry->next;
		global_pool_free_object(entry);
	}
}

int debugger_machine_count()
{
	int count = 0;
	for (const machine_entry *entry = machine_list; entry != nullptr; entry = entry->next)
		count++;
	return count;
}

void debugger_redraw(running_machine *machine)
{
	if (debugger_redraw_hook != nullptr)
		debugger_redraw_hook(machine);
	else
		video_frame_update(machine, true);
}
