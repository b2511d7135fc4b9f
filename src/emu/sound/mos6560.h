// mos6560.h - the MOS 6560 (NTSC) and 6561 (PAL) video interface chip, and
// a reduced 6560 variant: a character display drawn line by line into a
// bitmap of its own from the machine's video memory, a raster counter, a
// light pen latch, two paddles, and three tone voices and a noise voice on
// one sound stream. Pens 0-15; the palette is the machine's.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

enum
{
	MOS6560_REDUCED = 0,   // no position registers, double height, multicolour or inverted mode
	MOS6560_NTSC = 1,
	MOS6561_PAL = 2
};

struct _sound_stream;

struct mos6560_interface
{
	const char *screen_tag;
	int         type;
	int (*lightpen_x_callback)(running_machine *machine);
	int (*lightpen_y_callback)(running_machine *machine);
	int (*lightpen_button_callback)(running_machine *machine);   // non-zero: pressed
	int (*paddle0_callback)(running_machine *machine);
	int (*paddle1_callback)(running_machine *machine);
	int (*dma_read)(running_machine *machine, int address);         // 14-bit address
	int (*dma_read_color)(running_machine *machine, int address);   // the colour nibble
};

// The device's state record.
struct mos6560_state
{
	int32_t         type;
	running_device *screen;
	uint8_t         reg[16];
	bitmap_t *      bitmap;   // 16-bit pens
	int32_t         rasterline, lastline;
	double          lightpenreadtime;
	int32_t         charheight, matrix8x16, inverted;
	int32_t         chars_x, chars_y;
	int32_t         xsize, ysize, xpos, ypos;
	int32_t         chargenaddr, videoaddr;
	uint16_t        backgroundcolor, framecolor, helpercolor;
	uint16_t        mono[2], monoinverted[2], multi[4], multiinverted[4];
	int32_t         total_xsize, total_ysize, total_lines, total_vretracerate;
	int (*dma_read)(running_machine *machine, int address);
	int (*dma_read_color)(running_machine *machine, int address);
	int (*lightpen_button_cb)(running_machine *machine);
	int (*lightpen_x_cb)(running_machine *machine);
	int (*lightpen_y_cb)(running_machine *machine);
	int (*paddle_cb[2])(running_machine *machine);
	int32_t         tone1pos, tone2pos, tone3pos;
	int32_t         tonesize;
	int32_t         tone1samples, tone2samples, tone3samples;
	int32_t         noisesize;
	int32_t         noisepos;
	int32_t         noisesamples;
	_sound_stream * stream;
	int16_t *       tone;
	int8_t *        noise;
};

void mos6560_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_MOS656X mos6560_get_info

void mos6560_port_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t mos6560_port_r(running_device *device, uint32_t offset);
// Once per scan line, from the machine.
void mos6560_raster_advance(running_device *device);
uint32_t mos6560_screen_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// The machine's entries: one raster line per call (the rest of the frame is
// drawn at its last line), and the chip's bitmap copied to the screen's.
void mos6560_raster_interrupt(running_device *device);
uint32_t mos6560_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// Lines first..last-1 of the chip's bitmap.
void mos6560_drawlines(running_device *device, int first, int last);

// Rows ybegin..yend (inclusive) of character code ch at bitmap row yoff + y,
// columns xoff..xoff + 7; color holds 2 (normal) or 4 (multicolour) pens.
// Pixels past the bitmap are not drawn.
void mos6560_draw_character(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                            const uint16_t *color);
void mos6560_draw_character_multi(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                                  const uint16_t *color);
