// drawgdi.h - the GDI renderer: each window's primitive list drawn by the
// software rasteriser into a 32-bit memory bitmap the size of the client
// area, copied to the window one to one. Its start (drawgdi_init) is in
// window.h with the other renderers'.
#pragma once

#include <cstdint>

struct _win_window_info;
struct primitive_list;

struct gdi_bitmap_header
{
	uint32_t size;           // 40
	int32_t  width;          // the buffer's pitch in pixels
	int32_t  height;         // minus the client height: rows top-down
	uint16_t planes;         // 1
	uint16_t bit_count;      // 32
	uint32_t compression;    // 0: plain pixels
	uint32_t image_size;
	int32_t  x_pels_per_meter;
	int32_t  y_pels_per_meter;
	uint32_t colors_used;
	uint32_t colors_important;
};

struct gdi_bitmap_info
{
	gdi_bitmap_header header;
	uint32_t          colors[256];   // unused at 32 bits per pixel
};

// The renderer's record of one window (its renderer_data).
struct _gdi_info
{
	gdi_bitmap_info bminfo;
	uint32_t *      bmdata;   // xrgb8888 pixels; null until the first draw
	uint32_t        bmsize;   // bytes of bmdata
};
typedef _gdi_info gdi_info;

// Bounds the window's target to the client area (with the monitor's pixel
// aspect) and returns its next list; the null renderer builds its lists so
// too.
primitive_list *drawgdi_window_get_primitives(_win_window_info *window);
