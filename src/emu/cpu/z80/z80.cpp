// z80.cpp - the Zilog Z80 CPU core.
//
// One execute routine holds every opcode page: the base page, CB, ED, the
// DD/FD page (one body serving IX and IY through a local copy of the index
// register) and DDCB/FDCB. The registers live in locals for the whole
// timeslice, so that the compiler keeps the busy ones in host registers; the
// state record is written at the points where something outside the loop may
// look: the cycle counter at every instruction (the scheduler may change it
// from a handler), every register before a memory access that reaches a
// handler (the PC is taken back at once, what else the handler wrote at the
// end of the instruction), all registers around port accesses, interrupt
// acceptance and the debugger hook.
//
// Opcode and operand bytes come from the program space's direct region; data
// goes through the inline shortcut of the 8-bit accessors. Flags come from
// precomputed tables.
//
// Measured with the CP/M runner (tests/runners/z80cpm -baseline) on zexdoc (47 billion T-states):
// 1,690 to 1,770 emulated MHz against 710 to 720 for libz80ex over a plain
// array in the same runs, a ratio of 2.4 on this shared machine. The
// registers stay in locals so that no fetch waits on a PC stored in memory;
// one body serves IX and IY, so the index page is in the instruction cache
// once. Storing the registers on the way to a handler costs about 5% of the
// direct-RAM speed; loading them all back after every handler cost 30% and
// is why the other registers are taken back once per instruction
// (CPU_TAKE_REGISTERS in cpucore.h).
//
// The debugger hook is a template parameter of the loop: the entry picks the
// hooked or the plain instantiation from the debug flags once a slice
// (execute_slice in z80ops.h), so with the debugger off no instruction tests
// a flag. Against the loop that tested the flag before every instruction,
// alternating pinned runs of zexdoc on this shared machine were never slower
// and mostly 15 to 45% faster (the Z180 7 to 16%). z80cpm -hookcheck puts
// the plain loop at 1.00 to 1.02 of the hook compiled out, and the debugger
// running with nothing set at 0.13 of it (the Z180 at 0.32).
#include "emu/cpu/z80/z80.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/z80/z80dasm.h"
#include "emu/cpu/z80/z80ops.h"

#include "emu/cpu/z80/z80daisy.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"

#include <cstddef>
#include <cstring>

uint8_t z80_flags_sz[256];
uint8_t z80_flags_sz_bit[256];
uint8_t z80_flags_szp[256];
uint8_t z80_flags_inc[256];
uint8_t z80_flags_dec[256];
uint8_t *z80_flags_add;
uint8_t *z80_flags_sub;

namespace {

using namespace z80ops;

/* ----- cycle tables ----- */

// Base page; conditional instructions at their not-taken counts, prefixes 0.
// clang-format off
constexpr uint8_t cc_op[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4, 10,  7,  6,  4,  4,  7,  4,  4, 11,  7,  6,  4,  4,  7,  4,
	/* 1 */  8, 10,  7,  6,  4,  4,  7,  4, 12, 11,  7,  6,  4,  4,  7,  4,
	/* 2 */  7, 10, 16,  6,  4,  4,  7,  4,  7, 11, 16,  6,  4,  4,  7,  4,
	/* 3 */  7, 10, 13,  6, 11, 11, 10,  4,  7, 11, 13,  6,  4,  4,  7,  4,
	/* 4 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 5 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 6 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 7 */  7,  7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 8 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* A */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* B */  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,
	/* C */  5, 10, 10, 10, 10, 11,  7, 11,  5, 10, 10,  0, 10, 17,  7, 11,
	/* D */  5, 10, 10, 11, 10, 11,  7, 11,  5,  4, 10, 11, 10,  0,  7, 11,
	/* E */  5, 10, 10, 19, 10, 11,  7, 11,  5,  4, 10,  4, 10,  0,  7, 11,
	/* F */  5, 10, 10,  4, 10, 11,  7, 11,  5,  6, 10,  4, 10,  0,  7, 11
};
// clang-format on

// CB page: registers 8, (HL) 15, BIT n,(HL) 12.
// clang-format off
constexpr uint8_t cc_cb[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* 1 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* 2 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* 3 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* 4 */  8,  8,  8,  8,  8,  8, 12,  8,  8,  8,  8,  8,  8,  8, 12,  8,
	/* 5 */  8,  8,  8,  8,  8,  8, 12,  8,  8,  8,  8,  8,  8,  8, 12,  8,
	/* 6 */  8,  8,  8,  8,  8,  8, 12,  8,  8,  8,  8,  8,  8,  8, 12,  8,
	/* 7 */  8,  8,  8,  8,  8,  8, 12,  8,  8,  8,  8,  8,  8,  8, 12,  8,
	/* 8 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* 9 */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* A */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* B */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* C */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* D */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* E */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8,
	/* F */  8,  8,  8,  8,  8,  8, 15,  8,  8,  8,  8,  8,  8,  8, 15,  8
};
// clang-format on

// ED page: the whole instruction, prefix included; undefined slots 8.
// clang-format off
constexpr uint8_t cc_ed[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 1 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 2 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 3 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 4 */ 12, 12, 15, 20,  8, 14,  8,  9, 12, 12, 15, 20,  8, 14,  8,  9,
	/* 5 */ 12, 12, 15, 20,  8, 14,  8,  9, 12, 12, 15, 20,  8, 14,  8,  9,
	/* 6 */ 12, 12, 15, 20,  8, 14,  8, 18, 12, 12, 15, 20,  8, 14,  8, 18,
	/* 7 */ 12, 12, 15, 20,  8, 14,  8,  8, 12, 12, 15, 20,  8, 14,  8,  8,
	/* 8 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 9 */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* A */ 16, 16, 16, 16,  8,  8,  8,  8, 16, 16, 16, 16,  8,  8,  8,  8,
	/* B */ 16, 16, 16, 16,  8,  8,  8,  8, 16, 16, 16, 16,  8,  8,  8,  8,
	/* C */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* D */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* E */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* F */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8
};
// clang-format on

// DD and FD pages: the whole instruction, prefix included. Slots without an
// index meaning cost the prefix alone (4); CB hands over to the DDCB table.
// clang-format off
constexpr uint8_t cc_xy[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4,  4,  4,  4,  4,  4,  4,  4,  4, 15,  4,  4,  4,  4,  4,  4,
	/* 1 */  4,  4,  4,  4,  4,  4,  4,  4,  4, 15,  4,  4,  4,  4,  4,  4,
	/* 2 */  4, 14, 20, 10,  9,  9, 11,  4,  4, 15, 20, 10,  9,  9, 11,  4,
	/* 3 */  4,  4,  4,  4, 23, 23, 19,  4,  4, 15,  4,  4,  4,  4,  4,  4,
	/* 4 */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* 5 */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* 6 */  9,  9,  9,  9,  9,  9, 19,  9,  9,  9,  9,  9,  9,  9, 19,  9,
	/* 7 */ 19, 19, 19, 19, 19, 19,  4, 19,  4,  4,  4,  4,  9,  9, 19,  4,
	/* 8 */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* 9 */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* A */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* B */  4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,
	/* C */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  0,  4,  4,  4,  4,
	/* D */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* E */  4, 14,  4, 23,  4, 15,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,
	/* F */  4,  4,  4,  4,  4,  4,  4,  4,  4, 10,  4,  4,  4,  4,  4,  4
};
// clang-format on

// DDCB and FDCB pages: the whole instruction; BIT 20, the others 23.
constexpr uint8_t cc_xycb[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* 1 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* 2 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* 3 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* 4 */ 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 5 */ 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 6 */ 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 7 */ 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 8 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* 9 */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* A */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* B */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* C */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* D */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* E */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
	/* F */ 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23
};

// Extra cycles by base or ED opcode: DJNZ and JR cc taken (12 - 7 = 5),
// LDIR and friends repeating (21 - 16), RET cc taken (11 - 5), CALL cc taken
// (17 - 10); the RST slots give the latency of an interrupt (13 - 11).
// clang-format off
constexpr uint8_t cc_ex[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 1 */  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 2 */  5,  0,  0,  0,  0,  0,  0,  0,  5,  0,  0,  0,  0,  0,  0,  0,
	/* 3 */  5,  0,  0,  0,  0,  0,  0,  0,  5,  0,  0,  0,  0,  0,  0,  0,
	/* 4 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 5 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 6 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 7 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 8 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 9 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* A */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* B */  5,  5,  5,  5,  0,  0,  0,  0,  5,  5,  5,  5,  0,  0,  0,  0,
	/* C */  6,  0,  0,  0,  7,  0,  0,  2,  6,  0,  0,  0,  7,  0,  0,  2,
	/* D */  6,  0,  0,  0,  7,  0,  0,  2,  6,  0,  0,  0,  7,  0,  0,  2,
	/* E */  6,  0,  0,  0,  7,  0,  0,  2,  6,  0,  0,  0,  7,  0,  0,  2,
	/* F */  6,  0,  0,  0,  7,  0,  0,  2,  6,  0,  0,  0,  7,  0,  0,  2
};
// clang-format on

// Guards against a slip while editing a grid.
static_assert(cc_op[0x76] == 4 && cc_op[0xcd] == 17 && cc_op[0xe3] == 19 && cc_op[0xcb] == 0, "base grid");
static_assert(cc_xy[0xcb] == 0 && cc_xy[0x34] == 23 && cc_xy[0xe9] == 8 && cc_xy[0x64] == 9, "index grid");

/* ----- flag tables ----- */

void build_small_flag_tables()
{
	for (int v = 0; v < 256; v++)
	{
		uint8_t sz = (v & SF) | (v & (YF | XF));
		if (v == 0)
			sz |= ZF;
		int bits = 0;
		for (int b = 0; b < 8; b++)
			bits += (v >> b) & 1;
		z80_flags_sz[v] = sz;
		z80_flags_sz_bit[v] = (v == 0) ? (sz | PF) : sz;
		z80_flags_szp[v] = (bits & 1) ? sz : (sz | PF);
		z80_flags_inc[v] = sz | ((v == 0x80) ? VF : 0) | (((v & 0x0f) == 0) ? HF : 0);
		z80_flags_dec[v] = sz | NF | ((v == 0x7f) ? VF : 0) | (((v & 0x0f) == 0x0f) ? HF : 0);
	}
}

void build_large_flag_tables(uint8_t *add, uint8_t *sub)
{
	for (int carry = 0; carry < 2; carry++)
		for (int oldval = 0; oldval < 256; oldval++)
			for (int newval = 0; newval < 256; newval++)
			{
				const int index = (carry << 16) | (oldval << 8) | newval;

				// addition: newval = oldval + val + carry
				int val = (newval - oldval - carry) & 0xff;
				uint8_t flags = z80_flags_sz[newval];
				if (carry == 0)
				{
					if ((newval & 0x0f) < (oldval & 0x0f)) flags |= HF;
					if (newval < oldval) flags |= CF;
				}
				else
				{
					if ((newval & 0x0f) <= (oldval & 0x0f)) flags |= HF;
					if (newval <= oldval) flags |= CF;
				}
				if ((val ^ oldval ^ 0x80) & (val ^ newval) & 0x80)
					flags |= VF;
				add[index] = flags;

				// subtraction: newval = oldval - val - carry
				val = (oldval - newval - carry) & 0xff;
				flags = z80_flags_sz[newval] | NF;
				if (carry == 0)
				{
					if ((newval & 0x0f) > (oldval & 0x0f)) flags |= HF;
					if (newval > oldval) flags |= CF;
				}
				else
				{
					if ((newval & 0x0f) >= (oldval & 0x0f)) flags |= HF;
					if (newval >= oldval) flags |= CF;
				}
				if ((val ^ oldval) & (oldval ^ newval) & 0x80)
					flags |= VF;
				sub[index] = flags;
			}
}

/* ----- register table and save state ----- */

#define Z80_ENTRY(index, symbol, field, extra, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(z80_state, field) + (extra), mask, size, flags, format)

// clang-format off
const cpu_state_entry z80_state_entries[] = {
	Z80_ENTRY(Z80_PC,        "PC",        PC,       0, 0xffff, 4, 0,                       "%04X"),
	Z80_ENTRY(REG_GENPC,     "GENPC",     PC,       0, 0xffff, 4, CSE_NOSHOW,              "%04X"),
	Z80_ENTRY(REG_GENPCBASE, "GENPCBASE", prvpc,    0, 0xffff, 2, CSE_NOSHOW,              "%04X"),
	Z80_ENTRY(Z80_SP,        "SP",        SP,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(REG_GENSP,     "GENSP",     SP,       0, 0xffff, 4, CSE_NOSHOW,              "%04X"),
	Z80_ENTRY(Z80_A,         "A",         AF,       1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_B,         "B",         BC,       1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_C,         "C",         BC,       0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_D,         "D",         DE,       1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_E,         "E",         DE,       0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_H,         "H",         HL,       1, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_L,         "L",         HL,       0, 0xff,   1, CSE_NOSHOW,              "%02X"),
	Z80_ENTRY(Z80_AF,        "AF",        AF,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_BC,        "BC",        BC,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_DE,        "DE",        DE,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_HL,        "HL",        HL,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_IX,        "IX",        IX,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_IY,        "IY",        IY,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_AF2,       "AF2",       af2,      0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_BC2,       "BC2",       bc2,      0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_DE2,       "DE2",       de2,      0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_HL2,       "HL2",       hl2,      0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_WZ,        "WZ",        WZ,       0, 0xffff, 2, 0,                       "%04X"),
	Z80_ENTRY(Z80_R,         "R",         r_export, 0, 0xff,   1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	Z80_ENTRY(Z80_I,         "I",         i,        0, 0xff,   1, 0,                       "%02X"),
	Z80_ENTRY(Z80_IM,        "IM",        im,       0, 0x3,    1, 0,                       "%1u"),
	Z80_ENTRY(Z80_IFF1,      "IFF1",      iff1,     0, 0x1,    1, 0,                       "%1u"),
	Z80_ENTRY(Z80_IFF2,      "IFF2",      iff2,     0, 0x1,    1, 0,                       "%1u"),
	Z80_ENTRY(Z80_HALT,      "HALT",      halt,     0, 0x1,    1, 0,                       "%1u"),
};
// clang-format on
static_assert(sizeof(z80_state_entries) / sizeof(z80_state_entries[0]) == 29, "29 registers");

#undef Z80_ENTRY

inline z80_state *get_safe_token(running_device *device)
{
	return static_cast<z80_state *>(cpu_get_context(device));
}

void register_save_state(z80_state *z, running_device *device)
{
#define Z80_SAVE(name, field, size) { name, offsetof(z80_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		Z80_SAVE("z80->prvpc.w.l", prvpc.w.l, 2), Z80_SAVE("z80->PC", PC.w.l, 2), Z80_SAVE("z80->SP", SP.w.l, 2),
		Z80_SAVE("z80->AF", AF.w.l, 2),           Z80_SAVE("z80->BC", BC.w.l, 2), Z80_SAVE("z80->DE", DE.w.l, 2),
		Z80_SAVE("z80->HL", HL.w.l, 2),           Z80_SAVE("z80->IX", IX.w.l, 2), Z80_SAVE("z80->IY", IY.w.l, 2),
		Z80_SAVE("z80->WZ", WZ.w.l, 2),           Z80_SAVE("z80->af2.w.l", af2.w.l, 2),
		Z80_SAVE("z80->bc2.w.l", bc2.w.l, 2),     Z80_SAVE("z80->de2.w.l", de2.w.l, 2),
		Z80_SAVE("z80->hl2.w.l", hl2.w.l, 2),
		Z80_SAVE("z80->r", r, 1),                 Z80_SAVE("z80->r2", r2, 1),     Z80_SAVE("z80->iff1", iff1, 1),
		Z80_SAVE("z80->iff2", iff2, 1),           Z80_SAVE("z80->halt", halt, 1), Z80_SAVE("z80->im", im, 1),
		Z80_SAVE("z80->i", i, 1),                 Z80_SAVE("z80->nmi_state", nmi_state, 1),
		Z80_SAVE("z80->nmi_pending", nmi_pending, 1), Z80_SAVE("z80->irq_state", irq_state, 1),
		Z80_SAVE("z80->irq_line", irq_line, 1),
		Z80_SAVE("z80->after_ei", after_ei, 1),
	};
	// clang-format on
#undef Z80_SAVE
	static_assert(sizeof(rows) / sizeof(rows[0]) == 26, "26 save-state items");
	cpu_core_register_save(device, z, rows);
}

/* ----- interrupts ----- */

inline void write16(z80_state *z, uint32_t addr, uint32_t value)
{
	memory_write_byte_8le(z->program, addr, uint8_t(value));
	memory_write_byte_8le(z->program, (addr + 1) & 0xffff, uint8_t(value >> 8));
}

inline uint32_t read16(z80_state *z, uint32_t addr)
{
	const uint32_t lo = memory_read_byte_8le(z->program, addr);
	const uint32_t hi = memory_read_byte_8le(z->program, (addr + 1) & 0xffff);
	return lo | (hi << 8);
}

inline void push_pc(z80_state *z)
{
	z->SP.d = (z->SP.d - 2) & 0xffff;
	write16(z, z->SP.d, z->PC.d);
}

// On the state record; the caller has written its registers back.
__attribute__((noinline)) void take_nmi(z80_state *z)
{
	z->prvpc.d = ~0u;
	if (z->halt)
	{
		z->halt = 0;
		z->PC.d = (z->PC.d + 1) & 0xffff;
	}
	z->iff1 = 0;
	push_pc(z);
	z->icount -= 11;
	z->PC.d = 0x0066;
	z->WZ.d = 0x0066;
	z->nmi_pending = 0;
}

__attribute__((noinline)) void take_irq(z80_state *z)
{
	z->prvpc.d = ~0u;
	if (z->halt)
	{
		z->halt = 0;
		z->PC.d = (z->PC.d + 1) & 0xffff;
	}
	z->iff1 = z->iff2 = 0;

	// a device of the chain that asks supplies the vector; otherwise the line's source does
	const uint32_t vector = uint32_t((z->daisy != nullptr && z80daisy_scan_irq_state(z->daisy) != 0)
	                                     ? z80daisy_call_ack_device(z->daisy)
	                                     : (*z->irq_callback)(z->device, 0));
	if (z->im == 2)
	{
		push_pc(z);
		z->PC.d = read16(z, (uint32_t(z->i) << 8) | (vector & 0xff));
		z->icount -= z->cycles_op[0xcd] + z->cycles_ex[0xff];
	}
	else if (z->im == 1)
	{
		push_pc(z);
		z->PC.d = 0x0038;
		z->icount -= z->cycles_op[0xff] + 2;
	}
	else
	{
		if (vector != 0)
			switch (vector & 0xff0000)
			{
				case 0xcd0000:   // CALL
					push_pc(z);
					z->PC.d = vector & 0xffff;
					z->icount -= z->cycles_op[0xcd];
					break;
				case 0xc30000:   // JP
					z->PC.d = vector & 0xffff;
					z->icount -= z->cycles_op[0xc3];
					break;
				default:         // RST
					push_pc(z);
					z->PC.d = vector & 0x0038;
					z->icount -= z->cycles_op[0xff];
					break;
			}
		z->icount -= z->cycles_ex[0xff];
	}
	z->WZ.d = z->PC.d;
}

/* ----- messages ----- */

inline bool logging_on(const z80_state *z)
{
	return z->device->machine->voxa_data->logerror_callback_list != nullptr;
}

__attribute__((noinline, cold)) void log_illegal_ed(z80_state *z, uint32_t pc)
{
	if (!logging_on(z))
		return;
	const uint32_t op = direct_read_decrypted_byte(z->program, (pc - 1) & 0xffff);
	logerror("Z80 '%s' ill. opcode $ed $%02x\n", dynstr_text(&z->device->tag), op);
}

__attribute__((noinline, cold)) void log_illegal_prefixed(z80_state *z, uint32_t pc)
{
	if (!logging_on(z))
		return;
	const uint32_t op1 = direct_read_decrypted_byte(z->program, (pc - 1) & 0xffff);
	const uint32_t op2 = direct_read_decrypted_byte(z->program, pc);
	logerror("Z80 '%s' ill. opcode $%02x $%02x\n", dynstr_text(&z->device->tag), op1, op2);
}

/* ----- 16-bit arithmetic: Y and X from the high byte of the result ----- */

Z80_INLINE uint32_t op_add16(uint32_t dst, uint32_t src, uint32_t &f, uint32_t &wz)
{
	wz = (dst + 1) & 0xffff;
	const uint32_t sum = dst + src;
	f = (f & (SF | ZF | VF)) | (((dst ^ sum ^ src) >> 8) & HF) | ((sum >> 16) & CF) | ((sum >> 8) & (YF | XF));
	return sum & 0xffff;
}

Z80_INLINE uint32_t op_adc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &wz)
{
	wz = (hl + 1) & 0xffff;
	const uint32_t res = hl + rr + (f & CF);
	f = ((res >> 16) & CF) | (((rr ^ hl ^ 0x8000) & (rr ^ res) & 0x8000) >> 13) | ((res >> 8) & (SF | YF | XF)) |
	    (((hl ^ res ^ rr) >> 8) & HF) | (((res & 0xffff) == 0) ? ZF : 0);
	return res & 0xffff;
}

Z80_INLINE uint32_t op_sbc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &wz)
{
	wz = (hl + 1) & 0xffff;
	const uint32_t res = hl - rr - (f & CF);
	f = ((res >> 16) & CF) | (((hl ^ rr) & (hl ^ res) & 0x8000) >> 13) | ((res >> 8) & (SF | YF | XF)) |
	    (((hl ^ res ^ rr) >> 8) & HF) | NF | (((res & 0xffff) == 0) ? ZF : 0);
	return res & 0xffff;
}

/* ----- fetches and data ----- */

// Every access takes the execute loop's out() and in(): a byte outside the
// direct region or a data access that reaches a handler stores the locals
// before it and loads them after, so that the handler (and the fetch hook,
// which sees the fetch address as the PC and may move it) sees the current
// registers and may change them. Fetching goes on from where the PC is after.
template<bool Decrypted, class Out, class In>
Z80_INLINE uint32_t fetch_byte(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t v = cpu_fetch_byte_synced<Decrypted>(program, pc, out, in);
	pc = (pc + 1) & 0xffff;
	return v;
}

template<class Out, class In>
Z80_INLINE uint32_t fetch_arg16(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t lo = fetch_byte<false>(program, pc, out, in);
	const uint32_t hi = fetch_byte<false>(program, pc, out, in);
	return lo | (hi << 8);
}

/* ----- the execute loop: the hooks of the shared instruction bodies ----- */

#define ARG()        fetch_byte<false>(program, pc, sync_out, sync_in)
#define ARG16()      fetch_arg16(program, pc, sync_out, sync_in)
#define RM(addr)     cpu_read_byte_synced(program, (addr), sync_out, sync_in)
#define WM(addr, v)  cpu_write_byte_synced(program, (addr), uint8_t(v), sync_out, sync_in)
#define FETCH_OP()   fetch_byte<true>(program, pc, sync_out, sync_in)

#define SYNC_OUT() \
	do { \
		z->PC.d = pc; z->SP.d = sp; z->AF.d = (a << 8) | f; z->BC.d = bc; z->DE.d = de; z->HL.d = hl; \
		z->IX.d = ix; z->IY.d = iy; z->WZ.d = wz; z->r = uint8_t(r); z->after_ei = uint8_t(after_ei); \
	} while (0)
#define SYNC_IN() \
	do { \
		pc = z->PC.w.l; sp = z->SP.w.l; a = z->AF.b.h; f = z->AF.b.l; bc = z->BC.w.l; de = z->DE.w.l; \
		hl = z->HL.w.l; ix = z->IX.w.l; iy = z->IY.w.l; wz = z->WZ.w.l; r = z->r; after_ei = z->after_ei; \
	} while (0)

// What a memory handler is shown and may write, beside the PC.
#define Z80_SHOWN(X) \
	X(0, z->SP.d, sp, sp = v) X(1, z->AF.d, (a << 8) | f, (a = v >> 8, f = v & 0xff)) X(2, z->BC.d, bc, bc = v) \
	X(3, z->DE.d, de, de = v) X(4, z->HL.d, hl, hl = v) X(5, z->IX.d, ix, ix = v) X(6, z->IY.d, iy, iy = v) \
	X(7, z->WZ.d, wz, wz = v) X(8, z->r, r, r = v) X(9, z->after_ei, after_ei, after_ei = v)
#define TAKE_HANDLER_WRITES() CPU_TAKE_REGISTERS(z->view, Z80_SHOWN)

// Port handlers see every register and may change them.
#define PORT_IN(var, port) \
	uint32_t var; \
	{ \
		const uint32_t port_ = (port); \
		TAKE_HANDLER_WRITES(); \
		SYNC_OUT(); \
		var = memory_read_byte_8le(io, port_); \
		SYNC_IN(); \
	}
#define PORT_OUT(port, value) \
	{ \
		const uint32_t port_ = (port); \
		const uint8_t value_ = uint8_t(value); \
		TAKE_HANDLER_WRITES(); \
		SYNC_OUT(); \
		memory_write_byte_8le(io, port_, value_); \
		SYNC_IN(); \
	}

// INI, IND, OUTI and OUTD: flags from B and t, the value plus C stepped (INI)
// or the new L (OUTI).
Z80_INLINE uint32_t block_io_flags(uint32_t bc, uint32_t value, uint32_t t)
{
	uint32_t f = z80_flags_sz[HI(bc)];
	if (value & 0x80) f |= NF;
	if (t & 0x100) f |= HF | CF;
	return f | (z80_flags_szp[(t & 0x07) ^ HI(bc)] & PF);
}

// The variant policy of the shared pages (z80ops.h): BIT n,(HL) takes Y
// and X from the high byte of WZ, BIT n,r from r; CP takes Y and X from the
// operand; WZ is kept.
struct z80_variant
{
	using state = z80_state;
	static constexpr bool has_wz = true;
	static constexpr bool reads_untaken = true;   // JP cc and CALL cc read their operand always

	static Z80_INLINE uint32_t bit(uint32_t f, uint32_t n, uint32_t v, uint32_t yx) { return op_bit(f, n, v, yx); }
	// CP takes Y and X from the operand
	static Z80_INLINE uint32_t cp(uint32_t a, uint32_t v, const uint8_t *fsub)
	{
		return (fsub[(a << 8) | ((a - v) & 0xff)] & ~(YF | XF)) | (v & (YF | XF));
	}
	static Z80_INLINE uint32_t add16(uint32_t d, uint32_t s, uint32_t &f, uint32_t &wz) { return op_add16(d, s, f, wz); }
	static Z80_INLINE uint8_t &iff1(state *z) { return z->iff1; }
	static Z80_INLINE uint8_t &iff2(state *z) { return z->iff2; }
	static Z80_INLINE uint8_t &im(state *z) { return z->im; }
	static Z80_INLINE uint8_t &i(state *z) { return z->i; }
	static Z80_INLINE uint8_t &r2(state *z) { return z->r2; }
	static Z80_INLINE void ex_af(state *z, uint32_t &a, uint32_t &f)
	{
		const uint32_t t = z->af2.d;
		z->af2.d = (a << 8) | f;
		a = (t >> 8) & 0xff;
		f = t & 0xff;
	}
	static Z80_INLINE void exx(state *z, uint32_t &bc, uint32_t &de, uint32_t &hl)
	{
		uint32_t t = z->bc2.d; z->bc2.d = bc; bc = t & 0xffff;
		t = z->de2.d; z->de2.d = de; de = t & 0xffff;
		t = z->hl2.d; z->hl2.d = hl; hl = t & 0xffff;
	}
	static Z80_INLINE uint32_t adc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &wz)
	{
		return op_adc16(hl, rr, f, wz);
	}
	static Z80_INLINE uint32_t sbc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &wz)
	{
		return op_sbc16(hl, rr, f, wz);
	}
	static Z80_INLINE uint32_t block_in_flags(uint32_t bc, uint32_t, uint32_t v, int step)
	{
		return block_io_flags(bc, v, ((LO(bc) + step) & 0xff) + v);
	}
	static Z80_INLINE uint32_t block_out_flags(uint32_t bc, uint32_t hl, uint32_t v, int)
	{
		return block_io_flags(bc, v, LO(hl) + v);
	}
};



// Runs instructions until the slice ends. With Hooked it calls the debugger
// hook before each one and returns true, with the registers stored, as soon
// as the debugger has turned the hook off, for the plain loop to go on.
template<bool Hooked>
__attribute__((noinline)) bool execute_loop(z80_state *const z)
{
	running_device *const device = z->device;
	address_space *const program = z->program;
	address_space *const io = z->io;
	const uint8_t *const cyc_op = z->cycles_op;
	const uint8_t *const cyc_cb = z->cycles_cb;
	const uint8_t *const cyc_ed = z->cycles_ed;
	const uint8_t *const cyc_xy = z->cycles_xy;
	const uint8_t *const cyc_xycb = z->cycles_xycb;
	const uint8_t *const cyc_ex = z->cycles_ex;
	const uint8_t *const fadd = z80_flags_add;
	const uint8_t *const fsub = z80_flags_sub;
	const uint32_t *const debug_flags = &device->machine->debug_flags;

	uint32_t pc, sp, a, f, bc, de, hl, ix, iy, wz, r, after_ei;
	uint32_t op, xy = 0;
	bool xyiy = false;
	SYNC_IN();
	const auto sync_out = [&]() DRUX_ALWAYS_INLINE {
		z->PC.d = pc;
		CPU_SHOW_REGISTERS(z->view, Z80_SHOWN);
	};
	const auto sync_in = [&]() DRUX_ALWAYS_INLINE { pc = z->PC.w.l; };
	const auto rm = [&](uint32_t addr) DRUX_ALWAYS_INLINE { return uint32_t(RM(addr)); };
	const auto wm = [&](uint32_t addr, uint32_t v) DRUX_ALWAYS_INLINE { WM(addr, v); };
	const auto arg = [&]() DRUX_ALWAYS_INLINE { return uint32_t(ARG()); };
	const auto arg16 = [&]() DRUX_ALWAYS_INLINE { return uint32_t(ARG16()); };
	const auto in_port = [&](uint32_t port) DRUX_ALWAYS_INLINE {
		PORT_IN(v, port);
		return v;
	};
	const auto out_port = [&](uint32_t port, uint32_t value) DRUX_ALWAYS_INLINE { PORT_OUT(port, value); };

	do
	{
		TAKE_HANDLER_WRITES();
		if (Hooked && __builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) == 0, 0))
		{
			SYNC_OUT();
			return true;
		}
		if (__builtin_expect(z->irq_state != 0, 0) && z->iff1 && !after_ei)
		{
			SYNC_OUT();
			take_irq(z);
			SYNC_IN();
		}
		after_ei = 0;
		z->prvpc.d = pc;

		if (Hooked)
		{
			SYNC_OUT();
			debug_cpu_instruction_hook(device, pc);
			SYNC_IN();
		}

		r++;
		op = FETCH_OP();
		z->icount -= cyc_op[op];

	dispatch:
		if (base_page<z80_variant>(op, z, pc, sp, a, f, bc, de, hl, wz, after_ei, rm, wm, arg, arg16, in_port, out_port, fadd,
		                  fsub, cyc_ex))
		{
		}
		else switch (op)
		{

			case 0x0f:                                                           // RRCA
				f = (f & (SF | ZF | PF)) | (a & CF);
				a = ((a >> 1) | (a << 7)) & 0xff;
				f |= a & (YF | XF);
				break;
			case 0x37: f = (f & (SF | ZF | YF | XF | PF)) | CF | (a & (YF | XF)); break;   // SCF
			case 0x3f:                                                           // CCF
				f = ((f & (SF | ZF | YF | XF | PF | CF)) | ((f & CF) << 4) | (a & (YF | XF))) ^ CF;
				break;
			case 0x76:                                                           // HALT
				pc = (pc - 1) & 0xffff;
				z->halt = 1;
				if (z->irq_state == 0 && z->icount > 0)
				{
					// nothing can wake the CPU before the slice ends
					const int32_t n = (z->icount + 3) / 4;
					r += uint32_t(n);
					z->icount -= 4 * n;
				}
				break;

			case 0xcb:                                                           // CB page
				r++;
				op = FETCH_OP();
				z->icount -= cyc_cb[op];
				cb_page<z80_variant>(op, a, f, bc, de, hl, wz, rm, wm);
				break;

			case 0xed:                                                           // ED page
				r++;
				op = FETCH_OP();
				z->icount -= cyc_ed[op];
				if (ed_page<z80_variant>(op, z, pc, sp, a, f, bc, de, hl, wz, r, rm, wm, arg16, in_port, out_port, fsub, cyc_ex))
					break;
				switch (op)
				{
					case 0x4c: case 0x5c: case 0x64:
					case 0x6c: case 0x74: case 0x7c: op_neg(a, f, fsub); break;  // NEG
					case 0x4d: case 0x5d: case 0x6d: case 0x7d:                  // RETI
						ed_page<z80_variant>(0x45, z, pc, sp, a, f, bc, de, hl, wz, r, rm, wm, arg16, in_port, out_port, fsub, cyc_ex);   // RETN's body
						if (z->daisy != nullptr)
						{
							TAKE_HANDLER_WRITES();
							SYNC_OUT();
							z80daisy_call_reti_device(z->daisy);
							// a request the device in service held back asks now
							if (z80daisy_scan_irq_state(z->daisy) != 0)
								z->irq_state = 1;
							SYNC_IN();
						}
						break;
					case 0x76: z->im = 1; break;                                 // IM 1
					default: log_illegal_ed(z, pc); break;                      // an 8-cycle no-operation
				}
				break;

			/* ----- DD and FD pages ----- */
			case 0xdd: xy = ix; xyiy = false; goto index_page;
			case 0xfd: xy = iy; xyiy = true;
			index_page:
				r++;
				op = FETCH_OP();
				z->icount -= cyc_xy[op];
				if (xy_page<z80_variant>(op, z, xy, pc, sp, a, f, bc, de, hl, wz, rm, wm, arg, arg16, fadd, fsub, cyc_xycb))
				{
					if (xyiy) iy = xy;
					else ix = xy;
					break;
				}
				// no index meaning: the unprefixed instruction, for the prefix's cycles
				log_illegal_prefixed(z, pc);
				if (prefix_run_stops(op, pc, r, z))
					break;
				goto dispatch;
		}
	} while (z->icount > 0);

	TAKE_HANDLER_WRITES();
	SYNC_OUT();
	return false;
}

template<bool Hookable>
int32_t execute(running_device *device, int32_t cycles)
{
	return execute_slice<Hookable>(get_safe_token(device), cycles, take_nmi,
	                               [](z80_state *z, auto hooked) { return execute_loop<decltype(hooked)::value>(z); });
}

int32_t z80_execute(running_device *device, int32_t cycles) { return execute<true>(device, cycles); }

} // anonymous namespace

int32_t z80_execute_unhooked(running_device *device, int32_t cycles) { return execute<false>(device, cycles); }

/* ----- life cycle ----- */

namespace {

void z80_init(running_device *device, cpu_irq_callback irqcallback)
{
	z80_state *z = get_safe_token(device);

	if (z80_flags_add == nullptr || z80_flags_sub == nullptr)
	{
		build_small_flag_tables();
		uint8_t *add = resource_pool_alloc_array<uint8_t>(&global_resource_pool, Z80_FLAG_TABLE_SIZE, __FILE__, __LINE__);
		uint8_t *sub = resource_pool_alloc_array<uint8_t>(&global_resource_pool, Z80_FLAG_TABLE_SIZE, __FILE__, __LINE__);
		build_large_flag_tables(add, sub);
		z80_flags_add = add;
		z80_flags_sub = sub;
	}
	build_small_flag_tables();

	register_save_state(z, device);

	std::memset(static_cast<void *>(z), 0, sizeof(*z));
	if (device->baseconfig->static_config != nullptr)
		z->daisy = z80daisy_build_chain(device, static_cast<const z80_daisy_config *>(device->baseconfig->static_config));
	z->irq_callback = irqcallback;
	z->device = device;
	z->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	z->io = device_get_space(device, ADDRESS_SPACE_IO);
	z->IX.d = z->IY.d = 0xffff;
	z->AF.d = ZF;

	z->state_table.baseptr = z;
	z->state_table.subtypemask = 1;
	z->state_table.entrycount = sizeof(z80_state_entries) / sizeof(z80_state_entries[0]);
	z->state_table.entrylist = z80_state_entries;
	z80_set_cycle_tables(device, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void z80_reset(running_device *device)
{
	z80_state *z = get_safe_token(device);
	z->PC.d = 0;
	z->i = 0;
	z->r = 0;
	z->r2 = 0;
	z->nmi_state = 0;
	z->nmi_pending = 0;
	z->irq_state = 0;
	z->irq_line = 0;
	z->after_ei = 0;
	// IM, IFF1, IFF2, SP and the other registers keep their values; HALT ends,
	// so that a machine without interrupts does not stay halted at 0000h
	z->halt = 0;
	if (z->daisy != nullptr)
		z80daisy_reset_chain(z->daisy);
	z->WZ.d = z->PC.d;
}

void z80_exit(running_device *)
{
	resource_pool_remove(&global_resource_pool, z80_flags_add);
	resource_pool_remove(&global_resource_pool, z80_flags_sub);
	z80_flags_add = nullptr;
	z80_flags_sub = nullptr;
}

void z80_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	z80_state *z = get_safe_token(device);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + INPUT_LINE_IRQ0:
			// the chain's devices and the other sources share the line
			z->irq_line = uint8_t(info->i);
			z->irq_state = z->irq_line;
			if (z->daisy != nullptr && z80daisy_scan_irq_state(z->daisy) != 0)
				z->irq_state = 1;
			break;

		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (z->nmi_state == 0 && uint8_t(info->i) != 0)
				z->nmi_pending = 1;
			z->nmi_state = uint8_t(info->i);
			break;
	}
}

void z80_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z80_state *z = get_safe_token(device);
	if (entry->index != Z80_R)
		fatal_error("CPU_EXPORT_STATE(z80) called for unexpected value\n");
	z->r_export = uint8_t((z->r & 0x7f) | (z->r2 & 0x80));
}

void z80_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z80_state *z = get_safe_token(device);
	if (entry->index != Z80_R)
		fatal_error("CPU_IMPORT_STATE(z80) called for unexpected value\n");
	z->r = z->r_export & 0x7f;
	z->r2 = z->r_export & 0x80;
}

} // anonymous namespace

void z80_build_flag_tables(uint8_t *add, uint8_t *sub)
{
	build_small_flag_tables();
	if (add != nullptr && sub != nullptr)
		build_large_flag_tables(add, sub);
}

void z80_set_cycle_tables(running_device *device, const uint8_t *op, const uint8_t *cb, const uint8_t *ed,
                          const uint8_t *xy, const uint8_t *xycb, const uint8_t *ex)
{
	z80_state *z = get_safe_token(device);
	z->cycles_op = (op != nullptr) ? op : cc_op;
	z->cycles_cb = (cb != nullptr) ? cb : cc_cb;
	z->cycles_ed = (ed != nullptr) ? ed : cc_ed;
	z->cycles_xy = (xy != nullptr) ? xy : cc_xy;
	z->cycles_xycb = (xycb != nullptr) ? xycb : cc_xycb;
	z->cycles_ex = (ex != nullptr) ? ex : cc_ex;
}

void z80_get_standard_cycle_tables(const uint8_t *tables[6])
{
	tables[0] = cc_op;
	tables[1] = cc_cb;
	tables[2] = cc_ed;
	tables[3] = cc_xy;
	tables[4] = cc_xycb;
	tables[5] = cc_ex;
}

// clang-format off
constexpr cpu_core_facts z80_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, { 8, 16, 0 }, {} },
	sizeof(z80_state),
	1, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 2, 16,        // instruction bytes, cycles
	"Z80", "Zilog Z80", "3.9", "src/emu/cpu/z80/z80.cpp",
	"Z80 core of the drux project, written from the Zilog documentation",
};
// clang-format on

void z80_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z80_state *z = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + INPUT_LINE_IRQ0:     if (z != nullptr) info->i = z->irq_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:            if (z != nullptr) info->i = z->nmi_state; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:           if (z != nullptr) info->p = &z->icount; break;
		case CPUINFO_PTR_STATE_TABLE:                   if (z != nullptr) info->p = &z->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(z80_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(z80_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(z80_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(z80_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(z80_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(z80_dasm); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(z80_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(z80_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (z != nullptr)
			{
				static const char letters[] = "SZYHXPNC";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (z->AF.b.l & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		default: cpu_core_default_info(z80_facts, state, info); break;
	}
}
