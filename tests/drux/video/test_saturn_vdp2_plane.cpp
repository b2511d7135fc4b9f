// Saturn VDP2 planes on a state of the test's own: the record each plane's
// registers give, the rules that switch planes off, the windows, and the
// cell and bitmap renderers against pictures computed here dot by dot from
// the same VRAM, colour RAM and registers.
#include "drux/video/saturn_vdp2_plane.h"

#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 320, H = 224;
constexpr uint16_t BACK = 0x2108;    // what the destination holds before a drawing
constexpr uint32_t NAMES = 0x40000;  // pattern-name tables start here, characters below

// the colour-RAM colour of pen i (red lowest), never 0
uint16_t colour_of(uint32_t i)
{
	return uint16_t(((i * 0x2A5u + 0x1234u) & 0x7FFF) | 0x0401);
}

// a colour with red lowest as a screen pixel (red highest)
uint16_t pixel_of(uint32_t w)
{
	return uint16_t((w & 0x1F) << 10 | (w & 0x3E0) | ((w >> 10) & 0x1F));
}

uint16_t pen_pixel(uint32_t i)
{
	return pixel_of(colour_of(i & 0x7FF));
}

// VRAM, colour RAM and registers of a test, with a copy of VRAM that the
// expected pictures read.
struct vdp2
{
	std::unique_ptr<stv_vdp2_state> s{ new stv_vdp2_state };
	std::unique_ptr<stv_vdp2_plane_state> ps{ new stv_vdp2_plane_state };
	std::vector<uint8_t> mem = std::vector<uint8_t>(STV_VDP2_VRAM_BYTES, 0);
	bitmap_t bitmap{ W, H, BITMAP_FORMAT_RGB15 };

	vdp2()
	{
		stv_vdp2_state_reset(s.get());
		stv_vdp2_plane_state_reset(ps.get());
		for (uint32_t i = 0; i < 1024; i++)  // colour-RAM mode 0: pens 0-2047
			stv_vdp2_write_cram(s.get(), i, uint32_t(colour_of(2 * i)) << 16 | colour_of(2 * i + 1), 0xFFFFFFFF);
		reg(0x010, 0x0123);  // name and character accesses for every plane
		reg(0x012, 0x4567);
		for (uint32_t off = 0x014; off < 0x020; off += 2)
			reg(off, 0xFFFF);
		clear();
	}

	void reg(uint32_t off, uint16_t value)
	{
		const bool low = off & 2;
		stv_vdp2_write_regs(s.get(), off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
	}
	// plane 0's scroll and zoom
	void scroll_zoom(int16_t sx, int16_t sy, uint32_t zx, uint32_t zy)
	{
		reg(0x070, uint16_t(sx));
		reg(0x074, uint16_t(sy));
		reg32(0x078, zx);
		reg32(0x07C, zy);
	}
	void reg32(uint32_t off, uint32_t value)
	{
		reg(off, uint16_t(value >> 16));
		reg(off + 2, uint16_t(value));
	}
	void byte(uint32_t a, uint8_t v)
	{
		a &= STV_VDP2_VRAM_BYTES - 1;
		mem[a] = v;
		const int shift = 8 * (3 - int(a & 3));
		stv_vdp2_write_vram(s.get(), a >> 2, uint32_t(v) << shift, 0xFFu << shift);
	}
	void word16(uint32_t a, uint16_t v)
	{
		byte(a, uint8_t(v >> 8));
		byte(a + 1, uint8_t(v));
	}
	void word32(uint32_t a, uint32_t v)
	{
		word16(a, uint16_t(v >> 16));
		word16(a + 2, uint16_t(v));
	}
	// pseudo-random bytes over [a, a + n), with zeros among them
	void noise(uint32_t a, uint32_t n, uint32_t seed)
	{
		uint32_t x = seed * 2654435761u + 1;
		for (uint32_t i = 0; i < n; i++)
		{
			x = x * 1103515245u + 12345u;
			const uint8_t v = uint8_t(x >> 16);
			byte(a + i, (v & 0x0F) == 3 ? uint8_t(v & 0xF0) : (v & 0xF0) == 0x30 ? uint8_t(v & 0x0F) : v);
		}
	}
	uint8_t m8(uint32_t a) const { return mem[a & (STV_VDP2_VRAM_BYTES - 1)]; }
	uint16_t m16(uint32_t a) const { return uint16_t(m8(a) << 8 | m8(a + 1)); }

	void clear()
	{
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				at(x, y) = BACK;
	}
	uint16_t &at(int x, int y) { return static_cast<uint16_t *>(bitmap.base)[y * bitmap.rowpixels + x]; }

	stv_vdp2_plane &plane() { return ps->plane; }
	void fill(int layer) { stv_vdp2_fill_plane(s.get(), &ps->plane, layer); }
	void draw(const rectangle &clip = { 0, W - 1, 0, H - 1 }) { stv_vdp2_draw_plane(s.get(), ps.get(), &bitmap, &clip); }
	void draw_layer(int layer, const rectangle &clip = { 0, W - 1, 0, H - 1 })
	{
		fill(layer);
		draw(clip);
	}
};

// Counts the dots that differ from expect(x, y) and reports the first few.
template <typename F> int picture_differences(vdp2 &v, F expect, const std::string &what)
{
	int bad = 0;
	for (int y = 0; y < H; y++)
		for (int x = 0; x < W; x++)
		{
			const uint16_t want = expect(x, y), got = v.at(x, y);
			if (want != got && ++bad <= 3)
				ADD_FAILURE() << what << ": dot (" << x << ", " << y << ") is " << std::hex << got << ", expected "
				              << want;
		}
	return bad;
}

/* ----- set-up ----- */

TEST(SaturnVdp2Plane, EachPlaneTakesItsOwnRegisterFields)
{
	vdp2 v;
	v.reg(0x000, 0x8080);  // single-density interlace: line-scroll intervals doubled
	v.reg(0x020, 0x1D1F);  // all five on; pen 0 opaque on planes 0, 2, 3 and the rotation plane
	v.reg(0x028, 0x2D0F);  // plane 0: 16x16 bitmap size 3 depth 0; plane 1: 16x16 cells, bitmap size 3, depth 2
	v.reg(0x02A, 0x6311);  // plane 2 16x16; plane 3 16x16; rotation: 16x16, bitmap, depth 6
	v.reg(0x02C, 0x0503);
	v.reg(0x030, 0xC0E5);
	v.reg(0x032, 0x8021);
	v.reg(0x034, 0x4002);
	v.reg(0x036, 0x0003);
	v.reg(0x038, 0x80FF);
	v.reg(0x03A, 0x00E4);  // sizes 0, 1, 2, 3
	v.reg(0x03C, 0x4321);
	v.reg(0x040, 0x0201);
	v.reg(0x042, 0x0403);
	v.reg(0x044, 0x0605);
	v.reg(0x046, 0x0807);
	v.reg(0x048, 0x0A09);
	v.reg(0x04A, 0x0C0B);
	v.reg(0x04C, 0x0E0D);
	v.reg(0x04E, 0x100F);
	v.reg(0x070, 0xFFFE);
	v.reg(0x074, 0x0010);
	v.reg(0x078, 0x0001);
	v.reg(0x07A, 0x80FF);
	v.reg(0x07C, 0x0000);
	v.reg(0x07E, 0x4000);
	v.reg(0x080, 5);
	v.reg(0x084, 6);
	v.reg(0x088, 0x0000);
	v.reg(0x08A, 0x8000);
	v.reg(0x08C, 0x0002);
	v.reg(0x08E, 0x0000);
	v.reg(0x090, 7);
	v.reg(0x092, 8);
	v.reg(0x094, 9);
	v.reg(0x096, 10);
	v.reg(0x09A, 0x3E1A);  // plane 0: X scroll, zoom, interval 2; plane 1: X, Y, zoom, interval 8
	v.reg32(0x0A0, 0x00012346);
	v.reg32(0x0A4, 0xFFFFFFFF);
	v.reg(0x0D0, 0x0803);
	v.reg(0x0D2, 0x8F02);
	v.reg(0x0D4, 0x000A);
	v.reg(0x0E4, 0x7531);
	v.reg(0x0E6, 0x0006);
	v.reg(0x0EC, 0x0015);  // colour calculation on planes 0, 2 and the rotation plane
	v.reg(0x108, 0x1F00);
	v.reg(0x10A, 0x0010);
	v.reg(0x10C, 0x001F);
	v.reg(0x110, 0x001F);
	v.reg(0x112, 0x0012);
	v.reg(0x114, 0x0001);
	v.reg(0x11A, 0x0100);

	stv_vdp2_plane want[5] = {};
	auto &p0 = want[0];
	p0.enabled = 1, p0.colour_calculation = 1, p0.alpha = 255, p0.cell_size = 1, p0.bitmap = 1, p0.bitmap_size = 3;
	p0.bitmap_palette = 3, p0.bitmap_map = 1, p0.map_count = 4, p0.one_word_names = 1;
	p0.character_number_mode = 1, p0.supplementary_palette = 7, p0.supplementary_character = 5;
	p0.scroll_x = -2, p0.scroll_y = 0x10, p0.zoom_x = 0x18000, p0.zoom_y = 0x4000;
	p0.line_scroll_x = 1, p0.line_zoom = 1, p0.line_scroll_interval = 4, p0.line_table = 0x12346 * 2;
	p0.colour_ram_offset = 1, p0.colour_offset = 1, p0.window_control = 0x12, p0.layer = 0;
	const uint16_t maps0[4] = { 0x41, 0x42, 0x43, 0x44 };
	std::copy(maps0, maps0 + 4, p0.map);

	auto &p1 = want[1];
	p1.enabled = 1, p1.transparency = 1, p1.colour_depth = 2, p1.cell_size = 1, p1.bitmap_size = 3;
	p1.bitmap_palette = 5, p1.bitmap_map = 2, p1.map_count = 4, p1.one_word_names = 1;
	p1.supplementary_palette = 1, p1.supplementary_character = 1;
	p1.scroll_x = 5, p1.scroll_y = 6, p1.zoom_x = 0x8000, p1.zoom_y = 0x20000;
	p1.line_scroll_x = 1, p1.line_scroll_y = 1, p1.line_zoom = 1, p1.line_scroll_interval = 16;
	p1.line_table = 0x3FFFE * 2, p1.plane_size = 1, p1.colour_ram_offset = 3, p1.colour_offset = 3;
	p1.window_control = 0x04, p1.layer = 1;
	const uint16_t maps1[4] = { 0x85, 0x86, 0x87, 0x88 };
	std::copy(maps1, maps1 + 4, p1.map);

	auto &p2 = want[2];
	p2.enabled = 1, p2.colour_calculation = 1, p2.alpha = 15 * 255 / 31, p2.cell_size = 1, p2.map_count = 4;
	p2.character_number_mode = 1, p2.supplementary_character = 2, p2.scroll_x = 7, p2.scroll_y = 8;
	p2.zoom_x = p2.zoom_y = 0x10000, p2.plane_size = 2, p2.colour_ram_offset = 5, p2.colour_offset = 1;
	p2.window_control = 0x02, p2.layer = 2;
	const uint16_t maps2[4] = { 0xC9, 0xCA, 0xCB, 0xCC };
	std::copy(maps2, maps2 + 4, p2.map);

	auto &p3 = want[3];
	p3.enabled = 1, p3.cell_size = 1, p3.map_count = 4, p3.supplementary_character = 3, p3.scroll_x = 9;
	p3.scroll_y = 10, p3.zoom_x = p3.zoom_y = 0x10000, p3.plane_size = 3, p3.colour_ram_offset = 7;
	p3.colour_offset = 1, p3.window_control = 0x37, p3.layer = 3;
	const uint16_t maps3[4] = { 0x10D, 0x10E, 0x10F, 0x110 };
	std::copy(maps3, maps3 + 4, p3.map);

	auto &r = want[4];  // map, plane size and bitmap map come with the parameter set
	r.enabled = 1, r.colour_calculation = 1, r.alpha = 0, r.colour_depth = 6, r.cell_size = 1, r.bitmap = 1;
	r.bitmap_palette = 3, r.map_count = 16, r.one_word_names = 1, r.supplementary_palette = 7;
	r.supplementary_character = 0x1F, r.zoom_x = r.zoom_y = 0x10000, r.colour_ram_offset = 6, r.colour_offset = 3;
	r.window_control = 0x06, r.layer = STV_VDP2_ROTATION_LAYER;

	const int layers[5] = { 0, 1, 2, 3, STV_VDP2_ROTATION_LAYER };
	for (int i = 0; i < 5; i++)
	{
		v.fill(layers[i]);
		const stv_vdp2_plane &got = v.plane();
		EXPECT_TRUE(got == want[i]) << "layer " << layers[i];
		// the fields one by one, to name the one that differs
		EXPECT_EQ(got.transparency, want[i].transparency) << i;
		EXPECT_EQ(got.alpha, want[i].alpha) << i;
		EXPECT_EQ(got.colour_depth, want[i].colour_depth) << i;
		EXPECT_EQ(got.map[0], want[i].map[0]) << i;
		EXPECT_EQ(got.map[3], want[i].map[3]) << i;
		EXPECT_EQ(got.zoom_x, want[i].zoom_x) << i;
		EXPECT_EQ(got.zoom_y, want[i].zoom_y) << i;
		EXPECT_EQ(got.line_scroll_interval, want[i].line_scroll_interval) << i;
		EXPECT_EQ(got.line_table, want[i].line_table) << i;
		EXPECT_EQ(got.colour_offset, want[i].colour_offset) << i;
		EXPECT_EQ(got.window_control, want[i].window_control) << i;
	}
}

TEST(SaturnVdp2Plane, PlanesSwitchOffWithoutTheirVramAccessesOrBesideADeepPlane)
{
	struct reg_write { uint32_t off; uint16_t value; };
	struct
	{
		const char *what;
		std::vector<reg_write> regs;
		int layer;
		bool enabled;
	} cases[] = {
		{ "cell plane 0 with its character code only", { { 0x010, 0x4FFF }, { 0x012, 0xFFFF } }, 0, false },
		{ "bitmap plane 0 with its character code only", { { 0x010, 0x4FFF }, { 0x012, 0xFFFF }, { 0x028, 0x0002 } }, 0,
		  true },
		{ "plane 1 with codes 1 and 5 anywhere", { { 0x010, 0xFFFF }, { 0x012, 0xFFFF }, { 0x01C, 0xF1FF }, { 0x01E, 0xFF5F } },
		  1, true },
		{ "plane 3 with its codes in the last pattern", { { 0x010, 0x0120 }, { 0x012, 0x4560 }, { 0x01C, 0x37FF } }, 3,
		  true },
		{ "plane 3 without codes 3 and 7", { { 0x010, 0x0120 }, { 0x012, 0x4560 } }, 3, false },
		{ "all codes 0xF, plane 2", { { 0x010, 0xFFFF }, { 0x012, 0xFFFF } }, 2, false },
		{ "all codes 0xF, rotation plane", { { 0x010, 0xFFFF }, { 0x012, 0xFFFF } }, STV_VDP2_ROTATION_LAYER, true },
		{ "plane 0 at depth 3 hides plane 2", { { 0x028, 0x0030 } }, 2, false },
		{ "plane 0 at depth 4 hides plane 2", { { 0x028, 0x0040 } }, 2, false },
		{ "plane 0 at depth 2 leaves plane 2", { { 0x028, 0x0020 } }, 2, true },
		{ "plane 1 at depth 3 hides plane 3", { { 0x028, 0x3000 } }, 3, false },
		{ "plane 1 at depth 3 leaves plane 2", { { 0x028, 0x3000 } }, 2, true },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		v.reg(0x020, 0x001F);
		for (const auto &r : c.regs)
			v.reg(r.off, r.value);
		v.fill(c.layer);
		EXPECT_EQ(v.plane().enabled, c.enabled ? 1 : 0) << c.what;
	}
}

TEST(SaturnVdp2Plane, AColourOffsetOfZeroIsNoOffset)
{
	struct
	{
		uint16_t select;
		uint16_t a[3], b[3];
		uint8_t want;
	} cases[] = {
		{ 0, { 0, 0, 0 }, { 5, 5, 5 }, 0 },
		{ 0, { 0x100, 0, 0 }, { 0, 0, 0 }, 1 },     // -256 is not zero
		{ 0, { 0, 0, 0x001 }, { 0, 0, 0 }, 1 },
		{ 0, { 0xFE00, 0, 0 }, { 0, 0, 0 }, 0 },    // bits above 8 are not looked at
		{ 1, { 5, 5, 5 }, { 0, 0, 0 }, 0 },
		{ 1, { 0, 0, 0 }, { 0, 0x1FF, 0 }, 3 },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		v.reg(0x110, 0x0001);
		v.reg(0x112, c.select);
		for (int k = 0; k < 3; k++)
		{
			v.reg(0x114 + 2 * k, c.a[k]);
			v.reg(0x11A + 2 * k, c.b[k]);
		}
		v.fill(0);
		EXPECT_EQ(v.plane().colour_offset, c.want) << c.select << " " << c.a[0] << " " << c.b[1];
	}
}

TEST(SaturnVdp2Plane, RatiosAlphasIntervalsAndRotationSets)
{
	const struct { uint16_t ratio; uint8_t alpha; } ratios[] = { { 0, 255 }, { 31, 0 }, { 16, 123 }, { 0x3F, 0 } };
	for (const auto &c : ratios)
	{
		vdp2 v;
		v.reg(0x0EC, 0x0001);
		v.reg(0x108, c.ratio);
		v.fill(0);
		EXPECT_EQ(v.plane().alpha, c.alpha) << c.ratio;
	}

	const struct { uint16_t tvmode, field; uint8_t lines; } intervals[] = {
		{ 0x0000, 0, 1 }, { 0x0000, 1, 2 }, { 0x0000, 3, 8 }, { 0x0080, 1, 4 }, { 0x00C0, 1, 2 }, { 0x0040, 1, 2 },
	};
	for (const auto &c : intervals)
	{
		vdp2 v;
		v.reg(0x000, c.tvmode);
		v.reg(0x09A, uint16_t(c.field << 12));
		v.fill(1);
		EXPECT_EQ(v.plane().line_scroll_interval, c.lines) << std::hex << c.tvmode << " " << c.field;
	}

	const struct { uint16_t mode; std::vector<int> sets; } modes[] = {
		{ 0, { 1 } }, { 1, { 2 } }, { 2, { 2, 1 } }, { 3, { 1 } },
	};
	for (const auto &c : modes)
	{
		vdp2 v;
		v.reg(0x0B0, uint16_t(0xFFFC | c.mode));
		int sets[2];
		const int n = stv_vdp2_rotation_sets(v.s.get(), sets);
		EXPECT_EQ(std::vector<int>(sets, sets + n), c.sets) << c.mode;
	}
}

TEST(SaturnVdp2Plane, EachSetUpEntryDrawsItsOwnPlaneOfTheMachinesState)
{
	void (*const setups[4])(running_machine *, bitmap_t *, const rectangle *) = {
		stv_vdp2_setup_plane0, stv_vdp2_setup_plane1, stv_vdp2_setup_plane2, stv_vdp2_setup_plane3,
	};
	const uint32_t scroll_x[4] = { 0x070, 0x080, 0x090, 0x094 };
	const rectangle clip = { 0, W - 1, 0, H - 1 };
	stv_vdp2_state *s = &stv_vdp2;
	std::vector<uint16_t> pictures[4];
	for (int n = 0; n < 4; n++)
	{
		stv_vdp2_state_reset(s);
		vdp2 v;   // the same registers and VRAM on a state of the test's own
		v.noise(0, 0x2000, 5);   // character 0 and more; every name (at 0x20000) is character 0
		for (uint32_t off = 0x040; off < 0x050; off += 2)
			v.reg(off, 0x0808);
		for (int i = 0; i < 4; i++)
			v.reg(scroll_x[i], uint16_t(3 * i + 1));
		for (uint32_t zoom : { 0x078, 0x07C, 0x088, 0x08C })  // planes 0 and 1 unscaled
			v.reg(zoom, 1);
		v.reg(0x020, 0x000F);
		*s = *v.s;
		bitmap_t machine_bitmap(W, H, BITMAP_FORMAT_RGB15);
		for (int y = 0; y < H; y++)
			std::fill_n(static_cast<uint16_t *>(machine_bitmap.base) + y * machine_bitmap.rowpixels, W, BACK);
		setups[n](nullptr, &machine_bitmap, &clip);
		EXPECT_EQ(stv_vdp2_planes.plane.layer, n);
		v.draw_layer(n);
		const uint16_t *drawn = static_cast<const uint16_t *>(machine_bitmap.base);
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				pictures[n].push_back(drawn[y * machine_bitmap.rowpixels + x]);
		int differences = 0;
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				differences += pictures[n][size_t(y * W + x)] != v.at(x, y);
		EXPECT_EQ(differences, 0) << "plane " << n;
	}
	for (int n = 1; n < 4; n++)
		EXPECT_NE(pictures[n], pictures[n - 1]) << n;
	stv_vdp2_state_reset(s);
}

/* ----- windows ----- */

TEST(SaturnVdp2Plane, WindowRectanglesFollowTheHorizontalResolution)
{
	const struct { uint16_t tvmode, start_x, end_x; int32_t sx, ex; } cases[] = {
		{ 0x0000, 0x0040, 0x027F, 32, 319 },   // 320 dots: halved
		{ 0x0001, 0x0041, 0x02BF, 32, 351 },
		{ 0x0002, 0x0440, 0x027F, 0x040, 0x27F },   // 640 dots: 10 bits
		{ 0x0005, 0x0240, 0x0361, 0x040, 0x161 },   // exclusive 352: 9 bits
		{ 0x0006, 0x0120, 0x013F, 0x240, 0x27E },   // exclusive 640: 9 bits doubled
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		v.reg(0x000, c.tvmode);
		v.reg(0x0C8, c.start_x);
		v.reg(0x0CA, 0x0C05);
		v.reg(0x0CC, c.end_x);
		v.reg(0x0CE, 0x00E0);
		int32_t sx, ex, sy, ey;
		stv_vdp2_window_rect(v.s.get(), 1, sx, ex, sy, ey);
		EXPECT_EQ(sx, c.sx) << std::hex << c.tvmode;
		EXPECT_EQ(ex, c.ex) << std::hex << c.tvmode;
		EXPECT_EQ(sy, 0x005);
		EXPECT_EQ(ey, 0x0E0);
	}
}

// Window 0 at (10, 10)-(20, 20) and window 1 at (100, 50)-(150, 80), in a
// 640-dot mode where X registers are dots.
void set_windows(vdp2 &v)
{
	v.reg(0x000, 0x0002);
	const uint16_t w[8] = { 10, 10, 20, 20, 100, 50, 150, 80 };
	for (int i = 0; i < 8; i++)
		v.reg(0x0C0 + 2 * i, w[i]);
}

TEST(SaturnVdp2Plane, WindowsHideInsideOrOutsideTheirRectangles)
{
	const struct { uint8_t control_byte; int32_t x, y; int masked; } cases[] = {
		{ 0x00, 15, 15, 0 },   // no window on
		{ 0x02, 10, 15, 0 },   // window 0, area inside: the border stays
		{ 0x02, 11, 15, 1 },
		{ 0x02, 15, 20, 0 },
		{ 0x02, 30, 15, 0 },
		{ 0x03, 10, 15, 0 },   // area outside
		{ 0x03, 9, 15, 1 },
		{ 0x03, 20, 20, 0 },
		{ 0x03, 21, 20, 1 },
		{ 0x03, 15, 21, 1 },
		{ 0x08, 120, 60, 1 },  // window 1 inside
		{ 0x08, 15, 15, 0 },
		{ 0x0C, 15, 15, 1 },   // window 1 outside
		{ 0x0C, 100, 80, 0 },
		{ 0x8F, 15, 15, 1 },   // both outside, AND bit set: still the OR
		{ 0x8F, 120, 60, 1 },
		{ 0x8F, 5, 5, 1 },
		{ 0x8E, 15, 15, 1 },   // window 0 inside, window 1 outside
		{ 0x8E, 5, 5, 1 },
		{ 0x8E, 120, 60, 0 },
		{ 0x20, 9, 15, 0 },    // the sprite window alone is not applied
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		set_windows(v);
		v.reg(0x0D0, c.control_byte);
		v.fill(0);
		EXPECT_EQ(stv_vdp2_window_masked(v.s.get(), &v.plane(), c.x, c.y), c.masked)
		    << std::hex << int(c.control_byte) << std::dec << " at " << c.x << "," << c.y;
	}

	// only a single window with its area outside narrows a clip
	const struct { uint8_t control; rectangle clip; } clips[] = {
		{ 0x12, { 10, 20, 10, 20 } },
		{ 0x24, { 100, 150, 50, 80 } },
		{ 0x13, { 0, 319, 0, 223 } },
		{ 0x16, { 0, 319, 0, 223 } },
		{ 0x02, { 0, 319, 0, 223 } },
	};
	for (const auto &c : clips)
	{
		vdp2 v;
		set_windows(v);
		rectangle clip = { 0, 319, 0, 223 };
		stv_vdp2_window_clip(v.s.get(), c.control, clip);
		EXPECT_EQ(clip.min_x, c.clip.min_x) << std::hex << int(c.control);
		EXPECT_EQ(clip.max_x, c.clip.max_x) << std::hex << int(c.control);
		EXPECT_EQ(clip.min_y, c.clip.min_y) << std::hex << int(c.control);
		EXPECT_EQ(clip.max_y, c.clip.max_y) << std::hex << int(c.control);
	}
}

/* ----- cell planes ----- */

constexpr uint16_t OFFSET_R = 0x040, OFFSET_G = 0x1E0, OFFSET_B = 0x000;  // +64, -32, 0

int offset_a(int c8, uint16_t o)
{
	return std::min(255, std::max(0, c8 + (o & 0xFF) - ((o & 0x100) ? 256 : 0)));
}

// a colour with red lowest through offset A, as a pixel; palette colours
// are widened to 8 bits first, direct ones multiplied by 8
uint16_t offset_pixel(uint32_t w, bool palette)
{
	auto widen = [palette](uint32_t v) { return palette ? int(v << 3 | v >> 2) : int(v * 8); };
	const int r = offset_a(widen(w & 0x1F), OFFSET_R) >> 3, g = offset_a(widen((w >> 5) & 0x1F), OFFSET_G) >> 3,
	          b = offset_a(widen((w >> 10) & 0x1F), OFFSET_B) >> 3;
	return uint16_t(r << 10 | g << 5 | b);
}


// A scroll plane 0 of cells whose names the test places in VRAM by the
// map's layout, and whose picture it computes from the same names.
struct cell_case
{
	const char *what;
	bool big;             // 16x16 characters
	bool one_word;
	int depth;            // 0, 1 or 3
	int plane_size;
	uint32_t zoom_x, zoom_y;
	int16_t scroll_x, scroll_y;
	bool opaque;          // pen 0 drawn
	int colour_calc;      // 0 off, 1 blend, 2 add
	uint32_t chr_base;    // of the character numbers
	int line_scroll;      // 0 off; else X and Y tables with interval field line_scroll - 1
	bool line_zoom;       // and an X zoom table
	bool offset;          // colour offset A
};

// colour offset A on plane 0, with the palette's offset banks rebuilt
void set_offset_a(vdp2 &v)
{
	v.reg(0x110, 1);
	v.reg(0x114, OFFSET_R);
	v.reg(0x116, OFFSET_G);
	v.reg(0x118, OFFSET_B);
	stv_vdp2_rebuild_offset_banks(v.s.get());
}

struct cell_plane
{
	const cell_case &c;
	int side, dots, step, across, down;   // page side in characters, character dots, cell step, map in characters

	explicit cell_plane(const cell_case &cc) : c(cc)
	{
		side = c.big ? 32 : 64;
		dots = c.big ? 16 : 8;
		step = c.depth == 3 ? 4 : c.depth == 1 ? 2 : 1;
		across = 2 * (c.plane_size & 1 ? 2 : 1) * 512 / dots;
		down = 2 * (c.plane_size & 2 ? 2 : 1) * 512 / dots;
	}
	// the name of map character (col, row)
	uint32_t character(int col, int row) const
	{
		const uint32_t n = uint32_t(col * 7 + row * 13) % 300;
		if (c.one_word)
			return c.big ? 4 * (4 + n) : 16 + n;  // 16x16 one-word names count in fours
		return (c.chr_base + n * uint32_t(step * (c.big ? 4 : 1))) & 0x7FFF;
	}
	uint32_t palette(int col, int row) const  // in codes of 16 colours
	{
		const uint32_t k = uint32_t(col + 3 * row) % 8;
		return c.depth == 1 ? 16 * k : c.one_word ? k : 2 * k + 1;
	}
	// flips, where the plane is not shrunk that way (a shrunk flipped cell samples other dots)
	int flip_x(int col, int row) const { return c.zoom_x <= 0x10000 ? (col ^ row) & 1 : 0; }
	int flip_y(int col, int row) const { return c.zoom_y <= 0x10000 ? ((col >> 1) ^ (row >> 2)) & 1 : 0; }

	void write(vdp2 &v) const
	{
		v.noise(0, NAMES, 1);
		const uint32_t page_bytes = uint32_t(side * side * (c.one_word ? 2 : 4));
		const bool wide = c.plane_size & 1, high = c.plane_size & 2;
		const uint32_t plane_bytes = page_bytes * (wide ? 2 : 1) * (high ? 2 : 1);
		// the map values giving planes at NAMES + k * plane_bytes
		const int shift = c.plane_size == 0 ? 0 : c.plane_size == 1 ? 1 : 2;
		uint32_t value[4];
		for (int k = 0; k < 4; k++)
			value[k] = (NAMES / plane_bytes + k) << shift;
		ASSERT_EQ(value[0] >> 6, value[3] >> 6) << c.what;
		v.reg(0x03C, uint16_t(value[0] >> 6));
		v.reg(0x040, uint16_t((value[1] & 0x3F) << 8 | (value[0] & 0x3F)));
		v.reg(0x042, uint16_t((value[3] & 0x3F) << 8 | (value[2] & 0x3F)));

		for (int row = 0; row < down; row++)
			for (int col = 0; col < across; col++)
			{
				const int per_plane_x = side * (wide ? 2 : 1), per_plane_y = side * (high ? 2 : 1);
				const int plane = (col / per_plane_x) % 2 + 2 * ((row / per_plane_y) % 2);
				const int page = (wide ? (col / side) & 1 : 0) + 2 * (high ? (row / side) & 1 : 0);
				const uint32_t index = uint32_t((row % side) * side + col % side);
				const uint32_t a = NAMES + uint32_t(plane) * plane_bytes + uint32_t(page) * page_bytes;
				const uint32_t chr = character(col, row), pal = palette(col, row);
				const int fx = flip_x(col, row), fy = flip_y(col, row);
				if (c.one_word)
				{
					const uint32_t number = c.big ? chr >> 2 : chr;
					const uint32_t pal_bits = c.depth == 1 ? pal / 16 : pal;
					v.word16(a + 2 * index, uint16_t(number | fx << 10 | fy << 11 | pal_bits << 12));
				}
				else
					v.word32(a + 4 * index, chr | pal << 16 | uint32_t(fx) << 30 | uint32_t(fy) << 31);
			}

		v.reg(0x020, c.opaque ? 0x0101 : 0x0001);
		v.reg(0x028, uint16_t((c.big ? 1 : 0) | c.depth << 4));
		v.reg(0x030, c.one_word ? 0x8000 : 0x0000);
		v.reg(0x03A, uint16_t(c.plane_size));
		v.scroll_zoom(c.scroll_x, c.scroll_y, c.zoom_x, c.zoom_y);
		v.reg(0x0EC, c.colour_calc == 0 ? 0 : c.colour_calc == 1 ? 0x0001 : 0x0101);
		v.reg(0x108, 10);
		if (c.offset)
			set_offset_a(v);
		if (c.line_scroll)
		{
			v.reg(0x09A, uint16_t((c.line_zoom ? 0xE : 0x6) | (c.line_scroll - 1) << 4));
			v.reg32(0x0A0, 0x30000 / 2);
			const uint32_t entry = c.line_zoom ? 12 : 8;
			for (int k = 0; k < H; k++)
			{
				v.word32(0x30000 + entry * uint32_t(k), uint32_t(line_x(k)) << 16 & 0x7FFFF00);
				v.word32(0x30004 + entry * uint32_t(k), uint32_t(line_y(k)) << 16 & 0x7FFFF00);
				if (c.line_zoom)
					v.word32(0x30008 + entry * uint32_t(k), line_zoom_of(k));
			}
		}
	}
	int interval() const { return 1 << (c.line_scroll - 1); }
	int line_x(int k) const { return (k * 7) % 50 - 20; }
	int line_y(int k) const { return k * interval() + (k / 5) * 30 - 40; }  // plain advance, a step every 5 entries
	uint32_t line_zoom_of(int k) const { return (k / 3) & 1 ? 0x8000 : 0x10000; }

	uint16_t expect(int x, int y, uint16_t under) const
	{
		int mx = c.scroll_x + int((int64_t(x) * c.zoom_x) >> 16);
		int my = c.scroll_y + int((int64_t(y) * c.zoom_y) >> 16);
		if (c.line_scroll)
		{
			if (c.line_zoom)
				mx = c.scroll_x + int((int64_t(x) * line_zoom_of(y / interval())) >> 16);
			mx += line_x(y / interval());
			my = c.scroll_y + line_y(y / interval()) + y % interval();
		}
		const int map_w = across * dots, map_h = down * dots;
		mx &= map_w - 1;
		my &= map_h - 1;
		const int col = mx / dots, row = my / dots;
		int dx = mx % dots, dy = my % dots;
		if (flip_x(col, row))
			dx = dots - 1 - dx;
		if (flip_y(col, row))
			dy = dots - 1 - dy;
		uint32_t chr = character(col, row);
		if (c.depth == 1 && chr == 0x7FFF)
			chr = 0x7FFE;   // the last 256-colour cell would run past the top
		const uint32_t cell = chr + uint32_t(step * ((dx / 8) + 2 * (dy / 8)));
		dx %= 8, dy %= 8;
		uint16_t pixel;
		if (c.depth == 3)
		{
			const uint16_t w = m16(cell * 32 + uint32_t(dy) * 16 + uint32_t(dx) * 2);
			if (!(w & 0x8000) && !c.opaque)
				return under;
			pixel = pixel_of(w);
		}
		else
		{
			uint32_t value;
			if (c.depth == 1)
				value = m8(cell * 32 + uint32_t(dy) * 8 + uint32_t(dx));
			else
				value = (m8(cell * 32 + uint32_t(dy) * 4 + uint32_t(dx) / 2) >> (dx & 1 ? 0 : 4)) & 15;
			if (!value && (!c.opaque || c.colour_calc))
				return under;
			const uint32_t pal = palette(col, row);
			const uint32_t pen = c.depth == 1 ? (pal / 16) * 256 + value : pal * 16 + value;
			pixel = c.offset ? offset_pixel(colour_of(pen), true) : pen_pixel(pen);
		}
		if (c.colour_calc == 1)
			return stv_vdp2_blend_pixel(under, pixel, uint8_t(21 * 255 / 31));
		if (c.colour_calc == 2)
			return stv_vdp2_add_pixel(under, pixel);
		return pixel;
	}
	const vdp2 *mem = nullptr;
	uint8_t m8(uint32_t a) const { return mem->m8(a); }
	uint16_t m16(uint32_t a) const { return mem->m16(a); }
};

void expect_cell_picture(const cell_case &c)
{
	vdp2 v;
	cell_plane model(c);
	model.mem = &v;
	model.write(v);
	v.draw_layer(0);
	EXPECT_EQ(picture_differences(v, [&](int x, int y) { return model.expect(x, y, BACK); }, c.what), 0);
}

TEST(SaturnVdp2Plane, CellPlanesMatchTheirMapsDotByDot)
{
	const cell_case cases[] = {
		// what                                   big    1word  depth size zoom x   zoom y   scroll       opaque cc
		{ "8x8 two-word names with flips",         false, false, 0, 0, 0x10000, 0x10000, 37, 1000, false, 0, 16, 0 },
		{ "pen 0 opaque",                          false, false, 0, 0, 0x10000, 0x10000, -3, 5, true, 0, 16, 0 },
		{ "256 colours, plane size 1",             false, false, 1, 1, 0x10000, 0x10000, 1500, 7, false, 0, 32, 0 },
		{ "one-word 8x8 names",                    false, true, 0, 0, 0x10000, 0x10000, 600, 600, false, 0, 0, 0 },
		{ "16x16 two-word names, plane size 3",    true, false, 0, 3, 0x10000, 0x10000, 2000, 1900, false, 0, 32, 0 },
		{ "16x16 one-word names",                  true, true, 0, 0, 0x10000, 0x10000, 3, 9, false, 0, 0, 0 },
		{ "16x16 256 colours",                     true, false, 1, 0, 0x10000, 0x10000, 100, 0, false, 0, 64, 0 },
		{ "zoom 0x8000",                           false, false, 0, 0, 0x8000, 0x8000, 37, 11, false, 0, 16, 0 },
		{ "zoom 0x20000",                          false, false, 0, 0, 0x20000, 0x20000, 38, 12, false, 0, 16, 0 },
		{ "16x16 zoom 0x8000 x, 0x20000 y",        true, false, 1, 0, 0x8000, 0x20000, 64, 500, false, 0, 64, 0 },
		{ "direct colour 8x8",                     false, false, 3, 0, 0x10000, 0x10000, 5, 6, false, 0, 64, 0 },
		{ "direct colour 16x16 opaque",            true, false, 3, 0, 0x10000, 0x10000, 5, 6, true, 0, 64, 0 },
		{ "blend",                                 false, false, 0, 0, 0x10000, 0x10000, 37, 1000, true, 1, 16, 0 },
		{ "add",                                   false, false, 1, 0, 0x10000, 0x10000, 37, 1000, false, 2, 16, 0 },
		{ "line scroll X and Y, a line each",      false, false, 0, 0, 0x10000, 0x10000, 37, 100, false, 0, 16, 1 },
		{ "line scroll X and Y, 4 lines each",     false, false, 0, 0, 0x10000, 0x10000, 37, 100, false, 0, 16, 3 },
		{ "line scroll 16x16",                     true, true, 0, 3, 0x10000, 0x10000, 1, 2, false, 0, 0, 2 },
		{ "line scroll and zoom",                  false, false, 1, 0, 0x10000, 0x10000, 36, 0, false, 0, 16, 2, true },
		{ "colour offset A, 16 colours",           false, false, 0, 0, 0x10000, 0x10000, 1, 2, false, 0, 16, 0, false, true },
		{ "colour offset A, 256 colours zoomed",   false, false, 1, 0, 0x8000, 0x10000, 1, 2, false, 0, 16, 0, false, true },
	};
	for (const auto &c : cases)
		expect_cell_picture(c);
}

TEST(SaturnVdp2Plane, ARotationPlaneDrawingGivesTheVramItRead)
{
	struct
	{
		int plane_size;
		uint32_t map_start, map_end;
	} cases[] = {
		{ 0, 0x10000, 0x13000 + 0x1000 },   // 8x8 two-word planes of 0x1000 words, the last one and a plane more
		{ 3, 0x10000, 0x1C000 },            // 2x2-page planes, the last plane's start
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		stv_vdp2_plane &p = v.plane();
		p.enabled = 1;
		p.transparency = 1;
		p.zoom_x = p.zoom_y = 0x10000;
		p.map_count = 16;
		p.plane_size = uint8_t(c.plane_size);
		p.layer = STV_VDP2_ROTATION_LAYER;
		const int shift = c.plane_size ? 2 : 0;
		const uint32_t plane_words = c.plane_size ? 0x4000 : 0x1000;
		for (int k = 0; k < 16; k++)
			p.map[k] = uint16_t((0x10000 / plane_words + (k & 3)) << shift);
		for (uint32_t k = 0; k < 4; k++)  // names 40-44 over the planes' first page
			for (uint32_t i = 0; i < 0x1000; i++)
				v.word32((0x10000 + k * plane_words + i) * 4, 40 + i % 5);
		v.draw();
		EXPECT_EQ(v.ps->ranges.map_start, c.map_start) << c.plane_size;
		EXPECT_EQ(v.ps->ranges.map_end, c.map_end) << c.plane_size;
		EXPECT_EQ(v.ps->ranges.chr_start, 40u * 8) << c.plane_size;
		EXPECT_EQ(v.ps->ranges.chr_end, 44u * 8 + 8) << c.plane_size;
	}
}

/* ----- bitmaps ----- */

struct bitmap_case
{
	const char *what;
	int depth, size, map;
	int16_t scroll_x, scroll_y;
	uint32_t zoom_x, zoom_y;
	bool opaque;
	bool blend;         // colour calculation on (in add mode: bitmaps blend all the same)
	bool offset;        // colour offset A
	uint16_t tvmode;
	rectangle clip;
};

constexpr rectangle FULL = { 0, W - 1, 0, H - 1 };
struct bitmap_plane
{
	const bitmap_case &c;
	const vdp2 &v;
	uint32_t w, h, line_bytes, dot, base, start;

	bitmap_plane(const bitmap_case &cc, const vdp2 &vv) : c(cc), v(vv)
	{
		w = c.size & 2 ? 1024 : 512;
		h = c.size & 1 ? 512 : 256;
		dot = c.depth == 4 ? 4 : c.depth >= 2 ? 2 : 1;
		line_bytes = c.depth == 0 ? w / 2 : w * dot;
		base = uint32_t(c.map) * 0x20000;
		const int32_t sx = c.depth == 0 ? c.scroll_x / 2 : c.scroll_x * int32_t(dot);
		start = (uint32_t(c.scroll_y) & (h - 1)) * line_bytes + (uint32_t(sx) & (line_bytes - 1));
	}
	void write(vdp2 &vv) const
	{
		vv.noise(0, STV_VDP2_VRAM_BYTES, 7);
		vv.reg(0x000, c.tvmode);
		vv.reg(0x020, c.opaque ? 0x0101 : 0x0001);
		vv.reg(0x028, uint16_t(2 | c.size << 2 | c.depth << 4));
		vv.reg(0x02C, 2);
		vv.reg(0x0E4, 3);   // palette 2 + colour-RAM offset 3: palette 5
		vv.reg(0x03C, uint16_t(c.map));
		vv.scroll_zoom(c.scroll_x, c.scroll_y, c.zoom_x, c.zoom_y);
		vv.reg(0x0EC, c.blend ? 0x0101 : 0);
		vv.reg(0x108, 6);
		if (c.offset)
			set_offset_a(vv);
	}
	uint8_t byte(uint32_t rel) const { return v.m8(base + (rel & (h * line_bytes - 1))); }

	uint16_t expect(int x, int y, uint16_t under) const
	{
		uint32_t rel;
		if (c.depth == 0 || c.depth == 2 || c.depth == 4)  // the whole bitmap from (0, 0)
			rel = start + uint32_t(y) * line_bytes + (c.depth == 0 ? uint32_t(x) / 2 : uint32_t(x) * dot);
		else if (x < c.clip.min_x || x > c.clip.max_x || y < c.clip.min_y || y > c.clip.max_y)
			return under;
		else if (c.zoom_x == 0x10000 && c.zoom_y == 0x10000)
			rel = start + uint32_t(y) * line_bytes + (uint32_t(x) & (w - 1)) * dot;
		else
		{
			const uint32_t dy = uint32_t(y - c.clip.min_y), dx = uint32_t(x - c.clip.min_x);
			uint32_t line = uint32_t((uint64_t(dy) * c.zoom_y) >> 16);
			if (c.depth == 3 && ((c.tvmode >> 6) & 3) != 3)
				line += dy;  // a second source line each line
			rel = start + line * line_bytes + uint32_t((uint64_t(dx) * c.zoom_x) >> 16) * dot;
		}

		uint16_t pixel;
		if (c.depth == 4)
		{
			if (!(byte(rel) & 0x80) && !c.opaque)
				return under;
			return uint16_t((byte(rel + 3) >> 3) << 10 | (byte(rel + 2) >> 3) << 5 | (byte(rel + 1) >> 3));
		}
		if (c.depth == 3)
		{
			const uint16_t d = uint16_t(byte(rel) << 8 | byte(rel + 1));
			if (!(d & 0x8000) && !c.opaque)
				return under;
			pixel = c.offset ? offset_pixel(d, false) : pixel_of(d);
		}
		else
		{
			uint32_t value = byte(rel);
			if (c.depth == 0)
				value = (value >> (x & 1 ? 0 : 4)) & 15;
			else if (c.depth == 2)
				value = (value << 8 | byte(rel + 1)) & 0x7FF;
			if (!value && !c.opaque)
				return under;
			const uint32_t pen = (c.depth == 2 ? 0 : 5 << 8) | value;
			pixel = c.offset ? offset_pixel(colour_of(pen), true) : pen_pixel(pen);
		}
		return c.blend ? stv_vdp2_blend_pixel(under, pixel, uint8_t(25 * 255 / 31)) : pixel;
	}
};

void expect_bitmap_picture(const bitmap_case &c)
{
	vdp2 v;
	bitmap_plane model(c, v);
	model.write(v);
	v.draw_layer(0, c.clip);
	EXPECT_EQ(picture_differences(v, [&](int x, int y) { return model.expect(x, y, BACK); }, c.what), 0);
}

TEST(SaturnVdp2Plane, BitmapsMatchTheirVramDotByDot)
{
	const rectangle inner = { 8, 300, 4, 200 };
	const bitmap_case cases[] = {
		// what                          depth size map scroll    zoom x   zoom y   opaque blend  offset tv      clip
		{ "16 colours, scroll X 3",          0, 0, 1, 3, 5, 0x10000, 0x10000, false, false, false, 0, inner },
		{ "16 colours opaque 1024x512",      0, 3, 0, -7, 300, 0x8000, 0x8000, true, false, false, 0, inner },
		{ "256 colours in a clip",           1, 1, 2, 10, 20, 0x10000, 0x10000, false, false, false, 0, inner },
		{ "256 colours, offset A, blend",    1, 0, 3, 0, 0, 0x10000, 0x10000, true, true, true, 0, FULL },
		{ "256 colours zoom 0x8000",         1, 2, 1, 4, 4, 0x8000, 0x8000, false, false, false, 0, FULL },
		{ "256 colours zoom x1.5, y2",       1, 3, 0, 0, 9, 0x18000, 0x20000, false, false, false, 0, inner },
		{ "2048 colours, offset A",          2, 2, 1, 16, 2, 0x10000, 0x10000, false, false, true, 0, inner },
		{ "32,768 colours, bit 15 shows",    3, 0, 1, 3, 3, 0x10000, 0x10000, false, false, false, 0, FULL },
		{ "32,768 colours opaque",           3, 1, 0, 0, 0, 0x10000, 0x10000, true, false, false, 0, inner },
		{ "32,768 colours offset A blend",   3, 0, 2, 1, 1, 0x10000, 0x10000, false, true, true, 0, FULL },
		{ "32,768 colours scaled",           3, 1, 0, 2, 0, 0x8000, 0x10000, false, false, false, 0, inner },
		{ "32,768 scaled double density",    3, 1, 0, 2, 0, 0x8000, 0x10000, false, false, false, 0x00C0, FULL },
		{ "16M colours",                     4, 0, 1, 1, 2, 0x10000, 0x10000, false, false, false, 0, inner },
		{ "16M colours opaque",              4, 1, 2, 0, 0, 0x10000, 0x10000, true, false, false, 0, FULL },
	};
	for (const auto &c : cases)
		expect_bitmap_picture(c);
}

TEST(SaturnVdp2Plane, SixteenMillionColourDotsTakeRedFromTheirLastByte)
{
	struct { uint8_t b[4]; bool transparent; uint16_t pixel; } cases[] = {
		{ { 0x80, 0x00, 0x00, 0xF8 }, true, 0x7C00 },
		{ { 0x80, 0xF8, 0x00, 0x00 }, true, 0x001F },
		{ { 0x80, 0x00, 0xF8, 0x00 }, true, 0x03E0 },
		{ { 0x7F, 0xFF, 0xFF, 0xFF }, true, BACK },   // bit 7 clear: not drawn
		{ { 0x00, 0x00, 0x00, 0xF8 }, false, 0x7C00 },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		v.reg(0x020, c.transparent ? 0x0001 : 0x0101);
		v.reg(0x028, 0x0042);
		for (int i = 0; i < 4; i++)
			v.byte(uint32_t(i), c.b[i]);
		v.draw_layer(0);
		EXPECT_EQ(v.at(0, 0), c.pixel) << std::hex << int(c.b[0]) << int(c.b[1]) << int(c.b[2]) << int(c.b[3]);
	}
}

/* ----- windows on pictures ----- */

TEST(SaturnVdp2Plane, WindowsCutCellPlanesByRectangleAndBitmapsDotByDot)
{
	const cell_case cells = { "cells", false, false, 0, 0, 0x10000, 0x10000, 37, 1000, true, 0, 16, 0 };
	const bitmap_case bitmap = { "bitmap", 0, 0, 1, 0, 0, 0x10000, 0x10000, true, false, false, 0, FULL };
	auto inside0 = [](int x, int y) { return x >= 10 && x <= 20 && y >= 10 && y <= 20; };
	auto strictly0 = [](int x, int y) { return x > 10 && x < 20 && y > 10 && y < 20; };
	const struct
	{
		const char *what;
		bool is_bitmap;
		int depth;
		uint8_t control;
		rectangle clip;
		std::function<bool(int, int)> shown;
	} cases[] = {
		{ "cells, window 0 outside: its rectangle", false, 0, 0x03, FULL, inside0 },
		{ "cells, both windows: no per-dot test", false, 0, 0x8F, FULL, [](int, int) { return true; } },
		{ "16 colours, window 0 outside, small clip", true, 0, 0x03, { 100, 200, 100, 200 }, inside0 },
		{ "16 colours, window 0 inside", true, 0, 0x02, FULL, [&](int x, int y) { return !strictly0(x, y); } },
		{ "256 colours, window 0 inside: not applied", true, 1, 0x02, FULL, [](int, int) { return true; } },
		{ "256 colours, window 0 outside: the rectangle", true, 1, 0x03, FULL, inside0 },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		set_windows(v);
		bitmap_case bc = bitmap;
		bc.depth = c.depth;
		bitmap_plane bm(bc, v);
		cell_plane cp(cells);
		cp.mem = &v;
		if (c.is_bitmap)
			bm.write(v);
		else
			cp.write(v);
		v.reg(0x000, 0x0002);
		v.reg(0x0D0, c.control);
		v.draw_layer(0, c.clip);
		EXPECT_EQ(picture_differences(v,
		                              [&](int x, int y) {
			                              if (!c.shown(x, y))
				                              return BACK;
			                              return c.is_bitmap ? bm.expect(x, y, BACK) : cp.expect(x, y, BACK);
		                              },
		                              c.what),
		          0);
	}

	// the dots the windows' edges decide
	vdp2 v;
	set_windows(v);
	bitmap_plane bm(bitmap, v);
	bm.write(v);
	v.reg(0x000, 0x0002);
	v.reg(0x0D0, 0x02);
	v.draw_layer(0);
	EXPECT_EQ(v.at(10, 15), bm.expect(10, 15, BACK));
	EXPECT_EQ(v.at(11, 15), BACK);
	v.clear();
	v.reg(0x0D0, 0x03);
	v.draw_layer(0);
	EXPECT_EQ(v.at(10, 15), bm.expect(10, 15, BACK));
	EXPECT_EQ(v.at(9, 15), BACK);
}

TEST(SaturnVdp2Plane, WindowAndMosaicSettingsAreReportedOnce)
{
	vdp2 v;
	v.reg(0x020, 0x0001);
	v.reg(0x0D0, 0x000A);   // both windows on a cell plane
	v.reg(0x022, 0x0011);
	channel_capture debug(OUTPUT_CHANNEL_DEBUG);
	v.draw_layer(0);
	v.draw_layer(0);
	EXPECT_EQ(debug.text(), "Window control enabled on a tilemap plane = 06\nMosaic control enabled = 0011\n");
}

/* ----- reads past the top of VRAM ----- */

TEST(SaturnVdp2Plane, ReadsPastTheTopOfVramWrapToItsStart)
{
	const cell_case cells[] = {
		{ "direct-colour 8x8 cells at the top", false, false, 3, 0, 0x10000, 0x10000, 0, 0, true, 0, 0x7FF0, 0 },
		{ "direct-colour 16x16 cells at the top", true, false, 3, 0, 0x10000, 0x10000, 8, 8, false, 0, 0x7FF8, 0 },
		{ "256-colour 16x16 cells at the top", true, false, 1, 0, 0x8000, 0x8000, 0, 0, true, 0, 0x7FF8, 0 },
		{ "256-colour cell 0x7FFF drawn as 0x7FFE", false, false, 1, 0, 0x10000, 0x10000, 0, 0, true, 0, 0x7FFF, 0 },
	};
	for (const auto &c : cells)
	{
		vdp2 v;
		v.noise(0xFC000, 0x4000, 3);  // the cells' dots at the top and, past it, at the start
		cell_plane model(c);
		model.mem = &v;
		model.write(v);
		v.draw_layer(0);
		EXPECT_EQ(picture_differences(v, [&](int x, int y) { return model.expect(x, y, BACK); }, c.what), 0);
	}

	const bitmap_case bitmaps[] = {
		{ "16M colours 1024x512 at map 7", 4, 3, 7, 0, 500, 0x10000, 0x10000, true, false, false, 0, FULL },
		{ "32,768 colours at map 7, scaled", 3, 3, 7, 0, 511, 0x8000, 0x18000, true, false, false, 0, FULL },
		{ "256 colours at map 7", 1, 3, 7, -1, -1, 0x10000, 0x10000, true, false, false, 0, FULL },
		{ "2048 colours at map 7", 2, 3, 7, 1000, 400, 0x10000, 0x10000, true, false, false, 0, FULL },
	};
	for (const auto &c : bitmaps)
		expect_bitmap_picture(c);
}

}  // namespace
