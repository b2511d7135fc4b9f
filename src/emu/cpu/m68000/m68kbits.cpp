// m68kbits.cpp - the 68000 family's shifts and rotates, single-bit
// instructions and bit fields.
//
// Counts reach 63 and fields 32 bits, so every shift of a host value that
// could reach its width is made on 64 bits: a count of 32 or more on a long
// register, or a 32-bit field, never shifts a 32-bit value by 32.
#include "emu/cpu/m68000/m68kea.h"

using namespace m68k_ea;

namespace {

/* ----- shifts and rotates ----- */

enum shift_type
{
	ASX, LSX, ROXX, ROX
};

M68K_INLINE uint64_t low_bits(uint32_t n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// Shifts the S-byte src by n (1-63) places and sets the flags; gives the result.
template<int T, bool Left, int S> M68K_INLINE uint32_t shift(m68k_state *m, uint32_t src, uint32_t n)
{
	constexpr uint32_t bits = S * 8;
	constexpr uint64_t mask = size_mask<S>();
	const uint64_t v = src;
	uint64_t r;
	uint32_t c = 0, v_flag = 0;
	if constexpr (T == ASX && !Left)
	{
		const bool negative = (v >> (bits - 1)) & 1;
		if (n < bits)
		{
			r = (negative ? (v | ~mask) : v) >> n;
			c = uint32_t(v >> (n - 1)) & 1;
		}
		else
		{
			r = negative ? mask : 0;
			c = negative;
		}
	}
	else if constexpr (T == LSX && !Left)
	{
		r = n <= bits ? v >> n : 0;
		c = n <= bits ? uint32_t(v >> (n - 1)) & 1 : 0;
	}
	else if constexpr (T == ASX || T == LSX)
	{
		r = n <= bits ? v << n : 0;
		c = n <= bits ? uint32_t(v >> (bits - n)) & 1 : 0;
		if (T == ASX)
		{
			if (n < bits)
			{
				// the top n+1 bits are neither all zeros nor all ones
				const uint64_t top = low_bits(n + 1) << (bits - n - 1);
				v_flag = (v & top) != 0 && (v & top) != top;
			}
			else
				v_flag = v != 0;
		}
	}
	else if constexpr (T == ROX)
	{
		const uint32_t k = n % bits;
		r = k == 0 ? v : Left ? (v << k) | (v >> (bits - k)) : (v >> k) | (v << (bits - k));
		c = Left ? uint32_t(r) & 1 : uint32_t((r & mask) >> (bits - 1));
	}
	else
	{
		// X above the operand: a rotate of bits + 1 places
		const uint64_t wide = v | (uint64_t((m->x_flag >> 8) & 1) << bits);
		const uint32_t k = n % (bits + 1);
		const uint64_t wmask = low_bits(bits + 1);
		const uint64_t w = k == 0 ? wide
		                          : (Left ? (wide << k) | (wide >> (bits + 1 - k))
		                                  : (wide >> k) | (wide << (bits + 1 - k))) & wmask;
		r = w;
		c = uint32_t(w >> bits) & 1;
	}
	const uint32_t result = uint32_t(r & mask);
	m->n_flag = nflag<S>(result);
	m->not_z_flag = result;
	m->v_flag = v_flag << 7;
	m->c_flag = c << 8;
	if (T != ROX)
		m->x_flag = c << 8;
	return result;
}

// A data register by an immediate count (1-8) or by the low 6 bits of Dm.
template<int T, bool Left, int S, bool RegCount> void op_shift_reg(m68k_state *m)
{
	const uint32_t n = RegCount ? m->dar[reg_high(m)] & 63 : ((reg_high(m) - 1) & 7) + 1;
	uint32_t &d = m->dar[reg_low(m)];
	const uint32_t src = d & size_mask<S>();
	if (n == 0)
	{
		m->n_flag = nflag<S>(src);
		m->not_z_flag = src;
		m->v_flag = 0;
		m->c_flag = T == ROXX ? m->x_flag : 0;
		return;
	}
	set_dn<S>(d, shift<T, Left, S>(m, src, n));
	m->remaining_cycles -= int32_t(n << m->shift_cycle_scale);
}

template<int T, bool Left, int M> void op_shift_mem(m68k_state *m)
{
	const uint32_t a = ea_address<M, 2>(m, reg_low(m));
	const uint32_t src = read_mem<2>(m, a);
	write_mem<2>(m, a, shift<T, Left, 2>(m, src, 1));
}

/* ----- single bits ----- */

enum bit_op
{
	BTST, BCHG, BCLR, BSET
};

template<int Op> M68K_INLINE uint32_t bit_apply(uint32_t v, uint32_t mask)
{
	return Op == BCHG ? v ^ mask : Op == BCLR ? v & ~mask : Op == BSET ? v | mask : v;
}

// Static (bit number in an extension word) or dynamic (in Dn of bits 11-9).
template<int Op, bool Static, int M> void op_bit(m68k_state *m)
{
	const uint32_t number = Static ? fetch_imm_16(m) : m->dar[reg_high(m)];
	if constexpr (M == DN)
	{
		uint32_t &d = m->dar[reg_low(m)];
		const uint32_t mask = 1u << (number & 31);
		m->not_z_flag = d & mask;
		d = bit_apply<Op>(d, mask);
	}
	else if constexpr (M == IMM)
		m->not_z_flag = fetch_imm_16(m) & 0xff & (1u << (number & 7));
	else
	{
		const uint32_t mask = 1u << (number & 7);
		const uint32_t a = ea_address<M, 1>(m, reg_low(m));
		const uint32_t v = (M == PCDI || M == PCIX) ? pcrel_read_8(m, a) : bus_read_8(m, a);
		m->not_z_flag = v & mask;
		if (Op != BTST)
			bus_write_8(m, a, bit_apply<Op>(v, mask));
	}
}

/* ----- bit fields ----- */

enum bitfield_op
{
	BFTST, BFEXTU, BFCHG, BFEXTS, BFCLR, BFFFO, BFSET, BFINS
};

M68K_INLINE uint32_t rotl32(uint32_t v, uint32_t k) { return k == 0 ? v : (v << k) | (v >> (32 - k)); }
M68K_INLINE uint32_t rotr32(uint32_t v, uint32_t k) { return k == 0 ? v : (v >> k) | (v << (32 - k)); }
// The top w (1-32) bits.
M68K_INLINE uint32_t top_bits(uint32_t w) { return uint32_t(~uint64_t(0) << (32 - w)); }

// N and Z from a field held in the top bits; V and C cleared.
M68K_INLINE void bitfield_flags(m68k_state *m, uint32_t top_aligned)
{
	m->n_flag = top_aligned >> 24;
	m->not_z_flag = top_aligned;
	m->v_flag = 0;
	m->c_flag = 0;
}

// The results that go to Dn of the extension word.
template<int Op> M68K_INLINE void bitfield_result(m68k_state *m, uint32_t ext, uint32_t field, uint32_t width,
                                                  uint32_t offset)
{
	uint32_t &dn = m->dar[(ext >> 12) & 7];
	if (Op == BFEXTU)
		dn = field >> (32 - width);
	else if (Op == BFEXTS)
		dn = uint32_t(int32_t(field) >> (32 - width));
	else if (Op == BFFFO)
		dn = offset + (field != 0 ? uint32_t(__builtin_clz(field)) : width);
}

template<int Op, int M> void op_bitfield(m68k_state *m)
{
	if (!cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t offset = (ext & 0x800) ? m->dar[(ext >> 6) & 7] : (ext >> 6) & 31;
	const uint32_t width = ((((ext & 0x20) ? m->dar[ext & 7] : ext) - 1) & 31) + 1;
	const uint32_t tmask = top_bits(width);
	const uint32_t insert = m->dar[(ext >> 12) & 7] << (32 - width);   // BFINS: the low bits of Dn, top-aligned
	if constexpr (M == DN)
	{
		uint32_t &d = m->dar[reg_low(m)];
		const uint32_t k = offset & 31;
		const uint32_t field = rotl32(d, k) & tmask;
		bitfield_flags(m, Op == BFINS ? insert : field);
		const uint32_t mask = rotr32(tmask, k);
		if (Op == BFCHG)
			d ^= mask;
		else if (Op == BFCLR)
			d &= ~mask;
		else if (Op == BFSET)
			d |= mask;
		else if (Op == BFINS)
			d = (d & ~mask) | rotr32(insert, k);
		bitfield_result<Op>(m, ext, field, width, k);
	}
	else
	{
		const uint32_t a = ea_address<M, 4>(m, reg_low(m)) + uint32_t(int32_t(offset) >> 3);
		const uint32_t shift = offset & 7;
		const bool fifth = shift + width > 32;
		constexpr bool writes = Op == BFCHG || Op == BFCLR || Op == BFSET || Op == BFINS;
		// the field in a 64-bit window of five bytes, the long word on top
		const uint64_t fmask = (uint64_t(tmask) << 32) >> shift;
		uint64_t data = uint64_t(bus_read_32(m, a, data_fc(m))) << 32;
		uint64_t out = 0;
		if (writes)
		{
			out = Op == BFCHG ? data ^ fmask : Op == BFCLR ? data & ~fmask : Op == BFSET ? data | fmask
			                                  : (data & ~fmask) | ((uint64_t(insert) << 32) >> shift);
			bus_write_32(m, a, data_fc(m), uint32_t(out >> 32));
		}
		if (fifth)
		{
			const uint64_t byte = uint64_t(bus_read_8(m, a + 4)) << 24;
			data |= byte;
			if (writes)
			{
				const uint64_t bmask = uint64_t(0xff) << 24;
				const uint64_t changed = Op == BFCHG ? byte ^ fmask : Op == BFCLR ? byte & ~fmask
				                         : Op == BFSET ? byte | fmask
				                                       : (byte & ~fmask) | ((uint64_t(insert) << 32) >> shift);
				bus_write_8(m, a + 4, uint32_t((changed & bmask) >> 24));
			}
		}
		const uint32_t field = uint32_t((data << shift) >> 32) & tmask;
		bitfield_flags(m, Op == BFINS ? insert : field);
		bitfield_result<Op>(m, ext, field, width, offset);
	}
}

/* ----- cycles ----- */

// clang-format off
// Data-register shifts: 68000 and 68010 byte and word, long; then the
// 68020 family by direction and count form; the handler adds the places.
//                                   000 b/w  000 l   020 right imm, reg   020 left imm, reg
constexpr uint8_t shift_reg_cycles[4][6] = {
	/* ASx  */ {  6,  8,   6,  6,   8,  8 },
	/* LSx  */ {  6,  8,   4,  6,   4,  6 },
	/* ROXx */ {  6,  8,  12, 12,  12, 12 },
	/* ROx  */ {  6,  8,   8,  8,   8,  8 },
};
// Memory shifts by one place: 68000 and 68010 8 plus the word address
// time; the 68020 family this base plus its addressing addition.
//                                    right left
constexpr uint8_t shift_mem_020[4][2] = {
	/* ASx  */ {  9, 10 },
	/* LSx  */ {  9,  9 },
	/* ROXx */ {  9,  9 },
	/* ROx  */ { 11, 11 },
};

// Single bits: Dn dynamic, Dn static; 68000 memory base dynamic, static.
//                                Dn dyn  Dn stat  mem dyn  mem stat
constexpr uint8_t bit_cycles[4][4] = {
	/* BTST */ {  6, 10,  4,  8 },
	/* BCHG */ {  8, 12,  8, 12 },
	/* BCLR */ { 10, 14,  8, 12 },
	/* BSET */ {  8, 12,  8, 12 },
};

// Bit fields on the 68020 family: Dn, memory base.
constexpr uint8_t bitfield_cycles[8][2] = {
	/* BFTST  */ {  6, 17 },
	/* BFEXTU */ {  8, 19 },
	/* BFCHG  */ { 12, 24 },
	/* BFEXTS */ {  8, 19 },
	/* BFCLR  */ { 12, 24 },
	/* BFFFO  */ { 18, 32 },
	/* BFSET  */ { 12, 24 },
	/* BFINS  */ { 10, 21 },
};
// clang-format on

constexpr cyc shift_reg_cyc(int T, bool left, int S, bool reg)
{
	const uint8_t c000 = shift_reg_cycles[T][S == 4 ? 1 : 0];
	return { c000, c000, shift_reg_cycles[T][2 + (left ? 2 : 0) + (reg ? 1 : 0)] };
}
constexpr cyc shift_mem_cyc(int T, bool left, int M)
{
	const int r = ea_row_of(M);
	return { uint8_t(8 + ea_time_bw[r]), uint8_t(8 + ea_time_bw[r]), uint8_t(shift_mem_020[T][left] + ea_add_020[r]) };
}
constexpr cyc bit_cyc(int Op, bool stat, int M)
{
	if (M == DN)
		return { bit_cycles[Op][stat], bit_cycles[Op][stat], 4 };
	if (M == IMM)
		return { 8, 8, 6 };
	const int r = ea_row_of(M);
	const uint8_t c000 = uint8_t(bit_cycles[Op][2 + stat] + ea_time_bw[r]);
	return { c000, uint8_t(c000 + (Op == BCLR && !stat ? 2 : 0)), uint8_t(8 + ea_add_020[r]) };
}
constexpr cyc bitfield_cyc(int Op, int M)
{
	return { 0, 0, uint8_t(M == DN ? bitfield_cycles[Op][0] : bitfield_cycles[Op][1] + ea_add_020[ea_row_of(M)]) };
}

static_assert(shift_reg_cyc(LSX, true, 4, false).c020 == 4 && shift_reg_cyc(ROXX, false, 1, true).c000 == 6,
              "LSL.L #n and ROXR.B Dm");
static_assert(bit_cyc(BCLR, false, DI).c000 == 16 && bit_cyc(BCLR, false, DI).c010 == 18 &&
                  bit_cyc(BCLR, false, DI).c020 == 9 && bit_cyc(BSET, true, AL).c000 == 24,
              "BCLR Dn,(d16,An) and BSET #n,(xxx).L");
static_assert(bitfield_cyc(BFFFO, PCIX).c020 == 35 && bitfield_cyc(BFSET, DI).c020 == 25, "bit fields");

} // anonymous namespace

namespace m68k_ea {

template<int T, bool Left> void rows_shift(row_builder &b)
{
	const uint32_t dir = Left ? 0x100 : 0;
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const uint32_t match = 0xe000 | dir | size_bits(S) | uint32_t(T << 3);
		b.add(op_shift_reg<T, Left, S, false>, match, 0xf1f8, shift_reg_cyc(T, Left, S, false));
		b.add(op_shift_reg<T, Left, S, true>, match | 0x20, 0xf1f8, shift_reg_cyc(T, Left, S, true));
	});
	each(malt7(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_shift_mem<T, Left, M>, 0xe0c0 | uint32_t(T << 9) | dir, 0xffc0, M, shift_mem_cyc(T, Left, M));
	});
}

void rows_shifts(row_builder &b)
{
	rows_shift<ASX, false>(b);
	rows_shift<ASX, true>(b);
	rows_shift<LSX, false>(b);
	rows_shift<LSX, true>(b);
	rows_shift<ROXX, false>(b);
	rows_shift<ROXX, true>(b);
	rows_shift<ROX, false>(b);
	rows_shift<ROX, true>(b);
}

template<int Op> void rows_bit(row_builder &b)
{
	const uint32_t op = uint32_t(Op) << 6;
	const auto add = [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_bit<Op, false, M>, 0x0100 | op, 0xf1c0, M, bit_cyc(Op, false, M));
		if constexpr (M != IMM)
			b.add_ea(op_bit<Op, true, M>, 0x0800 | op, 0xffc0, M, bit_cyc(Op, true, M));
	};
	if constexpr (Op == BTST)
		each(data13b(), add);
	else
		each(dalt10b(), add);
}

void rows_bits(row_builder &b)
{
	rows_bit<BTST>(b);
	rows_bit<BCHG>(b);
	rows_bit<BCLR>(b);
	rows_bit<BSET>(b);
}

template<int Op> void rows_bitfield(row_builder &b)
{
	const auto add = [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_bitfield<Op, M>, 0xe8c0 | uint32_t(Op << 8), 0xffc0, M, bitfield_cyc(Op, M));
	};
	if constexpr (Op == BFTST || Op == BFEXTU || Op == BFEXTS || Op == BFFFO)
		each(modes<DN, AI, DI, IX, AW, AL, PCDI, PCIX>(), add);
	else
		each(modes<DN, AI, DI, IX, AW, AL>(), add);
}

void rows_bitfields(row_builder &b)
{
	rows_bitfield<BFTST>(b);
	rows_bitfield<BFEXTU>(b);
	rows_bitfield<BFCHG>(b);
	rows_bitfield<BFEXTS>(b);
	rows_bitfield<BFCLR>(b);
	rows_bitfield<BFFFO>(b);
	rows_bitfield<BFSET>(b);
	rows_bitfield<BFINS>(b);
}

} // namespace m68k_ea
