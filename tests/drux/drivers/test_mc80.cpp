// test_mc80.cpp - the MC-80.2x and MC-80.3x on programs of ours (pasmo):
// the text screen and its font, the interrupt vector, the points set
// through OUT (C) and the bitmap shown upside down, each frame compared
// with the picture the test computes.
#include "mc80rom.h"
#include "systest.h"

#include "drux/drivers/mc80.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

TEST(Mc80Records, FlagsAndRomSets)
{
	sys_expect_record("mc8020", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "MC-80.21/22", "VEB Elektronik Gera", "ver1", "Version 1", "ver2", "ver3",
	                    "s01.rom", "s02_v2.rom", "s02_v3.rom", "s03_v2.rom", "mo01.rom", "mo01_v2.rom", "mo03.rom",
	                    "mo16.rom" });
	sys_expect_record("mc8030", "mc8020", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "MC-80.30/31", "zve_1.rom", "zve_4.rom", "spe_1.rom", "spe_2.rom" });
	for (const char *name : { "mc8020", "mc8030" })
		EXPECT_STREQ(driver_find_by_name(name)->year, "198?") << name;
}

TEST(Mc8020, TextCellsUseTheLowSixBitsAndTheAcknowledgeAnswersZero)
{
	sys_setup how;
	how.roms["s01.rom"] = sys_assemble(ASM_Z80, mc80rom::mc8020_source());
	sys_machine m("mc8020", how);
	m.run_frames(5);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xff);
	EXPECT_EQ(sys_peek(m, mc80rom::MC8020_READ_1000), 0xff);
	EXPECT_EQ(sys_peek(m, mc80rom::MC8020_GOOD), 0x5a) << "no interrupt through vector 00";
	EXPECT_EQ(sys_peek(m, mc80rom::MC8020_BAD), 0x00) << "an interrupt took another vector";

	// the glyphs the cells show: "A" for 41 and C1, "0" for 30, "@" for 80
	static const uint8_t A[8] = { 0x04, 0x0a, 0x11, 0x11, 0x1f, 0x11, 0x11, 0 };
	static const uint8_t zero[8] = { 0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e, 0 };
	static const uint8_t at[8] = { 0x0c, 0x11, 0x13, 0x15, 0x17, 0x10, 0x0e, 0 };
	const std::map<int, const uint8_t *> cells = { { 0, A }, { 1, A }, { 3, zero }, { 32 + 4, at } };
	const sys_picture want = sys_computed_picture(192, 128, [&](int x, int y) {
		const auto cell = cells.find(32 * (y / 16) + x / 6);
		if (cell == cells.end() || y % 16 >= 8)
			return BLACK;
		return (cell->second[y % 16] >> (5 - x % 6)) & 1 ? WHITE : BLACK;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(Mc8030, OutCSetsPointsAndRowZeroIsTheBottomLine)
{
	sys_setup how;
	how.roms["zve_1.rom"] = sys_assemble(ASM_Z80, mc80rom::mc8030_source());
	sys_machine m("mc8030", how);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, mc80rom::MC8030_READ_3000), 0xff);

	// 05C9 <- 0A: byte 161 bit 2; 00C1 <- FF: byte 1F bit 7; FFCF <- 00:
	// byte 3FE0 bit 0; 05C8 sets nothing
	const std::map<int, uint8_t> want_bytes = { { 0x161, 0x04 }, { 0x01f, 0x80 }, { 0x3fe0, 0x01 } };
	int differ = 0;
	for (int i = 0; i < 0x4000; i++)
	{
		const auto w = want_bytes.find(i);
		const uint8_t want = w == want_bytes.end() ? 0 : w->second;
		if (mc8030_bitmap[i] != want && differ++ == 0)
			ADD_FAILURE() << "bitmap byte " << std::hex << i << " is " << int(mc8030_bitmap[i]) << ", not " << int(want);
	}
	EXPECT_EQ(differ, 0);

	// columns 266, 255 and 256 of rows 5, 0 and 255: screen lines 250, 255 and 0
	const std::set<std::pair<int, int>> points = { { 266, 250 }, { 255, 255 }, { 256, 0 } };
	const sys_picture want = sys_computed_picture(512, 256, [&](int x, int y) {
		return points.count({ x, y }) ? WHITE : BLACK;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

} // namespace
