// arcadia.h - the Arcadia 2001's custom chip: the register file (the
// console's only RAM), the line-built picture of characters or block
// graphics with four sprites and their collision flags, the joystick axes
// and a one-channel tone and noise generator.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

constexpr int ARCADIA_WIDTH = 192;
constexpr int ARCADIA_LINES = 262;
constexpr int ARCADIA_SAMPLE_RATE = 15625;

struct arcadia_video_state
{
	int scanline;
	int char_row;
	int fine_scroll;
	int axis_delay, axis_select;
	int first_line;
	bool block_mode, tall_rows, rows26, colour_select;
	int sprite_x[4], sprite_y[4];
	uint8_t coll_bits[ARCADIA_LINES][ARCADIA_WIDTH / 8];
	uint8_t block_patterns[64][8];
	uint8_t char_patterns[64][8];
	uint8_t regs[0x400];
	bitmap_t *picture;
};

// The chip of the running machine.
arcadia_video_state &arcadia_video(running_machine *machine);

void arcadia_build_palette(running_machine *machine, const uint8_t *);
void arcadia_init_video(running_machine *machine);
void arcadia_scanline_tick(running_device *cpu);
uint32_t arcadia_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint8_t arcadia_video_r(address_space *space, offs_t offset);
void arcadia_video_w(address_space *space, offs_t offset, uint8_t data);

// The sound generator ("Arcadia Custom"): registers 1 (tone half-period)
// and 2 (level and mode).
void arcadia_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_ARCADIA arcadia_sound_get_info
void arcadia_sound_reg_w(running_device *device, int index, uint8_t value);
