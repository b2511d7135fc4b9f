// a26_cas.h - the Supercharger's "a26" tapes: 8,448 bytes (pages of 256
// bytes, then at 0x2000 an 8-byte header whose byte 3 counts the pages, at
// 0x2010 + i and 0x2040 + i the two page bytes of page i) played as a
// 44,100 Hz wave: a second of silence, a leader of 2,755 (0, 1) bit pairs
// and two 0 bits, the header, each page after its two page bytes, and the
// leader again. A 1 bit is 15 samples, a 0 bit 10, bytes go MSB first.
// Read only; a page count above 33 would read past the image and is refused.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

enum { A26_TAPE_SIZE = 8448, A26_TAPE_MAX_PAGES = 33 };

extern const cassette_format a26_tape_format;
// WAV and a26: the 2600's list.
extern const cassette_format *const a2600_cassette_formats[];

// Samples of the whole wave of an image of A26_TAPE_SIZE bytes, written to
// samples when that is not null.
int a26_tape_generate(int16_t *samples, const uint8_t *bytes);
