// The Galeb on a ROM of ours (tests/support/osirom.h): its record, the
// keyboard lines, the DAC's one address and the 48 columns of each video
// line in the last frame.
#include "osirom.h"
#include "osisound.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the machine on an assembled 6502 ROM and checks it by peeking and poking memory, measuring
// the sound level and comparing frames with a picture computed from video RAM. galeb_setup
// supplies the ROM set to the tests that boot the machine, and its 0x800 bytes from 0xf800 reach
// 0xffff, so they include the 6502's vectors. A wrong ROM size is reported without stopping the
// caller.
sys_setup galeb_setup()
{
	sys_setup how;
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, galeb_rom_source, 0xf800);
	EXPECT_EQ(rom.size(), 0x800u) << "our ROM did not assemble";
	how.roms = { { "makbug.rom", rom }, { "chrgen.bin", osi_test_chargen() } };
	return how;
}

TEST(Galeb, Record)
{
	sys_expect_record("galeb", "0", 0, { "Galeb", "PEL Varazdin", "1981", "bas01.rom", "makbug.rom", "chrgen.bin",
	                                     "ebfc27af8dbabfb233f9888e6a0a0dfc87ae1691", "width=\"384\"", "height=\"128\"",
	                                     "refresh=\"50.000000\"", "DAC" });
}

TEST(Galeb, KeyboardLinesAndTheDac)
{
	sys_setup how = galeb_setup();
	how.record = true;
	sys_machine m("galeb", how);
	m.run_frames(2);
	// The ROM clears this byte after a full pass, so the key checks below rest on a scan that
	// works.
	ASSERT_EQ(sys_peek(m, 0x70), 0x00) << "our ROM never finished a pass";
	for (offs_t line = 0; line < 8; line++)
		EXPECT_EQ(sys_peek(m, 0xbfe0 + line), 0xff) << "idle line " << line;
	m.press(ITEM_ID_E);   // LINE3 bit 5
	m.press(ITEM_ID_Q);   // LINE1 bit 5
	m.run_frames(2);
	// The ROM copies its read of 0xbfe3 here; bit 5 low turns 0xff into 0xdf.
	EXPECT_EQ(sys_peek(m, 0x10), 0xdf) << "0xBFE3 reads LINE3";
	EXPECT_EQ(sys_peek(m, 0xbfe1), 0xdf);
	EXPECT_EQ(sys_peek(m, 0xbfe2), 0xff);

	// the DAC follows 0xBFE0 only
	sys_poke(m, 0xbfe0, 0xff);
	const int high = osi_sound_level(m, 5);
	sys_poke(m, 0xbfe1, 0x00);
	EXPECT_EQ(osi_sound_level(m, 5), high);
	sys_poke(m, 0xbfe0, 0x00);
	EXPECT_LT(osi_sound_level(m, 5), high - 1000);
}

TEST(Galeb, SysrunPassesOnOurStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "galeb", galeb_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "galeb -rompath . -status 70"));
}

TEST(Galeb, ShowsColumns15To62InTheLastFrame)
{
	sys_machine m("galeb", galeb_setup());
	m.run_frames(3);
	const std::vector<uint8_t> chargen = osi_test_chargen();
	auto picture = [&]() {
		return sys_computed_picture(384, 128, [&](int x, int y) {
			// Each row takes 64 bytes, of which 48 show. The last pixel, x = 383 and y = 127,
			// reads 0xb000 + 960 + 15 + 47 = 0xb3fe, and bit 0 of a pattern is its leftmost pixel.
			const uint8_t code = sys_peek(m, 0xb000 + 64 * (y / 8) + 15 + x / 8);
			return (chargen[code * 8 + y % 8] >> (x % 8)) & 1 ? 0xffffffu : 0u;
		});
	};
	const sys_picture before = picture();
	EXPECT_EQ(sys_picture_difference(sys_frame(m), before), "");
	for (int row = 0; row < 16; row++)
	{
		// Bytes 14 and 63 lie just outside the shown 15 to 62, so a window off by one column would
		// change the frame.
		sys_poke(m, 0xb000 + 64 * row + 14, 0x5a);
		sys_poke(m, 0xb000 + 64 * row + 63, 0x5a);
	}
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), before), "") << "bytes 14 and 63 are not shown";
}

} // namespace
