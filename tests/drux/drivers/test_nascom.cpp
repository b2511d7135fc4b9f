// The Nascom 1 and 2 on a monitor of ours (tests/support/nascomrom.h,
// assembled with pasmo) and a test-made character generator: the records,
// the keyboard counter as our program and the ports drive it, the UART
// status, the RAM sizes, the screens, the disk select port and "nas" records.
#include "systest.h"
#include "nascomrom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/nascom1.h"
#include "drux/image.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace nascomrom;

sys_setup nascom_setup(const char *system, const std::string &source, const char *ram = nullptr)
{
	sys_setup how;
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, source);
	if (rom.empty())
		return how;
	const std::vector<uint8_t> chars = nascom_chars(0x1000);
	if (std::string(system) == "nascom1")
		how.roms = { { "nasbugt4.rom", rom }, { "nascom1.chr", chars } };
	else
		how.roms = { { "nassys3.rom", rom },
			         { "nascom1.chr", std::vector<uint8_t>(chars.begin(), chars.begin() + 0x800) },
			         { "nasgra.chr", std::vector<uint8_t>(chars.begin() + 0x800, chars.end()) } };
	if (ram != nullptr)
		how.options = { { "ramsize", ram } };
	return how;
}

const char *const SYSTEMS[] = { "nascom1", "nascom2" };

TEST(NascomRecords, FlagsParentsBiosChoicesAndRomSets)
{
	sys_expect_record("nascom1", "0", GAME_NO_SOUND,
	                  { "nasbugt4.rom", "nasbugt1.rom", "nasbugt2.rom", "NasBug T4", "nascom1.chr", "f391df68" });
	sys_expect_record("nascom2", "nascom1", GAME_NO_SOUND,
	                  { "nassys3.rom", "nassys1.rom", "NasSys 3", "nasdos.rom", "basic.rom", "nasgra.chr" });
}

TEST(NascomBoot, SysrunPassesOurMonitorOnBothModels)
{
	for (const char *system : SYSTEMS)
	{
		SCOPED_TRACE(system);
		const sys_setup how = nascom_setup(system, nascom_source());
		ASSERT_FALSE(how.roms.empty());
		temp_dir dir;
		sys_write_rom_set(dir, system, how.roms);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status c80 -frames 50"));
	}
}

// Our monitor's scan sees the rows in order: the row of each held key has
// its bit low, bit 7 is always set and the tenth read is 0xFF.
TEST(NascomKeyboard, OurScanReadsRowsThroughTheCounter)
{
	sys_machine m("nascom1", nascom_setup("nascom1", nascom_source()));
	m.press(ITEM_ID_H);         // KEY1 bit 0
	m.press(ITEM_ID_LSHIFT);    // KEY0 bit 4
	m.press(ITEM_ID_ENTER);     // KEY8 bit 1
	m.run_frames(3);
	const uint8_t want[10] = { 0xef, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfd, 0xff };
	for (int row = 0; row < 10; row++)
		EXPECT_EQ(want[row], sys_peek(m, offs_t(NASCOM_ROWS + row))) << "row " << row;
}

// Each write's bit 1 then bit 0 decide, with the status that is never
// cleared: after a bit-0 write every 0 steps the counter.
TEST(NascomKeyboard, PortWritesResetAndStepTheCounter)
{
	sys_machine m("nascom1", nascom_setup("nascom1", halt_source()));
	m.press(ITEM_ID_H);  // KEY1
	m.press(ITEM_ID_J);  // KEY2
	m.run_frames(1);
	sys_out(m, 0, 0x02);
	sys_out(m, 0, 0x00);
	EXPECT_EQ(0xff, sys_in(m, 0)) << "KEY0";
	sys_out(m, 0, 0x01);
	sys_out(m, 0, 0x00);
	EXPECT_EQ(0xfe, sys_in(m, 0)) << "KEY1";
	sys_out(m, 0, 0x00);
	EXPECT_EQ(0xfe, sys_in(m, 0)) << "KEY2";
	sys_out(m, 0, 0x02);
	EXPECT_EQ(0xfe, sys_in(m, 0)) << "a bit-1 write alone does not reset";
	sys_out(m, 0, 0x00);
	EXPECT_EQ(0xff, sys_in(m, 0)) << "KEY0 again";
	for (int i = 0; i < 9; i++)
		sys_out(m, 0, 0x01), sys_out(m, 0, 0x00);
	EXPECT_EQ(0xff, sys_in(m, 0)) << "counter at 9";
}

// Bit 4 of port 0 switches the cassette motor.
TEST(NascomCassette, PortBit4SwitchesTheMotor)
{
	sys_machine m("nascom1", nascom_setup("nascom1", halt_source()));
	m.run_frames(1);
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	sys_out(m, 0, 0x10);
	EXPECT_EQ(CASSETTE_MOTOR_ENABLED, cassette_get_state(cassette) & CASSETTE_MASK_MOTOR);
	sys_out(m, 0, 0x00);
	EXPECT_EQ(CASSETTE_MOTOR_DISABLED, cassette_get_state(cassette) & CASSETTE_MASK_MOTOR);
}

// Port 2 is the idle UART: buffer empty, bits 0, 4 and 5. The Nascom 1
// decodes four address bits, so 0x12 is port 2; the Nascom 2 decodes eight.
TEST(NascomUart, StatusPortAndItsMirror)
{
	for (const char *system : SYSTEMS)
	{
		SCOPED_TRACE(system);
		sys_machine m(system, nascom_setup(system, halt_source()));
		m.run_frames(1);
		EXPECT_EQ(0x71, sys_in(m, 0x02));
		if (std::string(system) == "nascom1")
			EXPECT_EQ(0x71, sys_in(m, 0x12));
		else
			EXPECT_NE(0x71, sys_in(m, 0x12));
		// a byte sent empties the buffer only until the transmitter takes it
		sys_out(m, 0x01, 0x55);
		m.run_frames(1);
		EXPECT_EQ(0x71, sys_in(m, 0x02));
	}
}

// RAM above 0x13FF comes from the RAM-size device; the rest is unmapped.
TEST(NascomMemory, RamSizesMapTheExpansion)
{
	const struct { const char *size; offs_t last_ram; } cases[] = {
		{ "1K", 0x13ff }, { "16K", 0x4fff }, { "32K", 0x8fff }, { "40K", 0xafff },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_machine m("nascom1", nascom_setup("nascom1", halt_source(), c.size));
		m.run_frames(1);
		for (offs_t a : { offs_t(0x0c00), offs_t(0x13ff), offs_t(0x1400), offs_t(0x4fff), offs_t(0x5000),
		                  offs_t(0x8fff), offs_t(0x9000), offs_t(0xafff) })
		{
			sys_poke(m, a, 0x5a);
			EXPECT_EQ(a <= c.last_ram, sys_peek(m, a) == 0x5a) << std::hex << a;
		}
		if (c.last_ram > 0x13ff)
		{
			sys_poke(m, 0x1400, 0x77);
			EXPECT_EQ(0x77, sys_main_ram(m)[0]) << "the expansion is the RAM device's memory";
		}
	}
}

// Row 0 is drawn from 0x3CA, rows 1-15 from 0x00A + 64 (row - 1): the
// picture is computed from the video RAM and our character generator.
TEST(NascomScreen, LastFrameIsTheVideoRamThroughOurCharacters)
{
	const std::vector<uint8_t> chars = nascom_chars(0x1000);
	for (const char *system : SYSTEMS)
	{
		SCOPED_TRACE(system);
		const bool two = std::string(system) == "nascom2";
		const int height = two ? 14 : 16;
		sys_machine m(system, nascom_setup(system, nascom_source()));
		m.run_frames(2);
		for (int i = 0; i < 48; i++)
			sys_poke(m, offs_t(0x0800 + 0x04a + i), uint8_t(0x80 + i));  // row 2: codes 0x80.. (0x00.. on the Nascom 1)
		m.run_frames(1);
		const sys_picture want = sys_computed_picture(384, 16 * height, [&](int x, int y) -> uint32_t {
			const int row = y / height, column = x / 8;
			const offs_t at = row == 0 ? 0x3ca : offs_t(0x00a + 64 * (row - 1));
			const uint8_t code = sys_peek(m, offs_t(0x0800 + at + column)) & (two ? 0xff : 0x7f);
			return (chars[16 * code + y % height] >> (7 - x % 8)) & 1 ? 0xffffff : 0;
		});
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
		EXPECT_EQ(0x7f, sys_peek(m, 0x0bca));
	}
}

// Bits 0-3 select drives (the highest wins), bit 4 side 1; the port reads
// back with bits 5 and 7 set.
TEST(NascomDisk, SelectPortReadsBackAndIsLogged)
{
	sys_machine m("nascom2", nascom_setup("nascom2", halt_source()));
	m.run_frames(1);
	sys_out(m, 0xe4, 0x12);
	EXPECT_EQ(0xb2, sys_in(m, 0xe4));
	sys_out(m, 0xe4, 0x02);
	EXPECT_EQ(0xa2, sys_in(m, 0xe4));
	EXPECT_NE(std::string::npos, m.log().find("nascom2_fdc_select_w: 12\n"));
	EXPECT_EQ(0x00, sys_in(m, 0xe5) & 0x7e) << "bit 7 DRQ, bit 0 INTRQ, the rest 0";
}

// A one-track, two-sided disk whose sector 1 holds 0xA0 on side 0 and
// 0xB1 on side 1: the byte read tells which side the controller reads.
std::string two_sided_disk()
{
	std::string disk("MV - CPCEMU Disk-File\r\nDisk-Info\r\n");
	disk.resize(256, '\0');
	disk[48] = 1;                 // tracks
	disk[49] = 2;                 // sides
	disk[50] = 0, disk[51] = 2;   // 512 bytes a track record
	for (int side = 0; side < 2; side++)
	{
		std::string track("Track-Info\r\n");
		track.resize(256, '\0');
		track[17] = char(side);
		track[20] = 1;   // 256-byte sectors
		track[21] = 1;   // one sector
		track[24] = 0, track[25] = char(side), track[26] = 1, track[27] = 1;
		disk += track + std::string(256, side ? '\xb1' : '\xa0');
	}
	return disk;
}

// Read Sector on drive 1 after 0x12 then 0x02 to port 0xE4: the second
// write keeps side 1.
TEST(NascomDisk, SelectKeepsSideOneUntilBit4IsWritten)
{
	sys_setup how = nascom_setup("nascom2", halt_source());
	how.media = { { "flop2", "d.dsk", two_sided_disk() } };
	sys_machine m("nascom2", how);
	m.run_frames(5);
	auto first_byte = [&]() -> int {
		sys_out(m, 0xe2, 1);
		sys_out(m, 0xe0, 0x80);
		for (int i = 0; i < 20000; i++)
		{
			m.run_cycles(50);
			if (sys_in(m, 0xe5) & 0x80)
				return sys_in(m, 0xe3);
		}
		return -1;
	};
	sys_out(m, 0xe4, 0x02);
	EXPECT_EQ(0xa0, first_byte()) << "side 0 at first";
	m.run_frames(5);
	sys_out(m, 0xe4, 0x12);
	sys_out(m, 0xe4, 0x02);
	EXPECT_EQ(0xb1, first_byte()) << "side 1 kept";
}

/* ----- "nas" records ----- */

std::string nas_record(uint16_t address, const uint8_t bytes[8], bool backspaces = true)
{
	char text[40];
	std::snprintf(text, sizeof(text), "%04X %02X %02X %02X %02X %02X %02X %02X %02X %02X%s\r\n", address, bytes[0],
	              bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], 0x5a, backspaces ? "\b\b" : "  ");
	return text;
}

TEST(NascomNas, RecordParserTakesTenFieldsAndStaysInTheRecord)
{
	const uint8_t data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
	const struct { const char *what; std::string record; bool parsed; } cases[] = {
		{ "the usual layout", nas_record(0x1234, data), true },
		{ "no backspaces", nas_record(0x1234, data, false), true },
		{ "nine fields", "1234 01 02 03 04 05 06 07 08     \r\n", false },
		{ "text", std::string(NASCOM_NAS_RECORD, '.'), false },
		// 35 digits and blanks with no end: the tenth field runs to the record's last byte
		{ "no end", "1234 01 02 03 04 05 06 07 08 5A5A5A", true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_EQ(NASCOM_NAS_RECORD, c.record.size());
		// the record alone in its own allocation, so a read past it is caught
		std::vector<char> record(c.record.begin(), c.record.end());
		uint16_t address = 0;
		uint8_t bytes[8] = {};
		EXPECT_EQ(c.parsed, nascom_nas_record(record.data(), record.size(), &address, bytes));
		if (c.parsed)
		{
			EXPECT_EQ(0x1234, address);
			EXPECT_EQ(0, std::memcmp(bytes, data, 8));
		}
	}
}

// The loader writes the records that parse through the program space (ROM
// ignores them) and stops at a record cut short.
TEST(NascomNas, SnapshotLoadsWholeRecordsOnly)
{
	const uint8_t a[8] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88 };
	const uint8_t b[8] = { 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x01 };
	std::string file = nas_record(0x1000, a) + "1008 junk that is not hex at all!\r\n" + nas_record(0x2000, b) +
	                   nas_record(0x0000, a) + nas_record(0xfffc, b) + nas_record(0x3000, a).substr(0, 34);
	ASSERT_EQ(NASCOM_NAS_RECORD * 5 + 34, file.size());
	sys_setup how = nascom_setup("nascom1", halt_source());
	how.media = { { "snapshot", "p.nas", file } };
	sys_machine m("nascom1", how);
	m.run_frames(40);
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(a[i], sys_peek(m, offs_t(0x1000 + i)));
		EXPECT_EQ(b[i], sys_peek(m, offs_t(0x2000 + i)));
		EXPECT_NE(a[i], sys_peek(m, offs_t(0x3000 + i))) << "the cut record";
	}
	EXPECT_EQ(0xcd, sys_peek(m, 0x3000)) << "the expansion RAM starts 0xCD";
	EXPECT_EQ(0xf3, sys_peek(m, 0x0000)) << "the ROM keeps its bytes";
}

} // namespace
