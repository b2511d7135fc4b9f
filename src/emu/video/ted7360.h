// ted7360.h - the TED 7360 text display chip of the C16 family: picture
// (text, reverse/flash/cursor, extended colour, multicolour text, hires and
// multicolour bitmaps, borders; 128 colours), raster counter and compare
// interrupt, three 16-bit down-counting timers, the keyboard latch, the
// ROM/RAM flag of the system's banking and two square-wave voices (the
// second can play noise) on one sound stream.
//
// The chip draws whole raster lines into a bitmap of its own, lazily: up to
// the current line before a visible register changes, at the raster
// compare, on a read of the vertical position and at the end of a frame.
// Bitmap row y is raster line y + 40.
//
//   reg    write                                  read
//   00-05  timer 1-3 low/high; low stops, high    running: the count's bytes
//          starts (0 = 65,536 cycles)
//   06     mode: bit 3 25 rows, bit 4 display on, bit 5 bitmap, bit 6 ECM, bits 0-2 y scroll
//   07     bit 3 40 columns, bit 4 multicolour, bit 7 no reverse; bits 0-2 x scroll
//                                                  bit 6 1 on NTSC, 0 on PAL
//   08     keyboard latch (the callback's result is stored)
//   09     interrupt acknowledge (bits 1,3,4,6)   status | 0x01; bit 7 output active
//   0a     interrupt enable | 0xa0; bit 0 raster compare bit 8
//   0b     raster compare bits 0-7
//   0c-0d  cursor position                        0c: ORed with 0xfc first
//   0e-10  voice 1 / voice 2 frequency (0x12 bits 0-1, 0x10 bits 0-1 the high bits)
//   11     sound: bits 0-3 volume, 4 voice 1, 5 voice 2, 6 noise, 7 DA
//   12     bits 3-5 bitmap address, bit 2 character data from ROM
//   13     character generator; bit 0 reads the ROM flag
//   14     video matrix (bits 3-7)
//   15-19  background 0-3 and border colours
//   1c-1d  vertical position (line 0 = internal line 45)
//   1e     horizontal position     1f  flash counter, (line AND 7) in bits 4-6
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

enum
{
	TED7360_NTSC = 0,
	TED7360_PAL = 1
};

struct ted7360_interface
{
	const char *screen_tag;
	int         type;                                              // TED7360_PAL or TED7360_NTSC
	int (*dma_read)(running_machine *machine, int address);        // the chip's view of RAM
	int (*dma_read_rom)(running_machine *machine, int address);    // character data with 0x12 bit 2
	void (*irq)(running_machine *machine, int level);
	uint8_t (*keyboard)(running_machine *machine, int latch);      // register 8's new value
};

void ted7360_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_TED7360 ted7360_get_info

uint8_t ted7360_port_r(running_device *device, uint32_t offset);
void ted7360_port_w(running_device *device, uint32_t offset, uint8_t data);
void ted7360_rom_switch_w(running_device *device, int on);
int ted7360_rom_switch_r(running_device *device);

// One raster line; the machine calls it every 64 microseconds.
void ted7360_raster_interrupt_gen(running_device *device);
// Once a frame: the flash counter.
void ted7360_frame_interrupt_gen(running_device *device);
uint32_t ted7360_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

// The 128-entry palette, RGB by colour byte (luminance x 16 + hue).
extern const uint32_t ted7360_palette[128];
