// rsptest.h - an RSP state with its DMEM for the vector-unit tests, op-word
// builders, and a small stepper that runs RSP programs: the scalar
// instructions small programs need (addiu/addi/ori/lui, bne with its delay
// slot, lw, sw, break) and the vector unit's COP2, LWC2 and SWC2 routines.
#pragma once

#include "emu/cpu/rsp/rspcore.h"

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

// Runs a program from IMEM word 0 until break (or the step limit); returns
// the steps taken. ppc follows the instruction being run.
inline int rsp_run_program(rsp_fixture_state &f, const std::vector<uint32_t> &program, int limit = 100000)
{
	rsp_state &rsp = f.rsp;
	uint32_t pc = 0, delay_target = 0;
	bool in_delay = false, pending = false;
	int steps = 0;
	while (steps < limit && pc / 4 < program.size())
	{
		const uint32_t op = program[pc / 4];
		rsp.ppc = 0x1000 | pc;
		uint32_t next = pc + 4;
		if (in_delay)
		{
			next = delay_target;
			in_delay = false;
		}
		steps++;
		const int opcode = int(op >> 26), rs = int((op >> 21) & 31), rt = int((op >> 16) & 31);
		const int32_t imm = int16_t(op & 0xffff);
		auto set = [&](int r, uint32_t v) {
			if (r != 0)
				rsp.r[r] = v;
		};
		switch (opcode)
		{
			case 0:
				if ((op & 63) == RSP_BREAK)
					return steps;
				break;
			case 5: // bne
				if (rsp.r[rs] != rsp.r[rt])
				{
					delay_target = pc + 4 + uint32_t(imm * 4);
					pending = true;
				}
				break;
			case 8:
			case 9: set(rt, rsp.r[rs] + uint32_t(imm)); break;
			case 13: set(rt, rsp.r[rs] | (op & 0xffff)); break;
			case 15: set(rt, (op & 0xffff) << 16); break;
			case 35:
			{
				const uint32_t a = rsp.r[rs] + uint32_t(imm);
				uint32_t v = 0;
				for (int j = 0; j < 4; j++)
					v = v << 8 | f.mem(a + uint32_t(j));
				set(rt, v);
				break;
			}
			case 43:
			{
				const uint32_t a = rsp.r[rs] + uint32_t(imm);
				for (int j = 0; j < 4; j++)
					f.poke(a + uint32_t(j), uint8_t(rsp.r[rt] >> (24 - 8 * j)));
				break;
			}
			case 18:
				rsp.op = op;
				if (op & (1u << 25))
					rsp_vector_function(int(op & 63))(&rsp);
				else if (rs == 0)
					cfunc_mfc2(&rsp);
				else if (rs == 2)
					cfunc_cfc2(&rsp);
				else if (rs == 4)
					cfunc_mtc2(&rsp);
				else if (rs == 6)
					cfunc_ctc2(&rsp);
				break;
			case 50:
			case 58:
			{
				rsp.op = op;
				const rsp_cfunc fn =
					opcode == 50 ? rsp_lwc2_function(int((op >> 11) & 31)) : rsp_swc2_function(int((op >> 11) & 31));
				if (fn != nullptr)
					fn(&rsp);
				break;
			}
			default: break;
		}
		if (pending)
		{
			in_delay = true;
			pending = false;
		}
		pc = next & 0xffc;
	}
	return steps;
}

/* ----- the vector program ----- */

// Two 32-bit vectors added with vaddc/vadd, a dot product with vmudh and
// vmadh read back with vsaw, a clamp with vch/vcl, each case on the state
// the previous one left, and the flags and a constant out through scalar
// stores; it ends in break. The stepper and the recompiler run it alike.
namespace rsp_vector_program {

constexpr uint32_t a[8] = { 0x0001ffff, 0x7fff0001, 0x12345678, 0xffffffff, 0, 0x00008000, 0xabcdef01, 0x00010001 };
constexpr uint32_t b[8] = { 0x00000001, 0x00000001, 0x11111111, 0x00000001, 0, 0x00008000, 0x10000000, 0xffffffff };
constexpr int16_t x[8] = { 100, -200, 300, -400, 500, 600, -700, 800 };
constexpr int16_t y[8] = { 3, 5, -7, 11, 13, -17, 19, 23 };

// The operands: a and b as high/low halves at 0x000-0x03F, x and y at
// 0x100-0x11F.
inline void load_data(rsp_fixture_state &f)
{
	for (int i = 0; i < 8; i++)
	{
		f.poke16(0x000 + 2 * uint32_t(i), uint16_t(a[i] >> 16));
		f.poke16(0x010 + 2 * uint32_t(i), uint16_t(a[i]));
		f.poke16(0x020 + 2 * uint32_t(i), uint16_t(b[i] >> 16));
		f.poke16(0x030 + 2 * uint32_t(i), uint16_t(b[i]));
	}
	for (int i = 0; i < 8; i++)
	{
		f.poke16(0x100 + 2 * uint32_t(i), uint16_t(x[i]));
		f.poke16(0x110 + 2 * uint32_t(i), uint16_t(y[i]));
	}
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
