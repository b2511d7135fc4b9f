// debugcon.cpp - the debugger's command console.
#include "emu/debug/debugcon.h"

#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/debugger/debugger.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/info.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/dynstr.h"

#include <cctype>
#include <cstring>

#define CONSOLE_BUF_SIZE   (1024 * 1024)
// 1048576 / 20 gives room for 52428 lines.
#define CONSOLE_LINE_COUNT (CONSOLE_BUF_SIZE / 20)
#define MAX_NAME_LENGTH    39

// A node of a singly linked list with the newest command first. minparams and maxparams are both
// inclusive, and ref is handed to the handler unchanged.
struct _debug_command
{
	_debug_command *   next;
	char               name[MAX_NAME_LENGTH + 1];
	debug_command_func handler;
	uint32_t           flags;
	int32_t            ref;
	int32_t            minparams;
	int32_t            maxparams;
};
typedef _debug_command debug_command;

// Both rings exist or neither does; printing and logging test for null.
static text_ring *console_textbuf;
static text_ring *errorlog_textbuf;
// The commands live in their machine's pool: a list is only used with it.
static debug_command *  commandlist;
// The owner of commandlist. A lookup for another machine sees an empty list rather than nodes from
// a pool that is not its own.
static running_machine *command_machine;
static const symbol_table *expr_table;
static const expr_callbacks *expr_cbs;

// The kind sits in the upper 16 bits and the column in the lower 16: kind 3 at column 5 is
// 0x00030005. Larger columns are cut to 16 bits.
static inline console_error make_error(uint32_t kind, size_t position)
{
	return (kind << 16) | uint32_t(position & 0xffff);
}

const char *console_error_text(console_error error)
{
	switch (CONSOLE_ERR_KIND(error))
	{
		case CONSOLE_ERR_UNKNOWN_COMMAND:   return "unknown command";
		case CONSOLE_ERR_AMBIGUOUS_COMMAND: return "ambiguous command";
		case CONSOLE_ERR_UNBALANCED_PARENS: return "unbalanced parentheses";
		case CONSOLE_ERR_UNBALANCED_QUOTES: return "unbalanced quotes";
		case CONSOLE_ERR_NOT_ENOUGH_PARAMS: return "not enough parameters for command";
		case CONSOLE_ERR_TOO_MANY_PARAMS:   return "too many parameters for command";
		case CONSOLE_ERR_EXPRESSION_ERROR:  return "error in assignment expression";
		case CONSOLE_ERR_LINE_TOO_LONG:     return "command line too long";
		default:                            return "unknown error";
	}
}

/* ----- registration ----- */

static void forget_commands(running_machine *machine)
{
	// The list may already belong to another machine that registered later; then it must stay.
	if (command_machine == machine)
	{
		commandlist = nullptr;
		command_machine = nullptr;
	}
}

void debug_console_register_command(running_machine *machine, const char *command, uint32_t flags, int ref,
                                    int minparams, int maxparams, debug_command_func handler)
{
	if (machine_get_phase(machine) != MACHINE_PHASE_INIT)
		fatal_check_failed("Can only call debug_console_register_command() at init time!", __FILE__, __LINE__);
	if (!(machine->debug_flags & DEBUG_FLAG_ENABLED))
		throw emu_fatalerror("Cannot call debug_console_register_command() when debugger is not running");

	// The first command of a machine starts a fresh list and hooks the exit callback once; its
	// later commands just join. Old nodes are not freed here because their machine's pool owns
	// them.
	if (command_machine != machine)
	{
		commandlist = nullptr;
		command_machine = machine;
		add_exit_callback(machine, forget_commands);
	}
	debug_command *cmd = resource_pool_alloc_clear<debug_command>(machine, __FILE__, __LINE__);
	strncpy(cmd->name, command, MAX_NAME_LENGTH);
	cmd->name[MAX_NAME_LENGTH] = 0;
	cmd->flags = flags;
	cmd->ref = ref;
	cmd->minparams = minparams;
	cmd->maxparams = maxparams;
	cmd->handler = handler;
	// Pushing at the front means that, of two commands with the same name, find_command returns
	// the one registered last.
	cmd->next = commandlist;
	commandlist = cmd;
}

void debug_console_set_expression_context(const symbol_table *table, const expr_callbacks *callbacks)
{
	// Only the pointers are kept, so both objects must outlive their use here. With a null table,
	// run_line falls back to the visible CPU's symbols if there is debugger CPU data.
	expr_table = table;
	expr_cbs = callbacks;
}

/* ----- parsing and running ----- */

// A unique prefix or an exact name; null with the error set otherwise.
static const debug_command *find_command(running_machine *machine, const char *name, size_t position,
                                         console_error *error)
{
	const size_t length = strlen(name);
	const debug_command *found = nullptr;
	int matches = 0;
	for (const debug_command *cmd = (command_machine == machine) ? commandlist : nullptr; cmd != nullptr;
	     cmd = cmd->next)
		if (strncmp(cmd->name, name, length) == 0)
		{
			// An exact name wins at once, even after longer names have matched, so a command whose
			// name begins another's can still be called. With "comadd" and "comdelete" listed,
			// "coma" finds the first and "com" is ambiguous.
			if (cmd->name[length] == 0)
				return cmd;
			matches++;
			found = cmd;
		}
	if (matches == 0)
		*error = make_error(CONSOLE_ERR_UNKNOWN_COMMAND, position);
	else if (matches > 1)
		*error = make_error(CONSOLE_ERR_AMBIGUOUS_COMMAND, position);
	return (matches == 1) ? found : nullptr;
}

// Drops spaces at both ends and a pair of braces, repeatedly; a pair of
// quotes is dropped (or kept with CMDFLAG_KEEP_QUOTES) and ends the trimming.
static char *trim_parameter(char *param, bool keepquotes)
{
	// Works in place by moving the start and writing terminators, so the result points into the
	// same buffer. The input {"a b"} with a space on either side loses the spaces, then the
	// braces, then the quotes, leaving a b.
	for (;;)
	{
		size_t length = strlen(param);
		if (length == 0)
			return param;
		if (param[0] == ' ')
		{
			param++;
			continue;
		}
		if (param[length - 1] == ' ')
		{
			param[length - 1] = 0;
			continue;
		}
		// Without this, a lone quote would count as both ends of a pair.
		if (length < 2)
			return param;
		if (param[0] == '{' && param[length - 1] == '}')
		{
			param[length - 1] = 0;
			param++;
			continue;
		}
		if (param[0] == '"' && param[length - 1] == '"')
		{
			if (!keepquotes)
			{
				param[length - 1] = 0;
				param++;
			}
			return param;
		}
		return param;
	}
}

static inline char opening_of(char c)
{
	return (c == ')') ? '(' : (c == ']') ? '[' : '{';
}

// One line, command by command; handlers run only with execute.
static console_error run_line(running_machine *machine, const char *line, bool execute)
{
	// Commands run as they are parsed: in "a;b" with b unknown, a's handler has already run when
	// the error is returned.
	const size_t linelength = strlen(line);
	if (linelength >= MAX_COMMAND_LENGTH)
		return make_error(CONSOLE_ERR_LINE_TOO_LONG, MAX_COMMAND_LENGTH - 1);

	// the working copy is lower-cased in place; the raw copy keeps the case
	// of the parameters that ask for it, at the same offsets
	char buffer[MAX_COMMAND_LENGTH];
	char raw[MAX_COMMAND_LENGTH];
	memcpy(buffer, line, linelength + 1);
	memcpy(raw, line, linelength + 1);

	// Each character adds at most one bracket or one comma, so arrays as long as the line cannot
	// overflow.
	char brackets[MAX_COMMAND_LENGTH];
	char *commas[MAX_COMMAND_LENGTH];

	char *command = buffer;
	while (*command != 0)
	{
		// scan: brackets, quotes, commas, the end of the command
		int depth = 0;
		// One more than the commas seen so far; it drops to 0 below when nothing follows the name.
		int paramcount = 1;
		bool isexpr = false;
		bool inquotes = false;
		char *next = nullptr;
		for (char *p = command; next == nullptr; p++)
		{
			const char c = *p;
			// Quoted text skips the switch, so its commas, semicolons and brackets do not split
			// anything and its letters keep their case. A quote after a backslash does not end it.
			if (inquotes)
			{
				if (c == 0)
					return make_error(CONSOLE_ERR_UNBALANCED_QUOTES, linelength + 1);
				if (c == '"' && p[-1] != '\\')
					inquotes = false;
				continue;
			}
			switch (c)
			{
				case '"':
					inquotes = true;
					break;
				case '(': case '[': case '{':
					brackets[depth++] = c;
					break;
				case ')': case ']': case '}':
					if (depth == 0 || brackets[depth - 1] != opening_of(c))
						return make_error(CONSOLE_ERR_UNBALANCED_PARENS, size_t(p - buffer));
					depth--;
					break;
				case ',':
					// The first comma lands in commas[0] and raises the count to 2, so commas[i -
					// 1] is the one in front of parameter i.
					if (depth == 0)
						commas[paramcount++ - 1] = p;
					break;
				case ';':
					// A semicolon inside brackets stays part of the parameter, which lets a braced
					// parameter carry several commands.
					if (depth == 0)
					{
						*p = 0;
						next = p + 1;
					}
					break;
				case 0:
					if (depth != 0)
						return make_error(CONSOLE_ERR_UNBALANCED_PARENS, linelength + 1);
					// Pointing at the terminator ends the outer loop once this command is done.
					next = p;
					break;
				case '=':
					// Only an "=" before the first comma and outside brackets makes an expression:
					// "a=1" is one, while "x 1,a=1" is a command with two parameters.
					if (paramcount == 1 && depth == 0)
						isexpr = true;
					break;
				case '+': case '-':
					if (p[1] == c && paramcount == 1 && depth == 0)
						isexpr = true;
					break;
				default:
					*p = char(tolower(uint8_t(c)));
					break;
			}
		}

		// expressions: "do <expression>", or anything with an assignment
		char *start = command;
		while (isspace(uint8_t(*start)))
			start++;
		const bool isdo = (start[0] == 'd' && start[1] == 'o' && isspace(uint8_t(start[2])));
		const char *expression = nullptr;
		if (isdo && paramcount == 1)
			expression = start + 3;
		else if (!isdo && isexpr && paramcount == 1)
			expression = command;
		if (expression != nullptr)
		{
			uint64_t result;
			const symbol_table *table = expr_table;
			const expr_callbacks *callbacks = expr_cbs;
			if (table == nullptr && machine->debugcpu_data != nullptr)
			{
				// the visible CPU's, as every command's parameters
				table = debug_cpu_visible_symbols(machine);
				callbacks = &debug_expr_callbacks;
			}
			const EXPRERR err = expr_evaluate(expression, table, callbacks, machine, &result);
			if (err != EXPRERR_NONE)
				return make_error(CONSOLE_ERR_EXPRESSION_ERROR, EXPRERR_ERROR_OFFSET(err));
			command = next;
			continue;
		}
		// Reached when "do" is followed by top-level commas: the word is skipped and the rest runs
		// as an ordinary command.
		if (isdo)
			command = start + 3;
		const size_t errorpos = size_t(command - buffer);

		// the name, then the parameters after white space
		char *name = command;
		while (isspace(uint8_t(*name)))
			name++;
		char *p = name;
		while (*p != 0 && !isspace(uint8_t(*p)))
			p++;
		if (*p != 0)
		{
			*p++ = 0;
			while (isspace(uint8_t(*p)))
				p++;
		}
		char *params[MAX_COMMAND_PARAMS] = {};
		if (*p == 0)
			paramcount = 0;
		else
			params[0] = p;

		console_error error = CONSOLE_ERR_NONE;
		const debug_command *cmd = find_command(machine, name, errorpos, &error);
		if (cmd == nullptr)
			return error;

		// Checked before the loop below fills params, which has just MAX_COMMAND_PARAMS slots.
		if (paramcount > MAX_COMMAND_PARAMS)
			return make_error(CONSOLE_ERR_TOO_MANY_PARAMS, errorpos);
		for (int i = 1; i < paramcount; i++)
		{
			*commas[i - 1] = 0;
			params[i] = commas[i - 1] + 1;
		}
		for (int i = 0; i < paramcount; i++)
		{
			params[i] = trim_parameter(params[i], (cmd->flags & CMDFLAG_KEEP_QUOTES) != 0);
			// Comes after trimming, since the trimmed pointer gives the offset: a parameter at
			// offset 8 with 5 characters left takes 5 bytes from raw + 8. The terminators written
			// by the trimming survive.
			if (cmd->flags & CMDFLAG_KEEP_CASE(i))
				memcpy(params[i], raw + (params[i] - buffer), strlen(params[i]));
		}

		if (paramcount < cmd->minparams)
			return make_error(CONSOLE_ERR_NOT_ENOUGH_PARAMS, errorpos);
		if (paramcount > cmd->maxparams)
			return make_error(CONSOLE_ERR_TOO_MANY_PARAMS, errorpos);

		// The parameters point into this call's local buffer; a handler that wants to keep one
		// must copy it.
		if (execute)
			(*cmd->handler)(machine, cmd->ref, paramcount, const_cast<const char **>(params));
		command = next;
	}
	return CONSOLE_ERR_NONE;
}

console_error debug_console_execute(running_machine *machine, const char *command, int echo)
{
	if (echo)
		debug_console_printf(machine, ">%s\n", command);
	const console_error result = run_line(machine, command, true);
	if (result != CONSOLE_ERR_NONE)
	{
		// The caret needs the line above it, so a line that was not echoed is printed now.
		if (!echo)
			debug_console_printf(machine, ">%s\n", command);
		// The leading space stands for the ">" of the echoed line: position 4 prints five spaces,
		// which puts the caret under the character at index 4.
		debug_console_printf(machine, " %*s^\n", int(CONSOLE_ERR_POSITION(result)), "");
		debug_console_printf(machine, "%s\n", console_error_text(result));
	}
	// an echoed line comes from a window or a command file: show its effects
	if (echo)
	{
		debug_view_update_all(machine);
		debugger_redraw(machine);
	}
	return result;
}

console_error debug_console_check_command(running_machine *machine, const char *command)
{
	return run_line(machine, command, false);
}

/* ----- output ----- */

void debug_console_init(running_machine *machine)
{
	console_textbuf = text_ring_alloc(CONSOLE_BUF_SIZE, CONSOLE_LINE_COUNT);
	errorlog_textbuf = text_ring_alloc(CONSOLE_BUF_SIZE, CONSOLE_LINE_COUNT);
	if (console_textbuf == nullptr || errorlog_textbuf == nullptr)
	{
		// no console: printing does nothing
		text_ring_free(console_textbuf);
		text_ring_free(errorlog_textbuf);
		console_textbuf = errorlog_textbuf = nullptr;
		return;
	}
	// Printed only once the rings exist, since print_to_console drops text without one.
	debug_console_printf(machine, "VOXA new debugger version %s\n", build_version);
	debug_console_printf(machine, "Currently targeting %s (%s)\n", machine->gamedrv->name,
	                     machine->gamedrv->description);
	add_exit_callback(machine, debug_console_exit);
}

void debug_console_exit(running_machine *)
{
	// Clearing the pointers after freeing turns later prints and log lines into no-ops and makes
	// the ring getters return null.
	text_ring_free(console_textbuf);
	text_ring_free(errorlog_textbuf);
	console_textbuf = nullptr;
	errorlog_textbuf = nullptr;
	commandlist = nullptr;
	command_machine = nullptr;
	expr_table = nullptr;
	expr_cbs = nullptr;
}

static void (*output_listener)(running_machine *machine);

void debug_console_set_output_listener(void (*listener)(running_machine *machine))
{
	output_listener = listener;
}

static void print_to_console(running_machine *machine, const char *format, va_list args, int wrapcol)
{
	if (console_textbuf == nullptr)
		return;
	dynstr text;
	dynstr_init(&text);
	dynstr_vprintf(&text, format, args);
	text_ring_print_wrapped(console_textbuf, dynstr_text(&text), wrapcol);
	dynstr_destroy(&text);
	// Called after the text has entered the ring, so the listener can read it there. A listener
	// that prints to the console gets called again from within itself.
	if (output_listener != nullptr)
		output_listener(machine);
}

void debug_console_vprintf(running_machine *machine, const char *format, va_list args)
{
	print_to_console(machine, format, args, 10000);
	debug_view_update_type(machine, DVT_CONSOLE);
}

void debug_console_printf(running_machine *machine, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	debug_console_vprintf(machine, format, args);
	va_end(args);
}

void debug_console_printf_wrapped(running_machine *machine, int wrapcol, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	// Calls print_to_console directly because debug_console_vprintf fixes the wrap column at
	// 10000; the view update therefore has to be repeated here.
	print_to_console(machine, format, args, wrapcol);
	va_end(args);
	debug_view_update_type(machine, DVT_CONSOLE);
}

text_ring *debug_console_text_ring()
{
	return console_textbuf;
}

text_ring *debug_errorlog_text_ring()
{
	return errorlog_textbuf;
}

void debug_console_log_line(running_machine *machine, const char *line)
{
	// The line is plain text, not a format, so percent signs come out as they are. The output
	// listener is not told about log lines.
	if (errorlog_textbuf != nullptr)
		text_ring_print(errorlog_textbuf, line);
	debug_view_update_type(machine, DVT_LOG);
}
