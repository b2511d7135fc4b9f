// m68karith.cpp - the 68000 family's extended arithmetic (ADDX, SUBX, NEG,
// NEGX, NOT), multiply and divide, and decimal arithmetic (ABCD, SBCD, NBCD,
// PACK, UNPK).
//
// Division is made on 64-bit host values, and the one quotient that even
// those cannot hold (the most negative 64-bit dividend by -1) is tested
// before dividing: it is an overflow of the instruction, never a host fault.
#include "emu/cpu/m68000/m68kea.h"

#include <cstdint>
#include <limits>

using namespace m68k_ea;

namespace {

/* ----- extended arithmetic ----- */

M68K_INLINE uint32_t x_bit(const m68k_state *m) { return (m->x_flag >> 8) & 1; }

// D + S + X or D - S - X, with the sticky Z.
template<bool Sub, int S> M68K_INLINE uint32_t extended(m68k_state *m, uint32_t s, uint32_t d)
{
	// Both operands must arrive cut to S bytes: then for byte and word the carry or borrow shows
	// up just above the operand, in bit 8 or bit 16 of r.
	uint32_t r, c;
	if (Sub)
	{
		r = d - s - x_bit(m);
		// Subtraction overflows when the operands differ in sign and the result's sign differs
		// from that of d.
		m->v_flag = nflag<S>((s ^ d) & (r ^ d));
		// The flag is kept in bit 8. Byte 0x00 - 0x01 wraps to 0xffffffff, whose bit 8 is already
		// the borrow; a word moves bit 16 down. A long has no spare bit, so the borrow is rebuilt
		// from the sign bits of s, d and r, and bit 31 is moved to bit 8.
		c = S == 1 ? r : S == 2 ? r >> 8 : ((s & r) | (~d & (s | r))) >> 23;
	}
	else
	{
		r = s + d + x_bit(m);
		// Addition overflows when the result's sign differs from the signs of both operands.
		m->v_flag = nflag<S>((s ^ r) & (d ^ r));
		c = S == 1 ? r : S == 2 ? r >> 8 : ((s & d) | (~r & (s | d))) >> 23;
	}
	m->n_flag = nflag<S>(r);
	// X is replaced only here, after r has used the incoming one.
	m->x_flag = m->c_flag = c;
	// ORing only ever clears Z. In a multi-precision chain Z therefore survives to the end only if
	// it was set beforehand and each partial result was zero.
	m->not_z_flag |= r & size_mask<S>();
	return r & size_mask<S>();
}

template<bool Sub, int S> void op_addx_reg(m68k_state *m)
{
	uint32_t &dx = m->dar[reg_high(m)];
	set_dn<S>(dx, extended<Sub, S>(m, m->dar[reg_low(m)] & size_mask<S>(), dx & size_mask<S>()));
}

// The byte step of an address register: 2 for A7.
template<int S> M68K_INLINE uint32_t predec(m68k_state *m, uint32_t reg)
{
	// A byte step of 2 keeps the stack pointer even. The decremented register is written back and
	// its new value is the address returned.
	return m->dar[8 + reg] -= (S == 1 && reg == 7) ? 2 : S;
}

template<bool Sub, int S> void op_addx_mem(m68k_state *m)
{
	// The source register is stepped and read first. If both fields name the same register it
	// steps twice, and the destination is the element below the source.
	const uint32_t s = read_mem<S>(m, predec<S>(m, reg_low(m)));
	// The address is kept because the result goes back to the place d was read from; a second
	// predec would move the register again.
	const uint32_t a = predec<S>(m, reg_high(m));
	const uint32_t d = read_mem<S>(m, a);
	write_mem<S>(m, a, extended<Sub, S>(m, s, d));
}

enum negate_op
{
	NEGX, NEG, NOT
};

// Gives the S-byte result and sets the flags; d must already be cut to S bytes. NOT leaves X
// alone, while NEG and NEGX set it along with C.
template<int Op, int S> M68K_INLINE uint32_t negate(m68k_state *m, uint32_t d)
{
	if (Op == NOT)
	{
		const uint32_t r = ~d & size_mask<S>();
		m->n_flag = nflag<S>(r);
		m->not_z_flag = r;
		m->v_flag = 0;
		m->c_flag = 0;
		return r;
	}
	const uint32_t r = 0 - d - (Op == NEGX ? x_bit(m) : 0);
	m->n_flag = nflag<S>(r);
	// A borrow occurs unless d + X is 0. For a long it shows as bit 31 of d or of r: d = 1 gives r
	// = 0xffffffff, and d = 0xffffffff gives r = 1 with the bit set in d.
	m->x_flag = m->c_flag = S == 1 ? r : S == 2 ? r >> 8 : (d | r) >> 23;
	// Overflow needs both d and r negative, as when byte 0x80 negates to 0x80. The shifts bring
	// the sign bit down to bit 7, where V is kept.
	m->v_flag = S == 1 ? d & r : S == 2 ? (d & r) >> 8 : (d & r) >> 24;
	// NEGX continues a multi-precision chain, so it may clear Z but not set it; NEG sets Z from
	// its own result.
	if (Op == NEGX)
		m->not_z_flag |= r & size_mask<S>();
	else
		m->not_z_flag = r & size_mask<S>();
	return r & size_mask<S>();
}

template<int Op, int S, int M> void op_negate(m68k_state *m)
{
	if constexpr (M == DN)
	{
		uint32_t &d = m->dar[reg_low(m)];
		set_dn<S>(d, negate<Op, S>(m, d & size_mask<S>()));
	}
	else
	{
		// The address is worked out once and used for both the read and the write, so an
		// addressing mode that steps its register does so a single time.
		const uint32_t a = ea_address<M, S>(m, reg_low(m));
		write_mem<S>(m, a, negate<Op, S>(m, read_mem<S>(m, a)));
	}
}

/* ----- multiply and divide ----- */

M68K_INLINE void flags_result(m68k_state *m, uint32_t not_z, uint32_t n)
{
	// Z is stored inverted: a zero here means Z is set. N is taken from bit 7 of n, so callers
	// shift their sign bit down to it. X is not touched.
	m->not_z_flag = not_z;
	m->n_flag = n;
	m->v_flag = 0;
	m->c_flag = 0;
}

template<bool Signed, int M> void op_mul_w(m68k_state *m)
{
	const uint32_t s = read_ea<M, 2>(m, reg_low(m));
	uint32_t &dn = m->dar[reg_high(m)];
	// Only the low word of Dn is a factor, but the product replaces all 32 bits. It cannot
	// overflow: 0xffff * 0xffff is 0xfffe0001, and -32768 * -32768 is 0x40000000. Clearing V and C
	// is therefore right for both forms.
	const uint32_t r = Signed ? uint32_t(int32_t(int16_t(s)) * int32_t(int16_t(dn))) : s * (dn & 0xffff);
	dn = r;
	flags_result(m, r, r >> 24);
}

template<bool Signed, int M> void op_div_w(m68k_state *m)
{
	const uint32_t s = read_ea<M, 2>(m, reg_low(m));
	uint32_t &dn = m->dar[reg_high(m)];
	// This test has to come before the host division. Dn has not been written at this point, so it
	// keeps the dividend when the exception is taken.
	if (s == 0)
	{
		exception_trap(m, 5);
		return;
	}
	uint32_t q, r;
	if (Signed)
	{
		// on 64 bits, so that 0x80000000 / -1 is a value and not a host fault
		const int64_t dividend = int32_t(dn), divisor = int16_t(s);
		const int64_t quotient = dividend / divisor;
		// On overflow only V is written; Dn and the other flags stay as they were. 0x80000000 / -1
		// gives 2147483648 and leaves through here.
		if (quotient < -32768 || quotient > 32767)
		{
			m->v_flag = 0x80;
			return;
		}
		q = uint32_t(quotient);
		r = uint32_t(dividend % divisor);
	}
	else
	{
		q = dn / s;
		if (q > 0xffff)
		{
			m->v_flag = 0x80;
			return;
		}
		r = dn % s;
	}
	// Remainder in the high word, quotient in the low word. The signed remainder takes the sign of
	// the dividend: -7 / 2 gives q = -3 and r = -1, so Dn becomes 0xfffffffd.
	dn = (r << 16) | (q & 0xffff);
	flags_result(m, q & 0xffff, (q >> 8) & 0x80);
}

template<int M> void op_mul_l(m68k_state *m)
{
	if (!cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	// The extension word follows the opcode directly, so it must be fetched before read_ea takes
	// any words belonging to the addressing mode.
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t s = read_ea<M, 4>(m, reg_low(m));
	uint32_t &dl = m->dar[(ext >> 12) & 7];
	const bool is_signed = (ext & 0x800) != 0;
	const uint64_t p = is_signed ? uint64_t(int64_t(int32_t(s)) * int64_t(int32_t(dl))) : uint64_t(s) * dl;
	const uint32_t low = uint32_t(p), high = uint32_t(p >> 32);
	m->c_flag = 0;
	// Bit 10 asks for the full 64-bit product, which always fits, so V stays clear.
	if (ext & 0x400)
	{
		flags_result(m, low | high, high >> 24);
		// The high half is written first: if both fields name the same register, the low half is
		// what remains.
		m->dar[ext & 7] = high;
		dl = low;
		return;
	}
	flags_result(m, low, low >> 24);
	const bool fits = is_signed ? int64_t(p) == int64_t(int32_t(low)) : high == 0;
	// This must follow flags_result, which clears V. The flags describe only the low half:
	// unsigned 0x10000 * 0x10000 leaves low = 0, so Z and V are both set.
	m->v_flag = fits ? 0 : 0x80;
	dl = low;
}

template<int M> void op_div_l(m68k_state *m)
{
	if (!cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t s = read_ea<M, 4>(m, reg_low(m));
	if (s == 0)
	{
		exception_trap(m, 5);
		return;
	}
	uint32_t &dq = m->dar[(ext >> 12) & 7];
	uint32_t &dr = m->dar[ext & 7];
	// Bit 10 selects a 64-bit dividend with its high half in dr; otherwise dq alone is the
	// dividend, sign- or zero-extended.
	const bool wide = (ext & 0x400) != 0;
	uint32_t q, r;
	if (ext & 0x800)
	{
		const int64_t dividend = wide ? int64_t((uint64_t(dr) << 32) | dq) : int64_t(int32_t(dq));
		const int64_t divisor = int32_t(s);
		// the one quotient of 2^63, out of reach of the host's division
		if (dividend == std::numeric_limits<int64_t>::min() && divisor == -1)
		{
			m->v_flag = 0x80;
			return;
		}
		const int64_t quotient = dividend / divisor;
		// The quotient must fit 32 bits. If it does not, V is set and both registers keep their
		// values.
		if (quotient < std::numeric_limits<int32_t>::min() || quotient > std::numeric_limits<int32_t>::max())
		{
			m->v_flag = 0x80;
			return;
		}
		q = uint32_t(quotient);
		r = uint32_t(dividend % divisor);
	}
	else
	{
		const uint64_t dividend = wide ? (uint64_t(dr) << 32) | dq : dq;
		const uint64_t quotient = dividend / s;
		// With dr = 1 and dq = 0, a divisor of 1 gives 0x100000000 and overflows, while a divisor
		// of 2 gives 0x80000000 and fits.
		if (quotient > 0xffffffffu)
		{
			m->v_flag = 0x80;
			return;
		}
		q = uint32_t(quotient);
		r = uint32_t(dividend % s);
	}
	// The remainder goes first so that the quotient wins when both fields name the same register,
	// which is how a quotient-only division is encoded.
	dr = r;
	dq = q;
	flags_result(m, q, q >> 24);
}

/* ----- decimal arithmetic ----- */

M68K_INLINE uint32_t abcd(m68k_state *m, uint32_t s, uint32_t d)
{
	// Adds digit by digit. For 0x58 + 0x47 with X clear, low is 15 and is corrected to 0x15; r
	// becomes 0xa5, above 0x99, so 0xa0 is taken off, leaving 0x05 with X and C set: 105.
	uint32_t low = (s & 0x0f) + (d & 0x0f) + x_bit(m);
	m->v_flag = ~low;
	if (low > 9)
		low += 6;
	uint32_t r = (s & 0xf0) + (d & 0xf0) + low;
	if (r > 0x99)
	{
		m->x_flag = m->c_flag = 0x100;
		r -= 0xa0;
	}
	else
		m->x_flag = m->c_flag = 0;
	m->n_flag = r;
	m->v_flag &= r;
	m->not_z_flag |= r & 0xff;
	return r & 0xff;
}

M68K_INLINE uint32_t sbcd(m68k_state *m, uint32_t s, uint32_t d)
{
	m->v_flag = 0;
	// A borrow wraps the unsigned difference to a huge value, so the test against 9 catches it.
	// For 0x42 - 0x17, low is -5, corrected to -11, and r is 0x30 - 11 = 0x25.
	uint32_t low = (d & 0x0f) - (s & 0x0f) - x_bit(m);
	if (low > 9)
		low -= 6;
	uint32_t r = (d & 0xf0) - (s & 0xf0) + low;
	// A negative total has wrapped too. 0x10 - 0x20 gives -0x10, and adding 0xa0 makes 0x90 with X
	// and C set. N follows the borrow here, not the result.
	if (r > 0x99)
	{
		r += 0xa0;
		m->x_flag = m->c_flag = 0x100;
		m->n_flag = 0x80;
	}
	else
	{
		m->x_flag = m->c_flag = 0;
		m->n_flag = 0;
	}
	m->not_z_flag |= r & 0xff;
	return r & 0xff;
}

template<bool Sub> M68K_INLINE uint32_t bcd(m68k_state *m, uint32_t s, uint32_t d)
{
	return Sub ? sbcd(m, s, d) : abcd(m, s, d);
}

template<bool Sub> void op_bcd_reg(m68k_state *m)
{
	uint32_t &dx = m->dar[reg_high(m)];
	set_dn<1>(dx, bcd<Sub>(m, m->dar[reg_low(m)] & 0xff, dx & 0xff));
}

template<bool Sub> void op_bcd_mem(m68k_state *m)
{
	const uint32_t s = bus_read_8(m, predec<1>(m, reg_low(m)));
	const uint32_t a = predec<1>(m, reg_high(m));
	bus_write_8(m, a, bcd<Sub>(m, s, bus_read_8(m, a)));
}

// 0 - D - X; false when nothing is to be written (D + X is 0 or 256).
M68K_INLINE bool nbcd(m68k_state *m, uint32_t d, uint32_t &result)
{
	// 0x9a is 0x99 + 1, so this is the ten's complement before digit correction: d = 0x25 with X
	// clear gives 0x75.
	const uint32_t r0 = (0x9a - d - x_bit(m)) & 0xff;
	if (r0 == 0x9a)
	{
		m->v_flag = 0;
		m->c_flag = 0;
		m->x_flag = 0;
		m->n_flag = 0x9a;
		return false;
	}
	// A low digit of ten carries into the high digit: d = 0x30 gives 0x6a, which becomes 0x70.
	uint32_t r = (r0 & 0x0f) == 0x0a ? (r0 & 0xf0) + 0x10 : r0;
	r &= 0xff;
	// V is set when the digit correction turns bit 7 on, as when 0x7a becomes 0x80.
	m->v_flag = r & ~r0;
	m->not_z_flag |= r;
	m->x_flag = m->c_flag = 0x100;
	m->n_flag = r;
	result = r;
	return true;
}

template<int M> void op_nbcd(m68k_state *m)
{
	uint32_t r = 0;
	if constexpr (M == DN)
	{
		uint32_t &d = m->dar[reg_low(m)];
		// When nbcd returns false it has not assigned r, so the write must stay conditional on it.
		if (nbcd(m, d & 0xff, r))
			set_dn<1>(d, r);
	}
	else
	{
		const uint32_t a = ea_address<M, 1>(m, reg_low(m));
		if (nbcd(m, bus_read_8(m, a), r))
			bus_write_8(m, a, r);
	}
}

// Joins the low digits of two bytes: 0x3235 becomes 0x25. Unpack spreads them again, 0x25 to
// 0x0205.
M68K_INLINE uint32_t pack(uint32_t t) { return ((t >> 4) & 0xf0) | (t & 0x0f); }
M68K_INLINE uint32_t unpack(uint32_t b) { return ((b << 4) & 0x0f00) | (b & 0x0f); }

template<bool Mem> void op_pack(m68k_state *m)
{
	if (!cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	if (!Mem)
	{
		// The adjustment is added before packing here, whereas UNPK adds it after unpacking, so
		// that 0x0205 + 0x3030 gives the characters 0x3235.
		const uint32_t t = m->dar[reg_low(m)] + fetch_imm_16(m);
		set_dn<1>(m->dar[reg_high(m)], pack(t));
		return;
	}
	const uint32_t high = bus_read_8(m, predec<1>(m, reg_low(m)));
	const uint32_t low = bus_read_8(m, predec<1>(m, reg_low(m)));
	const uint32_t t = ((high << 8) | low) + fetch_imm_16(m);
	bus_write_8(m, predec<1>(m, reg_high(m)), pack(t));
}

template<bool Mem> void op_unpk(m68k_state *m)
{
	if (!cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	if (!Mem)
	{
		const uint32_t t = unpack(m->dar[reg_low(m)]) + fetch_imm_16(m);
		set_dn<2>(m->dar[reg_high(m)], t);
		return;
	}
	const uint32_t b = bus_read_8(m, predec<1>(m, reg_low(m)));
	const uint32_t t = unpack(b) + fetch_imm_16(m);
	bus_write_8(m, predec<1>(m, reg_high(m)), (t >> 8) & 0xff);
	bus_write_8(m, predec<1>(m, reg_high(m)), t & 0xff);
}

/* ----- cycles ----- */

// clang-format off
//                                  68000 68010 68020
constexpr cyc addx_reg_cycles[3] = { {  4,  4,  2 }, {  4,  4,  2 }, {  8,  6,  2 } };   // byte, word, long
constexpr cyc addx_mem_cycles[3] = { { 18, 18, 12 }, { 18, 18, 12 }, { 30, 30, 12 } };
constexpr cyc bcd_reg_cycles     =   {  6,  6,  4 };   // ABCD and SBCD Dy,Dx
constexpr cyc bcd_mem_cycles     =   { 18, 18, 16 };   // ABCD and SBCD -(Ay),-(Ax)
// The zeros stand for the 68000 and 68010, where the handlers raise an illegal instruction instead
// of packing.
constexpr cyc pack_reg_cycles    =   {  0,  0,  6 };
constexpr cyc pack_mem_cycles    =   {  0,  0, 13 };
constexpr cyc unpk_reg_cycles    =   {  0,  0,  8 };
constexpr cyc unpk_mem_cycles    =   {  0,  0, 13 };

// Multiply and divide with a data register as the source; other sources
// add the 68000's word address time, or the 68020 family's addition below.
constexpr cyc mulu_w_cycles = {  54,  30, 27 };
constexpr cyc muls_w_cycles = {  54,  32, 27 };
constexpr cyc divu_w_cycles = { 140, 108, 44 };
constexpr cyc divs_w_cycles = { 158, 122, 56 };
constexpr cyc mul_l_cycles  = {   0,   0, 43 };
constexpr cyc div_l_cycles  = {   0,   0, 84 };
//                                          Dn An (An) (An)+ -(An) d16 d8,X .W .L d16PC d8PC #imm
constexpr uint8_t muldiv_add_020_w[EA_ROWS] = { 0, 0, 4,   4,    5,   5,  7,  4, 4,  5,    7,   2 };
// Differs from the word table only for an immediate source, which costs 4 instead of 2.
constexpr uint8_t muldiv_add_020_l[EA_ROWS] = { 0, 0, 4,   4,    5,   5,  7,  4, 4,  5,    7,   4 };
// clang-format on

// NEG, NEGX and NOT: Dn 4 (6 long), memory 8 (12 long) plus the address time.
constexpr cyc negate_cyc(int S, int M)
{
	const int r = ea_row_of(M);
	if (M == DN)
		return { uint8_t(S == 4 ? 6 : 4), uint8_t(S == 4 ? 6 : 4), 2 };
	const uint8_t c000 = uint8_t(S == 4 ? 12 + ea_time_l[r] : 8 + ea_time_bw[r]);
	return { c000, c000, uint8_t(8 + ea_add_020[r]) };
}

constexpr cyc muldiv_cyc(cyc base, bool longform, int M)
{
	const int r = ea_row_of(M);
	if (longform)
		return { 0, 0, uint8_t(base.c020 + muldiv_add_020_l[r]) };
	// The sums are cut to 8 bits, so base plus address time must stay below 256; DIVS.W (xxx).L
	// comes to 158 + 12 = 170.
	return { uint8_t(base.c000 + ea_time_bw[r]), uint8_t(base.c010 + ea_time_bw[r]),
		     uint8_t(base.c020 + muldiv_add_020_w[r]) };
}

// NBCD: Dn 6; memory 8 plus the address time, 10 plus the addition on the 68020 family.
constexpr cyc nbcd_cyc(int M)
{
	const int r = ea_row_of(M);
	return M == DN ? cyc{ 6, 6, 6 } : cyc{ uint8_t(8 + ea_time_bw[r]), uint8_t(8 + ea_time_bw[r]), uint8_t(10 + ea_add_020[r]) };
}

static_assert(muldiv_cyc(mulu_w_cycles, false, AL).c000 == 66 && muldiv_cyc(mulu_w_cycles, false, AL).c020 == 31 &&
                  muldiv_cyc(div_l_cycles, true, IX).c020 == 91,
              "MULU.W (xxx).L and DIVS.L (d8,An,Xn)");
static_assert(nbcd_cyc(AL).c000 == 20 && nbcd_cyc(IX).c020 == 13 && negate_cyc(4, PD).c000 == 22, "NBCD, NEG.L -(An)");

// A two-register form (f1f8) with the A7 rows of its byte memory form.
void add_pair_rows(row_builder &b, m68k_handler h, uint32_t match, cyc c, bool byte_mem)
{
	b.add(h, match, 0xf1f8, c);
	if (byte_mem)
	{
		// Rows of their own for A7 as source, as destination and as both: for ABCD's 0xc108 these
		// are 0xc10f, 0xcf08 and 0xcf0f. The handler and cycles are the same, since predec picks
		// the step of 2 when it runs.
		b.add(h, match | 0x0007, 0xf1ff, c);
		b.add(h, match | 0x0e00, 0xfff8, c);
		b.add(h, match | 0x0e07, 0xffff, c);
	}
}

} // anonymous namespace

namespace m68k_ea {

void rows_extended(row_builder &b)
{
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const cyc reg = addx_reg_cycles[size_column(S)], mem = addx_mem_cycles[size_column(S)];
		add_pair_rows(b, op_addx_reg<false, S>, 0xd100 | size_bits(S), reg, false);
		add_pair_rows(b, op_addx_mem<false, S>, 0xd108 | size_bits(S), mem, S == 1);
		add_pair_rows(b, op_addx_reg<true, S>, 0x9100 | size_bits(S), reg, false);
		add_pair_rows(b, op_addx_mem<true, S>, 0x9108 | size_bits(S), mem, S == 1);
		const auto negates = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_negate<NEGX, S, M>, 0x4000 | size_bits(S), 0xffc0, M, negate_cyc(S, M));
			b.add_ea(op_negate<NEG, S, M>, 0x4400 | size_bits(S), 0xffc0, M, negate_cyc(S, M));
			b.add_ea(op_negate<NOT, S, M>, 0x4600 | size_bits(S), 0xffc0, M, negate_cyc(S, M));
		};
		// The byte size goes through its own list of addressing modes; word and long share the
		// other.
		if constexpr (S == 1)
			each(dalt10b(), negates);
		else
			each(dalt8(), negates);
	});
}

void rows_muldiv(row_builder &b)
{
	each(data11(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_mul_w<false, M>, 0xc0c0, 0xf1c0, M, muldiv_cyc(mulu_w_cycles, false, M));
		b.add_ea(op_mul_w<true, M>, 0xc1c0, 0xf1c0, M, muldiv_cyc(muls_w_cycles, false, M));
		b.add_ea(op_div_w<false, M>, 0x80c0, 0xf1c0, M, muldiv_cyc(divu_w_cycles, false, M));
		b.add_ea(op_div_w<true, M>, 0x81c0, 0xf1c0, M, muldiv_cyc(divs_w_cycles, false, M));
		// The long forms leave only the address field open in the mask, because their registers
		// are in the extension word. Signed and unsigned share one row: bit 11 of that word
		// decides in the handler.
		b.add_ea(op_mul_l<M>, 0x4c00, 0xffc0, M, muldiv_cyc(mul_l_cycles, true, M));
		b.add_ea(op_div_l<M>, 0x4c40, 0xffc0, M, muldiv_cyc(div_l_cycles, true, M));
	});
}

void rows_decimal(row_builder &b)
{
	add_pair_rows(b, op_bcd_reg<false>, 0xc100, bcd_reg_cycles, false);
	add_pair_rows(b, op_bcd_mem<false>, 0xc108, bcd_mem_cycles, true);
	add_pair_rows(b, op_bcd_reg<true>, 0x8100, bcd_reg_cycles, false);
	add_pair_rows(b, op_bcd_mem<true>, 0x8108, bcd_mem_cycles, true);
	// PACK and UNPK get their rows whatever the model; the handlers themselves test for a 68020 or
	// later.
	add_pair_rows(b, op_pack<false>, 0x8140, pack_reg_cycles, false);
	add_pair_rows(b, op_pack<true>, 0x8148, pack_mem_cycles, true);
	add_pair_rows(b, op_unpk<false>, 0x8180, unpk_reg_cycles, false);
	add_pair_rows(b, op_unpk<true>, 0x8188, unpk_mem_cycles, true);
	each(dalt10b(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_nbcd<M>, 0x4800, 0xffc0, M, nbcd_cyc(M));
	});
}

} // namespace m68k_ea
