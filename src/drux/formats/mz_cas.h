// mz_cas.h - the MZ-700 family's "m12" and "mzf" tapes: a 128-byte file
// header, then the program. Each is played as the recording the monitor's
// tape routine reads, at 5120 samples a second:
//
//   long gap        22,000 short pulses
//   long tape mark  40 long, 40 short, 1 long
//   header block    the first 128 bytes, its checksum (high byte first)
//   separator       1 long, 256 short; the block's repeat; the checksum again
//   end             1 long, 8,000 silent samples
//   short gap       11,000 short pulses
//   short tape mark 20 long, 20 short, 1 long
//   data block      the rest of the file, as the header block
//
// A short pulse (bit 0) is HI LO, a long one (bit 1) HI HI LO LO; a byte is a
// long pulse and then bits 7 down to 0. A checksum counts the 1 bits of its
// block (modulo 0x10000). The repeat holds the first half of its block's
// samples. A file of exactly 128 bytes has no short gap and no data block.
// Read only; a file shorter than its header is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr uint32_t MZ_CAS_RATE = 5120;

// Samples written for the header code, the trailer code or one byte; -1
// when length leaves no room for them.
int mz700_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);

extern const cassette_format mz700_cas_format;
// WAV, then "m12" and "mzf".
extern const cassette_format *const mz700_cassette_formats[];
