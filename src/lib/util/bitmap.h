// bitmap.h - pixel buffers of one format with an optional slop border, a clip
// rectangle and an optional palette.
//
// Pixel (x, y) lies at base + y * rowpixels + x, counted in pixels of the
// bitmap's depth. Rows are padded to a multiple of 8 pixels and the slop
// border lets drawing code overrun the visible area without bounds checks.
// A bitmap either owns its pixels (alloc) or shows memory owned elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

struct palette_obj;

enum bitmap_format
{
	BITMAP_FORMAT_INVALID = 0,
	BITMAP_FORMAT_INDEXED8,              // 8-bit pixels
	BITMAP_FORMAT_INDEXED16,             // 16-bit palette indexes
	BITMAP_FORMAT_INDEXED32,             // 32-bit pixels
	BITMAP_FORMAT_INDEXED64,             // 64-bit pixels
	BITMAP_FORMAT_RGB15,                 // 5-5-5 in 16 bits
	BITMAP_FORMAT_RGB32,                 // 0x00RRGGBB
	BITMAP_FORMAT_ARGB32,                // 0xAARRGGBB
	BITMAP_FORMAT_YUY16,                 // luma/chroma pairs in 16 bits
	BITMAP_FORMAT_LAST
};

// inclusive bounds; a minimum above its maximum is empty
struct rectangle
{
	int32_t min_x, max_x;
	int32_t min_y, max_y;
};

constexpr int bitmap_format_bpp(bitmap_format format)
{
	switch (format)
	{
		case BITMAP_FORMAT_INDEXED8:    return 8;
		case BITMAP_FORMAT_INDEXED16:   return 16;
		case BITMAP_FORMAT_INDEXED32:   return 32;
		case BITMAP_FORMAT_INDEXED64:   return 64;
		case BITMAP_FORMAT_RGB15:       return 16;
		case BITMAP_FORMAT_RGB32:       return 32;
		case BITMAP_FORMAT_ARGB32:      return 32;
		case BITMAP_FORMAT_YUY16:       return 16;
		default:                        return 0;
	}
}

struct bitmap_t
{
	// empty: no memory, format invalid, clip (0, 0, 0, 0)
	bitmap_t();
	// zero-filled pixels; std::bad_alloc for an invalid format or size, or no memory
	bitmap_t(int width, int height, bitmap_format format, int xslop = 0, int yslop = 0);
	// a view of memory owned elsewhere; std::bad_alloc for an invalid format
	bitmap_t(void *base, int width, int height, int rowpixels, bitmap_format format);
	~bitmap_t();

	bitmap_t(const bitmap_t &) = delete;
	bitmap_t &operator=(const bitmap_t &) = delete;

	void          *alloc;                // owned pixel memory, or null
	void          *base;                 // pixel (0, 0)
	int            rowpixels;            // pixels from one row to the next
	int            width;
	int            height;
	bitmap_format  format;
	int            bpp;                  // bits per pixel
	palette_obj   *palette;              // counted reference, or null
	rectangle      cliprect;
};

// std::bad_alloc as for the constructors; the object is freed first
bitmap_t *bitmap_create(int width, int height, bitmap_format format);
bitmap_t *bitmap_create_slop(int width, int height, bitmap_format format, int xslop, int yslop);
bitmap_t *bitmap_create_wrapped(void *base, int width, int height, int rowpixels, bitmap_format format);
void bitmap_destroy(bitmap_t *bitmap);

// turns an existing bitmap into a view of other memory; its own pixels and
// palette reference go, and it is left unchanged when the format is invalid
void bitmap_construct_wrapped(bitmap_t *bitmap, void *base, int width, int height, int rowpixels, bitmap_format format);

// makes bitmap a view of srcbitmap's pixels, with its own palette reference
void bitmap_clone_existing(bitmap_t *bitmap, const bitmap_t *srcbitmap);

void bitmap_set_palette(bitmap_t *bitmap, palette_obj *palette);

// fills rect (null: everything) within the clip rectangle with a pixel value
// of the bitmap's depth (64-bit pixels get the value zero-extended)
void bitmap_fill_rect(bitmap_t *bitmap, const rectangle *rect, uint32_t color);

// pixel addresses
inline uint8_t *bitmap_addr8(const bitmap_t *bitmap, int y, int x)
{
	return static_cast<uint8_t *>(bitmap->base) + ptrdiff_t(y) * bitmap->rowpixels + x;
}
inline uint16_t *bitmap_addr16(const bitmap_t *bitmap, int y, int x)
{
	return static_cast<uint16_t *>(bitmap->base) + ptrdiff_t(y) * bitmap->rowpixels + x;
}
inline uint32_t *bitmap_addr32(const bitmap_t *bitmap, int y, int x)
{
	return static_cast<uint32_t *>(bitmap->base) + ptrdiff_t(y) * bitmap->rowpixels + x;
}
inline uint64_t *bitmap_addr64(const bitmap_t *bitmap, int y, int x)
{
	return static_cast<uint64_t *>(bitmap->base) + ptrdiff_t(y) * bitmap->rowpixels + x;
}
