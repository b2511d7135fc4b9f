// debugcmd.cpp - the debugger's command set: registration, the parameter
// helpers, the general commands, execution control, CPU selection, tracing,
// the PC history, breakpoints, watchpoints and hotspots.
#include "emu/debug/debugcmd.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debughlp.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Bounds both the scan in add_globals and the array below, so a global whose state index is 1000
// or higher gets no symbol.
constexpr int MAX_GLOBALS = 1000;
// Two limits apply to "symlist": how many table entries it looks at, and how many register names
// it collects. Reaching either ends the collection quietly, and what was found so far is printed.
constexpr int MAX_SYMLIST_INDEX = 100000;
constexpr int MAX_SYMLIST_NAMES = 1000;

// A machine global as a symbol: where it lives and its size in bytes.
struct debug_global_entry
{
	void *   base;
	uint32_t size;
};
// The symbols registered by add_globals carry pointers into this array as their ref, so it has
// static storage and its elements must not move while a symbol table uses them. Slots are numbered
// by state index, which leaves slots of skipped entries unused.
debug_global_entry global_array[MAX_GLOBALS];

// Indexed by address space number, so the order must follow the ADDRESS_SPACE_ constants that the
// command table passes as ref.
const char *const space_names[ADDRESS_SPACES] = { "program", "data", "I/O", "space 3" };

// The text belongs to the device's own tag, so the pointer is for immediate use in a message and
// must not be freed.
const char *tag_of(running_device *device)
{
	return dynstr_text(&device->tag);
}

// Requires debugger data as well as the CPU type. Callers depend on this: after a true result they
// dereference debug_cpu_get_data without another null test.
bool is_cpu(running_device *device)
{
	return device->type == cpu_device_get_info && debug_cpu_get_data(device) != nullptr;
}

/* ----- symbols ----- */

uint64_t execute_min(void *, void *, uint32_t, const uint64_t *param)
{
	// The comparison is unsigned, here and in execute_max, so a negative value counts as a very
	// large one: min(-1, 5) gives 5. Reading param[1] needs no check because the function is
	// registered with exactly two parameters.
	return (param[0] < param[1]) ? param[0] : param[1];
}

uint64_t execute_max(void *, void *, uint32_t, const uint64_t *param)
{
	return (param[0] > param[1]) ? param[0] : param[1];
}

// The three arguments arrive as finished values, so this selects between two results and does not
// keep the unselected argument from being evaluated.
uint64_t execute_if(void *, void *, uint32_t, const uint64_t *param)
{
	return param[0] ? param[1] : param[2];
}

// Getter behind the "." symbols; ref is the global_array slot given at registration. The width of
// the read follows the recorded size, and a size other than 1, 2, 4 or 8 reads as all ones.
uint64_t global_get(void *, void *ref)
{
	const debug_global_entry *global = static_cast<const debug_global_entry *>(ref);
	switch (global->size)
	{
		case 1: return *static_cast<const uint8_t *>(global->base);
		case 2: return *static_cast<const uint16_t *>(global->base);
		case 4: return *static_cast<const uint32_t *>(global->base);
		case 8: return *static_cast<const uint64_t *>(global->base);
	}
	return ~uint64_t(0);
}

// Counterpart of global_get. The value is cut to the size of the global, so writing 1FF to a
// one-byte global stores FF; with a size not listed here nothing is written.
void global_set(void *, void *ref, uint64_t value)
{
	const debug_global_entry *global = static_cast<const debug_global_entry *>(ref);
	switch (global->size)
	{
		case 1: *static_cast<uint8_t *>(global->base) = uint8_t(value); break;
		case 2: *static_cast<uint16_t *>(global->base) = uint16_t(value); break;
		case 4: *static_cast<uint32_t *>(global->base) = uint32_t(value); break;
		case 8: *static_cast<uint64_t *>(global->base) = value; break;
	}
}

// Walks the saved-state registry by index until it runs out of entries and publishes the
// single-valued globals as readable and writable symbols. It sees just what is registered at the
// time of the call.
void add_globals(running_machine *machine, symbol_table *table)
{
	for (int i = 0; i < MAX_GLOBALS; i++)
	{
		void *base;
		uint32_t valsize, valcount;
		const char *key = state_get_indexed_entry(machine, i, &base, &valsize, &valcount);
		if (key == nullptr)
			break;
		// the memory system keys globals "globals/<index>/<name>"
		if (valcount != 1 || (std::strncmp(key, "globals/", 8) != 0 && std::strstr(key, "/globals/") == nullptr))
			continue;
		// The slot must be filled before its address is registered as the symbol's ref, since both
		// accessors work from nothing but that slot.
		global_array[i].base = base;
		global_array[i].size = valsize;
		// The last path component becomes the symbol name, so "globals/0/score" turns into
		// ".score". Both accepted key forms contain a slash, which is why the strrchr result can
		// be used without a null test.
		const std::string name = std::string(".") + (std::strrchr(key, '/') + 1);
		symtable_add_register(table, name.c_str(), &global_array[i], global_get, global_set);
	}
}

/* ----- parameter helpers ----- */

void report_expression_error(running_machine *machine, const char *param, EXPRERR err)
{
	// The second line is indented by 21 characters, the length of "Error in expression: ", plus
	// the error offset, which puts the caret under the offending character. Changing the first
	// text means changing that indent too. The caret has no newline, so the error text follows on
	// the same line.
	debug_console_printf(machine, "Error in expression: %s\n", param);
	debug_console_printf(machine, "                     %*s^", int(EXPRERR_ERROR_OFFSET(err)), "");
	debug_console_printf(machine, "%s\n", expr_error_text(err));
}

// The CPU of a list of parameters, all resolved before any is used.
bool resolve_cpus(running_machine *machine, int params, const char **param, running_device **cpus)
{
	// Stops at the first name that fails, leaving the rest of cpus unset, so a caller must not use
	// the array after false. It needs room for params entries.
	for (int i = 0; i < params; i++)
		if (!command_param_cpu(machine, param[i], &cpus[i]))
			return false;
	return true;
}

/* ----- general commands ----- */

void execute_help(running_machine *machine, int, int params, const char **param)
{
	debug_console_printf_wrapped(machine, 80, "%s\n", debug_help_lookup(params == 0 ? "" : param[0]));
}

// Evaluates the whole parameter list before printing, so an error in a later expression gives its
// report and no partial line of values. The array relies on the command table allowing no more
// than MAX_COMMAND_PARAMS parameters.
void execute_print(running_machine *machine, int, int params, const char **param)
{
	uint64_t values[MAX_COMMAND_PARAMS];
	for (int i = 0; i < params; i++)
		if (!command_param_number(machine, param[i], &values[i]))
			return;
	std::string text;
	for (int i = 0; i < params; i++)
		text += hex64_format(values[i], 0);
	debug_console_printf(machine, "%s\n", text.c_str());
}

// The values after the format and the formatted text; false after a report.
bool format_items(running_machine *machine, int params, const char **param, std::string &text)
{
	// Parameter 0 is the format, so the value of parameter i lands in slot i - 1 and the formatter
	// is told of params - 1 values.
	uint64_t values[MAX_COMMAND_PARAMS];
	for (int i = 1; i < params; i++)
		if (!command_param_number(machine, param[i], &values[i - 1]))
			return false;
	return console_mini_printf(machine, text, param[0], params - 1, values);
}

// The finished text is passed as an argument of "%s", here and in the two commands after it. Used
// as the format itself, a percent sign produced by "%%" would be interpreted a second time.
void execute_printf(running_machine *machine, int, int params, const char **param)
{
	std::string text;
	if (format_items(machine, params, param, text))
		debug_console_printf(machine, "%s\n", text.c_str());
}

// Unlike "printf" this adds no newline, so the user's format has to contain "\n" where a line
// should end.
void execute_logerror(running_machine *machine, int, int params, const char **param)
{
	std::string text;
	if (format_items(machine, params, param, text))
		logerror("%s", text.c_str());
}

// Without a running trace on the visible CPU the command ends before its parameters are evaluated.
// Expressions with side effects therefore do nothing then, and mistakes in them go unreported.
void execute_tracelog(running_machine *machine, int, int params, const char **param)
{
	running_device *cpu = debug_cpu_get_visible_cpu(machine);
	const _cpu_debug_data *info = cpu != nullptr ? debug_cpu_get_data(cpu) : nullptr;
	if (info == nullptr || info->trace.file == nullptr)
		return;
	std::string text;
	if (format_items(machine, params, param, text))
		debug_cpu_trace_text(cpu, "%s", text.c_str());
}

void execute_quit(running_machine *machine, int, int, const char **)
{
	channel_printf_error("Exited via the debugger\n");
	machine_schedule_exit(machine);
}

// Evaluates the expression just for its side effects, such as an assignment. The value is dropped,
// and a syntax error has already been reported by the helper.
void execute_do(running_machine *machine, int, int, const char **param)
{
	uint64_t dummy;
	command_param_number(machine, param[0], &dummy);
}

void execute_source(running_machine *machine, int, int, const char **param)
{
	debug_cpu_run_command_file(machine, param[0]);
}

void execute_softreset(running_machine *machine, int, int, const char **)
{
	machine_schedule_soft_reset(machine);
}

void execute_hardreset(running_machine *machine, int, int, const char **)
{
	machine_schedule_hard_reset(machine);
}

// Without parameters the active screens are saved under names chosen by the video code; with a
// name, one screen is saved to that file, screen 0 unless a second parameter gives another.
void execute_snap(running_machine *machine, int, int params, const char **param)
{
	if (params == 0)
	{
		video_save_active_screen_snapshots(machine);
		debug_console_printf(machine, "Saved snapshot\n");
		return;
	}

	// The screen number is read as plain decimal and not through the expression evaluator. Text
	// that does not start with a number gives 0, hence the first screen.
	const int scrnum = (params > 1) ? std::atoi(param[1]) : 0;
	running_device *screen = nullptr;
	int index = 0;
	// The index advances on screen devices alone, so 1 means the second screen however many other
	// devices precede it. A negative or too large number matches none and leaves screen null.
	for (running_device *device = machine->devicelist.head; device != nullptr && screen == nullptr;
	     device = device->next)
		if (device->type == video_screen_get_info && index++ == scrnum)
			screen = device;
	// A screen that exists but is not live is refused with the same message as a number that does
	// not exist.
	if (screen == nullptr || !render_is_live_screen(screen))
	{
		debug_console_printf(machine, "Invalid screen number '%d'\n", scrnum);
		return;
	}

	std::string name = param[0];
	// The extension is added when ".png" occurs nowhere in the name. Messages keep showing the
	// name as the user typed it.
	if (name.find(".png") == std::string::npos)
		name += ".png";
	voxa_file *file;
	const uint32_t flags = FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE;
	if (voxa_file_open("snapshot_directory", name.c_str(), flags, &file) != FILERR_NONE)
	{
		debug_console_printf(machine, "Error creating file '%s'\n", param[0]);
		return;
	}
	const png_error err = video_screen_save_snapshot(machine, screen, file);
	// A picture that failed to write is closed without a commit; the commit below is reached just
	// for a complete one.
	if (err != PNGERR_NONE)
	{
		voxa_file_close(file);
		debug_console_printf(machine, "Error creating file '%s'\n", param[0]);
		return;
	}
	if (voxa_file_commit(file) != FILERR_NONE)
	{
		debug_console_printf(machine, "Error creating file '%s'\n", param[0]);
		return;
	}
	debug_console_printf(machine, "Saved screen #%d snapshot as '%s'\n", scrnum, param[0]);
}

void execute_memdump(running_machine *machine, int, int params, const char **param)
{
	// The name goes straight to fopen, so a relative one is taken from the current directory and
	// not from a configured path such as "snap" uses.
	const char *filename = (params == 0) ? "memdump.log" : param[0];
	debug_console_printf(machine, "Dumping memory to %s\n", filename);
	if (FILE *file = std::fopen(filename, "w"))
	{
		memory_dump(machine, file);
		std::fclose(file);
	}
}

// Works in two passes: it collects the register names and sorts them, then looks each one up again
// to read and print its value.
void execute_symlist(running_machine *machine, int, int params, const char **param)
{
	symbol_table *table;
	if (params > 0)
	{
		running_device *cpu;
		if (!command_param_cpu(machine, param[0], &cpu))
			return;
		table = debug_cpu_symbols(cpu);
		debug_console_printf(machine, "CPU '%s' symbols:\n", tag_of(cpu));
	}
	else
	{
		table = debug_cpu_global_symbols(machine);
		debug_console_printf(machine, "Global symbols:\n");
	}

	std::vector<const char *> names;
	for (int index = 0; index < MAX_SYMLIST_INDEX && names.size() < MAX_SYMLIST_NAMES; index++)
	{
		const symbol_entry *entry;
		const char *name = symtable_entry_at(table, index, &entry);
		if (name == nullptr)
			break;
		// Functions such as "min" share the table but have no value that could be read without
		// arguments, so they are left out.
		if (entry->type == SMT_REGISTER)
			names.push_back(name);
	}
	// The vector holds pointers, and the default ordering would sort by address; the lambda
	// compares the text they point to.
	std::sort(names.begin(), names.end(), [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });

	for (const char *name : names)
	{
		const symbol_entry *entry = symtable_lookup(table, name);
		if (entry == nullptr)
			continue;
		// The getter is given the owner of the table that holds the entry, taken from the entry
		// itself and not from the table the search began in. A missing setter is what marks a
		// symbol as read-only.
		const uint64_t value = entry->info.reg.getter(symtable_get_owner(entry->table), entry->ref);
		debug_console_printf(machine, "%s = %s%s\n", name, hex64_format(value, 0),
		                     entry->info.reg.setter == nullptr ? "  (read-only)" : "");
	}
}

/* ----- execution ----- */

void execute_step(running_machine *machine, int, int params, const char **param)
{
	// The default must be set before the call, because command_param_number leaves the variable
	// alone when the parameter is absent. The same pattern serves the other commands with optional
	// numbers.
	uint64_t steps = 1;
	if (command_param_number(machine, params > 0 ? param[0] : nullptr, &steps))
		debug_cpu_step(machine, int(uint32_t(steps)));
}

void execute_over(running_machine *machine, int, int params, const char **param)
{
	uint64_t steps = 1;
	if (command_param_number(machine, params > 0 ? param[0] : nullptr, &steps))
		debug_cpu_step_over(machine, int(uint32_t(steps)));
}

void execute_out(running_machine *machine, int, int, const char **)
{
	debug_cpu_step_out(machine);
}

void execute_go(running_machine *machine, int, int params, const char **param)
{
	// All ones is what debug_cpu_run_to receives when no address was typed, after the cast to
	// offs_t. An address wider than offs_t loses its upper bits.
	uint64_t addr = ~uint64_t(0);
	if (command_param_number(machine, params > 0 ? param[0] : nullptr, &addr))
		debug_cpu_run_to(machine, offs_t(addr));
}

void execute_go_vblank(running_machine *machine, int, int, const char **)
{
	debug_cpu_run_to_vblank(machine);
}

void execute_go_interrupt(running_machine *machine, int, int params, const char **param)
{
	// The 64-bit default of all ones becomes -1 through the two casts, so a plain "gint" passes
	// line -1 on.
	uint64_t irqline = ~uint64_t(0);
	if (command_param_number(machine, params > 0 ? param[0] : nullptr, &irqline))
		debug_cpu_run_to_interrupt(machine, int(uint32_t(irqline)));
}

void execute_go_time(running_machine *machine, int, int params, const char **param)
{
	// Passed on in full 64 bits, unlike the step counts and the interrupt line, which are cut to
	// 32.
	uint64_t milliseconds = ~uint64_t(0);
	if (command_param_number(machine, params > 0 ? param[0] : nullptr, &milliseconds))
		debug_cpu_run_for_time(machine, milliseconds);
}

void execute_next(running_machine *machine, int, int, const char **)
{
	debug_cpu_run_to_next_cpu(machine);
}

/* ----- CPU selection ----- */

void execute_focus(running_machine *machine, int, int, const char **param)
{
	running_device *cpu;
	if (!command_param_cpu(machine, param[0], &cpu))
		return;
	// The chosen CPU is made observed before the others are ignored, so at no point in between are
	// all CPUs ignored.
	debug_cpu_set_ignored(cpu, false);
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device != cpu && is_cpu(device))
			debug_cpu_set_ignored(device, true);
	debug_console_printf(machine, "Now focused on CPU '%s'\n", tag_of(cpu));
}

// "<prefix> CPU 'a', 'b'" of the CPUs observed (or not), or the none text.
void list_cpus(running_machine *machine, bool observing, const char *prefix, const char *none)
{
	// An empty line doubles as the sign that no CPU has matched yet: the first match adds the
	// prefix, later ones a comma. Two matches give "Currently observing CPU 'a', 'b'", and a line
	// still empty at the end selects the none text.
	std::string line;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_cpu(device) && ((debug_cpu_get_data(device)->flags & CPUDBG_OBSERVING) != 0) == observing)
		{
			line += line.empty() ? std::string(prefix) + " CPU '" : std::string(", '");
			line += tag_of(device);
			line += "'";
		}
	debug_console_printf(machine, "%s\n", line.empty() ? none : line.c_str());
}

void execute_observe(running_machine *machine, int, int params, const char **param)
{
	if (params == 0)
	{
		list_cpus(machine, true, "Currently observing", "Not currently observing any CPUs");
		return;
	}
	running_device *cpus[MAX_COMMAND_PARAMS];
	// Because the names are resolved up front, a bad name in the list leaves the observed set as
	// it was.
	if (!resolve_cpus(machine, params, param, cpus))
		return;
	for (int i = 0; i < params; i++)
	{
		debug_cpu_set_ignored(cpus[i], false);
		debug_console_printf(machine, "Now observing CPU '%s'\n", tag_of(cpus[i]));
	}
}

// Applies the list one CPU at a time and refuses the one that would leave nothing observed. CPUs
// handled earlier in the same command stay ignored after such a refusal.
void execute_ignore(running_machine *machine, int, int params, const char **param)
{
	if (params == 0)
	{
		list_cpus(machine, false, "Currently ignoring", "Not currently ignoring any CPUs");
		return;
	}
	running_device *cpus[MAX_COMMAND_PARAMS];
	if (!resolve_cpus(machine, params, param, cpus))
		return;
	for (int i = 0; i < params; i++)
	{
		// Worked out afresh for each CPU in the list, since the previous round may have changed
		// the flags. With CPUs 0 and 1 observed, "ignore 0,1" ignores 0 because 1 is still
		// observed, then finds no other observed CPU for 1 and stops.
		bool other_observed = false;
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (device != cpus[i] && is_cpu(device) && (debug_cpu_get_data(device)->flags & CPUDBG_OBSERVING))
				other_observed = true;
		if (!other_observed)
		{
			debug_console_printf(machine, "Can't ignore all CPUs!\n");
			return;
		}
		debug_cpu_set_ignored(cpus[i], true);
		debug_console_printf(machine, "Now ignoring CPU '%s'\n", tag_of(cpus[i]));
	}
}

/* ----- tracing and history ----- */

void execute_trace_internal(running_machine *machine, int params, const char **param, bool trace_over)
{
	// Shared by "trace" and "traceover", which differ in the trace_over flag alone. Parameters are
	// the file name or "off", then an optional CPU and an optional action.
	running_device *cpu;
	if (!command_param_cpu(machine, params > 1 ? param[1] : nullptr, &cpu))
		return;
	// The action is checked before the file is opened. Opening with mode "w" empties an existing
	// file, so a mistyped action must be caught first to leave that file and a running trace
	// untouched.
	const char *action = params > 2 ? param[2] : nullptr;
	if (!command_param_action(machine, action))
		return;

	const char *filename = param[0];
	// The command table keeps the case of this parameter for the sake of file names, so "off" has
	// to be compared without regard to case. A file really called "off" cannot be a trace target
	// under that bare name.
	if (str_cmp_nocase(filename, "off") == 0)
	{
		debug_cpu_set_trace(cpu, nullptr, trace_over, action);
		debug_console_printf(machine, "Stopped tracing on CPU '%s'\n", tag_of(cpu));
		return;
	}
	const char *mode = "w";
	// A leading ">>" asks for appending: ">>run.log" opens "run.log" with mode "a". The second
	// character is read just when the first is '>', so an empty or one-character name is not read
	// past its end.
	if (filename[0] == '>' && filename[1] == '>')
	{
		mode = "a";
		filename += 2;
	}
	FILE *file = std::fopen(filename, mode);
	if (file == nullptr)
	{
		debug_console_printf(machine, "Error opening file '%s'\n", param[0]);
		return;
	}
	// The stream is handed over here and this command does not close it; debug_commands_teardown
	// later sets a null file to end the trace.
	debug_cpu_set_trace(cpu, file, trace_over, action);
	debug_console_printf(machine, "Tracing CPU '%s' to file %s\n", tag_of(cpu), filename);
}

void execute_trace(running_machine *machine, int, int params, const char **param)
{
	execute_trace_internal(machine, params, param, false);
}

void execute_traceover(running_machine *machine, int, int params, const char **param)
{
	execute_trace_internal(machine, params, param, true);
}

void execute_traceflush(running_machine *machine, int, int, const char **)
{
	debug_cpu_flush_traces(machine);
}

// Prints the most recent PCs of a CPU, oldest first, with their disassembly. The program space is
// needed as well as the CPU, for the address conversion and the number of digits.
void execute_history(running_machine *machine, int, int params, const char **param)
{
	address_space *space;
	if (!command_param_cpu_space(machine, params > 0 ? param[0] : nullptr, ADDRESS_SPACE_PROGRAM, &space))
		return;
	uint64_t count = DEBUG_HISTORY_SIZE;
	if (!command_param_number(machine, params > 1 ? param[1] : nullptr, &count))
		return;
	// The ring holds DEBUG_HISTORY_SIZE entries, so a larger request would go round it and list
	// the same slots again. The clamp also makes the later cuts to 32 bits harmless.
	if (count > DEBUG_HISTORY_SIZE)
		count = DEBUG_HISTORY_SIZE;

	running_device *cpu = space->device;
	const _cpu_debug_data *info = debug_cpu_get_data(cpu);
	for (uint32_t i = 0; i < uint32_t(count); i++)
	{
		// pc_history_count is the position after the newest entry, and the modulo turns a position
		// into a slot. With a position of 10 and a count of 3, the loop visits positions 7, 8 and
		// 9, so the newest PC comes last.
		const offs_t pc = info->pc_history[(info->pc_history_count - uint32_t(count) + i) % DEBUG_HISTORY_SIZE];
		// The history stores PCs in the CPU's own units, while the fetch wants a byte address
		// inside the space, hence the conversion and the mask. The printed address stays the
		// unconverted pc.
		const offs_t pcbyte = memory_address_to_byte(space, pc) & space->bytemask;
		// The opcodes are fetched now, not recorded along with the PC. If the code has been
		// overwritten or banked out since, the text shows what memory holds at present.
		uint8_t opbuf[DEBUG_DASM_BYTES], argbuf[DEBUG_DASM_BYTES];
		debug_cpu_fetch_opcodes(space, pcbyte, opbuf, argbuf);
		char text[256];
		debug_cpu_dasm_one(cpu, text, pc, opbuf, argbuf);
		debug_console_printf(machine, "%s: %s\n", hex64_format(pc, space->logaddrchars), text);
	}
}

/* ----- breakpoints ----- */

// What the clear, enable and disable commands of one kind of point call.
struct point_kind
{
	const char *name;    // "Breakpoint"
	const char *lower;   // "breakpoint"
	// Both functions return false when no point has the number, which change_numbered turns into
	// its message.
	bool (*remove)(running_machine *machine, int number);
	bool (*set_enabled)(running_machine *machine, int number, int enable);
};
const point_kind breakpoints = { "Breakpoint", "breakpoint", debug_cpu_bp_remove, debug_cpu_bp_set_enabled };
const point_kind watchpoints = { "Watchpoint", "watchpoint", debug_cpu_wp_remove, debug_cpu_wp_set_enabled };

constexpr int CHANGE_CLEAR = -1;   // else 0 disables, 1 enables

// Common end of the clear, enable and disable commands when a number is given. The number is an
// expression, and it is printed in hexadecimal like the message that announced the point: point 10
// appears as A.
void change_numbered(running_machine *machine, const point_kind &kind, const char *param, int change)
{
	uint64_t value;
	if (!command_param_number(machine, param, &value))
		return;
	const int number = int(uint32_t(value));
	const bool found = (change == CHANGE_CLEAR) ? kind.remove(machine, number) : kind.set_enabled(machine, number, change);
	if (!found)
		debug_console_printf(machine, "Invalid %s number %X\n", kind.lower, unsigned(number));
	else
		debug_console_printf(machine, "%s %X %s\n", kind.name, unsigned(number),
		                     change == CHANGE_CLEAR ? "cleared" : change ? "enabled" : "disabled");
}

// " if <condition> do <action>", each part where present.
std::string condition_and_action(const parsed_expr *condition, const char *action)
{
	// Every part brings its own leading space, so the result can be appended directly to a list
	// line and is empty when the point has neither a condition nor an action.
	std::string text;
	if (condition != nullptr)
		text += std::string(" if ") + expr_source_text(condition);
	if (action != nullptr)
		text += std::string(" do ") + action;
	return text;
}

// Takes an address, an optional condition and an optional action, and sets the breakpoint on the
// visible CPU. All parameters are checked before anything is added, so a refused command leaves
// the list unchanged.
void execute_bpset(running_machine *machine, int, int params, const char **param)
{
	uint64_t address;
	// Owned by this function from a successful parse until debug_cpu_bp_add takes it. Any return
	// added in between has to free it, as the failure path below does.
	parsed_expr *condition;
	if (!command_param_number(machine, param[0], &address))
		return;
	if (!command_param_expression(machine, params > 1 ? param[1] : nullptr, &condition))
		return;
	const char *action = params > 2 ? param[2] : nullptr;
	running_device *cpu;
	if (!command_param_action(machine, action) || !command_param_cpu(machine, nullptr, &cpu))
	{
		expr_free(condition);
		return;
	}
	// From here on the breakpoint holds the condition, so it must not be freed in this function.
	const int number = debug_cpu_bp_add(cpu, offs_t(address), condition, action);
	debug_console_printf(machine, "Breakpoint %X set\n", unsigned(number));
}

void execute_bpclear(running_machine *machine, int, int params, const char **param)
{
	if (params == 0)
	{
		// Removes the first breakpoint until the list is empty, reading the head again each time.
		// Walking along next pointers instead would step through a node that has just been
		// removed.
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_cpu(device))
				for (_cpu_debug_data *info = debug_cpu_get_data(device); info->breakpoints != nullptr;)
					debug_cpu_bp_remove(machine, info->breakpoints->number);
		debug_console_printf(machine, "Cleared all breakpoints\n");
		return;
	}
	change_numbered(machine, breakpoints, param[0], CHANGE_CLEAR);
}

// Serves "bpenable" with ref 1 and "bpdisable" with ref 0, as set in the command table. The same
// ref goes to change_numbered, where it cannot be mistaken for CHANGE_CLEAR, which is -1.
void execute_bpdisenable(running_machine *machine, int ref, int params, const char **param)
{
	if (params == 0)
	{
		// Switching a breakpoint on or off does not unlink it, so this loop may follow the next
		// pointers, unlike the one that clears.
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_cpu(device))
				for (const _debug_cpu_breakpoint *bp = debug_cpu_get_data(device)->breakpoints; bp != nullptr;
				     bp = bp->next)
					debug_cpu_bp_set_enabled(machine, bp->number, ref);
		debug_console_printf(machine, ref ? "Enabled all breakpoints\n" : "Disabled all breakpoints\n");
		return;
	}
	change_numbered(machine, breakpoints, param[0], ref);
}

void execute_bplist(running_machine *machine, int, int, const char **)
{
	bool any = false;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		const _cpu_debug_data *info = is_cpu(device) ? debug_cpu_get_data(device) : nullptr;
		if (info == nullptr || info->breakpoints == nullptr)
			continue;
		const address_space *space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
		// Eight digits are the fallback for a CPU without a program space, since there is then no
		// address width to go by.
		const int digits = space != nullptr ? space->logaddrchars : 8;
		debug_console_printf(machine, "CPU '%s' breakpoints:\n", tag_of(device));
		for (const _debug_cpu_breakpoint *bp = info->breakpoints; bp != nullptr; bp = bp->next)
		{
			char head[32];
			// A disabled point starts with 'D', an enabled one with a space, which keeps the
			// columns aligned. Enabled breakpoint 26 is shown as "1A", right-aligned in four
			// places after that flag.
			std::snprintf(head, sizeof(head), "%c%4X @ ", bp->enabled ? ' ' : 'D', unsigned(bp->number));
			const std::string line =
				head + std::string(hex64_format(bp->address, uint8_t(digits))) + condition_and_action(bp->condition, bp->action);
			debug_console_printf(machine, "%s\n", line.c_str());
		}
		any = true;
	}
	if (!any)
		debug_console_printf(machine, "No breakpoints currently installed\n");
}

/* ----- watchpoints ----- */

// The last unit a range of bytes reaches into, as a range end.
offs_t byte_to_address_end(const address_space *space, offs_t byteaddress)
{
	return space->ashift < 0 ? byteaddress >> -space->ashift
	                         : (byteaddress << space->ashift) | ((offs_t(1) << space->ashift) - 1);
}

// One handler for the three address spaces: ref is the space number from the command table. The
// order of checks mirrors execute_bpset, with the condition owned here until the watchpoint is
// added.
void execute_wpset(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t address, length;
	if (!command_param_number(machine, param[0], &address) || !command_param_number(machine, param[1], &length))
		return;
	// Decided before the condition is parsed, so the return for an invalid type has nothing to
	// free. The comparison is exact and accepts lower-case letters.
	int type;
	if (std::strcmp(param[2], "r") == 0)
		type = WATCHPOINT_READ;
	else if (std::strcmp(param[2], "w") == 0)
		type = WATCHPOINT_WRITE;
	else if (std::strcmp(param[2], "rw") == 0 || std::strcmp(param[2], "wr") == 0)
		type = WATCHPOINT_READ | WATCHPOINT_WRITE;
	else
	{
		debug_console_printf(machine, "Invalid watchpoint type: expected r, w, or rw\n");
		return;
	}
	parsed_expr *condition;
	if (!command_param_expression(machine, params > 3 ? param[3] : nullptr, &condition))
		return;
	const char *action = params > 4 ? param[4] : nullptr;
	address_space *space;
	// The null CPU parameter selects the visible CPU. If that CPU lacks the requested space, the
	// command is refused here and the condition released.
	if (!command_param_action(machine, action) || !command_param_cpu_space(machine, nullptr, ref, &space))
	{
		expr_free(condition);
		return;
	}
	const int number = debug_cpu_wp_add(space, type, offs_t(address), offs_t(length), condition, action);
	debug_console_printf(machine, "Watchpoint %X set\n", unsigned(number));
}

void execute_wpclear(running_machine *machine, int, int params, const char **param)
{
	if (params == 0)
	{
		// The inner loop variable is a reference to the list head stored in the CPU's data, so the
		// while test sees the head change as watchpoints are removed. A plain copy of the pointer
		// would keep naming the removed node.
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_cpu(device))
				for (_debug_cpu_watchpoint *&list : debug_cpu_get_data(device)->watchpoints)
					while (list != nullptr)
						debug_cpu_wp_remove(machine, list->number);
		debug_console_printf(machine, "Cleared all watchpoints\n");
		return;
	}
	change_numbered(machine, watchpoints, param[0], CHANGE_CLEAR);
}

// Same scheme as execute_bpdisenable, with one more loop because a CPU keeps a separate watchpoint
// list for each address space.
void execute_wpdisenable(running_machine *machine, int ref, int params, const char **param)
{
	if (params == 0)
	{
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_cpu(device))
				for (const _debug_cpu_watchpoint *list : debug_cpu_get_data(device)->watchpoints)
					for (const _debug_cpu_watchpoint *wp = list; wp != nullptr; wp = wp->next)
						debug_cpu_wp_set_enabled(machine, wp->number, ref);
		debug_console_printf(machine, ref ? "Enabled all watchpoints\n" : "Disabled all watchpoints\n");
		return;
	}
	change_numbered(machine, watchpoints, param[0], ref);
}

void execute_wplist(running_machine *machine, int, int, const char **)
{
	// Indexed by the watchpoint's type bits, so the order depends on the read flag being 1 and the
	// write flag 2; both together select "r/w". The texts are padded to five characters to keep
	// the conditions aligned.
	static const char *const types[] = { "unkn ", "read ", "write", "r/w  " };
	bool any = false;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		const _cpu_debug_data *info = is_cpu(device) ? debug_cpu_get_data(device) : nullptr;
		if (info == nullptr)
			continue;
		for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
		{
			const _debug_cpu_watchpoint *list = info->watchpoints[spacenum];
			const address_space *space = device_get_space(device, spacenum);
			// Spaces without watchpoints are passed over before the heading is printed, so no
			// heading appears without lines under it.
			if (list == nullptr || space == nullptr)
				continue;
			debug_console_printf(machine, "CPU '%s' %s space watchpoints:\n", tag_of(device), space_names[spacenum]);
			for (const _debug_cpu_watchpoint *wp = list; wp != nullptr; wp = wp->next)
			{
				char head[32];
				std::snprintf(head, sizeof(head), "%c%4X @ ", wp->enabled ? ' ' : 'D', unsigned(wp->number));
				// Watchpoints are kept in byte addresses, whereas the list shows the units of the
				// space, so the start is converted back.
				const offs_t first = memory_byte_to_address(space, wp->address);
				const offs_t last = byte_to_address_end(space, wp->address + wp->length) - 1;
				std::string line = head;
				line += hex64_format(first, space->addrchars);
				line += "-";
				line += hex64_format(last, space->addrchars);
				line += " ";
				// The mask keeps the index within the four texts whatever other bits the type
				// might carry.
				line += types[wp->type & 3];
				line += condition_and_action(wp->condition, wp->action);
				debug_console_printf(machine, "%s\n", line.c_str());
			}
			any = true;
		}
	}
	if (!any)
		debug_console_printf(machine, "No watchpoints currently installed\n");
}

/* ----- hotspots ----- */

void execute_hotspot(running_machine *machine, int, int params, const char **param)
{
	// Without parameters the command acts as a switch: if any CPU is being tracked, tracking is
	// cleared on those CPUs and the command ends. If none is, control falls through and tracking
	// starts on the visible CPU with the defaults.
	if (params == 0)
	{
		bool cleared = false;
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_cpu(device) && debug_cpu_get_data(device)->hotspots != nullptr)
			{
				// Zero slots is the request to stop tracking, made through the same call that
				// starts it.
				debug_cpu_hotspots_start(device, 0, 0);
				debug_console_printf(machine, "Cleared hotspot tracking on CPU '%s'\n", tag_of(device));
				cleared = true;
			}
		if (cleared)
			return;
	}
	running_device *cpu;
	// Defaults for the parameters left out; "hotspot 0,20" changes the slot count and keeps the
	// threshhold of 250.
	uint64_t count = 64, threshhold = 250;
	if (!command_param_cpu(machine, params > 0 ? param[0] : nullptr, &cpu) ||
	    !command_param_number(machine, params > 1 ? param[1] : nullptr, &count) ||
	    !command_param_number(machine, params > 2 ? param[2] : nullptr, &threshhold))
		return;
	if (debug_cpu_hotspots_start(cpu, int(uint32_t(count)), int(uint32_t(threshhold))))
		debug_console_printf(machine, "Now tracking hotspots on CPU '%s' using %d slots with a threshhold of %d\n",
		                     tag_of(cpu), int(uint32_t(count)), int(uint32_t(threshhold)));
	else
		debug_console_printf(machine, "Error setting up the hotspot tracking\n");
}

/* ----- the command table ----- */

struct command_entry
{
	const char *       name;
	uint32_t           flags;
	// Passed to the handler unchanged, which lets one function serve several commands. Depending
	// on the handler it is an address space number, an enable flag or a variant selector.
	int                ref;
	// Handlers read the first minparams parameters without testing for them, and size arrays by
	// MAX_COMMAND_PARAMS. Lowering a minimum or raising a maximum in the table therefore means
	// checking the handler as well.
	int                minparams, maxparams;
	debug_command_func handler;
};

// Parameter 0 is the file name in the commands that carry this flag. Case matters for file names
// on many hosts, so it must reach the handler as typed.
constexpr uint32_t KEEP_FILENAME = CMDFLAG_KEEP_CASE(0);

// clang-format off
const command_entry command_table[] = {
	{ "help",       0, 0, 0, 1,  execute_help },
	{ "print",      0, 0, 1, 16, execute_print },
	{ "printf",     0, 0, 1, 16, execute_printf },
	{ "logerror",   0, 0, 1, 16, execute_logerror },
	{ "tracelog",   0, 0, 1, 16, execute_tracelog },
	{ "quit",       0, 0, 0, 0,  execute_quit },
	{ "do",         0, 0, 1, 1,  execute_do },
	{ "step",       0, 0, 0, 1,  execute_step },
	{ "s",          0, 0, 0, 1,  execute_step },
	{ "over",       0, 0, 0, 1,  execute_over },
	{ "o",          0, 0, 0, 1,  execute_over },
	{ "out",        0, 0, 0, 0,  execute_out },
	{ "go",         0, 0, 0, 1,  execute_go },
	{ "g",          0, 0, 0, 1,  execute_go },
	{ "gvblank",    0, 0, 0, 0,  execute_go_vblank },
	{ "gv",         0, 0, 0, 0,  execute_go_vblank },
	{ "gint",       0, 0, 0, 1,  execute_go_interrupt },
	{ "gi",         0, 0, 0, 1,  execute_go_interrupt },
	{ "gtime",      0, 0, 0, 1,  execute_go_time },
	{ "gt",         0, 0, 0, 1,  execute_go_time },
	{ "next",       0, 0, 0, 0,  execute_next },
	{ "n",          0, 0, 0, 0,  execute_next },
	{ "focus",      0, 0, 1, 1,  execute_focus },
	{ "ignore",     0, 0, 0, 16, execute_ignore },
	{ "observe",    0, 0, 0, 16, execute_observe },

	{ "comadd",     0, 0, 1, 2,  execute_comment_add },
	{ "//",         0, 0, 1, 2,  execute_comment_add },
	{ "comdelete",  0, 0, 1, 1,  execute_comment_del },
	{ "comsave",    0, 0, 0, 0,  execute_comment_save },

	{ "bpset",      0, 0, 1, 3,  execute_bpset },
	{ "bp",         0, 0, 1, 3,  execute_bpset },
	{ "bpclear",    0, 0, 0, 1,  execute_bpclear },
	{ "bpdisable",  0, 0, 0, 1,  execute_bpdisenable },
	{ "bpenable",   0, 1, 0, 1,  execute_bpdisenable },
	{ "bplist",     0, 0, 0, 0,  execute_bplist },

	{ "wpset",      0, ADDRESS_SPACE_PROGRAM, 3, 5, execute_wpset },
	{ "wp",         0, ADDRESS_SPACE_PROGRAM, 3, 5, execute_wpset },
	{ "wpdset",     0, ADDRESS_SPACE_DATA,    3, 5, execute_wpset },
	{ "wpd",        0, ADDRESS_SPACE_DATA,    3, 5, execute_wpset },
	{ "wpiset",     0, ADDRESS_SPACE_IO,      3, 5, execute_wpset },
	{ "wpi",        0, ADDRESS_SPACE_IO,      3, 5, execute_wpset },
	{ "wpclear",    0, 0, 0, 1,  execute_wpclear },
	{ "wpdisable",  0, 0, 0, 1,  execute_wpdisenable },
	{ "wpenable",   0, 1, 0, 1,  execute_wpdisenable },
	{ "wplist",     0, 0, 0, 0,  execute_wplist },

	{ "hotspot",    0, 0, 0, 3,  execute_hotspot },

	{ "save",       KEEP_FILENAME, ADDRESS_SPACE_PROGRAM, 3, 4, execute_save },
	{ "saved",      KEEP_FILENAME, ADDRESS_SPACE_DATA,    3, 4, execute_save },
	{ "savei",      KEEP_FILENAME, ADDRESS_SPACE_IO,      3, 4, execute_save },

	{ "dump",       KEEP_FILENAME, ADDRESS_SPACE_PROGRAM, 3, 6, execute_dump },
	{ "dumpd",      KEEP_FILENAME, ADDRESS_SPACE_DATA,    3, 6, execute_dump },
	{ "dumpi",      KEEP_FILENAME, ADDRESS_SPACE_IO,      3, 6, execute_dump },

	{ "cheatinit",  0, 0, 0, 4,  execute_cheatinit },
	{ "ci",         0, 0, 0, 4,  execute_cheatinit },
	{ "cheatrange", 0, 1, 2, 2,  execute_cheatinit },
	{ "cr",         0, 1, 2, 2,  execute_cheatinit },
	{ "cheatnext",  0, 0, 1, 2,  execute_cheatnext },
	{ "cn",         0, 0, 1, 2,  execute_cheatnext },
	{ "cheatnextf", 0, 1, 1, 2,  execute_cheatnext },
	{ "cnf",        0, 1, 1, 2,  execute_cheatnext },
	{ "cheatlist",  KEEP_FILENAME, 0, 0, 1, execute_cheatlist },
	{ "cl",         KEEP_FILENAME, 0, 0, 1, execute_cheatlist },
	{ "cheatundo",  0, 0, 0, 0,  execute_cheatundo },
	{ "cu",         0, 0, 0, 0,  execute_cheatundo },

	{ "f",          CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_PROGRAM, 3, 16, execute_find },
	{ "find",       CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_PROGRAM, 3, 16, execute_find },
	{ "fd",         CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_DATA,    3, 16, execute_find },
	{ "findd",      CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_DATA,    3, 16, execute_find },
	{ "fi",         CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_IO,      3, 16, execute_find },
	{ "findi",      CMDFLAG_KEEP_QUOTES, ADDRESS_SPACE_IO,      3, 16, execute_find },

	{ "dasm",       KEEP_FILENAME, 0, 3, 5, execute_dasm },

	{ "trace",      KEEP_FILENAME, 0, 1, 3, execute_trace },
	{ "traceover",  KEEP_FILENAME, 0, 1, 3, execute_traceover },
	{ "traceflush", 0, 0, 0, 0,  execute_traceflush },

	{ "history",    0, 0, 0, 2,  execute_history },

	{ "snap",       KEEP_FILENAME, 0, 0, 2, execute_snap },
	{ "source",     KEEP_FILENAME, 0, 1, 1, execute_source },

	{ "map",        0, ADDRESS_SPACE_PROGRAM, 1, 1, execute_map },
	{ "mapd",       0, ADDRESS_SPACE_DATA,    1, 1, execute_map },
	{ "mapi",       0, ADDRESS_SPACE_IO,      1, 1, execute_map },
	{ "memdump",    KEEP_FILENAME, 0, 0, 1, execute_memdump },

	{ "symlist",    0, 0, 0, 1,  execute_symlist },

	{ "softreset",  0, 0, 0, 1,  execute_softreset },
	{ "hardreset",  0, 0, 0, 1,  execute_hardreset },
};
// clang-format on

} // namespace

/* ----- registration ----- */

void debug_commands_register(running_machine *machine)
{
	// The functions and the machine's globals go into the global table, so expressions can use
	// them whichever CPU is visible.
	symbol_table *global = debug_cpu_global_symbols(machine);
	symtable_add_function(global, "min", nullptr, 2, 2, execute_min);
	symtable_add_function(global, "max", nullptr, 2, 2, execute_max);
	symtable_add_function(global, "if", nullptr, 3, 3, execute_if);
	add_globals(machine, global);

	for (const command_entry &cmd : command_table)
		debug_console_register_command(machine, cmd.name, cmd.flags, cmd.ref, cmd.minparams, cmd.maxparams,
		                               cmd.handler);

	// The device interface returns a function pointer of a general type, which must be cast back
	// to the signature the CPU cores implement. A CPU without such a hook returns null and is
	// skipped.
	typedef void (*cpu_debug_init_func)(running_device *device);
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_cpu(device))
			if (auto init = reinterpret_cast<cpu_debug_init_func>(
			        device_config_get_info_fct(device->baseconfig, CPUINFO_FCT_DEBUG_INIT)))
				init(device);

	// Registered before the startup script runs, so a trace that the script starts is also ended
	// when the machine exits.
	add_exit_callback(machine, debug_commands_teardown);

	if (options_set *options = get_core_options())
	{
		// The script comes last because it may use any command, symbol or CPU-specific addition
		// set up above. Nothing is run when the option is unset or empty.
		const char *script = options_get_string(options, "debugscript");
		if (script != nullptr && script[0] != 0)
			debug_cpu_run_command_file(machine, script);
	}
}

// Exit callback that ends tracing on the CPUs with debugger data by setting a null file, the same
// call that "trace off" makes.
void debug_commands_teardown(running_machine *machine)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_cpu(device))
			debug_cpu_set_trace(device, nullptr, false, nullptr);
}

/* ----- parameter helpers ----- */

bool command_param_number(running_machine *machine, const char *param, uint64_t *result)
{
	// An absent optional parameter counts as success and leaves *result untouched. Callers must
	// therefore preset the variable, or pass just parameters that the command table guarantees.
	if (param == nullptr)
		return true;
	// Names are resolved with the symbols of the visible CPU, so the same register name may give
	// another value after the visible CPU changes.
	const EXPRERR err =
		expr_evaluate(param, debug_cpu_visible_symbols(machine), &debug_expr_callbacks, machine, result);
	if (err == EXPRERR_NONE)
		return true;
	report_expression_error(machine, param, err);
	return false;
}

bool command_param_expression(running_machine *machine, const char *param, parsed_expr **result)
{
	*result = nullptr;
	// Success with a null result means that no condition was given. Otherwise the caller owns the
	// parsed expression and has to free it or hand it on.
	if (param == nullptr)
		return true;
	const EXPRERR err = expr_parse(param, debug_cpu_visible_symbols(machine), &debug_expr_callbacks, machine, result);
	if (err == EXPRERR_NONE)
		return true;
	report_expression_error(machine, param, err);
	return false;
}

// Tries three readings in order: no parameter means the visible CPU, then a device tag, then an
// expression giving a CPU index. *result is meaningful just after true.
bool command_param_cpu(running_machine *machine, const char *param, running_device **result)
{
	if (param == nullptr)
	{
		*result = debug_cpu_get_visible_cpu(machine);
		if (*result == nullptr)
		{
			debug_console_printf(machine, "No valid CPU is currently selected\n");
			return false;
		}
		return true;
	}

	// a tag names a CPU only; other devices have no debugger data
	if (running_device *device = machine_find_device(machine, param))
	{
		// A matching tag settles the matter: if it names something other than a debuggable CPU the
		// command is refused, and the text is not tried as an expression.
		if (is_cpu(device))
		{
			*result = device;
			return true;
		}
		debug_console_printf(machine, "Unable to find CPU '%s'\n", param);
		return false;
	}

	// The expression's own error is not shown with a caret here; text that is neither a tag nor a
	// valid expression is reported as an unknown CPU.
	uint64_t index;
	if (expr_evaluate(param, debug_cpu_visible_symbols(machine), &debug_expr_callbacks, machine, &index) !=
	    EXPRERR_NONE)
	{
		debug_console_printf(machine, "Unable to find CPU '%s'\n", param);
		return false;
	}
	// Counts CPU devices, including those without debugger data, so such a CPU still takes up a
	// number. If CPU 0 has no data, index 1 still means the second CPU and index 0 is refused. The
	// counter has 64 bits like the index, so a huge index cannot match by truncation.
	uint64_t n = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == cpu_device_get_info && n++ == index)
		{
			if (!is_cpu(device))
				break;
			*result = device;
			return true;
		}
	debug_console_printf(machine, "Invalid CPU index %d\n", int(uint32_t(index)));
	return false;
}

bool command_param_cpu_space(running_machine *machine, const char *param, int spacenum, address_space **result)
{
	running_device *cpu;
	if (!command_param_cpu(machine, param, &cpu))
		return false;
	*result = device_get_space(cpu, spacenum);
	if (*result == nullptr)
	{
		// spacenum also indexes the name table here, so callers have to pass a number from 0 to
		// ADDRESS_SPACES - 1.
		debug_console_printf(machine, "No %s memory space found for CPU '%s'\n", space_names[spacenum], tag_of(cpu));
		return false;
	}
	return true;
}

bool command_param_action(running_machine *machine, const char *action)
{
	// Checks the command text without running it, so a mistake is reported when the breakpoint,
	// watchpoint or trace is set and not later when it triggers. No action at all is valid.
	if (action == nullptr)
		return true;
	const console_error err = debug_console_check_command(machine, action);
	if (err == CONSOLE_ERR_NONE)
		return true;
	debug_console_printf(machine, "Error in command: %s\n", action);
	// Indented by 18 characters, the length of "Error in command: ", plus the error position, so
	// that the caret points at the faulty character.
	debug_console_printf(machine, "                  %*s^", int(CONSOLE_ERR_POSITION(err)), "");
	debug_console_printf(machine, "%s\n", console_error_text(err));
	return false;
}

bool console_mini_printf(running_machine *machine, std::string &buffer, const char *format, int params,
                         const uint64_t *param)
{
	// Starts from an empty buffer, whatever the caller left in it. After a false return it holds
	// the text up to the failing conversion, which format_items' callers discard.
	buffer.clear();
	const char *f = format;
	for (;;)
	{
		const char c = *f++;
		if (c == 0)
			return true;
		// The escapes are handled here, so "\\" gives one backslash and "\n" a newline; any other
		// pair is dropped. A backslash at the very end finishes the text, and that test keeps f
		// from moving past the terminator.
		if (c == '\\')
		{
			const char e = *f++;
			if (e == 0)
				return true;
			if (e == '\\')
				buffer += '\\';
			else if (e == 'n')
				buffer += '\n';
			continue;
		}
		if (c != '%')
		{
			buffer += c;
			continue;
		}

		// A zero counts as the fill flag just while the width is still 0. In "%08X" the 0 sets
		// zerofill and the 8 makes the width 8; in "%10X" the 1 comes first, so the 0 is a digit
		// and the width is 10 with spaces.
		int width = 0;
		bool zerofill = false;
		while (*f >= '0' && *f <= '9')
		{
			if (*f == '0' && width == 0)
				zerofill = true;
			width = width * 10 + (*f++ - '0');
			// The cap is applied after each digit, so the product stays at or below 655359 and a
			// long run of digits cannot overflow the int.
			if (width > 0xffff)
				width = 0xffff;
		}
		// A format that ends inside a conversion, such as "%08", produces the text so far and
		// still counts as success.
		const char conv = *f++;
		if (conv == 0)
			return true;
		// Large enough for either conversion: 16 hexadecimal digits for 64 bits, or a sign and 10
		// digits for a 32-bit decimal, plus the terminator. The width is applied separately and
		// does not pass through this array.
		char digits[32];
		switch (conv)
		{
			case '%':
				buffer += '%';
				continue;
			case 'X': case 'x':
			case 'd': case 'D':
				// Tested before *param is read, since there may be no value left. The opposite
				// case, more values than conversions, is accepted and the rest ignored.
				if (params == 0)
				{
					debug_console_printf(machine, "Not enough parameters for format!\n");
					return false;
				}
				// Hexadecimal shows the full 64 bits, in capitals for "%x" as well. Decimal takes
				// the low 32 bits as signed, so FFFFFFFF prints as -1 and 100000005 as 5.
				if (conv == 'X' || conv == 'x')
					std::snprintf(digits, sizeof(digits), "%llX", static_cast<unsigned long long>(*param));
				else
					std::snprintf(digits, sizeof(digits), "%d", int32_t(uint32_t(*param)));
				param++;
				params--;
				break;
			// An unknown conversion letter vanishes together with its width and uses up no value,
			// so the following conversions still get theirs.
			default:
				continue;
		}
		const size_t length = std::strlen(digits);
		// The width is a minimum: a longer number is printed whole. For "%6X" and the value FF the
		// length is 2, so four spaces go in front.
		if (size_t(width) > length)
		{
			// Zeros belong between the sign and the digits. For "%05d" and -42 the text has 3
			// characters, so the sign is written first, then 2 zeros, then "42", giving "-0042".
			if (zerofill && digits[0] == '-')
			{
				buffer += '-';
				buffer.append(size_t(width) - length, '0');
				buffer += digits + 1;
				continue;
			}
			buffer.append(size_t(width) - length, zerofill ? '0' : ' ');
		}
		buffer += digits;
	}
}
