// pc6001_cas.h - the PC-6001's "cas" tapes: the file's bytes are the tape's
// bits, most significant first, one 16-bit sample a bit at 8,000 Hz
// (+23,198 for a 1, -23,198 for a 0), with no header or trailer. Read only.
// An empty file, or one larger than the 64 KB tape area, is refused with a
// logged line.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr uint32_t PC6001_CAS_RATE = 8000;
constexpr int16_t  PC6001_CAS_LEVEL = 23198;
constexpr uint64_t PC6001_CAS_MAX_BYTES = 0x10000;

extern const cassette_format pc6001_cas_format;
// WAV, then "cas".
extern const cassette_format *const pc6001_cassette_formats[];
