// rendtest.h - the render tests' fixture: core options whose font and
// artwork paths are a scratch directory, captures of the warning channel and
// the error log, and on request a machine with two screens (its driver
// turned by 90 degrees) started as far as the render module.
#pragma once

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "emu/video.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "lib/util/palette.h"
#include "lib/util/png.h"
#include "lib/util/xmlfile.h"
#include "osd/osdsync.h"
#include "pngfile.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace rendtest {

// Two 320 x 240 screens (visible 0-255 x 0-223 and 0-319 x 0-239).
inline MCONFIG_START(two_screens)
	MCONFIG_SCREEN_ADD("left", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 223)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_ADD("right", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

inline const game_driver render_driver = { "src/drux/drivers/rendtest", "0", "rendtest", "Render test", "2024",
                                           "Test", two_screens, nullptr, nullptr, nullptr, nullptr, ORIENT_90 };

inline std::vector<std::string> logged;

inline void capture_log(running_machine *, const char *text)
{
	logged.push_back(text);
}

struct fixture : ::testing::Test
{
	temp_dir         dir;
	options_set *    opts = nullptr;
	running_machine *machine = nullptr;
	std::string      warnings;
	output_callback  prevcb = nullptr;
	void *           prevparam = nullptr;

	static void capture_warning(void *param, const char *format, va_list args)
	{
		char text[1024];
		std::vsnprintf(text, sizeof(text), format, args);
		static_cast<fixture *>(param)->warnings += text;
	}

	void SetUp() override
	{
		ASSERT_TRUE(dir.ok());
		logged.clear();
		opts = options_create();
		options_add_entries(opts, core_option_table);
		options_set_string(opts, "fontpath", dir.path().c_str(), 0);
		options_set_string(opts, "artpath", dir.path().c_str(), 0);
		set_core_options(opts);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, capture_warning, this, &prevcb, &prevparam);
	}

	// The machine (of the two-screen system unless another is given), with a
	// palette of that many colours when not 0, in its init phase with the
	// render module started.
	void start_machine(uint32_t colors = 0) { start_machine_of(&render_driver, colors); }

	void start_machine_of(const game_driver *driver, uint32_t colors = 0)
	{
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, driver);
		global_machine = machine;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		add_logerror_callback(machine, capture_log);
		if (colors != 0)
			machine->palette = palette_create(colors, 1);
		render_init(machine);
	}

	void TearDown() override
	{
		if (machine != nullptr)
		{
			// the exit callbacks, as the run loop calls them (render_exit among them)
			machine->voxa_data->phase = MACHINE_PHASE_EXIT;
			for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
				(*cb->func.cb)(machine);
			if (machine->palette != nullptr)
				palette_release(machine->palette);
			global_pool_free_object(machine);
			global_machine = nullptr;
			machine = nullptr;
		}
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, prevcb, prevparam, nullptr, nullptr);
		set_core_options(nullptr);
		options_free(opts);
	}
};


// An ARGB32 bitmap filled from a function of (x, y).
template<class F>
bitmap_t *make_argb(int width, int height, F pixel)
{
	bitmap_t *bitmap = bitmap_create(width, height, BITMAP_FORMAT_ARGB32);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			*bitmap_addr32(bitmap, y, x) = pixel(x, y);
	return bitmap;
}

// The children of a configuration section as "name attr=value ...;" each.
inline std::string children_text(const xml_data_node *node)
{
	std::string text;
	for (const xml_data_node *child = node->child; child != nullptr; child = child->next)
	{
		text += child->name;
		for (const xml_attribute_node *attr = child->attribute; attr != nullptr; attr = attr->next)
			text += std::string(" ") + attr->name + "=" + attr->value;
		text += ";";
	}
	return text;
}

// An ARGB32 bitmap read from a PNG, or null.
inline bitmap_t *load_png(const std::string &path)
{
	corefile *file = nullptr;
	if (corefile_open(path.c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return nullptr;
	bitmap_t *bitmap = nullptr;
	if (png_read_bitmap(file, &bitmap) != PNGERR_NONE)
		bitmap = nullptr;
	corefile_close(file);
	return bitmap;
}

inline bool save_png(const std::string &path, const bitmap_t *bitmap)
{
	return png_file_save(path, bitmap);
}

// The target's primitives drawn in software on black into an opaque ARGB32
// bitmap of that size.
inline bitmap_t *draw_target(render_target *target, int width, int height)
{
	bitmap_t *shot = bitmap_create(width, height, BITMAP_FORMAT_ARGB32);
	bitmap_fill_rect(shot, nullptr, 0xff000000);
	primitive_list *list = render_target_get_primitives(target);
	osd_lock_enter(list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(list->head, shot->base, shot->width, shot->height,
	                                                      shot->rowpixels);
	osd_lock_leave(list->lock);
	for (int y = 0; y < shot->height; y++)
		for (int x = 0; x < shot->width; x++)
			*bitmap_addr32(shot, y, x) |= 0xff000000;
	return shot;
}

// Compares an ARGB32 bitmap with the golden PNG tests/emu/data/<name>.png;
// with DRUX_UPDATE_GOLDEN set in the environment it writes the PNG instead.
inline void expect_golden(const bitmap_t *bitmap, const std::string &name)
{
	const std::string path = std::string(DRUX_FIXTURES) + "/" + name + ".png";
	if (std::getenv("DRUX_UPDATE_GOLDEN") != nullptr)
	{
		ASSERT_TRUE(save_png(path, bitmap)) << path;
		return;
	}
	bitmap_t *golden = load_png(path);
	ASSERT_NE(golden, nullptr) << "missing golden image " << path;
	EXPECT_EQ(golden->width, bitmap->width) << name;
	EXPECT_EQ(golden->height, bitmap->height) << name;
	int differing = 0, firstx = -1, firsty = -1;
	if (golden->width == bitmap->width && golden->height == bitmap->height)
		for (int y = 0; y < bitmap->height; y++)
			for (int x = 0; x < bitmap->width; x++)
				if (*bitmap_addr32(golden, y, x) != *bitmap_addr32(bitmap, y, x) && differing++ == 0)
				{
					firstx = x;
					firsty = y;
				}
	EXPECT_EQ(differing, 0) << name << ": first difference at (" << firstx << ", " << firsty << ")";
	bitmap_destroy(golden);
}

} // namespace rendtest
