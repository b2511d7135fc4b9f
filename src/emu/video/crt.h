// crt.h - a point-plotting CRT with a long-persistence phosphor.
//
// A program lights single points; each shows at full brightness at the next
// update and then fades one level per frame until it is dark. Intensities
// are written as pens 0 (dark) .. level_count - 1 (brightest) into a 16-bit
// indexed bitmap, whose palette the system supplies. Each window line keeps
// a list of its lit points, threaded by index through a dense point array,
// so plotting is constant time and an update visits only lit points. The
// update never clears: a point that goes dark gets pen 0 once, so the
// bitmap must keep its contents between frames and start out as pen 0.
//
// y counts upwards from the bottom line of the window; negative x or y is
// taken as 0, x >= width or y >= height is dropped.
//
// One display per process: a new crt_create (at the next machine start)
// replaces the last one, all dark. Nothing is saved in save states.
#pragma once

#include "lib/util/bitmap.h"

class running_machine;
class running_device;

// From video start: the arrays come from the machine's pool. Always 0.
int crt_create(running_machine *machine, int level_count, int offset_x, int offset_y, int window_width,
               int window_height);
// Lights the point (x, y) of the window at full intensity.
void crt_plot_point(int x, int y);
// The end-of-frame callback: one more level of decay at the next update.
void crt_end_of_frame(running_machine *machine);
// Draws the lit points into the bitmap at the window's offset (which must
// lie inside it) and lowers them; first thing in the video update. Always 0.
int crt_update_bitmap(running_device *screen, bitmap_t *bitmap);

// Inspection, for tests and the debugger: the intensity of window column x,
// line r counted from the top (-1 dark, level_count plotted since the last
// update), and the number of points in line r's list (-1 outside the window).
int crt_point_intensity(int x, int r);
int crt_line_length(int r);
