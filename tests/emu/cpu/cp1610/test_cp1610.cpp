// The CP1610 core on the CPU fixture's machine: 64K words of RAM over its
// word-addressed, big-endian program space. A hand-encoded self-checking
// program (each instruction checked against our disassembler), the
// instructions' results, flags and cycles as a table of cases, the request
// test after each instruction, reset, and the PC advance of every opcode.
#include "cputest.h"
#include "emu/cpu/cp1610/cp1610.h"
#include "emu/cpu/cp1610/cp1610dasm.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

cp1610_cpustate *state_of(cpu_test &t)
{
	return t.context<cp1610_cpustate>();
}

const cpu_test_core cp1610_core = {
	cp1610_get_info, 894886, 16, 16, 0, nullptr, 0, {}, ASM_Z80, nullptr,
	{
		{ "PC", "R7", 0, 0xffff, nullptr, nullptr },
		{ "FLAGS", nullptr, 0, 0xff, [](cpu_test &t) { return uint64_t(state_of(t)->flags); },
		  [](cpu_test &t, uint64_t v) { state_of(t)->flags = uint8_t(v); } },
		{ "IE", nullptr, 0, 1, [](cpu_test &t) { return uint64_t(state_of(t)->intr_enabled); },
		  [](cpu_test &t, uint64_t v) { state_of(t)->intr_enabled = int32_t(v); } },
	},
};

class cp1610_test : public cpu_test
{
protected:
	cp1610_test() : cpu_test(cp1610_core) {}

	cp1610_cpustate *s() { return state_of(*this); }
	void words(uint32_t at, const std::vector<uint16_t> &w)
	{
		for (size_t i = 0; i < w.size(); i++)
			memory_write_word_16be(program, offs_t((at + i) << 1), w[i]);
	}
	uint16_t word(uint32_t at) { return memory_read_word_16be(program, offs_t(at << 1)); }
};

std::string disassemble(uint32_t pc, const std::vector<uint16_t> &w, uint32_t *length)
{
	uint8_t bytes[8] = {};
	for (size_t i = 0; i < w.size() && i < 4; i++)
	{
		bytes[2 * i] = uint8_t(w[i] >> 8);
		bytes[2 * i + 1] = uint8_t(w[i]);
	}
	char text[DASM_BUFFER_SIZE];
	*length = cp1610_dasm(nullptr, text, pc, bytes, bytes, 0) & DASM_LENGTH_MASK;
	return text;
}

/* ----- a self-checking program ----- */

struct line
{
	uint32_t              at;
	std::vector<uint16_t> w;
	const char *          text;
};

// Sums 10 down to 1 in a DECR/BNZE loop, shifts the sum, calls a subroutine
// through JSR R5 and JR R5, builds 1234h with SDBD from two byte words,
// moves it through the stack and memory, and checks SUBR's carry, ADCR, and
// the status word GSWD reads. Ends at 1033h (a branch to itself) when every
// check held, at 1200h otherwise.
// clang-format off
const std::vector<line> selfcheck = {
	{ 0x1000, { 0x02be, 0x0200 }, "MVII #0200,R6" },
	{ 0x1002, { 0x02b9, 0x000a }, "MVII #000A,R1" },
	{ 0x1004, { 0x01c0 }, "CLRR R0" },
	{ 0x1005, { 0x00c8 }, "ADDR R1,R0" },             // loop
	{ 0x1006, { 0x0011 }, "DECR R1" },
	{ 0x1007, { 0x022c, 0x0003 }, "BNZE 1005" },
	{ 0x1009, { 0x0378, 0x0037 }, "CMPI #0037,R0" },   // 55
	{ 0x100b, { 0x020c, 0x01f3 }, "BNZE 1200" },
	{ 0x100d, { 0x004c }, "SLL  R0,2" },                // DCh
	{ 0x100e, { 0x0004, 0x0110, 0x0100 }, "JSR  R5,1100" },
	{ 0x1011, { 0x0378, 0x00dd }, "CMPI #00DD,R0" },
	{ 0x1013, { 0x020c, 0x01eb }, "BNZE 1200" },
	{ 0x1015, { 0x0001, 0x02ba, 0x0034, 0x0012 }, "MVII #1234, R2" },   // SDBD
	{ 0x1019, { 0x037a, 0x1234 }, "CMPI #1234,R2" },
	{ 0x101b, { 0x020c, 0x01e3 }, "BNZE 1200" },
	{ 0x101d, { 0x0272 }, "PSHR R2" },
	{ 0x101e, { 0x02b3 }, "PULR R3" },
	{ 0x101f, { 0x0243, 0x0300 }, "MVO  R3,(0300)" },
	{ 0x1021, { 0x0284, 0x0300 }, "MVI  (0300),R4" },
	{ 0x1023, { 0x011c }, "SUBR R3,R4" },               // 0: Z, and C (no borrow)
	{ 0x1024, { 0x020c, 0x01da }, "BNZE 1200" },
	{ 0x1026, { 0x0209, 0x01d8 }, "BNC  1200" },
	{ 0x1028, { 0x0007 }, "SETC" },
	{ 0x1029, { 0x01c9 }, "CLRR R1" },
	{ 0x102a, { 0x0029 }, "ADCR R1" },                  // 1, C clear
	{ 0x102b, { 0x0011 }, "DECR R1" },                  // 0: Z
	{ 0x102c, { 0x020c, 0x01d2 }, "BNZE 1200" },
	{ 0x102e, { 0x0030 }, "GSWD R0" },                  // Z alone: 4040h
	{ 0x102f, { 0x0378, 0x4040 }, "CMPI #4040,R0" },
	{ 0x1031, { 0x020c, 0x01cd }, "BNZE 1200" },
	{ 0x1033, { 0x0220, 0x0001 }, "B    1033" },       // pass
	{ 0x1100, { 0x0008 }, "INCR R0" },
	{ 0x1101, { 0x00af }, "JR   R5" },
	{ 0x1200, { 0x0220, 0x0001 }, "B    1200" },       // fail
};
// clang-format on

TEST_F(cp1610_test, SelfCheckingProgramDisassembles)
{
	for (const line &l : selfcheck)
	{
		uint32_t length = 0;
		EXPECT_EQ(disassemble(l.at, l.w, &length), l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.w.size()) << l.text;
	}
}

TEST_F(cp1610_test, SelfCheckingProgramRuns)
{
	for (bool broken : { false, true })
	{
		boot();
		for (const line &l : selfcheck)
			words(l.at, l.w);
		if (broken)
			words(0x1012, { 0x00de });
		set_reg("PC", 0x1000);
		for (int i = 0; i < 200 && reg("PC") != 0x1033 && reg("PC") != 0x1200; i++)
			step();
		EXPECT_EQ(reg("PC"), broken ? 0x1200u : 0x1033u);
		if (!broken)
		{
			EXPECT_EQ(reg("R2"), 0x1234u);
			EXPECT_EQ(reg("R6"), 0x0200u);
			EXPECT_EQ(word(0x0300), 0x1234u);
		}
	}
}

/* ----- instructions ----- */

struct op_case
{
	const char *                               name;
	std::vector<uint16_t>                      code;   // at 1000h
	std::vector<std::pair<const char *, int>>  before;
	std::vector<std::pair<uint16_t, uint16_t>> memory;
	std::vector<std::pair<const char *, int>>  after;   // FLAGS among them
	int                                        cycles;
	std::vector<std::pair<uint16_t, uint16_t>> memory_after = {};
};

// clang-format off
const op_case op_cases[] = {
	// control, status and register instructions
	{ "HLT goes on", { 0x0000 }, {}, {}, { { "PC", 0x1001 } }, 4 },
	{ "INCR R0 wraps", { 0x0008 }, { { "R0", 0xffff }, { "FLAGS", 0x30 } }, {}, { { "R0", 0 }, { "FLAGS", 0x70 } }, 6 },
	{ "NEGR of 0", { 0x0021 }, { { "R1", 0 }, { "FLAGS", 0xa0 } }, {}, { { "R1", 0 }, { "FLAGS", 0x50 } }, 6 },
	{ "NEGR of 8000h", { 0x0021 }, { { "R1", 0x8000 } }, {}, { { "R1", 0x8000 }, { "FLAGS", 0xa0 } }, 6 },
	{ "NEGR of 1", { 0x0021 }, { { "R1", 1 } }, {}, { { "R1", 0xffff }, { "FLAGS", 0x80 } }, 6 },
	{ "ADCR 7FFFh + C", { 0x002a }, { { "R2", 0x7fff }, { "FLAGS", 0x10 } }, {}, { { "R2", 0x8000 }, { "FLAGS", 0xa0 } }, 6 },
	{ "ADCR FFFFh + C", { 0x002a }, { { "R2", 0xffff }, { "FLAGS", 0x10 } }, {}, { { "R2", 0 }, { "FLAGS", 0x50 } }, 6 },
	{ "SUBR 5 - 7", { 0x0101 }, { { "R1", 5 }, { "R0", 7 } }, {}, { { "R1", 0xfffe }, { "FLAGS", 0x80 } }, 6 },
	{ "SUBR 8000h - 1", { 0x0101 }, { { "R1", 0x8000 }, { "R0", 1 } }, {}, { { "R1", 0x7fff }, { "FLAGS", 0x30 } }, 6 },
	{ "CMPR of equals", { 0x0153 }, { { "R2", 0x1234 }, { "R3", 0x1234 } }, {}, { { "R3", 0x1234 }, { "FLAGS", 0x50 } }, 6 },
	{ "ADDR carries and overflows", { 0x00c1 }, { { "R0", 0x8000 }, { "R1", 0x8000 } }, {}, { { "R1", 0 }, { "FLAGS", 0x70 } }, 6 },
	{ "MOVR R1,R7 is JR R1", { 0x008f }, { { "R1", 0x8000 } }, {}, { { "PC", 0x8000 }, { "FLAGS", 0x80 } }, 7 },
	{ "MOVR to R6 costs 7", { 0x008e }, { { "R1", 0 } }, {}, { { "R6", 0 }, { "FLAGS", 0x40 } }, 7 },
	{ "TSTR R7 costs 7", { 0x00bf }, {}, {}, { { "PC", 0x1001 }, { "FLAGS", 0x00 } }, 7 },
	{ "CLRR keeps O and C", { 0x01c9 }, { { "R1", 0x1234 }, { "FLAGS", 0xb0 } }, {}, { { "R1", 0 }, { "FLAGS", 0x70 } }, 6 },
	{ "CLRR R7 jumps to 0", { 0x01ff }, {}, {}, { { "PC", 0 } }, 6 },
	{ "INCR R7 skips a word", { 0x000f }, {}, {}, { { "PC", 0x1002 } }, 6 },
	{ "DECR R7 repeats", { 0x0017 }, {}, {}, { { "PC", 0x1000 } }, 6 },
	{ "RSWD keeps the spare bits", { 0x003b }, { { "R3", 0x00ff } }, {}, { { "FLAGS", 0xff } }, 6 },
	{ "GSWD both halves", { 0x0030 }, { { "FLAGS", 0x90 } }, {}, { { "R0", 0x9090 } }, 6 },
	{ "SETC costs 6", { 0x0007 }, {}, {}, { { "FLAGS", 0x10 } }, 6 },
	{ "CLRC costs 4", { 0x0006 }, { { "FLAGS", 0xf0 } }, {}, { { "FLAGS", 0xe0 } }, 4 },
	// shifts and rotates
	{ "SWAP R0,1", { 0x0040 }, { { "R0", 0x1280 } }, {}, { { "R0", 0x8012 }, { "FLAGS", 0x00 } }, 6 },
	{ "SWAP R0,2", { 0x0044 }, { { "R0", 0x3480 } }, {}, { { "R0", 0x8080 }, { "FLAGS", 0x80 } }, 8 },
	{ "SLL R1,2", { 0x004d }, { { "R1", 0x4001 }, { "FLAGS", 0x30 } }, {}, { { "R1", 0x0004 }, { "FLAGS", 0x30 } }, 8 },
	{ "RLC R2,2", { 0x0056 }, { { "R2", 0xc000 }, { "FLAGS", 0x10 } }, {}, { { "R2", 0x0002 }, { "FLAGS", 0x30 } }, 8 },
	{ "RRC R3,2", { 0x0077 }, { { "R3", 0x0003 }, { "FLAGS", 0x10 } }, {}, { { "R3", 0x4000 }, { "FLAGS", 0x30 } }, 8 },
	{ "SARC R0,2 costs 6", { 0x007c }, { { "R0", 0x8002 } }, {}, { { "R0", 0xe000 }, { "FLAGS", 0x20 } }, 6 },
	{ "SLR R0,1", { 0x0060 }, { { "R0", 1 }, { "FLAGS", 0x10 } }, {}, { { "R0", 0 }, { "FLAGS", 0x50 } }, 6 },
	{ "SLLC R0,1", { 0x0058 }, { { "R0", 0x8000 } }, {}, { { "R0", 0 }, { "FLAGS", 0x50 } }, 6 },
	{ "SARC R0,1", { 0x0078 }, { { "R0", 0xffff } }, {}, { { "R0", 0xffff }, { "FLAGS", 0x90 } }, 6 },
	{ "SAR R1,2 copies bit 15", { 0x006d }, { { "R1", 0x8000 } }, {}, { { "R1", 0xe000 }, { "FLAGS", 0x00 } }, 8 },
	// jumps and branches
	{ "JSRE R5", { 0x0004, 0x0111, 0x0234 }, {}, {}, { { "R5", 0x1003 }, { "PC", 0x1234 }, { "IE", 1 } }, 12 },
	{ "JD", { 0x0004, 0x0302, 0x0234 }, { { "IE", 1 } }, {}, { { "PC", 0x0234 }, { "IE", 0 } }, 12 },
	{ "J keeps the enable", { 0x0004, 0x0300, 0x0234 }, { { "IE", 1 } }, {}, { { "PC", 0x0234 }, { "IE", 1 } }, 12 },
	{ "EIS", { 0x0002 }, {}, {}, { { "IE", 1 } }, 4 },
	{ "DIS", { 0x0003 }, { { "IE", 1 } }, {}, { { "IE", 0 } }, 4 },
	{ "JSR R6 writes no memory", { 0x0004, 0x0200, 0x0234 }, {}, { { 0x0000, 0x5555 } }, { { "R6", 0x1003 }, { "PC", 0x0234 } }, 12,
	  { { 0x0000, 0x5555 } } },
	{ "J with the top bits", { 0x0004, 0x03c0, 0x0100 }, {}, {}, { { "PC", 0xc100 } }, 12 },
	{ "illegal jump", { 0x0004, 0x0003, 0x0100 }, { { "R4", 7 }, { "IE", 1 } }, {}, { { "PC", 0x1003 }, { "R4", 7 }, { "IE", 1 } }, 12 },
	{ "B backward by 1 loops", { 0x0220, 0x0001 }, {}, {}, { { "PC", 0x1000 } }, 9 },
	{ "B forward by 0", { 0x0200, 0x0000 }, {}, {}, { { "PC", 0x1002 } }, 9 },
	{ "forward wraps", { 0x0200, 0xf000 }, {}, {}, { { "PC", 0x0002 } }, 9 },
	{ "BEXT never taken", { 0x0215, 0x0010 }, {}, {}, { { "PC", 0x1002 } }, 7 },
	{ "NOPP", { 0x0208, 0x0010 }, {}, {}, { { "PC", 0x1002 } }, 7 },
	{ "BLE with S = O", { 0x0206, 0x0010 }, { { "FLAGS", 0xa0 } }, {}, { { "PC", 0x1002 } }, 7 },
	{ "BLE with Z", { 0x0206, 0x0010 }, { { "FLAGS", 0xe0 } }, {}, { { "PC", 0x1012 } }, 9 },
	{ "BUSC with S != C", { 0x0207, 0x0010 }, { { "FLAGS", 0x80 } }, {}, { { "PC", 0x1012 } }, 9 },
	{ "BESC with S = C", { 0x020f, 0x0010 }, { { "FLAGS", 0x90 } }, {}, { { "PC", 0x1012 } }, 9 },
	// memory reference
	{ "MVO@ R4,R4 stores the old pointer", { 0x0264 }, { { "R4", 0x0300 } }, {}, { { "R4", 0x0301 } }, 9, { { 0x0300, 0x0300 } } },
	{ "MVO R7 stores past its address word", { 0x0247, 0x0300 }, {}, {}, { { "PC", 0x1002 } }, 11, { { 0x0300, 0x1002 } } },
	{ "MVOI R1", { 0x0279, 0x0000 }, { { "R1", 0xabcd } }, {}, { { "PC", 0x1002 } }, 9, { { 0x1001, 0xabcd } } },
	{ "PSHR R0", { 0x0270 }, { { "R0", 0x4321 }, { "R6", 0x0200 } }, {}, { { "R6", 0x0201 } }, 9, { { 0x0200, 0x4321 } } },
	{ "PULR R0", { 0x02b0 }, { { "R6", 0x0200 } }, { { 0x01ff, 0x7777 } }, { { "R6", 0x01ff }, { "R0", 0x7777 } }, 11 },
	{ "MVI@ R4,R4 ends with the value", { 0x02a4 }, { { "R4", 0x0300 } }, { { 0x0300, 0x9999 } }, { { "R4", 0x9999 } }, 8 },
	{ "ADD@ R5,R5 adds to the stepped pointer", { 0x02ed }, { { "R5", 0x0300 } }, { { 0x0300, 0x0010 } }, { { "R5", 0x0311 } }, 8 },
	{ "ADD direct carries", { 0x02c0, 0x0300 }, { { "R0", 0x8000 } }, { { 0x0300, 0x8000 } }, { { "R0", 0 }, { "FLAGS", 0x70 } }, 10 },
	{ "MVII into R7 jumps", { 0x02bf, 0x4000 }, {}, {}, { { "PC", 0x4000 } }, 8 },
	{ "MVI leaves the flags", { 0x02b8, 0x0000 }, { { "FLAGS", 0x90 } }, {}, { { "R0", 0 }, { "FLAGS", 0x90 } }, 8 },
	{ "XORI", { 0x03f9, 0x00ff }, { { "R1", 0x80f0 } }, {}, { { "R1", 0x800f }, { "FLAGS", 0x80 } }, 8 },
	{ "ANDI to zero", { 0x03b9, 0x00ff }, { { "R1", 0x8000 } }, {}, { { "R1", 0 }, { "FLAGS", 0x40 } }, 8 },
	// double-byte data
	{ "SDBD MVII", { 0x0001, 0x02b8, 0x1234, 0x5678 }, {}, {}, { { "R0", 0x7834 }, { "PC", 0x1004 } }, 14 },
	{ "SDBD counts ten bits", { 0x0001, 0xfeb8, 0x1234, 0x5678 }, {}, {}, { { "R0", 0x7834 }, { "PC", 0x1004 } }, 14 },
	{ "SDBD MVI@ R4", { 0x0001, 0x02a1 }, { { "R4", 0x0100 } }, { { 0x0100, 0x00ab }, { 0x0101, 0xffcd } },
	  { { "R1", 0xcdab }, { "R4", 0x0102 } }, 14 },
	{ "SDBD MVI@ R6", { 0x0001, 0x02b1 }, { { "R6", 0x0200 } }, { { 0x01ff, 0x00ab }, { 0x01fe, 0xffcd } },
	  { { "R1", 0xcdab }, { "R6", 0x01fe } }, 17 },
	{ "SDBD MVI mode 0 reads at R0", { 0x0001, 0x0281 }, { { "R0", 0x0300 } }, { { 0x0300, 0x1122 } }, { { "R1", 0x2222 }, { "PC", 0x1002 } }, 14 },
	{ "SDBD MVI@ R1,R1 reads the second byte at the first", { 0x0001, 0x0289 }, { { "R1", 0x0300 } },
	  { { 0x0300, 0x0005 }, { 0x0005, 0x00ee } }, { { "R1", 0xee05 } }, 14 },
	{ "SDBD SUB@ R1", { 0x0001, 0x0308 }, { { "R0", 0xf20c }, { "R1", 0x0300 } }, { { 0x0300, 0x0150 } },
	  { { "R0", 0xa1bc }, { "FLAGS", 0x90 } }, 14 },
	{ "SDBD before MVO costs a NOP", { 0x0001, 0x0240 }, {}, {}, { { "PC", 0x1002 } }, 6 },
};
// clang-format on

TEST_F(cp1610_test, Instructions)
{
	for (const op_case &c : op_cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		words(0x1000, c.code);
		for (const auto &m : c.memory)
			words(m.first, { m.second });
		set_reg("FLAGS", 0);
		for (const auto &r : c.before)
			set_reg(r.first, uint64_t(r.second));
		set_reg("PC", 0x1000);
		EXPECT_EQ(step(), c.cycles);
		for (const auto &r : c.after)
			EXPECT_EQ(reg(r.first), uint64_t(r.second)) << r.first;
		for (const auto &m : c.memory_after)
			EXPECT_EQ(word(m.first), m.second) << std::hex << m.first;
	}
}

// Both illegal forms log the address after them, once each however often
// a program runs them; a word above 3FFh does not.
TEST_F(cp1610_test, IllegalFormsLog)
{
	boot();
	words(0x1000, { 0x0004, 0x0003, 0x0100, 0x0001, 0x0240, 0xffff, 0x0000 });
	harness().clear_log();
	for (int pass = 0; pass < 2; pass++)
	{
		set_reg("PC", 0x1000);
		for (int i = 0; i < 4; i++)
			step();
		EXPECT_EQ(reg("PC"), 0x1007u);
	}
	EXPECT_EQ(logged(), (std::vector<std::string>{ "cp1610 illegal opcode at 0x1003\n", "cp1610 illegal opcode at 0x1005\n" }));
}

/* ----- slices, requests and reset ----- */

// A slice over words that are no instruction (above 3FFh) or over SDBD pairs
// that are illegal ends: each costs a NOP's 6 cycles.
TEST_F(cp1610_test, SlicesOverNonInstructionsEnd)
{
	for (uint16_t fill : { uint16_t(0xffff), uint16_t(0x0400), uint16_t(0x0001) })
	{
		SCOPED_TRACE(fill);
		boot(false);
		for (uint32_t a = 0; a < 0x10000; a++)
			memory_write_word_16be(program, offs_t(a << 1), fill);
		set_reg("PC", 0x1000);
		const int32_t used = execute(1000);
		EXPECT_GE(used, 1000);
		EXPECT_LT(used, 1006);
	}
}

TEST_F(cp1610_test, AtLeastOneInstructionPerCall)
{
	boot();
	words(0x1000, { 0x0008, 0x0008 });
	set_reg("PC", 0x1000);
	EXPECT_EQ(execute(0), 6);
	EXPECT_EQ(reg("PC"), 0x1001u);
}

// After ADDR with both requests pending: 6 + 9 + 9 cycles, the return
// address and then the non-maskable vector on the stack, PC at the
// maskable vector.
TEST_F(cp1610_test, BothRequestsAfterOneInstruction)
{
	boot();
	words(0x1000, { 0x00c8 });
	set_reg("R6", 0x0200);
	set_reg("PC", 0x1000);
	s()->intr_enabled = 1;
	set_irq_vector(0x1004);
	set_line(CP1610_INT_INTR, 1);
	set_line(CP1610_INT_INTRM, 1);
	EXPECT_EQ(step(), 6 + 9 + 9);
	EXPECT_EQ(word(0x0200), 0x1001u);
	EXPECT_EQ(word(0x0201), 0x1004u);
	EXPECT_EQ(reg("R6"), 0x0202u);
	EXPECT_EQ(reg("PC"), 0x1004u);
	EXPECT_EQ(acks().size(), 2u);
	EXPECT_EQ(acks()[0].line, CP1610_INT_INTR);
	EXPECT_EQ(acks()[1].line, CP1610_INT_INTRM);
	EXPECT_EQ(s()->intr_pending | s()->intrm_pending, 0);
}

// A request waits through an instruction that masks and is taken after the
// next that does not; the jump group does not mask, so the target is pushed.
TEST_F(cp1610_test, MaskingInstructionsDelayTheRequest)
{
	struct row
	{
		const char *          name;
		std::vector<uint16_t> code;
		bool                  waits;
	};
	const row rows[] = {
		{ "EIS", { 0x0002 }, true },
		{ "CLRC", { 0x0006 }, true },
		{ "SETC", { 0x0007 }, true },
		{ "TCI", { 0x0005 }, true },
		{ "SLL", { 0x0048 }, true },
		{ "MVO", { 0x0240, 0x0300 }, true },
		{ "PSHR", { 0x0270 }, true },
		{ "INCR", { 0x0008 }, false },
		{ "SDBD MVII", { 0x0001, 0x02b8, 0x0001, 0x0002 }, false },
		{ "JE", { 0x0004, 0x0301, 0x0100 }, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		boot();
		words(0x1000, r.code);
		words(0x1000 + uint32_t(r.code.size()), { 0x0034 });   // NOP
		set_reg("R6", 0x0200);
		set_reg("PC", 0x1000);
		s()->intr_enabled = 1;
		set_irq_vector(0x2000);
		set_line(CP1610_INT_INTRM, 1);
		step();
		if (r.waits)
		{
			EXPECT_EQ(s()->intrm_pending, 1);
			step();
			EXPECT_EQ(word(uint32_t(reg("R6") - 1)), 0x1001u + r.code.size());
		}
		else
			EXPECT_EQ(word(uint32_t(reg("R6") - 1)), r.code[0] == 0x0004 ? 0x0100u : 0x1000u + r.code.size());
		EXPECT_EQ(reg("PC"), 0x2000u);
	}
}

// Line 1 raised and cleared while interrupts are off stays pending, and is
// taken after the first instruction that does not mask once they are on.
TEST_F(cp1610_test, MaskableRequestWaitsForEis)
{
	boot();
	words(0x1000, { 0x0034, 0x0002, 0x0034, 0x0034 });
	set_reg("R6", 0x0200);
	set_reg("PC", 0x1000);
	set_irq_vector(0x3000);
	set_line(CP1610_INT_INTRM, 1);
	set_line(CP1610_INT_INTRM, 0);
	step();
	step();
	EXPECT_EQ(reg("PC"), 0x1002u);
	step();
	EXPECT_EQ(reg("PC"), 0x3000u);
	EXPECT_EQ(word(0x0200), 0x1003u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + CP1610_INT_INTRM), 0);
}

// A reset request through line 33 loads PC only. A machine reset queues a
// pulse there that the reset itself drops: PC, the registers and a request
// already pending stay as they were, and nothing is acknowledged.
TEST_F(cp1610_test, Reset)
{
	boot();
	words(0x1000, { 0x0034 });
	set_reg("R6", 0x0123);
	set_reg("FLAGS", 0xf0);
	s()->intr_enabled = 1;
	set_reg("PC", 0x1000);
	set_irq_vector(0x1000);
	set_line(CP1610_RESET, 1);
	step();
	EXPECT_EQ(reg("PC"), 0x1000u);
	EXPECT_EQ(reg("R6"), 0x0123u);
	EXPECT_EQ(reg("FLAGS"), 0xf0u);
	EXPECT_EQ(s()->intr_enabled, 1);
	EXPECT_EQ(word(0x0123), 0u) << "nothing pushed";

	set_irq_vector(0x5000);
	set_reg("PC", 0x1234);
	clear_recorder();
	harness().reset();
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("R6"), 0x0123u);
	EXPECT_EQ(s()->reset_pending, 0);
	EXPECT_TRUE(acks().empty());

	set_reg("PC", 0x1000);
	set_line(CP1610_RESET, 1);
	harness().reset();
	EXPECT_EQ(s()->reset_pending, 1) << "a pending request stays";
	EXPECT_EQ(reg("PC"), 0x1000u);
	step();
	EXPECT_EQ(reg("PC"), 0x5000u);
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(acks().back().line, CP1610_RESET);
}

TEST_F(cp1610_test, RegistersAndTexts)
{
	boot();
	set_reg("R7", 0x11000);
	EXPECT_EQ(reg("PC"), 0x1000u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC), 0x1000);
	set_reg("R6", 0x0456);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP), 0x0456);
	set_reg("FLAGS", 0xa5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "S.V.");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + CP1610_R3), "R3:0000");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "CP1610");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 2);
	int items = 0;
	for (const std::string &key : cputest_state_keys(machine))
		items += key.find("/cpustate->") != std::string::npos ? 1 : 0;
	EXPECT_EQ(items, 11);
}

/* ----- the PC advance ----- */

// The words that load PC: the jumps and branches, and the instructions with
// R7 as their destination (but for CMPR and CMP, which write nothing).
bool writes_pc(uint32_t w)
{
	if (w == 0x004 || (w >= 0x200 && w < 0x240))
		return true;
	if (w >= 0x008 && w < 0x030 && (w & 7) == 7)
		return true;
	if (w >= 0x080 && w < 0x200 && (w & 7) == 7 && (w & 0x1c0) != 0x140)
		return true;
	return w >= 0x280 && w < 0x400 && (w & 7) == 7 && (w & 0x3c0) != 0x340;
}

// Every opcode that does not jump, and SDBD before every memory word: the PC
// moves by the disassembler's length.
TEST_F(cp1610_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t w = 0; w < 0x400; w++)
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w) });
	for (uint32_t w = 0x240; w < 0x400; w++)
		plan.opcodes.push_back({ 0x00, 0x01, uint8_t(w >> 8), uint8_t(w) });
	plan.filler = { 0x00, 0x00 };
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint32_t w = uint32_t((op[0] << 8) | op[1]);
		// SDBD alone is followed by the filler, an illegal pair
		if (w == 0x0001)
			return op.size() >= 4 && writes_pc(uint32_t((op[2] << 8) | op[3]));
		return writes_pc(w);
	};
	plan.address = 0;
	plan.minimum = 1100;
	check_pc_advance(plan);
}

} // namespace
