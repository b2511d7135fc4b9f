// The PDP-1 core on the CPU fixture's machine, its IOT slots recording the
// calls and the read-binary-word callback reading a tape of ours: the
// instruction groups with their cycles (each word read back through our
// disassembler), one's-complement add and subtract, skips, shifts,
// multiply and divide with and without the hardware option, indirection
// and extend mode, the in-out wait, sequence breaks, read-in mode, start
// clear and the saved registers.
#include "cputest.h"
#include "devicecheck.h"

#include "emu/cpu/pdp1/pdp1.h"
#include "emu/cpu/pdp1/pdp1dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the slots ----- */

struct iot_call
{
	int code, completion;
	uint32_t instruction, io, ac;
	bool operator==(const iot_call &o) const
	{
		return code == o.code && completion == o.completion && instruction == o.instruction && io == o.io &&
		       ac == o.ac;
	}
};

std::vector<iot_call> iot_calls;
std::vector<uint32_t> tape;
size_t tape_next;
int start_clears;

// Records the call and answers IO = 0123.
void iot_slot(running_device *, int code, int completion, uint32_t instruction, uint32_t &io, uint32_t ac)
{
	iot_calls.push_back({ code, completion, instruction, io, ac });
	io = 0123;
}

// The next tape word into IO, then the read is complete; nothing past the tape.
void read_word(running_device *device)
{
	if (tape_next >= tape.size())
		return;
	cpu_write_register(device, CPUINFO_REGISTER + PDP1_IO, tape[tape_next++]);
	cpu_write_register(device, CPUINFO_REGISTER + PDP1_IO_COMPLETE, 1);
}

void start_clear(running_device *) { start_clears++; }

pdp1_config config;

const cpu_test_core pdp1_core = { pdp1_get_info, 1000000, 18, 32, 0, &config, 0, {}, ASM_Z80 };

// A word from its handbook code (the top six bits, octal, with the
// indirect bit) and address.
constexpr uint32_t op(uint32_t code, uint32_t address) { return (code << 12) | address; }

class pdp1_test : public cpu_test
{
protected:
	pdp1_test() : cpu_test(pdp1_core) {}
	void options(int extend, int mul_div, int type_20)
	{
		config = pdp1_config();
		config.iot[007] = config.iot[033] = config.iot[074] = config.iot[050] = iot_slot;
		config.read_binary_word = read_word;
		config.io_start_clear = start_clear;
		config.extend_support = extend;
		config.hw_mul_div = mul_div;
		config.type_20_sbs = type_20;
	}
	void SetUp() override { options(0, 0, 0); }
	void booted() override
	{
		iot_calls.clear();
		tape.clear();
		tape_next = 0;
		start_clears = 0;
	}
	void start(const std::vector<uint32_t> &words, uint32_t at = 0100)
	{
		boot();
		for (size_t i = 0; i < words.size(); i++)
			put(at + uint32_t(i), words[i]);
		set_reg("PC", at);
		set_reg("RUN", 1);
	}
	void put(uint32_t w, uint32_t v) { memory_write_dword_32be(program, offs_t(w) << 2, v); }
	uint32_t get(uint32_t w) { return memory_read_dword_32be(program, offs_t(w) << 2); }
	static std::string disassemble(uint32_t w)
	{
		const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
		char text[DASM_BUFFER_SIZE];
		pdp1_disassemble(nullptr, text, 0, bytes, bytes, 0);
		return text;
	}
};

/* ----- the memory-reference instructions ----- */

struct mem_case
{
	const char *mnemonic;   // what our disassembler starts with
	uint32_t word;          // at 0100; the operand at 0200
	uint32_t ac, io, operand;
	int cycles;
	uint32_t ac_after, io_after, operand_after, pc_after;
};

TEST_F(pdp1_test, MemoryReferenceInstructions)
{
	// clang-format off
	const mem_case cases[] = {
		{ "AND", op(002, 0200), 0707070, 0, 0770077,  10, 0700070, 0, 0770077, 0101 },
		{ "IOR", op(004, 0200), 0700000, 0, 0000077,  10, 0700077, 0, 0000077, 0101 },
		{ "XOR", op(006, 0200), 0777000, 0, 0707070,  10, 0070070, 0, 0707070, 0101 },
		{ "LAC", op(020, 0200), 0, 0, 0123456,        10, 0123456, 0, 0123456, 0101 },
		{ "LIO", op(022, 0200), 0, 0, 0123456,        10, 0, 0123456, 0123456, 0101 },
		{ "DAC", op(024, 0200), 0654321, 0, 0,        10, 0654321, 0, 0654321, 0101 },
		{ "DAP", op(026, 0200), 0777001, 0, 0123456,  10, 0777001, 0, 0127001, 0101 },
		{ "DIP", op(030, 0200), 0650000, 0, 0123456,  10, 0650000, 0, 0653456, 0101 },
		{ "DIO", op(032, 0200), 0, 0333, 0,           10, 0, 0333, 0333, 0101 },
		{ "DZM", op(034, 0200), 0, 0, 0444,           10, 0, 0, 0, 0101 },
		{ "IDX", op(044, 0200), 0, 0, 5,              10, 6, 0, 6, 0101 },
		{ "IDX", op(044, 0200), 0, 0, 0777776,        10, 0, 0, 0, 0101 },          // -1 + 1 is +0
		{ "ISP", op(046, 0200), 0, 0, 0777776,        10, 0, 0, 0, 0102 },          // positive: skips
		{ "ISP", op(046, 0200), 0, 0, 0777775,        10, 0777776, 0, 0777776, 0101 },
		{ "SAD", op(050, 0200), 1, 0, 2,              10, 1, 0, 2, 0102 },
		{ "SAD", op(050, 0200), 2, 0, 2,              10, 2, 0, 2, 0101 },
		{ "SAS", op(052, 0200), 2, 0, 2,              10, 2, 0, 2, 0102 },
		{ "JMP", op(060, 0150), 0, 0, 0,              5, 0, 0, 0, 0150 },
		{ "JSP", op(062, 0150), 0, 0, 0,              5, 0101, 0, 0, 0150 },
		{ "JDA", op(017, 0200), 0555, 0, 0,           10, 0101, 0, 0555, 0201 },
		{ "LAW", op(070, 0123), 0, 0, 0,              5, 0123, 0, 0, 0101 },
		{ "LAW", op(071, 0123), 0, 0, 0,              5, 0777654, 0, 0, 0101 },   // law i: the complement
		{ "LAC", op(021, 0201), 0, 0, 0,              20, 0777, 0, 0, 0101 },     // two levels of defer
		{ "XCT", op(010, 0202), 0, 0, 0,              15, 0777, 0, 0, 0101 },     // executes lac 0203
	};
	// clang-format on
	for (const mem_case &c : cases)
	{
		SCOPED_TRACE(disassemble(c.word));
		start({ c.word });
		EXPECT_EQ(disassemble(c.word).rfind(c.mnemonic, 0), 0u);
		put(0200, c.operand);
		put(0201, op(001, 0202));   // an indirect word that points on
		put(0202, 0203);
		put(0203, 0777);
		if (c.word == op(010, 0202))
			put(0202, op(020, 0203));
		set_reg("AC", c.ac);
		set_reg("IO", c.io);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("IO"), c.io_after);
		EXPECT_EQ(get(0200), c.operand_after);
		EXPECT_EQ(reg("PC"), c.pc_after);
		shutdown();
	}
	// cal: AC to 0100, the return in AC, on at 0101
	start({ op(016, 0) }, 0300);
	EXPECT_EQ(disassemble(op(016, 0)), "CAL         ");
	set_reg("AC", 0246);
	set_reg("OV", 1);
	EXPECT_EQ(step(), 10);
	EXPECT_EQ(get(0100), 0246u);
	EXPECT_EQ(reg("AC"), 0400301u);   // the overflow bit rides along
	EXPECT_EQ(reg("PC"), 0101u);
}

TEST_F(pdp1_test, OnesComplementAddAndSubtract)
{
	struct add_case
	{
		uint32_t code, ac, operand, result, ov;
	};
	// clang-format off
	const add_case cases[] = {
		{ 040, 0000005, 0777772, 0,       0 },   // 5 + -5: +0
		{ 040, 0777777, 0777777, 0777777, 0 },   // -0 + -0 stays -0
		{ 040, 0777777, 0,       0,       0 },   // -0 + +0
		{ 040, 0777776, 0777776, 0777775, 0 },   // -1 + -1, the end-around carry
		{ 040, 0377777, 1,       0400000, 1 },   // into the sign
		{ 040, 0400000, 0400000, 0000001, 1 },
		{ 042, 0,       0,       0,       0 },   // +0 - +0
		{ 042, 0777777, 0,       0777777, 0 },   // -0 - +0 is -0
		{ 042, 0000005, 0000007, 0777775, 0 },   // 5 - 7 = -2
		{ 042, 0000007, 0000007, 0,       0 },
		{ 042, 0400000, 0000001, 0377777, 1 },
	};
	// clang-format on
	for (const add_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::oct << c.ac << (c.code == 040 ? " + " : " - ") << c.operand);
		start({ op(c.code, 0200) });
		EXPECT_EQ(disassemble(op(c.code, 0200)).substr(0, 3), c.code == 040 ? "ADD" : "SUB");
		put(0200, c.operand);
		set_reg("AC", c.ac);
		EXPECT_EQ(step(), 10);
		EXPECT_EQ(reg("AC"), c.result);
		EXPECT_EQ(reg("OV"), c.ov);
		shutdown();
	}
}

/* ----- the skip, shift and operate groups ----- */

struct group_case
{
	const char *text;   // our disassembler's
	uint32_t word;
	uint32_t ac, io, ov, pf, ss, tw;
	uint32_t ac_after, io_after, ov_after, pf_after, pc_after, run_after;
};

TEST_F(pdp1_test, SkipShiftAndOperateGroups)
{
	// clang-format off
	const group_case cases[] = {
		{ "SZA ",       0640100, 0,       0, 0, 0,   0,   0, 0,       0, 0, 0,   0102, 1 },
		{ "SZA ",       0640100, 0777777, 0, 0, 0,   0,   0, 0777777, 0, 0, 0,   0101, 1 },   // -0 is not zero
		{ "SPA ",       0640200, 0400000, 0, 0, 0,   0,   0, 0400000, 0, 0, 0,   0101, 1 },
		{ "SMA ",       0640400, 0400000, 0, 0, 0,   0,   0, 0400000, 0, 0, 0,   0102, 1 },
		{ "SZO ",       0641000, 0,       0, 1, 0,   0,   0, 0,       0, 0, 0,   0101, 1 },   // clears overflow
		{ "SZO ",       0641000, 0,       0, 0, 0,   0,   0, 0,       0, 0, 0,   0102, 1 },
		{ "SPI ",       0642000, 0,       1, 0, 0,   0,   0, 0,       1, 0, 0,   0102, 1 },
		{ "SZF 01 ",    0640001, 0,       0, 0, 040, 0,   0, 0,       0, 0, 040, 0101, 1 },
		{ "SZF 07 ",    0640007, 0,       0, 0, 0,   0,   0, 0,       0, 0, 0,   0102, 1 },
		{ "SZS 020 ",   0640020, 0,       0, 0, 0,   020, 0, 0,       0, 0, 0,   0101, 1 },   // switch 2 on
		{ "SZA ",       0650100, 1,       0, 0, 0,   0,   0, 1,       0, 0, 0,   0102, 1 },   // i: the sense inverted
		{ "RAL 001",     0661001, 0400001, 0, 0, 0,   0,   0, 0000003, 0, 0, 0,   0101, 1 },
		{ "RAL 003",     0661007, 0600000, 0, 0, 0,   0,   0, 0000006, 0, 0, 0,   0101, 1 },
		{ "RAR 001",     0671001, 0000001, 0, 0, 0,   0,   0, 0400000, 0, 0, 0,   0101, 1 },
		{ "SAL 002",     0665003, 0400001, 0, 0, 0,   0,   0, 0400007, 0, 0, 0,   0101, 1 },   // ones fill a negative
		{ "SAR 003",     0675007, 0400000, 0, 0, 0,   0,   0, 0740000, 0, 0, 0,   0101, 1 },
		{ "SAR 001",     0675001, 0000006, 0, 0, 0,   0,   0, 0000003, 0, 0, 0,   0101, 1 },
		{ "RIL 001",     0662001, 0,       0400000, 0, 0, 0, 0, 0,     1, 0, 0,   0101, 1 },
		{ "SIR 001",     0676001, 0,       0400002, 0, 0, 0, 0, 0,     0600001, 0, 0, 0101, 1 },
		{ "RCL 011",    0663777, 0000777, 0, 0, 0,   0,   0, 0777000, 0, 0, 0,   0101, 1 },
		{ "RCR 001",     0673001, 0,       1, 0, 0,   0,   0, 0400000, 0, 0, 0,   0101, 1 },
		{ "SCL 001",     0667001, 0400000, 0400000, 0, 0, 0, 0, 0400001, 1, 0, 0, 0101, 1 },
		{ "SCR 002",     0677003, 0400000, 0, 0, 0,   0,   0, 0700000, 0, 0, 0,   0101, 1 },
		{ "",           0760200, 0123,    0, 0, 0,   0,   0, 0,       0, 0, 0,   0101, 1 },   // cla
		{ "CLI ",       0764000, 0,       0123, 0, 0, 0,  0, 0,       0, 0, 0,   0101, 1 },
		{ "CMA ",       0761000, 0123,    0, 0, 0,   0,   0, 0777654, 0, 0, 0,   0101, 1 },
		{ "CMA ",       0761200, 0123,    0, 0, 0,   0,   0, 0777777, 0, 0, 0,   0101, 1 },   // clc: -0
		{ "LAT ",       0762200, 0777,    0, 0, 0,   0,   0123456, 0123456, 0, 0, 0, 0101, 1 },
		{ "LAP ",       0760300, 0777,    0, 1, 0,   0,   0, 0400101, 0, 1, 0,   0101, 1 },
		{ "STF 03 ",    0760013, 0,       0, 0, 0,   0,   0, 0,       0, 0, 010, 0101, 1 },
		{ "STF 07 ",    0760017, 0,       0, 0, 0,   0,   0, 0,       0, 0, 077, 0101, 1 },
		{ "CLF 01 ",    0760001, 0,       0, 0, 077, 0,   0, 0,       0, 0, 037, 0101, 1 },
		{ "HLT ",       0760400, 0,       0, 0, 0,   0,   0, 0,       0, 0, 0,   0101, 0 },
		{ "NOP ",       0760000, 0,       0, 0, 0,   0,   0, 0,       0, 0, 0,   0101, 1 },
	};
	// clang-format on
	for (const group_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::oct << c.word);
		start({ c.word });
		EXPECT_EQ(disassemble(c.word), c.text);
		set_reg("AC", c.ac);
		set_reg("IO", c.io);
		set_reg("OV", c.ov);
		set_reg("FLAGS", c.pf);
		set_reg("SS", c.ss);
		set_reg("TW", c.tw);
		EXPECT_EQ(step(), 5);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("IO"), c.io_after);
		EXPECT_EQ(reg("OV"), c.ov_after);
		EXPECT_EQ(reg("FLAGS"), c.pf_after);
		EXPECT_EQ(reg("PC"), c.pc_after);
		EXPECT_EQ(reg("RUN"), c.run_after);
		shutdown();
	}
}

/* ----- multiply and divide ----- */

TEST_F(pdp1_test, HardwareMultiplyAndDivide)
{
	options(0, 1, 0);
	struct md_case
	{
		uint32_t code, ac, io, operand;
		int cycles;
		uint32_t ac_after, io_after, pc_after;
	};
	// clang-format off
	const md_case cases[] = {
		{ 054, 3,       0, 5,       25, 0,       036,     0101 },   // the product one place left in AC:IO
		{ 054, 0777774, 0, 5,       25, 0777777, 0777741, 0101 },   // -3 x 5: the whole pair complemented
		{ 054, 0377777, 0, 0377777, 25, 0377776, 0000002, 0101 },
		{ 056, 0,       042, 5,     30, 3,       2,       0102 },   // 17 / 5: skips
		{ 056, 0,       042, 0777772, 30, 0777774, 2,     0102 },   // by -5
		{ 056, 5,       0, 5,       12, 5,       0,       0101 },   // overflow: no skip, nothing changed
	};
	// clang-format on
	for (const md_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::oct << c.code << " " << c.ac << " " << c.operand);
		start({ op(c.code, 0200) });
		put(0200, c.operand);
		set_reg("AC", c.ac);
		set_reg("IO", c.io);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("IO"), c.io_after);
		EXPECT_EQ(reg("PC"), c.pc_after);
		shutdown();
	}
	// a program: a x b / b gives a back, through the skip
	for (uint32_t a : { 01234u, 0776543u })
	{
		start({ op(020, 0200), op(054, 0201), op(056, 0201), 0760400, op(024, 0202), 0760400 });
		put(0200, a);
		put(0201, 0321);
		execute(200);
		EXPECT_EQ(reg("RUN"), 0u);
		EXPECT_EQ(reg("PC"), 0106u);
		EXPECT_EQ(get(0202), a);
		shutdown();
	}
}

TEST_F(pdp1_test, MultiplyAndDivideStepsWithoutTheOption)
{
	// 13 x 11 by seventeen multiply steps leaves what mul does
	std::vector<uint32_t> program = { op(022, 0201), 0760200 };
	for (int i = 0; i < 17; i++)
		program.push_back(op(054, 0200));
	program.push_back(0760400);
	start(program);
	EXPECT_EQ(disassemble(op(054, 0200)), "MUS (0000200)");
	put(0200, 13);
	put(0201, 11);
	execute(5 + 10 + 17 * 10 + 5);
	EXPECT_EQ(reg("RUN"), 0u);
	EXPECT_EQ(reg("AC"), 0u);
	EXPECT_EQ(reg("IO"), 2u * 143u);
	shutdown();

	// a divide step: AC:IO left one place, IO bit 17 the inverse of the sign,
	// then subtract (bit 1) or add (bit 0)
	struct dis_case
	{
		uint32_t ac, io, operand, ac_after, io_after;
	};
	const dis_case cases[] = {
		{ 1, 0400000, 3, 0777777, 1 },         // 3 - 3 in one's complement: -0
		{ 0777775, 0, 3, 0777775, 0 },         // negative: 0777772 after the shift, plus 3
	};
	for (const dis_case &c : cases)
	{
		start({ op(056, 0200) });
		EXPECT_EQ(disassemble(op(056, 0200)), "DIS (0000200)");
		put(0200, c.operand);
		set_reg("AC", c.ac);
		set_reg("IO", c.io);
		EXPECT_EQ(step(), 10);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("IO"), c.io_after);
		shutdown();
	}
}

/* ----- fields and extend mode ----- */

TEST_F(pdp1_test, FieldsIndirectionAndExtendMode)
{
	options(2, 0, 0);
	// outside extend mode an indirect address stays in the instruction's field
	start({ op(021, 0200) }, 010100);
	put(010200, 0300);
	put(010300, 042);
	put(0300, 043);
	EXPECT_EQ(step(), 15);
	EXPECT_EQ(reg("AC"), 042u);
	EXPECT_EQ(reg("PC"), 010101u);
	// in extend mode one level, 16 bits, the indirect bit part of the address
	set_reg("PC", 010100);
	set_reg("EXD", 1);
	put(010200, 030300);
	put(030300, 044);
	EXPECT_EQ(step(), 15);
	EXPECT_EQ(reg("AC"), 044u);
	// eem and lem are the core's own
	put(010101, 0724074);
	put(010102, 0720074);
	set_reg("PC", 010101);
	set_reg("EXD", 0);
	step();
	EXPECT_EQ(reg("EXD"), 1u);
	step();
	EXPECT_EQ(reg("EXD"), 0u);
	EXPECT_TRUE(iot_calls.empty());
	// the PC counts round within its field
	put(017777, op(020, 0200));
	set_reg("PC", 017777);
	step();
	EXPECT_EQ(reg("PC"), 010000u);
	shutdown();

	// without extend support: 4K words, EXD not writable, 074 is a slot
	options(0, 0, 0);
	start({ 0724074 });
	set_reg("PC", 010100);
	EXPECT_EQ(reg("PC"), 0100u);
	set_reg("EXD", 1);
	EXPECT_EQ(reg("EXD"), 0u);
	step();
	EXPECT_EQ(reg("EXD"), 0u);
	ASSERT_EQ(iot_calls.size(), 1u);
	EXPECT_EQ(iot_calls[0].code, 074);
	shutdown();

	// a loop of indirect words holds the machine on its instruction
	start({ op(021, 0200) });
	put(0200, op(001, 0200));
	execute(100000);
	EXPECT_EQ(reg("PC"), 0100u);
	EXPECT_EQ(reg("RUN"), 1u);
}

/* ----- in-out ----- */

TEST_F(pdp1_test, IotSlotsAndTheInOutWait)
{
	// i and c clear: no pulse, no wait; the slot sees IO and AC and answers in IO
	start({ 0720033, 0730007, 0724007, 0734000, 0760400 });
	EXPECT_EQ(disassemble(0720033), "IOT 0720033");
	set_reg("AC", 0555);
	set_reg("IO", 0666);
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(iot_calls.back(), (iot_call{ 033, 0, 0720033, 0666, 0555 }));
	EXPECT_EQ(reg("IO"), 0123u);
	EXPECT_EQ(reg("IOH"), 0u);
	// i set: a pulse is asked for and the processor waits for it
	step();
	EXPECT_EQ(iot_calls.back().completion, 1);
	EXPECT_EQ(reg("IOH"), 1u);
	EXPECT_EQ(reg("IOC"), 0u);
	execute(1000);
	EXPECT_EQ(reg("PC"), 0102u);
	set_reg(PDP1_IO_COMPLETE, 1);
	EXPECT_EQ(reg("IOS"), 1u);
	// c alone: a pulse asked for, no wait; then i and c: wait for that pulse
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(reg("IOH"), 0u);
	EXPECT_EQ(reg("IOC"), 1u);
	EXPECT_EQ(iot_calls.back().completion, 1);
	EXPECT_EQ(reg("PC"), 0103u);
	set_reg(PDP1_IO_COMPLETE, 1);
	step();
	EXPECT_EQ(reg("IOH"), 0u);   // the pulse had come
	execute(10);
	EXPECT_EQ(reg("RUN"), 0u);
	EXPECT_EQ(reg("PC"), 0105u);
	// empty slots do nothing
	EXPECT_EQ(iot_calls.size(), 3u);
}

TEST_F(pdp1_test, StartClear)
{
	options(1, 0, 0);
	start({ 0760400 });
	for (const char *r : { "OV", "RIM", "SBM", "EXD", "IOH", "IOS" })
		set_reg(r, 1);
	set_reg("IOC", 0);
	set_reg(PDP1_START_CLEAR, 1);
	for (const char *r : { "RUN", "OV", "RIM", "SBM", "EXD", "IOH", "IOS" })
		EXPECT_EQ(reg(r), 0u) << r;
	EXPECT_EQ(reg("IOC"), 1u);
	EXPECT_EQ(start_clears, 1);
	// the register names and texts
	set_reg("TW", 0123456);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + PDP1_TW), "TW:0123456");
	set_reg("SENSE2", 1);
	EXPECT_EQ(reg("SS"), 020u);
	set_reg("FLAG6", 1);
	EXPECT_EQ(reg("FLAGS"), 01u);
}

/* ----- sequence breaks ----- */

TEST_F(pdp1_test, SequenceBreakOnOneChannel)
{
	// at 3: szo (clears OV), idx 0200, jmp i 1
	start({ op(060, 0100) });
	put(3, 0641000);
	put(4, op(044, 0200));
	put(5, op(061, 1));
	set_reg("AC", 0111);
	set_reg("IO", 0222);
	set_reg("OV", 1);
	assert_irq(0);
	execute(50);
	EXPECT_EQ(get(0200), 0u);   // no break outside sequence-break mode
	set_reg("SBM", 1);
	clear_irq(0);
	assert_irq(0);
	EXPECT_EQ(execute(1), 15 + 5);   // the break, then szo
	EXPECT_EQ(get(0), 0111u);
	EXPECT_EQ(get(1), 0400100u);   // overflow and the PC
	EXPECT_EQ(get(2), 0222u);
	EXPECT_EQ(reg("OV"), 0u);
	execute(15);
	EXPECT_EQ(get(0200), 1u);
	EXPECT_EQ(reg("PC"), 0100u);
	EXPECT_EQ(reg("OV"), 1u);   // restored by jmp i 1
	// a new request breaks again
	clear_irq(0);
	assert_irq(0);
	execute(100);
	EXPECT_EQ(get(0200), 2u);
}

TEST_F(pdp1_test, Type20ChannelsByPriority)
{
	options(0, 0, 1);
	// asc 1, asc 2, then a loop; channel 2 loops in its break, channel 1
	// counts and returns
	start({ 0720151, 0720251, op(060, 0102) });
	put(013, op(060, 0500));
	put(0500, op(044, 0201));
	put(0501, op(060, 0501));
	put(7, op(060, 0400));
	put(0400, op(044, 0200));
	put(0401, op(061, 5));
	set_reg("SBM", 1);
	execute(10);
	set_line(3, ASSERT_LINE);   // not activated: no break
	execute(100);
	EXPECT_EQ(reg("PC"), 0102u);
	set_line(2, ASSERT_LINE);
	execute(100);
	EXPECT_EQ(get(0201), 1u);
	EXPECT_EQ(reg("PC"), 0501u);
	set_line(1, ASSERT_LINE);   // the higher channel breaks into it and returns there
	execute(100);
	EXPECT_EQ(get(0200), 1u);
	EXPECT_EQ(get(5), 0501u);
	EXPECT_EQ(reg("PC"), 0501u);
	set_line(2, CLEAR_LINE);
	set_line(2, ASSERT_LINE);   // held off while channel 2 is in progress
	execute(100);
	EXPECT_EQ(get(0201), 1u);
	// isb requests a break from the program; cac deactivates every channel
	put(0501, 0720152);
	put(0502, 0720053);
	put(0503, op(060, 0503));
	execute(100);
	EXPECT_EQ(get(0200), 2u);
	set_line(1, CLEAR_LINE);
	set_line(1, ASSERT_LINE);
	execute(100);
	EXPECT_EQ(get(0200), 2u);
	EXPECT_TRUE(iot_calls.empty());
}

/* ----- read-in mode ----- */

TEST_F(pdp1_test, ReadInLoadsATapeAndStarts)
{
	boot();
	tape = { op(032, 0300), op(020, 0302), op(032, 0301), 0760400, op(032, 0302), 0555, op(060, 0300) };
	EXPECT_EQ(disassemble(tape[0]), "DIO 0000300  ");
	EXPECT_EQ(disassemble(tape[6]), "JMP 0000300  ");
	set_reg("RIM", 1);
	execute(1000);
	EXPECT_EQ(get(0300), op(020, 0302));
	EXPECT_EQ(get(0301), 0760400u);
	EXPECT_EQ(get(0302), 0555u);
	EXPECT_EQ(reg("RIM"), 0u);
	EXPECT_EQ(reg("RUN"), 0u);   // ran: lac 0302, hlt
	EXPECT_EQ(reg("AC"), 0555u);
	EXPECT_EQ(reg("PC"), 0302u);
	shutdown();

	// a tape that ends waits for the word
	boot();
	tape = { op(032, 0300) };
	set_reg("RIM", 1);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("RIM"), 1u);
	EXPECT_EQ(context<pdp1_state>()->rim_step, 3u);
	shutdown();

	// any other word ends read-in, told once
	boot();
	tape = { op(020, 0300), op(020, 0300) };
	set_reg("RIM", 1);
	execute(100);
	EXPECT_EQ(reg("RIM"), 0u);
	EXPECT_EQ(reg("RUN"), 0u);
	set_reg("RIM", 1);
	execute(100);
	EXPECT_EQ(tape_next, 2u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("read-in"), std::string::npos) << logged()[0];
}

/* ----- saved state ----- */

TEST_F(pdp1_test, RegistersAreSavedAndComeBack)
{
	options(0, 0, 1);
	start({ op(020, 0200), 0760400 });
	put(0200, 0765);
	set_reg("TW", 0123);
	set_reg("SBM", 1);
	execute(1);
	const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
	execute(10);
	set_reg("AC", 0);
	set_reg("TW", 0);
	set_reg("SBM", 0);
	devicecheck::restore_items(machine, saved);
	EXPECT_EQ(reg("AC"), 0765u);
	EXPECT_EQ(reg("PC"), 0101u);
	EXPECT_EQ(reg("RUN"), 1u);
	EXPECT_EQ(reg("TW"), 0123u);
	EXPECT_EQ(reg("SBM"), 1u);
}

} // namespace
