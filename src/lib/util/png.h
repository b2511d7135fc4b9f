// png.h - PNG images read into memory or into ARGB32 bitmaps, bitmaps written
// as PNG files, and MNG movies written as a sequence of PNG images.
//
// All values in the files are big-endian. Reading checks every chunk's CRC,
// inflates the image data and removes the row filters; writing uses filter 0
// and deflate level 9.
#pragma once

#include <cstdint>

struct corefile;
struct bitmap_t;

enum png_error
{
	PNGERR_NONE = 0,
	PNGERR_OUT_OF_MEMORY,          // 1
	PNGERR_UNKNOWN_FILTER,         // 2
	PNGERR_FILE_ERROR,             // 3 short write
	PNGERR_BAD_SIGNATURE,          // 4
	PNGERR_DECOMPRESS_ERROR,       // 5
	PNGERR_FILE_TRUNCATED,         // 6
	PNGERR_FILE_CORRUPT,           // 7 CRC mismatch
	PNGERR_UNKNOWN_CHUNK,          // 8 unknown critical chunk
	PNGERR_COMPRESS_ERROR,         // 9
	PNGERR_UNSUPPORTED_FORMAT      // 10
};

// one "tEXt" entry; keyword and text share one allocation
struct png_text
{
	png_text      *next;
	const char    *keyword;        // keyword, zero byte, text, zero byte
	const char    *text;
};

// An image as read, or the settings and texts of one to write. Owns all of
// its buffers; png_free releases them.
struct png_info
{
	uint8_t       *image;          // height rows of row bytes, no filter bytes
	uint32_t       width, height;
	uint32_t       xres, yres;     // from pHYs
	double         source_gamma;   // from gAMA
	uint32_t       resolution_unit;

	uint8_t        bit_depth;
	uint8_t        color_type;
	uint8_t        compression_method;
	uint8_t        filter_method;
	uint8_t        interlace_method;

	uint8_t       *palette;        // 3 bytes per entry
	uint32_t       num_palette;

	uint8_t       *trans;          // tRNS data
	uint32_t       num_trans;

	png_text      *textlist;
};

// reading
png_error png_read_file(corefile *fp, png_info *pnginfo);
// *bitmap is a new ARGB32 bitmap (free with bitmap_destroy), null on error
png_error png_read_bitmap(corefile *fp, bitmap_t **bitmap);
// bit depths 1, 2 and 4 become one byte per sample; nothing for 8 and above
png_error png_expand_buffer_8bit(png_info *pnginfo);
void png_free(png_info *pnginfo);

// writing
png_error png_add_text(png_info *pnginfo, const char *keyword, const char *text);
// pnginfo may be null; palette holds palette_length 32-bit RGB values and is
// used for 16-bit palette-index bitmaps
png_error png_write_bitmap(corefile *fp, png_info *pnginfo, const bitmap_t *bitmap, int palette_length, const uint32_t *palette);

// MNG movies: start, one frame per image, stop
png_error mng_capture_start(corefile *fp, const bitmap_t *bitmap, double rate);
png_error mng_capture_frame(corefile *fp, png_info *info, const bitmap_t *bitmap, int palette_length, const uint32_t *palette);
png_error mng_capture_stop(corefile *fp);
