// debugwintest.h - the debugger windows on a machine of three Z80s: the
// console, commands and views started as the debugger starts them, turns of
// the stopped loop, and messages sent to the frames as the host sends them
// (keys with their modifiers, characters, clicks and the wheel).
#pragma once

#include "../../emu/debug/viewtest.h"
#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/textbuf.h"
#include "emu/emuopts.h"
#include "lib/util/options.h"
#include "osd/windows/debugwin.h"
#include "osd/windows/debugwinframe.h"

#include <cstdio>
#include <string>
#include <vector>

namespace debugwintest {

MCONFIG_START(three_cpu_config)
	DEBUGTEST_Z80_ON_RAM
	MCONFIG_CPU_ADD("subcpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, debugtest_ram_map)
	MCONFIG_CPU_ADD("audiocpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, debugtest_ram_map)
MCONFIG_END

constexpr game_driver three_cpu_driver = make_test_driver("dbgwin3", three_cpu_config);

inline uint32_t scan_of(uint32_t key)
{
	return 0x100 + key;   // any non-zero word unique to the key
}

// The debugger's OS options, as the OS layer adds them.
inline const option_entry debugger_font_options[] = {
	{ "debugger_font;dfont", "Lucida Console", 0, "font" },
	{ "debugger_font_size;dfontsize", "9", 0, "font size" },
	{ nullptr, nullptr, 0, nullptr },
};

class debugwin_test : public viewtest::view_fixture
{
protected:
	void start_windows(bool views = true)
	{
		// the exit and the font read the options
		opts = options_create(nullptr);
		options_add_entries(opts, core_option_table);
		options_add_entries(opts, debugger_font_options);
		set_core_options(opts);
		boot(&three_cpu_driver);
		load(0x8000, std::vector<uint8_t>(64, 0x00));
		set_reg("PC", 0x8000);
		setup_debugger();
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_commands_register(machine);
		debug_console_init(machine);
		if (views)
			debug_view_init(machine);
		machine->voxa_data->phase = phase;
		// the real console and executor
		debug_cpu_console_hook = nullptr;
		debug_cpu_execute_hook = nullptr;
		machine->debugcpu_data->visible_cpu = cpu;
		debugwin_console_reset_for_tests();
		debugwin_set_windows_mode(1);
	}
	void TearDown() override
	{
		debugwin_shutdown();
		debugwin_set_windows_mode(-1);
		debugwin_terminal_set_streams(0, stdout);
		view_fixture::TearDown();
		if (opts != nullptr)
		{
			set_core_options(nullptr);
			options_free(opts);
		}
	}

	options_set *opts = nullptr;

	// One turn of the stopped loop; a message is queued first so that the
	// turn does not wait.
	void turn(bool first = false, running_device *device = nullptr)
	{
		host_post_thread_message(host_thread_id(), HOST_WM_USER, 0, 0);
		osd_debugger_wait(device != nullptr ? device : cpu, first);
		drain();
	}
	// Turns of the stopped loop until every queued message is handled.
	void turns_until_idle()
	{
		host_msg msg;
		while (host_peek_message(&msg, false))
			osd_debugger_wait(cpu, false);
	}
	// Handles what the windows posted to themselves (commands of keys).
	void drain()
	{
		host_msg msg;
		while (host_peek_message(&msg, true))
			if (msg.hwnd != nullptr)
				host_dispatch_message(&msg);
	}
	void key(debugwin_info *info, uint32_t vk, uint32_t mods = 0)
	{
		host_send_message(info->wnd, HOST_WM_KEYDOWN, vk, host_make_key_data(scan_of(vk), mods));
		drain();
	}
	// A key's character, as the key that made it reports it.
	void chr(debugwin_info *info, uint32_t ch, uint32_t scan)
	{
		host_send_message(info->wnd, HOST_WM_CHAR, ch, host_make_key_data(scan, 0));
		drain();
	}
	void type(debugwin_info *info, const std::string &text)
	{
		for (char c : text)
			chr(info, uint8_t(c), 0x1000 + uint8_t(c));
	}
	void enter(debugwin_info *info) { chr(info, 13, 0x2000); }
	void click(debugwin_info *info, int x, int y)
	{
		const int strip = host_menu_bar_height(info->wnd);
		host_send_message(info->wnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(x, y + strip));
		host_send_message(info->wnd, HOST_WM_LBUTTONUP, 0, host_make_point(x, y + strip));
		drain();
	}
	void wheel(debugwin_info *info, int delta, int x, int y)
	{
		const int strip = host_menu_bar_height(info->wnd);
		host_send_message(info->wnd, HOST_WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(delta))) << 16,
		                  host_make_point(x, y + strip));
		drain();
	}

	std::string edit_text(debugwin_info *info) { return host_editbox_text(&info->editwnd); }
	std::string caption(debugwin_info *info) { return host_get_window_text(info->wnd); }
	int frame_count()
	{
		int count = 0;
		for (debugwin_info *info = debugwin_list; info != nullptr; info = info->next)
			count++;
		return count;
	}
	// The newest frame (the head of the list).
	debugwin_info *newest() { return debugwin_list; }

	// The console lines that echo commands (">command").
	std::vector<std::string> echoed()
	{
		std::vector<std::string> lines;
		const text_ring *ring = debug_console_text_ring();
		for (int i = 0; ring != nullptr && i < text_ring_line_count(ring); i++)
			if (const char *line = text_ring_line_by_seqnum(ring, ring->first_seqnum + uint32_t(i)))
				if (line[0] == '>')
					lines.push_back(line + 1);
		return lines;
	}

};

} // namespace debugwintest
