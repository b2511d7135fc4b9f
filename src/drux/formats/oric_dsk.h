// oric_dsk.h - the Oric's "MFM_DISK" images: a 256-byte header, then every
// track as the 6,400 bytes a WD179x-type controller sees (gaps, sync bytes,
// address marks, data and CRC bytes).
//
//   offset  size  meaning (little-endian)
//   0       8     "MFM_DISK"
//   8       4     sides
//   12      4     tracks per side
//   16      4     geometry: 1 all tracks of side 0 first, else interleaved
//   256     ...   the tracks
//
// Sectors are found by scanning the track: 0xFE starts an ID (track, side,
// sector, size code, CRC), 0xFB or 0xF8 (deleted) the data of the last ID
// (data, CRC). Sector numbers 1-32; an ID with another number is passed
// over with its data field. Bytes an ID needs past the end of its track
// read as 0.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstdint>

constexpr uint32_t ORIC_MFM_HEADER_SIZE = 256;
constexpr uint32_t ORIC_MFM_TRACK_SIZE = 6400;
constexpr int      ORIC_MFM_SECTORS = 32;

floppy_error oric_mfm_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error oric_mfm_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// File offset of a track: 256 + 6400 x (head x tracks + track) for geometry
// 1, 256 + 6400 x (track x heads + head) otherwise.
uint64_t oric_mfm_track_offset(uint32_t heads, uint32_t tracks, uint32_t geometry, uint32_t head, uint32_t track);

#define FLOPPY_OPTIONS_ORIC_MFM \
	{ "oricmfm", "dsk", "Oric MFM floppy disk image", oric_mfm_identify, oric_mfm_construct, nullptr },

// The Oric drives' formats: this one, the plain 2 x 80 x 9 x 512 dump "oric", then
// the common ones.
extern const floppy_format floppyoptions_oric[];
