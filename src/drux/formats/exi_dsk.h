// exi_dsk.h - Sorcerer floppy images ("exi_dsk"): one side, 77 tracks of
// 16 sectors (numbered 1-16) of 256 bytes. Each track is 4,320 bytes, 16
// slots of 270; a sector's data is the 256 bytes 13 bytes into its slot.
// A whole image is 332,640 bytes.
#pragma once

#include "drux/formats/flopimg.h"

// 100 for an image of exactly 332,640 bytes, else 0.
floppy_error exidy_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error exidy_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The Sorcerer drives' list: exi_dsk, then the core's default formats.
extern const floppy_format exidy_floppy_options[];
