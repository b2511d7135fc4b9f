// mipsinsns.h - single-instruction tables for the MIPS III core: C programs
// that run one instruction at a time over a table of inputs and print each
// result, checked against golden files of the output. The o32 ones
// take the o32 start code of mipsprograms.h; the n32 ones its n32 numbering.
#pragma once

namespace mipsinsns {

// MIPS I/II integer instructions over every pair of a table of operands:
// register and immediate ALU forms, shifts, HI/LO products and quotients,
// the byte, half and unaligned word loads and stores.
inline const char *const integer_c = R"prog(
static const unsigned in[] = { 0, 1, 0xffffffffu, 0x7fffffffu, 0x80000000u, 0x12345678u, 0xfedcba98u,
                               31, 32, 0x8000u, 0xffff7fffu, 0x0000ffffu, 0xaaaa5555u };
#define N (int)(sizeof(in) / sizeof(in[0]))
typedef unsigned (*op2)(unsigned, unsigned);
#define RR(name, text) static unsigned name(unsigned a, unsigned b) \
	{ unsigned r; asm volatile(text " %0, %1, %2" : "=r"(r) : "r"(a), "r"(b)); return r; }
RR(op_addu, "addu") RR(op_subu, "subu") RR(op_and, "and") RR(op_or, "or") RR(op_xor, "xor") RR(op_nor, "nor")
RR(op_slt, "slt") RR(op_sltu, "sltu") RR(op_sllv, "sllv") RR(op_srlv, "srlv") RR(op_srav, "srav")
#define RI(name, text) static unsigned name(unsigned a) \
	{ unsigned r; asm volatile(text : "=r"(r) : "r"(a)); return r; }
RI(i_addiu_p, "addiu %0, %1, 0x7fff") RI(i_addiu_m, "addiu %0, %1, -0x8000") RI(i_andi, "andi %0, %1, 0xf0f0")
RI(i_ori, "ori %0, %1, 0x8001") RI(i_xori, "xori %0, %1, 0xffff") RI(i_slti, "slti %0, %1, -1")
RI(i_slti0, "slti %0, %1, 0x100") RI(i_sltiu, "sltiu %0, %1, -1") RI(i_sltiu0, "sltiu %0, %1, 0x100")
RI(i_sll1, "sll %0, %1, 1") RI(i_sll31, "sll %0, %1, 31") RI(i_srl1, "srl %0, %1, 1") RI(i_srl31, "srl %0, %1, 31")
RI(i_sra1, "sra %0, %1, 1") RI(i_sra31, "sra %0, %1, 31") RI(i_sll0, "sll %0, %1, 0") RI(i_sra16, "sra %0, %1, 16")
RI(i_lui, "lui %0, 0x8765\n\tor %0, %0, %1")
static void hilo(const char *text, unsigned a, unsigned b)
{
	unsigned hi, lo;
	if (text[0] == 'm' && text[4] == 'u')
		asm volatile("multu %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo");
	else if (text[0] == 'm')
		asm volatile("mult %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo");
	else if (text[3] == 'u')
		asm volatile("divu $0, %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo");
	else
		asm volatile("div $0, %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo");
	puthex(hi); puthex(lo);
}
static unsigned char mem[24];
static void fill(void) { for (int i = 0; i < 24; i++) mem[i] = (unsigned char)(0x11 * (i + 1) ^ (i << 5)); }
static void dump(void) { for (int i = 0; i < 24; i += 4) puthex(*(volatile unsigned *)(mem + i)); }
int main(void)
{
	static const op2 rr[] = { op_addu, op_subu, op_and, op_or, op_xor, op_nor, op_slt, op_sltu, op_sllv, op_srlv, op_srav };
	for (unsigned k = 0; k < sizeof(rr) / sizeof(rr[0]); k++)
		for (int i = 0; i < N; i++)
			for (int j = 0; j < N; j++)
				puthex(rr[k](in[i], in[j]));
	static unsigned (*const ri[])(unsigned) = { i_addiu_p, i_addiu_m, i_andi, i_ori, i_xori, i_slti, i_slti0, i_sltiu,
		i_sltiu0, i_sll1, i_sll31, i_srl1, i_srl31, i_sra1, i_sra31, i_sll0, i_sra16, i_lui };
	for (unsigned k = 0; k < sizeof(ri) / sizeof(ri[0]); k++)
		for (int i = 0; i < N; i++)
			puthex(ri[k](in[i]));
	// add and sub where the signed result fits (an overflow traps)
	for (int i = 0; i < N; i++)
		for (int j = 0; j < N; j++)
		{
			const int a = (int)in[i], b = (int)in[j];
			unsigned r;
			if (!((a > 0 && b > 0x7fffffff - a) || (a < 0 && b < (int)0x80000000 - a)))
			{ asm volatile("add %0, %1, %2" : "=r"(r) : "r"(a), "r"(b)); puthex(r); }
			if (!((b < 0 && a > 0x7fffffff + b) || (b > 0 && a < (int)0x80000000 + b)))
			{ asm volatile("sub %0, %1, %2" : "=r"(r) : "r"(a), "r"(b)); puthex(r); }
		}
	for (int i = 0; i < N; i++)
		for (int j = 0; j < N; j++)
		{
			hilo("mult", in[i], in[j]);
			hilo("multu", in[i], in[j]);
			if (in[j] != 0)
			{
				hilo("divu", in[i], in[j]);
				if (!(in[i] == 0x80000000u && in[j] == 0xffffffffu))
					hilo("div", in[i], in[j]);
			}
		}
	// the loads at every offset of a pattern, the unaligned ones merging into a register
	fill();
	for (int o = 0; o < 8; o++)
	{
		unsigned l = 0x11223344u, r = 0x55667788u, b, bu, h = 0, hu = 0;
		asm volatile("lwl %0, 0(%1)" : "+r"(l) : "r"(mem + 4 + o));
		asm volatile("lwr %0, 0(%1)" : "+r"(r) : "r"(mem + 4 + o));
		asm volatile("lb %0, 0(%1)" : "=r"(b) : "r"(mem + 4 + o));
		asm volatile("lbu %0, 0(%1)" : "=r"(bu) : "r"(mem + 4 + o));
		if (!(o & 1))
		{
			asm volatile("lh %0, 0(%1)" : "=r"(h) : "r"(mem + 4 + o));
			asm volatile("lhu %0, 0(%1)" : "=r"(hu) : "r"(mem + 4 + o));
		}
		puthex(l); puthex(r); puthex(b); puthex(bu); puthex(h); puthex(hu);
	}
	for (int o = 0; o < 8; o++)
	{
		fill();
		asm volatile("swl %0, 0(%1)" : : "r"(0xa1b2c3d4u), "r"(mem + 4 + o) : "memory");
		dump();
		fill();
		asm volatile("swr %0, 0(%1)" : : "r"(0xa1b2c3d4u), "r"(mem + 4 + o) : "memory");
		dump();
		fill();
		asm volatile("sb %0, 0(%1)" : : "r"(0xa1b2c3d4u), "r"(mem + 4 + o) : "memory");
		if (!(o & 1))
			asm volatile("sh %0, 2(%1)" : : "r"(0xe5f60718u), "r"(mem + 4 + (o & 4)) : "memory");
		dump();
	}
	return 0;
}
)prog";

// ROUND, TRUNC, CEIL and FLOOR to a word, from single and double, and
// CVT.W, under each of the four rounding modes in FCSR: the result word and
// the invalid-operation flag.
inline const char *const round_w_c = R"prog(
static void set_fcsr(unsigned v) { asm volatile("ctc1 %0, $31" : : "r"(v)); }
static unsigned fcsr(void) { unsigned v; asm volatile("cfc1 %0, $31" : "=r"(v)); return v; }
#define CONV(name, text, type) static int name(type f) \
	{ float r; int i; asm volatile(text " %0, %1" : "=f"(r) : "f"(f)); asm volatile("mfc1 %0, %1" : "=r"(i) : "f"(r)); return i; }
CONV(round_ws, "round.w.s", float) CONV(trunc_ws, "trunc.w.s", float) CONV(ceil_ws, "ceil.w.s", float)
CONV(floor_ws, "floor.w.s", float) CONV(cvt_ws, "cvt.w.s", float)
CONV(round_wd, "round.w.d", double) CONV(trunc_wd, "trunc.w.d", double) CONV(ceil_wd, "ceil.w.d", double)
CONV(floor_wd, "floor.w.d", double) CONV(cvt_wd, "cvt.w.d", double)
// the result over its own source
static int round_ws_same(float f) { int i; asm volatile("round.w.s %0, %0" : "+f"(f)); asm volatile("mfc1 %0, %1" : "=r"(i) : "f"(f)); return i; }
static int trunc_wd_same(double d) { int i; asm volatile("trunc.w.d %0, %0" : "+f"(d)); asm volatile("mfc1 %0, %1" : "=r"(i) : "f"(d)); return i; }
static volatile double zero = 0.0;
int main(void)
{
	const double inf = 1.0 / zero;
	const double in[] = { 0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 3.7, -3.7, 1e-30, 123456.75, -98765.25,
	                      2147483647.0, 2147483647.5, 2147483648.0, -2147483648.0, -2147483648.5, -2147483649.0,
	                      1e10, -1e10, inf, -inf, zero / zero };
	static int (*const fs[])(float) = { round_ws, trunc_ws, ceil_ws, floor_ws, cvt_ws };
	static int (*const fd[])(double) = { round_wd, trunc_wd, ceil_wd, floor_wd, cvt_wd };
	for (unsigned mode = 0; mode < 4; mode++)
		for (unsigned k = 0; k < 5; k++)
			for (unsigned i = 0; i < sizeof(in) / sizeof(in[0]); i++)
			{
				set_fcsr(mode);
				puthex((unsigned)fs[k]((float)in[i]));
				puthex(fcsr() & 0x40);
				set_fcsr(mode);
				puthex((unsigned)fd[k](in[i]));
				puthex(fcsr() & 0x40);
			}
	for (unsigned i = 0; i < sizeof(in) / sizeof(in[0]); i++)
	{
		set_fcsr(0);
		puthex((unsigned)round_ws_same((float)in[i]));
		puthex((unsigned)trunc_wd_same(in[i]));
		puthex(fcsr() & 0x40);
	}
	return 0;
}
)prog";

// n32, 64-bit registers: the doubleword ALU, shift, product and quotient
// instructions over every pair of a table, and the unaligned doubleword
// loads and stores at every offset.
inline const char *const integer64_c = R"prog(
static void puthex64(unsigned long long v)
{
	char b[18];
	for (int i = 0; i < 16; i++) b[i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 15];
	b[16] = '\n'; b[17] = 0;
	put(b);
}
typedef unsigned long long u64;
static const u64 in[] = { 0, 1, ~0ull, 0x7fffffffffffffffull, 0x8000000000000000ull, 0x123456789abcdef0ull,
                          0xfedcba9876543210ull, 31, 32, 63, 64, 0x00000000ffffffffull, 0xffffffff80000000ull,
                          0x000000007fffffffull };
#define N (int)(sizeof(in) / sizeof(in[0]))
typedef u64 (*op2)(u64, u64);
#define RR(name, text) static u64 name(u64 a, u64 b) \
	{ u64 r; asm volatile(text " %0, %1, %2" : "=r"(r) : "r"(a), "r"(b)); return r; }
RR(op_daddu, "daddu") RR(op_dsubu, "dsubu") RR(op_and, "and") RR(op_or, "or") RR(op_xor, "xor") RR(op_nor, "nor")
RR(op_slt, "slt") RR(op_sltu, "sltu") RR(op_dsllv, "dsllv") RR(op_dsrlv, "dsrlv") RR(op_dsrav, "dsrav")
RR(op_addu, "addu") RR(op_subu, "subu") RR(op_sllv, "sllv") RR(op_srav, "srav")
#define RI(name, text) static u64 name(u64 a) { u64 r; asm volatile(text : "=r"(r) : "r"(a)); return r; }
RI(i_daddiu, "daddiu %0, %1, -0x7ff0") RI(i_dsll1, "dsll %0, %1, 1") RI(i_dsll31, "dsll %0, %1, 31")
RI(i_dsrl7, "dsrl %0, %1, 7") RI(i_dsra7, "dsra %0, %1, 7") RI(i_dsll32, "dsll32 %0, %1, 0")
RI(i_dsll63, "dsll32 %0, %1, 31") RI(i_dsrl32, "dsrl32 %0, %1, 0") RI(i_dsrl45, "dsrl32 %0, %1, 13")
RI(i_dsra32, "dsra32 %0, %1, 0") RI(i_dsra63, "dsra32 %0, %1, 31") RI(i_sll5, "sll %0, %1, 5")
RI(i_sra3, "sra %0, %1, 3") RI(i_addiu, "addiu %0, %1, 1") RI(i_slti, "slti %0, %1, -2") RI(i_sltiu, "sltiu %0, %1, -2")
static void hilo(int which, u64 a, u64 b)
{
	u64 hi, lo;
	switch (which)
	{
	case 0: asm volatile("dmult %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo"); break;
	case 1: asm volatile("dmultu %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo"); break;
	case 2: asm volatile("ddivu $0, %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo"); break;
	case 3: asm volatile("ddiv $0, %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo"); break;
	default: asm volatile("mult %2, %3\n\tmfhi %0\n\tmflo %1" : "=r"(hi), "=r"(lo) : "r"(a), "r"(b) : "hi", "lo"); break;
	}
	puthex64(hi); puthex64(lo);
}
static unsigned char mem[32];
static void fill(void) { for (int i = 0; i < 32; i++) mem[i] = (unsigned char)(0x11 * (i + 1) ^ (i << 5)); }
static void dump(void) { for (int i = 0; i < 32; i += 8) puthex64(*(volatile u64 *)(mem + i)); }
int main(void)
{
	static const op2 rr[] = { op_daddu, op_dsubu, op_and, op_or, op_xor, op_nor, op_slt, op_sltu, op_dsllv, op_dsrlv,
		op_dsrav, op_addu, op_subu, op_sllv, op_srav };
	for (unsigned k = 0; k < sizeof(rr) / sizeof(rr[0]); k++)
		for (int i = 0; i < N; i++)
			for (int j = 0; j < N; j++)
			{
				// the 32-bit forms take sign-extended words
				const int w = k >= 11;
				puthex64(rr[k](w ? (u64)(long long)(int)in[i] : in[i], w ? (u64)(long long)(int)in[j] : in[j]));
			}
	static u64 (*const ri[])(u64) = { i_daddiu, i_dsll1, i_dsll31, i_dsrl7, i_dsra7, i_dsll32, i_dsll63, i_dsrl32,
		i_dsrl45, i_dsra32, i_dsra63, i_sll5, i_sra3, i_addiu, i_slti, i_sltiu };
	for (unsigned k = 0; k < sizeof(ri) / sizeof(ri[0]); k++)
		for (int i = 0; i < N; i++)
			puthex64(ri[k](k == 12 || k == 13 ? (u64)(long long)(int)in[i] : in[i]));
	for (int i = 0; i < N; i++)
		for (int j = 0; j < N; j++)
		{
			hilo(0, in[i], in[j]);
			hilo(1, in[i], in[j]);
			hilo(4, (u64)(long long)(int)in[i], (u64)(long long)(int)in[j]);
			if (in[j] != 0)
			{
				hilo(2, in[i], in[j]);
				if (!(in[i] == 0x8000000000000000ull && in[j] == ~0ull))
					hilo(3, in[i], in[j]);
			}
		}
	fill();
	for (int o = 0; o < 16; o++)
	{
		u64 l = 0x1122334455667788ull, r = 0x99aabbccddeeff00ull, wu, d = 0;
		asm volatile("ldl %0, 0(%1)" : "+r"(l) : "r"(mem + 8 + o));
		asm volatile("ldr %0, 0(%1)" : "+r"(r) : "r"(mem + 8 + o));
		if (!(o & 3))
			asm volatile("lwu %0, 0(%1)" : "=r"(wu) : "r"(mem + 8 + o));
		else
			wu = 0;
		if (!(o & 7))
			asm volatile("ld %0, 0(%1)" : "=r"(d) : "r"(mem + 8 + o));
		puthex64(l); puthex64(r); puthex64(wu); puthex64(d);
	}
	for (int o = 0; o < 16; o++)
	{
		fill();
		asm volatile("sdl %0, 0(%1)" : : "r"(0xa1b2c3d4e5f60718ull), "r"(mem + 8 + o) : "memory");
		dump();
		fill();
		asm volatile("sdr %0, 0(%1)" : : "r"(0xa1b2c3d4e5f60718ull), "r"(mem + 8 + o) : "memory");
		dump();
	}
	return 0;
}
)prog";

// ROUND, TRUNC, CEIL, FLOOR and CVT to a doubleword from single and double
// under each rounding mode, with 64-bit FPRs: the result and the
// invalid-operation flag.
inline const char *const round_l_c = R"prog(
static void puthex64(unsigned long long v)
{
	char b[18];
	for (int i = 0; i < 16; i++) b[i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 15];
	b[16] = '\n'; b[17] = 0;
	put(b);
}
static void set_fcsr(unsigned v) { asm volatile("ctc1 %0, $31" : : "r"(v)); }
static unsigned fcsr(void) { unsigned v; asm volatile("cfc1 %0, $31" : "=r"(v)); return v; }
#define CONV(name, text, type) static long long name(type f) \
	{ double r; long long i; asm volatile(text " %0, %1" : "=f"(r) : "f"(f)); asm volatile("dmfc1 %0, %1" : "=r"(i) : "f"(r)); return i; }
CONV(round_ls, "round.l.s", float) CONV(trunc_ls, "trunc.l.s", float) CONV(ceil_ls, "ceil.l.s", float)
CONV(floor_ls, "floor.l.s", float) CONV(cvt_ls, "cvt.l.s", float)
CONV(round_ld, "round.l.d", double) CONV(trunc_ld, "trunc.l.d", double) CONV(ceil_ld, "ceil.l.d", double)
CONV(floor_ld, "floor.l.d", double) CONV(cvt_ld, "cvt.l.d", double)
static volatile double zero = 0.0;
int main(void)
{
	const double inf = 1.0 / zero;
	const double in[] = { 0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 3.7, -3.7, 1e10 + 0.5, -1e10 - 0.5,
	                      4503599627370495.5, -4503599627370495.5, 9007199254740993.0, 9.2e18, -9.2e18,
	                      9.3e18, -9.3e18, 1e30, inf, -inf, zero / zero };
	static long long (*const fs[])(float) = { round_ls, trunc_ls, ceil_ls, floor_ls, cvt_ls };
	static long long (*const fd[])(double) = { round_ld, trunc_ld, ceil_ld, floor_ld, cvt_ld };
	for (unsigned mode = 0; mode < 4; mode++)
		for (unsigned k = 0; k < 5; k++)
			for (unsigned i = 0; i < sizeof(in) / sizeof(in[0]); i++)
			{
				set_fcsr(mode);
				puthex64((unsigned long long)fs[k]((float)in[i]));
				puthex64(fcsr() & 0x40);
				set_fcsr(mode);
				puthex64((unsigned long long)fd[k](in[i]));
				puthex64(fcsr() & 0x40);
			}
	return 0;
}
)prog";

} // namespace mipsinsns
