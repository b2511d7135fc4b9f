// cbm_tap.h - Commodore "tap" tapes: a 20-byte header (version 0-2 at
// byte 12, machine at 13, video standard at 14) and pulse lengths in CPU
// cycles, turned into a 44,100 Hz square wave. A non-zero byte is 8 x v
// cycles; a zero byte is a fixed overflow pulse in version 0 and the prefix
// of a three-byte length in versions 1 and 2. Versions 0 and 1 store full
// waves, version 2 half-waves. Read only.
#pragma once

#include "drux/formats/cassimg.h"
#include "drux/devices/cassette.h"

#include <cstdint>

extern const cassette_format cbm_tap_format;
// WAV, then tap: every Commodore tape port's list.
extern const cassette_format *const cbm_cassette_formats[];
// Stopped, motor disabled, speaker on.
extern const cassette_config cbm_cassette_config;

// The level of the wave (0 before the first half-wave, then +/-11,599); it
// carries over from one conversion to the next.
extern int16_t cbm_tap_level;

// The two passes of the legacy builder: the sample count of a whole image
// (-1 when it is refused), then the samples of the image the size pass
// looked at last, at most length of them.
int cbm_tap_to_wav_size(const uint8_t *bytes, int length);
int cbm_tap_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
