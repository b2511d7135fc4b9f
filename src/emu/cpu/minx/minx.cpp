// minx.cpp - the Nintendo Minx CPU core.
//
// The registers stay in the state record, so memory handlers always see the
// current PC and may change any register. Every instruction is charged from
// its map's cycle table when it starts. The three maps (single bytes, and
// the ones behind the prefixes CE and CF) are one switch each; the ALU
// columns of the first and the CE map share one body a row through ROW8.
#include "emu/cpu/minx/minx.h"
#include "emu/cpu/minx/minxd.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/optable.h"

#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

// Interprets the CPU's machine code against a minx_state, one instruction at a time, and answers
// the emulator's queries about it. minx_execute() loops over execute_one(), which fetches an
// opcode, charges its cycles and runs one switch case, going on to execute_ce() or execute_cf()
// behind a prefix. Operand helpers, flag helpers and stack helpers share that one record, with
// icount as the cycle budget still left. minx_init() has to run before minx_reset(), because the
// reset reads its start address through the program space that init stores. minx_get_info() hands
// out the entry points.
constexpr uint8_t ZF = MINX_FLAG_Z, CF = MINX_FLAG_C, OF = MINX_FLAG_O, SF = MINX_FLAG_S, DF = MINX_FLAG_D,
                  UF = MINX_FLAG_U, MASK = MINX_FLAG_I0 | MINX_FLAG_I1;

// 4 cycles per bus access (opcode, operand and data bytes), 4 more for the
// 16-bit ALU; MUL 48, DIV 52; calls are charged as taken (a call not taken
// gives back CALL_PUSH).
// clang-format off
constexpr uint8_t cycles_op[256] = {
	/*      0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   4,  4,  8,  8, 12, 16,  8,  8,  4,  4,  8,  8, 12, 16,  8,  8,
	/* 1 */   4,  4,  8,  8, 12, 16,  8,  8,  4,  4,  8,  8, 12, 16,  8,  8,
	/* 2 */   4,  4,  8,  8, 12, 16,  8,  8,  4,  4,  8,  8, 12, 16,  8,  8,
	/* 3 */   4,  4,  8,  8, 12, 16,  8,  8,  4,  4,  8,  8, 12, 16,  8,  8,
	/* 4 */   4,  4,  4,  4, 12,  8,  8,  8,  4,  4,  4,  4, 12,  8,  8,  8,
	/* 5 */   4,  4,  4,  4, 12,  8,  8,  8,  4,  4,  4,  4, 12,  8,  8,  8,
	/* 6 */   8,  8,  8,  8, 16, 12, 12, 12,  8,  8,  8,  8, 16, 12, 12, 12,
	/* 7 */   8,  8,  8,  8, 16, 12, 12, 12, 12, 12, 12, 12,  4, 16, 16, 16,
	/* 8 */   4,  4,  4,  4,  4, 16, 12,  8,  4,  4,  4,  4,  4, 16, 12,  8,
	/* 9 */   8,  8,  8,  8,  4, 12,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* A */  16, 16, 16, 16, 12, 12, 16, 12, 12, 12, 12, 12,  8,  8, 12,  8,
	/* B */   8,  8,  8,  8,  8, 12, 12, 12, 20, 20, 20, 20, 20, 20, 20, 20,
	/* C */  16, 16, 16, 16, 12, 12, 12, 12,  8,  8,  8,  8,  4, 12,  0,  0,
	/* D */  16, 16, 16, 16, 12, 12, 12, 12, 20, 20, 20, 16, 16, 16,  4,  4,
	/* E */  20, 20, 20, 20,  8,  8,  8,  8, 24, 24, 24, 24, 12, 12, 12, 12,
	/* F */  20,  8, 24, 12,  8, 12,  4, 12, 16, 20, 16, 32, 32, 16,  4,  8,
};

// behind CE and CF: the prefix's fetch included (0 in the first map)
constexpr uint8_t cycles_ce[256] = {
	/*      0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  16, 16, 12, 12, 16, 20, 20, 20, 16, 16, 12, 12, 16, 20, 20, 20,
	/* 1 */  16, 16, 12, 12, 16, 20, 20, 20, 16, 16, 12, 12, 16, 20, 20, 20,
	/* 2 */  16, 16, 12, 12, 16, 20, 20, 20, 16, 16, 12, 12, 16, 20, 20, 20,
	/* 3 */  16, 16, 12, 12, 12, 16, 16, 16, 16, 16, 12, 12, 16, 20, 20, 20,
	/* 4 */  16, 16, 12, 12, 16, 16, 12, 12, 16, 16, 12, 12, 16, 16, 12, 12,
	/* 5 */  16, 16, 12, 12, 16, 16, 12, 12, 16, 16, 12, 12, 16, 16, 12, 12,
	/* 6 */  20, 20, 16, 16,  8,  8,  8,  8, 20, 20, 16, 16,  8,  8,  8,  8,
	/* 7 */   8,  8,  8,  8,  8,  8,  8,  8, 20, 20, 16, 16,  8,  8,  8,  8,
	/* 8 */   8,  8, 20, 16,  8,  8, 20, 16,  8,  8, 20, 16,  8,  8, 20, 16,
	/* 9 */   8,  8, 20, 16,  8,  8, 20, 16,  8,  8, 20, 16,  8,  8, 20, 16,
	/* A */   8,  8, 20, 16,  8,  8, 20, 16,  8,  8,  8,  8,  8,  8,  8,  8,
	/* B */  12, 12, 12,  8, 12, 12, 12,  8, 12, 12, 12,  8, 12, 12, 12, 12,
	/* C */   8,  8,  8,  8, 12, 12, 12, 12,  8,  8,  8,  8,  8,  8,  8,  8,
	/* D */  20, 20, 20, 20, 20, 20, 20, 20, 48, 52,  8,  8,  8,  8,  8,  8,
	/* E */  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
	/* F */  24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
};

// As in the CE table, the prefix fetch is counted here. ADD BA,BA at 00 is two fetches and the
// 16-bit ALU, 8 + 4 = 12; a load from [SP+d] at 70 is three fetches and two reads, 20.
constexpr uint8_t cycles_cf[256] = {
	/*      0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
	/* 1 */   8,  8,  8,  8,  8,  8,  8,  8, 12, 12, 12, 12,  8,  8,  8,  8,
	/* 2 */  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
	/* 3 */   8,  8,  8,  8,  8,  8,  8,  8, 12, 12, 12, 12,  8,  8,  8,  8,
	/* 4 */  12, 12, 12, 12, 12, 12,  8,  8, 12, 12, 12, 12, 12, 12,  8,  8,
	/* 5 */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8, 12, 12,  8,  8,
	/* 6 */  20, 20, 20, 20,  8,  8,  8,  8, 20,  8, 20,  8, 20,  8, 16,  8,
	/* 7 */  20, 20, 20, 20, 20, 20, 20, 20, 24,  8,  8,  8, 24,  8,  8,  8,
	/* 8 */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* 9 */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* A */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* B */  16, 16, 16, 16, 12, 12, 12, 12, 48, 56,  8,  8, 44, 52,  8,  8,
	/* C */  16, 16, 16, 16, 16, 16, 16, 16,  8,  8,  8,  8,  8,  8,  8,  8,
	/* D */  16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
	/* E */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* F */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
};
// clang-format on
static_assert(cycles_op[0xf2] == optable_cycles(4, 4, 4, 4, 4, 4) && cycles_op[0xb8] == optable_cycles(4, 4, 4, 4, 4),
              "CALL rel16: 3 fetches, 3 pushes; MOV BA,[nn]: 3 fetches, 2 reads");
static_assert(cycles_ce[0xd8] == 48 && cycles_ce[0xd9] == 52, "MUL, DIV");

// Must equal the cost of the three pushes in call(), since call_if() refunds exactly this much
// when the condition fails.
constexpr int32_t CALL_PUSH = 12;        // V and the PC word
constexpr int32_t INTERRUPT_CYCLES = optable_cycles(4, 4, 4, 4, 4, 4);   // 4 pushes, the vector word

inline minx_state *get_safe_token(running_device *device)
{
	return static_cast<minx_state *>(cpu_get_context(device));
}

/* ----- memory ----- */

const auto no_sync = []() DRUX_ALWAYS_INLINE {};

// The mask keeps the address within 24 bits. The stack and vector helpers pass plain 16-bit
// values, which therefore land in bank 0.
DRUX_ALWAYS_INLINE inline uint8_t rd(minx_state *s, uint32_t address)
{
	return memory_read_byte_8le(s->program, address & 0xffffff);
}

DRUX_ALWAYS_INLINE inline void wr(minx_state *s, uint32_t address, uint8_t data)
{
	memory_write_byte_8le(s->program, address & 0xffffff, data);
}

// A word: the second byte's address wraps in the first one's bank.
DRUX_ALWAYS_INLINE inline uint16_t rd16(minx_state *s, uint32_t address)
{
	// The low byte is read first, and in a statement of its own, so that handlers with side
	// effects see a fixed order.
	const uint16_t lo = rd(s, address);
	// Only the low 16 bits are incremented: a word at 01FFFF takes its high byte from 010000, not
	// from 020000.
	return uint16_t(lo | rd(s, (address & 0xff0000) | ((address + 1) & 0xffff)) << 8);
}

DRUX_ALWAYS_INLINE inline void wr16(minx_state *s, uint32_t address, uint16_t data)
{
	// Same order and same wrap as rd16(): low byte first, high byte at the next address of the
	// same bank.
	wr(s, address, uint8_t(data));
	wr(s, (address & 0xff0000) | ((address + 1) & 0xffff), uint8_t(data >> 8));
}

DRUX_ALWAYS_INLINE inline uint32_t code_address(const minx_state *s, uint16_t pc)
{
	// PC below 8000 addresses the first 32K directly; from 8000 up, V picks the 32K bank. With V =
	// 2, PC 8123 becomes 2 << 15 | 0123 = 010123. V = 1 maps the upper half onto itself.
	return (pc & 0x8000) ? (uint32_t(s->v) << 15) | (pc & 0x7fff) : pc;
}

DRUX_ALWAYS_INLINE inline uint8_t fetch(minx_state *s)
{
	// PC moves on after the read, so a handler called by this fetch still sees the address of the
	// byte being fetched.
	const uint8_t v = cpu_fetch_byte_synced<true>(s->program, code_address(s, s->pc), no_sync, no_sync);
	// The cast wraps PC from FFFF to 0000; V is not touched by running off the end of a bank.
	s->pc = uint16_t(s->pc + 1);
	return v;
}

DRUX_ALWAYS_INLINE inline uint16_t fetch16(minx_state *s)
{
	// Two separate statements fix the order: the low byte comes first in the instruction stream.
	const uint16_t lo = fetch(s);
	return uint16_t(lo | fetch(s) << 8);
}

DRUX_ALWAYS_INLINE inline void push(minx_state *s, uint8_t v)
{
	// SP is decremented before the write, so it points at the last byte pushed. After a reset SP
	// is 0 and the first push goes to FFFF.
	s->sp = uint16_t(s->sp - 1);
	wr(s, s->sp, v);
}

DRUX_ALWAYS_INLINE inline uint8_t pop(minx_state *s)
{
	const uint8_t v = rd(s, s->sp);
	s->sp = uint16_t(s->sp + 1);
	return v;
}

DRUX_ALWAYS_INLINE inline void push16(minx_state *s, uint16_t v)
{
	// High byte first, so that the low byte ends up at the lower address and the word in memory
	// has the same layout that rd16() expects.
	push(s, uint8_t(v >> 8));
	push(s, uint8_t(v));
}

DRUX_ALWAYS_INLINE inline uint16_t pop16(minx_state *s)
{
	const uint16_t lo = pop(s);
	return uint16_t(lo | pop(s) << 8);
}

/* ----- registers and operand addresses ----- */

DRUX_ALWAYS_INLINE inline uint8_t A(const minx_state *s) { return uint8_t(s->ba); }
DRUX_ALWAYS_INLINE inline uint8_t B(const minx_state *s) { return uint8_t(s->ba >> 8); }
DRUX_ALWAYS_INLINE inline uint8_t L(const minx_state *s) { return uint8_t(s->hl); }
DRUX_ALWAYS_INLINE inline uint8_t H(const minx_state *s) { return uint8_t(s->hl >> 8); }
// The 8-bit registers are halves of BA and HL, not copies; each setter has to keep the other half.
DRUX_ALWAYS_INLINE inline void set_a(minx_state *s, uint8_t v) { s->ba = uint16_t((s->ba & 0xff00) | v); }
DRUX_ALWAYS_INLINE inline void set_b(minx_state *s, uint8_t v) { s->ba = uint16_t((s->ba & 0x00ff) | v << 8); }
DRUX_ALWAYS_INLINE inline void set_l(minx_state *s, uint8_t v) { s->hl = uint16_t((s->hl & 0xff00) | v); }
DRUX_ALWAYS_INLINE inline void set_h(minx_state *s, uint8_t v) { s->hl = uint16_t((s->hl & 0x00ff) | v << 8); }

DRUX_ALWAYS_INLINE inline uint32_t ea_hl(const minx_state *s) { return uint32_t(s->i) << 16 | s->hl; }
DRUX_ALWAYS_INLINE inline uint32_t ea_x(const minx_state *s) { return uint32_t(s->xi) << 16 | s->x; }
DRUX_ALWAYS_INLINE inline uint32_t ea_y(const minx_state *s) { return uint32_t(s->yi) << 16 | s->y; }
// Forms I:N:low, with N as the page. With I = 01, N = 20 and an operand byte 34 the address is
// 012034. It consumes an operand byte, so call it once an instruction and keep the result when the
// operand is both read and written.
DRUX_ALWAYS_INLINE inline uint32_t ea_nn(minx_state *s)
{
	const uint8_t low = fetch(s);
	return uint32_t(s->i) << 16 | uint32_t(s->n) << 8 | low;
}
// A 16-bit operand in the bank given by I. It moves PC by two, so it must run in the order of the
// operand bytes.
DRUX_ALWAYS_INLINE inline uint32_t ea_abs(minx_state *s)
{
	const uint16_t a = fetch16(s);
	return uint32_t(s->i) << 16 | a;
}
DRUX_ALWAYS_INLINE inline uint32_t ea_xd(minx_state *s)
{
	const int8_t d = int8_t(fetch(s));
	// The displacement is signed and the sum wraps inside the XI bank: X = 0005 with d = F8 (-8)
	// gives FFFD in the same bank, with no borrow into XI.
	return uint32_t(s->xi) << 16 | uint16_t(s->x + d);
}
DRUX_ALWAYS_INLINE inline uint32_t ea_yd(minx_state *s)
{
	const int8_t d = int8_t(fetch(s));
	return uint32_t(s->yi) << 16 | uint16_t(s->y + d);
}
// L serves as a signed displacement here, from -128 to 127, and no operand byte is fetched.
DRUX_ALWAYS_INLINE inline uint32_t ea_xl(const minx_state *s) { return uint32_t(s->xi) << 16 | uint16_t(s->x + int8_t(L(s))); }
DRUX_ALWAYS_INLINE inline uint32_t ea_yl(const minx_state *s) { return uint32_t(s->yi) << 16 | uint16_t(s->y + int8_t(L(s))); }
DRUX_ALWAYS_INLINE inline uint32_t ea_sp(minx_state *s)
{
	const int8_t d = int8_t(fetch(s));
	// Stack operands stay in bank 0 like push() and pop(); no bank register is added.
	return uint16_t(s->sp + d);
}

// The 16-bit register of a two-bit field: BA, HL, X, Y.
DRUX_ALWAYS_INLINE inline uint16_t &r16(minx_state *s, int k)
{
	// Returns a reference, so the same call serves as source and as destination. The order of the
	// four matches the opcode's register field; changing it would change the meaning of many cases
	// below.
	return k == 0 ? s->ba : k == 1 ? s->hl : k == 2 ? s->x : s->y;
}

/* ----- flags and arithmetic ----- */

// Z and S of an 8- or 16-bit result.
template<class T>
DRUX_ALWAYS_INLINE inline void set_zs(minx_state *s, T v)
{
	constexpr T sign = T(T(1) << (sizeof(T) * 8 - 1));
	s->f = uint8_t((s->f & ~(ZF | SF)) | (v == 0 ? ZF : 0) | ((v & sign) ? SF : 0));
}

// Fixes T at 16 bits. The width matters because S is taken from the top bit of the type: 0080 is
// positive as a word and negative as a byte.
DRUX_ALWAYS_INLINE inline void set_zs16(minx_state *s, uint16_t v) { set_zs<uint16_t>(s, v); }

// For INC and DEC, which change Z and leave C, O and S alone. The parameter is wide enough for
// both 8- and 16-bit results, so the caller must truncate first: FF + 1 has to arrive as 0, not as
// 100.
DRUX_ALWAYS_INLINE inline void set_z(minx_state *s, uint32_t v)
{
	s->f = uint8_t((s->f & ~ZF) | (v == 0 ? ZF : 0));
}

DRUX_ALWAYS_INLINE inline void set_c(minx_state *s, bool c) { s->f = uint8_t((s->f & ~CF) | (c ? CF : 0)); }

// a + b + carry and a - b - borrow, 8 or 16 bits, with all four flags.
template<class T, bool Subtract>
DRUX_ALWAYS_INLINE inline T arith(minx_state *s, T a, T b, uint32_t carry)
{
	constexpr uint32_t sign = uint32_t(1) << (sizeof(T) * 8 - 1), top = (sign << 1) - 1;
	// Worked out in 32 bits, so a carry shows as a value above top, and a borrow wraps to a huge
	// number that is above top too. One comparison then serves both for C.
	const uint32_t r = Subtract ? uint32_t(a) - b - carry : uint32_t(a) + b + carry;
	// Signed overflow: an addition overflows when both operands have the same sign and the result
	// has the other; a subtraction when the signs differ and the result's sign is not that of a.
	// 7F + 01 = 80 sets O and S and leaves C clear.
	const uint32_t overflow = Subtract ? (a ^ b) & (a ^ r) : ~(a ^ b) & (a ^ r);
	s->f = uint8_t((s->f & ~(CF | OF)) | (r > top ? CF : 0) | ((overflow & sign) ? OF : 0));
	// Must get the truncated result: 80 + 80 is 100 in r, and only after the cast to 8 bits does
	// it set Z.
	set_zs<T>(s, T(r));
	return T(r);
}

DRUX_ALWAYS_INLINE inline uint8_t add8(minx_state *s, uint8_t a, uint8_t b, uint32_t c) { return arith<uint8_t, false>(s, a, b, c); }
DRUX_ALWAYS_INLINE inline uint8_t sub8(minx_state *s, uint8_t a, uint8_t b, uint32_t c) { return arith<uint8_t, true>(s, a, b, c); }
DRUX_ALWAYS_INLINE inline uint16_t add16(minx_state *s, uint16_t a, uint16_t b, uint32_t c) { return arith<uint16_t, false>(s, a, b, c); }
DRUX_ALWAYS_INLINE inline uint16_t sub16(minx_state *s, uint16_t a, uint16_t b, uint32_t c) { return arith<uint16_t, true>(s, a, b, c); }

// ADD, ADDC, SUB and SUBC: on the low nibbles with U, in BCD with D.
__attribute__((noinline)) uint8_t arith_special(minx_state *s, uint8_t a, uint8_t b, uint32_t carry, bool subtract)
{
	// U is tested before D, so with both set the nibble form wins and the sum is binary, not
	// decimal.
	if (s->f & UF)
	{
		// The high nibbles of both operands are ignored. For 3 - 5 the unsigned result wraps to a
		// huge value, so the test below sees a borrow and the low four bits give E.
		const uint32_t r = subtract ? uint32_t(a & 15) - (b & 15) - carry : uint32_t(a & 15) + (b & 15) + carry;
		// O and S are cleared here and in the decimal path, whatever the result; C and Z follow
		// the result.
		s->f = uint8_t((s->f & ~(ZF | CF | OF | SF)) | (r > 15 ? CF : 0) | ((r & 15) == 0 ? ZF : 0));
		return uint8_t(r & 15);
	}
	int lo, hi;
	bool c;
	if (!subtract)
	{
		lo = (a & 15) + (b & 15) + int(carry);
		hi = (a >> 4) + (b >> 4);
		// Decimal correction digit by digit: 95 + 17 has lo = 12, which leaves 2 and carries, then
		// hi = 9 + 1 + 1 = 11, which leaves 1 with C set. The result is 12.
		if (lo > 9) { lo -= 10; hi++; }
		c = hi > 9;
		if (c) hi -= 10;
	}
	else
	{
		lo = (a & 15) - (b & 15) - int(carry);
		hi = (a >> 4) - (b >> 4);
		// A borrow adds ten to the digit and takes one from the next: 20 - 01 has lo = -1, which
		// becomes 9, and hi = 2 - 1 = 1, so the result is 19 with C clear.
		if (lo < 0) { lo += 10; hi--; }
		c = hi < 0;
		if (c) hi += 10;
	}
	// The digits are joined after correction. The masks keep digits that were not decimal to begin
	// with from spilling into the other nibble.
	const uint8_t r = uint8_t((hi & 15) << 4 | (lo & 15));
	s->f = uint8_t((s->f & ~(ZF | CF | OF | SF)) | (c ? CF : 0) | (r == 0 ? ZF : 0));
	return r;
}

// The usual binary case is expected and stays inline; one test of D and U sends the other modes to
// arith_special(). The logic operations, op_cmp() and the 16-bit arithmetic do not make this test.
DRUX_ALWAYS_INLINE inline uint8_t op_add(minx_state *s, uint8_t a, uint8_t b)
{
	return __builtin_expect(s->f & (DF | UF), 0) ? arith_special(s, a, b, 0, false) : add8(s, a, b, 0);
}
DRUX_ALWAYS_INLINE inline uint8_t op_addc(minx_state *s, uint8_t a, uint8_t b)
{
	// The carry is taken from F before the addition starts, because both add8() and
	// arith_special() overwrite F.
	const uint32_t c = (s->f & CF) ? 1 : 0;
	return __builtin_expect(s->f & (DF | UF), 0) ? arith_special(s, a, b, c, false) : add8(s, a, b, c);
}
DRUX_ALWAYS_INLINE inline uint8_t op_sub(minx_state *s, uint8_t a, uint8_t b)
{
	return __builtin_expect(s->f & (DF | UF), 0) ? arith_special(s, a, b, 0, true) : sub8(s, a, b, 0);
}
DRUX_ALWAYS_INLINE inline uint8_t op_subc(minx_state *s, uint8_t a, uint8_t b)
{
	const uint32_t c = (s->f & CF) ? 1 : 0;
	return __builtin_expect(s->f & (DF | UF), 0) ? arith_special(s, a, b, c, true) : sub8(s, a, b, c);
}
// The three logic operations set Z and S and leave C and O as they were.
DRUX_ALWAYS_INLINE inline uint8_t op_and(minx_state *s, uint8_t a, uint8_t b) { set_zs(s, uint8_t(a & b)); return uint8_t(a & b); }
DRUX_ALWAYS_INLINE inline uint8_t op_or(minx_state *s, uint8_t a, uint8_t b) { set_zs(s, uint8_t(a | b)); return uint8_t(a | b); }
DRUX_ALWAYS_INLINE inline uint8_t op_xor(minx_state *s, uint8_t a, uint8_t b) { set_zs(s, uint8_t(a ^ b)); return uint8_t(a ^ b); }
// Subtracts for the flags alone and returns a unchanged, which gives it the same signature as the
// other operations, so that the row macros can take it. It calls sub8() directly, so D and U do
// not affect a comparison.
DRUX_ALWAYS_INLINE inline uint8_t op_cmp(minx_state *s, uint8_t a, uint8_t b) { sub8(s, a, b, 0); return a; }

DRUX_ALWAYS_INLINE inline uint32_t carry(const minx_state *s) { return (s->f & CF) ? 1 : 0; }

// The shifts and rotates of the CE 80-9F rows, by bits 4-2 of the opcode.
uint8_t shift_op(minx_state *s, int kind, uint8_t v)
{
	uint8_t r = 0;
	bool c = false;
	switch (kind)
	{
		case 0:   // SAL
			r = uint8_t(v << 1);
			c = v & 0x80;
			// O is set when the shift changes the sign bit: 40 becomes 80 with O set and C clear,
			// while C0 becomes 80 with O clear and C set.
			s->f = uint8_t((s->f & ~OF) | (((v ^ r) & 0x80) ? OF : 0));
			break;
		case 1: r = uint8_t(v << 1); c = v & 0x80; break;                                  // SHL
		// The sign bit is copied back in, so 81 becomes C0 with C set. The sign cannot change,
		// hence O is cleared.
		case 2: r = uint8_t(v >> 1 | (v & 0x80)); c = v & 1; s->f &= uint8_t(~OF); break;  // SAR
		case 3: r = uint8_t(v >> 1); c = v & 1; break;                                     // SHR
		// Rotates through C: the old carry enters at bit 0 and bit 7 leaves into C. 80 with C set
		// becomes 01 with C still set.
		case 4: r = uint8_t(v << 1 | carry(s)); c = v & 0x80; break;                       // ROLC
		case 5: r = uint8_t(v << 1 | v >> 7); c = v & 0x80; break;                         // ROL
		case 6: r = uint8_t(v >> 1 | carry(s) << 7); c = v & 1; break;                     // RORC
		default: r = uint8_t(v >> 1 | v << 7); c = v & 1; break;                           // ROR
	}
	// F gets the new carry only after the switch, because ROLC and RORC still need the old one
	// there.
	set_c(s, c);
	set_zs(s, r);
	return r;
}

/* ----- branches ----- */

DRUX_ALWAYS_INLINE inline void jump(minx_state *s, uint16_t target)
{
	// U is the bank requested for the next jump and V the bank in use. Copying it here, together
	// with the new PC, lets a program load U while it still runs from the old bank.
	s->v = s->u;
	s->pc = target;
}

DRUX_ALWAYS_INLINE inline void call(minx_state *s, uint16_t target)
{
	// V is pushed before PC, and jump() comes last: it replaces both, and the return address would
	// be lost. The pushed PC is already behind the operand bytes, because the caller has fetched
	// them.
	push(s, s->v);
	push16(s, s->pc);
	jump(s, target);
}

DRUX_ALWAYS_INLINE inline void ret(minx_state *s)
{
	// The reverse of call(): PC comes off first, then the bank.
	s->pc = pop16(s);
	// U is restored along with V; otherwise the next jump after the return would switch to
	// whatever bank U was left at.
	s->v = s->u = pop(s);
}

// The target of a displacement: from the instruction's last byte.
DRUX_ALWAYS_INLINE inline uint16_t rel8(minx_state *s)
{
	const int8_t d = int8_t(fetch(s));
	// PC has passed the displacement by now, hence the -1. For a two-byte jump at 0100 the
	// displacement is at 0101: FF (-1) jumps back to 0100 and 01 goes to the next instruction.
	return uint16_t(s->pc - 1 + d);
}

DRUX_ALWAYS_INLINE inline uint16_t rel16(minx_state *s)
{
	const uint16_t d = fetch16(s);
	// Counts from the second displacement byte. The offset is unsigned, but the sum wraps at 16
	// bits, so FFFE acts as -2: a three-byte jump at 0100 ends at 0102 - 2 = 0100.
	return uint16_t(s->pc - 1 + d);
}

// The target arrives ready-made, so the displacement is consumed whether or not the jump is taken.
// If it is not taken, V keeps its bank even when U has been changed.
DRUX_ALWAYS_INLINE inline void jump_if(minx_state *s, bool taken, uint16_t target)
{
	if (taken)
		jump(s, target);
}

// The table charges the taken call, and a call not taken gets its pushes back: CALL rel8 behind a
// condition costs 20, or 20 - 12 = 8.
DRUX_ALWAYS_INLINE inline void call_if(minx_state *s, bool taken, uint16_t target)
{
	if (taken)
		call(s, target);
	else
		s->icount += CALL_PUSH;
}

// The conditions of the CE E0-FF rows, by the opcode's low nibble.
bool condition(const minx_state *s, int k)
{
	const bool z = s->f & ZF, o = s->f & OF, n = s->f & SF;
	switch (k)
	{
		// After a comparison, S differing from O means less in the signed sense. Comparing 80 with
		// 01 gives 7F with S clear and O set, so -128 counts as less than 1.
		case 0x0: return n != o;                    // L
		case 0x1: return z || n != o;               // LE
		case 0x2: return !z && n == o;              // G
		case 0x3: return n == o;                    // GE
		case 0x4: return o;                         // O
		case 0x5: return !o;                        // NO
		case 0x6: return !n;                        // P
		case 0x7: return n;                         // N
		default:                                    // NX0-NX3, X0-X3: F bits 4-7
		{
			// The low two bits of k pick the F bit and bit 2 picks the sense: k = 9 is true when
			// bit 5 is clear, k = D when it is set.
			const bool bit = (s->f >> (4 + (k & 3))) & 1;
			return (k & 4) ? bit : !bit;
		}
	}
}

void take_interrupt(minx_state *s)
{
	// The callback runs before anything is pushed and supplies the vector number; without one the
	// number is 0.
	const int32_t vector = s->irq_callback != nullptr ? (*s->irq_callback)(s->device, 0) : 0;
	push(s, s->v);
	push16(s, s->pc);
	// F is pushed with its old mask bits and last of the three, so RETI, which pops it first, also
	// restores the interrupt level.
	push(s, s->f);
	// Setting both mask bits keeps a line that is still asserted from interrupting again before
	// the handler's first instruction.
	s->f |= MASK;
	// Vector numbers count words: number 3 reads its handler address from 0006. The mask limits
	// the table to 128 words at the bottom of bank 0.
	s->pc = rd16(s, uint32_t(vector & 0x7f) << 1);
	s->icount -= INTERRUPT_CYCLES;
}

/* ----- the maps ----- */

// The 8-bit sources of the ALU columns 0-7 of the first map: A, B, #n,
// [HL], [N+n], [nn], [X], [Y].
DRUX_ALWAYS_INLINE inline uint8_t alu_source(minx_state *s, int k)
{
	switch (k)
	{
		case 0: return A(s);
		case 1: return B(s);
		case 2: return fetch(s);
		case 3: return rd(s, ea_hl(s));
		case 4: return rd(s, ea_nn(s));
		case 5: return rd(s, ea_abs(s));
		case 6: return rd(s, ea_x(s));
		default: return rd(s, ea_y(s));
	}
}

// The sources of the MOV columns 0-7: A, B, L, H, [N+n], [HL], [X], [Y].
DRUX_ALWAYS_INLINE inline uint8_t mov_source(minx_state *s, int k)
{
	switch (k)
	{
		case 0: return A(s);
		case 1: return B(s);
		case 2: return L(s);
		case 3: return H(s);
		case 4: return rd(s, ea_nn(s));
		case 5: return rd(s, ea_hl(s));
		case 6: return rd(s, ea_x(s));
		default: return rd(s, ea_y(s));
	}
}

// Register numbers are those of mov_source(), A, B, L, H.
DRUX_ALWAYS_INLINE inline void set_r8(minx_state *s, int k, uint8_t v)
{
	switch (k)
	{
		case 0: set_a(s, v); break;
		case 1: set_b(s, v); break;
		case 2: set_l(s, v); break;
		default: set_h(s, v); break;
	}
}

// The CE map's columns 0-3: A with [X+d], [Y+d], [X+L], [Y+L].
DRUX_ALWAYS_INLINE inline uint32_t ce_indexed(minx_state *s, int k)
{
	switch (k)
	{
		case 0: return ea_xd(s);
		case 1: return ea_yd(s);
		case 2: return ea_xl(s);
		default: return ea_yl(s);
	}
}

// Eight (four) cases of a row: BODY(arg, column) for each column.
#define ROW4(base, BODY, arg) \
	case base + 0: BODY(arg, 0) break; case base + 1: BODY(arg, 1) break; \
	case base + 2: BODY(arg, 2) break; case base + 3: BODY(arg, 3) break;
// No semicolon follows BODY, so its expansion must be a complete statement or block. The macros
// expand to bare cases and fit only inside a switch.
#define ROW8(base, BODY, arg) \
	ROW4(base, BODY, arg) \
	case base + 4: BODY(arg, 4) break; case base + 5: BODY(arg, 5) break; \
	case base + 6: BODY(arg, 6) break; case base + 7: BODY(arg, 7) break;

void undefined(minx_state *s, int prefix, uint8_t op)
{
	// PC is already behind the opcode, so the log goes back one byte, or two with a prefix: CE AA
	// at 0200 leaves PC at 0202 and is reported at 0200. Execution continues with the next byte,
	// and the table's cycles stay charged.
	logerror("minx: %06X undefined opcode %s%02X\n", unsigned(code_address(s, uint16_t(s->pc - 1 - (prefix ? 1 : 0)))),
	         prefix == 0xce ? "CE " : prefix == 0xcf ? "CF " : "", unsigned(op));
}

void execute_ce(minx_state *s)
{
	const uint8_t op = fetch(s);
	// The first map charged nothing for the prefix itself, so this one entry covers the whole
	// instruction.
	s->icount -= cycles_ce[op];
	switch (op)
	{
		// ALU rows: A op [X+d], [Y+d], [X+L], [Y+L]; [HL] op A, #n, [X], [Y]
#define CE_A(fn, k) CE_A_##fn(k)
// The suffixes W and N stand for a result that is written back and one that is dropped. CE_ALU
// pastes its third argument onto these names to choose between them.
#define CE_A_W(fn, k) set_a(s, fn(s, A(s), rd(s, ce_indexed(s, k))));
#define CE_HL_W(t, r) wr(s, t, r);
// A comparison must not write memory, since even an unchanged value would reach the write handler.
// It also saves the access in the table: CMP [HL],A costs 12 and ADD [HL],A costs 16.
#define CE_HL_N(t, r) (void)r;
// In columns 4 to 7 the byte at [HL] is the first operand and the destination. The address is kept
// in t, so that the write goes where the read came from. Column 5 fetches its immediate before
// touching memory.
#define CE_ALU(base, fn, store) \
		ROW4(base, CE_A_##store, fn) \
		case base + 4: { const uint32_t t = ea_hl(s); const uint8_t r = fn(s, rd(s, t), A(s)); CE_HL_##store(t, r) break; } \
		case base + 5: { const uint8_t v = fetch(s); const uint32_t t = ea_hl(s); const uint8_t r = fn(s, rd(s, t), v); CE_HL_##store(t, r) break; } \
		case base + 6: { const uint8_t v = rd(s, ea_x(s)); const uint32_t t = ea_hl(s); const uint8_t r = fn(s, rd(s, t), v); CE_HL_##store(t, r) break; } \
		case base + 7: { const uint8_t v = rd(s, ea_y(s)); const uint32_t t = ea_hl(s); const uint8_t r = fn(s, rd(s, t), v); CE_HL_##store(t, r) break; }
#define CE_A_N(fn, k) fn(s, A(s), rd(s, ce_indexed(s, k)));
		CE_ALU(0x00, op_add, W)
		CE_ALU(0x08, op_addc, W)
		CE_ALU(0x10, op_sub, W)
		CE_ALU(0x18, op_subc, W)
		CE_ALU(0x20, op_and, W)
		CE_ALU(0x28, op_or, W)
		CE_ALU(0x30, op_cmp, N)
		CE_ALU(0x38, op_xor, W)
#undef CE_A
#undef CE_A_W
#undef CE_A_N
#undef CE_HL_W
#undef CE_HL_N
#undef CE_ALU

		// MOV r,[X+d] ... and MOV [X+d],r ... for A, B, L, H
#define CE_LOAD(r, k) set_##r(s, rd(s, ce_indexed(s, k)));
#define CE_MOV_ROW(base, r, get) \
		ROW4(base, CE_LOAD, r) \
		case base + 4: { const uint32_t t = ea_xd(s); wr(s, t, get(s)); break; } \
		case base + 5: { const uint32_t t = ea_yd(s); wr(s, t, get(s)); break; } \
		case base + 6: wr(s, ea_xl(s), get(s)); break; \
		case base + 7: wr(s, ea_yl(s), get(s)); break;
		CE_MOV_ROW(0x40, a, A)
		CE_MOV_ROW(0x48, b, B)
		CE_MOV_ROW(0x50, l, L)
		CE_MOV_ROW(0x58, h, H)
#undef CE_MOV_ROW
#undef CE_LOAD

		// MOV [HL], [X], [Y] from [X+d], [Y+d], [X+L], [Y+L]
#define CE_MEM(target, k) { const uint8_t v = rd(s, ce_indexed(s, k)); wr(s, target(s), v); }
		ROW4(0x60, CE_MEM, ea_hl)
		ROW4(0x68, CE_MEM, ea_x)
		ROW4(0x78, CE_MEM, ea_y)
#undef CE_MEM

		// shifts and rotates of A, B, [N+n], [HL]
		case 0x80: case 0x84: case 0x88: case 0x8c: case 0x90: case 0x94: case 0x98: case 0x9c:
			// Bits 4-2 of the opcode give the kind: 90 yields 4, ROLC, and 9C yields 7, ROR.
			set_a(s, shift_op(s, (op >> 2) & 7, A(s)));
			break;
		case 0x81: case 0x85: case 0x89: case 0x8d: case 0x91: case 0x95: case 0x99: case 0x9d:
			set_b(s, shift_op(s, (op >> 2) & 7, B(s)));
			break;
		case 0x82: case 0x86: case 0x8a: case 0x8e: case 0x92: case 0x96: case 0x9a: case 0x9e:
		{
			// The address is worked out once: a second ea_nn() would eat another byte of the
			// instruction stream.
			const uint32_t t = ea_nn(s);
			wr(s, t, shift_op(s, (op >> 2) & 7, rd(s, t)));
			break;
		}
		case 0x83: case 0x87: case 0x8b: case 0x8f: case 0x93: case 0x97: case 0x9b: case 0x9f:
		{
			const uint32_t t = ea_hl(s);
			wr(s, t, shift_op(s, (op >> 2) & 7, rd(s, t)));
			break;
		}

		// NOT, NEG of A, B, [N+n], [HL]
		case 0xa0: set_a(s, uint8_t(~A(s))); set_zs(s, A(s)); break;
		case 0xa1: set_b(s, uint8_t(~B(s))); set_zs(s, B(s)); break;
		case 0xa2: { const uint32_t t = ea_nn(s); const uint8_t v = uint8_t(~rd(s, t)); wr(s, t, v); set_zs(s, v); break; }
		case 0xa3: { const uint32_t t = ea_hl(s); const uint8_t v = uint8_t(~rd(s, t)); wr(s, t, v); set_zs(s, v); break; }
		// NEG is 0 - v with the flags of a subtraction: C is set for every value but 0, and 80
		// stays 80 with O set. It goes to sub8() directly, so D and U have no effect.
		case 0xa4: set_a(s, sub8(s, 0, A(s), 0)); break;
		case 0xa5: set_b(s, sub8(s, 0, B(s), 0)); break;
		case 0xa6: { const uint32_t t = ea_nn(s); wr(s, t, sub8(s, 0, rd(s, t), 0)); break; }
		case 0xa7: { const uint32_t t = ea_hl(s); wr(s, t, sub8(s, 0, rd(s, t), 0)); break; }
		// Copies the sign of A through B, so 80 in A gives BA = FF80. No flags change.
		case 0xa8: set_b(s, (A(s) & 0x80) ? 0xff : 0x00); break;                       // EXT BA,A
		case 0xae:                                                                     // HALT
			// The rest of the budget is dropped, which ends the loop in minx_execute() and makes
			// it report the slice as used. PC is already behind the HALT, where execution resumes.
			s->halted = 1;
			s->icount = 0;
			break;
		case 0xaf: break;                                                              // NOP

		case 0xb0: set_b(s, op_and(s, B(s), fetch(s))); break;
		case 0xb1: set_l(s, op_and(s, L(s), fetch(s))); break;
		case 0xb2: set_h(s, op_and(s, H(s), fetch(s))); break;
		case 0xb4: set_b(s, op_or(s, B(s), fetch(s))); break;
		case 0xb5: set_l(s, op_or(s, L(s), fetch(s))); break;
		case 0xb6: set_h(s, op_or(s, H(s), fetch(s))); break;
		case 0xb8: set_b(s, op_xor(s, B(s), fetch(s))); break;
		case 0xb9: set_l(s, op_xor(s, L(s), fetch(s))); break;
		case 0xba: set_h(s, op_xor(s, H(s), fetch(s))); break;
		case 0xbc: op_cmp(s, B(s), fetch(s)); break;
		case 0xbd: op_cmp(s, L(s), fetch(s)); break;
		case 0xbe: op_cmp(s, H(s), fetch(s)); break;
		case 0xbf: op_cmp(s, s->n, fetch(s)); break;

		case 0xc0: set_a(s, s->n); break;
		case 0xc1: set_a(s, s->f); break;
		case 0xc2: s->n = A(s); break;
		// The mask bits are part of F, so this can open or close interrupts; the loop tests them
		// before the next instruction.
		case 0xc3: s->f = A(s); break;
		// Loads the bank for later; code keeps running from V until a taken jump or call copies U
		// there.
		case 0xc4: s->u = fetch(s); break;
		case 0xc5: s->i = fetch(s); break;
		case 0xc6: s->xi = fetch(s); break;
		case 0xc7: s->yi = fetch(s); break;
		// Reads V, the bank in use, whereas the matching write at CC goes to U.
		case 0xc8: set_a(s, s->v); break;
		case 0xc9: set_a(s, s->i); break;
		case 0xca: set_a(s, s->xi); break;
		case 0xcb: set_a(s, s->yi); break;
		case 0xcc: s->u = A(s); break;
		case 0xcd: s->i = A(s); break;
		case 0xce: s->xi = A(s); break;
		case 0xcf: s->yi = A(s); break;

		// MOV A, B, H, L from [nn] and back (the map's order: A B H L)
		case 0xd0: set_a(s, rd(s, ea_abs(s))); break;
		case 0xd1: set_b(s, rd(s, ea_abs(s))); break;
		case 0xd2: set_h(s, rd(s, ea_abs(s))); break;
		case 0xd3: set_l(s, rd(s, ea_abs(s))); break;
		case 0xd4: wr(s, ea_abs(s), A(s)); break;
		case 0xd5: wr(s, ea_abs(s), B(s)); break;
		case 0xd6: wr(s, ea_abs(s), H(s)); break;
		case 0xd7: wr(s, ea_abs(s), L(s)); break;

		case 0xd8:                                                                     // MUL HL,A
			// The largest product, FF * FF = FE01, fits in HL, so C and O can be cleared without a
			// test.
			s->hl = uint16_t(L(s) * A(s));
			set_zs16(s, s->hl);
			s->f &= uint8_t(~(CF | OF));
			break;
		case 0xd9:                                                                     // DIV HL,A
		{
			const uint8_t d = A(s);
			s->f &= uint8_t(~CF);
			// Zero is tested first, which keeps the host from dividing by zero. A quotient above
			// FF also fails: 1000 / 10 is 100. On both failures Z and S keep their old values.
			if (d == 0 || s->hl / d > 0xff)
			{
				s->f |= OF;   // the quotient does not fit: HL stays
				break;
			}
			// Both results are taken before HL is overwritten. The quotient goes to L and the
			// remainder to H: 0123 / 10 gives 12 with remainder 3, so HL becomes 0312.
			const uint16_t q = uint16_t(s->hl / d), r = uint16_t(s->hl % d);
			s->hl = uint16_t(r << 8 | q);
			s->f &= uint8_t(~OF);
			set_zs(s, uint8_t(q));
			break;
		}

		case 0xe0: case 0xe1: case 0xe2: case 0xe3: case 0xe4: case 0xe5: case 0xe6: case 0xe7:
		case 0xe8: case 0xe9: case 0xea: case 0xeb: case 0xec: case 0xed: case 0xee: case 0xef:
		{
			// The displacement is fetched before the condition is looked at, so PC is behind the
			// instruction even when the jump is not taken.
			const uint16_t t = rel8(s);
			jump_if(s, condition(s, op & 15), t);
			break;
		}
		case 0xf0: case 0xf1: case 0xf2: case 0xf3: case 0xf4: case 0xf5: case 0xf6: case 0xf7:
		case 0xf8: case 0xf9: case 0xfa: case 0xfb: case 0xfc: case 0xfd: case 0xfe: case 0xff:
		{
			const uint16_t t = rel8(s);
			call_if(s, condition(s, op & 15), t);
			break;
		}

		default: undefined(s, 0xce, op); break;
	}
}

void execute_cf(minx_state *s)
{
	const uint8_t op = fetch(s);
	s->icount -= cycles_cf[op];
	// The low two bits are a register number for r16() in the rows that use it; the X, Y and SP
	// rows and the single opcodes spell out their operands instead.
	const int src = op & 3;
	switch (op)
	{
		// BA and HL with BA, HL, X, Y: ADD, ADDC, SUB, SUBC; CMP
		case 0x00: case 0x01: case 0x02: case 0x03: s->ba = add16(s, s->ba, r16(s, src), 0); break;
		case 0x04: case 0x05: case 0x06: case 0x07: s->ba = add16(s, s->ba, r16(s, src), carry(s)); break;
		case 0x08: case 0x09: case 0x0a: case 0x0b: s->ba = sub16(s, s->ba, r16(s, src), 0); break;
		case 0x0c: case 0x0d: case 0x0e: case 0x0f: s->ba = sub16(s, s->ba, r16(s, src), carry(s)); break;
		// The comparisons drop the difference and keep the flags.
		case 0x18: case 0x19: case 0x1a: case 0x1b: sub16(s, s->ba, r16(s, src), 0); break;
		case 0x20: case 0x21: case 0x22: case 0x23: s->hl = add16(s, s->hl, r16(s, src), 0); break;
		case 0x24: case 0x25: case 0x26: case 0x27: s->hl = add16(s, s->hl, r16(s, src), carry(s)); break;
		case 0x28: case 0x29: case 0x2a: case 0x2b: s->hl = sub16(s, s->hl, r16(s, src), 0); break;
		case 0x2c: case 0x2d: case 0x2e: case 0x2f: s->hl = sub16(s, s->hl, r16(s, src), carry(s)); break;
		case 0x38: case 0x39: case 0x3a: case 0x3b: sub16(s, s->hl, r16(s, src), 0); break;

		// X, Y, SP with BA or HL
		case 0x40: s->x = add16(s, s->x, s->ba, 0); break;
		case 0x41: s->x = add16(s, s->x, s->hl, 0); break;
		case 0x42: s->y = add16(s, s->y, s->ba, 0); break;
		case 0x43: s->y = add16(s, s->y, s->hl, 0); break;
		// SP arithmetic sets the same four flags as the other registers, while plain loads of SP
		// leave F alone.
		case 0x44: s->sp = add16(s, s->sp, s->ba, 0); break;
		case 0x45: s->sp = add16(s, s->sp, s->hl, 0); break;
		case 0x48: s->x = sub16(s, s->x, s->ba, 0); break;
		case 0x49: s->x = sub16(s, s->x, s->hl, 0); break;
		case 0x4a: s->y = sub16(s, s->y, s->ba, 0); break;
		case 0x4b: s->y = sub16(s, s->y, s->hl, 0); break;
		case 0x4c: s->sp = sub16(s, s->sp, s->ba, 0); break;
		case 0x4d: s->sp = sub16(s, s->sp, s->hl, 0); break;
		case 0x5c: sub16(s, s->sp, s->ba, 0); break;
		case 0x5d: sub16(s, s->sp, s->hl, 0); break;

		case 0x60: case 0x61: case 0x62: case 0x63: sub16(s, r16(s, src), fetch16(s), 0); break;   // CMPN
		case 0x68: s->sp = add16(s, s->sp, fetch16(s), 0); break;
		case 0x6a: s->sp = sub16(s, s->sp, fetch16(s), 0); break;
		case 0x6c: sub16(s, s->sp, fetch16(s), 0); break;
		case 0x6e: s->sp = fetch16(s); break;

		case 0x70: case 0x71: case 0x72: case 0x73: r16(s, src) = rd16(s, ea_sp(s)); break;
		// The displacement is fetched and the address fixed before the register is stored.
		case 0x74: case 0x75: case 0x76: case 0x77: { const uint32_t t = ea_sp(s); wr16(s, t, r16(s, src)); break; }
		case 0x78: s->sp = rd16(s, ea_abs(s)); break;
		case 0x7c: wr16(s, ea_abs(s), s->sp); break;

		case 0xb0: push(s, A(s)); break;
		case 0xb1: push(s, B(s)); break;
		case 0xb2: push(s, L(s)); break;
		case 0xb3: push(s, H(s)); break;
		case 0xb4: set_a(s, pop(s)); break;
		case 0xb5: set_b(s, pop(s)); break;
		case 0xb6: set_l(s, pop(s)); break;
		case 0xb7: set_h(s, pop(s)); break;
		// PUSHA stores 9 bytes and PUSHAX 12. F, SP, U and V are not among them, so a handler that
		// needs them has to save them itself.
		case 0xb8: case 0xb9:                                                          // PUSHA, PUSHAX
			push16(s, s->ba);
			push16(s, s->hl);
			push16(s, s->x);
			push16(s, s->y);
			push(s, s->n);
			if (op == 0xb9)
			{
				push(s, s->i);
				push(s, s->xi);
				push(s, s->yi);
			}
			break;
		case 0xbc: case 0xbd:                                                          // POPA, POPAX
			// Popping must mirror the push order exactly, so the bank registers, pushed last, come
			// off first. Pairing PUSHAX with POPA would leave three bytes behind and shift the
			// registers.
			if (op == 0xbd)
			{
				s->yi = pop(s);
				s->xi = pop(s);
				s->i = pop(s);
			}
			s->n = pop(s);
			s->y = pop16(s);
			s->x = pop16(s);
			s->hl = pop16(s);
			s->ba = pop16(s);
			break;

		// The address is computed before the register is assigned, so HL can be loaded through
		// itself.
		case 0xc0: case 0xc1: case 0xc2: case 0xc3: r16(s, src) = rd16(s, ea_hl(s)); break;
		case 0xc4: case 0xc5: case 0xc6: case 0xc7: wr16(s, ea_hl(s), r16(s, src)); break;
		case 0xd0: case 0xd1: case 0xd2: case 0xd3: r16(s, src) = rd16(s, ea_x(s)); break;
		case 0xd4: case 0xd5: case 0xd6: case 0xd7: wr16(s, ea_x(s), r16(s, src)); break;
		case 0xd8: case 0xd9: case 0xda: case 0xdb: r16(s, src) = rd16(s, ea_y(s)); break;
		case 0xdc: case 0xdd: case 0xde: case 0xdf: wr16(s, ea_y(s), r16(s, src)); break;

		case 0xe0: case 0xe1: case 0xe2: case 0xe3: case 0xe4: case 0xe5: case 0xe6: case 0xe7:
		case 0xe8: case 0xe9: case 0xea: case 0xeb: case 0xec: case 0xed: case 0xee: case 0xef:
			// Bits 3-2 name the destination and bits 1-0 the source: E6 is HL from X.
			r16(s, (op >> 2) & 3) = r16(s, src);
			break;
		case 0xf0: case 0xf1: case 0xf2: case 0xf3: s->sp = r16(s, src); break;
		case 0xf4: s->hl = s->sp; break;
		// PC has passed both opcode bytes, so this yields the address of the next instruction, as
		// a 16-bit value without the bank.
		case 0xf5: s->hl = s->pc; break;
		case 0xf8: s->ba = s->sp; break;
		case 0xf9: s->ba = s->pc; break;
		case 0xfa: s->x = s->sp; break;
		case 0xfe: s->y = s->sp; break;

		default: undefined(s, 0xcf, op); break;
	}
}

DRUX_ALWAYS_INLINE inline void execute_one(minx_state *s)
{
	const uint8_t op = fetch(s);
	// Charged before the body runs, because the body may correct icount: a call not taken adds to
	// it and HALT sets it to zero.
	s->icount -= cycles_op[op];
	switch (op)
	{
// The columns differ only in the source and the rows only in the function, so eight rows share
// this body.
#define ALU_TO_A(fn, k) set_a(s, fn(s, A(s), alu_source(s, k)));
#define ALU_CMP(fn, k) fn(s, A(s), alu_source(s, k));
		ROW8(0x00, ALU_TO_A, op_add)
		ROW8(0x08, ALU_TO_A, op_addc)
		ROW8(0x10, ALU_TO_A, op_sub)
		ROW8(0x18, ALU_TO_A, op_subc)
		ROW8(0x20, ALU_TO_A, op_and)
		ROW8(0x28, ALU_TO_A, op_or)
		ROW8(0x30, ALU_CMP, op_cmp)
		ROW8(0x38, ALU_TO_A, op_xor)
#undef ALU_TO_A
#undef ALU_CMP

#define MOV_TO_R(r, k) set_##r(s, mov_source(s, k));
#define MOV_TO_MEM(target, k) { const uint8_t v = mov_source(s, k); wr(s, target(s), v); }
		ROW8(0x40, MOV_TO_R, a)
		ROW8(0x48, MOV_TO_R, b)
		ROW8(0x50, MOV_TO_R, l)
		ROW8(0x58, MOV_TO_R, h)
		ROW8(0x60, MOV_TO_MEM, ea_x)
		ROW8(0x68, MOV_TO_MEM, ea_hl)
		ROW8(0x70, MOV_TO_MEM, ea_y)
#undef MOV_TO_R
#undef MOV_TO_MEM
		// MOV [N+n] from A, B, L, H, [HL], [X], [Y] (7C is no instruction)
		case 0x78: case 0x79: case 0x7a: case 0x7b: case 0x7d: case 0x7e: case 0x7f:
		{
			// The target's operand byte is fetched before the source is read. This row is written
			// out because its sources skip [N+n], so the column macro does not fit.
			const uint32_t t = ea_nn(s);
			const uint8_t v = op == 0x78 ? A(s) : op == 0x79 ? B(s) : op == 0x7a ? L(s) : op == 0x7b ? H(s)
			                : op == 0x7d ? rd(s, ea_hl(s)) : op == 0x7e ? rd(s, ea_x(s)) : rd(s, ea_y(s));
			wr(s, t, v);
			break;
		}

		// INC and DEC: A, B, L, H, N, [N+n], [HL], SP; BA, HL, X, Y
		case 0x80: set_a(s, uint8_t(A(s) + 1)); set_z(s, A(s)); break;
		case 0x81: set_b(s, uint8_t(B(s) + 1)); set_z(s, B(s)); break;
		case 0x82: set_l(s, uint8_t(L(s) + 1)); set_z(s, L(s)); break;
		case 0x83: set_h(s, uint8_t(H(s) + 1)); set_z(s, H(s)); break;
		case 0x84: s->n = uint8_t(s->n + 1); set_z(s, s->n); break;
		case 0x85: { const uint32_t t = ea_nn(s); const uint8_t v = uint8_t(rd(s, t) + 1); wr(s, t, v); set_z(s, v); break; }
		case 0x86: { const uint32_t t = ea_hl(s); const uint8_t v = uint8_t(rd(s, t) + 1); wr(s, t, v); set_z(s, v); break; }
		case 0x87: s->sp = uint16_t(s->sp + 1); set_z(s, s->sp); break;
		case 0x88: set_a(s, uint8_t(A(s) - 1)); set_z(s, A(s)); break;
		case 0x89: set_b(s, uint8_t(B(s) - 1)); set_z(s, B(s)); break;
		case 0x8a: set_l(s, uint8_t(L(s) - 1)); set_z(s, L(s)); break;
		case 0x8b: set_h(s, uint8_t(H(s) - 1)); set_z(s, H(s)); break;
		case 0x8c: s->n = uint8_t(s->n - 1); set_z(s, s->n); break;
		case 0x8d: { const uint32_t t = ea_nn(s); const uint8_t v = uint8_t(rd(s, t) - 1); wr(s, t, v); set_z(s, v); break; }
		case 0x8e: { const uint32_t t = ea_hl(s); const uint8_t v = uint8_t(rd(s, t) - 1); wr(s, t, v); set_z(s, v); break; }
		case 0x8f: s->sp = uint16_t(s->sp - 1); set_z(s, s->sp); break;
		// The reference lets one statement update the register in place; the cast wraps FFFF to
		// 0000, which sets Z.
		case 0x90: case 0x91: case 0x92: case 0x93: { uint16_t &r = r16(s, op & 3); r = uint16_t(r + 1); set_z(s, r); break; }
		case 0x98: case 0x99: case 0x9a: case 0x9b: { uint16_t &r = r16(s, op & 3); r = uint16_t(r - 1); set_z(s, r); break; }

		case 0x94: op_and(s, A(s), B(s)); break;                                      // TEST A,B
		case 0x95: { const uint8_t v = fetch(s); op_and(s, rd(s, ea_hl(s)), v); break; }   // TEST [HL],#n
		case 0x96: op_and(s, A(s), fetch(s)); break;
		case 0x97: op_and(s, B(s), fetch(s)); break;
		case 0x9c: s->f &= fetch(s); break;
		case 0x9d: s->f |= fetch(s); break;
		case 0x9e: s->f ^= fetch(s); break;
		case 0x9f: s->f = fetch(s); break;

		case 0xa0: case 0xa1: case 0xa2: case 0xa3: push16(s, r16(s, op & 3)); break;
		case 0xa4: push(s, s->n); break;
		case 0xa5: push(s, s->i); break;
		// The order here, XI and then YI, must stay the mirror of POPX below.
		case 0xa6: push(s, s->xi); push(s, s->yi); break;                              // PUSHX
		case 0xa7: push(s, s->f); break;
		case 0xa8: case 0xa9: case 0xaa: case 0xab: r16(s, op & 3) = pop16(s); break;
		case 0xac: s->n = pop(s); break;
		case 0xad: s->i = pop(s); break;
		case 0xae: s->yi = pop(s); s->xi = pop(s); break;                              // POPX
		case 0xaf: s->f = pop(s); break;

		case 0xb0: set_a(s, fetch(s)); break;
		case 0xb1: set_b(s, fetch(s)); break;
		case 0xb2: set_l(s, fetch(s)); break;
		case 0xb3: set_h(s, fetch(s)); break;
		case 0xb4: s->n = fetch(s); break;
		// The immediate comes from the instruction stream first, and only then is memory written.
		case 0xb5: { const uint8_t v = fetch(s); wr(s, ea_hl(s), v); break; }
		case 0xb6: { const uint8_t v = fetch(s); wr(s, ea_x(s), v); break; }
		case 0xb7: { const uint8_t v = fetch(s); wr(s, ea_y(s), v); break; }
		case 0xb8: case 0xb9: case 0xba: case 0xbb: r16(s, op & 3) = rd16(s, ea_abs(s)); break;
		// The address operand is fetched in its own statement, ahead of the register read and the
		// two writes.
		case 0xbc: case 0xbd: case 0xbe: case 0xbf: { const uint32_t t = ea_abs(s); wr16(s, t, r16(s, op & 3)); break; }

		case 0xc0: case 0xc1: case 0xc2: case 0xc3: { uint16_t &r = r16(s, op & 3); r = add16(s, r, fetch16(s), 0); break; }
		case 0xc4: case 0xc5: case 0xc6: case 0xc7: r16(s, op & 3) = fetch16(s); break;
		case 0xc8: { const uint16_t t = s->ba; s->ba = s->hl; s->hl = t; break; }
		case 0xc9: { const uint16_t t = s->ba; s->ba = s->x; s->x = t; break; }
		case 0xca: { const uint16_t t = s->ba; s->ba = s->y; s->y = t; break; }
		case 0xcb: { const uint16_t t = s->ba; s->ba = s->sp; s->sp = t; break; }
		case 0xcc: s->ba = uint16_t(s->ba << 8 | s->ba >> 8); break;                  // XCHG A,B
		// The memory byte is saved before A is written over it; A receives the saved value last.
		case 0xcd: { const uint32_t t = ea_hl(s); const uint8_t v = rd(s, t); wr(s, t, A(s)); set_a(s, v); break; }
		// The table has 0 for both prefixes, and the function called here charges the full cost
		// from its own table.
		case 0xce: execute_ce(s); break;
		case 0xcf: execute_cf(s); break;

		case 0xd0: case 0xd1: case 0xd2: case 0xd3: { uint16_t &r = r16(s, op & 3); r = sub16(s, r, fetch16(s), 0); break; }
		case 0xd4: case 0xd5: case 0xd6: case 0xd7: sub16(s, r16(s, op & 3), fetch16(s), 0); break;
		// In this group the page offset n comes first in the instruction and the immediate second,
		// so the two fetches must keep this order.
		case 0xd8: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); wr(s, t, op_and(s, rd(s, t), v)); break; }
		case 0xd9: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); wr(s, t, op_or(s, rd(s, t), v)); break; }
		case 0xda: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); wr(s, t, op_xor(s, rd(s, t), v)); break; }
		case 0xdb: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); op_cmp(s, rd(s, t), v); break; }
		case 0xdc: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); op_and(s, rd(s, t), v); break; }
		case 0xdd: { const uint32_t t = ea_nn(s); const uint8_t v = fetch(s); wr(s, t, v); break; }
		// The low nibble of B becomes the high nibble of A: B = 04 and A = 07 give A = 47. The
		// cast drops B's high nibble.
		case 0xde: set_a(s, uint8_t((A(s) & 0x0f) | B(s) << 4)); break;               // pack B:A nibbles
		// B has to be set first, while A still holds its high nibble: A = 47 gives B = 04 and A =
		// 07.
		case 0xdf: set_b(s, uint8_t(A(s) >> 4)); set_a(s, uint8_t(A(s) & 0x0f)); break;   // unpack

		case 0xe0: { const uint16_t t = rel8(s); call_if(s, s->f & CF, t); break; }
		case 0xe1: { const uint16_t t = rel8(s); call_if(s, !(s->f & CF), t); break; }
		case 0xe2: { const uint16_t t = rel8(s); call_if(s, s->f & ZF, t); break; }
		case 0xe3: { const uint16_t t = rel8(s); call_if(s, !(s->f & ZF), t); break; }
		case 0xe4: { const uint16_t t = rel8(s); jump_if(s, s->f & CF, t); break; }
		case 0xe5: { const uint16_t t = rel8(s); jump_if(s, !(s->f & CF), t); break; }
		case 0xe6: { const uint16_t t = rel8(s); jump_if(s, s->f & ZF, t); break; }
		case 0xe7: { const uint16_t t = rel8(s); jump_if(s, !(s->f & ZF), t); break; }
		case 0xe8: { const uint16_t t = rel16(s); call_if(s, s->f & CF, t); break; }
		case 0xe9: { const uint16_t t = rel16(s); call_if(s, !(s->f & CF), t); break; }
		case 0xea: { const uint16_t t = rel16(s); call_if(s, s->f & ZF, t); break; }
		case 0xeb: { const uint16_t t = rel16(s); call_if(s, !(s->f & ZF), t); break; }
		case 0xec: { const uint16_t t = rel16(s); jump_if(s, s->f & CF, t); break; }
		case 0xed: { const uint16_t t = rel16(s); jump_if(s, !(s->f & CF), t); break; }
		case 0xee: { const uint16_t t = rel16(s); jump_if(s, s->f & ZF, t); break; }
		case 0xef: { const uint16_t t = rel16(s); jump_if(s, !(s->f & ZF), t); break; }

		// By the time call() pushes PC, the displacement has been fetched, so the return address
		// is the next instruction.
		case 0xf0: { const uint16_t t = rel8(s); call(s, t); break; }
		case 0xf1: jump(s, rel8(s)); break;
		case 0xf2: { const uint16_t t = rel16(s); call(s, t); break; }
		case 0xf3: jump(s, rel16(s)); break;
		case 0xf4: jump(s, s->hl); break;
		case 0xf5:                                                                     // JDBNZ
		{
			const uint16_t t = rel8(s);
			// B is decremented before the test, so 1 falls through and 0 wraps to FF and jumps:
			// starting with 0 runs the loop 256 times.
			set_b(s, uint8_t(B(s) - 1));
			set_z(s, B(s));
			jump_if(s, B(s) != 0, t);
			break;
		}
		case 0xf6: set_a(s, uint8_t(A(s) << 4 | A(s) >> 4)); break;                   // swap nibbles
		case 0xf7: { const uint32_t t = ea_hl(s); const uint8_t v = rd(s, t); wr(s, t, uint8_t(v << 4 | v >> 4)); break; }
		case 0xf8: ret(s); break;
		case 0xf9:                                                                     // RETI
			// F was pushed last on interrupt entry and comes off first; ret() then takes PC and V.
			s->f = pop(s);
			ret(s);
			break;
		// Returns and then passes over two bytes at the caller, such as a short jump placed right
		// behind the call.
		case 0xfa: ret(s); s->pc = uint16_t(s->pc + 2); break;                        // RETSKIP
		case 0xfb: { const uint16_t t = rd16(s, ea_abs(s)); call(s, t); break; }    // CALL [nn]
		case 0xfc:                                                                     // INT: through the word at n
		{
			const uint8_t n = fetch(s);
			// The same frame as in take_interrupt(), so a handler entered this way also ends with
			// RETI. The mask bits do not hold it back.
			push(s, s->v);
			push16(s, s->pc);
			push(s, s->f);
			s->f |= MASK;
			// Here n is a byte address, not a vector number: n = 06 reads the word at 0006, which
			// is vector 3 of take_interrupt().
			s->pc = rd16(s, n);
			break;
		}
		// Goes through jump(), so it also takes over U as the code bank, and it pushes nothing.
		case 0xfd: jump(s, rd16(s, fetch(s))); break;                                 // JINT
		case 0xff: break;                                                              // NOP

		default: undefined(s, 0, op); break;
	}
}

#undef ROW8
#undef ROW4

/* ----- execution ----- */

int32_t minx_execute(running_device *device, int32_t cycles)
{
	minx_state *const s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		// the interrupt line and HALT share one test
		if (__builtin_expect((s->irq_line | s->halted) != 0, 0))
		{
			// A raised line ends HALT even when the mask bits forbid the interrupt; the program
			// then just goes on behind the HALT.
			if (s->irq_line != 0)
			{
				s->halted = 0;
				// Interrupts are held off only when both mask bits are set; with one of them clear
				// the interrupt is taken.
				if ((s->f & MASK) != MASK)
					take_interrupt(s);
			}
			if (s->halted)
			{
				// Still halted: the whole slice counts as used, so the return value equals the
				// cycles asked for.
				s->icount = 0;
				break;
			}
		}
		// The flags are read through the pointer on each pass, so a hook can be switched on in
		// mid-slice. The hook comes after the interrupt test and therefore sees the address about
		// to be executed, handler included.
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, code_address(s, s->pc));
		execute_one(s);
	} while (s->icount > 0);
	// An instruction is finished once it has started, so icount may end below zero and the result
	// may exceed the request: 4 cycles asked for and a CALL of 24 executed return 24.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void minx_init(running_device *device, cpu_irq_callback irqcallback)
{
	minx_state *s = get_safe_token(device);
	s->device = device;
	// Cached for rd(), wr() and fetch(), which use it on each access.
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->irq_callback = irqcallback;
#define MINX_SAVE(field) { "minx->" #field, offsetof(minx_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		MINX_SAVE(pc), MINX_SAVE(sp), MINX_SAVE(ba), MINX_SAVE(hl), MINX_SAVE(x), MINX_SAVE(y),
		MINX_SAVE(u), MINX_SAVE(v), MINX_SAVE(f), MINX_SAVE(n), MINX_SAVE(i), MINX_SAVE(xi), MINX_SAVE(yi),
		MINX_SAVE(halted), MINX_SAVE(irq_line),
	};
	// clang-format on
#undef MINX_SAVE
	// The rows cover the registers, the halt flag and the interrupt line. The pointers set above
	// are not among them, and neither is icount, which minx_execute() loads anew for each slice. A
	// new state field that outlives an instruction needs a row.
	cpu_core_register_save(device, s, rows);
}

void minx_reset(running_device *device)
{
	minx_state *s = get_safe_token(device);
	s->ba = s->hl = s->x = s->y = s->sp = 0;
	s->u = s->v = s->n = s->i = s->xi = s->yi = 0;
	// Starts with interrupts masked, so none is taken until the program clears a mask bit.
	s->f = MASK;
	s->halted = 0;
	// The start address is the word at 0000. The registers are set before this read, so a handler
	// it reaches sees them in their reset state. The interrupt line is left as it is.
	s->pc = rd16(s, 0);
}

// Returns false and leaves v alone for an index it does not know, which register_text() relies on
// to skip the register.
bool register_value(const minx_state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		case MINX_PC: case REG_GENPC: v = s->pc; return true;
		// The one entry that includes the bank; the plain PC is the 16-bit value.
		case REG_GENPCBASE: v = code_address(s, s->pc); return true;
		case MINX_SP: case REG_GENSP: v = s->sp; return true;
		case MINX_BA: v = s->ba; return true;
		case MINX_HL: v = s->hl; return true;
		case MINX_X:  v = s->x; return true;
		case MINX_Y:  v = s->y; return true;
		case MINX_U:  v = s->u; return true;
		case MINX_V:  v = s->v; return true;
		case MINX_F:  v = s->f; return true;
		case MINX_N:  v = s->n; return true;
		case MINX_I:  v = s->i; return true;
		case MINX_XI: v = s->xi; return true;
		case MINX_YI: v = s->yi; return true;
		case MINX_A:  v = A(s); return true;
		case MINX_B:  v = B(s); return true;
		case MINX_H:  v = H(s); return true;
		case MINX_L:  v = L(s); return true;
		default: return false;
	}
}

void register_text(const minx_state *s, uint32_t index, char *out)
{
	// Indexed by the register number, so the order must follow the register constants. A null
	// entry marks a number without a register.
	static const char *const names[] = { nullptr, "PC", "SP", "BA", "HL", "X", "Y", "U", "V", "F", "N", "I",
	                                     nullptr, "XI", "YI", "A", "B", "H", "L" };
	int64_t v = 0;
	// The range test has to come before the table lookup. For a number without a name, out is left
	// untouched.
	if (index >= sizeof(names) / sizeof(names[0]) || names[index] == nullptr || !register_value(s, index, v))
		return;
	// Relies on the 16-bit registers being numbered up to Y and the 8-bit ones after it; this
	// picks four digits or two.
	const bool wide = index <= MINX_Y;
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, wide ? "%s:%04X" : "%s:%02X", names[index], unsigned(v));
}

void minx_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	minx_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	switch (state)
	{
		// Only records the level; minx_execute() looks at it before the next instruction.
		case CPUINFO_INPUT_STATE + 0: s->irq_line = int32_t(info->i); break;
		case CPUINFO_REGISTER + MINX_PC:
		// A new PC also ends HALT, otherwise the CPU would stay stopped at the new address. V is
		// not changed, so an address from 8000 up falls in the current bank.
		case CPUINFO_REGISTER + REG_GENPC: s->pc = uint16_t(v); s->halted = 0; break;
		case CPUINFO_REGISTER + MINX_SP:
		case CPUINFO_REGISTER + REG_GENSP: s->sp = uint16_t(v); break;
		case CPUINFO_REGISTER + MINX_BA: s->ba = uint16_t(v); break;
		case CPUINFO_REGISTER + MINX_HL: s->hl = uint16_t(v); break;
		case CPUINFO_REGISTER + MINX_X:  s->x = uint16_t(v); break;
		case CPUINFO_REGISTER + MINX_Y:  s->y = uint16_t(v); break;
		case CPUINFO_REGISTER + MINX_U:  s->u = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_V:  s->v = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_F:  s->f = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_N:  s->n = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_I:  s->i = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_XI: s->xi = uint8_t(v); break;
		case CPUINFO_REGISTER + MINX_YI: s->yi = uint8_t(v); break;
		// The halves write into BA and HL through the setters, so a change to A shows up in BA at
		// once.
		case CPUINFO_REGISTER + MINX_A:  set_a(s, uint8_t(v)); break;
		case CPUINFO_REGISTER + MINX_B:  set_b(s, uint8_t(v)); break;
		case CPUINFO_REGISTER + MINX_H:  set_h(s, uint8_t(v)); break;
		case CPUINFO_REGISTER + MINX_L:  set_l(s, uint8_t(v)); break;
	}
}

} // anonymous namespace

// clang-format off
constexpr cpu_core_facts minx_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 24, 0 }, {}, {}, {} },
	sizeof(minx_state),
	1, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 4, 56,        // instruction bytes, cycles
	"Minx", "Nintendo Minx", "1.0", "src/emu/cpu/minx/minx.cpp",
	"Minx core of the drux project, written from the published instruction set",
};
// clang-format on

void minx_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries can come before a device exists or has its state; s is then null, and the cases that
	// need it test for that.
	minx_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	// Register queries are tried first. The lambdas dereference s, so the helper is told in its
	// first argument whether there is a state.
	if (cpu_core_register_info(s != nullptr, state, 0xff, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0:         if (s != nullptr) info->i = s->irq_line; break;
		// Hands out the address of the live counter, so the caller can read or change the
		// remaining budget while a slice runs.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(minx_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(minx_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(minx_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(minx_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(minx_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// Highest bit first, with a dot for a clear flag: F = 81 prints as I......Z.
				static const char letters[] = "IIUDSOCZ";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (s->f & (0x80 >> bit)) ? letters[bit] : '.';
				// Eight letters are written one by one, so the string has to be ended by hand.
				info->s[8] = 0;
			}
			break;

		// Constant facts such as the name and bus widths come from minx_facts and need no state.
		default: cpu_core_default_info(minx_facts, state, info); break;
	}
}
