// gba.cpp - the Game Boy Advance line renderer: text, affine and bitmap
// backgrounds, the sprite line and the OBJ-window mask, and the compositor
// that turns them into one row of the screen bitmap.
//
// Every layer fills a buffer of 240 32-bit pixels whose top byte orders them:
//   0x80000000                          nothing there
//   colour | 0x01000000 | prio << 25    background (top byte 2 x prio + 1)
//   colour | prio << 25 | mode << 16    sprite (2 x prio; bit 16 semi-transparent)
//   palette[0] | 0x30000000             backdrop, behind everything
// so the pixel in front is the one with the smallest top byte, and a sprite
// is in front of a background of its own priority.
//
// Speed: the layers are drawn a tile row at a time (one map fetch and one
// bounds check per eight pixels), disabled layers are neither drawn nor
// looked at, and the compositor is a template per variant (plain, effects,
// windowed) so that the pixel loop holds no test that cannot apply. Tile data
// outside the 96 KB of video RAM (a large character base) reads as 0.
#include "drux/drivers/gba.h"

#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t NO_PIXEL = 0x80000000;
constexpr uint32_t BG_PIXEL = 0x01000000;
constexpr uint32_t BACKDROP = 0x30000000;
constexpr uint32_t VRAM_SIZE = 0x18000;
constexpr int WIDTH = 240;

enum { LAYER_OBJ = 4, LAYER_BACKDROP = 5 };

struct gba_lines
{
	uint32_t bg[4][WIDTH];
	uint32_t obj[WIDTH];
	uint32_t objwin[WIDTH];
	uint32_t out[WIDTH];
};

gba_lines lines;   // reused for every line

constexpr uint8_t COEFF[32] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
	                            16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16 };

inline const uint8_t *vram8(const gba_state *s) { return reinterpret_cast<const uint8_t *>(s->gba_vram); }
inline const uint16_t *vram16(const gba_state *s) { return reinterpret_cast<const uint16_t *>(s->gba_vram); }
inline const uint16_t *pram16(const gba_state *s) { return reinterpret_cast<const uint16_t *>(s->gba_pram); }
inline const uint16_t *oam16(const gba_state *s) { return reinterpret_cast<const uint16_t *>(s->gba_oam); }

inline void clear_line(uint32_t *buf)
{
	for (int x = 0; x < WIDTH; x++)
		buf[x] = NO_PIXEL;
}

// Every run of size pixels from pixel 0 takes its first pixel's value.
inline void mosaic_line(uint32_t *buf, int size)
{
	for (int x = 0; x < WIDTH; x += size)
		for (int i = 1; i < size && x + i < WIDTH; i++)
			buf[x + i] = buf[x];
}

inline int32_t sign28(uint32_t v) { return int32_t(v << 4) >> 4; }

/* ----- backgrounds ----- */

void gba_draw_bg_text(const gba_state *s, uint32_t *buf, int y, uint32_t layer_bit, uint16_t cnt, uint16_t hofs,
                      uint16_t vofs)
{
	if (!(s->DISPCNT & layer_bit))
	{
		clear_line(buf);
		return;
	}
	const uint8_t *vram = vram8(s);
	const uint16_t *map16 = vram16(s);
	const uint16_t *pal = pram16(s);
	const int w = (cnt & 0x4000) ? 512 : 256;
	const int h = (cnt & 0x8000) ? 512 : 256;
	const uint32_t flags = BG_PIXEL | uint32_t(cnt & 3) << 25;
	const uint32_t chars = uint32_t((cnt >> 2) & 15) * 0x4000;
	uint32_t map = uint32_t((cnt >> 8) & 31) * 0x800;
	const bool mosaic = cnt & 0x40;

	int line = y;
	if (mosaic)
		line -= y % (((s->MOSAIC >> 4) & 15) + 1);
	int ry = (line + vofs) & (h - 1);
	if (ry > 255)
	{
		ry &= 255;
		map += w == 256 ? 0x800 : 0x1000;
	}
	const uint32_t map_row = uint32_t(ry >> 3) * 32;
	int x = hofs & (w - 1);

	for (int i = 0; i < WIDTH;)
	{
		const uint32_t block = map + (x >= 256 ? 0x800 : 0);
		const uint16_t entry = map16[(block >> 1) + ((x & 255) >> 3) + map_row];
		const uint32_t tile = entry & 0x3ff;
		const int row = (entry & 0x800) ? 7 - (ry & 7) : (ry & 7);
		const int flip = (entry & 0x400) ? 7 : 0;
		const int first = x & 7;
		const int n = (8 - first) < (WIDTH - i) ? (8 - first) : (WIDTH - i);
		uint32_t *out = buf + i;
		if (!(cnt & 0x80))
		{
			const uint32_t at = chars + tile * 32 + uint32_t(row) * 4;
			uint32_t bits = 0;
			if (at < VRAM_SIZE)
				bits = uint32_t(vram[at]) | uint32_t(vram[at + 1]) << 8 | uint32_t(vram[at + 2]) << 16 |
				       uint32_t(vram[at + 3]) << 24;
			const uint16_t *colours = pal + (entry >> 12) * 16;
			if (n == 8)
			{
				// a whole tile row: the texels in screen order, then fixed shifts
				if (flip)
				{
					bits = (bits & 0x0f0f0f0fu) << 4 | (bits >> 4 & 0x0f0f0f0fu);
					bits = __builtin_bswap32(bits);
				}
				for (int k = 0; k < 8; k++)
				{
					const uint32_t index = (bits >> (4 * k)) & 15;
					out[k] = index ? colours[index] | flags : NO_PIXEL;
				}
			}
			else
				for (int k = 0; k < n; k++)
				{
					const uint32_t index = (bits >> (((first + k) ^ flip) * 4)) & 15;
					out[k] = index ? colours[index] | flags : NO_PIXEL;
				}
		}
		else
		{
			const uint32_t at = chars + tile * 64 + uint32_t(row) * 8;
			static const uint8_t zeros[8] = {};
			const uint8_t *texels = at < VRAM_SIZE ? vram + at : zeros;
			for (int k = 0; k < n; k++)
			{
				const uint8_t index = texels[(first + k) ^ flip];
				out[k] = index ? pal[index] | flags : NO_PIXEL;
			}
		}
		i += n;
		x = (x + n) & (w - 1);
	}
	if (mosaic && (s->MOSAIC & 15))
		mosaic_line(buf, (s->MOSAIC & 15) + 1);
}

// An affine or bitmap layer's line: false (the line cleared, the reference
// point untouched) when the layer is off, else the internal reference point
// brought to line y.
inline bool affine_line(const gba_state *s, uint32_t *buf, int y, uint32_t layer_bit, uint32_t bgx, uint32_t bgy,
                        int32_t pb, int32_t pd, int32_t &ix, int32_t &iy, uint8_t written)
{
	if (!(s->DISPCNT & layer_bit))
	{
		clear_line(buf);
		return false;
	}
	ix = (y == 0 || (written & 1)) ? sign28(bgx) : ix + pb;
	iy = (y == 0 || (written & 2)) ? sign28(bgy) : iy + pd;
	return true;
}

void gba_draw_bg_affine(const gba_state *s, uint32_t *buf, int y, uint32_t layer_bit, uint16_t cnt, uint32_t bgx,
                        uint32_t bgy, uint16_t pa_, uint16_t pb_, uint16_t pc_, uint16_t pd_, int32_t &ix, int32_t &iy,
                        uint8_t written)
{
	const int32_t pa = int16_t(pa_), pb = int16_t(pb_), pc = int16_t(pc_), pd = int16_t(pd_);
	if (!affine_line(s, buf, y, layer_bit, bgx, bgy, pb, pd, ix, iy, written))
		return;
	int32_t sx = ix, sy = iy;
	const bool mosaic = cnt & 0x40;
	if (mosaic)
	{
		const int back = y % (((s->MOSAIC >> 4) & 15) + 1);
		sx -= pb * back;
		sy -= pd * back;
	}
	const uint8_t *vram = vram8(s);
	const uint16_t *pal = pram16(s);
	const int32_t size = 128 << ((cnt >> 14) & 3);
	const int shift = 4 + ((cnt >> 14) & 3);   // log2(size / 8)
	const uint32_t flags = BG_PIXEL | uint32_t(cnt & 3) << 25;
	const uint32_t chars = uint32_t((cnt >> 2) & 15) * 0x4000;
	const uint8_t *map = vram + uint32_t((cnt >> 8) & 31) * 0x800;
	const bool wrap = cnt & 0x2000;

	for (int x = 0; x < WIDTH; x++, sx += pa, sy += pc)
	{
		int32_t tx = sx >> 8, ty = sy >> 8;
		if (wrap)
		{
			tx &= size - 1;
			ty &= size - 1;
		}
		else if (uint32_t(tx) >= uint32_t(size) || uint32_t(ty) >= uint32_t(size))
		{
			buf[x] = NO_PIXEL;
			continue;
		}
		const uint32_t tile = map[(tx >> 3) + ((ty >> 3) << shift)];
		const uint32_t at = chars + tile * 64 + uint32_t(ty & 7) * 8 + uint32_t(tx & 7);
		const uint8_t texel = at < VRAM_SIZE ? vram[at] : 0;
		buf[x] = texel ? pal[texel] | flags : NO_PIXEL;
	}
	if (mosaic && (s->MOSAIC & 15))
		mosaic_line(buf, (s->MOSAIC & 15) + 1);
}

void gba_draw_bg_bitmap(const gba_state *s, uint32_t *buf, int y, uint32_t layer_bit, uint16_t cnt, uint32_t bgx,
                        uint32_t bgy, uint16_t pa_, uint16_t pb_, uint16_t pc_, uint16_t pd_, int32_t &ix, int32_t &iy,
                        uint8_t written, int type)
{
	const int32_t pa = int16_t(pa_), pb = int16_t(pb_), pc = int16_t(pc_), pd = int16_t(pd_);
	if (!affine_line(s, buf, y, layer_bit, bgx, bgy, pb, pd, ix, iy, written))
		return;
	int32_t sx = ix, sy = iy;
	const bool mosaic = cnt & 0x40;
	if (mosaic)
	{
		const int m = ((s->MOSAIC >> 4) & 15) + 1;
		sx = sign28(bgx) + pb * m * (y / m);
		sy = sign28(bgy) + pd * m * (y / m);
	}
	const uint32_t flags = BG_PIXEL | uint32_t(cnt & 3) << 25;
	const uint16_t *pal = pram16(s);
	if (type != 8)
	{
		// direct colour: mode 3's one 240 x 160 frame, mode 5's two 160 x 128
		// pages (the second at 0xA000)
		const bool paged = type == 4;
		const uint32_t w = paged ? 160 : 240, h = paged ? 128 : 160;
		const uint16_t *frame = vram16(s) + ((paged && (s->DISPCNT & 0x10)) ? 0x5000 : 0);
		for (int x = 0; x < WIDTH; x++, sx += pa, sy += pc)
		{
			const int32_t tx = sx >> 8, ty = sy >> 8;
			buf[x] = (uint32_t(tx) < w && uint32_t(ty) < h) ? (frame[ty * w + tx] & 0x7fff) | flags : NO_PIXEL;
		}
	}
	else
	{
		const uint8_t *frame = vram8(s) + ((s->DISPCNT & 0x10) ? 0xa000 : 0);
		for (int x = 0; x < WIDTH; x++, sx += pa, sy += pc)
		{
			const int32_t tx = sx >> 8, ty = sy >> 8;
			const uint8_t index = (uint32_t(tx) < 240 && uint32_t(ty) < 160) ? frame[ty * 240 + tx] : 0;
			buf[x] = index ? pal[index] | flags : NO_PIXEL;
		}
	}
	if (mosaic && (s->MOSAIC & 15))
		mosaic_line(buf, (s->MOSAIC & 15) + 1);
}

/* ----- sprites ----- */

constexpr uint8_t OBJ_WIDTH[3][4] = { { 8, 16, 32, 64 }, { 16, 32, 32, 64 }, { 8, 8, 16, 32 } };
constexpr uint8_t OBJ_HEIGHT[3][4] = { { 8, 16, 32, 64 }, { 8, 8, 16, 32 }, { 16, 32, 32, 64 } };

// One OAM entry's pixels on line y: plot(i, column, index) for each of its
// displayed pixels i, an affine box's only where it meets the texture
// (column may be off screen; index is the palette entry, 0 for a transparent
// texel). False when the entry is not on the line.
template <typename Plot>
inline bool gba_obj_line(const gba_state *s, running_machine *machine, int n, int y, Plot &&plot)
{
	const uint16_t *oam = oam16(s);
	const uint16_t a0 = oam[n * 4], a1 = oam[n * 4 + 1], a2 = oam[n * 4 + 2];
	const int shape = a0 >> 14, size = a1 >> 14;
	if (shape == 3)
	{
		// said once: OAM left as garbage would say it for every entry and line
		if (log_once_first(gba_get_state(machine)->said, GBA_SAID_OBJ_SHAPE3))
			gba_verbose_log(machine, 0, "OAM error: Trying to draw OBJ with OBJ_SHAPE = 3!\n");   // video messages: level 0
		return false;
	}
	const bool affine = a0 & 0x100;
	if (!affine && (a0 & 0x200))
		return false;
	const int w = OBJ_WIDTH[shape][size], h = OBJ_HEIGHT[shape][size];
	const int dw = (affine && (a0 & 0x200)) ? 2 * w : w, dh = (affine && (a0 & 0x200)) ? 2 * h : h;
	int top = a0 & 0xff;
	if (top > 160)
		top -= 256;
	int r = y - top;
	if (r < 0 || r >= dh)
		return false;
	const int x0 = a1 & 0x1ff;
	if (x0 > 239 && ((x0 + dw) & 0x1ff) > 239)
		return false;
	uint32_t tile = a2 & 0x3ff;
	if ((s->DISPCNT & 7) >= 3 && tile < 512)
		return false;
	const bool c256 = a0 & 0x2000;
	const bool one_d = s->DISPCNT & 0x40;
	if (c256 && !one_d)
		tile &= ~1u;
	const uint32_t stride = one_d ? uint32_t(c256 ? w / 4 : w / 8) : 32;
	const uint8_t *vram = vram8(s);
	const uint32_t pal = c256 ? 256 : 256 + (a2 >> 12) * 16;
	const bool mosaic = a0 & 0x1000;
	const int mv = ((s->MOSAIC >> 12) & 15) + 1;

	// the texel of (tx, ty) in the sprite's own pixels
	auto texel = [&](int tx, int ty) -> uint32_t {
		const uint32_t rowtile = tile + uint32_t(ty >> 3) * stride;
		if (c256)
		{
			const uint32_t off = rowtile * 32 + uint32_t(tx >> 3) * 64 + uint32_t(ty & 7) * 8 + uint32_t(tx & 7);
			const uint8_t b = vram[0x10000 + (off & 0x7fff)];
			return b ? pal + b : 0;
		}
		const uint32_t off = rowtile * 32 + uint32_t(tx >> 3) * 32 + uint32_t(ty & 7) * 4 + uint32_t(tx & 7) / 2;
		const uint8_t b = vram[0x10000 + (off & 0x7fff)];
		const uint32_t index = (tx & 1) ? b >> 4 : b & 15;
		return index ? pal + index : 0;
	};

	if (!affine)
	{
		if (a1 & 0x2000)
			r = h - 1 - r;
		if (mosaic)
			r -= r % mv;
		const bool hflip = a1 & 0x1000;
		for (int i = 0; i < w; i++)
			plot(i, (x0 + i) & 0x1ff, texel(hflip ? w - 1 - i : i, r));
		return true;
	}
	if (mosaic)
		r -= r % mv;
	const int g = (a1 >> 9) & 31;
	const int32_t pa = int16_t(oam[g * 16 + 3]), pb = int16_t(oam[g * 16 + 7]);
	const int32_t pc = int16_t(oam[g * 16 + 11]), pd = int16_t(oam[g * 16 + 15]);
	const int dy = r - dh / 2;
	int32_t px = w * 128 + dy * pb - (dw / 2) * pa;
	int32_t py = h * 128 + dy * pd - (dw / 2) * pc;
	// the box's dots outside the texture fetch nothing and are no pixels of
	// the sprite: they neither lend its priority nor step the mosaic
	for (int i = 0; i < dw; i++, px += pa, py += pc)
		if (px >= 0 && py >= 0 && (px >> 8) < w && (py >> 8) < h)
			plot(i, (x0 + i) & 0x1ff, texel(px >> 8, py >> 8));
	return true;
}

void gba_draw_objects(const gba_state *s, running_machine *machine, uint32_t *buf, int y)
{
	clear_line(buf);
	if (!(s->DISPCNT & 0x1000))
		return;
	const uint16_t *oam = oam16(s);
	const uint16_t *pal = pram16(s);
	const int mh = ((s->MOSAIC >> 8) & 15) + 1;
	int counter = 0;
	for (int n = 0; n < 128; n++)
	{
		const uint16_t a0 = oam[n * 4];
		const uint32_t mode = (a0 >> 10) & 3;
		if (mode == 2)
			continue;
		const uint32_t prio = (oam[n * 4 + 2] >> 10) & 3;
		const uint32_t f = prio << 25 | mode << 16;
		const bool mosaic = a0 & 0x1000;
		gba_obj_line(s, machine, n, y, [&](int, int col, uint32_t index) {
			bool changed = false;
			if (col < WIDTH)
			{
				uint32_t &p = buf[col];
				if (index != 0)
				{
					if ((f >> 24) < (p >> 24))
					{
						p = pal[index] | f;
						changed = true;
					}
				}
				else if (p != NO_PIXEL && ((p >> 25) & 3) > prio)
				{
					p = (p & ~0x06000000u) | prio << 25 | mode << 16;
					changed = true;
				}
			}
			if (mosaic)
			{
				if (changed && counter != 0)
				{
					// column 0 has no pixel to its left: it keeps its own
					const uint32_t left = buf[col > 0 ? col - 1 : 0];
					buf[col] = (left & ~0x06000000u) | f;
				}
				if (++counter == mh)
					counter = 0;
			}
		});
	}
}

void gba_draw_obj_window(const gba_state *s, running_machine *machine, uint32_t *buf, int y)
{
	clear_line(buf);
	if (!(s->DISPCNT & 0x8000))
		return;
	const uint16_t *oam = oam16(s);
	for (int n = 127; n >= 0; n--)
	{
		if (((oam[n * 4] >> 10) & 3) != 2)
			continue;
		gba_obj_line(s, machine, n, y, [&](int, int col, uint32_t index) {
			if (col < WIDTH && index != 0)
				buf[col] = 1;
		});
	}
}

/* ----- composition ----- */

// Colour arithmetic on the three components at once: red to bits 0-4,
// blue to 10-14, green to 21-25, each with room above for a product by 16
// and a carry.
constexpr uint32_t SPREAD = 0x03e07c1f;

inline uint32_t spread(uint32_t c) { return ((c & 0x7fff) | c << 16) & SPREAD; }
inline uint32_t gather(uint32_t v) { return (v | v >> 16) & 0x7fff; }

inline uint32_t blend(uint32_t t, uint32_t s, uint32_t eva, uint32_t evb)
{
	uint32_t sum = ((spread(t) * eva & SPREAD << 4) >> 4) + ((spread(s) * evb & SPREAD << 4) >> 4);
	const uint32_t over = sum & 0x04008020;   // a component above 31
	sum = (sum | (over - (over >> 5))) & SPREAD;
	return (t & ~0x7fffu) | gather(sum);
}

// A component table of brighten or darken by evy.
struct gba_fade
{
	uint8_t c[32];
	void brighten(int evy) { for (int i = 0; i < 32; i++) c[i] = uint8_t(i + ((31 - i) * evy >> 4)); }
	void darken(int evy) { for (int i = 0; i < 32; i++) c[i] = uint8_t(i - (i * evy >> 4)); }
	uint32_t operator()(uint32_t t) const
	{
		return (t & ~0x7fffu) | c[t & 31] | c[(t >> 5) & 31] << 5 | c[(t >> 10) & 31] << 10;
	}
};

enum { PLAIN, EFFECTS, WINDOWED };

bool window_line(uint16_t v, int y)
{
	const int t = v >> 8, b = v & 0xff;
	if (t == b)
		return t > 231;
	return t < b ? (y >= t && y < b) : (y >= t || y < b);
}

void window_columns(uint8_t *mask, uint16_t hv, uint8_t value)
{
	const int l = hv >> 8, r = hv & 0xff;
	for (int x = 0; x < WIDTH; x++)
		if (l <= r ? (x >= l && x < r) : (x >= l || x < r))
			mask[x] = value;
}

// What a disabled background offers the compositor.
const struct gba_empty_line
{
	uint32_t p[WIDTH];
	gba_empty_line() { clear_line(p); }
} EMPTY_LINE;

// The backgrounds' control registers.
const uint16_t gba_state::*const BGCNT[4] = { &gba_state::BG0CNT, &gba_state::BG1CNT, &gba_state::BG2CNT,
	                                          &gba_state::BG3CNT };

// The front pixel top of layer with the pixel under it of layer behind,
// blended or faded as the window's mask m and the effect registers say.
template <int VARIANT>
DRUX_ALWAYS_INLINE inline uint32_t effects(uint32_t top, uint32_t under, int layer, int behind, unsigned m,
                                           uint16_t bldcnt, int effect, uint32_t eva, uint32_t evb,
                                           const gba_fade &fade)
{
	if (layer == LAYER_OBJ && (top & 0x10000))
	{
		if (bldcnt & (0x100u << behind))
			return blend(top, under, eva, evb);
		if (effect >= 2 && (bldcnt & 0x10))
			return fade(top);
	}
	else if (VARIANT != PLAIN && (VARIANT == EFFECTS || (m & 0x20)) && effect != 0 && (bldcnt & (1u << layer)))
	{
		if (effect == 1)
		{
			if (bldcnt & (0x100u << behind))
				return blend(top, under, eva, evb);
		}
		else
			return fade(top);
	}
	return top;
}

// The line's layers composed into lines.out: the mode's backgrounds are
// FIRST to FIRST + COUNT - 1, a disabled one seen as empty.
template <int VARIANT, int FIRST, int COUNT>
void gba_compose(const gba_state *s, int y)
{
	const uint32_t *bg[COUNT];
	for (int k = 0; k < COUNT; k++)
		bg[k] = (s->DISPCNT & (0x100 << (FIRST + k))) ? lines.bg[FIRST + k] : EMPTY_LINE.p;
	const uint32_t backdrop = pram16(s)[0] | BACKDROP;
	const uint16_t bldcnt = s->BLDCNT;
	const int effect = (bldcnt >> 6) & 3;
	const uint32_t eva = COEFF[s->BLDALPHA & 31], evb = COEFF[(s->BLDALPHA >> 8) & 31];
	gba_fade fade;
	if (effect == 2)
		fade.brighten(COEFF[s->BLDY & 31]);
	else if (effect == 3)
		fade.darken(COEFF[s->BLDY & 31]);
	const uint32_t *obj = lines.obj;

	uint8_t mask[WIDTH];
	if (VARIANT == WINDOWED)
	{
		const uint8_t out = s->WINOUT & 0xff, in_obj = s->WINOUT >> 8;
		for (int x = 0; x < WIDTH; x++)
			mask[x] = lines.objwin[x] == 1 ? in_obj : out;
		if ((s->DISPCNT & 0x4000) && window_line(s->WIN1V, y))
			window_columns(mask, s->WIN1H, uint8_t(s->WININ >> 8));
		if ((s->DISPCNT & 0x2000) && window_line(s->WIN0V, y))
			window_columns(mask, s->WIN0H, uint8_t(s->WININ & 0xff));
	}

	// Without windows every pixel of a background has its layer's top byte
	// (or none): the enabled backgrounds in front-to-back order (priority,
	// then number, as the search below breaks ties) give the front two
	// backgrounds as the first two pixels present, and the sprite goes in
	// between as the search would place it.
	const uint32_t *front[COUNT] = {};
	int front_layer[COUNT] = {}, shown = 0;
	for (int prio = 0; prio < 4 && VARIANT != WINDOWED; prio++)
		for (int k = 0; k < COUNT; k++)
			if (bg[k] != EMPTY_LINE.p && (s->*BGCNT[FIRST + k] & 3) == prio)
			{
				front[shown] = bg[k];
				front_layer[shown++] = FIRST + k;
			}

	for (int x = 0; x < WIDTH; x++)
	{
		const unsigned m = VARIANT == WINDOWED ? mask[x] : 0x3f;
		if (VARIANT != WINDOWED)
		{
			uint32_t top = backdrop, under = backdrop;
			int layer = LAYER_BACKDROP, behind = LAYER_BACKDROP;
			int k = 0;
			for (; k < shown; k++)
				if (!(front[k][x] & NO_PIXEL))
				{
					top = front[k][x];
					layer = front_layer[k++];
					break;
				}
			for (; k < shown; k++)
				if (!(front[k][x] & NO_PIXEL))
				{
					under = front[k][x];
					behind = front_layer[k];
					break;
				}
			const uint32_t o = obj[x];
			if ((o >> 24) < (top >> 24))
			{
				under = top;
				behind = layer;
				top = o;
				layer = LAYER_OBJ;
			}
			else if ((o >> 24) < (under >> 24))
			{
				under = o;
				behind = LAYER_OBJ;
			}
			lines.out[x] = effects<VARIANT>(top, under, layer, behind, m, bldcnt, effect, eva, evb, fade);
			continue;
		}
		// the front pixel and the one behind it in one pass: a later layer
		// takes either place only with a strictly smaller top byte, so the
		// second place is what a search without the front layer would find
		// (the sprite among the candidates only when a background is in front)
		uint32_t top = backdrop, under = backdrop;
		int layer = LAYER_BACKDROP, behind = LAYER_BACKDROP;
		auto offer = [&](uint32_t p, int b) {
			if ((p >> 24) < (top >> 24))
			{
				under = top;
				behind = layer;
				top = p;
				layer = b;
			}
			else if ((p >> 24) < (under >> 24))
			{
				under = p;
				behind = b;
			}
		};
		for (int k = 0; k < COUNT; k++)
			if (VARIANT != WINDOWED || (m & (1u << (FIRST + k))))
				offer(bg[k][x], FIRST + k);
		if (VARIANT != WINDOWED || (m & 0x10))
			offer(obj[x], LAYER_OBJ);

		lines.out[x] = effects<VARIANT>(top, under, layer, behind, m, bldcnt, effect, eva, evb, fade);
	}
}

template <int VARIANT, int FIRST, int COUNT>
void gba_objects_and_compose(gba_state *s, running_machine *machine, int y)
{
	gba_draw_objects(s, machine, lines.obj, y);
	if (VARIANT == WINDOWED)
		gba_draw_obj_window(s, machine, lines.objwin, y);
	gba_compose<VARIANT, FIRST, COUNT>(s, y);
}

inline bool bg_on(const gba_state *s, int n) { return s->DISPCNT & (0x100 << n); }

void draw_text_layer(gba_state *s, int y, int n)
{
	static const uint16_t gba_state::*const hofs[4] = { &gba_state::BG0HOFS, &gba_state::BG1HOFS, &gba_state::BG2HOFS,
		                                                &gba_state::BG3HOFS };
	static const uint16_t gba_state::*const vofs[4] = { &gba_state::BG0VOFS, &gba_state::BG1VOFS, &gba_state::BG2VOFS,
		                                                &gba_state::BG3VOFS };
	gba_draw_bg_text(s, lines.bg[n], y, 0x100u << n, s->*BGCNT[n], s->*hofs[n], s->*vofs[n]);
}

void draw_bg2_affine(gba_state *s, int y)
{
	gba_draw_bg_affine(s, lines.bg[2], y, 0x400, s->BG2CNT, s->BG2X, s->BG2Y, s->BG2PA, s->BG2PB, s->BG2PC, s->BG2PD,
	                   s->gfxBG2X, s->gfxBG2Y, s->gfxBG2Changed);
}

void draw_bg3_affine(gba_state *s, int y)
{
	gba_draw_bg_affine(s, lines.bg[3], y, 0x800, s->BG3CNT, s->BG3X, s->BG3Y, s->BG3PA, s->BG3PB, s->BG3PC, s->BG3PD,
	                   s->gfxBG3X, s->gfxBG3Y, s->gfxBG3Changed);
}

template <int VARIANT>
void gba_mode0(gba_state *s, running_machine *machine, int y)
{
	for (int n = 0; n < 4; n++)
		if (bg_on(s, n))
			draw_text_layer(s, y, n);
	gba_objects_and_compose<VARIANT, 0, 4>(s, machine, y);
}

template <int VARIANT>
void gba_mode1(gba_state *s, running_machine *machine, int y)
{
	for (int n = 0; n < 2; n++)
		if (bg_on(s, n))
			draw_text_layer(s, y, n);
	if (bg_on(s, 2))
		draw_bg2_affine(s, y);
	gba_objects_and_compose<VARIANT, 0, 3>(s, machine, y);
	s->gfxBG2Changed = 0;
}

template <int VARIANT>
void gba_mode2(gba_state *s, running_machine *machine, int y)
{
	if (bg_on(s, 2))
		draw_bg2_affine(s, y);
	if (bg_on(s, 3))
		draw_bg3_affine(s, y);
	gba_objects_and_compose<VARIANT, 2, 2>(s, machine, y);
	s->gfxBG2Changed = 0;
	s->gfxBG3Changed = 0;
}

template <int VARIANT>
void gba_bitmap(gba_state *s, running_machine *machine, int y, int type)
{
	if (bg_on(s, 2))
		gba_draw_bg_bitmap(s, lines.bg[2], y, 0x400, s->BG2CNT, s->BG2X, s->BG2Y, s->BG2PA, s->BG2PB, s->BG2PC,
		                   s->BG2PD, s->gfxBG2X, s->gfxBG2Y, s->gfxBG2Changed, type);
	gba_objects_and_compose<VARIANT, 2, 1>(s, machine, y);
	s->gfxBG2Changed = 0;
}

typedef void (*gba_line_routine)(gba_state *, running_machine *, int, int);

void gba_draw_mode0(gba_state *s, running_machine *m, int y, int) { gba_mode0<PLAIN>(s, m, y); }
void gba_draw_mode0_effects(gba_state *s, running_machine *m, int y, int) { gba_mode0<EFFECTS>(s, m, y); }
void gba_draw_mode0_windowed(gba_state *s, running_machine *m, int y, int) { gba_mode0<WINDOWED>(s, m, y); }
void gba_draw_mode1(gba_state *s, running_machine *m, int y, int) { gba_mode1<PLAIN>(s, m, y); }
void gba_draw_mode1_effects(gba_state *s, running_machine *m, int y, int) { gba_mode1<EFFECTS>(s, m, y); }
void gba_draw_mode1_windowed(gba_state *s, running_machine *m, int y, int) { gba_mode1<WINDOWED>(s, m, y); }
void gba_draw_mode2(gba_state *s, running_machine *m, int y, int) { gba_mode2<PLAIN>(s, m, y); }
void gba_draw_mode2_effects(gba_state *s, running_machine *m, int y, int) { gba_mode2<EFFECTS>(s, m, y); }
void gba_draw_mode2_windowed(gba_state *s, running_machine *m, int y, int) { gba_mode2<WINDOWED>(s, m, y); }
void gba_draw_bitmap_mode(gba_state *s, running_machine *m, int y, int t) { gba_bitmap<PLAIN>(s, m, y, t); }
void gba_draw_bitmap_mode_effects(gba_state *s, running_machine *m, int y, int t) { gba_bitmap<EFFECTS>(s, m, y, t); }
void gba_draw_bitmap_mode_windowed(gba_state *s, running_machine *m, int y, int t) { gba_bitmap<WINDOWED>(s, m, y, t); }

// Modes 6 and 7 show no layer: the backdrop.
void gba_invalid_mode(gba_state *s, running_machine *, int, int)
{
	logerror_once(s->said, GBA_SAID_INVALID_MODE, "Invalid screen mode (6 or 7)!\n");
	const uint32_t backdrop = pram16(s)[0];
	for (int x = 0; x < WIDTH; x++)
		lines.out[x] = backdrop;
}

// by mode, then by variant
const gba_line_routine LINE_ROUTINES[8][3] = {
	{ gba_draw_mode0, gba_draw_mode0_effects, gba_draw_mode0_windowed },
	{ gba_draw_mode1, gba_draw_mode1_effects, gba_draw_mode1_windowed },
	{ gba_draw_mode2, gba_draw_mode2_effects, gba_draw_mode2_windowed },
	{ gba_draw_bitmap_mode, gba_draw_bitmap_mode_effects, gba_draw_bitmap_mode_windowed },
	{ gba_draw_bitmap_mode, gba_draw_bitmap_mode_effects, gba_draw_bitmap_mode_windowed },
	{ gba_draw_bitmap_mode, gba_draw_bitmap_mode_effects, gba_draw_bitmap_mode_windowed },
	{ gba_invalid_mode, gba_invalid_mode, gba_invalid_mode },
	{ gba_invalid_mode, gba_invalid_mode, gba_invalid_mode },
};

constexpr int BITMAP_TYPE[8] = { 0, 0, 0, 16, 8, 4, 0, 0 };

} // namespace

void gba_draw_scanline(running_machine *machine, int y)
{
	gba_state *s = static_cast<gba_state *>(machine->driver_data);
	uint16_t *row = bitmap_addr16(machine->generic.tmpbitmap, y, 0);
	if (s->DISPCNT & 0x80)
	{
		for (int x = 0; x < WIDTH; x++)
			row[x] = 0x7fff;
		return;
	}
	int variant = WINDOWED;
	if (!s->windowOn && !(s->DISPCNT & 0x8000))
		variant = s->fxOn ? EFFECTS : PLAIN;
	const int mode = s->DISPCNT & 7;
	LINE_ROUTINES[mode][variant](s, machine, y, BITMAP_TYPE[mode]);
	for (int x = 0; x < WIDTH; x++)
		row[x] = uint16_t(lines.out[x] & 0x7fff);
}
