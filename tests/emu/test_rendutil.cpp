// Tests of the render utilities: the resampler's exact figures, line and quad
// clipping, line widening and PNG artwork loading.
#include "emu/rendutil.h"

#include "rendtest.h"

#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

using rendtest::make_argb;

namespace {

const prim_color white = { 1.0f, 1.0f, 1.0f, 1.0f };

// Rows are packed, so callers index dest as dy * dwidth + dx. With the default fill of 0 the
// destination adds nothing to the blend, leaving the plain filtered source to compare.
std::vector<uint32_t> resample(const bitmap_t *source, const rectangle *area, uint32_t dwidth, uint32_t dheight,
                               const prim_color &color = white, uint32_t fill = 0)
{
	std::vector<uint32_t> dest(size_t(dwidth) * dheight, fill);
	render_resample_argb_bitmap_hq(dest.data(), dwidth, dwidth, dheight, source, area, &color);
	return dest;
}

// a different value in every channel of every pixel
uint32_t test_pixel(int x, int y)
{
	const uint32_t v = uint32_t(x * 37 + y * 101);
	// The multipliers are odd, so pixels whose v differs modulo 256 differ in all four channels.
	// For x = 1, y = 0, v is 37 and the pixel is 0x70bb069b.
	return ((v * 3 + 1) & 0xff) << 24 | ((v * 5 + 2) & 0xff) << 16 | ((v * 7 + 3) & 0xff) << 8 | ((v * 11 + 4) & 0xff);
}

} // namespace

// On each axis three quarters of the weight falls on the pixel and the rest on nothing: 3/4 * 3/4
// = 9/16, and 255 * 9 / 16 = 143.4 is cut to 0x8f.
TEST(rendutil, enlarging_one_pixel_gives_nine_sixteenths_of_it)
{
	bitmap_t *source = make_argb(1, 1, [](int, int) { return 0xffffffffu; });
	// each sample point lies a quarter pixel outside the source both ways
	for (uint32_t pixel : resample(source, nullptr, 2, 2))
		EXPECT_EQ(pixel, 0x8f8f8f8fu);
	bitmap_destroy(source);
}

TEST(rendutil, shrinking_by_whole_factors_averages_blocks)
{
	struct { int sw, sh; uint32_t dw, dh; } cases[] = {
		{ 4, 4, 2, 2 }, { 6, 4, 3, 2 }, { 8, 2, 2, 1 }, { 3, 3, 1, 1 }, { 4, 1, 1, 1 }, { 2, 6, 2, 2 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
		             std::to_string(c.dh));
		bitmap_t *source = make_argb(c.sw, c.sh, test_pixel);
		const std::vector<uint32_t> dest = resample(source, nullptr, c.dw, c.dh);
		const int bw = c.sw / int(c.dw), bh = c.sh / int(c.dh);
		for (uint32_t dy = 0; dy < c.dh; dy++)
			for (uint32_t dx = 0; dx < c.dw; dx++)
			{
				uint32_t expect = 0;
				for (int shift = 0; shift < 32; shift += 8)
				{
					// Channels are summed apart so that no carry crosses between them, and the
					// average rounds down: a sum of 7 over 4 pixels gives 1.
					uint32_t sum = 0;
					for (int y = 0; y < bh; y++)
						for (int x = 0; x < bw; x++)
							sum += (test_pixel(int(dx) * bw + x, int(dy) * bh + y) >> shift) & 0xff;
					expect |= (sum / uint32_t(bw * bh)) << shift;
				}
				EXPECT_EQ(dest[dy * c.dw + dx], expect) << dx << "," << dy;
			}
		bitmap_destroy(source);
	}
}

TEST(rendutil, shrinking_by_a_fraction_weighs_pixels_by_the_area_they_share)
{
	// 3 pixels into 2: each destination pixel covers one and a half of them
	bitmap_t *source = make_argb(3, 1, [](int x, int) { return uint32_t(x == 0 ? 0 : x == 1 ? 90 : 210); });
	const std::vector<uint32_t> dest = resample(source, nullptr, 2, 1);
	// Doubled to stay whole, the shares of 1 and 1/2 become 2 and 1 out of 3: 90 / 3 = 30 here,
	// then (90 + 420) / 3 = 170.
	EXPECT_EQ(dest[0], (2 * 0 + 90) / 3u);
	EXPECT_EQ(dest[1], (90 + 2 * 210) / 3u);
	bitmap_destroy(source);
}

TEST(rendutil, resampling_reads_only_the_source_area_and_blends_by_alpha)
{
	bitmap_t *source = make_argb(4, 4, [](int x, int y) { return (x >= 2 && y >= 1 && y < 3) ? 0xff204060u : 0u; });
	// Left, right, top, bottom, with right and bottom exclusive: columns 2 and 3, rows 1 and 2,
	// exactly the painted block. Samples from outside it would mix in 0.
	const rectangle area = { 2, 4, 1, 3 };
	for (uint32_t pixel : resample(source, &area, 2, 2))
		EXPECT_EQ(pixel, 0xff204060u);

	// half alpha: half of the source over half of what was there
	const prim_color half = { 0.5f, 1.0f, 1.0f, 1.0f };
	// Red is 0x20 / 2 + 0x80 / 2 = 0x50. Alpha blends too: 0x7f + 0x40 = 0xbf.
	for (uint32_t pixel : resample(source, &area, 2, 2, half, 0x80808080u))
		EXPECT_EQ(pixel, 0xbf506070u);

	// an area reaching past the bitmap is not drawn
	const rectangle outside = { 2, 5, 1, 3 };
	// The fill is not 0 here, to tell an untouched buffer from one overwritten with blank pixels.
	for (uint32_t pixel : resample(source, &outside, 2, 2, white, 0x12345678u))
		EXPECT_EQ(pixel, 0x12345678u);
	bitmap_destroy(source);
}

TEST(rendutil, clipping_lines)
{
	// The diagonal case follows y = x + 20, so it enters at x = 10, y = 30 and leaves at x = 20, y
	// = 40. The last case overlaps the clip in both x and y, yet at x = 10 it is already at y =
	// 47.5, so comparing ranges alone would not reject it.
	const prim_bounds clip = { 10, 20, 30, 40 };
	// clang-format off
	struct { prim_bounds line; bool outside; prim_bounds expect; } cases[] = {
		{ { 15, 0, 15, 100 }, false, { 15, 20, 15, 40 } },     // vertical across top and bottom
		{ { 0, 30, 50, 30 }, false, { 10, 30, 30, 30 } },      // horizontal across both sides
		{ { 12, 22, 28, 38 }, false, { 12, 22, 28, 38 } },     // inside
		{ { 0, 20, 40, 60 }, false, { 10, 30, 20, 40 } },      // diagonal through a corner region
		{ { 0, 0, 50, 0 }, true, {} },                          // above
		{ { 35, 25, 60, 35 }, true, {} },                       // right of it
		{ { 0, 35, 20, 60 }, true, {} },                        // misses the bottom-left corner
	};
	// clang-format on
	for (const auto &c : cases)
	{
		prim_bounds line = c.line;
		SCOPED_TRACE(std::to_string(c.line.x0) + "," + std::to_string(c.line.y0));
		// True means nothing is left to draw, and the coordinates are then not compared.
		ASSERT_EQ(render_clip_line(&line, &clip), c.outside);
		if (!c.outside)
		{
			EXPECT_FLOAT_EQ(line.x0, c.expect.x0);
			EXPECT_FLOAT_EQ(line.y0, c.expect.y0);
			EXPECT_FLOAT_EQ(line.x1, c.expect.x1);
			EXPECT_FLOAT_EQ(line.y1, c.expect.y1);
		}
	}
}

TEST(rendutil, clipping_quads_cuts_texture_coordinates_in_proportion)
{
	const prim_bounds clip = { 0, 0, 100, 100 };

	// Half the width lies left of the clip and half the height below it. Each cut takes the same
	// share of the texture, so u starts at 50 / 100 = 0.5 and v ends at 0.5.
	prim_bounds quad = { -50, 50, 50, 150 };
	quad_texcoords tc = render_oriented_texcoords[0];
	ASSERT_FALSE(render_clip_quad(&quad, &clip, &tc));
	EXPECT_FLOAT_EQ(quad.x0, 0);
	EXPECT_FLOAT_EQ(quad.y1, 100);
	EXPECT_FLOAT_EQ(tc.tl.u, 0.5f);
	EXPECT_FLOAT_EQ(tc.tl.v, 0.0f);
	EXPECT_FLOAT_EQ(tc.br.u, 1.0f);
	EXPECT_FLOAT_EQ(tc.br.v, 0.5f);

	// a swapped texture keeps its own corners while being cut
	quad = prim_bounds{ 75, 0, 125, 100 };
	// With the axes swapped, u runs down the quad and v across it. Cutting x from 125 to 100
	// removes half the width, so v drops to 0.5 at the right corners while u at the bottom stays
	// 1.
	tc = render_oriented_texcoords[ORIENT_SWAP_XY];
	ASSERT_FALSE(render_clip_quad(&quad, &clip, &tc));
	EXPECT_FLOAT_EQ(quad.x1, 100);
	EXPECT_FLOAT_EQ(tc.tr.v, 0.5f);
	EXPECT_FLOAT_EQ(tc.br.u, 1.0f);
	EXPECT_FLOAT_EQ(tc.br.v, 0.5f);

	// touching the right edge stays, with no width; beyond it goes
	quad = prim_bounds{ 100, 10, 120, 20 };
	// The edge test is strict, so x0 equal to the clip's right edge stays. Null texture
	// coordinates are accepted.
	ASSERT_FALSE(render_clip_quad(&quad, &clip, nullptr));
	EXPECT_FLOAT_EQ(quad.x0, 100);
	EXPECT_FLOAT_EQ(quad.x1, 100);
	quad = prim_bounds{ 100.5f, 10, 120, 20 };
	EXPECT_TRUE(render_clip_quad(&quad, &clip, nullptr));
}

TEST(rendutil, a_line_becomes_a_quad_of_its_width)
{
	prim_bounds edge0, edge1;
	const prim_bounds point = { 10, 20, 10, 20 };
	render_line_to_quad(&point, 2.0f, &edge0, &edge1);
	// edge0 holds the two corners at the start of the line, edge1 those at the end. A point has no
	// direction, so it becomes a short diagonal reaching 0.3536 either way on both axes. Half the
	// width, set at right angles, adds 0.7071 per axis: 0.3536 + 0.7071 = 1.0607.
	EXPECT_NEAR(edge0.x0, 10 - 1.0607f, 1e-4);
	EXPECT_NEAR(edge0.y0, 20 + 0.3536f, 1e-4);
	EXPECT_NEAR(edge0.x1, 10 + 0.3536f, 1e-4);
	EXPECT_NEAR(edge0.y1, 20 - 1.0607f, 1e-4);
	EXPECT_NEAR(edge1.x0, 10 - 0.3536f, 1e-4);
	EXPECT_NEAR(edge1.y0, 20 + 1.0607f, 1e-4);
	EXPECT_NEAR(edge1.x1, 10 + 1.0607f, 1e-4);
	EXPECT_NEAR(edge1.y1, 20 - 0.3536f, 1e-4);

	const prim_bounds across = { 0, 5, 8, 5 };
	// A level line grows up and down only: half of 4 gives y 7 and 3, while x stays at 0 and 8.
	render_line_to_quad(&across, 4.0f, &edge0, &edge1);
	EXPECT_FLOAT_EQ(edge0.x0, 0);
	EXPECT_FLOAT_EQ(edge0.y0, 7);
	EXPECT_FLOAT_EQ(edge0.y1, 3);
	EXPECT_FLOAT_EQ(edge1.x1, 8);
	EXPECT_FLOAT_EQ(edge1.y0, 7);
}

/* ----- PNG artwork ----- */

namespace {

// Numbers are big-endian. The length counts the data alone, while the CRC covers type and data, so
// those two are joined before crc32 runs. An empty chunk still gets a CRC over its type.
void put_chunk(std::string &png, const char *type, const std::string &data)
{
	auto be32 = [&](uint32_t v) {
		for (int shift = 24; shift >= 0; shift -= 8)
			png += char(v >> shift);
	};
	be32(uint32_t(data.size()));
	const std::string body = std::string(type, 4) + data;
	png += body;
	be32(uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
}

// A PNG of the given rows (filter bytes added here).
std::string make_png(uint32_t width, uint32_t height, int depth, int colortype, const std::vector<std::string> &rows,
                     const std::string &palette = "", const std::string &trns = "", int interlace = 0)
{
	std::string png("\x89PNG\r\n\x1a\n", 8);
	std::string ihdr;
	for (uint32_t v : { width, height })
		for (int shift = 24; shift >= 0; shift -= 8)
			ihdr += char(v >> shift);
	ihdr += char(depth);
	ihdr += char(colortype);
	ihdr += '\0';
	ihdr += '\0';
	ihdr += char(interlace);
	put_chunk(png, "IHDR", ihdr);
	if (!palette.empty())
		put_chunk(png, "PLTE", palette);
	if (!trns.empty())
		put_chunk(png, "tRNS", trns);

	std::string raw;
	for (const std::string &row : rows)
		raw += '\0' + row;
	std::vector<Bytef> packed(compressBound(uLong(raw.size())));
	// packedsize goes in as the capacity, which compressBound makes large enough, and comes out as
	// the bytes written. IDAT must take that length, not packed.size().
	uLongf packedsize = uLongf(packed.size());
	compress(packed.data(), &packedsize, reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()));
	put_chunk(png, "IDAT", std::string(reinterpret_cast<const char *>(packed.data()), packedsize));
	put_chunk(png, "IEND", "");
	return png;
}

std::string bytes(std::initializer_list<int> values)
{
	std::string s;
	for (int v : values)
		s += char(v);
	return s;
}

struct rendutil_png : rendtest::fixture
{
	void SetUp() override
	{
		rendtest::fixture::SetUp();
		start_machine();
	}
};

} // namespace

// The 4-bit grey byte 0x3c holds two pixels, high half first, and the values 3 and 12 are not
// stretched to 8 bits. In the palette case the first pixel uses entry 1, which the one-byte tRNS
// does not reach, so it is opaque; the second uses entry 0 with alpha 0x80.
TEST_F(rendutil_png, loads_every_colour_type_into_a_new_bitmap)
{
	// clang-format off
	struct { const char *name; std::string png; uint32_t expect[2]; bool hasalpha; } cases[] = {
		{ "grey.png", make_png(2, 1, 8, 0, { bytes({ 0x10, 0xf0 }) }), { 0xff101010, 0xfff0f0f0 }, false },
		{ "grey4.png", make_png(2, 1, 4, 0, { bytes({ 0x3c }) }), { 0xff030303, 0xff0c0c0c }, false },
		{ "rgb.png", make_png(2, 1, 8, 2, { bytes({ 1, 2, 3, 4, 5, 6 }) }), { 0xff010203, 0xff040506 }, false },
		{ "pal.png", make_png(2, 1, 8, 3, { bytes({ 1, 0 }) }, bytes({ 9, 8, 7, 6, 5, 4 }), bytes({ 0x80 })),
		  { 0xff060504, 0x80090807 }, true },
		{ "rgba.png", make_png(2, 1, 8, 6, { bytes({ 1, 2, 3, 0xff, 4, 5, 6, 0x40 }) }), { 0xff010203, 0x40040506 }, true },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(dir.write(c.name, c.png));
		// Starting from the opposite value makes the check fail if the loader does not set the
		// flag.
		bool hasalpha = !c.hasalpha;
		bitmap_t *bitmap = render_load_png("artpath", nullptr, c.name, nullptr, &hasalpha);
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->width, 2);
		EXPECT_EQ(*bitmap_addr32(bitmap, 0, 0), c.expect[0]);
		EXPECT_EQ(*bitmap_addr32(bitmap, 0, 1), c.expect[1]);
		EXPECT_EQ(hasalpha, c.hasalpha);
		bitmap_destroy(bitmap);
	}
}

TEST_F(rendutil_png, an_image_of_the_same_size_gives_only_its_brightness_as_alpha)
{
	ASSERT_TRUE(mkdir((dir / "set").c_str(), 0700) == 0);
	// the PNG's own alpha is not used
	ASSERT_TRUE(dir.write("set/mask.png", make_png(2, 1, 8, 6, { bytes({ 100, 150, 200, 0, 255, 255, 255, 7 }) })));
	ASSERT_TRUE(dir.write("set/grey.png", make_png(2, 1, 8, 0, { bytes({ 0x33, 0xff }) })));

	bitmap_t *bitmap = make_argb(2, 1, [](int x, int) { return x ? 0x00445566u : 0x00112233u; });
	bool hasalpha = false;
	EXPECT_EQ(render_load_png("artpath", "set", "mask.png", bitmap, &hasalpha), bitmap);
	// The weights add up to 1000, so white gives the full 255. This pixel gives 142450 / 1000 =
	// 142, or 0x8e, above its unchanged colour.
	EXPECT_EQ(*bitmap_addr32(bitmap, 0, 0), (uint32_t((222 * 100 + 707 * 150 + 71 * 200) / 1000) << 24) | 0x112233);
	EXPECT_EQ(*bitmap_addr32(bitmap, 0, 1), 0xff445566u);
	EXPECT_TRUE(hasalpha);

	EXPECT_EQ(render_load_png("artpath", "set", "grey.png", bitmap, &hasalpha), bitmap);
	// The second load replaces the alpha set by the first instead of combining with it.
	EXPECT_EQ(*bitmap_addr32(bitmap, 0, 0), 0x33112233u);
	EXPECT_TRUE(hasalpha);

	// a size mismatch gives nothing and leaves the bitmap alone
	bitmap_t *wide = make_argb(3, 1, [](int, int) { return 0x00abcdefu; });
	EXPECT_EQ(render_load_png("artpath", "set", "grey.png", wide, nullptr), nullptr);
	EXPECT_EQ(*bitmap_addr32(wide, 0, 0), 0x00abcdefu);
	bitmap_destroy(wide);
	bitmap_destroy(bitmap);
}

TEST_F(rendutil_png, unsupported_and_unreadable_files_give_nothing)
{
	ASSERT_TRUE(dir.write("deep.png", make_png(1, 1, 16, 2, { bytes({ 0, 1, 0, 2, 0, 3 }) })));
	ASSERT_TRUE(dir.write("greya.png", make_png(1, 1, 8, 4, { bytes({ 1, 2 }) })));
	ASSERT_TRUE(dir.write("laced.png", make_png(1, 1, 8, 0, { bytes({ 1 }) }, "", "", 1)));
	ASSERT_TRUE(dir.write("junk.png", "not a picture"));

	// clang-format off
	struct { const char *name; const char *log; } cases[] = {
		{ "deep.png", "deep.png: Unsupported bit depth 16 (8 bit max)\n" },
		{ "greya.png", "greya.png: Unsupported color type 4\n" },
		{ "laced.png", "laced.png: Interlace unsupported\n" },
		{ "junk.png", nullptr },
		{ "missing.png", nullptr },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The log is shared between cases, so it is emptied to hold only this load's messages. A
		// null log in the table means the failure must be silent.
		rendtest::logged.clear();
		EXPECT_EQ(render_load_png("artpath", nullptr, c.name, nullptr, nullptr), nullptr);
		if (c.log != nullptr)
			EXPECT_EQ(rendtest::logged, std::vector<std::string>{ c.log });
		else
			EXPECT_TRUE(rendtest::logged.empty());
	}
}
