// drawd3d.h - the Direct3D 9 renderer: per-window device and display mode,
// textures converted from the render primitives' sources (with prescaling on
// the device), and each frame's primitives drawn as batched triangle strips
// through one dynamic vertex buffer. Every call goes through the interface
// layer (d3dintf.h).
#pragma once

#include "emu/render.h"
#include "osd/windows/d3dintf.h"

#include <cstdint>

struct bitmap_t;
struct _win_window_info;
typedef _win_window_info win_window_info;
struct win_renderer_ops;

const int D3D_VERTEX_COUNT = 8192;
const int D3D_POLY_COUNT = D3D_VERTEX_COUNT / 3;

// One vertex: D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1.
struct d3d_vertex
{
	float    x, y, z, rhw;
	uint32_t color;
	float    u0, v0;
};
static_assert(sizeof(d3d_vertex) == 28, "the vertex format is 28 bytes");

struct _texture_info
{
	_texture_info *   next;
	uint32_t          hash;
	uint32_t          flags;
	prim_texture_info source;
	float             u_start, u_stop, v_start, v_stop;
	int               raw_width, raw_height;
	int               kind;            // 0 plain texture, 1 dynamic texture, 2 offscreen surface
	int               x_border, y_border;
	int               x_prescale, y_prescale;
	host_d3d9_texture *d3d_texture;    // the source (kinds 0 and 1)
	host_d3d9_surface *d3d_surface;    // the source (kind 2)
	host_d3d9_texture *final_texture;  // what the drawing samples
};
typedef _texture_info texture_info;

struct pending_poly
{
	uint32_t      type;
	uint32_t      count;
	uint32_t      numverts;
	uint32_t      flags;
	uint32_t      modmode;
	texture_info *texture;
};

struct _d3d_info
{
	int                    adapter_index;
	int                    width, height;
	int                    refresh_hz;
	int                    create_failures;
	d3d_device *           device;
	int                    gamma_supported;
	d3d_present_parameters present_params;
	D3DDISPLAYMODE         desktop_mode;
	uint32_t               back_format;
	d3d_vertex_buffer *    vertex_buffer;
	d3d_vertex *           locked_vertices;
	int                    vertex_count;
	pending_poly           polys[D3D_POLY_COUNT];
	int                    poly_count;
	texture_info *         textures;
	int                    dynamic_textures;
	int                    stretch_rect_ok;
	int                    modulate2x_ok, modulate4x_ok;
	uint32_t               screen_format;
	uint32_t               yuv_format;
	uint32_t               texture_caps;
	uint32_t               max_texture_aspect, max_texture_width, max_texture_height;
	texture_info *         cur_texture;
	int                    cur_blend_enable, cur_blend_op, cur_src_blend, cur_dst_blend;
	int                    cur_filter, cur_wrap;
	int                    cur_modulation;
	bitmap_t *             vector_bitmap;
	texture_info *         vector_texture;
	win_window_info *      window;
};
typedef _d3d_info d3d_info;

// The process-wide interface record, or null.
extern _d3d *d3d_interface;

int drawd3d_init(win_renderer_ops *ops);

// The renderer's parts, for the window code and tests.
int      d3d_config_adapter(win_window_info *window);
void     d3d_pick_best_mode(win_window_info *window);
int      d3d_device_create(win_window_info *window);
int      d3d_device_create_resources(d3d_info *info);
void     d3d_device_delete_resources(d3d_info *info);
void     d3d_reset_state_cache(d3d_info *info);
void     d3d_compute_gamma_ramp(float brightness, float contrast, float gamma, D3DGAMMARAMP *ramp);
texture_info *d3d_texture_find(d3d_info *info, const render_primitive *prim);
texture_info *d3d_texture_create(d3d_info *info, const prim_texture_info *texsource, uint32_t flags);
void     d3d_texture_set_data(d3d_info *info, texture_info *texture, const prim_texture_info *texsource, uint32_t flags);
void     d3d_texture_compute_size(d3d_info *info, int texwidth, int texheight, texture_info *texture);
uint32_t yuv_to_argb(int y, int cb, int cr);
d3d_vertex *d3d_alloc_vertices(d3d_info *info, int numverts);
void     d3d_draw_line(d3d_info *info, const render_primitive *prim);
void     d3d_draw_quad(d3d_info *info, const render_primitive *prim);
void     d3d_flush_pending(d3d_info *info);
