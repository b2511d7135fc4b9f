// trs80.cpp - TRS-80 Model I, III and 4 family screens: the whole screen is
// drawn every frame from the video RAM, the character generator "gfx1" and,
// on the LNW-80, the graphics RAM.
#include "drux/drivers/trs80.h"

#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

namespace {

// Sets the visible area when the mode bits that shape it change.
void set_area(running_device *screen, trs80_state *s, uint8_t bits, int width, int height)
{
	// The screen is reconfigured only when these bits differ from the last call, not on every
	// frame.
	if (s->cached_mode == bits)
		return;
	s->cached_mode = bits;
	video_screen_set_visarea(screen, 0, width - 1, 0, height - 1);
}

// The 2 x 3 block-graphics cell: the pixels of scan line l for a code.
inline bool block_left(uint8_t code, int line) { return (code >> (2 * (line >> 2))) & 1; }
inline bool block_right(uint8_t code, int line) { return (code >> (2 * (line >> 2) + 1)) & 1; }

// Writes 2 * half pixels and returns the position after them, which the caller must take over to
// stay in step.
inline uint16_t *put_block(uint16_t *p, uint8_t code, int line, int half, uint16_t on, uint16_t off)
{
	const uint16_t l = block_left(code, line) ? on : off;
	const uint16_t r = block_right(code, line) ? on : off;
	for (int i = 0; i < half; i++)
		*p++ = l;
	for (int i = 0; i < half; i++)
		*p++ = r;
	return p;
}

// Model I and HT-1080Z: 16 rows of 64 cells, 6 x 12 pixels.
template<bool HT>
uint32_t model1_update(running_device *screen, bitmap_t *bitmap)
{
	trs80_state *s = trs80_state_of(screen->machine);
	const bool wide = (s->mode_byte & TRS80_MODE_32COL) != 0;
	set_area(screen, s, s->mode_byte & TRS80_MODE_32COL, wide ? 192 : 384, 192);
	const int step = wide ? 2 : 1;
	// Works as a wrap only if the generator size is a power of two; the other updates rely on this
	// too.
	const uint32_t mask = s->chargen_size - 1;
	for (int row = 0; row < 16; row++)
		for (int line = 0; line < 12; line++)
		{
			uint16_t *p = bitmap_addr16(bitmap, row * 12 + line, 0);
			// The 32-column mode shows the even cells only, at the same pixel width, so the
			// visible area halves to 192.
			for (int cell = 0; cell < 64; cell += step)
			{
				uint8_t code = s->videoram[row * 64 + cell];
				if (code & 0x80)
				{
					p = put_block(p, code, line, 3, 1, 0);
					continue;
				}
				// With the level 2 bit set, codes 0x00 to 0x1F show the characters at 0x40 to
				// 0x5F: 1 becomes 0x41.
				if (code < 0x20 && (s->mode_byte & TRS80_MODE_LEVEL2))
					code += 0x40;
				if (HT)
				{
					// Sixteen bytes per character and all twelve lines come from the generator.
					// Bits 7 to 3 give five pixels, and a blank sixth one separates the cells.
					const uint8_t bits = s->chargen[(code * 16 + line) & mask];
					for (int b = 7; b >= 3; b--)
						*p++ = (bits >> b) & 1;
					*p++ = 0;
				}
				else
				{
					const uint8_t bits = line < 8 ? s->chargen[(code * 8 + line) & mask] : 0;
					for (int b = 5; b >= 0; b--)
						*p++ = (bits >> b) & 1;
				}
			}
		}
	return 0;
}

// LNW-80 character generator: six pixels from these byte bits, left to right.
const int lnw80_bit_order[6] = { 2, 1, 6, 7, 5, 3 };
const uint16_t lnw80_row_table[8] = { 0x000, 0x200, 0x100, 0x300, 0x001, 0x201, 0x101, 0x301 };

} // namespace

const uint32_t lnw80_palette[8] = { 0xdcdcdc, 0x00af00, 0xc8c800, 0xff0000, 0xff00ff, 0x0000af, 0x00ffff, 0x000000 };

void lnw80_palette_init(running_machine *machine, const uint8_t *)
{
	if (machine->palette == nullptr)
		return;
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | lnw80_palette[i]);
}

void trs80_video_start(running_machine *machine)
{
	trs80_state *s = trs80_state_of(machine);
	// The LNW-80 passes only 0 or 0x10 as its mode bits, so 255 forces its first frame to set the
	// visible area.
	s->cached_mode = 255;
	// Clears every mode bit except the level 2 one.
	s->mode_byte &= TRS80_MODE_LEVEL2;
}

// An even offset selects a register and an odd one writes it. Only 12 and 13 have an effect, as
// the high and low bytes of the display start; selecting 12 and writing 0x02 makes the start
// 0x02xx and leaves the low byte alone.
void trs80m4_88_w(address_space *space, offs_t offset, uint8_t data)
{
	trs80_state *s = trs80_state_of(space->machine);
	if ((offset & 1) == 0)
		s->crtc_index = data & 0x1f;
	else if (s->crtc_index == 12)
		s->crtc_start = uint16_t((s->crtc_start & 0x00ff) | (data << 8));
	else if (s->crtc_index == 13)
		s->crtc_start = uint16_t((s->crtc_start & 0xff00) | data);
}

uint32_t trs80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return model1_update<false>(screen, bitmap);
}

uint32_t ht1080z_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return model1_update<true>(screen, bitmap);
}

uint32_t radionic_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	trs80_state *s = trs80_state_of(screen->machine);
	const bool wide = (s->mode_byte & TRS80_MODE_32COL) != 0;
	// 32-column mode shows the first 256 pixels of the same 64 cells
	set_area(screen, s, s->mode_byte & TRS80_MODE_32COL, wide ? 256 : 512, 256);
	const uint32_t mask = s->chargen_size - 1;
	for (int row = 0; row < 16; row++)
		for (int line = 0; line < 16; line++)
		{
			uint16_t *p = bitmap_addr16(bitmap, row * 16 + line, 0);
			for (int cell = 0; cell < 64; cell++)
			{
				const uint8_t code = s->videoram[row * 64 + cell];
				const uint8_t bits = s->chargen[((line & 8) * 256 + (line & 7) + code * 8) & mask];
				for (int b = 0; b < 8; b++)
					*p++ = (bits >> b) & 1;
			}
		}
	return 0;
}

uint32_t trs80m4_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	trs80_state *s = trs80_state_of(screen->machine);
	const uint8_t mode = s->mode_byte;
	const bool big = (mode & TRS80_MODE_80X24) != 0;
	const bool wide = (mode & TRS80_MODE_32COL) != 0;
	// Both layouts fill their height exactly: 24 rows of 10 lines make 240, 16 rows of 12 make
	// 192.
	const int columns = big ? 80 : 64, rows = big ? 24 : 16, lines = big ? 10 : 12;
	set_area(screen, s, mode & (TRS80_MODE_32COL | TRS80_MODE_80X24), (wide ? columns / 2 : columns) * 8,
	         big ? 240 : 192);
	const bool inverse = (mode & TRS80_MODE_INVERSE) != 0;
	const uint32_t mask = s->chargen_size - 1;
	const int step = wide ? 2 : 1;
	for (int row = 0; row < rows; row++)
		for (int line = 0; line < lines; line++)
		{
			uint16_t *p = bitmap_addr16(bitmap, row * lines + line, 0);
			for (int cell = 0; cell < columns; cell += step)
			{
				// start addresses past the 2 KB video RAM wrap
				const uint8_t code = s->videoram[(s->crtc_start + row * columns + cell) & (TRS80_VIDEORAM_SIZE - 1)];
				uint8_t bits;
				// Outside inverse mode the top quarter of the codes are characters, not blocks.
				// Without the alternate set bit 6 is dropped, so 0xC5 shows the pattern of 0x85.
				if (!inverse && code >= 0xc0)
				{
					const uint8_t alt = (mode & TRS80_MODE_ALTCHR) ? code : (code & 0xbf);
					bits = line < 8 ? s->chargen[(alt * 8 + line) & mask] : 0;
				}
				else if (!inverse && code >= 0x80)
				{
					p = put_block(p, code, line, 4, 1, 0);
					continue;
				}
				else
				{
					// In inverse mode bit 7 no longer selects blocks but inverts the cell,
					// including the blank lines below the pattern, which become solid.
					bits = line < 8 ? s->chargen[((code & 0x7f) * 8 + line) & mask] : 0;
					if (inverse && (code & 0x80))
						bits = uint8_t(~bits);
				}
				for (int b = 7; b >= 0; b--)
					*p++ = (bits >> b) & 1;
			}
		}
	return 0;
}

uint32_t lnw80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	trs80_state *s = trs80_state_of(screen->machine);
	const uint8_t mode = s->mode_byte;
	// 0 is text, 1 is 80 cells in one colour, 2 is 64 cells of three-pixel colour blocks, and 3 is
	// 80 cells with colours from the text RAM.
	const int display = (mode >> 4) & 3;
	// Bit 4 is set in just the two 80-cell modes: 80 * 6 = 480 pixels, against 64 * 6 = 384.
	set_area(screen, s, mode & 0x10, (mode & 0x10) ? 480 : 384, 192);
	// Pen 7 is black and pen 0 near white, so the normal screen is light on dark.
	const uint16_t f = (mode & TRS80_MODE_INVERSE) ? 7 : 0;
	const uint16_t b = (mode & TRS80_MODE_INVERSE) ? 0 : 7;
	const uint8_t *gfx = s->gfxram;
	const uint8_t *text = s->videoram;   // the 1 KB text RAM at "gfx2" + 0x4000
	const uint32_t mask = s->chargen_size - 1;

	for (int row = 0; row < 16; row++)
		for (int line = 0; line < 12; line++)
		{
			uint16_t *p = bitmap_addr16(bitmap, row * 12 + line, 0);
			if (display == 0)
			{
				for (int cell = 0; cell < 64; cell++)
				{
					const uint8_t code = text[row * 64 + cell];
					if (code & 0x80)
					{
						p = put_block(p, code, line, 3, f, b);
						continue;
					}
					// Doubling the code frees address bit 0 for the line number. Codes here are
					// below 0x80, so the result stays clear of 0x100 and 0x200.
					const uint8_t bits = line < 8 ? s->chargen[(code * 2 | lnw80_row_table[line]) & mask] : 0;
					for (int i = 0; i < 6; i++)
						*p++ = ((bits >> lnw80_bit_order[i]) & 1) ? f : b;
				}
				continue;
			}
			// Each of the twelve scan lines has its own 0x400-byte bank, with 64 bytes per
			// character row inside it.
			const uint8_t *bytes = gfx + line * 0x400 + row * 64;
			const uint8_t *strip = gfx + 0x3000 + (line & 3) * 0x400 + (line >> 2) * 16;
			const int cells = display == 2 ? 64 : 80;
			for (int cell = 0; cell < cells; cell++)
			{
				const uint8_t data = cell < 64 ? bytes[cell] : strip[cell - 64];
				if (display == 2)
				{
					// Bits 5-3 colour the left three pixels and bits 2-0 the right three: 0x0A
					// gives pens 1 and 2.
					for (int i = 0; i < 3; i++)
						*p++ = (data >> 3) & 7;
					for (int i = 0; i < 3; i++)
						*p++ = data & 7;
					continue;
				}
				// mode 3 takes each cell's colour byte from the text RAM, row by row
				const uint8_t colour = display == 3 ? text[(row * 64 + cell) & 0x3ff] : 0;
				for (int i = 0; i < 6; i++)
				{
					// In mode 3 the colour byte splits the same way, three pixels to each half,
					// but tints only the lit pixels; unlit ones keep the background pen.
					const uint16_t lit = display == 1 ? f : uint16_t(i < 3 ? (colour >> 3) & 7 : colour & 7);
					*p++ = ((data >> i) & 1) ? lit : b;
				}
			}
		}
	return 0;
}
