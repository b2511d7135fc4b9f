// advision.h - the Adventure Vision's driver state (read by its tests).
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct advision_state
{
	DRIVER_STATE_ALLOC(advision_state)

	uint8_t *extram;
	uint32_t rambank;
	uint32_t frame_start;
	uint32_t video_enable;
	uint32_t video_bank;
	uint32_t video_hpos;
	uint8_t led_latch[8];
	uint8_t *display;   // 64 rows x 256 columns of brightness 0-8
	uint32_t sound_cmd;
	uint32_t sound_d;
	uint32_t sound_g;
	uint32_t frame_count;
	running_device *maincpu, *soundcpu, *dac;
};
