// comx35_dsk.h - COMX 35 disk images: a plain dump of 128-byte sectors, 16 a
// track with IDs 0-15, no header. 71,680 bytes are 35 single-sided tracks;
// 143,360 bytes are 70 single-sided tracks when byte 0x12 is 1, else 35
// double-sided ones.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error comx35_floppy_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error comx35_floppy_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
