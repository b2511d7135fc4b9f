// oric_tap.h - the Oric's ".tap" tapes: the bytes an Oric writes to tape,
// without timing, turned into a 4,800 Hz 16-bit mono wave. Read only.
//
// A file holds blocks: bytes before the first 0x16 (skipped), a run of
// sync bytes 0x16, the marker 0x24, a 9-byte header (bytes 4-5 the end
// address, 6-7 the start address, high byte first), a file name ended by
// 0x00, then end - start + 1 data bytes.
//
// The wave: 3,000 silent samples; for each block 1,200 silent samples, 512
// sync bytes whatever the file held, the marker, header and name, 200
// samples of square wave, the data; then 1,000 silent samples. A byte is a
// start bit 0, 8 data bits (least significant first), a parity bit (1 when
// the data has an even number of 1s) and four stop bits 1; a bit is one
// high sample and one low for a 1, one high and two low for a 0. A file
// that ends inside a block ends the wave there.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr uint32_t ORIC_TAP_RATE = 4800;
constexpr int      ORIC_TAP_HEADER_SAMPLES = 3000;
constexpr int      ORIC_TAP_TRAILER_SAMPLES = 1000;
constexpr int      ORIC_TAP_SYNC_SILENCE = 1200;
constexpr int      ORIC_TAP_SYNC_BYTES = 512;
constexpr int      ORIC_TAP_NAME_CYCLES = 100;

extern const cassette_format oric_tap_format;
// WAV, then "tap".
extern const cassette_format *const oric_cassette_formats[];

// Writes the encoded byte at samples; returns the sample after it.
int16_t *oric_tap_put_byte(int16_t *samples, uint8_t byte);
// The samples the file gives between the header and the trailer, or -1
// when that is more than a tape holds.
int oric_tap_sample_count(const uint8_t *bytes, int length);
