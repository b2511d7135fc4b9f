// m68kops.cpp - the 68000 family's opcode handlers and their table rows:
// effective addresses, MOVE and the status-register moves, program flow,
// addition and subtraction, compare and test, logic, and the default rows
// (ILLEGAL, line A, line F, TRAP, NOP, CHK).
//
// A handler is a template on its operand size and addressing modes, so each
// knows its modes and decodes only register numbers from the opcode. The
// rows are generated from mode lists; their cycles come from the tables
// under "cycles", one per instruction form, laid out by addressing mode and
// size with a column per CPU family.
#include "emu/cpu/m68000/m68kea.h"

#include <array>
#include <type_traits>
#include <vector>

using namespace m68k_ea;

namespace {

/* ----- default rows ----- */

void op_illegal(m68k_state *m) { exception_illegal(m); }
void op_line_a(m68k_state *m) { exception_line_a(m); }
void op_line_f(m68k_state *m) { exception_line_f(m); }
// The low four opcode bits pick one of 16 vectors from 32 up, so TRAP #3 raises vector 35.
void op_trap(m68k_state *m) { exception_trapn(m, 32 + (m->ir & 15)); }
void op_nop(m68k_state *) {}

// CHK compares Dn with 0 and with the operand as signed numbers and raises vector 6 when Dn lies
// outside that range. N tells the trap handler which side failed: set below zero, clear above the
// bound. A value inside the range, both ends included, raises nothing and leaves N as it was.
template<int S, int M> void op_chk(m68k_state *m)
{
	// The rows name no CPU, so the handler itself turns the long form into an illegal instruction
	// on the older ones, before an operand word is fetched.
	if (S == 4 && !cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	// Sign extension lets one signed 32-bit comparison serve both sizes. A word bound of 0xfffe
	// becomes -2, and then no value passes: negative ones fail the first test and the rest are
	// above the bound.
	const int32_t bound = int32_t(sext<S>(read_ea<M, S>(m, reg_low(m))));
	const int32_t value = int32_t(sext<S>(m->dar[reg_high(m)]));
	m->v_flag = 0;
	m->c_flag = 0;
	// Z is kept inverted, as a value that is zero when Z is set, so the masked operand can be
	// stored without a test.
	m->not_z_flag = uint32_t(value) & size_mask<S>();
	if (value < 0)
	{
		m->n_flag = 0x80;
		exception_trap(m, 6);
	}
	else if (value > bound)
	{
		m->n_flag = 0;
		exception_trap(m, 6);
	}
}

/* ----- MOVE family ----- */

template<int S, int SM, int DM> void op_move(m68k_state *m)
{
	// The source is read in full, with its register step and extension words, before the
	// destination is worked out. MOVE.W (A0)+,(A0)+ therefore writes to the word after the one it
	// read.
	const uint32_t v = read_ea<SM, S>(m, reg_low(m));
	if constexpr (DM == PD && S == 4)
	{
		// A long into -(An) has a bus write of its own. The register is stepped by 4 first, and
		// the stepped value is the address handed over.
		const uint32_t a = m->dar[8 + reg_high(m)] -= 4;
		bus_write_32_predec(m, a, data_fc(m), v);
	}
	else
		write_ea<DM, S>(m, reg_high(m), v);
	flags_move<S>(m, v);
}

// MOVEA loads all 32 bits of An and leaves the flags alone: a word of 0x8000 arrives as
// 0xffff8000. An is stored after the read, so in MOVEA.L (A0)+,A0 the loaded value replaces the
// stepped address.
template<int S, int SM> void op_movea(m68k_state *m)
{
	const uint32_t v = sext<S>(read_ea<SM, S>(m, reg_low(m)));
	m->dar[8 + reg_high(m)] = v;
}

// The data is the low opcode byte, sign-extended: 0x72ff puts 0xffffffff in D1, and the flags are
// those of the long value.
void op_moveq(m68k_state *m)
{
	const uint32_t v = sext<1>(m->ir);
	m->dar[reg_high(m)] = v;
	flags_move<4>(m, v);
}

// The operand is a word although CCR needs only its low byte, so (An)+ steps by 2 here, not by 1.
template<int M> void op_move_to_ccr(m68k_state *m)
{
	set_ccr(m, read_ea<M, 2>(m, reg_low(m)));
}

// The privilege test comes before the read, so a refused instruction has not stepped a register or
// fetched an extension word. The new SR is set last because its S bit can change which stack A7
// stands for, and an operand such as (A7)+ must be read through the old one. sr_mask limits the
// value to the bits this CPU keeps.
template<int M> void op_move_to_sr(m68k_state *m)
{
	if (m->s_flag == 0)
	{
		exception_privilege_violation(m);
		return;
	}
	m68k_set_sr(m, read_ea<M, 2>(m, reg_low(m)) & m->sr_mask);
}

// The 68000 lets user code read SR; the later CPUs treat it as privileged and offer MOVE from CCR
// instead, which op_move_from_ccr in turn refuses on the 68000.
template<int M> void op_move_from_sr(m68k_state *m)
{
	if (!cpu_is_000(m) && m->s_flag == 0)
	{
		exception_privilege_violation(m);
		return;
	}
	write_ea<M, 2>(m, reg_low(m), get_sr(m));
}

template<int M> void op_move_from_ccr(m68k_state *m)
{
	if (!cpu_is_010_plus(m))
	{
		exception_illegal(m);
		return;
	}
	write_ea<M, 2>(m, reg_low(m), get_ccr(m));
}

// sp[0] is the stored user stack pointer. The privilege test guarantees supervisor state here, in
// which A7 is a different stack and sp[0] is the place that holds USP.
template<bool ToUsp> void op_move_usp(m68k_state *m)
{
	if (m->s_flag == 0)
	{
		exception_privilege_violation(m);
		return;
	}
	if (ToUsp)
		m->sp[0] = m->dar[8 + reg_low(m)];
	else
		m->dar[8 + reg_low(m)] = m->sp[0];
}

/* ----- program flow ----- */

template<int CC> void op_bcc8(m68k_state *m)
{
	// pc already stands after the opcode word and the displacement counts from there, so 0x66fe,
	// with a displacement of -2, branches to itself. The table row holds the cost of a taken
	// branch; the other path applies the difference.
	if (test_condition(m, CC))
		m->pc += sext<1>(m->ir);
	else
		m->remaining_cycles -= m->bcc_byte_not_taken_cycles;
}

// The displacement counts from the address of its own extension word, so that address is saved
// before the fetch moves pc on. An untaken branch steps over the word without fetching it.
template<int CC> void op_bcc16(m68k_state *m)
{
	if (test_condition(m, CC))
	{
		const uint32_t base = m->pc;
		m->pc = base + sext<2>(fetch_imm_16(m));
	}
	else
	{
		m->pc += 2;
		m->remaining_cycles -= m->bcc_word_not_taken_cycles;
	}
}

// A low byte of 0xff announces a 32-bit displacement only from the 68020 on. Older CPUs take it as
// the byte displacement -1, so they go through op_bcc8, which also corrects the cycles of an
// untaken branch.
template<int CC> void op_bcc32(m68k_state *m)
{
	if (cpu_is_020_plus(m))
	{
		if (test_condition(m, CC))
		{
			const uint32_t base = m->pc;
			m->pc = base + fetch_imm_32(m);
		}
		else
			m->pc += 4;
		return;
	}
	op_bcc8<CC>(m);
}

// self_branch gets nothing but the CPU state, so it has to run once pc holds the target. The BRA
// and JMP handlers call it; the conditional and subroutine branches do not.
void op_bra8(m68k_state *m)
{
	m->pc += sext<1>(m->ir);
	self_branch(m);
}

void op_bra16(m68k_state *m)
{
	const uint32_t base = m->pc;
	m->pc = base + sext<2>(fetch_imm_16(m));
	self_branch(m);
}

// Before the 68020 the opcode 0x60ff is BRA.B with displacement -1, hence the step back by one
// from the address after the opcode.
void op_bra32(m68k_state *m)
{
	if (cpu_is_020_plus(m))
	{
		const uint32_t base = m->pc;
		m->pc = base + fetch_imm_32(m);
	}
	else
		m->pc -= 1;
	self_branch(m);
}

// The return address is pc as it stands after the opcode word, so it must be pushed before the
// displacement is added.
void op_bsr8(m68k_state *m)
{
	push_32(m, m->pc);
	m->pc += sext<1>(m->ir);
}

// Three values of pc matter: the base before the fetch, the return address after it, and the
// target. BSR.W at 0x1000 with displacement 0x20 has base 0x1002, pushes 0x1004 and goes to
// 0x1022. Pushing before the fetch would return into the displacement word.
void op_bsr16(m68k_state *m)
{
	const uint32_t base = m->pc;
	const uint32_t displacement = sext<2>(fetch_imm_16(m));
	push_32(m, m->pc);
	m->pc = base + displacement;
}

// Same order as op_bsr16 with a four-byte displacement, so the return address lies 6 bytes after
// the start of the instruction. On older CPUs 0x61ff is BSR.B with displacement -1.
void op_bsr32(m68k_state *m)
{
	if (cpu_is_020_plus(m))
	{
		const uint32_t base = m->pc;
		const uint32_t displacement = fetch_imm_32(m);
		push_32(m, m->pc);
		m->pc = base + displacement;
		return;
	}
	push_32(m, m->pc);
	m->pc -= 1;
}

// A true condition leaves the loop with the counter untouched. Otherwise the low word of Dn is
// decremented and the branch is taken until it passes from 0 to 0xffff, so a counter of 3 runs the
// loop body four times. The two false outcomes each apply their own cycle difference to the row's
// cost.
template<int CC> void op_dbcc(m68k_state *m)
{
	if (test_condition(m, CC))
	{
		m->pc += 2;
		return;
	}
	uint32_t &reg = m->dar[reg_low(m)];
	// Only the low word counts, and no borrow may reach the upper half: 0x00020000 becomes
	// 0x0002ffff, which ends the loop.
	const uint32_t low = (reg - 1) & 0xffff;
	reg = (reg & 0xffff0000u) | low;
	if (low != 0xffff)
	{
		const uint32_t base = m->pc;
		m->pc = base + sext<2>(fetch_imm_16(m));
		m->remaining_cycles -= m->dbcc_false_cycles;
	}
	else
	{
		m->pc += 2;
		m->remaining_cycles -= m->dbcc_expired_cycles;
	}
}

// Scc stores 0xff or 0 and changes no flags. In memory the byte is written without being read
// first. The extra cycles for a true condition on Dn apply to conditions 2 to 15: condition 0 is
// true every time and has them in its own row, and condition 1 is never true.
template<int CC, int M> void op_scc(m68k_state *m)
{
	const bool taken = test_condition(m, CC);
	if constexpr (M == DN)
	{
		set_dn<1>(m->dar[reg_low(m)], taken ? 0xff : 0);
		if (CC >= 2 && taken)
			m->remaining_cycles -= m->scc_true_register_cycles;
	}
	else
		bus_write_8(m, ea_address<M, 1>(m, reg_low(m)), taken ? 0xff : 0);
}

template<int M> void op_jmp(m68k_state *m)
{
	m->pc = ea_address<M, 4>(m, reg_low(m));
	self_branch(m);
}

// The target is worked out before the push for two reasons: the address calculation consumes the
// extension words, so pc then is the return address, and a target based on A7 must use the stack
// pointer as it was before the push.
template<int M> void op_jsr(m68k_state *m)
{
	const uint32_t target = ea_address<M, 4>(m, reg_low(m));
	push_32(m, m->pc);
	m->pc = target;
}

void op_rts(m68k_state *m) { m->pc = pull_32(m); }

// The CCR word lies on top of the stack with the return address below it, so the order of the two
// pulls is fixed.
void op_rtr(m68k_state *m)
{
	set_ccr(m, pull_16(m));
	m->pc = pull_32(m);
}

// The displacement must be fetched while pc still points at it, so the pulled target waits in a
// local. The adjustment comes on top of the 4 bytes of the pull: RTD #8 raises A7 by 12. A
// negative displacement lowers it again.
void op_rtd(m68k_state *m)
{
	if (!cpu_is_010_plus(m))
	{
		exception_illegal(m);
		return;
	}
	const uint32_t target = pull_32(m);
	const uint32_t adjust = sext<2>(fetch_imm_16(m));
	m->pc = target;
	m->dar[15] += adjust;
}

/* ----- addition and subtraction ----- */

template<bool Sub, int S> M68K_INLINE uint32_t arith(m68k_state *m, uint32_t s, uint32_t d)
{
	// Both helpers set the flags and return the result. The second argument of flags_sub is false
	// here and true in the compare handlers, which throw the result away.
	return Sub ? flags_sub<S, false>(m, s, d) : flags_add<S>(m, s, d);
}

// The operand is read before Dn is looked at, and only the low S bytes of Dn take part. ADD.B of 1
// to 0x123456ff gives 0x00 with a carry, and set_dn merges that byte into the register, leaving
// 0x12345600.
template<bool Sub, int S, int M> void op_arith_ea_dn(m68k_state *m)
{
	const uint32_t s = read_ea<M, S>(m, reg_low(m));
	uint32_t &dn = m->dar[reg_high(m)];
	set_dn<S>(dn, arith<Sub, S>(m, s, dn & size_mask<S>()));
}

// D + S or D - S into Dn (bits 2-0) or memory.
template<bool Sub, int S, int M> M68K_INLINE void arith_into(m68k_state *m, uint32_t s)
{
	if constexpr (M == DN)
	{
		uint32_t &dn = m->dar[reg_low(m)];
		set_dn<S>(dn, arith<Sub, S>(m, s, dn & size_mask<S>()));
	}
	else
	{
		// The address is computed once and used for both the read and the write. A second
		// calculation would step -(An) or (An)+ twice and fetch the extension words again.
		const uint32_t a = ea_address<M, S>(m, reg_low(m));
		const uint32_t d = read_mem<S>(m, a);
		write_mem<S>(m, a, arith<Sub, S>(m, s, d));
	}
}

// Dn is the source in this direction and is cut to the operand size first, as arith_into passes s
// to the flag helpers unchanged.
template<bool Sub, int S, int M> void op_arith_dn_ea(m68k_state *m)
{
	arith_into<Sub, S, M>(m, m->dar[reg_high(m)] & size_mask<S>());
}

// Address arithmetic works on the whole register and sets no flags, so a word source is
// sign-extended: ADDA.W of 0xffff subtracts 1. An is read after the operand, so a step made by
// (An)+ or -(An) on the same register is included in the sum.
template<bool Sub, int S, int M> void op_arith_a(m68k_state *m)
{
	const uint32_t s = sext<S>(read_ea<M, S>(m, reg_low(m)));
	uint32_t &an = m->dar[8 + reg_high(m)];
	an = Sub ? an - s : an + s;
}

// ADDI and SUBI (Quick false) or ADDQ and SUBQ.
template<bool Sub, bool Quick, int S, int M> void op_arith_imm(m68k_state *m)
{
	uint32_t s;
	// The quick form has three bits for its value, and 0 stands for 8: 0x5048 is ADDQ.W #8,A0. The
	// immediate form reads its data here because those extension words come before the ones of the
	// destination address.
	if (Quick)
		s = ((m->ir >> 9) & 7) == 0 ? 8 : (m->ir >> 9) & 7;
	else
		s = read_ea<IMM, S>(m, 0);
	// With An as destination the whole 32-bit register changes and no flags do, even for the word
	// size. The instruction rows reach this branch for ADDQ and SUBQ only, since ADDI and SUBI
	// have no An form.
	if constexpr (M == AN)
	{
		uint32_t &an = m->dar[8 + reg_low(m)];
		an = Sub ? an - s : an + s;
	}
	else
		arith_into<Sub, S, M>(m, s);
}

/* ----- compare and test ----- */

constexpr bool is_020_form(int M) { return M == AN || M == PCDI || M == PCIX || M == IMM; }

// A subtraction Dn - S kept for its flags alone; neither operand is written.
template<int S, int M> void op_cmp(m68k_state *m)
{
	const uint32_t s = read_ea<M, S>(m, reg_low(m));
	flags_sub<S, true>(m, s, m->dar[reg_high(m)] & size_mask<S>());
}

// The comparison covers 32 bits for both sizes. A word source of 0x8000 is compared as 0xffff8000,
// so a CMPA.W against An = 0x00008000 does not find them equal.
template<int S, int M> void op_cmpa(m68k_state *m)
{
	const uint32_t s = sext<S>(read_ea<M, S>(m, reg_low(m)));
	flags_sub<4, true>(m, s, m->dar[8 + reg_high(m)]);
}

// PC-relative operands have rows for all CPUs, so the older ones are turned away here, before the
// immediate is fetched.
template<int S, int M> void op_cmpi(m68k_state *m)
{
	if ((M == PCDI || M == PCIX) && !cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	// The immediate precedes the operand's own extension words in the instruction, which fixes the
	// order of these two reads.
	const uint32_t s = read_ea<IMM, S>(m, 0);
	const uint32_t d = read_ea<M, S>(m, reg_low(m));
	// Only CMPI.L #imm,Dn reports to the callback, with the immediate and the number of the data
	// register. A null pointer means that no one listens. The call comes before the flags are set.
	if (M == DN && S == 4 && m->cmpi_long_callback != nullptr)
		(*m->cmpi_long_callback)(m->device, s, int(reg_low(m)));
	flags_sub<S, true>(m, s, d);
}

// Both operands step after use, the source (Ay)+ first. A byte step through A7 is 2, not 1, so
// that the stack pointer stays even; the handler tests the register numbers at run time and so
// serves the A7 rows too.
template<int S> void op_cmpm(m68k_state *m)
{
	const uint32_t ay = reg_low(m), ax = reg_high(m);
	const uint32_t step_y = (S == 1 && ay == 7) ? 2 : S, step_x = (S == 1 && ax == 7) ? 2 : S;
	const uint32_t source_address = m->dar[8 + ay];
	m->dar[8 + ay] += step_y;
	const uint32_t s = read_mem<S>(m, source_address);
	// Ax is read after Ay has been stepped, which matters when they are one register: CMPM.W
	// (A0)+,(A0)+ compares the words at A0 and A0 + 2 and leaves A0 four higher.
	const uint32_t destination_address = m->dar[8 + ax];
	m->dar[8 + ax] += step_x;
	flags_sub<S, true>(m, s, read_mem<S>(m, destination_address));
}

// TST only reads, and its flags are those a MOVE of the same value would set. The An, PC-relative
// and immediate forms are checked before the operand is read, so an illegal one has no side
// effect.
template<int S, int M> void op_tst(m68k_state *m)
{
	if (is_020_form(M) && !cpu_is_020_plus(m))
	{
		exception_illegal(m);
		return;
	}
	flags_move<S>(m, read_ea<M, S>(m, reg_low(m)));
}

/* ----- logic ----- */

enum logic_op
{
	OP_AND, OP_OR, OP_EOR
};

template<int Op> M68K_INLINE uint32_t logic(uint32_t a, uint32_t b)
{
	// Op is a template constant, so each instance reduces to a single operator. OR and EOR share
	// this order with AND because all three are symmetric in their operands.
	return Op == OP_AND ? a & b : Op == OP_OR ? a | b : a ^ b;
}

// The operation runs on the full register and the mask then cuts the result to S bytes, so neither
// input needs a mask. Flags come from the cut result: AND.B leaving 0x80 sets N although bit 31 is
// clear.
template<int Op, int S, int M> void op_logic_ea_dn(m68k_state *m)
{
	const uint32_t s = read_ea<M, S>(m, reg_low(m));
	uint32_t &dn = m->dar[reg_high(m)];
	const uint32_t r = logic<Op>(dn, s) & size_mask<S>();
	set_dn<S>(dn, r);
	flags_move<S>(m, r);
}

// R = D op S into Dn (bits 2-0) or memory: flags, then the write.
template<int Op, int S, int M> M68K_INLINE void logic_into(m68k_state *m, uint32_t s)
{
	if constexpr (M == DN)
	{
		uint32_t &dn = m->dar[reg_low(m)];
		const uint32_t r = logic<Op>(dn, s) & size_mask<S>();
		set_dn<S>(dn, r);
		flags_move<S>(m, r);
	}
	else
	{
		// One address serves both the read and the write, so -(An) and (An)+ step once.
		const uint32_t a = ea_address<M, S>(m, reg_low(m));
		const uint32_t r = logic<Op>(read_mem<S>(m, a), s) & size_mask<S>();
		flags_move<S>(m, r);
		write_mem<S>(m, a, r);
	}
}

// Dn is passed whole, unlike in op_arith_dn_ea; logic_into masks the result, and the bits above
// the operand size cannot influence the ones below.
template<int Op, int S, int M> void op_logic_dn_ea(m68k_state *m)
{
	logic_into<Op, S, M>(m, m->dar[reg_high(m)]);
}

// The immediate is fetched before logic_into works out the destination, following the order of the
// extension words.
template<int Op, int S, int M> void op_logic_imm(m68k_state *m)
{
	logic_into<Op, S, M>(m, read_ea<IMM, S>(m, 0));
}

// The CCR forms carry a full extension word like the SR forms, but need no privilege. ANDI
// #0xfe,CCR clears C and keeps the other flags.
template<int Op> void op_logic_ccr(m68k_state *m)
{
	set_ccr(m, logic<Op>(get_ccr(m), fetch_imm_16(m)));
}

// The privilege test precedes the fetch, so a refused instruction has not consumed its immediate.
// SR is rebuilt from the flags, combined, cut to the bits this CPU keeps and then set as a whole,
// which can also change the S bit and with it the active stack.
template<int Op> void op_logic_sr(m68k_state *m)
{
	if (m->s_flag == 0)
	{
		exception_privilege_violation(m);
		return;
	}
	const uint32_t v = fetch_imm_16(m);
	m68k_set_sr(m, logic<Op>(get_sr(m), v) & m->sr_mask);
}

// The MOVE grid has no An column, as MOVE to An is MOVEA with a table of its own. Rows after Dn
// therefore move down by one: (An), row 2, is column 1 and (xxx).L, row 8, is column 7.
constexpr int move_column(int DM)
{
	const int r = ea_row_of(DM);
	return r == R_DN ? 0 : r - 1;
}

using move_grid = cyc[2][EA_ROWS][8];   // byte and word, long; by source, then destination

// clang-format off
// The forms without an effective address.
//                                 68000 68010 68020
constexpr cyc line_af_cycles      = {  4,  4,  4 };   // line A and line F
constexpr cyc illegal_cycles      = {  4,  4,  4 };
constexpr cyc trap_cycles         = {  4,  4,  4 };
constexpr cyc nop_cycles          = {  4,  4,  2 };
constexpr cyc moveq_cycles        = {  4,  4,  2 };
constexpr cyc move_usp_cycles     = {  4,  6,  2 };   // MOVE An,USP and MOVE USP,An
constexpr cyc bra_cycles          = { 10, 10, 10 };   // BRA.B, BRA.W and BRA.L
constexpr cyc bsr_cycles          = { 18, 18,  7 };   // BSR.B, BSR.W and BSR.L
constexpr cyc bcc_cycles          = { 10, 10,  6 };   // taken; the handler charges the untaken difference
constexpr cyc dbcc_cycles         = { 12, 12,  6 };   // likewise
// ST Dn is true every time, so the 68000's two extra cycles over the Dn row of scc_cycles are
// already included here.
constexpr cyc st_dn_cycles        = {  6,  4,  4 };
constexpr cyc rts_cycles          = { 16, 16, 10 };
constexpr cyc rtr_cycles          = { 20, 20, 14 };
// The 68000 column is 0 because op_rtd raises an illegal instruction there.
constexpr cyc rtd_cycles          = {  0, 16, 10 };
// Indexed by size_column, which is why byte has an entry of its own although it equals word.
constexpr cyc cmpm_cycles[3]      = { { 12, 12, 9 }, { 12, 12, 9 }, { 20, 20, 9 } };   // byte, word, long
constexpr cyc logic_ccr_sr_cycles = { 20, 16, 12 };   // ANDI, ORI and EORI to CCR and to SR

// CHK.W and CHK.L <ea>,Dn (CHK.L: 68020 family only).
constexpr ea_cycles chk_cycles = {
	//                       byte             word             long
	/* Dn         */ {      NO       , {  10,  8,  8 }, {   0,  0,  8 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ {      NO       , {  14, 12, 12 }, {   0,  0, 12 } },
	/* (An)+      */ {      NO       , {  14, 12, 12 }, {   0,  0, 12 } },
	/* -(An)      */ {      NO       , {  16, 14, 13 }, {   0,  0, 13 } },
	/* (d16,An)   */ {      NO       , {  18, 16, 13 }, {   0,  0, 13 } },
	/* (d8,An,Xn) */ {      NO       , {  20, 18, 15 }, {   0,  0, 15 } },
	/* (xxx).W    */ {      NO       , {  18, 16, 12 }, {   0,  0, 12 } },
	/* (xxx).L    */ {      NO       , {  22, 20, 12 }, {   0,  0, 12 } },
	/* (d16,PC)   */ {      NO       , {  18, 16, 13 }, {   0,  0, 13 } },
	/* (d8,PC,Xn) */ {      NO       , {  20, 18, 15 }, {   0,  0, 15 } },
	/* #imm       */ {      NO       , {  14, 12, 10 }, {   0,  0, 12 } },
};

// MOVE <ea>,<ea> by source (rows) and destination (columns); MOVE.B has no An source.
constexpr move_grid move_cycles = {
	{ // byte and word
		//                        Dn              (An)            (An)+            -(An)           (d16,An)        (d8,An,Xn)        (xxx).W          (xxx).L
		/* Dn         */ { {   4,  4,  2 }, {   8,  8,  4 }, {   8,  8,  4 }, {   8,  8,  5 }, {  12, 12,  5 }, {  14, 14,  7 }, {  12, 12,  4 }, {  16, 16,  6 } },
		/* An         */ { {   4,  4,  2 }, {   8,  8,  4 }, {   8,  8,  4 }, {   8,  8,  5 }, {  12, 12,  5 }, {  14, 14,  7 }, {  12, 12,  4 }, {  16, 16,  6 } },
		/* (An)       */ { {   8,  8,  6 }, {  12, 12,  8 }, {  12, 12,  8 }, {  12, 12,  9 }, {  16, 16,  9 }, {  18, 18, 11 }, {  16, 16,  8 }, {  20, 20, 10 } },
		/* (An)+      */ { {   8,  8,  6 }, {  12, 12,  8 }, {  12, 12,  8 }, {  12, 12,  9 }, {  16, 16,  9 }, {  18, 18, 11 }, {  16, 16,  8 }, {  20, 20, 10 } },
		/* -(An)      */ { {  10, 10,  7 }, {  14, 14,  9 }, {  14, 14,  9 }, {  14, 14, 10 }, {  18, 18, 10 }, {  20, 20, 12 }, {  18, 18,  9 }, {  22, 22, 11 } },
		/* (d16,An)   */ { {  12, 12,  7 }, {  16, 16,  9 }, {  16, 16,  9 }, {  16, 16, 10 }, {  20, 20, 10 }, {  22, 22, 12 }, {  20, 20,  9 }, {  24, 24, 11 } },
		/* (d8,An,Xn) */ { {  14, 14,  9 }, {  18, 18, 11 }, {  18, 18, 11 }, {  18, 18, 12 }, {  22, 22, 12 }, {  24, 24, 14 }, {  22, 22, 11 }, {  26, 26, 13 } },
		/* (xxx).W    */ { {  12, 12,  6 }, {  16, 16,  8 }, {  16, 16,  8 }, {  16, 16,  9 }, {  20, 20,  9 }, {  22, 22, 11 }, {  20, 20,  8 }, {  24, 24, 10 } },
		/* (xxx).L    */ { {  16, 16,  6 }, {  20, 20,  8 }, {  20, 20,  8 }, {  20, 20,  9 }, {  24, 24,  9 }, {  26, 26, 11 }, {  24, 24,  8 }, {  28, 28, 10 } },
		/* (d16,PC)   */ { {  12, 12,  7 }, {  16, 16,  9 }, {  16, 16,  9 }, {  16, 16, 10 }, {  20, 20, 10 }, {  22, 22, 12 }, {  20, 20,  9 }, {  24, 24, 11 } },
		/* (d8,PC,Xn) */ { {  14, 14,  9 }, {  18, 18, 11 }, {  18, 18, 11 }, {  18, 18, 12 }, {  22, 22, 12 }, {  24, 24, 14 }, {  22, 22, 11 }, {  26, 26, 13 } },
		/* #imm       */ { {   8,  8,  4 }, {  12, 12,  6 }, {  12, 12,  6 }, {  12, 12,  7 }, {  16, 16,  7 }, {  18, 18,  9 }, {  16, 16,  6 }, {  20, 20,  8 } },
	},
	{ // long
		//                        Dn              (An)            (An)+            -(An)           (d16,An)        (d8,An,Xn)        (xxx).W          (xxx).L
		/* Dn         */ { {   4,  4,  2 }, {  12, 12,  4 }, {  12, 12,  4 }, {  12, 14,  5 }, {  16, 16,  5 }, {  18, 18,  7 }, {  16, 16,  4 }, {  20, 20,  6 } },
		/* An         */ { {   4,  4,  2 }, {  12, 12,  4 }, {  12, 12,  4 }, {  12, 14,  5 }, {  16, 16,  5 }, {  18, 18,  7 }, {  16, 16,  4 }, {  20, 20,  6 } },
		/* (An)       */ { {  12, 12,  6 }, {  20, 20,  8 }, {  20, 20,  8 }, {  20, 22,  9 }, {  24, 24,  9 }, {  26, 26, 11 }, {  24, 24,  8 }, {  28, 28, 10 } },
		/* (An)+      */ { {  12, 12,  6 }, {  20, 20,  8 }, {  20, 20,  8 }, {  20, 22,  9 }, {  24, 24,  9 }, {  26, 26, 11 }, {  24, 24,  8 }, {  28, 28, 10 } },
		/* -(An)      */ { {  14, 14,  7 }, {  22, 22,  9 }, {  22, 22,  9 }, {  22, 24, 10 }, {  26, 26, 10 }, {  28, 28, 12 }, {  26, 26,  9 }, {  30, 30, 11 } },
		/* (d16,An)   */ { {  16, 16,  7 }, {  24, 24,  9 }, {  24, 24,  9 }, {  24, 26, 10 }, {  28, 28, 10 }, {  30, 30, 12 }, {  28, 28,  9 }, {  32, 32, 11 } },
		/* (d8,An,Xn) */ { {  18, 18,  9 }, {  26, 26, 11 }, {  26, 26, 11 }, {  26, 28, 12 }, {  30, 30, 12 }, {  32, 32, 14 }, {  30, 30, 11 }, {  34, 34, 13 } },
		/* (xxx).W    */ { {  16, 16,  6 }, {  24, 24,  8 }, {  24, 24,  8 }, {  24, 26,  9 }, {  28, 28,  9 }, {  30, 30, 11 }, {  28, 28,  8 }, {  32, 32, 10 } },
		/* (xxx).L    */ { {  20, 20,  6 }, {  28, 28,  8 }, {  28, 28,  8 }, {  28, 30,  9 }, {  32, 32,  9 }, {  34, 34, 11 }, {  32, 32,  8 }, {  36, 36, 10 } },
		/* (d16,PC)   */ { {  16, 16,  7 }, {  24, 24,  9 }, {  24, 24,  9 }, {  24, 26, 10 }, {  28, 28, 10 }, {  30, 30, 12 }, {  28, 28,  9 }, {  32, 32, 11 } },
		/* (d8,PC,Xn) */ { {  18, 18,  9 }, {  26, 26, 11 }, {  26, 26, 11 }, {  26, 28, 12 }, {  30, 30, 12 }, {  32, 32, 14 }, {  30, 30, 11 }, {  34, 34, 13 } },
		/* #imm       */ { {  12, 12,  6 }, {  20, 20,  8 }, {  20, 20,  8 }, {  20, 22,  9 }, {  24, 24,  9 }, {  26, 26, 11 }, {  24, 24,  8 }, {  28, 28, 10 } },
	},
};

// MOVEA <ea>,An.
constexpr ea_cycles movea_cycles = {
	//                       byte             word             long
	/* Dn         */ {      NO       , {   4,  4,  2 }, {   4,  4,  2 } },
	/* An         */ {      NO       , {   4,  4,  2 }, {   4,  4,  2 } },
	/* (An)       */ {      NO       , {   8,  8,  6 }, {  12, 12,  6 } },
	/* (An)+      */ {      NO       , {   8,  8,  6 }, {  12, 12,  6 } },
	/* -(An)      */ {      NO       , {  10, 10,  7 }, {  14, 14,  7 } },
	/* (d16,An)   */ {      NO       , {  12, 12,  7 }, {  16, 16,  7 } },
	/* (d8,An,Xn) */ {      NO       , {  14, 14,  9 }, {  18, 18,  9 } },
	/* (xxx).W    */ {      NO       , {  12, 12,  6 }, {  16, 16,  6 } },
	/* (xxx).L    */ {      NO       , {  16, 16,  6 }, {  20, 20,  6 } },
	/* (d16,PC)   */ {      NO       , {  12, 12,  7 }, {  16, 16,  7 } },
	/* (d8,PC,Xn) */ {      NO       , {  14, 14,  9 }, {  18, 18,  9 } },
	/* #imm       */ {      NO       , {   8,  8,  4 }, {  12, 12,  6 } },
};

// MOVE <ea>,CCR.
constexpr ea_cycles1 move_to_ccr_cycles = {
	/* Dn         */ {  12, 12,  4 },
	/* An         */      NO       ,
	/* (An)       */ {  16, 16,  8 },
	/* (An)+      */ {  16, 16,  8 },
	/* -(An)      */ {  18, 18,  9 },
	/* (d16,An)   */ {  20, 20,  9 },
	/* (d8,An,Xn) */ {  22, 22, 11 },
	/* (xxx).W    */ {  20, 20,  8 },
	/* (xxx).L    */ {  24, 24,  8 },
	/* (d16,PC)   */ {  20, 20,  9 },
	/* (d8,PC,Xn) */ {  22, 22, 11 },
	/* #imm       */ {  16, 16,  6 },
};

// MOVE <ea>,SR.
constexpr ea_cycles1 move_to_sr_cycles = {
	/* Dn         */ {  12, 12,  8 },
	/* An         */      NO       ,
	/* (An)       */ {  16, 16, 12 },
	/* (An)+      */ {  16, 16, 12 },
	/* -(An)      */ {  18, 18, 13 },
	/* (d16,An)   */ {  20, 20, 13 },
	/* (d8,An,Xn) */ {  22, 22, 15 },
	/* (xxx).W    */ {  20, 20, 12 },
	/* (xxx).L    */ {  24, 24, 12 },
	/* (d16,PC)   */ {  20, 20, 13 },
	/* (d8,PC,Xn) */ {  22, 22, 15 },
	/* #imm       */ {  16, 16, 10 },
};

// MOVE SR,<ea>.
constexpr ea_cycles1 move_from_sr_cycles = {
	/* Dn         */ {   6,  4,  8 },
	/* An         */      NO       ,
	/* (An)       */ {  12, 12, 12 },
	/* (An)+      */ {  12, 12, 12 },
	/* -(An)      */ {  14, 14, 13 },
	/* (d16,An)   */ {  16, 16, 13 },
	/* (d8,An,Xn) */ {  18, 18, 15 },
	/* (xxx).W    */ {  16, 16, 12 },
	/* (xxx).L    */ {  20, 20, 12 },
	/* (d16,PC)   */      NO       ,
	/* (d8,PC,Xn) */      NO       ,
	/* #imm       */      NO       ,
};

// MOVE CCR,<ea> (68010 and later).
constexpr ea_cycles1 move_from_ccr_cycles = {
	/* Dn         */ {   0,  4,  4 },
	/* An         */      NO       ,
	/* (An)       */ {   0, 12,  8 },
	/* (An)+      */ {   0, 12,  8 },
	/* -(An)      */ {   0, 14,  9 },
	/* (d16,An)   */ {   0, 16,  9 },
	/* (d8,An,Xn) */ {   0, 18, 11 },
	/* (xxx).W    */ {   0, 16,  8 },
	/* (xxx).L    */ {   0, 20,  8 },
	/* (d16,PC)   */      NO       ,
	/* (d8,PC,Xn) */      NO       ,
	/* #imm       */      NO       ,
};

// Scc <ea>; ST Dn has a row of its own, and a true condition on Dn adds its cycles in the handler.
constexpr ea_cycles1 scc_cycles = {
	/* Dn         */ {   4,  4,  4 },
	/* An         */      NO       ,
	/* (An)       */ {  12, 12, 10 },
	/* (An)+      */ {  12, 12, 10 },
	/* -(An)      */ {  14, 14, 11 },
	/* (d16,An)   */ {  16, 16, 11 },
	/* (d8,An,Xn) */ {  18, 18, 13 },
	/* (xxx).W    */ {  16, 16, 10 },
	/* (xxx).L    */ {  20, 20, 10 },
	/* (d16,PC)   */      NO       ,
	/* (d8,PC,Xn) */      NO       ,
	/* #imm       */      NO       ,
};

// JMP <ea>.
constexpr ea_cycles1 jmp_cycles = {
	/* Dn         */      NO       ,
	/* An         */      NO       ,
	/* (An)       */ {   8,  8,  4 },
	/* (An)+      */      NO       ,
	/* -(An)      */      NO       ,
	/* (d16,An)   */ {  10, 10,  5 },
	/* (d8,An,Xn) */ {  14, 14,  7 },
	/* (xxx).W    */ {  10, 10,  4 },
	/* (xxx).L    */ {  12, 12,  4 },
	/* (d16,PC)   */ {  10, 10,  5 },
	/* (d8,PC,Xn) */ {  14, 14,  7 },
	/* #imm       */      NO       ,
};

// JSR <ea>.
constexpr ea_cycles1 jsr_cycles = {
	/* Dn         */      NO       ,
	/* An         */      NO       ,
	/* (An)       */ {  16, 16,  4 },
	/* (An)+      */      NO       ,
	/* -(An)      */      NO       ,
	/* (d16,An)   */ {  18, 18,  5 },
	/* (d8,An,Xn) */ {  22, 22,  7 },
	/* (xxx).W    */ {  18, 18,  4 },
	/* (xxx).L    */ {  20, 20,  4 },
	/* (d16,PC)   */ {  18, 18,  5 },
	/* (d8,PC,Xn) */ {  22, 22,  7 },
	/* #imm       */      NO       ,
};

// ADD and SUB <ea>,Dn.
constexpr ea_cycles arith_ea_dn_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   8,  6,  2 } },
	/* An         */ {      NO       , {   4,  4,  2 }, {   8,  6,  2 } },
	/* (An)       */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* (An)+      */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* -(An)      */ { {  10, 10,  7 }, {  10, 10,  7 }, {  16, 16,  7 } },
	/* (d16,An)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,An,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* (xxx).W    */ { {  12, 12,  6 }, {  12, 12,  6 }, {  18, 18,  6 } },
	/* (xxx).L    */ { {  16, 16,  6 }, {  16, 16,  6 }, {  22, 22,  6 } },
	/* (d16,PC)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,PC,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* #imm       */ { {   8,  8,  4 }, {   8,  8,  4 }, {  16, 14,  6 } },
};

// ADD and SUB Dn,<ea>.
constexpr ea_cycles arith_dn_ea_cycles = {
	//                       byte             word             long
	/* Dn         */ {      NO       ,      NO       ,      NO        },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* (An)+      */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* -(An)      */ { {  14, 14,  9 }, {  14, 14,  9 }, {  22, 22,  9 } },
	/* (d16,An)   */ { {  16, 16,  9 }, {  16, 16,  9 }, {  24, 24,  9 } },
	/* (d8,An,Xn) */ { {  18, 18, 11 }, {  18, 18, 11 }, {  26, 26, 11 } },
	/* (xxx).W    */ { {  16, 16,  8 }, {  16, 16,  8 }, {  24, 24,  8 } },
	/* (xxx).L    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  28, 28,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// ADDA and SUBA <ea>,An.
constexpr ea_cycles arith_a_cycles = {
	//                       byte             word             long
	/* Dn         */ {      NO       , {   8,  8,  2 }, {   8,  6,  2 } },
	/* An         */ {      NO       , {   8,  8,  2 }, {   8,  6,  2 } },
	/* (An)       */ {      NO       , {  12, 12,  6 }, {  14, 14,  6 } },
	/* (An)+      */ {      NO       , {  12, 12,  6 }, {  14, 14,  6 } },
	/* -(An)      */ {      NO       , {  14, 14,  7 }, {  16, 16,  7 } },
	/* (d16,An)   */ {      NO       , {  16, 16,  7 }, {  18, 18,  7 } },
	/* (d8,An,Xn) */ {      NO       , {  18, 18,  9 }, {  20, 20,  9 } },
	/* (xxx).W    */ {      NO       , {  16, 16,  6 }, {  18, 18,  6 } },
	/* (xxx).L    */ {      NO       , {  20, 20,  6 }, {  22, 22,  6 } },
	/* (d16,PC)   */ {      NO       , {  16, 16,  7 }, {  18, 18,  7 } },
	/* (d8,PC,Xn) */ {      NO       , {  18, 18,  9 }, {  20, 20,  9 } },
	/* #imm       */ {      NO       , {  12, 12,  4 }, {  16, 14,  6 } },
};

// ADDI and SUBI #imm,<ea>.
constexpr ea_cycles arith_imm_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   8,  8,  2 }, {   8,  8,  2 }, {  16, 14,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* (An)+      */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* -(An)      */ { {  18, 18,  9 }, {  18, 18,  9 }, {  30, 30,  9 } },
	/* (d16,An)   */ { {  20, 20,  9 }, {  20, 20,  9 }, {  32, 32,  9 } },
	/* (d8,An,Xn) */ { {  22, 22, 11 }, {  22, 22, 11 }, {  34, 34, 11 } },
	/* (xxx).W    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  32, 32,  8 } },
	/* (xxx).L    */ { {  24, 24,  8 }, {  24, 24,  8 }, {  36, 36,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// ADDQ and SUBQ #q,<ea>.
constexpr ea_cycles arith_quick_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   8,  8,  2 } },
	/* An         */ {      NO       , {   8,  4,  2 }, {   8,  8,  2 } },
	/* (An)       */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* (An)+      */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* -(An)      */ { {  14, 14,  9 }, {  14, 14,  9 }, {  22, 22,  9 } },
	/* (d16,An)   */ { {  16, 16,  9 }, {  16, 16,  9 }, {  24, 24,  9 } },
	/* (d8,An,Xn) */ { {  18, 18, 11 }, {  18, 18, 11 }, {  26, 26, 11 } },
	/* (xxx).W    */ { {  16, 16,  8 }, {  16, 16,  8 }, {  24, 24,  8 } },
	/* (xxx).L    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  28, 28,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// CMP <ea>,Dn.
constexpr ea_cycles cmp_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   6,  6,  2 } },
	/* An         */ {      NO       , {   4,  4,  2 }, {   6,  6,  2 } },
	/* (An)       */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* (An)+      */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* -(An)      */ { {  10, 10,  7 }, {  10, 10,  7 }, {  16, 16,  7 } },
	/* (d16,An)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,An,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* (xxx).W    */ { {  12, 12,  6 }, {  12, 12,  6 }, {  18, 18,  6 } },
	/* (xxx).L    */ { {  16, 16,  6 }, {  16, 16,  6 }, {  22, 22,  6 } },
	/* (d16,PC)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,PC,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* #imm       */ { {   8,  8,  4 }, {   8,  8,  4 }, {  14, 14,  6 } },
};

// CMPA <ea>,An.
constexpr ea_cycles cmpa_cycles = {
	//                       byte             word             long
	/* Dn         */ {      NO       , {   6,  6,  4 }, {   6,  6,  4 } },
	/* An         */ {      NO       , {   6,  6,  4 }, {   6,  6,  4 } },
	/* (An)       */ {      NO       , {  10, 10,  8 }, {  14, 14,  8 } },
	/* (An)+      */ {      NO       , {  10, 10,  8 }, {  14, 14,  8 } },
	/* -(An)      */ {      NO       , {  12, 12,  9 }, {  16, 16,  9 } },
	/* (d16,An)   */ {      NO       , {  14, 14,  9 }, {  18, 18,  9 } },
	/* (d8,An,Xn) */ {      NO       , {  16, 16, 11 }, {  20, 20, 11 } },
	/* (xxx).W    */ {      NO       , {  14, 14,  8 }, {  18, 18,  8 } },
	/* (xxx).L    */ {      NO       , {  18, 18,  8 }, {  22, 22,  8 } },
	/* (d16,PC)   */ {      NO       , {  14, 14,  9 }, {  18, 18,  9 } },
	/* (d8,PC,Xn) */ {      NO       , {  16, 16, 11 }, {  20, 20, 11 } },
	/* #imm       */ {      NO       , {  10, 10,  6 }, {  14, 14,  8 } },
};

// CMPI #imm,<ea>; the PC-relative forms are the 68020 family's.
constexpr ea_cycles cmpi_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   8,  8,  2 }, {   8,  8,  2 }, {  14, 12,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  12, 12,  6 }, {  12, 12,  6 }, {  20, 20,  6 } },
	/* (An)+      */ { {  12, 12,  6 }, {  12, 12,  6 }, {  20, 20,  6 } },
	/* -(An)      */ { {  14, 14,  7 }, {  14, 14,  7 }, {  22, 22,  7 } },
	/* (d16,An)   */ { {  16, 16,  7 }, {  16, 16,  7 }, {  24, 24,  7 } },
	/* (d8,An,Xn) */ { {  18, 18,  9 }, {  18, 18,  9 }, {  26, 26,  9 } },
	/* (xxx).W    */ { {  16, 16,  6 }, {  16, 16,  6 }, {  24, 24,  6 } },
	/* (xxx).L    */ { {  20, 20,  6 }, {  20, 20,  6 }, {  28, 28,  6 } },
	/* (d16,PC)   */ { {   0,  0,  7 }, {   0,  0,  7 }, {   0,  0,  7 } },
	/* (d8,PC,Xn) */ { {   0,  0,  9 }, {   0,  0,  9 }, {   0,  0,  9 } },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// TST <ea>; An, PC-relative and immediate operands are the 68020 family's.
constexpr ea_cycles tst_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   4,  4,  2 } },
	/* An         */ {      NO       , {   0,  0,  2 }, {   0,  0,  2 } },
	/* (An)       */ { {   8,  8,  6 }, {   8,  8,  6 }, {  12, 12,  6 } },
	/* (An)+      */ { {   8,  8,  6 }, {   8,  8,  6 }, {  12, 12,  6 } },
	/* -(An)      */ { {  10, 10,  7 }, {  10, 10,  7 }, {  14, 14,  7 } },
	/* (d16,An)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  16, 16,  7 } },
	/* (d8,An,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  18, 18,  9 } },
	/* (xxx).W    */ { {  12, 12,  6 }, {  12, 12,  6 }, {  16, 16,  6 } },
	/* (xxx).L    */ { {  16, 16,  6 }, {  16, 16,  6 }, {  20, 20,  6 } },
	/* (d16,PC)   */ { {   0,  0,  7 }, {   0,  0,  7 }, {   0,  0,  7 } },
	/* (d8,PC,Xn) */ { {   0,  0,  9 }, {   0,  0,  9 }, {   0,  0,  9 } },
	/* #imm       */ { {   0,  0,  6 }, {   0,  0,  6 }, {   0,  0,  6 } },
};

// AND and OR <ea>,Dn.
constexpr ea_cycles logic_ea_dn_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   8,  6,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* (An)+      */ { {   8,  8,  6 }, {   8,  8,  6 }, {  14, 14,  6 } },
	/* -(An)      */ { {  10, 10,  7 }, {  10, 10,  7 }, {  16, 16,  7 } },
	/* (d16,An)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,An,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* (xxx).W    */ { {  12, 12,  6 }, {  12, 12,  6 }, {  18, 18,  6 } },
	/* (xxx).L    */ { {  16, 16,  6 }, {  16, 16,  6 }, {  22, 22,  6 } },
	/* (d16,PC)   */ { {  12, 12,  7 }, {  12, 12,  7 }, {  18, 18,  7 } },
	/* (d8,PC,Xn) */ { {  14, 14,  9 }, {  14, 14,  9 }, {  20, 20,  9 } },
	/* #imm       */ { {   8,  8,  4 }, {   8,  8,  4 }, {  16, 14,  6 } },
};

// AND, OR and EOR Dn,<ea>; the Dn row is EOR's.
constexpr ea_cycles logic_dn_ea_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   4,  4,  2 }, {   4,  4,  2 }, {   8,  6,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* (An)+      */ { {  12, 12,  8 }, {  12, 12,  8 }, {  20, 20,  8 } },
	/* -(An)      */ { {  14, 14,  9 }, {  14, 14,  9 }, {  22, 22,  9 } },
	/* (d16,An)   */ { {  16, 16,  9 }, {  16, 16,  9 }, {  24, 24,  9 } },
	/* (d8,An,Xn) */ { {  18, 18, 11 }, {  18, 18, 11 }, {  26, 26, 11 } },
	/* (xxx).W    */ { {  16, 16,  8 }, {  16, 16,  8 }, {  24, 24,  8 } },
	/* (xxx).L    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  28, 28,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// ANDI #imm,<ea>.
constexpr ea_cycles andi_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   8,  8,  2 }, {   8,  8,  2 }, {  14, 14,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* (An)+      */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* -(An)      */ { {  18, 18,  9 }, {  18, 18,  9 }, {  30, 30,  9 } },
	/* (d16,An)   */ { {  20, 20,  9 }, {  20, 20,  9 }, {  32, 32,  9 } },
	/* (d8,An,Xn) */ { {  22, 22, 11 }, {  22, 22, 11 }, {  34, 34, 11 } },
	/* (xxx).W    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  32, 32,  8 } },
	/* (xxx).L    */ { {  24, 24,  8 }, {  24, 24,  8 }, {  36, 36,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};

// ORI and EORI #imm,<ea>.
constexpr ea_cycles ori_eori_cycles = {
	//                       byte             word             long
	/* Dn         */ { {   8,  8,  2 }, {   8,  8,  2 }, {  16, 14,  2 } },
	/* An         */ {      NO       ,      NO       ,      NO        },
	/* (An)       */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* (An)+      */ { {  16, 16,  8 }, {  16, 16,  8 }, {  28, 28,  8 } },
	/* -(An)      */ { {  18, 18,  9 }, {  18, 18,  9 }, {  30, 30,  9 } },
	/* (d16,An)   */ { {  20, 20,  9 }, {  20, 20,  9 }, {  32, 32,  9 } },
	/* (d8,An,Xn) */ { {  22, 22, 11 }, {  22, 22, 11 }, {  34, 34, 11 } },
	/* (xxx).W    */ { {  20, 20,  8 }, {  20, 20,  8 }, {  32, 32,  8 } },
	/* (xxx).L    */ { {  24, 24,  8 }, {  24, 24,  8 }, {  36, 36,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO       ,      NO        },
};


// clang-format on

// The MOVE grid against its rule: on the 68000, 4 plus the source's
// address-calculation time plus the destination's time (the 68010 takes 2
// more for a long into -(An)); on the 68020 family, 2 + S + D.
constexpr bool move_cycles_follow_rule()
{
	// The first two pairs of arrays are the 68000's extra times, by source row and by destination
	// column. The Dn and An sources and the Dn destination cost nothing beyond the base of 4.
	constexpr uint8_t ea_bw[EA_ROWS] = { 0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4 };
	constexpr uint8_t ea_l[EA_ROWS] = { 0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8 };
	constexpr uint8_t dst_bw[8] = { 0, 4, 4, 4, 8, 10, 8, 12 };
	constexpr uint8_t dst_l[8] = { 0, 8, 8, 8, 12, 14, 12, 16 };
	// The 68020 family's source and destination times, the same for all sizes except a long
	// immediate, which the check below raises from 2 to 4.
	constexpr uint8_t s020[EA_ROWS] = { 0, 0, 4, 4, 5, 5, 7, 4, 4, 5, 7, 2 };
	constexpr uint8_t d020[8] = { 0, 2, 2, 3, 3, 5, 2, 4 };
	for (int l = 0; l < 2; l++)
		for (int r = 0; r < EA_ROWS; r++)
			for (int d = 0; d < 8; d++)
			{
				// Worked case, MOVE.L #imm,-(An): 4 + 8 + 8 = 20 on the 68000, 2 more on the 68010
				// for the long predecrement, column 3, and 2 + 4 + 3 = 9 on the 68020. The grid
				// holds 20, 22, 9.
				const cyc c = move_cycles[l][r][d];
				const int c000 = 4 + (l ? ea_l[r] + dst_l[d] : ea_bw[r] + dst_bw[d]);
				const int c020 = 2 + (l && r == R_IMM ? 4 : s020[r]) + d020[d];
				if (c.c000 != c000 || c.c010 != c000 + (l && d == 3 ? 2 : 0) || c.c020 != c020)
					return false;
			}
	return true;
}
// The rule runs in the compiler, so a mistyped cell in the grid stops the build. A deliberate
// change of a cell has to change the rule with it.
static_assert(move_cycles_follow_rule(), "MOVE cycles");
static_assert(move_cycles[0][R_DN][move_column(DN)].c000 == 4 && move_cycles[0][R_DN][move_column(DN)].c020 == 2,
              "MOVE.B D0,D1");
// By the rule: 4 + 8 + 8 = 20, plus 2 on the 68010, and 2 + 4 + 3 = 9. Checking through
// move_column also pins the mapping from mode to column.
static_assert(move_cycles[1][R_PI][move_column(PD)].c000 == 20 && move_cycles[1][R_PI][move_column(PD)].c010 == 22 &&
                  move_cycles[1][R_PI][move_column(PD)].c020 == 9,
              "MOVE.L (A0)+,-(A1)");
// By the rule: 4 + 10 + 12 = 26 on the 68000 and 68010, and 2 + 7 + 4 = 13 on the 68020.
static_assert(move_cycles[0][R_PCIX][move_column(AL)].c000 == 26 && move_cycles[0][R_PCIX][move_column(AL)].c010 == 26 &&
                  move_cycles[0][R_PCIX][move_column(AL)].c020 == 13,
              "MOVE.W (d8,PC,Xn),(xxx).L");
// The tables outside the MOVE grid have no rule to test them, so these assertions sample cells
// whose rows, sizes or CPU columns are easily swapped.
static_assert(arith_ea_dn_cycles[R_DN][2].c000 == 8 && arith_ea_dn_cycles[R_DN][2].c010 == 6, "ADD.L Dn,Dn");
static_assert(arith_imm_cycles[R_AL][2].c000 == 36 && arith_quick_cycles[R_AN][1].c010 == 4, "ADDI.L, ADDQ.W An");
static_assert(arith_ea_dn_cycles[R_PCIX][1].c020 == 9 && arith_ea_dn_cycles[R_IMM][2].c020 == 6 &&
                  arith_dn_ea_cycles[R_DI][2].c020 == 9,
              "the 68020 family's ADD");
// This 68000 figure is the one cell in which the two tables differ, and the reason that ANDI does
// not share the table of ORI and EORI.
static_assert(andi_cycles[R_DN][2].c000 == 14 && ori_eori_cycles[R_DN][2].c000 == 16, "ANDI.L and ORI.L to Dn");
static_assert(cmpi_cycles[R_DN][2].c010 == 12 && tst_cycles[R_AN][1].c000 == 0 && tst_cycles[R_AN][1].c020 == 2,
              "CMPI.L Dn, TST An");
static_assert(jsr_cycles[R_IX].c000 == 22 && scc_cycles[R_AL].c020 == 10 && move_from_sr_cycles[R_DN].c010 == 4,
              "JSR, Scc and MOVE from SR");


// Each row pairs a handler with a match value and a mask, whose zero bits are free: TRAP under
// 0xfff0 takes 0x4e40 to 0x4e4f. Line A and line F each claim a whole block of 4096 opcodes.
void rows_default(row_builder &b)
{
	b.add(op_line_a, 0xa000, 0xf000, line_af_cycles);
	b.add(op_line_f, 0xf000, 0xf000, line_af_cycles);
	b.add(op_illegal, 0x4afc, 0xffff, illegal_cycles);
	b.add(op_trap, 0x4e40, 0xfff0, trap_cycles);
	b.add(op_nop, 0x4e71, 0xffff, nop_cycles);
	// The list of modes is walked at compile time. mc carries the mode in its type, so M is a
	// constant that can select a handler instance and a table cell. The same pattern builds the
	// other rows by mode and, through each_size, by size.
	each(data11(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_chk<2, M>, 0x4180, 0xf1c0, M, cell<M, 2>(chk_cycles));
		// The long form is entered whatever the CPU; op_chk rejects it on the older ones, for
		// which the table has zeros in the long column.
		b.add_ea(op_chk<4, M>, 0x4100, 0xf1c0, M, cell<M, 4>(chk_cycles));
	});
}

// Builds one row for each legal combination of size, destination mode and source mode. The source
// sits in the usual low six bits and is left to add_ea, while the destination field is composed
// here.
void rows_move(row_builder &b)
{
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		// MOVE has a size code of its own in bits 13-12, with 1 for byte, 3 for word and 2 for
		// long, so size_bits cannot be used.
		constexpr uint32_t size = S == 1 ? 0x1000 : S == 2 ? 0x3000 : 0x2000;
		const auto destinations = [&](auto dmc) {
			constexpr int DM = decltype(dmc)::value;
			const uint32_t dfield = ea_field(DM);
			// MOVE stores its destination field with the halves swapped, register in bits 11-9 and
			// mode in bits 8-6. The field for (xxx).L, mode 7 with register 1, turns into 0x0200 |
			// 0x01c0 = 0x03c0.
			const uint32_t dbits = ((dfield & 7) << 9) | ((dfield >> 3) << 6);
			// Modes such as (xxx).W and (xxx).L are told apart by their register bits, so those
			// bits must match too. For the others the register number is free and stays out of the
			// mask.
			const uint32_t dmask = ea_fixed(DM) ? 0x0fc0 : 0x01c0;
			const auto sources = [&](auto smc) {
				constexpr int SM = decltype(smc)::value;
				b.add_ea(op_move<S, SM, DM>, size | dbits, 0xf000 | dmask, SM,
				         move_cycles[S == 4][ea_row_of(SM)][move_column(DM)]);
			};
			// Byte operations cannot use An as a source. Their lists instead add separate A7 forms
			// of (An)+ and -(An), since a byte step on the stack pointer is 2.
			if constexpr (S == 1)
				each(data13b(), sources);
			else
				each(all12(), sources);
		};
		if constexpr (S == 1)
			each(dalt10b(), destinations);
		else
			each(dalt8(), destinations);
		// MOVEA takes the destination mode 001, which the MOVE destinations above leave out. It
		// exists for word and long only.
		if constexpr (S != 1)
			each(all12(), [&](auto smc) {
				constexpr int SM = decltype(smc)::value;
				b.add_ea(op_movea<S, SM>, size | 0x0040, 0xf1c0, SM, cell<SM, S>(movea_cycles));
			});
	});
	b.add(op_moveq, 0x7000, 0xf100, moveq_cycles);
	each(data11(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_move_to_ccr<M>, 0x44c0, 0xffc0, M, cell<M>(move_to_ccr_cycles));
		b.add_ea(op_move_to_sr<M>, 0x46c0, 0xffc0, M, cell<M>(move_to_sr_cycles));
	});
	// The destinations of these two must be writable, so the PC-relative and immediate modes
	// allowed for the moves to CCR and SR are absent. Both write a word, hence the list without
	// the byte forms for A7.
	each(dalt8(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_move_from_sr<M>, 0x40c0, 0xffc0, M, cell<M>(move_from_sr_cycles));
		b.add_ea(op_move_from_ccr<M>, 0x42c0, 0xffc0, M, cell<M>(move_from_ccr_cycles));
	});
	// Bit 3 of the opcode gives the direction: clear for An to USP, set for USP to An.
	b.add(op_move_usp<true>, 0x4e60, 0xfff8, move_usp_cycles);
	b.add(op_move_usp<false>, 0x4e68, 0xfff8, move_usp_cycles);
}

// Enters the Bcc, DBcc and Scc rows of one condition, which sits in opcode bits 11-8.
template<int CC> void rows_condition(row_builder &b)
{
	const uint32_t c = uint32_t(CC) << 8;
	// In the branch group the codes 0 and 1 mean BRA and BSR, which rows_flow enters itself. DBcc
	// and Scc use all 16 conditions.
	if constexpr (CC >= 2)
	{
		// This row spans all low bytes, including 0x00 and 0xff, which the next two rows also
		// claim with a full mask for the word and long displacements. The fully masked rows have
		// to win for those two opcodes.
		b.add(op_bcc8<CC>, 0x6000 | c, 0xff00, bcc_cycles);
		b.add(op_bcc16<CC>, 0x6000 | c, 0xffff, bcc_cycles);
		b.add(op_bcc32<CC>, 0x60ff | c, 0xffff, bcc_cycles);
	}
	// DBcc occupies the place that mode An would have among the Scc opcodes, which is why Scc has
	// rows for Dn and for memory but none for An.
	b.add(op_dbcc<CC>, 0x50c8 | c, 0xfff8, dbcc_cycles);
	b.add(op_scc<CC, DN>, 0x50c0 | c, 0xfff8, CC == 0 ? st_dn_cycles : cell<DN>(scc_cycles));
	each(malt9b(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_scc<CC, M>, 0x50c0 | c, 0xffc0, M, cell<M>(scc_cycles));
	});
}

// The fold over the comma operator calls rows_condition once for each number of the sequence, in
// rising order.
template<int... CCs> void rows_conditions(row_builder &b, std::integer_sequence<int, CCs...>)
{
	(rows_condition<CCs>(b), ...);
}

// BRA and BSR follow the pattern of Bcc: the byte form covers a full block of 256 opcodes, and low
// bytes 0x00 and 0xff name the word and long forms. JMP and JSR accept control modes only, those
// that give an address without stepping a register.
void rows_flow(row_builder &b)
{
	b.add(op_bra8, 0x6000, 0xff00, bra_cycles);
	b.add(op_bsr8, 0x6100, 0xff00, bsr_cycles);
	b.add(op_bra16, 0x6000, 0xffff, bra_cycles);
	b.add(op_bsr16, 0x6100, 0xffff, bsr_cycles);
	b.add(op_bra32, 0x60ff, 0xffff, bra_cycles);
	b.add(op_bsr32, 0x61ff, 0xffff, bsr_cycles);
	rows_conditions(b, std::make_integer_sequence<int, 16>());
	each(control7(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_jmp<M>, 0x4ec0, 0xffc0, M, cell<M>(jmp_cycles));
		b.add_ea(op_jsr<M>, 0x4e80, 0xffc0, M, cell<M>(jsr_cycles));
	});
	b.add(op_rts, 0x4e75, 0xffff, rts_cycles);
	b.add(op_rtr, 0x4e77, 0xffff, rtr_cycles);
	b.add(op_rtd, 0x4e74, 0xffff, rtd_cycles);
}

// ADD and SUB have the same layout on two opcode lines, so a single template enters both.
// Immediate and quick forms lie outside those lines and choose their match values separately.
template<bool Sub> void rows_arith(row_builder &b)
{
	const uint32_t line = Sub ? 0x9000 : 0xd000;
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const auto ea_dn = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_arith_ea_dn<Sub, S, M>, line | size_bits(S), 0xf1c0, M, cell<M, S>(arith_ea_dn_cycles));
		};
		if constexpr (S == 1)
			each(data13b(), ea_dn);
		else
			each(all12(), ea_dn);
		// Bit 8 turns the direction round to Dn op <ea>. The register modes are left out, because
		// with this bit set those encodings belong to ADDX and SUBX.
		const auto dn_ea = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_arith_dn_ea<Sub, S, M>, line | 0x100 | size_bits(S), 0xf1c0, M,
			         cell<M, S>(arith_dn_ea_cycles));
		};
		if constexpr (S == 1)
			each(malt9b(), dn_ea);
		else
			each(malt7(), dn_ea);
		// The address forms use the free size code 3 in bits 7-6, and bit 8 then tells long from
		// word. There is no byte form.
		if constexpr (S != 1)
			each(all12(), [&](auto mc) {
				constexpr int M = decltype(mc)::value;
				b.add_ea(op_arith_a<Sub, S, M>, line | (S == 2 ? 0x00c0 : 0x01c0), 0xf1c0, M,
				         cell<M, S>(arith_a_cycles));
			});
		// immediate and quick forms
		const auto imm = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			// ADDI and SUBI have no register field in bits 11-9, so those bits are fixed by the
			// mask 0xffc0. The quick form keeps its data there and needs 0xf1c0.
			b.add_ea(op_arith_imm<Sub, false, S, M>, (Sub ? 0x0400 : 0x0600) | size_bits(S), 0xffc0, M,
			         cell<M, S>(arith_imm_cycles));
			b.add_ea(op_arith_imm<Sub, true, S, M>, (Sub ? 0x5100 : 0x5000) | size_bits(S), 0xf1c0, M,
			         cell<M, S>(arith_quick_cycles));
		};
		if constexpr (S == 1)
			each(dalt10b(), imm);
		else
		{
			each(dalt8(), imm);
			// An is a destination for ADDQ and SUBQ but not for ADDI and SUBI, so it is entered
			// apart from the shared list, and for word and long only.
			b.add_ea(op_arith_imm<Sub, true, S, AN>, (Sub ? 0x5100 : 0x5000) | size_bits(S), 0xf1c0, AN,
			         cell<AN, S>(arith_quick_cycles));
		}
	});
}

void rows_compare(row_builder &b)
{
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const auto cmp = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_cmp<S, M>, 0xb000 | size_bits(S), 0xf1c0, M, cell<M, S>(cmp_cycles));
		};
		if constexpr (S == 1)
			each(data13b(), cmp);
		else
			each(all12(), cmp);
		if constexpr (S != 1)
			each(all12(), [&](auto mc) {
				constexpr int M = decltype(mc)::value;
				b.add_ea(op_cmpa<S, M>, S == 2 ? 0xb0c0 : 0xb1c0, 0xf1c0, M, cell<M, S>(cmpa_cycles));
			});
		const auto cmpi = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_cmpi<S, M>, 0x0c00 | size_bits(S), 0xffc0, M, cell<M, S>(cmpi_cycles));
		};
		const auto tst = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_tst<S, M>, 0x4a00 | size_bits(S), 0xffc0, M, cell<M, S>(tst_cycles));
		};
		// The lists are written out because CMPI and TST accept PC-relative operands, which the
		// handlers refuse before the 68020. An and, for bytes, the A7 steps differ by size: TST.B
		// has no An form, while all12 brings it in for word and long.
		if constexpr (S == 1)
		{
			each(modes<DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL, PCDI, PCIX>(), cmpi);
			each(modes<DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL, PCDI, PCIX, IMM>(), tst);
		}
		else
		{
			each(modes<DN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX>(), cmpi);
			each(all12(), tst);
		}
		const cyc cm = cmpm_cycles[size_column(S)];
		b.add(op_cmpm<S>, 0xb108 | size_bits(S), 0xf1f8, cm);
		if constexpr (S == 1)
		{
			// These rows name the byte cases with A7 as Ay, as Ax and as both. All use the same
			// handler, which finds the step of 2 from the opcode itself.
			b.add(op_cmpm<S>, 0xb10f, 0xf1ff, cm);
			b.add(op_cmpm<S>, 0xbf08, 0xfff8, cm);
			b.add(op_cmpm<S>, 0xbf0f, 0xffff, cm);
		}
	});
}

// AND, OR and EOR share their immediate and Dn,<ea> shapes and differ in the opcode line, the
// match value of the immediate form and the timing table for it.
template<int Op> void rows_logic_op(row_builder &b)
{
	const uint32_t line = Op == OP_AND ? 0xc000 : Op == OP_OR ? 0x8000 : 0xb000;
	const uint32_t imm_match = Op == OP_AND ? 0x0200 : Op == OP_OR ? 0x0000 : 0x0a00;
	const ea_cycles &imm_cycles = Op == OP_AND ? andi_cycles : ori_eori_cycles;
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		// EOR has no <ea>,Dn form: on its line those encodings, with bit 8 clear, are CMP.
		if constexpr (Op != OP_EOR)
		{
			const auto ea_dn = [&](auto mc) {
				constexpr int M = decltype(mc)::value;
				b.add_ea(op_logic_ea_dn<Op, S, M>, line | size_bits(S), 0xf1c0, M, cell<M, S>(logic_ea_dn_cycles));
			};
			if constexpr (S == 1)
				each(data13b(), ea_dn);
			else
				each(data11(), ea_dn);
		}
		const auto dn_ea = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_logic_dn_ea<Op, S, M>, line | 0x100 | size_bits(S), 0xf1c0, M, cell<M, S>(logic_dn_ea_cycles));
		};
		// EOR Dn,Dn exists only in this direction. For AND and OR a register pair is encoded as
		// <ea>,Dn, and the codes with bit 8 set and a register mode are other instructions.
		if constexpr (Op == OP_EOR)
			dn_ea(std::integral_constant<int, DN>());
		if constexpr (S == 1)
			each(malt9b(), dn_ea);
		else
			each(malt7(), dn_ea);
		const auto imm = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_logic_imm<Op, S, M>, imm_match | size_bits(S), 0xffc0, M, cell<M, S>(imm_cycles));
		};
		if constexpr (S == 1)
			each(dalt10b(), imm);
		else
			each(dalt8(), imm);
	});
	// The immediate mode's field, 0x3c, makes no sense as a destination. With the byte size it
	// stands for CCR and with the word size, 0x7c, for SR.
	b.add(op_logic_ccr<Op>, imm_match | 0x3c, 0xffff, logic_ccr_sr_cycles);
	b.add(op_logic_sr<Op>, imm_match | 0x7c, 0xffff, logic_ccr_sr_cycles);
}

// Collects the rows of all instruction groups into one vector. The list may hold overlapping
// patterns, such as BRA.B under mask 0xff00 and BRA.W under 0xffff, so its length says nothing
// about the number of opcodes covered.
std::vector<m68k_opcode_row> build_rows()
{
	row_builder b;
	rows_default(b);
	rows_move(b);
	rows_flow(b);
	rows_arith<false>(b);
	rows_arith<true>(b);
	rows_compare(b);
	rows_logic_op<OP_AND>(b);
	rows_logic_op<OP_OR>(b);
	rows_logic_op<OP_EOR>(b);
	rows_system(b);
	rows_frames(b);
	rows_extended(b);
	rows_muldiv(b);
	rows_decimal(b);
	rows_rmw(b);
	rows_control(b);
	rows_shifts(b);
	rows_bits(b);
	rows_bitfields(b);
	rows_coprocessor(b);
	return b.rows;
}

// Entries by bits 5-0 of a full extension word.
// clang-format off
constexpr uint8_t ea_index_cycles[64] = {
	/* bd none     */ 0, 0,  0,  0,  0, 0,  0,  0,  0, 0,  0,  0,  0, 0,  0,  0,
	/* bd null     */ 0, 5,  7,  7,  0, 5,  7,  7,  0, 5,  7,  7,  0, 5,  7,  7,
	/* bd word     */ 2, 7,  9,  9,  0, 7,  9,  9,  0, 7,  9,  9,  0, 7,  9,  9,
	/* bd long     */ 6, 11, 13, 13, 0, 11, 13, 13, 0, 11, 13, 13, 0, 11, 13, 13,
};
// clang-format on
static_assert(ea_index_cycles[0x31] == 11 && ea_index_cycles[0x10] == 0 && ea_index_cycles[0x20] == 2,
              "full-format cycles");

} // anonymous namespace

// Resolves an indexed address from its extension words, adding to the base it is given. The first
// word selects the brief or the full format; in the full format a base displacement and then an
// outer displacement may follow, and they must be fetched in that order. pc ends after the last
// one used.
uint32_t ea_indexed(m68k_state *m, uint32_t base)
{
	const uint32_t ext = fetch_imm_16(m);
	// Bits 15-12 number D0-D7 and A0-A7 as one array of 16. Bit 11 selects the whole register;
	// otherwise its low word is sign-extended, so 0xfffe indexes backwards by 2.
	const auto index = [m, ext]() {
		const uint32_t x = m->dar[ext >> 12];
		return (ext & 0x800) ? x : sext<2>(x);
	};
	// The 68010 and older ignore bits 10-8, so no word can mean scaling or the full format. With
	// base 0x1000, D3 = 0x10 and extension word 0x3204 the result is 0x1014; a 68020 scales by 2
	// and gets 0x1024.
	if (cpu_is_010_or_less(m))
		return base + sext<1>(ext) + index();
	if ((ext & 0x100) == 0)
	{
		uint32_t x = index();
		if (cpu_is_020_plus(m))
			x <<= (ext >> 9) & 3;
		return base + sext<1>(ext) + x;
	}
	// The low six bits give the displacement size and the kind of indirection, on which the extra
	// time depends. A word displacement with preindexed indirection and a word outer displacement,
	// 0x22, costs 9.
	m->remaining_cycles -= ea_index_cycles[ext & 0x3f];
	// Bit 7 drops the base register and bit 6 the index. Each simply counts as zero, and the rest
	// of the calculation goes on unchanged.
	if (ext & 0x80)
		base = 0;
	const uint32_t x = (ext & 0x40) ? 0 : index() << ((ext >> 9) & 3);
	uint32_t bd = 0;
	// Bit 5 says that a base displacement follows, and bit 4 makes it a long rather than a
	// sign-extended word.
	if (ext & 0x20)
		bd = (ext & 0x10) ? fetch_imm_32(m) : sext<2>(fetch_imm_16(m));
	// Without indirection the sum is the address itself; no pointer is read and no outer
	// displacement is fetched.
	if ((ext & 7) == 0)
		return base + bd + x;
	uint32_t od = 0;
	if (ext & 2)
		od = (ext & 1) ? fetch_imm_32(m) : sext<2>(fetch_imm_16(m));
	// Bit 2 decides when the index is added. Set, the pointer is read at base + bd and the index
	// added to what it holds; clear, the index helps to locate the pointer. Extension word 0x3122
	// with base 0x2000, D3 = 8, displacement 0x10 and outer displacement 4 reads the pointer at
	// 0x2018 and adds 4.
	if (ext & 4)
		return bus_read_32(m, base + bd, data_fc(m)) + x + od;
	return bus_read_32(m, base + bd + x, data_fc(m)) + od;
}

// The rows are built on the first call and kept in a static vector that nothing changes
// afterwards, so the pointer in the returned list stays valid until the program ends.
m68k_row_list m68k_opcode_rows()
{
	static const std::vector<m68k_opcode_row> rows = build_rows();
	return { rows.data(), uint32_t(rows.size()) };
}

// op_illegal has internal linkage, and this function is how code elsewhere obtains its address,
// for example to compare it with a table entry.
m68k_handler m68k_illegal_handler()
{
	return op_illegal;
}
