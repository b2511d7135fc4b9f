// i8085.cpp - the Intel 8080, 8080A and 8085A CPU cores.
//
// One execute loop, instantiated per variant (the MCS-80 and MCS-85 flag
// rules and branch timings differ) and per debugger hook, holds the whole
// 256-way dispatch. The registers live in locals for the slice, stored back
// on the way to a memory handler (the PC taken back at once, the rest at
// the end of the instruction) and around port accesses, interrupt entries,
// callbacks and the debugger hook. Opcodes and operands come from the
// program space's direct region, data through the inline 8-bit accessors.
// Each opcode first pays its table cycles; branches add or remove their
// difference.
//
// The EI countdown and the interrupt check cost one branch before each
// instruction on the attention byte (i8085.h). The halt loop burns the rest
// of a slice in whole HLT fetches when nothing can wake the CPU before it
// ends.
//
// Measured with tests/runners/z80cpm on the first 4 billion cycles of
// 8080EXM: 1,300 to 1,370 emulated MHz, against 1,700 to 1,950 for the Z80
// core running the same program as Z80 code in the same runs. The bus status
// bookkeeping costs about 5%; keeping the cycle counter in a local instead
// of the state record, tried, gained nothing measurable.
#include "emu/cpu/i8085/i8085.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i8085/i8085dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstring>

namespace {

/* ----- cycle tables ----- */

// Conditional jumps and calls at their taken counts less the call's push,
// returns at their not-taken counts (the loop adds or removes the rest).
// clang-format off
constexpr uint8_t cycles_8085[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4, 10,  7,  6,  4,  4,  7,  4, 10, 10,  7,  6,  4,  4,  7,  4,
	/* 1 */  7, 10,  7,  6,  4,  4,  7,  4, 10, 10,  7,  6,  4,  4,  7,  4,
	/* 2 */  7, 10, 16,  6,  4,  4,  7,  4, 10, 10, 16,  6,  4,  4,  7,  4,
	/* 3 */  7, 10, 13,  6, 10, 10, 10,  4, 10, 10, 13,  6,  4,  4,  7,  4,
	/* 4 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 5 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 6 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 7 */  7,  7,  7,  7,  7,  7,  5,  7,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 8 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* A */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* B */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* C */  6, 10, 10, 10, 11, 12,  7, 12,  6, 10, 10, 12, 11, 11,  7, 12,
	/* D */  6, 10, 10, 10, 11, 12,  7, 12,  6, 10, 10, 10, 11, 10,  7, 12,
	/* E */  6, 10, 10, 16, 11, 12,  7, 12,  6,  6, 10,  5, 11, 10,  7, 12,
	/* F */  6, 10, 10,  4, 11, 12,  7, 12,  6,  6, 10,  4, 11, 10,  7, 12
};

// Conditional jumps (C2 and the like) hold the same 10 cycles taken or not, so the loop makes no
// adjustment for them here. A skipped call costs its table 11 and a taken one 11 + 6 = 17; a
// skipped return costs 5 and a taken one 5 + 6 = 11.
constexpr uint8_t cycles_8080[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4, 10,  7,  5,  5,  5,  7,  4,  4, 10,  7,  5,  5,  5,  7,  4,
	/* 1 */  4, 10,  7,  5,  5,  5,  7,  4,  4, 10,  7,  5,  5,  5,  7,  4,
	/* 2 */  4, 10, 16,  5,  5,  5,  7,  4,  4, 10, 16,  5,  5,  5,  7,  4,
	/* 3 */  4, 10, 13,  5, 10, 10, 10,  4,  4, 10, 13,  5,  5,  5,  7,  4,
	/* 4 */  5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,
	/* 5 */  5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,
	/* 6 */  5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,
	/* 7 */  7,  7,  7,  7,  7,  7,  7,  7,  5,  5,  5,  5,  5,  5,  7,  5,
	/* 8 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* A */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* B */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* C */  5, 10, 10, 10, 11, 11,  7, 11,  5, 10, 10, 10, 11, 11,  7, 11,
	/* D */  5, 10, 10, 10, 11, 11,  7, 11,  5, 10, 10, 10, 11, 11,  7, 11,
	/* E */  5, 10, 10, 18, 11, 11,  7, 11,  5,  5, 10,  5, 11, 11,  7, 11,
	/* F */  5, 10, 10,  4, 11, 11,  7, 11,  5,  5, 10,  4, 11, 11,  7, 11
};
// clang-format on

static_assert(cycles_8085[0xcd] + 7 == 18 && cycles_8080[0xcd] + 6 == 17, "CALL");
// The 8085 gives 2 cycles back for a skipped call (11 - 2 = 9), while the 8080 entry is already
// the skipped cost. A change to either table has to be matched by the adjustments in jump, call
// and ret.
static_assert(cycles_8085[0xc4] - 2 == 9 && cycles_8080[0xc4] == 11, "a skipped CNZ");
static_assert(cycles_8085[0x76] == 5 && cycles_8080[0x76] == 7 && cycles_8080[0xe3] == 18, "HLT, XTHL");

/* ----- flag tables ----- */

constexpr uint8_t CF = I8085_CF, VF = I8085_VF, PF = I8085_PF, HF = I8085_HF, XF = I8085_XF, ZF = I8085_ZF,
                  SF = I8085_SF;

// Flags that follow from a result byte alone, indexed by that byte. The ALU, INR, DCR and DAA use
// zsp; DSUB uses zs because it puts something else in the parity bit.
struct flag_tables
{
	uint8_t zs[256];
	uint8_t zsp[256];
};

// Runs at compile time, so the tables are constant data and the assertion below can check entries
// of them.
constexpr flag_tables make_flag_tables()
{
	flag_tables t{};
	for (int v = 0; v < 256; v++)
	{
		int bits = 0;
		for (int b = 0; b < 8; b++)
			bits += (v >> b) & 1;
		// Bit 7 of the value is copied straight into the flags, which works because SF is that
		// same bit.
		t.zs[v] = uint8_t((v & 0x80) | (v == 0 ? ZF : 0));
		// Parity is set for an even number of one bits: 0x03 has two and gets PF, 0x01 has one and
		// does not, and 0x00 counts as even.
		t.zsp[v] = uint8_t(t.zs[v] | ((bits & 1) ? 0 : PF));
	}
	return t;
}

constexpr flag_tables flags = make_flag_tables();
static_assert(flags.zsp[0x00] == (ZF | PF) && flags.zsp[0x80] == SF && flags.zsp[0x03] == PF && flags.zs[0xff] == SF,
              "flag tables");

/* ----- register table and save state ----- */

#define I8085_ENTRY(index, symbol, field, extra, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(i8085_state, field) + (extra), mask, size, flags, format)

// clang-format off
const cpu_state_entry i8085_state_entries[] = {
	I8085_ENTRY(I8085_PC,     "PC",     PC,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(REG_GENPC,    "GENPC",  PC,          0, 0xffff, 2, CSE_NOSHOW,              "%04X"),
	I8085_ENTRY(I8085_SP,     "SP",     SP,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(REG_GENSP,    "GENSP",  SP,          0, 0xffff, 2, CSE_NOSHOW,              "%04X"),
	I8085_ENTRY(I8085_A,      "A",      AF,          1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_B,      "B",      BC,          1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_C,      "C",      BC,          0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_D,      "D",      DE,          1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_E,      "E",      DE,          0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_F,      "F",      AF,          0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_H,      "H",      HL,          1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_L,      "L",      HL,          0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	I8085_ENTRY(I8085_AF,     "AF",     AF,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(I8085_BC,     "BC",     BC,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(I8085_DE,     "DE",     DE,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(I8085_HL,     "HL",     HL,          0, 0xffff, 2, 0,                       "%04X"),
	I8085_ENTRY(I8085_STATUS, "STATUS", STATUS,      0, 0xff,   1, 0,                       "%02X"),
	I8085_ENTRY(I8085_SOD,    "SOD",    sod_state,   0, 0x1,    1, 0,                       "%1u"),
	I8085_ENTRY(I8085_SID,    "SID",    export_temp, 0, 0x1,    1, CSE_IMPORT | CSE_EXPORT, "%1u"),
	I8085_ENTRY(I8085_INTE,   "INTE",   export_temp, 0, 0x1,    1, CSE_IMPORT | CSE_EXPORT, "%1u"),
};
// clang-format on
static_assert(sizeof(i8085_state_entries) / sizeof(i8085_state_entries[0]) == 20, "20 registers");

#undef I8085_ENTRY

inline i8085_state *get_safe_token(running_device *device)
{
	return static_cast<i8085_state *>(cpu_get_context(device));
}

// The attention byte has no row here. The execute function rebuilds it at the start of a slice
// from after_ei, trap_pending, IM and irq_state, which do have rows, so a new source of attention
// must also be derivable from saved fields.
void register_save_state(i8085_state *s, running_device *device)
{
#define I8085_SAVE(name, field, size, count) { name, offsetof(i8085_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		I8085_SAVE("cpustate->PC.w.l", PC.w.l, 2, 1), I8085_SAVE("cpustate->SP.w.l", SP.w.l, 2, 1),
		I8085_SAVE("cpustate->AF.w.l", AF.w.l, 2, 1), I8085_SAVE("cpustate->BC.w.l", BC.w.l, 2, 1),
		I8085_SAVE("cpustate->DE.w.l", DE.w.l, 2, 1), I8085_SAVE("cpustate->HL.w.l", HL.w.l, 2, 1),
		I8085_SAVE("cpustate->HALT", HALT, 1, 1),     I8085_SAVE("cpustate->IM", IM, 1, 1),
		I8085_SAVE("cpustate->STATUS", STATUS, 1, 1), I8085_SAVE("cpustate->after_ei", after_ei, 1, 1),
		I8085_SAVE("cpustate->nmi_state", nmi_state, 1, 1), I8085_SAVE("cpustate->irq_state", irq_state, 1, 4),
		I8085_SAVE("cpustate->trap_pending", trap_pending, 1, 1),
		I8085_SAVE("cpustate->trap_im_copy", trap_im_copy, 1, 1),
		I8085_SAVE("cpustate->sod_state", sod_state, 1, 1),
	};
	// clang-format on
#undef I8085_SAVE
	cpu_core_register_save(device, s, rows);
}

/* ----- outputs and interrupt state, on the state record ----- */

__attribute__((noinline, cold)) void call_status_out(i8085_state *s, uint8_t value)
{
	// Kept out of line and marked cold so that the put_status copies inlined in the loop carry no
	// more than a compare, a store and a test.
	devcb_call_write8(&s->status_out, 0, value);
}

// Reports the bus status to the outside on a change only. Writing the same value again, as
// consecutive fetches on the halt path or plain register instructions do, costs one compare.
inline void put_status(i8085_state *s, uint8_t value)
{
	if (s->STATUS != value)
	{
		// Stored before the callback, so code that reads STATUS from inside it finds the new
		// value.
		s->STATUS = value;
		if (__builtin_expect(s->status_out.write != nullptr, 0))
			call_status_out(s, value);
	}
}

// The attention byte is a set of these bits and is zero in the common case, which lets the loop
// skip interrupt work with a single test before an instruction.
constexpr uint8_t ATTEND_EI = 0x01;      // the EI countdown runs
constexpr uint8_t ATTEND_CHECK = 0x02;   // the interrupt check runs before the next instruction

// Whether the interrupt check would take anything: a TRAP, or a request that
// the enable and the masks let through.
inline bool request_due(const i8085_state *s)
{
	// IM packs several things: bits 0 to 2 mask RST 5.5, 6.5 and 7.5, bit 3 is the interrupt
	// enable and bit 6 is the RST 7.5 latch. These conditions have to stay in step with the
	// branches of interrupt_check, or a request is either missed or checked for nothing.
	const uint32_t im = s->IM;
	if (s->trap_pending)
		return true;
	// The RST 7.5 test wants the latch set and its mask clear in one compare: IM 0x48 gives 0x40
	// and is due, IM 0x4C gives 0x44 and is held back. INTR has no mask of its own, just the
	// enable.
	return (im & 0x08) && ((im & 0x44) == 0x40 || (s->irq_state[2] && !(im & 0x02)) ||
	                       (s->irq_state[1] && !(im & 0x01)) || s->irq_state[0]);
}

// After SIM: the check runs before the next instruction.
inline void request_check(i8085_state *s)
{
	// This only ever sets the bit. It is dropped again in service, which rebuilds the whole byte.
	if (request_due(s))
		s->attention |= ATTEND_CHECK;
}

// state must be 0 or 1, since it is compared with the enable bit shifted down to bit 0. The output
// line is called on a change only, so an EI with interrupts already enabled signals nothing.
void put_inte(i8085_state *s, int state)
{
	if (((s->IM >> 3) & 1) != state)
	{
		s->IM = uint8_t(state ? (s->IM | 0x08) : (s->IM & ~0x08));
		devcb_call_write_line(&s->inte_out, state);
	}
}

// As with put_inte, state must be 0 or 1 and the line is called only when the level changes.
void put_sod(i8085_state *s, int state)
{
	if (s->sod_state != state)
	{
		s->sod_state = uint8_t(state);
		devcb_call_write_line(&s->sod_out, state);
	}
}

// The push for interrupt entries, which work on the state record while the loop's locals are
// stored away. With SP 0x2000 and value 0x1234, 0x12 goes to 0x1FFF and 0x34 to 0x1FFE, where SP
// ends. SP wraps from 0x0000 to 0xFFFF.
void push16(i8085_state *s, uint32_t value)
{
	s->STATUS = I8085_STATUS_STACK_WRITE;
	s->SP.d = (s->SP.d - 1) & 0xffff;
	memory_write_byte_8le(s->program, s->SP.d, uint8_t(value >> 8));
	s->SP.d = (s->SP.d - 1) & 0xffff;
	memory_write_byte_8le(s->program, s->SP.d, uint8_t(value));
}

// HLT leaves PC on its own opcode, so waking has to step over it. For a HLT at 0x0100 the return
// address becomes 0x0101; without the step the handler would return into the halt.
void leave_halt(i8085_state *s)
{
	if (s->HALT)
	{
		s->PC.d = (s->PC.d + 1) & 0xffff;
		s->HALT = 0;
		put_status(s, I8085_STATUS_ACK_HALTED);
	}
	else
		put_status(s, I8085_STATUS_ACK);
}

// An RST-style entry: acknowledge, push, disable, jump.
void take_vector(i8085_state *s, int line, uint32_t vector)
{
	// Must come before the push, because it may move PC, and PC is the return address.
	leave_halt(s);
	// A missing callback is allowed here: the vector is fixed by the line, and the callback's
	// answer is not used.
	if (s->irq_callback != nullptr)
		(*s->irq_callback)(s->device, line);
	push16(s, s->PC.d);
	// The handler starts with interrupts disabled and has to execute EI itself before a maskable
	// request can be taken again.
	put_inte(s, 0);
	s->icount -= 11;
	s->PC.d = vector;
}

// Keeps a copy of IM from before the entry, because take_vector clears the enable. Bit 7 marks the
// copy as valid, and the next RIM uses it to report the enable as it stood when the TRAP came.
void take_trap(i8085_state *s)
{
	s->trap_pending = 0;
	s->trap_im_copy = uint8_t(s->IM | 0x80);
	take_vector(s, NMI_LINE, 0x0024);
}

// The interrupt check: takes the first request that applies and returns an
// opcode the loop must run for it (INTR's acknowledged instruction), else -1.
int interrupt_check(i8085_state *s)
{
	// The order of the tests is the priority: TRAP, RST 7.5, RST 6.5, RST 5.5, INTR. At most one
	// request is taken per call, and TRAP is tested ahead of the enable bit, so DI does not hold
	// it back.
	int op = -1;
	const uint32_t im = s->IM;
	if (s->trap_pending)
		take_trap(s);
	else if (!(im & 0x08))
	{
	}
	else if ((im & 0x44) == 0x40)
	{
		// RST 7.5 is a latch and is used up by being taken. RST 6.5 and 5.5 are levels, so they
		// stay requested until set_info lowers the line.
		s->IM &= ~0x40;
		take_vector(s, I8085_RST75_LINE, 0x003c);
	}
	else if (s->irq_state[I8085_RST65_LINE] && !(im & 0x02))
		take_vector(s, I8085_RST65_LINE, 0x0034);
	else if (s->irq_state[I8085_RST55_LINE] && !(im & 0x01))
		take_vector(s, I8085_RST55_LINE, 0x002c);
	else if (s->irq_state[I8085_INTR_LINE])
	{
		// INTR does not go through take_vector, so it has to leave the halt state itself, before
		// any push of PC.
		leave_halt(s);
		if (s->irq_callback == nullptr)
		{
			// With nobody to supply an instruction the acknowledge runs opcode 0x00, a NOP, and
			// interrupts end up disabled as they would after a normal acknowledge.
			put_inte(s, 0);
			op = 0x00;
		}
		else
		{
			// The callback answers with an instruction. CALL and JMP come as three bytes in one
			// number, opcode on top: 0xCD1234 calls 0x1234. Other values are taken as a single
			// opcode in the low byte, so 0xFF is RST 7.
			const uint32_t v = uint32_t((*s->irq_callback)(s->device, I8085_INTR_LINE));
			put_inte(s, 0);
			switch (v & 0xff0000)
			{
				case 0xcd0000:   // CALL
					// CALL and JMP are charged here because the function then returns -1 and the
					// loop's cycle table is not consulted for them.
					s->icount -= 7 + 10;
					push16(s, s->PC.d);
					s->PC.d = v & 0xffff;
					break;
				case 0xc30000:   // JMP
					s->icount -= 10;
					s->PC.d = v & 0xffff;
					break;
				default:         // one instruction, normally an RST
					// The loop charges and runs this opcode without moving PC first, so an RST
					// pushes the address of the instruction that was about to run. Should the
					// opcode take operands, they are read from PC.
					op = int(v & 0xff);
					break;
			}
		}
	}
	return op;
}

// Before an instruction, with the registers stored: counts the EI delay
// down and runs the check when it ends or when one is due; returns the
// check's opcode, else -1.
__attribute__((noinline)) int service(i8085_state *s)
{
	// Read before the attention byte is rebuilt below, which drops the check bit: one request for
	// a check gives one check.
	bool check = (s->attention & ATTEND_CHECK) != 0;
	// EI sets the countdown to 2. The call before the next instruction takes it to 1 and that
	// instruction runs undisturbed; the call after it reaches 0 and checks. This is what lets EI
	// followed by RET return before another interrupt nests.
	if (s->after_ei != 0 && --s->after_ei == 0)
		check = true;
	// Set before interrupt_check runs, and kept non-zero while the countdown still has a step to
	// go so that the loop comes back here.
	s->attention = s->after_ei != 0 ? ATTEND_EI : 0;
	return check ? interrupt_check(s) : -1;
}

/* ----- the execute loop ----- */

#define SYNC_OUT() \
	do { \
		s->PC.d = pc; s->SP.d = sp; s->AF.d = (a << 8) | f; s->BC.d = bc; s->DE.d = de; s->HL.d = hl; \
	} while (0)
// Reads the 16-bit and 8-bit parts of the record, so the 32-bit locals start with clear upper
// bits. The loop depends on that: pairs stay below 0x10000 and A and F below 0x100, or the packing
// in SYNC_OUT would mix them.
#define SYNC_IN() \
	do { \
		pc = s->PC.w.l; sp = s->SP.w.l; a = s->AF.b.h; f = s->AF.b.l; bc = s->BC.w.l; de = s->DE.w.l; \
		hl = s->HL.w.l; \
	} while (0)

// What a memory handler is shown and may write, beside the PC.
#define I8085_SHOWN(X) \
	X(0, s->SP.d, sp, sp = v) X(1, s->AF.d, (a << 8) | f, (a = v >> 8, f = v & 0xff)) X(2, s->BC.d, bc, bc = v) \
	X(3, s->DE.d, de, de = v) X(4, s->HL.d, hl, hl = v)
// Brings register changes made by a memory handler into the locals. It has to run before the
// locals are next stored or used by a new instruction, otherwise the old local value wins.
#define TAKE_HANDLER_WRITES() CPU_TAKE_REGISTERS(s->view, I8085_SHOWN)

// Around anything outside the loop that may read or change every register.
#define OUTSIDE(call) \
	do { \
		TAKE_HANDLER_WRITES(); \
		SYNC_OUT(); \
		call; \
		SYNC_IN(); \
	} while (0)

#define I8085_INLINE DRUX_ALWAYS_INLINE inline

// One opcode slot; o is the opcode, a constant in the body.
#define OP(n, ...) \
	case n: \
	{ \
		constexpr uint32_t o = n; \
		(void)o; \
		__VA_ARGS__; \
	} \
	break;
// Eight consecutive opcodes that differ in the low three bits. The body is compiled once per
// opcode with o constant, so the register switches in getr and setr can fold to a single case.
#define OP8(n, ...) \
	OP(n, __VA_ARGS__) OP(n + 1, __VA_ARGS__) OP(n + 2, __VA_ARGS__) OP(n + 3, __VA_ARGS__) \
		OP(n + 4, __VA_ARGS__) OP(n + 5, __VA_ARGS__) OP(n + 6, __VA_ARGS__) OP(n + 7, __VA_ARGS__)

// Both parameters are compile-time choices, so variant tests and the debugger test vanish from the
// instances that do not need them. While it runs, the locals are the true registers and the record
// is stale except where a sync has just been done.
template<bool I85, bool Hooked>
__attribute__((noinline)) void execute_loop(i8085_state *const s)
{
	running_device *const device = s->device;
	address_space *const program = s->program;
	address_space *const io = s->io;
	const uint8_t *const cyc = I85 ? cycles_8085 : cycles_8080;
	// A pointer rather than a copy: the hooked loop reads the flags before every instruction and
	// so notices when the hook is switched off in the middle of a slice.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	// F bits an MCS-80 always shows: bit 1 set (bits 3 and 5 are never built)
	constexpr uint32_t F1 = I85 ? 0 : 0x02;

	// Wider than the registers on purpose. Carries and borrows show up in the bits above the
	// register width, and every operation masks its result before it is kept.
	uint32_t pc, sp, a, f, bc, de, hl;
	uint32_t op;
	SYNC_IN();

	// Run around a memory access that may reach a handler: the PC is stored in full and the other
	// registers are offered through the view.
	const auto sync_out = [&]() DRUX_ALWAYS_INLINE {
		s->PC.d = pc;
		CPU_SHOW_REGISTERS(s->view, I8085_SHOWN);
	};
	// Only the PC is taken back here. The other registers wait for TAKE_HANDLER_WRITES at the top
	// of the loop, so the current instruction finishes with its own values.
	const auto sync_in = [&]() DRUX_ALWAYS_INLINE { pc = s->PC.w.l; };

	const auto arg = [&]() DRUX_ALWAYS_INLINE {
		// PC moves after the read, so a handler sees the address of the operand byte itself.
		const uint32_t v = cpu_fetch_byte_synced<false>(program, pc, sync_out, sync_in);
		pc = (pc + 1) & 0xffff;
		return v;
	};
	const auto arg16 = [&]() DRUX_ALWAYS_INLINE {
		// The low byte is read in a statement of its own because C++ does not fix the order in
		// which the two sides of an or are evaluated. Bytes 34 12 after the opcode give 0x1234.
		const uint32_t lo = arg();
		return lo | (arg() << 8);
	};
	const auto rm = [&](uint32_t addr) DRUX_ALWAYS_INLINE {
		put_status(s, I8085_STATUS_READ);
		return uint32_t(cpu_read_byte_synced(program, addr, sync_out, sync_in));
	};
	const auto wm = [&](uint32_t addr, uint32_t v) DRUX_ALWAYS_INLINE {
		put_status(s, I8085_STATUS_WRITE);
		cpu_write_byte_synced(program, addr, uint8_t(v), sync_out, sync_in);
	};
	// The loop's counterpart of push16, working on the local sp. The high byte goes first, to the
	// higher address, and both steps wrap at 16 bits.
	const auto push = [&](uint32_t v) DRUX_ALWAYS_INLINE {
		s->STATUS = I8085_STATUS_STACK_WRITE;
		sp = (sp - 1) & 0xffff;
		cpu_write_byte_synced(program, sp, uint8_t(v >> 8), sync_out, sync_in);
		sp = (sp - 1) & 0xffff;
		cpu_write_byte_synced(program, sp, uint8_t(v), sync_out, sync_in);
	};
	// Undoes push: the low byte comes from the lower address. With 0x34 at 0x1FFE and 0x12 at
	// 0x1FFF, SP 0x1FFE yields 0x1234 and ends at 0x2000.
	const auto pop = [&]() DRUX_ALWAYS_INLINE {
		s->STATUS = I8085_STATUS_STACK_READ;
		const uint32_t lo = cpu_read_byte_synced(program, sp, sync_out, sync_in);
		sp = (sp + 1) & 0xffff;
		const uint32_t hi = cpu_read_byte_synced(program, sp, sync_out, sync_in);
		sp = (sp + 1) & 0xffff;
		return lo | (hi << 8);
	};

	// r in the manufacturer's order: B C D E H L M A
	const auto getr = [&](uint32_t r) DRUX_ALWAYS_INLINE {
		switch (r)
		{
			case 0: return bc >> 8;
			case 1: return bc & 0xff;
			case 2: return de >> 8;
			case 3: return de & 0xff;
			case 4: return hl >> 8;
			case 5: return hl & 0xff;
			// The one selection that touches the bus. MOV, INR, DCR and the ALU group get their
			// memory forms through it without code of their own.
			case 6: return rm(hl);
			default: return a;
		}
	};
	const auto setr = [&](uint32_t r, uint32_t v) DRUX_ALWAYS_INLINE {
		// Masked here so that callers may pass a wider value; stray upper bits would otherwise
		// spill into the other half of a pair or into AF.
		v &= 0xff;
		switch (r)
		{
			case 0: bc = (bc & 0x00ff) | (v << 8); break;
			case 1: bc = (bc & 0xff00) | v; break;
			case 2: de = (de & 0x00ff) | (v << 8); break;
			case 3: de = (de & 0xff00) | v; break;
			case 4: hl = (hl & 0x00ff) | (v << 8); break;
			case 5: hl = (hl & 0xff00) | v; break;
			case 6: wm(hl, v); break;
			default: a = v; break;
		}
	};
	// rp: BC DE HL SP
	const auto getrp = [&](uint32_t rp) DRUX_ALWAYS_INLINE {
		// Pair 3 means SP for LXI, DAD, INX and DCX style opcodes. PUSH and POP use that slot for
		// A and F and therefore do not come through here.
		return rp == 0 ? bc : rp == 1 ? de : rp == 2 ? hl : sp;
	};
	const auto setrp = [&](uint32_t rp, uint32_t v) DRUX_ALWAYS_INLINE {
		v &= 0xffff;
		if (rp == 0) bc = v;
		else if (rp == 1) de = v;
		else if (rp == 2) hl = v;
		else sp = v;
	};
	// Conditions come in pairs, the even number testing for a clear flag and the odd one for a set
	// flag: NZ Z, NC C, PO PE, P M. The number is bits 3 to 5 of the opcode, so 0xCA is condition
	// 1, jump if zero.
	const auto cond = [&](uint32_t cc) DRUX_ALWAYS_INLINE {
		switch (cc)
		{
			case 0: return (f & ZF) == 0;
			case 1: return (f & ZF) != 0;
			case 2: return (f & CF) == 0;
			case 3: return (f & CF) != 0;
			case 4: return (f & PF) == 0;
			case 5: return (f & PF) != 0;
			case 6: return (f & SF) == 0;
			default: return (f & SF) != 0;
		}
	};

	// The MCS-80 adds the complement when it subtracts: its half carry is the
	// carry out of bit 3 of that sum. The 8085 gives the borrow.
	const auto sub_half = [&](uint32_t x, uint32_t v, uint32_t q) DRUX_ALWAYS_INLINE {
		// The exclusive or of operands and result leaves the carries into each bit; the one into
		// bit 4 is the half borrow. For 0x10 - 0x01 = 0x0F it is 0x1E, bit 4 set, so the 8085 sets
		// H and the MCS-80 clears it.
		return I85 ? ((x ^ v ^ q) & HF) : (~(x ^ v ^ q) & HF);
	};
	// ALU group: ADD ADC SUB SBB ANA XRA ORA CMP
	const auto alu = [&](uint32_t kind, uint32_t v) DRUX_ALWAYS_INLINE {
		uint32_t q;
		switch (kind)
		{
			case 0:
				// The sum keeps its ninth bit, which is the carry: 0xF0 + 0x20 = 0x110 leaves A at
				// 0x10 with C set and, as bit 4 of the exclusive or is clear, H clear.
				q = a + v;
				f = flags.zsp[q & 0xff] | (q >> 8) | ((a ^ v ^ q) & HF) | F1;
				a = q & 0xff;
				break;
			case 1:
				// The old carry is used before f is overwritten on the next line. The largest sum
				// is 0xFF + 0xFF + 1 = 0x1FF, so the shifted value still fits the carry bit alone.
				q = a + v + (f & CF);
				f = flags.zsp[q & 0xff] | (q >> 8) | ((a ^ v ^ q) & HF) | F1;
				a = q & 0xff;
				break;
			case 2:
				q = a - v;
				// A negative result wraps in 32 bits: 0x10 - 0x20 is 0xFFFFFFF0. All the upper
				// bits are then ones, which is why the carry is masked here and not in the
				// additions. VF sits in bit 1, so it also supplies the bit an MCS-80 always shows
				// and F1 is not needed.
				f = flags.zsp[q & 0xff] | ((q >> 8) & CF) | VF | sub_half(a, v, q);
				a = q & 0xff;
				break;
			case 3:
				q = a - v - (f & CF);
				f = flags.zsp[q & 0xff] | ((q >> 8) & CF) | VF | sub_half(a, v, q);
				a = q & 0xff;
				break;
			case 4:
				q = a & v;
				// The 8085 sets H for every AND. The MCS-80 takes it from bit 3 of either operand:
				// 0x08 AND 0x00 gives zero, yet H is set.
				f = flags.zsp[q] | (I85 ? HF : (((a | v) << 1) & HF)) | F1;
				a = q;
				break;
			case 5:
				a ^= v;
				// C and H come out clear, so XRA A leaves A at 0 with Z and P set and no carry.
				f = flags.zsp[a] | F1;
				break;
			case 6:
				a |= v;
				f = flags.zsp[a] | F1;
				break;
			default:
				// The same arithmetic and flags as SUB, but the result is dropped and A keeps its
				// value.
				q = a - v;
				f = flags.zsp[q & 0xff] | ((q >> 8) & CF) | VF | sub_half(a, v, q);
				break;
		}
	};
	const auto inr = [&](uint32_t v) DRUX_ALWAYS_INLINE {
		// C survives an increment. H is set when the low digit overflows, so 0x0F becomes 0x10
		// with H, and 0xFF becomes 0x00 with Z and H while C stays as it was.
		const uint32_t r = (v + 1) & 0xff;
		f = (f & CF) | flags.zsp[r] | ((v & 0x0f) == 0x0f ? HF : 0) | F1;
		return r;
	};
	const auto dcr = [&](uint32_t v) DRUX_ALWAYS_INLINE {
		const uint32_t r = (v - 1) & 0xff;
		// The two families give opposite half carries, as in sub_half. Going from 0x10 to 0x0F
		// borrows from the high digit: H is set on the 8085 and clear on the MCS-80. C is left
		// alone on both.
		const uint32_t h = I85 ? ((v & 0x0f) == 0 ? HF : 0) : ((v & 0x0f) != 0 ? HF : 0);
		f = (f & CF) | VF | flags.zsp[r] | h;
		return r;
	};
	// The 8085 adds the carry out of bit 11 as H; the MCS-80 changes C alone.
	const auto dad = [&](uint32_t v) DRUX_ALWAYS_INLINE {
		// The sum can reach 0x1FFFE, so bit 16 is the carry. For H on the 8085, bit 12 of the
		// exclusive or is moved down to bit 4: 0x0FFF + 0x0001 sets it.
		const uint32_t q = hl + v;
		if (I85)
			f = (f & ~(HF | CF)) | (((hl ^ v ^ q) >> 8) & HF) | (q >> 16);
		else
			f = (f & ~CF) | (q >> 16);
		hl = q & 0xffff;
	};
	// X (8085): the pair wrapped to 0000h or FFFFh.
	const auto inx = [&](uint32_t rp) DRUX_ALWAYS_INLINE {
		// S, Z, P and C are untouched, so a 16-bit count cannot be tested with the ordinary
		// conditions. On the 8085 X records the wrap from 0xFFFF to 0x0000, and the jumps at DD
		// and FD test it.
		const uint32_t v = (getrp(rp) + 1) & 0xffff;
		setrp(rp, v);
		if (I85)
			f = (f & ~XF) | (v == 0 ? XF : 0);
	};
	const auto dcx = [&](uint32_t rp) DRUX_ALWAYS_INLINE {
		// X marks the step below zero, 0x0000 to 0xFFFF, not the arrival at zero, so a loop closed
		// with DCX and the X jump runs once more than the starting count.
		const uint32_t v = (getrp(rp) - 1) & 0xffff;
		setrp(rp, v);
		if (I85)
			f = (f & ~XF) | (v == 0xffff ? XF : 0);
	};
	// A jump not taken steps over its address without reading it. The 8085 then gets 3 cycles
	// back, 10 - 3 = 7; the 8080 pays 10 either way.
	const auto jump = [&](bool taken) DRUX_ALWAYS_INLINE {
		if (taken)
			pc = arg16();
		else
		{
			pc = (pc + 2) & 0xffff;
			if (I85)
				s->icount += 3;
		}
	};
	const auto call = [&](bool taken) DRUX_ALWAYS_INLINE {
		if (taken)
		{
			// The address is read first, so that pc is already past the instruction when it is
			// pushed: a CALL at 0x0100 pushes 0x0103. The extra cycles bring the totals to 18 on
			// the 8085 and 17 on the 8080.
			const uint32_t target = arg16();
			s->icount -= I85 ? 7 : 6;
			push(pc);
			pc = target;
		}
		else
		{
			// A skipped call ends at 11 - 2 = 9 cycles on the 8085 and keeps the table's 11 on the
			// 8080.
			pc = (pc + 2) & 0xffff;
			if (I85)
				s->icount += 2;
		}
	};
	const auto ret = [&](bool taken) DRUX_ALWAYS_INLINE {
		if (taken)
		{
			// Conditional returns alone come here, at 6 + 6 = 12 cycles taken on the 8085 and 5 +
			// 6 = 11 on the 8080. The plain RET has its whole cost in the table.
			s->icount -= 6;
			pc = pop();
		}
	};

	do
	{
		// Registers a handler changed during the previous instruction become current here, ahead
		// of the interrupt check, the debugger hook and the next opcode.
		TAKE_HANDLER_WRITES();
		if (__builtin_expect(s->attention != 0, 0))
		{
			int pending;
			// service pushes, changes PC and calls out, all on the record, so the locals are
			// stored before it and loaded again after it.
			OUTSIDE(pending = service(s));
			if (pending >= 0)
			{
				// An acknowledged opcode joins the normal dispatch but skips the fetch and the PC
				// step. It is charged here because the charge below is jumped over.
				op = uint32_t(pending);
				s->icount -= cyc[op];
				goto dispatch;
			}
			// An interrupt entry may have used up the slice. Leaving now still passes through the
			// final store below the loop, so the new PC is kept.
			if (s->icount <= 0)
				break;
		}

		// Comes after the interrupt check, so the debugger is shown the first instruction of a
		// handler rather than the one it displaced.
		if (Hooked && (*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0)
			OUTSIDE(debug_cpu_instruction_hook(device, pc));

		put_status(s, I8085_STATUS_FETCH);
		op = cpu_fetch_byte_synced<true>(program, pc, sync_out, sync_in);
		pc = (pc + 1) & 0xffff;
		// Paid before the instruction runs, so icount may fall below zero on the last one. The
		// overrun is part of the count that execute returns.
		s->icount -= cyc[op];

	dispatch:
		switch (op)
		{
			/* ----- 00-3F ----- */
			OP(0x00, {})                                                          // NOP
			OP(0x08, if (I85) {                                                   // DSUB
				// The 16-bit subtraction is done as two byte subtractions, low half first, with
				// the borrow passed through C. HL 0x1000 less BC 0x0001: the low half gives 0xFF
				// with a borrow, the high half 0x10 - 0x00 - 1 = 0x0F, together 0x0FFF.
				uint32_t q = (hl & 0xff) - (bc & 0xff);
				const uint32_t l = hl & 0xff, c = bc & 0xff;
				// The last term is the signed overflow, shifted from bit 7 to bit 2, the place
				// parity has after other operations. That is why zs is used and not zsp.
				f = flags.zs[q & 0xff] | ((q >> 8) & CF) | VF | ((l ^ q ^ c) & HF) | (((c ^ l) & (l ^ q) & 0x80) >> 5);
				const uint32_t nl = q & 0xff;
				const uint32_t h = hl >> 8, b = bc >> 8;
				q = h - b - (f & CF);
				f = flags.zs[q & 0xff] | ((q >> 8) & CF) | VF | ((h ^ q ^ b) & HF) | (((b ^ h) & (h ^ q) & 0x80) >> 5);
				// Z so far describes the high byte only. A result of 0x0001 has a zero high byte,
				// and this keeps it from being reported as zero.
				if (nl != 0)
					f &= ~ZF;
				hl = ((q & 0xff) << 8) | nl;
			})
			OP(0x10, if (I85) {                                                   // ARHL
				f = (f & ~CF) | (hl & CF);
				hl = hl >> 1;
			})
			OP(0x18, if (I85) {                                                   // RDEL
				f = (f & ~(CF | VF)) | (de >> 15);
				de = ((de << 1) | (de >> 15)) & 0xffff;
				if (((f & CF) != 0) != ((de & 0x8000) != 0))
					f |= VF;
			})
			OP(0x20, if (I85) {                                                   // RIM
				// Takes the three masks, the enable and the RST 7.5 latch from IM in their own
				// positions. The lines below add the RST 5.5 and 6.5 levels in bits 4 and 5 and
				// the serial input in bit 7.
				a = s->IM & 0x4f;
				if (s->irq_state[I8085_RST55_LINE]) a |= 0x10;
				if (s->irq_state[I8085_RST65_LINE]) a |= 0x20;
				if (s->sid_in.read != nullptr)
				{
					int sid;
					// A is half built at this point. It survives because OUTSIDE stores it in the
					// record and loads it back after the call.
					OUTSIDE(sid = devcb_call_read_line(&s->sid_in));
					if (sid) a |= 0x80;
				}
				// For the first RIM after a TRAP the enable bit comes from the saved copy, so a
				// copy of 0x88 reports 1 although the entry cleared the enable. Clearing the copy
				// below makes later RIMs report the current state.
				if (s->trap_im_copy & 0x80)
					a = (a & ~0x08) | (s->trap_im_copy & 0x08);
				s->trap_im_copy = 0;
			})
			OP(0x28, if (I85) de = (hl + arg()) & 0xffff;)                        // LDHI
			OP(0x30, if (I85) {                                                   // SIM
				// Bits of A act as switches: bit 3 lets bits 0 to 2 replace the masks, bit 4
				// clears the RST 7.5 latch, and bit 6 lets bit 7 reach the serial output. A = 0x0B
				// unmasks RST 7.5 and masks the other two. The closing check is needed because
				// opening a mask can make a waiting request due at once.
				OUTSIDE({
					if (a & 0x08)
						s->IM = uint8_t((s->IM & ~0x07) | (a & 0x07));
					if (a & 0x10)
						s->IM &= ~0x40;
					if (a & 0x40)
						put_sod(s, (a >> 7) & 1);
					request_check(s);
				});
			})
			OP(0x38, if (I85) de = (sp + arg()) & 0xffff;)                        // LDSI

			OP(0x01, bc = arg16()) OP(0x11, de = arg16()) OP(0x21, hl = arg16()) OP(0x31, sp = arg16())   // LXI
			OP(0x09, dad(bc)) OP(0x19, dad(de)) OP(0x29, dad(hl)) OP(0x39, dad(sp))   // DAD
			OP(0x02, wm(bc, a))                                                   // STAX B
			OP(0x12, wm(de, a))                                                   // STAX D
			OP(0x0a, a = rm(bc))                                                  // LDAX B
			OP(0x1a, a = rm(de))                                                  // LDAX D
			OP(0x22, {                                                            // SHLD
				const uint32_t ea = arg16();
				wm(ea, hl & 0xff);
				wm((ea + 1) & 0xffff, hl >> 8);
			})
			OP(0x2a, {                                                            // LHLD
				const uint32_t ea = arg16();
				const uint32_t lo = rm(ea);
				hl = lo | (rm((ea + 1) & 0xffff) << 8);
			})
			OP(0x32, wm(arg16(), a))                                              // STA
			OP(0x3a, a = rm(arg16()))                                             // LDA

			OP(0x03, inx(o >> 4)) OP(0x13, inx(o >> 4)) OP(0x23, inx(o >> 4)) OP(0x33, inx(o >> 4))   // INX
			OP(0x0b, dcx(o >> 4)) OP(0x1b, dcx(o >> 4)) OP(0x2b, dcx(o >> 4)) OP(0x3b, dcx(o >> 4))   // DCX

			OP(0x04, setr(o >> 3, inr(getr(o >> 3)))) OP(0x0c, setr(o >> 3, inr(getr(o >> 3))))
			OP(0x14, setr(o >> 3, inr(getr(o >> 3)))) OP(0x1c, setr(o >> 3, inr(getr(o >> 3))))
			OP(0x24, setr(o >> 3, inr(getr(o >> 3)))) OP(0x2c, setr(o >> 3, inr(getr(o >> 3))))
			OP(0x34, setr(o >> 3, inr(getr(o >> 3)))) OP(0x3c, setr(o >> 3, inr(getr(o >> 3))))
			OP(0x05, setr(o >> 3, dcr(getr(o >> 3)))) OP(0x0d, setr(o >> 3, dcr(getr(o >> 3))))
			OP(0x15, setr(o >> 3, dcr(getr(o >> 3)))) OP(0x1d, setr(o >> 3, dcr(getr(o >> 3))))
			OP(0x25, setr(o >> 3, dcr(getr(o >> 3)))) OP(0x2d, setr(o >> 3, dcr(getr(o >> 3))))
			OP(0x35, setr(o >> 3, dcr(getr(o >> 3)))) OP(0x3d, setr(o >> 3, dcr(getr(o >> 3))))
			OP(0x06, setr(o >> 3, arg())) OP(0x0e, setr(o >> 3, arg()))           // MVI
			OP(0x16, setr(o >> 3, arg())) OP(0x1e, setr(o >> 3, arg()))
			OP(0x26, setr(o >> 3, arg())) OP(0x2e, setr(o >> 3, arg()))
			OP(0x36, setr(o >> 3, arg())) OP(0x3e, setr(o >> 3, arg()))

			OP(0x07, { f = (f & ~CF) | (a >> 7); a = ((a << 1) | (a >> 7)) & 0xff; })            // RLC
			OP(0x0f, { f = (f & ~CF) | (a & CF); a = ((a >> 1) | (a << 7)) & 0xff; })            // RRC
			OP(0x17, { const uint32_t c = f & CF; f = (f & ~CF) | (a >> 7); a = ((a << 1) | c) & 0xff; })   // RAL
			OP(0x1f, { const uint32_t c = f & CF; f = (f & ~CF) | (a & CF); a = (a >> 1) | (c << 7); })    // RAR
			OP(0x27, {                                                            // DAA
				uint32_t t = a;
				if (I85 && (f & VF))
				{
					if ((a & 0x0f) > 9 || (f & HF)) t -= 6;
					if ((f & CF) || a > 0x99) t -= 0x60;
				}
				else
				{
					// Both tests look at the original A, not at the corrected value, so the order
					// of the two steps does not matter. 0x9A gets 0x06 and 0x60 to make 0x100: A
					// ends as 0x00 with C set. 0x41 with H set, from 0x19 + 0x28, becomes 0x47.
					if ((a & 0x0f) > 9 || (f & HF)) t += 6;
					if ((f & CF) || a > 0x99) t += 0x60;
				}
				f = (f & (CF | VF)) | (a & 0x28) | (a > 0x99 ? CF : 0) | ((a ^ t) & HF) | flags.zsp[t & 0xff];
				if (!I85)
					f = (f & 0xd5) | 0x02;
				a = t & 0xff;
			})
			OP(0x2f, { a ^= 0xff; if (I85) f |= HF | VF; })                       // CMA
			OP(0x37, f |= CF)                                                     // STC
			OP(0x3f, f ^= CF)                                                     // CMC

			/* ----- 40-7F: MOV, HLT ----- */
			OP8(0x40, setr((o >> 3) & 7, getr(o & 7)))
			OP8(0x48, setr((o >> 3) & 7, getr(o & 7)))
			OP8(0x50, setr((o >> 3) & 7, getr(o & 7)))
			OP8(0x58, setr((o >> 3) & 7, getr(o & 7)))
			OP8(0x60, setr((o >> 3) & 7, getr(o & 7)))
			OP8(0x68, setr((o >> 3) & 7, getr(o & 7)))
			OP(0x70, wm(hl, bc >> 8)) OP(0x71, wm(hl, bc & 0xff)) OP(0x72, wm(hl, de >> 8)) OP(0x73, wm(hl, de & 0xff))
			OP(0x74, wm(hl, hl >> 8)) OP(0x75, wm(hl, hl & 0xff)) OP(0x77, wm(hl, a))
			OP(0x76, {                                                            // HLT
				pc = (pc - 1) & 0xffff;
				s->HALT = 1;
				put_status(s, I8085_STATUS_HALT);
				if (!Hooked && s->attention == 0 && s->status_out.write == nullptr && s->icount > 0)
				{
					// nothing can wake the CPU before the slice ends; under the
					// debugger each HLT fetch is an instruction of its own
					const int32_t c = cyc[0x76];
					// Rounds up to whole HLT fetches so that the count matches running them one by
					// one. With 12 cycles left and HLT at 5, three fetches take 15 and leave -3;
					// at 7 cycles two take 14 and leave -2.
					s->icount -= ((s->icount + c - 1) / c) * c;
				}
			})
			OP8(0x78, setr((o >> 3) & 7, getr(o & 7)))

			/* ----- 80-BF: the ALU on registers ----- */
			OP8(0x80, alu((o >> 3) & 7, getr(o & 7))) OP8(0x88, alu((o >> 3) & 7, getr(o & 7)))
			OP8(0x90, alu((o >> 3) & 7, getr(o & 7))) OP8(0x98, alu((o >> 3) & 7, getr(o & 7)))
			OP8(0xa0, alu((o >> 3) & 7, getr(o & 7))) OP8(0xa8, alu((o >> 3) & 7, getr(o & 7)))
			OP8(0xb0, alu((o >> 3) & 7, getr(o & 7))) OP8(0xb8, alu((o >> 3) & 7, getr(o & 7)))

			/* ----- C0-FF ----- */
			OP(0xc0, ret(cond(0))) OP(0xc8, ret(cond(1))) OP(0xd0, ret(cond(2))) OP(0xd8, ret(cond(3)))   // Rcc
			OP(0xe0, ret(cond(4))) OP(0xe8, ret(cond(5))) OP(0xf0, ret(cond(6))) OP(0xf8, ret(cond(7)))
			OP(0xc2, jump(cond(0))) OP(0xca, jump(cond(1))) OP(0xd2, jump(cond(2))) OP(0xda, jump(cond(3)))   // Jcc
			OP(0xe2, jump(cond(4))) OP(0xea, jump(cond(5))) OP(0xf2, jump(cond(6))) OP(0xfa, jump(cond(7)))
			OP(0xc4, call(cond(0))) OP(0xcc, call(cond(1))) OP(0xd4, call(cond(2))) OP(0xdc, call(cond(3)))   // Ccc
			OP(0xe4, call(cond(4))) OP(0xec, call(cond(5))) OP(0xf4, call(cond(6))) OP(0xfc, call(cond(7)))

			OP(0xc1, bc = pop()) OP(0xd1, de = pop()) OP(0xe1, hl = pop())                            // POP
			OP(0xf1, {                                                            // POP PSW
				const uint32_t v = pop();
				a = v >> 8;
				f = I85 ? (v & 0xff) : ((v & 0xd5) | 0x02);
			})
			OP(0xc5, push(bc)) OP(0xd5, push(de)) OP(0xe5, push(hl)) OP(0xf5, push((a << 8) | f))   // PUSH

			OP(0xc6, alu(0, arg())) OP(0xce, alu(1, arg())) OP(0xd6, alu(2, arg())) OP(0xde, alu(3, arg()))
			OP(0xe6, alu(4, arg())) OP(0xee, alu(5, arg())) OP(0xf6, alu(6, arg())) OP(0xfe, alu(7, arg()))

			OP(0xc7, { push(pc); pc = o & 0x38; }) OP(0xcf, { push(pc); pc = o & 0x38; })          // RST
			OP(0xd7, { push(pc); pc = o & 0x38; }) OP(0xdf, { push(pc); pc = o & 0x38; })
			OP(0xe7, { push(pc); pc = o & 0x38; }) OP(0xef, { push(pc); pc = o & 0x38; })
			OP(0xf7, { push(pc); pc = o & 0x38; }) OP(0xff, { push(pc); pc = o & 0x38; })

			OP(0xc3, pc = arg16())                                                // JMP
			OP(0xcb, {
				if (!I85)
					pc = arg16();                                                 // JMP
				else if (f & VF)
				{
					// The table holds the taken cost of 12; without V the instruction falls
					// through and gets 6 back.
					push(pc);                                                     // RSTV
					pc = 0x0040;
				}
				else
					s->icount += 6;
			})
			OP(0xc9, pc = pop())                                                  // RET
			OP(0xd9, {
				if (!I85)
					pc = pop();                                                   // RET
				else
				{
					// Low byte at DE, high byte at the next address, wrapping from 0xFFFF to
					// 0x0000. LHLX below reads the same layout.
					wm(de, hl & 0xff);                                            // SHLX
					wm((de + 1) & 0xffff, hl >> 8);
				}
			})
			OP(0xcd, call(true))                                                  // CALL
			OP(0xdd, {
				if (!I85)
					call(true);
				else
					jump((f & XF) == 0);                                          // JNX5
			})
			OP(0xed, {
				if (!I85)
					call(true);
				else
				{
					// HL is replaced only after both bytes have been read, the low one first.
					const uint32_t lo = rm(de);                                   // LHLX
					hl = lo | (rm((de + 1) & 0xffff) << 8);
				}
			})
			OP(0xfd, {
				if (!I85)
					call(true);
				else
					jump((f & XF) != 0);                                          // JX5
			})

			OP(0xd3, {                                                            // OUT
				const uint32_t port = arg();
				s->STATUS = I8085_STATUS_OUTPUT;
				OUTSIDE(memory_write_byte_8le(io, port, uint8_t(s->AF.b.h)));
			})
			OP(0xdb, {                                                            // IN
				const uint32_t port = arg();
				s->STATUS = I8085_STATUS_INPUT;
				OUTSIDE(s->AF.b.h = memory_read_byte_8le(io, port));
			})
			OP(0xe3, {                                                            // XTHL
				const uint32_t v = pop();
				push(hl);
				hl = v;
			})
			OP(0xeb, { const uint32_t t = de; de = hl; hl = t; })                 // XCHG
			OP(0xe9, pc = hl)                                                     // PCHL
			OP(0xf9, sp = hl)                                                     // SPHL
			OP(0xf3, OUTSIDE(put_inte(s, 0)))                                     // DI
			OP(0xfb, OUTSIDE({                                                    // EI
				put_inte(s, 1);
				s->after_ei = 2;
				s->attention |= ATTEND_EI;
			}))
		}
	} while (s->icount > 0);

	// Handler writes from the last instruction are still waiting in the view. They must be merged
	// before the locals are stored, or the store would overwrite them.
	TAKE_HANDLER_WRITES();
	SYNC_OUT();
}

// Runs one slice and returns the cycles really used, which may exceed the request: asked for 10
// and left with icount at -1, it returns 11.
template<bool I85>
int32_t execute(running_device *device, int32_t cycles)
{
	i8085_state *s = get_safe_token(device);
	s->icount = cycles;
	// the check runs at the start of a slice unless the EI countdown runs and
	// no TRAP is pending; from the saved fields, so a loaded state counts
	s->attention = s->after_ei != 0 ? ATTEND_EI : 0;
	// A running EI countdown holds back the maskable requests across a slice boundary, so the
	// instruction after EI is still protected; TRAP is not held back. Changes made by set_info are
	// picked up here, since it does not touch the attention byte.
	if ((s->trap_pending || s->after_ei == 0) && request_due(s))
		s->attention |= ATTEND_CHECK;
	// The loop is chosen once per slice, so a hook switched on while the unhooked loop runs takes
	// effect from the next slice.
	if ((device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0)
		execute_loop<I85, true>(s);
	else
		execute_loop<I85, false>(s);
	return cycles - s->icount;
}

int32_t i8085_execute(running_device *device, int32_t cycles)
{
	return get_safe_token(device)->variant ? execute<true>(device, cycles) : execute<false>(device, cycles);
}

/* ----- life cycle ----- */

void init_variant(running_device *device, cpu_irq_callback irqcallback, int variant)
{
	i8085_state *s = get_safe_token(device);
	// Clears the whole record, so it has to come before everything else in this function. Fields
	// not set below, the configuration among them when the device has none, start at zero.
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	register_save_state(s, device);

	s->state_table.baseptr = s;
	// One bit per variant: 1 for the MCS-80 types, 2 for the 8085.
	s->state_table.subtypemask = 1u << variant;
	s->state_table.entrycount = sizeof(i8085_state_entries) / sizeof(i8085_state_entries[0]);
	s->state_table.entrylist = i8085_state_entries;
	if (device->baseconfig->static_config != nullptr)
		s->config = *static_cast<const i8085_interface *>(device->baseconfig->static_config);
	s->variant = variant;
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// The four callbacks are resolved from the copy in the record, so the configuration must have
	// been copied by now.
	devcb_resolve_write8(&s->status_out, &s->config.status_out, device);
	devcb_resolve_write_line(&s->inte_out, &s->config.inte_out, device);
	devcb_resolve_read_line(&s->sid_in, &s->config.sid_in, device);
	devcb_resolve_write_line(&s->sod_out, &s->config.sod_out, device);
	// On the MCS-80 bit 1 of F reads as one from the start. Reset does not touch AF, so this is
	// the place that establishes it.
	if (variant == 0)
		s->AF.d = 0x02;
}

void i8085_init(running_device *device, cpu_irq_callback irqcallback) { init_variant(device, irqcallback, 1); }
void i8080_init(running_device *device, cpu_irq_callback irqcallback) { init_variant(device, irqcallback, 0); }

// Touches the PC, the halt and the interrupt state; the register pairs and SP keep their values.
void i8085_reset(running_device *device)
{
	i8085_state *s = get_safe_token(device);
	s->PC.d = 0;
	s->HALT = 0;
	s->after_ei = 0;
	// Drops the RST 7.5 latch and masks all three RST inputs, but leaves the enable bit for
	// put_inte below, which has to see the old value to signal a change. IM 0x48 becomes 0x0F here
	// and 0x07 after that call.
	s->IM = uint8_t((s->IM & ~0x40) | 0x07);
	s->trap_pending = 0;
	s->trap_im_copy = 0;
	put_inte(s, 0);
	put_sod(s, 0);
	s->attention = 0;
}

void i8085_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	i8085_state *s = get_safe_token(device);
	// Any non-zero level counts as one, so the edge tests below compare against 0 safely whatever
	// value the caller uses.
	const uint8_t level = info->i != 0 ? 1 : 0;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I8085_INTR_LINE:
		case CPUINFO_INPUT_STATE + I8085_RST55_LINE:
		case CPUINFO_INPUT_STATE + I8085_RST65_LINE:
			s->irq_state[state - CPUINFO_INPUT_STATE] = level;
			break;
		case CPUINFO_INPUT_STATE + I8085_RST75_LINE:
			// Latches on the rising edge. Holding the line high sets nothing new, and lowering it
			// does not withdraw a request already latched.
			if (s->irq_state[I8085_RST75_LINE] == 0 && level)
				s->IM |= 0x40;
			s->irq_state[I8085_RST75_LINE] = level;
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE:
			// TRAP is edge-triggered in the same way, with its latch in a field of its own that
			// take_trap clears.
			if (s->nmi_state == 0 && level)
				s->trap_pending = 1;
			s->nmi_state = level;
			break;
		default:
			break;
	}
}

// Fills export_temp for the two table entries that have no plain field behind them. Both share
// that one field, so its value belongs to the entry exported last.
void i8085_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i8085_state *s = get_safe_token(device);
	switch (entry->index)
	{
		// The level is asked of the device at the moment of the export; the record holds no copy
		// of it.
		case I8085_SID: s->export_temp = devcb_call_read_line(&s->sid_in) ? 1 : 0; break;
		case I8085_INTE: s->export_temp = (s->IM >> 3) & 1; break;
		default: fatal_error("CPU_EXPORT_STATE(i808x) called for unexpected value\n");
	}
}

void i8085_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i8085_state *s = get_safe_token(device);
	switch (entry->index)
	{
		// The serial input is driven from outside, so a value written to it is accepted and
		// dropped.
		case I8085_SID: break;
		case I8085_INTE:
			// Changes the enable bit directly, without put_inte, so editing the register does not
			// signal the output line.
			s->IM = uint8_t((s->export_temp & 1) ? (s->IM | 0x08) : (s->IM & ~0x08));
			break;
		default: fatal_error("CPU_IMPORT_STATE(i808x) called for unexpected value\n");
	}
}

// clang-format off
constexpr cpu_core_facts i8085_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, { 8, 8, 0 }, {} },
	sizeof(i8085_state),
	4, 0xff,            // input lines, default IRQ vector
	1, 2,               // clock multiplier, divider
	1, 3, 4, 16,        // instruction bytes, cycles
	"8085A", "MCS-85", "1.1", "src/emu/cpu/i8085/i8085.cpp",
	"8080/8085 core of the drux project, written from the Intel documentation",
};
// clang-format on

// The MCS-80 types answer their own names, lines, divider and init.
void mcs80_get_info(const char *name, const device_config *device, running_device *running, uint32_t state,
                    cpuinfo *info)
{
	// Names, line count, divider and init differ; everything else falls through to the 8085
	// answers. The execute function is therefore shared, and it is the variant set by i8080_init
	// that selects the MCS-80 rules.
	switch (state)
	{
		case CPUINFO_INPUT_LINES:   info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER: info->i = 1; break;
		case CPUINFO_FCT_INIT:      info->f = reinterpret_cast<genf>(i8080_init); break;
		case DEVICE_INFO_NAME:      cpu_core_copy_text(info, name); break;
		case DEVICE_INFO_FAMILY:    cpu_core_copy_text(info, "MCS-80"); break;
		default:                    i8085_get_info(device, running, state, info); break;
	}
}

} // anonymous namespace

void i8085_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Questions about the type alone can arrive without a running device. Cases that need the
	// record then leave info as it was.
	i8085_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I8085_INTR_LINE:
		case CPUINFO_INPUT_STATE + I8085_RST55_LINE:
		case CPUINFO_INPUT_STATE + I8085_RST65_LINE:
		case CPUINFO_INPUT_STATE + I8085_RST75_LINE:
			if (s != nullptr) info->i = s->irq_state[state - CPUINFO_INPUT_STATE];
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;

		// Hands out the address of the live counter, which the loop keeps in the record and not in
		// a local, so a reader or writer during a slice works on the real value.
		case CPUINFO_PTR_INSTRUCTION_COUNTER:      if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:              if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i8085_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(i8085_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i8085_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(i8085_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(i8085_dasm); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(i8085_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(i8085_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// One letter per flag from bit 7 down, with a dot for a clear one: F = 0x46 reads
				// ".Z...PV.". The buffer needs nine bytes with the terminator.
				static const char letters[] = "SZXH?PVC";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (s->AF.b.l & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		default: cpu_core_default_info(i8085_facts, state, info); break;
	}
}

// The 8080 and the 8080A share everything but the name they report.
void i8080_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	mcs80_get_info("8080", device, running, state, info);
}

void i8080a_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	mcs80_get_info("8080A", device, running, state, info);
}
