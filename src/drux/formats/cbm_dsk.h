// cbm_dsk.h - Commodore disk images: the D64 family (d64, d67, d71, d80,
// d82: 256-byte sector dumps known by their size, optionally followed by one
// error byte per sector), G64 (raw GCR tracks) and D81 (512-byte MFM
// sectors). All are read-only.
//
// A D64-family track is served as the GCR byte stream a drive's head would
// see: per sector five sync bytes, the header block, a gap, five sync bytes,
// the data block and a gap, 368 bytes in all. Error bytes become the
// matching defects in that stream. Track positions are half tracks for
// DOS 1.0/2.0 (track p/2 + 1 at even p) and whole tracks for DOS 2.5.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstddef>
#include <cstdint>

constexpr int      CBM_TRACK_POSITIONS = 84;
constexpr uint32_t CBM_BAD_OFFSET = 0xBADBAD;   // a position that holds no track
constexpr uint32_t CBM_SECTOR_GCR_BYTES = 368;
constexpr uint32_t G64_MAX_TRACK_BYTES = 16384;  // the drives' track buffer

enum { CBM_DOS_1, CBM_DOS_2, CBM_DOS_25 };

struct d64_tag
{
	int      dos;           // CBM_DOS_1, CBM_DOS_2 or CBM_DOS_25
	int      heads;
	int      tracks;        // positions, always 84
	int      dos_tracks;    // tracks per side
	uint32_t track_offset[2][CBM_TRACK_POSITIONS];
	int      speed_zone[CBM_TRACK_POSITIONS];
	bool     has_errors;
	uint32_t error_count;   // codes in error, one per sector of the image
	uint8_t *error;
	uint32_t error_offset[2][CBM_TRACK_POSITIONS];
	uint8_t  id1, id2;
};

struct g64_tag
{
	int      version;
	int      heads;
	int      tracks;
	uint16_t track_size;    // the largest track
	uint32_t track_offset[CBM_TRACK_POSITIONS];
	uint32_t speed_zone[CBM_TRACK_POSITIONS];
};

// Four bytes to the five bytes of their GCR code.
void cbm_gcr_encode(const uint8_t in[4], uint8_t out[5]);
// Sectors of a track (from 1) under a DOS version.
int cbm_sectors_per_track(int dos, int track);

floppy_error d64_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d67_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d71_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d80_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d82_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d64_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error g64_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error g64_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error d81_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d81_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The 1540/1541 list (G64, D64, then the default formats).
FLOPPY_OPTIONS_EXTERN(c1541);
FLOPPY_OPTIONS_EXTERN(c1551);
// The 1571 and 1581 lists.
FLOPPY_OPTIONS_EXTERN(c1571);
FLOPPY_OPTIONS_EXTERN(c1581);
// The IEEE-488 units' lists: 2040/3040, 4040, 8050, 8250/SFD-1001.
FLOPPY_OPTIONS_EXTERN(c2040);
FLOPPY_OPTIONS_EXTERN(c4040);
FLOPPY_OPTIONS_EXTERN(c8050);
FLOPPY_OPTIONS_EXTERN(c8250);
