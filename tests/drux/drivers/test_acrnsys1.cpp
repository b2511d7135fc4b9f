// The Acorn System 1: its record and ROM copies, and a monitor of ours
// (assembled here with ca65) that lights a digit through the INS8154 and
// the 74145 and scans the keypad columns, reporting through a status byte.
#include "systest.h"
#include "status6502.h"

#include "emu/output.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// At FE00: the port definitions, digit8 showing a zero, a write through
// the INS8154's RAM mirror, then the eight columns read into 0010-0017
// again and again (column 3 left selected), the status byte at 0070.
const std::string monitor_source = std::string(R"(
	.setcpu "6502"
	.org $fe00
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running + R"(
	lda #$07
	sta $0e02          ; port A bits 0-2 out: the decoder
	lda #$ff
	sta $0e03          ; port B out: the segments
	lda #$03
	sta $0e00          ; decoder line 3
	lda #$3f
	sta $0e01          ; segments a-f
	lda #$5a
	sta $0f80          ; the chip's RAM through its mirror
	lda $0e80
	sta $74
scan:
	ldx #0
column:
	stx $0e00
	lda $0e00
	sta $10,x
	inx
	cpx #8
	bne column
	lda #$03
	sta $0e00
	lda #$00
	sta $70
	jmp scan
nmi:
irq:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

std::vector<uint8_t> assemble_monitor()
{
	return sys_assemble(ASM_6502, monitor_source, 0xfe00);
}

TEST(AcornSystem1, RecordAndTheMonitorFourTimes)
{
	const game_driver *driver = driver_find_by_name("acrnsys1");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, "0");
	EXPECT_STREQ(driver->description, "System 1");
	EXPECT_STREQ(driver->year, "1978");
	EXPECT_STREQ(driver->manufacturer, "Acorn");
	EXPECT_EQ(driver->flags, 0x208u);
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].name, "acrnsys1.bin");
	EXPECT_EQ(files[0].length, 0x200u);

	const std::vector<uint8_t> monitor = assemble_monitor();
	if (monitor.empty())
		FAIL() << "our 6502 program did not assemble";
	sys_setup how;
	how.roms = { { "acrnsys1.bin", monitor } };
	sys_machine m("acrnsys1", how);
	const uint8_t *rom = memory_region_base(m, "maincpu");
	for (uint32_t copy : { 0xf800u, 0xfa00u, 0xfc00u, 0xfe00u })
		EXPECT_EQ(std::memcmp(rom + copy, monitor.data(), 0x200), 0) << std::hex << copy;
}

TEST(AcornSystem1, MonitorLightsDigitEightAndReadsTheKeypad)
{
	const std::vector<uint8_t> monitor = assemble_monitor();
	if (monitor.empty())
		FAIL() << "our 6502 program did not assemble";
	sys_setup how;
	how.roms = { { "acrnsys1.bin", monitor } };
	sys_machine m("acrnsys1", how);
	m.press(ITEM_ID_B);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	auto ram = [&](offs_t a) { return memory_read_byte_8le(m.program(), a); };
	ASSERT_EQ(ram(0x70), 0x00) << "the monitor never finished a scan";
	EXPECT_EQ(ram(0x74), 0x5a) << "the INS8154's RAM and its mirror";
	EXPECT_EQ(output_read_value("digit8"), 0x3f);
	for (const char *other : { "digit1", "digit2", "digit4", "digit16", "digit32", "digit64", "digit128", "digit256" })
		EXPECT_EQ(output_read_value(other), 0) << other;
	// column 3 holds "B" in bit 3; bits 0-2 read the port's own latch
	for (int column = 0; column < 8; column++)
		EXPECT_EQ(ram(0x10 + column), column == 3 ? 0xf3 : 0xf8 | column) << column;
	m.release_all();
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(ram(0x13), 0xfb);
}

TEST(AcornSystem1, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> monitor = assemble_monitor();
	if (monitor.empty())
		FAIL() << "our 6502 program did not assemble";
	temp_dir dir;
	ASSERT_TRUE(dir.write("acrnsys1/acrnsys1.bin", std::string(monitor.begin(), monitor.end())));
	int status = 0;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' acrnsys1 -rompath . -status 70 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
}

} // namespace
