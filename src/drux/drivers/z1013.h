// z1013.h - the Z1013's ".z80" snapshot loader, for its tests.
#pragma once

#include "emu/devintrf.h"

// 0 when loaded; 1, logged and set as the image's error, for a file
// shorter than its header, without the signature, or whose range is
// reversed or not all in the file (nothing is written then).
int z1013_snapshot_load(running_device *image, const char *file_type, int file_size);
