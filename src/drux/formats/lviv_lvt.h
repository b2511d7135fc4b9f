// lviv_lvt.h - the Lviv's "lvt" tapes: the file as a 44,100 Hz wave in the
// machine's own timing. Bytes 0-8 are not written; byte 9 (ten times) and
// bytes 10-15 make the header after a leader of 5,190 one-cycle pairs, then
// a gap of 69,370 high samples, a second leader of 1,298 pairs and the body
// from byte 16. A byte is a start cycle, eight bits LSB first (0: one cycle
// of 60 samples, 1: two of 30) and a 120-sample stop: 660 samples. A tape of
// n bytes is 469,210 + 660 x (n - 16) samples; a file under 16 bytes has no
// header and is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr int LVIV_LVT_HEADER_SAMPLES = 469210;   // leaders, header, gap
constexpr int LVIV_LVT_BYTE_SAMPLES = 660;

extern const cassette_format lviv_lvt_format;
// WAV and lvt: the Lviv's list.
extern const cassette_format *const lviv_cassette_formats[];

// Samples of a tape of length bytes; -1 (logged) under 16 bytes or past
// the cassette bound.
int lviv_cassette_calculate_size_in_samples(const uint8_t *bytes, int length);
// Writes the tape of the file's bytes into buffer (length samples, as
// lviv_cassette_calculate_size_in_samples gives); the samples written.
int lviv_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
// One byte's 660 samples at p; the pointer past them.
int16_t *lviv_write_byte(int16_t *p, uint8_t byte);
