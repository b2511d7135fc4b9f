// The Orao 102 and 103 on a ROM of ours (tests/support/osirom.h): the
// records, the keyboard pairs, the tape bit, the DAC's address and the
// 256 x 256 bitmap in the last frame. The "tap" format has its own test
// (tests/drux/formats/test_orao_cas.cpp).
#include "osirom.h"
#include "osisound.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

sys_setup orao_setup(const char *system)
{
	sys_setup how;
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, orao_rom_source, 0xe000);
	EXPECT_EQ(rom.size(), 0x2000u) << "our ROM did not assemble";
	how.roms = { { std::string(system) == "orao" ? "crt12.rom" : "crt13.rom", rom } };
	return how;
}

TEST(Orao, Records)
{
	sys_expect_record("orao", "0", 0, { "Orao 102", "PEL Varazdin", "1984", "bas12.rom", "crt12.rom",
	                                    "b9d4a544fae13a9c492af027545178addd557111", "width=\"256\"", "height=\"256\"",
	                                    "refresh=\"50.000000\"", "cassette", "<extension name=\"tap\"/>" });
	sys_expect_record("orao103", "orao", 0, { "Orao 103", "1985", "bas13.rom", "crt13.rom",
	                                          "0e213287b0b520440af6a2a6297788a9356818c2" });
}

TEST(Orao, KeyboardPairsAndTheTapeBit)
{
	for (const char *system : { "orao", "orao103" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, orao_setup(system));
		m.run_frames(10);
		ASSERT_EQ(sys_peek(m, 0x70), 0x00) << "our ROM never finished a pass";
		EXPECT_EQ(sys_peek(m, 0x0000 + 0x5fff), 0xff) << "RAM filled with 0xFF";
		EXPECT_EQ(sys_peek(m, 0x10), 0xf0) << "LINE0 idle: keys 1, bits 0-3 0";
		EXPECT_EQ(sys_peek(m, 0x11), 0xff) << "two address bits clear";
		EXPECT_EQ(sys_peek(m, 0x12), 0xff) << "no tape";
		m.press(ITEM_ID_LEFT);
		m.press(ITEM_ID_C);      // LINE13 bit 5
		m.press(ITEM_ID_MINUS);  // LINE19 bit 4
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0x10), 0xe0) << "0x87FC with cursor-left";
		struct read_case
		{
			offs_t address;
			uint8_t value;
		};
		const read_case reads[] = {
			{ 0x87fd, 0xf0 },  // LINE1
			{ 0x877f, 0xd0 },  // LINE13: C, bits 6-7 unused
			{ 0x83ff, 0xe0 },  // LINE19
			{ 0x83fe, 0xf0 },  // LINE18
			{ 0x87f8, 0xff }, { 0x8ffc, 0xff }, { 0x8000, 0xff }, { 0x9fff, 0xff },
		};
		for (const read_case &r : reads)
			EXPECT_EQ(sys_peek(m, r.address), r.value) << std::hex << r.address;
	}
}

TEST(Orao, DacAtOnlyOneAddress)
{
	sys_setup how = orao_setup("orao");
	how.record = true;
	sys_machine m("orao", how);
	sys_poke(m, 0x8800, 0xff);
	const int high = osi_sound_level(m, 5);
	sys_poke(m, 0x8801, 0x00);
	EXPECT_EQ(osi_sound_level(m, 5), high) << "0x8801 does nothing";
	sys_poke(m, 0x8800, 0x00);
	EXPECT_LT(osi_sound_level(m, 5), high - 1000);
}

// our ROM: byte b of line y holds (32 y + b) & 0xFF ^ (0x60 + y / 8)
sys_picture orao_picture()
{
	return sys_computed_picture(256, 256, [](int x, int y) {
		const uint8_t v = uint8_t(((32 * y + x / 8) & 0xff) ^ (0x60 + y / 8));
		return (v >> (x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(Orao, BitmapInTheLastFrame)
{
	sys_machine m("orao", orao_setup("orao"));
	m.run_frames(10);
	ASSERT_EQ(sys_peek(m, 0x70), 0x00);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), orao_picture()), "");
}

// The runner stops on the status byte and saves the same last frame.
TEST(Orao, SysrunPassesAndSavesTheBitmap)
{
	for (const char *system : { "orao", "orao103" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, orao_setup(system).roms);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 70 -png last.png"));
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/last.png"), orao_picture()), "");
	}
}

} // namespace
