// coco3.h - the CoCo 3 picture on its "composite" and "rgb" screens (640 x
// 243): the CoCo-compatible engine (the MC6847 model fed by the SAM's video
// counter, pixel-doubled) and the chip's own 32-80 column text and 1, 2 and
// 4 bits-per-pixel graphics, with a 16-entry palette of 6-bit colours,
// border, scrolling and 256-byte virtual lines. Each scanline's registers,
// palette and bytes are captured as the frame runs and drawn at update.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

struct coco3_line_record
{
	uint8_t ff98, ff99, ff9a;
	uint8_t border;     // 1: outside the display lines
	uint8_t row_line;
	uint8_t palette[16];
	uint8_t data[160];
};

struct coco3_video_state
{
	uint32_t composite[64], rgb[64];
	uint8_t font[128][8];
	uint8_t palette_ram[16];
	uint32_t working_palette[16];
	uint8_t legacy_video;
	uint32_t top_border_scanlines, display_scanlines;
	uint32_t video_address;
	uint32_t row_line;
	uint8_t blink_phase;
	uint8_t dirty[2];   // composite, rgb
	uint8_t rgb_mode;
	emu_timer *fs_timer;
	coco3_line_record lines[384];
	uint32_t legacy_pixels[243 * 320];
};

// The two colour tables (64 entries, 0xRRGGBB).
uint32_t coco3_rgb_colour(int c);
uint32_t coco3_composite_colour(int c);

// After the GIME's start: the state, tables, font and timers.
void coco3_video_start(running_machine *machine);
void coco3_palette_w(address_space *space, offs_t offset, uint8_t data);

// The MC6847 model's hooks: the field start (returns legacy_video) and the
// capture of a counted line.
int coco3_frame_start(running_machine *machine);
void coco3_scanline(running_machine *machine, int scanline);

uint32_t coco3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
