// kim1_cas.h - the KIM-1's "kim" and "kim1" tapes: a memory dump turned into
// the monitor's tape signal, 44,100 Hz 16-bit mono, with no header or
// trailer samples.
//
//   offset  size  meaning
//   0       4     "KIM1"
//   4       2     start address, little-endian
//   6       2     data length n, little-endian
//   8       1     tape ID
//   9       n     data bytes (only those in the file are sent)
//
// The tape is a string of characters, each 8 bits least significant first,
// a bit 324 samples: a 1 is 9 cycles of 12 samples (3,675 Hz) then 12 of 18
// (2,450 Hz), a 0 is 18 of 12 then 6 of 18. The characters: 100 x 0x16,
// "*", the ID and the address (low, high) as hexadecimal digit pairs, each
// data byte as a pair, "/", the 16-bit checksum (address bytes plus data
// bytes; low, high) as pairs, and two 0x04. A file of 8 bytes or fewer, or
// one without "KIM1", is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t KIM1_CAS_RATE = 44100;
constexpr int      KIM1_CAS_BIT_SAMPLES = 324;
constexpr int      KIM1_CAS_CHAR_SAMPLES = 8 * KIM1_CAS_BIT_SAMPLES;
constexpr int      KIM1_CAS_SYNC_CHARS = 100;
constexpr size_t   KIM1_CAS_HEADER_BYTES = 9;

extern const cassette_format kim1_kim_format;
// WAV, then "kim,kim1".
extern const cassette_format *const kim1_cassette_formats[];

// The data bytes the file's tape sends: its length field, cut to the bytes
// present; 0 for a file that is refused.
size_t kim1_cas_data_bytes(const uint8_t *bytes, size_t length);
