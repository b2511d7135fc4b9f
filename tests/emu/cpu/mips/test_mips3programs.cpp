// C programs for the MIPS III recompiler, built with the Debian cross gcc at
// test time and run on mipsrun: stdout and the exit code must equal the
// golden file of the program (and of the byte order for o32), on both back
// ends. Also mipsrun's handling of bad input.
#include "golden.h"
#include "mipsinsns.h"
#include "mipsprograms.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small guest programs with cross compilers in a temporary directory, runs them under
// mipsrun as child processes and checks what comes back. The o32 and n32 suites take the same
// path: start code plus a C body goes through gcc to p.elf, which is built once and run on each
// back end, and the output up to mipsrun's own last message, with the exit status added, is
// compared with a golden file. The back end is not part of the golden file's name, so both must
// produce the same text. The last two tests skip the golden files and compare mipsrun's messages
// and exit status directly.
const char *const start_c = mipsprograms::start_c;
// Each program runs on both back ends, which must agree with the golden file alike.
const char *const backends[] = { "portable", "native" };

struct c_program
{
	// Part of both the golden file's name and the gtest name, so it must be unique and hold just
	// letters, digits and underscores; renaming a program means renaming its golden files.
	const char *name;
	// Compiled after start_c in one source file, which is where helpers such as puthex come from;
	// the body supplies main.
	const char *body;
	// When false the build adds -msoft-float, and floating-point arithmetic becomes calls into
	// libgcc instead of FPU instructions.
	bool        hard_float = false;
};

// The order matters: the n32 suite takes the floating-point body as programs[2], so an entry
// inserted before it would silently give that suite another program.
const c_program programs[] = {
	{ "integer", mipsprograms::integer_c },
	{ "unaligned_and_sort", mipsprograms::unaligned_and_sort_c },
 { "floating_point", R"(
static unsigned fbits(float f) { union { float f; unsigned u; } x; x.f = f; return x.u; }
static void putd(double d) { union { double d; unsigned long long u; } x; x.d = d; puthex((unsigned)(x.u >> 32)); puthex((unsigned)x.u); }
static void set_rounding(unsigned mode) { asm volatile("ctc1 %0, $31" : : "r"(mode)); }
static unsigned fcsr(void) { unsigned v; asm volatile("cfc1 %0, $31" : "=r"(v)); return v; }
static int cvt_w(double d) { float r; int i; asm volatile("cvt.w.d %0, %1" : "=f"(r) : "f"(d)); asm volatile("mfc1 %0, %1" : "=r"(i) : "f"(r)); return i; }
static int trunc_w(float f) { float r; int i; asm volatile("trunc.w.s %0, %1" : "=f"(r) : "f"(f)); asm volatile("mfc1 %0, %1" : "=r"(i) : "f"(r)); return i; }
static volatile float fa = 1.375f, fb = -0.1f, fc = 3.0f, fnan = 0.0f, fbig = 3e9f;
static volatile double da = 1.0 / 3.0, db = 2.5e10, dc = -7.25, dh = 2.5, dm = -2.5;
static volatile int ia = -123457;
int main(void)
{
	puthex(fbits(fa + fb)); puthex(fbits(fa * fb)); puthex(fbits(fa / fc)); puthex(fbits(fa - fc * fb));
	puthex(fbits((float)ia)); puthex((unsigned)(int)(fa * 1000.0f)); puthex(fa > fb); puthex(fb == fb);
	putd(da + db); putd(da * dc); putd(db / dc); putd((double)ia); puthex((unsigned)(int)(dc * 3.0));
	putd((double)fa); puthex(fbits((float)da)); puthex(da < dc);
	for (unsigned mode = 0; mode < 4; mode++)
	{
		set_rounding(mode);
		puthex((unsigned)cvt_w(dh)); puthex((unsigned)cvt_w(dm)); puthex((unsigned)cvt_w(dc));
		putd(da * db); puthex(fbits(fa / fc));
	}
	set_rounding(0);
	puthex((unsigned)trunc_w(fnan / fnan)); puthex((unsigned)trunc_w(fbig)); puthex((unsigned)trunc_w(-fbig));
	puthex(fcsr() & 0x40);
	double v[4] = { 1.5, -2.0, 3.25, 0.125 }, s = 0;
	for (int i = 0; i < 4; i++) s += v[i] * v[3 - i];
	putd(s);
	return 0;
}
)", true },
	// single-instruction tables
	{ "insns_integer", mipsinsns::integer_c },
	{ "insns_round_w", mipsinsns::round_w_c, true },
};

// The CPU is not in the o32 golden file's name, so vr4300 and r4600, both run big-endian, must
// match the same file.
struct variant
{
	const char *cpu;
	// Selects three things that have to agree: the compiler, mipsrun's -le option and the golden
	// file's suffix.
	bool        little;
};

struct program_case
{
	c_program program;
	variant   v;
};

// Pairs each program with each variant: 5 programs and 4 variants give 20 cases, and each case
// covers both back ends with one build.
std::vector<program_case> cases()
{
	std::vector<program_case> out;
	for (const c_program &p : programs)
		for (const variant &v : { variant{ "vr4300", false }, variant{ "vr4300", true }, variant{ "r4600", false },
		                          variant{ "r5000", true } })
			out.push_back({ p, v });
	return out;
}

class mips_c_program : public ::testing::TestWithParam<program_case>
{
};

// The program's output and mipsrun's exit status as the golden files hold them.
std::string golden_text(const std::string &out, int status) { return out + "exit " + std::to_string(WEXITSTATUS(status)) + "\n"; }

TEST_P(mips_c_program, output_matches_golden)
{
	const bool le = GetParam().v.little;
	const std::string gcc = le ? "mipsel-linux-gnu-gcc" : "mips-linux-gnu-gcc";
	REQUIRE_OUTSIDE_TOOL(gcc + " --version", gcc + " (Debian");
	temp_dir dir("mipsc");
	ASSERT_TRUE(dir.write("p.c", std::string(start_c) + GetParam().program.body));
	int status = 0;
	// Each CPU variant runs code built for the vr4300; the CPU changes at run time alone.
	// -nostdlib leaves the entry point to start_c, while -lgcc still supplies the helpers the
	// compiler calls, such as 64-bit division and soft float. With -G0 no data is addressed
	// through the global pointer. The 2>&1 puts the compiler's errors into the text shown when the
	// build fails.
	const std::string build = outside_tool_output("cd '" + dir.path() + "' && " + gcc +
		" -march=vr4300 -mabi=32 -mno-abicalls -fno-pic -G0 -O1 -ffreestanding -nostdlib -static" +
		std::string(GetParam().program.hard_float ? "" : " -msoft-float") +
		" -o p.elf p.c -lgcc 2>&1", &status);
	ASSERT_EQ(status, 0) << build;
	// For example, "integer" built little-endian is compared with o32_integer_le.out.
	const std::string golden = GOLDEN_DIR + "o32_" + GetParam().program.name + (le ? "_le" : "_be") + ".out";
	for (const char *backend : backends)
	{
		SCOPED_TRACE(backend);
		const std::string run = std::string(MIPSRUN_PATH) + " -cpu " + GetParam().v.cpu + (le ? " -le" : "") +
		                        " -backend " + backend + " '" + (dir / "p.elf") + "'";
		std::string got = outside_tool_output(run, &status);
		// Searches from the end, so the same words printed earlier by the guest would not cut its
		// output short.
		const size_t last = got.rfind("mipsrun: ");
		// Must stop the test here: resize with npos would throw.
		ASSERT_NE(last, std::string::npos) << got;
		got.resize(last);
		// Checked before the exit line is added, because afterwards even a silent program would
		// have some text.
		EXPECT_FALSE(got.empty());
		// A failing exit code is caught through the comparison: output "2a\n" with exit code 1
		// becomes "2a\nexit 1\n".
		const std::string actual = golden_text(got, status);
		EXPECT_EQ(actual, golden_expect(golden, actual));
	}
}

INSTANTIATE_TEST_SUITE_P(programs, mips_c_program, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<program_case> &i) {
	                         // Gives names such as integer_vr4300_be; the byte order is needed
	                         // because vr4300 occurs with both.
	                         return std::string(i.param.program.name) + "_" + i.param.v.cpu +
	                                (i.param.v.little ? "_le" : "_be");
                         });

// The o32 start with the n32 system-call numbers.
std::string n32_start()
{
	std::string text = start_c;
	// Linux numbers write as 4004 in o32 and 6001 in n32, and exit as 4001 and 6058. Each call
	// changes the first match alone, and replace throws if the number is no longer in start_c.
	text.replace(text.find("4004"), 4, "6001");
	text.replace(text.find("4001"), 4, "6058");
	return text;
}

// n32: 64-bit registers in C (long long in one register), system calls in
// the n32 numbering; built for the VR4300 and, with MIPS IV's MOVN/MOVZ, for
// the R5000.
const char *const n32_program = R"(
static void puthex64(unsigned long long v)
{
	char b[18];
	for (int i = 0; i < 16; i++) b[i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 15];
	b[16] = '\n'; b[17] = 0;
	put(b);
}
static volatile long long a = 0x123456789abcdefll, b = -0x7654321ll, c = 3;
static volatile unsigned long long u = 0xfedcba9876543210ull;
static int pick(long long x, long long y, long long s) { return s ? x : y; }
int main(void)
{
	puthex64(a + b); puthex64(a - b); puthex64(a * b); puthex64(a / b); puthex64(a % b);
	puthex64(u / (unsigned long long)c); puthex64(u >> 13); puthex64((unsigned long long)(b >> 40));
	puthex64(a << 23); puthex64(a ^ u); puthex64(~a & u); puthex64(a < b); puthex64(u > (unsigned long long)a);
	unsigned long long crc = ~0ull;
	for (int i = 0; i < 64; i++) { crc ^= (unsigned long long)(i * 0x9e3779b97f4a7c15ull); crc = (crc >> 1) ^ (0xc96c5795d7870f42ull & -(crc & 1)); }
	puthex64(crc);
	long long s = 0;
	for (int i = 0; i < 16; i++) s += pick(a, b, i & 1);
	puthex64((unsigned long long)s);
	return 0;
}
)";

struct n32_variant
{
	const char *cpu;
	// The compiler's target, kept apart from cpu because the two may differ: the r4600 row runs
	// code built for the vr4300.
	const char *march;
	const char *name;
	const char *body;
	bool        hard_float = false;   // FR set
};


class mips_n32_program : public ::testing::TestWithParam<n32_variant>
{
};

TEST_P(mips_n32_program, output_matches_golden)
{
	REQUIRE_OUTSIDE_TOOL("mips64-linux-gnuabi64-gcc --version", "mips64-linux-gnuabi64-gcc (Debian");
	temp_dir dir("mipsn32");
	ASSERT_TRUE(dir.write("p.c", n32_start() + GetParam().body));
	int status = 0;
	// The n32 ABI has 64-bit registers but 32-bit pointers and an ELF32 file, the class mipsrun
	// names in its messages. This compiler's default byte order is big-endian, so no -le is passed
	// below.
	const std::string build = outside_tool_output("cd '" + dir.path() + "' && mips64-linux-gnuabi64-gcc -mabi=n32 -march=" +
		GetParam().march + " -mno-abicalls -fno-pic -G0" + (GetParam().hard_float ? "" : " -msoft-float") + " -O1 -ffreestanding -nostdlib -static"
		" -Wl,-Ttext-segment=0x400000 -o p.elf p.c -lgcc 2>&1",
		&status);
	ASSERT_EQ(status, 0) << build;
	// Unlike o32, the name holds the CPU, as in n32_r5000_integer.out, so each CPU has its own
	// expected output.
	const std::string golden = GOLDEN_DIR + "n32_" + GetParam().cpu + "_" + GetParam().name + ".out";
	for (const char *backend : backends)
	{
		SCOPED_TRACE(backend);
		std::string got = outside_tool_output(std::string(MIPSRUN_PATH) + " -cpu " + GetParam().cpu + " -backend " +
		                                      backend + " '" + (dir / "p.elf") + "'", &status);
		// The exit code must be 0 whatever the golden file holds.
		EXPECT_EQ(WEXITSTATUS(status), 0) << got;
		const size_t last = got.rfind("mipsrun: ");
		ASSERT_NE(last, std::string::npos) << got;
		got.resize(last);
		EXPECT_FALSE(got.empty());
		const std::string actual = golden_text(got, status);
		EXPECT_EQ(actual, golden_expect(golden, actual));
	}
}

INSTANTIATE_TEST_SUITE_P(programs, mips_n32_program,
                         ::testing::Values(n32_variant{ "vr4300", "vr4300", "integer", n32_program },
                                           n32_variant{ "r5000", "mips4", "integer", n32_program },
                                           n32_variant{ "rm7000", "mips4", "floating_point", programs[2].body, true },
                                           n32_variant{ "vr4300", "vr4300", "insns_integer64", mipsinsns::integer64_c },
                                           n32_variant{ "r4600", "vr4300", "insns_round_l", mipsinsns::round_l_c, true }),
                         [](const ::testing::TestParamInfo<n32_variant> &i) {
	                         // The CPU and program name together must be unique, since gtest
	                         // rejects duplicate test names.
	                         return std::string(i.param.cpu) + "_" + i.param.name;
                         });

// An exception other than a system call ends the run as failed, with its
// code and address, on the R3000 (a MIPS II instruction is reserved there)
// and on the recompiler (coprocessor 2's moves are reserved) on each back end.
TEST(mipsrun, guest_exceptions_end_the_run)
{
	REQUIRE_OUTSIDE_TOOL("mips-linux-gnu-as --version", "GNU assembler (GNU Binutils for Debian)");
	struct row
	{
		const char *args;
		const char *isa;
		const char *instruction;
		const char *message;
	};
	// The text is linked at 0x400000 and starts with a 4-byte nop, so the instruction under test
	// is at 00400004, the address each message must report.
	const row rows[] = {
		{ "-cpu r3000", "-mips2", "ll $2, 0($29)", "mipsrun: exception 10 at 00400004\n" },
		{ "-cpu r4600 -backend portable", "-mips3", "mtc2 $5, $1", "mipsrun: exception 10 at 00400004\n" },
		{ "-cpu r4600 -backend native", "-mips3", "ctc2 $5, $1", "mipsrun: exception 10 at 00400004\n" },
		{ "-cpu vr4300 -backend native", "-mips3", "mfc2 $5, $1", "mipsrun: exception 10 at 00400004\n" },
	};
	temp_dir dir("mipsexc");
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.args) + " " + r.instruction);
		// the exit after the instruction passes if the run goes on
		ASSERT_TRUE(dir.write("p.s", std::string("\t.set noreorder\n\t.globl __start\n__start:\n\tnop\n\t") +
		                                 r.instruction + "\n\tnop\n\tli $2, 4001\n\tli $4, 0\n\tsyscall\n\tnop\n"));
		int status = 0;
		const std::string build = outside_tool_output("cd '" + dir.path() + "' && mips-linux-gnu-as " + r.isa +
		                                                  " -o p.o p.s && mips-linux-gnu-ld -Ttext=0x400000 -e __start"
		                                                  " -o p.elf p.o 2>&1",
		                                              &status);
		ASSERT_EQ(status, 0) << build;
		// The order of the redirections matters: stderr goes to the captured pipe first, then
		// stdout is discarded. Swapped, both would be lost.
		const std::string out = outside_tool_output(std::string(MIPSRUN_PATH) + " " + r.args + " -limit 10000000 '" +
		                                                (dir / "p.elf") + "' 2>&1 >/dev/null",
		                                            &status);
		EXPECT_NE(WEXITSTATUS(status), 0) << out;
		// Compares the whole of stderr, so any extra message fails the test too.
		EXPECT_EQ(out, r.message);
	}
}

TEST(mipsrun, bad_input_is_refused)
{
	temp_dir dir("mipsrun");
	struct row
	{
		const char *contents;
		const char *args;
		const char *message;
	};
	// The literal is split after \x7f because the E of ELF would otherwise be read as another hex
	// digit. Those seven bytes announce a 32-bit big-endian file and then end, so the first such
	// row is refused although its byte order fits. The "x" rows expect a complaint about the
	// option, not about the file.
	const row rows[] = {
		{ "not an elf file at all, just some text to read in", "-cpu r4600", "not a big-endian MIPS ELF32 file" },
		{ "\x7f" "ELF\x01\x02\x01", "-cpu r4600", "not a big-endian MIPS ELF32 file" },
		{ "\x7f" "ELF\x01\x02\x01", "-cpu r4600 -le", "not a little-endian MIPS ELF32 file" },
		{ "x", "-cpu r4600 -backend fast", "unknown back end 'fast'" },
		{ "x", "-cpu r9999", "usage:" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.args);
		// The length stops at the first zero byte, so a row's contents cannot contain one.
		ASSERT_TRUE(dir.write("bad.elf", std::string(r.contents, std::char_traits<char>::length(r.contents))));
		int status = 0;
		const std::string out = outside_tool_output(std::string(MIPSRUN_PATH) + " " + r.args + " '" +
		                                            (dir / "bad.elf") + "' 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << out;
		// Looks for a part of the output, since a usage text says more than the word checked here.
		EXPECT_NE(out.find(r.message), std::string::npos) << out;
	}
}

} // namespace
