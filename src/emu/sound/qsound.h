// qsound.h - the Q-Sound chip: 16 channels of signed 8-bit PCM from the
// sample ROM (the device's region) with pitch, loop, volume and pan, mixed
// into a stereo stream at clock / 166.
//
// Port: offset 0 takes the high byte of a 16-bit value, offset 1 the low
// byte, offset 2 the number of the register the value goes to; reads answer
// 0x80 (ready). Registers (value v):
//
//   reg        meaning
//   ch*8 + 0   bank of the NEXT channel ((ch + 1) & 15): (v & 0x7F) << 16
//   ch*8 + 1   start address in the bank
//   ch*8 + 2   pitch: v x 16 added to a 16.16 phase per output sample
//              (0x1000 = one sample per sample); 0 keys the channel off
//   ch*8 + 3   stored only
//   ch*8 + 4   loop length: past the end the address goes back to
//              (end - loop) & 0xFFFF; 0 = the channel stops at its end
//   ch*8 + 5   end address
//   ch*8 + 6   volume: 0 keys off; non-zero keys on a silent channel
//              (phase 0, first byte played the one after the start)
//   ch*8 + 7   ignored
//   0x80 + ch  pan: (v - 0x10) & 0x3F, at most 32: 0 full left, 16
//              centre, 32 full right
//   0xBA + ch  stored only
//
// Register writes take effect at the next stream update; no reset exists.
// ROM addresses wrap at the ROM's length; without a ROM keyed channels are
// silent.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void qsound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_QSOUND qsound_get_info

uint8_t qsound_r(running_device *device, offs_t offset);
void qsound_w(running_device *device, offs_t offset, uint8_t data);
