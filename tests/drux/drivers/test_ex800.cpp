// test_ex800.cpp - the EX-800 on a uPD7810 idle loop of ours: the gate
// arrays and selects log and read the machine's random value, and each
// press of ON LINE toggles the CPU's interrupt line 0.
#include "handcode.h"
#include "systest.h"

#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810dasm.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<hand_line> idle = {
	{ 0x0000, { 0x00 }, "NOP" },
	{ 0x0001, { 0xfe }, "JR $0000" },
};

sys_setup ex800_setup()
{
	sys_setup how;
	how.roms = { { "w8_pe9.9b", hand_image(idle, 0x8000, 0, 0xff) } };
	return how;
}

// A fiftieth of a second, then the input ports' frame update (no screen).
void tick(sys_machine &m)
{
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	input_port_frame_update(m);
}

TEST(Ex800Program, EncodingsMatchTheDisassembler) { hand_check(idle, upd7810_dasm); }

TEST(Ex800, SelectsAndGateArraysLogTheirAccesses)
{
	sys_machine m("ex800", ex800_setup());
	tick(m);
	address_space *program = m.program();
	m.clear_log();
	// each select's trace is given the first time only
	const struct { offs_t address; const char *text; bool said; } reads[] = {
		{ 0xc000, "DEVSEL R @", true }, { 0xd800, "DEVSEL R @", false },   // the mirror
		{ 0xe000, "GATE5A R @", true }, { 0xe800, "IOSEL R @", true }, { 0xf7fd, "GATE7A R @", true },
		{ 0xe000, "GATE5A R @", false },
	};
	for (const auto &r : reads)
	{
		m.clear_log();
		memory_read_byte_8le(program, r.address);
		EXPECT_EQ(m.log().find(r.text) != std::string::npos, r.said) << std::hex << r.address << ": " << m.log();
	}
	m.clear_log();
	memory_write_byte_8le(program, 0xf002, 0x5a);
	EXPECT_NE(m.log().find("GATE7A W 5a @"), std::string::npos) << m.log();
	memory_write_byte_8le(program, 0x9000, 0x77);   // RAM
	EXPECT_EQ(memory_read_byte_8le(program, 0x9000), 0x77);
	m.clear_log();
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), UPD7810_PORTB, 0x09);
	EXPECT_NE(m.log().find("PB0/1 Line feed @"), std::string::npos);
	EXPECT_NE(m.log().find("PB2 Line feed @"), std::string::npos);
	EXPECT_NE(m.log().find("PB3 Online LED on @"), std::string::npos);
	EXPECT_NE(m.log().find("PB3 Paper empty LED off @"), std::string::npos);
	m.clear_log();
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), UPD7810_PORTB, 0x09);
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), UPD7810_PORTB, 0x8d);
	EXPECT_EQ(m.log().find("Line feed"), std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("Online LED"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("PB3 Paper empty LED on @"), std::string::npos) << m.log();
}

// The core latches a rising INT1 in IRR; a clear leaves it alone, so each
// press is seen by whether it latched again.
TEST(Ex800, OnLineTogglesInterruptLineZero)
{
	sys_machine m("ex800", ex800_setup());
	tick(m);
	upd7810_state *cpu = static_cast<upd7810_state *>(cpu_get_context(m.cpu()));
	const bool latched[] = { true, false, true, false };
	for (bool want : latched)
	{
		cpu->irr = 0;
		m.press(ITEM_ID_F9);
		tick(m);
		tick(m);
		m.press(ITEM_ID_F9, false);   // a release changes nothing
		tick(m);
		tick(m);
		EXPECT_EQ((cpu->irr & UPD7810_IRR_F1) != 0, want);
	}
}

} // namespace
