// msx_dsk.h - MSX floppy images: plain sector dumps of 80 tracks of nine
// 512-byte sectors, single-sided (360 KB) or double-sided (720 KB), then
// the core's default formats.
#pragma once

#include "drux/formats/flopimg.h"

extern const floppy_format msx_floppy_options[];
