// fmtowns.cpp - FM Towns video: the VRAM and sprite-RAM windows, the CRTC
// and video registers, the two-layer frame and the sprite engine.
//
// Windows (8-bit; RAM = the RAM-size device's memory, used in RAM mode):
//   C0000-C7FFF  planar view of VRAM: four VRAM bytes (two 4-bit pixels
//                each, left pixel low) per planar byte, leftmost pixel bit 7
//   C8000-CAFFF  text area: sprite RAM, RAM at C9000, the ANK font at CA000
//   CFF80-CFFFF  the CFF80 registers (also I/O FF80-FFFF)
//   80000000     VRAM, 81000000 sprite RAM (the Marty has them lower)
// I/O: 440/442/443 CRTC select and data (register 30's high byte is the
// beam status), 448/44A video registers, 44C palette-change and VBLANK
// flags, 450/452 sprite registers, 5C8 text-RAM written, 5CA VBLANK ack,
// FD90-FD96 analogue palette, FD98-FD9F digital palette, FDA0 layer output.
//
// The frame is drawn whole every frame from VRAM, and with sprites on the
// sprite page is cleared and every sprite redrawn at each VBLANK: nothing
// decoded is kept between frames, so the renderers are written per mode
// with the clipping done once per line.
#include "drux/drivers/fmtowns.h"

#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/pic8259.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Must stay a power of two: VRAM_SIZE - 1 serves as the address mask, and VRAM_SIZE - 2 as the
// mask that also keeps sprite pixels on even addresses.
constexpr uint32_t VRAM_SIZE = 0x80000;
// Also a power of two used as a mask. draw_sprites uses it as the number of bytes to clear too,
// because a sprite page in VRAM is the same size.
constexpr uint32_t SPRITE_RAM_SIZE = 0x20000;
constexpr uint32_t RAM_C0000 = 0xc0000;
constexpr uint32_t RAM_C8000 = 0xc8000;
constexpr uint32_t RAM_CFF80 = 0xcff80;
// Added to an offset counted from C8000, not from CA000. The font window begins at offset 0x2000,
// so the first byte fetched is at 0x1bd000 in the user region.
constexpr uint32_t USER_TEXT_FONT = 0x1bb000;
// Reads of this register are computed by beam_status rather than taken from the array.
constexpr int CRTC_STATUS = 30;
constexpr int MAX_SCREEN = 2048;   // a larger CRTC setting is refused

// The 16-bit colour line is the frame's hottest loop: at -O2 GCC leaves it
// scalar, vectorised it takes half the time.
#if defined(__GNUC__) && !defined(__clang__)
#define VECTORISED __attribute__((optimize("tree-vectorize")))
#else
#define VECTORISED
#endif

fmtowns_state *state_of(address_space *space) { return fmtowns_get_state(space->machine); }

uint16_t get_le16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

// Addresses past the configured RAM size read as 0xff and ignore writes, so the windows need no
// check of their own when the machine has little memory.
uint8_t ram_r(fmtowns_state *s, uint32_t address) { return address < s->ram_size ? s->ram[address] : 0xff; }
void ram_w(fmtowns_state *s, uint32_t address, uint8_t data)
{
	if (address < s->ram_size)
		s->ram[address] = data;
}
uint8_t user_r(fmtowns_state *s, uint32_t address) { return address < s->user_size ? s->user[address] : 0xff; }

// Blue is in bits 0-4, red in 5-9 and green in 10-14. Each five-bit value moves to the top of its
// byte, so 0x03e0 becomes 0xf80000 and full white is 0xf8f8f8. Bit 15 is ignored here; the callers
// test it for transparency first.
uint32_t colour_from_word(uint16_t w)
{
	const uint32_t b = w & 0x1f, r = (w >> 5) & 0x1f, g = (w >> 10) & 0x1f;
	return (r << 19) | (g << 11) | (b << 3);
}

/* ----- the planar window ----- */

uint8_t planar_r(fmtowns_state *s, offs_t offset)
{
	// Each planar byte covers four VRAM bytes, so the 32K window spans 128K and the access page
	// picks which 128K. Offset 0x7fff starts at 0x1fffc, or at 0x3fffc with the page set.
	const uint8_t *v = &s->towns_vram[(offset * 4 + (s->towns_access_page ? 0x20000 : 0)) & (VRAM_SIZE - 1)];
	const int p = s->towns_read_plane;
	uint8_t data = 0;
	for (int k = 0; k < 4; k++)
	{
		// Bit p of a VRAM byte belongs to the left pixel and bit p + 4 to the right one. With
		// plane 2 selected, 0x40 in v[3] is a right pixel and sets bit 0 of the result.
		data |= uint8_t(((v[k] >> p) & 1) << (7 - 2 * k));
		data |= uint8_t(((v[k] >> (p + 4)) & 1) << (6 - 2 * k));
	}
	return data;
}

// Read-modify-write of the planes enabled in the write mask; the other planes keep their bits, and
// a mask of 0 changes nothing. With mask 5, data 0x80 sets bits 0 and 2 of v[0] and clears its
// bits 4 and 6, then clears all four of those bits in v[1] to v[3].
void planar_w(fmtowns_state *s, offs_t offset, uint8_t data)
{
	uint8_t *v = &s->towns_vram[(offset * 4 + (s->towns_access_page ? 0x20000 : 0)) & (VRAM_SIZE - 1)];
	for (int p = 3; p >= 0; p--)
	{
		if (!(s->towns_write_plane_mask & (1 << p)))
			continue;
		for (int k = 0; k < 4; k++)
		{
			const uint8_t left = (data >> (7 - 2 * k)) & 1, right = (data >> (6 - 2 * k)) & 1;
			v[k] = uint8_t((v[k] & ~((1 << p) | (1 << (p + 4)))) | (left << p) | (right << (p + 4)));
		}
	}
}

/* ----- the CFF80 registers ----- */

void kanji_offset_update(fmtowns_state *s)
{
	// The offset counts two-byte font lines. Its low four bits come out clear, so a write to
	// either code register restarts at the top line of the glyph. Code 0x24, 0x22 takes the first
	// branch: 4 << 9 gives 0x800 and 2 << 4 gives 0x20, so the offset is 0x820.
	const uint16_t h = s->towns_kanji_code_high, l = s->towns_kanji_code_low;
	uint16_t offset;
	if (h < 0x30)
		offset = uint16_t(((h & 7) << 9) | ((l & 0x1f) << 4) | (((l - 0x20) & 0x20) << 8) | (((l - 0x20) & 0x40) << 6));
	else if (h < 0x70)
		offset = uint16_t(((h & 0x0f) << 9) + ((((h + 0x50) & 0x70) * 3) << 10) - 0x8000 + ((l & 0x1f) << 4)
		                  + (((l - 0x20) & 0x60) << 8));
	else
		offset = uint16_t(0x8000 | ((h & 7) << 9) | ((l & 0x1f) << 4) | (((l - 0x20) & 0x20) << 8)
		                  | (((l - 0x20) & 0x40) << 6));
	s->towns_kanji_offset = offset;
}

uint8_t cff80_r(running_machine *machine, offs_t offset)
{
	fmtowns_state *s = fmtowns_get_state(machine);
	switch (offset)
	{
	case 0x00: return s->towns_cff80_reg0;
	// Rebuilds the byte that cff80_w took apart: writing 0x85 stores plane 2 and mask 5, and reads
	// back as 0x85. Bits 4 and 5 are not kept and read as 0.
	case 0x01: return uint8_t((s->towns_read_plane << 6) | s->towns_write_plane_mask);
	case 0x02: return uint8_t(s->towns_display_page | s->towns_cff82_bits);
	case 0x03: return s->towns_access_page ? 0x10 : 0;
	// Reading the left half of a font line leaves the offset alone, so it has to be read before
	// the right half at 0x17, which moves on to the next line.
	case 0x16: return user_r(s, FMTOWNS_USER_KANJI_FONT + 2 * uint32_t(s->towns_kanji_offset));
	case 0x17:
	{
		const uint8_t data = user_r(s, FMTOWNS_USER_KANJI_FONT + 1 + 2 * uint32_t(s->towns_kanji_offset));
		// Advances only after the byte has been fetched. Sixteen reads of this register step
		// through one glyph, and an extra read, such as one from a debugger, shifts the rest.
		s->towns_kanji_offset++;
		return data;
	}
	case 0x19: return s->towns_ank_rom_enable ? 1 : 0;
	default:
		// Only the log text differs between the two cases; both return 0.
		if (offset > 0x19)
			logerror("VGA: read from invalid or unimplemented memory-mapped port %05x\n", RAM_CFF80 + offset);
		else
			logerror("VGA: read from unknown memory-mapped port %05x\n", RAM_CFF80 + offset);
		return 0;
	}
}

void cff80_w(running_machine *machine, offs_t offset, uint8_t data)
{
	fmtowns_state *s = fmtowns_get_state(machine);
	switch (offset)
	{
	case 0x00: s->towns_cff80_reg0 = data; break;
	case 0x01:
		s->towns_write_plane_mask = data & 0x0f;
		s->towns_read_plane = data >> 6;
		// The fields are stored before the call, so the bank update can see only their new values.
		towns_update_banks(machine);
		break;
	case 0x02:
		// The page bit is kept apart so that it can be tested as a flag; the two masks do not
		// overlap, and the read joins them again. Writing 0xff reads back as 0x37.
		s->towns_cff82_bits = data & 0x27;
		s->towns_display_page = data & 0x10;
		break;
	case 0x03: s->towns_access_page = data & 0x10; break;
	case 0x14:
		// Seven bits are kept, which limits the last branch of kanji_offset_update to high codes
		// 0x70-0x7f.
		s->towns_kanji_code_high = data & 0x7f;
		kanji_offset_update(s);
		break;
	case 0x15:
		s->towns_kanji_code_low = data & 0x7f;
		kanji_offset_update(s);
		break;
	case 0x19:
		s->towns_ank_rom_enable = data & 1;
		towns_update_banks(machine);
		break;
	default:
		if (offset > 0x19)
			logerror("VGA: write %08x to invalid or unimplemented memory-mapped port %05x\n", data, RAM_CFF80 + offset);
		else
			logerror("VGA: write %08x to unknown memory-mapped port %05x\n", data, RAM_CFF80 + offset);
		break;
	}
}

/* ----- the CRTC ----- */

void layer_rect(const uint16_t *r, int hstart, int hend, int vstart, int vend, fmtowns_layer_rect *rect)
{
	// The layer is centred on the screen, whatever its absolute start. Register 8 and the vertical
	// positions count half lines, hence the extra halving. With r[4] = 799 and a 640-wide layer,
	// hc is 399 and the columns run from 79 up to, but not including, 719.
	const int hc = r[4] >> 1, vc = (r[8] >> 1) >> 1;
	// An end register below its start gives a negative half width. x1 then lies right of x2, and
	// clip_span finds nothing to draw.
	const int half_width = (int(r[hend]) - int(r[hstart])) >> 1;
	const int half_height = ((int(r[vend]) - int(r[vstart])) / 2) >> 1;
	rect->x1 = hc - half_width;
	rect->x2 = hc + half_width;
	rect->y1 = vc - half_height;
	rect->y2 = vc + half_height;
}

// Runs after every CRTC data write, so it meets half-programmed register sets. The layer
// rectangles are updated first and stay updated even when the screen size is then rejected.
void crtc_refresh(running_machine *machine)
{
	fmtowns_state *s = fmtowns_get_state(machine);
	const uint16_t *r = s->towns_crtc_regs;
	layer_rect(r, 9, 10, 13, 14, &s->towns_layer_rect[0]);
	layer_rect(r, 11, 12, 15, 16, &s->towns_layer_rect[1]);
	const int width = r[4] + 1, height = (r[8] >> 1) + 1;
	// A total of zero means the register has not been programmed yet; without this test the screen
	// would be configured one pixel wide or high.
	if (r[4] == 0 || (r[8] >> 1) == 0 || s->screen == nullptr)
		return;
	if (width > MAX_SCREEN || height > MAX_SCREEN)
	{
		logerror("CRTC: screen of %dx%d refused\n", width, height);
		return;
	}
	// The rectangle's bounds are inclusive, hence the - 1.
	const rectangle visarea = { 0, width - 1, 0, height - 1 };
	// The refresh rate is fixed at 60 Hz; the registers change only the size.
	video_screen_configure(s->screen, width, height, &visarea, ATTOSECONDS_PER_SECOND / 60);
}

uint8_t beam_status(fmtowns_state *s)
{
	if (s->screen == nullptr)
		return 0;
	const int x = video_screen_get_hpos(s->screen), y = video_screen_get_vpos(s->screen);
	const uint16_t *r = s->towns_crtc_regs;
	const fmtowns_layer_rect *l = s->towns_layer_rect;
	uint8_t data = 0;
	// These two bits mark the beam as being in the first columns or rows of the frame, with the
	// limits taken from registers 0 and 6.
	if (x < (r[0] & 0xfe))
		data |= 0x02;
	if (y < (r[6] & 0x1f))
		data |= 0x04;
	// Both comparisons are strict, so the bit is clear on the edge column x1 itself as well as
	// from x2 onwards.
	if (x > l[0].x1 && x < l[0].x2)
		data |= 0x10;
	if (x > l[1].x1 && x < l[1].x2)
		data |= 0x20;
	if (y > l[0].y1 && y < l[0].y2)
		data |= 0x40;
	if (y > l[1].y1 && y < l[1].y2)
		data |= 0x80;
	return data;
}

/* ----- the layers ----- */

struct line_span
{
	int x1, x0, x_end;   // the layer's left edge; the first and past-last columns drawn
};

// The columns of [x1, x2) inside the clip rectangle; false when none.
bool clip_span(int x1, int x2, const rectangle *clip, line_span *span)
{
	// The unclipped edge is kept because the renderers count source pixels from it. Counting from
	// x0 would make the picture slide whenever the clip cuts into its left side.
	span->x1 = x1;
	span->x0 = std::max(x1, clip->min_x);
	// The clip's max_x is the last column inside, while x_end is one past it.
	span->x_end = std::min(x2, clip->max_x + 1);
	return span->x0 < span->x_end;
}

// Source pixel i of the line is (i >> shift) units from its start.
void render_16(uint32_t *dst, const line_span &span, const uint8_t *vram, uint32_t base, uint32_t mask, uint32_t line,
               int shift, const uint32_t *pens)
{
	for (int x = span.x0; x < span.x_end; x++)
	{
		// x is never left of x1, so the unsigned subtraction cannot wrap.
		const uint32_t i = uint32_t(x - span.x1) >> shift;
		// The mask is applied before base is added, so a line that runs off the end of its layer
		// wraps to that layer's start and does not enter the other one.
		const uint8_t byte = vram[((line + (i >> 1)) & mask) + base];
		const uint8_t pen = (i & 1) ? (byte >> 4) : (byte & 0x0f);
		// Pen 0 is transparent and leaves whatever an earlier layer or the background fill put
		// there.
		if (pen != 0)
			dst[x] = pens[pen];
	}
}

void render_256(uint32_t *dst, const line_span &span, const uint8_t *vram, uint32_t base, uint32_t mask, uint32_t line,
                int shift, const uint32_t *pens)
{
	for (int x = span.x0; x < span.x_end; x++)
	{
		const uint8_t pen = vram[((line + (uint32_t(x - span.x1) >> shift)) & mask) + base];
		if (pen != 0)
			dst[x] = pens[pen];
	}
}

VECTORISED void render_highcolour(uint32_t *dst, const line_span &span, const uint8_t *vram, uint32_t base, uint32_t mask,
                       uint32_t line, int shift)
{
	if (shift != 0)
	{
		for (int x = span.x0; x < span.x_end; x++)
		{
			// Doubled pixels: columns 4 and 5 from the left edge both use word 2, at line + 4.
			const uint32_t a = line + 2 * (uint32_t(x - span.x1) >> 1);
			const uint16_t w = uint16_t(vram[(a & mask) + base] | (vram[((a + 1) & mask) + base] << 8));
			if (!(w & 0x8000))
				dst[x] = colour_from_word(w);
		}
		return;
	}
	// runs of whole words up to where the address wraps at the mask; a word
	// split by the wrap is read a byte at a time
	int x = span.x0;
	uint32_t a = (line + 2 * uint32_t(x - span.x1)) & mask;
	while (x < span.x_end)
	{
		// The number of whole words left before the wrap, limited to the columns still to draw.
		// With mask 0x3ffff and a = 0x3fffd, three bytes remain, so n is 1 and a moves to 0x3ffff.
		// The next pass gets n = 0 and joins that last byte to the one at 0.
		const int n = int(std::min<uint32_t>((mask + 1 - a) / 2, uint32_t(span.x_end - x)));
		if (n == 0)
		{
			const uint16_t w = uint16_t(vram[a + base] | (vram[((a + 1) & mask) + base] << 8));
			if (!(w & 0x8000))
				dst[x] = colour_from_word(w);
			// Must advance even when the pixel was transparent, or the loop would never finish.
			x++;
			a = (a + 2) & mask;
			continue;
		}
		// n keeps the run below the wrap, so the inner loop can index without masking.
		const uint8_t *p = vram + base + a;
		uint32_t *d = dst + x;
		// a store on every pixel (transparent ones keep theirs) lets the loop vectorise
		for (int k = 0; k < n; k++)
		{
			const uint16_t w = uint16_t(p[2 * k] | (p[2 * k + 1] << 8));
			d[k] = (w & 0x8000) ? d[k] : colour_from_word(w);
		}
		x += n;
		a = (a + 2 * uint32_t(n)) & mask;
	}
}

void towns_draw_layer(fmtowns_state *s, bitmap_t *bitmap, const rectangle *clip, int layer, const uint32_t *pens)
{
	const fmtowns_layer_rect &rect = s->towns_layer_rect[layer];
	const uint16_t *r = s->towns_crtc_regs;
	const uint8_t video0 = s->towns_video_regs[0];
	// Two bits per layer: 0 is off, 1 is 16 colours, 2 is 256 colours and 3 is 16-bit colour. A
	// value of 0x1d gives layer 0 mode 1 and layer 1 mode 3, with bit 4 turning on the two-layer
	// split.
	const int mode = (video0 >> (layer * 2)) & 3;
	const bool two_layers = (video0 & 0x10) != 0;
	if (mode == 0 || (layer == 1 && !two_layers))
		return;

	line_span span;
	if (!clip_span(rect.x1, rect.x2, clip, &span))
		return;

	// One register holds the zoom of both layers, a nibble per direction: layer 0 in the low byte
	// and layer 1 in the high byte, horizontal below vertical.
	const uint16_t zoom = r[27];
	const bool double_width = layer == 0 ? (zoom & 0x0001) : (zoom & 0x0100);
	const bool double_height = layer == 0 ? (zoom & 0x0010) : (zoom & 0x1000);
	const uint32_t start_reg = r[layer == 0 ? 17 : 21], offset_reg = r[layer == 0 ? 20 : 24];
	const uint32_t page = s->towns_display_page ? 0x20000 : 0;
	uint32_t start, stride;
	switch (mode)
	{
	case 1:
		// A bit of register 28, a different one for each layer, chooses whether the start register
		// counts groups of four bytes or single bytes.
		start = page + start_reg * ((r[28] & (layer == 0 ? 0x20 : 0x10)) ? 4 : 1);
		stride = offset_reg * 4;
		break;
	case 2:
		start = page + start_reg * 8 + (double_width ? 1 : 0);
		stride = offset_reg * 8;
		break;
	default:
		start = page + start_reg * 4;
		stride = offset_reg * 4;
		break;
	}
	// The difference may be negative. It then wraps as an unsigned value, and the renderers' mask
	// brings it back into the layer: -0x10 under mask 0x3ffff reads from 0x3fff0.
	start += uint32_t(layer == 0 ? int(r[9]) - int(r[18]) : int(r[11]) - int(r[22]));
	// With two layers each has its own 256K half of VRAM; a single layer has all 512K. Layer 1 is
	// drawn only in the two-layer case, so base plus mask never passes the end of VRAM.
	const uint32_t mask = two_layers ? 0x3ffff : 0x7ffff;
	const uint32_t base = uint32_t(layer) * 0x40000;
	const int shift = double_width ? 1 : 0;

	// Counts source rows, so it is halved when each is shown twice. A zero or negative height
	// makes the loop below do nothing.
	int rows = rect.y2 - rect.y1;
	if (double_height)
		rows /= 2;
	const int repeat = double_height ? 2 : 1;
	for (int i = std::max(0, (clip->min_y - rect.y1) / repeat); i < rows && rect.y1 + i * repeat <= clip->max_y; i++)
	{
		const uint32_t line = start + stride * uint32_t(i);
		for (int k = 0; k < repeat; k++)
		{
			const int y = rect.y1 + i * repeat + k;
			// A doubled row can straddle the clip edge, so each of its lines is tested separately.
			if (y < clip->min_y || y > clip->max_y)
				continue;
			// Points at column 0, because the renderers index by screen column.
			uint32_t *dst = bitmap_addr32(bitmap, y, 0);
			switch (mode)
			{
			case 1: render_16(dst, span, s->towns_vram, base, mask, line, shift, pens); break;
			case 2: render_256(dst, span, s->towns_vram, base, mask, line, shift, pens); break;
			default: render_highcolour(dst, span, s->towns_vram, base, mask, line, shift); break;
			}
		}
	}
}

/* ----- sprites ----- */

struct sprite_clip
{
	int width, height;     // a pixel at x, y is drawn only below both
	uint32_t page;
	uint32_t stride;       // bytes per sprite-page row
};

// Draws a 16x16 sprite of two pixels per byte: 8 bytes a row, 128 in all. The pens are turned into
// 16-bit colours through the table in sprite RAM as they are drawn, so the page in VRAM holds
// plain 16-bit pixels.
void towns_draw_sprite_16(fmtowns_state *s, const sprite_clip &c, uint32_t pattern, uint32_t table, int x0, int y0,
                          bool hflip, bool vflip)
{
	const uint8_t *spr = s->towns_sprite_ram;
	uint8_t *vram = s->towns_vram;
	for (int row = 0; row < 16; row++)
	{
		const int y = (y0 + (vflip ? 15 - row : row)) & 0x1ff;
		for (int k = 0; k < 8; k++)
		{
			const uint8_t byte = spr[(pattern + uint32_t(row * 8 + k)) & (SPRITE_RAM_SIZE - 1)];
			// The low nibble is the left pixel. Byte 0 of a row fills columns 0 and 1, or 15 and
			// 14 when flipped; positions wrap at 512.
			const int x_high = (x0 + (hflip ? 14 - 2 * k : 2 * k + 1)) & 0x1ff;
			const int x_low = (x0 + (hflip ? 15 - 2 * k : 2 * k)) & 0x1ff;
			if (x_high >= c.width || y >= c.height)
				continue;
			const int pens[2] = { byte >> 4, byte & 0x0f };
			const int columns[2] = { x_high, x_low };
			for (int n = 0; n < 2; n++)
			{
				if (pens[n] == 0)
					continue;
				// Each colour table entry is a two-byte word, low byte first, copied to VRAM
				// unchanged.
				const uint8_t *colour = &spr[(table + 2 * uint32_t(pens[n])) & (SPRITE_RAM_SIZE - 1)];
				const uint32_t dest =
					(c.page + ((uint32_t(y) * c.stride + uint32_t(columns[n]) * 2) & 0x3ffff)) & (VRAM_SIZE - 2);
				vram[dest] = colour[0];
				vram[dest + 1] = colour[1];
			}
		}
	}
}

void towns_draw_sprite_highcolour(fmtowns_state *s, const sprite_clip &c, uint32_t pattern, int x0, int y0, bool hflip,
                                  bool vflip)
{
	const uint8_t *spr = s->towns_sprite_ram;
	uint8_t *vram = s->towns_vram;
	// whole rows with no wrap of pattern, column or destination and every
	// column inside the clip go the short way
	const bool whole_rows = pattern + 512 <= SPRITE_RAM_SIZE && x0 + 16 < 512 && x0 + 16 < c.width;
	for (int row = 0; row < 16; row++)
	{
		const int y = (y0 + (vflip ? 15 - row : row)) & 0x1ff;
		if (y >= c.height)
			continue;
		// Address of the row's leftmost pixel, at column x0 + 1, the same one the longer path
		// below reaches with 1 + i.
		const uint32_t first = c.page + uint32_t(y) * c.stride + uint32_t(x0 + 1) * 2;
		// Tested per row because first depends on y; a row that would pass the end of VRAM goes
		// the masked way.
		if (whole_rows && first + 32 <= VRAM_SIZE)
		{
			const uint8_t *src = spr + pattern + row * 32;
			uint8_t *dest = vram + first;
			for (int i = 0; i < 16; i++)
			{
				// Flipping reverses the order of the words, not the bytes inside them.
				const uint8_t *p = src + 2 * (hflip ? 15 - i : i);
				// Bit 7 of the high byte is bit 15 of the word, the transparency flag.
				if (!(p[1] & 0x80))
				{
					dest[2 * i] = p[0];
					dest[2 * i + 1] = p[1];
				}
			}
			continue;
		}
		// Here every address is masked on its own, so a sprite may wrap round at column 512 or at
		// the end of sprite RAM. With x0 = 496 the last column is 512, which becomes 0.
		for (int i = 0; i < 16; i++)
		{
			const uint32_t src = (pattern + uint32_t(row * 32 + i * 2)) & (SPRITE_RAM_SIZE - 1);
			const uint16_t w = uint16_t(spr[src] | (spr[(src + 1) & (SPRITE_RAM_SIZE - 1)] << 8));
			const int x = (x0 + (hflip ? 16 - i : 1 + i)) & 0x1ff;
			if ((w & 0x8000) || x >= c.width)
				continue;
			const uint32_t dest = (c.page + uint32_t(y) * c.stride + uint32_t(x) * 2) & (VRAM_SIZE - 2);
			vram[dest] = uint8_t(w);
			vram[dest + 1] = uint8_t(w >> 8);
		}
	}
}

void draw_sprites(fmtowns_state *s)
{
	const uint8_t *reg = s->towns_sprite_regs;
	const uint16_t *r = s->towns_crtc_regs;
	sprite_clip c;
	// Both pages lie in the half of VRAM that layer 1 shows when two layers are on, which is how
	// the sprites reach the screen.
	c.page = (reg[6] & 0x10) ? 0x60000 : 0x40000;
	// The same row length that towns_draw_layer uses for layer 1 in 16-bit colour.
	c.stride = uint32_t(r[24]) * 4;
	// Layer 1's size divided by its zoom factor, so sprites are limited in source pixels: a span
	// of 512 at double width allows 256. The divisor is at least 1.
	c.width = (int(r[12]) - int(r[11])) / (((r[27] >> 8) & 0x0f) + 1);
	c.height = (int(r[16]) - int(r[15])) / ((r[27] >> 12) + 1);
	// Fills every word with 0x8080, whose bit 15 makes it transparent in 16-bit colour, so places
	// without a sprite show the layer behind.
	std::memset(s->towns_vram + c.page, 0x80, SPRITE_RAM_SIZE);

	// The list runs from this entry to the last one, 1023, and later entries draw over earlier
	// ones. The mask also drops bit 7 of register 1, which fmtowns_vsync_irq uses as the sprite
	// enable.
	const int first = ((reg[1] << 8) | reg[0]) & 0x3ff;
	const int x_offset = ((reg[3] << 8) | reg[2]) & 0x1ff, y_offset = ((reg[5] << 8) | reg[4]) & 0x1ff;
	for (int n = first; n < 1024; n++)
	{
		const uint8_t *entry = &s->towns_sprite_ram[n * 8];
		int x = get_le16(entry), y = get_le16(entry + 2);
		const uint16_t attr = get_le16(entry + 4), colour = get_le16(entry + 6);
		if (attr & 0x8000)
		{
			x += x_offset;
			y += y_offset;
		}
		// Wraps after the offset is added: 500 plus an offset of 20 becomes column 8.
		x &= 0x1ff;
		y &= 0x1ff;
		if (colour & 0x2000)
			continue;
		// Patterns are addressed in units of 128 bytes for both kinds of sprite. A 16-bit sprite
		// takes 512 bytes, so one of the last patterns runs past the end of sprite RAM, which is
		// why the drawing code wraps the address.
		const uint32_t pattern = uint32_t(attr & 0x3ff) * 128;
		const bool hflip = (attr & 0x2000) != 0, vflip = (attr & 0x1000) != 0;
		if (colour & 0x8000)
			towns_draw_sprite_16(s, c, pattern, uint32_t(colour & 0xfff) * 32, x, y, hflip, vflip);
		else
			towns_draw_sprite_highcolour(s, c, pattern, x, y, hflip, vflip);
	}
}

// Scheduled by fmtowns_vsync_irq with the slave interrupt controller as ptr, or null if there is
// none. Lowers the request line even if the program never acknowledged it through 5CA.
TIMER_CALLBACK(towns_vblank_end)
{
	(void)param;
	if (ptr != nullptr)
		pic8259_ir3_w(static_cast<running_device *>(ptr), 0);
	fmtowns_get_state(machine)->towns_vblank = 0;
}

} // anonymous namespace

/* ----- memory windows ----- */

uint8_t towns_gfx_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	return s->towns_ram_mode ? ram_r(s, RAM_C0000 + offset) : planar_r(s, offset);
}

void towns_gfx_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	if (s->towns_ram_mode)
		ram_w(s, RAM_C0000 + offset, data);
	else
		planar_w(s, offset, data);
}

uint8_t towns_gfx_high_r(address_space *space, offs_t offset) { return state_of(space)->towns_vram[offset & (VRAM_SIZE - 1)]; }
void towns_gfx_high_w(address_space *space, offs_t offset, uint8_t data) { state_of(space)->towns_vram[offset & (VRAM_SIZE - 1)] = data; }

uint8_t towns_spriteram_r(address_space *space, offs_t offset)
{
	return state_of(space)->towns_sprite_ram[offset & (SPRITE_RAM_SIZE - 1)];
}
void towns_spriteram_w(address_space *space, offs_t offset, uint8_t data)
{
	state_of(space)->towns_sprite_ram[offset & (SPRITE_RAM_SIZE - 1)] = data;
}

uint8_t towns_spriteram_low_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	// This test has to come before the font test: C9000-C9FFF is RAM in both modes, and RAM mode
	// hides the font as well.
	if ((offset >= 0x1000 && offset < 0x2000) || s->towns_ram_mode)
		return ram_r(s, RAM_C8000 + offset);
	if (offset >= 0x2000 && offset <= 0x27ff && s->towns_ank_rom_enable)
		return user_r(s, USER_TEXT_FONT + offset);
	return s->towns_sprite_ram[offset & (SPRITE_RAM_SIZE - 1)];
}

void towns_spriteram_low_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	if (offset >= 0x1000 && offset < 0x2000)
	{
		// Returns before the written flag is set, so RAM writes at C9000 do not count as text
		// changes.
		ram_w(s, RAM_C8000 + offset, data);
		return;
	}
	// Set in RAM mode too. Enabling the font affects reads only, so outside RAM mode a write to
	// CA000 still lands in sprite RAM.
	s->towns_tvram_written = 1;
	if (s->towns_ram_mode)
		ram_w(s, RAM_C8000 + offset, data);
	else
		s->towns_sprite_ram[offset & (SPRITE_RAM_SIZE - 1)] = data;
}

uint8_t towns_video_cff80_mem_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	// RAM mode hides the registers in this window, but the I/O handlers below go straight to them.
	return s->towns_ram_mode ? ram_r(s, RAM_CFF80 + offset) : cff80_r(space->machine, offset);
}

void towns_video_cff80_mem_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	if (s->towns_ram_mode)
		ram_w(s, RAM_CFF80 + offset, data);
	else
		cff80_w(space->machine, offset, data);
}

uint8_t towns_video_cff80_r(address_space *space, offs_t offset) { return cff80_r(space->machine, offset); }
void towns_video_cff80_w(address_space *space, offs_t offset, uint8_t data) { cff80_w(space->machine, offset, data); }

/* ----- I/O ports ----- */

uint8_t towns_video_440_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	const int reg = s->towns_crtc_select;
	switch (offset)
	{
	case 0x00: return s->towns_crtc_select;
	case 0x02:
		// The select register stores any byte, so numbers of 32 and up must be caught before the
		// array is indexed. The status register has nothing in its low byte.
		if (reg == CRTC_STATUS || reg >= 32)
			return 0;
		return uint8_t(s->towns_crtc_regs[reg]);
	case 0x03:
		if (reg == CRTC_STATUS)
			return beam_status(s);
		return reg < 32 ? uint8_t(s->towns_crtc_regs[reg] >> 8) : 0;
	case 0x08: return s->towns_video_select;
	case 0x0a:
		logerror("Video: reading register %i (0x44a) [%02x]\n", s->towns_video_select,
		         s->towns_video_regs[s->towns_video_select & 1]);
		return s->towns_video_regs[s->towns_video_select & 1];
	case 0x0c:
	{
		uint8_t data = s->towns_vblank ? 0x02 : 0;
		if (s->towns_digital_palette_changed)
			data |= 0x80;
		// Reading clears the palette-change flag, so each change is reported once; the VBLANK bit
		// is not affected.
		s->towns_digital_palette_changed = 0;
		return data;
	}
	case 0x10: return s->towns_sprite_select;
	case 0x12:
		logerror("SPR: reading register %i (0x452) [%02x]\n", s->towns_sprite_select,
		         s->towns_sprite_regs[s->towns_sprite_select & 7]);
		return s->towns_sprite_regs[s->towns_sprite_select & 7];
	default:
		logerror("VID: read port %04x\n", unsigned(0x440 + offset));
		return 0;
	}
}

void towns_video_440_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	const int reg = s->towns_crtc_select;
	switch (offset)
	{
	case 0x00: s->towns_crtc_select = data; break;
	case 0x02:
	case 0x03:
		if (reg < 32)
		{
			// Each port replaces half of the register and keeps the other: 0x0123 becomes 0x4523
			// when 0x45 is written to port 443.
			uint16_t &r = s->towns_crtc_regs[reg];
			r = offset == 0x02 ? uint16_t((r & 0xff00) | data) : uint16_t((r & 0x00ff) | (data << 8));
		}
		crtc_refresh(space->machine);
		break;
	case 0x08: s->towns_video_select = data & 1; break;
	case 0x0a:
		logerror("Video: writing register %i (0x44a) [%02x]\n", s->towns_video_select, data);
		s->towns_video_regs[s->towns_video_select & 1] = data;
		break;
	case 0x10: s->towns_sprite_select = data & 7; break;
	case 0x12:
		logerror("SPR: writing register %i (0x452) [%02x]\n", s->towns_sprite_select, data);
		s->towns_sprite_regs[s->towns_sprite_select & 7] = data;
		break;
	default: logerror("VID: wrote 0x%02x to port %04x\n", data, unsigned(0x440 + offset)); break;
	}
}

uint8_t towns_video_5c8_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	logerror("VID: read port %04x\n", unsigned(0x5c8 + offset));
	if (offset == 0 && s->towns_tvram_written)
	{
		// Reading acknowledges the flag; it stays 0 until the next write to the text area.
		s->towns_tvram_written = 0;
		return 0x80;
	}
	return 0;
}

void towns_video_5c8_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	// Lowers the request line whatever value is written. The VBLANK flag is left alone and ends
	// with its timer.
	if (offset == 2 && s->pic_slave != nullptr)
		pic8259_ir3_w(s->pic_slave, 0);
	logerror("VID: wrote 0x%02x to port %04x\n", data, unsigned(0x5c8 + offset));
}

uint8_t towns_video_fd90_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = state_of(space);
	const uint8_t index = s->towns_palette_index;
	switch (offset)
	{
	case 0x00: return index;
	case 0x02: return s->towns_palette_blue[index];
	case 0x04: return s->towns_palette_red[index];
	case 0x06: return s->towns_palette_green[index];
	case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e: case 0x0f:
		return s->towns_digital_palette[offset - 0x08];
	case 0x10:
	{
		uint8_t data = s->towns_vblank ? 0x01 : 0;
		if (s->screen != nullptr)
		{
			// Bit 1 is set while the beam is between the side edges of layer 0; the row is not
			// considered.
			const int x = video_screen_get_hpos(s->screen);
			if (x > s->towns_layer_rect[0].x1 && x < s->towns_layer_rect[0].x2)
				data |= 0x02;
		}
		return data;
	}
	default: return 0;
	}
}

void towns_video_fd90_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = state_of(space);
	const uint8_t index = s->towns_palette_index;
	switch (offset)
	{
	// The index does not advance by itself, so the program sets it for each colour.
	case 0x00: s->towns_palette_index = data; break;
	case 0x02: s->towns_palette_blue[index] = data; break;
	case 0x04: s->towns_palette_red[index] = data; break;
	case 0x06: s->towns_palette_green[index] = data; break;
	case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e: case 0x0f:
		s->towns_digital_palette[offset - 0x08] = data;
		// Set even if the value is the same as before; the read of port 44C clears it.
		s->towns_digital_palette_changed = 1;
		break;
	case 0x10: s->towns_layer_output = data; break;
	default: break;
	}
}

/* ----- the frame ----- */

void fmtowns_video_start(running_machine *machine)
{
	// With no plane enabled, writes through the planar window change nothing until the program
	// sets the mask.
	fmtowns_get_state(machine)->towns_write_plane_mask = 0;
}

uint32_t fmtowns_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	fmtowns_state *s = fmtowns_get_state(machine);
	bitmap_fill_rect(bitmap, cliprect, 0);

	// Rebuilt for each update, so palette writes need no bookkeeping. The 16-bit colour mode does
	// not use these.
	uint32_t pens[256];
	for (int i = 0; i < 256; i++)
		pens[i] = (uint32_t(s->towns_palette_red[i]) << 16) | (uint32_t(s->towns_palette_green[i]) << 8)
		          | s->towns_palette_blue[i];

	// The layer named first is drawn first and ends up behind. With bit 0 of video register 1 set,
	// layer 0 is at the back and layer 1 in front.
	const int order[2] = { (s->towns_video_regs[1] & 1) ? 0 : 1, (s->towns_video_regs[1] & 1) ? 1 : 0 };
	// Holding Q hides layer 0 and holding W hides layer 1.
	const bool hidden[2] = { input_code_pressed(machine, KEYCODE(ITEM_ID_Q)),
		                     input_code_pressed(machine, KEYCODE(ITEM_ID_W)) };
	for (int n = 0; n < 2; n++)
	{
		const int layer = order[n];
		// Either of a layer's two output bits is enough to show it.
		const bool shown = (s->towns_layer_output & (layer == 0 ? 0x0c : 0x03)) != 0;
		if (shown && !hidden[n])
			towns_draw_layer(s, bitmap, cliprect, layer, pens);
	}
	return 0;
}

void fmtowns_vsync_irq(running_device *device)
{
	running_machine *machine = device->machine;
	fmtowns_state *s = fmtowns_get_state(machine);
	// Raises IR3; it is lowered by a write to 5CA or by towns_vblank_end, whichever comes first.
	if (s->pic_slave != nullptr)
		pic8259_ir3_w(s->pic_slave, 1);
	s->towns_vblank = 1;
	if (s->screen != nullptr)
		timer_call_once(machine, video_screen_get_time_until_vblank_end(s->screen), s->pic_slave, 0, towns_vblank_end,
		                __FILE__, __LINE__, "towns_vblank_end");
	// Bit 7 of sprite register 1 enables the engine. All the sprites are drawn at once here, so
	// the program's VBLANK code finds the page already complete.
	if (s->towns_sprite_regs[1] & 0x80)
		draw_sprites(s);
}
