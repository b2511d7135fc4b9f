// pngfile.h - writing a bitmap as a PNG file for the tests that load images.
#pragma once

#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"

#include <string>

// Writes the bitmap as a PNG file, making its missing directories.
inline bool png_file_save(const std::string &path, const bitmap_t *bitmap)
{
	corefile *file = nullptr;
	if (corefile_open(path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS, &file) != FILERR_NONE)
		return false;
	const bool ok = png_write_bitmap(file, nullptr, bitmap, 0, nullptr) == PNGERR_NONE;
	corefile_close(file);
	return ok;
}
