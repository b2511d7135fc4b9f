// imgdisp.h - the per-frame status display of the image devices.
#pragma once

class running_machine;

// While the machine runs, calls the display routine of every image device
// that has one, in device-list order; the user interface calls it once per
// rendered frame.
void image_display_status_all(running_machine *machine);
