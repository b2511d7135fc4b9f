// i8244.h - the P8244 (NTSC) / P8245 (PAL) video and sound chip: a
// 256-byte register file on the CPU's external bus; line by line a
// background, a grid of bars, twelve characters, four quads of four and
// four 8x8 sprites with collision detection; the VBLANK interrupt; the beam
// latch; a 24-bit shift register with optional noise as the sound.
//
//   00-0F  sprites: y, x, attributes (3-5 colour, 2 double), -
//   10-3F  characters: y, x, pointer low, attributes (0 pointer bit 8, 1-3 colour)
//   40-7F  quads of four characters; the first character's y and x
//   80-9F  sprite shapes, bit 0 leftmost
//   A0     control: 1 beam strobe, 2 sound interrupt, 3 grid, 5 objects, 7 wide bars
//   A1     status: 0 horizontal blank, 3 vertical blank (reading acknowledges the IRQ)
//   A2     collision select; reads the result and clears it
//   A3     colours: 0-2 grid, 3-5 background, 6 grid bright
//   A4 A5  beam Y and X
//   A7-A9  sound shift register, bits 23-0
//   AA     sound: 0-3 volume, 4 noise, 5 fast, 6 loop, 7 on
//   C0-C8  horizontal bars of grid rows 0-7; D0-D8 of row 8; E0-E9 vertical bars
//
// The picture's column c is bitmap x c + 6; lines 1-243 are drawn.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct i8244_interface
{
	const char *cpu_tag;      // its input line 0 takes the VBLANK interrupt
	const char *screen_tag;
};

void i8244_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_I8244 i8244_get_info

constexpr int I8244_PENS = 24;

// Register read and write from the external bus.
uint8_t o2_video_r(running_device *device, uint32_t offset);
void o2_video_w(running_device *device, uint32_t offset, uint8_t data);
// 1 while the beam is inside the picture (the CPU's T1).
int o2_video_t1_r(running_device *device);
// The luminance input (the CPU's port 1 bit 7).
void odyssey2_set_lum(running_device *device, int bit);
// Copies the chip's picture into the screen's bitmap.
void odyssey2_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// Pens 0-23.
void odyssey2_palette_init(running_machine *machine);
// The 24 pens as 0xRRGGBB.
extern const uint32_t i8244_colours[I8244_PENS];
// The internal character set: 64 glyphs of 8 rows, bit 7 leftmost.
const uint8_t *i8244_charset();
// The collision result (not cleared).
uint8_t i8244_collision(running_device *device);
