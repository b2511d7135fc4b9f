// The PC/M: its record, and our program (pcmrom.h) run through sysrun with
// a character ROM of ours, the last frame against the screen it leaves.
#include "pcmrom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Pcm, RecordIsASkeletonWithThreeBiosVersions)
{
	sys_expect_record("pcm", "0", 0x208,
	                  { ">PC/M<", ">1988<", "\"v202\"", "Version 3.30", "bios_v210.d16", "charrom.d113", "k7659n.d8" });
}

TEST(Pcm, SysrunScreenFromTheCharacterRam)
{
	temp_dir dir;
	std::vector<uint8_t> bios = sys_assemble(ASM_Z80, pcmrom::program_source());
	bios.resize(0x800, 0xff);
	sys_write_rom_set(dir, "pcm", { { "bios_v202.d14", bios }, { "charrom.d113", pcmrom::char_rom() } });
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "pcm -rompath . -status 8000 -limit 2 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, pcmrom::screen()), "");
	// 0xFC00 in the top-left cell, 0xF800 at the left of row 16
	ASSERT_EQ(got.width, 512);
	const std::vector<uint8_t> rom = pcmrom::char_rom();
	const uint8_t first = rom[size_t(pcmrom::screen_code(0x400) * 8)], row16 = rom[size_t(pcmrom::screen_code(0) * 8)];
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(got.at(x, 0) & 0xffffff, (first & (0x80 >> x)) ? 0xffffffu : 0u) << x;
		EXPECT_EQ(got.at(x, 128) & 0xffffff, (row16 & (0x80 >> x)) ? 0xffffffu : 0u) << x;
	}
	// glyph 0x41 at 0xFC01: row 0 lights pixel (8, 0) only
	EXPECT_EQ(got.at(8, 0) & 0xffffff, 0xffffffu);
	for (int x = 9; x < 16; x++)
		EXPECT_EQ(got.at(x, 0) & 0xffffff, 0u) << x;
}

} // namespace
