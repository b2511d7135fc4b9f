// test_gba_video.cpp - the Game Boy Advance picture: cartridges of ours set
// up video RAM, palette, OAM and the display registers; the last frame must
// equal the picture the test computes, pixel by pixel, from the same memory.
// Also the stand-in BIOS's SWIs.
#include "gbacart.h"
#include "gbatest.h"
#include "guestrun.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/* ----- the scene: registers the cartridge writes and the test knows ----- */

struct gba_scene
{
	uint16_t dispcnt = 0;
	uint16_t bgcnt[4] = {}, hofs[4] = {}, vofs[4] = {};
	uint32_t bg2x = 0, bg2y = 0, bg3x = 0, bg3y = 0;
	uint16_t pa = 0x100, pb = 0, pc = 0, pd = 0x100;        // BG2
	uint16_t pa3 = 0x100, pb3 = 0, pc3 = 0, pd3 = 0x100;    // BG3
	uint16_t win0h = 0, win0v = 0, win1h = 0, win1v = 0, winin = 0, winout = 0, mosaic = 0;
	uint16_t bldcnt = 0, bldalpha = 0, bldy = 0;
	// BG2X written again at the start of this line (0: never), and back at VBlank
	int bg2x_line = 0;
	uint32_t bg2x_late = 0;
	// C statements filling VRAM, palette and OAM
	std::string setup;
};

const char *HELPERS = R"(
static void fill32(u32 a, u32 v, u32 n) { while (n--) { REG(a) = v; a += 4; } }
/* at video RAM offsets: a patterned 16-colour tile n, a patterned 256-colour
   tile n, a solid 16-colour tile of index i */
static void bgtile4(u32 a, u32 n) { u32 r; for (r = 0; r < 8; r++) REG(0x6000000 + a + r * 4) = n * 0x11111111u ^ r * 0x01020304u; }
static void bgtile8(u32 a, u32 n) { u32 k; for (k = 0; k < 16; k++) REG(0x6000000 + a + k * 4) = ((n + k) % 63 + 1) * 0x01010101u ^ 0x00030000u; }
static void tile4(u32 a, u32 i) { fill32(0x6000000 + a, i * 0x11111111u, 8); }
static void obj(u32 n, u16 a0, u16 a1, u16 a2) { HREG(0x7000000 + n * 8) = a0; HREG(0x7000002 + n * 8) = a1; HREG(0x7000004 + n * 8) = a2; }
)";

std::string cart_body(const gba_scene &sc)
{
	char regs[2048];
	std::snprintf(regs, sizeof(regs),
	              "static void registers(void) {\n"
	              " HREG(0x4000008) = 0x%x; HREG(0x400000a) = 0x%x; HREG(0x400000c) = 0x%x; HREG(0x400000e) = 0x%x;\n"
	              " HREG(0x4000010) = 0x%x; HREG(0x4000012) = 0x%x; HREG(0x4000014) = 0x%x; HREG(0x4000016) = 0x%x;\n"
	              " HREG(0x4000018) = 0x%x; HREG(0x400001a) = 0x%x; HREG(0x400001c) = 0x%x; HREG(0x400001e) = 0x%x;\n"
	              " HREG(0x4000020) = 0x%x; HREG(0x4000022) = 0x%x; HREG(0x4000024) = 0x%x; HREG(0x4000026) = 0x%x;\n"
	              " REG(0x4000028) = 0x%x; REG(0x400002c) = 0x%x;\n"
	              " HREG(0x4000030) = 0x%x; HREG(0x4000032) = 0x%x; HREG(0x4000034) = 0x%x; HREG(0x4000036) = 0x%x;\n"
	              " REG(0x4000038) = 0x%x; REG(0x400003c) = 0x%x;\n"
	              " HREG(0x4000040) = 0x%x; HREG(0x4000042) = 0x%x; HREG(0x4000044) = 0x%x; HREG(0x4000046) = 0x%x;\n"
	              " HREG(0x4000048) = 0x%x; HREG(0x400004a) = 0x%x;\n"
	              " HREG(0x400004c) = 0x%x; HREG(0x4000050) = 0x%x; HREG(0x4000052) = 0x%x; HREG(0x4000054) = 0x%x;\n"
	              " HREG(0x4000000) = 0x%x; }\n"
	              "#define BG2X_LINE %d\n#define BG2X_FIRST 0x%xu\n#define BG2X_LATE 0x%xu\n",
	              sc.bgcnt[0], sc.bgcnt[1], sc.bgcnt[2], sc.bgcnt[3], sc.hofs[0], sc.vofs[0], sc.hofs[1], sc.vofs[1],
	              sc.hofs[2], sc.vofs[2], sc.hofs[3], sc.vofs[3], sc.pa, sc.pb, sc.pc, sc.pd, sc.bg2x, sc.bg2y,
	              sc.pa3, sc.pb3, sc.pc3, sc.pd3, sc.bg3x, sc.bg3y, sc.win0h, sc.win1h, sc.win0v, sc.win1v, sc.winin, sc.winout, sc.mosaic, sc.bldcnt, sc.bldalpha, sc.bldy, sc.dispcnt,
	              sc.bg2x_line, sc.bg2x, sc.bg2x_late);
	return std::string(HELPERS) + regs + "static void scene(void) {\n" + sc.setup +
	       "\n}\n"
	       "void main(void) {\n"
	       " HREG(0x4000000) = 0x80; scene(); registers();\n"
	       " for (;;) {\n"
	       "  if (BG2X_LINE) { while (HREG(0x4000006) != BG2X_LINE) ; REG(0x4000028) = BG2X_LATE;\n"
	       "                   while (HREG(0x4000006) != 160) ; REG(0x4000028) = BG2X_FIRST; }\n"
	       "  else vblank();\n"
	       " }\n}\n";
}

/* ----- the picture computed from the machine's memory ----- */

struct gba_memory
{
	std::vector<uint8_t> vram, pram, oam;

	uint16_t v16(uint32_t a) const { return uint16_t(vram[a] | vram[a + 1] << 8); }
	uint16_t colour(uint32_t entry) const { return uint16_t((pram[entry * 2] | pram[entry * 2 + 1] << 8) & 0x7fff); }
	uint16_t oam16(uint32_t i) const { return uint16_t(oam[i * 2] | oam[i * 2 + 1] << 8); }
};

gba_memory read_memory(sys_machine &m)
{
	gba_memory g;
	auto block = [&](uint32_t base, uint32_t size) {
		std::vector<uint8_t> out(size);
		for (uint32_t i = 0; i < size; i++)
			out[i] = memory_read_byte_32le(m.program(), base + i);
		return out;
	};
	g.vram = block(0x6000000, 0x18000);
	g.pram = block(0x5000000, 0x400);
	g.oam = block(0x7000000, 0x400);
	return g;
}

uint32_t rgb(uint32_t c)
{
	auto e = [](uint32_t v) { return (v << 3) | (v >> 2); };
	return e(c & 31) << 16 | e((c >> 5) & 31) << 8 | e((c >> 10) & 31);
}

// a layer's pixel: colour, priority, or none
struct ref_pixel
{
	int colour = -1, prio = 4;
	bool semi = false;
};

ref_pixel ref_text(const gba_memory &g, const gba_scene &sc, int b, int x, int y)
{
	ref_pixel p;
	const uint16_t cnt = sc.bgcnt[b];
	const int w = (cnt & 0x4000) ? 512 : 256, h = (cnt & 0x8000) ? 512 : 256;
	if (cnt & 0x40)
	{
		x -= x % ((sc.mosaic & 15) + 1);
		y -= y % (((sc.mosaic >> 4) & 15) + 1);
	}
	const int px = (x + sc.hofs[b]) % w, py = (y + sc.vofs[b]) % h;
	const int block = px / 256 + (py / 256) * (w / 256);
	const uint32_t map = ((cnt >> 8) & 31) * 0x800u + uint32_t(block) * 0x800u;
	const uint16_t entry = g.v16(map + uint32_t(((py % 256) / 8) * 32 + (px % 256) / 8) * 2);
	const int col = (entry & 0x400) ? 7 - px % 8 : px % 8, row = (entry & 0x800) ? 7 - py % 8 : py % 8;
	const uint32_t chars = ((cnt >> 2) & 15) * 0x4000u;
	int index;
	if (cnt & 0x80)
	{
		const uint32_t a = chars + (entry & 0x3ffu) * 64 + uint32_t(row * 8 + col);
		index = a < 0x18000 ? g.vram[a] : 0;
	}
	else
	{
		const uint32_t a = chars + (entry & 0x3ffu) * 32 + uint32_t(row * 4 + col / 2);
		const int nibble = a < 0x18000 ? (g.vram[a] >> (4 * (col & 1))) & 15 : 0;
		index = nibble ? (entry >> 12) * 16 + nibble : 0;
	}
	if (index)
	{
		p.colour = g.colour(uint32_t(index));
		p.prio = cnt & 3;
	}
	return p;
}

// BG2 or BG3 affine (256 colours), or BG2 as the mode 3, 4 or 5 bitmap, from
// the line's reference point
ref_pixel ref_affine(const gba_memory &g, const gba_scene &sc, int b, int x, int y, int bitmap = 0)
{
	ref_pixel p;
	auto s28 = [](uint32_t v) { return int32_t(v << 4) >> 4; };
	const bool bg3 = b == 3;
	const int32_t pa = int16_t(bg3 ? sc.pa3 : sc.pa), pb = int16_t(bg3 ? sc.pb3 : sc.pb);
	const int32_t pc = int16_t(bg3 ? sc.pc3 : sc.pc), pd = int16_t(bg3 ? sc.pd3 : sc.pd);
	const uint16_t cnt = sc.bgcnt[b];
	if (cnt & 0x40)
	{
		x -= x % ((sc.mosaic & 15) + 1);
		y -= y % (((sc.mosaic >> 4) & 15) + 1);
	}
	int32_t ix = s28(bg3 ? sc.bg3x : sc.bg2x) + y * pb, iy = s28(bg3 ? sc.bg3y : sc.bg2y) + y * pd;
	if (!bg3 && sc.bg2x_line && y >= sc.bg2x_line)
		ix = s28(sc.bg2x_late) + (y - sc.bg2x_line) * pb;
	int32_t tx = (ix + x * pa) >> 8, ty = (iy + x * pc) >> 8;
	if (bitmap)
	{
		// mode 5 (bitmap 4): 160 x 128 direct colour in two pages
		const int w = bitmap == 4 ? 160 : 240, h = bitmap == 4 ? 128 : 160;
		const uint32_t page = (sc.dispcnt & 0x10) ? 0xa000 : 0;
		if (tx >= 0 && tx < w && ty >= 0 && ty < h)
		{
			const uint32_t at = uint32_t(ty * w + tx);
			const int index = bitmap == 8 ? g.vram[page + at] : 0;
			if (bitmap != 8 || index)
			{
				p.colour = bitmap == 16 ? g.v16(at * 2) & 0x7fff
				           : bitmap == 4 ? g.v16(page + at * 2) & 0x7fff
				                         : g.colour(uint32_t(index));
				p.prio = cnt & 3;
			}
		}
		return p;
	}
	const int size = 128 << (cnt >> 14);
	if (cnt & 0x2000)
	{
		tx = ((tx % size) + size) % size;
		ty = ((ty % size) + size) % size;
	}
	if (tx < 0 || ty < 0 || tx >= size || ty >= size)
		return p;
	const uint8_t tile = g.vram[((cnt >> 8) & 31) * 0x800u + uint32_t(ty / 8 * (size / 8) + tx / 8)];
	const uint32_t a = ((cnt >> 2) & 15) * 0x4000u + tile * 64u + uint32_t(ty % 8 * 8 + tx % 8);
	const int index = a < 0x18000 ? g.vram[a] : 0;
	if (index)
	{
		p.colour = g.colour(uint32_t(index));
		p.prio = cnt & 3;
	}
	return p;
}

// OAM entry n's palette entry at (x, y), 0 where it shows nothing
uint32_t ref_sprite_texel(const gba_memory &g, const gba_scene &sc, int n, int x, int y)
{
	static const int sw[3][4] = { { 8, 16, 32, 64 }, { 16, 32, 32, 64 }, { 8, 8, 16, 32 } };
	static const int sh[3][4] = { { 8, 16, 32, 64 }, { 8, 8, 16, 32 }, { 16, 32, 32, 64 } };
	const uint16_t a0 = g.oam16(uint32_t(n * 4)), a1 = g.oam16(uint32_t(n * 4 + 1)), a2 = g.oam16(uint32_t(n * 4 + 2));
	if ((a0 & 0x300) == 0x200 || (a0 >> 14) == 3 || ((sc.dispcnt & 7) >= 3 && (a2 & 0x3ff) < 512))
		return 0;
	const bool affine = a0 & 0x100, twice = affine && (a0 & 0x200), c256 = a0 & 0x2000;
	const int w = sw[a0 >> 14][a1 >> 14], h = sh[a0 >> 14][a1 >> 14];
	const int dw = twice ? 2 * w : w, dh = twice ? 2 * h : h;
	const int top = (a0 & 0xff) > 160 ? (a0 & 0xff) - 256 : (a0 & 0xff);
	const int col = (x - (a1 & 0x1ff)) & 0x1ff, row = y - top;
	if (row < 0 || row >= dh || col >= dw)
		return 0;
	int tx, ty;
	if (affine)
	{
		const int grp = (a1 >> 9) & 31;
		const int pa = int16_t(g.oam16(uint32_t(grp * 16 + 3))), pb = int16_t(g.oam16(uint32_t(grp * 16 + 7)));
		const int pc = int16_t(g.oam16(uint32_t(grp * 16 + 11))), pd = int16_t(g.oam16(uint32_t(grp * 16 + 15)));
		const int px = w * 128 + (row - dh / 2) * pb + (col - dw / 2) * pa;
		const int py = h * 128 + (row - dh / 2) * pd + (col - dw / 2) * pc;
		if (px < 0 || py < 0 || (px >> 8) >= w || (py >> 8) >= h)
			return 0;
		tx = px >> 8;
		ty = py >> 8;
	}
	else
	{
		tx = (a1 & 0x1000) ? w - 1 - col : col;
		ty = (a1 & 0x2000) ? h - 1 - row : row;
	}
	const bool one_d = sc.dispcnt & 0x40;
	const uint32_t tile = c256 && !one_d ? (a2 & 0x3feu) : (a2 & 0x3ffu);
	const uint32_t stride = one_d ? uint32_t(c256 ? w / 4 : w / 8) : 32;
	const uint32_t tiles = tile + uint32_t(ty / 8) * stride;
	if (c256)
	{
		const int index = g.vram[0x10000 + (tiles * 32 + uint32_t(tx / 8 * 64 + ty % 8 * 8 + tx % 8)) % 0x8000];
		return index ? 256u + uint32_t(index) : 0;
	}
	const uint32_t a = 0x10000 + (tiles * 32 + uint32_t(tx / 8 * 32 + ty % 8 * 4 + tx % 8 / 2)) % 0x8000;
	const int index = (g.vram[a] >> (4 * (tx & 1))) & 15;
	return index ? 256u + (a2 >> 12) * 16u + uint32_t(index) : 0;
}

// sprites (no mosaic): the first entry with the smallest priority
ref_pixel ref_sprite(const gba_memory &g, const gba_scene &sc, int x, int y)
{
	ref_pixel best;
	if (!(sc.dispcnt & 0x1000))
		return best;
	for (int n = 0; n < 128; n++)
	{
		const uint16_t a0 = g.oam16(uint32_t(n * 4)), a2 = g.oam16(uint32_t(n * 4 + 2));
		const int prio = (a2 >> 10) & 3;
		if (((a0 >> 10) & 3) == 2 || prio >= best.prio)
			continue;
		if (const uint32_t entry = ref_sprite_texel(g, sc, n, x, y))
		{
			best.colour = g.colour(entry);
			best.prio = prio;
			best.semi = ((a0 >> 10) & 3) == 1;
		}
	}
	return best;
}

bool ref_obj_window(const gba_memory &g, const gba_scene &sc, int x, int y)
{
	if (!(sc.dispcnt & 0x8000))
		return false;
	for (int n = 0; n < 128; n++)
		if (((g.oam16(uint32_t(n * 4)) >> 10) & 3) == 2 && ref_sprite_texel(g, sc, n, x, y) != 0)
			return true;
	return false;
}

bool ref_inside(int lo, int hi, int v) { return lo <= hi ? (v >= lo && v < hi) : (v >= lo || v < hi); }

// The frame of the scene: top layer by priority (BG0 first, sprites in
// front of their priority), window 0, alpha blending, brighten and darken.
sys_picture ref_frame(const gba_memory &g, const gba_scene &sc)
{
	const int mode = sc.dispcnt & 7;
	auto coeff = [](int v) { return v > 16 ? 16 : v; };
	const int eva = coeff(sc.bldalpha & 31), evb = coeff((sc.bldalpha >> 8) & 31), evy = coeff(sc.bldy & 31);
	return sys_computed_picture(240, 160, [&](int x, int y) -> uint32_t {
		if (sc.dispcnt & 0x80)
			return 0xffffff;
		int mask = 0x3f;
		if (sc.dispcnt & 0xe000)
		{
			auto inside = [&](uint16_t wh, uint16_t wv) {
				const int t = wv >> 8, b = wv & 0xff;
				return (t == b ? t > 231 : ref_inside(t, b, y)) && ref_inside(wh >> 8, wh & 0xff, x);
			};
			mask = ref_obj_window(g, sc, x, y) ? sc.winout >> 8 : sc.winout & 0xff;
			if ((sc.dispcnt & 0x4000) && inside(sc.win1h, sc.win1v))
				mask = sc.winin >> 8;
			if ((sc.dispcnt & 0x2000) && inside(sc.win0h, sc.win0v))
				mask = sc.winin & 0xff;
		}
		// candidates, front first: (colour, layer bit)
		struct cand { int colour, bit; bool semi; };
		std::vector<std::pair<int, cand>> order;   // (rank, candidate)
		for (int b = 0; b < 4; b++)
		{
			if (!(sc.dispcnt & (0x100 << b)) || !(mask & (1 << b)))
				continue;
			ref_pixel p;
			if (mode == 0 || (mode == 1 && b < 2))
				p = ref_text(g, sc, b, x, y);
			else if ((mode == 1 && b == 2) || mode == 2)
				p = ref_affine(g, sc, b, x, y);
			else if (mode >= 3 && mode <= 5 && b == 2)
				p = ref_affine(g, sc, b, x, y, mode == 3 ? 16 : mode == 4 ? 8 : 4);
			if (p.colour >= 0)
				order.push_back({ p.prio * 8 + 1 + b, { p.colour, 1 << b, false } });
		}
		if (mask & 0x10)
		{
			const ref_pixel s = ref_sprite(g, sc, x, y);
			if (s.colour >= 0)
				order.push_back({ s.prio * 8, { s.colour, 0x10, s.semi } });
		}
		std::stable_sort(order.begin(), order.end(),
		                 [](const std::pair<int, cand> &a, const std::pair<int, cand> &b) { return a.first < b.first; });
		// the backdrop behind everything, also behind itself
		order.push_back({ 99, { g.colour(0), 0x20, false } });
		order.push_back(order.back());
		const cand top = order[0].second, under = order[1].second;
		auto each = [&](const std::function<int(int t, int s)> &f) {
			int out = 0;
			for (int shift = 0; shift < 15; shift += 5)
				out |= std::min(31, f((top.colour >> shift) & 31, (under.colour >> shift) & 31)) << shift;
			return out;
		};
		auto alpha = [&] { return each([&](int t, int s) { return (t * eva >> 4) + (s * evb >> 4); }); };
		int colour = top.colour;
		const int effect = (sc.bldcnt >> 6) & 3;
		if (top.semi)
		{
			if (sc.bldcnt & (under.bit << 8))
				colour = alpha();
			else if (effect == 2 && (sc.bldcnt & 0x10))
				colour = each([&](int t, int) { return t + ((31 - t) * evy >> 4); });
			else if (effect == 3 && (sc.bldcnt & 0x10))
				colour = each([&](int t, int) { return t - (t * evy >> 4); });
		}
		else if ((mask & 0x20) && (sc.bldcnt & top.bit))
		{
			if (effect == 1 && (sc.bldcnt & (under.bit << 8)))
				colour = alpha();
			else if (effect == 2)
				colour = each([&](int t, int) { return t + ((31 - t) * evy >> 4); });
			else if (effect == 3)
				colour = each([&](int t, int) { return t - (t * evy >> 4); });
		}
		return rgb(uint32_t(colour));
	});
}

/* ----- running a scene ----- */

struct gba_run
{
	sys_picture frame;
	gba_memory memory;
};

// The scene's cartridge booted on the stand-in BIOS and run for some frames.
void run_scene(const gba_scene &sc, gba_run &out)
{
	std::vector<uint8_t> bios, cart;
	GBA_BUILD_OR_SKIP(cart_body(sc), bios, cart);
	sys_machine m("gba", gba_setup(bios, cart));
	m.run_frames(6);
	out.frame = sys_frame(m);
	if (const char *dump = std::getenv("GBA_VIDEO_DUMP"))
		romrun_save_frame(m, (std::string(dump) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png").c_str());
	out.memory = read_memory(m);
}

// In a test body: the scene run into run (a gba_run), returning from the
// test where it could not be built or did not set up its scene.
#define RUN_SCENE(sc, run)                                                                                \
	run_scene((sc), (run));                                                                               \
	if (HasFatalFailure() || IsSkipped())                                                                 \
		return;                                                                                           \
	ASSERT_EQ((run).memory.colour(0), 0x1234) << "the cartridge did not set up its scene"

// In a test body: the scene's last frame equals the picture computed from its memory.
#define EXPECT_SCENE(sc)                                                                                  \
	do                                                                                                    \
	{                                                                                                     \
		gba_run run_;                                                                                     \
		RUN_SCENE(sc, run_);                                                                              \
		EXPECT_EQ(sys_picture_difference(run_.frame, ref_frame(run_.memory, (sc))), "");                  \
	} while (0)

// Palette: every background entry and sprite entries 256-271 in distinct
// colours, backdrop 0x1234. Video RAM: 16-colour tiles 1-15 at 0, 256-colour
// tiles 1-64 at 16 KB (character base 1), maps from 32 KB (screen base 16),
// sprite tiles 512-639 solid in index 1-15.
const char *COMMON = R"(
 u32 i;
 for (i = 1; i < 256; i++) HREG(0x5000000 + i * 2) = (u16)(i * 0x0421u * 3 + i * 7);
 for (i = 0; i < 16; i++) HREG(0x5000200 + i * 2) = (u16)(0x7c00 - i * 0x0800 + i * 0x21);
 HREG(0x5000000) = 0x1234;
 for (i = 1; i < 16; i++) bgtile4(i * 32, i);
 for (i = 1; i < 65; i++) bgtile8(0x4000 + i * 64, i);
 for (i = 0; i < 128; i++) tile4(0x10000 + (512 + i) * 32, i % 15 + 1);
 for (i = 0; i < 128; i++) obj(i, 0x200, 0, 0);
)";

// A 256 x 256 map at screen base sb: each cell's tile = (column + row) % 15 + 1, palette by row
std::string checker_map(int sb, int blocks = 1)
{
	char text[256];
	std::snprintf(text, sizeof(text),
	              " for (i = 0; i < %d * 1024; i++) HREG(0x6000000 + %d * 0x800 + i * 2) ="
	              " (u16)(((i %% 32) + (i / 32) + i / 1024 * 5) %% 15 + 1 | ((i / 32) %% 4) << 12);\n",
	              blocks, sb);
	return text;
}

/* ----- forced blank and layer order ----- */

TEST(GbaVideo, ForcedBlankIsWhite)
{
	gba_scene sc;
	sc.dispcnt = 0x1180;   // BG0 and sprites on, forced blank
	sc.bgcnt[0] = 0x1000;
	sc.setup = std::string(COMMON) + checker_map(16) + " obj(0, 0, 0, 512);";
	EXPECT_SCENE(sc);
}

TEST(GbaVideo, Bg0OverBg1AtEqualPrioritySpriteInFront)
{
	gba_scene sc;
	sc.dispcnt = 0x1340;   // BG0, BG1, sprites, 1D mapping
	sc.bgcnt[0] = 0x1001;  // priority 1, map at 32 KB
	sc.bgcnt[1] = 0x1401;
	sc.hofs[1] = 3;
	// BG0 covers only the left half; a 32x32 sprite of priority 1 across both
	sc.setup = std::string(COMMON) + checker_map(20) +
	           " for (i = 0; i < 1024; i++) HREG(0x6008000 + i * 2) = (i % 32) < 15 ? 7 : 0;\n"
	           " obj(3, 0x0030, 0x8064, 0x0400 | 512 + 4);\n";
	EXPECT_SCENE(sc);
}

/* ----- colour effects ----- */

struct effect_case
{
	const char *name;
	uint16_t dispcnt, bldcnt, bldalpha, bldy;
};

TEST(GbaVideo, ColourEffects)
{
	const effect_case cases[] = {
		{ "semi-transparent sprite over BG2, alpha 8/8", 0x1400, 0x0400, 0x0808, 0 },
		{ "coefficients 0x1F1F act as 16/16", 0x1400, 0x0400, 0x1f1f, 0 },
		{ "BG0 darkened to black by BLDY 16", 0x1700, 0x00c1, 0, 16 },
		{ "BG0 over BG1 alpha-blended 12/4", 0x1700, 0x0241, 0x040c, 0 },
		{ "sprites and BG2 brightened by 10", 0x1700, 0x0094 | 0x04, 0, 10 },
	};
	for (const effect_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		gba_scene sc;
		sc.dispcnt = c.dispcnt | 0x40;
		sc.bgcnt[0] = 0x1000;
		sc.bgcnt[1] = 0x1401;
		sc.bgcnt[2] = 0x1802;
		sc.hofs[0] = 5;
		sc.vofs[2] = 9;
		sc.bldcnt = c.bldcnt;
		sc.bldalpha = c.bldalpha;
		sc.bldy = c.bldy;
		// BG0 on the left 80 columns only; a semi-transparent and a normal sprite
		sc.setup = std::string(COMMON) + checker_map(16) + checker_map(20) + checker_map(24) +
		           " for (i = 0; i < 1024; i++) if ((i % 32) >= 10) HREG(0x6008000 + i * 2) = 0;\n"
		           " obj(0, 0x0420, 0x8040, 512 + 2);\n obj(1, 0x0050, 0x8090, 0x0400 | 512 + 9);\n";
		EXPECT_SCENE(sc);
	}
}

/* ----- windows ----- */

TEST(GbaVideo, Window0Ranges)
{
	struct window_case
	{
		const char *name;
		uint16_t win0h, win0v;
	} cases[] = {
		{ "left 240, right 16: columns 0-15; top = bottom = 240: every line", 0xf010, 0xf0f0 },
		{ "top = bottom = 100: no line", 0xf010, 0x6464 },
		{ "lines 20-99, columns 40-199", 0x28c8, 0x1464 },
		{ "lines 150-159 and 0-9 (top above bottom)", 0x28c8, 0x960a },
	};
	for (const window_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		gba_scene sc;
		sc.dispcnt = 0x3340;   // BG0, BG1, sprites, window 0
		sc.bgcnt[0] = 0x1000;
		sc.bgcnt[1] = 0x1401;
		sc.win0h = c.win0h;
		sc.win0v = c.win0v;
		sc.winin = 0x13;       // inside: BG0, BG1 and sprites, no effects
		sc.winout = 0x32;      // outside: BG1, effects
		sc.bldcnt = 0x03c2;    // BG1 darkened; BG0 and BG1 second targets
		sc.bldalpha = 0x0808;
		sc.bldy = 6;
		// a semi-transparent sprite across the edges is blended inside too
		sc.setup = std::string(COMMON) + checker_map(16) + checker_map(20) +
		           " obj(0, 0x4400 | 4, 0xc000 | 0, 512 + 5);\n obj(1, 0x4400 | 80, 0xc000 | 20, 512 + 6);\n";
		EXPECT_SCENE(sc);
	}
}

TEST(GbaVideo, ObjWindowAndWindow1)
{
	gba_scene sc;
	sc.dispcnt = 0xd340;       // BG0, BG1, sprites, window 1, OBJ window
	sc.bgcnt[0] = 0x1000;
	sc.bgcnt[1] = 0x1401;
	sc.win1h = 0x1478;         // columns 20-119
	sc.win1v = 0x0a50;         // lines 10-79
	sc.winin = 0x3300;         // window 1: BG0, BG1, effects
	sc.winout = 0x2112;        // OBJ window: BG0, effects; outside: BG1, sprites
	sc.bldcnt = 0x00c3;
	sc.bldy = 8;
	// an OBJ-window sprite (64 x 64, patterned) and a normal one
	sc.setup = std::string(COMMON) + checker_map(16) + checker_map(20) +
	           " for (i = 0; i < 64 * 8; i++) REG(0x6010000 + (560 + i / 8) * 32 + (i % 8) * 4) = 0x9abcdef1u * (i + 1);\n"
	           " obj(0, 0x0800 | 30, 0xc000 | 90, 560);\n obj(1, 0x0040, 0x8000 | 100, 512 + 3);\n";
	EXPECT_SCENE(sc);
}

/* ----- text backgrounds ----- */

TEST(GbaVideo, TextScrollWrapsOnBothMapWidths)
{
	// the four sizes, then mosaic blocks of 3 x 5 on the largest
	for (uint16_t size : { 0x0000, 0x4000, 0x8000, 0xc000, 0xc040 })
	{
		SCOPED_TRACE(size);
		gba_scene sc;
		sc.dispcnt = 0x0100;
		sc.mosaic = 0x0042;
		sc.bgcnt[0] = uint16_t(size | 0x1000);
		sc.hofs[0] = 250;
		sc.vofs[0] = 200;
		sc.setup = std::string(COMMON) + checker_map(16, 4) +
		           // flips on every third cell
		           " for (i = 0; i < 4096; i += 3) HREG(0x6008000 + i * 2) |= (i & 4) ? 0x400 : 0x800;\n";
		EXPECT_SCENE(sc);
	}
}

TEST(GbaVideo, TileDataBeyondVideoRamReadsZero)
{
	// Tile data past 96 KB: from 128 KB on, the first bytes past the memory
	// block that holds video RAM (where AddressSanitizer watches), and far
	// past it. 256-colour text with character base 5, tiles 768-791 (tiles
	// 0-63 read the sprite tiles), and base 15; affine with character base 8,
	// tiles 0-31, and base 15.
	struct beyond_case
	{
		const char *name;
		uint16_t dispcnt, bgcnt;
		int layer;
	} cases[] = {
		{ "256-colour text, character base 5", 0x0100, 0x1094, 0 },
		{ "256-colour text, character base 15", 0x0100, 0x10bc, 0 },
		{ "affine, character base 8", 0x0401, 0x3020, 2 },
		{ "affine, character base 15", 0x0401, 0x30bc, 2 },
	};
	for (const beyond_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		gba_scene sc;
		sc.dispcnt = c.dispcnt;
		sc.bgcnt[c.layer] = c.bgcnt;
		sc.setup = std::string(COMMON) + " for (i = 0; i < 0x2000; i++) REG(0x6000000 + i * 4) |= 0x01010101u;\n" +
		           (c.layer == 0
		                ? " for (i = 0; i < 1024; i++) HREG(0x6008000 + i * 2) = (u16)(i < 512 ? 768 + i % 24 : i % 64);\n"
		                : " for (i = 0; i < 256; i += 2) HREG(0x6008000 + i) = (u16)((i % 32) | ((i + 1) % 32) << 8);\n");
		EXPECT_SCENE(sc);
	}
}

/* ----- affine and bitmap backgrounds ----- */

TEST(GbaVideo, AffineBackgrounds)
{
	struct affine_case
	{
		const char *name;
		uint16_t bgcnt, pa, pd;
		uint32_t x, y;
		int late_line;
		uint32_t late_x;
	} cases[] = {
		{ "no wraparound from X = -8", 0x1c00, 0x100, 0x100, 0x0ffff800, 0x00000400, 0, 0 },
		{ "1/2 scale, size 128, without wraparound", 0x1c00, 0x200, 0x200, 0, 0, 0, 0 },
		{ "1/2 scale, size 128, wraparound repeats", 0x3c00, 0x200, 0x200, 0, 0, 0, 0 },
		{ "BG2X written between lines 50 and 51", 0x7c00, 0x100, 0x0c0, 0x00001000, 0x00000800, 51, 0x0fffc000 },
	};
	for (const affine_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		gba_scene sc;
		sc.dispcnt = 0x0401;   // mode 1, BG2
		sc.bgcnt[2] = uint16_t(c.bgcnt | 0x0004);   // characters at 16 KB, map at 56 KB
		sc.pa = c.pa;
		sc.pd = c.pd;
		sc.pc = 0;
		sc.pb = 0x20;
		sc.bg2x = c.x;
		sc.bg2y = c.y;
		sc.bg2x_line = c.late_line;
		sc.bg2x_late = c.late_x;
		sc.setup = std::string(COMMON) +
		           " for (i = 0; i < 0x400; i += 2) HREG(0x600e000 + i) = (u16)(((i % 16) + (i / 128) * 3) % 64 + 1"
		           " | (((i % 16) + 1 + (i / 128) * 3) % 64 + 1) << 8);\n";
		EXPECT_SCENE(sc);
	}
}

TEST(GbaVideo, Mode2AffineBg2AndBg3)
{
	// BG2 rotated a quarter turn with wraparound over BG3 scaled by 3/4 with
	// mosaic, both 256 x 256 maps of the same characters
	gba_scene sc;
	sc.dispcnt = 0x0c02;
	sc.bgcnt[2] = 0x7c04;      // size 256, wraparound, map at 56 KB, priority 0
	sc.bgcnt[3] = 0x5a45;      // size 256, mosaic, map at 52 KB, priority 1
	sc.mosaic = 0x0021;
	sc.pa = 0;
	sc.pb = 0xff00;
	sc.pc = 0x100;
	sc.pd = 0;
	sc.bg2x = 0x00010000;
	sc.bg2y = 0x0fffe000;
	sc.pa3 = 0xc0;
	sc.pd3 = 0xc0;
	sc.pb3 = 0x10;
	sc.bg3x = 0x00000840;
	sc.setup = std::string(COMMON) +
	           " for (i = 0; i < 0x400; i += 2) HREG(0x600e000 + i) = (u16)((i % 7) * 9 % 64 + 1 | ((i % 5 == 0) ? 0 : (i % 11 + 1) << 8));\n"
	           " for (i = 0; i < 0x400; i += 2) HREG(0x600d000 + i) = (u16)((i / 3) % 64 + 1 | ((i / 5) % 64 + 1) << 8);\n";
	EXPECT_SCENE(sc);
}

TEST(GbaVideo, Mode4FramesByDispcntBit4)
{
	for (uint16_t frame : { 0x0000, 0x0010 })
	{
		SCOPED_TRACE(frame);
		gba_scene sc;
		sc.dispcnt = uint16_t(0x1444 | frame);
		sc.bgcnt[2] = 0x0001;
		// two frames of their own, with zeros (transparent) in places; a sprite behind
		sc.setup = std::string(COMMON) +
		           " for (i = 0; i < 240 * 160 / 2; i++) { HREG(0x6000000 + i * 2) = (u16)((i * 3) & 0xff | ((i * 7) & 0x1f) << 8);"
		           " HREG(0x600a000 + i * 2) = (u16)((i >> 7) & 0xff | ((i & 15) ? 50 : 0) << 8); }\n"
		           " obj(0, 0x8020, 0x8030, 0x0800 | 600);\n";
		EXPECT_SCENE(sc);
	}
}

// Mode 5: the 160 x 128 page that DISPCNT bit 4 picks, as drawn and zoomed
// (columns and lines past the page show the sprite behind and the backdrop).
TEST(GbaVideo, Mode5PagesByDispcntBit4)
{
	for (uint16_t frame : { 0x0000, 0x0010 })
		for (uint16_t pa : { 0x0100, 0x00c0 })
		{
			SCOPED_TRACE(testing::Message() << "frame " << frame << " pa " << pa);
			gba_scene sc;
			sc.dispcnt = uint16_t(0x1445 | frame);
			sc.bgcnt[2] = 0x0001;
			sc.pa = pa;
			sc.pd = 0x00e0;
			sc.bg2x = 0x0800;
			sc.setup = std::string(COMMON) +
			           " for (i = 0; i < 160 * 128; i++) { HREG(0x6000000 + i * 2) = (u16)(i * 37 + (i >> 4));"
			           " HREG(0x600a000 + i * 2) = (u16)(0x7fff - i * 11); }\n"
			           " obj(0, 0x8060, 0x8090, 0x0800 | 600);\n";
			EXPECT_SCENE(sc);
		}
}

/* ----- sprites ----- */

TEST(GbaVideo, SpritePlacementAndOrder)
{
	gba_scene sc;
	sc.dispcnt = 0x1140;   // BG0 behind, sprites, 1D mapping
	sc.bgcnt[0] = 0x1003;
	sc.setup = std::string(COMMON) + checker_map(16) +
	           // 64x64 at y = 200: lines 0-7; 16x16 at X = 500: columns 0-3
	           " obj(2, 0x00c8, 0xc000 | 60, 512 + 1);\n"
	           " obj(7, 0x0050, 0x4000 | 500, 512 + 3);\n"
	           // entries 5 and 9 at priority 0 overlapping: 5 in front
	           " obj(9, 0x0060, 0x4000 | 100, 512 + 7);\n"
	           " obj(5, 0x0068, 0x4000 | 108, 512 + 8);\n"
	           // flipped sprites with tiles of their own
	           " for (i = 0; i < 64; i++) REG(0x10000 + 0x6000000 + (540 + i / 8) * 32 + (i % 8) * 4) = 0x12345670u + i;\n"
	           " obj(12, 0x0080, 0x5000 | 30, 540);\n obj(13, 0x8080, 0x6000 | 80, 540);\n";
	EXPECT_SCENE(sc);
}

TEST(GbaVideo, AffineSprites)
{
	struct affine_sprite_case
	{
		const char *name;
		uint16_t a0, a1, pa, pb, pc, pd;
		uint16_t dispcnt, tile;
	} cases[] = {
		{ "identity, double size: the sprite in the middle of its box", 0x0330, 0x8000 | 0x0200 | 40, 0x100, 0, 0, 0x100, 0x1040, 560 },
		{ "scaled up 2x", 0x0130, 0x8000 | 0x0200 | 40, 0x80, 0, 0, 0x80, 0x1040, 560 },
		// tile 561: bit 0 is ignored
		{ "a quarter turn, double size, 256 colours, 2D mapping", 0x2328, 0x4000 | 0x0200 | 150, 0, 0xff00, 0x100, 0, 0x1000, 561 },
		{ "sheared, off the left edge", 0x0150, 0x8000 | 0x0200 | 500, 0x100, 0x60, 0, 0x100, 0x1040, 560 },
	};
	for (const affine_sprite_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		gba_scene sc;
		sc.dispcnt = c.dispcnt;
		char text[400];
		std::snprintf(text, sizeof(text),
		              " for (i = 0; i < 128 * 8; i++) REG(0x6010000 + (560 + i / 8) * 32 + (i %% 8) * 4) = 0x9abcdef1u * (i + 1);\n"
		              " obj(0, 0x%x, 0x%x, %u);\n"
		              " HREG(0x7000006 + 8) = 0x%x; HREG(0x700000e + 8) = 0x%x; HREG(0x7000016 + 8) = 0x%x; HREG(0x700001e + 8) = 0x%x;\n",
		              c.a0, c.a1, unsigned(c.tile), c.pa, c.pb, c.pc, c.pd);
		// group 1: entries 4-7's fourth halfwords
		sc.setup = std::string(COMMON) + text;
		sc.setup.replace(sc.setup.find("HREG(0x7000006 + 8)"), 19, "HREG(0x7000006 + 32)");
		sc.setup.replace(sc.setup.find("HREG(0x700000e + 8)"), 19, "HREG(0x700000e + 32)");
		sc.setup.replace(sc.setup.find("HREG(0x7000016 + 8)"), 19, "HREG(0x7000016 + 32)");
		sc.setup.replace(sc.setup.find("HREG(0x700001e + 8)"), 19, "HREG(0x700001e + 32)");
		EXPECT_SCENE(sc);
	}
}

TEST(GbaVideo, Mode3SpritesNeedTilesFrom512)
{
	// plain, then the bitmap in mosaic blocks of 2 x 3
	for (uint16_t mosaic : { 0x0000, 0x0021 })
	{
		SCOPED_TRACE(mosaic);
		gba_scene sc;
		sc.dispcnt = 0x1443;   // mode 3, BG2, sprites, 1D
		sc.bgcnt[2] = uint16_t(mosaic ? 0x0041 : 0x0001);
		sc.mosaic = mosaic;
		sc.pb = 0x30;          // each line starts further right
		sc.setup = std::string(COMMON) +
		           " for (i = 0; i < 240 * 160; i++) HREG(0x6000000 + i * 2) = (u16)(i * 37);\n"
		           " for (i = 0; i < 16; i++) tile4(0x10000 + (100 + i) * 32, 3);\n"
		           " for (i = 0; i < 16; i++) tile4(0x10000 + (600 + i) * 32, 4);\n"
		           " obj(0, 0x4010, 0x4010, 100);\n obj(1, 0x4040, 0x4060, 600);\n";
		EXPECT_SCENE(sc);
	}
}

TEST(GbaVideo, TransparentSpritePixelsLendTheirPriority)
{
	// entry 0 (priority 2, solid) under entry 1 (priority 0, a transparent
	// tile) at (40, 40): entry 0's pixels take priority 0 and come in front
	// of BG0 at priority 1, which hides entry 0 elsewhere
	gba_scene sc;
	sc.dispcnt = 0x1140;
	sc.bgcnt[0] = 0x1001;
	sc.setup = std::string(COMMON) + checker_map(16) +
	           " fill32(0x6010000 + 700 * 32, 0, 8);\n"
	           " obj(0, 0x4028, 0x4028, 0x0800 | 512 + 6);\n obj(1, 0x0028, 0x0028, 700);\n";
	gba_run run;
	RUN_SCENE(sc, run);
	const sys_picture scene = ref_frame(run.memory, sc);
	const uint32_t lent = rgb(run.memory.colour(256 + 7));
	const sys_picture want = sys_computed_picture(240, 160, [&](int x, int y) {
		return x >= 40 && x < 48 && y >= 40 && y < 48 ? lent : scene.at(x, y) & 0xffffff;
	});
	EXPECT_EQ(sys_picture_difference(run.frame, want), "");
}

TEST(GbaVideo, AffineBoxOutsideItsTextureLendsNothing)
{
	// entry 0 (priority 3, solid) behind BG0 at priority 1; entry 1, an 8x8
	// identity affine sprite of priority 0 in a double-size box over it, shows
	// its texture at 44-51 only: the box's rest leaves entry 0 behind BG0
	gba_scene sc;
	sc.dispcnt = 0x1140;
	sc.bgcnt[0] = 0x1001;
	sc.setup = std::string(COMMON) + checker_map(16) +
	           " obj(0, 0x4028, 0x4028, 0x0c00 | 512 + 6);\n obj(1, 0x0328, 0x0200 | 0x28, 512 + 9);\n"
	           " HREG(0x7000026) = 0x100; HREG(0x700002e) = 0; HREG(0x7000036) = 0; HREG(0x700003e) = 0x100;\n";
	EXPECT_SCENE(sc);
}

TEST(GbaVideo, MosaicSpriteAtColumnZeroCopiesItself)
{
	// an 8x8 mosaic sprite (horizontal size 4) at X = 510: pixel 2 is column
	// 0 with the counter at 2 and has no column to its left
	std::vector<uint8_t> bios, cart;
	gba_scene sc;
	sc.dispcnt = 0x1040;
	sc.mosaic = 0x0300;
	sc.setup = std::string(COMMON) +
	           " for (i = 0; i < 8; i++) REG(0x6000000 + 0x10000 + 600 * 32 + i * 4) = 0x87654321u;\n"
	           " obj(0, 0x1000 | 20, 510, 600);\n";
	gba_run run;
	RUN_SCENE(sc, run);
	const gba_memory &g = run.memory;
	// texels 1..8 by column; columns 0-5 show pixels 2-7 of the sprite
	const int shown[6] = { 3, 3, 5, 5, 5, 5 };
	const sys_picture want = sys_computed_picture(240, 160, [&](int x, int y) {
		if (y >= 20 && y < 28 && x < 6)
			return rgb(g.colour(256u + uint32_t(shown[x])));
		return rgb(g.colour(0));
	});
	EXPECT_EQ(sys_picture_difference(run.frame, want), "");
}

// Modes 6 and 7 show the backdrop, whatever the layers and windows.
TEST(GbaVideo, Modes6And7ShowTheBackdrop)
{
	for (uint16_t dispcnt : { 0x0f06, 0x2f07 })
	{
		SCOPED_TRACE(dispcnt);
		gba_scene sc;
		sc.dispcnt = dispcnt;
		sc.win0v = 0xf0f0;
		sc.setup = std::string(COMMON) + checker_map(16);
		gba_run run;
		RUN_SCENE(sc, run);
		const uint32_t backdrop = rgb(0x1234);
		EXPECT_EQ(sys_picture_difference(run.frame, sys_computed_picture(240, 160, [&](int, int) { return backdrop; })),
		          "");
	}
}

// A cartridge that selects modes 5, 6 and 7 line after line: the run
// reaches its two seconds with exit 0, a few lines printed, in at most 30 s
// of host time.
TEST(GbaVideo, ModesFiveToSevenLeaveTheRunGoing)
{
	const char *body = R"(
void main(void)
{
	u32 line = 0;
	for (;;)
	{
		while (HREG(0x4000006) != line) {}
		HREG(0x4000000) = (u16)(0x0405 + line % 3);
		line = (line + 1) % 160;
	}
}
)";
	std::vector<uint8_t> bios, cart;
	GBA_BUILD_OR_SKIP(body, bios, cart);
	temp_dir dir;
	sys_write_rom_set(dir, "gba", gba_roms(bios));
	ASSERT_TRUE(dir.write("modes.gba", std::string(cart.begin(), cart.end())));
	EXPECT_TRUE(sys_guest_run_ok(
		sys_drux_guest_run(dir.path(), "gba -rompath . -cart modes.gba -video none -nosound -nothrottle -seconds_to_run 2"),
		30));
}

// Sprites of shape 3 (a sprite line's and the OBJ window's) are skipped
// and said once, not once a line and entry.
TEST(GbaVideo, SpritesOfShapeThreeAreLoggedOnce)
{
	gba_boot b(R"(
void main(void)
{
	HREG(0x7000000) = 0xc000;   /* entry 0: shape 3 */
	HREG(0x7000008) = 0xc800;   /* entry 1: shape 3 in the OBJ window */
	HREG(0x4000000) = 0x9000;   /* sprites and the OBJ window on */
	wait_line(161); wait_line(160); wait_line(161);
	status(0);
}
)");
	GBA_BOOTED(b);
	const std::string log = m.log();
	const std::string line = "OAM error: Trying to draw OBJ with OBJ_SHAPE = 3!\n";
	size_t count = 0;
	for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
		count++;
	EXPECT_EQ(count, 1u);
}

/* ----- the stand-in BIOS ----- */

TEST(GbaBios, SwisAnswerForSysrun)
{
	// Div, VBlankIntrWait (returning on line 160) and Halt (woken by an
	// HBlank interrupt), the verdict for sysrun
	const std::string body = R"(
static s32 divide(s32 n, s32 d, s32 *rem, s32 *absq)
{
	register s32 r0 __asm__("r0") = n; register s32 r1 __asm__("r1") = d; register s32 r3 __asm__("r3");
	__asm__ volatile("swi 0x060000" : "+r"(r0), "+r"(r1), "=r"(r3) :: "r2", "memory");
	*rem = r1; *absq = r3; return r0;
}
void main(void)
{
	s32 rem, absq;
	status(0x80);
	if (divide(100, 7, &rem, &absq) != 14 || rem != 2 || absq != 14) { status(1); return; }
	if (divide(-100, 7, &rem, &absq) != -14 || rem != -2 || absq != 14) { status(2); return; }
	if (divide(100, -7, &rem, &absq) != -14 || rem != 2) { status(3); return; }
	vblank();
	if (HREG(0x4000006) != 160) { status(4); return; }
	vblank();
	if (HREG(0x4000006) != 160) { status(5); return; }
	HREG(0x4000004) = 0x10; HREG(0x4000200) = 2; HREG(0x3007ff8) = 0;
	__asm__ volatile("swi 0x020000" ::: "r0", "r1", "r2", "r3", "memory");
	if (!(HREG(0x3007ff8) & 2)) { status(6); return; }
	status(0);
}
)";
	std::vector<uint8_t> bios, cart;
	GBA_BUILD_OR_SKIP(body, bios, cart);
	temp_dir dir;
	sys_write_rom_set(dir, "gba", gba_roms(bios));
	ASSERT_TRUE(dir.write("swi.gba", std::string(cart.begin(), cart.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "gba -rompath . -cart swi.gba -status 0x2000000 -frames 30"));
}

} // namespace
