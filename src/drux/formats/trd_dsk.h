// trd_dsk.h - TR-DOS disc images (.trd): a plain dump of 16 sectors of 256
// bytes per track, first sector ID 1, tracks in order with both sides of a
// track together. The disc-type byte at 0x8E3 (track 0, sector 9, byte
// 0xE3) gives the geometry: bit 0 set 40 tracks (else 80), bit 3 set one
// side (else two). An empty image is a blank disc of 80 tracks, two sides;
// one that ends before the byte is refused. Sectors past a shorter image's
// end read as filler.
#pragma once

#include "drux/formats/flopimg.h"

#define TRD_DISC_TYPE_OFFSET 0x8e3

floppy_error trd_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error trd_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The geometry a disc-type byte gives.
void trd_geometry(uint8_t disc_type, int *tracks, int *heads);

#define FLOPPY_OPTION_TRD_DSK { "trd", "trd", "TRD floppy disk image", trd_dsk_identify, trd_dsk_construct, nullptr },
