// apple2.cpp - the Apple ][ family's picture: 40- and 80-column text, lo-res,
// hi-res with its colour rule, double hi-res and the mixed modes, drawn from
// RAM into a 560 x 192 bitmap of palette indices; and the floating bus, the
// byte the video circuit fetches at this instant.
//
// Every frame is up to 107,520 pixels built from RAM, and the machine runs
// many times real time, so the update works a byte at a time through tables
// made at start: a hi-res byte's seven dots depend only on bit 6 of the byte
// before it, the byte itself, bit 0 of the byte after it and the column's
// parity (2048 cases); a double hi-res byte's on bit 6 before, its low seven
// bits, bits 0-1 after and the column modulo 4 (4 x 1024). A glyph line is a
// 7-bit pattern in two colours (128 cases, rebuilt only when the colours
// change). Nothing here allocates after start.
//
// Measured drawing whole frames in 24 partial updates from random RAM: text
// 0.12 ns a pixel, 80-column text 0.28, lo-res 0.07, hi-res 0.17, double
// hi-res 0.28. Tables of dot colours widened to pixels while drawing, and
// filling lo-res blocks pixel by pixel, were 3 to 10 times slower.
#include "drux/drivers/apple2.h"

#include "drux/devices/druxram.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

const int WIDTH = 560;
const int LAST_ROW = 191;

// Hi-res colours by k: even positions, odd positions, then the same with
// the byte's high bit set.
const uint16_t hires_colors[8] = { 0, 3, 12, 15, 0, 6, 9, 15 };
// The colour k of each window of dots (bit 0 the previous dot, 1 this one,
// 2 the next) with the dot's parity in bit 3; a byte's high bit adds 4.
const uint8_t hires_window_k[16] = { 0, 0, 1, 3, 0, 2, 3, 3, 0, 0, 2, 3, 0, 1, 3, 3 };

// Where each line of a bitmap row goes: straight into the bitmap when the
// clip spans the whole width, else through a line buffer.
struct line_out
{
	line_out(bitmap_t *bitmap, const rectangle &clip) : bitmap(bitmap)
	{
		min_x = std::max(clip.min_x, 0);
		max_x = std::min({ clip.max_x, WIDTH - 1, bitmap->width - 1 });
		direct = min_x == 0 && max_x == WIDTH - 1;
	}
	bool empty() const { return max_x < min_x; }
	uint16_t *begin(int y) { return direct ? bitmap_addr16(bitmap, y, 0) : buffer; }
	void end(int y)
	{
		if (!direct)
			std::memcpy(bitmap_addr16(bitmap, y, min_x), buffer + min_x, size_t(max_x - min_x + 1) * sizeof(uint16_t));
	}

	bitmap_t *bitmap;
	int min_x, max_x;
	bool direct;
	uint16_t buffer[WIDTH];
};

// count bytes of video memory from offset; past the end of the RAM they read 0.
inline void fetch(const apple2_video_state &v, uint32_t offset, uint8_t *dst, int count)
{
	if (offset + uint32_t(count) <= v.vram_size)
		std::memcpy(dst, v.vram + offset, size_t(count));
	else
		for (int i = 0; i < count; i++)
			dst[i] = offset + uint32_t(i) < v.vram_size ? v.vram[offset + uint32_t(i)] : 0;
}

// A lo-res block's line: 14 pixels of one colour.
struct lores_block
{
	uint16_t pixels[14];
};
constexpr lores_block make_lores_block(uint16_t pen)
{
	lores_block b{};
	for (uint16_t &p : b.pixels)
		p = pen;
	return b;
}
constexpr lores_block lores_blocks[16] = {
	make_lores_block(0),  make_lores_block(1),  make_lores_block(2),  make_lores_block(3),
	make_lores_block(4),  make_lores_block(5),  make_lores_block(6),  make_lores_block(7),
	make_lores_block(8),  make_lores_block(9),  make_lores_block(10), make_lores_block(11),
	make_lores_block(12), make_lores_block(13), make_lores_block(14), make_lores_block(15),
};

inline uint32_t text_address(uint32_t page_base, int row)
{
	return page_base + uint32_t(row & 7) * 0x80 + uint32_t(row >> 3) * 40;
}

// A glyph line's pixels: 16 per pattern (14 used) for 40 columns, then 8
// (7 used) for 80, each as is and with the colours swapped.
const int TEXT40 = 0, TEXT80 = 2 * 128 * 16, TEXT_DOTS = 2 * 128 * (16 + 8);

void build_text_dots(apple2_video_state &v)
{
	for (int swapped = 0; swapped < 2; swapped++)
	{
		const uint16_t set = uint16_t(swapped ? v.bgcolor : v.fgcolor);
		const uint16_t clear = uint16_t(swapped ? v.fgcolor : v.bgcolor);
		for (int g = 0; g < 128; g++)
		{
			uint16_t *wide = v.text_dots + TEXT40 + (swapped * 128 + g) * 16;
			uint16_t *narrow = v.text_dots + TEXT80 + (swapped * 128 + g) * 8;
			for (int d = 0; d < 7; d++)
				wide[2 * d] = wide[2 * d + 1] = narrow[d] = ((g >> d) & 1) ? set : clear;
		}
	}
	v.text_fg = v.fgcolor;
	v.text_bg = v.bgcolor;
}

/* ----- the renderers ----- */

void draw_text(apple2_video_state &v, line_out &out, int beginrow, int endrow, uint32_t eff)
{
	beginrow &= ~7;
	endrow = std::min({ endrow | 7, LAST_ROW, out.bitmap->height - 1 });
	if (v.text_fg != v.fgcolor || v.text_bg != v.bgcolor)
		build_text_dots(v);

	const uint32_t page_base = (eff & VAR_PAGE2) ? 0x800 : 0x400;
	const bool col80 = (eff & VAR_80COL) != 0;
	const bool alt = (eff & VAR_ALTCHARSET) != 0;
	const uint32_t size = v.chargen_size;
	const bool pow2 = (size & (size - 1)) == 0;
	const int cells = col80 ? 80 : 40;

	for (int row = beginrow; row <= endrow; row += 8)
	{
		const uint32_t address = text_address(page_base, row >> 3);
		uint8_t main[40], aux[40];
		fetch(v, address, main, 40);
		if (col80)
			fetch(v, 0x10000 + address, aux, 40);

		// per cell: the glyph's offset in the character ROM and its colours
		uint32_t glyph[80];
		const uint16_t *dots[80];
		for (int c = 0; c < cells; c++)
		{
			uint32_t code = col80 ? ((c & 1) ? main[c >> 1] : aux[c >> 1]) : main[c];
			int swapped = 0;
			if (alt)
				code |= uint32_t(v.alt_charset_value);
			else
				swapped = (v.flash && (code & 0xc0) == 0x40) ? 1 : 0;
			glyph[c] = size == 0 ? 0 : pow2 ? (code * 8) & (size - 1) : (code * 8) % size;
			dots[c] = col80 ? v.text_dots + TEXT80 + swapped * 128 * 8 : v.text_dots + TEXT40 + swapped * 128 * 16;
		}

		for (int line = 0; line < 8 && row + line <= endrow; line++)
		{
			const int y = row + line;
			uint16_t *dst = out.begin(y);
			for (int c = 0; c < cells; c++)
			{
				uint8_t bits = 0;
				if (size != 0)
				{
					uint32_t index = glyph[c] + uint32_t(line);
					if (index >= size)
						index %= size;
					bits = v.chargen[index] & 0x7f;
				}
				if (col80)
				{
					std::memcpy(dst, dots[c] + bits * 8, 7 * sizeof(uint16_t));
					dst += 7;
				}
				else
				{
					std::memcpy(dst, dots[c] + bits * 16, 14 * sizeof(uint16_t));
					dst += 14;
				}
			}
			out.end(y);
		}
	}
}

void draw_lores(apple2_video_state &v, line_out &out, int beginrow, int endrow, uint32_t eff)
{
	beginrow &= ~7;
	endrow = std::min({ endrow | 7, LAST_ROW, out.bitmap->height - 1 });
	const uint32_t page_base = (eff & VAR_PAGE2) ? 0x800 : 0x400;

	for (int row = beginrow; row <= endrow; row += 8)
	{
		uint8_t main[40];
		fetch(v, text_address(page_base, row >> 3), main, 40);
		for (int line = 0; line < 8 && row + line <= endrow; line++)
		{
			const int y = row + line;
			const int shift = line < 4 ? 0 : 4;
			uint16_t *dst = out.begin(y);
			for (int c = 0; c < 40; c++, dst += 14)
				std::memcpy(dst, lores_blocks[(main[c] >> shift) & 0x0f].pixels, 14 * sizeof(uint16_t));
			out.end(y);
		}
	}
}

void draw_hires(apple2_video_state &v, line_out &out, int beginrow, int endrow, uint32_t eff)
{
	endrow = std::min(endrow, out.bitmap->height - 1);
	const uint32_t page_base = (eff & VAR_PAGE2) ? 0x4000 : 0x2000;
	const bool double_hires = (eff & (VAR_AN3 | VAR_80COL)) == (VAR_AN3 | VAR_80COL);

	for (int y = beginrow; y <= endrow; y++)
	{
		const uint32_t address =
		    page_base + ((uint32_t(y >> 3) & 7) << 7 | (uint32_t(y >> 6) & 3) * 40 | (uint32_t(y) & 7) << 10);
		// the row's bytes with a 0 on each side
		uint8_t b[82];
		uint16_t *dst = out.begin(y);
		if (!double_hires)
		{
			b[0] = b[41] = 0;
			fetch(v, address, b + 1, 40);
			for (int c = 0; c < 40; c++, dst += 14)
			{
				const uint32_t x = b[c + 1];
				const uint32_t key = ((b[c] >> 6) & 1) | (x & 0x7f) << 1 | (b[c + 2] & 1) << 8 | (x >> 7) << 9 |
				                     uint32_t(c & 1) << 10;
				std::memcpy(dst, v.hires_dots + key * 16, 14 * sizeof(uint16_t));
			}
		}
		else
		{
			uint8_t main[40], aux[40];
			fetch(v, address, main, 40);
			fetch(v, 0x10000 + address, aux, 40);
			b[0] = b[81] = 0;
			for (int c = 0; c < 40; c++)
			{
				b[2 * c + 1] = aux[c];
				b[2 * c + 2] = main[c];
			}
			for (int c = 0; c < 80; c++, dst += 7)
			{
				const uint32_t key = ((b[c] >> 6) & 1) | (b[c + 1] & 0x7fu) << 1 | (b[c + 2] & 3u) << 8;
				std::memcpy(dst, v.dhires_dots + ((c & 3) * 1024 + key) * 8, 7 * sizeof(uint16_t));
			}
		}
		out.end(y);
	}
}

/* ----- start ----- */

void build_dot_tables(apple2_video_state &v)
{
	// hi-res: key = bit 6 of the byte before | the byte's bits 0-6 << 1 |
	// bit 0 of the byte after << 8 | the high bit << 9 | column parity << 10
	for (uint32_t key = 0; key < 2048; key++)
	{
		const uint32_t window = key & 0x1ff, set = (key >> 9) & 1, parity = (key >> 10) & 1;
		uint16_t *pixels = v.hires_dots + key * 16;
		for (uint32_t d = 0; d < 7; d++)
		{
			const uint32_t index = ((window >> d) & 7) | ((d ^ parity) & 1) << 3;
			pixels[2 * d] = pixels[2 * d + 1] = v.hires_artifact_map[set * 16 + index];
		}
	}
	// double hi-res: key = bit 6 before | bits 0-6 << 1 | bits 0-1 after << 8,
	// by the column modulo 4; dot d's phase is (column x 7 + d) modulo 4
	for (uint32_t phase = 0; phase < 4; phase++)
		for (uint32_t key = 0; key < 1024; key++)
		{
			uint16_t *pixels = v.dhires_dots + (phase * 1024 + key) * 8;
			for (uint32_t d = 0; d < 7; d++)
			{
				const uint32_t window = (key >> d) & 0xf;
				const uint32_t index = ((window * 0x11) >> ((2 - (phase * 7 + d)) & 3)) & 0xf;
				pixels[d] = v.dhires_artifact_map[index];
			}
		}
}

void transform_chargen(running_machine *machine, uint8_t *rom, uint32_t size)
{
	const char *name = machine->gamedrv != nullptr ? machine->gamedrv->name : "";
	if (std::strcmp(name, "ivelultr") == 0)
	{
		for (uint32_t i = 0; i < size; i++)
			rom[i] = uint8_t(((rom[i] >> 1) & 0x3f) | ((rom[i] & 0x80) ? 0xc0 : 0));
		return;
	}
	static const char *const mirrored[] = { "apple2", "apple2p", "prav82", "prav8m", "ace100", "apple2jp" };
	for (const char *m : mirrored)
		if (std::strcmp(name, m) == 0)
		{
			// bits 0-6 reversed, bit 7 kept
			for (uint32_t i = 0; i < size; i++)
			{
				uint8_t b = rom[i], r = b & 0x80;
				for (int bit = 0; bit < 7; bit++)
					if (b & (1 << bit))
						r |= uint8_t(1 << (6 - bit));
				rom[i] = r;
			}
			return;
		}
}

void video_start_from_ram(running_machine *machine, uint32_t ignored, int hires_modulo)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	apple2_video_start_common(machine, ram != nullptr ? druxram_get_ptr(ram) : nullptr,
	                          ram != nullptr ? druxram_get_size(ram) : 0, ignored, hires_modulo);
}

} // namespace

void apple2_video_start_common(running_machine *machine, uint8_t *vram, uint32_t vram_size,
                               uint32_t ignored_softswitches, int hires_modulo)
{
	apple2_video_state &v = apple2_common(machine)->video;
	v.vram = vram;
	v.vram_size = vram != nullptr ? vram_size : 0;
	v.flash = 0;
	v.bgcolor = 15;
	v.fgcolor = 0;
	v.a2_videomask = ~ignored_softswitches;
	v.maincpu = machine_find_device(machine, "maincpu");

	uint8_t *chargen = memory_region_base(machine, "gfx1");
	v.chargen = chargen;
	v.chargen_size = chargen != nullptr ? memory_region_size(machine, "gfx1") : 0;
	v.alt_charset_value = int(v.chargen_size >> 4);
	if (chargen != nullptr)
		transform_chargen(machine, chargen, v.chargen_size);

	const int modulo = hires_modulo == 4 ? 4 : 8;
	v.hires_artifact_map = resource_pool_alloc_array_clear<uint16_t>(machine, 2 * 16, __FILE__, __LINE__);
	v.dhires_artifact_map = resource_pool_alloc_array_clear<uint16_t>(machine, 16, __FILE__, __LINE__);
	for (int i = 0; i < 16; i++)
	{
		v.hires_artifact_map[i] = hires_colors[hires_window_k[i] % modulo];
		v.hires_artifact_map[16 + i] = hires_colors[(hires_window_k[i] + 4) % modulo];
		v.dhires_artifact_map[i] = uint16_t(((i & 3) << 2) | (i >> 2));
	}

	v.hires_dots = resource_pool_alloc_array_clear<uint16_t>(machine, 2048 * 16, __FILE__, __LINE__);
	v.dhires_dots = resource_pool_alloc_array_clear<uint16_t>(machine, 4 * 1024 * 8, __FILE__, __LINE__);
	v.text_dots = resource_pool_alloc_array_clear<uint16_t>(machine, TEXT_DOTS, __FILE__, __LINE__);
	build_dot_tables(v);
	build_text_dots(v);
}

void apple2e_video_start(running_machine *machine)
{
	video_start_from_ram(machine, 0, 8);
}

// AN3, 80COL and ALTCHARSET never reach the ][ and ][+ video.
void apple2p_video_start(running_machine *machine)
{
	video_start_from_ram(machine, VAR_AN3 | VAR_80COL | VAR_ALTCHARSET, 8);
	apple2_video_state &v = apple2_common(machine)->video;
	v.bgcolor = 0;
	v.fgcolor = 15;
}

// The ][ has no half-dot shift: its high-bit colours are the others'.
void apple2_video_start(running_machine *machine)
{
	video_start_from_ram(machine, VAR_AN3 | VAR_80COL | VAR_ALTCHARSET, 4);
	apple2_video_state &v = apple2_common(machine)->video;
	v.bgcolor = 0;
	v.fgcolor = 15;
}

uint32_t apple2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	apple2_common_state *a2 = apple2_common(machine);
	apple2_video_state &v = a2->video;

	// the flash phase changes every 1/4 s
	const attotime now = timer_current_time(machine);
	v.flash = int((now.seconds * 4 + now.attoseconds / (ATTOSECONDS_PER_SECOND / 4)) & 1);

	// with 80STORE, PAGE2 selects memory and the display stays on page 1
	uint32_t eff = a2->flags & v.a2_videomask;
	if (eff & VAR_80STORE)
		eff &= ~uint32_t(VAR_PAGE2);

	line_out out(bitmap, *cliprect);
	const int top = std::max(cliprect->min_y, 0);
	const int bottom = std::min({ cliprect->max_y, LAST_ROW, bitmap->height - 1 });
	if (out.empty() || bottom < top)
		return 0;

	// each mode over its rows [begin, end], clipped
	auto rows = [&](int begin, int end, void (*draw)(apple2_video_state &, line_out &, int, int, uint32_t)) {
		const int b = std::max(begin, top), e = std::min(end, bottom);
		if (b <= e)
			draw(v, out, b, e, eff);
	};

	if (eff & VAR_TEXT)
		rows(0, 191, draw_text);
	else if ((eff & VAR_HIRES) && (eff & VAR_MIXED))
	{
		rows(0, 159, draw_hires);
		rows(160, 191, draw_text);
	}
	else if (eff & VAR_HIRES)
		rows(0, 191, draw_hires);
	else if (eff & VAR_MIXED)
	{
		rows(0, 159, draw_lores);
		rows(160, 191, draw_text);
	}
	else
		rows(0, 191, draw_lores);
	return 0;
}

uint8_t apple2_floating_bus_value(running_machine *machine)
{
	apple2_common_state *a2 = apple2_common(machine);
	const apple2_video_state &v = a2->video;
	running_device *cpu = v.maincpu != nullptr ? v.maincpu : machine_find_device(machine, "maincpu");
	if (cpu == nullptr || v.vram_size == 0)
		return 0;

	// the beam's position in the 65 x 262 cycle frame
	const uint32_t c = uint32_t(cpu_cycles_total(cpu) % 17030);
	const uint32_t i = (c + 40) % 65;
	const uint32_t h = i <= 40 ? i + 24 : i + 23;
	const uint32_t vc = c / 65;
	const uint32_t vv = vc <= 255 ? vc + 256 : vc - 6;
	auto hb = [h](int n) { return (h >> n) & 1; };
	auto vb = [vv](int n) { return (vv >> n) & 1; };

	const uint32_t flags = a2->flags;
	// the beam fetches what it shows: text mode and the mixed rows are text
	const bool hires = (flags & VAR_HIRES) && !(flags & VAR_TEXT) && !((flags & VAR_MIXED) && vb(7) && vb(5));
	const bool page2 = (flags & VAR_PAGE2) && !(flags & VAR_80STORE);

	uint32_t a = hb(0) | hb(1) << 1 | hb(2) << 2 |
	             (((h & 0x38) + (vb(7) << 6 | vb(6) << 5 | vb(7) << 4 | vb(6) << 3) + 0x68) & 0x78) | vb(3) << 7 |
	             vb(4) << 8 | vb(5) << 9;
	if (hires)
		a |= (page2 ? 0x4000 : 0x2000) | (vv & 7) << 10;
	else
	{
		a |= page2 ? 0x800 : 0x400;
		if (i >= 40 && i <= 64)
			a |= 0x1000;
	}
	return v.vram[a % v.vram_size];
}

void apple2_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t colors[16] = { 0x000000, 0xe31e60, 0x604ebd, 0xff44fd, 0x00a360, 0x9c9c9c, 0x14cffd, 0xd0c3ff,
		                                 0x607203, 0xff6a3c, 0x9c9c9c, 0xffa0d0, 0x14f53c, 0xd0dd8d, 0x72ffd0, 0xffffff };
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colors[i]);
}

int apple2_get_fgcolor(running_machine *machine)
{
	return apple2_common(machine)->video.fgcolor;
}

int apple2_get_bgcolor(running_machine *machine)
{
	return apple2_common(machine)->video.bgcolor;
}

void apple2_set_fgcolor(running_machine *machine, int color)
{
	apple2_common(machine)->video.fgcolor = color;
}

void apple2_set_bgcolor(running_machine *machine, int color)
{
	apple2_common(machine)->video.bgcolor = color;
}
