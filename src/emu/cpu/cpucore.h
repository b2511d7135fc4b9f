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
#include "emu/forceinline.h"
#include "emu/memdirect.h"
#include "emu/state.h"
#include "emu/memory.h"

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

// The register codes of a core without a state table: 0x4055 + i answered
// by value(i, v) (true when it knows i), 0x34001 + i by text(i, s); true
// when state was one of them. No answer is given without a running device.
template<class Value, class Text>
inline bool cpu_core_register_info(bool running, uint32_t state, uint32_t last_index, cpuinfo *info, Value value,
                                   Text text)
{
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + last_index)
	{
		int64_t v = 0;
		if (running && value(state - CPUINFO_REGISTER, v))
			info->i = v;
		return true;
	}
	if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + 0xff)
	{
		if (running)
			text(state - CPUINFO_STR_REGISTER, info->s);
		return true;
	}
	return false;
}

// One state-table row of a field at offset in the core's state record.
constexpr cpu_state_entry cpu_state_row(uint32_t index, const char *symbol, size_t offset, uint64_t mask,
                                        uint8_t size, uint8_t flags, const char *format)
{
	return cpu_state_entry{ index, 0, uint32_t(offset), 0, mask, size, flags, symbol, format, nullptr };
}

// Points table at a core's entries, over the state record at base.
template <size_t N>
inline void cpu_core_state_table(cpu_state_table &table, void *base, const cpu_state_entry (&entries)[N],
                                 uint32_t subtypemask = 1)
{
	table.baseptr = base;
	table.subtypemask = subtypemask;
	table.entrycount = uint32_t(N);
	table.entrylist = entries;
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

// Registers count values of size bytes from offset in base as one item each,
// named "NAME[%2u]" from index first on ("sh4->r[ 0]" to "sh4->r[14]").
void cpu_core_register_save_elements(running_device *device, void *base, const char *name, size_t offset,
                                     uint32_t size, uint32_t first, uint32_t count);

// Cycles a core may carry from one slice into the next (interrupt entries
// taken between slices): a load takes no more.
constexpr int32_t CPU_MAX_CARRIED_CYCLES = 1 << 16;

// A saved counter or index of the core (registered already) that a load
// takes only in min..max; refused as "the NAME's LABEL (TAG)".
void cpu_core_require(running_device *device, const void *field, uint32_t size, state_value_kind kind, int64_t min,
                      int64_t max, const char *label);

template<typename T>
inline void cpu_core_require_range(running_device *device, T &field, int64_t min, int64_t max, const char *label)
{
	static_assert(std::is_integral<T>::value, "a saved integer");
	cpu_core_require(device, &field, uint32_t(sizeof(T)), std::is_signed<T>::value ? STATE_VALUE_SIGNED : STATE_VALUE_UNSIGNED,
	                 min, max, label);
}

// An index into a table of the given size: 0..size-1.
template<typename T>
inline void cpu_core_require_index(running_device *device, T &field, int64_t size, const char *label)
{
	cpu_core_require_range(device, field, 0, size - 1, label);
}

/* ----- accesses of a core that keeps its registers in locals ----- */

// Byte accesses on an 8-bit bus whose shortcut (direct RAM) is inline and
// whose way to a handler runs out() before and in() after it. out() shows
// the handler the core's locals (CPU_SHOW_REGISTERS), in() takes back at
// least the PC; the other registers a handler wrote are taken back once, at
// the end of the instruction (CPU_TAKE_REGISTERS).
//
// Loading every local back after each handler cost about 30% on zexdoc: a
// merge of every register behind every access keeps the compiler from
// holding them across the instruction; the stores alone cost nothing
// measurable. The callables must be inlined all the way (always_inline
// helpers, no callable handed to an out-of-line one): a local that an
// out-of-line call reaches through a capture lives in memory.
// The ways to a handler, cold: the compiler moves the blocks that call them
// (with the register stores before them) out of the instruction bodies.
__attribute__((noinline, cold)) inline uint8_t cpu_handler_read_byte(address_space *space, size_t entry,
                                                                     offs_t byteaddress)
{
	return memory_detail::entry_read<uint8_t>(space, entry, byteaddress, 0xff);
}

__attribute__((noinline, cold)) inline void cpu_handler_write_byte(address_space *space, size_t entry,
                                                                   offs_t byteaddress, uint8_t data)
{
	memory_detail::entry_write<uint8_t>(space, entry, byteaddress, data, 0xff);
}

template<class Out, class In>
DRUX_ALWAYS_INLINE inline uint8_t cpu_read_byte_synced(address_space *space, offs_t address, Out &&out,
                                                                   In &&in)
{
	const memory_detail::resolved r = memory_detail::resolve(space, space->readlookup, space->read, address);
	if (__builtin_expect(r.fastbase != 0, 1))
		return *memory_detail::fast_host(r.fastbase, r.byteaddress);
	out();
	const uint8_t value = cpu_handler_read_byte(space, r.entry, r.byteaddress);
	in();
	return value;
}

template<class Out, class In>
DRUX_ALWAYS_INLINE inline void cpu_write_byte_synced(address_space *space, offs_t address, uint8_t data,
                                                                 Out &&out, In &&in)
{
	const memory_detail::resolved r = memory_detail::resolve(space, space->writelookup, space->write, address);
	if (__builtin_expect(r.fastbase != 0, 1))
	{
		*memory_detail::fast_host(r.fastbase, r.byteaddress) = data;
		return;
	}
	out();
	cpu_handler_write_byte(space, r.entry, r.byteaddress, data);
	in();
}

// An opcode or operand byte from the space's direct region; outside it the
// direct-update hook and the read handler run between out() and in().
template<bool Decrypted, class Out, class In>
DRUX_ALWAYS_INLINE inline uint8_t cpu_fetch_byte_synced(address_space *space, offs_t address, Out &&out,
                                                                    In &&in)
{
	const direct_access_data &direct = space->direct;
	if (__builtin_expect(memdirect_detail::covers<uint8_t>(direct, address), 1))
		return memdirect_detail::host_value<uint8_t>(Decrypted ? direct.decrypted : direct.raw, address,
		                                             direct.bytemask);
	out();
	const uint8_t value = memdirect_detail::read_slow<uint8_t, Decrypted>(space, address);
	in();
	return value;
}

// What the handlers of the running instruction were shown, in the state
// record: a register whose field differs from what was shown has been
// written by a handler.
template<int N>
struct cpu_handler_view
{
	uint32_t shown[N];
	uint8_t  ran;   // a handler has run since the registers were last taken
};

// A core lists its registers as X(index, field, value, take): field in the
// state record, value from the locals, take setting the locals from v.
// The first handler of an instruction is shown every register; a later one
// sees them as the first left them. Taking back, a register written by a
// handler wins over what the instruction did after that handler.
#define CPU_SHOW_ONE(i, field, value, take) \
	field = (value); \
	view_.shown[i] = (field);
#define CPU_TAKE_ONE(i, field, value, take) \
	if ((field) != view_.shown[i]) \
	{ \
		const uint32_t v = (field); \
		take; \
	}
#define CPU_SHOW_REGISTERS(view, LIST) \
	do \
	{ \
		auto &view_ = (view); \
		if (view_.ran == 0) \
		{ \
			LIST(CPU_SHOW_ONE) \
			view_.ran = 1; \
		} \
	} while (0)
#define CPU_TAKE_REGISTERS(view, LIST) \
	do \
	{ \
		auto &view_ = (view); \
		if (__builtin_expect(view_.ran != 0, 0)) \
		{ \
			view_.ran = 0; \
			LIST(CPU_TAKE_ONE) \
		} \
	} while (0)
