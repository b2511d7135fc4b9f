// debugcpu.cpp - debugger records, hooks, execution control, breakpoints,
// watchpoints, hotspots, memory access, disassembly and tracing.
#include "emu/debug/debugcpu.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugvw.h"
#include "emu/debugger/debugger.h"
#include "emu/debugint/debugint.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/memdirect.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "emu/uiinput.h"
#include "emu/inptport.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"
#include "osd/osdcore.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

// Stops, steps, traces and inspects the emulated CPUs. At a slice start or a stop event
// debug_cpu_update_hook_state decides whether the running CPU needs its per-instruction hook; that
// hook writes the trace, tests steps and stop conditions, and stays in stopped_loop while the
// shared state is EXEC_STOPPED. Commands run from that loop set flags on the visible CPU's record
// and switch the state back to running. debug_cpu_setup has to come first, since it creates the
// machine-wide and per-CPU records the rest works on. Peeks, pokes and opcode reads raise a
// debugger-access switch so that they trigger no watchpoints.
void (*debug_cpu_console_hook)(running_machine *, const char *);
void (*debug_cpu_execute_hook)(running_machine *, const char *, int);
// When set, it takes the place of both built-in waits. The stopped loop calls it again and again
// until the state leaves EXEC_STOPPED, with a nonzero second argument on the first call of a stop
// only.
void (*debug_cpu_wait_hook)(running_device *, int);

namespace {

// All address bits set stands for "no target". A stepping CPU whose step_pc holds this counts
// every instruction; with a real address there it counts nothing until execution arrives at that
// address.
constexpr offs_t NO_PC = ~offs_t(0);

/* ----- console ----- */

void show_v(running_machine *machine, const char *format, va_list args)
{
	// Output is formatted here once and cut to 4,095 characters, so a hook and the console receive
	// the same finished text. It goes to the console through "%s" because a percent sign in it
	// must not be taken for a format again.
	char text[4096];
	std::vsnprintf(text, sizeof(text), format, args);
	if (debug_cpu_console_hook != nullptr)
		debug_cpu_console_hook(machine, text);
	else
		debug_console_printf(machine, "%s", text);
}

void show(running_machine *machine, const char *format, ...) __attribute__((format(printf, 2, 3)));
void show(running_machine *machine, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	show_v(machine, format, args);
	va_end(args);
}

// Breakpoint, watchpoint and trace actions as well as command file lines all run through here, so
// one hook can take over every command this code issues.
void execute(running_machine *machine, const char *command, int echo)
{
	if (debug_cpu_execute_hook != nullptr)
		debug_cpu_execute_hook(machine, command, echo);
	else
		debug_console_execute(machine, command, echo);
}

// The copy lives in the machine's resource pool and includes the terminator. Records own their
// copies and give them back through free_text, so the caller's text may vanish as soon as the add
// or trace call returns.
char *copy_text(running_machine *machine, const char *text)
{
	const size_t length = std::strlen(text) + 1;
	char *copy = resource_pool_alloc_array<char>(machine, uint32_t(length), __FILE__, __LINE__);
	std::memcpy(copy, text, length);
	return copy;
}

void free_text(running_machine *machine, char *text)
{
	if (text != nullptr)
		resource_pool_remove(machine, text);
}

/* ----- helpers ----- */

bool is_cpu(const running_device *device)
{
	// The info function serves as the type tag of a device; a null device counts as no CPU, which
	// lets callers pass on lookups that may have failed.
	return device != nullptr && device->type == cpu_device_get_info;
}

_debugcpu_private *global_of(running_machine *machine)
{
	return machine->debugcpu_data;
}

offs_t cpu_pc(running_device *device)
{
	return offs_t(device_get_info_int(device, CPUINFO_REGISTER + REG_GENPC));
}

// The value a failed read of size bytes returns, also used as a mask. Size must be 1 to 8: 2 gives
// a shift by 48 and so 0xffff, 8 gives no shift, while 0 would shift by the full 64 bits, which
// C++ leaves undefined.
uint64_t all_ones(int size)
{
	return ~uint64_t(0) >> (64 - 8 * size);
}

// Sets the flag that watchpoint_match tests and the memory system's own switch together. It is a
// plain on/off state and no counter, so an inner "off" ends an outer "on"; code that calls another
// accessor in between has to switch it on again.
void set_debugger_access(address_space *space, bool on)
{
	_debugcpu_private *global = global_of(space->machine);
	if (global != nullptr)
		global->debugger_access = on;
	memory_set_debugger_access(space, on);
}

// stopped_loop clears this mark before each wait and looks at it afterwards; a write that did not
// set it would leave old instructions standing in the disassembly view.
void mark_written(running_machine *machine)
{
	if (_debugcpu_private *global = global_of(machine))
		global->memory_written = true;
}

void refresh_views(running_machine *machine)
{
	debug_view_update_all(machine);
	debug_view_flush_pending_updates(machine);
	debugger_redraw(machine);
}

// Goes over all CPUs and not just the one that stopped: a "run to" request set on one CPU is over
// as soon as any CPU stops, and would otherwise cause a second stop later.
void reset_transient_flags(running_machine *machine)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			info->flags &= ~CPUDBG_TRANSIENT;
}

/* ----- symbols ----- */

uint64_t get_wpaddr(void *globalref, void *) { return global_of(static_cast<running_machine *>(globalref))->wp_address; }
uint64_t get_wpdata(void *globalref, void *) { return global_of(static_cast<running_machine *>(globalref))->wp_data; }

// Counts CPU devices only, in device list order, so the number is the visible CPU's index among
// the CPUs. All ones means that no CPU in the list is the visible one.
uint64_t get_cpunum(void *globalref, void *)
{
	running_machine *machine = static_cast<running_machine *>(globalref);
	running_device *target = global_of(machine)->visible_cpu;
	uint64_t index = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_cpu(device))
		{
			if (device == target)
				return index;
			index++;
		}
	return ~uint64_t(0);
}

// Without a screen the registered reference is null and the symbol reads 0. Casting through
// int64_t keeps a negative position negative when the expression code treats the value as signed.
uint64_t get_beamx(void *, void *ref)
{
	return ref != nullptr ? uint64_t(int64_t(video_screen_get_hpos(static_cast<running_device *>(ref)))) : 0;
}
uint64_t get_beamy(void *, void *ref)
{
	return ref != nullptr ? uint64_t(int64_t(video_screen_get_vpos(static_cast<running_device *>(ref)))) : 0;
}
uint64_t get_frame(void *, void *ref)
{
	return ref != nullptr ? video_screen_get_frame_number(static_cast<running_device *>(ref)) : 0;
}

uint64_t get_temp(void *, void *ref) { return *static_cast<uint64_t *>(ref); }
void set_temp(void *, void *ref, uint64_t value) { *static_cast<uint64_t *>(ref) = value; }

// The reference points at the CPU's live 32-bit counter, so the symbol follows it without any
// update. A negative count is sign-extended to 64 bits.
uint64_t get_cycles(void *, void *ref)
{
	return ref != nullptr ? uint64_t(int64_t(*static_cast<int32_t *>(ref))) : 0;
}

uint64_t get_logunmap(void *, void *ref) { return uint64_t(memory_get_log_unmap(static_cast<address_space *>(ref))); }
void set_logunmap(void *, void *ref, uint64_t value)
{
	memory_set_log_unmap(static_cast<address_space *>(ref), value != 0);
}

// The reference is no pointer at all but the register index that add_cpu_symbols packed into one;
// the device arrives as the table's global reference.
uint64_t get_register(void *globalref, void *ref)
{
	return uint64_t(device_get_info_int(static_cast<running_device *>(globalref), CPUINFO_REGISTER + uint32_t(uintptr_t(ref))));
}
void set_register(void *globalref, void *ref, uint64_t value)
{
	cpu_write_register(static_cast<running_device *>(globalref), CPUINFO_REGISTER + uint32_t(uintptr_t(ref)), value);
}

uint64_t get_curpc(void *globalref, void *) { return cpu_pc(static_cast<running_device *>(globalref)); }

void add_cpu_symbols(_cpu_debug_data *info)
{
	running_device *device = info->device;
	symbol_table *table = info->symtable;
	symtable_add_register(table, "cycles", device_get_info_ptr(device, CPUINFO_PTR_INSTRUCTION_COUNTER), get_cycles,
	                      nullptr);
	static const char *const logunmap[3] = { "logunmap", "logunmapd", "logunmapi" };
	for (int spacenum = 0; spacenum < 3; spacenum++)
		if (address_space *space = device_get_space(device, spacenum))
			symtable_add_register(table, logunmap[spacenum], space, get_logunmap, set_logunmap);

	// Register names come out of the CPU's display strings, where the name stands before a colon.
	// A slot with no string or no colon is not a register to offer and is skipped.
	for (uint32_t index = 0; index < 0x100; index++)
	{
		const char *text = device_get_info_string(device, CPUINFO_STR_REGISTER + index);
		if (text == nullptr || std::strchr(text, ':') == nullptr)
			continue;
		// A leading tilde is a marker in front of the name and is not part of it.
		if (*text == '~')
			text++;
		char name[256];
		size_t length = 0;
		// Spaces are dropped and letters lowered because the console lowers what is typed outside
		// quotes. "~SP :01FF" becomes "sp". The length test keeps one byte of the buffer for the
		// terminator.
		for (; *text != ':' && length < sizeof(name) - 1; text++)
			if (!std::isspace(uint8_t(*text)))
				name[length++] = char(std::tolower(uint8_t(*text)));
		name[length] = '\0';
		symtable_add_register(table, name, reinterpret_cast<void *>(uintptr_t(index)), get_register, set_register);
	}
	// A CPU may have a register of this name itself; the generic symbol is added only when the
	// lookup finds none, so it does not replace the CPU's own.
	if (symtable_lookup(table, "curpc") == nullptr)
		symtable_add_register(table, "curpc", nullptr, get_curpc, nullptr);
}

/* ----- disassembly ----- */

// The instruction bytes at pc in both views.
void fetch_instruction(running_device *device, offs_t pc, uint8_t *opbuf, uint8_t *argbuf)
{
	// Fills both buffers to DEBUG_DASM_BYTES in either case. A CPU without a program space gets
	// zeros, so the disassembler never sees uninitialised bytes.
	address_space *space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (space == nullptr)
	{
		std::memset(opbuf, 0, DEBUG_DASM_BYTES);
		std::memset(argbuf, 0, DEBUG_DASM_BYTES);
		return;
	}
	debug_cpu_fetch_opcodes(space, memory_address_to_byte(space, pc) & space->bytemask, opbuf, argbuf);
}

// Buffer receives the text and has to be large enough for whatever the CPU's disassembler writes,
// as no size is passed down; callers here leave well over 200 characters. The result holds the
// length and the DASM flags.
uint32_t dasm_at(running_device *device, offs_t pc, char *buffer)
{
	uint8_t opbuf[DEBUG_DASM_BYTES], argbuf[DEBUG_DASM_BYTES];
	fetch_instruction(device, pc, opbuf, argbuf);
	return debug_cpu_dasm_one(device, buffer, pc, opbuf, argbuf);
}

// Where a step over of the instruction with this result ends: behind it and
// behind its extra instructions (delay slots).
offs_t step_over_target(running_device *device, offs_t pc, uint32_t result)
{
	// Each extra instruction is disassembled for its own length, since lengths may differ. A
	// 4-byte call at 0x100 with one 4-byte delay slot gives 0x108; stopping at 0x104 would be too
	// early, because the slot runs before the called routine.
	offs_t target = pc + (result & DASM_LENGTH_MASK);
	char buffer[256];
	for (uint32_t extra = (result & DASM_OVER_EXTRA) >> DASM_OVER_EXTRA_SHIFT; extra > 0; extra--)
		target += dasm_at(device, target, buffer) & DASM_LENGTH_MASK;
	return target;
}

// The step-over bit counts only when the disassembler also says that it supports these flags;
// otherwise the instruction is stepped like any other.
bool is_step_over(uint32_t result)
{
	return (result & DASM_FLAG_SUPPORTED) && (result & DASM_FLAG_STEP_OVER);
}

/* ----- tracing ----- */

void perform_trace(_cpu_debug_data *info)
{
	// Runs in the instruction hook before the instruction at pc executes. Writes one line for it,
	// unless the CPU is inside a call being traced over or going round a loop that was already
	// written.
	running_device *device = info->device;
	debug_trace_info &trace = info->trace;
	const offs_t pc = cpu_pc(device);

	// While a target is set, everything inside the called routine is passed over silently.
	// Arriving at the target clears it, and the instruction there is traced normally.
	if ((info->flags & CPUDBG_TRACING_OVER) && trace.trace_over_target != NO_PC)
	{
		if (pc != trace.trace_over_target)
			return;
		trace.trace_over_target = NO_PC;
	}

	// An address found twice in the recent history is counted instead of written. A
	// three-instruction loop thus appears twice in the file, and each later pass adds 3 to loops.
	// Counted addresses do not enter the history, so it keeps the loop's addresses for as long as
	// the loop runs.
	int count = 0;
	for (offs_t seen : trace.history)
		if (seen == pc)
			count++;
	if (count >= 2)
	{
		trace.loops++;
		return;
	}

	// The first instruction outside the loop reports how many were left out, so the note stands in
	// the file exactly where the gap is.
	if (trace.loops != 0)
		std::fprintf(trace.file, "\n   (loops for %d instructions)\n\n", trace.loops);
	trace.loops = 0;
	if (trace.action != nullptr)
	{
		execute(device->machine, trace.action, 0);
		// the action may have switched tracing off
		if (trace.file == nullptr)
			return;
	}

	char line[512];
	address_space *space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// The address is padded to the space's own digit count, 8 when there is no program space. The
	// value returned by snprintf is where the disassembly goes on in the same buffer.
	const int used = std::snprintf(line, sizeof(line), "%0*X: ", space != nullptr ? int(space->logaddrchars) : 8, pc);
	const uint32_t result = dasm_at(device, pc, line + used);
	std::fprintf(trace.file, "%s\n", line);

	// Set after the call itself has been written, so a traced-over call shows as a single line
	// followed by the instruction it returns to.
	if ((info->flags & CPUDBG_TRACING_OVER) && is_step_over(result))
		trace.trace_over_target = step_over_target(device, pc, result);

	trace.nextdex = (trace.nextdex + 1) % DEBUG_TRACE_HISTORY;
	trace.history[trace.nextdex] = pc;
}

/* ----- command file ----- */

void process_source_file(running_machine *machine)
{
	// Runs lines only while the machine is stopped. A command that resumes execution ends the loop
	// and leaves the file open, so the next stop goes on with the following line. The file pointer
	// is read again on each round because a command may close the file or open another.
	_debugcpu_private *global = global_of(machine);
	while (global->command_file != nullptr && global->state == EXEC_STOPPED)
	{
		// room for the longest line, its CR LF and the terminator
		char buf[DEBUG_COMMAND_LINE_MAX + 3] = {};
		// End of file and a read error are treated alike: the file is closed and its pointer
		// cleared, so later stops find nothing to do.
		if (std::fgets(buf, sizeof(buf), global->command_file) == nullptr)
		{
			std::fclose(global->command_file);
			global->command_file = nullptr;
			return;
		}
		// Counts lines as the file has them, blank, commented and overlong ones included, so the
		// number in a message matches what an editor shows.
		global->command_line++;

		// a line that does not fit is reported and skipped, not run in pieces
		size_t length = std::strlen(buf);
		const bool ended = length > 0 && buf[length - 1] == '\n';
		// A full buffer without a newline means that the line goes on in the file. The rest is
		// read away here, so that the next fgets starts at a new line.
		if (!ended && length == sizeof(buf) - 1)
		{
			int c;
			while ((c = std::fgetc(global->command_file)) != EOF && c != '\n')
			{
			}
		}
		// LF goes first and then CR, which makes files with either line ending work. A last line
		// without a newline passes through unchanged and is still run.
		if (ended)
			buf[--length] = '\0';
		if (length > 0 && buf[length - 1] == '\r')
			buf[--length] = '\0';
		if (length > DEBUG_COMMAND_LINE_MAX)
		{
			show(machine, "Command file line %d is longer than %d characters; skipped\n", global->command_line,
			     DEBUG_COMMAND_LINE_MAX);
			continue;
		}

		// Everything from the first "//" on is dropped before trailing blanks are, so a line
		// holding only a comment ends up empty and is not run.
		if (char *comment = std::strstr(buf, "//"))
			*comment = '\0';
		length = std::strlen(buf);
		while (length > 0 && std::isspace(uint8_t(buf[length - 1])))
			buf[--length] = '\0';
		if (length > 0)
			execute(machine, buf, 1);
	}
}

/* ----- the stopped loop ----- */

void wait_for_debugger(running_device *device, int firststop)
{
	// Waits once for the user. The hook comes first, then the platform's debugger if that is
	// enabled, then the built-in one; with none of them it returns at once and the stopped loop
	// goes round again.
	running_machine *machine = device->machine;
	if (debug_cpu_wait_hook != nullptr)
		debug_cpu_wait_hook(device, firststop);
	else if (machine->debug_flags & MACHINE_DEBUG_OSD_ENABLED)
		osd_debugger_wait(device, firststop);
	else if (machine->debug_flags & MACHINE_DEBUG_ENABLED)
		debugint_wait_for_debugger(device, firststop);
}

// Keeps the emulation inside the instruction hook until some command sets the state to running.
// The stopped CPU becomes the visible one, and bare expressions are evaluated with its symbols.
void stopped_loop(running_device *device)
{
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);

	// Done before any command can run: the flags of the request that led here must go, while those
	// set by commands inside the loop have to survive until execution resumes.
	reset_transient_flags(machine);
	// A halt still pending for another CPU is dropped, as the user already has the stop that was
	// asked for.
	global->break_cpu = nullptr;
	global->visible_cpu = device;
	debug_console_set_expression_context(debug_cpu_symbols(device), &debug_expr_callbacks);

	debug_view_update_all(machine);
	debugger_redraw(machine);
	sound_mute(machine, true);

	int firststop = true;
	while (global->state == EXEC_STOPPED)
	{
		// Views are brought up to date before each wait, so the user sees the effect of the last
		// command or of the last file line that ran.
		debug_view_flush_pending_updates(machine);
		global->memory_written = false;
		wait_for_debugger(device, firststop);
		firststop = false;
		if (global->memory_written)
		{
			debug_view_update_type(machine, DVT_DISASSEMBLY);
			debugger_redraw(machine);
		}
		process_source_file(machine);
		// A scheduled event such as an exit or a reset can only be carried out once the CPU leaves
		// this loop, so the stop is given up for it.
		if (machine_scheduled_event_pending(machine))
			global->state = EXEC_RUNNING;
	}

	sound_mute(machine, false);
	// The user may have chosen another CPU to look at while stopped; the view returns to the CPU
	// that is about to go on.
	global->visible_cpu = device;
}

void prepare_step_target(_cpu_debug_data *info, offs_t pc)
{
	// Looks at the instruction that runs next. For a call the step target becomes the address
	// behind it, so the whole routine counts as one step; for anything else step_pc stays NO_PC
	// and the next instruction counts.
	char buffer[256];
	const uint32_t result = dasm_at(info->device, pc, buffer);
	if (is_step_over(result))
		info->step_pc = step_over_target(info->device, pc, result);
	if (info->flags & CPUDBG_STEPPING_OUT)
	{
		// A step out has no fixed length. On each counted instruction the budget is refilled, so
		// it does not run out, until a return instruction sets it to 1 and the next hook, now in
		// the caller, stops. A disassembler without flag support cannot show the return, so there
		// it acts as a single step.
		if (!(result & DASM_FLAG_SUPPORTED) || (result & DASM_FLAG_STEP_OUT))
			info->steps_left = 1;
		else
			info->steps_left = DEBUG_STEP_OUT_BUDGET;
	}
}

void check_breakpoints(_cpu_debug_data *info, offs_t pc)
{
	running_machine *machine = info->device->machine;
	_debugcpu_private *global = global_of(machine);
	// The list is in reverse order of creation, and the first entry that matches and whose
	// condition holds wins. One whose condition is false does not hide an older one at the same
	// address.
	for (_debug_cpu_breakpoint *bp = info->breakpoints; bp != nullptr; bp = bp->next)
	{
		if (!bp->enabled || bp->address != pc)
			continue;
		uint64_t result;
		// A condition that cannot be evaluated counts as not met, so a bad expression lets the
		// machine run on instead of halting it each time.
		if (bp->condition != nullptr && (expr_execute(bp->condition, &result) != EXPRERR_NONE || result == 0))
			continue;
		// the action may remove the breakpoint itself
		const int32_t number = bp->number;
		// The state is set before the action runs so that the action can undo it: a breakpoint
		// whose action resumes the machine only does its work, and the stop message is left out.
		global->state = EXEC_STOPPED;
		if (bp->action != nullptr)
			execute(machine, bp->action, 0);
		if (global->state == EXEC_STOPPED)
			show(machine, "Stopped at breakpoint %X\n", number);
		return;
	}
}

/* ----- execution control ----- */

_cpu_debug_data *visible_info(running_machine *machine)
{
	return debug_cpu_get_data(global_of(machine)->visible_cpu);
}

void resume(running_machine *machine)
{
	global_of(machine)->state = EXEC_RUNNING;
}

// Sets up a step on the visible CPU. NO_PC makes counting begin at the next instruction; for step
// over and step out the hook replaces it with an address once it has looked at the current
// instruction. A CPU must be visible, as its record is used unchecked.
void start_stepping(running_machine *machine, uint32_t flag, int numsteps)
{
	_cpu_debug_data *info = visible_info(machine);
	info->steps_left = numsteps;
	info->step_pc = NO_PC;
	info->flags |= flag;
	resume(machine);
}

// Only notes the start of the blank. The stop itself waits for the next slice start, because no
// CPU need be at an instruction boundary when the screen reports it.
void vblank_seen(running_device *screen, void *, int vblank_state)
{
	if (vblank_state)
		global_of(screen->machine)->vblank_seen = true;
}

/* ----- breakpoints and watchpoints ----- */

void bp_update_live(_cpu_debug_data *info)
{
	// Folds the whole list into a single flag, so the hook need not walk the list when nothing is
	// enabled. Has to follow any change to the list or to an enabled mark.
	info->flags &= ~CPUDBG_LIVE_BP;
	for (_debug_cpu_breakpoint *bp = info->breakpoints; bp != nullptr; bp = bp->next)
		if (bp->enabled)
		{
			info->flags |= CPUDBG_LIVE_BP;
			break;
		}
	// The decision to call the hook was taken at the slice start; taking it again for the running
	// CPU lets a breakpoint added in mid-slice work at once.
	if (running_device *live = global_of(info->device->machine)->live_cpu)
		debug_cpu_update_hook_state(live);
}

void wp_update_switches(_cpu_debug_data *info, int spacenum)
{
	// Works out both switches anew from the whole list, so removing one watchpoint cannot switch
	// off reads that another still needs. With neither switch on, the memory system has no reason
	// to report accesses of this space.
	address_space *space = device_get_space(info->device, spacenum);
	if (space == nullptr)
		return;
	// Hotspots are counted in the read check, so a hotspot table keeps read reports on even
	// without a read watchpoint.
	bool reads = info->hotspots != nullptr;
	bool writes = false;
	for (_debug_cpu_watchpoint *wp = info->watchpoints[spacenum]; wp != nullptr; wp = wp->next)
		if (wp->enabled)
		{
			reads |= (wp->type & WATCHPOINT_READ) != 0;
			writes |= (wp->type & WATCHPOINT_WRITE) != 0;
		}
	memory_enable_read_watchpoints(space, reads);
	memory_enable_write_watchpoints(space, writes);
}

void free_watchpoint(running_machine *machine, _debug_cpu_watchpoint *wp)
{
	if (wp->condition != nullptr)
		expr_free(wp->condition);
	free_text(machine, wp->action);
	resource_pool_remove(machine, wp);
}

// Indexed by the number of bytes an access touched; 0 stands for an access that came with an empty
// mask.
const char *const size_names[9] = { "0bytes", "byte", "word", "3bytes", "dword", "5bytes", "6bytes", "7bytes", "qword" };

void watchpoint_match(address_space *space, int type, offs_t address, uint64_t value, uint64_t mem_mask)
{
	// Narrows the access to the bytes it touched, then looks for an enabled watchpoint they
	// overlap. At most one watchpoint is reported for an access, the newest that matches.
	running_machine *machine = space->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(space->device);
	// Accesses made by the debugger itself or during a hook are ignored. Without this a condition
	// or an action that reads memory could match a watchpoint again and recurse.
	if (global == nullptr || info == nullptr || global->in_hook || global->debugger_access)
		return;
	global->in_hook = true;

	const int buswidth = space->dbits / 8;
	int size = 0;
	if (mem_mask != 0)
	{
		// Drops the empty low byte lanes and counts the rest. On a 32-bit bus at 0x100 a mask of
		// 0x00ff0000 gives skipped 2 and size 1, and shifts the value down by 16 bits. That byte
		// is at 0x102 in a little-endian space, and at 0x100 + 4 - 2 - 1 = 0x101 in a big-endian
		// one.
		int skipped = 0;
		while ((mem_mask & 0xff) == 0 && skipped < buswidth)
		{
			mem_mask >>= 8;
			value >>= 8;
			skipped++;
		}
		while (mem_mask != 0)
		{
			mem_mask >>= 8;
			size++;
		}
		if (space->endianness == ENDIANNESS_LITTLE)
			address += skipped;
		else
			address += buswidth - skipped - size;
	}

	// Set before any condition is evaluated, since conditions and actions may use wpaddr and
	// wpdata. A read leaves wpdata as the last write set it.
	global->wp_address = address;
	if (type & WATCHPOINT_WRITE)
		global->wp_data = value;

	for (_debug_cpu_watchpoint *wp = info->watchpoints[space->spacenum]; wp != nullptr; wp = wp->next)
	{
		// Tests whether two ranges overlap, in 64 bits so that a range reaching the top of a
		// 32-bit space does not wrap to 0. A 4-byte access at 0x100 hits a watchpoint on 0x103
		// with length 1, but not one on 0x104.
		if (!wp->enabled || !(wp->type & type) || !(uint64_t(address) + size > wp->address) ||
		    !(uint64_t(address) < uint64_t(wp->address) + wp->length))
			continue;
		uint64_t result;
		if (wp->condition != nullptr && (expr_execute(wp->condition, &result) != EXPRERR_NONE || result == 0))
			continue;

		// the action may remove the watchpoint itself
		const unsigned number = unsigned(wp->number);
		global->state = EXEC_STOPPED;
		if (wp->action != nullptr)
			execute(machine, wp->action, 0);
		if (global->state == EXEC_STOPPED)
		{
			char text[256];
			// Matching works on byte addresses; the message shows the address in the space's own
			// units, as the user would type it.
			const offs_t shown = memory_byte_to_address(space, address);
			const unsigned pc = unsigned(cpu_pc(space->device));
			int used;
			if (type & WATCHPOINT_WRITE)
			{
				used = std::snprintf(text, sizeof(text), "Stopped at watchpoint %X writing %s to %08X (PC=%X)",
				                     number, size_names[size], unsigned(shown), pc);
				if (value >> 32)
					std::snprintf(text + used, sizeof(text) - size_t(used), " (data=%X%08X)", unsigned(value >> 32),
					              unsigned(value));
				else
					std::snprintf(text + used, sizeof(text) - size_t(used), " (data=%X)", unsigned(value));
			}
			else
				std::snprintf(text, sizeof(text), "Stopped at watchpoint %X reading %s from %08X (PC=%X)",
				              number, size_names[size], unsigned(shown), pc);
			show(machine, "%s\n", text);
			// The CPU is in the middle of an instruction here and cannot wait. Asking for the hook
			// makes it enter the stopped loop at its next instruction.
			debug_cpu_update_hook_state(space->device);
		}
		break;
	}
	global->in_hook = false;
}

// A table starts out filled with 0xff bytes, so a slot is free when all three key fields still
// have that pattern.
bool hotspot_in_use(const _debug_hotspot_entry &slot)
{
	_debug_hotspot_entry empty;
	std::memset(&empty, 0xff, sizeof(empty));
	return slot.access != empty.access || slot.pc != empty.pc || slot.space != empty.space;
}

// Keeps the table in order of last use. A known combination of address, pc and space moves to the
// front with one more hit; a new one pushes out the slot that went unused for longest.
void hotspot_record(_cpu_debug_data *info, address_space *space, offs_t address)
{
	const offs_t pc = cpu_pc(info->device);
	_debug_hotspot_entry *slots = info->hotspots;
	const int count = info->hotspot_slots;
	for (int i = 0; i < count; i++)
		if (slots[i].access == address && slots[i].pc == pc && slots[i].space == space)
		{
			_debug_hotspot_entry hit = slots[i];
			// The entry is copied out before the move, because shifting the slots above it down by
			// one overwrites its place. A hit in slot 0 moves nothing.
			hit.hits++;
			std::memmove(&slots[1], &slots[0], sizeof(slots[0]) * size_t(i));
			slots[0] = hit;
			return;
		}

	_debug_hotspot_entry &bottom = slots[count - 1];
	// Busy entries are reported when they are lost, and only then. The in-use test matters because
	// the hit count of a fresh slot is all ones too and would look like a very busy entry.
	if (hotspot_in_use(bottom) && bottom.hits > uint32_t(info->hotspot_threshold))
		show(info->device->machine, "Hotspot @ %s %08X (PC=%08X) hit %d times (fell off bottom)\n", bottom.space->name,
		     unsigned(bottom.access), unsigned(bottom.pc), int(bottom.hits));
	std::memmove(&slots[1], &slots[0], sizeof(slots[0]) * size_t(count - 1));
	slots[0] = { address, pc, space, 1 };
}

/* ----- memory access ----- */

template<int Size>
uint64_t peek_sized(address_space *space, offs_t address, int translate)
{
	// Reads what the CPU would see, with the watchpoints kept quiet. The order is translation,
	// then the CPU's own read handler, then the space's accessor.
	address &= space->logbytemask;
	if constexpr (Size > 1)
	{
		// An unaligned access is split into halves until each is aligned. Four bytes at 0x1001
		// become words at 0x1001 and 0x1003, and those become single bytes. Each part is
		// translated on its own, so one that crosses into another page is still read correctly.
		if (address & (Size - 1))
		{
			const uint64_t first = peek_sized<Size / 2>(space, address, translate);
			const uint64_t second = peek_sized<Size / 2>(space, address + Size / 2, translate);
			if (space->endianness == ENDIANNESS_LITTLE)
				return first | (second << (4 * Size));
			return (first << (4 * Size)) | second;
		}
	}

	_cpu_debug_data *info = debug_cpu_get_data(space->device);
	uint64_t result;
	set_debugger_access(space, true);
	// An address that does not translate reads as all ones and reaches no handler.
	if (translate && !debug_cpu_translate_address(space, TRANSLATE_READ_DEBUG, &address))
		result = all_ones(Size);
	else if (info != nullptr && info->read != nullptr && info->read(space->device, space->spacenum, address, Size, &result))
		result &= all_ones(Size);
	else if constexpr (Size == 1)
		result = space->accessors.read_byte(space, address);
	else if constexpr (Size == 2)
		result = space->accessors.read_word(space, address);
	else if constexpr (Size == 4)
		result = space->accessors.read_dword(space, address);
	else
		result = space->accessors.read_qword(space, address);
	set_debugger_access(space, false);
	return result;
}

// The mirror of peek_sized: the data is cut in half along with the address, and the half that goes
// to the lower address depends on the byte order. 0x1234 at an odd address writes 0x34 first in a
// little-endian space and 0x12 first in a big-endian one.
template<int Size>
void poke_sized(address_space *space, offs_t address, uint64_t data, int translate)
{
	address &= space->logbytemask;
	if constexpr (Size > 1)
	{
		if (address & (Size - 1))
		{
			const uint64_t low = data & all_ones(Size / 2), high = data >> (4 * Size);
			const bool little = space->endianness == ENDIANNESS_LITTLE;
			poke_sized<Size / 2>(space, address, little ? low : high, translate);
			poke_sized<Size / 2>(space, address + Size / 2, little ? high : low, translate);
			return;
		}
	}

	_cpu_debug_data *info = debug_cpu_get_data(space->device);
	set_debugger_access(space, true);
	// A failed translation leaves memory alone. Otherwise the CPU's write handler is asked first,
	// and the accessor is used only when there is none or it declines.
	if (!translate || debug_cpu_translate_address(space, TRANSLATE_WRITE_DEBUG, &address))
	{
		if (info == nullptr || info->write == nullptr || !info->write(space->device, space->spacenum, address, Size, data))
		{
			if constexpr (Size == 1)
				space->accessors.write_byte(space, address, uint8_t(data));
			else if constexpr (Size == 2)
				space->accessors.write_word(space, address, uint16_t(data));
			else if constexpr (Size == 4)
				space->accessors.write_dword(space, address, uint32_t(data));
			else
				space->accessors.write_qword(space, address, data);
		}
	}
	set_debugger_access(space, false);
	mark_written(space->machine);
}

// What a fetch would read: inside the direct range as the CPU left it, else
// through the space's own read table, else through the accessor. The range
// stays as it is and its hook is not called (a hook may switch banks at a
// fetch from an address it watches), so that the look changes nothing.
template<class T>
uint64_t read_direct_unit(address_space *space, offs_t address, bool arg)
{
	const direct_access_data &direct = space->direct;
	// The direct range holds two views of the same bytes: raw for arguments and decrypted for
	// opcodes.
	if (memdirect_detail::covers<T>(direct, address))
		return memdirect_detail::host_value<T>(arg ? direct.raw : direct.decrypted, address, direct.bytemask);
	if (const uint8_t *host = memory_get_fetch_ptr(space, address, !arg))
	{
		T value;
		std::memcpy(&value, host, sizeof(T));
		return value;
	}
	return memdirect_detail::accessor_read<T>(space, address);
}

uint64_t read_direct_sized(address_space *space, offs_t address, int size, bool arg)
{
	switch (size)
	{
		case 1: return read_direct_unit<uint8_t>(space, address, arg);
		case 2: return read_direct_unit<uint16_t>(space, address, arg);
		case 4: return read_direct_unit<uint32_t>(space, address, arg);
		default: return read_direct_unit<uint64_t>(space, address, arg);
	}
}

_cpu_debug_data *cpu_data_of_space(address_space *space)
{
	return space != nullptr ? debug_cpu_get_data(space->device) : nullptr;
}

// The base of the bus unit holding the byte address, or null.
uint8_t *direct_unit_base(address_space *space, int decrypted, offs_t address)
{
	// Rounds down to the start of a bus unit, with a 32-bit bus from 0x1003 to 0x1000, because
	// memory is kept in whole units and unit_index then picks the byte inside.
	const offs_t unit = address & ~offs_t(space->dbits / 8 - 1);
	if (decrypted)
	{
		// as read_direct_unit: the direct range is looked at, never refreshed
		const direct_access_data &direct = space->direct;
		if (unit >= direct.bytestart && unit <= direct.byteend)
			return &direct.decrypted[unit & direct.bytemask];
		return memory_get_fetch_ptr(space, unit, true);
	}
	return static_cast<uint8_t *>(memory_get_read_ptr(space, unit));
}

offs_t unit_index(address_space *space, offs_t address)
{
	// Bus units are stored in host order, with the lowest byte first, so a little-endian space
	// indexes directly and a big-endian one counts from the other end. On a 32-bit bus byte 0 is
	// at index 3 and byte 1 at index 2.
	const offs_t lanes = offs_t(space->dbits / 8 - 1);
	return space->endianness == ENDIANNESS_LITTLE ? (address & lanes) : ((address ^ 7) & lanes);
}

uint64_t direct_read_bytes(address_space *space, int decrypted, offs_t address, int size)
{
	// Goes down to single bytes, each of which finds its own memory. A value that straddles two
	// banks is therefore put together correctly, and bytes without memory behind them read as
	// 0xff.
	if (size > 1)
	{
		const int half = size / 2;
		const uint64_t first = direct_read_bytes(space, decrypted, address, half);
		const uint64_t second = direct_read_bytes(space, decrypted, address + half, half);
		if (space->endianness == ENDIANNESS_LITTLE)
			return first | (second << (4 * size));
		return second | (first << (4 * size));
	}
	const uint8_t *base = direct_unit_base(space, decrypted, address);
	return base != nullptr ? base[unit_index(space, address)] : 0xff;
}

void direct_write_bytes(address_space *space, int decrypted, offs_t address, int size, uint64_t data)
{
	if (size > 1)
	{
		const int half = size / 2;
		const uint64_t low = data & all_ones(half), high = data >> (8 * half);
		const bool little = space->endianness == ENDIANNESS_LITTLE;
		direct_write_bytes(space, decrypted, address, half, little ? low : high);
		direct_write_bytes(space, decrypted, address + half, half, little ? high : low);
		return;
	}
	// No handler is called on this path: a byte with no memory behind it is dropped and does not
	// set the written mark.
	if (uint8_t *base = direct_unit_base(space, decrypted, address))
	{
		base[unit_index(space, address)] = uint8_t(data);
		mark_written(space->machine);
	}
}

region_info *find_region(running_machine *machine, const char *tag)
{
	for (region_info *region = machine->regionlist.head; region != nullptr; region = region->next)
		if (std::strcmp(dynstr_text(&region->name), tag) == 0)
			return region;
	return nullptr;
}

offs_t region_index(const region_info *region, offs_t address)
{
	// Regions hold big-endian data in units stored lowest byte first. With a width of 4, address 5
	// lies in the unit at 4 and maps to 4 + (3 & (5 ^ 7)) = 6; a little-endian region maps to the
	// address itself.
	const offs_t width = offs_t(1) << ((region->flags & ROMREGION_WIDTHMASK) >> 8);
	if (region->flags & ROMREGION_BE)
		return (address & ~(width - 1)) + ((width - 1) & (address ^ 7));
	return (address & ~(width - 1)) + (address & (width - 1));
}

uint64_t region_read_bytes(running_machine *machine, region_info *region, offs_t address, int size)
{
	if (size > 1)
	{
		const int half = size / 2;
		const uint64_t first = region_read_bytes(machine, region, address, half);
		const uint64_t second = region_read_bytes(machine, region, address + half, half);
		if (region->flags & ROMREGION_BE)
			return (first << (4 * size)) | second;
		return first | (second << (4 * size));
	}
	// The bound is tested for each byte, so a read across the end gives the real bytes and 0xff
	// for the rest. In a little-endian region a word read at the last byte, holding 0x12, gives
	// 0xff12.
	if (address >= region->length)
		return 0xff;
	return region->base[region_index(region, address)];
}

void region_write_bytes(running_machine *machine, region_info *region, offs_t address, int size, uint64_t data)
{
	if (size > 1)
	{
		const int half = size / 2;
		const uint64_t low = data & all_ones(half), high = data >> (8 * half);
		const bool big = (region->flags & ROMREGION_BE) != 0;
		region_write_bytes(machine, region, address, half, big ? high : low);
		region_write_bytes(machine, region, address + half, half, big ? low : high);
		return;
	}
	if (address < region->length)
	{
		region->base[region_index(region, address)] = uint8_t(data);
		mark_written(machine);
	}
}

// The device an expression names (by tag, ignoring case), else (no name, or
// an unknown one) the visible CPU.
running_device *expression_device(running_machine *machine, const char *name, bool *unknown)
{
	*unknown = false;
	// An unknown name still yields the visible CPU, and only the flag tells the two cases apart.
	// debug_expr_check_space uses it to refuse the expression before anything is read.
	if (name != nullptr)
	{
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (strcasecmp(dynstr_text(&device->tag), name) == 0)
				return device;
		*unknown = true;
	}
	return global_of(machine)->visible_cpu;
}

// The space of an expression's memory reference of spaces 0 to 9, or null:
// the numbered space for 0-3 and 4-7, the program space for 8 and 9.
address_space *expression_space(running_machine *machine, const char *name, int space)
{
	bool unknown;
	running_device *device = expression_device(machine, name, &unknown);
	if (device == nullptr)
		return nullptr;
	// Logical and physical numbers name the same spaces; the caller decides from the number
	// whether to translate.
	if (space <= EXPSPACE_SPACE3_LOGICAL)
		return device_get_space(device, space);
	if (space <= EXPSPACE_SPACE3_PHYSICAL)
		return device_get_space(device, space - EXPSPACE_PROGRAM_PHYSICAL);
	return device_get_space(device, ADDRESS_SPACE_PROGRAM);
}

// The reads go down by halving, so sizes have to be powers of two up to 8.
bool valid_size(int size)
{
	return size == 1 || size == 2 || size == 4 || size == 8;
}

} // namespace

/* ----- records ----- */

_cpu_debug_data *debug_cpu_get_data(running_device *device)
{
	// Null for any device that is no CPU, so loops over the whole device list can use it as their
	// filter.
	return is_cpu(device) ? cpu_get_class_header(device)->debug : nullptr;
}

void debug_cpu_setup(running_machine *machine)
{
	// The first screen in the list feeds the beam and frame symbols. It may stay null, and those
	// symbols then read 0.
	running_device *screen = nullptr;
	for (running_device *device = machine->devicelist.head; device != nullptr && screen == nullptr; device = device->next)
		if (device->type == video_screen_get_info)
			screen = device;

	_debugcpu_private *global = resource_pool_alloc_clear<_debugcpu_private>(machine, __FILE__, __LINE__);
	// Stored before anything else is built, since symbol getters and helpers reach the record
	// through the machine.
	machine->debugcpu_data = global;
	// Starting out stopped makes the first CPU that runs an instruction go straight into the
	// stopped loop, before any emulated code has executed.
	global->state = EXEC_STOPPED;
	global->next_bp_number = 1;
	global->next_wp_number = 1;

	global->global_symtable = symtable_create(nullptr, machine);
	symbol_table *table = global->global_symtable;
	symtable_add_register(table, "wpaddr", nullptr, get_wpaddr, nullptr);
	symtable_add_register(table, "wpdata", nullptr, get_wpdata, nullptr);
	symtable_add_register(table, "cpunum", nullptr, get_cpunum, nullptr);
	symtable_add_register(table, "beamx", screen, get_beamx, nullptr);
	symtable_add_register(table, "beamy", screen, get_beamy, nullptr);
	symtable_add_register(table, "frame", screen, get_frame, nullptr);
	for (int i = 0; i < DEBUG_TEMP_VARIABLES; i++)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "temp%d", i);
		symtable_add_register(table, name, &global->temp_vars[i], get_temp, set_temp);
	}

	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_cpu(device))
			continue;
		_cpu_debug_data *info = resource_pool_alloc_clear<_cpu_debug_data>(machine, __FILE__, __LINE__);
		cpu_get_class_header(device)->debug = info;
		info->device = device;
		info->flags = CPUDBG_OBSERVING | CPUDBG_HISTORY;
		info->min_insn_bytes = int32_t(device_get_info_int(device, CPUINFO_MIN_INSTRUCTION_BYTES));
		info->step_pc = NO_PC;
		info->stop_pc = NO_PC;
		// -1 means any interrupt line, and below any exception, so a request without a number
		// stops at the first one.
		info->stop_irq = -1;
		info->stop_exception = -1;
		info->trace.trace_over_target = NO_PC;
		info->read = reinterpret_cast<cpu_read_func>(device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_READ));
		info->write = reinterpret_cast<cpu_write_func>(device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_WRITE));
		info->readop = reinterpret_cast<cpu_readop_func>(device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_READOP));
		info->translate = reinterpret_cast<cpu_translate_func>(device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_TRANSLATE));
		info->disassemble = reinterpret_cast<cpu_disassemble_func>(device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_DISASSEMBLE));
		// The CPU's table is chained to the global one: its registers are looked up first, and
		// names such as wpaddr or temp0 are found through the parent.
		info->symtable = symtable_create(global->global_symtable, device);
		add_cpu_symbols(info);
	}

	global->visible_cpu = machine->firstcpu;
	debug_console_set_expression_context(debug_cpu_symbols(machine->firstcpu), &debug_expr_callbacks);
	if (machine->primary_screen != nullptr)
		video_screen_register_vblank_callback(machine->primary_screen, vblank_seen, nullptr);
	add_exit_callback(machine, debug_cpu_teardown);
}

void debug_cpu_teardown(running_machine *machine)
{
	_debugcpu_private *global = global_of(machine);
	// Without a record there is nothing to release. The machine-wide and per-CPU records
	// themselves belong to the resource pool, so only files, symbol tables, expressions and lists
	// need handling here.
	if (global == nullptr)
		return;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		_cpu_debug_data *info = debug_cpu_get_data(device);
		if (info == nullptr)
			continue;
		if (info->trace.file != nullptr)
			std::fclose(info->trace.file);
		info->trace.file = nullptr;
		free_text(machine, info->trace.action);
		info->trace.action = nullptr;
		if (info->symtable != nullptr)
			symtable_destroy(info->symtable);
		info->symtable = nullptr;
		// Removing by number always takes the head, because numbers are not shared between CPUs;
		// that shortens the list until it is empty.
		while (info->breakpoints != nullptr)
			debug_cpu_bp_remove(machine, info->breakpoints->number);
		// A reference to the list head in the record: each removal changes that head, which is how
		// the inner loop moves on and ends.
		for (_debug_cpu_watchpoint *&list : info->watchpoints)
			while (list != nullptr)
				debug_cpu_wp_remove(machine, list->number);
	}
	if (global->command_file != nullptr)
		std::fclose(global->command_file);
	global->command_file = nullptr;
	if (global->global_symtable != nullptr)
		symtable_destroy(global->global_symtable);
	global->global_symtable = nullptr;
}

/* ----- hooks ----- */

void debug_cpu_update_hook_state(running_device *device)
{
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(device);
	// The call-hook flag is dropped first and raised again only for a reason, so that a CPU with
	// nothing to watch runs at full speed. The platform debugger's flag is carried over.
	machine->debug_flags = (machine->debug_flags & MACHINE_DEBUG_OSD_ENABLED) | MACHINE_DEBUG_ENABLED;
	// An ignored CPU gets no hook. Neither does one whose machine has an event or a save or load
	// pending, so that nothing holds it up on its way there.
	if (info == nullptr || !(info->flags & CPUDBG_OBSERVING) || machine_scheduled_event_pending(machine) ||
	    machine_save_or_load_pending(machine))
		return;
	// A time stop asks for the hook only in the slice that reaches the stop time. With a stop at
	// 2.0 s, a slice that ends at 1.9 s runs without it.
	if (global->state == EXEC_STOPPED || (info->flags & 0x101fe) ||
	    ((info->flags & CPUDBG_STOP_TIME) && attotime_compare(info->stop_time, info->slice_end) <= 0))
		machine->debug_flags |= MACHINE_DEBUG_CALL_HOOK;
}

void debug_cpu_instruction_hook(running_device *device, offs_t curpc)
{
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (global == nullptr || info == nullptr)
		return;

	global->in_hook = true;
	// A ring: the running count modulo its size picks the slot, so the newest address overwrites
	// the oldest.
	info->pc_history[info->pc_history_count++ % DEBUG_HISTORY_SIZE] = curpc;

	// the trace line goes out before any stop, so the file shows where it stopped
	if (info->flags & CPUDBG_TRACING_ANY)
		perform_trace(info);

	// The tests run from callback to steps to stop conditions, and each is skipped once an earlier
	// one has stopped the machine, so one stop gives one reason.
	if (global->state != EXEC_STOPPED)
	{
		if ((info->flags & CPUDBG_HOOKED) && info->insn_callback(device, curpc))
			global->state = EXEC_STOPPED;

		if (global->state != EXEC_STOPPED && (info->flags & CPUDBG_STEPPING_ANY) &&
		    (info->step_pc == NO_PC || curpc == info->step_pc))
		{
			// Clearing the target makes the code at the end of the hook work out a new one for the
			// next step, which step over with a count depends on.
			info->step_pc = NO_PC;
			// After "step 1" the current instruction runs and the next hook brings the count to 0.
			// Redrawing at each step of a long run would be slow: with 1000 steps the views are
			// redrawn at 900, 800 and so on down to 200, then at every step.
			if (--info->steps_left == 0)
				global->state = EXEC_STOPPED;
			else if (!(info->flags & CPUDBG_STEPPING_OUT) && (info->steps_left < 200 || info->steps_left % 100 == 0))
				refresh_views(machine);
		}

		if (global->state != EXEC_STOPPED && (info->flags & (CPUDBG_STOP_TIME | CPUDBG_STOP_PC | CPUDBG_LIVE_BP)))
		{
			// the time only when a time stop asks for it: working it out costs more than the rest
			attotime now;
			if ((info->flags & CPUDBG_STOP_TIME) &&
			    attotime_compare(now = timer_current_time(machine), info->stop_time) >= 0)
			{
				show(machine, "Stopped at time interval %.1g\n", double(now.seconds) + double(now.attoseconds) * 1e-18);
				global->state = EXEC_STOPPED;
			}
			else if ((info->flags & CPUDBG_STOP_PC) && curpc == info->stop_pc)
			{
				show(machine, "Stopped at temporary breakpoint %X on CPU '%s'\n", unsigned(info->stop_pc),
				     dynstr_text(&device->tag));
				global->state = EXEC_STOPPED;
			}
			else if (info->flags & CPUDBG_LIVE_BP)
				check_breakpoints(info, curpc);
		}
	}

	if (global->state == EXEC_STOPPED)
		stopped_loop(device);

	// Comes after the stopped loop because the user may just have started the step there. curpc is
	// the instruction about to run, whose kind decides where this step ends.
	if ((info->flags & (CPUDBG_STEPPING_OVER | CPUDBG_STEPPING_OUT)) && info->step_pc == NO_PC)
		prepare_step_target(info, curpc);

	global->in_hook = false;
}

void debug_cpu_start_hook(running_device *device, attotime endtime)
{
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (global == nullptr || info == nullptr)
		return;

	// Called before the CPU runs its slice. Records which CPU is live, since a stop for that one
	// takes effect at once while a stop for another has to wait for its slice.
	global->live_cpu = device;
	info->slice_end = endtime;
	if (global->state != EXEC_STOPPED)
	{
		const osd_ticks_t now = osd_ticks_now();
		// While the machine runs, the views are redrawn at most four times a second, and only from
		// slices of the visible CPU.
		if (device == global->visible_cpu && int64_t(now) > global->last_view_refresh + int64_t(osd_ticks_rate() / 4))
		{
			debug_view_update_all(machine);
			debug_view_flush_pending_updates(machine);
			global->last_view_refresh = int64_t(now);
		}
		else if (device == global->break_cpu)
		{
			// A halt requested while this CPU was not running takes effect now; its first
			// instruction will enter the stopped loop.
			global->state = EXEC_STOPPED;
			global->break_cpu = nullptr;
		}

		if (global->vblank_seen)
		{
			// The first slice to start after a blank uses the mark up, so the break key is looked
			// at no more than once a frame.
			global->vblank_seen = false;
			if (info->flags & CPUDBG_STOP_VBLANK)
			{
				global->state = EXEC_STOPPED;
				show(machine, "Stopped at VBLANK\n");
			}
			else if (ui_input_pressed(machine, IPT_UI_DEBUG_BREAK))
				debug_cpu_halt_with_message(global->visible_cpu, "User-initiated break\n");
		}
	}
	// Has to be last, as the stops set above decide whether the hook is called in this slice.
	debug_cpu_update_hook_state(device);
}

void debug_cpu_stop_hook(running_device *device)
{
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);
	if (global == nullptr)
		return;
	_cpu_debug_data *info = debug_cpu_get_data(device);
	// "Run to next CPU" stops at the end of this slice rather than inside it. The state stays
	// stopped, so the next observed CPU to start a slice enters the loop at its first instruction.
	if (info != nullptr && (info->flags & CPUDBG_STOP_CONTEXT))
	{
		global->state = EXEC_STOPPED;
		reset_transient_flags(machine);
	}
	// Between slices no CPU is live, and debug_cpu_halt_with_message then leaves its request in
	// break_cpu.
	global->live_cpu = nullptr;
}

void debug_cpu_interrupt_hook(running_device *device, int irqline)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (info == nullptr || !(info->flags & CPUDBG_STOP_INTERRUPT) ||
	    (info->stop_irq != -1 && info->stop_irq != irqline))
		return;
	global_of(device->machine)->state = EXEC_STOPPED;
	show(device->machine, "Stopped on interrupt (CPU '%s', IRQ %d)\n", dynstr_text(&device->tag), irqline);
	debug_cpu_update_hook_state(device);
}

void debug_cpu_exception_hook(running_device *device, int exception)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (info == nullptr || !(info->flags & CPUDBG_STOP_EXCEPTION) ||
	    (info->stop_exception != -1 && info->stop_exception != exception))
		return;
	global_of(device->machine)->state = EXEC_STOPPED;
	show(device->machine, "Stopped on exception (CPU '%s', exception %d)\n", dynstr_text(&device->tag), exception);
	debug_cpu_update_hook_state(device);
}

void debugger_watchpoint_read_check(address_space *space, offs_t byteaddress, uint64_t mem_mask)
{
	watchpoint_match(space, WATCHPOINT_READ, byteaddress, 0, mem_mask);
	_cpu_debug_data *info = debug_cpu_get_data(space->device);
	if (info != nullptr && info->hotspots != nullptr)
		hotspot_record(info, space, byteaddress);
}

void debugger_watchpoint_write_check(address_space *space, offs_t byteaddress, uint64_t data, uint64_t mem_mask)
{
	watchpoint_match(space, WATCHPOINT_WRITE, byteaddress, data, mem_mask);
}

/* ----- queries ----- */

running_device *debug_cpu_get_visible_cpu(running_machine *machine)
{
	return global_of(machine)->visible_cpu;
}

int debugger_in_instruction_hook(running_machine *machine)
{
	// Also true while a watchpoint is being handled, as both use the same flag. Before setup there
	// is no record and the answer is no.
	_debugcpu_private *global = global_of(machine);
	return global != nullptr && global->in_hook;
}

bool debug_cpu_stopped(running_machine *machine)
{
	_debugcpu_private *global = global_of(machine);
	return global != nullptr && global->state == EXEC_STOPPED;
}

symbol_table *debug_cpu_global_symbols(running_machine *machine)
{
	return global_of(machine)->global_symtable;
}

symbol_table *debug_cpu_visible_symbols(running_machine *machine)
{
	return debug_cpu_symbols(global_of(machine)->visible_cpu);
}

symbol_table *debug_cpu_symbols(running_device *device)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	return info != nullptr ? info->symtable : nullptr;
}

/* ----- execution control ----- */

void debug_cpu_step(running_machine *machine, int numsteps)
{
	start_stepping(machine, CPUDBG_STEPPING, numsteps);
}

void debug_cpu_step_over(running_machine *machine, int numsteps)
{
	start_stepping(machine, CPUDBG_STEPPING_OVER, numsteps);
}

void debug_cpu_step_out(running_machine *machine)
{
	start_stepping(machine, CPUDBG_STEPPING_OUT, DEBUG_STEP_OUT_BUDGET);
}

void debug_cpu_run_to(running_machine *machine, offs_t targetpc)
{
	_cpu_debug_data *info = visible_info(machine);
	info->stop_pc = targetpc;
	info->flags |= CPUDBG_STOP_PC;
	resume(machine);
}

void debug_cpu_run_to_vblank(running_machine *machine)
{
	// A blank seen earlier must not count, or the machine would stop at the next slice and not at
	// the coming blank.
	global_of(machine)->vblank_seen = false;
	visible_info(machine)->flags |= CPUDBG_STOP_VBLANK;
	resume(machine);
}

void debug_cpu_run_to_interrupt(running_machine *machine, int irqline)
{
	_cpu_debug_data *info = visible_info(machine);
	info->stop_irq = irqline;
	info->flags |= CPUDBG_STOP_INTERRUPT;
	resume(machine);
}

void debug_cpu_run_to_exception(running_machine *machine, int exception)
{
	_cpu_debug_data *info = visible_info(machine);
	info->stop_exception = exception;
	info->flags |= CPUDBG_STOP_EXCEPTION;
	resume(machine);
}

void debug_cpu_run_for_time(running_machine *machine, uint64_t milliseconds)
{
	_cpu_debug_data *info = visible_info(machine);
	// Splits into whole seconds and a remainder: 1,500 ms gives 1 second and 500 thousandths of a
	// second in attoseconds. The stop time is absolute, counted from now.
	const attotime delay = attotime_make(seconds_t(milliseconds / 1000),
	                                     attoseconds_t(milliseconds % 1000) * (ATTOSECONDS_PER_SECOND / 1000));
	info->stop_time = attotime_add(timer_current_time(machine), delay);
	info->flags |= CPUDBG_STOP_TIME;
	resume(machine);
}

void debug_cpu_run_to_next_cpu(running_machine *machine)
{
	visible_info(machine)->flags |= CPUDBG_STOP_CONTEXT;
	resume(machine);
}

void debug_cpu_set_ignored(running_device *device, int ignore)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (info == nullptr)
		return;
	if (ignore)
	{
		// An ignored CPU gets no instruction hook, so it could not hold a stop itself. When it is
		// the live one, the machine is resumed and asked to stop at the next CPU.
		info->flags &= ~CPUDBG_OBSERVING;
		if (device == global_of(device->machine)->live_cpu)
			debug_cpu_run_to_next_cpu(device->machine);
	}
	else
		info->flags |= CPUDBG_OBSERVING;
}

void debug_cpu_halt_with_message(running_device *device, const char *format, ...)
{
	_debugcpu_private *global = global_of(device->machine);
	// A halt already pending for this CPU is not announced again, so repeated calls before its
	// slice print a single message.
	if (device == global->break_cpu)
		return;
	va_list args;
	va_start(args, format);
	show_v(device->machine, format, args);
	va_end(args);
	// The running CPU stops at its next instruction. For any other CPU the request waits in
	// break_cpu until its slice starts, and a later request for a different CPU replaces it.
	if (device == global->live_cpu)
	{
		global->state = EXEC_STOPPED;
		debug_cpu_update_hook_state(device);
	}
	else
		global->break_cpu = device;
}

/* ----- per-CPU settings ----- */

void debug_cpu_set_insn_callback(running_device *device, debug_instruction_hook_func callback)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	if (info == nullptr)
		return;
	// The callback is called before each instruction and stops the machine by returning nonzero.
	// The flag keeps the hook switched on for as long as a callback is set.
	info->insn_callback = callback;
	if (callback != nullptr)
		info->flags |= CPUDBG_HOOKED;
	else
		info->flags &= ~CPUDBG_HOOKED;
}

void debug_cpu_set_dasm_override(running_device *device, cpu_disassemble_func dasm_override)
{
	if (_cpu_debug_data *info = debug_cpu_get_data(device))
		info->dasm_override = dasm_override;
}

bool debug_cpu_translate_address(address_space *space, int intention, offs_t *address)
{
	// False means that the address has no mapping for this kind of access. A CPU without a
	// translator maps each address to itself, so the address is left as it is and the answer is
	// true.
	_cpu_debug_data *info = cpu_data_of_space(space);
	if (info != nullptr && info->translate != nullptr)
		return (*info->translate)(space->device, space->spacenum, intention, address) != 0;
	return true;
}

void debug_cpu_run_command_file(running_machine *machine, const char *filename)
{
	_debugcpu_private *global = global_of(machine);
	// A new file replaces the one in progress, whose remaining lines are not run. A null name only
	// closes it.
	if (global->command_file != nullptr)
		std::fclose(global->command_file);
	global->command_file = nullptr;
	global->command_line = 0;
	if (filename == nullptr)
		return;
	global->command_file = std::fopen(filename, "r");
	if (global->command_file == nullptr)
	{
		// With the machine running, a wrong name typed at the console gives a message; earlier
		// than that it ends the start with a fatal error.
		if (machine_get_phase(machine) == MACHINE_PHASE_RUNNING)
			show(machine, "Cannot open command file '%s'\n", filename);
		else
			throw emu_fatalerror("Cannot open command file '%s'", filename);
	}
}

/* ----- breakpoints ----- */

int debug_cpu_bp_add(running_device *device, offs_t address, parsed_expr *condition, const char *action)
{
	// Takes over the condition, which debug_cpu_bp_remove frees later, but copies the action text.
	// The device must be a CPU. Numbers are unique over all CPUs and are not handed out again
	// after a removal.
	running_machine *machine = device->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(device);
	_debug_cpu_breakpoint *bp = resource_pool_alloc_clear<_debug_cpu_breakpoint>(machine, __FILE__, __LINE__);
	bp->number = int32_t(global->next_bp_number++);
	bp->enabled = true;
	bp->address = address;
	bp->condition = condition;
	bp->action = action != nullptr ? copy_text(machine, action) : nullptr;
	bp->next = info->breakpoints;
	info->breakpoints = bp;
	bp_update_live(info);
	return bp->number;
}

bool debug_cpu_bp_remove(running_machine *machine, int bpnum)
{
	// The walk keeps a pointer to the link and not to the entry, so the head and a middle entry
	// are unlinked the same way. The search covers every CPU because a number alone names a
	// breakpoint.
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			for (_debug_cpu_breakpoint **link = &info->breakpoints; *link != nullptr; link = &(*link)->next)
				if ((*link)->number == bpnum)
				{
					_debug_cpu_breakpoint *bp = *link;
					*link = bp->next;
					if (bp->condition != nullptr)
						expr_free(bp->condition);
					free_text(machine, bp->action);
					resource_pool_remove(machine, bp);
					bp_update_live(info);
					return true;
				}
	return false;
}

bool debug_cpu_bp_set_enabled(running_machine *machine, int bpnum, int enable)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			for (_debug_cpu_breakpoint *bp = info->breakpoints; bp != nullptr; bp = bp->next)
				if (bp->number == bpnum)
				{
					bp->enabled = enable != 0;
					bp_update_live(info);
					return true;
				}
	return false;
}

/* ----- watchpoints ----- */

int debug_cpu_wp_add(address_space *space, int type, offs_t address, offs_t length, parsed_expr *condition,
                     const char *action)
{
	running_machine *machine = space->machine;
	_debugcpu_private *global = global_of(machine);
	_cpu_debug_data *info = debug_cpu_get_data(space->device);
	_debug_cpu_watchpoint *wp = resource_pool_alloc_clear<_debug_cpu_watchpoint>(machine, __FILE__, __LINE__);
	wp->number = int32_t(global->next_wp_number++);
	wp->enabled = true;
	wp->type = uint8_t(type);
	// Address and length come in the space's own units and are kept in bytes, which is what the
	// memory system reports to the checks.
	wp->address = memory_address_to_byte(space, address) & space->bytemask;
	wp->length = memory_address_to_byte(space, length);
	wp->condition = condition;
	wp->action = action != nullptr ? copy_text(machine, action) : nullptr;
	wp->next = info->watchpoints[space->spacenum];
	// Watchpoints are kept per space, and the switches are worked out after the new one is in the
	// list, or its accesses would go unreported.
	info->watchpoints[space->spacenum] = wp;
	wp_update_switches(info, space->spacenum);
	return wp->number;
}

bool debug_cpu_wp_remove(running_machine *machine, int wpnum)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
				for (_debug_cpu_watchpoint **link = &info->watchpoints[spacenum]; *link != nullptr;
				     link = &(*link)->next)
					if ((*link)->number == wpnum)
					{
						_debug_cpu_watchpoint *wp = *link;
						*link = wp->next;
						free_watchpoint(machine, wp);
						wp_update_switches(info, spacenum);
						return true;
					}
	return false;
}

bool debug_cpu_wp_set_enabled(running_machine *machine, int wpnum, int enable)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
				for (_debug_cpu_watchpoint *wp = info->watchpoints[spacenum]; wp != nullptr; wp = wp->next)
					if (wp->number == wpnum)
					{
						wp->enabled = enable != 0;
						wp_update_switches(info, spacenum);
						return true;
					}
	return false;
}

/* ----- hotspots ----- */

bool debug_cpu_hotspots_start(running_device *device, int numspots, int threshhold)
{
	running_machine *machine = device->machine;
	_cpu_debug_data *info = debug_cpu_get_data(device);
	// the new table first: one that cannot be had leaves the tracking as it was
	_debug_hotspot_entry *table = nullptr;
	// A count of 0 switches the tracking off: the table stays null and replaces the old one below.
	if (numspots > 0)
	{
		try
		{
			table = resource_pool_alloc_array<_debug_hotspot_entry>(machine, uint32_t(numspots), __FILE__, __LINE__);
		}
		catch (const std::bad_alloc &)
		{
			show(machine, "Not enough memory for a hotspot table of %d slots\n", numspots);
			return false;
		}
		// All ones marks each slot as free, which is the pattern hotspot_in_use compares with.
		std::memset(static_cast<void *>(table), 0xff, sizeof(_debug_hotspot_entry) * size_t(numspots));
	}
	if (info->hotspots != nullptr)
		resource_pool_remove(machine, info->hotspots);
	info->hotspots = table;
	if (numspots > 0)
	{
		info->hotspot_slots = numspots;
		info->hotspot_threshold = threshhold;
	}
	// Reads have to be reported as soon as a table exists and no longer once it is gone, unless a
	// read watchpoint still needs them.
	wp_update_switches(info, ADDRESS_SPACE_PROGRAM);
	return true;
}

/* ----- memory access ----- */

uint8_t debug_peek8(address_space *space, offs_t address, int translate)
{
	return uint8_t(peek_sized<1>(space, address, translate));
}
uint16_t debug_peek16(address_space *space, offs_t address, int translate)
{
	return uint16_t(peek_sized<2>(space, address, translate));
}
uint32_t debug_peek32(address_space *space, offs_t address, int translate)
{
	return uint32_t(peek_sized<4>(space, address, translate));
}
uint64_t debug_peek64(address_space *space, offs_t address, int translate)
{
	return peek_sized<8>(space, address, translate);
}

uint64_t debug_peek(address_space *space, offs_t address, int size, int translate)
{
	switch (size)
	{
		case 1: return debug_peek8(space, address, translate);
		case 2: return debug_peek16(space, address, translate);
		case 4: return debug_peek32(space, address, translate);
		case 8: return debug_peek64(space, address, translate);
	}
	// Any other size reads nothing and gives all ones, in the width asked for when that is
	// possible and in 64 bits otherwise.
	return all_ones(size > 0 && size <= 8 ? size : 8);
}

void debug_peek_block(address_space *space, offs_t address, uint32_t length, int translate, uint8_t *buffer)
{
	const _cpu_debug_data *info = debug_cpu_get_data(space->device);
	// A read handler or a translation may treat each address differently, so the bytes then have
	// to go through the full peek one at a time.
	if (info != nullptr && (info->read != nullptr || (translate && info->translate != nullptr)))
	{
		for (uint32_t i = 0; i < length; i++)
			buffer[i] = debug_peek8(space, address + i, translate);
		return;
	}
	// nothing of the CPU's own in the way: the accessor alone, one switch for the block
	set_debugger_access(space, true);
	for (uint32_t i = 0; i < length; i++)
		buffer[i] = space->accessors.read_byte(space, (address + i) & space->logbytemask);
	set_debugger_access(space, false);
}

void debug_poke8(address_space *space, offs_t address, uint8_t data, int translate)
{
	poke_sized<1>(space, address, data, translate);
}
void debug_poke16(address_space *space, offs_t address, uint16_t data, int translate)
{
	poke_sized<2>(space, address, data, translate);
}
void debug_poke32(address_space *space, offs_t address, uint32_t data, int translate)
{
	poke_sized<4>(space, address, data, translate);
}
void debug_poke64(address_space *space, offs_t address, uint64_t data, int translate)
{
	poke_sized<8>(space, address, data, translate);
}

void debug_poke(address_space *space, offs_t address, int size, uint64_t data, int translate)
{
	switch (size)
	{
		case 1: debug_poke8(space, address, uint8_t(data), translate); break;
		case 2: debug_poke16(space, address, uint16_t(data), translate); break;
		case 4: debug_poke32(space, address, uint32_t(data), translate); break;
		case 8: debug_poke64(space, address, data, translate); break;
	}
}

uint64_t debug_read_opcode(address_space *space, offs_t address, int size, int arg)
{
	// Reads what the CPU would fetch, opcodes or arguments. The CPU's own opcode reader is asked
	// first, with the untranslated address, and its answer is final if it gives one.
	_cpu_debug_data *info = cpu_data_of_space(space);
	address &= space->logbytemask;
	if (info != nullptr && info->readop != nullptr)
	{
		uint64_t value;
		set_debugger_access(space, true);
		if (info->readop(space->device, address, size, &value))
		{
			set_debugger_access(space, false);
			return value;
		}
	}

	const int buswidth = space->dbits / 8;
	// A value wider than the bus is read as two halves. This happens before translation, so each
	// half is translated by itself and may lie in a different page.
	if (size > buswidth)
	{
		const int half = size / 2;
		const uint64_t first = debug_read_opcode(space, address, half, arg);
		const uint64_t second = debug_read_opcode(space, address + half, half, arg);
		set_debugger_access(space, false);
		if (space->endianness == ENDIANNESS_LITTLE)
			return first | (second << (4 * size));
		return (first << (4 * size)) | second;
	}

	if (info != nullptr && info->translate != nullptr &&
	    !info->translate(space->device, space->spacenum, TRANSLATE_FETCH_DEBUG, &address))
	{
		set_debugger_access(space, false);
		return all_ones(size);
	}

	address &= space->bytemask;
	offs_t swizzle;
	// The key is size plus ten times the bus width, both in bytes, so 42 is a word on a 32-bit
	// bus. The swizzle turns a big-endian address into its place in a unit stored lowest byte
	// first: a byte at 0x1001 on a 32-bit bus is fetched from 0x1001 ^ 3 = 0x1002.
	switch (size + 10 * buswidth)
	{
		case 11: swizzle = 0; break;
		case 21: swizzle = 1; break;
		case 22: swizzle = 0; break;
		case 41: swizzle = 3; break;
		case 42: swizzle = 2; break;
		case 44: swizzle = 0; break;
		case 81: swizzle = 7; break;
		case 82: swizzle = 6; break;
		case 84: swizzle = 4; break;
		case 88: swizzle = 0; break;
		default: throw emu_fatalerror("debug_read_opcode: unknown type = %d", size + 10 * buswidth);
	}
	if (space->endianness == ENDIANNESS_BIG)
		address ^= swizzle;

	set_debugger_access(space, true);
	uint64_t result;
	// An unaligned fetch joins two aligned ones. In a little-endian space 4 bytes at 0x1001 have k
	// = 1 and take the first unit shifted right by 8 and the second shifted left by 24; the mask
	// then removes what lies above the size.
	const offs_t k = address & offs_t(size - 1);
	if (k == 0)
		result = read_direct_sized(space, address, size, arg);
	else
	{
		const uint64_t first = read_direct_sized(space, address - k, size, arg);
		const uint64_t second = read_direct_sized(space, address - k + size, size, arg);
		if (space->endianness == ENDIANNESS_LITTLE)
			result = (first >> (8 * k)) | (second << (8 * (size - k)));
		else
			result = (first << (8 * k)) | (second >> (8 * (size - k)));
		result &= all_ones(size);
	}
	set_debugger_access(space, false);
	return result;
}

uint64_t debug_direct_read(address_space *space, int decrypted, offs_t address, int size)
{
	// Goes straight to the memory behind the address, with no translation and no handlers, so
	// looking has no side effects. A missing space reads as all ones.
	if (space == nullptr)
		return all_ones(valid_size(size) ? size : 8);
	return direct_read_bytes(space, decrypted, memory_address_to_byte(space, address), size);
}

void debug_direct_write(address_space *space, int decrypted, offs_t address, int size, uint64_t data)
{
	if (space != nullptr)
		direct_write_bytes(space, decrypted, memory_address_to_byte(space, address), size, data);
}

uint64_t debug_region_read(running_machine *machine, const char *tag, offs_t address, int size)
{
	region_info *region = find_region(machine, tag);
	if (region == nullptr)
		return all_ones(valid_size(size) ? size : 8);
	return region_read_bytes(machine, region, address, size);
}

void debug_region_write(running_machine *machine, const char *tag, offs_t address, int size, uint64_t data)
{
	if (region_info *region = find_region(machine, tag))
		region_write_bytes(machine, region, address, size, data);
}

EXPRERR debug_expr_check_space(void *param, const char *name, int space)
{
	running_machine *machine = static_cast<running_machine *>(param);
	// Called for a memory reference before it is used, so a wrong name or a CPU without that space
	// can be reported as an error instead of reading as all ones. A reference without a name means
	// the visible CPU.
	if (space >= EXPSPACE_PROGRAM_LOGICAL && space <= EXPSPACE_RAMWRITE)
	{
		bool unknown;
		expression_device(machine, name, &unknown);
		if (unknown)
			return EXPRERR_INVALID_MEMORY_NAME;
		if (expression_space(machine, name, space) == nullptr)
			return EXPRERR_NO_SUCH_MEMORY_SPACE;
	}
	else if (space == EXPSPACE_REGION)
	{
		// A region has no default as a CPU has, so its name is required.
		if (name == nullptr)
			return EXPRERR_MISSING_MEMORY_NAME;
		if (find_region(machine, name) == nullptr)
			return EXPRERR_INVALID_MEMORY_NAME;
	}
	return EXPRERR_NONE;
}

uint64_t debug_expr_read(void *param, const char *name, int space, uint32_t address, int size)
{
	running_machine *machine = static_cast<running_machine *>(param);
	if (space >= EXPSPACE_PROGRAM_LOGICAL && space <= EXPSPACE_SPACE3_PHYSICAL)
	{
		address_space *target = expression_space(machine, name, space);
		if (target == nullptr || !valid_size(size))
			return all_ones(valid_size(size) ? size : 8);
		// Only the logical spaces are translated; a physical one goes to the bus address as given.
		// The address is in the space's units and the peek wants bytes.
		return debug_peek(target, memory_address_to_byte(target, address), size, space <= EXPSPACE_SPACE3_LOGICAL);
	}
	// The opcode space reads the decrypted view; the other looks at the plain memory behind the
	// read map.
	if (space == EXPSPACE_OPCODE || space == EXPSPACE_RAMWRITE)
		return debug_direct_read(expression_space(machine, name, space), space == EXPSPACE_OPCODE, address, size);
	if (space == EXPSPACE_REGION && name != nullptr)
		return debug_region_read(machine, name, address, size);
	return all_ones(valid_size(size) ? size : 8);
}

void debug_expr_write(void *param, const char *name, int space, uint32_t address, int size, uint64_t data)
{
	running_machine *machine = static_cast<running_machine *>(param);
	if (space >= EXPSPACE_PROGRAM_LOGICAL && space <= EXPSPACE_SPACE3_PHYSICAL)
	{
		address_space *target = expression_space(machine, name, space);
		if (target != nullptr && valid_size(size))
			debug_poke(target, memory_address_to_byte(target, address), size, data, space <= EXPSPACE_SPACE3_LOGICAL);
	}
	else if (space == EXPSPACE_OPCODE || space == EXPSPACE_RAMWRITE)
		debug_direct_write(expression_space(machine, name, space), space == EXPSPACE_OPCODE, address, size, data);
	else if (space == EXPSPACE_REGION && name != nullptr)
		debug_region_write(machine, name, address, size, data);
}

const expr_callbacks debug_expr_callbacks = { debug_expr_read, debug_expr_write, debug_expr_check_space };

/* ----- disassembly and tracing ----- */

void debug_cpu_fetch_opcodes(address_space *space, offs_t pcbyte, uint8_t *opbuf, uint8_t *argbuf)
{
	running_device *device = space->device;
	int maxbytes = int(device_get_info_int(device, CPUINFO_MAX_INSTRUCTION_BYTES));
	// The CPU's longest instruction is raised to the minimum fetch, so a disassembler that looks a
	// little ahead finds real bytes, and cut to what the buffers hold.
	if (maxbytes < DASM_MIN_FETCH)
		maxbytes = DASM_MIN_FETCH;
	if (maxbytes > DEBUG_DASM_BYTES)
		maxbytes = DEBUG_DASM_BYTES;
	std::memset(opbuf, 0, DEBUG_DASM_BYTES);
	std::memset(argbuf, 0, DEBUG_DASM_BYTES);
	pcbyte &= space->bytemask;
	// Stops at the end of the space instead of wrapping to 0. With a mask of 0xffff and pcbyte
	// 0xfffe two bytes are read, and the rest of both buffers stays zero.
	if (offs_t(maxbytes - 1) > space->bytemask - pcbyte)
		maxbytes = int(space->bytemask - pcbyte) + 1;
	for (int i = 0; i < maxbytes; i++)
	{
		// Opcode and argument bytes are read separately because an encrypted CPU may see different
		// values for the two at the same address.
		opbuf[i] = uint8_t(debug_read_opcode(space, pcbyte + i, 1, false));
		argbuf[i] = uint8_t(debug_read_opcode(space, pcbyte + i, 1, true));
	}
}

uint32_t debug_cpu_dasm_one(running_device *device, char *buffer, offs_t pc, const uint8_t *oprom, const uint8_t *opram)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	uint32_t result = 0;
	// A result of 0 means "not handled": the override may leave an instruction to the CPU's own
	// disassembler, and that one may leave it to the plain hex output below.
	if (info != nullptr && info->dasm_override != nullptr)
		result = info->dasm_override(device, buffer, pc, oprom, opram, 0);
	if (result == 0 && info != nullptr && info->disassemble != nullptr)
		result = info->disassemble(device, buffer, pc, oprom, opram, 0);
	if (result != 0)
		return result;

	const int length = info != nullptr ? info->min_insn_bytes : 1;
	uint64_t unit = 0;
	// Builds the unit with byte 0 lowest, so the two bytes 34 12 print as $1234. A length other
	// than 2, 4 or 8 prints the first byte alone.
	for (int i = length == 2 || length == 4 || length == 8 ? length - 1 : 0; i >= 0; i--)
		unit = (unit << 8) | oprom[i];
	switch (length)
	{
		case 2: std::sprintf(buffer, "$%04X", unsigned(unit)); break;
		case 4: std::sprintf(buffer, "$%08X", unsigned(unit)); break;
		case 8: std::sprintf(buffer, "$%08X%08X", unsigned(unit >> 32), unsigned(unit)); break;
		default: std::sprintf(buffer, "$%02X", unsigned(oprom[0])); break;
	}
	// Returns the length without any flags, so stepping treats such an instruction as an ordinary
	// one.
	return uint32_t(length);
}

void debug_cpu_set_trace(running_device *device, FILE *file, int trace_over, const char *action)
{
	running_machine *machine = device->machine;
	_cpu_debug_data *info = debug_cpu_get_data(device);
	// The trace owns its file from this call on and closes it when another replaces it, when
	// tracing ends or at teardown. A null file ends the tracing.
	if (info->trace.file != nullptr)
		std::fclose(info->trace.file);
	free_text(machine, info->trace.action);
	info->trace.action = nullptr;
	info->trace.file = file;
	// A target left over from an earlier trace would keep the new one silent until that address
	// came up.
	info->trace.trace_over_target = NO_PC;
	if (action != nullptr)
		info->trace.action = copy_text(machine, action);
	// Exactly one of the two tracing flags is set while a file is open, and neither without one;
	// the hook relies on this when it writes to the file without testing it.
	if (file == nullptr)
		info->flags &= ~CPUDBG_TRACING_ANY;
	else if (trace_over)
		info->flags = (info->flags & ~CPUDBG_TRACING) | CPUDBG_TRACING_OVER;
	else
		info->flags = (info->flags & ~CPUDBG_TRACING_OVER) | CPUDBG_TRACING;
}

void debug_cpu_trace_text(running_device *device, const char *format, ...)
{
	_cpu_debug_data *info = debug_cpu_get_data(device);
	// Does nothing for a CPU that is not being traced, so callers need not ask first.
	if (info == nullptr || info->trace.file == nullptr)
		return;
	va_list args;
	va_start(args, format);
	std::vfprintf(info->trace.file, format, args);
	va_end(args);
}

void debug_cpu_flush_traces(running_machine *machine)
{
	// only the live machine has records left; one already freed has no files
	if (!machine_is_valid(machine) || global_of(machine) == nullptr)
		return;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			if (info->trace.file != nullptr)
				std::fflush(info->trace.file);
}
