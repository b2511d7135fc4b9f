// m6809alu.h - the condition-code arithmetic of the 6809 and 6309 cores on
// top of the Motorola 8-bit rules (m68alu.h): the E, F and I bits, the unary
// operations of the read-modify-write rows and the decimal adjust.
#pragma once

#include "emu/cpu/m6800/m68alu.h"
#include "emu/cpu/m6809/m6809.h"

#include <array>
#include <cstdint>

#define M6809_INLINE M68_INLINE

namespace m6809_alu {

using namespace m68alu;

constexpr uint32_t EF = M6809_CC_E, FF = M6809_CC_F, IF = M6809_CC_I;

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
			cc = (cc & ~(NF | ZF | VF)) | dec8_flags[r];
			break;
		case 0xc:             // INC
			r = (v + 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | inc8_flags[r];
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
