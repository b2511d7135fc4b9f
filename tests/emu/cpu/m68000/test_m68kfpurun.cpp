// The FPU running assembled programs on the CPU fixture: the constant ROM
// whatever FPCR holds, the 32 conditions of FBcc and FScc, FSAVE and
// FRESTORE on the 68030's FPU and the 68040's, and double stores to every
// data-alterable address form. Expected values come from the
// host's long double (the x87 format) and its C library.
#include "cputest.h"
#include "m68ktest.h"

#include "emu/cpu/m68000/m68kcpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int32_t step_one(cpu_test &t)
{
	t.context<m68k_state>()->pending_reset_cycles = 0;
	return t.execute(1);
}

// The assembler of the programs; they run on the core's own test machines
// (RAM at 0-FFFFFh and FFFF8000h-FFFFFFFFh).
const cpu_test_core m68030_core = { m68030_get_info, 16000000, 24, 32, 0, nullptr, 0x1000, {}, ASM_M68020, step_one };

struct fpu_kind
{
	const char *name;
	const char *variant;
};
const fpu_kind m68030 = { "68030", "68030" };
const fpu_kind m68040 = { "68040", "68040" };

// The programs' frame: `is` counts its checks in D7 and goes to fail on the
// first that does not hold. The exceptions the tests provoke go to one
// handler that records the vector and the stacked PC and resumes D6 bytes
// further on; trap #0 returns to supervisor mode.
const char *const prologue = R"(
	.arch 68030
	.set TRAP_VECTOR, 0x7f000
	.set TRAP_PC, 0x7f004
	.macro is operand, value
	addq.l #1,%d7
	cmp.l #\value,\operand
	bne fail
	.endm
	.macro traps vector, length
	clr.l TRAP_VECTOR
	moveq #\length,%d6
	.endm
	.text
	moveq #0,%d7
	move.l #handler,8*4
	move.l #handler,11*4
	move.l #handler,14*4
	move.l #handler,48*4
	move.l #supervisor,32*4
	bra start
handler:
	moveq #0,%d5
	move.w 6(%sp),%d5
	and.w #0xfff,%d5
	lsr.w #2,%d5
	move.l %d5,TRAP_VECTOR
	move.l 2(%sp),TRAP_PC
	add.l %d6,2(%sp)
	rte
supervisor:
	or.w #0x2000,(%sp)
	rte
fail:	bra.s fail
pass:	bra.s pass
start:
)";

class m68k_fpu_run : public cpu_test
{
public:
	m68k_fpu_run() : cpu_test(m68030_core) {}

	// Boots the kind, runs the program body to pass or fail: "pass", "fail at
	// check N", "no result", or "not assembled" (a missing assembler outside CI).
	std::string run(const fpu_kind &kind, const std::string &body, asm_program *out = nullptr)
	{
		boot(m68k_variant(kind.variant).driver);
		asm_program program;
		if (!load_asm(prologue + body + "\n\tbra pass\n", 0x1000, &program))
			return "not assembled";
		set_reg("A7", 0x80000);
		const std::string result = run_to_pass_or_fail(program, 4000000, 20000);
		if (out != nullptr)
			*out = program;
		return result == "fail" ? "fail at check " + std::to_string(reg("D7") & 0xffff) : result;
	}

	uint32_t peek32(uint32_t a) { return uint32_t(peek(a)) << 24 | peek(a + 1) << 16 | peek(a + 2) << 8 | peek(a + 3); }

	// The extended value of FMOVE.X at a: sign/exponent word, a zero word, significand.
	long double peek_extended(uint32_t a)
	{
		const uint16_t se = uint16_t(peek32(a) >> 16);
		const uint64_t significand = uint64_t(peek32(a + 4)) << 32 | peek32(a + 8);
		unsigned char b[sizeof(long double)] = {};
		std::memcpy(b, &significand, 8);
		std::memcpy(b + 8, &se, 2);
		long double v;
		std::memcpy(&v, b, sizeof v);
		return v;
	}
};

#define RUN_OR_SKIP(result)                      \
	do                                           \
	{                                            \
		if ((result) == "not assembled")         \
			return;                              \
	} while (0)

// A long double as the data directive of an extended operand.
std::string extended_data(long double v)
{
	uint32_t l[3];
	m68k_x87_longs(v, l);
	char text[80];
	std::snprintf(text, sizeof text, "\t.long 0x%08x, 0x%08x, 0x%08x\n", l[0], l[1], l[2]);
	return text;
}

/* ----- the constant ROM ----- */

struct rom_entry
{
	uint32_t    offset;
	const char *value;   // exact, or enough digits for every rounding
};
const rom_entry rom_entries[] = {
	{ 0x00, "3.14159265358979323846264338327950288419716939937510" },   // pi
	{ 0x0b, "0.30102999566398119521373889472449302676818988146210" },   // log10(2)
	{ 0x0c, "2.71828182845904523536028747135266249775724709369995" },   // e
	{ 0x0d, "1.44269504088896340735992468100189213742664595415298" },   // log2(e)
	{ 0x0e, "0.43429448190325182765112891891660508229439700580366" },   // log10(e)
	{ 0x0f, "0" },
	{ 0x30, "0.69314718055994530941723212145817656807550013436025" },   // ln(2)
	{ 0x31, "2.30258509299404568401799145468436420760110148862877" },   // ln(10)
	{ 0x32, "1" },      { 0x33, "10" },     { 0x34, "100" },    { 0x35, "1e4" },    { 0x36, "1e8" },
	{ 0x37, "1e16" },   { 0x38, "1e32" },   { 0x39, "1e64" },   { 0x3a, "1e128" },  { 0x3b, "1e256" },
	{ 0x3c, "1e512" },  { 0x3d, "1e1024" }, { 0x3e, "1e2048" }, { 0x3f, "1e4096" },
};

struct rom_case
{
	uint32_t offset;
	uint32_t fpcr;   // rounding mode (bits 5-4) and precision (7-6), without effect
};

// The host C library's nearest extended value of the constant, whatever
// FPCR holds. The ROM's log10(2) is one unit below it.
long double host_constant(const rom_case &c)
{
	const char *text = "0";
	for (const rom_entry &e : rom_entries)
		if (e.offset == c.offset)
			text = e.value;
	const long double v = std::strtold(text, nullptr);
	return c.offset == 0x0b ? std::nextafter(v, 0.0L) : v;
}

// FMOVECR at every offset on each FPU with FPCR clear, and each constant
// with every rounding mode and precision in FPCR: the value, and FPSR, which
// FMOVECR leaves as it was (N and I set beforehand).
TEST_F(m68k_fpu_run, ConstantRomMatchesTheHost)
{
	std::vector<rom_case> cases;
	for (uint32_t offset = 0; offset < 0x80; offset++)
		cases.push_back({ offset, 0 });
	for (const rom_entry &e : rom_entries)
		for (uint32_t fpcr = 0x10; fpcr < 0xc0; fpcr += 0x10)
			cases.push_back({ e.offset, fpcr });
	std::string body = "\tlea 0x40000,%a0\n";
	char line[200];
	for (const rom_case &c : cases)
	{
		std::snprintf(line, sizeof line,
		              "\tfmove.l #0x0a000000,%%fpsr\n\tfmove.l #0x%x,%%fpcr\n\tfmovecr #0x%x,%%fp0\n\tfmove.l %%fpsr,%%d0\n"
		              "\tfmove.l #0,%%fpcr\n\tfmove.x %%fp0,(%%a0)+\n\tmove.l %%d0,(%%a0)+\n",
		              c.fpcr, c.offset);
		body += line;
	}
	for (const fpu_kind *kind : { &m68030, &m68040 })
	{
		const std::string result = run(*kind, body);
		RUN_OR_SKIP(result);
		ASSERT_EQ(result, "pass") << kind->name;
		for (size_t i = 0; i < cases.size(); i++)
		{
			const rom_case &c = cases[i];
			const uint32_t a = 0x40000 + 16 * uint32_t(i);
			const long double want = host_constant(c);
			EXPECT_EQ(peek_extended(a), want) << kind->name << std::hex << " offset " << c.offset << " fpcr " << c.fpcr;
			EXPECT_EQ(peek32(a + 12), 0x0a000000u) << kind->name << std::hex << " offset " << c.offset << " fpcr " << c.fpcr;
		}
	}
}

// An offset without a constant reads +0.0, replacing what the register
// held, and is logged once for the machine with the offset and the
// instruction's address, though it recurs at other offsets and places.
TEST_F(m68k_fpu_run, ReservedConstantRomOffsetsReadZeroAndAreLoggedOnce)
{
	asm_program program;
	const std::string result = run(m68040, R"(
	lea 0x40000,%a0
	fmove.l #-3,%fp1
first:	fmovecr #0x01,%fp1
	fmove.x %fp1,(%a0)
	is (%a0),0
	is 4(%a0),0
	is 8(%a0),0
	fmove.l #-3,%fp2
	fmovecr #0x40,%fp2
	fmove.x %fp2,(%a0)
	is (%a0),0
	is 4(%a0),0
	fmovecr #0x01,%fp3
	fmovecr #0x7f,%fp3
)", &program);
	RUN_OR_SKIP(result);
	ASSERT_EQ(result, "pass");
	char line[80];
	std::snprintf(line, sizeof line, "fmove_rm_reg: unknown constant ROM offset 1 at %08x\n", program.labels.at("first"));
	EXPECT_EQ(logged(), (std::vector<std::string>{ line }));
}

/* ----- conditions ----- */

const char *const condition_names[32] = { "f",  "eq",  "ogt", "oge", "olt", "ole", "ogl",  "or",
	                                      "un", "ueq", "ugt", "uge", "ult", "ule", "ne",   "t",
	                                      "sf", "seq", "gt",  "ge",  "lt",  "le",  "gl",   "gle",
	                                      "ngle", "ngl", "nle", "nlt", "nge", "ngt", "sne", "st" };

// The condition as the host's comparisons of a and b decide it; 10-1F test
// the same relations as 00-0F.
bool host_condition(uint32_t condition, long double a, long double b)
{
	const bool un = std::isunordered(a, b);
	switch (condition & 15)
	{
		case 0: return false;
		case 1: return a == b;
		case 2: return a > b;
		case 3: return a >= b;
		case 4: return a < b;
		case 5: return a <= b;
		case 6: return std::islessgreater(a, b);
		case 7: return !un;
		case 8: return un;
		case 9: return un || a == b;
		case 10: return un || a > b;
		case 11: return un || a >= b;
		case 12: return un || a < b;
		case 13: return un || a <= b;
		case 14: return !(a == b);
		default: return true;
	}
}

// After FCMP of each pair, every condition of FBcc and FScc against the
// host's comparison; the IEEE-nonaware ones (10-1F) test the same relations
// and leave FPSR alone, BSUN enabled in FPCR or not.
TEST_F(m68k_fpu_run, ConditionsMatchTheHostsComparisons)
{
	const long double nan = __builtin_nanl("");
	const long double pairs[][2] = { { 1, 2 }, { 2, 2 }, { 2, 1 }, { nan, 1 }, { 1, -nan }, { -0.0L, 0.0L },
		                             { -INFINITY, 5 }, { 7, INFINITY } };
	std::string body = "\tbra 1f\npairs:\n";
	for (const auto &p : pairs)
		body += extended_data(p[0]) + extended_data(p[1]);
	body += "nan:\n" + extended_data(nan) + "1:\tlea 0x40000,%a0\n\tlea (pairs,%pc),%a1\n";
	char line[300];
	int label = 0;
	for (size_t k = 0; k < sizeof pairs / sizeof pairs[0]; k++)
	{
		body += "\tfmove.x (%a1)+,%fp0\n\tfmove.x (%a1)+,%fp1\n";
		for (uint32_t c = 0; c < 32; c++, label++)
		{
			std::snprintf(line, sizeof line,
			              "\tfmove.l #0,%%fpsr\n\tfcmp.x %%fp1,%%fp0\n\tfb%s t%d\n\tclr.b (%%a0)+\n\tbra.s s%d\n"
			              "t%d:\tst (%%a0)+\ns%d:\tfs%s (%%a0)+\n\tfmove.l %%fpsr,(%%a0)+\n",
			              condition_names[c], label, label, label, label, condition_names[c]);
			body += line;
		}
	}
	body += R"(
	bra.s 3f
near_fail:
	bra fail
3:	fmove.l #0x8000,%fpcr
	fmove.x (nan,%pc),%fp1
	fmove.l #0,%fpsr
	fcmp.l #1,%fp1
	traps 48,4
	fbgt near_fail
	is TRAP_VECTOR,0
	fmove.l %fpsr,%d0
	is %d0,0x1000000
	lea 0x7e000,%a2
	move.b #0x55,(%a2)
	fsngl (%a2)
	is TRAP_VECTOR,0
	cmp.b #0xff,(%a2)
	bne fail
	fmove.l #0,%fpcr
)";
	for (const fpu_kind *kind : { &m68030, &m68040 })
	{
		const std::string result = run(*kind, body);
		RUN_OR_SKIP(result);
		ASSERT_EQ(result, "pass") << kind->name;
		uint32_t a = 0x40000;
		for (const auto &p : pairs)
			for (uint32_t c = 0; c < 32; c++, a += 6)
			{
				const bool want = host_condition(c, p[0], p[1]);
				const std::string what = std::string(kind->name) + " " + condition_names[c] + " after fcmp of " +
				                         std::to_string(double(p[0])) + " and " + std::to_string(double(p[1]));
				EXPECT_EQ(peek(a), want ? 0xff : 0) << "fb" << what;
				EXPECT_EQ(peek(a + 1), want ? 0xff : 0) << "fs" << what;
				EXPECT_EQ(peek32(a + 2) & 0xffff, 0u) << what;
			}
	}
}

/* ----- state frames ----- */

// FSAVE writes the null frame after FRESTORE of one (which resets the FPU)
// and the 28-byte idle frame once any other FPU instruction ran, on each
// FPU, through (An)+, -(An) and every alterable control form ((xxx).W
// sign-extended). FRESTORE (An)+ steps over the lengths 18h, 38h and B4h and
// only over the first long for any other, with no exception; it reads
// PC-relative forms. FRESTORE -(An), a register and FSAVE to a PC-relative
// address take line F. In user mode both run as in supervisor mode.
TEST_F(m68k_fpu_run, StateFramesOfEachFpu)
{
	const char *const body = R"(
	.set IDLE, 0x1f180000
	lea 0x20000,%a0
	clr.l (%a0)
	fmove.l #0x30,%fpcr
	fmove.l #2,%fp3
	frestore (%a0)
	move.l #0x11111111,0x201fc
	lea 0x20200,%a1
	fsave -(%a1)
	is %a1,0x201fc
	is (%a1),0
	lea 0x20300,%a2
	.word 0xf31a              | fsave (a2)+
	is %a2,0x20304
	is 0x20300,0
	fmove.l %fpcr,%d0
	is %d0,0
	fmove.x %fp3,0x20100
	is 0x20100,0x7fff0000
	is 0x20104,0xffffffff
	is 0x20108,0xffffffff
	lea 0x20200,%a1
	fsave -(%a1)
	is %a1,0x20200-28
	is (%a1),IDLE
	is 0x20200-24,0
	is 0x20200-8,0
	is 0x20200-4,0x70000000
	lea 0x20300,%a2
	.word 0xf31a              | fsave (a2)+
	is %a2,0x20300+28
	is 0x20300,IDLE
	is 0x20300+24,0x70000000
	fsave (%a0)
	is (%a0),IDLE
	fsave 16(%a0)
	is 16(%a0),IDLE
	moveq #32,%d0
	fsave (4,%a0,%d0.l)
	is 36(%a0),IDLE
	clr.l 0x8000
	fsave (0x8000).w
	is 0xffff8000,IDLE
	is 0x8000,0
	fsave 0x30000
	is 0x30000,IDLE

	traps 14,2
	move.l #IDLE,(%a0)
	frestore (%a0)+
	is %a0,0x20000+28
	lea 0x20000,%a0
	move.l #0x1fb40000,(%a0)
	frestore (%a0)+
	is %a0,0x20000+4+0xb4
	lea 0x20000,%a0
	move.l #0x1f380000,(%a0)
	frestore (%a0)+
	is %a0,0x20000+4+0x38
	lea 0x20000,%a0
	move.l #0x1f200000,(%a0)
	fmove.l #5,%fp2
	frestore (%a0)+
	is %a0,0x20004
	fcmp.l #5,%fp2
	fbne fail
	lea 0x20000,%a0
	move.l #0x41000000,(%a0)
	frestore (%a0)+
	is %a0,0x20004
	is TRAP_VECTOR,0
	lea 0x20000,%a0
	clr.l (%a0)
	frestore (%a0)+
	is %a0,0x20004
	frestore (idle_frame,%pc)
	lea 0x20200,%a1
	fsave -(%a1)
	is (%a1),IDLE

	lea 0x20000,%a0
	move.l #0x22222222,(%a0)
	traps 11,2
f2:	.word 0xf360              | frestore -(a0)
	is TRAP_VECTOR,11
	is TRAP_PC,f2
	is %a0,0x20000
	traps 11,2
f3:	.word 0xf300              | fsave d0
	is TRAP_VECTOR,11
	is TRAP_PC,f3
	traps 11,4
f4:	.word 0xf33a, 0x0010      | fsave (16,pc)
	is TRAP_VECTOR,11
	is TRAP_PC,f4

	move.l #0x70000,%a2
	move.l %a2,%usp
	move.w #0,%sr
	traps 8,2
	fsave (%a0)
	is (%a0),IDLE
	clr.l (%a0)
	frestore (%a0)
	lea 0x20200,%a1
	fsave -(%a1)
	is %a1,0x201fc
	is (%a1),0
	is TRAP_VECTOR,0
	trap #0
	move.w %sr,%d0
	and.l #0x2000,%d0
	is %d0,0x2000
	bra pass
	.balign 4
idle_frame:
	.long IDLE
	.space 256
)";
	for (const fpu_kind *kind : { &m68030, &m68040 })
	{
		const std::string result = run(*kind, body);
		RUN_OR_SKIP(result);
		EXPECT_EQ(result, "pass") << kind->name;
	}
}

/* ----- double stores ----- */

// FMOVE.D to every data-alterable form writes the host's double of the
// register (rounded to nearest whatever FPCR holds); registers, immediates and PC-relative forms
// take line F at the instruction and write nothing.
TEST_F(m68k_fpu_run, DoubleStoresToEveryAlterableForm)
{
	volatile long double one = 1, three = 3, big = 1e4000L, tiny = -1e-310L;
	volatile long double third = one / three;
	const double d_third = double(third);
	const double d_big = double(big), d_tiny = double(tiny);
	uint64_t bits[3];
	std::memcpy(&bits[0], &d_third, 8);
	std::memcpy(&bits[1], &d_big, 8);
	std::memcpy(&bits[2], &d_tiny, 8);
	char defines[400];
	std::snprintf(defines, sizeof defines,
	              "\t.set HI, 0x%08x\n\t.set LO, 0x%08x\n\t.set BIG_HI, 0x%08x\n\t.set BIG_LO, 0x%08x\n"
	              "\t.set TINY_HI, 0x%08x\n\t.set TINY_LO, 0x%08x\n",
	              uint32_t(bits[0] >> 32), uint32_t(bits[0]), uint32_t(bits[1] >> 32), uint32_t(bits[1]),
	              uint32_t(bits[2] >> 32), uint32_t(bits[2]));
	const std::string body = std::string(defines) + "\tbra 1f\nthird:\n" + extended_data(third) + "big:\n" +
	                         extended_data(big) + "tiny:\n" + extended_data(tiny) + R"(1:
	fmove.x (third,%pc),%fp0
	lea 0x20000,%a0
	fmove.d %fp0,(%a0)
	is (%a0),HI
	is 4(%a0),LO
	fmove.d %fp0,(%a0)+
	is %a0,0x20008
	lea 0x20100,%a0
	fmove.d %fp0,-(%a0)
	is %a0,0x200f8
	is 0x200f8,HI
	is 0x200fc,LO
	lea 0x20200,%a0
	fmove.d %fp0,-8(%a0)
	is 0x201f8,HI
	is 0x201fc,LO
	moveq #-16,%d1
	fmove.d %fp0,(4,%a0,%d1.w*2)
	is 0x201e4,HI
	is 0x201e8,LO
	fmove.d %fp0,(0x1000,%a0,%d1.l)
	is 0x211f0,HI
	is 0x211f4,LO
	clr.l 0x8010
	fmove.d %fp0,(0x8010).w
	is 0xffff8010,HI
	is 0xffff8014,LO
	is 0x8010,0
	fmove.d %fp0,0x30000
	is 0x30000,HI
	is 0x30004,LO
	fmove.l #0x30,%fpcr
	fmove.d %fp0,0x30000
	fmove.l #0,%fpcr
	is 0x30000,HI
	is 0x30004,LO
	fmove.x (big,%pc),%fp1
	fmove.d %fp1,(%a0)
	is (%a0),BIG_HI
	is 4(%a0),BIG_LO
	fmove.x (tiny,%pc),%fp1
	fmove.d %fp1,(%a0)
	is (%a0),TINY_HI
	is 4(%a0),TINY_LO

	lea 0x20000,%a0
	move.l %a0,%d0
	traps 11,4
r1:	.word 0xf200, 0x7400         | fmove.d fp0,d0
	is TRAP_VECTOR,11
	is TRAP_PC,r1
	is %d0,0x20000
	traps 11,4
r2:	.word 0xf208, 0x7400         | fmove.d fp0,a0
	is TRAP_VECTOR,11
	is %a0,0x20000
	traps 11,12
r3:	.word 0xf23c, 0x7400, 0, 0, 0, 0   | fmove.d fp0,#
	is TRAP_VECTOR,11
	is TRAP_PC,r3
	traps 11,6
r4:	.word 0xf23a, 0x7400, 0x0100 | fmove.d fp0,(256,pc)
	is TRAP_VECTOR,11
	traps 11,6
r5:	.word 0xf23b, 0x7400, 0x0000 | fmove.d fp0,(0,pc,d0.w)
	is TRAP_VECTOR,11
)";
	for (const fpu_kind *kind : { &m68030, &m68040 })
	{
		const std::string result = run(*kind, body);
		RUN_OR_SKIP(result);
		EXPECT_EQ(result, "pass") << kind->name;
	}
}

} // anonymous namespace
