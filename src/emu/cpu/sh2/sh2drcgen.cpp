// sh2drcgen.cpp - the SH-1/SH-2 instructions in UML. Groups 0000, 0100,
// 0110, 1000 and 1100 have their own emitters; the rest are inline. Words
// without an instruction translate to nothing; on an SH-1 the SH-2-only
// instructions are refused, and the sequence step makes them take the
// illegal-instruction exception, as it does a branch in a delay slot.
//
// Two pairs translate as one. An instruction whose T one flag condition
// decides (DT, the compares, TST, the one-bit shifts and rotates) and the
// BT/BF after it: the branch tests those flags, not T stored and reloaded.
// On a back end with host registers, BT/BF over one register instruction:
// moves on T (cmov) in place of a branch that a data-dependent T, as in a
// bitwise CRC, mispredicts about half the time. On the CRC-32 loop of
// bench_sh2 the two took the native time from about 0.043 to 0.025 s.
#include "emu/cpu/sh2/sh2drcint.h"

namespace sh2drc {

namespace {

constexpr uint8_t Z = DRCUML_COND_Z, NZ = DRCUML_COND_NZ, S = DRCUML_COND_S, C = DRCUML_COND_C,
                  NC = DRCUML_COND_NC;
// i2 up may hold guest registers; i7-i9 are the wider translations' temporaries.
const P I0 = IREG(0), I1 = IREG(1), I7 = IREG(7), I8 = IREG(8), I9 = IREG(9);
// The condition of CMP rn,rm for T = 1 by the low four bits of 0011nnnnmmmmxxxx
// (EQ, HS, GE, HI, GT; 0 for the other words of the group).
const uint8_t compare_t[16] = { Z, 0, NC, DRCUML_COND_GE, 0, 0, DRCUML_COND_A, DRCUML_COND_G };

struct gen
{
	sh2_state *        s;
	drcuml_block *     b;
	compile_state *    cs;
	const opcode_desc *d;
	uint32_t           op, pc, n, m;

	bool slot() const { return (d->flags & DESCFLAG_IN_DELAY_SLOT) != 0; }
	bool sh1() const { return s->cpu_model == 0; }
	P rn() const { return R(s, n); }
	P rm() const { return R(s, m); }
	P sr() const { return SR(s); }
	P gbr() const { return GBR(s); }
	P jd() const { return MEM(&s->jump_destination); }
	uint32_t label() { return cs->next_label++; }
	void lab(uint32_t l) { U(b, DRCUML_OP_LABEL, { IMM(l) }); }
	void jmp(uint32_t l, uint8_t cond) { U(b, DRCUML_OP_JMP, { IMM(l) }, cond); }

	// The cycle update after a memory access, outside delay slots.
	void after_access()
	{
		if (!slot())
			emit_cycle_update(s, b, cs, IMM(pc + 2));
	}
	void access(int size, bool iswrite)
	{
		emit_save_fast_registers(s, b);
		emit_memory_access(s, b, label(), size, iswrite);
		emit_load_fast_registers(s, b);
	}
	void read(int size) { access(size, false); }
	void write(int size) { access(size, true); }
	void callc(void (*f)(void *)) { emit_call_out(s, b, DRCUML_OP_CALLC, { HOSTFN(f), MEM(s) }); }
	void hashjmp(P target)
	{
		emit_save_fast_registers(s, b);
		U(b, DRCUML_OP_HASHJMP, { IMM(0), target, H(s->nocode) });
	}
	// A loaded value of size bytes from i0 into dst.
	void load_into(P dst, int size)
	{
		if (size == 4)
			U(b, DRCUML_OP_MOV, { dst, I0 });
		else
			U(b, DRCUML_OP_SEXT, { dst, I0, IMM(size == 1 ? DRCUML_SIZE_BYTE : DRCUML_SIZE_WORD) });
	}
	// i1 = the low size bytes of src.
	void data(P src, int size)
	{
		if (size == 4)
			U(b, DRCUML_OP_MOV, { I1, src });
		else
			U(b, DRCUML_OP_AND, { I1, src, IMM(size == 1 ? 0xFF : 0xFFFF) });
	}
	// T = the condition of the previous instruction's flags.
	void t_set(uint8_t cond)
	{
		U(b, DRCUML_OP_SET, { I0 }, cond);
		U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
		U(b, DRCUML_OP_OR, { sr(), sr(), I0 });
	}
	// T = bit 0 or bit 31 of src.
	void t_from_bit(P src, int bit)
	{
		if (bit == 0)
			U(b, DRCUML_OP_AND, { I0, src, IMM(1) });
		else
			U(b, DRCUML_OP_SHR, { I0, src, IMM(31) });
		U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
		U(b, DRCUML_OP_OR, { sr(), sr(), I0 });
	}
	// T = 1 unless body's closing jump (on the condition under which T
	// stays 0) is taken.
	template <class F> void t_from_branch(F body)
	{
		U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
		const uint32_t skip = label();
		body(skip);
		U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
		lab(skip);
	}
	// T = (i0 == 0), i0 being the last result compared.
	void t_if_zero()
	{
		const uint32_t skip = label();
		U(b, DRCUML_OP_CMP, { I0, IMM(0) });
		jmp(skip, NZ);
		U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
		lab(skip);
	}
	void helper(void (*f)(void *))
	{
		U(b, DRCUML_OP_MOV, { MEM(&s->helper_opcode), IMM(op) });
		callc(f);
	}
	void delay_slot() { emit_delay_slot(s, b, cs, d); }
	void leave(P target)
	{
		emit_save_fast_registers(s, b);
		emit_cycle_update(s, b, cs, target, true);
		U(b, DRCUML_OP_HASHJMP, { IMM(0), target, H(s->nocode) });
	}
	// A branch to a fixed target: inside the block a jump to its label.
	void leave(uint32_t target)
	{
		if (!(d->flags & DESCFLAG_INTRABLOCK_BRANCH) || d->targetpc != target)
			return leave(IMM(target));
		emit_cycle_update(s, b, cs, IMM(target));
		jmp(target | 0x80000000, DRCUML_COND_ALWAYS);
	}
	// Pushes a word on the guest stack.
	void push(P value)
	{
		U(b, DRCUML_OP_SUB, { R(s, 15), R(s, 15), IMM(4) });
		U(b, DRCUML_OP_MOV, { I0, R(s, 15) });
		U(b, DRCUML_OP_MOV, { I1, value });
		write(4);
	}
	// An exception entry: SR and return_pc pushed, then on to the handler
	// the vector table gives, with the cycles so far charged.
	void exception(uint32_t vector, uint32_t return_pc)
	{
		U(b, DRCUML_OP_ADD, { MEM(&s->ea), MEM(&s->vbr), IMM(vector * 4) });
		push(sr());
		push(IMM(return_pc));
		U(b, DRCUML_OP_MOV, { I0, MEM(&s->ea) });
		read(4);
		U(b, DRCUML_OP_MOV, { jd(), I0 });
		leave(jd());
	}
	// The general illegal instruction (vector 4, returning to it), or in a
	// delay slot the slot illegal one (vector 6, returning to the branch).
	void illegal()
	{
		const uint32_t vector = slot() ? 6 : 4;
		if (!(s->illegal_logged & (slot() ? 2 : 1)))
		{
			U(b, DRCUML_OP_MOV, { MEM(&s->pc), IMM(pc) });
			U(b, DRCUML_OP_MOV, { MEM(&s->helper_opcode), IMM(op | vector << 16) });
			callc(cfunc_illegal);
		}
		exception(vector, slot() ? d->branch->pc : pc);
	}
	uint32_t branch8() const { return pc + 4 + 2 * uint32_t(int32_t(int8_t(op & 0xFF))); }
	uint32_t pcrel4() const { return ((pc + 4) & 0xFFFFFFFC) + (op & 0xFF) * 4; }

	void fused_branch(const opcode_desc *held);
	bool skip_by_move();
	bool group0();
	bool group4();
	bool group6();
	bool group8();
	bool group12();
	bool group2();
	bool group3();
	bool translate();
};

bool gen::group0()
{
	const uint32_t sub = op & 0x3F;
	switch (sub)
	{
		case 0x02: U(b, DRCUML_OP_MOV, { rn(), sr() }); return true;
		case 0x12: U(b, DRCUML_OP_MOV, { rn(), gbr() }); return true;
		case 0x22: U(b, DRCUML_OP_MOV, { rn(), MEM(&s->vbr) }); return true;
		case 0x03:   // BSRF
			if (sh1())
				return false;
			U(b, DRCUML_OP_ADD, { jd(), rn(), IMM(4) });
			U(b, DRCUML_OP_ADD, { jd(), jd(), IMM(pc) });
			delay_slot();
			U(b, DRCUML_OP_ADD, { MEM(&s->pr), IMM(pc), IMM(4) });
			leave(jd());
			return true;
		case 0x23:   // BRAF
			if (sh1())
				return false;
			U(b, DRCUML_OP_ADD, { jd(), rn(), IMM(pc + 4) });
			delay_slot();
			leave(jd());
			return true;
		case 0x04: case 0x05: case 0x06: case 0x14: case 0x15: case 0x16:
		case 0x24: case 0x25: case 0x26: case 0x34: case 0x35: case 0x36:
		{
			const int size = 1 << (op & 3);
			U(b, DRCUML_OP_ADD, { I0, R(s, 0), rn() });
			data(rm(), size);
			write(size);
			after_access();
			return true;
		}
		case 0x07: case 0x17: case 0x27: case 0x37:   // MUL.L
			if (sh1())
				return false;
			U(b, DRCUML_OP_MULU, { MEM(&s->macl), MEM(&s->ea), rn(), rm() });
			return true;
		case 0x08: U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) }); return true;
		case 0x18: U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) }); return true;
		case 0x28:
			U(b, DRCUML_OP_MOV, { MEM(&s->macl), IMM(0) });
			U(b, DRCUML_OP_MOV, { MEM(&s->mach), IMM(0) });
			return true;
		case 0x19: U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFCFE) }); return true;
		case 0x29: U(b, DRCUML_OP_AND, { rn(), sr(), IMM(1) }); return true;
		case 0x0A: U(b, DRCUML_OP_MOV, { rn(), MEM(&s->mach) }); return true;
		case 0x1A: U(b, DRCUML_OP_MOV, { rn(), MEM(&s->macl) }); return true;
		case 0x2A: U(b, DRCUML_OP_MOV, { rn(), MEM(&s->pr) }); return true;
		case 0x0B:   // RTS
			U(b, DRCUML_OP_MOV, { jd(), MEM(&s->pr) });
			delay_slot();
			leave(jd());
			return true;
		case 0x1B:   // SLEEP
		{
			const uint32_t none = label();
			callc(cfunc_checkirqs);
			U(b, DRCUML_OP_MOV, { I0, MEM(&s->exception_target) });
			U(b, DRCUML_OP_CMP, { I0, IMM(0xFFFFFFFF) });
			jmp(none, Z);
			push(MEM(&s->exception_sr));
			push(IMM(pc + 2));
			hashjmp(MEM(&s->exception_target));
			lab(none);
			emit_save_fast_registers(s, b);
			U(b, DRCUML_OP_MOV, { MEM(&s->icount), IMM(0) });
			U(b, DRCUML_OP_MAPVAR, { MVAR(1), IMM(0) });
			U(b, DRCUML_OP_EXH, { H(s->out_of_cycles), IMM(pc) });
			return true;
		}
		case 0x2B:   // RTE
			delay_slot();
			U(b, DRCUML_OP_MOV, { I0, R(s, 15) });
			read(4);
			U(b, DRCUML_OP_MOV, { MEM(&s->pc), I0 });
			U(b, DRCUML_OP_ADD, { R(s, 15), R(s, 15), IMM(4) });
			U(b, DRCUML_OP_MOV, { I0, R(s, 15) });
			read(4);
			U(b, DRCUML_OP_MOV, { sr(), I0 });
			U(b, DRCUML_OP_ADD, { R(s, 15), R(s, 15), IMM(4) });
			cs->check_interrupts = 1;
			U(b, DRCUML_OP_MOV, { MEM(&s->ea), MEM(&s->pc) });
			emit_save_fast_registers(s, b);
			emit_cycle_update(s, b, cs, MEM(&s->ea), true);
			U(b, DRCUML_OP_HASHJMP, { IMM(0), MEM(&s->pc), H(s->nocode) });
			return true;
		case 0x0C: case 0x0D: case 0x0E: case 0x1C: case 0x1D: case 0x1E:
		case 0x2C: case 0x2D: case 0x2E: case 0x3C: case 0x3D: case 0x3E:
		{
			const int size = (op & 3) == 0 ? 1 : (op & 3) == 1 ? 2 : 4;
			U(b, DRCUML_OP_ADD, { I0, R(s, 0), rm() });
			read(size);
			load_into(rn(), size);
			after_access();
			return true;
		}
		case 0x0F: case 0x1F: case 0x2F: case 0x3F:   // MAC.L
			if (sh1())
				return false;
			helper(cfunc_MAC_L);
			return true;
		default: return true;
	}
}

bool gen::group2()
{
	switch (op & 15)
	{
		case 0: case 1: case 2:
		{
			const int size = 1 << (op & 3);
			U(b, DRCUML_OP_MOV, { I0, rn() });
			data(rm(), size);
			write(size);
			after_access();
			return true;
		}
		case 4: case 5: case 6:
		{
			const int size = 1 << (op & 3);
			U(b, DRCUML_OP_MOV, { I1, rm() });
			U(b, DRCUML_OP_SUB, { rn(), rn(), IMM(size) });
			U(b, DRCUML_OP_MOV, { I0, rn() });
			write(size);
			after_access();
			return true;
		}
		case 7:   // DIV0S
		{
			const uint32_t l1 = label(), l2 = label(), l3 = label();
			U(b, DRCUML_OP_MOV, { I0, sr() });
			U(b, DRCUML_OP_AND, { I0, I0, IMM(0xFFFFFCFE) });
			U(b, DRCUML_OP_TEST, { rn(), IMM(0x80000000) });
			jmp(l1, Z);
			U(b, DRCUML_OP_OR, { I0, I0, IMM(0x100) });
			lab(l1);
			U(b, DRCUML_OP_TEST, { rm(), IMM(0x80000000) });
			jmp(l2, Z);
			U(b, DRCUML_OP_OR, { I0, I0, IMM(0x200) });
			lab(l2);
			U(b, DRCUML_OP_XOR, { I1, rn(), rm() });
			U(b, DRCUML_OP_TEST, { I1, IMM(0x80000000) });
			jmp(l3, Z);
			U(b, DRCUML_OP_OR, { I0, I0, IMM(1) });
			lab(l3);
			U(b, DRCUML_OP_MOV, { sr(), I0 });
			return true;
		}
		case 8:   // TST
			t_from_branch([&](uint32_t skip) {
				U(b, DRCUML_OP_TEST, { rm(), rn() });
				jmp(skip, NZ);
			});
			return true;
		case 9: U(b, DRCUML_OP_AND, { rn(), rn(), rm() }); return true;
		case 10: U(b, DRCUML_OP_XOR, { rn(), rn(), rm() }); return true;
		case 11: U(b, DRCUML_OP_OR, { rn(), rn(), rm() }); return true;
		case 12:   // CMP/STR
		{
			const uint32_t set = label(), done = label();
			U(b, DRCUML_OP_XOR, { I0, rn(), rm() });
			U(b, DRCUML_OP_SHR, { I1, I0, IMM(24) });
			U(b, DRCUML_OP_AND, { I1, I1, IMM(0xFF) });
			U(b, DRCUML_OP_SHR, { I8, I0, IMM(16) });
			U(b, DRCUML_OP_AND, { I8, I8, IMM(0xFF) });
			U(b, DRCUML_OP_SHR, { I9, I0, IMM(8) });
			U(b, DRCUML_OP_AND, { I9, I9, IMM(0xFF) });
			U(b, DRCUML_OP_AND, { I7, I0, IMM(0xFF) });
			U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
			for (const P &x : { I1, I8, I9 })
			{
				U(b, DRCUML_OP_CMP, { x, IMM(0) });
				jmp(set, Z);
			}
			U(b, DRCUML_OP_CMP, { I7, IMM(0) });
			jmp(done, NZ);
			lab(set);
			U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
			lab(done);
			return true;
		}
		case 13:   // XTRCT
			U(b, DRCUML_OP_SHL, { I0, rm(), IMM(16) });
			U(b, DRCUML_OP_AND, { I0, I0, IMM(0xFFFF0000) });
			U(b, DRCUML_OP_SHR, { I1, rn(), IMM(16) });
			U(b, DRCUML_OP_AND, { I1, I1, IMM(0xFFFF) });
			U(b, DRCUML_OP_OR, { rn(), I0, I1 });
			return true;
		case 14:   // MULU.W
			U(b, DRCUML_OP_AND, { I0, rm(), IMM(0xFFFF) });
			U(b, DRCUML_OP_AND, { I1, rn(), IMM(0xFFFF) });
			U(b, DRCUML_OP_MULU, { MEM(&s->macl), MEM(&s->ea), I0, I1 });
			return true;
		case 15:   // MULS.W
			U(b, DRCUML_OP_SEXT, { I0, rm(), IMM(DRCUML_SIZE_WORD) });
			U(b, DRCUML_OP_SEXT, { I1, rn(), IMM(DRCUML_SIZE_WORD) });
			U(b, DRCUML_OP_MULS, { MEM(&s->macl), MEM(&s->ea), I0, I1 });
			return true;
		default: return true;
	}
}

bool gen::group3()
{
	switch (op & 15)
	{
		case 0: case 2: case 3: case 6: case 7:
			U(b, DRCUML_OP_CMP, { rn(), rm() });
			t_set(compare_t[op & 15]);
			return true;
		case 4: helper(cfunc_DIV1); return true;
		case 5: case 13:   // DMULU.L, DMULS.L
			if (sh1())
				return false;
			U(b, (op & 8) ? DRCUML_OP_MULS : DRCUML_OP_MULU, { MEM(&s->macl), MEM(&s->mach), rn(), rm() });
			return true;
		case 8: U(b, DRCUML_OP_SUB, { rn(), rn(), rm() }); return true;
		case 12: U(b, DRCUML_OP_ADD, { rn(), rn(), rm() }); return true;
		case 10: case 14:   // SUBC, ADDC
			U(b, DRCUML_OP_CARRY, { sr(), IMM(0) });
			U(b, (op & 4) ? DRCUML_OP_ADDC : DRCUML_OP_SUBB, { rn(), rn(), rm() });
			t_set(C);
			return true;
		case 11: helper(cfunc_SUBV); return true;
		case 15: helper(cfunc_ADDV); return true;
		default: return true;
	}
}

bool gen::group4()
{
	switch (op & 0x3F)
	{
		case 0x00: case 0x01: case 0x04: case 0x05:
		{
			// T straight from the bit shifted out: no flags to carry
			static const uint32_t ops[] = { DRCUML_OP_SHL, DRCUML_OP_SHR, 0, 0, DRCUML_OP_ROL, DRCUML_OP_ROR };
			const bool rotl = (op & 7) == 4;
			if (!rotl)
				t_from_bit(rn(), (op & 7) == 0 ? 31 : 0);
			U(b, ops[op & 7], { rn(), rn(), IMM(1) });
			if (rotl)
				t_from_bit(rn(), 0);
			return true;
		}
		case 0x20: case 0x21:   // SHAL, SHAR
			t_from_bit(rn(), (op & 1) ? 0 : 31);
			U(b, (op & 1) ? DRCUML_OP_SAR : DRCUML_OP_SHL, { rn(), rn(), IMM(1) });
			return true;
		case 0x24: case 0x25:   // ROTCL, ROTCR
			U(b, DRCUML_OP_CARRY, { sr(), IMM(0) });
			U(b, (op & 1) ? DRCUML_OP_RORC : DRCUML_OP_ROLC, { rn(), rn(), IMM(1) });
			t_set(C);
			return true;
		case 0x08: case 0x09: case 0x18: case 0x19: case 0x28: case 0x29:
		{
			static const uint32_t amount[] = { 2, 8, 16 };
			U(b, (op & 1) ? DRCUML_OP_SHR : DRCUML_OP_SHL, { rn(), rn(), IMM(amount[(op >> 4) & 3]) });
			return true;
		}
		case 0x02: case 0x12: case 0x22: case 0x03: case 0x13: case 0x23:
		{
			const P fields[] = { MEM(&s->mach), MEM(&s->macl), MEM(&s->pr), sr(), gbr(), MEM(&s->vbr) };
			const int which = int((op >> 4) & 3) + ((op & 1) ? 3 : 0);
			U(b, DRCUML_OP_SUB, { rn(), rn(), IMM(4) });
			U(b, DRCUML_OP_MOV, { I0, rn() });
			U(b, DRCUML_OP_MOV, { I1, fields[which] });
			write(4);
			after_access();
			return true;
		}
		case 0x06: case 0x16: case 0x26: case 0x07: case 0x17: case 0x27:
		{
			const P fields[] = { MEM(&s->mach), MEM(&s->macl), MEM(&s->pr), sr(), gbr(), MEM(&s->vbr) };
			const int which = int((op >> 4) & 3) + ((op & 1) ? 3 : 0);
			U(b, DRCUML_OP_MOV, { I0, rn() });
			read(4);
			if (which == 2 || which == 5)   // PR, VBR: stored before the increment
			{
				U(b, DRCUML_OP_MOV, { fields[which], I0 });
				U(b, DRCUML_OP_ADD, { rn(), rn(), IMM(4) });
			}
			else
			{
				U(b, DRCUML_OP_ADD, { rn(), rn(), IMM(4) });
				U(b, DRCUML_OP_MOV, { fields[which], I0 });
			}
			if (which == 3)
				cs->check_interrupts = 1;
			after_access();
			return true;
		}
		case 0x0A: U(b, DRCUML_OP_MOV, { MEM(&s->mach), rn() }); return true;
		case 0x1A: U(b, DRCUML_OP_MOV, { MEM(&s->macl), rn() }); return true;
		case 0x2A: U(b, DRCUML_OP_MOV, { MEM(&s->pr), rn() }); return true;
		case 0x1E: U(b, DRCUML_OP_MOV, { gbr(), rn() }); return true;
		case 0x2E: U(b, DRCUML_OP_MOV, { MEM(&s->vbr), rn() }); return true;
		case 0x0E:   // LDC Rm,SR
			U(b, DRCUML_OP_MOV, { I0, rn() });
			U(b, DRCUML_OP_AND, { I0, I0, IMM(0x3F3) });
			U(b, DRCUML_OP_MOV, { sr(), I0 });
			cs->check_interrupts = 1;
			return true;
		case 0x0B:   // JSR
			U(b, DRCUML_OP_MOV, { jd(), rn() });
			delay_slot();
			U(b, DRCUML_OP_ADD, { MEM(&s->pr), IMM(pc), IMM(4) });
			leave(jd());
			return true;
		case 0x2B:   // JMP
			U(b, DRCUML_OP_MOV, { jd(), rn() });
			delay_slot();
			leave(jd());
			return true;
		case 0x10:   // DT
			if (sh1())
				return false;
			t_from_branch([&](uint32_t skip) {
				U(b, DRCUML_OP_SUB, { rn(), rn(), IMM(1) });
				jmp(skip, NZ);
			});
			return true;
		case 0x11:   // CMP/PZ
			t_from_branch([&](uint32_t skip) {
				U(b, DRCUML_OP_CMP, { rn(), IMM(0) });
				jmp(skip, S);
			});
			return true;
		case 0x15:   // CMP/PL
			t_from_branch([&](uint32_t skip) {
				U(b, DRCUML_OP_CMP, { rn(), IMM(0) });
				jmp(skip, S);
				jmp(skip, Z);
			});
			return true;
		case 0x1B:   // TAS.B
		{
			const uint32_t skip = label();
			U(b, DRCUML_OP_MOV, { I0, rn() });
			read(1);
			U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
			U(b, DRCUML_OP_CMP, { I0, IMM(0) });
			jmp(skip, NZ);
			U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
			lab(skip);
			U(b, DRCUML_OP_OR, { I1, I0, IMM(0x80) });
			U(b, DRCUML_OP_MOV, { I0, rn() });
			write(1);
			after_access();
			return true;
		}
		case 0x0F: case 0x1F: case 0x2F: case 0x3F: helper(cfunc_MAC_W); return true;
		default: return true;
	}
}

bool gen::group6()
{
	switch (op & 15)
	{
		case 0: case 1: case 2: case 4: case 5: case 6:
		{
			const int size = 1 << (op & 3);
			U(b, DRCUML_OP_MOV, { I0, rm() });
			read(size);
			load_into(rn(), size);
			if ((op & 4) && n != m)
				U(b, DRCUML_OP_ADD, { rm(), rm(), IMM(size) });
			after_access();
			return true;
		}
		case 3: U(b, DRCUML_OP_MOV, { rn(), rm() }); return true;
		case 7: U(b, DRCUML_OP_XOR, { rn(), rm(), IMM(0xFFFFFFFF) }); return true;
		case 8:   // SWAP.B
			U(b, DRCUML_OP_AND, { I0, rm(), IMM(0xFFFF0000) });
			U(b, DRCUML_OP_AND, { I1, rm(), IMM(0xFF) });
			U(b, DRCUML_OP_AND, { I8, rm(), IMM(0xFF00) });
			U(b, DRCUML_OP_SHL, { I1, I1, IMM(8) });
			U(b, DRCUML_OP_SHR, { I8, I8, IMM(8) });
			U(b, DRCUML_OP_OR, { I0, I0, I1 });
			U(b, DRCUML_OP_OR, { rn(), I0, I8 });
			return true;
		case 9: U(b, DRCUML_OP_ROL, { rn(), rm(), IMM(16) }); return true;
		case 10:   // NEGC
		{
			const uint32_t skip = label();
			U(b, DRCUML_OP_MOV, { I0, sr() });
			U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
			U(b, DRCUML_OP_CARRY, { I0, IMM(0) });
			U(b, DRCUML_OP_SUBB, { rn(), IMM(0), rm() });
			jmp(skip, NC);
			U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
			lab(skip);
			return true;
		}
		case 11: U(b, DRCUML_OP_SUB, { rn(), IMM(0), rm() }); return true;
		case 12: U(b, DRCUML_OP_AND, { rn(), rm(), IMM(0xFF) }); return true;
		case 13: U(b, DRCUML_OP_AND, { rn(), rm(), IMM(0xFFFF) }); return true;
		case 14: U(b, DRCUML_OP_SEXT, { rn(), rm(), IMM(DRCUML_SIZE_BYTE) }); return true;
		default: U(b, DRCUML_OP_SEXT, { rn(), rm(), IMM(DRCUML_SIZE_WORD) }); return true;
	}
}

bool gen::group8()
{
	const uint32_t disp = op & 15;
	switch (n)
	{
		case 0: case 1:
			U(b, DRCUML_OP_ADD, { I0, rm(), IMM(disp << n) });
			U(b, DRCUML_OP_MOV, { I1, R(s, 0) });
			write(1 << n);
			after_access();
			return true;
		case 4: case 5:
			U(b, DRCUML_OP_ADD, { I0, rm(), IMM(disp << (n - 4)) });
			read(1 << (n - 4));
			load_into(R(s, 0), 1 << (n - 4));
			after_access();
			return true;
		case 8:   // CMP/EQ #imm,R0
			t_from_branch([&](uint32_t skip) {
				U(b, DRCUML_OP_SEXT, { I1, IMM(op & 0xFF), IMM(DRCUML_SIZE_BYTE) });
				U(b, DRCUML_OP_CMP, { I1, R(s, 0) });
				jmp(skip, NZ);
			});
			return true;
		case 9: case 11: case 13: case 15:
		{
			const bool delayed = n >= 13;
			if (delayed && sh1())
				return false;
			if (!delayed && skip_by_move())
				return true;
			const uint32_t skip = label();
			U(b, DRCUML_OP_TEST, { sr(), IMM(1) });
			jmp(skip, (n & 2) ? NZ : Z);
			if (delayed)
				delay_slot();
			leave(branch8());
			lab(skip);
			return true;
		}
		default: return true;
	}
}

bool gen::group12()
{
	const uint32_t imm = op & 0xFF;
	P gbr = GBR(s), r0 = R(s, 0);
	switch (n)
	{
		case 0: case 1: case 2:
			U(b, DRCUML_OP_ADD, { I0, gbr, IMM(imm << n) });
			data(r0, 1 << n);
			write(1 << n);
			after_access();
			return true;
		case 3:   // TRAPA
			exception(imm, pc + 2);
			return true;
		case 4: case 5: case 6:
			U(b, DRCUML_OP_ADD, { I0, gbr, IMM(imm << (n - 4)) });
			read(1 << (n - 4));
			load_into(r0, 1 << (n - 4));
			after_access();
			return true;
		case 7: U(b, DRCUML_OP_MOV, { r0, IMM(pcrel4()) }); return true;
		case 8:   // TST #imm,R0
			U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
			U(b, DRCUML_OP_AND, { I0, r0, IMM(imm) });
			t_if_zero();
			return true;
		case 9: U(b, DRCUML_OP_AND, { r0, r0, IMM(imm) }); return true;
		case 10: U(b, DRCUML_OP_XOR, { r0, r0, IMM(imm) }); return true;
		case 11: U(b, DRCUML_OP_OR, { r0, r0, IMM(imm) }); return true;
		case 12:   // TST.B #imm,@(R0,GBR)
			U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
			U(b, DRCUML_OP_ADD, { I0, r0, gbr });
			read(1);
			U(b, DRCUML_OP_AND, { I0, I0, IMM(imm) });
			t_if_zero();
			return true;
		default:   // AND.B, XOR.B, OR.B #imm,@(R0,GBR)
		{
			static const uint32_t ops[] = { DRCUML_OP_AND, DRCUML_OP_XOR, DRCUML_OP_OR };
			U(b, DRCUML_OP_ADD, { I0, r0, gbr });
			read(1);
			U(b, ops[n - 13], { I1, I0, IMM(imm) });
			U(b, DRCUML_OP_ADD, { I0, r0, gbr });
			write(1);
			return true;
		}
	}
}

// How an instruction's T comes from one flag condition (cond, for T = 1)
// of one UML instruction: the kinds below. A shift or rotate tests the bit
// it moves out first and leaves the move (shift, a UML opcode) to do after.
struct t_form
{
	enum { NONE, CMP, TST, CMP_R0, TST_R0, DT, SIGN, BIT } kind = NONE;
	uint8_t  cond = 0;
	uint32_t shift = 0;
};

t_form t_form_of(uint32_t op, bool sh1)
{
	static const uint32_t shifts[] = { DRCUML_OP_SHL, DRCUML_OP_SHR, 0, 0, DRCUML_OP_ROL, DRCUML_OP_ROR };
	t_form f;
	const uint32_t hi = op >> 12, sub = (op >> 8) & 15, lo = op & 0xFF;
	if (hi == 3 && compare_t[op & 15] != 0)
		f = { t_form::CMP, compare_t[op & 15], 0 };
	else if (hi == 2 && (op & 15) == 8)
		f = { t_form::TST, Z, 0 };
	else if (hi == 8 && sub == 8)
		f = { t_form::CMP_R0, Z, 0 };
	else if (hi == 12 && sub == 8)
		f = { t_form::TST_R0, Z, 0 };
	else if (hi == 4 && lo == 0x10 && !sh1)
		f = { t_form::DT, Z, 0 };
	else if (hi == 4 && (lo == 0x11 || lo == 0x15))   // CMP/PZ, CMP/PL
		f = { t_form::SIGN, lo == 0x15 ? DRCUML_COND_G : DRCUML_COND_NS, 0 };
	else if (hi == 4 && (lo == 0x00 || lo == 0x01 || lo == 0x04 || lo == 0x05 || lo == 0x20 || lo == 0x21))
		f = { t_form::BIT, NZ, lo >= 0x20 ? ((op & 1) ? DRCUML_OP_SAR : DRCUML_OP_SHL) : shifts[op & 7] };
	return f;
}

// The held instruction up to its flags (T cleared in SR first), then the
// branch on them: T = 1 set on the path that has it, a shift or rotate done
// on both.
void gen::fused_branch(const opcode_desc *held)
{
	const uint32_t hop = held->opptr.w[0] & 0xFFFF;
	const gen t = { s, b, cs, held, hop, held->pc, (hop >> 8) & 15, (hop >> 4) & 15 };
	const t_form f = t_form_of(hop, sh1());
	U(b, DRCUML_OP_AND, { sr(), sr(), IMM(0xFFFFFFFE) });
	switch (f.kind)
	{
		case t_form::CMP: U(b, DRCUML_OP_CMP, { t.rn(), t.rm() }); break;
		case t_form::TST: U(b, DRCUML_OP_TEST, { t.rm(), t.rn() }); break;
		case t_form::CMP_R0: U(b, DRCUML_OP_CMP, { R(s, 0), IMM(uint32_t(int32_t(int8_t(hop & 0xFF)))) }); break;
		case t_form::TST_R0: U(b, DRCUML_OP_TEST, { R(s, 0), IMM(hop & 0xFF) }); break;
		case t_form::DT: U(b, DRCUML_OP_SUB, { t.rn(), t.rn(), IMM(1) }); break;
		case t_form::SIGN: U(b, DRCUML_OP_CMP, { t.rn(), IMM(0) }); break;
		default: U(b, DRCUML_OP_TEST, { t.rn(), IMM((hop & 1) ? 1 : 0x80000000) }); break;
	}
	const bool on_t = (n & 2) == 0;
	const auto path = [&](bool t_set) {
		if (f.shift != 0)
			U(b, f.shift, { t.rn(), t.rn(), IMM(1) });
		if (t_set)
			U(b, DRCUML_OP_OR, { sr(), sr(), IMM(1) });
	};
	const uint32_t other = label();
	jmp(other, on_t ? uint8_t(f.cond ^ 1) : f.cond);
	path(on_t);
	if (n >= 13)
		delay_slot();
	leave(branch8());
	lab(other);
	path(!on_t);
}

// BT or BF (no slot) over one register instruction to the one after it,
// where the back end prefers moves on a condition to a branch it may
// mispredict: the instruction as uop dst = a, c into i0 first.
struct skip_form
{
	const opcode_desc *x;
	uint32_t           uop;
	P                  dst, a, c;
};

bool skip_form_of(const sh2_state *s, const opcode_desc *branch, skip_form &f)
{
	const opcode_desc *x = branch->next;
	const uint32_t bop = branch->opptr.w[0] & 0xFFFF;
	const uint32_t bad = DESCFLAG_BRANCH_TARGET | DESCFLAG_IN_DELAY_SLOT | DESCFLAG_UNMAPPED | DESCFLAG_INVALID_OPCODE |
	                     DESCFLAG_VIRTUAL_NOOP;
	// the instruction ends the branch's sequence, not one of its own
	if (!s->skip_by_move || (bop & 0xFDFF) != 0x8900 || (branch->flags & DESCFLAG_END_SEQUENCE) || x == nullptr ||
	    x->pc != branch->pc + 2 || (x->flags & bad) || !(x->flags & DESCFLAG_END_SEQUENCE) || x->cycles == 0 ||
	    debugging(s) || (s->options & SH2DRC_FLUSH_PC))
		return false;
	for (int i = 0; i < s->pcflush_count; i++)
		if (s->pcflush[i] == x->pc)
			return false;
	const uint32_t xop = x->opptr.w[0] & 0xFFFF;
	const P xn = R(s, (xop >> 8) & 15), xm = R(s, (xop >> 4) & 15);
	f = { x, 0, xn, xn, xm };
	switch (xop & 0xF00F)
	{
		case 0x300C: f.uop = DRCUML_OP_ADD; return true;
		case 0x3008: f.uop = DRCUML_OP_SUB; return true;
		case 0x2009: f.uop = DRCUML_OP_AND; return true;
		case 0x200A: f.uop = DRCUML_OP_XOR; return true;
		case 0x200B: f.uop = DRCUML_OP_OR; return true;
		case 0x6003: f.uop = DRCUML_OP_OR, f.a = xm, f.c = IMM(0); return true;   // MOV Rm,Rn
		default: break;
	}
	const P imm = IMM(uint32_t(int32_t(int8_t(xop & 0xFF))));
	if ((xop >> 12) == 7)
		f.uop = DRCUML_OP_ADD, f.c = imm;
	else if ((xop >> 12) == 0xE)
		f.uop = DRCUML_OP_OR, f.a = imm, f.c = IMM(0);
	return f.uop != 0;
}

// ... then moved on T, and the cycles of the way taken (those counted up to
// the branch, or the instruction's) off the count in one update, its exit
// at the target.
bool gen::skip_by_move()
{
	skip_form f;
	if (cs->check_interrupts || cs->cycles == 0 || !skip_form_of(s, d, f))
		return false;
	U(b, f.uop, { I0, f.a, f.c });
	const uint8_t runs = (n & 2) ? NZ : Z;   // the T it runs on: BF 1, BT 0
	U(b, DRCUML_OP_MOV, { I1, IMM(cs->cycles) });
	U(b, DRCUML_OP_TEST, { sr(), IMM(1) });
	U(b, DRCUML_OP_MOV, { f.dst, I0 }, runs);
	U(b, DRCUML_OP_TEST, { sr(), IMM(1) });
	U(b, DRCUML_OP_MOV, { I1, IMM(f.x->cycles) }, runs);
	emit_cycle_update(s, b, cs, IMM(pc + 4), false, &I1);
	cs->skipped = f.x;
	return true;
}

bool gen::translate()
{
	switch (op >> 12)
	{
		case 0x0: return group0();
		case 0x1:
			U(b, DRCUML_OP_ADD, { I0, rn(), IMM((op & 15) * 4) });
			U(b, DRCUML_OP_MOV, { I1, rm() });
			write(4);
			after_access();
			return true;
		case 0x2: return group2();
		case 0x3: return group3();
		case 0x4: return group4();
		case 0x5:
			U(b, DRCUML_OP_ADD, { I0, rm(), IMM((op & 15) * 4) });
			read(4);
			U(b, DRCUML_OP_MOV, { rn(), I0 });
			after_access();
			return true;
		case 0x6: return group6();
		case 0x7: U(b, DRCUML_OP_ADD, { rn(), rn(), IMM(uint32_t(int32_t(int8_t(op & 0xFF)))) }); return true;
		case 0x8: return group8();
		case 0x9: case 0xD:   // MOV.W / MOV.L @(disp,PC),Rn
		{
			const bool word = (op >> 12) == 0x9;
			const uint32_t a = word ? pc + 4 + (op & 0xFF) * 2 : pcrel4();
			if (s->options & SH2DRC_STRICT_PCREL)
			{
				U(b, DRCUML_OP_MOV, { I0, IMM(a) });
				read(word ? 2 : 4);
				load_into(rn(), word ? 2 : 4);
			}
			else
			{
				const uint32_t v = word ? uint32_t(int32_t(int16_t(sh2_c_read16(s, a)))) : sh2_c_read32(s, a);
				U(b, DRCUML_OP_MOV, { rn(), IMM(v) });
			}
			after_access();
			return true;
		}
		case 0xA: case 0xB:
		{
			const uint32_t target = pc + 4 + 2 * uint32_t(int32_t(op << 20) >> 20);
			if (op >> 12 == 0xB)
				U(b, DRCUML_OP_ADD, { MEM(&s->pr), IMM(pc), IMM(4) });
			delay_slot();
			leave(target);
			return true;
		}
		case 0xC: return group12();
		case 0xE: U(b, DRCUML_OP_MOV, { rn(), IMM(uint32_t(int32_t(int8_t(op & 0xFF)))) }); return true;
		default: return true;
	}
}

} // namespace

bool sets_t_for_next_branch(const sh2_state *s, const opcode_desc *desc)
{
	const opcode_desc *next = desc->next;
	if ((desc->flags & (DESCFLAG_IN_DELAY_SLOT | DESCFLAG_END_SEQUENCE)) || next == nullptr ||
	    next->pc != desc->pc + 2 || (next->flags & (DESCFLAG_UNMAPPED | DESCFLAG_INVALID_OPCODE | DESCFLAG_VIRTUAL_NOOP)))
		return false;
	const uint32_t bop = next->opptr.w[0] & 0xFFFF, bn = (bop >> 8) & 15;
	const bool sh1 = s->cpu_model == 0;
	skip_form f;
	if ((bop >> 12) != 8 || !(bn == 9 || bn == 11 || ((bn == 13 || bn == 15) && !sh1)) || skip_form_of(s, next, f))
		return false;
	return t_form_of(desc->opptr.w[0] & 0xFFFF, sh1).kind != t_form::NONE;
}

void emit_illegal(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc)
{
	const uint32_t op = desc->opptr.w[0] & 0xFFFF;
	gen g = { s, block, cs, desc, op, desc->pc, (op >> 8) & 15, (op >> 4) & 15 };
	g.illegal();
}

bool emit_opcode(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc)
{
	const uint32_t op = desc->opptr.w[0] & 0xFFFF;
	gen g = { s, block, cs, desc, op, desc->pc, (op >> 8) & 15, (op >> 4) & 15 };
	if (const opcode_desc *held = cs->held)
	{
		cs->held = nullptr;
		g.fused_branch(held);
		return true;
	}
	return g.translate();
}

} // namespace sh2drc
