// cpuintrf.h - the CPU device: one device type for every processor.
//
// A CPU device carries its core's get-info routine in its configuration and
// forwards to it every question it does not answer itself. Its state block
// holds the core's context first, then the scheduler's block, then the class
// header:
//
//   | core context (CPUINFO_CONTEXT_SIZE, rounded up) | cpu_class_data | cpu_class_header |
//
// The configuration may ask for frame interrupts (once or several times per
// screen frame) and for a periodic interrupt. Registers are read and written
// through the core's state table.
#pragma once

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>

class running_machine;
class running_device;
struct _cpu_debug_data;

/* ----- CPU information codes ----- */

enum
{
	// integers
	CPUINFO_CONTEXT_SIZE          = DEVICE_INFO_CLASS_SPECIFIC,   // 0x4000
	CPUINFO_INPUT_LINES,                                          // 0x4001
	CPUINFO_DEFAULT_IRQ_VECTOR    = DEVICE_INFO_CLASS_SPECIFIC + 3,
	CPUINFO_CLOCK_MULTIPLIER,                                     // 0x4004
	CPUINFO_CLOCK_DIVIDER,                                        // 0x4005
	CPUINFO_MIN_INSTRUCTION_BYTES,                                // 0x4006
	CPUINFO_MAX_INSTRUCTION_BYTES,                                // 0x4007
	CPUINFO_MIN_CYCLES,                                           // 0x4008
	CPUINFO_MAX_CYCLES,                                           // 0x4009
	CPUINFO_LOGADDR_WIDTH,                                        // 0x400a + space
	CPUINFO_PAGE_SHIFT            = CPUINFO_LOGADDR_WIDTH + 4,    // 0x400e + space
	CPUINFO_INPUT_STATE           = CPUINFO_PAGE_SHIFT + 4,       // 0x4012 + line
	CPUINFO_REGISTER              = DEVICE_INFO_CLASS_SPECIFIC + 0x55,   // 0x4055 + index

	// pointers
	CPUINFO_PTR_INSTRUCTION_COUNTER = DEVICE_INFO_CLASS_SPECIFIC_PTR,   // 0x14000
	CPUINFO_PTR_STATE_TABLE,                                           // 0x14001

	// routines
	CPUINFO_FCT_SET_INFO          = DEVICE_INFO_CLASS_SPECIFIC_FCT,    // 0x24000
	CPUINFO_FCT_INIT,
	CPUINFO_FCT_RESET,
	CPUINFO_FCT_EXIT,
	CPUINFO_FCT_EXECUTE,
	CPUINFO_FCT_BURN,
	CPUINFO_FCT_DISASSEMBLE,
	CPUINFO_FCT_TRANSLATE,
	CPUINFO_FCT_READ,
	CPUINFO_FCT_WRITE,
	CPUINFO_FCT_READOP,
	CPUINFO_FCT_DEBUG_INIT,
	CPUINFO_FCT_VALIDITY_CHECK,
	CPUINFO_FCT_IMPORT_STATE,
	CPUINFO_FCT_EXPORT_STATE,
	CPUINFO_FCT_EXPORT_STRING     = DEVICE_INFO_CLASS_SPECIFIC_FCT + 0x10,

	// strings
	CPUINFO_STR_FLAGS             = DEVICE_INFO_CLASS_SPECIFIC_STR,    // 0x34000
	CPUINFO_STR_REGISTER                                               // 0x34001 + index
};

// Generic register indexes.
enum
{
	REG_GENSP   = 0xfd,
	REG_GENPC   = 0xfe,
	REG_GENPCBASE = 0xff
};

static_assert(CPUINFO_DEFAULT_IRQ_VECTOR == 0x4003 && CPUINFO_MAX_CYCLES == 0x4009 && CPUINFO_LOGADDR_WIDTH == 0x400a &&
              CPUINFO_INPUT_STATE == 0x4012 && CPUINFO_REGISTER == 0x4055 &&
              CPUINFO_REGISTER + REG_GENPCBASE == 0x4154, "integer codes");
static_assert(CPUINFO_FCT_EXECUTE == 0x24004 && CPUINFO_FCT_VALIDITY_CHECK == 0x2400c &&
              CPUINFO_FCT_EXPORT_STATE == 0x2400e && CPUINFO_FCT_EXPORT_STRING == 0x24010, "routine codes");

/* ----- register state tables ----- */

enum
{
	CSE_NOSHOW = 0x01,   // register text starts with "~"
	CSE_IMPORT = 0x02,   // CPU_IMPORT_STATE after a write
	CSE_SIGNED = 0x04,   // sign-extend written values
	CSE_EXPORT = 0x08,   // CPU_EXPORT_STATE before a read
	CSE_BARE_TEXT = 0x10 // register text is the format alone, without "~", symbol and ":"
};

struct cpu_state_entry
{
	uint32_t    index;
	uint32_t    validmask;     // 0 = every subtype
	uint32_t    dataoffs;      // from the table's base
	uint32_t    core32;        // the core's and the debugger's own
	uint64_t    mask;
	uint8_t     datasize;      // 1, 2, 4 or 8
	uint8_t     flags;         // CSE_*
	const char *symbol;
	const char *format;
	const void *coredata;      // the core's and the debugger's own
};

struct cpu_state_table
{
	void *                 baseptr;
	uint32_t               subtypemask;
	uint32_t               entrycount;
	const cpu_state_entry *entrylist;
};

/* ----- core routines ----- */

typedef deviceinfo cpuinfo;

typedef void (*cpu_get_info_func)(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
typedef void (*cpu_set_info_func)(running_device *device, uint32_t state, cpuinfo *info);
typedef void (*cpu_init_func)(running_device *device, cpu_irq_callback irqcallback);
typedef void (*cpu_reset_func)(running_device *device);
typedef void (*cpu_exit_func)(running_device *device);
typedef void (*cpu_burn_func)(running_device *device, int32_t cycles);
typedef void (*cpu_state_io_func)(running_device *device, void *baseptr, const cpu_state_entry *entry);
typedef void (*cpu_string_io_func)(running_device *device, void *baseptr, const cpu_state_entry *entry, char *string);
typedef void (*cpu_interrupt_func)(running_device *device);

/* ----- configuration and state block ----- */

enum
{
	CPU_DISABLE = 0x0001   // held suspended after every reset
};

struct cpu_config
{
	cpu_get_info_func  core_info;
	uint32_t           flags;
	cpu_interrupt_func frame_interrupt;
	int32_t            frame_interrupt_count;
	const char *       frame_interrupt_screen;
	cpu_interrupt_func periodic_interrupt;
	uint64_t           periodic_interrupt_period;   // femtoseconds; 0 = none
};

struct cpu_class_header
{
	_cpu_debug_data * debug;
	cpu_set_info_func set_info;
};

cpu_class_header *cpu_get_class_header(running_device *device);
// The core's context: the start of the state block.
inline void *cpu_get_context(running_device *device) { return device->token; }

/* ----- the device ----- */

void cpu_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void cpu_device_runtime_info(running_device *device, uint32_t state, deviceinfo *info);

void cpu_write_register(running_device *device, uint32_t state, uint64_t value);

attotime cpu_cycles_to_attotime(running_device *device, uint64_t cycles);
uint64_t cpu_attotime_to_cycles(running_device *device, attotime duration);
uint32_t cpu_clock_rate(running_device *device);

// "'tag' (PC)" of the executing CPU, or "(no context)".
const char *describe_executing_cpu(running_machine *machine);

// The VBLANK routine every CPU device with frame interrupts registers with its screen.
void cpu_vblank_start(running_device *screen, void *param, int vblank_state);

/* ----- configuration tokens ----- */

#define MCONFIG_CPU_ADD(tag, core, clock) \
	MCONFIG_DEVICE_ADD(tag, cpu_device_get_info, clock) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(core))
#define MCONFIG_CPU_FLAGS(cpuflags) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(cpu_config, flags), cpuflags)
// Once per frame of the named screen.
#define MCONFIG_CPU_VBLANK_INT(screen, func) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt), static_cast<cpu_interrupt_func>(func)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(cpu_config, frame_interrupt_count), 1) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt_screen), static_cast<const char *>(screen))
// count times per frame of the first screen.
#define MCONFIG_CPU_FRAME_INT(func, count) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt), static_cast<cpu_interrupt_func>(func)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(cpu_config, frame_interrupt_count), count)
#define MCONFIG_CPU_PERIODIC_INT(func, femtoseconds) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, periodic_interrupt), static_cast<cpu_interrupt_func>(func)) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(cpu_config, periodic_interrupt_period), femtoseconds)
