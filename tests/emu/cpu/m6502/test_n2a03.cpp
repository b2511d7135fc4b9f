// The 2A03: the 6502 without decimal arithmetic, its three own
// undocumented cells, its sound chip's IRQ and the functional test built
// without decimal mode.
#include "m6502machine.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <fstream>

using namespace m6502test;

namespace {

const cpu_test_core n2a03_core = make_core(n2a03_get_info);

class n2a03_cases : public m6502_fixture
{
protected:
	n2a03_cases() : m6502_fixture(n2a03_core) {}
};

TEST_F(n2a03_cases, ArithmeticIgnoresD)
{
	// Each pair of operands gives a different answer in decimal: 01h + 09h is 0Ah here and would
	// be 10h, and 10h - 01h is 0Fh and would be 09h. ARR rotates FFh with C clear to 7Fh; C is bit
	// 6 of that and V is bit 6 xor bit 5, which is 0.
	run_cases({
		cpu_case("ADC with D set is binary").code({ 0x69, 0x09 }).reg("A", 0x01).reg("D", 1)
			.expect_reg("A", 0x0a).expect_reg("D", 1).cycles(2),
		cpu_case("SBC with D set is binary").code({ 0xe9, 0x01 }).reg("A", 0x10).reg("D", 1).reg("C", 1)
			.expect_reg("A", 0x0f).expect_reg("C", 1).cycles(2),
		cpu_case("ISB with D set is binary").code({ 0xe7, 0x80 }).reg("A", 0x10).reg("D", 1).reg("C", 1)
			.mem(0x0080, { 0x00 }).expect_reg("A", 0x0f).expect_mem(0x0080, { 0x01 }).cycles(5),
		cpu_case("ARR with D set takes the binary form").code({ 0x6b, 0xff }).reg("A", 0xff).reg("D", 1)
			.expect_reg("A", 0x7f).expect_reg("C", 1).expect_reg("V", 0),
		cpu_case("OAL loads the operand alone").code({ 0xab, 0x5a }).reg("A", 0x00)
			.expect_reg("A", 0x5a).expect_reg("X", 0x5a).cycles(2),
		cpu_case("SED still sets D").code({ 0xf8 }).expect_reg("D", 1),
	});
}

TEST_F(n2a03_cases, StoresOfTheHighByteMoveOnACarry)
{
	// The read in cycle 3 goes to the address before the carry, 2010h for 20F0h + 20h. The
	// register stored holds FFh and masks nothing, so the byte written is the high byte of the
	// written address plus one: 62h at 6110h and 21h at 2030h.
	run_bus_cases({
		{ "SYH abs,X across a page", CODE, { 0x9c, 0xf0, 0x20 }, { { "X", 0x20 }, { "Y", 0xff } }, {}, 0x2000, 0x6fff,
		  { R(0x2010, 0, 3), W(0x6110, 0x62, 4) }, 5 },
		{ "SYH abs,X within the page", CODE, { 0x9c, 0x10, 0x20 }, { { "X", 0x20 }, { "Y", 0xff } }, {}, 0x2000, 0x6fff,
		  { R(0x2030, 0, 3), W(0x2030, 0x21, 4) }, 5 },
		{ "SXH abs,Y with Y 0 keeps the address", CODE, { 0x9e, 0xf0, 0x20 }, { { "Y", 0 }, { "X", 0xff } }, {}, 0x2000,
		  0x6fff, { R(0x20f0, 0, 3), W(0x20f0, 0x21, 4) }, 5 },
	});
}

// A stand-in for the sound chip: a write to 4015h raises its IRQ, a read
// acknowledges it.
running_device *sound_cpu;
uint8_t sound_r(address_space *, offs_t)
{
	// The handler's BIT $4015 gets here. Without the clear the IRQ would be taken again after RTI,
	// and $90 would pass 1.
	n2a03_irq_clear(sound_cpu);
	return 0x80;
}
void sound_w(address_space *, offs_t, uint8_t)
{
	n2a03_irq(sound_cpu);
}

TEST_F(n2a03_cases, SoundIrqRaisedWhileIIsSetIsTakenAfterCli)
{
	boot();
	// Has to follow boot(), which sets up the CPU, and precede the program, whose store to 4015h
	// uses the pointer.
	sound_cpu = cpu;
	set_reg("P", 0x30);
	EXPECT_EQ(run_device_program(0x4015, sound_r, sound_w, R"(
	        lda #0
	        sta $90
	        sei
	        sta $4015        ; the chip asks while I is set
	        nop
	        nop
	        lda $90
	        bne fail
	        cli
	        lda $90          ; the IRQ came in before this
	        cmp #1
	        bne fail
	        nop
	        lda $90          ; acknowledged: once only
	        cmp #1
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	handler:
	        bit $4015
	        inc $90
	        rti
	)"),
	          "pass");
	// The read in the handler must leave no request pending once the program has passed.
	EXPECT_EQ(m->irq_state, 0);
}

TEST(n2a03_table, ReplacesThirtyFiveCellsOfTheNmosTable)
{
	int replaced = 0;
	for (int op = 0; op < 256; op++)
		replaced += m6502_insn[op] != n2a03_insn[op] ? 1 : 0;
	EXPECT_EQ(replaced, 35);
	// The count alone does not tell which cells differ, so some are checked by opcode.
	for (int op : { 0x61, 0x6b, 0x9c, 0x9e, 0xab, 0xeb, 0xff })
		EXPECT_NE(m6502_insn[op], n2a03_insn[op]) << std::hex << op;
}

TEST_F(n2a03_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(nmos_pc_advance_plan());
}

// The functional test with decimal mode left out, assembled now; its
// success trap comes from the listing.
TEST(n2a03_functional, PassesWithoutDecimalMode)
{
	const std::string source = std::string(DRUX_TESTDATA) + "/6502/6502_functional_test.ca65";
	const std::string config = std::string(DRUX_TESTDATA) + "/6502/example.cfg";
	REQUIRE_OUTSIDE_TOOL("test -r '" + source + "'", source);
	REQUIRE_OUTSIDE_TOOL("command -v ca65 && command -v ld65", "ca65 and ld65 (Debian package cc65)");
	temp_dir dir;
	// If the flag's line stops matching, sed passes the source on unchanged and the build still
	// succeeds with decimal mode in.
	const std::string build = "cd " + dir.path() + " && sed 's/^disable_decimal = 0/disable_decimal = 1/' " + source +
	                          " | ca65 -l test.lst -o test.o /dev/stdin && ld65 -C " + config + " -o test.bin test.o";
	ASSERT_EQ(std::system(build.c_str()), 0) << build;

	uint32_t success = 0;
	std::ifstream listing(dir.path() + "/test.lst");
	// A listing line begins with its address in hex, and strtoul stops at the first character that
	// is not a digit. If several lines match, the last one counts.
	for (std::string line; std::getline(listing, line);)
		if (line.find("success") != std::string::npos && line.find("if you get here") != std::string::npos)
			success = uint32_t(std::strtoul(line.c_str(), nullptr, 16));
	// Zero stands for no matching line, so a changed wording in the source stops the test here
	// instead of giving the runner a wrong trap.
	ASSERT_NE(success, 0u) << "no success trap in the listing";

	int status = -1;
	char trap[16];
	std::snprintf(trap, sizeof(trap), "0x%04x", success);
	const std::string output =
		run_runner("-cpu n2a03 -load " + dir.path() + "/test.bin@0 -pc 0x400 -success " + trap, status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_EQ(passed_cycles(output), 84024390u) << output;
}

} // namespace
