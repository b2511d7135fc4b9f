// mips3fe.cpp - MIPS III/IV instruction describer.
#include "mips3fe.h"

#include "emu/cpu/mips/mips3com.h"
#include "emu/memdirect.h"

namespace {

// A failed fetch is described as a virtual no-op that faults: there is no instruction word to run,
// and the sequence ends there because nothing after it can be fetched through this page either.
constexpr uint32_t PAGE_FAULT_FLAGS = DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_CAN_CAUSE_EXCEPTION |
                                      DESCFLAG_PAGE_FAULT | DESCFLAG_VIRTUAL_NOOP | DESCFLAG_END_SEQUENCE;
// Pins the combined value, so renumbering one of these flags stops the build here.
static_assert(PAGE_FAULT_FLAGS == 0x49480, "page-fault flags");

constexpr uint32_t BRANCH_ENDS = DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
constexpr uint32_t LOAD = DESCFLAG_READS_MEMORY | DESCFLAG_CAN_CAUSE_EXCEPTION;
constexpr uint32_t STORE = DESCFLAG_WRITES_MEMORY | DESCFLAG_CAN_CAUSE_EXCEPTION;

// r0 gets no bit: it reads as zero and drops writes, so it must not create a dependency. gpr(0) is
// 0 and gpr(31) is 0x80000000.
uint32_t gpr(uint32_t reg) { return reg ? (1u << reg) : 0; }
// f0 is an ordinary register, so unlike gpr() this gives number 0 a bit: fpr(0) is 1.
uint32_t fpr(uint32_t reg) { return 1u << reg; }

// The instruction word split once by mips3_describe. The three bit members are masks for general
// registers (word 0 of regin and regout); floating-point operands are built from the plain numbers
// with fpr().
struct fields
{
	uint32_t op;
	uint32_t rs, rt, rd, sa, funct;
	uint32_t rsbit, rtbit, rdbit;
};

// Relies on the order of the flavor constants: each flavor numbered above MIPS3_TYPE_R4700 is
// taken to have the MIPS IV additions.
bool mips4(const mips3_state *mips) { return mips->flavor > MIPS3_TYPE_R4700; }

// Needs desc->pc and opptr.w[0] to be set already. The displacement counts words from the delay
// slot: at pc 0x1000 an immediate of 0xFFFF is -4 bytes, giving 0x1000 again. Callers with a
// branch-likely form set skipslots themselves afterwards.
void relative_branch(opcode_desc *desc, uint32_t flags)
{
	desc->flags |= flags;
	desc->targetpc = desc->pc + 4 + (int32_t(int16_t(desc->opptr.w[0])) * 4);
	desc->delayslots = 1;
}

// Major op 0, selected by funct. Masks and flags are OR-ed into desc, so each case adds just its
// own registers; a function with no case returns false and the word counts as an unknown opcode.
bool describe_special(const mips3_state *mips, opcode_desc *desc, const fields &f)
{
	switch (f.funct)
	{
		// Shifts by the sa field read rt alone. The all-zero word (NOP) lands here too, and since
		// r0 has no bit it ends up with no inputs and no outputs.
		case 0: case 2: case 3: case 56: case 58: case 59: case 60: case 62: case 63:
			desc->regin[0] |= f.rtbit;
			desc->regout[0] |= f.rdbit;
			return true;
		case 1:   // MOVF, MOVT
			if (!mips4(mips))
				return false;
			desc->regin[0] |= f.rsbit;
			desc->regin[2] |= MIPS3_REG_FCC;
			desc->regout[0] |= f.rdbit;
			return true;
		case 4: case 6: case 7: case 20: case 22: case 23:
		case 33: case 35: case 36: case 37: case 38: case 39: case 42: case 43: case 45: case 47:
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[0] |= f.rdbit;
			return true;
		case 8: case 9:   // JR, JALR
			desc->regin[0] |= f.rsbit;
			if (f.funct == 9)
				desc->regout[0] |= f.rdbit;
			desc->flags |= BRANCH_ENDS;
			// The target is a register's value, known at run time and not while describing.
			desc->targetpc = DRCFE_UNKNOWN_TARGET;
			desc->delayslots = 1;
			return true;
		case 10: case 11:   // MOVZ, MOVN
			if (!mips4(mips))
				return false;
			// rd is an input as well, because it keeps its old value when the condition fails.
			desc->regin[0] |= f.rsbit | f.rtbit | f.rdbit;
			desc->regout[0] |= f.rdbit;
			return true;
		case 12: case 13:   // SYSCALL, BREAK
			// The exception is certain here, so nothing after this instruction belongs to the
			// sequence.
			desc->flags |= DESCFLAG_WILL_CAUSE_EXCEPTION | DESCFLAG_END_SEQUENCE;
			return true;
		case 15:   // SYNC
			return true;
		case 16: case 18:   // MFHI, MFLO
			desc->regin[2] |= (f.funct == 16) ? MIPS3_REG_HI : MIPS3_REG_LO;
			desc->regout[0] |= f.rdbit;
			return true;
		case 17: case 19:   // MTHI, MTLO
			desc->regin[0] |= f.rsbit;
			desc->regout[2] |= (f.funct == 17) ? MIPS3_REG_HI : MIPS3_REG_LO;
			return true;
		case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
		{
			// MULT(U) 3, DIV(U) 35, DMULT(U) 7, DDIV(U) 67
			static const uint8_t cycles[4] = { 3, 35, 7, 67 };
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[2] |= MIPS3_REG_LO | MIPS3_REG_HI;
			// Signed and unsigned forms share an entry: DMULT is 28 and DMULTU 29, and both give
			// index 2, so 7 cycles. This replaces the one cycle set by mips3_describe.
			desc->cycles = cycles[(f.funct - 24) / 2];
			return true;
		}
		// These trap on signed overflow. The unsigned forms (33, 35, 45, 47) sit in the plain
		// group above because they wrap without an exception.
		case 32: case 34: case 44: case 46:   // ADD, SUB, DADD, DSUB
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[0] |= f.rdbit;
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			return true;
		case 48: case 49: case 50: case 51: case 52: case 54:   // traps
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			return true;
	}
	return false;
}

bool describe_regimm(opcode_desc *desc, const fields &f)
{
	switch (f.rt)
	{
		case 0: case 1: case 2: case 3:
		case 16: case 17: case 18: case 19:
			desc->regin[0] |= f.rsbit;
			// Bit 4 of rt marks the linking forms. r31 is written whether or not the branch is
			// taken, so it is an output in both cases.
			if (f.rt & 0x10)
				desc->regout[0] |= gpr(31);
			// BGEZ r0 and BGEZAL r0 always branch.
			relative_branch(desc, ((f.rt & 0xf) == 1 && f.rs == 0) ? BRANCH_ENDS : DESCFLAG_CONDITIONAL_BRANCH);
			// Bit 17 of the word is bit 1 of rt, the branch-likely forms (2, 3, 18, 19): their
			// delay slot is skipped when the branch is not taken.
			desc->skipslots = (desc->opptr.w[0] >> 17) & 1;
			return true;
		case 8: case 9: case 10: case 11: case 12: case 14:   // trap immediates
			desc->regin[0] |= f.rsbit;
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			return true;
	}
	return false;
}

bool describe_cop0(opcode_desc *desc, const fields &f)
{
	// Set before the selection, since each coprocessor 0 instruction can fault when the
	// coprocessor is not usable in the current mode.
	desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
	switch (f.rs)
	{
		case 0: case 1:   // MFC0, DMFC0
			desc->regout[0] |= f.rtbit;
			// Reading Count or Cause is charged 251 cycles in place of the default one.
			if (f.rd == COP0_Count || f.rd == COP0_Cause)
				desc->cycles = 251;
			return true;
		case 2:
			desc->regout[0] |= f.rtbit;
			return true;
		case 4: case 5:   // MTC0, DMTC0
			desc->regin[0] |= f.rtbit;
			if (f.rd == COP0_Cause)
				desc->flags |= MIPS3_DESC_SOFT_INTERRUPT;
			// What follows may run in another mode or with interrupts newly enabled, so the
			// sequence stops at a Status write.
			if (f.rd == COP0_Status)
				desc->flags |= MIPS3_DESC_CHANGES_MODE | DESCFLAG_END_SEQUENCE | MIPS3_DESC_EXPOSES_INTERRUPT;
			return true;
		case 6:
			desc->regin[0] |= f.rtbit;
			return true;
		case 8:   // BC0F, BC0T
			if (f.rt > 1)
				return false;
			relative_branch(desc, DESCFLAG_CONDITIONAL_BRANCH);
			return true;
	}
	// From 16 up the top bit of the field is set and the low 25 bits name the operation; anything
	// lower that had no case above does not exist.
	if (f.rs < 16)
		return false;
	switch (desc->opptr.w[0] & 0x01ffffff)
	{
		case 1: case 8: case 32:   // TLBR, TLBP, WAIT
			return true;
		case 2: case 6:   // TLBWI, TLBWR
			desc->flags |= MIPS3_DESC_CHANGES_TRANSLATION;
			return true;
		case 24:   // ERET
			// ERET has no delay slot, so delayslots is left alone here, unlike in the other
			// branches.
			desc->flags |= BRANCH_ENDS | MIPS3_DESC_EXPOSES_INTERRUPT;
			return true;
	}
	return false;
}

bool describe_cop1(const mips3_state *mips, opcode_desc *desc, const fields &f)
{
	// Coprocessor 1 reuses the integer fields under other names: rs selects the move or format,
	// and ft, fs and fd sit where rt, rd and sa are.
	const uint32_t ft = f.rt, fs = f.rd, fd = f.sa;
	switch (f.rs)
	{
		case 0: case 1:   // MFC1, DMFC1
			desc->regin[1] |= fpr(fs);
			desc->regout[0] |= f.rtbit;
			return true;
		case 2:
			desc->regout[0] |= f.rtbit;
			return true;
		case 4: case 5:   // MTC1, DMTC1
			desc->regin[0] |= f.rtbit;
			desc->regout[1] |= fpr(fs);
			return true;
		case 6:
			desc->regin[0] |= f.rtbit;
			return true;
		case 8:   // BC1F, BC1T, BC1FL, BC1TL
			desc->regin[2] |= MIPS3_REG_FCC;
			relative_branch(desc, DESCFLAG_CONDITIONAL_BRANCH);
			desc->skipslots = (desc->opptr.w[0] >> 17) & 1;
			return true;
	}
	if (f.rs < 16)
		return false;
	switch (f.funct)
	{
		case 0: case 1: case 2: case 3:
			desc->regin[1] |= fpr(fs) | fpr(ft);
			desc->regout[1] |= fpr(fd);
			return true;
		case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
		case 32: case 33: case 36: case 37:
			desc->regin[1] |= fpr(fs);
			desc->regout[1] |= fpr(fd);
			return true;
		case 17: case 18: case 19: case 21: case 22:
			if (!mips4(mips))
				return false;
			desc->regin[1] |= fpr(fs);
			// Function 17 tests a condition flag, 18 and 19 test general register rt, and 21 and
			// 22 take nothing besides fs.
			if (f.funct == 17)
				desc->regin[2] |= MIPS3_REG_FCC;
			else if (f.funct != 21 && f.funct != 22)
				desc->regin[0] |= f.rtbit;
			desc->regout[1] |= fpr(fd);
			return true;
		case 48: case 49: case 56: case 57:
			desc->regout[2] |= MIPS3_REG_FCC;
			return true;
		case 50: case 51: case 52: case 53: case 54: case 55: case 58: case 59: case 60: case 61: case 62: case 63:
			desc->regin[1] |= fpr(fs) | fpr(ft);
			desc->regout[2] |= MIPS3_REG_FCC;
			return true;
	}
	return false;
}

// Moves record just their general register, because the masks have no word for coprocessor 2
// registers.
bool describe_cop2(opcode_desc *desc, const fields &f)
{
	desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
	switch (f.rs)
	{
		case 0: case 1: case 2:
			desc->regout[0] |= f.rtbit;
			return true;
		case 4: case 5: case 6:
			desc->regin[0] |= f.rtbit;
			return true;
		case 8:
			if (f.rt > 1)
				return false;
			relative_branch(desc, DESCFLAG_CONDITIONAL_BRANCH);
			return true;
	}
	return false;
}

bool describe_cop1x(opcode_desc *desc, const fields &f)
{
	// The four-register layout: the rs field holds the third source fr in the multiply-add group,
	// and the base register in the indexed loads and stores.
	const uint32_t fr = f.rs, ft = f.rt, fs = f.rd, fd = f.sa;
	switch (f.funct)
	{
		case 0: case 1:   // LWXC1, LDXC1
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[1] |= fpr(fd);
			desc->flags |= LOAD;
			return true;
		case 8: case 9:   // SWXC1, SDXC1
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regin[1] |= fpr(fs);
			desc->flags |= STORE;
			return true;
		case 15:   // PREFX
			return true;
		case 32: case 33: case 40: case 41: case 48: case 49: case 56: case 57:
			desc->regin[1] |= fpr(fr) | fpr(fs) | fpr(ft);
			desc->regout[1] |= fpr(fd);
			return true;
	}
	return false;
}

bool describe_idt(opcode_desc *desc, const fields &f)
{
	switch (desc->opptr.w[0] & 0x1f)
	{
		case 0: case 1:   // MAD, MADU
			// The product is added to HI and LO, so both are inputs as well as outputs.
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regin[2] |= MIPS3_REG_LO | MIPS3_REG_HI;
			desc->regout[2] |= MIPS3_REG_LO | MIPS3_REG_HI;
			return true;
		case 2:   // MUL
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[0] |= f.rdbit;
			desc->cycles = 3;
			return true;
	}
	return false;
}

} // anonymous namespace

int mips3_describe(void *param, opcode_desc *desc, const opcode_desc *prev)
{
	(void)prev;
	mips3_state *mips = static_cast<mips3_state *>(param);

	// The fetch goes through address translation first. On failure the function still returns
	// true, and opptr, length and cycles are left as they came in.
	if (!mips3com_translate(mips, ADDRESS_SPACE_PROGRAM, 2, &desc->physpc))
	{
		desc->flags |= PAGE_FAULT_FLAGS;
		return true;
	}
	const uint32_t op = direct_read_decrypted_dword(mips->program, desc->physpc);
	// Stored before the dispatch because relative_branch and several describers read the word back
	// from opptr.
	desc->opptr.w[0] = op;
	desc->length = 4;
	desc->cycles = 1;

	fields f;
	f.op = op >> 26;
	f.rs = (op >> 21) & 31;
	f.rt = (op >> 16) & 31;
	f.rd = (op >> 11) & 31;
	f.sa = (op >> 6) & 31;
	f.funct = op & 63;
	f.rsbit = gpr(f.rs);
	f.rtbit = gpr(f.rt);
	f.rdbit = gpr(f.rd);

	switch (f.op)
	{
		case 0: return describe_special(mips, desc, f);
		case 1: return describe_regimm(desc, f);
		case 2: case 3:   // J, JAL
			if (f.op == 3)
				desc->regout[0] |= gpr(31);
			desc->flags |= BRANCH_ENDS;
			desc->targetpc = (desc->pc & 0xf0000000) | ((op & 0x03ffffff) << 2);
			desc->delayslots = 1;
			return true;
		case 4: case 20:   // BEQ, BEQL: one register twice always branches
			// Comparing a register with itself does not depend on its value, so no input is
			// recorded and the branch ends the sequence like a jump.
			if (f.rs == f.rt)
				relative_branch(desc, BRANCH_ENDS);
			else
			{
				desc->regin[0] |= f.rsbit | f.rtbit;
				relative_branch(desc, DESCFLAG_CONDITIONAL_BRANCH);
			}
			// Bit 4 of the major op separates BEQL (20) from BEQ (4); the likely form skips its
			// delay slot when not taken.
			desc->skipslots = (f.op >> 4) & 1;
			return true;
		case 5: case 21:   // BNE, BNEL
			desc->regin[0] |= f.rsbit | f.rtbit;
			relative_branch(desc, DESCFLAG_CONDITIONAL_BRANCH);
			desc->skipslots = (f.op >> 4) & 1;
			return true;
		case 6: case 22: case 7: case 23:   // BLEZ(L), BGTZ(L); BLEZ r0 always branches
			desc->regin[0] |= f.rsbit;
			// Bit 0 of the op is clear for BLEZ and BLEZL. Zero is less than or equal to zero, so
			// with r0 they are unconditional, while BGTZ on r0 stays described as conditional.
			relative_branch(desc, ((f.op & 1) == 0 && f.rs == 0) ? BRANCH_ENDS : DESCFLAG_CONDITIONAL_BRANCH);
			desc->skipslots = (f.op >> 4) & 1;
			return true;
		case 8: case 24:   // ADDI, DADDI
			desc->regin[0] |= f.rsbit;
			desc->regout[0] |= f.rtbit;
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			return true;
		case 9: case 10: case 11: case 12: case 13: case 14: case 25:
			desc->regin[0] |= f.rsbit;
			desc->regout[0] |= f.rtbit;
			return true;
		case 15:   // LUI
			desc->regout[0] |= f.rtbit;
			return true;
		case 16: return describe_cop0(desc, f);
		case 17: return describe_cop1(mips, desc, f);
		case 18: return describe_cop2(desc, f);
		case 19:
			if (!mips4(mips))
				return false;
			return describe_cop1x(desc, f);
		case 26: case 27: case 34: case 38:   // LDL, LDR, LWL, LWR merge into rt
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[0] |= f.rtbit;
			desc->flags |= LOAD;
			return true;
		case 28:
			if (mips->flavor != MIPS3_TYPE_R4650)
				return false;
			return describe_idt(desc, f);
		case 32: case 33: case 35: case 36: case 37: case 39: case 48: case 52: case 55:
			desc->regin[0] |= f.rsbit;
			desc->regout[0] |= f.rtbit;
			desc->flags |= LOAD;
			return true;
		case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 63:
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->flags |= STORE;
			return true;
		case 47:   // CACHE
			return true;
		case 49: case 53:   // LWC1, LDC1
			desc->regin[0] |= f.rsbit;
			desc->regout[1] |= fpr(f.rt);
			desc->flags |= LOAD;
			return true;
		case 50: case 54:   // LWC2, LDC2
			desc->regin[0] |= f.rsbit;
			desc->flags |= LOAD;
			return true;
		case 51:   // PREF
			return mips4(mips);
		case 56: case 60:   // SC, SCD
			// rt supplies the data and then receives the success flag, so it is both read and
			// written.
			desc->regin[0] |= f.rsbit | f.rtbit;
			desc->regout[0] |= f.rtbit;
			desc->flags |= STORE;
			return true;
		case 57: case 61:   // SWC1, SDC1
			desc->regin[0] |= f.rsbit;
			desc->regin[1] |= fpr(f.rt);
			desc->flags |= STORE;
			return true;
		case 58: case 62:   // SWC2, SDC2
			desc->regin[0] |= f.rsbit;
			desc->flags |= STORE;
			return true;
	}
	return false;
}
