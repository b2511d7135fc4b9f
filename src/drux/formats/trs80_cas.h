// trs80_cas.h - TRS-80 Level II "cas" tapes: the raw bytes of the tape, no
// header, played at 44,100 Hz as 720 samples a byte, most significant bit
// first. Each 90-sample bit cell is silence, a clock pulse at samples 33-44
// (6 high, 6 low) and, for a 1 bit, a data pulse at samples 78-89. Read only;
// an empty tape, or one whose samples would not fit the container, is
// refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr int TRS80_CAS_SAMPLES_PER_BYTE = 720;

// Fills length / 720 byte cells from bytes; returns the samples written.
int trs80_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);

extern const cassette_format trs80_cas_format;
// WAV, then "cas".
extern const cassette_format *const trs80_cassette_formats[];
