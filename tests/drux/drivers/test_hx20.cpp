// The HX-20, booted from the stand-in system ROM of pxqrom.h on its
// HD63701: the 32 KB of RAM written and read back, the HD63701's own bit
// operations, and the screen that stays blank.
#include "pxqrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

using namespace pxqrom;

// The ROM set must list one file of 0x8000 bytes, the size of the image the next test assembles
// and loads under the same name.
TEST(Hx20, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("ehx20");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "HX20");
	EXPECT_STREQ(driver->year, "1983");
	EXPECT_STREQ(driver->manufacturer, "Epson");
	EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].region, "maincpu");
	EXPECT_EQ(files[0].name, "hx20.rom");
	EXPECT_EQ(files[0].length, 0x8000u);
}

TEST(Hx20, RomRunsOverItsRamAndTheScreenStaysBlank)
{
	sys_setup how;
	const std::vector<uint8_t> image = sys_assemble(ASM_HD6303, hx20_rom_source(), 0x8000);
	ASSERT_EQ(image.size(), 0x8000u);
	how.roms = { { "hx20.rom", image } };
	sys_machine m("ehx20", how);
	// The bytes checked below are results the program leaves beside its status, so a run that
	// misses its status stops here and prints the byte it got to.
	ASSERT_TRUE(sys_run_to_status(m, kHx20Status, 20)) << "status " << int(memory_read_byte_8le(m.program(), kHx20Status));
	address_space *p = m.program();
	EXPECT_EQ(memory_read_byte_8le(p, kHx20Status + 4), 0) << "read-back errors";
	EXPECT_EQ(memory_read_byte_8le(p, kHx20Status + 5), 0x3c) << "OIM then AIM";
	EXPECT_EQ(memory_read_byte_8le(p, 0x1234), 0x46);
	// The CPU fetches its reset vector from 0xfffe, high byte first, so 0x80 here means execution
	// starts in page 0x80, the first page of a 32 KB ROM ending at 0xffff.
	EXPECT_EQ(memory_read_byte_8le(p, 0xfffe), 0x80) << "the reset vector from the ROM";
	// The pass counter is stored high byte first: bytes 0x01 and 0x02 give 0x0102. Only a change
	// is asked for, as the count may wrap.
	const uint16_t loops = uint16_t(memory_read_byte_8le(p, kHx20Status + 0x10) << 8 | memory_read_byte_8le(p, kHx20Status + 0x11));
	m.run_frames(2);
	const uint16_t later = uint16_t(memory_read_byte_8le(p, kHx20Status + 0x10) << 8 | memory_read_byte_8le(p, kHx20Status + 0x11));
	EXPECT_NE(loops, later) << "still running";
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(640, 480, [](int, int) { return 0u; })), "");
}

} // namespace
