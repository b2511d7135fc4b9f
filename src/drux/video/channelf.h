// channelf.h - the Channel F's shared pieces: the 128 x 64 two-bit video
// RAM written a pixel at a time through the ports, and the three-tone
// beeper.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct rectangle;
struct bitmap_t;

constexpr int CHANNELF_VRAM_SIZE = 0x2000;   // 128 bytes a row, 64 rows

// The video RAM, allocated at video start.
extern uint8_t *channelf_vram;

void palette_init_channelf(running_machine *machine, const uint8_t *);
void video_start_channelf(running_machine *machine);
uint32_t video_update_channelf(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The sound device: mode 0 silent, 1 about 1 kHz, 2 500 Hz, 3 120 Hz.
void channelf_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_CHANNELF channelf_sound_get_info
void channelf_sound_w(running_device *device, int mode);
