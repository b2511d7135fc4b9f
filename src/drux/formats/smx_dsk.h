// smx_dsk.h - Specialist MX disk images ("odi"): a plain dump of 80 tracks
// of 2 sides, 5 sectors of 1,024 bytes (IDs 1-5) a track, 819,200 bytes in
// all. Only a file of exactly that size is taken.
#pragma once

#include "drux/formats/flopimg.h"

constexpr uint64_t SMX_DSK_SIZE = 80 * 2 * 5 * 1024;

floppy_error smx_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error smx_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
