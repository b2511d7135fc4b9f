// test_aim65.cpp - the AIM 65 on a monitor of ours (aim65rom.h, ca65): its
// run through sysrun, the text it writes to the twenty display positions,
// two display chips written at once, the keyboard's row masks, the RAM
// sizes, the printer pulses on the system VIA; and the AIM-65/40's record.
#include "aim65rom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The display chip's segment patterns of the letters used.
const std::map<char, int32_t> SEGMENTS = { { 'H', 0x03cc }, { 'E', 0x01f3 }, { 'L', 0x00f0 }, { 'O', 0x00ff },
	                                       { 'A', 0x03cf } };

std::map<std::string, std::vector<uint8_t>> aim65_roms()
{
	return aim65_rom_set(sys_assemble(ASM_6502, aim65_monitor_source(), 0xe000));
}

sys_setup aim65_setup(const char *ram = nullptr)
{
	sys_setup how;
	how.roms = aim65_roms();
	if (ram != nullptr)
		how.options.push_back({ "ramsize", ram });
	return how;
}

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

TEST(Aim65, Records)
{
	sys_expect_record("aim65", "0", GAME_NO_SOUND,
	                  { "aim65mon.z23", "aim65mon.z22", "dynaim65.z23", "dynaim65.z22", "Dynatem AIM-65" });
	sys_expect_record("aim65_40", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "mon a v1.0 r32u5-11.z65", "i-of v1.0 r32t3-12.z73" });
}

TEST(Aim65, SysrunPassesTheMonitorsStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "aim65", aim65_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "aim65 -rompath . -status 70"));
}

TEST(Aim65, EachBiosBootsItsMonitorAndTheSocketsHoldTheirImages)
{
	const struct
	{
		const char *bios, *z23, *z22;
	} cases[] = { { "aim65", "aim65mon.z23", "aim65mon.z22" }, { "dynatem", "dynaim65.z23", "dynaim65.z22" } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bios);
		std::map<std::string, std::vector<uint8_t>> roms = aim65_roms();
		sys_setup how;
		how.roms = { { c.z23, roms["aim65mon.z23"] }, { c.z22, roms["aim65mon.z22"] } };
		how.options.push_back({ "bios", c.bios });
		const char *const sockets[3] = { "cart1", "cart2", "cart3" };
		for (int i = 0; i < 3; i++)
			how.media.push_back({ sockets[i], std::string("socket.z2") + char('6' - i), std::string(0x1000, char(0x11 * (i + 1))) });
		sys_machine m("aim65", how);
		EXPECT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
		for (int i = 0; i < 3; i++)
		{
			EXPECT_EQ(sys_peek(m, offs_t(0xb000 + 0x1000 * i)), 0x11 * (i + 1)) << sockets[i];
			EXPECT_EQ(sys_peek(m, offs_t(0xbfff + 0x1000 * i)), 0x11 * (i + 1)) << sockets[i];
		}
	}
}

TEST(Aim65, MonitorWritesHelloToTheTwentyPositions)
{
	sys_machine m("aim65", aim65_setup());
	ASSERT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
	for (int n = 0; n < 20; n++)
		EXPECT_EQ(digit(n), SEGMENTS.at(AIM65_TEXT[n])) << "digit " << n;
}

TEST(Aim65, TwoEnabledChipsTakeTheSameCharacter)
{
	sys_machine m("aim65", aim65_setup());
	ASSERT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
	// ds1 and ds3 enabled (bits 2 and 4 low), address 1, 'A'
	sys_poke(m, 0xac02, 0x80 | 'A');
	sys_poke(m, 0xac00, 0xe8 | 1);
	sys_poke(m, 0xac00, 0x68 | 1);
	sys_poke(m, 0xac00, 0xfc);
	for (int n = 0; n < 20; n++)
	{
		const bool written = n == 2 || n == 10;   // 4 (k - 1) + (1 XOR 3)
		EXPECT_EQ(digit(n), written ? SEGMENTS.at('A') : SEGMENTS.at(AIM65_TEXT[n])) << "digit " << n;
	}
}

TEST(Aim65, KeyboardRowMasks)
{
	sys_machine m("aim65", aim65_setup());
	m.press(ITEM_ID_A);   // keyboard_1 bit 6
	m.press(ITEM_ID_Q);   // keyboard_3 bit 7
	m.press(ITEM_ID_F1);  // keyboard_7 bit 7
	ASSERT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
	m.run_frames(2);
	const uint8_t rows[8] = { 0xff, 0xbf, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f };
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(sys_peek(m, uint16_t(AIM65_KEYS + n)), rows[n]) << "row " << n;
	EXPECT_EQ(sys_peek(m, AIM65_KEYS + 8), 0xff) << "mask 0xFF";
	EXPECT_EQ(sys_peek(m, AIM65_KEYS + 9), 0x3f) << "mask 0x00";
}

TEST(Aim65, RamEndsWhereTheSizeSays)
{
	const struct
	{
		const char *size;
		uint16_t last;
	} cases[] = { { "1K", 0x03ff }, { "2K", 0x07ff }, { "3K", 0x0bff }, { "4K", 0x0fff } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_machine m("aim65", aim65_setup(c.size));
		ASSERT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
		sys_poke(m, c.last, 0x5a);
		EXPECT_EQ(sys_peek(m, c.last), 0x5a);
		if (c.last < 0x0fff)
		{
			sys_poke(m, uint16_t(c.last + 1), 0x5a);
			EXPECT_NE(sys_peek(m, uint16_t(c.last + 1)), 0x5a) << "RAM past the size";
			sys_poke(m, 0x0fff, 0xa5);
			EXPECT_NE(sys_peek(m, 0x0fff), 0xa5) << "RAM at 0FFF";
		}
		EXPECT_EQ(sys_peek(m, 0x0000 + 0x10), 0xcd) << "fill byte";
	}
}

// CB2 low starts CA1 and CB1 toggling in opposition every 10 us; CB2 high
// stops them.
TEST(Aim65, PrinterPulsesOnTheSystemVia)
{
	sys_machine m("aim65", aim65_setup());
	ASSERT_TRUE(sys_run_to_status(m, AIM65_STATUS, 1));
	const offs_t pcr = 0xa80c, ifr = 0xa80d;
	sys_poke(m, pcr, 0xc0);          // CB2 low; CA1 and CB1 on falling edges
	sys_poke(m, ifr, 0x7f);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 25));
	EXPECT_EQ(sys_peek(m, ifr) & 0x12, 0x12) << "both edges seen";
	sys_poke(m, pcr, 0xe0);          // CB2 high
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 25));
	sys_poke(m, ifr, 0x7f);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(sys_peek(m, ifr) & 0x12, 0) << "pulses after CB2 went high";
}

} // namespace
