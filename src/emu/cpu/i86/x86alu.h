// x86alu.h - the x86 two-operand ALU and its lazy flag values, shared by the
// 16-bit cores and the 80386 family.
//
// A core's state record holds the flags as values from which each flag is
// derived when it is read:
//
//   flag  derived as           stored as
//   CF    CarryVal != 0        the carry-out bit of the result
//   PF    parity(ParityVal)    the low 8 bits of the result
//   AF    AuxVal != 0          bit 4 of a ^ b ^ result
//   ZF    ZeroVal == 0         the result
//   SF    SignVal < 0          the result sign-extended from its width
//   OF    OverVal != 0         a masked overflow term
//
// The helpers take any record S with those six fields. ADC and SBB compute
// on (a, b, carry) in one sum, so that OF and AF see the operands as the
// chip does: 0 + 7Fh + carry overflows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum x86_alu_op
{
	X86_ADD = 0, X86_OR, X86_ADC, X86_SBB, X86_AND, X86_SUB, X86_XOR, X86_CMP
};

// 1 where the byte has an even number of set bits.
constexpr std::array<uint8_t, 256> x86_make_parity()
{
	std::array<uint8_t, 256> t{};
	for (int i = 0; i < 256; i++)
	{
		int bits = 0;
		for (int b = i; b != 0; b &= b - 1)
			bits++;
		t[size_t(i)] = (bits & 1) == 0 ? 1 : 0;
	}
	return t;
}
inline constexpr std::array<uint8_t, 256> x86_parity = x86_make_parity();
static_assert(x86_parity[0] == 1 && x86_parity[1] == 0 && x86_parity[3] == 1 && x86_parity[0x80] == 0, "parity");

template<int Bits>
constexpr int32_t x86_sign_extend(uint32_t v)
{
	if constexpr (Bits == 8)
		return int8_t(v);
	else if constexpr (Bits == 16)
		return int16_t(v);
	else
		return int32_t(v);
}

template<int Bits, class S>
inline void x86_set_szpf(S &s, uint32_t r)
{
	s.SignVal = s.ZeroVal = x86_sign_extend<Bits>(r);
	s.ParityVal = uint8_t(r);
}

template<int Bits, class S>
inline void x86_set_logic(S &s, uint32_t r)
{
	s.CarryVal = s.OverVal = s.AuxVal = 0;
	x86_set_szpf<Bits>(s, r);
}

// a + b + carry with every flag.
template<int Bits, class S>
inline uint32_t x86_add(S &s, uint32_t a, uint32_t b, uint32_t carry)
{
	constexpr uint64_t C = uint64_t(1) << Bits, N = C >> 1;
	const uint64_t r = uint64_t(a) + b + carry;
	s.CarryVal = (r & C) != 0;
	s.OverVal = ((r ^ a) & (r ^ b) & N) != 0;
	s.AuxVal = int32_t((a ^ b ^ uint32_t(r)) & 0x10);
	x86_set_szpf<Bits>(s, uint32_t(r));
	return uint32_t(r & (C - 1));
}

// a - b - borrow with every flag.
template<int Bits, class S>
inline uint32_t x86_sub(S &s, uint32_t a, uint32_t b, uint32_t borrow)
{
	constexpr uint64_t C = uint64_t(1) << Bits, N = C >> 1;
	const uint64_t r = uint64_t(a) - b - borrow;
	s.CarryVal = (r & C) != 0;
	s.OverVal = ((uint64_t(a) ^ b) & (uint64_t(a) ^ r) & N) != 0;
	s.AuxVal = int32_t((a ^ b ^ uint32_t(r)) & 0x10);
	x86_set_szpf<Bits>(s, uint32_t(r));
	return uint32_t(r & (C - 1));
}

// One of the eight operations of the ALU rows and the 80-83 groups; the
// result cut to the width (CMP's is not stored by the caller).
template<int Bits, class S>
inline uint32_t x86_alu(S &s, unsigned op, uint32_t a, uint32_t b)
{
	constexpr uint32_t M = uint32_t((uint64_t(1) << Bits) - 1);
	switch (op & 7)
	{
		case X86_ADD: return x86_add<Bits>(s, a, b, 0);
		case X86_OR:  x86_set_logic<Bits>(s, (a | b) & M); return (a | b) & M;
		case X86_ADC: return x86_add<Bits>(s, a, b, s.CarryVal != 0 ? 1 : 0);
		case X86_SBB: return x86_sub<Bits>(s, a, b, s.CarryVal != 0 ? 1 : 0);
		case X86_AND: x86_set_logic<Bits>(s, a & b); return a & b;
		case X86_XOR: x86_set_logic<Bits>(s, (a ^ b) & M); return (a ^ b) & M;
		default:      return x86_sub<Bits>(s, a, b, 0);   // SUB, CMP
	}
}

// INC and DEC leave CF alone.
template<int Bits, class S>
inline uint32_t x86_inc(S &s, uint32_t a)
{
	constexpr uint32_t M = uint32_t((uint64_t(1) << Bits) - 1), N = (M >> 1) + 1;
	const uint32_t r = (a + 1) & M;
	s.OverVal = r == N;
	s.AuxVal = int32_t((a ^ r) & 0x10);
	x86_set_szpf<Bits>(s, r);
	return r;
}

template<int Bits, class S>
inline uint32_t x86_dec(S &s, uint32_t a)
{
	constexpr uint32_t M = uint32_t((uint64_t(1) << Bits) - 1), N = (M >> 1) + 1;
	const uint32_t r = (a - 1) & M;
	s.OverVal = a == N;
	s.AuxVal = int32_t((a ^ r) & 0x10);
	x86_set_szpf<Bits>(s, r);
	return r;
}
