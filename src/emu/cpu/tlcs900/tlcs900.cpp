// tlcs900.cpp - the Toshiba TLCS-900/H.
//
// The first byte is an instruction of its own or names a first operand: a
// memory operand of a size (80h-AFh, C0h-C5h, D0h-D5h, E0h-E5h), a memory
// destination (B0h-BFh, F0h-F5h) or a register of a size (C7h-CFh, D7h-DFh,
// E7h-EFh); the next byte then picks the operation on it. Cycles: one per
// byte fetched or moved, one per instruction, and the extra work of
// multiplies, divides, shifts and interrupts. Code comes through the
// program space's direct region, data through the 8-bit accessors.
#include "emu/cpu/tlcs900/tlcs900.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// Fetches, decodes and runs instructions against one state record taken from the device, whose
// register file is a byte array addressed by offset. The execute loop looks for interrupts, runs
// one instruction and feeds the cycles it cost to the timers. A timer match or an input edge sets
// a request flag in the internal registers, and a later pass of the loop picks it up. Init has to
// come before reset, since reset reads its start address through the program space that init
// looked up. Saving, the debugger's register access and the info queries work on the same record.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the register file is read as host words");

namespace {

using state = tlcs900_state;

constexpr uint32_t AMASK = 0xffffff;
constexpr uint8_t FS = TLCS900_S, FZ = TLCS900_Z, FH = TLCS900_H, FV = TLCS900_V, FN = TLCS900_N, FC = TLCS900_C;

// Register file offsets.
constexpr unsigned XIX = 0x40, XIY = 0x44, XIZ = 0x48, XSP = 0x4c, SCRATCH = 0x50;

// Internal registers.
enum : uint8_t
{
	TRUN = 0x20, TREG0 = 0x22, TREG1 = 0x23, T01MOD = 0x24, TFFCR = 0x25, TREG2 = 0x26, TREG3 = 0x27,
	T23MOD = 0x28, INTE_FIRST = 0x70, INTE_LAST = 0x7a
};

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

/* ----- sizes ----- */

template <int N> struct size_of;
template <> struct size_of<1> { static constexpr uint32_t mask = 0xff, sign = 0x80; static constexpr int bits = 8; };
template <> struct size_of<2> { static constexpr uint32_t mask = 0xffff, sign = 0x8000; static constexpr int bits = 16; };
template <> struct size_of<4> { static constexpr uint32_t mask = 0xffffffff, sign = 0x80000000; static constexpr int bits = 32; };

// The low N bytes read as a signed number, whatever lies above them: sext<1>(0x1f0) is -16.
template <int N> inline int32_t sext(uint32_t v)
{
	return N == 1 ? int32_t(int8_t(v)) : N == 2 ? int32_t(int16_t(v)) : int32_t(v);
}

/* ----- registers ----- */

inline unsigned bank(const state *s) { return (s->sr >> 4) & 0x30; }

// Offset of byte register r (0-7) in the current bank. A bank is 16 bytes holding four long
// registers, and bank() gets its first byte from bits 8 and 9 of SR: an SR of 0x0200 gives 0x20,
// so r = 3 (C) lies at 0x24.
inline unsigned r8_offset(const state *s, unsigned r)
{
	// Each pair is swapped because the file is little-endian: A is the low byte of WA and so comes
	// before W.
	static const uint8_t at[8] = { 1, 0, 5, 4, 9, 8, 13, 12 };   // W A B C D E H L
	return bank(s) + at[r];
}

// Codes 0-3 lie in the current bank, 4-7 are the unbanked XIX to XSP. Word registers use the same
// offset, being the low halves of the long ones.
inline unsigned r32_offset(const state *s, unsigned r) { return r < 4 ? bank(s) + r * 4 : XIX + (r - 4) * 4; }

template <int N> inline unsigned r_offset(const state *s, unsigned r)
{
	return N == 1 ? r8_offset(s, r) : r32_offset(s, r);
}

// A register code of the extended forms: banks 0-3 below 40h, the previous
// bank at D0h-DFh, the current one at E0h-EFh, XIX-XSP at F0h-FFh; codes of
// the banks this chip does not have reach a scratch word.
inline unsigned code_offset(const state *s, uint8_t n)
{
	// With bank 2 current, codes 0x24 and 0xe4 both give offset 0x24. The result is not aligned;
	// callers clear the low bits for word and long operands.
	if (n < 0x40)
		return n;
	if (n >= 0xf0)
		return XIX + (n & 15);
	if (n >= 0xe0)
		return bank(s) + (n & 15);
	// Masking after the subtraction makes bank 0 wrap: (0x00 - 0x10) & 0x30 is 0x30, so the bank
	// before 0 is 3.
	if (n >= 0xd0)
		return ((bank(s) - 0x10) & 0x30) + (n & 15);
	return SCRATCH + (n & 3);
}

// The value comes back zero-extended. memcpy takes words out of the byte array without breaking
// alignment or aliasing rules.
template <int N> inline uint32_t get(const state *s, unsigned offset)
{
	if (N == 1)
		return s->rf[offset];
	if (N == 2)
	{
		uint16_t v;
		std::memcpy(&v, &s->rf[offset], 2);
		return v;
	}
	uint32_t v;
	std::memcpy(&v, &s->rf[offset], 4);
	return v;
}

// Writes N bytes and leaves the rest of the long register alone. Bits above N bytes are dropped,
// so callers need not mask: a word INC of 0xffff stores 0.
template <int N> inline void put(state *s, unsigned offset, uint32_t value)
{
	if (N == 1)
		s->rf[offset] = uint8_t(value);
	else if (N == 2)
	{
		const uint16_t v = uint16_t(value);
		std::memcpy(&s->rf[offset], &v, 2);
	}
	else
		std::memcpy(&s->rf[offset], &value, 4);
}

inline uint32_t reg32(const state *s, unsigned r) { return get<4>(s, r32_offset(s, r)); }
inline void set_reg32(state *s, unsigned r, uint32_t v) { put<4>(s, r32_offset(s, r), v); }
inline uint8_t reg_a(const state *s) { return s->rf[bank(s)]; }
inline uint16_t reg_bc(const state *s) { return uint16_t(get<2>(s, bank(s) + 4)); }
inline void set_bc(state *s, uint16_t v) { put<2>(s, bank(s) + 4, v); }

inline uint8_t flags(const state *s) { return uint8_t(s->sr); }
// Replaces the low byte of SR; the interrupt mask and the bank in the high byte stay.
inline void set_flags(state *s, uint8_t f) { s->sr = uint16_t((s->sr & 0xff00) | f); }
inline void set_flag(state *s, uint8_t bit, bool on) { set_flags(s, on ? flags(s) | bit : flags(s) & ~bit); }
inline bool carry(const state *s) { return (s->sr & FC) != 0; }
inline unsigned iff(const state *s) { return (s->sr >> 12) & 7; }

/* ----- bus ----- */

inline uint8_t fetch8(state *s)
{
	const uint8_t v = direct_read_decrypted_byte(s->program, s->pc);
	// PC wraps at 24 bits and is past the byte before the caller goes on, which relative jumps and
	// pushed return addresses rely on.
	s->pc = (s->pc + 1) & AMASK;
	s->icount--;
	return v;
}

inline uint16_t fetch16(state *s)
{
	// The low byte is read in a statement of its own, as C++ does not fix the order in which the
	// operands of | are evaluated.
	const uint16_t lo = fetch8(s);
	return uint16_t(lo | (fetch8(s) << 8));
}

inline uint32_t fetch24(state *s)
{
	const uint32_t lo = fetch16(s);
	return lo | (uint32_t(fetch8(s)) << 16);
}

inline uint32_t fetch32(state *s)
{
	const uint32_t lo = fetch16(s);
	return lo | (uint32_t(fetch16(s)) << 16);
}

template <int N> inline uint32_t fetch_imm(state *s)
{
	return N == 1 ? fetch8(s) : N == 2 ? fetch16(s) : fetch32(s);
}

// The address is cut to 24 bits here and in wr, so callers may pass sums that ran past either end
// of the space.
template <int N> inline uint32_t rd(state *s, uint32_t a)
{
	s->icount -= N;
	a &= AMASK;
	if (N == 1)
		return memory_read_byte_8le(s->program, a);
	if (N == 2)
		return memory_read_word_8le(s->program, a);
	return memory_read_dword_8le(s->program, a);
}

template <int N> inline void wr(state *s, uint32_t a, uint32_t v)
{
	s->icount -= N;
	a &= AMASK;
	if (N == 1)
		memory_write_byte_8le(s->program, a, uint8_t(v));
	else if (N == 2)
		memory_write_word_8le(s->program, a, uint16_t(v));
	else
		memory_write_dword_8le(s->program, a, v);
}

template <int N> inline void push(state *s, uint32_t v)
{
	// XSP is a full 32-bit register and moves down before the write; pop reads at the old XSP and
	// moves it up.
	const uint32_t sp = get<4>(s, XSP) - N;
	put<4>(s, XSP, sp);
	wr<N>(s, sp, v);
}

template <int N> inline uint32_t pop(state *s)
{
	const uint32_t sp = get<4>(s, XSP);
	put<4>(s, XSP, sp + N);
	return rd<N>(s, sp);
}

// Logs where the instruction began and returns. PC is not moved back, so the run goes on after the
// bytes already fetched.
__attribute__((noinline, cold)) void illegal(state *s)
{
	logerror("tlcs900 undefined instruction at %06x\n", unsigned(s->prevpc));
}

/* ----- flags and arithmetic ----- */

template <int N> inline uint8_t sz_flags(uint32_t r)
{
	return uint8_t(((r & size_of<N>::sign) ? FS : 0) | ((r & size_of<N>::mask) == 0 ? FZ : 0));
}

// V doubles as the parity flag after logic, shifts and DAA: set for an even number of ones, so
// 0x03 sets it and 0x07 does not.
template <int N> inline uint8_t parity(uint32_t r)
{
	return __builtin_parity(r & size_of<N>::mask) ? 0 : FV;
}

// Adds a, b and a carry of 0 or 1 and sets the flags; a and b must already fit in N bytes. N ends
// up clear, and SR bits 3 and 5 pass through unchanged.
template <int N> inline uint32_t addition(state *s, uint32_t a, uint32_t b, uint32_t c)
{
	// 64 bits wide, so that the carry out of a long addition can still be tested.
	const uint64_t wide = uint64_t(a) + b + c;
	const uint32_t r = uint32_t(wide) & size_of<N>::mask;
	uint8_t f = sz_flags<N>(r);
	// a ^ b ^ r shows the carry into each bit, so bit 4 is the carry out of the low nibble: 0x0f +
	// 0x01 gives 0x1e, with bit 4 set. V needs both operands to differ from the result in sign, as
	// in 0x7f + 0x01 = 0x80.
	f |= ((a ^ b ^ r) & 0x10) ? FH : 0;
	f |= ((a ^ r) & (b ^ r) & size_of<N>::sign) ? FV : 0;
	f |= (wide >> size_of<N>::bits) & 1 ? FC : 0;
	set_flags(s, uint8_t((flags(s) & 0x28) | f));
	return r;
}

template <int N> inline uint32_t subtract(state *s, uint32_t a, uint32_t b, uint32_t c)
{
	const uint32_t r = (a - b - c) & size_of<N>::mask;
	uint8_t f = uint8_t(sz_flags<N>(r) | FN);
	f |= ((a ^ b ^ r) & 0x10) ? FH : 0;
	// Overflow takes operands of unlike sign and a result whose sign differs from a's: 0x80 - 0x01
	// = 0x7f sets V.
	f |= ((a ^ b) & (a ^ r) & size_of<N>::sign) ? FV : 0;
	// b + c is formed in 64 bits: 0xffffffff plus a borrow of 1 would wrap to 0 in 32 and lose the
	// borrow.
	f |= uint64_t(a) < uint64_t(b) + c ? FC : 0;
	set_flags(s, uint8_t((flags(s) & 0x28) | f));
	return r;
}

// N and C come out clear; h supplies the H flag, which AND sets and XOR and OR do not.
template <int N> inline uint32_t logic(state *s, uint32_t r, uint8_t h)
{
	set_flags(s, uint8_t((flags(s) & 0x28) | sz_flags<N>(r) | parity<N>(r) | h));
	return r;
}

// ADD ADC SUB SBC AND XOR OR CP by op; CP gives a back.
template <int N> inline uint32_t alu(state *s, unsigned op, uint32_t a, uint32_t b)
{
	a &= size_of<N>::mask;
	b &= size_of<N>::mask;
	switch (op & 7)
	{
		case 0: return addition<N>(s, a, b, 0);
		case 1: return addition<N>(s, a, b, carry(s));
		case 2: return subtract<N>(s, a, b, 0);
		case 3: return subtract<N>(s, a, b, carry(s));
		case 4: return logic<N>(s, a & b, FH);
		case 5: return logic<N>(s, a ^ b, 0);
		case 6: return logic<N>(s, a | b, 0);
		// CP runs the subtraction for its flags. The memory forms also skip the write-back for op
		// 7, which spares the bus write and its cycles.
		default: subtract<N>(s, a, b, 0); return a;
	}
}

// INC and DEC: C is kept.
template <int N> inline uint32_t inc_dec(state *s, uint32_t v, unsigned n, bool dec)
{
	// addition and subtract overwrite C, so it is saved and put back: 0xff + 1 in a byte sets Z
	// but leaves C as it was.
	const bool c = carry(s);
	const uint32_t r = dec ? subtract<N>(s, v, n, 0) : addition<N>(s, v, n, 0);
	set_flag(s, FC, c);
	return r;
}

// RLC RRC RL RR SLA SRA SLL SRL by op, count times.
template <int N> uint32_t shift(state *s, unsigned op, uint32_t v, unsigned count)
{
	constexpr uint32_t mask = size_of<N>::mask, sign = size_of<N>::sign;
	// The loop moves one bit per step, so C ends as the last bit moved out, even for a count
	// beyond the width: a byte shifted left 16 times ends as 0. Ops 2 and 3 rotate through C and
	// need its old value; the others just replace it.
	bool c = carry(s);
	v &= mask;
	s->icount -= int32_t(count);
	for (unsigned i = 0; i < count; i++)
		switch (op & 7)
		{
			case 0: c = (v & sign) != 0; v = ((v << 1) | c) & mask; break;
			case 1: c = (v & 1) != 0; v = (v >> 1) | (c ? sign : 0); break;
			case 2: { const bool out = (v & sign) != 0; v = ((v << 1) | c) & mask; c = out; break; }
			case 3: { const bool out = (v & 1) != 0; v = (v >> 1) | (c ? sign : 0); c = out; break; }
			case 4:
			case 6: c = (v & sign) != 0; v = (v << 1) & mask; break;
			// The sign bit is put back at each step: 0x84 becomes 0xc2, then 0xe1.
			case 5: c = (v & 1) != 0; v = (v >> 1) | (v & sign); break;
			default: c = (v & 1) != 0; v >>= 1; break;
		}
	set_flags(s, uint8_t((flags(s) & 0x28) | sz_flags<N>(v) | parity<N>(v) | (c ? FC : 0)));
	return v;
}

inline unsigned shift_count(unsigned n)
{
	// A count has four bits, and 0 stands for 16.
	n &= 15;
	return n == 0 ? 16 : n;
}

bool condition(const state *s, unsigned cc)
{
	const uint8_t f = flags(s);
	const bool S = f & FS, Z = f & FZ, V = f & FV, C = f & FC;
	bool r;
	switch (cc & 7)
	{
		case 0: r = false; break;
		// After a CP, S != V means less than in signed terms: 0x80 - 0x01 leaves S clear and V
		// set, and -128 is less than 1.
		case 1: r = S != V; break;
		case 2: r = Z || S != V; break;
		case 3: r = C || Z; break;
		case 4: r = V; break;
		case 5: r = S; break;
		case 6: r = Z; break;
		default: r = C; break;
	}
	// Bit 3 inverts the test, so code 8 is always true. Callers may pass a whole opcode byte, as
	// the bits above are ignored: 0x6e is test 6 inverted, not Z.
	return (cc & 8) ? !r : r;
}

// Multiplies and divides: the 2N-bit register at offset holds the
// multiplicand in its low half or the dividend; op 0 MUL, 1 MULS, 2 DIV, 3 DIVS.
template <int N> void mul_div(state *s, unsigned op, unsigned offset, uint32_t b)
{
	constexpr uint32_t mask = size_of<N>::mask;
	constexpr int bits = size_of<N>::bits;
	b &= mask;
	// The register code may name either half of the pair, so the offset is rounded down to the
	// start of the 2N-byte register.
	if (N == 1)
		offset &= ~1u;
	else
		offset &= ~3u;
	const uint32_t a = get<N * 2>(s, offset);
	switch (op & 3)
	{
		// Both multiplies leave the flags alone, and the 2N-byte product cannot overflow.
		case 0: put<N * 2>(s, offset, (a & mask) * b); s->icount -= 8; return;
		case 1: put<N * 2>(s, offset, uint32_t(sext<N>(a) * sext<N>(b))); s->icount -= 8; return;
		case 2:
		{
			s->icount -= 16;
			// A zero divisor sets V and leaves the dividend in place.
			if (b == 0)
			{
				set_flag(s, FV, true);
				return;
			}
			// The quotient goes to the low half and the remainder to the high one: in a byte
			// divide 0x0107 / 0x10 gives 0x0710. A quotient too big for its half sets V and is
			// stored cut off.
			const uint32_t q = a / b, r = a % b;
			set_flag(s, FV, q > mask);
			put<N * 2>(s, offset, (q & mask) | ((r & mask) << bits));
			return;
		}
		default:
		{
			s->icount -= 18;
			const int32_t d = N == 1 ? int32_t(int16_t(a)) : int32_t(a), v = sext<N>(b);
			// INT32_MIN / -1 does not fit in an int32_t and is undefined in C++, so it is caught
			// along with the zero divisor.
			if (v == 0 || (d == INT32_MIN && v == -1))
			{
				set_flag(s, FV, true);
				return;
			}
			// C++ division truncates toward zero and the remainder takes the dividend's sign: -7 /
			// 2 gives -3 and -1, stored as 0xfffd in a byte divide.
			const int32_t q = d / v, r = d % v;
			set_flag(s, FV, q > int32_t(size_of<N>::sign - 1) || q < -int32_t(size_of<N>::sign));
			put<N * 2>(s, offset, (uint32_t(q) & mask) | ((uint32_t(r) & mask) << bits));
			return;
		}
	}
}

// ANDCF ORCF XORCF LDCF STCF by op on bit n of v; true when v changed
// (STCF). A bit number past the operand's width changes nothing.
template <int N> bool carry_bit(state *s, unsigned op, uint32_t &v, unsigned n)
{
	// Callers can pass four-bit numbers, so 8-15 do reach byte operands; C stays as it is then
	// too.
	if (n >= unsigned(size_of<N>::bits))
		return false;
	const bool b = (v >> n) & 1, c = carry(s);
	switch (op)
	{
		case 0: set_flag(s, FC, c && b); return false;
		case 1: set_flag(s, FC, c || b); return false;
		case 2: set_flag(s, FC, c != b); return false;
		case 3: set_flag(s, FC, b); return false;
		default: v = c ? v | (1u << n) : v & ~(1u << n); return true;
	}
}

// BIT and TSET's flags.
inline void bit_flags(state *s, uint32_t v, unsigned n)
{
	// Z is the inverse of the tested bit, H is set and N cleared; S, V and C keep their values.
	set_flags(s, uint8_t(((flags(s) & ~(FZ | FN)) | FH) | (((v >> n) & 1) ? 0 : FZ)));
}

// Corrects a after a BCD addition or, with N set, a subtraction. 0x06 repairs the low digit and
// 0x60 the high one: 0x19 + 0x28 leaves 0x41 with H set, and adding 0x06 makes 0x47.
uint8_t daa(state *s, uint8_t a)
{
	const uint8_t f = flags(s);
	uint8_t corr = 0;
	bool c = f & FC;
	if ((f & FH) || (a & 15) > 9)
		corr |= 0x06;
	// This looks at a before any correction, so 0x9a with H and C clear gets both parts: 0x9a +
	// 0x66 wraps to 0x00 and sets C, the carry into the next two digits.
	if (c || a > 0x99)
	{
		corr |= 0x60;
		c = true;
	}
	uint8_t r, h;
	if (f & FN)
	{
		r = uint8_t(a - corr);
		h = ((f & FH) && (a & 15) < 6) ? FH : 0;
	}
	else
	{
		r = uint8_t(a + corr);
		h = (a & 15) > 9 ? FH : 0;
	}
	set_flags(s, uint8_t((f & (FN | 0x28)) | sz_flags<1>(r) | parity<1>(r) | h | (c ? FC : 0)));
	return r;
}

/* ----- control registers ----- */

// LDC's register codes: DMAS0-3, DMAD0-3 (long), DMAC0-3 (word), DMAM0-3
// (byte) and INTNEST (word); null for any other.
void *control_register(state *s, uint8_t code, int size)
{
	// Codes step by 4 within a group, so bits 2 and 3 give the channel, and bit 4 splits dmad from
	// dmas: 0x18 is dmad[2]. The size has to match the group, which lets the caller copy exactly
	// that many bytes.
	const unsigned n = (code >> 2) & 3;
	if (size == 4 && (code & 0xe3) == 0x00)
		return (code & 0x10) ? static_cast<void *>(&s->dmad[n]) : static_cast<void *>(&s->dmas[n]);
	if (size == 2 && (code & 0xf3) == 0x20)
		return &s->dmac[n];
	if (size == 1 && (code & 0xf3) == 0x22)
		return &s->dmam[n];
	if (size == 2 && code == 0x3c)
		return &s->intnest;
	return nullptr;
}

/* ----- interrupts and timers ----- */

struct irq_source
{
	// reg indexes the internal registers, shift picks the low or high nibble, and vector is the
	// offset from 0xffff00 of the handler's address. In the nibble, bit 3 is the request and bits
	// 0-2 its level.
	uint8_t reg, shift, vector;
};

// By fixed priority (the lowest vector first).
const irq_source irq_sources[] = {
	{ 0x70, 0, 0x28 }, { 0x71, 0, 0x2c }, { 0x71, 4, 0x30 }, { 0x72, 0, 0x34 }, { 0x72, 4, 0x38 },
	{ 0x73, 0, 0x40 }, { 0x73, 4, 0x44 }, { 0x74, 0, 0x48 }, { 0x74, 4, 0x4c }, { 0x75, 0, 0x50 },
	{ 0x75, 4, 0x54 }, { 0x76, 0, 0x58 }, { 0x76, 4, 0x5c }, { 0x77, 0, 0x60 }, { 0x77, 4, 0x64 },
	{ 0x78, 0, 0x68 }, { 0x78, 4, 0x6c }, { 0x70, 4, 0x70 }, { 0x79, 0, 0x74 }, { 0x79, 4, 0x78 },
	{ 0x7a, 0, 0x7c }, { 0x7a, 4, 0x80 },
};

// Keeps the highest level among the pending requests, so that the execute loop compares one number
// per instruction. It has to run after each change to an interrupt register, or the loop works
// from a stale level. A request of level 0 never raises the result and so waits.
void update_irq_level(state *s)
{
	uint8_t level = 0;
	for (const irq_source &src : irq_sources)
	{
		const uint8_t nibble = uint8_t(s->internal[src.reg] >> src.shift);
		if ((nibble & 8) != 0 && (nibble & 7) > level)
			level = nibble & 7;
	}
	s->irq_level = level;
}

inline void request(state *s, uint8_t reg, unsigned shift)
{
	// The flag is set whatever the level or the mask; it waits until it is taken or a register
	// write clears it.
	s->internal[reg] |= uint8_t(8 << shift);
	update_irq_level(s);
}

// Stacks PC and then SR, the frame that opcode 0x07 unwinds. SR is pushed before the new mask goes
// in, so the return brings the old mask back.
void take_interrupt(state *s, uint8_t vector, unsigned new_iff)
{
	s->halted = 0;
	push<4>(s, s->pc);
	push<2>(s, s->sr);
	s->sr = uint16_t((s->sr & 0x8fff) | (new_iff << 12));
	s->intnest++;
	// Table entries are 32 bits long, and the vector is a byte offset: 0x2c is read from 0xffff2c.
	s->pc = rd<4>(s, 0xffff00 + vector) & AMASK;
	s->icount -= 12;
}

// Takes the NMI or the most urgent request the mask lets through.
void check_interrupts(state *s)
{
	// The NMI ignores the mask and goes first; maskable requests stay pending for a later pass.
	if (s->nmi_pending)
	{
		s->nmi_pending = 0;
		take_interrupt(s, 0x20, 7);
		return;
	}
	const unsigned mask = iff(s);
	// A level equal to the mask passes. Level 0 has a test of its own, as it would otherwise pass
	// a mask of 0.
	if (s->irq_level == 0 || s->irq_level < mask)
		return;
	for (const irq_source &src : irq_sources)
	{
		const uint8_t nibble = uint8_t(s->internal[src.reg] >> src.shift);
		// The first entry at the highest level wins, so table order settles ties.
		if ((nibble & 8) != 0 && (nibble & 7) == s->irq_level)
		{
			// Cleared before the level is worked out again, or the request now being served would
			// still count.
			s->internal[src.reg] &= uint8_t(~(8 << src.shift));
			const unsigned level = nibble & 7;
			update_irq_level(s);
			// the pins' requests are acknowledged to their input lines
			if (s->irq_callback != nullptr && (src.vector == 0x2c || src.vector == 0x30))
				(*s->irq_callback)(s->device, src.vector == 0x2c ? TLCS900_INT4 : TLCS900_INT5);
			// The mask goes one above the level served: a level 3 handler runs at mask 4, so other
			// level 3 requests wait until it is lowered. 7 is the most the three-bit field holds.
			take_interrupt(s, src.vector, level < 7 ? level + 1 : 7);
			return;
		}
	}
}

void set_flip_flop(state *s, int which, uint8_t value)
{
	uint8_t &ff = which == 1 ? s->tff1 : s->tff3;
	// The output callback runs on a change alone; setting the present value is silent.
	if (ff == value)
		return;
	ff = value;
	devcb_call_write8(which == 1 ? &s->to1 : &s->to3, 0, value);
}

// Declared ahead because timer_count and timer_match call each other: a match of timer 0 or 2 can
// clock the timer above it.
void timer_count(state *s, int n);

void timer_match(state *s, int n)
{
	static const uint8_t reg[4] = { 0x73, 0x73, 0x74, 0x74 };
	// Timers 0 and 1 share register 0x73 and timers 2 and 3 share 0x74, the odd one in the high
	// nibble.
	request(s, reg[n], (n & 1) ? 4 : 0);
	const uint8_t tffcr = s->internal[TFFCR];
	if (n < 2)
	{
		// Bit 1 of TFFCR lets a match toggle the flip-flop and bit 0 says whose: with 0x03 it is
		// timer 1's. Bits 5 and 4 do the same for timers 2 and 3 below.
		if ((tffcr & 0x02) && (tffcr & 0x01) == (n & 1))
			set_flip_flop(s, 1, s->tff1 ^ 1);
		// Input 0 of timer 1 is the match of timer 0, which chains the two: TREG0 = 10 and TREG1 =
		// 5 make timer 1 match once in 50 counts of timer 0.
		if (n == 0 && ((s->internal[T01MOD] >> 2) & 3) == 0)
			timer_count(s, 1);
	}
	else
	{
		if ((tffcr & 0x20) && ((tffcr >> 4) & 1) == (n & 1))
			set_flip_flop(s, 3, s->tff3 ^ 1);
		if (n == 2 && ((s->internal[T23MOD] >> 2) & 3) == 0)
			timer_count(s, 3);
	}
}

void timer_count(state *s, int n)
{
	static const uint8_t treg[4] = { TREG0, TREG1, TREG2, TREG3 };
	if (!(s->internal[TRUN] & (1 << n)))
		return;
	// The counter returns to 0 on the match itself, so a compare value of 3 gives 1, 2, 0 and a
	// period of 3 counts.
	if (++s->timer[n] == s->internal[treg[n]])
	{
		s->timer[n] = 0;
		timer_match(s, n);
	}
}

// One period of the prescaler (8 cycles, the clock of the fastest input).
void prescaler_tick(state *s)
{
	// All four timers share this tick number. The periods are powers of two, so the mask below
	// tests for a multiple: period 16 counts at ticks 16, 32 and 48.
	const uint32_t t = ++s->prescale_ticks;
	const uint8_t m01 = s->internal[T01MOD], m23 = s->internal[T23MOD];
	// periods of the inputs 1-3 of timers 0 and 2, and of timers 1 and 3
	static const uint32_t even[4] = { 0, 1, 4, 16 }, odd[4] = { 0, 1, 16, 256 };
	for (int n = 0; n < 4; n++)
	{
		// Each mode register gives two bits to a timer: bits 0-1 to the even one, bits 2-3 to the
		// odd one.
		const unsigned input = n == 0 ? (m01 & 3) : n == 1 ? ((m01 >> 2) & 3) : n == 2 ? (m23 & 3) : ((m23 >> 2) & 3);
		if (input == 0)
			continue;   // TI0, or the match of the timer below
		const uint32_t period = (n & 1) ? odd[input] : even[input];
		if ((t & (period - 1)) == 0)
			timer_count(s, n);
	}
}

// Needs the prescaler's bit 7 and at least one timer bit in TRUN. While this is false the execute
// loop adds nothing to the prescaler; edges on TI0 still reach timer 0 through set_line.
inline bool timers_running(const state *s)
{
	return (s->internal[TRUN] & 0x80) != 0 && (s->internal[TRUN] & 0x0f) != 0;
}

inline void advance_timers(state *s, int32_t cycles)
{
	// A remainder of 0-7 cycles waits for the next call: 5 left over plus 14 new ones make two
	// ticks and leave 3.
	s->prescale += cycles;
	while (s->prescale >= 8)
	{
		s->prescale -= 8;
		prescaler_tick(s);
	}
}

/* ----- addressing ----- */

// The memory operand of the extended forms C0h-C5h (and D, E, F).
uint32_t extended_address(state *s, unsigned mode)
{
	// Address bytes are consumed here, before the group function fetches its operation byte. Modes
	// 0-2 are absolute addresses of one to three bytes.
	switch (mode)
	{
		case 0: return fetch8(s);
		case 1: return fetch16(s);
		case 2: return fetch24(s);
		case 3:
		{
			// Bits 2-7 of g name a long register by its code and bits 0-1 pick the form: the
			// register alone, a signed 16-bit displacement, or the fixed codes below.
			const uint8_t g = fetch8(s);
			switch (g & 3)
			{
				case 0: return get<4>(s, code_offset(s, g & 0xfc));
				case 1:
				{
					const uint32_t base = get<4>(s, code_offset(s, g & 0xfc));
					return base + uint32_t(int32_t(int16_t(fetch16(s))));
				}
				case 2: illegal(s); return 0;
				default:
					if (g == 0x03 || g == 0x07)
					{
						const uint32_t base = get<4>(s, code_offset(s, fetch8(s) & 0xfc));
						const uint8_t index = fetch8(s);
						// 0x03 takes a signed byte index and 0x07 a signed word: a byte index of
						// 0xff steps back by one.
						if (g == 0x03)
							return base + uint32_t(int32_t(int8_t(get<1>(s, code_offset(s, index)))));
						return base + uint32_t(int32_t(int16_t(get<2>(s, code_offset(s, index & 0xfe)))));
					}
					if (g == 0x13)
					{
						// The displacement needs a statement of its own, because the address
						// counts from the PC after it.
						const int16_t d = int16_t(fetch16(s));
						return s->pc + uint32_t(int32_t(d));
					}
					illegal(s);
					return 0;
			}
		}
		case 4:
		{
			const uint8_t g = fetch8(s);
			const unsigned offset = code_offset(s, g & 0xfc);
			// The step comes from bits 0-1 of this byte, not from the operand size in the opcode.
			// Here the register moves first and its new value is the address; mode 5 uses the old
			// value and moves the register afterwards.
			const uint32_t a = get<4>(s, offset) - (1u << (g & 3));
			put<4>(s, offset, a);
			return a;
		}
		case 5:
		{
			const uint8_t g = fetch8(s);
			const unsigned offset = code_offset(s, g & 0xfc);
			const uint32_t a = get<4>(s, offset);
			put<4>(s, offset, a + (1u << (g & 3)));
			return a;
		}
		default: illegal(s); return 0;
	}
}

// The memory operand of first byte op (80h-BFh or an extended form).
inline uint32_t memory_operand(state *s, uint8_t op)
{
	if (op < 0xc0)
	{
		// Bit 3 of the first byte adds a signed 8-bit displacement: 0x8b 0xfe addresses XHL - 2.
		const uint32_t base = reg32(s, op & 7);
		return (op & 8) ? base + uint32_t(int32_t(int8_t(fetch8(s)))) : base;
	}
	return extended_address(s, op & 7);
}

/* ----- block moves and compares ----- */

// LDI LDIR LDD LDDR (op 0-3) and CPI CPIR CPD CPDR (4-7) with register r.
template <int N> void block(state *s, unsigned op, unsigned r)
{
	const bool down = (op & 2) != 0, repeat = (op & 1) != 0;
	const uint32_t step = down ? uint32_t(-N) : uint32_t(N);
	// BC is counted down first and tested afterwards, so a start value of 0 wraps to 0xffff and
	// stands for 65536 rounds.
	const uint16_t bc = uint16_t(reg_bc(s) - 1);
	set_bc(s, bc);
	if (op < 4)
	{
		if (r != 3 && r != 5)
		{
			illegal(s);
			return;
		}
		// 83h: (XDE+) from (XHL+); 85h: (XIX+) from (XIY+)
		const uint32_t dst = reg32(s, r - 1), src = reg32(s, r);
		wr<N>(s, dst, rd<N>(s, src));
		set_reg32(s, r - 1, dst + step);
		set_reg32(s, r, src + step);
		// V tells whether BC has rounds left; S, Z and C are kept.
		set_flags(s, uint8_t((flags(s) & ~(FH | FN | FV)) | (bc != 0 ? FV : 0)));
		// A repeat puts PC back on this same instruction, so each round is a pass of the execute
		// loop of its own: an interrupt can come in between, and each round pays for its fetches
		// again.
		if (repeat && bc != 0)
			s->pc = s->prevpc;
		return;
	}
	const uint32_t at = reg32(s, r);
	// The start of the bank is A for a byte and WA for a word.
	const uint32_t a = get<N>(s, bank(s));
	// subtract replaces C and V, so C is restored from here and V then reports BC; S, Z and H stay
	// as the comparison left them.
	const bool c = carry(s);
	const uint32_t d = subtract<N>(s, a, rd<N>(s, at), 0);
	set_reg32(s, r, at + step);
	set_flags(s, uint8_t((flags(s) & ~(FV | FC)) | (bc != 0 ? FV : 0) | (c ? FC : 0)));
	// Stops on a match or when BC runs out. Either way the register has already moved past the
	// last item compared.
	if (repeat && bc != 0 && d != 0)
		s->pc = s->prevpc;
}

/* ----- the groups ----- */

inline void jump_if(state *s, bool taken, uint32_t target)
{
	if (taken)
	{
		s->pc = target & AMASK;
		s->icount -= 2;
	}
}

// A source operand of N bytes in memory at ea; op is the first byte.
template <int N> void memory_group(state *s, uint8_t op, uint32_t ea)
{
	const uint8_t sub = fetch8(s);
	const unsigned r = sub & 7;
	// Bits 4-6 pick the alu operation and bit 3 the direction: 0x81 adds memory to register 1,
	// 0x89 adds register 1 to memory.
	if (sub >= 0x80)
	{
		const unsigned offset = r_offset<N>(s, r);
		const unsigned kind = (sub >> 4) & 7;
		if (sub & 8)
		{
			const uint32_t v = alu<N>(s, kind, rd<N>(s, ea), get<N>(s, offset));
			if (kind != 7)
				wr<N>(s, ea, v);
		}
		else
			put<N>(s, offset, alu<N>(s, kind, get<N>(s, offset), rd<N>(s, ea)));
		return;
	}
	if (sub >= 0x20 && sub <= 0x27)
	{
		put<N>(s, r_offset<N>(s, r), rd<N>(s, ea));
		return;
	}
	// Long operands end with the forms above. The constexpr test keeps the code below, such as
	// mul_div with its 2N-byte register, from being instantiated for N = 4.
	if constexpr (N != 4)
	{
		if (sub >= 0x30 && sub <= 0x37)
		{
			const unsigned offset = r_offset<N>(s, r);
			const uint32_t v = rd<N>(s, ea);
			wr<N>(s, ea, get<N>(s, offset));
			put<N>(s, offset, v);
			return;
		}
		if (sub >= 0x38 && sub <= 0x3f)
		{
			const uint32_t imm = fetch_imm<N>(s);
			const uint32_t v = alu<N>(s, r, rd<N>(s, ea), imm);
			if (r != 7)
				wr<N>(s, ea, v);
			return;
		}
		if (sub >= 0x40 && sub <= 0x5f)
		{
			// Bits 3-4 of the sub-code are the operation and bits 0-2 the register: 0x53 gives
			// (0x53 - 0x40) >> 3 = 2, DIV, on register 3.
			mul_div<N>(s, (sub - 0x40) >> 3, N == 1 ? r8_offset(s, r) : r32_offset(s, r), rd<N>(s, ea));
			return;
		}
		if (sub >= 0x60 && sub <= 0x6f)
		{
			// The amount has three bits, and 0 stands for 8.
			wr<N>(s, ea, inc_dec<N>(s, rd<N>(s, ea), r == 0 ? 8 : r, sub >= 0x68));
			return;
		}
		if (sub >= 0x78)
		{
			wr<N>(s, ea, shift<N>(s, r, rd<N>(s, ea), 1));
			return;
		}
		// Block instructions go with the plain register-indirect first bytes of byte and word
		// size, 80h-87h and 90h-97h.
		if (sub >= 0x10 && sub <= 0x17 && op >= 0x80 && op < 0xa0 && (op & 8) == 0)
		{
			block<N>(s, sub & 7, op & 7);
			return;
		}
		switch (sub)
		{
			case 0x04: push<N>(s, rd<N>(s, ea)); return;
			case 0x19: { const uint16_t to = fetch16(s); wr<N>(s, to, rd<N>(s, ea)); return; }
			case 0x06:
			case 0x07:
				if (N == 1)
				{
					const unsigned a_at = bank(s);
					const uint8_t m = uint8_t(rd<1>(s, ea)), a = s->rf[a_at];
					// Rotates digits between memory and the low nibble of A. With A = 0x12 and
					// 0x34 in memory, 0x06 leaves 0x42 in memory and 0x13 in A; 0x07 leaves 0x23
					// and 0x14. The flags describe the new A, with C kept.
					const uint8_t nm = sub == 0x06 ? uint8_t((m << 4) | (a & 15)) : uint8_t(((a & 15) << 4) | (m >> 4));
					const uint8_t na = uint8_t((a & 0xf0) | (sub == 0x06 ? m >> 4 : m & 15));
					wr<1>(s, ea, nm);
					s->rf[a_at] = na;
					set_flags(s, uint8_t((flags(s) & (FC | 0x28)) | sz_flags<1>(na) | parity<1>(na)));
					return;
				}
				break;
		}
	}
	illegal(s);
}

// A destination in memory at ea; op is the first byte.
void destination_group(state *s, uint8_t op, uint32_t ea)
{
	const uint8_t sub = fetch8(s);
	const unsigned r = sub & 7;
	switch (sub >> 4)
	{
		case 0x0:
			switch (sub)
			{
				case 0x00: wr<1>(s, ea, fetch8(s)); return;
				case 0x02: wr<2>(s, ea, fetch16(s)); return;
				case 0x04: wr<1>(s, ea, pop<1>(s)); return;
				case 0x06: wr<2>(s, ea, pop<2>(s)); return;
			}
			break;
		case 0x1:
			if (sub == 0x14 || sub == 0x16)
			{
				const uint16_t from = fetch16(s);
				if (sub == 0x14)
					wr<1>(s, ea, rd<1>(s, from));
				else
					wr<2>(s, ea, rd<2>(s, from));
				return;
			}
			break;
		case 0x2:
			if (sub < 0x28)
			{
				// Stores the address itself, here its low 16 bits, without reading memory.
				put<2>(s, r32_offset(s, r), ea);
				return;
			}
			if (sub <= 0x2c)
			{
				uint32_t v = rd<1>(s, ea);
				if (carry_bit<1>(s, sub - 0x28, v, reg_a(s) & 15))
					wr<1>(s, ea, v);
				return;
			}
			break;
		case 0x3:
			if (sub < 0x38)
			{
				put<4>(s, r32_offset(s, r), ea & AMASK);
				return;
			}
			break;
		case 0x4: if (sub < 0x48) { wr<1>(s, ea, get<1>(s, r8_offset(s, r))); return; } break;
		case 0x5: if (sub < 0x58) { wr<2>(s, ea, get<2>(s, r32_offset(s, r))); return; } break;
		case 0x6: if (sub < 0x68) { wr<4>(s, ea, get<4>(s, r32_offset(s, r))); return; } break;
		case 0x8:
		case 0x9:
		case 0xa:
			if (sub < 0xa8)
			{
				uint32_t v = rd<1>(s, ea);
				if (carry_bit<1>(s, (sub - 0x80) >> 3, v, r))
					wr<1>(s, ea, v);
				return;
			}
			// Codes A8h-AFh share their high nibble with STCF but belong to the bit operations
			// below.
			[[fallthrough]];
		case 0xb:
		case 0xc:
		{
			// TSET RES SET CHG BIT
			const uint32_t v = rd<1>(s, ea);
			const uint32_t bit = 1u << r;
			// Each operation has eight codes, one for each bit: 0xba gives (0xba - 0xa8) >> 3 = 2,
			// SET, on bit 2.
			switch ((sub - 0xa8) >> 3)
			{
				// The flags come from the value read, before the bit is set, so Z tells whether it
				// had been clear.
				case 0: bit_flags(s, v, r); wr<1>(s, ea, v | bit); return;
				case 1: wr<1>(s, ea, v & ~bit); return;
				case 2: wr<1>(s, ea, v | bit); return;
				case 3: wr<1>(s, ea, v ^ bit); return;
				default: bit_flags(s, v, r); return;
			}
		}
		case 0xd: jump_if(s, condition(s, sub), ea); return;
		case 0xe:
			if (condition(s, sub))
			{
				// PC is past the whole instruction by now and so is the return address.
				push<4>(s, s->pc);
				jump_if(s, true, ea);
			}
			return;
		case 0xf:
			// execute_one drops the register bits, so B0h-B7h arrive here as B0h. The address is
			// not used; the condition is in the low bits of sub.
			if (op == 0xb0)
			{
				if (condition(s, sub))
				{
					s->pc = pop<4>(s) & AMASK;
					s->icount -= 2;
				}
				return;
			}
			break;
	}
	illegal(s);
}

// Declared ahead for register_group, which passes on the byte and word codes it does not handle.
template <int N> void small_register_group(state *s, unsigned offset, uint8_t sub, uint32_t v);

// A register of N bytes at offset.
template <int N> void register_group(state *s, unsigned offset)
{
	const uint8_t sub = fetch8(s);
	const unsigned r = sub & 7;
	const uint32_t v = get<N>(s, offset);
	if (sub >= 0x80)
	{
		const unsigned kind = (sub >> 4) & 7;
		const unsigned other = r_offset<N>(s, r);
		if ((sub & 8) == 0)
		{
			put<N>(s, other, alu<N>(s, kind, get<N>(s, other), v));
			return;
		}
		switch (kind)
		{
			case 0: put<N>(s, other, v); return;                        // LD R,r
			case 1: put<N>(s, offset, get<N>(s, other)); return;        // LD r,R
			case 2: put<N>(s, offset, r); return;                       // LD r,#3
			case 3:                                                     // EX R,r
				if (N == 4)
					break;
				put<N>(s, offset, get<N>(s, other));
				put<N>(s, other, v);
				return;
			case 4:                                                     // op r,#
			{
				const uint32_t res = alu<N>(s, r, v, fetch_imm<N>(s));
				if (r != 7)
					put<N>(s, offset, res);
				return;
			}
			case 5: alu<N>(s, 7, v, r); return;                         // CP r,#3
			case 6: put<N>(s, offset, shift<N>(s, r, v, shift_count(fetch8(s)))); return;
			default: put<N>(s, offset, shift<N>(s, r, v, shift_count(reg_a(s)))); return;
		}
		illegal(s);
		return;
	}
	if (sub >= 0x60 && sub <= 0x6f)
	{
		const unsigned n = r == 0 ? 8 : r;
		if (N == 1)
			put<N>(s, offset, inc_dec<N>(s, v, n, sub >= 0x68));
		else
			put<N>(s, offset, sub >= 0x68 ? v - n : v + n);   // flags kept
		return;
	}
	switch (sub)
	{
		case 0x03: put<N>(s, offset, fetch_imm<N>(s)); return;
		case 0x04: push<N>(s, v); return;
		case 0x05: put<N>(s, offset, pop<N>(s)); return;
		case 0x2e:
		case 0x2f:
		{
			void *cr = control_register(s, fetch8(s), N);
			// A null leaves the switch. The tests that follow have no case for these two codes
			// either, so they end in illegal.
			if (cr == nullptr)
				break;
			if (sub == 0x2e)
				std::memcpy(cr, &v, N);
			else
			{
				uint32_t c = 0;
				std::memcpy(&c, cr, N);
				put<N>(s, offset, c);
			}
			return;
		}
	}
	if constexpr (N == 4)
	{
		switch (sub)
		{
			case 0x0c:
			{
				// Sets up a stack frame: the register is saved, becomes the frame base, and XSP
				// moves by the signed displacement, so -8 reserves eight bytes. 0x0d drops the
				// frame again through that base.
				const int16_t d = int16_t(fetch16(s));
				push<4>(s, v);
				put<4>(s, offset, get<4>(s, XSP));
				put<4>(s, XSP, get<4>(s, XSP) + uint32_t(int32_t(d)));
				return;
			}
			case 0x0d:
				put<4>(s, XSP, v);
				put<4>(s, offset, pop<4>(s));
				return;
			case 0x12: put<4>(s, offset, v & 0xffff); return;
			case 0x13: put<4>(s, offset, uint32_t(int32_t(int16_t(v)))); return;
			// Rounds up to an even value: 0x1001 becomes 0x1002, which itself would stay.
			case 0x14: put<4>(s, offset, v + (v & 1)); return;
		}
		illegal(s);
	}
	else
		small_register_group<N>(s, offset, sub, v);
}

// The rest of the byte and word registers' operations.
template <int N> void small_register_group(state *s, unsigned offset, uint8_t sub, uint32_t v)
{
	constexpr uint32_t mask = size_of<N>::mask;
	const unsigned r = sub & 7;
	if (sub >= 0x70)
	{
		put<N>(s, offset, condition(s, sub) ? 1 : 0);
		return;
	}
	if (sub >= 0x40 && sub <= 0x5f)
	{
		mul_div<N>(s, (sub - 0x40) >> 3, N == 1 ? r8_offset(s, r) : r32_offset(s, r), v);
		return;
	}
	switch (sub)
	{
		case 0x06: put<N>(s, offset, ~v); set_flags(s, uint8_t(flags(s) | FH | FN)); return;
		case 0x07: put<N>(s, offset, subtract<N>(s, 0, v, 0)); return;
		case 0x08:
		case 0x09:
		case 0x0a:
		case 0x0b: mul_div<N>(s, sub - 0x08, offset, fetch_imm<N>(s)); return;
		case 0x1c:
		{
			const int8_t d = int8_t(fetch8(s));
			// Flags are not touched. A start value of 0 wraps, which makes 256 rounds for a byte
			// and 65536 for a word.
			const uint32_t n = (v - 1) & mask;
			put<N>(s, offset, n);
			jump_if(s, n != 0, s->pc + uint32_t(int32_t(d)));
			return;
		}
		case 0x20:
		case 0x21:
		case 0x22:
		case 0x23:
		case 0x24:
		case 0x28:
		case 0x29:
		case 0x2a:
		case 0x2b:
		case 0x2c:
		{
			// 0x20-0x24 take the bit number from the next byte and 0x28-0x2c from A; bits 0-2 give
			// carry_bit's operation in both rows.
			const unsigned n = sub < 0x28 ? fetch8(s) & 15 : reg_a(s) & 15;
			uint32_t w = v;
			if (carry_bit<N>(s, sub & 7, w, n))
				put<N>(s, offset, w);
			return;
		}
		case 0x30:
		case 0x31:
		case 0x32:
		case 0x33:
		case 0x34:
		{
			const unsigned n = fetch8(s) & 15;
			// A byte register has no bits 8-15; such a number changes neither the register nor the
			// flags.
			if (n >= unsigned(size_of<N>::bits))
				return;
			const uint32_t bit = 1u << n;
			switch (sub)
			{
				case 0x30: put<N>(s, offset, v & ~bit); return;
				case 0x31: put<N>(s, offset, v | bit); return;
				case 0x32: put<N>(s, offset, v ^ bit); return;
				case 0x33: bit_flags(s, v, n); return;
				default: bit_flags(s, v, n); put<N>(s, offset, v | bit); return;
			}
		}
	}
	if constexpr (N == 1)
	{
		if (sub == 0x10)
		{
			put<1>(s, offset, daa(s, uint8_t(v)));
			return;
		}
		illegal(s);
		return;
	}
	switch (sub)
	{
		case 0x0e:
		case 0x0f:
			if (v == 0)
				set_flag(s, FV, true);
			else
			{
				// The builtins are undefined for 0, which was sorted out above. For v = 0x0120
				// code 0x0e puts 5, the lowest set bit, in A, and 0x0f puts 8, the highest.
				s->rf[bank(s)] = uint8_t(sub == 0x0e ? __builtin_ctz(v) : 31 - __builtin_clz(v));
				set_flag(s, FV, false);
			}
			return;
		case 0x12: put<2>(s, offset, v & 0xff); return;
		case 0x13: put<2>(s, offset, uint32_t(int32_t(int8_t(v)))); return;
		case 0x14: put<2>(s, offset, v + (v & 1)); return;
		case 0x16:
		{
			// Reverses the order of the bits: 0x0001 becomes 0x8000.
			uint32_t m = 0;
			for (int i = 0; i < 16; i++)
				m |= ((v >> i) & 1) << (15 - i);
			put<2>(s, offset, m);
			return;
		}
		case 0x19:
		{
			// Multiplies the signed words at XDE and XHL, adds the product to the long register
			// around offset and steps XHL back by 2. S, Z and V follow the 32-bit sum; H, N and C
			// are kept.
			const unsigned acc = offset & ~3u;
			const uint32_t hl = get<4>(s, bank(s) + 12);
			const int32_t p = int32_t(int16_t(rd<2>(s, get<4>(s, bank(s) + 8)))) * int32_t(int16_t(rd<2>(s, hl)));
			const uint32_t a = get<4>(s, acc), res = a + uint32_t(p);
			uint8_t f = uint8_t(flags(s) & ~(FS | FZ | FV));
			f |= uint8_t(sz_flags<4>(res) | (((a ^ res) & (uint32_t(p) ^ res) & 0x80000000u) ? FV : 0));
			set_flags(s, f);
			put<4>(s, acc, res);
			put<4>(s, bank(s) + 12, hl - 2);
			s->icount -= 8;
			return;
		}
		case 0x38:
		case 0x39:
		case 0x3a:
		case 0x3c:
		case 0x3d:
		case 0x3e:
		{
			const uint32_t step = 1u << (sub & 3);
			// The immediate is the modulus less the step, so the step is added back: step 1 with
			// an immediate of 7 means modulus 8. Counting up then takes 0x17 back to 0x10, the
			// start of its block of 8, and counting down takes 0x10 to 0x17.
			const uint32_t num = (fetch16(s) + step) & 0xffff;
			// A sum that wraps to 0 would make the % below divide by zero, so the register stays
			// as it is.
			if (num == 0)
				return;
			if (sub < 0x3c)
				put<2>(s, offset, (v % num) == num - step ? v - (num - step) : v + step);
			else
				put<2>(s, offset, (v % num) == 0 ? v + (num - step) : v - step);
			return;
		}
	}
	illegal(s);
}

/* ----- one instruction ----- */

void execute_one(state *s)
{
	const uint8_t op = fetch8(s);
	s->icount--;
	if (op >= 0x80)
	{
		if (op < 0xb0)
		{
			const uint32_t ea = memory_operand(s, op);
			if (op < 0x90)
				memory_group<1>(s, op, ea);
			else if (op < 0xa0)
				memory_group<2>(s, op, ea);
			else
				memory_group<4>(s, op, ea);
			return;
		}
		if (op < 0xc0)
		{
			destination_group(s, op & 0xf8, memory_operand(s, op));
			return;
		}
		// 0-5 are the extended memory operands, 6 is undefined, 7 names a register by a code byte,
		// and 8-15 name one by number.
		const unsigned mode = op & 15;
		if (mode == 6)
		{
			illegal(s);
			return;
		}
		// Has to come before the tests on mode, which would take these codes for registers.
		if (op >= 0xf6)
		{
			if (op == 0xf7)   // LDX (n),#: 00 n 00 # 00
			{
				fetch8(s);
				const uint8_t at = fetch8(s);
				fetch8(s);
				const uint8_t v = fetch8(s);
				fetch8(s);
				wr<1>(s, at, v);
				return;
			}
			// SWI
			push<4>(s, s->pc);
			// The same frame as an interrupt's, but the mask and intnest stay as they are. The low
			// three bits pick the entry: 0xfb reads 0xffff0c.
			push<2>(s, s->sr);
			s->pc = rd<4>(s, 0xffff00 + (op & 7) * 4) & AMASK;
			s->icount -= 8;
			return;
		}
		if (mode < 6)
		{
			const uint32_t ea = extended_address(s, mode);
			switch (op >> 4)
			{
				case 0xc: memory_group<1>(s, op, ea); return;
				case 0xd: memory_group<2>(s, op, ea); return;
				case 0xe: memory_group<4>(s, op, ea); return;
				default: destination_group(s, op, ea); return;
			}
		}
		// The code byte comes before the operation byte that register_group fetches. The masks
		// below align the offset for word and long registers.
		const unsigned offset = mode == 7 ? code_offset(s, fetch8(s)) : 0;
		switch (op >> 4)
		{
			case 0xc: register_group<1>(s, mode == 7 ? offset : r8_offset(s, op & 7)); return;
			case 0xd: register_group<2>(s, mode == 7 ? offset & ~1u : r32_offset(s, op & 7)); return;
			default: register_group<4>(s, mode == 7 ? offset & ~3u : r32_offset(s, op & 7)); return;
		}
	}
	const unsigned r = op & 7;
	// Rows of eight opcodes whose low bits are a register or part of a condition. Those without a
	// case, 00h-1Fh and 50h-57h, go on to the next switch.
	switch (op >> 3)
	{
		case 0x04: put<1>(s, r8_offset(s, r), fetch8(s)); return;              // LD R,#8
		case 0x05: push<2>(s, get<2>(s, r32_offset(s, r))); return;           // PUSH R16
		case 0x06: put<2>(s, r32_offset(s, r), fetch16(s)); return;            // LD R,#16
		case 0x07: push<4>(s, reg32(s, r)); return;                            // PUSH R32
		case 0x08: set_reg32(s, r, fetch32(s)); return;                        // LD R,#32
		case 0x09: put<2>(s, r32_offset(s, r), pop<2>(s)); return;             // POP R16
		case 0x0a: break;
		case 0x0b: set_reg32(s, r, pop<4>(s)); return;                         // POP R32
		case 0x0c:
		case 0x0d:                                                             // JR cc,d8
		{
			const int8_t d = int8_t(fetch8(s));
			jump_if(s, condition(s, op), s->pc + uint32_t(int32_t(d)));
			return;
		}
		case 0x0e:
		case 0x0f:                                                             // JRL cc,d16
		{
			const int16_t d = int16_t(fetch16(s));
			jump_if(s, condition(s, op), s->pc + uint32_t(int32_t(d)));
			return;
		}
	}
	switch (op)
	{
		case 0x00: return;                                                      // NOP
		case 0x01: return;                                                      // NORMAL
		case 0x02: push<2>(s, s->sr); return;
		case 0x03: s->sr = uint16_t(pop<2>(s)); return;
		case 0x04: return;                                                      // MAX
		case 0x05: s->halted = 1; return;
		case 0x06: s->sr = uint16_t((s->sr & 0x8fff) | ((fetch8(s) & 7) << 12)); return;
		case 0x07:
			// Unwinds take_interrupt in reverse: SR, PC, then the nesting count.
			s->sr = uint16_t(pop<2>(s));
			s->pc = pop<4>(s) & AMASK;
			s->intnest--;
			return;
		// The address is read in its own statement, as the order in which arguments are evaluated
		// is not fixed.
		case 0x08: { const uint8_t at = fetch8(s); wr<1>(s, at, fetch8(s)); return; }
		case 0x09: push<1>(s, fetch8(s)); return;
		case 0x0a: { const uint8_t at = fetch8(s); wr<2>(s, at, fetch16(s)); return; }
		case 0x0b: push<2>(s, fetch16(s)); return;
		// The bank moves by one within its two bits: 3 wraps to 0, and the mask stops the carry
		// from reaching bit 10.
		case 0x0c: s->sr = uint16_t((s->sr & ~0x0300) | ((s->sr + 0x100) & 0x300)); return;
		case 0x0d: s->sr = uint16_t((s->sr & ~0x0300) | ((s->sr - 0x100) & 0x300)); return;
		case 0x0e: s->pc = pop<4>(s) & AMASK; return;
		case 0x0f:
		{
			const int16_t d = int16_t(fetch16(s));
			// The return address comes off first; the displacement then moves XSP past what lies
			// above it, such as arguments.
			s->pc = pop<4>(s) & AMASK;
			put<4>(s, XSP, get<4>(s, XSP) + uint32_t(int32_t(d)));
			return;
		}
		case 0x10: set_flags(s, uint8_t(flags(s) & ~(FH | FN | FC))); return;
		case 0x11: set_flags(s, uint8_t((flags(s) & ~(FH | FN)) | FC)); return;
		// C is inverted and H takes its old value.
		case 0x12: set_flags(s, uint8_t((flags(s) & ~(FH | FN | FC)) | (carry(s) ? FH : FC))); return;
		case 0x13: set_flags(s, uint8_t((flags(s) & ~(FH | FN | FC)) | ((flags(s) & FZ) ? 0 : FC))); return;
		case 0x14: push<1>(s, reg_a(s)); return;
		case 0x15: s->rf[bank(s)] = uint8_t(pop<1>(s)); return;
		case 0x16: { const uint8_t f = flags(s); set_flags(s, s->f2); s->f2 = f; return; }
		case 0x17: s->sr = uint16_t((s->sr & ~0x0700) | ((fetch8(s) & 3) << 8)); return;
		case 0x18: push<1>(s, flags(s)); return;
		case 0x19: set_flags(s, uint8_t(pop<1>(s))); return;
		case 0x1a: s->pc = fetch16(s); s->icount -= 2; return;
		case 0x1b: s->pc = fetch24(s); s->icount -= 2; return;
		// The target is fetched first, so that the pushed PC points past it.
		case 0x1c: { const uint32_t to = fetch16(s); push<4>(s, s->pc); s->pc = to; s->icount -= 2; return; }
		case 0x1d: { const uint32_t to = fetch24(s); push<4>(s, s->pc); s->pc = to; s->icount -= 2; return; }
		case 0x1e:
		{
			const int16_t d = int16_t(fetch16(s));
			push<4>(s, s->pc);
			s->pc = (s->pc + uint32_t(int32_t(d))) & AMASK;
			s->icount -= 2;
			return;
		}
	}
	illegal(s);
}

/* ----- execution ----- */

int32_t tlcs900_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	// An instruction is not cut short, so icount can end below 0 and the value returned can exceed
	// the cycles asked for.
	s->icount = cycles;
	do
	{
		// Taken before the interrupt check, so that the timers are also fed the cycles an
		// interrupt costs.
		const int32_t before = s->icount;
		if (__builtin_expect(s->nmi_pending || (s->irq_level != 0 && s->irq_level >= iff(s)), 0))
			check_interrupts(s);
		if (__builtin_expect(s->halted, 0))
		{
			// asleep until an interrupt: the timers alone run on
			if (!timers_running(s))
			{
				// With the timers stopped nothing in this loop can end the sleep, so the rest of
				// the budget is given up at once.
				s->icount = 0;
				break;
			}
			// Goes straight to the next tick: with 5 in the prescaler, 3 cycles pass and one tick
			// runs. A request it raises is seen at the top of the next pass, if cycles remain.
			s->icount -= 8 - s->prescale;
			advance_timers(s, before - s->icount);
			continue;
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		// Needed by the repeating block instructions, which set PC back to it, and by the log in
		// illegal.
		s->prevpc = s->pc;
		execute_one(s);
		if (timers_running(s))
			advance_timers(s, before - s->icount);
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- the register area ----- */

void internal_write(state *s, uint8_t offset, uint8_t data)
{
	uint8_t &reg = s->internal[offset];
	// Two sources share a register. With 0x8c stored, writing 0x3d gives 0x3d: both levels change,
	// the low request survives and the high one is dropped. A 1 cannot raise a request that was
	// not there.
	if (offset >= INTE_FIRST && offset <= INTE_LAST)
	{
		// a request flag is cleared by a 0 and kept by a 1
		reg = uint8_t((data & 0x77) | (reg & data & 0x88));
		update_irq_level(s);
		return;
	}
	switch (offset)
	{
		case TRUN:
			// A stopped timer loses its count and starts again from 0; clearing bit 7 does the
			// same to the prescaler.
			for (int n = 0; n < 4; n++)
				if (!(data & (1 << n)))
					s->timer[n] = 0;
			if (!(data & 0x80))
			{
				s->prescale = 0;
				s->prescale_ticks = 0;
			}
			reg = data;
			return;
		case TFFCR:
		{
			// 00 invert, 01 set, 10 clear, 11 no change; reads back as set
			const unsigned c1 = (data >> 2) & 3, c3 = (data >> 6) & 3;
			if (c1 != 3)
				set_flip_flop(s, 1, c1 == 0 ? s->tff1 ^ 1 : c1 == 1 ? 1 : 0);
			if (c3 != 3)
				set_flip_flop(s, 3, c3 == 0 ? s->tff3 ^ 1 : c3 == 1 ? 1 : 0);
			reg = uint8_t(data | 0xcc);
			return;
		}
		default: reg = data; return;
	}
}

/* ----- life cycle ----- */

DASM_ENTRY(tlcs900_dasm)
{
	return tlcs900_disassemble(device, buffer, pc, oprom, opram, options);
}

void tlcs900_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (device->baseconfig->static_config != nullptr)
		s->config = *static_cast<const tlcs900_interface *>(device->baseconfig->static_config);
	// Resolved from the copy in the state record, so the interface has to be copied first.
	devcb_resolve_write8(&s->to1, &s->config.to1_write, device);
	devcb_resolve_write8(&s->to3, &s->config.to3_write, device);
#define TLCS900_SAVE(field, count) \
	{ "cpustate->" #field, offsetof(state, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		TLCS900_SAVE(rf, sizeof(s->rf)), TLCS900_SAVE(pc, 1), TLCS900_SAVE(prevpc, 1), TLCS900_SAVE(sr, 1),
		TLCS900_SAVE(f2, 1), TLCS900_SAVE(halted, 1), TLCS900_SAVE(dmas, 4), TLCS900_SAVE(dmad, 4),
		TLCS900_SAVE(dmac, 4), TLCS900_SAVE(dmam, 4), TLCS900_SAVE(intnest, 1),
		TLCS900_SAVE(internal, sizeof(s->internal)), TLCS900_SAVE(lines, 1), TLCS900_SAVE(nmi_pending, 1),
		TLCS900_SAVE(irq_level, 1), TLCS900_SAVE(tff1, 1), TLCS900_SAVE(tff3, 1), TLCS900_SAVE(timer, 4),
		TLCS900_SAVE(prescale, 1), TLCS900_SAVE(prescale_ticks, 1),
	};
	// clang-format on
#undef TLCS900_SAVE
	// The rows hold the machine's own state; the callbacks, the program space and the interface
	// are not among them, since init sets those up.
	cpu_core_register_save(device, s, rows);
}

void tlcs900_reset(running_device *device)
{
	state *s = get_safe_token(device);
	std::memset(s->rf, 0, sizeof(s->rf));
	std::memset(s->internal, 0, sizeof(s->internal));
	std::memset(s->dmas, 0, sizeof(s->dmas));
	std::memset(s->dmad, 0, sizeof(s->dmad));
	std::memset(s->dmac, 0, sizeof(s->dmac));
	std::memset(s->dmam, 0, sizeof(s->dmam));
	std::memset(s->timer, 0, sizeof(s->timer));
	s->internal[TFFCR] = 0xcc;
	// Sets the mask to 7 and selects bank 0. Requests of level 1-6 wait until the program lowers
	// the mask.
	s->sr = 0xf800;
	s->f2 = 0;
	s->halted = 0;
	s->intnest = 0;
	s->nmi_pending = 0;
	s->irq_level = 0;
	s->tff1 = s->tff3 = 0;
	s->prescale = 0;
	s->prescale_ticks = 0;
	put<4>(s, XSP, 0x100);
	// The start address is the first entry of the vector table, read without charging cycles.
	// s->lines is not reset, so an input held high throughout does not count as a new edge.
	s->pc = memory_read_dword_8le(s->program, 0xffff00) & AMASK;
	s->prevpc = s->pc;
}

// Input lines: the NMI, INT4 and INT5 on a rising edge, TI0 counting.
void set_line(state *s, int line, int level)
{
	const uint8_t bit = uint8_t(1u << line);
	const bool was = (s->lines & bit) != 0, now = level != CLEAR_LINE;
	s->lines = now ? uint8_t(s->lines | bit) : uint8_t(s->lines & ~bit);
	// The level is recorded in any case, but a rise alone goes further.
	if (was || !now)
		return;
	switch (line)
	{
		case TLCS900_NMI: s->nmi_pending = 1; break;
		case TLCS900_INT4: request(s, 0x71, 0); break;
		case TLCS900_INT5: request(s, 0x71, 4); break;
		case TLCS900_TIO:
			// prescaler_tick skips timer 0 under this same setting, so the timer has one source at
			// a time.
			if ((s->internal[T01MOD] & 3) == 0)
				timer_count(s, 0);
			break;
	}
	// A pulse drops the line again at once, so that the next one is a rising edge too.
	if (level == PULSE_LINE)
		s->lines = uint8_t(s->lines & ~bit);
}

// The register index's field in the state record, and its size.
void *register_field(state *s, uint32_t index, int &size)
{
	// size is set ahead of each group of tests and belongs to the field returned. The lookup needs
	// consecutive ids within a group, with XWA0 to XSP in the order of the register file: XIX, 16
	// places on, lands at 0x40.
	size = 4;
	if (index >= TLCS900_XWA0 && index <= TLCS900_XSP)
		return &s->rf[(index - TLCS900_XWA0) * 4];
	if (index >= TLCS900_DMAS0 && index <= TLCS900_DMAS3)
		return &s->dmas[index - TLCS900_DMAS0];
	if (index >= TLCS900_DMAD0 && index <= TLCS900_DMAD3)
		return &s->dmad[index - TLCS900_DMAD0];
	size = 2;
	if (index >= TLCS900_DMAC0 && index <= TLCS900_DMAC3)
		return &s->dmac[index - TLCS900_DMAC0];
	if (index == TLCS900_SR)
		return &s->sr;
	size = 1;
	if (index >= TLCS900_DMAM0 && index <= TLCS900_DMAM3)
		return &s->dmam[index - TLCS900_DMAM0];
	if (index == TLCS900_F2)
		return &s->f2;
	return nullptr;
}

bool register_value(state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		case TLCS900_PC: case REG_GENPC: v = s->pc; return true;
		case REG_GENPCBASE: v = s->prevpc; return true;
		case REG_GENSP: v = get<4>(s, XSP); return true;
	}
	int size = 0;
	void *field = register_field(s, index, size);
	if (field == nullptr)
		return false;
	// Starts at 0 so that one- and two-byte fields come out zero-extended.
	uint32_t value = 0;
	std::memcpy(&value, field, size_t(size));
	v = value;
	return true;
}

void set_register(state *s, uint32_t index, uint32_t v)
{
	switch (index)
	{
		case TLCS900_PC: case REG_GENPC: s->pc = v & AMASK; return;
		case REG_GENSP: put<4>(s, XSP, v); return;
	}
	int size = 0;
	if (void *field = register_field(s, index, size))
		std::memcpy(field, &v, size_t(size));
}

void register_text(state *s, uint32_t index, char *out)
{
	static const char *const names[] = {
		nullptr, "PC", "SR", "F'",
		"XWA0", "XBC0", "XDE0", "XHL0", "XWA1", "XBC1", "XDE1", "XHL1",
		"XWA2", "XBC2", "XDE2", "XHL2", "XWA3", "XBC3", "XDE3", "XHL3",
		"XIX", "XIY", "XIZ", "XSP",
		"DMAS0", "DMAS1", "DMAS2", "DMAS3", "DMAD0", "DMAD1", "DMAD2", "DMAD3",
		"DMAC0", "DMAC1", "DMAC2", "DMAC3", "DMAM0", "DMAM1", "DMAM2", "DMAM3",
	};
	int64_t v = 0;
	// The bound is tested first, as register_value also accepts the generic ids, which have no
	// name in the table. The table is indexed by register id and has to keep that order.
	if (index > TLCS900_DMAM3 || !register_value(s, index, v))
		return;
	int size = 4;
	// PC has no entry in register_field; it is printed with the six digits of a 24-bit address.
	if (index != TLCS900_PC)
		register_field(s, index, size);
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%0*X", names[index], index == TLCS900_PC ? 6 : size * 2,
	              unsigned(v));
}

void tlcs900_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + TLCS900_INPUT_LINES)
	{
		set_line(s, int(code - CPUINFO_INPUT_STATE), int(info->i));
		return;
	}
	if (code == CPUINFO_INPUT_STATE + NMI_LINE)
	{
		// The NMI comes in under the framework's own number and is mapped to this core's line, so
		// it gets the same edge detection.
		set_line(s, TLCS900_NMI, int(info->i));
		return;
	}
	if (code >= CPUINFO_REGISTER && code <= CPUINFO_REGISTER + 0xff)
		set_register(s, code - CPUINFO_REGISTER, uint32_t(info->i));
}

ADDRESS_MAP_START(tlcs900_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x00007f) AM_READWRITE(tlcs900_internal_r, tlcs900_internal_w)
ADDRESS_MAP_END

// clang-format off
constexpr cpu_core_facts tlcs900_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 24, 0 }, {}, {}, {} },
	sizeof(state),
	TLCS900_INPUT_LINES, 0,   // input lines, default IRQ vector
	1, 1,                     // clock multiplier, divider
	1, 7, 2, 60,              // instruction bytes, cycles
	"TLCS-900/H", "Toshiba TLCS-900", "1.0", "src/emu/cpu/tlcs900/tlcs900.cpp",
	"TLCS-900/H core of the drux project, written from the maker's data sheet",
};
// clang-format on

} // anonymous namespace

// Gives back the stored byte; a read changes nothing.
uint8_t tlcs900_internal_r(address_space *space, offs_t offset)
{
	return get_safe_token(space->device)->internal[offset & 0x7f];
}

void tlcs900_internal_w(address_space *space, offs_t offset, uint8_t data)
{
	// Goes through internal_write so that request flags, counters and flip-flops react to the new
	// value.
	internal_write(get_safe_token(space->device), uint8_t(offset & 0x7f), data);
}

void tlcs900h_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Null when there is no running device or no state yet. Queries that need the state then leave
	// info as it is, while constants and function pointers are still given out.
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(s != nullptr, code, TLCS900_DMAM3, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + TLCS900_INPUT_LINES)
	{
		if (s != nullptr)
			info->i = (s->lines >> (code - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (code)
	{
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = s->lines & 1; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->prevpc; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = get<4>(s, XSP); break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;
		case DEVICE_INFO_INTERNAL_MAP_0:       info->p = const_cast<addrmap_token *>(tlcs900_map); break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(tlcs900_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(tlcs900_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(tlcs900_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(tlcs900_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(tlcs900_dasm); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				const uint8_t f = flags(s);
				// The letters are followed by the interrupt mask and the number of the register
				// bank.
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c.%c.%c%c%c I%u B%u", (f & FS) ? 'S' : '.',
				              (f & FZ) ? 'Z' : '.', (f & FH) ? 'H' : '.', (f & FV) ? 'V' : '.', (f & FN) ? 'N' : '.',
				              (f & FC) ? 'C' : '.', iff(s), unsigned((s->sr >> 8) & 3));
			}
			break;

		default: cpu_core_default_info(tlcs900_facts, code, info); break;
	}
}
