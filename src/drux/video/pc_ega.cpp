// pc_ega.cpp - the IBM EGA card.
#include "drux/video/pc_ega.h"

#include "drux/video/crtc_ega.h"
#include "drux/video/pc_video.h"
#include "emu/emucore.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// Port writes store masked register values in one shared record, pc_ega, and both drawing and
// memory mapping work from that record. Writes to registers that decide the display mode run
// pc_ega_change_mode, which picks a row renderer and sets the CRTC's clock; graphics register 6
// also runs install_memory_map, which moves the CPU windows over the buffer. To draw,
// pc_ega_video_update calls the CRTC, whose row callback passes each row to the chosen renderer.
// The video start has to run first: it checks the memory region, installs the handlers and gives
// the record its pointers and reset values.
typedef void (*ega_row_func)(bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count);

// The video start clears this record with memset, so its members must stay plain data; one with a
// constructor or owned storage would be overwritten.
struct pc_ega_state
{
	running_device *crtc_ega;
	ega_row_func    update_row;
	uint8_t *       videoram;
	uint8_t *       dummy_ram;
	// Null while the window shows nothing. CPU writes go through these three pointers and reads go
	// through the banks, so install_memory_map sets both together.
	uint8_t *       videoram_a0000;
	uint8_t *       videoram_b0000;
	uint8_t *       videoram_b8000;
	// Fonts for characters with attribute bit 3 set (charA) and clear (charB). They are set on the
	// switch to text mode, before text_row can be reached.
	uint8_t *       charA;
	uint8_t *       charB;
	uint8_t         misc_output;
	uint8_t         feature_control;
	// A non-zero index_write means the next write to 0x3C0 is an index, and zero means it is data.
	struct { uint8_t index; uint8_t data[32]; uint8_t index_write; } attribute;
	struct { uint8_t index; uint8_t data[8]; } sequencer;
	struct { uint8_t index; uint8_t data[16]; } graphics_controller;
	// vblank is kept as 8 or 0 and display_enable as 1 or 0, the bit positions of input status 1,
	// so the port read can simply OR them.
	uint8_t         vsync, vblank, display_enable;
};

pc_ega_state pc_ega;

// The port traffic lines, each port's read and write said the first time
// (a program polls input status in a loop); cause 16 x range + offset,
// ranges 0x3B0, 0x3C0, 0x3D0. Cleared by the video start.
log_once said_read, said_write;
// base is the middle digit of the port range, 0xb to 0xd. Port 0x3DA has base 0xd and offset 10,
// giving 2 * 16 + 10 = 42.
unsigned port_cause(int base, offs_t offset)
{
	return unsigned(base - 0xb) * 16 + (offset & 15);
}

// bits 4-5 of input status 1; kept across machines
uint32_t status_count;

// The filler at 0x40000 plus its 0x10000 bytes ends exactly at this size, so moving or growing
// either one means changing the other.
constexpr uint32_t VIDEORAM_SIZE = 0x50000;
constexpr offs_t DUMMY_OFFSET = 0x40000;

// The three mask tables are indexed by register number. A 0 entry makes a write to that register
// store 0, and 0xff written to sequencer register 3 is kept as 0x0f.
constexpr uint8_t SEQUENCER_MASK[8] = { 0x03, 0x0f, 0x0f, 0x0f, 0x07, 0, 0, 0 };
constexpr uint8_t GRAPHICS_MASK[16] = { 0x0f, 0x0f, 0x0f, 0x1f, 0x07, 0x3f, 0x0f, 0x0f, 0xff, 0, 0, 0, 0, 0, 0, 0 };
constexpr uint8_t ATTRIBUTE_MASK[32] = {
	0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f,
	0x7f, 0x3f, 0x3f, 0x0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Entry 6 is 0x14 and not 0x06: in pc_ega_palette_init that gives red 0xaa with green 0x55, brown,
// where 0x06 would give a dark yellow.
constexpr uint8_t DEFAULT_PALETTE[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
	                                      0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f };

// The columns of a row that fit the bitmap, 8 pixels each.
int columns_in(const bitmap_t *bitmap, int x_count)
{
	// Whole cells count and a partial one at the right edge is dropped: a bitmap 100 pixels wide
	// has room for 12 columns.
	const int room = bitmap->width / 8;
	return x_count < room ? x_count : room;
}

// 8 pixels per character at 8-pixel steps, in 9-dot modes too; no cursor,
// blink, underline or ninth dot, and the attribute's high nibble is always
// the background.
void text_row(bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count)
{
	if (y >= bitmap->height)
		return;
	uint16_t *line = bitmap_addr16(bitmap, y, 0);
	const uint8_t *vram = pc_ega.videoram;
	const uint8_t *palette = pc_ega.attribute.data;
	const int columns = columns_in(bitmap, x_count);
	for (int i = 0; i < columns; i++)
	{
		// The address wraps inside the 64 KB text buffer: ma + i = 0x8000 gives 0x10000, which
		// becomes 0. Without the mask the row would run on into the character maps.
		const uint32_t offset = (uint32_t(ma + i) * 2) & 0xffff;
		const uint8_t character = vram[offset], attribute = vram[offset + 1];
		// Attribute bit 3 picks the font and is also part of the foreground colour below, so the
		// two effects come together unless both pointers name the same map.
		const uint8_t *map = (attribute & 0x08) ? pc_ega.charA : pc_ega.charB;
		const uint8_t glyph = map[character * 32 + ra];
		// The pixels hold attribute register values, which index the 64-colour palette directly.
		// With the start-up registers, attribute 0x1f draws 0x3f on 0x01.
		const uint16_t fg = palette[attribute & 0x0f], bg = palette[attribute >> 4];
		uint16_t *p = line + i * 8;
		for (int bit = 0; bit < 8; bit++)
			p[bit] = (glyph & (0x80 >> bit)) ? fg : bg;
	}
}

void graphics_row(bitmap_t *bitmap, uint16_t, uint8_t, uint16_t y, uint8_t x_count)
{
	// The tests keep the single write inside the bitmap, since a row with no columns or below the
	// bottom edge has no pixel to set.
	if (x_count != 0 && y < bitmap->height && bitmap->width > 0)
		*bitmap_addr16(bitmap, y, 0) = 0;
}

// The CRTC holds this one callback for good, and the indirection lets a register write change the
// renderer without touching the CRTC. With no renderer chosen the row is left as it was.
void pc_ega_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
                       uint8_t x_count, int8_t, void *)
{
	if (pc_ega.update_row != nullptr)
		pc_ega.update_row(bitmap, ma, ra, y, x_count);
}

void pc_ega_de_changed(running_device *, int state) { pc_ega.display_enable = state ? 1 : 0; }
// Input status 0 tests this value for zero, so the 8 is not a bit position there, unlike the 8 of
// vblank.
void pc_ega_vsync_changed(running_device *, int state) { pc_ega.vsync = state ? 8 : 0; }
void pc_ega_vblank_changed(running_device *, int state) { pc_ega.vblank = state ? 8 : 0; }

const crtc_ega_interface pc_ega_crtc_ega_interface = {
	"ega_screen", 8, nullptr, pc_ega_update_row, nullptr,
	pc_ega_de_changed, nullptr, pc_ega_vsync_changed, pc_ega_vblank_changed,
};

// Graphics register 6 bits 2-3 choose the windows; the banks of the windows
// that show nothing read dummy_ram's 0xFF.
void install_memory_map(running_machine *machine)
{
	uint8_t *v = pc_ega.videoram;
	uint8_t *a = nullptr, *b0 = nullptr, *b8 = nullptr;
	// Register 6 = 0x0e gives (0x0e >> 2) & 3 = 3, so the 0xB8000 window alone is mapped, at the
	// start of the buffer where a CRTC address of 0 reads.
	switch ((pc_ega.graphics_controller.data[6] >> 2) & 3)
	{
		// 0xB8000 follows 0xB0000 in the buffer here, so the two windows form one continuous 64
		// KB.
		case 0: a = v + 0x10000; b0 = v; b8 = v + 0x8000; break;
		case 1: a = v + 0x10000; break;
		case 2: b0 = v; break;
		case 3: b8 = v; break;
	}
	pc_ega.videoram_a0000 = a;
	pc_ega.videoram_b0000 = b0;
	pc_ega.videoram_b8000 = b8;
	// The filler stands behind reads alone. Writes test the pointers above and are dropped when
	// null, which keeps the filler at 0xFF.
	memory_set_bankptr(machine, "bank11", a != nullptr ? a : pc_ega.dummy_ram);
	memory_set_bankptr(machine, "bank12", b0 != nullptr ? b0 : pc_ega.dummy_ram);
	memory_set_bankptr(machine, "bank13", b8 != nullptr ? b8 : pc_ega.dummy_ram);
}

// Bit 0 of attribute register 16, sequencer register 4 and graphics register 6 must agree before a
// renderer is chosen. A program sets them one at a time, so the steps between can match neither
// mode; rows are then not drawn until a later write completes the set.
void pc_ega_change_mode(running_device *crtc)
{
	const uint8_t *seq = pc_ega.sequencer.data;
	const uint8_t mode = pc_ega.attribute.data[16], memory_mode = seq[4], gr6 = pc_ega.graphics_controller.data[6];
	pc_ega.update_row = nullptr;
	if ((mode & 1) && !(memory_mode & 1) && (gr6 & 1))
	{
		logerror("pc_ega_change_mode(): Switch to graphics mode\n");
		pc_ega.update_row = graphics_row;
	}
	if (!(mode & 1) && (memory_mode & 1) && !(gr6 & 1))
	{
		logerror("pc_ega_chnage_mode(): Switching to text mode\n");
		pc_ega.update_row = text_row;
		// These maps are the memory the 0xA0000 window shows, so a program loads its fonts through
		// that window.
		uint8_t *maps = pc_ega.videoram + 0x10000;
		// Bit 1 of sequencer register 4 lets register 3 choose the two maps. With it clear both
		// pointers name the first map and attribute bit 3 changes the colour alone.
		if (memory_mode & 0x02)
		{
			pc_ega.charA = maps + (seq[3] & 0x0c) * 0x1000;
			pc_ega.charB = maps + (seq[3] & 0x03) * 0x2000;
		}
		else
			pc_ega.charA = pc_ega.charB = maps;
	}
	// The CRTC counts characters, so the dot clock is divided by the cell width. At 14,318,180 Hz
	// with 8 dots it gets 1,789,772 Hz, and with sequencer register 1 bit 3 halving the dot clock
	// 894,886 Hz.
	int dot_clock = (pc_ega.misc_output & 0x0c) == 0 ? 14318180 : 16257000;
	if (seq[1] & 0x08)
		dot_clock /= 2;
	const int width = (seq[1] & 0x01) ? 8 : 9;
	if (crtc != nullptr)
	{
		crtc_ega_set_clock(crtc, dot_clock / width);
		crtc_ega_set_hpixels_per_column(crtc, width);
	}
	if (pc_ega.update_row == nullptr)
		logerror("unknown video mode\n");
}

// The CRTC ports and input status 1, shared by the monochrome and colour ranges.
uint8_t crtc_range_r(int base, offs_t offset)
{
	logerror_once(said_read, port_cause(base, offset), "pc_ega_3%x0_r: offset = %02x\n", base, unsigned(offset));
	switch (offset)
	{
		case 1: case 3: case 5: case 7:
			return pc_ega.crtc_ega != nullptr ? crtc_ega_register_r(pc_ega.crtc_ega, offset) : 0;
		// The count moves while display enable is 1 and is added into bits 4-5, which are still
		// clear. With display enable 1 and the count going from 2 to 3 the port reads 0x31; in
		// VBLANK with display enable 0 it reads 0x08.
		case 10:
		{
			uint8_t data = uint8_t(pc_ega.display_enable | pc_ega.vblank);
			if (pc_ega.display_enable)
			{
				status_count = (status_count + 1) & 3;
				data = uint8_t(data + (status_count << 4));
			}
			// Programs read this port to get the 0x3C0 flip-flop into a known state, so the read
			// must keep this side effect.
			pc_ega.attribute.index_write = 1;
			return data;
		}
		default:
			return 0xff;
	}
}

void crtc_range_w(int base, offs_t offset, uint8_t data)
{
	logerror_once(said_write, port_cause(base, offset), "pc_ega_3%x0_w: offset = %02x, data = %02x\n", base,
	              unsigned(offset), data);
	switch (offset)
	{
		case 0: case 2: case 4: case 6:
			if (pc_ega.crtc_ega != nullptr)
				crtc_ega_address_w(pc_ega.crtc_ega, offset, data);
			break;
		case 1: case 3: case 5: case 7:
			if (pc_ega.crtc_ega != nullptr)
				crtc_ega_register_w(pc_ega.crtc_ega, offset, data);
			break;
		// Bits 0-1 come back in bits 5-6 of input status 0.
		case 10: pc_ega.feature_control = data; break;
		default: break;
	}
}

// The video start leaves misc_output at 0, so the monochrome range answers until a program sets
// bit 0.
bool colour_ports() { return (pc_ega.misc_output & 0x01) != 0; }

} // anonymous namespace

/* ----- ports ----- */

uint8_t pc_ega8_3b0_r(address_space *, offs_t offset)
{
	// The test comes before crtc_range_r, so a read of the range that is switched off neither
	// resets the flip-flop nor moves the status count.
	return colour_ports() ? 0xff : crtc_range_r(0xb, offset);
}

void pc_ega8_3b0_w(address_space *, offs_t offset, uint8_t data)
{
	if (!colour_ports())
		crtc_range_w(0xb, offset, data);
}

uint8_t pc_ega8_3d0_r(address_space *, offs_t offset)
{
	return colour_ports() ? crtc_range_r(0xd, offset) : 0xff;
}

void pc_ega8_3d0_w(address_space *, offs_t offset, uint8_t data)
{
	if (colour_ports())
		crtc_range_w(0xd, offset, data);
}

uint8_t pc_ega8_3c0_r(address_space *, offs_t offset)
{
	logerror_once(said_read, port_cause(0xc, offset), "pc_ega_3c0_r: offset = %02x\n", unsigned(offset));
	if (offset != 2)
		return 0xff;
	// input status 0
	return uint8_t(((pc_ega.feature_control & 3) << 5) | 0x0f | (pc_ega.vsync == 0 ? 0x80 : 0));
}

void pc_ega8_3c0_w(address_space *space, offs_t offset, uint8_t data)
{
	logerror_once(said_write, port_cause(0xc, offset), "pc_ega_3c0_w: offset = %02x, data = %02x\n",
	              unsigned(offset), data);
	switch (offset)
	{
		case 0:
			// Writing 0x10 and then 0x01 selects register 16 and stores 1 in it. The index is kept
			// whole and masked at the data write, so 0x30 selects register 16 too.
			if (pc_ega.attribute.index_write)
				pc_ega.attribute.index = data;
			else
			{
				const int r = pc_ega.attribute.index & 0x1f;
				logerror("AR%02X = 0x%02x\n", r, data);
				pc_ega.attribute.data[r] = data & ATTRIBUTE_MASK[r];
				// Palette registers need no such call because text_row reads them afresh for each
				// row.
				if (r == 16)
					pc_ega_change_mode(pc_ega.crtc_ega);
			}
			pc_ega.attribute.index_write ^= 1;
			break;
		case 2:
			// The store comes first because pc_ega_change_mode reads the clock bits from the
			// record. Bit 0 moves the CRTC ports to the other range from the next access on.
			pc_ega.misc_output = data;
			pc_ega_change_mode(pc_ega.crtc_ega);
			break;
		case 4:
			pc_ega.sequencer.index = data;
			break;
		case 5:
		{
			const int r = pc_ega.sequencer.index & 0x07;
			logerror("SR%02X = 0x%02x\n", r, data);
			pc_ega.sequencer.data[r] = data & SEQUENCER_MASK[r];
			// Registers 1, 3 and 4 supply the clock and cell width, the character maps and the
			// memory mode; the others are just stored.
			if (r == 1 || r == 3 || r == 4)
				pc_ega_change_mode(pc_ega.crtc_ega);
			break;
		}
		case 14:
			pc_ega.graphics_controller.index = data;
			break;
		case 15:
		{
			const int r = pc_ega.graphics_controller.index & 0x0f;
			logerror("GR%02X = 0x%02x\n", r, data);
			pc_ega.graphics_controller.data[r] = data & GRAPHICS_MASK[r];
			// Bit 0 takes part in the mode choice and bits 2-3 choose the windows, so this one
			// register needs both updates.
			if (r == 6)
			{
				pc_ega_change_mode(pc_ega.crtc_ega);
				install_memory_map(space->machine);
			}
			break;
		}
		default:
			break;
	}
}

// The wide-bus forms have no logic of their own: they name the 8-bit handler as a template
// argument, so port behaviour is changed in the 8-bit handlers.
uint16_t pc_ega16le_3b0_r(address_space *s, offs_t o, uint16_t m) { return pc_lanes_r<uint16_t, pc_ega8_3b0_r>(s, o, m); }
void pc_ega16le_3b0_w(address_space *s, offs_t o, uint16_t d, uint16_t m) { pc_lanes_w<uint16_t, pc_ega8_3b0_w>(s, o, d, m); }
uint16_t pc_ega16le_3c0_r(address_space *s, offs_t o, uint16_t m) { return pc_lanes_r<uint16_t, pc_ega8_3c0_r>(s, o, m); }
void pc_ega16le_3c0_w(address_space *s, offs_t o, uint16_t d, uint16_t m) { pc_lanes_w<uint16_t, pc_ega8_3c0_w>(s, o, d, m); }
uint16_t pc_ega16le_3d0_r(address_space *s, offs_t o, uint16_t m) { return pc_lanes_r<uint16_t, pc_ega8_3d0_r>(s, o, m); }
void pc_ega16le_3d0_w(address_space *s, offs_t o, uint16_t d, uint16_t m) { pc_lanes_w<uint16_t, pc_ega8_3d0_w>(s, o, d, m); }
uint32_t pc_ega32le_3b0_r(address_space *s, offs_t o, uint32_t m) { return pc_lanes_r<uint32_t, pc_ega8_3b0_r>(s, o, m); }
void pc_ega32le_3b0_w(address_space *s, offs_t o, uint32_t d, uint32_t m) { pc_lanes_w<uint32_t, pc_ega8_3b0_w>(s, o, d, m); }
uint32_t pc_ega32le_3c0_r(address_space *s, offs_t o, uint32_t m) { return pc_lanes_r<uint32_t, pc_ega8_3c0_r>(s, o, m); }
void pc_ega32le_3c0_w(address_space *s, offs_t o, uint32_t d, uint32_t m) { pc_lanes_w<uint32_t, pc_ega8_3c0_w>(s, o, d, m); }
uint32_t pc_ega32le_3d0_r(address_space *s, offs_t o, uint32_t m) { return pc_lanes_r<uint32_t, pc_ega8_3d0_r>(s, o, m); }
void pc_ega32le_3d0_w(address_space *s, offs_t o, uint32_t d, uint32_t m) { pc_lanes_w<uint32_t, pc_ega8_3d0_w>(s, o, d, m); }

/* ----- video memory ----- */

// Straight to the buffer: no planes, masks or write modes. A window that
// shows nothing drops the write.
void pc_ega_videoram_w(address_space *, offs_t offset, uint8_t data)
{
	// The offset counts from 0xA0000, and bits 15-16 tell the windows apart. The 64 KB window at
	// 0xA0000 takes two of the four values; 0xB8002 is offset 0x18002 and lands at byte 2 of the
	// 0xB8000 window.
	switch (offset & 0x18000)
	{
		case 0x00000:
		case 0x08000:
			if (pc_ega.videoram_a0000 != nullptr)
				pc_ega.videoram_a0000[offset & 0xffff] = data;
			break;
		case 0x10000:
			if (pc_ega.videoram_b0000 != nullptr)
				pc_ega.videoram_b0000[offset & 0x7fff] = data;
			break;
		default:
			if (pc_ega.videoram_b8000 != nullptr)
				pc_ega.videoram_b8000[offset & 0x7fff] = data;
			break;
	}
}

void pc_ega_videoram16le_w(address_space *s, offs_t o, uint16_t d, uint16_t m)
{
	pc_lanes_w<uint16_t, pc_ega_videoram_w>(s, o, d, m);
}

void pc_ega_videoram32le_w(address_space *s, offs_t o, uint32_t d, uint32_t m)
{
	pc_lanes_w<uint32_t, pc_ega_videoram_w>(s, o, d, m);
}

/* ----- video ----- */

void pc_ega_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 64; i++)
	{
		// Two bits a gun give the levels 0, 0x55, 0xaa and 0xff. Entry 0x39 has bits 0, 3, 4 and 5
		// set, so red and green are 0x55 and blue is 0xff.
		const uint32_t r = ((i & 0x04) ? 0xaa : 0) + ((i & 0x20) ? 0x55 : 0);
		const uint32_t g = ((i & 0x02) ? 0xaa : 0) + ((i & 0x10) ? 0x55 : 0);
		const uint32_t b = ((i & 0x01) ? 0xaa : 0) + ((i & 0x08) ? 0x55 : 0);
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

void pc_ega_video_start(running_machine *machine)
{
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	// The bus width and the region are checked before anything is installed.
	const int width = program->dbits;
	if (width != 8 && width != 16 && width != 32)
		throw_fatalerror("EGA: Bus width %d not supported", width);
	uint8_t *videoram = memory_region_base(machine, "gfx2");
	// the card's buffer and its 0xFF filler live in the region
	if (videoram == nullptr || memory_region_size(machine, "gfx2") < VIDEORAM_SIZE)
		throw_fatalerror("EGA: region gfx2 of 0x%X bytes missing", unsigned(VIDEORAM_SIZE));

	// The banks serve reads; writes to the same addresses go to the handler installed by the macro
	// below.
	memory_install_bank(program, 0xa0000, 0xaffff, 0, 0, "bank11", nullptr);
	memory_install_bank(program, 0xb0000, 0xb7fff, 0, 0, "bank12", nullptr);
	memory_install_bank(program, 0xb8000, 0xbffff, 0, 0, "bank13", nullptr);
	// the video-memory writes and the three port ranges at one bus width; a
	// CPU without an I/O space gets no ports
#define PC_EGA_INSTALL(bits, prefix, videoram_w)                                                              \
	memory_install_handler##bits(program, 0xa0000, 0xbffff, 0, 0, nullptr, nullptr, videoram_w, #videoram_w, 0); \
	if (io != nullptr)                                                                                          \
	{                                                                                                           \
		memory_install_handler##bits(io, 0x3b0, 0x3bb, 0, 0, prefix##_3b0_r, #prefix "_3b0_r", prefix##_3b0_w, \
		                             #prefix "_3b0_w", 0);                                                   \
		memory_install_handler##bits(io, 0x3c0, 0x3cf, 0, 0, prefix##_3c0_r, #prefix "_3c0_r", prefix##_3c0_w, \
		                             #prefix "_3c0_w", 0);                                                   \
		memory_install_handler##bits(io, 0x3d0, 0x3db, 0, 0, prefix##_3d0_r, #prefix "_3d0_r", prefix##_3d0_w, \
		                             #prefix "_3d0_w", 0);                                                   \
	}
	switch (width)
	{
		case 8: PC_EGA_INSTALL(8, pc_ega8, pc_ega_videoram_w) break;
		case 16: PC_EGA_INSTALL(16, pc_ega16le, pc_ega_videoram16le_w) break;
		case 32: PC_EGA_INSTALL(32, pc_ega32le, pc_ega_videoram32le_w) break;
	}
#undef PC_EGA_INSTALL

	// This has to come before the assignments below, which it would wipe out. It also leaves
	// attribute registers 16-31 at 0, as the default palette fills just the first 16.
	std::memset(&pc_ega, 0, sizeof(pc_ega));
	said_read = said_write = log_once{};
	pc_ega.videoram = videoram;
	pc_ega.dummy_ram = videoram + DUMMY_OFFSET;
	std::memset(pc_ega.dummy_ram, 0xff, 0x10000);
	// Needs videoram and dummy_ram set. Register 6 is 0 at this point, so all three windows start
	// out mapped.
	install_memory_map(machine);
	pc_ega.crtc_ega = machine_find_device(machine, "crtc_ega_ega");
	pc_ega.update_row = nullptr;
	pc_ega.misc_output = 0;
	// Makes the first write to 0x3C0 an index even if the program has not read input status 1.
	pc_ega.attribute.index_write = 1;
	std::memcpy(pc_ega.attribute.data, DEFAULT_PALETTE, sizeof(DEFAULT_PALETTE));
}

uint32_t pc_ega_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (pc_ega.crtc_ega != nullptr)
		crtc_ega_update(pc_ega.crtc_ega, bitmap, cliprect);
	return 0;
}

// clang-format off
MCONFIG_START(pcvideo_ega)
	MCONFIG_SCREEN_ADD("ega_screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(912, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_SCREEN_REFRESH_PERIOD(14697914744414688LL)
	MCONFIG_SCREEN_VBLANK_TIME(3478132496769888LL)
	MCONFIG_PALETTE_LENGTH(64)
	MCONFIG_PALETTE_INIT(pc_ega_palette_init)
	MCONFIG_DEVICE_ADD("crtc_ega_ega", CRTC_EGA, 16257000 / 8)
	MCONFIG_DEVICE_CONFIG(pc_ega_crtc_ega_interface)
	MCONFIG_VIDEO_START(pc_ega_video_start)
	MCONFIG_VIDEO_UPDATE(pc_ega_video_update)
MCONFIG_END
// clang-format on
