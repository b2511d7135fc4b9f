// compis_dsk.h - Compis floppy images: a plain dump of 512-byte sectors
// numbered from 1, two sides, each track's side 0 before its side 1, no
// header. The size gives the geometry: 327,680 (40 x 8), 368,640 (40 x 9),
// 655,360 (80 x 8), 737,280 (80 x 9) or 1,228,800 (80 x 15) bytes.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error compis_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error compis_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The Compis drives' list: compis_dsk, then the core's default formats.
extern const floppy_format compis_floppy_options[];
