// drawgdi.cpp - the GDI renderer.
#include "osd/windows/drawgdi.h"

#include "osd/host/hostmenu.h"
#include "osd/windows/window.h"
#include "osd/osdsync.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "emu/respool.h"

#include <algorithm>

// Rasterises a window's primitive list in software into a 32-bit memory buffer and hands that
// buffer to the host for display. Window init allocates a cleared record and stores it in
// renderer_data; each draw finds its buffer there and enlarges it when needed, and destroy
// releases the buffer before the record. Draw reads window->prim_list while holding the list's
// lock, so the list must be in place before draw is called. Draw and destroy do nothing when the
// window has no record.
static void drawgdi_exit() {}

static int drawgdi_window_init(win_window_info *window)
{
	gdi_info *gdi = resource_pool_alloc_clear<gdi_info>(&global_resource_pool, __FILE__, __LINE__);
	gdi->bminfo.header.size = sizeof(gdi_bitmap_header);
	gdi->bminfo.header.planes = 1;
	gdi->bminfo.header.compression = 0;
	window->renderer_data = gdi;
	return 0;
}

primitive_list *drawgdi_window_get_primitives(win_window_info *window)
{
	host_rect picture;
	win_window_picture_rect(window, &picture);
	render_target_set_bounds(window->target, picture.right - picture.left, picture.bottom - picture.top,
	                         win_monitor_get_aspect(window->monitor));
	return render_target_get_primitives(window->target);
}

static int drawgdi_window_draw(win_window_info *window, host_hwnd *dc, int)
{
	gdi_info *gdi = static_cast<gdi_info *>(window->renderer_data.load());
	if (gdi == nullptr)
		return 0;
	if (window->sizing_state == 2)
		window->sizing_state = 0;

	host_rect client;
	host_get_client_rect(window->hwnd, &client);
	const int width = client.right - client.left, height = client.bottom - client.top;
	// Rounds the row length up to a multiple of four pixels: a width of 641 gives 644, while 640
	// stays 640.
	const int pitch = (width + 3) & ~3;

	const uint64_t needed = uint64_t(pitch) * uint64_t(height) * 4;
	if (needed > gdi->bmsize)
	{
		// Twice the need is allocated and the buffer never shrinks, so dragging a window slightly
		// larger doesn't reallocate on each draw.
		const uint64_t size = needed * 2;
		// Pointer and size are reset before the new allocation, so if it throws, destroy doesn't
		// delete the old block a second time.
		delete[] gdi->bmdata;
		gdi->bmdata = nullptr;
		gdi->bmsize = 0;
		gdi->bmdata = new uint32_t[size / 4];
		gdi->bmsize = uint32_t(size);
	}

	// the picture below the menu bar's strip, which is laid over the rows above it
	host_rect picture;
	win_window_picture_rect(window, &picture);
	// The rasteriser starts at picture.top, and the buffer is reused between draws, so the rows
	// above would otherwise keep old pixels.
	std::fill(gdi->bmdata, gdi->bmdata + size_t(pitch) * size_t(picture.top), 0u);
	primitive_list *list = window->prim_list;
	osd_lock_enter(list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(list->head, gdi->bmdata + size_t(pitch) * size_t(picture.top),
	                                                     width, height - picture.top, pitch);
	osd_lock_leave(list->lock);

	gdi->bminfo.header.width = pitch;
	gdi->bminfo.header.height = -height;
	gdi->bminfo.header.bit_count = 32;
	host_menu_bar_composite(window->hwnd, gdi->bmdata, width, height, pitch);
	host_window_present_xrgb(dc, gdi->bmdata, width, height, pitch);
	return 0;
}

static void drawgdi_window_destroy(win_window_info *window)
{
	gdi_info *gdi = static_cast<gdi_info *>(window->renderer_data.load());
	if (gdi == nullptr)
		return;
	delete[] gdi->bmdata;
	global_pool_free_object(gdi);
	window->renderer_data = nullptr;
}

int drawgdi_init(win_renderer_ops *ops)
{
	ops->exit = drawgdi_exit;
	ops->window_init = drawgdi_window_init;
	ops->window_get_primitives = drawgdi_window_get_primitives;
	ops->window_draw = drawgdi_window_draw;
	ops->window_destroy = drawgdi_window_destroy;
	return 0;
}
