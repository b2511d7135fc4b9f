// tzx_cas.h - ZX Spectrum tapes: TZX (tape pulses described block by
// block), TAP (the ROM loader's blocks one after another) and CDT (the
// Amstrad CPC's name for TZX), turned into 16-bit samples at 44,100 Hz.
//
// Levels are +/-23,198; a length of T cycles of the 3.5 MHz Z80 becomes
// trunc(T x 44100 / 3500000 + 0.5) samples. A data bit is two equal pulses,
// so it ends at the level it started with; every pause ends low. The
// informational TZX blocks produce no samples and are reported in the log.
// An image that is empty, cut off inside a block or longer than a cassette
// holds is refused; nothing is read past the end of a file.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstdint>

extern const cassette_format tzx_cassette_format;
extern const cassette_format tap_cassette_format;
extern const cassette_format cdt_cassette_format;

// WAV, TZX and TAP for the Spectrum family; WAV and CDT for the CPC.
extern const cassette_format *const tzx_cassette_formats[];
extern const cassette_format *const cdt_cassette_formats[];

// The two passes of the legacy builder: the sample count of a whole image
// (-1 when it is refused), then the samples into a buffer. The fill passes
// walk the image the size pass looked at last.
int tzx_cas_to_wav_size(const uint8_t *casdata, int caslen);
int tzx_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
int cdt_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);
int tap_cas_to_wav_size(const uint8_t *casdata, int caslen);
int tap_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes);

// One block of pulses: pilot, two syncs, data bits, pause. Writes at *buffer
// (advancing it) or, with a null buffer, only counts; returns the samples.
int tzx_cas_handle_block(int16_t **buffer, const uint8_t *bytes, int pause, int data_size, int pilot,
                         int pilot_length, int sync1, int sync2, int bit0, int bit1, int bits_in_last_byte);
