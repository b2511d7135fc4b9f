// The Irisha booted from the stand-in ROM of irisharom.h: the keyboard's
// line counter after a tick, the PPI's tick flag and the bitmap screen.
#include "irisharom.h"
#include "systest.h"

#include "emu/driver.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

sys_setup irisha_setup()
{
	sys_setup how;
	how.roms = { { "irisha.rom", irisha_rom() } };
	return how;
}

// The top-left pixel lit, everything else dark.
sys_picture corner_pixel_only()
{
	return sys_computed_picture(320, 200, [](int x, int y) { return x == 0 && y == 0 ? 0xffffffu : 0u; });
}

TEST(Irisha, RecordAndRomSet)
{
	sys_expect_record("irisha", "0", GAME_NOT_WORKING | GAME_NO_SOUND, { "Irisha", "MGU", "1983", "irisha.rom" });
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("irisha"));
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].region, "maincpu");
	EXPECT_EQ(files[0].name, "irisha.rom");
	EXPECT_EQ(files[0].length, 0x4000u);
}

// After a tick: read 0 gives 0xff, reads 1-10 the inverted lines, then 0xff;
// the 8-bit counter wraps, so reads 257-266 give the lines again.
TEST(Irisha, KeyboardLinesFollowTheTick)
{
	sys_setup how = irisha_setup();
	ASSERT_FALSE(how.roms["irisha.rom"].empty());
	sys_machine m("irisha", how);
	// LINE0 bit 0, LINE2 bit 1 (A), LINE8 bit 0, LINE9 bit 7 (Ctrl)
	for (input_item_id key : { ITEM_ID_0, ITEM_ID_A, ITEM_ID_SPACE, ITEM_ID_RCONTROL })
		m.press(key);
	ASSERT_TRUE(sys_run_to_status(m, IRISHA_STATUS)) << "the stand-in never finished";
	EXPECT_EQ(sys_peek(m, 0x4010), 0x80) << "port B on the tick";
	EXPECT_EQ(sys_peek(m, 0x4011), 0x00) << "port B reads 0x80 once a tick";
	uint8_t lines[10];
	for (uint8_t &line : lines)
		line = 0xff;
	lines[0] = 0xfe;
	lines[2] = 0xfd;
	lines[8] = 0xfe;
	lines[9] = 0x7f;
	for (int i = 0; i < IRISHA_READ_COUNT; i++)
	{
		const int count = i & 0xff;
		const uint8_t want = count >= 1 && count <= 10 ? lines[count - 1] : 0xff;
		EXPECT_EQ(sys_peek(m, offs_t(IRISHA_READS + i)), want) << "read " << i;
	}
	EXPECT_EQ(sys_picture_difference(sys_frame(m), corner_pixel_only()), "");
}

// The command line: sysrun passes on the status block, and its last frame
// shows only the top-left pixel of the byte 0x80 at 0xe000.
TEST(Irisha, SysrunStatusAndLastFrame)
{
	const std::vector<uint8_t> rom = irisha_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("irisha/irisha.rom", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "irisha -rompath . -status 4000 -png last.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/last.png"), corner_pixel_only()), "");
}

} // namespace
