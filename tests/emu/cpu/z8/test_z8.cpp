// The Z8 core on a test machine per device type (program RAM above the
// internal ROM, data-space RAM, the recording port space): hand-encoded
// programs checked against the disassembler's lengths, the flag rows of the
// arithmetic, decimal adjust and rotates, working-register addressing, the
// cycle table, ports, timers, both stacks and interrupt priority and nesting.
#include "cputest.h"

#include "emu/addrmap.h"
#include "emu/cpu/z8/z8.h"
#include "emu/cpu/z8/z8dasm.h"
#include "emu/mconfig.h"
#include "emu/memdirect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(z8_test_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(z8_test_data, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

#define Z8_TEST_MACHINE(name, get_info) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 8000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z8_test_program) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, z8_test_data) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cputest_io_map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
Z8_TEST_MACHINE(z8601, z8601_get_info)
Z8_TEST_MACHINE(ub8830d, ub8830d_get_info)
Z8_TEST_MACHINE(z8611, z8611_get_info)
#undef Z8_TEST_MACHINE

const cpu_test_core z8_core = { z8601_get_info, 8000000, 16, 8, 2, nullptr, 0x000c, {}, ASM_Z80 };

constexpr uint8_t C = Z8_FLAG_C, Z = Z8_FLAG_Z, S = Z8_FLAG_S, V = Z8_FLAG_V, D = Z8_FLAG_D, H = Z8_FLAG_H;

class z8_test : public cpu_test
{
protected:
	z8_test() : cpu_test(z8_core) {}

	// Boots the variant and puts code where reset leaves PC (000Ch).
	void start(const game_driver &driver, const std::vector<uint8_t> &code = {})
	{
		boot(&driver);
		put(0x000c, code);
	}
	// Bytes into program memory, the internal ROM included.
	void put(uint32_t address, const std::vector<uint8_t> &bytes)
	{
		for (size_t i = 0; i < bytes.size(); i++)
		{
			uint8_t *p = static_cast<uint8_t *>(memory_get_read_ptr(program, offs_t(address + i)));
			ASSERT_NE(p, nullptr) << std::hex << address + i;
			*p = bytes[i];
		}
	}
	z8_state *state() { return context<z8_state>(); }
	uint8_t r(uint8_t a) { return state()->r[a]; }
	uint8_t data(offs_t a) { return memory_read_byte_8le(device_get_space(cpu, ADDRESS_SPACE_DATA), a); }
	void set_data(offs_t a, uint8_t v) { memory_write_byte_8le(device_get_space(cpu, ADDRESS_SPACE_DATA), a, v); }
	void steps(int n)
	{
		for (int i = 0; i < n; i++)
			step();
	}
};

/* ----- the flag rows ----- */

struct flag_row
{
	const char *         name;
	uint8_t              d, s, flags_in;
	std::vector<uint8_t> op;   // instructions on R0 (and R1)
	int                  instructions;
	uint8_t              q, flags_out;
};

// SRP #10h / LD R0,#d / LD R1,#s / LD FLAGS,#f / the instructions.
const flag_row flag_rows[] = {
	{ "ADD 01+80 takes 80h unsigned", 0x01, 0x80, 0, { 0x02, 0x01 }, 1, 0x81, S },
	{ "ADD 80+80 carries and overflows", 0x80, 0x80, 0, { 0x02, 0x01 }, 1, 0x00, C | Z | V },
	{ "ADD 0F+01 half-carries", 0x0f, 0x01, 0, { 0x02, 0x01 }, 1, 0x10, H },
	{ "ADD 7F+01 overflows", 0x7f, 0x01, 0, { 0x02, 0x01 }, 1, 0x80, S | V | H },
	{ "ADD clears D", 0x01, 0x01, D, { 0x02, 0x01 }, 1, 0x02, 0 },
	{ "ADC FF+00+C", 0xff, 0x00, C, { 0x12, 0x01 }, 1, 0x00, C | Z | H },
	{ "SUB 5-3: no borrow", 0x05, 0x03, C, { 0x22, 0x01 }, 1, 0x02, D },
	{ "SUB 3-5 borrows", 0x03, 0x05, 0, { 0x22, 0x01 }, 1, 0xfe, C | S | D | H },
	{ "SUB 80-01 overflows", 0x80, 0x01, 0, { 0x22, 0x01 }, 1, 0x7f, V | D | H },
	{ "SBC 5-3-C", 0x05, 0x03, C, { 0x32, 0x01 }, 1, 0x01, D },
	{ "SBC 0-0-C borrows", 0x00, 0x00, C, { 0x32, 0x01 }, 1, 0xff, C | S | D | H },
	{ "SBC 5-3 without C", 0x05, 0x03, 0, { 0x32, 0x01 }, 1, 0x02, D },
	{ "CP equal: Z, D and H kept", 0x05, 0x05, D | H, { 0xa2, 0x01 }, 1, 0x05, Z | D | H },
	{ "CP 3,5 borrows", 0x03, 0x05, 0, { 0xa2, 0x01 }, 1, 0x03, C | S },
	{ "DA after ADD 15+27", 0x15, 0x27, 0, { 0x02, 0x01, 0x40, 0xe0 }, 2, 0x42, 0 },
	{ "DA after ADD 99+01 carries", 0x99, 0x01, 0, { 0x02, 0x01, 0x40, 0xe0 }, 2, 0x00, C | Z },
	{ "DA after ADD 0.9+0.9 (H)", 0x09, 0x09, 0, { 0x02, 0x01, 0x40, 0xe0 }, 2, 0x18, H },
	{ "DA after SUB 42-15", 0x42, 0x15, 0, { 0x22, 0x01, 0x40, 0xe0 }, 2, 0x27, D | H },
	{ "DA after SUB 15-42 borrows", 0x15, 0x42, 0, { 0x22, 0x01, 0x40, 0xe0 }, 2, 0x73, C | D },
	{ "RLC 00 with C: Z from the result", 0x00, 0, C, { 0x10, 0xe0 }, 1, 0x01, 0 },
	{ "RL 80", 0x80, 0, 0, { 0x90, 0xe0 }, 1, 0x01, C | V },
	{ "RR 01", 0x01, 0, 0, { 0xe0, 0xe0 }, 1, 0x80, C | S | V },
	{ "RRC 00 without C", 0x00, 0, 0, { 0xc0, 0xe0 }, 1, 0x00, Z },
	{ "SRA 01", 0x01, 0, 0, { 0xd0, 0xe0 }, 1, 0x00, C | Z },
	{ "SRA 80 keeps the sign", 0x80, 0, V, { 0xd0, 0xe0 }, 1, 0xc0, S },
	{ "SWAP 0F keeps C", 0x0f, 0, C, { 0xf0, 0xe0 }, 1, 0xf0, C | S },
	{ "INC 7F", 0x7f, 0, 0, { 0x20, 0xe0 }, 1, 0x80, S | V },
	{ "DEC 80", 0x80, 0, 0, { 0x00, 0xe0 }, 1, 0x7f, V },
	{ "COM FF", 0xff, 0, V | C, { 0x60, 0xe0 }, 1, 0x00, Z | C },
};

// FLAGS bits 1-0 belong to the program: every row keeps them as they were.
TEST_F(z8_test, FlagRowsAsTheChipSetsThem)
{
	for (const flag_row &row : flag_rows)
		for (uint8_t user : { 0x00, 0x01, 0x03 })
		{
			std::vector<uint8_t> code = { 0x31, 0x10, 0x0c, row.d, 0x1c, row.s, 0xe6, 0xfc, uint8_t(row.flags_in | user) };
			code.insert(code.end(), row.op.begin(), row.op.end());
			start(z8601_driver, code);
			steps(4 + row.instructions);
			EXPECT_EQ(r(0x10), row.q) << row.name;
			EXPECT_EQ(int(r(Z8_CR_FLAGS)), row.flags_out | user) << row.name << ", bits 1-0 " << int(user);
			shutdown();
		}
}

/* ----- addressing, lengths and cycles ----- */

TEST_F(z8_test, WorkingRegistersFollowRpAndTheE0Escape)
{
	// SRP #20h / LD R5,#55h / LD 40h,E5h / INC E5h / LD R0,@R5 (R5 = 56h: register 56h)
	start(z8601_driver, { 0x31, 0x20, 0x5c, 0x55, 0xe4, 0xe5, 0x40, 0x20, 0xe5, 0xe3, 0x05 });
	state()->r[0x56] = 0x77;
	steps(5);
	EXPECT_EQ(r(0x25), 0x56);
	EXPECT_EQ(r(0x40), 0x55);
	EXPECT_EQ(r(0xe5), 0x00);
	EXPECT_EQ(r(0x20), 0x77);
	EXPECT_EQ(reg("R5"), 0x56u);
	set_reg("R0", 0x12);
	EXPECT_EQ(r(0x20), 0x12);
}

// RP written through the state table (as the debugger does) lands in
// register FDh, and the next instruction's port read still finds its space.
TEST_F(z8_test, RpThroughTheStateTable)
{
	start(z8601_driver, { 0x5c, 0x66 });   // LD R5,#66h
	address_space *const io = state()->io;
	set_reg("RP", 0x30);
	EXPECT_EQ(r(Z8_CR_RP), 0x30);
	EXPECT_EQ(state()->io, io);
	EXPECT_EQ(reg("RP"), 0x30u);
	step();
	EXPECT_EQ(r(0x35), 0x66);
}

bool z8_branches(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0], col = o & 15;
	return col == 0xa || col == 0xb || col == 0xd || o == 0x30 || o == 0xd4 || o == 0xd6 || o == 0xaf || o == 0xbf;
}

TEST_F(z8_test, EveryOpcodeAdvancesPcByTheDisassemblersLength)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x46, 0x47 };
	plan.branches = z8_branches;
	plan.address = 0x1000;
	plan.registers = { { "RP", 0x30 } };
	plan.minimum = 200;
	boot(&z8601_driver);
	check_pc_advance(plan);
}

TEST_F(z8_test, CyclesOfJumpsAndIllegalOpcodes)
{
	struct row
	{
		const char *         name;
		std::vector<uint8_t> code;   // after SRP #10h
		int                  cycles;
	};
	const row rows[] = {
		{ "JR T taken", { 0x8b, 0x00 }, 12 },
		{ "JR F not taken", { 0x0b, 0x00 }, 10 },
		{ "JP T taken", { 0x8d, 0x01, 0x00 }, 12 },
		{ "DJNZ reaching 0", { 0x0c, 0x01, 0x0a, 0x00 }, 6 + 10 },
		{ "DJNZ looping", { 0x0c, 0x02, 0x0a, 0x00 }, 6 + 12 },
		{ "CALL DA", { 0xd6, 0x01, 0x00 }, 20 },
		{ "illegal opcode", { 0x0f }, 1 },
	};
	for (const row &x : rows)
	{
		std::vector<uint8_t> code = { 0x31, 0x10 };
		code.insert(code.end(), x.code.begin(), x.code.end());
		start(z8601_driver, code);
		step();
		const int n = x.code[0] == 0x0c ? 2 : 1;
		int32_t total = 0;
		for (int i = 0; i < n; i++)
			total += step();
		EXPECT_EQ(total, x.cycles) << x.name;
		shutdown();
	}
}

TEST_F(z8_test, IllegalOpcodesAreLoggedAndEndATimeslice)
{
	start(z8601_driver, std::vector<uint8_t>(64, 0x0f));
	const int32_t ran = execute(20);
	EXPECT_GE(ran, 20);
	EXPECT_LE(ran, 21);
	ASSERT_FALSE(logged().empty());
	EXPECT_NE(logged()[0].find("Z8: PC = 000c, Illegal opcode = 0f"), std::string::npos) << logged()[0];
	// the run goes on through them and says it once
	for (int i = 0; i < 4; i++)
		execute(20);
	EXPECT_GE(reg("PC"), 0x0011u);
	EXPECT_EQ(logged().size(), 1u);
}

/* ----- ports and timers ----- */

TEST_F(z8_test, PortsAfterResetAndPort2Direction)
{
	// LD R0 (20h),P1 / LD P2M,#F0h / LD P2,#FFh / LD R1,P2
	start(z8601_driver, { 0x31, 0x20, 0x08, 0x01, 0xe6, 0xf6, 0xf0, 0xe6, 0x02, 0xff, 0x18, 0x02 });
	EXPECT_TRUE(r(Z8_CR_P01M) & 0x04) << "stack in the register file";
	// each instruction reads port 3 first
	set_port_input({ 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00, 0xc3 });
	steps(5);
	EXPECT_EQ(r(0x20), 0x5a);
	EXPECT_EQ(r(0x21), 0xcf) << "input high nibble, latch low nibble";
	const std::vector<bus_access> expected = {
		{ false, 3, 0x00 }, { false, 3, 0x00 }, { false, 1, 0x5a }, { false, 3, 0x00 }, { false, 3, 0x00 },
		{ true, 2, 0x0f }, { false, 3, 0x00 }, { false, 2, 0xc3 },
	};
	EXPECT_EQ(ports(), expected);
}

TEST_F(z8_test, Timer0CountsItsPrescaledPeriodsAndReloads)
{
	for (uint8_t pre0 : { uint8_t(0x01), uint8_t(0x00) })
	{
		// LD T0,#2 / LD PRE0,#pre / LD TMR,#03h / NOP x4
		start(z8601_driver, { 0xe6, 0xf4, 0x02, 0xe6, 0xf5, pre0, 0xe6, 0xf1, 0x03, 0xff, 0xff, 0xff, 0xff });
		steps(3);
		EXPECT_EQ(state()->t0, 1) << "drops at once";
		EXPECT_EQ(z8_register_read(state(), Z8_CR_T0), 1);
		EXPECT_EQ(z8_register_read(state(), Z8_CR_PRE0), 0xff);
		EXPECT_EQ(r(Z8_CR_IRQ) & 0x10, 0);
		step();   // 6 cycles: one period of 4
		EXPECT_EQ(state()->t0, 2) << "reloaded";
		EXPECT_EQ(r(Z8_CR_IRQ) & 0x10, 0x10);
		EXPECT_EQ(state()->irq[4], 1u);
		steps(3);   // 18 cycles more
		if (pre0 & 1)
			EXPECT_NE(state()->t0, 2) << "continuous";
		else
			EXPECT_EQ(state()->t0, 2) << "single pass stops";
		shutdown();
	}
}

/* ----- stack and interrupts ----- */

TEST_F(z8_test, CallRetPushPopOnBothStacks)
{
	for (bool internal : { true, false })
	{
		// SRP #10h / LD R0,#99h / PUSH R0 / POP R1 / CALL 0200h / NOP ; 0200h: RET
		start(z8601_driver, { 0x31, 0x10, 0x0c, 0x99, 0x70, 0xe0, 0x50, 0xe1, 0xd6, 0x02, 0x00, 0xff });
		put(0x0200, { 0xaf });
		state()->r[Z8_CR_P01M] = internal ? 0x4d : 0x49;
		state()->r[Z8_CR_SPH] = 0x80;
		state()->r[Z8_CR_SPL] = 0x80;
		steps(5);
		EXPECT_EQ(reg("PC"), 0x0200u);
		if (internal)
			EXPECT_EQ((r(0x7e) << 8) | r(0x7f), 0x0017) << "high byte at SP";
		else
		{
			EXPECT_EQ(reg("SP"), 0x807eu);
			EXPECT_EQ(data(0x807e) | data(0x807f) << 8, 0x0017) << "low byte at SP";
		}
		step();
		EXPECT_EQ(reg("PC"), 0x0017u);
		EXPECT_EQ(r(0x11), 0x99);
		EXPECT_EQ(r(Z8_CR_SPL), 0x80);
		shutdown();
	}
}

// RET takes an address laid out as CALL lays it out: in the register file
// high byte first, in the data space low byte first.
TEST_F(z8_test, RetReadsTheAddressAsCallWritesIt)
{
	for (bool internal : { true, false })
	{
		start(z8601_driver, { 0xaf });   // RET
		state()->r[Z8_CR_P01M] = internal ? 0x4d : 0x49;
		state()->r[Z8_CR_SPH] = 0x90;
		state()->r[Z8_CR_SPL] = 0x70;
		state()->r[0x70] = 0x12;
		state()->r[0x71] = 0x34;
		set_data(0x9070, 0x34);
		set_data(0x9071, 0x12);
		step();
		EXPECT_EQ(reg("PC"), 0x1234u) << (internal ? "register file" : "data space");
		EXPECT_EQ(reg("SP"), 0x9072u) << "SP + 2";
		shutdown();
	}
}

class z8_interrupt_test : public z8_test
{
protected:
	// IRQn leads to 0100h + 10h n: LD @R15,#n / INC R15 / IRET; R15 (1Fh) starts at 60h.
	void start_with_handlers(const std::vector<uint8_t> &main)
	{
		start(z8601_driver, main);
		for (uint8_t n = 0; n < 6; n++)
		{
			put(n * 2, { 0x01, uint8_t(n * 0x10) });
			put(0x0100 + n * 0x10, { 0xe7, 0xef, n, 0xfe, 0xbf });
		}
		state()->r[0x1f] = 0x60;
		state()->r[Z8_CR_SPL] = 0x80;
	}
	std::vector<uint8_t> served(size_t n)
	{
		return std::vector<uint8_t>(state()->r + 0x60, state()->r + 0x60 + n);
	}
};

TEST_F(z8_interrupt_test, PriorityFollowsIpr)
{
	struct row
	{
		uint8_t              ipr;
		std::vector<uint8_t> order;
	};
	const row rows[] = {
		{ 0x08, { 5, 3, 2, 0, 1, 4 } },   // A > B > C
		{ 0x03, { 4, 1, 5, 3, 2, 0 } },   // C > A > B, IRQ4 before IRQ1
		{ 0x34, { 0, 2, 1, 4, 3, 5 } },   // B > C > A, IRQ0 before IRQ2, IRQ3 before IRQ5
	};
	for (const row &x : rows)
	{
		// SRP #10h / LD IPR,#x / LD IMR,#3Fh / LD IRQ,#3Fh / EI / JR $
		start_with_handlers({ 0x31, 0x10, 0xe6, 0xf9, x.ipr, 0xe6, 0xfb, 0x3f, 0xe6, 0xfa, 0x3f, 0x9f, 0x8b, 0xfe });
		execute(2000);
		EXPECT_EQ(served(6), x.order) << std::hex << int(x.ipr);
		EXPECT_EQ(r(Z8_CR_IRQ) & 0x3f, 0);
		EXPECT_EQ(r(Z8_CR_SPL), 0x80) << "every entry returned";
		shutdown();
	}
}

TEST_F(z8_interrupt_test, NestingLinesAndMasking)
{
	// SRP #10h / LD IMR,#3Fh / EI / JR $
	start_with_handlers({ 0x31, 0x10, 0xe6, 0xfb, 0x3f, 0x9f, 0x8b, 0xfe });
	// IRQ0's handler enables again and requests IRQ5, which nests inside it
	put(0x0100, { 0x9f, 0xe6, 0xfa, 0x20, 0xe7, 0xef, 0x00, 0xfe, 0xbf });
	steps(3);
	assert_irq(0);
	clear_irq(0);
	execute(300);
	EXPECT_EQ(served(2), (std::vector<uint8_t>{ 5, 0 }));
	EXPECT_EQ(reg("PC"), 0x0012u);
	EXPECT_EQ(r(Z8_CR_SPL), 0x80);
	EXPECT_EQ(r(Z8_CR_IMR) & 0x80, 0x80);
	ASSERT_FALSE(acks().empty());
	EXPECT_EQ(acks()[0].line, 0);
	// with DI a request waits
	state()->r[Z8_CR_IMR] &= 0x7f;
	assert_irq(2);
	execute(100);
	EXPECT_EQ(state()->r[0x62], 0);
	EXPECT_EQ(r(Z8_CR_IRQ) & 0x04, 0x04);
}

// With the stack in the data space the entry leaves FLAGS at SP and the
// return address as a little-endian word above it, and IRET takes both back.
TEST_F(z8_interrupt_test, EntryAndIretOnTheDataSpaceStack)
{
	// SRP #10h / LD IMR,#01h / LD IRQ,#01h / EI / JR $
	start_with_handlers({ 0x31, 0x10, 0xe6, 0xfb, 0x01, 0xe6, 0xfa, 0x01, 0x9f, 0x8b, 0xfe });
	state()->r[Z8_CR_P01M] = 0x49;
	state()->r[Z8_CR_SPH] = 0x80;
	execute(300);
	EXPECT_EQ(served(1), (std::vector<uint8_t>{ 0 }));
	EXPECT_EQ(reg("SP"), 0x8080u) << "IRET took the frame back";
	EXPECT_EQ(reg("PC"), 0x0015u);
	EXPECT_EQ(data(0x807e) | data(0x807f) << 8, 0x0015) << "the return address, low byte first";
}

TEST_F(z8_test, EachVariantRunsFromReset)
{
	for (const game_driver *driver : { &z8601_driver, &ub8830d_driver, &z8611_driver })
	{
		start(*driver, { 0x31, 0x10, 0x0c, 0x42 });
		steps(2);
		EXPECT_EQ(r(0x10), 0x42) << driver->name;
		EXPECT_EQ(reg("PC"), 0x0010u);
		shutdown();
	}
}

} // anonymous namespace
