// drawd3d.cpp - the Direct3D 9 renderer.
#include "osd/windows/drawd3d.h"

#include "osd/host/hostmenu.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"
#include "osd/windows/strconv.h"
#include "osd/windows/video.h"
#include "osd/windows/window.h"

#include <cmath>
#include <cstring>

// Draws a window's primitive list through Direct3D 9, using one shared interface object and a
// d3d_info per window kept in renderer_data. drawd3d_init creates the interface and fills in the
// entry points. A draw checks the device, remakes it after a size change, brings textures up to
// date, queues lines and quads as vertices with a pending_poly each, then flushes the queue and
// presents. Textures are updated before the scene begins because prescaling may open a scene of
// its own. State setters skip values already cached in d3d_info, so code that bypasses them has to
// call d3d_reset_state_cache.
_d3d *d3d_interface;

namespace {

// Vertices carry screen positions, one colour and one pair of texture coordinates, so no transform
// or lighting takes place. It must agree with the layout of d3d_vertex.
const uint32_t VERTEX_FORMAT = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const int      STATE_UNSET = -1;   // no real state has all bits set

// One pass of a line: an offset in pixels and the share of the colour it adds. A weight of 0 ends
// a table.
struct line_aa_step
{
	float xoffs, yoffs, weight;
};

const line_aa_step line_aa_1step[] = { { 0.0f, 0.0f, 1.0f }, { 0 } };
// Four copies, each moved a quarter pixel left, right, up or down at a quarter of the brightness;
// the weights add up to 1.
const line_aa_step line_aa_4step[] = { { -0.25f, 0.0f, 0.25f },
	                                   { 0.25f, 0.0f, 0.25f },
	                                   { 0.0f, -0.25f, 0.25f },
	                                   { 0.0f, 0.25f, 0.25f },
	                                   { 0 } };

// Shared by all windows and never cleared here, so the warning appears once per run.
bool texture_too_big_reported;

// Gives null once free_info has cleared the pointer, so entry points that can run after that must
// check it.
d3d_info *get_info(win_window_info *window)
{
	return static_cast<d3d_info *>(window->renderer_data.load());
}

// The window's client rectangle less the menu bar's strip: the back buffer
// is shown below it, and the bar laid over the strip when it is presented.
void client_rect_except_menu(win_window_info *window, host_rect *rect)
{
	win_window_picture_rect(window, rect);
	rect->bottom -= rect->top;
	rect->top = 0;
}

void verbose_error(const char *call, HRESULT result)
{
	channel_printf_verbose("Direct3D: Error %08X during %s call\n", uint32_t(result), call);
}

// Sends a state to the device only when it differs from the cached value. The cache is updated
// even if the call fails, so a failing state is not retried until the cache is reset.
void set_render_state(d3d_info *info, uint32_t state, int value, int &cached)
{
	if (cached == value)
		return;
	cached = value;
	HRESULT result = d3d_interface->device_ops.set_render_state(info->device, state, uint32_t(value));
	if (result != D3D_OK)
		verbose_error("device set_render_state", result);
}

void set_stage_state(d3d_info *info, uint32_t state, uint32_t value)
{
	HRESULT result = d3d_interface->device_ops.set_texture_stage_state(info->device, 0, state, value);
	if (result != D3D_OK)
		verbose_error("device set_texture_stage_state", result);
}

// Minification and magnification are switched together, so one cached value is enough for both.
void set_filter(d3d_info *info, int filter)
{
	if (filter == info->cur_filter)
		return;
	info->cur_filter = filter;
	set_stage_state(info, 17, filter ? D3DTEXF_LINEAR : D3DTEXF_POINT);   // minification
	set_stage_state(info, 16, filter ? D3DTEXF_LINEAR : D3DTEXF_POINT);   // magnification
}

// Both axes share one address mode and one cached value. Clamping stops a picture's edge from
// picking up the opposite side.
void set_wrap(d3d_info *info, int wrap)
{
	if (wrap == info->cur_wrap)
		return;
	info->cur_wrap = wrap;
	set_stage_state(info, 13, wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);   // address U
	set_stage_state(info, 14, wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);   // address V
}

void set_modmode(d3d_info *info, int modmode)
{
	if (modmode == info->cur_modulation)
		return;
	info->cur_modulation = modmode;
	set_stage_state(info, D3DTSS_COLOROP, uint32_t(modmode));
}

// Turns a blend mode into source and destination factors. Multiply, for example, uses the
// destination colour and zero, giving source times destination; add keeps the source alpha factor
// and leaves the destination whole. An unknown mode, like BLEND_NONE, switches blending off.
void set_blendmode(d3d_info *info, int blendmode)
{
	int enable = 1, src = D3DBLEND_SRCALPHA, dst = D3DBLEND_INVSRCALPHA;
	switch (blendmode)
	{
		case BLEND_ALPHA: break;
		case BLEND_MULTIPLY: src = D3DBLEND_DESTCOLOR; dst = D3DBLEND_ZERO; break;
		case BLEND_ADD: dst = D3DBLEND_ONE; break;
		default: enable = 0; break;
	}
	set_render_state(info, D3DRS_ALPHABLENDENABLE, enable, info->cur_blend_enable);
	set_render_state(info, D3DRS_BLENDOP, D3DBLENDOP_ADD, info->cur_blend_op);
	set_render_state(info, D3DRS_SRCBLEND, src, info->cur_src_blend);
	set_render_state(info, D3DRS_DESTBLEND, dst, info->cur_dst_blend);
}

// A null texture is a valid value and unbinds stage 0 for untextured polygons. The cache compares
// records, while the device gets the record's final_texture.
void set_texture(d3d_info *info, texture_info *texture)
{
	if (texture == info->cur_texture)
		return;
	info->cur_texture = texture;
	HRESULT result =
	    d3d_interface->device_ops.set_texture(info->device, 0, texture != nullptr ? texture->final_texture : nullptr);
	if (result != D3D_OK)
		verbose_error("device set_texture", result);
}

// The monitor's device name in UTF-8; false when it cannot be converted.
bool monitor_device_name(win_window_info *window, char *name, size_t size)
{
	host_monitor_info minfo;
	win_monitor_get_info(window->monitor, &minfo);
	// The converted string belongs to this function and is freed after it has been copied to the
	// caller's buffer.
	char *utf8 = utf8_from_wstring(minfo.device);
	if (utf8 == nullptr)
		return false;
	snprintf(name, size, "%s", utf8);
	osd_heap_free(utf8);
	return true;
}

void free_info(win_window_info *window, d3d_info *info)
{
	// Textures and buffers go first, while the device they belong to still exists. The record is
	// freed before the window's pointer is cleared, so nothing may use the renderer in between.
	d3d_device_delete_resources(info);
	if (info->device != nullptr)
		d3d_interface->device_ops.release(info->device);
	info->device = nullptr;
	if (info->vector_bitmap != nullptr)
		bitmap_destroy(info->vector_bitmap);
	global_pool_free_object(info);
	window->renderer_data = nullptr;
}

/* ----- renderer entry points ----- */

void drawd3d_exit()
{
	// The null check makes a second call harmless.
	if (d3d_interface != nullptr)
		d3d_interface->d3d_ops.release(d3d_interface);
	d3d_interface = nullptr;
}

int drawd3d_window_init(win_window_info *window)
{
	d3d_info *info = resource_pool_alloc_clear<d3d_info>(&global_resource_pool, __FILE__, __LINE__);
	info->window = window;
	// Stored before the calls below, because d3d_config_adapter and d3d_device_create fetch the
	// record from the window.
	window->renderer_data = info;

	info->vector_bitmap = render_load_png("artpath", nullptr, "vector.png", nullptr, nullptr);
	if (info->vector_bitmap != nullptr)
	{
		// The picture is made fully white and then handed back to the loader for a second pass
		// over the same file, so the colour of a line comes from its vertices.
		bitmap_fill_rect(info->vector_bitmap, nullptr, 0xffffffff);
		info->vector_bitmap = render_load_png("artpath", nullptr, "vector.png", info->vector_bitmap, nullptr);
	}

	// Only a full-screen window gets its device here. A windowed one gets it at the first draw,
	// when d3d_update_window_size finds none. On failure everything allocated so far is released
	// and 1 is returned.
	if (d3d_config_adapter(window) != 0 || (window->full_screen && d3d_device_create(window) != 0))
	{
		free_info(window, info);
		channel_printf_error("Unable to initialize Direct3D.\n");
		return 1;
	}
	return 0;
}

void drawd3d_window_destroy(win_window_info *window)
{
	d3d_info *info = get_info(window);
	if (info != nullptr)
		free_info(window, info);
}

primitive_list *drawd3d_window_get_primitives(win_window_info *window)
{
	// Sizes the render target to the drawable area before asking for primitives, so their
	// coordinates are back buffer pixels. An empty area, as a minimised window may have, leaves
	// the previous bounds in place.
	d3d_info *info = get_info(window);
	host_rect client;
	client_rect_except_menu(window, &client);
	if (info != nullptr && client.right > client.left && client.bottom > client.top)
	{
		render_target_set_bounds(window->target, client.right - client.left, client.bottom - client.top,
		                         win_monitor_get_aspect(window->monitor));
		// A refresh rate of 0 means that no particular mode was chosen, so the desktop's rate is
		// the limit.
		render_target_set_max_refresh(window->target,
		                              float(info->refresh_hz != 0 ? info->refresh_hz : info->desktop_mode.RefreshRate));
	}
	return render_target_get_primitives(window->target);
}

// 1 when the draw must stop (nothing drawn), 0 to go on.
int d3d_test_device(win_window_info *window)
{
	d3d_info *info = get_info(window);
	HRESULT result = d3d_interface->device_ops.test_cooperative_level(info->device);
	// A lost device can't be reset yet; this draw is skipped and the next one asks again.
	if (result == D3DERR_DEVICELOST)
		return 1;
	if (result == D3DERR_DEVICENOTRESET)
	{
		channel_printf_verbose("Direct3D: resetting device\n");
		// Direct3D refuses to reset a device while resources from the default pool exist, so they
		// are all released first and made again afterwards.
		d3d_device_delete_resources(info);
		// If the reset fails, the device stays and the next draw tries once more with the same
		// stored parameters.
		if (d3d_interface->device_ops.reset(info->device, &info->present_params) != D3D_OK)
			return 1;
		if (d3d_device_create_resources(info) != 0)
		{
			channel_printf_verbose("Direct3D: failed to recreate resources for device; failing permanently\n");
			d3d_device_delete_resources(info);
			d3d_interface->device_ops.release(info->device);
			info->device = nullptr;
			return 1;
		}
	}
	return 0;
}

// -1 to end the draw with 0 (a new device was made), 0 to go on.
int d3d_update_window_size(win_window_info *window)
{
	d3d_info *info = get_info(window);
	host_rect client;
	client_rect_except_menu(window, &client);
	int width = client.right - client.left, height = client.bottom - client.top;
	// Nothing to do while the device matches the drawable area. A sizing_state of 2 is cleared
	// here, since the size has turned out to be unchanged.
	if (info->device != nullptr && width == info->width && height == info->height)
	{
		if (window->sizing_state == 2)
			window->sizing_state = 0;
		return 0;
	}
	// While sizing_state is 1 the device is not remade, which spares a new device for each step of
	// a resize. Any old device goes on being used.
	if (window->sizing_state == 1)
		return 0;
	// d3d_device_create takes the back buffer's size from these fields, so they must be set before
	// the call.
	info->width = width;
	info->height = height;
	if (d3d_device_create(window) == 0)
	{
		window->sizing_state = 0;
		return -1;
	}
	return 0;
}

int drawd3d_window_draw(win_window_info *window, host_hwnd *, int)
{
	d3d_info *info = get_info(window);
	if (info == nullptr)
		return 1;
	// Runs first, as it can drop the device; the next check then sees the null pointer and tries
	// to make a new one.
	if (info->device != nullptr && d3d_test_device(window) != 0)
		return 1;
	if ((!window->full_screen || info->device == nullptr) && d3d_update_window_size(window) < 0)
		return 0;
	// no device, or one whose resources could not be made: nothing to draw with
	if (info->device == nullptr || info->vertex_buffer == nullptr)
		return 1;

	win_trace_event("drawd3d_window_draw: begin");
	primitive_list *list = window->prim_list;
	// Held over both passes, since each reads the list. It is released before the flush, which
	// works from the copies in info->polys and the vertex buffer.
	osd_lock_enter(list->lock);

	for (render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
	{
		if (prim->texture.base == nullptr)
			continue;
		// Finds a texture made in an earlier frame. A new seqid on a known texture means changed
		// pixels, which are uploaded into the existing object instead of making another.
		texture_info *texture = d3d_texture_find(info, prim);
		if (texture == nullptr)
			d3d_texture_create(info, &prim->texture, prim->flags);
		else if (texture->source.seqid != prim->texture.seqid)
		{
			d3d_texture_set_data(info, texture, &prim->texture, prim->flags);
			texture->source.seqid = prim->texture.seqid;
		}
	}

	win_trace_event("drawd3d_window_draw: begin_scene");
	HRESULT result = d3d_interface->device_ops.begin_scene(info->device);
	if (result != D3D_OK)
		verbose_error("device begin_scene", result);
	// Makes the first primitive lock the vertex buffer afresh.
	info->locked_vertices = nullptr;

	win_trace_event("drawd3d_window_draw: primitive loop begin");
	for (render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
	{
		// Primitives of other types are skipped.
		if (prim->type == PRIM_TYPE_LINE)
			d3d_draw_line(info, prim);
		else if (prim->type == PRIM_TYPE_QUAD)
			d3d_draw_quad(info, prim);
	}
	win_trace_event("drawd3d_window_draw: primitive loop end");
	osd_lock_leave(list->lock);

	win_trace_event("drawd3d_window_draw: flush_pending begin");
	// Draws whatever is still queued. It has to happen inside the scene, before end_scene.
	d3d_flush_pending(info);
	win_trace_event("drawd3d_window_draw: flush_pending end");

	win_trace_event("drawd3d_window_draw: end_scene begin");
	result = d3d_interface->device_ops.end_scene(info->device);
	if (result != D3D_OK)
		verbose_error("device end_scene", result);
	win_trace_event("drawd3d_window_draw: end_scene end");

	win_trace_event("drawd3d_window_draw: present begin");
	result = d3d_interface->device_ops.present(info->device, nullptr, nullptr, nullptr, nullptr, 0);
	if (result != D3D_OK)
		verbose_error("device present", result);
	win_trace_event("drawd3d_window_draw: present end");
	return 0;
}

// A caps word, with the message for a failing call.
void read_caps(d3d_info *info, d3d_caps_query query, uint32_t *value)
{
	HRESULT result = d3d_interface->d3d_ops.get_caps_dword(d3d_interface, uint32_t(info->adapter_index),
	                                                        D3DDEVTYPE_HAL, query, value);
	if (result != D3D_OK)
		channel_printf_verbose("Direct3D: Error %08X during get_caps_dword call\n", uint32_t(result));
}

// Asks whether textures of this format and usage work together with the chosen back buffer format,
// so info->back_format must already be set.
bool format_ok(d3d_info *info, uint32_t usage, uint32_t format)
{
	return d3d_interface->d3d_ops.check_device_format(d3d_interface, uint32_t(info->adapter_index), D3DDEVTYPE_HAL,
	                                                  info->back_format, usage, D3DRTYPE_TEXTURE, format) == D3D_OK;
}

} // anonymous namespace

int drawd3d_init(win_renderer_ops *ops)
{
	int version = options_get_int(get_core_options(), "d3dversion");
	// Versions below 9 create no interface, and the null check then makes initialisation fail.
	if (version >= 9)
		d3d_interface = d3d9_create_interface();
	if (d3d_interface == nullptr)
	{
		channel_printf_error("Unable to initialize Direct3D.\n");
		return 1;
	}
	// From here on the window code reaches the renderer through these five entries.
	ops->exit = drawd3d_exit;
	ops->window_init = drawd3d_window_init;
	ops->window_get_primitives = drawd3d_window_get_primitives;
	ops->window_draw = drawd3d_window_draw;
	ops->window_destroy = drawd3d_window_destroy;
	host_window_use_opengl(true);
	return 0;
}

/* ----- adapter, display mode, device ----- */

int d3d_config_adapter(win_window_info *window)
{
	// Finds the adapter, settles size, refresh rate and back buffer format, and checks that the
	// combination is supported. It creates no device; the results are kept in the d3d_info for
	// d3d_device_create.
	d3d_info *info = get_info(window);
	const uint32_t count = d3d_interface->d3d_ops.get_adapter_count(d3d_interface);
	// Adapter 0 is used when none reports the window's monitor.
	info->adapter_index = 0;
	for (uint32_t adapter = 0; adapter < count; adapter++)
		if (reinterpret_cast<uintptr_t>(d3d_interface->d3d_ops.get_adapter_monitor(d3d_interface, adapter)) ==
		    uintptr_t(window->monitor->handle))
		{
			info->adapter_index = int(adapter);
			break;
		}

	d3d_adapter_identifier identifier;
	if (d3d_interface->d3d_ops.get_adapter_identifier(d3d_interface, uint32_t(info->adapter_index), 0, &identifier) !=
	    D3D_OK)
	{
		channel_printf_error("Error getting identifier for adapter #%d\n", info->adapter_index);
		return 1;
	}
	channel_printf_verbose("Direct3D: Configuring adapter #%d = %s\n", info->adapter_index, identifier.description);

	if (d3d_interface->d3d_ops.get_adapter_display_mode(d3d_interface, uint32_t(info->adapter_index),
	                                                    &info->desktop_mode) != D3D_OK)
	{
		channel_printf_error("Error getting mode for adapter #%d\n", info->adapter_index);
		return 1;
	}

	char name[128];
	// with a menu bar full screen keeps the desktop's mode, the device sized
	// to the window under the bar
	if (window->full_screen && video_settings.switchres && host_menu_bar_get(window->hwnd) == nullptr)
	{
		// The desktop's mode is the starting value, and it stays if d3d_pick_best_mode finds
		// nothing to replace it.
		info->width = int(info->desktop_mode.Width);
		info->height = int(info->desktop_mode.Height);
		info->refresh_hz = int(info->desktop_mode.RefreshRate);
		info->back_format = info->desktop_mode.Format;
		d3d_pick_best_mode(window);
	}
	else
	{
		host_rect client;
		client_rect_except_menu(window, &client);
		info->width = client.right - client.left;
		info->height = client.bottom - client.top;
		// 0 stands for no chosen rate: Direct3D then uses the default one, and it requires 0 for a
		// windowed device.
		info->refresh_hz = 0;
		info->back_format = info->desktop_mode.Format;
		// Without a mode switch the back buffer has to follow the desktop's format, so only these
		// three can be used.
		if (info->back_format != D3DFMT_X8R8G8B8 && info->back_format != D3DFMT_R5G6B5 &&
		    info->back_format != D3DFMT_X1R5G5B5)
		{
			if (monitor_device_name(window, name, sizeof(name)))
				channel_printf_error("Device %s currently in an unsupported mode\n", name);
			return 1;
		}
	}

	if (d3d_interface->d3d_ops.check_device_type(d3d_interface, uint32_t(info->adapter_index), D3DDEVTYPE_HAL,
	                                             info->back_format, info->back_format, !window->full_screen) != D3D_OK)
	{
		if (monitor_device_name(window, name, sizeof(name)))
			channel_printf_error("Proposed video mode not supported on device %s\n", name);
		return 1;
	}
	return 0;
}

// Scores each mode the adapter lists by size and refresh rate, and stores the best in info. It
// relies on the adapter index and default mode set by d3d_config_adapter.
void d3d_pick_best_mode(win_window_info *window)
{
	d3d_info *info = get_info(window);
	running_machine *machine = window->machine;
	float target_refresh = 60.0f;
	const device_config *screen = tagged_device_list_first(machine->config->devicelist, video_screen_get_info);
	if (screen != nullptr)
	{
		const screen_config *config = static_cast<const screen_config *>(screen->inline_config);
		// The screen's refresh is held as a period in attoseconds, so dividing a second by it
		// gives hertz. Without a screen device 60 is assumed.
		target_refresh = float(ATTOSECONDS_PER_SECOND / double(config->refresh));
	}

	int32_t minwidth, minheight;
	render_target_get_minimum_size(window->target, &minwidth, &minheight);
	// A 768-pixel side next to 224 is scored as 256. Otherwise a 640x480 mode, under 768 lines,
	// would count as too small for it.
	if (minwidth == 224 && minheight == 768)
		minheight = 256;
	else if (minwidth == 768 && minheight == 224)
		minwidth = 256;

	channel_printf_verbose("Direct3D: Selecting video mode...\n");
	const uint32_t count =
	    d3d_interface->d3d_ops.get_adapter_mode_count(d3d_interface, uint32_t(info->adapter_index), D3DFMT_X8R8G8B8);
	float best = 0.0f;
	for (uint32_t index = 0; index < count; index++)
	{
		D3DDISPLAYMODE mode;
		// A failed query ends the listing; the best mode found up to then is kept.
		if (d3d_interface->d3d_ops.enum_adapter_modes(d3d_interface, uint32_t(info->adapter_index), D3DFMT_X8R8G8B8,
		                                              index, &mode) != D3D_OK)
			break;
		if (mode.Format != D3DFMT_X8R8G8B8)
			continue;

		float size_score = 1.0f / (1.0f + float(mode.Width - uint32_t(minwidth)) + float(mode.Height - uint32_t(minheight)));
		if (mode.Width < uint32_t(minwidth) || mode.Height < uint32_t(minheight))
			size_score *= 0.01f;
		if (mode.Width < uint32_t(minwidth) || mode.Height < uint32_t(minheight))
			size_score *= 0.1f;
		// The requested size gets 2.0, above the 1.0 that the formula gives for an exact fit. By
		// comparison, 800x600 for a minimum of 640x480 gets 1 / (1 + 160 + 120), about 0.0036.
		if (int(mode.Width) == window->req_width && int(mode.Height) == window->req_height)
			size_score = 2.0f;

		// Falls with the distance from the target: 75 Hz against 60 gives 1 / 16, while an exact
		// match gives 1. The requested rate gets 2.0, the same weight as the requested size.
		float refresh_score = 1.0f / (1.0f + std::fabs(float(mode.RefreshRate) - target_refresh));
		if (int(mode.RefreshRate) == window->req_refresh)
			refresh_score = 2.0f;

		float final_score = size_score + refresh_score;
		channel_printf_verbose("  %4dx%4d@%3dHz -> %f\n", mode.Width, mode.Height, mode.RefreshRate,
		                       double(final_score * 1000.0f));
		// Being strict, the comparison keeps the first of several modes with equal scores.
		if (final_score > best)
		{
			best = final_score;
			info->width = int(mode.Width);
			info->height = int(mode.Height);
			info->back_format = mode.Format;
			info->refresh_hz = int(mode.RefreshRate);
		}
	}
	channel_printf_verbose("Direct3D: Mode selected = %4dx%4d@%3dHz\n", info->width, info->height, info->refresh_hz);
}

// Computes one curve and uses it for all three channels, so the correction doesn't tint the
// picture.
void d3d_compute_gamma_ramp(float brightness, float contrast, float gamma, D3DGAMMARAMP *ramp)
{
	win_gamma_ramp(brightness, contrast, gamma, ramp->red);
	memcpy(ramp->green, ramp->red, sizeof(ramp->green));
	memcpy(ramp->blue, ramp->red, sizeof(ramp->blue));
}

// Replaces the window's device: checks the capabilities, chooses texture formats, fills in the
// presentation parameters, creates the device and then its resources. Returns 0 on success, but
// also while a lost device is still worth retrying, so a caller has to look at info->device and
// not just at the result.
int d3d_device_create(win_window_info *window)
{
	d3d_info *info = get_info(window);
	if (info->device != nullptr)
	{
		d3d_device_delete_resources(info);
		d3d_interface->device_ops.release(info->device);
		info->device = nullptr;
	}

	// These four stay in info because d3d_texture_compute_size needs them for each texture.
	read_caps(info, CAPS_TEXTURE_CAPS, &info->texture_caps);
	read_caps(info, CAPS_MAX_TEXTURE_ASPECT, &info->max_texture_aspect);
	read_caps(info, CAPS_MAX_TEXTURE_WIDTH, &info->max_texture_width);
	read_caps(info, CAPS_MAX_TEXTURE_HEIGHT, &info->max_texture_height);

	struct check
	{
		d3d_caps_query query;
		uint32_t       bit;
		const char *   message;
		// 1 marks a feature the renderer can do without, 2 one that it can't. The worst level
		// found decides the outcome.
		int            level;
	};
	// clang-format off
	static const check checks[] = {
		{ CAPS_PRESENTATION_INTERVALS, D3DPRESENT_INTERVAL_IMMEDIATE, "Direct3D: Error - Device does not support immediate presentations\n", 2 },
		{ CAPS_PRESENTATION_INTERVALS, D3DPRESENT_INTERVAL_ONE, "Direct3D: Error - Device does not support per-refresh presentations\n", 2 },
		{ CAPS_DEV_CAPS, D3DDEVCAPS_CANRENDERAFTERFLIP, "Direct3D: Warning - Device does not support queued rendering after a page flip\n", 1 },
		{ CAPS_DEV_CAPS, D3DDEVCAPS_HWRASTERIZATION, "Direct3D: Warning - Device does not support hardware rasterization\n", 1 },
		{ CAPS_SRCBLEND_CAPS, D3DPBLENDCAPS_SRCALPHA, "Direct3D: Error - Device does not support source alpha blending with source alpha\n", 2 },
		{ CAPS_SRCBLEND_CAPS, D3DPBLENDCAPS_DESTCOLOR, "Direct3D: Error - Device does not support source alpha blending with destination color\n", 2 },
		{ CAPS_DSTBLEND_CAPS, D3DPBLENDCAPS_ZERO, "Direct3D: Error - Device does not support dest alpha blending with zero\n", 2 },
		{ CAPS_DSTBLEND_CAPS, D3DPBLENDCAPS_ONE, "Direct3D: Error - Device does not support dest alpha blending with one\n", 2 },
		{ CAPS_DSTBLEND_CAPS, D3DPBLENDCAPS_INVSRCALPHA, "Direct3D: Error - Device does not support dest alpha blending with inverted source alpha\n", 2 },
		{ CAPS_TEXTURE_CAPS, D3DPTEXTURECAPS_ALPHA, "Direct3D: Error - Device does not support texture alpha\n", 2 },
		{ CAPS_TEXTURE_FILTER_CAPS, D3DPTFILTERCAPS_MAGFPOINT, "Direct3D: Warning - Device does not support point-sample texture filtering for magnification\n", 1 },
		{ CAPS_TEXTURE_FILTER_CAPS, D3DPTFILTERCAPS_MAGFLINEAR, "Direct3D: Warning - Device does not support bilinear texture filtering for magnification\n", 1 },
		{ CAPS_TEXTURE_FILTER_CAPS, D3DPTFILTERCAPS_MINFPOINT, "Direct3D: Warning - Device does not support point-sample texture filtering for minification\n", 1 },
		{ CAPS_TEXTURE_FILTER_CAPS, D3DPTFILTERCAPS_MINFLINEAR, "Direct3D: Warning - Device does not support bilinear texture filtering for minification\n", 1 },
		{ CAPS_TEXTURE_ADDRESS_CAPS, D3DPTADDRESSCAPS_CLAMP, "Direct3D: Warning - Device does not support texture clamping\n", 1 },
		{ CAPS_TEXTURE_ADDRESS_CAPS, D3DPTADDRESSCAPS_WRAP, "Direct3D: Warning - Device does not support texture wrapping\n", 1 },
		{ CAPS_TEXTURE_OP_CAPS, D3DTEXOPCAPS_MODULATE, "Direct3D: Warning - Device does not support texture modulation\n", 1 },
	};
	// clang-format on
	int verdict = 0;
	for (const check &c : checks)
	{
		uint32_t word = 0;
		// Already read above, so the driver isn't asked again.
		if (c.query == CAPS_TEXTURE_CAPS)
			word = info->texture_caps;
		else
			read_caps(info, c.query, &word);
		if ((word & c.bit) == 0)
		{
			channel_printf_verbose("%s", c.message);
			verdict = std::max(verdict, c.level);
		}
	}

	uint32_t word = 0;
	read_caps(info, CAPS_TEXTURE_OP_CAPS, &word);
	info->modulate2x_ok = (word & D3DTEXOPCAPS_MODULATE2X) != 0;
	info->modulate4x_ok = (word & D3DTEXOPCAPS_MODULATE4X) != 0;
	read_caps(info, CAPS_CAPS2, &word);
	info->dynamic_textures = (word & D3DCAPS2_DYNAMICTEXTURES) != 0;
	if (info->dynamic_textures)
		channel_printf_verbose("Direct3D: Using dynamic textures\n");
	info->gamma_supported = (word & D3DCAPS2_FULLSCREENGAMMA) != 0;
	read_caps(info, CAPS_STRETCH_RECT_FILTER, &word);
	// Prescaling enlarges with point sampling, so StretchRect is used only if it supports that
	// filter for magnification.
	info->stretch_rect_ok = (word & D3DPTFILTERCAPS_MAGFPOINT) != 0;
	if (info->stretch_rect_ok && video_settings.prescale > 1)
		channel_printf_verbose("Direct3D: Using StretchRect for prescaling\n");

	if (verdict == 2)
	{
		channel_printf_error("Error: Device does not meet minimum requirements for Direct3D rendering\n");
		return 1;
	}
	if (verdict == 1)
		channel_printf_warning("Warning: Device may not perform well for Direct3D rendering\n");

	// Required regardless of the screen format, since ordinary textures and the vector texture are
	// always created as A8R8G8B8.
	if (!format_ok(info, 0, D3DFMT_A8R8G8B8))
	{
		channel_printf_error("Error: A8R8G8B8 format textures not supported\n");
		return 1;
	}
	// Prefers a native packed format, so that the hardware converts the colours. With the ARGB
	// fallback convert_row_yuv does it on the CPU.
	if (format_ok(info, 0, D3DFMT_UYVY))
		info->yuv_format = D3DFMT_UYVY;
	else if (format_ok(info, 0, D3DFMT_YUY2))
		info->yuv_format = D3DFMT_YUY2;
	else
		info->yuv_format = D3DFMT_A8R8G8B8;
	channel_printf_verbose("Direct3D: YUV format = %s\n", info->yuv_format == D3DFMT_UYVY   ? "UYVY"
	                                                      : info->yuv_format == D3DFMT_YUY2 ? "YUY2"
	                                                                                        : "RGB");

	// Runs at most twice: if no format works with dynamic usage, dynamic textures are switched off
	// and both formats are tried again without it.
	for (;;)
	{
		uint32_t usage = info->dynamic_textures ? D3DUSAGE_DYNAMIC : 0;
		if (format_ok(info, usage, D3DFMT_X8R8G8B8))
			info->screen_format = D3DFMT_X8R8G8B8;
		else if (format_ok(info, usage, D3DFMT_A8R8G8B8))
			info->screen_format = D3DFMT_A8R8G8B8;
		else if (info->dynamic_textures)
		{
			info->dynamic_textures = 0;
			continue;
		}
		else
		{
			channel_printf_error("Error: unable to configure a screen texture format\n");
			return 1;
		}
		break;
	}

	// Kept in info because d3d_test_device passes the same parameters when it resets the device.
	d3d_present_parameters &params = info->present_params;
	memset(&params, 0, sizeof(params));
	params.back_buffer_width = uint32_t(info->width);
	params.back_buffer_height = uint32_t(info->height);
	params.back_buffer_format = info->back_format;
	// Triple buffering is two back buffers plus the one on display.
	params.back_buffer_count = video_settings.triplebuffer ? 2 : 1;
	params.swap_effect = D3DSWAPEFFECT_DISCARD;
	params.device_window = host_window_sdl(window->hwnd);
	// A full-screen window with a menu bar still gets a windowed device, matching the size and
	// refresh rate that d3d_config_adapter chose for that case.
	params.windowed = !window->full_screen || host_menu_bar_get(window->hwnd) != nullptr;
	params.enable_auto_depth_stencil = 0;
	params.auto_depth_stencil_format = D3DFMT_D16;
	params.full_screen_refresh_rate_hz = uint32_t(info->refresh_hz);
	// Waiting for the vertical blank is chosen for triple buffering in full screen, or when either
	// sync setting asks for it; otherwise frames are shown at once.
	params.presentation_interval =
	    ((video_settings.triplebuffer && window->full_screen) || video_settings.waitvsync || video_settings.syncrefresh)
	        ? D3DPRESENT_INTERVAL_ONE
	        : D3DPRESENT_INTERVAL_IMMEDIATE;

	// The first window in the list is the focus window for all devices. D3DCREATE_FPU_PRESERVE
	// keeps Direct3D from lowering the floating-point precision that the rest of the program
	// computes with.
	HRESULT result = d3d_interface->d3d_ops.create_device(
	    d3d_interface, uint32_t(info->adapter_index), D3DDEVTYPE_HAL, host_window_sdl(window_list->hwnd),
	    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &params, &info->device);
	if (result != D3D_OK)
	{
		info->device = nullptr;
		// Up to nine failures in a row from a lost device are reported as success with a null
		// device, so that a later draw tries again; the tenth is an error. Any successful creation
		// sets the count back to 0.
		if (result == D3DERR_DEVICELOST && ++info->create_failures <= 9)
			return 0;
		channel_printf_error("Unable to create the Direct3D device (%08X)\n", uint32_t(result));
		return 1;
	}
	info->create_failures = 0;
	channel_printf_verbose("Direct3D: Device created at %dx%d\n", info->width, info->height);
	render_target_set_max_texture_size(window->target, int(info->max_texture_width), int(info->max_texture_height));
	channel_printf_verbose("Direct3D: Max texture size = %dx%d\n", info->max_texture_width, info->max_texture_height);

	if (window->full_screen)
	{
		options_set *options = get_core_options();
		float brightness = options_get_float(options, "full_screen_brightness");
		float contrast = options_get_float(options, "full_screen_contrast");
		float gamma = options_get_float(options, "full_screen_gamma");
		// Values of 1.0 mean no correction, so the ramp is left alone then.
		if (brightness != 1.0f || contrast != 1.0f || gamma != 1.0f)
		{
			if (!info->gamma_supported)
				channel_printf_warning("Direct3D: Warning - device does not support full screen gamma correction.\n");
			else
			{
				D3DGAMMARAMP ramp;
				d3d_compute_gamma_ramp(brightness, contrast, gamma, &ramp);
				d3d_interface->device_ops.set_gamma_ramp(info->device, 0, &ramp);
			}
		}
	}
	return d3d_device_create_resources(info);
}

// Forgets what the device is set to, so the next call of each setter reaches it. Needed after a
// device is made or reset, and wherever code has changed states directly.
void d3d_reset_state_cache(d3d_info *info)
{
	// An all-ones pointer matches no record. Null wouldn't do, because it is the valid value for
	// no texture.
	info->cur_texture = reinterpret_cast<texture_info *>(~uintptr_t(0));
	info->cur_filter = STATE_UNSET;
	info->cur_blend_enable = STATE_UNSET;
	info->cur_blend_op = STATE_UNSET;
	info->cur_src_blend = STATE_UNSET;
	info->cur_dst_blend = STATE_UNSET;
	info->cur_wrap = STATE_UNSET;
}

// Makes what a new or freshly reset device needs: vertex buffer, fixed render states, empty state
// cache and vector texture. Called from both d3d_device_create and d3d_test_device.
int d3d_device_create_resources(d3d_info *info)
{
	const d3d_device_ops &dev = d3d_interface->device_ops;
	HRESULT result = dev.create_vertex_buffer(info->device, uint32_t(sizeof(d3d_vertex) * D3D_VERTEX_COUNT),
	                                          D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_WRITEONLY,
	                                          VERTEX_FORMAT, D3DPOOL_DEFAULT, &info->vertex_buffer);
	if (result != D3D_OK)
	{
		// The null pointer is what tells drawd3d_window_draw that it can't draw with this device.
		info->vertex_buffer = nullptr;
		channel_printf_error("Error creating vertex buffer (%08X)", uint32_t(result));
		return 1;
	}
	result = dev.set_vertex_format(info->device, VERTEX_FORMAT);
	if (result != D3D_OK)
	{
		channel_printf_error("Error setting vertex shader (%08X)", uint32_t(result));
		return 1;
	}

	// clang-format off
	static const uint32_t fixed_states[][2] = {
		{ D3DRS_ZENABLE, 0 },       { D3DRS_FILLMODE, 3 },       { D3DRS_SHADEMODE, 1 },    { D3DRS_ZWRITEENABLE, 0 },
		{ D3DRS_ALPHATESTENABLE, 1 }, { D3DRS_LASTPIXEL, 1 },    { D3DRS_CULLMODE, 1 },     { D3DRS_ZFUNC, 2 },
		{ D3DRS_ALPHAREF, 0 },      { D3DRS_ALPHAFUNC, 5 },      { D3DRS_DITHERENABLE, 0 }, { D3DRS_FOGENABLE, 0 },
		{ D3DRS_SPECULARENABLE, 0 }, { D3DRS_STENCILENABLE, 0 }, { D3DRS_WRAP0, 0 },        { D3DRS_CLIPPING, 1 },
		{ D3DRS_LIGHTING, 0 },      { D3DRS_COLORVERTEX, 1 },
	};
	// clang-format on
	for (const auto &state : fixed_states)
		dev.set_render_state(info->device, state[0], state[1]);
	// Texture and vertex colour are multiplied, in colour and alpha alike, which is how a
	// primitive's colour tints its texture.
	dev.set_texture_stage_state(info->device, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
	dev.set_texture_stage_state(info->device, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);

	d3d_reset_state_cache(info);
	// Clears the back buffer and shows it, so the window is black until the first frame is drawn.
	dev.clear(info->device, 0, nullptr, D3DCLEAR_TARGET, 0, 0, 0);
	dev.present(info->device, nullptr, nullptr, nullptr, nullptr, 0);

	// Uploads the line texture through the ordinary path. It joins info->textures like any other
	// and is released along with that list.
	if (info->vector_bitmap != nullptr)
	{
		prim_texture_info texture;
		texture.base = info->vector_bitmap->base;
		texture.rowpixels = uint32_t(info->vector_bitmap->rowpixels);
		texture.width = uint32_t(info->vector_bitmap->width);
		texture.height = uint32_t(info->vector_bitmap->height);
		// With ARGB32 and no palette the pixels are copied unchanged.
		texture.palette = nullptr;
		texture.seqid = 0;
		info->vector_texture =
		    d3d_texture_create(info, &texture, prim_flag_blend(BLEND_ALPHA) | prim_flag_format(TEXTURE_ARGB32));
	}
	return 0;
}

namespace {

void release_texture_objects(texture_info *texture)
{
	// In an unscaled texture both pointers name the same object, which must be released only once.
	if (texture->d3d_texture != nullptr && texture->d3d_texture != texture->final_texture)
		d3d_interface->texture_ops.release(texture->d3d_texture);
	if (texture->final_texture != nullptr)
		d3d_interface->texture_ops.release(texture->final_texture);
	if (texture->d3d_surface != nullptr)
		d3d_interface->surface_ops.release(texture->d3d_surface);
	texture->d3d_texture = texture->final_texture = nullptr;
	texture->d3d_surface = nullptr;
}

} // anonymous namespace

void d3d_device_delete_resources(d3d_info *info)
{
	// Unlinks each record before freeing it, so the list is valid throughout. With nothing
	// allocated the function does nothing, and it can be called repeatedly.
	while (info->textures != nullptr)
	{
		texture_info *texture = info->textures;
		info->textures = texture->next;
		release_texture_objects(texture);
		global_pool_free_object(texture);
	}
	// The record was freed with the list above; leaving the pointer would make the line code use
	// freed memory.
	info->vector_texture = nullptr;
	info->cur_texture = nullptr;
	if (info->vertex_buffer != nullptr)
		d3d_interface->vertex_buffer_ops.release(info->vertex_buffer);
	info->vertex_buffer = nullptr;
}

/* ----- textures ----- */

uint32_t yuv_to_argb(int y, int cb, int cr)
{
	auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
	// Fixed-point conversion from video-range YCbCr, scaled by 256; the constants combine the
	// offsets of 16 and 128 with rounding. With both chroma values at 128, y = 16 gives 128 >> 8 =
	// 0, black, and y = 235 gives 65390 >> 8 = 255, white.
	int r = clamp((298 * y + 409 * cr - 56992) >> 8);
	int g = clamp((298 * y - 100 * cb - 208 * cr + 34784) >> 8);
	int b = clamp((298 * y + 516 * cb - 70688) >> 8);
	return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Identifies a texture by its pixel address, its size and the flag bits in 0xff0. The seqid is
// left out on purpose of the match, so a picture with changed contents still finds its texture and
// can be updated in place.
texture_info *d3d_texture_find(d3d_info *info, const render_primitive *prim)
{
	// A quick first test only, from the low 32 bits of the address; the full comparison follows.
	// d3d_texture_create must build the hash in the same way.
	const uint32_t hash = uint32_t(reinterpret_cast<uintptr_t>(prim->texture.base)) ^ (prim->flags & 0xff0);
	for (texture_info *texture = info->textures; texture != nullptr; texture = texture->next)
		if (texture->hash == hash && texture->source.base == prim->texture.base &&
		    texture->source.width == prim->texture.width && texture->source.height == prim->texture.height &&
		    ((texture->flags ^ prim->flags) & 0xff0) == 0)
			return texture;
	return nullptr;
}

// Works out the real texture size for a picture, with border and hardware limits, and which part
// of it the picture fills. Reads texture->flags, so those must be set before. A 320x224 picture
// becomes 322x226 with its border, and 512x256 where powers of two are required.
void d3d_texture_compute_size(d3d_info *info, int texwidth, int texheight, texture_info *texture)
{
	int finalwidth = texwidth, finalheight = texheight;
	if ((texture->flags & PRIM_TEXTURE_WRAP) == 0)
	{
		// A border lets filtering at the picture's edge read a copy of the edge pixel. YUV needs
		// two columns, because two neighbouring pixels share their chroma. Wrapping textures get
		// none, as it would show up as a seam.
		texture->x_border = prim_get_format(texture->flags) == TEXTURE_YUV16 ? 2 : 1;
		texture->y_border = 1;
	}
	else
		texture->x_border = texture->y_border = 0;
	finalwidth += 2 * texture->x_border;
	finalheight += 2 * texture->y_border;

	if ((info->texture_caps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0)
	{
		int w = 1, h = 1;
		while (w < finalwidth)
			w <<= 1;
		while (h < finalheight)
			h <<= 1;
		finalwidth = w;
		finalheight = h;
	}
	if ((info->texture_caps & D3DPTEXTURECAPS_SQUAREONLY) != 0)
		finalwidth = finalheight = std::max(finalwidth, finalheight);

	// Doubles the shorter side until the ratio is within the device's limit; doubling keeps a
	// power of two a power of two.
	while (finalwidth < finalheight && uint32_t(finalheight / finalwidth) > info->max_texture_aspect)
		finalwidth *= 2;
	while (finalheight < finalwidth && uint32_t(finalwidth / finalheight) > info->max_texture_aspect)
		finalheight *= 2;

	// Gives up the border when that alone brings a side within the limit. With a maximum of 2048,
	// a 2048-wide picture wants 2050 and is brought back to 2048. Both axes lose their border.
	if ((uint32_t(finalwidth) > info->max_texture_width &&
	     uint32_t(finalwidth - 2 * texture->x_border) <= info->max_texture_width) ||
	    (uint32_t(finalheight) > info->max_texture_height &&
	     uint32_t(finalheight - 2 * texture->y_border) <= info->max_texture_height))
	{
		finalwidth -= 2 * texture->x_border;
		finalheight -= 2 * texture->y_border;
		texture->x_border = texture->y_border = 0;
	}
	if (uint32_t(finalwidth) > info->max_texture_width || uint32_t(finalheight) > info->max_texture_height)
	{
		if (!texture_too_big_reported)
			channel_printf_warning("Texture too big! (wanted: %dx%d, max is %dx%d)\n", finalwidth, finalheight,
			                       int(info->max_texture_width), int(info->max_texture_height));
		texture_too_big_reported = true;
	}

	// The picture's edges as fractions of the real texture. For 320 pixels with a border of 1 in a
	// width of 512, u runs from 1/512 to 321/512.
	texture->u_start = float(texture->x_border) / float(finalwidth);
	texture->u_stop = float(texwidth + texture->x_border) / float(finalwidth);
	texture->v_start = float(texture->y_border) / float(finalheight);
	texture->v_stop = float(texheight + texture->y_border) / float(finalheight);
	texture->raw_width = finalwidth;
	texture->raw_height = finalheight;
}

namespace {


// A plain 1:1 screen texture; true on success.
bool create_unscaled(d3d_info *info, texture_info *texture, uint32_t usage, uint32_t format, uint32_t pool)
{
	if (d3d_interface->device_ops.create_texture(info->device, uint32_t(texture->raw_width),
	                                             uint32_t(texture->raw_height), 1, usage, format, pool,
	                                             &texture->d3d_texture) != D3D_OK)
	{
		texture->d3d_texture = nullptr;
		return false;
	}
	// Source and final texture are one object here, which tells d3d_texture_set_data that no
	// prescaling is needed.
	texture->final_texture = texture->d3d_texture;
	texture->kind = info->dynamic_textures ? 1 : 0;
	return true;
}

} // anonymous namespace

// Creates the texture objects for a picture, uploads its pixels and adds the record to the list.
// Screen textures may get a larger final texture for prescaling. Returns null if not even an
// unscaled texture can be made.
texture_info *d3d_texture_create(d3d_info *info, const prim_texture_info *texsource, uint32_t flags)
{
	texture_info *texture = resource_pool_alloc_clear<texture_info>(&global_resource_pool, __FILE__, __LINE__);
	texture->hash = uint32_t(reinterpret_cast<uintptr_t>(texsource->base)) ^ (flags & 0xff0);
	texture->flags = flags;
	// Copies the description, not the pixels: the base pointer is kept for matching in
	// d3d_texture_find.
	texture->source = *texsource;
	texture->x_prescale = texture->y_prescale = video_settings.prescale;
	d3d_texture_compute_size(info, int(texsource->width), int(texsource->height), texture);

	const d3d_device_ops &dev = d3d_interface->device_ops;
	if ((flags & PRIM_SCREEN_TEXTURE) == 0)
	{
		if (dev.create_texture(info->device, uint32_t(texture->raw_width), uint32_t(texture->raw_height), 1, 0,
		                       D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture->d3d_texture) != D3D_OK)
		{
			texture->d3d_texture = nullptr;
			release_texture_objects(texture);
			global_pool_free_object(texture);
			return nullptr;
		}
		// The kind decides how pixels are uploaded: 0 is a plain texture, 1 a dynamic one locked
		// with discard, 2 an offscreen surface that is stretched into the final texture.
		texture->kind = 0;
		texture->final_texture = texture->d3d_texture;
	}
	else
	{
		const uint32_t usage = info->dynamic_textures ? D3DUSAGE_DYNAMIC : 0;
		const uint32_t pool = info->dynamic_textures ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
		const int format_kind = prim_get_format(flags);
		uint32_t format = info->screen_format;
		if (format_kind == TEXTURE_YUV16)
			format = info->yuv_format;
		else if (format_kind == TEXTURE_PALETTE16_ALPHA || format_kind == TEXTURE_ARGB32)
			format = D3DFMT_A8R8G8B8;

		// Lowers the prescale while the result would be at least twice the window's larger side,
		// then until it fits the device. With a raw width of 512, a larger side of 640 and a
		// prescale of 3, 1536 reaches 1280 and so 2 is used, giving 1024.
		const int maxdim = std::max(info->width, info->height);
		while (texture->x_prescale > 1 && texture->raw_width * texture->x_prescale >= 2 * maxdim)
			texture->x_prescale--;
		while (texture->x_prescale > 1 && uint32_t(texture->raw_width * texture->x_prescale) > info->max_texture_width)
			texture->x_prescale--;
		while (texture->y_prescale > 1 && texture->raw_height * texture->y_prescale >= 2 * maxdim)
			texture->y_prescale--;
		while (texture->y_prescale > 1 && uint32_t(texture->raw_height * texture->y_prescale) > info->max_texture_height)
			texture->y_prescale--;
		if (texture->x_prescale != video_settings.prescale || texture->y_prescale != video_settings.prescale)
			channel_printf_verbose("Direct3D: adjusting prescale from %dx%d to %dx%d\n", video_settings.prescale,
			                       video_settings.prescale, texture->x_prescale, texture->y_prescale);

		bool made = false;
		if (texture->x_prescale == 1 && texture->y_prescale == 1)
			made = create_unscaled(info, texture, usage, format, pool);
		else
		{
			bool source_made;
			// Stretching from a surface is preferred. YUV goes through a source texture, drawn
			// into the render target as a quad.
			if (info->stretch_rect_ok && format_kind != TEXTURE_YUV16)
			{
				source_made = dev.create_offscreen_plain_surface(info->device, uint32_t(texture->raw_width),
				                                                 uint32_t(texture->raw_height), format,
				                                                 D3DPOOL_DEFAULT, &texture->d3d_surface) == D3D_OK;
				if (!source_made)
					texture->d3d_surface = nullptr;
				texture->kind = 2;
			}
			else
				source_made = create_unscaled(info, texture, usage, format, pool);
			if (source_made)
			{
				// A render target holds RGB, so a YUV source is converted to ARGB while it is
				// being enlarged.
				const uint32_t final_format = format == info->yuv_format ? D3DFMT_A8R8G8B8 : format;
				if (dev.create_texture(info->device, uint32_t(texture->raw_width * texture->x_prescale),
				                       uint32_t(texture->raw_height * texture->y_prescale), 1, D3DUSAGE_RENDERTARGET,
				                       final_format, D3DPOOL_DEFAULT, &texture->final_texture) == D3D_OK)
					made = true;
				else
				{
					// Drops the partly made pair so that the unscaled attempt below can start
					// over. A surface made for stretching stays with the record and is released
					// along with it.
					texture->final_texture = nullptr;
					if (texture->d3d_texture != nullptr)
						d3d_interface->texture_ops.release(texture->d3d_texture);
					texture->d3d_texture = nullptr;
				}
			}
		}
		if (!made)
		{
			texture->x_prescale = texture->y_prescale = 1;
			made = create_unscaled(info, texture, usage, format, pool);
		}
		if (!made)
		{
			// Not even 1:1: keep no record, the primitive is drawn untextured.
			release_texture_objects(texture);
			global_pool_free_object(texture);
			return nullptr;
		}
	}

	// Uploads before the record is linked into the list; the caller doesn't have to do it for a
	// new texture.
	d3d_texture_set_data(info, texture, texsource, flags);
	texture->next = info->textures;
	info->textures = texture;
	return texture;
}

namespace {

// One destination row of a 32-bit texture from a source row.
void convert_row_32(uint32_t *dst, const void *src, int width, int format, const uint32_t *palette)
{
	switch (format)
	{
		case TEXTURE_PALETTE16:
		{
			// Palette indices, made opaque whatever alpha the entry holds. A palette is required
			// for this format and for the next.
			const uint16_t *s = static_cast<const uint16_t *>(src);
			for (int x = 0; x < width; x++)
				dst[x] = 0xff000000u | palette[s[x]];
			break;
		}
		case TEXTURE_PALETTE16_ALPHA:
		{
			const uint16_t *s = static_cast<const uint16_t *>(src);
			for (int x = 0; x < width; x++)
				dst[x] = palette[s[x]];
			break;
		}
		case TEXTURE_RGB15:
		{
			const uint16_t *s = static_cast<const uint16_t *>(src);
			for (int x = 0; x < width; x++)
			{
				uint32_t p = s[x];
				// The palette holds three tables of 32 entries, blue at 0, green at 0x20 and red
				// at 0x40. The entries are simply combined with OR, so each must already sit in
				// its own channel's bits.
				if (palette != nullptr)
					dst[x] = 0xff000000u | palette[0x40 + ((p >> 10) & 0x1f)] | palette[0x20 + ((p >> 5) & 0x1f)] |
					         palette[p & 0x1f];
				else
				{
					// Widens 5 bits to 8 by repeating the top 3 bits below. For 0x7fff, c is
					// 0xf8f8f8 and the shifted part 0x070707, which together make full white.
					uint32_t c = ((p & 0x7c00) << 9) | ((p & 0x3e0) << 6) | ((p << 3) & 0xff);
					dst[x] = 0xff000000u | c | ((c >> 5) & 0x070707);
				}
			}
			break;
		}
		case TEXTURE_RGB32:
		case TEXTURE_ARGB32:
		{
			const uint32_t *s = static_cast<const uint32_t *>(src);
			for (int x = 0; x < width; x++)
			{
				uint32_t p = s[x];
				uint32_t alpha = format == TEXTURE_RGB32 ? 0xff000000u : (p & 0xff000000u);
				// Here the three tables have 256 entries each: blue at 0, green at 0x100 and red
				// at 0x200. The pixel's alpha doesn't go through the palette.
				if (palette != nullptr)
					dst[x] = alpha | palette[0x200 + ((p >> 16) & 0xff)] | palette[0x100 + ((p >> 8) & 0xff)] |
					         palette[p & 0xff];
				else
					dst[x] = format == TEXTURE_RGB32 ? (p | 0xff000000u) : p;
			}
			break;
		}
	}
}

// A YUV16 row: pairs (Y0 Cb, Y1 Cr) into YUY2, UYVY or ARGB, with the
// two-pixel border on each side when xborder is set.
void convert_row_yuv(uint8_t *dst, const uint16_t *src, int width, int xborder, uint32_t yuv_format,
                     const uint32_t *palette)
{
	// Luma is in the high byte of a source pixel and chroma in the low byte. A palette, if
	// present, adjusts the luma.
	auto y_of = [&](uint16_t p) { return palette != nullptr ? int(palette[p >> 8] & 0xff) : int(p >> 8); };
	if (yuv_format == D3DFMT_A8R8G8B8)
	{
		uint32_t *out = reinterpret_cast<uint32_t *>(dst) + xborder;
		// Two pixels share one chroma pair: Cb comes from the first and Cr from the second.
		for (int x = 0; x + 1 < width; x += 2)
		{
			int cb = src[x] & 0xff, cr = src[x + 1] & 0xff;
			out[x] = yuv_to_argb(y_of(src[x]), cb, cr);
			out[x + 1] = yuv_to_argb(y_of(src[x + 1]), cb, cr);
		}
		// The last pixel of an odd width has no partner to supply Cr, so the neutral value 0x80 is
		// used.
		if (width & 1)
			out[width - 1] = yuv_to_argb(y_of(src[width - 1]), src[width - 1] & 0xff, 0x80);
		for (int i = 0; i < xborder; i++)
		{
			out[-1 - i] = out[0];
			out[width + i] = out[width - 1];
		}
		return;
	}
	uint16_t *out = reinterpret_cast<uint16_t *>(dst) + xborder;
	// Repacks one pixel. YUY2 wants luma in the low byte, so 0x5080 becomes 0x8050; UYVY has the
	// order of the source and passes through.
	auto put = [&](uint16_t p) -> uint16_t {
		if (yuv_format == D3DFMT_YUY2)
			return palette != nullptr ? uint16_t((p << 8) | (palette[p >> 8] & 0xffff))
			                          : uint16_t((p >> 8) | (p << 8));
		// For UYVY the luma is looked up in the palette's second half, from 0x100, whose entries
		// have to hold it already shifted to the high byte.
		return palette != nullptr ? uint16_t((p & 0xff) | (palette[0x100 + (p >> 8)] & 0xffff)) : p;
	};
	for (int x = 0; x < width; x++)
		out[x] = put(src[x]);
	// Copying just the edge pixel would break the alternation of Cb and Cr, so whole pairs are
	// built. Narrower rows are left out, since src[1] and src[width - 2] are read.
	if (xborder != 0 && width >= 2)
	{
		// left: the first pair's Y0 with Cb, then with Cr; right: the last
		// pair's Y1 with Cb, then with Cr
		uint16_t y0 = src[0] & 0xff00, y1 = src[width - 1] & 0xff00;
		uint16_t cb = src[0] & 0xff, cr = src[1] & 0xff;
		uint16_t lcb = src[width - 2] & 0xff, lcr = src[width - 1] & 0xff;
		out[-2] = put(uint16_t(y0 | cb));
		out[-1] = put(uint16_t(y0 | cr));
		out[width] = put(uint16_t(y1 | lcb));
		out[width + 1] = put(uint16_t(y1 | lcr));
	}
}

// Enlarges the uploaded pixels into final_texture, by StretchRect from a surface or by drawing a
// quad from a texture. The second way opens its own scene and uses the shared vertex buffer, so it
// must not run inside the main scene or while primitives are queued.
void prescale(d3d_info *info, texture_info *texture)
{
	const d3d_device_ops &dev = d3d_interface->device_ops;
	d3d_surface *target;
	HRESULT result = d3d_interface->texture_ops.get_surface_level(texture->final_texture, 0, &target);
	if (result != D3D_OK)
	{
		verbose_error("texture get_surface_level", result);
		return;
	}
	// The border is enlarged with the picture, so the coordinates computed for the unscaled size
	// stay valid for the final texture.
	const int width = 2 * texture->x_border + int(texture->source.width);
	const int height = 2 * texture->y_border + int(texture->source.height);
	if (texture->kind == 2)
	{
		RECT source = { 0, 0, width, height };
		RECT dest = { 0, 0, width * texture->x_prescale, height * texture->y_prescale };
		result = dev.stretch_rect(info->device, texture->d3d_surface, &source, target, &dest, D3DTEXF_POINT);
		if (result != D3D_OK)
			channel_printf_verbose("Direct3D: Error %08X during device stretct_rect call\n", uint32_t(result));
	}
	else
	{
		// The current target is remembered so it can be put back afterwards; otherwise the frame
		// would be drawn into this texture.
		d3d_surface *backbuffer = nullptr;
		result = dev.get_render_target(info->device, 0, &backbuffer);
		if (result != D3D_OK)
			verbose_error("device get_render_target", result);
		result = dev.set_render_target(info->device, 0, target);
		if (result != D3D_OK)
			verbose_error("device set_render_target", result);
		// Makes the filter and blend calls below reach the device even if the cache already holds
		// those values.
		d3d_reset_state_cache(info);
		result = dev.begin_scene(info->device);
		if (result != D3D_OK)
			verbose_error("device begin_scene", result);
		set_filter(info, 0);
		set_blendmode(info, BLEND_NONE);
		// Bound directly, because set_texture would choose the record's final_texture, which is
		// the target here.
		result = dev.set_texture(info->device, 0, texture->d3d_texture);
		if (result != D3D_OK)
			verbose_error("device set_texture", result);

		void *locked = nullptr;
		result = d3d_interface->vertex_buffer_ops.lock(info->vertex_buffer, 0, 0, &locked, D3DLOCK_DISCARD);
		if (result != D3D_OK)
			verbose_error("vertex buffer lock", result);
		else
		{
			d3d_vertex *v = static_cast<d3d_vertex *>(locked);
			const float w = float(width * texture->x_prescale), h = float(height * texture->y_prescale);
			// Only the part in use is sampled: 322 of 512 texels give u = 0.629.
			const float u = float(width) / float(texture->raw_width), vv = float(height) / float(texture->raw_height);
			// In Direct3D 9 pixel centres lie on whole coordinates, so the quad is moved by half a
			// pixel to line texels up with pixels.
			v[0] = { -0.5f, -0.5f, 0.0f, 1.0f, 0xffffffff, 0.0f, 0.0f };
			v[1] = { w - 0.5f, -0.5f, 0.0f, 1.0f, 0xffffffff, u, 0.0f };
			v[2] = { -0.5f, h - 0.5f, 0.0f, 1.0f, 0xffffffff, 0.0f, vv };
			v[3] = { w - 0.5f, h - 0.5f, 0.0f, 1.0f, 0xffffffff, u, vv };
			result = d3d_interface->vertex_buffer_ops.unlock(info->vertex_buffer);
			if (result != D3D_OK)
				verbose_error("vertex buffer unlock", result);
			// The buffer is unlocked now, so the next d3d_alloc_vertices has to lock it again.
			info->locked_vertices = nullptr;
			result = dev.set_stream_source(info->device, 0, info->vertex_buffer, sizeof(d3d_vertex));
			if (result != D3D_OK)
				verbose_error("device set_stream_source", result);
			result = dev.draw_primitive(info->device, D3DPT_TRIANGLESTRIP, 0, 2);
			if (result != D3D_OK)
				verbose_error("device draw_primitive", result);
		}
		result = dev.end_scene(info->device);
		if (result != D3D_OK)
			verbose_error("device end_scene", result);
		if (backbuffer != nullptr)
		{
			result = dev.set_render_target(info->device, 0, backbuffer);
			if (result != D3D_OK)
				verbose_error("device set_render_target", result);
			// get_render_target added a reference, which has to be given back.
			d3d_interface->surface_ops.release(backbuffer);
		}
		// The texture was bound without the cache knowing, so the cached states can't be relied on
		// any more.
		d3d_reset_state_cache(info);
	}
	d3d_interface->surface_ops.release(target);
}

} // anonymous namespace

// Converts the picture row by row into the texture or surface, fills in its border and prescales
// if there is a separate final texture. If the lock fails, the old contents stay.
void d3d_texture_set_data(d3d_info *info, texture_info *texture, const prim_texture_info *texsource, uint32_t flags)
{
	D3DLOCKED_RECT rect;
	HRESULT result;
	if (texture->kind == 2)
		result = d3d_interface->surface_ops.lock_rect(texture->d3d_surface, &rect, nullptr, D3DLOCK_DISCARD);
	else if (texture->d3d_texture != nullptr)
		result = d3d_interface->texture_ops.lock_rect(texture->d3d_texture, 0, &rect, nullptr,
		                                              texture->kind == 1 ? D3DLOCK_DISCARD : 0);
	else
		return;
	if (result != D3D_OK)
		return;

	const int format = prim_get_format(flags);
	const int width = int(texsource->width), height = int(texsource->height);
	const int rows = height + 2 * texture->y_border;
	for (int r = 0; r < rows; r++)
	{
		// Rows outside the picture repeat its first or last one. With a border of 1, r = 0 and r =
		// 1 both read source row 0.
		int srcrow = std::min(std::max(r - texture->y_border, 0), height - 1);
		// Rows are placed by the pitch the lock returned, which may be wider than the texture.
		uint8_t *dst = static_cast<uint8_t *>(rect.pBits) + size_t(r) * size_t(rect.Pitch);
		const size_t pixel = format == TEXTURE_RGB32 || format == TEXTURE_ARGB32 ? 4 : 2;
		const void *src = static_cast<const uint8_t *>(texsource->base) + size_t(srcrow) * texsource->rowpixels * pixel;
		if (format == TEXTURE_YUV16)
		{
			convert_row_yuv(dst, static_cast<const uint16_t *>(src), width, texture->x_border, info->yuv_format,
			                texsource->palette);
			continue;
		}
		// The row is left unwritten; the message is printed for each such row.
		if (format < TEXTURE_PALETTE16 || format > TEXTURE_ARGB32)
		{
			channel_printf_error("Unknown texture blendmode=%d format=%d\n", prim_get_blend(flags), format);
			continue;
		}
		uint32_t *out = reinterpret_cast<uint32_t *>(dst) + texture->x_border;
		convert_row_32(out, src, width, format, texsource->palette);
		// Repeats the edge pixels into the side borders, so that linear filtering doesn't mix in
		// unrelated texels.
		for (int i = 0; i < texture->x_border; i++)
		{
			out[-1 - i] = out[0];
			out[width + i] = out[width - 1];
		}
	}

	if (texture->kind == 2)
		result = d3d_interface->surface_ops.unlock_rect(texture->d3d_surface);
	else
		result = d3d_interface->texture_ops.unlock_rect(texture->d3d_texture, 0);
	if (result != D3D_OK)
		channel_printf_verbose("Direct3D: Error %08X during texture unlock_rect call\n", uint32_t(result));

	if (texture->d3d_texture != texture->final_texture && texture->final_texture != nullptr)
		prescale(info, texture);
}

/* ----- drawing ----- */

d3d_vertex *d3d_alloc_vertices(d3d_info *info, int numverts)
{
	// Flushes first when the request wouldn't fit, so a batch may be split between primitives but
	// not within one. The comparison is strict, so the buffer's last vertex is never handed out.
	if (info->locked_vertices != nullptr && info->vertex_count + numverts >= D3D_VERTEX_COUNT)
		d3d_flush_pending(info);
	if (info->locked_vertices == nullptr)
	{
		void *locked = nullptr;
		// Discarding lets the driver supply fresh memory while the device still reads the previous
		// batch.
		HRESULT result = d3d_interface->vertex_buffer_ops.lock(info->vertex_buffer, 0, 0, &locked, D3DLOCK_DISCARD);
		if (result != D3D_OK)
			return nullptr;
		info->locked_vertices = static_cast<d3d_vertex *>(locked);
	}
	if (info->vertex_count + numverts < D3D_VERTEX_COUNT)
	{
		d3d_vertex *vertices = &info->locked_vertices[info->vertex_count];
		info->vertex_count += numverts;
		return vertices;
	}
	// Reached when the request is too big even for an empty buffer. Callers then leave the
	// primitive out.
	return nullptr;
}

namespace {

// Records a strip of two triangles over the four vertices allocated just before. Order matters:
// d3d_flush_pending finds each polygon's vertices by adding up numverts.
void add_poly(d3d_info *info, uint32_t flags, uint32_t modmode, texture_info *texture)
{
	pending_poly &poly = info->polys[info->poly_count++];
	poly.type = D3DPT_TRIANGLESTRIP;
	poly.count = 2;
	poly.numverts = 4;
	poly.flags = flags;
	poly.modmode = modmode;
	poly.texture = texture;
}

uint32_t color_part(float value, float weight = 1.0f)
{
	// Truncates and then limits to 0 to 255: 0.5 gives 127, and values above 1 give 255.
	int v = int(value * weight * 255.0f);
	return uint32_t(v > 255 ? 255 : v < 0 ? 0 : v);
}

} // anonymous namespace

void d3d_draw_line(d3d_info *info, const render_primitive *prim)
{
	// Thinner lines are drawn half a pixel wide, so that they don't vanish.
	float width = prim->width < 0.5f ? 0.5f : prim->width;
	prim_bounds b0, b1;
	render_line_to_quad(&prim->bounds, width, &b0, &b1);
	const line_aa_step *steps = (prim->flags & PRIM_ANTIALIAS) ? line_aa_4step : line_aa_1step;
	// Draws the line once per step, each time with its own vertices and polygon; the zero weight
	// ends the loop.
	for (const line_aa_step *step = steps; step->weight != 0; step++)
	{
		d3d_vertex *v = d3d_alloc_vertices(info, 4);
		if (v == nullptr)
			return;
		v[0].x = b0.x0 + step->xoffs;
		v[0].y = b0.y0 + step->yoffs;
		v[1].x = b0.x1 + step->xoffs;
		v[1].y = b0.y1 + step->yoffs;
		v[2].x = b1.x0 + step->xoffs;
		v[2].y = b1.y0 + step->yoffs;
		v[3].x = b1.x1 + step->xoffs;
		v[3].y = b1.y1 + step->yoffs;
		// The weight scales the colour but not the alpha. At a quarter, full intensity becomes 63,
		// and the four copies add up to 252 if the blend mode adds them.
		const uint32_t color = (color_part(prim->color.a) << 24) | (color_part(prim->color.r, step->weight) << 16) |
		                       (color_part(prim->color.g, step->weight) << 8) | color_part(prim->color.b, step->weight);
		// Without the vector texture the coordinates aren't written, and the polygon is drawn with
		// no texture.
		if (info->vector_texture != nullptr)
		{
			const texture_info *t = info->vector_texture;
			v[0].u0 = t->u_start; v[0].v0 = t->v_start;
			v[1].u0 = t->u_start; v[1].v0 = t->v_stop;
			v[2].u0 = t->u_stop;  v[2].v0 = t->v_start;
			v[3].u0 = t->u_stop;  v[3].v0 = t->v_stop;
		}
		for (int i = 0; i < 4; i++)
		{
			v[i].z = 0.0f;
			v[i].rhw = 1.0f;
			v[i].color = color;
		}
		add_poly(info, prim->flags, D3DTOP_MODULATE, info->vector_texture);
	}
}

void d3d_draw_quad(d3d_info *info, const render_primitive *prim)
{
	// Null when the primitive has no matching texture or its creation failed; the quad is then
	// drawn in its plain colour.
	texture_info *texture = d3d_texture_find(info, prim);
	d3d_vertex *v = d3d_alloc_vertices(info, 4);
	if (v == nullptr)
		return;
	// The order top left, top right, bottom left, bottom right suits a triangle strip. The half
	// pixel lines texels up with pixel centres.
	v[0].x = prim->bounds.x0 - 0.5f; v[0].y = prim->bounds.y0 - 0.5f;
	v[1].x = prim->bounds.x1 - 0.5f; v[1].y = prim->bounds.y0 - 0.5f;
	v[2].x = prim->bounds.x0 - 0.5f; v[2].y = prim->bounds.y1 - 0.5f;
	v[3].x = prim->bounds.x1 - 0.5f; v[3].y = prim->bounds.y1 - 0.5f;
	if (texture != nullptr)
	{
		// Maps the primitive's 0 to 1 onto the part of the texture the picture fills, leaving out
		// border and padding. With 320 pixels in a width of 512, u = 0.5 becomes 161/512.
		const float du = texture->u_stop - texture->u_start, dv = texture->v_stop - texture->v_start;
		const prim_texcoord *coords[4] = { &prim->texcoords.tl, &prim->texcoords.tr, &prim->texcoords.bl,
			                               &prim->texcoords.br };
		for (int i = 0; i < 4; i++)
		{
			v[i].u0 = texture->u_start + du * coords[i]->u;
			v[i].v0 = texture->v_start + dv * coords[i]->v;
		}
	}

	int r = int(prim->color.r * 255.0f), g = int(prim->color.g * 255.0f), b = int(prim->color.b * 255.0f);
	int a = int(prim->color.a * 255.0f);
	uint32_t modmode = D3DTOP_MODULATE;
	// A vertex colour can't exceed 255, so brighter ones are halved or quartered and the texture
	// stage multiplies them back. A component of 1.5 is 382, stored as 191 with a factor of 2; 3.0
	// is 765, stored as 191 with a factor of 4. Untextured quads are simply limited.
	if (texture != nullptr && info->modulate2x_ok && (r > 255 || g > 255 || b > 255))
	{
		if (info->modulate4x_ok && (r > 2 * 255 || g > 2 * 255 || b > 2 * 255))
		{
			r >>= 2; g >>= 2; b >>= 2;
			modmode = D3DTOP_MODULATE4X;
		}
		else
		{
			r >>= 1; g >>= 1; b >>= 1;
			modmode = D3DTOP_MODULATE2X;
		}
	}
	auto clamp = [](int c) { return uint32_t(c > 255 ? 255 : c < 0 ? 0 : c); };
	const uint32_t color = (clamp(a) << 24) | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
	for (int i = 0; i < 4; i++)
	{
		v[i].z = 0.0f;
		v[i].rhw = 1.0f;
		v[i].color = color;
	}
	add_poly(info, prim->flags, modmode, texture);
}

// Sends the queued polygons to the device and empties the queue. Called when the buffer is full
// and at the end of a frame.
void d3d_flush_pending(d3d_info *info)
{
	// No lock means that nothing has been queued since the last flush.
	if (info->locked_vertices == nullptr)
		return;
	// Direct3D can't draw from a buffer that is locked, so this comes before the polygons.
	HRESULT result = d3d_interface->vertex_buffer_ops.unlock(info->vertex_buffer);
	if (result != D3D_OK)
		verbose_error("vertex buffer unlock", result);
	info->locked_vertices = nullptr;
	result = d3d_interface->device_ops.set_stream_source(info->device, 0, info->vertex_buffer, sizeof(d3d_vertex));
	if (result != D3D_OK)
		verbose_error("device set_stream_source", result);

	uint32_t vertnum = 0;
	for (int polynum = 0; polynum < info->poly_count; polynum++)
	{
		const pending_poly &poly = info->polys[polynum];
		set_texture(info, poly.texture);
		if (poly.texture != nullptr)
		{
			// Only screen textures follow the filter setting; artwork and the line texture use
			// point sampling.
			set_filter(info, (poly.flags & PRIM_SCREEN_TEXTURE) ? video_settings.filter : 0);
			set_wrap(info, (poly.flags & PRIM_TEXTURE_WRAP) ? 1 : 0);
			set_modmode(info, int(poly.modmode));
		}
		// Set for untextured polygons too, since they can be blended as well.
		set_blendmode(info, prim_get_blend(poly.flags));
		result = d3d_interface->device_ops.draw_primitive(info->device, poly.type, vertnum, poly.count);
		if (result != D3D_OK)
			verbose_error("device draw_primitive", result);
		vertnum += poly.numverts;
	}
	// Both counts return to 0 together, because the vertex positions are derived from the order of
	// the polygons.
	info->vertex_count = 0;
	info->poly_count = 0;
}
