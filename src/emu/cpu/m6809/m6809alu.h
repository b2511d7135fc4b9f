// m6809alu.h - the condition-code arithmetic shared by the 6809 and 6309
// cores: the CC bits, the add, subtract and logic rules at 8 and 16 bits,
// the unary operations of the read-modify-write rows, the branch conditions
// and the decimal adjust.
#pragma once

#include "emu/cpu/m6809/m6809.h"

#include <array>
#include <cstdint>

#define M6809_INLINE inline __attribute__((always_inline))

namespace m6809_alu {

constexpr uint32_t EF = M6809_CC_E, FF = M6809_CC_F, HF = M6809_CC_H, IF = M6809_CC_I, NF = M6809_CC_N,
                   ZF = M6809_CC_Z, VF = M6809_CC_V, CF = M6809_CC_C;

// N, Z and V of INC and DEC, by result.
constexpr std::array<uint8_t, 256> make_step_flags(bool inc)
{
	std::array<uint8_t, 256> t{};
	for (int r = 0; r < 256; r++)
	{
		uint8_t f = (r & 0x80) ? uint8_t(NF) : 0;
		if (r == 0)
			f |= ZF;
		if (inc ? r == 0x80 : r == 0x7f)
			f |= VF;
		t[size_t(r)] = f;
	}
	return t;
}
inline constexpr std::array<uint8_t, 256> flags_inc = make_step_flags(true);
inline constexpr std::array<uint8_t, 256> flags_dec = make_step_flags(false);
static_assert(flags_inc[0x80] == 0x0a && flags_dec[0x7f] == 0x02 && flags_dec[0x80] == 0x08, "step flags");

M6809_INLINE uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(uint8_t(v)))); }

M6809_INLINE uint32_t nz8(uint32_t r) { return ((r >> 4) & NF) | ((r & 0xff) == 0 ? ZF : 0); }
M6809_INLINE uint32_t nz16(uint32_t r) { return ((r >> 12) & NF) | ((r & 0xffff) == 0 ? ZF : 0); }

template<class CC>
M6809_INLINE uint32_t add8(CC &cc, uint32_t a, uint32_t v, uint32_t c)
{
	const uint32_t r = a + v + c;
	cc = CC((cc & ~(HF | NF | ZF | VF | CF)) | (((a ^ v ^ r) & 0x10) << 1) | nz8(r) |
	        (((a ^ v ^ r ^ (r >> 1)) >> 6) & VF) | ((r >> 8) & CF));
	return r & 0xff;
}
template<class CC>
M6809_INLINE uint32_t sub8(CC &cc, uint32_t a, uint32_t v, uint32_t c)
{
	const uint32_t r = a - v - c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((a ^ v ^ r ^ (r >> 1)) >> 6) & VF) | ((r >> 8) & CF));
	return r & 0xff;
}
template<class CC>
M6809_INLINE uint32_t add16(CC &cc, uint32_t a, uint32_t v, uint32_t c = 0)
{
	const uint32_t r = a + v + c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((a ^ v ^ r ^ (r >> 1)) >> 14) & VF) | ((r >> 16) & CF));
	return r & 0xffff;
}
template<class CC>
M6809_INLINE uint32_t sub16(CC &cc, uint32_t a, uint32_t v, uint32_t c = 0)
{
	const uint32_t r = a - v - c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((a ^ v ^ r ^ (r >> 1)) >> 14) & VF) | ((r >> 16) & CF));
	return r & 0xffff;
}
template<class CC>
M6809_INLINE uint32_t logic8(CC &cc, uint32_t r)
{
	cc = CC((cc & ~(NF | ZF | VF)) | nz8(r));
	return r & 0xff;
}
template<class CC>
M6809_INLINE uint32_t logic16(CC &cc, uint32_t r)
{
	cc = CC((cc & ~(NF | ZF | VF)) | nz16(r));
	return r & 0xffff;
}

// The unary operations of the read-modify-write rows by low nibble (0 NEG,
// 3 COM, 4 LSR, 6 ROR, 7 ASR, 8 ASL, 9 ROL, A DEC, C INC, D TST, F CLR).
// Other nibbles give the operand back and leave the flags.
template<class CC>
M6809_INLINE uint32_t unary8(CC &flags, uint32_t lo, uint32_t v)
{
	uint32_t cc = flags, r;
	switch (lo)
	{
		case 0x0: case 0x1:   // NEG
			return sub8(flags, 0, v, 0);
		case 0x3:             // COM
			r = ~v & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | nz8(r) | CF;
			break;
		case 0x4:             // LSR
			r = v >> 1;
			cc = (cc & ~(NF | ZF | CF)) | (r == 0 ? ZF : 0) | (v & CF);
			break;
		case 0x6:             // ROR
			r = ((cc & CF) << 7) | (v >> 1);
			cc = (cc & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x7:             // ASR
			r = (v & 0x80) | (v >> 1);
			cc = (cc & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x8:             // ASL
			r = (v << 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ (v << 1)) >> 6) & VF) | (v >> 7);
			break;
		case 0x9:             // ROL
			r = ((v << 1) | (cc & CF)) & 0xff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ r) >> 6) & VF) | (v >> 7);
			break;
		case 0xa:             // DEC
			r = (v - 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | flags_dec[r];
			break;
		case 0xc:             // INC
			r = (v + 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | flags_inc[r];
			break;
		case 0xd:             // TST
			r = v;
			cc = (cc & ~(NF | ZF | VF)) | nz8(v);
			break;
		case 0xf:             // CLR
			r = 0;
			cc = (cc & ~(NF | VF | CF)) | ZF;
			break;
		default:
			return v;
	}
	flags = CC(cc);
	return r;
}

// The condition of branch row nibble lo (0 BRA, 1 BRN, 2 BHI ... F BLE).
M6809_INLINE bool branch_taken(uint32_t cc, uint32_t lo)
{
	const uint32_t n = (cc >> 3) & 1, v = (cc >> 1) & 1;
	bool t;
	switch (lo >> 1)
	{
		case 0: t = true; break;                                  // BRA / BRN
		case 1: t = (cc & (CF | ZF)) == 0; break;                  // BHI / BLS
		case 2: t = (cc & CF) == 0; break;                         // BCC / BCS
		case 3: t = (cc & ZF) == 0; break;                         // BNE / BEQ
		case 4: t = (cc & VF) == 0; break;                         // BVC / BVS
		case 5: t = (cc & NF) == 0; break;                         // BPL / BMI
		case 6: t = n == v; break;                                 // BGE / BLT
		default: t = n == v && (cc & ZF) == 0; break;              // BGT / BLE
	}
	return (lo & 1) ? !t : t;
}

// DAA of a: the adjusted accumulator; N and Z from it, V cleared, a carry
// added to C (a set C stays set).
template<class CC>
M6809_INLINE uint32_t daa8(CC &cc, uint32_t a)
{
	const uint32_t lo = a & 0x0f, hi = a >> 4;
	uint32_t fix = 0;
	if (lo > 9 || (cc & HF))
		fix |= 0x06;
	if ((hi > 8 && lo > 9) || hi > 9 || (cc & CF))
		fix |= 0x60;
	const uint32_t sum = a + fix;
	cc = CC((cc & ~(NF | ZF | VF)) | nz8(sum) | ((sum >> 8) & CF));
	return sum & 0xff;
}

} // namespace m6809_alu
