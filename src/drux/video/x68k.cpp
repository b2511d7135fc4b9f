// x68k.cpp - the X68000 display: the CRTC register file and its three beam
// timer chains, text and graphic VRAM, the video controller with both
// palettes, the sprite and BG registers over the pattern RAM, and the
// screen update that composes graphic, sprite/BG and text layers.
//
// Every G-VRAM write also updates the shadow bitmaps: one 16-bit pen map per
// way the composition can read the memory (four 16-colour pages, two
// 256-colour pages, the 65,536-colour page and the 1024 x 1024 plane). The
// screen update then only copies bitmaps, so switching colour modes costs
// nothing and the update never decodes G-VRAM.
//
// The update's loops work on whole rows of a layer (scrolled bitmap copies,
// tilemap and pattern draws, and the text planes a word at a time): nothing
// in it allocates, and no dot goes through a call.
#include "drux/drivers/x68k.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mc68901.h"
#include "emu/memory.h"
#include "emu/tilemap.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bits set in mask come from data and the rest stay: 0x1234 with data 0xABCD and mask 0x00FF gives
// 0x12CD. Byte accesses to registers and memory depend on this to leave the other byte alone.
inline uint16_t merge16(uint16_t word, uint16_t data, uint16_t mask)
{
	return uint16_t((word & ~mask) | (data & mask));
}

// Colour word: green 15-11, red 10-6, blue 5-1.
inline rgb_t colour_of_word(uint16_t w)
{
	// Each 5-bit level is multiplied by 8, so full level 31 gives 248, not 255. Bit 0 of the word
	// has no effect on the colour.
	const uint32_t g = ((w >> 11) & 31) * 8, r = ((w >> 6) & 31) * 8, b = ((w >> 1) & 31) * 8;
	return 0xFF000000u | (r << 16) | (g << 8) | b;
}

constexpr attoseconds_t X68K_FRAME_PERIOD = attoseconds_t(ATTOSECONDS_PER_SECOND / 55.45);

// Keeps x68k_crtc_w from dividing by zero when scan_divisor has not yet been set by
// x68k_crtc_refresh_mode.
int divisor(const x68k_state *s) { return s->scan_divisor > 0 ? s->scan_divisor : 1; }

// GPIP edges reach the MFP only when it reads its inputs again.
void gpip_changed(x68k_state *s)
{
	if (s->mfp != nullptr)
		mc68901_gpip_update(s->mfp);
}

// 16-bit pen at (x, y) of a shadow bitmap.
inline uint16_t &pen_at(bitmap_t *b, int x, int y) { return *bitmap_addr16(b, y, x); }

/* ----- CRTC operations ----- */

void raster_copy(x68k_state *s)
{
	// The high byte names the source raster and the low byte the destination, a raster being four
	// lines of 64 words. 0x0102 copies words 256-511 of each plane to words 512-767. A destination
	// above 250 copies nothing.
	const int src = s->crtc_reg[22] >> 8, dst = s->crtc_reg[22] & 0xFF;
	if (dst > 250)
		return;
	for (int p = 0; p < 4; p++)
		for (int k = 0; k < 4; k++)
			std::memmove(&s->tvram[0x10000 * p + 64 * (4 * dst + k)], &s->tvram[0x10000 * p + 64 * (4 * src + k)],
			             64 * sizeof(uint16_t));
}

void fast_clear(x68k_state *s)
{
	const rectangle area = { 0, 512, 0, 512 };
	const uint16_t pages = s->crtc_reg[21] & 0x0F;
	bitmap_t *const shadows[4][4] = {
		{ s->gvram_shadow_16_p0, s->gvram_shadow_256_p0, s->gvram_shadow_65536, s->gvram_shadow_1024 },
		{ s->gvram_shadow_16_p1, s->gvram_shadow_256_p1, nullptr, nullptr },
		{ s->gvram_shadow_16_p2, nullptr, nullptr, nullptr },
		{ s->gvram_shadow_16_p3, nullptr, nullptr, nullptr },
	};
	for (int page = 0; page < 4; page++)
	{
		if (!(pages & (1 << page)))
			continue;
		for (bitmap_t *b : shadows[page])
			if (b != nullptr)
				bitmap_fill_rect(b, &area, 0);
		std::memset(&s->gvram[0x10000 * page], 0, 0x10000 * sizeof(uint16_t));
	}
}

/* ----- graphic VRAM ----- */

uint16_t gvram_read(x68k_state *s, offs_t n)
{
	// Bit 3 of register 20 opens the memory as plain words; otherwise bits 8-9 decide how much of
	// a word one address sees. There are 0x40000 words, so modes that see fewer bits spread them
	// over more addresses, and addresses past a mode's range read 0xFFFF.
	const uint16_t r20 = s->crtc_reg[20];
	if (r20 & 0x08)
		return n < 0x40000 ? s->gvram[n] : 0xFFFF;
	switch ((r20 >> 8) & 3)
	{
	case 0:
	{
		// Each window of 0x40000 addresses shows one nibble of the same words: 0x40005 gives k =
		// 1, so bits 4-7 of word 5.
		const int k = int(n >> 18) & 3;
		return (s->gvram[n & 0x3FFFF] >> (4 * k)) & 0x0F;
	}
	case 1:
		if (n < 0x40000)
			return s->gvram[n] & 0xFF;
		if (n < 0x80000)
			return s->gvram[n - 0x40000] >> 8;
		return 0xFFFF;
	case 3:
		return n < 0x40000 ? s->gvram[n] : 0xFFFF;
	default:
		logerror("G-VRAM read while layer setup is undefined.\n");
		return 0xFFFF;
	}
}

void gvram_write(x68k_state *s, offs_t n, uint16_t data, uint16_t mem_mask)
{
	// The memory is changed first and the shadow maps after it, because the 65,536-colour pen is
	// read back from the stored word. draw_graphic reads only the shadows, so code that stores
	// into gvram without updating them changes nothing on screen.
	const uint16_t r20 = s->crtc_reg[20];
	const int mode = (r20 >> 8) & 3;
	if (r20 & 0x08)
	{
		if (n < 0x40000)
			s->gvram[n] = merge16(s->gvram[n], data, mem_mask);
	}
	else if (mode == 0)
	{
		// Only the addressed page's nibble is replaced: writing 5 at 0x40000 turns word 0 from
		// 0xFFFF into 0xFF5F.
		const int shift = 4 * (int(n >> 18) & 3);
		uint16_t &w = s->gvram[n & 0x3FFFF];
		w = uint16_t((w & ~(0x0F << shift)) | ((data & 0x0F) << shift));
	}
	else if (mode == 1)
	{
		if (n < 0x40000)
			s->gvram[n] = uint16_t((s->gvram[n] & 0xFF00) | (data & 0xFF));
		else if (n < 0x80000)
			s->gvram[n - 0x40000] = uint16_t((s->gvram[n - 0x40000] & 0x00FF) | ((data & 0xFF) << 8));
	}
	else if (mode == 3)
	{
		if (n < 0x40000)
			s->gvram[n] = merge16(s->gvram[n], data, mem_mask);
	}
	else
		logerror("G-VRAM written while layer setup is undefined.\n");

	const uint16_t d4 = data & 0x0F, d8 = data & 0xFF;
	// The plane uses all 20 address bits, 10 for x and 10 for y, while the pages below use 9 and 9
	// with the top two bits choosing the page. Address 0x40203 is dot (515, 256) of the plane but
	// dot (3, 1) of page 1.
	pen_at(s->gvram_shadow_1024, int(n & 0x3FF), int((n >> 10) & 0x3FF)) = d4;
	const int x = int(n & 0x1FF), y = int((n >> 9) & 0x1FF);
	if (n <= 0x3FFFF)
	{
		// Direct colours use the fixed pens that x68k_palette_init loads from 0x200 up, and
		// dropping bit 0 leaves 15 bits of colour: 0xFFFE becomes 0x7FFF + 0x200 = 0x81FF.
		pen_at(s->gvram_shadow_65536, x, y) = uint16_t((s->gvram[n] >> 1) + 0x200);
		pen_at(s->gvram_shadow_256_p0, x, y) = d8;
		pen_at(s->gvram_shadow_16_p0, x, y) = d4;
		if (mode == 3 || (r20 & 0x0800))
		{
			pen_at(s->gvram_shadow_256_p1, x, y) = data >> 8;
			pen_at(s->gvram_shadow_16_p1, x, y) = (data >> 4) & 0x0F;
			pen_at(s->gvram_shadow_16_p2, x, y) = (data >> 8) & 0x0F;
			pen_at(s->gvram_shadow_16_p3, x, y) = (data >> 12) & 0x0F;
		}
	}
	else if (n <= 0x7FFFF)
	{
		pen_at(s->gvram_shadow_256_p1, x, y) = d8;
		pen_at(s->gvram_shadow_16_p1, x, y) = d4;
	}
	else if (n <= 0xBFFFF)
		pen_at(s->gvram_shadow_16_p2, x, y) = d4;
	else
		pen_at(s->gvram_shadow_16_p3, x, y) = d4;
}

/* ----- text VRAM ----- */

void tvram_write(x68k_state *s, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	const uint16_t r21 = s->crtc_reg[21];
	uint16_t m = mem_mask;
	// Bits set in register 23 are protected: they are taken out of the write mask, so merge16
	// keeps their old value.
	if (r21 & 0x0200)
		m &= uint16_t(~s->crtc_reg[23]);
	if (r21 & 0x0100)
	{
		// With bit 8 set, the address's own plane bits are dropped and bits 4-7 of register 21
		// choose the planes, so one write can reach several. 0x0130 stores the same data in planes
		// 0 and 1.
		const offs_t o = offset & 0xFFFF;
		for (int p = 0; p < 4; p++)
			if (r21 & (0x10 << p))
				s->tvram[0x10000 * p + o] = merge16(s->tvram[0x10000 * p + o], data, m);
	}
	else
		s->tvram[offset] = merge16(s->tvram[offset], data, m);
}

// Has the same signature as gvram_read so that both can serve as the READ parameter of
// read_halves.
uint16_t tvram_read(x68k_state *s, offs_t offset)
{
	return s->tvram[offset];
}

// The 32-bit bus of the X68030: long n holds word 2n in bits 16-31 and word
// 2n + 1 in bits 0-15. A read asks only the halves its mask covers (the low
// one first); a write goes one byte lane at a time, lane 0 first.
template<uint16_t (*READ)(x68k_state *, offs_t)>
uint32_t read_halves(x68k_state *s, offs_t n, uint32_t mem_mask)
{
	uint32_t v = 0;
	if (mem_mask & 0x0000FFFF)
		v |= READ(s, n + 1);
	if (mem_mask & 0xFFFF0000)
		v |= uint32_t(READ(s, n)) << 16;
	return v;
}

template<void (*WRITE)(x68k_state *, offs_t, uint16_t, uint16_t)>
void write_lanes(x68k_state *s, offs_t n, uint32_t data, uint32_t mem_mask)
{
	// The lane gives both the word and the mask. For a mask of 0xFFFF0000 lanes 2 and 3 run, both
	// on word n with data >> 16, first under 0x00FF and then under 0xFF00.
	for (int lane = 0; lane < 4; lane++)
		if (mem_mask & (0xFFu << (8 * lane)))
			WRITE(s, n + 1 - offs_t(lane >> 1), uint16_t(data >> (lane & 2 ? 16 : 0)), (lane & 1) ? 0xFF00 : 0x00FF);
}

/* ----- pattern RAM and BG tiles ----- */

void bg_tile(running_machine *machine, tile_data *tileinfo, uint32_t index, int area, int gfx)
{
	const x68k_state *s = x68k_get_state(machine);
	// The two name tables follow each other at words 0x2000 and 0x3000. The low byte is the
	// pattern, bits 8-11 the palette and bits 14-15 the flips. Adding 0x10 to the palette moves it
	// to pen 0x100, where x68k_vid_w puts the text palette.
	const uint16_t w = s->spriteram[(area ? 0x3000u : 0x2000u) + (index & 0xFFF)];
	tile_info_set(machine, tileinfo, s->pcg_gfx[gfx], w & 0xFF, ((w >> 8) & 0x0F) + 0x10,
	              uint8_t(((w & 0x4000) ? TILE_FLIPX : 0) | ((w & 0x8000) ? TILE_FLIPY : 0)));
}

void x68k_bg_tile_info_8x8_area0(running_machine *m, tile_data *t, uint32_t i, void *) { bg_tile(m, t, i, 0, 0); }
void x68k_bg_tile_info_8x8_area1(running_machine *m, tile_data *t, uint32_t i, void *) { bg_tile(m, t, i, 1, 0); }
void x68k_bg_tile_info_16x16_area0(running_machine *m, tile_data *t, uint32_t i, void *) { bg_tile(m, t, i, 0, 1); }
void x68k_bg_tile_info_16x16_area1(running_machine *m, tile_data *t, uint32_t i, void *) { bg_tile(m, t, i, 1, 1); }

// Pattern RAM words are in host order: the bit offset of the CPU's byte b
// is that of host byte b ^ 1 on a little-endian host.
constexpr uint32_t PCG_XOR = memory_detail::host_little_endian ? 8 : 0;

// Four bits a dot, the high nibble left, so dot x of a row starts at bit 4x.
constexpr uint32_t dot_bit(uint32_t x) { return (4 * x) ^ PCG_XOR; }

// 8 x 8 patterns of 32 bytes (8 rows of 4 bytes).
const gfx_layout x68k_pcg_8x8 = {
	8, 8, 256, 4,
	{ 0, 1, 2, 3 },
	{ dot_bit(0), dot_bit(1), dot_bit(2), dot_bit(3), dot_bit(4), dot_bit(5), dot_bit(6), dot_bit(7) },
	{ 0, 32, 64, 96, 128, 160, 192, 224 },
	256, nullptr, nullptr
};

// 16 x 16 patterns of 128 bytes: four 8 x 8 blocks, top-left, bottom-left,
// top-right, bottom-right.
const gfx_layout x68k_pcg_16x16 = {
	16, 16, 256, 4,
	{ 0, 1, 2, 3 },
	{ dot_bit(0), dot_bit(1), dot_bit(2), dot_bit(3), dot_bit(4), dot_bit(5), dot_bit(6), dot_bit(7),
	  512 + dot_bit(0), 512 + dot_bit(1), 512 + dot_bit(2), 512 + dot_bit(3), 512 + dot_bit(4), 512 + dot_bit(5),
	  512 + dot_bit(6), 512 + dot_bit(7) },
	{ 0, 32, 64, 96, 128, 160, 192, 224, 256 + 0, 256 + 32, 256 + 64, 256 + 96, 256 + 128, 256 + 160, 256 + 192,
	  256 + 224 },
	1024, nullptr, nullptr
};

// Runs as the exit callback that x68k_video_start registers. The pointers are cleared as well so
// that no stale bitmap stays reachable through the state.
void free_shadows(running_machine *machine)
{
	x68k_state *s = x68k_get_state(machine);
	for (bitmap_t **b : { &s->gvram_shadow_1024, &s->gvram_shadow_65536, &s->gvram_shadow_256_p0,
	                      &s->gvram_shadow_256_p1, &s->gvram_shadow_16_p0, &s->gvram_shadow_16_p1,
	                      &s->gvram_shadow_16_p2, &s->gvram_shadow_16_p3 })
	{
		bitmap_destroy(*b);
		*b = nullptr;
	}
}

/* ----- composition ----- */

// Source pens that are not 0 over the output, n pixels.
inline void merge_row(uint16_t *o, const uint16_t *a, int n)
{
	int i = 0;
#ifdef __SSE2__
	// Eight pens at a time: clear is all ones where the source pen is 0, so the AND keeps the old
	// output there and the OR adds the source elsewhere. Unaligned loads are needed because
	// scrolling can start a run at any pen. The loop below finishes what is left of n.
	const __m128i zero = _mm_setzero_si128();
	for (; i + 8 <= n; i += 8)
	{
		const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
		const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(o + i));
		const __m128i clear = _mm_cmpeq_epi16(v, zero);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(o + i), _mm_or_si128(v, _mm_and_si128(clear, d)));
	}
#endif
	for (; i < n; i++)
		o[i] = a[i] != 0 ? a[i] : o[i];
}

// Copies src wrapped at its size so that source (0, 0) lands at (sx, sy);
// source pen 0 leaves the output. Over an output still all pen 0 in r
// (empty, cleared here) that is a plain copy.
void copy_scroll(bitmap_t *dest, const bitmap_t *src, int sx, int sy, const rectangle &r, bool &empty)
{
	const int w = src->width, h = src->height;
	// The remainder of a negative number is negative in C++, so it is brought back into 0 to w -
	// 1. With w 512, min_x 10 and sx 20, -10 becomes 502: the first run takes 10 pens and the next
	// starts at source column 0.
	int x0 = (r.min_x - sx) % w;
	if (x0 < 0)
		x0 += w;
	for (int y = r.min_y; y <= r.max_y; y++)
	{
		int row = (y - sy) % h;
		if (row < 0)
			row += h;
		const uint16_t *in = bitmap_addr16(src, row, 0);
		uint16_t *out = bitmap_addr16(dest, y, 0);
		// runs up to the source's right edge
		int x = r.min_x, from = x0;
		while (x <= r.max_x)
		{
			const int n = std::min(r.max_x - x + 1, w - from);
			// While empty holds, the output in r is all pen 0, so copying the source's zeros
			// leaves the same result as skipping them.
			if (empty)
				std::memcpy(out + x, in + from, size_t(n) * sizeof(uint16_t));
			else
				merge_row(out + x, in + from, n);
			x += n;
			from = 0;
		}
	}
	empty = false;
}

// empty: nothing is drawn in r yet; cleared once a page is.
void draw_graphic(x68k_state *s, bitmap_t *bitmap, const rectangle &r, bool &empty)
{
	const uint16_t r20 = s->crtc_reg[20];
	if (r20 & 0x0800)
		return;
	const uint16_t vc0 = s->vc_reg[0], vc2 = s->vc_reg[2];
	// Slots are drawn from 3 down to 0, each over the ones before, so slot 0 ends up in front.
	// gfxlayer_pri tells which page a slot shows.
	for (int slot = 3; slot >= 0; slot--)
	{
		if (r20 & 0x0400)
		{
			// The plane has no pages, so comparing gfxlayer_pri[0] with the slot serves to draw it
			// in a single pass of the loop. It scrolls over 10 bits or more, unlike the pages,
			// whose scroll is cut to 9 bits.
			if ((vc2 & 0x10) && s->gfxlayer_pri[0] == slot)
				copy_scroll(bitmap, s->gvram_shadow_1024, s->hbegin - s->crtc_reg[12], s->vbegin - s->crtc_reg[13], r,
				            empty);
			continue;
		}
		const int page = s->gfxlayer_pri[slot] & 3;
		// Scroll registers come in pairs from 12 up, so page 2 uses 16 and 17. Subtracting the
		// scroll from hbegin puts source column "scroll" at the display's left edge; copy_scroll
		// wraps whatever lies beyond.
		const int sx = s->hbegin - (s->crtc_reg[12 + 2 * page] & 0x1FF);
		const int sy = s->vbegin - (s->crtc_reg[13 + 2 * page] & 0x1FF);
		switch (vc0 & 3)
		{
		case 0:
		{
			if (!(vc2 & (1 << slot)))
				break;
			bitmap_t *const pages[4] = { s->gvram_shadow_16_p0, s->gvram_shadow_16_p1, s->gvram_shadow_16_p2,
				                         s->gvram_shadow_16_p3 };
			copy_scroll(bitmap, pages[page], sx, sy, r, empty);
			break;
		}
		case 1:
			if (!(vc2 & (1 << slot)))
				break;
			// A 256-colour page spans two of the 16-colour page numbers, so only 0 and 2 draw.
			// Drawing for 1 and 3 too would copy the same page twice.
			if (page == 0 || page == 2)
				copy_scroll(bitmap, page == 0 ? s->gvram_shadow_256_p0 : s->gvram_shadow_256_p1, sx, sy, r, empty);
			break;
		case 3:
			if ((vc2 & 0x01) && s->gfxlayer_pri[0] == slot)
				copy_scroll(bitmap, s->gvram_shadow_65536, s->hbegin - (s->crtc_reg[12] & 0x1FF),
				            s->vbegin - (s->crtc_reg[13] & 0x1FF), r, empty);
			break;
		default:
			break;
		}
	}
}

// The sprites of one priority in a list, highest number first.
struct sprite_list
{
	uint8_t count;
	uint8_t index[128];
};

// Adds sprite n to the line index (or takes it out) by its Y and priority words.
void index_sprite(x68k_state *s, int n, uint16_t y, uint16_t priority, bool add)
{
	// Priority 0 means not displayed, and such sprites stay out of the index. list_sprites counts
	// on this: it never sets up lists[0].
	if ((priority & 3) == 0)
		return;
	const uint64_t bit = uint64_t(1) << (n & 63);
	// A sprite fills 16 entries from its Y value, with no wrap. The highest Y, 1023, reaches entry
	// 1038, so sprite_lines needs at least 1,039 entries.
	const int top = y & 0x3FF;   // entry of the sprite's first line
	for (int l = top; l < top + 16; l++)
		s->sprite_lines[l][n >> 6] = add ? s->sprite_lines[l][n >> 6] | bit : s->sprite_lines[l][n >> 6] & ~bit;
}

// The sprites that reach the band's lines by priority, from the line index.
void list_sprites(const x68k_state *s, const rectangle &r, sprite_list lists[4])
{
	for (int p = 1; p < 4; p++)
		lists[p].count = 0;
	// entry l holds line vbegin + l - 16
	const int first = std::max(r.min_y - s->vbegin + 16, 0);
	const int last = std::min(r.max_y - s->vbegin + 16, X68K_SPRITE_LINES - 1);
	// One bit a sprite, sprites 0-63 in the first word and 64-127 in the second. Merging the lines
	// first means that a sprite crossing several of them is listed once.
	uint64_t reach[2] = { 0, 0 };
	for (int l = first; l <= last; l++)
	{
		reach[0] |= s->sprite_lines[l][0];
		reach[1] |= s->sprite_lines[l][1];
	}
	for (int half = 1; half >= 0; half--)
		for (uint64_t bits = reach[half]; bits != 0;)
		{
			// Takes the highest set bit first, so lower-numbered sprites come later in the list
			// and are drawn over higher-numbered ones of the same priority.
			const int bit = 63 - __builtin_clzll(bits);
			bits &= ~(uint64_t(1) << bit);
			const int n = 64 * half + bit;
			const int priority = s->spritereg[4 * n + 3] & 3;
			lists[priority].index[lists[priority].count++] = uint8_t(n);
		}
}

void draw_sprites(const gfx_element *gfx, const x68k_state *s, bitmap_t *bitmap, const rectangle &r,
                  const sprite_list &list)
{
	for (int i = 0; i < list.count; i++)
	{
		const uint16_t *spr = &s->spritereg[4 * list.index[i]];
		const uint16_t attr = spr[2];
		// Positions are offset by 16, so X and Y of 16 put the sprite at the display's top-left
		// corner, and smaller values let it slide in from beyond the edge. Clipping to r cuts off
		// the rest.
		gfx_draw_transparent_pen(bitmap, &r, gfx, attr & 0xFF, ((attr >> 8) & 0x0F) + 0x10, (attr >> 14) & 1,
		                         (attr >> 15) & 1, s->hbegin + (spr[0] & 0x3FF) - 16, s->vbegin + (spr[1] & 0x3FF) - 16,
		                         0);
	}
}

void draw_bg(x68k_state *s, bitmap_t *bitmap, const rectangle &r, tilemap_t *map, uint16_t xword, uint16_t yword)
{
	// Either BG can use either area's map, and hbegin and vbegin can change after a scroll
	// register was written, so both scrolls are set again for each draw.
	tilemap_set_scrollx(map, 0, (xword - s->hbegin) & 0x3FF);
	tilemap_set_scrolly(map, 0, (yword - s->vbegin) & 0x3FF);
	tilemap_draw_primask(bitmap, &r, map, 0, 0, 0xFF);
}

void draw_sprite_layer(running_machine *machine, x68k_state *s, bitmap_t *bitmap, const rectangle &r)
{
	const uint16_t *regs = s->spritereg;
	const bool big = (regs[0x408] & 3) != 0;
	tilemap_t *area0 = big ? s->bg_16x16_area0 : s->bg_8x8_area0;
	tilemap_t *area1 = big ? s->bg_16x16_area1 : s->bg_8x8_area1;
	const uint16_t ctrl = regs[0x404];
	const gfx_element *gfx = machine->gfx[s->pcg_gfx[1]];
	sprite_list lists[4];
	list_sprites(s, r, lists);
	// Back to front: sprites of priority 1, the BG scrolled by registers 0x402-0x403, priority 2,
	// the BG scrolled by 0x400-0x401, then priority 3. Changing this order changes what covers
	// what.
	draw_sprites(gfx, s, bitmap, r, lists[1]);
	if (ctrl & 0x08)
		draw_bg(s, bitmap, r, ((ctrl >> 4) & 3) == 1 ? area1 : area0, regs[0x402], regs[0x403]);
	draw_sprites(gfx, s, bitmap, r, lists[2]);
	if (ctrl & 0x01)
		draw_bg(s, bitmap, r, ((ctrl >> 1) & 3) == 1 ? area1 : area0, regs[0x400], regs[0x401]);
	draw_sprites(gfx, s, bitmap, r, lists[3]);
}

// Eight dots of a text plane's byte, dot 0 (bit 7) in the low byte.
struct text_dot_table
{
	uint64_t dots[256];
	constexpr text_dot_table() : dots()
	{
		// The bit order is turned round so that shifting right by 8 * k gives dot k: 0x80 becomes
		// 1, and 0x01 becomes 1 << 56. Each byte holds just 0 or 1, which leaves room for
		// draw_text to shift in four planes without spilling into the next dot.
		for (int v = 0; v < 256; v++)
			for (int i = 0; i < 8; i++)
				dots[v] |= uint64_t((v >> (7 - i)) & 1) << (8 * i);
	}
};
constexpr text_dot_table text_dot_bits;
constexpr const uint64_t *text_dots = text_dot_bits.dots;

// Eight dots of colours one a byte through the pens, pen 0 transparent.
inline void put_text_dots(uint16_t *o, uint64_t colours, const uint16_t pens[16])
{
#pragma GCC unroll 8
	for (int k = 0; k < 8; k++)
	{
		const uint16_t pen = pens[(colours >> (8 * k)) & 0x0F];
		o[k] = pen != 0 ? pen : o[k];
	}
}

// Pens of the 16 text colours: 0 where transparent.
void draw_text(x68k_state *s, bitmap_t *bitmap, const rectangle &r)
{
	if (s->crtc_reg[20] & 0x1000)
		return;
	uint16_t pens[16];
	// Colour 0 is drawn only when bits 10-11 of this register hold 2, the same field x68k_vid_w
	// turns into text_pri. In the other cases it lets the layers behind show through.
	const bool colour0 = (s->vc_reg[1] & 0x0C00) == 0x0800;
	for (int c = 0; c < 16; c++)
	{
		const uint16_t pal = s->text_pal[c];
		// Text goes straight to the fixed direct-colour pens, from the palette word as it stands
		// at drawing time. A palette word of 0 stays transparent, so 0 can serve as the "leave the
		// output" mark further down.
		pens[c] = (pal != 0 && (c != 0 || colour0)) ? uint16_t((pal >> 1) + 0x200) : 0;
	}
	const uint16_t *p0 = s->tvram, *p1 = p0 + 0x10000, *p2 = p0 + 0x20000, *p3 = p0 + 0x30000;
	const uint32_t r10 = s->crtc_reg[10] & 0x3FF, r11 = s->crtc_reg[11] & 0x3FF;
	// Dots skipped on the left of each line when the clip cuts into the display.
	const uint32_t skip = uint32_t(r.min_x - s->hbegin);
	for (int y = r.min_y; y <= r.max_y; y++)
	{
		// Unsigned arithmetic lets the sum pass below zero; the mask then wraps it to one of the
		// 1,024 rows of a plane.
		const uint32_t row = (r11 - uint32_t(s->vbegin) + uint32_t(y)) & 0x3FF;
		const uint32_t first = r10 + skip;   // dot of the row the line starts at
		uint32_t w = (row * 64 + first / 16) & 0xFFFF;
		// b is the bit number of the first dot wanted in a word. With first = 20, w is the row's
		// word 1, b is 11 and k0 is 4, so 12 dots come from that word; the words after it start at
		// bit 15.
		int b = 15 - int(first & 0x0F);
		uint16_t *out = bitmap_addr16(bitmap, y, 0);
		int x = r.min_x;
		while (x <= r.max_x)
		{
			const uint32_t a0 = p0[w], a1 = p1[w], a2 = p2[w], a3 = p3[w];
			const int k0 = 15 - b;   // the word's first dot on this line
			const int n = std::min(16 - k0, r.max_x - x + 1);
			b = 15;
			w = (w + 1) & 0xFFFF;
			// Blank words can be skipped only when colour 0 is transparent; otherwise they have to
			// be painted like the rest.
			if ((a0 | a1 | a2 | a3) == 0 && pens[0] == 0)
			{
				x += n;   // a word of colour 0: nothing to draw
				continue;
			}
			// colours of dots 0-7 and 8-15, one a byte
			const uint64_t left = text_dots[a0 >> 8] | text_dots[a1 >> 8] << 1 | text_dots[a2 >> 8] << 2 |
			                      text_dots[a3 >> 8] << 3;
			const uint64_t right = text_dots[a0 & 0xFF] | text_dots[a1 & 0xFF] << 1 | text_dots[a2 & 0xFF] << 2 |
			                       text_dots[a3 & 0xFF] << 3;
			uint16_t *o = out + x;
			// 16 dots mean the word is neither entered midway nor cut at the right edge. Other
			// words take the loop below, since put_text_dots writes eight dots without looking at
			// the clip.
			if (n == 16)
			{
				put_text_dots(o, left, pens);
				put_text_dots(o + 8, right, pens);
				x += 16;
				continue;
			}
			for (int k = k0; k < k0 + n; k++, x++)
			{
				const uint16_t pen = pens[((k < 8 ? left >> (8 * k) : right >> (8 * (k - 8)))) & 0x0F];
				if (pen != 0)
					out[x] = pen;
			}
		}
	}
}

void refresh_patterns(running_machine *machine, x68k_state *s)
{
	// pcg_changed is a summary of the dirty flags, so an update without pattern writes skips the
	// whole scan. It is set by x68k_spriteram_w together with the flags.
	if (!s->pcg_changed)
		return;
	s->pcg_changed = 0;
	gfx_element *g8 = machine->gfx[s->pcg_gfx[0]], *g16 = machine->gfx[s->pcg_gfx[1]];
	for (int i = 0; i < 256; i++)
	{
		if (s->pcg_dirty_16x16[i])
		{
			gfx_element_mark_dirty(g16, uint32_t(i));
			s->pcg_dirty_16x16[i] = 0;
		}
		if (s->pcg_dirty_8x8[i])
		{
			gfx_element_mark_dirty(g8, uint32_t(i));
			s->pcg_dirty_8x8[i] = 0;
		}
	}
}

} // namespace

/* ----- CRTC ----- */

void x68k_crtc_refresh_mode(running_machine *machine)
{
	x68k_state *s = x68k_get_state(machine);
	const uint16_t *reg = s->crtc_reg;
	// With a divisor of 2 the vertical registers count two CRTC lines to one screen line, so
	// vtotal, vbegin and vend are halved and x68k_hsync runs twice a line.
	s->scan_divisor = (reg[20] & 0x1C) == 0x10 ? 2 : 1;
	const int div = s->scan_divisor;
	s->htotal = reg[0] * 8 + 8;
	s->vtotal = (reg[4] + 1) / div;
	s->hbegin = reg[2] * 8 + 1;
	s->vbegin = reg[6] / div;
	s->hend = reg[3] * 8;
	s->vend = (reg[7] - 1) / div;

	int w = reg[0] * 8;
	// The screen must be larger than the display area it holds, so a total too small for its
	// display end is stretched: hend 800 with a total of 760 gives w = 802.
	if (s->hend >= w)
		w = s->hend + 2;
	int h = s->vtotal;
	if (s->vtotal <= s->vend)
		h = s->vend + 2;

	rectangle area = { s->hbegin, s->hend, s->vbegin, s->vend };
	// A display smaller than the nominal mode is centred with a border. For width 512, hbegin 161
	// and hend 480, the missing 193 dots add 96 on each side, giving columns 65 to 576 before the
	// limits below.
	if (s->hend - s->hbegin < s->width)
	{
		const int d = s->width - (s->hend - s->hbegin);
		area.min_x -= d / 2;
		area.max_x = s->hend + d / 2;
	}
	if (s->vend - s->vbegin < s->height)
	{
		const int d = s->height - (s->vend - s->vbegin);
		area.min_y -= d / 2;
		area.max_y = s->vend + d / 2;
	}
	area.min_x = std::max(area.min_x, 0);
	area.min_y = std::max(area.min_y, 0);
	if (area.max_x >= w)
		area.max_x = w - 2;
	if (area.max_y >= h - 1)
		area.max_y = h - 2;

	logerror("video_screen_configure(machine->primary_screen,%i,%i,[%i,%i,%i,%i],55.45)\n", w, h, area.min_x,
	         area.min_y, area.max_x, area.max_y);
	// Half-written register sets can describe no picture at all, or one far
	// beyond what the CRTC can scan: the screen keeps its last shape until
	// they describe one.
	if (w < 2 || h < 2 || w > 4096 || h > 2048 || area.max_x < area.min_x || area.max_y < area.min_y)
	{
		// Only the screen's shape is kept. hbegin, hend, vbegin and vend have already taken their
		// new values, which is why x68k_video_update clips them to the bitmap itself.
		logerror("CRTC: display geometry %ix%i left unchanged\n", w, h);
		return;
	}
	if (machine->primary_screen != nullptr)
		video_screen_configure(machine->primary_screen, w, h, &area, X68K_FRAME_PERIOD);
}

void x68k_crtc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	x68k_state *s = x68k_get_state(machine);
	if (offset < 24)
		s->crtc_reg[offset] = merge16(s->crtc_reg[offset], data, mem_mask);
	if (offset <= 8)
		x68k_crtc_refresh_mode(machine);
	else if (offset == 9)
	{
		logerror("CRTC: Write to raster IRQ register - %i\n", data);
		const int line = data / divisor(s);
		const attotime until = video_screen_get_time_until_pos(machine->primary_screen, line, 2);
		// The timer is armed only for a time still ahead; a zero delay would fire it at once.
		if (attotime_compare(until, attotime_zero) > 0)
			timer_arm_once(s->raster_irq_timer, until, line);
	}
	else if (offset == 20)
	{
		// The nominal size comes from the low byte, so a write to the high byte alone leaves it.
		// It must be set before the refresh below, which pads the visible area to this width and
		// height.
		if (mem_mask & 0x00FF)
		{
			s->height = (data & 0x0C) ? 512 : 256;
			s->width = (data & 3) == 0 ? 256 : (data & 3) == 1 ? 512 : 768;
		}
		x68k_crtc_refresh_mode(machine);
	}
	else if (offset == 0x240)
	{
		s->crtc_operation = data;
		if (data & 0x08)
		{
			// The copy is finished here and now, but its bit in crtc_operation stays set for
			// another millisecond until x68k_crtc_operation_end clears it, so a program that polls
			// the bit sees the operation take time. The clear below does the same for 10
			// milliseconds.
			raster_copy(s);
			// a start while one runs ends with it
			if (!timer_is_enabled(s->crtc_copy_timer))
				timer_arm_once(s->crtc_copy_timer, attotime_in_hz(1000), 8);
		}
		if (data & 0x02)
		{
			fast_clear(s);
			if (!timer_is_enabled(s->crtc_clear_timer))
				timer_arm_once(s->crtc_clear_timer, attotime_in_hz(100), 2);
		}
	}
}

uint16_t x68k_crtc_r(address_space *space, offs_t offset, uint16_t)
{
	const x68k_state *s = x68k_get_state(space->machine);
	// The scroll registers read back with only the bits the display uses: 10 for registers 10-13,
	// 9 for 14-19. Register 9 reads 0, and offsets with no register read 0xFFFF.
	if (offset <= 8 || (offset >= 20 && offset <= 23))
		return s->crtc_reg[offset];
	if (offset == 9)
		return 0;
	if (offset <= 13)
		return s->crtc_reg[offset] & 0x3FF;
	if (offset <= 19)
		return s->crtc_reg[offset] & 0x1FF;
	if (offset == 0x240)
		return s->crtc_operation;
	return 0xFFFF;
}

TIMER_CALLBACK(x68k_crtc_operation_end)
{
	x68k_state *s = x68k_get_state(machine);
	// param is the bit of the operation that ended, 8 for the copy or 2 for the clear, so one
	// ending leaves the other's bit set.
	s->crtc_operation &= uint16_t(~param);
}

TIMER_CALLBACK(x68k_crtc_vblank_irq)
{
	x68k_state *s = x68k_get_state(machine);
	running_device *screen = machine->primary_screen;
	// The timer rearms itself with the opposite param and so alternates: 1 starts the blank and
	// waits for vbegin, 0 ends it and waits for the end of the display. Failing to arm in either
	// branch would stop the chain.
	if (param == 1)
	{
		s->vblank = 1;
		timer_arm_once(s->vblank_irq_timer, video_screen_get_time_until_pos(screen, s->vbegin, 2), 0);
		logerror("CRTC: VBlank on\n");
	}
	else if (param == 0)
	{
		s->vblank = 0;
		// Taking the smaller of vtotal and vend keeps the target from lying past the frame's total
		// when the registers put the display end beyond it.
		timer_arm_once(s->vblank_irq_timer, video_screen_get_time_until_pos(screen, std::min(s->vtotal, s->vend), 2), 1);
		logerror("CRTC: VBlank off\n");
	}
	// s->vblank must be updated before this point, because the timer input is derived from it and
	// gpip_changed then has the MFP look at its inputs.
	if (s->mfp != nullptr)
		mc68901_tai_w(s->mfp, s->vblank ? 0 : 1);
	gpip_changed(s);
}

TIMER_CALLBACK(x68k_crtc_raster_end)
{
	x68k_state *s = x68k_get_state(machine);
	s->mfp_gpio |= 0x40;
	gpip_changed(s);
}

TIMER_CALLBACK(x68k_crtc_raster_irq)
{
	x68k_state *s = x68k_get_state(machine);
	running_device *screen = machine->primary_screen;
	const int line = param;
	// Returning without rearming ends the chain for a line the frame no longer has; a new write to
	// register 9 starts it again.
	if (line > s->vtotal)
		return;
	// The line is active low: bit 6 drops here and x68k_crtc_raster_end raises it at hbegin of the
	// same line. Each change needs its own gpip_changed, or the MFP would miss the edge.
	s->mfp_gpio &= uint8_t(~0x40);
	gpip_changed(s);
	// Brings the picture up to this line before the program can react to the interrupt, so its
	// register changes affect only what comes after.
	video_screen_update_partial(screen, line);
	timer_arm_once(s->raster_irq_timer, video_screen_get_time_until_pos(screen, line, 2), line);
	timer_call_once(machine, video_screen_get_time_until_pos(screen, line, s->hbegin), nullptr, 0,
	                x68k_crtc_raster_end, __FILE__, __LINE__, "x68k_crtc_raster_end");
	logerror("GPIP6: Raster triggered at line %i (%i)\n", line, video_screen_get_vpos(screen));
}

TIMER_CALLBACK(x68k_hsync)
{
	x68k_state *s = x68k_get_state(machine);
	running_device *screen = machine->primary_screen;
	// param is the new display state, 1 inside the line and 0 after its end. It has to be stored
	// before gpip_changed, which makes the MFP read its inputs.
	s->hdisp = param;
	gpip_changed(s);
	// "Enable partial updates on each HSync"
	auto partial = [machine] { return (input_port_read_by_tag_or_default(machine, "options", 0) & 0x04) != 0; };
	const int vpos = video_screen_get_vpos(screen);
	if (s->scan_divisor != 2)
	{
		if (param == 0)
			timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, vpos + 1, s->hbegin), 1);
		else if (param == 1)
		{
			if (vpos <= s->vend)
			{
				timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, vpos, s->hend), 0);
				if (vpos != 0 && partial())
					video_screen_update_partial(screen, vpos);
			}
			else
				timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, 0, s->hend), 0);
		}
		return;
	}
	if (param == 0)
	{
		// One screen line stands for two CRTC lines, so it holds two shorter periods and
		// hsync_half tells which is running. With hbegin 161 and htotal 1104 they begin at dots 80
		// and 632, half of htotal apart.
		if (s->hsync_half == 0)
		{
			timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, vpos, (s->hbegin + s->htotal) / 2), 1);
			s->hsync_half = 1;
		}
		else
		{
			// After the second half the chain moves to the next line, or from below the display
			// straight back to vbegin.
			const int line = vpos > s->vend ? s->vbegin : vpos + 1;
			timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, line, s->hbegin / 2), 1);
			s->hsync_half = 0;
		}
	}
	else if (param == 1)
	{
		const int line = vpos > s->vend ? s->vbegin : vpos;
		const int hpos = s->hsync_half ? (s->hend + s->htotal) / 2 : s->hend / 2;
		timer_arm_once(s->hsync_timer, video_screen_get_time_until_pos(screen, line, hpos), 0);
		if (line != 0 && partial())
			video_screen_update_partial(screen, line);
	}
}

/* ----- VRAM ----- */

uint16_t x68k_tvram_r(address_space *space, offs_t offset, uint16_t)
{
	return x68k_get_state(space->machine)->tvram[offset & 0x3FFFF];
}

void x68k_tvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	tvram_write(x68k_get_state(space->machine), offset & 0x3FFFF, data, mem_mask);
}

uint32_t x68k_tvram32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	// Doubling turns the long's number into that of its first word. The result is even after the
	// mask, so word n + 1 used by the helpers is still within the 0x40000 words.
	return read_halves<tvram_read>(x68k_get_state(space->machine), (offset * 2) & 0x3FFFF, mem_mask);
}

void x68k_tvram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	write_lanes<tvram_write>(x68k_get_state(space->machine), (offset * 2) & 0x3FFFF, data, mem_mask);
}

uint16_t x68k_gvram_r(address_space *space, offs_t offset, uint16_t)
{
	return gvram_read(x68k_get_state(space->machine), offset & 0xFFFFF);
}

void x68k_gvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	gvram_write(x68k_get_state(space->machine), offset & 0xFFFFF, data, mem_mask);
}

uint32_t x68k_gvram32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	return read_halves<gvram_read>(x68k_get_state(space->machine), (offset * 2) & 0xFFFFF, mem_mask);
}

void x68k_gvram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	write_lanes<gvram_write>(x68k_get_state(space->machine), (offset * 2) & 0xFFFFF, data, mem_mask);
}

/* ----- video controller ----- */

uint16_t x68k_vid_r(address_space *space, offs_t offset, uint16_t)
{
	const x68k_state *s = x68k_get_state(space->machine);
	if (offset < 0x100)
		return s->gfx_pal[offset];
	if (offset < 0x200)
		return s->text_pal[offset - 0x100];
	switch (offset)
	{
	case 0x200: return s->vc_reg[0];
	case 0x280: return s->vc_reg[1];
	case 0x300: return s->vc_reg[2];
	default:
		logerror("VC: Invalid video controller read (offset = 0x%04x)\n", offset);
		return 0xFF;
	}
}

void x68k_vid_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	x68k_state *s = x68k_get_state(machine);
	if (offset < 0x100)
	{
		s->gfx_pal[offset] = merge16(s->gfx_pal[offset], data, mem_mask);
		// The graphic and text palettes are adjacent in both the address range and the pens, so
		// the offset doubles as the pen number. The colour comes from the merged word, since data
		// may hold only one valid byte.
		palette_set_entry_color(machine->palette, offset, colour_of_word(s->gfx_pal[offset]));
		return;
	}
	if (offset < 0x200)
	{
		uint16_t &entry = s->text_pal[offset - 0x100];
		entry = merge16(entry, data, mem_mask);
		palette_set_entry_color(machine->palette, offset, colour_of_word(entry));
		return;
	}
	switch (offset)
	{
	case 0x200:
		s->vc_reg[0] = merge16(s->vc_reg[0], data, mem_mask);
		break;
	case 0x280:
		s->vc_reg[1] = merge16(s->vc_reg[1], data, mem_mask);
		// Two bits a slot, slot 0 lowest: 0xE4 gives pages 0, 1, 2 and 3 to slots 0 to 3. The mask
		// tests keep a byte write from changing the fields in the other byte.
		if (mem_mask & 0x00FF)
			for (int slot = 0; slot < 4; slot++)
				s->gfxlayer_pri[slot] = (data >> (2 * slot)) & 3;
		if (mem_mask & 0xFF00)
		{
			// The value 3 is treated as 2, so the layer still gets drawn, behind those with a
			// lower number.
			s->gfx_pri = std::min((data >> 8) & 3, 2);
			s->text_pri = std::min((data >> 10) & 3, 2);
			s->sprite_pri = std::min((data >> 12) & 3, 2);
		}
		break;
	case 0x300:
		s->vc_reg[2] = merge16(s->vc_reg[2], data, mem_mask);
		break;
	default:
		logerror("VC: Invalid video controller write (offset = 0x%04x, data = %04x)\n", offset, data);
		break;
	}
}

void x68k_palette_init(running_machine *machine, const uint8_t *)
{
	// 32,768 fixed pens, green in bits 10-14, red in 5-9 and blue in 0-4. This is the layout of a
	// colour word shifted right by one, which the direct-colour shadow and the text pens rely on.
	for (uint32_t i = 0; i < 0x8000; i++)
		palette_set_entry_color(machine->palette, 0x200 + i,
		                        0xFF000000u | (((i >> 5) & 31) * 8) << 16 | (((i >> 10) & 31) * 8) << 8 | (i & 31) * 8);
}

/* ----- sprites and BG ----- */

uint16_t x68k_spritereg_r(address_space *space, offs_t offset, uint16_t)
{
	const x68k_state *s = x68k_get_state(space->machine);
	offset &= 0x3FFF;
	if (offset >= 0x400 && offset <= 0x403)
		return s->spritereg[offset] & 0x3FF;
	return s->spritereg[offset];
}

void x68k_spritereg_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	x68k_state *s = x68k_get_state(space->machine);
	offset &= 0x3FFF;
	const uint16_t old = s->spritereg[offset];
	s->spritereg[offset] = merge16(old, data, mem_mask);
	// The 128 sprites take four words each, and the odd ones are Y (1) and priority (3), the only
	// two the line index depends on. Writes that leave the word as it was need no reindexing.
	if (offset < 0x200 && (offset & 1) && s->spritereg[offset] != old)
	{
		// Y or priority: the sprite moves in the line index
		uint16_t *spr = &s->spritereg[offset & ~3u];
		const int n = int(offset >> 2);
		// The sprite must be taken out with the values it was entered under. Only one of the two
		// words has changed, so old stands in for that one and the other is read as it is. Using
		// the new Y here would leave stale bits on the old lines.
		index_sprite(s, n, (offset & 3) == 1 ? old : spr[1], (offset & 3) == 3 ? old : spr[3], false);
		index_sprite(s, n, spr[1], spr[3], true);
	}
	switch (offset)
	{
	case 0x400:
		tilemap_set_scrollx(s->bg_8x8_area1, 0, (data - s->hbegin) & 0x3FF);
		tilemap_set_scrollx(s->bg_16x16_area1, 0, (data - s->hbegin) & 0x3FF);
		break;
	case 0x401:
		tilemap_set_scrolly(s->bg_8x8_area1, 0, (data - s->vbegin) & 0x3FF);
		tilemap_set_scrolly(s->bg_16x16_area1, 0, (data - s->vbegin) & 0x3FF);
		break;
	case 0x402:
		tilemap_set_scrollx(s->bg_8x8_area0, 0, (data - s->hbegin) & 0x3FF);
		tilemap_set_scrollx(s->bg_16x16_area0, 0, (data - s->hbegin) & 0x3FF);
		break;
	case 0x403:
		tilemap_set_scrolly(s->bg_8x8_area0, 0, (data - s->vbegin) & 0x3FF);
		tilemap_set_scrolly(s->bg_16x16_area0, 0, (data - s->vbegin) & 0x3FF);
		break;
	default:
		break;
	}
}

uint16_t x68k_spriteram_r(address_space *space, offs_t offset, uint16_t)
{
	return x68k_get_state(space->machine)->spriteram[offset & 0x3FFF];
}

void x68k_spriteram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	x68k_state *s = x68k_get_state(space->machine);
	const offs_t n = offset & 0x3FFF;
	s->spriteram[n] = merge16(s->spriteram[n], data, mem_mask);
	// An 8 x 8 pattern is 16 words and a 16 x 16 pattern 64, so a write touches one of each. n
	// goes up to 0x3FFF, so the flag arrays need 1,024 and 256 entries.
	s->pcg_dirty_8x8[n / 16] = 1;
	s->pcg_dirty_16x16[n / 64] = 1;
	s->pcg_changed = 1;
	if (n < 0x2000)
	{
		// Any tile may use the changed pattern, and finding out which would mean searching both
		// name tables, so all four maps are redrawn. The branches below change a single name table
		// entry and mark only that tile.
		tilemap_mark_all_tiles_dirty(s->bg_8x8_area0);
		tilemap_mark_all_tiles_dirty(s->bg_8x8_area1);
		tilemap_mark_all_tiles_dirty(s->bg_16x16_area0);
		tilemap_mark_all_tiles_dirty(s->bg_16x16_area1);
	}
	else if (n < 0x3000)
	{
		tilemap_mark_tile_dirty(s->bg_8x8_area0, n & 0xFFF);
		tilemap_mark_tile_dirty(s->bg_16x16_area0, n & 0xFFF);
	}
	else
	{
		tilemap_mark_tile_dirty(s->bg_8x8_area1, n & 0xFFF);
		tilemap_mark_tile_dirty(s->bg_16x16_area1, n & 0xFFF);
	}
}

/* ----- video start and update ----- */

void x68k_video_start(running_machine *machine)
{
	x68k_state *s = x68k_get_state(machine);
	s->gvram_shadow_1024 = bitmap_create(1024, 1024, BITMAP_FORMAT_INDEXED16);
	// Each page holds 512 x 512 dots, matching the 9-bit x and y of gvram_write. x68k_video_start
	// must run before the first G-VRAM write, which stores into these bitmaps without testing for
	// null.
	for (bitmap_t **b : { &s->gvram_shadow_16_p0, &s->gvram_shadow_16_p1, &s->gvram_shadow_16_p2,
	                      &s->gvram_shadow_16_p3, &s->gvram_shadow_256_p0, &s->gvram_shadow_256_p1,
	                      &s->gvram_shadow_65536 })
		*b = bitmap_create(512, 512, BITMAP_FORMAT_INDEXED16);
	add_exit_callback(machine, free_shadows);
	for (bitmap_t *b : { s->gvram_shadow_1024, s->gvram_shadow_16_p0, s->gvram_shadow_16_p1, s->gvram_shadow_16_p2,
	                     s->gvram_shadow_16_p3, s->gvram_shadow_256_p0, s->gvram_shadow_256_p1,
	                     s->gvram_shadow_65536 })
		bitmap_fill_rect(b, nullptr, 0);

	int slot = 0;
	// Finds the first free slot; the two pattern sets need it and the next one, hence the test of
	// slot + 1.
	while (slot < MAX_GFX_ELEMENTS && machine->gfx[slot] != nullptr)
		slot++;
	if (slot + 1 >= MAX_GFX_ELEMENTS)
		fatal_error("X68000: no free graphics element slots");
	// The pattern elements and the name tables both read this memory, so it must be in place
	// before they are created. A pointer that is already set is kept.
	if (s->spriteram == nullptr)
		s->spriteram = reinterpret_cast<uint16_t *>(memory_region_base(machine, "user1"));
	const uint8_t *pcg = reinterpret_cast<const uint8_t *>(s->spriteram);
	machine->gfx[slot] = gfx_element_alloc(machine, &x68k_pcg_8x8, pcg, 32, 0);
	machine->gfx[slot + 1] = gfx_element_alloc(machine, &x68k_pcg_16x16, pcg, 32, 0);
	s->pcg_gfx[0] = slot;
	s->pcg_gfx[1] = slot + 1;

	s->bg_8x8_area1 = tilemap_create(machine, x68k_bg_tile_info_8x8_area1, tilemap_scan_rows, 8, 8, 64, 64);
	s->bg_8x8_area0 = tilemap_create(machine, x68k_bg_tile_info_8x8_area0, tilemap_scan_rows, 8, 8, 64, 64);
	s->bg_16x16_area1 = tilemap_create(machine, x68k_bg_tile_info_16x16_area1, tilemap_scan_rows, 16, 16, 64, 64);
	s->bg_16x16_area0 = tilemap_create(machine, x68k_bg_tile_info_16x16_area0, tilemap_scan_rows, 16, 16, 64, 64);
	for (tilemap_t *map : { s->bg_8x8_area1, s->bg_8x8_area0, s->bg_16x16_area1, s->bg_16x16_area0 })
		tilemap_set_transparent_pen(map, 0);
}

uint32_t x68k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	x68k_state *s = x68k_get_state(machine);
	bitmap_fill_rect(bitmap, cliprect, 0);
	// Zero contrast shows a black screen, so the layers are skipped. Pattern changes are not lost:
	// their dirty flags stay set until an update reaches refresh_patterns.
	if (s->contrast == 0)
		return 0;

	// The display rectangle, inside the clip and the bitmap.
	rectangle r;
	// The CRTC can describe an area outside the clip or the bitmap, and the row loops below write
	// without further tests, so all the limits are applied here once. An r with no dots returns
	// below before any layer is drawn.
	r.min_x = std::max({ s->hbegin, cliprect->min_x, 0 });
	r.max_x = std::min({ s->hend, cliprect->max_x, bitmap->width - 1 });
	r.min_y = std::max({ s->vbegin, cliprect->min_y, 0 });
	r.max_y = std::min({ s->vend, cliprect->max_y, bitmap->height - 1 });
	refresh_patterns(machine, s);
	if (r.min_x > r.max_x || r.min_y > r.max_y)
		return 0;

	// Lets the first graphic page be copied instead of merged. Sprites or text drawn earlier must
	// clear it, or that copy would wipe them out.
	bool empty = true;
	// From the back (3) to the front (0). Layers of equal priority are drawn graphic, sprites,
	// text, so text ends up on top.
	for (int pri = 3; pri >= 0; pri--)
	{
		if (pri == s->gfx_pri)
			draw_graphic(s, bitmap, r, empty);
		if (pri == s->sprite_pri && (s->vc_reg[2] & 0x40))
		{
			draw_sprite_layer(machine, s, bitmap, r);
			empty = false;
		}
		if ((s->vc_reg[2] & 0x20) && pri == s->text_pri)
		{
			draw_text(s, bitmap, r);
			empty = false;
		}
	}
	return 0;
}
