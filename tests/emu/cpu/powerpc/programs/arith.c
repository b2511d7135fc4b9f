/* arith.c - integer instructions over a table of inputs: each prints rD, CR
   and XER after one instruction, starting from a cleared CR and a given XER
   (SO and CA set or clear). Division by 0 and 0x80000000 / -1 are left out:
   their results are undefined in the architecture. */
#include "ppcsys.h"

/* Tables at the bottom drive everything: main walks tests, inputs and xers and calls a generated
   t_ function for each combination. That function runs its instruction text through RUN, which
   returns the result, CR and XER, and put3 prints the three. The wrappers share one signature so
   that a single table of pointers can hold them, and no state passes from one call to the next. */
static void put3(const char *name, u32 d, u32 cr, u32 xer)
{
	put_hex(name, d);
	put_hex(" cr", cr);
	put_hex(" xer", xer);
}

/* XER and CR are loaded, the instruction run and both registers read back inside one asm
   statement, so the compiler can't slip in code that changes the flags. Operands are fixed by
   position: %0 to %2 are d, cr and xer, %3 is the starting XER, %4 is a, %5 is b and %6 is zero.
   The outputs are early-clobber because some texts write %0 before they have read %4. */
#define RUN(insn, d, a, b, xin, cr, xer)                                                                      \
	__asm__ volatile("mtxer %3\n\tmtcrf 255,%6\n\t" insn "\n\tmfcr %1\n\tmfxer %2"                           \
	                 : "=&r"(d), "=&r"(cr), "=&r"(xer)                                                     \
	                 : "r"(xin), "r"(a), "r"(b), "r"(0)                                                    \
	                 : "cr0", "cr1", "cr2", "cr3", "cr4", "cr5", "cr6", "cr7", "xer")

/* Takes a bare mnemonic and adds the destination and both sources, so it suits one
   register-to-register instruction. */
#define OP2(name, insn)                                                                                      \
	static void t_##name(u32 a, u32 b, u32 xin)                                                            \
	{                                                                                                    \
		u32 d, cr, xer;                                                                                   \
		RUN(insn " %0,%4,%5", d, a, b, xin, cr, xer);                                                     \
		put3(#name, d, cr, xer);                                                                          \
	}
/* For instructions with one source. The b parameter stays so that the function fits test_fn. */
#define OP1(name, insn)                                                                                      \
	static void t_##name(u32 a, u32 b, u32 xin)                                                            \
	{                                                                                                    \
		u32 d, cr, xer;                                                                                   \
		(void)b;                                                                                          \
		RUN(insn " %0,%4", d, a, b, xin, cr, xer);                                                        \
		put3(#name, d, cr, xer);                                                                          \
	}
/* Here the caller writes the operands too, which allows immediates and sequences. The rlwimi test
   needs this: it first copies b to %0, since the insert keeps the bits outside its mask. With a =
   0x12345678 and b = 0x9abcdef0 the result is 0x9a7812f0. */
#define OPC(name, insn)                                                                                      \
	static void t_##name(u32 a, u32 b, u32 xin)                                                            \
	{                                                                                                    \
		u32 d = 0, cr, xer;                                                                               \
		RUN(insn, d, a, b, xin, cr, xer);                                                                 \
		put3(#name, d, cr, xer);                                                                          \
	}

/* A trailing underscore marks the record form, which also sets CR0. For example, addo_ on
   0x7fffffff and 1 with XER 0 gives 0x80000000, XER 0xc0000000 (SO and OV) and CR 0x90000000 (LT
   and SO). */
OP2(add, "add") OP2(add_, "add.") OP2(addo, "addo") OP2(addo_, "addo.")
OP2(addc, "addc") OP2(addc_, "addc.") OP2(addco_, "addco.")
OP2(adde, "adde") OP2(adde_, "adde.") OP2(addeo_, "addeo.")
OP1(addze, "addze") OP1(addzeo_, "addzeo.") OP1(addme, "addme") OP1(addmeo_, "addmeo.")
OP2(subf, "subf") OP2(subf_, "subf.") OP2(subfo_, "subfo.")
OP2(subfc, "subfc") OP2(subfco_, "subfco.")
OP2(subfe, "subfe") OP2(subfeo_, "subfeo.")
OP1(subfze, "subfze") OP1(subfzeo_, "subfzeo.") OP1(subfme, "subfme") OP1(subfmeo_, "subfmeo.")
OP1(neg, "neg") OP1(nego_, "nego.")
OP2(mullw, "mullw") OP2(mullwo_, "mullwo.") OP2(mulhw_, "mulhw.") OP2(mulhwu_, "mulhwu.")
OP2(and_, "and.") OP2(or_, "or.") OP2(xor_, "xor.") OP2(nand_, "nand.") OP2(nor_, "nor.")
OP2(eqv_, "eqv.") OP2(andc_, "andc.") OP2(orc_, "orc.")
OP1(extsb_, "extsb.") OP1(extsh_, "extsh.") OP1(cntlzw_, "cntlzw.")
OP2(slw_, "slw.") OP2(srw_, "srw.") OP2(sraw_, "sraw.")
OPC(srawi0, "srawi. %0,%4,0") OPC(srawi1, "srawi. %0,%4,1") OPC(srawi31, "srawi. %0,%4,31")
OPC(addic, "addic %0,%4,-1") OPC(addic_, "addic. %0,%4,1") OPC(subfic, "subfic %0,%4,100")
OPC(addi, "addi %0,%4,-32768") OPC(addis, "addis %0,%4,0x7fff") OPC(mulli, "mulli %0,%4,-7")
OPC(andi_, "andi. %0,%4,0x8001") OPC(andis_, "andis. %0,%4,0x8001") OPC(ori, "ori %0,%4,0x1234")
OPC(oris, "oris %0,%4,0x1234") OPC(xori, "xori %0,%4,0xffff") OPC(xoris, "xoris %0,%4,0xffff")
OPC(rlwinm, "rlwinm. %0,%4,8,4,27") OPC(rlwinmw, "rlwinm %0,%4,3,28,3") OPC(rlwnm, "rlwnm. %0,%4,%5,0,15")
OPC(rlwimi, "mr %0,%5\n\trlwimi. %0,%4,16,8,23")
OPC(cmpw, "cmpw 3,%4,%5") OPC(cmplw, "cmplw 5,%4,%5") OPC(cmpwi, "cmpwi 1,%4,-1")
OPC(cmplwi, "cmplwi 7,%4,0x8000")
OPC(crops, "cmpw 0,%4,%5\n\tcmplw 1,%4,%5\n\tcrand 8,0,5\n\tcror 9,1,4\n\tcrxor 10,2,6\n\tcrnand 11,0,4\n\t"
            "crnor 12,1,5\n\tcreqv 13,2,6\n\tcrandc 14,0,5\n\tcrorc 15,1,4\n\tmcrf 7,1")
OPC(mtcrf, "mtcrf 0x5a,%4\n\tmfcr %0")
OPC(mcrxr, "mcrxr 6\n\tmfcr %0")
OP2(divw, "divw") OP2(divwo_, "divwo.") OP2(divwu, "divwu") OP2(divwuo_, "divwuo.")

typedef void (*test_fn)(u32, u32, u32);
/* A non-zero divide makes main skip the operand pairs a division can't take. */
struct test { test_fn fn; int divide; };

/* Table order is output order, and a wrapper not listed here never runs. T sets divide to 0, so
   divisions are written out in full. */
static const struct test tests[] = {
#define T(n) { t_##n, 0 },
	T(add) T(add_) T(addo) T(addo_) T(addc) T(addc_) T(addco_) T(adde) T(adde_) T(addeo_) T(addze) T(addzeo_)
	T(addme) T(addmeo_) T(subf) T(subf_) T(subfo_) T(subfc) T(subfco_) T(subfe) T(subfeo_) T(subfze)
	T(subfzeo_) T(subfme) T(subfmeo_) T(neg) T(nego_) T(mullw) T(mullwo_) T(mulhw_) T(mulhwu_) T(and_) T(or_)
	T(xor_) T(nand_) T(nor_) T(eqv_) T(andc_) T(orc_) T(extsb_) T(extsh_) T(cntlzw_) T(slw_) T(srw_) T(sraw_)
	T(srawi0) T(srawi1) T(srawi31) T(addic) T(addic_) T(subfic) T(addi) T(addis) T(mulli) T(andi_) T(andis_)
	T(ori) T(oris) T(xori) T(xoris) T(rlwinm) T(rlwinmw) T(rlwnm) T(rlwimi) T(cmpw) T(cmplw) T(cmpwi)
	T(cmplwi) T(crops) T(mtcrf) T(mcrxr)
#undef T
	{ t_divw, 1 }, { t_divwo_, 1 }, { t_divwu, 1 }, { t_divwuo_, 1 },
};

/* The second values double as shift counts: 40 and 63 exceed 31, so slw. and srw. give 0 while
   sraw. fills with the sign. */
static const u32 inputs[][2] = {
	{ 0, 0 }, { 1, 0xffffffff }, { 0x7fffffff, 1 }, { 0x80000000, 0xffffffff }, { 0x80000000, 0x80000000 },
	{ 0x12345678, 0x9abcdef0 }, { 0xfffffffb, 3 }, { 0x00008000, 0x00000020 }, { 0xf0000001, 40 },
	{ 0xffffffff, 31 }, { 0x00000080, 63 },
};
/* In order: clear, CA, SO with CA, SO with OV. The last shows that an o form without overflow
   clears OV but leaves SO set. */
static const u32 xers[] = { 0, 0x20000000, 0xa0000000, 0xc0000000 };

int main(void)
{
	for (unsigned t = 0; t < sizeof(tests) / sizeof(tests[0]); t++)
		for (unsigned i = 0; i < sizeof(inputs) / sizeof(inputs[0]); i++) {
			const u32 a = inputs[i][0], b = inputs[i][1];
			/* The flag doesn't tell signed from unsigned, so divwu also misses 0x80000000 by
			   0xffffffff. Divisions run on 9 of the 11 pairs. */
			if (tests[t].divide && (b == 0 || (a == 0x80000000 && b == 0xffffffff)))
				continue;
			for (unsigned x = 0; x < sizeof(xers) / sizeof(xers[0]); x++)
				tests[t].fn(a, b, xers[x]);
		}
	return 0;
}
