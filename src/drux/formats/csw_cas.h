// csw_cas.h - CSW version 2 tapes ("Compressed Square Wave"): a zlib stream
// of pulse lengths in samples, played at 44,100 Hz whatever rate the header
// gives. A byte 1-255 is a pulse of that many samples; a 0 is followed by a
// 32-bit little-endian length. The level starts at -100 and changes sign
// after every pulse; the wave is one sample longer than the pulses, that
// sample 0. A cut-off header or stream, or more tape than a cassette holds,
// is refused. Read only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format csw_cassette_format;
// WAV, then CSW.
extern const cassette_format *const csw_cassette_formats[];
// WAV, CSW and UEF: every BBC Micro model's list.
extern const cassette_format *const bbc_cassette_formats[];

// The two passes of the legacy builder: the sample count of a whole image
// (-1 when it is refused), then the samples of the image the size pass
// looked at last.
int csw_cas_to_wav_size(const uint8_t *casdata, int caslen);
int csw_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
