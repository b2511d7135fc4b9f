// svi_cas.h - Spectravideo "cas" tapes: a byte stream that starts with a
// 17-byte header (16 x 55, then 7F); the same 17 bytes with at least one
// byte after them separate the blocks. Played at 44,100 Hz: 200 silent
// samples, then per block a lead-in and sync, every data byte as a start
// pulse and bits 7-0, and a 24,220-sample gap after each block. Read only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

#define SVI_CAS_HEADER_SIZE 17

extern const uint8_t SVI_CAS_HEADER[SVI_CAS_HEADER_SIZE];

// Samples the bytes make, or -1 when they do not start with the header.
int svi_cas_sample_count(const uint8_t *bytes, int length);
// Writes the wave of the bytes into at most count samples and returns the
// number written.
int svi_cas_fill_wave(int16_t *buffer, int count, const uint8_t *bytes, int length);

extern const cassette_format svi_cas_format;
// WAV first, then CAS: the SVI cassette's list.
extern const cassette_format *const svi_cassette_formats[];
