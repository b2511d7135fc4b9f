// trs80_dsk.h - TRS-80 floppy images: "trs80_jv1", a single-sided dump of
// 10 sectors of 256 bytes a track (numbered from 0, no header; the sectors
// of track 17 carry the deleted-data mark), then "trs80_dmk" on the DMK
// routines of the media core.
#pragma once

#include "drux/formats/flopimg.h"

// Votes 100 for a non-empty image of whole tracks (2560 bytes), at most 255.
floppy_error trs80_jv1_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error trs80_jv1_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// JV1, DMK, then the default list.
extern const floppy_format trs80_jv1_floppy_options[];
