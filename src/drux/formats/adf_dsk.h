// adf_dsk.h - Amiga ADF disk images. A standard image is the 160 tracks of
// 11 sectors of 512 bytes in order (cylinder x 2 + side), 901,120 bytes in
// all; one shorter holds the tracks it has whole or in part, and bytes past
// the last track are ignored. An extended image starts "UAE--ADF", then 160
// big-endian descriptors (sync word << 16 | length), then the tracks back to
// back from offset 648: a track with a sync word is raw MFM, one without is
// sector data.
//
// The format only accepts or refuses the file; the Amiga floppy controller
// reads it itself, by the layout below.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstddef>
#include <cstdint>

constexpr int      ADF_TRACKS = 160;
constexpr uint32_t ADF_TRACK_BYTES = 11 * 512;
constexpr uint64_t ADF_STANDARD_BYTES = uint64_t(ADF_TRACKS) * ADF_TRACK_BYTES;
constexpr uint32_t ADF_EXTENDED_HEADER = 8 + ADF_TRACKS * 4;

struct adf_layout
{
	uint64_t size;                      // of the file
	bool     extended;
	uint32_t descriptor[ADF_TRACKS];    // extended: sync word << 16 | length
	uint64_t offset[ADF_TRACKS];        // extended: where each track starts
};

// The layout of a file of size bytes whose first bytes (up to
// ADF_EXTENDED_HEADER of them) are head. Null when the file can be read,
// else why not: an empty file, a standard one shorter than a sector, an
// extended header cut short, a track that
// runs past the end of the file.
const char *adf_read_layout(const uint8_t *head, size_t head_length, uint64_t size, adf_layout *layout);

floppy_error adf_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error adf_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

#define FLOPPY_OPTION_ADF \
	{ "adf", "adf", "Amiga floppy disk image", adf_dsk_identify, adf_dsk_construct, "H[2]T[80]S[11]/22" },
