// winpending.cpp - stand-ins for the OS layer's subsystems that are not
// built yet, grouped by the subsystem that replaces them.
#include "osd/windows/winpending.h"

#include "osd/host/hostoutput.h"
#include "osd/osdcore.h"
#include "osd/windows/wininput.h"

/* ----- video (windows) ----- */

win_window_info *window_list_head = nullptr;
int video_windowed_flag = 0;

void window_video_init(running_machine *) {}

void window_process_events(running_machine *, int)
{
	host_output_dispatch();
}

void winwindow_toggle_full_screen() {}

// Without windows there is nothing to draw.
void osd_frame_update(running_machine *machine, int)
{
	osd_watchdog_ping();
	window_process_events(machine, 1);
	wininput_poll_devices(machine);
}

void osd_frame_update_nodraw(running_machine *machine, int skip_redraw)
{
	osd_frame_update(machine, skip_redraw);
}
