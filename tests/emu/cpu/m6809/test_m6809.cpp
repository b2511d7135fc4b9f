// The 6809 core on the CPU fixture's machine: the self-checking program
// through the runner, the flag rules, interrupts, the cycle sweep of every
// page and post-byte, the slice of illegal opcodes, the debugger hook and
// the information answers.
#include "cputest.h"
#include "m6809asm.h"
#include "m6809selftest.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x1000;

// Cases are machine code from m6809_asm; the fixture's assembler is unused.
const cpu_test_core m6809_core = { m6809_get_info, 1000000, 16, 8, 0, nullptr, CODE,
	                               { { "S", 0x0800 }, { "U", 0x0900 }, { "CC", 0x00 } }, ASM_Z80 };

using regs = std::vector<std::pair<const char *, uint64_t>>;

std::vector<uint8_t> assemble(const std::vector<std::string> &lines, uint32_t org = CODE)
{
	m6809_asm a(org);
	for (const std::string &l : lines)
		a.line("", l);
	a.finish();
	return a.code();
}

class m6809_test : public cpu_test
{
protected:
	m6809_test() : cpu_test(m6809_core) {}

	// A fresh machine with the case registers, the code at CODE and the
	// interrupt vectors: FIRQ 3000h, IRQ 3100h, NMI 3200h, each a NOP.
	void start(const std::vector<uint8_t> &code, const regs &r = {}, bool logging = false)
	{
		boot(logging);
		for (const auto &v : core().case_registers)
			set_reg(v.first, v.second);
		for (const auto &v : r)
			set_reg(v.first, v.second);
		load(0xfff6, { 0x30, 0x00, 0x31, 0x00 });
		load(0xfffc, { 0x32, 0x00 });
		load(0x3000, { 0x12 });
		load(0x3100, { 0x12 });
		load(0x3200, { 0x12 });
		load(CODE, code);
		set_reg("PC", CODE);
	}
	m6809_state *state() { return context<m6809_state>(); }
};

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

TEST(M6809Run, SelfCheckingProgramPassesOnBothDeviceTypes)
{
	m6809_asm a(M6809_SELFTEST_ORG);
	m6809_selftest_build(a);
	temp_dir dir("m6809run");
	ASSERT_TRUE(dir.ok());
	ASSERT_TRUE(write_file(dir / "selftest.s19", srecords(a.code(), a.org())));
	ASSERT_TRUE(write_file(dir / "selftest.bin", std::string(a.code().begin(), a.code().end())));
	for (const std::string &args : { dir / "selftest.s19", dir / "selftest.bin -org 0x100 -cpu m6809e" })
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

/* ----- flag rules ----- */

// One instruction from A, B, X and CC; the result and the CC under mask.
struct flag_case
{
	const char *name;
	const char *insn;
	uint8_t     a, b, cc;
	uint8_t     ra, rb, mask, rcc;
	uint16_t    x = 0, rx = 0;
};

void PrintTo(const flag_case &c, std::ostream *out) { *out << c.name; }

constexpr uint8_t NZVC = 0x0f, HNZVC = 0x2f, ALL = 0xff;

// Worked from the condition-code rules; "kept" marks a bit the rule leaves alone.
const flag_case flag_cases[] = {
	// DAA: correction 06 for a low digit above 9 or H, 60 for a high digit above 9, above 8 with a low digit above 9, or C
	{ "DAA 41 with H adds 06", "DAA", 0x41, 0, 0x20, 0x47, 0, NZVC, 0x00 },
	{ "DAA 9A: both digits, carry out, zero", "DAA", 0x9a, 0, 0x00, 0x00, 0, NZVC, 0x05 },
	{ "DAA 0A: low digit only", "DAA", 0x0a, 0, 0x00, 0x10, 0, NZVC, 0x00 },
	{ "DAA A0: high digit only, carry out", "DAA", 0xa0, 0, 0x00, 0x00, 0, NZVC, 0x05 },
	{ "DAA 99 is already decimal", "DAA", 0x99, 0, 0x00, 0x99, 0, NZVC, 0x08 },
	{ "DAA 90 with C adds 60 and keeps C", "DAA", 0x90, 0, 0x01, 0xf0, 0, NZVC, 0x09 },
	{ "DAA 8A: high digit 8 takes no 60", "DAA", 0x8a, 0, 0x00, 0x90, 0, NZVC, 0x08 },
	{ "DAA 9B: high digit 9 with a low digit above 9", "DAA", 0x9b, 0, 0x00, 0x01, 0, NZVC, 0x01 },
	{ "DAA 00 with H and C", "DAA", 0x00, 0, 0x21, 0x66, 0, NZVC, 0x01 },
	{ "DAA clears V", "DAA", 0x12, 0, 0x02, 0x12, 0, NZVC, 0x00 },
	// NEG: V when the operand is 80, C when it is not 0
	{ "NEGA 00", "NEGA", 0x00, 0, 0x0b, 0x00, 0, NZVC, 0x04 },
	{ "NEGA 80", "NEGA", 0x80, 0, 0x00, 0x80, 0, NZVC, 0x0b },
	{ "NEGB 01", "NEGB", 0, 0x01, 0x00, 0, 0xff, NZVC, 0x09 },
	// COM: V 0, C 1
	{ "COMA 00", "COMA", 0x00, 0, 0x02, 0xff, 0, NZVC, 0x09 },
	{ "COMB FF", "COMB", 0, 0xff, 0x00, 0, 0x00, NZVC, 0x05 },
	// LSR: N 0, C from bit 0, V kept
	{ "LSRA 01", "LSRA", 0x01, 0, 0x08, 0x00, 0, NZVC, 0x05 },
	{ "LSRA 80 keeps V", "LSRA", 0x80, 0, 0x02, 0x40, 0, NZVC, 0x02 },
	// LSL (ASL): N bit 6, V bit 7 XOR bit 6, C bit 7
	{ "ASLA 40", "ASLA", 0x40, 0, 0x00, 0x80, 0, NZVC, 0x0a },
	{ "ASLA 80", "ASLA", 0x80, 0, 0x00, 0x00, 0, NZVC, 0x07 },
	{ "ASLB C0", "ASLB", 0, 0xc0, 0x00, 0, 0x80, NZVC, 0x09 },
	// ASR: bit 7 kept, C from bit 0, V kept
	{ "ASRA 81", "ASRA", 0x81, 0, 0x00, 0xc0, 0, NZVC, 0x09 },
	{ "ASRB 02 keeps V", "ASRB", 0, 0x02, 0x02, 0, 0x01, NZVC, 0x02 },
	// ROR: C into bit 7, C from bit 0, V kept
	{ "RORA 02 with C", "RORA", 0x02, 0, 0x01, 0x81, 0, NZVC, 0x08 },
	{ "RORA 01 without C", "RORA", 0x01, 0, 0x02, 0x00, 0, NZVC, 0x07 },
	// ROL: V bit 7 of (m XOR r), C bit 7 of m
	{ "ROLA 80 without C", "ROLA", 0x80, 0, 0x00, 0x00, 0, NZVC, 0x07 },
	{ "ROLA 40 with C", "ROLA", 0x40, 0, 0x01, 0x81, 0, NZVC, 0x0a },
	{ "ROLB C0 with C", "ROLB", 0, 0xc0, 0x01, 0, 0x81, NZVC, 0x09 },
	// DEC and INC: V at 7F and 80, C kept
	{ "DECA 80", "DECA", 0x80, 0, 0x01, 0x7f, 0, NZVC, 0x03 },
	{ "DECA 01", "DECA", 0x01, 0, 0x00, 0x00, 0, NZVC, 0x04 },
	{ "DECB 00", "DECB", 0, 0x00, 0x00, 0, 0xff, NZVC, 0x08 },
	{ "INCA 7F", "INCA", 0x7f, 0, 0x01, 0x80, 0, NZVC, 0x0b },
	{ "INCB FF", "INCB", 0, 0xff, 0x00, 0, 0x00, NZVC, 0x04 },
	// MUL: Z of D, C bit 7 of B; N and V kept
	{ "MUL 0C x 0A", "MUL", 0x0c, 0x0a, 0x0a, 0x00, 0x78, NZVC, 0x0a },
	{ "MUL 10 x 08 sets C", "MUL", 0x10, 0x08, 0x00, 0x00, 0x80, NZVC, 0x01 },
	{ "MUL 00 x 55 sets Z", "MUL", 0x00, 0x55, 0x00, 0x00, 0x00, NZVC, 0x04 },
	{ "MUL FF x FF", "MUL", 0xff, 0xff, 0x00, 0xfe, 0x01, NZVC, 0x00 },
	// SEX: N and Z of D; V and C kept (the rule is silent on V: kept)
	{ "SEX 80", "SEX", 0x00, 0x80, 0x03, 0xff, 0x80, NZVC, 0x0b },
	{ "SEX 7F", "SEX", 0xff, 0x7f, 0x00, 0x00, 0x7f, NZVC, 0x00 },
	{ "SEX 00", "SEX", 0xff, 0x00, 0x00, 0x00, 0x00, NZVC, 0x04 },
	// TST: V 0, C kept
	{ "TSTA 00", "TSTA", 0x00, 0, 0x03, 0x00, 0, NZVC, 0x05 },
	{ "TSTB 80", "TSTB", 0, 0x80, 0x00, 0, 0x80, NZVC, 0x08 },
	// BIT: A and B kept, V 0, C kept
	{ "BITA F0 with 0F", "BITA #$0F", 0xf0, 0, 0x03, 0xf0, 0, NZVC, 0x05 },
	{ "BITB 80 with 80", "BITB #$80", 0, 0x80, 0x00, 0, 0x80, NZVC, 0x08 },
	// LD and ST: N and Z of the value, V 0, C kept
	{ "LDA 80", "LDA #$80", 0, 0, 0x03, 0x80, 0, NZVC, 0x09 },
	{ "LDB 00", "LDB #0", 0, 0x33, 0x02, 0, 0, NZVC, 0x04 },
	{ "STA 00", "STA $2000", 0x00, 0, 0x0a, 0x00, 0, NZVC, 0x04 },
	{ "STB 80", "STB $2000", 0, 0x80, 0x06, 0, 0x80, NZVC, 0x08 },
	// LDD and STD: N bit 15, Z of the 16 bits
	{ "LDD 8000", "LDD #$8000", 0, 0, 0x03, 0x80, 0x00, NZVC, 0x09 },
	{ "LDD 0000", "LDD #0", 0x12, 0x34, 0x0a, 0, 0, NZVC, 0x04 },
	{ "STD 0100: neither N nor Z", "STD $2000", 0x01, 0x00, 0x0e, 0x01, 0x00, NZVC, 0x00 },
	// ADD: H from bit 4 of a XOR m XOR r
	{ "ADDA 7F + 01", "ADDA #1", 0x7f, 0, 0x00, 0x80, 0, HNZVC, 0x2a },
	{ "ADDB 80 + 80", "ADDB #$80", 0, 0x80, 0x20, 0, 0x00, HNZVC, 0x07 },
	{ "SUBA 80 - 01 keeps H", "SUBA #1", 0x80, 0, 0x20, 0x7f, 0, HNZVC, 0x22 },
	{ "CMPA 00 with 01", "CMPA #1", 0x00, 0, 0x00, 0x00, 0, NZVC, 0x09 },
	// LEA X and Y: Z only; N, V and C kept
	{ "LEAX to 0 sets Z", "LEAX -1,X", 0, 0, 0x0b, 0, 0, ALL, 0x0f, 0x0001, 0x0000 },
	{ "LEAX to 8000 clears Z only", "LEAX ,X", 0, 0, 0x0f, 0, 0, ALL, 0x0b, 0x8000, 0x8000 },
};

class m6809_flags : public m6809_test, public ::testing::WithParamInterface<flag_case>
{
};

TEST_P(m6809_flags, ResultAndMaskedFlags)
{
	const flag_case &c = GetParam();
	start(assemble({ c.insn }), { { "A", c.a }, { "B", c.b }, { "CC", c.cc }, { "X", c.x } });
	step();
	EXPECT_EQ(reg("A"), c.ra);
	EXPECT_EQ(reg("B"), c.rb);
	EXPECT_EQ(reg("X"), c.rx);
	EXPECT_EQ(reg("CC") & c.mask, c.rcc) << "CC " << std::hex << reg("CC");
}

INSTANTIATE_TEST_SUITE_P(Rules, m6809_flags, ::testing::ValuesIn(flag_cases));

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

// A line write (budget 0) or an execute call and what it returns.
struct irq_step
{
	int     line, value;
	int32_t budget, ran;
};
irq_step line(int l, int v) { return { l, v, 0, 0 }; }
irq_step run(int32_t budget, int32_t ran) { return { 0, 0, budget, ran }; }

struct irq_case
{
	const char *          name;
	std::vector<uint8_t>  code;
	regs                  set;
	std::vector<irq_step> steps;
	uint32_t              pc, s, cc;
	std::vector<uint8_t>  stack;   // from S up
};

TEST_F(m6809_test, InterruptEntriesStacksAndCycles)
{
	const regs all = { { "A", 1 }, { "B", 2 }, { "DP", 3 }, { "X", 0x4444 }, { "Y", 0x5555 }, { "U", 0x6666 } };
	const std::vector<uint8_t> entire_at_1000 = { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x00 };
	const irq_case cases[] = {
		{ "NMI before any LDS is lost", { 0x12, 0x12 }, {}, { line(NMI_LINE, 1), run(1, 2) }, 0x1001, 0x0800, 0x00, {} },
		{ "NMI after LDS stacks all, charged at the next call; a second assert does nothing",
		  { 0x10, 0xce, 0x08, 0x00, 0x12 }, all,
		  { run(1, 4), line(NMI_LINE, 1), line(NMI_LINE, 1), run(1, 19 + 2) }, 0x3201, 0x07f4, 0xd0,
		  { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x04 } },
		{ "FIRQ stacks PC and CC with E clear", { 0x12 }, { { "CC", 0x80 } }, { line(1, 1), run(1, 10 + 2) }, 0x3001,
		  0x07fd, 0x50, { 0x00, 0x10, 0x00 } },
		{ "IRQ stacks the entire state with E set", { 0x12 }, all, { line(0, 1), run(1, 19 + 2) }, 0x3101, 0x07f4,
		  0x90, entire_at_1000 },
		{ "a masked IRQ waits", { 0x12 }, { { "CC", 0x10 } }, { line(0, 1), run(1, 2) }, 0x1001, 0x0800, 0x10, {} },
		{ "FIRQ goes before IRQ when ANDCC opens both", { 0x1c, 0xaf, 0x12 }, { { "CC", 0x50 } },
		  { line(0, 1), line(1, 1), run(1, 3 + 10) }, 0x3000, 0x07fd, 0x50, { 0x00, 0x10, 0x02 } },
		{ "TFR into CC opens I without taking the IRQ; the next call does", { 0x1f, 0x8a, 0x12 },
		  { { "CC", 0x10 }, { "A", 0 } }, { line(0, 1), run(1, 6), run(1, 19 + 2) }, 0x3101, 0x07f4, 0x90,
		  { 0x80, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x00, 0x10, 0x02 } },
		{ "CWAI waits, consuming the budget", { 0x3c, 0xef }, { { "CC", 0x10 } }, { run(100, 120), run(50, 50) }, 0x1002,
		  0x07f4, 0x80, {} },
		{ "CWAI stacked already: the IRQ costs 7 and stacks nothing", { 0x3c, 0xef }, all,
		  { run(100, 120), line(0, 1), run(1, 7 + 2) }, 0x3101, 0x07f4, 0x90,
		  { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x02 } },
		{ "SYNC is left by a masked IRQ without taking it", { 0x13, 0x12 }, { { "CC", 0x10 } },
		  { run(10, 14), run(10, 10), line(0, 1), run(1, 2) }, 0x1002, 0x0800, 0x10, {} },
		{ "SYNC is left by an open FIRQ, taken", { 0x13, 0x12 }, {}, { run(10, 14), line(1, 1), run(1, 10 + 2) }, 0x3001,
		  0x07fd, 0x50, { 0x00, 0x10, 0x01 } },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		start(c.code, c.set);
		for (const irq_step &s : c.steps)
		{
			if (s.budget == 0)
				set_line(s.line, s.value);
			else
				EXPECT_EQ(execute(s.budget), s.ran);
		}
		EXPECT_EQ(reg("PC"), c.pc);
		EXPECT_EQ(reg("S"), c.s);
		EXPECT_EQ(reg("CC"), c.cc);
		for (size_t i = 0; i < c.stack.size(); i++)
			EXPECT_EQ(peek(uint32_t(c.s + i)), c.stack[i]) << "stack byte " << i;
	}
}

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

// The page-0 costs, prefixes 0; illegal opcodes 2.
// clang-format off
const uint8_t page0_cycles[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  6,  6,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 1 */  0,  0,  2,  4,  2,  2,  5,  9,  2,  2,  3,  2,  3,  2,  8,  6,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  4,  4,  4,  4,  5,  5,  5,  5,  2,  5,  3,  6, 20, 11,  2, 19,
	/* 4 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 5 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 6 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 7 */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  4,  7,
	/* 8 */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  4,  7,  3,  2,
	/* 9 */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* A */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* B */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
	/* C */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  3,  2,  3,  3,
	/* D */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* E */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6
};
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

const regs sweep_state = { { "S", 0x0800 }, { "U", 0x0900 }, { "X", 0x2000 }, { "Y", 0x2100 }, { "CC", 0x00 } };

TEST_F(m6809_test, EveryPage0OpcodeCostsItsCount)
{
	for (int op = 0; op < 256; op++)
	{
		if (op == 0x10 || op == 0x11)
			continue;
		// operand bytes 84h 00h 00h: the post-byte ,X (no extra), PC and B for the stack masks
		start({ uint8_t(op), 0x84, 0x00, 0x00 }, sweep_state);
		int expected = page0_cycles[op];
		if (op >= 0x34 && op <= 0x37)
			expected += 3;   // PC and B
		if (op == 0x3c || op == 0x13)
			expected += 1;   // the wait takes the rest of the budget of 1
		EXPECT_EQ(execute(1), expected) << "opcode " << std::hex << op;
	}
}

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
	pc_advance_plan plan;
	for (int op = 0; op < 256; op++)
		if (op != 0x10 && op != 0x11)
			plan.opcodes.push_back({ uint8_t(op) });
	for (int page : { 0x10, 0x11 })
		for (int op = 0; op < 256; op++)
			plan.opcodes.push_back({ uint8_t(page), uint8_t(op) });
	plan.filler = { 0x84, 0x00, 0x00, 0x00 };
	plan.branches = leaves_pc;
	plan.address = CODE;
	plan.registers = { { "S", 0x0800 }, { "U", 0x0900 }, { "X", 0x2000 }, { "CC", 0x50 } };
	plan.data_words = { "Illegal" };
	plan.minimum = 200;
	check_pc_advance(plan);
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
