// Programs for the SH-2 recompiler, built with Debian's SH cross tools at
// test time and run on sh2run and under qemu-sh4eb (the SH-2 instructions
// are a subset of the SH-4's): the outputs and exit codes must agree, on
// each back end built in.
//
// The C compiler does not take -m2, so C is compiled with -m4-nofpu -mb to
// assembly and assembled with --isa=sh2, which refuses any instruction the
// SH-2 lacks; the C avoids divisions and shifts other than by 1, 2, 8 and 16.
//
// Where qemu-sh4eb is wrong the rows are checked against the instructions'
// definitions here instead (the allow-list below, with the reason).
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
	REQUIRE_OUTSIDE_TOOL("sh4-linux-gnu-gcc --version && sh4-linux-gnu-as --version && qemu-sh4eb -version", \
	                     "the SH cross tools (gcc-sh4-linux-gnu, binutils-sh4-linux-gnu) and qemu-sh4eb (qemu-user)")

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

// The instructions' definitions for the rows qemu-sh4eb gets wrong. Fields:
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

struct allowed
{
	const char *section;
	const char *reason;
	bool (*row_ok)(const fields &f);
	bool (*applies)(const fields &f);   // null: every row
};

bool rm_zero(const fields &f) { return f[1] == 0; }

const allowed allow_list[] = {
	{ "addv", "qemu-sh4eb 7.2 leaves wrong registers after ADDV", addv_row, nullptr },
	{ "subv", "qemu-sh4eb 7.2 leaves wrong registers after SUBV", subv_row, nullptr },
	{ "rotl", "qemu-sh4eb 7.2 leaves T clear", rotl_row, nullptr },
	{ "rotr", "qemu-sh4eb 7.2 leaves T clear", rotr_row, nullptr },
	{ "div1", "qemu-sh4eb 7.2 takes subtracting 0 for a borrow", div1_row, rm_zero },
	{ "mac.w", "qemu-sh4eb 7.2 stops with a bus error at MAC.W", mac_w_row, nullptr },
	{ "mac.w.same", "qemu-sh4eb 7.2 stops with a bus error at MAC.W", mac_w_same_row, nullptr },
};

const allowed *allowance(const std::string &section, const fields &f)
{
	for (const allowed &a : allow_list)
		if (section == a.section && (a.applies == nullptr || a.applies(f)))
			return &a;
	return nullptr;
}

class sh2_backend : public ::testing::TestWithParam<const char *>
{
};

TEST_P(sh2_backend, instruction_tables_match_qemu_and_the_definitions)
{
	REQUIRE_SH_TOOLS();
	temp_dir dir("sh2insns");
	std::string log;
	ASSERT_TRUE(build(dir, "insns.c", "insns.elf", "", log)) << log;
	ASSERT_TRUE(build(dir, "insns.c", "insns_q.elf", "-DNO_MAC_W", log)) << log;
	if (backend_missing(GetParam(), dir / "insns.elf"))
	{
		NATIVE_OR_SKIP();
		FAIL() << "sh2run has no native back end on this host";
	}
	const run_result ours = run_sh2run(dir / "insns.elf", "sh2", GetParam());
	ASSERT_EQ(ours.code, 0) << ours.verdict;
	const run_result theirs = run("qemu-sh4eb '" + (dir / "insns_q.elf") + "'");
	ASSERT_EQ(theirs.code, 0);
	const sections a = split(ours.out), b = split(theirs.out);
	ASSERT_GT(a.size(), 50u);
	std::map<std::string, int> let_by;
	for (const auto &[name, rows] : a)
	{
		const auto other = b.find(name);
		for (size_t i = 0; i < rows.size(); i++)
		{
			const fields f = parse(rows[i]);
			ASSERT_EQ(f.size(), 5u) << name << ": " << rows[i];
			if (const allowed *x = allowance(name, f))
			{
				EXPECT_TRUE(x->row_ok(f)) << name << " (" << x->reason << "): " << rows[i];
				let_by[x->reason]++;
				continue;
			}
			ASSERT_NE(other, b.end()) << "qemu printed no table " << name;
			ASSERT_LT(i, other->second.size()) << name;
			EXPECT_EQ(rows[i], other->second[i]) << name << " row " << i;
		}
	}
	for (const auto &[reason, count] : let_by)
		std::printf("checked against the definition instead of qemu: %d rows (%s)\n", count, reason.c_str());
}

// The common integer program, the branch and addressing program in
// assembly: the same output and exit code as qemu.
TEST_P(sh2_backend, programs_match_qemu)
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
		const run_result theirs = run("qemu-sh4eb '" + (dir / "p.elf") + "'");
		EXPECT_EQ(ours.code, theirs.code) << source << ": " << ours.verdict;
		EXPECT_FALSE(theirs.out.empty()) << source;
		EXPECT_EQ(ours.out, theirs.out) << source;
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
