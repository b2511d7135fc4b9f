// videomachine.h - a test system with one 160 x 120 screen of a known
// pattern, started the way the run loop starts it with the OS video output
// on top (the OS options given per test), for the tests of the video
// settings, the windows and the GDI renderer.
#pragma once

#include "osd/windows/video.h"
#include "osd/windows/window.h"
#include "osd/windows/winmain.h"
#include "emu/emuopts.h"
#include "emu/uiinput.h"
#include "runmachine.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

inline bool operator==(const host_rect &a, const host_rect &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream &operator<<(std::ostream &out, const host_rect &r)
{
	return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace videotest {

typedef std::vector<std::pair<const char *, const char *>> option_list;

inline option_list &os_options()
{
	static option_list list;
	return list;
}

// 0x00RRGGBB of pattern pixel (x, y).
inline uint32_t pattern(int x, int y)
{
	return (uint32_t(x * 3 + 7) & 0xff) << 16 | (uint32_t(y * 5 + 11) & 0xff) << 8 | uint32_t((x ^ y) * 9 & 0xff);
}

inline uint32_t pattern_update(running_device *, bitmap_t *bitmap, const rectangle *clip)
{
	for (int y = clip->min_y; y <= clip->max_y; y++)
		for (int x = clip->min_x; x <= clip->max_x; x++)
			*bitmap_addr32(bitmap, y, x) = pattern(x, y);
	return 0;
}

// The OS layer's part of the start: its options, UI input, the video output.
inline void pattern_start(running_machine *machine)
{
	options_set *opts = get_core_options();
	// as the program does: a query of an unknown option is an error
	options_set_output_callback(opts, OPTMSG_ERROR, core_options_report_error);
	options_add_entries(opts, windows_opts);
	// "ini:name" is given as drux.ini gives it, the rest as the command line
	for (const auto &option : os_options())
		if (std::strncmp(option.first, "ini:", 4) == 0)
			options_set_string(opts, option.first + 4, option.second, OPTION_PRIORITY_DRUX_INI);
		else
			options_set_string(opts, option.first, option.second, OPTION_PRIORITY_CMDLINE);
	ui_input_init(machine);
	win_video_init(machine);
}

MCONFIG_START(pattern_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(160, 120)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 119)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_MACHINE_START(pattern_start)
	MCONFIG_VIDEO_UPDATE(pattern_update)
	MCONFIG_PALETTE_LENGTH(16)
MCONFIG_END

// The system running with the OS options given and otherwise the default
// options.
struct video_machine
{
	explicit video_machine(const option_list &osopts, const run_machine::option_list &coreopts = {})
		: m((os_options() = osopts, pattern_config), coreopts)
	{
	}

	// Runs n more frames of the 60 Hz screen, each ending in the frame update.
	void frames(int n)
	{
		frame_count += n;
		const attoseconds_t total = frame_count * (ATTOSECONDS_PER_SECOND / 60) + ATTOSECONDS_PER_SECOND / 1000;
		m.run_until(attotime_make(total / ATTOSECONDS_PER_SECOND, total % ATTOSECONDS_PER_SECOND));
	}

	win_window_info *window(int index = 0) const
	{
		win_window_info *w = window_list;
		while (w != nullptr && index-- > 0)
			w = w->next;
		return w;
	}

	run_machine m;
	int frame_count = 0;
};

} // namespace videotest
