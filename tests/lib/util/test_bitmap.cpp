// Bitmaps: geometry, views, palettes and rectangle fills.
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

ptrdiff_t base_offset(const bitmap_t &bitmap)
{
	return static_cast<const uint8_t *>(bitmap.base) - static_cast<const uint8_t *>(bitmap.alloc);
}

// every pixel of the whole allocation, slop included, as a 64-bit value
uint64_t raw_pixel(const bitmap_t &bitmap, int y, int x)
{
	switch (bitmap.bpp)
	{
		case 8:  return *bitmap_addr8(&bitmap, y, x);
		case 16: return *bitmap_addr16(&bitmap, y, x);
		case 32: return *bitmap_addr32(&bitmap, y, x);
		default: return *bitmap_addr64(&bitmap, y, x);
	}
}

TEST(Bitmap, Geometry)
{
	bitmap_t bitmap(100, 50, BITMAP_FORMAT_RGB32, 16, 8);
	EXPECT_EQ(bitmap.rowpixels, 136);
	EXPECT_EQ(bitmap.bpp, 32);
	EXPECT_EQ(base_offset(bitmap), 4416);
	EXPECT_EQ(bitmap.cliprect.min_x, 0);
	EXPECT_EQ(bitmap.cliprect.max_x, 99);
	EXPECT_EQ(bitmap.cliprect.min_y, 0);
	EXPECT_EQ(bitmap.cliprect.max_y, 49);
	EXPECT_EQ(bitmap.palette, nullptr);

	// the whole allocation, 66 x 136 x 4 = 35,904 bytes, is zero
	const uint8_t *bytes = static_cast<const uint8_t *>(bitmap.alloc);
	EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 35904), std::vector<uint8_t>(35904, 0));

	struct { int width, xslop, rowpixels; } rows[] = { { 1, 0, 8 }, { 8, 0, 8 }, { 9, 0, 16 }, { 1, 4, 16 }, { 0, 0, 0 } };
	for (const auto &r : rows)
		EXPECT_EQ(bitmap_t(r.width, 2, BITMAP_FORMAT_INDEXED8, r.xslop, 0).rowpixels, r.rowpixels) << r.width << "+" << r.xslop;

	const int bpp[] = { 0, 8, 16, 32, 64, 16, 32, 32, 16, 0 };
	for (int format = 0; format < 10; format++)
		EXPECT_EQ(bitmap_format_bpp(bitmap_format(format)), bpp[format]) << format;
}

TEST(Bitmap, DefaultIsEmpty)
{
	bitmap_t bitmap;
	EXPECT_EQ(bitmap.alloc, nullptr);
	EXPECT_EQ(bitmap.base, nullptr);
	EXPECT_EQ(bitmap.format, BITMAP_FORMAT_INVALID);
	EXPECT_EQ(bitmap.bpp, 0);
	EXPECT_EQ(bitmap.cliprect.max_x, 0);
	bitmap_fill_rect(&bitmap, nullptr, 0x12345678);    // nothing to fill
}

TEST(Bitmap, InvalidConstructionThrows)
{
	EXPECT_THROW(bitmap_t(10, 10, BITMAP_FORMAT_INVALID), std::bad_alloc);
	EXPECT_THROW(bitmap_t(10, 10, BITMAP_FORMAT_LAST), std::bad_alloc);
	EXPECT_THROW(bitmap_create(10, 10, bitmap_format(9)), std::bad_alloc);
	EXPECT_THROW(bitmap_create_slop(-1, 10, BITMAP_FORMAT_RGB15, 0, 0), std::bad_alloc);
	EXPECT_THROW(bitmap_create_slop(10, 10, BITMAP_FORMAT_RGB15, 0, -2), std::bad_alloc);
	EXPECT_THROW(bitmap_create_slop(0x7fffffff, 1, BITMAP_FORMAT_INDEXED8, 0x7fffffff, 0), std::bad_alloc);
	uint32_t pixels[4];
	EXPECT_THROW(bitmap_create_wrapped(pixels, 2, 2, 2, BITMAP_FORMAT_INVALID), std::bad_alloc);

	// a wrapped bitmap that cannot change format is left as it was
	bitmap_t bitmap(4, 4, BITMAP_FORMAT_INDEXED16);
	void *alloc = bitmap.alloc;
	EXPECT_THROW(bitmap_construct_wrapped(&bitmap, pixels, 2, 2, 2, bitmap_format(12)), std::bad_alloc);
	EXPECT_EQ(bitmap.alloc, alloc);
	EXPECT_EQ(bitmap.format, BITMAP_FORMAT_INDEXED16);
}

// Fills a bitmap with slop and a narrowed clip, then checks every pixel of
// the allocation: the area inside both the rectangle and the clip has the
// value, everything else (slop included) is still zero.
TEST(Bitmap, FillRectEveryDepth)
{
	// clang-format off
	struct { bitmap_format format; uint32_t color; uint64_t expected; } cases[] = {
		{ BITMAP_FORMAT_INDEXED8, 0x12345678, 0x78 },
		{ BITMAP_FORMAT_INDEXED8, 0xffffff00, 0x00 },
		{ BITMAP_FORMAT_INDEXED16, 0x1234, 0x1234 },
		{ BITMAP_FORMAT_RGB15, 0xabcd5555, 0x5555 },        // equal bytes: a byte fill
		{ BITMAP_FORMAT_YUY16, 0x00ff, 0x00ff },
		{ BITMAP_FORMAT_INDEXED32, 0x12345678, 0x12345678 },
		{ BITMAP_FORMAT_ARGB32, 0x7f7f7f7f, 0x7f7f7f7f },
		{ BITMAP_FORMAT_RGB32, 0x007f7f7f, 0x007f7f7f },
		{ BITMAP_FORMAT_INDEXED64, 0x80000001, 0x0000000080000001ull },
		{ BITMAP_FORMAT_INDEXED64, 0xffffffff, 0x00000000ffffffffull },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		bitmap_t bitmap(13, 9, c.format, 3, 2);
		bitmap.cliprect = rectangle{ 1, 11, 2, 8 };
		const rectangle rect = { -5, 7, 3, 20 };
		bitmap_fill_rect(&bitmap, &rect, c.color);

		int filled = 0;
		for (int y = -2; y < 9 + 2; y++)
			for (int x = -3; x < bitmap.rowpixels - 3; x++)
			{
				const bool inside = x >= 1 && x <= 7 && y >= 3 && y <= 8;
				const uint64_t pixel = raw_pixel(bitmap, y, x);
				EXPECT_EQ(pixel, inside ? c.expected : 0) << "format " << c.format << " at " << x << "," << y;
				filled += inside;
			}
		EXPECT_EQ(filled, 7 * 6);
	}
}

TEST(Bitmap, FillRectClipping)
{
	bitmap_t bitmap(8, 4, BITMAP_FORMAT_INDEXED16);
	// clang-format off
	const rectangle outside[] = {
		{ 8, 20, 0, 3 },            // right of the clip
		{ 0, 7, -4, -1 },           // above it
		{ 5, 2, 0, 3 },             // empty
	};
	// clang-format on
	for (const rectangle &r : outside)
		bitmap_fill_rect(&bitmap, &r, 0x1234);
	for (int y = 0; y < 4; y++)
		for (int x = 0; x < 8; x++)
			ASSERT_EQ(*bitmap_addr16(&bitmap, y, x), 0) << x << "," << y;

	// no rectangle: the whole clip
	bitmap.cliprect.max_y = 2;
	bitmap_fill_rect(&bitmap, nullptr, 0x1234);
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(*bitmap_addr16(&bitmap, 0, x), 0x1234);
		EXPECT_EQ(*bitmap_addr16(&bitmap, 2, x), 0x1234);
		EXPECT_EQ(*bitmap_addr16(&bitmap, 3, x), 0);
	}
}

TEST(Bitmap, WrappedAndClonedViews)
{
	// 3 x 2 pixels over rows of 4; the wrapped memory is never freed by the bitmap
	uint32_t pixels[8] = {};
	bitmap_t *wrapped = bitmap_create_wrapped(pixels, 3, 2, 4, BITMAP_FORMAT_ARGB32);
	EXPECT_EQ(wrapped->alloc, nullptr);
	EXPECT_EQ(wrapped->cliprect.max_x, 2);
	EXPECT_EQ(wrapped->cliprect.max_y, 1);
	bitmap_fill_rect(wrapped, nullptr, 0xff112233);
	const uint32_t expected[8] = { 0xff112233, 0xff112233, 0xff112233, 0, 0xff112233, 0xff112233, 0xff112233, 0 };
	EXPECT_EQ(memcmp(pixels, expected, sizeof(pixels)), 0);

	palette_obj *palette = palette_create(2, 1);
	ASSERT_NE(palette, nullptr);
	bitmap_set_palette(wrapped, palette);
	palette_release(palette);

	// a clone gives up its own pixels and shares the source's, palette included
	bitmap_t *clone = bitmap_create_slop(5, 5, BITMAP_FORMAT_INDEXED8, 2, 2);
	clone->cliprect.min_x = 4;
	bitmap_clone_existing(clone, wrapped);
	EXPECT_EQ(clone->alloc, nullptr);
	EXPECT_EQ(clone->base, static_cast<void *>(pixels));
	EXPECT_EQ(clone->rowpixels, 4);
	EXPECT_EQ(clone->width, 3);
	EXPECT_EQ(clone->height, 2);
	EXPECT_EQ(clone->format, BITMAP_FORMAT_ARGB32);
	EXPECT_EQ(clone->bpp, 32);
	EXPECT_EQ(clone->cliprect.min_x, 0);
	EXPECT_EQ(clone->palette, palette);
	bitmap_destroy(wrapped);
	EXPECT_EQ(palette_get_num_colors(clone->palette), 2u);   // still held by the clone
	bitmap_fill_rect(clone, nullptr, 0);
	EXPECT_EQ(pixels[0], 0u);
	bitmap_destroy(clone);
	bitmap_destroy(nullptr);

	// an embedded bitmap turned into a view drops its pixels and palette
	bitmap_t embedded(16, 16, BITMAP_FORMAT_INDEXED64);
	palette_obj *other = palette_create(1, 1);
	ASSERT_NE(other, nullptr);
	bitmap_set_palette(&embedded, other);
	palette_release(other);
	bitmap_construct_wrapped(&embedded, pixels, 2, 1, 2, BITMAP_FORMAT_RGB15);
	EXPECT_EQ(embedded.alloc, nullptr);
	EXPECT_EQ(embedded.palette, nullptr);
	EXPECT_EQ(embedded.bpp, 16);
	EXPECT_EQ(embedded.cliprect.max_x, 1);
	bitmap_fill_rect(&embedded, nullptr, 0x1234);
	EXPECT_EQ(pixels[0], 0x12341234u);
	EXPECT_EQ(pixels[1], 0u);
}

TEST(Bitmap, PaletteReferences)
{
	palette_obj *first = palette_create(4, 1);
	palette_obj *second = palette_create(8, 1);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	bitmap_t bitmap(4, 4, BITMAP_FORMAT_INDEXED16);
	bitmap_set_palette(&bitmap, first);
	palette_release(first);

	// the palette it already has stays valid
	bitmap_set_palette(&bitmap, first);
	EXPECT_EQ(palette_get_num_colors(bitmap.palette), 4u);

	bitmap_set_palette(&bitmap, second);                 // drops the last reference to first
	palette_release(second);
	EXPECT_EQ(palette_get_num_colors(bitmap.palette), 8u);
	bitmap_set_palette(&bitmap, nullptr);                // and to second
	EXPECT_EQ(bitmap.palette, nullptr);
}

} // namespace
