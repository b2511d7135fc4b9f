// z80.cpp - the Zilog Z80 CPU core.
//
// One execute routine holds every opcode page: the base page, CB, ED, the
// DD/FD page (one body serving IX and IY through a local copy of the index
// register) and DDCB/FDCB. The registers live in locals for the whole
// timeslice, so that the compiler keeps the busy ones in host registers; the
// state record is written at the points where something outside the loop may
// look: the cycle counter at every instruction (the scheduler may change it
// from a handler), PC before every memory access, all registers around port
// accesses, interrupt acceptance and the debugger hook.
//
// Opcode and operand bytes come from the program space's direct region; data
// goes through the inline 8-bit accessors. Flags come from precomputed tables.
//
// Measured with bench_z80cpm -baseline on zexdoc (47 billion T-states):
// 1,690 to 1,770 emulated MHz against 710 to 720 for libz80ex over a plain
// array in the same runs, a ratio of 2.4 on this shared machine. The
// PC written before each data access costs nothing measurable: a build
// without it ran slower, not faster. The registers stay in locals so that
// no fetch waits on a PC stored in memory; one body serves IX and IY, so the
// index page is in the instruction cache once.
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80dasm.h"

#include "emu/cpu/z80/z80daisy.h"
#include "emu/emucore.h"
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

constexpr uint32_t CF = Z80_CF, NF = Z80_NF, PF = Z80_PF, VF = Z80_VF, XF = Z80_XF, HF = Z80_HF, YF = Z80_YF,
                   ZF = Z80_ZF, SF = Z80_SF;

/* ----- cycle tables ----- */

// Base page; conditional instructions at their not-taken counts, prefixes 0.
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

// CB page: registers 8, (HL) 15, BIT n,(HL) 12.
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

// ED page: the whole instruction, prefix included; undefined slots 8.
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

// DD and FD pages: the whole instruction, prefix included. Slots without an
// index meaning cost the prefix alone (4); CB hands over to the DDCB table.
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

// Guards against a slip while editing a grid.
static_assert(cc_op[0x76] == 4 && cc_op[0xcd] == 17 && cc_op[0xe3] == 19 && cc_op[0xcb] == 0, "base grid");
static_assert(cc_xy[0xcb] == 0 && cc_xy[0x34] == 23 && cc_xy[0xe9] == 8 && cc_xy[0x64] == 9, "index grid");

/* ----- flag tables ----- */

constexpr uint32_t FLAG_TABLE_SIZE = 2 * 256 * 256;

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
	{ index, 0, uint32_t(offsetof(z80_state, field) + (extra)), 0, mask, size, flags, symbol, format, nullptr }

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
static_assert(sizeof(z80_state_entries) / sizeof(z80_state_entries[0]) == 29, "29 registers");

#undef Z80_ENTRY

inline z80_state *get_safe_token(running_device *device)
{
	return static_cast<z80_state *>(cpu_get_context(device));
}

void register_save_state(z80_state *z, running_device *device)
{
	running_machine *machine = device->machine;
	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);

	struct item { const char *name; void *data; uint32_t size; };
	const item items[] = {
		{ "z80->prvpc.w.l", &z->prvpc.w.l, 2 }, { "z80->PC", &z->PC.w.l, 2 },       { "z80->SP", &z->SP.w.l, 2 },
		{ "z80->AF", &z->AF.w.l, 2 },           { "z80->BC", &z->BC.w.l, 2 },       { "z80->DE", &z->DE.w.l, 2 },
		{ "z80->HL", &z->HL.w.l, 2 },           { "z80->IX", &z->IX.w.l, 2 },       { "z80->IY", &z->IY.w.l, 2 },
		{ "z80->WZ", &z->WZ.w.l, 2 },           { "z80->af2.w.l", &z->af2.w.l, 2 }, { "z80->bc2.w.l", &z->bc2.w.l, 2 },
		{ "z80->de2.w.l", &z->de2.w.l, 2 },     { "z80->hl2.w.l", &z->hl2.w.l, 2 },
		{ "z80->r", &z->r, 1 },                 { "z80->r2", &z->r2, 1 },           { "z80->iff1", &z->iff1, 1 },
		{ "z80->iff2", &z->iff2, 1 },           { "z80->halt", &z->halt, 1 },       { "z80->im", &z->im, 1 },
		{ "z80->i", &z->i, 1 },                 { "z80->nmi_state", &z->nmi_state, 1 },
		{ "z80->nmi_pending", &z->nmi_pending, 1 }, { "z80->irq_state", &z->irq_state, 1 },
		{ "z80->after_ei", &z->after_ei, 1 },
	};
	static_assert(sizeof(items) / sizeof(items[0]) == 25, "25 save-state items");
	for (const item &it : items)
		state_register_entry(machine, module, tag, 0, it.name, it.data, it.size, 1, __FILE__, __LINE__);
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

	const uint32_t vector = uint32_t((z->daisy != nullptr) ? z80daisy_call_ack_device(z->daisy)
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

/* ----- ALU helpers ----- */

#define Z80_INLINE inline __attribute__((always_inline))

Z80_INLINE uint32_t op_rlc(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | c) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rrc(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | (c << 7);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rl(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | (f & CF)) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rr(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | ((f & CF) << 7);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sla(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = (v << 1) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sra(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | (v & 0x80);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sll(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | 1) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_srl(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v >>= 1;
	f = z80_flags_szp[v] | c;
	return v;
}

// Rotate or shift number y (RLC RRC RL RR SLA SRA SLL SRL).
Z80_INLINE uint32_t op_rot(uint32_t y, uint32_t v, uint32_t &f)
{
	switch (y)
	{
		case 0:  return op_rlc(v, f);
		case 1:  return op_rrc(v, f);
		case 2:  return op_rl(v, f);
		case 3:  return op_rr(v, f);
		case 4:  return op_sla(v, f);
		case 5:  return op_sra(v, f);
		case 6:  return op_sll(v, f);
		default: return op_srl(v, f);
	}
}

// BIT with the Y and X bits given by the caller.
Z80_INLINE uint32_t op_bit(uint32_t f, uint32_t bit, uint32_t v, uint32_t yx)
{
	return (f & CF) | HF | (z80_flags_sz_bit[v & (1u << bit)] & ~(YF | XF)) | (yx & (YF | XF));
}

Z80_INLINE uint32_t op_inc(uint32_t v, uint32_t &f)
{
	v = (v + 1) & 0xff;
	f = (f & CF) | z80_flags_inc[v];
	return v;
}
Z80_INLINE uint32_t op_dec(uint32_t v, uint32_t &f)
{
	v = (v - 1) & 0xff;
	f = (f & CF) | z80_flags_dec[v];
	return v;
}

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

Z80_INLINE uint32_t op_daa(uint32_t a, uint32_t &f)
{
	uint32_t res = a;
	const bool low = (f & HF) || (a & 0x0f) > 9;
	const bool high = (f & CF) || a > 0x99;
	if (f & NF)
	{
		if (low) res -= 0x06;
		if (high) res -= 0x60;
	}
	else
	{
		if (low) res += 0x06;
		if (high) res += 0x60;
	}
	res &= 0xff;
	f = (f & (CF | NF)) | ((a > 0x99) ? CF : 0) | ((a ^ res) & HF) | z80_flags_szp[res];
	return res;
}

/* ----- fetches ----- */

Z80_INLINE uint32_t fetch_op(address_space *program, uint32_t &pc)
{
	const uint32_t v = direct_read_decrypted_byte(program, pc);
	pc = (pc + 1) & 0xffff;
	return v;
}

Z80_INLINE uint32_t fetch_arg(address_space *program, uint32_t &pc)
{
	const uint32_t v = direct_read_raw_byte(program, pc);
	pc = (pc + 1) & 0xffff;
	return v;
}

Z80_INLINE uint32_t fetch_arg16(address_space *program, uint32_t &pc)
{
	const uint32_t lo = fetch_arg(program, pc);
	const uint32_t hi = fetch_arg(program, pc);
	return lo | (hi << 8);
}

// Data accesses show the current PC to the handlers.
Z80_INLINE uint32_t read_mem(z80_state *z, address_space *program, uint32_t pc, uint32_t addr)
{
	z->PC.d = pc;
	return memory_read_byte_8le(program, addr);
}

Z80_INLINE void write_mem(z80_state *z, address_space *program, uint32_t pc, uint32_t addr, uint32_t value)
{
	z->PC.d = pc;
	memory_write_byte_8le(program, addr, uint8_t(value));
}

Z80_INLINE uint32_t read_mem16(z80_state *z, address_space *program, uint32_t pc, uint32_t addr)
{
	const uint32_t lo = read_mem(z, program, pc, addr);
	const uint32_t hi = read_mem(z, program, pc, (addr + 1) & 0xffff);
	return lo | (hi << 8);
}

Z80_INLINE void write_mem16(z80_state *z, address_space *program, uint32_t pc, uint32_t addr, uint32_t value)
{
	write_mem(z, program, pc, addr, value & 0xff);
	write_mem(z, program, pc, (addr + 1) & 0xffff, value >> 8);
}

/* ----- the execute loop ----- */

// Register halves of a 16-bit local.
#define HI(p) ((p) >> 8)
#define LO(p) ((p) & 0xff)
#define SETHI(p, v) p = ((p) & 0x00ff) | ((v) << 8)
#define SETLO(p, v) p = ((p) & 0xff00) | (v)

#define SET_B(v) SETHI(bc, v)
#define SET_C(v) SETLO(bc, v)
#define SET_D(v) SETHI(de, v)
#define SET_E(v) SETLO(de, v)
#define SET_H(v) SETHI(hl, v)
#define SET_L(v) SETLO(hl, v)
#define SET_A(v) a = (v)

#define ARG()        fetch_arg(program, pc)
#define ARG16()      fetch_arg16(program, pc)
#define RM(addr)     read_mem(z, program, pc, (addr))
#define WM(addr, v)  write_mem(z, program, pc, (addr), (v))
#define RM16(addr)   read_mem16(z, program, pc, (addr))
#define WM16(addr, v) write_mem16(z, program, pc, (addr), (v))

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

// Port handlers see every register and may change them.
#define PORT_IN(var, port) \
	uint32_t var; \
	{ \
		const uint32_t port_ = (port); \
		SYNC_OUT(); \
		var = memory_read_byte_8le(io, port_); \
		SYNC_IN(); \
	}
#define PORT_OUT(port, value) \
	{ \
		const uint32_t port_ = (port); \
		const uint8_t value_ = uint8_t(value); \
		SYNC_OUT(); \
		memory_write_byte_8le(io, port_, value_); \
		SYNC_IN(); \
	}

#define PUSH(v) \
	{ \
		const uint32_t pushed_ = (v); \
		sp = (sp - 2) & 0xffff; \
		WM(sp, pushed_ & 0xff); \
		WM((sp + 1) & 0xffff, pushed_ >> 8); \
	}
#define POP(dst) \
	{ \
		dst = RM16(sp); \
		sp = (sp + 2) & 0xffff; \
	}

#define ALU_ADD(v) \
	{ const uint32_t val_ = (v); const uint32_t res_ = (a + val_) & 0xff; f = fadd[(a << 8) | res_]; a = res_; }
#define ALU_ADC(v) \
	{ \
		const uint32_t val_ = (v); const uint32_t c_ = f & CF; const uint32_t res_ = (a + val_ + c_) & 0xff; \
		f = fadd[(c_ << 16) | (a << 8) | res_]; a = res_; \
	}
#define ALU_SUB(v) \
	{ const uint32_t val_ = (v); const uint32_t res_ = (a - val_) & 0xff; f = fsub[(a << 8) | res_]; a = res_; }
#define ALU_SBC(v) \
	{ \
		const uint32_t val_ = (v); const uint32_t c_ = f & CF; const uint32_t res_ = (a - val_ - c_) & 0xff; \
		f = fsub[(c_ << 16) | (a << 8) | res_]; a = res_; \
	}
#define ALU_AND(v) { a &= (v); f = z80_flags_szp[a] | HF; }
#define ALU_XOR(v) { a ^= (v); f = z80_flags_szp[a]; }
#define ALU_OR(v)  { a |= (v); f = z80_flags_szp[a]; }
// Y and X come from the operand.
#define ALU_CP(v) \
	{ \
		const uint32_t val_ = (v); const uint32_t res_ = (a - val_) & 0xff; \
		f = (fsub[(a << 8) | res_] & ~(YF | XF)) | (val_ & (YF | XF)); \
	}

#define JR_COND(cond, opcode) \
	if (cond) \
	{ \
		const int8_t d_ = int8_t(ARG()); \
		pc = (pc + d_) & 0xffff; \
		wz = pc; \
		z->icount -= cyc_ex[opcode]; \
	} \
	else \
		pc = (pc + 1) & 0xffff;
#define JP_COND(cond) { wz = ARG16(); if (cond) pc = wz; }
#define CALL_COND(cond, opcode) \
	{ \
		wz = ARG16(); \
		if (cond) \
		{ \
			z->ea = wz; \
			PUSH(pc); \
			pc = wz; \
			z->icount -= cyc_ex[opcode]; \
		} \
	}
#define RET_COND(cond, opcode) \
	if (cond) \
	{ \
		POP(pc); \
		wz = pc; \
		z->icount -= cyc_ex[opcode]; \
	}
#define RST(addr) { PUSH(pc); pc = wz = (addr); }

// Effective address of an indexed operand: IX or IY plus the displacement.
#define XY_EA() \
	{ \
		const int8_t d_ = int8_t(ARG()); \
		ea = (xy + d_) & 0xffff; \
		z->ea = ea; \
		wz = ea; \
	}
#define XY_STORE() \
	{ \
		if (xyiy) iy = xy; \
		else ix = xy; \
	}

#define LD_ROW(base, SET) \
	case base + 0: SET(HI(bc)); break; \
	case base + 1: SET(LO(bc)); break; \
	case base + 2: SET(HI(de)); break; \
	case base + 3: SET(LO(de)); break; \
	case base + 4: SET(HI(hl)); break; \
	case base + 5: SET(LO(hl)); break; \
	case base + 6: SET(RM(hl)); break; \
	case base + 7: SET(a); break;

#define ALU_ROW(base, OP) \
	case base + 0: OP(HI(bc)); break; \
	case base + 1: OP(LO(bc)); break; \
	case base + 2: OP(HI(de)); break; \
	case base + 3: OP(LO(de)); break; \
	case base + 4: OP(HI(hl)); break; \
	case base + 5: OP(LO(hl)); break; \
	case base + 6: OP(RM(hl)); break; \
	case base + 7: OP(a); break;

// The index page's arithmetic row: IXh, IXl and (IX+d) in columns 4-6.
#define ALU_XY_ROW(base, OP) \
	case base + 4: OP(HI(xy)); break; \
	case base + 5: OP(LO(xy)); break; \
	case base + 6: { XY_EA(); OP(RM(ea)); } break;

#define CB_ROT_ROW(base, fn) \
	case base + 0: SETHI(bc, fn(HI(bc), f)); break; \
	case base + 1: SETLO(bc, fn(LO(bc), f)); break; \
	case base + 2: SETHI(de, fn(HI(de), f)); break; \
	case base + 3: SETLO(de, fn(LO(de), f)); break; \
	case base + 4: SETHI(hl, fn(HI(hl), f)); break; \
	case base + 5: SETLO(hl, fn(LO(hl), f)); break; \
	case base + 6: { const uint32_t v_ = fn(RM(hl), f); WM(hl, v_); } break; \
	case base + 7: a = fn(a, f); break;

// BIT n,(HL) takes Y and X from the high byte of WZ.
#define CB_BIT_ROW(base, bit) \
	case base + 0: f = op_bit(f, bit, HI(bc), HI(bc)); break; \
	case base + 1: f = op_bit(f, bit, LO(bc), LO(bc)); break; \
	case base + 2: f = op_bit(f, bit, HI(de), HI(de)); break; \
	case base + 3: f = op_bit(f, bit, LO(de), LO(de)); break; \
	case base + 4: f = op_bit(f, bit, HI(hl), HI(hl)); break; \
	case base + 5: f = op_bit(f, bit, LO(hl), LO(hl)); break; \
	case base + 6: f = op_bit(f, bit, RM(hl), HI(wz)); break; \
	case base + 7: f = op_bit(f, bit, a, a); break;

#define CB_RES_ROW(base, bit) \
	case base + 0: bc &= ~(0x100u << (bit)); break; \
	case base + 1: bc &= ~(0x001u << (bit)); break; \
	case base + 2: de &= ~(0x100u << (bit)); break; \
	case base + 3: de &= ~(0x001u << (bit)); break; \
	case base + 4: hl &= ~(0x100u << (bit)); break; \
	case base + 5: hl &= ~(0x001u << (bit)); break; \
	case base + 6: { const uint32_t v_ = RM(hl) & ~(1u << (bit)); WM(hl, v_); } break; \
	case base + 7: a &= ~(1u << (bit)); break;

#define CB_SET_ROW(base, bit) \
	case base + 0: bc |= 0x100u << (bit); break; \
	case base + 1: bc |= 0x001u << (bit); break; \
	case base + 2: de |= 0x100u << (bit); break; \
	case base + 3: de |= 0x001u << (bit); break; \
	case base + 4: hl |= 0x100u << (bit); break; \
	case base + 5: hl |= 0x001u << (bit); break; \
	case base + 6: { const uint32_t v_ = RM(hl) | (1u << (bit)); WM(hl, v_); } break; \
	case base + 7: a |= 1u << (bit); break;

#define BLOCK_LD(step) \
	{ \
		const uint32_t v_ = RM(hl); \
		WM(de, v_); \
		f &= SF | ZF | CF; \
		const uint32_t n_ = a + v_; \
		if (n_ & 0x02) f |= YF; \
		if (n_ & 0x08) f |= XF; \
		hl = (hl + (step)) & 0xffff; \
		de = (de + (step)) & 0xffff; \
		bc = (bc - 1) & 0xffff; \
		if (bc != 0) f |= VF; \
	}
#define BLOCK_CP(step) \
	{ \
		const uint32_t v_ = RM(hl); \
		uint32_t res_ = (a - v_) & 0xff; \
		wz = (wz + (step)) & 0xffff; \
		hl = (hl + (step)) & 0xffff; \
		bc = (bc - 1) & 0xffff; \
		f = (f & CF) | (z80_flags_sz[res_] & ~(YF | XF)) | ((a ^ v_ ^ res_) & HF) | NF; \
		if (f & HF) res_ = (res_ - 1) & 0xff; \
		if (res_ & 0x02) f |= YF; \
		if (res_ & 0x08) f |= XF; \
		if (bc != 0) f |= VF; \
	}
#define BLOCK_IO_FLAGS(value, t) \
	{ \
		f = z80_flags_sz[HI(bc)]; \
		if ((value) & 0x80) f |= NF; \
		if ((t) & 0x100) f |= HF | CF; \
		f |= z80_flags_szp[((t) & 0x07) ^ HI(bc)] & PF; \
	}
#define BLOCK_IN(step) \
	{ \
		PORT_IN(v_, bc); \
		wz = (bc + (step)) & 0xffff; \
		bc = (bc - 0x100) & 0xffff; \
		WM(hl, v_); \
		hl = (hl + (step)) & 0xffff; \
		const uint32_t t_ = ((LO(bc) + (step)) & 0xff) + v_; \
		BLOCK_IO_FLAGS(v_, t_); \
	}
#define BLOCK_OUT(step) \
	{ \
		const uint32_t v_ = RM(hl); \
		bc = (bc - 0x100) & 0xffff; \
		wz = (bc + (step)) & 0xffff; \
		PORT_OUT(bc, v_); \
		hl = (hl + (step)) & 0xffff; \
		const uint32_t t_ = LO(hl) + v_; \
		BLOCK_IO_FLAGS(v_, t_); \
	}
// The instruction runs again on the next pass, where interrupts are checked.
#define BLOCK_REPEAT(cond, opcode) \
	if (cond) \
	{ \
		pc = (pc - 2) & 0xffff; \
		z->icount -= cyc_ex[opcode]; \
	}
#define BLOCK_REPEAT_WZ(cond, opcode) \
	if (cond) \
	{ \
		pc = (pc - 2) & 0xffff; \
		wz = (pc + 1) & 0xffff; \
		z->icount -= cyc_ex[opcode]; \
	}

#define IN_C(SET) { PORT_IN(v_, bc); f = (f & CF) | z80_flags_szp[v_]; SET(v_); }
#define LD_NN_RR(rr) { ea = ARG16(); z->ea = ea; WM16(ea, rr); wz = (ea + 1) & 0xffff; }
#define LD_RR_NN(rr) { ea = ARG16(); z->ea = ea; rr = RM16(ea); wz = (ea + 1) & 0xffff; }
#define LD_A_IR(value) { a = (value); f = (f & CF) | z80_flags_sz[a] | (uint32_t(z->iff2) << 2); }
#define NEG() { const uint32_t res_ = (0 - a) & 0xff; f = fsub[res_]; a = res_; }
#define RETN() { POP(pc); wz = pc; z->iff1 = z->iff2; }

int32_t z80_execute(running_device *device, int32_t cycles)
{
	z80_state *const z = get_safe_token(device);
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

	z->icount = cycles;
	if (z->nmi_pending)
		take_nmi(z);

	uint32_t pc, sp, a, f, bc, de, hl, ix, iy, wz, r, after_ei;
	uint32_t op, xy = 0, ea;
	bool xyiy = false;
	SYNC_IN();

	do
	{
		if (__builtin_expect(z->irq_state != 0, 0) && z->iff1 && !after_ei)
		{
			SYNC_OUT();
			take_irq(z);
			SYNC_IN();
		}
		after_ei = 0;
		z->prvpc.d = pc;

		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
		{
			SYNC_OUT();
			debug_cpu_instruction_hook(device, pc);
			SYNC_IN();
		}

		r++;
		op = fetch_op(program, pc);
		z->icount -= cyc_op[op];

	dispatch:
		switch (op)
		{
			/* ----- 0x00 ----- */
			case 0x00: break;                                                    // NOP
			case 0x01: bc = ARG16(); break;                                      // LD BC,nn
			case 0x02: WM(bc, a); wz = (a << 8) | ((bc + 1) & 0xff); break;      // LD (BC),A
			case 0x03: bc = (bc + 1) & 0xffff; break;                            // INC BC
			case 0x04: SETHI(bc, op_inc(HI(bc), f)); break;                      // INC B
			case 0x05: SETHI(bc, op_dec(HI(bc), f)); break;                      // DEC B
			case 0x06: SETHI(bc, ARG()); break;                                  // LD B,n
			case 0x07:                                                           // RLCA
				a = ((a << 1) | (a >> 7)) & 0xff;
				f = (f & (SF | ZF | PF)) | (a & (YF | XF | CF));
				break;
			case 0x08:                                                           // EX AF,AF'
			{
				const uint32_t t = z->af2.d;
				z->af2.d = (a << 8) | f;
				a = t >> 8;
				f = t & 0xff;
				break;
			}
			case 0x09: hl = op_add16(hl, bc, f, wz); break;                      // ADD HL,BC
			case 0x0a: a = RM(bc); wz = (bc + 1) & 0xffff; break;                // LD A,(BC)
			case 0x0b: bc = (bc - 1) & 0xffff; break;                            // DEC BC
			case 0x0c: SETLO(bc, op_inc(LO(bc), f)); break;                      // INC C
			case 0x0d: SETLO(bc, op_dec(LO(bc), f)); break;                      // DEC C
			case 0x0e: SETLO(bc, ARG()); break;                                  // LD C,n
			case 0x0f:                                                           // RRCA
				f = (f & (SF | ZF | PF)) | (a & CF);
				a = ((a >> 1) | (a << 7)) & 0xff;
				f |= a & (YF | XF);
				break;

			/* ----- 0x10 ----- */
			case 0x10:                                                           // DJNZ d
				bc = (bc - 0x100) & 0xffff;
				JR_COND(HI(bc) != 0, 0x10);
				break;
			case 0x11: de = ARG16(); break;                                      // LD DE,nn
			case 0x12: WM(de, a); wz = (a << 8) | ((de + 1) & 0xff); break;      // LD (DE),A
			case 0x13: de = (de + 1) & 0xffff; break;                            // INC DE
			case 0x14: SETHI(de, op_inc(HI(de), f)); break;                      // INC D
			case 0x15: SETHI(de, op_dec(HI(de), f)); break;                      // DEC D
			case 0x16: SETHI(de, ARG()); break;                                  // LD D,n
			case 0x17:                                                           // RLA
			{
				const uint32_t res = ((a << 1) | (f & CF)) & 0xff;
				f = (f & (SF | ZF | PF)) | (a >> 7) | (res & (YF | XF));
				a = res;
				break;
			}
			case 0x18:                                                           // JR d
			{
				const int8_t d = int8_t(ARG());
				pc = (pc + d) & 0xffff;
				wz = pc;
				break;
			}
			case 0x19: hl = op_add16(hl, de, f, wz); break;                      // ADD HL,DE
			case 0x1a: a = RM(de); wz = (de + 1) & 0xffff; break;                // LD A,(DE)
			case 0x1b: de = (de - 1) & 0xffff; break;                            // DEC DE
			case 0x1c: SETLO(de, op_inc(LO(de), f)); break;                      // INC E
			case 0x1d: SETLO(de, op_dec(LO(de), f)); break;                      // DEC E
			case 0x1e: SETLO(de, ARG()); break;                                  // LD E,n
			case 0x1f:                                                           // RRA
			{
				const uint32_t res = (a >> 1) | ((f & CF) << 7);
				f = (f & (SF | ZF | PF)) | (a & CF) | (res & (YF | XF));
				a = res;
				break;
			}

			/* ----- 0x20 ----- */
			case 0x20: JR_COND(!(f & ZF), 0x20); break;                          // JR NZ,d
			case 0x21: hl = ARG16(); break;                                      // LD HL,nn
			case 0x22: LD_NN_RR(hl); break;                                      // LD (nn),HL
			case 0x23: hl = (hl + 1) & 0xffff; break;                            // INC HL
			case 0x24: SETHI(hl, op_inc(HI(hl), f)); break;                      // INC H
			case 0x25: SETHI(hl, op_dec(HI(hl), f)); break;                      // DEC H
			case 0x26: SETHI(hl, ARG()); break;                                  // LD H,n
			case 0x27: a = op_daa(a, f); break;                                  // DAA
			case 0x28: JR_COND(f & ZF, 0x28); break;                             // JR Z,d
			case 0x29: hl = op_add16(hl, hl, f, wz); break;                      // ADD HL,HL
			case 0x2a: LD_RR_NN(hl); break;                                      // LD HL,(nn)
			case 0x2b: hl = (hl - 1) & 0xffff; break;                            // DEC HL
			case 0x2c: SETLO(hl, op_inc(LO(hl), f)); break;                      // INC L
			case 0x2d: SETLO(hl, op_dec(LO(hl), f)); break;                      // DEC L
			case 0x2e: SETLO(hl, ARG()); break;                                  // LD L,n
			case 0x2f:                                                           // CPL
				a ^= 0xff;
				f = (f & (SF | ZF | PF | CF)) | HF | NF | (a & (YF | XF));
				break;

			/* ----- 0x30 ----- */
			case 0x30: JR_COND(!(f & CF), 0x30); break;                          // JR NC,d
			case 0x31: sp = ARG16(); break;                                      // LD SP,nn
			case 0x32:                                                           // LD (nn),A
				ea = ARG16();
				z->ea = ea;
				WM(ea, a);
				wz = (a << 8) | ((ea + 1) & 0xff);
				break;
			case 0x33: sp = (sp + 1) & 0xffff; break;                            // INC SP
			case 0x34: { const uint32_t v = op_inc(RM(hl), f); WM(hl, v); break; }   // INC (HL)
			case 0x35: { const uint32_t v = op_dec(RM(hl), f); WM(hl, v); break; }   // DEC (HL)
			case 0x36: { const uint32_t n = ARG(); WM(hl, n); break; }           // LD (HL),n
			case 0x37: f = (f & (SF | ZF | YF | XF | PF)) | CF | (a & (YF | XF)); break;   // SCF
			case 0x38: JR_COND(f & CF, 0x38); break;                             // JR C,d
			case 0x39: hl = op_add16(hl, sp, f, wz); break;                      // ADD HL,SP
			case 0x3a:                                                           // LD A,(nn)
				ea = ARG16();
				z->ea = ea;
				a = RM(ea);
				wz = (ea + 1) & 0xffff;
				break;
			case 0x3b: sp = (sp - 1) & 0xffff; break;                            // DEC SP
			case 0x3c: a = op_inc(a, f); break;                                  // INC A
			case 0x3d: a = op_dec(a, f); break;                                  // DEC A
			case 0x3e: a = ARG(); break;                                         // LD A,n
			case 0x3f:                                                           // CCF
				f = ((f & (SF | ZF | YF | XF | PF | CF)) | ((f & CF) << 4) | (a & (YF | XF))) ^ CF;
				break;

			/* ----- 0x40-0x7f: LD r,r' ----- */
			LD_ROW(0x40, SET_B)
			LD_ROW(0x48, SET_C)
			LD_ROW(0x50, SET_D)
			LD_ROW(0x58, SET_E)
			LD_ROW(0x60, SET_H)
			LD_ROW(0x68, SET_L)
			case 0x70: WM(hl, HI(bc)); break;                                    // LD (HL),B
			case 0x71: WM(hl, LO(bc)); break;                                    // LD (HL),C
			case 0x72: WM(hl, HI(de)); break;                                    // LD (HL),D
			case 0x73: WM(hl, LO(de)); break;                                    // LD (HL),E
			case 0x74: WM(hl, HI(hl)); break;                                    // LD (HL),H
			case 0x75: WM(hl, LO(hl)); break;                                    // LD (HL),L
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
			case 0x77: WM(hl, a); break;                                         // LD (HL),A
			LD_ROW(0x78, SET_A)

			/* ----- 0x80-0xbf: arithmetic and logic ----- */
			ALU_ROW(0x80, ALU_ADD)
			ALU_ROW(0x88, ALU_ADC)
			ALU_ROW(0x90, ALU_SUB)
			ALU_ROW(0x98, ALU_SBC)
			ALU_ROW(0xa0, ALU_AND)
			ALU_ROW(0xa8, ALU_XOR)
			ALU_ROW(0xb0, ALU_OR)
			ALU_ROW(0xb8, ALU_CP)

			/* ----- 0xc0 ----- */
			case 0xc0: RET_COND(!(f & ZF), 0xc0); break;                         // RET NZ
			case 0xc1: POP(bc); break;                                           // POP BC
			case 0xc2: JP_COND(!(f & ZF)); break;                                // JP NZ,nn
			case 0xc3: wz = ARG16(); pc = wz; break;                             // JP nn
			case 0xc4: CALL_COND(!(f & ZF), 0xc4); break;                        // CALL NZ,nn
			case 0xc5: PUSH(bc); break;                                          // PUSH BC
			case 0xc6: ALU_ADD(ARG()); break;                                    // ADD A,n
			case 0xc7: RST(0x00); break;                                         // RST 00h
			case 0xc8: RET_COND(f & ZF, 0xc8); break;                            // RET Z
			case 0xc9: POP(pc); wz = pc; break;                                  // RET
			case 0xca: JP_COND(f & ZF); break;                                   // JP Z,nn
			case 0xcc: CALL_COND(f & ZF, 0xcc); break;                           // CALL Z,nn
			case 0xcd: wz = ARG16(); z->ea = wz; PUSH(pc); pc = wz; break;       // CALL nn
			case 0xce: ALU_ADC(ARG()); break;                                    // ADC A,n
			case 0xcf: RST(0x08); break;                                         // RST 08h

			case 0xcb:                                                           // CB page
				r++;
				op = fetch_op(program, pc);
				z->icount -= cyc_cb[op];
				switch (op)
				{
					CB_ROT_ROW(0x00, op_rlc)
					CB_ROT_ROW(0x08, op_rrc)
					CB_ROT_ROW(0x10, op_rl)
					CB_ROT_ROW(0x18, op_rr)
					CB_ROT_ROW(0x20, op_sla)
					CB_ROT_ROW(0x28, op_sra)
					CB_ROT_ROW(0x30, op_sll)
					CB_ROT_ROW(0x38, op_srl)
					CB_BIT_ROW(0x40, 0) CB_BIT_ROW(0x48, 1) CB_BIT_ROW(0x50, 2) CB_BIT_ROW(0x58, 3)
					CB_BIT_ROW(0x60, 4) CB_BIT_ROW(0x68, 5) CB_BIT_ROW(0x70, 6) CB_BIT_ROW(0x78, 7)
					CB_RES_ROW(0x80, 0) CB_RES_ROW(0x88, 1) CB_RES_ROW(0x90, 2) CB_RES_ROW(0x98, 3)
					CB_RES_ROW(0xa0, 4) CB_RES_ROW(0xa8, 5) CB_RES_ROW(0xb0, 6) CB_RES_ROW(0xb8, 7)
					CB_SET_ROW(0xc0, 0) CB_SET_ROW(0xc8, 1) CB_SET_ROW(0xd0, 2) CB_SET_ROW(0xd8, 3)
					CB_SET_ROW(0xe0, 4) CB_SET_ROW(0xe8, 5) CB_SET_ROW(0xf0, 6) CB_SET_ROW(0xf8, 7)
				}
				break;

			/* ----- 0xd0 ----- */
			case 0xd0: RET_COND(!(f & CF), 0xd0); break;                         // RET NC
			case 0xd1: POP(de); break;                                           // POP DE
			case 0xd2: JP_COND(!(f & CF)); break;                                // JP NC,nn
			case 0xd3:                                                           // OUT (n),A
			{
				const uint32_t n = ARG();
				PORT_OUT((a << 8) | n, a);
				wz = (a << 8) | ((n + 1) & 0xff);
				break;
			}
			case 0xd4: CALL_COND(!(f & CF), 0xd4); break;                        // CALL NC,nn
			case 0xd5: PUSH(de); break;                                          // PUSH DE
			case 0xd6: ALU_SUB(ARG()); break;                                    // SUB n
			case 0xd7: RST(0x10); break;                                         // RST 10h
			case 0xd8: RET_COND(f & CF, 0xd8); break;                            // RET C
			case 0xd9:                                                           // EXX
			{
				uint32_t t = z->bc2.d; z->bc2.d = bc; bc = t;
				t = z->de2.d; z->de2.d = de; de = t;
				t = z->hl2.d; z->hl2.d = hl; hl = t;
				break;
			}
			case 0xda: JP_COND(f & CF); break;                                   // JP C,nn
			case 0xdb:                                                           // IN A,(n)
			{
				const uint32_t port = (a << 8) | ARG();
				PORT_IN(v, port);
				a = v;
				wz = (port + 1) & 0xffff;
				break;
			}
			case 0xdc: CALL_COND(f & CF, 0xdc); break;                           // CALL C,nn
			case 0xde: ALU_SBC(ARG()); break;                                    // SBC A,n
			case 0xdf: RST(0x18); break;                                         // RST 18h

			/* ----- 0xe0 ----- */
			case 0xe0: RET_COND(!(f & PF), 0xe0); break;                         // RET PO
			case 0xe1: POP(hl); break;                                           // POP HL
			case 0xe2: JP_COND(!(f & PF)); break;                                // JP PO,nn
			case 0xe3:                                                           // EX (SP),HL
			{
				const uint32_t v = RM16(sp);
				WM16(sp, hl);
				hl = wz = v;
				break;
			}
			case 0xe4: CALL_COND(!(f & PF), 0xe4); break;                        // CALL PO,nn
			case 0xe5: PUSH(hl); break;                                          // PUSH HL
			case 0xe6: ALU_AND(ARG()); break;                                    // AND n
			case 0xe7: RST(0x20); break;                                         // RST 20h
			case 0xe8: RET_COND(f & PF, 0xe8); break;                            // RET PE
			case 0xe9: pc = hl; break;                                           // JP (HL)
			case 0xea: JP_COND(f & PF); break;                                   // JP PE,nn
			case 0xeb: { const uint32_t t = de; de = hl; hl = t; break; }       // EX DE,HL
			case 0xec: CALL_COND(f & PF, 0xec); break;                           // CALL PE,nn
			case 0xee: ALU_XOR(ARG()); break;                                    // XOR n
			case 0xef: RST(0x28); break;                                         // RST 28h

			case 0xed:                                                           // ED page
				r++;
				op = fetch_op(program, pc);
				z->icount -= cyc_ed[op];
				switch (op)
				{
					/* 0x40 */
					case 0x40: IN_C(SET_B); break;                               // IN B,(C)
					case 0x41: PORT_OUT(bc, HI(bc)); break;                      // OUT (C),B
					case 0x42: hl = op_sbc16(hl, bc, f, wz); break;              // SBC HL,BC
					case 0x43: LD_NN_RR(bc); break;                              // LD (nn),BC
					case 0x44: case 0x4c: case 0x54: case 0x5c:
					case 0x64: case 0x6c: case 0x74: case 0x7c: NEG(); break;    // NEG
					case 0x45: case 0x55: case 0x65: case 0x75: RETN(); break;   // RETN
					case 0x4d: case 0x5d: case 0x6d: case 0x7d:                  // RETI
						RETN();
						if (z->daisy != nullptr)
						{
							SYNC_OUT();
							z80daisy_call_reti_device(z->daisy);
							SYNC_IN();
						}
						break;
					case 0x46: case 0x4e: case 0x66: case 0x6e: z->im = 0; break;   // IM 0
					case 0x56: case 0x76: z->im = 1; break;                      // IM 1
					case 0x5e: case 0x7e: z->im = 2; break;                      // IM 2
					case 0x47: z->i = uint8_t(a); break;                         // LD I,A
					case 0x48: IN_C(SET_C); break;                               // IN C,(C)
					case 0x49: PORT_OUT(bc, LO(bc)); break;                      // OUT (C),C
					case 0x4a: hl = op_adc16(hl, bc, f, wz); break;              // ADC HL,BC
					case 0x4b: LD_RR_NN(bc); break;                              // LD BC,(nn)
					case 0x4f: r = a; z->r2 = uint8_t(a & 0x80); break;          // LD R,A

					/* 0x50 */
					case 0x50: IN_C(SET_D); break;                               // IN D,(C)
					case 0x51: PORT_OUT(bc, HI(de)); break;                      // OUT (C),D
					case 0x52: hl = op_sbc16(hl, de, f, wz); break;              // SBC HL,DE
					case 0x53: LD_NN_RR(de); break;                              // LD (nn),DE
					case 0x57: LD_A_IR(z->i); break;                             // LD A,I
					case 0x58: IN_C(SET_E); break;                               // IN E,(C)
					case 0x59: PORT_OUT(bc, LO(de)); break;                      // OUT (C),E
					case 0x5a: hl = op_adc16(hl, de, f, wz); break;              // ADC HL,DE
					case 0x5b: LD_RR_NN(de); break;                              // LD DE,(nn)
					case 0x5f: LD_A_IR((r & 0x7f) | z->r2); break;               // LD A,R

					/* 0x60 */
					case 0x60: IN_C(SET_H); break;                               // IN H,(C)
					case 0x61: PORT_OUT(bc, HI(hl)); break;                      // OUT (C),H
					case 0x62: hl = op_sbc16(hl, hl, f, wz); break;              // SBC HL,HL
					case 0x63: LD_NN_RR(hl); break;                              // LD (nn),HL
					case 0x67:                                                   // RRD
					{
						wz = (hl + 1) & 0xffff;
						const uint32_t n = RM(hl);
						WM(hl, ((n >> 4) | (a << 4)) & 0xff);
						a = (a & 0xf0) | (n & 0x0f);
						f = (f & CF) | z80_flags_szp[a];
						break;
					}
					case 0x68: IN_C(SET_L); break;                               // IN L,(C)
					case 0x69: PORT_OUT(bc, LO(hl)); break;                      // OUT (C),L
					case 0x6a: hl = op_adc16(hl, hl, f, wz); break;              // ADC HL,HL
					case 0x6b: LD_RR_NN(hl); break;                              // LD HL,(nn)
					case 0x6f:                                                   // RLD
					{
						wz = (hl + 1) & 0xffff;
						const uint32_t n = RM(hl);
						WM(hl, ((n << 4) | (a & 0x0f)) & 0xff);
						a = (a & 0xf0) | (n >> 4);
						f = (f & CF) | z80_flags_szp[a];
						break;
					}

					/* 0x70 */
					case 0x70: { PORT_IN(v, bc); f = (f & CF) | z80_flags_szp[v]; break; }   // IN (C)
					case 0x71: PORT_OUT(bc, 0); break;                           // OUT (C),0
					case 0x72: hl = op_sbc16(hl, sp, f, wz); break;              // SBC HL,SP
					case 0x73: LD_NN_RR(sp); break;                              // LD (nn),SP
					case 0x78: IN_C(SET_A); wz = (bc + 1) & 0xffff; break;       // IN A,(C)
					case 0x79: PORT_OUT(bc, a); wz = (bc + 1) & 0xffff; break;   // OUT (C),A
					case 0x7a: hl = op_adc16(hl, sp, f, wz); break;              // ADC HL,SP
					case 0x7b: LD_RR_NN(sp); break;                              // LD SP,(nn)

					/* 0xa0: block instructions */
					case 0xa0: BLOCK_LD(1); break;                               // LDI
					case 0xa1: BLOCK_CP(1); break;                               // CPI
					case 0xa2: BLOCK_IN(1); break;                               // INI
					case 0xa3: BLOCK_OUT(1); break;                              // OUTI
					case 0xa8: BLOCK_LD(-1); break;                              // LDD
					case 0xa9: BLOCK_CP(-1); break;                              // CPD
					case 0xaa: BLOCK_IN(-1); break;                              // IND
					case 0xab: BLOCK_OUT(-1); break;                             // OUTD
					case 0xb0: BLOCK_LD(1); BLOCK_REPEAT_WZ(bc != 0, 0xb0); break;                    // LDIR
					case 0xb1: BLOCK_CP(1); BLOCK_REPEAT_WZ(bc != 0 && !(f & ZF), 0xb1); break;       // CPIR
					case 0xb2: BLOCK_IN(1); BLOCK_REPEAT(HI(bc) != 0, 0xb2); break;                   // INIR
					case 0xb3: BLOCK_OUT(1); BLOCK_REPEAT(HI(bc) != 0, 0xb3); break;                  // OTIR
					case 0xb8: BLOCK_LD(-1); BLOCK_REPEAT_WZ(bc != 0, 0xb8); break;                   // LDDR
					case 0xb9: BLOCK_CP(-1); BLOCK_REPEAT_WZ(bc != 0 && !(f & ZF), 0xb9); break;      // CPDR
					case 0xba: BLOCK_IN(-1); BLOCK_REPEAT(HI(bc) != 0, 0xba); break;                  // INDR
					case 0xbb: BLOCK_OUT(-1); BLOCK_REPEAT(HI(bc) != 0, 0xbb); break;                 // OTDR

					default: log_illegal_ed(z, pc); break;                      // an 8-cycle no-operation
				}
				break;

			/* ----- 0xf0 ----- */
			case 0xf0: RET_COND(!(f & SF), 0xf0); break;                         // RET P
			case 0xf1: { uint32_t v; POP(v); a = v >> 8; f = v & 0xff; break; }  // POP AF
			case 0xf2: JP_COND(!(f & SF)); break;                                // JP P,nn
			case 0xf3: z->iff1 = z->iff2 = 0; break;                             // DI
			case 0xf4: CALL_COND(!(f & SF), 0xf4); break;                        // CALL P,nn
			case 0xf5: PUSH((a << 8) | f); break;                                // PUSH AF
			case 0xf6: ALU_OR(ARG()); break;                                     // OR n
			case 0xf7: RST(0x30); break;                                         // RST 30h
			case 0xf8: RET_COND(f & SF, 0xf8); break;                            // RET M
			case 0xf9: sp = hl; break;                                           // LD SP,HL
			case 0xfa: JP_COND(f & SF); break;                                   // JP M,nn
			case 0xfb: z->iff1 = z->iff2 = 1; after_ei = 1; break;               // EI
			case 0xfc: CALL_COND(f & SF, 0xfc); break;                           // CALL M,nn
			case 0xfe: ALU_CP(ARG()); break;                                     // CP n
			case 0xff: RST(0x38); break;                                         // RST 38h

			/* ----- DD and FD pages ----- */
			case 0xdd: xy = ix; xyiy = false; goto index_page;
			case 0xfd: xy = iy; xyiy = true;
			index_page:
				r++;
				op = fetch_op(program, pc);
				z->icount -= cyc_xy[op];
				switch (op)
				{
					case 0x09: xy = op_add16(xy, bc, f, wz); XY_STORE(); break;   // ADD IX,BC
					case 0x19: xy = op_add16(xy, de, f, wz); XY_STORE(); break;   // ADD IX,DE
					case 0x29: xy = op_add16(xy, xy, f, wz); XY_STORE(); break;   // ADD IX,IX
					case 0x39: xy = op_add16(xy, sp, f, wz); XY_STORE(); break;   // ADD IX,SP
					case 0x21: xy = ARG16(); XY_STORE(); break;                   // LD IX,nn
					case 0x22: LD_NN_RR(xy); break;                               // LD (nn),IX
					case 0x23: xy = (xy + 1) & 0xffff; XY_STORE(); break;         // INC IX
					case 0x24: SETHI(xy, op_inc(HI(xy), f)); XY_STORE(); break;   // INC IXh
					case 0x25: SETHI(xy, op_dec(HI(xy), f)); XY_STORE(); break;   // DEC IXh
					case 0x26: SETHI(xy, ARG()); XY_STORE(); break;               // LD IXh,n
					case 0x2a: LD_RR_NN(xy); XY_STORE(); break;                   // LD IX,(nn)
					case 0x2b: xy = (xy - 1) & 0xffff; XY_STORE(); break;         // DEC IX
					case 0x2c: SETLO(xy, op_inc(LO(xy), f)); XY_STORE(); break;   // INC IXl
					case 0x2d: SETLO(xy, op_dec(LO(xy), f)); XY_STORE(); break;   // DEC IXl
					case 0x2e: SETLO(xy, ARG()); XY_STORE(); break;               // LD IXl,n
					case 0x34: { XY_EA(); const uint32_t v = op_inc(RM(ea), f); WM(ea, v); break; }   // INC (IX+d)
					case 0x35: { XY_EA(); const uint32_t v = op_dec(RM(ea), f); WM(ea, v); break; }   // DEC (IX+d)
					case 0x36: { XY_EA(); const uint32_t n = ARG(); WM(ea, n); break; }               // LD (IX+d),n

					case 0x44: SET_B(HI(xy)); break;                              // LD B,IXh
					case 0x45: SET_B(LO(xy)); break;                              // LD B,IXl
					case 0x46: { XY_EA(); SET_B(RM(ea)); break; }                 // LD B,(IX+d)
					case 0x4c: SET_C(HI(xy)); break;                              // LD C,IXh
					case 0x4d: SET_C(LO(xy)); break;                              // LD C,IXl
					case 0x4e: { XY_EA(); SET_C(RM(ea)); break; }                 // LD C,(IX+d)
					case 0x54: SET_D(HI(xy)); break;                              // LD D,IXh
					case 0x55: SET_D(LO(xy)); break;                              // LD D,IXl
					case 0x56: { XY_EA(); SET_D(RM(ea)); break; }                 // LD D,(IX+d)
					case 0x5c: SET_E(HI(xy)); break;                              // LD E,IXh
					case 0x5d: SET_E(LO(xy)); break;                              // LD E,IXl
					case 0x5e: { XY_EA(); SET_E(RM(ea)); break; }                 // LD E,(IX+d)
					case 0x60: SETHI(xy, HI(bc)); XY_STORE(); break;              // LD IXh,B
					case 0x61: SETHI(xy, LO(bc)); XY_STORE(); break;              // LD IXh,C
					case 0x62: SETHI(xy, HI(de)); XY_STORE(); break;              // LD IXh,D
					case 0x63: SETHI(xy, LO(de)); XY_STORE(); break;              // LD IXh,E
					case 0x64: break;                                             // LD IXh,IXh
					case 0x65: SETHI(xy, LO(xy)); XY_STORE(); break;              // LD IXh,IXl
					case 0x66: { XY_EA(); SET_H(RM(ea)); break; }                 // LD H,(IX+d)
					case 0x67: SETHI(xy, a); XY_STORE(); break;                   // LD IXh,A
					case 0x68: SETLO(xy, HI(bc)); XY_STORE(); break;              // LD IXl,B
					case 0x69: SETLO(xy, LO(bc)); XY_STORE(); break;              // LD IXl,C
					case 0x6a: SETLO(xy, HI(de)); XY_STORE(); break;              // LD IXl,D
					case 0x6b: SETLO(xy, LO(de)); XY_STORE(); break;              // LD IXl,E
					case 0x6c: SETLO(xy, HI(xy)); XY_STORE(); break;              // LD IXl,IXh
					case 0x6d: break;                                             // LD IXl,IXl
					case 0x6e: { XY_EA(); SET_L(RM(ea)); break; }                 // LD L,(IX+d)
					case 0x6f: SETLO(xy, a); XY_STORE(); break;                   // LD IXl,A
					case 0x70: { XY_EA(); WM(ea, HI(bc)); break; }                // LD (IX+d),B
					case 0x71: { XY_EA(); WM(ea, LO(bc)); break; }                // LD (IX+d),C
					case 0x72: { XY_EA(); WM(ea, HI(de)); break; }                // LD (IX+d),D
					case 0x73: { XY_EA(); WM(ea, LO(de)); break; }                // LD (IX+d),E
					case 0x74: { XY_EA(); WM(ea, HI(hl)); break; }                // LD (IX+d),H
					case 0x75: { XY_EA(); WM(ea, LO(hl)); break; }                // LD (IX+d),L
					case 0x77: { XY_EA(); WM(ea, a); break; }                     // LD (IX+d),A
					case 0x7c: a = HI(xy); break;                                 // LD A,IXh
					case 0x7d: a = LO(xy); break;                                 // LD A,IXl
					case 0x7e: { XY_EA(); a = RM(ea); break; }                    // LD A,(IX+d)

					ALU_XY_ROW(0x80, ALU_ADD)
					ALU_XY_ROW(0x88, ALU_ADC)
					ALU_XY_ROW(0x90, ALU_SUB)
					ALU_XY_ROW(0x98, ALU_SBC)
					ALU_XY_ROW(0xa0, ALU_AND)
					ALU_XY_ROW(0xa8, ALU_XOR)
					ALU_XY_ROW(0xb0, ALU_OR)
					ALU_XY_ROW(0xb8, ALU_CP)

					case 0xcb:                                                    // DDCB / FDCB page
					{
						XY_EA();
						op = ARG();
						z->icount -= cyc_xycb[op];
						uint32_t v = RM(ea);
						const uint32_t y = (op >> 3) & 7;
						switch (op >> 6)
						{
							case 0: v = op_rot(y, v, f); break;               // rotates and shifts
							case 1: f = op_bit(f, y, v, HI(ea)); break;      // BIT y,(IX+d)
							case 2: v &= ~(1u << y); break;                   // RES y,(IX+d)
							default: v |= 1u << y; break;                     // SET y,(IX+d)
						}
						if ((op >> 6) != 1)
						{
							// the undocumented forms also copy the result into a register
							switch (op & 7)
							{
								case 0: SET_B(v); break;
								case 1: SET_C(v); break;
								case 2: SET_D(v); break;
								case 3: SET_E(v); break;
								case 4: SET_H(v); break;
								case 5: SET_L(v); break;
								case 7: SET_A(v); break;
								default: break;
							}
							WM(ea, v);
						}
						break;
					}

					case 0xe1: POP(xy); XY_STORE(); break;                        // POP IX
					case 0xe3:                                                    // EX (SP),IX
					{
						const uint32_t v = RM16(sp);
						WM16(sp, xy);
						xy = wz = v;
						XY_STORE();
						break;
					}
					case 0xe5: PUSH(xy); break;                                   // PUSH IX
					case 0xe9: pc = xy; break;                                    // JP (IX)
					case 0xf9: sp = xy; break;                                    // LD SP,IX

					default:
						// no index meaning: the unprefixed instruction, for the prefix's cycles
						log_illegal_prefixed(z, pc);
						if ((op == 0xdd || op == 0xfd) && z->icount <= 0)
						{
							// a run of prefixes stops with the budget: the prefix just
							// fetched starts the next step, for the cycles it has paid
							pc = (pc - 1) & 0xffff;
							r--;
							break;
						}
						goto dispatch;
				}
				break;
		}
	} while (z->icount > 0);

	SYNC_OUT();
	return cycles - z->icount;
}

} // anonymous namespace

/* ----- life cycle ----- */

namespace {

void z80_init(running_device *device, cpu_irq_callback irqcallback)
{
	z80_state *z = get_safe_token(device);

	if (z80_flags_add == nullptr || z80_flags_sub == nullptr)
	{
		build_small_flag_tables();
		uint8_t *add = resource_pool_alloc_array<uint8_t>(&global_resource_pool, FLAG_TABLE_SIZE, __FILE__, __LINE__);
		uint8_t *sub = resource_pool_alloc_array<uint8_t>(&global_resource_pool, FLAG_TABLE_SIZE, __FILE__, __LINE__);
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
	z->after_ei = 0;
	// a reset ends HALT and disables interrupts until the program enables them
	z->halt = 0;
	z->iff1 = z->iff2 = 0;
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
			z->irq_state = uint8_t(info->i);
			if (z->daisy != nullptr)
				z->irq_state = uint8_t(z80daisy_scan_irq_state(z->daisy));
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

void copy_text(cpuinfo *info, const char *text)
{
	std::strncpy(info->s, text, DEVICE_INFO_STRING_SIZE - 1);
	info->s[DEVICE_INFO_STRING_SIZE - 1] = 0;
}

} // anonymous namespace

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

void z80_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z80_state *z = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:                    info->i = ENDIANNESS_LITTLE; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 8; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACE_PROGRAM: info->i = 0; break;
		case DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACE_IO:      info->i = 0; break;

		case CPUINFO_CONTEXT_SIZE:                      info->i = sizeof(z80_state); break;
		case CPUINFO_INPUT_LINES:                       info->i = 1; break;
		case CPUINFO_DEFAULT_IRQ_VECTOR:                info->i = 0xff; break;
		case CPUINFO_CLOCK_MULTIPLIER:                  info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER:                     info->i = 1; break;
		case CPUINFO_MIN_INSTRUCTION_BYTES:             info->i = 1; break;
		case CPUINFO_MAX_INSTRUCTION_BYTES:             info->i = 4; break;
		case CPUINFO_MIN_CYCLES:                        info->i = 2; break;
		case CPUINFO_MAX_CYCLES:                        info->i = 16; break;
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

		case DEVICE_INFO_NAME:         copy_text(info, "Z80"); break;
		case DEVICE_INFO_FAMILY:       copy_text(info, "Zilog Z80"); break;
		case DEVICE_INFO_VERSION:      copy_text(info, "3.9"); break;
		case DEVICE_INFO_SOURCE_FILE:  copy_text(info, "src/emu/cpu/z80/z80.c"); break;
		case DEVICE_INFO_CREDITS:      copy_text(info, "Z80 core of the drux project, written from the Zilog documentation"); break;

		case CPUINFO_STR_FLAGS:
			if (z != nullptr)
			{
				static const char letters[] = "SZYHXPNC";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (z->AF.b.l & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;
	}
}
