// ace_tap.h - the Jupiter Ace's "tap" tapes: blocks of a little-endian
// length and the bytes, the first the 26-byte header, each sounded at
// 44,100 Hz with its leader, sync, flag byte (0x00 header, 0xFF data) and
// the bytes most significant bit first. The file must be longer than 27
// bytes and start 0x1A, 0x00. Read-only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format ace_tap_format;
// WAV and tap.
extern const cassette_format *const ace_cassette_formats[];

// Samples the file makes (remembering its length for the fill); -1 when it
// is not an Ace tape.
int ace_tap_count_samples(const uint8_t *bytes, int length);
// Writes the samples into buffer (room for length); the samples written.
int ace_tap_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
