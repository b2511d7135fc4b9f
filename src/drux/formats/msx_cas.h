// msx_cas.h - MSX "cas" tapes: byte dumps in which every block starts with
// an 8-byte marker. A marker with data after it becomes 16,000 samples of
// silence and 16,000 half-cycles of the 1 tone; every other byte becomes 12
// cells (a start 0, bits 0-7, three stop 1s) of 16 samples at 22,050 Hz, a
// 0 two half-cycles of 8 samples, a 1 four of 4. Read only; a file that
// does not start with the marker is left to the other formats.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const uint8_t MSX_CAS_HEADER[8];

// Samples the bytes make, or -1 when they do not start with the marker.
int msx_cas_to_wav_size(const uint8_t *bytes, int length);
// Writes the wave of the bytes into at most count samples; what the bytes
// do not fill is silence. Returns count.
int msx_cas_fill(int16_t *buffer, int count, const uint8_t *bytes, int length);

extern const cassette_format msx_cas_format;
// WAV first, then CAS: the MSX cassette's list.
extern const cassette_format *const msx_cassette_formats[];
