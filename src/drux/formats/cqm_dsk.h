// cqm_dsk.h - CopyQM images (read-only): a 133-byte header, a comment,
// then every track run-length compressed on its own: a signed 16-bit
// length, followed by that many literal bytes when positive or by one
// byte repeated -length times when negative.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error cqm_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error cqm_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
