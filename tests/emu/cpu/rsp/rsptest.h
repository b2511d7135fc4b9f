// rsptest.h - an RSP state with its DMEM for the vector-unit tests, op-word
// builders, and a small stepper that runs RSP programs: the scalar
// instructions small programs need (addiu/addi/ori/lui, bne with its delay
// slot, sw, break) and the vector unit's COP2, LWC2 and SWC2 routines.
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
		drc.arg0 = op;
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
			case 43:
			{
				const uint32_t a = rsp.r[rs] + uint32_t(imm);
				for (int j = 0; j < 4; j++)
					f.poke(a + uint32_t(j), uint8_t(rsp.r[rt] >> (24 - 8 * j)));
				break;
			}
			case 18:
				f.drc.arg0 = op;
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
				f.drc.arg0 = op;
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
