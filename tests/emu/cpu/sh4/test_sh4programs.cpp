// C programs for the SH-4, built with the cross gcc at test time and run on
// sh4run: the output must equal the golden file data/<program>.out. Integer code, and
// FPU code in gcc's double-precision default with its switches to single
// precision around float arithmetic. Also sh4run's handling of bad input.
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// System calls through trapa #0x17 as under Linux; a start that aligns the
// stack to 8 and exits with main's value.
const char *const start_c = R"(
static long sys3(long n, long a, long b, long c)
{
	register long r3 asm("r3") = n, r4 asm("r4") = a, r5 asm("r5") = b, r6 asm("r6") = c;
	register long r0 asm("r0");
	asm volatile("trapa #0x17" : "=r"(r0) : "r"(r3), "r"(r4), "r"(r5), "r"(r6) : "memory", "t");
	return r0;
}
static void put(const char *s) { long n = 0; while (s[n]) n++; sys3(4, 1, (long)s, n); }
static void puthex(unsigned v)
{
	char b[10];
	for (int i = 0; i < 8; i++) b[i] = "0123456789abcdef"[(v >> (28 - 4 * i)) & 15];
	b[8] = '\n'; b[9] = 0;
	put(b);
}
int main(void);
void start_c(void) { sys3(1, main(), 0, 0); for (;;) ; }
asm(".global _start\n_start:\n\tmov #-8, r0\n\tand r0, r15\n\tmov.l 1f, r0\n\tjmp @r0\n\tnop\n\t.align 2\n1:\t.long start_c\n");
)";

// One program to compile and run. Its two strings drive the whole test: the body becomes the
// source, and the name selects both the golden file and the suffix of the test's name.
struct c_program
{
	// Must be unique and made of letters, digits and underscores, since googletest uses it in the
	// test name.
	const char *name;
	// Must define main and can print through put and puthex from start_c. There is no C library to
	// call, because the link uses -nostdlib.
	const char *body;
};

// The volatile operands keep the compiler from working out results at build time, so the
// arithmetic runs on the emulated CPU. For example a / b is -1000 / 7 = -142, printed as ffffff72,
// with remainder -6, printed as fffffffa. Floating-point values are printed as their raw bits, so
// a single wrong rounding changes the output.
const c_program programs[] = {
	{ "integer", R"(
static unsigned crc(const unsigned char *p, int n)
{
	unsigned c = ~0u;
	while (n--) { c ^= *p++; for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xedb88320u & -(c & 1)); }
	return ~c;
}
static volatile int a = -1000, b = 7, sh = 5;
static volatile unsigned ua = 4000000000u, ub = 13;
static volatile unsigned long long la = 0x123456789ull, lb = 0xabcdefull;
int main(void)
{
	unsigned char buf[256];
	for (int i = 0; i < 256; i++) buf[i] = (unsigned char)(i * 7 + 3);
	puthex(crc(buf, 256));
	puthex((unsigned)(a / b)); puthex((unsigned)(a % b));
	puthex(ua / ub); puthex(ua % ub);
	unsigned long long m = la * lb;
	puthex((unsigned)(m >> 32)); puthex((unsigned)m);
	puthex((unsigned)(la / lb)); puthex((unsigned)(-12345 >> sh)); puthex(0x80000000u >> sh);
	short s16[8]; int acc = 0;
	for (int i = 0; i < 8; i++) { s16[i] = (short)(i * -3001); acc += s16[i] * s16[7 - i]; }
	puthex((unsigned)acc);
	return 0;
}
)" },
	{ "floating_point", R"(
static unsigned fbits(float f) { union { float f; unsigned u; } x; x.f = f; return x.u; }
static void putd(double d) { union { double d; unsigned long long u; } x; x.d = d; puthex((unsigned)(x.u >> 32)); puthex((unsigned)x.u); }
static volatile float fa = 1.375f, fb = -0.1f, fc = 3.0f;
static volatile double da = 1.0 / 3.0, db = 2.5e10, dc = -7.25;
static volatile int ia = -123457;
int main(void)
{
	puthex(fbits(fa + fb)); puthex(fbits(fa * fb)); puthex(fbits(fa / fc)); puthex(fbits(fa - fc * fb));
	puthex(fbits((float)ia)); puthex((unsigned)(int)(fa * 1000.0f)); puthex(fa > fb); puthex(fb == fb);
	putd(da + db); putd(da * dc); putd(db / dc); putd((double)ia); puthex((unsigned)(int)(dc * 3.0));
	putd((double)fa); puthex(fbits((float)da)); puthex(da < dc);
	double v[4] = { 1.5, -2.0, 3.25, 0.125 }, s = 0;
	for (int i = 0; i < 4; i++) s += v[i] * v[3 - i];
	putd(s);
	float w[4] = { 1.5f, -2.0f, 3.25f, 0.125f }, t = 0;
	for (int i = 0; i < 4; i++) t += w[i] * w[3 - i];
	puthex(fbits(t));
	return 0;
}
)" },
};

class sh4_c_program : public ::testing::TestWithParam<c_program>
{
};

TEST_P(sh4_c_program, output_matches_golden)
{
	REQUIRE_OUTSIDE_TOOL("sh4-linux-gnu-gcc --version", "sh4-linux-gnu-gcc (Debian gcc-sh4-linux-gnu)");
	temp_dir dir("sh4c");
	// start_c has to come first: the body calls puthex without declaring it, while start_c
	// declares main ahead of its use.
	ASSERT_TRUE(dir.write("p.c", std::string(start_c) + GetParam().body));
	int status = 0;
	// -nostdlib leaves out the usual startup code, so _start from start_c is the entry point.
	// -lgcc follows p.c because the linker resolves libraries in order, and it supplies helpers
	// such as integer division. 2>&1 puts the compiler's diagnostics into the failure message.
	const std::string build = outside_tool_output("cd '" + dir.path() +
		"' && sh4-linux-gnu-gcc -m4 -O1 -ffreestanding -nostdlib -static -o p.elf p.c -lgcc 2>&1", &status);
	ASSERT_EQ(status, 0) << build;
	std::string got = outside_tool_output(std::string(SH4RUN_PATH) + " '" + (dir / "p.elf") + "'", &status);
	EXPECT_EQ(status, 0) << got;
	// The last match is taken, so a program that printed the same prefix itself would not cut its
	// output short. The assertion below must stop the test on npos, since resize would throw.
	const size_t last = got.rfind("sh4run: ");
	ASSERT_NE(last, std::string::npos) << got;
	// 15 is the length of "sh4run: passed ", 8 + 7. Whatever follows on that line is not compared.
	EXPECT_EQ(got.substr(last, 15), "sh4run: passed ");
	// Drops sh4run's own summary, leaving only what the program printed for the golden comparison.
	got.resize(last);
	ASSERT_FALSE(got.empty());
	// No separator is added between directory and name, so GOLDEN_DIR has to end with its own.
	EXPECT_EQ(got, golden_expect(GOLDEN_DIR + GetParam().name + ".out", got));
}

// Names each instance after its program, as in
// programs/sh4_c_program.output_matches_golden/integer.
INSTANTIATE_TEST_SUITE_P(programs, sh4_c_program, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<c_program> &i) { return std::string(i.param.name); });

TEST(sh4run, bad_input_is_refused)
{
	temp_dir dir("sh4run");
	struct row
	{
		const char *contents;
		const char *message;
	};
	// The literal is split after \x7f because E is a hex digit and would otherwise be read as part
	// of the escape. That row is only seven bytes long, so it ends well before the machine field
	// at offset 18.
	const row rows[] = {
		{ "not an elf file at all, just some text to read in", "not a 32-bit little-endian SH ELF file" },
		// ELF32 LE, SH, with a program header table far past the end
		{ "\x7f" "ELF\x01\x01\x01", "not a 32-bit little-endian SH ELF file" },
	};
	for (const row &r : rows)
	{
		// The length stops at the first zero byte, so a row cannot contain one. This is why the
		// header below is built in a std::string instead.
		ASSERT_TRUE(dir.write("bad.elf", std::string(r.contents, std::char_traits<char>::length(r.contents))));
		int status = 0;
		const std::string out = outside_tool_output(std::string(SH4RUN_PATH) + " '" + (dir / "bad.elf") + "' 2>&1", &status);
		// status is a wait status, not the exit code itself, so the code has to be extracted
		// before comparing it with 2.
		EXPECT_EQ(WEXITSTATUS(status), 2) << out;
		EXPECT_NE(out.find(r.message), std::string::npos) << out;
	}
	// 52 bytes is the size of an ELF32 header. Starting from zeros, only the fields needed to get
	// past the identification checks and reach the program header table are filled in.
	std::string header(52, '\0');
	header.replace(0, 7, "\x7f" "ELF\x01\x01\x01");
	// Low byte of the machine field; 42 is the ELF number for SH.
	header[18] = 42;
	// The offset is little-endian, so f0 ff 00 00 reads as 0xfff0 = 65520, far beyond the 52 bytes
	// present.
	header[28] = char(0xf0);   // program headers at 0xfff0
	header[29] = char(0xff);
	// Entry size 32, the size of an ELF32 program header, and below it a count of 1, so that there
	// is an entry to look for.
	header[42] = 32;
	header[44] = 1;
	ASSERT_TRUE(dir.write("bad.elf", header));
	int status = 0;
	const std::string out = outside_tool_output(std::string(SH4RUN_PATH) + " '" + (dir / "bad.elf") + "' 2>&1", &status);
	EXPECT_EQ(WEXITSTATUS(status), 2) << out;
	// A different message from the rows above shows that the header was accepted as SH ELF and the
	// refusal came from the table's position.
	EXPECT_NE(out.find("lies outside the file"), std::string::npos) << out;
}

} // namespace
