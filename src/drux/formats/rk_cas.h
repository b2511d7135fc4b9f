// rk_cas.h - the Radio-86RK family's tapes: a file of the family ("rku" on
// the UT-88, "rk8" on the Mikro-80, "rks" on the Specialist, "rko" on the
// Orions) holds what a monitor writes after the
// sync byte: the start and end address (big-endian), the bytes between
// them, and whatever trailer the machine adds. At load the whole file
// becomes a 22,050 Hz phase-encoded wave: a pilot of 256 zero bytes, the
// sync byte E6, then the file's bytes, each MSB first. A bit is a cell of
// two 10-sample halves, the first at the inverse of the bit and the second
// at the bit (+ high for 1), so that every cell changes level in its middle.
// Read only. A file shorter than its address pair, one whose end address
// lies below its start or past the file's bytes, and one larger than the
// address space with a trailer are refused with a logged line.
//
// The Radio-86RK, Apogee, Mikrosha and Partner files carry a checksum the
// loader checks:
//   "rk,rkr", "rka", "rkp"  start, end, the bytes, any 00 bytes, E6, the
//                           monitor's sum (high byte first)
//   "gam,g16,pki"           E6, then as "rk": the file brings its own sync
//                           byte, so the wave adds none
//   "rkm"                   start, end, the bytes, the Mikrosha's XOR sum
//                           (high byte first)
// A trailer cut short, one without its E6 and a checksum other than the
// bytes' are refused with a logged line.
#pragma once

#include "drux/formats/cassimg.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t RK_CAS_RATE = 22050;
constexpr int      RK_CAS_HALF_CELL = 10;           // samples
constexpr int      RK_CAS_PILOT_BYTES = 256;
constexpr uint8_t  RK_CAS_SYNC = 0xE6;
constexpr size_t   RK_CAS_MAX_FILE = 4 + 0x10000 + 0x100;

// An empty string when the file is one of the family's, else why not.
const char *rk_cas_check(const uint8_t *bytes, size_t length);
// The tape's length in samples for a file of length bytes.
uint64_t rk_cas_tape_samples(size_t length);
// Writes the tape of the bytes into samples (room for the tape's length).
// Without sync the file's own first byte follows the pilot.
void rk_cas_fill(int16_t *samples, const uint8_t *bytes, size_t length, bool sync = true);

// The monitor's sum of the bytes from start to end: each byte but the last
// adds 0x101 times itself, the last adds to the low byte only.
uint16_t rk_cas_sum(const uint8_t *bytes, size_t length);
// The Mikrosha's: bytes at even offsets XORed into the low byte, at odd
// offsets into the high byte.
uint16_t rkm_cas_sum(const uint8_t *bytes, size_t length);

enum class rk_layout { plain, rk, gam, rkm };
// An empty string when the file is one of the layout, else why not.
const char *rk_cas_check_layout(const uint8_t *bytes, size_t length, rk_layout layout);

extern const cassette_format rku_cassette_format;
extern const cassette_format rk8_cassette_format;
extern const cassette_format rks_cassette_format;
extern const cassette_format rko_cassette_format;
extern const cassette_format rkr_cassette_format;   // "rk,rkr"
extern const cassette_format gam_cassette_format;   // "gam,g16,pki"
extern const cassette_format rka_cassette_format;
extern const cassette_format rkm_cassette_format;
extern const cassette_format rkp_cassette_format;
// WAV first, then the machine's own: the UT-88's, the Mikro-80's, the
// Radio-86RK's, the Apogee's, the Mikrosha's, the Partner's, the
// Specialist's and the Orions' lists.
extern const cassette_format *const rku_cassette_formats[];
extern const cassette_format *const rk8_cassette_formats[];
extern const cassette_format *const radio86_cassette_formats[];
extern const cassette_format *const apogee_cassette_formats[];
extern const cassette_format *const mikrosha_cassette_formats[];
extern const cassette_format *const partner_cassette_formats[];
extern const cassette_format *const special_cassette_formats[];
extern const cassette_format *const orion_cassette_formats[];
