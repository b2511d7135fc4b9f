// m68alu.h - what the Motorola 8-bit cores (the 6800 family and the 6809)
// share: byte accesses on the 8-bit big-endian program space, the flag
// rules of their arithmetic (16-bit ones with a carry or borrow for the
// 6309) and the branch conditions.
//
// CC bits of both: H 20, N 08, Z 04, V 02, C 01. The flag routines take the
// condition codes by reference in whatever integer type the core keeps
// them, and return the result cut to its width.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/forceinline.h"

#include <array>
#include <cstdint>

#define M68_INLINE inline DRUX_ALWAYS_INLINE
#define M68_ALWAYS DRUX_ALWAYS_INLINE

namespace m68alu {

constexpr uint32_t HF = 0x20, NF = 0x08, ZF = 0x04, VF = 0x02, CF = 0x01;

// N, Z and V of INC and DEC, by result.
constexpr std::array<uint8_t, 256> make_step_flags(bool inc)
{
	std::array<uint8_t, 256> t{};
	for (uint32_t r = 0; r < 256; r++)
	{
		uint8_t f = (r & 0x80) ? uint8_t(NF) : 0;
		if (r == 0)
			f |= ZF;
		if (inc ? r == 0x80 : r == 0x7f)
			f |= VF;
		t[r] = f;
	}
	return t;
}
inline constexpr std::array<uint8_t, 256> inc8_flags = make_step_flags(true);
inline constexpr std::array<uint8_t, 256> dec8_flags = make_step_flags(false);
static_assert(inc8_flags[0x80] == 0x0a && dec8_flags[0x7f] == 0x02 && dec8_flags[0x80] == 0x08, "step flags");

// Data through the inline accessors of the core's program space; the
// registers live in the state record, so nothing is stored around the way
// to a handler.
template<class S>
M68_INLINE uint32_t rd(S *m, uint32_t a)
{
	return cpu_read_byte_synced(m->program, a & 0xffff, []() {}, []() {});
}
template<class S>
M68_INLINE void wr(S *m, uint32_t a, uint32_t v)
{
	cpu_write_byte_synced(m->program, a & 0xffff, uint8_t(v), []() {}, []() {});
}
template<class S>
M68_INLINE uint32_t rd16(S *m, uint32_t a)
{
	const uint32_t hi = rd(m, a);
	return (hi << 8) | rd(m, a + 1);
}
template<class S>
M68_INLINE void wr16(S *m, uint32_t a, uint32_t v)
{
	wr(m, a, v >> 8);
	wr(m, a + 1, v);
}

M68_INLINE uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(uint8_t(v)))); }
M68_INLINE uint32_t nz8(uint32_t r) { return ((r >> 4) & NF) | ((r & 0xff) == 0 ? ZF : 0); }
M68_INLINE uint32_t nz16(uint32_t r) { return ((r >> 12) & NF) | ((r & 0xffff) == 0 ? ZF : 0); }

template<class CC>
M68_INLINE uint32_t add8(CC &cc, uint32_t a, uint32_t v, uint32_t c)
{
	const uint32_t r = a + v + c;
	cc = CC((cc & ~(HF | NF | ZF | VF | CF)) | (((a ^ v ^ r) & 0x10) << 1) | nz8(r) |
	        (((a ^ v ^ r ^ (r >> 1)) >> 6) & VF) | ((r >> 8) & CF));
	return r & 0xff;
}
template<class CC>
M68_INLINE uint32_t sub8(CC &cc, uint32_t a, uint32_t v, uint32_t c)
{
	const uint32_t r = a - v - c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((a ^ v ^ r ^ (r >> 1)) >> 6) & VF) | ((r >> 8) & CF));
	return r & 0xff;
}
template<class CC>
M68_INLINE uint32_t add16(CC &cc, uint32_t a, uint32_t v, uint32_t c = 0)
{
	const uint32_t r = a + v + c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((a ^ v ^ r ^ (r >> 1)) >> 14) & VF) | ((r >> 16) & CF));
	return r & 0xffff;
}
template<class CC>
M68_INLINE uint32_t sub16(CC &cc, uint32_t a, uint32_t v, uint32_t c = 0)
{
	const uint32_t r = a - v - c;
	cc = CC((cc & ~(NF | ZF | VF | CF)) | nz16(r) | (((a ^ v ^ r ^ (r >> 1)) >> 14) & VF) | ((r >> 16) & CF));
	return r & 0xffff;
}
// Loads, stores, logic and transfers: N and Z of the value, V cleared.
template<class CC>
M68_INLINE uint32_t logic8(CC &cc, uint32_t r)
{
	cc = CC((cc & ~(NF | ZF | VF)) | nz8(r));
	return r & 0xff;
}
template<class CC>
M68_INLINE uint32_t logic16(CC &cc, uint32_t r)
{
	cc = CC((cc & ~(NF | ZF | VF)) | nz16(r));
	return r & 0xffff;
}

// The condition of branch opcode x0h-xFh by its low nibble (odd: negated).
M68_INLINE bool branch_taken(uint32_t cc, uint32_t lo)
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

} // namespace m68alu
