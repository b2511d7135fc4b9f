// The floating-point unit: operand formats, arithmetic and moves, the
// conditions and FBcc, the state frames, and line F on each variant.
#include "emu/cpu/m68000/m68kfpu.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "m68ktest.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

m68k_floatx80 reg(double d)
{
	uint64_t bits;
	std::memcpy(&bits, &d, sizeof bits);
	const floatx80 v = float64_to_floatx80(bits);
	return { v.sign_exponent, v.significand };
}

double value(const m68k_floatx80 &r)
{
	const float64 bits = floatx80_to_float64({ r.high, r.low });
	double d;
	std::memcpy(&d, &bits, sizeof d);
	return d;
}

int m68k_translate(running_device *cpu, int space, int intention, offs_t *address)
{
	const auto f = reinterpret_cast<cpu_translate_func>(device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_TRANSLATE));
	return f(cpu, space, intention, address);
}

constexpr uint32_t N = 0x8000000, Z = 0x4000000, I = 0x2000000, NAN_BIT = 0x1000000;

struct fpu_machine : m68k_machine
{
	explicit fpu_machine(const char *variant = "68040") : m68k_machine(variant) { vectors(); }
	// Runs the words at 1000h as one instruction.
	void run(const std::vector<uint16_t> &words)
	{
		code(words);
		step();
	}
};

TEST(M68kFpu, OperandFormats)
{
	fpu_machine t;
	t.m->fpr[0] = reg(300.0);
	t.m->dar[1] = 0x12345678;
	t.run({ 0xf201, 0x7800 });   // fmove.b fp0,d1
	EXPECT_EQ(t.m->dar[1], 0x2cu);
	t.m->fpr[0] = reg(-2.0);
	t.run({ 0xf201, 0x7000 });   // fmove.w fp0,d1
	EXPECT_EQ(t.m->dar[1], 0xfffeu);

	t.m->fpr[0] = reg(1.5);
	t.m->dar[8] = 0x1000 + 0x4000;
	t.run({ 0xf220, 0x6800 });   // fmove.x fp0,-(a0)
	EXPECT_EQ(t.m->dar[8], 0x4ff4u);
	EXPECT_EQ(t.peek16(0x4ff4), 0x3fffu);
	EXPECT_EQ(t.peek16(0x4ff6), 0u);
	EXPECT_EQ(t.peek32(0x4ff8), 0xc0000000u);
	EXPECT_EQ(t.peek32(0x4ffc), 0u);

	t.poke32(0xffff9000, 0xfffffff9);
	t.run({ 0xf238, 0x4080, 0x9000 });   // fmove.l (0x9000).w,fp1: the address sign-extended
	EXPECT_EQ(value(t.m->fpr[1]), -7.0);

	// the predecrement source (a chip form the operand table left out)
	t.poke32(0x5000, 12);
	t.m->dar[8] = 0x5004;
	t.run({ 0xf220, 0x4000 });   // fmove.l -(a0),fp0
	EXPECT_EQ(value(t.m->fpr[0]), 12.0);
	EXPECT_EQ(t.m->dar[8], 0x5000u);

	fpu_machine c("68030");
	c.run({ 0xf200, 0x5c33 });   // fmovecr #0x33,fp0
	EXPECT_EQ(value(c.m->fpr[0]), 10.0);
	c.run({ 0xf200, 0x5c00 });   // fmovecr #0,fp0 (pi)
	EXPECT_EQ(c.m->fpr[0].high, 0x4000);
	EXPECT_EQ(c.m->fpr[0].low, 0xc90fdaa22168c235ull);
	c.m->fpr[0] = reg(5);
	c.run({ 0xf200, 0x5c01 });   // a reserved offset reads as zero
	EXPECT_EQ(value(c.m->fpr[0]), 0.0);
	t.m->fpr[0] = reg(5);
	t.run({ 0xf200, 0x5c33 });   // the 68040 loads the constant too
	EXPECT_EQ(t.m->pc, 0x1004u);
	EXPECT_EQ(value(t.m->fpr[0]), 10.0);

	// an addressing form the operand cannot take: line F, nothing moved
	for (const std::vector<uint16_t> &words : std::vector<std::vector<uint16_t>>{
	         { 0xf200, 0x5400 },           // fmove.d d0,fp0
	         { 0xf208, 0x4000 },           // fmove.l a0,fp0
	         { 0xf23c, 0x7400, 0, 0 },     // fmove.d fp0,#
	         { 0xf208, 0x7800 },           // fmove.b fp0,a0
	         { 0xf200, 0x6800 } })         // fmove.x fp0,d0
	{
		t.m->dar[8] = 0x5000;
		t.run(words);
		EXPECT_EQ(t.m->pc, 0x3000u + 16 * 11) << std::hex << words[0] << " " << words[1];
		EXPECT_EQ(t.m->dar[8], 0x5000u);
	}
}

TEST(M68kFpu, PackedDecimal)
{
	const auto read = [](uint32_t a, uint32_t b, uint32_t c) {
		const floatx80 v = m68k_packed_to_floatx80(a, b, c);
		return value({ v.sign_exponent, v.significand });
	};
	EXPECT_EQ(read(0x00000001, 0x50000000, 0), 1.5);
	EXPECT_EQ(read(0x40000001, 0, 0), 1.0);
	EXPECT_EQ(read(0xc0020002, 0x50000000, 0), -0.025);
	EXPECT_EQ(read(0x00000001, 0x5a000000, 0), 1.5) << "a nibble above 9 ends the digits";
	// Beyond a double's range: 9E+999 is infinity, 9E-999 zero, each with its sign.
	EXPECT_EQ(read(0x09990009, 0, 0), INFINITY);
	EXPECT_EQ(read(0x89990009, 0, 0), -INFINITY);
	EXPECT_EQ(read(0x49990009, 0, 0), 0.0);
	EXPECT_TRUE(std::signbit(read(0xc9990009, 0, 0)));

	struct
	{
		double   v;
		int32_t  k;
		uint32_t l1, l2, l3;
	} const cases[] = {
		{ 1.5, 0, 0x00000001, 0x50000000, 0 },
		{ 1.5, 1, 0x00000001, 0, 0 },
		{ -1234.5, -1, 0x80030001, 0x23450000, 0 },
		{ 1234.5, 30, 0x00030001, 0x23450000, 0 },
		{ 0.1, 17, 0x40010001, 0x00000000, 0x00000001 },   // every fraction digit
		{ 1.9999, -2, 0x00000002, 0, 0 },        // the carry runs into the integer digit
		{ 9.99, -1, 0x00010001, 0, 0 },          // and out of it into the exponent
		{ INFINITY, 0, 0x7fff0000, 0, 0 },      // infinity
		{ -INFINITY, 0, 0xffff0000, 0, 0 },
	};
	for (const auto &c : cases)
	{
		const m68k_floatx80 r = reg(c.v);
		uint32_t l[3];
		m68k_floatx80_to_packed({ r.high, r.low }, c.k, l);
		EXPECT_EQ(l[0], c.l1) << c.v << " k " << c.k;
		EXPECT_EQ(l[1], c.l2) << c.v << " k " << c.k;
		EXPECT_EQ(l[2], c.l3) << c.v << " k " << c.k;
	}
	fpu_machine t;
	t.m->fpr[0] = reg(1234.5);
	t.m->dar[8] = 0x4000;
	t.run({ 0xf210, 0x6c7f });   // fmove.p fp0,(a0){#-1}
	EXPECT_EQ(t.peek32(0x4000), 0x00030001u);
	EXPECT_EQ(t.peek32(0x4004), 0x23450000u);
	t.run({ 0xf210, 0x4d80 });   // fmove.p (a0),fp3
	EXPECT_EQ(value(t.m->fpr[3]), 1234.5);
}

TEST(M68kFpu, ArithmeticAndConditionCodes)
{
	fpu_machine t;
	struct
	{
		const char *what;
		uint16_t    w2;
		double      fp0, fp1, want;
		uint32_t    cc;   // after; ~0 leaves FPSR alone
	} const cases[] = {
		{ "fcmp 1,2", 0x0438, 1.0, 2.0, 1.0, N },
		{ "fcmp 2,2", 0x0438, 2.0, 2.0, 2.0, Z },
		{ "fcmp inf,inf", 0x0438, INFINITY, INFINITY, INFINITY, N | NAN_BIT },
		{ "fint 2.5", 0x0401, 0, 2.5, 2.0, ~0u },
		{ "fint 3.5", 0x0401, 0, 3.5, 4.0, ~0u },
		{ "fint 3e9", 0x0401, 0, 3e9, 2147483647.0, ~0u },
		{ "fintrz -2.7", 0x0403, 0, -2.7, -2.0, ~0u },
		{ "fneg +0", 0x041a, 5, 0.0, -0.0, N | Z },
		{ "fabs -inf", 0x0418, 5, -INFINITY, INFINITY, I },
		{ "fadd", 0x0422, 1.5, 2.25, 3.75, 0 },
		{ "fsub", 0x0428, 1.5, 2.25, -0.75, N },
		{ "fmul", 0x0423, 1.5, -2.0, -3.0, N },
		{ "fdiv", 0x0420, 1.0, 4.0, 0.25, ~0u },
		{ "frem 7,2", 0x0425, 7.0, 2.0, -1.0, N },
		{ "fsqrt", 0x0404, 0, 2.25, 1.5, 0 },
		{ "fmove", 0x0400, 0, -3.0, -3.0, ~0u },
		{ "fmovecr 0.0", 0x5c0f, 5, 0, 0.0, ~0u },
		{ "fmovecr 10", 0x5c33, -5, 0, 10.0, ~0u },
	};
	for (const auto &c : cases)
	{
		t.m->fpr[0] = reg(c.fp0);
		t.m->fpr[1] = reg(c.fp1);
		t.m->fpsr = 0x0f000000;
		t.run({ 0xf200, c.w2 });
		EXPECT_EQ(value(t.m->fpr[0]), c.want) << c.what;
		EXPECT_EQ(std::signbit(value(t.m->fpr[0])), std::signbit(c.want)) << c.what;
		EXPECT_EQ(t.m->fpsr, c.cc == ~0u ? 0x0f000000u : c.cc) << c.what;
	}
	t.m->fpr[0] = reg(-3e10);
	t.run({ 0xf200, 0x6000 });   // fmove.l fp0,d0
	EXPECT_EQ(t.m->dar[0], 0x80000000u);

	// an unnormal divisor from memory finishes at once
	t.m->fpr[0] = reg(1.0);
	t.m->fpr[1] = { 0x3fff, 0x4000000000000000ull };
	t.run({ 0xf200, 0x0420 });
	EXPECT_EQ(value(t.m->fpr[0]), 2.0);
	t.run({ 0xf200, 0x0404 });   // fsqrt fp1,fp0
	EXPECT_NEAR(value(t.m->fpr[0]), std::sqrt(0.5), 1e-15);

}

// Extended values as the host's long double (the x87 format).
m68k_floatx80 xreg(long double d)
{
	unsigned char b[sizeof d] = {};
	std::memcpy(b, &d, sizeof d);
	m68k_floatx80 r;
	std::memcpy(&r.low, b, 8);
	std::memcpy(&r.high, b + 8, 2);
	return r;
}

long double xvalue(const m68k_floatx80 &r)
{
	long double d = 0;
	unsigned char b[sizeof d] = {};
	std::memcpy(b, &r.low, 8);
	std::memcpy(b + 8, &r.high, 2);
	std::memcpy(&d, b, sizeof d);
	return d;
}

constexpr uint32_t LINE_F = 0x3000 + 16 * 11;

// FP0 op= FP1 runs as one instruction and leaves the value wanted, its sign included.
void expect_register_op(fpu_machine &t, const char *what, uint16_t opmode, long double fp0, long double fp1,
                        long double want)
{
	t.m->fpr[0] = xreg(fp0);
	t.m->fpr[1] = xreg(fp1);
	t.run({ 0xf200, uint16_t(0x0400 | opmode) });
	EXPECT_EQ(t.m->pc, 0x1004u) << what;
	EXPECT_EQ(xvalue(t.m->fpr[0]), want) << what;
	EXPECT_EQ(std::signbit(xvalue(t.m->fpr[0])), std::signbit(want)) << what;
}

// The host library's function, called when the test runs (not folded by the compiler).
long double at_run_time(long double (*f)(long double), long double x)
{
	volatile long double v = x;
	return f(v);
}

// The 68881/68882 functions on the 68030: FP0 op= FP1. The 68040 takes the
// line-F exception for them with the opcode's address stacked and nothing
// changed, the operand's address register included.
TEST(M68kFpu, FunctionsOfThe68882AndThe68040sLineFTrap)
{
	struct
	{
		const char *what;
		uint16_t    opmode;
		long double fp0, fp1, want;
		uint32_t    cc;
	} const cases[] = {
		{ "fsin", 0x0e, 0, 0.5L, at_run_time(sinl, 0.5L), 0 },
		{ "fcos", 0x1d, 0, 0.5L, at_run_time(cosl, 0.5L), 0 },
		{ "ftan", 0x0f, 0, -0.5L, at_run_time(tanl, -0.5L), N },
		{ "fatan", 0x0a, 0, 1, at_run_time(atanl, 1.0L), 0 },
		{ "fetox", 0x10, 0, 1, at_run_time(expl, 1.0L), 0 },
		{ "flogn", 0x14, 0, 10, at_run_time(logl, 10.0L), 0 },
		{ "flognp1", 0x06, 0, 1e-10L, at_run_time(log1pl, 1e-10L), 0 },
		{ "ftwotox 10", 0x11, 0, 10, 1024, 0 },
		{ "ftentox 2", 0x12, 0, 2, 100, 0 },
		{ "flog2 8", 0x16, 0, 8, 3, 0 },
		{ "flog10 1000", 0x15, 0, 1000, at_run_time(log10l, 1000), 0 },
		{ "fgetexp 10", 0x1e, 0, 10, 3, 0 },
		{ "fgetexp 0.1", 0x1e, 0, 0.1L, -4, N },
		{ "fgetexp 0", 0x1e, 5, -0.0L, -0.0L, N | Z },
		{ "fgetman -0.1", 0x1f, 0, -0.1L, -1.6L, N },
		{ "fmod 7.5,2", 0x21, 7.5L, 2, 1.5L, 0 },
		{ "fmod -7.5,2", 0x21, -7.5L, 2, -1.5L, N },
		{ "fscale 3,4.9", 0x26, 3, 4.9L, 48, 0 },
		{ "fscale 3,-2.5", 0x26, 3, -2.5L, 0.75L, 0 },
		{ "fscale to a denormal", 0x26, 1.5L, -16383 - 10, 1.5L * 0x1p-16393L, 0 },
		{ "fscale past the largest", 0x26, 1, 20000, INFINITY, I },
		{ "fsglmul", 0x27, 1 + 0x3p-20L, 1 + 0x5p-22L, 1 + 0x11p-22L, 0 },
		{ "fsgldiv 1,3", 0x24, 1, 3, (long double)(1.0f / 3.0f), 0 },
		{ "fsincos", 0x32, 0, 0.5L, at_run_time(sinl, 0.5L), 0 },
	};
	for (const auto &c : cases)
	{
		fpu_machine t("68030");
		expect_register_op(t, c.what, c.opmode, c.fp0, c.fp1, c.want);
		EXPECT_EQ(t.m->fpsr, c.cc) << c.what;
		if (c.opmode == 0x32)
		{
			EXPECT_EQ(xvalue(t.m->fpr[2]), at_run_time(cosl, 0.5L)) << "the cosine of fsincos in FP2";
		}

		fpu_machine u("68040");
		u.m->fpr[0] = xreg(c.fp0);
		u.m->fpr[1] = xreg(c.fp1);
		u.run({ 0xf200, uint16_t(0x0400 | c.opmode) });
		const bool own = c.opmode == 0x24 || c.opmode == 0x27;   // FSGLDIV and FSGLMUL
		EXPECT_EQ(u.m->pc, own ? 0x1004u : LINE_F) << c.what;
		EXPECT_EQ(xvalue(u.m->fpr[0]), own ? c.want : c.fp0) << c.what;
		if (!own)
		{
			EXPECT_EQ(u.peek32(u.m->dar[15] + 2), 0x1000u) << c.what;
		}
	}
	// FMUL keeps the bits FSGLMUL rounds away
	fpu_machine t("68030");
	t.m->fpr[0] = xreg(1 + 0x3p-20L);
	t.m->fpr[1] = xreg(1 + 0x5p-22L);
	t.run({ 0xf200, 0x0423 });
	EXPECT_EQ(xvalue(t.m->fpr[0]), (1 + 0x3p-20L) * (1 + 0x5p-22L));

	// a memory operand on the 68040: fsin.d (a0)+,fp0 leaves A0 alone
	fpu_machine u("68040");
	u.m->dar[8] = 0x5000;
	u.run({ 0xf218, 0x540e });
	EXPECT_EQ(u.m->pc, LINE_F);
	EXPECT_EQ(u.m->dar[8], 0x5000u);
	fpu_machine w("68030");
	w.poke32(0x5000, 0x3fe00000);   // 0.5
	w.poke32(0x5004, 0);
	w.m->dar[8] = 0x5000;
	w.run({ 0xf218, 0x540e });
	EXPECT_EQ(w.m->dar[8], 0x5008u);
	EXPECT_EQ(xvalue(w.m->fpr[0]), at_run_time(sinl, 0.5L));
}

// The 68040's forms rounded to single (FSxxx) or double (FDxxx) precision;
// the 68030's FPU has none of them. Opmodes no chip has take line F.
TEST(M68kFpu, RoundedFormsOfThe68040AndUndefinedOpmodes)
{
	const long double third = 1.0L / 3, t60 = 0x1p-60L;
	struct
	{
		const char *what;
		uint16_t    opmode;
		long double fp0, fp1, want;
	} const cases[] = {
		{ "fsmove", 0x40, 0, third, (long double)(float)third },
		{ "fdmove", 0x44, 0, third, (long double)(double)third },
		{ "fssqrt", 0x41, 0, 2, (long double)sqrtf(2) },
		{ "fdsqrt", 0x45, 0, 2, (long double)std::sqrt(2.0) },
		{ "fsabs", 0x58, 0, -third, (long double)(float)third },
		{ "fsneg", 0x5a, 0, third, -(long double)(float)third },
		{ "fdabs", 0x5c, 0, -third, (long double)(double)third },
		{ "fdneg", 0x5e, 0, third, -(long double)(double)third },
		{ "fsdiv", 0x60, 1, 3, (long double)(1.0f / 3.0f) },
		{ "fddiv", 0x64, 1, 3, (long double)(1.0 / 3.0) },
		{ "fsadd", 0x62, 1, 0x1p-30L, 1 },
		{ "fdadd", 0x66, 1, t60, 1 },
		{ "fsmul", 0x63, 1 + 0x1p-20L, 1 + 0x1p-20L, 1 + 0x1p-19L },
		{ "fdmul", 0x67, 1 + 0x1p-30L, 1 + 0x1p-30L, 1 + 0x1p-29L },
		{ "fssub", 0x68, 1, 0x1p-30L, 1 },
		{ "fdsub", 0x6c, 1, t60, 1 },
		{ "fdadd of -0 and -0", 0x66, -0.0L, -0.0L, -0.0L },
	};
	for (const auto &c : cases)
	{
		fpu_machine t("68040");
		expect_register_op(t, c.what, c.opmode, c.fp0, c.fp1, c.want);

		fpu_machine u("68030");
		u.run({ 0xf200, uint16_t(0x0400 | c.opmode) });
		EXPECT_EQ(u.m->pc, LINE_F) << c.what << " on the 68030";
	}
	// the extended precision again afterwards
	fpu_machine t("68040");
	t.m->fpr[0] = xreg(1);
	t.m->fpr[1] = xreg(t60);
	t.run({ 0xf200, 0x0462 });   // fsadd
	t.m->fpr[0] = xreg(1);
	t.run({ 0xf200, 0x0422 });   // fadd
	EXPECT_EQ(xvalue(t.m->fpr[0]), 1 + t60);

	for (const char *variant : { "68030", "68040" })
		for (uint16_t w2 : { 0x0405, 0x0439, 0x047f, 0x2000 })
		{
			fpu_machine u(variant);
			u.run({ 0xf200, w2 });
			EXPECT_EQ(u.m->pc, LINE_F) << variant << " " << std::hex << w2;
			EXPECT_EQ(u.peek32(u.m->dar[15] + 2), 0x1000u);
		}
	fpu_machine v("68040");
	v.run({ 0xf380 });   // neither FSAVE nor FRESTORE
	EXPECT_EQ(v.m->pc, LINE_F);
}

// FPCR is stored and returned: whatever its rounding mode, precision and
// exception enables, arithmetic and FMOVECR give the results of
// round-to-nearest at extended precision; only a move out to an integer
// rounds in its mode, as compiled code's truncation needs.
TEST(M68kFpu, FpcrChangesNoResult)
{
	for (uint32_t fpcr : { 0x10u, 0x20u, 0x30u, 0x40u, 0x80u, 0xb0u, 0xff00u, 0xfff0u })
	{
		fpu_machine t;
		t.m->fpcr = fpcr;
		struct
		{
			long double fp0;
			int32_t     d0[4];   // nearest, toward zero, down, up
		} const conversions[] = { { 2.75L, { 3, 2, 2, 3 } }, { 2.25L, { 2, 2, 2, 3 } },
			                      { -2.75L, { -3, -2, -3, -2 } }, { 2.5L, { 2, 2, 2, 3 } } };
		for (const auto &c : conversions)
		{
			t.m->fpr[0] = xreg(c.fp0);
			t.run({ 0xf200, 0x6000 });   // fmove.l fp0,d0
			EXPECT_EQ(t.m->dar[0], uint32_t(c.d0[(fpcr >> 4) & 3])) << std::hex << fpcr << " " << double(c.fp0);
		}
		t.m->fpr[0] = xreg(1);
		t.m->fpr[1] = xreg(0x1p-40L);
		t.run({ 0xf200, 0x0422 });   // fadd fp1,fp0
		EXPECT_EQ(xvalue(t.m->fpr[0]), 1 + 0x1p-40L) << std::hex << fpcr;
		t.m->fpr[1] = xreg(0x1p-70L);
		t.run({ 0xf200, 0x0422 });
		EXPECT_EQ(xvalue(t.m->fpr[0]), 1 + 0x1p-40L) << std::hex << fpcr;
		t.m->fpr[1] = xreg(2.5L);
		t.run({ 0xf200, 0x0401 });   // fint fp1,fp0
		EXPECT_EQ(xvalue(t.m->fpr[0]), 2) << std::hex << fpcr;
		t.m->fpr[0] = xreg(1 + 0x1p-40L);
		t.m->dar[8] = 0x5000;
		t.run({ 0xf210, 0x6400 });   // fmove.s fp0,(a0)
		EXPECT_EQ(t.peek32(0x5000), 0x3f800000u) << std::hex << fpcr;
		t.m->fpsr = 0;
		t.m->fpr[0] = xreg(1);
		t.m->fpr[1] = xreg(0);
		t.run({ 0xf200, 0x0420 });   // fdiv by zero: no exception taken, FPSR kept
		EXPECT_EQ(t.m->pc, 0x1004u) << std::hex << fpcr;
		EXPECT_EQ(t.m->fpsr, 0u) << std::hex << fpcr;
		EXPECT_EQ(t.m->fpcr, fpcr);
	}
	EXPECT_EQ(float_rounding_mode, float_round_nearest_even);
	EXPECT_EQ(floatx80_rounding_precision, 80);
}

TEST(M68kFpu, MoveMultiple)
{
	fpu_machine t;
	for (int n = 0; n < 8; n++)
		t.m->fpr[n] = reg(n + 0.5);
	t.m->dar[15] = 0x8000;
	t.run({ 0xf227, 0xe009 });   // fmovem fp0/fp3,-(a7)
	EXPECT_EQ(t.m->dar[15], 0x8000u - 24);
	EXPECT_EQ(t.peek32(0x8000 - 8), 0x80000000u) << "FP0 at A7-12";
	EXPECT_EQ(t.peek32(0x8000 - 20), 0xe0000000u) << "FP3 at A7-24";
	t.m->fpr[0] = t.m->fpr[3] = reg(0);
	t.code({ 0xf21f, 0xd090 });
	t.m->dar[15] = 0x8000 - 24;
	t.step();   // fmovem (a7)+,fp0/fp3
	EXPECT_EQ(value(t.m->fpr[0]), 0.5);
	EXPECT_EQ(value(t.m->fpr[3]), 3.5);
	EXPECT_EQ(t.m->dar[15], 0x8000u);

	// the full list: FP7 lowest, FP0 highest, and every register back as it was
	t.run({ 0xf227, 0xe0ff });   // fmovem fp0-fp7,-(a7)
	EXPECT_EQ(t.m->dar[15], 0x8000u - 96);
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(t.peek16(0x8000 - 12 * (n + 1)), t.m->fpr[n].high) << "FP" << n;
	EXPECT_EQ(t.peek32(0x8000 - 96 + 4), 0xf0000000u) << "FP7 (7.5) lowest";
	for (int n = 0; n < 8; n++)
		t.m->fpr[n] = reg(0);
	t.code({ 0xf21f, 0xd0ff });
	t.m->dar[15] = 0x8000 - 96;
	t.step();   // fmovem (a7)+,fp0-fp7
	EXPECT_EQ(t.m->dar[15], 0x8000u);
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(value(t.m->fpr[n]), n + 0.5) << "FP" << n;

	// the dynamic lists (modes 1 and 3)
	t.m->dar[2] = 0x81;   // FP0 and FP7, predecrement order
	t.run({ 0xf227, 0xe820 });   // fmovem d2,-(a7)
	EXPECT_EQ(t.m->dar[15], 0x8000u - 24);
	t.m->fpr[0] = t.m->fpr[7] = reg(0);
	t.code({ 0xf21f, 0xd820 });
	t.m->dar[15] = 0x8000 - 24;
	t.step();   // fmovem (a7)+,d2
	EXPECT_EQ(value(t.m->fpr[0]), 0.5);
	EXPECT_EQ(value(t.m->fpr[7]), 7.5);

	// modes 2 and 3 to memory: in the order of the bits, the address taken once
	t.m->dar[8] = 0x6000;
	t.run({ 0xf228, 0xf060, 0x0008 });   // fmovem fp1/fp2,8(a0)
	EXPECT_EQ(t.m->pc, 0x1006u);
	EXPECT_EQ(t.m->dar[8], 0x6000u);
	EXPECT_EQ(t.peek16(0x6008), 0x4000u) << "FP2 (2.5)";
	EXPECT_EQ(t.peek32(0x600c), 0xa0000000u);
	EXPECT_EQ(t.peek16(0x6014), 0x3fffu) << "FP1 (1.5)";
	EXPECT_EQ(t.peek32(0x6018), 0xc0000000u);
	t.m->dar[3] = 0x81;   // FP7 and FP0
	t.m->dar[9] = 0x6100;
	t.run({ 0xf211, 0xf830 });   // fmovem d3,(a1)
	EXPECT_EQ(t.peek16(0x6100), 0x4001u) << "FP7 (7.5) at (a1)";
	EXPECT_EQ(t.peek32(0x6110), 0x80000000u) << "FP0 (0.5) at 12(a1)";
	// the same block read back through (d16,A0) in mode 2
	t.m->fpr[1] = t.m->fpr[2] = reg(0);
	t.run({ 0xf228, 0xd060, 0x0008 });   // fmovem 8(a0),fp1/fp2
	EXPECT_EQ(value(t.m->fpr[1]), 1.5);
	EXPECT_EQ(value(t.m->fpr[2]), 2.5);
	// no predecrement source, no postincrement or register destination: line F
	for (uint16_t op : { 0xf227, 0xf21f, 0xf203 })
	{
		t.m->dar[15] = 0x8000;
		t.run({ op, uint16_t(op == 0xf227 ? 0xd0ff : 0xe0ff) });
		EXPECT_EQ(t.m->pc, 0x3000u + 16 * 11) << std::hex << op;
	}

	// control registers: FPCR at A0-4, FPSR at A0-8, FPIAR at A0-12
	t.m->fpcr = 0x10;
	t.m->fpsr = 0x20;
	t.m->fpiar = 0x30;
	t.m->dar[8] = 0x5000;
	t.run({ 0xf220, 0xbc00 });
	EXPECT_EQ(t.peek32(0x4ffc), 0x10u);
	EXPECT_EQ(t.peek32(0x4ff8), 0x20u);
	EXPECT_EQ(t.peek32(0x4ff4), 0x30u);
	t.run({ 0xf218, 0x9c00 });   // fmovem (a0)+,fpcr/fpsr/fpiar
	EXPECT_EQ(t.m->fpcr, 0x30u);
	EXPECT_EQ(t.m->fpiar, 0x10u);
	t.run({ 0xf23c, 0x9c00, 0, 1, 0, 2, 0, 3 });   // fmove.l #,fpcr/fpsr/fpiar
	EXPECT_EQ(t.m->fpcr, 1u);
	EXPECT_EQ(t.m->fpsr, 2u);
	EXPECT_EQ(t.m->fpiar, 3u);
}

TEST(M68kFpu, ConditionsAndBranches)
{
	// FBcc.W +8 from 1000h: taken goes to 100Ah, not taken to 1004h
	const auto taken = [](uint32_t fpsr, uint16_t cond) {
		fpu_machine t;
		t.m->fpsr = fpsr;
		t.run({ uint16_t(0xf280 | cond), 0x0008 });
		return t.m->pc == 0x100a;
	};
	struct
	{
		uint16_t cond;
		bool     after_equal, after_nan, after_less;
	} const cases[] = {
		{ 0x00, false, false, false }, { 0x01, true, false, false },  { 0x02, false, false, false },
		{ 0x03, true, false, false },  { 0x04, false, false, true },  { 0x05, true, false, true },
		{ 0x06, false, false, true },  { 0x07, true, false, true },   { 0x08, false, true, false },
		{ 0x09, true, true, false },   { 0x0a, false, true, false },  { 0x0b, true, true, false },
		{ 0x0c, false, true, true },   { 0x0d, true, true, true },    { 0x0e, false, true, true },
		{ 0x0f, true, true, true },    { 0x12, false, false, false }, { 0x16, false, false, true },
		{ 0x17, true, false, true },   { 0x18, false, true, false },  { 0x19, true, true, false },
		{ 0x1e, false, true, true },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(taken(Z, c.cond), c.after_equal) << std::hex << c.cond;
		EXPECT_EQ(taken(NAN_BIT, c.cond), c.after_nan) << std::hex << c.cond;
		EXPECT_EQ(taken(N, c.cond), c.after_less) << std::hex << c.cond;
	}

	fpu_machine t;
	t.m->fpsr = Z;
	t.run({ 0xf2c1, 0x0001, 0x0000 });   // fbeq.l
	EXPECT_EQ(t.m->pc, 0x11002u);
	t.run({ 0xf281, 0xfffe });
	EXPECT_EQ(t.m->pc, 0x1000u);
	t.run({ 0xf2a0, 0x0002 });   // no condition 0x20: line F
	EXPECT_EQ(t.m->pc, 0x3000u + 16 * 11);

	// an IEEE-nonaware condition on an unordered result: evaluated from the
	// condition bits alone, with BSUN enabled too, and FPSR kept
	t.m->fpcr = 0xff00;
	t.m->fpsr = NAN_BIT;
	t.run({ 0xf292, 0x0008 });   // fbgt
	EXPECT_EQ(t.m->pc, 0x1004u);
	t.run({ 0xf29d, 0x0008 });   // fbngt
	EXPECT_EQ(t.m->pc, 0x100au);
	EXPECT_EQ(t.m->fpsr, NAN_BIT);
	t.m->fpcr = 0;

	// FScc sets the low byte of a data register, or a byte in memory
	t.m->fpsr = N;
	t.m->dar[0] = 0x12345600;
	t.run({ 0xf240, 0x0014 });   // fslt d0
	EXPECT_EQ(t.m->dar[0], 0x123456ffu);
	t.m->dar[8] = 0x4000;
	t.poke8(0x4000, 0x77);
	t.run({ 0xf250, 0x0001 });   // fseq (a0)
	EXPECT_EQ(t.peek8(0x4000), 0u);
}

TEST(M68kFpu, StateFrames)
{
	fpu_machine t("68030");
	t.poke32(0x4000, 0);
	t.m->dar[8] = 0x4000;
	t.run({ 0xf350 });   // frestore (a0)
	EXPECT_EQ(t.m->fpu_null_state, 1u);
	EXPECT_EQ(t.m->fpr[5].high, 0x7fff);
	EXPECT_EQ(t.m->fpr[5].low, ~0ull);
	t.run({ 0xf200, 0x15ba });   // ftst fp5
	EXPECT_EQ(t.m->fpsr, NAN_BIT);
	t.m->fpu_null_state = 1;
	t.m->dar[15] = 0x8000;
	t.poke32(0x7ffc, 0xffffffff);
	t.run({ 0xf327 });   // fsave -(a7)
	EXPECT_EQ(t.m->dar[15], 0x7ffcu);
	EXPECT_EQ(t.peek32(0x7ffc), 0u);

	t.run({ 0xf200, 0x0422 });   // fadd: leaves the null state
	t.m->dar[15] = 0x8000;
	t.run({ 0xf327 });
	EXPECT_EQ(t.m->dar[15], 0x8000u - 28);
	EXPECT_EQ(t.peek32(0x8000 - 28), 0x1f180000u);
	EXPECT_EQ(t.peek32(0x8000 - 4), 0x70000000u);

	// (An)+ steps over the lengths 18h, 38h and B4h, over the first long alone otherwise
	for (const uint32_t word : { 0x1f180000u, 0x1f380000u, 0x1fb40000u, 0x1f200000u, 0x41000000u, 0x00380000u })
	{
		t.m->fpu_null_state = 1;
		t.poke32(0x4000, word);
		t.m->dar[8] = 0x4000;
		t.run({ 0xf358 });   // frestore (a0)+
		const uint32_t length = (word >> 16) & 0xff;
		const bool steps = word >> 24 != 0 && (length == 0x18 || length == 0x38 || length == 0xb4);
		EXPECT_EQ(t.m->dar[8], 0x4000u + 4 + (steps ? length : 0)) << std::hex << word;
		EXPECT_LT(t.m->pc, 0x2000u) << std::hex << word << ": no exception";
		EXPECT_EQ(t.m->fpu_null_state, word >> 24 == 0 ? 1u : 0u) << std::hex << word;
	}
	// FSAVE (An)+
	t.m->fpu_null_state = 0;
	t.m->dar[8] = 0x4000;
	t.run({ 0xf318 });   // fsave (a0)+
	EXPECT_EQ(t.m->dar[8], 0x4000u + 28);
	EXPECT_EQ(t.peek32(0x4000), 0x1f180000u);
	EXPECT_EQ(t.peek32(0x4000 + 24), 0x70000000u);
	// the control forms: the frame upward from the address
	t.m->dar[8] = 0x4000;
	t.run({ 0xf328, 0x0010 });   // fsave 16(a0)
	EXPECT_EQ(t.peek32(0x4010), 0x1f180000u);
	EXPECT_EQ(t.peek32(0x4010 + 24), 0x70000000u);
	EXPECT_EQ(t.m->dar[8], 0x4000u);
	t.poke32(0x4010, 0);
	t.run({ 0xf368, 0x0010 });   // frestore 16(a0): the null frame
	EXPECT_EQ(t.m->fpu_null_state, 1u);
	t.run({ 0xf300 });   // fsave d0
	EXPECT_EQ(t.m->pc, 0x3000u + 16 * 11);
	// in user mode as in supervisor mode
	t.m->fpu_null_state = 0;
	t.code({ 0xf327 });   // fsave -(a7)
	t.m->s_flag = 0;
	t.m->dar[15] = 0x8000;
	t.step();
	EXPECT_LT(t.m->pc, 0x2000u) << "no privilege violation";
	EXPECT_EQ(t.m->dar[15], 0x8000u - 28);
	EXPECT_EQ(t.peek32(0x8000 - 28), 0x1f180000u);
}

// F200 0000 is fmove fp0,fp0; F000 4000 a PMMU register move; F248 FDBcc.
TEST(M68kFpu, LineFPerVariant)
{
	struct
	{
		const char *variant;
		uint16_t    op;
		bool        line_f;
	} const cases[] = {
		{ "68030", 0xf200, false },    { "68040", 0xf200, false },   { "68020", 0xf200, true },
		{ "68EC020", 0xf200, true },   { "68010", 0xf200, true },    { "SCC68070", 0xf200, true },
		{ "68030", 0xf000, false },    { "68020, 68851", 0xf000, false }, { "68EC030", 0xf000, true },
		{ "68020", 0xf000, true },     { "68040", 0xf518, false },   { "68EC040", 0xf518, true },
		{ "68040", 0xf248, false },    { "68020", 0xf248, false },   { "68000", 0xf400, true },
		{ "68040", 0xf400, false },    { "68040", 0xf500, true },    { "68030", 0xf358, false },
		{ "68030", 0xf318, false },   // FSAVE (A0)+
	};
	for (const auto &c : cases)
	{
		fpu_machine t(c.variant);
		t.m->dar[8] = 0x4000;
		t.run({ c.op, 0x4000 });
		EXPECT_EQ(t.m->pc == 0x3000 + 16 * 11, c.line_f) << c.variant << " " << std::hex << c.op;
	}
}

/* ----- the PMMU ----- */

// TC: E, SRE, IS 0, TIA 8, TIB 6, TIC 6. A table chain for 12345678h ends
// in a page at 40000h; the supervisor's root (SRP) leads there, the user's
// (CRP) to a page at 50000h.
void three_levels(m68k_machine &t)
{
	t.m->pmmu_tc = 0x82008660;
	t.m->pmmu_srp_limit = 2;
	t.m->pmmu_srp_aptr = 0x10000;
	t.m->pmmu_crp_limit = 3;
	t.m->pmmu_crp_aptr = 0x18000;
	t.poke32(0x10000 + 4 * 0x12, 0x20002);
	t.poke32(0x20000 + 4 * 0x0d, 0x30002);
	t.poke32(0x30000 + 4 * 0x05, 0x40001);
	t.poke32(0x18000 + 8 * 0x12, 2);
	t.poke32(0x18000 + 8 * 0x12 + 4, 0x20000);
	t.poke32(0x20000 + 4 * 0x0d + 0x100, 0);
}

TEST(M68kPmmu, TableWalk)
{
	m68k_machine t("68030");
	three_levels(t);
	uint32_t p = 0;
	t.m->s_flag = 4;
	ASSERT_TRUE(m68k_pmmu_translate(t.m, 0x12345678, p));
	EXPECT_EQ(p, 0x40678u);
	t.m->s_flag = 0;   // the user's root: 8-byte descriptors to the same table B
	ASSERT_TRUE(m68k_pmmu_translate(t.m, 0x12345678, p));
	EXPECT_EQ(p, 0x40678u);
	EXPECT_FALSE(m68k_pmmu_translate(t.m, 0x13345678, p)) << "an invalid descriptor";

	// a page at the top level: its address plus the low 24 bits
	t.m->pmmu_tc = 0x80008000;
	t.poke32(0x18000 + 8 * 0x12, 1);
	t.poke32(0x18000 + 8 * 0x12 + 4, 0x00300000);
	ASSERT_TRUE(m68k_pmmu_translate(t.m, 0x12345678, p));
	EXPECT_EQ(p, 0x00300000u + 0x345678);
	// TIA 0 and IS 0: the index is 0, never a shift by 32
	t.m->pmmu_tc = 0x80000000;
	t.poke32(0x18000, 1);
	t.poke32(0x18004, 0x00200000);
	ASSERT_TRUE(m68k_pmmu_translate(t.m, 0x12345678, p));
	EXPECT_EQ(p, 0x00200000u + 0x12345678);
}

TEST(M68kPmmu, PmoveAndTranslatedFetches)
{
	m68k_machine t("68030");
	t.vectors();
	// table A at 10000h: entries 0 and 1 are pages at 0 (TIA 8)
	t.poke32(0x10000, 0x00000001);
	t.poke32(0x10004, 0x00000001);
	t.poke32(0x4000, 0x80008000);
	t.poke32(0x4010, 0x00000002);
	t.poke32(0x4014, 0x00010000);
	t.m->dar[8] = 0x4010;
	t.m->dar[9] = 0x4000;
	// pmove (a0),crp / pmove (a0),srp / pmove (a1),tc / jmp $01001014 / nop / moveq #5,d0
	t.code({ 0xf010, 0x4c00, 0xf010, 0x4800, 0xf011, 0x4000, 0x4ef9, 0x0100, 0x1014, 0x4e71, 0x7005 });
	t.step();
	EXPECT_EQ(t.m->pmmu_crp_aptr, 0x10000u);
	EXPECT_EQ(t.m->pmmu_crp_limit, 2u);
	t.step();
	EXPECT_EQ(t.m->pmmu_srp_aptr, 0x10000u);
	t.step();
	EXPECT_EQ(t.m->pmmu_enabled, 1u);
	t.step();
	EXPECT_EQ(t.m->pc, 0x01001014u);
	t.step();
	EXPECT_EQ(t.m->dar[0], 5u) << "fetched from 1014h";
	offs_t a = 0x01001014;
	EXPECT_EQ(m68k_translate(t.cpu, ADDRESS_SPACE_PROGRAM, 0, &a), 1);
	EXPECT_EQ(a, 0x1014u);
	a = 0x05000000;
	EXPECT_EQ(m68k_translate(t.cpu, ADDRESS_SPACE_PROGRAM, 0, &a), 0) << "no page: unmapped";

	// an access without a page is a bus error at the instruction
	t.code({ 0x2039, 0x0500, 0x0000 });   // move.l $05000000,d0, run from 01001000h
	t.m->pc = 0x01001000;
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 2u);

	// pmove tc,(a1) and mmusr; a reset turns translation off and keeps TC
	t.code({ 0xf011, 0x4200, 0xf011, 0x6000, 0xf011, 0x6200 });
	t.m->pc = 0x01001000;
	t.m->dar[9] = 0x4100;
	t.step();
	EXPECT_EQ(t.peek32(0x4100), 0x80008000u);
	t.poke32(0x4100, 0x1234abcd);
	t.step();
	EXPECT_EQ(t.m->pmmu_sr, 0xabcdu);
	t.poke32(0x4100, 0xffffffff);
	t.step();
	EXPECT_EQ(t.peek32(0x4100), 0x0000abcdu);
	device_call_reset(t.cpu);
	EXPECT_EQ(t.m->pmmu_enabled, 0u);
	EXPECT_EQ(t.m->pmmu_tc, 0x80008000u);
}

TEST(M68kPmmu, FpuAndPmmuSurviveAStateFile)
{
	m68k_state_directory dir;
	ASSERT_TRUE(dir.ok());
	m68k_machine t("68030");
	for (int n = 0; n < 8; n++)
		t.m->fpr[n] = reg(n * 1.25 - 3);
	t.m->fpcr = 0x30;
	t.m->fpsr = 0x08000000;
	t.m->fpiar = 0x1234;
	t.m->fpu_null_state = 1;
	t.m->pmmu_tc = 0x80008000;
	t.m->pmmu_crp_limit = 2;
	t.m->pmmu_crp_aptr = 0x10000;
	t.m->pmmu_srp_limit = 3;
	t.m->pmmu_srp_aptr = 0x20000;
	t.m->pmmu_sr = 0x55;
	m68k_pmmu_set_enabled(t.m, 1);
	const m68k_state before = *t.m;
	file_error err;
	ASSERT_EQ(state_save_file(t.cpu->machine, "state_directory", "fpu.sta", &err), STATERR_NONE);
	for (m68k_floatx80 &r : t.m->fpr)
		r = reg(0);
	t.m->fpcr = t.m->fpsr = t.m->fpiar = t.m->fpu_null_state = 0;
	t.m->pmmu_tc = t.m->pmmu_crp_limit = t.m->pmmu_crp_aptr = t.m->pmmu_srp_limit = t.m->pmmu_srp_aptr = 0;
	t.m->pmmu_sr = 0;
	m68k_pmmu_set_enabled(t.m, 0);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "fpu.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(t.cpu->machine, file), STATERR_NONE);
	voxa_file_close(file);
	for (int n = 0; n < 8; n++)
	{
		EXPECT_EQ(t.m->fpr[n].high, before.fpr[n].high) << n;
		EXPECT_EQ(t.m->fpr[n].low, before.fpr[n].low) << n;
	}
	EXPECT_EQ(t.m->fpcr, 0x30u);
	EXPECT_EQ(t.m->fpsr, 0x08000000u);
	EXPECT_EQ(t.m->fpiar, 0x1234u);
	EXPECT_EQ(t.m->fpu_null_state, 1u);
	EXPECT_EQ(t.m->pmmu_tc, 0x80008000u);
	EXPECT_EQ(t.m->pmmu_crp_limit, 2u);
	EXPECT_EQ(t.m->pmmu_crp_aptr, 0x10000u);
	EXPECT_EQ(t.m->pmmu_srp_limit, 3u);
	EXPECT_EQ(t.m->pmmu_srp_aptr, 0x20000u);
	EXPECT_EQ(t.m->pmmu_sr, 0x55u);
	EXPECT_EQ(t.m->pmmu_enabled, 1u);
	EXPECT_EQ(t.m->direct_words, 0u) << "the loaded state runs translated";
}

} // anonymous namespace
