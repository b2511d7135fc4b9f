// winpending.h - the OS layer's video, sound, input and output-notification
// entry points that osd_init, osd_exit and the error box call. Until those
// services exist they do nothing: no windows are created, so the window
// list stays empty, and the machine runs without sound, input devices or
// notifications.
#pragma once

class running_machine;

// One emulator window (one per screen).
struct win_window_info
{
	win_window_info *next;
	void *           hwnd;
	running_machine *machine;
};

// The emulator windows; empty before the windows exist.
extern win_window_info *window_list_head;
// The video configuration's windowed flag (option "window").
extern int video_windowed_flag;

void window_video_init(running_machine *machine);
void window_process_events(running_machine *machine, int ingame);
void winwindow_toggle_full_screen();


// The debugger's flush of a machine's CPU trace files; no traces exist
// until the debugger does.
void debug_cpu_flush_traces(running_machine *machine);
