// Saturn VDP2 plane set-up, windows and the cell and bitmap renderer.
#include "drux/video/saturn_vdp2_plane.h"

#include "emu/machine.h"

#include <algorithm>
#include <cstring>

// Draws the VDP2's scroll, bitmap and rotation planes into a 16-bit destination. A set-up call
// decodes the registers into the one shared plane record, and the drawing then works from that
// record, the VRAM copies and the palette. Drawing first splits line-scrolled planes into bands,
// then cuts the clip to a simple window, then goes to the cell or the bitmap renderer, both of
// which write dots in plain, additive or blended form. The renderers change the record as they go,
// so it has to be filled again before the next drawing. For the rotation plane the cell renderer
// also leaves the VRAM ranges the picture came from.
stv_vdp2_plane_state stv_vdp2_planes;

// Compares field by field, with the map array by its bytes. A field added to the record has to be
// added here too, or two records that differ in it compare equal.
bool operator==(const stv_vdp2_plane &a, const stv_vdp2_plane &b)
{
	return a.enabled == b.enabled && a.transparency == b.transparency && a.colour_calculation == b.colour_calculation &&
	       a.colour_depth == b.colour_depth && a.alpha == b.alpha && a.cell_size == b.cell_size &&
	       a.bitmap == b.bitmap && a.bitmap_size == b.bitmap_size && a.bitmap_palette == b.bitmap_palette &&
	       a.bitmap_map == b.bitmap_map && std::memcmp(a.map, b.map, sizeof a.map) == 0 &&
	       a.map_count == b.map_count && a.one_word_names == b.one_word_names &&
	       a.character_number_mode == b.character_number_mode &&
	       a.supplementary_palette == b.supplementary_palette &&
	       a.supplementary_character == b.supplementary_character && a.scroll_x == b.scroll_x &&
	       a.scroll_y == b.scroll_y && a.zoom_x == b.zoom_x && a.zoom_y == b.zoom_y &&
	       a.line_scroll_x == b.line_scroll_x && a.line_scroll_interval == b.line_scroll_interval &&
	       a.line_table == b.line_table && a.line_scroll_y == b.line_scroll_y && a.line_zoom == b.line_zoom &&
	       a.plane_size == b.plane_size && a.colour_ram_offset == b.colour_ram_offset &&
	       a.colour_offset == b.colour_offset && a.window_control == b.window_control && a.layer == b.layer;
}

void stv_vdp2_plane_state_reset(stv_vdp2_plane_state *ps)
{
	ps->plane = stv_vdp2_plane{};
	ps->ranges = stv_vdp2_plane_ranges{};
}

namespace {

constexpr uint32_t VRAM_MASK = STV_VDP2_VRAM_BYTES - 1;
constexpr uint32_t TVMODE = 0x000, CYCLE = 0x010, DISPLAY = 0x020, MOSAIC = 0x022, CHCTLA = 0x028,
                   LINE_SCROLL = 0x09A, ROTATION_MODE = 0x0B0, WINDOW0 = 0x0C0, CCCTL = 0x0EC, CO_ENABLE = 0x110,
                   CO_SELECT = 0x112, OFFSET_A = 0x114, OFFSET_B = 0x11A;

inline uint16_t reg(const stv_vdp2_state *s, uint32_t off)
{
	return stv_vdp2_reg(s, off);
}

// The register at the lower offset supplies the upper half, as the cycle patterns and line-table
// addresses are laid out.
inline uint32_t reg32(const stv_vdp2_state *s, uint32_t off)
{
	return uint32_t(reg(s, off)) << 16 | reg(s, off + 2);
}

inline bool double_density(const stv_vdp2_state *s)
{
	return ((reg(s, TVMODE) >> 6) & 3) == 3;
}

// VRAM through the byte copy; every address wraps inside the 1 MB.
inline uint8_t vram8(const stv_vdp2_state *s, uint32_t a)
{
	return s->vram_bytes[a & VRAM_MASK];
}

// Big-endian, and each byte's address wraps separately, so a word read at 0xFFFFF takes its low
// byte from address 0.
inline uint16_t vram16(const stv_vdp2_state *s, uint32_t a)
{
	return uint16_t(vram8(s, a) << 8 | vram8(s, a + 1));
}

inline uint32_t vram32(const stv_vdp2_state *s, uint32_t a)
{
	return uint32_t(vram16(s, a)) << 16 | vram16(s, a + 2);
}

// v holds no bits above `bit`
inline int32_t sign_extend(uint32_t v, int bit)
{
	const uint32_t m = 1u << bit;
	return int32_t((v ^ m) - m);
}

/* ----- set-up ----- */

// A register field; mask 0 makes it read 0.
struct field
{
	uint16_t reg;
	uint8_t shift;
	uint8_t mask;
};

inline unsigned get(const stv_vdp2_state *s, field f)
{
	return f.mask ? (reg(s, f.reg) >> f.shift) & f.mask : 0;
}

// Where one plane's settings sit in the register file. Offset 0 can stand for "none" in the plain
// offsets because register 0 is the TV mode, which holds no plane setting.
struct layer_fields
{
	field ratio, depth, cell, bitmap, bitmap_size, bitmap_palette, map_offset, window, colour_ram_offset, size;
	uint16_t names;                      // pattern-name control
	uint16_t maps;                       // first plane-map register; 0: none
	uint16_t scroll_x, scroll_y, zoom;   // 0: none (scroll 0, zoom 0x10000)
	int8_t line_shift;                   // of the plane's bits in 0x09A; -1: none
	uint16_t line_table;
};

// Rows 0-3 are the scroll planes and row 4 the rotation plane; the row number is also the plane's
// bit in the display, colour-calculation and colour-offset registers. An empty field has mask 0
// and so reads 0.
const layer_fields LAYERS[5] = {
	{ { 0x108, 0, 0x1F }, { 0x028, 4, 7 }, { 0x028, 0, 1 }, { 0x028, 1, 1 }, { 0x028, 2, 3 }, { 0x02C, 0, 7 },
	  { 0x03C, 0, 7 }, { 0x0D0, 0, 0xFF }, { 0x0E4, 0, 7 }, { 0x03A, 0, 3 }, 0x030, 0x040, 0x070, 0x074, 0x078, 0,
	  0x0A0 },
	{ { 0x108, 8, 0x1F }, { 0x028, 12, 3 }, { 0x028, 8, 1 }, { 0x028, 9, 1 }, { 0x028, 10, 3 }, { 0x02C, 8, 7 },
	  { 0x03C, 4, 7 }, { 0x0D0, 8, 0xFF }, { 0x0E4, 4, 7 }, { 0x03A, 2, 3 }, 0x032, 0x044, 0x080, 0x084, 0x088, 8,
	  0x0A4 },
	{ { 0x10A, 0, 0x1F }, { 0x02A, 1, 1 }, { 0x02A, 0, 1 }, {}, {}, {}, { 0x03C, 8, 7 }, { 0x0D2, 0, 0xFF },
	  { 0x0E4, 8, 7 }, { 0x03A, 4, 3 }, 0x034, 0x048, 0x090, 0x092, 0, -1, 0 },
	{ { 0x10A, 8, 0x1F }, { 0x02A, 5, 1 }, { 0x02A, 4, 1 }, {}, {}, {}, { 0x03C, 12, 7 }, { 0x0D2, 8, 0xFF },
	  { 0x0E4, 12, 7 }, { 0x03A, 6, 3 }, 0x036, 0x04C, 0x094, 0x096, 0, -1, 0 },
	// the rotation plane: map, plane size and bitmap map come with its parameter set
	{ { 0x10C, 0, 0x1F }, { 0x02A, 12, 7 }, { 0x02A, 8, 1 }, { 0x02A, 9, 1 }, { 0x02A, 10, 1 }, { 0x02C, 0, 7 }, {},
	  { 0x0D4, 0, 0xFF }, { 0x0E6, 0, 7 }, {}, 0x038, 0, 0, 0, 0, -1, 0 },
};

// Whether the cycle patterns give the plane its name and character accesses.
bool vram_access_granted(const stv_vdp2_state *s, int n, bool bitmap)
{
	bool name = bitmap, character = false;
	for (int i = 0; i < 4; i++)
	{
		const uint32_t codes = reg32(s, CYCLE + 4 * i);
		for (int k = 7; k >= 0; k--)
		{
			const int code = (codes >> (4 * k)) & 0xF;
			name = name || code == n;
			character = character || code == 4 + n;
		}
	}
	return name && character;
}

}  // namespace

// Starts from an empty record, so settings a plane lacks stay at their defaults, then reads the
// plane's row of LAYERS. The tests that can switch the plane off come last because they need the
// decoded enable and bitmap flags.
void stv_vdp2_fill_plane(const stv_vdp2_state *s, stv_vdp2_plane *p, int32_t layer)
{
	const int n = layer == STV_VDP2_ROTATION_LAYER ? 4 : (layer & 3);
	const layer_fields &f = LAYERS[n];
	*p = stv_vdp2_plane{};

	const uint16_t display = reg(s, DISPLAY);
	p->enabled = (display >> n) & 1;
	// The register bit means that dots of value 0 are drawn, so it is inverted: transparency 1
	// skips them and 0 draws them.
	p->transparency = ((display >> (8 + n)) & 1) ? 0 : 1;
	p->colour_calculation = (reg(s, CCCTL) >> n) & 1;
	// Ratio 0 gives alpha 255 and ratio 31 gives 0; ratio 16 gives 15 * 255 / 31 = 123.
	if (p->colour_calculation)
		p->alpha = uint8_t((31 - get(s, f.ratio)) * 255 / 31);
	p->colour_depth = uint8_t(get(s, f.depth));
	p->cell_size = uint8_t(get(s, f.cell));
	p->bitmap = uint8_t(get(s, f.bitmap));
	p->bitmap_size = uint8_t(get(s, f.bitmap_size));
	p->bitmap_palette = uint8_t(get(s, f.bitmap_palette));

	const unsigned map_offset = get(s, f.map_offset);
	if (n < 2)
		p->bitmap_map = uint8_t(map_offset);
	if (f.maps)
		for (int k = 0; k < 4; k++)
		{
			// Two maps share a register, the even one in the low byte. The plane's map offset goes
			// above the six map bits: offset 1 with register 0x0302 gives maps 0x42 and 0x43.
			const uint16_t r = reg(s, f.maps + 2 * (k >> 1));
			p->map[k] = uint16_t(map_offset << 6 | (((k & 1) ? (r >> 8) : r) & 0x3F));
		}
	p->map_count = n == 4 ? 16 : 4;

	const uint16_t names = reg(s, f.names);
	p->one_word_names = (names >> 15) & 1;
	p->character_number_mode = (names >> 14) & 1;
	p->supplementary_palette = (names >> 5) & 7;
	p->supplementary_character = names & 0x1F;

	if (f.scroll_x)
	{
		p->scroll_x = int16_t(reg(s, f.scroll_x));
		p->scroll_y = int16_t(reg(s, f.scroll_y));
	}
	// Zoom is the 16.16 source step for one screen dot, so 0x10000 is life size. The registers
	// hold three whole bits and eight fraction bits: 0x0001 and 0x8000 make 0x18000, one and a
	// half source dots a screen dot.
	p->zoom_x = p->zoom_y = 0x10000;
	if (f.zoom)
	{
		p->zoom_x = uint32_t(reg(s, f.zoom) & 7) << 16 | (reg(s, f.zoom + 2) & 0xFF00);
		p->zoom_y = uint32_t(reg(s, f.zoom + 4) & 7) << 16 | (reg(s, f.zoom + 6) & 0xFF00);
	}
	if (f.line_shift >= 0)
	{
		const unsigned v = reg(s, LINE_SCROLL) >> f.line_shift;
		p->line_scroll_x = (v >> 1) & 1;
		p->line_scroll_y = (v >> 2) & 1;
		p->line_zoom = (v >> 3) & 1;
		// The two-bit code gives 1, 2, 4 or 8 lines between table entries; interlace mode 2
		// doubles that, so code 3 becomes 16.
		p->line_scroll_interval = uint8_t(1 << ((v >> 4) & 3));
		if (((reg(s, TVMODE) >> 6) & 3) == 2)
			p->line_scroll_interval *= 2;
		// The registers count the table address in 16-bit units; doubling turns it into the byte
		// address that the VRAM readers take.
		p->line_table = (reg32(s, f.line_table) & 0x3FFFE) * 2;
	}
	p->plane_size = uint8_t(get(s, f.size));
	p->colour_ram_offset = uint8_t(get(s, f.colour_ram_offset));

	// Bit 0 says an offset applies and bit 1 picks set B over set A.
	p->colour_offset = uint8_t(((reg(s, CO_ENABLE) >> n) & 1) | ((reg(s, CO_SELECT) >> n) & 1) << 1);
	if (p->colour_offset & 1)
	{
		const uint32_t set = (p->colour_offset & 2) ? OFFSET_B : OFFSET_A;
		// An offset whose three components are 0 changes no colour, so it is dropped here and the
		// plane draws from the base palette bank.
		if (!((reg(s, set) | reg(s, set + 2) | reg(s, set + 4)) & 0x1FF))
			p->colour_offset = 0;
	}
	p->window_control = stv_vdp2_window_control(uint8_t(get(s, f.window)));
	p->layer = layer;

	// planes 2 and 3 share their VRAM bandwidth with deep planes 0 and 1
	const uint16_t chctla = reg(s, CHCTLA);
	if (n == 2 && (((chctla >> 4) & 7) == 3 || ((chctla >> 4) & 7) == 4))
		p->enabled = 0;
	if (n == 3 && ((chctla >> 12) & 3) == 3)
		p->enabled = 0;
	// The rotation plane is left out of this test; for the scroll planes, missing name or
	// character slots switch the plane off.
	if (n < 4 && p->enabled && !vram_access_granted(s, n, p->bitmap))
		p->enabled = 0;
}

// Fills sets with the parameter sets in drawing order, 1 for A and 2 for B, and returns how many
// there are. sets[1] is written only when the result is 2.
int stv_vdp2_rotation_sets(const stv_vdp2_state *s, int sets[2])
{
	switch (reg(s, ROTATION_MODE) & 3)
	{
		case 1:
			sets[0] = 2;
			return 1;
		case 2:  // B, then A over it
			sets[0] = 2;
			sets[1] = 1;
			return 2;
		default:
			sets[0] = 1;
			return 1;
	}
}

namespace {

// The four scroll planes share one global record, so each fill must be followed by its own drawing
// before the next plane is set up.
void setup_scroll_plane(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect, int32_t layer)
{
	stv_vdp2_fill_plane(&stv_vdp2, &stv_vdp2_planes.plane, layer);
	stv_vdp2_render_plane(machine, bitmap, cliprect);
}

}  // namespace

void stv_vdp2_setup_plane0(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	setup_scroll_plane(machine, bitmap, cliprect, 0);
}

void stv_vdp2_setup_plane1(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	setup_scroll_plane(machine, bitmap, cliprect, 1);
}

void stv_vdp2_setup_plane2(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	setup_scroll_plane(machine, bitmap, cliprect, 2);
}

void stv_vdp2_setup_plane3(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	setup_scroll_plane(machine, bitmap, cliprect, 3);
}

/* ----- windows ----- */

uint8_t stv_vdp2_window_control(uint8_t b)
{
	return uint8_t(((b >> 7) & 1) | ((b >> 1) & 1) << 1 | ((b >> 3) & 1) << 2 | ((b >> 5) & 1) << 3 |
	               (b & 1) << 4 | ((b >> 2) & 1) << 5 | ((b >> 4) & 1) << 6);
}

void stv_vdp2_window_rect(const stv_vdp2_state *s, int window, int32_t &start_x, int32_t &end_x, int32_t &start_y,
                          int32_t &end_y)
{
	const uint32_t base = WINDOW0 + 8 * uint32_t(window & 1);
	const int hres = reg(s, TVMODE) & 7;
	// Brings a horizontal position into screen dots for the resolution. The same register value
	// 0x140 is dot 160 in modes 0-1, 320 in modes 2-5 and 640 in modes 6-7.
	auto x = [hres](uint16_t r) -> int32_t {
		switch (hres >> 1)
		{
			case 0: return (r >> 1) & 0x1FF;
			case 1: return r & 0x3FF;
			case 2: return r & 0x1FF;
			default: return (r & 0x1FF) * 2;
		}
	};
	start_x = x(reg(s, base));
	start_y = reg(s, base + 2) & 0x3FF;
	end_x = x(reg(s, base + 4));
	end_y = reg(s, base + 6) & 0x3FF;
}

namespace {

// Both windows' rectangles, taken once per drawing.
struct window_test
{
	uint8_t control;
	rectangle rect[2];

	window_test(const stv_vdp2_state *s, uint8_t window_control) : control(window_control)
	{
		for (int w = 0; w < 2; w++)
			stv_vdp2_window_rect(s, w, rect[w].min_x, rect[w].max_x, rect[w].min_y, rect[w].max_y);
	}
	bool active() const { return control & 6; }
	// A dot is hidden as soon as one enabled window hides it. The edge dots of a rectangle stay
	// visible in both senses: the outside test hides dots beyond the edges, the inside test only
	// dots strictly between them.
	bool masked(int32_t x, int32_t y) const
	{
		for (int w = 0; w < 2; w++)
		{
			if (!(control & (2 << w)))
				continue;
			const rectangle &r = rect[w];
			const bool hidden = (control & (0x10 << w))
			                        ? (y < r.min_y || y > r.max_y || x < r.min_x || x > r.max_x)
			                        : (r.min_y < y && y < r.max_y && r.min_x < x && x < r.max_x);
			if (hidden)
				return true;
		}
		return false;
	}
};

}  // namespace

int stv_vdp2_window_masked(const stv_vdp2_state *s, const stv_vdp2_plane *p, int32_t x, int32_t y)
{
	if (!(p->window_control & 6))
		return 0;
	return window_test(s, p->window_control).masked(x, y) ? 1 : 0;
}

// When exactly one window is enabled, hides its outside and no other control bit is set, the
// visible part is a plain rectangle, so cutting the clip does the whole job. Other controls leave
// the clip alone. The result can be empty, with a minimum above its maximum.
void stv_vdp2_window_clip(const stv_vdp2_state *s, uint8_t window_control, rectangle &clip)
{
	int w;
	if (window_control == 0x12)
		w = 0;
	else if (window_control == 0x24)
		w = 1;
	else
		return;
	rectangle r;
	stv_vdp2_window_rect(s, w, r.min_x, r.max_x, r.min_y, r.max_y);
	clip.min_x = std::max(clip.min_x, r.min_x);
	clip.max_x = std::min(clip.max_x, r.max_x);
	clip.min_y = std::max(clip.min_y, r.min_y);
	clip.max_y = std::min(clip.max_y, r.max_y);
}

/* ----- renderer ----- */

namespace {

// One drawing: the record, the destination and the clip cut to it.
struct drawer
{
	stv_vdp2_state *s;
	const stv_vdp2_plane *p;
	bitmap_t *bitmap;
	rectangle clip;

	// Steps in 16-bit pixels, which is why drawing refuses other bitmap depths. y must already lie
	// within the bitmap.
	uint16_t *row(int32_t y) const { return static_cast<uint16_t *>(bitmap->base) + intptr_t(y) * bitmap->rowpixels; }
	// palette bank of the record's colour offset
	uint32_t bank() const { return (p->colour_offset & 1) ? ((p->colour_offset & 2) ? 4096 : 2048) : 0; }
	// a direct colour (5-bit fields, red lowest) as a pixel, through the colour offset
	uint16_t rgb(uint16_t w) const
	{
		int r = w & 0x1F, g = (w >> 5) & 0x1F, b = (w >> 10) & 0x1F;
		if (p->colour_offset & 1)
			stv_vdp2_offset_rgb(s, r, g, b, p->colour_offset & 2);
		return uint16_t(r << 10 | g << 5 | b);
	}
};

// Writes, adds (transparency 2) or blends (3) a pixel.
inline void put(uint16_t &d, uint16_t pixel, int transparency, uint8_t alpha)
{
	if (transparency == 2)
		d = stv_vdp2_add_pixel(d, pixel);
	else if (transparency == 3)
		d = stv_vdp2_blend_pixel(d, pixel, alpha);
	else
		d = pixel;
}

// Limits the clip to the bitmap and returns false if nothing remains. The row writers do no bounds
// check of their own beyond the clip, so this has to come before them.
bool cut(rectangle &clip, const bitmap_t *bitmap)
{
	clip.min_x = std::max(clip.min_x, 0);
	clip.min_y = std::max(clip.min_y, 0);
	clip.max_x = std::min(clip.max_x, bitmap->width - 1);
	clip.max_y = std::min(clip.max_y, bitmap->height - 1);
	return clip.min_x <= clip.max_x && clip.min_y <= clip.max_y;
}

// An 8x8 cell of 15-bit direct-colour dots, 16 bytes a row at character * 32.
void draw_rgb_cell(const drawer &d, uint32_t character, int flipx, int flipy, int32_t x, int32_t y,
                   int transparency, uint8_t alpha)
{
	const uint32_t src = character * 32;
	for (int dy = 0; dy < 8; dy++)
	{
		const int32_t yy = y + dy;
		if (yy < d.clip.min_y || yy > d.clip.max_y)
			continue;
		uint16_t *line = d.row(yy);
		const uint32_t srow = src + uint32_t(flipy ? 7 - dy : dy) * 16;
		for (int dx = 0; dx < 8; dx++)
		{
			const int32_t xx = x + dx;
			if (xx < d.clip.min_x || xx > d.clip.max_x)
				continue;
			const uint16_t w = vram16(d.s, srow + uint32_t(flipx ? 7 - dx : dx) * 2);
			// Bit 15 marks an opaque dot in direct colour, so it is tested in place of a zero
			// value: black with the bit set is drawn.
			if (!(w & 0x8000) && transparency)
				continue;
			put(line[xx], d.rgb(w), transparency == 3 ? 3 : 0, alpha);
		}
	}
}

// Dots x0-x1 of a cell row whose dots, in screen order from x, are given.
template <int MODE> void cell_row(uint16_t *line, const uint8_t *dots, int32_t x, int32_t x0, int32_t x1,
                                   const stv_vdp2_state *s, uint32_t pens, uint8_t alpha)
{
	for (int32_t xx = x0; xx <= x1; xx++)
	{
		const uint32_t v = dots[xx - x];
		if (MODE != 0 && !v)
			continue;
		put(line[xx], stv_vdp2_pen(s, pens + v), MODE, alpha);
	}
}

// An 8x8 palette cell of 4 or 8 bits over width x height dots, the source
// stepping by the record's zoom. Unscaled, alpha 255 draws plainly.
void draw_scaled_cell(const drawer &d, bool eight, uint32_t character, uint32_t colour, int flipx, int flipy,
                      int32_t x, int32_t y, int transparency, uint64_t step_x, uint64_t step_y, int32_t width,
                      int32_t height, uint8_t alpha, bool unscaled)
{
	if (!step_x || !step_y || width <= 0 || height <= 0)
		return;
	// The right and bottom edges are worked out in 64 bits, because a strongly enlarged cell may
	// end beyond the 32-bit range before the clip cuts it.
	const int32_t x0 = std::max(x, d.clip.min_x), x1 = std::min<int64_t>(int64_t(x) + width - 1, d.clip.max_x);
	const int32_t y0 = std::max(y, d.clip.min_y), y1 = std::min<int64_t>(int64_t(y) + height - 1, d.clip.max_y);
	if (x0 > x1 || y0 > y1)
		return;
	// Characters are numbered in 32-byte units for both depths, so 15 bits reach the whole 1 MB.
	const uint32_t src = (character & 0x7FFF) * 32;
	// The colour wraps within the 6144 palette entries: 24 colours of 256 pens or 384 of 16.
	const uint32_t pens = eight ? (colour % 0x18) * 256 : (colour % 0x180) * 16;
	const uint64_t zx = d.p->zoom_x, zy = d.p->zoom_y;
	if (unscaled && transparency == 3 && alpha == 255)
		transparency = 1;
	for (int32_t yy = y0; yy <= y1; yy++)
	{
		const uint64_t j = uint64_t(yy - y);
		const uint32_t sy = unscaled ? uint32_t(flipy ? 7 - j : j)
		                             : uint32_t(((flipy ? uint64_t(height - 1) - j : j) * zy) >> 16) & 7;
		// the row's eight dots
		uint8_t dots[8];
		uint8_t any = 0;
		if (eight)
		{
			const uint32_t srow = src + sy * 8;
			for (int k = 0; k < 8; k++)
				any |= dots[k] = vram8(d.s, srow + uint32_t(k));
		}
		else
		{
			const uint32_t srow = src + sy * 4;
			for (int k = 0; k < 4; k++)
			{
				const uint8_t b = vram8(d.s, srow + uint32_t(k));
				dots[2 * k] = b >> 4;
				dots[2 * k + 1] = b & 15;
				any |= b;
			}
		}
		// The row's dots were ORed together while unpacking, so a fully transparent row is left
		// before the destination is touched.
		if (!any && transparency)
			continue;
		uint16_t *line = d.row(yy);
		if (unscaled)
		{
			if (flipx)
				std::reverse(dots, dots + 8);
			switch (transparency)
			{
				case 0: cell_row<0>(line, dots, x, x0, x1, d.s, pens, alpha); break;
				case 1: cell_row<1>(line, dots, x, x0, x1, d.s, pens, alpha); break;
				case 2: cell_row<2>(line, dots, x, x0, x1, d.s, pens, alpha); break;
				default: cell_row<3>(line, dots, x, x0, x1, d.s, pens, alpha); break;
			}
			continue;
		}
		for (int32_t xx = x0; xx <= x1; xx++)
		{
			const uint64_t i = uint64_t(xx - x);
			const uint32_t sx = uint32_t(((flipx ? uint64_t(width - 1) - i : i) * zx) >> 16) & 7;
			const uint32_t v = dots[sx];
			if (!v && transparency)
				continue;
			put(line[xx], stv_vdp2_pen(d.s, pens + v), transparency, alpha);
		}
	}
}

// Logs the mosaic register once: the flag bit is cleared with the message, and no further one
// appears until something sets it again.
void report_mosaic(stv_vdp2_state *s)
{
	const uint16_t mosaic = reg(s, MOSAIC);
	if ((mosaic & 0x1F) && (s->message_flags & 2))
	{
		s->message_flags &= uint8_t(~2);
		channel_printf_debug("Mosaic control enabled = %04x\n", mosaic);
	}
}

// Walks the characters that meet the clip, finds each one's pattern name through map, plane and
// page, and draws its one or four cells. Positions are kept in 16.16 screen dots, so rounding does
// not add up across the plane.
void draw_cells(const drawer &d, stv_vdp2_plane_ranges &ranges)
{
	const stv_vdp2_state *s = d.s;
	const stv_vdp2_plane &p = *d.p;
	// Leaving on a zero zoom also protects the divisions below.
	if (!p.zoom_x || !p.zoom_y || !p.enabled)
		return;
	int transparency = p.transparency;
	// Colour calculation takes the place of the plain modes; bit 8 of its control register selects
	// adding over blending by the plane's ratio.
	if (p.colour_calculation)
		transparency = (reg(s, CCCTL) & 0x100) ? 2 : 3;

	// Screen dots per source dot in 16.16, the inverse of the zoom: zoom 0x8000 gives 0x20000, two
	// screen dots for each source dot.
	const uint64_t step_x = (uint64_t(1) << 32) / p.zoom_x, step_y = (uint64_t(1) << 32) / p.zoom_y;
	const bool big = p.cell_size & 1, one_word = p.one_word_names & 1;
	const bool wide = p.plane_size & 1, high = p.plane_size & 2;
	const uint32_t planes_across = p.map_count > 4 ? 4 : 2;
	const uint32_t side = big ? 32 : 64;   // characters a page side
	const int side_shift = big ? 5 : 6;
	const int32_t char_dots = big ? 16 : 8;
	const int32_t map_w = int32_t(planes_across * (wide ? 2 : 1) * 512);
	const int32_t map_h = int32_t(planes_across * (high ? 2 : 1) * 512);
	// The map sides are powers of two, so the mask wraps the scroll, negative values included: -8
	// on a 1024-dot map becomes 1016.
	const int32_t scroll_x = p.scroll_x & (map_w - 1), scroll_y = p.scroll_y & (map_h - 1);

	// plane addresses in words
	const uint32_t page_words = side * side * (one_word ? 2 : 4) / 4;
	const uint32_t plane_words = page_words * (wide ? 2 : 1) * (high ? 2 : 1);
	// Keeps as many map bits as there are pages of this size in 1 MB: 0x3F for pages of 4096
	// words, up to 0x1FF for pages of 512.
	const uint32_t m = 0x1FF >> ((2 - 2 * unsigned(big)) | (1 - unsigned(one_word)));
	static const int shift_of_size[4] = { 0, 1, 2, 2 };
	const int t = shift_of_size[p.plane_size & 3];
	uint32_t plane_addr[16];
	uint32_t lowest_plane = ~0u, highest_plane = 0;
	for (uint32_t k = 0; k < planes_across * planes_across; k++)
	{
		// A plane of several pages starts on a multiple of its size, so the low map bits drop out:
		// map 5 with 2 x 2 pages gives (5 >> 2) * 4, which is page 4.
		plane_addr[k] = (((p.map[k] & m) >> t) * plane_words) & 0x1FFFF;
		lowest_plane = std::min(lowest_plane, plane_addr[k]);
		highest_plane = std::max(highest_plane, plane_addr[k]);
	}
	uint32_t lowest_chr = ~0u, highest_chr = 0;

	const bool deep = p.colour_depth == 1;
	const bool rgb = p.colour_depth == 3;
	// An 8-bit cell is 64 bytes, two character units, so the cells of a 16x16 character lie two
	// numbers apart.
	const uint32_t cell_step = deep ? 2 : 1;
	uint32_t colour_base = uint32_t(p.colour_ram_offset) * 16;
	// Counted in 16-pen colours: 128 is the 2048-entry bank of offset A and 256 the bank of offset
	// B at 4096.
	if (p.colour_offset & 1)
		colour_base += (p.colour_offset & 2) ? 256 : 128;
	const bool unscaled = p.zoom_x == 0x10000 && p.zoom_y == 0x10000 && transparency != 2;

	const int64_t char_w = int64_t(step_x) * char_dots, char_h = int64_t(step_y) * char_dots;
	const int64_t cell_w = int64_t(step_x) * 8, cell_h = int64_t(step_y) * 8;
	const uint32_t chars_across = uint32_t(map_w / char_dots), chars_down = uint32_t(map_h / char_dots);

	// the first row and column whose far edge reaches the clip
	auto first_kept = [](int64_t origin, int64_t size, int32_t edge) -> int64_t {
		const int64_t need = (int64_t(edge) << 16) - origin;   // far edge of item n: origin + (n + 1) * size
		if (need <= size)
			return 0;
		return (need + size - 1) / size - 1;
	};
	const int64_t origin_y = -int64_t(scroll_y) * int64_t(step_y), origin_x = -int64_t(scroll_x) * int64_t(step_x);
	const int64_t first_r = first_kept(origin_y, char_h, d.clip.min_y);
	const int64_t first_c = first_kept(origin_x, char_w, d.clip.min_x);

	int64_t top = origin_y + first_r * char_h;
	uint32_t r = uint32_t(first_r);   // only the low bits place a character
	// The count stops after one full map height, so a plane reduced below the screen size is not
	// repeated. Within that, r may run past the map's end, and the masks below wrap it.
	for (uint32_t nr = 0; nr < chars_down && (top >> 16) <= d.clip.max_y; nr++, r++, top += char_h)
	{
		const uint32_t page_y = high ? (r >> side_shift) & 1 : 0;
		const uint32_t plane_y = (r >> (side_shift + high)) & (planes_across - 1);
		const uint32_t row_names = (r & (side - 1)) << side_shift;
		int64_t left = origin_x + first_c * char_w;
		uint32_t c = uint32_t(first_c);
		for (uint32_t nc = 0; nc < chars_across && (left >> 16) <= d.clip.max_x; nc++, c++, left += char_w)
		{
			const uint32_t page_x = wide ? (c >> side_shift) & 1 : 0;
			const uint32_t plane_x = (c >> (side_shift + wide)) & (planes_across - 1);
			const uint32_t index = row_names + (c & (side - 1));
			// Pages in a plane are numbered across and then down, so the lower right page of a 2 x
			// 2 plane is number 3.
			const uint32_t page_base = plane_addr[plane_x + plane_y * planes_across] + (page_x + 2 * page_y) * page_words;

			uint32_t character, palette;
			int flipx = 0, flipy = 0;
			if (!one_word)
			{
				const uint32_t n = s->vram[(page_base + index) & (STV_VDP2_VRAM_WORDS - 1)];
				character = n & 0x7FFF;
				palette = (n >> 16) & 0x7F;
				flipx = (n >> 30) & 1;
				flipy = (n >> 31) & 1;
			}
			else
			{
				// Two one-word names share a VRAM word, with the even index in the upper half.
				const uint32_t w = s->vram[(page_base + index / 2) & (STV_VDP2_VRAM_WORDS - 1)];
				const uint32_t x = (index & 1) ? (w & 0xFFFF) : (w >> 16);
				const uint32_t sc = p.supplementary_character;
				// With 12-bit numbers the name has no room for flips, so they stay 0. With 10-bit
				// numbers bits 10 and 11 are the flips and the supplementary bits go above the
				// number: for 8x8 characters, name 0x1405 with supplement 2 gives character 0x805,
				// flipped in x.
				if (p.character_number_mode)
					character = big ? ((x & 0xFFF) << 2) | (sc & 3) | ((sc & 0x10) << 10)
					                : (x & 0xFFF) | ((sc & 0x1C) << 10);
				else
				{
					flipx = (x >> 10) & 1;
					flipy = (x >> 11) & 1;
					character = big ? ((x & 0x3FF) << 2) | (sc & 3) | ((sc & 0x1C) << 10) : (x & 0x3FF) | (sc << 10);
				}
				palette = p.colour_depth == 0 ? (x >> 12) | (uint32_t(p.supplementary_palette) << 4)
				                              : (x & 0x7000) >> 8;
			}
			uint32_t colour = palette + colour_base;
			if (deep)
			{
				// From 16-pen to 256-pen units. The 8-bit palettes were taken as multiples of 16,
				// so palette 0x30 becomes colour 3 before any offset.
				colour /= 16;
				// An 8-bit cell spans two units, so the last one that fits in VRAM starts at
				// 0x7FFE.
				if (character == 0x7FFF)
					character = 0x7FFE;
			}
			lowest_chr = std::min(lowest_chr, character);
			highest_chr = std::max(highest_chr, character);

			const int32_t x = int32_t(left >> 16), y = int32_t(top >> 16);
			const int cells = big ? 2 : 1;
			for (int j = 0; j < cells; j++)
				for (int i = 0; i < cells; i++)
				{
					// the cell of a 16x16 character this quarter shows, flips applied
					const uint32_t fi = big ? uint32_t(flipx ? 1 - i : i) : 0, fj = big ? uint32_t(flipy ? 1 - j : j) : 0;
					if (unscaled)
					{
						const int32_t cx = x + 8 * i, cy = y + 8 * j;
						if (rgb)
							draw_rgb_cell(d, character + 4 * (fi + 2 * fj), flipx, flipy, cx, cy, transparency, p.alpha);
						else
							draw_scaled_cell(d, deep, character + cell_step * (fi + 2 * fj), colour, flipx, flipy, cx,
							                 cy, transparency, step_x, step_y, 8, 8, p.alpha, true);
						continue;
					}
					const int64_t cl = left + i * cell_w, ct = top + j * cell_h;
					const int32_t cx = int32_t(cl >> 16), cy = int32_t(ct >> 16);
					// A cell's size is the distance between its own and its neighbour's rounded
					// starts, which leaves no gaps or overlaps. With zoom 0x18000 the first four
					// widths are 5, 5, 5 and 6.
					draw_scaled_cell(d, deep, character + cell_step * (fi + 2 * fj), colour, flipx, flipy, cx, cy,
					                 transparency, step_x, step_y, int32_t(((cl + cell_w) >> 16) - cx),
					                 int32_t(((ct + cell_h) >> 16) - cy), p.alpha, false);
				}
		}
	}

	if (p.layer == STV_VDP2_ROTATION_LAYER)
	{
		ranges.map_start = lowest_plane;
		ranges.map_end = highest_plane + (p.plane_size == 0 ? plane_words : 0);
		ranges.chr_start = ranges.chr_end = 0;
		// If no character was reached, the lowest is still ~0 and the character range stays empty.
		// A character unit is eight 32-bit words, hence the factor.
		if (lowest_chr <= highest_chr)
		{
			ranges.chr_start = lowest_chr * 8;
			ranges.chr_end = highest_chr * 8 + 8;
		}
	}
}

// Reads dots straight from a linear area of VRAM. Addresses are kept relative to the bitmap's base
// and wrapped by ring, so scrolling past the end comes back to its start.
void draw_bitmap(const drawer &d, stv_vdp2_plane &p)
{
	if (!p.enabled || p.colour_depth > 4)
		return;
	static const uint32_t widths[4] = { 512, 512, 1024, 1024 }, heights[4] = { 256, 512, 256, 512 };
	const uint32_t w = widths[p.bitmap_size & 3], h = heights[p.bitmap_size & 3];
	const int depth = p.colour_depth;
	static const uint32_t dot_bytes[5] = { 0, 1, 2, 2, 4 };
	const uint32_t line_bytes = depth == 0 ? w / 2 : w * dot_bytes[depth];
	const uint32_t base = uint32_t(p.bitmap_map & 7) * 0x20000;
	// For 512 x 256 dots of 8 bits the area is 0x20000 bytes, which makes the mask 0x1FFFF.
	const uint32_t ring = h * line_bytes - 1;   // the area is a power of two

	// Scroll becomes a byte distance: halved for two dots a byte, doubled or quadrupled for the
	// wider dots.
	int32_t scroll_bytes = p.scroll_x;
	if (depth == 0)
		scroll_bytes /= 2;
	else if (depth == 2 || depth == 3)
		scroll_bytes *= 2;
	else if (depth == 4)
		scroll_bytes *= 4;
	// The record keeps the byte value from here on. The band drawing sets the scroll afresh before
	// each band, so the conversion is not applied twice.
	p.scroll_x = int16_t(scroll_bytes);
	const uint32_t start = (uint32_t(p.scroll_y) & (h - 1)) * line_bytes + (uint32_t(scroll_bytes) & (line_bytes - 1));

	p.bitmap_palette = (p.colour_ram_offset + p.bitmap_palette) & 7;
	// OR works as addition here: palette and dot stay below 2048, and the offset bank is bit 11 or
	// 12.
	const uint32_t pens = (depth == 2 ? 0 : uint32_t(p.bitmap_palette) << 8) | d.bank();
	const window_test window(d.s, p.window_control);
	const bool windowed = window.active();
	const bool transparent = p.transparency != 0;
	// Transparent dots are skipped before a pixel is written, so the write mode needs to tell only
	// blending from plain.
	const int mode = p.colour_calculation ? 3 : 0;
	const stv_vdp2_state *s = d.s;
	auto byte = [s, base, ring](uint32_t rel) { return vram8(s, base + (rel & ring)); };
	auto word = [&byte](uint32_t rel) { return uint16_t(byte(rel) << 8 | byte(rel + 1)); };
	auto visible = [&](int32_t x, int32_t y) { return !windowed || !window.masked(x, y); };

	if (depth == 0 || depth == 2 || depth == 4)
	{
		// the whole bitmap from the destination's top left, clip and zoom aside
		const int32_t cols = std::min<int32_t>(int32_t(w), d.bitmap->width);
		const int32_t lines = std::min<int32_t>(int32_t(h), d.bitmap->height);
		for (int32_t y = 0; y < lines; y++)
		{
			uint16_t *line = d.row(y);
			const uint32_t rel = start + uint32_t(y) * line_bytes;
			for (int32_t x = 0; x < cols; x++)
			{
				uint16_t pixel;
				if (depth == 0)
				{
					const uint32_t v = (byte(rel + uint32_t(x) / 2) >> ((x & 1) ? 0 : 4)) & 15;
					if (!v && transparent)
						continue;
					pixel = stv_vdp2_pen(s, pens | v);
				}
				else if (depth == 2)
				{
					const uint32_t v = word(rel + uint32_t(x) * 2) & 0x7FF;
					if (!v && transparent)
						continue;
					pixel = stv_vdp2_pen(s, pens | v);
				}
				else
				{
					const uint32_t a = rel + uint32_t(x) * 4;
					if (!(byte(a) & 0x80) && transparent)
						continue;
					// The flag byte is followed by blue, green and red, each cut to its top five
					// bits: bytes 80 10 20 FF give red 31, green 4, blue 2, pixel 0x7C82.
					pixel = uint16_t((byte(a + 3) >> 3) << 10 | (byte(a + 2) >> 3) << 5 | (byte(a + 1) >> 3));
					if (visible(x, y))
						line[x] = pixel;
					continue;
				}
				if (visible(x, y))
					put(line[x], pixel, mode, p.alpha);
			}
		}
		return;
	}

	// 256 and 32,768 colours, inside the clip
	const uint32_t dot = dot_bytes[depth];
	auto draw_dot = [&](uint16_t &dest, uint32_t rel, int32_t x, int32_t y) {
		if (depth == 1)
		{
			const uint32_t v = byte(rel);
			if ((!v && transparent) || !visible(x, y))
				return;
			put(dest, stv_vdp2_pen(s, pens | v), mode, p.alpha);
			return;
		}
		const uint16_t v = word(rel);
		if (!(v & 0x8000) && transparent)
			return;
		const uint16_t pixel = d.rgb(v);
		if (visible(x, y))
			put(dest, pixel, mode, p.alpha);
	};
	if (p.zoom_x == 0x10000 && p.zoom_y == 0x10000)
	{
		uint32_t line_rel = start + uint32_t(d.clip.min_y) * line_bytes;
		for (int32_t y = d.clip.min_y; y <= d.clip.max_y; y++, line_rel += line_bytes)
		{
			uint16_t *line = d.row(y);
			for (int32_t x = d.clip.min_x; x <= d.clip.max_x; x++)
				draw_dot(line[x], line_rel + (uint32_t(x) & (w - 1)) * dot, x, y);
		}
		return;
	}
	uint32_t line_rel = start, fraction = 0;
	const bool skip_line = depth == 3 && !double_density(s);
	for (int32_t y = d.clip.min_y; y <= d.clip.max_y; y++)
	{
		if (y != d.clip.min_y)
		{
			// The fraction carries over from line to line: with zoom 0x18000 this step moves on by
			// 1, 2, 1, 2 source lines.
			fraction += p.zoom_y;
			line_rel += (fraction >> 16) * line_bytes;
			fraction &= 0xFFFF;
		}
		uint16_t *line = d.row(y);
		uint64_t acc = 0;
		for (int32_t x = d.clip.min_x; x <= d.clip.max_x; x++, acc += p.zoom_x)
			draw_dot(line[x], line_rel + uint32_t(acc >> 16) * dot, x, y);
		if (skip_line)
			line_rel += line_bytes;
	}
}

// Draws a line-scrolled plane as horizontal bands, joining neighbouring table entries that come to
// the same values so that a plain picture takes few passes.
void draw_bands(stv_vdp2_state *s, stv_vdp2_plane_state *ps, bitmap_t *bitmap, const rectangle &clip)
{
	stv_vdp2_plane &p = ps->plane;
	const int16_t scroll_x = p.scroll_x, scroll_y = p.scroll_y;
	const bool fx = p.line_scroll_x, fy = p.line_scroll_y, fz = p.line_zoom;
	// These flags must be cleared before a band is drawn: the plane drawing is called again for
	// each band and would otherwise come straight back here without end.
	p.line_scroll_x = p.line_scroll_y = p.line_zoom = 0;
	const uint32_t words = uint32_t(fx) + fy + fz;
	// An interval of 0 would keep the loops below from advancing.
	const int32_t interval = std::max<int32_t>(1, p.line_scroll_interval);
	const int64_t zoom_y = p.zoom_y;

	// one record a table entry: X scroll, Y scroll less the plain advance, X zoom
	struct entry
	{
		int32_t v[3];
		bool operator!=(const entry &o) const { return v[0] != o.v[0] || v[1] != o.v[1] || v[2] != o.v[2]; }
	};
	uint32_t addr = p.line_table + 4 * words * uint32_t(clip.min_y);
	// Reads one entry and moves addr past it, so calls must follow the table's order. An entry
	// holds just the enabled values, in the order X, Y, zoom.
	auto next_entry = [&](int32_t line) {
		entry e = {};
		uint32_t a = addr;
		if (fx)
			e.v[0] = sign_extend(vram32(s, a) & 0x7FFFF00, 26), a += 4;
		if (fy)
			e.v[1] = int32_t(sign_extend(vram32(s, a) & 0x7FFFF00, 26) - zoom_y * line), a += 4;
		if (fz)
			e.v[2] = sign_extend(vram32(s, a) & 0x7FF00, 18);
		addr += 4 * words;
		return e;
	};

	int32_t top = clip.min_y;
	entry current = next_entry(top);
	while (top <= clip.max_y)
	{
		int32_t line = top + interval;
		entry next = {};
		// Extends the band while entries match. The entry that differs has already been read, so
		// it is carried over as the start of the next band.
		while (line <= clip.max_y)
		{
			next = next_entry(line);
			if (next != current)
				break;
			line += interval;
		}
		p.scroll_x = fx ? int16_t(scroll_x + (current.v[0] >> 16)) : scroll_x;
		p.scroll_y = fy ? int16_t(scroll_y + (current.v[1] >> 16)) : scroll_y;
		if (fz)
			p.zoom_x = uint32_t(current.v[2]);
		rectangle band = clip;
		band.min_y = top;
		band.max_y = std::min(line - 1, clip.max_y);
		stv_vdp2_draw_plane(s, ps, bitmap, &band);
		top = line;
		current = next;
	}
}

}  // namespace

// Draws the record as it stands and alters it on the way. A null clip means the bitmap's own; a
// missing bitmap, another pixel depth or an empty clip draws nothing.
void stv_vdp2_draw_plane(stv_vdp2_state *s, stv_vdp2_plane_state *ps, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (!bitmap || bitmap->bpp != 16 || !bitmap->base)
		return;
	stv_vdp2_plane &p = ps->plane;
	rectangle clip = cliprect ? *cliprect : bitmap->cliprect;
	if (!cut(clip, bitmap))
		return;

	if (p.line_scroll_x || p.line_scroll_y || p.line_zoom)
	{
		// Windows are left to the nested calls, which apply them to each band.
		draw_bands(s, ps, bitmap, clip);
		report_mosaic(s);
		return;
	}

	stv_vdp2_window_clip(s, p.window_control, clip);
	if (p.bitmap && p.colour_depth != 0)
		p.window_control = 0;

	if (p.bitmap)
	{
		draw_bitmap(drawer{ s, &p, bitmap, clip }, p);
	}
	else
	{
		// The window may have emptied the clip since it was cut to the bitmap, so it is checked
		// again.
		if (clip.min_x <= clip.max_x && clip.min_y <= clip.max_y)
			draw_cells(drawer{ s, &p, bitmap, clip }, ps->ranges);
		if ((p.window_control & 6) && (s->message_flags & 1))
		{
			s->message_flags &= uint8_t(~1);
			channel_printf_debug("Window control enabled on a tilemap plane = %02x\n", p.window_control);
		}
	}
	report_mosaic(s);
}

// Binds the drawing to the global chip state and plane record; the record must have been filled
// beforehand.
void stv_vdp2_render_plane(running_machine *, bitmap_t *bitmap, const rectangle *cliprect)
{
	stv_vdp2_draw_plane(&stv_vdp2, &stv_vdp2_planes, bitmap, cliprect);
}
