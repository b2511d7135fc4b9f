// The M4510 on the CPU fixture: 1 MB of RAM, the port at physical 0 and 1,
// code at 0400h with E set and I clear; reset leaves logical E000h-FFFFh at
// physical 2E000h, where the vectors go. Reset, mapper, port, interrupt
// rules, bus sequences, programs assembled with ca65 --cpu 4510 and the
// functional test through the runner.
#include "golden.h"
#include "m6502machine.h"
#include "tempdir.h"

#include "emu/cpu/m6502/m4510.h"
#include "emu/state.h"

#include <set>

using namespace m6502test;

namespace {

// Describes an 8-bit member of the core's state that the named registers don't reach. Field is a
// template argument, so the two lambdas need no capture. A write keeps the low 8 bits, so 1FFh
// would be stored as FFh.
template<uint8_t m4510_state::*Field>
cpu_test_register field(const char *name)
{
	return { name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<m4510_state>()->*Field; },
		     [](cpu_test &t, uint64_t v) { t.context<m4510_state>()->*Field = uint8_t(v); } };
}

// The flags are named as single bits of P: a bit position and a width of 1. The zero flag is
// called ZF because Z names the CPU's Z register in these cases. Bit 4 has no name here, so tests
// that care about it look at P as a whole.
std::vector<cpu_test_register> m4510_registers()
{
	return {
		{ "C", "P", 0, 1, nullptr, nullptr }, { "ZF", "P", 1, 1, nullptr, nullptr },
		{ "I", "P", 2, 1, nullptr, nullptr }, { "D", "P", 3, 1, nullptr, nullptr },
		{ "E", "P", 5, 1, nullptr, nullptr }, { "V", "P", 6, 1, nullptr, nullptr },
		{ "N", "P", 7, 1, nullptr, nullptr },
		field<&m4510_state::pending_irq>("pending_irq"), field<&m4510_state::after_cli>("after_cli"),
		field<&m4510_state::interrupt_inhibit>("inhibit"),
		field<&m4510_state::ddr>("DDR"), field<&m4510_state::port>("PORT"),
	};
}

// Kept outside the fixture because record_port is a plain function and has no test object to write
// to. It outlives a test, so a test that reads it must clear it first.
std::vector<uint8_t> port_outputs;
void record_port(running_device *, uint8_t direction, uint8_t data)
{
	// The direction is checked inside the hook, so a call made while a DDR bit is set as output
	// fails the test that caused it.
	EXPECT_EQ(direction, 0);
	port_outputs.push_back(data);
}
const m4510_interface port_config = { nullptr, nullptr, nullptr, record_port };

const cpu_test_core m4510_core = { m4510_get_info, 3500000, 20, 8, 0, nullptr, CODE, { { "P", 0x30 }, { "S", 0xff } },
	                               ASM_4510, nullptr, m4510_registers() };
// Differs from m4510_core just in passing port_config, so that port writes reach record_port.
const cpu_test_core m4510_port_core = { m4510_get_info, 3500000, 20, 8, 0, &port_config, CODE,
	                                    { { "P", 0x30 }, { "S", 0xff } }, ASM_4510, nullptr, m4510_registers() };

// Takes a block from 0 to 7 and relies on the eight offset registers having consecutive indexes
// from M4510_OFFSET0. The overloads of reg and set_reg that take a number accept the result.
int offset_index(int block) { return M4510_OFFSET0 + block; }

class m4510_cases : public m6502_fixture
{
protected:
	m4510_cases() : m6502_fixture(m4510_core) {}

	// Boots the machine and leaves it ready to run code at CODE. The order matters: boot resets
	// the registers, the core's defaults follow, and regs goes last so that it can override both.
	// A P of 38h in regs replaces the default 30h, for example.
	void start(const std::vector<uint8_t> &code, const std::vector<std::pair<const char *, uint64_t>> &regs = {})
	{
		boot();
		for (const auto &r : core().case_registers)
			set_reg(r.first, r.second);
		load(CODE, code);
		set_reg("PC", CODE);
		// Applied in list order. An entry for a single flag such as E has to follow an entry for
		// P, which would overwrite it.
		for (const auto &r : regs)
			set_reg(r.first, r.second);
	}
};

/* ----- reset, mapper, port ----- */

TEST_F(m4510_cases, ResetVectorsBeforeAndAfterTheFirstMapping)
{
	// Two different vectors show which mapping the reset used: 1234h at physical 0FFFCh and 5678h
	// at physical 2FFFCh. Clearing block 7's offset sends logical FFFCh to the first. The reset
	// reads the vector and leaves offset 20000h behind, so the next one reads FFFCh + 20000h =
	// 2FFFCh.
	boot();
	poke(0x0fffc, 0x34);
	poke(0x0fffd, 0x12);
	poke(0x2fffc, 0x78);
	poke(0x2fffd, 0x56);
	set_reg(offset_index(7), 0);
	reset_cpu();
	EXPECT_EQ(reg("PC"), 0x1234u) << "block 7's offset 0, as at power-on";
	EXPECT_EQ(reg(offset_index(7)), 0x20000u);
	// The top digit 8 selects block 7 and the low three digits give the offset in units of 100h:
	// 200h * 100h = 20000h.
	EXPECT_EQ(reg("M1"), 0x8200u);
	EXPECT_EQ(reg("P"), 0x36u);
	EXPECT_EQ(reg("B"), 0u);
	reset_cpu();
	EXPECT_EQ(reg("PC"), 0x5678u) << "a second reset goes through the old offset: physical 2FFFC";
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "M4510");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_PAGE_SHIFT), 13);
}

// PHA writes at 0100h and then steps down, and S reads FFh whatever E is. The two table cases
// therefore can't tell the modes apart, and the whole stack pointer is compared after them.
TEST_F(m4510_cases, PushAtS00StepsByTheEFlag)
{
	run_cases({
		cpu_case("E set").code({ 0x48 }).regs({ { "S", 0x00 }, { "A", 0x5a } }).cycles(3).expect_reg("S", 0xff)
			.expect_mem(0x0100, { 0x5a }),
		cpu_case("E clear").code({ 0x48 }).regs({ { "S", 0x00 }, { "A", 0x5a }, { "E", 0 } }).cycles(3)
			.expect_reg("S", 0xff).expect_mem(0x0100, { 0x5a }),
	});
	// With E clear the step is 0100h - 1 = 00FFh. With E set just the low byte wraps, which gives
	// 01FFh and keeps the stack in page 1.
	start({ 0x48 }, { { "S", 0x00 }, { "E", 0 } });
	step();
	EXPECT_EQ(context<m4510_state>()->sp.d, 0x00ffu) << "a 16-bit step leaves the page";
	start({ 0x48 }, { { "S", 0x00 } });
	step();
	EXPECT_EQ(context<m4510_state>()->sp.d, 0x01ffu);
}

TEST_F(m4510_cases, MapSetsTheBlockOffsets)
{
	// map / brk: the BRK right after MAP reads its vector from physical FFFEh
	start({});
	// The MAP that runs is the one at physical 0400h. After it logical 0401h means physical
	// 10401h, so the next opcode is the 00h there, a BRK. The vector goes to physical 0FFFEh
	// because the MAP also sets blocks 4 to 7 to offset 0.
	load(0x10400, { 0x5c, 0x00, 0x00 });
	load(0x0fffe, { 0x00, 0x30 });
	set_reg("PC", 0x0400);
	// X F1h with A 0 makes M0 F100h: digit F selects blocks 0 to 3, and 100h * 100h is their
	// offset of 10000h.
	set_reg("X", 0xf1);
	load(0x0400, { 0x5c });
	EXPECT_EQ(step(), 4 + 7) << "MAP runs the next instruction at once";
	for (int block = 0; block < 8; block++)
		EXPECT_EQ(reg(offset_index(block)), block < 4 ? 0x10000u : 0u) << block;
	EXPECT_EQ(reg("M0"), 0xf100u);
	EXPECT_EQ(reg("PC"), 0x3000u) << "the BRK came from physical 10401h and its vector from 0FFFEh";
	// No EOM has run, so the inhibit that MAP started is still on, even after the BRK.
	EXPECT_EQ(reg("inhibit"), 1u);
}

TEST_F(m4510_cases, DebuggerRegistersOfTheMapping)
{
	boot();
	// The information call answers with a generic function pointer, which has to be cast to the
	// translate routine's own signature before it is called.
	const auto translate = reinterpret_cast<int (*)(running_device *, int, int, offs_t *)>(
		device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_TRANSLATE));
	ASSERT_NE(translate, nullptr);
	// The address is both input and result, so it is set again before each later call.
	offs_t address = 0x1234;
	// Writing M0 stores the word and its text but leaves the block offsets alone; they are
	// registers of their own. After offset 0 is set to 40000h, 1234h in block 0 becomes 41234h.
	set_reg("M0", 0xf123);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M4510_MEM_LOW), "M0:F123");
	translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &address);
	EXPECT_EQ(address, 0x1234u) << "M0 alone does not remap";
	set_reg(offset_index(0), 0x40000);
	address = 0x1234;
	translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &address);
	EXPECT_EQ(address, 0x41234u);
	// E000h >> 13 is 7, so this address goes through block 7, still at the 20000h that reset gave
	// it.
	address = 0xe000;
	translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &address);
	EXPECT_EQ(address, 0x2e000u);
}

// ZP is the whole word with B; the texts show every digit, ZP with three at
// least; the block offsets are registers without a text.
TEST_F(m4510_cases, RegisterTexts)
{
	boot();
	const struct
	{
		uint32_t    index;
		uint64_t    value;
		const char *text;
	} cases[] = {
		{ M4510_ZP, 0x0012, "ZP:012" },        { M4510_ZP, 0x1234, "ZP:1234" },
		{ M4510_MEM_LOW, 0, "M0:0" },          { M4510_MEM_LOW, 0xf123, "M0:F123" },
		{ M4510_MEM_HIGH, 0x0820, "M1:820" },
	};
	for (const auto &c : cases)
	{
		set_reg(int(c.index), c.value);
		EXPECT_EQ(reg(int(c.index)), c.value);
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + c.index), c.text);
	}
	// Relies on 1234h being the last value written to ZP in the table; the M0 and M1 cases after
	// it don't touch it.
	EXPECT_EQ(reg("B"), 0x12u) << "ZP's high byte is B";
	for (int block = 0; block < 8; block++)
	{
		// The offsets differ from block to block (0, 10000h, up to 70000h), so an answer taken
		// from the wrong block doesn't match.
		set_reg(offset_index(block), 0x10000u * uint32_t(block));
		EXPECT_EQ(reg(offset_index(block)), 0x10000u * uint32_t(block));
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + uint32_t(offset_index(block))), "") << block;
	}
}

// The previous PC is the core's own: a write leaves it.
TEST_F(m4510_cases, PreviousPcIgnoresWrites)
{
	start({ 0xea, 0xea });
	step();
	EXPECT_EQ(reg(REG_GENPCBASE), CODE);
	set_reg(REG_GENPCBASE, 0x1111);
	EXPECT_EQ(reg(REG_GENPCBASE), CODE);
	// The second NOP shows that the core goes on updating the register after the ignored write: it
	// now holds 0401h.
	step();
	EXPECT_EQ(reg(REG_GENPCBASE), CODE + 1);
}

TEST_F(m4510_cases, AnIrqBetweenMapAndEomIsDroppedAnNmiIsTaken)
{
	// map / clc / clc / eom / clc; the IRQ handler at 3000h, the NMI's at 3100h
	start({ 0x5c, 0x18, 0x18, 0xea, 0x18 });
	// A, X, Y and Z are 0 after the boot, so MAP gives block 7 offset 0 and the vectors are read
	// from physical 0FFFAh and 0FFFEh instead of 2FFFAh and 2FFFEh.
	load(0x0fffa, { 0x00, 0x31, 0x00, 0x00, 0x00, 0x30 });   // MAP of zeros unmaps block 7
	// One step covers MAP and the CLC after it, which leaves PC at 0402h. The IRQ is asserted
	// there, inside the stretch that EOM will end.
	step();
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), CODE + 3u) << "the request was dropped";
	EXPECT_EQ(reg("pending_irq"), 0u);
	step();
	step();
	EXPECT_EQ(reg("PC"), CODE + 5u) << "not re-armed by EOM";
	// EOM has ended the first inhibit, so a second MAP is needed to have the NMI arrive inside
	// one.
	load(CODE, { 0x5c, 0x18 });
	set_reg("PC", CODE);
	step();
	assert_nmi();
	EXPECT_EQ(reg("PC"), 0x3100u) << "taken inside the set-info call";
}

TEST_F(m4510_cases, PortReadsAndWrites)
{
	boot(m4510_port_core);
	port_outputs.clear();
	// With DDR 0Fh the low four bits are outputs and read back from the latch: A5h and 0Fh is 05h.
	// The high four are inputs.
	set_reg("PORT", 0xa5);
	set_reg("DDR", 0x0f);
	EXPECT_EQ(memory_read_byte_8le(program, 1), 0x05) << "inputs read 0 without a port routine";
	EXPECT_EQ(memory_read_byte_8le(program, 0), 0x0f);
	memory_write_byte_8le(program, 0, 0x00);
	// A count of one also shows that setting PORT and DDR through set_reg above called no port
	// routine. The FFh written is made of ones for the input bits, as DDR is now 0; the latch's
	// A5h does not show.
	ASSERT_EQ(port_outputs.size(), 1u);
	EXPECT_EQ(port_outputs[0], 0xff);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_M4510_PORT), 0xff);
}

TEST_F(m4510_cases, SaveStateHoldsRegistersMappingAndPort)
{
	boot();
	std::set<std::string> names;
	// Walks the registered entries by index until the null that ends them.
	for (int i = 0;; i++)
	{
		const char *key = state_get_indexed_entry(machine, i, nullptr, nullptr, nullptr);
		if (key == nullptr)
			break;
		const std::string text = key;
		// Keeps the entries of this CPU and cuts the common prefix, so the list below can use the
		// member names alone. Renaming a member of the state changes its key and fails here.
		const std::string prefix = "M4510/maincpu/0/cpustate->";
		if (text.rfind(prefix, 0) == 0)
			names.insert(text.substr(prefix.size()));
	}
	for (const char *name : { "pc.w.l", "sp.w.l", "zp.w.l", "a", "z", "p", "map_low", "map_high", "block_offset",
	                          "interrupt_inhibit", "ddr", "port", "carried" })
		EXPECT_EQ(names.count(name), 1u) << name;
}

/* ----- interrupts ----- */

TEST_F(m4510_cases, InterruptEntryAndNmiBetweenSlices)
{
	// P 38h has D set, so that the entry can be seen to clear it.
	start({ 0xea, 0xea }, { { "P", 0x38 } });
	load(0x2fffe, { 0x00, 0x30 });
	load(0x3000, { 0xea });
	assert_irq();
	clear_recorder();
	EXPECT_EQ(step(), 12 + 1) << "the entry, then the handler's first instruction";
	EXPECT_EQ(reg("PC"), 0x3001u);
	EXPECT_EQ(reg("D"), 0u);
	// From S FFh the entry pushes the PC to 01FFh and 01FEh, which puts P at 01FDh.
	EXPECT_EQ(peek(0x01fd) & 0x10, 0) << "B clear in the pushed P";

	// an NMI between slices is paid out of the next
	start({ 0xea, 0xea, 0xea });
	load(0x2fffa, { 0x00, 0x31 });
	load(0x3100, { 0xea });
	assert_nmi();
	// A budget of 1 is less than the entry's 12 cycles, yet the handler's NOP still runs and the
	// slice returns 13.
	EXPECT_EQ(execute(1), 12 + 1);
}

TEST_F(m4510_cases, CliTakesAStillAssertedIrqBeforeTheNextInstruction)
{
	start({ 0x58, 0xea }, { { "P", 0x34 } });
	load(0x2fffe, { 0x00, 0x30 });
	load(0x3000, { 0xea });
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), CODE + 1u) << "with I set the request was dropped";
	step();
	EXPECT_EQ(reg("PC"), 0x3001u) << "CLI re-armed it";
}

/* ----- instructions ----- */

TEST_F(m4510_cases, AddressingAndControlFlow)
{
	// Several cases plant a decoy where a wrong wrap would look. With 00h at 30FFh, 51h at 3000h
	// and 50h at 3100h, JMP (30FFh) must give 5100h and JSR (30FFh) 5000h. A 16-bit branch counts
	// from the opcode plus 2, not from its end: 20F0h + 2 - 3 = 20EFh. PLP leaves E as it was, so
	// FFh pulled with E clear gives DFh. RTN #2 moves S from FBh by two for the address and two
	// more, to FFh. PHW pushes the low byte first.
	run_cases({
		cpu_case("LDA (FFh),y in base page 12h").code({ 0xb1, 0xff }).regs({ { "B", 0x12 }, { "Y", 1 } })
			.mem(0x12ff, { 0x00 }).mem(0x1200, { 0x30 }).mem(0x3001, { 0x77 }).cycles(5).expect_reg("A", 0x77),
		cpu_case("LDA (zp),z").code({ 0xb2, 0x10 }).regs({ { "Z", 2 } }).mem(0x10, { 0x00, 0x30 })
			.mem(0x3002, { 0x66 }).cycles(5).expect_reg("A", 0x66),
		cpu_case("JSR (30FFh) reads 30FFh and 3100h").code({ 0x22, 0xff, 0x30 }).mem(0x30ff, { 0x00 })
			.mem(0x3100, { 0x50 }).mem(0x3000, { 0x60 }).cycles(7).expect_reg("PC", 0x5000),
		cpu_case("JMP (30FFh) wraps in the page").code({ 0x6c, 0xff, 0x30 }).mem(0x30ff, { 0x00 })
			.mem(0x3000, { 0x51 }).mem(0x3100, { 0x50 }).cycles(5).expect_reg("PC", 0x5100),
		cpu_case("BPL rel16 backwards").code({}).mem(0x20f0, { 0x13, 0xfd, 0xff }).reg("PC", 0x20f0).cycles(3)
			.expect_reg("PC", 0x20ef),
		cpu_case("BPL rel16 with offset 0").code({}).mem(0x20f0, { 0x13, 0x00, 0x00 }).reg("PC", 0x20f0)
			.expect_reg("PC", 0x20f2),
		cpu_case("BEQ not taken: 1 cycle").code({ 0xf0, 0x10 }).cycles(1).expect_reg("PC", CODE + 2),
		cpu_case("BEQ rel16 not taken: 1 cycle").code({ 0xf3, 0x10, 0x00 }).cycles(1).expect_reg("PC", CODE + 3),
		cpu_case("TXS then TYS in one step").code({ 0x9a, 0x2b }).regs({ { "X", 0x34 }, { "Y", 0x12 } }).cycles(2)
			.expect_reg("PC", CODE + 2),
		cpu_case("TSY after TYS").code({ 0x2b, 0x0b }).reg("Y", 0x05).steps(2).expect_reg("Y", 0x05),
		cpu_case("PLP of FFh with E clear").code({ 0x28 }).regs({ { "P", 0x10 }, { "S", 0xfe } })
			.mem(0x01ff, { 0xff }).cycles(3).expect_reg("P", 0xdf),
		cpu_case("PLP of 00h with E set").code({ 0x28 }).regs({ { "S", 0xfe } }).mem(0x01ff, { 0x00 })
			.expect_reg("P", 0x30),
		cpu_case("RTN #2").code({ 0x62, 0x02 }).regs({ { "S", 0xfb } }).mem(0x01fc, { 0x10, 0x30, 0xaa, 0xbb })
			.cycles(7).expect_reg("PC", 0x3011).expect_reg("S", 0xff),
		cpu_case("STZ stores Z").code({ 0x9c, 0x00, 0x30 }).reg("Z", 0x44).cycles(4).expect_mem(0x3000, { 0x44 }),
		cpu_case("LDA (d,sp),y").code({ 0xe2, 0x10 }).regs({ { "S", 0xf0 }, { "Y", 1 } }).mem(0x0100, { 0x00, 0x30 })
			.mem(0x3001, { 0x99 }).cycles(5).expect_reg("A", 0x99),
		cpu_case("BSR rel16").code({ 0x63, 0x00, 0x10 }).cycles(5).expect_reg("PC", CODE + 2 + 0x1000)
			.expect_mem(0x01fe, { 0x02, 0x04 }),
		cpu_case("PHW #1234h").code({ 0xf4, 0x34, 0x12 }).cycles(5).expect_reg("S", 0xfd)
			.expect_mem(0x01fe, { 0x12, 0x34 }),
		cpu_case("BRK keeps D").code({ 0x00, 0x00 }).mem(0x2fffe, { 0x00, 0x30 }).reg("P", 0x38).cycles(7)
			.expect_reg("D", 1).expect_reg("PC", 0x3000).expect_mem(0x01fd, { 0x38 }),
	});
	// the whole stack pointer after TXS / TYS
	start({ 0x9a, 0x2b }, { { "X", 0x34 }, { "Y", 0x12 } });
	// One step runs TXS and the TYS after it: X gives the low byte and Y the high byte, so no
	// interrupt push can use a half-changed stack pointer.
	step();
	EXPECT_EQ(context<m4510_state>()->sp.d, 0x1234u);
}

// In decimal mode N and ZF follow the corrected result: 79h + 10h gives 89h with N set, and 99h +
// 01h gives 00h with ZF set. Digits above 9 are pinned too: Fh + Fh is 1Eh, corrected by 6 to 24h,
// which leaves 4 and a carry of one, so 14h. 0Ah - 00h stays 0Ah because nothing was borrowed.
TEST_F(m4510_cases, ArithmeticAndWordInstructions)
{
	// The word instructions work on a low byte and the byte after it. ASW of CAC3h gives 19586h,
	// so 9586h is stored and C takes the top bit. INW leaves C as it was. At FFh with B 12h its
	// high byte is at 1300h, where the pointer of LDA (FFh),y wraps to 1200h.
	run_cases({
		cpu_case("decimal 79h+10h").code({ 0x69, 0x10 }).regs({ { "A", 0x79 }, { "P", 0x38 } }).cycles(2)
			.expect_reg("A", 0x89).expect_reg("V", 1).expect_reg("N", 1).expect_reg("C", 0),
		cpu_case("decimal 99h+01h").code({ 0x69, 0x01 }).regs({ { "A", 0x99 }, { "P", 0x38 } }).expect_reg("A", 0)
			.expect_reg("C", 1).expect_reg("ZF", 1).expect_reg("N", 0),
		cpu_case("decimal 0Fh+0Fh").code({ 0x69, 0x0f }).regs({ { "A", 0x0f }, { "P", 0x38 } }).expect_reg("A", 0x14)
			.expect_reg("C", 0),
		cpu_case("decimal 00h-01h").code({ 0xe9, 0x01 }).regs({ { "A", 0x00 }, { "P", 0x39 } }).expect_reg("A", 0x99)
			.expect_reg("C", 0).expect_reg("N", 1),
		cpu_case("decimal 0Ah-00h").code({ 0xe9, 0x00 }).regs({ { "A", 0x0a }, { "P", 0x39 } }).expect_reg("A", 0x0a)
			.expect_reg("C", 1),
		cpu_case("ASW of CAC3h").code({ 0xcb, 0x00, 0x30 }).mem(0x3000, { 0xc3, 0xca }).cycles(7)
			.expect_mem(0x3000, { 0x86, 0x95 }).expect_reg("C", 1).expect_reg("N", 1),
		cpu_case("ROW of 4000h with C").code({ 0xeb, 0x00, 0x30 }).reg("P", 0x31).mem(0x3000, { 0x00, 0x40 })
			.expect_mem(0x3000, { 0x01, 0x80 }).expect_reg("C", 0).expect_reg("N", 1),
		cpu_case("INW of FFFFh").code({ 0xe3, 0x10 }).reg("P", 0x31).mem(0x10, { 0xff, 0xff }).cycles(6)
			.expect_mem(0x10, { 0x00, 0x00 }).expect_reg("ZF", 1).expect_reg("C", 1),
		cpu_case("INW at FFh crosses the page").code({ 0xe3, 0xff }).reg("B", 0x12).mem(0x12ff, { 0xff, 0x01 })
			.expect_mem(0x12ff, { 0x00, 0x02 }),
		cpu_case("DEW of 8000h").code({ 0xc3, 0x10 }).mem(0x10, { 0x00, 0x80 }).expect_mem(0x10, { 0xff, 0x7f })
			.expect_reg("N", 0),
		cpu_case("ASR of 81h").code({ 0x43 }).reg("A", 0x81).cycles(2).expect_reg("A", 0xc0).expect_reg("C", 1)
			.expect_reg("N", 1),
		cpu_case("NEG of 80h").code({ 0x42 }).reg("A", 0x80).cycles(2).expect_reg("A", 0x80).expect_reg("N", 1),
		cpu_case("BIT #40h").code({ 0x89, 0x40 }).reg("A", 0x81).expect_reg("V", 1).expect_reg("N", 0).expect_reg("ZF", 1),
		cpu_case("TRB with no common bit").code({ 0x14, 0x10 }).reg("A", 0x0f).mem(0x10, { 0xf0 }).cycles(4)
			.expect_mem(0x10, { 0xf0 }).expect_reg("ZF", 1),
		cpu_case("SMB2 of C3h").code({ 0xa7, 0x10 }).mem(0x10, { 0xc3 }).cycles(4).expect_mem(0x10, { 0xc7 }),
		cpu_case("RMB7 of C3h").code({ 0x77, 0x10 }).mem(0x10, { 0xc3 }).cycles(4).expect_mem(0x10, { 0x43 }),
		cpu_case("CPZ #").code({ 0xc2, 0x05 }).reg("Z", 5).expect_reg("ZF", 1).expect_reg("C", 1),
	});
	// RMB2 of C3h changes nothing and still writes
	start({ 0x27, 0x10 });
	// C3h has bit 2 clear already, so the contents of 10h can't show whether the write happened.
	// The accesses are compared instead.
	poke(0x10, 0xc3);
	watch_memory(0x10, 0x10);
	clear_recorder();
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(memory_accesses(), (std::vector<bus_access>{ R(0x10, 0xc3, -1), W(0x10, 0xc3, -1) }));
}

/* ----- programs ----- */

const char *const checks_4510 = R"(
        .macro expect_a value, number
        ldx #number
        cmp #value
        beq :+
        jmp fail
:
        .endmacro
)";

// expect_a loads X with the check's number before it compares, so X still names the failed check
// when the program ends at fail. It therefore destroys X, and code between two checks can't keep a
// value there. It leaves by jmp since fail can be out of a short branch's reach.
TEST_F(m4510_cases, ProgramOfTheBasePageStackAndWordInstructions)
{
	// Later checks build on earlier results. ASW turns CAC3h at $3000 into 9586h, and ROW with C
	// clear turns that into 2B0Ch, whose low byte is check 7. In check 18, $10 holds 21h, goes to
	// 23h and back through SMB1 and RMB1, and TSB of 0Ch makes it 2Dh. The closing MAP needs A, X,
	// Y and Z at 0 to take the offsets away.
	EXPECT_EQ(run_to_pass_or_fail(std::string(checks_4510) + R"(
        lda #$20
        tab                 ; base page 2000h
        lda #$11
        sta $10             ; 2010h
        lda $2010
        expect_a $11, 1
        lda #0
        tab
        ldz #$03
        tza
        expect_a $03, 2
        inz
        dez
        dez
        tza
        expect_a $02, 3
        lda #$ff
        sta $40
        sta $41
        inw $40
        lda $40
        ora $41
        expect_a 0, 4
        dew $40
        lda $41
        expect_a $ff, 5
        lda #$c3
        sta $3000
        lda #$ca
        sta $3001
        asw $3000
        lda $3001
        expect_a $95, 6
        clc
        row $3000
        lda $3000
        expect_a $0c, 7
        lda #$81
        asr
        expect_a $c0, 8
        lda #$01
        neg
        expect_a $ff, 9
        ; the 16-bit stack
        tsx
        txa
        expect_a $ff, 10
        cle
        lda #$77
        pha
        see
        pla
        expect_a $77, 11
        phw #$1234
        pla
        expect_a $12, 12
        pla
        expect_a $34, 13
        lda #$21
        sta $10
        lda #$30
        sta $11
        ldz #1
        lda #$5a
        sta ($10),z
        lda $3022
        expect_a $5a, 14
        ; 16-bit branches and calls
        lda #0
        lbne bad
        lbeq :+
bad:    jmp fail
:       bsr sub
        expect_a $42, 15
        jsr (vec)
        expect_a $43, 16
        lda #$08
        pha
        pha
        jsr rsub
        pla
        expect_a $08, 17
        smb1 $10
        bbs1 $10, :+
        jmp fail
:       rmb1 $10
        bbr1 $10, :+
        jmp fail
:       lda #$0c
        tsb $10
        lda $10
        expect_a $2d, 18
        lda #$00
        ldy #$00
        ldx #$00
        ldz #$00
        map
        eom
        jmp pass
pass:   jmp pass
fail:   jmp fail
sub:    lda #$42
        rts
sub2:   lda #$43
        rts
rsub:   rtn #1
vec:    .word sub2
)",
	                              400000, 100),
	          "pass");
}

TEST_F(m4510_cases, ProgramOfArithmeticLogicAndTheNewModes)
{
	// The numbers name checks and don't give their order: 12 runs before 8. The shifts at $30
	// return to their start through the carry: 81h, 02h, 05h, 02h, 81h. For the stack mode the
	// pointer 3003h is pushed high byte first, so that it lies low byte first at S+1, and Y 1
	// leads to 9Ah at 3004h. The last TYS writes 01h, the page the stack is already in.
	EXPECT_EQ(run_to_pass_or_fail(std::string(checks_4510) + R"(
        lda #$f0
        ora #$0f
        and #$3c
        eor #$ff
        expect_a $c3, 1
        sed
        clc
        lda #$19
        adc #$28
        expect_a $47, 2
        sec
        sbc #$48
        cld
        expect_a $99, 3
        clc
        lda #$7f
        adc #$01
        lbvc bad
        lbpl bad
        sec
        sbc #$01
        expect_a $7f, 4
        lda #$40
        bit #$40
        lbvc bad
        ldz #$22
        cpz #$22
        lbne bad
        phz
        ldz #0
        plz
        cpz #$22
        lbne bad
        taz
        ldy #$05
        sty $3000
        ldx #$03
        sty $3000,x
        ldy #$01
        stx $3000,y
        lda $3003
        expect_a $05, 5
        lda $3001
        expect_a $03, 6
        ldz #2
        lda #<($3000-2)
        sta $20
        lda #>($3000-2)
        sta $21
        lda ($20),z
        expect_a $05, 7
        lda #$9a
        sta $3004
        lda #>($3004-1)
        pha
        lda #<($3004-1)
        pha                 ; the pointer at S+1 (low) and S+2 (high)
        ldy #1
        lda #$00
        lda ($01,sp),y
        expect_a $9a, 12
        pla
        pla
        lda #$81
        sta $30
        asl $30
        rol $30
        lsr $30
        ror $30
        lda $30
        expect_a $81, 8
        asr $30
        lda $30
        expect_a $c0, 9
        inc $30
        dec $30
        dec $30
        lda $30
        expect_a $bf, 10
        tsy
        tya
        expect_a $01, 11
        ldy #$01
        tys
        jmp pass
bad:    jmp fail
pass:   jmp pass
fail:   jmp fail
)",
	                              400000, 100),
	          "pass");
}

TEST_F(m4510_cases, PcAdvanceMatchesDisassembledLength)
{
	pc_advance_plan plan{ {}, { 0x10, 0x30 }, nullptr, CODE, { { "P", 0x30 }, { "S", 0xff }, { "X", 0 }, { "Y", 0 }, { "Z", 0 } },
		                  {}, 200 };
	// Tells which opcodes are left out of the comparison because one step doesn't end right behind
	// them. MAP (5Ch) belongs to them, as it runs the next instruction in the same step.
	plan.branches = [](const std::vector<uint8_t> &op) {
		// jumps, calls, returns, BRK, the branches of both widths and BBR/BBS
		static const uint8_t moving[] = { 0x00, 0x20, 0x22, 0x23, 0x40, 0x4c, 0x5c, 0x60, 0x62, 0x63, 0x6c, 0x7c };
		for (uint8_t b : moving)
			if (op[0] == b)
				return true;
		// The masks pick opcode columns: 10h to F0h for the short branches, 13h to F3h for the
		// 16-bit ones, and xFh for BBR and BBS. 80h and 83h fall outside these patterns.
		return (op[0] & 0x1f) == 0x10 || (op[0] & 0x1f) == 0x13 || (op[0] & 0x0f) == 0x0f || op[0] == 0x80 ||
		       op[0] == 0x83;
	};
	// The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ uint8_t(a) });
	check_pc_advance(plan);
}

/* ----- the functional test through the runner ----- */

// Reset leaves E set, the base page at 0 and logical E000h-FFFFh at
// physical 2E000h, where the runner copies the image's top 8 KB. No trap
// is allowed: the functional test checks no flag that the 4510's own rules
// (decimal N and Z from the corrected result) change.
TEST(m4510_functional, PassesAsResetLeavesTheCore)
{
	REQUIRE_FUNCTIONAL_TEST();
	// Starts at a failing value, so a run that never sets it can't look like a success.
	int status = -1;
	const std::string output =
		run_runner("-cpu m4510 -load " + functional_bin + "@0 -pc 0x400 -success 0x3469", status);
	EXPECT_EQ(status, 0) << output;
	// The exact total catches a change in instruction timing that the functional test itself can't
	// see.
	EXPECT_EQ(passed_cycles(output), 82527437u) << output;
}

// Under the debugger: the reset mapping shows in the translation of
// logical E000h (physical 2E000h) beside the unmapped 0400h.
TEST(m4510_functional, RunsUnderTheDebuggerShowingTranslatedAddresses)
{
	REQUIRE_FUNCTIONAL_TEST();
	temp_dir dir;
	// The script is found by its bare name because the command below changes into this directory
	// first. The last go has no address, so the program runs on to its success trap.
	ASSERT_TRUE(dir.write("t.cmd", "step 3\nmap e000\nmap 400\nprint pc\ngo\n"));
	int status = -1;
	// Standard input is /dev/null, so a debugger that asks for more commands after the script
	// meets the end of input instead of waiting for a terminal.
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" CPU6502RUN_PATH "' -cpu m4510 -load " +
	                                               functional_bin +
	                                               "@0 -pc 0x400 -success 0x3469 -debug -debugscript t.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_EQ(passed_cycles(output), 82527437u) << output;
	// The build text and the run time differ from run to run and are masked before the comparison.
	// The cycle count is part of the second mask's key, so a changed count has to be changed here
	// too.
	const std::string transcript =
		golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
		            "cpu6502run: passed after 82527437 cycles at PC 3469 in ", "<time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug4510.out", transcript));
}

} // namespace
