// mea8000.h - the Philips / Signetics MEA 8000 formant speech synthesiser.
//
// The host sends a start pitch and then 4-byte frames; the chip glides
// every parameter across a frame, excites four two-pole resonators with a
// sawtooth at the pitch frequency or with noise, and writes each sample to
// a DAC device (8,096 samples a second, interpolated in eight steps on a
// 64,768 Hz tick). It has no stream of its own.
//
//   offset  dir  meaning
//   0       W    data: the first byte after a stop is the start pitch
//                (x 2 Hz), then frame bytes
//   1       W    command: bit 4 stop; bit 3 set: CONT = bit 2 (repeat the
//                last frame while none arrives); bit 1 set: ROE = bit 0
//   0, 1    R    0x80 while the chip wants data, else 0
//
//   frame byte 0   BW1 (7-6), BW2 (5-4), BW3 (3-2), BW4 (1-0)
//              1   FM3 (7-5), FM2 (4-0)
//              2   FM1 (7-3), amplitude bits 3-1 (2-0)
//              3   amplitude bit 0 (7), FD (6-5): 8, 16, 32 or 64 ms,
//                  PI (4-0): pitch change, 16 = noise
//
// The request output (req_out_func, offset 0) is 1 while stopped, while
// waiting for the first frame, and while speaking with fewer than four
// bytes of the next frame buffered. Without a new frame and without CONT
// the last frame fades out over one more frame and the chip stops.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct mea8000_interface
{
	const char *       channel;        // the DAC device that speaks
	write8_device_func req_out_func;   // may be null
};

void mea8000_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MEA8000 mea8000_get_info

uint8_t mea8000_r(running_device *device, offs_t offset);
void mea8000_w(running_device *device, offs_t offset, uint8_t data);
