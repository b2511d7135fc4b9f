// drawdd.h - the DirectDraw renderer: each frame drawn by the software
// rasteriser into an off-screen surface (or a memory buffer when the frame
// reads what it draws over), then blitted into the window or the screen.
#pragma once

#include "osd/host/hostddraw.h"

#include <cstdint>

struct _win_window_info;
typedef _win_window_info win_window_info;
struct _win_monitor_info;
struct win_renderer_ops;

struct _dd_info
{
	GUID                adapter_guid;
	GUID *              adapter;
	uint32_t            mode_width, mode_height, mode_refresh;
	int32_t             outer_clear_frames;
	int32_t             blit_width, blit_height;
	RECT                last_dest;
	host_ddraw *        ddraw;
	host_ddraw_surface *primary;
	host_ddraw_surface *back;
	host_ddraw_surface *blit;
	host_ddraw_clipper *clipper;
	host_ddraw_gamma *  gamma_control;
	DDSURFACEDESC2      primary_desc;
	DDSURFACEDESC2      blit_desc;
	DDSURFACEDESC2      desktop_mode;
	DDCAPS              hal_caps;
	DDCAPS              hel_caps;
	uint8_t *           mem_buffer;
	uint32_t            mem_buffer_size;
};
typedef _dd_info dd_info;

struct dd_adapter_search
{
	_win_monitor_info *monitor;
	GUID               guid;
	GUID *             guid_ptr;
	int                found;
};

struct dd_mode_search
{
	win_window_info *window;
	int32_t          minimum_width, minimum_height;
	int32_t          target_width, target_height;
	double           target_refresh;
	float            best_score;
};

int drawdd_init(win_renderer_ops *ops);

// The renderer's parts, for tests.
int      dd_configure_adapter(win_window_info *window);
void     dd_pick_mode(win_window_info *window);
int      dd_create_device(win_window_info *window);
void     dd_delete_device(win_window_info *window);
int      dd_create_surfaces(win_window_info *window);
void     dd_delete_surfaces(win_window_info *window);
void     dd_compute_blit_size(win_window_info *window);
uint32_t dd_mode_score_callback(DDSURFACEDESC2 *desc, void *context);
int      dd_adapter_enum_callback(GUID *guid, const char *description, const char *name, void *context,
                                  host_monitor monitor);
