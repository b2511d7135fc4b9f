// The M6509: bank registers, banked bus sequences, interrupt lines, the
// functional test run from bank 15, and a debugger command file.
#include "m6502machine.h"

#include "emu/cpu/m6502/m6509.h"
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

using namespace m6502test;

namespace {

// Exercises the M6509 core on a 20-bit address space, where the top four bits select the bank. The
// fixture tests load memory, set registers, run a few instructions and compare registers, memory,
// bus accesses and cycles. Many put different data at the same offset in two banks, so the result
// tells which bank was used. M0 is the execution bank and M1 the bank for the data of LDA and STA
// (zp),Y. The last two tests start the runner program instead, once on the functional test and
// once under a debugger script.
const cpu_test_core m6509_core = [] {
	cpu_test_core c = make_core(m6509_get_info);
	c.program_address_bits = 20;
	// One-bit views of P, from C at bit 0 to N at bit 7, so that a test can check a single flag
	// with reg("V").
	c.extra_registers = {
		{ "C", "P", 0, 1, nullptr, nullptr }, { "Z", "P", 1, 1, nullptr, nullptr },
		{ "I", "P", 2, 1, nullptr, nullptr }, { "D", "P", 3, 1, nullptr, nullptr },
		{ "V", "P", 6, 1, nullptr, nullptr }, { "N", "P", 7, 1, nullptr, nullptr },
	};
	return c;
}();

class m6509_cases : public m6502_fixture
{
protected:
	m6509_cases() : m6502_fixture(m6509_core) {}
	void booted() override { s = context<m6509_state>(); }
	// The PC with its bank above bit 15, for example f2000h; reg("PC") gives the low 16 bits
	// alone.
	uint64_t genpc() { return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)); }
	m6509_state *s = nullptr;
};

TEST_F(m6509_cases, ResetAndBankRegisters)
{
	boot();
	load(0xffffc, { 0x00, 0x20 });
	// Starting from ffh, the 3eh expected after reset means that C, V and N end up clear and that
	// bits 1 to 5, D among them, are set.
	set_reg("P", 0xff);
	reset_cpu();
	EXPECT_EQ(reg("M0"), 15u);
	EXPECT_EQ(reg("M1"), 15u);
	EXPECT_EQ(genpc(), 0xf2000u) << "the reset vector of bank 15";
	EXPECT_EQ(reg("P"), 0x3eu);

	// Offsets 0 and 1 reach the bank registers from whichever bank is addressed: the writes here
	// go through banks 1 and 3, the reads through 2 and 0. Only the low four bits are kept, so 35h
	// gives 5 and feh gives 14.
	poke(0x10000, 0x35);
	EXPECT_EQ(reg("M0"), 5u);
	EXPECT_EQ(genpc() >> 16, 5u) << "the reported PC follows the execution bank";
	EXPECT_EQ(peek(0x20000), 0x05);
	poke(0x30001, 0xfe);
	EXPECT_EQ(reg("M1"), 14u);
	EXPECT_EQ(peek(0x00001), 0x0e);

	// The mask is applied when the address is formed: 150000h cut to 20 bits is 50000h, hence bank
	// 5 in the reported PC.
	set_reg("M0", 0x15);
	EXPECT_EQ(reg("M0"), 0x15u) << "set-info stores the bank unmasked";
	EXPECT_EQ(genpc() >> 16, 5u);
}

// ZP holds the whole low word of zp; the texts show every digit of their
// value, ZP with three at least and the banks with one.
TEST_F(m6509_cases, RegisterTexts)
{
	boot();
	reset_cpu();
	const struct
	{
		const char *symbol;
		uint64_t    value;
		const char *text;
	} cases[] = {
		{ "ZP", 0x0012, "ZP:012" }, { "ZP", 0x1234, "ZP:1234" }, { "ZP", 0xf0ab, "ZP:F0AB" },
		{ "M0", 0x0f, "M0:F" },     { "M0", 0x15, "M0:15" },     { "M1", 0x03, "M1:3" },
	};
	for (const auto &c : cases)
	{
		set_reg(c.symbol, c.value);
		EXPECT_EQ(reg(c.symbol), c.value) << c.symbol;
		const std::string symbol = c.symbol;
		// The text is asked for by register index, not by symbol; a symbol other than ZP and M0 is
		// taken as M1.
		const uint32_t index = symbol == "ZP" ? M6509_ZP : symbol == "M0" ? M6509_MEM_EXEC : M6509_MEM_IND;
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + index), c.text);
	}
}

TEST_F(m6509_cases, SetOverflowAndNmi)
{
	boot();
	set_reg("P", 0x30);
	set_line(M6509_SET_OVERFLOW, ASSERT_LINE);
	EXPECT_EQ(reg("V"), 0u);
	set_line(M6509_SET_OVERFLOW, CLEAR_LINE);
	EXPECT_EQ(reg("V"), 1u) << "V on the change from asserted to clear";
	set_reg("P", 0x30);
	set_line(1, ASSERT_LINE);
	set_line(1, CLEAR_LINE);
	EXPECT_EQ(reg("V"), 0u) << "line 1 is no input";

	load(0xf0400, { 0xea });
	load(0xffffa, { 0x00, 0x30 });
	load(0xf3000, { 0xea });
	set_reg("PC", 0x0400);
	set_reg("P", 0x34);
	// The PC is read straight after this call, with no step between, so the entry must already
	// have happened by then.
	assert_nmi();
	EXPECT_EQ(genpc(), 0xf3000u) << "the vector of the execution bank, with I set";
	EXPECT_EQ(peek(0xf01ff), 0x04) << "pushed in the execution bank";
	assert_nmi();
	// A slice of 0 cycles still runs one instruction: 7 for the interrupt entry and 2 for the nop
	// at f3000h. A second entry would add another 7.
	EXPECT_EQ(execute(0), 7 + 2) << "taken once; its cycles carried into the next slice";
}

TEST_F(m6509_cases, IndirectBankServesLdaAndStaIndirectY)
{
	// The pointer at offset 40h comes from bank 1, the execution bank, and gives 3000h + 5 =
	// 3005h. LDA must then fetch 77h from 23005h, not the 11h at 13005h; STA must leave 13005h at
	// zero. ORA uses the same addressing mode but must take the 11h.
	run_cases({
		cpu_case("LDA ($40),Y").code({ 0xb1, 0x40 }).reg("M0", 1).reg("M1", 2).reg("Y", 5)
		    .mem(0x10040, { 0x00, 0x30 }).mem(0x10400, { 0xb1, 0x40 }).mem(0x23005, { 0x77 }).mem(0x13005, { 0x11 })
		    .expect_reg("A", 0x77).cycles(5),
		cpu_case("STA ($40),Y").reg("M0", 1).reg("M1", 2).reg("Y", 5).reg("A", 0x42)
		    .mem(0x10040, { 0x00, 0x30 }).mem(0x10400, { 0x91, 0x40 })
		    .expect_mem(0x23005, { 0x42 }).expect_mem(0x13005, { 0x00 }).cycles(5),
		cpu_case("ORA ($40),Y stays in the execution bank").reg("M0", 1).reg("M1", 2).reg("Y", 5).reg("A", 0)
		    .mem(0x10040, { 0x00, 0x30 }).mem(0x10400, { 0x11, 0x40 }).mem(0x13005, { 0x11 }).mem(0x23005, { 0x77 })
		    .expect_reg("A", 0x11).cycles(5),
	});
}

// The cases' code is in bank 15, where reset leaves the execution bank.
TEST_F(m6509_cases, BankedBusSequences)
{
	// The last number of each access is its cycle, so a gap marks a cycle without a listed access:
	// in the first row 12f8h + 10h crosses into 1308h and cycle 4 stays empty. Zero page sums wrap
	// in the page, f0h + 22h giving 12h, and absolute ones in the bank, fff8h + 10h giving 0008h.
	// JSR pushes 2001h, the address of its last byte, before it reads that byte. The final value,
	// where present, is the expected PC: fff1h + 20h wraps to 0011h.
	run_bus_cases({
		{ "LDA ($F0),Y across a page: no dummy read", 0xf0400, { 0xb1, 0xf0 }, { { "Y", 0x10 } },
		  { { 0xf00f0, { 0xf8, 0x12 } }, { 0xf1308, { 0x99 } } }, 0x00000, 0xfffff,
		  { R(0xf0400, 0xb1, 0), R(0xf0401, 0xf0, 1), R(0xf00f0, 0xf8, 2), R(0xf00f1, 0x12, 3), R(0xf1308, 0x99, 5) },
		  6 },
		{ "LDA $F0,X: no read at 00F0h", 0xf0400, { 0xb5, 0xf0 }, { { "X", 0x22 } }, {}, 0x00000, 0xfffff,
		  { R(0xf0400, 0xb5, 0), R(0xf0401, 0xf0, 1), R(0xf0012, 0, 2) }, 3 },
		// the pointer's high byte is the execution bank register at 0000h
		{ "LDA ($F0,X): no dummy read", 0xf0400, { 0xa1, 0xf0 }, { { "X", 0x0f } }, { { 0xf00ff, { 0x34 } } }, 0xf00ff,
		  0xfffff, { R(0xf0400, 0xa1, 0), R(0xf0401, 0xf0, 1), R(0xf00ff, 0x34, 2), R(0xf0f34, 0, 4) }, 5 },
		{ "LDA $FFF8,X: the dummy read in bank 0", 0xf0400, { 0xbd, 0xf8, 0xff }, { { "X", 0x10 } }, {}, 0x00000,
		  0xfffff,
		  { R(0xf0400, 0xbd, 0), R(0xf0401, 0xf8, 1), R(0xf0402, 0xff, 2), R(0x0ff08, 0, 3), R(0xf0008, 0, 4) }, 5 },
		{ "JSR at 1FFFh", 0xf1fff, { 0x20, 0x34, 0x12 }, { { "S", 0xf0 } }, {}, 0x00000, 0xfffff,
		  { R(0xf1fff, 0x20, 0), R(0xf2000, 0x34, 1), W(0xf01f0, 0x20, 2), W(0xf01ef, 0x01, 3), R(0xf2001, 0x12, 4) },
		  5, 0x1234 },
		{ "BNE taken across a page wraps in the bank", 0xfffef, { 0xd0, 0x20 }, {}, {}, 0x00000, 0xfffff,
		  { R(0xfffef, 0xd0, 0), R(0xffff0, 0x20, 1) }, 4, 0x0011 },
		{ "BNE not taken reads nothing more", 0xfffef, { 0xd0, 0x20 }, { { "P", 0x32 } }, {}, 0x00000, 0xfffff,
		  { R(0xfffef, 0xd0, 0) }, 2, 0xfff1 },
		{ "PLA: dummy reads in bank 0, the pull in the execution bank", 0xf0400, { 0x68 }, {},
		  { { 0xf0100, { 0x80 } } }, 0x00000, 0xfffff,
		  { R(0xf0400, 0x68, 0), R(0x00401, 0, 1), R(0x001ff, 0, 2), R(0xf0100, 0x80, 3) }, 4 },
	});
}

TEST_F(m6509_cases, BrkTakesBankZerosVector)
{
	boot();
	load(0x50400, { 0x00, 0x00 });
	// The vectors in banks 0 and 5 differ, so a PC of 3000h can only come from bank 0. The return
	// address 0402h, past the signature byte, is still pushed in bank 5.
	load(0x0fffe, { 0x00, 0x30 });
	load(0x5fffe, { 0x00, 0x40 });
	set_reg("M0", 5);
	set_reg("PC", 0x0400);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg("PC"), 0x3000u);
	EXPECT_EQ(genpc() >> 16, 0xfu) << "BRK keeps the bank word";
	EXPECT_EQ(peek(0x501ff), 0x04);
	EXPECT_EQ(peek(0x501fe), 0x02);
}

TEST_F(m6509_cases, KilLogsOnceUntilThePcMoves)
{
	boot();
	load(0xf1234, { 0x02 });
	set_reg("PC", 0x1234);
	// The PC stays on the opcode through both slices, yet one line is logged. Writing even the
	// same PC value is enough to have it logged again.
	execute(100);
	execute(100);
	EXPECT_EQ(genpc(), 0xf1234u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "M6509 KILL opcode f1234: 02\n");
	set_reg("PC", 0x1234);
	execute(10);
	EXPECT_EQ(logged().size(), 2u) << "a PC write logs it again";
}

// The previous PC is the instruction's low word; set-info does not take it.
TEST_F(m6509_cases, PreviousPcIgnoresWrites)
{
	boot();
	load(0xf1234, { 0xea, 0xea });
	set_reg("PC", 0x1234);
	// Two cycles run exactly one nop, so the previous PC is the address of that nop and not of the
	// next one.
	execute(2);
	EXPECT_EQ(reg(REG_GENPCBASE), 0x1234u);
	set_reg(REG_GENPCBASE, 0x1111);
	EXPECT_EQ(reg(REG_GENPCBASE), 0x1234u);
	execute(2);
	EXPECT_EQ(reg(REG_GENPCBASE), 0x1235u);
}

TEST_F(m6509_cases, IrqAfterCli)
{
	boot();
	// Unlike BRK, the interrupt line takes its vector from the execution bank, here bank 15.
	load(0xffffe, { 0x00, 0x30 });
	load(0xf0400, { 0x58, 0xea, 0xea });
	load(0xf3000, { 0xea });
	set_reg("PC", 0x0400);
	set_reg("P", 0x34);
	assert_irq();
	EXPECT_EQ(step(), 2) << "CLI";
	EXPECT_EQ(step(), 7 + 2) << "taken before the next instruction, then the handler's first";
	EXPECT_EQ(reg("PC"), 0x3001u);
}

TEST_F(m6509_cases, PcAdvanceMatchesTheDisassembly)
{
	pc_advance_plan plan = nmos_pc_advance_plan();
	// With bank 0 selected, a 20-bit address equals the 16-bit one, so the plan's addresses hold
	// unchanged.
	plan.registers.push_back({ "M0", 0 });
	check_pc_advance(plan);
}

/* ----- through the runner ----- */

TEST(m6509_functional, PassesFromBank15)
{
	REQUIRE_FUNCTIONAL_TEST();
	// the BRK vector is read in bank 0: a copy of the program's goes there
	const std::string image = read_file(functional_bin);
	// The image must fill bank 15 exactly, f0000h to fffffh, and the vector is cut from its last
	// two bytes.
	ASSERT_EQ(image.size(), 0x10000u);
	temp_dir dir;
	ASSERT_TRUE(dir.write("brk.bin", image.substr(0xfffe, 2)));
	int status = 0;
	// The success address carries its bank digit, while the start PC is only the offset in bank
	// 15.
	const std::string output = run_runner("-cpu m6509 -load " + functional_bin + "@0xf0000 -load " + (dir / "brk.bin") +
	                                          "@0x0fffe -pc 0x400 -success 0xf3469",
	                                      status);
	EXPECT_EQ(status, 0) << output;
	// The exact total also pins the timing: a changed cycle count in an instruction that the
	// program runs would show here.
	EXPECT_EQ(passed_cycles(output), 95183075u) << output;
}

// A command file steps across a switch of the execution bank: bank 15
// stores 5 at 0000h, and the next opcode comes from bank 5.
TEST(m6509_functional, DebuggerStepsAcrossABankSwitch)
{
	temp_dir dir;
	// bank 15 at 0400h: lda #$05 / sta $00; bank 5 at 0404h: nop / jmp $0405
	ASSERT_TRUE(dir.write("f.bin", std::string("\xa9\x05\x85\x00", 4)));
	// Loaded at 50404h because the store in bank 15 ends at offset 0403h. The jmp at 0405h jumps
	// to itself, and that is the success address.
	ASSERT_TRUE(dir.write("5.bin", std::string("\xea\x4c\x05\x04", 4)));
	// The three steps run lda, sta and nop; m0 is printed before the first and after the second,
	// on either side of the switch. The final go runs on to the success address.
	ASSERT_TRUE(dir.write("t.cmd", "print curpc\nprint m0\nstep\nprint curpc\nstep\nprint curpc\nprint m0\nprint pc\nstep\nprint curpc\ngo\n"));
	int status = -1;
	// The change of directory lets the bare file names resolve, and the empty standard input keeps
	// the debugger from waiting for typed commands.
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" CPU6502RUN_PATH
	                                               "' -cpu m6509 -load f.bin@0xf0400 -load 5.bin@0x50404 -pc 0x400 "
	                                               "-success 0x50405 -debug -debugscript t.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	// The build name and the run time can vary between runs, so both are masked before the
	// transcript is compared with the stored one.
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "cpu6502run: passed after ", "<cycles and time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug6509.out", transcript));
}

} // namespace
