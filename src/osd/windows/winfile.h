// winfile.h - the OS file layer's own entry points beside osdcore.h.
#pragma once

#include <cstdint>

#include "osd/osdcore.h"

// The file_error for a Windows error number (0-32; anything else is a failure).
file_error win_error_to_file_error(uint32_t error);

// Creates a directory and any missing parents. Returns the Windows error of
// the last step, 0 when the path exists or was created.
uint32_t osd_create_directory_path(const char16_t *path);
