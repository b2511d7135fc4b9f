// vdptest.h - what the video display processor tests share: a machine of
// the chip's configuration with the save-state options, a save and a load
// through a state file, and golden PNG frames drawn through the machine
// palette under tests/emu/data/vdp (written anew when DRUX_UPDATE_GOLDEN is
// set).
#pragma once

#include "emu/fileio.h"
#include "emu/state.h"
#include "lib/util/corefile.h"
#include "lib/util/palette.h"
#include "lib/util/png.h"
#include "pngpixels.h"
#include "soundtest.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

struct vdp_machine
{
	explicit vdp_machine(const machine_config_token *config) : tm(config)
	{
		opts.set("state_directory", scratch.path());
		tm.start_with_streams_and_screens();
	}
	void save(const char *name)
	{
		file_error err;
		ASSERT_EQ(state_save_file(tm, "state_directory", name, &err), STATERR_NONE);
	}
	void load(const char *name)
	{
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", name, FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(tm, file), STATERR_NONE);
		voxa_file_close(file);
	}

	scoped_options opts{ sound_test_options };
	temp_dir scratch;
	test_machine tm;
};

// The pixels of a rectangle of a 16-bit bitmap as colours of the palette.
inline std::vector<uint32_t> vdp_colours(const bitmap_t *bitmap, const palette_obj *palette, int x0, int y0, int w, int h)
{
	std::vector<uint32_t> out;
	out.reserve(size_t(w) * size_t(h));
	for (int y = y0; y < y0 + h; y++)
		for (int x = x0; x < x0 + w; x++)
			out.push_back(palette_get_entry_color(palette, *bitmap_addr16(bitmap, y, x)) | 0xff000000);
	return out;
}

inline bool vdp_write_png(const std::string &path, const std::vector<uint32_t> &pixels, int w, int h)
{
	bitmap_t image(w, h, BITMAP_FORMAT_RGB32);
	for (int y = 0; y < h; y++)
		for (int x = 0; x < w; x++)
			*bitmap_addr32(&image, y, x) = pixels[size_t(y) * size_t(w) + size_t(x)];
	corefile *file = nullptr;
	if (corefile_open(path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS, &file) != FILERR_NONE)
		return false;
	const bool ok = png_write_bitmap(file, nullptr, &image, 0, nullptr) == PNGERR_NONE;
	corefile_close(file);
	return ok;
}

// The rectangle checked against tests/emu/data/vdp/<name>.png.
inline void expect_golden_frame(const bitmap_t *bitmap, const palette_obj *palette, int x0, int y0, int w, int h,
                                const std::string &name)
{
	const std::vector<uint32_t> got = vdp_colours(bitmap, palette, x0, y0, w, h);
	const std::string golden = std::string(DRUX_FIXTURES) + "/vdp/" + name + ".png";
	if (std::getenv("DRUX_UPDATE_GOLDEN") != nullptr)
	{
		ASSERT_TRUE(vdp_write_png(golden, got, w, h)) << golden;
		return;
	}
	int width = 0;
	std::vector<uint32_t> want = read_png_pixels(golden, &width);
	ASSERT_FALSE(want.empty()) << "missing golden image " << golden;
	ASSERT_EQ(width, w) << name;
	ASSERT_EQ(want.size(), got.size()) << name;
	size_t differing = 0, first = 0;
	for (size_t i = 0; i < got.size(); i++)
		if ((got[i] | 0xff000000) != (want[i] | 0xff000000) && differing++ == 0)
			first = i;
	EXPECT_EQ(differing, 0u) << name << ": first at x " << first % size_t(w) << " y " << first / size_t(w);
}
