// vboy.cpp - the Virtual Boy: a V810 at 20 MHz, two 384 x 224 eyes drawn
// from the VIP's character and BG-map memory by a frame-level renderer, the
// hardware control registers with the keypad, and the cartridge ROM.
//
//   00000000-0001FFFF  frame buffers (RAM) with the four character ranges
//   00020000-0003FFFF  BG maps, world table, column tables, object table
//   0005F800-0005F87F  VIP registers
//   00078000-0007FFFF  the character ranges again
//   01000000-010005FF  RAM
//   02000000-0200002B  hardware control registers, mirrored every 100h
//   (the holes between, logged once each)
//   05000000-0500FFFF  work RAM, mirrored every 10000h
//   06000000-06003FFF  RAM
//   07000000-071FFFFF  cartridge ROM, mirrored every 200000h
//
// No sound, no interrupts; affine worlds are not drawn. Both spaces, program
// and I/O, see the same map and memory.
//
// The renderer samples each world's BG map segment only where the world's
// window lands on the screen: drawing whole 512 x 512 segments first would
// cost up to 64 segments a frame for the same picture.
#include "drux/drivers/vboy.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/v810/v810.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t CART_SIZE = 0x200000;
constexpr int SCREEN_WIDTH = 384;
constexpr int SCREEN_HEIGHT = 224;

// Word offsets in the BG-map memory.
constexpr uint32_t WORLD_BASE = 0x1d800 / 2;
constexpr uint32_t COLUMNTAB1_BASE = 0x1dc00 / 2;
constexpr uint32_t COLUMNTAB2_BASE = 0x1de00 / 2;
constexpr uint32_t OBJECT_BASE = 0x1e000 / 2;

// World header bits.
constexpr uint16_t WORLD_LON = 0x8000;
constexpr uint16_t WORLD_RON = 0x4000;
constexpr uint16_t WORLD_END = 0x0040;

inline void combine(uint16_t &target, uint16_t data, uint16_t mem_mask)
{
	target = uint16_t((target & ~mem_mask) | (data & mem_mask));
}

/* ----- character and BG-map memory ----- */

template<uint32_t Base>
uint16_t vboy_font_r(address_space *space, offs_t offset, uint16_t)
{
	return vboy_state_of(space->machine)->font[Base + (offset & 0xfff)];
}

template<uint32_t Base>
void vboy_font_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	combine(vboy_state_of(space->machine)->font[Base + (offset & 0xfff)], data, mem_mask);
}

uint16_t vboy_font0_r(address_space *space, offs_t offset, uint16_t mask) { return vboy_font_r<0x0000>(space, offset, mask); }
uint16_t vboy_font1_r(address_space *space, offs_t offset, uint16_t mask) { return vboy_font_r<0x1000>(space, offset, mask); }
uint16_t vboy_font2_r(address_space *space, offs_t offset, uint16_t mask) { return vboy_font_r<0x2000>(space, offset, mask); }
uint16_t vboy_font3_r(address_space *space, offs_t offset, uint16_t mask) { return vboy_font_r<0x3000>(space, offset, mask); }
void vboy_font0_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask) { vboy_font_w<0x0000>(space, offset, data, mask); }
void vboy_font1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask) { vboy_font_w<0x1000>(space, offset, data, mask); }
void vboy_font2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask) { vboy_font_w<0x2000>(space, offset, data, mask); }
void vboy_font3_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask) { vboy_font_w<0x3000>(space, offset, data, mask); }

uint16_t vboy_bgmap_r(address_space *space, offs_t offset, uint16_t)
{
	return vboy_state_of(space->machine)->bgmap[offset & 0xffff];
}

void vboy_bgmap_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	combine(vboy_state_of(space->machine)->bgmap[offset & 0xffff], data, mem_mask);
}

/* ----- what the map leaves open ----- */

// Logged once for each register or hole: a program that polls one, or runs
// through unmapped space, must not write a line per access.
bool first_time(uint64_t &logged, offs_t index)
{
	const uint64_t bit = uint64_t(1) << (index & 63);
	if (logged & bit)
		return false;
	logged |= bit;
	return true;
}

constexpr offs_t PORTS_END = 0x2c;   // the control registers of each 100h mirror

// The holes between the map's ranges, within its 27 address bits (the
// control registers' mirrors leave 2Ch-FFh of each 100h open too).
struct vboy_hole
{
	offs_t start, end;
};
constexpr vboy_hole holes[] = {
	{ 0x00040000, 0x0005f7ff }, { 0x0005f880, 0x00077fff }, { 0x00080000, 0x00ffffff }, { 0x01000600, 0x01ffffff },
	{ 0x02000000, 0x02ffffff }, { 0x03000000, 0x04ffffff }, { 0x06004000, 0x06ffffff },
};

void note_hole(address_space *space, offs_t address, int write)
{
	uint32_t &logged = vboy_state_of(space->machine)->logged_holes[write];
	for (size_t i = 0; i < sizeof(holes) / sizeof(holes[0]); i++)
		if (address >= holes[i].start && address <= holes[i].end)
		{
			const uint32_t bit = 1u << i;
			if ((logged & bit) == 0)
			{
				logged |= bit;
				logerror("unmapped memory %s at %08x (%08x-%08x; logged once)\n", write ? "write" : "read",
				         unsigned(address), unsigned(holes[i].start), unsigned(holes[i].end));
			}
			return;
		}
}

uint32_t hole_read(address_space *space, offs_t address)
{
	note_hole(space, address, 0);
	return uint32_t(space->unmap);
}

void hole_write(address_space *space, offs_t address, uint32_t) { note_hole(space, address, 1); }

// A handler's offset counts from its range's start.
template<size_t Hole>
uint32_t vboy_hole_r(address_space *space, offs_t offset, uint32_t)
{
	return hole_read(space, holes[Hole].start + offset * 4);
}
template<size_t Hole>
void vboy_hole_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	hole_write(space, holes[Hole].start + offset * 4, data);
}

/* ----- VIP registers ----- */

// The brightness levels are red shades: pen n is the sum of BRTA up to BRTn.
void set_brightness_pen(running_machine *machine, uint32_t pen, uint32_t level)
{
	palette_set_entry_color(machine->palette, pen, 0xff000000u | (level & 0xff) << 16);
}

uint16_t vip_r(address_space *space, offs_t offset, uint16_t)
{
	const vboy_vip &v = vboy_state_of(space->machine)->vip;
	const uint32_t address = 0x5f800 + offset * 2;
	switch (offset * 2)
	{
		case 0x00: return v.INTPND;
		case 0x02: return v.INTENB;
		case 0x04:
			if (first_time(vboy_state_of(space->machine)->logged_vip[0], offset))
				logerror("Error reading INTCLR\n");
			return 0xffff;
		case 0x20: return v.DPSTTS;
		case 0x22: return v.DPCTRL;
		case 0x24: return v.BRTA;
		case 0x26: return v.BRTB;
		case 0x28: return v.BRTC;
		case 0x2a: return v.REST;
		case 0x2e: return v.FRMCYC;
		case 0x30: return v.CTA;
		case 0x40: return v.XPSTTS;
		case 0x42: return v.XPCTRL;
		case 0x44: return v.VER;
		case 0x48: case 0x4a: case 0x4c: case 0x4e: return v.SPT[(offset * 2 - 0x48) / 2];
		case 0x60: case 0x62: case 0x64: case 0x66: return v.GPLT[(offset * 2 - 0x60) / 2];
		case 0x68: case 0x6a: case 0x6c: case 0x6e: return v.JPLT[(offset * 2 - 0x68) / 2];
		case 0x70: return v.BKCOL;
	}
	if (first_time(vboy_state_of(space->machine)->logged_vip[0], offset))
		logerror("Unemulated read: addr %08x\n", unsigned(address));
	return 0xffff;
}

// The read-only registers are said once each, as the open ones are: a
// program may write them in its every loop.
void vip_read_only(running_machine *machine, offs_t offset, const char *name)
{
	if (first_time(vboy_state_of(machine)->logged_vip[1], offset))
		logerror("Error writing %s\n", name);
}

void vip_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_machine *machine = space->machine;
	vboy_vip &v = vboy_state_of(machine)->vip;
	switch (offset * 2)
	{
		case 0x00: vip_read_only(machine, offset, "INTPND"); return;
		case 0x02: v.INTENB = data; return;
		case 0x04: v.INTPND &= uint16_t(~data); return;
		case 0x20: vip_read_only(machine, offset, "DPSTTS"); return;
		case 0x22: v.DPCTRL = data; return;
		case 0x24:
			v.BRTA = data;
			set_brightness_pen(machine, 1, data);
			return;
		case 0x26:
			v.BRTB = data;
			set_brightness_pen(machine, 2, uint32_t(data) + v.BRTA);
			return;
		case 0x28:
			v.BRTC = data;
			set_brightness_pen(machine, 3, uint32_t(data) + v.BRTA + v.BRTB);
			return;
		case 0x2a: v.REST = data; return;
		case 0x2e: v.FRMCYC = data; return;
		case 0x30: v.CTA = data; return;
		case 0x40: vip_read_only(machine, offset, "XPSTTS"); return;
		case 0x42: v.XPCTRL = data; return;
		case 0x44: v.VER = data; return;
		case 0x48: case 0x4a: case 0x4c: case 0x4e: v.SPT[(offset * 2 - 0x48) / 2] = data; return;
		case 0x60: case 0x62: case 0x64: case 0x66: v.GPLT[(offset * 2 - 0x60) / 2] = data; return;
		case 0x68: case 0x6a: case 0x6c: case 0x6e: v.JPLT[(offset * 2 - 0x68) / 2] = data; return;
		case 0x70: v.BKCOL = data; return;
	}
	if (first_time(vboy_state_of(machine)->logged_vip[1], offset))
		logerror("Unemulated write: addr %08x, data %04x\n", unsigned(0x5f800 + offset * 2), unsigned(data));
}

/* ----- hardware control registers ----- */

uint32_t port_02_read(address_space *space, offs_t offset, uint32_t)
{
	const vboy_regs &r = vboy_state_of(space->machine)->regs;
	switch (offset * 4)
	{
		case 0x10: return r.sdlr;
		case 0x14: return r.sdhr;
		case 0x20: return r.tcr;
		case 0x24: return r.wcr;
		case 0x28: return r.scr;
	}
	if (offset * 4 >= PORTS_END)
		return hole_read(space, 0x02000000 + offset * 4);
	if (first_time(vboy_state_of(space->machine)->logged_ports[0], offset))
		logerror("Unemulated read: offset %08x\n", unsigned(0x02000000 + offset * 4));
	return 0;
}

void port_02_write(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	vboy_regs &r = vboy_state_of(space->machine)->regs;
	switch (offset * 4)
	{
		case 0x0c:
		case 0x10:
		case 0x14:
			return;
		case 0x20:
			r.tcr = (data & 0x1d) | 0xe0;
			return;
		case 0x24:
			r.wcr = data | 0xfc;
			return;
		case 0x28:
			if ((data & 0x05) == 0x05)
				r.sdlr = r.sdhr = 0;
			else if ((data & 0x04) != 0 || (data & 0x20) != 0)
			{
				const uint32_t keys = input_port_read(space->machine, "INPUT");
				r.sdlr = keys & 0xff;
				r.sdhr = (keys >> 8) & 0xff;
			}
			r.scr = (data & 0xb5) | 0x48;
			return;
	}
	if (offset * 4 >= PORTS_END)
		return hole_write(space, 0x02000000 + offset * 4, data);
	if (first_time(vboy_state_of(space->machine)->logged_ports[1], offset))
		logerror("Unemulated write: offset %08x, data %04x\n", unsigned(0x02000000 + offset * 4), unsigned(data));
}

/* ----- machine ----- */

void vboy_machine_reset(running_machine *machine)
{
	vboy_regs &r = vboy_state_of(machine)->regs;
	r = { 0x6d, 0xff, 0, 0, 0, 0, 0xff, 0xff, 0xe4, 0xfc, 0x4c };
}

// Software polling XPSTTS sees it alternate.
void vboy_video_tick(running_device *timer, void *, int32_t)
{
	vboy_vip &v = vboy_state_of(timer->machine)->vip;
	v.XPSTTS = v.XPSTTS == 0 ? 0x000c : 0;
}

// A ROM whose size is a power of two below 2 MB repeats through the region,
// as its chip leaves the upper address lines open: the reset vector at the
// region's end is the one at the end of the image.
void mirror_cartridge(uint8_t *rom, uint32_t length)
{
	if (length == 0 || (length & (length - 1)) != 0)
		return;
	for (uint32_t at = length; at < CART_SIZE; at += length)
		std::memcpy(rom + at, rom, length);
}

int vboy_cart_load(running_device *image)
{
	uint8_t *rom = memory_region_base(image->machine, "user1");
	if (image_software_entry(image) != nullptr)
	{
		const uint32_t length = image_software_region_length(image, "rom");
		if (length > CART_SIZE)
		{
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Cartridge larger than 2 MB");
			return 1;
		}
		if (length > 0)
			std::memcpy(rom, image_software_region_base(image, "rom"), length);
		mirror_cartridge(rom, length);
		return 0;
	}
	// the CPU starts at the last 16 bytes of the address space, which are a
	// ROM's last 16 bytes
	if (image_check_length(image, 16, UINT64_MAX) != 0)
		return 1;
	const uint64_t length = image_file_length(image);
	if (length > CART_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Cartridge larger than 2 MB");
		return 1;
	}
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, rom, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	mirror_cartridge(rom, uint32_t(length));
	return 0;
}

/* ----- video ----- */

void vboy_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t pen = 0; pen < 4; pen++)
		palette_set_entry_color(machine->palette, pen, 0xff000000u);
}

// The memories start cleared: nothing drawn before the program writes them.
void vboy_video_start(running_machine *machine)
{
	vboy_state *s = vboy_state_of(machine);
	s->font = resource_pool_alloc_array_clear<uint16_t>(machine, 0x4000, __FILE__, __LINE__);
	s->bgmap = resource_pool_alloc_array_clear<uint16_t>(machine, 0x10000, __FILE__, __LINE__);
	s->screen_bitmap =
		resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, SCREEN_WIDTH, SCREEN_HEIGHT, BITMAP_FORMAT_INDEXED16);
	s->world = s->bgmap + WORLD_BASE;
	s->columntab1 = s->bgmap + COLUMNTAB1_BASE;
	s->columntab2 = s->bgmap + COLUMNTAB2_BASE;
	s->objects = s->bgmap + OBJECT_BASE;
}

// The pen of a 2-bit pixel through a palette register's low byte; 0 stays 0.
inline uint16_t palette_pen(uint16_t palette, uint32_t value)
{
	return value == 0 ? 0 : uint16_t((palette >> (2 * value)) & 3);
}

// Character row k of a cell word (bits 0-10 character, 12 vertical flip).
inline uint16_t character_row(const uint16_t *font, uint16_t cell, uint32_t k)
{
	return font[(cell & 0x7ff) * 8 + ((cell & 0x1000) != 0 ? 7 - k : k)];
}

// Pixel p of a row word, read from the other end when the cell (bit 13)
// flips it horizontally.
inline uint32_t row_pixel(uint16_t row, uint16_t cell, uint32_t p)
{
	return (row >> ((cell & 0x2000) != 0 ? 14 - 2 * p : 2 * p)) & 3;
}

// A normal or H-bias world on one eye: for j = 0..H and i = 0..W, the
// segment's pixel at ((MX -/+ MP + i) & 1FF, (MY + j) & 1FF) goes to
// (GX -/+ GP + i [+ the line's H-bias], GY + j) unless it is pen 0; only
// the lines and columns that land on the screen are visited.
void draw_bg_world(const vboy_state *s, bitmap_t *bitmap, const uint16_t *w, bool right, bool hbias)
{
	const uint16_t *segment = s->bgmap + 0x1000 * (w[0] & 0xf);
	const int gx = int(int16_t(w[1])) + (right ? 1 : -1) * int(int16_t(w[2]));
	const int gy = int16_t(w[3]);
	const int mx = int(int16_t(w[4])) + (right ? 1 : -1) * int(int16_t(w[5]));
	const int my = int16_t(w[6]);
	const int width = w[7], height = w[8];
	const uint32_t hbias_base = w[9] & 0xfff0u;
	const int first_line = std::max(0, -gy), last_line = std::min(height, SCREEN_HEIGHT - 1 - gy);
	for (int j = first_line; j <= last_line; j++)
	{
		int dx = gx;
		if (hbias)   // the table wraps within the BG-map memory
			dx += int16_t(s->bgmap[(hbias_base + 2 * uint32_t(j) + (right ? 1 : 0)) & 0xffff]);
		const int first = std::max(0, -dx), last = std::min(width, SCREEN_WIDTH - 1 - dx);
		if (first > last)
			continue;
		const uint32_t sy = uint32_t(my + j) & 0x1ff;
		const uint16_t *cells = segment + (sy >> 3) * 64;
		const uint32_t k = sy & 7;
		uint16_t *dest = bitmap_addr16(bitmap, gy + j, 0);
		int i = first;
		while (i <= last)
		{
			// one cell's run of pixels at a time
			const uint32_t sx = uint32_t(mx + i) & 0x1ff;
			const uint16_t cell = cells[sx >> 3];
			const uint16_t row = character_row(s->font, cell, k);
			const uint16_t palette = s->vip.GPLT[cell >> 14];
			const int run_end = std::min(last, i + 7 - int(sx & 7));
			if (row == 0)
			{
				i = run_end + 1;
				continue;
			}
			for (uint32_t p = sx & 7; i <= run_end; i++, p++)
			{
				const uint16_t pen = palette_pen(palette, row_pixel(row, cell, p));
				if (pen != 0)
					dest[dx + i] = pen;
			}
		}
	}
}

// The objects SPT3 down to SPT2 on one eye, each at ((JX -/+ JP) & 1FF, JY).
void draw_objects(const vboy_state *s, bitmap_t *bitmap, bool right)
{
	const int first = s->vip.SPT[3] & 0x3ff, last = s->vip.SPT[2] & 0x3ff;
	for (int n = first; n >= last; n--)
	{
		const uint16_t *o = s->objects + 4 * n;
		const uint32_t x = uint32_t(int(int16_t(o[0])) + (right ? 1 : -1) * int(o[1] & 0x3fff)) & 0x1ff;
		const uint32_t y = o[2] & 0x1ff;
		const uint16_t cell = o[3];
		const uint16_t palette = s->vip.JPLT[cell >> 14];
		for (uint32_t k = 0; k < 8; k++)
		{
			const uint32_t py = (y + k) & 0x1ff;
			if (py >= uint32_t(SCREEN_HEIGHT))
				continue;
			const uint16_t row = character_row(s->font, cell, k);
			uint16_t *line = bitmap_addr16(bitmap, int(py), 0);
			for (uint32_t p = 0; p < 8; p++)
			{
				const uint32_t px = (x + p) & 0x1ff;
				const uint16_t pen = palette_pen(palette, row_pixel(row, cell, p));
				if (pen != 0 && px < uint32_t(SCREEN_WIDTH))
					line[px] = pen;
			}
		}
	}
}

uint32_t vboy_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	vboy_state *s = vboy_state_of(screen->machine);
	const bool right = std::strcmp(dynstr_text(&screen->tag), "3dright") == 0;
	// BKCOL is a pen of the four
	bitmap_fill_rect(s->screen_bitmap, cliprect, s->vip.BKCOL & 3);
	for (int n = 31; n >= 0; n--)
	{
		const uint16_t *w = s->world + 16 * n;
		const uint16_t header = w[0];
		switch ((header >> 12) & 3)
		{
			case 0:
			case 1:
				if ((header & (right ? WORLD_RON : WORLD_LON)) != 0)
					draw_bg_world(s, s->screen_bitmap, w, right, ((header >> 12) & 3) == 1);
				break;
			case 3:
				draw_objects(s, s->screen_bitmap, right);
				break;
			default:   // affine worlds are not drawn
				break;
		}
		if ((header & WORLD_END) != 0)
			break;
	}
	bitmap_copy_flip_scroll(bitmap, s->screen_bitmap, 0, 0, 0, 0, cliprect);
	s->vip.DPSTTS = uint16_t((s->vip.DPCTRL & 0x302) | 0x7c);
	return 0;
}

const char vboy_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"3D Glasses Side-by-Side\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"384\" height=\"224\" /></screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"400\" y=\"0\" width=\"384\" height=\"224\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"3D Glasses Left\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"384\" height=\"224\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"3D Glasses Right\">\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"0\" width=\"384\" height=\"224\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

} // namespace

/* ----- address map ----- */

// clang-format off
// The program and I/O spaces see the same map and the same memory.
#define VBOY_MAP \
	AM_GLOBALMASK(0x07ffffff) \
	AM_RANGE(0x00000000, 0x00005fff) AM_RAM AM_SHARE("l_frame_0") AM_BASE_MEMBER(vboy_state, l_frame_0) \
	AM_RANGE(0x00006000, 0x00007fff) AM_READWRITE_BITS(vboy_font0_r, vboy_font0_w, 16, 0x3) \
	AM_RANGE(0x00008000, 0x0000dfff) AM_RAM AM_SHARE("l_frame_1") AM_BASE_MEMBER(vboy_state, l_frame_1) \
	AM_RANGE(0x0000e000, 0x0000ffff) AM_READWRITE_BITS(vboy_font1_r, vboy_font1_w, 16, 0x3) \
	AM_RANGE(0x00010000, 0x00015fff) AM_RAM AM_SHARE("r_frame_0") AM_BASE_MEMBER(vboy_state, r_frame_0) \
	AM_RANGE(0x00016000, 0x00017fff) AM_READWRITE_BITS(vboy_font2_r, vboy_font2_w, 16, 0x3) \
	AM_RANGE(0x00018000, 0x0001dfff) AM_RAM AM_SHARE("r_frame_1") AM_BASE_MEMBER(vboy_state, r_frame_1) \
	AM_RANGE(0x0001e000, 0x0001ffff) AM_READWRITE_BITS(vboy_font3_r, vboy_font3_w, 16, 0x3) \
	AM_RANGE(0x00020000, 0x0003ffff) AM_READWRITE_BITS(vboy_bgmap_r, vboy_bgmap_w, 16, 0x3) \
	AM_RANGE(0x0005f800, 0x0005f87f) AM_READWRITE_BITS(vip_r, vip_w, 16, 0x3) \
	AM_RANGE(0x00078000, 0x00079fff) AM_READWRITE_BITS(vboy_font0_r, vboy_font0_w, 16, 0x3) \
	AM_RANGE(0x0007a000, 0x0007bfff) AM_READWRITE_BITS(vboy_font1_r, vboy_font1_w, 16, 0x3) \
	AM_RANGE(0x0007c000, 0x0007dfff) AM_READWRITE_BITS(vboy_font2_r, vboy_font2_w, 16, 0x3) \
	AM_RANGE(0x0007e000, 0x0007ffff) AM_READWRITE_BITS(vboy_font3_r, vboy_font3_w, 16, 0x3) \
	AM_RANGE(0x01000000, 0x010005ff) AM_RAM AM_SHARE("ram1") \
	AM_RANGE(0x02000000, 0x020000ff) AM_MIRROR(0x00ffff00) AM_READWRITE(port_02_read, port_02_write) \
	AM_RANGE(0x05000000, 0x0500ffff) AM_MIRROR(0x00ff0000) AM_RAM AM_SHARE("wram") \
	AM_RANGE(0x06000000, 0x06003fff) AM_RAM AM_SHARE("ram6") \
	AM_RANGE(0x07000000, 0x071fffff) AM_MIRROR(0x00e00000) AM_ROM AM_REGION("user1", 0) \
	AM_RANGE(0x00040000, 0x0005f7ff) AM_READWRITE(vboy_hole_r<0>, vboy_hole_w<0>) \
	AM_RANGE(0x0005f880, 0x00077fff) AM_READWRITE(vboy_hole_r<1>, vboy_hole_w<1>) \
	AM_RANGE(0x00080000, 0x00ffffff) AM_READWRITE(vboy_hole_r<2>, vboy_hole_w<2>) \
	AM_RANGE(0x01000600, 0x01ffffff) AM_READWRITE(vboy_hole_r<3>, vboy_hole_w<3>) \
	AM_RANGE(0x03000000, 0x04ffffff) AM_READWRITE(vboy_hole_r<5>, vboy_hole_w<5>) \
	AM_RANGE(0x06004000, 0x06ffffff) AM_READWRITE(vboy_hole_r<6>, vboy_hole_w<6>)

static ADDRESS_MAP_START(vboy_mem, ADDRESS_SPACE_PROGRAM, 32)
	VBOY_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(vboy_io, ADDRESS_SPACE_IO, 32)
	VBOY_MAP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(vboy)
	PORT_START("INPUT")
	PORT_BIT(0x8000, 0, JOYSTICKRIGHT_DOWN)
	PORT_BIT(0x4000, 0, JOYSTICKRIGHT_LEFT)
	PORT_BIT(0x2000, 0, SELECT) PORT_NAME("Select")
	PORT_BIT(0x1000, 0, START) PORT_NAME("Start")
	PORT_BIT(0x0800, 0, JOYSTICKLEFT_UP)
	PORT_BIT(0x0400, 0, JOYSTICKLEFT_DOWN)
	PORT_BIT(0x0200, 0, JOYSTICKLEFT_LEFT)
	PORT_BIT(0x0100, 0, JOYSTICKLEFT_RIGHT)
	PORT_BIT(0x0080, 0, JOYSTICKRIGHT_RIGHT)
	PORT_BIT(0x0040, 0, JOYSTICKRIGHT_UP)
	PORT_BIT(0x0020, 0, BUTTON3) PORT_NAME("L")
	PORT_BIT(0x0010, 0, BUTTON4) PORT_NAME("R")
	PORT_BIT(0x0008, 0, BUTTON2) PORT_NAME("A")
	PORT_BIT(0x0004, 0, BUTTON1) PORT_NAME("B")
	PORT_BIT(0x0002, 0x0002, UNUSED)
	PORT_BIT(0x0001, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// 50.2 Hz, 2.5 ms of vertical blank
#define VBOY_FRAME_PERIOD HZ_TO_ATTOSECONDS(50.2)
#define VBOY_VBLANK_TIME  (2500 * (ATTOSECONDS_PER_SECOND / 1000000))

// clang-format off
MCONFIG_START(vboy_machine_config)
	MCONFIG_DRIVER_DATA(vboy_state::alloc)
	MCONFIG_CPU_ADD("maincpu", v810_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vboy_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vboy_io)
	MCONFIG_MACHINE_RESET(vboy_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("video", vboy_video_tick, 10000000000LL)   // 10 us

	MCONFIG_DEFAULT_LAYOUT(vboy_layout)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(vboy_palette_init)
	MCONFIG_VIDEO_START(vboy_video_start)
	MCONFIG_VIDEO_UPDATE(vboy_video_update)

	MCONFIG_SCREEN_ADD("3dleft", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 223)
	MCONFIG_SCREEN_REFRESH_PERIOD(VBOY_FRAME_PERIOD)
	MCONFIG_SCREEN_VBLANK_TIME(VBOY_VBLANK_TIME)

	MCONFIG_SCREEN_ADD("3dright", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 223)
	MCONFIG_SCREEN_REFRESH_PERIOD(VBOY_FRAME_PERIOD)
	MCONFIG_SCREEN_VBLANK_TIME(VBOY_VBLANK_TIME)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("vb,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("vboy_cart")
	MCONFIG_CARTSLOT_LOAD(vboy_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "vboy")
MCONFIG_END
// clang-format on

/* ----- ROM set ----- */

ROM_START(vboy)
	ROM_REGION(0x200000, "user1", ROMREGION_ERASE00)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_vboy;
const game_driver driver_vboy = { "src/drux/drivers/vboy.cpp", "0", "vboy", "Virtual Boy", "1995", "Nintendo",
	                              vboy_machine_config, INPUT_PORTS_NAME(vboy), nullptr, ROM_NAME(vboy), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
