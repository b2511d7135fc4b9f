// debugcon.h - the debugger's command console.
//
// Every command line passes through here, whoever typed it: it is split at
// semicolons into commands; a command that looks like an assignment is
// evaluated as an expression; any other is a name (a unique prefix of a
// registered name will do) and up to 16 comma-separated parameters, checked
// against the command's parameter counts before its handler runs. Outside
// double quotes the line is lower-cased, except the parameters a command
// marks with CMDFLAG_KEEP_CASE (file names). The console also owns the two
// text rings: everything the debugger prints, and the machine's error log.
#pragma once

#include "emu/debug/express.h"
#include "emu/debug/textbuf.h"

#include <cstdarg>
#include <cstdint>

class running_machine;

/* ----- errors: kind in the upper 16 bits, position in the line below ----- */

typedef uint32_t console_error;

enum
{
	CONSOLE_ERR_NONE = 0,
	CONSOLE_ERR_UNKNOWN_COMMAND = 1,
	CONSOLE_ERR_AMBIGUOUS_COMMAND,
	CONSOLE_ERR_UNBALANCED_PARENS,
	CONSOLE_ERR_UNBALANCED_QUOTES,
	CONSOLE_ERR_NOT_ENOUGH_PARAMS,
	CONSOLE_ERR_TOO_MANY_PARAMS,
	CONSOLE_ERR_EXPRESSION_ERROR,   // the position is the expression's own
	CONSOLE_ERR_LINE_TOO_LONG       // more than 511 characters; nothing runs
};

inline uint32_t CONSOLE_ERR_KIND(console_error err) { return err >> 16; }
inline uint32_t CONSOLE_ERR_POSITION(console_error err) { return err & 0xffff; }

const char *console_error_text(console_error error);

/* ----- commands ----- */

#define MAX_COMMAND_LENGTH 512   // a line and its terminator
#define MAX_COMMAND_PARAMS 16

// Flags of a command.
#define CMDFLAG_NONE        0x0000
#define CMDFLAG_KEEP_QUOTES 0x0001   // quoted parameters keep their quotes
// Parameter n (0 to 15) is handed over in the case it was typed.
#define CMDFLAG_KEEP_CASE(n) (0x100u << (n))

// param[0..params-1] are the parameters, the rest of the 16 are null; the
// texts are valid during the call only.
typedef void (*debug_command_func)(running_machine *machine, int ref, int params, const char **param);

// Only while the machine is in its init phase and its debugger is enabled;
// a name is cut to 39 characters.
void debug_console_register_command(running_machine *machine, const char *command, uint32_t flags, int ref,
                                    int minparams, int maxparams, debug_command_func handler);

// Runs a line; with echo it is printed first, and the console shows an error
// with a caret under its position either way.
console_error debug_console_execute(running_machine *machine, const char *command, int echo);
// Parses a line without running its commands (expressions are evaluated).
console_error debug_console_check_command(running_machine *machine, const char *command);

// The symbol table and memory callbacks the console evaluates expressions
// with; callbacks get the machine as their parameter. Unset (null), they
// are the visible CPU's and the debugger's memory callbacks.
void debug_console_set_expression_context(const symbol_table *table, const expr_callbacks *callbacks);

/* ----- output ----- */

// Creates the two rings and prints the banner; after the commands are registered.
void debug_console_init(running_machine *machine);
// The exit callback: frees the rings and forgets the commands.
void debug_console_exit(running_machine *machine);

// At most 4,095 characters of one call's output reach the console.
void debug_console_printf(running_machine *machine, const char *format, ...) __attribute__((format(printf, 2, 3)));
void debug_console_vprintf(running_machine *machine, const char *format, va_list args);
// Long lines break at a space before column wrapcol.
void debug_console_printf_wrapped(running_machine *machine, int wrapcol, const char *format, ...)
	__attribute__((format(printf, 3, 4)));

// Called after every print that reached the console ring (null: none);
// the terminal console echoes the new lines from here.
void debug_console_set_output_listener(void (*listener)(running_machine *machine));

// Null before debug_console_init, after the exit, or when memory ran out.
text_ring *debug_console_text_ring();
text_ring *debug_errorlog_text_ring();

// The machine's log callback: the line goes to the error-log ring.
void debug_console_log_line(running_machine *machine, const char *line);
