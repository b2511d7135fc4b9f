// nick.cpp - the Nick display-list video chip.
#include "emu/video/nick.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// Draws a frame as rows of palette indices by walking the table entries in video RAM. nick_start
// must run first, since drawing reads its lookup tables, visible range and RAM pointer.
// nick_draw_frame calls draw_line for successive rows; that paints left border, slots and right
// border through one shared write position, then counts the line and loads the next entry when the
// band is done. The entry, line count and data pointers stay in nick_state between calls.
const int NICK_LINES = 280;

enum { SC = 0, MB, LM, RM, LD1L, LD1H, LD2L, LD2H, COL0 };

inline uint8_t vram_at(const nick_state *nick, uint32_t address)
{
	// The mask wraps addresses at 64 KB, so ld1 and ld2 may count past 0xffff without being
	// trimmed.
	return nick->vram[address & 0xffff];
}

inline void put(nick_state *nick, uint16_t pen, int count)
{
	int end = nick->dest_pos + count;
	// Clipping here keeps a border wider than the bitmap from running into the next row.
	if (end > nick->dest_max_pos)
		end = nick->dest_max_pos;
	for (int x = nick->dest_pos; x < end; x++)
		nick->dest[x] = pen;
	nick->dest_pos += count;
	if (nick->dest_pos > nick->dest_max_pos)
		nick->dest_pos = nick->dest_max_pos;
}

inline uint16_t fixed_colour(const nick_state *nick, int pen)
{
	// Only the low five bits of fixbias survive the mask: fixbias 5 with pen 10 gives 0x28 | 2 =
	// 0x2a.
	return uint16_t((pen & 7) | ((nick->fixbias << 3) & 0xff));
}

// Pixels from buf at the row's next position; those past the row end are dropped.
inline void emit(nick_state *nick, const uint16_t *buf, int count)
{
	const int room = nick->dest_max_pos - nick->dest_pos;
	if (room >= count)
	{
		std::memcpy(nick->dest + nick->dest_pos, buf, sizeof(uint16_t) * size_t(count));
		nick->dest_pos += count;
	}
	else if (room > 0)
	{
		std::memcpy(nick->dest + nick->dest_pos, buf, sizeof(uint16_t) * size_t(room));
		nick->dest_pos = nick->dest_max_pos;
	}
}

template<int N> inline uint16_t *fill(uint16_t *q, uint16_t pen)
{
	for (int i = 0; i < N; i++)
		*q++ = pen;
	return q;
}

// One data byte d with its alternative a: 8 pixels at SCALE 1, 16 at 2.
template<int SCALE> void write_pixels(nick_state *nick, uint8_t d, uint8_t a)
{
	const uint8_t lm = nick->lpt[LM], rm = nick->lpt[RM];
	const uint8_t *col = nick->lpt + COL0;
	const uint8_t raw = d;
	// These flags take the top and bottom bits out of the pixel data; raw keeps them because the
	// two-colour case uses them to pick a colour pair.
	if (lm & 0x80)
		d &= 0x7f;
	if (lm & 0x40)
		d &= 0xfe;
	uint16_t buf[16];
	uint16_t *q = buf;
	switch ((nick->lpt[MB] >> 5) & 3)
	{
		case 0: {
			// x is the even base of the pair. With only the 0x80 flag of LM set, byte 0x81 gives x
			// = 2: seven pixels in colour 2, then one in colour 3.
			int x = 0;
			if (lm & 0x80)
				x |= (raw >> 6) & 0x02;
			if (lm & 0x40)
				x |= (raw & 1) << 2;
			if ((rm & 0x80) && (a & 0x80))
				x |= 0x02;
			for (int b = 7; b >= 0; b--)
				q = fill<SCALE>(q, col[x | ((d >> b) & 1)]);
			break;
		}
		case 1:
			// The table joins bits 7 and 3 into a pen, and each shift brings the next pixel's bits
			// there: 0x88 gives pen 3, then three times pen 0.
			for (int k = 0; k < 4; k++)
				q = fill<2 * SCALE>(q, col[nick->pen_lookup_4colour[(d << k) & 0xff]]);
			break;
		case 2:
			for (int k = 0; k < 2; k++)
			{
				const int p = nick->pen_lookup_16colour[(d << k) & 0xff];
				q = fill<4 * SCALE>(q, p < 8 ? col[p] : fixed_colour(nick, p));
			}
			break;
		default:
			q = fill<8 * SCALE>(q, d);
			break;
	}
	emit(nick, buf, 8 * SCALE);
}

void draw_line(nick_state *nick, uint16_t *row, int width)
{
	nick->dest = row;
	nick->dest_pos = 0;
	nick->dest_max_pos = width;
	// Must come before the margins and mode are read, as it replaces the whole entry with the one
	// registers 2 and 3 point at.
	if (nick->lpt[MB] & 0x01)
	{
		nick->lpl = nick->reg[2];
		nick->lph = nick->reg[3];
		nick_reload_lpt(nick);
	}
	const uint8_t *lpt = nick->lpt;
	const int lm = lpt[LM] & 0x3f;
	// Margins 10 and 50 give 48 border pixels, 640 of picture and 112 of border, 800 in all.
	if (lm > nick->first_visible_clock)
		put(nick, nick->border, (lm - nick->first_visible_clock) * 16);
	const int slots = ((lpt[RM] & 0x3f) - lm) & 0xff;
	if (slots != 0)
	{
		const int mode = (lpt[MB] >> 1) & 7;
		const uint32_t ld1 = lpt[LD1L] | (lpt[LD1H] << 8), ld2 = lpt[LD2L] | (lpt[LD2H] << 8);
		// The first line of a band loads the pointers. Later, modes 1 and 7 let ld1 run on through
		// memory, mode 2 rewinds the attributes while ld2 runs on, and modes 3 to 5 rewind the
		// character codes and step ld2 to the next glyph row.
		if (nick->scanline_count == 0)
		{
			nick->ld1 = ld1;
			if (mode != 1 && mode != 7)
				nick->ld2 = ld2;
		}
		else if (mode == 2)
			nick->ld1 = ld1;
		else if (mode >= 3 && mode <= 5)
		{
			nick->ld2++;
			nick->ld1 = ld1;
		}
		for (int s = 0; s < slots; s++)
		{
			switch (mode)
			{
				case 1: {
					const uint8_t b1 = vram_at(nick, nick->ld1), b2 = vram_at(nick, nick->ld1 + 1);
					nick->ld1 += 2;
					write_pixels<1>(nick, b1, b1);
					write_pixels<1>(nick, b2, b1);
					break;
				}
				case 2: {
					const uint8_t attr = vram_at(nick, nick->ld1++);
					const uint8_t d = vram_at(nick, nick->ld2++);
					const int hi = attr >> 4, lo = attr & 0x0f;
					const uint16_t off = hi < 8 ? lpt[COL0 + hi] : fixed_colour(nick, hi);
					const uint16_t on = lo < 8 ? lpt[COL0 + lo] : fixed_colour(nick, lo);
					uint16_t buf[16];
					uint16_t *q = buf;
					for (int b = 7; b >= 0; b--)
						q = fill<2>(q, ((d >> b) & 1) ? on : off);
					emit(nick, buf, 16);
					break;
				}
				case 3: case 4: case 5: {
					const uint8_t c = vram_at(nick, nick->ld1++);
					uint32_t glyph;
					// ld2 supplies the address bits above the character code: ld2 0x20 and code
					// 0x41 read 0x2041, and the next line reads 0x2141.
					if (mode == 3)
						glyph = ((nick->ld2 << 8) & 0xffff) | c;
					else if (mode == 4)
						glyph = ((nick->ld2 << 7) & 0xffff) | (c & 0x7f);
					else
						glyph = ((nick->ld2 << 6) & 0xffff) | (c & 0x3f);
					write_pixels<2>(nick, vram_at(nick, glyph), c);
					break;
				}
				case 7: {
					const uint8_t b = vram_at(nick, nick->ld1++);
					write_pixels<2>(nick, b, b);
					break;
				}
				default: // no picture: the slots leave the row as it was
					s = slots;
					break;
			}
		}
	}
	const int rm = lpt[RM] & 0x3f;
	if (nick->last_visible_clock > rm)
		put(nick, nick->border, (nick->last_visible_clock - rm) * 16);
	nick->scanline_count++;
	// SC holds the line count negated modulo 256: 0xf7 ends the band after 9 lines, and 0 after
	// 256.
	if (uint8_t(nick->scanline_count + lpt[SC]) == 0)
	{
		nick->scanline_count = 0;
		// Steps the 12-bit entry number and keeps the upper half of lph: lph 0xf3 with lpl 0xff
		// becomes 0xf4 and 0x00.
		const int index = ((((nick->lph & 0x0f) << 8) | nick->lpl) + 1) & 0xfff;
		nick->lpl = uint8_t(index);
		nick->lph = uint8_t((nick->lph & 0xf0) | (index >> 8));
		nick_reload_lpt(nick);
	}
}

} // namespace

void nick_start(nick_state *nick, const uint8_t *vram)
{
	std::memset(nick, 0, sizeof(*nick));
	for (int i = 0; i < 256; i++)
	{
		nick->pen_lookup_4colour[i] = ((i >> 7) & 1) | (((i >> 3) & 1) << 1);
		nick->pen_lookup_16colour[i] = ((i >> 7) & 1) | (((i >> 3) & 1) << 1) | (((i >> 5) & 1) << 2) | (((i >> 1) & 1) << 3);
	}
	nick->first_visible_clock = 7;
	// One past the last visible slot, so 57 - 7 makes 50 slots.
	nick->last_visible_clock = 57;
	nick->vram = vram;
}

void nick_reg_w(nick_state *nick, offs_t offset, uint8_t data)
{
	offset &= 15;
	nick->reg[offset] = data;
	if (offset == 0)
		nick->fixbias = data;
	else if (offset == 1)
		nick->border = data;
	else if (offset == 2 || offset == 3)
	{
		// Either write restarts the walk at the address from both registers, but leaves
		// scanline_count alone.
		nick->lpl = nick->reg[2];
		nick->lph = nick->reg[3];
		nick_reload_lpt(nick);
	}
}

void nick_reload_lpt(nick_state *nick)
{
	const uint32_t address = (uint32_t(nick->lph & 0x0f) << 12) | (uint32_t(nick->lpl) << 4);
	for (int i = 0; i < 16; i++)
		nick->lpt[i] = vram_at(nick, address + uint32_t(i));
}

void nick_draw_frame(nick_state *nick, bitmap_t *bitmap)
{
	const int lines = bitmap->height < NICK_LINES ? bitmap->height : NICK_LINES;
	for (int line = 0; line < lines; line++)
	{
		draw_line(nick, static_cast<uint16_t *>(bitmap->base) + size_t(line) * size_t(bitmap->rowpixels), bitmap->width);
		// Tested after draw_line, so it sees the entry just loaded if the band ended; rows below
		// keep their old contents.
		if (nick->lpt[MB] & 0x80)
			break;
	}
}

void nick_palette_init(running_machine *machine)
{
	for (int i = 0; i < 256; i++)
	{
		// The lowest index bit weighs most: index 1 gives red 4 << 5 = 128, and 0x49 sets all
		// three red bits for 224.
		const int r = (((i & 1) << 2) | (((i >> 3) & 1) << 1) | ((i >> 6) & 1)) << 5;
		const int g = ((((i >> 1) & 1) << 2) | (((i >> 4) & 1) << 1) | ((i >> 7) & 1)) << 5;
		const int b = ((((i >> 2) & 1) << 1) | ((i >> 5) & 1)) << 6;
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | uint32_t(r << 16) | uint32_t(g << 8) | uint32_t(b));
	}
}
