// orao_cas.h - the Orao's "tap" tapes: the bytes from position 360 to 361
// before the end, each bit from bit 0 a full cycle at 44,100 Hz (a 1: 24
// samples of 0 then 24 of -32768; a 0: 11 and 11). A file of 360 bytes or
// less is refused; one of 361 to 720 bytes holds no such byte and plays
// nothing.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr int ORAO_TAP_SKIP = 360;   // bytes left out at each end

extern const cassette_format orao_tap_format;
// WAV and tap: the Orao's list.
extern const cassette_format *const orao_cassette_formats[];

// Samples of the tape of the file's length bytes; -1 (logged) without data,
// at 360 bytes or less or past the cassette bound. Remembers the length for
// the fill.
int orao_cassette_calculate_size_in_samples(const uint8_t *bytes, int length);
// The tape of the file measured last into buffer, never more than length
// samples; the samples written.
int orao_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
