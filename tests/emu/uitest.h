// uitest.h - the user-interface tests' fixture: a machine started in the run
// loop's order as far as the user interface needs (configuration, input
// ports, render core, UI, UI input, sound and video), a keyboard whose keys
// the test holds down, a 640 x 480 UI target, and frames that run the frame
// callbacks (UI input) and the UI's per-frame update.
#pragma once

#include "emu/config.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/emupal.h"
#include "emu/fileio.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/render.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"
#include "emu/uimenus.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace uitest {

inline int32_t key_state(void *, void *item)
{
	return *static_cast<int32_t *>(item);
}

// One 320 x 240 screen at 60 Hz.
inline MCONFIG_START(one_screen)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

inline const game_driver ui_driver = { "src/drux/drivers/uitest", "0", "uitest", "UI test system", "2024", "Test",
	                                   one_screen, nullptr, nullptr, nullptr, nullptr, 0 };

// The same with one keyboard key: a system with a keyboard.
inline INPUT_PORTS_START(keyboard_ports)
	// clang-format off
	PORT_START("KEYS")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_CHAR('a') PORT_CODE(KEYCODE(ITEM_ID_A))
INPUT_PORTS_END
	// clang-format on

inline const game_driver keyboard_driver = { "src/drux/drivers/uitest", "0", "uikbd", "UI keyboard system", "2024",
	                                         "Test", one_screen, INPUT_PORTS_NAME(keyboard_ports), nullptr, nullptr,
	                                         nullptr, 0 };

class ui_fixture : public ::testing::Test
{
protected:
	typedef std::vector<std::pair<const char *, const char *>> option_list;

	// Starts a machine of the driver (the UI test system by default).
	void boot(const game_driver *driver = &ui_driver, const option_list &options = {})
	{
		// a second boot ends the first machine and its options
		TearDown();
		ASSERT_TRUE(dir.ok());
		opts = options_create(nullptr);
		options_add_entries(opts, core_option_table);
		for (const char *path : { "fontpath", "cfg_directory", "rompath", "crosshairpath", "nvram_directory",
		                          "memcard_directory", "snapshot_directory", "state_directory", "inipath" })
			options_set_string(opts, path, dir.path().c_str(), OPTION_PRIORITY_CMDLINE);
		options_set_string(opts, "throttle", "0", OPTION_PRIORITY_CMDLINE);
		options_set_string(opts, "sound", "0", OPTION_PRIORITY_CMDLINE);
		for (const auto &option : options)
			options_set_string(opts, option.first, option.second, OPTION_PRIORITY_CMDLINE);
		set_core_options(opts);
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, collect, &errors, &prevcb, &prevparam);

		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, driver);
		global_machine = machine;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;

		start_machine_steps(machine, { "files", "config", "input" });
		input_device *kbd = input_device_add(machine, DEVICE_CLASS_KEYBOARD, "Keyboard", nullptr);
		for (int id = ITEM_ID_A; id <= ITEM_ID_CANCEL; id++)
		{
			key_names[id] = id <= ITEM_ID_Z ? std::string(1, char('A' + id - ITEM_ID_A)) : "Key" + std::to_string(id);
			input_device_item_add(kbd, key_names[id].c_str(), &keys[id], input_item_id(id), key_state);
		}
		start_machine_steps(machine, { "output", "state", "palette", "render", "ui", "generic_machine", "timers",
		                               "soft_reset_timer", "ports", "ui_input", "streams", "roms", "memory",
		                               "scheduler", "inputx", "devices", "video", "crosshairs", "sound",
		                               "machine_start", "registration_end" });
		settings_loaded = config_load_settings(machine);

		target = render_target_alloc(machine, nullptr, 0);
		render_set_ui_target(target);
	}

	// Start-up screens (none by default) and the soft reset: the running phase.
	void run_start(int first_time = 1, int show_disclaimer = 0)
	{
		ui_display_startup_screens(machine, first_time, show_disclaimer);
		soft_reset(machine, nullptr, 0);
	}

	void TearDown() override
	{
		end();
		if (opts != nullptr)
		{
			machine_set_output_channel(OUTPUT_CHANNEL_ERROR, prevcb, prevparam, nullptr, nullptr);
			set_core_options(nullptr);
			options_free(opts);
			opts = nullptr;
		}
	}

	// The exit phase (configuration saved, as the run loop does), the exit
	// callbacks and the machine's end.
	void end(bool save = false)
	{
		if (machine == nullptr)
			return;
		machine->voxa_data->phase = MACHINE_PHASE_EXIT;
		if (save)
			config_save_settings(machine);
		for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
			(*cb->func.cb)(machine);
		global_pool_free_object(machine);
		global_machine = nullptr;
		machine = nullptr;
		target = nullptr;
	}

	// One frame: the frame callbacks (the UI actions' states) and the UI.
	void frame()
	{
		input_frame_update(machine);
		machine_call_frame_callbacks(machine);
		ui_update_and_render(machine, render_container_get_ui());
	}

	// Holds the key down for one frame, then releases it for one.
	void tap(input_item_id id)
	{
		keys[id] = 1;
		frame();
		keys[id] = 0;
		frame();
	}

	void tap_with(input_item_id modifier, input_item_id id)
	{
		keys[modifier] = 1;
		tap(id);
		keys[modifier] = 0;
	}

	void type(const char *text)
	{
		for (const char *c = text; *c != 0; c++)
			post_char(uint32_t(static_cast<unsigned char>(*c)));
	}

	void post_char(uint32_t ch)
	{
		ui_event event{};
		event.event_type = UI_EVENT_CHAR;
		event.ch = ch;
		ui_input_push_event(machine, event);
		frame();
		// a menu reset by the character is rebuilt on the next frame
		frame();
	}

	// Opens the main menu with UI_CONFIGURE.
	void open_main()
	{
		run_start();
		tap(ITEM_ID_TAB);
		// the menu opened with the key still held: one frame to see it released
		frame();
		EXPECT_TRUE(ui_is_menu_active());
		EXPECT_NE(ui_menu_stack_top(), nullptr);
	}

	// Moves to the item with the text and selects it.
	void choose(const std::string &text)
	{
		for (int i = 0; i < 64 && selected_text() != text; i++)
			tap(ITEM_ID_DOWN);
		EXPECT_EQ(selected_text(), text);
		tap(ITEM_ID_ENTER);
	}

	// The subtext of the top menu's item with that text.
	std::string subtext_of(const std::string &text)
	{
		ui_menu *menu = ui_menu_stack_top();
		for (int i = 0; menu != nullptr && i < menu->numitems; i++)
			if (menu->item[i].text != nullptr && text == menu->item[i].text)
				return menu->item[i].subtext != nullptr ? menu->item[i].subtext : "(null)";
		return "(no item)";
	}

	// The items the UI container holds after the last frame.
	int container_items()
	{
		int count = 0;
		for (container_item *item = render_container_get_ui()->items; item != nullptr; item = item->next)
			count++;
		return count;
	}

	// The texts of the top menu's items.
	std::vector<std::string> menu_texts()
	{
		std::vector<std::string> texts;
		ui_menu *menu = ui_menu_stack_top();
		for (int i = 0; menu != nullptr && i < menu->numitems; i++)
			texts.push_back(menu->item[i].text != nullptr ? menu->item[i].text : "");
		return texts;
	}

	std::string selected_text()
	{
		ui_menu *menu = ui_menu_stack_top();
		if (menu == nullptr || menu->selected < 0 || menu->selected >= menu->numitems)
			return "(none)";
		return menu->item[menu->selected].text;
	}

	static void collect(void *param, const char *format, va_list args)
	{
		char text[1024];
		std::vsnprintf(text, sizeof(text), format, args);
		*static_cast<std::string *>(param) += text;
	}

	temp_dir         dir;
	options_set *    opts = nullptr;
	running_machine *machine = nullptr;
	render_target *  target = nullptr;
	int32_t          keys[ITEM_ID_CANCEL + 1] = {};
	std::string      key_names[ITEM_ID_CANCEL + 1];
	int              settings_loaded = 0;
	std::string      errors;
	output_callback  prevcb = nullptr;
	void *           prevparam = nullptr;
};

} // namespace uitest
