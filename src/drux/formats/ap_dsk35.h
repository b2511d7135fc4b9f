// ap_dsk35.h - Apple 3.5-inch disk images: raw sector dumps (400K, 800K,
// 1.44M), DiskCopy images (84-byte header, data, 12-byte sector tags) and
// 2IMG images. Tracks 0-79 hold 12 to 8 sectors of 512 bytes in five
// zones (18 on every track of a high-density disk); a track reads as the
// GCR disk bytes a drive's head sees and is written back from them.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstdint>

// apple35_raw, apple35_dc, then the default formats.
extern const floppy_format floppy_options_apple35_mac[];
// apple35_raw, apple35_dc, apple35_2img, then the default formats.
extern const floppy_format floppy_options_apple35_iigs[];

int apple35_sectors_per_track(floppy_image *floppy, int track);

// The 699 data nibbles and the checksum bytes of a 524-byte block (12 tag
// bytes, 512 data bytes), and back (the checksums are not compared).
void apple35_sony_nibblize(const uint8_t *in, uint8_t *nib, uint8_t *checksum);
void apple35_sony_denibblize(const uint8_t *nib_values, uint8_t *out);

floppy_error apple35_raw_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apple35_raw_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error apple35_dc_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apple35_dc_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error apple35_2img_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apple35_2img_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
