// Graphics elements: layout decoding, the machine's decode list, the
// blitters (golden cases, a reference model and a clip guard-band property
// test) and the bitmap copies, including the wrap-around scroll copies.
#include "emu/drawgfx.h"

#include "gfxmachine.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

const machine_config_token bare_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };
const game_driver bare_driver = gfxtest_driver("gfxbare", bare_config);

// Characters of w x h one-byte pixels back to back. With 5 planes each byte
// is one pen and pen usage is kept; 4 planes or fewer pack two per byte.
gfx_layout raw_layout(uint16_t w, uint16_t h, uint32_t total, uint16_t planes = 5)
{
	gfx_layout gl{};
	gl.width = w;
	gl.height = h;
	gl.total = total;
	gl.planes = planes;
	gl.planeoffset[0] = GFX_RAW_LAYOUT;
	const uint32_t rowbytes = planes <= 4 ? w / 2u : w;
	gl.yoffset[0] = rowbytes * 8;
	gl.charincrement = rowbytes * h * 8;
	return gl;
}

// 8x8 characters of two planes: plane 0 in the first 8 bytes, plane 1 in
// the next 8, one byte per row.
gfx_layout planar_layout(uint32_t total)
{
	gfx_layout gl{};
	gl.width = 8;
	gl.height = 8;
	gl.total = total;
	gl.planes = 2;
	gl.planeoffset[0] = 0;
	gl.planeoffset[1] = 64;
	for (int i = 0; i < 8; i++)
	{
		gl.xoffset[i] = uint32_t(i);
		gl.yoffset[i] = uint32_t(i * 8);
	}
	gl.charincrement = 128;
	return gl;
}

class drawgfx_test : public ::testing::Test
{
protected:
	drawgfx_test() : machine(&bare_driver)
	{
		for (uint32_t i = 0; i < pens.size(); i++)
			pens[i] = 0x1000 + i;
		machine->pens = pens.data();
	}

	// A raw element over data (kept alive by the fixture) with 4 colour codes.
	gfx_element *raw_element(uint16_t w, uint16_t h, uint32_t total, std::vector<uint8_t> data, uint16_t planes = 5)
	{
		sources.push_back(std::make_unique<std::vector<uint8_t>>(std::move(data)));
		const gfx_layout gl = raw_layout(w, h, total, planes);
		return gfx_element_alloc(machine, &gl, sources.back()->data(), 4, 0);
	}

	// Character c's pixel (x, y) is value(c, x, y).
	gfx_element *pattern_element(uint16_t w, uint16_t h, uint32_t total,
	                             const std::function<uint8_t(uint32_t, uint32_t, uint32_t)> &value)
	{
		std::vector<uint8_t> data(size_t(w) * h * total);
		for (uint32_t c = 0; c < total; c++)
			for (uint32_t y = 0; y < h; y++)
				for (uint32_t x = 0; x < w; x++)
					data[(c * h + y) * w + x] = value(c, x, y);
		return raw_element(w, h, total, std::move(data));
	}

	gfxtest_machine machine;
	std::vector<uint32_t> pens = std::vector<uint32_t>(256);
	std::vector<std::unique_ptr<std::vector<uint8_t>>> sources;
};

std::vector<uint16_t> row16(const bitmap_t &bitmap, int y, int x0, int count)
{
	std::vector<uint16_t> row;
	for (int x = x0; x < x0 + count; x++)
		row.push_back(*bitmap_addr16(&bitmap, y, x));
	return row;
}

/* ----- decoding ----- */

TEST_F(drawgfx_test, PlanarCharactersDecodeToPens)
{
	// plane 0 (the high pen bit) 0xf0 on row 0, plane 1 0xcc; character 1 blank
	std::vector<uint8_t> data(32, 0);
	data[0] = 0xf0;
	data[8] = 0xcc;
	data[7] = 0x81;    // row 7, plane 0 only: pen 2 at both ends
	const gfx_layout gl = planar_layout(2);
	gfx_element *gfx = gfx_element_alloc(machine, &gl, data.data(), 1, 0);

	EXPECT_EQ(gfx->dirty[0], 1);
	const uint8_t *pixels = gfx_element_get_data(gfx, 0);
	const std::vector<uint8_t> row0(pixels, pixels + 8), row7(pixels + 56, pixels + 64);
	EXPECT_EQ(row0, (std::vector<uint8_t>{ 3, 3, 2, 2, 1, 1, 0, 0 }));
	EXPECT_EQ(row7, (std::vector<uint8_t>{ 2, 0, 0, 0, 0, 0, 0, 2 }));
	EXPECT_EQ(gfx->pen_usage[0], 0x0fu);
	EXPECT_EQ(gfx->dirty[0], 0);

	gfx_element_decode(gfx, 1);
	EXPECT_EQ(gfx->pen_usage[1], 0x01u);

	// a change of the source is seen only after a mark
	data[0] = 0x00;
	EXPECT_EQ(gfx_element_get_data(gfx, 0)[0], 3);
	gfx_element_mark_dirty(gfx, 0);
	EXPECT_EQ(gfx->dirty_serial, 1u);
	EXPECT_EQ(gfx_element_get_data(gfx, 0)[0], 1);

	// past the last character: nothing, not even the serial
	gfx_element_mark_dirty(gfx, 2);
	EXPECT_EQ(gfx->dirty_serial, 1u);
	gfx_element_decode(gfx, 2);
}

TEST_F(drawgfx_test, RawElementsAreReadInPlace)
{
	// 4 planes: packed, both nibbles count in the pen usage
	gfx_element *packed = raw_element(4, 2, 1, { 0x21, 0x43, 0x65, 0x87 }, 4);
	EXPECT_EQ(packed->flags, GFX_PACKED_4BPP | GFX_PIXELS_NOT_OWNED);
	EXPECT_EQ(packed->row_stride, 2u);
	gfx_element_decode(packed, 0);
	EXPECT_EQ(packed->pen_usage[0], 0x1feu);

	// 8 planes: one pen per byte, more than 32 pens so no usage
	gfx_element *wide = raw_element(2, 1, 2, { 9, 200, 7, 7 }, 8);
	EXPECT_EQ(wide->flags, GFX_PIXELS_NOT_OWNED);
	EXPECT_EQ(wide->pen_usage, nullptr);
	EXPECT_EQ(gfx_element_get_data(wide, 1)[0], 7);
	EXPECT_EQ(wide->pixels, sources.back()->data());
	EXPECT_EQ((*sources.back())[0], 9);    // nothing was written over the source
}

TEST_F(drawgfx_test, PenUsageAndOffsetTablesFollowTheLayout)
{
	gfx_layout five = raw_layout(8, 8, 1, 5), six = raw_layout(8, 8, 1, 6);
	const std::vector<uint8_t> data(64, 0);
	EXPECT_NE(gfx_element_alloc(machine, &five, data.data(), 1, 0)->pen_usage, nullptr);
	EXPECT_EQ(gfx_element_alloc(machine, &six, data.data(), 1, 0)->pen_usage, nullptr);

	std::vector<uint32_t> ext(32);
	for (uint32_t i = 0; i < ext.size(); i++)
		ext[i] = 100 + i;
	for (uint16_t width : { 31, 32 })
	{
		gfx_layout gl = planar_layout(1);
		gl.width = width;
		gl.ext_xoffset = ext.data();
		gfx_element *gfx = gfx_element_alloc(machine, &gl, data.data(), 1, 0);
		if (width == 31)
		{
			EXPECT_EQ(gfx->layout.ext_xoffset, nullptr);
			EXPECT_EQ(gfx->layout.xoffset[30], 130u);
		}
		else
		{
			ASSERT_NE(gfx->layout.ext_xoffset, nullptr);
			EXPECT_NE(gfx->layout.ext_xoffset, ext.data());
			EXPECT_EQ(gfx->layout.ext_xoffset[31], 131u);
		}
	}
	gfx_layout nine = planar_layout(1);
	nine.planes = 9;
	EXPECT_NE(fatal_text([&] { gfx_element_alloc(machine, &nine, data.data(), 1, 0); }), "(no error)");
}

TEST_F(drawgfx_test, FreeReleasesOwnedArraysOnly)
{
	gfx_element *raw = raw_element(8, 8, 1, std::vector<uint8_t>(64, 1));
	uint8_t *source = sources.back()->data();
	gfx_element_free(raw);
	EXPECT_EQ(source[0], 1);    // borrowed pixels stay
	const std::vector<uint8_t> data(16, 0);
	const gfx_layout gl = planar_layout(1);
	gfx_element_free(gfx_element_alloc(machine, &gl, data.data(), 1, 0));
	gfx_element_free(nullptr);
}

/* ----- the decode list ----- */

const uint32_t half = GFX_REGION_FRACTION(1, 2);

gfx_layout frac_layout = []
{
	gfx_layout gl = planar_layout(half);
	gl.charincrement = 64;
	gl.planeoffset[1] = half | 4;
	return gl;
}();
gfx_layout plain_layout = planar_layout(4);
gfx_layout raw_decode_layout = raw_layout(8, 8, 100);

// clang-format off
const gfx_decode_entry decode_list[] = {
	{ "chars", 0, &frac_layout, 0, 1, 0, 0 },
	{ "chars", 0, &plain_layout, 8, 2, 2, 0 },
	{ "chars", 0x10000 - 200, &raw_decode_layout, 0, 1, 0, 0 },
	{ nullptr, 0, &plain_layout, 0, 1, 0, 0 },
	{ "missing", 0, &frac_layout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};
// clang-format on
const machine_config_token decode_config[] = { MCONFIG_GFXDECODE(decode_list) TOKEN_UINT32(MACHINE_TOKEN_END) };
const game_driver decode_driver = gfxtest_driver("gfxdecode", decode_config);

TEST(GfxInitElements, BuildsTheDecodeList)
{
	gfxtest_machine machine(&decode_driver);
	uint8_t *region = memory_region_alloc(machine, "chars", 0x10000, 0)->base;
	std::memset(region, 0, 0x10000);
	region[0] = 0x80;    // character 0, row 0, pixel 0 of plane 0
	gfx_init_elements(machine);

	// (524,288 bits / 64) x 1 / 2 characters; the plane offset 4 + half the bits
	ASSERT_NE(machine->gfx[0], nullptr);
	EXPECT_EQ(machine->gfx[0]->char_count, 4096u);
	EXPECT_EQ(machine->gfx[0]->layout.planeoffset[1], 4u + 262144u);

	// x_scale 2: 16 x 8, every source pixel twice
	gfx_element *wide = machine->gfx[1];
	EXPECT_EQ(wide->width, 16);
	EXPECT_EQ(wide->height, 8);
	EXPECT_EQ(wide->color_base, 8u);
	EXPECT_EQ(wide->color_count, 2u);
	const uint8_t *pixels = gfx_element_get_data(wide, 0);
	EXPECT_EQ(pixels[0], 2);
	EXPECT_EQ(pixels[1], 2);
	EXPECT_EQ(pixels[2], 0);

	// a raw layout is cut where its characters would pass the region's end
	EXPECT_EQ(machine->gfx[2]->char_count, 3u);
	// no region: no source; a missing region: a fraction of nothing
	EXPECT_EQ(machine->gfx[3]->source, nullptr);
	EXPECT_EQ(machine->gfx[4]->char_count, 0u);
	EXPECT_EQ(machine->gfx[5], nullptr);
}

TEST(GfxInitElements, RefusesWhatTheOffsetTablesCannotHold)
{
	gfx_layout big = planar_layout(1);
	big.width = 600;
	std::vector<uint32_t> ext(600);
	big.ext_xoffset = ext.data();
	const gfx_decode_entry list[] = { { nullptr, 0, &big, 0, 1, 2, 0 }, { nullptr, 0, nullptr, 0, 0, 0, 0 } };
	const machine_config_token config[] = { MCONFIG_GFXDECODE(list) TOKEN_UINT32(MACHINE_TOKEN_END) };
	const game_driver driver = gfxtest_driver("gfxbig", config);
	gfxtest_machine machine(&driver);
	EXPECT_EQ(fatal_text([&] { gfx_init_elements(machine); }),
	          "gfx_init_elements: gfx[0] is 1200x8 pixels when scaled (at most 1024)");

	const gfx_decode_entry none[] = { { nullptr, 0, nullptr, 0, 0, 0, 0 } };
	const machine_config_token noconfig[] = { MCONFIG_GFXDECODE(none) TOKEN_UINT32(MACHINE_TOKEN_END) };
	const game_driver nodriver = gfxtest_driver("gfxnone", noconfig);
	gfxtest_machine empty(&nodriver);
	gfx_init_elements(empty);
	for (gfx_element *gfx : empty->gfx)
		EXPECT_EQ(gfx, nullptr);
}

/* ----- blitters ----- */

TEST_F(drawgfx_test, ClippingAndFlippingPickTheSourceColumns)
{
	gfx_element *gfx = pattern_element(8, 8, 1, [](uint32_t, uint32_t x, uint32_t) { return uint8_t(x + 1); });
	bitmap_t dest(16, 8, BITMAP_FORMAT_INDEXED16);
	const rectangle clip = { 0, 15, 0, 7 };

	gfx_draw_opaque(&dest, &clip, gfx, 0, 0, 0, 0, -3, 0);
	EXPECT_EQ(row16(dest, 0, 0, 6), (std::vector<uint16_t>{ 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0 }));
	gfx_draw_opaque(&dest, &clip, gfx, 0, 0, 1, 0, -3, 1);
	EXPECT_EQ(row16(dest, 1, 0, 6), (std::vector<uint16_t>{ 0x1005, 0x1004, 0x1003, 0x1002, 0x1001, 0 }));

	// colour codes select blocks of color_step pens, and both wrap
	gfx_draw_opaque(&dest, &clip, gfx, 1, 5, 0, 0, 8, 2);
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 8), 0x1000 + 32 + 1);
}

TEST_F(drawgfx_test, PackedCharactersReadNibblesInBothDirections)
{
	// row 0: pixels 1..8, low nibble first
	gfx_element *gfx = raw_element(8, 1, 1, { 0x21, 0x43, 0x65, 0x87 }, 4);
	bitmap_t dest(8, 4, BITMAP_FORMAT_INDEXED16);
	gfx_draw_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, 0, 0);
	gfx_draw_opaque(&dest, nullptr, gfx, 0, 0, 1, 0, 0, 1);
	gfx_draw_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, -1, 2);    // starts on an odd column
	gfx_draw_zoom_opaque(&dest, nullptr, gfx, 0, 0, 1, 0, 0, 3, 0x10000, 0x10001);
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(*bitmap_addr16(&dest, 0, x), 0x1001 + x);
		EXPECT_EQ(*bitmap_addr16(&dest, 1, x), 0x1008 - x);
		EXPECT_EQ(*bitmap_addr16(&dest, 3, x), 0x1008 - x);
	}
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 0), 0x1002);
}

TEST_F(drawgfx_test, ZoomStepsThroughTheSource)
{
	gfx_element *wide = pattern_element(16, 2, 1, [](uint32_t, uint32_t x, uint32_t) { return uint8_t(x); });
	gfx_element *narrow = pattern_element(8, 8, 1, [](uint32_t, uint32_t x, uint32_t) { return uint8_t(x); });
	bitmap_t dest(16, 4, BITMAP_FORMAT_INDEXED16);
	gfx_draw_zoom_opaque(&dest, nullptr, wide, 0, 0, 0, 0, 0, 0, 0x8000, 0x10000);
	std::vector<uint16_t> expect;
	for (int i = 0; i < 8; i++)
		expect.push_back(uint16_t(0x1000 + 2 * i));
	expect.push_back(0);
	EXPECT_EQ(row16(dest, 0, 0, 9), expect);

	bitmap_t untouched(16, 4, BITMAP_FORMAT_INDEXED16);
	gfx_draw_zoom_opaque(&untouched, nullptr, narrow, 0, 0, 0, 0, 0, 0, 0x0800, 0x10000);
	EXPECT_EQ(row16(untouched, 0, 0, 8), std::vector<uint16_t>(8, 0));
}

TEST_F(drawgfx_test, RedirectionsDrawLikeTheirTargets)
{
	gfx_element *gfx = pattern_element(8, 8, 1, [](uint32_t, uint32_t x, uint32_t y) { return uint8_t((x + y) % 3); });
	struct form
	{
		const char *name;
		std::function<void(bitmap_t *)> draw, same;
	};
	// clang-format off
	const form forms[] = {
		{ "pen 256 = opaque", [&](bitmap_t *d) { gfx_draw_transparent_pen(d, nullptr, gfx, 0, 1, 1, 0, 1, 2, 256); },
		  [&](bitmap_t *d) { gfx_draw_opaque(d, nullptr, gfx, 0, 1, 1, 0, 1, 2); } },
		{ "mask 0 = opaque", [&](bitmap_t *d) { gfx_draw_transparent_mask(d, nullptr, gfx, 0, 1, 0, 1, 1, 2, 0); },
		  [&](bitmap_t *d) { gfx_draw_opaque(d, nullptr, gfx, 0, 1, 0, 1, 1, 2); } },
		{ "alpha 0x1ff = pen", [&](bitmap_t *d) { gfx_draw_alpha(d, nullptr, gfx, 0, 1, 0, 0, 1, 2, 0, 0x1ff); },
		  [&](bitmap_t *d) { gfx_draw_transparent_pen(d, nullptr, gfx, 0, 1, 0, 0, 1, 2, 0); } },
		{ "zoom 1:1", [&](bitmap_t *d) { gfx_draw_zoom_transparent_pen(d, nullptr, gfx, 0, 1, 1, 1, -2, 3, 0x10000, 0x10000, 1); },
		  [&](bitmap_t *d) { gfx_draw_transparent_pen(d, nullptr, gfx, 0, 1, 1, 1, -2, 3, 1); } },
		{ "code wraps", [&](bitmap_t *d) { gfx_draw_opaque(d, nullptr, gfx, 1, 5, 0, 0, 0, 0); },
		  [&](bitmap_t *d) { gfx_draw_opaque(d, nullptr, gfx, 0, 1, 0, 0, 0, 0); } },
	};
	// clang-format on
	for (const form &f : forms)
	{
		bitmap_t a(12, 12, BITMAP_FORMAT_INDEXED16), b(12, 12, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(&a, nullptr, 0x77);
		bitmap_fill_rect(&b, nullptr, 0x77);
		f.draw(&a);
		f.same(&b);
		for (int y = 0; y < 12; y++)
			EXPECT_EQ(row16(a, y, 0, 12), row16(b, y, 0, 12)) << f.name << " row " << y;
	}
}

TEST_F(drawgfx_test, PenUsageShortcuts)
{
	// character 0 is all pen 3, character 1 all pen 3 but one pixel of pen 4
	gfx_element *gfx = pattern_element(4, 4, 2, [](uint32_t c, uint32_t x, uint32_t y) {
		return uint8_t(c == 1 && x == 3 && y == 3 ? 4 : 3);
	});
	bitmap_t dest(8, 4, BITMAP_FORMAT_INDEXED16), pri(8, 4, BITMAP_FORMAT_INDEXED8);

	// dirty: decoded and drawn pixel by pixel (nothing visible)
	gfx_draw_priority_transparent_pen(&dest, nullptr, gfx, 0, 0, 0, 0, 0, 0, &pri, 0, 3);
	EXPECT_EQ(gfx->dirty[0], 0);
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 0), 0);
	// clean and wholly transparent: nothing, priority untouched
	bitmap_fill_rect(&pri, nullptr, 5);
	gfx_draw_priority_transparent_pen(&dest, nullptr, gfx, 0, 0, 0, 0, 0, 0, &pri, 0, 3);
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 0), 5);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0);

	// a dirty character wholly outside the clip is not decoded
	const rectangle clip = { 0, 3, 0, 3 };
	gfx_draw_transparent_pen(&dest, &clip, gfx, 1, 0, 0, 0, 4, 0, 3);
	EXPECT_EQ(gfx->dirty[1], 1);
	// one visible pixel decodes it
	gfx_draw_transparent_pen(&dest, &clip, gfx, 1, 0, 0, 0, 0, 0, 3);
	EXPECT_EQ(gfx->dirty[1], 0);
	EXPECT_EQ(*bitmap_addr16(&dest, 3, 3), 0x1004);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0);
	// wholly opaque for pen 0: drawn as opaque
	gfx_draw_transparent_mask(&dest, nullptr, gfx, 1, 0, 0, 0, 0, 0, 0x01);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0x1003);
}

TEST_F(drawgfx_test, PriorityRules)
{
	gfx_element *gfx = pattern_element(2, 1, 1, [](uint32_t, uint32_t, uint32_t) { return uint8_t(1); });
	bitmap_t dest(6, 1, BITMAP_FORMAT_INDEXED16), pri(6, 1, BITMAP_FORMAT_INDEXED8);
	// priority 2 under a mask with bit 2: not drawn, but marked 31
	*bitmap_addr8(&pri, 0, 0) = 2;
	*bitmap_addr8(&pri, 0, 1) = 2;
	gfx_draw_priority_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, 0, 0, &pri, 1u << 2);
	EXPECT_EQ(row16(dest, 0, 0, 2), (std::vector<uint16_t>{ 0, 0 }));
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 0), 31);

	// a mask of 0: drawn and marked
	*bitmap_addr8(&pri, 0, 2) = 2;
	gfx_draw_priority_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, 2, 0, &pri, 0);
	EXPECT_EQ(row16(dest, 0, 2, 2), (std::vector<uint16_t>{ 0x1001, 0x1001 }));
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 2), 31);

	// a later priority draw never covers a pixel marked 31
	gfx_draw_priority_transparent_pen_raw(&dest, nullptr, gfx, 0, 0x500, 0, 0, 1, 0, &pri, 0, 0);
	EXPECT_EQ(row16(dest, 0, 1, 2), (std::vector<uint16_t>{ 0, 0x1001 }));
	gfx_draw_priority_transparent_pen_raw(&dest, nullptr, gfx, 0, 0x500, 0, 0, 4, 0, &pri, 0, 0);
	EXPECT_EQ(row16(dest, 0, 4, 2), (std::vector<uint16_t>{ 0x501, 0x501 }));
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 5), 31);
}

TEST_F(drawgfx_test, PixelOperations)
{
	gfx_element *gfx = pattern_element(2, 1, 1, [](uint32_t, uint32_t x, uint32_t) { return uint8_t(x + 1); });

	// raw: colour + pixel, whatever the colour count
	bitmap_t dest16(4, 1, BITMAP_FORMAT_INDEXED16);
	gfx_draw_transparent_pen_raw(&dest16, nullptr, gfx, 0, 0x100, 0, 0, 0, 0, 1);
	EXPECT_EQ(row16(dest16, 0, 0, 2), (std::vector<uint16_t>{ 0, 0x102 }));

	// alpha 128 of white over opaque black; any blend clears the top byte
	pens[1] = pens[2] = 0x00ffffff;
	bitmap_t dest32(4, 1, BITMAP_FORMAT_RGB32);
	bitmap_fill_rect(&dest32, nullptr, 0xff000000);
	gfx_draw_alpha(&dest32, nullptr, gfx, 0, 0, 0, 0, 0, 0, 0, 128);
	gfx_draw_alpha(&dest32, nullptr, gfx, 0, 0, 0, 0, 2, 0, 0, 0);
	EXPECT_EQ(*bitmap_addr32(&dest32, 0, 0), 0x007f7f7fu);
	EXPECT_EQ(*bitmap_addr32(&dest32, 0, 2), 0x00000000u);

	// mode-table shadow of a 32-bit pixel goes through its 15-bit colour
	std::vector<uint32_t> shadow(0x10000);
	for (uint32_t i = 0; i < shadow.size(); i++)
		shadow[i] = 0x5000000 | (i ^ 0x0f0f);
	const uint8_t modes[32] = { DRAWMODE_NONE, DRAWMODE_SHADOW, DRAWMODE_SOURCE };
	pens[2] = 0x123456;
	bitmap_fill_rect(&dest32, nullptr, 0x00f80808);
	gfx_draw_transparent_table(&dest32, nullptr, gfx, 0, 0, 0, 0, 0, 0, modes, shadow.data());
	EXPECT_EQ(*bitmap_addr32(&dest32, 0, 0), shadow[0x7c21]);
	EXPECT_EQ(*bitmap_addr32(&dest32, 0, 1), 0x123456u);

	// priority pen table: a pixel is shadowed once only
	bitmap_t pri(4, 1, BITMAP_FORMAT_INDEXED8);
	bitmap_fill_rect(&dest16, nullptr, 0x20);
	*bitmap_addr8(&pri, 0, 0) = 0x80;
	*bitmap_addr8(&pri, 0, 2) = 0x01;
	gfx_draw_priority_pen_table(&dest16, nullptr, gfx, 0, 0, 0, 0, 0, 0, &pri, 0, modes, shadow.data());
	gfx_draw_priority_pen_table(&dest16, nullptr, gfx, 0, 0, 0, 0, 2, 0, &pri, 0, modes, shadow.data());
	EXPECT_EQ(*bitmap_addr16(&dest16, 0, 0), 0x20);
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 0), 0x80);
	EXPECT_EQ(*bitmap_addr16(&dest16, 0, 2), uint16_t(shadow[0x20]));
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 2), 0x81);
	EXPECT_EQ(*bitmap_addr8(&pri, 0, 3), 31);
}

TEST_F(drawgfx_test, ElementsWithoutCharactersOrColoursAreNotDrawn)
{
	gfx_element *empty = raw_element(8, 8, 0, {});
	gfx_element *colourless = pattern_element(2, 2, 1, [](uint32_t, uint32_t, uint32_t) { return uint8_t(1); });
	colourless->color_count = 0;
	bitmap_t dest(8, 8, BITMAP_FORMAT_INDEXED16), pri(8, 8, BITMAP_FORMAT_INDEXED8);
	gfx_draw_opaque(&dest, nullptr, empty, 5, 0, 0, 0, 0, 0);
	gfx_draw_zoom_transparent_pen_raw(&dest, nullptr, empty, 5, 0, 0, 0, 0, 0, 0x20000, 0x20000, 0);
	gfx_draw_priority_opaque(&dest, nullptr, colourless, 0, 0, 0, 0, 0, 0, &pri, 0);
	for (int y = 0; y < 8; y++)
		EXPECT_EQ(row16(dest, y, 0, 8), std::vector<uint16_t>(8, 0));
	// the raw members need no colours
	gfx_draw_transparent_pen_raw(&dest, nullptr, colourless, 0, 0x40, 0, 0, 0, 0, 0);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0x41);
}

TEST_F(drawgfx_test, PriorityBitmapsGrowToTheDestination)
{
	gfx_element *gfx = pattern_element(8, 8, 1, [](uint32_t, uint32_t, uint32_t) { return uint8_t(1); });
	bitmap_t dest(32, 24, BITMAP_FORMAT_INDEXED16);
	bitmap_t *pri = bitmap_create(16, 16, BITMAP_FORMAT_INDEXED8);
	*bitmap_addr8(pri, 15, 15) = 7;
	gfx_draw_priority_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, 20, 14, pri, 0);
	EXPECT_EQ(pri->width, 32);
	EXPECT_EQ(pri->height, 24);
	EXPECT_EQ(*bitmap_addr8(pri, 15, 15), 7);
	EXPECT_EQ(*bitmap_addr8(pri, 21, 27), 31);
	EXPECT_EQ(*bitmap_addr16(&dest, 21, 27), 0x1001);
	bitmap_destroy(pri);

	// one that shows memory owned elsewhere is not grown: the draw stays inside it
	std::vector<uint8_t> bytes(16 * 16, 0);
	bitmap_t wrapped(bytes.data(), 16, 16, 16, BITMAP_FORMAT_INDEXED8);
	gfx_draw_priority_opaque(&dest, nullptr, gfx, 0, 0, 0, 0, 12, 12, &wrapped, 0);
	EXPECT_EQ(*bitmap_addr16(&dest, 15, 15), 0x1001);
	EXPECT_EQ(*bitmap_addr16(&dest, 16, 16), 0);
}

// Draws of every member at random positions, sizes, flips, scales and
// clips: nothing changes outside the clip, and the unzoomed pens land where
// the mirrored window puts them.
TEST_F(drawgfx_test, DrawsStayInsideTheClip)
{
	std::mt19937 rng(1234);
	auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
	std::vector<gfx_element *> elements;
	for (auto [w, h] : { std::pair<int, int>{ 8, 8 }, { 16, 8 }, { 7, 5 }, { 1, 1 }, { 13, 17 } })
		elements.push_back(pattern_element(uint16_t(w), uint16_t(h), 3, [](uint32_t c, uint32_t x, uint32_t y) {
			return uint8_t((c * 7 + x * 3 + y * 5) % 6);
		}));
	elements.push_back(raw_element(8, 6, 2, std::vector<uint8_t>(48, 0x35), 4));
	std::vector<uint8_t> table(256, DRAWMODE_SOURCE);
	table[0] = DRAWMODE_NONE;
	table[5] = DRAWMODE_SHADOW;
	std::vector<uint32_t> shadow(0x10000, 0x4444);

	const int W = 48, H = 40;
	for (int trial = 0; trial < 3000; trial++)
	{
		gfx_element *gfx = elements[size_t(pick(0, int(elements.size()) - 1))];
		const bool deep = pick(0, 1);
		bitmap_t dest(W, H, deep ? BITMAP_FORMAT_RGB32 : BITMAP_FORMAT_INDEXED16);
		bitmap_t pri(W, H, BITMAP_FORMAT_INDEXED8);
		const uint32_t fill = deep ? 0xabcdef01u : 0xabcdu;
		bitmap_fill_rect(&dest, nullptr, fill);
		bitmap_fill_rect(&pri, nullptr, 0x42);
		rectangle clip;
		clip.min_x = pick(0, W - 1);
		clip.max_x = pick(clip.min_x - 1, W - 1);
		clip.min_y = pick(0, H - 1);
		clip.max_y = pick(clip.min_y - 1, H - 1);
		const int x = pick(-20, W + 4), y = pick(-20, H + 4), fx = pick(0, 1), fy = pick(0, 1);
		const uint32_t code = uint32_t(pick(0, 5)), color = uint32_t(pick(0, 7));
		const uint32_t sx = pick(0, 3) == 0 ? 0x10000 : uint32_t(pick(0x1000, 0x38000));
		const uint32_t sy = pick(0, 3) == 0 ? 0x10000 : uint32_t(pick(0x1000, 0x38000));
		const int member = pick(0, 11);
		switch (member)
		{
			case 0: gfx_draw_opaque(&dest, &clip, gfx, code, color, fx, fy, x, y); break;
			case 1: gfx_draw_zoom_transparent_pen(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, 2); break;
			case 2: gfx_draw_zoom_transparent_pen_raw(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, 1); break;
			case 3: gfx_draw_zoom_transparent_mask(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, 0x05); break;
			case 4: gfx_draw_zoom_transparent_table(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, table.data(), shadow.data()); break;
			case 5: gfx_draw_zoom_alpha(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, 0, 0x60); break;
			case 6: gfx_draw_priority_zoom_opaque(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0x10); break;
			case 7: gfx_draw_priority_zoom_transparent_pen(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0, 3); break;
			case 8: gfx_draw_zoom_priority_transparent_pen_raw(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0, 0); break;
			case 9: gfx_draw_priority_zoom_transparent_mask(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0, 3); break;
			case 10: gfx_draw_zoom_priority_pen_table(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0, table.data(), shadow.data()); break;
			case 11: gfx_draw_priority_zoom_alpha(&dest, &clip, gfx, code, color, fx, fy, x, y, sx, sy, &pri, 0, 1, 0x20); break;
		}

		for (int py = 0; py < H; py++)
			for (int px = 0; px < W; px++)
			{
				const bool inside = px >= clip.min_x && px <= clip.max_x && py >= clip.min_y && py <= clip.max_y;
				const uint32_t d = deep ? *bitmap_addr32(&dest, py, px) : *bitmap_addr16(&dest, py, px);
				if (!inside)
				{
					ASSERT_EQ(d, fill) << "trial " << trial << " member " << member << " at " << px << "," << py;
					ASSERT_EQ(*bitmap_addr8(&pri, py, px), 0x42) << "trial " << trial << " member " << member;
					continue;
				}
				if (member != 0)
					continue;
				// the reference: the window's mirrored source pixel through the pens
				const int wx = px - x, wy = py - y;
				if (wx < 0 || wy < 0 || wx >= gfx->width || wy >= gfx->height)
				{
					ASSERT_EQ(d, fill) << "trial " << trial;
					continue;
				}
				const uint32_t c = code % gfx->char_count;
				const int sxp = fx ? gfx->width - 1 - wx : wx, syp = fy ? gfx->height - 1 - wy : wy;
				const uint8_t *row = gfx_element_get_data(gfx, c) + syp * int(gfx->row_stride);
				const uint32_t s = (gfx->flags & GFX_PACKED_4BPP) ? (row[sxp / 2] >> ((sxp & 1) * 4)) & 15 : row[sxp];
				const uint32_t pen = pens[(color % gfx->color_count) * gfx->color_step + s];
				ASSERT_EQ(d, deep ? pen : (pen & 0xffff)) << "trial " << trial << " at " << px << "," << py;
			}
	}
}

// With a 16-bit indexed palette the pens are palette indexes and rows go
// through the wide path: it must draw what the pen lookup draws.
GFXTEST_PALETTE_DRIVER(indexed, BITMAP_FORMAT_INDEXED16, 1024, 0)

TEST(DrawgfxIndexed, PaletteIndexPensDrawLikeTheLookup)
{
	gfxtest_machine machine(&indexed_driver);
	palette_init(machine);
	ASSERT_NE(palette_identity_pens(machine), nullptr);
	const std::vector<uint32_t> copy(machine->pens, machine->pens + 1026);

	std::vector<uint8_t> data(20 * 9 * 2);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t((i * 7 + i / 20) % 32);
	gfx_layout wide_layout = raw_layout(20, 9, 2), narrow_layout = raw_layout(8, 8, 2);
	gfx_element *const elements[2] = { gfx_element_alloc(machine, &wide_layout, data.data(), 16, 100),
		                               gfx_element_alloc(machine, &narrow_layout, data.data(), 16, 100) };

	std::mt19937 rng(99);
	auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
	for (int trial = 0; trial < 500; trial++)
	{
		bitmap_t wide(40, 24, BITMAP_FORMAT_INDEXED16), lookup(40, 24, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(&wide, nullptr, 0x5555);
		bitmap_fill_rect(&lookup, nullptr, 0x5555);
		const rectangle clip = { pick(0, 10), pick(25, 39), pick(0, 5), pick(15, 23) };
		const int x = pick(-12, 30), y = pick(-6, 20), fx = pick(0, 1), fy = pick(0, 1);
		const uint32_t code = uint32_t(pick(0, 3)), color = uint32_t(pick(0, 20)), pen = uint32_t(pick(0, 40));
		const bool opaque = pick(0, 1);
		gfx_element *gfx = elements[pick(0, 1)];
		auto draw = [&](bitmap_t *dest) {
			if (opaque)
				gfx_draw_opaque(dest, &clip, gfx, code, color, fx, fy, x, y);
			else
				gfx_draw_transparent_pen(dest, &clip, gfx, code, color, fx, fy, x, y, pen);
		};
		draw(&wide);
		uint32_t *own = machine->pens;
		machine->pens = const_cast<uint32_t *>(copy.data());
		ASSERT_EQ(palette_identity_pens(machine), nullptr);
		draw(&lookup);
		machine->pens = own;
		for (int py = 0; py < 24; py++)
			ASSERT_EQ(row16(wide, py, 0, 40), row16(lookup, py, 0, 40)) << "trial " << trial << " row " << py;
	}
}

TEST_F(drawgfx_test, TemporaryElementsDrawACallersBuffer)
{
	machine->config->total_colors = 64;
	uint8_t buffer[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
	gfx_element temp;
	gfx_element_build_temporary(&temp, machine, &buffer[0][0], 2, 2, 3, 16, 16, 0);
	EXPECT_EQ(temp.color_count, 3u);
	EXPECT_EQ(temp.char_count, 1u);
	bitmap_t dest(4, 4, BITMAP_FORMAT_INDEXED16);
	gfx_draw_opaque(&dest, nullptr, &temp, 0, 1, 0, 0, 1, 1);
	EXPECT_EQ(row16(dest, 1, 1, 2), (std::vector<uint16_t>{ 0x1000 + 32 + 1, 0x1000 + 32 + 2 }));
	EXPECT_EQ(row16(dest, 2, 1, 2), (std::vector<uint16_t>{ 0x1000 + 32 + 4, 0x1000 + 32 + 5 }));
}

/* ----- scanlines and bitmap copies ----- */

TEST(BitmapScanlines, DrawAndExtract)
{
	bitmap_t b16(8, 2, BITMAP_FORMAT_INDEXED16), b32(8, 2, BITMAP_FORMAT_RGB32);
	const uint8_t src[3] = { 1, 2, 3 };
	const uint32_t pens[4] = { 0, 0x11111, 0x22222, 0x33333 };
	bitmap_draw_scanline8(&b16, 2, 1, 3, src, pens);
	bitmap_draw_scanline8(&b32, 2, 1, 3, src, nullptr);
	uint32_t out32[3];
	uint8_t out8[3];
	bitmap_extract_scanline32(&b16, 2, 1, 3, out32);
	bitmap_extract_scanline(&b32, 2, 1, 3, out8);
	EXPECT_EQ(std::vector<uint32_t>(out32, out32 + 3), (std::vector<uint32_t>{ 0x1111, 0x2222, 0x3333 }));
	EXPECT_EQ(std::vector<uint8_t>(out8, out8 + 3), (std::vector<uint8_t>{ 1, 2, 3 }));
}

// A w x h 16-bit source whose pixel (x, y) is y << 8 | x.
std::unique_ptr<bitmap_t> coordinate_bitmap(int w, int h)
{
	auto bitmap = std::make_unique<bitmap_t>(w, h, BITMAP_FORMAT_INDEXED16);
	for (int y = 0; y < h; y++)
		for (int x = 0; x < w; x++)
			*bitmap_addr16(bitmap.get(), y, x) = uint16_t((y << 8) | x);
	return bitmap;
}

TEST(BitmapCopy, FlipScrollAndTransparency)
{
	auto src = coordinate_bitmap(4, 3);
	bitmap_t dest(8, 8, BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	const rectangle clip = { 0, 7, 0, 3 };
	bitmap_copy_flip_scroll(&dest, src.get(), 1, 1, -1, 2, &clip);
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 0), 0x0202);    // flipped: (3 - 1, 2 - 0)
	EXPECT_EQ(*bitmap_addr16(&dest, 3, 2), 0x0100);
	EXPECT_EQ(*bitmap_addr16(&dest, 4, 0), 0xeeee);    // below the clip

	bitmap_copy_offset(&dest, src.get(), 4, 5, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 6, 5), 0x0101);

	// a value 16 bits cannot hold copies every pixel; 0x0000 is left out
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	bitmap_copy_flip_transparent(&dest, src.get(), 0, 0, 0, 0, nullptr, 0x10000);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0x0000);
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	bitmap_copy_flip_transparent(&dest, src.get(), 0, 0, 0, 0, nullptr, 0x0000);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0xeeee);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 1), 0x0001);

	const rectangle empty = { 3, 2, 0, 7 };
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	bitmap_copy_flip_scroll(&dest, src.get(), 0, 0, 0, 0, &empty);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0xeeee);
}

TEST(BitmapCopy, RotateAndZoom)
{
	auto src = coordinate_bitmap(4, 4);
	bitmap_t dest(8, 8, BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	// twice the size, starting at source (1, 0): columns past the source stay
	bitmap_copy_roz(&dest, nullptr, src.get(), 0x10000, 0, 0x8000, 0, 0, 0x8000, 0);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0x0001);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 1), 0x0001);
	EXPECT_EQ(*bitmap_addr16(&dest, 3, 2), 0x0102);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 6), 0xeeee);
	// wrapping: every pixel written, the source repeats
	bitmap_copy_roz(&dest, nullptr, src.get(), 0x10000, 0, 0x10000, 0, 0, 0x10000, 1);
	EXPECT_EQ(*bitmap_addr16(&dest, 5, 6), 0x0103);
	// a quarter turn: a step right goes down the source
	bitmap_copy_roz_transparent(&dest, nullptr, src.get(), 0, 0, 0, 0x10000, 0x10000, 0, 0, 0x0000);
	EXPECT_EQ(*bitmap_addr16(&dest, 1, 2), 0x0201);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0x0001);    // source 0 is transparent: the wrap's pixel stays
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 5), 0x0002);    // past the source: unchanged

	// wrapping masks after every step, the advance to the clip included, not
	// at the read: a source of 3 (mask 0x2ffff) started at column and row 2
	// stays there, where masking at the read gives 2, 2, 0, 0, 2, 2
	auto odd = coordinate_bitmap(3, 3);
	bitmap_t wide(6, 5, BITMAP_FORMAT_INDEXED16);
	bitmap_copy_roz(&wide, nullptr, odd.get(), 0x20000, 0x20000, 0x10000, 0, 0, 0x10000, 1);
	std::vector<uint16_t> row, column;
	for (int i = 0; i < 6; i++)
		row.push_back(*bitmap_addr16(&wide, 0, i));
	for (int i = 0; i < 5; i++)
		column.push_back(*bitmap_addr16(&wide, i, 0));
	EXPECT_EQ(row, std::vector<uint16_t>(6, 0x0202));
	EXPECT_EQ(column, std::vector<uint16_t>(5, 0x0202));
	// a start past the source is masked before the first read
	bitmap_copy_roz(&wide, nullptr, odd.get(), 0x60000, 0x70000, 0x10000, 0, 0, 0x10000, 1);
	EXPECT_EQ(*bitmap_addr16(&wide, 0, 0), 0x0202);
}

TEST(BitmapCopyScroll, PiecesLandWhereTheScrollSays)
{
	auto src = coordinate_bitmap(512, 4);
	bitmap_t dest(320, 4, BITMAP_FORMAT_INDEXED16);

	// scroll 5: pieces at -507 and 5
	const int32_t scroll5 = 5;
	bitmap_copy_scroll(&dest, src.get(), 1, &scroll5, 0, nullptr, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 507);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 4), 511);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 5), 0);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 319), 314);

	// -512 covers the destination exactly as 0
	const int32_t whole = -512;
	bitmap_copy_scroll(&dest, src.get(), 1, &whole, 0, nullptr, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 0), 0x0200);
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 319), 0x0200 + 319);

	// no tables: one copy at the top left, the rest untouched
	auto small = coordinate_bitmap(4, 2);
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	bitmap_copy_scroll(&dest, small.get(), 0, nullptr, 0, nullptr, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 1, 3), 0x0103);
	EXPECT_EQ(*bitmap_addr16(&dest, 1, 4), 0xeeee);
	EXPECT_EQ(*bitmap_addr16(&dest, 2, 0), 0xeeee);
	// a row count of 1 with scroll 0 repeats it everywhere
	const int32_t zero = 0;
	bitmap_copy_scroll(&dest, small.get(), 1, &zero, 0, nullptr, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 3, 6), 0x0102);

	// both counts above 1: nothing
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	const int32_t two[2] = { 0, 0 };
	bitmap_copy_scroll(&dest, src.get(), 2, two, 2, two, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0xeeee);
}

TEST(BitmapCopyScroll, ColumnAndRowStrips)
{
	auto src = coordinate_bitmap(256, 16);
	bitmap_t dest(256, 16, BITMAP_FORMAT_INDEXED16);
	// columns 0-1 and 2-3 (64 pixels each) scroll down by 0 and 8
	const int32_t cols[4] = { 0, 0, 8, 8 };
	bitmap_copy_scroll(&dest, src.get(), 0, nullptr, 4, cols, nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 127), 0x007f);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 128), 0x0880);
	EXPECT_EQ(*bitmap_addr16(&dest, 8, 255), 0x00ff);

	// rows: 8-pixel strips, the second scrolled right by 3, with transparency
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	const int32_t rows[2] = { 0, 3 };
	bitmap_copy_scroll_transparent(&dest, src.get(), 2, rows, 0, nullptr, nullptr, 0x0000);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0xeeee);
	EXPECT_EQ(*bitmap_addr16(&dest, 7, 5), 0x0705);
	EXPECT_EQ(*bitmap_addr16(&dest, 8, 5), 0x0802);
	EXPECT_EQ(*bitmap_addr16(&dest, 8, 0), 0x08fd);

	// more strips than pixels: empty strips draw nothing
	bitmap_fill_rect(&dest, nullptr, 0xeeee);
	std::vector<int32_t> many(300, 1);
	many[1] = 2;
	bitmap_copy_scroll(&dest, src.get(), 0, nullptr, 300, many.data(), nullptr);
	EXPECT_EQ(*bitmap_addr16(&dest, 0, 0), 0xeeee);
}

} // namespace
