// The V810 core on a test machine: 1 MB of RAM at 0, mirrored up to the
// reset address, and a recording 32-bit I/O space. Hand-encoded programs
// (every instruction checked against our disassembler), the PSW rules as
// tables of cases, the floating-point group against the host's single
// precision, and the absence of interrupts and exceptions.
#include "cputest.h"
#include "emu/cpu/v810/v810.h"
#include "emu/cpu/v810/v810dasm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- the machine ----- */

struct port_access
{
	bool     write;
	uint32_t address;
	uint32_t value;
	uint32_t mask;
	bool operator==(const port_access &o) const
	{
		return write == o.write && address == o.address && value == o.value && mask == o.mask;
	}
};

std::vector<port_access> port_log;
uint32_t port_input = 0;

uint32_t ports_r(address_space *, offs_t offset, uint32_t mask)
{
	port_log.push_back({ false, offset * 4, port_input & mask, mask });
	return port_input & mask;
}

void ports_w(address_space *, offs_t offset, uint32_t data, uint32_t mask)
{
	port_log.push_back({ true, offset * 4, data & mask, mask });
}

ADDRESS_MAP_START(v810_program_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0xfffff) AM_MIRROR(0xfff00000) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(v810_io_map, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r, ports_w)
ADDRESS_MAP_END

MCONFIG_START(v810_config)
	MCONFIG_CPU_ADD("maincpu", v810_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, v810_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, v810_io_map)
MCONFIG_END

constexpr game_driver v810_driver = make_test_driver("v810test", v810_config);

// The fixture's own machine (RAM over 1 MB) serves the PC advance check.
const cpu_test_core v810_core = { v810_get_info, 20000000, 20, 32, 0, nullptr, 0x1000, {}, ASM_Z80 };

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t Z = V810_Z, S = V810_S, OV = V810_OV, CY = V810_CY;

/* ----- encoding ----- */

// Format I/II: opcode, reg2, reg1 (or imm5); the 32-bit forms add h2.
constexpr uint16_t op(uint32_t opcode, uint32_t reg2, uint32_t reg1)
{
	return uint16_t((opcode << 10) | ((reg2 & 31) << 5) | (reg1 & 31));
}
constexpr uint16_t bcond(uint32_t cond, int32_t disp) { return uint16_t(0x8000 | (cond << 9) | (uint32_t(disp) & 0x1ff)); }
std::vector<uint16_t> op32(uint32_t opcode, uint32_t reg2, uint32_t reg1, uint32_t h2)
{
	return { op(opcode, reg2, reg1), uint16_t(h2) };
}
std::vector<uint16_t> jump26(uint32_t opcode, int32_t disp)
{
	const uint32_t d = uint32_t(disp) & 0x3ffffff;
	return { uint16_t((opcode << 10) | (d >> 16)), uint16_t(d) };
}
std::vector<uint16_t> fp(uint32_t sub, uint32_t reg2, uint32_t reg1) { return { op(0x3e, reg2, reg1), uint16_t(sub << 10) }; }

struct line
{
	std::vector<uint16_t> h;
	const char *          text;   // what the disassembler shows at its address
};

class v810_test : public cpu_test
{
protected:
	v810_test() : cpu_test(v810_core) {}

	void start()
	{
		port_log.clear();
		port_input = 0;
		boot(&v810_driver);
	}
	v810_state *state() { return context<v810_state>(); }
	uint32_t &r(int n) { return state()->reg[n]; }
	uint32_t &psw() { return state()->reg[V810_SYSREG + 5]; }
	uint32_t &pc() { return state()->reg[V810_PCREG]; }

	void halfwords(uint32_t at, const std::vector<uint16_t> &h)
	{
		for (size_t i = 0; i < h.size(); i++)
			memory_write_word_32le(program, offs_t(at + 2 * i), h[i]);
	}
	uint32_t word(uint32_t at) { return memory_read_dword_32le(program, at); }

	// Loads the lines from at on, each checked against the disassembler:
	// its text and its length.
	void assemble(uint32_t at, const std::vector<line> &lines)
	{
		for (const line &l : lines)
		{
			uint8_t bytes[4] = {};
			for (size_t i = 0; i < l.h.size(); i++)
			{
				bytes[2 * i] = uint8_t(l.h[i]);
				bytes[2 * i + 1] = uint8_t(l.h[i] >> 8);
			}
			char text[DASM_BUFFER_SIZE];
			const uint32_t result = v810_disassemble(nullptr, text, at, bytes, bytes, 0);
			EXPECT_STREQ(text, l.text) << std::hex << at;
			EXPECT_EQ(result & DASM_LENGTH_MASK, 2 * l.h.size()) << l.text;
			halfwords(at, l.h);
			at += uint32_t(2 * l.h.size());
		}
	}

	// One instruction at CODE from the given PSW; returns its cycles.
	int32_t run_one(const std::vector<uint16_t> &h, uint32_t flags = 0)
	{
		halfwords(CODE, h);
		pc() = CODE;
		psw() = flags;
		return step();
	}
};

/* ----- reset, texts and the frame ----- */

TEST_F(v810_test, ResetStartsAtTheTopWithInterruptsDisabled)
{
	start();
	EXPECT_EQ(reg(V810_PC), 0xfffffff0u);
	EXPECT_EQ(reg(V810_PSW), 0x8000u);
	EXPECT_EQ(reg(V810_ECR), 0xfff0u);
	EXPECT_EQ(reg(REG_GENSP), 0u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "...I....");

	// the first halfword comes from FFFFFFF0h (the mirror of FFFF0h): a JR to 1000h
	assemble(0xfffffff0, { { jump26(0x2a, 0x1010), "JR 1000" } });
	assemble(CODE, { { { op(0x10, 7, 5) }, "MOV 5,R7" } });
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(reg(V810_PC), 0x1000u);
	EXPECT_EQ(reg(REG_GENPCBASE), 0xfffffff0u);
	step();
	EXPECT_EQ(r(7), 5u);

	// texts
	set_reg(V810_SP, 0x1234);
	set_reg(V810_R0 + 10, 0xabcdef01);
	set_reg(V810_ADTRE, 0x55);
	set_reg(V810_PSW, 0x7000f);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_SP), "SP :00001234");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_R0 + 1), "R1 :00000000");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_R0 + 10), "R10:ABCDEF01");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_ECR), "ECR  :0000FFF0");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_ADTRE), "ADTRE:00000055");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V810_PC), "PC:00001002");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "ANE.CVSZ");
	EXPECT_EQ(reg(REG_GENSP), 0x1234u);

	// a slice of no cycles runs nothing
	EXPECT_EQ(execute(0), 0);
	EXPECT_EQ(execute(-5), 0);
	EXPECT_EQ(reg(V810_PC), 0x1002u);
}

/* ----- programs ----- */

// Sums 10 down to 1 in a loop, calls a subroutine that multiplies by four,
// then stores, loads and moves through the ports.
TEST_F(v810_test, ProgramWithLoopCallMemoryAndPorts)
{
	start();
	assemble(CODE, {
		{ op32(0x28, 1, 0, 10), "MOVEA A, R0, R1" },                // 1000
		{ { op(0x10, 2, 0) }, "MOV 0,R2" },                         // 1004
		{ { op(0x01, 2, 1) }, "ADD R1,R2" },                        // 1006 loop
		{ { op(0x11, 1, 0x1f) }, "ADD FFFFFFFF,R1" },               // 1008
		{ { bcond(10, -4) }, "BNE 1006" },                          // 100A
		{ jump26(0x2b, 0x30), "JAL 103C" },                         // 100C
		{ op32(0x2f, 5, 0, 2), "MOVHI 2, R0, R5" },                 // 1010
		{ op32(0x37, 2, 5, 0), "STW R2, 0[R5]" },                   // 1014
		{ op32(0x28, 4, 0, 0xff80), "MOVEA FFFFFF80, R0, R4" },     // 1018
		{ op32(0x34, 4, 5, 4), "STB R4, 4[R5]" },                   // 101C
		{ op32(0x30, 6, 5, 4), "LDB 4[R5], R6" },                   // 1020
		{ op32(0x31, 8, 5, 5), "LDH 5[R5], R8" },                   // 1024 (at 4)
		{ op32(0x3f, 2, 0, 0x13), "OUTW R2, 13[R0]" },              // 1028 (at 10)
		{ op32(0x38, 7, 0, 0x21), "INB 21[R0], R7" },               // 102C
		{ op32(0x3d, 4, 0, 0x22), "OUTH R4, 22[R0]" },              // 1030
		{ { bcond(5, 0) }, "BR 1034" },                             // 1034 end
	});
	assemble(0x103c, {
		{ { op(0x14, 2, 2) }, "SHL 2,R2" },
		{ { op(0x06, 0, 31) }, "JMP [R31]" },
	});
	port_input = 0x12345678;
	pc() = CODE;
	for (int i = 0; i < 200 && pc() != 0x1034; i++)
		step();
	EXPECT_EQ(pc(), 0x1034u);
	EXPECT_EQ(r(1), 0u);
	EXPECT_EQ(r(2), 220u);
	EXPECT_EQ(r(31), 0x1010u);
	EXPECT_EQ(word(0x20000), 220u);
	EXPECT_EQ(word(0x20004), 0x80u);
	EXPECT_EQ(r(6), 0xffffff80u);   // LD.B sign-extends
	EXPECT_EQ(r(8), 0x80u);         // the halfword at 20004h
	EXPECT_EQ(r(7), 0x56u);         // IN.B zero-extends, from byte 1 of the word
	const std::vector<port_access> expected = {
		{ true, 0x10, 220, 0xffffffff },
		{ false, 0x20, 0x00005600, 0x0000ff00 },
		{ true, 0x20, 0xff800000, 0xffff0000 },
	};
	EXPECT_EQ(port_log, expected);
	EXPECT_TRUE(logged().empty());
}

// The PC moves by the disassembler's length for every opcode that does not
// branch.
TEST_F(v810_test, PcAdvance)
{
	pc_advance_plan plan;
	for (uint32_t w = 0; w < 0x10000; w += 0x0b)
		plan.opcodes.push_back({ uint8_t(w), uint8_t(w >> 8) });
	plan.filler = { 0x00, 0x00 };
	plan.branches = [](const std::vector<uint8_t> &o) {
		const uint32_t opcode = o[1] >> 2;
		return opcode == 0x06 || (opcode >= 0x20 && opcode <= 0x27) || opcode == 0x2a || opcode == 0x2b;
	};
	plan.address = 0x1000;
	plan.minimum = 4000;
	check_pc_advance(plan);
}

/* ----- integer rules ----- */

struct alu_case
{
	const char *          name;
	std::vector<uint16_t> code;
	uint32_t              r1, r2, psw_before;
	uint32_t              r2_after, psw_after;
	uint32_t              r30_after = 0;   // checked where the instruction writes R30
};

TEST_F(v810_test, IntegerFlagRules)
{
	const uint32_t ALL = Z | S | OV | CY;
	// clang-format off
	const alu_case cases[] = {
		{ "ADD overflow", { op(0x01, 2, 1) }, 1, 0x7fffffff, CY | Z, 0x80000000, S | OV },
		{ "ADD carry to 0", { op(0x01, 2, 1) }, 1, 0xffffffff, 0, 0, Z | CY },
		{ "ADD imm5 -1", { op(0x11, 2, 0x1f) }, 0, 5, 0, 4, CY },
		{ "ADDI", op32(0x29, 2, 1, 0x8000), 0x8000, 0x55, 0, 0, Z | CY },
		{ "SUB equal", { op(0x02, 2, 1) }, 7, 7, S | CY, 0, Z },
		{ "SUB borrow", { op(0x02, 2, 1) }, 8, 7, 0, 0xffffffff, S | CY },
		{ "SUB overflow", { op(0x02, 2, 1) }, 1, 0x80000000, 0, 0x7fffffff, OV },
		{ "SUB negative overflow", { op(0x02, 2, 1) }, 0x80000000, 0, 0, 0x80000000, S | OV | CY },
		{ "CMP stores nothing", { op(0x03, 2, 1) }, 8, 7, 0, 7, S | CY },
		{ "CMP imm5 1F is -1", { op(0x13, 2, 0x1f) }, 0, 0xffffffff, CY, 0xffffffff, Z },
		{ "OR", { op(0x0c, 2, 1) }, 0x80000000, 1, OV | CY, 0x80000001, S | CY },
		{ "AND to 0", { op(0x0d, 2, 1) }, 0xf0, 0x0f, OV, 0, Z },
		{ "XOR equal", { op(0x0e, 2, 1) }, 0x1234, 0x1234, S, 0, Z },
		{ "NOT", { op(0x0f, 2, 1) }, 0x7fffffff, 0, 0, 0x80000000, S },
		{ "ORI keeps S clear", op32(0x2c, 2, 1, 0x0001), 0x80000000, 0, S, 0x80000001, 0 },
		{ "ANDI keeps the low 16 bits", op32(0x2d, 2, 1, 0xffff), 0xffff8001, 0, S | OV, 0x8001, 0 },
		{ "XORI to 0", op32(0x2e, 2, 1, 0x00ff), 0xff, 0, 0, 0, Z },
		{ "MOVHI leaves PSW", op32(0x2f, 2, 1, 0x1234), 0x00000010, 0, ALL, 0x12340010, ALL },
		{ "MOVEA leaves PSW", op32(0x28, 2, 1, 0xfffe), 0x10, 0, Z, 0x0e, Z },
		{ "SETF equal", { op(0x12, 2, 0x19) }, 0, 0, CY | Z, 1, CY | Z },
		{ "SETF not equal", { op(0x12, 2, 0x19) }, 0, 5, CY, 0, CY },
		{ "SETF compares the low four bits", { op(0x12, 2, 0x16) }, 0, 5, OV | S | 0x8000, 1, OV | S | 0x8000 },
		// shifts
		{ "SHL last bit out", { op(0x04, 2, 1) }, 4, 0x18000001, OV, 0x80000010, S | CY },
		{ "SHL imm to 0", { op(0x14, 2, 1) }, 0, 0x80000000, 0, 0, Z | CY },
		{ "SHL register 0 keeps Z, S", { op(0x04, 2, 1) }, 32, 5, Z | S | OV | CY, 5, Z | S },
		{ "SHL imm 0 sets Z, S", { op(0x14, 2, 0) }, 0, 0x80000000, Z | OV | CY, 0x80000000, S },
		{ "SHR", { op(0x05, 2, 1) }, 1, 0x80000001, 0, 0x40000000, CY },
		{ "SHR register 0 sets Z, S", { op(0x05, 2, 1) }, 0, 0, S | CY, 0, Z },
		{ "SAR fills the sign", { op(0x17, 2, 4) }, 0, 0x80000018, 0, 0xf8000001, S | CY },
		{ "SAR by 31", { op(0x07, 2, 1) }, 63, 0x40000000, 0, 0, Z | CY },
		// multiply and divide
		{ "MUL -1 x 1: a high word not 0", { op(0x08, 2, 1) }, 1, 0xffffffff, 0, 0xffffffff, S | OV | CY, 0xffffffff },
		{ "MUL overflows", { op(0x08, 2, 1) }, 0x10000, 0x10000, 0, 0, OV | CY, 1 },
		{ "MUL into bit 31 of the low word", { op(0x08, 2, 1) }, 0x8000, 0x10000, 0, 0x80000000, 0, 0 },
		{ "MUL 0", { op(0x08, 2, 1) }, 0, 5, S | OV | CY, 0, Z, 0 },
		{ "MULU high word", { op(0x0a, 2, 1) }, 0xffffffff, 2, 0, 0xfffffffe, OV | CY, 1 },
		{ "MULU high bit 31", { op(0x0a, 2, 1) }, 0xffffffff, 0xffffffff, Z, 1, S | OV | CY, 0xfffffffe },
		{ "MULU fits", { op(0x0a, 2, 1) }, 3, 5, 0, 15, 0, 0 },
		{ "DIV truncates toward 0", { op(0x09, 2, 1) }, 2, uint32_t(-7), CY, uint32_t(-3), S | CY, uint32_t(-1) },
		{ "DIV 80000000 by -1", { op(0x09, 2, 1) }, 0xffffffff, 0x80000000, 0, 0x80000000, S | OV, 0 },
		{ "DIV exact", { op(0x09, 2, 1) }, 5, 5, S, 1, 0, 0 },
		{ "DIVU", { op(0x0b, 2, 1) }, 2, 0xffffffff, 0, 0x7fffffff, 0, 1 },
		{ "DIVU to 0", { op(0x0b, 2, 1) }, 9, 8, S, 0, Z, 8 },
	};
	// clang-format on
	start();
	for (const alu_case &c : cases)
	{
		r(1) = c.r1;
		r(2) = c.r2;
		r(30) = 0xdeadbeef;
		run_one(c.code, c.psw_before);
		EXPECT_EQ(r(2), c.r2_after) << c.name;
		EXPECT_EQ(psw(), c.psw_after) << c.name;
		const uint32_t opcode = c.code[0] >> 10;
		if (opcode >= 0x08 && opcode <= 0x0b)
			EXPECT_EQ(r(30), c.r30_after) << c.name;
		else
			EXPECT_EQ(r(30), 0xdeadbeefu) << c.name;
	}
}

TEST_F(v810_test, DivisionByZeroChangesNothing)
{
	start();
	for (uint32_t opcode : { 0x09u, 0x0bu })
	{
		r(1) = 0;
		r(2) = 1234;
		r(30) = 99;
		EXPECT_EQ(run_one({ op(opcode, 2, 1) }, S | CY | 0x8000), 3);
		EXPECT_EQ(r(2), 1234u);
		EXPECT_EQ(r(30), 99u);
		EXPECT_EQ(psw(), S | CY | 0x8000u);
		EXPECT_EQ(pc(), CODE + 2);
	}
	EXPECT_TRUE(logged().empty());
}

// R0 reads 0 and is never written; flags are still computed.
TEST_F(v810_test, WritesToR0AreDiscarded)
{
	start();
	const std::vector<std::vector<uint16_t>> writes = {
		{ op(0x00, 0, 1) }, { op(0x01, 0, 1) }, { op(0x10, 0, 5) }, { op(0x0f, 0, 1) }, { op(0x1d, 0, 5) },
		op32(0x28, 0, 1, 1), op32(0x2f, 0, 1, 1), op32(0x33, 0, 0, 0x100), op32(0x38, 0, 0, 0),
		fp(4, 0, 1), { op(0x08, 0, 1) },
	};
	for (const auto &w : writes)
	{
		r(0) = 0;
		r(1) = 0x3f800000;
		run_one(w, 0x8000);
		EXPECT_EQ(r(0), 0u) << std::hex << w[0];
	}
	// register field 0 as an operand reads 0 even if the array held something
	r(0) = 77;
	r(2) = 5;
	run_one({ op(0x01, 2, 0) });
	EXPECT_EQ(r(2), 5u);
	EXPECT_EQ(psw(), 0u);
	// AND with reg2 field 0
	r(1) = 0xffffffff;
	run_one({ op(0x0d, 0, 1) }, S | OV);
	EXPECT_EQ(psw(), Z);
}

// Every condition over every combination of the four flags, by its definition.
TEST_F(v810_test, BcondOverAllSixteenConditions)
{
	const auto holds = [](uint32_t cond, uint32_t f) {
		const bool z = f & Z, s = f & S, ov = f & OV, cy = f & CY;
		const bool lt = s != ov;
		const bool table[16] = { ov, cy, z, cy || z, s, true, lt, lt || z, !ov, !cy, !z, !(cy || z), !s, false, !lt,
			                     !(lt || z) };
		return table[cond];
	};
	start();
	for (uint32_t cond = 0; cond < 16; cond++)
		for (uint32_t f = 0; f < 16; f++)
		{
			EXPECT_EQ(run_one({ bcond(cond, -0x20) }, f | 0x8000), 3);
			EXPECT_EQ(pc(), holds(cond, f) ? CODE - 0x20 : CODE + 2) << "cond " << cond << " flags " << f;
			EXPECT_EQ(psw(), f | 0x8000);
		}
	// the largest forward displacement
	run_one({ bcond(5, 0xfe) });
	EXPECT_EQ(pc(), CODE + 0xfe);
}

TEST_F(v810_test, JumpsAndLinks)
{
	start();
	r(31) = 0;
	EXPECT_EQ(run_one(jump26(0x2b, -0x1000)), 5);
	EXPECT_EQ(pc(), 0u);
	EXPECT_EQ(r(31), CODE + 4);
	EXPECT_EQ(run_one(jump26(0x2a, 0x1ffffff)), 5);   // bit 0 of the target dropped
	EXPECT_EQ(pc(), (CODE + 0x1ffffffu) & ~1u);
	EXPECT_EQ(r(31), CODE + 4);
	r(9) = 0x2345;
	EXPECT_EQ(run_one({ op(0x06, 0, 9) }), 5);
	EXPECT_EQ(pc(), 0x2344u);
}

TEST_F(v810_test, SystemRegisterMovesAndInterruptFlag)
{
	start();
	r(4) = 0xffffffff;
	run_one({ op(0x1c, 4, 24) });   // LDSR R4, CHCW: stored unmasked
	EXPECT_EQ(reg(V810_CHCW), 0xffffffffu);
	run_one({ op(0x1d, 5, 24) });   // STSR CHCW, R5
	EXPECT_EQ(r(5), 0xffffffffu);
	r(4) = 0x7000f;
	run_one({ op(0x1c, 4, 5) }, 0);   // LDSR R4, PSW
	EXPECT_EQ(psw(), 0x7000fu);
	set_reg(V810_EIPC, 0x12345678);   // set-info too
	run_one({ op(0x1d, 6, 0) });
	EXPECT_EQ(r(6), 0x12345678u);
	run_one({ op(0x1e, 0, 0) }, 0x5);   // SEI
	EXPECT_EQ(psw(), 0x8005u);
	run_one({ op(0x16, 0, 0) }, 0x8005);   // CLI
	EXPECT_EQ(psw(), 0x5u);
}

/* ----- floating point ----- */

uint32_t bits(float f)
{
	uint32_t v;
	std::memcpy(&v, &f, 4);
	return v;
}

float value(uint32_t v)
{
	float f;
	std::memcpy(&f, &v, 4);
	return f;
}

// The four operations on pairs of values, against the host's single
// precision; a NaN result only needs to be a NaN.
TEST_F(v810_test, FloatingPointMatchesHostSinglePrecision)
{
	std::vector<float> values = { 0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 3.0f, 1e30f, -1e30f, 1e-38f, 1.5e-45f, INFINITY,
		                          -INFINITY, NAN, 16777217.0f, 0.333333f, -7.25f };
	uint32_t seed = 12345;
	for (int i = 0; i < 40; i++)
	{
		seed = seed * 1103515245u + 12345u;
		const uint32_t v = seed ^ (seed >> 7);
		if (!std::isnan(value(v)))
			values.push_back(value(v));
	}
	start();
	for (float a : values)
		for (float b : values)
		{
			const float results[4] = { b + a, b - a, b * a, a != 0.0f ? b / a : b };
			for (uint32_t i = 0; i < 4; i++)
			{
				r(1) = bits(a);
				r(2) = bits(b);
				EXPECT_EQ(run_one(fp(4 + i, 2, 1), CY), 4);
				const float want = results[i];
				const uint32_t cy = i == 1 ? (a > b ? CY : 0) : CY;
				const uint32_t flags = (want == 0.0f ? Z : 0) | (want < 0.0f ? S : 0) | cy;
				if (std::isnan(want))
					EXPECT_TRUE(std::isnan(value(r(2)))) << i << ": " << b << ", " << a;
				else
					EXPECT_EQ(r(2), bits(want)) << i << ": " << b << ", " << a;
				EXPECT_EQ(psw(), flags) << i << ": " << b << ", " << a;
				EXPECT_EQ(pc(), CODE + 4);
			}
			// CMPF.S: flags of reg2 - reg1, nothing stored
			r(1) = bits(a);
			r(2) = bits(b);
			run_one(fp(0, 2, 1), OV);
			const float d = b - a;
			EXPECT_EQ(r(2), bits(b));
			EXPECT_EQ(psw(), (d == 0.0f ? Z : 0) | (d < 0.0f ? S : 0) | (a > b ? CY : 0)) << b << " cmp " << a;
		}
}

TEST_F(v810_test, Conversions)
{
	struct conversion
	{
		uint32_t sub, in, out, flags;
	};
	// clang-format off
	const conversion cases[] = {
		// CVT.WS converts an unsigned integer; S stays clear
		{ 2, 0xffffffff, bits(4294967296.0f), 0 },
		{ 2, 0x80000000, bits(2147483648.0f), 0 },
		{ 2, 0x7fffffff, bits(2147483648.0f), 0 },
		{ 2, 16777217, bits(16777216.0f), 0 },   // to nearest, even
		{ 2, 0, 0, Z },
		// CVT.SW and TRNC.SW truncate toward 0, saturating
		{ 3, bits(-2.75f), uint32_t(-2), S },
		{ 11, bits(2.75f), 2, 0 },
		{ 3, bits(0.5f), 0, 0 },
		{ 3, bits(-0.0f), 0, Z },
		{ 3, bits(2147483520.0f), 2147483520u, 0 },
		{ 3, bits(-2147483648.0f), 0x80000000u, S },
		{ 3, bits(2147483648.0f), 0x7fffffff, 0 },
		{ 11, bits(-3e9f), 0x80000000u, S },
		{ 3, bits(INFINITY), 0x7fffffff, 0 },
		{ 11, bits(-INFINITY), 0x80000000u, S },
		{ 3, bits(NAN), 0x7fffffff, 0 },
		{ 11, 0xffc00001, 0x7fffffff, 0 },   // a negative NaN
	};
	// clang-format on
	start();
	for (const conversion &c : cases)
	{
		r(1) = c.in;
		r(2) = 0x5555;
		run_one(fp(c.sub, 2, 1), OV | CY);
		EXPECT_EQ(r(2), c.out) << c.sub << " of " << std::hex << c.in;
		EXPECT_EQ(psw(), c.flags | CY) << c.sub << " of " << std::hex << c.in;
	}
	// reg1 field 0 is +0.0
	r(2) = 9;
	run_one(fp(3, 2, 0), S);
	EXPECT_EQ(r(2), 0u);
	EXPECT_EQ(psw(), Z);
	// the sub-operations without an effect cost the same and change nothing
	for (uint32_t sub : { 1u, 8u, 9u, 10u, 12u, 63u })
	{
		r(2) = 9;
		EXPECT_EQ(run_one(fp(sub, 2, 1), S), 4);
		EXPECT_EQ(r(2), 9u);
		EXPECT_EQ(psw(), S);
	}
}

/* ----- no interrupts, no exceptions ----- */

// The input lines are reported but ignored; TRAP and RETI are unknown
// opcodes, logged and skipped; HALT only logs. Interrupts come with the first
// system that uses the chip.
TEST_F(v810_test, NoInterruptsOrExceptions)
{
	start();
	assemble(CODE, {
		{ { op(0x18, 0, 5) }, "TRAP 5" },
		{ { op(0x19, 0, 0) }, "RETI" },
		{ { op(0x1a, 0, 0) }, "HALT" },
		{ op32(0x3a, 2, 1, 0x10), "CAXI 10[R1], R2" },
		{ { op(0x11, 7, 1) }, "ADD 1,R7" },
		{ { op(0x36, 0, 0) }, "Unk 0x36" },
	});
	pc() = CODE;
	psw() = 0;
	r(7) = 0;
	set_line(0, ASSERT_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	for (int line = 1; line < 9; line++)
		set_line(line, ASSERT_LINE);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 0), 0);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + NMI_LINE), 0);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 9);
	// 3 + 3 + 3 + 3 + 3 + 3 cycles, straight through
	EXPECT_EQ(execute(18), 18);
	EXPECT_EQ(pc(), CODE + 14);
	EXPECT_EQ(r(7), 1u);
	EXPECT_EQ(reg(V810_EIPC), 0u);
	EXPECT_EQ(reg(V810_ECR), 0xfff0u);
	EXPECT_EQ(psw(), 0u);
	EXPECT_TRUE(acks().empty());
	const std::vector<std::string> expected = {
		"V810: Unknown opcode 6005 @ 1000\n",
		"V810: Unknown opcode 6400 @ 1002\n",
		"V810: HALT @ 1004\n",
		"V810: Unknown opcode d800 @ 100c\n",
	};
	EXPECT_EQ(logged(), expected);
	// the second halfword of an unknown 32-bit form runs as the next opcode
	halfwords(CODE, { op(0x32, 0, 0), op(0x11, 7, 2) });
	pc() = CODE;
	execute(6);
	EXPECT_EQ(r(7), 3u);
	// an unknown opcode run again and again (code in unmapped space) logs its first run only
	const size_t lines = logged().size();
	halfwords(CODE, { op(0x32, 0, 0), op(0x36, 0, 0), bcond(5, -4) });
	pc() = CODE;
	execute(6000);
	EXPECT_EQ(logged().size(), lines);
}

// The loads and stores align their addresses by the access width.
TEST_F(v810_test, AccessesAreAligned)
{
	start();
	memory_write_dword_32le(program, 0x3000, 0x87654321);
	r(1) = 0x3003;
	run_one(op32(0x33, 2, 1, 0));   // LD.W 0[R1] reads 3000h
	EXPECT_EQ(r(2), 0x87654321u);
	run_one(op32(0x31, 2, 1, 0));   // LD.H 0[R1] reads 3002h, sign-extended
	EXPECT_EQ(r(2), 0xffff8765u);
	EXPECT_EQ(run_one(op32(0x30, 2, 1, 0xffff)), 6);   // LD.B -1[R1] reads 3002h
	EXPECT_EQ(r(2), 0x65u);
	r(2) = 0xaabbccdd;
	run_one(op32(0x35, 2, 1, 0x11));   // ST.H at 3014h
	EXPECT_EQ(word(0x3014), 0x0000ccddu);
	run_one(op32(0x37, 2, 1, 0x11));   // ST.W at 3014h
	EXPECT_EQ(word(0x3014), 0xaabbccddu);
	port_input = 0x89abcdef;
	run_one(op32(0x39, 2, 0, 0x43));   // IN.H at 42h, zero-extended
	EXPECT_EQ(r(2), 0x89abu);
	run_one(op32(0x3b, 2, 0, 0x43));   // IN.W at 40h
	EXPECT_EQ(r(2), 0x89abcdefu);
	run_one(op32(0x3c, 2, 0, 0x45));   // OUT.B at 45h
	const std::vector<port_access> expected = {
		{ false, 0x40, 0x89ab0000, 0xffff0000 },
		{ false, 0x40, 0x89abcdef, 0xffffffff },
		{ true, 0x44, 0x0000ef00, 0x0000ff00 },
	};
	EXPECT_EQ(port_log, expected);
}

} // namespace
