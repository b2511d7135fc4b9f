// The 6805 family core on the CPU fixture's machine: the self-checking
// programs through m6805run (one per variant, and under the debugger),
// every opcode's cost, the undefined opcodes, the bit instructions, the
// stack range, the interrupt sources of each variant and the saved state.
#include "cputest.h"
#include "golden.h"
#include "m6805selftest.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/m6805/m6805.h"
#include "emu/cpu/m6805/m6805dasm.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr uint32_t CODE = 0x0200;

const cpu_test_core m6805_core = { m6805_get_info, 4000000, 12, 8, 0, nullptr, CODE, {}, ASM_68705 };
const cpu_test_core m68705_core = { m68705_get_info, 4000000, 12, 8, 0, nullptr, CODE, {}, ASM_68705 };
const cpu_test_core hd63705_core = { hd63705_get_info, 4000000, 16, 8, 0, nullptr, CODE, {}, ASM_68705 };

class m6805_test : public cpu_test
{
protected:
	m6805_test() : cpu_test(m6805_core) {}

	// Every vector of the variant leads to its own handler address, where a NOP stands.
	void start(const cpu_test_core &c, const std::vector<uint8_t> &code, bool logging = false)
	{
		boot(c, logging);
		const uint32_t top = &c == &hd63705_core ? 0x1fe0 : 0xfff0;
		for (uint32_t vector = top; vector < (top | 0x1f) + 1; vector += 2)
		{
			load(vector, { uint8_t(handler(vector) >> 8), uint8_t(handler(vector)) });
			poke(handler(vector), 0x9d);
		}
		load(CODE, code);
		set_reg("PC", CODE);
	}
	// Vector v leads to 0400h + 10h (v AND 1Fh).
	static uint32_t handler(uint32_t vector) { return 0x0400 + (vector & 0x1f) * 0x10; }
	m6805_state *state() { return context<m6805_state>(); }
};

/* ----- the self-checking programs ----- */

struct selftest_run
{
	const char *            cpu;
	m6805_selftest::variant variant;
};

const selftest_run selftest_runs[] = {
	{ "m6805", m6805_selftest::M6805 },
	{ "m68705", m6805_selftest::M68705 },
	{ "hd63705", m6805_selftest::HD63705 },
};

asm_outcome assemble_selftest(const selftest_run &r)
{
	return asm_assemble(ASM_68705, m6805_selftest::program(r.variant), m6805_selftest::org(r.variant));
}

TEST(M6805Run, SelfCheckingProgramsPassOnEachVariant)
{
	temp_dir dir("m6805run");
	ASSERT_TRUE(dir.ok());
	for (const selftest_run &r : selftest_runs)
	{
		const asm_outcome a = assemble_selftest(r);
		ASM_REQUIRE_TOOL(a);
		ASSERT_EQ(a.status, asm_status::ok) << a.message;
		ASSERT_EQ(a.program.bytes.size(), 0x800u) << r.cpu;
		const std::string path = dir / (std::string(r.cpu) + ".bin");
		ASSERT_TRUE(write_file(path, std::string(a.program.bytes.begin(), a.program.bytes.end())));
		int status = 0;
		const std::string out = outside_tool_output(std::string(M6805RUN_PATH) + " -cpu " + r.cpu + " " + path, &status);
		EXPECT_EQ(WEXITSTATUS(status), 0) << r.cpu << "\n" << out;
		EXPECT_NE(out.find("PASSED\r\nm6805run: passed after "), std::string::npos) << r.cpu << "\n" << out;
	}
}

TEST(M6805Run, AFailingCheckNamesItsNumberAndTheRunnerRefusesBadInput)
{
	const asm_outcome a = assemble_selftest(selftest_runs[0]);
	ASM_REQUIRE_TOOL(a);
	ASSERT_EQ(a.status, asm_status::ok) << a.message;
	std::vector<uint8_t> code = a.program.bytes;
	// the first check expects A = 10h: LDX #$10 after LDA #$10
	const uint8_t first[] = { 0xa6, 0x10, 0xae, 0x10 };
	const auto at = std::search(code.begin(), code.end(), std::begin(first), std::end(first));
	ASSERT_NE(at, code.end());
	at[3] = 0x11;
	temp_dir dir("m6805run");
	ASSERT_TRUE(write_file(dir / "broken.bin", std::string(code.begin(), code.end())));
	int status = 0;
	std::string out = outside_tool_output(std::string(M6805RUN_PATH) + " " + (dir / "broken.bin"), &status);
	EXPECT_EQ(WEXITSTATUS(status), 1) << out;
	EXPECT_NE(out.find("FAILED 01\r\nm6805run: failed after "), std::string::npos) << out;
	// the HD63705 program does not fit the M6805's ROM, nor its vectors
	ASSERT_TRUE(write_file(dir / "big.bin", std::string(0x900, '\x9d')));
	for (const std::string &args : { std::string(" -cpu m6809 ") + (dir / "broken.bin"),
	                                 std::string(" -org 0x100 ") + (dir / "broken.bin"),
	                                 std::string(" -cpu hd63705 -org 0x800 ") + (dir / "broken.bin"),
	                                 std::string(" ") + (dir / "big.bin"), std::string(" ") + (dir / "missing.bin") })
	{
		out = outside_tool_output(std::string(M6805RUN_PATH) + args + " 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << args << "\n" << out;
		EXPECT_NE(out.find("m6805run: "), std::string::npos) << out;
	}
}

std::string final_line_masked(const std::string &out)
{
	return golden_mask(out, " cycles at PC ", "<PC, time and speed>");
}

// A command file steps, prints, traces and runs on to the end; the
// transcript and the trace equal their golden texts, and the run takes as
// many cycles as without the debugger.
TEST(M6805Run, RunsUnderTheDebuggerFromACommandFile)
{
	const asm_outcome a = assemble_selftest(selftest_runs[2]);
	ASM_REQUIRE_TOOL(a);
	ASSERT_EQ(a.status, asm_status::ok) << a.message;
	temp_dir dir("m6805run");
	ASSERT_TRUE(dir.write("p.bin", std::string(a.program.bytes.begin(), a.program.bytes.end())));
	ASSERT_TRUE(dir.write("t.cmd", "step 5\nprint pc\ntrace t.log\ngo 1810\ntrace off\nprint pc\ngo\n"));
	int status = 0;
	const std::string plain =
		outside_tool_output(std::string(M6805RUN_PATH) + " -cpu hd63705 " + (dir / "p.bin"), &status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << plain;
	const std::string output = outside_tool_output(
		"cd '" + dir.path() + "' && '" M6805RUN_PATH "' -cpu hd63705 p.bin -debug -debugscript t.cmd </dev/null", &status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << output;
	const std::string ending = plain.substr(plain.rfind("m6805run: passed after "));
	const std::string cycles = ending.substr(0, ending.find(" at PC "));
	EXPECT_NE(output.find(cycles), std::string::npos) << output << "\nwithout the debugger: " << plain;
	const std::string transcript = final_line_masked(golden_mask(output, "VOXA new debugger version ", "<build>"));
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
	EXPECT_EQ(dir.read("t.log"), golden_expect(GOLDEN_DIR + "debug.log", dir.read("t.log")));
}

/* ----- reset and registers ----- */

TEST_F(m6805_test, ResetTakesTheVariantsVectorAndStack)
{
	struct reset_case
	{
		const cpu_test_core *core;
		uint32_t             vector;   // where the bytes are read
		uint64_t             s;
	};
	// the M6805's FFFEh is 0FFEh on its 12-bit bus
	for (const reset_case &c : { reset_case{ &m6805_core, 0x0ffe, 0x7f }, reset_case{ &m68705_core, 0x0ffe, 0x7f },
	                             reset_case{ &hd63705_core, 0x1ffe, 0x17f } })
	{
		boot(*c.core);
		load(c.vector, { 0x03, 0x45 });
		set_reg("A", 0x12);
		cpuinfo info;
		(*c.core->get_info)(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<cpu_reset_func>(info.f)(cpu);
		EXPECT_EQ(reg("PC"), 0x0345u);
		EXPECT_EQ(reg("S"), c.s);
		EXPECT_EQ(reg("CC"), 0x08u);
		EXPECT_EQ(reg("A"), 0u);
		EXPECT_EQ(reg("X"), 0u);
	}
}

TEST_F(m6805_test, TheStackStaysInItsRange)
{
	// a write outside the range is forced in
	for (const auto &c : { std::make_pair(&m6805_core, std::make_pair(0x12u, 0x72u)),
	                       std::make_pair(&m6805_core, std::make_pair(0xffffu, 0x7fu)),
	                       std::make_pair(&hd63705_core, std::make_pair(0x12u, 0x112u)),
	                       std::make_pair(&hd63705_core, std::make_pair(0x0080u, 0x100u)) })
	{
		boot(*c.first);
		set_reg("S", c.second.first);
		EXPECT_EQ(reg("S"), c.second.second) << device_get_info_string(cpu, DEVICE_INFO_NAME);
	}
	// the 5-byte frame of SWI from S = 60h: 60h, then the top 7Fh down to 7Ch
	start(m6805_core, { 0x83 });
	set_reg("S", 0x60);
	set_reg("A", 0xaa);
	set_reg("X", 0xbb);
	set_reg("CC", 0x05);
	watch_memory(0x60, 0x7f);
	EXPECT_EQ(execute(1), 11);
	const std::vector<bus_access> frame = { { true, 0x60, 0x01 }, { true, 0x7f, 0x02 }, { true, 0x7e, 0xbb },
		                                    { true, 0x7d, 0xaa }, { true, 0x7c, 0x05 } };
	EXPECT_EQ(memory_accesses(), frame);
	EXPECT_EQ(reg("S"), 0x7bu);
	EXPECT_EQ(reg("CC"), 0x0du);
	EXPECT_EQ(reg("PC"), handler(0xfffc));
	// RTI at the handler pulls it back up through the wrap
	poke(handler(0xfffc), 0x80);
	set_reg("A", 0);
	set_reg("X", 0);
	execute(1);
	EXPECT_EQ(reg("S"), 0x60u);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(reg("A"), 0xaau);
	EXPECT_EQ(reg("X"), 0xbbu);
	EXPECT_EQ(reg("CC"), 0x05u);
	// RSP puts S at the top of the range
	start(hd63705_core, { 0x9c });
	set_reg("S", 0x120);
	execute(1);
	EXPECT_EQ(reg("S"), 0x17fu);
}

TEST_F(m6805_test, FlagsTextShowsEachBit)
{
	boot();
	set_reg("CC", 0xff);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "???HINZC");
	set_reg("CC", 0x0a);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "....I.Z.");
	boot(hd63705_core);
	set_reg("S", 0x17f);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6805_S), "S:17F");
}

/* ----- cycles ----- */

// The cost of every opcode; the undefined ones (-) cost 2 as NOP does.
// clang-format off
const uint8_t expected_cycles[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */ 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
	/* 1 */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
	/* 2 */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* 3 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  2,  6,
	/* 4 */  4,  2,  2,  4,  4,  2,  4,  4,  4,  4,  4,  2,  4,  4,  2,  4,
	/* 5 */  4,  2,  2,  4,  4,  2,  4,  4,  4,  4,  4,  2,  4,  4,  2,  4,
	/* 6 */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  2,  7,
	/* 7 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  2,  6,
	/* 8 */  9,  6,  2, 11,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 9 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* A */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  8,  2,  2,
	/* B */  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  3,  7,  4,  5,
	/* C */  5,  5,  5,  5,  5,  5,  5,  6,  5,  5,  5,  5,  4,  8,  5,  6,
	/* D */  6,  6,  6,  6,  6,  6,  6,  7,  6,  6,  6,  6,  5,  9,  6,  7,
	/* E */  5,  5,  5,  5,  5,  5,  5,  6,  5,  5,  5,  5,  4,  8,  5,  6,
	/* F */  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  3,  7,  4,  5,
};
// clang-format on

TEST_F(m6805_test, EveryOpcodeCostsItsCount)
{
	for (const cpu_test_core *core : { &m6805_core, &hd63705_core })
		for (uint32_t op = 0; op < 256; op++)
		{
			// operands 30h 00h 10h: no branch to itself, direct operands at 30h
			start(*core, { uint8_t(op), 0x30, 0x00, 0x10 });
			EXPECT_EQ(execute(1), expected_cycles[op]) << device_get_info_string(cpu, DEVICE_INFO_NAME) << " opcode "
			                                           << std::hex << op;
			EXPECT_EQ(m6805_opcode_cycles(uint8_t(op)), expected_cycles[op]);
		}
}

// An undefined opcode logs, moves PC by one, changes nothing else and costs
// 2, so that a run over memory full of it ends its budget.
TEST_F(m6805_test, UndefinedOpcodesLogAndCostTwo)
{
	int count = 0;
	for (uint32_t op = 0; op < 256; op++)
	{
		if (!m6805_opcode_illegal(uint8_t(op)))
			continue;
		count++;
		start(m6805_core, { uint8_t(op), 0x30, 0x00 }, true);
		set_reg("A", 0x5a);
		set_reg("X", 0xa5);
		set_reg("CC", 0x15);
		const uint8_t before = peek(0x30);
		EXPECT_EQ(execute(1), 2) << std::hex << op;
		EXPECT_EQ(reg("PC"), CODE + 1) << std::hex << op;
		EXPECT_EQ(reg("A"), 0x5au);
		EXPECT_EQ(reg("X"), 0xa5u);
		EXPECT_EQ(reg("CC"), 0x15u);
		EXPECT_EQ(reg("S"), 0x7fu);
		EXPECT_EQ(peek(0x30), before);
		ASSERT_EQ(logged().size(), 1u) << std::hex << op;
		EXPECT_EQ(logged()[0], "M6805: illegal opcode\n");
	}
	EXPECT_EQ(count, 49);
	// WAIT and STOP are among them
	EXPECT_TRUE(m6805_opcode_illegal(0x8e) && m6805_opcode_illegal(0x8f) && m6805_opcode_illegal(0x42));

	for (const cpu_test_core *core : { &m6805_core, &hd63705_core })
		for (uint32_t op = 0; op < 256; op++)
		{
			if (!m6805_opcode_illegal(uint8_t(op)))
				continue;
			boot(*core, false);
			load(0, std::vector<uint8_t>(0x10000, uint8_t(op)));
			set_reg("PC", 0);
			EXPECT_GE(execute(1000), 1000) << std::hex << op;
		}
}

// A run of undefined opcodes says its line once.
TEST_F(m6805_test, UndefinedOpcodesAreLoggedOnce)
{
	start(m6805_core, { 0x42, 0x42, 0x8e, 0x31 }, true);
	for (int i = 0; i < 4; i++)
		execute(1);
	EXPECT_EQ(logged(), std::vector<std::string>{ "M6805: illegal opcode\n" });
}

/* ----- the instruction set ----- */

struct op_case
{
	const char *         name;
	std::vector<uint8_t> code;
	std::vector<std::pair<const char *, uint64_t>> before, after;
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mem_before, mem_after;
	int                  cycles;
};

// The bit instructions (C is the tested bit; BSET and BCLR change no flag)
// and what the self-checking programs cannot show.
const op_case op_cases[] = {
	{ "BRSET3 on a set bit branches, C = 1", { 0x06, 0x40, 0x10 }, { { "CC", 0x00 } },
	  { { "PC", CODE + 0x13 }, { "CC", 0x01 } }, { { 0x40, { 0x08 } } }, {}, 10 },
	{ "BRCLR3 on a set bit falls through, C = 1", { 0x07, 0x40, 0x10 }, { { "CC", 0x00 } },
	  { { "PC", CODE + 3 }, { "CC", 0x01 } }, { { 0x40, { 0x08 } } }, {}, 10 },
	{ "BRSET0 on a clear bit falls through, C = 0", { 0x00, 0x40, 0x10 }, { { "CC", 0x17 } },
	  { { "PC", CODE + 3 }, { "CC", 0x16 } }, { { 0x40, { 0xfe } } }, {}, 10 },
	{ "BRCLR7 on a clear bit branches back, C = 0", { 0x0f, 0x40, 0xf0 }, { { "CC", 0x01 } },
	  { { "PC", CODE + 3 - 0x10 }, { "CC", 0x00 } }, { { 0x40, { 0x7f } } }, {}, 10 },
	{ "BSET7 at 10h holding 01h writes 81h, no flag changes", { 0x1e, 0x10 }, { { "CC", 0x1f } },
	  { { "CC", 0x1f }, { "PC", CODE + 2 } }, { { 0x10, { 0x01 } } }, { { 0x10, { 0x81 } } }, 7 },
	{ "BCLR0 clears bit 0 only", { 0x11, 0x10 }, { { "CC", 0x00 } }, { { "CC", 0x00 } }, { { 0x10, { 0xff } } },
	  { { 0x10, { 0xfe } } }, 7 },
	{ "BSET3 on a set bit writes it again", { 0x16, 0x10 }, {}, {}, { { 0x10, { 0x08 } } }, { { 0x10, { 0x08 } } }, 7 },
	{ "LDA indexed 1-byte offset reaches 1FEh", { 0xe6, 0xff }, { { "X", 0xff } }, { { "A", 0x77 }, { "CC", 0x08 } },
	  { { 0x1fe, { 0x77 } } }, {}, 5 },
	{ "LDA indexed 2-byte offset adds X", { 0xd6, 0x03, 0x00 }, { { "X", 0x80 } }, { { "A", 0x80 }, { "CC", 0x0c } },
	  { { 0x380, { 0x80 } } }, {}, 6 },
	{ "STA extended", { 0xc7, 0x03, 0x21 }, { { "A", 0x00 }, { "CC", 0x00 } }, { { "CC", 0x02 } }, { { 0x321, { 0x55 } } },
	  { { 0x321, { 0x00 } } }, 6 },
	{ "CMP leaves A", { 0xa1, 0x01 }, { { "A", 0x00 }, { "CC", 0x10 } }, { { "A", 0x00 }, { "CC", 0x15 } }, {}, {}, 2 },
	{ "NEG of 00h clears C", { 0x40 }, { { "A", 0x00 }, { "CC", 0x01 } }, { { "A", 0x00 }, { "CC", 0x02 } }, {}, {}, 4 },
	{ "CLR direct writes without a read, clears C", { 0x3f, 0x10 }, { { "CC", 0x05 } }, { { "CC", 0x02 } },
	  { { 0x10, { 0x99 } } }, { { 0x10, { 0x00 } } }, 6 },
	{ "INC leaves C", { 0x3c, 0x10 }, { { "CC", 0x01 } }, { { "CC", 0x03 } }, { { 0x10, { 0xff } } }, { { 0x10, { 0x00 } } }, 6 },
	{ "TST indexed leaves memory", { 0x7d }, { { "X", 0x10 }, { "CC", 0x03 } }, { { "CC", 0x05 } }, { { 0x10, { 0x80 } } },
	  { { 0x10, { 0x80 } } }, 6 },
	{ "JSR indexed 2-byte pushes the return address", { 0xdd, 0x03, 0x00 }, { { "X", 0x10 } },
	  { { "PC", 0x310 }, { "S", 0x7d } }, {}, { { 0x7e, { 0x02, 0x03 } } }, 9 },
	{ "BSR pushes the address after it", { 0xad, 0x10 }, {}, { { "PC", CODE + 0x12 }, { "S", 0x7d } }, {},
	  { { 0x7e, { 0x02, 0x02 } } }, 8 },
	{ "RTS pulls the high byte first", { 0x81 }, { { "S", 0x7d } }, { { "PC", 0x0345 }, { "S", 0x7f } },
	  { { 0x7e, { 0x03, 0x45 } } }, {}, 6 },
	{ "bits 7-5 of CC keep what is loaded", { 0x98 }, { { "CC", 0xe1 } }, { { "CC", 0xe0 } }, {}, {}, 2 },
};

TEST_F(m6805_test, InstructionCases)
{
	for (const op_case &c : op_cases)
	{
		start(m6805_core, c.code);
		for (const auto &r : c.before)
			set_reg(r.first, r.second);
		for (const auto &m : c.mem_before)
			load(m.first, m.second);
		if (std::string(c.name).find("without a read") != std::string::npos)
			watch_memory(0x10, 0x10);
		EXPECT_EQ(execute(1), c.cycles) << c.name;
		for (const auto &r : c.after)
			EXPECT_EQ(reg(r.first), r.second) << c.name << ": " << r.first;
		for (const auto &m : c.mem_after)
			for (size_t i = 0; i < m.second.size(); i++)
				EXPECT_EQ(peek(uint32_t(m.first + i)), m.second[i]) << c.name << " at " << std::hex << m.first + i;
		if (std::string(c.name).find("without a read") != std::string::npos)
		{
			EXPECT_EQ(memory_accesses(), std::vector<bus_access>({ { true, 0x10, 0x00 } }));
		}
	}
}

// BIL and BIH test line 0, or NMI on the HD63705.
TEST_F(m6805_test, BilFollowsTheVariantsLine)
{
	struct bil_case
	{
		const cpu_test_core *core;
		int                  line;
		bool                 taken;
	};
	const bil_case cases[] = {
		{ &m6805_core, 0, true }, { &m6805_core, -1, false }, { &hd63705_core, NMI_LINE, true },
		{ &hd63705_core, 0, false }, { &hd63705_core, -1, false },
	};
	for (const bil_case &c : cases)
	{
		start(*c.core, { 0x2e, 0x10 });
		if (c.line >= 0)
			set_line(c.line, ASSERT_LINE);
		// a pending request is not taken with I set (NMI is: its frame first)
		execute(1);
		const uint32_t from = c.line == NMI_LINE ? handler(0x1ffc) + 1 : CODE;
		if (c.line == NMI_LINE)
		{
			load(from, { 0x2e, 0x10 });
			set_reg("PC", from);
			execute(1);
		}
		EXPECT_EQ(reg("PC"), from + 2 + (c.taken ? 0x10 : 0)) << device_get_info_string(cpu, DEVICE_INFO_NAME)
		                                                       << " line " << c.line;
		// BIH the other way
		load(from, { 0x2f, 0x10 });
		set_reg("PC", from);
		execute(1);
		EXPECT_EQ(reg("PC"), from + 2 + (c.taken ? 0 : 0x10));
	}
}

// A taken branch to itself ends the execute call after it.
TEST_F(m6805_test, BranchToItselfEndsTheCall)
{
	struct idle_case
	{
		std::vector<uint8_t> code;
		std::vector<uint8_t> byte10;
		int32_t              ran;   // of a budget of 100
	};
	const idle_case cases[] = {
		{ { 0x20, 0xfe }, {}, 100 + 4 },            // BRA *
		{ { 0x06, 0x10, 0xfd }, { 0x08 }, 100 + 10 },  // BRSET3 on a set bit to itself
		{ { 0x27, 0xfe }, {}, 100 },                // BEQ * not taken (Z clear): runs on through NOPs
	};
	for (const idle_case &c : cases)
	{
		start(m6805_core, c.code);
		for (uint32_t a = CODE + uint32_t(c.code.size()); a < CODE + 0x80; a++)
			poke(a, 0x9d);
		set_reg("CC", 0x08);
		if (!c.byte10.empty())
			load(0x10, c.byte10);
		const int32_t ran = execute(100);
		if (c.ran > 100)
		{
			EXPECT_EQ(ran, c.ran);
			EXPECT_EQ(reg("PC"), CODE);
		}
		else
		{
			EXPECT_GE(ran, 100);
			EXPECT_GT(reg("PC"), CODE + 2);
		}
	}
}

/* ----- interrupts ----- */

struct irq_case
{
	const char *         name;
	const cpu_test_core *core;
	std::vector<int>     lines;      // asserted, in this order, with I clear
	std::vector<uint32_t> vectors;   // taken, in order
};

const irq_case irq_cases[] = {
	{ "M6805 line 0", &m6805_core, { 0 }, { 0xfffa } },
	{ "M6805 ignores line 1", &m6805_core, { 1 }, {} },
	{ "M68705 line 0 before line 1", &m68705_core, { 1, 0 }, { 0xfffa, 0xfff8 } },
	{ "HD63705 line 1 before line 7", &hd63705_core, { 7, 1 }, { 0x1fec, 0x1fea } },
	{ "HD63705 lines 0, 2 to 6 in order", &hd63705_core, { 6, 5, 4, 3, 2, 0 },
	  { 0x1ff8, 0x1ff6, 0x1ff4, 0x1ff2, 0x1ff0, 0x1fee } },
	{ "HD63705 NMI before line 0", &hd63705_core, { 0, NMI_LINE }, { 0x1ffc, 0x1ff8 } },
	{ "M6805 ignores NMI", &m6805_core, { NMI_LINE }, {} },
};

// Each handler is an RTI: the next request is taken right after it. Each
// entry costs 11, acknowledges line 0 and stacks 5 bytes; a request that
// waits in the handler costs 11 more at the RTI's boundary.
TEST_F(m6805_test, InterruptSourcesAndVectorsOfEachVariant)
{
	for (const irq_case &c : irq_cases)
	{
		start(*c.core, { 0x9d, 0x9d, 0x9d, 0x9d });
		set_reg("CC", 0x00);
		for (int line : c.lines)
			set_line(line, ASSERT_LINE);
		for (size_t i = 0; i < c.vectors.size(); i++)
		{
			const uint32_t vector = c.vectors[i];
			EXPECT_EQ(execute(1), 11 + 2) << c.name;   // the entry and the NOP there
			EXPECT_EQ(reg("PC"), handler(vector) + 1) << c.name << " " << std::hex << vector;
			EXPECT_EQ(reg("S"), (c.core == &hd63705_core ? 0x17fu : 0x7fu) - 5) << c.name;
			EXPECT_EQ(reg("CC") & M6805_CC_I, uint64_t(M6805_CC_I)) << c.name;
			poke(handler(vector) + 1, 0x80);
			// RTI, and 11 before it while a further request waits on I
			const bool more = i + 1 < c.vectors.size();
			EXPECT_EQ(execute(1), more ? 11 + 9 : 9) << c.name;
			poke(handler(vector) + 1, 0x9d);
		}
		// then the program runs on, the lines still active
		EXPECT_EQ(execute(1), 2) << c.name;
		EXPECT_EQ(reg("PC"), CODE + 1) << c.name;
		EXPECT_EQ(acks(), std::vector<irq_acknowledge>(c.vectors.size(), irq_acknowledge{ 0, -1 })) << c.name;
	}
}

// A request pending while I is set costs 11 cycles at every instruction
// boundary, is taken once I is clear and is cleared although its line
// stays active; a line that stays active does not request again.
TEST_F(m6805_test, ARequestWaitingForICostsElevenCyclesAnInstruction)
{
	start(m6805_core, { 0x9d, 0x9d, 0x9d, 0x9a, 0x9d, 0x9d });
	load(handler(0xfffa), { 0x9b, 0x9d, 0x9d });   // SEI
	EXPECT_EQ(execute(1), 2);   // nothing pending: a NOP's 2
	set_line(0, ASSERT_LINE);
	for (int i = 0; i < 2; i++)
		EXPECT_EQ(execute(1), 11 + 2);
	EXPECT_EQ(reg("PC"), CODE + 3);
	EXPECT_EQ(state()->pending_interrupts, 1);
	EXPECT_EQ(execute(1), 11 + 2);   // CLI, charged before it runs
	watch_memory(0x7b, 0x7f);
	EXPECT_EQ(execute(1), 11 + 2);
	EXPECT_EQ(reg("PC"), handler(0xfffa) + 1);
	EXPECT_EQ(memory_accesses().size(), 5u);
	EXPECT_EQ(peek(0x7f), uint8_t(CODE + 4));
	EXPECT_EQ(peek(0x7e), uint8_t((CODE + 4) >> 8));
	EXPECT_EQ(peek(0x7b), 0x00);   // CC as it was, I clear
	EXPECT_EQ(state()->pending_interrupts, 0);
	// the line is still active: no second request after I clears
	set_reg("CC", 0x00);
	EXPECT_EQ(execute(1), 2);
	EXPECT_EQ(reg("PC"), handler(0xfffa) + 2);
	// a new edge requests again
	set_line(0, CLEAR_LINE);
	set_line(0, ASSERT_LINE);
	EXPECT_EQ(execute(1), 11 + 2);
	EXPECT_EQ(reg("PC"), handler(0xfffa) + 1);
}

TEST_F(m6805_test, SavedStateHoldsTheLinesAndNmi)
{
	boot(hd63705_core);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	for (const char *key : { "HD63705/maincpu/0/cpustate->nmi_state:4x1", "HD63705/maincpu/0/cpustate->irq_state:4x9",
	                         "HD63705/maincpu/0/cpustate->pending_interrupts:2x1", "HD63705/maincpu/0/PC:2x1",
	                         "HD63705/maincpu/0/S:2x1", "HD63705/maincpu/0/CC:1x1", "HD63705/maincpu/0/A:1x1",
	                         "HD63705/maincpu/0/X:1x1" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + NMI_LINE), 1);
}

/* ----- lengths ----- */

// JMP 6Eh and 7Eh are undefined here (one byte); the disassembler shows
// them as JMP.
bool leaves_pc(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	return o < 0x30 || o == 0x80 || o == 0x81 || o == 0x83 || o == 0xad || ((o & 0x0e) == 0x0c && o >= 0xbc) ||
	       o == 0x6e || o == 0x7e;
}

TEST_F(m6805_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x40, 0x00 };
	plan.branches = leaves_pc;
	plan.address = CODE;
	plan.minimum = 256 - 48 - 4 - 10 - 2;
	check_pc_advance(plan);
}

} // namespace
