// The PX-8, booted from the stand-in IPL of pxqrom.h: the gate array's
// banks and lamps, the BIOS choice, the SED1330 on the slave's 6 KB display
// RAM and the LCD frame, and sysrun.
#include "pxqrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

using namespace pxqrom;

std::map<std::string, std::vector<uint8_t>> px8_roms()
{
	return { { "m25030aa.2a", sys_assemble(ASM_Z80, px8_ipl_source(1)) },
		     { "px060688.2a", sys_assemble(ASM_Z80, px8_ipl_source(2)) },
		     { "font.rom", px8_font() } };
}

sys_setup px8_setup(const char *bios = nullptr)
{
	sys_setup how;
	how.roms = px8_roms();
	if (bios != nullptr)
		how.options = { { "bios", bios } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

// the slave's display RAM at 8000-97FF
uint8_t vram(sys_machine &m, offs_t offset)
{
	address_space *slave = device_get_space(machine_find_device(m, "13d"), ADDRESS_SPACE_PROGRAM);
	return memory_read_byte_8le(slave, 0x8000 + offset);
}

TEST(Px8, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("px8");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "PX-8");
	EXPECT_STREQ(driver->year, "1984");
	EXPECT_STREQ(driver->manufacturer, "Epson");
	EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	const std::vector<std::pair<std::string, std::string>> want = {
		{ "4a", "m25030aa.2a" }, { "4a", "px060688.2a" }, { "7c", "font.rom" },
		{ "13d", "hd6303 slave cpu internal rom.13d" }, { "2e", "upd7508 sub cpu internal rom.2e" }
	};
	ASSERT_EQ(files.size(), want.size());
	for (size_t i = 0; i < want.size(); i++)
	{
		EXPECT_EQ(files[i].region, want[i].first);
		EXPECT_EQ(files[i].name, want[i].second);
	}
	const std::string xml = sys_listxml("px8");
	EXPECT_NE(xml.find("name=\"052884\""), std::string::npos);
	EXPECT_NE(xml.find("name=\"091383\""), std::string::npos);
}

// The default BIOS boots px060688.2a; BIOS 1 boots m25030aa.2a.
TEST(Px8, EachBiosBootsItsOwnRom)
{
	const struct { const char *bios; uint8_t id; } cases[] = { { nullptr, 2 }, { "052884", 2 }, { "091383", 1 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bios ? c.bios : "default");
		sys_machine m("px8", px8_setup(c.bios));
		ASSERT_TRUE(sys_run_to_status(m, kPx8Status, 2));
		EXPECT_EQ(peek(m, kPx8Status + 4), c.id);
	}
}

TEST(Px8, PortZeroMakesTheWholeSpaceRamAndLampsFollowPortTwo)
{
	sys_machine m("px8", px8_setup());
	ASSERT_TRUE(sys_run_to_status(m, kPx8Status, 2));
	EXPECT_EQ(peek(m, kPx8Status + 5), 0xa5) << "RAM at 1234 with bit 0 set";
	EXPECT_EQ(peek(m, kPx8Status + 6), 0xcd) << "RAM's fill at 0000, not the IPL";
	EXPECT_EQ(peek(m, kPx8Status + 7), kPx8Marker) << "the IPL again with bit 0 clear";
	EXPECT_EQ(sys_main_ram(m)[0x1234], 0xa5);
	EXPECT_EQ(peek(m, 0x1234), kPx8Marker);
	EXPECT_EQ(output_read_value("led_0"), 1);
	EXPECT_EQ(output_read_value("led_1"), 0);
	EXPECT_EQ(output_read_value("led_2"), 1);

	// with the IPL low, a write falls through to the RAM beneath it
	memory_write_byte_8le(m.program(), 0x0100, 0x77);
	EXPECT_EQ(sys_main_ram(m)[0x0100], 0x77);
	EXPECT_NE(memory_region_base(m, "4a")[0x0100], 0x77);
}

// The text in lines 0-7, the byte written at 1F00 at 0700 of the 6 KB
// display RAM, and the frame drawn from that RAM as two 32-line panels.
TEST(Px8, LcdShowsOurTextAndWrapsPastTheDisplayRam)
{
	sys_machine m("px8", px8_setup());
	ASSERT_TRUE(sys_run_to_status(m, kPx8Status, 2));
	m.run_frames(2);
	for (int row = 0; row < 8; row++)
		for (int i = 0; i < kPx8Chars; i++)
			ASSERT_EQ(vram(m, offs_t(row * 60 + i)), px8_glyph(uint8_t(kPx8Text[i]), row)) << row << "," << i;
	EXPECT_EQ(vram(m, 0x0700), kPx8WrapByte);
	EXPECT_EQ(peek(m, kPx8Status + 8), kPx8WrapByte) << "read back at 0700";
	const sys_picture want = sys_computed_picture(480, 64, [&](int x, int y) {
		const offs_t base = y < 32 ? offs_t(y * 60) : offs_t(0x0780 + (y - 32) * 60);
		return ((vram(m, base + offs_t(x / 8)) >> (7 - x % 8)) & 1) ? 0x313910u : 0xa5ada5u;
	});
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, want), "");
	EXPECT_EQ(got.at(0, 0), ((px8_glyph('D', 0) & 0x80) ? 0xff313910u : 0xffa5ada5u));
}

TEST(Px8, SysrunPassesOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "px8", px8_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "px8 -rompath . -status F000"));
}

} // namespace
