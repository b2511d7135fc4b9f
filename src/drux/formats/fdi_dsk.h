// fdi_dsk.h - Formatted Disk Image files: a 512-byte header with the
// geometry and a type and size for each track, then the tracks. The
// header is reported to the error log; no sector of such a disk can be
// reached.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error fdi_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error fdi_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
