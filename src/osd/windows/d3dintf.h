// d3dintf.h - the Direct3D interface layer: one record with the Direct3D 9
// object, the library it came from and five tables of plain operations, one
// per kind of object the Direct3D renderer uses. Each operation forwards to
// one Direct3D 9 call and returns its result unchanged.
#pragma once

#include "osd/host/hostd3d9.h"

#include <cstdint>

// Declares the record that d3d9_create_interface hands out and the function tables inside it. The
// names for devices, surfaces, textures and vertex buffers are plain aliases of the host types, so
// a pointer obtained through one table goes into another without a cast. A device comes from
// d3d_ops.create_device, its resources come from device_ops, and each is given up through the
// release entry of its own table. The release in d3d_ops comes last, since it also lets the
// library go and frees the record.
typedef host_d3d9_device        d3d_device;
typedef host_d3d9_surface       d3d_surface;
typedef host_d3d9_texture       d3d_texture;
typedef host_d3d9_vertex_buffer d3d_vertex_buffer;
struct _d3d;

// D3DADAPTER_IDENTIFIER9 without its device name.
struct d3d_adapter_identifier
{
	// The get_adapter_identifier wrapper copies exactly this many bytes out of Direct3D's string,
	// so the length is tied to Direct3D's.
	char     driver[512];
	char     description[512];
	// Windows packs a file version into four 16-bit parts, highest first: 0x0006000E000A1234 is
	// 6.14.10.4660.
	int64_t  driver_version;
	uint32_t vendor_id, device_id, subsys_id, revision;
	// The bytes of a GUID as they lie in memory.
	uint8_t  device_identifier[16];
	uint32_t whql_level;
};

// The 14 fields of D3DPRESENT_PARAMETERS, in their order.
struct d3d_present_parameters
{
	uint32_t back_buffer_width, back_buffer_height, back_buffer_format, back_buffer_count;
	uint32_t multisample_type, multisample_quality, swap_effect;
	void *   device_window;
	// These hold Windows BOOL values, where 0 is false and anything else is true.
	int      windowed, enable_auto_depth_stencil;
	uint32_t auto_depth_stencil_format, flags, full_screen_refresh_rate_hz, presentation_interval;
};

// The capability words get_caps_dword answers.
enum d3d_caps_query
{
	// The get_caps_dword wrapper has one case for each of these names. A new name needs a case
	// there, or the query leaves its output untouched.
	CAPS_PRESENTATION_INTERVALS = 0,
	CAPS_CAPS2,
	CAPS_DEV_CAPS,
	CAPS_SRCBLEND_CAPS,
	CAPS_DSTBLEND_CAPS,
	CAPS_TEXTURE_CAPS,
	CAPS_TEXTURE_FILTER_CAPS,
	CAPS_TEXTURE_ADDRESS_CAPS,
	CAPS_TEXTURE_OP_CAPS,
	CAPS_MAX_TEXTURE_ASPECT,
	CAPS_MAX_TEXTURE_WIDTH,
	CAPS_MAX_TEXTURE_HEIGHT,
	CAPS_STRETCH_RECT_FILTER
};

// Calls that need the Direct3D object and therefore take the record. The table is filled by
// position, so a new member goes into the same place here and in d3d9_create_interface.
struct d3d_interface_ops
{
	HRESULT (*check_device_format)(_d3d *d3d, uint32_t adapter, uint32_t devtype, uint32_t adapter_format,
	                               uint32_t usage, uint32_t resource_type, uint32_t format);
	HRESULT (*check_device_type)(_d3d *d3d, uint32_t adapter, uint32_t devtype, uint32_t format,
	                             uint32_t back_format, int windowed);
	// The values in params are not changed by the call.
	HRESULT (*create_device)(_d3d *d3d, uint32_t adapter, uint32_t devtype, void *focus, uint32_t behaviour,
	                         d3d_present_parameters *params, d3d_device **device);
	HRESULT (*enum_adapter_modes)(_d3d *d3d, uint32_t adapter, uint32_t format, uint32_t index, D3DDISPLAYMODE *mode);
	uint32_t (*get_adapter_count)(_d3d *d3d);
	HRESULT (*get_adapter_display_mode)(_d3d *d3d, uint32_t adapter, D3DDISPLAYMODE *mode);
	HRESULT (*get_adapter_identifier)(_d3d *d3d, uint32_t adapter, uint32_t flags, d3d_adapter_identifier *identifier);
	uint32_t (*get_adapter_mode_count)(_d3d *d3d, uint32_t adapter, uint32_t format);
	void *(*get_adapter_monitor)(_d3d *d3d, uint32_t adapter);
	HRESULT (*get_caps_dword)(_d3d *d3d, uint32_t adapter, uint32_t devtype, d3d_caps_query query, uint32_t *value);
	// Also frees the record passed in; d3d must not be used after it, whatever count is returned.
	uint32_t (*release)(_d3d *d3d);
};

// Calls on a device. device_table in the source file lists its functions in exactly this order.
struct d3d_device_ops
{
	HRESULT (*begin_scene)(d3d_device *dev);
	HRESULT (*clear)(d3d_device *dev, uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t color, float z,
	                 uint32_t stencil);
	HRESULT (*create_offscreen_plain_surface)(d3d_device *dev, uint32_t width, uint32_t height, uint32_t format,
	                                          uint32_t pool, d3d_surface **surface);
	HRESULT (*create_texture)(d3d_device *dev, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
	                          uint32_t format, uint32_t pool, d3d_texture **texture);
	HRESULT (*create_vertex_buffer)(d3d_device *dev, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
	                                d3d_vertex_buffer **buffer);
	HRESULT (*draw_primitive)(d3d_device *dev, uint32_t type, uint32_t start, uint32_t count);
	HRESULT (*end_scene)(d3d_device *dev);
	HRESULT (*get_raster_status)(d3d_device *dev, D3DRASTER_STATUS *status);
	HRESULT (*get_render_target)(d3d_device *dev, uint32_t index, d3d_surface **surface);
	// Nonzero flags send the call through the swap chain; with 0 it goes to the device.
	HRESULT (*present)(d3d_device *dev, const RECT *source, const RECT *dest, void *override_window,
	                   const void *dirty, uint32_t flags);
	uint32_t (*release)(d3d_device *dev);
	HRESULT (*reset)(d3d_device *dev, d3d_present_parameters *params);
	void (*set_gamma_ramp)(d3d_device *dev, uint32_t flags, const D3DGAMMARAMP *ramp);
	HRESULT (*set_render_state)(d3d_device *dev, uint32_t state, uint32_t value);
	HRESULT (*set_render_target)(d3d_device *dev, uint32_t index, d3d_surface *surface);
	HRESULT (*set_stream_source)(d3d_device *dev, uint32_t number, d3d_vertex_buffer *vbuf, uint32_t stride);
	HRESULT (*set_texture)(d3d_device *dev, uint32_t stage, d3d_texture *texture);
	// Takes the Direct3D 8 state numbers; 13 to 21 are turned into sampler states.
	HRESULT (*set_texture_stage_state)(d3d_device *dev, uint32_t stage, uint32_t state, uint32_t value);
	HRESULT (*set_vertex_format)(d3d_device *dev, uint32_t format);
	HRESULT (*stretch_rect)(d3d_device *dev, d3d_surface *source, const RECT *srcrect, d3d_surface *dest,
	                        const RECT *dstrect, uint32_t filter);
	HRESULT (*test_cooperative_level)(d3d_device *dev);
};

// A lock has to be matched by unlock_rect. The pointer in locked is good only between the two, and
// rows lie its Pitch apart, which may be more than the width in bytes.
struct d3d_surface_ops
{
	HRESULT (*lock_rect)(d3d_surface *surf, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
	uint32_t (*release)(d3d_surface *surf);
	HRESULT (*unlock_rect)(d3d_surface *surf);
};

// Locking works on one mip level at a time, and the unlock has to name the same level.
struct d3d_texture_ops
{
	HRESULT (*get_surface_level)(d3d_texture *tex, uint32_t level, d3d_surface **surface);
	HRESULT (*lock_rect)(d3d_texture *tex, uint32_t level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
	uint32_t (*release)(d3d_texture *tex);
	HRESULT (*unlock_rect)(d3d_texture *tex, uint32_t level);
};

struct d3d_vertex_buffer_ops
{
	HRESULT (*lock)(d3d_vertex_buffer *vbuf, uint32_t offset, uint32_t size, void **data, uint32_t flags);
	uint32_t (*release)(d3d_vertex_buffer *vbuf);
	HRESULT (*unlock)(d3d_vertex_buffer *vbuf);
};

// The tables are held by value, so one pointer to this record gives access to the operations of
// each kind of object.
struct _d3d
{
	// Set to 9 by d3d9_create_interface.
	int                   version;
	host_d3d9 *           d3d_object;
	// Kept so that release can let the library go after the object.
	void *                library;
	d3d_interface_ops     d3d_ops;
	d3d_device_ops        device_ops;
	d3d_surface_ops       surface_ops;
	d3d_texture_ops       texture_ops;
	d3d_vertex_buffer_ops vertex_buffer_ops;
};

// Loads Direct3D 9 and builds the record; null (with a verbose message) when
// it is not available.
_d3d *d3d9_create_interface();
