// m68kcpu.cpp - the 68000 family core shell: the accessor sets of the three
// bus widths, the handler table, exceptions and interrupts, the execute loop
// and the information answers of the twelve device types.
//
// Every variant shares one state record and one set of handlers; what
// differs is data written at initialisation (variant code, SR mask, cycle
// columns, cycle constants, accessor set). Instruction words come through
// the program space's direct region inline (one range test and one host
// load), data through one indirect call into the memory system's inline
// accessors for the bus width. The loop tests the debug flags before every
// instruction (one load and a branch predicted not taken), so a hook the
// debugger asks for mid-slice is called at the next instruction.
//
// Measured with bench/bench_m68000 (a CRC-32 over 64 KB, 64 times, at 68000
// timing; 622 million cycles): 1,140 to 1,265 emulated MHz, about 9 ns an
// instruction, against a goal of 200. Its bus accesses (instruction words
// included) run at 0.97 to 1.08 times the rate of a plain-array loop making
// as many dependent byte accesses. Its second program (MOVEM, MULU and DIVU,
// shifts and bits; 471 million cycles) runs at about 2,200 emulated MHz,
// its bus accesses at 0.84 times the plain array's. The registers stay in the state record:
// every handler is an out-of-line routine that takes it, so locals would
// have to be stored around each one.
#include "emu/cpu/m68000/m68kcpu.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m68000/m68kdasm.h"
#include "emu/cpu/m68000/m68kfpu.h"
#include "emu/cpu/m68000/m68kops.h"
#include "emu/cpu/optable.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

/* ----- accessor sets ----- */

// A word of an 8-bit bus: two bytes of the direct region, each with its own
// range test.
uint16_t imm16_8bit(address_space *space, offs_t address)
{
	// The high byte is read in its own statement because C++ leaves the order of the two operands
	// of | open, and the lower address must be read first. Bytes 0x4E and 0x71 at addresses 0 and
	// 1 give 0x4E71.
	const uint32_t high = direct_read_decrypted_byte(space, address);
	return uint16_t((high << 8) | direct_read_decrypted_byte(space, address + 1));
}

// Outside the direct region of a 16- or 32-bit bus (Xor 0 or 2).
template<offs_t Xor>
uint16_t imm16_words(address_space *space, offs_t address)
{
	// With Xor 2 the two words of a 32-bit unit trade places, so the word at 0x1000 is looked up
	// at 0x1002 in the host's storage. When the region does not cover the word, the second XOR
	// restores the bus address for the normal read, since 0x1002 ^ 2 is 0x1000.
	offs_t a = address ^ Xor;
	if (memory_set_direct_region(space, &a) && memdirect_detail::covers<uint16_t>(space->direct, a))
		return memdirect_detail::host_value<uint16_t>(space->direct.decrypted, a, space->direct.bytemask);
	return space->accessors.read_word(space, a ^ Xor);
}

// An odd word spans two 16-bit halves, and possibly two dwords, so it is put together from two
// byte reads with the lower address first. Even words lie within one dword and take a single
// access.
uint16_t read16_32bit(address_space *space, offs_t a)
{
	if ((a & 1) == 0)
		return memory_read_word_32be(space, a);
	const uint32_t high = memory_read_byte_32be(space, a);
	return uint16_t((high << 8) | memory_read_byte_32be(space, a + 1));
}

// Splits a misaligned long into pieces that are aligned for the bus. From 0x1001 it reads the byte
// at 0x1001, the word at 0x1002 and the byte at 0x1004; from 0x1002 it reads the words at 0x1002
// and 0x1004. The pieces go into named locals so that the bus sees them in rising address order.
uint32_t read32_32bit(address_space *space, offs_t a)
{
	if ((a & 3) == 0)
		return memory_read_dword_32be(space, a);
	if (a & 1)
	{
		const uint32_t high = memory_read_byte_32be(space, a);
		const uint32_t mid = memory_read_word_32be(space, a + 1);
		return (high << 24) | (mid << 8) | memory_read_byte_32be(space, a + 3);
	}
	const uint32_t high = memory_read_word_32be(space, a);
	return (high << 16) | memory_read_word_32be(space, a + 2);
}

void write16_32bit(address_space *space, offs_t a, uint16_t v)
{
	if ((a & 1) == 0)
	{
		memory_write_word_32be(space, a, v);
		return;
	}
	memory_write_byte_32be(space, a, uint8_t(v >> 8));
	memory_write_byte_32be(space, a + 1, uint8_t(v));
}

// The mirror of read32_32bit, with the same split and the same rising order. The casts cut out the
// piece wanted: 0x11223344 written to an odd address goes out as 0x11, then 0x2233 (the low 16
// bits of v >> 8), then 0x44.
void write32_32bit(address_space *space, offs_t a, uint32_t v)
{
	if ((a & 3) == 0)
	{
		memory_write_dword_32be(space, a, v);
		return;
	}
	if (a & 1)
	{
		memory_write_byte_32be(space, a, uint8_t(v >> 24));
		memory_write_word_32be(space, a + 1, uint16_t(v >> 8));
		memory_write_byte_32be(space, a + 3, uint8_t(v));
		return;
	}
	memory_write_word_32be(space, a, uint16_t(v >> 16));
	memory_write_word_32be(space, a + 2, uint16_t(v));
}

// The memory system's accessors as routines of the record.
#define M68K_ACCESSORS(bits) \
	uint8_t read8_##bits(address_space *s, offs_t a) { return memory_read_byte_##bits##be(s, a); } \
	uint16_t read16_##bits(address_space *s, offs_t a) { return memory_read_word_##bits##be(s, a); } \
	uint32_t read32_##bits(address_space *s, offs_t a) { return memory_read_dword_##bits##be(s, a); } \
	void write8_##bits(address_space *s, offs_t a, uint8_t v) { memory_write_byte_##bits##be(s, a, v); } \
	void write16_##bits(address_space *s, offs_t a, uint16_t v) { memory_write_word_##bits##be(s, a, v); } \
	void write32_##bits(address_space *s, offs_t a, uint32_t v) { memory_write_dword_##bits##be(s, a, v); }
// The macro serves the 8-bit and 16-bit buses, whose six routines pass straight through. On the
// 32-bit bus just the byte routines do so; its words and longs need the alignment splits above and
// are written out by hand.
M68K_ACCESSORS(8)
M68K_ACCESSORS(16)
uint8_t read8_32(address_space *s, offs_t a) { return memory_read_byte_32be(s, a); }
void write8_32(address_space *s, offs_t a, uint8_t v) { memory_write_byte_32be(s, a, v); }
#undef M68K_ACCESSORS

// The leading number of each set agrees with the Xor of its instruction word routine: 0 for the
// 8-bit and 16-bit buses, 2 for the 32-bit ones. Change the two together.
const m68k_memory_accessors accessors_8bit = { 0, imm16_8bit, read8_8, read16_8, read32_8, write8_8, write16_8, write32_8 };
const m68k_memory_accessors accessors_16bit = { 0, imm16_words<0>, read8_16, read16_16, read32_16,
	                                            write8_16, write16_16, write32_16 };
const m68k_memory_accessors accessors_32bit = { 2, imm16_words<2>, read8_32, read16_32bit, read32_32bit,
	                                            write8_32, write16_32bit, write32_32bit };

// The translating 32-bit set: while translation is on, the address of each
// access goes through the PMMU first (before any split, and for instruction
// words before the bus's XOR).
uint32_t physical(address_space *space, offs_t a)
{
	// The accessors receive just the space, so the state record is found through the space's
	// device. If no page is found, m68k_bus_error_exit throws, so p is returned only after a
	// translation that succeeded and the access itself does not take place.
	m68k_state *m = static_cast<m68k_state *>(cpu_get_context(space->device));
	if (!m->pmmu_enabled)
		return a;
	uint32_t p;
	if (!m68k_pmmu_translate(m, a, p))
		m68k_bus_error_exit(m, a);
	return p;
}
uint16_t imm16_pmmu(address_space *s, offs_t a) { return imm16_words<2>(s, physical(s, a)); }
uint8_t read8_pmmu(address_space *s, offs_t a) { return read8_32(s, physical(s, a)); }
uint16_t read16_pmmu(address_space *s, offs_t a) { return read16_32bit(s, physical(s, a)); }
uint32_t read32_pmmu(address_space *s, offs_t a) { return read32_32bit(s, physical(s, a)); }
void write8_pmmu(address_space *s, offs_t a, uint8_t v) { write8_32(s, physical(s, a), v); }
void write16_pmmu(address_space *s, offs_t a, uint16_t v) { write16_32bit(s, physical(s, a), v); }
void write32_pmmu(address_space *s, offs_t a, uint32_t v) { write32_32bit(s, physical(s, a), v); }
const m68k_memory_accessors accessors_pmmu = { 2, imm16_pmmu, read8_pmmu, read16_pmmu, read32_pmmu,
	                                           write8_pmmu, write16_pmmu, write32_pmmu };

/* ----- exception cycles ----- */

// Cycles per vector for the five timing columns.
constexpr std::array<std::array<uint8_t, 256>, 5> make_exception_cycles()
{
	// Columns 0 and 1 are the 68000 and 68010 classes, and columns 2 to 4 share the values in the
	// last arm of each choice. Vectors not named below keep the 4 cycles set first, so the fill
	// has to come before the assignments.
	std::array<std::array<uint8_t, 256>, 5> t{};
	for (int column = 0; column < 5; column++)
	{
		const bool c000 = column == 0, c010 = column == 1;
		auto &c = t[size_t(column)];
		for (auto &v : c)
			v = 4;
		c[0] = (c000 || c010) ? 40 : 4;
		c[2] = c010 ? 126 : 50;
		c[3] = c010 ? 126 : 50;
		c[4] = c000 ? 34 : c010 ? 38 : 20;
		c[5] = c000 ? 38 : c010 ? 44 : 38;
		c[6] = c000 ? 40 : c010 ? 44 : 40;
		c[7] = (c000 || c010) ? 34 : 20;
		c[8] = c000 ? 34 : c010 ? 38 : 34;
		c[9] = c000 ? 34 : c010 ? 38 : 25;
		c[10] = (c000 || c010) ? 4 : 20;
		c[11] = (c000 || c010) ? 4 : 20;
		c[15] = (c000 || c010) ? 44 : 30;
		for (int v = 24; v < 32; v++)
			c[size_t(v)] = c000 ? 44 : c010 ? 46 : 30;
		for (int v = 32; v < 48; v++)
			c[size_t(v)] = c000 ? 34 : c010 ? 38 : 20;
	}
	return t;
}
constexpr std::array<std::array<uint8_t, 256>, 5> exception_cycle_table = make_exception_cycles();
static_assert(exception_cycle_table[0][4] == 34 && exception_cycle_table[1][3] == 126 &&
              exception_cycle_table[2][25] == 30 && exception_cycle_table[0][32] == 34, "exception cycles");

/* ----- the handler table ----- */

m68k_handler instruction_table[0x10000];
// Indexed by timing column, then by instruction word. The table is shared by every CPU in the
// process; m68k_init_variant points instruction_cycles at one column's 65,536 entries, so the
// execute loop needs a single index per instruction.
uint8_t cycle_table[5][0x10000];
bool table_built = false;

// The rank of a row's mask in the table's order.
int mask_group(uint32_t mask)
{
	// Among the masks listed, the rank does not fall as the number of fixed bits grows: 0xff00
	// fixes 8 bits and ranks 2, 0xffff fixes 16 and ranks 7. A mask not listed sorts into group 1
	// however many bits it fixes, so a new mask shape that must rank higher needs a case here.
	switch (mask)
	{
		case 0xff00: return 2;
		case 0xf1f8: return 3;
		case 0xfff0: return 4;
		case 0xf1ff: return 5;
		case 0xfff8: return 6;
		case 0xffff: return 7;
		default:     return 1;
	}
}

struct row_rule
{
	uint32_t mask;
	uint32_t match;
	// 0xffff stands for "no row" in m68k_build_opcode_table, so row numbers have to stay below it.
	uint16_t handler;   // the row's index
};

// Row numbers in the order used to fill the table. The list is empty until m68k_build_opcode_table
// has run, which is why m68k_opcode_table_row calls that first.
std::vector<uint32_t> &row_order()
{
	static std::vector<uint32_t> order;
	return order;
}

/* ----- the variants ----- */

struct m68k_variant
{
	// Kept apart from subtype and disasm_cpu_type because a variant may borrow those from another:
	// the SCC68070 has its own cpu_type but uses the 68010's register rows and disassembly.
	uint32_t cpu_type;
	uint32_t subtype;          // of the register table
	uint32_t disasm_cpu_type;
	// Selects the row in both cycle_table and exception_cycle_table, so it must lie in 0 to 4.
	int      column;
	// The status register bits the variant has. 0xf71f adds 0x5000 to 0xa71f, which is the second
	// trace bit and the master bit of the 68020 class; flags_text tests the same two bits.
	uint32_t sr_mask;
	uint32_t has_pmmu;
	const m68k_memory_accessors *accessors;
	int32_t  constants[9];     // bcc byte, bcc word, dbcc false, dbcc expired, scc true, movem w, movem l, shift, reset
};

// clang-format off
constexpr int32_t constants_000[9] = { -2, 2, -2, 2, 2, 2, 3, 1, 132 };
constexpr int32_t constants_010[9] = { -4, 0, 0, 6, 0, 2, 3, 1, 130 };
constexpr int32_t constants_020[9] = { -2, 0, 0, 4, 0, 2, 2, 0, 518 };

// These values index both variants and variant_facts, so the three lists must keep the same order.
// An entry inserted in one of them alone would give the variants after it another one's name, bus
// width or timing.
enum { V_68000, V_68008, V_68010, V_SCC68070, V_68EC020, V_68020, V_68020PMMU, V_68EC030, V_68030, V_68EC040,
       V_68LC040, V_68040 };

// The nine constants are spelled out one by one because an array member cannot be initialised from
// another array.
#define M68K_VARIANT(type, subtype, disasm, column, mask, pmmu, acc, k) \
	{ type, subtype, disasm, column, mask, pmmu, &acc, { k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8] } }
const m68k_variant variants[] = {
	M68K_VARIANT(M68K_TYPE_68000,    M68K_TYPE_68000,    1,  0, 0xa71f, 0, accessors_16bit, constants_000),
	M68K_VARIANT(M68K_TYPE_68008,    M68K_TYPE_68008,    2,  0, 0xa71f, 0, accessors_8bit,  constants_000),
	M68K_VARIANT(M68K_TYPE_68010,    M68K_TYPE_68010,    3,  1, 0xa71f, 0, accessors_16bit, constants_010),
	M68K_VARIANT(M68K_TYPE_SCC68070, M68K_TYPE_68010,    3,  1, 0xa71f, 0, accessors_16bit, constants_010),
	M68K_VARIANT(M68K_TYPE_68EC020,  M68K_TYPE_68EC020,  4,  2, 0xf71f, 0, accessors_32bit, constants_020),
	M68K_VARIANT(M68K_TYPE_68020,    M68K_TYPE_68020,    5,  2, 0xf71f, 0, accessors_32bit, constants_020),
	M68K_VARIANT(M68K_TYPE_68020,    M68K_TYPE_68020,    5,  2, 0xf71f, 1, accessors_pmmu, constants_020),
	M68K_VARIANT(M68K_TYPE_68EC030,  M68K_TYPE_68EC030,  6,  3, 0xf71f, 0, accessors_32bit, constants_020),
	M68K_VARIANT(M68K_TYPE_68030,    M68K_TYPE_68030,    7,  3, 0xf71f, 1, accessors_pmmu, constants_020),
	M68K_VARIANT(M68K_TYPE_68EC040,  M68K_TYPE_68EC040,  8,  4, 0xf71f, 0, accessors_32bit, constants_020),
	M68K_VARIANT(M68K_TYPE_68LC040,  M68K_TYPE_68LC040,  9,  4, 0xf71f, 1, accessors_32bit, constants_020),
	M68K_VARIANT(M68K_TYPE_68040,    M68K_TYPE_68040,    10, 4, 0xf71f, 1, accessors_pmmu, constants_020),
};
#undef M68K_VARIANT
// clang-format on

inline m68k_state *get_safe_token(running_device *device)
{
	return static_cast<m68k_state *>(cpu_get_context(device));
}

/* ----- exceptions ----- */

// The status register before the exception; S set, T cleared.
uint32_t exception_begin(m68k_state *m)
{
	// The status register is read before any flag changes, so the caller can stack it as it was.
	// The switch to supervisor state must also come before the pushes, because it decides which
	// stack A7 refers to. The M flag is passed on unchanged, so an exception taken with M set
	// stacks on the master stack.
	const uint32_t sr = get_sr(m);
	m->t1_flag = 0;
	m->t0_flag = 0;
	set_s_m(m, 4, m->m_flag);
	return sr;
}

uint32_t read_vector(m68k_state *m, uint32_t vector)
{
	// A vector is a 32-bit address at four times its number from the vector base: with VBR 0,
	// vector 3 is read at 0x0C. Function code 5 marks the access as supervisor data. On a
	// translating variant this read can itself fault and throw.
	return bus_read_32(m, m->vbr + vector * 4, 5);
}

void frame_short(m68k_state *m, uint32_t pc, uint32_t sr)
{
	// The stack grows down, so the part pushed last has the lowest address. SR goes last here and
	// in frame_0, which places it at the top of the stack with PC above it, six bytes in all.
	push_32(m, pc);
	push_16(m, sr);
}

void frame_0(m68k_state *m, uint32_t pc, uint32_t sr, uint32_t vector)
{
	// The extra word holds the frame format in its top four bits, 0 here, and the vector's byte
	// offset below: vector 4 gives 0x0010. It is pushed first and so lies above PC, making the
	// frame eight bytes.
	push_16(m, vector << 2);
	push_32(m, pc);
	push_16(m, sr);
}

// Short on the 68000 class, format 0 elsewhere.
void frame_standard(m68k_state *m, uint32_t pc, uint32_t sr, uint32_t vector)
{
	if (cpu_is_000(m))
		frame_short(m, pc, sr);
	else
		frame_0(m, pc, sr, vector);
}

// The exceptions that stack the faulting instruction and give back its cycles.
void exception_at_ppc(m68k_state *m, uint32_t vector)
{
	const uint32_t sr = exception_begin(m);
	frame_standard(m, m->ppc, sr, vector);
	m->pc = read_vector(m, vector);
	// The execute loop still subtracts the instruction's own cycles when the handler returns, so
	// they are taken off here in advance. A privilege violation on the 68000 subtracts 34 - n here
	// and n in the loop, 34 in total. This holds for calls made from inside a handler.
	m->remaining_cycles -= int32_t(m->exception_cycles[vector]) - int32_t(m->instruction_cycles[m->ir]);
}

void process_address_error(m68k_state *m)
{
	const uint32_t sr = exception_begin(m);
	if (m->fault_bus && m->run_mode != 1)
	{
		// a translation without a page: the bus error, the faulting instruction stacked
		m->fault_bus = 0;
		// Set before the first push, so that a fault raised while stacking or reading the vector
		// comes back here with run_mode 1 and takes the halt path below instead of stacking frames
		// without end.
		m->run_mode = 1;
		frame_standard(m, m->ppc, sr, 2);
		m->pc = read_vector(m, 2);
		m->remaining_cycles -= int32_t(m->exception_cycles[2]) - int32_t(m->instruction_cycles[m->ir]);
		return;
	}
	m->fault_bus = 0;
	if (m->run_mode == 1)
	{
		// the double fault halts; the dummy read bypasses translation, which
		// would fault again
		m->stopped = 2;
		const auto read8 = m->memory.read8 == read8_pmmu ? read8_32 : m->memory.read8;
		read8(m->program_space, 0xffff01);
		return;
	}
	m->run_mode = 1;
	// The address error frame is 14 bytes: PC, SR, the instruction word, the address that faulted
	// and a status word, which ends up lowest.
	push_32(m, m->pc);
	push_16(m, sr);
	push_16(m, m->ir);
	push_32(m, m->fault_address);
	// The three fields are simply ORed together, so each must already be in its bit position: the
	// function code in the low three bits, instruction_mode as 0 or 8, and fault_write as the bit
	// value the caller passed to m68k_address_error_exit.
	push_16(m, m->fault_write | m->instruction_mode | m->fault_fc);
	m->pc = read_vector(m, 3);
	m->remaining_cycles -= int32_t(m->exception_cycles[3]) - int32_t(m->instruction_cycles[m->ir]);
}

// A fault while stacking the frame of a fault halts: run_mode is 1 by then,
// and the halt path makes no translated access, so the loop ends.
void handle_address_error(m68k_state *m)
{
	// The first pass stacks a frame and sets run_mode. If that throws, the second pass finds
	// run_mode 1, sets the halted state and returns. Callers must therefore look at stopped
	// afterwards, as m68k_execute does.
	for (;;)
	{
		try
		{
			process_address_error(m);
			return;
		}
		catch (const m68k_address_error &)
		{
		}
	}
}

// An interrupt check outside the execute loop (the debugger's SR write).
void check_interrupts_guarded(m68k_state *m)
{
	// m68k_execute also uses this at the start of a slice, before its own try block is entered.
	// Taking an interrupt pushes a frame and reads a vector, and either may throw.
	try
	{
		m68k_check_interrupts(m);
	}
	catch (const m68k_address_error &)
	{
		handle_address_error(m);
	}
}

/* ----- execute ----- */

// The debug flags are read before every instruction: the debugger may ask
// for the hook mid-slice (a watchpoint hit, a break from a handler), and
// the CPU stops at the next instruction.
__attribute__((noinline)) void execute_loop(m68k_state *const m)
{
	const uint8_t *const cycles = m->instruction_cycles;
	const uint32_t *const debug_flags = &m->device->machine->debug_flags;
	// The test is at the bottom, so one instruction runs even if the slice is already spent. With
	// 40 cycles given and a 44-cycle interrupt taken first, the count enters at -4 and the first
	// instruction of the interrupt routine still executes.
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(m->device, m->pc);
		// ppc must be stored before the fetch moves pc, and before anything can throw:
		// exception_at_ppc and the bus error path stack it as the address of the faulting
		// instruction.
		m->ppc = m->pc;
		const uint32_t ir = fetch_imm_16(m);
		m->ir = ir;
		instruction_table[ir](m);
		// Charged by m->ir as it stands after the handler, the same field exception_at_ppc reads
		// when it takes these cycles off in advance, so the two amounts cancel.
		m->remaining_cycles -= cycles[m->ir];
	} while (m->remaining_cycles > 0);
}

int32_t m68k_execute(running_device *device, int32_t cycles)
{
	m68k_state *m = get_safe_token(device);
	// Keeps the full amount asked for, before any reset cost is taken off, so that the value
	// returned covers that cost too. Asked for 1000 with 40 pending, the loop gets 960; if it ends
	// at -4, the result is 1004.
	m->timeslice_cycles = cycles;
	if (m->pending_reset_cycles != 0)
	{
		const int32_t pending = m->pending_reset_cycles;
		cycles -= pending;
		m->pending_reset_cycles = 0;
		// The reset cost alone used up the slice. The whole cost is reported, even when it is more
		// than was asked for: with 30 cycles given and 40 pending the answer is 40 and no
		// instruction runs.
		if (cycles <= 0)
		{
			m->remaining_cycles = 0;
			return pending;
		}
	}
	m->remaining_cycles = cycles;
	check_interrupts_guarded(m);
	const auto idle = [m]() {
		// A stopped or halted CPU uses up whatever is left. A negative count is kept, so cycles
		// already overspent on an exception are still reported to the caller.
		if (m->remaining_cycles > 0)
			m->remaining_cycles = 0;
		return m->timeslice_cycles - m->remaining_cycles;
	};
	// Tested after the interrupt check, because an interrupt taken there clears the waiting bit
	// and lets the CPU run in this same slice.
	if (m->stopped != 0)
		return idle();
	for (;;)
	{
		// A fault leaves the handler by a C++ exception from wherever it was, and the loop is then
		// entered again at the vector's address. Having the try block around the whole loop means
		// it is entered once per run of instructions and not once for each.
		try
		{
			execute_loop(m);
			break;
		}
		catch (const m68k_address_error &)
		{
			handle_address_error(m);
			if (m->stopped != 0)
				return idle();
		}
	}
	// Between slices ppc names the next instruction to run, so the debugger's GENPCBASE agrees
	// with PC.
	m->ppc = m->pc;
	return m->timeslice_cycles - m->remaining_cycles;
}

/* ----- input lines, reset ----- */

void set_irq_line(m68k_state *m, uint32_t line, uint32_t state)
{
	if (line == NMI_LINE)
		line = 0;
	else if (line > 7)
		return;
	if (state == ASSERT_LINE)
		m->virq_state |= 1u << line;
	else
		m->virq_state &= ~(1u << line);
	const uint32_t old_level = m->int_level;
	m->int_level = 0;
	for (int level = 7; level >= 1; level--)
		if (m->virq_state & (1u << level))
		{
			m->int_level = uint32_t(level) << 8;
			break;
		}
	// Level 7 acts on the change to it, not on its presence. A mask of 0x700 can never be below
	// int_level, so the plain comparison would miss it; the flag records the rise and
	// m68k_check_interrupts clears it. Holding the line gives one interrupt; it must drop below 7
	// and rise again for another. Nothing is taken here, since that waits for the next check.
	if (old_level != 0x700 && m->int_level == 0x700)
		m->level7_pending = 1;
}

void m68k_reset(running_device *device)
{
	m68k_state *m = get_safe_token(device);
	// Translation goes off first, because the two longs read below must come from physical
	// addresses 0 and 4.
	m68k_pmmu_set_enabled(m, 0);
	m->stopped = 0;
	if (m->remaining_cycles > 0)
		m->remaining_cycles = 0;
	m->run_mode = 1;
	m->t1_flag = 0;
	m->t0_flag = 0;
	m->int_mask = 0x700;
	// The asserted lines are forgotten along with the level. A device that holds its line across
	// the reset is not seen until its state is set again through set_irq_line.
	m->int_level = 0;
	m->virq_state = 0;
	m->level7_pending = 0;
	m->vbr = 0;
	// Selects the interrupt stack before A7 is loaded. Done afterwards, the swap would store the
	// new stack pointer in the wrong bank.
	set_s_m(m, 4, 0);
	m->pc = 0;
	m->pref_addr = 1;   // no word is prefetched: the fetch refills from 0
	// fetch_imm_32 reads at pc and moves it on by four, so this takes the stack pointer from
	// address 0 and the next line takes the start address from 4. The order of the two lines
	// matters.
	m->dar[15] = fetch_imm_32(m);
	m->pc = fetch_imm_32(m);
	m->run_mode = 0;
	// The cost is only noted here, since a reset happens outside a slice; the next m68k_execute
	// takes it off. On the 68000 it is 40 cycles.
	m->pending_reset_cycles = m->exception_cycles[0];
}

/* ----- register table, save state ----- */

constexpr uint32_t V24 = M68K_TYPE_68000 | M68K_TYPE_68008 | M68K_TYPE_68010 | M68K_TYPE_68EC020;
constexpr uint32_t V32 = M68K_TYPE_68020 | M68K_TYPE_68EC030 | M68K_TYPE_68030 | M68K_CLASS_040;
constexpr uint32_t V010P = M68K_CLASS_010_PLUS;
constexpr uint32_t V020P = M68K_CLASS_020_PLUS;
constexpr uint32_t V030P = M68K_CLASS_030_PLUS;
// Rows with these flags have no field of their own that is always current. m68k_export_state
// computes the value into export_scratch before it is shown, and m68k_import_state distributes it
// after an edit.
constexpr uint8_t XIO = CSE_IMPORT | CSE_EXPORT;

constexpr cpu_state_entry entry(uint32_t index, uint32_t valid, const char *symbol, size_t offset, uint64_t mask,
                                uint8_t flags, const char *format)
{
	return cpu_state_entry{ index, valid, uint32_t(offset), 0, mask, 4, flags, symbol, format, nullptr };
}

#define M68K_OFF(field) offsetof(m68k_state, field)
#define M68K_DAR(n) (offsetof(m68k_state, dar) + 4 * (n))
// clang-format off
const cpu_state_entry m68k_state_entries[] = {
	entry(M68K_PC,        V24,   "PC",        M68K_OFF(pc),  0xffffff,   0,          "%06X"),
	entry(M68K_PC,        V32,   "PC",        M68K_OFF(pc),  0xffffffff, 0,          "%08X"),
	entry(REG_GENPC,      V24,   "GENPC",     M68K_OFF(pc),  0xffffff,   CSE_NOSHOW, "%06X"),
	entry(REG_GENPC,      V32,   "GENPC",     M68K_OFF(pc),  0xffffffff, CSE_NOSHOW, "%08X"),
	entry(REG_GENPCBASE,  V24,   "GENPCBASE", M68K_OFF(ppc), 0xffffff,   CSE_NOSHOW, "%06X"),
	entry(REG_GENPCBASE,  V32,   "GENPCBASE", M68K_OFF(ppc), 0xffffffff, CSE_NOSHOW, "%08X"),
	entry(M68K_SP,        0,     "SP",        M68K_DAR(15),  0xffffffff, 0,          "%08X"),
	entry(REG_GENSP,      0,     "GENSP",     M68K_DAR(15),  0xffffffff, CSE_NOSHOW, "%08X"),
	entry(M68K_ISP,       0,     "ISP",       M68K_OFF(export_scratch), 0xffffffff, XIO, "%08X"),
	entry(M68K_USP,       0,     "USP",       M68K_OFF(export_scratch), 0xffffffff, XIO, "%08X"),
	entry(M68K_MSP,       V020P, "MSP",       M68K_OFF(export_scratch), 0xffffffff, XIO, "%08X"),
	entry(M68K_SR,        0,     "SR",        M68K_OFF(export_scratch), 0xffff,     XIO, "%04X"),
	entry(M68K_D0,        0,     "D0",        M68K_DAR(0),   0xffffffff, 0, "%08X"),
	entry(M68K_D1,        0,     "D1",        M68K_DAR(1),   0xffffffff, 0, "%08X"),
	entry(M68K_D2,        0,     "D2",        M68K_DAR(2),   0xffffffff, 0, "%08X"),
	entry(M68K_D3,        0,     "D3",        M68K_DAR(3),   0xffffffff, 0, "%08X"),
	entry(M68K_D4,        0,     "D4",        M68K_DAR(4),   0xffffffff, 0, "%08X"),
	entry(M68K_D5,        0,     "D5",        M68K_DAR(5),   0xffffffff, 0, "%08X"),
	entry(M68K_D6,        0,     "D6",        M68K_DAR(6),   0xffffffff, 0, "%08X"),
	entry(M68K_D7,        0,     "D7",        M68K_DAR(7),   0xffffffff, 0, "%08X"),
	entry(M68K_A0,        0,     "A0",        M68K_DAR(8),   0xffffffff, 0, "%08X"),
	entry(M68K_A1,        0,     "A1",        M68K_DAR(9),   0xffffffff, 0, "%08X"),
	entry(M68K_A2,        0,     "A2",        M68K_DAR(10),  0xffffffff, 0, "%08X"),
	entry(M68K_A3,        0,     "A3",        M68K_DAR(11),  0xffffffff, 0, "%08X"),
	entry(M68K_A4,        0,     "A4",        M68K_DAR(12),  0xffffffff, 0, "%08X"),
	entry(M68K_A5,        0,     "A5",        M68K_DAR(13),  0xffffffff, 0, "%08X"),
	entry(M68K_A6,        0,     "A6",        M68K_DAR(14),  0xffffffff, 0, "%08X"),
	entry(M68K_A7,        0,     "A7",        M68K_DAR(15),  0xffffffff, 0, "%08X"),
	entry(M68K_PREF_ADDR, V24,   "PREF_ADDR", M68K_OFF(pref_addr), 0xffffff,   0, "%06X"),
	entry(M68K_PREF_ADDR, V32,   "PREF_ADDR", M68K_OFF(pref_addr), 0xffffffff, 0, "%08X"),
	entry(M68K_PREF_DATA, 0,     "PREF_DATA", M68K_OFF(pref_data), 0xffffffff, 0, "%08X"),
	entry(M68K_SFC,       V010P, "SFC",       M68K_OFF(sfc),  0x7,        0, "%01X"),
	entry(M68K_DFC,       V010P, "DFC",       M68K_OFF(dfc),  0x7,        0, "%01X"),
	entry(M68K_VBR,       V010P, "VBR",       M68K_OFF(vbr),  0xffffffff, 0, "%08X"),
	entry(M68K_CACR,      V020P, "CACR",      M68K_OFF(cacr), 0xffffffff, 0, "%08X"),
	entry(M68K_CAAR,      V020P, "CAAR",      M68K_OFF(caar), 0xffffffff, 0, "%08X"),
	entry(M68K_FP0,       V030P, "FP0",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP1,       V030P, "FP1",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP2,       V030P, "FP2",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP3,       V030P, "FP3",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP4,       V030P, "FP4",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP5,       V030P, "FP5",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP6,       V030P, "FP6",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FP7,       V030P, "FP7",       M68K_OFF(export_scratch), 0xffffffff, CSE_EXPORT, "%s"),
	entry(M68K_FPSR,      V030P, "FPSR",      M68K_OFF(fpsr), 0xffffffff, 0, "%08X"),
	entry(M68K_FPCR,      V030P, "FPCR",      M68K_OFF(fpcr), 0xffffffff, 0, "%08X"),
};
static_assert(sizeof(m68k_state_entries) / sizeof(m68k_state_entries[0]) == 46, "register table");
// clang-format on

void m68k_presave(running_machine *, void *param)
{
	m68k_state *m = static_cast<m68k_state *>(param);
	// While running, the status register is spread over separate flag fields, so it is gathered
	// into one word for the saved state. The two bits of stopped likewise become two separate
	// flags, and m68k_postload reverses both.
	m->save_sr = uint16_t(get_sr(m));
	m->save_stopped = (m->stopped & 1) ? 1 : 0;
	m->save_halted = (m->stopped & 2) ? 1 : 0;
}

// The status register as saved, without a stack swap: A7 and the bank come
// back as they were.
void m68k_postload(running_machine *, void *param)
{
	m68k_state *m = static_cast<m68k_state *>(param);
	// Masking drops bits this variant does not have, so a loaded value cannot set, for example,
	// the M flag on a 68000.
	const uint32_t value = m->save_sr & m->sr_mask;
	m->t1_flag = value & 0x8000;
	m->t0_flag = value & 0x4000;
	m->int_mask = value & 0x0700;
	set_ccr(m, value);
	// Moves bit 13 to the value 4 and bit 12 to the value 2, the forms the flags have while
	// running: 0x2000 >> 11 is 4 and 0x1000 >> 11 is 2. Added together they are also the index of
	// the active bank in sp.
	m->s_flag = (value >> 11) & 4;
	m->m_flag = (value >> 11) & 2;
	if (m->has_pmmu)
		m68k_pmmu_set_enabled(m, m->pmmu_enabled);
	m->stopped = (m->save_stopped ? 1u : 0u) | (m->save_halted ? 2u : 0u);
}

void m68k_init_common(running_device *device, cpu_irq_callback irqcallback)
{
	m68k_state *m = get_safe_token(device);
	m->device = device;
	m->int_ack_callback = irqcallback;
	m->program_space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m68k_build_opcode_table();
	m->state_table.baseptr = m;
	m->state_table.subtypemask = 0;
	m->state_table.entrycount = sizeof(m68k_state_entries) / sizeof(m68k_state_entries[0]);
	m->state_table.entrylist = m68k_state_entries;

	// clang-format off
#define M68K_FPR_ROWS(n) \
		{ "m68k->fpr[" #n "].high", M68K_OFF(fpr) + n * sizeof(m68k_floatx80), 2, 1 }, \
		{ "m68k->fpr[" #n "].low", M68K_OFF(fpr) + n * sizeof(m68k_floatx80) + offsetof(m68k_floatx80, low), 8, 1 },
	// The banked stack pointers sit in sp at the index made of the S and M flags: 0 for user, 4
	// for interrupt and 6 for master. With four-byte entries that gives the offsets 0, 16 and 24
	// below. The active one is current in dar[15], which is saved whole.
	static const cpu_save_row rows[] = {
		{ "m68k->dar",          M68K_OFF(dar),          4, 16 },
		{ "REG_PPC",            M68K_OFF(ppc),          4, 1 },
		{ "REG_PC",             M68K_OFF(pc),           4, 1 },
		{ "REG_USP",            M68K_OFF(sp),           4, 1 },
		{ "REG_ISP",            M68K_OFF(sp) + 16,      4, 1 },
		{ "REG_MSP",            M68K_OFF(sp) + 24,      4, 1 },
		{ "m68k->vbr",          M68K_OFF(vbr),          4, 1 },
		{ "m68k->sfc",          M68K_OFF(sfc),          4, 1 },
		{ "m68k->dfc",          M68K_OFF(dfc),          4, 1 },
		{ "m68k->cacr",         M68K_OFF(cacr),         4, 1 },
		{ "m68k->caar",         M68K_OFF(caar),         4, 1 },
		{ "m68k->save_sr",      M68K_OFF(save_sr),      2, 1 },
		{ "m68k->int_level",    M68K_OFF(int_level),    4, 1 },
		{ "m68k->save_stopped", M68K_OFF(save_stopped), 1, 1 },
		{ "m68k->save_halted",  M68K_OFF(save_halted),  1, 1 },
		{ "m68k->pref_addr",    M68K_OFF(pref_addr),    4, 1 },
		{ "m68k->pref_data",    M68K_OFF(pref_data),    4, 1 },
		// the asserted input lines, so that a state loaded into a fresh run keeps them
		{ "m68k->virq_state",   M68K_OFF(virq_state),   4, 1 },
		// the reset's cycles not yet spent, so that a state saved before the first slice repeats
		{ "m68k->pending_reset_cycles", M68K_OFF(pending_reset_cycles), 4, 1 },
		// the FPU and the PMMU
		M68K_FPR_ROWS(0) M68K_FPR_ROWS(1) M68K_FPR_ROWS(2) M68K_FPR_ROWS(3)
		M68K_FPR_ROWS(4) M68K_FPR_ROWS(5) M68K_FPR_ROWS(6) M68K_FPR_ROWS(7)
		{ "m68k->fpiar",        M68K_OFF(fpiar),        4, 1 },
		{ "m68k->fpsr",         M68K_OFF(fpsr),         4, 1 },
		{ "m68k->fpcr",         M68K_OFF(fpcr),         4, 1 },
		{ "m68k->fpu_null_state", M68K_OFF(fpu_null_state), 4, 1 },
		{ "m68k->pmmu_enabled", M68K_OFF(pmmu_enabled), 4, 1 },
		{ "m68k->pmmu_tc",      M68K_OFF(pmmu_tc),      4, 1 },
		{ "m68k->pmmu_crp_aptr", M68K_OFF(pmmu_crp_aptr), 4, 1 },
		{ "m68k->pmmu_crp_limit", M68K_OFF(pmmu_crp_limit), 4, 1 },
		{ "m68k->pmmu_srp_aptr", M68K_OFF(pmmu_srp_aptr), 4, 1 },
		{ "m68k->pmmu_srp_limit", M68K_OFF(pmmu_srp_limit), 4, 1 },
		{ "m68k->pmmu_sr",      M68K_OFF(pmmu_sr),      4, 1 },
	};
#undef M68K_FPR_ROWS
	// clang-format on
	cpu_core_register_save(device, m, rows);
	// what a loaded state may hold: the prefetched word is an opcode, the
	// interrupt level one of seven, the function codes three bits
	running_machine *machine = device->machine;
	state_require_range(machine, m->pref_data, 0, 0xffff, "the 68000's prefetched word");
	state_require_range(machine, m->int_level, 0, 0x700, "the 68000's interrupt level");
	state_require_range(machine, m->sfc, 0, 7, "the 68000's source function code");
	state_require_range(machine, m->dfc, 0, 7, "the 68000's destination function code");
	// Reset stores an 8-bit table value here, so a count it made always passes. The limit stops a
	// loaded state from swallowing an endless run of slices or, if negative, from adding cycles to
	// one.
	state_require_range(machine, m->pending_reset_cycles, 0, 1 << 16, "the 68000's reset cycles");
	state_require_bool(machine, m->save_stopped, "the 68000's stopped flag");
	state_require_bool(machine, m->save_halted, "the 68000's halted flag");
	state_register_presave_callback(device->machine, m68k_presave, m);
	state_register_postload_callback(device->machine, m68k_postload, m);
}

// There is one instance per variant, because the init function gets no argument that tells the
// variants apart. The common part runs first and leaves the subtype mask at 0; everything that
// differs is then filled in from the variant's row.
template<int V>
void m68k_init_variant(running_device *device, cpu_irq_callback irqcallback)
{
	m68k_init_common(device, irqcallback);
	m68k_state *m = get_safe_token(device);
	const m68k_variant &v = variants[V];
	m->cpu_type = v.cpu_type;
	m->state_table.subtypemask = v.subtype;
	m->disasm_cpu_type = v.disasm_cpu_type;
	// The set is copied into the record, saving a pointer step per access. A test for which set is
	// in use must therefore compare a routine, as process_address_error does with read8_pmmu, and
	// not the address of the set.
	m->memory = *v.accessors;
	// Zero for the 8-bit set alone, whose instruction words are put together from two bytes; the
	// other sets can load a word from the direct region in one go.
	m->direct_words = v.accessors != &accessors_8bit ? 1 : 0;
	m->sr_mask = v.sr_mask;
	m->has_pmmu = v.has_pmmu;
	m->instruction_cycles = cycle_table[v.column];
	m->exception_cycles = exception_cycle_table[size_t(v.column)].data();
	m->bcc_byte_not_taken_cycles = v.constants[0];
	m->bcc_word_not_taken_cycles = v.constants[1];
	m->dbcc_false_cycles = v.constants[2];
	m->dbcc_expired_cycles = v.constants[3];
	m->scc_true_register_cycles = v.constants[4];
	m->movem_word_cycles = v.constants[5];
	m->movem_long_cycles = v.constants[6];
	m->shift_cycle_scale = v.constants[7];
	m->reset_instruction_cycles = v.constants[8];
}
#undef M68K_OFF
#undef M68K_DAR

void m68k_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	m68k_state *m = get_safe_token(device);
	// Input lines are the one thing that can be set here; any other request is ignored without an
	// error.
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + NMI_LINE)
		set_irq_line(m, state - CPUINFO_INPUT_STATE, uint32_t(info->i));
}

void m68k_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	m68k_state *m = get_safe_token(device);
	const bool s = m->s_flag != 0, msp = m->m_flag != 0;
	switch (entry->index)
	{
		// The active stack pointer lives in A7, and its slot in sp is out of date until the next
		// switch. So each of these takes A7 if its stack is the active one and the bank otherwise:
		// in user state USP comes from dar[15] and ISP from sp[4].
		case M68K_ISP: m->export_scratch = (s && !msp) ? m->dar[15] : m->sp[4]; break;
		case M68K_USP: m->export_scratch = s ? m->sp[0] : m->dar[15]; break;
		case M68K_MSP: m->export_scratch = (s && msp) ? m->dar[15] : m->sp[6]; break;
		case M68K_SR:  m->export_scratch = get_sr(m); break;
		// No number is exported for the FPU registers; their text comes from m68k_export_string.
		// The cases are here so that they do not reach the fatal error.
		case M68K_FP0: case M68K_FP1: case M68K_FP2: case M68K_FP3:
		case M68K_FP4: case M68K_FP5: case M68K_FP6: case M68K_FP7:
			break;
		default: fatal_error("CPU_EXPORT_STATE(m68k) called for unexpected value\n");
	}
}

void m68k_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	m68k_state *m = get_safe_token(device);
	const bool s = m->s_flag != 0, msp = m->m_flag != 0;
	switch (entry->index)
	{
		// The choice yields the variable itself, not its value, so the assignment lands in A7 or
		// in the bank by the same rule as in m68k_export_state.
		case M68K_ISP: ((s && !msp) ? m->dar[15] : m->sp[4]) = m->export_scratch; break;
		case M68K_USP: (s ? m->sp[0] : m->dar[15]) = m->export_scratch; break;
		case M68K_MSP: ((s && msp) ? m->dar[15] : m->sp[6]) = m->export_scratch; break;
		case M68K_SR:
			// A new status register may lower the mask below a waiting level, so interrupts are
			// checked at once. The guarded form is needed because this runs outside the execute
			// loop, where nothing else would catch a fault.
			set_sr_noint(m, m->export_scratch);
			check_interrupts_guarded(m);
			break;
		default: fatal_error("CPU_IMPORT_STATE(m68k) called for unexpected value\n");
	}
}

// FP0-FP7 as doubles.
void m68k_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	if (entry->index < M68K_FP0 || entry->index > M68K_FP7)
		return;
	const m68k_floatx80 &r = get_safe_token(device)->fpr[entry->index - M68K_FP0];
	// The display goes through a double, so the 64-bit significand is rounded to 53 bits and the
	// last digits may differ from the register. memcpy turns the bit pattern into a double without
	// converting it as a number.
	const float64 bits = floatx80_to_float64({ r.high, r.low });
	double d;
	std::memcpy(&d, &bits, sizeof d);
	std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%f", d);
}

uint32_t m68k_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                          const uint8_t *opram, int)
{
	return m68k_dasm_disassemble(buffer, pc, oprom, opram, int(get_safe_token(device)->disasm_cpu_type));
}

// The program space's addresses through the PMMU while translation is on; an
// address without a page is unmapped.
int m68k_translate(running_device *device, int space, int, offs_t *address)
{
	m68k_state *m = device != nullptr ? get_safe_token(device) : nullptr;
	// Returning 1 with the address untouched means that it is already physical. The address is
	// written only after a translation that succeeded, so on a result of 0 the caller still has
	// the original.
	if (m == nullptr || space != ADDRESS_SPACE_PROGRAM || !m->pmmu_enabled)
		return 1;
	uint32_t p;
	if (!m68k_pmmu_translate(m, *address, p))
		return 0;
	*address = p;
	return 1;
}

void flags_text(const m68k_state *m, char *s)
{
	// Writes 16 characters from bit 15 down to bit 0 and a closing zero, so the buffer needs 17
	// bytes. On a 68000, 0x2704 gives "..S..III.....Z..". A question mark shows if a bit without a
	// name is set.
	const uint32_t sr = get_sr(m);
	const char *letters = (m->sr_mask & 0x5000) ? "TtSM?III???XNZVC" : "T?S??III???XNZVC";
	for (int bit = 0; bit < 16; bit++)
		s[bit] = (sr & (0x8000u >> bit)) ? letters[bit] : '.';
	s[16] = 0;
}

// clang-format off
#define M68K_FACTS(name, data, address, maxbytes, mincycles) \
	{ ENDIANNESS_BIG, { { data, address, 0 }, {}, {}, {} }, sizeof(m68k_state), 8, -1, 1, 1, 2, maxbytes, mincycles, 158, \
	  name, "Motorola 68K", "4.60", "src/emu/cpu/m68000/m68kcpu.cpp", \
	  "68000 family core of the drux project, from the published programmer manuals" }
const cpu_core_facts variant_facts[] = {
	M68K_FACTS("68000", 16, 24, 10, 4),
	M68K_FACTS("68008", 8, 22, 10, 4),
	M68K_FACTS("68010", 16, 24, 10, 4),
	M68K_FACTS("SCC68070", 16, 32, 10, 4),
	// MOVE.L with two full-format operands is 22 bytes
	M68K_FACTS("68EC020", 32, 24, 22, 2),
	M68K_FACTS("68020", 32, 32, 22, 2),
	M68K_FACTS("68020, 68851", 32, 32, 22, 2),
	M68K_FACTS("68EC030", 32, 32, 22, 2),
	M68K_FACTS("68030", 32, 32, 22, 2),
	M68K_FACTS("68EC040", 32, 32, 22, 2),
	M68K_FACTS("68LC040", 32, 32, 22, 2),
	M68K_FACTS("68040", 32, 32, 22, 2),
};
#undef M68K_FACTS
// clang-format on

template<int V>
void variant_get_info(running_device *running, uint32_t state, cpuinfo *info)
{
	// Requests can arrive before the device has a state record. Facts and function pointers are
	// answered even so, while cases that need the record leave info as it was.
	m68k_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0: info->i = 0; break;
		case CPUINFO_INPUT_STATE + 1: case CPUINFO_INPUT_STATE + 2: case CPUINFO_INPUT_STATE + 3:
		case CPUINFO_INPUT_STATE + 4: case CPUINFO_INPUT_STATE + 5: case CPUINFO_INPUT_STATE + 6:
		case CPUINFO_INPUT_STATE + 7:
			if (m != nullptr)
				info->i = (m->virq_state >> (state - CPUINFO_INPUT_STATE)) & 1;
			break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (m != nullptr) info->p = &m->remaining_cycles; break;
		case CPUINFO_PTR_STATE_TABLE:         if (m != nullptr) info->p = &m->state_table; break;

		// The routines have different signatures and travel as one generic function type, so the
		// receiver must cast each back to its exact type before calling it.
		case CPUINFO_FCT_SET_INFO:      info->f = reinterpret_cast<genf>(m68k_set_info); break;
		case CPUINFO_FCT_INIT:          info->f = reinterpret_cast<genf>(m68k_init_variant<V>); break;
		case CPUINFO_FCT_RESET:         info->f = reinterpret_cast<genf>(m68k_reset); break;
		case CPUINFO_FCT_EXECUTE:       info->f = reinterpret_cast<genf>(m68k_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:   info->f = reinterpret_cast<genf>(m68k_disassemble); break;
		case CPUINFO_FCT_TRANSLATE:     info->f = reinterpret_cast<genf>(m68k_translate); break;
		case CPUINFO_FCT_IMPORT_STATE:  info->f = reinterpret_cast<genf>(m68k_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:  info->f = reinterpret_cast<genf>(m68k_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(m68k_export_string); break;

		case CPUINFO_STR_FLAGS: if (m != nullptr) flags_text(m, info->s); break;

		default: cpu_core_default_info(variant_facts[V], state, info); break;
	}
}

} // anonymous namespace

/* ----- what the handlers share ----- */

void m68k_bus_error_exit(m68k_state *m, uint32_t address)
{
	logerror("680x0 PMMU: invalid descriptor for %08x at %08x\n", address, m->ppc);
	// The fault's details are stored before the throw, since the exception object carries none.
	// fault_bus makes process_address_error take the bus error path, vector 2. The call does not
	// return: the rest of the instruction is dropped, and changes it has already made stay unless
	// the handler took care of them.
	m->fault_address = address;
	m->fault_bus = 1;
	throw m68k_address_error();
}

void m68k_address_error_exit(m68k_state *m, uint32_t address, uint32_t write, uint32_t fc)
{
	m->fault_address = address;
	m->fault_write = write;
	m->fault_fc = fc;
	throw m68k_address_error();
}

void m68k_set_sr(m68k_state *m, uint32_t value)
{
	// The new mask must be in place before the check, which may at once take an interrupt and move
	// pc; a handler calling this has to have finished with pc by then.
	set_sr_noint(m, value);
	m68k_check_interrupts(m);
}

void m68k_check_interrupts(m68k_state *m)
{
	// Level 7 comes first and ignores the mask. The other levels need int_level above int_mask:
	// level 5 against mask 3 compares 0x500 with 0x300 and is taken as level 5, while an equal
	// level has to wait.
	if (m->level7_pending)
	{
		m->level7_pending = 0;
		exception_interrupt(m, 7);
	}
	else if (m->int_level > m->int_mask)
		exception_interrupt(m, m->int_level >> 8);
}

void exception_illegal(m68k_state *m)
{
	if (cpu_is_000(m))
		m->instruction_mode = 8;
	exception_at_ppc(m, 4);
}

void exception_line_a(m68k_state *m) { exception_at_ppc(m, 10); }
void exception_line_f(m68k_state *m) { exception_at_ppc(m, 11); }

void exception_privilege_violation(m68k_state *m)
{
	if (cpu_is_000(m))
		m->instruction_mode = 8;
	exception_at_ppc(m, 8);
}

void exception_trap(m68k_state *m, uint32_t vector)
{
	// For traps raised by an instruction that has completed, so pc, already past it, is what gets
	// stacked. From the 68020 on, the frame is format 2, which adds the address of the instruction
	// itself: vector 5 gives the format word 0x2014 and 12 bytes in all.
	const uint32_t sr = exception_begin(m);
	if (cpu_is_010_or_less(m))
		frame_standard(m, m->pc, sr, vector);
	else
	{
		push_32(m, m->ppc);
		push_16(m, 0x2000 | (vector << 2));
		push_32(m, m->pc);
		push_16(m, sr);
	}
	m->pc = read_vector(m, vector);
	// The full cost is charged on top of the instruction's own cycles, which the execute loop
	// takes off as usual.
	m->remaining_cycles -= m->exception_cycles[vector];
}

void exception_trapn(m68k_state *m, uint32_t vector)
{
	const uint32_t sr = exception_begin(m);
	// Unlike exception_trap, this uses the standard frame on every variant, so the 68020 class
	// gets format 0 here.
	frame_standard(m, m->pc, sr, vector);
	m->pc = read_vector(m, vector);
	m->remaining_cycles -= m->exception_cycles[vector];
}

void exception_format_error(m68k_state *m)
{
	const uint32_t sr = exception_begin(m);
	frame_standard(m, m->pc, sr, 14);
	m->pc = read_vector(m, 14);
	m->remaining_cycles -= int32_t(m->exception_cycles[14]) - int32_t(m->instruction_cycles[m->ir]);
}

void exception_interrupt(m68k_state *m, uint32_t level)
{
	if (cpu_is_000(m))
		m->instruction_mode = 8;
	// Ends the wait of a stopped CPU. If the halted bit remains set, the interrupt is dropped
	// before the callback runs, so the device is not told that it was acknowledged.
	m->stopped &= ~1u;
	if (m->stopped != 0)
		return;
	const int32_t answer = (*m->int_ack_callback)(m->device, int32_t(level));
	uint32_t vector;
	// The callback answers -1 for the level's own vector (level 3 gives 27), -2 for the spurious
	// vector 24, or a number from 0 to 255. Any other answer, including other negative ones, which
	// become huge when unsigned, takes no interrupt.
	if (answer == -1)
		vector = 24 + level;
	else if (answer == -2)
		vector = 24;
	else if (uint32_t(answer) > 255)
		return;
	else
		vector = uint32_t(answer);
	const uint32_t sr = exception_begin(m);
	// Raised after exception_begin has read the status register, so the stacked copy holds the old
	// mask and a return from the interrupt restores it.
	m->int_mask = level << 8;
	uint32_t new_pc = read_vector(m, vector);
	// An empty vector falls back to vector 15, the uninitialised interrupt vector. The frame and
	// the cycle charge keep the original number.
	if (new_pc == 0)
		new_pc = read_vector(m, 15);
	frame_standard(m, m->pc, sr, vector);
	// The first frame went to the master stack. Clearing M switches to the interrupt stack, which
	// gets a second, format 1 frame: vector 25 gives the format word 0x1064. Its status word has S
	// forced on, so returning through it stays in supervisor state and goes on to the frame on the
	// master stack.
	if (cpu_is_020_plus(m) && m->m_flag != 0)
	{
		set_s_m(m, m->s_flag, 0);
		push_16(m, 0x1000 | (vector << 2));
		push_32(m, m->pc);
		push_16(m, sr | 0x2000);
	}
	m->pc = new_pc;
	m->remaining_cycles -= m->exception_cycles[vector];
}

void m68k_build_opcode_table()
{
	if (table_built)
		return;
	const m68k_row_list list = m68k_opcode_rows();
	std::vector<uint32_t> &order = row_order();
	order.resize(list.count);
	for (uint32_t i = 0; i < list.count; i++)
		order[i] = i;
	// The sort must be stable: rows of equal rank keep their order in the row list, so the outcome
	// for overlapping rows of one group does not depend on the library.
	std::stable_sort(order.begin(), order.end(), [&list](uint32_t a, uint32_t b) {
		return mask_group(list.rows[a].mask) < mask_group(list.rows[b].mask);
	});
	std::vector<row_rule> rules;
	for (uint32_t i : order)
		rules.push_back({ list.rows[i].mask, list.rows[i].match, uint16_t(i) });
	std::vector<uint16_t> index(0x10000);
	optable_fill_ordered(index.data(), index.size(), rules.data(), rules.size(), uint16_t(0xffff));
	for (uint32_t w = 0; w < 0x10000; w++)
	{
		// A word no row matches gets the illegal handler and 0 cycles. The exception then costs
		// exactly its table value: on the 68000, 34 less 0 in exception_at_ppc and 0 more in the
		// loop.
		const m68k_opcode_row *row = index[w] == 0xffff ? nullptr : &list.rows[index[w]];
		instruction_table[w] = row != nullptr ? row->handler : m68k_illegal_handler();
		for (int c = 0; c < 5; c++)
			cycle_table[c][w] = row != nullptr ? row->cycles[c] : 0;
	}
	table_built = true;
}

m68k_handler m68k_opcode_handler(uint16_t opcode)
{
	// Before the first CPU is initialised or m68k_build_opcode_table is called, this returns null
	// and m68k_opcode_cycles returns 0, as the tables start out zeroed.
	return instruction_table[opcode];
}

uint8_t m68k_opcode_cycles(uint16_t opcode, int column)
{
	return cycle_table[column][opcode];
}

uint32_t m68k_opcode_row_count()
{
	return m68k_opcode_rows().count;
}

const m68k_opcode_row &m68k_opcode_row_at(uint32_t index)
{
	return m68k_opcode_rows().rows[index];
}

uint32_t m68k_opcode_table_row(uint32_t position)
{
	// The position counts in the sorted order and the result is an index for m68k_opcode_row_at,
	// which counts in list order. The position is not checked and must be below
	// m68k_opcode_row_count.
	m68k_build_opcode_table();
	return row_order()[position];
}

uint32_t m68k_get_sr(const m68k_state *m)
{
	return get_sr(m);
}

void m68k_set_reset_callback(running_device *device, m68k_reset_func callback)
{
	get_safe_token(device)->reset_callback = callback;
}

void m68k_set_tas_callback(running_device *device, m68k_tas_func callback)
{
	get_safe_token(device)->tas_callback = callback;
}

void m68k_set_cmpi_long_callback(running_device *device, m68k_cmpi_func callback)
{
	get_safe_token(device)->cmpi_long_callback = callback;
}

void m68k_set_rte_callback(running_device *device, m68k_rte_func callback)
{
	get_safe_token(device)->rte_callback = callback;
}

void m68k_set_opcode_view(running_device *device, uint32_t start, uint32_t end)
{
	m68k_state *m = get_safe_token(device);
	m->opcode_view_start = start;
	m->opcode_view_end = end;
}

#define M68K_GET_INFO(name, V) \
	void name(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		variant_get_info<V>(running, state, info); \
	}
// Each line defines a plain function with the signature the device system calls, binding one
// variant number to the shared template. A new variant needs a line here as well as its entries in
// the enum and the two tables.
M68K_GET_INFO(m68000_get_info, V_68000)
M68K_GET_INFO(m68008_get_info, V_68008)
M68K_GET_INFO(m68010_get_info, V_68010)
M68K_GET_INFO(scc68070_get_info, V_SCC68070)
M68K_GET_INFO(m68ec020_get_info, V_68EC020)
M68K_GET_INFO(m68020_get_info, V_68020)
M68K_GET_INFO(m68020pmmu_get_info, V_68020PMMU)
M68K_GET_INFO(m68ec030_get_info, V_68EC030)
M68K_GET_INFO(m68030_get_info, V_68030)
M68K_GET_INFO(m68ec040_get_info, V_68EC040)
M68K_GET_INFO(m68lc040_get_info, V_68LC040)
M68K_GET_INFO(m68040_get_info, V_68040)
#undef M68K_GET_INFO
