// rf5c68.h - the Ricoh RF5C68: eight channels of 8-bit sign-magnitude PCM
// from 64 KB of wave memory, which the host reaches through a 4 KB window;
// a stereo stream at clock / 384 with 10-bit precision.
//
// Registers (offset 0-8; 0-6 act on the selected channel):
//
//   reg  meaning
//   0    envelope (volume) 0..255
//   1    pan: bits 0-3 left level, bits 4-7 right level
//   2,3  pitch step, low and high byte: 11-bit fraction per output sample
//        (0x0800 = one byte per sample)
//   4,5  loop address, low and high byte
//   6    start page (start address / 256); also the position while the
//        channel is off
//   7    bit 7 sound on; bit 6 set: bits 0-2 select the channel, clear:
//        bits 0-3 map that 4 KB bank into the window
//   8    channel off bits: a 0 bit plays channel i; a channel switched off
//        goes back to its start page
//
// Wave bytes: bit 7 set positive, clear negative, bits 0-6 the magnitude;
// 0xFF ends a sample and sends the channel to its loop address (a loop
// address holding 0xFF leaves the channel silent for the rest of the
// update). The sample-end routine, if any, is called (device, position >>
// 24) on every output sample spent on the last byte of a 4 KB block.
// Register writes bring the stream up to date; wave memory writes do not.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct rf5c68_interface
{
	void (*sample_end_callback)(running_device *device, int block);   // may be null
};

void rf5c68_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_RF5C68 rf5c68_get_info

void rf5c68_w(running_device *device, offs_t offset, uint8_t data);
// The 4 KB window; offsets count modulo 0x1000.
uint8_t rf5c68_mem_r(running_device *device, offs_t offset);
void rf5c68_mem_w(running_device *device, offs_t offset, uint8_t data);
