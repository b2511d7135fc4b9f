// vc4000.h - the VC 4000's video interface: a register file at 1700-17FF
// with four objects (each with a duplicate further down), a grid of bars,
// four score digits and collision flags, built line by line from the CPU's
// periodic interrupt; and the console's tone ("VC 4000 Custom").
//
//   00-0D, 10-1D, 20-2D, 40-4D   objects 1-4: rows 0-9, HC, HCB, VC, VB
//   80-A7  grid bars (two bytes a row)   A8-AC  grid widths
//   C0     object sizes        C1/C2  object colours (inverted)
//   C3     score format        C6     background and grid colours
//   C7     tone period         C8/C9  score digits
//   CA     background collisions and finished objects (read clears)
//   CB     object collisions, bit 6 vertical retrace (read clears)
//   CC/CD  paddles, axis by the CPU's FO output
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

constexpr int VC4000_LINES = 312;
constexpr int VC4000_LINE_BUFFER = 256;

struct vc4000_object
{
	const uint8_t *data;   // its register block
	uint8_t mask;
	int state, line_repeat, size, delay, colour;
	bool finished, finished_irq;
};

struct vc4000_video_state
{
	uint8_t reg[256];
	vc4000_object objects[4];
	int line;
	uint8_t irq_pause;
	uint8_t object_collision, background_collision;
	uint8_t joy1_x, joy1_y, joy2_x, joy2_y;
	uint8_t line_buffer[VC4000_LINE_BUFFER];
	uint8_t collision_buffer[400];
	uint8_t object_table[32], background_table[32];
	bitmap_t *bitmap;
	running_device *cpu, *tone;
};

vc4000_video_state &vc4000_video(running_machine *machine);

void vc4000_palette_init(running_machine *machine, const uint8_t *);
void vc4000_video_start(running_machine *machine);
void vc4000_video_line(running_device *cpu);
uint32_t vc4000_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint8_t vc4000_video_r(address_space *space, offs_t offset);
void vc4000_video_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vc4000_vsync_r(address_space *space, offs_t offset);

// The tone: register 0 sets a square of 7874 / (v + 1) Hz, 0 silences it.
void vc4000_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_VC4000 vc4000_sound_get_info
void vc4000_sound_w(running_device *device, int reg, uint8_t value);
