// cgen_cas.h - the Colour Genie's "cas" tapes: an optional text header
// ("Colour Genie - Virtual Tape File", then anything up to a 0x00), then
// the recorded bytes, the first of them 0x66. Loading plays 256 sync bytes
// 0xAA, the bytes and a 0x00, most significant bit first, at 2,400 samples a
// second: the level inverts at the start of every bit and once more half-way
// through a 1. Read only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t CGENIE_CAS_RATE = 2400;

// Where the data of a file start, or -1 with the reason in *why when the
// file is refused (no 0x00 after the header, no data, first byte not 0x66,
// more tape than a cassette holds).
int64_t cgenie_cas_data_start(const uint8_t *bytes, size_t size, const char **why);

extern const cassette_format cgenie_cas_format;
// WAV, then "cas".
extern const cassette_format *const cgenie_cassette_formats[];
