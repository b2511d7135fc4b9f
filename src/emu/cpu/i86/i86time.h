// i86time.h - the cycle counts of the 16-bit x86 cores, one record per
// processor: the 8086 (8086, 8088), the 80186 (80186, 80188) and the 80286.
// Effective-address cycles come on top (i86ops.h).
#pragma once

#include <cstdint>

// X(entry, 8086, 80186, 80286)
// clang-format off
#define I86_TIMING_ENTRIES(X) \
	/* interrupts, flags and miscellaneous */ \
	X(exception, 51, 45, 23)  X(iret, 32, 28, 17)       X(int3, 2, 0, 0)          X(int_imm, 0, 2, 2) \
	X(into_not_taken, 4, 4, 3) X(into_taken, 2, 3, 1)   X(seg_override, 2, 2, 2)  X(flag_op, 2, 2, 2) \
	X(lahf, 4, 2, 2)          X(sahf, 4, 3, 2)          X(aaa, 4, 8, 3)           X(aas, 4, 7, 3) \
	X(aam, 83, 19, 16)        X(aad, 60, 15, 14)        X(daa, 4, 4, 3)           X(das, 4, 4, 3) \
	X(cbw, 2, 2, 2)           X(cwd, 5, 4, 2)           X(load_far_ptr, 24, 18, 7) X(lea, 2, 6, 3) \
	X(nop, 2, 2, 3)           X(wait, 3, 6, 3)          X(xlat, 11, 11, 5) \
	/* control transfer */ \
	X(jmp_short, 15, 14, 7)   X(jmp_near, 15, 14, 7)    X(jmp_far, 15, 14, 11)    X(jmp_reg, 11, 11, 7) \
	X(jmp_mem, 18, 17, 11)    X(jmp_far_mem, 24, 26, 26) X(call_near, 19, 15, 7)  X(call_far, 28, 23, 13) \
	X(call_reg, 16, 13, 7)    X(call_mem, 21, 19, 11)   X(call_far_mem, 37, 38, 29) X(ret_near, 20, 16, 11) \
	X(ret_far, 32, 22, 15)    X(ret_near_imm, 24, 18, 11) X(ret_far_imm, 31, 25, 15) \
	X(jcc_not_taken, 4, 4, 3) X(jcc_taken, 16, 13, 7)   X(jcxz_not_taken, 6, 5, 4) X(jcxz_taken, 18, 15, 8) \
	X(loop_not_taken, 5, 6, 4) X(loop_taken, 17, 16, 8) X(loope_not_taken, 6, 6, 4) X(loope_taken, 18, 16, 8) \
	/* input and output */ \
	X(in_imm8, 10, 10, 5)     X(in_imm16, 14, 10, 5)    X(in_dx8, 8, 8, 5)        X(in_dx16, 12, 8, 5) \
	X(out_imm8, 10, 9, 3)     X(out_imm16, 14, 9, 3)    X(out_dx8, 8, 7, 3)       X(out_dx16, 12, 7, 3) \
	/* data movement and stack */ \
	X(mov_reg_reg8, 2, 2, 2)  X(mov_reg_mem8, 8, 9, 3)  X(mov_mem_reg8, 9, 12, 3) X(mov_reg_imm8, 4, 3, 2) \
	X(mov_mem_imm8, 10, 12, 3) X(mov_reg_reg16, 2, 2, 2) X(mov_reg_mem16, 8, 9, 3) X(mov_mem_reg16, 9, 12, 3) \
	X(mov_reg_imm16, 4, 4, 2) X(mov_mem_imm16, 10, 13, 3) X(mov_al_moffs, 10, 8, 5) X(mov_ax_moffs, 10, 8, 5) \
	X(mov_moffs_al, 10, 9, 3) X(mov_moffs_ax, 10, 9, 3) X(mov_sreg_reg, 2, 2, 2)  X(mov_sreg_mem, 8, 11, 5) \
	X(mov_reg_sreg, 2, 2, 2)  X(mov_mem_sreg, 9, 11, 3) X(xchg_reg_reg8, 4, 4, 3) X(xchg_reg_mem8, 17, 17, 5) \
	X(xchg_reg_reg16, 4, 4, 3) X(xchg_reg_mem16, 17, 17, 5) X(xchg_ax_reg, 3, 3, 3) \
	X(push_reg, 15, 10, 5)    X(push_mem, 24, 16, 5)    X(push_sreg, 14, 9, 3)    X(pushf, 14, 9, 3) \
	X(pop_reg, 12, 10, 5)     X(pop_mem, 25, 20, 5)     X(pop_sreg, 12, 8, 5)     X(popf, 12, 8, 5) \
	/* arithmetic and logic */ \
	X(alu_reg_reg8, 3, 3, 2)  X(alu_reg_mem8, 9, 10, 7) X(alu_mem_reg8, 16, 10, 7) X(alu_reg_imm8, 4, 4, 3) \
	X(alu_mem_imm8, 17, 16, 7) X(alu_mem_imm8_ro, 10, 10, 7) \
	X(alu_reg_reg16, 3, 3, 2) X(alu_reg_mem16, 9, 10, 7) X(alu_mem_reg16, 16, 10, 7) X(alu_reg_imm16, 4, 4, 3) \
	X(alu_mem_imm16, 17, 16, 7) X(alu_mem_imm16_ro, 10, 10, 7) \
	X(alu_reg_imm8s, 4, 4, 3) X(alu_mem_imm8s, 17, 16, 7) X(alu_mem_imm8s_ro, 10, 10, 7) \
	X(incdec_reg8, 3, 3, 2)   X(incdec_reg16, 2, 3, 2)  X(incdec_mem8, 15, 15, 7) X(incdec_mem16, 15, 15, 7) \
	X(negnot_reg8, 3, 3, 2)   X(negnot_reg16, 3, 3, 2)  X(negnot_mem8, 16, 10, 7) X(negnot_mem16, 16, 10, 7) \
	X(mul_reg8, 70, 26, 13)   X(mul_mem8, 76, 32, 16)   X(mul_reg16, 118, 35, 21) X(mul_mem16, 128, 41, 24) \
	X(imul_reg8, 80, 25, 13)  X(imul_mem8, 86, 31, 16)  X(imul_reg16, 128, 34, 21) X(imul_mem16, 138, 40, 24) \
	X(div_reg8, 80, 29, 14)   X(div_mem8, 86, 35, 17)   X(div_reg16, 144, 38, 22) X(div_mem16, 154, 44, 25) \
	X(idiv_reg8, 101, 44, 17) X(idiv_mem8, 107, 50, 20) X(idiv_reg16, 165, 53, 25) X(idiv_mem16, 175, 59, 28) \
	/* shifts and rotates */ \
	X(shift_reg_1, 2, 2, 2)   X(shift_reg_base, 8, 5, 5) X(shift_reg_extra, 4, 1, 0) \
	X(shift_mem8_1, 15, 15, 7) X(shift_mem8_base, 20, 17, 8) X(shift_mem8_extra, 4, 1, 1) \
	X(shift_mem16_1, 15, 15, 7) X(shift_mem16_base, 20, 17, 8) X(shift_mem16_extra, 4, 1, 1) \
	/* strings: plain, repeat start, repeat each */ \
	X(cmps8, 22, 22, 13)  X(rep_cmps8_start, 9, 5, 5)  X(rep_cmps8_each, 21, 22, 12) \
	X(cmps16, 22, 22, 13) X(rep_cmps16_start, 9, 5, 5) X(rep_cmps16_each, 21, 22, 12) \
	X(scas8, 15, 15, 9)   X(rep_scas8_start, 9, 5, 5)  X(rep_scas8_each, 14, 15, 8) \
	X(scas16, 15, 15, 9)  X(rep_scas16_start, 9, 5, 5) X(rep_scas16_each, 14, 15, 8) \
	X(lods8, 12, 12, 5)   X(rep_lods8_start, 9, 6, 5)  X(rep_lods8_each, 11, 11, 4) \
	X(lods16, 12, 12, 5)  X(rep_lods16_start, 9, 6, 5) X(rep_lods16_each, 11, 11, 4) \
	X(stos8, 11, 10, 4)   X(rep_stos8_start, 9, 6, 4)  X(rep_stos8_each, 10, 9, 3) \
	X(stos16, 11, 10, 4)  X(rep_stos16_start, 9, 6, 4) X(rep_stos16_each, 10, 9, 3) \
	X(movs8, 18, 14, 5)   X(rep_movs8_start, 9, 8, 5)  X(rep_movs8_each, 17, 8, 4) \
	X(movs16, 18, 14, 5)  X(rep_movs16_start, 9, 8, 5) X(rep_movs16_each, 17, 8, 4) \
	X(ins8, 0, 14, 5)     X(rep_ins8_start, 0, 8, 5)   X(rep_ins8_each, 0, 8, 4) \
	X(ins16, 0, 14, 5)    X(rep_ins16_start, 0, 8, 5)  X(rep_ins16_each, 0, 8, 4) \
	X(outs8, 0, 14, 5)    X(rep_outs8_start, 0, 8, 5)  X(rep_outs8_each, 0, 8, 4) \
	X(outs16, 0, 14, 5)   X(rep_outs16_start, 0, 8, 5) X(rep_outs16_each, 0, 8, 4) \
	/* the 80186 and 80286 additions */ \
	X(push_imm, 0, 14, 3)     X(pusha, 0, 68, 17)       X(popa, 0, 83, 19) \
	X(imul_imm8_reg, 0, 22, 21) X(imul_imm8_mem, 0, 29, 24) X(imul_imm16_reg, 0, 25, 21) X(imul_imm16_mem, 0, 32, 24) \
	X(enter_level0, 0, 15, 11) X(enter_level1, 0, 25, 15) X(enter_base, 0, 4, 12) X(enter_per_level, 0, 16, 4) \
	X(leave, 0, 8, 5)         X(bound, 0, 33, 13) \
	/* the 80286 system instructions (0F, ARPL) */ \
	X(sldt_str, 0, 0, 2)      X(lldt_ltr, 0, 0, 17)     X(verr_verw, 0, 0, 14)    X(sgdt, 0, 0, 11) \
	X(sidt, 0, 0, 12)         X(lgdt, 0, 0, 11)         X(lidt, 0, 0, 12)         X(smsw, 0, 0, 2) \
	X(lmsw, 0, 0, 3)          X(lar_lsl, 0, 0, 14)      X(clts, 0, 0, 2)          X(arpl, 0, 0, 10)
// clang-format on

struct i86_timing
{
	// Tells which column the record was filled from. 80186 and 80286 are both above 65535, so a
	// 16-bit field could not hold them, while the cycle counts below get by with one byte each.
	uint32_t id;   // 8086, 80186 or 80286
// Gives each table entry a one-byte field, so no count may exceed 255. The highest is 175,
// idiv_mem16 on the 8086. A larger one would not stop the build, because the explicit cast in
// i86_make_timing cuts it: 300 would become 44.
#define I86_TIMING_FIELD(name, a, b, c) uint8_t name;
	// The list is expanded here for the fields and again in i86_make_timing for the values, so a
	// new entry goes into the list alone and cannot be declared without being filled. Its name
	// becomes a member name, so it has to be unique and a valid identifier.
	I86_TIMING_ENTRIES(I86_TIMING_FIELD)
#undef I86_TIMING_FIELD
};

// Builds the record of one processor from its column: 0 for the 8086, 1 for the 80186, 2 for the
// 80286. Any other number, a negative one too, fails both tests and gets the 80286 values without
// an error, so pass 0 to 2.
constexpr i86_timing i86_make_timing(int column)
{
	// The empty braces set every member to zero before the list is applied. Before C++20 a
	// constexpr function may not declare an uninitialised variable, so the braces have to stay.
	i86_timing t{};
	t.id = column == 0 ? 8086 : column == 1 ? 80186 : 80286;
// Picks one of the three counts for each entry: enter_base, for example, gets 0, 4 or 12 for
// columns 0, 1 and 2. The records below are constants, so the choice is made at compile time and
// using a count is a plain member read.
#define I86_TIMING_SET(name, a, b, c) t.name = uint8_t(column == 0 ? (a) : column == 1 ? (b) : (c));
	I86_TIMING_ENTRIES(I86_TIMING_SET)
#undef I86_TIMING_SET
	return t;
}

// The inline keyword leaves the program with one copy of each record however many sources include
// the header, so the address of a record is the same everywhere.
inline constexpr i86_timing i86_timing_8086 = i86_make_timing(0);
inline constexpr i86_timing i86_timing_80186 = i86_make_timing(1);
inline constexpr i86_timing i86_timing_80286 = i86_make_timing(2);

// exception has a different count in each column, so testing it in all three records catches
// columns exchanged in the macro or in the calls above.
static_assert(i86_timing_8086.exception == 51 && i86_timing_80186.exception == 45 && i86_timing_80286.exception == 23,
              "interrupt entry");
// The two counts add up as 8 + 4 = 12. The byte fields are promoted to int first, so the sum
// cannot wrap.
static_assert(i86_timing_8086.shift_reg_base + i86_timing_8086.shift_reg_extra == 12, "SHL r16,CL with CL >= 2");
// The base counts once and the per-level count once for each of three levels: 4 + 3 * 16 = 52.
// Levels 0 and 1 have entries of their own, enter_level0 and enter_level1.
static_assert(i86_timing_80186.enter_base + 3 * i86_timing_80186.enter_per_level == 52, "ENTER 0,3 on the 80186");
