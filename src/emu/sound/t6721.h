// t6721.h - the Toshiba 6721A speech synthesizer's command and data
// handshake (no audio): commands and six-byte speech frames in, a status
// byte out; a timer takes frames at 8,000 ticks a second.
//
//   offset  write                           read
//   0       command (bit 7 clear) or strobe 0xff
//   1       state bits 0-5 (6-7 kept)       0x01 end of sample, 0x41 busy, else 0xc1
//   2       speech frame byte               0xff
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void t6721_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define T6721 t6721_get_info

uint8_t t6721_speech_r(running_device *device, uint32_t offset);
void t6721_speech_w(running_device *device, uint32_t offset, uint8_t data);
