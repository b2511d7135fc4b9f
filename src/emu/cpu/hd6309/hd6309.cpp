// hd6309.cpp - the Hitachi 6309 CPU core: state, execute loop, interrupts and
// traps, the emulation and native cycle tables, and the three opcode pages.
//
// Page 0 is one switch inside the loop over its locals, sharing the 6809
// core's instruction bodies (m6809ops.h) and condition-code rules
// (m6809alu.h); the prefixed pages run out of line on the state record.
// The cycle tables are picked by MD bit 0 whenever MD is loaded whole.
#include "emu/cpu/hd6309/hd6309.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6809/6309dasm.h"
#include "emu/cpu/m6809/m6809alu.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>

namespace {

using namespace m6809_alu;

/* ----- cycle tables ----- */

// Page 0 and the prefixed pages of each mode, charged after the handler;
// the indexed tables give each post-byte's extra cycles.
// clang-format off
constexpr uint8_t native_page0[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   5,  6,  6,  5,  5,  6,  5,  5,  5,  5,  5,  6,  5,  4,  2,  5,
	/* 1 */   0,  0,  1,  4,  4, 19,  4,  7, 19,  1,  2, 19,  3,  1,  5,  4,
	/* 2 */   3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */   4,  4,  4,  4,  4,  4,  4,  4, 19,  4,  1,  6, 22, 10, 19, 21,
	/* 4 */   1, 19, 19,  1,  1, 19,  1,  1,  1,  1,  1, 19,  1,  1, 19,  1,
	/* 5 */   1, 19, 19,  1,  1, 19,  1,  1,  1,  1,  1, 19,  1,  1, 19,  1,
	/* 6 */   6,  7,  7,  6,  6,  6,  6,  6,  6,  6,  6,  7,  6,  5,  3,  6,
	/* 7 */   6,  7,  7,  6,  6,  7,  6,  6,  6,  6,  6,  5,  6,  5,  3,  6,
	/* 8 */   2,  2,  2,  3,  2,  2,  2, 19,  2,  2,  2,  2,  3,  6,  3, 19,
	/* 9 */   3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  6,  4,  4,
	/* A */   4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  6,  5,  5,
	/* B */   4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  7,  5,  5,
	/* C */   2,  2,  2,  3,  2,  2,  2, 19,  2,  2,  2,  2,  3,  5,  3, 19,
	/* D */   3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,
	/* E */   4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */   4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5
};
// clang-format on

// clang-format off
constexpr uint8_t emulation_page0[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  3,  6,
	/* 1 */   0,  0,  2,  4,  4, 19,  5,  9, 19,  2,  3, 19,  3,  2,  8,  6,
	/* 2 */   3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */   4,  4,  4,  4,  5,  5,  5,  5, 19,  5,  3,  6, 20, 11, 19, 19,
	/* 4 */   2, 19, 19,  2,  2, 19,  2,  2,  2,  2,  2, 19,  2,  2, 19,  2,
	/* 5 */   2, 19, 19,  2,  2, 19,  2,  2,  2,  2,  2, 19,  2,  2, 19,  2,
	/* 6 */   6,  7,  7,  6,  6,  6,  6,  6,  6,  6,  6,  7,  6,  6,  3,  6,
	/* 7 */   7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  5,  7,  7,  4,  7,
	/* 8 */   2,  2,  2,  4,  2,  2,  2, 19,  2,  2,  2,  2,  4,  7,  3, 19,
	/* 9 */   4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* A */   4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* B */   5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
	/* C */   2,  2,  2,  4,  2,  2,  2, 19,  2,  2,  2,  2,  3,  5,  3, 19,
	/* D */   4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* E */   4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */   5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6
};
// clang-format on

// clang-format off
constexpr uint8_t native_page10[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 1 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 2 */  20,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
	/* 3 */   4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  6,  6, 20, 20, 20, 22,
	/* 4 */   1, 20, 20,  1,  1, 20,  1,  1,  1,  1,  1, 20,  1,  1, 20,  1,
	/* 5 */  20, 20, 20,  2,  2, 20,  2, 20, 20,  2,  2, 20,  2,  2, 20,  1,
	/* 6 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 7 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 8 */   4,  4,  4,  4,  4,  4,  4, 20,  4,  4,  4,  4,  4, 20,  4, 20,
	/* 9 */   5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5, 20,  5,  5,
	/* A */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 20,  6,  6,
	/* B */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 20,  6,  6,
	/* C */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  4, 20,
	/* D */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  7,  7,  5,  5,
	/* E */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  8,  8,  6,  6,
	/* F */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  8,  8,  6,  6
};
// clang-format on

// clang-format off
constexpr uint8_t emulation_page10[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 1 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 2 */  20,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
	/* 3 */   4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  6,  6, 20, 20, 20, 20,
	/* 4 */   2, 20, 20,  2,  2, 20,  2,  2,  2,  2,  2, 20,  2,  2, 20,  2,
	/* 5 */  20, 20, 20,  3,  3, 20,  3, 20, 20,  3,  3, 20,  3,  3, 20,  3,
	/* 6 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 7 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 8 */   5,  5,  5,  5,  5,  5,  4, 20,  5,  5,  5,  5,  5, 20,  4, 20,
	/* 9 */   7,  7,  7,  7,  7,  7,  6,  6,  7,  7,  7,  7,  7, 20,  6,  6,
	/* A */   7,  7,  7,  7,  7,  7,  6,  6,  7,  7,  7,  7,  7, 20,  6,  6,
	/* B */   8,  8,  8,  8,  8,  8,  7,  7,  8,  8,  8,  8,  8, 20,  7,  7,
	/* C */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  4, 20,
	/* D */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  8,  8,  6,  6,
	/* E */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  8,  8,  6,  6,
	/* F */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  9,  9,  7,  7
};
// clang-format on

// clang-format off
constexpr uint8_t native_page11[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 1 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 2 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 3 */   6,  6,  6,  6,  6,  6,  6,  7,  3,  3,  3,  3,  4,  5, 20, 22,
	/* 4 */  20, 20, 20,  2, 20, 20, 20, 20, 20, 20,  2, 20,  2,  2, 20,  2,
	/* 5 */  20, 20, 20,  2, 20, 20, 20, 20, 20, 20,  2, 20,  2,  2, 20,  2,
	/* 6 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 7 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 8 */   3,  3, 20,  4, 20, 20,  3, 20, 20, 20, 20,  3,  4, 25, 34, 28,
	/* 9 */   4,  4, 20,  5, 20, 20,  4,  4, 20, 20, 20,  4,  5, 26, 35, 29,
	/* A */   5,  5, 20,  6, 20, 20,  5,  5, 20, 20, 20,  5,  6, 27, 36, 30,
	/* B */   5,  5, 20,  6, 20, 20,  5,  5, 20, 20, 20,  5,  6, 27, 36, 30,
	/* C */   3,  3, 20, 20, 20, 20,  3, 20, 20, 20, 20,  3, 20, 20, 20, 20,
	/* D */   4,  4, 20, 20, 20, 20,  4,  4, 20, 20, 20,  4, 20, 20, 20, 20,
	/* E */   5,  5, 20, 20, 20, 20,  5,  5, 20, 20, 20,  5, 20, 20, 20, 20,
	/* F */   5,  5, 20, 20, 20, 20,  5,  5, 20, 20, 20,  5, 20, 20, 20, 20
};
// clang-format on

// clang-format off
constexpr uint8_t emulation_page11[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 1 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 2 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 3 */   7,  7,  7,  7,  7,  7,  7,  8,  3,  3,  3,  3,  4,  5, 20, 20,
	/* 4 */  20, 20, 20,  2, 20, 20, 20, 20, 20, 20,  2, 20,  2,  2, 20,  2,
	/* 5 */  20, 20, 20,  2, 20, 20, 20, 20, 20, 20,  2, 20,  2,  2, 20,  2,
	/* 6 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 7 */  20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
	/* 8 */   3,  3, 20,  5, 20, 20,  3, 20, 20, 20, 20,  3,  5, 25, 34, 28,
	/* 9 */   5,  5, 20,  7, 20, 20,  5,  5, 20, 20, 20,  5,  7, 27, 36, 30,
	/* A */   5,  5, 20,  7, 20, 20,  5,  5, 20, 20, 20,  5,  7, 27, 36, 30,
	/* B */   6,  6, 20,  8, 20, 20,  6,  6, 20, 20, 20,  6,  8, 28, 37, 31,
	/* C */   3,  3, 20, 20, 20, 20,  3, 20, 20, 20, 20,  3, 20, 20, 20, 20,
	/* D */   5,  5, 20, 20, 20, 20,  5,  5, 20, 20, 20,  5, 20, 20, 20, 20,
	/* E */   5,  5, 20, 20, 20, 20,  5,  5, 20, 20, 20,  5, 20, 20, 20, 20,
	/* F */   6,  6, 20, 20, 20, 20,  6,  6, 20, 20, 20,  6, 20, 20, 20, 20
};
// clang-format on

// clang-format off
constexpr uint8_t native_indexed[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 1 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 2 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 3 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 4 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 5 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 6 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 7 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 8 */   1,  2,  1,  2,  0,  1,  1,  1,  1,  3,  1,  2,  1,  3,  1,  0,
	/* 9 */   3,  5, 19,  5,  3,  4,  4,  4,  4,  7,  4,  5,  4,  6,  4,  5,
	/* A */   1,  2,  1,  2,  0,  1,  1,  1,  1,  3,  1,  2,  1,  3,  1,  2,
	/* B */   5,  5, 19,  5,  3,  4,  4,  4,  4,  7,  4,  5,  4,  6,  4, 19,
	/* C */   1,  2,  1,  2,  0,  1,  1,  1,  1,  3,  1,  2,  1,  3,  1,  1,
	/* D */   4,  5, 19,  5,  3,  4,  4,  4,  4,  7,  4,  5,  4,  6,  4, 19,
	/* E */   1,  2,  1,  2,  0,  1,  1,  1,  1,  3,  1,  2,  1,  3,  1,  1,
	/* F */   4,  5, 19,  5,  3,  4,  4,  4,  4,  7,  4,  5,  4,  6,  4, 19
};
// clang-format on

// clang-format off
constexpr uint8_t emulation_indexed[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 1 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 2 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 3 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 4 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 5 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 6 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 7 */   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 8 */   2,  3,  2,  3,  0,  1,  1,  1,  1,  4,  1,  4,  1,  5,  4,  0,
	/* 9 */   3,  6, 20,  6,  3,  4,  4,  4,  4,  7,  4,  7,  4,  8,  7,  5,
	/* A */   2,  3,  2,  3,  0,  1,  1,  1,  1,  4,  1,  4,  1,  5,  4,  5,
	/* B */   5,  6, 20,  6,  3,  4,  4,  4,  4,  7,  4,  7,  4,  8,  7, 20,
	/* C */   2,  3,  2,  3,  0,  1,  1,  1,  1,  4,  1,  4,  1,  5,  4,  3,
	/* D */   4,  6, 20,  6,  3,  4,  4,  4,  4,  7,  4,  7,  4,  8,  7, 20,
	/* E */   2,  3,  2,  3,  0,  1,  1,  1,  1,  4,  1,  4,  1,  5,  4,  3,
	/* F */   4,  6, 20,  6,  3,  4,  4,  4,  4,  7,  4,  7,  4,  8,  7, 20
};
// clang-format on

static_assert(native_page0[0x3c] == 22 && emulation_page0[0x3c] == 20 && native_page0[0x12] == 1, "page-0 grids");
static_assert(native_page10[0x3f] == 22 && emulation_page10[0xfe] == 7 && native_page11[0x8e] == 34, "prefixed grids");
static_assert(native_indexed[0x92] == 19 && emulation_indexed[0x92] == 20 && emulation_indexed[0x9f] == 5,
              "indexed grids");

inline hd6309_state *get_safe_token(running_device *device)
{
	return static_cast<hd6309_state *>(cpu_get_context(device));
}

M6809_INLINE bool native(const hd6309_state *h) { return (h->md & HD6309_MD_NATIVE) != 0; }

void choose_tables(hd6309_state *h)
{
	const bool n = native(h);
	h->cycles_page0 = n ? native_page0 : emulation_page0;
	h->cycles_page10 = n ? native_page10 : emulation_page10;
	h->cycles_page11 = n ? native_page11 : emulation_page11;
	h->cycles_indexed = n ? native_indexed : emulation_indexed;
}

/* ----- the shared machinery and its hooks ----- */

// Native mode: E and F in every entire frame, two cycles more for its entry.
void push_frame_extra(hd6309_state *h);
void pull_frame_extra(hd6309_state *h);
M6809_INLINE int32_t entire_entry_cycles(const hd6309_state *h) { return native(h) ? 21 : 19; }
M6809_INLINE bool firq_stacks_entire(const hd6309_state *h) { return (h->md & HD6309_MD_FIRQ_ENTIRE) != 0; }

#include "emu/cpu/m6809/m6809base.h"

void push_frame_extra(hd6309_state *h)
{
	if (native(h))
	{
		push8(h, h->s, h->w.b.l);
		push8(h, h->s, h->w.b.h);
	}
}
void pull_frame_extra(hd6309_state *h)
{
	if (native(h))
	{
		h->w.b.h = uint8_t(pull8(h, h->s));
		h->w.b.l = uint8_t(pull8(h, h->s));
		h->icount -= 2;
	}
}

// Both traps: the MD bit, the entire frame with the PC after the bytes
// consumed, and the vector at FFF0; the masks stay as they were.
void trap(hd6309_state *h, uint8_t md_bit)
{
	h->md |= md_bit;
	h->cc |= EF;
	push_entire(h);
	if (native(h))
		h->icount -= 2;
	h->pc.w = uint16_t(rd16(h, 0xfff0));
}

void illegal(hd6309_state *h) { trap(h, HD6309_MD_ILLEGAL); }

// After an indexed address: true when its post-byte was invalid and took
// the trap, which ends the instruction.
M6809_INLINE bool took_trap(hd6309_state *h)
{
	if (!h->trapped)
		return false;
	h->trapped = 0;
	return true;
}

/* ----- addressing ----- */

// The indexed post-byte's effective address, its extra cycles charged. An
// invalid post-byte traps, sets trapped and leaves ea as it was.
uint32_t indexed_address(hd6309_state *h)
{
	const uint32_t post = arg8(h);
	m6809_pair &r = (post & 0x60) == 0x00 ? h->x : (post & 0x60) == 0x20 ? h->y : (post & 0x60) == 0x40 ? h->u : h->s;
	uint32_t ea;
	h->icount -= h->cycles_indexed[post];
	if (!(post & 0x80))
		return (r.w + (((post & 0x1f) ^ 0x10) - 0x10)) & 0xffff;
	switch (post)
	{
		case 0x8f: return h->w.w;                                                   // ,W
		case 0xaf: { const uint32_t o = arg16(h); return (h->w.w + o) & 0xffff; }   // d16,W
		case 0xcf: ea = h->w.w; h->w.w = uint16_t(h->w.w + 2); return ea;           // ,W++
		case 0xef: h->w.w = uint16_t(h->w.w - 2); return h->w.w;                    // ,--W
		case 0x90: return rd16(h, h->w.w);                                          // [,W]
		case 0xb0: { const uint32_t o = arg16(h); return rd16(h, (h->w.w + o) & 0xffff); }
		case 0xd0: ea = h->w.w; h->w.w = uint16_t(h->w.w + 2); return rd16(h, ea);
		case 0xf0: h->w.w = uint16_t(h->w.w - 2); return rd16(h, h->w.w);
		case 0x9f: { const uint32_t a = arg16(h); return rd16(h, a); }              // [d16]
		case 0x92: case 0xb2: case 0xd2: case 0xf2: case 0xbf: case 0xdf: case 0xff:
			illegal(h);
			h->trapped = 1;
			return h->ea.w;
		default: break;
	}
	switch (post & 0x0f)
	{
		case 0x0: ea = r.w; r.w = uint16_t(r.w + 1); break;
		case 0x1: ea = r.w; r.w = uint16_t(r.w + 2); break;
		case 0x2: r.w = uint16_t(r.w - 1); ea = r.w; break;
		case 0x3: r.w = uint16_t(r.w - 2); ea = r.w; break;
		case 0x4: ea = r.w; break;
		case 0x5: ea = r.w + sext8(h->d.b.l); break;
		case 0x6: ea = r.w + sext8(h->d.b.h); break;
		case 0x7: ea = r.w + sext8(h->w.b.h); break;
		case 0x8: { const uint32_t o = sext8(arg8(h)); ea = r.w + o; break; }
		case 0x9: { const uint32_t o = arg16(h); ea = r.w + o; break; }
		case 0xa: ea = r.w + sext8(h->w.b.l); break;
		case 0xb: ea = uint32_t(r.w) + h->d.w; break;
		case 0xc: { const uint32_t o = sext8(arg8(h)); ea = h->pc.w + o; break; }
		case 0xd: { const uint32_t o = arg16(h); ea = h->pc.w + o; break; }
		case 0xe: ea = uint32_t(r.w) + h->w.w; break;
		default: ea = arg16(h); break;   // 0x9F is handled above; the rest of column F traps
	}
	ea &= 0xffff;
	if (post & 0x10)
		ea = rd16(h, ea);
	return ea;
}

/* ----- register transfers ----- */

// TFR and EXG: a code's value as 16 bits (an 8-bit register doubled into
// both halves when the pair is mixed), and its write back.
uint32_t transfer_read(const hd6309_state *h, uint32_t code, bool mixed)
{
	uint32_t b;
	switch (code)
	{
		case 0: return h->d.w;
		case 1: return h->x.w;
		case 2: return h->y.w;
		case 3: return h->u.w;
		case 4: return h->s.w;
		case 5: return h->pc.w;
		case 6: return h->w.w;
		case 7: return h->v.w;
		case 8: b = h->d.b.h; break;
		case 9: b = h->d.b.l; break;
		case 10: b = h->cc; break;
		case 11: b = h->dp.b.h; break;
		case 14: b = h->w.b.h; break;
		case 15: b = h->w.b.l; break;
		default: return 0;
	}
	return mixed ? b * 0x0101 : b;
}

void transfer_write(hd6309_state *h, uint32_t code, uint32_t t, bool mixed)
{
	const uint8_t hi_or_lo = uint8_t(mixed ? t >> 8 : t);
	switch (code)
	{
		case 0: h->d.w = uint16_t(t); break;
		case 1: h->x.w = uint16_t(t); break;
		case 2: h->y.w = uint16_t(t); break;
		case 3: h->u.w = uint16_t(t); break;
		case 4: h->s.w = uint16_t(t); break;
		case 5: h->pc.w = uint16_t(t); break;
		case 6: h->w.w = uint16_t(t); break;
		case 7: h->v.w = uint16_t(t); break;
		case 8: h->d.b.h = hi_or_lo; break;
		case 9: h->d.b.l = uint8_t(t); break;
		case 10: h->cc = uint8_t(t); break;
		case 11: h->dp.b.h = hi_or_lo; break;
		case 14: h->w.b.h = hi_or_lo; break;
		case 15: h->w.b.l = uint8_t(t); break;
		default: break;
	}
}

void op_tfr(hd6309_state *h)
{
	const uint32_t post = arg8(h), src = post >> 4, dst = post & 15;
	const bool mixed = ((src ^ dst) & 8) != 0;
	transfer_write(h, dst, transfer_read(h, src, mixed), mixed);
}

void op_exg(hd6309_state *h)
{
	const uint32_t post = arg8(h), r0 = post >> 4, r1 = post & 15;
	const bool mixed = ((r0 ^ r1) & 8) != 0;
	const uint32_t t0 = transfer_read(h, r0, mixed), t1 = transfer_read(h, r1, mixed);
	transfer_write(h, r0, t1, mixed);
	transfer_write(h, r1, t0, mixed);
}

/* ----- the prefixed pages ----- */

// The effective address of a prefixed row's memory mode (0x10 direct, 0x20
// indexed, 0x30 extended) into ea; false when an indexed post-byte trapped.
bool ea_mode(hd6309_state *h, uint32_t op)
{
	switch (op & 0x30)
	{
		case 0x10: h->ea.w = uint16_t(h->dp.w | arg8(h)); return true;
		case 0x20: h->ea.w = uint16_t(indexed_address(h)); return !took_trap(h);
		default: h->ea.w = uint16_t(arg16(h)); return true;
	}
}

// A row's 8- or 16-bit operand: the immediate form at PC, else read at ea.
bool operand8(hd6309_state *h, uint32_t op, uint32_t &v)
{
	if ((op & 0x30) == 0)
	{
		v = arg8(h);
		return true;
	}
	if (!ea_mode(h, op))
		return false;
	v = rd(h, h->ea.w);
	return true;
}
bool operand16(hd6309_state *h, uint32_t op, uint32_t &v)
{
	if ((op & 0x30) == 0)
	{
		v = arg16(h);
		return true;
	}
	if (!ea_mode(h, op))
		return false;
	v = rd16(h, h->ea.w);
	return true;
}

void store8(hd6309_state *h, uint32_t op, uint32_t v)
{
	if (ea_mode(h, op))
		wr(h, h->ea.w, logic8(h->cc, v));
}
void store16(hd6309_state *h, uint32_t op, uint32_t v)
{
	if (ea_mode(h, op))
		wr16(h, h->ea.w, logic16(h->cc, v));
}

M6809_INLINE uint32_t second_byte(hd6309_state *h) { return fetch_opcode(h); }

// Register-to-register operands: a 16-bit register, or an 8-bit one, or
// none (the zero register: reads 0, swallows the result).
struct reg_operand
{
	uint16_t *r16 = nullptr;
	uint8_t * r8 = nullptr;
	uint32_t value() const { return r16 != nullptr ? *r16 : r8 != nullptr ? *r8 : 0; }
	void     store(uint32_t v) const
	{
		if (r16 != nullptr)
			*r16 = uint16_t(v);
		else if (r8 != nullptr)
			*r8 = uint8_t(v);
	}
};

reg_operand pair_operand(hd6309_state *h, uint32_t code, bool wide)
{
	reg_operand o;
	switch (code)
	{
		case 0: o.r16 = &h->d.w; break;
		case 1: o.r16 = &h->x.w; break;
		case 2: o.r16 = &h->y.w; break;
		case 3: o.r16 = &h->u.w; break;
		case 4: o.r16 = &h->s.w; break;
		case 5: o.r16 = &h->pc.w; break;
		case 6: o.r16 = &h->w.w; break;
		case 7: o.r16 = &h->v.w; break;
		case 8: if (wide) o.r16 = &h->d.w; else o.r8 = &h->d.b.h; break;
		case 9: if (wide) o.r16 = &h->d.w; else o.r8 = &h->d.b.l; break;
		case 10: if (!wide) o.r8 = &h->cc; break;
		case 11: if (!wide) o.r8 = &h->dp.b.h; break;
		case 14: if (wide) o.r16 = &h->w.w; else o.r8 = &h->w.b.h; break;
		case 15: if (wide) o.r16 = &h->w.w; else o.r8 = &h->w.b.l; break;
		default: break;   // 12, 13: the zero register
	}
	return o;
}

// ADDR ... CMPR (0x30-0x37): r1 = r1 op r0. The flags are cleared before
// the store and set after it, so a CC destination keeps the new flags.
void op_register(hd6309_state *h, uint32_t op)
{
	const uint32_t post = arg8(h), c0 = post >> 4, c1 = post & 15;
	const bool wide = c0 < 8 || c1 < 8;
	const reg_operand src = pair_operand(h, c0, wide), dst = pair_operand(h, c1, wide);
	const uint32_t b = src.value(), a = dst.value(), carry = h->cc & CF;
	const uint32_t top = wide ? 15 : 7, mask = wide ? 0xffff : 0xff;
	uint32_t r;
	bool arith = true, store = true;
	switch (op & 7)
	{
		case 0: r = a + b; break;           // ADDR
		case 1: r = a + b + carry; break;   // ADCR
		case 2: r = a - b; break;           // SUBR
		case 3: r = a - b - carry; break;   // SBCR
		case 4: r = a & b; arith = false; break;
		case 5: r = a | b; arith = false; break;
		case 6: r = a ^ b; arith = false; break;
		default: r = a - b; store = false; break;   // CMPR
	}
	h->cc &= uint8_t(arith ? ~(NF | ZF | VF | CF) : ~(NF | ZF | VF));
	if (store)
		dst.store(r & mask);
	uint32_t f = ((r >> top) & 1) ? NF : 0;
	if ((r & mask) == 0)
		f |= ZF;
	if (arith)
		f |= (((a ^ b ^ r ^ (r >> 1)) >> top) & 1 ? VF : 0) | ((r >> (top + 1)) & 1 ? CF : 0);
	h->cc |= uint8_t(f);
}

// The inherent operations of D and W (page 0x10, rows 4 and 5).
void op_wide_unary(hd6309_state *h, m6809_pair &reg, uint32_t lo)
{
	const uint32_t v = reg.w;
	uint32_t cc = h->cc, r;
	switch (lo)
	{
		case 0x0: reg.w = uint16_t(sub16(h->cc, 0, v)); return;   // NEG
		case 0x3: r = ~v & 0xffff; cc = (cc & ~(NF | ZF | VF)) | nz16(r) | CF; break;   // COM
		case 0x4: r = v >> 1; cc = (cc & ~(NF | ZF | CF)) | (r == 0 ? ZF : 0) | (v & CF); break;   // LSR
		case 0x6: r = ((cc & CF) << 15) | (v >> 1); cc = (cc & ~(NF | ZF | CF)) | nz16(r) | (v & CF); break;   // ROR
		case 0x7: r = (v & 0x8000) | (v >> 1); cc = (cc & ~(NF | ZF | CF)) | nz16(r) | (v & CF); break;   // ASR
		case 0x8:                                                                   // ASL
			r = (v << 1) & 0xffff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((v ^ (v << 1)) >> 14) & VF) | (v >> 15);
			break;
		case 0x9:                                                                   // ROL
		{
			const uint32_t t = (v << 1) | (cc & CF);
			r = t & 0xffff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((v ^ t) >> 14) & VF) | ((t >> 16) & CF);
			break;
		}
		case 0xa: reg.w = uint16_t(sub16(h->cc, v, 1)); return;   // DEC
		case 0xc: reg.w = uint16_t(add16(h->cc, v, 1)); return;   // INC
		case 0xd: logic16(h->cc, v); return;                      // TST
		default: r = 0; cc = (cc & ~(NF | VF | CF)) | ZF; break;  // CLR
	}
	reg.w = uint16_t(r);
	h->cc = uint8_t(cc);
}

void page10(hd6309_state *h)
{
	const uint32_t op = second_byte(h);
	uint32_t v;
	if (op >= 0x21 && op <= 0x2f)
	{
		const uint32_t offset = arg16(h);
		if (branch_taken(h->cc, op & 15))
		{
			h->pc.w = uint16_t(h->pc.w + offset);
			if (!native(h))
				h->icount -= 1;
		}
	}
	else switch (op)
	{
		case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37:
			op_register(h, op);
			break;
		case 0x38: push16(h, h->s, h->w.w); break;                     // PSHSW
		case 0x39: h->w.w = uint16_t(pull16(h, h->s)); break;          // PULSW
		case 0x3a: push16(h, h->u, h->w.w); break;                     // PSHUW
		case 0x3b: h->w.w = uint16_t(pull16(h, h->u)); break;          // PULUW
		case 0x3f: op_swi(h, 0xfff4, false); break;                    // SWI2
		case 0x40: case 0x43: case 0x44: case 0x46: case 0x47: case 0x48: case 0x49: case 0x4a:
		case 0x4c: case 0x4d: case 0x4f:
			op_wide_unary(h, h->d, op & 15);
			break;
		case 0x53: case 0x54: case 0x56: case 0x59: case 0x5a: case 0x5c: case 0x5d: case 0x5f:
			op_wide_unary(h, h->w, op & 15);
			break;
		// rows 8-B: immediate, direct, indexed, extended
#define ROW16(o, body) \
	case (o): case (o) + 0x10: case (o) + 0x20: case (o) + 0x30: \
		if (operand16(h, op, v)) { body; } \
		break;
		ROW16(0x80, h->w.w = uint16_t(sub16(h->cc, h->w.w, v)))                       // SUBW
		ROW16(0x81, sub16(h->cc, h->w.w, v))                                          // CMPW
		ROW16(0x82, h->d.w = uint16_t(sub16(h->cc, h->d.w, v, h->cc & CF)))           // SBCD
		ROW16(0x83, sub16(h->cc, h->d.w, v))                                          // CMPD
		ROW16(0x84, h->d.w = uint16_t(logic16(h->cc, h->d.w & v)))                    // ANDD
		ROW16(0x85, logic16(h->cc, h->d.w & v))                                       // BITD
		ROW16(0x86, h->w.w = uint16_t(logic16(h->cc, v)))                             // LDW
		ROW16(0x88, h->d.w = uint16_t(logic16(h->cc, h->d.w ^ v)))                    // EORD
		ROW16(0x89, h->d.w = uint16_t(add16(h->cc, h->d.w, v, h->cc & CF)))           // ADCD
		ROW16(0x8a, h->d.w = uint16_t(logic16(h->cc, h->d.w | v)))                    // ORD
		ROW16(0x8b, h->w.w = uint16_t(add16(h->cc, h->w.w, v)))                       // ADDW
		ROW16(0x8c, sub16(h->cc, h->y.w, v))                                          // CMPY
		ROW16(0x8e, h->y.w = uint16_t(logic16(h->cc, v)))                             // LDY
		case 0x97: case 0xa7: case 0xb7: store16(h, op, h->w.w); break;               // STW
		case 0x9f: case 0xaf: case 0xbf: store16(h, op, h->y.w); break;               // STY
		case 0xce: case 0xde: case 0xee: case 0xfe:                                   // LDS
			if (operand16(h, op, v))
			{
				h->s.w = uint16_t(logic16(h->cc, v));
				h->int_state |= M6809_LDS;
			}
			break;
		case 0xdf: case 0xef: case 0xff: store16(h, op, h->s.w); break;               // STS
		case 0xdc: case 0xec: case 0xfc:                                              // LDQ
			if (ea_mode(h, op))
			{
				h->d.w = uint16_t(rd16(h, h->ea.w));
				h->w.w = uint16_t(rd16(h, h->ea.w + 2));
				h->cc = uint8_t((h->cc & ~(NF | ZF | VF)) | ((h->d.w >> 12) & NF) |
				                ((h->d.w | h->w.w) == 0 ? ZF : 0));
			}
			break;
		case 0xdd: case 0xed: case 0xfd:                                              // STQ
			if (ea_mode(h, op))
			{
				wr16(h, h->ea.w, h->d.w);
				wr16(h, h->ea.w + 2, h->w.w);
				h->cc = uint8_t((h->cc & ~(NF | ZF | VF)) | ((h->d.w >> 12) & NF) |
				                ((h->d.w | h->w.w) == 0 ? ZF : 0));
			}
			break;
		default: illegal(h); break;
	}
	h->icount -= h->cycles_page10[op];
}

// The bit transfers (0x30-0x37): register bit d against bit s of a direct
// byte.
void op_bit_transfer(hd6309_state *h, uint32_t op)
{
	const uint32_t post = arg8(h);
	h->ea.w = uint16_t(h->dp.w | arg8(h));
	uint8_t &reg = *h->bit_registers[post >> 6];
	const uint32_t s = (post >> 3) & 7, d = post & 7;
	const uint32_t m = rd(h, h->ea.w), mb = (m >> s) & 1, rb = (reg >> d) & 1;
	uint32_t r;
	switch (op & 7)
	{
		case 0: r = rb & mb; break;          // BAND
		case 1: r = rb & (mb ^ 1); break;    // BIAND
		case 2: r = rb | mb; break;          // BOR
		case 3: r = rb | (mb ^ 1); break;    // BIOR
		case 4: r = rb ^ mb; break;          // BEOR
		case 5: r = rb ^ (mb ^ 1); break;    // BIEOR
		case 6: r = mb; break;               // LDBT
		default:                             // STBT
			wr(h, h->ea.w, (m & ~(1u << s)) | (rb << s));
			return;
	}
	reg = uint8_t((reg & ~(1u << d)) | (r << d));
}

// TFM: one byte per execution, the PC put back on the prefix until W is 0.
void op_tfm(hd6309_state *h, uint32_t op)
{
	const uint32_t post = arg8(h), c0 = post >> 4, c1 = post & 15;
	if (h->w.w == 0)
	{
		h->icount -= 6;
		return;
	}
	m6809_pair *const regs[5] = { &h->d, &h->x, &h->y, &h->u, &h->s };
	if (c0 > 4)
	{
		illegal(h);
		return;
	}
	const uint32_t v = rd(h, regs[c0]->w);
	if (op == 0x38 || op == 0x3a)
		regs[c0]->w++;
	else if (op == 0x39)
		regs[c0]->w--;
	if (c1 > 4)
	{
		illegal(h);
		return;
	}
	wr(h, regs[c1]->w, v);
	if (op == 0x38 || op == 0x3b)
		regs[c1]->w++;
	else if (op == 0x39)
		regs[c1]->w--;
	h->pc.w = uint16_t(h->pc.w - 3);
	h->w.w--;
}

// DIVD: D by a signed byte; A the remainder, B the quotient.
void op_divd(hd6309_state *h, uint32_t t8)
{
	const int32_t t = int8_t(uint8_t(t8));
	if (t == 0)
	{
		h->icount -= 8;
		trap(h, HD6309_MD_DIVZERO);
		return;
	}
	const int32_t dividend = int16_t(h->d.w), q = dividend / t, rem = dividend - q * t;
	h->d.b.h = uint8_t(rem);
	h->d.b.l = uint8_t(q);
	uint32_t cc = (h->cc & ~(NF | ZF | VF | CF)) | ((q & 0x80) ? NF : 0) | ((q & 0xff) == 0 ? ZF : 0) | (q & 1 ? CF : 0);
	if (h->d.w & 0x8000)
		cc |= NF;
	if (q < -128 || q > 127)
	{
		cc |= VF;
		if (q < -256 || q > 255)
		{
			if (dividend < 0)
				cc |= NF;
			h->d.w = uint16_t(dividend < 0 ? -dividend : dividend);
		}
	}
	h->cc = uint8_t(cc);
}

// DIVQ: Q by a signed word; D the remainder, W the quotient. In 64 bits, so
// that -2^31 / -1 cannot fault.
void op_divq(hd6309_state *h, uint32_t t16)
{
	const int64_t t = int16_t(uint16_t(t16));
	if (t == 0)
	{
		trap(h, HD6309_MD_DIVZERO);
		return;
	}
	const int64_t dividend = int32_t((uint32_t(h->d.w) << 16) | h->w.w), q = dividend / t, rem = dividend - q * t;
	h->d.w = uint16_t(rem);
	h->w.w = uint16_t(q);
	uint32_t cc = (h->cc & ~(NF | ZF | VF | CF)) | ((q & 0x8000) ? NF : 0) | ((q & 0xffff) == 0 ? ZF : 0) |
	              (q & 1 ? CF : 0);
	if (q < -32768 || q > 32767)
	{
		cc |= VF;
		if (q < -65536 || q > 65535)
		{
			h->d.w = uint16_t(uint32_t(dividend) >> 16);
			h->w.w = uint16_t(dividend);
			if (dividend < 0)
				cc |= NF;
		}
	}
	h->cc = uint8_t(cc);
}

void page11(hd6309_state *h)
{
	const uint32_t op = second_byte(h);
	uint32_t v;
	switch (op)
	{
		case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37:
			op_bit_transfer(h, op);
			break;
		case 0x38: case 0x39: case 0x3a: case 0x3b: op_tfm(h, op); break;
		case 0x3c:                                                                    // BITMD
		{
			const uint32_t t = arg8(h) & h->md;
			h->cc = uint8_t((h->cc & ~ZF) | (t == 0 ? ZF : 0));
			h->md &= uint8_t(~(t & 0xc0));
			break;
		}
		case 0x3d: h->md = uint8_t(arg8(h)); choose_tables(h); break;                 // LDMD
		case 0x3f: op_swi(h, 0xfff2, false); break;                                   // SWI3
		case 0x43: case 0x4a: case 0x4c: case 0x4d: case 0x4f:
			h->w.b.h = uint8_t(unary8(h->cc, op & 15, h->w.b.h));
			break;
		case 0x53: case 0x5a: case 0x5c: case 0x5d: case 0x5f:
			h->w.b.l = uint8_t(unary8(h->cc, op & 15, h->w.b.l));
			break;
#define ROW8(o, body) \
	case (o): case (o) + 0x10: case (o) + 0x20: case (o) + 0x30: \
		if (operand8(h, op, v)) { body; } \
		break;
		ROW8(0x80, h->w.b.h = uint8_t(sub8(h->cc, h->w.b.h, v, 0)))                   // SUBE
		ROW8(0x81, sub8(h->cc, h->w.b.h, v, 0))                                       // CMPE
		ROW8(0x86, h->w.b.h = uint8_t(logic8(h->cc, v)))                              // LDE
		ROW8(0x8b, h->w.b.h = uint8_t(add8(h->cc, h->w.b.h, v, 0)))                   // ADDE
		ROW8(0xc0, h->w.b.l = uint8_t(sub8(h->cc, h->w.b.l, v, 0)))                   // SUBF
		ROW8(0xc1, sub8(h->cc, h->w.b.l, v, 0))                                       // CMPF
		ROW8(0xc6, h->w.b.l = uint8_t(logic8(h->cc, v)))                              // LDF
		ROW8(0xcb, h->w.b.l = uint8_t(add8(h->cc, h->w.b.l, v, 0)))                   // ADDF
		ROW8(0x8d, op_divd(h, v))                                                     // DIVD
		ROW16(0x83, sub16(h->cc, h->u.w, v))                                          // CMPU
		ROW16(0x8c, sub16(h->cc, h->s.w, v))                                          // CMPS
		ROW16(0x8e, op_divq(h, v))                                                    // DIVQ
		ROW16(0x8f,                                                                   // MULD
		{
			const uint32_t p = uint32_t(int32_t(int16_t(h->d.w)) * int32_t(int16_t(uint16_t(v))));
			h->d.w = uint16_t(p >> 16);
			h->w.w = uint16_t(p);
			h->cc = uint8_t((h->cc & ~(NF | ZF | VF | CF)) | ((p >> 28) & NF) | ((p >> 16) == 0 ? ZF : 0));
		})
		case 0x97: case 0xa7: case 0xb7: store8(h, op, h->w.b.h); break;              // STE
		case 0xd7: case 0xe7: case 0xf7: store8(h, op, h->w.b.l); break;              // STF
#undef ROW8
#undef ROW16
		default: illegal(h); break;
	}
	h->icount -= h->cycles_page11[op];
}

/* ----- page 0 ----- */

// The hooks of the shared bodies: no illegal unary slot reaches them, the
// stores have no immediate form (0x87 and 0xC7 trap), and an invalid indexed
// post-byte ends the instruction after its trap.
#define M6809_UNARY(cc, lo, v) unary8(cc, lo, v)
#define M6809_ST8(base, R) OPEA(base, WR(ea, logic8(cc, R)))
#define M6809_INDEXED_DONE \
	if (m->trapped) \
	{ \
		m->trapped = 0; \
		break; \
	}
#include "emu/cpu/m6809/m6809ops.h"

// OIM, AIM, EIM, TIM: the immediate byte, then the address of the form.
#define MEMIMM(op, expr, write) \
	case (op): case (op) + 0x60: case (op) + 0x70: \
	{ \
		const uint32_t i = ARG(); \
		if ((op_) < 0x60) \
			ea = m->dp.w | ARG(); \
		else if ((op_) < 0x70) \
		{ \
			ea = uint16_t(CALL(indexed_address(m))); \
			M6809_INDEXED_DONE; \
		} \
		else \
			ea = ARG16(); \
		const uint32_t r = logic8(cc, expr); \
		if (write) \
			WR(ea, r); \
		break; \
	}

// One instruction after its first byte. out() stores the loop's PC, CC, A, B,
// X and cycle count into the record, in() takes them back.
template<class Out, class In>
M6809_INLINE void execute_one(hd6309_state *m, address_space *program, uint32_t op, uint32_t &pc, uint32_t &cc,
                              uint32_t &acca, uint32_t &accb, m6809_pair &x, int32_t &icount, Out &out, In &in)
{
	M6809_LOCAL_ACCESSORS;
	uint32_t ea = 0;   // the memory forms' effective address
	const uint32_t op_ = op;
	switch (op)
	{
		M6809_SHARED_CASES
		MEMIMM(0x01, i | RD(ea), true)                                    // OIM
		MEMIMM(0x02, i & RD(ea), true)                                    // AIM
		MEMIMM(0x05, i ^ RD(ea), true)                                    // EIM
		MEMIMM(0x0b, i & RD(ea), false)                                   // TIM
		case 0x14:                                                               // SEXW
			D_SET((m->w.w & 0x8000) ? 0xffff : 0x0000);
			cc = uint8_t((cc & ~(NF | ZF)) | nz16(m->w.w));
			break;
		case 0xcd:                                                               // LDQ #
			D_SET(ARG16());
			m->w.w = uint16_t(ARG16());
			cc = uint8_t((cc & ~(NF | ZF | VF)) | ((D_GET() >> 12) & NF) | ((D_GET() | m->w.w) == 0 ? ZF : 0));
			break;
		// the undefined opcodes
		default: CALLV(illegal(m)); break;
	}
}

#undef MEMIMM
#include "emu/cpu/m6809/m6809opsend.h"

/* ----- execute ----- */

M6809_INLINE const uint8_t *page0_cycles(const hd6309_state *h) { return h->cycles_page0; }

#include "emu/cpu/m6809/m6809loop.h"

int32_t hd6309_execute(running_device *device, int32_t cycles)
{
	return execute_slice(get_safe_token(device), device, cycles);
}

/* ----- life cycle ----- */

void hd6309_postload(running_machine *, void *param)
{
	choose_tables(get_safe_token(static_cast<running_device *>(param)));
}

#define HD6309_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(hd6309_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry hd6309_state_entries[] = {
	M6809_SHARED_STATE_ROWS(hd6309_state),
	HD6309_ENTRY(HD6309_E,  "E",  w.b.h, 0xff,   1, 0,          "%02X"),
	HD6309_ENTRY(HD6309_F,  "F",  w.b.l, 0xff,   1, 0,          "%02X"),
	HD6309_ENTRY(HD6309_V,  "V",  v.w,   0xffff, 2, 0,          "%04X"),
	HD6309_ENTRY(HD6309_MD, "MD", md,    0xff,   1, CSE_IMPORT, "%02X"),
};
// clang-format on

#undef HD6309_ENTRY

// MD chooses the cycle tables; CC runs the interrupt check.
void hd6309_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	hd6309_state *m = get_safe_token(device);
	if (entry->index == HD6309_MD)
		choose_tables(m);
	shared_import_state(m, entry);
}
void hd6309_init(running_device *device, cpu_irq_callback irqcallback)
{
	hd6309_state *m = get_safe_token(device);
	m->device = device;
	m->irq_callback = irqcallback;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->bit_registers[0] = &m->cc;
	m->bit_registers[1] = &m->d.b.h;
	m->bit_registers[2] = &m->d.b.l;
	m->bit_registers[3] = &m->scratch_register;
	choose_tables(m);

#define HD6309_SAVE(name, field, size) { name, offsetof(hd6309_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		HD6309_SAVE("PC", pc.w, 2), HD6309_SAVE("U", u.w, 2), HD6309_SAVE("S", s.w, 2),
		HD6309_SAVE("X", x.w, 2), HD6309_SAVE("Y", y.w, 2), HD6309_SAVE("V", v.w, 2),
		HD6309_SAVE("DP", dp.b.h, 1), HD6309_SAVE("CC", cc, 1), HD6309_SAVE("MD", md, 1),
	};
	static const cpu_save_row later_rows[] = {
		HD6309_SAVE("m68_state->int_state", int_state, 1), HD6309_SAVE("m68_state->nmi_state", nmi_state, 1),
		HD6309_SAVE("m68_state->irq_state[0]", irq_state[0], 1),
		HD6309_SAVE("m68_state->irq_state[1]", irq_state[1], 1),
		// the accumulators, and interrupt entries charged to the next slice
		HD6309_SAVE("D", d.w, 2), HD6309_SAVE("W", w.w, 2),
		HD6309_SAVE("m68_state->pending_cycles", pending_cycles, 4),
	};
	// clang-format on
#undef HD6309_SAVE
	cpu_core_register_save(device, m, rows);
	state_register_postload_callback(device->machine, hd6309_postload, device);
	cpu_core_register_save(device, m, later_rows);
	cpu_core_require_range(device, m->pending_cycles, 0, CPU_MAX_CARRIED_CYCLES, "pending cycles");
	cpu_core_state_table(m->state_table, m, hd6309_state_entries);
}

// MD 0 with the emulation tables; A, B, E, F, X, Y, U, S and V kept.
void hd6309_reset(running_device *device)
{
	hd6309_state *m = get_safe_token(device);
	reset_shared(m);
	m->md = 0;
	choose_tables(m);
}

void hd6309_exit(running_device *) {}

void hd6309_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	set_shared_info(get_safe_token(device), state, uint32_t(info->i));
}

// clang-format off
constexpr cpu_core_facts hd6309_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(hd6309_state),
	2, 0,               // input lines, default IRQ vector
	1, 4,               // clock multiplier, divider
	1, 5, 1, 20,        // instruction bytes, cycles
	"HD6309", "Hitachi 6309", "1.01", "src/emu/cpu/hd6309/hd6309.cpp",
	"6309 core of the drux project, written from the published instruction set",
};
// clang-format on

void flags_text(const hd6309_state *m, char *s)
{
	static const char letters[] = "EFHINZVC";
	char cc[9];
	for (int bit = 0; bit < 8; bit++)
		cc[bit] = (m->cc & (0x80 >> bit)) ? letters[bit] : '.';
	cc[8] = 0;
	std::snprintf(s, DEVICE_INFO_STRING_SIZE, "%s (MD:%c%c%c%c)", cc, (m->md & 0x80) ? 'E' : 'e',
	              (m->md & 0x40) ? 'F' : 'f', (m->md & 0x02) ? 'I' : 'i', (m->md & 0x01) ? 'Z' : 'z');
}

} // anonymous namespace

void hd6309_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	hd6309_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + HD6309_IRQ_LINE:   if (m != nullptr) info->i = m->irq_state[0]; break;
		case CPUINFO_INPUT_STATE + HD6309_FIRQ_LINE:  if (m != nullptr) info->i = m->irq_state[1]; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:          if (m != nullptr) info->i = m->nmi_state; break;

		case CPUINFO_PTR_STATE_TABLE:           if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_IMPORT_STATE:          info->f = reinterpret_cast<genf>(hd6309_import_state); break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(hd6309_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(hd6309_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(hd6309_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(hd6309_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(hd6309_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(hd6309_disassemble); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m, info->s); break;

		default: cpu_core_default_info(hd6309_facts, state, info); break;
	}
}
