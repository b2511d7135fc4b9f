// The 6809 core on the CPU fixture's machine: the self-checking program
// through the runner, the flag rules, interrupts, the cycle sweep of every
// page and post-byte, the slice of illegal opcodes, the debugger hook and
// the information answers.
#include "cputest.h"
#include "m6809asm.h"
#include "m6809cases.h"
#include "m6809selftest.h"
#include "outside_tool.h"
#include "statepatch.h"
#include "tempdir.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "lib/util/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cases are machine code from m6809_asm; the fixture's assembler is unused.
const cpu_test_core m6809_core = { m6809_get_info, 1000000, 16, 8, 0, nullptr, CODE,
	                               { { "S", 0x0800 }, { "U", 0x0900 }, { "CC", 0x00 } }, ASM_Z80 };

using m6809_test = m6809_family_test<m6809_core>;

/* ----- the self-checking program ----- */

std::string lower(std::string s)
{
	for (char &c : s)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

TEST_F(m6809_test, SelfCheckingProgramEncodesAsTheDisassemblersRead)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	m6809_selftest_build(a);
	const std::vector<uint8_t> &code = a.code();
	ASSERT_GT(a.records().size(), 500u);
	for (const auto &r : a.records())
	{
		uint8_t bytes[8] = {};
		for (uint32_t i = 0; i < 8 && r.address - a.org() + i < code.size(); i++)
			bytes[i] = code[r.address - a.org() + i];
		char text[DASM_BUFFER_SIZE];
		const uint32_t result = m6809_dasm_disassemble(nullptr, text, r.address, bytes, bytes, 0);
		EXPECT_EQ(result & DASM_LENGTH_MASK, r.length) << r.mnemonic << " at " << std::hex << r.address << ": " << text;
		EXPECT_EQ(std::string(text).substr(0, r.mnemonic.size() + 1), r.mnemonic + " ")
			<< " at " << std::hex << r.address;
	}

	REQUIRE_OUTSIDE_TOOL("cstool -v", "cstool (capstone-tool)");
	const auto &last = a.records().back();
	std::string hex;
	for (uint32_t i = 0; i < last.address + last.length - a.org(); i++)
	{
		char two[3];
		std::snprintf(two, sizeof(two), "%02x", code[i]);
		hex += two;
	}
	int status = 0;
	char org[8];
	std::snprintf(org, sizeof(org), "%x", a.org());
	const std::string out = outside_tool_output("cstool m6809 " + hex + " " + org, &status);
	ASSERT_EQ(status, 0);
	std::istringstream lines(out);
	std::string line;
	size_t n = 0;
	while (std::getline(lines, line) && n < a.records().size())
	{
		const std::string head = line.substr(0, line.find('\t'));
		std::istringstream words(head);
		std::string address, word, mnemonic;
		words >> address;
		while (words >> word)
			mnemonic = word;
		const auto &r = a.records()[n++];
		EXPECT_EQ(std::stoul(address, nullptr, 16), r.address) << line;
		const std::string expected = lower(r.mnemonic);
		// capstone names the arithmetic shift left by its other name
		const bool alias = expected.compare(0, 3, "asl") == 0 && mnemonic == "lsl" + expected.substr(3);
		EXPECT_TRUE(mnemonic == expected || alias) << line << " for " << r.mnemonic;
	}
	EXPECT_EQ(n, a.records().size());
}

std::string srecords(const std::vector<uint8_t> &code, uint32_t org)
{
	std::string out;
	char buf[80];
	for (size_t at = 0; at < code.size(); at += 16)
	{
		const size_t n = std::min<size_t>(16, code.size() - at);
		const uint32_t address = uint32_t(org + at);
		uint32_t sum = uint32_t(n + 3) + (address >> 8) + (address & 0xff);
		std::snprintf(buf, sizeof(buf), "S1%02X%04X", unsigned(n + 3), address);
		out += buf;
		for (size_t i = 0; i < n; i++)
		{
			std::snprintf(buf, sizeof(buf), "%02X", code[at + i]);
			out += buf;
			sum += code[at + i];
		}
		std::snprintf(buf, sizeof(buf), "%02X\n", unsigned(~sum & 0xff));
		out += buf;
	}
	std::snprintf(buf, sizeof(buf), "S903%04X%02X\n", org, unsigned(~(3 + (org >> 8) + (org & 0xff)) & 0xff));
	return out + buf;
}

TEST(M6809Run, SelfCheckingProgramPassesOnEveryDeviceType)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	m6809_selftest_build(a);
	temp_dir dir("m6809run");
	ASSERT_TRUE(dir.ok());
	ASSERT_TRUE(write_file(dir / "selftest.s19", srecords(a.code(), a.org())));
	ASSERT_TRUE(write_file(dir / "selftest.bin", std::string(a.code().begin(), a.code().end())));
	for (const std::string &args :
	     { dir / "selftest.s19", dir / "selftest.bin -org 0x100 -cpu m6809e", dir / "selftest.s19 -cpu hd6309" })
	{
		int status = 0;
		const std::string out = outside_tool_output(std::string(M6809RUN_PATH) + " " + args, &status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("\r\nOK\nm6809run: passed after "), std::string::npos) << out;
		EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
	}
}

TEST(M6809Run, AFailingCheckNamesItsTest)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	m6809_selftest_build(a);
	std::vector<uint8_t> code = a.code();
	// the first check of the direct-page test expects 78h
	for (size_t i = 0; i + 1 < code.size(); i++)
		if (code[i] == 0x81 && code[i + 1] == 0x77)   // CMPA #$77
		{
			code[i + 1] = 0x78;
			break;
		}
	temp_dir dir("m6809run");
	ASSERT_TRUE(write_file(dir / "broken.bin", std::string(code.begin(), code.end())));
	int status = 0;
	const std::string out = outside_tool_output(std::string(M6809RUN_PATH) + " " + (dir / "broken.bin"), &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("FAILED\r\nDIRECT PAGE\nm6809run: failed"), std::string::npos) << out;
}

// Only the program's own "OK" passes: a run that ends some other way fails.
TEST(M6809Run, AnEndWithoutTheSuccessLineFails)
{
	temp_dir dir("m6809run");
	ASSERT_TRUE(dir.ok());
	// 51h (an undefined opcode) over all the RAM: it runs into the console page
	ASSERT_TRUE(write_file(dir / "filler.bin", std::string(0xcc00, '\x51')));
	// JSR $CD24 / JMP $CD03: a line end, then the end of the run
	ASSERT_TRUE(write_file(dir / "silent.bin", std::string("\xbd\xcd\x24\x7e\xcd\x03", 6)));
	int status = 0;
	for (const char *name : { "filler.bin", "silent.bin" })
	{
		const std::string out = outside_tool_output(std::string(M6809RUN_PATH) + " " + (dir / name), &status);
		EXPECT_EQ(WEXITSTATUS(status), 1) << name << "\n" << out;
		EXPECT_NE(out.find("m6809run: failed after "), std::string::npos) << name << "\n" << out;
	}
}

/* ----- flag rules ----- */

class m6809_flags : public m6809_test, public ::testing::WithParamInterface<flag_case>
{
};

TEST_P(m6809_flags, ResultAndMaskedFlags) { check_flag_case(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rules, m6809_flags, ::testing::ValuesIn(m6809_flag_cases));

/* ----- register transfers ----- */

struct transfer_case
{
	const char *name;
	uint8_t     post;
	bool        exg;
	uint64_t    a, x, ra, rx;
};

TEST_F(m6809_test, TransfersBetweenSizes)
{
	const transfer_case cases[] = {
		{ "TFR X,Y copies 16 bits", 0x12, false, 0x00, 0x1234, 0x00, 0x1234 },
		// Kept deviation: 8 to 16 bits moves 0x00FF where the chip gives FF in the high byte only (FF12 here).
		{ "TFR A,X gives X 00FF", 0x81, false, 0x12, 0x5555, 0x12, 0x00ff },
		{ "TFR X,A gives A FF", 0x18, false, 0x12, 0x5555, 0xff, 0x5555 },
		{ "EXG A,X gives FF and 00FF", 0x81, true, 0x12, 0x5555, 0xff, 0x00ff },
		{ "TFR A into code 6 drops it", 0x86, false, 0x12, 0x5555, 0x12, 0x5555 },
		{ "TFR PC,X takes the address after the post-byte", 0x51, false, 0, 0, 0, CODE + 2 },
	};
	for (const transfer_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		start({ uint8_t(c.exg ? 0x1e : 0x1f), c.post }, { { "A", c.a }, { "X", c.x } });
		EXPECT_EQ(step(), c.exg ? 8 : 6);
		EXPECT_EQ(reg("A"), c.ra);
		EXPECT_EQ(reg("X"), c.rx);
	}
}

/* ----- interrupts ----- */

TEST_F(m6809_test, InterruptEntriesStacksAndCycles) { check_irq_cases(*this); }

TEST_F(m6809_test, RtiOfAnFirqFramePullsCcAndPc)
{
	start({ 0x3b }, { { "S", 0x07fd } });
	load(0x07fd, { 0x00, 0x12, 0x34 });
	EXPECT_EQ(execute(1), 6);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("S"), 0x0800u);
	start({ 0x3b }, { { "S", 0x07f4 } });
	load(0x07f4, { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x12, 0x34 });
	EXPECT_EQ(execute(1), 15);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("U"), 0x6666u);
	EXPECT_EQ(reg("DP"), 3u);
}

TEST_F(m6809_test, ResetSetsFAndIAndReadsTheVector)
{
	start({ 0x12 }, { { "CC", 0x2f }, { "DP", 5 }, { "A", 0x77 } });
	load(0xfffe, { 0x12, 0x34 });
	cpuinfo info;
	m6809_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("CC"), 0x7fu);
	EXPECT_EQ(reg("DP"), 0u);
	EXPECT_EQ(reg("A"), 0x77u);
	// S loaded through set-info does not arm NMI
	set_reg("S", 0x0800);
	set_line(NMI_LINE, 1);
	EXPECT_EQ(reg("PC"), 0x1234u);
}

/* ----- cycles ----- */

// clang-format off
// The indexed post-byte's extra cost; 5-bit offsets (00-7F) 1.
const uint8_t indexed_extra[128] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 8 */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* 9 */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* A */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* B */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* C */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  3,
	/* D */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* E */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* F */  4,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8
};
// clang-format on

TEST_F(m6809_test, EveryPage0OpcodeCostsItsCount) { check_page0_sweep(*this, {}); }

TEST_F(m6809_test, EveryIndexedPostByteAddsItsCost)
{
	for (int post = 0; post < 256; post++)
	{
		start({ 0xa6, uint8_t(post), 0x00, 0x00 }, sweep_state);
		EXPECT_EQ(execute(1), 4 + (post < 0x80 ? 1 : indexed_extra[post - 0x80])) << "post-byte " << std::hex << post;
	}
}

// Taken with CC 00 (all clear) and with CC 0F (N Z V C set).
bool long_branch_taken(int op, uint8_t cc)
{
	const bool n = cc & 8, z = cc & 4, v = cc & 2, c = cc & 1;
	const bool t[8] = { true, !c && !z, !c, !z, !v, !n, n == v, n == v && !z };
	const bool r = t[(op & 15) >> 1];
	return (op & 1) ? !r : r;
}

// The prefixed pages by mode (immediate, direct, indexed with ,X, extended).
int prefixed_cycles(int page, int op, uint8_t cc)
{
	static const int compare[4] = { 5, 7, 7, 8 }, load_store[4] = { 4, 6, 6, 7 };
	const int row = op >> 4, col = op & 15, mode = row & 3;
	if (op == 0x3f)
		return 20;
	if (page == 0x10 && op >= 0x21 && op <= 0x2f)
		return 5 + (long_branch_taken(op, cc) ? 1 : 0);
	if (row >= 8 && row <= 0xb && (col == 0x3 || col == 0xc))
		return compare[mode];
	if (page == 0x10 && row >= 8 && (col == 0xe || col == 0xf))
		return load_store[mode];
	return 2;   // illegal second byte
}

TEST_F(m6809_test, EveryPrefixedOpcodeCostsItsCount)
{
	for (int page : { 0x10, 0x11 })
		for (int op = 0; op < 256; op++)
			for (uint8_t cc : { uint8_t(0x00), uint8_t(0x0f) })
			{
				start({ uint8_t(page), uint8_t(op), 0x84, 0x00, 0x00 }, sweep_state);
				set_reg("CC", cc);
				EXPECT_EQ(execute(1), prefixed_cycles(page, op, cc))
					<< "page " << std::hex << page << " opcode " << op << " CC " << int(cc);
			}
}

TEST_F(m6809_test, LongBranchesTakenAndNot)
{
	const struct
	{
		std::vector<uint8_t> code;
		uint8_t              cc;
		int                  cycles;
		uint32_t             pc;
	} cases[] = {
		{ { 0x16, 0x01, 0x00 }, 0x00, 5, 0x1103 },                 // LBRA
		{ { 0x17, 0x01, 0x00 }, 0x00, 9, 0x1103 },                 // LBSR
		{ { 0x10, 0x21, 0x01, 0x00 }, 0x00, 5, 0x1004 },           // LBRN
		{ { 0x10, 0x27, 0x01, 0x00 }, 0x04, 6, 0x1104 },           // LBEQ taken
		{ { 0x10, 0x27, 0x01, 0x00 }, 0x00, 5, 0x1004 },           // LBEQ not taken
		{ { 0x10, 0x2d, 0xff, 0x00 }, 0x08, 6, 0x0f04 },           // LBLT taken backwards
	};
	for (const auto &c : cases)
	{
		start(c.code, { { "CC", c.cc } });
		EXPECT_EQ(execute(1), c.cycles);
		EXPECT_EQ(reg("PC"), c.pc);
	}
}

/* ----- illegal opcodes and the slice ----- */

TEST_F(m6809_test, IllegalOpcodesEndTheirSlice)
{
	for (uint8_t op : { 0x51, 0x52, 0x55, 0x10, 0x11, 0x02 })
	{
		SCOPED_TRACE(op);
		start({}, {});
		for (uint32_t a = 0; a < 0x10000; a++)
			poke(a, op);
		EXPECT_GE(execute(1000), 1000);
	}
}

TEST_F(m6809_test, IllegalOpcodesAreLoggedAfterTheirBytes)
{
	start({ 0x02, 0x10, 0x00, 0x11, 0x8e }, {}, true);
	EXPECT_EQ(execute(1), 2);
	EXPECT_EQ(execute(1), 2);
	EXPECT_EQ(execute(1), 2);
	ASSERT_EQ(logged().size(), 3u);
	EXPECT_EQ(logged()[0], "M6809: illegal opcode at 1001\n");
	EXPECT_EQ(logged()[1], "M6809: illegal opcode at 1003\n");
	EXPECT_EQ(logged()[2], "M6809: illegal opcode at 1005\n");
}

// A run of illegal bytes says one line for each page until a reset.
TEST_F(m6809_test, IllegalOpcodesAreLoggedOncePerPage)
{
	start({ 0x02, 0x05, 0x10, 0x00, 0x10, 0x01, 0x02, 0x11, 0x00, 0x11, 0x01 }, {}, true);
	for (int i = 0; i < 7; i++)
		execute(1);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "M6809: illegal opcode at 1001\n", "M6809: illegal opcode at 1004\n",
	                                               "M6809: illegal opcode at 1009\n" }));
	load(0xfffe, { 0x10, 0x00 });
	cpuinfo info;
	m6809_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	execute(1);
	EXPECT_EQ(logged().size(), 4u) << "a reset says it again";
}

TEST_F(m6809_test, IdleBranchEndsTheSlice)
{
	// the branch to itself still charges its own cycles past the budget
	start({ 0x20, 0xfe });
	EXPECT_EQ(execute(1000), 1003);
	start({ 0x16, 0xff, 0xfd });
	EXPECT_EQ(execute(1000), 1005);
	start({ 0x12, 0x12, 0x20, 0xfe });
	EXPECT_EQ(execute(1000), 1003);
	EXPECT_EQ(reg("PC"), CODE + 2);
	start({ 0x20, 0x00, 0x20, 0xfc });   // a loop of two branches runs the whole budget
	EXPECT_GE(execute(1000), 1000);
}

/* ----- save state, debugger hook, information ----- */

TEST_F(m6809_test, SaveStateNamesTheRegistersAndPendingCycles)
{
	start({});
	const std::vector<std::string> keys = cputest_state_keys(machine);
	for (const char *want : { "M6809/maincpu/0/PC:2x1", "M6809/maincpu/0/PPC:2x1", "M6809/maincpu/0/D:2x1",
	                          "M6809/maincpu/0/DP:1x1", "M6809/maincpu/0/U:2x1", "M6809/maincpu/0/S:2x1",
	                          "M6809/maincpu/0/X:2x1", "M6809/maincpu/0/Y:2x1", "M6809/maincpu/0/CC:1x1",
	                          "M6809/maincpu/0/m68_state->irq_state:1x2", "M6809/maincpu/0/m68_state->int_state:1x1",
	                          "M6809/maincpu/0/m68_state->nmi_state:1x1",
	                          "M6809/maincpu/0/m68_state->pending_cycles:4x1" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), want), keys.end()) << want;
}

// Cycles carried past what interrupt entries between two slices can add
// are refused: the next slice's count would overflow.
TEST_F(m6809_test, LoadedPendingCyclesStayWithinWhatASliceCarries)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	boot();
	load(CODE, { 0x12, 0x12, 0x12, 0x12, 0x20, 0xfa });   // nop x4, bra
	set_reg("PC", CODE);
	execute(20);
	const std::string good = state_file_bytes(machine, "good.sta");
	const char *line = "State not loaded: the M6809's pending cycles (maincpu) is out of range";
	for (int32_t bad : { INT32_MAX, -1, CPU_MAX_CARRIED_CYCLES + 1 })
		expect_refused_load(machine, state_patched_value(machine, good, "pending_cycles", bad), line);
	// the most it can carry is taken, and charged to the next slice
	ASSERT_EQ(state_load_bytes(machine, "most.sta", state_patched_value(machine, good, "pending_cycles", CPU_MAX_CARRIED_CYCLES)),
	          STATERR_NONE);
	EXPECT_EQ(context<m6809_state>()->pending_cycles, CPU_MAX_CARRIED_CYCLES);
	EXPECT_GE(execute(10), CPU_MAX_CARRIED_CYCLES);
	EXPECT_EQ(context<m6809_state>()->pending_cycles, 0);
}

std::vector<uint32_t> seen;
int record_pc(running_device *, offs_t pc)
{
	seen.push_back(uint32_t(pc));
	return 0;
}

TEST_F(m6809_test, DebuggerHookSeesEveryInstructionOnce)
{
	start({ 0x12, 0x86, 0x01, 0x10, 0x8e, 0x00, 0x02, 0xa6, 0x84, 0x20, 0xfe });
	debug_every_instruction(record_pc);
	seen.clear();
	execute(1000);
	EXPECT_EQ(seen, (std::vector<uint32_t>{ 0x1000, 0x1001, 0x1003, 0x1007, 0x1009 }));
}

// Branches, and CWAI and SYNC, which wait: the plan's machine is booted once.
bool leaves_pc(const std::vector<uint8_t> &op)
{
	const int o = op[0];
	if (o == 0x10 || o == 0x11)
		return op[1] == 0x3f || (o == 0x10 && op[1] >= 0x21 && op[1] <= 0x2f);
	return o == 0x0e || o == 0x6e || o == 0x7e || o == 0x16 || o == 0x17 || (o >= 0x20 && o <= 0x2f) ||
	       o == 0x35 || o == 0x37 || o == 0x39 || o == 0x3b || o == 0x3f || o == 0x8d || o == 0x9d || o == 0xad ||
	       o == 0xbd || o == 0x13 || o == 0x3c;
}

TEST_F(m6809_test, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(m6809_pc_advance_plan(leaves_pc, 200));
}

TEST_F(m6809_test, InformationAnswers)
{
	start({}, { { "CC", 0xd5 }, { "A", 0x0f }, { "X", 0xbeef } });
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), std::string("EF.I.Z.C"));
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6809_A), std::string("A:0F"));
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6809_X), std::string("X:BEEF"));
	char text[DEVICE_INFO_STRING_SIZE];
	cpuinfo info;
	info.i = 0;
	m6809e_get_info(nullptr, nullptr, CPUINFO_CLOCK_DIVIDER, &info);
	EXPECT_EQ(info.i, 4);
	info.s = text;
	m6809e_get_info(nullptr, nullptr, DEVICE_INFO_FAMILY, &info);
	EXPECT_EQ(std::string(info.s), "Motorola 6809");
	m6809e_get_info(nullptr, nullptr, DEVICE_INFO_NAME, &info);
	EXPECT_EQ(std::string(info.s), "M6809E");
	// CC written with I clear while IRQ is active takes the IRQ at once
	start({ 0x12 }, { { "CC", 0x10 } });
	set_line(0, 1);
	set_reg("CC", 0x00);
	EXPECT_EQ(reg("PC"), 0x3100u);
	EXPECT_EQ(reg("S"), 0x07f4u);
}

} // namespace
