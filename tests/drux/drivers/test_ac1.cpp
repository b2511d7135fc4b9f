// The AC1 family on a Z80 program of ours (tests/support/gdr2rom.h,
// assembled with pasmo): the screen drawn from the bottom right (16 or 32
// lines, the 64-character font copied up on the AC1) and the keyboard
// encoder as the program reads it through the PIO.
#include "gdr2rom.h"
#include "inputfields.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

struct ac1_record
{
	const char *system, *monitor, *font;
	size_t      font_size;
	int         lines;
};

const ac1_record RECORDS[] = {
	{ "ac1", "mon_v31_16.bin", "u402.bin", 0x200, 16 },
	{ "ac1_32", "mon_v31_32.bin", "zg_128.bin", 0x400, 32 },
	{ "ac1scch", "mon_v7.bin", "zg_scch.bin", 0x800, 32 },
};

sys_setup ac1_setup(const ac1_record &r)
{
	sys_setup how;
	std::vector<uint8_t> font = gdr2rom::font(r.font_size, false);
	// character 2: the leftmost column, bit 0 of every row
	for (size_t row = 0; row < 8 && 16 + row < font.size(); row++)
		font[16 + row] = 0x01;
	how.roms = { { r.monitor, sys_assemble(ASM_Z80, gdr2rom::ac1_source()) }, { r.font, font } };
	return how;
}

// 1 (the diagonal, bit 7 not shown) at 1000 bottom right, 0x41 (solid,
// on the AC1 the 64 characters' copy of 1) left of it, 2 (its left column) at 103F bottom left.
TEST(Ac1Screen, LinesRunFromTheBottomRight)
{
	for (const ac1_record &r : RECORDS)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, ac1_setup(r));
		m.run_frames(3);
		const int height = 8 * r.lines, bottom = height - 8;
		const sys_picture want = sys_computed_picture(384, height, [&](int x, int y) {
			if (y < bottom)
				return BLACK;
			const int row = y - bottom;
			if (x >= 378)   // 0x80 >> row: bits 0-5 shown, bit 0 leftmost
				return row >= 2 && x - 378 == 7 - row ? WHITE : BLACK;
			if (x >= 372)   // on the AC1 0x41 is character 1 copied up
				return r.font_size > 0x200 || (row >= 2 && x - 372 == 7 - row) ? WHITE : BLACK;
			return x == 0 ? WHITE : BLACK;
		});
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
	}
}

struct key_case
{
	std::initializer_list<input_item_id> keys;
	uint8_t                              code;
};

// Only "Shift", "Ctrl" and "Backspace" carry a name; the menu names the
// other keys by what they type.
TEST(Ac1Keyboard, KeysAreNamedOnlyWhereTheKeyboardNamesThem)
{
	const named_keys named = { { { "LINE6", 0x01 }, "Shift" }, { { "LINE6", 0x02 }, "Ctrl" },
		                       { { "LINE6", 0x10 }, "Backspace" } };
	for (const char *system : { "ac1", "ac1_32", "ac1scch" })
		expect_key_names(system, named);
}

TEST(Ac1Keyboard, EncoderGivesAsciiWithBit7)
{
	const key_case cases[] = {
		{ {}, 0x00 },
		{ { ITEM_ID_A }, 0xc1 },
		{ { ITEM_ID_A, ITEM_ID_LSHIFT }, 0xe1 },
		{ { ITEM_ID_A, ITEM_ID_LCONTROL }, 0x81 },
		{ { ITEM_ID_A, ITEM_ID_LSHIFT, ITEM_ID_RCONTROL }, 0xa1 },
		{ { ITEM_ID_1, ITEM_ID_RSHIFT }, 0xa1 },
		{ { ITEM_ID_1, ITEM_ID_LCONTROL }, 0xb1 },
		{ { ITEM_ID_ENTER }, 0x8d },
		{ { ITEM_ID_ENTER, ITEM_ID_LSHIFT }, 0xad },
		{ { ITEM_ID_BACKSPACE }, 0x88 },
		{ { ITEM_ID_SPACE, ITEM_ID_0 }, 0xa0 },
		{ { ITEM_ID_LSHIFT }, 0x00 },
		{ { ITEM_ID_Z }, 0xda },
		{ { ITEM_ID_SLASH }, 0xbf },
	};
	sys_machine m("ac1", ac1_setup(RECORDS[0]));
	for (const key_case &c : cases)
	{
		m.release_all();
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(c.code, memory_read_byte_8le(m.program(), 0x1800)) << "case with code " << int(c.code);
	}
}

} // namespace
