// Programs for the SH-2 recompiler, built with Debian's SH cross tools at
// test time and run on sh2run: on each back end built in, the output and
// exit code must equal the golden file data/<program>.out.
//
// The C compiler does not take -m2, so C is compiled with -m4-nofpu -mb to
// assembly and assembled with --isa=sh2, which refuses any instruction the
// SH-2 lacks; the C avoids divisions and shifts other than by 1, 2, 8 and 16.
//
// The rows of some instructions are also checked against the instructions'
// definitions here (the list below).
#include "golden.h"
#include "nativeskip.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Absolute (from the build): the builds run in their own directory.
const std::string programs_dir = SH2_PROGRAMS_DIR;

#define REQUIRE_SH_TOOLS() \
	REQUIRE_OUTSIDE_TOOL("sh4-linux-gnu-gcc --version && sh4-linux-gnu-as --version", \
	                     "the SH cross tools (gcc-sh4-linux-gnu, binutils-sh4-linux-gnu)")

// Builds programs/<source> (C or assembly) into <dir>/<out>; the log on failure.
bool build(const temp_dir &dir, const std::string &source, const std::string &out, const std::string &defines,
           std::string &log)
{
	const std::string src = programs_dir + "/" + source, d = dir.path();
	std::string cmd = "cd '" + d + "' && ";
	if (source.size() > 2 && source.substr(source.size() - 2) == ".c")
		cmd += "sh4-linux-gnu-gcc -m4-nofpu -mb -O1 -ffreestanding -nostdlib " + defines + " -I'" + programs_dir +
		       "' -S -o " + out + ".s '" + src + "' 2>&1 && sh4-linux-gnu-as -big --isa=sh2 -o " + out + ".o " + out +
		       ".s 2>&1";
	else
		cmd += "sh4-linux-gnu-as -big --isa=sh2 -o " + out + ".o '" + src + "' 2>&1";
	cmd += " && sh4-linux-gnu-ld -EB -o " + out + " " + out + ".o 2>&1";
	int status = 0;
	log = outside_tool_output(cmd, &status);
	return status == 0;
}

struct run_result
{
	std::string out;
	int         code = -1;
	std::string verdict;   // sh2run's last line
};

run_result run(const std::string &command)
{
	run_result r;
	int status = 0;
	r.out = outside_tool_output(command, &status);
	r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return r;
}

run_result run_sh2run(const std::string &elf, const char *cpu, const char *backend)
{
	run_result r = run(std::string(SH2RUN_PATH) + " -cpu " + cpu + " -backend " + backend + " '" + elf + "'");
	const size_t last = r.out.rfind("sh2run: ");
	if (last != std::string::npos)
	{
		r.verdict = r.out.substr(last);
		r.out.resize(last);
	}
	return r;
}

// The back ends the rows run on; the native one is skipped with a message
// until it is built in.
const char *const backends[] = { "portable", "native" };

bool backend_missing(const char *backend, const std::string &elf)
{
	if (std::string(backend) != "native")
		return false;
	const run_result r = run(std::string(SH2RUN_PATH) + " -cpu sh2 -backend native '" + elf + "' 2>&1");
	return r.out.find("not built in") != std::string::npos;
}

/* ----- the single-instruction tables ----- */

typedef std::vector<uint32_t> fields;
typedef std::map<std::string, std::vector<std::string>> sections;

sections split(const std::string &out)
{
	sections s;
	std::istringstream in(out);
	std::string line, current;
	while (std::getline(in, line))
	{
		if (!line.empty() && line.find(' ') == std::string::npos)
			current = line;
		else
			s[current].push_back(line);
	}
	return s;
}

fields parse(const std::string &row)
{
	fields f;
	std::istringstream in(row);
	std::string word;
	while (in >> word)
		f.push_back(uint32_t(std::stoul(word, nullptr, 16)));
	return f;
}

// The instructions' definitions for the rows checked against them. Fields:
// Rn in, Rm in, T in (and Q << 1 for DIV1), Rn out, T out (and the Q/M
// probe for DIV1).
bool addv_row(const fields &f)
{
	const uint32_t r = f[0] + f[1];
	return f[3] == r && f[4] == ((~(f[0] ^ f[1]) & (f[0] ^ r)) >> 31);
}
bool subv_row(const fields &f)
{
	const uint32_t r = f[0] - f[1];
	return f[3] == r && f[4] == (((f[0] ^ f[1]) & (f[0] ^ r)) >> 31);
}
bool rotl_row(const fields &f) { return f[3] == (f[0] << 1 | f[0] >> 31) && f[4] == f[0] >> 31; }
bool rotr_row(const fields &f) { return f[3] == (f[0] >> 1 | f[0] << 31) && f[4] == (f[0] & 1); }
// One step of the programming manual's division.
bool div1_row(const fields &f)
{
	const bool m = (f[1] >> 31) != 0, old_q = (f[2] & 2) != 0;
	bool q = (f[0] >> 31) != 0;
	const uint32_t shifted = f[0] << 1 | (f[2] & 1);
	uint32_t rn;
	bool c;
	if (old_q == m)
	{
		rn = shifted - f[1];
		c = rn > shifted;
	}
	else
	{
		rn = shifted + f[1];
		c = rn < shifted;
	}
	q = q ^ c ^ m;
	const uint32_t t = q == m ? 1 : 0, probe = q != m ? 1 : 0xffffffff;
	return f[3] == rn && f[4] == (t ^ (probe << 1));
}
// MAC.W with S clear; the tables of insns.c.
const int16_t mac_w_words[] = { 0x7fff, -32768, -1, 1, 12345, -321, 0x4000, 2 };
bool mac_w(uint32_t &mach, uint32_t &macl, int16_t a, int16_t b)
{
	const int32_t p = int32_t(a) * int32_t(b);
	const uint32_t old = macl;
	macl += uint32_t(p);
	mach += (p < 0 ? 0xffffffff : 0) + (macl < old ? 1 : 0);
	return true;
}
bool mac_w_row(const fields &f)
{
	const uint32_t i = f[2] & 0xff;
	uint32_t hi = f[0], lo = f[1];
	mac_w(hi, lo, mac_w_words[i], mac_w_words[7 - i]);
	return i < 8 && (f[2] >> 8) == 2 && f[3] == hi && f[4] == lo;
}
bool mac_w_same_row(const fields &f)
{
	uint32_t hi = 0, lo = 0;
	mac_w(hi, lo, mac_w_words[0], mac_w_words[1]);
	mac_w(hi, lo, mac_w_words[2], mac_w_words[3]);
	return f[2] == 4 && f[3] == hi && f[4] == lo;
}

struct defined
{
	const char *section;
	const char *what;
	bool (*row_ok)(const fields &f);
	bool (*applies)(const fields &f);   // null: every row
};

bool rm_zero(const fields &f) { return f[1] == 0; }

const defined definitions[] = {
	{ "addv", "ADDV's sum and overflow", addv_row, nullptr },
	{ "subv", "SUBV's difference and underflow", subv_row, nullptr },
	{ "rotl", "ROTL's result and T", rotl_row, nullptr },
	{ "rotr", "ROTR's result and T", rotr_row, nullptr },
	{ "div1", "DIV1 by 0", div1_row, rm_zero },
	{ "mac.w", "MAC.W", mac_w_row, nullptr },
	{ "mac.w.same", "MAC.W through one register", mac_w_same_row, nullptr },
};

const defined *definition(const std::string &section, const fields &f)
{
	for (const defined &d : definitions)
		if (section == d.section && (d.applies == nullptr || d.applies(f)))
			return &d;
	return nullptr;
}

// The output and the exit code as the golden files hold them.
std::string golden_text(const run_result &r) { return r.out + "exit " + std::to_string(r.code) + "\n"; }

class sh2_backend : public ::testing::TestWithParam<const char *>
{
};

TEST_P(sh2_backend, instruction_tables_match_golden_and_the_definitions)
{
	REQUIRE_SH_TOOLS();
	temp_dir dir("sh2insns");
	std::string log;
	ASSERT_TRUE(build(dir, "insns.c", "insns.elf", "", log)) << log;
	if (backend_missing(GetParam(), dir / "insns.elf"))
	{
		NATIVE_OR_SKIP();
		FAIL() << "sh2run has no native back end on this host";
	}
	const run_result ours = run_sh2run(dir / "insns.elf", "sh2", GetParam());
	ASSERT_EQ(ours.code, 0) << ours.verdict;
	const sections a = split(ours.out);
	ASSERT_GT(a.size(), 50u);
	std::map<std::string, int> checked;
	for (const auto &[name, rows] : a)
		for (const std::string &row : rows)
		{
			const fields f = parse(row);
			ASSERT_EQ(f.size(), 5u) << name << ": " << row;
			if (const defined *d = definition(name, f))
			{
				EXPECT_TRUE(d->row_ok(f)) << name << " (" << d->what << "): " << row;
				checked[d->what]++;
			}
		}
	for (const auto &[what, count] : checked)
		std::printf("checked against the definition too: %d rows (%s)\n", count, what.c_str());
	const std::string actual = golden_text(ours);
	EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + "insns.out", actual));
}

// The common integer program, the branch and addressing program in
// assembly: the output and exit code of the golden files.
TEST_P(sh2_backend, programs_match_golden)
{
	REQUIRE_SH_TOOLS();
	temp_dir dir("sh2progs");
	for (const char *source : { "common.c", "flow.s" })
	{
		std::string log;
		ASSERT_TRUE(build(dir, source, "p.elf", "", log)) << source << ": " << log;
		if (backend_missing(GetParam(), dir / "p.elf"))
		{
			NATIVE_OR_SKIP();
			FAIL() << "sh2run has no native back end on this host";
		}
		const run_result ours = run_sh2run(dir / "p.elf", "sh2", GetParam());
		EXPECT_FALSE(ours.out.empty()) << source << ": " << ours.verdict;
		const std::string name = std::string(source).substr(0, std::string(source).find('.'));
		const std::string actual = golden_text(ours);
		EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + name + ".out", actual)) << source << ": " << ours.verdict;
	}
}

INSTANTIATE_TEST_SUITE_P(backends, sh2_backend, ::testing::ValuesIn(backends),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// The common program built little-endian for the SH-4 interpreter prints
// what this core prints.
TEST(sh2_programs, common_program_agrees_with_the_sh4_interpreter)
{
	REQUIRE_SH_TOOLS();
	temp_dir dir("sh2sh4");
	std::string log;
	ASSERT_TRUE(build(dir, "common.c", "be.elf", "", log)) << log;
	int status = 0;
	log = outside_tool_output("cd '" + dir.path() + "' && sh4-linux-gnu-gcc -m4 -ml -O1 -ffreestanding -nostdlib -static -I'" +
	                              programs_dir + "' -o le.elf '" + programs_dir + "/common.c' 2>&1",
	                          &status);
	ASSERT_EQ(status, 0) << log;
	const run_result sh2 = run_sh2run(dir / "be.elf", "sh2", "portable");
	run_result sh4 = run(std::string(SH4RUN_PATH) + " '" + (dir / "le.elf") + "'");
	const size_t last = sh4.out.rfind("sh4run: ");
	ASSERT_NE(last, std::string::npos) << sh4.out;
	sh4.out.resize(last);
	EXPECT_EQ(sh2.code, sh4.code);
	EXPECT_NE(sh2.out.find("crc "), std::string::npos);
	EXPECT_EQ(sh2.out, sh4.out);
}

TEST(sh2run, bad_input_and_options_are_refused)
{
	temp_dir dir("sh2run");
	struct row
	{
		const char *args;
		const char *contents;
		const char *message;
	};
	const row rows[] = {
		{ "-cpu sh2", "not an elf file at all, just some text", "not a 32-bit big-endian SH ELF file" },
		{ "-cpu sh2", "\x7f" "ELF\x01\x01\x01", "not a 32-bit big-endian SH ELF file" },   // little-endian
		{ "-cpu sh3", "x", "unknown CPU 'sh3'" },
		{ "-cpu sh2 -backend fast", "x", "unknown back end 'fast'" },
		{ "", "x", "usage:" },
	};
	for (const row &r : rows)
	{
		ASSERT_TRUE(dir.write("bad.elf", std::string(r.contents, std::char_traits<char>::length(r.contents))));
		const run_result out = run(std::string(SH2RUN_PATH) + " " + r.args + " '" + (dir / "bad.elf") + "' 2>&1");
		EXPECT_EQ(out.code, 2) << r.args << ": " << out.out;
		EXPECT_NE(out.out.find(r.message), std::string::npos) << out.out;
	}
	// a segment below the vectors' end
	std::string elf(52 + 32, '\0');
	elf.replace(0, 7, "\x7f" "ELF\x01\x02\x01");
	elf[19] = 42;
	elf[31] = 52;   // program headers at 52
	elf[43] = 32;
	elf[45] = 1;
	elf[55] = 1;        // PT_LOAD
	elf[62] = 0x10;     // vaddr 0x1000
	elf[71] = 4;        // filesz 4
	elf[75] = 4;        // memsz 4
	ASSERT_TRUE(dir.write("low.elf", elf));
	const run_result out = run(std::string(SH2RUN_PATH) + " -cpu sh2 '" + (dir / "low.elf") + "' 2>&1");
	EXPECT_EQ(out.code, 2) << out.out;
}

} // namespace
