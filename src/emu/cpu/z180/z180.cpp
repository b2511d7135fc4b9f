// z180.cpp - the Zilog Z180 CPU core.
//
// The instruction set is the Z80's: the execute loop runs the Z80's shared
// pages (z80ops.h) over z180_variant, with accesses that put every program
// access through the MMU and every port access through the internal
// register window, and no WZ. The policy holds where the Z180 differs (CP,
// ADD/ADC/SBC of register pairs, BIT, the conditional jumps and calls that
// skip their operand, block I/O flags); RRCA, SCF, CCF, HALT, RETI, its own
// ED instructions and the R count of the index pages are written here.
//
// As in the Z80 core the registers live in locals for the whole timeslice;
// the state record is written back before memory accesses that reach a
// handler (what the handler writes is taken back at the end of the
// instruction, the PC at once), around port accesses, interrupt acceptance,
// the debugger hook and the DMA channels. After every
// instruction the loop clocks the timers (one tick per 20 cycles) and, while
// DMA is enabled, runs the channels.
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z180/z180dasm.h"
#include "emu/cpu/cpucore.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpu/z80/z80ops.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/pending.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

using namespace z80ops;

// The source file named in the save-state items and the information answers.

/* ----- cycle tables ----- */

// Base page; conditional instructions at their not-taken counts, prefixes 0.
// clang-format off
constexpr uint8_t cc_op[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  3,  9,  7,  4,  4,  4,  6,  3,  4,  7,  6,  4,  4,  4,  6,  3,
	/* 1 */  7,  9,  7,  4,  4,  4,  6,  3,  8,  7,  6,  4,  4,  4,  6,  3,
	/* 2 */  6,  9, 16,  4,  4,  4,  6,  4,  6,  7, 15,  4,  4,  4,  6,  3,
	/* 3 */  6,  9, 13,  4, 10, 10,  9,  3,  6,  7, 12,  4,  4,  4,  6,  3,
	/* 4 */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* 5 */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* 6 */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* 7 */  7,  7,  7,  7,  7,  7,  3,  7,  4,  4,  4,  4,  4,  4,  6,  4,
	/* 8 */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* A */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* B */  4,  4,  4,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  6,  4,
	/* C */  5,  9,  6,  9,  6, 11,  6, 11,  5,  9,  6,  0,  6, 16,  6, 11,
	/* D */  5,  9,  6, 10,  6, 11,  6, 11,  5,  3,  6,  9,  6,  0,  6, 11,
	/* E */  5,  9,  6, 16,  6, 11,  6, 11,  5,  3,  6,  3,  6,  0,  6, 11,
	/* F */  5,  9,  6,  3,  6, 11,  6, 11,  5,  4,  6,  3,  6,  0,  6, 11
};
// clang-format on

// CB page: BIT 6, BIT n,(HL) 9, the other register forms 7, (HL) 13.
constexpr std::array<uint8_t, 256> make_cc_cb()
{
	std::array<uint8_t, 256> t{};
	for (int op = 0; op < 256; op++)
	{
		const bool bit = op >= 0x40 && op < 0x80;
		const bool hl = (op & 7) == 6;
		t[op] = bit ? (hl ? 9 : 6) : (hl ? 13 : 7);
	}
	return t;
}
constexpr std::array<uint8_t, 256> cc_cb = make_cc_cb();

// ED page, the whole instruction; rows 8_, 9_ and C_-F_ are 6 throughout.
// clang-format off
constexpr uint8_t cc_ed[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 12, 13,  6,  6,  9,  6,  6,  6, 12, 13,  6,  6,  9,  6,  6,  6,
	/* 1 */ 12, 13,  6,  6,  9,  6,  6,  6, 12, 13,  6,  6,  9,  6,  6,  6,
	/* 2 */ 12, 13,  6,  6,  9,  6,  6,  6, 12, 13,  6,  6, 10,  6,  6,  6,
	/* 3 */ 12, 13,  6,  6,  9,  6,  6,  6, 12, 13,  6,  6,  9,  6,  6,  6,
	/* 4 */  9, 10, 10, 19,  6, 12,  6,  6,  9, 10, 10, 18, 17, 12,  6,  6,
	/* 5 */  9, 10, 10, 19,  6, 12,  6,  6,  9, 10, 10, 18, 17, 12,  6,  6,
	/* 6 */  9, 10, 10, 19,  6, 12,  6, 16,  9, 10, 10, 18, 17, 12,  6, 16,
	/* 7 */  9, 10, 10, 19, 12, 12,  8,  6,  9, 10, 10, 18, 17, 12,  6,  6,
	/* 8 */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* 9 */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* A */ 12, 12, 12, 12,  6,  6,  6,  6, 12, 12, 12, 12,  6,  6,  6,  6,
	/* B */ 12, 12, 12, 12,  6,  6,  6,  6, 12, 12, 12, 12,  6,  6,  6,  6,
	/* C */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* D */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* E */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* F */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6
};
// clang-format on

// DD and FD pages, the whole instruction; undefined slots 4, CB hands over
// to the DDCB table.
// clang-format off
constexpr uint8_t cc_xy[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4,  4,  4,  4,  4,  4,  4,  4,  4, 10,  4,  4,  4,  4,  4,  4,
	/* 1 */  4,  4,  4,  4,  4,  4,  4,  4,  4, 10,  4,  4,  4,  4,  4,  4,
	/* 2 */  4, 12, 19,  7,  9,  9, 15,  4,  4, 10, 18,  7,  9,  9,  9,  4,
	/* 3 */  4,  4,  4,  4, 18, 18, 15,  4,  4, 10,  4,  4,  4,  4,  4,  4,
	/* 4 */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* 5 */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* 6 */  9,  9,  9,  9,  9,  9, 14,  9,  9,  9,  9,  9,  9,  9, 14,  9,
	/* 7 */ 15, 15, 15, 15, 15, 15,  4, 15,  4,  4,  4,  4,  9,  9, 14,  4,
	/* 8 */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* 9 */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* A */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* B */  4,  4,  4,  4,  9,  9, 14,  4,  4,  4,  4,  4,  9,  9, 14,  4,
	/* C */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  0,  4,  4,  4,  4,
	/* D */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* E */  4, 12,  4, 19,  4, 14,  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,
	/* F */  4,  4,  4,  4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4
};
// clang-format on

// DDCB and FDCB page, by the last byte: BIT 15, the others 19.
constexpr std::array<uint8_t, 256> make_cc_xycb()
{
	std::array<uint8_t, 256> t{};
	for (int op = 0; op < 256; op++)
		t[op] = (op >= 0x40 && op < 0x80) ? 15 : 19;
	return t;
}
constexpr std::array<uint8_t, 256> cc_xycb = make_cc_xycb();

// Extra cycles by opcode: DJNZ and JR cc taken (8 - 6), block repeats,
// RET cc taken (10 - 5), JP cc (listed, not charged), CALL cc taken
// (16 - 6), the RST slots (the IM 1 and IM 0 entries subtract them) and
// RETI's slots on the ED page.
// clang-format off
constexpr uint8_t cc_ex[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 1 */  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 2 */  2,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,
	/* 3 */  2,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,
	/* 4 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 10,  0,  0,
	/* 5 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 10,  0,  0,
	/* 6 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 10,  0,  0,
	/* 7 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 10,  0,  0,
	/* 8 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* 9 */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* A */  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
	/* B */  4,  4,  4,  4,  0,  0,  0,  0,  4,  4,  4,  4,  0,  0,  0,  0,
	/* C */  5,  0,  3,  0, 10,  0,  0,  2,  5,  0,  3,  0, 10,  0,  0,  2,
	/* D */  5,  0,  3,  0, 10,  0,  0,  2,  5,  0,  3,  0, 10,  0,  0,  2,
	/* E */  5,  0,  3,  0, 10,  0,  0,  2,  5,  0,  3,  0, 10,  0,  0,  2,
	/* F */  5,  0,  3,  0, 10,  0,  0,  2,  5,  0,  3,  0, 10,  0,  0,  2
};
// clang-format on

// Guards against a slip while editing a grid.
static_assert(cc_op[0x76] == 3 && cc_op[0xcd] == 16 && cc_op[0xe3] == 16 && cc_op[0xcb] == 0, "base grid");
static_assert(cc_cb[0x46] == 9 && cc_cb[0x40] == 6 && cc_cb[0x06] == 13 && cc_cb[0xc7] == 7, "CB grid");
static_assert(cc_ed[0x2c] == 10 && cc_ed[0x76] == 8 && cc_ed[0x83] == 6 && cc_ed[0xb0] == 12, "ED grid");
static_assert(cc_xy[0xcb] == 0 && cc_xy[0x34] == 18 && cc_xy[0x21] == 12 && cc_xy[0x64] == 9, "index grid");
static_assert(cc_ex[0xff] == 2 && cc_ex[0xb3] == 4 && cc_ex[0xfc] == 10 && cc_ex[0x38] == 2, "extra grid");

/* ----- block I/O parity ----- */

// INI, OUTI and their repeats; IND, OUTD and theirs: [C & 3][value & 3].
constexpr uint8_t block_io_inc_parity[4][4] = { { 0, 0, 1, 0 }, { 0, 1, 0, 1 }, { 1, 0, 1, 1 }, { 0, 1, 1, 0 } };
constexpr uint8_t block_io_dec_parity[4][4] = { { 0, 1, 0, 0 }, { 1, 0, 0, 1 }, { 0, 0, 1, 0 }, { 0, 1, 0, 1 } };

// By B after its decrement.
// clang-format off
constexpr uint8_t block_io_b_parity[256] = {
	/*       0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F */
	/* 0 */  0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* 1 */  0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* 2 */  1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* 3 */  1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* 4 */  0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* 5 */  1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* 6 */  0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* 7 */  0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* 8 */  1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* 9 */  1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* A */  0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* B */  0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* C */  1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	/* D */  0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* E */  1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	/* F */  1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1
};
// clang-format on

/* ----- internal register bits ----- */

enum : uint8_t
{
	TCR_TDE0 = 0x01, TCR_TDE1 = 0x02, TCR_TIE0 = 0x10, TCR_TIE1 = 0x20,
	DSTAT_DE1 = 0x80, DSTAT_DE0 = 0x40, DSTAT_DIE0 = 0x04, DSTAT_DME = 0x01,
	DMODE_BURST = 0x04
};

enum
{
	SOURCE_INT0 = 0, SOURCE_TIMER0 = 3, SOURCE_TIMER1 = 4, SOURCE_DMA0 = 5
};

// Reset values of the internal registers.
constexpr std::array<uint8_t, 64> make_io_reset()
{
	std::array<uint8_t, 64> t{};
	t[Z180_CNTLA0] = t[Z180_CNTLA1] = 0x10;
	t[Z180_CNTLB0] = t[Z180_CNTLB1] = 0x07;
	t[Z180_CNTR] = 0x07;
	t[Z180_RLDR0L] = t[Z180_RLDR0H] = 0xff;
	t[Z180_CMR] = 0x7f;
	t[Z180_DSTAT] = 0x30;
	t[Z180_ITC] = 0x01;
	t[Z180_RCR] = 0xc0;
	t[Z180_CBAR_REG] = 0xf0;
	return t;
}
constexpr std::array<uint8_t, 64> io_reset = make_io_reset();

/* ----- register table and save state ----- */

// clang-format off
constexpr const char *ioreg_names[64] = {
	"CNTLA0", "CNTLA1", "CNTLB0", "CNTLB1", "STAT0", "STAT1", "TDR0", "TDR1",
	"RDR0", "RDR1", "CNTR", "TRDR", "TMDR0L", "TMDR0H", "RLDR0L", "RLDR0H",
	"TCR", "IO11", "ASEXT0", "ASEXT1", "TMDR1L", "TMDR1H", "RLDR1L", "RLDR1H",
	"FRC", "IO19", "ASTC0L", "ASTC0H", "ASTC1L", "ASTC1H", "CMR", "CCR",
	"SAR0L", "SAR0H", "SAR0B", "DAR0L", "DAR0H", "DAR0B", "BCR0L", "BCR0H",
	"MAR1L", "MAR1H", "MAR1B", "IAR1L", "IAR1H", "IAR1B", "BCR1L", "BCR1H",
	"DSTAT", "DMODE", "DCNTL", "IL", "ITC", "IO35", "RCR", "IO37",
	"CBR", "BBR", "CBAR", "IO3B", "IO3C", "IO3D", "OMCR", "IOCR"
};
// clang-format on

constexpr auto entry = cpu_state_row;

constexpr size_t STATE_ENTRIES = 93;

// Each entry is as wide as its field.
constexpr std::array<cpu_state_entry, STATE_ENTRIES> make_state_entries()
{
	std::array<cpu_state_entry, STATE_ENTRIES> t{};
	size_t n = 0;
	t[n++] = entry(Z180_PC,       "PC",        offsetof(z180_state, PC),    0xffff, 2, 0,          "%04X");
	t[n++] = entry(REG_GENPC,     "GENPC",     offsetof(z180_state, PC),    0xffff, 2, CSE_NOSHOW, "%04X");
	t[n++] = entry(REG_GENPCBASE, "GENPCBASE", offsetof(z180_state, prvpc), 0xffff, 4, CSE_NOSHOW, "%04X");
	t[n++] = entry(Z180_SP,       "SP",        offsetof(z180_state, SP),    0xffff, 2, 0,          "%04X");
	t[n++] = entry(REG_GENSP,     "GENSP",     offsetof(z180_state, SP),    0xffff, 2, CSE_NOSHOW, "%04X");
	t[n++] = entry(Z180_A, "A", offsetof(z180_state, AF) + 1, 0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_B, "B", offsetof(z180_state, BC) + 1, 0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_C, "C", offsetof(z180_state, BC),     0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_D, "D", offsetof(z180_state, DE) + 1, 0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_E, "E", offsetof(z180_state, DE),     0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_H, "H", offsetof(z180_state, HL) + 1, 0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_L, "L", offsetof(z180_state, HL),     0xff, 1, CSE_NOSHOW, "%02X");
	t[n++] = entry(Z180_AF,  "AF",  offsetof(z180_state, AF),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_BC,  "BC",  offsetof(z180_state, BC),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_DE,  "DE",  offsetof(z180_state, DE),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_HL,  "HL",  offsetof(z180_state, HL),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_IX,  "IX",  offsetof(z180_state, IX),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_IY,  "IY",  offsetof(z180_state, IY),  0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_AF2, "AF2", offsetof(z180_state, AF2), 0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_BC2, "BC2", offsetof(z180_state, BC2), 0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_DE2, "DE2", offsetof(z180_state, DE2), 0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_HL2, "HL2", offsetof(z180_state, HL2), 0xffff, 2, 0, "%04X");
	t[n++] = entry(Z180_R,    "R",    offsetof(z180_state, r_export), 0xff, 1, CSE_IMPORT | CSE_EXPORT, "%02X");
	t[n++] = entry(Z180_I,    "I",    offsetof(z180_state, I),    0xff, 1, 0, "%02X");
	t[n++] = entry(Z180_IM,   "IM",   offsetof(z180_state, IM),   0x03, 1, 0, "%1u");
	t[n++] = entry(Z180_IFF1, "IFF1", offsetof(z180_state, IFF1), 0x01, 1, 0, "%1u");
	t[n++] = entry(Z180_IFF2, "IFF2", offsetof(z180_state, IFF2), 0x01, 1, 0, "%1u");
	t[n++] = entry(Z180_HALT, "HALT", offsetof(z180_state, HALT), 0x01, 1, 0, "%1u");
	t[n++] = entry(Z180_IOLINES, "IOLINES", offsetof(z180_state, iolines_export), 0xffffff, 4,
	               CSE_IMPORT | CSE_EXPORT, "%06X");
	for (uint32_t reg = 0; reg < 64; reg++)
	{
		const bool mmu = reg == Z180_CBR_REG || reg == Z180_BBR_REG || reg == Z180_CBAR_REG;
		t[n++] = entry(Z180_IOREGS + reg, ioreg_names[reg], offsetof(z180_state, io_regs) + reg, 0xff, 1,
		               mmu ? CSE_IMPORT : 0, "%02X");
	}
	return t;
}
constexpr std::array<cpu_state_entry, STATE_ENTRIES> z180_state_entries = make_state_entries();
static_assert(z180_state_entries[STATE_ENTRIES - 1].index == 0x5c && z180_state_entries[28].index == 0x5d,
              "93 registers, the internal ones last");

inline z180_state *get_safe_token(running_device *device)
{
	return static_cast<z180_state *>(cpu_get_context(device));
}

void register_save_state(z180_state *z, running_device *device)
{
#define Z180_SAVE(name, field, size) { name, offsetof(z180_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		Z180_SAVE("cpustate->AF.w.l", AF, 2),   Z180_SAVE("cpustate->BC.w.l", BC, 2),
		Z180_SAVE("cpustate->DE.w.l", DE, 2),   Z180_SAVE("cpustate->HL.w.l", HL, 2),
		Z180_SAVE("cpustate->IX.w.l", IX, 2),   Z180_SAVE("cpustate->IY.w.l", IY, 2),
		Z180_SAVE("cpustate->PC.w.l", PC, 2),   Z180_SAVE("cpustate->SP.w.l", SP, 2),
		Z180_SAVE("cpustate->AF2.w.l", AF2, 2), Z180_SAVE("cpustate->BC2.w.l", BC2, 2),
		Z180_SAVE("cpustate->DE2.w.l", DE2, 2), Z180_SAVE("cpustate->HL2.w.l", HL2, 2),
		Z180_SAVE("cpustate->R", R, 1),         Z180_SAVE("cpustate->R2", R2, 1),
		Z180_SAVE("cpustate->IFF1", IFF1, 1),   Z180_SAVE("cpustate->IFF2", IFF2, 1),
		Z180_SAVE("cpustate->HALT", HALT, 1),   Z180_SAVE("cpustate->IM", IM, 1),
		Z180_SAVE("cpustate->I", I, 1),         Z180_SAVE("cpustate->nmi_state", nmi_state, 1),
		Z180_SAVE("cpustate->nmi_pending", nmi_pending, 1),
		Z180_SAVE("cpustate->irq_state[0]", irq_state[0], 1), Z180_SAVE("cpustate->irq_state[1]", irq_state[1], 1),
		Z180_SAVE("cpustate->irq_state[2]", irq_state[2], 1), Z180_SAVE("cpustate->after_EI", after_EI, 1),
	};
	// clang-format on
#undef Z180_SAVE
	static_assert(sizeof(rows) / sizeof(rows[0]) == 25, "25 save-state items");
	cpu_core_register_save(device, z, rows);
}

/* ----- the MMU and memory ----- */

// The logical page's physical base, wrapped at 20 bits when used.
void mmu_rebuild(z180_state *z)
{
	const uint32_t ba = z->io_regs[Z180_CBAR_REG] & 0x0f;
	const uint32_t ca = z->io_regs[Z180_CBAR_REG] >> 4;
	for (uint32_t page = 0; page < 16; page++)
	{
		uint32_t base = page << 12;
		if (page >= ba)
			base += uint32_t((page >= ca) ? z->io_regs[Z180_CBR_REG] : z->io_regs[Z180_BBR_REG]) << 12;
		z->mmu_page[page] = base;
	}
}

Z80_INLINE uint32_t translate(const z180_state *z, uint32_t logical)
{
	return (z->mmu_page[(logical >> 12) & 15] + (logical & 0xfff)) & 0xfffff;
}

// On the state record, for the interrupt code.
uint32_t read16(z180_state *z, uint32_t logical)
{
	const uint32_t lo = memory_read_byte_8le(z->program, translate(z, logical));
	const uint32_t hi = memory_read_byte_8le(z->program, translate(z, (logical + 1) & 0xffff));
	return lo | (hi << 8);
}

void push(z180_state *z, uint32_t value)
{
	z->SP = uint16_t(z->SP - 2);
	memory_write_byte_8le(z->program, translate(z, z->SP), uint8_t(value));
	memory_write_byte_8le(z->program, translate(z, (z->SP + 1) & 0xffff), uint8_t(value >> 8));
}

/* ----- messages ----- */

inline bool logging_on(const z180_state *z)
{
	return z->device->machine->voxa_data->logerror_callback_list != nullptr;
}

uint32_t opcode_byte(z180_state *z, uint32_t logical)
{
	return direct_read_decrypted_byte(z->program, translate(z, logical & 0xffff));
}

__attribute__((noinline, cold)) void log_illegal_ed(z180_state *z, uint32_t pc)
{
	if (logging_on(z))
		logerror("Z180 '%s' ill. opcode $ed $%02x\n", dynstr_text(&z->device->tag), opcode_byte(z, pc - 1));
}

__attribute__((noinline, cold)) void log_illegal_prefixed(z180_state *z, uint32_t pc)
{
	if (logging_on(z))
		logerror("Z180 '%s' ill. opcode $%02x $%02x\n", dynstr_text(&z->device->tag), opcode_byte(z, pc - 1),
		         opcode_byte(z, pc));
}

/* ----- interrupts ----- */

// Leaves HALT behind it; SLP leaves PC after itself already.
void leave_halt(z180_state *z)
{
	if (z->HALT == 1)
		z->PC = uint16_t(z->PC + 1);
	z->HALT = 0;
}

// Sources 0-2 are INT0-INT2, 3 and 4 the timers, 5 DMA channel 0, up to 9.
// The caller has checked IFF1 and written its registers back.
__attribute__((noinline)) void take_irq(z180_state *z, int source)
{
	z->prvpc = ~0u;
	leave_halt(z);
	z->IFF1 = z->IFF2 = 0;

	if (source != SOURCE_INT0)
	{
		const uint32_t offset = ((z->io_regs[Z180_IL] & 0xe0) + 2 * source - 2) & 0xff;
		push(z, z->PC);
		z->PC = uint16_t(read16(z, (uint32_t(z->I) << 8) | offset));
		z->icount -= z->cycles_op[0xcd];
		return;
	}

	const uint32_t vector = uint32_t((z->daisy != nullptr) ? z80daisy_call_ack_device(z->daisy)
	                                                      : (*z->irq_callback)(z->device, 0));
	if (z->IM == 2)
	{
		push(z, z->PC);
		z->PC = uint16_t(read16(z, (uint32_t(z->I) << 8) | (vector & 0xff)));
		z->icount -= z->cycles_op[0xcd];
	}
	else if (z->IM == 1)
	{
		push(z, z->PC);
		z->PC = 0x0038;
		z->icount -= z->cycles_op[0xff] - z->cycles_ex[0xff];
	}
	else
		switch (vector & 0xff0000)
		{
			case 0xc30000:   // JP
				z->PC = uint16_t(vector);
				z->icount -= z->cycles_op[0xc3] - z->cycles_ex[0xff];
				break;
			case 0xcd0000:   // CALL
				push(z, z->PC);
				z->PC = uint16_t(vector);
				z->icount -= z->cycles_op[0xcd] - z->cycles_ex[0xff];
				break;
			default:         // RST: the restart address indexes the tables
				push(z, z->PC);
				z->PC = uint16_t(vector & 0x38);
				z->icount -= z->cycles_op[z->PC] - z->cycles_ex[z->PC];
				break;
		}
}

__attribute__((noinline)) void take_nmi(z180_state *z)
{
	z->prvpc = ~0u;
	leave_halt(z);
	z->io_regs[Z180_DSTAT] &= ~DSTAT_DME;
	z->IFF2 = z->IFF1;
	z->IFF1 = 0;
	push(z, z->PC);
	z->icount -= 11;
	z->PC = 0x0066;
	z->nmi_pending = 0;
}

/* ----- internal I/O registers ----- */

inline bool internal_port(const z180_state *z, uint32_t port)
{
	return ((port ^ z->io_regs[Z180_IOCR]) & 0xffc0) == 0;
}

void prt_toggle(z180_state *z, int n)
{
	if (z->prt_read_toggle[n] == 0)
		z->prt_read_toggle[n] = 1;
	else
	{
		z->prt_read_toggle[n] = 0;
		z->prt_tif[n] = 0;
	}
}

uint32_t prt_read_low(z180_state *z, int n)
{
	const uint32_t value = z->prt_count[n] & 0xff;
	if (!(z->io_regs[Z180_TCR] & (TCR_TDE0 << n)))
	{
		z->prt_high_latch[n] = uint8_t(z->prt_count[n] >> 8);
		z->prt_latched |= uint8_t(1 << n);
	}
	prt_toggle(z, n);
	return value;
}

uint32_t prt_read_high(z180_state *z, int n)
{
	uint32_t value;
	if (z->prt_latched & (1 << n))
	{
		value = z->prt_high_latch[n];
		z->prt_latched &= uint8_t(~(1 << n));
	}
	else
		value = z->prt_count[n] >> 8;
	prt_toggle(z, n);
	return value;
}

uint32_t internal_io_r(z180_state *z, uint32_t port)
{
	const uint32_t external = memory_read_byte_8le(z->io, port);
	const uint32_t base = z->io_regs[Z180_IOCR] & 0xc0;
	const uint32_t reg = ((port & base) == base) ? port - base : port;
	if (reg > 0x3f)
		return external;
	const uint8_t stored = z->io_regs[reg];
	switch (reg)
	{
		case Z180_STAT0:  return stored | 0x02;
		case Z180_TMDR0L: return prt_read_low(z, 0);
		case Z180_TMDR0H: return prt_read_high(z, 0);
		case Z180_TMDR1L: return prt_read_low(z, 1);
		case Z180_TMDR1H: return prt_read_high(z, 1);
		case Z180_TCR:
		{
			const uint32_t value = stored | (z->prt_tif[0] << 6) | (z->prt_tif[1] << 7);
			prt_toggle(z, 0);
			prt_toggle(z, 1);
			return value;
		}
		case Z180_CMR:    return stored & 0x80;
		case Z180_SAR0B: case Z180_DAR0B: case Z180_MAR1B: case Z180_IAR1B: return stored & 0x0f;
		case Z180_DSTAT:  return stored & 0xfd;
		case Z180_DMODE:  return stored & 0x3e;
		case Z180_IL:     return stored & 0xe0;
		case Z180_ITC:    return stored & 0xc7;
		case Z180_RCR:    return stored & 0xc3;
		default:          return stored;
	}
}

// The bits a write changes, 0 for those with their own rule.
constexpr std::array<uint8_t, 64> make_write_masks()
{
	std::array<uint8_t, 64> t{};
	for (int reg = 0; reg < 64; reg++)
		t[reg] = 0xff;
	t[Z180_STAT0] = 0x09;
	t[Z180_STAT1] = 0x0d;
	t[Z180_CNTR] = 0x7f;
	t[Z180_TCR] = 0x3f;
	t[Z180_ASEXT0] = t[Z180_ASEXT1] = 0xfd;
	t[Z180_CMR] = 0x80;
	t[Z180_SAR0B] = t[Z180_DAR0B] = t[Z180_MAR1B] = t[Z180_IAR1B] = 0x0f;
	t[Z180_DSTAT] = 0xcc;
	t[Z180_DMODE] = 0x3e;
	t[Z180_IL] = 0xe0;
	t[Z180_ITC] = 0x87;
	t[Z180_RCR] = 0xc3;
	return t;
}
constexpr std::array<uint8_t, 64> write_masks = make_write_masks();

void internal_io_w(z180_state *z, uint32_t port, uint32_t value)
{
	memory_write_byte_8le(z->io, port, uint8_t(value));
	const uint32_t base = z->io_regs[Z180_IOCR] & 0xc0;
	const uint32_t reg = ((port & base) == base) ? port - base : port;
	if (reg > 0x3f)
		return;
	const uint8_t mask = write_masks[reg];
	z->io_regs[reg] = uint8_t((z->io_regs[reg] & ~mask) | (value & mask));
	switch (reg)
	{
		case Z180_TMDR0L: z->prt_count[0] = uint16_t((z->prt_count[0] & 0xff00) | value); break;
		case Z180_TMDR0H: z->prt_count[0] = uint16_t((z->prt_count[0] & 0x00ff) | (value << 8)); break;
		case Z180_TMDR1L: z->prt_count[1] = uint16_t((z->prt_count[1] & 0xff00) | value); break;
		case Z180_TMDR1H: z->prt_count[1] = uint16_t((z->prt_count[1] & 0x00ff) | (value << 8)); break;
		case Z180_DSTAT:
			// an enable written with its write-enable bit clear starts the channels
			if ((value & 0xa0) == 0x80 || (value & 0x50) == 0x40)
				z->io_regs[Z180_DSTAT] |= DSTAT_DME;
			break;
		case Z180_CBR_REG: case Z180_BBR_REG: case Z180_CBAR_REG: mmu_rebuild(z); break;
		default: break;
	}
}

uint32_t port_in(z180_state *z, uint32_t port)
{
	return internal_port(z, port) ? internal_io_r(z, port) : memory_read_byte_8le(z->io, port);
}

void port_out(z180_state *z, uint32_t port, uint32_t value)
{
	if (internal_port(z, port))
		internal_io_w(z, port, value);
	else
		memory_write_byte_8le(z->io, port, uint8_t(value));
}

/* ----- timers and DMA ----- */

// One tick of both timers; the timer interrupt it requests, or 0.
__attribute__((noinline)) int prt_tick(z180_state *z, uint32_t after_ei)
{
	const uint8_t tcr = z->io_regs[Z180_TCR];
	for (int n = 0; n < 2; n++)
		if (tcr & (TCR_TDE0 << n))
		{
			z->prt_count[n]--;
			if (z->prt_count[n] == 0)
			{
				const int reload = (n == 0) ? Z180_RLDR0L : Z180_RLDR1L;
				z->prt_tif[n] = 1;
				z->prt_count[n] = uint16_t(z->io_regs[reload] | (z->io_regs[reload + 1] << 8));
			}
		}
	if (!z->IFF1 || after_ei)
		return 0;
	if ((tcr & TCR_TIE0) && z->prt_tif[0])
		return SOURCE_TIMER0;
	if ((tcr & TCR_TIE1) && z->prt_tif[1])
		return SOURCE_TIMER1;
	return 0;
}

// A tick once 20 cycles have passed since the reference.
Z80_INLINE int prt_check(z180_state *z, int32_t &tick_ref, uint32_t after_ei)
{
	if (tick_ref - z->icount < 20)
		return 0;
	tick_ref -= 20;
	return prt_tick(z, after_ei);
}

uint32_t get_address(const z180_state *z, int low)
{
	return z->io_regs[low] | (z->io_regs[low + 1] << 8) | (z->io_regs[low + 2] << 16);
}

void put_address(z180_state *z, int low, uint32_t address)
{
	z->io_regs[low] = uint8_t(address);
	z->io_regs[low + 1] = uint8_t(address >> 8);
	z->io_regs[low + 2] = uint8_t(address >> 16);
}

// Channel 0: one byte in cycle-steal mode, BCR0 / 2 bytes in burst mode
// (each step uses up two of its allowance).
__attribute__((noinline)) void dma0_run(z180_state *z)
{
	address_space *program = z->program;
	uint32_t sar = get_address(z, Z180_SAR0L);
	uint32_t dar = get_address(z, Z180_DAR0L);
	uint32_t bcr = z->io_regs[Z180_BCR0L] | (z->io_regs[Z180_BCR0H] << 8);
	const uint8_t dmode = z->io_regs[Z180_DMODE];
	int32_t allowance = (dmode & DMODE_BURST) ? int32_t(bcr) : 1;

	if (bcr == 0)
	{
		z->io_regs[Z180_DSTAT] &= ~DSTAT_DE0;
		return;
	}
	while (allowance > 0)
	{
		if (bcr == 1)
			z->IOLINES |= Z180_TEND0;
		allowance--;
		const bool request = (z->IOLINES & Z180_DREQ0) != 0;
		bool io_moved = false;
		switch (dmode & 0x3c)
		{
			case 0x00: memory_write_byte_8le(program, dar++, memory_read_byte_8le(program, sar++)); break;
			case 0x04: memory_write_byte_8le(program, dar++, memory_read_byte_8le(program, sar--)); break;
			case 0x08: memory_write_byte_8le(program, dar++, memory_read_byte_8le(program, sar)); break;
			case 0x10: memory_write_byte_8le(program, dar--, memory_read_byte_8le(program, sar++)); break;
			case 0x14: memory_write_byte_8le(program, dar--, memory_read_byte_8le(program, sar--)); break;
			case 0x18: memory_write_byte_8le(program, dar--, memory_read_byte_8le(program, sar)); break;
			case 0x20: memory_write_byte_8le(program, dar, memory_read_byte_8le(program, sar++)); break;
			case 0x24: memory_write_byte_8le(program, dar, memory_read_byte_8le(program, sar--)); break;
			case 0x0c:
				if (request)
				{
					memory_write_byte_8le(program, dar++, uint8_t(port_in(z, sar & 0xffff)));
					io_moved = true;
				}
				break;
			case 0x1c:
				if (request)
				{
					memory_write_byte_8le(program, dar--, uint8_t(port_in(z, sar & 0xffff)));
					io_moved = true;
				}
				break;
			case 0x30:
				if (request)
				{
					port_out(z, dar & 0xffff, memory_read_byte_8le(program, sar++));
					io_moved = true;
				}
				break;
			case 0x34:
				if (request)
				{
					port_out(z, dar & 0xffff, memory_read_byte_8le(program, sar--));
					io_moved = true;
				}
				break;
			default: break;   // 0x28, 0x2c, 0x38, 0x3c move nothing
		}
		if (io_moved && (z->io_regs[Z180_DCNTL] & 0x01))
		{
			// an edge-triggered request is used up by its byte
			z->IOLINES &= ~Z180_DREQ0;
			allowance = -1;
		}
		else
			allowance--;
		bcr = (bcr - 1) & 0xffff;
		z->icount -= 6;
		if (z->icount < 0)
			break;
	}
	put_address(z, Z180_SAR0L, sar);
	put_address(z, Z180_DAR0L, dar);
	z->io_regs[Z180_BCR0L] = uint8_t(bcr);
	z->io_regs[Z180_BCR0H] = uint8_t(bcr >> 8);

	if (bcr == 0)
	{
		z->IOLINES &= ~Z180_TEND0;
		z->io_regs[Z180_DSTAT] &= ~DSTAT_DE0;
		if ((z->io_regs[Z180_DSTAT] & DSTAT_DIE0) && z->IFF1)
			take_irq(z, SOURCE_DMA0);
	}
}

// Channel 1: one byte between memory and the I/O space per request.
__attribute__((noinline)) void dma1_step(z180_state *z)
{
	if (!(z->IOLINES & Z180_DREQ1))
		return;
	uint32_t bcr = z->io_regs[Z180_BCR1L] | (z->io_regs[Z180_BCR1H] << 8);
	if (bcr == 0)
	{
		z->io_regs[Z180_DSTAT] &= ~DSTAT_DE1;
		return;
	}
	if (bcr == 1)
		z->IOLINES |= Z180_TEND1;

	uint32_t mar = get_address(z, Z180_MAR1L);
	const uint32_t iar = z->io_regs[Z180_IAR1L] | (z->io_regs[Z180_IAR1H] << 8);
	const uint8_t dcntl = z->io_regs[Z180_DCNTL];
	switch (dcntl & 3)
	{
		case 0: memory_write_byte_8le(z->io, iar, memory_read_byte_8le(z->program, mar++)); break;
		case 1: memory_write_byte_8le(z->io, iar, memory_read_byte_8le(z->program, mar--)); break;
		case 2: memory_write_byte_8le(z->program, mar++, memory_read_byte_8le(z->io, iar)); break;
		default: memory_write_byte_8le(z->program, mar--, memory_read_byte_8le(z->io, iar)); break;
	}
	if (dcntl & 0x02)
		z->IOLINES &= ~Z180_DREQ1;
	put_address(z, Z180_MAR1L, mar);
	bcr = (bcr - 1) & 0xffff;
	z->io_regs[Z180_BCR1L] = uint8_t(bcr);
	z->io_regs[Z180_BCR1H] = uint8_t(bcr >> 8);
	z->icount -= 6;
}

/* ----- 16-bit arithmetic: Y and X cleared ----- */

Z80_INLINE uint32_t op_add16(uint32_t dst, uint32_t src, uint32_t &f)
{
	const uint32_t sum = dst + src;
	f = (f & (SF | ZF | VF)) | (((dst ^ sum ^ src) >> 8) & HF) | ((sum >> 16) & CF);
	return sum & 0xffff;
}

Z80_INLINE uint32_t op_adc16(uint32_t hl, uint32_t rr, uint32_t &f)
{
	const uint32_t res = hl + rr + (f & CF);
	f = ((res >> 16) & CF) | (((rr ^ hl ^ 0x8000) & (rr ^ res) & 0x8000) >> 13) | ((res >> 8) & SF) |
	    (((hl ^ res ^ rr) >> 8) & HF) | (((res & 0xffff) == 0) ? ZF : 0);
	return res & 0xffff;
}

Z80_INLINE uint32_t op_sbc16(uint32_t hl, uint32_t rr, uint32_t &f)
{
	const uint32_t res = hl - rr - (f & CF);
	f = ((res >> 16) & CF) | (((hl ^ rr) & (hl ^ res) & 0x8000) >> 13) | ((res >> 8) & SF) |
	    (((hl ^ res ^ rr) >> 8) & HF) | NF | (((res & 0xffff) == 0) ? ZF : 0);
	return res & 0xffff;
}

// Flags of INI, IND, OUTI, OUTD and their repeats; b is the new B.
Z80_INLINE uint32_t block_io_flags(uint32_t b, uint32_t c, uint32_t value, int step)
{
	uint32_t f = z80_flags_sz[b];
	if (value & 0x80)
		f |= NF;
	if ((int32_t(c) + int32_t(value) + step) & 0x100)
		f |= HF | CF;
	const uint8_t(&parity)[4][4] = (step > 0) ? block_io_inc_parity : block_io_dec_parity;
	if ((parity[c & 3][value & 3] ^ block_io_b_parity[b] ^ (c >> 2) ^ (value >> 2)) & 1)
		f |= PF;
	return f;
}

/* ----- fetches and data through the MMU ----- */

// Every access takes the execute loop's out() and in(): a byte outside the
// direct region or a data access that reaches a handler stores the locals
// before it and loads them after, so that the handler sees the current
// registers and may change them. Each byte of a word is translated on its own.
template<bool Decrypted, class Out, class In>
Z80_INLINE uint32_t fetch_byte(const z180_state *z, address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t v = cpu_fetch_byte_synced<Decrypted>(program, translate(z, pc), out, in);
	pc = (pc + 1) & 0xffff;
	return v;
}

template<class Out, class In>
Z80_INLINE uint32_t fetch_arg16(const z180_state *z, address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t lo = fetch_byte<false>(z, program, pc, out, in);
	const uint32_t hi = fetch_byte<false>(z, program, pc, out, in);
	return lo | (hi << 8);
}

template<class Out, class In>
Z80_INLINE uint32_t read_mem(const z180_state *z, address_space *program, uint32_t addr, Out &out, In &in)
{
	return cpu_read_byte_synced(program, translate(z, addr), out, in);
}

template<class Out, class In>
Z80_INLINE void write_mem(const z180_state *z, address_space *program, uint32_t addr, uint32_t value, Out &out,
                          In &in)
{
	cpu_write_byte_synced(program, translate(z, addr), uint8_t(value), out, in);
}

/* ----- the execute loop: the hooks of the shared instruction bodies ----- */

#define ARG()        fetch_byte<false>(z, program, pc, sync_out, sync_in)
#define ARG16()      fetch_arg16(z, program, pc, sync_out, sync_in)
#define RM(addr)     read_mem(z, program, (addr), sync_out, sync_in)
#define WM(addr, v)  write_mem(z, program, (addr), (v), sync_out, sync_in)
#define FETCH_OP()   fetch_byte<true>(z, program, pc, sync_out, sync_in)

#define SYNC_OUT() \
	do { \
		z->PC = uint16_t(pc); z->SP = uint16_t(sp); z->AF = uint16_t((a << 8) | f); z->BC = uint16_t(bc); \
		z->DE = uint16_t(de); z->HL = uint16_t(hl); z->IX = uint16_t(ix); z->IY = uint16_t(iy); \
		z->R = uint8_t(r); z->after_EI = uint8_t(after_ei); \
	} while (0)
#define SYNC_IN() \
	do { \
		pc = z->PC; sp = z->SP; a = z->AF >> 8; f = z->AF & 0xff; bc = z->BC; de = z->DE; hl = z->HL; \
		ix = z->IX; iy = z->IY; r = z->R; after_ei = z->after_EI; \
	} while (0)

// What a memory handler is shown and may write, beside the PC.
#define Z180_SHOWN(X) \
	X(0, z->SP, sp, sp = v) X(1, z->AF, (a << 8) | f, (a = v >> 8, f = v & 0xff)) X(2, z->BC, bc, bc = v) \
	X(3, z->DE, de, de = v) X(4, z->HL, hl, hl = v) X(5, z->IX, ix, ix = v) X(6, z->IY, iy, iy = v) \
	X(7, z->R, r, r = v) X(8, z->after_EI, after_ei, after_ei = v)
#define TAKE_HANDLER_WRITES() CPU_TAKE_REGISTERS(z->view, Z180_SHOWN)

// Port handlers see every register and may change them.
#define PORT_IN(var, port) \
	uint32_t var; \
	{ \
		const uint32_t port_ = (port); \
		TAKE_HANDLER_WRITES(); \
		SYNC_OUT(); \
		var = port_in(z, port_); \
		SYNC_IN(); \
	}
#define PORT_OUT(port, value) \
	{ \
		const uint32_t port_ = (port); \
		const uint32_t value_ = uint8_t(value); \
		TAKE_HANDLER_WRITES(); \
		SYNC_OUT(); \
		port_out(z, port_, value_); \
		SYNC_IN(); \
	}

// The variant policy of the shared pages (z80ops.h): every flag of BIT but
// H and C from the table entry of the tested bit; CP takes Y and X from the
// difference; JP cc and CALL cc skip an operand not taken; no WZ.
struct z180_variant
{
	using state = z180_state;
	static constexpr bool has_wz = false;
	static constexpr bool reads_untaken = false;   // JP cc and CALL cc skip an operand not taken

	static Z80_INLINE uint32_t bit(uint32_t f, uint32_t n, uint32_t v, uint32_t)
	{
		return (f & CF) | HF | z80_flags_sz_bit[v & (1u << n)];
	}
	// CP takes Y and X from the difference
	static Z80_INLINE uint32_t cp(uint32_t a, uint32_t v, const uint8_t *fsub) { return fsub[(a << 8) | ((a - v) & 0xff)]; }
	static Z80_INLINE uint32_t add16(uint32_t d, uint32_t s, uint32_t &f, uint32_t &) { return op_add16(d, s, f); }
	static Z80_INLINE uint8_t &iff1(state *z) { return z->IFF1; }
	static Z80_INLINE uint8_t &iff2(state *z) { return z->IFF2; }
	static Z80_INLINE uint8_t &im(state *z) { return z->IM; }
	static Z80_INLINE uint8_t &i(state *z) { return z->I; }
	static Z80_INLINE uint8_t &r2(state *z) { return z->R2; }
	static Z80_INLINE void ex_af(state *z, uint32_t &a, uint32_t &f)
	{
		const uint32_t t = z->AF2;
		z->AF2 = uint16_t((a << 8) | f);
		a = (t >> 8) & 0xff;
		f = t & 0xff;
	}
	static Z80_INLINE void exx(state *z, uint32_t &bc, uint32_t &de, uint32_t &hl)
	{
		uint32_t t = z->BC2; z->BC2 = uint16_t(bc); bc = t;
		t = z->DE2; z->DE2 = uint16_t(de); de = t;
		t = z->HL2; z->HL2 = uint16_t(hl); hl = t;
	}
	static Z80_INLINE uint32_t adc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &) { return op_adc16(hl, rr, f); }
	static Z80_INLINE uint32_t sbc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &) { return op_sbc16(hl, rr, f); }
	static Z80_INLINE uint32_t block_in_flags(uint32_t bc, uint32_t, uint32_t v, int step)
	{
		return block_io_flags(HI(bc), LO(bc), v, step);
	}
	static Z80_INLINE uint32_t block_out_flags(uint32_t bc, uint32_t, uint32_t v, int step)
	{
		return block_io_flags(HI(bc), LO(bc), v, step);
	}
};


// IN0 r,(n) and OUT0 (n),r: port n with high byte 0; flags unchanged.
#define IN0(SET) { const uint32_t n_ = ARG(); PORT_IN(v_, n_); SET(v_); }
#define OUT0(value) { const uint32_t n_ = ARG(); PORT_OUT(n_, value); }
#define TST(value) { f = z80_flags_szp[a & (value)] | HF; }
#define MLT(rr) { rr = HI(rr) * LO(rr); }
// OTIM and OTDM: port C alone, C and HL step together.
#define OTIM(step) \
	{ \
		bc = (bc - 0x100) & 0xffff; \
		const uint32_t v_ = RM(hl); \
		PORT_OUT(LO(bc), v_); \
		hl = (hl + (step)) & 0xffff; \
		SET_C((LO(bc) + (step)) & 0xff); \
		f = NF | ((HI(bc) == 0) ? ZF : 0); \
	}

// Runs instructions until the slice ends. With Hooked it calls the debugger
// hook before each one and returns true, with the registers stored, as soon
// as the debugger has turned the hook off, for the plain loop to go on.
template<bool Hooked>
__attribute__((noinline)) bool execute_loop(z180_state *const z, int32_t &tick_ref)
{
	running_device *const device = z->device;
	address_space *const program = z->program;
	const uint8_t *const cyc_op = z->cycles_op;
	const uint8_t *const cyc_cb = z->cycles_cb;
	const uint8_t *const cyc_ed = z->cycles_ed;
	const uint8_t *const cyc_xy = z->cycles_xy;
	const uint8_t *const cyc_xycb = z->cycles_xycb;
	const uint8_t *const cyc_ex = z->cycles_ex;
	const uint8_t *const fadd = z->flags_add;
	const uint8_t *const fsub = z->flags_sub;
	const uint32_t *const debug_flags = &device->machine->debug_flags;

	uint32_t pc, sp, a, f, bc, de, hl, ix, iy, r, after_ei;
	uint32_t op, xy = 0;
	bool xyiy = false;
	SYNC_IN();
	const auto sync_out = [&]() DRUX_ALWAYS_INLINE {
		z->PC = uint16_t(pc);
		CPU_SHOW_REGISTERS(z->view, Z180_SHOWN);
	};
	const auto sync_in = [&]() DRUX_ALWAYS_INLINE { pc = z->PC; };
	const auto rm = [&](uint32_t addr) DRUX_ALWAYS_INLINE { return uint32_t(RM(addr)); };
	const auto wm = [&](uint32_t addr, uint32_t v) DRUX_ALWAYS_INLINE { WM(addr, v); };
	const auto arg = [&]() DRUX_ALWAYS_INLINE { return uint32_t(ARG()); };
	const auto arg16 = [&]() DRUX_ALWAYS_INLINE { return uint32_t(ARG16()); };
	const auto in_port = [&](uint32_t port) DRUX_ALWAYS_INLINE {
		PORT_IN(v, port);
		return v;
	};
	const auto out_port = [&](uint32_t port, uint32_t value) DRUX_ALWAYS_INLINE { PORT_OUT(port, value); };
	uint32_t no_wz = 0;

	for (;;)
	{
		if (Hooked && __builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) == 0, 0))
		{
			SYNC_OUT();
			return true;
		}

		// The path of this pass, by DSTAT: no DMA, channel 0 in burst mode
		// between instructions, or the channels after every instruction.
		const uint8_t dstat = z->io_regs[Z180_DSTAT];
		bool cycle_steal = false;
		if (__builtin_expect(!(dstat & DSTAT_DME), 1))
		{
			if (z->icount <= 0)
				break;
		}
		else if ((dstat & DSTAT_DE0) && (z->io_regs[Z180_DMODE] & DMODE_BURST))
		{
			SYNC_OUT();
			if (Hooked)
				debug_cpu_instruction_hook(device, z->PC);
			dma0_run(z);
			if (const int source = prt_check(z, tick_ref, z->after_EI))
				take_irq(z, source);
			SYNC_IN();
			if (z->icount <= 0)
				break;
		}
		else
			cycle_steal = true;

		/* ----- one instruction ----- */
		if (__builtin_expect((z->irq_state[0] | z->irq_state[1] | z->irq_state[2]) != 0, 0) && z->IFF1 &&
		    !after_ei)
		{
			const int source = z->irq_state[0] ? 0 : z->irq_state[1] ? 1 : 2;
			SYNC_OUT();
			take_irq(z, source);
			SYNC_IN();
		}
		after_ei = 0;
		z->prvpc = pc;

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
		if (base_page<z180_variant>(op, z, pc, sp, a, f, bc, de, hl, no_wz, after_ei, rm, wm, arg, arg16, in_port, out_port, fadd,
		                  fsub, cyc_ex))
		{
		}
		else switch (op)
		{

			case 0x0f:                                                           // RRCA
				f = (f & (SF | ZF | PF)) | (a & (YF | XF | CF));
				a = ((a >> 1) | (a << 7)) & 0xff;
				break;
			case 0x37: f = (f & (SF | ZF | PF)) | CF | (a & (YF | XF)); break;   // SCF
			case 0x3f:                                                           // CCF
				f = ((f & (SF | ZF | PF | CF)) | ((f & CF) << 4) | (a & (YF | XF))) ^ CF;
				break;
			case 0x76:                                                           // HALT
				pc = (pc - 1) & 0xffff;
				z->HALT = 1;
				if (!after_ei && z->icount > 0)
				{
					// the rest of the slice, in steps of 3 cycles
					const int32_t n = (z->icount + 2) / 3;
					r += uint32_t(n);
					z->icount -= 3 * n;
				}
				break;

			case 0xcb:                                                           // CB page
				r++;
				op = FETCH_OP();
				z->icount -= cyc_cb[op];
				cb_page<z180_variant>(op, a, f, bc, de, hl, 0, rm, wm);
				break;

			case 0xed:                                                           // ED page
				r++;
				op = FETCH_OP();
				z->icount -= cyc_ed[op];
				if (ed_page<z180_variant>(op, z, pc, sp, a, f, bc, de, hl, no_wz, r, rm, wm, arg16, in_port, out_port, fsub, cyc_ex))
					break;
				switch (op)
				{
					/* the Z180's own */
					case 0x00: IN0(SET_B); break;                                // IN0 B,(n)
					case 0x08: IN0(SET_C); break;                                // IN0 C,(n)
					case 0x10: IN0(SET_D); break;                                // IN0 D,(n)
					case 0x18: IN0(SET_E); break;                                // IN0 E,(n)
					case 0x20: IN0(SET_H); break;                                // IN0 H,(n)
					case 0x28: IN0(SET_L); break;                                // IN0 L,(n)
					case 0x30: IN0((void)); break;                               // IN0 (n)
					case 0x38: IN0(SET_A); break;                                // IN0 A,(n)
					case 0x01: OUT0(HI(bc)); break;                              // OUT0 (n),B
					case 0x09: OUT0(LO(bc)); break;                              // OUT0 (n),C
					case 0x11: OUT0(HI(de)); break;                              // OUT0 (n),D
					case 0x19: OUT0(LO(de)); break;                              // OUT0 (n),E
					case 0x21: OUT0(HI(hl)); break;                              // OUT0 (n),H
					case 0x29: OUT0(LO(hl)); break;                              // OUT0 (n),L
					case 0x31: OUT0(0); break;                                   // OUT0 (n),0
					case 0x39: OUT0(a); break;                                   // OUT0 (n),A
					case 0x04: TST(HI(bc)); break;                               // TST B
					case 0x0c: TST(LO(bc)); break;                               // TST C
					case 0x14: TST(HI(de)); break;                               // TST D
					case 0x1c: TST(LO(de)); break;                               // TST E
					case 0x24: TST(HI(hl)); break;                               // TST H
					case 0x2c: TST(LO(hl)); break;                               // TST L
					case 0x34: TST(RM(hl)); break;                               // TST (HL)
					case 0x3c: TST(a); break;                                    // TST A
					case 0x64: TST(ARG()); break;                                // TST n
					case 0x74:                                                   // TSTIO n
					{
						const uint32_t n = ARG();
						PORT_IN(v, LO(bc));
						f = (f & CF) | z80_flags_szp[n & v];
						break;
					}
					case 0x4c: MLT(bc); break;                                   // MLT BC
					case 0x5c: MLT(de); break;                                   // MLT DE
					case 0x6c: MLT(hl); break;                                   // MLT HL
					case 0x7c: MLT(sp); break;                                   // MLT SP
					case 0x76: z->icount = 0; z->HALT = 2; break;                // SLP
					case 0x83: OTIM(1); break;                                   // OTIM
					case 0x8b: OTIM(-1); break;                                  // OTDM
					case 0x93: OTIM(1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb3); break;   // OTIMR
					case 0x9b: OTIM(-1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb3); break;  // OTDMR

					case 0x4d: case 0x5d: case 0x6d: case 0x7d:                  // RETI
						pc = pop(sp, rm);
						if (z->daisy != nullptr)
						{
							TAKE_HANDLER_WRITES();
							SYNC_OUT();
							z80daisy_call_reti_device(z->daisy);
							SYNC_IN();
						}
						break;
					default: log_illegal_ed(z, pc); break;                      // a 6-cycle no-operation
				}
				break;

			/* ----- DD and FD pages ----- */
			case 0xdd: xy = ix; xyiy = false; goto index_page;
			case 0xfd: xy = iy; xyiy = true;
			index_page:
				r++;
				op = FETCH_OP();
				z->icount -= cyc_xy[op];
				r++;   // a defined index instruction counts once more
				if (xy_page<z180_variant>(op, z, xy, pc, sp, a, f, bc, de, hl, no_wz, rm, wm, arg, arg16, fadd, fsub, cyc_xycb))
				{
					if (xyiy) iy = xy;
					else ix = xy;
					break;
				}
				// no index meaning: the unprefixed instruction, for the prefix's cycles
				r--;
				log_illegal_prefixed(z, pc);
				if (prefix_run_stops(op, pc, r, z))
					break;
				goto dispatch;
		}

		/* ----- after the instruction: timers, then DMA ----- */
		TAKE_HANDLER_WRITES();
		if (const int source = prt_check(z, tick_ref, after_ei))
		{
			SYNC_OUT();
			take_irq(z, source);
			SYNC_IN();
		}
		if (__builtin_expect(cycle_steal, 0))
		{
			SYNC_OUT();
			dma0_run(z);
			if (const int source = prt_check(z, tick_ref, z->after_EI))
				take_irq(z, source);
			dma1_step(z);
			if (const int source = prt_check(z, tick_ref, z->after_EI))
				take_irq(z, source);
			SYNC_IN();
			if (z->icount <= 0)
				break;
		}
	}

	SYNC_OUT();
	return false;
}

template<bool Hookable>
int32_t execute(running_device *device, int32_t cycles)
{
	int32_t tick_ref = cycles;
	return execute_slice<Hookable>(get_safe_token(device), cycles, take_nmi, [&tick_ref](z180_state *z, auto hooked) {
		return execute_loop<decltype(hooked)::value>(z, tick_ref);
	});
}

int32_t z180_execute(running_device *device, int32_t cycles) { return execute<true>(device, cycles); }

/* ----- life cycle ----- */

void z180_init(running_device *device, cpu_irq_callback irqcallback)
{
	z180_state *z = get_safe_token(device);
	z->daisy = nullptr;
	if (device->baseconfig->static_config != nullptr)
		z->daisy = z80daisy_build_chain(device, static_cast<const z80_daisy_config *>(device->baseconfig->static_config));
	z->irq_callback = irqcallback;
	z->flags_add = resource_pool_alloc_array<uint8_t>(device->machine, Z80_FLAG_TABLE_SIZE, __FILE__, __LINE__);
	z->flags_sub = resource_pool_alloc_array<uint8_t>(device->machine, Z80_FLAG_TABLE_SIZE, __FILE__, __LINE__);
	z->state_table.baseptr = z;
	z->state_table.subtypemask = 1;
	z->state_table.entrycount = STATE_ENTRIES;
	z->state_table.entrylist = z180_state_entries.data();
	register_save_state(z, device);
	z->device = device;
}

void z180_set_cycle_table(z180_state *z, int which, const uint8_t *table)
{
	const uint8_t **slots[] = { &z->cycles_op, &z->cycles_cb, &z->cycles_ed, &z->cycles_xy, &z->cycles_xycb,
	                            &z->cycles_ex };
	*slots[which] = table;
}

void z180_reset(running_device *device)
{
	z180_state *z = get_safe_token(device);
	z80_build_flag_tables(z->flags_add, z->flags_sub);

	// everything but what init built
	_z80_daisy_state *const daisy = z->daisy;
	const cpu_irq_callback callback = z->irq_callback;
	const cpu_state_table table = z->state_table;
	uint8_t *const add = z->flags_add;
	uint8_t *const sub = z->flags_sub;
	std::memset(static_cast<void *>(z), 0, sizeof(*z));
	z->daisy = daisy;
	z->irq_callback = callback;
	z->state_table = table;
	z->flags_add = add;
	z->flags_sub = sub;

	const uint8_t *defaults[] = { cc_op, cc_cb.data(), cc_ed, cc_xy, cc_xycb.data(), cc_ex };
	for (int which = 0; which < 6; which++)
		z180_set_cycle_table(z, which, defaults[which]);
	z->device = device;
	z->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	z->io = device_get_space(device, ADDRESS_SPACE_IO);
	z->IX = z->IY = 0xffff;
	z->AF = ZF;
	z->prt_count[0] = z->prt_count[1] = 0xffff;
	std::memcpy(z->io_regs, io_reset.data(), sizeof(z->io_regs));
	if (z->daisy != nullptr)
		z80daisy_reset_chain(z->daisy);
	mmu_rebuild(z);
}

void z180_burn(running_device *device, int32_t cycles)
{
	z180_state *z = get_safe_token(device);
	if (cycles <= 0)
		return;
	const int32_t n = (cycles + 2) / 3;
	z->R = uint8_t(z->R + n);
	z->icount -= 3 * n;
}

int z180_translate_info(running_device *device, int space, int, offs_t *address)
{
	if (space == ADDRESS_SPACE_PROGRAM)
		*address = translate(get_safe_token(device), *address & 0xffff);
	return 1;
}

void z180_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	z180_state *z = get_safe_token(device);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (z->nmi_state == 0 && uint8_t(info->i) != 0)
				z->nmi_pending = 1;
			z->nmi_state = uint8_t(info->i);
			break;

		case CPUINFO_INPUT_STATE + 0:
			z->irq_state[0] = uint8_t(info->i);
			if (z->daisy != nullptr)
				z->irq_state[0] = uint8_t(z80daisy_scan_irq_state(z->daisy));
			break;

		case CPUINFO_INPUT_STATE + 1:
		case CPUINFO_INPUT_STATE + 2:
			z->irq_state[state - CPUINFO_INPUT_STATE] = uint8_t(info->i);
			break;

		case CPUINFO_PTR_Z180_CYCLE_TABLE + 0: case CPUINFO_PTR_Z180_CYCLE_TABLE + 1:
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 2: case CPUINFO_PTR_Z180_CYCLE_TABLE + 3:
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 4: case CPUINFO_PTR_Z180_CYCLE_TABLE + 5:
			z180_set_cycle_table(z, int(state - CPUINFO_PTR_Z180_CYCLE_TABLE), static_cast<const uint8_t *>(info->p));
			break;
	}
}

void z180_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z180_state *z = get_safe_token(device);
	switch (entry->index)
	{
		case Z180_R:       z->r_export = uint8_t((z->R2 & 0x80) | (z->R & 0x7f)); break;
		case Z180_IOLINES: z->iolines_export = z->IOLINES; break;
		default:           fatal_error("CPU_EXPORT_STATE(z80) called for unexpected value\n");
	}
}

void z180_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z180_state *z = get_safe_token(device);
	switch (entry->index)
	{
		case Z180_R:
			z->R = z->r_export & 0x7f;
			z->R2 = z->r_export & 0x80;
			break;
		case Z180_CBR: case Z180_BBR: case Z180_CBAR:
			mmu_rebuild(z);
			break;
		case Z180_IOLINES:
		{
			// the debugger sets the input pins only
			constexpr uint32_t inputs = 0x00ff07;
			z->IOLINES = (z->IOLINES & ~inputs) | (z->iolines_export & inputs);
			break;
		}
		default:
			fatal_error("CPU_IMPORT_STATE(z80) called for unexpected value\n");
	}
}

} // anonymous namespace

int32_t z180_execute_unhooked(running_device *device, int32_t cycles) { return execute<false>(device, cycles); }

// clang-format off
constexpr cpu_core_facts z180_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 20, 0 }, {}, { 8, 16, 0 }, {} },
	sizeof(z180_state),
	3, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, 16,        // instruction bytes, cycles
	"Z180", "Zilog Z8x180", "0.4", "src/emu/cpu/z180/z180.cpp",
	"Z180 core of the drux project, written from the Zilog documentation",
};
// clang-format on

void z180_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z180_state *z = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:                    info->i = ENDIANNESS_LITTLE; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 8; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 20; break;
		case DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACE_PROGRAM: info->i = 0; break;
		case DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACE_IO:      info->i = 0; break;

		case CPUINFO_CONTEXT_SIZE:                      info->i = sizeof(z180_state); break;
		case CPUINFO_INPUT_LINES:                       info->i = 3; break;
		case CPUINFO_DEFAULT_IRQ_VECTOR:                info->i = 0xff; break;
		case CPUINFO_CLOCK_MULTIPLIER:                  info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER:                     info->i = 1; break;
		case CPUINFO_MIN_INSTRUCTION_BYTES:             info->i = 1; break;
		case CPUINFO_MAX_INSTRUCTION_BYTES:             info->i = 4; break;
		case CPUINFO_MIN_CYCLES:                        info->i = 1; break;
		case CPUINFO_MAX_CYCLES:                        info->i = 16; break;
		case CPUINFO_INPUT_STATE + 0:
		case CPUINFO_INPUT_STATE + 1:
		case CPUINFO_INPUT_STATE + 2:
			if (z != nullptr)
				info->i = z->irq_state[state - CPUINFO_INPUT_STATE];
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE:            if (z != nullptr) info->i = z->nmi_state; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:           if (z != nullptr) info->p = &z->icount; break;
		case CPUINFO_PTR_STATE_TABLE:                   if (z != nullptr) info->p = &z->state_table; break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 0:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_op); break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 1:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_cb); break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 2:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_ed); break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 3:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_xy); break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 4:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_xycb); break;
		case CPUINFO_PTR_Z180_CYCLE_TABLE + 5:          if (z != nullptr) info->p = const_cast<uint8_t *>(z->cycles_ex); break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(z180_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(z180_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(z180_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(z180_execute); break;
		case CPUINFO_FCT_BURN:         info->f = reinterpret_cast<genf>(z180_burn); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(z180_dasm); break;
		case CPUINFO_FCT_TRANSLATE:    info->f = reinterpret_cast<genf>(z180_translate_info); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(z180_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(z180_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (z != nullptr)
			{
				static const char letters[] = "SZ5H3PNC";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (z->AF & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		default: cpu_core_default_info(z180_facts, state, info); break;
	}
}
