// winpending.h - stand-ins for the OS layer's subsystems that are not built
// yet, grouped by the subsystem that replaces them. They are plain
// definitions in winpending.cpp, so that a subsystem built without deleting
// its stand-ins fails to link.
#pragma once

class running_machine;

/* ----- video (windows) ----- */

// One emulator window (one per screen).
struct win_window_info
{
	win_window_info *next;
	void *           hwnd;
	running_machine *machine;
};

// The emulator windows; no windows are created, so the list stays empty.
extern win_window_info *window_list_head;
// The video configuration's windowed flag (option "window").
extern int video_windowed_flag;

void window_video_init(running_machine *machine);
// Without windows only the output-notification transport has events.
void window_process_events(running_machine *machine, int ingame);
void winwindow_toggle_full_screen();
