// astrocde.h - the Astrocade data chip: colour registers, display mode,
// colour split, vertical blank line, line and light-pen interrupts, the
// hand-controller, keypad and knob inputs, and the function generator that
// transforms every CPU write to 0x0000-0x0FFF before it reaches video RAM at
// 0x4000. The picture is drawn from video RAM a line at a time.
#pragma once

#include "emu/emucore.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// astrocade_video_config bits
constexpr uint8_t AC_SOUND_PRESENT = 0x01;   // registers 0x10-0x18 reach "astrocade1"
constexpr uint8_t AC_LIGHTPEN_INTS = 0x02;   // light-pen interrupts from the horizontal drive
constexpr uint8_t AC_STARS         = 0x04;

extern uint8_t astrocade_video_config;

// The data chip's state, visible to the tests and the save state.
struct astrocade_data_chip
{
	uint8_t colors[8];
	uint8_t video_mode;
	uint8_t colorsplit;
	uint8_t bgdata;
	uint8_t vblank;
	uint8_t interrupt_vector, interrupt_enable, interrupt_scanline;
	uint8_t vertical_feedback, horizontal_feedback;
	uint8_t funcgen_control;
	uint8_t funcgen_expand_color[2];
	uint8_t funcgen_expand_count;
	uint8_t funcgen_rotate_count;
	uint8_t funcgen_rotate_data[4];
	uint8_t funcgen_shift_prev_data;
	uint8_t funcgen_intercept;
};
extern astrocade_data_chip astrocade_chip;

constexpr int ASTROCADE_LINES = 262;
constexpr int ASTROCADE_VBLANK_LINES = 22;

void astrocade_funcgen_w(address_space *space, offs_t offset, uint8_t data);
uint8_t astrocade_data_chip_register_r(address_space *space, offs_t offset);
void astrocade_data_chip_register_w(address_space *space, offs_t offset, uint8_t data);

void astrocade_palette_init(running_machine *machine, const uint8_t *color_prom);
void astrocade_video_start(running_machine *machine);
uint32_t astrocade_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
