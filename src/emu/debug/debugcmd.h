// debugcmd.h - the debugger's command set.
//
// debug_commands_register puts every built-in command into the console,
// adds the functions min, max and if and the machine's global variables
// (".name") to the global symbol table, and lets each CPU core add its own.
// The parameter helpers turn a parameter text into a number, a parsed
// expression, a CPU or one of its address spaces; each prints the reason
// when it fails, so a handler only returns. Every handler has the console's
// handler shape (debug_command_func).
#pragma once

#include <cstdint>
#include <string>

class running_machine;
class running_device;
struct _address_space;
struct parsed_expr;

/* ----- registration ----- */

// After the CPUs' debugger data exists and before debug_console_init.
void debug_commands_register(running_machine *machine);
// The exit callback: stops every CPU's trace.
void debug_commands_teardown(running_machine *machine);

/* ----- parameter helpers: false after printing why ----- */

// A null param leaves result as it was (the caller's default) and succeeds.
bool command_param_number(running_machine *machine, const char *param, uint64_t *result);
// A null param gives a null expression; the caller owns the result.
bool command_param_expression(running_machine *machine, const char *param, parsed_expr **result);
// A CPU by tag or by index among the CPUs; null param: the visible CPU.
bool command_param_cpu(running_machine *machine, const char *param, running_device **result);
// Address space spacenum of the CPU of command_param_cpu.
bool command_param_cpu_space(running_machine *machine, const char *param, int spacenum, _address_space **result);
// A command line to run later (a breakpoint's or trace's action): true when
// absent or when the console accepts it.
bool command_param_action(running_machine *machine, const char *action);

// The formatting of printf, logerror and tracelog: %[0][width]X, x, d, D and
// %%, \n and \\; the text replaces buffer. False when the values run out.
bool console_mini_printf(running_machine *machine, std::string &buffer, const char *format, int params,
                         const uint64_t *param);

/* ----- handlers of the memory commands (debugcmdmem.cpp) ----- */

// ref: the address space (0 program, 1 data, 2 I/O); dasm uses the program space.
void execute_dump(running_machine *machine, int ref, int params, const char **param);
void execute_save(running_machine *machine, int ref, int params, const char **param);
void execute_find(running_machine *machine, int ref, int params, const char **param);
void execute_map(running_machine *machine, int ref, int params, const char **param);
void execute_dasm(running_machine *machine, int ref, int params, const char **param);

/* ----- handlers of the comment commands (debugcomm.cpp) ----- */

void execute_comment_add(running_machine *machine, int ref, int params, const char **param);
void execute_comment_del(running_machine *machine, int ref, int params, const char **param);
void execute_comment_save(running_machine *machine, int ref, int params, const char **param);

/* ----- handlers of the cheat search commands (debugcheat.cpp) ----- */

// ref 0: cheatinit, 1: cheatrange.
void execute_cheatinit(running_machine *machine, int ref, int params, const char **param);
// ref 0: cheatnext, 1: cheatnextf.
void execute_cheatnext(running_machine *machine, int ref, int params, const char **param);
void execute_cheatlist(running_machine *machine, int ref, int params, const char **param);
void execute_cheatundo(running_machine *machine, int ref, int params, const char **param);
