// imd_dsk.h - ImageDisk images (read-only): an ASCII header ending with
// 0x1A, then track records of a 5-byte header, the sector numbering map,
// the optional cylinder and head maps and one typed record per sector
// (0 no data, 1/3/5/7 the bytes, others one fill byte).
#pragma once

#include "drux/formats/flopimg.h"

floppy_error imd_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error imd_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
