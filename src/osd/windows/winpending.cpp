// winpending.cpp - stand-ins for the OS layer's subsystems that are not
// built yet, grouped by the subsystem that replaces them.
#include "osd/windows/winpending.h"

#include "osd/host/hostoutput.h"

/* ----- video (windows) ----- */

win_window_info *window_list_head = nullptr;
int video_windowed_flag = 0;

void window_video_init(running_machine *) {}

void window_process_events(running_machine *, int)
{
	host_output_dispatch();
}

void winwindow_toggle_full_screen() {}
