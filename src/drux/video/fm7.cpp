// fm7.cpp - the FM-7 family's sub system: the sub CPU's maps, the video
// RAM with its plane blocking and scroll offsets, the display registers,
// the digital and analog palettes, the FM-77AV's sub ROM and character ROM
// banks, its vertical-sync flag, the main CPU's MMR views of the sub
// system, the drawing ALU with its line drawer, and the screen update.
//
// Video RAM: two pages (0x0000, 0xC000) of three 0x4000-byte planes (blue,
// red, green). 640 x 200: 80 bytes a row per plane, bit 7 leftmost, pen
// G x 4 + R x 2 + B. 320 x 200: each plane is two 0x2000 halves of 40-byte
// rows, and the two pages together give four bits per component, pen 8 +
// G x 256 + R x 16 + B.
//
// The redraw turns each plane byte into eight 0/1 lanes through one table
// and combines the planes lane by lane with shifts and ORs, a form the
// compiler keeps in vector registers: about 25 us a 640 x 200 frame and
// 110 us a 320 x 200 one (twelve planes) on the development machine.
// Packing a byte column into one 64-bit word and taking the pixels out of
// it cost 90 us a 640 frame; a loop over the twelve planes per pixel 220 us
// a 320 frame.
#include "drux/drivers/fm7.h"

#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// spread[v][k]: bit 7 - k of v, pixel k of a plane byte.
struct spread_table
{
	// Lanes have the width of an output pixel, and draw_320 shifts them left by up to 11 places
	// before combining them.
	uint16_t lane[256][8];
	constexpr spread_table() : lane()
	{
		// Row 0x05, for example, has bits 2 and 0 set, so its lanes 5 and 7 are 1 and the others
		// 0.
		for (int v = 0; v < 256; v++)
			for (int k = 0; k < 8; k++)
				lane[v][k] = uint16_t((v >> (7 - k)) & 1);
	}
};
constexpr spread_table spread;
static_assert(spread.lane[0x80][0] == 1 && spread.lane[0x80][1] == 0 && spread.lane[0x01][7] == 1, "lane order");


// One sixtieth of a second, the frame period given to the screen at each mode write.
constexpr attoseconds_t FRAME_ATTOSECONDS = 16666666666666666LL;
constexpr attoseconds_t VSYNC_HIGH_ATTOSECONDS = 510000000000000LL;   // 0.51 ms

// Regions and RAM the views reach, found once at video start.
struct view_memory
{
	uint8_t *maincpu = nullptr;
	uint8_t *subsyscg = nullptr;
	uint8_t *subsys[4] = {};
};
// Shared by the register handlers and refilled by fm7_video_start, which must run before any of
// them. The character and sub ROM pointers are null when their region is absent, so their users
// test them first.
view_memory mem;

inline fm7_state *state_of(address_space *space) { return fm7_state_of(space->machine); }

/* ----- the drawing ALU ----- */

// Pixels (one bit each, bit 7 leftmost) of the three plane bytes that match
// an enabled compare entry; disabled planes match anything.
uint8_t alu_compare(const fm77av_alu_state &alu, const uint8_t plane[3])
{
	uint8_t result = 0;
	for (int e = 0; e < 8; e++)
	{
		// Bit 7 of an entry switches it off; bits 0-2 give the wanted blue, red and green. Entry
		// 0x02 against the plane bytes 0xf0, 0xcc, 0xaa gives 0x0f & 0xcc & 0x55 = 0x04: only
		// pixel 5 is pure red.
		const uint8_t entry = alu.compare_data[e];
		if (entry & 0x80)
			continue;
		uint8_t match = 0xff;
		for (int n = 0; n < 3; n++)
			if (!(alu.bank_disable & (1 << n)))
				match &= (entry & (1 << n)) ? plane[n] : uint8_t(~plane[n]);
		// Entries are alternatives, so a pixel counts when one or more of them match. With all
		// eight switched off the result is 0.
		result |= match;
	}
	return result;
}

// One operation on the three planes of the page of video RAM address a
// (page base + sub address).
void alu_operate(fm7_state *s, uint32_t a)
{
	fm77av_alu_state &alu = s->alu;
	// The page is recovered from the address, because callers add 0xc000 for the second one. The
	// mask in the next step then drops the plane bits: 0x4123 with a zero scroll offset becomes
	// 0x0123, and the operation reaches that byte in all three planes, whichever plane was
	// addressed.
	const int page = a < 0xc000 ? 0 : 1;
	const uint32_t j = (a + s->video.vram_offset[page]) & 0x3fff;
	uint8_t *base = s->av_vram + (page ? 0xc000 : 0) + j;
	// Copies are taken before anything is stored, so the comparison sees all three planes as they
	// were.
	const uint8_t old[3] = { base[0], base[0x4000], base[0x8000] };
	const int op = alu.command & 7;

	// The result is kept in the state because the CPU can read it back at register 3. Operation 7
	// is the comparison alone and leaves the video RAM unchanged; the other operations compare
	// only when command bit 6 makes the write conditional.
	if (op == 7 || (alu.command & 0x40))
		alu.compare_result = alu_compare(alu, old);
	if (op == 7)
		return;

	const uint8_t m = alu.mask;
	for (int n = 0; n < 3; n++)
	{
		if (alu.bank_disable & (1 << n))
			continue;
		const uint8_t v = old[n];
		// The plane's bit of the logical colour is widened to eight pixels: colour 5 gives 0xff
		// for blue and green and 0x00 for red.
		const uint8_t c = (alu.logical_colour & (1 << n)) ? 0xff : 0x00;
		uint8_t result;
		switch (op)
		{
			case 0: result = c; break;
			case 1: result = 0; break;
			case 2: result = v | c; break;
			case 3: result = v & c; break;
			case 4: result = v ^ c; break;
			case 5: result = uint8_t(~v); break;
			default: result = alu.tile[n]; break;
		}
		// A set mask bit protects its pixel. With v = 0x00, result = 0xff and m = 0x7f, only the
		// leftmost pixel changes and r is 0x80.
		uint8_t r = uint8_t((v & m) | (result & ~m));
		if (alu.command & 0x40)
		{
			// Command bit 5 selects the pixels that did not match. With v = 0x00, r = 0xff and a
			// compare result of 0xf0, 0xf0 is stored, or 0x0f when inverted; unselected pixels get
			// their old value back.
			const uint8_t cr = (alu.command & 0x20) ? uint8_t(~alu.compare_result) : alu.compare_result;
			r = uint8_t((r & cr) | (v & ~cr));
		}
		base[n * 0x4000] = r;
	}
}

// Ends the busy time begun by alu_draw_line; until then fm77av_video_flags_r shows bit 4 low.
TIMER_CALLBACK(alu_task_end_callback)
{
	fm7_state_of(machine)->alu.busy = 0;
}

// Draws the line (x0, y0) - (x1, y1), one operation per point.
void alu_draw_line(running_machine *machine, fm7_state *s)
{
	fm77av_alu_state &alu = s->alu;
	// The pixels are all drawn at once, within the register write; busy only imitates the time
	// taken, until the timer at the end clears it.
	alu.busy = 1;
	const int x0 = alu.x0, y0 = alu.y0, x1 = alu.x1, y1 = alu.y1;
	const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
	const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
	const int sx = x1 < x0 ? -1 : 1;
	const int sy = y1 < y0 ? -1 : 1;
	const uint32_t width = s->video.mode320 ? 40 : 80;
	const uint32_t page = s->video.active_page ? 0xc000 : 0;
	// The start value of last lies outside the 14-bit address range, so the first point is always
	// counted as a new byte.
	uint32_t count = 0, last = ~0u;

	auto plot = [&](int x, int y) {
		// line_address counts words, hence the doubling. With it at 0, point (10, 3) in the 640
		// mode is byte 1 + 3 x 80 = 241.
		const uint32_t address = ((uint32_t(x) >> 3) + uint32_t(y) * width + alu.line_address * 2u) & 0x3fff;
		if (alu.command & 0x80)
		{
			// Leaves just the one pixel unprotected: x = 10 gives 0xdf. The CPU's own mask
			// register is overwritten, so it holds the last point's mask after the line.
			alu.mask = uint8_t(~(0x80 >> (x & 7)));
			alu_operate(s, address + page);
		}
		// Counts changes of byte address, not pixels, as the measure for the busy time: a full
		// 640-pixel row makes 80, and 80 >> 4 gives 5 us. Counting goes on even when command bit 7
		// is clear and nothing is drawn.
		if (address != last)
			count++;
		last = address;
	};

	if (dx == 0 && dy == 0)
	{
		plot(x0, y0);
		// A single point is given no busy time; the timer is still started, with a zero delay, to
		// clear the flag.
		count = 0;
	}
	else if (dy == 0)
		for (int x = x0;; x += sx)
		{
			// Plotting before the end test draws both end points, and the loop also works
			// leftwards with sx = -1.
			plot(x, y0);
			if (x == x1)
				break;
		}
	else if (dx == 0)
		for (int y = y0;; y += sy)
		{
			plot(x0, y);
			if (y == y1)
				break;
		}
	else
	{
		// Bresenham along the longer axis; the shorter one steps when the
		// error term goes negative.
		const bool steep = dx < dy;
		const int major_d = steep ? dy : dx, minor_d = steep ? dx : dy;
		const int major_s = steep ? sy : sx, minor_s = steep ? sx : sy;
		const int major_end = steep ? y1 : x1;
		// Starting at half the major distance centres the steps. From (0, 0) to (5, 2), e starts
		// at 2 and the points are (0,0), (1,0), (2,1), (3,1), (4,2), (5,2).
		int major = steep ? y0 : x0, minor = steep ? x0 : y0, e = major_d >> 1;
		for (;;)
		{
			if (steep)
				plot(minor, major);
			else
				plot(major, minor);
			if (major == major_end)
				break;
			e -= minor_d;
			if (e < 0)
			{
				// One correction is enough: minor_d never exceeds major_d, so e is back in the
				// range 0 to major_d - 1.
				e += major_d;
				minor += minor_s;
			}
			major += major_s;
		}
	}

	// A second line while one is pending gets a timer of its own; the first
	// to fire clears busy.
	timer_call_once(machine, attotime_make(0, attoseconds_t(count >> 4) * (ATTOSECONDS_PER_SECOND / 1000000)),
	                nullptr, 0, alu_task_end_callback, __FILE__, __LINE__, "fm77av_alu_task_end");
}

/* ----- CPU access to the video RAM ----- */

inline uint8_t *vram_byte(fm7_state *s, offs_t a)
{
	const fm7_video_state &v = s->video;
	const uint32_t base = v.active_page ? 0xc000 : 0;
	const uint32_t o = v.vram_offset[v.active_page ? 1 : 0];
	// Scrolling wraps inside one plane, or inside one 0x2000 half in the 320 mode, so the upper
	// address bits are put back unscrolled. With offset 0x50, address 0x3fff becomes 0x004f in the
	// 640 mode and 0x204f in the 320 mode.
	const uint32_t i = v.mode320 ? (((a + o) & 0x1fff) | (a & 0xe000)) : (((a + o) & 0x3fff) | (a & 0xc000));
	return s->av_vram + base + i;
}

// Multipage bits 0-2 block CPU access to blue, red and green: an address from 0x4000 to 0x7fff
// shifts down to 1 and tests bit 1. The display has its own bits, tested in shown().
inline bool plane_blocked(const fm7_state *s, offs_t a) { return (s->video.multipage >> (a >> 14)) & 1; }

inline uint8_t vram_read(fm7_state *s, offs_t a)
{
	if (plane_blocked(s, a))
		return 0xff;
	// While command bit 7 is set, a read also performs the drawing operation at its address, and
	// the byte returned is the one left afterwards. A blocked plane returns before this, so it
	// triggers nothing.
	if (s->alu.command & 0x80)
		alu_operate(s, (s->video.active_page ? 0xc000 : 0) + a);
	return *vram_byte(s, a);
}

inline void vram_write(fm7_state *s, offs_t a, uint8_t data)
{
	if (plane_blocked(s, a))
		return;
	// With the ALU on, the written byte is discarded: the address alone says where to draw, and
	// the ALU registers say what.
	if (s->alu.command & 0x80)
		alu_operate(s, (s->video.active_page ? 0xc000 : 0) + a);
	else
		*vram_byte(s, a) = data;
}

void log_unmapped_read(offs_t o) { logerror("Unmapped read from sub CPU port 0xd%03x via MMR banking\n", unsigned(o)); }

void log_unmapped_write(offs_t o, uint8_t data)
{
	logerror("Unmapped write of 0x%02x to sub CPU port 0xd%03x via MMR banking\n", data, unsigned(o));
}

/* ----- the screen ----- */

// 0xFF for a plane shown, 0 for one blanked by the multipage register.
inline uint8_t shown(const fm7_video_state &v, int plane) { return (v.multipage & (0x10 << plane)) ? 0 : 0xff; }

// The byte columns of a row of that many that lie inside the clip.
inline int byte_columns(const rectangle *clip, int columns)
{
	// A clip ending at x = 319 gives 40 of the 80 columns; one reaching the row's right edge gives
	// them all.
	return clip->max_x + 1 >= columns * 8 ? columns : (clip->max_x + 1) / 8;
}

void draw_640(const fm7_state *s, bitmap_t *bitmap, const rectangle *clip)
{
	const fm7_video_state &v = s->video;
	const uint8_t *page = s->av_vram + (v.display_page ? 0xc000 : 0);
	// The blanking masks are worked out once a frame and ANDed into each plane byte, so a hidden
	// plane adds only zeros to the pen without a branch in the loop.
	const uint8_t keep_b = shown(v, 0), keep_r = shown(v, 1), keep_g = shown(v, 2);
	const int columns = byte_columns(clip, 80);
	for (int y = clip->min_y; y <= clip->max_y && y < 200; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		const uint32_t first = v.vram_offset[0] + uint32_t(y) * 80;
		for (int c = 0; c < columns; c++)
		{
			// The mask is applied per column, not per row, because a scrolled row can pass the
			// plane's end in its middle and go on at the plane's start.
			const uint32_t i = (first + uint32_t(c)) & 0x3fff;
			const uint16_t *b = spread.lane[page[i] & keep_b];
			const uint16_t *r = spread.lane[page[0x4000 + i] & keep_r];
			const uint16_t *g = spread.lane[page[0x8000 + i] & keep_g];
			// Blue and green set with red clear, for example, make pen 1 + 4 = 5.
			uint16_t *out = row + c * 8;
			for (int k = 0; k < 8; k++)
				out[k] = uint16_t(b[k] | r[k] << 1 | g[k] << 2);
		}
	}
}

void draw_320(const fm7_state *s, bitmap_t *bitmap, const rectangle *clip)
{
	const fm7_video_state &v = s->video;
	const uint8_t *vram = s->av_vram;
	const uint8_t keep_b = shown(v, 0), keep_r = shown(v, 1), keep_g = shown(v, 2);
	const int columns = byte_columns(clip, 40);
	for (int y = clip->min_y; y <= clip->max_y && y < 200; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		// Each page scrolls by its own offset, so the two indexes are kept apart and wrapped
		// separately, within 0x2000 bytes; 200 rows of 40 bytes take 8000 of those 8192.
		const uint32_t first0 = v.vram_offset[0] + uint32_t(y) * 40;
		const uint32_t first1 = v.vram_offset[1] + uint32_t(y) * 40;
		for (int c = 0; c < columns; c++)
		{
			const uint32_t i0 = (first0 + uint32_t(c)) & 0x1fff;
			const uint32_t i1 = (first1 + uint32_t(c)) & 0x1fff;
			// by pen bit: blue 0-3, red 4-7, green 8-11
			const uint16_t *b0 = spread.lane[vram[0xe000 + i1] & keep_b], *b1 = spread.lane[vram[0xc000 + i1] & keep_b];
			// Page 0 holds the two high bits of each component and page 1 the two low ones; within
			// a page the first half is the higher bit. A pixel set only at 0x4000 + i0 is red bit
			// 3, pen 8 + 0x80 = 136.
			const uint16_t *b2 = spread.lane[vram[0x2000 + i0] & keep_b], *b3 = spread.lane[vram[0x0000 + i0] & keep_b];
			const uint16_t *r0 = spread.lane[vram[0x12000 + i1] & keep_r], *r1 = spread.lane[vram[0x10000 + i1] & keep_r];
			const uint16_t *r2 = spread.lane[vram[0x6000 + i0] & keep_r], *r3 = spread.lane[vram[0x4000 + i0] & keep_r];
			const uint16_t *g0 = spread.lane[vram[0x16000 + i1] & keep_g], *g1 = spread.lane[vram[0x14000 + i1] & keep_g];
			const uint16_t *g2 = spread.lane[vram[0xa000 + i0] & keep_g], *g3 = spread.lane[vram[0x8000 + i0] & keep_g];
			uint16_t *out = row + c * 8;
			for (int k = 0; k < 8; k++)
				out[k] = uint16_t(8 + (b0[k] | b1[k] << 1 | b2[k] << 2 | b3[k] << 3 | r0[k] << 4 | r1[k] << 5 |
				                       r2[k] << 6 | r3[k] << 7 | g0[k] << 8 | g1[k] << 9 | g2[k] << 10 | g3[k] << 11));
		}
	}
}

} // namespace

/* ----- sub-side registers ----- */

static uint8_t fm7_vram_r(address_space *space, offs_t offset) { return vram_read(state_of(space), offset); }

static void fm7_vram_w(address_space *space, offs_t offset, uint8_t data) { vram_write(state_of(space), offset, data); }

// The access itself is the switch: a read turns the display on and a write turns it off, whatever
// the data.
static uint8_t fm7_crt_r(address_space *space, offs_t)
{
	state_of(space)->video.crt_enable = 1;
	return 0xff;
}

static void fm7_crt_w(address_space *space, offs_t, uint8_t) { state_of(space)->video.crt_enable = 0; }

static uint8_t fm7_vram_access_r(address_space *, offs_t) { return 0xff; }

static void fm7_vram_access_w(address_space *, offs_t, uint8_t) {}

static void fm7_vram_offset_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	fm7_video_state &v = s->video;
	// Each page has its own scroll offset, and the active page, not the displayed one, decides
	// which is written. The high byte keeps six bits, so the offset stays below 0x4000. Without
	// the fine setting the low byte moves in steps of 32: 0x5a is stored as 0x40.
	uint16_t &o = v.vram_offset[v.active_page ? 1 : 0];
	if (offset == 0)
		o = uint16_t((o & 0xc0ff) | (data & 0x3f) << 8);
	else if (s->machine_type == FM7_TYPE_FM77AV && v.fine_offset)
		o = uint16_t((o & 0xff00) | data);
	else
		o = uint16_t((o & 0xff00) | (data & 0xe0));
}

// The offset counts from 0xd410. Reads change nothing in the ALU; tiles and line coordinates can't
// be read back and give 0xff.
static uint8_t fm77av_alu_r(address_space *space, offs_t offset)
{
	const fm77av_alu_state &alu = state_of(space)->alu;
	switch (offset)
	{
		case 0x00:
			logerror("ALU: read from command register (%02x)\n", alu.command);
			return alu.command;
		case 0x01:
			logerror("ALU: read from logical colour\n");
			return alu.logical_colour;
		case 0x02:
			logerror("ALU: read from mask register\n");
			return alu.mask;
		case 0x03:
			logerror("ALU: read from compare data register (%02x)\n", alu.compare_result);
			return alu.compare_result;
		case 0x0b:
			logerror("ALU: read from bank disable register\n");
			return 0xf7;
		default:
			logerror("ALU: read from invalid register 0x%02x\n", unsigned(offset));
			return 0xff;
	}
}

static void fm77av_alu_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	fm77av_alu_state &alu = s->alu;
	switch (offset)
	{
		case 0x00:
			alu.command = data;
			logerror("ALU: write to command register - %02x\n", data);
			break;
		case 0x01:
			alu.logical_colour = data & 7;
			logerror("ALU: write to logical colour - %02x\n", data);
			break;
		case 0x02:
			alu.mask = data;
			logerror("ALU: write to mask register - %02x\n", data);
			break;
		case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0a:
			alu.compare_data[offset - 3] = data;
			logerror("ALU: write to compare register %i - %02x\n", int(offset - 3), data);
			break;
		case 0x0b: alu.bank_disable = data & 7; break;
		case 0x0c: case 0x0d: case 0x0e: alu.tile[offset - 0x0c] = data; break;
		// Wide registers arrive as two bytes, each replacing its own half. Here 13 bits are kept,
		// so the doubled line address stays below 0x4000; x coordinates keep 10 bits and y
		// coordinates 9.
		case 0x10: alu.line_address = uint16_t((alu.line_address & 0x00ff) | (data & 0x1f) << 8); break;
		case 0x11: alu.line_address = uint16_t((alu.line_address & 0x1f00) | data); break;
		case 0x12: alu.line_style = uint16_t((alu.line_style & 0x00ff) | data << 8); break;
		case 0x13: alu.line_style = uint16_t((alu.line_style & 0xff00) | data); break;
		case 0x14: alu.x0 = uint16_t((alu.x0 & 0x00ff) | (data & 3) << 8); break;
		case 0x15: alu.x0 = uint16_t((alu.x0 & 0x0300) | data); break;
		case 0x16: alu.y0 = uint16_t((alu.y0 & 0x00ff) | (data & 1) << 8); break;
		case 0x17: alu.y0 = uint16_t((alu.y0 & 0x0100) | data); break;
		case 0x18: alu.x1 = uint16_t((alu.x1 & 0x00ff) | (data & 3) << 8); break;
		case 0x19: alu.x1 = uint16_t((alu.x1 & 0x0300) | data); break;
		case 0x1a: alu.y1 = uint16_t((alu.y1 & 0x00ff) | (data & 1) << 8); break;
		case 0x1b:
			alu.y1 = uint16_t((alu.y1 & 0x0100) | data);
			// Writing the low byte of y1 starts the line, so the other coordinates, the colour and
			// the command must be set beforehand.
			alu_draw_line(space->machine, s);
			break;
		default:
			logerror("ALU: write 0x%02x to invalid register 0x%02x\n", data, unsigned(offset));
			break;
	}
}

static uint8_t fm77av_video_flags_r(address_space *space, offs_t)
{
	fm7_state *s = state_of(space);
	// The flags are active low: each condition clears its bit and unused bits read 1. In vertical
	// blanking with the ALU busy, vsync low and no sub reset recorded, the value is 0x6a.
	uint8_t data = 0xff;
	if (video_screen_get_vblank(space->machine->primary_screen))
		data &= 0x7f;
	if (s->alu.busy)
		data &= 0xef;
	if (!s->video.vsync_flag)
		data &= 0xfb;
	if (!s->video.sub_reset_flag)
		data &= 0xfe;
	return data;
}

static void fm77av_video_flags_w(address_space *space, offs_t, uint8_t data)
{
	fm7_video_state &v = state_of(space)->video;
	// One write sets all these fields together, so a caller changing one must repeat the rest.
	// 0x62 selects character bank 2, at 0x1000 in the region, makes the second page both active
	// and displayed, and turns fine scrolling off.
	v.cg_bank = data & 3;
	if (mem.subsyscg != nullptr)
		memory_set_bankptr(space->machine, "bank20", mem.subsyscg + v.cg_bank * 0x800);
	// The flags keep their bit's own value, such as 0x04 or 0x20, and are tested only for zero or
	// not.
	v.fine_offset = data & 0x04;
	v.active_page = data & 0x20;
	v.display_page = data & 0x40;
	v.nmi_mask = data & 0x80;
}

/* ----- sub CPU maps: earlier entries win where they overlap ----- */

// clang-format off
ADDRESS_MAP_START(fm7_sub_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xbfff) AM_READWRITE(fm7_vram_r, fm7_vram_w)
	AM_RANGE(0xc000, 0xcfff) AM_RAM
	AM_RANGE(0xd000, 0xd37f) AM_RAM
	AM_RANGE(0xd380, 0xd3ff) AM_RAM AM_BASE_MEMBER(fm7_state, shared_ram)
	AM_RANGE(0xd400, 0xd401) AM_READ(fm7_sub_keyboard_r)
	AM_RANGE(0xd402, 0xd402) AM_READ(fm7_cancel_ack)
	AM_RANGE(0xd403, 0xd403) AM_READ(fm7_sub_beeper_r)
	AM_RANGE(0xd404, 0xd404) AM_READ(fm7_attn_irq_r)
	AM_RANGE(0xd408, 0xd408) AM_READWRITE(fm7_crt_r, fm7_crt_w)
	AM_RANGE(0xd409, 0xd409) AM_READWRITE(fm7_vram_access_r, fm7_vram_access_w)
	AM_RANGE(0xd40a, 0xd40a) AM_READWRITE(fm7_sub_busyflag_r, fm7_sub_busyflag_w)
	AM_RANGE(0xd40e, 0xd40f) AM_WRITE(fm7_vram_offset_w)
	AM_RANGE(0xd800, 0xffff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(fm77av_sub_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xc000, 0xcfff) AM_RAM AM_REGION("maincpu", 0x1c000)
	AM_RANGE(0xd000, 0xd37f) AM_RAM AM_REGION("maincpu", 0x1d000)
	AM_RANGE(0xd410, 0xd42b) AM_READWRITE(fm77av_alu_r, fm77av_alu_w)
	AM_RANGE(0xd430, 0xd430) AM_READWRITE(fm77av_video_flags_r, fm77av_video_flags_w)
	AM_RANGE(0xd431, 0xd432) AM_READWRITE(fm77av_key_encoder_r, fm77av_key_encoder_w)
	AM_RANGE(0xd500, 0xd7ff) AM_RAM AM_REGION("maincpu", 0x1d500)
	AM_RANGE(0xd800, 0xdfff) AM_READ_BANK("bank20")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank21")
	AM_INCLUDE(fm7_sub_mem)
ADDRESS_MAP_END
// clang-format on

/* ----- main-side registers ----- */

void fm7_multipage_w(address_space *space, offs_t, uint8_t data) { state_of(space)->video.multipage = data & 0x77; }

uint8_t fm7_palette_r(address_space *space, offs_t offset) { return state_of(space)->video.palette_reg[offset & 7]; }

// Data bit 0 is blue, bit 1 red and bit 2 green, as in the pen numbers; 6 makes yellow,
// 0xffffff00. Just pens 0-7 are changed, the ones draw_640 produces.
void fm7_palette_w(address_space *space, offs_t offset, uint8_t data)
{
	state_of(space)->video.palette_reg[offset & 7] = data & 7;
	const uint32_t colour = 0xff000000u | ((data & 2) ? 0xff0000u : 0) | ((data & 4) ? 0x00ff00u : 0) |
	                        ((data & 1) ? 0x0000ffu : 0);
	palette_set_entry_color(space->machine->palette, offset & 7, colour);
}

void fm77av_analog_palette_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_video_state &v = state_of(space)->video;
	const uint16_t i = v.analog_index;
	switch (offset)
	{
		// The 12-bit index is written in two parts and stays put afterwards, so one entry's three
		// components can follow without setting it again. The index writes return early, since
		// they change no colour.
		case 0: v.analog_index = uint16_t((i & 0x0ff) | (data & 0x0f) << 8); return;
		case 1: v.analog_index = uint16_t((i & 0xf00) | data); return;
		case 2: v.analog_blue[i] = uint8_t(data << 4); break;
		case 3: v.analog_red[i] = uint8_t(data << 4); break;
		case 4: v.analog_green[i] = uint8_t(data << 4); break;
		default: return;
	}
	// The first eight pens belong to the digital palette, hence the 8. With index 0x123, writing
	// 0x0f to red stores 0xf0 and updates pen 0x12b with the components already held.
	palette_set_entry_color(space->machine->palette, 8u + i,
	                        0xff000000u | uint32_t(v.analog_red[i]) << 16 | uint32_t(v.analog_green[i]) << 8 |
	                            v.analog_blue[i]);
}

uint8_t fm77av_sub_modestatus_r(address_space *space, offs_t)
{
	const fm7_video_state &v = state_of(space)->video;
	// Bit 1 is high outside vertical blanking and bit 0 while the vsync flag is high. In the 320
	// mode during display, with vsync low, the result is 0xbc + 0x40 + 0x02 = 0xfe.
	uint8_t data = 0xbc;
	if (v.mode320)
		data |= 0x40;
	if (!video_screen_get_vblank(space->machine->primary_screen))
		data |= 0x02;
	if (v.vsync_flag)
		data |= 0x01;
	return data;
}

void fm77av_sub_modestatus_w(address_space *space, offs_t, uint8_t data)
{
	fm7_video_state &v = state_of(space)->video;
	// The flag chooses the drawing routine and how CPU addresses wrap, so the screen has to be
	// resized along with it; the 200 lines and the frame period stay the same.
	v.mode320 = data & 0x40;
	const int width = v.mode320 ? 320 : 640;
	rectangle visarea;
	visarea.min_x = 0;
	visarea.max_x = width - 1;
	visarea.min_y = 0;
	visarea.max_y = 199;
	video_screen_configure(space->machine->primary_screen, width, 200, &visarea, FRAME_ATTOSECONDS);
}

void fm77av_sub_bank_w(address_space *space, offs_t, uint8_t data)
{
	static const char *const messages[4] = { "VID: Sub ROM Type C selected\n", "VID: Sub ROM Type A selected\n",
		                                     "VID: Sub ROM Type B selected\n", "VID: Sub ROM CG selected\n" };
	fm7_state *s = state_of(space);
	fm7_video_state &v = s->video;
	// Selecting the current ROM again must not reset the sub CPU, so only a change of the low two
	// bits goes further.
	if ((data & 3) == (v.sub_rom_select & 3))
		return;
	const int type = data & 3;
	// If the region is absent the bank keeps its former pointer, but the reset below still takes
	// place.
	if (mem.subsys[type] != nullptr)
		memory_set_bankptr(space->machine, "bank21", mem.subsys[type]);
	logerror("%s", messages[type]);
	// The sub CPU has to restart from the newly selected ROM. It comes up marked busy and no
	// longer halted, so the main CPU's views are closed until it is halted again.
	cpu_queue_input_line(s->subcpu, RESET_LINE, PULSE_LINE);
	s->subcpu_busy = 0x80;
	s->subcpu_halted = 0;
	v.sub_reset_flag = 1;
	v.sub_rom_select = data;
}

/* ----- the main CPU's MMR views of the sub system ----- */

#define FM7_VRAM_VIEW(k, n) \
	uint8_t fm7_vram##k##_r(address_space *space, offs_t offset) \
	{ \
		fm7_state *s = state_of(space); \
		return s->subcpu_halted ? vram_read(s, (n) * 0x1000 + offset) : 0xff; \
	} \
	void fm7_vram##k##_w(address_space *space, offs_t offset, uint8_t data) \
	{ \
		fm7_state *s = state_of(space); \
		if (s->subcpu_halted) \
			vram_write(s, (n) * 0x1000 + offset, data); \
	}
// The second argument is the 4 KB block: view 5 at offset 0x123 reaches sub address 0x5123, in the
// red plane. The views share vram_read and vram_write, so plane blocking, scrolling and the ALU
// act as for the sub CPU.
FM7_VRAM_VIEW(0, 0) FM7_VRAM_VIEW(1, 1) FM7_VRAM_VIEW(2, 2) FM7_VRAM_VIEW(3, 3)
FM7_VRAM_VIEW(4, 4) FM7_VRAM_VIEW(5, 5) FM7_VRAM_VIEW(6, 6) FM7_VRAM_VIEW(7, 7)
FM7_VRAM_VIEW(8, 8) FM7_VRAM_VIEW(9, 9) FM7_VRAM_VIEW(A, 10) FM7_VRAM_VIEW(B, 11)
#undef FM7_VRAM_VIEW

uint8_t fm7_console_ram_banked_r(address_space *space, offs_t offset)
{
	// The same region bytes back 0xc000-0xcfff in fm77av_sub_mem, so both CPUs see one console
	// RAM. The main CPU gets it only while the sub CPU is halted.
	return state_of(space)->subcpu_halted ? mem.maincpu[0x1c000 + (offset & 0xfff)] : 0xff;
}

void fm7_console_ram_banked_w(address_space *space, offs_t offset, uint8_t data)
{
	if (state_of(space)->subcpu_halted)
		mem.maincpu[0x1c000 + (offset & 0xfff)] = data;
}

uint8_t fm7_sub_ram_ports_banked_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	if (!s->subcpu_halted)
		return 0xff;
	// Offsets stand for 0xd000-0xdfff of the sub CPU. RAM, shared RAM and character ROM are sorted
	// out first, which leaves 0x400-0x4ff for the ports.
	const offs_t o = offset & 0xfff;
	if (o < 0x380 || (o >= 0x500 && o < 0x800))
		return mem.maincpu[0x1d000 + o];
	if (o < 0x400)
		return s->shared_ram[o - 0x380];
	if (o >= 0x800)
		return mem.subsyscg != nullptr ? mem.subsyscg[s->video.cg_bank * 0x800 + (o - 0x800)] : 0xff;
	switch (o)
	{
		case 0x400: case 0x401: return fm7_sub_keyboard_r(space, o - 0x400);
		case 0x402: return fm7_cancel_ack(space, 0);
		case 0x403: return fm7_sub_beeper_r(space, 0);
		case 0x404: return fm7_attn_irq_r(space, 0);
		// Port reads keep their side effects through this view: this one switches the display on.
		case 0x408: return fm7_crt_r(space, 0);
		case 0x409: return 0xff;
		case 0x40a: return 0x00;
		case 0x430: return fm77av_video_flags_r(space, 0);
		case 0x431: case 0x432: return fm77av_key_encoder_r(space, o - 0x431);
		default:
			if (o >= 0x410 && o <= 0x42b)
				return fm77av_alu_r(space, o - 0x410);
			log_unmapped_read(o);
			return 0xff;
	}
}

void fm7_sub_ram_ports_banked_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	if (!s->subcpu_halted)
		return;
	const offs_t o = offset & 0xfff;
	if (o < 0x380 || (o >= 0x500 && o < 0x800))
		mem.maincpu[0x1d000 + o] = data;
	else if (o < 0x400)
		s->shared_ram[o - 0x380] = data;
	else if (o >= 0x410 && o <= 0x42b)
		fm77av_alu_w(space, o - 0x410, data);
	else
		switch (o)
		{
			case 0x408: fm7_crt_w(space, 0, data); break;
			case 0x409: break;
			case 0x40a: s->subcpu_busy = 0x80; break;
			case 0x40e: case 0x40f: fm7_vram_offset_w(space, o - 0x40e, data); break;
			case 0x430: fm77av_video_flags_w(space, 0, data); break;
			case 0x431: case 0x432: fm77av_key_encoder_w(space, o - 0x431, data); break;
			default: log_unmapped_write(o, data); break;
		}
}

/* ----- vertical sync, palette, start and update ----- */

void fm77av_vsync_callback(running_machine *machine, void *, int32_t param)
{
	fm7_state *s = fm7_state_of(machine);
	// The parameter tells which phase begins, and each phase arms the timer for the other, so one
	// first call keeps the cycle going. The flag rises at the end of vertical blanking, stays high
	// for 0.51 ms, then is low until the next such end.
	if (param == 0)
	{
		s->video.vsync_flag = 1;
		timer_arm_once(s->vsync_timer, attotime_make(0, VSYNC_HIGH_ATTOSECONDS), 1);
	}
	else
	{
		s->video.vsync_flag = 0;
		timer_arm_once(s->vsync_timer, video_screen_get_time_until_vblank_end(machine->primary_screen), 0);
	}
}

void fm7_palette_init(running_machine *machine, const uint8_t *)
{
	fm7_state *s = fm7_state_of(machine);
	// Each digital pen starts as its own number's colour, and the registers are set to match so
	// that reads agree with the palette.
	for (int pen = 0; pen < 8; pen++)
	{
		const uint32_t colour = 0xff000000u | ((pen & 2) ? 0xff0000u : 0) | ((pen & 4) ? 0x00ff00u : 0) |
		                        ((pen & 1) ? 0x0000ffu : 0);
		palette_set_entry_color(machine->palette, uint32_t(pen), colour);
		s->video.palette_reg[pen] = uint8_t(pen);
	}
}

void fm7_video_start(running_machine *machine)
{
	fm7_video_state &v = fm7_state_of(machine)->video;
	v.crt_enable = 0;
	v.vram_offset[0] = v.vram_offset[1] = 0;
	v.sub_reset_flag = 0;
	v.multipage = 0;
	v.cg_bank = 0;
	v.fine_offset = 0;
	v.nmi_mask = 0;
	v.active_page = 0;
	v.display_page = 0;
	v.vsync_flag = 0;

	// Cleared first, so no pointer from an earlier start survives.
	mem = view_memory();
	mem.maincpu = memory_region_base(machine, "maincpu");
	mem.subsyscg = memory_region_base(machine, "subsyscg");
	// The type C image is used from 0x800 on. The test comes before the addition because null +
	// 0x800 would pass the later null checks as a usable pointer.
	if (uint8_t *c = memory_region_base(machine, "subsys_c"))
		mem.subsys[0] = c + 0x800;
	mem.subsys[1] = memory_region_base(machine, "subsys_a");
	mem.subsys[2] = memory_region_base(machine, "subsys_b");
	mem.subsys[3] = mem.subsyscg;
	// the sub side's character and ROM banks after a load
	state_register_postload_callback(machine, [](running_machine *m, void *) {
		// The bank pointers are worked out afresh from the register values, in the same way as in
		// the two write handlers.
		const fm7_video_state &lv = fm7_state_of(m)->video;
		if (mem.subsyscg != nullptr)
			memory_set_bankptr(m, "bank20", mem.subsyscg + lv.cg_bank * 0x800);
		if (mem.subsys[lv.sub_rom_select & 3] != nullptr)
			memory_set_bankptr(m, "bank21", mem.subsys[lv.sub_rom_select & 3]);
	}, nullptr);
}

uint32_t fm7_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const fm7_state *s = fm7_state_of(screen->machine);
	// With the display off nothing is drawn and the bitmap is left as it is; the return value
	// tells the core so.
	if (!s->video.crt_enable)
		return UPDATE_HAS_NOT_CHANGED;
	if (s->video.mode320)
		draw_320(s, bitmap, cliprect);
	else
		draw_640(s, bitmap, cliprect);
	return 0;
}
