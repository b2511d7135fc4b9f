// coco_dsk.h - the disk images of the Color Computer and Dragon family:
// JVC (a sector dump after an optional header whose length is the image
// size modulo 256), OS-9 (geometry in logical sector 0), VDK (a "dk"
// header) and DMK (whole tracks with ID pointers, marks, gaps and CRCs),
// all creatable. The TRS-80 systems use DMK under their own record.
#pragma once

#include "drux/formats/flopimg.h"

FLOPPY_OPTIONS_EXTERN(coco);
FLOPPY_OPTIONS_EXTERN(trs80);

floppy_error coco_jvc_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coco_jvc_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error coco_os9_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coco_os9_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error coco_vdk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coco_vdk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error coco_dmk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coco_dmk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
