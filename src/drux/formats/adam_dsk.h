// adam_dsk.h - Adam floppy images: a plain dump of 40 single-sided tracks
// of eight 512-byte sectors numbered from 0, 163,840 bytes in all.
#pragma once

#include "drux/formats/flopimg.h"

// 100 for an image of exactly 163,840 bytes, else 0 (with a logged reason).
floppy_error adam_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error adam_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The Adam drives' list: adam_dsk, then the core's default formats.
extern const floppy_format adam_floppy_options[];
