// MIPS I C programs built with the Debian cross gcc at test time, run on
// every MIPS core here: the R3000 interpreter (both byte orders, on
// mipsrun), the PSX CPU (psxrun, as an ELF and as a PS-X EXE) and the MIPS
// III recompiler (mipsrun, each back end). Output and exit code must equal
// the golden file data/mips1_<program>_<be|le>.out of the byte order. Also
// psxrun's BIOS calls and its handling of bad input.
#include "golden.h"
#include "mipsprograms.h"
#include "nativeskip.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The programs run without a C library or startup files, so start_c has to supply the entry code.
// -mips1 keeps to instructions the R3000 has, and -G0 avoids small data addressed through $gp,
// which would need that register set up first.
const char *const mips1_flags = " -march=r3000 -mips1 -msoft-float -mno-abicalls -fno-pic -G0 -O1 -ffreestanding -nostdlib"
                                " -static -Wl,--build-id=none";

// The name becomes part of the test name and of the golden file's name. The body is C source that
// needs start_c in front of it.
struct program
{
	const char *name;
	const char *body;
};
const program programs[] = {
	{ "integer", mipsprograms::integer_c },
	{ "unaligned_and_sort", mipsprograms::unaligned_and_sort_c },
};

// Builds p.c in dir; false (with the compiler's text in log) on failure.
bool build(const temp_dir &dir, bool little, const std::string &link, const std::string &out, std::string &log)
{
	int status = 0;
	// -nostdlib also drops libgcc, which holds helpers such as soft-float arithmetic, so it is
	// named again. It must follow p.c, because the linker searches an archive for symbols already
	// found missing.
	log = outside_tool_output("cd '" + dir.path() + "' && " + (little ? "mipsel" : "mips") + "-linux-gnu-gcc" +
	                              mips1_flags + " " + link + " -o " + out + " p.c -lgcc 2>&1",
	                          &status);
	return status == 0;
}

// The program's output without the runner's final line, and its exit code;
// the whole output in full, where asked for.
std::string run_runner(const std::string &command, const char *runner, int &code, std::string *full = nullptr)
{
	int status = 0;
	std::string got = outside_tool_output(command, &status);
	// The status is in the form wait() gives, so the exit code has to be extracted from it.
	code = WEXITSTATUS(status);
	if (full != nullptr)
		*full = got;
	// The last match is taken, so a program that prints the same text earlier keeps its output.
	// Without a match nothing is cut, which bad_input_is_refused relies on.
	const size_t last = got.rfind(std::string(runner) + ": ");
	if (last != std::string::npos)
		got.resize(last);
	return got;
}

// A PS-X EXE of an ELF linked at 80010000h: its text, data and zeroed bss
// after a 2 KB header.
bool make_exe(const temp_dir &dir, const std::string &elf, const std::string &exe)
{
	int status = 0;
	// A binary image starts at the lowest address of the sections copied. The two MIPS information
	// sections are taken out so that they cannot come before the text and shift it from the load
	// address written below.
	outside_tool_output("cd '" + dir.path() + "' && mipsel-linux-gnu-objcopy -O binary -R .reginfo -R .MIPS.abiflags " +
	                        elf + " body.bin 2>&1",
	                    &status);
	if (status != 0)
		return false;
	std::ifstream elf_in(dir / elf, std::ios::binary), body_in(dir / "body.bin", std::ios::binary);
	const std::vector<uint8_t> e((std::istreambuf_iterator<char>(elf_in)), std::istreambuf_iterator<char>());
	std::vector<uint8_t> body((std::istreambuf_iterator<char>(body_in)), std::istreambuf_iterator<char>());
	// The entry point is at bytes 24 to 27 of an ELF32 header, so a shorter file cannot supply it.
	if (e.size() < 28 || body.empty())
		return false;
	// The text size is kept a multiple of 2 KB: a body of 0x801 bytes grows to 0x1000, the rest
	// zero.
	body.resize((body.size() + 0x7FF) & ~size_t(0x7FF), 0);
	std::vector<uint8_t> header(0x800, 0);
	const char magic[] = "PS-X EXE";
	std::copy(magic, magic + 8, header.begin());
	// Stores a 32-bit value in little-endian order whatever the host's own order is.
	auto put = [&](size_t at, uint32_t v) {
		for (int i = 0; i < 4; i++)
			header[at + size_t(i)] = uint8_t(v >> (8 * i));
	};
	// The header takes the ELF's entry point as the initial PC at 0x10, the load address at 0x18,
	// the text size at 0x1C and the stack at 0x30. The load address must equal the -Ttext of the
	// psx_exe target, and the stack starts 0x100 bytes below the end of the 2 MB RAM.
	put(0x10, uint32_t(e[24]) | uint32_t(e[25]) << 8 | uint32_t(e[26]) << 16 | uint32_t(e[27]) << 24);
	put(0x18, 0x80010000);
	put(0x1C, uint32_t(body.size()));
	put(0x30, 0x801FFF00);
	std::ofstream out(dir / exe, std::ios::binary);
	out.write(reinterpret_cast<const char *>(header.data()), std::streamsize(header.size()));
	out.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
	return bool(out);
}

// One runner with its options. Here little picks both the compiler and the golden file, so it must
// agree with the byte order the options select.
struct target
{
	const char *name;
	bool        little;
	const char *runner;   // "mipsrun" or "psxrun"
	const char *options;
	const char *link;     // the ELF's link options
	// When set, make_exe turns the linked ELF into a PS-X EXE and the runner gets that instead.
	bool        exe = false;
};

const target targets[] = {
	{ "r3000_be", false, "mipsrun", "-cpu r3000", "" },
	{ "r3000_le", true, "mipsrun", "-cpu r3000le", "" },
	{ "r3041_be", false, "mipsrun", "-cpu r3041", "" },
	{ "r3041_le", true, "mipsrun", "-cpu r3041 -le", "" },
	{ "psx_elf", true, "psxrun", "", "-Wl,-Ttext-segment=0x100000" },
	{ "psx_exe", true, "psxrun", "", "-Wl,-Ttext=0x80010000 -Wl,-N", true },
	{ "cxd8661r_elf", true, "psxrun", "-cxd8661r", "-Wl,-Ttext-segment=0x100000" },
	{ "mips3_portable_be", false, "mipsrun", "-cpu r4600 -backend portable", "" },
	{ "mips3_portable_le", true, "mipsrun", "-cpu r4600 -le -backend portable", "" },
	{ "mips3_native_be", false, "mipsrun", "-cpu r4600 -backend native", "" },
	{ "mips3_native_le", true, "mipsrun", "-cpu r4600 -le -backend native", "" },
};

struct program_case
{
	program p;
	target  t;
};

// Found by googletest through the argument's type; without it a failing parameter would print as
// raw bytes.
void PrintTo(const program_case &c, std::ostream *out) { *out << c.p.name << " on " << c.t.name; }

// Pairs each of the 2 programs with each of the 11 targets, 22 cases in all.
std::vector<program_case> cases()
{
	std::vector<program_case> out;
	for (const program &p : programs)
		for (const target &t : targets)
			out.push_back({ p, t });
	return out;
}

class mips1_program : public ::testing::TestWithParam<program_case>
{
};

TEST_P(mips1_program, output_matches_golden)
{
	const target &t = GetParam().t;
	const std::string gcc = t.little ? "mipsel-linux-gnu-gcc" : "mips-linux-gnu-gcc";
	REQUIRE_OUTSIDE_TOOL(gcc + " --version", gcc + " (Debian");
	temp_dir dir("mips1c");
	// Start code and program form a single source file, so the body can use the helpers start_c
	// defines.
	ASSERT_TRUE(dir.write("p.c", std::string(mipsprograms::start_c) + GetParam().p.body));
	std::string log;
	ASSERT_TRUE(build(dir, t.little, t.link, "p.elf", log)) << log;
	std::string image = "p.elf";
	if (t.exe)
	{
		ASSERT_TRUE(make_exe(dir, "p.elf", "p.exe"));
		image = "p.exe";
	}
	// One side is made a std::string so that the text is compared and not two pointers.
	const std::string path = t.runner == std::string("psxrun") ? PSXRUN_PATH : MIPSRUN_PATH;
	int code = 0;
	std::string full;
	const std::string got =
		run_runner(path + " " + t.options + " '" + (dir / image) + "' 2>&1", t.runner, code, &full);
	// Looked for in the full output, since run_runner may have cut the message off with the
	// runner's last line. If NATIVE_OR_SKIP does not end the test, the missing back end counts as
	// a failure.
	if (full.find("native back end is not built") != std::string::npos)
	{
		NATIVE_OR_SKIP();
		FAIL() << full;
	}
	// A silent program must not pass against a golden file that holds nothing but the exit line.
	EXPECT_FALSE(got.empty());
	const std::string actual = got + "exit " + std::to_string(code) + "\n";
	// The target is not part of the name: the cores of one byte order share a file such as
	// mips1_integer_le.out and so must agree with each other.
	const std::string golden =
		std::string("mips1_") + GetParam().p.name + (t.little ? "_le" : "_be") + ".out";
	EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + golden, actual));
}

INSTANTIATE_TEST_SUITE_P(programs, mips1_program, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<program_case> &i) {
	                         // Test names may hold just letters, digits and underscores, so the
	                         // names in both tables must keep to these.
	                         return std::string(i.param.p.name) + "_" + i.param.t.name;
                         });

// putchar and printf through the BIOS tables, the exit through SYSCALL.
TEST(psxrun, bios_calls_reach_the_host)
{
	REQUIRE_OUTSIDE_TOOL("mipsel-linux-gnu-gcc --version", "mipsel-linux-gnu-gcc (Debian");
	temp_dir dir("psxbios");
	// A BIOS call jumps to the table address in $10 with the function number in $9. The li $9 sits
	// in the delay slot of jr, which is why the assembler must not reorder. The arguments and $31
	// are untouched, so the BIOS returns straight to main.
	const std::string source = std::string(mipsprograms::start_c) + R"(
int bios_printf(const char *format, ...);
int bios_putchar(int c);
asm(".set noreorder\n"
    "bios_printf: li $10, 0xa0\n jr $10\n li $9, 0x3f\n"
    "bios_putchar: li $10, 0xb0\n jr $10\n li $9, 0x3d\n"
    ".set reorder\n");
int main(void)
{
	int n = bios_printf("%d %x %s %c|%5d|%-4s|%08x|%%\n", -42, 0xbeef, "str", 'Z', 7, "ab", 0x1234);
	bios_putchar('!');
	bios_putchar('\n');
	puthex((unsigned)n);
	return 0;
}
)";
	ASSERT_TRUE(dir.write("p.c", source));
	std::string log;
	ASSERT_TRUE(build(dir, true, "-Wl,-Ttext-segment=0x100000", "p.elf", log)) << log;
	int code = 0;
	const std::string got = run_runner(std::string(PSXRUN_PATH) + " '" + (dir / "p.elf") + "'", "psxrun", code);
	// The last line is printf's return value in hex: the formatted line has 36 characters and a
	// newline, 37 = 0x25.
	EXPECT_EQ(got, "-42 beef str Z|    7|ab  |00001234|%\n!\n00000025\n");
	EXPECT_EQ(code, 0);
}

TEST(psxrun, bad_input_is_refused)
{
	temp_dir dir("psxrun");
	// Makes an image whose header claims t_size bytes while body bytes follow it, so the two can
	// disagree. The load address serves as the entry point as well.
	auto exe = [](uint32_t t_addr, uint32_t t_size, size_t body, char fill = '\0') {
		std::string text(0x800, '\0');
		text += std::string(body, fill);
		text.replace(0, 8, "PS-X EXE");
		for (int i = 0; i < 4; i++)
		{
			text[0x10 + size_t(i)] = char(t_addr >> (8 * i));
			text[0x18 + size_t(i)] = char(t_addr >> (8 * i));
			text[0x1C + size_t(i)] = char(t_size >> (8 * i));
		}
		return text;
	};
	struct row
	{
		const char *name;
		std::string contents;
		const char *message;
		int code;
	};
	// Code 2 means the file was refused, code 1 that the program started and then faulted. For the
	// text past the RAM, 0x801FF800 + 0x1000 = 0x80200800 is 0x800 beyond the end. The ELF string
	// needs its explicit length, and "\x7f" stands apart so that the E is not read as a hex digit.
	const row rows[] = {
		{ "neither format", "just some text that is no program", "not a PS-X EXE or a little-endian MIPS ELF32 file", 2 },
		{ "a big-endian ELF", std::string("\x7f" "ELF\x01\x02\x01", 7) + std::string(60, '\0'), "not a PS-X EXE", 2 },
		{ "a cut header", "PS-X EXE and then nothing", "header is cut short", 2 },
		{ "text past the file", exe(0x80010000, 0x1000, 0x800), "does not fit the file or the 2 MB RAM", 2 },
		{ "text past the RAM", exe(0x801FF800, 0x1000, 0x1000), "does not fit the file or the 2 MB RAM", 2 },
		{ "text over the stubs", exe(0x80000000, 0x800, 0x800), "does not fit the file or the 2 MB RAM", 2 },
		{ "text in kseg2", exe(0xC0010000, 0x800, 0x800), "does not fit the file or the 2 MB RAM", 2 },
		// words of all ones: opcode 63, a reserved instruction
		{ "a program that faults", exe(0x80010000, 0x800, 0x800, '\xff'), "exception 10 at 80010000", 1 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		ASSERT_TRUE(dir.write("bad.exe", r.contents));
		int code = 0;
		// The runner name "psxrun!" is meant not to match, so the error message stays in the
		// output.
		const std::string out = run_runner(std::string(PSXRUN_PATH) + " '" + (dir / "bad.exe") + "' 2>&1", "psxrun!", code);
		EXPECT_EQ(code, r.code) << out;
		EXPECT_NE(out.find(r.message), std::string::npos) << out;
	}
}

} // namespace
