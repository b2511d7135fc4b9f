/* fpu.c - floating-point instructions (built with -mhard-float): each test
   prints the bit pattern of the result, and the compares and FPSCR moves
   print CR and FPSCR. Inputs avoid what the translation leaves out: the
   multiply-adds have exact products (they round once on the hardware and
   twice here), and FPSCR exception bits are cleared before each FPSCR
   print (the translation does not raise them). */
#include "ppcsys.h"

typedef unsigned long long u64;

union bits { double d; u64 u; float f; u32 w; };

static void put_d(const char *name, double d)
{
	union bits b;
	b.d = d;
	put_hex(name, (u32)(b.u >> 32));
	put_hex(" lo", (u32)b.u);
}

static double from_bits(u64 u)
{
	union bits b;
	b.u = u;
	return b.d;
}

static u32 fpscr_fprf(void)
{
	union bits b;
	__asm__ volatile("mffs %0" : "=f"(b.d));
	return (u32)b.u & 0x0001f0ffu; /* FPRF, and the enable and rounding bits */
}

#define FOP3(name, insn, a, b)                                                                     \
	do {                                                                                           \
		double r_;                                                                                 \
		__asm__ volatile("mtfsfi 4,0\n\tmtfsfi 3,0\n\t" insn " %0,%1,%2" : "=f"(r_) : "f"(a), "f"(b)); \
		put_d(name, r_);                                                                           \
		put_hex(" fprf", fpscr_fprf());                                                            \
	} while (0)

#define FMA(name, insn, a, c, b)                                                                   \
	do {                                                                                           \
		double r_;                                                                                 \
		__asm__ volatile(insn " %0,%1,%2,%3" : "=f"(r_) : "f"(a), "f"(c), "f"(b));                 \
		put_d(name, r_);                                                                           \
	} while (0)

/* fctiw and fctiwz: the low word (the high one is undefined) */
static void put_int(const char *name, double d)
{
	union bits b;
	b.d = d;
	put_hex(name, (u32)b.u);
}

#define FCMP(name, insn, a, b)                                                                     \
	do {                                                                                           \
		u32 cr_;                                                                                   \
		__asm__ volatile("mtcrf 255,%2\n\t" insn " 1,%1,%3\n\tmfcr %0" : "=r"(cr_) : "f"(a), "r"(0), "f"(b) : "cr1"); \
		put_hex(name, cr_);                                                                        \
	} while (0)

static volatile double in[] = { 1.5, -2.25, 0.0, 3.0, 1e300, -1e-300, 2.5, -2.5, 2.7, -2.7 };

int main(void)
{
	const double a = in[0], b = in[1], z = in[2], three = in[3], big = in[4], tiny = in[5];
	const double nan = from_bits(0x7ff8000000000000ull), inf = from_bits(0x7ff0000000000000ull);
	FOP3("fadd", "fadd", a, b);
	FOP3("fsub", "fsub", a, b);
	FOP3("fmul", "fmul", a, b);
	FOP3("fdiv", "fdiv", a, three);
	FOP3("fdiv0", "fdiv", a, z);
	FOP3("fmulbig", "fmul", big, big);
	FOP3("fmultiny", "fmul", tiny, tiny);
	FOP3("fsubinf", "fsub", inf, inf);
	FOP3("fadds", "fadds", a, three);
	FOP3("fdivs", "fdivs", a, three);
	FMA("fmadd", "fmadd", a, b, three);
	FMA("fmsub", "fmsub", a, b, three);
	FMA("fnmadd", "fnmadd", a, b, three);
	FMA("fnmsub", "fnmsub", a, b, three);
	FCMP("fcmpu_lt", "fcmpu", b, a);
	FCMP("fcmpu_gt", "fcmpu", a, b);
	FCMP("fcmpu_eq", "fcmpu", a, a);
	FCMP("fcmpu_nan", "fcmpu", nan, a);
	FCMP("fcmpo_nan", "fcmpo", a, nan);
	{
		double r;
		__asm__ volatile("fneg %0,%1" : "=f"(r) : "f"(a));
		put_d("fneg", r);
		__asm__ volatile("fabs %0,%1" : "=f"(r) : "f"(b));
		put_d("fabs", r);
		__asm__ volatile("fnabs %0,%1" : "=f"(r) : "f"(a));
		put_d("fnabs", r);
		__asm__ volatile("frsp %0,%1" : "=f"(r) : "f"(in[8]));
		put_d("frsp", r);
	}
	/* fctiw in every rounding mode, fctiwz */
	for (int i = 6; i < 10; i++) {
		double r;
		__asm__ volatile("mtfsfi 7,0\n\tfctiw %0,%1" : "=f"(r) : "f"(in[i]));
		put_int("fctiw_rn", r);
		__asm__ volatile("mtfsfi 7,1\n\tfctiw %0,%1" : "=f"(r) : "f"(in[i]));
		put_int("fctiw_rz", r);
		__asm__ volatile("mtfsfi 7,2\n\tfctiw %0,%1" : "=f"(r) : "f"(in[i]));
		put_int("fctiw_rp", r);
		__asm__ volatile("mtfsfi 7,3\n\tfctiw %0,%1\n\tmtfsfi 7,0" : "=f"(r) : "f"(in[i]));
		put_int("fctiw_rm", r);
		__asm__ volatile("fctiwz %0,%1" : "=f"(r) : "f"(in[i]));
		put_int("fctiwz", r);
	}
	/* the FPSCR moves */
	{
		double r = from_bits(0x1234567800000000ull);
		u32 cr;
		__asm__ volatile("mtfsfi 7,3\n\tmffs %0\n\tmtfsfi 7,0" : "+f"(r));
		put_hex("mffs", (u32)((union bits){ .d = r }).u & 0x0001f003u);
		__asm__ volatile("mtfsfi 1,5\n\tmcrfs 2,1\n\tmfcr %0" : "=r"(cr) : : "cr2");
		put_hex("mcrfs", cr & 0x00f00000u);
		__asm__ volatile("mtfsf 0x01,%1\n\tmffs %0\n\tmtfsfi 7,0" : "=f"(r) : "f"(from_bits(0x0000000000000002ull)));
		put_hex("mtfsf", (u32)((union bits){ .d = r }).u & 0x0001f003u);
	}
	/* fsel: frC when frA >= 0 (-0.0 included), frB when less or a NaN */
	{
		double r;
		const double sel[] = { -0.0, 1.0, -1.0, nan };
		for (int i = 0; i < 4; i++) {
			__asm__ volatile("fsel %0,%1,%2,%3" : "=f"(r) : "f"(sel[i]), "f"(a), "f"(b));
			put_d("fsel", r);
		}
	}
	/* RN through mtfsb1/mtfsb0 applies to the next instruction */
	{
		double r;
		__asm__ volatile("mtfsfi 7,0\n\tmtfsb1 31\n\tfctiw %0,%1\n\tmtfsb0 31" : "=f"(r) : "f"(in[8]));
		put_int("mtfsb1_rz", r);
		__asm__ volatile("mtfsb1 30\n\tfctiw %0,%1\n\tmtfsb0 30" : "=f"(r) : "f"(in[9]));
		put_int("mtfsb1_rp", r);
	}
	/* a single add whose exact result needs more than single precision */
	{
		float s;
		const float one = (float)in[0] - 0.5f, small = (float)from_bits(0x3e10000000000000ull);
		__asm__ volatile("fadds %0,%1,%2" : "=f"(s) : "f"(one), "f"(small));
		put_d("fadds_tiny", s);
	}
	/* mffs keeps the upper word of frD */
	{
		double r = from_bits(0x1234567800000000ull);
		__asm__ volatile("mffs %0" : "+f"(r));
		put_hex("mffs_hi", (u32)(((union bits){ .d = r }).u >> 32));
	}
	/* a loop of single-precision sums (frsp after each add) */
	{
		float s = 0.0f;
		for (int i = 1; i <= 100; i++)
			s += 1.0f / (float)i;
		union bits b;
		b.f = s;
		put_hex("harmonic", b.w);
	}
	return 0;
}
