// The Camputers Lynx: records and ROM sets, the 48K's bank port and its
// refusal, the 128K's separate read and write banks, the keyboard lines on
// port 0x80 and the three-plane screen drawn by our boot ROM
// (tests/support/mbeerom.h), assembled here with pasmo.
#include "systest.h"
#include "mbeerom.h"

#include "drux/drivers/camplynx.h"
#include "emu/driver.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// Runs an assembled Z80 boot ROM on the Lynx models and checks banking, keyboard and screen from
// outside the CPU. The in, out, peek and poke helpers go through the CPU's own address spaces,
// while the bank tests also look at the raw "maincpu" region. Comparing the two views shows which
// physical bank an access reached. The screen test instead writes a ROM set to disk, runs the
// whole program on it and compares the final snapshot with a computed picture.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Gives an empty map when the assembly fails, so callers assert on it before they build a machine.
rom_files lynx_roms(const char *file)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, mbeerom::lynx_source(), 0);
	if (rom.empty())
		return {};
	return { { file, rom } };
}

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

TEST(LynxRecords, ThreeModelsMarkedNotWorking)
{
	// clang-format off
	const struct { const char *name, *parent, *description; std::vector<std::string> files; } cases[] = {
		{ "lynx48k",  "0",       "Lynx 48k",  { "lynx48-1.rom", "lynx48-2.rom", "lynx4811.rom", "lynx4812.rom" } },
		{ "lynx96k",  "lynx48k", "Lynx 96k",  { "lynx9646.rom", "lynx9645.rom", "lynx9644.rom", "dosrom.rom" } },
		{ "lynx128k", "lynx48k", "Lynx 128k", { "lynx128-1.rom", "lynx128-2.rom", "lynx128-3.rom", "dosrom.rom" } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, "1983");
		EXPECT_STREQ(driver->manufacturer, "Camputers");
		// Compared for equality, so an added flag fails the test as much as a lost one.
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
		std::vector<std::string> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		EXPECT_EQ(files, c.files);
	}
}

TEST(LynxBanks, FortyEightKBankPortAndItsRefusal)
{
	sys_setup how;
	how.roms = lynx_roms("lynx48-1.rom");
	ASSERT_FALSE(how.roms.empty());
	sys_machine m("lynx48k", how);
	m.run_frames(20);
	EXPECT_EQ(peek(m, 0x6000), 0x00) << "the boot ROM's status";
	const uint8_t *region = memory_region_base(m, "maincpu");
	// clang-format off
	const struct { uint8_t data; uint32_t base; } cases[] = {
		{ 0x00, 0x08000 }, { 0x02, 0x10000 }, { 0x06, 0x10000 }, { 0x04, 0x18000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		out(m, 0x7f, c.data);
		poke(m, 0x8123, uint8_t(c.data + 0x40));
		EXPECT_EQ(region[c.base + 0x123], uint8_t(c.data + 0x40)) << int(c.data);
	}
	// Emptied so that the message found below must come from the refused command.
	m.clear_log();
	out(m, 0x7f, 0x01);
	EXPECT_NE(m.log().find("Cannot understand bankswitch command 1\n"), std::string::npos) << m.log();
	// The last accepted command was 0x04, so the byte still has to land at 0x18124.
	poke(m, 0x8124, 0x99);
	EXPECT_EQ(region[0x18000 + 0x124], 0x99) << "the bank is kept";
}

TEST(LynxBanks, OneTwentyEightKReadsAndWritesApart)
{
	sys_setup how;
	how.roms = lynx_roms("lynx128-1.rom");
	ASSERT_FALSE(how.roms.empty());
	sys_machine m("lynx128k", how);
	m.run_frames(1);
	uint8_t *region = memory_region_base(m, "maincpu");
	EXPECT_EQ(peek(m, 0x0000), region[0x00000]);
	// Set in the region itself, since a write through the CPU's map may go to another bank than
	// the one it reads.
	region[0x16000 + 5] = 0x5a;
	EXPECT_EQ(peek(m, 0x6005), 0x5a) << "slice 3 reads 0x16000 after reset";
	// After 0x0e all eight 8 KB slices read from 0x20000 on but write to 0x10000 on. For slice 3,
	// address 0x6007 reads 0x26007, while a write to 0x6009 lands at 0x16009.
	out(m, 0x82, 0x0e);
	for (int n = 0; n < 8; n++)
	{
		region[0x20000 + 0x2000 * n + 7] = uint8_t(0xa0 + n);
		EXPECT_EQ(peek(m, offs_t(0x2000 * n + 7)), 0xa0 + n) << n;
		poke(m, offs_t(0x2000 * n + 9), uint8_t(0xb0 + n));
		EXPECT_EQ(region[0x10000 + 0x2000 * n + 9], 0xb0 + n) << n;
	}
	out(m, 0x82, 0xce);
	poke(m, 0x200b, 0xcc);
	EXPECT_EQ(region[0x2200b], 0xcc) << "0xC0 writes to 0x20000 on";
	m.clear_log();
	out(m, 0x82, 0x1e);
	EXPECT_NE(m.log().find("Cannot understand bankswitch command 1E\n"), std::string::npos) << m.log();
	// Had the refused 0x1e changed the write side back to that of 0x0e, this byte would be at
	// 0x1200c.
	poke(m, 0x200c, 0xcd);
	EXPECT_EQ(region[0x2200c], 0xcd) << "the write banks are kept";
}

TEST(LynxKeyboard, PortEightyReadsTheLineOfTheUpperByte)
{
	sys_setup how;
	how.roms = lynx_roms("lynx48-1.rom");
	ASSERT_FALSE(how.roms.empty());
	sys_machine m("lynx48k", how);
	m.press(ITEM_ID_F);    // LINE3 bit 5
	m.press(ITEM_ID_LSHIFT);   // LINE0 bit 7
	m.run_frames(2);
	// A held key pulls its bit low: F clears bit 5 of 0xff, giving 0xdf, and the shift key clears
	// bit 7, giving 0x7f.
	EXPECT_EQ(in(m, 0x0380), 0xdf);
	EXPECT_EQ(in(m, 0x0080), 0x7f);
	EXPECT_EQ(in(m, 0x0280), 0xff);
	EXPECT_EQ(in(m, 0x0a80), 0xff) << "no line above 9";
}

TEST(LynxScreen, ThreePlaneScreenInFinalPng)
{
	const rom_files roms = lynx_roms("lynx48-1.rom");
	ASSERT_FALSE(roms.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("lynx48k/lynx48-1.rom", std::string(roms.begin()->second.begin(), roms.begin()->second.end())));
	ASSERT_TRUE(dir.write("lynx48k/lynx48-2.rom", std::string(0x2000, '\0')));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "lynx48k -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	// 32 x 62 characters of 4 lines; pixel pen = green x 4 + red x 2 + blue
	const sys_picture want = sys_computed_picture(256, 248, [](int x, int y) -> uint32_t {
		// The leftmost pixel is bit 7 of its byte. At x = 9, y = 1, i is 33 and s is 6: blue 0x21
		// and red 0x04 have bit 6 clear, green 0xde has it set, so the pixel is pure green.
		const int i = 32 * y + x / 8, s = 7 - x % 8;
		const uint8_t blue = uint8_t(i), red = uint8_t(i >> 3), green = uint8_t(~i);
		return (((red >> s) & 1) ? 0xff0000u : 0) | (((green >> s) & 1) ? 0x00ff00u : 0) | (((blue >> s) & 1) ? 0xffu : 0);
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/lynx48k/final.png"), want), "");
}

} // anonymous namespace
