// Tilemaps: lazy tile rendering and dirty marks, layers, categories and
// masks, flips, scroll modes, priority, alpha, rotate-zoom, save states.
#include "emu/tilemap.h"

#include "gfxmachine.h"

#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const machine_config_token bare_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };
const game_driver bare_driver = gfxtest_driver("tilebare", bare_config);

// A peripheral that owns device tilemaps.
void owner_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Only the size query is answered; for other states info is left as it came.
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 8;
}
// clang-format off
const machine_config_token owner_config[] = {
	MCONFIG_DEVICE_ADD("owner", owner_get_info, 0)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on
const game_driver owner_driver = gfxtest_driver("tileowner", owner_config);

// Characters of the fixture's element (8 x 8, one pen per byte).
enum
{
	CHAR_BLANK,     // pen 0
	CHAR_COLUMNS,   // pen 1 + x
	CHAR_HALVES,    // pen 0 left, pen 2 right
	CHAR_SOLID,     // pen 3
	CHAR_ROWS,      // pen 1 + y
	CHAR_COUNT
};

// What get_info reports for one memory index. Tests edit these entries directly, and a map sees an
// edit only when it renders that tile again.
struct tile
{
	uint32_t       code = CHAR_COLUMNS;
	uint32_t       color = 0;
	uint8_t        flags = 0;
	uint8_t        category = 0;
	uint8_t        group = 0;
	const uint8_t *mask = nullptr;
};

class tilemap_test : public ::testing::Test
{
protected:
	tilemap_test() : machine(&bare_driver)
	{
		// Each character takes 8 * 8 = 64 bytes. The resize zeroes them, which is all CHAR_BLANK
		// needs, so the loop skips it.
		chardata.resize(CHAR_COUNT * 64);
		for (uint32_t y = 0; y < 8; y++)
			for (uint32_t x = 0; x < 8; x++)
			{
				chardata[CHAR_COLUMNS * 64 + y * 8 + x] = uint8_t(1 + x);
				chardata[CHAR_HALVES * 64 + y * 8 + x] = x < 4 ? 0 : 2;
				chardata[CHAR_SOLID * 64 + y * 8 + x] = 3;
				chardata[CHAR_ROWS * 64 + y * 8 + x] = uint8_t(1 + y);
			}
		gfx_layout gl{};
		gl.width = 8;
		gl.height = 8;
		gl.total = CHAR_COUNT;
		// Five planes give 32 pens per colour, so colour 2 with pen 3 draws as 2 * 32 + 3 = 67.
		gl.planes = 5;
		gl.planeoffset[0] = GFX_RAW_LAYOUT;
		// Offsets are in bits: 64 bits are one row of 8 bytes, and the increment of 512 bits is
		// one 64-byte character.
		gl.yoffset[0] = 64;
		gl.charincrement = 512;
		machine->gfx[0] = gfx_element_alloc(machine, &gl, chardata.data(), 8, 0);
		for (uint32_t i = 0; i < pens.size(); i++)
			pens[i] = 0x100000 + i;
		// The machine keeps a pointer into the vector. Tests may overwrite entries such as
		// pens[3], but resizing the vector could leave this pointer dangling.
		machine->pens = pens.data();
	}

	// Tile callback of the fixture's maps. It counts its calls, so the difference between two
	// readings of the counter is the number of tiles rendered in between.
	static void get_info(running_machine *machine, tile_data *info, uint32_t index, void *param)
	{
		// The user data that create() attached; a map made without it would hand over a pointer
		// that is not the fixture.
		tilemap_test *t = static_cast<tilemap_test *>(param);
		t->calls++;
		const tile &tl = t->tiles[index];
		tile_info_set(machine, info, 0, tl.code, tl.color, tl.flags);
		info->category = tl.category;
		info->group = tl.group;
		info->mask_data = tl.mask;
	}

	tilemap_t *create(int cols, int rows, tilemap_mapper_func mapper = tilemap_scan_rows)
	{
		// Twice the map's tile count, because spread_mapper doubles the indexes: a 2 x 2 map
		// reaches index 6 and needs more than 4 entries. The table never shrinks and is shared by
		// the maps of a test, which is harmless to earlier maps as get_info looks it up afresh on
		// each call.
		if (tiles.size() < size_t(cols * rows) * 2)
			tiles.resize(size_t(cols * rows) * 2);
		tilemap_t *tmap = tilemap_create(machine, get_info, mapper, 8, 8, cols, rows);
		tilemap_set_user_data(tmap, this);
		return tmap;
	}

	// Makes a destination filled with a value that the tests' indexed pens don't produce, so a
	// pixel still reading 0xeeee was not drawn.
	std::unique_ptr<bitmap_t> dest(int w, int h, bitmap_format format = BITMAP_FORMAT_INDEXED16, uint32_t fill = 0xeeee)
	{
		auto bitmap = std::make_unique<bitmap_t>(w, h, format);
		bitmap_fill_rect(bitmap.get(), nullptr, fill);
		return bitmap;
	}

	gfxtest_machine machine;
	std::vector<uint8_t> chardata;
	std::vector<tile> tiles;
	std::vector<uint32_t> pens = std::vector<uint32_t>(512);
	int calls = 0;
};

// Takes x before y, the reverse of bitmap_addr16. It reads 16 bits, so it fits the default format
// of dest() but not 8-bit or 32-bit bitmaps.
uint16_t px(const std::unique_ptr<bitmap_t> &bitmap, int x, int y)
{
	return *bitmap_addr16(bitmap.get(), y, x);
}

TEST_F(tilemap_test, TilesRenderOnceUntilMarked)
{
	tilemap_t *tmap = create(4, 4);
	auto screen = dest(32, 32);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(calls, 16);
	// x = 13 is column 5 of the second tile, and CHAR_COLUMNS gives pen 1 + 5.
	EXPECT_EQ(px(screen, 13, 2), 6);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	// The second draw asks for no tile: the count stays at 16.
	EXPECT_EQ(calls, 16);

	// In a 4 x 4 map scanned by rows, index 5 is column 1, row 1, which covers pixels 8 to 15 both
	// ways, hence the check at (9, 9).
	tiles[5].code = CHAR_SOLID;
	tiles[5].color = 2;
	tilemap_mark_tile_dirty(tmap, 5);
	// The map has 16 tiles, so index 99 names none and must be ignored; the count of 17 below
	// allows for one tile only.
	tilemap_mark_tile_dirty(tmap, 99);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(calls, 17);
	EXPECT_EQ(px(screen, 9, 9), 2 * 32 + 3);

	// a changed character of the element: every tile again
	gfx_element_mark_dirty(machine->gfx[0], CHAR_ROWS);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	// 17 calls so far plus all 16 tiles.
	EXPECT_EQ(calls, 33);

	// fetching the map renders it without a draw
	tilemap_mark_all_tiles_dirty(tmap);
	tilemap_get_pixmap(tmap);
	EXPECT_EQ(calls, 49);
	EXPECT_EQ(tilemap_get_tile_flags(tmap)[5], 0);
}

// Maps a 2 x 2 grid to indexes 0, 2, 4 and 6, leaving the odd ones without a tile.
uint32_t spread_mapper(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t)
{
	return 2 * (row * num_cols + col);
}

TEST_F(tilemap_test, MarksOfUnmappedIndexesChangeNothing)
{
	tilemap_t *tmap = create(2, 2, spread_mapper);
	// One past the highest mapped index, 6. That makes index 1 a gap inside the range and index 7
	// the first value outside it, the two kinds of mark tried below.
	EXPECT_EQ(tmap->max_memory_index, 7u);
	tilemap_get_pixmap(tmap);
	EXPECT_EQ(calls, 4);
	tilemap_mark_tile_dirty(tmap, 1);
	tilemap_mark_tile_dirty(tmap, 7);
	tilemap_get_pixmap(tmap);
	EXPECT_EQ(calls, 4);
	// Index 6 is the last real tile, so this mark does cause one more call.
	tilemap_mark_tile_dirty(tmap, 6);
	tilemap_get_pixmap(tmap);
	EXPECT_EQ(calls, 5);
}

TEST_F(tilemap_test, LayersCategoriesAndMasks)
{
	// One byte per row and one bit per pixel; all bits clear would hide the whole tile.
	static const uint8_t no_pixels[8] = {};
	tilemap_t *tmap = create(3, 1);
	tiles[0].code = CHAR_HALVES;
	tiles[1].code = CHAR_HALVES;
	tiles[1].flags = TILE_FORCE_LAYER0;
	tiles[1].mask = no_pixels;      // ignored when a layer is forced
	tiles[2].code = CHAR_HALVES;
	tiles[2].category = 3;
	// With pen 0 transparent, the left half of CHAR_HALVES disappears and the right half, pen 2,
	// stays.
	tilemap_set_transparent_pen(tmap, 0);

	auto screen = dest(24, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_LAYER0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 0xeeee);
	EXPECT_EQ(px(screen, 4, 0), 2);
	// The forced tile shows even pen 0, and its empty mask does not hide it.
	EXPECT_EQ(px(screen, 8, 0), 0);
	EXPECT_EQ(px(screen, 12, 0), 2);
	EXPECT_EQ(px(screen, 20, 0), 0xeeee);    // category 3 is not category 0

	// The low bits of the flags select the category, so this draw touches tile 2 alone. Its
	// transparent left half at x = 16 still leaves the fill.
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_LAYER0 | 3, 0, 0xff);
	EXPECT_EQ(px(screen, 20, 0), 2);
	EXPECT_EQ(px(screen, 16, 0), 0xeeee);

	// A new bitmap, since pixels left by the earlier draws could pass for results of this one.
	screen = dest(24, 8);
	// Opaque drawing ignores the transparent pen, so pen 0 appears at x = 0. Taking all categories
	// brings in tile 2 at x = 16 although it has category 3.
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_OPAQUE | TILEMAP_DRAW_ALL_CATEGORIES, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 0);
	EXPECT_EQ(px(screen, 16, 0), 0);

	// pen 2 only in layer 1; a mask clearing the right half drops it too
	static const uint8_t left_half[8] = { 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0 };
	tiles[2].category = 0;
	tiles[2].mask = left_half;
	// The mask 0xff compares the whole pen number, so only pen 2 of group 0 moves to layer 1. No
	// tile is marked by hand afterwards: the next draw has to pick up the new mapping by itself.
	tilemap_map_pens_to_layer(tmap, 0, 2, 0xff, TILEMAP_PIXEL_LAYER1);
	screen = dest(24, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_LAYER1, 0, 0xff);
	EXPECT_EQ(px(screen, 4, 0), 2);
	EXPECT_EQ(px(screen, 0, 0), 0xeeee);
	// Tile 2 has pen 2 here, but its mask keeps only the left four pixels.
	EXPECT_EQ(px(screen, 20, 0), 0xeeee);
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_LAYER0, 0, 0xff);
	EXPECT_EQ(px(screen, 12, 0), 2);    // forced into layer 0
	EXPECT_EQ(px(screen, 8, 0), 0);

	// a transmask per group: set foreground bits leave layer 0
	tiles[0].group = 7;
	// Bit 2 stands for pen 2. Being set in the foreground mask takes that pen out of layer 0,
	// while pen 0, whose bit is clear, is now drawn there. Only tile 0 is in group 7.
	tilemap_set_transmask(tmap, 7, 1u << 2, 0);
	screen = dest(24, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, TILEMAP_DRAW_LAYER0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 0);
	EXPECT_EQ(px(screen, 4, 0), 0xeeee);
}

TEST_F(tilemap_test, FlippedMapsStoreTilesMirrored)
{
	tilemap_t *tmap = create(2, 1);
	tiles[1].code = CHAR_SOLID;
	// Both the tile order and each tile's pixels are mirrored: the solid tile 1 moves to the left,
	// and tile 0 fills x = 8 to 15 with its pens running from 8 down to 1.
	tilemap_set_flip(tmap, TILEMAP_FLIPX);
	auto screen = dest(16, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 3);
	EXPECT_EQ(px(screen, 8, 0), 8);
	EXPECT_EQ(px(screen, 15, 0), 1);

	// a tile flipped in a flipped map reads as it is
	tiles[0].flags = TILE_FLIPX;
	tilemap_mark_tile_dirty(tmap, 0);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	// The two flips cancel out, so the pens run from 1 to 8 again, still at the mirrored position.
	EXPECT_EQ(px(screen, 8, 0), 1);
	EXPECT_EQ(px(screen, 15, 0), 8);

	// Holds one offset for the normal map and one for the flipped map; the getter returns
	// whichever the current flip selects. Here that is 7, and 3 once the flip is cleared.
	tilemap_set_scrolldx(tmap, 3, 7);
	EXPECT_EQ(tilemap_get_scrolldx(tmap), 7);
	tilemap_set_flip_all(machine, 0);
	EXPECT_EQ(tilemap_get_scrolldx(tmap), 3);
}

TEST_F(tilemap_test, SingleScroll)
{
	tilemap_t *tmap = create(2, 2);
	tiles[1].code = CHAR_SOLID;
	auto screen = dest(16, 16);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 1);

	// a row scroll of -1 is an effective scroll of 1
	tilemap_set_scrollx(tmap, 0, -1);
	tilemap_set_scrolly(tmap, 0, 2);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 1, 0), 1);
	// Moving the map one pixel right wraps its last column, 15, to x = 0. That column belongs to
	// the solid tile 1.
	EXPECT_EQ(px(screen, 0, 0), 3);
	EXPECT_EQ(px(screen, 1, 14), 1);    // the map's top row, moved up 2

	// past the scroll count: ignored
	tilemap_set_scrollx(tmap, 1, 5);
	// With a single scroll row only index 0 exists. Reading index 1 gives 0, and the value stored
	// at 0 is untouched.
	EXPECT_EQ(tilemap_get_scrollx(tmap, 1), 0);
	EXPECT_EQ(tilemap_get_scrollx(tmap, 0), -1);
}

TEST_F(tilemap_test, RowAndColumnScroll)
{
	tilemap_t *tmap = create(4, 8);    // 32 x 64
	// Eight scroll rows over 64 pixels make bands of 8 lines, each with its own offset.
	tilemap_set_scroll_rows(tmap, 8);
	// Mixes no scroll, small shifts, a shift wider than a tile and two neighbouring bands with
	// equal scroll.
	const int scroll[8] = { 0, 1, 10, 10, 4, 5, 6, 7 };
	for (int i = 0; i < 8; i++)
		tilemap_set_scrollx(tmap, i, -scroll[i]);
	auto screen = dest(32, 64);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	// Steps of 3 still land in every band of 8 lines. In band 2, scrolled by 10, x = 0 shows map
	// column (0 - 10 + 32) % 32 = 22, which is column 6 of its tile and so pen 7.
	for (int y = 0; y < 64; y += 3)
		for (int x = 0; x < 32; x++)
			ASSERT_EQ(px(screen, x, y), ((x - scroll[y / 8] + 32) % 32) % 8 + 1) << x << "," << y;

	// column scroll: strips of 8 columns move down by their own scroll
	tilemap_t *rows = create(4, 2);    // 32 x 16
	// This changes the table for both maps. The first one is not drawn again, so its checks above
	// are not affected.
	for (tile &t : tiles)
		t.code = CHAR_ROWS;
	tilemap_set_scroll_cols(rows, 4);
	const int cscroll[4] = { 0, 3, 3, 9 };
	for (int i = 0; i < 4; i++)
		tilemap_set_scrolly(rows, i, -cscroll[i]);
	screen = dest(32, 16);
	tilemap_draw_primask(screen.get(), nullptr, rows, 0, 0, 0xff);
	// In the last strip, scrolled by 9, y = 0 shows map line (0 - 9 + 16) % 16 = 7, so pen 8. x
	// can step by 2 because the pens of CHAR_ROWS do not change across a line.
	for (int y = 0; y < 16; y++)
		for (int x = 0; x < 32; x += 2)
			ASSERT_EQ(px(screen, x, y), ((y - cscroll[x / 8] + 16) % 16) % 8 + 1) << x << "," << y;
}

TEST_F(tilemap_test, ScrollCountsThatCannotBeDrawnDrawNothing)
{
	tilemap_t *tmap = create(2, 2);
	const struct
	{
		uint32_t rows, cols;
	} cases[] = { { 2, 2 }, { 0, 1 }, { 1, 0 }, { 17, 1 }, { 1, 17 } };
	for (const auto &c : cases)
	{
		tilemap_set_scroll_rows(tmap, c.rows);
		tilemap_set_scroll_cols(tmap, c.cols);
		// Made anew for each case, so nothing drawn in one can show up in the next.
		auto screen = dest(16, 16);
		tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
		EXPECT_EQ(px(screen, 0, 0), 0xeeee) << c.rows << " x " << c.cols;
		tilemap_set_scrollx(tmap, 16, 1);    // stays inside the table
	}
}

TEST_F(tilemap_test, PriorityBitmapIsWrittenAndGrows)
{
	tilemap_t *tmap = create(2, 2);
	tiles[0].code = CHAR_HALVES;
	tilemap_set_transparent_pen(tmap, 0);
	auto screen = dest(16, 16);

	// priority 0 with mask 0xff writes nothing: no bitmap is made
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	// Checked before the next step creates a bitmap by hand; afterwards it could no longer be
	// null.
	EXPECT_EQ(machine->priority_bitmap, nullptr);

	// a bitmap sized from a smaller screen grows, keeping its bytes
	machine->priority_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, 8, 8, BITMAP_FORMAT_INDEXED8);
	bitmap_fill_rect(machine->priority_bitmap, nullptr, 0x41);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0x06, 0x01);
	// Read only after the draw that makes the bitmap grow, so the checks look at whatever the
	// machine holds now.
	bitmap_t *pri = machine->priority_bitmap;
	EXPECT_EQ(pri->width, 16);
	EXPECT_EQ(pri->height, 16);
	// Pen 0 is transparent in the left half of tile 0, and a pixel that is not drawn keeps its
	// priority byte too.
	EXPECT_EQ(*bitmap_addr8(pri, 0, 0), 0x41);          // transparent pixel
	EXPECT_EQ(*bitmap_addr8(pri, 0, 4), 0x07);          // (0x41 & 0x01) | 0x06
	// This lies outside the old 8 x 8 area. A result of 0x06, not 0x07, shows that the added part
	// did not take over the 0x41 fill.
	EXPECT_EQ(*bitmap_addr8(pri, 12, 12), 0x06);        // the grown part

	// no destination: priority only, within the clip
	const rectangle clip = { 8, 15, 8, 15 };
	// A mask of 0 drops the old byte, so the result is exactly 0x20. (4, 4) is outside the clip
	// and keeps 0x07 from the draw before.
	tilemap_draw_primask(nullptr, &clip, tmap, TILEMAP_DRAW_OPAQUE, 0x20, 0x00);
	EXPECT_EQ(*bitmap_addr8(pri, 12, 12), 0x20);
	EXPECT_EQ(*bitmap_addr8(pri, 4, 4), 0x07);
	// With neither a destination nor a clip there is no area to draw in, so the byte stays 0x20
	// and does not become 0x30.
	tilemap_draw_primask(nullptr, nullptr, tmap, TILEMAP_DRAW_OPAQUE, 0x30, 0x00);
	EXPECT_EQ(*bitmap_addr8(pri, 12, 12), 0x20);
}

TEST_F(tilemap_test, AlphaBlendsIntoRgbBitmaps)
{
	tilemap_t *tmap = create(1, 1);
	tiles[0].code = CHAR_SOLID;
	pens[3] = 0x00ffffff;
	auto rgb32 = dest(8, 8, BITMAP_FORMAT_RGB32, 0);
	tilemap_draw_primask(rgb32.get(), nullptr, tmap, TILEMAP_DRAW_ALPHA_LEVEL(0x80), 0, 0xff);
	// Half-level white over black, per channel: (0xff * 0x80) >> 8 = 0x7f.
	EXPECT_EQ(*bitmap_addr32(rgb32.get(), 3, 3), 0x007f7f7fu);

	pens[3] = 0x7fff;
	auto rgb15 = dest(8, 8, BITMAP_FORMAT_RGB15, 0);
	tilemap_draw_primask(rgb15.get(), nullptr, tmap, TILEMAP_DRAW_ALPHA_LEVEL(0x80), 0, 0xff);
	// The same sum on 5-bit channels: (31 * 0x80) >> 8 = 15, and 15 in all three fields is 0x3def.
	EXPECT_EQ(*bitmap_addr16(rgb15.get(), 3, 3), 0x3def);
	// The solid tile's pen 3 becomes 3 + 2 = 5. Without an alpha level the draw replaces the
	// blended pixel, and the 16-bit bitmap takes the low half of the colour.
	tilemap_set_palette_offset(tmap, 2);    // pens[5]
	tilemap_draw_primask(rgb15.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(*bitmap_addr16(rgb15.get(), 3, 3), uint16_t(pens[5]));

	auto bytes = dest(8, 8, BITMAP_FORMAT_INDEXED8, 0);
	EXPECT_EQ(fatal_text([&] { tilemap_draw_primask(bytes.get(), nullptr, tmap, 0, 0, 0xff); }),
	          "tilemap_draw_primask: Invalid bitmap format");
}

TEST_F(tilemap_test, PackedTilesAndDisabledMaps)
{
	const std::vector<uint8_t> nibbles(32, 0x21);    // pens 1, 2, 1, 2, ...
	gfx_layout gl{};
	gl.width = 8;
	gl.height = 8;
	gl.total = 1;
	gl.planes = 4;
	gl.planeoffset[0] = GFX_RAW_LAYOUT;
	// Two pixels share a byte, so a row is 32 bits and a character 256 bits, the 32 bytes above.
	// The low nibble of 0x21 comes first, giving pen 1 and then pen 2.
	gl.yoffset[0] = 32;
	gl.charincrement = 256;
	machine->gfx[0] = gfx_element_alloc(machine, &gl, nibbles.data(), 1, 0);
	tilemap_t *tmap = create(1, 1);
	auto screen = dest(8, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 1);
	EXPECT_EQ(px(screen, 1, 0), 2);
	EXPECT_EQ(px(screen, 7, 7), 2);

	tilemap_set_enable(tmap, 0);
	EXPECT_EQ(tilemap_get_enable(tmap), 0);
	screen = dest(8, 8);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 0xeeee);
	// the viewer draws it anyway
	tilemap_draw_by_index(machine, screen.get(), 0, 1, 0);
	// The viewer's horizontal scroll of 1 puts map column 1, which has pen 2, at x = 0. The map is
	// still disabled.
	EXPECT_EQ(px(screen, 0, 0), 2);
}

TEST_F(tilemap_test, RotateZoom)
{
	tilemap_t *tmap = create(2, 2);
	tiles[1].code = CHAR_SOLID;
	auto a = dest(16, 16), b = dest(16, 16);
	// identity with wraparound is the scrolled draw
	tilemap_draw_roz_primask(a.get(), nullptr, tmap, 3 << 16, 0, 0x10000, 0, 0, 0x10000, 1, 0, 0, 0xff);
	// The identity case leaves its start position in the map as a scroll, so the plain draw into b
	// needs no scroll of its own to match.
	EXPECT_EQ(tilemap_get_scrollx(tmap, 0), 3);
	tilemap_draw_primask(b.get(), nullptr, tmap, 0, 0, 0xff);
	for (int x = 0; x < 16; x++)
		EXPECT_EQ(px(a, x, 5), px(b, x, 5));

	// twice the size without wraparound: what lies past the map stays
	auto zoomed = dest(40, 8);
	// A step of 0x8000 is half a pixel, so each map column covers two screen columns. x = 0 and 1
	// show column 0, x = 31 shows column 15 of the map, and x = 32 would be column 16, past the
	// edge.
	tilemap_draw_roz_primask(zoomed.get(), nullptr, tmap, 0, 0, 0x8000, 0, 0, 0x8000, 0, 0, 0x09, 0x00);
	EXPECT_EQ(px(zoomed, 0, 0), 1);
	EXPECT_EQ(px(zoomed, 1, 0), 1);
	EXPECT_EQ(px(zoomed, 2, 0), 2);
	EXPECT_EQ(px(zoomed, 31, 0), 3);
	EXPECT_EQ(px(zoomed, 32, 0), 0xeeee);
	// rotate-zoom always writes priority
	ASSERT_NE(machine->priority_bitmap, nullptr);
	EXPECT_EQ(*bitmap_addr8(machine->priority_bitmap, 0, 31), 0x09);
	// Pixels past the map are skipped for priority as well as for colour.
	EXPECT_EQ(*bitmap_addr8(machine->priority_bitmap, 0, 32), 0x00);
}

TEST_F(tilemap_test, ViewerQueriesAndDeviceMaps)
{
	EXPECT_EQ(tilemap_count(machine), 0);
	// Called while no map exists, which has to be harmless.
	tilemap_mark_all_tiles_dirty_all(machine);
	create(2, 3);
	create(4, 1);
	EXPECT_EQ(tilemap_count(machine), 2);
	uint32_t w, h;
	// Index 1 is the map created second: 4 x 1 tiles of 8 pixels, so 32 x 8.
	tilemap_size_by_index(machine, 1, &w, &h);
	EXPECT_EQ(w, 32u);
	EXPECT_EQ(h, 8u);
}

TEST(TilemapDevice, CallbackGetsTheDevice)
{
	gfxtest_machine machine(&owner_driver);
	// Static, because the callback below must be a lambda without captures to convert to a
	// function pointer. Being static it outlives the test body, hence the explicit reset.
	static running_device *seen;
	static const uint8_t pens[64] = {};
	seen = nullptr;
	auto info = [](running_device *device, tile_data *tile, uint32_t, void *) {
		seen = device;
		tile->pen_data = pens;
		tile->palette_base = 0;
		tile->flags = 0;
		tile->gfxnum = 0xff;
	};
	running_device *owner = machine->devicelist.head;
	tilemap_t *tmap = tilemap_create_device(owner, info, tilemap_scan_cols, 8, 8, 1, 1);
	tilemap_get_pixmap(tmap);
	// The callback receives the device the map was created for, while the map itself still points
	// to the machine.
	EXPECT_EQ(seen, owner);
	EXPECT_EQ(tmap->machine, machine.machine);
}

TEST_F(tilemap_test, StateLoadRestoresFlipAndScroll)
{
	tilemap_t *tmap = create(2, 1);
	tiles[1].code = CHAR_SOLID;
	tilemap_set_flip(tmap, TILEMAP_FLIPX);
	tilemap_set_scrollx(tmap, 0, -4);
	// The flip and scroll are changed after the save, so the checks below can pass only if the
	// load brings the saved values back.
	ASSERT_TRUE(gfxtest_save_change_load(machine, [&] {
		tilemap_set_flip(tmap, 0);
		tilemap_set_scrollx(tmap, 0, 0);
	}));
	EXPECT_EQ(tmap->attributes, TILEMAP_FLIPX);
	EXPECT_EQ(tilemap_get_scrollx(tmap, 0), -4);
	// The index tables have to agree with the restored flip: in a mirrored 2 x 1 map memory index
	// 0 is the right-hand tile.
	EXPECT_EQ(tmap->memory_to_logical[0], 1);
	EXPECT_EQ(tmap->memory_to_logical[1], 0);
	auto screen = dest(16, 8);
	// Clears the restored scroll so that x = 0 shows the flipped map's own left edge, the solid
	// tile 1.
	tilemap_set_scrollx(tmap, 0, 0);
	tilemap_draw_primask(screen.get(), nullptr, tmap, 0, 0, 0xff);
	EXPECT_EQ(px(screen, 0, 0), 3);
}

} // namespace
