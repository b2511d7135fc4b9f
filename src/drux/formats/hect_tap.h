// hect_tap.h - the Hector tapes: "k7" (also "cin") and "for" files, each
// turned whole into a 44,100 Hz wave at load, read only.
//
// Tape timing: every bit is one cycle, high half then low half; a 0 is
// 2 x 11 samples (about 500 us), a 1 is 2 x 22 samples (about 1 ms), so a
// reader timing rising edges with a 64 us counter sees about 8 ticks for a
// 0 and 16 for a 1. Bytes go LSB first. Each block is a leader of 768 zero
// bits, one 1 bit (sync), its length byte (0 = 256), its bytes and their
// sum modulo 256, a 0 bit whose rising edge ends the last cycle, then 0.1 s
// at rest.
//
// A k7 file is a run of blocks, each its length byte and its bytes. A for
// file is a load address and a byte count (both little-endian) and that
// many bytes loading into RAM 4000-FFFF: on tape, the four header bytes in
// a block of their own, then the bytes in blocks of 256. Files that are
// empty, cut short, longer than their header says or than a Hector can
// load, or whose header points outside RAM, are refused with a logged line.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t HECT_TAP_RATE = 44100;
constexpr int      HECT_TAP_ZERO_HALF = 11;         // samples
constexpr int      HECT_TAP_ONE_HALF = 22;
constexpr int      HECT_TAP_LEADER_BITS = 768;
constexpr int      HECT_TAP_GAP = HECT_TAP_RATE / 10;
constexpr size_t   HECT_K7_MAX_FILE = 256 * 257;    // 256 full blocks
constexpr size_t   HECT_FOR_HEADER = 4;

// An empty string when the bytes are a k7 (or for) file, else why not.
const char *hect_k7_check(const uint8_t *bytes, size_t length);
const char *hect_for_check(const uint8_t *bytes, size_t length);
// The blocks of a for file in k7 form (the file must pass its check).
std::vector<uint8_t> hect_for_blocks(const uint8_t *bytes, size_t length);
// The tape of a checked k7 file, in samples.
std::vector<int16_t> hect_k7_wave(const uint8_t *bytes, size_t length);

extern const cassette_format hector_k7_format;
extern const cassette_format hector_for_format;
// WAV, "k7,cin" and "for".
extern const cassette_format *const hector_cassette_formats[];
