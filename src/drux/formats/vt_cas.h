// vt_cas.h - VTech "cas" tapes: the file's bytes, most significant bit first,
// after a leader of 8,000 silent samples. Two rates: the Laser 110-310 and VZ
// at 3,600 samples a second (six a bit), the Laser 350/500/700 at 10,800
// (eighteen a bit). The first 0x00 byte after the leader is followed by a
// stretch of low samples. Read only; an empty file is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

// Samples written for the header, the trailer or one byte (bytes); -1 when
// length leaves no room for them.
int vtech1_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
int vtech2_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);

extern const cassette_format vtech1_cas_format;
extern const cassette_format vtech2_cas_format;
// WAV, then the machine's "cas".
extern const cassette_format *const vtech1_cassette_formats[];
extern const cassette_format *const vtech2_cassette_formats[];
