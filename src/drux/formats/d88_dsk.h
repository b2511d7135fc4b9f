// d88_dsk.h - D88/D77 disk images: a 688-byte header with the disk size
// and the offsets of 164 track records, each a run of sectors with a
// 16-byte header before its data. Sectors are found by number (the first
// of repeated numbers); images cannot be created.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error d88_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d88_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
// The same, but a sector whose record the file does not wholly hold is not
// on the disk (the plain form reads the missing bytes as filler).
floppy_error d88_construct_whole(floppy_image *floppy, const floppy_format *format, option_resolution *params);
