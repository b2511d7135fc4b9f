// i386ops.cpp - the instruction handlers of the 80386 family and the
// master opcode list the four variants' tables are built from.
//
// Each handler exists for 16-bit and 32-bit operand size (a template on
// the width); byte forms serve both. The list is applied in order, a later
// record replacing an earlier one for the same opcode, so the no-FPU
// escapes precede the x87 and the 80386 form of 0F 01 the 80486 form.
#include "emu/cpu/i386/i386priv.h"
#include "emu/cpu/optable.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstring>

namespace i386core {

namespace {

/* ----- operands ----- */

// The r/m operand: a register, or memory at la (computed by the read).
template<int W>
I386_INLINE uint32_t read_rm(S *s, uint32_t m, uint32_t &la)
{
	// A ModRM byte of 0xc0 and up has both mod bits set and names a register in its low three
	// bits. In that case la is not written, so callers start it at 0.
	if (m >= 0xc0)
		return get_reg<W>(s, int(m & 7));
	// The address is handed back because ea also consumes the displacement bytes. A
	// read-modify-write handler passes la on to write_rm instead of decoding the operand a second
	// time.
	la = ea(s, m);
	return read_mem<W>(s, la);
}

// The counterpart of read_rm. For a memory operand la must already hold the address, from read_rm
// or from ea; for a register it is ignored.
template<int W>
I386_INLINE void write_rm(S *s, uint32_t m, uint32_t la, uint32_t v)
{
	if (m >= 0xc0)
		set_reg<W>(s, int(m & 7), v);
	else
		write_mem<W>(s, la, v);
}

// The middle field of ModRM, bits 3 to 5: 0xd8 gives 3. It names the register operand, or in the
// group opcodes the operation.
I386_INLINE int regf(uint32_t m) { return int((m >> 3) & 7); }

// Sign-extends a byte to the operand width: 0xfe becomes 0xfffe for W = 16 and 0xfffffffe for W =
// 32.
template<int W> I386_INLINE uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(v))) & MASK<W>; }

// Evaluates the four-bit condition code shared by Jcc and SETcc. Bits 1 to 3 choose the test and
// bit 0 inverts it: opcode 75 has cc = 5, which is test 2 (ZF) inverted, so "not zero".
bool condition(const S *s, unsigned cc)
{
	bool r;
	switch ((cc >> 1) & 7)
	{
		case 0: r = s->OF; break;
		case 1: r = s->CF; break;
		case 2: r = s->ZF; break;
		case 3: r = s->CF || s->ZF; break;
		case 4: r = s->SF; break;
		case 5: r = s->PF; break;
		// Signed "less than". After the byte compare 0x80 - 0x01 = 0x7f, SF is 0 and OF is 1; they
		// differ, and -128 is indeed less than 1. The next case adds equality through ZF.
		case 6: r = s->SF != s->OF; break;
		default: r = s->ZF || s->SF != s->OF; break;
	}
	return (cc & 1) ? !r : r;
}

// Jumps in these handlers end here, because EIP may not change without reload_pc following it. A
// caller that also loads CS must do so first.
void jump_to(S *s, uint32_t eip)
{
	s->eip = eip;
	reload_pc(s);
}

// A near target: a 16-bit form in a 16-bit code segment wraps at 64 KB.
template<int W>
I386_INLINE void near_jump(S *s, uint32_t target)
{
	// With EIP at 0xfff0 and a displacement of 0x20 the sum 0x10010 wraps to 0x0010. In a 32-bit
	// code segment the 16-bit form keeps the whole sum.
	jump_to(s, W == 16 && !s->sreg[CS].d ? target & 0xffff : target);
}

/* ----- ALU rows 00-3F, groups 80-83 ----- */

template<int W>
void op_alu(S *s)
{
	// Bits 3 to 5 of the opcode give the operation, in the order ADD, OR, ADC, SBB, AND, SUB, XOR,
	// CMP. Opcode 3B yields 7, the compare, whose result is dropped after the flags are set.
	const unsigned op = (s->opcode >> 3) & 7;
	const bool cmp = op == 7;
	switch (s->opcode & 7)
	{
		// The operand in r/m is the left side and the destination, so one address serves both the
		// read and the write-back.
		case 0: case 1:   // r/m, r
		{
			constexpr int V = W;
			const int w = (s->opcode & 1) ? V : 8;
			const uint32_t m = fetch8(s);
			uint32_t la = 0;
			if (w == 8)
			{
				const uint32_t r = alu<8>(s, op, read_rm<8>(s, m, la), get_reg<8>(s, regf(m)));
				if (!cmp) write_rm<8>(s, m, la, r);
			}
			else
			{
				const uint32_t r = alu<W>(s, op, read_rm<W>(s, m, la), get_reg<W>(s, regf(m)));
				if (!cmp) write_rm<W>(s, m, la, r);
			}
			charge_rm(s, m, cmp ? CYC_CMP_REG_REG : CYC_ALU_REG_REG, cmp ? CYC_CMP_REG_MEM : CYC_ALU_REG_MEM);
			break;
		}
		// The direction is reversed here: the register is the left side and the destination, and a
		// memory operand is just read. That is why the cycle entries for memory differ from the
		// case above.
		case 2: case 3:   // r, r/m
		{
			const uint32_t m = fetch8(s);
			uint32_t la = 0;
			if ((s->opcode & 1) == 0)
			{
				const uint32_t r = alu<8>(s, op, get_reg<8>(s, regf(m)), read_rm<8>(s, m, la));
				if (!cmp) set_reg<8>(s, regf(m), r);
			}
			else
			{
				const uint32_t r = alu<W>(s, op, get_reg<W>(s, regf(m)), read_rm<W>(s, m, la));
				if (!cmp) set_reg<W>(s, regf(m), r);
			}
			charge_rm(s, m, cmp ? CYC_CMP_REG_REG : CYC_ALU_REG_REG, cmp ? CYC_CMP_MEM_REG : CYC_ALU_MEM_REG);
			break;
		}
		// Accumulator with an immediate and no ModRM byte. Byte registers are numbered as in the
		// instruction set, so index 0 is AL and index 4 is AH.
		case 4:
		{
			const uint32_t r = alu<8>(s, op, reg8(s, 0), fetch8(s));
			if (!cmp) reg8(s, 0) = uint8_t(r);
			charge(s, cmp ? CYC_CMP_IMM_ACC : CYC_ALU_IMM_ACC);
			break;
		}
		default:
		{
			const uint32_t r = alu<W>(s, op, get_reg<W>(s, EAX), fetch_imm<W>(s));
			if (!cmp) set_reg<W>(s, EAX, r);
			charge(s, cmp ? CYC_CMP_IMM_ACC : CYC_ALU_IMM_ACC);
			break;
		}
	}
}

// The same eight operations as op_alu, but the operation comes from the reg field of ModRM and the
// right side is an immediate.
template<int W>
void op_group80(S *s)
{
	const uint32_t m = fetch8(s);
	const unsigned op = regf(m);
	uint32_t la = 0;
	if (s->opcode == 0x80 || s->opcode == 0x82)
	{
		// The operand is read in a statement of its own before the immediate is fetched. The
		// displacement precedes the immediate in the instruction, and C++ does not fix the order
		// in which call arguments are evaluated.
		const uint32_t a = read_rm<8>(s, m, la);
		const uint32_t r = alu<8>(s, op, a, fetch8(s));
		if (op != 7) write_rm<8>(s, m, la, r);
	}
	else
	{
		const uint32_t a = read_rm<W>(s, m, la);
		// Opcode 83 carries a byte that is sign-extended, so a byte of 0xff stands for -1 at
		// either width. Opcode 81 carries a full-width immediate.
		const uint32_t b = s->opcode == 0x83 ? sext8<W>(fetch8(s)) : fetch_imm<W>(s);
		const uint32_t r = alu<W>(s, op, a, b);
		if (op != 7) write_rm<W>(s, m, la, r);
	}
	charge_rm(s, m, op == 7 ? CYC_CMP_REG_REG : CYC_ALU_REG_REG, op == 7 ? CYC_CMP_REG_MEM : CYC_ALU_REG_MEM);
}

// AND for the flags alone: neither operand is written back.
template<int W>
void op_test_rm(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	if (s->opcode == 0x84)
		logic_flags<8>(s, read_rm<8>(s, m, la) & get_reg<8>(s, regf(m)));
	else
		logic_flags<W>(s, read_rm<W>(s, m, la) & get_reg<W>(s, regf(m)));
	charge_rm(s, m, CYC_TEST_REG_REG, CYC_TEST_REG_MEM);
}

template<int W>
void op_test_acc(S *s)
{
	if (s->opcode == 0xa8)
		logic_flags<8>(s, reg8(s, 0) & fetch8(s));
	else
		logic_flags<W>(s, get_reg<W>(s, EAX) & fetch_imm<W>(s));
	charge(s, CYC_TEST_IMM_ACC);
}

template<int W>
void op_incdec_reg(S *s)
{
	const int r = s->opcode & 7;
	// INC and DEC leave CF as it was, but the add and subtract helpers work out a carry, so the
	// old value is kept and put back afterwards. Multi-word loops that count with DEC between ADCs
	// depend on this.
	const uint8_t cf = s->CF;
	const uint32_t v = get_reg<W>(s, r);
	set_reg<W>(s, r, (s->opcode & 8) ? sub_flags<W>(s, v, 1, 0) : add_flags<W>(s, v, 1, 0));
	s->CF = cf;
	charge(s, (s->opcode & 8) ? CYC_DEC_REG : CYC_INC_REG);
}

/* ----- BCD ----- */

void op_daa(S *s)
{
	// Packed BCD correction after an addition. 0x15 + 0x27 leaves 0x3c; the low digit is above 9,
	// so 6 is added and AL becomes 0x42.
	uint8_t al = reg8(s, 0);
	const uint8_t old = al;
	const uint8_t oldcf = s->CF;
	s->CF = 0;
	if ((al & 0x0f) > 9 || s->AF)
	{
		s->CF = oldcf || al > 0xf9;
		al = uint8_t(al + 6);
		s->AF = 1;
	}
	else
		s->AF = 0;
	// The high digit is judged by AL as it was on entry. With AL = 0x94 and AF set the low step
	// gives 0x9a, which would wrongly call for a further 0x60 if the corrected value were tested.
	if (old > 0x99 || oldcf)
	{
		al = uint8_t(al + 0x60);
		s->CF = 1;
	}
	reg8(s, 0) = al;
	set_szpf<8>(s, al);
	charge(s, CYC_DAA);
}

void op_das(S *s)
{
	// The subtracting twin of op_daa. 0x42 - 0x27 leaves 0x1b with AF set, and taking 6 away gives
	// 0x15.
	uint8_t al = reg8(s, 0);
	const uint8_t old = al;
	const uint8_t oldcf = s->CF;
	s->CF = 0;
	if ((al & 0x0f) > 9 || s->AF)
	{
		// The low correction can itself borrow: AL = 0x03 with AF set becomes 0xfd and CF is set,
		// though the high step below does not apply. The test has to come before AL changes.
		s->CF = oldcf || al < 6;
		al = uint8_t(al - 6);
		s->AF = 1;
	}
	else
		s->AF = 0;
	if (old > 0x99 || oldcf)
	{
		al = uint8_t(al - 0x60);
		s->CF = 1;
	}
	reg8(s, 0) = al;
	set_szpf<8>(s, al);
	charge(s, CYC_DAS);
}

// Unpacked decimal correction for both directions. For AAA with AX = 0x000b, adding 6 gives
// 0x0011, AH goes up to 1 and the mask leaves AL = 1, so AX ends as 0x0101, the digits of 11.
void op_aaa_aas(S *s)
{
	const bool sub = s->opcode == 0x3f;
	if ((reg8(s, 0) & 0x0f) > 9 || s->AF)
	{
		// The 6 is applied to the whole of AX, so a carry or borrow out of AL reaches AH before AH
		// is stepped by one. AL = 0xfa under AAA therefore raises AH by 2.
		reg16(s, EAX) = uint16_t(sub ? reg16(s, EAX) - 6 : reg16(s, EAX) + 6);
		reg8(s, 4) = uint8_t(sub ? reg8(s, 4) - 1 : reg8(s, 4) + 1);
		s->AF = s->CF = 1;
	}
	else
		s->AF = s->CF = 0;
	reg8(s, 0) &= 0x0f;
	charge(s, sub ? CYC_AAS : CYC_AAA);
}

// Splits AL into two digits of the base given by the immediate byte. With base 10, AL = 63 gives
// AH = 6 and AL = 3.
void op_aam(S *s)
{
	const uint8_t base = fetch8(s);
	const uint8_t al = reg8(s, 0);
	if (base == 0)
	{
		// the chip raises the divide error
		fault(s, 0);
		return;
	}
	reg8(s, 4) = uint8_t(al / base);
	reg8(s, 0) = uint8_t(al % base);
	set_szpf<8>(s, reg8(s, 0));
	charge(s, CYC_AAM);
}

void op_aad(S *s)
{
	const uint8_t base = fetch8(s);
	// The reverse of AAM: AH = 6 and AL = 3 with base 10 give 63. The sum is cut to a byte, and AH
	// must be used before it is cleared.
	reg8(s, 0) = uint8_t(reg8(s, 4) * base + reg8(s, 0));
	reg8(s, 4) = 0;
	set_szpf<8>(s, reg8(s, 0));
	charge(s, CYC_AAD);
}

// Spreads CF over AL, giving 0xff or 0, without touching a flag.
void op_salc(S *s)
{
	reg8(s, 0) = s->CF ? 0xff : 0;
	charge(s, CYC_MOV_IMM_REG);
}

/* ----- moves ----- */

template<int W>
void op_mov_rm(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	const bool byte = (s->opcode & 1) == 0;
	switch (s->opcode)
	{
		// The store forms take the address from ea alone. Going through read_rm would add a read
		// of the destination, which a plain store does not make.
		case 0x88: write_rm<8>(s, m, m >= 0xc0 ? 0 : ea(s, m), get_reg<8>(s, regf(m))); break;
		case 0x89: write_rm<W>(s, m, m >= 0xc0 ? 0 : ea(s, m), get_reg<W>(s, regf(m))); break;
		case 0x8a: set_reg<8>(s, regf(m), read_rm<8>(s, m, la)); break;
		default:   set_reg<W>(s, regf(m), read_rm<W>(s, m, la)); break;
	}
	(void)byte;
	charge_rm(s, m, CYC_MOV_REG_REG, s->opcode < 0x8a ? CYC_MOV_REG_MEM : CYC_MOV_MEM_REG);
}

template<int W>
void op_mov_imm_rm(S *s)
{
	const uint32_t m = fetch8(s);
	// The address is formed before the immediate is fetched, since any displacement bytes come
	// first in the instruction.
	const uint32_t la = m >= 0xc0 ? 0 : ea(s, m);
	if (s->opcode == 0xc6)
		write_rm<8>(s, m, la, fetch8(s));
	else
		write_rm<W>(s, m, la, fetch_imm<W>(s));
	charge(s, CYC_MOV_IMM_MEM);
}

template<int W>
void op_mov_reg_imm(S *s)
{
	// B0 to B7 load a byte register and B8 to BF a full one, with the register number in the low
	// three bits: B4 loads AH.
	if (s->opcode < 0xb8)
		reg8(s, s->opcode & 7) = fetch8(s);
	else
		set_reg<W>(s, s->opcode & 7, fetch_imm<W>(s));
	charge(s, CYC_MOV_IMM_REG);
}

template<int W>
void op_mov_moffs(S *s)
{
	// The width of this offset follows the address size, not the operand size, so a 32-bit MOV
	// with 16-bit addressing still fetches two bytes here.
	const uint32_t off = s->address_size ? fetch32(s) : fetch16(s);
	const uint32_t la = s->sreg[data_segment(s)].base + off;
	switch (s->opcode)
	{
		case 0xa0: reg8(s, 0) = rb(s, la); charge(s, CYC_MOV_IMM_MEM); break;
		case 0xa1: set_reg<W>(s, EAX, read_mem<W>(s, la)); charge(s, CYC_MOV_MEM_ACC); break;
		case 0xa2: wb(s, la, reg8(s, 0)); charge(s, CYC_MOV_MEM_ACC); break;
		default:   write_mem<W>(s, la, get_reg<W>(s, EAX)); charge(s, CYC_MOV_ACC_MEM); break;
	}
}

template<int W>
void op_mov_rm_sreg(S *s)
{
	const uint32_t m = fetch8(s);
	// There are six segment registers, numbered 0 to 5; the field values 6 and 7 name none.
	if (regf(m) > 5)
	{
		invalid_opcode(s);
		return;
	}
	const uint16_t v = s->sreg[regf(m)].selector;
	// A register destination takes the selector zero-extended to the operand width, whereas memory
	// gets 16 bits whatever the operand size.
	if (m >= 0xc0)
		set_reg<W>(s, int(m & 7), v);
	else
		ww(s, ea(s, m), v);
	charge_rm(s, m, CYC_MOV_SREG_REG, CYC_MOV_SREG_MEM);
}

void op_mov_sreg_rm(S *s)
{
	const uint32_t m = fetch8(s);
	// CS cannot be loaded by MOV. It changes through the far jumps, calls and returns, which set
	// EIP along with it.
	if (regf(m) > 5 || regf(m) == CS)
	{
		invalid_opcode(s);
		return;
	}
	uint32_t la = 0;
	const uint16_t v = uint16_t(read_rm<16>(s, m, la));
	// A value of 0 or more in fault marks a pending exception. The selector must not be replaced
	// by the result of a failed read.
	if (s->fault >= 0)
		return;
	s->sreg[regf(m)].selector = v;
	load_segment(s, regf(m));
	charge_rm(s, m, CYC_MOV_REG_SREG, CYC_MOV_MEM_SREG);
	// a load of SS holds interrupts off for one instruction
	if (regf(m) == SS)
		s->chain = 1;
}

template<int W>
void op_lea(S *s)
{
	// LEA computes an offset and does not touch memory, so a register operand has no meaning and
	// is refused. The segment that modrm_offset reports is not used, and no base is added.
	const uint32_t m = fetch8(s);
	if (m >= 0xc0)
	{
		invalid_opcode(s);
		return;
	}
	int seg;
	set_reg<W>(s, regf(m), modrm_offset(s, m, seg));
	charge(s, CYC_LEA);
}

template<int W>
void op_xchg_rm(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	if (s->opcode == 0x86)
	{
		// The old r/m value is held in v, because the write on the next line destroys it before
		// the register can take it.
		const uint32_t v = read_rm<8>(s, m, la);
		write_rm<8>(s, m, la, get_reg<8>(s, regf(m)));
		set_reg<8>(s, regf(m), v);
	}
	else
	{
		const uint32_t v = read_rm<W>(s, m, la);
		write_rm<W>(s, m, la, get_reg<W>(s, regf(m)));
		set_reg<W>(s, regf(m), v);
	}
	charge_rm(s, m, CYC_XCHG_REG_REG, CYC_XCHG_REG_MEM);
}

template<int W>
void op_xchg_acc(S *s)
{
	// Opcode 90 would exchange the accumulator with itself, but a later record in the master list
	// gives it to op_nop, so r is 1 to 7 here.
	const int r = s->opcode & 7;
	const uint32_t v = get_reg<W>(s, r);
	set_reg<W>(s, r, get_reg<W>(s, EAX));
	set_reg<W>(s, EAX, v);
	charge(s, CYC_XCHG_REG_REG);
}

void op_nop(S *s) { charge(s, CYC_NOP); }

template<int W>
void op_cbw(S *s)
{
	// CBW widens AL into AX and CWDE widens AX into EAX, in both cases copying the sign bit
	// upwards: AL = 0x80 gives AX = 0xff80.
	if constexpr (W == 16) reg16(s, EAX) = uint16_t(int16_t(int8_t(reg8(s, 0))));
	else reg32(s, EAX) = uint32_t(int32_t(int16_t(reg16(s, EAX))));
	charge(s, CYC_CBW);
}

template<int W>
void op_cwd(S *s)
{
	// Fills DX or EDX with copies of the accumulator's sign bit, forming the double-width dividend
	// that IDIV expects.
	if constexpr (W == 16) reg16(s, EDX) = (reg16(s, EAX) & 0x8000) ? 0xffff : 0;
	else reg32(s, EDX) = (reg32(s, EAX) & 0x80000000u) ? 0xffffffffu : 0;
	charge(s, CYC_CWD);
}

void op_xlat(S *s)
{
	// With 16-bit addressing the sum wraps within 64 KB: BX = 0xfff0 and AL = 0x20 give offset
	// 0x0010.
	const uint32_t off = s->address_size ? reg32(s, EBX) + reg8(s, 0) : uint16_t(reg16(s, EBX) + reg8(s, 0));
	reg8(s, 0) = rb(s, s->sreg[data_segment(s)].base + off);
	charge(s, CYC_XLAT);
}

// LDS, LES, LSS, LFS, LGS: the offset, then the selector.
template<int W>
void load_far_pointer(S *s, int seg, int entry)
{
	const uint32_t m = fetch8(s);
	if (m >= 0xc0)
	{
		invalid_opcode(s);
		return;
	}
	const uint32_t la = ea(s, m);
	const uint32_t off = read_mem<W>(s, la);
	// The selector lies directly behind the offset, 2 bytes in for the 16-bit form and 4 for the
	// 32-bit form.
	const uint16_t sel = rw(s, la + W / 8);
	// Both parts are read before either register is set, so a fault on the second read does not
	// leave a new offset paired with the old segment.
	if (s->fault >= 0)
		return;
	set_reg<W>(s, regf(m), off);
	s->sreg[seg].selector = sel;
	load_segment(s, seg);
	charge(s, entry);
}

template<int W> void op_les(S *s) { load_far_pointer<W>(s, ES, CYC_LES); }
template<int W> void op_lds(S *s) { load_far_pointer<W>(s, DS, CYC_LDS); }
template<int W> void op_lss(S *s) { load_far_pointer<W>(s, SS, CYC_LSS); }
template<int W> void op_lfs(S *s) { load_far_pointer<W>(s, FS, CYC_LFS); }
template<int W> void op_lgs(S *s) { load_far_pointer<W>(s, GS, CYC_LGS); }

template<int W>
void op_movzx_sx(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	// By this point the opcode is the byte after 0F: B6 and B7 zero-extend, BE and BF sign-extend,
	// and bit 0 tells a 16-bit source from an 8-bit one.
	const bool sx = s->opcode >= 0xbe;
	uint32_t v;
	if ((s->opcode & 1) == 0)
	{
		v = read_rm<8>(s, m, la);
		if (sx) v = uint32_t(int32_t(int8_t(v)));
	}
	else
	{
		v = read_rm<16>(s, m, la);
		if (sx) v = uint32_t(int32_t(int16_t(v)));
	}
	// Sign extension is done to 32 bits and then trimmed, so a byte of 0x80 ends as 0xff80 in the
	// 16-bit form.
	set_reg<W>(s, regf(m), v & MASK<W>);
	if (sx) charge_rm(s, m, CYC_MOVSX_REG_REG, CYC_MOVSX_MEM_REG);
	else charge_rm(s, m, CYC_MOVZX_REG_REG, CYC_MOVZX_MEM_REG);
}

/* ----- stack ----- */

template<int W>
void op_push_reg(S *s)
{
	// The register is read before push lowers the stack pointer, so PUSH SP stores the value SP
	// had before the instruction.
	push<W>(s, get_reg<W>(s, s->opcode & 7));
	charge(s, CYC_PUSH_REG_SHORT);
}

template<int W>
void op_pop_reg(S *s)
{
	// The pop is complete before the register is written. For POP SP the popped value is therefore
	// what remains, not that value plus the operand size.
	const uint32_t v = pop<W>(s);
	set_reg<W>(s, s->opcode & 7, v);
	charge(s, CYC_POP_REG_SHORT);
}

template<int W>
void push_sreg(S *s, int seg)
{
	// The slot has the operand width: the 32-bit form uses four bytes, with the selector in the
	// lower two. pop_sreg drops the upper half again.
	push<W>(s, s->sreg[seg].selector);
	charge(s, CYC_PUSH_SREG);
}

template<int W>
void pop_sreg(S *s, int seg)
{
	const uint16_t v = uint16_t(pop<W>(s));
	// A failed pop must leave the selector alone, as load_segment would otherwise act on a value
	// that was not read.
	if (s->fault >= 0)
		return;
	s->sreg[seg].selector = v;
	load_segment(s, seg);
	charge(s, CYC_POP_SREG);
	// POP SS is held together with the next instruction, as MOV to SS is, so that SS and SP can be
	// changed as a pair without an interrupt between them.
	if (seg == SS)
		s->chain = 1;
}

template<int W> void op_push_es(S *s) { push_sreg<W>(s, ES); }
template<int W> void op_push_cs(S *s) { push_sreg<W>(s, CS); }
template<int W> void op_push_ss(S *s) { push_sreg<W>(s, SS); }
template<int W> void op_push_ds(S *s) { push_sreg<W>(s, DS); }
template<int W> void op_push_fs(S *s) { push_sreg<W>(s, FS); }
template<int W> void op_push_gs(S *s) { push_sreg<W>(s, GS); }
template<int W> void op_pop_es(S *s) { pop_sreg<W>(s, ES); }
template<int W> void op_pop_ss(S *s) { pop_sreg<W>(s, SS); }
template<int W> void op_pop_ds(S *s) { pop_sreg<W>(s, DS); }
template<int W> void op_pop_fs(S *s) { pop_sreg<W>(s, FS); }
template<int W> void op_pop_gs(S *s) { pop_sreg<W>(s, GS); }

template<int W>
void op_push_imm(S *s)
{
	// 6A pushes a sign-extended byte in a slot of full operand width: 0xff is pushed as 0xffff or
	// 0xffffffff.
	push<W>(s, s->opcode == 0x6a ? sext8<W>(fetch8(s)) : fetch_imm<W>(s));
	charge(s, CYC_PUSH_IMM);
}

template<int W>
void op_pop_rm(S *s)
{
	const uint32_t m = fetch8(s);
	const uint32_t v = pop<W>(s);
	// the address is formed with the stack pointer after the pop
	write_rm<W>(s, m, m >= 0xc0 ? 0 : ea(s, m), v);
	charge(s, CYC_POP_RM);
}

template<int W>
void op_pusha(S *s)
{
	// The stack pointer is saved before the first push, because the fifth slot must hold its value
	// from before the instruction and not the one the loop has reached.
	const uint32_t sp = get_reg<W>(s, ESP);
	for (int r = 0; r < 8; r++)
		push<W>(s, r == ESP ? sp : get_reg<W>(s, r));
	charge(s, CYC_PUSHA);
}

template<int W>
void op_popa(S *s)
{
	// Registers return in the reverse of the order op_pusha stored them. The stored stack pointer
	// is discarded, since loading it would move the stack under the pops still to come.
	for (int r = 7; r >= 0; r--)
	{
		if (r == ESP)
		{
			// the slot of SP is stepped over in SP alone (16-bit form)
			if (W == 16) reg16(s, ESP) = uint16_t(reg16(s, ESP) + 2);
			else if (s->sreg[SS].d) reg32(s, ESP) += 4;
			else reg16(s, ESP) = uint16_t(reg16(s, ESP) + 4);
			continue;
		}
		set_reg<W>(s, r, pop<W>(s));
	}
	charge(s, CYC_POPA);
}

template<int W>
void op_pushf(S *s)
{
	// The 32-bit image has bits 16 and 17, RF and VM, cleared, so a program cannot read from it
	// that it runs in virtual-8086 mode. The 16-bit image does not reach those bits.
	if constexpr (W == 16) push16(s, uint16_t(get_eflags(s)));
	else push32(s, get_eflags(s) & 0x00fcffff);
	charge(s, CYC_PUSHF);
}

template<int W>
void op_popf(S *s)
{
	const uint32_t v = pop<W>(s);
	// The 16-bit form replaces the lower half and keeps the upper. The 32-bit form takes VM from
	// the current flags, so a pop cannot enter or leave virtual-8086 mode; op_iret can.
	if constexpr (W == 16) set_eflags(s, (get_eflags(s) & 0xffff0000u) | v);
	else set_eflags(s, (v & ~EFLAGS_VM) | (get_eflags(s) & EFLAGS_VM));
	charge(s, CYC_POPF);
}

void op_sahf(S *s)
{
	// Only the low byte of the flags is replaced from AH, so OF, IF and DF, which lie above it,
	// survive.
	set_eflags(s, (get_eflags(s) & 0xffffff00u) | reg8(s, 4));
	charge(s, CYC_SAHF);
}

void op_lahf(S *s)
{
	reg8(s, 4) = uint8_t(get_eflags(s));
	charge(s, CYC_LAHF);
}

// Builds a stack frame. For level 3 it pushes BP, then two frame pointers copied from the
// enclosing frame, then the new frame pointer; BP then takes that pointer and SP drops by size for
// the locals.
template<int W>
void op_enter(S *s)
{
	const uint16_t size = fetch16(s);
	// The nesting level is taken modulo 32, which also bounds the copy loop below.
	const uint8_t level = fetch8(s) & 31;
	push<W>(s, get_reg<W>(s, EBP));
	// The new frame pointer is the stack pointer just after the old BP was pushed, so it must be
	// taken before the loop pushes more.
	const uint32_t frame = s->sreg[SS].d ? reg32(s, ESP) : reg16(s, ESP);
	for (int i = 1; i < level; i++)
	{
		// BP serves as a moving pointer into the enclosing frame here; its value is replaced by
		// frame after the loop. Its width follows the stack segment, while the step follows the
		// operand size.
		if (s->sreg[SS].d) reg32(s, EBP) -= W / 8;
		else reg16(s, EBP) = uint16_t(reg16(s, EBP) - W / 8);
		const uint32_t bp = s->sreg[SS].d ? reg32(s, EBP) : reg16(s, EBP);
		push<W>(s, read_mem<W>(s, s->sreg[SS].base + bp));
	}
	if (level > 0)
		push<W>(s, frame);
	set_reg<W>(s, EBP, frame);
	if (s->sreg[SS].d) reg32(s, ESP) -= size;
	else reg16(s, ESP) = uint16_t(reg16(s, ESP) - size);
	charge(s, CYC_ENTER);
}

template<int W>
void op_leave(S *s)
{
	// Taking SP from BP drops the locals and the copied frame pointers at once, leaving the saved
	// BP on top for the pop.
	if (s->sreg[SS].d) reg32(s, ESP) = reg32(s, EBP);
	else reg16(s, ESP) = reg16(s, EBP);
	set_reg<W>(s, EBP, pop<W>(s));
	charge(s, CYC_LEAVE);
}

template<int W>
void op_bound(S *s)
{
	const uint32_t m = fetch8(s);
	if (m >= 0xc0)
	{
		invalid_opcode(s);
		return;
	}
	// The memory operand is a pair of signed limits, the lower first. Both ends are inside the
	// range, so a value equal to either limit passes.
	const uint32_t la = ea(s, m);
	int32_t v, lo, hi;
	if constexpr (W == 16)
	{
		v = int16_t(reg16(s, regf(m)));
		lo = int16_t(rw(s, la));
		hi = int16_t(rw(s, la + 2));
	}
	else
	{
		v = int32_t(reg32(s, regf(m)));
		lo = int32_t(rd(s, la));
		hi = int32_t(rd(s, la + 4));
	}
	if (v < lo || v > hi)
	{
		charge(s, CYC_BOUND_OUT_RANGE);
		// Vector 5 is the bound-range exception.
		fault(s, 5);
	}
	else
		charge(s, CYC_BOUND_IN_RANGE);
}

void op_arpl(S *s)
{
	const uint32_t m = fetch8(s);
	// The instruction exists in protected mode only; in real and virtual-8086 mode it is an
	// invalid opcode.
	if (!(s->cr[0] & CR0_PE) || (s->eflags & EFLAGS_VM))
	{
		invalid_opcode(s);
		return;
	}
	uint32_t la = 0;
	const uint16_t dst = uint16_t(read_rm<16>(s, m, la));
	const uint16_t src = reg16(s, regf(m));
	// Raises the privilege field, the low two bits of the destination selector, to that of the
	// source. Destination 0x0010 with source 0x001b becomes 0x0013 and ZF is set; if the field is
	// already as high, nothing is written and ZF is cleared.
	if ((dst & 3) < (src & 3))
	{
		write_rm<16>(s, m, la, (dst & ~3u) | (src & 3));
		s->ZF = 1;
	}
	else
		s->ZF = 0;
	charge_rm(s, m, CYC_ARPL_REG, CYC_ARPL_MEM);
}

/* ----- multiply and divide, and the F6/F7 and FE/FF groups ----- */

template<int W>
void op_imul_imm(S *s)
{
	// The r/m operand is read in full before the immediate is fetched, because its displacement
	// comes first in the instruction.
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	const int64_t a = int64_t(int32_t(W == 16 ? uint32_t(int16_t(read_rm<W>(s, m, la))) : read_rm<W>(s, m, la)));
	const int64_t b = s->opcode == 0x6b ? int64_t(int8_t(fetch8(s)))
	                                    : int64_t(int32_t(W == 16 ? uint32_t(int16_t(fetch16(s))) : fetch32(s)));
	const int64_t r = a * b;
	// Overflow is found by cutting the exact 64-bit product to the operand width and
	// sign-extending it again. In the 16-bit form 300 * 300 = 90000 is cut to 24464, which
	// differs, so CF and OF are set.
	const int64_t cut = W == 16 ? int64_t(int16_t(r)) : int64_t(int32_t(r));
	set_reg<W>(s, regf(m), uint32_t(r) & MASK<W>);
	s->CF = s->OF = cut != r;
	if constexpr (W == 16) charge_rm(s, m, CYC_IMUL_IMM_REG16, CYC_IMUL_IMM_MEM16);
	else charge_rm(s, m, CYC_IMUL_IMM_REG32, CYC_IMUL_IMM_MEM32);
}

template<int W>
void op_imul_r_rm(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	// Both factors are sign-extended into 64 bits. The product of two 32-bit values fits there, so
	// the comparison with cut works on the exact result.
	const int64_t a = W == 16 ? int64_t(int16_t(read_rm<W>(s, m, la))) : int64_t(int32_t(read_rm<W>(s, m, la)));
	const int64_t b = W == 16 ? int64_t(int16_t(reg16(s, regf(m)))) : int64_t(int32_t(reg32(s, regf(m))));
	const int64_t r = a * b;
	const int64_t cut = W == 16 ? int64_t(int16_t(r)) : int64_t(int32_t(r));
	set_reg<W>(s, regf(m), uint32_t(r) & MASK<W>);
	s->CF = s->OF = cut != r;
	if constexpr (W == 16) charge_rm(s, m, CYC_IMUL_REG_REG16, CYC_IMUL_REG_MEM16);
	else charge_rm(s, m, CYC_IMUL_REG_REG32, CYC_IMUL_REG_MEM32);
}

// Indexed by width (8, 16, 32), by reg field less 4 (MUL, IMUL, DIV, IDIV), and by register or
// memory operand.
constexpr int mul_entries[3][4][2] = {
	{ { CYC_MUL8_REG, CYC_MUL8_MEM }, { CYC_IMUL8_REG, CYC_IMUL8_MEM }, { CYC_DIV8_REG, CYC_DIV8_MEM }, { CYC_IDIV8_REG, CYC_IDIV8_MEM } },
	{ { CYC_MUL16_REG, CYC_MUL16_MEM }, { CYC_IMUL16_REG, CYC_IMUL16_MEM }, { CYC_DIV16_REG, CYC_DIV16_MEM }, { CYC_IDIV16_REG, CYC_IDIV16_MEM } },
	{ { CYC_MUL32_REG, CYC_MUL32_MEM }, { CYC_IMUL32_REG, CYC_IMUL32_MEM }, { CYC_DIV32_REG, CYC_DIV32_MEM }, { CYC_IDIV32_REG, CYC_IDIV32_MEM } },
};

// MUL, IMUL, DIV, IDIV of width V on the accumulator pair. A zero divisor
// or a quotient that does not fit (the 0x80000000 / -1 of IDIV included,
// tested before the host divides) raises the divide error with the
// registers as they were. A stored 8- or 16-bit quotient sets CF, except
// on the MediaGX. The products change only CF and OF.
template<int V>
void muldiv(S *s, unsigned op, uint32_t m, uint32_t v)
{
	const int wi = V == 8 ? 0 : V == 16 ? 1 : 2;
	// The cycles are charged before the operation, so a division that ends in the divide error
	// costs the same as one that succeeds.
	charge_rm(s, m, mul_entries[wi][op - 4][0], mul_entries[wi][op - 4][1]);
	// The double-width dividend: AX for bytes, DX:AX for words, EDX:EAX for doublewords. The
	// multiplications do not use it.
	uint64_t acc;
	if constexpr (V == 8) acc = reg16(s, EAX);
	else if constexpr (V == 16) acc = uint64_t(reg16(s, EDX)) << 16 | reg16(s, EAX);
	else acc = uint64_t(reg32(s, EDX)) << 32 | reg32(s, EAX);
	// Puts a pair of results in place: low half or quotient in AL, AX or EAX, high half or
	// remainder in AH, DX or EDX.
	const auto store = [s](uint64_t lo_hi_value, uint32_t hi) {
		if constexpr (V == 8) { reg8(s, 0) = uint8_t(lo_hi_value); reg8(s, 4) = uint8_t(hi); }
		else if constexpr (V == 16) { reg16(s, EAX) = uint16_t(lo_hi_value); reg16(s, EDX) = uint16_t(hi); }
		else { reg32(s, EAX) = uint32_t(lo_hi_value); reg32(s, EDX) = hi; }
	};
	const auto quotient = [s, &store](uint64_t q, uint32_t rem) {
		store(q, rem);
		if constexpr (V != 32)
			if (s->variant != 5860)
				s->CF = 1;
	};
	switch (op)
	{
		case 4:
		{
			const uint64_t a = get_reg<V>(s, EAX);
			const uint64_t r = a * v;
			// A byte product is a single 16-bit value and goes into AX whole; the wider products
			// are split between two registers.
			if constexpr (V == 8) reg16(s, EAX) = uint16_t(r);
			else store(r, uint32_t(r >> V));
			// CF and OF report that the upper half is in use: 0x80 * 2 = 0x100 leaves AH = 1 and
			// sets both.
			s->CF = s->OF = (r >> V) != 0;
			break;
		}
		case 5:
		{
			const int64_t a = V == 8 ? int8_t(reg8(s, 0)) : V == 16 ? int16_t(reg16(s, EAX)) : int32_t(reg32(s, EAX));
			const int64_t b = V == 8 ? int8_t(v) : V == 16 ? int16_t(v) : int32_t(v);
			const int64_t r = a * b;
			if constexpr (V == 8) reg16(s, EAX) = uint16_t(r);
			else store(uint64_t(r), uint32_t(uint64_t(r) >> V));
			// For the signed product the flags tell whether the lower half alone, sign-extended,
			// still gives the result. -1 * 1 leaves the upper half all ones, yet clears both
			// flags.
			const int64_t cut = V == 8 ? int8_t(r) : V == 16 ? int16_t(r) : int32_t(r);
			s->CF = s->OF = cut != r;
			break;
		}
		case 6:
		{
			if (v == 0)
			{
				fault(s, 0);
				break;
			}
			const uint64_t q = acc / v, rem = acc % v;
			// The quotient has to fit the lower half: AX = 0x0400 divided by 2 is 0x200, too large
			// for AL, and raises the error before a register changes.
			if ((q >> V) != 0)
			{
				fault(s, 0);
				break;
			}
			quotient(q, uint32_t(rem));
			break;
		}
		default:
		{
			// The dividend is twice as wide as the divisor and must be sign-extended from that
			// width, not from V.
			constexpr int A = V * 2;
			const int64_t a = A == 16 ? int64_t(int16_t(acc)) : A == 32 ? int64_t(int32_t(acc)) : int64_t(acc);
			const int64_t b = V == 8 ? int8_t(v) : V == 16 ? int16_t(v) : int32_t(v);
			// The most negative 64-bit value divided by -1 has no defined result in C++, so it is
			// caught beforehand. Narrower dividends cannot overflow an int64_t; their oversized
			// quotients are found by the cut test below.
			if (b == 0 || (b == -1 && a == INT64_MIN))
			{
				fault(s, 0);
				break;
			}
			// C++ division truncates toward zero and the remainder takes the sign of the dividend,
			// as IDIV requires: -7 / 2 gives -3 with remainder -1.
			const int64_t q = a / b, rem = a % b;
			const int64_t cut = V == 8 ? int8_t(q) : V == 16 ? int16_t(q) : int32_t(q);
			if (cut != q)
			{
				fault(s, 0);
				break;
			}
			quotient(uint64_t(q), uint32_t(rem));
			break;
		}
	}
}

template<int W>
void op_group_f6(S *s)
{
	const uint32_t m = fetch8(s);
	const unsigned op = regf(m);
	uint32_t la = 0;
	const bool byte = s->opcode == 0xf6;
	// The operand is read once for the whole group, ahead of any immediate. TEST is the one member
	// of the group that has an immediate, so the fetch happens inside its case.
	const uint32_t v = byte ? read_rm<8>(s, m, la) : read_rm<W>(s, m, la);
	switch (op)
	{
		case 0: case 1:
			// unlike the other TEST forms this one clears AF
			if (byte) logic_flags<8>(s, v & fetch8(s));
			else logic_flags<W>(s, v & fetch_imm<W>(s));
			s->AF = 0;
			charge_rm(s, m, CYC_TEST_IMM_REG, CYC_TEST_IMM_MEM);
			break;
		// NOT changes no flags, unlike NEG below.
		case 2:
			if (byte) write_rm<8>(s, m, la, ~v);
			else write_rm<W>(s, m, la, ~v);
			charge_rm(s, m, CYC_NOT_REG, CYC_NOT_MEM);
			break;
		// NEG is computed as 0 - v, so the subtract helper supplies all its flags.
		case 3:
			if (byte) write_rm<8>(s, m, la, sub_flags<8>(s, 0, v, 0));
			else write_rm<W>(s, m, la, sub_flags<W>(s, 0, v, 0));
			charge_rm(s, m, CYC_NEG_REG, CYC_NEG_MEM);
			break;
		default:
			// The remaining field values 4 to 7 are the multiplications and divisions. muldiv
			// charges its own cycles, so nothing is charged here.
			if (byte) muldiv<8>(s, op, m, v);
			else muldiv<W>(s, op, m, v);
			break;
	}
}

template<int W> void op_call_far(S *s);
// Declared ahead of its definition because op_group_fe handles the far CALL and JMP through
// memory.
template<int W> void far_transfer(S *s, uint16_t sel, uint32_t off, bool call);

template<int W>
void op_group_fe(S *s)
{
	const uint32_t m = fetch8(s);
	const unsigned op = regf(m);
	uint32_t la = 0;
	if (s->opcode == 0xfe)
	{
		// The byte form FE has INC and DEC alone; the other field values are refused before the
		// operand is decoded.
		if (op > 1)
		{
			invalid_opcode(s);
			return;
		}
		const uint8_t cf = s->CF;
		const uint32_t v = read_rm<8>(s, m, la);
		write_rm<8>(s, m, la, op ? sub_flags<8>(s, v, 1, 0) : add_flags<8>(s, v, 1, 0));
		s->CF = cf;
		charge_rm(s, m, op ? CYC_DEC_REG : CYC_INC_REG, op ? CYC_DEC_MEM : CYC_INC_MEM);
		return;
	}
	switch (op)
	{
		case 0: case 1:
		{
			const uint8_t cf = s->CF;
			const uint32_t v = read_rm<W>(s, m, la);
			write_rm<W>(s, m, la, op ? sub_flags<W>(s, v, 1, 0) : add_flags<W>(s, v, 1, 0));
			s->CF = cf;
			charge_rm(s, m, op ? CYC_DEC_REG : CYC_INC_REG, op ? CYC_DEC_MEM : CYC_INC_MEM);
			break;
		}
		case 2:
		{
			// The target is fetched before the return address is pushed, so a call through the
			// stack pointer, or through memory addressed by it, uses the value from before the
			// push.
			const uint32_t target = read_rm<W>(s, m, la);
			if (s->fault >= 0)
				return;
			// EIP already lies past the instruction, since ModRM and displacement have been
			// consumed, so it is the return address.
			push<W>(s, s->eip);
			near_jump<W>(s, target);
			charge_rm(s, m, CYC_CALL_REG, CYC_CALL_MEM);
			break;
		}
		case 4:
		{
			const uint32_t target = read_rm<W>(s, m, la);
			if (s->fault >= 0)
				return;
			near_jump<W>(s, target);
			charge_rm(s, m, CYC_JMP_REG, CYC_JMP_MEM);
			break;
		}
		case 3: case 5:
		{
			if (m >= 0xc0)
			{
				invalid_opcode(s);
				return;
			}
			// A far pointer in memory: the offset first, then the selector. Both must be read
			// without a fault before the transfer begins.
			la = ea(s, m);
			const uint32_t off = read_mem<W>(s, la);
			const uint16_t sel = rw(s, la + W / 8);
			if (s->fault >= 0)
				return;
			far_transfer<W>(s, sel, off, op == 3);
			charge(s, op == 3 ? CYC_CALL_MEM_INTERSEG : CYC_JMP_MEM_INTERSEG);
			break;
		}
		case 6:
			// The operand is read before the push moves the stack pointer, so an address based on
			// ESP is formed with its old value.
			push<W>(s, read_rm<W>(s, m, la));
			charge(s, CYC_PUSH_RM);
			break;
		default:
			invalid_opcode(s);
			break;
	}
}

/* ----- shifts and rotates ----- */

// One shift or rotate of width V by count (already masked to 5 bits).
template<int V>
uint32_t shift_rotate(S *s, unsigned op, uint32_t v, unsigned count)
{
	constexpr uint32_t M = MASK<V>;
	v &= M;
	// A zero count must leave every flag as it was, and the shifts below rely on count being at
	// least 1 when they form count - 1.
	if (count == 0)
		return v;
	uint32_t r = v;
	switch (op)
	{
		case 0:   // ROL
		{
			// Rotating by a multiple of the width leaves the value as it is, but CF and OF are
			// still taken from it: a byte rotated by 8 has n = 0 and sets CF from its bit 0.
			const unsigned n = count % V;
			r = n ? ((v << n) | (v >> (V - n))) & M : v;
			s->CF = r & 1;
			// OF is the top bit of the result against CF. 0x81 rotated left by 1 is 0x03 with CF =
			// 1; the top bit is 0, so OF is 1.
			s->OF = uint8_t(((r >> (V - 1)) ^ r) & 1);
			break;
		}
		case 1:   // ROR
		{
			const unsigned n = count % V;
			r = n ? ((v >> n) | (v << (V - n))) & M : v;
			s->CF = uint8_t((r >> (V - 1)) & 1);
			// For the right rotation OF compares the two highest bits of the result.
			s->OF = uint8_t(((r >> (V - 1)) ^ (r >> (V - 2))) & 1);
			break;
		}
		case 2:   // RCL
		{
			// Rotation through carry works on a ring of V + 1 bits with CF as the highest, so the
			// count is reduced modulo 9, 17 or 33. The 64-bit x has room for the 33-bit ring.
			const unsigned n = count % (V + 1);
			uint64_t x = (uint64_t(s->CF) << V) | v;
			for (unsigned i = 0; i < n; i++)
				x = ((x << 1) | (x >> V)) & ((uint64_t(1) << (V + 1)) - 1);
			r = uint32_t(x) & M;
			s->CF = uint8_t((x >> V) & 1);
			s->OF = uint8_t(((r >> (V - 1)) ^ s->CF) & 1);
			break;
		}
		case 3:   // RCR
		{
			const unsigned n = count % (V + 1);
			uint64_t x = (uint64_t(s->CF) << V) | v;
			// OF is taken before rotating: after a step to the right the old CF becomes the top
			// bit and the old top bit the one beneath it, so comparing them now gives the same
			// answer.
			s->OF = uint8_t(((v >> (V - 1)) ^ s->CF) & 1);
			for (unsigned i = 0; i < n; i++)
				x = ((x >> 1) | ((x & 1) << V)) & ((uint64_t(1) << (V + 1)) - 1);
			r = uint32_t(x) & M;
			s->CF = uint8_t((x >> V) & 1);
			break;
		}
		case 4: case 6:   // SHL
		{
			// Shifting in 64 bits keeps the last bit pushed out at position V, where CF is read.
			// The byte 0x81 shifted by 1 is 0x102: the result is 0x02, CF is 1 and OF is 1.
			const uint64_t x = uint64_t(v) << count;
			r = uint32_t(x) & M;
			s->CF = uint8_t((x >> V) & 1);
			s->OF = uint8_t(((r >> (V - 1)) ^ s->CF) & 1);
			set_szpf<V>(s, r);
			break;
		}
		case 5:   // SHR
			// The last bit shifted out is bit count - 1 of the original value. OF takes the
			// original top bit, since a zero is moved in above it.
			s->CF = uint8_t((uint64_t(v) >> (count - 1)) & 1);
			r = uint32_t(uint64_t(v) >> count) & M;
			s->OF = uint8_t((v >> (V - 1)) & 1);
			set_szpf<V>(s, r);
			break;
		default:   // SAR
		{
			// Working on a sign-extended 64-bit value lets counts beyond the operand width fill
			// with the sign: a byte of 0x80 shifted by 20 gives 0xff.
			const int64_t x = V == 8 ? int8_t(v) : V == 16 ? int16_t(v) : int32_t(v);
			s->CF = uint8_t((x >> (count - 1)) & 1);
			r = uint32_t(x >> (count > 63 ? 63 : count)) & M;
			// The sign cannot change in an arithmetic shift, so there is no overflow.
			s->OF = 0;
			set_szpf<V>(s, r);
			break;
		}
	}
	return r;
}

template<int W>
void op_shift_group(S *s)
{
	const uint32_t m = fetch8(s);
	const unsigned op = regf(m);
	uint32_t la = 0;
	const bool byte = (s->opcode & 1) == 0;
	// The operand is read before the count is fetched, because the immediate of C0 and C1 follows
	// the displacement.
	const uint32_t v = byte ? read_rm<8>(s, m, la) : read_rm<W>(s, m, la);
	unsigned count;
	switch (s->opcode)
	{
		case 0xc0: case 0xc1: count = fetch8(s); break;
		case 0xd0: case 0xd1: count = 1; break;
		default:              count = reg8(s, 1); break;
	}
	// The count is reduced modulo 32 at all widths, so a byte can be shifted by more than 8
	// places, while a CL of 33 shifts by 1.
	count &= 31;
	if (count == 0)
	{
		// a memory operand is written back with its own value
		if (m < 0xc0)
		{
			if (byte) write_mem<8>(s, la, v);
			else write_mem<W>(s, la, v);
		}
		charge_rm(s, m, CYC_MOV_IMM_REG, CYC_MOV_REG_SREG);
		return;
	}
	// OF follows a shift by 1 only
	const uint8_t of = s->OF;
	if (byte) write_rm<8>(s, m, la, shift_rotate<8>(s, op, v, count));
	else write_rm<W>(s, m, la, shift_rotate<W>(s, op, v, count));
	// shift_rotate sets OF for any nonzero count, so the earlier value is put back for the longer
	// ones.
	if (count != 1)
		s->OF = of;
	if (op == 2 || op == 3) charge_rm(s, m, CYC_ROTATE_CARRY_REG, CYC_ROTATE_CARRY_MEM);
	else charge_rm(s, m, CYC_ROTATE_REG, CYC_ROTATE_MEM);
}

// SHLD, SHRD: the count is taken whole; outside the active range (1-31,
// 16-bit SHRD 1-15) nothing changes. OF and AF are left alone; a memory
// destination is written back whatever the count.
template<int W>
void op_shld_shrd(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	const uint32_t dst = read_rm<W>(s, m, la);
	const uint32_t src = get_reg<W>(s, regf(m));
	// The opcode here is the byte after 0F: A4 and A5 shift left, AC and AD right. The odd ones
	// take the count from CL, the even ones from an immediate behind the operand.
	const bool left = s->opcode < 0xac;
	const unsigned c = (s->opcode & 1) ? reg8(s, 1) : fetch8(s);
	uint32_t r = dst;
	if (c >= 1 && c <= (W == 16 && !left ? 15u : 31u))
	{
		if (W == 32 || c <= 15)
		{
			if (left)
			{
				// The bits vacated on the right are filled from the top of src. In 16 bits, dst
				// 0x1234 and src 0xabcd shifted by 4 give 0x234a, and CF is bit 12 of dst, which
				// is 1.
				r = ((dst << c) | (src >> (W - c))) & MASK<W>;
				s->CF = uint8_t((dst >> (W - c)) & 1);
			}
			else
			{
				// The mirror image: the top is filled from the low end of src. The same operands
				// shifted right by 4 give 0xd123, and CF is bit 3 of dst, which is 0.
				r = ((dst >> c) | (src << (W - c))) & MASK<W>;
				s->CF = uint8_t((dst >> (c - 1)) & 1);
			}
		}
		else
		{
			// 16-bit SHLD by 16-31: the source rotated by the rest
			const unsigned n = c - 16;
			// For a count of 20, n is 4 and src 0xabcd gives 0xbcda. The mask on the second shift
			// turns its count of 16 into 0 when n is 0, so the result is then src itself.
			r = ((src << n) | (src >> ((16 - n) & 15))) & 0xffff;
			s->CF = c == 16 ? uint8_t(dst & 1) : 0;
		}
		set_szpf<W>(s, r);
	}
	write_rm<W>(s, m, la, r);
	if (left) charge_rm(s, m, CYC_SHLD_REG, CYC_SHLD_MEM);
	else charge_rm(s, m, CYC_SHRD_REG, CYC_SHRD_MEM);
}

/* ----- bits ----- */

// BT, BTS, BTR, BTC: kind 0-3; the bit number is taken modulo the width.
template<int W>
void bit_op(S *s, uint32_t m, unsigned kind, uint32_t offset, bool from_reg)
{
	// One row for each kind; the columns are immediate with register, immediate with memory,
	// register with register, register with memory.
	static const int entries[4][4] = {
		{ CYC_BT_IMM_REG, CYC_BT_IMM_MEM, CYC_BT_REG_REG, CYC_BT_REG_MEM },
		{ CYC_BTS_IMM_REG, CYC_BTS_IMM_MEM, CYC_BTS_REG_REG, CYC_BTS_REG_MEM },
		{ CYC_BTR_IMM_REG, CYC_BTR_IMM_MEM, CYC_BTR_REG_REG, CYC_BTR_REG_MEM },
		{ CYC_BTC_IMM_REG, CYC_BTC_IMM_MEM, CYC_BTC_REG_REG, CYC_BTC_REG_MEM },
	};
	uint32_t v, la = 0;
	if (m >= 0xc0)
		v = get_reg<W>(s, int(m & 7));
	else
	{
		// the bit number stays within the operand at the address
		la = ea(s, m);
		v = read_mem<W>(s, la);
	}
	// With 32-bit operands bit number 35 addresses bit 3 of the same doubleword.
	const uint32_t bit = 1u << (offset & (W - 1));
	// CF receives the bit as it was before the set, reset or complement below.
	s->CF = (v & bit) != 0;
	if (kind != 0)
	{
		v = kind == 1 ? v | bit : kind == 2 ? v & ~bit : v ^ bit;
		write_rm<W>(s, m, la, v);
	}
	charge(s, entries[kind][(from_reg ? 2 : 0) + (m >= 0xc0 ? 0 : 1)]);
}

template<int W>
void op_bt_reg(S *s)
{
	const uint32_t m = fetch8(s);
	// The opcode after 0F decides the kind: A3 tests, AB sets, B3 resets, and the remaining one,
	// BB, complements.
	const unsigned kind = s->opcode == 0xa3 ? 0 : s->opcode == 0xab ? 1 : s->opcode == 0xb3 ? 2 : 3;
	bit_op<W>(s, m, kind, get_reg<W>(s, regf(m)), true);
}

template<int W>
void op_group_0fba(S *s)
{
	const uint32_t m = fetch8(s);
	if (regf(m) < 4)
	{
		invalid_opcode(s);
		return;
	}
	// the immediate follows the displacement: decode the operand first
	if (m >= 0xc0)
	{
		// A register operand has no displacement, so the immediate can be fetched at once and
		// bit_op can do the rest.
		bit_op<W>(s, m, unsigned(regf(m) - 4), fetch8(s), false);
		return;
	}
	// bit_op forms the address itself, which would be too late here: the bit number would already
	// have been fetched from the place of the displacement. The memory form is therefore carried
	// out in this handler.
	const uint32_t la = ea(s, m);
	const uint32_t offset = fetch8(s);
	const unsigned kind = unsigned(regf(m) - 4);
	uint32_t v = read_mem<W>(s, la);
	const uint32_t bit = 1u << (offset & (W - 1));
	s->CF = (v & bit) != 0;
	if (kind != 0)
		write_mem<W>(s, la, kind == 1 ? v | bit : kind == 2 ? v & ~bit : v ^ bit);
	static const int entries[4] = { CYC_BT_IMM_MEM, CYC_BTS_IMM_MEM, CYC_BTR_IMM_MEM, CYC_BTC_IMM_MEM };
	charge(s, entries[kind]);
}

template<int W>
void op_bsf_bsr(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	const uint32_t v = read_rm<W>(s, m, la);
	// Leave before the destination and ZF change, so that the instruction can be run again after
	// the fault.
	if (s->fault >= 0)
		return;
	const bool forward = s->opcode == 0xbc;
	charge(s, forward ? CYC_BSF_BASE : CYC_BSR_BASE);
	if (v == 0)
	{
		// a zero source clears the destination
		s->ZF = 1;
		set_reg<W>(s, regf(m), 0);
		return;
	}
	s->ZF = 0;
	// The builtins are undefined for 0, which the branch above has dealt with. A 16-bit value is
	// zero-extended, so counting from bit 31 is right for both widths: 0x0100 gives 8 in either
	// direction.
	const int bit = forward ? __builtin_ctz(v) : 31 - __builtin_clz(v);
	set_reg<W>(s, regf(m), uint32_t(bit));
	// one step for each clear bit passed before the set one
	const int steps = forward ? bit : W - 1 - bit;
	for (int i = 0; i < steps; i++)
		charge(s, forward ? CYC_BSF : CYC_BSR);
}

void op_setcc(S *s)
{
	const uint32_t m = fetch8(s);
	// The low four bits of the opcode are the condition code. The destination is a byte holding 0
	// or 1, whatever the operand size.
	const uint8_t v = condition(s, s->opcode & 15) ? 1 : 0;
	write_rm<8>(s, m, m >= 0xc0 ? 0 : ea(s, m), v);
	charge_rm(s, m, CYC_SETCC_REG, CYC_SETCC_MEM);
}

/* ----- jumps, calls, returns ----- */

void op_jcc8(S *s)
{
	// The displacement is signed and counts from the next instruction, since EIP has moved past
	// this byte: 75 FE jumps back to itself while ZF is clear.
	const uint32_t d = uint32_t(int32_t(int8_t(fetch8(s))));
	if (condition(s, s->opcode & 15))
	{
		// the short forms add to EIP unwrapped
		jump_to(s, s->eip + d);
		charge(s, CYC_JCC_DISP8);
	}
	else
		charge(s, CYC_JCC_DISP8_NOBRANCH);
}

template<int W>
void op_jcc_full(S *s)
{
	const uint32_t d = W == 16 ? uint32_t(int32_t(int16_t(fetch16(s)))) : fetch32(s);
	// If the condition fails, EIP already stands behind the displacement, so nothing more is
	// needed than the charge.
	if (condition(s, s->opcode & 15))
	{
		near_jump<W>(s, s->eip + d);
		charge(s, CYC_JCC_FULL_DISP);
	}
	else
		charge(s, CYC_JCC_FULL_DISP_NOBRANCH);
}

template<int W>
void op_jmp_short(S *s)
{
	const uint32_t d = uint32_t(int32_t(int8_t(fetch8(s))));
	jump_to(s, s->eip + d);
	charge(s, CYC_JMP_SHORT);
}

template<int W>
void op_jmp_near(S *s)
{
	const uint32_t d = W == 16 ? uint32_t(int32_t(int16_t(fetch16(s)))) : fetch32(s);
	near_jump<W>(s, s->eip + d);
	charge(s, CYC_JMP);
}

template<int W>
void op_call_near(S *s)
{
	const uint32_t d = W == 16 ? uint32_t(int32_t(int16_t(fetch16(s)))) : fetch32(s);
	// The displacement must have been fetched before this push, so that the return address is that
	// of the next instruction. The target is counted from the same EIP.
	push<W>(s, s->eip);
	near_jump<W>(s, s->eip + d);
	charge(s, CYC_CALL);
}

// A far JMP or CALL: CS reloaded by the mode's rule. In protected mode the
// target must be a code segment (a gate or another system descriptor
// raises 13 with the selector).
template<int W>
void far_transfer(S *s, uint16_t sel, uint32_t off, bool call)
{
	// In protected mode the descriptor is checked before anything is pushed or changed, so a
	// refused transfer leaves stack and CS as they were. Real and virtual-8086 mode have no
	// descriptors to check.
	if ((s->cr[0] & CR0_PE) && !(s->eflags & EFLAGS_VM))
	{
		i386_sreg d = s->sreg[CS];
		// Bits 3 and 4 of the access byte must both be set: an ordinary rather than a system
		// segment, and executable. The error code is the selector without its privilege field.
		if (!read_descriptor(s, sel, d) || (d.flags & 0x18) != 0x18)
		{
			fault(s, 13, true, sel & 0xfffc);
			return;
		}
	}
	if (call)
	{
		// CS goes first and EIP second, so the offset lies on top, where op_ret_far pops it first.
		push<W>(s, s->sreg[CS].selector);
		push<W>(s, s->eip);
		if (s->fault >= 0)
			return;
	}
	// The order matters: load_segment works from the new selector, and jump_to reloads the fetch
	// position after CS is in place.
	s->sreg[CS].selector = sel;
	s->performed_intersegment_jump = 1;
	load_segment(s, CS);
	jump_to(s, W == 16 ? off & 0xffff : off);
}

template<int W>
void op_jmp_far(S *s)
{
	// The instruction carries the offset first, at operand width, and the 16-bit selector behind
	// it.
	const uint32_t off = fetch_imm<W>(s);
	const uint16_t sel = fetch16(s);
	far_transfer<W>(s, sel, off, false);
	charge(s, CYC_JMP_INTERSEG);
}

template<int W>
void op_call_far(S *s)
{
	const uint32_t off = fetch_imm<W>(s);
	const uint16_t sel = fetch16(s);
	far_transfer<W>(s, sel, off, true);
	charge(s, CYC_CALL_INTERSEG);
}

template<int W>
void op_ret_near(S *s)
{
	// C2 also releases the caller's arguments. The byte count is fetched from the instruction
	// first, but added to the stack pointer after the return address has been popped.
	const uint32_t release = s->opcode == 0xc2 ? fetch16(s) : 0;
	const uint32_t target = pop<W>(s);
	if (s->sreg[SS].d) reg32(s, ESP) += release;
	else reg16(s, ESP) = uint16_t(reg16(s, ESP) + release);
	near_jump<W>(s, target);
	charge(s, release ? CYC_RET_IMM : CYC_RET);
}

template<int W>
void op_ret_far(S *s)
{
	const uint32_t release = s->opcode == 0xca ? fetch16(s) : 0;
	const uint32_t off = pop<W>(s);
	const uint16_t sel = uint16_t(pop<W>(s));
	// Both halves of the return address must be read before CS is touched or the arguments are
	// released.
	if (s->fault >= 0)
		return;
	if (s->sreg[SS].d) reg32(s, ESP) += release;
	else reg16(s, ESP) = uint16_t(reg16(s, ESP) + release);
	s->sreg[CS].selector = sel;
	load_segment(s, CS);
	jump_to(s, W == 16 ? off & 0xffff : off);
	charge(s, release ? CYC_RET_IMM_INTERSEG : CYC_RET_INTERSEG);
}

template<int W>
void op_iret(S *s)
{
	// The frame holds EIP on top, then CS, then the flags, each in a slot of the operand width.
	const uint32_t off = pop<W>(s);
	const uint16_t sel = uint16_t(pop<W>(s));
	const uint32_t flags = pop<W>(s);
	// None of the three values is put to use until all have been popped without a fault.
	if (s->fault >= 0)
		return;
	// The flags first: CS loads by the new VM, so IRETD enters a
	// virtual-8086 task at selector x 16.
	if constexpr (W == 16) set_eflags(s, (get_eflags(s) & 0xffff0000u) | flags);
	else set_eflags(s, flags);
	s->sreg[CS].selector = sel;
	load_segment(s, CS);
	jump_to(s, W == 16 ? off & 0xffff : off);
	charge(s, CYC_IRET);
}

void op_loop(S *s)
{
	const uint32_t d = uint32_t(int32_t(int8_t(fetch8(s))));
	uint32_t count;
	// The address size chooses CX or ECX. The count is lowered before it is tested, so a CX of 0
	// wraps to 0xffff and loops 65536 times. The flags are not changed.
	if (s->address_size) count = --reg32(s, ECX);
	else count = --reg16(s, ECX);
	bool taken = count != 0;
	int entry = CYC_LOOP;
	// E1 also needs ZF set and E0 needs it clear. The count has been lowered by now whichever way
	// the test goes.
	if (s->opcode == 0xe1) { taken = taken && s->ZF; entry = CYC_LOOPZ; }
	if (s->opcode == 0xe0) { taken = taken && !s->ZF; entry = CYC_LOOPNZ; }
	if (taken)
		jump_to(s, s->operand_size || s->sreg[CS].d ? s->eip + d : (s->eip + d) & 0xffff);
	charge(s, entry);
}

void op_jcxz(S *s)
{
	const uint32_t d = uint32_t(int32_t(int8_t(fetch8(s))));
	// The count is tested as it stands and not lowered, which lets JCXZ guard a LOOP that would
	// wrap on zero.
	const uint32_t count = s->address_size ? reg32(s, ECX) : reg16(s, ECX);
	if (count == 0)
	{
		jump_to(s, s->operand_size || s->sreg[CS].d ? s->eip + d : (s->eip + d) & 0xffff);
		charge(s, CYC_JCXZ);
	}
	else
		charge(s, CYC_JCXZ_NOBRANCH);
}

void op_int3(S *s)
{
	charge(s, CYC_INT3);
	raise_interrupt(s, 3);
}

void op_int(S *s)
{
	// The vector must be fetched before the interrupt is raised, so that EIP lies past the whole
	// instruction.
	const uint8_t v = fetch8(s);
	charge(s, CYC_INT);
	raise_interrupt(s, v);
}

void op_into(S *s)
{
	if (s->OF)
	{
		charge(s, CYC_INTO_OF1);
		raise_interrupt(s, 4);
	}
	else
		charge(s, CYC_INTO_OF0);
}

/* ----- flags, I/O, halt ----- */

void op_flag(S *s)
{
	switch (s->opcode)
	{
		case 0xf5: s->CF ^= 1; charge(s, CYC_CMC); break;
		case 0xf8: s->CF = 0; charge(s, CYC_CLC); break;
		case 0xf9: s->CF = 1; charge(s, CYC_STC); break;
		case 0xfa: s->IF = 0; charge(s, CYC_CLI); break;
		// STI takes effect after the following instruction, so that pairs such as STI and HLT, or
		// STI and RET, are not split by an interrupt.
		case 0xfb: s->IF = 1; charge(s, CYC_STI); s->chain = 1; break;
		case 0xfc: s->DF = 0; charge(s, CYC_CLD); break;
		default:   s->DF = 1; charge(s, CYC_STD); break;
	}
}

void op_hlt(S *s)
{
	s->halted = 1;
	charge(s, CYC_HLT);
	// A halted processor has nothing more to do in this slice, so the cycles left are given up. A
	// count already at or below zero is kept.
	if (s->cycles > 0)
		s->cycles = 0;
}

// Reads a port at any alignment by splitting what the bus handlers do not take whole. A word at an
// odd port becomes two byte reads; a doubleword off a multiple of 4 becomes two words, which split
// again if odd.
template<int V>
uint32_t port_in(S *s, uint32_t port)
{
	if constexpr (V == 8) return memory_read_byte_32le(s->io, port);
	else if constexpr (V == 16)
	{
		if (port & 1)
			return uint32_t(memory_read_byte_32le(s->io, port)) | uint32_t(memory_read_byte_32le(s->io, port + 1)) << 8;
		return memory_read_word_32le(s->io, port);
	}
	else
	{
		if (port & 3)
			return port_in<16>(s, port) | port_in<16>(s, port + 2) << 16;
		return memory_read_dword_32le(s->io, port);
	}
}

// Mirrors port_in, with the lower part written first: a word written to port 0x61 goes as a byte
// to 0x61 and then one to 0x62.
template<int V>
void port_out(S *s, uint32_t port, uint32_t v)
{
	if constexpr (V == 8) memory_write_byte_32le(s->io, port, uint8_t(v));
	else if constexpr (V == 16)
	{
		if (port & 1)
		{
			memory_write_byte_32le(s->io, port, uint8_t(v));
			memory_write_byte_32le(s->io, port + 1, uint8_t(v >> 8));
		}
		else
			memory_write_word_32le(s->io, port, uint16_t(v));
	}
	else
	{
		if (port & 3)
		{
			port_out<16>(s, port, v & 0xffff);
			port_out<16>(s, port + 2, v >> 16);
		}
		else
			memory_write_dword_32le(s->io, port, v);
	}
}

template<int W>
void op_in_out(S *s)
{
	// E4 to E7 carry the port as a byte and so reach ports 0 to 255; EC to EF take it from DX. Bit
	// 1 of the opcode gives the direction and bit 0 the width.
	const bool imm = s->opcode < 0xec;
	const uint32_t port = imm ? fetch8(s) : reg16(s, EDX);
	const bool out = (s->opcode & 2) != 0, byte = (s->opcode & 1) == 0;
	if (out)
	{
		if (byte) port_out<8>(s, port, reg8(s, 0));
		else port_out<W>(s, port, get_reg<W>(s, EAX));
		charge(s, imm ? CYC_OUT : CYC_OUT_VAR);
	}
	else
	{
		if (byte) reg8(s, 0) = uint8_t(port_in<8>(s, port));
		else set_reg<W>(s, EAX, port_in<W>(s, port));
		charge(s, imm ? CYC_IN : CYC_IN_VAR);
	}
}

/* ----- strings and the repeat engine ----- */

I386_INLINE uint32_t index_reg(S *s, int r) { return s->address_size ? reg32(s, r) : reg16(s, r); }
// Moves SI or DI by one element, downwards when DF is set. With 16-bit addressing the index wraps
// at 64 KB and the upper half of the register is kept.
I386_INLINE void step_index(S *s, int r, int size)
{
	const int d = s->DF ? -size : size;
	if (s->address_size) reg32(s, r) += uint32_t(d);
	else reg16(s, r) = uint16_t(reg16(s, r) + d);
}

// One string operation of width V; the ZF it leaves decides REPE/REPNE.
template<int V>
void string_once(S *s, uint8_t op)
{
	// The source segment can be overridden by a prefix; the destination is fixed to ES. Both
	// addresses are formed for every operation, though some use just one.
	const uint32_t src = s->sreg[data_segment(s)].base + index_reg(s, ESI);
	const uint32_t dst = s->sreg[ES].base + index_reg(s, EDI);
	constexpr int B = V / 8;
	// Bit 0 of the opcode is the width, which string_op has already turned into V, so it is masked
	// off here.
	switch (op & 0xfe)
	{
		case 0xa4: write_mem<V>(s, dst, read_mem<V>(s, src)); step_index(s, ESI, B); step_index(s, EDI, B); charge(s, CYC_MOVS); break;
		// The subtraction is source minus destination, and the result is dropped for its flags.
		// SCAS below subtracts memory from the accumulator.
		case 0xa6: sub_flags<V>(s, read_mem<V>(s, src), read_mem<V>(s, dst), 0); step_index(s, ESI, B); step_index(s, EDI, B); charge(s, CYC_CMPS); break;
		case 0xaa: write_mem<V>(s, dst, get_reg<V>(s, EAX)); step_index(s, EDI, B); charge(s, CYC_STOS); break;
		case 0xac: set_reg<V>(s, EAX, read_mem<V>(s, src)); step_index(s, ESI, B); charge(s, CYC_LODS); break;
		case 0xae: sub_flags<V>(s, get_reg<V>(s, EAX), read_mem<V>(s, dst), 0); step_index(s, EDI, B); charge(s, CYC_SCAS); break;
		case 0x6c: write_mem<V>(s, dst, port_in<V>(s, reg16(s, EDX))); step_index(s, EDI, B); charge(s, CYC_INS); break;
		default:   port_out<V>(s, reg16(s, EDX), read_mem<V>(s, src)); step_index(s, ESI, B); charge(s, CYC_OUTS); break;
	}
}

template<int W>
I386_INLINE void string_op(S *s, uint8_t op)
{
	if (op & 1) string_once<W>(s, op);
	else string_once<8>(s, op);
}

template<int W>
void op_string(S *s)
{
	string_op<W>(s, s->opcode);
}

// The gap between the first two ranges leaves out A8 and A9, which are TEST and do not repeat.
bool is_string(uint8_t op) { return (op >= 0xa4 && op <= 0xa7) || (op >= 0xaa && op <= 0xaf) || (op >= 0x6c && op <= 0x6f); }

// The repetition's own cycles by the string class: charged once when a
// repetition (re)starts, and added to each element's entry.
struct repeat_cycles
{
	// per_element may be negative: it takes back part of what string_once has charged for the
	// element.
	int8_t start, per_element;
};
constexpr repeat_cycles repeat_cycles_of(uint8_t op)
{
	switch (op & 0xfe)
	{
		// Example: if the entry of a MOVS were 7 cycles, ten repeated elements would cost 8 + 10 *
		// (7 - 4) = 38.
		case 0x6c: case 0x6e: case 0xa4: return { 8, -4 };   // INS, OUTS, MOVS
		case 0xa6: return { 5, -1 };                         // CMPS
		case 0xac: return { 5, 1 };                          // LODS
		default:   return { 5, 0 };                          // STOS, SCAS
	}
}

// REP, REPE, REPNE: the prefixes after it apply, at no cost; a string
// instruction then repeats while ECX (CX) is not zero, stopping when the
// slice runs out with EIP at the first prefix (its start cycles given back,
// to be charged again when it resumes); before any other opcode it runs
// that once.
template<int W>
void op_rep(S *s)
{
	// The kind of repetition is fixed by the prefix that led here; an F2 or F3 met further on is
	// skipped and does not change it.
	const bool repne = s->opcode == 0xf2;
	uint8_t op = fetch8(s);
	// The loop takes in the remaining prefixes itself instead of chaining, so that the repetition
	// can start with its sizes and segment settled. The bound keeps a run of prefix bytes from
	// holding it forever.
	for (int links = 0; links < 15; links++)
	{
		if (op == 0x26 || op == 0x2e || op == 0x36 || op == 0x3e || op == 0x64 || op == 0x65)
		{
			static const int8_t seg_of[8] = { ES, CS, SS, DS, FS, GS };
			s->segment_prefix = 1;
			// Bits 3 and 4 number the older prefixes: 26, 2E, 36 and 3E give 0 to 3 for ES, CS, SS
			// and DS. 64 and 65 give 4 and 5 for FS and GS.
			s->segment_override = uint32_t(op < 0x40 ? seg_of[(op >> 3) & 3] : seg_of[op - 0x60]);
		}
		else if (op == 0x66)
			s->operand_size ^= 1;
		else if (op == 0x67)
			s->address_size ^= 1;
		else if (op != 0xf2 && op != 0xf3 && op != 0xf0)
			break;
		op = fetch8(s);
	}
	// Handlers look at s->opcode to tell their forms apart, so it must hold the real instruction
	// and not the prefix.
	s->opcode = op;
	if (!is_string(op))
	{
		// PAUSE (F3 90), REP RET and the like: the instruction once
		(s->operand_size ? s->handlers_32 : s->handlers_16)[op](s);
		return;
	}
	// The mask ignores bits 0 and 3, so A6, A7, AE and AF match. Those are the comparing
	// operations, the ones that also stop on ZF.
	const bool flags_test = (op & 0xf6) == 0xa6;   // CMPS, SCAS
	// A count of zero does no element, moves no index and leaves the flags alone.
	if ((s->address_size ? reg32(s, ECX) : reg16(s, ECX)) == 0)
		return;
	const repeat_cycles k = repeat_cycles_of(op);
	s->cycles -= k.start;
	for (;;)
	{
		const int32_t before = s->cycles;
		// The size is taken from the state and not from W, because an operand-size prefix behind
		// the REP may have changed it.
		if (s->operand_size) string_op<32>(s, op);
		else string_op<16>(s, op);
		// an element that faulted is done again after the handler
		if (s->fault >= 0)
		{
			s->cycles += k.start;
			return;
		}
		// an element costs at least a cycle, so that a slice always ends
		const int32_t spent = before - s->cycles + k.per_element;
		s->cycles = before - (spent > 0 ? spent : 1);
		// The count goes down once the element is complete, so after a fault it still includes the
		// element to be repeated.
		if (s->address_size) reg32(s, ECX)--;
		else reg16(s, ECX)--;
		// REPE ends at the first difference and REPNE at the first match. The count is lowered for
		// that element as well.
		if ((s->address_size ? reg32(s, ECX) : reg16(s, ECX)) == 0 || (flags_test && (repne ? s->ZF : !s->ZF)))
			break;
		if (s->cycles <= 0)
		{
			// The count and the index registers hold all the progress. Going back to the first
			// prefix lets the instruction be decoded again and carry on, with interrupts able to
			// come in between.
			s->cycles += k.start;
			jump_to(s, s->prev_eip);
			return;
		}
	}
	(void)W;
}

/* ----- prefixes ----- */

void op_segment_prefix(S *s)
{
	static const int8_t seg_of[8] = { ES, CS, SS, DS, FS, GS };
	const uint8_t op = s->opcode;
	// The override is stored in the state for the instruction that follows; the number is formed
	// as in op_rep.
	s->segment_prefix = 1;
	s->segment_override = uint32_t(op < 0x40 ? seg_of[(op >> 3) & 3] : seg_of[op - 0x60]);
	charge(s, CYC_MOV_REG_REG);
	// Chaining binds the prefix to the next opcode, as it binds a load of SS to the instruction
	// after it.
	s->chain = 1;
}

// The size is flipped rather than set, so the same prefix selects 16 bits in a 32-bit segment and
// 32 bits in a 16-bit one.
void op_operand_prefix(S *s) { s->operand_size ^= 1; s->chain = 1; }
void op_address_prefix(S *s) { s->address_size ^= 1; s->chain = 1; }
void op_lock(S *s) { charge(s, CYC_LOCK); s->chain = 1; }

template<int W>
void op_escape_0f(S *s)
{
	// The second byte replaces 0F in s->opcode, which is why handlers of two-byte instructions
	// compare against the second byte alone.
	s->opcode = fetch8(s);
	(W == 32 ? s->handlers_0f_32 : s->handlers_0f_16)[s->opcode](s);
}

// Does nothing without a coprocessor; for variants with FX87 a later record puts x87_wait in its
// place.
void op_wait(S *s) { (void)s; }

/* ----- system instructions ----- */

bool protected_mode(const S *s) { return (s->cr[0] & CR0_PE) != 0 && !(s->eflags & EFLAGS_VM); }

template<int W>
void op_group_0f00(S *s)
{
	const uint32_t m = fetch8(s);
	const int op = regf(m);
	// These instructions deal with the protected-mode tables and are invalid opcodes in real and
	// virtual-8086 mode.
	if (!protected_mode(s) || op > 3)
	{
		invalid_opcode(s);
		return;
	}
	uint32_t la = 0;
	switch (op)
	{
		case 0: case 1:
		{
			// The stored value is a 16-bit selector. A register takes it at operand width, memory
			// always as a word.
			const uint16_t v = op == 0 ? s->ldtr.segment : s->task.segment;
			if (m >= 0xc0) set_reg<W>(s, int(m & 7), v);
			else ww(s, ea(s, m), v);
			if (op == 0) charge_rm(s, m, CYC_SLDT_REG, CYC_SLDT_MEM);
			else charge_rm(s, m, CYC_STR_REG, CYC_STR_MEM);
			break;
		}
		case 2:
		{
			const uint16_t sel = uint16_t(read_rm<16>(s, m, la));
			s->ldtr.segment = sel;
			i386_sreg d{};
			// The base and limit are kept beside the selector, so later lookups need not read the
			// descriptor again. If it cannot be read, both become 0.
			if (read_descriptor(s, sel, d))
			{
				s->ldtr.base = d.base;
				s->ldtr.limit = d.limit;
			}
			else
				s->ldtr.base = s->ldtr.limit = 0;
			charge_rm(s, m, CYC_LLDT_REG, CYC_LLDT_MEM);
			break;
		}
		default:
			s->task.segment = uint16_t(read_rm<16>(s, m, la));
			charge_rm(s, m, CYC_LTR_REG, CYC_LTR_MEM);
			break;
	}
}

template<int W, bool I486>
void op_group_0f01(S *s)
{
	const uint32_t m = fetch8(s);
	const int op = regf(m);
	// The 16-bit form handles 24-bit table bases: 0xff123456 is stored or loaded as 0x00123456.
	const uint32_t basemask = W == 16 ? 0x00ffffff : 0xffffffff;
	// The table loads and stores need six bytes of memory, so a register operand is refused; field
	// 7 is accepted from the 80486 on.
	if ((op < 4 && m >= 0xc0) || op == 5 || (op == 7 && !I486))
	{
		invalid_opcode(s);
		return;
	}
	uint32_t la = 0;
	switch (op)
	{
		case 0: case 1:
		{
			const i386_sys_table &t = op == 0 ? s->gdtr : s->idtr;
			la = ea(s, m);
			ww(s, la, t.limit);
			// The image in memory is the 16-bit limit followed directly by the 32-bit base, hence
			// the offset of 2.
			wd(s, la + 2, t.base & basemask);
			charge(s, op == 0 ? CYC_SGDT : CYC_SIDT);
			break;
		}
		case 2: case 3:
		{
			i386_sys_table &t = op == 2 ? s->gdtr : s->idtr;
			la = ea(s, m);
			const uint16_t limit = rw(s, la);
			const uint32_t base = rd(s, la + 2);
			// Limit and base are read before either is stored, so a fault between the two leaves
			// the old table in force.
			if (s->fault >= 0)
				return;
			t.limit = limit;
			t.base = base & basemask;
			charge(s, op == 2 ? CYC_LGDT : CYC_LIDT);
			break;
		}
		case 4:
			// the 32-bit register form stores all of CR0's low word, zero-extended
			if (m >= 0xc0)
				set_reg<W>(s, int(m & 7), s->cr[0] & (W == 16 ? 0xffff : 0xffffffff));
			else
				ww(s, ea(s, m), uint16_t(s->cr[0]));
			charge_rm(s, m, CYC_SMSW_REG, CYC_SMSW_MEM);
			break;
		case 6:
		{
			const uint32_t v = m >= 0xc0 ? reg16(s, int(m & 7)) : rw(s, ea(s, m));
			s->cr[0] = (s->cr[0] & ~0xfu) | (v & 0xf);
			charge_rm(s, m, CYC_LMSW_REG, CYC_LMSW_MEM);
			break;
		}
		default:
			if (m < 0xc0)
			{
				// The address itself is not needed. Decoding it moves EIP past the displacement
				// bytes, without which they would be run as the next instruction.
				int seg;
				modrm_offset(s, m, seg);
			}
			else
				invalid_opcode(s);
			break;
	}
}

template<int W>
void op_lar_lsl(S *s)
{
	const uint32_t m = fetch8(s);
	if (!protected_mode(s))
	{
		invalid_opcode(s);
		return;
	}
	uint32_t la = 0;
	const uint16_t sel = uint16_t(read_rm<16>(s, m, la));
	if (s->opcode == 0x02)
		charge_rm(s, m, CYC_LAR_REG, CYC_LAR_MEM);
	else
		charge_rm(s, m, CYC_LSL_REG, CYC_LSL_MEM);
	i386_sreg d{};
	// The null selector describes no segment: ZF is cleared and the destination keeps its value.
	if (sel == 0)
	{
		s->ZF = 0;
		return;
	}
	if (!read_descriptor(s, sel, d))
	{
		// past the table: LSL answers 0 and still sets ZF
		if (s->opcode == 0x02)
			s->ZF = 0;
		else
		{
			set_reg<W>(s, regf(m), 0);
			s->ZF = 1;
		}
		return;
	}
	// LAR returns the access byte in bits 8 to 15, and in the 32-bit form also the four attribute
	// bits at 20 to 23. Flags of 0xc09b give 0x00c09b00, or 0x9b00 in 16 bits.
	if (s->opcode == 0x02)
		set_reg<W>(s, regf(m), (uint32_t(d.flags) << 8) & (W == 16 ? 0xff00u : 0x00f0ff00u));
	else
		set_reg<W>(s, regf(m), d.limit & MASK<W>);
	s->ZF = 1;
}

void op_clts(S *s)
{
	// Clears the task-switched bit in CR0 and leaves its other bits alone.
	s->cr[0] &= ~CR0_TS;
	charge(s, CYC_CLTS);
}

void op_invd(S *s) { charge(s, s->opcode == 0x08 ? CYC_INVD : CYC_MOV_REG_MEM); }
void op_wbinvd(S *s) { (void)s; }

// MOV to and from CRn, DRn, TRn: the register operand always, the mod field ignored.
void op_mov_special(S *s)
{
	const uint32_t m = fetch8(s);
	// The reg field numbers the special register and the low three bits the general one. The
	// transfers are 32 bits wide whatever the operand size.
	const int n = regf(m), r = int(m & 7);
	switch (s->opcode)
	{
		case 0x20:
			// CR1 and the numbers above 4 do not exist as control registers and are refused before
			// anything is moved.
			if (n == 1 || n > 4) { invalid_opcode(s); return; }
			reg32(s, r) = s->cr[n];
			charge(s, CYC_MOV_CR_REG);
			break;
		case 0x22:
			if (n == 1 || n > 4) { invalid_opcode(s); return; }
			s->cr[n] = reg32(s, r);
			charge(s, n == 0 ? CYC_MOV_REG_CR0 : n == 2 ? CYC_MOV_REG_CR2 : n == 3 ? CYC_MOV_REG_CR3 : CYC_MOV_REG_MEM);
			break;
		case 0x21:
			reg32(s, r) = s->dr[n];
			charge(s, n < 4 ? CYC_MOV_REG_DR0_3 : CYC_MOV_REG_DR6_7);
			break;
		case 0x23:
			s->dr[n] = reg32(s, r);
			charge(s, n < 4 ? CYC_MOV_DR0_3_REG : CYC_MOV_DR6_7_REG);
			break;
		case 0x24:
			reg32(s, r) = s->tr[n];
			charge(s, CYC_MOV_REG_MEM);
			break;
		default:
			s->tr[n] = reg32(s, r);
			charge(s, CYC_MOV_REG_MEM);
			break;
	}
}

void op_rdtsc(S *s)
{
	// tsc is brought up to date with the part of the current slice already used. With tsc = 1000,
	// base_cycles = 500 and 380 cycles left, the answer is 1120.
	const uint64_t t = s->tsc + uint64_t(int64_t(s->base_cycles) - s->cycles);
	reg32(s, EAX) = uint32_t(t);
	reg32(s, EDX) = uint32_t(t >> 32);
	charge(s, CYC_RDTSC);
}

void op_rdmsr(S *s) { charge(s, CYC_RDMSR); }
void op_wrmsr(S *s) { charge(s, CYC_MOV_REG_MEM); }
void op_mediagx_74(S *s) { charge(s, CYC_MOV_REG_MEM); }

void op_cpuid(S *s)
{
	// A first vendor word of zero marks a variant without CPUID.
	if (s->cpuid_vendor[0] == 0)
	{
		logerror("CPUID not supported at %08x!\n", s->eip);
		invalid_opcode(s);
		return;
	}
	if (reg32(s, EAX) == 0)
	{
		reg32(s, EAX) = s->cpuid_max_eax;
		// The twelve vendor characters are returned in the order EBX, EDX, ECX, not in
		// register-number order.
		reg32(s, EBX) = s->cpuid_vendor[0];
		reg32(s, EDX) = s->cpuid_vendor[1];
		reg32(s, ECX) = s->cpuid_vendor[2];
		charge(s, CYC_CPUID);
	}
	else if (reg32(s, EAX) == 1)
	{
		reg32(s, EAX) = s->cpu_version;
		reg32(s, EDX) = s->feature_flags;
		charge(s, CYC_CPUID_EAX1);
	}
}

template<int W>
void op_cmpxchg(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	const bool byte = s->opcode == 0xb0;
	const uint32_t dst = byte ? read_rm<8>(s, m, la) : read_rm<W>(s, m, la);
	const uint32_t acc = byte ? reg8(s, 0) : get_reg<W>(s, EAX);
	// The comparison is made as accumulator minus destination, which sets the flags as CMP does;
	// ZF then decides which way the data moves.
	if (byte) sub_flags<8>(s, acc, dst, 0);
	else sub_flags<W>(s, acc, dst, 0);
	if (s->ZF)
	{
		// On a match the register operand is stored in the destination. Otherwise the accumulator
		// takes the value found there, so a retry loop has the current contents at hand.
		if (byte) write_rm<8>(s, m, la, get_reg<8>(s, regf(m)));
		else write_rm<W>(s, m, la, get_reg<W>(s, regf(m)));
		charge_rm(s, m, CYC_CMPXCHG_REG_REG_T, CYC_CMPXCHG_REG_MEM_T);
	}
	else
	{
		if (byte) reg8(s, 0) = uint8_t(dst);
		else set_reg<W>(s, EAX, dst);
		charge_rm(s, m, CYC_CMPXCHG_REG_REG_F, CYC_CMPXCHG_REG_MEM_F);
	}
}

void op_cmpxchg8b(S *s)
{
	const uint32_t m = fetch8(s);
	if (m >= 0xc0 || regf(m) != 1)
	{
		invalid_opcode(s);
		return;
	}
	const uint32_t la = ea(s, m);
	const uint32_t lo = rd(s, la), hi = rd(s, la + 4);
	// Both halves must match EDX:EAX before ECX:EBX is stored. On a mismatch the value found goes
	// into EDX:EAX. ZF is the one flag changed.
	if (lo == reg32(s, EAX) && hi == reg32(s, EDX))
	{
		wd(s, la, reg32(s, EBX));
		wd(s, la + 4, reg32(s, ECX));
		s->ZF = 1;
		charge(s, CYC_CMPXCHG_REG_MEM_T);
	}
	else
	{
		reg32(s, EAX) = lo;
		reg32(s, EDX) = hi;
		s->ZF = 0;
		charge(s, CYC_CMPXCHG_REG_MEM_F);
	}
}

template<int W>
void op_xadd(S *s)
{
	const uint32_t m = fetch8(s);
	uint32_t la = 0;
	if (s->opcode == 0xc0)
	{
		const uint32_t dst = read_rm<8>(s, m, la), src = get_reg<8>(s, regf(m));
		const uint32_t sum = add_flags<8>(s, dst, src, 0);
		// The register gets the old destination first and the sum is written last. If both
		// operands are the same register the sum therefore remains, as the instruction demands.
		set_reg<8>(s, regf(m), dst);
		write_rm<8>(s, m, la, sum);
	}
	else
	{
		const uint32_t dst = read_rm<W>(s, m, la), src = get_reg<W>(s, regf(m));
		const uint32_t sum = add_flags<W>(s, dst, src, 0);
		set_reg<W>(s, regf(m), dst);
		write_rm<W>(s, m, la, sum);
	}
	charge_rm(s, m, CYC_XADD_REG_REG, CYC_XADD_REG_MEM);
}

void op_bswap(S *s)
{
	// Works on the whole 32-bit register whatever the operand size: 0x12345678 becomes 0x78563412.
	uint32_t &r = reg32(s, s->opcode & 7);
	r = __builtin_bswap32(r);
	charge(s, CYC_MOV_REG_MEM);
}

/* ----- the master list ----- */

enum : uint32_t
{
	// The low flags name the feature sets that a variant can have. F0F is no feature: it sends the
	// record to the tables for the opcodes behind 0F.
	F386 = 0x1, FX87 = 0x2, F486 = 0x4, F586 = 0x8, FGX = 0x8000, F0F = 0x80000000
};

// A record covers the opcodes whose bits under mask equal match, with one handler for each operand
// size.
struct opcode_record
{
	uint32_t mask, match, flags;
	i386_op  h16, h32;
};

// ONE and RANGE1 use the same handler for both sizes, for handlers that are no templates. BOTH and
// RANGE instantiate a template at 16 and 32 bits.
#define ONE(op, f, h) { 0xff, op, f, h, h }
#define BOTH(op, f, h) { 0xff, op, f, h<16>, h<32> }
// Example: mask 0xc6 with match 0x00 covers 00, 01, 08, 09 and so on up to 38 and 39, the r/m, r
// forms of all eight ALU rows.
#define RANGE(mask, op, f, h) { mask, op, f, h<16>, h<32> }
#define RANGE1(mask, op, f, h) { mask, op, f, h, h }

// clang-format off
const opcode_record master_list[] = {
	// 00-3F: the ALU rows and their neighbours
	RANGE(0xc6, 0x00, F386, op_alu), RANGE(0xc6, 0x02, F386, op_alu), RANGE(0xc7, 0x04, F386, op_alu), RANGE(0xc7, 0x05, F386, op_alu),
	BOTH(0x06, F386, op_push_es), BOTH(0x07, F386, op_pop_es), BOTH(0x0e, F386, op_push_cs), BOTH(0x0f, F386, op_escape_0f),
	BOTH(0x16, F386, op_push_ss), BOTH(0x17, F386, op_pop_ss), BOTH(0x1e, F386, op_push_ds), BOTH(0x1f, F386, op_pop_ds),
	ONE(0x26, F386, op_segment_prefix), ONE(0x27, F386, op_daa), ONE(0x2e, F386, op_segment_prefix), ONE(0x2f, F386, op_das),
	ONE(0x36, F386, op_segment_prefix), ONE(0x37, F386, op_aaa_aas), ONE(0x3e, F386, op_segment_prefix), ONE(0x3f, F386, op_aaa_aas),
	// 40-7F
	RANGE(0xf0, 0x40, F386, op_incdec_reg), RANGE(0xf8, 0x50, F386, op_push_reg), RANGE(0xf8, 0x58, F386, op_pop_reg),
	BOTH(0x60, F386, op_pusha), BOTH(0x61, F386, op_popa), BOTH(0x62, F386, op_bound), ONE(0x63, F386, op_arpl),
	ONE(0x64, F386, op_segment_prefix), ONE(0x65, F386, op_segment_prefix),
	ONE(0x66, F386, op_operand_prefix), ONE(0x67, F386, op_address_prefix),
	BOTH(0x68, F386, op_push_imm), BOTH(0x69, F386, op_imul_imm), BOTH(0x6a, F386, op_push_imm), BOTH(0x6b, F386, op_imul_imm),
	RANGE(0xfc, 0x6c, F386, op_string), RANGE1(0xf0, 0x70, F386, op_jcc8),
	// 80-BF
	RANGE(0xfc, 0x80, F386, op_group80), RANGE(0xfe, 0x84, F386, op_test_rm), RANGE(0xfe, 0x86, F386, op_xchg_rm),
	RANGE(0xfc, 0x88, F386, op_mov_rm), BOTH(0x8c, F386, op_mov_rm_sreg), BOTH(0x8d, F386, op_lea),
	ONE(0x8e, F386, op_mov_sreg_rm), BOTH(0x8f, F386, op_pop_rm),
	RANGE(0xf8, 0x90, F386, op_xchg_acc), ONE(0x90, F386, op_nop), BOTH(0x98, F386, op_cbw), BOTH(0x99, F386, op_cwd),
	BOTH(0x9a, F386, op_call_far), ONE(0x9b, F386, op_wait), ONE(0x9b, FX87, x87_wait), BOTH(0x9c, F386, op_pushf), BOTH(0x9d, F386, op_popf),
	ONE(0x9e, F386, op_sahf), ONE(0x9f, F386, op_lahf),
	RANGE(0xfc, 0xa0, F386, op_mov_moffs), RANGE(0xfc, 0xa4, F386, op_string), RANGE(0xfe, 0xa8, F386, op_test_acc),
	RANGE(0xfe, 0xaa, F386, op_string), RANGE(0xfc, 0xac, F386, op_string), RANGE(0xf0, 0xb0, F386, op_mov_reg_imm),
	// C0-FF
	RANGE(0xfe, 0xc0, F386, op_shift_group), RANGE(0xfe, 0xc2, F386, op_ret_near), BOTH(0xc4, F386, op_les), BOTH(0xc5, F386, op_lds),
	RANGE(0xfe, 0xc6, F386, op_mov_imm_rm), BOTH(0xc8, F386, op_enter), BOTH(0xc9, F386, op_leave),
	RANGE(0xfe, 0xca, F386, op_ret_far), ONE(0xcc, F386, op_int3), ONE(0xcd, F386, op_int), ONE(0xce, F386, op_into),
	BOTH(0xcf, F386, op_iret), RANGE(0xfc, 0xd0, F386, op_shift_group), ONE(0xd4, F386, op_aam), ONE(0xd5, F386, op_aad),
	ONE(0xd6, F386, op_salc), ONE(0xd7, F386, op_xlat),
	RANGE1(0xf8, 0xd8, F386, no_x87_escape), RANGE1(0xf8, 0xd8, FX87, x87_escape),
	RANGE1(0xfc, 0xe0, F386, op_loop), ONE(0xe3, F386, op_jcxz), RANGE(0xf4, 0xe4, F386, op_in_out),
	BOTH(0xe8, F386, op_call_near), BOTH(0xe9, F386, op_jmp_near), BOTH(0xea, F386, op_jmp_far), BOTH(0xeb, F386, op_jmp_short),
	ONE(0xf0, F386, op_lock), ONE(0xf1, F386, invalid_opcode), BOTH(0xf2, F386, op_rep), BOTH(0xf3, F386, op_rep),
	ONE(0xf4, F386, op_hlt), ONE(0xf5, F386, op_flag), RANGE(0xfe, 0xf6, F386, op_group_f6),
	RANGE1(0xf8, 0xf8, F386, op_flag), RANGE(0xfe, 0xfe, F386, op_group_fe),

	// 0F xx
	BOTH(0x00, F0F | F386, op_group_0f00),
	{ 0xff, 0x01, F0F | F386, op_group_0f01<16, false>, op_group_0f01<32, false> },
	{ 0xff, 0x01, F0F | F486, op_group_0f01<16, true>, op_group_0f01<32, true> },
	BOTH(0x02, F0F | F386, op_lar_lsl), BOTH(0x03, F0F | F386, op_lar_lsl), ONE(0x06, F0F | F386, op_clts),
	ONE(0x08, F0F | F486, op_invd), ONE(0x09, F0F | F486, op_wbinvd), ONE(0x0b, F0F | F386, invalid_opcode),
	RANGE1(0xfc, 0x20, F0F | F386, op_mov_special), ONE(0x24, F0F | F386, op_mov_special), ONE(0x26, F0F | F386, op_mov_special),
	ONE(0x30, F0F | F586, op_wrmsr), ONE(0x31, F0F | F586, op_rdtsc), ONE(0x32, F0F | F586, op_rdmsr),
	ONE(0x74, F0F | FGX, op_mediagx_74),
	RANGE(0xf0, 0x80, F0F | F386, op_jcc_full), RANGE1(0xf0, 0x90, F0F | F386, op_setcc),
	BOTH(0xa0, F0F | F386, op_push_fs), BOTH(0xa1, F0F | F386, op_pop_fs), ONE(0xa2, F0F | F486, op_cpuid),
	BOTH(0xa3, F0F | F386, op_bt_reg), RANGE(0xfe, 0xa4, F0F | F386, op_shld_shrd),
	BOTH(0xa8, F0F | F386, op_push_gs), BOTH(0xa9, F0F | F386, op_pop_gs), ONE(0xaa, F0F | F386, invalid_opcode),
	BOTH(0xab, F0F | F386, op_bt_reg), RANGE(0xfe, 0xac, F0F | F386, op_shld_shrd), BOTH(0xaf, F0F | F386, op_imul_r_rm),
	RANGE(0xfe, 0xb0, F0F | F486, op_cmpxchg), BOTH(0xb2, F0F | F386, op_lss), BOTH(0xb3, F0F | F386, op_bt_reg),
	BOTH(0xb4, F0F | F386, op_lfs), BOTH(0xb5, F0F | F386, op_lgs),
	{ 0xfe, 0xb6, F0F | F386, op_movzx_sx<16>, op_movzx_sx<32> }, { 0xff, 0xb7, F0F | F386, invalid_opcode, op_movzx_sx<32> },
	BOTH(0xba, F0F | F386, op_group_0fba), BOTH(0xbb, F0F | F386, op_bt_reg), RANGE(0xfe, 0xbc, F0F | F386, op_bsf_bsr),
	{ 0xfe, 0xbe, F0F | F386, op_movzx_sx<16>, op_movzx_sx<32> }, { 0xff, 0xbf, F0F | F386, invalid_opcode, op_movzx_sx<32> },
	RANGE(0xfe, 0xc0, F0F | F486, op_xadd), ONE(0xc7, F0F | F586, op_cmpxchg8b), RANGE1(0xf8, 0xc8, F0F | F486, op_bswap),
};
// clang-format on

#undef ONE
#undef BOTH
#undef RANGE
#undef RANGE1

} // anonymous namespace

// Sorts the records that apply to a variant into four rule lists, keeping the order of the master
// list, on which the replacement of earlier records by later ones depends.
void table_rules(uint32_t variant_mask, std::vector<table_rule> (&rules)[4])
{
	for (int t = 0; t < 4; t++)
		rules[t].clear();
	for (const opcode_record &r : master_list)
	{
		// A record is taken if it shares at least one feature bit with the variant. F0F is removed
		// first, since it marks the table and not a feature.
		if ((r.flags & ~F0F & variant_mask) == 0)
			continue;
		// Lists 0 and 1 are the one-byte opcodes at 16 and 32 bits, lists 2 and 3 the opcodes
		// behind 0F.
		const int t = (r.flags & F0F) ? 2 : 0;
		rules[t].push_back({ r.mask, r.match, r.h16 });
		rules[t + 1].push_back({ r.mask, r.match, r.h32 });
	}
}

void build_tables(S *s, uint32_t variant_mask)
{
	std::vector<table_rule> rules[4];
	table_rules(variant_mask, rules);
	// The order must agree with the list numbers used by table_rules, or handlers of one size or
	// opcode map would land in the table of another.
	i386_op *tables[4] = { s->handlers_16, s->handlers_32, s->handlers_0f_16, s->handlers_0f_32 };
	for (int t = 0; t < 4; t++)
		optable_fill_ordered(tables[t], 256, rules[t].data(), rules[t].size(), &invalid_opcode);
}

} // namespace i386core
