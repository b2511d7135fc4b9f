// Generic video: flip screen, buffered sprite RAM, the generic bitmapped
// video, the fixed palettes and the palette RAM handlers.
#include "emu/video/generic.h"

#include "../gfxmachine.h"

#include "emu/emupal.h"
#include "emu/memory.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The token list holds nothing but its end marker, so machines built from it have no screen; the
// flip and sprite RAM tests need none.
const machine_config_token screenless_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };
const game_driver screenless_driver = gfxtest_driver("genflip", screenless_config);

GFXTEST_PALETTE_DRIVER(palette, BITMAP_FORMAT_RGB32, 16, 0)

TEST(FlipScreen, FlagsAndTilemaps)
{
	gfxtest_machine machine(&screenless_driver);
	generic_video_init(machine);
	// The tilemap is here for its flip attributes. Nothing draws it, so it gets no tile callback.
	tilemap_t *tmap = tilemap_create(machine, nullptr, tilemap_scan_rows, 8, 8, 1, 1);

	// Any nonzero value counts as on and is widened to all ones for both axes: 5 reads back as
	// 0xffffffff.
	flip_screen_set(machine, 5);
	EXPECT_EQ(uint32_t(flip_screen_x_get(machine)), 0xffffffffu);
	EXPECT_EQ(uint32_t(flip_screen_y_get(machine)), 0xffffffffu);
	EXPECT_EQ(tmap->attributes, TILEMAP_FLIPX | TILEMAP_FLIPY);
	flip_screen_set(machine, 0);
	EXPECT_EQ(flip_screen_get(machine), 0);
	EXPECT_EQ(tmap->attributes, 0);

	// stored as given: a later set sees all ones differ from 1
	flip_screen_set_no_update(machine, 1);
	EXPECT_EQ(flip_screen_x_get(machine), 1);
	EXPECT_EQ(tmap->attributes, 0);
	// Only FLIPX is expected here, so the Y flag must still be clear until its own setter runs.
	flip_screen_x_set(machine, 1);
	EXPECT_EQ(uint32_t(flip_screen_x_get(machine)), 0xffffffffu);
	EXPECT_EQ(tmap->attributes, TILEMAP_FLIPX);
	flip_screen_y_set(machine, 1);
	EXPECT_EQ(tmap->attributes, TILEMAP_FLIPX | TILEMAP_FLIPY);
}

TEST(BufferedSpriteram, CopiesTheWholeRam)
{
	gfxtest_machine machine(&screenless_driver);
	uint8_t ram[4] = { 1, 2, 3, 4 }, buffer[4] = {};
	machine->generic.spriteram = ram;
	machine->generic.buffered_spriteram = buffer;
	address_space space = {};
	space.machine = machine;

	// spriteram_size is not set yet, so the trigger copies nothing even though both pointers are
	// valid.
	buffer_spriteram_w(&space, 0, 0);
	EXPECT_EQ(buffer[0], 0);
	machine->generic.spriteram_size = 4;
	// Offset and data do not matter: the write is only a trigger, and all 4 bytes are copied, up
	// to buffer[3].
	buffer_spriteram16_w(&space, 1, 0, 0xffff);
	EXPECT_EQ(buffer[3], 4);

	uint8_t ram2[2] = { 7, 8 }, buffer2[2] = {};
	machine->generic.spriteram2 = ram2;
	machine->generic.buffered_spriteram2 = buffer2;
	machine->generic.spriteram2_size = 2;
	buffer_spriteram32_2_w(&space, 0, 0, 0);
	EXPECT_EQ(buffer2[1], 8);
	// Here the caller gives source and length: one byte of ram2 goes to the first buffer, which
	// becomes 7, 2, 3, 4.
	buffer_spriteram(machine, ram2, 1);
	EXPECT_EQ(buffer[0], 7);
	EXPECT_EQ(buffer[1], 2);
}

// Holds a machine whose palette RAM pointers lead into the fixture's own vectors. The vectors must
// not be resized, or those pointers would dangle.
class palette_ram_test : public ::testing::Test
{
protected:
	palette_ram_test() : machine(&palette_driver)
	{
		palette_init(machine);
		machine->generic.paletteram = ram.data();
		machine->generic.paletteram2 = ram2.data();
		space.machine = machine;
	}

	rgb_t colour(uint32_t pen) { return palette_get_entry_color(machine->palette, pen); }

	gfxtest_machine machine;
	std::vector<uint16_t> ram = std::vector<uint16_t>(32), ram2 = std::vector<uint16_t>(32);
	address_space space = {};
};

TEST_F(palette_ram_test, HandlersDecodeTheirLayouts)
{
	// The inner lambda captures by value, so each stored write keeps its handler, offset and data
	// after byte or word has returned.
	auto byte = [&](void (*handler)(address_space *, offs_t, uint8_t), offs_t offset, uint8_t data) {
		return [=](address_space *s) { handler(s, offset, data); };
	};
	auto word = [&](void (*handler)(address_space *, offs_t, uint16_t, uint16_t), offs_t offset, uint16_t data,
	                uint16_t mask) { return [=](address_space *s) { handler(s, offset, data, mask); }; };
	const struct
	{
		const char *name;
		// Run in order. Layouts that spread a colour over two bytes or words need two writes
		// before the pen has its final value.
		std::vector<std::function<void(address_space *)>> writes;
		uint32_t pen;
		// Five-bit fields widen by repeating their top bits. The first case leaves the word
		// 0xff00: red 31 gives 0xff, green 24 gives 0xc6, blue 0 stays 0. In IIBBGGRR, 0xc3 has
		// intensity 3 as the low bits of every channel: red 15 gives 0xff, the others 3 give 0x33.
		rgb_t expect;
	// clang-format off
	} cases[] = {
		{ "xRRRRRGGGGGBBBBB_le odd byte", { byte(paletteram_xRRRRRGGGGGBBBBB_le_w, 1, 0xff) }, 0, 0xffffc600 },
		{ "xBBBBBGGGGGRRRRR_word masked", { word(paletteram16_xBBBBBGGGGGRRRRR_word_w, 0, 0x7fff, 0x00ff) }, 0, 0xffff3900 },
		{ "RRRGGGBB white", { byte(paletteram_RRRGGGBB_w, 2, 0xff) }, 2, 0xffffffff },
		{ "RRRGGGBB blue", { byte(paletteram_RRRGGGBB_w, 2, 0x03) }, 2, 0xff0000ff },
		{ "BBGGGRRR white", { byte(paletteram_BBGGGRRR_w, 3, 0xff) }, 3, 0xffffffff },
		{ "RRRRGGGGBBBBIIII intensity 0", { word(paletteram16_RRRRGGGGBBBBIIII_word_w, 0, 0xfff0, 0xffff) }, 0, 0xff000000 },
		{ "RRRRGGGGBBBBIIII intensity 15", { word(paletteram16_RRRRGGGGBBBBIIII_word_w, 0, 0xffff, 0xffff) }, 0, 0xffffffff },
		{ "IIIIRRRRGGGGBBBB", { word(paletteram16_IIIIRRRRGGGGBBBB_word_w, 4, 0xf0f0, 0xffff) }, 4, 0xff00ff00 },
		{ "IIBBGGRR", { byte(paletteram_IIBBGGRR_w, 5, 0xc3) }, 5, 0xffff3333 },
		{ "BBGGRRII", { byte(paletteram_BBGGRRII_w, 5, 0x0d) }, 5, 0xffdd1111 },
		{ "RRRRGGGGBBBBRGBx", { word(paletteram16_RRRRGGGGBBBBRGBx_word_w, 6, 0xf00e, 0xffff) }, 6, 0xffff0808 },
		{ "xBBBBBGGGGGRRRRR_be", { byte(paletteram_xBBBBBGGGGGRRRRR_be_w, 2, 0x00), byte(paletteram_xBBBBBGGGGGRRRRR_be_w, 3, 0x1f) }, 1, 0xffff0000 },
		{ "xRRRRRGGGGGBBBBB split high", { byte(paletteram_xRRRRRGGGGGBBBBB_split2_w, 3, 0x7c) }, 3, 0xffff0000 },
		{ "xRRRRRGGGGGBBBBB split both", { byte(paletteram_xRRRRRGGGGGBBBBB_split2_w, 3, 0x7c), byte(paletteram_xRRRRRGGGGGBBBBB_split1_w, 3, 0x1f) }, 3, 0xffff00ff },
		{ "xxxxBBBBRRRRGGGG_le", { byte(paletteram_xxxxBBBBRRRRGGGG_le_w, 8, 0x2f), byte(paletteram_xxxxBBBBRRRRGGGG_le_w, 9, 0x01) }, 4, 0xff22ff11 },
		{ "xrgb_word_be", { word(paletteram16_xrgb_word_be_w, 0, 0xaa12, 0xffff), word(paletteram16_xrgb_word_be_w, 1, 0x3456, 0xffff) }, 0, 0xff123456 },
		{ "xbgr_word_be", { word(paletteram16_xbgr_word_be_w, 2, 0x0012, 0xffff), word(paletteram16_xbgr_word_be_w, 3, 0x3456, 0xffff) }, 1, 0xff563412 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Partial writes merge with what the RAM already holds. Without clearing, the 0xff left in
		// the high byte by the first case would turn the masked second case white.
		std::fill(ram.begin(), ram.end(), 0);
		std::fill(ram2.begin(), ram2.end(), 0);
		for (const auto &write : c.writes)
			write(&space);
		EXPECT_EQ(colour(c.pen), c.expect) << c.name;
	}
}

TEST_F(palette_ram_test, FixedPalettes)
{
	// Three banks of 16 entries, red, green and blue, so entry 1 is read from bytes 1, 17 and 33.
	std::vector<uint8_t> prom(48, 0);
	prom[0] = 0x0f;
	prom[1] = 0x01;
	prom[16 + 1] = 0x02;
	prom[32 + 1] = 0x0c;
	palette_init_RRRR_GGGG_BBBB(machine, prom.data());
	EXPECT_EQ(colour(0), 0xffff0000u);
	// The four bits weigh 0x0e, 0x1f, 0x43 and 0x8f, which add up to 0xff. Red 1 gives 0x0e, green
	// 2 gives 0x1f, and blue 0x0c gives 0x43 + 0x8f = 0xd2.
	EXPECT_EQ(colour(1), 0xff0e1fd2u);

	// the fixed-size palettes set only the entries the palette has
	const struct
	{
		void (*init)(running_machine *, const uint8_t *);
		uint32_t pen;
		rgb_t expect;
	// clang-format off
	} fixed[] = {
		{ palette_init_monochrome_amber, 1, 0xfff7aa00 },   { palette_init_monochrome_green, 1, 0xff00ff00 },
		{ palette_init_black_and_white, 1, 0xffffffff },    { palette_init_all_black, 15, 0xff000000 },
		{ palette_init_RRRRRGGGGGGBBBBB, 1, 0xff000008 },   { palette_init_BBBBBGGGGGRRRRR, 3, 0xff180000 },
		{ palette_init_RRRRRGGGGGBBBBB, 3, 0xff000018 },
	};
	// clang-format on
	for (const auto &f : fixed)
	{
		// These palettes are computed from the pen number, so no PROM is passed. Pen 3 of
		// BBBBBGGGGGRRRRR has red 3, which widens to 0x18.
		f.init(machine, nullptr);
		EXPECT_EQ(colour(f.pen), f.expect) << f.pen;
	}
}

TEST_F(palette_ram_test, GenericBitmapIsCopiedToTheScreen)
{
	bitmap_t tmp(4, 4, BITMAP_FORMAT_RGB32), screen(8, 8, BITMAP_FORMAT_RGB32);
	bitmap_fill_rect(&tmp, nullptr, 0x123456);
	machine->generic.tmpbitmap = &tmp;
	// Bounds are inclusive, in the order min x, max x, min y, max y: columns 1 to 7 and rows 0 to
	// 2.
	const rectangle clip = { 1, 7, 0, 2 };
	EXPECT_EQ(video_update_generic_tmpbitmap(machine->devicelist.head, &screen, &clip), 0u);
	// bitmap_addr32 takes the row first. Column 0 lies outside the clip, row 2 column 3 is inside
	// both clip and source, and row 3 is below the clip.
	EXPECT_EQ(*bitmap_addr32(&screen, 0, 0), 0u);
	EXPECT_EQ(*bitmap_addr32(&screen, 2, 3), 0x123456u);
	EXPECT_EQ(*bitmap_addr32(&screen, 3, 3), 0u);
	// tmp is a local and dies before the fixture's machine, so the machine must not keep its
	// address.
	machine->generic.tmpbitmap = nullptr;
}

} // namespace
