// z80ne_dsk.h - the Z80NE's DMK floppy images ("z80ne_dmk", extension
// "zmk"): a 16-byte header (byte 1 tracks, bytes 2-3 the track record
// length, byte 4 bit 4 single-sided), then one record per track and head: 64
// ID pointers, then the single-density track with every byte stored twice.
//
// Errors: 1 a write longer than the sector or more than 64 sectors to a
// track, 4 no such track or sector (an ID with a bad CRC is never matched),
// 5 a bad data CRC, a data field past the record, or a header that cannot
// hold a track (no tracks, a record shorter than its pointer table, a file
// shorter than the header's layout), 7 a record too short for the format.
#pragma once

#include "drux/formats/flopimg.h"

FLOPPY_OPTIONS_EXTERN(z80ne);

floppy_error z80ne_dmk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error z80ne_dmk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
