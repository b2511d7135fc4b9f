// The Busicom 141-PF on a stand-in of ours (4004 code hand-encoded): the
// keyboard rows through the shifter, the hammers at a drum sector, the
// paper advance with its colours, the drum's index sensor, and eleven lines
// printed by the program as the screen shows them.
#include "i4004code.h"
#include "systest.h"

#include "drux/drivers/busicom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup with_roms()
{
	sys_setup how;
	how.roms = i4004code::busicom_roms();
	return how;
}

// A program that only loops, for the tests that drive the ports themselves.
sys_setup idle()
{
	sys_setup how;
	how.roms = { { "busicom.l01", { 0x40, 0x00 } } };
	return how;
}

// 16 shifts, the highest bit first: the keyboard shifter holds value.
void set_keyboard_shifter(sys_machine &m, uint16_t value)
{
	for (int b = 15; b >= 0; b--)
		sys_out(m, 0x00, uint8_t(0x01 | (((value >> b) & 1) << 1)));
}

void shift_printer(sys_machine &m, const std::vector<int> &bits)
{
	for (int bit : bits)
		sys_out(m, 0x00, uint8_t(0x04 | (bit << 1)));
}

// Runs until the drum stands at sector.
void run_to_sector(sys_machine &m, int sector)
{
	for (int i = 0; i < 200 && busicom_drum_index() != sector; i++)
		m.run_for(attotime_make(0, 14000000000000000LL));   // 14 ms
	ASSERT_EQ(busicom_drum_index(), sector);
}

TEST(Busicom, KeyboardShifterSelectsTheRow)
{
	sys_machine m("busicom", idle());
	ASSERT_TRUE(sys_set_field(m, "LINE9", 0x0f, 0x08));   // Rounding 5/4
	m.press(ITEM_ID_1);                                    // "CM", LINE0 bit 0
	m.press(ITEM_ID_ASTERISK);                             // "*", LINE2 bit 2
	m.run_frames(2);
	// clang-format off
	const struct { uint16_t shifter; uint8_t value; const char *row; } cases[] = {
		{ 0x3ff, 0x01, "all ten set: LINE0" },
		{ 0x3fe, 0x01, "bit 0 clear: LINE0" },
		{ 0x1ff, 0x08, "bit 9 clear: LINE9" },
		{ 0x3fb, 0x04, "bit 2 clear: LINE2" },
		{ 0xfc0f, 0x00, "bit 4 clear: LINE4, nothing held" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		set_keyboard_shifter(m, c.shifter);
		EXPECT_EQ(sys_in(m, 0x01), c.value) << c.row;
	}
}

TEST(Busicom, HammersPrintTheDrumSectorAndPaperAdvances)
{
	sys_machine m("busicom", idle());
	shift_printer(m, { 1, 0, 1, 0 });   // printer shifter bits 3 and 1
	run_to_sector(m, 12);
	sys_out(m, 0x10, 0x02);
	EXPECT_EQ(busicom_paper(10, 0), 13) << "minus";
	EXPECT_EQ(busicom_paper(10, 16), 39) << "M";
	for (int c = 1; c < 16; c++)
		EXPECT_EQ(busicom_paper(10, c), 0) << c;

	m.clear_log();
	sys_out(m, 0x10, 0x01);   // red ribbon
	EXPECT_NE(m.log().find("color : 01 01 12\n"), std::string::npos) << m.log();
	EXPECT_EQ(busicom_line_colour(10), 1);
	sys_out(m, 0x10, 0x08);   // paper advance
	EXPECT_EQ(busicom_line_colour(9), 1) << "the red line moved up in red";
	EXPECT_EQ(busicom_paper(9, 0), 13);
	EXPECT_EQ(busicom_paper(9, 16), 39);
	EXPECT_EQ(busicom_line_colour(10), 0);
	EXPECT_EQ(busicom_paper(10, 0), 0);
}

TEST(Busicom, IndexSensorReadsOneOnlyAtSectorZero)
{
	sys_machine m("busicom", idle());
	m.run_frames(1);
	int seen[13] = {};
	for (int i = 0; i < 2 * 13 * 8; i++)   // two turns in 14 ms steps
	{
		const uint8_t sensor = sys_in(m, 0x02);
		const int sector = busicom_drum_index();
		EXPECT_EQ(sensor, sector == 0 ? 1 : 0) << "sector " << sector;
		seen[sector]++;
		m.run_for(attotime_make(0, 14000000000000000LL));
	}
	for (int s = 0; s < 13; s++)
		EXPECT_GT(seen[s], 0) << s;
	m.press(ITEM_ID_SPACE);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x02) & 0x08, 0x08) << "paper advance key";
}

// The paper as the screen draws it: glyph intensities through the palette
// of white, greys and black (black lines) or white and reds (red lines).
uint32_t ink(int colour, int v)
{
	static const uint32_t black[8] = { 0xffffff, 0xdbdbdb, 0xb7b7b7, 0x929292, 0x6e6e6e, 0x494949, 0x252525, 0x000000 };
	static const uint32_t red[8] = { 0xffffff, 0xb00000, 0xb50000, 0xc00000, 0xc50000, 0xd00000, 0xd50000, 0xdf0000 };
	return colour ? red[v] : black[v];
}

TEST(Busicom, ElevenPrintedLinesShowOnTheScreen)
{
	hand_check(i4004code::busicom_printer(), i4004_disassemble);
	sys_machine m("busicom", with_roms());
	m.run_seconds(4);   // the index sector within a turn of 1.46 s, then eleven sectors
	for (int i = 0; i < BUSICOM_LINES; i++)
	{
		EXPECT_EQ(busicom_paper(i, 0), i + 1) << i;
		EXPECT_EQ(busicom_paper(i, 14), i + 1) << i;
		EXPECT_EQ(busicom_paper(i, 15), i + 14) << i;
		EXPECT_EQ(busicom_paper(i, 16), i + 27) << i;
		EXPECT_EQ(busicom_line_colour(i), i & 1) << i;
	}
	const sys_picture want = sys_computed_picture(680, 484, [](int x, int y) {
		const int line = y / 44, column = x / 40, gx = x % 40;
		if (gx >= BUSICOM_GLYPH_COLUMNS)
			return ink(0, 0);
		const int g = column < 15 ? line + 1 : (column == 15 ? line + 14 : line + 27);
		return ink(line & 1, busicom_glyph_intensity(g, y % 44, gx));
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(Busicom, Record)
{
	sys_expect_record("busicom", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Busicom 141-PF", "Business Computer Corporation", "busicom.l11", "1974" });
}

} // namespace
