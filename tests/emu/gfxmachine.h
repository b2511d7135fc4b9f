// gfxmachine.h - machines for the graphics tests: built from a configuration
// and left in their init phase with save-state registration open, so that
// the palette, elements and tilemaps can be started by hand; a stand-in
// screen device supplies a bitmap format without the screen system.
#pragma once

#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

// A device of the screen class with a screen configuration and nothing else.
inline void gfxtest_screen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 8; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(screen_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SCREEN; break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Test screen"); break;
	}
}

#define GFXTEST_SCREEN(bitmapformat) \
	MCONFIG_DEVICE_ADD("screen", gfxtest_screen_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, format), bitmapformat)

// A driver name##_driver with that screen format, palette length and video
// attributes.
#define GFXTEST_PALETTE_DRIVER(name, bitmapformat, length, attributes) \
	const machine_config_token name##_config[] = { \
		GFXTEST_SCREEN(bitmapformat) \
		MCONFIG_PALETTE_LENGTH(length) \
		MCONFIG_VIDEO_ATTRIBUTES(attributes) \
		TOKEN_UINT32(MACHINE_TOKEN_END) }; \
	const game_driver name##_driver = gfxtest_driver(#name, name##_config);

inline game_driver gfxtest_driver(const char *name, const machine_config_token *config)
{
	return game_driver{ __FILE__, "0", name, "Graphics test", "2024", "Test", config, nullptr, nullptr, nullptr,
		                nullptr, 0 };
}

// Owns one machine; the exit callbacks run before it is freed.
struct gfxtest_machine
{
	explicit gfxtest_machine(const game_driver *driver)
	{
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, driver);
		global_machine = machine;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		start_machine_steps(machine, { "state" });
	}

	~gfxtest_machine()
	{
		for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
			(*cb->func.cb)(machine);
		global_pool_free_object(machine);
		global_machine = nullptr;
	}

	gfxtest_machine(const gfxtest_machine &) = delete;
	gfxtest_machine &operator=(const gfxtest_machine &) = delete;

	running_machine *operator->() const { return machine; }
	operator running_machine *() const { return machine; }

	running_machine *machine;
};


// Closes registration, saves the machine's state to a file, runs change and
// loads the state back; true when both the save and the load succeed.
inline bool gfxtest_save_change_load(running_machine *machine, const std::function<void()> &change)
{
	char dir[] = "/tmp/drux_gfx_XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return false;
	static const option_entry entries[] = { { "state_directory", "", 0, "" }, { nullptr } };
	options_set *opts = options_create(nullptr);
	options_add_entries(opts, entries);
	options_set_string(opts, "state_directory", dir, OPTION_PRIORITY_CMDLINE);
	set_core_options(opts);

	state_set_registration_allowed(machine, 0);
	file_error err = FILERR_NONE;
	bool ok = state_save_file(machine, "state_directory", "gfx.sta", &err) == STATERR_NONE && err == FILERR_NONE;
	change();
	voxa_file *file = nullptr;
	if (voxa_file_open("state_directory", "gfx.sta", FOPEN_READ, &file) == FILERR_NONE)
	{
		ok = state_read_file(machine, file) == STATERR_NONE && ok;
		voxa_file_close(file);
	}
	else
		ok = false;

	set_core_options(nullptr);
	options_free(opts);
	const std::string path = std::string(dir) + "/gfx.sta";
	unlink(path.c_str());
	rmdir(dir);
	return ok;
}
