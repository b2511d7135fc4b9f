// ppcfe.cpp - describes PowerPC instructions for the recompiler front end:
// validity per model, sequence and branch flags, cycles and register masks.
#include "ppcfe.h"

#include "emu/cpu/powerpc/ppccom.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

namespace {

// Decodes one opcode at a time into the opcode_desc that the front end passes in. ppcdrc_describe
// translates the address, fetches the word, sets a default of one cycle and switches on the
// primary opcode; opcodes 19, 31, 59 and 63 go on to a describe_ helper that decodes the extended
// opcode. Results gather by OR in desc: word 0 of regin and regout holds GPRs, word 1 FPRs, word 2
// CR bits, and word 3 XER, LR, CTR and FPSCR bits. These macros need a variable named desc in
// scope. A result of 0 means the model has no such instruction.
#define GPR(n) (desc->regin[0] |= 1u << (n))
// For operands where register number 0 stands for the constant zero, not r0, so no dependency on
// r0 is recorded. Update forms use plain GPR instead, since they reject rA = 0.
#define GPR0(n) ((n) != 0 ? GPR(n) : 0u)
#define GPROUT(n) (desc->regout[0] |= 1u << (n))
#define FPR(n) (desc->regin[1] |= 1u << (n))
#define FPROUT(n) (desc->regout[1] |= 1u << (n))
#define CRIN(m) (desc->regin[2] |= (m))
#define CROUT(m) (desc->regout[2] |= (m))
#define XIN(m) (desc->regin[3] |= (m))
#define XOUT(m) (desc->regout[3] |= (m))

inline int fD(uint32_t op) { return (op >> 21) & 31; }
inline int fA(uint32_t op) { return (op >> 16) & 31; }
inline int fB(uint32_t op) { return (op >> 11) & 31; }
inline int fC(uint32_t op) { return (op >> 6) & 31; }

bool is_601(const powerpc_state *ppc) { return ppc->model == PPC_MODEL_601; }
// Picks cycle counts only; whether an instruction exists is decided by the caps bits or by a
// direct model comparison.
bool is_603(const powerpc_state *ppc)
{
	return ppc->model == 0x00030000 || ppc->model == 0x00060103 || ppc->model == 0x00070000 ||
	       ppc->model == 0x00071202;
}
// Goes by exact model and only chooses the multiply timing, whereas the legality of 4xx
// instructions goes by PPC_CAP_4XX. A model that has the cap but is not listed here gets the
// general multiply count.
bool is_4xx(const powerpc_state *ppc)
{
	return ppc->model == 0x00200000 || ppc->model == 0x00200100 || ppc->model == 0x00200200 ||
	       ppc->model == 0x00201400 || ppc->model == 0x40110000;
}

// The MSR is not looked at here: the instruction is described the same way for user and supervisor
// code, and the exception flag covers the case where it runs in user mode.
void privileged(opcode_desc *desc) { desc->flags |= DESCFLAG_PRIVILEGED | DESCFLAG_CAN_CAUSE_EXCEPTION; }

// Rc: SO in, CR0 out.
void rc_so(opcode_desc *desc, uint32_t op)
{
	if (op & 1)
	{
		// CR0 receives a copy of SO beside the three comparison bits, so a recording instruction
		// depends on whoever last wrote SO.
		XIN(REGBIT_XER_SO);
		CROUT(ppc_crfield_mask(0));
	}
}

// Free when the previous instruction writes no CR bit.
uint32_t cheap(const opcode_desc *prev) { return (prev == nullptr || prev->regout[2] == 0) ? 0 : 1; }

// BO bit 0x10 means the CR bit is ignored and 0x04 means CTR is left alone; only with both set is
// the branch certain. BO 20 (0x14) is therefore unconditional and ends the sequence, while BO 16
// (0x10) still depends on CTR and lets the sequence run on into the fall-through.
void branch_flags(opcode_desc *desc, int bo)
{
	if ((bo & 0x14) == 0x14)
		desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
	else
		desc->flags |= DESCFLAG_CONDITIONAL_BRANCH;
}

// Adds what the BO field implies: a CR bit is read only if 0x10 is clear, and CTR is both read and
// written only if 0x04 is clear. LR counts as written whenever the link bit is set, whether or not
// the branch is taken. A branch that takes its target from LR or CTR must add that read itself.
void branch_regs(opcode_desc *desc, uint32_t op, int bo, int bi)
{
	if (!(bo & 0x10))
		CRIN(ppc_crbit_mask(bi));
	if (!(bo & 0x04))
	{
		XIN(REGBIT_CTR);
		XOUT(REGBIT_CTR);
	}
	if (op & 1)
		XOUT(REGBIT_LR);
}

// Needs prev because CR moves and CR logic cost nothing unless the instruction before them wrote
// CR. Cases that leave cycles alone keep the one cycle set by ppcdrc_describe.
bool describe_19(powerpc_state *ppc, uint32_t op, opcode_desc *desc, const opcode_desc *prev)
{
	const int bo = fD(op), bi = fA(op);
	switch ((op >> 1) & 0x3ff)
	{
		case 0:   // mcrf
			// A CR field number sits in the upper three bits of a five-bit operand, hence the
			// shift by 2: an operand of 28 names field 7.
			CRIN(ppc_crfield_mask(fA(op) >> 2));
			CROUT(ppc_crfield_mask(fD(op) >> 2));
			desc->cycles = cheap(prev);
			return true;
		case 16:   // bclr
			branch_flags(desc, bo);
			XIN(REGBIT_LR);
			branch_regs(desc, op, bo, bi);
			// The target is in a register and known only at run time, so the front end cannot
			// follow it.
			desc->targetpc = DRCFE_UNKNOWN_TARGET;
			return true;
		case 33: case 129: case 193: case 225: case 257: case 289: case 417: case 449:
			CRIN(ppc_crbit_mask(fA(op)) | ppc_crbit_mask(fB(op)));
			CROUT(ppc_crbit_mask(fD(op)));
			desc->cycles = cheap(prev);
			return true;
		case 50:   // rfi
			if (!(ppc->caps & (PPC_CAP_OEA | PPC_CAP_4XX)))
				return false;
			// The return loads a new MSR, so the code that follows may run in another mode; the
			// sequence has to stop here.
			desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE | DESCFLAG_CAN_CHANGE_MODES |
			               DESCFLAG_PRIVILEGED | DESCFLAG_CAN_CAUSE_EXCEPTION;
			desc->cycles = is_601(ppc) ? 13 : 3;
			desc->targetpc = DRCFE_UNKNOWN_TARGET;
			return true;
		case 51:   // rfci
			if (!(ppc->caps & PPC_CAP_4XX))
				return false;
			desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE | DESCFLAG_CAN_CHANGE_MODES |
			               DESCFLAG_PRIVILEGED | DESCFLAG_CAN_CAUSE_EXCEPTION;
			desc->targetpc = DRCFE_UNKNOWN_TARGET;
			return true;
		case 150:   // isync
			if (!(ppc->caps & (PPC_CAP_VEA | PPC_CAP_4XX)))
				return false;
			desc->cycles = is_601(ppc) ? 6 : 1;
			return true;
		case 528:   // bcctr
			// The form that decrements CTR while also branching to it is rejected. After this test
			// branch_regs never touches CTR, which is why the read is added separately below.
			if (!(bo & 0x04))
				return false;
			branch_flags(desc, bo);
			XIN(REGBIT_CTR);
			branch_regs(desc, op, bo, bi);
			desc->targetpc = DRCFE_UNKNOWN_TARGET;
			return true;
	}
	return false;
}

// The extended opcode is ten bits wide, and for arithmetic its top bit (512) is the OE bit: 8 is
// the plain form and 520 the same operation with overflow recording. On a false return desc may
// already hold flags and masks, so they mean nothing then.
bool describe_31(powerpc_state *ppc, uint32_t op, opcode_desc *desc)
{
	const int d = fD(op), a = fA(op), b = fB(op);
	const uint32_t caps = ppc->caps;
	const uint32_t ov = REGBIT_XER_OV | REGBIT_XER_SO;
	// Shared by the OE forms, which write OV and SO on top of their normal results. The two
	// arguments carry the carry bit: in for the extended forms, out for those that produce one.
	auto oe_form = [&](uint32_t extra_in, uint32_t extra_out) {
		XIN(extra_in);
		XOUT(extra_out | ov);
		if (op & 1)
			CROUT(ppc_crfield_mask(0));
	};
	auto load_x = [&] { desc->flags |= DESCFLAG_READS_MEMORY; GPR0(a); GPR(b); GPROUT(d); };
	// A load with update writes both the data and the new address, so rA = rD would make two
	// results compete for one register, and rA = 0 has no base to update. Both are reported as
	// illegal.
	auto load_ux = [&] {
		desc->flags |= DESCFLAG_READS_MEMORY; GPR(a); GPR(b); GPROUT(d); GPROUT(a);
		return a != 0 && a != d;
	};
	auto store_x = [&] { desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(d); GPR0(a); GPR(b); };
	// Unlike the load, rS = rA is accepted here: the register is only read for the data and
	// written once, with the address.
	auto store_ux = [&] {
		desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(d); GPR(a); GPR(b); GPROUT(a);
		return a != 0;
	};
	const uint32_t mulcycles = is_601(ppc) ? 5 : is_4xx(ppc) ? 4 : 2;
	const uint32_t divcycles = is_601(ppc) ? 36 : is_603(ppc) ? 37 : 33;

	switch ((op >> 1) & 0x3ff)
	{
		case 0: case 32:   // cmp, cmpl
			GPR(a); GPR(b); XIN(REGBIT_XER_SO);
			CROUT(ppc_crfield_mask(d >> 2));
			return true;
		case 4:   // tw
			GPR(a); GPR(b);
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			desc->cycles = is_603(ppc) ? 2 : 1;
			return true;
		case 8: case 10:   // subfc, addc
			GPR(a); GPR(b); XOUT(REGBIT_XER_CA); GPROUT(d); rc_so(desc, op);
			return true;
		case 520: case 522:
			GPR(a); GPR(b); GPROUT(d); oe_form(0, REGBIT_XER_CA);
			return true;
		case 11: case 75: case 235:   // mulhwu, mulhw, mullw
			GPR(a); GPR(b); GPROUT(d); rc_so(desc, op);
			desc->cycles = mulcycles;
			return true;
		case 747:
			GPR(a); GPR(b); GPROUT(d); oe_form(0, 0);
			desc->cycles = mulcycles;
			return true;
		case 459: case 491:
			GPR(a); GPR(b); GPROUT(d); rc_so(desc, op);
			desc->cycles = divcycles;
			return true;
		case 971: case 1003:
			GPR(a); GPR(b); GPROUT(d); oe_form(0, 0);
			desc->cycles = divcycles;
			return true;
		case 40: case 266:
			GPR(a); GPR(b); GPROUT(d); rc_so(desc, op);
			return true;
		case 552: case 778:
			GPR(a); GPR(b); GPROUT(d); oe_form(0, 0);
			return true;
		case 104:
			GPR(a); GPROUT(d); rc_so(desc, op);
			return true;
		case 616:
			GPR(a); GPROUT(d); oe_form(0, 0);
			return true;
		case 136: case 138:
			GPR(a); GPR(b); XIN(REGBIT_XER_CA); XOUT(REGBIT_XER_CA); GPROUT(d); rc_so(desc, op);
			return true;
		case 648: case 650:
			GPR(a); GPR(b); GPROUT(d); oe_form(REGBIT_XER_CA, REGBIT_XER_CA);
			return true;
		case 200: case 202: case 232: case 234:
			GPR(a); XIN(REGBIT_XER_CA); XOUT(REGBIT_XER_CA); GPROUT(d); rc_so(desc, op);
			return true;
		case 712: case 714: case 744: case 746:
			GPR(a); GPROUT(d); oe_form(REGBIT_XER_CA, REGBIT_XER_CA);
			return true;
		// Logical, shift and count instructions have their roles turned round: the D field is the
		// source and the A field the destination.
		case 24: case 28: case 60: case 124: case 284: case 316: case 412: case 444: case 476: case 536:
			GPR(d); GPR(b); GPROUT(a); rc_so(desc, op);
			return true;
		case 792:
			GPR(d); GPR(b); GPROUT(a); XOUT(REGBIT_XER_CA); rc_so(desc, op);
			return true;
		// The B field is the shift amount itself here, not a register, so no second source is
		// recorded.
		case 824:
			GPR(d); GPROUT(a); XOUT(REGBIT_XER_CA); rc_so(desc, op);
			return true;
		case 26: case 922: case 954:
			GPR(d); GPROUT(a); rc_so(desc, op);
			return true;
		case 19:   // mfcr
			CRIN(0xffffffff); GPROUT(d);
			return true;
		case 144:   // mtcrf
			GPR(d);
			// The field mask runs downwards from bit 19: bit 19 selects CR field 0 and bit 12
			// field 7. Only the selected fields count as written, so the others stay live across
			// the instruction.
			for (int n = 0; n < 8; n++)
				if (op & (1u << (19 - n)))
					CROUT(ppc_crfield_mask(n));
			return true;
		case 512:   // mcrxr
			// The bits are moved, not copied: XER is cleared once the CR field has them, so they
			// are outputs as well as inputs.
			XIN(REGBIT_XER_CA | ov); XOUT(REGBIT_XER_CA | ov);
			CROUT(ppc_crfield_mask(d >> 2));
			return true;
		case 20: case 23: case 87: case 279: case 343: case 534: case 790:
			load_x();
			return true;
		case 310:
			if (!(caps & PPC_CAP_VEA)) return false;
			load_x();
			return true;
		case 55: case 119: case 311: case 375:
			return load_ux();
		case 150: case 151: case 215: case 407: case 662: case 918:
			store_x();
			// The conditional store reports success through CR0, together with SO, so both are
			// recorded without testing the low opcode bit.
			if (((op >> 1) & 0x3ff) == 150)
			{
				XIN(REGBIT_XER_SO);
				CROUT(ppc_crfield_mask(0));
			}
			return true;
		case 438:
			if (!(caps & PPC_CAP_VEA)) return false;
			store_x();
			return true;
		case 183: case 247: case 439:
			return store_ux();
		case 597: case 725:   // lswi, stswi
		{
			// A byte count of 0 means 32. The count is rounded up to whole registers, and the
			// numbering wraps from r31 to r0: 5 bytes with D = 31 give (5 + 3) / 4 = 2 registers,
			// r31 and r0.
			const int n = b == 0 ? 32 : b;
			const int regs = (n + 3) / 4;
			GPR0(a);
			for (int i = 0; i < regs; i++)
			{
				if (((op >> 1) & 0x3ff) == 597) GPROUT((d + i) & 31);
				else GPR((d + i) & 31);
			}
			desc->flags |= ((op >> 1) & 0x3ff) == 597 ? DESCFLAG_READS_MEMORY : DESCFLAG_WRITES_MEMORY;
			desc->cycles = uint32_t(regs);
			return true;
		}
		case 533:
			desc->flags |= DESCFLAG_READS_MEMORY;
			GPR0(a); GPR(b); XIN(REGBIT_XER_COUNT);
			// The byte count is in XER and unknown until run time, so every GPR is assumed to be a
			// possible destination; the store form below likewise assumes every GPR is read.
			desc->regout[0] = 0xffffffff;
			return true;
		case 661:
			desc->flags |= DESCFLAG_WRITES_MEMORY;
			GPR0(a); GPR(b); XIN(REGBIT_XER_COUNT);
			desc->regin[0] = 0xffffffff;
			return true;
		case 535: case 599:
			if (!(caps & PPC_CAP_FPU)) return false;
			desc->flags |= DESCFLAG_READS_MEMORY; GPR0(a); GPR(b); FPROUT(d);
			return true;
		case 567: case 631:
			// Only rA = 0 is illegal in the floating-point update forms; equal register numbers do
			// no harm, since the data goes to an FPR and the address to a GPR.
			if (!(caps & PPC_CAP_FPU) || a == 0) return false;
			desc->flags |= DESCFLAG_READS_MEMORY; GPR(a); GPR(b); GPROUT(a); FPROUT(d);
			return true;
		case 663: case 727: case 983:
			if (!(caps & PPC_CAP_FPU)) return false;
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR0(a); GPR(b); FPR(d);
			return true;
		case 695: case 759:
			if (!(caps & PPC_CAP_FPU) || a == 0) return false;
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(a); GPR(b); FPR(d); GPROUT(a);
			return true;
		case 54: case 86: case 246: case 278: case 758: case 982:
			if (!(caps & (PPC_CAP_VEA | PPC_CAP_4XX))) return false;
			GPR0(a); GPR(b);
			return true;
		case 1014:
			if (!(caps & (PPC_CAP_VEA | PPC_CAP_4XX))) return false;
			// Of the user-level cache operations this one clears a whole block, so it counts as a
			// memory write, while the group above records only its address registers.
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR0(a); GPR(b);
			return true;
		case 470:
			if (!(caps & (PPC_CAP_OEA | PPC_CAP_4XX))) return false;
			privileged(desc); GPR0(a); GPR(b);
			return true;
		case 598:
			return true;
		case 854:
			return (caps & PPC_CAP_VEA) != 0;
		case 83:
			privileged(desc); GPROUT(d);
			desc->cycles = is_601(ppc) ? 2 : 1;
			return true;
		case 146:
			privileged(desc);
			// A write to the MSR can change the mode the code is compiled for, so nothing after it
			// may be joined to this sequence.
			desc->flags |= DESCFLAG_CAN_CHANGE_MODES | DESCFLAG_END_SEQUENCE;
			GPR(d);
			desc->cycles = is_601(ppc) ? 17 : is_603(ppc) ? 2 : 1;
			return true;
		case 131:
			if (!(caps & PPC_CAP_4XX)) return false;
			GPR(d);
			return true;
		case 163:
			return (caps & PPC_CAP_4XX) != 0;
		case 339: case 467:   // mfspr, mtspr
		{
			const bool mf = ((op >> 1) & 0x3ff) == 339;
			// The SPR number is stored with its two five-bit halves swapped: A = 12 and B = 8 give
			// (8 << 5) | 12 = 268. Bit 0x10 of the result marks a supervisor register, so 22 is
			// privileged and 268 is not.
			const int spr = (b << 5) | a;
			uint32_t bits = 0;
			if (spr == 8) bits = REGBIT_LR;
			else if (spr == 9) bits = REGBIT_CTR;
			else if (spr == 1) bits = REGBIT_XER_CA | REGBIT_XER_OV | REGBIT_XER_SO | REGBIT_XER_COUNT;
			else if (spr & 0x10) privileged(desc);
			if (mf)
			{
				XIN(bits); GPROUT(d);
				// Charging 100 cycles for these reads makes a loop that polls the time base or the
				// decrementer use up its cycles in far fewer turns.
				if ((spr == 973 && (caps & PPC_CAP_4XX)) || (spr == 268 && (caps & PPC_CAP_VEA)) ||
				    (spr == 22 && (caps & PPC_CAP_OEA)))
					desc->cycles = 100;
			}
			else
			{
				GPR(d); XOUT(bits);
			}
			return true;
		}
		case 371:
			if (!(caps & PPC_CAP_VEA)) return false;
			GPROUT(d);
			if (((b << 5) | a) == 268)
				desc->cycles = 100;
			return true;
		case 210:
			if (!(caps & PPC_CAP_OEA)) return false;
			privileged(desc); GPR(d);
			return true;
		case 242:
			if (!(caps & PPC_CAP_OEA)) return false;
			privileged(desc); GPR(d); GPR(b);
			return true;
		case 306:
			if (!(caps & PPC_CAP_OEA)) return false;
			privileged(desc); GPR(b);
			return true;
		case 566:
			if (!(caps & PPC_CAP_OEA)) return false;
			privileged(desc);
			return true;
		case 370:
			// Valid only for models with the OEA cap that lack the 603-style MMU.
			if (!(caps & PPC_CAP_OEA) || (caps & PPC_CAP_603_MMU)) return false;
			privileged(desc);
			return true;
		case 595:
			privileged(desc); GPROUT(d);
			return true;
		case 659:
			privileged(desc); GPR(b); GPROUT(d);
			return true;
		case 978: case 1010:
			if (!(caps & PPC_CAP_603_MMU) && ppc->model != 0x00050200) return false;
			privileged(desc);
			return true;
		case 596: case 628:
			if (ppc->model != 0x00050200) return false;
			privileged(desc);
			return true;
		case 262: case 454: case 966:
			if (!(caps & PPC_CAP_4XX)) return false;
			privileged(desc); GPR0(a); GPR(b);
			return true;
		case 486: case 998:
			if (!(caps & PPC_CAP_4XX)) return false;
			privileged(desc); GPR0(a); GPR(b); GPROUT(d);
			return true;
		case 323:
			if (!(caps & PPC_CAP_4XX)) return false;
			privileged(desc); GPROUT(d);
			return true;
		case 451:
			if (!(caps & PPC_CAP_4XX)) return false;
			privileged(desc); GPR(d);
			return true;
	}
	return false;
}

// Only the low five bits of the extended opcode are decoded, because the bits above them hold the
// C operand. Multiply takes A and C, not A and B. Recording forms write CR field 1, not field 0.
bool describe_59(powerpc_state *ppc, uint32_t op, opcode_desc *desc)
{
	if (!(ppc->caps & PPC_CAP_FPU))
		return false;
	const int d = fD(op), a = fA(op), b = fB(op), c = fC(op);
	switch ((op >> 1) & 0x1f)
	{
		case 18: FPR(a); FPR(b); desc->cycles = is_603(ppc) ? 18 : 17; break;
		case 20: case 21: FPR(a); FPR(b); break;
		case 22: case 24: FPR(b); break;
		case 25: FPR(a); FPR(c); break;
		case 28: case 29: case 30: case 31: FPR(a); FPR(b); FPR(c); break;
		default: return false;
	}
	FPROUT(d);
	XOUT(REGBIT_FPSCR(4));
	if (op & 1)
		CROUT(ppc_crfield_mask(1));
	return true;
}

bool describe_63(powerpc_state *ppc, uint32_t op, opcode_desc *desc)
{
	if (!(ppc->caps & PPC_CAP_FPU))
		return false;
	const int d = fD(op), a = fA(op), b = fB(op), c = fC(op);
	auto cr1 = [&] { if (op & 1) CROUT(ppc_crfield_mask(1)); };
	// Bit 0x20 of the word is bit 16 of the extended opcode. When it is set, the upper bits are
	// the C operand and only five bits are decoded; when clear, all ten count. A new ten-bit case
	// that has this bit set would never reach the second switch.
	if (op & 0x20)
	{
		switch ((op >> 1) & 0x1f)
		{
			case 18: FPR(a); FPR(b); desc->cycles = is_603(ppc) ? 33 : 31; break;
			case 20: case 21: FPR(a); FPR(b); break;
			case 22: case 26: FPR(b); break;
			// Select leaves FPSCR unchanged, so it returns early to skip the FPSCR output recorded
			// after the switch.
			case 23: FPR(a); FPR(b); FPR(c); FPROUT(d); cr1(); desc->cycles = 2; return true;
			case 25: FPR(a); FPR(c); desc->cycles = 2; break;
			case 28: case 29: case 30: case 31: FPR(a); FPR(b); FPR(c); desc->cycles = 2; break;
			default: return false;
		}
		FPROUT(d);
		XOUT(REGBIT_FPSCR(4));
		cr1();
		return true;
	}
	switch ((op >> 1) & 0x3ff)
	{
		case 0: case 32:
			FPR(a); FPR(b); CROUT(ppc_crfield_mask(d >> 2));
			return true;
		case 12: case 14: case 15:
			FPR(b); FPROUT(d); XOUT(REGBIT_FPSCR(4)); cr1();
			return true;
		case 40: case 72: case 136: case 264:
			FPR(b); FPROUT(d); cr1();
			return true;
		case 38: case 70: case 134:
			// D holds either a bit number or a field number in its upper three bits, and the same
			// shift yields the field for both: bit 29 lies in field 7.
			XOUT(REGBIT_FPSCR(d >> 2));
			return true;
		case 64:
			XIN(REGBIT_FPSCR(a >> 2)); CROUT(ppc_crfield_mask(d >> 2));
			return true;
		case 583:
			// Multiplying by 0xff spreads the bit of field 0 over eight neighbours, which covers
			// all fields only as long as their REGBIT values are consecutive.
			XIN(0xff * REGBIT_FPSCR(0)); FPROUT(d);
			return true;
		case 711:
			FPR(b);
			// The mask starts at bit 24 for field 0 and ends at bit 17 for field 7.
			for (int n = 0; n < 8; n++)
				if (op & (1u << (24 - n)))
					XOUT(REGBIT_FPSCR(n));
			return true;
	}
	return false;
}

} // anonymous namespace

// Called with physpc holding the address still to be translated, and replaces it with the physical
// one. Returns nonzero if desc describes something to compile, which includes a failed fetch
// translation. prev may be null and serves only to price CR-dependent instructions.
int ppcdrc_describe(void *param, opcode_desc *desc, const opcode_desc *prev)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(param);
	uint32_t address = desc->physpc;
	if (!ppccom_translate(ppc, ADDRESS_SPACE_PROGRAM, 2, &address))
	{
		// An unmapped address is still a valid description: it ends the sequence and stands for an
		// exception instead of an instruction. No opcode is read, and length and cycles are not
		// set on this path.
		desc->flags |= DESCFLAG_PAGE_FAULT | DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_VIRTUAL_NOOP |
		               DESCFLAG_END_SEQUENCE | DESCFLAG_CAN_CAUSE_EXCEPTION;
		return 1;
	}
	desc->physpc = address;
	// The fetch swizzle is applied to this read alone; physpc keeps the plain translated address.
	const uint32_t op = direct_read_raw_dword(ppc->program, address ^ ppc->fetch_xor);
	desc->opptr.w[0] = op;
	desc->length = 4;
	// Has to come before the switch, since the cases and helpers below override it only where the
	// cost differs.
	desc->cycles = 1;

	const int d = fD(op), a = fA(op);
	const uint32_t caps = ppc->caps;
	switch (op >> 26)
	{
		case 3:
			GPR(a);
			desc->flags |= DESCFLAG_CAN_CAUSE_EXCEPTION;
			desc->cycles = is_603(ppc) ? 2 : 1;
			return 1;
		case 7:
			GPR(a); GPROUT(d);
			desc->cycles = is_601(ppc) ? 5 : is_4xx(ppc) ? 4 : 2;
			return 1;
		case 8: case 12:
			GPR(a); GPROUT(d); XOUT(REGBIT_XER_CA);
			return 1;
		case 10: case 11:
			GPR(a); XIN(REGBIT_XER_SO); CROUT(ppc_crfield_mask(d >> 2));
			return 1;
		case 13:
			GPR(a); XIN(REGBIT_XER_SO); GPROUT(d); XOUT(REGBIT_XER_CA); CROUT(ppc_crfield_mask(0));
			return 1;
		case 14: case 15:
			GPR0(a); GPROUT(d);
			return 1;
		case 16:
		{
			const int bo = d, bi = a;
			branch_flags(desc, bo);
			branch_regs(desc, op, bo, bi);
			// The mask drops the AA and LK bits before sign extension: a low half of 0xfff8 is -8,
			// so at pc 0x1000 the target is 0xff8. With AA set the base is 0, not the pc.
			desc->targetpc = ((op & 2) ? 0 : desc->pc) + uint32_t(int32_t(int16_t(op & 0xfffc)));
			desc->cycles = (bo & 0x10) ? 1 : cheap(prev);
			// A branch to itself must cost something; at zero cycles the loop would never run out
			// of cycles and never leave the generated code.
			if (desc->cycles == 0 && desc->targetpc == desc->pc)
				desc->cycles = 1;
			return 1;
		}
		case 17:
			if (!(caps & (PPC_CAP_OEA | PPC_CAP_4XX)))
				return 0;
			desc->flags |= DESCFLAG_WILL_CAUSE_EXCEPTION;
			desc->cycles = is_601(ppc) ? 16 : 3;
			return 1;
		case 18:
			desc->flags |= DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
			// The left shift discards the primary opcode and the arithmetic right shift extends
			// the sign of the 26-bit field, after which the AA and LK bits are masked off:
			// 0x3fffffc becomes -4.
			desc->targetpc = ((op & 2) ? 0 : desc->pc) + uint32_t(int32_t(op << 6) >> 6 & ~3);
			// Free like a folded branch, except for a branch to itself, which must use up cycles.
			desc->cycles = desc->targetpc == desc->pc ? 1 : 0;
			if (op & 1)
				XOUT(REGBIT_LR);
			return 1;
		case 19:
			return describe_19(ppc, op, desc, prev);
		case 20:
			// The rotated value is inserted under a mask, so the old contents of A survive in part
			// and A is an input too, unlike in the two rotates below.
			GPR(d); GPR(a); GPROUT(a); rc_so(desc, op);
			return 1;
		case 21:
			GPR(d); GPROUT(a); rc_so(desc, op);
			return 1;
		case 23:
			GPR(d); GPR(fB(op)); GPROUT(a); rc_so(desc, op);
			return 1;
		case 24: case 25: case 26: case 27:
			GPR(d); GPROUT(a);
			return 1;
		case 28: case 29:
			// These immediate forms have no Rc bit and set CR0 every time, so rc_so, which tests
			// the low opcode bit, cannot be used: that bit belongs to the immediate.
			GPR(d); XIN(REGBIT_XER_SO); GPROUT(a); CROUT(ppc_crfield_mask(0));
			return 1;
		case 31:
			return describe_31(ppc, op, desc);
		case 32: case 34: case 40: case 42:
			desc->flags |= DESCFLAG_READS_MEMORY; GPR0(a); GPROUT(d);
			return 1;
		case 33: case 35: case 41: case 43:
			desc->flags |= DESCFLAG_READS_MEMORY; GPR(a); GPROUT(d); GPROUT(a);
			return a != 0 && a != d;
		case 36: case 38: case 44:
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(d); GPR0(a);
			return 1;
		case 37: case 39: case 45:
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(d); GPR(a); GPROUT(a);
			return a != 0;
		case 46:
			desc->flags |= DESCFLAG_READS_MEMORY; GPR0(a);
			// Covers registers D to r31 without wrapping, at one cycle each: D = 29 gives three
			// registers and 32 - 29 = 3 cycles.
			for (int r = d; r < 32; r++)
				GPROUT(r);
			desc->cycles = uint32_t(32 - d);
			return 1;
		case 47:
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR0(a);
			for (int r = d; r < 32; r++)
				GPR(r);
			desc->cycles = uint32_t(32 - d);
			return 1;
		case 48: case 50:
			if (!(caps & PPC_CAP_FPU)) return 0;
			desc->flags |= DESCFLAG_READS_MEMORY; GPR0(a); FPROUT(d);
			return 1;
		case 49: case 51:
			if (!(caps & PPC_CAP_FPU) || a == 0) return 0;
			desc->flags |= DESCFLAG_READS_MEMORY; GPR(a); GPROUT(a); FPROUT(d);
			return 1;
		case 52: case 54:
			if (!(caps & PPC_CAP_FPU)) return 0;
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR0(a); FPR(d);
			return 1;
		case 53: case 55:
			if (!(caps & PPC_CAP_FPU) || a == 0) return 0;
			desc->flags |= DESCFLAG_WRITES_MEMORY; GPR(a); FPR(d); GPROUT(a);
			return 1;
		case 59:
			return describe_59(ppc, op, desc);
		case 63:
			return describe_63(ppc, op, desc);
	}
	return 0;
}
