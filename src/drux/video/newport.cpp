// newport.cpp - the Newport graphics board: REX3 register file and drawing
// commands, the display control bus (VC2, CMAP0, XMAPs), the screen update.
//
// Pixels are plotted straight into the frame buffer with one bounds test;
// the commands that loop (block fill, copy) clip their ranges to the buffer
// first, so a 16-bit rectangle far outside it costs nothing and never spins.
#include "drux/video/newport.h"

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Set by video_start_newport. The register handlers, the XMAP functions and the screen update use
// it without a null test, so video start has to run before any of them; only the log copes with
// null.
newport_state *newport = nullptr;

/* ----- the module's levelled log ----- */

// Messages above this level are not written.
constexpr int NEWPORT_LOG_LEVEL = 0;

void write_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Reached through verboselog. A message longer than the 1024-byte buffer is cut by vsnprintf, and
// the program counter printed in front is 0 while there is no board, machine or CPU to ask.
void write_log(const char *format, ...)
{
	if (!logerror_listening())
		return;
	char buffer[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	running_machine *machine = newport != nullptr ? newport->machine : nullptr;
	running_device *cpu = machine != nullptr ? machine->firstcpu : nullptr;
	const uint32_t pc = cpu != nullptr ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
	logerror("%08x: %s", unsigned(pc), buffer);
}

// With the limit at 0 the calls in this file, which use levels 1 to 3, do nothing and their
// arguments are not evaluated, so an argument must not have a side effect that the emulation
// needs. The do/while makes the macro a single statement, which lets it stand as an unbraced if or
// else branch.
#define verboselog(level, ...) \
	do { if ((level) <= NEWPORT_LOG_LEVEL) write_log(__VA_ARGS__); } while (0)

/* ----- register names for the trace ----- */

struct rex3_name
{
	uint16_t    offset;
	const char *name;
};

// Holds base offsets only: both register handlers fold the +0x800 range down before they look a
// name up.
const rex3_name rex3_names[] = {
	{ 0x0000, "Draw Mode 1" }, { 0x0004, "Draw Mode 0" }, { 0x0008, "Line Stipple Mode" },
	{ 0x000C, "Line Stipple Pattern" }, { 0x0010, "Line Stipple Pattern (Save)" }, { 0x0014, "Pattern Register" },
	{ 0x0018, "Opaque Pattern / Blendfunc Dest Color" }, { 0x001C, "VRAM Fastclear Color" },
	{ 0x0020, "AFUNCTION Reference Alpha" }, { 0x0024, "Stall GFIFO" }, { 0x0028, "Screenmask 0 X Min/Max" },
	{ 0x002C, "Screenmask 0 Y Min/Max" }, { 0x0030, "Line/Span Setup" }, { 0x0034, "ZPattern Enable" },
	{ 0x0038, "Update LSPATTERN/LSRCOUNT" }, { 0x003C, "Update LSPATSAVE/LSRCNTSAVE" }, { 0x0100, "XStart" },
	{ 0x0104, "YStart" }, { 0x0108, "XEnd" }, { 0x010C, "YEnd" }, { 0x0110, "XSave" }, { 0x0114, "XYMove" },
	{ 0x0118, "Bresenham D" }, { 0x011C, "Bresenham S1" }, { 0x0120, "Bresenham Octant & Incr1" },
	{ 0x0124, "Bresenham Octant Rounding Mode & Incr2" }, { 0x0128, "Bresenham E1" }, { 0x012C, "Bresenham S2" },
	{ 0x0130, "AA Line Weight Table 1/2" }, { 0x0134, "AA Line Weight Table 2/2" }, { 0x0138, "GL XStart" },
	{ 0x013C, "GL YStart" }, { 0x0140, "GL XEnd" }, { 0x0144, "GL YEnd" }, { 0x0148, "XStart (integer)" },
	{ 0x014C, "GL XEnd (copy)" }, { 0x0150, "XYStart (integer)" }, { 0x0154, "XYEnd (integer)" },
	{ 0x0158, "XStartEnd (integer)" }, { 0x0200, "Red/CI Full State" }, { 0x0204, "Alpha Full State" },
	{ 0x0208, "Green Full State" }, { 0x020C, "Blue Full State" }, { 0x0210, "Red/CI Slope" },
	{ 0x0214, "Alpha Slope" }, { 0x0218, "Green Slope" }, { 0x021C, "Blue Slope" }, { 0x0220, "Write Mask" },
	{ 0x0224, "Packed Color Fractions" }, { 0x0228, "Color Index Zeros Overflow" },
	{ 0x022C, "Red/CI Slope (copy)" }, { 0x0230, "Host Data Port MSW" }, { 0x0234, "Host Data Port LSW" },
	{ 0x0238, "Display Control Bus Mode" }, { 0x0240, "Display Control Bus Data MSW" },
	{ 0x0244, "Display Control Bus Data LSW" }, { 0x1300, "Screenmask 1 X Min/Max" },
	{ 0x1304, "Screenmask 1 Y Min/Max" }, { 0x1308, "Screenmask 2 X Min/Max" }, { 0x130C, "Screenmask 2 Y Min/Max" },
	{ 0x1310, "Screenmask 3 X Min/Max" }, { 0x1314, "Screenmask 3 Y Min/Max" }, { 0x1318, "Screenmask 4 X Min/Max" },
	{ 0x131C, "Screenmask 4 Y Min/Max" }, { 0x1320, "Top of Screen Scanline" }, { 0x1324, "Clipping Mode" },
	{ 0x1328, "Clipping Mode" }, { 0x132C, "Request GFIFO Stall" }, { 0x1330, "Config" }, { 0x1338, "Status" },
	{ 0x133C, "User Status" }, { 0x1340, "Reset DCB Bus and Flush BFIFO" },
};

const char *rex3_name_of(uint32_t offset)
{
	for (const rex3_name &n : rex3_names)
		if (n.offset == offset)
			return n.name;
	// A printable string rather than null, since the result goes straight to a %s.
	return "?";
}

/* ----- pixels ----- */

// The CMAP0 colour a drawing command takes from a register; the palette
// has 16-bit indexes, so wider values wrap.
uint32_t command_color(newport_state *n, uint32_t index)
{
	if (index > 0xFFFF)
		verboselog(1, "REX3 color index %08x wraps to %04x\n", unsigned(index), unsigned(index & 0xFFFF));
	// The mask keeps the index inside the 0x10000 entries of cmap0: 0x00012345 picks entry 0x2345.
	return n->cmap0[index & 0xFFFF];
}

void log_dropped(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
	verboselog(1, "REX3 pixels outside the frame buffer dropped: %04x, %04x to %04x, %04x\n", unsigned(x0),
	           unsigned(y0), unsigned(x1), unsigned(y1));
}

inline bool inside(uint32_t x, uint32_t y)
{
	// The coordinates are unsigned, so one comparison per axis is enough: a position left of or
	// above the buffer arrives as a large number, such as 0xFFFF for -1, and fails the same test.
	return x < uint32_t(NEWPORT_FB_WIDTH) && y < uint32_t(NEWPORT_FB_HEIGHT);
}

// One pixel; false when it lies outside the buffer and was dropped.
inline bool plot(newport_state *n, uint32_t x, uint32_t y, uint32_t color)
{
	if (!inside(x, y))
		return false;
	n->base[y * NEWPORT_FB_WIDTH + x] = color;
	return true;
}

/* ----- drawing commands ----- */

void host_pixel_write(newport_state *n)
{
	// Plots one pixel and then moves the start position on, so that a run of host port writes
	// fills a rectangle row by row. The end row is not tested; the number of writes decides where
	// the picture stops.
	newport_rex3_state &r = n->rex3;
	const uint32_t sx = r.xy_start_i >> 16, sy = r.xy_start_i & 0xFFFF, ex = r.xy_end_i >> 16;
	// Only the top byte of the port counts, as an index into the first 256 colours: 0x05000000
	// draws with cmap0[5].
	const uint32_t color = n->cmap0[r.host_data_port_msw >> 24];
	verboselog(3, "Tux Logo Draw: %04x, %04x = %08x\n", unsigned(sx), unsigned(sy), unsigned(color));
	if (!plot(n, sx, sy, color))
		log_dropped(sx, sy, sx, sy);
	// Also clears bit 24, which pattern_line reads as its direction, so pattern lines that follow
	// step downwards until the octant register is written again.
	r.bresenham_octant_incr1 = 0;
	const uint32_t nx = sx + 1;
	uint32_t x, y;
	// The end column is inclusive. With start 10, end 11 and XSave 10, the first pixel moves on to
	// column 11; after the second, 12 is past the end and the position returns to column 10 one
	// row down.
	if (ex >= nx)
		x = nx, y = sy;
	else
		x = r.x_save, y = sy + 1;
	// Both halves must fit 16 bits before they are packed: a row of 0x10000 would otherwise spill
	// into the column half of xy_start_i.
	x &= 0xFFFF;
	y &= 0xFFFF;
	// The packed, integer and fixed-point copies of the start position are kept in step; column 10
	// becomes 0x5000 with its 11 fraction bits. x_save stays as it is because it is the column
	// each new row returns to.
	r.xy_start_i = x << 16 | y;
	r.x_start_i = x;
	r.x_start = x << 11;
	r.y_start = y << 11;
}

void pattern_line(newport_state *n)
{
	// Draws up to 32 pixels of one row from the Pattern Register, then moves one row on in the
	// same column, so repeated pattern writes build a glyph line by line. Clear bits leave the
	// frame buffer untouched.
	newport_rex3_state &r = n->rex3;
	const uint32_t sx = r.xy_start_i >> 16, sy = r.xy_start_i & 0xFFFF, ex = r.xy_end_i >> 16;
	const uint32_t color = command_color(n, r.packed_color_fractions);
	verboselog(3, "Pattern Line Draw: %08x at %04x, %04x color %08x\n", unsigned(r.pattern), unsigned(sx),
	           unsigned(sy), unsigned(color));
	// Both limits are inclusive. The cap at sx + 31 keeps the shift below 32, where it would be
	// undefined. For start 8 and end 15 only the top eight pattern bits are used; an end left of
	// the start draws nothing, yet the row still advances.
	const uint32_t last = std::min(ex, sx + 31);
	// Collects the result so that a line is logged once, not per pixel. The |= does not
	// short-circuit, so plot still runs for every set bit after a pixel has been dropped.
	bool dropped = false;
	for (uint32_t x = sx; x <= last; x++)
		if (r.pattern & (0x80000000u >> (x - sx)))
			dropped |= !plot(n, x, sy, color);
	if (dropped)
		log_dropped(sx, sy, last, sy);
	// Bit 24 set means upwards. Going up from row 0 gives 0xFFFF, which plot then rejects as
	// outside the buffer.
	const uint32_t y = ((r.bresenham_octant_incr1 & 0x01000000) ? sy - 1 : sy + 1) & 0xFFFF;
	r.xy_start_i = sx << 16 | y;
	r.y_start = y << 11;
}

void block_fill(newport_state *n)
{
	// Fills a rectangle with both corners included, so 10, 20 to 12, 21 is six pixels. The start
	// and end registers are left alone, and a repeated command fills the same area again.
	newport_rex3_state &r = n->rex3;
	const uint32_t sx = r.xy_start_i >> 16, sy = r.xy_start_i & 0xFFFF;
	const uint32_t ex = r.xy_end_i >> 16, ey = r.xy_end_i & 0xFFFF;
	const uint32_t color = command_color(n, r.packed_color_fractions);
	verboselog(3, "Block draw: %04x, %04x to %04x, %04x = %08x\n", unsigned(sx), unsigned(sy), unsigned(ex),
	           unsigned(ey), unsigned(color));
	if (sy > ey || sx > ex)
		return;
	// Only the end needs clipping, since an unsigned start cannot be negative. A start beyond the
	// buffer ends up greater than the clipped end, and the loops below do not run.
	const uint32_t cx = std::min(ex, uint32_t(NEWPORT_FB_WIDTH - 1));
	const uint32_t cy = std::min(ey, uint32_t(NEWPORT_FB_HEIGHT - 1));
	if (cx != ex || cy != ey)
		log_dropped(sx, sy, ex, ey);
	// Rows and columns are written without plot's test; the clipped limits are what keep row[x]
	// inside base.
	for (uint32_t y = sy; y <= cy; y++)
	{
		verboselog(3, "Pixel: %04x, %04x = %08x\n", unsigned(sx), unsigned(y), unsigned(color));
		uint32_t *row = &n->base[y * NEWPORT_FB_WIDTH];
		for (uint32_t x = sx; x <= cx; x++)
			row[x] = color;
	}
}

void copy_fb_to_fb(newport_state *n)
{
	newport_rex3_state &r = n->rex3;
	const uint32_t sx = r.xy_start_i >> 16, sy = r.xy_start_i & 0xFFFF;
	const uint32_t ex = r.xy_end_i >> 16, ey = r.xy_end_i & 0xFFFF;
	// The move is two signed 16-bit halves, x above y: 0xFFF00010 means 16 columns left and 16
	// rows down.
	const int32_t mx = int16_t(r.xy_move >> 16), my = int16_t(r.xy_move & 0xFFFF);
	verboselog(1, "FB to FB Copy: %04x, %04x - %04x, %04x to %04x, %04x\n", unsigned(sx), unsigned(sy),
	           unsigned(ex), unsigned(ey), unsigned((sx + mx) & 0xFFFF), unsigned((sy + my) & 0xFFFF));
	if (sy > ey || sx > ex)
		return;
	// This clips the source, so the direct read from base stays in range. The destination is
	// tested pixel by pixel in plot, because the move can carry it off any edge.
	const uint32_t cx = std::min(ex, uint32_t(NEWPORT_FB_WIDTH - 1));
	const uint32_t cy = std::min(ey, uint32_t(NEWPORT_FB_HEIGHT - 1));
	bool dropped = cx != ex || cy != ey;
	for (uint32_t y = sy; y <= cy; y++)
	{
		// Adding a negative move wraps in unsigned arithmetic and the mask brings it back to 16
		// bits: row 5 moved by -8 becomes 0xFFFD, which plot drops.
		const uint32_t dy = (y + my) & 0xFFFF;
		for (uint32_t x = sx; x <= cx; x++)
			dropped |= !plot(n, (x + mx) & 0xFFFF, dy, n->base[y * NEWPORT_FB_WIDTH + x]);
	}
	if (dropped)
		log_dropped(sx, sy, ex, ey);
}

/* ----- display control bus ----- */

uint16_t &vc2_ram_address(newport_state *n)
{
	// The RAM address is an ordinary VC2 register, so the stepping done by vc2_ram_step can be
	// seen when register 7 is read back.
	return n->vc2.vc2_register[7];
}

// The VC2 RAM word at the RAM Address register, which then steps; an
// address of 0x8000 or above wraps into the RAM.
uint16_t &vc2_ram_step(newport_state *n)
{
	// Serves reads and writes alike, and both advance the address. The word is bound before the
	// step, so the caller works on the old address: 0x7FFF yields the last word and leaves the
	// register at 0.
	uint16_t &address = vc2_ram_address(n);
	if (address >= NEWPORT_VC2_RAM_WORDS)
		verboselog(1, "VC2 RAM address %04x wraps to %04x\n", unsigned(address), unsigned(address & 0x7FFF));
	uint16_t &word = n->vc2.ram[address & 0x7FFF];
	address = uint16_t((address + 1) & 0x7FFF);
	return word;
}

void vc2_write(newport_state *n, uint32_t data)
{
	// The transfer width picks the form: one byte sets the register index, two bytes write a RAM
	// word, three bytes carry an index and its value together. Width and register select come from
	// the last DCB Mode write.
	const newport_rex3_state &r = n->rex3;
	newport_vc2_state &vc2 = n->vc2;
	switch (r.dcb_width)
	{
		case 1:
			if (r.dcb_register_select == 0)
				vc2.register_index = uint8_t(data);
			else
				verboselog(2, "Unknown VC2 Register Select: DCB Register %02x, data = 0x%08x\n",
				           unsigned(r.dcb_register_select), unsigned(data));
			break;
		case 2:
			if (r.dcb_register_select == 3)
				vc2_ram_step(n) = uint16_t(data);
			else
				verboselog(2, "Unknown 2-byte Write: DCB Register %02x, data = 0x%08x\n",
				           unsigned(r.dcb_register_select), unsigned(data));
			break;
		case 3:
			if (r.dcb_register_select == 0)
			{
				// The index is the top byte and the value the 16 bits below it; the lowest byte is
				// ignored. 0x07123400 sets register 7, the RAM address, to 0x1234.
				const uint32_t index = data >> 24;
				// Stored even when out of range, so a later vc2_read sees the same index and has
				// to make its own range test.
				vc2.register_index = uint8_t(index);
				if (index >= 32)
				{
					verboselog(1, "VC2 register %02x out of range, write %04x dropped\n", unsigned(index),
					           unsigned((data >> 8) & 0xFFFF));
					break;
				}
				if (index >= 17 && index <= 30)
					verboselog(2, "    Unknown VC2 Register: %04x\n", unsigned((data >> 8) & 0xFFFF));
				vc2.vc2_register[index] = uint16_t(data >> 8);
			}
			else
				verboselog(2, "Unknown VC2 Register Write: %02x = %08x\n", unsigned(r.dcb_register_select),
				           unsigned(data));
			break;
		default:
			verboselog(2, "Unknown VC2 XFer Width: Width %02x, DCB Register %02x, Value 0x%08x\n",
			           unsigned(r.dcb_width), unsigned(r.dcb_register_select), unsigned(data));
			break;
	}
}

uint32_t vc2_read(newport_state *n)
{
	// The width plays no part in reads. Select 1 returns the register chosen by an earlier
	// vc2_write, while select 3 also advances the RAM address, so an extra read changes what the
	// next one returns.
	newport_vc2_state &vc2 = n->vc2;
	switch (n->rex3.dcb_register_select)
	{
		case 1:
			if (vc2.register_index >= 32)
			{
				verboselog(1, "VC2 register %02x out of range, read 0\n", unsigned(vc2.register_index));
				return 0;
			}
			return vc2.vc2_register[vc2.register_index];
		case 3:
			return vc2_ram_step(n);
		default:
			verboselog(2, "Unknown VC2 Register Read: %02x\n", unsigned(n->rex3.dcb_register_select));
			return 0;
	}
}

void xmap_write(newport_xmap_state &x, int which, uint32_t data)
{
	// The register select is taken from the global board, not from an argument; x says only which
	// XMAP is written. That lets dcb_write send the same data to both chips.
	switch (newport->rex3.dcb_register_select)
	{
		case 0: x.config = uint8_t(data); break;
		case 3: x.cursor_cmap_msb = uint8_t(data); break;
		case 4: x.popup_cmap_msb = uint8_t(data); break;
		case 5:
		{
			// The entry number travels with the data: 0x03ABCDEF puts 0xABCDEF into entry 3.
			// mode_table_address is not used here, only when the table is read.
			const uint32_t entry = data >> 24;
			if (entry >= 32)
			{
				verboselog(1, "XMAP%d mode table entry %02x out of range, write %06x dropped\n", which,
				           unsigned(entry), unsigned(data & 0xFFFFFF));
				break;
			}
			x.mode_table[entry] = data & 0xFFFFFF;
			break;
		}
		case 7: x.mode_table_address = uint8_t(data); break;
		default: break;   // 1 Revision, 2 FIFO Availability, 6: read-only or absent
	}
}

uint32_t xmap_read(const newport_xmap_state &x)
{
	switch (newport->rex3.dcb_register_select)
	{
		case 0: return x.config;
		case 2: return 2;
		case 3: return x.cursor_cmap_msb;
		case 4: return x.popup_cmap_msb;
		case 5:
		{
			// The address counts bytes, four to an entry with the most significant first. Address
			// 0x0D is entry 3, byte 1, so 0xABCDEF reads as 0xCD. The mask holds the entry below
			// 32, and the fourth byte is 0 because entries have 24 bits. The address does not
			// advance by itself.
			const uint32_t entry = x.mode_table[(x.mode_table_address >> 2) & 0x1F];
			switch (x.mode_table_address & 3)
			{
				case 0: return (entry >> 16) & 0xFF;
				case 1: return (entry >> 8) & 0xFF;
				case 2: return entry & 0xFF;
				default: return 0;
			}
		}
		case 7: return x.mode_table_address;
		default: return 0;
	}
}

void dcb_write(newport_state *n, uint32_t data)
{
	// Routes one data write to the slave that the last DCB Mode write selected. Address 4
	// broadcasts to both XMAPs, 5 and 6 reach one each.
	const newport_rex3_state &r = n->rex3;
	switch (r.dcb_slave_address)
	{
		case 0: vc2_write(n, data); break;
		case 1:
			// The 16-bit index spans the whole of cmap0, so no range test is needed. Colours
			// arrive in the upper 24 bits: 0x11223300 is stored as 0x00112233.
			if (r.dcb_register_select == 0)
				n->cmap0_palette_index = uint16_t(data);
			else if (r.dcb_register_select == 2)
				n->cmap0[n->cmap0_palette_index] = data >> 8;
			else
				verboselog(2, "Unknown CMAP0 Register %d Write: %08x\n", int(r.dcb_register_select), unsigned(data));
			break;
		case 2:
		case 3:
			verboselog(2, "CMAP%d Register %d Write: %08x\n", r.dcb_slave_address - 2, int(r.dcb_register_select),
			           unsigned(data));
			break;
		case 4:
			newport_xmap0_w(data);
			newport_xmap1_w(data);
			break;
		case 5: newport_xmap0_w(data); break;
		case 6: newport_xmap1_w(data); break;
		default: verboselog(2, "REX3 Display Control Bus Data MSW Write: %08x\n", unsigned(data)); break;
	}
}

uint32_t dcb_read(newport_state *n)
{
	// A slave without a case here, CMAP0 and the XMAP broadcast address among them, reads back the
	// last value written to the data port.
	const newport_rex3_state &r = n->rex3;
	switch (r.dcb_slave_address)
	{
		case 0: return vc2_read(n);
		case 2:
		case 3:
			return r.dcb_register_select == 4 ? 8 : r.dcb_register_select == 6 ? 0xA1 : 0;
		case 5: return xmap_read(n->xmap0);
		case 6: return xmap_read(n->xmap1);
		default: return r.dcb_data_msw;
	}
}

/* ----- slopes ----- */

// Sign-magnitude to two's complement in bits bits.
uint32_t slope(uint32_t data, int bits)
{
	// Bit 31 is the sign, the low bits - 1 bits are the magnitude, and what lies between is
	// discarded. With 20 bits, 0x80000005 becomes 0x80000 - 5 with the top bit set, 0xFFFFB, which
	// is -5; 0x00000005 stays 5.
	const uint32_t mask = (1u << (bits - 1)) - 1, top = 1u << (bits - 1);
	if (!(data & 0x80000000))
		return data & mask;
	return ((top - (data & mask)) & (top | mask)) | top;
}

} // namespace

newport_state *newport_get_state()
{
	return newport;
}

void newport_xmap0_w(uint32_t data)
{
	xmap_write(newport->xmap0, 0, data);
}

void newport_xmap1_w(uint32_t data)
{
	xmap_write(newport->xmap1, 1, data);
}

void newport_do_command(newport_state *n)
{
	// Gathers the nine bits that tell the commands apart, reordered: bit 15 becomes key bit 0, bit
	// 5 bit 1, bit 9 bit 2, bit 8 bit 3, bits 2-4 go to 4-6 and bits 0-1 to 7-8. Draw Mode 0 of
	// 0x326 gives 0x11E, a block fill; 0x327 gives 0x19E, a copy.
	const uint32_t dm0 = n->rex3.draw_mode0;
	const uint32_t key = ((dm0 >> 15) & 1) | ((dm0 >> 5) & 1) << 1 | ((dm0 >> 9) & 1) << 2 | ((dm0 >> 8) & 1) << 3 |
	                     ((dm0 >> 2) & 7) << 4 | (dm0 & 3) << 7;
	// The nine bits must match exactly, or nothing is drawn. The other bits of Draw Mode 0 have no
	// influence on the choice.
	switch (key)
	{
		case 0x110: host_pixel_write(n); break;
		case 0x119: pattern_line(n); break;
		case 0x11E: block_fill(n); break;
		case 0x19E: copy_fb_to_fb(n); break;
		default: verboselog(1, "Unknown draw command: %08x\n", unsigned(dm0)); break;
	}
}

uint32_t newport_rex3_r(address_space *, offs_t offset, uint32_t mem_mask)
{
	newport_state *n = newport;
	const newport_rex3_state &r = n->rex3;
	uint32_t off = offset * 4;
	// Folds the command range onto the base registers, so 0x0950 reads as 0x0150. Unlike a write,
	// a read there does not start a command.
	if (off >= 0x0800 && off <= 0x0A44)
		off -= 0x0800;
	uint32_t value;
	switch (off)
	{
		case 0x0000: value = r.draw_mode1; break;
		case 0x0004: value = r.draw_mode0; break;
		case 0x0008: value = r.line_stipple_mode; break;
		case 0x000C: value = r.line_stipple_pattern; break;
		case 0x0010: value = r.line_stipple_pattern_save; break;
		case 0x0014: value = r.pattern; break;
		case 0x0018: value = r.opaque_pattern; break;
		case 0x001C: value = r.vram_fastclear_color; break;
		case 0x0020: value = r.afunction_reference_alpha; break;
		case 0x0028: value = r.screenmask_x[0]; break;
		case 0x002C: value = r.screenmask_y[0]; break;
		case 0x0030: value = r.line_span_setup; break;
		case 0x0034: value = r.zpattern_enable; break;
		case 0x0100: value = r.x_start; break;
		case 0x0104: value = r.y_start; break;
		case 0x0108: value = r.x_end; break;
		case 0x010C: value = r.y_end; break;
		case 0x0110: value = r.x_save; break;
		case 0x0114: value = r.xy_move; break;
		case 0x0118: value = r.bresenham_d; break;
		case 0x011C: value = r.bresenham_s1; break;
		case 0x0120: value = r.bresenham_octant_incr1; break;
		case 0x0124: value = r.bresenham_octant_rounding_incr2; break;
		case 0x0128: value = r.bresenham_e1; break;
		case 0x012C: value = r.bresenham_s2; break;
		case 0x0130: value = r.aa_line_weight[0]; break;
		case 0x0134: value = r.aa_line_weight[1]; break;
		case 0x0138: value = r.gl_x_start; break;
		case 0x013C: value = r.gl_y_start; break;
		case 0x0140: case 0x014C: value = r.gl_x_end; break;
		case 0x0144: value = r.gl_y_end; break;
		case 0x0148: value = r.x_start_i; break;
		case 0x0150: value = r.xy_start_i; break;
		case 0x0154: value = r.xy_end_i; break;
		case 0x0158: value = r.x_start_end_i; break;
		case 0x0200: value = r.red_full_state; break;
		case 0x0204: value = r.alpha_full_state; break;
		case 0x0208: value = r.green_full_state; break;
		case 0x020C: value = r.blue_full_state; break;
		case 0x0210: case 0x022C: value = r.red_slope; break;
		case 0x0214: value = r.alpha_slope; break;
		case 0x0218: value = r.green_slope; break;
		case 0x021C: value = r.blue_slope; break;
		case 0x0220: value = r.write_mask; break;
		case 0x0224: value = r.packed_color_fractions; break;
		case 0x0228: value = r.color_index_zeros_overflow; break;
		case 0x0230: value = r.host_data_port_msw; break;
		case 0x0234: value = r.host_data_port_lsw; break;
		case 0x0238: value = r.dcb_mode; break;
		// The one register read here that can change state, since a VC2 RAM read steps its
		// address.
		case 0x0240: value = dcb_read(n); break;
		case 0x0244: value = r.dcb_data_lsw; break;
		// Masks 1-4 lie in X/Y pairs eight bytes apart, and mask 0 has its own offsets, hence the
		// + 1: 0x1310 is 16 / 8 + 1, mask 3, and so is its Y register at 0x1314.
		case 0x1300: case 0x1308: case 0x1310: case 0x1318: value = r.screenmask_x[(off - 0x1300) / 8 + 1]; break;
		case 0x1304: case 0x130C: case 0x1314: case 0x131C: value = r.screenmask_y[(off - 0x1300) / 8 + 1]; break;
		case 0x1320: value = r.top_of_screen_scanline; break;
		case 0x1324: value = r.clipping_mode[0]; break;
		case 0x1328: value = r.clipping_mode[1]; break;
		case 0x1330: value = r.config; break;
		case 0x1338: case 0x133C: value = 1; break;
		default:
			verboselog(2, "Unknown REX3 Read: %08x (%08x)\n", unsigned(0x1F0F0000 + offset * 4), unsigned(mem_mask));
			return 0;
	}
	verboselog(2, "REX3 %s Read: %08x\n", rex3_name_of(off), unsigned(value));
	return value;
}

void newport_rex3_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	newport_state *n = newport;
	newport_rex3_state &r = n->rex3;
	uint32_t off = offset * 4;
	// Worked out before the offset is folded, because afterwards a command write looks the same as
	// a plain one. Offsets from 0x0A48 up also set it, but they end in the default case and run
	// nothing.
	const bool go = off >= 0x0800 && off < 0x1000;
	if (go)
		verboselog(2, "Start Cmd\n");
	if (off >= 0x0800 && off <= 0x0A44)
		off -= 0x0800;
	// The host data port logs at a higher level because a picture upload writes it once per pixel.
	verboselog(off == 0x0230 ? 3 : 2, "REX3 %s Write: %08x\n", rex3_name_of(off), unsigned(data));
	switch (off)
	{
		case 0x0000: r.draw_mode1 = data; break;
		case 0x0004: r.draw_mode0 = data; break;
		case 0x0008: r.line_stipple_mode = data & 0x0FFFFFFF; break;
		case 0x000C: r.line_stipple_pattern = data; break;
		case 0x0010: r.line_stipple_pattern_save = data; break;
		case 0x0014:
			// Stored before the command runs, since pattern_line reads the pattern from the
			// register. The other three registers that start commands keep the same order.
			r.pattern = data;
			if (go)
				newport_do_command(n);
			break;
		case 0x0018: r.opaque_pattern = data; break;
		case 0x001C: r.vram_fastclear_color = data; break;
		case 0x0020: r.afunction_reference_alpha = data & 0xFF; break;
		case 0x0024: break;
		case 0x0028: r.screenmask_x[0] = data; break;
		case 0x002C: r.screenmask_y[0] = data; break;
		case 0x0030: r.line_span_setup = data; break;
		case 0x0034: r.zpattern_enable = data; break;
		// This write and the next act as triggers: the data is ignored, and the pattern is
		// restored from its saved copy or saved to it.
		case 0x0038: r.line_stipple_pattern = r.line_stipple_pattern_save; break;
		case 0x003C: r.line_stipple_pattern_save = r.line_stipple_pattern; break;
		// The mask keeps 16 integer bits and the top four of the 11 fraction bits.
		case 0x0100: r.x_start = data & 0x07FFFF80; break;
		case 0x0104: r.y_start = data & 0x07FFFF80; break;
		case 0x0108: r.x_end = data & 0x07FFFF80; break;
		case 0x010C: r.y_end = data & 0x07FFFF80; break;
		case 0x0110: r.x_save = r.x_start_i = data & 0xFFFF; break;
		case 0x0114:
			r.xy_move = data;
			if (go)
				newport_do_command(n);
			break;
		case 0x0118: r.bresenham_d = data & 0x07FFFFFF; break;
		case 0x011C: r.bresenham_s1 = data & 0x1FFFF; break;
		case 0x0120: r.bresenham_octant_incr1 = data & 0x070FFFFF; break;
		case 0x0124: r.bresenham_octant_rounding_incr2 = data & 0xFF1FFFFF; break;
		case 0x0128: r.bresenham_e1 = data & 0xFFFF; break;
		case 0x012C: r.bresenham_s2 = data & 0x03FFFFFF; break;
		case 0x0130: r.aa_line_weight[0] = data; break;
		case 0x0134: r.aa_line_weight[1] = data; break;
		case 0x0138: r.gl_x_start = data & 0x007FFF80; break;
		case 0x013C: r.gl_y_start = data & 0x007FFF80; break;
		case 0x0140: case 0x014C: r.gl_x_end = data & 0x007FFF80; break;
		case 0x0144: r.gl_y_end = data & 0x007FFF80; break;
		case 0x0148:
			r.x_start_i = r.x_save = data & 0xFFFF;
			r.x_start = (data & 0xFFFF) << 11;
			break;
		case 0x0150:
			// The column is in the upper half, the row in the lower: 0x000A0014 is column 10, row
			// 20, or 0x5000 and 0xA000 in fixed point. Setting x_save as well makes
			// host_pixel_write return to this column on each new row.
			r.xy_start_i = data;
			r.x_start_i = r.x_save = data >> 16;
			r.x_start = (data >> 16) << 11;
			r.y_start = (data & 0xFFFF) << 11;
			break;
		case 0x0154:
			// Both forms of the end position are updated before the command, so a fill can be
			// started by the very write that gives its last corner.
			r.xy_end_i = data;
			r.x_end = (data >> 16) << 11;
			r.y_end = (data & 0xFFFF) << 11;
			if (go)
				newport_do_command(n);
			break;
		case 0x0158:
			r.x_start_end_i = data;
			// Replaces the columns of both corners and keeps their rows. With 0x0010001F and a
			// start row of 5, xy_start_i becomes 0x00100005 and the end column 0x1F.
			r.xy_start_i = (data & 0xFFFF0000) | (r.xy_start_i & 0xFFFF);
			r.xy_end_i = (data & 0xFFFF) << 16 | (r.xy_end_i & 0xFFFF);
			r.x_save = r.x_start_i;
			r.x_start = (data >> 16) << 11;
			r.x_end = (data & 0xFFFF) << 11;
			break;
		case 0x0200: r.red_full_state = data & 0xFFFFFF; break;
		case 0x0204: r.alpha_full_state = data & 0xFFFFF; break;
		case 0x0208: r.green_full_state = data & 0xFFFFF; break;
		case 0x020C: r.blue_full_state = data & 0xFFFFF; break;
		case 0x0210: r.red_slope = slope(data, 24); break;
		case 0x0214: r.alpha_slope = slope(data, 20); break;
		case 0x0218: r.green_slope = slope(data, 20); break;
		case 0x021C: r.blue_slope = slope(data, 20); break;
		case 0x0220: r.write_mask = data & 0xFFFFFF; break;
		case 0x0224: r.packed_color_fractions = data; break;
		case 0x0228: r.color_index_zeros_overflow = data; break;
		case 0x022C: r.red_slope = data; break;
		case 0x0230:
			r.host_data_port_msw = data;
			if (go)
				newport_do_command(n);
			break;
		case 0x0234: r.host_data_port_lsw = data; break;
		case 0x0238:
			r.dcb_mode = data & 0x1FFFFFFF;
			// The fields are decoded once here, and dcb_write and dcb_read rely on them, so the
			// mode has to be written before the data. Width bits of 0 mean four bytes.
			r.dcb_width = (data & 3) == 0 ? 4 : uint8_t(data & 3);
			r.dcb_register_select = (data >> 4) & 7;
			r.dcb_slave_address = (data >> 7) & 0xF;
			break;
		case 0x0240:
			// Kept as well as forwarded, because dcb_read returns it for slaves that have no read
			// case.
			r.dcb_data_msw = data;
			dcb_write(n, data);
			break;
		case 0x0244: r.dcb_data_lsw = data; break;
		case 0x1300: case 0x1308: case 0x1310: case 0x1318: r.screenmask_x[(off - 0x1300) / 8 + 1] = data; break;
		case 0x1304: case 0x130C: case 0x1314: case 0x131C: r.screenmask_y[(off - 0x1300) / 8 + 1] = data; break;
		case 0x1320: r.top_of_screen_scanline = data & 0x3FF; break;
		case 0x1324: r.clipping_mode[0] = data; break;
		case 0x1328: r.clipping_mode[1] = data & 0x1FFF; break;
		case 0x132C: case 0x1340: break;
		case 0x1330: r.config = data & 0x1FFFFF; break;
		default:
			verboselog(2, "Unknown REX3 Write: %08x (%08x): %08x\n", unsigned(0xBF0F0000 + offset * 4),
			           unsigned(mem_mask), unsigned(data));
			break;
	}
}

void video_start_newport(running_machine *machine)
{
	newport = resource_pool_alloc_clear<newport_state>(machine, __FILE__, __LINE__);
	newport->machine = machine;
	newport->rex3.draw_mode1 = 0x3002F001;
	newport->rex3.draw_mode0 = 0;
	newport->rex3.dcb_mode = 0x780;
	// These three fields must agree with dcb_mode, as this path bypasses the decoding in
	// newport_rex3_w: 0x780 has width bits 0, select 0 and slave 15. No device answers at 15, so
	// data written before the first mode write is merely stored.
	newport->rex3.dcb_width = 4;
	newport->rex3.dcb_register_select = 0;
	newport->rex3.dcb_slave_address = 15;
}

namespace {

// Each shift drops the low three bits of a channel and moves the rest into its five-bit field:
// 0x00FF8040 becomes 0x7E08.
inline uint16_t rgb15_of(uint32_t p)
{
	return uint16_t(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}

// Runs of eight, which the compiler turns into vector code, then the rest.
void rgb15_row(const uint32_t *__restrict src, uint16_t *__restrict dest, int count)
{
	// The __restrict pointers promise that source and destination do not overlap. A count of 20
	// takes two runs of eight and then four single pixels; zero writes nothing.
	int x = 0;
	for (; x + 8 <= count; x += 8)
		for (int i = 0; i < 8; i++)
			dest[x + i] = rgb15_of(src[x + i]);
	for (; x < count; x++)
		dest[x] = rgb15_of(src[x]);
}

} // anonymous namespace

uint32_t video_update_newport(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const newport_state *n = newport;
	const rectangle whole = { 0, bitmap->width - 1, 0, bitmap->height - 1 };
	const rectangle &clip = cliprect != nullptr ? *cliprect : whole;
	// Limits are inclusive, so the smallest of the clip, bitmap and frame buffer edges is the last
	// pixel that may be both read and written.
	const int right = std::min({ clip.max_x, bitmap->width - 1, NEWPORT_FB_WIDTH - 1 });
	const int bottom = std::min({ clip.max_y, bitmap->height - 1, NEWPORT_FB_HEIGHT - 1 });
	// only what the frame buffer does not cover is filled black
	if (clip.max_x > right || clip.max_y > bottom || clip.min_x < 0 || clip.min_y < 0)
		bitmap_fill_rect(bitmap, &clip, palette_get_black_pen(screen->machine));
	for (int y = std::max(clip.min_y, 0); y <= bottom; y++)
	{
		// When the clip lies wholly to the right of the frame buffer, left exceeds right and the
		// row keeps the black laid down above, which is why the fill comes before the copying.
		const int left = std::max(clip.min_x, 0);
		if (left <= right)
			rgb15_row(&n->base[y * NEWPORT_FB_WIDTH + left], bitmap_addr16(bitmap, y, left), right - left + 1);
	}
	return 0;
}
