// gtp_cas.h - the Galaksija's "gtp" tapes: blocks of a type byte, a
// little-endian data length, two unused bytes and the data. Type-0 blocks
// sound at 44,100 Hz (a long silence, 100 zero bytes, then the data, each
// byte bit 0 first); other types are skipped. Read-only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format gtp_cassette_format;
// WAV and gtp.
extern const cassette_format *const gtp_cassette_formats[];

// Samples the file makes (remembering its length for the fill); a block
// that runs past the end ends the tape there.
int gtp_cas_count_samples(const uint8_t *bytes, int length);
// Writes the samples into buffer (room for length); the samples written.
int gtp_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
