// test_bcs3.cpp - the four BCS 3 revisions on firmware of ours (pasmo)
// with a font the test writes: the picture from video RAM (windows of the
// scrolling revisions, the white gaps and spaces, codes 0x80-0xFF), and the
// keyboard rows selected by address bits.
#include "gdr1rom.h"
#include "systest.h"

#include "emu/input.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct revision
{
	const char *name, *rom;
	unsigned    videoram, length;   // the video RAM range
	int         pointer_at;         // index of the text pointer, -1 none
	int         rows, columns, stride;
};

const revision revisions[] = {
	{ "bcs3", "se24.bin", 0x3c50, 0x150, -1, 12, 28, 28 },
	{ "bcs3a", "se31_29.bin", 0x3c00, 0x1e80, 0x7a, 12, 29, 30 },
	{ "bcs3b", "se31_40.bin", 0x3c00, 0x2980, 0x7a, 24, 40, 41 },
	{ "bcs3c", "sp33_29.bin", 0x3c00, 0x1eb4, 0x08, 12, 29, 30 },
};

const revision &revision_of(const std::string &name)
{
	for (const revision &r : revisions)
		if (name == r.name)
			return r;
	return revisions[0];
}

sys_setup bcs3_setup(const revision &r, unsigned space_at, unsigned pointer)
{
	sys_setup how;
	how.roms[r.rom] = sys_assemble(ASM_Z80, gdr1rom::bcs3_source(r.videoram, r.length, space_at, r.pointer_at, pointer));
	how.roms[r.name == std::string("bcs3") ? "se24font.bin" : r.name == std::string("bcs3c") ? "sp33font.bin"
	                                                                                          : "se31font.bin"] =
		gdr1rom::bcs3_font();
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

// The picture of the window from index start: font rows rotated by one,
// white where the font is clear, lines 8 and 9 of each row white.
sys_picture bcs3_picture(sys_machine &m, const revision &r, unsigned start)
{
	const std::vector<uint8_t> font = gdr1rom::bcs3_font();
	return sys_computed_picture(r.columns * 8, r.rows * 10, [&](int x, int y) -> uint32_t {
		const int ra = y % 10;
		if (ra >= 8)
			return 0xffffff;
		const uint8_t code = peek(m, r.videoram + start + unsigned((y / 10) * r.stride + x / 8));
		const uint8_t pattern = font[((code & 0x7f) << 3) | ((ra + 1) & 7)];
		return (pattern >> (7 - x % 8)) & 1 ? 0x000000 : 0xffffff;
	});
}

TEST(Bcs3Video, WindowsFollowTheTextPointer)
{
	struct row { const char *name; unsigned pointer, start; };
	const row rows[] = {
		{ "bcs3", 0, 0 },
		{ "bcs3a", 0x3c80 + 12 * 30, 12 * 30 - 202 },   // 158
		{ "bcs3a", 0x3c80, 128 },
		{ "bcs3a", 0x3c80 + 11 * 30 + 29, 128 },         // still on the first screen
		{ "bcs3b", 0x3c80 + 24 * 41, 24 * 41 - 815 },
		{ "bcs3b", 0x3c80 + 23 * 41, 128 },
		{ "bcs3c", 0x3c80 + 12 * 30, 12 * 30 - 150 },
		{ "bcs3c", 0x3c80, 180 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(std::string(t.name) + " pointer " + std::to_string(t.pointer));
		const revision &r = revision_of(t.name);
		sys_machine m(t.name, bcs3_setup(r, t.start, t.pointer));
		m.run_frames(15);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, bcs3_picture(m, r, t.start)), "");
		// the space at the window's first cell is white on all ten lines
		ASSERT_EQ(peek(m, r.videoram + t.start), 0x20);
		for (int y = 0; y < 10 && !frame.pixels.empty(); y++)
			for (int x = 0; x < 8; x++)
				ASSERT_EQ(frame.at(x, y) & 0xffffff, 0xffffffu) << x << "," << y;
	}
}

TEST(Bcs3Video, CodesAboveSevenFShowTheirLowerHalf)
{
	const revision &r = revisions[0];
	sys_machine m("bcs3", bcs3_setup(r, 0, 0));
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	ASSERT_FALSE(frame.pixels.empty());
	// cells with codes c and c + 0x80 (filled 3, 10, 17 ...: 0x03 at index 0
	// unless the space is there, so compare index pairs found in RAM)
	int pairs = 0;
	for (int i = 1; i < 28 * 12 && pairs < 3; i++)
		for (int j = i + 1; j < 28 * 12; j++)
			if (peek(m, r.videoram + unsigned(j)) == (peek(m, r.videoram + unsigned(i)) ^ 0x80))
			{
				for (int y = 0; y < 10; y++)
					for (int x = 0; x < 8; x++)
						ASSERT_EQ(frame.at((i % 28) * 8 + x, (i / 28) * 10 + y),
						          frame.at((j % 28) * 8 + x, (j / 28) * 10 + y));
				pairs++;
				break;
			}
	EXPECT_EQ(pairs, 3);
}

TEST(Bcs3Keyboard, AddressBitsSelectTheRows)
{
	struct row { const char *name; std::vector<input_item_id> keys; uint8_t row0, none, row8, line9, all; };
	const row rows[] = {
		{ "nothing", {}, 0, 0, 0, 0, 0 },
		{ "U (row 0)", { ITEM_ID_U }, 0x01, 0, 0, 0, 0x01 },
		{ "0 (row 0) and Enter (row 8)", { ITEM_ID_0, ITEM_ID_ENTER }, 0x08, 0, 0x01, 0, 0x09 },
		{ "T and Shift (LINE9)", { ITEM_ID_T, ITEM_ID_LSHIFT }, 0, 0, 0, 0x03, 0 },
		{ "B (row 1)", { ITEM_ID_B }, 0, 0, 0, 0, 0x04 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		sys_machine m("bcs3", bcs3_setup(revisions[0], 0, 0));
		for (input_item_id key : t.keys)
			m.press(key);
		m.run_frames(4);
		EXPECT_EQ(peek(m, 0x8000), t.row0);
		EXPECT_EQ(peek(m, 0x8001), t.none);
		EXPECT_EQ(peek(m, 0x8002), t.row8);
		EXPECT_EQ(peek(m, 0x8003), t.line9);
		EXPECT_EQ(peek(m, 0x8004), t.all);
	}
}

TEST(Bcs3Records, RevisionsAndTheirSets)
{
	struct row { const char *name, *parent, *description; uint32_t rom_length; int width, height; };
	const row rows[] = {
		{ "bcs3", "0", "BCS 3 rev 2.4", 0x800, 224, 120 },
		{ "bcs3a", "bcs3", "BCS 3 rev 3.1 29-column", 0x1000, 232, 120 },
		{ "bcs3b", "bcs3", "BCS 3 rev 3.1 40-column", 0x1000, 320, 240 },
		{ "bcs3c", "bcs3", "BCS 3 rev 3.3", 0x1000, 232, 120 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		const game_driver *driver = driver_find_by_name(t.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, t.parent);
		EXPECT_STREQ(driver->description, t.description);
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_FALSE(files.empty());
		EXPECT_EQ(files[0].name, revision_of(t.name).rom);
		EXPECT_EQ(files[0].length, t.rom_length);
		sys_machine m(t.name, bcs3_setup(revision_of(t.name), 0, 0));
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(frame.width, t.width);
		EXPECT_EQ(frame.height, t.height);
	}
}

} // namespace
