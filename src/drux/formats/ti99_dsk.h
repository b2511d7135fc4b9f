// ti99_dsk.h - TI-99 disk images: sector dumps ("ti99_sdf", 256-byte
// sectors, the second side's tracks in reverse order after the first's)
// and track dumps ("ti99_tdf", every track as the FM or MFM byte stream a
// controller reads). Sector dumps also build and take apart whole track
// images. With 80-track drives, images of up to 40 tracks are read
// double-stepped.
//
// Track image (FM: 334 bytes a sector, MFM: 340):
//   lead-in            16 x 00                 40 x 4E
//   before each ID     6 x 00                  10 x 00, 3 x A1
//   ID                 FE C H S 01 CRC         the same
//   gap 2              11 x FF, 6 x 00         22 x 4E, 12 x 00, 3 x A1
//   data               FB, 256 bytes, CRC      the same
//   gap 3              45 x FF                 24 x 4E
//   after the last     231 x FF                712 x 4E
#pragma once

#include "drux/formats/flopimg.h"

// ti99_sdf, ti99_tdf, then the default formats.
extern const floppy_format floppy_options_ti99[];

void ti99_set_80_track_drives(int use80);

floppy_error ti99_sdf_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error ti99_sdf_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error ti99_tdf_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error ti99_tdf_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
