// primoptp.h - the Primo's "ptp" tapes: file records (3 header bytes, bytes
// 1-2 the record's little-endian length with its header) of blocks (3 header
// bytes, bytes 1-2 the number of data bytes after them). Each record sounds a
// pause and a pilot of 512 0xAA bytes, each block a pilot of 96 0xFF and three
// 0xD3 bytes and its data, most significant bit first at 22,050 Hz: a 1 is 6
// samples high and 6 low, a 0 20 and 20. A record or block whose length
// passes the end of the image, or a record shorter than its header, ends the
// tape there. Read-only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format primo_ptp_format;
// WAV and ptp.
extern const cassette_format *const primo_cassette_formats[];

// The sample estimate the buffer is sized by (at least what the fill
// writes), remembering the image's length for the fill.
int primo_ptp_count_samples(const uint8_t *bytes, int length);
// Writes the samples into buffer (room for length); the samples written.
int primo_ptp_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
