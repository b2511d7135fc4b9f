// uef_cas.h - UEF tapes of the Acorn machines (Electron, BBC Micro, Atom),
// plain or gzip-compressed, turned into a square wave at 4,800 Hz.
//
// Every bit is four samples at 1,200 baud: a 0 is one 1,200 Hz cycle (low,
// low, high, high), a 1 two 2,400 Hz cycles (low, high, low, high); low is
// -32768, high +32767 and a gap 0. Data chunks (0x0100) give each byte a 0
// start bit, eight data bits from bit 0 and a 1 stop bit; 0x0102 carries
// explicit bits, 0x0110 a carrier tone, 0x0112 and 0x0116 gaps. An image
// that is cut off inside a chunk, declares a chunk past its end or more tape
// than a cassette holds is refused; nothing is read outside the image.
// Read only.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format uef_cassette_format;
// WAV, then UEF: the Electron's list.
extern const cassette_format *const uef_cassette_formats[];

// The two passes of the legacy builder. The size pass decompresses a gzip
// image into a buffer the fill pass then reads, and returns twice the sample
// count (-1 when the image is refused); the fill pass writes half the count
// it is handed and returns the samples written.
int uef_cas_to_wav_size(const uint8_t *casdata, int caslen);
int uef_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
