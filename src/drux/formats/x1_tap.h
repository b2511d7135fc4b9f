// x1_tap.h - X1 "tap" tapes: a 40-byte header ("TAPE" at 0, the sample rate
// at 0x1C, the number of samples N at 0x20, both little-endian 32-bit), then
// N one-bit samples, most significant bit of each byte first, at 8000 Hz.
// Each bit becomes one 16-bit sample, +23198 for 1 and -23198 for 0; N is
// rounded up to whole bytes. Read only.
//
// A file shorter than its header is refused; one shorter than its N bits
// plays the bits it holds.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

// The samples the file makes (N, bounded by the bits the file holds), kept
// with the rate for the fill; -1 for a file shorter than its header.
int x1_cas_to_wav_size(const uint8_t *bytes, int length);
// The samples of the file last sized, written into buffer (room for length)
// when it is given; -1 for a wrong signature or rate.
int x1_handle_tap(int16_t *buffer, int length, const uint8_t *bytes);

extern const cassette_format x1_cassette_format;
// WAV, then "tap".
extern const cassette_format *const x1_cassette_formats[];
