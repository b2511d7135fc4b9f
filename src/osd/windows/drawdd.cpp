// drawdd.cpp - the DirectDraw renderer.
#include "osd/windows/drawdd.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"
#include "osd/windows/video.h"
#include "osd/windows/window.h"
#include "osd/host/hostmenu.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Loaded by drawdd_init and held until drawdd_exit. The two entry points below come from this
// library, so they can be called only while it is loaded; adapter and device setup for each window
// goes through them.
void *                    library;
host_ddraw_create_func    create_ex;
host_ddraw_enumerate_func enumerate_ex;

const void *const IID_IDirectDraw7 = "IDirectDraw7";

// The height a menu bar takes from a full-screen picture: 0 until first
// needed, then kept for the process.
int32_t menu_bar_height;

// Null before drawdd_window_init and after drawdd_window_destroy. The helpers that take a window
// reach their state through here, so the pointer must be in place before they run.
dd_info *get_info(win_window_info *window)
{
	return static_cast<dd_info *>(window->renderer_data.load());
}

// Flipping rotates three surfaces, the primary and two back buffers, so the borders must be
// cleared on three successive frames to reach them all. Without a chain there is one target and
// one clear is enough.
int clear_frames(const dd_info *dd)
{
	return dd->back != nullptr ? 3 : 1;
}

/* ----- entry points ----- */

void drawdd_exit()
{
	if (library != nullptr)
		host_ddraw_library_free(library);
	library = nullptr;
}

int drawdd_window_init(win_window_info *window);
void drawdd_window_destroy(win_window_info *window);
primitive_list *drawdd_window_get_primitives(win_window_info *window);
int drawdd_window_draw(win_window_info *window, host_hwnd *dc, int update);

// desc is both request and answer: it goes in with the wanted properties and comes back with the
// surface's real size, pixel format and masks, which later code relies on. Returns 0 on success;
// on failure *surface is null and the DirectDraw error is returned.
int dd_create_surface(dd_info *dd, DDSURFACEDESC2 *desc, host_ddraw_surface **surface, const char *type)
{
	HRESULT result = dd->ddraw->CreateSurface(desc, surface, nullptr);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X creating %s surface\n", uint32_t(result), type);
		*surface = nullptr;
		return result;
	}
	result = (*surface)->GetSurfaceDesc(desc);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X getting %s surface desciption\n", uint32_t(result), type);
		(*surface)->Release();
		*surface = nullptr;
		return result;
	}
	channel_printf_verbose("DirectDraw: %s surface created: %dx%dx%d (R=%08X G=%08X B=%08X)\n", type, desc->dwWidth,
	                       desc->dwHeight, desc->ddpfPixelFormat.dwRGBBitCount, desc->ddpfPixelFormat.dwRBitMask,
	                       desc->ddpfPixelFormat.dwGBitMask, desc->ddpfPixelFormat.dwBBitMask);
	return 0;
}

// The gamma ramp of the full-screen options on the primary surface.
void set_gamma(dd_info *dd)
{
	options_set *options = get_core_options();
	float brightness = options_get_float(options, "full_screen_brightness");
	float contrast = options_get_float(options, "full_screen_contrast");
	float gamma = options_get_float(options, "full_screen_gamma");
	// Three neutral values would give an unchanged picture, so no gamma control is acquired and
	// gamma_control stays as it was.
	if (brightness == 1.0f && contrast == 1.0f && gamma == 1.0f)
		return;
	if (dd->primary->QueryGammaControl(&dd->gamma_control) != DD_OK)
	{
		channel_printf_warning("DirectDraw: Warning - device does not support full screen gamma correction.\n");
		// Lack of gamma support does not stop the renderer. The null keeps dd_delete_surfaces from
		// releasing an interface that was never obtained.
		dd->gamma_control = nullptr;
		return;
	}
	DDGAMMARAMP ramp;
	win_gamma_ramp(brightness, contrast, gamma, ramp.red);
	memcpy(ramp.green, ramp.red, sizeof(ramp.green));
	memcpy(ramp.blue, ramp.red, sizeof(ramp.blue));
	HRESULT result = dd->gamma_control->SetGammaRamp(0, &ramp);
	if (result != DD_OK)
		channel_printf_verbose("DirectDraw: Error %08X attempting to set gamma correction.\n", uint32_t(result));
}

// Whether w x h lies no farther from the desired aspect than the current size.
bool better_aspect(int32_t w, int32_t h, int32_t cw, int32_t ch, float desired)
{
	// Equality counts as better, so a loop using this test continues through ties: for a desired
	// 4:3, going from 320x240 to 640x480 is accepted although both match equally.
	return std::fabs(float(w) / float(h) - desired) <= std::fabs(float(cw) / float(ch) - desired);
}

// The rasteriser for the surface's red mask; false when none serves it.
template<bool Reading>
bool draw_list(const render_primitive *head, uint32_t red_mask, void *base, int32_t width, int32_t height, int32_t pitch)
{
	// The red mask alone selects the pixel layout. pitch counts pixels, not bytes, so callers
	// holding a byte pitch must divide it first.
	switch (red_mask)
	{
		case 0x7c00: soft_raster_draw_list<rgb555, Reading>(head, base, width, height, pitch); return true;
		case 0xf800: soft_raster_draw_list<rgb565, Reading>(head, base, width, height, pitch); return true;
		case 0xff0000: soft_raster_draw_list<xrgb8888, Reading>(head, base, width, height, pitch); return true;
		case 0x0000ff: soft_raster_draw_list<xbgr8888, Reading>(head, base, width, height, pitch); return true;
		default: return false;
	}
}

uint32_t bytes_per_pixel(uint32_t red_mask)
{
	// Used to turn a surface's byte pitch into pixels. An unknown mask also yields 4, but
	// draw_list then refuses to draw.
	return red_mask == 0x7c00 || red_mask == 0xf800 ? 2 : 4;
}

void dd_blit_to_screen(win_window_info *window, int32_t sw, int32_t sh)
{
	// Works with three rectangles: source is the part of the blit surface to show, c the room
	// available in target coordinates, and d the final picture inside c. What lies between c and d
	// is the border.
	dd_info *dd = get_info(window);
	host_ddraw_surface *target = dd->back != nullptr ? dd->back : dd->primary;
	win_monitor_info *monitor = win_window_get_monitor(window, nullptr);
	DDBLTFX fx;
	memset(&fx, 0, sizeof(fx));
	// DirectDraw structures carry their own size in dwSize. The zeroed remainder leaves fill
	// colour 0, which paints the borders black.
	fx.dwSize = 100;

	RECT source = { 0, 0, sw, sh };
	RECT c;
	if (window->full_screen)
	{
		c = { 0, 0, int32_t(dd->primary_desc.dwWidth), int32_t(dd->primary_desc.dwHeight) };
		if (host_menu_bar_get(window->hwnd) != nullptr)
		{
			if (menu_bar_height == 0)
				menu_bar_height = host_menu_bar_height(window->hwnd);
			// The bar's strip comes off the top of the picture area. Limiting it to c.bottom keeps
			// the remaining height from going negative.
			c.top = std::min(c.bottom, menu_bar_height);
		}
	}
	else
	{
		// the picture's part of the client area, below the menu bar's strip
		host_rect client, picture;
		host_get_window_rect(window->hwnd, &client);
		win_window_picture_rect(window, &picture);
		host_monitor_info minfo;
		win_monitor_get_info(monitor, &minfo);
		// Window coordinates span the whole desktop while the surface starts at its monitor's
		// corner, so the monitor's origin is subtracted: a client area starting at 2000 on a
		// monitor starting at 1920 gives c.left = 80.
		c = { client.left - minfo.monitor.left, client.top + picture.top - minfo.monitor.top,
		      client.right - minfo.monitor.left, client.bottom - minfo.monitor.top };
	}
	const int32_t cw = c.right - c.left, ch = c.bottom - c.top;

	int32_t dw, dh, mx, my;
	// Without stretching, pixels map one to one and an oversized picture is cropped evenly. With
	// sw = 640 and cw = 600, source runs from 20 to 620 and mx is 0; with sw = 320 and cw = 640,
	// nothing is cropped and mx is 160.
	if (!video_settings.hwstretch)
	{
		if (sw > cw)
		{
			source.left = (sw - cw) / 2;
			source.right = source.left + cw;
		}
		if (sh > ch)
		{
			source.top = (sh - ch) / 2;
			source.bottom = source.top + ch;
		}
		dw = source.right - source.left;
		dh = source.bottom - source.top;
		mx = (cw - dw) / 2;
		my = (ch - dh) / 2;
	}
	else if (!video_settings.keepaspect)
	{
		dw = cw;
		dh = ch;
		mx = my = 0;
	}
	else
	{
		render_target_compute_visible_area(window->target, cw, ch, win_monitor_get_aspect(monitor),
		                                   render_target_get_orientation(window->target), &dw, &dh);
		mx = (cw - dw) / 2;
		my = (ch - dh) / 2;
	}
	RECT d = { c.left + mx, c.top + my, c.left + mx + dw, c.top + my + dh };

	// A picture that moved or changed size can leave old pixels in the border, so the clearing
	// count starts again for each buffer in rotation.
	if (memcmp(&d, &dd->last_dest, sizeof(d)) != 0)
	{
		dd->last_dest = d;
		dd->outer_clear_frames = clear_frames(dd);
	}
	if (dd->outer_clear_frames > 0)
	{
		dd->outer_clear_frames--;
		// The side bars take the full height and the other two the full width, so corners may be
		// filled twice. With c 1920 wide and d from 240 to 1680, the side bars cover 0 to 240 and
		// 1680 to 1920; needed skips bars without area.
		const RECT bars[4] = { { c.left, c.top, d.left, c.bottom },
			                   { d.right, c.top, c.right, c.bottom },
			                   { c.left, c.top, c.right, d.top },
			                   { c.left, d.bottom, c.right, c.bottom } };
		const bool needed[4] = { d.left > c.left, d.right < c.right, d.top > c.top, d.bottom < c.bottom };
		for (int i = 0; i < 4; i++)
			if (needed[i])
			{
				HRESULT result = target->Blt(&bars[i], nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
				if (result != DD_OK)
					channel_printf_verbose("DirectDraw: Error %08X clearing the screen\n", uint32_t(result));
			}
	}

	HRESULT result = target->Blt(&d, dd->blit, &source, DDBLT_WAIT, nullptr);
	if (result != DD_OK)
		channel_printf_verbose("DirectDraw: Error %08X blitting to the screen\n", uint32_t(result));
	// Drawing went to the back buffer, so nothing is visible until the flip. In the other cases
	// the blit above has already put the picture on the primary surface.
	if (window->full_screen && dd->back != nullptr)
	{
		result = dd->primary->Flip(nullptr, DDFLIP_WAIT);
		if (result != DD_OK)
			channel_printf_verbose("DirectDraw: Error %08X waiting for VBLANK\n", uint32_t(result));
	}
}

} // anonymous namespace

int drawdd_init(win_renderer_ops *ops)
{
	library = host_ddraw_library_load(L"ddraw.dll");
	if (library == nullptr)
	{
		channel_printf_verbose("DirectDraw: Unable to access ddraw.dll\n");
		return 1;
	}
	create_ex = reinterpret_cast<host_ddraw_create_func>(host_ddraw_library_symbol(library, "DirectDrawCreateEx"));
	if (create_ex == nullptr)
	{
		channel_printf_verbose("DirectDraw: Unable to find DirectDrawCreateEx\n");
		host_ddraw_library_free(library);
		library = nullptr;
		return 1;
	}
	enumerate_ex =
	    reinterpret_cast<host_ddraw_enumerate_func>(host_ddraw_library_symbol(library, "DirectDrawEnumerateExA"));
	if (enumerate_ex == nullptr)
	{
		channel_printf_verbose("DirectDraw: Unable to find DirectDrawEnumerateExA\n");
		host_ddraw_library_free(library);
		library = nullptr;
		return 1;
	}
	// The table is filled only after the library and both entry points are found. A failed return
	// therefore leaves ops untouched and the library unloaded.
	ops->exit = drawdd_exit;
	ops->window_init = drawdd_window_init;
	ops->window_get_primitives = drawdd_window_get_primitives;
	ops->window_draw = drawdd_window_draw;
	ops->window_destroy = drawdd_window_destroy;
	channel_printf_verbose("DirectDraw: Using DirectDraw 7\n");
	return 0;
}

namespace {

int drawdd_window_init(win_window_info *window)
{
	// Cleared memory matters: null pointers mean "not created" to the cleanup functions, and a
	// zero blit size makes dd_create_surfaces compute one.
	dd_info *dd = resource_pool_alloc_clear<dd_info>(&global_resource_pool, __FILE__, __LINE__);
	window->renderer_data = dd;
	if (dd_configure_adapter(window) == 0 && dd_create_device(window) == 0)
		return 0;
	// Cleanup must precede freeing dd and clearing renderer_data, because dd_delete_device finds
	// its state through the window. It copes with setup that stopped halfway.
	dd_delete_device(window);
	global_pool_free_object(dd);
	window->renderer_data = nullptr;
	channel_printf_error("Unable to initialize DirectDraw.\n");
	return 1;
}

void drawdd_window_destroy(win_window_info *window)
{
	dd_info *dd = get_info(window);
	if (dd == nullptr)
		return;
	dd_delete_device(window);
	global_pool_free_object(dd);
	window->renderer_data = nullptr;
}

primitive_list *drawdd_window_get_primitives(win_window_info *window)
{
	dd_info *dd = get_info(window);
	// The size is settled before the primitives are requested, since their coordinates depend on
	// the bounds. drawdd_window_draw later rasterises with the same blit_width and blit_height.
	dd_compute_blit_size(window);
	render_target_set_bounds(window->target, dd->blit_width, dd->blit_height, 0);
	// mode_refresh is filled in only for full screen, so a windowed renderer falls back to the
	// desktop's rate.
	render_target_set_max_refresh(window->target,
	                              float(dd->mode_refresh != 0 ? dd->mode_refresh : dd->desktop_mode.dwRefreshRate));
	return render_target_get_primitives(window->target);
}

int drawdd_window_draw(win_window_info *window, host_hwnd *, int update)
{
	// Returns 0 when a frame went through to the screen blit and 1 when it was abandoned. Surfaces
	// are created on demand here, so a frame lost to a mode change can be followed by a normal
	// one.
	dd_info *dd = get_info(window);
	if (dd == nullptr)
		return 1;
	if (update)
		dd->outer_clear_frames = clear_frames(dd);

	HRESULT result = dd->ddraw->TestCooperativeLevel();
	// Exclusive access has been lost or belongs to someone else. Dropping the surfaces leaves
	// primary null, so a later call rebuilds them once the cooperative level is accepted.
	if (result == DDERR_NOEXCLUSIVEMODE || result == DDERR_EXCLUSIVEMODEALREADYSET)
	{
		dd_delete_surfaces(window);
		return 1;
	}
	if (dd->primary == nullptr && dd_create_surfaces(window) != 0)
		return 1;
	// Only growth forces a rebuild; a smaller picture uses the top left part of the existing
	// surface, as 320x240 does in one of 640x480. Deletion clears blit as well, so the next test
	// recreates everything.
	if (uint32_t(dd->blit_width) > dd->blit_desc.dwWidth || uint32_t(dd->blit_height) > dd->blit_desc.dwHeight)
		dd_delete_surfaces(window);
	if (dd->blit == nullptr && dd_create_surfaces(window) != 0)
		return 1;

	// Locking fills blit_desc with the surface's address and byte pitch, which are valid only
	// until Unlock.
	result = dd->blit->Lock(nullptr, &dd->blit_desc, DDLOCK_WAIT, nullptr);
	if (result == DDERR_SURFACELOST)
	{
		channel_printf_verbose("DirectDraw: Lost surfaces; deleting and retrying next frame\n");
		dd_delete_surfaces(window);
		return 1;
	}
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X locking blit surface\n", uint32_t(result));
		return 1;
	}

	primitive_list *list = window->prim_list;
	// Held from the scan to the end of rasterising, since both walk the list and its nodes must
	// not change meanwhile.
	osd_lock_enter(list->lock);
	bool reads = false;
	// Blending and textures with alpha need the pixels already drawn. One such primitive sends the
	// whole frame through mem_buffer, because reading back from video memory is slow; otherwise
	// the rasteriser writes straight to the surface.
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
		if (prim_get_blend(prim->flags) != BLEND_NONE ||
		    (prim->texture.base != nullptr && prim_get_format(prim->flags) == TEXTURE_ARGB32))
		{
			reads = true;
			break;
		}

	const DDPIXELFORMAT &format = dd->blit_desc.ddpfPixelFormat;
	const uint32_t bpp = bytes_per_pixel(format.dwRBitMask);
	bool drawn;
	// mem_buffer is packed, so its pitch is the picture width. The surface's pitch is converted
	// from bytes: 2560 bytes at 4 bytes per pixel is 640 pixels.
	if (reads)
		drawn = draw_list<SOFT_RASTER_READING>(list->head, format.dwRBitMask, dd->mem_buffer, dd->blit_width,
		                                       dd->blit_height, dd->blit_width);
	else
		drawn = draw_list<SOFT_RASTER_WRITE_ONLY>(list->head, format.dwRBitMask, dd->blit_desc.lpSurface,
		                                          dd->blit_width, dd->blit_height, dd->blit_desc.lPitch / int32_t(bpp));
	if (!drawn)
		channel_printf_verbose("DirectDraw: Unknown target mode: R=%08X G=%08X B=%08X\n", format.dwRBitMask,
		                       format.dwGBitMask, format.dwBBitMask);
	else if (reads)
	{
		uint8_t *surface = static_cast<uint8_t *>(dd->blit_desc.lpSurface);
		const uint32_t bits = format.dwRGBBitCount;
		// Copied row by row because the surface's rows may be padded beyond the picture width,
		// while those of mem_buffer are not.
		if (bits == 32 || bits == 16)
			for (int32_t y = 0; y < dd->blit_height; y++)
				memcpy(surface + size_t(y) * dd->blit_desc.lPitch,
				       dd->mem_buffer + size_t(y) * size_t(dd->blit_width) * (bits / 8),
				       size_t(dd->blit_width) * (bits / 8));
	}
	osd_lock_leave(list->lock);

	// The surface must be unlocked before it can be the source of a blit, so this also runs when
	// no rasteriser matched.
	result = dd->blit->Unlock(nullptr);
	if (result != DD_OK)
		channel_printf_verbose("DirectDraw: Error %08X unlocking blit surface\n", uint32_t(result));

	// A full-screen flip chain is left out because Flip does its own waiting; waiting here too
	// could cost a second refresh period.
	if ((video_settings.waitvsync || video_settings.syncrefresh) && video_get_throttle() &&
	    !(window->full_screen && dd->back != nullptr))
	{
		result = dd->ddraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
		if (result != DD_OK)
			channel_printf_verbose("DirectDraw: Error %08X waiting for VBLANK\n", uint32_t(result));
	}
	dd_blit_to_screen(window, dd->blit_width, dd->blit_height);
	return 0;
}

} // anonymous namespace

/* ----- adapter, mode, device ----- */

int dd_adapter_enum_callback(GUID *guid, const char *, const char *, void *context, host_monitor monitor)
{
	dd_adapter_search *search = static_cast<dd_adapter_search *>(context);
	host_monitor_info &info = search->monitor->info;
	// An entry matches by monitor handle. An entry with no monitor is accepted if bit 0 is set in
	// the flags of the window's monitor.
	if (monitor == search->monitor->handle || (monitor == 0 && (info.flags & 1) != 0))
	{
		if (guid != nullptr)
		{
			// The GUID is copied because it is needed after enumeration ends. A null GUID is kept
			// as null, which selects the default display device.
			search->guid = *guid;
			search->guid_ptr = &search->guid;
		}
		else
			search->guid_ptr = nullptr;
		search->found = 1;
	}
	// A nonzero result continues the enumeration, so a later match replaces an earlier one.
	return 1;
}

int dd_configure_adapter(win_window_info *window)
{
	// The DirectDraw object made here serves only to query the device and choose a mode. It is
	// released again, and dd_create_device makes the one used for drawing.
	dd_info *dd = get_info(window);
	dd_adapter_search search;
	memset(&search, 0, sizeof(search));
	search.monitor = window->monitor;
	HRESULT result = enumerate_ex(dd_adapter_enum_callback, &search, DDENUM_ATTACHEDSECONDARYDEVICES);
	if (result != DD_OK)
		channel_printf_verbose("DirectDraw: Error %08X during DirectDrawEnumerateEx call\n", uint32_t(result));
	if (search.found && search.guid_ptr != nullptr)
	{
		// search lives on the stack, while dd_create_device uses the adapter again later, so the
		// GUID moves into dd and adapter points at that copy.
		dd->adapter_guid = search.guid;
		dd->adapter = &dd->adapter_guid;
	}
	else
		dd->adapter = nullptr;

	result = create_ex(dd->adapter, &dd->ddraw, IID_IDirectDraw7, nullptr);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X during DirectDrawCreateEx call\n", uint32_t(result));
		dd->ddraw = nullptr;
		return 1;
	}
	DDDEVICEIDENTIFIER2 identifier;
	if (dd->ddraw->GetDeviceIdentifier(&identifier, 0) != DD_OK)
	{
		channel_printf_error("Error getting identifier for device\n");
		return 1;
	}
	channel_printf_verbose("DirectDraw: Configuring device %s\n", identifier.szDescription);

	memset(&dd->desktop_mode, 0, sizeof(dd->desktop_mode));
	dd->desktop_mode.dwSize = 124;
	result = dd->ddraw->GetDisplayMode(&dd->desktop_mode);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X getting current display mode\n", uint32_t(result));
		dd->ddraw->Release();
		dd->ddraw = nullptr;
		return 1;
	}
	if (window->full_screen)
	{
		// The desktop mode is the starting value and remains in force if dd_pick_mode finds no
		// candidate.
		dd->mode_width = dd->desktop_mode.dwWidth;
		dd->mode_height = dd->desktop_mode.dwHeight;
		dd->mode_refresh = dd->desktop_mode.dwRefreshRate;
		if (video_settings.switchres)
			dd_pick_mode(window);
	}
	dd->ddraw->Release();
	dd->ddraw = nullptr;

	// A mode switch sets 32 bits per pixel later, so the desktop's format is irrelevant. Otherwise
	// the surfaces inherit that format, and it must be one draw_list can handle.
	if (window->full_screen && video_settings.switchres)
		return 0;
	const DDPIXELFORMAT &format = dd->desktop_mode.ddpfPixelFormat;
	if (format.dwRBitMask != 0x7c00 && format.dwRBitMask != 0xf800 && format.dwRBitMask != 0xff0000 &&
	    format.dwRBitMask != 0x0000ff)
	{
		channel_printf_verbose("DirectDraw: Unknown target mode: R=%08X G=%08X B=%08X\n", format.dwRBitMask,
		                       format.dwGBitMask, format.dwBBitMask);
		return 1;
	}
	return 0;
}

uint32_t dd_mode_score_callback(DDSURFACEDESC2 *desc, void *context)
{
	// Called for each display mode; the best so far is written straight into dd. Modes of other
	// depths are passed over because dd_create_device sets 32 bits.
	dd_mode_search *search = static_cast<dd_mode_search *>(context);
	dd_info *dd = get_info(search->window);
	if (desc->ddpfPixelFormat.dwRGBBitCount != 32)
		return DDENUMRET_OK;
	const uint32_t w = desc->dwWidth, h = desc->dwHeight, r = desc->dwRefreshRate;

	// An exact match scores 1 and the score falls with the summed distance: for a target of
	// 640x480, 800x600 gives 1 / (1 + 160 + 120), about 0.0036. The penalties below multiply, so a
	// mode under both minimum and target keeps a thousandth.
	float size_score = 1.0f / (1.0f + float(std::abs(int32_t(w) - search->target_width)) +
	                           float(std::abs(int32_t(h) - search->target_height)));
	if (w < uint32_t(search->minimum_width) || h < uint32_t(search->minimum_height))
		size_score *= 0.01f;
	if (w < uint32_t(search->target_width) || h < uint32_t(search->target_height))
		size_score *= 0.1f;
	// The size the user asked for gets 2, above the 1 that distance alone can reach.
	if (int32_t(w) == search->window->req_width && int32_t(h) == search->window->req_height)
		size_score = 2.0f;

	// The refresh rate works the same way: with a target of 60, a 75 Hz mode scores 1/16. As the
	// two scores are added, a perfect rate can make up for a poor size.
	float refresh_score = int32_t(r) == search->window->req_refresh
	                          ? 2.0f
	                          : float(1.0 / (1.0 + std::fabs(double(r) - search->target_refresh)));
	float score = size_score + refresh_score;
	channel_printf_verbose("  %4dx%4d@%3dHz -> %f\n", w, h, r, double(score * 1000.0f));
	// The strict comparison keeps the first of equally scored modes.
	if (score > search->best_score)
	{
		search->best_score = score;
		dd->mode_width = w;
		dd->mode_height = h;
		dd->mode_refresh = r;
	}
	return DDENUMRET_OK;
}

void dd_pick_mode(win_window_info *window)
{
	// Needs a live dd->ddraw to enumerate, so it must run before dd_configure_adapter releases it.
	// The choice comes back through dd->mode_width, mode_height and mode_refresh.
	dd_info *dd = get_info(window);
	const device_config *screen =
	    tagged_device_list_first(window->machine->config->devicelist, video_screen_get_info);

	dd_mode_search search;
	memset(&search, 0, sizeof(search));
	search.window = window;
	render_target_get_minimum_size(window->target, &search.minimum_width, &search.minimum_height);
	// For these two exact shapes the 768 side is reduced to 256 before the target is derived, so
	// 224x768 is matched as 224x256.
	if (search.minimum_width == 224 && search.minimum_height == 768)
		search.minimum_height = 256;
	else if (search.minimum_width == 768 && search.minimum_height == 224)
		search.minimum_width = 256;
	const int prescale = video_settings.prescale < 1 ? 1 : video_settings.prescale;
	search.target_width = search.minimum_width * prescale;
	search.target_height = search.minimum_height * prescale;
	search.target_refresh = 60.0;
	// The screen stores its refresh as a period in attoseconds, so dividing one second by it gives
	// hertz. Without a screen the target stays at 60.
	if (screen != nullptr)
		search.target_refresh =
		    double(ATTOSECONDS_PER_SECOND) / double(static_cast<const screen_config *>(screen->inline_config)->refresh);
	printf("Target refresh = %f\n", search.target_refresh);

	// An unstretched picture can be cropped, so a mode up to 4 pixels short escapes the heavier
	// penalty. With stretching and no prescale the target doubles instead: 320x240 looks for
	// 640x480.
	if (!video_settings.hwstretch)
	{
		search.minimum_width -= 4;
		search.minimum_height -= 4;
	}
	else if (video_settings.prescale <= 1)
	{
		search.target_width *= 2;
		search.target_height *= 2;
	}
	search.best_score = 0.0f;
	channel_printf_verbose("DirectDraw: Selecting video mode...\n");
	HRESULT result = dd->ddraw->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &search, dd_mode_score_callback);
	if (result != DD_OK)
		channel_printf_verbose("DirectDraw: Error %08X during EnumDisplayModes call\n", uint32_t(result));
	channel_printf_verbose("DirectDraw: Mode selected = %4dx%4d@%3dHz\n", dd->mode_width, dd->mode_height,
	                       dd->mode_refresh);
}

int dd_create_device(win_window_info *window)
{
	// The steps depend on each other: the cooperative level must be exclusive before the display
	// mode is set, and surfaces come last because they take their format from the mode in force.
	dd_info *dd = get_info(window);
	if (dd->ddraw != nullptr)
		dd_delete_device(window);
	HRESULT result = create_ex(dd->adapter, &dd->ddraw, IID_IDirectDraw7, nullptr);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X during DirectDrawCreateEx call\n", uint32_t(result));
		dd->ddraw = nullptr;
		dd_delete_device(window);
		return 1;
	}
	dd->hal_caps.dwSize = dd->hel_caps.dwSize = 380;
	// Missing capabilities only produce warnings; the blits are still attempted.
	result = dd->ddraw->GetCaps(&dd->hal_caps, &dd->hel_caps);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X during IDirectDraw7_GetCaps call\n", uint32_t(result));
		channel_printf_verbose("DirectDraw: Warning - Device may not perform well for DirectDraw rendering\n");
	}
	else if ((dd->hal_caps.dwCaps & DDCAPS_BLTSTRETCH) == 0)
	{
		channel_printf_verbose("DirectDraw: Warning - Device does not support hardware stretching\n");
		channel_printf_verbose("DirectDraw: Warning - Device may not perform well for DirectDraw rendering\n");
	}

	// The focus window is the first in window_list, shared by the devices, while the device window
	// set next is this window's own. DirectDraw takes these as separate calls.
	result = dd->ddraw->SetCooperativeLevel(window_list->hwnd, DDSCL_SETFOCUSWINDOW);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X during IDirectDraw7_SetCooperativeLevel(FOCUSWINDOW) call\n",
		                       uint32_t(result));
		dd_delete_device(window);
		return 1;
	}
	result = dd->ddraw->SetCooperativeLevel(window->hwnd, window->full_screen
	                                                          ? DDSCL_SETDEVICEWINDOW | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN
	                                                          : DDSCL_SETDEVICEWINDOW | DDSCL_NORMAL);
	if (result != DD_OK)
	{
		channel_printf_verbose("DirectDraw: Error %08X during IDirectDraw7_SetCooperativeLevel(DEVICEWINDOW) call\n",
		                       uint32_t(result));
		dd_delete_device(window);
		return 1;
	}
	if (window->full_screen && video_settings.switchres)
	{
		result = dd->ddraw->SetDisplayMode(dd->mode_width, dd->mode_height, 32, dd->mode_refresh, 0);
		if (result != DD_OK)
		{
			channel_printf_verbose("DirectDraw: Error %08X attempting to set video mode %dx%d@%d call\n",
			                       uint32_t(result), dd->mode_width, dd->mode_height, dd->mode_refresh);
			dd_delete_device(window);
			return 1;
		}
	}
	return dd_create_surfaces(window);
}

void dd_delete_device(win_window_info *window)
{
	dd_info *dd = get_info(window);
	// Surfaces go before the object that created them. Each step tests for null, so this also
	// serves setups that failed partway and repeated calls.
	dd_delete_surfaces(window);
	if (dd->ddraw != nullptr)
	{
		dd->ddraw->RestoreDisplayMode();
		if (window->hwnd != nullptr)
			dd->ddraw->SetCooperativeLevel(window->hwnd, DDSCL_NORMAL);
		dd->ddraw->Release();
		dd->ddraw = nullptr;
	}
}

/* ----- surfaces and blit size ----- */

int dd_create_surfaces(win_window_info *window)
{
	// Builds the primary, optional back buffer, blit surface, memory buffer and clipper in order.
	// A failure at any of these jumps to error, which releases whatever exists, so callers see
	// either a full set or none.
	dd_info *dd = get_info(window);
	memset(&dd->primary_desc, 0, sizeof(dd->primary_desc));
	dd->primary_desc.dwSize = 124;
	dd->primary_desc.dwFlags = DDSD_CAPS;
	dd->primary_desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
	const bool chain = window->full_screen && video_settings.triplebuffer;
	if (chain)
	{
		dd->primary_desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
		dd->primary_desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
		dd->primary_desc.dwBackBufferCount = 2;
	}
	if (dd_create_surface(dd, &dd->primary_desc, &dd->primary, "primary") != 0)
		goto error;

	dd->back = nullptr;
	if (chain)
	{
		// Only the first back buffer is fetched. Flip exchanges the memory behind the surfaces, so
		// this pointer keeps naming the one to draw on next.
		DDSCAPS2 caps = { DDSCAPS_BACKBUFFER, 0, 0, 0 };
		HRESULT result = dd->primary->GetAttachedSurface(&caps, &dd->back);
		if (result != DD_OK)
		{
			dd->back = nullptr;
			channel_printf_verbose("DirectDraw: Error %08X getting attached back surface\n", uint32_t(result));
			goto error;
		}
	}

	if (dd->blit_width == 0 || dd->blit_height == 0)
		dd_compute_blit_size(window);
	// Starting from the primary's description gives the blit surface the same pixel format, so the
	// final blit needs no colour conversion. The flags then name only the fields that should
	// count.
	dd->blit_desc = dd->primary_desc;
	dd->blit_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
	dd->blit_desc.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
	dd->blit_desc.dwWidth = uint32_t(dd->blit_width);
	dd->blit_desc.dwHeight = uint32_t(dd->blit_height);
	if (dd_create_surface(dd, &dd->blit_desc, &dd->blit, "blit") != 0)
	{
		// Video memory is preferred for fast blits; system memory is the fallback when it cannot
		// be had.
		dd->blit_desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
		if (dd_create_surface(dd, &dd->blit_desc, &dd->blit, "blit") != 0)
			goto error;
	}

	{
		// Four bytes per pixel is the largest format drawn, so the buffer suits 16-bit targets
		// too: 640x480 takes 1,228,800 bytes. The extra braces let the goto statements above skip
		// these initialised locals, which C++ otherwise forbids.
		const uint32_t size = uint32_t(dd->blit_width) * uint32_t(dd->blit_height) * 4;
		if (dd->mem_buffer_size < size)
		{
			dd->mem_buffer_size = size;
			if (dd->mem_buffer != nullptr)
				global_pool_free_object(dd->mem_buffer);
			dd->mem_buffer = resource_pool_alloc_array<uint8_t>(&global_resource_pool, size, __FILE__, __LINE__);
		}
		if (dd->mem_buffer == nullptr)
			goto error;
	}

	{
		// The clipper, tied to the window, keeps blits to the primary surface from painting over
		// other windows that cover it.
		HRESULT result = dd->ddraw->CreateClipper(0, &dd->clipper, nullptr);
		if (result != DD_OK)
		{
			dd->clipper = nullptr;
			channel_printf_verbose("DirectDraw: Error %08X creating clipper\n", uint32_t(result));
			goto error;
		}
		result = dd->clipper->SetHWnd(0, window->hwnd);
		if (result != DD_OK)
		{
			channel_printf_verbose("DirectDraw: Error %08X setting clipper hwnd\n", uint32_t(result));
			goto error;
		}
		result = dd->primary->SetClipper(dd->clipper);
		if (result != DD_OK)
		{
			channel_printf_verbose("DirectDraw: Error %08X setting clipper on primary surface\n", uint32_t(result));
			goto error;
		}
	}
	if (window->full_screen)
		set_gamma(dd);
	// New surfaces have undefined contents, so the borders of each one in rotation must be
	// painted.
	dd->outer_clear_frames = clear_frames(dd);
	return 0;

error:
	dd_delete_surfaces(window);
	return 1;
}

void dd_delete_surfaces(win_window_info *window)
{
	// Releases in the reverse order of creation and nulls each pointer, so repeated calls do
	// nothing and drawdd_window_draw can tell that a rebuild is needed. The blit size is kept.
	dd_info *dd = get_info(window);
	if (dd->gamma_control != nullptr)
		dd->gamma_control->Release();
	dd->gamma_control = nullptr;
	if (dd->clipper != nullptr)
		dd->clipper->Release();
	dd->clipper = nullptr;
	if (dd->mem_buffer != nullptr)
		global_pool_free_object(dd->mem_buffer);
	dd->mem_buffer = nullptr;
	// Must be reset with the pointer, or dd_create_surfaces would take the freed buffer for one
	// large enough.
	dd->mem_buffer_size = 0;
	if (dd->blit != nullptr)
		dd->blit->Release();
	dd->blit = nullptr;
	if (dd->back != nullptr)
		dd->back->Release();
	dd->back = nullptr;
	if (dd->primary != nullptr)
		dd->primary->Release();
	dd->primary = nullptr;
}

void dd_compute_blit_size(win_window_info *window)
{
	// The blit surface is a whole multiple of the target's minimum size on each axis; this
	// function chooses the two multiples.
	dd_info *dd = get_info(window);
	int32_t minwidth, minheight;
	render_target_get_minimum_size(window->target, &minwidth, &minheight);
	host_rect client;
	win_window_picture_rect(window, &client);
	const int32_t cwidth = client.right - client.left, cheight = client.bottom - client.top;
	int32_t xscale, yscale;

	if (video_settings.hwstretch)
	{
		const int prescale = video_settings.prescale < 1 ? 1 : video_settings.prescale;
		// With stretching, prescale is an upper limit lowered until the picture fits: prescale 3
		// with a minimum width of 320 in an 800 wide area drops to 2, as 960 is too wide. It stops
		// at 1 even if that does not fit.
		xscale = yscale = prescale;
		while (xscale > 1 && xscale * minwidth > cwidth)
			xscale--;
		while (yscale > 1 && yscale * minheight > cheight)
			yscale--;
	}
	else
	{
		int32_t target_width = cwidth, target_height = cheight;
		if (video_settings.keepaspect)
		{
			win_monitor_info *monitor = win_window_get_monitor(window, nullptr);
			render_target_compute_visible_area(window->target, target_width, target_height,
			                                   win_monitor_get_aspect(monitor),
			                                   render_target_get_orientation(window->target), &target_width,
			                                   &target_height);
		}
		const float desired = float(target_width) / float(target_height);
		// The 2 added pixels forgive a slightly short area: 638 wide with a minimum of 320 gives
		// 640 / 320 = 2 rather than 1.
		xscale = minwidth > 0 ? (target_width + 2) / minwidth : 1;
		yscale = minheight > 0 ? (target_height + 2) / minheight : 1;
		if (video_settings.keepaspect && minwidth > 0 && minheight > 0)
		{
			// Each axis grows while it still fits and the aspect gets no worse, then the axis with
			// less spare room shrinks on the same terms. For a 320x240 minimum, a 1280x960 target
			// and a 1280x1024 area, both start at 4, neither can grow, and shrinking x to 960
			// would worsen 4:3, so 4 by 4 stands.
			while ((xscale + 1) * minwidth <= cwidth &&
			       better_aspect((xscale + 1) * minwidth, yscale * minheight, xscale * minwidth, yscale * minheight,
			                     desired))
				xscale++;
			while ((yscale + 1) * minheight <= cheight &&
			       better_aspect(xscale * minwidth, (yscale + 1) * minheight, xscale * minwidth, yscale * minheight,
			                     desired))
				yscale++;
			if (cwidth - xscale * minwidth < cheight - yscale * minheight)
			{
				while (xscale > 1 && better_aspect((xscale - 1) * minwidth, yscale * minheight, xscale * minwidth,
				                                   yscale * minheight, desired))
					xscale--;
			}
			else
			{
				while (yscale > 1 && better_aspect(xscale * minwidth, (yscale - 1) * minheight, xscale * minwidth,
				                                   yscale * minheight, desired))
					yscale--;
			}
		}
	}
	// An area smaller than the minimum divides to 0, as 302 / 320 does. Scale 1 keeps the surface
	// from being empty, and dd_blit_to_screen crops the excess.
	if (xscale == 0)
		xscale = 1;
	if (yscale == 0)
		yscale = 1;

	const int32_t width = xscale * minwidth, height = yscale * minheight;
	if (width != dd->blit_width || height != dd->blit_height)
	{
		dd->outer_clear_frames = clear_frames(dd);
		channel_printf_verbose("DirectDraw: New blit size = %dx%d\n", width, height);
	}
	dd->blit_width = width;
	dd->blit_height = height;
}
