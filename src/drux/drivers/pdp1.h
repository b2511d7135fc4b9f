// pdp1.h - the DEC PDP-1 system: what its driver, machine and video files
// share. The machine (machine/pdp1.cpp) runs the in-out devices the core
// reaches through its IOTs and the operator console; the video
// (video/pdp1.cpp) draws the CRT display, the panel and the typewriter.
#pragma once

#include "emu/cpu/pdp1/pdp1.h"
#include "emu/emucore.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// In display units 0-1023; copied whole to the video.
struct pdp1_lightpen
{
	uint8_t active, down;
	int16_t x, y, radius;
};

// The core's configuration record; the machine reset writes the "CFG" options.
extern pdp1_config pdp1_cpu_config;

/* ----- machine ----- */

void pdp1_machine_start(running_machine *machine);
void pdp1_machine_reset(running_machine *machine);
void pdp1_console(running_device *cpu);   // once a frame

// The image devices: tape reader, tape punch, typewriter output, drum.
void pdp1_reader_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void pdp1_punch_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void pdp1_typewriter_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void pdp1_drum_get_info(const device_config *device, uint32_t state, deviceinfo *info);

/* ----- video ----- */

void pdp1_palette(running_machine *machine, const uint8_t *);
void pdp1_font_fill(running_machine *machine);
void pdp1_video_start(running_machine *machine);
uint32_t pdp1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip);
void pdp1_video_eof(running_machine *machine);
// x, y in 0-1023
void pdp1_plot(int x, int y);
void pdp1_typewriter_print(running_machine *machine, int code);
void pdp1_update_lightpen(const pdp1_lightpen &pen);
