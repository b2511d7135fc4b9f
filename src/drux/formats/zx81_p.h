// zx81_p.h - ZX80 ".o"/".80" and ZX81 ".p"/".81" tapes: memory dumps of a
// BASIC program and its system variables, played as a wave at 44,100 Hz.
//
// The wave: 5 s of silence, the program name (ZX81 only), then the file's
// first L bytes; a byte is 8 bits from bit 7 down, a bit 9 (one) or 4 (zero)
// pulses of 16 samples followed by 56 samples of silence.
//   ZX80   L = (word at offset 4) - 0x4001, modulo 65,536
//   ZX81   L = (word at offset 11) - 0x4009, modulo 65,536
// An L past the end of the file plays the whole file; a file too short to
// hold its header word does not load. Read only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format zx80_o_cassette_format;
extern const cassette_format zx81_p_cassette_format;
// WAV first, then the machine's own format.
extern const cassette_format *const zx80_o_cassette_formats[];
extern const cassette_format *const zx81_p_cassette_formats[];

cassette_error zx80_o_cassette_identify(cassette_image *cassette, cassette_options *opts);
cassette_error zx81_p_cassette_identify(cassette_image *cassette, cassette_options *opts);
cassette_error zx80_o_cassette_load(cassette_image *cassette);
cassette_error zx81_p_cassette_load(cassette_image *cassette);

// The passes of the wave builder: the sample count (negative for a file too
// short for its header) and the samples written into buffer (room for length).
int zx80_cassette_size(const uint8_t *bytes, int length);
int zx81_cassette_size(const uint8_t *bytes, int length);
int zx80_cassette_fill(int16_t *buffer, int length, const uint8_t *bytes);
int zx81_cassette_fill(int16_t *buffer, int length, const uint8_t *bytes);

// One byte's samples from buffer[pos] on (room for length in all); returns
// the position after them.
int zx_cassette_fill_byte(int16_t *buffer, int length, int pos, uint8_t byte);

// The ZX81 name played before the program, from text: the ZX81 character
// set, bit 7 set on the last character. Returns its length (at most 128).
int zx81_cassette_name(const char *text, uint8_t *name);
