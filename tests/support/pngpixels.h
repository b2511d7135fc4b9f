// pngpixels.h - the decoded picture of a PNG file, for golden-image tests.
#pragma once

#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"

#include <cstdint>
#include <string>
#include <vector>

// ARGB pixels row by row and the width; empty when the file cannot be read.
inline std::vector<uint32_t> read_png_pixels(const std::string &path, int *width)
{
	std::vector<uint32_t> pixels;
	corefile *file = nullptr;
	if (corefile_open(path.c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return pixels;
	bitmap_t *bitmap = nullptr;
	if (png_read_bitmap(file, &bitmap) == PNGERR_NONE)
	{
		*width = bitmap->width;
		for (int y = 0; y < bitmap->height; y++)
			for (int x = 0; x < bitmap->width; x++)
				pixels.push_back(*bitmap_addr32(bitmap, y, x));
		bitmap_destroy(bitmap);
	}
	corefile_close(file);
	return pixels;
}

