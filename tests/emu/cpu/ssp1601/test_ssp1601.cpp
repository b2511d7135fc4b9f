// The SSP1601 core on a test machine of word-wide spaces: program RAM and
// recording I/O words. A hand-encoded program (every instruction checked
// against our disassembler), then the instructions, addressing modes and
// flags as a table of cases, the external registers, the stack, undefined
// opcodes and the PC advance of every opcode.
#include "cputest.h"
#include "dasmtest/dasmtest.h"
#include "emu/cpu/ssp1601/ssp1601.h"
#include "emu/cpu/ssp1601/ssp1601d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the machine ----- */

struct io_access
{
	bool     write;
	uint32_t word;
	uint16_t value;
	bool operator==(const io_access &o) const { return write == o.write && word == o.word && value == o.value; }
};

std::vector<io_access> io_log;
uint16_t io_inputs[16];

uint16_t ext_r(address_space *, offs_t offset, uint16_t)
{
	io_log.push_back({ false, offset, io_inputs[offset & 15] });
	return io_inputs[offset & 15];
}

void ext_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	io_log.push_back({ true, offset, data });
}

// A fetch from 0438h ends the slice, as a system's idle skip does.
int32_t *stall_icount = nullptr;
uint16_t stall_r(address_space *, offs_t, uint16_t)
{
	*stall_icount = 0;
	return 0x0000;
}

ADDRESS_MAP_START(ssp_program_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x0437) AM_RAM
	AM_RANGE(0x0438, 0x0438) AM_READ(stall_r)
	AM_RANGE(0x0439, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ssp_io_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0, 0xf) AM_READWRITE(ext_r, ext_w)
ADDRESS_MAP_END

MCONFIG_START(ssp_config)
	MCONFIG_CPU_ADD("maincpu", ssp1601_get_info, 23011359)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ssp_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ssp_io_map)
MCONFIG_END

constexpr game_driver ssp_driver = make_test_driver("ssp1601test", ssp_config);

// The fixture's own machine (RAM over the program space) serves the PC
// advance check.
const cpu_test_core ssp1601_core = { ssp1601_get_info, 23011359, 16, 16, 0, nullptr, 0, {}, ASM_Z80 };

class ssp1601_test : public cpu_test
{
protected:
	ssp1601_test() : cpu_test(ssp1601_core) {}

	void start()
	{
		io_log.clear();
		for (uint16_t &v : io_inputs)
			v = 0;
		boot(&ssp_driver);
		stall_icount = static_cast<int32_t *>(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER));
	}
	ssp1601_state *state() { return context<ssp1601_state>(); }
	void words(uint32_t at, const std::vector<uint16_t> &w)
	{
		for (size_t i = 0; i < w.size(); i++)
			memory_write_word_16be(program, offs_t((at + i) << 1), w[i]);
	}
};

// An instruction's text; its length must be the words given.
std::string disassemble(const std::vector<uint16_t> &w)
{
	std::vector<uint8_t> bytes(SSP1601_DASM_MAX_BYTES, 0);
	for (size_t i = 0; i < w.size() && 2 * i + 1 < bytes.size(); i++)
	{
		bytes[2 * i] = uint8_t(w[i] >> 8);
		bytes[2 * i + 1] = uint8_t(w[i]);
	}
	const dasm_result r = dasm_run(ssp1601_disassemble, 0, bytes, SSP1601_DASM_MAX_BYTES);
	EXPECT_EQ(r.length(), w.size()) << r.text;
	return r.text;
}

/* ----- a program ----- */

struct line
{
	uint32_t              at;
	std::vector<uint16_t> w;
	const char *          text;
};

// The dot product of (3, -2, 7, 5) in bank 0 at 10h and (100, 40, -3, 9) in
// bank 1 at 20h, doubled by the multiplier: 2 * 244 = 1E8h, through mld and
// four mpya over pointers looping in four words (RPL 2), so that r0 comes
// back to 10h. AL goes out at EXT0; a subroutine shifts 8000h right
// arithmetically, and A's high half goes out at EXT1 (0BADh where the
// zero test went wrong).
// clang-format off
const std::vector<line> dot_product = {
	{ 0x000, { 0x0840, 0x0002 }, "ld ST, 2" },
	{ 0x002, { 0x1810 }, "ldi r0, 10" },
	{ 0x003, { 0x1c20 }, "ldi r4, 20" },
	{ 0x004, { 0xb6cc }, "mld (r4+), (r0+), 0" },
	{ 0x005, { 0x96cc }, "mpya (r4+), (r0+), 0" },
	{ 0x006, { 0x96cc }, "mpya (r4+), (r0+), 0" },
	{ 0x007, { 0x96cc }, "mpya (r4+), (r0+), 0" },
	{ 0x008, { 0x96cc }, "mpya (r4+), (r0+), 0" },
	{ 0x009, { 0x008f }, "ld EXT0, AL" },
	{ 0x00a, { 0x4800, 0x0020 }, "call always, 20" },
	{ 0x00c, { 0x0093 }, "ld EXT1, A" },
	{ 0x00d, { 0x4c00, 0x000d }, "bra always, D" },
	{ 0x020, { 0x0830, 0x8000 }, "ld A, 8000" },
	{ 0x022, { 0x9002 }, "mod always, shr" },
	{ 0x023, { 0x4d50, 0x0030 }, "bra z=1, 30" },
	{ 0x025, { 0x0065 }, "ret" },
	{ 0x030, { 0x0830, 0x0bad }, "ld A, BAD" },
	{ 0x032, { 0x0065 }, "ret" },
};
// clang-format on

TEST_F(ssp1601_test, DotProductProgram)
{
	start();
	for (const line &l : dot_product)
	{
		words(l.at, l.w);
		EXPECT_EQ(disassemble(l.w), l.text) << std::hex << l.at;
	}
	const int16_t x[4] = { 3, -2, 7, 5 }, y[4] = { 100, 40, -3, 9 };
	for (int i = 0; i < 4; i++)
	{
		state()->ram[0][0x10 + i] = uint16_t(x[i]);
		state()->ram[1][0x20 + i] = uint16_t(y[i]);
	}
	set_reg("PC", 0);
	execute(60);
	const std::vector<io_access> want = { { false, 7, 0 }, { true, 0, 0x01e8 }, { true, 1, 0xc000 } };
	EXPECT_EQ(io_log, want);
	EXPECT_EQ(reg("A"), 0xc00000f4u);
	EXPECT_EQ(reg("R0"), 0x11u);
	EXPECT_EQ(reg("X"), 3u) << "the fifth read wrapped back to the first pair";
	EXPECT_EQ(reg("PC"), 0xdu);
	EXPECT_EQ(reg("SP"), 0u);
}

/* ----- single instructions ----- */

struct ram_word
{
	int      bank;
	uint32_t address;
	uint16_t value;
};

// One instruction at 0 from ST 0 unless set, then what must hold; program
// words at 100h hold 0BEEFh, 1234h.
struct dsp_case
{
	const char *          name;
	std::vector<uint16_t> code;
	std::vector<std::pair<const char *, uint32_t>> regs;
	std::vector<ram_word> ram;
	std::vector<std::pair<const char *, uint32_t>> expect;
	std::vector<ram_word> expect_ram;
};

TEST_F(ssp1601_test, Instructions)
{
	// clang-format off
	const std::vector<dsp_case> cases = {
		// register loads
		{ "ld X, Y", { 0x0012 }, { { "Y", 0x1234 } }, {}, { { "X", 0x1234 } }, {} },
		{ "ld X, A reads the high half", { 0x0013 }, { { "A", 0x12345678 } }, {}, { { "X", 0x1234 } }, {} },
		{ "ld A, X keeps AL", { 0x0031 }, { { "A", 0x11112222 }, { "X", 0x3333 } }, {}, { { "A", 0x33332222 } }, {} },
		{ "ld A, P takes all 32 bits", { 0x0037 }, { { "X", 0x4000 }, { "Y", 0xc000 } }, {}, { { "A", 0xe0000000 } }, {} },
		{ "ld X, P reads P's high half", { 0x0017 }, { { "X", 0x0003 }, { "Y", 0xfffb } }, {}, { { "X", 0xffff } }, {} },
		{ "the blind register reads FFFFh", { 0x0010 }, {}, {}, { { "X", 0xffff } }, {} },
		{ "ld ST, X", { 0x0041 }, { { "X", 0x8005 } }, {}, { { "ST", 0x8005 } }, {} },
		{ "ld X, imm", { 0x0810, 0xbeef }, {}, {}, { { "X", 0xbeef }, { "PC", 2 } }, {} },
		// RAM through the pointers
		{ "(r1+!) wraps in eight bits, whatever RPL", { 0x0215 }, { { "R1", 0xff }, { "ST", 2 } }, { { 0, 0xff, 0x5a5a } },
		  { { "X", 0x5a5a }, { "R1", 0x00 } }, {} },
		{ "(r5-) moves within the 2^RPL loop", { 0x0329 }, { { "R5", 0x20 }, { "ST", 2 } }, { { 1, 0x20, 0x0102 } },
		  { { "Y", 0x0102 }, { "R5", 0x23 } }, {} },
		{ "(r2+) moves freely with RPL 0", { 0x021e }, { { "R2", 0x7f } }, { { 0, 0x7f, 7 } }, { { "X", 7 }, { "R2", 0x80 } }, {} },
		{ "(r6+) loops in eight words with RPL 3", { 0x031e }, { { "R6", 0x47 }, { "ST", 3 } }, { { 1, 0x47, 9 } },
		  { { "X", 9 }, { "R6", 0x40 } }, {} },
		{ "(r3|01) is bank 0 word 1", { 0x0217 }, {}, { { 0, 1, 0x0abc } }, { { "X", 0x0abc } }, {} },
		{ "ld (r7|10), X writes bank 1 word 2", { 0x051b }, { { "X", 0x4321 } }, {}, {}, { { 1, 2, 0x4321 } } },
		{ "ld (r4+!), imm", { 0x0d04, 0x1234 }, { { "R4", 0x10 } }, {}, { { "R4", 0x11 }, { "PC", 2 } }, { { 1, 0x10, 0x1234 } } },
		{ "ld A, adr", { 0x0605 }, { { "A", 0x00001111 } }, { { 0, 5, 0x7777 } }, { { "A", 0x77771111 } }, {} },
		{ "ld adr, A", { 0x0fff }, { { "A", 0x9876ffff } }, {}, {}, { { 1, 0xff, 0x9876 } } },
		{ "ld X, ((r0)) reads the program word and moves the RAM word", { 0x0a10 }, { { "R0", 4 } }, { { 0, 4, 0x100 } },
		  { { "X", 0xbeef }, { "R0", 4 } }, { { 0, 4, 0x101 } } },
		{ "ld X, (A)", { 0x4a10 }, { { "A", 0x01010000 } }, {}, { { "X", 0x1234 } }, {} },
		{ "ld X, r4", { 0x1310 }, { { "R4", 0x42 } }, {}, { { "X", 0x42 } }, {} },
		{ "ld r1, X keeps the low byte", { 0x1411 }, { { "X", 0x1299 } }, {}, { { "R1", 0x99 } }, {} },
		{ "ldi r6, 7F", { 0x1e7f }, {}, {}, { { "R6", 0x7f } }, {} },
		// ALU
		{ "add A, X adds in the high half", { 0x8001 }, { { "A", 0x00010005 }, { "X", 2 } }, {}, { { "A", 0x00030005 }, { "ST", 0 } }, {} },
		{ "sub A, A is zero", { 0x2003 }, { { "A", 0x12345678 } }, {}, { { "A", 0 }, { "ST", SSP_ST_Z } }, {} },
		{ "sub A, P subtracts all 32 bits", { 0x2007 }, { { "A", 0x10 }, { "X", 1 }, { "Y", 4 } }, {}, { { "A", 0x08 } }, {} },
		{ "addi overflows into N and OV", { 0x8800, 0x0001 }, { { "A", 0x7fff0000 } }, {},
		  { { "A", 0x80000000 }, { "ST", SSP_ST_N | SSP_ST_OV } }, {} },
		{ "cmpi sets Z and keeps A", { 0x6800, 0x0005 }, { { "A", 0x00050000 } }, {}, { { "A", 0x00050000 }, { "ST", SSP_ST_Z } }, {} },
		{ "andi clears AL", { 0xa800, 0x00ff }, { { "A", 0x12345678 } }, {}, { { "A", 0x00340000 } }, {} },
		{ "or A, (r0)", { 0xc200 }, { { "A", 0x10000001 }, { "R0", 3 } }, { { 0, 3, 0x0102 } }, { { "A", 0x11020001 } }, {} },
		{ "eori FF", { 0xf8ff }, { { "A", 0xffff0000 } }, {}, { { "A", 0xff000000 }, { "ST", SSP_ST_N } }, {} },
		{ "subi 1 borrows", { 0x3801 }, { { "A", 0 } }, {}, { { "A", 0xffff0000 }, { "ST", SSP_ST_N } }, {} },
		{ "add A, adr", { 0x8705 }, { { "A", 0x00010000 } }, { { 1, 5, 2 } }, { { "A", 0x00030000 } }, {} },
		{ "add A, ((r0))", { 0x8a00 }, { { "A", 0 }, { "R0", 1 } }, { { 0, 1, 0x101 } }, { { "A", 0x12340000 } }, { { 0, 1, 0x102 } } },
		{ "add A, r5+!", { 0x9305 }, { { "A", 0 }, { "R5", 0x33 } }, {}, { { "A", 0x00330000 }, { "R5", 0x34 } }, {} },
		// multiply
		{ "mpys subtracts P, then loads X and Y", { 0x3600 }, { { "A", 0x100 }, { "X", 2 }, { "Y", 0x40 }, { "R0", 1 }, { "R4", 2 } },
		  { { 0, 1, 0x0011 }, { 1, 2, 0x0022 } }, { { "A", 0 }, { "X", 0x11 }, { "Y", 0x22 }, { "ST", SSP_ST_Z } }, {} },
		{ "mld clears A", { 0xb600 }, { { "A", 0x12345678 }, { "R0", 1 }, { "R4", 2 } }, { { 0, 1, 0xffff }, { 1, 2, 0x0002 } },
		  { { "A", 0 }, { "X", 0xffff }, { "Y", 2 }, { "P", 0xfffffffc } }, {} },
		// mod
		{ "shr is arithmetic", { 0x9002 }, { { "A", 0x80000002 } }, {}, { { "A", 0xc0000001 }, { "ST", SSP_ST_N } }, {} },
		{ "ror", { 0x9000 }, { { "A", 1 } }, {}, { { "A", 0x80000000 } }, {} },
		{ "rol", { 0x9001 }, { { "A", 0x80000000 } }, {}, { { "A", 1 } }, {} },
		{ "shl", { 0x9003 }, { { "A", 0x40000001 } }, {}, { { "A", 0x80000002 } }, {} },
		{ "inc", { 0x9004 }, { { "A", 0xffffffff } }, {}, { { "A", 0 }, { "ST", SSP_ST_Z } }, {} },
		{ "dec", { 0x9005 }, { { "A", 0 } }, {}, { { "A", 0xffffffff } }, {} },
		{ "neg", { 0x9006 }, { { "A", 5 } }, {}, { { "A", 0xfffffffb } }, {} },
		{ "abs", { 0x9007 }, { { "A", 0xfffffffb } }, {}, { { "A", 5 } }, {} },
		{ "mod n=1 waits for N", { 0x9176 }, { { "A", 5 } }, {}, { { "A", 5 } }, {} },
		{ "mod n=1 with N", { 0x9176 }, { { "A", 5 }, { "ST", SSP_ST_N } }, {}, { { "A", 0xfffffffb } }, {} },
		// flags
		{ "setl", { 0x9403 }, {}, {}, { { "ST", SSP_ST_L } }, {} },
		{ "resl", { 0x9402 }, { { "ST", 0xffff } }, {}, { { "ST", 0xffff & ~SSP_ST_L } }, {} },
		{ "setie", { 0x9405 }, {}, {}, { { "ST", SSP_ST_IE } }, {} },
		{ "setop", { 0x9409 }, {}, {}, { { "ST", SSP_ST_OP } }, {} },
		{ "resop", { 0x9408 }, { { "ST", SSP_ST_OP } }, {}, { { "ST", 0 } }, {} },
		// flow
		{ "call pushes the next address", { 0x4800, 0x0100 }, {}, {}, { { "PC", 0x100 }, { "SP", 1 }, { "STK0", 2 } }, {} },
		{ "call z=1 without Z", { 0x4950, 0x0100 }, {}, {}, { { "PC", 2 }, { "SP", 0 } }, {} },
		{ "ret pops", { 0x0065 }, { { "SP", 1 }, { "STK0", 0x55 } }, {}, { { "PC", 0x55 }, { "SP", 0 } }, {} },
		{ "bra l=1 with L", { 0x4d40, 0x0100 }, { { "ST", SSP_ST_L } }, {}, { { "PC", 0x100 } }, {} },
		{ "bra ov=0 with OV", { 0x4c60, 0x0100 }, { { "ST", SSP_ST_OV } }, {}, { { "PC", 2 } }, {} },
		{ "bra n=0 without N", { 0x4c70, 0x0100 }, {}, {}, { { "PC", 0x100 } }, {} },
		{ "bra gpi0=0: the inputs read low", { 0x4c20, 0x0100 }, {}, {}, { { "PC", 0x100 } }, {} },
		{ "bra gpi0=1", { 0x4d20, 0x0100 }, {}, {}, { { "PC", 2 } }, {} },
		{ "a reserved condition never holds", { 0x4c10, 0x0100 }, {}, {}, { { "PC", 2 } }, {} },
		{ "ld PC, imm", { 0x0860, 0x0300 }, {}, {}, { { "PC", 0x300 } }, {} },
		{ "ld X, PC reads the next address", { 0x0016 }, {}, {}, { { "X", 1 } }, {} },
	};
	// clang-format on
	for (const dsp_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		start();
		words(0, c.code);
		words(0x100, { 0xbeef, 0x1234 });
		set_reg("PC", 0);
		for (const auto &r : c.regs)
			set_reg(r.first, r.second);
		for (const ram_word &m : c.ram)
			state()->ram[m.bank][m.address] = m.value;
		EXPECT_EQ(execute(1), int32_t(c.code.size()));
		for (const auto &r : c.expect)
			EXPECT_EQ(reg(r.first), r.second) << r.first;
		for (const ram_word &m : c.expect_ram)
			EXPECT_EQ(state()->ram[m.bank][m.address], m.value) << m.bank << ":" << std::hex << m.address;
		EXPECT_TRUE(logged().empty());
		EXPECT_EQ(disassemble(c.code).substr(0, 4) == "OP =", false);
	}
}

// EXT0-EXT6 are I/O words 0-6; AL's accesses reach word 7 and A's low half.
// ST answers as integer information 0x4059.
TEST_F(ssp1601_test, ExternalRegistersAndStatus)
{
	start();
	words(0, { 0x001b, 0x00e1, 0x00f1, 0x001f });
	io_inputs[3] = 0x1234;
	io_inputs[7] = 0x5555;
	set_reg("PC", 0);
	set_reg("X", 0xabcd);
	set_reg("A", 0x11112222);
	execute(1);                    // ld X, EXT3
	EXPECT_EQ(reg("X"), 0x1234u);
	execute(2);                    // ld EXT6, X; ld AL, X
	EXPECT_EQ(reg("A"), 0x11111234u);
	execute(1);                    // ld X, AL
	EXPECT_EQ(reg("X"), 0x1234u);
	const std::vector<io_access> want = { { false, 3, 0x1234 }, { true, 6, 0x1234 }, { true, 7, 0x1234 }, { false, 7, 0x5555 } };
	EXPECT_EQ(io_log, want);

	set_reg("ST", 0x0060);
	EXPECT_EQ(device_get_info_int(cpu, 0x4059), 0x60);
	EXPECT_EQ(CPUINFO_REGISTER + SSP_ST, 0x4059);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "SSP1601");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "SSP1601 DSP");
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM), 16);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO), 4);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACE_IO), -1);
	EXPECT_EQ(cpu->clock, 23011359u);
}

// Reset starts at 400h; a program-space handler that ends the slice (the
// idle skip of a system) stops the core at once.
TEST_F(ssp1601_test, ResetAndAStallingFetch)
{
	start();
	EXPECT_EQ(reg("PC"), 0x400u);
	EXPECT_EQ(reg("ST"), 0u);
	words(0x400, std::vector<uint16_t>(0x38, 0x0000));
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), 0x439u) << "the slice went on past the stalling fetch";
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".... .. 0");
	set_reg("ST", 0xf183);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "NVZL IO 3");
}

// Six levels: a seventh push wraps over the first and is logged, as is a
// pop of the empty stack.
TEST_F(ssp1601_test, SixLevelStack)
{
	start();
	words(0, std::vector<uint16_t>(7, 0x0051));   // ld STACK, X
	set_reg("PC", 0);
	for (uint16_t i = 0; i < 7; i++)
	{
		set_reg("X", 0x100 + i);
		execute(1);
	}
	EXPECT_EQ(reg("SP"), 1u);
	EXPECT_EQ(reg("STK0"), 0x106u);
	EXPECT_EQ(reg("STK5"), 0x105u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "SSP1601: PC=0006, stack overflow\n");

	start();
	words(0, { 0x0015 });   // ld X, STACK
	set_reg("PC", 0);
	set_reg("STK5", 0x77);
	execute(1);
	EXPECT_EQ(reg("X"), 0x77u);
	EXPECT_EQ(reg("SP"), 5u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "SSP1601: PC=0000, stack underflow\n");
}

// Words without an instruction cost one cycle and are logged; a slice over
// them ends.
TEST_F(ssp1601_test, UndefinedOpcodes)
{
	for (uint16_t op : { uint16_t(0x1000), uint16_t(0x4000), uint16_t(0x7600), uint16_t(0xb000), uint16_t(0xfa00),
	                     uint16_t(0x9401) })
	{
		start();
		words(0, { op, 0x0000 });
		set_reg("PC", 0);
		set_reg("A", 0x1234);
		EXPECT_EQ(execute(1), 1) << std::hex << op;
		EXPECT_EQ(reg("PC"), 1u) << std::hex << op;
		EXPECT_EQ(reg("A"), 0x1234u) << std::hex << op;
		ASSERT_EQ(logged().size(), 1u) << std::hex << op;
		char want[64];
		std::snprintf(want, sizeof(want), "SSP1601: PC=0000, illegal opcode %04x\n", unsigned(op));
		EXPECT_EQ(logged()[0], want);
	}
	start();
	words(0, std::vector<uint16_t>(0x400, 0xfa00));
	set_reg("PC", 0);
	EXPECT_GE(execute(1000), 1000);
}

// Random words as a program run on through every form (pointers, stack and
// EXT registers included) without leaving the core's state.
TEST_F(ssp1601_test, RandomWordsAsAProgram)
{
	start();
	uint32_t seed = 12345;
	for (uint32_t a = 0; a < 0x10000; a++)
	{
		seed = seed * 1103515245u + 12345u;
		if (a != 0x438)
			words(a, { uint16_t(seed >> 12) });
	}
	for (int slice = 0; slice < 200; slice++)
		EXPECT_GE(execute(1000), 1000);
	EXPECT_LE(reg("SP"), 6u);
	EXPECT_FALSE(logged().empty());
}

// The PC moves by the disassembler's length for every opcode that does not
// branch.
TEST_F(ssp1601_test, PcAdvance)
{
	pc_advance_plan plan;
	for (uint32_t w = 0; w < 0x10000; w += 0x07)
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w) });
	plan.filler = { 0x00, 0x00 };
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint32_t w = (uint32_t(op[0]) << 8) | op[1], group = w >> 9;
		const bool loads_pc = ((w >> 4) & 15) == 6 && (group == 0 || group == 1 || group == 4 || group == 5 || group == 9 ||
		                                                 group == 37);
		return loads_pc || group == 36 || group == 38;
	};
	plan.address = 0;
	plan.minimum = 8000;
	check_pc_advance(plan);
}

}
