// rspfe.cpp - classifies RSP instructions: branches and their targets,
// memory accesses and the scalar registers each reads and writes.
#include "emu/cpu/rsp/rspfe.h"
#include "emu/cpu/rsp/rspcore.h"

#include "emu/memdirect.h"

namespace {

// R0 gives an empty mask, so it is never recorded as a dependency or a result; field 5 gives 0x20.
inline uint32_t reg_bit(uint32_t field) { return field == 0 ? 0 : 1u << field; }

// The offset counts words from the instruction after the branch, and the sum is folded back into
// the 4 KB at 0x1000. From 0x1FFC with offset 1, 0x2004 becomes 0x1004.
inline uint32_t branch_target(const opcode_desc *desc, uint32_t op)
{
	// Sign extension makes backward branches work: 0xFFFF is -1, and pc + 4 - 4 is the branch
	// itself. The unsigned multiply then wraps harmlessly.
	const int32_t simm = int16_t(op & 0xFFFF);
	return ((desc->pc + 4 + uint32_t(simm) * 4) & 0xFFF) | 0x1000;
}

// A PC-relative branch; always taken ends the sequence.
void branch(opcode_desc *desc, uint32_t op, bool always)
{
	desc->flags |= always ? DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE : DESCFLAG_CONDITIONAL_BRANCH;
	desc->targetpc = branch_target(desc, op);
	desc->delayslots = 1;
	desc->skipslots = 0;
}

// For targets held in a register, known only at run time. The caller records the register that is
// read.
void jump_unknown(opcode_desc *desc)
{
	desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
	desc->targetpc = DRCFE_UNKNOWN_TARGET;
	desc->delayslots = 1;
}

// rs, rt and rd are register masks, not field numbers, so they can be ORed in directly. An
// all-zero word lands in the SLL case with both masks empty and so touches no register.
bool describe_special(opcode_desc *desc, uint32_t op, uint32_t rs, uint32_t rt, uint32_t rd)
{
	switch (op & 0x3F)
	{
	case 0: case 2: case 3:                   // SLL SRL SRA
		desc->regin[0] |= rt;
		desc->regout[0] |= rd;
		return true;
	case 4: case 6: case 7:                   // SLLV SRLV SRAV
	case 32: case 33: case 34: case 35:       // ADD ADDU SUB SUBU
	case 36: case 37: case 38: case 39:       // AND OR XOR NOR
	case 42: case 43:                         // SLT SLTU
		desc->regin[0] |= rs | rt;
		desc->regout[0] |= rd;
		return true;
	case 8:                                   // JR
		desc->regin[0] |= rs;
		jump_unknown(desc);
		return true;
	case 9:                                   // JALR
		desc->regin[0] |= rs;
		desc->regout[0] |= rd;
		jump_unknown(desc);
		return true;
	// Ends the sequence without a branch flag or a delay slot, unlike the jumps above.
	case 13:                                  // BREAK
		desc->flags |= DESCFLAG_END_SEQUENCE;
		desc->targetpc = DRCFE_UNKNOWN_TARGET;
		return true;
	default:
		return false;
	}
}

bool describe_regimm(opcode_desc *desc, uint32_t op, uint32_t rs, uint32_t rsfield)
{
	const uint32_t which = (op >> 16) & 31;
	switch (which)
	{
	case 0: case 1: case 16: case 17:         // BLTZ BGEZ BLTZAL BGEZAL
		desc->regin[0] |= rs;
		// The linking forms list R31 as written whether or not the branch is taken.
		if (which & 16)
			desc->regout[0] |= 1u << 31;
		// R0 reads as 0, so "R0 >= 0" always holds and BGEZ or BGEZAL on it becomes unconditional.
		// BLTZ on R0 stays conditional.
		branch(desc, op, (which & 1) != 0 && rsfield == 0);
		desc->skipslots = (op >> 17) & 1;
		return true;
	default:
		return false;
	}
}

} // namespace

// Flags and register masks are only ORed into desc, so bits already set there survive. A zero
// return can still leave opptr, length and cycles filled in.
int rsp_describe(void *param, opcode_desc *desc, const opcode_desc *)
{
	rsp_state *rsp = static_cast<rsp_state *>(param);
	const uint32_t op = direct_read_decrypted_dword(rsp->program, desc->physpc | 0x1000);
	// The descriptor keeps the instruction word itself, not a pointer to it.
	desc->opptr.w[0] = op;
	desc->length = 4;
	desc->cycles = 1;

	const uint32_t rsfield = (op >> 21) & 31, rtfield = (op >> 16) & 31;
	const uint32_t rs = reg_bit(rsfield), rt = reg_bit(rtfield), rd = reg_bit((op >> 11) & 31);
	switch (op >> 26)
	{
	case 0:  return describe_special(desc, op, rs, rt, rd);
	case 1:  return describe_regimm(desc, op, rs, rsfield);
	case 2:                                   // J
	case 3:                                   // JAL
		desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
		// Only the low ten bits of the jump index count: 0x0C000401 times 4, masked with 0xFFC, is
		// 4, giving 0x1004.
		desc->targetpc = ((op * 4) & 0xFFC) | 0x1000;
		desc->delayslots = 1;
		if ((op >> 26) == 3)
			desc->regout[0] |= 1u << 31;
		return true;
	case 4:                                   // BEQ
		// A register always equals itself, so its value does not matter: no input is recorded and
		// the branch is unconditional.
		if (rsfield != rtfield)
			desc->regin[0] |= rs | rt;
		branch(desc, op, rsfield == rtfield);
		return true;
	case 5:                                   // BNE
		desc->regin[0] |= rs | rt;
		branch(desc, op, false);
		return true;
	case 6:                                   // BLEZ
	case 7:                                   // BGTZ
		desc->regin[0] |= rs;
		// 0 <= 0 always holds, so BLEZ on R0 is unconditional; BGTZ on R0 stays conditional.
		branch(desc, op, (op >> 26) == 6 && rsfield == 0);
		return true;
	case 8: case 9: case 10: case 11: case 12: case 13: case 14:   // ADDI .. XORI
		desc->regin[0] |= rs;
		desc->regout[0] |= rt;
		return true;
	case 15:                                  // LUI
		desc->regout[0] |= rt;
		return true;
	case 16:                                  // COP0: MFC0, MTC0
	case 18:                                  // COP2: MFC2, CFC2, MTC2, CTC2
		// Field values 2 and 6 are accepted for COP2 only; on COP0 they fall through to the zero
		// return.
		if (rsfield == 0 || ((op >> 26) == 18 && rsfield == 2))
		{
			desc->regout[0] |= rt;
			return true;
		}
		if (rsfield == 4 || ((op >> 26) == 18 && rsfield == 6))
		{
			desc->regin[0] |= rt;
			return true;
		}
		return false;
	case 32: case 33: case 35: case 36: case 37: case 39:   // LB LH LW LBU LHU LWU
		desc->regin[0] |= rs;
		desc->regout[0] |= rt;
		desc->flags |= DESCFLAG_READS_MEMORY;
		return true;
	case 40: case 41: case 43:                // SB SH SW
		// rt is the value being stored, so it is an input here, not a result as in the loads.
		desc->regin[0] |= rs | rt;
		desc->flags |= DESCFLAG_WRITES_MEMORY;
		return true;
	// The rt field names a vector register here, so adding its mask would create a false scalar
	// dependency; the same goes for SWC2.
	case 50:                                  // LWC2
		desc->regin[0] |= rs;
		desc->flags |= DESCFLAG_READS_MEMORY;
		return true;
	case 58:                                  // SWC2
		desc->regin[0] |= rs;
		desc->flags |= DESCFLAG_WRITES_MEMORY;
		return true;
	default:
		return false;
	}
}
