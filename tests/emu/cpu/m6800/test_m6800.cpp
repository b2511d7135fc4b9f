// The 6800 family core on the CPU fixture's machine: the self-checking
// programs through m6800run, the specialised loops against the generic one,
// the cycle sweep of every family, the NSC8105 map, interrupts, the timer,
// the ports, the serial interface and the information answers.
#include "cputest.h"
#include "golden.h"
#include "m6800selftest.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/m6800/m6800dasm.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t STACK = 0x0800;

const std::vector<std::pair<const char *, uint64_t>> case_regs = { { "S", STACK }, { "CC", 0x00 } };
const cpu_test_core m6800_core = { m6800_get_info, 1000000, 16, 8, 0, nullptr, CODE, case_regs, ASM_6800 };
const cpu_test_core m6803_core = { m6803_get_info, 4000000, 16, 8, 9, nullptr, CODE, case_regs, ASM_6801 };
const cpu_test_core m6801_core = { m6801_get_info, 4000000, 16, 8, 9, nullptr, CODE, case_regs, ASM_6801 };
const cpu_test_core hd63701_core = { hd63701_get_info, 4000000, 16, 8, 9, nullptr, CODE, case_regs, ASM_HD6303 };
const cpu_test_core nsc8105_core = { nsc8105_get_info, 4000000, 16, 8, 0, nullptr, CODE, case_regs, ASM_6800 };
// E at 2 kHz: E/4096 is below one bit a second
const cpu_test_core slow_m6803_core = { m6803_get_info, 8000, 16, 8, 9, nullptr, CODE, case_regs, ASM_6801 };

// Vector v (FFF0h + 2n) leads to 2000h + 10h n, where a NOP stands.
constexpr uint32_t handler(uint32_t vector) { return 0x2000 + (vector - 0xffe0) * 8; }

class m6800_test : public cpu_test
{
protected:
	m6800_test() : cpu_test(m6800_core) {}

	void start(const cpu_test_core &c, const std::vector<uint8_t> &code, bool logging = false)
	{
		boot(c, logging);
		for (const auto &v : case_regs)
			set_reg(v.first, v.second);
		for (uint32_t vector = 0xffee; vector < 0x10000; vector += 2)
		{
			load(vector, { uint8_t(handler(vector) >> 8), uint8_t(handler(vector)) });
			poke(handler(vector), 0x01);
		}
		load(CODE, code);
		set_reg("PC", CODE);
	}
	m6800_state *state() { return context<m6800_state>(); }
	uint8_t reg_r(offs_t offset) { return m6803_internal_registers_r(program, offset); }
	void reg_w(offs_t offset, uint8_t data) { m6803_internal_registers_w(program, offset, data); }
};

std::string lines_with(const std::vector<std::string> &log, const char *text)
{
	std::string out;
	for (const std::string &l : log)
		if (l.find(text) != std::string::npos)
			out += l;
	return out;
}

/* ----- the self-checking programs ----- */

struct selftest_run
{
	const char *cpu;
	asm_target  assembler;
	std::vector<const char *> sections;
	const char *serial_text;   // what the serial line must have carried, or null
};

const selftest_run selftest_runs[] = {
	{ "m6800", ASM_6800, { m6800_selftest::core }, nullptr },
	{ "m6801", ASM_6801, { m6800_selftest::core, m6800_selftest::m6801, m6800_selftest::serial }, "SCI OK\r\n" },
	{ "m6803", ASM_6801, { m6800_selftest::core, m6800_selftest::m6801, m6800_selftest::serial }, "SCI OK\r\n" },
	{ "hd63701", ASM_HD6303,
	  { m6800_selftest::core, m6800_selftest::m6801, m6800_selftest::hd63701, m6800_selftest::serial }, "SCI OK\r\n" },
};

asm_outcome assemble_selftest(const selftest_run &r)
{
	std::string text = m6800_selftest::program(r.sections);
	if (r.assembler == ASM_HD6303)
		text = m6800_selftest::for_dasm(text);
	return asm_assemble(r.assembler, text, m6800_selftest::ORG);
}

TEST(M6800Run, SelfCheckingProgramsPassOnEachGroup)
{
	temp_dir dir("m6800run");
	ASSERT_TRUE(dir.ok());
	for (const selftest_run &r : selftest_runs)
	{
		const asm_outcome a = assemble_selftest(r);
		ASM_REQUIRE_TOOL(a);
		ASSERT_EQ(a.status, asm_status::ok) << a.message;
		ASSERT_EQ(a.program.bytes.size(), 0x4000u) << r.cpu;
		const std::string path = dir / (std::string(r.cpu) + ".bin");
		ASSERT_TRUE(write_file(path, std::string(a.program.bytes.begin(), a.program.bytes.end())));
		int status = 0;
		const std::string out = outside_tool_output(std::string(M6800RUN_PATH) + " -cpu " + r.cpu + " " + path, &status);
		EXPECT_EQ(WEXITSTATUS(status), 0) << r.cpu << "\n" << out;
		EXPECT_NE(out.find("PASSED\r\nm6800run: passed after "), std::string::npos) << r.cpu << "\n" << out;
		EXPECT_NE(out.find(" emulated MHz"), std::string::npos) << out;
		if (r.serial_text != nullptr)
		{
			EXPECT_NE(out.find(r.serial_text), std::string::npos) << r.cpu << "\n" << out;
		}
	}
}

// A program that stops without printing PASSED fails.
TEST(M6800Run, AnEndWithoutPassedFails)
{
	// at 8000h: LDAA #'D' / STAA $7F00 / BRA * ; the reset vector at FFFEh
	std::vector<uint8_t> image(0x8000, 0x01);
	const uint8_t code[] = { 0x86, 'D', 0xb7, 0x7f, 0x00, 0x20, 0xfe };
	std::copy(std::begin(code), std::end(code), image.begin());
	image[0x7ffe] = 0x80;
	image[0x7fff] = 0x00;
	temp_dir dir("m6800run");
	ASSERT_TRUE(write_file(dir / "silent.bin", std::string(image.begin(), image.end())));
	int status = 0;
	const std::string out = outside_tool_output(std::string(M6800RUN_PATH) + " " + (dir / "silent.bin"), &status);
	EXPECT_EQ(WEXITSTATUS(status), 1) << out;
	EXPECT_NE(out.find("D\nm6800run: failed after "), std::string::npos) << out;
}

TEST(M6800Run, AFailingCheckNamesItsNumberAndTheRunnerRefusesBadInput)
{
	const asm_outcome a = assemble_selftest(selftest_runs[0]);
	ASM_REQUIRE_TOOL(a);
	ASSERT_EQ(a.status, asm_status::ok) << a.message;
	std::vector<uint8_t> code = a.program.bytes;
	// the first check expects A = 80h after ADDA: the bytes 2Ah 80h after the JSR
	const uint8_t first[] = { 0x2a, 0x80 };
	const auto at = std::search(code.begin(), code.end(), std::begin(first), std::end(first));
	ASSERT_NE(at, code.end());
	at[1] = 0x81;
	temp_dir dir("m6800run");
	ASSERT_TRUE(write_file(dir / "broken.bin", std::string(code.begin(), code.end())));
	int status = 0;
	std::string out = outside_tool_output(std::string(M6800RUN_PATH) + " " + (dir / "broken.bin"), &status);
	EXPECT_EQ(WEXITSTATUS(status), 1) << out;
	EXPECT_NE(out.find("FAILED 01\nm6800run: failed after "), std::string::npos) << out;
	for (const std::string &args : { std::string(" -cpu m6809 ") + (dir / "broken.bin"), std::string(" -org 0x100 ") + (dir / "broken.bin"),
	                                 std::string(" ") + (dir / "missing.bin") })
	{
		out = outside_tool_output(std::string(M6800RUN_PATH) + args + " 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << args << "\n" << out;
		EXPECT_NE(out.find("m6800run: "), std::string::npos) << out;
	}
}

// The part of the runner's final line that varies from run to run.
std::string final_line_masked(const std::string &out)
{
	return golden_mask(out, " cycles at PC ", "<PC, time and speed>");
}

// The runner under the debugger: a command file steps, prints, traces a few
// instructions and runs on to the end, through the terminal console; the
// transcript and the trace equal their golden texts, and the run takes as
// many cycles as without the debugger.
TEST(M6800Run, RunsUnderTheDebuggerFromACommandFile)
{
	const asm_outcome a = assemble_selftest(selftest_runs[0]);
	ASM_REQUIRE_TOOL(a);
	ASSERT_EQ(a.status, asm_status::ok) << a.message;
	temp_dir dir("m6800run");
	ASSERT_TRUE(dir.write("p.bin", std::string(a.program.bytes.begin(), a.program.bytes.end())));
	ASSERT_TRUE(dir.write("t.cmd", "step 5\nprint pc\ntrace t.log\ngo c00d\ntrace off\nprint pc\ngo\n"));
	int status = 0;
	const std::string plain = outside_tool_output(std::string(M6800RUN_PATH) + " " + (dir / "p.bin"), &status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << plain;
	const std::string output = outside_tool_output(
		"cd '" + dir.path() + "' && '" M6800RUN_PATH "' p.bin -debug -debugscript t.cmd </dev/null", &status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << output;
	const std::string ending = plain.substr(plain.rfind("m6800run: passed after "));
	const std::string cycles = ending.substr(0, ending.find(" at PC "));
	EXPECT_NE(output.find(cycles), std::string::npos) << output << "\nwithout the debugger: " << plain;
	const std::string transcript = final_line_masked(golden_mask(output, "VOXA new debugger version ", "<build>"));
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
	EXPECT_EQ(dir.read("t.log"), golden_expect(GOLDEN_DIR + "debug.log", dir.read("t.log")));
}

// The loops specialised by family against the generic one on the same
// program: the same registers, memory and cycles after each slice.
TEST_F(m6800_test, SpecialisedLoopsMatchTheGenericLoop)
{
	const cpu_test_core *cores[] = { &m6800_core, &m6803_core, &m6803_core, &hd63701_core };
	for (size_t i = 0; i < 4; i++)
	{
		const asm_outcome a = assemble_selftest(selftest_runs[i]);
		ASM_REQUIRE_TOOL(a);
		ASSERT_EQ(a.status, asm_status::ok) << a.message;
		std::vector<std::vector<uint32_t>> seen[2];
		for (int generic = 0; generic < 2; generic++)
		{
			start(*cores[i], {});
			load(m6800_selftest::ORG, a.program.bytes);
			set_reg("PC", m6800_selftest::ORG);
			for (int slice = 0; slice < 40; slice++)
			{
				const int32_t ran = generic ? m6800_execute_generic(cpu, 97) : execute(97);
				const m6800_state *m = state();
				std::vector<uint32_t> row = { uint32_t(ran), m->pc.w.l, m->s.w.l, m->x.w.l, m->d.w.l, m->cc,
					                          m->counter.w.l, peek(0x90), peek(0x91), peek(0x95) };
				seen[generic].push_back(row);
			}
		}
		EXPECT_EQ(seen[0], seen[1]) << selftest_runs[i].cpu;
		EXPECT_NE(seen[0].back()[1], seen[0].front()[1]);
	}
}

/* ----- cycles ----- */

// 99: undefined. The HD63701 charges its trap's entry (12) on top.
// clang-format off
const uint8_t m6800_expected[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 99,  2, 99, 99, 99, 99,  2,  2,  4,  4,  2,  2,  2,  2,  2,  2,
	/* 1 */  2,  2, 99, 99, 99, 99,  2,  2, 99,  2, 99,  2, 99, 99, 99, 99,
	/* 2 */  4, 99,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* 3 */  4,  4,  4,  4,  4,  4,  4,  4, 99,  5, 99, 10, 99, 99,  9, 12,
	/* 4 */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 5 */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 6 */  7, 99, 99,  7,  7, 99,  7,  7,  7,  7,  7, 99,  7,  7,  4,  7,
	/* 7 */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 8 */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2,  3,  8,  3, 99,
	/* 9 */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3,  4, 99,  4,  5,
	/* A */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5,  6,  8,  6,  7,
	/* B */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4,  5,  9,  5,  6,
	/* C */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2, 99, 99,  3, 99,
	/* D */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3, 99, 99,  4,  5,
	/* E */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5, 99, 99,  6,  7,
	/* F */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4, 99, 99,  5,  6,
};
const uint8_t m6803_expected[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 99,  2, 99, 99,  3,  3,  2,  2,  3,  3,  2,  2,  2,  2,  2,  2,
	/* 1 */  2,  2, 99, 99, 99, 99,  2,  2, 99,  2, 99,  2, 99, 99, 99, 99,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  3,  3,  4,  4,  3,  3,  3,  3,  5,  5,  3, 10,  4, 10,  9, 12,
	/* 4 */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 5 */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 6 */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 7 */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 8 */  2,  2,  2,  4,  2,  2,  2, 99,  2,  2,  2,  2,  4,  6,  3, 99,
	/* 9 */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  5,  5,  4,  4,
	/* A */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  5,  5,
	/* B */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  5,  5,
	/* C */  2,  2,  2,  4,  2,  2,  2, 99,  2,  2,  2,  2,  3, 99,  3, 99,
	/* D */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,
	/* E */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
};
const uint8_t hd63701_expected[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 99,  1, 99, 99,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 1 */  1,  1, 99, 99, 99, 99,  1,  1,  2,  2,  4,  1, 99, 99, 99, 99,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  1,  1,  3,  3,  1,  1,  4,  4,  4,  5,  1, 10,  5,  7,  9, 12,
	/* 4 */  1, 99, 99,  1,  1, 99,  1,  1,  1,  1,  1, 99,  1,  1, 99,  1,
	/* 5 */  1, 99, 99,  1,  1, 99,  1,  1,  1,  1,  1, 99,  1,  1, 99,  1,
	/* 6 */  6,  7,  7,  6,  6,  7,  6,  6,  6,  6,  6,  5,  6,  4,  3,  5,
	/* 7 */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  4,  6,  4,  3,  5,
	/* 8 */  2,  2,  2,  3,  2,  2,  2, 99,  2,  2,  2,  2,  3,  5,  3, 99,
	/* 9 */  3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  5,  4,  4,
	/* A */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* B */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  6,  5,  5,
	/* C */  2,  2,  2,  3,  2,  2,  2, 99,  2,  2,  2,  2,  3, 99,  3, 99,
	/* D */  3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,
	/* E */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
};
// clang-format on

// The HD63701's undefined opcodes trap: the frame's 12 cycles on top.
const uint8_t hd63701_traps[] = { 0x00, 0x02, 0x03, 0x14, 0x15, 0x1c, 0x1d, 0x1e, 0x1f, 0x41,
	                              0x42, 0x45, 0x4b, 0x4e, 0x51, 0x52, 0x55, 0x5b, 0x5e };

// The NSC8105 opcode whose M6800 counterpart is op (bits 0/1 and 6/7 exchanged).
uint32_t nsc_of(uint32_t op)
{
	return (op & 0x3c) | ((op & 1) << 1) | ((op & 2) >> 1) | ((op & 0x40) << 1) | ((op & 0x80) >> 1);
}

TEST_F(m6800_test, EveryOpcodeOfEachFamilyCostsItsCount)
{
	struct family
	{
		const cpu_test_core *core;
		const uint8_t *      expected;
		bool                 traps;
	};
	const family families[] = { { &m6800_core, m6800_expected, false }, { &m6803_core, m6803_expected, false },
		                        { &hd63701_core, hd63701_expected, true }, { &nsc8105_core, nullptr, false } };
	for (const family &f : families)
		for (uint32_t op = 0; op < 256; op++)
		{
			// operands 30h 00h 00h: direct operands at 30h, extended at 3000h, clear of the registers
			start(*f.core, { uint8_t(op), 0x30, 0x00, 0x00 });
			set_reg("X", 0x3000);
			int expected;
			if (f.expected == nullptr)
				expected = op == 0xec ? 5 : op == 0xfc ? 4 : m6800_expected[nsc_of(op)];
			else
				expected = f.expected[op];
			// WAI and SLP let the rest of the budget of 1 pass first
			if (op == (f.expected == nullptr ? 0x3du : 0x3eu) || (f.traps && op == 0x1a))
				expected += 1;
			if (f.traps && std::find(std::begin(hd63701_traps), std::end(hd63701_traps), op) != std::end(hd63701_traps))
				expected += 12;
			EXPECT_EQ(execute(1), expected) << device_get_info_string(cpu, DEVICE_INFO_NAME) << " opcode " << std::hex << op;
		}
}

/* ----- the instruction set ----- */

struct op_case
{
	const cpu_test_core *core;
	const char *         name;
	std::vector<uint8_t> code;
	std::vector<std::pair<const char *, uint64_t>> before, after;
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mem_before, mem_after;
};

// A few that the self-checking programs cannot show: ROM-side writes,
// wrapping operands, the NSC8105's permuted numbers and its own two.
const op_case op_cases[] = {
	{ &m6800_core, "STAA immediate writes over its operand", { 0x87, 0x00, 0x01 }, { { "A", 0x5a } },
	  { { "PC", CODE + 2 } }, {}, { { CODE + 1, { 0x5a } } } },
	{ &m6803_core, "STD immediate writes over its operands", { 0xcd, 0x00, 0x00 }, { { "A", 0x12 }, { "B", 0x34 } },
	  { { "PC", CODE + 3 } }, {}, { { CODE + 1, { 0x12, 0x34 } } } },
	{ &m6800_core, "LDX indexed wraps its low byte to 0000h", { 0xee, 0x00 }, { { "X", 0xffff } },
	  { { "X", 0xab12 } }, { { 0xffff, { 0xab } }, { 0x0000, { 0x12 } } }, {} },
	{ &m6800_core, "JSR extended pushes the return address low byte first", { 0xbd, 0x30, 0x00 }, {},
	  { { "PC", 0x3000 }, { "S", STACK - 2 } }, {}, { { STACK - 1, { 0x10, 0x03 } } } },
	{ &m6800_core, "SBA with a borrow", { 0x10 }, { { "A", 0x00 }, { "B", 0x01 } }, { { "A", 0xff }, { "CC", 0x09 } }, {}, {} },
	{ &hd63701_core, "ASX1 adds the byte above S to X", { 0x12 }, { { "X", 0x0100 } }, { { "X", 0x0180 }, { "S", STACK } },
	  { { STACK + 1, { 0x80 } } }, {} },
	{ &hd63701_core, "AIM direct with mask 0Fh on F0h writes 00h", { 0x71, 0x0f, 0x40 }, {}, { { "CC", 0x04 } }, { { 0x40, { 0xf0 } } },
	  { { 0x40, { 0x00 } } } },
	{ &hd63701_core, "TIM direct leaves memory", { 0x7b, 0x0f, 0x40 }, {}, { { "CC", 0x04 } }, { { 0x40, { 0xf0 } } },
	  { { 0x40, { 0xf0 } } } },
	{ &nsc8105_core, "NSC8105 02h is NOP", { 0x02 }, {}, { { "PC", CODE + 1 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 0Ah is DEX", { 0x0a }, { { "X", 0x0001 } }, { { "X", 0x0000 }, { "CC", 0x04 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 40h is SUBA immediate", { 0x40, 0x01 }, { { "A", 0x00 } }, { { "A", 0xff }, { "CC", 0x09 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 4Ch is CPX, C kept", { 0x4c, 0x00, 0x01 }, { { "X", 0x0000 } }, { { "CC", 0x08 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 4Eh is BSR", { 0x4e, 0x10 }, {}, { { "PC", CODE + 0x12 }, { "S", STACK - 2 } }, {},
	  { { STACK - 1, { 0x10, 0x02 } } } },
	{ &nsc8105_core, "NSC8105 ADCX to 0100h", { 0xec, 0x01 }, { { "X", 0x00ff } }, { { "X", 0x0100 }, { "CC", 0x25 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 ADCX with bit 8 of the result set", { 0xec, 0x00 }, { { "X", 0x0100 } },
	  { { "X", 0x0100 }, { "CC", 0x07 } }, {}, {} },
	{ &nsc8105_core, "NSC8105 ADDX extended", { 0xfc, 0x30, 0x00 }, { { "X", 0xffff } }, { { "X", 0x0001 }, { "CC", 0x01 } },
	  { { 0x3000, { 0x00, 0x02 } } }, {} },
};

TEST_F(m6800_test, InstructionCases)
{
	for (const op_case &c : op_cases)
	{
		start(*c.core, c.code);
		for (const auto &r : c.before)
			set_reg(r.first, r.second);
		for (const auto &m : c.mem_before)
			load(m.first, m.second);
		execute(1);
		for (const auto &r : c.after)
			EXPECT_EQ(reg(r.first), r.second) << c.name << ": " << r.first;
		for (const auto &m : c.mem_after)
			for (size_t i = 0; i < m.second.size(); i++)
				EXPECT_EQ(peek(uint32_t(m.first + i)), m.second[i]) << c.name << " at " << std::hex << m.first + i;
	}
}

TEST_F(m6800_test, Nsc8105UndefinedOpcodesAreThoseOfThePermutedMap)
{
	// 01h, 03h and 04h stand for the 6800's undefined 02h, 03h and 04h
	for (uint8_t op : { 0x01, 0x03, 0x04 })
	{
		start(nsc8105_core, { op }, true);
		execute(1);
		EXPECT_EQ(reg("PC"), CODE + 1);
		EXPECT_NE(lines_with(logged(), "illegal opcode"), "") << std::hex << int(op);
	}
	for (uint32_t n = 0; n < 256; n++)
		if (n != 0xec && n != 0xfc)
		{
			EXPECT_EQ(nsc8105_m6800_opcode(uint8_t(n)), nsc_of(n));
		}
}

/* ----- interrupts ----- */

struct interrupt_case
{
	const char *name;
	bool        nmi, irq;
	uint8_t     tcsr, trcsr, cc;
	uint32_t    vector;   // taken, or 0 for none
};

const interrupt_case interrupt_cases[] = {
	{ "NMI before IRQ", true, true, 0x98, 0x34, 0x00, 0xfffc },
	{ "NMI with I set", true, false, 0x00, 0x00, 0x10, 0xfffc },
	{ "IRQ before ICI", false, true, 0x98, 0x34, 0x00, 0xfff8 },
	{ "IRQ held off by I", false, true, 0x00, 0x00, 0x10, 0 },
	{ "ICI before OCI", false, false, 0xd8, 0x34, 0x00, 0xfff6 },
	{ "OCI before TOI", false, false, 0x6c, 0x34, 0x00, 0xfff4 },
	{ "TOI before SCI", false, false, 0x24, 0x34, 0x00, 0xfff2 },
	{ "SCI on TDRE and TIE", false, false, 0x00, 0x24, 0x00, 0xfff0 },
	{ "SCI on RDRF and RIE", false, false, 0x00, 0x90, 0x00, 0xfff0 },
	{ "SCI on ORFE and RIE", false, false, 0x00, 0x50, 0x00, 0xfff0 },
	{ "a flag without its enable", false, false, 0xe0, 0x20, 0x00, 0 },
};

TEST_F(m6800_test, InterruptPriorityAndFrame)
{
	for (const interrupt_case &c : interrupt_cases)
	{
		start(m6803_core, { 0x01 });
		set_reg("CC", c.cc);
		set_reg("A", 0xaa);
		set_reg("B", 0xbb);
		set_reg("X", 0x1234);
		state()->tcsr = c.tcsr;
		state()->trcsr = c.trcsr;
		if (c.nmi)
			assert_nmi();
		if (c.irq)
			assert_irq(M6800_IRQ_LINE);
		const int32_t ran = execute(1);
		if (c.vector == 0)
		{
			EXPECT_EQ(reg("PC"), CODE + 1) << c.name;
			EXPECT_EQ(ran, 2) << c.name;
			continue;
		}
		EXPECT_EQ(reg("PC"), handler(c.vector) + 1) << c.name;
		EXPECT_EQ(ran, 12 + 2) << c.name;
		EXPECT_EQ(reg("S"), STACK - 7) << c.name;
		EXPECT_TRUE(reg("CC") & M6800_CC_I) << c.name;
		// PC low, PC high, X low, X high, A, B, CC written downwards
		const std::vector<uint8_t> frame = { c.cc, 0xbb, 0xaa, 0x12, 0x34, 0x10, 0x00 };
		for (size_t i = 0; i < frame.size(); i++)
			EXPECT_EQ(peek(uint32_t(STACK - 6 + i)), frame[i]) << c.name << " frame byte " << i;
	}
}

TEST_F(m6800_test, NmiIsAnEdgeAndIrqStaysPending)
{
	start(m6800_core, { 0x01, 0x01, 0x0e, 0x01, 0x01 });
	assert_nmi();
	assert_nmi();
	assert_irq(M6800_IRQ_LINE);
	execute(1);
	EXPECT_EQ(reg("PC"), handler(0xfffc) + 1);   // NMI first, once
	set_reg("PC", CODE);
	execute(1);
	EXPECT_EQ(reg("PC"), CODE + 1);              // I set by the NMI: IRQ waits
	clear_nmi();
	assert_nmi();
	execute(1);
	EXPECT_EQ(reg("PC"), handler(0xfffc) + 1);   // a new edge
}

// The instruction after TAP or CLI runs before the lines are looked at, also
// across the end of a slice.
TEST_F(m6800_test, TapAndCliLetOneMoreInstructionRun)
{
	struct mask_case
	{
		const char *         name;
		std::vector<uint8_t> code;
	};
	const mask_case cases[] = { { "TAP", { 0x06, 0x01, 0x01 } }, { "CLI", { 0x0e, 0x01, 0x01 } } };
	for (const mask_case &c : cases)
	{
		start(m6800_core, c.code);
		set_reg("CC", 0x10);
		set_reg("A", 0x00);
		assert_irq(M6800_IRQ_LINE);
		execute(1);                          // TAP or CLI; the slice ends
		EXPECT_EQ(reg("PC"), CODE + 1) << c.name;
		execute(1);                          // the next instruction, then the IRQ
		EXPECT_EQ(reg("PC"), handler(0xfff8)) << c.name;
		EXPECT_EQ(peek(STACK), 0x02) << c.name;   // the stacked PC is after that instruction
	}
	// SEI: the instruction after it runs, then only an NMI could be taken
	start(m6800_core, { 0x0f, 0x01, 0x01 });
	execute(1);
	assert_irq(M6800_IRQ_LINE);
	execute(1);
	EXPECT_EQ(reg("PC"), CODE + 2);
}

// A run of TAP, CLI and SEI bytes is bounded by the budget, not by the host stack.
TEST_F(m6800_test, ARunOfMaskInstructionsEndsWithTheSlice)
{
	start(m6800_core, {});
	for (uint32_t a = 0; a < 0x10000; a++)
		poke(a, (a % 3) == 0 ? 0x06 : (a % 3) == 1 ? 0x0e : 0x0f);
	set_reg("A", 0x10);
	const int32_t ran = execute(200000);
	EXPECT_GE(ran, 200000);
	EXPECT_LT(ran, 200000 + 4);
}

// A call with no cycles still runs one instruction; a waiting CPU lets none pass.
TEST_F(m6800_test, AnEmptyBudgetRunsOneInstruction)
{
	start(m6800_core, { 0x01, 0x01 });
	EXPECT_EQ(execute(0), 2);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(execute(-5), 2);
	state()->wai_state = M6800_WAI;
	EXPECT_EQ(execute(0), 0);
	EXPECT_EQ(reg("PC"), CODE + 2);
}

TEST_F(m6800_test, WaiStacksAtOnceAndTheInterruptCostsFour)
{
	start(m6800_core, { 0x3e, 0x01 });
	set_reg("X", 0x1234);
	EXPECT_EQ(execute(100), 100 + 9);   // the wait, then WAI's own count
	EXPECT_EQ(reg("WAI"), 8u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6800_WAI_STATE), "WAI:8");
	set_reg("WAI", 0);
	EXPECT_EQ(state()->wai_state, M6800_WAI) << "the wait state is shown, not set";
	EXPECT_EQ(reg("S"), STACK - 7);
	EXPECT_EQ(peek(STACK), 0x01);   // PC low: the instruction after WAI
	EXPECT_EQ(execute(50), 50);     // waiting lets the time pass
	assert_irq(M6800_IRQ_LINE);
	EXPECT_EQ(execute(1), 4 + 2);   // the entry without a second frame, then the handler's NOP
	EXPECT_EQ(reg("S"), STACK - 7);
	EXPECT_EQ(reg("PC"), handler(0xfff8) + 1);
	// RTI returns after the WAI
	poke(handler(0xfff8) + 1, 0x3b);
	clear_irq(M6800_IRQ_LINE);
	execute(1);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(reg("X"), 0x1234u);
}

// A wait whose timer event falls at the counter itself runs the event first,
// then lets the time pass: no call of a waiting CPU ends with no time gone.
TEST_F(m6800_test, AWaitWithItsTimerEventDueNowStillSpendsTheCall)
{
	for (const cpu_test_core *c : { &m6800_core, &m6803_core, &hd63701_core })
	{
		// interrupts masked: the event sets OCF and the wait goes on
		start(*c, { 0x3e, 0x01 });
		execute(20);
		ASSERT_EQ(state()->wai_state, M6800_WAI);
		state()->output_compare.d = state()->counter.d;
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(execute(100), 100) << i;
		EXPECT_EQ(state()->wai_state, M6800_WAI);
		EXPECT_EQ(reg("PC"), CODE + 1);
	}
	for (const cpu_test_core *c : { &m6803_core, &hd63701_core })
	{
		// OCI enabled: the event's interrupt ends the wait and the handler runs in the same call
		start(*c, { 0x0e, 0x3e, 0x01 });   // CLI; WAI
		reg_w(0x08, 0x08);                  // EOCI
		load(handler(0xfff4) + 1, { 0x20, 0xfe });   // NOP; BRA *
		execute(20);
		ASSERT_EQ(state()->wai_state, M6800_WAI);
		state()->output_compare.d = state()->counter.d;
		EXPECT_GE(execute(100), 100);
		EXPECT_EQ(state()->wai_state, 0);
		EXPECT_EQ(reg("PC"), handler(0xfff4) + 1);
		EXPECT_TRUE(state()->tcsr & 0x40);
	}
}

// SLP stacks nothing; the interrupt that ends it stacks the normal frame, so
// the handler's RTI comes back after the SLP.
TEST_F(m6800_test, Hd63701WakesFromSleepWithAFrame)
{
	start(hd63701_core, { 0x1a, 0x01 });
	EXPECT_EQ(execute(100), 100 + 4);
	EXPECT_EQ(reg("WAI"), 0x10u);
	EXPECT_EQ(reg("S"), STACK);
	poke(handler(0xfff8) + 1, 0x3b);
	assert_irq(M6800_IRQ_LINE);
	EXPECT_EQ(execute(1), 12 + 1);
	EXPECT_EQ(reg("S"), STACK - 7);
	clear_irq(M6800_IRQ_LINE);
	execute(1);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(reg("S"), STACK);
}

// The NSC8105 too: a held line is acknowledged, not taken again and again.
TEST_F(m6800_test, EveryVariantAcknowledgesItsIrq)
{
	for (const cpu_test_core *c : { &m6800_core, &m6803_core, &hd63701_core, &nsc8105_core })
	{
		start(*c, { 0x01 });
		assert_irq(M6800_IRQ_LINE);
		execute(1);
		EXPECT_EQ(reg("PC"), handler(0xfff8) + 1) << device_get_info_string(cpu, DEVICE_INFO_NAME);
		ASSERT_EQ(acks().size(), 1u) << device_get_info_string(cpu, DEVICE_INFO_NAME);
		EXPECT_EQ(acks()[0].line, M6800_IRQ_LINE);
	}
}

/* ----- undefined opcodes ----- */

TEST_F(m6800_test, IllegalOpcodesAreLoggedOncePerOpcode)
{
	// 00h at 1000h, a branch back to it
	start(m6800_core, { 0x00, 0x20, 0xfd }, true);
	execute(1000);
	EXPECT_EQ(lines_with(logged(), "illegal"), "m6800: illegal opcode: address 1000, op 00\n");
	// a run of undefined bytes: each opcode once
	load(CODE, { 0x00, 0x00, 0x02, 0x00, 0x02 });
	set_reg("PC", CODE);
	for (int i = 0; i < 5; i++)
		execute(1);
	EXPECT_EQ(lines_with(logged(), "illegal"),
	          "m6800: illegal opcode: address 1000, op 00\nm6800: illegal opcode: address 1002, op 02\n");
	// a reset says them again
	load(0xfffe, { 0x10, 0x00 });
	cpuinfo info;
	core().get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	execute(1);
	EXPECT_EQ(lines_with(logged(), "illegal"), "m6800: illegal opcode: address 1000, op 00\n"
	                                           "m6800: illegal opcode: address 1002, op 02\n"
	                                           "m6800: illegal opcode: address 1000, op 00\n");
	// the HD63701 traps through FFEEh with the PC after the opcode stacked
	start(hd63701_core, { 0x00 }, true);
	execute(1);
	EXPECT_EQ(reg("PC"), handler(0xffee));
	EXPECT_EQ(peek(STACK), 0x01);
	EXPECT_EQ(lines_with(logged(), "illegal"), "m6800: illegal opcode: address 1000, op 00\n");
}

/* ----- timer ----- */

TEST_F(m6800_test, CounterAdvancesBetweenInstructionsAndReadsLive)
{
	// LDAA $09; NOP; NOP; LDAB $0A; LDAB $0A: each read gives the counter of its moment
	start(m6803_core, { 0x96, 0x09, 0x01, 0x01, 0xd6, 0x0a, 0xd6, 0x0a });
	state()->counter.w.l = 0x12fe;
	execute(1);
	EXPECT_EQ(state()->counter.w.l, 0x12fe + 3);
	EXPECT_EQ(reg("A"), 0x12u);
	execute(1);
	execute(1);
	execute(1);
	EXPECT_EQ(reg("B"), uint32_t((0x12fe + 3 + 2 + 2) & 0xff));   // 05h: no byte held from the read of 09
	execute(1);
	EXPECT_EQ(reg("B"), uint32_t((0x12fe + 3 + 2 + 2 + 3) & 0xff));
}

TEST_F(m6800_test, OutputCompareMatchesInItsPeriod)
{
	// LDAA #$02; STAA $09; CLRA; STAA $0A (counter 0200h); LDD #$0100; STD $0B; BRA *
	start(m6803_core, { 0x86, 0x02, 0x97, 0x09, 0x4f, 0x97, 0x0a, 0xcc, 0x01, 0x00, 0xdd, 0x0b, 0x20, 0xfe });
	for (int i = 0; i < 6; i++)
		execute(1);
	EXPECT_EQ(state()->counter.w.l, 0x0200 + 3 + 3 + 4);
	EXPECT_EQ(state()->output_compare.w.l, 0x0100);
	EXPECT_EQ(state()->output_compare.w.h, state()->counter.w.h + 1);   // after the wrap
	// 0100h in the next period: FEF6h counts on
	// the branch's own 4 cycles come after each wait: stop short of the match
	execute(0xfef6 - 8);
	EXPECT_TRUE(state()->tcsr & 0x20);   // the overflow at FFFFh came first
	EXPECT_FALSE(state()->tcsr & 0x40);
	execute(8);
	EXPECT_TRUE(state()->tcsr & 0x40);
	EXPECT_TRUE(state()->pending_tcsr & 0x40);
}

TEST_F(m6800_test, OverflowAndItsFlagClearing)
{
	// STAA $09 with 12h: the counter at FFF8h; TOF 7 counts later
	start(m6803_core, { 0x97, 0x09, 0x01, 0x01, 0x01 });
	set_reg("A", 0x12);
	execute(1);
	EXPECT_EQ(state()->counter.w.l, 0xfffb);
	execute(1);
	EXPECT_FALSE(state()->tcsr & 0x20);
	execute(1);
	EXPECT_TRUE(state()->tcsr & 0x20);
	EXPECT_EQ(state()->counter_high_latch, 0x12);
	// 09 without the TCSR read first keeps TOF; with it, clears it
	reg_r(0x09);
	EXPECT_TRUE(state()->tcsr & 0x20);
	reg_r(0x08);
	reg_r(0x09);
	EXPECT_FALSE(state()->tcsr & 0x20);
	// a write of 0Ah after 09h loads the whole counter
	reg_w(0x0a, 0x34);
	EXPECT_EQ(state()->counter.w.l, 0x1234);
}

TEST_F(m6800_test, TcsrWriteTakesAnEnabledPendingInterrupt)
{
	// LDAA #$48; STAA $08 with OCF set and I clear: OCI before the next instruction
	start(m6803_core, { 0x86, 0x48, 0x97, 0x08, 0x01 });
	state()->tcsr = 0x40;
	execute(1);
	execute(1);
	EXPECT_EQ(reg("PC"), handler(0xfff4));
}

// The stack in the on-chip registers: the frame's push writes the TCSR with
// OCF and EOCI set and I still clear; that request waits for this frame
// (it recursed without end).
TEST_F(m6800_test, AFramePushedOntoTheTimerControlTakesOneInterrupt)
{
	// LDS #$000B; LDX #$4848; LDAA #$48; STAA $08: X's high byte lands on 08
	start(m6803_core, { 0x8e, 0x00, 0x0b, 0xce, 0x48, 0x48, 0x86, 0x48, 0x97, 0x08, 0x01 });
	state()->tcsr = 0x40;
	for (int i = 0; i < 4; i++)
		execute(1);
	EXPECT_EQ(reg("PC"), handler(0xfff4));
	EXPECT_TRUE(state()->cc & 0x10);
}

TEST_F(m6800_test, InputCaptureOnTheSelectedEdge)
{
	start(m6803_core, { 0x01 });
	state()->counter.w.l = 0x4321;
	state()->tcsr = 0x02;   // IEDG: capture on the rising edge
	set_line(M6801_TIN_LINE, ASSERT_LINE);
	EXPECT_TRUE(state()->tcsr & 0x80);
	EXPECT_EQ(state()->input_capture, 0x4321);
	// a 16-bit read of 0Dh returns it high byte first
	EXPECT_EQ(reg_r(0x0d), 0x43);
	EXPECT_EQ(reg_r(0x0e), 0x21);
	state()->tcsr = 0x00;
	state()->counter.w.l = 0x5555;
	set_line(M6801_TIN_LINE, ASSERT_LINE);   // no change: nothing
	EXPECT_EQ(state()->input_capture, 0x4321);
	set_line(M6801_TIN_LINE, CLEAR_LINE);     // the falling edge captures now
	EXPECT_EQ(state()->input_capture, 0x5555);
	EXPECT_TRUE(state()->tcsr & 0x80);
}

TEST_F(m6800_test, PortsThroughTheirDirectionRegisters)
{
	start(m6803_core, {}, true);
	set_port_input({ 0x5a, 0x5a, 0x5a, 0x5a });
	reg_w(0x00, 0x0f);               // port 1 DDR: drives once
	reg_w(0x00, 0x0f);               // the same value: nothing
	reg_w(0x02, 0xab);
	EXPECT_EQ(reg_r(0x02), 0x5b);    // (input AND F0h) OR 0Bh
	const std::vector<bus_access> expected = { { false, 0x100, 0x5a }, { true, 0x100, 0x50 },
		                                       { false, 0x100, 0x5a }, { true, 0x100, 0x5b },
		                                       { false, 0x100, 0x5a } };
	EXPECT_EQ(ports(), expected);
	reg_w(0x01, 0x02);
	reg_w(0x01, 0x02);
	EXPECT_EQ(lines_with(logged(), "OLVL"), "CPU 'maincpu' PC 1000: warning - port 2 bit 1 set as output (OLVL) - not supported\n");
	// RAM control: reset sets bit 6; reads and writes log
	EXPECT_EQ(reg_r(0x14), 0x40);
	reg_w(0x14, 0x80);
	EXPECT_EQ(reg_r(0x14), 0x80);
	EXPECT_EQ(reg_r(0x15), 0x00);
	EXPECT_NE(lines_with(logged(), "reserved internal register 15"), "");
	EXPECT_NE(lines_with(logged(), "write 80 to RAM control register"), "");
}

/* ----- serial interface ----- */

void tick(emu_timer *timer)
{
	(*timer->callback)(timer->machine, timer->pointer, 0);
}

TEST_F(m6800_test, SerialRateFromRmcrAndNoClockAtZero)
{
	start(m6803_core, {});
	reg_w(0x10, 0x05);   // E (1 MHz) / 128
	EXPECT_TRUE(timer_is_enabled(state()->tx_timer));
	EXPECT_EQ(state()->tx_timer->period.attoseconds, ATTOSECONDS_PER_SECOND / 7812);
	reg_w(0x10, 0x01);   // clock control 0: stopped
	EXPECT_FALSE(timer_is_enabled(state()->tx_timer));
	EXPECT_FALSE(timer_is_enabled(state()->rx_timer));
	start(slow_m6803_core, {});
	reg_w(0x10, 0x07);   // 2 kHz / 4096 is no rate: no bit clock
	EXPECT_FALSE(timer_is_enabled(state()->tx_timer));
	reg_w(0x10, 0x04);   // 2 kHz / 16
	EXPECT_TRUE(timer_is_enabled(state()->tx_timer));
}

TEST_F(m6800_test, SerialTransmitsAFrameAfterItsPreamble)
{
	start(m6803_core, { 0x01 });
	set_port_input(std::vector<uint8_t>(64, 0xff));
	reg_w(0x01, 0xff);
	reg_w(0x11, 0x06);   // TE and TIE
	reg_r(0x11);
	reg_w(0x13, 0xa5);
	EXPECT_FALSE(reg_r(0x11) & 0x20);
	clear_recorder();
	std::vector<int> line;
	for (int bit = 0; bit < 21; bit++)
	{
		tick(state()->tx_timer);
		line.push_back((ports().back().value >> 4) & 1);
		if (bit == 10)
		{
			EXPECT_TRUE(state()->trcsr & 0x20);   // TDRE again at the start bit
		}
	}
	// ten marks, the start bit, A5h LSB first, the stop bit
	const std::vector<int> expected = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1 };
	EXPECT_EQ(std::vector<int>(line.begin(), line.begin() + 20), expected);
	// TIE with TDRE: the SCI interrupt at the stop bit (I clear)
	EXPECT_EQ(reg("PC"), handler(0xfff0));
}

TEST_F(m6800_test, SerialReceiveOverrunAndFramingError)
{
	const auto frame = [](uint8_t byte, int stop) {
		std::vector<uint8_t> levels = { 0xf7 };   // the start bit on bit 3
		for (int i = 0; i < 8; i++)
			levels.push_back(((byte >> i) & 1) ? 0xff : 0xf7);
		levels.push_back(stop ? 0xff : 0xf7);
		return levels;
	};
	start(m6803_core, { 0x01 });
	set_reg("CC", 0x10);
	reg_w(0x11, 0x18);   // RE and RIE
	std::vector<uint8_t> input = frame(0x55, 1);
	const std::vector<uint8_t> second = frame(0x33, 1);
	input.insert(input.end(), second.begin(), second.end());
	set_port_input(input);
	for (size_t i = 0; i < 10; i++)
		tick(state()->rx_timer);
	EXPECT_EQ(state()->trcsr & 0xc0, 0x80);
	EXPECT_EQ(state()->rdr, 0x55);
	for (size_t i = 0; i < 10; i++)
		tick(state()->rx_timer);
	EXPECT_EQ(state()->trcsr & 0xc0, 0xc0);   // the overrun loses the second byte
	EXPECT_EQ(state()->rdr, 0x55);
	reg_r(0x11);
	EXPECT_EQ(reg_r(0x12), 0x55);
	EXPECT_EQ(state()->trcsr & 0xc0, 0x00);
	// a stop bit of 0: ORFE, RDRF clear, the byte kept; with I clear RIE takes SCI
	set_reg("CC", 0x00);
	set_port_input(frame(0x0f, 0));
	for (size_t i = 0; i < 10; i++)
		tick(state()->rx_timer);
	EXPECT_EQ(state()->trcsr & 0xc0, 0x40);
	EXPECT_EQ(state()->rdr, 0x0f);
	EXPECT_EQ(reg("PC"), handler(0xfff0));
}

/* ----- lengths ----- */

// Opcodes (in 6800 numbers) that may leave the PC elsewhere, or the CPU
// waiting (WAI, the HD63701's SLP).
bool leaves_pc_6800(uint32_t o)
{
	return (o >= 0x20 && o <= 0x2f) || o == 0x6e || o == 0x7e || o == 0x8d || o == 0x9d || o == 0xad || o == 0xbd ||
	       o == 0x39 || o == 0x3b || o == 0x3e || o == 0x3f || o == 0x1a;
}
bool leaves_pc(const std::vector<uint8_t> &op) { return leaves_pc_6800(op[0]); }
bool leaves_pc_nsc8105(const std::vector<uint8_t> &op) { return leaves_pc_6800(nsc_of(op[0])); }

// For every opcode that does not branch, the PC advance equals the length
// the family's disassembler gives.
template<const cpu_test_core *Core, bool (*Branches)(const std::vector<uint8_t> &)>
class pc_advance : public cpu_test
{
public:
	pc_advance() : cpu_test(*Core) {}
	void check()
	{
		pc_advance_plan plan;
		for (int op = 0; op < 256; op++)
			plan.opcodes.push_back({ uint8_t(op) });
		plan.filler = { 0x30, 0x00, 0x00 };
		plan.branches = Branches;
		plan.address = CODE;
		plan.registers = { { "S", STACK }, { "X", 0x3000 }, { "CC", 0x10 } };
		plan.data_words = { "illegal" };
		plan.minimum = 170;
		check_pc_advance(plan);
	}
};
using pc_advance_m6800 = pc_advance<&m6800_core, leaves_pc>;
using pc_advance_m6803 = pc_advance<&m6803_core, leaves_pc>;
using pc_advance_hd63701 = pc_advance<&hd63701_core, leaves_pc>;
using pc_advance_nsc8105 = pc_advance<&nsc8105_core, leaves_pc_nsc8105>;
TEST_F(pc_advance_m6800, MatchesDisassembledLength) { check(); }
TEST_F(pc_advance_m6803, MatchesDisassembledLength) { check(); }
TEST_F(pc_advance_hd63701, MatchesDisassembledLength) { check(); }
TEST_F(pc_advance_nsc8105, MatchesDisassembledLength) { check(); }

/* ----- save state and information ----- */

TEST_F(m6800_test, SaveStateHoldsTheCounterLatches)
{
	start(m6803_core, {});
	const std::vector<std::string> keys = cputest_state_keys(machine);
	for (const char *want : { "M6803/maincpu/0/cpustate->pc.w.l:2x1", "M6803/maincpu/0/cpustate->irq_state:1x2",
	                          "M6803/maincpu/0/cpustate->counter.d:4x1", "M6803/maincpu/0/cpustate->timer_over.d:4x1",
	                          "M6803/maincpu/0/cpustate->counter_high_latch:4x1" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), want), keys.end()) << want;
}

TEST_F(m6800_test, InformationAnswers)
{
	struct variant
	{
		cpu_get_info_func info;
		const char *      name;
		int               divider, io_bits;
	};
	const variant variants[] = { { m6800_get_info, "M6800", 1, 0 }, { m6802_get_info, "M6802", 4, 0 },
		                         { m6808_get_info, "M6808", 4, 0 }, { m6801_get_info, "M6801", 4, 9 },
		                         { m6803_get_info, "M6803", 4, 9 }, { hd63701_get_info, "HD63701", 4, 9 },
		                         { nsc8105_get_info, "NSC8105", 4, 0 } };
	for (const variant &v : variants)
	{
		const cpu_test_core c = { v.info, 4000000, 16, 8, uint8_t(v.io_bits), nullptr, CODE, case_regs, ASM_6800 };
		start(c, {});
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), v.name);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), v.divider) << v.name;
		EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO), v.io_bits) << v.name;
		// while c, which the fixture's machine refers to, lives
		set_reg("CC", 0xd5);
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "??.I.Z.C") << v.name;
		set_reg("CC", 0x00);
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "........") << v.name;
		shutdown();
	}
}

} // anonymous namespace
