// apridisk.h - ACT Apricot disk images (read-only): a 128-byte header
// starting "ACT ", then a chain of items, each a 16-byte header (type,
// compression, header size, data size, head, sector, cylinder) and its data.
// Sector items hold 512 bytes, stored as is or as a count and a fill byte.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error apridisk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apridisk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// apridisk, then the default formats.
extern const floppy_format floppy_options_apridisk[];
