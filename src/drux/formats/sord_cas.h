// sord_cas.h - the Sord M5's "cas" tape images: "SORDM5", ten bytes not
// read, then blocks of a type byte ("D" data, "H" header), a length byte L
// (0 meaning 256), L payload bytes and a closing byte. Each block is played
// after a leader of 0xFF bytes (943 after a second of silence for "H", 58
// for "D"), each byte as the cycles 1, 0 and its eight bits from bit 0,
// and one more 1 cycle; the tape starts and ends with a second of silence.
// Read only.
#pragma once

#include "drux/formats/cassimg.h"

// Sine cycles: 0 at 1575 Hz, 1 at 3150 Hz.
extern const cassette_modulation sordm5_modulation;
extern const cassette_format sordm5_cassette_format;
// WAV first, then "cas".
extern const cassette_format *const sordm5_cassette_formats[];

cassette_error sordm5_cas_identify(cassette_image *cassette, cassette_options *opts);
cassette_error sordm5_cas_load(cassette_image *cassette);
