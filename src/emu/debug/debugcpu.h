// debugcpu.h - the debugger core: per-machine and per-CPU debugger data, the
// hooks the scheduler, the CPU cores and the memory system call, execution
// control and the stopped loop, breakpoints, watchpoints and hotspots, the
// debugger's own memory accesses, disassembly of one instruction and trace
// files.
//
// Hook state: while the machine's debug flags have DEBUG_FLAG_ENABLED the
// scheduler calls the start, stop and interrupt hooks; while they have
// DEBUG_FLAG_CALL_HOOK every core calls debug_cpu_instruction_hook before each
// instruction. debug_cpu_update_hook_state recomputes the word at every
// timeslice start and after every change that needs the hook. An observed
// CPU always keeps its PC history, so it always calls the hook; an ignored
// CPU never does.
//
// The debugger's own reads and writes set debugger_access for their
// duration, so that watchpoints never fire for them and the memory system
// logs no unmapped access.
#pragma once

#include "emu/attotime.h"
#include "emu/cpu/dasm.h"
#include "emu/debug/express.h"
#include "emu/memory.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

class running_machine;
class running_device;
struct _debug_cpu_comment_group;

/* ----- constants ----- */

enum
{
	EXEC_STOPPED = 0,
	EXEC_RUNNING = 1
};

// Machine debug flags, as the running machine names them.
#define MACHINE_DEBUG_ENABLED     DEBUG_FLAG_ENABLED
#define MACHINE_DEBUG_CALL_HOOK   DEBUG_FLAG_CALL_HOOK
#define MACHINE_DEBUG_OSD_ENABLED DEBUG_FLAG_OSD_ENABLED

// CPU debug flags.
enum : uint32_t
{
	CPUDBG_OBSERVING      = 0x00001,
	CPUDBG_HISTORY        = 0x00002,
	CPUDBG_TRACING        = 0x00004,
	CPUDBG_TRACING_OVER   = 0x00008,
	CPUDBG_HOOKED         = 0x00010,
	CPUDBG_STEPPING       = 0x00020,
	CPUDBG_STEPPING_OVER  = 0x00040,
	CPUDBG_STEPPING_OUT   = 0x00080,
	CPUDBG_STOP_PC        = 0x00100,
	CPUDBG_STOP_CONTEXT   = 0x00200,
	CPUDBG_STOP_INTERRUPT = 0x00400,
	CPUDBG_STOP_EXCEPTION = 0x00800,
	CPUDBG_STOP_VBLANK    = 0x01000,
	CPUDBG_STOP_TIME      = 0x02000,
	CPUDBG_LIVE_BP        = 0x10000,

	CPUDBG_STEPPING_ANY = CPUDBG_STEPPING | CPUDBG_STEPPING_OVER | CPUDBG_STEPPING_OUT,
	CPUDBG_TRACING_ANY  = CPUDBG_TRACING | CPUDBG_TRACING_OVER,
	CPUDBG_TRANSIENT    = 0x03fe0
};

enum
{
	DEBUG_HISTORY_SIZE     = 256,
	DEBUG_TRACE_HISTORY    = 64,
	DEBUG_TEMP_VARIABLES   = 10,
	DEBUG_STEP_OUT_BUDGET  = 100,
	DEBUG_COMMAND_LINE_MAX = 511
};

// Intentions of a translation.
enum
{
	TRANSLATE_READ_DEBUG  = 8,
	TRANSLATE_WRITE_DEBUG = 9,
	TRANSLATE_FETCH_DEBUG = 10
};

// Watchpoint types.
enum
{
	WATCHPOINT_READ  = 1,
	WATCHPOINT_WRITE = 2
};

/* ----- routines a CPU core or a driver supplies ----- */

// CPUINFO_FCT_TRANSLATE: false when the address does not translate.
typedef int (*cpu_translate_func)(running_device *device, int space, int intention, offs_t *address);
// CPUINFO_FCT_READ, _WRITE, _READOP: non-zero when the core served the access.
typedef int (*cpu_read_func)(running_device *device, int space, uint32_t offset, int size, uint64_t *value);
typedef int (*cpu_write_func)(running_device *device, int space, uint32_t offset, int size, uint64_t value);
typedef int (*cpu_readop_func)(running_device *device, uint32_t offset, int size, uint64_t *value);
// A per-instruction callback: non-zero stops.
typedef int (*debug_instruction_hook_func)(running_device *device, offs_t curpc);

/* ----- records ----- */

struct _debug_cpu_breakpoint
{
	_debug_cpu_breakpoint *next;
	int32_t                number;
	uint8_t                enabled;
	offs_t                 address;
	parsed_expr *          condition;   // owned
	char *                 action;      // owned copy
};

struct _debug_cpu_watchpoint
{
	int32_t                number;
	uint8_t                enabled;
	uint8_t                type;        // WATCHPOINT_READ | WATCHPOINT_WRITE
	offs_t                 address;     // byte address
	offs_t                 length;      // bytes
	parsed_expr *          condition;
	char *                 action;
	_debug_cpu_watchpoint *next;
};

// A slot of the hotspot table; every byte 0xff while empty.
struct _debug_hotspot_entry
{
	offs_t         access;
	offs_t         pc;
	address_space *space;
	uint32_t       hits;
};

struct debug_trace_info
{
	FILE *   file;
	char *   action;
	offs_t   history[DEBUG_TRACE_HISTORY];   // PCs of the last written lines
	int32_t  loops;                          // instructions left out since
	int32_t  nextdex;
	offs_t   trace_over_target;              // ~0: not inside a call
};

struct _cpu_debug_data
{
	running_device *        device;
	symbol_table *          symtable;
	uint32_t                flags;
	int32_t                 min_insn_bytes;
	offs_t                  step_pc;        // ~0: count the next instruction
	int32_t                 steps_left;
	offs_t                  stop_pc;
	attotime                stop_time;
	int32_t                 stop_irq;
	int32_t                 stop_exception;
	attotime                slice_end;
	debug_trace_info        trace;
	_debug_cpu_breakpoint * breakpoints;
	_debug_hotspot_entry *  hotspots;
	offs_t                  pc_history[DEBUG_HISTORY_SIZE];
	uint32_t                pc_history_count;
	int32_t                 hotspot_slots;
	int32_t                 hotspot_threshold;
	cpu_read_func           read;
	cpu_write_func          write;
	cpu_readop_func         readop;
	cpu_translate_func      translate;
	cpu_disassemble_func    disassemble;
	cpu_disassemble_func    dasm_override;
	debug_instruction_hook_func insn_callback;
	_debug_cpu_watchpoint * watchpoints[ADDRESS_SPACES];
	_debug_cpu_comment_group *comments;
};

struct _debugcpu_private
{
	running_device *live_cpu;
	running_device *visible_cpu;
	running_device *break_cpu;
	FILE *          command_file;
	symbol_table *  global_symtable;
	uint8_t         in_hook;
	uint8_t         vblank_seen;
	uint8_t         memory_written;
	uint8_t         debugger_access;
	int32_t         state;
	uint32_t        next_bp_number;
	uint32_t        next_wp_number;
	uint64_t        wp_data;
	uint64_t        wp_address;
	uint64_t        temp_vars[DEBUG_TEMP_VARIABLES];
	int64_t         last_view_refresh;
	int32_t         command_line;   // lines read from the command file
};

// The CPU's debugger data, or null (not a CPU, or no debugger).
_cpu_debug_data *debug_cpu_get_data(running_device *device);

/* ----- start and end ----- */

void debug_cpu_setup(running_machine *machine);
void debug_cpu_teardown(running_machine *machine);

/* ----- hooks ----- */

void debug_cpu_instruction_hook(running_device *device, offs_t curpc);
void debug_cpu_start_hook(running_device *device, attotime endtime);
void debug_cpu_stop_hook(running_device *device);
void debug_cpu_interrupt_hook(running_device *device, int irqline);
void debug_cpu_exception_hook(running_device *device, int exception);
// The watchpoint hooks are the memory system's checks (emu/memdebug.h):
// debugger_watchpoint_read_check and debugger_watchpoint_write_check.

/* ----- queries ----- */

running_device *debug_cpu_get_visible_cpu(running_machine *machine);
int debugger_in_instruction_hook(running_machine *machine);
bool debug_cpu_stopped(running_machine *machine);
symbol_table *debug_cpu_global_symbols(running_machine *machine);
symbol_table *debug_cpu_visible_symbols(running_machine *machine);
symbol_table *debug_cpu_symbols(running_device *device);

/* ----- execution control: the visible CPU, from the stopped state ----- */

void debug_cpu_step(running_machine *machine, int numsteps);
void debug_cpu_step_over(running_machine *machine, int numsteps);
void debug_cpu_step_out(running_machine *machine);
// ~0 runs without a target.
void debug_cpu_run_to(running_machine *machine, offs_t targetpc);
void debug_cpu_run_to_vblank(running_machine *machine);
void debug_cpu_run_to_interrupt(running_machine *machine, int irqline);
void debug_cpu_run_to_exception(running_machine *machine, int exception);
void debug_cpu_run_for_time(running_machine *machine, uint64_t milliseconds);
void debug_cpu_run_to_next_cpu(running_machine *machine);
void debug_cpu_set_ignored(running_device *device, int ignore);
void debug_cpu_halt_with_message(running_device *device, const char *format, ...)
	__attribute__((format(printf, 2, 3)));

// Sets DEBUG_FLAG_CALL_HOOK when the CPU needs the instruction hook.
void debug_cpu_update_hook_state(running_device *device);

/* ----- per-CPU settings ----- */

void debug_cpu_set_insn_callback(running_device *device, debug_instruction_hook_func callback);
void debug_cpu_set_dasm_override(running_device *device, cpu_disassemble_func dasm_override);
// True unless the CPU's translation refuses the address.
bool debug_cpu_translate_address(address_space *space, int intention, offs_t *address);
// Closes the open command file and opens filename (null: none). A file that
// cannot be opened is fatal during start-up and a console message later.
void debug_cpu_run_command_file(running_machine *machine, const char *filename);

/* ----- breakpoints, watchpoints, hotspots ----- */

// The breakpoint owns the condition and copies the action.
int debug_cpu_bp_add(running_device *device, offs_t address, parsed_expr *condition, const char *action);
bool debug_cpu_bp_remove(running_machine *machine, int bpnum);
bool debug_cpu_bp_set_enabled(running_machine *machine, int bpnum, int enable);
// Address and length in the space's units.
int debug_cpu_wp_add(address_space *space, int type, offs_t address, offs_t length, parsed_expr *condition,
                     const char *action);
bool debug_cpu_wp_remove(running_machine *machine, int wpnum);
bool debug_cpu_wp_set_enabled(running_machine *machine, int wpnum, int enable);
// A count of 0 or less stops tracking.
bool debug_cpu_hotspots_start(running_device *device, int numspots, int threshhold);

/* ----- memory access: byte addresses, all ones where nothing answers ----- */

uint8_t debug_peek8(address_space *space, offs_t address, int translate);
uint16_t debug_peek16(address_space *space, offs_t address, int translate);
uint32_t debug_peek32(address_space *space, offs_t address, int translate);
uint64_t debug_peek64(address_space *space, offs_t address, int translate);
uint64_t debug_peek(address_space *space, offs_t address, int size, int translate);
// length bytes from address on, each as debug_peek8 reads it.
void debug_peek_block(address_space *space, offs_t address, uint32_t length, int translate, uint8_t *buffer);
void debug_poke8(address_space *space, offs_t address, uint8_t data, int translate);
void debug_poke16(address_space *space, offs_t address, uint16_t data, int translate);
void debug_poke32(address_space *space, offs_t address, uint32_t data, int translate);
void debug_poke64(address_space *space, offs_t address, uint64_t data, int translate);
void debug_poke(address_space *space, offs_t address, int size, uint64_t data, int translate);

// Instruction bytes as fetched: the opcode view, or the raw (argument) view.
uint64_t debug_read_opcode(address_space *space, offs_t address, int size, int arg);
// Bytes of the opcode region without translation; address in space units.
uint64_t debug_direct_read(address_space *space, int decrypted, offs_t address, int size);
void debug_direct_write(address_space *space, int decrypted, offs_t address, int size, uint64_t data);
uint64_t debug_region_read(running_machine *machine, const char *region, offs_t address, int size);
void debug_region_write(running_machine *machine, const char *region, offs_t address, int size, uint64_t data);

// The expression engine's memory callbacks; the parameter is the machine.
uint64_t debug_expr_read(void *param, const char *name, int space, uint32_t address, int size);
void debug_expr_write(void *param, const char *name, int space, uint32_t address, int size, uint64_t data);
EXPRERR debug_expr_check_space(void *param, const char *name, int space);
extern const expr_callbacks debug_expr_callbacks;

/* ----- disassembly and tracing ----- */

// The instruction bytes every disassembly gets: the CPU's longest
// instruction but never fewer than DASM_MIN_FETCH bytes (an entry may look
// ahead), read from the byte address in both views, zero past the end of the
// space; buffers of DEBUG_DASM_BYTES.
enum { DEBUG_DASM_BYTES = 64 };
void debug_cpu_fetch_opcodes(address_space *space, offs_t pcbyte, uint8_t *opbuf, uint8_t *argbuf);

// Override, then the core's disassembler, then the first unit in hex.
uint32_t debug_cpu_dasm_one(running_device *device, char *buffer, offs_t pc, const uint8_t *oprom,
                            const uint8_t *opram);
// The CPU owns the file; null stops tracing.
void debug_cpu_set_trace(running_device *device, FILE *file, int trace_over, const char *action);
void debug_cpu_trace_text(running_device *device, const char *format, ...) __attribute__((format(printf, 2, 3)));
void debug_cpu_flush_traces(running_machine *machine);

/* ----- test seams ----- */

// While set, the core calls these in place of the console's output and
// executor and of the debugger windows' wait.
extern void (*debug_cpu_console_hook)(running_machine *machine, const char *text);
extern void (*debug_cpu_execute_hook)(running_machine *machine, const char *command, int echo);
extern void (*debug_cpu_wait_hook)(running_device *device, int firststop);
