// rmnimbus.cpp - the RM Nimbus video engine: a pixel engine behind I/O
// 0x00-0x31 over 640 x 250 bytes of video memory.
//
// Software never sees video memory: it loads the X and Y registers and writes
// pixel data through registers that select a write mode (register 0x22), or
// reads eight or four pixels back through 0x0A. High resolution stores 2-bit
// pixels one column each; low resolution stores 4-bit pixels two columns
// wide. Memory holds palette indexes, column by column (x * 250 + y); the
// four colour registers reload palette entries 0-15 from the fixed table.
//
// Every pixel of the machine is written through these handlers, so the write
// path allocates nothing and only tests the debug level before logging.
#include "drux/drivers/rmnimbus.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcon.h"
#include "emu/emupal.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdlib>
#include <cstring>

namespace {

// Register numbers (I/O address / 2).
enum
{
	REG_X = 0x02 / 2,
	REG_Y = 0x0C / 2,
	REG_COPY_DEST = 0x20 / 2,
	REG_MODE = 0x22 / 2,
	REG_COLOURS = 0x24 / 2,
	REG_RESOLUTION = 0x26 / 2,
	REG_COLOUR0 = 0x28 / 2,
	REG_COUNT = 24
};

constexpr uint16_t MODE_XOR = 0x08;
constexpr uint16_t HIRES = 0x10;

// Debug level bits.
constexpr int DEBUG_REGS = 0x01;
constexpr int DEBUG_WRITES = 0x02;
constexpr int DEBUG_PIXELS = 0x05;   // both bits 0 and 2

constexpr uint8_t kColours[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0x80 }, { 0x80, 0x00, 0x00 }, { 0x80, 0x00, 0x80 },
	{ 0x00, 0x80, 0x00 }, { 0x00, 0x80, 0x80 }, { 0x80, 0x80, 0x00 }, { 0x80, 0x80, 0x80 },
	{ 0x40, 0x40, 0x40 }, { 0x00, 0x00, 0xFF }, { 0xFF, 0x00, 0x00 }, { 0xFF, 0x00, 0xFF },
	{ 0x00, 0xFF, 0x00 }, { 0x00, 0xFF, 0xFF }, { 0xFF, 0xFF, 0x00 }, { 0xFF, 0xFF, 0xFF },
};

inline rgb_t colour_rgb(int colour)
{
	const uint8_t *c = kColours[colour & 0x0F];
	return 0xff000000u | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2];
}

inline bool pixel_logging(const nimbus_video_state &v) { return (v.debug_video & DEBUG_PIXELS) == DEBUG_PIXELS; }
inline bool hires(const nimbus_video_state &v) { return (v.vidregs[REG_RESOLUTION] & HIRES) != 0; }
inline uint8_t foreground(const nimbus_video_state &v) { return uint8_t(v.vidregs[REG_COLOURS] & 0x0F); }
inline uint8_t background(const nimbus_video_state &v) { return uint8_t((v.vidregs[REG_COLOURS] >> 4) & 0x0F); }

offs_t main_pc(running_machine *machine)
{
	rmnimbus_state *state = nimbus_get_state(machine);
	running_device *cpu = state->maincpu != nullptr ? state->maincpu : machine->firstcpu;
	return cpu != nullptr ? offs_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

// One store, clipped to the screen; XORed in with the mode's XOR bit.
inline void set_pixel(nimbus_video_state &v, int x, int y, uint8_t colour)
{
	if (pixel_logging(v))
		logerror("set_pixel(x=%04X, y=%04X, colour=%04X), IS_XOR=%02X\n", x, y, colour,
		         (v.vidregs[REG_MODE] & MODE_XOR) ? 1 : 0);
	if (unsigned(x) >= unsigned(NIMBUS_SCREEN_WIDTH) || unsigned(y) >= unsigned(NIMBUS_SCREEN_HEIGHT))
		return;
	uint8_t &cell = v.video_mem[x * NIMBUS_SCREEN_HEIGHT + y];
	if (v.vidregs[REG_MODE] & MODE_XOR)
		cell ^= colour;
	else
		cell = colour;
}

// A low-resolution pixel: the two columns of its pair.
inline void set_pixel40(nimbus_video_state &v, int index, int y, uint8_t colour)
{
	set_pixel(v, index * 2, y, colour);
	set_pixel(v, index * 2 + 1, y, colour);
}

inline uint8_t get_pixel(const nimbus_video_state &v, int x, int y)
{
	if (unsigned(x) >= unsigned(NIMBUS_SCREEN_WIDTH) || unsigned(y) >= unsigned(NIMBUS_SCREEN_HEIGHT))
		return 0;
	return v.video_mem[x * NIMBUS_SCREEN_HEIGHT + y];
}

// The fields of data under the mask, from the top down, as pixels from
// index X * (width / bpp).
void write_pixel_line(nimbus_video_state &v, uint16_t x, uint16_t y, uint16_t data, int width, int bpp,
                      uint16_t mask)
{
	v.bpp = uint8_t(bpp);
	v.pixel_mask = mask;
	if (pixel_logging(v))
		logerror("write_pixel_line(x=%04X, y=%04X, data=%04X, width=%02X, bpp=%02X, pixel_mask=%02X)\n", x, y, data,
		         width, bpp, mask);
	if (mask == 0)
		return;
	const bool hi = hires(v);
	const uint8_t fg = foreground(v), bg = background(v);
	int index = int(x) * (width / bpp);
	int shift = width - bpp;
	if (pixel_logging(v) || (v.vidregs[REG_MODE] & MODE_XOR) || y >= NIMBUS_SCREEN_HEIGHT)
	{
		for (uint32_t m = mask; m != 0; m >>= bpp, shift -= bpp, index++)
		{
			uint8_t value;
			if (bpp == 1)
				value = (data & m) ? fg : bg;
			else
				value = uint8_t((data & m) >> shift);
			if (hi)
				set_pixel(v, index, y, value & 3);
			else
				set_pixel40(v, index, y, value);
		}
		return;
	}
	// plain stores on a visible row: only the columns need clipping
	uint8_t *const column0 = v.video_mem + y;
	for (uint32_t m = mask; m != 0; m >>= bpp, shift -= bpp, index++)
	{
		const uint8_t value = bpp == 1 ? ((data & m) ? fg : bg) : uint8_t((data & m) >> shift);
		if (hi)
		{
			if (unsigned(index) < unsigned(NIMBUS_SCREEN_WIDTH))
				column0[index * NIMBUS_SCREEN_HEIGHT] = value & 3;
		}
		else
			for (int c = index * 2; c < index * 2 + 2; c++)
				if (unsigned(c) < unsigned(NIMBUS_SCREEN_WIDTH))
					column0[c * NIMBUS_SCREEN_HEIGHT] = value;
	}
}

// Mode 5: 16 columns from X * 16 of row Y to the destination row.
void move_pixel_line(nimbus_video_state &v, uint16_t x, uint16_t y, uint16_t data)
{
	const int width = 16;
	const int first = uint16_t(x * 16);
	const int dest = v.vidregs[REG_COPY_DEST];
	if (pixel_logging(v))
		logerror("move_pixel_line(x=%04X, y=%04X, data=%04X, width=%02X)\n", x, y, data, width);
	if (y >= NIMBUS_SCREEN_HEIGHT || dest >= NIMBUS_SCREEN_HEIGHT)
		return;
	for (int column = first; column < first + width && column < NIMBUS_SCREEN_WIDTH; column++)
	{
		if (pixel_logging(v))
			logerror("pixelx=%04X\n", column);
		v.video_mem[column * NIMBUS_SCREEN_HEIGHT + dest] = v.video_mem[column * NIMBUS_SCREEN_HEIGHT + y];
	}
}

// The line writes by mode and resolution (low, high); width 0 for the
// modes that are no line write there.
struct line_format
{
	uint8_t  width, bpp;
	uint16_t mask;
};
constexpr line_format kLineFormats[8][2] = {
	/* 0 */ { { 8, 1, 0x80 }, { 16, 1, 0x8000 } },
	/* 1 */ { { 8, 2, 0xC0 }, { 8, 1, 0x80 } },
	/* 2 */ { { 0, 0, 0 }, { 8, 1, 0x80 } },
	/* 3 */ { { 0, 0, 0 }, { 0, 0, 0 } },
	/* 4 */ { { 8, 4, 0xF0 }, { 8, 2, 0xC0 } },   // of the two bytes ANDed
	/* 5 */ { { 0, 0, 0 }, { 0, 0, 0 } },         // row copy
	/* 6 */ { { 16, 4, 0xF000 }, { 16, 2, 0xC000 } },
	/* 7 */ { { 0, 0, 0 }, { 0, 0, 0 } },
};

void write_pixel_data(nimbus_video_state &v, uint16_t x, uint16_t y, uint16_t data)
{
	if (pixel_logging(v))
		logerror("write_pixel_data(x=%04X, y=%04X, data=%04X), reg022=%04X\n", x, y, data, v.vidregs[REG_MODE]);
	const int hi = hires(v) ? 1 : 0;
	const int mode = v.vidregs[REG_MODE] & 7;
	switch (mode)
	{
	case 2:
		if (!hi)
		{
			set_pixel40(v, x, y, foreground(v));
			return;
		}
		break;
	case 3:
	case 7:
		set_pixel(v, x, y, hi ? foreground(v) & 3 : foreground(v));
		return;
	case 4:
		data = uint16_t((data >> 8) & data);
		break;
	case 5:
		move_pixel_line(v, x, y, data);
		return;
	}
	const line_format &f = kLineFormats[mode][hi];
	write_pixel_line(v, x, y, data, f.width, f.bpp, f.mask);
}

// The pixels of mode 6, packed from the top bits down; 0 in any other mode.
uint16_t read_pixel_data(nimbus_video_state &v, uint16_t x, uint16_t y)
{
	if (pixel_logging(v))
		logerror("read_pixel_data(x=%04X, y=%04X), reg022=%04X\n", x, y, v.vidregs[REG_MODE]);
	if ((v.vidregs[REG_MODE] & 7) != 6)
		return 0;
	const bool hi = hires(v);
	const int width = 16;
	const int bpp = hi ? 2 : 4;
	v.bpp = uint8_t(bpp);
	v.pixel_mask = hi ? 0xC000 : 0xF000;
	if (pixel_logging(v))
		logerror("read_pixel_line(x=%04X, y=%04X, width=%02X, bpp=%02X, pixel_mask=%02X)\n", x, y, width, bpp,
		         v.pixel_mask);
	const int count = width / bpp;
	const uint8_t field = uint8_t((1 << bpp) - 1);
	uint16_t result = 0;
	for (int i = 0; i < count; i++)
	{
		const int index = int(x) * count + i;
		const uint8_t value = get_pixel(v, hi ? index : index * 2, y) & field;
		result |= uint16_t(value << (width - bpp * (i + 1)));
	}
	return result;
}

// Colour register c: a new value reloads entry c (high resolution) or
// entries 4c to 4c + 3 (low resolution, low nibble first).
void set_colour_register(running_machine *machine, nimbus_video_state &v, int c, uint16_t value)
{
	if (v.vidregs[REG_COLOUR0 + c] == value)
		return;
	v.vidregs[REG_COLOUR0 + c] = value;
	const int first = hires(v) ? c : 4 * c;
	const int entries = hires(v) ? 1 : 4;
	for (int i = 0; i < entries; i++)
	{
		const int colour = (value >> (4 * i)) & 0x0F;
		const int entry = first + i;
		if (v.debug_video & DEBUG_REGS)
			logerror("set colourno[%02X](r,g,b)=(%02X,%02X,%02X), paletteidx=%02X\n", colour, kColours[colour][0],
			         kColours[colour][1], kColours[colour][2], entry);
		palette_set_entry_color(machine->palette, uint32_t(entry), colour_rgb(colour));
	}
}

void video_debug_cmd(running_machine *machine, int, int params, const char **param)
{
	nimbus_video_state &v = nimbus_get_state(machine)->video;
	if (params > 0)
		v.debug_video = std::atoi(param[0]);
	else
	{
		debug_console_printf(machine, "Error usage : nimbus_vid_debug <debuglevel>\n");
		debug_console_printf(machine, "Current debuglevel=%02X\n", v.debug_video);
	}
}

void video_regdump_cmd(running_machine *machine, int, int, const char **)
{
	const nimbus_video_state &v = nimbus_get_state(machine)->video;
	for (int i = 0; i < 8; i++)
	{
		const int a = i, b = i + 8, c = i + 16;
		debug_console_printf(machine, "reg%03X=%04X reg%03X=%04X reg%03X=%04X\n", a * 2, v.vidregs[a], b * 2,
		                     v.vidregs[b], c * 2, v.vidregs[c]);
		logerror("reg%03X=%04X reg%03X=%04X reg%03X=%04X\n", a * 2, v.vidregs[a], b * 2, v.vidregs[b], c * 2,
		         v.vidregs[c]);
	}
}

} // namespace

uint16_t nimbus_video_io_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	nimbus_video_state &v = nimbus_get_state(machine)->video;
	uint16_t result;
	switch (offset * 2)
	{
	case 0x0A:
		v.vidregs[REG_X]++;
		result = read_pixel_data(v, v.vidregs[REG_X], v.vidregs[REG_Y]);
		break;
	case 0x28:
		result = v.hs_count;
		break;
	default:
		result = offset < REG_COUNT ? v.vidregs[offset] : 0;
		break;
	}
	if (v.debug_video & DEBUG_REGS)
		logerror("Nimbus video IOR at %05X from %04X mask=%04X, data=%04X\n", main_pc(machine), offset * 2, mem_mask,
		         result);
	return result;
}

void nimbus_video_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	nimbus_video_state &v = nimbus_get_state(machine)->video;
	const offs_t address = offset * 2;
	if (offset < REG_COUNT)
		data = uint16_t((v.vidregs[offset] & ~mem_mask) | (data & mem_mask));
	if (address <= 0x26)
	{
		if (v.debug_video & DEBUG_REGS)
			logerror("Nimbus video IOW at %05X write of %04X to %04X mask=%04X\n", main_pc(machine), data, address,
			         mem_mask);
		if (v.debug_video & DEBUG_WRITES)
			logerror("dw %05X,%05X\n", address, data);
	}
	if (offset >= REG_COUNT)
		return;
	if (offset < REG_COLOUR0)
		v.vidregs[offset] = data;   // every register below the colours latches (X and Y are 0x02 and 0x0C)
	uint16_t &x = v.vidregs[REG_X];
	uint16_t &y = v.vidregs[REG_Y];
	switch (address)
	{
	case 0x04:
		x = 0;
		y++;
		break;
	case 0x06:
		y++;
		x = data;
		break;
	case 0x10:
		write_pixel_data(v, x, y, data);
		break;
	case 0x12:
		x = data;
		write_pixel_data(v, x, y, foreground(v));
		break;
	case 0x14:
		write_pixel_data(v, x, y, data);
		y++;
		break;
	case 0x1A:
		x++;
		write_pixel_data(v, x, y, data);
		break;
	case 0x1C:
		y = data;
		write_pixel_data(v, x, y, foreground(v));
		break;
	case 0x26:
		if (v.debug_video & DEBUG_REGS)
			logerror("reg 026 write, border_colour=%02X\n", data & 0x0F);
		break;
	case 0x28:
	case 0x2A:
	case 0x2C:
	case 0x2E:
		set_colour_register(machine, v, int(offset - REG_COLOUR0), data);
		break;
	}
}

void palette_init_nimbus(running_machine *machine, const uint8_t *)
{
	for (int c = 0; c < 16; c++)
		palette_set_entry_color(machine->palette, uint32_t(c), colour_rgb(c));
}

void video_start_nimbus(running_machine *machine)
{
	nimbus_video_state &v = nimbus_get_state(machine)->video;
	v.debug_video = 0;
	v.video_mem = resource_pool_alloc_array_clear<uint8_t>(machine, NIMBUS_VIDEO_BYTES, __FILE__, __LINE__);
	logerror("VIDEO_START\n");
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		debug_console_register_command(machine, "nimbus_vid_debug", CMDFLAG_NONE, 0, 0, 1, video_debug_cmd);
		debug_console_register_command(machine, "nimbus_vid_regdump", CMDFLAG_NONE, 0, 0, 0, video_regdump_cmd);
	}
}

void video_reset_nimbus(running_machine *machine)
{
	nimbus_video_state &v = nimbus_get_state(machine)->video;
	std::memset(v.vidregs, 0, sizeof(v.vidregs));
	if (v.video_mem != nullptr)
		std::memset(v.video_mem, 0, NIMBUS_VIDEO_BYTES);
	v.bpp = 4;
	logerror("Video reset\n");
}

void video_eof_nimbus(running_machine *) {}

// Called a scanline at a time: the rows of the slice from video memory,
// then one step of the scanline counter (its low nibble counts 0-10).
uint32_t video_update_nimbus(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	nimbus_video_state &v = nimbus_get_state(screen->machine)->video;
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		if (unsigned(y) >= unsigned(NIMBUS_SCREEN_HEIGHT))
			continue;
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		const uint8_t *cell = v.video_mem + y;
		const int last = cliprect->max_x < NIMBUS_SCREEN_WIDTH ? cliprect->max_x : NIMBUS_SCREEN_WIDTH - 1;
		for (int x = cliprect->min_x; x <= last; x++)
			row[x] = cell[x * NIMBUS_SCREEN_HEIGHT];
	}
	v.hs_count++;
	if ((v.hs_count & 0x0F) > 10)
		v.hs_count &= 0xF0;
	return 0;
}
