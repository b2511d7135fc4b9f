// svi_dsk.h - Spectravideo floppy images: plain sector dumps of 40 tracks
// whose track 0 side 0 holds 18 sectors of 128 bytes and every other track
// 17 of 256. 172,032 bytes is single-sided, 346,112 double-sided; other
// lengths are left to the rest of the list ("svi_cpm": 256-byte sectors
// throughout, then the common formats).
#pragma once

#include "drux/formats/flopimg.h"

#define SVI_DSK_SS_SIZE 172032
#define SVI_DSK_DS_SIZE 346112

floppy_error svi_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error svi_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

extern const floppy_format svi318_floppy_options[];
