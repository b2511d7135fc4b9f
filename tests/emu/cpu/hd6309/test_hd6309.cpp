// The 6309 core on the CPU fixture's machine: its self-checking program and
// the 6809's through the runner, the 6809's tables of flag and interrupt
// cases in emulation mode, native frames and cycles, the two traps, the
// divisions, TFM across slices, the saved state and the information answers.
#include "cputest.h"
#include "devicecheck.h"
#include "hd6309selftest.h"
#include "m6809cases.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/hd6309/hd6309.h"
#include "emu/cpu/m6809/6309dasm.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

const cpu_test_core hd6309_core = { hd6309_get_info, 1000000, 16, 8, 0, nullptr, CODE,
	                                { { "S", 0x0800 }, { "U", 0x0900 }, { "CC", 0x00 } }, ASM_Z80 };

class hd6309_test : public m6809_family_test<hd6309_core>
{
protected:
	hd6309_state *state() { return context<hd6309_state>(); }
	// A case in native mode: MD loaded whole, as LDMD does.
	void start_native(const std::vector<uint8_t> &code, const regs &r = {}, uint8_t md = 0x01)
	{
		start(code, r);
		set_reg("MD", md);
	}
};

/* ----- the self-checking programs ----- */

std::string first_word(const std::string &s)
{
	std::istringstream words(s);
	std::string w;
	words >> w;
	for (char &c : w)
		c = char(std::toupper(static_cast<unsigned char>(c)));
	return w;
}

// An indexed instruction whose post-byte is one of the 6309's additions:
// an E, F or W offset, or W as the base.
bool own_indexed_form(const std::vector<uint8_t> &b)
{
	if (b.size() < 2 || !((b[0] & 0xf0) == 0x60 || (b[0] & 0xf0) == 0xa0 || (b[0] & 0xf0) == 0xe0))
		return false;
	const int post = b[1], lo = post & 0x0f;
	return (post & 0x80) != 0 && (lo == 0x7 || lo == 0xa || lo == 0xe || lo == 0xf || (post & 0x1f) == 0x10);
}

TEST(HD6309Program, HandEncodedInstructionsReadBackAsWritten)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	m6809_encodings encodings;
	hd6309_selftest_build(a, &encodings);
	ASSERT_GT(encodings.size(), 90u);
	for (const auto &e : encodings)
	{
		uint8_t bytes[8] = {};
		std::copy(e.first.begin(), e.first.end(), bytes);
		char text[DASM_BUFFER_SIZE];
		const uint32_t result = hd6309_disassemble(nullptr, text, 0x1000, bytes, bytes, 0);
		EXPECT_EQ(result & DASM_LENGTH_MASK, e.first.size()) << e.second << ": " << text;
		EXPECT_EQ(first_word(text), first_word(e.second)) << e.second << ": " << text;
	}

	// capstone reads the same instructions, but for the 6309's own indexed
	// forms, which it leaves undecoded
	REQUIRE_OUTSIDE_TOOL("cstool -v", "cstool (capstone-tool)");
	for (const auto &e : encodings)
	{
		if (own_indexed_form(e.first))
			continue;
		std::string hex;
		for (uint8_t b : e.first)
		{
			char two[3];
			std::snprintf(two, sizeof(two), "%02x", b);
			hex += two;
		}
		int status = 0;
		const std::string line = outside_tool_output("cstool hd6309 " + hex, &status);
		ASSERT_EQ(status, 0) << line;
		// address, bytes and the mnemonic, then a tab and the operands
		std::istringstream head(line.substr(0, line.find('\t')));
		std::string word, last;
		while (head >> word)
			last = word;
		const std::string mnemonic = first_word(last), expected = first_word(e.second);
		// capstone names the arithmetic shift left by its other name
		const bool alias = expected.compare(0, 3, "ASL") == 0 && mnemonic == "LSL" + expected.substr(3);
		EXPECT_TRUE(mnemonic == expected || alias) << line << " for " << e.second;
	}
}

std::string run_program(const std::vector<uint8_t> &code, int &status)
{
	temp_dir dir("hd6309run");
	EXPECT_TRUE(write_file(dir / "program.bin", std::string(code.begin(), code.end())));
	return outside_tool_output(std::string(M6809RUN_PATH) + " " + (dir / "program.bin") + " -cpu hd6309", &status);
}

TEST(HD6309Program, PassesThroughTheRunner)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	hd6309_selftest_build(a);
	int status = -1;
	const std::string out = run_program(a.code(), status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("\r\nOK\nm6809run: passed after "), std::string::npos) << out;
}

TEST(HD6309Program, AFailingCheckNamesItsTest)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	hd6309_selftest_build(a);
	std::vector<uint8_t> code = a.code();
	// DIVD #2 of 7 becomes DIVD #3: the quotient check fails
	for (size_t i = 0; i + 2 < code.size(); i++)
		if (code[i] == 0x11 && code[i + 1] == 0x8d && code[i + 2] == 0x02)
		{
			code[i + 2] = 0x03;
			break;
		}
	int status = 0;
	const std::string out = run_program(code, status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("FAILED\r\nDIVIDE AND MULTIPLY\n"), std::string::npos) << out;
}

/* ----- the 6809's cases in emulation mode ----- */

class hd6309_flags : public hd6309_test, public ::testing::WithParamInterface<flag_case>
{
};

TEST_P(hd6309_flags, ResultAndMaskedFlags) { check_flag_case(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(EmulationMode, hd6309_flags, ::testing::ValuesIn(m6809_flag_cases));

TEST_F(hd6309_test, InterruptTableOfThe6809InEmulationMode) { check_irq_cases(*this); }

// The 6809's page-0 costs hold in emulation mode but where the opcode is
// another instruction on the 6309 or traps there.
TEST_F(hd6309_test, The6809CostsInEmulationMode)
{
	const std::vector<int> allowed = {
		// OIM, AIM, EIM, TIM, SEXW and LDQ #
		0x02, 0x05, 0x0b, 0x14, 0x61, 0x62, 0x65, 0x6b, 0x71, 0x72, 0x75, 0x7b, 0xcd,
		// undefined: the trap, 19 cycles where the 6809 logs in 2
		0x15, 0x18, 0x1b, 0x38, 0x3e, 0x41, 0x42, 0x45, 0x4b, 0x4e, 0x51, 0x52, 0x55, 0x5b, 0x5e, 0x87, 0x8f,
		0xc7, 0xcf,
	};
	check_page0_sweep(*this, allowed);
}

/* ----- native mode and the mode register ----- */

TEST_F(hd6309_test, NativeFramesHoldEAndF)
{
	const regs all = { { "A", 1 }, { "B", 2 }, { "E", 0x0e }, { "F", 0x0f }, { "DP", 3 },
		               { "X", 0x4444 }, { "Y", 0x5555 }, { "U", 0x6666 } };
	// an IRQ: 14 bytes, 21 cycles at the next call
	start_native({ 0x12 }, all);
	set_line(0, 1);
	EXPECT_EQ(execute(1), 21 + 1);
	EXPECT_EQ(reg("S"), 0x0800u - 14);
	const std::vector<uint8_t> frame = { 0x80, 1, 2, 0x0e, 0x0f, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x00 };
	for (size_t i = 0; i < frame.size(); i++)
		EXPECT_EQ(peek(uint32_t(0x0800 - 14 + i)), frame[i]) << "byte " << i;

	// RTI of it: 6 + 9 + 2, everything back
	start_native({ 0x3b }, { { "S", 0x0800 - 14 } });
	load(0x0800 - 14, frame);
	EXPECT_EQ(execute(1), 17);
	EXPECT_EQ(reg("PC"), 0x1000u);
	EXPECT_EQ(reg("E"), 0x0eu);
	EXPECT_EQ(reg("F"), 0x0fu);
	EXPECT_EQ(reg("U"), 0x6666u);
	EXPECT_EQ(reg("S"), 0x0800u);
	// in emulation mode the same bytes are a 12-byte frame: F is read as DP
	start({ 0x3b }, { { "S", 0x0800 - 14 } });
	load(0x0800 - 14, frame);
	EXPECT_EQ(execute(1), 15);
	EXPECT_EQ(reg("DP"), 0x0eu);

	// MD bit 1: FIRQ stacks the entire state too
	start_native({ 0x12 }, all, 0x03);
	set_line(1, 1);
	EXPECT_EQ(execute(1), 21 + 1);
	EXPECT_EQ(reg("S"), 0x0800u - 14);
	EXPECT_EQ(reg("PC"), 0x3001u);
	EXPECT_EQ(peek(0x0800 - 14), 0x80);
	start({ 0x12 }, all);
	set_reg("MD", 0x02);
	set_line(1, 1);
	EXPECT_EQ(execute(1), 19 + 2);
	EXPECT_EQ(reg("S"), 0x0800u - 12);
}

TEST_F(hd6309_test, CyclesOfEachMode)
{
	struct row
	{
		const char *         name;
		std::vector<uint8_t> code;
		int32_t              emulation, native;
	};
	const row rows[] = {
		{ "NOP", { 0x12 }, 2, 1 },
		{ "MUL", { 0x3d }, 11, 10 },
		{ "ABX", { 0x3a }, 3, 1 },
		{ "LDA ,X+", { 0xa6, 0x80 }, 4 + 2, 4 + 1 },
		{ "LDA [$2000]", { 0xa6, 0x9f, 0x20, 0x00 }, 4 + 5, 4 + 5 },
		{ "PSHS all", { 0x34, 0xff }, 5 + 12, 4 + 12 },
		{ "LBNE taken", { 0x10, 0x26, 0x00, 0x10 }, 6, 5 },
		{ "LBEQ not taken", { 0x10, 0x27, 0x00, 0x10 }, 5, 5 },
		{ "TFR", { 0x1f, 0x12 }, 6, 4 },
		{ "EXG", { 0x1e, 0x12 }, 8, 5 },
		{ "LDQ #", { 0xcd, 0, 0, 0, 1 }, 5, 5 },
		{ "TIM extended", { 0x7b, 0x01, 0x20, 0x00 }, 5, 5 },
		{ "MULD #", { 0x11, 0x8f, 0x00, 0x02 }, 28, 28 },
		{ "SWI", { 0x3f }, 19, 21 },
		{ "0x10 0x10: an illegal page-0x10 byte", { 0x10, 0x10 }, 20, 20 + 2 },
		{ "illegal page-0 byte", { 0x15 }, 19, 19 + 2 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		start(r.code, { { "X", 0x2000 } });
		EXPECT_EQ(step(), r.emulation);
		start_native(r.code, { { "X", 0x2000 } });
		EXPECT_EQ(step(), r.native);
	}
	// LDMD #1 charges its own cycles from the native table it selects
	start({ 0x11, 0x3d, 0x01, 0x12 });
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(step(), 1);
	// the mode register loaded through set-info switches the tables, 0xFE back
	start({ 0x12, 0x12 });
	set_reg("MD", 0x01);
	EXPECT_EQ(step(), 1);
	set_reg("MD", 0xfe);
	EXPECT_EQ(step(), 2);
}

/* ----- traps ----- */

TEST_F(hd6309_test, IllegalInstructionTrap)
{
	struct row
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint32_t             pushed_pc;
	};
	const row rows[] = {
		{ "page 0", { 0x87 }, CODE + 1 },
		{ "page 0x11", { 0x11, 0x00 }, CODE + 2 },
		{ "invalid indexed post-byte", { 0xa6, 0x92 }, CODE + 2 },
		{ "TFM to code 5, after one byte", { 0x11, 0x38, 0x15 }, CODE + 3 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		start(r.code, { { "CC", 0x00 }, { "X", 0x2000 } });
		set_reg("E", 0);
		set_reg("F", 1);
		load(0xfff0, { 0x40, 0x00 });
		step();
		EXPECT_EQ(reg("PC"), 0x4000u);
		EXPECT_EQ(reg("MD") & 0x40, 0x40u);
		EXPECT_EQ(reg("CC"), 0x80u);   // E set, I and F as they were
		EXPECT_EQ(reg("S"), 0x0800u - 12);
		EXPECT_EQ((uint32_t(peek(0x0800 - 2)) << 8) | peek(0x0800 - 1), r.pushed_pc);
	}
	EXPECT_EQ(reg("X"), 0x2001u);   // TFM moved its source first

	// the trap ends the instruction: STA with post-byte 0x92 writes nothing
	start({ 0x86, 0x55, 0xa7, 0x92 }, { { "X", 0x2000 } });
	load(0xfff0, { 0x40, 0x00 });
	load(0x2000, { 0xaa });
	step();
	state()->ea.w = 0x2000;   // where a stale address would point
	step();
	EXPECT_EQ(reg("PC"), 0x4000u);
	EXPECT_EQ(peek(0x2000), 0xaa);
	// nor does a JMP through one replace the handler's PC
	start({ 0x6e, 0xbf });
	load(0xfff0, { 0x40, 0x00 });
	step();
	EXPECT_EQ(reg("PC"), 0x4000u);
}

TEST_F(hd6309_test, DivisionByZeroTrapAndBitmd)
{
	start({ 0x11, 0x8d, 0x00, 0x11, 0x3c, 0x80, 0x11, 0x3c, 0x80 }, { { "A", 0x12 }, { "B", 0x34 } });
	load(0xfff0, { 0x10, 0x03 });
	EXPECT_EQ(step(), 25 + 8);
	EXPECT_EQ(reg("PC"), 0x1003u);
	EXPECT_EQ(reg("MD"), 0x80u);
	EXPECT_EQ(reg("A"), 0x12u);   // the dividend stays
	EXPECT_EQ(reg("B"), 0x34u);
	step();   // BITMD #$80: Z clear, bit 7 cleared
	EXPECT_EQ(reg("CC") & 0x04, 0u);
	EXPECT_EQ(reg("MD"), 0u);
	step();
	EXPECT_EQ(reg("CC") & 0x04, 4u);

	// DIVQ's trap charges no extra 8
	start_native({ 0x11, 0x8e, 0x00, 0x00 });
	load(0xfff0, { 0x10, 0x04 });
	EXPECT_EQ(step(), 34 + 2);
	EXPECT_EQ(reg("MD"), 0x81u);
}

/* ----- divisions and multiplication ----- */

TEST_F(hd6309_test, DivisionRows)
{
	struct row
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint16_t             d, w;        // before
		uint16_t             rd, rw;      // after
		uint8_t              nzvc;
	};
	const row rows[] = {
		{ "DIVD #2 of 7", { 0x11, 0x8d, 0x02 }, 7, 0, 0x0103, 0, 0x01 },
		{ "DIVD #-1 of 8000h: abandoned", { 0x11, 0x8d, 0xff }, 0x8000, 0, 0x8000, 0, 0x0e },
		{ "DIVD #2 of 300: V, N from bit 7 of the quotient", { 0x11, 0x8d, 0x02 }, 300, 0, 0x0096, 0, 0x0a },
		{ "DIVQ #3 of 10", { 0x11, 0x8e, 0x00, 0x03 }, 0, 10, 1, 3, 0x01 },
		{ "DIVQ #1 of 65536: abandoned, Q kept", { 0x11, 0x8e, 0x00, 0x01 }, 1, 0, 1, 0, 0x06 },
		{ "DIVQ #-1 of -2^31 does not fault", { 0x11, 0x8e, 0xff, 0xff }, 0x8000, 0, 0x8000, 0, 0x0e },
		{ "DIVQ #-2 of 7: a negative quotient", { 0x11, 0x8e, 0xff, 0xfe }, 0, 7, 1, 0xfffd, 0x09 },
		{ "MULD #2 of 3", { 0x11, 0x8f, 0x00, 0x02 }, 3, 0, 0, 6, 0x04 },
		{ "MULD #-1 of 8000h", { 0x11, 0x8f, 0xff, 0xff }, 0x8000, 0, 0x0000, 0x8000, 0x04 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		start(r.code, { { "A", r.d >> 8 }, { "B", r.d & 0xff }, { "E", r.w >> 8 }, { "F", r.w & 0xff } });
		step();
		EXPECT_EQ((reg("A") << 8) | reg("B"), r.rd);
		EXPECT_EQ((reg("E") << 8) | reg("F"), r.rw);
		EXPECT_EQ(reg("CC") & 0x0f, r.nzvc);
	}
}

/* ----- TFM across slices ----- */

TEST_F(hd6309_test, TfmStopsBetweenBytesForAnInterrupt)
{
	// TFM X+,Y+ of 4 bytes, then a NOP; the IRQ handler at 3100h is RTI
	start({ 0x11, 0x38, 0x12, 0x12 }, { { "X", 0x2000 }, { "Y", 0x2100 } });
	set_reg("E", 0);
	set_reg("F", 4);
	load(0x2000, { 1, 2, 3, 4 });
	load(0x3100, { 0x3b });
	EXPECT_EQ(execute(3), 3);   // one byte a step
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(reg("F"), 3u);
	EXPECT_EQ(execute(3), 3);
	set_line(0, 1);             // taken between bytes, the prefix stacked
	EXPECT_EQ(reg("PC"), 0x3100u);
	EXPECT_EQ((uint32_t(peek(0x0800 - 2)) << 8) | peek(0x0800 - 1), CODE);
	set_line(0, 0);
	execute(1);                 // RTI
	EXPECT_EQ(execute(6 + 9), 6 + 9);   // the last two bytes, then W = 0 costs 9
	EXPECT_EQ(reg("PC"), CODE + 3);
	for (uint32_t i = 0; i < 4; i++)
		EXPECT_EQ(peek(0x2100 + i), i + 1);
	EXPECT_EQ(reg("X"), 0x2004u);
}

/* ----- state ----- */

TEST_F(hd6309_test, SaveRunLoadRunKeepsTheAccumulators)
{
	// ADDW #$0101 / ADDD #$0301 / STQ $2000 / BRA back
	start({ 0x10, 0x8b, 0x01, 0x01, 0xc3, 0x03, 0x01, 0x10, 0xfd, 0x20, 0x00, 0x20, 0xf3 },
	      { { "A", 0x12 }, { "B", 0x34 } });
	set_reg("E", 0x56);
	set_reg("F", 0x78);
	set_reg("MD", 0x01);
	devicecheck::expect_save_load_repeats(machine, cpu, 500, 0x10000);
}

TEST_F(hd6309_test, SaveStateItems)
{
	start({});
	const std::vector<std::string> keys = cputest_state_keys(machine);
	for (const char *want : { "PC:2", "U:2", "S:2", "X:2", "Y:2", "V:2", "DP:1", "CC:1", "MD:1", "m68_state->int_state:1",
	                          "m68_state->nmi_state:1", "m68_state->irq_state[0]:1", "m68_state->irq_state[1]:1", "D:2",
	                          "W:2", "m68_state->pending_cycles:4" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), std::string("HD6309/maincpu/0/") + want + "x1"), keys.end()) << want;
}

/* ----- pc advance and information ----- */

bool leaves_pc(const std::vector<uint8_t> &op)
{
	const int o = op[0];
	if (o == 0x10 || o == 0x11)
		return op[1] == 0x3f || (o == 0x10 && op[1] >= 0x21 && op[1] <= 0x2f) || (o == 0x11 && op[1] >= 0x38 && op[1] <= 0x3b) ||
		       (o == 0x10 && op[1] == 0x39) || (o == 0x11 && (op[1] & 0xcf) == 0x8d);
	return o == 0x0e || o == 0x6e || o == 0x7e || o == 0x16 || o == 0x17 || (o >= 0x20 && o <= 0x2f) ||
	       o == 0x35 || o == 0x37 || o == 0x39 || o == 0x3b || o == 0x3f || o == 0x8d || o == 0x9d || o == 0xad ||
	       o == 0xbd || o == 0x13 || o == 0x3c || o == 0x1e || o == 0x1f;
}

TEST_F(hd6309_test, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(m6809_pc_advance_plan(leaves_pc, 300));
}

TEST_F(hd6309_test, InformationAnswers)
{
	start({}, { { "CC", 0xd5 }, { "A", 0x0f }, { "X", 0xbeef } });
	set_reg("MD", 0x81);
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), std::string("EF.I.Z.C (MD:EfiZ)"));
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + HD6309_A), std::string("A:0F"));
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + HD6309_V), std::string("V:0000"));
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + HD6309_MD), std::string("MD:81"));
	EXPECT_EQ(device_get_info_string(cpu, DEVICE_INFO_NAME), std::string("HD6309"));
	EXPECT_EQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), std::string("Hitachi 6309"));
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), 4);
	// reset: I and F set, the rest of CC kept, MD 0, PC from FFFE
	load(0xfffe, { 0x12, 0x34 });
	cpuinfo info;
	hd6309_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	set_reg("CC", 0x2f);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("CC"), 0x7fu);
	EXPECT_EQ(reg("MD"), 0u);
}

} // anonymous namespace
