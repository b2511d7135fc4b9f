// ppu2c0x.h - the 2C0x picture processing unit of the NES: eight CPU
// registers, 256 bytes of sprite memory, 32 bytes of palette and a 14-bit
// address space of its own (pattern tables and name tables are installed
// by the machine; the palette at $3F00-$3FFF is the chip's). It renders a
// whole scanline per timer into a 256 x 240 indexed bitmap.
//
// reg    r/w  bits
// $2000  w    0-1 name table, 2 increment 32, 3 sprite table $1000,
//             4 background table $1000, 5 8x16 sprites, 7 NMI at VBLANK
// $2001  w    0 monochrome, 1 background in columns 0-7, 2 sprites in
//             columns 0-7, 3 background on, 4 sprites on, 5-7 emphasis
// $2002  r    5 overflow, 6 sprite-0 hit, 7 VBLANK (low 5 bits: the last
//             latch); clears the write toggle, and VBLANK when it was set
// $2003  w    sprite address
// $2004  r/w  sprite data; writes on lines 0-239 with rendering on store $FF
// $2005  w    scroll, x then y
// $2006  w    VRAM address, high then low
// $2007  r/w  VRAM data (buffered below $3F00; the palette reads at once)
//
// Timing: line n is drawn when the screen reaches line n + 1; VBLANK from
// line 241 (NMI 4 CPU cycles later) to the last line, where the flags clear
// and the scroll reloads. The hblank hook runs 86 CPU cycles after a line.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

typedef void (*ppu2c0x_scanline_cb)(running_device *device, int scanline, int vblank, int blanked);
typedef void (*ppu2c0x_nmi_cb)(running_device *device, int *regs);
typedef int (*ppu2c0x_vram_cb)(running_device *device, int address, int data);
typedef void (*ppu_latch_func)(running_device *device, offs_t address);

struct ppu2c0x_config
{
	int32_t        unused0;
	int32_t        color_base;   // first machine-palette pen of this chip
	int32_t        unused1;
	ppu2c0x_nmi_cb nmi_cb;
};

enum
{
	PPU_CONTROL0 = 0, PPU_CONTROL1, PPU_STATUS, PPU_SPRITE_ADDRESS, PPU_SPRITE_DATA, PPU_SCROLL, PPU_ADDRESS, PPU_DATA
};

struct ppu2c0x_chip
{
	bitmap_t *          bitmap;
	uint8_t             spriteram[0x100];
	int32_t             colortable[32];
	int32_t             colortable_mono[32];
	emu_timer *         scanline_timer;
	emu_timer *         hblank_timer;
	emu_timer *         nmi_timer;
	int32_t             scanline;
	ppu2c0x_scanline_cb scanline_hook;
	ppu2c0x_scanline_cb hblank_hook;
	ppu2c0x_vram_cb     vram_hook;
	ppu2c0x_nmi_cb      nmi_hook;
	int32_t             regs[8];
	int32_t             refresh_data;
	int32_t             refresh_latch;
	int32_t             x_fine;
	int32_t             toggle;
	int32_t             add;
	int32_t             videomem_addr;
	int32_t             addr_latch;
	int32_t             data_latch;
	int32_t             buffered_data;
	int32_t             tile_page;
	int32_t             sprite_page;
	int32_t             back_color;
	int32_t             color_base;
	uint8_t             palette_ram[0x20];
	int32_t             scan_scale;
	int32_t             scanlines_per_frame;
	// not in the chip's own record
	// the pattern tables ($0000-$1FFF) and name tables ($2000-$2FFF) as one
	// handler each where the space maps them so, checked every frame
	struct fetch_region
	{
		space_read8_handler handler;   // null: the full way through the space
		address_space *     object;
		offs_t              start;
		offs_t              mask;
		uint8_t *const *    pages;     // non-null: 1 KB pages read directly
		offs_t              page_mask;
	} fetch[2];
	struct direct_pages
	{
		space_read8_handler handler;
		uint8_t *const *    pages;
		int                 count;
	} direct[2];
	// the background's pens for four pixels at once, by palette and the
	// pixels' two planes (plane 0 in the low nibble), for the line pens
	// they were built from
	uint16_t            quad_key[16];
	uint16_t            quad_pens[4][256][4];
	running_device *    device;
	running_device *    cpu;
	address_space *     space;
	uint16_t            pixels[240 * 256];
};

// The program-wide latch hook (pattern fetches and $2007 accesses).
extern ppu_latch_func ppu_latch_hook;

void ppu2c02_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ppu2c07_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ppu2c04_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ppu2c05_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ppu2c02b_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PPU_2C02  ppu2c02_get_info
#define PPU_2C07  ppu2c07_get_info
#define PPU_2C04  ppu2c04_get_info
#define PPU_2C05  ppu2c05_get_info
#define PPU_2C02B ppu2c02b_get_info

inline ppu2c0x_chip *ppu2c0x_get_chip(running_device *device) { return static_cast<ppu2c0x_chip *>(device->token); }

// CPU registers at $2000-$3FFF (offset & 7).
uint8_t ppu2c0x_r(running_device *device, offs_t offset);
void ppu2c0x_w(running_device *device, offs_t offset, uint8_t data);

// Palette handlers of the PPU space's default map ($3F00-$3FFF).
uint8_t ppu2c0x_palette_read(address_space *space, offs_t offset);
void ppu2c0x_palette_write(address_space *space, offs_t offset, uint8_t data);

// Sprite DMA: 256 bytes from CPU page 'page' through $2004; 513 cycles.
void ppu2c0x_spriteram_copy(address_space *space, running_device *device, offs_t page);
void ppu2c0x_copy_bitmap(running_device *device, bitmap_t *bitmap, int flipx, int flipy, int sx, int sy);
int ppu2c0x_pixel_at(running_device *device, int x, int y);
int ppu2c0x_pen_base(running_device *device);
int ppu2c0x_current_line(running_device *device);
void ppu2c0x_set_scanline_hook(running_device *device, ppu2c0x_scanline_cb hook);
void ppu2c0x_set_hblank_hook(running_device *device, ppu2c0x_scanline_cb hook);
void ppu2c0x_set_vram_hook(running_device *device, ppu2c0x_vram_cb hook);
void ppu2c0x_set_line_count(running_device *device, int lines);
// Lets the fetches of a region (0 the pattern tables, 1 the name tables)
// read memory directly while 'handler' serves the whole region: for every
// offset the handler sees, handler(offset) equals
// pages[(offset >> 10) & (count - 1)][offset & 0x3ff] where that page is not
// null (a null page goes through the handler). 'count' is a power of 2.
void ppu2c0x_set_direct_pages(running_device *device, int region, space_read8_handler handler, uint8_t *const *pages,
                              int count);

// 512 machine-palette pens from 'first': composite formula / region "palette".
void ppu2c0x_build_composite_palette(running_machine *machine, int first);
void ppu2c0x_build_rgb_palette(running_machine *machine, int first);
// The composite formula's colour of one of the 64 values (0xRRGGBB).
uint32_t ppu2c0x_composite_rgb(int value);
