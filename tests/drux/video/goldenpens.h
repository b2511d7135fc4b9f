// goldenpens.h - a 16-bit pen bitmap, drawn through a fixed palette, or a
// 32-bit RGB bitmap, checked against a golden PNG under tests/drux/video/data
// (written anew when DRUX_UPDATE_GOLDEN is set).
#pragma once

#include "lib/util/corefile.h"
#include "lib/util/png.h"
#include "pngfile.h"
#include "pngpixels.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Pens 0-15: black, white, then distinct colours.
inline const uint32_t *golden_palette()
{
	static const uint32_t pens[16] = { 0xff000000, 0xffffffff, 0xff00a000, 0xff0000c0, 0xffc00000, 0xffc0c000,
	                                   0xff00c0c0, 0xffc000c0, 0xff404040, 0xff60ff60, 0xff6060ff, 0xffff6060,
	                                   0xffffff60, 0xff60ffff, 0xffff60ff, 0xff808080 };
	return pens;
}

inline bool write_pens_png(const std::string &path, const bitmap_t *bitmap)
{
	corefile *file = nullptr;
	if (corefile_open(path.c_str(), FOPEN_RWC, &file) != FILERR_NONE)
		return false;
	png_info info{};
	const bool ok = png_write_bitmap(file, &info, bitmap, 16, golden_palette()) == PNGERR_NONE;
	png_free(&info);
	corefile_close(file);
	return ok;
}

// The bitmap written by write, checked against the golden PNG of that name.
inline void expect_golden_image(const bitmap_t *bitmap, const std::string &name,
                                bool (*write)(const std::string &, const bitmap_t *))
{
	const std::string golden = std::string(DRUX_VIDEO_FIXTURES) + "/" + name + ".png";
	if (std::getenv("DRUX_UPDATE_GOLDEN") != nullptr)
	{
		ASSERT_TRUE(write(golden, bitmap)) << golden;
		return;
	}
	temp_dir scratch;
	const std::string shot = scratch / (name + ".png");
	ASSERT_TRUE(write(shot, bitmap));
	int got_width = 0, want_width = 0;
	const std::vector<uint32_t> got = read_png_pixels(shot, &got_width);
	const std::vector<uint32_t> want = read_png_pixels(golden, &want_width);
	ASSERT_FALSE(want.empty()) << "missing golden image " << golden;
	EXPECT_EQ(got_width, want_width) << name;
	ASSERT_EQ(got.size(), want.size()) << name;
	size_t differing = 0;
	for (size_t i = 0; i < got.size(); i++)
		differing += got[i] != want[i];
	EXPECT_EQ(differing, 0u) << name;
}

inline void expect_golden_pens(const bitmap_t *bitmap, const std::string &name)
{
	expect_golden_image(bitmap, name, write_pens_png);
}

// A 32-bit RGB bitmap, written as it is.
inline void expect_golden_rgb(const bitmap_t *bitmap, const std::string &name)
{
	expect_golden_image(bitmap, name, png_file_save);
}
