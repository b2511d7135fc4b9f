// rsptest.h - a bare RSP state record with its DMEM, on which the
// vector-unit tests call the routines directly; op-word builders; and the
// vector program that the core runs on the kit's CPU fixture, with the
// results worked out on the host.
#pragma once

#include "emu/cpu/rsp/rspcore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct rsp_fixture_state
{
	rsp_state rsp;
	rsp_drc_state drc;
	uint32_t dmem[1024];

	rsp_fixture_state()
	{
		std::memset(static_cast<void *>(&drc), 0, sizeof(drc));
		std::memset(dmem, 0, sizeof(dmem));
		drc.dmem = reinterpret_cast<uint8_t *>(dmem);
		rsp_init_state(&rsp, nullptr, nullptr, nullptr, &drc);
	}
	void call(rsp_cfunc f, uint32_t op)
	{
		rsp.op = op;
		f(&rsp);
	}
	void fill(int reg, uint16_t value)
	{
		for (int i = 0; i < 8; i++)
			rsp_set_elem(&rsp, reg, i, value);
	}
	uint8_t mem(uint32_t a) const { return rsp_dmem_r8(&rsp, a); }
	void poke(uint32_t a, uint8_t v) { rsp_dmem_w8(&rsp, a, v); }
	uint16_t mem16(uint32_t a) const { return uint16_t(mem(a) << 8 | mem(a + 1)); }
	void poke16(uint32_t a, uint16_t v)
	{
		poke(a, uint8_t(v >> 8));
		poke(a + 1, uint8_t(v));
	}
};

/* ----- encodings ----- */

inline uint32_t rsp_vop(int function, int vd, int vs, int vt, int e = 0)
{
	return (18u << 26) | (1u << 25) | (uint32_t(e & 15) << 21) | (uint32_t(vt) << 16) | (uint32_t(vs) << 11) |
	       (uint32_t(vd) << 6) | uint32_t(function);
}
// COP2 moves: rs 0 mfc2, 2 cfc2, 4 mtc2, 6 ctc2.
inline uint32_t rsp_move(int rs, int rt, int rd, int el = 0)
{
	return (18u << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(rd) << 11) | (uint32_t(el) << 7);
}
// LWC2 (store = false) or SWC2.
inline uint32_t rsp_mem(bool store, int subop, int vt, int base, int index, int offset)
{
	return ((store ? 58u : 50u) << 26) | (uint32_t(base) << 21) | (uint32_t(vt) << 16) | (uint32_t(subop) << 11) |
	       (uint32_t(index & 15) << 7) | (uint32_t(offset) & 0x7f);
}
inline uint32_t rsp_addiu(int rt, int rs, int imm)
{
	return (9u << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(imm) & 0xffff);
}
inline uint32_t rsp_ori(int rt, int rs, int imm)
{
	return (13u << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(imm) & 0xffff);
}
inline uint32_t rsp_lui(int rt, int imm)
{
	return (15u << 26) | (uint32_t(rt) << 16) | (uint32_t(imm) & 0xffff);
}
inline uint32_t rsp_bne(int rs, int rt, int offset)
{
	return (5u << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(offset) & 0xffff);
}
inline uint32_t rsp_lw(int rt, int base, int offset)
{
	return (35u << 26) | (uint32_t(base) << 21) | (uint32_t(rt) << 16) | (uint32_t(offset) & 0xffff);
}
inline uint32_t rsp_sw(int rt, int base, int offset)
{
	return (43u << 26) | (uint32_t(base) << 21) | (uint32_t(rt) << 16) | (uint32_t(offset) & 0xffff);
}
constexpr uint32_t RSP_BREAK = 13;
constexpr uint32_t RSP_NOP = 0;

/* ----- the vector program ----- */

// Two 32-bit vectors added with vaddc/vadd, a dot product with vmudh and
// vmadh read back with vsaw, a clamp with vch/vcl, each case on the state
// the previous one left, and the flags and a constant out through scalar
// stores; it ends in break after 38 instructions.
namespace rsp_vector_program {

constexpr uint32_t a[8] = { 0x0001ffff, 0x7fff0001, 0x12345678, 0xffffffff, 0, 0x00008000, 0xabcdef01, 0x00010001 };
constexpr uint32_t b[8] = { 0x00000001, 0x00000001, 0x11111111, 0x00000001, 0, 0x00008000, 0x10000000, 0xffffffff };
constexpr int16_t x[8] = { 100, -200, 300, -400, 500, 600, -700, 800 };
constexpr int16_t y[8] = { 3, 5, -7, 11, 13, -17, 19, 23 };

// The operands: a and b as high/low halves at 0x000-0x03F, x and y at
// 0x100-0x11F, through poke16(address, value).
template <class Poke16> void load_data(Poke16 poke16)
{
	for (int i = 0; i < 8; i++)
	{
		poke16(0x000 + 2 * uint32_t(i), uint16_t(a[i] >> 16));
		poke16(0x010 + 2 * uint32_t(i), uint16_t(a[i]));
		poke16(0x020 + 2 * uint32_t(i), uint16_t(b[i] >> 16));
		poke16(0x030 + 2 * uint32_t(i), uint16_t(b[i]));
	}
	for (int i = 0; i < 8; i++)
	{
		poke16(0x100 + 2 * uint32_t(i), uint16_t(x[i]));
		poke16(0x110 + 2 * uint32_t(i), uint16_t(y[i]));
	}
}

// What the program leaves in DMEM (read through mem16(address)) and in the
// flags, worked out on the host.
template <class Mem16> void expect_results(Mem16 mem16, const rsp_state &rsp)
{
	for (int i = 0; i < 8; i++)
	{
		const uint32_t sum = a[i] + b[i];
		// the high word saturates as a signed 16-bit sum
		const int32_t high =
			int16_t(a[i] >> 16) + int16_t(b[i] >> 16) + ((uint32_t(uint16_t(a[i])) + uint16_t(b[i])) >> 16);
		const uint16_t high_sat = high > 32767 ? 0x7fff : high < -32768 ? 0x8000 : uint16_t(high);
		EXPECT_EQ(mem16(0x050 + 2 * uint32_t(i)), uint16_t(sum)) << i;
		EXPECT_EQ(mem16(0x040 + 2 * uint32_t(i)), high_sat) << i;
		// four products of x*y summed: 32 bits in ACCUM_H:ACCUM_M
		const int32_t dot = 4 * int32_t(x[i]) * int32_t(y[i]);
		EXPECT_EQ(mem16(0x120 + 2 * uint32_t(i)), uint16_t(uint32_t(dot) >> 16)) << i;
		EXPECT_EQ(mem16(0x130 + 2 * uint32_t(i)), uint16_t(dot)) << i;
		const uint16_t clamped = dot > 32767 ? 0x7fff : dot < -32768 ? 0x8000 : uint16_t(dot);
		EXPECT_EQ(mem16(0x140 + 2 * uint32_t(i)), clamped) << i;
	}
	EXPECT_EQ(mem16(0x166), 0x5678);
	EXPECT_EQ(mem16(0x164), 0x1234);
	// vcl after vch leaves FLAG1 with lane results and clears FLAG0 and FLAG2
	EXPECT_EQ(rsp.flag[0], 0);
	EXPECT_EQ(rsp.flag[2], 0);
}

inline std::vector<uint32_t> words()
{
	return {
		// 32-bit add: low words with carry out, then high words with the carries
		rsp_mem(false, 4, 1, 0, 0, 0x01),
		rsp_mem(false, 4, 2, 0, 0, 0x03),
		rsp_vop(20, 5, 1, 2), // vaddc v5 = low
		rsp_mem(false, 4, 3, 0, 0, 0x00),
		rsp_mem(false, 4, 4, 0, 0, 0x02),
		rsp_vop(16, 6, 3, 4), // vadd v6 = high (+ carry)
		rsp_mem(true, 4, 6, 0, 0, 0x04),
		rsp_mem(true, 4, 5, 0, 0, 0x05),
		// a loop of four: v7 += x * y as 32-bit products, via the accumulator
		rsp_mem(false, 4, 8, 0, 0, 0x10),
		rsp_mem(false, 4, 9, 0, 0, 0x11),
		rsp_vop(7, 10, 8, 9), // vmudh: accumulator = x*y << 16
		rsp_addiu(1, 0, 3),
		rsp_vop(15, 10, 8, 9), // vmadh: += x*y  (loop body)
		rsp_addiu(1, 1, -1),
		rsp_bne(1, 0, -3),
		RSP_NOP, // delay slot
		rsp_vop(29, 11, 0, 0, 8),
		rsp_vop(29, 12, 0, 0, 9),
		rsp_mem(true, 4, 11, 0, 0, 0x12),
		rsp_mem(true, 4, 12, 0, 0, 0x13),
		rsp_mem(true, 4, 10, 0, 0, 0x14),
		// clip x against bounds y: vch then vcl on the same operands
		rsp_vop(37, 13, 8, 9),
		rsp_vop(36, 13, 8, 9),
		rsp_mem(true, 4, 13, 0, 0, 0x15),
		// flags out through CFC2 and a scalar store
		rsp_move(2, 2, 1),
		rsp_sw(2, 0, 0x160),
		rsp_lui(3, 0x1234),
		rsp_ori(3, 3, 0x5678),
		rsp_sw(3, 0, 0x164),
		RSP_BREAK,
	};
}

} // namespace rsp_vector_program
