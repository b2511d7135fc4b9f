// dsk_dsk.h - CPC disk images, standard ("MV - CPC") and extended
// ("EXTENDED"): a disk information block, then track records of a track
// information block with eight-byte sector entries and the sectors' data.
// Sectors are addressed by their place in the track's list; images cannot
// be created, and one whose disk information block is cut short is refused.
#pragma once

#include "drux/formats/flopimg.h"

floppy_error dsk_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error dsk_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
// The same, but a track or sector whose bytes the file does not wholly hold
// is not on the disk (the plain form reads the missing bytes as filler).
floppy_error dsk_dsk_construct_whole(floppy_image *floppy, const floppy_format *format, option_resolution *params);
// The plain form, but a file whose track table claims a track record that
// the file does not wholly hold is refused with the track named.
floppy_error dsk_dsk_construct_uncut(floppy_image *floppy, const floppy_format *format, option_resolution *params);
