// Programs in C and assembly for the PowerPC recompiler, built with the cross
// gcc at test time and run on ppcrun (603e, 604 and the 403GA with its 4xx
// exception layout): standard output and exit status must equal the golden
// file data/<program>.out. No program here depends on what ppcrun defines
// its own way: stwcx. always succeeds, and divw/divwu by 0 or of 0x80000000
// by -1 leave the UML quotient (the architecture leaves those undefined).
#include "emu/cpu/drcbex64.h"
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

const std::string programs_dir = golden_source_dir(__FILE__) + "/programs";

const char *const cflags =
    "-O1 -mcpu=603e -msoft-float -ffreestanding -nostdlib -static -fno-pic -Wl,-Ttext-segment=0x100000";

// Builds programs/<file> into elf with the cross compiler; its messages.
std::string build_program(const std::string &file, const std::string &flags, const std::string &elf, int &status)
{
	return outside_tool_output("powerpc-linux-gnu-gcc " + flags + " -I'" + programs_dir + "' -o '" + elf + "' '" +
	                               programs_dir + "/" + file + "' 2>&1",
	                           &status);
}

struct run_result
{
	std::string out;
	int         status = -1;
};

// ppcrun's output without its final line, and the program's exit status.
run_result run_ppcrun(const std::string &cpu, const std::string &elf, const std::string &backend = "")
{
	int status = 0;
	const std::string got = outside_tool_output(std::string(PPCRUN_PATH) + " -cpu " + cpu +
	                                                (backend.empty() ? "" : " -backend " + backend) + " '" + elf +
	                                                "' 2>&1",
	                                            &status);
	run_result r;
	const size_t last = got.rfind("ppcrun: ");
	if (last == std::string::npos)
	{
		r.out = got;
		return r;
	}
	r.out = got.substr(0, last);
	const size_t exitline = r.out.rfind("ppcrun: exit status ");
	r.status = 0;
	if (exitline != std::string::npos)
	{
		r.status = std::stoi(r.out.substr(exitline + 20));
		r.out.resize(exitline);
	}
	else if (got.compare(last, 15, "ppcrun: passed ") != 0)
		r.status = -1;
	return r;
}

class ppc_program : public ::testing::TestWithParam<const char *>
{
};

// The output and the exit status as the golden files hold them.
std::string golden_text(const run_result &r) { return r.out + "exit " + std::to_string(r.status) + "\n"; }

std::string program_name(const std::string &file) { return file.substr(0, file.find('.')); }

TEST_P(ppc_program, output_matches_golden)
{
	REQUIRE_OUTSIDE_TOOL("powerpc-linux-gnu-gcc --version", "powerpc-linux-gnu-gcc (Debian");
	temp_dir dir("ppcprog");
	const std::string elf = dir / "p.elf";
	int status = 0;
	const std::string build = build_program(GetParam(), cflags, elf, status);
	ASSERT_EQ(status, 0) << build;
	for (const char *cpu : { "603e", "604", "403ga" })
	{
		const run_result got = run_ppcrun(cpu, elf);
		EXPECT_FALSE(got.out.empty()) << cpu;
		const std::string actual = golden_text(got);
		EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + program_name(GetParam()) + ".out", actual)) << cpu;
	}
}

INSTANTIATE_TEST_SUITE_P(programs, ppc_program, ::testing::Values("arith.c", "memory.c", "crc32.c", "sort.c"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return program_name(i.param); });

// The output without the lines of the named results.
std::string without_rows(const std::string &text, const std::vector<std::string> &names)
{
	std::string out;
	size_t at = 0;
	bool skipping = false;
	while (at < text.size())
	{
		const size_t end = text.find('\n', at);
		const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
		at = end == std::string::npos ? text.size() : end + 1;
		if (line[0] != ' ')
		{
			skipping = false;
			for (const std::string &n : names)
				if (line.compare(0, n.size() + 1, n + "=") == 0)
					skipping = true;
		}
		if (!skipping)
			out += line;
	}
	return out;
}

// Floating point built with -mhard-float on both back ends, which must
// agree with each other line for line; the portable one's output, with and
// without exact singles, equals the golden files data/fpu[_exact].out on
// either CPU but for fsubinf: an invalid operation gives the host's default
// NaN, whose sign is set on x86 hosts (the translation uses the host's IEEE
// results). The record forms (fadd. and so on) leave CR1 alone; no program
// here uses them.
TEST(ppcrun, FloatingPointMatchesGoldenOnBothBackEnds)
{
	REQUIRE_OUTSIDE_TOOL("powerpc-linux-gnu-gcc --version", "powerpc-linux-gnu-gcc (Debian");
	temp_dir dir("ppcfpu");
	const std::string elf = dir / "p.elf";
	int status = 0;
	std::string flags = cflags;
	flags.replace(flags.find("-msoft-float"), 12, "-mhard-float");
	const std::string build = build_program("fpu.c", flags, elf, status);
	ASSERT_EQ(status, 0) << build;
	for (const char *cpu : { "603e", "604" })
	{
		const run_result portable = run_ppcrun(cpu, elf, "portable");
		EXPECT_EQ(portable.status, 0) << cpu << ": " << portable.out;
		const std::string actual = golden_text({ without_rows(portable.out, { "fsubinf" }), portable.status });
		EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + "fpu.out", actual)) << cpu;
		// Without exact singles single-precision results stay double; mffs
		// keeps the upper word of frD.
		EXPECT_NE(portable.out.find("fadds_tiny=3FF00000\n lo=00400000\n"), std::string::npos);
		EXPECT_NE(portable.out.find("mffs_hi=12345678\n"), std::string::npos);
		EXPECT_NE(portable.out.find("fcmpu_nan=01000000\n"), std::string::npos);
		const run_result exact = run_ppcrun(cpu, elf, "portable -exact-singles");
		const std::string exact_actual = golden_text({ without_rows(exact.out, { "fsubinf" }), exact.status });
		EXPECT_EQ(exact_actual, golden_expect(GOLDEN_DIR + "fpu_exact.out", exact_actual)) << cpu;
		if (drcbe_x64_host_supported())
		{
			const run_result native = run_ppcrun(cpu, elf, "native");
			EXPECT_EQ(native.status, 0) << cpu;
			EXPECT_EQ(native.out, portable.out) << cpu;
			// Both back ends timed in one run.
			const run_result both = run_ppcrun(cpu, elf, "both");
			EXPECT_EQ(both.status, 0) << both.out;
			EXPECT_NE(both.out.find("ppcrun: portable "), std::string::npos) << both.out;
			EXPECT_NE(both.out.find("native speed-up"), std::string::npos) << both.out;
		}
	}
}

TEST(ppcrun, bad_input_is_refused)
{
	temp_dir dir("ppcrun");
	struct row
	{
		std::string contents;
		const char *args;
		const char *message;
	};
	std::string header(52, '\0');
	header.replace(0, 7, "\x7f" "ELF\x01\x02\x01");
	header[19] = 20;
	header[28] = char(0xff);   // program headers at 0xfff00000
	header[29] = char(0xf0);
	header[43] = 32;
	header[45] = 1;
	const row rows[] = {
		{ "not an elf file at all, just some text", "-cpu 603e", "not a 32-bit big-endian PowerPC ELF file" },
		{ header, "-cpu 604", "lies outside the file" },
		{ header, "-cpu 750", "unknown CPU" },
		{ header, "-cpu 603e -backend fast", "unknown back end" },
	};
	for (const row &r : rows)
	{
		ASSERT_TRUE(dir.write("bad.elf", r.contents));
		int status = 0;
		const std::string out = outside_tool_output(
		    std::string(PPCRUN_PATH) + " " + r.args + " '" + (dir / "bad.elf") + "' 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << out;
		EXPECT_NE(out.find(r.message), std::string::npos) << out;
	}
}

// DSI with translation on: DSISR gets the architected status (no
// translation, plus the store bit), DAR the address, SRR0 the access. ISI:
// the status goes to SRR1 and DSISR keeps its value.
TEST(ppcrun, DataStorageInterruptStatus)
{
	REQUIRE_OUTSIDE_TOOL("powerpc-linux-gnu-gcc --version", "powerpc-linux-gnu-gcc (Debian");
	temp_dir dir("ppcdsi");
	const std::string elf = dir / "p.elf";
	int status = 0;
	const std::string build = build_program("dsi.c", cflags, elf, status);
	ASSERT_EQ(status, 0) << build;
	for (const char *cpu : { "604", "mpc8240" })
	{
		const run_result got = run_ppcrun(cpu, elf);
		EXPECT_EQ(got.status, 0) << cpu;
		EXPECT_EQ(got.out, "dsisr=40000000\ndar=20000000\nsrr0_offset=00000014\n"
		                   "dsisr=42000000\ndar=20000010\nsrr0_offset=0000000C\n"
		                   "isi_status=40000000\nisi_dsisr=12340000\n")
		    << cpu;
	}
}

} // namespace
