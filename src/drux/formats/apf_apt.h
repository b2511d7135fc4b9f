// apf_apt.h - the Imagination Machine's "apt" tapes: the whole file as a
// 11,050 Hz wave, each byte MSB first, a 0 bit 2 samples high and 2 low, a 1
// bit 5 high and 5 low. The tape is 40 + 6 x (its 1 bits) samples a byte
// long, so 8 silent samples a byte follow the signal at its end. A file
// whose tape would pass the cassette bound is refused, as is an empty one.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t APF_APT_RATE = 11050;

extern const cassette_format apf_apt_format;
// WAV and apt: the Imagination Machine's list.
extern const cassette_format *const apf_cassette_formats[];

// The tape's length in samples for the file's bytes.
uint64_t apf_apt_tape_samples(const uint8_t *bytes, size_t length);
// Writes the signal of the bytes into samples (room for the tape's length)
// and zeroes the rest; the signal's length.
uint64_t apf_apt_fill(int16_t *samples, const uint8_t *bytes, size_t length);
