// The Saturn VDP2 on a state of the test's own: VRAM and its byte copy with
// the character and rotation-cache notices, the TV-mode geometry and the
// beam status words, colour RAM in its three modes, the offset banks and
// the direct-colour offsets, the rebuild after a state load.
#include "drux/video/saturn_vdp2.h"

#include "emu/state.h"
#include "emu/video.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct vdp2
{
	std::unique_ptr<stv_vdp2_state> s{ new stv_vdp2_state };
	vdp2() { stv_vdp2_state_reset(s.get()); }

	// the 16-bit register at byte offset off
	void reg(uint32_t off, uint16_t value)
	{
		const bool low = off & 2;
		stv_vdp2_write_regs(s.get(), off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
	}
	rgb_t pen(uint32_t i) const { return s->palette[i]; }
};

// A stand-in graphics element: only the dirty bytes are looked at.
struct fake_element
{
	std::vector<uint8_t> dirty;
	gfx_element g{};
	explicit fake_element(uint32_t count) : dirty(count, 0)
	{
		g.char_count = count;
		g.dirty = dirty.data();
	}
	std::vector<uint32_t> marked() const
	{
		std::vector<uint32_t> m;
		for (uint32_t i = 0; i < dirty.size(); i++)
			if (dirty[i])
				m.push_back(i);
		return m;
	}
};

TEST(SaturnVdp2, MaskedVramWritesChangeOnlyTheirBytesAndTheByteCopy)
{
	struct { uint32_t mask; uint32_t word; uint8_t bytes[4]; } cases[] = {
		{ 0xFFFFFFFF, 0x12345678, { 0x12, 0x34, 0x56, 0x78 } },
		{ 0xFF000000, 0x12AAAAAA, { 0x12, 0xAA, 0xAA, 0xAA } },
		{ 0x00FF0000, 0xAA34AAAA, { 0xAA, 0x34, 0xAA, 0xAA } },
		{ 0x0000FFFF, 0xAAAA5678, { 0xAA, 0xAA, 0x56, 0x78 } },
		{ 0x000000FF, 0xAAAAAA78, { 0xAA, 0xAA, 0xAA, 0x78 } },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		stv_vdp2_write_vram(v.s.get(), 0x1235, 0xAAAAAAAA, 0xFFFFFFFF);
		stv_vdp2_write_vram(v.s.get(), 0x1235, 0x12345678, c.mask);
		EXPECT_EQ(v.s->vram[0x1235], c.word) << std::hex << c.mask;
		for (int b = 0; b < 4; b++)
			EXPECT_EQ(v.s->vram_bytes[0x1235 * 4 + b], c.bytes[b]) << std::hex << c.mask << " byte " << b;
		EXPECT_EQ(v.s->vram[0x1234], 0u);
		EXPECT_EQ(v.s->vram[0x1236], 0u);
	}
	// the last word of the 1 MB wraps nothing outside it
	vdp2 v;
	stv_vdp2_write_vram(v.s.get(), STV_VDP2_VRAM_WORDS - 1, 0x01020304, 0xFFFFFFFF);
	EXPECT_EQ(v.s->vram_bytes[STV_VDP2_VRAM_BYTES - 1], 0x04);
	stv_vdp2_write_vram(v.s.get(), STV_VDP2_VRAM_WORDS + 2, 0x55, 0xFF);
	EXPECT_EQ(v.s->vram[2], 0x55u);
}

TEST(SaturnVdp2, VramWritesMarkTheirCharactersDirty)
{
	struct { uint32_t offset; std::vector<uint32_t> four_bit, eight_bit; } cases[] = {
		{ 0, { 0 }, { 0 } },
		{ 7, { 0 }, { 0 } },
		{ 8, { 1 }, { 0, 1 } },
		{ 0x3FFFF, { 0x7FFF }, { 0x7FFE, 0x7FFF } },
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		fake_element e0(0x8000), e1(0x2000), e2(0x8000), e3(0x2000);
		v.s->gfx[0] = &e0.g;
		v.s->gfx[1] = &e1.g;
		v.s->gfx[2] = &e2.g;
		v.s->gfx[3] = &e3.g;
		stv_vdp2_write_vram(v.s.get(), c.offset, 1, 0xFFFFFFFF);
		EXPECT_EQ(e0.marked(), c.four_bit) << c.offset;
		EXPECT_EQ(e2.marked(), c.eight_bit) << c.offset;
		// the 16x16 elements hold a quarter as many characters: units past them are skipped
		const uint32_t unit = c.offset / 8;
		EXPECT_EQ(e1.marked().size(), unit < 0x2000 ? 1u : 0u) << c.offset;
	}
}

TEST(SaturnVdp2, VramWritesInACachedRangeMakeThatRotationCacheStale)
{
	vdp2 v;
	v.s->rotation_in_use = 3;
	v.s->rotation_stale = 0;
	v.s->rotation[0].map_start = 0x100;
	v.s->rotation[0].map_end = 0x200;
	v.s->rotation[1].chr_start = 0x800;
	v.s->rotation[1].chr_end = 0x900;

	stv_vdp2_write_vram(v.s.get(), 0x200, 1, 0xFFFFFFFF);  // end is outside
	stv_vdp2_write_vram(v.s.get(), 0x7FF, 1, 0xFFFFFFFF);
	EXPECT_EQ(v.s->rotation_in_use, 3);
	EXPECT_EQ(v.s->rotation_stale, 0);

	stv_vdp2_write_vram(v.s.get(), 0x1FF, 1, 0xFFFFFFFF);
	EXPECT_EQ(v.s->rotation_in_use, 2);
	EXPECT_EQ(v.s->rotation_stale, 1);
	stv_vdp2_write_vram(v.s.get(), 0x800, 1, 0xFFFFFFFF);
	EXPECT_EQ(v.s->rotation_in_use, 0);
	EXPECT_EQ(v.s->rotation_stale, 3);
}

TEST(SaturnVdp2, TvModeGivesTheActiveAndTotalSize)
{
	struct { uint16_t tvmode; int w, h, tw, th; } cases[] = {
		{ 0x0000, 320, 224, 400, 264 },
		{ 0x0011, 352, 240, 456, 264 },
		{ 0x0022, 640, 256, 800, 264 },
		{ 0x0033, 704, 256, 912, 264 },
		{ 0x0006, 640, 480, 800, 525 },   // modes 4-7 force 480 lines
		{ 0x00F6, 640, 480, 800, 525 },
		{ 0x0005, 352, 480, 456, 562 },
		{ 0x0007, 704, 480, 912, 562 },
		{ 0x00D2, 640, 480, 800, 504 },   // double-density interlace doubles 240
		{ 0x00F0, 320, 512, 400, 520 },
		{ 0x0090, 320, 240, 400, 264 },   // single-density interlace: no doubling
	};
	for (const auto &c : cases)
	{
		const stv_vdp2_geometry g = stv_vdp2_tv_geometry(c.tvmode);
		EXPECT_EQ(g.width, c.w) << std::hex << c.tvmode;
		EXPECT_EQ(g.height, c.h) << std::hex << c.tvmode;
		EXPECT_EQ(g.total_width, c.tw) << std::hex << c.tvmode;
		EXPECT_EQ(g.total_height, c.th) << std::hex << c.tvmode;
	}
}

TEST(SaturnVdp2, OnlyAChangedTvModeSchedulesAGeometryChange)
{
	vdp2 v;
	v.reg(0x000, 0);  // the first value seen is 0
	EXPECT_EQ(v.s->res_change_requests, 0u);
	EXPECT_EQ(v.s->visible_bottom, 511);

	v.reg(0x000, 0x8006);
	EXPECT_EQ(v.s->res_change_requests, 1u);
	EXPECT_EQ(v.s->width, 640);
	EXPECT_EQ(v.s->height, 480);
	v.reg(0x000, 0x8006);
	v.reg(0x002, 0x1234);  // the other half of the word
	v.reg(0x020, 0x001F);
	EXPECT_EQ(v.s->res_change_requests, 1u);
	EXPECT_EQ(v.s->visible_bottom, 511);  // until the beam reaches line 0

	dyn_res_change(nullptr, v.s.get(), 0);
	EXPECT_EQ(v.s->visible_right, 639);
	EXPECT_EQ(v.s->visible_bottom, 479);

	v.reg(0x000, 0x8000);
	EXPECT_EQ(v.s->res_change_requests, 2u);
}

TEST(SaturnVdp2, StatusAndCounterReadsFollowTheBeam)
{
	struct { uint16_t tvmode; int32_t line, column; uint16_t status, h, v; } cases[] = {
		{ 0x0000, 100, 100, 0x0000, 100, 100 },
		{ 0x0000, 101, 100, 0x0002, 100, 101 },    // odd line
		{ 0x0000, 224, 100, 0x0008, 100, 224 },    // below 0-223: vertical blank
		{ 0x0000, 223, 320, 0x0006, 320, 223 },    // right of 0-319: horizontal blank
		{ 0x0000, 0x5FF, 0x4FF, 0x000E, 0xFF, 0x1FF },  // counters keep 10 bits
		{ 0x00C0, 0x5FF, 0x4FF, 0x000E, 0xFF, 0x5FF },  // double density: the line in 11 bits
		{ 0x0080, 0x5FF, 0x10, 0x000A, 0x10, 0x1FF },
		{ 0x0004, 100, 100, 0x000A, 100, 100 },    // exclusive monitor: odd on an even line (area cut to 50 lines below)
	};
	for (const auto &c : cases)
	{
		vdp2 v;
		v.reg(0x000, c.tvmode);
		dyn_res_change(nullptr, v.s.get(), 0);
		if (c.tvmode == 0x0004)
			v.s->visible_bottom = 50;  // a beam below the area, with the odd bit forced
		v.s->regs[1] = 0xFFFFFFFF;
		const uint32_t w1 = stv_vdp2_read_regs(v.s.get(), 1, c.line, c.column);
		const uint32_t w2 = stv_vdp2_read_regs(v.s.get(), 2, c.line, c.column);
		EXPECT_EQ(w1, uint32_t(c.status) << 16) << std::hex << c.tvmode << " " << c.line;
		EXPECT_EQ(w2 >> 16, c.h) << std::hex << c.tvmode << " " << c.line;
		EXPECT_EQ(w2 & 0xFFFF, c.v) << std::hex << c.tvmode << " " << c.line;
		EXPECT_EQ(v.s->vblank, (c.status >> 3) & 1u);
		EXPECT_EQ(v.s->hblank, (c.status >> 2) & 1u);
	}
	// other registers read as stored
	vdp2 v;
	v.reg(0x00E, 0x8000);
	EXPECT_EQ(stv_vdp2_read_regs(v.s.get(), 3, 0, 0), 0x8000u);
}

TEST(SaturnVdp2, ColourRamModesSetTheirPaletteEntries)
{
	vdp2 v;
	// mode 0: two 16-bit colours a word, the lower address in the high half
	stv_vdp2_write_cram(v.s.get(), 0x10, 0x7FFF001F, 0xFFFFFFFF);
	EXPECT_EQ(v.pen(0x20), 0xFFFFFFFFu);
	EXPECT_EQ(v.pen(0x21), 0xFFFF0000u);
	stv_vdp2_write_cram(v.s.get(), 0x10, 0x03E00000, 0xFFFF0000);  // green only, high half
	EXPECT_EQ(v.pen(0x20), 0xFF00FF00u);
	EXPECT_EQ(v.pen(0x21), 0xFFFF0000u);

	// mode 1: word 0x500 feeds entries 0xA00 and 0xA01, in bank A
	v.reg(0x00E, 0x1000);
	stv_vdp2_write_cram(v.s.get(), 0x500, 0x001F7C00, 0xFFFFFFFF);
	EXPECT_EQ(v.pen(0xA00), 0xFFFF0000u);
	EXPECT_EQ(v.pen(0xA01), 0xFF0000FFu);
	// which the next offset rebuild replaces from entries 0x200 and 0x201
	stv_vdp2_write_cram(v.s.get(), 0x100, 0x00000010, 0xFFFFFFFF);
	v.reg(0x114, 0x0010);
	stv_vdp2_rebuild_offset_banks(v.s.get());
	EXPECT_EQ(v.pen(0xA00), 0xFF100000u);
	EXPECT_EQ(v.pen(0xA01), 0xFF940000u);  // 0x10 -> 0x84, + 0x10

	// mode 2 (and 3): one 32-bit colour a word
	v.reg(0x00E, 0x2000);
	stv_vdp2_write_cram(v.s.get(), 0x1234, 0x00FF8040, 0xFFFFFFFF);
	EXPECT_EQ(v.pen(0x1234), 0xFF4080FFu);
	stv_vdp2_write_cram(v.s.get(), 0x1800, 0x00FFFFFF, 0xFFFFFFFF);  // past the palette: ignored
	EXPECT_EQ(v.s->cram[0x1800], 0x00FFFFFFu);
}

TEST(SaturnVdp2, ChangingTheColourRamModeRebuildsThePalette)
{
	vdp2 v;
	for (uint32_t i = 0; i < 2048; i++)
		stv_vdp2_write_cram(v.s.get(), i, 0x00010203 * (i & 0x3F) | 0x7FFF0000, 0xFFFFFFFF);
	EXPECT_EQ(v.pen(0), 0xFFFFFFFFu);

	v.reg(0x00E, 0x2000);  // mode 0 to 2
	for (uint32_t i : { 0u, 1u, 0x3Fu, 0x7FFu })
	{
		const uint32_t w = v.s->cram[i];
		const rgb_t want = 0xFF000000u | (w & 0xFF) << 16 | (w & 0xFF00) | ((w >> 16) & 0xFF);
		EXPECT_EQ(v.pen(i), want) << i;
	}
	EXPECT_EQ(v.s->last_cram_mode, 2);

	// rewriting the same mode rebuilds nothing
	v.s->palette[5] = 0;
	v.reg(0x00E, 0x2000);
	EXPECT_EQ(v.pen(5), 0u);
}

TEST(SaturnVdp2, ColourOffsetsAddSignedAndClamp)
{
	struct { int c; uint16_t o; int select; int want; } cases[] = {
		{ 0, 0x1FF, 0, 0 },       // A: -1, clamped
		{ 100, 0x1FF, 0, 99 },
		{ 0, 0x1FF, 1, 0 },       // B: 0x1FF leaves it unchanged
		{ 100, 0x1FF, 1, 100 },
		{ 255, 0x1FF, 1, 255 },
		{ 255, 0x100, 1, 0 },     // B: 0x100 takes 255
		{ 255, 0x100, 0, 0 },
		{ 200, 0x080, 0, 255 },   // clamped high
		{ 10, 0x0F0, 1, 250 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(stv_vdp2_apply_offset(c.c, c.o, c.select), c.want) << c.c << " " << std::hex << c.o << " " << c.select;

	vdp2 v;
	v.reg(0x114, 0x008);  // A: red +8, green -8, blue +0
	v.reg(0x116, 0x1F8);
	v.reg(0x11A, 0x100);  // B: red -255
	int r = 31, g = 2, b = 17;
	stv_vdp2_offset_rgb(v.s.get(), r, g, b, 0);
	EXPECT_EQ(r, 31);  // 248 + 8 clamps
	EXPECT_EQ(g, 1);
	EXPECT_EQ(b, 17);
	r = 31;
	stv_vdp2_offset_rgb(v.s.get(), r, g, b, 1);
	EXPECT_EQ(r, 0);

	// a screen pixel keeps red in bits 14-10
	uint16_t pixel = uint16_t(30 << 10 | 2 << 5 | 17);
	stv_vdp2_offset_pixel(v.s.get(), pixel, 0);
	EXPECT_EQ(pixel, uint16_t(31 << 10 | 1 << 5 | 17));

	// the banks: entry i + 2048 under A, i + 4096 under B
	stv_vdp2_write_cram(v.s.get(), 0, 0x7FFF0000, 0xFFFFFFFF);
	stv_vdp2_rebuild_offset_banks(v.s.get());
	EXPECT_EQ(v.pen(2048), 0xFFFFF7FFu);
	EXPECT_EQ(v.pen(4096), 0xFF00FFFFu);
	EXPECT_EQ(v.pen(2049), 0xFF080000u);
	EXPECT_EQ(v.pen(4097), 0xFF000000u);
}

TEST(SaturnVdp2, RebuildAfterALoadRestoresTheDerivedState)
{
	vdp2 v;
	fake_element e2(0x8000);
	v.s->gfx[2] = &e2.g;
	// a load fills the saved arrays directly
	v.s->vram[0] = 0x11223344;
	v.s->vram[STV_VDP2_VRAM_WORDS - 1] = 0xA1B2C3D4;
	v.s->regs[3] = 0x1000;  // colour-RAM mode 1
	v.s->cram[0x500] = 0x001F0000;
	v.s->rotation_in_use = 1;
	v.s->rotation_stale = 0;
	v.s->rotation[0].map_end = 0x400;

	stv_vdp2_rebuild(v.s.get());
	EXPECT_EQ(v.s->vram_bytes[0], 0x11);
	EXPECT_EQ(v.s->vram_bytes[3], 0x44);
	EXPECT_EQ(v.s->vram_bytes[STV_VDP2_VRAM_BYTES - 4], 0xA1);
	EXPECT_EQ(v.s->vram_bytes[STV_VDP2_VRAM_BYTES - 1], 0xD4);
	EXPECT_EQ(v.pen(0xA00), 0xFFFF0000u);
	EXPECT_EQ(v.s->rotation_in_use, 0);
	EXPECT_EQ(v.s->rotation_stale, 3);
	EXPECT_EQ(v.s->rotation[0].map_end, 0u);
	EXPECT_EQ(e2.marked().size(), 0x8000u);
}

TEST(SaturnVdp2, AResetStateStartsFromZeros)
{
	vdp2 v;
	stv_vdp2_write_vram(v.s.get(), 5, 0xFFFFFFFF, 0xFFFFFFFF);
	stv_vdp2_write_cram(v.s.get(), 5, 0xFFFFFFFF, 0xFFFFFFFF);
	v.reg(0x000, 0x8006);
	v.reg(0x00E, 0x3000);
	stv_vdp2_state_reset(v.s.get());
	EXPECT_EQ(v.s->vram[5], 0u);
	EXPECT_EQ(v.s->vram_bytes[20], 0u);
	EXPECT_EQ(v.s->cram[5], 0u);
	EXPECT_EQ(v.s->regs[0], 0u);
	EXPECT_EQ(v.s->palette[10], 0u);
	EXPECT_EQ(v.s->last_tvmode, 0);
	EXPECT_EQ(v.s->last_cram_mode, 0);
	EXPECT_EQ(v.s->visible_bottom, 511);
	EXPECT_EQ(v.s->message_flags, 3);
	EXPECT_EQ(v.s->rotation_stale, 3);
}

}  // namespace

// The VDP2 started as the video of a machine of the test's own, with the
// Saturn's start-up screen: the geometry change on the screen, the save
// items and their rebuild after a load.
namespace {

MCONFIG_START(vdp2_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(192 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(1408, 1024)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 511)
	MCONFIG_PALETTE_LENGTH(2048 * 3)
	MCONFIG_GFXDECODE(stv_vdp2_gfxdecode)
	MCONFIG_VIDEO_START(stv_vdp2_video_init)
MCONFIG_END

const game_driver vdp2_driver = { "src/drux/drivers/testsys", "0", "vdp2test", "VDP2 test", "2024", "Test",
	                              vdp2_config, nullptr, nullptr, nullptr, nullptr,
	                              GAME_NO_SOUND | GAME_SUPPORTS_SAVE };

void put_reg(uint32_t off, uint16_t value)
{
	const bool low = off & 2;
	stv_vdp2_regs_w(nullptr, off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
}

TEST(SaturnVdp2Machine, ATvModeChangeReconfiguresTheScreenAtLineZero)
{
	sys_machine m(&vdp2_driver, sys_setup{});
	running_device *screen = m->primary_screen;
	EXPECT_EQ(video_screen_get_width(screen), 1408);

	put_reg(0x000, 0x8006);
	EXPECT_EQ(video_screen_get_width(screen), 1408);  // not before the beam is back at the top
	m.run_frames(2);
	EXPECT_EQ(video_screen_get_width(screen), 800);
	EXPECT_EQ(video_screen_get_height(screen), 525);
	const rectangle *vis = video_screen_get_visible_area(screen);
	EXPECT_EQ(vis->max_x, 639);
	EXPECT_EQ(vis->max_y, 479);

	put_reg(0x000, 0x8006);
	EXPECT_FALSE(timer_is_enabled(stv_vdp2.res_timer));

	// the beam below line 479 is below the screen for the VDP1 and in the status
	m.run_for(video_screen_get_time_until_pos(screen, 500, 10));
	EXPECT_TRUE(stv_vdp2_beam_below_screen(m));
	EXPECT_EQ(stv_vdp2_regs_r(nullptr, 1, 0xFFFFFFFF) >> 16 & 8, 8u);
	EXPECT_EQ(stv_vdp2_regs_r(nullptr, 2, 0xFFFFFFFF) & 0x3FF, 500u);
	m.run_for(video_screen_get_time_until_pos(screen, 100, 10));
	EXPECT_FALSE(stv_vdp2_beam_below_screen(m));
	EXPECT_EQ(stv_vdp2_regs_r(nullptr, 1, 0xFFFFFFFF) >> 16 & 8, 0u);
}

TEST(SaturnVdp2Machine, GraphicsElementsDecodeCellsFromTheByteCopy)
{
	sys_machine m(&vdp2_driver, sys_setup{});
	// 4-bit cell 1 (bytes 32-63): row 0 is pens 0-7, row 7 pens 8-15
	stv_vdp2_vram_w(nullptr, 8, 0x01234567, 0xFFFFFFFF);
	stv_vdp2_vram_w(nullptr, 15, 0x89ABCDEF, 0xFFFFFFFF);
	const gfx_element *g0 = m->gfx[0];
	ASSERT_NE(g0, nullptr);
	const uint8_t *cell = gfx_element_get_data(g0, 1);
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(cell[x], x) << x;
		EXPECT_EQ(cell[7 * g0->row_stride + uint32_t(x)], 8 + x) << x;
	}
	// 8-bit cell 0 spans 64 bytes: row 4 is bytes 32-39
	const gfx_element *g2 = m->gfx[2];
	const uint8_t *cell8 = gfx_element_get_data(g2, 0);
	EXPECT_EQ(cell8[4 * g2->row_stride + 0], 0x01);
	EXPECT_EQ(cell8[4 * g2->row_stride + 3], 0x67);
	// 16x16 4-bit: the right half of row 0 is the next 8x8 cell
	const gfx_element *g1 = m->gfx[1];
	const uint8_t *big = gfx_element_get_data(g1, 0);
	EXPECT_EQ(big[8 + 1], 1);
	EXPECT_EQ(big[8 + 7], 7);
	EXPECT_EQ(big[7 * g1->row_stride + 8 + 7], 15);

	// a later write reaches a cell already decoded
	stv_vdp2_vram_w(nullptr, 8, 0xF0000000, 0xFF000000);
	EXPECT_EQ(gfx_element_get_data(g0, 1)[0], 0xF);
	EXPECT_EQ(gfx_element_get_data(g0, 1)[1], 0x0);
}

TEST(SaturnVdp2Machine, ALoadRestoresTheArraysAndRebuildsTheByteCopyAndPalette)
{
	sys_machine m(&vdp2_driver, sys_setup{});
	// the three arrays are saved, in 32-bit items
	std::map<std::string, std::pair<uint32_t, uint32_t>> saved;
	uint32_t count = 0, size = 0;
	for (int i = 0; const char *key = state_get_indexed_entry(m, i, nullptr, &size, &count); i++)
		for (const char *name : { "stv_vdp2_regs", "stv_vdp2_vram", "stv_vdp2_cram" })
			if (std::string(key).find(name) != std::string::npos)
				saved[name] = { size, count };
	EXPECT_EQ(saved["stv_vdp2_regs"], std::make_pair(4u, STV_VDP2_REG_WORDS));
	EXPECT_EQ(saved["stv_vdp2_vram"], std::make_pair(4u, STV_VDP2_VRAM_WORDS));
	EXPECT_EQ(saved["stv_vdp2_cram"], std::make_pair(4u, STV_VDP2_CRAM_WORDS));

	put_reg(0x00E, 0x1000);
	stv_vdp2_vram_w(nullptr, 0x100, 0xCAFEF00D, 0xFFFFFFFF);
	stv_vdp2_cram_w(nullptr, 0x500, 0x001F0000, 0xFFFFFFFF);
	ASSERT_TRUE(save_state(m, "vdp2.sta"));

	stv_vdp2_vram_w(nullptr, 0x100, 0, 0xFFFFFFFF);
	stv_vdp2_cram_w(nullptr, 0x500, 0x7C000000, 0xFFFFFFFF);
	put_reg(0x00E, 0x0000);
	stv_vdp2.rotation_in_use = 1;
	stv_vdp2.rotation_stale = 0;
	m.run_frames(100);
	ASSERT_TRUE(load_state(m, "vdp2.sta"));

	EXPECT_EQ(stv_vdp2_vram_r(nullptr, 0x100, 0xFFFFFFFF), 0xCAFEF00Du);
	EXPECT_EQ(stv_vdp2.vram_bytes[0x400], 0xCA);
	EXPECT_EQ(stv_vdp2.vram_bytes[0x403], 0x0D);
	EXPECT_EQ(stv_vdp2_cram_r(nullptr, 0x500, 0xFFFFFFFF), 0x001F0000u);
	EXPECT_EQ(stv_vdp2.palette[0xA00], 0xFFFF0000u);  // mode 1 again, from the saved register
	EXPECT_EQ(stv_vdp2.rotation_in_use, 0);
	EXPECT_EQ(stv_vdp2.rotation_stale, 3);
}

TEST(SaturnVdp2Machine, AMachineBuiltAfterAnotherStartsFromZeros)
{
	{
		sys_machine m(&vdp2_driver, sys_setup{});
		stv_vdp2_vram_w(nullptr, 7, 0xFFFFFFFF, 0xFFFFFFFF);
		put_reg(0x000, 0x8006);
	}
	sys_machine m(&vdp2_driver, sys_setup{});
	EXPECT_EQ(stv_vdp2_vram_r(nullptr, 7, 0xFFFFFFFF), 0u);
	EXPECT_EQ(stv_vdp2.vram_bytes[28], 0u);
	EXPECT_EQ(stv_vdp2.last_tvmode, 0);
	EXPECT_EQ(video_screen_get_width(m->primary_screen), 1408);
}

}  // namespace
