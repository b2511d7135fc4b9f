// thom_cas.h - Thomson cassettes: WAV recordings and the "k7" (TO) and
// "k5"/"k7" (MO) byte dumps. The dump loaders rebuild the waveform the
// cassette input samples: the TO family's frequency-coded bits (a one is
// 7 cycles at 6300 Hz, a zero 5 at 4500 Hz; a byte is a start bit, 8 bits
// LSB first, two stop bits), the MO family's bi-phase mark at 1200 bits a
// second, MSB first. Recognised blocks get their leaders and gaps back;
// anything else is rendered byte for byte. Bytes past the end of a dump
// render as the container's filler, never read from the file.
#pragma once

#include "drux/formats/cassimg.h"

extern const cassette_modulation to7_k7_modulation;

extern const cassette_format to7_wav_format;
extern const cassette_format to7_k7_format;
extern const cassette_format mo5_wav_format;
extern const cassette_format mo5_k5_format;

// WAV first, then the byte dumps; each ends with a null entry.
extern const cassette_format *const to7_cassette_formats[];
extern const cassette_format *const mo5_cassette_formats[];

cassette_error to7_k7_load(cassette_image *cassette);
// Always 1 channel, 8 bits, 22100 Hz.
cassette_error mo5_k5_identify(cassette_image *cassette, cassette_options *opts);
cassette_error mo5_k5_load(cassette_image *cassette);
