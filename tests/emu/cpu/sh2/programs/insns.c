// insns.c - single-instruction tables: each instruction over a table of
// register inputs with T clear and set, printing the inputs, the result and
// T. Instructions that use Q and M also print whether Q equals M (read with
// a DIV1 probe, since SR cannot be read outside privileged mode).
// Each table starts with its name on a line of its own.
#include "shsys.h"

// The values sit on the edges of the operations: zero, the signed limits, all ones, and words
// whose parts differ in sign. 00ff8001 has a negative low word but a positive low byte, ffff7f80
// the reverse, which tells the byte and word extensions apart. A BIN table has 10 * 10 * 2 = 200
// rows, so one more value adds 42.
static const unsigned vals[] = { 0, 1, 2, 0x7fffffff, 0x80000000, 0xffffffff, 0x12345678, 0x00ff8001, 0xffff7f80,
	                             0x80008000 };
// The cast keeps the comparison with the int loop counters signed.
#define NV (int)(sizeof(vals) / sizeof(vals[0]))

// All tables share this layout of five columns: first the inputs, with the incoming T or a step
// count in the third where there is one, then the two results. An unused input is printed as 0.
static void row(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e)
{
	hex(a); hex(b); hex(c); hex(d); hex(e);
	putch('\n');
}

// Rn = Rn op Rm; T in and out.
#define BIN(NAME, INSN)                                                                                       \
	static void t_##NAME(void)                                                                                \
	{                                                                                                         \
		put(#NAME "\n");                                                                                      \
		for (int i = 0; i < NV; i++)                                                                          \
			for (int j = 0; j < NV; j++)                                                                      \
				for (unsigned t = 0; t < 2; t++)                                                              \
				{                                                                                             \
					unsigned n = vals[i], m = vals[j], o;                                                     \
					asm volatile("cmp/pl %[t]\n\t" INSN " %[m],%[n]\n\tmovt %[o]"                             \
					             : [n] "+&r"(n), [o] "=&r"(o) : [m] "r"(m), [t] "r"(t) : "t");                \
					row(vals[i], m, t, n, o);                                                                 \
				}                                                                                             \
	}

// Rn = op Rn; T in and out.
#define UN(NAME, INSN)                                                                                        \
	static void t_##NAME(void)                                                                                \
	{                                                                                                         \
		put(#NAME "\n");                                                                                      \
		for (int i = 0; i < NV; i++)                                                                          \
			for (unsigned t = 0; t < 2; t++)                                                                  \
			{                                                                                                 \
				unsigned n = vals[i], o;                                                                      \
				asm volatile("cmp/pl %[t]\n\t" INSN " %[n]\n\tmovt %[o]" : [n] "+&r"(n), [o] "=&r"(o)          \
				             : [t] "r"(t) : "t");                                                             \
				row(vals[i], 0, t, n, o);                                                                     \
			}                                                                                                 \
	}

// R0 = R0 op #imm, or a compare of R0 with it.
#define IMM(NAME, INSN, K)                                                                                    \
	static void t_##NAME(void)                                                                          \
	{                                                                                                         \
		put(#NAME "\n");                                                                               \
		for (int i = 0; i < NV; i++)                                                                          \
			for (unsigned t = 0; t < 2; t++)                                                                  \
			{                                                                                                 \
				register unsigned r0 asm("r0") = vals[i];                                                     \
				unsigned o;                                                                                   \
				asm volatile("cmp/pl %[t]\n\t" INSN " #" #K ",r0\n\tmovt %[o]" : "+r"(r0), [o] "=&r"(o)        \
				             : [t] "r"(t) : "t");                                                             \
				row(vals[i], K, t, r0, o);                                                                    \
			}                                                                                                 \
	}

// Products into MACH:MACL, MACH preset to show what the instruction leaves.
#define MUL(NAME, INSN)                                                                                       \
	static void t_##NAME(void)                                                                                \
	{                                                                                                         \
		put(#NAME "\n");                                                                                      \
		for (int i = 0; i < NV; i++)                                                                          \
			for (int j = 0; j < NV; j++)                                                                      \
			{                                                                                                 \
				unsigned hi, lo, k = 0x5a5a5a5a;                                                              \
				asm volatile("lds %[k],mach\n\t" INSN " %[m],%[n]\n\tsts mach,%[hi]\n\tsts macl,%[lo]"          \
				             : [hi] "=&r"(hi), [lo] "=&r"(lo) : [m] "r"(vals[j]), [n] "r"(vals[i]), [k] "r"(k)  \
				             : "mach", "macl");                                                               \
				row(vals[i], vals[j], 0, hi, lo);                                                             \
			}                                                                                                 \
	}

// Each entry defines a function t_NAME, which runs only if it is also listed in main. CMP/PL sets
// T when its operand is above zero, so t = 0 or 1 becomes T itself, and MOVT reads T back before
// other code can change it. The & on n matters where i equals j: n and m then hold the same value
// and could otherwise share a register. ADD and CMP/EQ sign-extend their immediate, so -128 is
// printed as ffffff80; AND, OR, XOR and TST zero-extend it, so 0x81 stays 00000081.
BIN(add, "add") BIN(addc, "addc") BIN(addv, "addv") BIN(sub, "sub") BIN(subc, "subc") BIN(subv, "subv")
BIN(and, "and") BIN(or, "or") BIN(xor, "xor") BIN(tst, "tst") BIN(cmp_eq, "cmp/eq") BIN(cmp_hs, "cmp/hs")
BIN(cmp_ge, "cmp/ge") BIN(cmp_hi, "cmp/hi") BIN(cmp_gt, "cmp/gt") BIN(cmp_str, "cmp/str") BIN(xtrct, "xtrct")
BIN(neg, "neg") BIN(negc, "negc") BIN(not, "not") BIN(swap_b, "swap.b") BIN(swap_w, "swap.w")
BIN(extu_b, "extu.b") BIN(extu_w, "extu.w") BIN(exts_b, "exts.b") BIN(exts_w, "exts.w") BIN(mov, "mov")
UN(shll, "shll") UN(shlr, "shlr") UN(shal, "shal") UN(shar, "shar") UN(rotl, "rotl") UN(rotr, "rotr")
UN(rotcl, "rotcl") UN(rotcr, "rotcr") UN(shll2, "shll2") UN(shll8, "shll8") UN(shll16, "shll16")
UN(shlr2, "shlr2") UN(shlr8, "shlr8") UN(shlr16, "shlr16") UN(dt, "dt") UN(cmp_pz, "cmp/pz")
UN(cmp_pl, "cmp/pl") UN(movt, "movt")
IMM(add_m128, "add", -128) IMM(add_127, "add", 127) IMM(cmp_eq_m1, "cmp/eq", -1) IMM(cmp_eq_1, "cmp/eq", 1)
IMM(and_81, "and", 0x81) IMM(or_81, "or", 0x81) IMM(xor_ff, "xor", 0xff) IMM(tst_80, "tst", 0x80) IMM(tst_0, "tst", 0)
MUL(mul_l, "mul.l") MUL(mulu_w, "mulu.w") MUL(muls_w, "muls.w") MUL(dmulu_l, "dmulu.l") MUL(dmuls_l, "dmuls.l")

// 1 when Q differs from M (clrt; div1 of 1 into 0), else 0xffffffff.
#define PROBE "\n\tclrt\n\tmov #0,%[p]\n\tmov #1,%[one]\n\tdiv1 %[one],%[p]"

static void t_div0s(void)
{
	put("div0s\n");
	for (int i = 0; i < NV; i++)
		for (int j = 0; j < NV; j++)
		{
			unsigned o, p, one;
			// MOVT has to come before PROBE, whose CLRT and DIV1 overwrite T. The probe's DIV1
			// shifts 0 left, then subtracts 1 if Q equals M and adds 1 if not, which gives
			// ffffffff or 1. It changes Q as well, so it can only come last.
			asm volatile("div0s %[m],%[n]\n\tmovt %[o]" PROBE
			             : [o] "=&r"(o), [p] "=&r"(p), [one] "=&r"(one) : [m] "r"(vals[j]), [n] "r"(vals[i]) : "t");
			// DIV0S sets T to Q xor M, so the last two columns must agree: 80000000 with 1 gives 1
			// and 1, while two operands of the same sign give 0 and ffffffff.
			row(vals[i], vals[j], 0, o, p);
		}
	put("div0u\n");
	unsigned o, p, one;
	// DIV0U has no operands and clears Q, M and T, so a single row is enough: T is 0 and the probe
	// gives ffffffff.
	asm volatile("div0u\n\tmovt %[o]" PROBE : [o] "=&r"(o), [p] "=&r"(p), [one] "=&r"(one) : : "t");
	row(0, 0, 0, o, p);
}

// One step from every Q, M and T.
static void t_div1(void)
{
	put("div1\n");
	for (unsigned q = 0; q < 2; q++)
		for (int i = 0; i < NV; i++)
			for (int j = 0; j < NV; j++)
				for (unsigned t = 0; t < 2; t++)
				{
					// DIV0S copies sign bits, so q is moved to bit 31 to become Q. M has no loop
					// of its own: it follows the sign of m, and the table has values of both
					// signs. CMP/PL must come after DIV0S, which writes T too.
					unsigned n = vals[i], m = vals[j], o, p, one, qs = q << 31;
					// div0s sets Q from qs and M from Rm, then T is set
					asm volatile("div0s %[m],%[qs]\n\tcmp/pl %[t]\n\tdiv1 %[m],%[n]\n\tmovt %[o]" PROBE
					             : [n] "+&r"(n), [o] "=&r"(o), [p] "=&r"(p), [one] "=&r"(one)
					             : [m] "r"(m), [t] "r"(t), [qs] "r"(qs) : "t");
					// T in is bit 0 and Q in is bit 1 of the third column. The last column packs T
					// out and the probe: 2 or 3 when Q differs from M afterwards, fffffffe or
					// ffffffff when they are equal, with T in bit 0.
					row(vals[i], m, t | q << 1, n, o ^ (p << 1));
				}
}

// 64/32 unsigned (the quotient of hi:lo / d when hi < d) and 32 steps of
// the signed form, both by DIV1; out of line, so that the loop's branches
// stay short.
__attribute__((noinline)) static unsigned divide(unsigned *hi, unsigned lo, unsigned d, int is_signed)
{
	unsigned h = *hi, t;
	// This sets the Q, M and T that the division loop starts from, so nothing that changes them
	// may be put between the two asm statements.
	if (is_signed)
		asm volatile("div0s %[d],%[hi]" : : [hi] "r"(h), [d] "r"(d) : "t");
	else
		asm volatile("div0u" : : : "t");
	// Each pass moves the next dividend bit from lo through T into hi, and the previous quotient
	// bit into lo. The last ROTCL brings in the final quotient bit and pushes out the bit that
	// went in first, so t is the T left by DIV0U (0) or DIV0S (1 when the signs differ). The
	// remainder is not corrected: 100 / 7 leaves 14 in lo, but 2 - 7 = fffffffb in h, because the
	// last quotient bit is 0.
	asm volatile(".rept 32\n\trotcl %[lo]\n\tdiv1 %[d],%[hi]\n\t.endr\n\trotcl %[lo]\n\tmovt %[t]"
	             : [hi] "+&r"(h), [lo] "+&r"(lo), [t] "=&r"(t) : [d] "r"(d) : "t");
	*hi = h ^ t;
	return lo;
}

static void t_division(void)
{
	// Each case runs both ways, even where hi is not below d, as with ffffffff over 7; the
	// unsigned row then shows what 32 steps leave, not a quotient. 7ffffffe:ffffffff over 7fffffff
	// is the largest dividend that fits and gives ffffffff.
	static const unsigned cases[][3] = {
		{ 0, 100, 7 }, { 0, 0xffffffff, 3 }, { 5, 0x12345678, 0x9abcdef0 }, { 0x7ffffffe, 0xffffffff, 0x7fffffff },
		{ 0, 12345, 1 }, { 0xffffffff, 0xfffffff9, 7 }, { 0, 0x80000000, 0xffffffff }, { 0xffffffff, 100, 0xfffffff9 },
	};
	put("division\n");
	for (unsigned k = 0; k < sizeof(cases) / sizeof(cases[0]); k++)
		for (int is_signed = 0; is_signed < 2; is_signed++)
		{
			// Loaded anew for each run, as divide overwrites it with what is left of the dividend.
			unsigned hi = cases[k][0];
			const unsigned lo = divide(&hi, cases[k][1], cases[k][2], is_signed);
			// No column tells the two forms apart: for each case the unsigned row comes first,
			// then the signed one.
			row(cases[k][0], cases[k][1], cases[k][2], lo, hi);
		}
}

// MAC.W and MAC.L with S clear over word and long tables, from a preset
// MACH:MACL: the inputs' index and the pointers' steps (<< 8), MACH, MACL.
static const short w[] = { 0x7fff, -32768, -1, 1, 12345, -321, 0x4000, 2 };
static const int l[] = { 0x7fffffff, (int)0x80000000, -1, 1, 0x12345678, -0x9abcdef, 0x40000000, 3 };
// Zero, -16, the largest 48-bit signed value and a mixed pattern. The second lets a small product
// carry from MACL into MACH; the third shows that the sum goes on past 48 bits when S is clear.
static const unsigned pre[][2] = { { 0, 0 }, { 0xffffffff, 0xfffffff0 }, { 0x7fff, 0xffffffff }, { 0x12345678, 0x9abcdef0 } };

static void t_mac_l(void)
{
	put("mac.l\n");
	for (unsigned k = 0; k < 4; k++)
		for (unsigned i = 0; i < 8; i++)
		{
			unsigned hi, lo;
			// The second index wraps, so l[5] is paired with l[0]. For i = 2 the product is -1 *
			// -0x9abcdef, which from a zero preset gives MACH 0 and MACL 09abcdef.
			const int *c = &l[i], *e = &l[(i + 3) & 7];
			// The tables are reached only through the pointers, so the "memory" clobber is what
			// tells the compiler that they are read.
			asm volatile("lds %[h],mach\n\tlds %[l],macl\n\tmac.l @%[c]+,@%[e]+\n\tsts mach,%[hi]\n\tsts macl,%[lo]"
			             : [hi] "=&r"(hi), [lo] "=&r"(lo), [c] "+&r"(c), [e] "+&r"(e)
			             : [h] "r"(pre[k][0]), [l] "r"(pre[k][1]) : "mach", "macl", "memory");
			// Both pointers should step by one element, 1 + 1 = 2, so the third column reads 200 +
			// i, for example 205 for i = 5. A core that misses one increment shows 1 there.
			row(pre[k][0], pre[k][1], i | (unsigned)(c - &l[i] + e - &l[(i + 3) & 7]) << 8, hi, lo);
		}
}

static void t_mac_w(void)
{
	put("mac.w\n");
	for (unsigned k = 0; k < 4; k++)
		for (unsigned i = 0; i < 8; i++)
		{
			unsigned hi, lo;
			// The table is paired with itself reversed. For i = 3 that is 1 * 12345; added to the
			// preset -16 it gives 3029 in MACL and carries MACH from ffffffff to 0.
			const short *a = &w[i], *b = &w[7 - i];
			asm volatile("lds %[h],mach\n\tlds %[l],macl\n\tmac.w @%[a]+,@%[b]+\n\tsts mach,%[hi]\n\tsts macl,%[lo]"
			             : [hi] "=&r"(hi), [lo] "=&r"(lo), [a] "+&r"(a), [b] "+&r"(b)
			             : [h] "r"(pre[k][0]), [l] "r"(pre[k][1]) : "mach", "macl", "memory");
			row(pre[k][0], pre[k][1], i | (unsigned)(a - &w[i] + b - &w[7 - i]) << 8, hi, lo);
		}
	// both operands through one register: each read takes the next word
	unsigned hi, lo;
	const short *a = w;
	// The four reads take w[0] to w[3]: 7fff * -32768 + -1 * 1 = -3fff8001, so MACH is ffffffff,
	// MACL is c0007fff and the pointer has moved by 4 words.
	asm volatile("clrmac\n\tmac.w @%[a]+,@%[a]+\n\tmac.w @%[a]+,@%[a]+\n\tsts mach,%[hi]\n\tsts macl,%[lo]"
	             : [hi] "=&r"(hi), [lo] "=&r"(lo), [a] "+&r"(a) : : "mach", "macl", "memory");
	put("mac.w.same\n");
	row(0, 0, (unsigned)(a - w), hi, lo);
}

int main(void)
{
	// The order here is the order of the printed tables. t_div0s also prints the div0u table and
	// t_mac_w the mac.w.same one, so there are more headings than entries.
	static void (*const tables[])(void) = {
		t_add, t_addc, t_addv, t_sub, t_subc, t_subv, t_and, t_or, t_xor, t_tst, t_cmp_eq, t_cmp_hs, t_cmp_ge,
		t_cmp_hi, t_cmp_gt, t_cmp_str, t_xtrct, t_neg, t_negc, t_not, t_swap_b, t_swap_w, t_extu_b, t_extu_w,
		t_exts_b, t_exts_w, t_mov, t_shll, t_shlr, t_shal, t_shar, t_rotl, t_rotr, t_rotcl, t_rotcr, t_shll2,
		t_shll8, t_shll16, t_shlr2, t_shlr8, t_shlr16, t_dt, t_cmp_pz, t_cmp_pl, t_movt, t_add_m128, t_add_127, t_cmp_eq_m1, t_cmp_eq_1, t_and_81, t_or_81, t_xor_ff,
		t_tst_80, t_tst_0,
		t_mul_l, t_mulu_w, t_muls_w, t_dmulu_l, t_dmuls_l, t_div0s, t_div1, t_division, t_mac_l,
		t_mac_w,
	};
	for (unsigned i = 0; i < sizeof(tables) / sizeof(tables[0]); i++)
		tables[i]();
	// The program judges nothing itself: a wrong result shows only in the printed rows, not in the
	// exit status.
	return 0;
}
