// crt.cpp - the point-list CRT: one record per window position, lists of lit
// points per line threaded through them by index.
#include "emu/video/crt.h"

#include "emu/machine.h"
#include "emu/respool.h"

#include <cstdint>

namespace {

struct point
{
	int32_t intensity;   // -1 dark (in no list); level_count plotted since the last update
	int32_t next;        // next lit point of the same line, -1 at the end
};

struct crt_state
{
	int      level_count;
	int      offset_x, offset_y;
	int      window_width, window_height;
	point   *points;       // row-major, line 0 at the top
	int32_t *line_heads;   // first lit point of each line, -1 for none
	int      decay_steps;  // end-of-frame events since the last update
};

crt_state crt;

// The arrays go with the machine: nothing may reach them after its exit.
void crt_forget(running_machine *)
{
	crt = crt_state{};
}

} // namespace

int crt_create(running_machine *machine, int level_count, int offset_x, int offset_y, int window_width,
               int window_height)
{
	const uint32_t count = uint32_t(window_width) * uint32_t(window_height);
	crt = crt_state{};
	crt.level_count = level_count;
	crt.offset_x = offset_x;
	crt.offset_y = offset_y;
	crt.window_width = window_width;
	crt.window_height = window_height;
	crt.points = resource_pool_alloc_array<point>(machine, count, __FILE__, __LINE__);
	crt.line_heads = resource_pool_alloc_array<int32_t>(machine, uint32_t(window_height), __FILE__, __LINE__);
	// next is written whenever a point is linked in, before it is read
	for (uint32_t i = 0; i < count; i++)
		crt.points[i].intensity = -1;
	for (int r = 0; r < window_height; r++)
		crt.line_heads[r] = -1;
	crt.decay_steps = 0;
	add_exit_callback(machine, crt_forget);
	return 0;
}

void crt_plot_point(int x, int y)
{
	if (x < 0)
		x = 0;
	if (x >= crt.window_width)
		return;
	if (y < 0)
		y = 0;
	if (y >= crt.window_height)
		return;
	const int r = crt.window_height - 1 - y;
	const int i = r * crt.window_width + x;
	point &p = crt.points[i];
	if (p.intensity == -1)
	{
		p.next = crt.line_heads[r];
		crt.line_heads[r] = i;
	}
	p.intensity = crt.level_count;
}

void crt_end_of_frame(running_machine *)
{
	crt.decay_steps++;
}

int crt_update_bitmap(running_device *, bitmap_t *bitmap)
{
	const int width = crt.window_width;
	for (int r = 0; r < crt.window_height; r++)
	{
		int32_t *link = &crt.line_heads[r];
		if (*link == -1)
			continue;
		uint16_t *row = bitmap_addr16(bitmap, r + crt.offset_y, crt.offset_x);
		const int32_t first = r * width;
		for (int32_t i = *link; i != -1; )
		{
			point &p = crt.points[i];
			if (p.intensity == crt.level_count)
				p.intensity = crt.level_count - 1;
			else
			{
				p.intensity -= crt.decay_steps;
				if (p.intensity < 0)
					p.intensity = 0;
			}
			row[i - first] = uint16_t(p.intensity);
			const int32_t next = p.next;
			if (p.intensity == 0)
			{
				p.intensity = -1;
				*link = next;
			}
			else
				link = &p.next;
			i = next;
		}
	}
	crt.decay_steps = 0;
	return 0;
}

int crt_point_intensity(int x, int r)
{
	if (crt.points == nullptr || x < 0 || x >= crt.window_width || r < 0 || r >= crt.window_height)
		return -1;
	return crt.points[r * crt.window_width + x].intensity;
}

int crt_line_length(int r)
{
	if (crt.line_heads == nullptr || r < 0 || r >= crt.window_height)
		return -1;
	int length = 0;
	for (int32_t i = crt.line_heads[r]; i != -1; i = crt.points[i].next)
		length++;
	return length;
}
