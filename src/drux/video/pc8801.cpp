// pc8801.cpp - the PC-8801 display: CRTC register set at port level,
// palette, three graphics planes with independent and ALU access, and the
// whole-screen redraw.
//
//   0x34-0x35 w ALU control 1 (bits 0-2 set, 4-6 invert), ALU control 2
//               (bit 7 ALU window on, bits 4-5 write mode, bits 0-2 compare)
//   0x50 r/w    CRTC parameter / light pen (reads 0xFF)
//   0x51 r/w    CRTC command / status (0x10 while the display is on)
//   0x52-0x5B w palette: 0x53 layer visibility (0 = shown), 0x52 colour 16,
//               0x54-0x5B colours 0-7
//   0x5C r      0xF8 | selected plane bit;  0x5C-0x5F w select plane 0-2 / RAM
//
// The frame is redrawn whole: the 120-byte text rows are expanded into 2,000
// attribute cells, then each of the 100 quarter-rows (2 lines, 4 in SR mode)
// is drawn cell by cell, graphics first and the text over it with pen 0
// transparent, straight into the screen's bitmap.
#include "drux/drivers/pc8801.h"

#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Port handlers keep the CRTC, palette and plane-access state in one structure, and the mapping
// code turns the access part into memory handlers for 0xC000-0xFFFF. A frame update reads that
// structure with the text RAM, builds an attribute word per text cell and draws graphics and text
// from it. Changes to the plane window take effect through a remap, while display settings are
// picked up by the next frame. Reset must run before the first update, because a zero blink rate
// marks state that is not ready.
const int ROW_BYTES = 120;
const int CELLS = 25 * 80;

// The low byte holds decoration flags at the positions they have in a text attribute byte, apart
// from the cursor bit. Bits 8-9 mark the half of a double-width character, bit 12 semigraphics,
// and bits 13-15 the colour, so ATTR_WHITE is colour 7.
enum : uint16_t
{
	ATTR_SECRET = 0x0001,
	ATTR_BLINK = 0x0002,
	ATTR_REVERSE = 0x0004,
	ATTR_CURSOR = 0x0008,
	ATTR_OVERLINE = 0x0010,
	ATTR_UNDERLINE = 0x0020,
	ATTR_LEFT = 0x0100,
	ATTR_RIGHT = 0x0200,
	ATTR_SEMIGFX = 0x1000,
	ATTR_WHITE = 0xe000
};

const uint8_t PEN_UNLIT = 16;
const uint8_t PEN_GAP = 17;

pc88_video_state *pc88_video(address_space *space) { return &pc88_get_state(space->machine)->video; }

address_space *program(running_machine *machine)
{
	return device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

// Repeats the three bits to fill eight, so 0 stays 0x00, 7 becomes 0xff and 5 becomes 0xb6.
uint8_t widen3(int v) { return uint8_t((v << 5) | (v << 2) | (v >> 1)); }

void set_colour(running_machine *machine, int colour, int r, int g, int b)
{
	colortable_palette_set_color(static_cast<colortable_t *>(machine->colortable), colour, 0xff000000u | (r << 16) | (g << 8) | b);
}

/* ----- graphics planes ----- */

// Independent access writes: Base is the plane's start plus 0x3000 for the
// 0xF000 window.
template<int Base> void gvram_w(address_space *space, offs_t offset, uint8_t data)
{
	// The offset counts from the start of the window: with Base 0x7000, a write to 0xF010 lands at
	// 0x3010 of plane 1.
	pc88_video(space)->gvram[Base + offset] = data;
}

// An ALU read with compare colour k: a bit matches where each plane's bit
// equals k's bit; the three bytes are latched.
uint8_t alu_read(pc88_video_state *v, offs_t offset, int k)
{
	const uint8_t p0 = v->gvram[offset], p1 = v->gvram[0x4000 + offset], p2 = v->gvram[0x8000 + offset];
	v->latch[0] = p0;
	v->latch[1] = p1;
	v->latch[2] = p2;
	// With k = 5 and plane bytes 0xf0, 0x30 and 0xc0 the mismatches OR to 0x3f, so the result is
	// 0xc0: the two pixels with planes 0 and 2 set and plane 1 clear.
	return uint8_t(~((p0 ^ ((k & 1) ? 0xff : 0)) | (p1 ^ ((k & 2) ? 0xff : 0)) | (p2 ^ ((k & 4) ? 0xff : 0))));
}

// Mode 0 combines the data with the planes; modes 1 to 3 ignore it and use the bytes latched by
// the last alu_read, so a read has to come first.
void alu_write(pc88_video_state *v, offs_t offset, uint8_t d, int mode)
{
	uint8_t *plane[3] = { v->gvram + offset, v->gvram + 0x4000 + offset, v->gvram + 0x8000 + offset };
	switch (mode)
	{
		case 0:
			for (int n = 0; n < 3; n++)
			{
				// The two control bits choose per plane: set alone ORs, invert alone XORs, neither
				// clears the data's bits, and both leave the plane alone. Control 0x21 with data
				// 0x81 sets bits 7 and 0 in plane 0, flips them in plane 1 and clears them in
				// plane 2.
				const int set = (v->alu_control1 >> n) & 1, inv = (v->alu_control1 >> (n + 4)) & 1;
				if (set && !inv)
					*plane[n] |= d;
				else if (!set && inv)
					*plane[n] ^= d;
				else if (!set && !inv)
					*plane[n] &= uint8_t(~d);
			}
			break;
		case 1:
			// A read at one address and a write at another copies eight pixels in all three
			// planes.
			for (int n = 0; n < 3; n++)
				*plane[n] = v->latch[n];
			break;
		// Modes 2 and 3 copy across planes: plane 1's latch into plane 0, or plane 0's into plane
		// 1.
		case 2: *plane[0] = v->latch[1]; break;
		case 3: *plane[1] = v->latch[0]; break;
	}
}

// One routine per compare colour and per write mode, as the window installs
// them; Base is 0x3000 for the 0xF000 window.
template<int K, offs_t Base> uint8_t gvram_alu_r(address_space *space, offs_t offset)
{
	return alu_read(pc88_video(space), Base + offset, K);
}

template<int Mode, offs_t Base> void gvram_alu_w(address_space *space, offs_t offset, uint8_t data)
{
	alu_write(pc88_video(space), Base + offset, data, Mode);
}

/* ----- drawing ----- */

// Character n's 8 lines at 8n: the base model's character ROM sits at 0 of
// "gfx1", the later kanji ROMs carry the same glyphs at 0x1000.
const uint8_t *glyph_base(running_machine *machine)
{
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	return gfx + (std::strcmp(machine->gamedrv->name, "pc8801") == 0 ? 0 : 0x1000);
}

// A text row is 80 character bytes followed by 20 pairs of column and attribute. The pairs are
// run-length coded, and this unrolls them into 80 words per row so that drawing can look up a cell
// directly.
void expand_attributes(pc88_video_state *v, const uint8_t *mem, int mask, int start)
{
	for (int r = 0; r < 25; r++)
	{
		const int base = start + ROW_BYTES * r;
		auto byte = [&](int i) { return mem[(base + i) & mask]; };
		uint16_t *cells = v->attr_cells + 80 * r;
		// Attributes do not carry over from the row above; each row starts white and plain.
		uint16_t current = ATTR_WHITE;
		int column = 0;
		// Byte 118 is the column of the last pair. When it is 0x80 a pair's column is where its
		// own attribute ends; otherwise the attribute runs up to the next pair's column, and the
		// last one to column 80.
		const bool own_end = byte(118) == 0x80;
		for (int k = 0; k < 20; k++)
		{
			const uint8_t a = byte(81 + 2 * k);
			if (!v->color_attributes)
				current = uint16_t(ATTR_WHITE | (a & 0x37) | ((a & 0x80) << 5));
			else if (a & 0x08)
				current = uint16_t(((a & 0xf0) << 8) | (current & 0xff));
			else
				current = uint16_t((current & 0xff00) | (a & 0x25));
			int end = 80;
			if (own_end)
				end = byte(80 + 2 * k);
			else if (k < 19)
				end = byte(82 + 2 * k);
			// A column at or before the current one adds no cells, and the second test stops a
			// column byte above 80 from running into the next row.
			while (column < end && column < 80)
				cells[column++] = current;
		}
		// Reached with cells left only when pairs carry their own end; the last attribute then
		// fills the rest of the row.
		while (column < 80)
			cells[column++] = current;
	}
}

// One cell of the graphics layer: H lines from y0 into rows[0..H-1].
void draw_graphics_cell(const pc88_video_state *v, uint16_t *const *rows, int g, int E, int fg)
{
	const uint8_t *gv = v->gvram;
	auto colour_line = [&](uint16_t *dst, int line) {
		// Lines are 80 bytes apart, and 200 of them take 16,000 bytes, which fits a 0x4000 plane.
		const int o = line * 80 + E;
		const uint8_t p0 = gv[o], p1 = gv[0x4000 + o], p2 = gv[0x8000 + o];
		for (int x = 0; x < 8; x++)
		{
			const int b = 7 - x;
			dst[x] = uint16_t(((p0 >> b) & 1) | (((p1 >> b) & 1) << 1) | (((p2 >> b) & 1) << 2));
		}
	};
	auto mono_line = [&](uint16_t *dst, int line) {
		const int o = line * 80 + E;
		// Layer visibility acts on the monochrome modes; colour_line reads all three planes
		// regardless.
		const uint8_t lit = uint8_t((v->plane_visible[0] ? gv[o] : 0) | (v->plane_visible[1] ? gv[0x4000 + o] : 0) |
		                            (v->plane_visible[2] ? gv[0x8000 + o] : 0));
		for (int x = 0; x < 8; x++)
			dst[x] = ((lit >> (7 - x)) & 1) ? uint16_t(fg) : PEN_UNLIT;
	};
	auto fill = [&](uint16_t *dst, uint16_t pen) {
		for (int x = 0; x < 8; x++)
			dst[x] = pen;
	};
	if (!v->sr_mode)
	{
		for (int i = 0; i < 2; i++)
		{
			if (v->graphics_mode == 1)
				colour_line(rows[i], 2 * g + i);
			else if (v->graphics_mode == 2)
				mono_line(rows[i], 2 * g + i);
			else
				fill(rows[i], PEN_UNLIT);
		}
		return;
	}
	switch (v->graphics_mode)
	{
		case 1:
		case 2:
			// SR mode has four bitmap lines per quarter-row but these modes supply two, so picture
			// lines go to the even rows and the odd ones get the gap pen.
			for (int i = 0; i < 2; i++)
			{
				if (v->graphics_mode == 1)
					colour_line(rows[2 * i], 2 * g + i);
				else
					mono_line(rows[2 * i], 2 * g + i);
				fill(rows[2 * i + 1], PEN_GAP);
			}
			break;
		case 3:
		{
			const uint8_t *plane = gv + (g < 50 ? 0 : 0x4000);
			for (int i = 0; i < 4; i++)
			{
				const uint8_t bits = v->plane_visible[0] ? plane[(4 * (g % 50) + i) * 80 + E] : 0;
				for (int x = 0; x < 8; x++)
					rows[i][x] = ((bits >> (7 - x)) & 1) ? uint16_t(fg) : PEN_UNLIT;
			}
			break;
		}
		default:
			for (int i = 0; i < 4; i++)
				fill(rows[i], PEN_UNLIT);
			break;
	}
}

// One cell of the text layer over the graphics already in rows[]; pen 0 is
// transparent. The underline and overline are drawn in the foreground
// colour, or in pen 0 when reversed: those lines then show the graphics.
void draw_text_cell(const pc88_video_state *v, const uint8_t *glyphs, uint16_t *const *rows, int H, uint16_t attr, int code)
{
	const int c = attr >> 13;
	const uint16_t fg = uint16_t(2 * c + 1);
	const bool reverse = (attr & ATTR_REVERSE) != 0;
	// the lines the text covers: a reversed cell leaves its ruled lines to the graphics
	int y0 = 0, y1 = H;
	if (reverse)
	{
		if (attr & ATTR_OVERLINE)
			y0 = 1;
		if (attr & ATTR_UNDERLINE)
			y1 = H - 1;
	}
	uint8_t pix[4] = { 0, 0, 0, 0 }; // lit pixels per line, bit 7 leftmost
	if (attr & ATTR_SEMIGFX)
	{
		// The code is character * 4 + q, so shifting by q brings bit q of the character to bit 2
		// and bit q + 4 to bit 6: the left and right block of this quarter. Character 0x21 with q
		// = 1 gives 0x85 >> 1 = 0x42, which lights the right block.
		int bits = code >> (code & 3);
		if (reverse)
			bits = ~bits;
		uint8_t lit;
		// In a double-width cell one block fills all eight pixels, the left block in the even cell
		// and the right one in the odd.
		if (attr & ATTR_LEFT)
			lit = (bits & 0x04) ? 0xff : 0x00;
		else if (attr & ATTR_RIGHT)
			lit = (bits & 0x40) ? 0xff : 0x00;
		else
			lit = uint8_t(((bits & 0x04) ? 0xf0 : 0) | ((bits & 0x40) ? 0x0f : 0));
		for (int y = y0; y < y1; y++)
			for (int x = 0; x < 8; x++)
				if ((lit >> (7 - x)) & 1)
					rows[y][x] = fg;
	}
	else
	{
		const int character = (code >> 2) & 0xff, q = code & 3;
		// A quarter-row covers two of the glyph's eight lines; SR mode shows each of them twice
		// through y >> 1.
		const uint8_t *glyph = glyphs + 8 * character + 2 * q;
		const int half = (attr >> 8) & 3;
		for (int y = 0; y < H; y++)
		{
			uint8_t src = glyph[v->sr_mode ? y >> 1 : y];
			if (half)
			{
				// Double width takes one nibble per cell and doubles its pixels: 1010 becomes
				// 0xcc.
				const uint8_t nib = half == 1 ? uint8_t(src >> 4) : uint8_t(src & 0x0f);
				src = 0;
				for (int i = 0; i < 4; i++)
					if ((nib >> (3 - i)) & 1)
						src |= uint8_t(0xc0 >> (2 * i));
			}
			pix[y] = src;
		}
		for (int y = y0; y < y1; y++)
			for (int x = 0; x < 8; x++)
			{
				const int bit = (pix[y] >> (7 - x)) & 1;
				if (!reverse && bit)
					rows[y][x] = fg;
				else if (reverse && !bit)
					rows[y][x] = uint16_t(16 + 2 * c); // colour code c + 8, pixel 0
			}
	}
	// Ruled lines are drawn last, over the glyph. For a reversed cell y0 and y1 have already left
	// those lines out.
	if (!reverse)
	{
		if (attr & ATTR_UNDERLINE)
			for (int x = 0; x < 8; x++)
				rows[H - 1][x] = fg;
		if (attr & ATTR_OVERLINE)
			for (int x = 0; x < 8; x++)
				rows[0][x] = fg;
	}
}

} // anonymous namespace

/* ----- ports ----- */

void pc88sr_alu(address_space *space, offs_t offset, uint8_t data)
{
	pc88_video_state *v = pc88_video(space);
	if (offset == 0)
		v->alu_control1 = data;
	else
		v->alu_control2 = data;
	// The installed ALU handlers have the compare colour and write mode built in, so the new value
	// must be stored before the window is mapped again.
	pc88_remap(space->machine);
}

// crtc_state says what the next parameter access means: 0-4 are the five reset parameters, 5 and 6
// the cursor position, 7 and 8 the two light pen reads, and 9 expects nothing. A command such as
// reset or load cursor restarts the sequence at its own state.
void pc88_crtc_w(address_space *space, offs_t offset, uint8_t data)
{
	pc88_video_state *v = pc88_video(space);
	if (offset == 1)
	{
		switch (data & 0xe0)
		{
			case 0x00: v->display_on = 0; v->crtc_state = 0; break;
			case 0x20: v->display_on = 1; v->reverse_screen = data & 1; break;
			case 0x40: break;
			case 0x60: v->crtc_state = 7; break;
			case 0x80: v->crtc_state = 5; v->cursor_on = data & 1; break;
			default: logerror("pc8801: illegal crtc command 0x%.2x.\n", data); break;
		}
		return;
	}
	switch (v->crtc_state)
	{
		case 0:
			// An unexpected parameter is logged but still consumed, so the sequence stays in step
			// with the program.
			if (data != 0xce)
				logerror("pc8801: illegal crtc parameter0 0x%.2x.\n", data);
			v->crtc_state = 1;
			break;
		case 1:
			// The top two bits give 8, 16, 24 or 32 frames per blink phase; 0x40 gives 16.
			v->blink_rate = 8 * (1 + (data >> 6));
			if ((data & 0x3f) == 0x13)
				v->text_rows = 20;
			else if ((data & 0x3f) == 0x18)
				v->text_rows = 25;
			else
				logerror("pc8801: illegal crtc parameter1 0x%.2x.\n", data);
			v->crtc_state = 2;
			break;
		case 2:
		{
			v->cursor_mode = (data >> 5) & 3;
			// The expected value depends on the row count taken from the previous parameter. It
			// serves the log check alone; just the cursor mode is kept.
			const int want = v->sr_mode ? (v->text_rows == 20 ? 0x13 : 0x0f) : (v->text_rows == 20 ? 0x09 : 0x07);
			if ((data & 0x9f) != want)
				logerror("pc8801: illegal crtc parameter2 0x%.2x.\n", data);
			v->crtc_state = 3;
			break;
		}
		case 3:
		{
			const int want = v->sr_mode ? (v->text_rows == 20 ? 0x38 : 0x58) : (v->text_rows == 20 ? 0xbe : 0xde);
			if (data != want)
				logerror("pc8801: illegal crtc parameter3 0x%.2x.\n", data);
			v->crtc_state = 4;
			break;
		}
		case 4:
			if (data == 0x13)
				v->color_attributes = 0;
			else if (data == 0x53)
				v->color_attributes = 1;
			else
				logerror("pc8801: illegal crtc parameter4 0x%.2x.\n", data);
			v->crtc_state = 9;
			break;
		case 5: v->cursor_x = data; v->crtc_state = 6; break;
		case 6: v->cursor_y = data; v->crtc_state = 9; break;
		default: logerror("pc8801: illegal crtc parameter 0x%.2x.\n", data); break;
	}
}

uint8_t pc88_crtc_r(address_space *space, offs_t offset)
{
	pc88_video_state *v = pc88_video(space);
	if (offset == 1)
		return v->display_on ? 0x10 : 0x00;
	// Two reads use up the light pen command. Further reads are logged, and the value returned is
	// the same either way.
	if (v->crtc_state == 7)
		v->crtc_state = 8;
	else if (v->crtc_state == 8)
		v->crtc_state = 9;
	else
		logerror("pc8801:illegal light pen read\n");
	return 0xff;
}

void pc88_palette_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	pc88_video_state *v = &pc88_get_state(machine)->video;
	if (offset == 1)
	{
		v->text_visible = !(data & 1);
		for (int p = 0; p < 3; p++)
			v->plane_visible[p] = !((data >> (p + 1)) & 1);
		return;
	}
	if (offset > 9)
		return;
	// Ports 0x54-0x5B arrive as offsets 2-9 and become colours 0-7. The stored components are
	// indexed by port offset, not by colour.
	const int colour = offset == 0 ? 16 : int(offset) - 2;
	if (!v->analog_palette)
	{
		v->blue[offset] = (data & 1) ? 0xff : 0;
		v->red[offset] = (data & 2) ? 0xff : 0;
		v->green[offset] = (data & 4) ? 0xff : 0;
	}
	else if (!(data & 0x40))
	{
		v->blue[offset] = widen3(data & 7);
		v->red[offset] = widen3((data >> 3) & 7);
	}
	else
		v->green[offset] = widen3(data & 7);
	set_colour(machine, colour, v->red[offset], v->green[offset], v->blue[offset]);
}

uint8_t pc88_vramtest_r(address_space *space, offs_t)
{
	const pc88_video_state *v = pc88_video(space);
	// No plane selected reads 0xf8; plane 1, stored as 2, reads 0xfa.
	return v->vram_select ? uint8_t(0xf8 | (1 << (v->vram_select - 1))) : 0xf8;
}

void pc88_vramsel_w(address_space *space, offs_t offset, uint8_t)
{
	// The port address makes the choice and the data byte is ignored; offset 3 stores 0, which
	// selects RAM.
	pc88_video(space)->vram_select = offset < 3 ? int(offset) + 1 : 0;
	pc88_remap(space->machine);
}

/* ----- mode setters and the plane window ----- */

void pc88_set_graphics_mode(running_machine *machine, uint8_t data)
{
	pc88_video_state *v = &pc88_get_state(machine)->video;
	switch (data & 0x19)
	{
		// SR mode is consulted now, not when drawing, so sr_mode must be up to date before this
		// call.
		case 0x08: v->graphics_mode = v->sr_mode ? 3 : 2; break;
		case 0x09: v->graphics_mode = 2; break;
		case 0x18:
		case 0x19: v->graphics_mode = 1; break;
		default: v->graphics_mode = 0; break;
	}
}

void pc88_set_access_modes(running_machine *machine, uint8_t data)
{
	pc88_video_state *v = &pc88_get_state(machine)->video;
	v->alu_access = (data >> 6) & 1;
	v->analog_palette = (data >> 5) & 1;
	pc88_remap(machine);
}

// Returns 1 when it has mapped planes over 0xC000-0xFFFF and 0 when it has changed nothing and the
// area is not a plane window. ALU access takes priority: while it is on, the selected plane is not
// considered.
int pc88_gvram_map(running_machine *machine)
{
	pc88_video_state *v = &pc88_get_state(machine)->video;
	address_space *space = program(machine);
	if (v->alu_access)
	{
		if (!(v->alu_control2 & 0x80))
			return 0;
		static const char *const read_name[2][8] = {
			{ "read_gvram_alu0_bank5", "read_gvram_alu1_bank5", "read_gvram_alu2_bank5", "read_gvram_alu3_bank5",
			  "read_gvram_alu4_bank5", "read_gvram_alu5_bank5", "read_gvram_alu6_bank5", "read_gvram_alu7_bank5" },
			{ "read_gvram_alu0_bank6", "read_gvram_alu1_bank6", "read_gvram_alu2_bank6", "read_gvram_alu3_bank6",
			  "read_gvram_alu4_bank6", "read_gvram_alu5_bank6", "read_gvram_alu6_bank6", "read_gvram_alu7_bank6" }
		};
		static const char *const write_name[2][4] = {
			{ "write_gvram_alu0_bank5", "write_gvram_alu1_bank5", "write_gvram_alu2_bank5", "write_gvram_alu3_bank5" },
			{ "write_gvram_alu0_bank6", "write_gvram_alu1_bank6", "write_gvram_alu2_bank6", "write_gvram_alu3_bank6" }
		};
		static const space_read8_handler read[2][8] = {
			{ gvram_alu_r<0, 0>, gvram_alu_r<1, 0>, gvram_alu_r<2, 0>, gvram_alu_r<3, 0>,
			  gvram_alu_r<4, 0>, gvram_alu_r<5, 0>, gvram_alu_r<6, 0>, gvram_alu_r<7, 0> },
			{ gvram_alu_r<0, 0x3000>, gvram_alu_r<1, 0x3000>, gvram_alu_r<2, 0x3000>, gvram_alu_r<3, 0x3000>,
			  gvram_alu_r<4, 0x3000>, gvram_alu_r<5, 0x3000>, gvram_alu_r<6, 0x3000>, gvram_alu_r<7, 0x3000> }
		};
		static const space_write8_handler write[2][4] = {
			{ gvram_alu_w<0, 0>, gvram_alu_w<1, 0>, gvram_alu_w<2, 0>, gvram_alu_w<3, 0> },
			{ gvram_alu_w<0, 0x3000>, gvram_alu_w<1, 0x3000>, gvram_alu_w<2, 0x3000>, gvram_alu_w<3, 0x3000> }
		};
		// Control 0x95 opens the window with compare colour 5 and write mode 1. One handler pair
		// covers 0x3000 bytes from 0xC000 and the other the last 0x1000 of the plane from 0xF000.
		const int compare = v->alu_control2 & 7, mode = (v->alu_control2 >> 4) & 3;
		memory_install_handler8(space, 0xc000, 0xefff, 0, 0, read[0][compare], read_name[0][compare], write[0][mode],
		                        write_name[0][mode], 0);
		memory_install_handler8(space, 0xf000, 0xffff, 0, 0, read[1][compare], read_name[1][compare], write[1][mode],
		                        write_name[1][mode], 0);
		return 1;
	}
	if (v->vram_select == 0)
		return 0;
	static const space_write8_handler low_w[3] = { gvram_w<0x0000>, gvram_w<0x4000>, gvram_w<0x8000> };
	static const space_write8_handler high_w[3] = { gvram_w<0x3000>, gvram_w<0x7000>, gvram_w<0xb000> };
	static const char *const low_name[3] = { "write_gvram0_bank5", "write_gvram1_bank5", "write_gvram2_bank5" };
	static const char *const high_name[3] = { "write_gvram0_bank6", "write_gvram1_bank6", "write_gvram2_bank6" };
	const int p = v->vram_select - 1;
	// Independent access reads the plane directly through the two banks, while writes go through
	// gvram_w for the same plane.
	memory_set_bankptr(machine, "bank5", v->gvram + 0x4000 * p);
	memory_set_bankptr(machine, "bank6", v->gvram + 0x4000 * p + 0x3000);
	memory_install_bank(space, 0xc000, 0xefff, 0, 0, "bank5", nullptr);
	memory_install_bank(space, 0xf000, 0xffff, 0, 0, "bank6", nullptr);
	memory_install_handler8(space, 0xc000, 0xefff, 0, 0, nullptr, nullptr, low_w[p], low_name[p], 0);
	memory_install_handler8(space, 0xf000, 0xffff, 0, 0, nullptr, nullptr, high_w[p], high_name[p], 0);
	return 1;
}

/* ----- reset, palette, update ----- */

void pc8801_video_reset(running_machine *machine, int sr_mode)
{
	pc88_state *state = pc88_get_state(machine);
	pc88_video_state *v = &state->video;
	// The blink rate is never zero once set, so zero identifies the first reset. Later resets keep
	// the text width, blink rate and row count.
	if (v->blink_rate == 0)
	{
		// first reset: values that only the ports change afterwards
		v->text_width = 40;
		v->blink_rate = 24;
		v->text_rows = 20;
	}
	v->display_on = 0;
	v->text_visible = 1;
	v->sr_mode = sr_mode;
	v->dma_flipflop = 0;
	std::memset(v->dma_count, 0, sizeof(v->dma_count));
	std::memset(v->dma_address, 0, sizeof(v->dma_address));
	v->dma_status = 0;
	v->dma_mode = 0;
	// every reset starts from blank planes and high-speed RAM
	std::memset(v->gvram, 0, sizeof(v->gvram));
	std::memset(state->hiram, 0, sizeof(state->hiram));
	std::memset(v->attr_cells, 0, sizeof(v->attr_cells));
	v->vram_select = 0;
	v->alu_access = 0;
	v->analog_palette = 0;
}

void pc8801_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t colours[18] = {
		0, 0, 0, 0, 0, 0, 0, 0, 0,
		0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff,
		0, 0
	};
	colortable_t *table = colortable_alloc(machine, 18);
	machine->colortable = table;
	for (int c = 0; c < 18; c++)
		colortable_palette_set_color(table, c, 0xff000000u | colours[c]);
	// Text colour c has two entries that lead to the same colour 8 + c: 2c + 1 for normal text and
	// 16 + 2c for the background of reversed text. For c = 2 these are entries 5 and 20, both
	// colour 10, red.
	for (int c = 0; c < 8; c++)
	{
		colortable_entry_set_value(table, 2 * c, 0);
		colortable_entry_set_value(table, 2 * c + 1, uint16_t(8 + c));
		colortable_entry_set_value(table, 16 + 2 * c, uint16_t(8 + c));
		colortable_entry_set_value(table, 17 + 2 * c, 0);
	}
}

void pc8801_video_start(running_machine *) {}

uint32_t pc8801_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	pc88_state *state = pc88_get_state(machine);
	pc88_video_state *v = &state->video;
	if (v->blink_rate == 0)
		return 0;

	// Four phases make a cycle: at rate 24 the phase changes after 24 frames and the counter wraps
	// after 96.
	v->blink_counter = (v->blink_counter + 1) % (4 * v->blink_rate);
	const int phase = v->blink_counter / v->blink_rate;

	const uint8_t *chars = state->high_speed ? state->hiram : state->ram;
	// High-speed RAM is 4 KB and main RAM 64 KB; the mask wraps text addresses inside whichever is
	// used.
	const int mask = state->high_speed ? 0x0fff : 0xffff;
	expand_attributes(v, chars, mask, v->dma_address[2]);

	// a cursor beyond the last cell is not shown
	const int cursor = v->cursor_y * 80 + v->cursor_x;
	// Must follow the expansion, which rewrites the cells each frame and so removes the previous
	// cursor mark.
	if (v->cursor_on && cursor < CELLS)
		v->attr_cells[cursor] |= ATTR_CURSOR;

	const int H = v->sr_mode ? 4 : 2;
	// Twenty text rows take 5 quarter-rows each, 25 take 4. With 20 rows, g = 47 is row 9, q = 2.
	const int per_row = 100 / v->text_rows;
	// Text needs the display on, bit 2 of the DMA mode, which goes with the channel 2 address used
	// here, and the text layer visible.
	const bool shown = v->display_on && (v->dma_mode & 0x04) && v->text_visible;
	if (bitmap->width < 640 || bitmap->height < 100 * H)
		return 0;
	const uint8_t *glyphs = glyph_base(machine);

	for (int g = 0; g < 100; g++)
	{
		const int row = g / per_row, q = g % per_row;
		uint16_t *lines[4];
		for (int i = 0; i < H; i++)
			lines[i] = bitmap_addr16(bitmap, g * H + i, 0);
		for (int E = 0; E < 80; E++)
		{
			// In 40-column mode both cells of a pair use the even column's character and
			// attribute.
			const int column = v->text_width == 40 ? (E & ~1) : E;
			uint16_t attr = v->attr_cells[row * 80 + column];
			const int character = chars[(v->dma_address[2] + ROW_BYTES * row + column) & mask];
			// A glyph has four quarters, so the fifth quarter-row of a 20-row screen falls back to
			// code 0.
			int code = q <= 3 ? character * 4 + q : 0;

			if (attr & ATTR_SECRET)
				code = 0;
			if (attr & ATTR_BLINK)
			{
				attr &= uint16_t(~ATTR_BLINK);
				// Blinking swaps foreground and background in phases 1 and 3.
				if (phase & 1)
					attr ^= ATTR_REVERSE;
			}
			if (attr & ATTR_CURSOR)
			{
				attr &= uint16_t(~ATTR_CURSOR);
				// The cursor toggles a flag instead of setting it, so it still shows on a cell
				// already underlined or reversed. Modes 1 and 3 blink, and are off in phase 0
				// alone.
				switch (v->cursor_mode)
				{
					case 0: attr ^= ATTR_UNDERLINE; break;
					case 1: if (phase) attr ^= ATTR_UNDERLINE; break;
					case 2: attr ^= ATTR_REVERSE; break;
					case 3: if (phase) attr ^= ATTR_REVERSE; break;
				}
			}
			// Ruled lines belong to the glyph's last and first quarter. Trimming after the cursor
			// step limits an underline cursor to one line too.
			if (q != 3)
				attr &= uint16_t(~ATTR_UNDERLINE);
			if (q != 0)
				attr &= uint16_t(~ATTR_OVERLINE);
			if (v->reverse_screen)
				attr ^= ATTR_REVERSE;
			if (!shown)
			{
				// Replacing the whole attribute also drops the screen reversal. White remains as
				// the colour for monochrome graphics.
				attr = ATTR_WHITE;
				code = 0;
			}
			// Set after the hidden-text case, which would otherwise wipe the half marks.
			if (v->text_width == 40)
				attr |= (E & 1) ? ATTR_RIGHT : ATTR_LEFT;

			uint16_t *rows[4];
			for (int i = 0; i < H; i++)
				rows[i] = lines[i] + 8 * E;
			// Monochrome graphics take the colour of the text cell they lie under: white gives pen
			// 15.
			draw_graphics_cell(v, rows, g, E, 2 * (attr >> 13) + 1);
			draw_text_cell(v, glyphs, rows, H, attr, code);
		}
	}
	return 0;
}
