// rendtest.h - the render tests' fixture: core options whose font and
// artwork paths are a scratch directory, captures of the warning channel and
// the error log, and on request a machine with two screens (its driver
// turned by 90 degrees) started as far as the render module.
#pragma once

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "lib/util/options.h"
#include "lib/util/palette.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rendtest {

inline void screen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 16;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SCREEN;
	else if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "Test screen");
}

inline MCONFIG_START(two_screens)
	MCONFIG_DEVICE_ADD("left", screen_get_info, 0)
	MCONFIG_DEVICE_ADD("right", screen_get_info, 0)
MCONFIG_END

inline const game_driver render_driver = { "src/drux/drivers/rendtest", "0", "rendtest", "Render test", "2024",
                                           "Test", two_screens, nullptr, nullptr, nullptr, nullptr, ORIENT_90 };

// The core options the render module and the machine read.
inline const option_entry render_options[] = {
	{ "fontpath", ".", 0, "" },
	{ "artpath", "artwork", 0, "" },
	{ "brightness(0.1-2.0)", "1.0", 0, "" },
	{ "contrast(0.1-2.0)", "1.0", 0, "" },
	{ "gamma(0.1-3.0)", "1.0", 0, "" },
	{ "samplerate", "48000", 0, "" },
	{ "debug", "0", OPTION_BOOLEAN, "" },
	{ nullptr, nullptr, 0, nullptr }
};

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
		options_add_entries(opts, render_options);
		options_set_string(opts, "fontpath", dir.path().c_str(), 0);
		options_set_string(opts, "artpath", dir.path().c_str(), 0);
		set_core_options(opts);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, capture_warning, this, &prevcb, &prevparam);
	}

	// The machine, with a palette of that many colours when not 0, in its
	// init phase with the render module started.
	void start_machine(uint32_t colors = 0)
	{
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &render_driver);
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
			render_exit(machine);
			if (machine->palette != nullptr)
				palette_release(machine->palette);
			global_pool_free_object(machine);
			global_machine = nullptr;
		}
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, prevcb, prevparam, nullptr, nullptr);
		set_core_options(nullptr);
		options_free(opts);
	}
};

// The text of the fatal error that action raises, or "(no error)".
template<class F>
std::string fatal_text(F action)
{
	try
	{
		action();
	}
	catch (emu_fatalerror &err)
	{
		return err.text();
	}
	return "(no error)";
}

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

} // namespace rendtest
