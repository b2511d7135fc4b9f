// The speech units: the Talking Chess Challenger's 8255 starting an S14001A
// word and filling its digit latches, and the Realvoice PC's logging
// register file with its port output latches.
#include "stateentries.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bytes of the machine's save-state entry whose name ends with name.
std::string entry(sys_machine &m, const std::string &name)
{
	for (const auto &e : state_entries(m))
		if (e.first.size() >= name.size() && e.first.compare(e.first.size() - name.size(), name.size(), name) == 0)
			return e.second;
	ADD_FAILURE() << "no entry " << name;
	return "";
}

TEST(Speech, Records)
{
	sys_expect_record("vcc", "0", GAME_NOT_WORKING,
	                  { "Talking Chess Challenger (model VCC)", "vcc-engl.bin", "101-32103.bin", "Fidelity Electronics" });
	sys_expect_record("rvoicepc", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Realvoice PC", "rv_pc.bin", "Adaptive Communication Systems" });
	EXPECT_STREQ(driver_find_by_name("rvoicepc")->year, "1988?");
}

// The 8255 set to outputs, digit latch 0 selected and 0x85 written to port
// A: word 5 starts and 0x05 goes to the latch; with port B an input the
// busy bit reads back through the port mirror at 0xFD; reset clears the
// latches.
TEST(Vcc, PortAStartsAWordAndFillsTheSelectedLatch)
{
	std::vector<uint8_t> speech(0x1000, 0);
	// word 5's phonemes at 0x100: one fragment at 0x200, the last phoneme
	speech[10] = 0x10;
	speech[11] = 0x00;
	speech[0x100] = 0x20;
	speech[0x101] = 0x9c;
	for (int i = 0; i < 8; i++)
		speech[0x200 + i] = 0x55;
	sys_setup how;
	how.record = true;
	how.roms = { { "vcc-engl.bin", speech },
		         { "101-32103.bin", sys_assemble(ASM_Z80, "        ld a,4fh\n        ld (5c00h),a\nidle:   jr idle\n") } };
	sys_machine m("vcc", how);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0x4000), 0x4f) << "the RAM mirror";
	sys_out(m, 0x03, 0x80);
	sys_out(m, 0x01, 0x04);
	sys_out(m, 0x00, 0x85);
	sys_out(m, 0x00, 0x05);
	const std::string digits = entry(m, "vcc.digit");
	ASSERT_EQ(digits.size(), 4u);
	EXPECT_EQ(uint8_t(digits[0]), 0x05);
	EXPECT_EQ(uint8_t(digits[1]), 0x00);
	EXPECT_EQ(uint8_t(entry(m, "vcc.digit_select")[0]), 0x04);
	sys_out(m, 0x01, 0x2d);
	EXPECT_EQ(uint8_t(entry(m, "vcc.digit_select")[0]), 0x2d & 0x3d);
	EXPECT_EQ(uint8_t(entry(m, "vcc.led")[0]), 0x0c);
	sys_out(m, 0x02, 0xff);
	EXPECT_EQ(uint8_t(entry(m, "vcc.speech_reset")[0]), 0x80);
	m.run_frames(1);
	sys_out(m, 0xff, 0x82);   // port B an input
	EXPECT_EQ(sys_in(m, 0xfd), 0x80) << "busy";
	m.run_frames(20);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	ASSERT_GT(left.size(), 1000u);
	EXPECT_NE(*std::min_element(left.begin(), left.end()), *std::max_element(left.begin(), left.end()))
		<< "the word is heard";
	EXPECT_EQ(sys_in(m, 0x01), 0x00) << "done";

	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(entry(m, "vcc.digit"), std::string(4, '\0'));
	EXPECT_EQ(entry(m, "vcc.digit_select"), std::string(1, '\0'));
}

// The Realvoice PC's HD63701 runs from the file's second half.
std::vector<uint8_t> rvoicepc_rom()
{
	const std::vector<uint8_t> code = sys_assemble(ASM_HD6303, R"(
	org $8000
start:
	lds #$7eff
	ldaa #$4f
	staa $2000
	ldaa #$fe
	staa $00
	ldaa #$ff
	staa $02
idle:
	bra idle
	org $fffe
	dc.w start
)", 0x8000);
	std::vector<uint8_t> rom(0x10000, 0x01);   // the first half: NOPs
	std::copy(code.begin(), code.end(), rom.begin() + 0x8000);
	return rom;
}

TEST(Rvoicepc, RegisterFileLogsAndLatchesThePorts)
{
	const std::vector<uint8_t> rom = rvoicepc_rom();
	ASSERT_EQ(rom.size(), 0x10000u);
	sys_machine m("rvoicepc", sys_setup{ {}, {}, { { "rv_pc.bin", rom } } });
	m.run_frames(2);
	address_space *s = m.program();
	EXPECT_EQ(sys_peek(m, 0x2000), 0x4f) << "our program ran from the second half";
	EXPECT_EQ(sys_peek(m, 0x8001), rom[0x8001]);
	EXPECT_EQ(uint8_t(entry(m, "rvoicepc.port_out")[0]), 0xfe) << "0xFF to port 1 after DDR 1 = 0xFE";
	EXPECT_NE(m.log().find(": write to 0x00: Port 1 DDR of FE\n"), std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("main hd637B01Y0: "), m.log().find("main hd637B01Y0: 80")) << "the program counter";

	m.clear_log();
	const struct
	{
		offs_t  r;
		uint8_t value;
		const char *log;
	} reads[] = {
		{ 0x0b, 0x00, "read from 0x0B: \nreturning 00\n" },     // outside the readable set
		{ 0x0f, 0x10, "read from 0x0F: Timer Control/Status Register 2\nreturning 10\n" },
		{ 0x00, 0x00, "read from 0x00: a write only register! returning 0\nreturning 00\n" },
		{ 0x14, 0x78, "read from 0x14: RAM/Port 5 Control Register\nreturning 78\n" },
		{ 0x02, 0xff, "read from 0x02: Port 1\nreturning FF\n" },
		{ 0x25, 0x00, "read from 0x25: \nreturning 00\n" },
	};
	for (const auto &r : reads)
	{
		m.clear_log();
		EXPECT_EQ(memory_read_byte_8be(s, r.r), r.value) << std::hex << r.r;
		EXPECT_NE(m.log().find(r.log), std::string::npos) << m.log();
	}
	// a register read again is not traced again; each way is a cause of its own
	m.clear_log();
	memory_read_byte_8be(s, 0x0f);
	EXPECT_EQ(m.log(), "");
	memory_write_byte_8be(s, 0x0f, 0x10);
	EXPECT_NE(m.log().find("write to 0x0F: Timer Control/Status Register 2 of 10\n"), std::string::npos) << m.log();
	memory_write_byte_8be(s, 0x0f, 0x10);
	EXPECT_EQ(m.log().find("write to 0x0F", m.log().find("write to 0x0F") + 1), std::string::npos) << m.log();
	// port 2: the stored data reads back, the latch keeps only the DDR's bits
	memory_write_byte_8be(s, 0x01, 0x0f);
	memory_write_byte_8be(s, 0x03, 0x5a);
	EXPECT_EQ(memory_read_byte_8be(s, 0x03), 0x5a);
	EXPECT_EQ(uint8_t(entry(m, "rvoicepc.port_out")[1]), 0x0a);
	memory_write_byte_8be(s, 0x18, 0x33);
	EXPECT_EQ(uint8_t(entry(m, "rvoicepc.port_out")[6]), 0x33) << "port 7 has no DDR";
	m.clear_log();
	memory_write_byte_8be(s, 0x0b, 0x44);
	EXPECT_NE(m.log().find("write to 0x0B: with data of 44\n"), std::string::npos);
	EXPECT_EQ(uint8_t(entry(m, "rvoicepc.reg")[0x0b]), 0xff) << "not stored";
	EXPECT_EQ(sys_peek(m, 0x1000), 0xff) << "unmapped";
}

} // namespace
