// nes_apu.h - the N2A03's sound unit: two pulse channels with envelope and
// sweep, a triangle with linear and length counters, a noise channel and a
// delta-modulation channel that reads its bytes through the CPU's program
// space and raises the CPU's IRQ line. Counters run in output samples,
// timed from the primary screen's frame rate (60 Hz without a screen).
//
// offset  r/w  meaning
// 00/04   w    pulse: duty (7-6), length halt/envelope loop (5),
//              constant volume (4), volume or envelope period (3-0)
// 01/05   w    sweep: enable (7), period (6-4), negate (3), shift (2-0)
// 02/06   w    period low byte
// 03/07   w    length index (7-3), period high bits (2-0); restarts the
//              envelope and loads the length counter
// 08      w    triangle: halt (7), linear counter load (6-0)
// 0A/0B   w    triangle period low / length index and period high
// 0C      w    noise: as 00
// 0E      w    noise: short mode (7), period index (3-0)
// 0F      w    noise: length index (7-3)
// 10      w    DMC: IRQ enable (7, clear releases the IRQ), loop (6),
//              rate index (3-0)
// 11      w    DMC: delta counter (6-0)
// 12/13   w    DMC: address C000 + n x 64 / length n x 16 + 1
// 15      w    channel enables (4-0); releases the IRQ
// 15      r    length counters > 0 (3-0), DMC playing (4), DMC IRQ (7);
//              any other offset reads back the last value written
// 17      w    frame counter mode (stored)
//
// The DMC IRQ is a level: held from the end of a non-looping sample with
// its IRQ bit set until a write to 15, or to 10 with bit 7 clear. Channel
// state survives a reset; only writes change it.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct nes_apu_interface
{
	const char *cpu_tag;   // the CPU whose program space the DMC reads and whose IRQ it raises
};

void nes_apu_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_NES nes_apu_get_info

uint8_t nes_psg_r(running_device *device, offs_t offset);
void nes_psg_w(running_device *device, offs_t offset, uint8_t data);
