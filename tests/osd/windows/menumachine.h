// menumachine.h - a test system for the menu bar: its ports and media
// slots started as far as the menu needs, a window record of its own, and
// the dialogs its commands open handed to the test as they open.
#pragma once

#include "osd/windows/winmenu.h"

#include "drux/druxopts.h"
#include "drux/image.h"
#include "emu/config.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "osd/host/hostdialog.h"
#include "osd/windows/video.h"
#include "osd/windows/windlg.h"
#include "osd/windows/window.h"

#include "dlgtest.h"
#include "mediatest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

using namespace dlgtest;

struct menu_deleter
{
	void operator()(host_menu *menu) const { host_menu_destroy(menu); }
};
using menu_ptr = std::unique_ptr<host_menu, menu_deleter>;

inline std::function<void(host_dlg *)> on_dialog;
inline void dialog_hook(host_dlg *dlg)
{
	if (on_dialog)
		on_dialog(dlg);
}

inline std::vector<int> pause_calls;
inline void record_pause(running_machine *, int paused) { pause_calls.push_back(paused); }

// A system with its ports and slots started as far as the menu needs, and
// a window record of its own.
class menu_system
{
public:
	// With a render target the window record passes for an emulator window.
	menu_system(const input_port_token *ports, const machine_config_token *config,
	            const char *description = "Menu Test: (Rev. 2) [beta]!", bool with_target = false)
	{
		driver = game_driver{ __FILE__, "0", "menutest", description, "2024", "Test", config, ports,
			                  nullptr, nullptr, nullptr, 0 };
		druxopts_add_options(get_core_options());
		tm = std::make_unique<test_machine>(&driver);
		machine = *tm;
		tm->start_state().start_timers();
		if (with_target)
			tm->start_steps({ "palette", "render" });
		config_init(machine);
		input_init(machine);
		input_port_init(machine, ports);
		input_port_load_config(machine, CONFIG_PASS_FINAL, nullptr);
		inputx_init(machine);
		tm->start_devices();
		image_init(machine);
		add_pause_callback(machine, record_pause);
		machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
		pause_calls.clear();

		menu_bar_reset();
		menu.reset(menu_load_resource(MENU_RESOURCE_ID));
		window.machine = machine;
		if (with_target)
			window.target = render_target_alloc(machine, nullptr, 0);
		window.hwnd = host_create_window("menu test", 0, 0, 0, 0, 200, 100, win_menu_window_proc);
		host_set_window_data(window.hwnd, &window);
		saved_windowed = video_settings.windowed;
		video_settings.windowed = 1;
		host_dlg_created_hook = dialog_hook;
	}
	~menu_system()
	{
		host_dlg_created_hook = nullptr;
		on_dialog = nullptr;
		video_settings.windowed = saved_windowed;
		host_set_window_data(window.hwnd, nullptr);
		host_destroy_window(window.hwnd);
		image_unload_all(machine);
		video_set_throttle(1);
		video_set_speed_factor(100);
		video_set_frameskip(0);
		ui_set_use_natural_keyboard(machine, 0);
	}

	void prepare() { ASSERT_EQ(menu_bar_prepare(machine, menu.get()), 0); }
	// As the bar does it: the refresh under the UI pause of the open menu.
	void refresh()
	{
		win_window_ui_pause_window(machine, 1);
		menu_bar_refresh(&window, menu.get());
		win_window_ui_pause_window(machine, 0);
	}
	uint32_t state(uint32_t command) { return host_menu_state(menu.get(), command); }
	bool checked(uint32_t command) { return (state(command) & HOST_MF_CHECKED) != 0; }
	bool grayed(uint32_t command) { return (state(command) & HOST_MF_GRAYED) != 0; }
	bool command(uint32_t command) { return menu_bar_command(&window, command); }

	// "text:flags" of the items of a menu, pop-ups with their own in brackets.
	static std::string items(host_menu *m)
	{
		std::string out;
		host_menu_item_info info;
		for (int i = 0; host_menu_get_item(m, i, &info); i++)
		{
			if (!out.empty())
				out += ", ";
			if (info.flags & HOST_MF_SEPARATOR)
			{
				out += "-";
				continue;
			}
			out += info.text;
			if (info.command != 0)
				out += "=" + std::to_string(info.command);
			if (info.flags & HOST_MF_GRAYED)
				out += " grayed";
			if (info.flags & HOST_MF_CHECKED)
				out += " checked";
			if (info.submenu != nullptr)
				out += " [" + items(info.submenu) + "]";
		}
		return out;
	}
	std::string items_at(std::initializer_list<const char *> names)
	{
		std::vector<const char *> path(names);
		path.push_back(nullptr);
		host_menu *m = menu_find_path(menu.get(), path.data(), false);
		return m != nullptr ? items(m) : "(none)";
	}

	media_env                     env;
	game_driver                   driver{};
	std::unique_ptr<test_machine> tm;
	running_machine *             machine = nullptr;
	win_window_info               window{};
	menu_ptr                      menu;
	int                           saved_windowed = 0;
};

} // namespace menutest
