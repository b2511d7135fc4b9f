// amstrad_cpr.h - CPC464+, CPC6128+ and GX4000 cartridges: CPR files (a
// RIFF container) and raw binaries, up to 32 pages of 16 KB.
//
// CPR (little-endian): "RIFF", the length of what follows, "AMS!", then
// chunks (4-byte identifier, 4-byte length n, n bytes) until the RIFF
// length is used. "cb00"-"cb31" carry page 10 x first digit + second
// digit; every other chunk is skipped. A raw file is the pages in order,
// each 16 KB.
#pragma once

#include <cstddef>
#include <cstdint>

#define CPR_PAGE_SIZE 0x4000

// Loads an image already in memory into dest (dest_size bytes; page k at
// 0x4000 x k); from_list marks a software-list entry, which must be raw.
// 0 on success, 1 on failure; every step and refusal is logged. Pages
// copied before a failure stay copied; nothing outside data or dest is read
// or written.
int amstrad_cpr_load_data(const uint8_t *data, size_t length, bool from_list, uint8_t *dest, size_t dest_size);
