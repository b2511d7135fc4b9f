// The TMS7000 core on the CPU fixture's machine (its register and
// peripheral files over the fixture's RAM, ports A-D on the recording I/O
// space): a hand-encoded self-checking program, every opcode's cost, the
// interrupts with their flags, vectors and priorities, IDLE, timer 1, the
// TRAP vectors, DJNZ, the MOVD forms, the jumps and the disassembler's
// lengths.
#include "cputest.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/tms7000/tms7000.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x2000;

const cpu_test_core tms7000_core = { tms7000_get_info, 4000000, 16, 8, 8, nullptr, CODE, {}, ASM_Z80 };
const cpu_test_core swap_p46_core = { tms7000_swap_p46_get_info, 4000000, 16, 8, 8, nullptr, CODE, {}, ASM_Z80 };
const cpu_test_core exl_core = { tms7000_exl_get_info, 4000000, 16, 8, 8, nullptr, CODE, {}, ASM_Z80 };

class tms7000_test : public cpu_test
{
protected:
	tms7000_test() : cpu_test(tms7000_core) {}

	// Vector v leads to 3000h + 10h (FFFFh - v), where a NOP stands.
	static uint32_t handler(uint32_t vector) { return 0x3000 + (0xffff - vector) * 0x10; }
	void start(const std::vector<uint8_t> &code, const cpu_test_core &c = tms7000_core)
	{
		boot(c);
		for (uint32_t vector = 0xffd0; vector < 0x10000; vector += 2)
		{
			load(vector, { uint8_t(handler(vector) >> 8), uint8_t(handler(vector)) });
			poke(handler(vector), 0x00);
		}
		load(CODE, code);
		set_reg("PC", CODE);
	}
	tms7000_state *state() { return context<tms7000_state>(); }
	uint8_t p(uint32_t n) { return peek(0x100 + n); }
};

/* ----- a self-checking program ----- */

// Sums 1 to 10 with DJNZ through a CALL, multiplies, moves the pair with
// MOVD and compares it: ends at 20F0h (BR to itself) when every step held,
// at 20F8h otherwise.
const std::vector<uint8_t> selfcheck = {
	0x52, 0x0a,             // 2000 MOV %10,B
	0x22, 0x00,             // 2002 MOV %0,A
	0x8e, 0x20, 0x80,       // 2004 CALL @2080h       A = 55
	0x2d, 0x37,             // 2007 CMP %55,A
	0xe6, 0x1d,             // 2009 JNZ fail (2028h)
	0x52, 0x03,             // 200B MOV %3,B
	0x6c,                   // 200D MPY B,A           A:B = 165 = 00A5h
	0x88, 0x12, 0x34, 0x21, // 200E MOVD %1234h,R33   R32:R33
	0x98, 0x01, 0x11,       // 2012 MOVD R1,R17       R16:R17 = A:B = 00A5h
	0x12, 0x11,             // 2015 MOV R17,A
	0x2d, 0xa5,             // 2017 CMP %A5h,A
	0xe6, 0x0d,             // 2019 JNZ fail
	0x12, 0x20,             // 201B MOV R32,A
	0x2d, 0x12,             // 201D CMP %12h,A
	0xe6, 0x07,             // 201F JNZ fail
	0x8c, 0x20, 0xf0,       // 2021 BR @20F0h
	0x00, 0x00, 0x00, 0x00, // 2024
	0x8c, 0x20, 0xf8,       // 2028 fail: BR @20F8h
};
const std::vector<uint8_t> adder = {
	0x68,                   // 2080 loop: ADD B,A
	0xca, 0xfd,             // 2081 DJNZ B,loop
	0x0a,                   // 2083 RETS
};

// Each instruction of the program as the core's disassembler shows it,
// and its length as the PC advance the program makes.
const char *const selfcheck_text[] = {
	"MOV %>A,B", "MOV %>0,A", "CALL $2080", "CMP %>37,A", "JNZ $2028", "MOV %>3,B", "MPY B,A",
	"MOVD %>1234,R33", "MOVD R1,R17", "MOV R17,A", "CMP %>A5,A", "JNZ $2028", "MOV R32,A", "CMP %>12,A",
	"JNZ $2028", "BR $20F0",
};

TEST_F(tms7000_test, SelfCheckingProgramDisassembles)
{
	boot();
	cpuinfo info;
	tms7000_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	const auto dasm = reinterpret_cast<cpu_disassemble_func>(info.f);
	uint32_t pc = CODE;
	for (const char *expected : selfcheck_text)
	{
		char text[DASM_BUFFER_SIZE];
		const uint8_t *bytes = selfcheck.data() + (pc - CODE);
		const uint32_t length = dasm(cpu, text, pc, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, expected) << std::hex << pc;
		pc += length;
	}
	EXPECT_EQ(pc, CODE + 0x24);
}

TEST_F(tms7000_test, SelfCheckingProgramRuns)
{
	for (const cpu_test_core *core : { &tms7000_core, &swap_p46_core, &exl_core })
	{
		start(selfcheck, *core);
		load(0x2080, adder);
		load(0x20f0, { 0x8c, 0x20, 0xf0 });
		load(0x20f8, { 0x8c, 0x20, 0xf8 });
		for (int i = 0; i < 20 && reg("PC") != 0x20f0 && reg("PC") != 0x20f8; i++)
			execute(100);
		EXPECT_EQ(reg("PC"), 0x20f0u) << device_get_info_string(cpu, DEVICE_INFO_NAME);
		EXPECT_EQ(reg("S"), 0x01u);
	}
}

/* ----- reset and the peripheral file ----- */

// The cycle bounds answered, and T1PS shown as its five counting bits.
TEST_F(tms7000_test, CycleBoundsAndPrescalerText)
{
	start({});
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MIN_CYCLES), 1);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 48);
	state()->t1_prescaler = int8_t(0xe5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS7000_T1_PS), "T1PS:05");
	EXPECT_EQ(int64_t(device_get_info_int(cpu, CPUINFO_REGISTER + TMS7000_T1_PS)), -27) << "the value sign-extended";
	state()->t1_prescaler = 0x1f;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS7000_T1_PS), "T1PS:1F");
}

TEST_F(tms7000_test, ResetKeepsTheOldPcInABAndTheFlags)
{
	start({});
	set_reg("PC", 0x1234);
	poke(0x100, 0x2a);                       // flags cleared, enables off
	set_line(TMS7000_IRQ3_LINE, ASSERT_LINE); // INT3 flag
	poke(0x100, 0x15);                       // enables on
	load(0xfffe, { 0x45, 0x67 });
	cpuinfo info;
	tms7000_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	EXPECT_EQ(reg("PC"), 0x4567u);
	EXPECT_EQ(peek(0), 0x12);
	EXPECT_EQ(peek(1), 0x34);
	EXPECT_EQ(reg("S"), 0x01u);
	EXPECT_EQ(reg("ST"), 0x00u);
	EXPECT_EQ(state()->pf[0], 0x20);   // the flag stays, the enables go
}

TEST_F(tms7000_test, PeripheralFileRegisters)
{
	start({});
	poke(0x100, 0x15);
	EXPECT_EQ(p(0), 0x15);
	set_line(TMS7000_IRQ1_LINE, ASSERT_LINE);
	poke(0x100, 0x2a);   // clear the flags, disable
	EXPECT_EQ(p(0), 0x02) << "INT1 shows while its line is high";
	set_line(TMS7000_IRQ1_LINE, CLEAR_LINE);
	EXPECT_EQ(p(0), 0x00);
	// P2 and P3 read the count and the capture latch
	poke(0x102, 0x37);
	poke(0x103, 0x05);
	state()->t1_capture_latch = 0x99;
	EXPECT_EQ(p(2), 0x37);
	EXPECT_EQ(p(3), 0x99);
	EXPECT_EQ(state()->pf[3], 0x05);
	// ports: P4 reads port A and ignores writes; C and D through their direction
	clear_recorder();
	set_port_input({ 0x5a, 0xa0 });
	poke(0x104, 0x77);
	EXPECT_EQ(p(4), 0x5a);
	poke(0x109, 0x0f);
	poke(0x108, 0xff);
	EXPECT_EQ(p(8), 0xaf);
	poke(0x106, 0x3c);
	const std::vector<bus_access> ports = { { false, 0, 0x5a }, { true, 2, 0x0f }, { false, 2, 0xa0 }, { true, 1, 0x3c } };
	EXPECT_EQ(this->ports(), ports);
	EXPECT_EQ(state()->pf[4], 0x00);
	// 80h-FFh keep nothing
	poke(0x90, 0x12);
	EXPECT_NE(peek(0x90), 0x12);
}

/* ----- cycles ----- */

// A branch not taken; undefined opcodes (-) cost 4.
// clang-format off
const uint8_t expected_cycles[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4,  6,  4,  4,  4,  5,  5,  5,  6,  6,  7,  9,  4,  5,  6,  4,
	/* 1 */  4,  4,  8,  8,  8,  8,  7,  7,  8,  8,  8,  8, 46,  8, 10, 10,
	/* 2 */  4,  4,  7,  7,  7,  7,  9,  9,  7,  7,  7,  7, 45,  7,  9,  9,
	/* 3 */  4,  4,  8,  8,  8,  8, 10, 10,  8,  8,  8,  8, 46,  8, 10, 10,
	/* 4 */  4,  4, 10, 10, 10, 10, 12, 12, 10, 10, 10, 10, 48, 10, 12, 12,
	/* 5 */  4,  4,  7,  7,  7,  7,  9,  9,  7,  7,  7,  7, 45,  7,  9,  9,
	/* 6 */  4,  4,  5,  5,  5,  5,  7,  7,  5,  5,  5,  5, 43,  5,  7,  7,
	/* 7 */  4,  4,  9,  9,  9,  9, 11, 11,  9,  9,  9,  9, 47,  9, 11, 11,
	/* 8 */  9,  4, 10, 10, 10, 10, 11, 11, 15,  4, 11, 11, 10, 12, 14,  4,
	/* 9 */  4,  8, 10,  9,  9,  9, 10, 10, 14,  4, 10, 10,  9, 11, 13,  4,
	/* A */  4,  4, 11, 11, 11, 11, 12, 12, 17,  4, 13, 13, 12, 14, 16,  4,
	/* B */  6,  4,  5,  5,  5,  5,  6,  8,  6,  6,  2,  9,  5,  5,  5,  5,
	/* C */  6,  6,  5,  5,  5,  5,  6,  8,  6,  6,  2,  9,  5,  5,  5,  5,
	/* D */  8,  7,  7,  7,  7,  7,  8,  8,  8,  8,  3, 11,  7,  7,  7,  7,
	/* E */  5,  5,  5,  5,  5,  5,  5,  5, 14, 14, 14, 14, 14, 14, 14, 14,
	/* F */ 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
};
// clang-format on

TEST_F(tms7000_test, EveryOpcodeCostsItsCount)
{
	int undefined = 0;
	for (uint32_t op = 0; op < 256; op++)
	{
		// operands 0: A, B and the masks are 0, so no BTJ branches; ST = 0
		start({ uint8_t(op), 0x00, 0x00, 0x00 });
		int expected = expected_cycles[op];
		// with ST = 0 these jump: JMP, JP, JNZ, JL; DJNZ of 0
		if (op == 0xe0 || op == 0xe4 || op == 0xe6 || op == 0xe7)
			expected = 7;
		if (op == 0xba || op == 0xca)
			expected = 7;
		if (op == 0xda)
			expected = 9;
		EXPECT_EQ(execute(1), expected) << "opcode " << std::hex << op;
		EXPECT_EQ(tms7000_opcode_cycles(uint8_t(op)), expected_cycles[op]);
		if (tms7000_opcode_illegal(uint8_t(op)))
		{
			undefined++;
			EXPECT_EQ(reg("PC"), CODE + 1) << std::hex << op;
		}
	}
	EXPECT_EQ(undefined, 30);
}

// The Exelvision variant: named as the TMS7000, the same cost for every
// opcode, and the peripheral file above P11 left to the system's map.
TEST_F(tms7000_test, ExelvisionVariantTimingAndPeripheralFile)
{
	start({}, exl_core);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "TMS7000");
	for (uint32_t op = 0; op < 256; op++)
	{
		start({ uint8_t(op), 0x00, 0x00, 0x00 }, tms7000_core);
		const int plain = execute(1);
		start({ uint8_t(op), 0x00, 0x00, 0x00 }, exl_core);
		EXPECT_EQ(execute(1), plain) << "opcode " << std::hex << op;
	}
	// MOVP A,P45 then MOVP P48,A: the system's bytes, not the chip's latches
	start({ 0x22, 0x5a, 0x82, 0x2d, 0xa2, 0x77, 0x30, 0x80, 0x30 }, exl_core);
	execute(7 + 10 + 11 + 9);
	EXPECT_EQ(peek(0x12d), 0x5a);
	EXPECT_EQ(peek(0x130), 0x77);
	EXPECT_EQ(state()->pf[0x2d], 0x00);
	EXPECT_EQ(reg("PC"), CODE + 9);
	EXPECT_EQ(peek(0), 0x77);
	// P0-P11 stay on chip
	poke(0x100, 0x15);
	EXPECT_EQ(state()->pf[0], 0x15);
	// the plain core keeps P45 in its latch
	start({ 0x22, 0x5a, 0x82, 0x2d }, tms7000_core);
	execute(7 + 10);
	EXPECT_EQ(state()->pf[0x2d], 0x5a);
}

TEST_F(tms7000_test, TakenBranchesCostTwoMore)
{
	struct branch_case
	{
		std::vector<uint8_t> code;
		uint64_t             st;
		int                  cycles;
		uint32_t             pc;
	};
	const branch_case cases[] = {
		{ { 0x66, 0x10 }, 0, 9, CODE + 2 + 0x10 },                // BTJO B,A with A AND B = 1
		{ { 0x16, 0x01, 0x10 }, 0, 9, CODE + 3 + 0x10 },          // BTJO R1,A
		{ { 0x26, 0x01, 0x10 }, 0, 11, CODE + 3 + 0x10 },         // BTJO %1,A
		{ { 0x86, 0x00, 0x10 }, 0, 13, CODE + 3 + 0x10 },         // BTJOP A,P0 (P0 = 01h)
		{ { 0xe2, 0x10 }, 0x20, 7, CODE + 2 + 0x10 },             // JEQ with Z
		{ { 0xe2, 0x10 }, 0x00, 5, CODE + 2 },
	};
	for (const branch_case &c : cases)
	{
		start(c.code);
		poke(0, 0x01);
		poke(1, 0x01);
		poke(0x100, 0x01);
		set_reg("ST", c.st);
		EXPECT_EQ(execute(1), c.cycles) << std::hex << int(c.code[0]);
		EXPECT_EQ(reg("PC"), c.pc) << std::hex << int(c.code[0]);
	}
}

/* ----- instruction tables ----- */

struct op_case
{
	const char *         name;
	std::vector<uint8_t> code;
	std::vector<std::pair<uint32_t, uint8_t>> before;   // bytes of the program space (A = 0, B = 1)
	uint64_t             st_before;
	std::vector<std::pair<uint32_t, uint8_t>> after;
	uint64_t             st_after;
};

const op_case op_cases[] = {
	{ "ADD B,A to 0", { 0x68 }, { { 0, 0xff }, { 1, 0x01 } }, 0, { { 0, 0x00 } }, 0xa0 },
	{ "SUB %n,A equal: C set", { 0x2a, 0x42 }, { { 0, 0x42 } }, 0, { { 0, 0x00 } }, 0xa0 },
	{ "CMP below: C clear", { 0x2d, 0x43 }, { { 0, 0x42 } }, 0x80, { { 0, 0x42 } }, 0x40 },
	{ "SBB with C clear subtracts one more", { 0x6b }, { { 0, 0x05 }, { 1, 0x02 } }, 0x00, { { 0, 0x02 } }, 0x80 },
	{ "MPY %10h,B: high byte not 0", { 0x5c, 0x10 }, { { 1, 0x20 } }, 0, { { 0, 0x02 }, { 1, 0x00 } }, 0x00 },
	{ "MPY %10h,B: Z from the high byte", { 0x5c, 0x10 }, { { 1, 0x0f } }, 0, { { 0, 0x00 }, { 1, 0xf0 } }, 0x20 },
	{ "MPY R2,R3 leaves R3", { 0x4c, 0x02, 0x03 }, { { 2, 0x10 }, { 3, 0x10 } }, 0, { { 0, 0x01 }, { 1, 0x00 }, { 3, 0x10 } }, 0x00 },
	{ "BTJZ R3,A jumps", { 0x17, 0x03, 0x10 }, { { 3, 0x81 }, { 0, 0x80 } }, 0, {}, 0x00 },
	{ "DAC B,A 45+38", { 0x6e }, { { 0, 0x45 }, { 1, 0x38 } }, 0, { { 0, 0x83 } }, 0x40 },
	{ "DAC B,A 99+01", { 0x6e }, { { 0, 0x99 }, { 1, 0x01 } }, 0, { { 0, 0x00 } }, 0xa0 },
	{ "DAC B,A 99+99+C", { 0x6e }, { { 0, 0x99 }, { 1, 0x99 } }, 0x80, { { 0, 0x99 } }, 0xc0 },
	{ "DSB B,A 50-20", { 0x6f }, { { 0, 0x50 }, { 1, 0x20 } }, 0x80, { { 0, 0x30 } }, 0x00 },
	{ "DSB B,A 20-50", { 0x6f }, { { 0, 0x20 }, { 1, 0x50 } }, 0x80, { { 0, 0x70 } }, 0x80 },
	{ "DSB B,A 50-20 with C clear", { 0x6f }, { { 0, 0x50 }, { 1, 0x20 } }, 0x00, { { 0, 0x29 } }, 0x80 },
	{ "DAC R2,A biases A", { 0x1e, 0x02 }, { { 0, 0x0a }, { 2, 0x01 } }, 0, { { 0, 0x0b } }, 0x00 },
	{ "DAC %1,A biases the immediate", { 0x2e, 0x01 }, { { 0, 0x0a } }, 0, { { 0, 0x11 } }, 0x00 },
	{ "INC of FFh", { 0xb3 }, { { 0, 0xff } }, 0, { { 0, 0x00 } }, 0xa0 },
	{ "DEC of 0", { 0xb2 }, { { 0, 0x00 } }, 0, { { 0, 0xff } }, 0x40 },
	{ "CLR A keeps the flags", { 0xb5 }, { { 0, 0x12 } }, 0x50, { { 0, 0x00 } }, 0x50 },
	{ "DECD B of 0100h", { 0xcb }, { { 0, 0x01 }, { 1, 0x00 } }, 0, { { 0, 0x00 }, { 1, 0xff } }, 0xa0 },
	{ "DECD B of 0000h", { 0xcb }, { { 0, 0x00 }, { 1, 0x00 } }, 0, { { 0, 0xff }, { 1, 0xff } }, 0x40 },
	{ "SWAP A of 1Eh", { 0xb7 }, { { 0, 0x1e } }, 0, { { 0, 0xe1 } }, 0xc0 },
	{ "RRC A with C", { 0xbd }, { { 0, 0x01 } }, 0x80, { { 0, 0x80 } }, 0xc0 },
	{ "RLC A of 80h", { 0xbf }, { { 0, 0x80 } }, 0x00, { { 0, 0x00 } }, 0xa0 },
	{ "XCHB R5", { 0xd6, 0x05 }, { { 1, 0x00 }, { 5, 0x34 } }, 0, { { 1, 0x34 }, { 5, 0x00 } }, 0x20 },
	{ "MOVD %1234h,R5", { 0x88, 0x12, 0x34, 0x05 }, {}, 0, { { 4, 0x12 }, { 5, 0x34 } }, 0x00 },
	{ "MOVD %8000h(B),R5 adds B", { 0xa8, 0x80, 0x00, 0x05 }, { { 1, 0x10 } }, 0, { { 4, 0x80 }, { 5, 0x10 } }, 0x40 },
	{ "MOVD R3,R5 with a zero high byte", { 0x98, 0x03, 0x05 }, { { 2, 0x00 }, { 3, 0x77 } }, 0, { { 4, 0x00 }, { 5, 0x77 } }, 0x20 },
	{ "DJNZ A of 1 falls through", { 0xba, 0x10 }, { { 0, 0x01 } }, 0, { { 0, 0x00 } }, 0x20 },
	{ "DJNZ R5 of 0 jumps", { 0xda, 0x05, 0x10 }, { { 5, 0x00 } }, 0, { { 5, 0xff } }, 0x40 },
	{ "MOVP %FFh,P4 sets N though the port ignores it", { 0xa2, 0xff, 0x04 }, {}, 0, {}, 0x40 },
	{ "LDA @FFFFh(B) with B = 1 reads A", { 0xaa, 0xff, 0xff }, { { 0, 0x5a }, { 1, 0x01 } }, 0, { { 0, 0x5a } }, 0x00 },
	{ "SETC sets Z too", { 0x07 }, {}, 0x40, {}, 0xa0 },
	{ "DINT clears the top four", { 0x06 }, {}, 0xff, {}, 0x0f },
};

TEST_F(tms7000_test, InstructionCases)
{
	for (const op_case &c : op_cases)
	{
		start(c.code);
		for (const auto &b : c.before)
			poke(b.first, b.second);
		set_reg("ST", c.st_before);
		execute(1);
		for (const auto &b : c.after)
			EXPECT_EQ(peek(b.first), b.second) << c.name << " at " << b.first;
		EXPECT_EQ(reg("ST"), c.st_after) << c.name;
	}
}

// Each jump by N, Z and C; JPI (E5h) jumps on a result of exactly 0: Z = 1, N = 0.
TEST_F(tms7000_test, JumpConditions)
{
	const uint8_t sts[] = { 0x00, 0x20, 0x40, 0x80, 0xa0 };
	//                              ST: 00     20     40     80     A0
	const bool taken[8][5] = {
		/* JMP */ { true, true, true, true, true },
		/* JN  */ { false, false, true, false, false },
		/* JEQ */ { false, true, false, false, true },
		/* JHS */ { false, false, false, true, true },
		/* JP  */ { true, false, false, true, false },
		/* JPI */ { false, true, false, false, true },
		/* JNZ */ { true, false, true, true, false },
		/* JL  */ { true, true, true, false, false },
	};
	for (uint32_t j = 0; j < 8; j++)
		for (int i = 0; i < 5; i++)
		{
			start({ uint8_t(0xe0 + j), 0x10 });
			set_reg("ST", sts[i]);
			execute(1);
			EXPECT_EQ(reg("PC"), CODE + 2 + (taken[j][i] ? 0x10 : 0)) << std::hex << 0xe0 + j << " ST " << int(sts[i]);
		}
}

TEST_F(tms7000_test, TrapVectors)
{
	for (uint32_t n = 0; n < 24; n++)
	{
		start({ uint8_t(0xff - n) });
		set_reg("ST", 0x50);
		EXPECT_EQ(execute(1), 14);
		EXPECT_EQ(reg("PC"), handler(0xfffe - 2 * n)) << "TRAP " << n;
		EXPECT_EQ(reg("ST"), 0x50u);
		EXPECT_EQ(reg("S"), 0x03u);
		EXPECT_EQ(peek(2), uint8_t((CODE + 1) >> 8));
		EXPECT_EQ(peek(3), uint8_t(CODE + 1));
	}
}

TEST_F(tms7000_test, CallPushesBeforeReadingItsTarget)
{
	// CALL *R3 with S = 1: the return address lands in R2:R3 first
	start({ 0x9e, 0x03 });
	EXPECT_EQ(execute(1), 13);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(reg("S"), 0x03u);
	// then RETS
	start({ 0x8e, 0x30, 0x00 });
	poke(0x3000, 0x0a);
	execute(1);
	EXPECT_EQ(reg("PC"), 0x3000u);
	execute(1);
	EXPECT_EQ(reg("PC"), CODE + 3);
	EXPECT_EQ(reg("S"), 0x01u);
}

TEST_F(tms7000_test, SwapR0ReadsP46OnTheSwapType)
{
	start({ 0xd7, 0x00 }, swap_p46_core);
	poke(0, 0x12);
	poke(0x12e, 0x80);
	EXPECT_EQ(execute(1), 9);
	EXPECT_EQ(peek(0), 0x80);
	EXPECT_EQ(reg("ST"), 0x40u);
	start({ 0xd7, 0x00 });
	poke(0, 0x12);
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(peek(0), 0x21);
}

/* ----- interrupts ----- */

struct irq_case
{
	const char *     name;
	std::vector<int> lines;     // asserted (and cleared again) before the run
	uint8_t          p0;        // enables
	std::vector<uint32_t> vectors;   // taken in order, each routine returning with RETI
};

const irq_case irq_cases[] = {
	{ "INT1", { 0 }, 0x01, { 0xfffc } },
	{ "INT3 from its flag after the line dropped", { 2 }, 0x10, { 0xfff8 } },
	{ "INT1 before INT3", { 2, 0 }, 0x11, { 0xfffc, 0xfff8 } },
	{ "INT2 needs its line", { 1 }, 0x04, {} },
	{ "disabled: only the flag", { 0 }, 0x00, {} },
};

TEST_F(tms7000_test, InterruptPrioritiesFlagsAndVectors)
{
	for (const irq_case &c : irq_cases)
	{
		start({ 0x00, 0x00, 0x00, 0x00 });
		for (uint32_t v : c.vectors)
			poke(handler(v), 0x0b);   // RETI
		poke(0x100, c.p0);
		for (int line : c.lines)
		{
			set_line(line, ASSERT_LINE);
			set_line(line, CLEAR_LINE);
		}
		set_reg("ST", 0x10);
		for (uint32_t v : c.vectors)
		{
			EXPECT_EQ(reg("PC"), handler(v)) << c.name;
			EXPECT_EQ(reg("ST"), 0x00u) << c.name;
			EXPECT_EQ(peek(2), 0x10) << c.name << ": ST pushed";
			execute(1);   // RETI, and the next entry at once
		}
		EXPECT_EQ(reg("PC"), CODE) << c.name;
		if (c.vectors.empty())
		{
			EXPECT_NE(state()->pf[0] & 0x0a, 0) << c.name << ": only the flag";
		}
		else
		{
			EXPECT_EQ(state()->pf[0] & 0x22, 0) << c.name << ": INT1 and INT3 flags cleared on entry";
		}
	}
}

// INT3 loads the capture latch and its flag even while disabled, once per
// assertion; INT2 disabled keeps its flag and its line.
TEST_F(tms7000_test, LinesSetFlagsAndCaptureOnce)
{
	start({});
	poke(0x102, 0x44);
	set_line(TMS7000_IRQ3_LINE, ASSERT_LINE);
	EXPECT_EQ(p(3), 0x44);
	EXPECT_EQ(state()->pf[0], 0x20);
	poke(0x102, 0x55);
	set_line(TMS7000_IRQ3_LINE, ASSERT_LINE);   // no change of state: no capture
	EXPECT_EQ(p(3), 0x44);
	set_line(TMS7000_IRQ3_LINE, CLEAR_LINE);
	EXPECT_EQ(p(3), 0x44) << "clearing captures nothing";
	set_line(TMS7000_IRQ2_LINE, ASSERT_LINE);
	set_reg("ST", 0x10);
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(state()->pf[0], 0x28);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + TMS7000_IRQ2_LINE), 1);
	// enabling INT3 and then EINT takes it from the flag, the line low
	poke(0x100, 0x10);
	load(CODE, { 0x05 });
	set_reg("ST", 0x00);
	EXPECT_EQ(execute(1), 5 + 19);
	EXPECT_EQ(reg("PC"), handler(0xfff8));
	EXPECT_EQ(state()->pf[0] & 0x20, 0);
}

// IDLE stops fetching; an interrupt leaves it in 17 cycles and returns after IDLE.
TEST_F(tms7000_test, IdleIsLeftByAnInterrupt)
{
	start({ 0x01, 0x00 });
	poke(0x100, 0x01);
	set_reg("ST", 0x10);
	EXPECT_EQ(execute(1), 6);
	EXPECT_EQ(execute(40), 48);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(reg("Idle"), 1u);
	int32_t before = state()->icount;
	set_line(TMS7000_IRQ1_LINE, ASSERT_LINE);
	EXPECT_EQ(before - state()->icount, 17) << "the entry from IDLE";
	EXPECT_EQ(reg("PC"), handler(0xfffc));
	EXPECT_EQ(reg("Idle"), 0u);
	EXPECT_EQ(peek(2), 0x10) << "ST before the entry";
	EXPECT_EQ(reg("ST"), 0x00u);
	EXPECT_EQ(peek(3), uint8_t((CODE + 1) >> 8));
	EXPECT_EQ(peek(4), uint8_t(CODE + 1));
	// out of IDLE an entry costs 19
	set_line(TMS7000_IRQ1_LINE, CLEAR_LINE);
	set_reg("ST", 0x10);
	before = state()->icount;
	set_line(TMS7000_IRQ1_LINE, ASSERT_LINE);
	EXPECT_EQ(before - state()->icount, 19);
}

// EINT takes a pending enabled request at once (5 + 19); after POP ST or a
// write to P0 it waits for the start of the next execute call.
TEST_F(tms7000_test, EnablingTakesAPendingRequestAtOnceOnlyAfterEint)
{
	struct enable_case
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint8_t              p0;
		uint8_t              st;
		int                  cycles;
		bool                 at_once;
	};
	const enable_case cases[] = {
		{ "EINT", { 0x05 }, 0x01, 0x00, 5 + 19, true },
		{ "MOVP %01h,P0 with I set", { 0xa2, 0x01, 0x00 }, 0x00, 0x10, 11, false },
		{ "POP ST of I", { 0x08 }, 0x01, 0x00, 6, false },
	};
	for (const enable_case &c : cases)
	{
		start(c.code);
		poke(0x100, c.p0);
		set_line(TMS7000_IRQ1_LINE, ASSERT_LINE);
		set_line(TMS7000_IRQ1_LINE, CLEAR_LINE);
		poke(0x01, 0x10);   // what POP ST pops
		set_reg("ST", c.st);
		EXPECT_EQ(execute(1), c.cycles) << c.name;
		if (!c.at_once)
		{
			EXPECT_EQ(reg("PC"), CODE + c.code.size()) << c.name;
			EXPECT_EQ(reg("ST") & 0x10, 0x10u) << c.name;
			EXPECT_EQ(execute(1), 19 + 4) << c.name << ": the entry, then the handler's NOP";
			EXPECT_EQ(reg("PC"), handler(0xfffc) + 1) << c.name;
			const uint32_t sp = state()->sp;
			EXPECT_EQ(peek(sp - 1), uint8_t((CODE + c.code.size()) >> 8)) << c.name;
			EXPECT_EQ(peek(sp), uint8_t(CODE + c.code.size())) << c.name;
		}
		else
		{
			EXPECT_EQ(reg("PC"), handler(0xfffc)) << c.name;
		}
	}
	// with I clear a P0 write only enables
	start({ 0xa2, 0x01, 0x00 });
	set_line(TMS7000_IRQ1_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1), 11);
	EXPECT_EQ(reg("PC"), CODE + 3);
}

/* ----- timer 1 ----- */

TEST_F(tms7000_test, Timer1CountsWithItsPrescaler)
{
	struct timer_case
	{
		uint8_t reload, control;
		int     period;
	};
	for (const timer_case &c : { timer_case{ 0, 0x80, 16 }, timer_case{ 9, 0x83, 640 } })
	{
		start({});
		for (uint32_t a = CODE; a < CODE + 0x400; a++)
			poke(a, 0x00);   // NOPs of 4 cycles
		poke(0x102, c.reload);
		poke(0x103, c.control);
		const cpu_input_line &int2 = cpu_get_class_data(cpu)->input[TMS7000_IRQ2_LINE];
		std::vector<int> requests;   // the cycles of the INT2 requests
		for (int cycle = 4; cycle <= 5 * c.period; cycle += 4)
		{
			const int32_t queued = int2.queue_count;
			execute(4);
			if (int2.queue_count != queued)
				requests.push_back(cycle);
		}
		ASSERT_GE(requests.size(), 4u) << "period " << c.period;
		for (size_t i = 1; i < requests.size(); i++)
			EXPECT_EQ(requests[i] - requests[i - 1], c.period);
		// the request is an INT2 on its line: the flag, and the count reloaded
		set_line(TMS7000_IRQ2_LINE, ASSERT_LINE);
		EXPECT_EQ(state()->pf[0] & 0x08, 0x08);
	}
	// stopped: nothing counts
	start({});
	poke(0x102, 0x05);
	execute(400);
	EXPECT_EQ(p(2), 0x05);
}

/* ----- lengths ----- */

bool leaves_pc(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	return o == 0x0a || o == 0x0b || o == 0x8c || o == 0x9c || o == 0xac || o == 0x8e || o == 0x9e || o == 0xae ||
	       o == 0x01 || o >= 0xe0 || o == 0x05;
}

TEST_F(tms7000_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x00, 0x00, 0x00 };   // BTJ masks of 0: no branch
	plan.branches = leaves_pc;
	plan.address = CODE;
	plan.minimum = 256 - 32 - 10;
	check_pc_advance(plan);
}

} // namespace
