// winpending.cpp - video, sound, input and output-notification entry points
// that have nothing to start yet.
#include "osd/windows/winpending.h"

#include "osd/host/hostoutput.h"

win_window_info *window_list_head = nullptr;
int video_windowed_flag = 0;

void window_video_init(running_machine *machine)
{
	(void)machine;
}

// No windows yet: only the output-notification transport has events.
void window_process_events(running_machine *machine, int ingame)
{
	(void)machine;
	(void)ingame;
	host_output_dispatch();
}

void winwindow_toggle_full_screen()
{
}

void debug_cpu_flush_traces(running_machine *machine)
{
	(void)machine;
}
