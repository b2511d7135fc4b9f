// okim6295.h - the OKI MSM6295, four ADPCM voices playing phrases from a
// 256 KB sample space, and the OKI 4-bit ADPCM decoder that the MSM5205 and
// MSM6258 decode with as well.
//
// One byte-wide port; the offset is ignored.
//
//   dir  byte   bits  meaning
//   r           7-4   always 1
//               3-0   voice 3..0 playing                         (0xF0 idle)
//   w    first  7     1: start; bits 6-0 phrase number, latched until the
//                        next write
//                     0: stop; bits 6-3 voices 3..0, bits 2-0 ignored
//   w    second 7-4   voices to start (one bit each; more than one is
//                     carried out after a popup), whatever bit 7 is
//               3-0   attenuation: 0, -3.2, -6, -9.2, -12, -14.5, -18,
//                     -20.5, -24 dB, 9-15 silent
//
// Sample space (18 address bits, ROM from the device's region unless a bank
// is installed): phrase p's entry at p x 8 holds the start address in bytes
// 0-2 and the inclusive end address in bytes 3-5, big-endian, 18 bits each.
// A phrase plays two nibbles per byte, high nibble first, and stops by
// itself at its end; a start on a playing voice is ignored, one whose start
// is not below its end stops the voice. The output rate is clock / 132
// with pin 7 high, clock / 165 with it low. Reset stops every voice but
// keeps a latched phrase number.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

/* ----- the OKI ADPCM decoder ----- */

#define OKI_ADPCM_STEPS 49

struct oki_adpcm_state
{
	int32_t signal;   // last decoded value, -2048..2047
	int32_t step;     // step index, 0..48
};

// Step index change by the low three bits of a nibble.
extern const int8_t oki_adpcm_index_shift[8];

// Fills table[step x 16 + nibble] (OKI_ADPCM_STEPS x 16 entries) with the
// signed differences of the step values floor(16 x 1.1^step).
void oki_adpcm_compute_table(int32_t *table);

// signal -2, step 0; computes the shared table on first use.
void oki_adpcm_reset(oki_adpcm_state *state);
// Decodes one nibble; returns the new signal.
int16_t oki_adpcm_clock(oki_adpcm_state *state, uint8_t nibble);

/* ----- the MSM6295 ----- */

struct okim6295_interface
{
	int pin7;   // 0: pin 7 low, else high
};

void okim6295_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_OKIM6295 okim6295_get_info

uint8_t okim6295_r(running_device *device, offs_t offset);
void okim6295_w(running_device *device, offs_t offset, uint8_t data);

// Pin 7 (0 low, else high): the output rate becomes clock / 165 or / 132.
void okim6295_set_pin7(running_device *device, int pin7);

// Maps the 256 KB of the device's region from base over the sample space
// (the first non-zero base installs the bank). A base that would read past
// the region's end is clamped to its last whole 256 KB.
void okim6295_set_bank_base(running_device *device, int base);
