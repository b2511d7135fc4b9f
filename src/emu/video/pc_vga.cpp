// pc_vga.cpp - the PC VGA.
//
// The renderers draw the whole frame from the four planes at each update,
// reading the CRTC as it stands then; there is no per-line timing. Every
// address they form wraps at the memory's size and every pixel is clipped
// to the bitmap, whatever the registers say. The 16-colour renderer turns
// four plane bytes into eight pixels through a spread table (each byte's
// bits to one nibble a pixel) instead of a bit loop.
#include "pc_vga.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int ATTR_COUNT = 21;   // attribute registers 0-20

// Registers are stored raw as the guest wrote them. The renderers, pc_vga_choosevideomode and
// vga_cpu_interface decode them when they run, so few derived values need to be kept in step:
// line_compare, pens and the installed handlers.
struct vga_t
{
	// The machine this state belongs to; release_vga and pc_vga_choosevideomode compare against
	// it, so one machine never frees or draws another's VGA.
	running_machine * machine;
	pc_vga_interface  intf;
	pc_svga_interface svga;
	// The four planes interleaved: bytes 4n to 4n + 3 hold planes 0 to 3 at plane address n. With
	// a linear VGA the CPU reaches the same bytes through the bank instead.
	uint8_t *         memory;
	uint32_t          vram_size;
	uint32_t          vram_mask;   // vram_size - 1 for a power of two, else 0
	bool              linear;      // the window is a memory bank: plain memory
	uint32_t          bank_xor;    // with a bank: the host offset of bus byte k is k ^ bank_xor
	// Colour index to pen for the text and 16-colour modes, rebuilt from the attribute registers
	// at each frame by pc_vga_choosevideomode.
	uint16_t          pens[16];
	uint8_t           misc_output, feature_control;
	uint16_t          line_compare;
	uint8_t           seq_index, crtc_index, gc_index;
	// Arrays whose lengths are the svga register counts. The index registers may hold larger
	// values, so the port handlers test the index before each access.
	uint8_t *         seq, *crtc, *gc;
	// The four plane bytes of the last vga_planar_r; vga_planar_w combines them with the CPU's
	// data, so they must outlive the read.
	uint8_t           latch[4];
	// The flip-flop decides whether the next write to 3C0 is an index (0) or data (1); reading
	// input status 1 returns it to 0.
	uint8_t           attr_index, attr_flipflop, attr[ATTR_COUNT];
	// dac_state counts the colour component, 0 to 2, that the next data access touches. dac_dirty
	// asks the next frame to copy dac_color into the machine's palette.
	uint8_t           dac_read_index, dac_write_index, dac_mask, dac_write_mode, dac_state, dac_dirty;
	uint8_t           dac_color[256 * 3];
	uint8_t           cursor_blink_count, cursor_state;
	// Time base of the simulated retrace: set by a status read outside retrace and by a write to
	// sequencer register 0.
	attotime          last_status_time;
	uint8_t           retrace;
	uint8_t           reg_3c3;
	pc_video_update_proc svga_draw;   // the SVGA mode's routine of this frame
};

// The one live VGA. It is allocated from its machine's pool, so release_vga must clear the pointer
// when that machine exits.
vga_t *vga;

// The graphics register 6 and sequencer register 4 of the last installation
// (-1: none). Cleared at each machine's start, so that a second machine in
// the process installs its memory.
int last_gc6 = -1, last_seq4 = -1;

// compare[p][j][v]: plane p's bit of pixel j (mask 0x80 >> j) in byte v.
constexpr auto make_compare()
{
	std::array<std::array<std::array<uint8_t, 256>, 8>, 4> t{};
	for (int p = 0; p < 4; p++)
		for (int j = 0; j < 8; j++)
			for (int v = 0; v < 256; v++)
				t[p][j][v] = (v & (0x80 >> j)) ? uint8_t(1 << p) : 0;
	return t;
}
constexpr auto colour_compare = make_compare();
static_assert(colour_compare[2][0][0x80] == 4 && colour_compare[3][7][0x01] == 8 && colour_compare[0][1][0x80] == 0);

// spread[b]: bit 7 - k of b at bit 4k, so that pixel k's colour is nibble k
// of spread[b0] | spread[b1] << 1 | spread[b2] << 2 | spread[b3] << 3.
constexpr auto make_spread()
{
	std::array<uint32_t, 256> t{};
	for (unsigned b = 0; b < 256; b++)
		for (unsigned k = 0; k < 8; k++)
			if (b & (0x80u >> k))
				t[b] |= 1u << (4 * k);
	return t;
}
constexpr auto spread = make_spread();
static_assert(spread[0x80] == 1 && spread[0x01] == 0x10000000u);

// Runs as an exit callback. The owner test matters when another machine has already created its
// VGA: that newer pointer must stay.
void release_vga(running_machine *machine)
{
	if (vga != nullptr && vga->machine == machine)
		vga = nullptr;
}

vga_t *get_vga()
{
	if (vga == nullptr)
		fatal_error("pc_vga: the VGA was not created (pc_vga_init)\n");
	return vga;
}

// Brings an address inside video memory: a mask when the size is a power of two, else a division.
// Callers build the address in 64 bits so that the multiplications cannot overflow first. With
// 0x40000 bytes, 0x40004 becomes 4.
inline uint32_t wrap(const vga_t *v, uint64_t address)
{
	return v->vram_mask != 0 ? uint32_t(address & v->vram_mask) : uint32_t(address % v->vram_size);
}

// The 16-colour renderer's index wraps at 256 KB whatever the memory's size
// (and inside a smaller memory).
inline uint32_t wrap_planar(const vga_t *v, uint64_t address)
{
	return wrap(v, address & 0x3ffff);
}

// Decodes graphics register 6 bits 2-3 into the CPU window, with end inclusive. A value of 0x0c
// gives 3, so 0xb8000-0xbffff.
void window(uint8_t gc6, offs_t *begin, offs_t *end)
{
	switch ((gc6 >> 2) & 3)
	{
		case 0: *begin = 0xa0000; *end = 0xbffff; break;
		case 1: *begin = 0xa0000; *end = 0xaffff; break;
		case 2: *begin = 0xb0000; *end = 0xb7fff; break;
		default: *begin = 0xb8000; *end = 0xbffff; break;
	}
}

attotime now(const vga_t *v)
{
	return timer_current_time(v->machine);
}

/* ----- byte-lane adapters ----- */

// An 8-bit handler on a wider bus: byte offset n x lanes + i is lane i,
// bits 8i up on a little-endian bus, 56 - 8i up on the big-endian 64-bit
// one; only the lanes mem_mask selects, lowest offset first.
template <typename T, bool BigEndian, uint8_t (*Read)(address_space *, offs_t)>
T lanes_r(address_space *space, offs_t offset, T mem_mask)
{
	// Unselected lanes stay 0 and their byte is not read. That matters because reads here have
	// side effects, such as stepping the DAC or loading the latches. Example: a 32-bit read at
	// offset 2 with mask 0x0000ff00 reads only byte offset 9 and returns it in bits 8-15.
	T data = 0;
	for (unsigned lane = 0; lane < sizeof(T); lane++)
	{
		const unsigned shift = BigEndian ? 8 * unsigned(sizeof(T) - 1 - lane) : 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			data |= T(Read(space, offs_t(offset * sizeof(T) + lane))) << shift;
	}
	return data;
}

// The mirror of lanes_r. Lowest lane first means a 16-bit write to an index port sets the index
// before the data byte in the upper lane reaches the register it selects.
template <typename T, bool BigEndian, void (*Write)(address_space *, offs_t, uint8_t)>
void lanes_w(address_space *space, offs_t offset, T data, T mem_mask)
{
	for (unsigned lane = 0; lane < sizeof(T); lane++)
	{
		const unsigned shift = BigEndian ? 8 * unsigned(sizeof(T) - 1 - lane) : 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			Write(space, offs_t(offset * sizeof(T) + lane), uint8_t(data >> shift));
	}
}

// One 8-bit handler pair together with its wider adapters, so that install_set can serve whichever
// bus width the space has.
struct handler_set
{
	space_read8_handler   r8;
	space_write8_handler  w8;
	space_read16_handler  r16;
	space_write16_handler w16;
	space_read32_handler  r32;
	space_write32_handler w32;
	space_read64_handler  r64;
	space_write64_handler w64;
	const char *names[8];   // read and write, 8 to 64 bits
};

// The adapters are template instances, so r and w must be function names known at compile time.
// The 16- and 32-bit forms use little-endian lanes, the 64-bit form big-endian ones.
#define VGA_HANDLER_SET(r, w, rn, wn) \
	{ r, w, lanes_r<uint16_t, false, r>, lanes_w<uint16_t, false, w>, lanes_r<uint32_t, false, r>, \
	  lanes_w<uint32_t, false, w>, lanes_r<uint64_t, true, r>, lanes_w<uint64_t, true, w>, \
	  { rn, wn, rn "16", wn "16", rn "32", wn "32", rn "64", wn "64" } }

// The set's handlers of the space's data width over begin-end.
void install_set(address_space *space, offs_t begin, offs_t end, const handler_set &h)
{
	// A width outside these four installs nothing; both callers check the program space's width
	// beforehand.
	switch (space->dbits)
	{
		case 8: memory_install_handler8(space, begin, end, 0, 0, h.r8, h.names[0], h.w8, h.names[1], 0); break;
		case 16: memory_install_handler16(space, begin, end, 0, 0, h.r16, h.names[2], h.w16, h.names[3], 0); break;
		case 32: memory_install_handler32(space, begin, end, 0, 0, h.r32, h.names[4], h.w32, h.names[5], 0); break;
		case 64: memory_install_handler64(space, begin, end, 0, 0, h.r64, h.names[6], h.w64, h.names[7], 0); break;
	}
}

/* ----- CPU access to video memory ----- */

// vga_alu: the function of GR3 bits 3-4 under the bit mask, then the
// combined byte rotated right by GR3 bits 0-2.
uint8_t vga_alu(const vga_t *v, uint8_t d, uint8_t l, uint8_t m)
{
	// In each function the clear bits of m keep the latch byte l and the set bits take the result.
	// With function 0, d = 0xaa, l = 0x0f and m = 0xf0, r is 0x0f | 0xa0 = 0xaf before the rotate.
	uint8_t r;
	switch ((v->gc[3] >> 3) & 3)
	{
		case 0: r = uint8_t((l & ~m) | (d & m)); break;
		case 1: r = uint8_t((l & ~m) | (l & d & m)); break;
		case 2: r = uint8_t((l & ~m) | ((l | d) & m)); break;
		default: r = uint8_t((l & ~m) | ((l ^ d) & m)); break;
	}
	const int n = v->gc[3] & 7;
	return uint8_t((r >> n) | (r << ((8 - n) & 7)));
}

/* ----- registers ----- */

uint8_t input_status_1(vga_t *v)
{
	// Guests read this port to put the attribute controller in a known state, so the next write to
	// 3C0 is taken as an index.
	v->attr_flipflop = 0;
	const attotime t = now(v);
	uint8_t timing;
	// No beam position is tracked. Elapsed time since last_status_time stands in for it, so a
	// guest polling for retrace sees the bits change. In retrace, reads leave last_status_time
	// alone, so the 300 microseconds run from the last read outside it.
	if (v->retrace)
	{
		if (attotime_compare(attotime_subtract(t, v->last_status_time), attotime_make(0, 300 * (ATTOSECONDS_PER_SECOND / 1000000))) > 0)
		{
			// This read alone reports bit 3, the vertical retrace; clearing the flag makes the
			// next one report active display again.
			v->retrace = 0;
			timing = 0x19;
		}
		else
			timing = 0x11;
	}
	else
	{
		// After more than 15 ms without a status read the flag is raised for the following read;
		// this read still reports no retrace. vga_timer raises the same flag.
		if (attotime_compare(attotime_subtract(t, v->last_status_time), attotime_make(0, 15 * (ATTOSECONDS_PER_SECOND / 1000))) > 0)
			v->retrace = 1;
		v->last_status_time = t;
		timing = 0x10;
	}
	const uint8_t overscan = v->attr[0x11];
	uint8_t video;
	// Attribute register 0x12 bits 4-5 choose which two overscan bits appear as status bits 4 and
	// 5. With choice 0 and overscan 0x05, bits 0 and 2 move up to give 0x30.
	switch ((v->attr[0x12] >> 4) & 3)
	{
		case 0: video = uint8_t(((overscan & 0x01) << 4) | ((overscan & 0x04) << 3)); break;
		case 1: video = uint8_t(overscan & 0x30); break;
		case 2: video = uint8_t(((overscan & 0x02) << 3) | ((overscan & 0x08) << 2)); break;
		default: video = uint8_t((overscan >> 2) & 0x30); break;
	}
	// Only bits 0 and 3 of timing survive: 0x19 becomes 0x09, 0x11 becomes 0x01 and 0x10 becomes
	// 0.
	return uint8_t((timing & 0x09) | video);
}

// Shared by the 3B0 and 3D0 blocks, which pass the port's low four bits. A CRTC index beyond the
// register count reads 0xff.
uint8_t crtc_r(vga_t *v, offs_t offset)
{
	switch (offset)
	{
		case 4: return v->crtc_index;
		case 5: return v->crtc_index < v->svga.crtc_regcount ? v->crtc[v->crtc_index] : 0xff;
		case 10: return input_status_1(v);
		case 15: return 0x80;
	}
	return 0xff;
}

void crtc_w(vga_t *v, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 4: v->crtc_index = data; break;
		case 10: v->feature_control = data; break;
		case 5:
			// Writes to registers the chip lacks are dropped; storing them would run past the crtc
			// array.
			if (v->crtc_index >= v->svga.crtc_regcount)
				break;
			v->crtc[v->crtc_index] = data;
			// The compare line is spread over three registers: bit 9 in register 9, bit 8 in
			// register 7 and the low byte in 0x18. A write to one of them rebuilds the whole
			// value, so the order of writes does not matter. With all ten bits set, the stored
			// result is 0x3ff >> 1 = 0x1ff.
			if (v->crtc_index == 7 || v->crtc_index == 9 || v->crtc_index == 0x18)
				v->line_compare = uint16_t((((v->crtc[9] & 0x40) << 3) | ((v->crtc[7] & 0x10) << 4) | v->crtc[0x18]) >> 1);
			break;
	}
}

// The clock select, miscellaneous output bits 2-3, picks one of four switches, which comes back in
// bit 4. Select 0 tests mask 0x08 and select 3 tests 0x01. Without a switch callback the result is
// 0.
uint8_t status_0(vga_t *v)
{
	if (v->intf.read_dipswitch == nullptr)
		return 0x00;
	address_space *space = v->machine->firstcpu != nullptr ? device_get_space(v->machine->firstcpu, v->intf.port_addressspace)
	                                                      : nullptr;
	const uint8_t bit = uint8_t(0x08 >> ((v->misc_output >> 2) & 3));
	return (v->intf.read_dipswitch(space, 0) & bit) ? 0x10 : 0x00;
}

uint8_t dac_data_r(vga_t *v)
{
	// In write mode the read returns 0xff and leaves dac_state alone, so a stray read does not
	// disturb a half-written entry.
	if (v->dac_write_mode)
		return 0xff;
	const uint8_t value = v->dac_color[v->dac_read_index * 3 + v->dac_state];
	// Three reads make one entry. The 8-bit index wraps from 255 to 0, so index * 3 + state stays
	// at or below 767, the last byte of dac_color.
	if (++v->dac_state == 3)
	{
		v->dac_state = 0;
		v->dac_read_index++;
	}
	return value;
}

void dac_data_w(vga_t *v, uint8_t data)
{
	if (!v->dac_write_mode)
		return;
	// The byte is kept whole, so it reads back as written; pc_vga_choosevideomode reduces it to
	// six bits when it fills the palette.
	v->dac_color[v->dac_write_index * 3 + v->dac_state] = data;
	v->dac_dirty = 1;
	if (++v->dac_state == 3)
	{
		v->dac_state = 0;
		v->dac_write_index++;
	}
}

/* ----- the renderers ----- */

int vertical_display_end(const uint8_t *cr)
{
	// A 10-bit value: register 7 bit 1 supplies bit 8 and bit 6 supplies bit 9. It is the last
	// line's number, so callers add one: 0xdf with register 7 bit 1 set is 0x1df = 479, a 480-line
	// frame.
	return cr[0x12] | ((cr[7] & 0x02) << 7) | ((cr[7] & 0x40) << 3);
}

// The graphics modes' height: halved by double scan or a row of two or more lines.
int graphics_lines(const uint8_t *cr)
{
	const int lines = vertical_display_end(cr) + 1;
	return ((cr[9] & 0x80) || (cr[9] & 0x1f)) ? lines >> 1 : lines;
}

uint32_t start_address(const uint8_t *cr)
{
	// Counts plane addresses, so the renderers multiply it by 4 to index the interleaved memory.
	return (uint32_t(cr[0x0c]) << 8) | cr[0x0d];
}

// Eight pixels at x of a row, fg where a bit of bits is set; clipped to width.
inline void put_cell(uint16_t *row, int x, int width, uint8_t bits, uint16_t fg, uint16_t bg)
{
	// Cells wholly inside the row skip the per-pixel edge test. The loop below handles a cut cell
	// and draws nothing if x is already past the width.
	if (x + 8 <= width)
	{
		for (int k = 0; k < 8; k++)
			row[x + k] = ((bits << k) & 0x80) ? fg : bg;
		return;
	}
	for (int k = 0; x + k < width; k++)
		row[x + k] = ((bits << k) & 0x80) ? fg : bg;
}

// Text: the character and attribute pairs of plane 0 and 1, the font in
// plane 2; a linear VGA keeps them as plain bytes of the window.
template <bool Linear>
void text_frame(vga_t *v, bitmap_t *bitmap)
{
	const uint8_t *cr = v->crtc, *sr = v->seq;
	const uint8_t *mem = v->memory;
	const int w = (sr[1] & 0x01) ? 8 : 9;
	const bool cursor_enabled = (cr[0x0a] & 0x60) != 0x20;
	// Each text frame drawn with the cursor enabled counts once, so the cursor changes state every
	// 16 such frames.
	if (cursor_enabled && ++v->cursor_blink_count >= 16)
	{
		v->cursor_state ^= 1;
		v->cursor_blink_count = 0;
	}
	const int vde = vertical_display_end(cr);
	const int lines = (cr[9] & 0x80) ? (vde + 1) >> 1 : vde + 1;
	const int height = (cr[9] & 0x1f) + 1;
	const int ylimit = std::min(bitmap->height, lines);
	const int width = bitmap->width;
	const uint32_t font_map = (sr[3] & 3) + ((sr[3] & 0x10) ? 4 : 0);
	const uint32_t cursor = (uint32_t(cr[0x0e]) << 8) | cr[0x0f];
	const bool cursor_shown = cursor_enabled && v->cursor_state;
	const int cursor_first = cr[0x0a] & 0x1f, cursor_last = cr[0x0b];
	const bool line_graphics = (v->attr[0x10] & 0x04) != 0;
	// The division rounds up so that a cell cut by the right edge is still drawn: 720 pixels of
	// 9-pixel cells give 80, and 721 would give 81.
	const int cells = std::min(cr[1] + 1, (width + w - 1) / w);
	const uint32_t x = v->bank_xor;
	offs_t begin = 0xa0000, end;
	if (Linear)
		window(v->gc[6], &begin, &end);
	// In a linear VGA the text starts where the CPU window does. The bank shows memory from begin
	// - 0xa0000, so a window at 0xb8000 puts the cells at 0x18000.
	const uint64_t cell_base = begin - 0xa0000;

	uint32_t row_counter = start_address(cr) * 4;
	// The preset row scan in register 8 moves the first row up by as many lines, so top can be
	// negative. The loops over r and k skip the lines above the bitmap.
	for (int top = -(cr[8] & 0x0f); top < ylimit; top += height, row_counter += uint32_t(cr[0x13]) * 2)
	{
		for (int col = 0; col < cells; col++)
		{
			const uint32_t counter = row_counter + uint32_t(col);
			uint8_t ch, attribute;
			uint64_t glyph;
			uint32_t glyph_step;
			if (Linear)
			{
				// Cells are two adjacent bytes here. The XOR with x follows the wrap because it
				// converts a bus byte number to the host's byte order within one bus word.
				ch = mem[wrap(v, cell_base + uint64_t(counter) * 2) ^ x];
				attribute = mem[wrap(v, cell_base + uint64_t(counter) * 2 + 1) ^ x];
				glyph = uint64_t(font_map) * 0x4000 + uint64_t(ch) * 32;
				glyph_step = 1;
			}
			else
			{
				// Character and attribute lie in planes 0 and 1 of the same plane address, where
				// vga_oddeven_w puts an even and an odd CPU byte.
				ch = mem[wrap(v, uint64_t(counter) * 4)];
				attribute = mem[wrap(v, uint64_t(counter) * 4 + 1)];
				// A glyph takes 32 plane bytes, which is 128 bytes interleaved, and the 2 selects
				// plane 2. Within a font, character 0x41 starts at 0x41 * 128 + 2 = 8322, and each
				// further line is 4 bytes on.
				glyph = uint64_t(font_map) * 0x2000 + uint64_t(ch) * 128 + 2;
				glyph_step = 4;
			}
			const uint16_t fg = v->pens[attribute & 0x0f], bg = v->pens[attribute >> 4];
			// In 9-pixel cells the ninth column is normally background. For the line-drawing codes
			// 0xc0-0xdf it repeats the eighth pixel, so that horizontal lines join across cells.
			const bool ninth = w == 9 && line_graphics && ch >= 0xc0 && ch <= 0xdf;
			const int cx = col * w;
			for (int r = std::max(0, -top); r < height && top + r < ylimit; r++)
			{
				const uint8_t bits = mem[wrap(v, glyph + uint64_t(r) * glyph_step) ^ (Linear ? x : 0)];
				uint16_t *row = bitmap_addr16(bitmap, top + r, 0);
				put_cell(row, cx, width, bits, fg, bg);
				if (w == 9 && cx + 8 < width)
					row[cx + 8] = (ninth && (bits & 1)) ? fg : bg;
			}
			// Drawn after the glyph, since it overwrites the cell's lines with the foreground
			// colour. The inner test skips lines outside the bitmap, as the first row may start
			// above it.
			if (cursor_shown && cursor == counter)
				for (int k = cursor_first; k < height && k <= cursor_last && top + k < lines; k++)
				{
					if (top + k < 0 || top + k >= bitmap->height)
						continue;
					uint16_t *row = bitmap_addr16(bitmap, top + k, 0);
					for (int d = 0; d < w && cx + d < width; d++)
						row[cx + d] = fg;
				}
		}
	}
}

void vga_text_draw(bitmap_t *bitmap, void *)
{
	vga_t *v = get_vga();
	if (v->linear)
		text_frame<true>(v, bitmap);
	else
		text_frame<false>(v, bitmap);
}

void vga_planar16_draw(bitmap_t *bitmap, void *)
{
	vga_t *v = get_vga();
	const uint8_t *cr = v->crtc, *mem = v->memory;
	const int repeat = (cr[9] & 0x1f) + 1;
	const int ylimit = std::min(graphics_lines(cr), bitmap->height);
	const int width = bitmap->width;
	const int columns = cr[1] + 1;
	const int cells = std::min(columns, (width + 7) / 8);
	// Pixels really written per line. The copy of repeated lines is held to this, so the rest of a
	// wider bitmap is untouched.
	const int drawn = std::min(columns * 8, width);
	// Register 0x13 counts units of two plane addresses, or 8 interleaved bytes. A value of 40
	// gives 320 bytes, the 80 cells of a 640-pixel line.
	const uint32_t step = uint32_t(cr[0x13]) * 8;
	const uint16_t *pens = v->pens;
	uint32_t line = wrap_planar(v, uint64_t(start_address(cr)) * 4);
	for (int y = 0; y < ylimit; y += repeat)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		uint32_t index = line;
		for (int col = 0; col < cells; col++)
		{
			// Reading b[0] to b[3] needs no further bounds test: the index remains a multiple of 4
			// and the memory size is a multiple of 32, so a cell never straddles the end.
			const uint8_t *b = &mem[index];
			// Example: plane bytes 0x80, 0x80, 0, 0 give 1 | 2 = 3 in the lowest nibble, so the
			// leftmost pixel uses pens[3] and the other seven use pens[0].
			const uint32_t c = spread[b[0]] | (spread[b[1]] << 1) | (spread[b[2]] << 2) | (spread[b[3]] << 3);
			const int x = col * 8;
			const int n = std::min(8, width - x);
			for (int k = 0; k < n; k++)
				row[x + k] = pens[(c >> (4 * k)) & 15];
			// Wrapped at every cell, because a line may run over the end of memory and continue at
			// its start.
			index = wrap_planar(v, uint64_t(index) + 4);
		}
		for (int r = 1; r < repeat && y + r < ylimit; r++)
			std::memcpy(bitmap_addr16(bitmap, y + r, 0), row, size_t(drawn) * sizeof(uint16_t));
		line = wrap_planar(v, uint64_t(line) + step);
	}
}

void vga_vga256_draw(bitmap_t *bitmap, void *)
{
	vga_t *v = get_vga();
	const uint8_t *cr = v->crtc, *mem = v->memory;
	const int ylimit = std::min(graphics_lines(cr), bitmap->height);
	const int width = bitmap->width;
	const bool chain4 = (v->seq[4] & 0x08) != 0;
	// Bytes that hold eight pixels. In chain-4, vga_chain4_w places four CPU bytes in each 16
	// bytes of memory, so eight pixels span 32. Register 0x13 = 40 then steps 40 * 32 = 1280
	// bytes, a line of 320 pixels.
	const uint64_t group = chain4 ? 32 : 8;
	const uint64_t step = uint64_t(cr[0x13]) * group;
	const uint64_t groups = uint64_t(cr[1] + 1) >> 1;
	const uint64_t fit = uint64_t((width + 7) / 8);
	const uint64_t size = v->vram_size;
	uint64_t line = uint64_t(start_address(cr)) * 4;
	for (int y = 0; y < ylimit; y++)
	{
		// Split screen: from the compare line on, the picture continues from the start of memory,
		// whatever the start address.
		if (y == v->line_compare)
			line = 0;
		// the frame ends at the first group that would pass the memory's end
		const uint64_t whole = line >= size ? 0 : (size - line) / group;
		// Tested against the groups the mode wants, not those the bitmap can show. The groups that
		// do fit are still drawn before the loop ends.
		const bool last = whole < groups;
		const uint64_t n = std::min(std::min(groups, whole), fit);
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		const uint8_t *p = &mem[line];
		// pixel k of a group: chain-4 bytes 0-3 and 16-19, else bytes 0-7
		const uint64_t full = std::min(n, uint64_t(width / 8));
		// Pixels are stored as raw bytes, not through pens: in this mode the byte itself is the
		// palette index.
		if (chain4)
			for (uint64_t g = 0; g < full; g++, p += 32, row += 8)
			{
				row[0] = p[0], row[1] = p[1], row[2] = p[2], row[3] = p[3];
				row[4] = p[16], row[5] = p[17], row[6] = p[18], row[7] = p[19];
			}
		else
			for (uint64_t g = 0; g < full; g++, p += 8, row += 8)
				for (int k = 0; k < 8; k++)
					row[k] = p[k];
		// row and p already point past the full groups. For chain-4, pixel 5 comes from byte (5 &
		// 3) + 16 = 17, the same layout as in the loop above.
		if (full < n)   // the group the bitmap's edge cuts
			for (int k = 0; k < width % 8; k++)
				row[k] = p[chain4 ? (k & 3) + ((k & 4) << 2) : k];
		if (last)
			break;
		line = line % size + step;
	}
}

// The SVGA mode's routine of this frame, over the whole bitmap.
void vga_svga_draw(bitmap_t *bitmap, void *)
{
	vga_t *v = get_vga();
	const rectangle all = { 0, bitmap->width - 1, 0, bitmap->height - 1 };
	v->svga_draw(v->machine, bitmap, &all);
}

// Raises the flag that input_status_1 tests, and does nothing once the VGA has been released.
void vga_timer(running_machine *, void *, int32_t)
{
	if (vga != nullptr)
		vga->retrace = 1;
}

// Installs three blocks of 16 ports at port_offset + 0x3b0, 0x3c0 and 0x3d0. Without a CPU or
// either space, nothing is installed and the VGA is reachable only by direct calls.
void install_ports(vga_t *v, running_machine *machine)
{
	if (machine->firstcpu == nullptr)
		return;
	const address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	address_space *space = device_get_space(machine->firstcpu, v->intf.port_addressspace);
	if (program == nullptr || space == nullptr)
		return;
	const int bits = program->dbits;
	if (bits != 8 && bits != 16 && bits != 32 && bits != 64)
		return;
	static const handler_set ports[3] = {
		VGA_HANDLER_SET(vga_port_03b0_r, vga_port_03b0_w, "vga_port_03b0_r", "vga_port_03b0_w"),
		VGA_HANDLER_SET(vga_port_03c0_r, vga_port_03c0_w, "vga_port_03c0_r", "vga_port_03c0_w"),
		VGA_HANDLER_SET(vga_port_03d0_r, vga_port_03d0_w, "vga_port_03d0_r", "vga_port_03d0_w"),
	};
	for (int block = 0; block < 3; block++)
	{
		const offs_t first = v->intf.port_offset + 0x3b0 + offs_t(block) * 0x10;
		install_set(space, first, first + 15, ports[block]);
	}
}

// Covers the guest-visible state and the blink and retrace bookkeeping. Installed handlers and the
// machine's palette are not saved; vga_postload restores them from the registers.
void save_items(vga_t *v, running_machine *machine)
{
	auto save = [machine](const char *name, void *p, int size, int count) {
		state_register_entry(machine, "pc_vga", nullptr, 0, name, p, size, count, __FILE__, __LINE__);
	};
	save("memory", v->memory, 1, int(v->vram_size));
	save("pens", v->pens, 2, 16);
	save("misc_output", &v->misc_output, 1, 1);
	save("feature_control", &v->feature_control, 1, 1);
	save("line_compare", &v->line_compare, 2, 1);
	save("seq_index", &v->seq_index, 1, 1);
	save("seq", v->seq, 1, v->svga.seq_regcount);
	save("crtc_index", &v->crtc_index, 1, 1);
	save("crtc", v->crtc, 1, v->svga.crtc_regcount);
	save("gc_index", &v->gc_index, 1, 1);
	save("gc", v->gc, 1, v->svga.gc_regcount);
	save("latch", v->latch, 1, 4);
	save("attr_index", &v->attr_index, 1, 1);
	save("attr", v->attr, 1, ATTR_COUNT);
	save("attr_flipflop", &v->attr_flipflop, 1, 1);
	save("dac_read_index", &v->dac_read_index, 1, 1);
	save("dac_write_index", &v->dac_write_index, 1, 1);
	save("dac_mask", &v->dac_mask, 1, 1);
	save("dac_write_mode", &v->dac_write_mode, 1, 1);
	save("dac_state", &v->dac_state, 1, 1);
	save("dac_color", v->dac_color, 1, int(sizeof(v->dac_color)));
	save("dac_dirty", &v->dac_dirty, 1, 1);
	save("cursor_blink_count", &v->cursor_blink_count, 1, 1);
	save("cursor_state", &v->cursor_state, 1, 1);
	save("last_status_time.seconds", &v->last_status_time.seconds, int(sizeof(seconds_t)), 1);
	save("last_status_time.attoseconds", &v->last_status_time.attoseconds, int(sizeof(attoseconds_t)), 1);
	save("retrace", &v->retrace, 1, 1);
	save("reg_3c3", &v->reg_3c3, 1, 1);
	// the DAC steps through an entry's three colours; the time is subtracted from now
	state_require_index(machine, v->dac_state, 3, "the pc_vga's DAC state");
	timer_state_require_time(machine, v->last_status_time, "the pc_vga's status time");
}

// After a load the handlers follow the loaded registers and the palette the DAC.
void vga_postload(running_machine *, void *)
{
	if (vga == nullptr)
		return;
	// Forgetting the last installation forces vga_cpu_interface to run in full, even if the loaded
	// registers happen to equal the previous ones.
	last_gc6 = last_seq4 = -1;
	vga->dac_dirty = 1;
	vga_cpu_interface(vga->machine);
}

} // anonymous namespace

void pc_vga_init(running_machine *machine, const pc_vga_interface *intf, const pc_svga_interface *svga)
{
	// A second initialization by the same machine must not register the exit callback again.
	if (vga == nullptr || vga->machine != machine)
		add_exit_callback(machine, release_vga);
	vga_t *v = resource_pool_alloc_clear<vga_t>(machine, __FILE__, __LINE__);
	v->machine = machine;
	if (intf != nullptr)
		v->intf = *intf;
	if (svga != nullptr)
	{
		v->svga = *svga;
		// The three minimums cover the highest registers this code indexes directly without a
		// test: sequencer 4, graphics 8 and CRTC 0x18.
		if (v->svga.seq_regcount < 5)
			throw emu_fatalerror("Invalid SVGA sequencer register count");
		if (v->svga.gc_regcount < 9)
			throw emu_fatalerror("Invalid SVGA GC register count");
		if (v->svga.crtc_regcount < 25)
			throw emu_fatalerror("Invalid SVGA CRTC register count");
	}
	else
		v->svga = { 0x40000, 5, 9, 25, nullptr };
	// Rounded down to a multiple of 32 and never below 32, so that a four-byte cell at a wrapped
	// address always lies inside memory. A size of 100 becomes 96.
	v->vram_size = uint32_t(std::max<size_t>(v->svga.vram_size, 32) & ~size_t(31));
	v->vram_mask = (v->vram_size & (v->vram_size - 1)) == 0 ? v->vram_size - 1 : 0;
	resource_pool *pool = static_cast<resource_pool *>(machine);
	v->memory = resource_pool_alloc_array_clear<uint8_t>(pool, v->vram_size, __FILE__, __LINE__);
	v->seq = resource_pool_alloc_array_clear<uint8_t>(pool, uint32_t(v->svga.seq_regcount), __FILE__, __LINE__);
	v->gc = resource_pool_alloc_array_clear<uint8_t>(pool, uint32_t(v->svga.gc_regcount), __FILE__, __LINE__);
	v->crtc = resource_pool_alloc_array_clear<uint8_t>(pool, uint32_t(v->svga.crtc_regcount), __FILE__, __LINE__);
	// A memory bank from the driver means the CPU sees plain bytes, which selects the linear text
	// renderer.
	v->linear = v->intf.vga_memory_bank != nullptr;
	if (v->linear && machine->firstcpu != nullptr)
		if (const address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM))
			if (program->endianness == ENDIANNESS_BIG && program->dbits > 8)
				v->bank_xor = program->dbits / 8 - 1;
	// Must precede pc_vga_reset, which reaches the state through get_vga.
	vga = v;
	last_gc6 = last_seq4 = -1;
	install_ports(v, machine);
	save_items(v, machine);
	state_register_postload_callback(machine, vga_postload, nullptr);
	pc_vga_reset(machine);
}

// Video memory is left as it is; the registers, latches and DAC are cleared. CRTC register 0x17
// becomes 0, so pc_vga_choosevideomode draws nothing until the guest sets its bit 7.
void pc_vga_reset(running_machine *machine)
{
	vga_t *v = get_vga();
	std::memset(v->pens, 0, sizeof(v->pens));
	v->misc_output = v->feature_control = 0;
	v->seq_index = v->crtc_index = v->gc_index = 0;
	std::memset(v->seq, 0, size_t(v->svga.seq_regcount));
	std::memset(v->crtc, 0, size_t(v->svga.crtc_regcount));
	std::memset(v->gc, 0, size_t(v->svga.gc_regcount));
	std::memset(v->latch, 0, sizeof(v->latch));
	v->attr_index = v->attr_flipflop = 0;
	std::memset(v->attr, 0, sizeof(v->attr));
	v->dac_read_index = v->dac_write_index = v->dac_mask = v->dac_write_mode = v->dac_state = v->dac_dirty = 0;
	std::memset(v->dac_color, 0, sizeof(v->dac_color));
	v->cursor_blink_count = v->cursor_state = 0;
	v->last_status_time = attotime_zero;
	v->retrace = 0;
	v->reg_3c3 = 0;
	// Set before vga_cpu_interface, which installs the window and access mode these two registers
	// describe: 0xb8000 with odd/even access.
	v->gc[6] = 0x0c;   // memory map 3, 0xB8000
	v->seq[4] = 0x00;
	vga_cpu_interface(machine);
	// Assigned directly because these register writes do not pass through crtc_w. The three CRTC
	// registers receive the matching compare bits.
	v->line_compare = 0x3ff;
	v->crtc[0x18] = 0xff;
	v->crtc[7] |= 0x10;
	v->crtc[9] |= 0x40;
}

void vga_cpu_interface(running_machine *)
{
	vga_t *v = get_vga();
	// The port handlers call this at each sequencer or graphics data write. Installing handlers is
	// needed only when one of these two registers has changed.
	if (v->gc[6] == last_gc6 && v->seq[4] == last_seq4)
		return;
	last_gc6 = v->gc[6];
	last_seq4 = v->seq[4];
	static const handler_set modes[3] = {
		VGA_HANDLER_SET(vga_chain4_r, vga_chain4_w, "read_handler", "write_handler"),
		VGA_HANDLER_SET(vga_planar_r, vga_planar_w, "read_handler", "write_handler"),
		VGA_HANDLER_SET(vga_oddeven_r, vga_oddeven_w, "read_handler", "write_handler"),
	};
	// Chain-4 (bit 3) takes precedence over bit 2: 0x0e selects chain-4, 0x06 planar and 0x02
	// odd/even.
	const handler_set &set = modes[(v->seq[4] & 0x08) ? 0 : (v->seq[4] & 0x04) ? 1 : 2];
	const int map = (v->gc[6] >> 2) & 3;
	offs_t begin, end;
	window(v->gc[6], &begin, &end);
	// With a driver callback the mapping is left to it. It receives the 8-bit handlers, and the
	// code below does not run.
	if (v->intf.map_vga_memory != nullptr)
	{
		if (map == 0 && v->intf.vga_memory_bank == nullptr)
			return;
		v->intf.map_vga_memory(v->machine, begin, end, set.r8, set.w8);
		// a linear VGA's bank shows the window's part of memory
		if (v->intf.vga_memory_bank != nullptr)
			memory_set_bankptr(v->machine, v->intf.vga_memory_bank, v->memory + (begin - 0xa0000));
		return;
	}
	if (v->machine->firstcpu == nullptr)
		return;
	address_space *space = device_get_space(v->machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	if (space == nullptr)
		return;
	const int bits = space->dbits;
	if (bits != 8 && bits != 16 && bits != 32 && bits != 64)
		throw emu_fatalerror("VGA: Bus width %d not supported", bits);
	if (map == 0)
	{
		// the raw interleaved memory, byte for byte
		memory_install_bank(space, 0xa0000, 0xbffff, 0, 0, "pc_vga_bank", "pc_vga_bank");
		memory_set_bankptr(v->machine, "pc_vga_bank", v->memory);
		return;
	}
	static const offs_t windows[3][2] = { { 0xa0000, 0xaffff }, { 0xb0000, 0xb7fff }, { 0xb8000, 0xbffff } };
	// The two windows not in use are unmapped, since an earlier setting may have left handlers or
	// the bank there. Map 1 is row 0 of the table, hence map - 1.
	for (int w = 0; w < 3; w++)
		if (w != map - 1)
			memory_unmap_range(space, windows[w][0], windows[w][1], 0, 0, 1, 1, 1);
	install_set(space, begin, end, set);
}

// Gives direct access to the interleaved memory, without the latches, plane mask or wrapping that
// the handlers apply.
uint8_t *pc_vga_memory(running_machine *)
{
	return get_vga()->memory;
}

size_t pc_vga_memory_size(running_machine *)
{
	return get_vga()->vram_size;
}

/* ----- ports ----- */

uint8_t vga_port_03b0_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	return (v->misc_output & 1) ? 0xff : crtc_r(v, offset & 15);
}

void vga_port_03b0_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	if (!(v->misc_output & 1))
		crtc_w(v, offset & 15, data);
}

uint8_t vga_port_03d0_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	return (v->misc_output & 1) ? crtc_r(v, offset & 15) : 0xff;
}

void vga_port_03d0_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	if (v->misc_output & 1)
		crtc_w(v, offset & 15, data);
}

uint8_t vga_port_03c0_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	switch (offset & 15)
	{
		case 1:
			if (!v->attr_flipflop)
				return v->attr_index;
			// Only the low five index bits select a register; 21 to 31 do not exist and read 0xff.
			return (v->attr_index & 0x1f) < ATTR_COUNT ? v->attr[v->attr_index & 0x1f] : 0xff;
		case 2: return status_0(v);
		case 3: return v->reg_3c3;
		case 4: return v->seq_index;
		case 5: return v->seq_index < v->svga.seq_regcount ? v->seq[v->seq_index] : 0xff;
		case 6: return v->dac_mask;
		case 7: return v->dac_write_mode ? 3 : 0;
		case 8: return v->dac_write_index;
		case 9: return dac_data_r(v);
		case 10: return v->feature_control;
		case 12: return v->misc_output;
		case 14: return v->gc_index;
		case 15: return v->gc_index < v->svga.gc_regcount ? v->gc[v->gc_index] : 0xff;
	}
	return 0xff;
}

void vga_port_03c0_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	switch (offset & 15)
	{
		case 0:
			if (!v->attr_flipflop)
				v->attr_index = data;
			else if ((v->attr_index & 0x1f) < ATTR_COUNT)
				v->attr[v->attr_index & 0x1f] = data;
			// Toggled even if the data went to a register that does not exist, so that index and
			// data writes stay paired.
			v->attr_flipflop ^= 1;
			break;
		case 2: v->misc_output = data; break;
		case 3: v->reg_3c3 = data; break;
		case 4: v->seq_index = data; break;
		case 5:
			if (v->seq_index >= v->svga.seq_regcount)
				break;
			v->seq[v->seq_index] = data;
			vga_cpu_interface(v->machine);
			// Writing sequencer register 0 restarts the time base that input_status_1 measures
			// from.
			if (v->seq_index == 0)
				v->last_status_time = now(v);
			break;
		case 6: v->dac_mask = data; break;
		// Setting either DAC index also restarts at the first component, so an entry left half
		// done does not shift the next one.
		case 7: v->dac_read_index = data; v->dac_state = 0; v->dac_write_mode = 0; break;
		case 8: v->dac_write_index = data; v->dac_state = 0; v->dac_write_mode = 1; break;
		case 9: dac_data_w(v, data); break;
		case 14: v->gc_index = data; break;
		case 15:
			if (v->gc_index >= v->svga.gc_regcount)
				break;
			v->gc[v->gc_index] = data;
			vga_cpu_interface(v->machine);
			break;
	}
}

/* ----- memory ----- */

uint8_t vga_oddeven_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	return v->memory[wrap(v, uint64_t(offset >> 1) * 4 + (offset & 1))];
}

void vga_oddeven_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	v->memory[wrap(v, uint64_t(offset >> 1) * 4 + (offset & 1))] = data;
}

// Each group of four CPU bytes lands at the start of 16 memory bytes, so offset 5 reaches byte 17.
// vga_vga256_draw relies on the same spacing.
uint8_t vga_chain4_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	return v->memory[wrap(v, uint64_t(offset >> 2) * 16 + (offset & 3))];
}

void vga_chain4_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	v->memory[wrap(v, uint64_t(offset >> 2) * 16 + (offset & 3))] = data;
}

uint8_t vga_planar_r(address_space *, offs_t offset)
{
	vga_t *v = get_vga();
	const uint8_t *cell = &v->memory[wrap(v, uint64_t(offset) * 4)];
	// The latches load in both read modes, before the mode test, since a following vga_planar_w
	// may use them even if the guest discards the value read.
	std::memcpy(v->latch, cell, 4);
	if (!(v->gc[5] & 0x08))
		return v->latch[v->gc[4] & 3];
	// read mode 1: result bit j for pixel j (mask 0x80 >> j) of the reference colour
	const int reference = v->gc[2] & 0x0f & ~v->gc[7];
	uint8_t result = 0;
	for (int j = 0; j < 8; j++)
	{
		const int colour = colour_compare[0][j][v->latch[0]] | colour_compare[1][j][v->latch[1]] |
		                   colour_compare[2][j][v->latch[2]] | colour_compare[3][j][v->latch[3]];
		if (colour == reference)
			result |= uint8_t(1 << j);
	}
	return result;
}

void vga_planar_w(address_space *, offs_t offset, uint8_t data)
{
	vga_t *v = get_vga();
	uint8_t *cell = &v->memory[wrap(v, uint64_t(offset) * 4)];
	const uint8_t *gc = v->gc;
	const uint8_t mask = gc[8];
	for (int p = 0; p < 4; p++)
	{
		// The map mask in sequencer register 2 protects a plane completely: its byte keeps its old
		// value in all write modes.
		if (!(v->seq[2] & (1 << p)))
			continue;
		const uint8_t set_reset = (gc[0] & (1 << p)) ? 0xff : 0x00;
		uint8_t value;
		// Write mode 0 takes the CPU byte or the plane's set/reset value, 1 copies the latches, 2
		// expands data bit p to the whole byte, and 3 uses the CPU data as a further bit mask. In
		// mode 2, data 0x05 supplies 0xff to planes 0 and 2 and 0 to the others.
		switch (gc[5] & 3)
		{
			case 0: value = vga_alu(v, (gc[1] & (1 << p)) ? set_reset : data, v->latch[p], mask); break;
			case 1: value = v->latch[p]; break;
			case 2: value = vga_alu(v, (data & (1 << p)) ? 0xff : 0x00, v->latch[p], mask); break;
			default: value = vga_alu(v, set_reset, v->latch[p], uint8_t(data & mask)); break;
		}
		cell[p] = value;
	}
}

/* ----- display ----- */

pc_vga_draw_proc pc_vga_choosevideomode(running_machine *machine, int *width, int *height, void *)
{
	if (vga == nullptr || vga->machine != machine)
		return nullptr;   // a machine without its VGA draws nothing
	vga_t *v = vga;
	const uint8_t *cr = v->crtc;
	// CRTC register 0x17 bit 7 clear holds the CRTC in reset, so there is no picture to draw.
	if (!(cr[0x17] & 0x80))
		return nullptr;
	// DAC writes only mark the palette; the copy is made here once per frame. Six-bit components
	// are scaled by 4, so 0x3f becomes 252.
	if (v->dac_dirty)
	{
		if (machine->palette != nullptr)
			for (uint32_t i = 0; i < 256; i++)
			{
				const uint8_t *c = &v->dac_color[i * 3];
				const uint32_t r = (c[0] & 0x3f) * 4, g = (c[1] & 0x3f) * 4, b = (c[2] & 0x3f) * 4;
				palette_set_entry_color(machine->palette, i, 0xff000000 | (r << 16) | (g << 8) | b);
			}
		v->dac_dirty = 0;
	}
	const uint8_t *ar = v->attr;
	for (int i = 0; i < 16; i++)
	{
		// With register 0x10 bit 7 set, register 0x14 supplies the upper four bits: 3 and a
		// palette entry of 5 give 0x35. Otherwise it supplies only bits 6-7, and the entry gives
		// the lower six.
		const uint32_t index = (ar[0x10] & 0x80) ? (uint32_t(ar[0x14] & 0x0f) << 4) | (ar[i] & 0x0f)
		                                         : (uint32_t((ar[0x14] >> 2) & 3) << 6) | (ar[i] & 0x3f);
		v->pens[i] = uint16_t(machine->pens != nullptr ? machine->pens[index] : index);
	}
	// The SVGA hook is asked first. A null answer means a standard mode, which the code below
	// works out.
	if (v->svga.choosevideomode != nullptr)
		if ((v->svga_draw = v->svga.choosevideomode(v->seq, v->crtc, v->gc, width, height)) != nullptr)
			return vga_svga_draw;
	const int columns = cr[1] + 1;
	if (v->gc[6] & 0x01)
	{
		*height = graphics_lines(cr);
		// Two columns make one group of eight pixels in 256-colour mode, so 80 columns give a
		// width of 320 instead of 640.
		if (v->gc[5] & 0x40)
		{
			*width = (columns >> 1) * 8;
			return vga_vga256_draw;
		}
		*width = columns * 8;
		return vga_planar16_draw;
	}
	const int lines = vertical_display_end(cr) + 1;
	*height = (cr[9] & 0x80) ? lines >> 1 : lines;
	*width = columns * ((v->seq[1] & 0x01) ? 8 : 9);
	return vga_text_draw;
}

void pc_vga_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 256; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000);
}

void pc_vga_video_start(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 60), nullptr, 0, vga_timer, __FILE__, __LINE__,
	                  "vga_timer");
	pc_video_start(machine, nullptr, pc_vga_choosevideomode, 0);
}

// Tests for the VGA first because pc_vga_reset raises a fatal error when none was created.
void pc_vga_video_reset(running_machine *machine)
{
	if (vga != nullptr && vga->machine == machine)
		pc_vga_reset(machine);
}

/* ----- the whole-frame update ----- */

namespace {

struct pc_video_state
{
	pc_video_get_update_proc get_update;
	void *crtc;
	int32_t width, height;   // the last frame's size clamped to the screen, -1 before the first
};

pc_video_state pc_video;

} // anonymous namespace

void *pc_video_start(running_machine *machine, const void *, pc_video_get_update_proc get_update, size_t)
{
	// The size of -1 cannot match a real frame, so the first update sets the visible area and
	// clears the bitmap.
	pc_video.get_update = get_update;
	pc_video.crtc = nullptr;
	pc_video.width = -1;
	pc_video.height = -1;
	machine->generic.tmpbitmap = nullptr;
	machine->generic.videoram_size = 0;
	state_register_postload_callback(machine, pc_video_postload, nullptr);
	return nullptr;
}

uint32_t pc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	int width = 0, height = 0;
	if (pc_video.get_update == nullptr)
		return 0;
	const pc_video_draw_proc draw = pc_video.get_update(screen->machine, &width, &height, pc_video.crtc);
	// With no routine to run, the bitmap keeps what it held.
	if (draw == nullptr)
		return 0;
	// The bitmap is cleared on a size change because the renderers write only their own area and
	// would leave parts of the old picture around it.
	if (width != pc_video.width || height != pc_video.height)
	{
		pc_video.width = std::min(width, video_screen_get_width(screen));
		pc_video.height = std::min(height, video_screen_get_height(screen));
		// Sizes of 100 or less in either direction, which a guest can produce while it is still
		// programming the registers, leave the visible area as it was.
		if (pc_video.width > 100 && pc_video.height > 100)
			video_screen_set_visarea(screen, 0, pc_video.width - 1, 0, pc_video.height - 1);
		bitmap_fill_rect(bitmap, cliprect, 0);
	}
	draw(bitmap, pc_video.crtc);
	return 0;
}

// A loaded state may hold another video mode, so the size is forgotten and the next update sets
// the screen up again.
void pc_video_postload(running_machine *, void *)
{
	pc_video.width = -1;
	pc_video.height = -1;
}

// clang-format off
MCONFIG_START(pcvideo_vga)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(720, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 479)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(pc_vga_palette_init)
	MCONFIG_VIDEO_START(pc_vga_video_start)
	MCONFIG_VIDEO_RESET(pc_vga_video_reset)
	MCONFIG_VIDEO_UPDATE(pc_video_update)
MCONFIG_END
// clang-format on
