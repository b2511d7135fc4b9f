// The software rasteriser: lines, rectangles and every textured-quad routine
// in the four pixel layouts, reading and write-only, against values worked
// out by hand and against golden buffers (data/rendersw_<layout>.txt).
#include "emu/emucore.h"
#include "emu/rendersw.h"
#include "golden.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

/* ----- building primitives ----- */

render_primitive line(float x0, float y0, float x1, float y1, prim_color color, float width = 1.0f, uint32_t flags = 0)
{
	// Value initialisation leaves next null, so a single primitive is already a complete list. The
	// endpoints are stored unordered in bounds: x0 may exceed x1, as the steep right-to-left case
	// needs.
	render_primitive p{};
	p.type = PRIM_TYPE_LINE;
	p.bounds = { x0, y0, x1, y1 };
	p.color = color;
	p.width = width;
	p.flags = flags;
	return p;
}

render_primitive rect(float x0, float y0, float x1, float y1, prim_color color, int blend = BLEND_NONE)
{
	// The texture base stays null, and that is what marks a quad as a plain filled rectangle. x0,
	// y0 are the left and top edges; reversed bounds are passed on as given.
	render_primitive p{};
	p.type = PRIM_TYPE_QUAD;
	p.bounds = { x0, y0, x1, y1 };
	p.color = color;
	p.flags = prim_flag_blend(blend);
	return p;
}

// A texture of width x height texels mapped whole onto the bounds.
render_primitive quad(float x0, float y0, float x1, float y1, int format, int blend, const void *texels, uint32_t width,
                      uint32_t height, const uint32_t *palette = nullptr, prim_color color = { 1, 1, 1, 1 })
{
	// Starting from rect() puts the blend bits into flags, so the format must be ORed in; an
	// assignment would lose the blend mode.
	render_primitive p = rect(x0, y0, x1, y1, color, blend);
	p.flags |= prim_flag_format(format);
	// Only the pointer is kept, so the texel and palette arrays must outlive the draw call. The
	// const_cast is needed because base is a pointer to non-const.
	p.texture.base = const_cast<void *>(texels);
	// rowpixels equals width, so texel rows follow each other without padding.
	p.texture.rowpixels = width;
	p.texture.width = width;
	p.texture.height = height;
	// Formats without pens take a table through the same pointer: the golden cases pass chantable
	// here for RGB15, RGB32 and ARGB32.
	p.texture.palette = palette;
	// Corner order is top left, top right, bottom left, bottom right, with the coordinates running
	// from 0 to 1 over the texture.
	p.texcoords = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
	return p;
}

const prim_color WHITE = { 1, 1, 1, 1 };

/* ----- drawing into a buffer ----- */

template<class L>
using buffer = std::vector<typename L::pixel>;

// Draws the primitives (linked in order) into a width x height buffer
// filled with fill.
template<class L, bool R>
buffer<L> draw(std::vector<render_primitive> prims, int width, int height, typename L::pixel fill = 0)
{
	// Writing the test as i + 1 < size() keeps an empty vector from wrapping round to a huge
	// count. The links point into this function's own copy of the vector, which must not grow once
	// they are set; the last primitive keeps its null next.
	for (size_t i = 0; i + 1 < prims.size(); i++)
		prims[i].next = &prims[i + 1];
	buffer<L> pixels(size_t(width * height), fill);
	// The last argument is the row pitch in pixels, here equal to the width, so pixel (x, y) is
	// found at y * width + x in the returned buffer.
	soft_raster_draw_list<L, R>(prims.empty() ? nullptr : &prims[0], pixels.data(), width, height, width);
	return pixels;
}

// Channel values of a pixel in the layout's own widths.
template<class L>
std::array<uint32_t, 3> channels(uint32_t pixel)
{
	// A channel that loses s low bits keeps 8 - s, so 255 >> s is its mask: a shift of 3 gives 31
	// and a shift of 2 gives 63.
	return { (pixel >> L::red_pos) & (255u >> L::red_shift), (pixel >> L::green_pos) & (255u >> L::green_shift),
		     (pixel >> L::blue_pos) & (255u >> L::blue_shift) };
}

// 8-bit channel values reduced to the layout's widths.
template<class L>
std::array<uint32_t, 3> reduced(uint32_t r, uint32_t g, uint32_t b)
{
	// The low bits are cut off, not rounded: 76 becomes 9 in five bits and 19 in six.
	return { r >> L::red_shift, g >> L::green_shift, b >> L::blue_shift };
}

// The layout's pixel of 8-bit channel values.
template<class L>
typename L::pixel pixel_of(uint32_t r, uint32_t g, uint32_t b)
{
	// Bits outside the three channels stay zero, so a 32-bit pixel made here has a zero top byte.
	const auto c = reduced<L>(r, g, b);
	return typename L::pixel((c[0] << L::red_pos) | (c[1] << L::green_pos) | (c[2] << L::blue_pos));
}


/* ----- every layout ----- */

template<class L>
struct layouts : ::testing::Test
{
};
using all_layouts = ::testing::Types<xrgb8888, xbgr8888, rgb565, rgb555>;
// Each TYPED_TEST below runs once for each of the four layouts, with TypeParam as the layout.
TYPED_TEST_SUITE(layouts, all_layouts);

TYPED_TEST(layouts, ModulatedTexelScalesEachChannel)
{
	typedef TypeParam L;
	const uint32_t texel = 0x00ffffff;
	// prim_color lists alpha first, so this is an opaque colour at half strength in red, green and
	// blue.
	const auto out = draw<L, SOFT_RASTER_READING>(
		{ quad(0, 0, 1, 1, TEXTURE_RGB32, BLEND_NONE, &texel, 1, 1, nullptr, { 1.0f, 0.5f, 0.5f, 0.5f }) }, 1, 1);
	// 255 x 128 >> 8 in every channel, in the layout's width
	const auto full = reduced<L>(255, 255, 255);
	// The scaling is expected on the already reduced channel. In rgb565 that is 31 * 128 >> 8 = 15
	// for red and blue and 63 * 128 >> 8 = 31 for green; with eight bits it is 255 * 128 >> 8 =
	// 127.
	EXPECT_EQ(channels<L>(out[0]), (std::array<uint32_t, 3>{ full[0] * 128 >> 8, full[1] * 128 >> 8, full[2] * 128 >> 8 }));
	// An ordinary if, so the body is compiled for the other layouts too and has to stay valid for
	// 16-bit pixels.
	if (std::is_same<L, xrgb8888>::value)
	{
		EXPECT_EQ(out[0], 0x007f7f7fu);
	}
	if (std::is_same<L, rgb565>::value)
	{
		EXPECT_EQ(channels<L>(out[0]), (std::array<uint32_t, 3>{ 15, 31, 15 }));
	}
}

TYPED_TEST(layouts, LinesAddWithSaturationOnlyWhenReading)
{
	typedef TypeParam L;
	const prim_color grey = { 1.0f, 0.3f, 0.3f, 0.3f };   // 76 in 8 bits
	// Both lines cover the same four pixels, so whatever the second one does to the first shows in
	// each of them.
	const std::vector<render_primitive> twice = { line(0, 0, 3, 0, grey), line(0, 0, 3, 0, grey) };
	const auto once = reduced<L>(76, 76, 76);
	const auto reading = draw<L, SOFT_RASTER_READING>(twice, 4, 1);
	const auto writeonly = draw<L, SOFT_RASTER_WRITE_ONLY>(twice, 4, 1);
	for (int x = 0; x < 4; x++)
	{
		// The sum is taken on reduced channels: in five bits 76 gives 9 and twice that is 18,
		// whereas reducing 152 would give 19. The grey is dark enough that doubling stays below
		// each channel's maximum.
		EXPECT_EQ(channels<L>(reading[x]), (std::array<uint32_t, 3>{ once[0] * 2, once[1] * 2, once[2] * 2 }));
		// Without reading the buffer the second line can only replace the first, so the result is
		// a single line's colour.
		EXPECT_EQ(channels<L>(writeonly[x]), once);
	}
	// A line whose ends coincide still lights one pixel. Two full whites must clamp at the channel
	// maximum; a carry would spill into the neighbouring channel.
	const auto saturated = draw<L, SOFT_RASTER_READING>({ line(0, 0, 0, 0, WHITE), line(0, 0, 0, 0, WHITE) }, 1, 1);
	EXPECT_EQ(channels<L>(saturated[0]), reduced<L>(255, 255, 255));
}

TYPED_TEST(layouts, FullColourRectangleIsTheMaximum)
{
	typedef TypeParam L;
	// A colour of 1.0 must give 255 and not 256, which would overflow the channel and turn white
	// into black.
	const auto out = draw<L, SOFT_RASTER_READING>({ rect(0, 0, 1, 1, WHITE) }, 1, 1);
	EXPECT_EQ(channels<L>(out[0]), reduced<L>(255, 255, 255));
}

// Over black, primitives that cover no pixel twice, all opaque and
// unblended: the write-only variant gives the reading variant's pixels.
TYPED_TEST(layouts, WriteOnlyAgreesOnOpaqueLists)
{
	typedef TypeParam L;
	const uint16_t pens[4] = { 0, 1, 2, 3 };
	const uint32_t palette[4] = { 0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0 };
	const uint16_t rgb15[4] = { 0x7fff, 0x001f, 0x03e0, 0x7c00 };
	const uint32_t rgb32[4] = { 0x00123456, 0x00abcdef, 0x00ffffff, 0x00010203 };
	const uint16_t yuy[4] = { 0x5080, 0x90f0, 0xeb10, 0x1080 };
	// The primitives are laid out by row so that none overlap. The antialiased line at y = 2 has
	// its beam centred on a row edge and so reaches into row 1 as well as row 2; no other
	// primitive may use row 1.
	const std::vector<render_primitive> list = {
		line(0, 0, 15, 0, { 1, 0.2f, 0.4f, 0.6f }),
		line(0, 2, 15, 2.2f, WHITE, 1.0f, PRIM_ANTIALIAS),
		rect(0, 3, 16, 4, { 1, 0.9f, 0.1f, 0.5f }),
		quad(0, 4, 8, 5, TEXTURE_PALETTE16, BLEND_NONE, pens, 4, 1, palette),
		quad(8, 4, 16, 5, TEXTURE_RGB15, BLEND_NONE, rgb15, 4, 1, nullptr, { 1, 0.5f, 0.25f, 1 }),
		quad(0, 5, 8, 6, TEXTURE_RGB32, BLEND_NONE, rgb32, 4, 1),
		quad(8, 5, 16, 6, TEXTURE_YUV16, BLEND_NONE, yuy, 4, 1),
	};
	// The inner parentheses keep the macro from splitting its arguments at the template commas.
	EXPECT_EQ((draw<L, SOFT_RASTER_READING>(list, 16, 6)), (draw<L, SOFT_RASTER_WRITE_ONLY>(list, 16, 6)));
}

/* ----- the primitive walk ----- */

TEST(SoftRasterWalk, EmptyListTouchesNoMemory)
{
	// The pixel pointer is null although the size is 100 x 100, so a clear or any other write
	// before the walk would crash. The test has no expectation of its own: returning is the pass.
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(nullptr, nullptr, 100, 100, 100);
	soft_raster_draw_list<rgb565, SOFT_RASTER_WRITE_ONLY>(nullptr, nullptr, 100, 100, 100);
}

TEST(SoftRasterWalk, UnknownTypesAreSkippedAndUntexturedQuadsFilled)
{
	// The primitive of type 7 covers both pixels in white and comes first. Pixel 0 staying black
	// shows it was not drawn, and pixel 1 turning red shows that the walk went on to the next
	// primitive.
	render_primitive odd = rect(0, 0, 2, 1, WHITE);
	odd.type = 7;
	render_primitive fill = rect(1, 0, 2, 1, { 1, 1, 0, 0 });
	// With a texture this format and BLEND_NONE would end in the fatal error tested further down;
	// the null base has to send the quad to the rectangle fill before the combination is looked
	// up.
	fill.flags |= prim_flag_format(TEXTURE_PALETTE16_ALPHA);   // no routine, but no texture either
	const auto out = draw<xrgb8888, SOFT_RASTER_READING>({ odd, fill }, 2, 1);
	EXPECT_EQ(out, (buffer<xrgb8888>{ 0x000000, 0xff0000 }));
}

/* ----- lines ----- */

TEST(SoftRasterLine, EndPointsRoundToTheNearestPixel)
{
	// Both end points are drawn and halves round up, so (2.4, 3.5) lights column 2 of row 4. The
	// steep case steps one row at a time from x = 3 by -0.5: 3, 2.5, 2, 1.5, 1 round to columns 3,
	// 3, 2, 2, 1. The case from -5 keeps only its columns 0 to 5.
	struct line_case
	{
		float x0, y0, x1, y1;
		std::vector<int> lit;   // y * 16 + x
	};
	// clang-format off
	const line_case cases[] = {
		{ 2.4f, 3.5f, 2.4f, 3.5f, { 4 * 16 + 2 } },
		{ 10.2f, 5, 10.4f, 5, { 5 * 16 + 10 } },
		{ 10.4f, 5, 10.6f, 5, { 5 * 16 + 10, 5 * 16 + 11 } },
		{ -5, 0, 5, 0, { 0, 1, 2, 3, 4, 5 } },
		{ 3, 1, 1, 5, { 16 + 3, 32 + 3, 48 + 2, 64 + 2, 80 + 1 } },   // steep, right to left
	};
	// clang-format on
	for (const line_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
		buffer<xrgb8888> expect(16 * 8, 0);
		for (int at : c.lit)
			expect[size_t(at)] = 0xffffff;
		// Comparing the whole buffer also catches pixels lit outside the expected set.
		EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ line(c.x0, c.y0, c.x1, c.y1, WHITE) }, 16, 8)), expect);
	}
}

TEST(SoftRasterLine, AntialiasedBeamIsAtLeastOnePixel)
{
	// width 0.5 draws with a beam of 1.0: half of it on row 4, half on row 5
	const auto out =
		draw<xrgb8888, SOFT_RASTER_READING>({ line(2, 5, 6, 5, WHITE, 0.5f, PRIM_ANTIALIAS) }, 8, 8);
	for (int x = 0; x < 8; x++)
		for (int y = 0; y < 8; y++)
		{
			const bool on = x >= 2 && x <= 6;
			// The two halves are not equal and add up to 253 instead of 255, so a change to the
			// coverage arithmetic or its rounding shows up here.
			const uint32_t expect = !on ? 0 : (y == 4) ? 0x7e7e7e : (y == 5) ? 0x7f7f7f : 0;
			EXPECT_EQ(out[size_t(y * 8 + x)], expect) << x << "," << y;
		}
}

TEST(SoftRasterLine, AntialiasedSpanLeftOfColumnZeroStillDrawsItsVisiblePart)
{
	// a 2-pixel vertical beam centred on x = 0: column -1 is cut, column 0 full
	const auto out = draw<xrgb8888, SOFT_RASTER_READING>({ line(0, 1, 0, 3, WHITE, 2.0f, PRIM_ANTIALIAS) }, 3, 5);
	// The beam spans x = -1 to 1, that is columns -1 and 0. Column 0 is fully covered and must be
	// full white, column 1 must stay dark, and rows 1 and 3 are both included.
	for (int y = 0; y < 5; y++)
	{
		EXPECT_EQ(out[size_t(y * 3)], (y >= 1 && y <= 3) ? 0xffffffu : 0u) << y;
		EXPECT_EQ(out[size_t(y * 3 + 1)], 0u) << y;
	}
}

/* ----- rectangles ----- */

TEST(SoftRasterRect, BoundsRoundAndAlphaDecides)
{
	// Edges round to the nearest pixel and the right edge is exclusive: 10.4 to 10.6 becomes 10 to
	// 11 and fills column 10 alone, while 10.6 to 10.4 becomes 11 to 10 and fills nothing.
	struct rect_case
	{
		const char *what;
		render_primitive prim;
		// Selects the variant. The write-only one cannot mix with the buffer, so a blended
		// rectangle is either drawn solid or left out: alpha 0.6 is drawn and 0.4 is not.
		bool reading;
		std::vector<uint32_t> expect;   // columns 9-12 of a row filled with 0x808080
	};
	const uint32_t G = 0x808080;
	// clang-format off
	const rect_case cases[] = {
		{ "x0 > x1", rect(10.6f, 0, 10.4f, 1, WHITE), true, { G, G, G, G } },
		{ "x0 < x1 rounding to 10 and 11", rect(10.4f, 0, 10.6f, 1, WHITE), true, { G, 0xffffff, G, G } },
		{ "invisible alpha", rect(9, 0, 13, 1, { 0.00009f, 1, 1, 1 }, BLEND_ALPHA), true, { G, G, G, G } },
		{ "unblended ignores alpha", rect(9, 0, 13, 1, { 0.00009f, 1, 0, 0 }), true, { 0xff0000, 0xff0000, 0xff0000, 0xff0000 } },
		// 128 x 128 / 256 + 128 for red, 128 x 128 / 256 for the others
		{ "half alpha", rect(9, 0, 10, 1, { 0.5f, 1, 0, 0 }, BLEND_ALPHA), true, { 0xc04040, G, G, G } },
		{ "write-only: alpha 0.2 counts as opaque in an unblended rectangle", rect(9, 0, 10, 1, { 0.2f, 0, 1, 0 }), false,
		  { 0x00ff00, G, G, G } },
		{ "write-only: alpha 0.6 is opaque", rect(9, 0, 10, 1, { 0.6f, 0, 1, 0 }, BLEND_ALPHA), false,
		  { 0x00ff00, G, G, G } },
		{ "write-only: alpha 0.4 is invisible", rect(9, 0, 10, 1, { 0.4f, 0, 1, 0 }, BLEND_ALPHA), false, { G, G, G, G } },
	};
	// clang-format on
	for (const rect_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Both variants return the same buffer type, which lets one conditional expression choose
		// between them.
		const auto out = c.reading ? draw<xrgb8888, SOFT_RASTER_READING>({ c.prim }, 16, 1, G)
		                           : draw<xrgb8888, SOFT_RASTER_WRITE_ONLY>({ c.prim }, 16, 1, G);
		EXPECT_EQ(std::vector<uint32_t>(out.begin() + 9, out.begin() + 13), c.expect);
	}
}

/* ----- textured quads ----- */

TEST(SoftRasterQuad, CombinationsWithoutRoutineAreFatalAndDrawNothing)
{
	const uint32_t texel = 0xffffffff;
	// clang-format off
	const struct { int format, blend; } cases[] = {
		{ TEXTURE_PALETTE16_ALPHA, BLEND_NONE }, { TEXTURE_YUV16, BLEND_ALPHA }, { TEXTURE_RGB32, BLEND_MULTIPLY },
		{ TEXTURE_PALETTE16, BLEND_MULTIPLY }, { TEXTURE_UNDEFINED, BLEND_NONE }, { 7, BLEND_NONE }, { 15, BLEND_ADD },
		{ TEXTURE_RGB32, 4 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		char expect[64];
		// The text is compared exactly, trailing newline included, so the wording must change
		// together with the rasteriser's message.
		std::snprintf(expect, sizeof(expect), "Unknown texformat(%d)/blendmode(%d) combo\n", c.format, c.blend);
		// The quad starts out valid, with texels and a non-null palette, so the format and blend
		// pair is the only thing left to reject.
		render_primitive p = quad(0, 0, 1, 1, TEXTURE_RGB32, BLEND_NONE, &texel, 1, 1, &texel);
		// Assigning flags replaces the format and blend set by quad(). The raw shifts also take
		// codes that have no name, such as format 15 or blend mode 4.
		p.flags = uint32_t(c.format) << PRIM_TEXTURE_FORMAT_SHIFT | uint32_t(c.blend) << PRIM_BLEND_MODE_SHIFT;
		uint32_t pixel = 0x123456;
		// The routine is called directly, past the list walk, and fatal_text hands back the
		// message for comparison.
		EXPECT_EQ(fatal_text([&] { soft_raster_quad<xrgb8888, SOFT_RASTER_READING>(&p, &pixel, 1, 1, 1); }), expect);
		EXPECT_EQ(pixel, 0x123456u);
	}
}

// Screens over several backdrops and no overlay come with BLEND_ADD, in
// every screen format.
TEST(SoftRasterQuad, ScreenFormatsAddOverBackdrops)
{
	const uint16_t rgb15 = 0x7c1f;       // red and blue full
	const uint32_t rgb32 = 0x00ff00ff;
	const uint16_t pen = 1;
	// Entry 1 has a zero top byte and is still expected to add in full: BLEND_ADD with this format
	// takes no notice of palette alpha.
	const uint32_t palette[2] = { 0, 0x00ff00ff };
	// The high byte is luma and the low byte chroma; 0x80 is neutral chroma. Neighbouring texels
	// share a chroma pair, hence two texels, and a quad two pixels wide of which the one-pixel
	// buffer shows the first.
	const uint16_t yuy[2] = { 0xeb80, 0xeb80 };   // white
	// clang-format off
	const struct { const char *what; render_primitive prim; uint32_t expect; } cases[] = {
		{ "palette", quad(0, 0, 1, 1, TEXTURE_PALETTE16, BLEND_ADD, &pen, 1, 1, palette), 0xff20ff },
		{ "rgb15", quad(0, 0, 1, 1, TEXTURE_RGB15, BLEND_ADD, &rgb15, 1, 1), 0xff20ff },
		{ "rgb32", quad(0, 0, 1, 1, TEXTURE_RGB32, BLEND_ADD, &rgb32, 1, 1), 0xff20ff },
		{ "yuv", quad(0, 0, 2, 1, TEXTURE_YUV16, BLEND_ADD, yuy, 2, 1), 0xffffff },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Over 0x20 a full channel saturates at 0xff and an empty one stays 0x20, which gives
		// 0xff20ff. The rgb15 case saturates as well, since its full channel expands to 0xf8 and
		// 0xf8 + 0x20 exceeds 255.
		EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ c.prim }, 1, 1, 0x202020))[0], c.expect);
	}
}

TEST(SoftRasterQuad, CopiedTexelsKeepTheirTopByteInXrgb)
{
	const uint32_t argb = 0x80112233, entry = 0x80112233;
	const uint16_t rgb15 = 0x7fff, pen = 0;
	// Luma 0x10 is black and 0xeb is white in video range, so the conversion has to stretch these
	// to 0 and 255.
	const uint16_t black[2] = { 0x1080, 0x1080 }, white[2] = { 0xeb80, 0xeb80 };
	// clang-format off
	const struct { const char *what; render_primitive prim; uint32_t expect; } cases[] = {
		{ "argb32 unblended as rgb32", quad(0, 0, 1, 1, TEXTURE_ARGB32, BLEND_NONE, &argb, 1, 1), 0x80112233 },
		{ "rgb15 white", quad(0, 0, 1, 1, TEXTURE_RGB15, BLEND_NONE, &rgb15, 1, 1), 0x00f8f8f8 },
		{ "palette entry", quad(0, 0, 1, 1, TEXTURE_PALETTE16, BLEND_NONE, &pen, 1, 1, &entry), 0x80112233 },
		{ "yuv black", quad(0, 0, 1, 1, TEXTURE_YUV16, BLEND_NONE, black, 2, 1), 0xff000000 },
		{ "yuv white", quad(0, 0, 1, 1, TEXTURE_YUV16, BLEND_NONE, white, 2, 1), 0xffffffff },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The whole 32-bit word is compared. A white colour copies ARGB and palette entries with
		// their top byte, rgb15 leaves that byte zero and fills only the upper five bits of each
		// channel (0xf8), and the YUV conversion sets it to 0xff.
		EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ c.prim }, 1, 1))[0], c.expect);
	}
}

TEST(SoftRasterQuad, ColourAlphaThresholdsByVariant)
{
	const uint32_t texel = 0x00ffffff, G = 0x404040;
	auto with_alpha = [&](float a, int blend) {
		return quad(0, 0, 1, 1, TEXTURE_RGB32, blend, &texel, 1, 1, nullptr, { a, 1, 1, 1 });
	};
	// Unlike an untextured rectangle, which ignores alpha when unblended, a textured quad with
	// almost no alpha is dropped even with BLEND_NONE.
	EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ with_alpha(0.00005f, BLEND_NONE) }, 1, 1, G))[0], G);
	EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ with_alpha(0.00005f, BLEND_ALPHA) }, 1, 1, G))[0], G);
	// The write-only variant decides between drawn and dropped here too, and for textured quads it
	// does so even with BLEND_NONE: 0.4 leaves the pixel and 0.6 writes the texel unmixed.
	EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_WRITE_ONLY>({ with_alpha(0.4f, BLEND_NONE) }, 1, 1, G))[0], G);
	EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_WRITE_ONLY>({ with_alpha(0.6f, BLEND_NONE) }, 1, 1, G))[0], 0xffffffu);
	// reading: 255 x 128 + 0x40 x 128, >> 8
	EXPECT_EQ((draw<xrgb8888, SOFT_RASTER_READING>({ with_alpha(0.5f, BLEND_ALPHA) }, 1, 1, G))[0], 0x9f9f9fu);
}

TEST(SoftRasterQuad, TexelAlphaZeroLeavesThePixel)
{
	const uint32_t texels[2] = { 0x00ffffff, 0x80ffffff };
	// The backdrop has three different channels, so a first pixel that is exactly 0x123456 shows
	// that a texel with zero alpha changed none of them.
	const auto out = draw<xrgb8888, SOFT_RASTER_READING>({ quad(0, 0, 2, 1, TEXTURE_ARGB32, BLEND_ALPHA, texels, 2, 1) },
	                                                     2, 1, 0x123456);
	// (0x12 x 128 + 255 x 128) >> 8 and so on
	EXPECT_EQ(out, (buffer<xrgb8888>{ 0x123456, 0x8899aa }));
}

TEST(SoftRasterQuad, TexelCentresFallOnPixelCentres)
{
	// texel i has blue i; one texel per pixel copies the row exactly
	uint32_t texels[20];
	for (uint32_t i = 0; i < 20; i++)
		texels[i] = i;
	const auto exact = draw<xrgb8888, SOFT_RASTER_READING>({ quad(0, 0, 4, 1, TEXTURE_RGB32, BLEND_NONE, texels, 4, 1) }, 4, 1);
	EXPECT_EQ(exact, (buffer<xrgb8888>{ 0, 1, 2, 3 }));
	// a quad hanging 10 pixels over the left edge starts with its own first texel
	const auto cut =
		draw<xrgb8888, SOFT_RASTER_READING>({ quad(-10, 0, 10, 1, TEXTURE_RGB32, BLEND_NONE, texels, 20, 1) }, 12, 1, 0xff);
	// Columns 0 to 9 show texels 0 to 9 and not 10 to 19, so cutting the quad at the left edge
	// does not advance the texture position. Columns 10 and 11 lie past the right edge and keep
	// the fill.
	EXPECT_EQ(cut, (buffer<xrgb8888>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xff, 0xff }));
	// twice the size: each texel covers two pixels
	const auto doubled = draw<xrgb8888, SOFT_RASTER_READING>({ quad(0, 0, 8, 1, TEXTURE_RGB32, BLEND_NONE, texels, 4, 1) }, 8, 1);
	// Pixel centres 0.5 and 1.5 fall at texel positions 0.25 and 0.75, both inside texel 0.
	// Sampling at pixel corners would give the same row here; the 4 x 3 case below is the one that
	// tells them apart.
	EXPECT_EQ(doubled, (buffer<xrgb8888>{ 0, 0, 1, 1, 2, 2, 3, 3 }));
	// twice the size both ways, copied and modulated: each texel a 2 x 2 block
	const uint32_t square[4] = { 0x10, 0x20, 0x30, 0x40 };
	const auto up = draw<xrgb8888, SOFT_RASTER_READING>({ quad(0, 0, 4, 4, TEXTURE_RGB32, BLEND_NONE, square, 2, 2) }, 4, 4);
	EXPECT_EQ(up, (buffer<xrgb8888>{ 0x10, 0x10, 0x20, 0x20, 0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x40, 0x40, 0x30, 0x30,
	                                 0x40, 0x40 }));
	// Blue at 0.5 takes the modulated path, where 0x10 becomes 0x08. The middle row lands exactly
	// on texel row 1, so a step that is rounded slightly low would show row 0 there instead.
	const auto dim = draw<xrgb8888, SOFT_RASTER_READING>(
		{ quad(0, 0, 4, 3, TEXTURE_RGB32, BLEND_NONE, square, 2, 2, nullptr, { 1, 1, 1, 0.5f }) }, 4, 3);
	// row centres 0.5, 1.5 and 2.5 fall at texel rows 1/3, 1 and 5/3
	EXPECT_EQ(dim, (buffer<xrgb8888>{ 0x08, 0x08, 0x10, 0x10, 0x18, 0x18, 0x20, 0x20, 0x18, 0x18, 0x20, 0x20 }));
}

TEST(SoftRasterQuad, PaletteAddSkipsBlackEntries)
{
	// Entry 0 is black with a full top byte: pens that use it must leave the backdrop exactly as
	// it was. Entry 1 adds 127 in each channel, 0x10 + 0x7f = 0x8f.
	const uint16_t pens[4] = { 0, 1, 0, 1 };
	const uint32_t palette[2] = { 0xff000000, 0x00ffffff };
	const auto out = draw<xrgb8888, SOFT_RASTER_READING>(
		{ quad(0, 0, 4, 1, TEXTURE_PALETTE16, BLEND_ADD, pens, 4, 1, palette, { 1, 0.5f, 0.5f, 0.5f }) }, 4, 1, 0x101010);
	// 0x10 + (255 x 128 >> 8)
	EXPECT_EQ(out, (buffer<xrgb8888>{ 0x101010, 0x8f8f8f, 0x101010, 0x8f8f8f }));
}

TEST(SoftRasterQuad, BilinearFiltersBetweenTexelCentres)
{
	// draw() has no bilinear parameter, so this lambda calls the rasteriser itself. The
	// primitive's next is null, which makes it a list of one. The white fill serves as the
	// backdrop for the alpha case at the end.
	auto filtered = [](const render_primitive &prim, int width) {
		buffer<xrgb8888> out(size_t(width), 0xffffff);
		soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING, true>(&prim, out.data(), width, 1, width);
		return out;
	};
	const uint32_t ramp[4] = { 0x00, 0x80, 0x40, 0xc0 };
	// 1:1 the texels themselves
	EXPECT_EQ(filtered(quad(0, 0, 4, 1, TEXTURE_RGB32, BLEND_NONE, ramp, 4, 1), 4), (buffer<xrgb8888>{ 0x00, 0x80, 0x40, 0xc0 }));
	// doubled: pixel centres at texels 0.25, 0.75, 1.25, 1.75; the outer ones past a centre with no neighbour
	EXPECT_EQ(filtered(quad(0, 0, 4, 1, TEXTURE_RGB32, BLEND_NONE, ramp, 2, 1), 4), (buffer<xrgb8888>{ 0x00, 0x20, 0x60, 0x80 }));
	// a texture one texel wide repeats it
	EXPECT_EQ(filtered(quad(0, 0, 3, 1, TEXTURE_RGB32, BLEND_NONE, &ramp[1], 1, 1), 3), (buffer<xrgb8888>{ 0x80, 0x80, 0x80 }));
	// palette entries are filtered channel by channel, alpha included: a
	// quarter of the way to 0xff8040c0 is 0x3f201030, drawn over white by its alpha
	const uint16_t pens[2] = { 0, 1 };
	const uint32_t palette[2] = { 0x00000000, 0xff8040c0 };
	// Pixel 1 sits at texel 0.75, a quarter of the way from the first centre at 0.5 to the second
	// at 1.5. With alpha 0x3f = 63 the backdrop weighs 256 - 63 = 193, so red is (0x20 * 63 + 255
	// * 193) >> 8 = 0xc8.
	EXPECT_EQ(filtered(quad(0, 0, 4, 1, TEXTURE_PALETTE16_ALPHA, BLEND_ALPHA, pens, 2, 1, palette), 4)[1], 0xc8c4ccu);
}

// Snapshots add an ARGB32 texture whole, saturating, whatever its alpha; the
// renderers weight it by the texel alpha.
TEST(SoftRasterQuad, SnapshotsAddArgbTexturesWhole)
{
	// The three texels cover a partial alpha, a zero alpha with channels that overflow over 0x10,
	// and a full alpha. In the weighted path full alpha counts as 255 / 256, so 0x10 adds only
	// 0x0f.
	const uint32_t texels[3] = { 0x20406080, 0x00f0f0f0, 0xff102030 };
	auto added = [&](bool bilinear, prim_color color) {
		const render_primitive prim = quad(0, 0, 3, 1, TEXTURE_ARGB32, BLEND_ADD, texels, 3, 1, nullptr, color);
		buffer<xrgb8888> out(3, 0x101010);
		if (bilinear)
			soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING, true>(&prim, out.data(), 3, 1, 3);
		else
			soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(&prim, out.data(), 3, 1, 3);
		return out;
	};
	// The quad is drawn at one texel per pixel, so filtering returns the texels unchanged and only
	// the addition is under test: 0x40 + 0x10 = 0x50, and 0xf0 + 0x10 clamps to 0xff.
	EXPECT_EQ(added(true, WHITE), (buffer<xrgb8888>{ 0x507090, 0xffffff, 0x203040 }));
	// a colour scales the texel first: half of 0x40, 0x60, 0x80 for a half-transparent white
	EXPECT_EQ(added(true, { 0.5f, 1, 1, 1 })[0], 0x304050u);
	// 0x10 + 0x40 x 0x20 / 256 and so on; alpha 0 adds nothing
	EXPECT_EQ(added(false, WHITE), (buffer<xrgb8888>{ 0x181c20, 0x101010, 0x1f2f3f }));
}

/* ----- golden buffers ----- */

// One case per routine and colour path, each over a backdrop of a gradient.
struct golden_case
{
	// Written into the golden text as the heading of the case, so renaming or reordering cases
	// changes the expected files.
	const char *                  name;
	std::vector<render_primitive> prims;
	bool                          writeonly;   // also drawn by the write-only variant
};

// These sizes fix the shape of the golden text, and the bounds in golden_cases are chosen to fit
// them.
const int GW = 8, GH = 4;

struct golden_textures
{
	uint16_t pens[16];
	uint32_t palette[16];
	// One entry for each 8-bit channel value, falling from 255 to 128, so a skipped or doubled
	// lookup changes the colours visibly.
	uint32_t chantable[256];
	uint16_t rgb15[16];
	uint32_t rgb32[16];
	uint32_t argb32[16];
	uint16_t yuy[16];

	golden_textures()
	{
		for (uint32_t i = 0; i < 16; i++)
		{
			pens[i] = uint16_t(i);
			// Each term stays within its byte for i up to 15, so no channel spills into the next.
			// Alpha runs from 0 to 255 in steps of 17 and covers both extremes.
			palette[i] = ((i * 17) << 24) | ((i * 16 + 15) << 16) | ((255 - i * 13) << 8) | (i * 7 + 20);
			rgb15[i] = uint16_t((i * 2) << 10 | (31 - i) << 5 | (i * 5 % 32));
			rgb32[i] = 0x5a000000 | ((i * 16) << 16) | ((255 - i * 16) << 8) | (i * 9);
			// Alpha runs from 8 to 248, so these texels exercise partial weights only; zero alpha
			// is covered by the palette and by the separate tests.
			argb32[i] = ((i * 16 + 8) << 24) | ((200 - i * 10) << 16) | ((i * 15) << 8) | 0x80;
			// Luma rises from 16 to 226 in the high byte. Odd and even texels follow different
			// chroma ramps, so swapping the two chroma components alters the result.
			yuy[i] = uint16_t(((16 + i * 14) << 8) | ((i & 1) ? 90 + i * 8 : 160 - i * 6));
		}
		for (uint32_t i = 0; i < 256; i++)
			chantable[i] = 255 - i / 2;
	}
};

// The primitives hold pointers into t, which must therefore outlive the returned cases.
std::vector<golden_case> golden_cases(const golden_textures &t)
{
	// Three different channel factors, so mixing up red, green and blue would show.
	const prim_color tint = { 1, 0.75f, 0.5f, 0.25f };
	// Alpha 0.6 blends in the reading variant and is high enough for the write-only one to draw
	// the quad solid.
	const prim_color faded = { 0.6f, 0.9f, 0.7f, 1 };
	// Fractional bounds stretch the 4 x 4 texels to about 1.8 pixels across and squeeze them to
	// about 0.9 down, so both enlarging and shrinking steps are sampled.
	auto q = [&](int format, int blend, const void *texels, const uint32_t *palette, prim_color color) {
		return quad(0.3f, 0.2f, 7.6f, 3.7f, format, blend, texels, 4, 4, palette, color);
	};
	// The last member is false for the add and multiply cases and for those with per-texel alpha,
	// whose result depends on the pixel underneath. The blended grey case has alpha 0.45, which
	// the write-only variant treats as invisible.
	return {
		{ "plain lines", { line(0, 0, 7, 3, { 1, 0.8f, 0.4f, 0.2f }), line(7, 0, 0, 3, WHITE), line(2, 0, 3, 3, { 0.5f, 1, 1, 1 }) }, true },
		{ "antialiased lines", { line(0.5f, 0.5f, 7.2f, 2.9f, { 1, 0.9f, 0.6f, 0.3f }, 1.5f, PRIM_ANTIALIAS),
		                         line(6, 0, 4.5f, 3.8f, WHITE, 1, PRIM_ANTIALIAS) }, true },
		{ "rectangles", { rect(0.4f, 0.6f, 5.5f, 3.4f, { 1, 0.3f, 0.6f, 0.9f }), rect(3, 0, 8, 2, { 0.3f, 1, 0.2f, 0.1f }, BLEND_ALPHA),
		                  rect(1, 1, 7, 4, { 0.75f, 0.1f, 0.9f, 0.5f }, BLEND_ALPHA) }, true },
		{ "quad_pal16", { q(TEXTURE_PALETTE16, BLEND_NONE, t.pens, t.palette, WHITE) }, true },
		{ "quad_pal16 modulated", { q(TEXTURE_PALETTE16, BLEND_NONE, t.pens, t.palette, tint) }, true },
		{ "quad_pal16 blended", { q(TEXTURE_PALETTE16, BLEND_ALPHA, t.pens, t.palette, faded) }, true },
		{ "quad_pal16_add", { q(TEXTURE_PALETTE16, BLEND_ADD, t.pens, t.palette, WHITE) }, false },
		{ "quad_pal16_add modulated", { q(TEXTURE_PALETTE16, BLEND_ADD, t.pens, t.palette, faded) }, false },
		{ "quad_pal16a_alpha", { q(TEXTURE_PALETTE16_ALPHA, BLEND_ALPHA, t.pens, t.palette, WHITE) }, false },
		{ "quad_pal16a_alpha modulated", { q(TEXTURE_PALETTE16_ALPHA, BLEND_ALPHA, t.pens, t.palette, faded) }, false },
		{ "quad_rgb15", { q(TEXTURE_RGB15, BLEND_NONE, t.rgb15, nullptr, WHITE) }, true },
		{ "quad_rgb15 modulated", { q(TEXTURE_RGB15, BLEND_NONE, t.rgb15, nullptr, tint) }, true },
		{ "quad_rgb15 blended", { q(TEXTURE_RGB15, BLEND_ALPHA, t.rgb15, nullptr, faded) }, true },
		{ "quad_rgb15 table", { q(TEXTURE_RGB15, BLEND_NONE, t.rgb15, t.chantable, WHITE) }, true },
		{ "quad_rgb15 table modulated", { q(TEXTURE_RGB15, BLEND_NONE, t.rgb15, t.chantable, tint) }, true },
		{ "quad_rgb15_add", { q(TEXTURE_RGB15, BLEND_ADD, t.rgb15, nullptr, faded) }, false },
		{ "quad_rgb32", { q(TEXTURE_RGB32, BLEND_NONE, t.rgb32, nullptr, WHITE) }, true },
		{ "quad_rgb32 modulated", { q(TEXTURE_RGB32, BLEND_NONE, t.rgb32, nullptr, tint) }, true },
		{ "quad_rgb32 blended", { q(TEXTURE_RGB32, BLEND_ALPHA, t.rgb32, nullptr, faded) }, true },
		{ "quad_rgb32 blended grey", { q(TEXTURE_RGB32, BLEND_ALPHA, t.rgb32, nullptr, { 0.45f, 0.8f, 0.8f, 0.8f }) }, true },
		{ "quad_pal16 blended white", { q(TEXTURE_PALETTE16, BLEND_ALPHA, t.pens, t.palette, { 0.7f, 1, 1, 1 }) }, true },
		{ "quad_rgb32 table", { q(TEXTURE_RGB32, BLEND_NONE, t.rgb32, t.chantable, WHITE) }, true },
		{ "quad_rgb32 table blended", { q(TEXTURE_RGB32, BLEND_ALPHA, t.rgb32, t.chantable, faded) }, true },
		{ "quad_rgb32_add", { q(TEXTURE_RGB32, BLEND_ADD, t.rgb32, nullptr, WHITE) }, false },
		{ "quad_rgb32_add modulated", { q(TEXTURE_RGB32, BLEND_ADD, t.rgb32, nullptr, faded) }, false },
		{ "quad_rgb32_add table modulated", { q(TEXTURE_RGB32, BLEND_ADD, t.rgb32, t.chantable, faded) }, false },
		{ "quad_argb32_alpha", { q(TEXTURE_ARGB32, BLEND_ALPHA, t.argb32, nullptr, WHITE) }, false },
		{ "quad_argb32_alpha modulated", { q(TEXTURE_ARGB32, BLEND_ALPHA, t.argb32, nullptr, faded) }, false },
		{ "quad_argb32_alpha table", { q(TEXTURE_ARGB32, BLEND_ALPHA, t.argb32, t.chantable, WHITE) }, false },
		{ "quad_argb32_multiply", { q(TEXTURE_ARGB32, BLEND_MULTIPLY, t.argb32, nullptr, WHITE) }, false },
		{ "quad_argb32_multiply modulated", { q(TEXTURE_ARGB32, BLEND_MULTIPLY, t.argb32, nullptr, faded) }, false },
		{ "quad_argb32_multiply table", { q(TEXTURE_ARGB32, BLEND_MULTIPLY, t.argb32, t.chantable, tint) }, false },
		{ "quad_argb32_add", { q(TEXTURE_ARGB32, BLEND_ADD, t.argb32, nullptr, WHITE) }, false },
		{ "quad_argb32_add modulated", { q(TEXTURE_ARGB32, BLEND_ADD, t.argb32, nullptr, faded) }, false },
		{ "quad_argb32_add table", { q(TEXTURE_ARGB32, BLEND_ADD, t.argb32, t.chantable, WHITE) }, false },
		{ "quad_yuy16", { q(TEXTURE_YUV16, BLEND_NONE, t.yuy, nullptr, WHITE) }, true },
		{ "quad_yuy16 modulated", { q(TEXTURE_YUV16, BLEND_NONE, t.yuy, nullptr, tint) }, true },
		{ "quad_yuy16_add", { q(TEXTURE_YUV16, BLEND_ADD, t.yuy, nullptr, faded) }, false },
	};
}

template<class L>
typename L::pixel backdrop(int x, int y)
{
	// Within the 8 x 4 buffer the channels stay between 0 and 255: red ends at 224, green at 192
	// and blue falls to 119. No two pixels are alike, so a write to the wrong place is visible.
	return pixel_of<L>(uint32_t(x * 32), uint32_t(y * 64), uint32_t(255 - x * 16 - y * 8));
}

template<class L, bool R, bool B = false>
std::string golden_rows(const golden_case &c)
{
	// Linking writes to next, so it works on a copy; the same constant case is drawn again by the
	// other variants.
	std::vector<render_primitive> prims = c.prims;
	for (size_t i = 0; i + 1 < prims.size(); i++)
		prims[i].next = &prims[i + 1];
	buffer<L> pixels(GW * GH);
	for (int y = 0; y < GH; y++)
		for (int x = 0; x < GW; x++)
			pixels[size_t(y * GW + x)] = backdrop<L>(x, y);
	// Taking prims[0] without a check means that a case must hold at least one primitive.
	soft_raster_draw_list<L, R, B>(&prims[0], pixels.data(), GW, GH, GW);
	std::string text;
	char word[16];
	for (int y = 0; y < GH; y++)
	{
		text += " ";
		for (int x = 0; x < GW; x++)
		{
			// The digits follow the pixel size, four for 16-bit layouts and eight for 32-bit ones,
			// where the top byte is recorded as well. The cast gives both the unsigned argument
			// that %x expects.
			std::snprintf(word, sizeof(word), sizeof(typename L::pixel) == 2 ? " %04x" : " %08x", unsigned(pixels[size_t(y * GW + x)]));
			text += word;
		}
		text += "\n";
	}
	return text;
}

template<class L>
void expect_golden(const char *layout)
{
	// Has to be declared before the loop and live through it, because the cases point into its
	// arrays.
	const golden_textures t;
	std::string text;
	for (const golden_case &c : golden_cases(t))
	{
		text += std::string(c.name) + ":\n" + golden_rows<L, SOFT_RASTER_READING>(c);
		if (c.writeonly)
			text += std::string(c.name) + ", write-only:\n" + golden_rows<L, SOFT_RASTER_WRITE_ONLY>(c);
		// Bilinear output is recorded for this layout only. The call names xrgb8888 instead of L
		// because the branch is compiled for the other layouts too, and would otherwise
		// instantiate their bilinear variants.
		if (std::is_same<L, xrgb8888>::value)
			text += std::string(c.name) + ", bilinear:\n" + golden_rows<xrgb8888, SOFT_RASTER_READING, true>(c);
	}
	const std::string path = GOLDEN_DIR + "rendersw_" + layout + ".txt";
	EXPECT_EQ(text, golden_expect(path, text)) << path;
}

// The string picks the golden file and has to name the same layout as the template argument; the
// words differ between layouts in channel order and width.
TEST(SoftRasterGolden, Xrgb8888) { expect_golden<xrgb8888>("xrgb8888"); }
TEST(SoftRasterGolden, Xbgr8888) { expect_golden<xbgr8888>("xbgr8888"); }
TEST(SoftRasterGolden, Rgb565) { expect_golden<rgb565>("rgb565"); }
TEST(SoftRasterGolden, Rgb555) { expect_golden<rgb555>("rgb555"); }

} // namespace
