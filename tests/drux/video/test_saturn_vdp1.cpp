// The Saturn VDP1 driven directly: command tables written into its VRAM,
// registers written through the bus side, framebuffers read back through
// the framebuffer window, against pictures the tests compute dot by dot.
// Then the VDP1 started inside a machine of the test's own: save items,
// their post-load and the framebuffer swap by frames.
#include "drux/video/saturn_vdp1.h"

#include "drux/video/saturn_vdp2.h"
#include "emu/state.h"
#include "emu/video.h"
#include "saturndots.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum : uint16_t
{
	NORMAL = 0, SCALED = 1, DISTORTED = 2, POLYGON = 4, POLYLINE = 5, LINE = 6,
	USER_CLIP = 8, SYSTEM_CLIP = 9, LOCAL = 10,
	END = 0x8000,
	HFLIP = 0x10, VFLIP = 0x20,
	JUMP_ASSIGN = 0x1000, JUMP_CALL = 0x2000, JUMP_RETURN = 0x3000, SKIP_NEXT = 0x4000,
};

constexpr uint32_t TEXTURE = 0x10000;  // texture byte address used by the tests
constexpr uint16_t TEX_SRCA = TEXTURE / 8;

// The sixteen words of a command.
struct cmd
{
	uint16_t ctrl = 0, link = 0, pmod = 0, colr = 0, srca = 0, size = 0;
	int16_t xa = 0, ya = 0, xb = 0, yb = 0, xc = 0, yc = 0, xd = 0, yd = 0;
	uint16_t grda = 0;
};

cmd end_cmd()
{
	cmd c;
	c.ctrl = END;
	return c;
}

cmd system_clip(int16_t xmax, int16_t ymax)
{
	cmd c;
	c.ctrl = SYSTEM_CLIP;
	c.xc = xmax;
	c.yc = ymax;
	return c;
}

cmd polygon(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t colr, uint16_t pmod = 0x00C0)
{
	cmd c;
	c.ctrl = POLYGON;
	c.pmod = pmod;
	c.colr = colr;
	c.xa = x0, c.ya = y0, c.xb = x1, c.yb = y0, c.xc = x1, c.yc = y1, c.xd = x0, c.yd = y1;
	return c;
}

// A normal sprite of the test texture, w x h texels.
cmd sprite(int16_t x, int16_t y, int w, int h, uint16_t pmod, uint16_t colr = 0, uint16_t ctrl = NORMAL)
{
	cmd c;
	c.ctrl = ctrl;
	c.pmod = pmod;
	c.colr = colr;
	c.srca = TEX_SRCA;
	c.size = uint16_t((w / 8) << 8 | h);
	c.xa = x;
	c.ya = y;
	return c;
}

struct vdp1
{
	std::unique_ptr<stv_vdp1_state> s{ new stv_vdp1_state };

	// 512 x 256 unless told otherwise
	explicit vdp1(uint16_t tvmr = 0, uint16_t fbcr = 0)
	{
		stv_vdp1_state_reset(s.get());
		regs32(0, uint32_t(tvmr) << 16 | fbcr);
	}
	void regs32(uint32_t word, uint32_t value, uint32_t mask = 0xFFFFFFFF, bool below = false)
	{
		stv_vdp1_write_regs(s.get(), word, value, mask, below);
	}
	void reg(uint32_t off, uint16_t value, bool below = false)
	{
		const bool low = off & 2;
		regs32(off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000, below);
	}
	uint16_t reg(uint32_t off) const { return stv_vdp1_reg(s.get(), off); }

	void word(uint32_t byte, uint16_t value)
	{
		const bool low = byte & 2;
		stv_vdp1_write_vram(s.get(), byte >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
	}
	void bytes(uint32_t byte, const std::vector<uint8_t> &b)
	{
		for (size_t i = 0; i < b.size(); i += 2)
			word(byte + uint32_t(i), uint16_t(b[i] << 8 | (i + 1 < b.size() ? b[i + 1] : 0)));
	}
	void put(uint32_t n, const cmd &c)
	{
		const uint16_t w[16] = { c.ctrl, c.link, c.pmod, c.colr, c.srca, c.size,
			                     uint16_t(c.xa), uint16_t(c.ya), uint16_t(c.xb), uint16_t(c.yb),
			                     uint16_t(c.xc), uint16_t(c.yc), uint16_t(c.xd), uint16_t(c.yd), c.grda, 0 };
		for (int i = 0; i < 16; i++)
			word(n * 32 + uint32_t(2 * i), w[i]);
	}
	// Commands 0... with a system clip of the whole 512 x 256 first and an end last.
	void list(const std::vector<cmd> &cmds)
	{
		put(0, system_clip(511, 255));
		for (size_t i = 0; i < cmds.size(); i++)
			put(uint32_t(i + 1), cmds[i]);
		put(uint32_t(cmds.size() + 1), end_cmd());
	}
	void draw(const std::vector<cmd> &cmds)
	{
		list(cmds);
		vdp1_run_list(s.get());
	}
	// A draw-framebuffer dot through the framebuffer window (512 dots a row).
	uint16_t dot(int x, int y) const
	{
		const uint32_t n = uint32_t(y * s->width + x);
		const uint32_t w = stv_vdp1_read_framebuffer(s.get(), n / 2);
		return uint16_t((n & 1) ? w : w >> 16);
	}
	void set_dot(int x, int y, uint16_t value)
	{
		const uint32_t n = uint32_t(y * s->width + x);
		stv_vdp1_write_framebuffer(s.get(), n / 2, (n & 1) ? value : uint32_t(value) << 16,
		                           (n & 1) ? 0x0000FFFF : 0xFFFF0000);
	}
	// Dots of the draw framebuffer that differ from want(x, y) inside w x h,
	// and non-zero dots outside it, listed (empty when none).
	std::string differences(int w, int h, const std::function<uint16_t(int, int)> &want) const
	{
		std::ostringstream out;
		int shown = 0;
		for (int y = 0; y < s->height; y++)
			for (int x = 0; x < s->width; x++)
			{
				const uint16_t expect = (x < w && y < h) ? want(x, y) : 0;
				const uint16_t got = s->vdp1_draw_lines[y][x];
				if (got != expect && shown++ < 8)
					out << "(" << x << "," << y << ") got " << std::hex << got << " want " << expect << std::dec << "; ";
			}
		return out.str();
	}
};

/* ----- framebuffers and registers ----- */

TEST(SaturnVdp1, OneWriteOfTvmrAndFbcrConfiguresTheFramebuffer)
{
	vdp1 v(0x0001, 0x0000);
	EXPECT_EQ(v.s->width, 1024);
	EXPECT_EQ(v.s->height, 256);
	EXPECT_EQ(v.s->current_draw_framebuffer, 0u);
	EXPECT_EQ(v.s->current_display_framebuffer, 1u);
	EXPECT_EQ(v.s->tvmode, 1);
	EXPECT_EQ(v.s->dil, 0);
}

TEST(SaturnVdp1, TvModeAndDoubleInterlaceGiveTheGeometry)
{
	struct { uint16_t tvmr, fbcr; int width, height; } cases[] = {
		{ 0, 0, 512, 256 }, { 1, 0, 1024, 256 }, { 2, 0, 512, 256 }, { 3, 0, 512, 512 },
		{ 4, 0, 512, 256 }, { 7, 0, 512, 256 }, { 0, 8, 512, 512 }, { 1, 8, 1024, 512 },
		{ 3, 8, 512, 512 },  // 1024 rows asked: bounded to the line tables
	};
	for (const auto &c : cases)
	{
		vdp1 v(c.tvmr, c.fbcr);
		EXPECT_EQ(v.s->width, c.width) << c.tvmr << "/" << c.fbcr;
		EXPECT_EQ(v.s->height, c.height) << c.tvmr << "/" << c.fbcr;
		// every row of both tables lies inside its framebuffer
		for (int y = 0; y < STV_VDP1_LINES; y++)
			for (int f = 0; f < 2; f++)
			{
				const uint16_t *row = f ? v.s->vdp1_display_lines[y] : v.s->vdp1_draw_lines[y];
				const uint16_t *fb = v.s->framebuffer[f ? v.s->current_display_framebuffer : v.s->current_draw_framebuffer].data();
				ASSERT_GE(row, fb);
				ASSERT_LE(row + c.width, fb + STV_VDP1_FB_DOTS) << y;
				EXPECT_EQ(row - fb, y < c.height ? y * c.width : 0) << y;
			}
	}
	// an unchanged configuration leaves the buffers where they are
	vdp1 v(0, 3);
	vdp1_frame_step(v.s.get());
	EXPECT_EQ(v.s->current_draw_framebuffer, 1u);
	v.reg(0x02, 0x0003);
	EXPECT_EQ(v.s->current_draw_framebuffer, 1u);
	v.reg(0x02, 0x000B);  // double interlace: a new configuration
	EXPECT_EQ(v.s->current_draw_framebuffer, 0u);
}

TEST(SaturnVdp1, FramebufferWindowHoldsTwoDotsAWordUnderTheMask)
{
	vdp1 v;
	stv_vdp1_write_framebuffer(v.s.get(), 0, 0x12345678, 0xFFFFFFFF);
	EXPECT_EQ(v.s->vdp1_draw_lines[0][0], 0x1234);
	EXPECT_EQ(v.s->vdp1_draw_lines[0][1], 0x5678);
	EXPECT_EQ(stv_vdp1_read_framebuffer(v.s.get(), 0), 0x12345678u);
	stv_vdp1_write_framebuffer(v.s.get(), 0, 0xAAAABBBB, 0x0000FFFF);
	EXPECT_EQ(stv_vdp1_read_framebuffer(v.s.get(), 0), 0x1234BBBBu);
	stv_vdp1_write_framebuffer(v.s.get(), 0, 0xCCCC0000, 0xFF000000);
	EXPECT_EQ(stv_vdp1_read_framebuffer(v.s.get(), 0), 0xCC34BBBBu);
	// linear whatever the width: word 256 is row 1 of a 512-dot framebuffer
	stv_vdp1_write_framebuffer(v.s.get(), 256, 0x00010002, 0xFFFFFFFF);
	EXPECT_EQ(v.s->vdp1_draw_lines[1][0], 1);
	EXPECT_EQ(v.s->vdp1_draw_lines[1][1], 2);
	// the display framebuffer is not the window's
	EXPECT_EQ(v.s->vdp1_display_lines[0][0], 0);
	// offsets past the buffer wrap inside it
	stv_vdp1_write_framebuffer(v.s.get(), STV_VDP1_FB_DOTS / 2, 0x77770000, 0xFFFF0000);
	EXPECT_EQ(v.s->vdp1_draw_lines[0][0], 0x7777);
}

TEST(SaturnVdp1, VramWritesKeepTheByteCopy)
{
	vdp1 v;
	stv_vdp1_write_vram(v.s.get(), 0x100, 0xAABBCCDD, 0xFFFFFFFF);
	stv_vdp1_write_vram(v.s.get(), 0x100, 0x11223344, 0x00FF00FF);
	EXPECT_EQ(v.s->vram[0x100], 0xAA22CC44u);
	const std::vector<uint8_t> want = { 0xAA, 0x22, 0xCC, 0x44 };
	EXPECT_EQ(std::vector<uint8_t>(v.s->vram_bytes.begin() + 0x400, v.s->vram_bytes.begin() + 0x404), want);
}

TEST(SaturnVdp1, FrameChangeModesSwapEraseAndHold)
{
	// mode 0: every step swaps and clears the new draw framebuffer
	vdp1 v(0, 0);
	v.set_dot(3, 0, 0x1111);
	vdp1_frame_step(v.s.get());
	EXPECT_EQ(v.s->current_draw_framebuffer, 1u);
	EXPECT_EQ(v.s->vdp1_display_lines[0][3], 0x1111);
	EXPECT_EQ(v.dot(3, 0), 0);
	v.set_dot(3, 0, 0x2222);
	vdp1_frame_step(v.s.get());
	EXPECT_EQ(v.s->current_draw_framebuffer, 0u);
	EXPECT_EQ(v.s->vdp1_display_lines[0][3], 0x2222);
	EXPECT_EQ(v.dot(3, 0), 0);

	// mode 3: nothing moves until FBCR is written; then a swap, cleared only with TVMR bit 3
	vdp1 h(0, 3);
	h.set_dot(5, 1, 0x3333);
	for (int i = 0; i < 3; i++)
		vdp1_frame_step(h.s.get());  // the configuring write counts once
	EXPECT_EQ(h.s->current_draw_framebuffer, 1u);
	h.set_dot(5, 1, 0x4444);
	vdp1_frame_step(h.s.get());
	vdp1_frame_step(h.s.get());
	EXPECT_EQ(h.s->current_draw_framebuffer, 1u);
	EXPECT_EQ(h.dot(5, 1), 0x4444);
	h.reg(0x02, 0x0003);
	vdp1_frame_step(h.s.get());
	EXPECT_EQ(h.s->current_draw_framebuffer, 0u);
	EXPECT_EQ(h.dot(5, 1), 0x3333);  // kept: TVMR bit 3 is clear
	h.reg(0x00, 0x0008);
	h.reg(0x02, 0x0003);
	vdp1_frame_step(h.s.get());
	EXPECT_EQ(h.s->current_draw_framebuffer, 1u);
	EXPECT_EQ(h.dot(5, 1), 0);

	// a TVMR-only write with the erase bit below the screen erases the display at the next manual change
	vdp1 e(0, 3);
	vdp1_frame_step(e.s.get());
	e.s->vdp1_display_lines[2][2] = 0x5555;
	e.reg(0x00, 0x0008, false);
	EXPECT_EQ(e.s->clear_framebuffer_on_next_frame, 0u);
	e.reg(0x00, 0x0008, true);
	EXPECT_EQ(e.s->clear_framebuffer_on_next_frame, 1u);
	vdp1_frame_step(e.s.get());  // FBCR not written: nothing
	EXPECT_EQ(e.s->vdp1_display_lines[2][2], 0x5555);
	uint16_t *shown = e.s->vdp1_display_lines[2];
	e.reg(0x02, 0x0003);
	vdp1_frame_step(e.s.get());
	EXPECT_EQ(shown[2], 0);
	EXPECT_EQ(e.s->clear_framebuffer_on_next_frame, 0u);
}

TEST(SaturnVdp1, PlotTriggerDrawsOnWriteOrEveryFrame)
{
	vdp1 v(0, 0);
	v.list({ polygon(4, 4, 4, 4, 0x1234) });
	v.reg(0x04, 0x0001);
	EXPECT_EQ(v.dot(4, 4), 0x1234);
	EXPECT_TRUE(v.reg(0x10) & 2);

	vdp1 f(0, 0);
	f.list({ polygon(6, 2, 6, 2, 0x4321) });
	f.reg(0x04, 0x0002);
	EXPECT_EQ(f.dot(6, 2), 0);
	for (int i = 0; i < 3; i++)
	{
		vdp1_frame_step(f.s.get());
		EXPECT_EQ(f.dot(6, 2), 0x4321) << i;  // drawn again into each new draw buffer
		EXPECT_EQ(f.s->vdp1_display_lines[2][6], i ? 0x4321 : 0) << i;
	}
}

/* ----- list walk ----- */

// Command n draws dot (n, 0) in colour n + 1, with the jump mode given.
cmd marker(uint32_t n, uint16_t jump, uint16_t link = 0)
{
	cmd c = polygon(int16_t(n), 0, int16_t(n), 0, uint16_t(n + 1));
	c.ctrl |= jump;
	c.link = link;
	return c;
}

TEST(SaturnVdp1, ListWalkFollowsTheJumpModes)
{
	struct
	{
		const char *name;
		std::vector<std::pair<uint32_t, cmd>> table;  // the clip is command 0
		std::vector<int> drawn;                       // marker dots expected
		uint32_t commands;
	} cases[] = {
		{ "first command ends", { { 0, end_cmd() }, { 1, marker(1, 0) } }, {}, 0 },
		{ "next and skip-next",
		  { { 1, marker(1, 0) }, { 2, marker(2, SKIP_NEXT) }, { 3, marker(3, 0) }, { 4, end_cmd() } }, { 1, 3 }, 4 },
		{ "assign and skip-assign",
		  { { 1, marker(1, JUMP_ASSIGN, 6 * 4) }, { 6, marker(6, 0x5000, 9 * 4) }, { 9, marker(9, 0) },
		    { 10, end_cmd() }, { 2, marker(2, 0) }, { 7, marker(7, 0) } },
		  { 1, 9 }, 4 },
		{ "call inside a call only advances",
		  { { 1, marker(1, JUMP_CALL, 4 * 4) }, { 4, marker(4, JUMP_CALL, 8 * 4) }, { 5, marker(5, JUMP_RETURN) },
		    { 8, marker(8, 0) }, { 6, marker(6, 0) }, { 2, end_cmd() } },
		  { 1, 4, 5 }, 4 },
		{ "return with nothing pending ends", { { 1, marker(1, JUMP_RETURN) }, { 2, marker(2, 0) } }, {}, 1 },
		{ "skip call and skip return",
		  { { 1, marker(1, 0x6000, 5 * 4) }, { 5, marker(5, 0x7000) }, { 2, marker(2, 0) }, { 3, end_cmd() } },
		  { 2 }, 4 },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		v.put(0, system_clip(511, 255));
		for (const auto &e : c.table)
			v.put(e.first, e.second);
		v.reg(0x10, 0x0000);
		vdp1_run_list(v.s.get());
		EXPECT_EQ(v.reg(0x10) & 2, 2) << c.name;
		EXPECT_EQ(v.s->commands_run, c.commands) << c.name;
		const std::string diff = v.differences(16, 1, [&](int x, int) {
			for (int d : c.drawn)
				if (d == x)
					return uint16_t(x + 1);
			return uint16_t(0);
		});
		EXPECT_EQ(diff, "") << c.name;
	}
}

TEST(SaturnVdp1, AChainLoopingOnItselfStopsAfter10000Commands)
{
	vdp1 v;
	cmd loop;
	loop.ctrl = LOCAL | JUMP_ASSIGN;
	loop.link = 0;
	v.put(0, loop);
	v.reg(0x04, 0x0001);
	EXPECT_EQ(v.s->commands_run, 10000u);
	EXPECT_EQ(v.reg(0x10) & 2, 2);
}

// The same loop drawing the whole 512 x 256 each time ends once it has
// drawn what the chip draws in some eight frames, with the screen drawn.
TEST(SaturnVdp1, ALoopOfFullScreenPolygonsStopsAtItsDots)
{
	vdp1 v;
	v.put(0, system_clip(511, 255));
	cmd loop = polygon(0, 0, 511, 255, 0x1234);
	loop.ctrl |= JUMP_ASSIGN;
	loop.link = 1 * 4;
	v.put(1, loop);
	v.reg(0x04, 0x0001);
	EXPECT_EQ(v.s->commands_run, 1u + (STV_VDP1_LIST_DOTS + 512 * 256 - 1) / (512 * 256));
	EXPECT_EQ(v.reg(0x10) & 2, 2);
	EXPECT_EQ(v.dot(0, 0), 0x1234);
	EXPECT_EQ(v.dot(511, 255), 0x1234);
}

/* ----- primitives ----- */

// A w x h texture of 8-bit texels 1 + index, drawn in colour mode 4 with
// end codes and transparency off (dot = texel).
struct texture
{
	int w, h;
	uint8_t texel(int u, int v) const { return uint8_t(1 + v * w + u); }
	void load(vdp1 &d) const
	{
		std::vector<uint8_t> b;
		for (int v = 0; v < h; v++)
			for (int u = 0; u < w; u++)
				b.push_back(texel(u, v));
		d.bytes(TEXTURE, b);
	}
};
constexpr uint16_t TEX8 = 0x00E0;  // end codes off, transparency off, mode 4

TEST(SaturnVdp1, SpritesMapTheirTextureOntoTheScreen)
{
	const texture t{ 8, 4 };
	struct
	{
		const char *name;
		cmd c;
		std::function<uint16_t(int, int)> want;
	} cases[] = {
		{ "normal", sprite(3, 2, 8, 4, TEX8),
		  [&](int x, int y) { return (x >= 3 && x < 11 && y >= 2 && y < 6) ? t.texel(x - 3, y - 2) : 0; } },
		{ "normal flipped both ways", sprite(3, 2, 8, 4, TEX8, 0, HFLIP | VFLIP),
		  [&](int x, int y) { return (x >= 3 && x < 11 && y >= 2 && y < 6) ? t.texel(10 - x, 5 - y) : 0; } },
		{ "scaled, two points", [] { cmd c = sprite(5, 1, 8, 4, TEX8, 0, SCALED); c.xc = 12; c.yc = 4; return c; }(),
		  [&](int x, int y) { return (x >= 5 && x <= 12 && y >= 1 && y <= 4) ? t.texel(x - 5, y - 1) : 0; } },
		// zoom point 10 is the centre; a negative width flips, and so does CMDCTRL already
		{ "scaled about its centre, flip preset",
		  [] { cmd c = sprite(20, 20, 8, 4, TEX8, 0, SCALED | 0x0A00 | HFLIP); c.xb = -7; c.yb = 3; return c; }(),
		  [&](int x, int y) { return (x >= 17 && x <= 24 && y >= 19 && y <= 22) ? t.texel(24 - x, y - 19) : 0; } },
		{ "scaled from its bottom right corner",
		  [] { cmd c = sprite(30, 10, 8, 4, TEX8, 0, SCALED | 0x0F00); c.xb = 7; c.yb = 3; return c; }(),
		  [&](int x, int y) { return (x >= 23 && x <= 30 && y >= 7 && y <= 10) ? t.texel(x - 23, y - 7) : 0; } },
		// distorted, turned a quarter: A top right, B bottom right, C bottom left, D top left
		{ "distorted, turned",
		  [] { cmd c = sprite(13, 0, 8, 4, TEX8, 0, DISTORTED); c.xb = 13, c.yb = 7, c.xc = 10, c.yc = 7, c.xd = 10, c.yd = 0; return c; }(),
		  [&](int x, int y) { return (x >= 10 && x <= 13 && y <= 7) ? t.texel(y, 3 - (x - 10)) : 0; } },
		{ "distorted to one dot", [] { cmd c = sprite(9, 9, 8, 4, TEX8, 0, DISTORTED); c.xb = c.xc = c.xd = 9; c.yb = c.yc = c.yd = 9; return c; }(),
		  [&](int x, int y) { return (x == 9 && y == 9) ? t.texel(0, 0) : 0; } },
		{ "distorted without a size", [] { cmd c = sprite(9, 9, 0, 4, TEX8, 0, DISTORTED); c.xb = c.xc = 12; c.yc = c.yd = 12; return c; }(),
		  [](int, int) { return uint16_t(0); } },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		t.load(v);
		v.draw({ c.c });
		EXPECT_EQ(v.differences(512, 256, c.want), "") << c.name;
	}

	// twice the size: the corners are the texture's and every dot is drawn
	vdp1 v;
	t.load(v);
	cmd big = sprite(0, 0, 8, 4, TEX8, 0, SCALED);
	big.xc = 15;
	big.yc = 7;
	v.draw({ big });
	EXPECT_EQ(v.dot(0, 0), t.texel(0, 0));
	EXPECT_EQ(v.dot(0, 7), t.texel(0, 3));
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 16; x++)
			EXPECT_NE(v.dot(x, y), 0) << x << "," << y;
	EXPECT_EQ(v.dot(16, 0), 0);
	EXPECT_EQ(v.dot(0, 8), 0);
}

TEST(SaturnVdp1, PolygonsPolylinesAndLinesCoverTheirDots)
{
	auto poly = [](std::array<int16_t, 8> p, uint16_t type) {
		cmd c = polygon(0, 0, 0, 0, 0x8123);
		c.ctrl = type;
		c.xa = p[0], c.ya = p[1], c.xb = p[2], c.yb = p[3], c.xc = p[4], c.yc = p[5], c.xd = p[6], c.yd = p[7];
		return c;
	};
	struct
	{
		const char *name;
		cmd c;
		std::function<bool(int, int)> in;
	} cases[] = {
		{ "rectangle", polygon(10, 10, 19, 14, 0x8123), [](int x, int y) { return x >= 10 && x <= 19 && y >= 10 && y <= 14; } },
		{ "triangle", poly({ 0, 0, 8, 0, 0, 8, 0, 8 }, POLYGON), [](int x, int y) { return x + y <= 8; } },
		{ "one row", poly({ 7, 3, 2, 3, 5, 3, 9, 3 }, POLYGON), [](int x, int y) { return y == 3 && x >= 2 && x <= 9; } },
		{ "outline", poly({ 2, 2, 12, 2, 12, 6, 2, 6 }, POLYLINE),
		  [](int x, int y) { return (x >= 2 && x <= 12 && (y == 2 || y == 6)) || ((x == 2 || x == 12) && y >= 2 && y <= 6); } },
		{ "line down right", poly({ 0, 0, 7, 7, 0, 0, 0, 0 }, LINE), [](int x, int y) { return x == y && x <= 7; } },
		{ "line down left", poly({ 7, 0, 0, 7, 0, 0, 0, 0 }, LINE), [](int x, int y) { return x + y == 7; } },
		{ "vertical line", poly({ 4, 9, 4, 2, 0, 0, 0, 0 }, LINE), [](int x, int y) { return x == 4 && y >= 2 && y <= 9; } },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		v.draw({ c.c });
		EXPECT_EQ(v.differences(512, 256, [&](int x, int y) { return uint16_t(c.in(x, y) ? 0x8123 : 0); }), "") << c.name;
	}

	// through the generic routine: end codes are a texel matter, a white polygon is drawn
	vdp1 v;
	v.draw({ polygon(1, 1, 2, 1, 0xFFFF, 0x0000), polygon(4, 1, 5, 1, 0x0000, 0x0000) });
	EXPECT_EQ(v.differences(8, 2, [](int x, int y) { return uint16_t(y == 1 && x >= 1 && x <= 2 ? 0xFFFF : 0); }), "");
}

TEST(SaturnVdp1, ClipRectanglesAndTheLocalOriginPlaceTheDots)
{
	const texture t{ 8, 4 };
	cmd user;
	user.ctrl = USER_CLIP;
	user.xa = 4, user.ya = 1, user.xc = 20, user.yc = 30;
	cmd local;
	local.ctrl = LOCAL;
	local.xa = 100, local.ya = 50;
	const uint16_t UC = 0x0400;
	struct
	{
		const char *name;
		std::vector<cmd> cmds;
		std::function<uint16_t(int, int)> want;
	} cases[] = {
		{ "beyond the x maximum", { sprite(512, 0, 8, 4, TEX8) }, [](int, int) { return uint16_t(0); } },
		{ "beyond the y maximum", { sprite(0, 256, 8, 4, TEX8) }, [](int, int) { return uint16_t(0); } },
		{ "cut on the right", { sprite(508, 0, 8, 4, TEX8) },
		  [&](int x, int y) { return (x >= 508 && y < 4) ? t.texel(x - 508, y) : 0; } },
		{ "left of the user minimum", { user, sprite(2, 0, 8, 4, TEX8 | UC) },
		  [&](int x, int y) { return (x >= 4 && x < 10 && y >= 1 && y < 4) ? t.texel(x - 2, y) : 0; } },
		// flipped vertically, two rows above the clip: row 0 shows texture row 1, row 1 row 0
		{ "flipped and cut at the top", { sprite(0, -2, 8, 4, TEX8, 0, VFLIP) },
		  [&](int x, int y) { return (x < 8 && y < 2) ? t.texel(x, 1 - y) : 0; } },
		{ "polygon cut by the user rectangle", { user, polygon(0, 0, 40, 40, 0x8001, 0x00C0 | UC) },
		  [](int x, int y) { return uint16_t(x >= 4 && x <= 20 && y >= 1 && y <= 30 ? 0x8001 : 0); } },
		{ "local origin", { local, polygon(0, 0, 1, 2, 0x8002) },
		  [](int x, int y) { return uint16_t(x >= 100 && x <= 101 && y >= 50 && y <= 52 ? 0x8002 : 0); } },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		t.load(v);
		v.draw(c.cmds);
		EXPECT_EQ(v.differences(512, 256, c.want), "") << c.name;
	}
}

// Clip rectangles are taken as written and coordinates are signed: the
// dots outside the 1024 x 512 framebuffer are refused.
TEST(SaturnVdp1, DotsOutsideTheFramebufferAreRefused)
{
	const texture t{ 8, 1 };
	struct
	{
		const char *name;
		uint16_t tvmr, fbcr;
		std::vector<cmd> cmds;
		int32_t first_x, last_x, first_y, last_y;  // the dots expected drawn
	} cases[] = {
		{ "right edge of 1024", 1, 0, { sprite(1020, 10, 8, 1, TEX8) }, 1020, 1023, 10, 10 },
		{ "negative corner", 0, 0, { polygon(-50, -40, 5, 3, 0x8001) }, 0, 5, 0, 3 },
		{ "below 512 rows", 3, 8, { polygon(480, 505, 511, 900, 0x8001) }, 480, 511, 505, 511 },
		{ "the whole coordinate range", 1, 8, { polygon(-32768, -32768, 32767, 32767, 0x8001) }, 0, 1023, 0, 511 },
		{ "a sprite far to the left", 0, 0, { sprite(-32768, 0, 8, 1, TEX8) }, 1, 0, 1, 0 },
		{ "right of 512 columns", 0, 0, { polygon(505, 10, 610, 12, 0x8001) }, 505, 511, 10, 12 },
		{ "a sprite across column 511", 0, 0, { sprite(508, 4, 8, 1, TEX8) }, 508, 511, 4, 4 },
		{ "below 256 rows", 0, 0, { polygon(0, 250, 3, 300, 0x8001) }, 0, 3, 250, 255 },
		{ "below 256 rows at 1024", 1, 0, { polygon(1000, 254, 1030, 400, 0x8001) }, 1000, 1023, 254, 255 },
		{ "right of 512 at 512 rows", 3, 0, { polygon(500, 500, 700, 700, 0x8001) }, 500, 511, 500, 511 },
	};
	for (const auto &c : cases)
	{
		vdp1 v(c.tvmr, c.fbcr);
		t.load(v);
		v.put(0, system_clip(-1, -1));  // 0xFFFF both ways
		for (size_t i = 0; i < c.cmds.size(); i++)
			v.put(uint32_t(i + 1), c.cmds[i]);
		v.put(uint32_t(c.cmds.size() + 1), end_cmd());
		vdp1_run_list(v.s.get());
		// the draw framebuffer as a linear array: only the expected dots, each at its own row
		const std::vector<uint16_t> &fb = v.s->framebuffer[v.s->current_draw_framebuffer];
		uint32_t drawn = 0, misplaced = 0;
		for (uint32_t n = 0; n < STV_VDP1_FB_DOTS; n++)
			if (fb[n])
			{
				drawn++;
				const int32_t x = int32_t(n % uint32_t(v.s->width)), y = int32_t(n / uint32_t(v.s->width));
				if (x < c.first_x || x > c.last_x || y < c.first_y || y > c.last_y)
					misplaced++;
			}
		const int64_t want = c.last_x < c.first_x ? 0 : int64_t(c.last_x - c.first_x + 1) * (c.last_y - c.first_y + 1);
		EXPECT_EQ(misplaced, 0u) << c.name;
		EXPECT_EQ(int64_t(drawn), want) << c.name;
	}
}

/* ----- pixel pipeline ----- */

// An 8 x 1 sprite at (0, 0) over a row of dots `under`.
TEST(SaturnVdp1, PixelRoutinesFormAndMixTheDots)
{
	constexpr uint16_t U = 0x7777;  // a colour code left under the sprite
	constexpr uint16_t R = 0x8000 | 8 << 10 | 16 << 5 | 30;  // an RGB dot under it
	struct
	{
		const char *name;
		uint16_t pmod, colr;
		std::vector<uint8_t> tex;
		uint16_t under;
		std::array<uint16_t, 8> want;
	} cases[] = {
		{ "256 colours, end codes skip 0xFF", 0x0020, 0x0100, { 1, 2, 0xFF, 3, 0, 4, 5, 6 }, U,
		  { 0x101, 0x102, U, 0x103, U, 0x104, 0x105, 0x106 } },
		{ "256 colours, end codes off", 0x00A0, 0x0100, { 1, 2, 0xFF, 3, 0, 4, 5, 6 }, U,
		  { 0x101, 0x102, 0x1FF, 0x103, U, 0x104, 0x105, 0x106 } },
		{ "256 colours, zero texels drawn", 0x0060, 0x0100, { 1, 0, 0xFF, 0, 0, 0, 0, 0 }, U,
		  { 0x101, 0x100, U, 0x100, 0x100, 0x100, 0x100, 0x100 } },
		{ "16 colours, banked", 0x0000, 0x0120, { 0x12, 0x0F, 0x34, 0x50 }, U,
		  { 0x121, 0x122, U, U, 0x123, 0x124, 0x125, U } },
		{ "16 colours opaque, end codes off", 0x00C0, 0x0120, { 0x12, 0x0F, 0x34, 0x50 }, U,
		  { 0x121, 0x122, 0x120, 0x12F, 0x123, 0x124, 0x125, 0x120 } },
		{ "16 colours transparent, end codes off", 0x0080, 0x0120, { 0x12, 0x0F, 0x34, 0x50 }, U,
		  { 0x121, 0x122, U, 0x12F, 0x123, 0x124, 0x125, U } },
		// the bank's low bits fall out of the mask: 0x40 + 0x140 is transparent, 0x3F + 0x140 an end code
		{ "64 colours", 0x0010, 0x0140, { 0x01, 0x3F, 0x40, 0x7F, 0x00, 0x02, 0x03, 0x04 }, U,
		  { 0x141, U, U, U, U, 0x142, 0x143, 0x144 } },
		{ "128 colours", 0x0018, 0x0100, { 0x01, 0x7F, 0x80, 0xFF, 0x00, 0x02, 0x03, 0x04 }, U,
		  { 0x101, U, U, U, U, 0x102, 0x103, 0x104 } },
		{ "RGB, MSB on", 0x8028, 0, word_bytes({ 0x801F, 0x0000, 0x03E0, 0xFFFF, 0x7C00, 0, 0, 0x8001 }), U,
		  { 0x801F, 0x8000, 0x83E0, U, 0xFC00, 0x8000, 0x8000, 0x8001 } },
		{ "RGB transparent", 0x0028, 0, word_bytes({ 0x801F, 0x0000, 0x03E0, 0, 0, 0, 0, 0x8001 }), U,
		  { 0x801F, U, 0x03E0, U, U, U, U, 0x8001 } },
		{ "half-transparency over RGB", 0x002B, 0, word_bytes({ 0x801F, 0xFC00, 0x83E0, 0, 0, 0, 0, 0x8001 }), R,
		  { dot_average(0x801F, R), dot_average(0xFC00, R), dot_average(0x83E0, R), R, R, R, R, dot_average(0x8001, R) } },
		{ "half-transparency over a code", 0x002B, 0, word_bytes({ 0x801F, 0xFC00, 0, 0, 0, 0, 0, 0 }), U,
		  { 0x801F, 0xFC00, U, U, U, U, U, U } },
		{ "half-luminance", 0x002A, 0, word_bytes({ 0x801F, 0xFFFE, 0x83E0, 0, 0, 0, 0, 0 }), U,
		  { dot_half(0x801F), dot_half(0xFFFE), dot_half(0x83E0), U, U, U, U, U } },
		{ "shadow over RGB", 0x0029, 0, word_bytes({ 0x801F, 0x801F, 0, 0, 0, 0, 0, 0x8001 }), R,
		  { dot_half(R), dot_half(R), R, R, R, R, R, dot_half(R) } },
		{ "shadow over a code", 0x0029, 0, word_bytes({ 0x801F, 0x801F, 0, 0, 0, 0, 0, 0 }), U, { U, U, U, U, U, U, U, U } },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		v.bytes(TEXTURE, c.tex);
		for (int x = 0; x < 8; x++)
			v.set_dot(x, 0, c.under);
		v.draw({ sprite(0, 0, 8, 1, c.pmod, c.colr) });
		for (int x = 0; x < 8; x++)
			EXPECT_EQ(v.dot(x, 0), c.want[size_t(x)]) << c.name << " dot " << x;
		EXPECT_EQ(v.dot(8, 0), 0) << c.name;
	}
}

TEST(SaturnVdp1, LookupTableDotsHideOnlyNibbleZero)
{
	vdp1 v;
	const uint32_t lut = 0x20000;
	for (uint16_t n = 0; n < 16; n++)
		v.word(lut + 2 * n, n == 14 ? 0xFFFF : uint16_t(0x8000 | n * 0x21));
	v.bytes(TEXTURE, { 0x10, 0x23, 0xE4, 0x05 });  // nibbles 1 0 2 3 14 4 0 5
	v.draw({ sprite(0, 0, 8, 1, 0x0008, lut / 8), sprite(0, 1, 8, 1, 0x0048, lut / 8) });
	const uint16_t row0[8] = { 0x8021, 0, 0x8042, 0x8063, 0, 0x8084, 0, 0x80A5 };
	const uint16_t row1[8] = { 0x8021, 0x8000, 0x8042, 0x8063, 0, 0x8084, 0x8000, 0x80A5 };
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(v.dot(x, 0), row0[x]) << x;
		EXPECT_EQ(v.dot(x, 1), row1[x]) << x;  // transparency off: nibble 0 drawn too
	}
}

TEST(SaturnVdp1, MeshDrawsEveryOtherDot)
{
	vdp1 v;
	v.draw({ polygon(0, 0, 3, 3, 0x8010, 0x0100), polygon(10, 0, 13, 0, 0x0123, 0x01C0) });
	EXPECT_EQ(v.differences(14, 4, [](int x, int y) {
		if (x < 4)
			return uint16_t((x ^ y) & 1 ? 0x8010 : 0);
		return uint16_t(y == 0 && x >= 10 && ((x ^ y) & 1) ? 0x0123 : 0);
	}), "");
	EXPECT_EQ(v.dot(0, 0), 0);
	EXPECT_EQ(v.dot(1, 0), 0x8010);
}

TEST(SaturnVdp1, GouraudShadingAddsTheTableColoursLessSixteen)
{
	constexpr uint32_t table = 0x30000;
	auto rgb = [](int r, int g, int b) { return uint16_t(0x8000 | b << 10 | g << 5 | r); };
	struct
	{
		const char *name;
		uint16_t a, b, c, d;  // table colours
		uint16_t colour;
		std::function<uint16_t(int, int)> want;
	} cases[] = {
		{ "16 leaves the colour", rgb(16, 16, 16), rgb(16, 16, 16), rgb(16, 16, 16), rgb(16, 16, 16), rgb(20, 10, 25),
		  [&](int, int) { return rgb(20, 10, 25); } },
		{ "0 darkens by 16, clamped", 0, 0, 0, 0, rgb(20, 10, 25), [&](int, int) { return rgb(4, 0, 9); } },
		{ "31 brightens by 15, clamped", rgb(31, 31, 31), rgb(31, 31, 31), rgb(31, 31, 31), rgb(31, 31, 31),
		  rgb(20, 10, 25), [&](int, int) { return rgb(31, 25, 31); } },
		// red 16 on the left to 31 on the right over 16 columns: +1 a column
		{ "across a row", rgb(16, 16, 16), rgb(31, 16, 16), rgb(31, 16, 16), rgb(16, 16, 16), rgb(5, 3, 7),
		  [&](int x, int) { return rgb(5 + x, 3, 7); } },
		// green 16 at the top to 19 at the bottom over 3 rows
		{ "down the rows", rgb(16, 16, 16), rgb(16, 16, 16), rgb(16, 19, 16), rgb(16, 19, 16), rgb(5, 3, 7),
		  [&](int, int y) { return rgb(5, 3 + y, 7); } },
	};
	for (const auto &c : cases)
	{
		vdp1 v;
		v.word(table, c.a);
		v.word(table + 2, c.b);
		v.word(table + 4, c.c);
		v.word(table + 6, c.d);
		cmd p = polygon(0, 0, 15, 3, c.colour, 0x00C4);
		p.grda = table / 8;
		v.draw({ p });
		EXPECT_EQ(v.differences(16, 4, c.want), "") << c.name;
		EXPECT_EQ(v.s->gouraud[1], c.b) << c.name;
	}

	// a normal sprite takes the table over its own rectangle: 16 everywhere leaves the texels
	vdp1 v;
	for (int i = 0; i < 4; i++)
		v.word(table + 2 * uint32_t(i), rgb(16, 16, 16));
	v.bytes(TEXTURE, { 0x80, 0x1F, 0xFC, 0x00 });
	cmd s = sprite(2, 2, 8, 1, 0x002C);
	s.grda = table / 8;
	v.draw({ s });
	EXPECT_EQ(v.dot(2, 2), 0x801F);
	EXPECT_EQ(v.dot(3, 2), 0xFC00);
}

}  // namespace

// The VDP1 started with a machine of the test's own: the save items, their
// post-load, the frame step and graphics elements 4-7 on the byte copy.
namespace {

// as the Saturn's video start does
void vdp1_video_start(running_machine *machine)
{
	stv_vdp2_video_init(machine);
	vdp1_start(machine);
}

MCONFIG_START(vdp1_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(192 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(704, 512)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 511)
	MCONFIG_PALETTE_LENGTH(2048 * 3)
	MCONFIG_GFXDECODE(stv_vdp1_vdp2_gfxdecode)
	MCONFIG_VIDEO_START(vdp1_video_start)
MCONFIG_END

const game_driver vdp1_driver = { "src/drux/drivers/testsys", "0", "vdp1test", "VDP1 test", "2024", "Test",
	                              vdp1_config, nullptr, nullptr, nullptr, nullptr,
	                              GAME_NO_SOUND | GAME_SUPPORTS_SAVE };

void put_reg(uint32_t off, uint16_t value)
{
	const bool low = off & 2;
	stv_vdp1_regs_w(nullptr, off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
}

TEST(SaturnVdp1Machine, ALoadRestoresRegistersAndVramAndReappliesTheConfiguration)
{
	sys_machine m(&vdp1_driver, sys_setup{});
	std::map<std::string, std::pair<uint32_t, uint32_t>> saved;
	uint32_t count = 0, size = 0;
	for (int i = 0; const char *key = state_get_indexed_entry(m, i, nullptr, &size, &count); i++)
		for (const char *name : { "stv_vdp1_regs", "stv_vdp1_vram", "stv_vdp1_fbcr_accessed",
		                          "stv_vdp1_current_display_framebuffer", "stv_vdp1_current_draw_framebuffer",
		                          "stv_vdp1_clear_framebuffer_on_next_frame", "stvvdp1_local_x", "stvvdp1_local_y" })
			if (std::string(key).find(name) != std::string::npos)
				saved[name] = { size, count };
	EXPECT_EQ(saved.size(), 8u);
	EXPECT_EQ(saved["stv_vdp1_regs"], std::make_pair(4u, STV_VDP1_REG_WORDS));
	EXPECT_EQ(saved["stv_vdp1_vram"], std::make_pair(4u, STV_VDP1_VRAM_WORDS));
	EXPECT_EQ(saved["stvvdp1_local_y"], std::make_pair(4u, 1u));

	put_reg(0x00, 0x0001);
	put_reg(0x02, 0x0003);
	stv_vdp1_vram_w(nullptr, 0x1000, 0xCAFEF00D, 0xFFFFFFFF);
	stv_vdp1.local_x = 7;
	vdp1_frame_step(m.get());
	EXPECT_EQ(stv_vdp1.current_draw_framebuffer, 1u);
	ASSERT_TRUE(save_state(m, "vdp1.sta"));

	stv_vdp1_vram_w(nullptr, 0x1000, 0, 0xFFFFFFFF);
	put_reg(0x00, 0x0000);
	put_reg(0x02, 0x0008);
	stv_vdp1.local_x = 0;
	m.run_frames(100);
	ASSERT_TRUE(load_state(m, "vdp1.sta"));

	EXPECT_EQ(stv_vdp1_vram_r(nullptr, 0x1000, 0xFFFFFFFF), 0xCAFEF00Du);
	EXPECT_EQ(stv_vdp1.vram_bytes[0x4000], 0xCA);
	EXPECT_EQ(stv_vdp1.vram_bytes[0x4003], 0x0D);
	EXPECT_EQ(stv_vdp1.local_x, 7);
	EXPECT_EQ(stv_vdp1_reg(&stv_vdp1, 0x00), 0x0001);
	// the configuration taken again from the loaded registers: 1024 x 256, draw 0, display 1
	EXPECT_EQ(stv_vdp1.width, 1024);
	EXPECT_EQ(stv_vdp1.height, 256);
	EXPECT_EQ(stv_vdp1.dil, 0);
	EXPECT_EQ(stv_vdp1.current_draw_framebuffer, 0u);
	EXPECT_EQ(stv_vdp1.current_display_framebuffer, 1u);

	// the bus window reaches the draw framebuffer chosen again
	stv_vdp1_framebuffer0_w(nullptr, 0, 0x7C00001F, 0xFFFFFFFF);
	EXPECT_EQ(stv_vdp1.vdp1_draw_lines[0][0], 0x7C00);
	EXPECT_EQ(stv_vdp1.vdp1_draw_lines[0][1], 0x001F);
	EXPECT_EQ(stv_vdp1_framebuffer0_r(nullptr, 0, 0xFFFFFFFF), 0x7C00001Fu);
}

TEST(SaturnVdp1Machine, ReadsAndBadSettingsAreLoggedAndElementsDecodeTheByteCopy)
{
	sys_machine m(&vdp1_driver, sys_setup{});
	put_reg(0x04, 0x0002);
	m.clear_log();
	EXPECT_EQ(stv_vdp1_regs_r(nullptr, 1, 0xFFFFFFFF), 0x00020000u);
	EXPECT_NE(m.log().find("cpu ? (PC=00000000) VDP1: Read from Registers, Offset 0001\n"), std::string::npos) << m.log();
	put_reg(0x00, 0x0005);
	EXPECT_NE(m.log().find("Invalid framebuffer config 5\n"), std::string::npos) << m.log();
	EXPECT_EQ(stv_vdp1.width, 512);
	put_reg(0x04, 0x0003);
	vdp1_frame_step(m.get());
	vdp1_frame_step(m.get());
	const std::string ptm = "Warning: Invalid PTM mode set for VDP1!\n";
	const size_t ptm_at = m.log().find(ptm);
	EXPECT_NE(ptm_at, std::string::npos) << m.log();
	EXPECT_EQ(m.log().find(ptm, ptm_at + 1), std::string::npos) << "said once, not every frame";

	// 4-bit cell 1 (bytes 32-63) of element 4, written after a first decode
	const gfx_element *g = m->gfx[4];
	ASSERT_NE(g, nullptr);
	gfx_element_get_data(g, 1);
	stv_vdp1_vram_w(nullptr, 8, 0x01234567, 0xFFFFFFFF);
	const uint8_t *cell = gfx_element_get_data(g, 1);
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(cell[x], x) << x;
	// an 8-bit cell of element 6 spans two 32-byte steps: cell 0 row 4 is bytes 32-39
	EXPECT_EQ(gfx_element_get_data(m->gfx[6], 0)[4 * m->gfx[6]->row_stride + 3], 0x67);
}

// The draw command words of c at command n, through the bus.
void put_cmd(uint32_t n, const cmd &c)
{
	const uint16_t w[16] = { c.ctrl, c.link, c.pmod, c.colr, c.srca, c.size,
		                     uint16_t(c.xa), uint16_t(c.ya), uint16_t(c.xb), uint16_t(c.yb),
		                     uint16_t(c.xc), uint16_t(c.yc), uint16_t(c.xd), uint16_t(c.yd), c.grda, 0 };
	for (uint32_t i = 0; i < 16; i += 2)
		stv_vdp1_vram_w(nullptr, n * 8 + i / 2, uint32_t(w[i]) << 16 | w[i + 1], 0xFFFFFFFF);
}

bool list_ended() { return (stv_vdp1_reg(&stv_vdp1, 0x10) & 2) != 0; }

// PTMR 1 on a machine: an ordinary list is drawn and ended at the write, as
// before; a list of full-screen polygons jumping to themselves is walked on
// the VDP1's clock (16 clocks a command, one a dot, slices of 2^19 clocks),
// ending at its dots 146 ms on, CEF clear until then; a thousand writes of
// PTMR in no time walk one slice, and a state saved in the middle of the
// walk resumes it.
TEST(SaturnVdp1Machine, PlotOnWriteWalksALongListOnTheChipsClock)
{
	sys_machine m(&vdp1_driver, sys_setup{});
	put_reg(0x02, 0x0001);   // frame change by hand: the framebuffers stay
	put_cmd(0, system_clip(511, 255));
	put_cmd(1, polygon(2, 3, 9, 8, 0x1234));
	put_cmd(2, end_cmd());
	put_reg(0x04, 0x0001);
	EXPECT_TRUE(list_ended());
	EXPECT_EQ(stv_vdp1.commands_run, 2u);
	EXPECT_EQ(stv_vdp1.vdp1_draw_lines[3][2], 0x1234);
	EXPECT_EQ(stv_vdp1.vdp1_draw_lines[8][9], 0x1234);

	cmd loop = polygon(0, 0, 511, 255, 0x4321);
	loop.ctrl |= JUMP_ASSIGN;
	loop.link = 1 * 4;
	put_cmd(1, loop);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	const uint32_t dots = 512 * 256, polygons = (STV_VDP1_LIST_DOTS + dots - 1) / dots;
	const auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < 1000; i++)
		put_reg(0x04, 0x0001);
	// a slice: the clip and four polygons (4 x (16 + 131,072) + 16 clocks)
	EXPECT_EQ(stv_vdp1.commands_run, 0u) << "the writes after the first wait for its slice";
	EXPECT_FALSE(list_ended());
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(stv_vdp1.commands_run, 5u);
	EXPECT_EQ(stv_vdp1.vdp1_draw_lines[255][511], 0x4321);
	ASSERT_TRUE(save_state(m, "walk.sta"));
	const double host = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	EXPECT_LT(host, 5.0) << "host seconds for a thousand writes and 20 ms";

	// the walk's 4,194,832 clocks at 28,636,400 Hz end 146.49 ms after its
	// start; its last polygon is drawn at the start of slice 7 (128.16 ms),
	// where CEF is set
	const double walk = double(polygons * (STV_VDP1_COMMAND_CLOCKS + dots) + STV_VDP1_COMMAND_CLOCKS) / STV_VDP1_CLOCK;
	ASSERT_NEAR(walk, 0.14649, 0.0001);
	for (int pass = 0; pass < 2; pass++)
	{
		SCOPED_TRACE(pass == 0 ? "run on" : "loaded");
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		EXPECT_FALSE(list_ended());
		EXPECT_LT(stv_vdp1.commands_run, polygons + 1);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100 * 3));
		EXPECT_TRUE(list_ended());
		EXPECT_EQ(stv_vdp1.commands_run, polygons + 1);
		if (pass == 0)
		{
			ASSERT_TRUE(load_state(m, "walk.sta"));
			EXPECT_EQ(stv_vdp1.commands_run, 5u);
			EXPECT_FALSE(list_ended());
		}
	}
}

TEST(SaturnVdp1Machine, AMachineBuiltAfterAnotherStartsFromZeros)
{
	{
		sys_machine m(&vdp1_driver, sys_setup{});
		stv_vdp1_vram_w(nullptr, 7, 0xFFFFFFFF, 0xFFFFFFFF);
		put_reg(0x00, 0x0001);
		stv_vdp1.local_y = 9;
	}
	sys_machine m(&vdp1_driver, sys_setup{});
	EXPECT_EQ(stv_vdp1_vram_r(nullptr, 7, 0xFFFFFFFF), 0u);
	EXPECT_EQ(stv_vdp1.vram_bytes[28], 0u);
	EXPECT_EQ(stv_vdp1.tvmode, -1);
	EXPECT_EQ(stv_vdp1.width, 0);
	EXPECT_EQ(stv_vdp1.local_y, 0);
	EXPECT_EQ(stv_vdp1.current_draw_framebuffer, 1u);
}

}  // namespace
