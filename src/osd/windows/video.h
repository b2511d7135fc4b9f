// video.h - the OS video output: the settings read from the OS video
// options, the host's monitors, start-up (one window per screen) and the two
// per-frame entry points.
#pragma once

#include "osd/host/hostwindow.h"

#include <cstdint>

class running_machine;
struct bitmap_t;

enum win_video_mode
{
	WIN_VIDEO_NONE  = 0,
	WIN_VIDEO_GDI   = 1,
	WIN_VIDEO_DDRAW = 2,
	WIN_VIDEO_D3D   = 3
};

// A requested window size; 0 means not requested.
struct win_window_settings
{
	int32_t width;
	int32_t height;
	int32_t refresh;
};

struct win_video_settings
{
	int                 windowed;       // "window"; flipped by the full-screen toggle
	int                 prescale;       // "prescale", 0 stored as 1
	int                 keepaspect;     // "keepaspect"
	int                 numscreens;     // "numscreens", 1-4
	win_window_settings per_window[4];  // "resolution<n>", else "resolution"
	int                 mode;           // win_video_mode from "video"; drops to GDI when a renderer fails
	int                 waitvsync;
	int                 syncrefresh;
	int                 triplebuffer;
	int                 switchres;
	int                 hwstretch;
	int                 filter;
};

// One host monitor. The window thread and the main thread both refresh
// `info`: read it through win_monitor_get_info, which copies it under the
// monitors' lock.
struct _win_monitor_info
{
	_win_monitor_info *next;
	host_monitor       handle;
	host_monitor_info  info;
	float              aspect;      // physical width / height
};
typedef _win_monitor_info win_monitor_info;

extern win_video_settings video_settings;
extern win_monitor_info *monitor_list;
extern win_monitor_info *primary_monitor;
extern bitmap_t *effect_bitmap;

// The OS layer's start-up of a machine; registers win_video_exit.
void win_video_init(running_machine *machine);
void win_video_exit(running_machine *machine);

win_monitor_info *win_monitor_from_handle(host_monitor handle);
void win_monitor_refresh(win_monitor_info *monitor);
// Refreshes the record and copies its information.
void win_monitor_get_info(win_monitor_info *monitor, host_monitor_info *info);
// The width-to-height ratio of one monitor pixel; 0 without "keepaspect".
float win_monitor_get_aspect(win_monitor_info *monitor);

// Reads the per-window resolution option (falling back to "resolution").
void win_parse_resolution(const char *name, win_window_settings *entry);
// The monitor of screen index, with any "aspect" override stored in it.
win_monitor_info *win_video_pick_monitor(int index);
// The full-screen gamma ramp of the renderers: one channel's 256 entries,
// 0 to 0xFF00.
void win_gamma_ramp(float brightness, float contrast, float gamma, uint16_t entries[256]);
// "debug" on and "debug_internal" off.
bool win_video_native_debugger(running_machine *machine);
