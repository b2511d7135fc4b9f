// cpucore.h - what every CPU core shares: the common information answers,
// state-table rows and save-state items.
//
// A core's get-info routine answers its own cases (routines, pointers into
// its state, register texts, input-line states) and hands every other
// question to cpu_core_default_info with a constexpr facts record:
//
//   constexpr cpu_core_facts z80_facts = { ENDIANNESS_LITTLE, {{8,16,0},{},{8,16,0}}, sizeof(z80_state), ... };
//   ...
//   default: cpu_core_default_info(z80_facts, state, info); break;
//
// What a new core copies from the Z80's shell: the header's contract block,
// a state record with its cycle counter, opcode fetch through the program
// space's direct region, data through the memory system's inline accessors,
// cold logging of undefined opcodes, one debugger-hook branch, and this
// record. What it must not copy:
// - cores whose every bus access is one cycle (the 6502 family, dummy
//   accesses included) charge cycles in their read and write helpers, not
//   as a whole-instruction cost at fetch;
// - cores whose handlers take the state record keep no registers in locals;
//   a core that does keep locals stores them back before any handler runs,
//   so that a handler sees and may change the current registers;
// - interrupt, halt and debugger checks fold into one attention word where
//   the core owns them.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

struct cpu_space_facts
{
	uint8_t databus_width;   // 0: the space does not exist
	uint8_t addrbus_width;
	int8_t  addrbus_shift;
};

struct cpu_core_facts
{
	int             endianness;
	cpu_space_facts spaces[ADDRESS_SPACES];   // program, data, I/O, the fourth
	uint32_t        context_size;
	int             input_lines;
	int             default_irq_vector;
	int             clock_multiplier;
	int             clock_divider;
	int             min_instruction_bytes;
	int             max_instruction_bytes;
	int             min_cycles;
	int             max_cycles;
	const char *    name;
	const char *    family;
	const char *    version;
	const char *    source_file;
	const char *    credits;
};

// Copies text into an information answer, cut to the answer's size.
void cpu_core_copy_text(cpuinfo *info, const char *text);

// Answers the common questions from the facts; false for any other.
bool cpu_core_default_info(const cpu_core_facts &facts, uint32_t state, cpuinfo *info);

// One state-table row of a field at offset in the core's state record.
constexpr cpu_state_entry cpu_state_row(uint32_t index, const char *symbol, size_t offset, uint64_t mask,
                                        uint8_t size, uint8_t flags, const char *format)
{
	return cpu_state_entry{ index, 0, uint32_t(offset), 0, mask, size, flags, symbol, format, nullptr };
}

// One save-state item: count values of size bytes at offset in the state record.
struct cpu_save_row
{
	const char *name;
	size_t      offset;
	uint32_t    size;
	uint32_t    count;
};

// Registers each row's field of base under the device's name and tag.
void cpu_core_register_save(running_device *device, void *base, const cpu_save_row *rows, size_t count);

template <size_t N>
inline void cpu_core_register_save(running_device *device, void *base, const cpu_save_row (&rows)[N])
{
	cpu_core_register_save(device, base, rows, N);
}
