// c6280.h - the HuC6280's PSG: six channels, each a 32-step 5-bit waveform
// at a 12-bit period or a direct 5-bit value (DDA); channels 4 and 5 can
// play noise instead. A global and a per-channel balance and a 5-bit
// channel volume make one attenuation per side.
//
// reg  bits  meaning (channel registers act on the selected channel)
// 0    3     channel select
// 1    8     global balance: left (7-4), right (3-0)
// 2    8     period low byte
// 3    4     period high bits
// 4    8     key on (7), DDA (6), volume (4-0); clearing DDA rewinds the
//            waveform write index
// 5    8     channel balance: left (7-4), right (3-0)
// 6    5     waveform byte (control 00 or 80: next step; 40: ignored;
//            C0: the DDA value)
// 7    8     noise on (7, channels 4 and 5), noise frequency (4-0)
// 8, 9 8     LFO frequency and control (stored)
//
// Accesses go through the CPU's internal I/O buffer: a write leaves its
// byte there, a read returns it. Period 0 is the slowest (4096). The
// stream runs at clock / 16 with two outputs, left and right.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct c6280_interface
{
	const char *cpu;   // the HuC6280 whose I/O buffer the accesses use
};

void c6280_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_C6280 c6280_get_info

uint8_t c6280_r(running_device *device, offs_t offset);
void c6280_w(running_device *device, offs_t offset, uint8_t data);
