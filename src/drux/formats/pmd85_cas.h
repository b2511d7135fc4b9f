// pmd85_cas.h - the PMD-85's "pmd" tapes: the file rendered as the machine's
// bi-phase signal at 7200 Hz, six samples a bit cell (1200 bit/s). A 1 cell
// is three low samples then three high, a 0 cell the reverse. A byte is a 0
// cell, its eight bits from bit 7 down and two 1 cells: 66 samples. The tape
// is 3 s of 1 cells, the 63-byte header block, 0.5 s of 1 cells and the
// data block (the rest of the file): 66 N + 25,200 samples for N bytes. A
// file shorter than the header block is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

constexpr int PMD85_HEADER_BYTES = 63;
constexpr int PMD85_BYTE_SAMPLES = 66;
constexpr int PMD85_FIXED_SAMPLES = 25200;   // leader and gap

extern const cassette_format pmd85_pmd_format;
// WAV and pmd: the family's list.
extern const cassette_format *const pmd85_cassette_formats[];

// Samples of a tape of length bytes; -1 (logged) under 63 bytes or past the
// cassette bound.
int pmd85_cassette_calculate_size_in_samples(const uint8_t *bytes, int length);
// Writes the tape of the file's bytes into buffer (length samples, as the
// size routine gives); the samples written, -1 for a length no file gives.
int pmd85_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
