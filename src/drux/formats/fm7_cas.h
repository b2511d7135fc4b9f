// fm7_cas.h - the FM-7 family's "t77" tapes: the 16-byte text
// "XM7 TAPE IMAGE 0", then big-endian run words (bit 15 the level, bits 0-14
// the run in samples at 125,000 Hz). A run is +23198 (high) or -23198 (low)
// samples; a trailing odd byte is ignored; a 16-byte file is an empty tape.
// Read-only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr int FM7_T77_SAMPLE_RATE = 125000;
constexpr int16_t FM7_T77_HIGH = 23198;

extern const cassette_format fm7_t77_format;
// WAV and t77: the FM-7's list.
extern const cassette_format *const fm7_cassette_formats[];

// Samples a file makes; -1 (logged) when the header is not the T77 text or
// the tape would be longer than the cassette can hold.
int fm7_cas_count_samples(const uint8_t *bytes, int length);
// Writes the file's samples into buffer (room for length, or none to count
// only); the samples written, -1 when the header is wrong or they do not fit.
int fm7_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
