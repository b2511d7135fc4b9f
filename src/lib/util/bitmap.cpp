// bitmap.cpp - bitmap allocation, views, palettes and rectangle fills.
#include "bitmap.h"
#include "palette.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

bitmap_t::bitmap_t()
	: alloc(nullptr), base(nullptr), rowpixels(0), width(0), height(0),
	  format(BITMAP_FORMAT_INVALID), bpp(0), palette(nullptr), cliprect{ 0, 0, 0, 0 }
{
}

bitmap_t::bitmap_t(int width, int height, bitmap_format format, int xslop, int yslop)
	: alloc(nullptr), base(nullptr), rowpixels(0), width(width), height(height),
	  format(format), bpp(bitmap_format_bpp(format)), palette(nullptr), cliprect{ 0, width - 1, 0, height - 1 }
{
	// A bpp of 0 marks a format the lookup does not know. Zero width or height is accepted and
	// gives an empty clip rectangle, since its maximum becomes -1.
	if (bpp == 0 || width < 0 || height < 0 || xslop < 0 || yslop < 0)
		throw std::bad_alloc();

	// rows padded to a multiple of 8 pixels; sizes checked before they can wrap
	const int64_t rowpix = (int64_t(width) + 2 * int64_t(xslop) + 7) & ~int64_t(7);
	const int64_t rows = int64_t(height) + 2 * int64_t(yslop);
	if (rowpix > INT_MAX || rows > INT_MAX || uint64_t(rowpix) * uint64_t(rows) > uint64_t(SIZE_MAX / 8))
		throw std::bad_alloc();
	rowpixels = int(rowpix);

	const size_t bytes = size_t(rows) * size_t(rowpix) * size_t(bpp) / 8;
	// calloc may return null for a zero-byte request, so at least one byte is requested and null
	// can only mean failure.
	alloc = calloc(bytes ? bytes : 1, 1);
	if (alloc == nullptr)
		throw std::bad_alloc();
	// Skips yslop whole rows and xslop pixels. Width 10 with xslop 4 gives 18 pixels, padded to
	// 24; with yslop 2 at 16 bits, pixel (0, 0) lies (4 + 2 * 24) * 2 = 104 bytes into the
	// allocation.
	base = static_cast<uint8_t *>(alloc) + (size_t(xslop) + size_t(yslop) * size_t(rowpix)) * size_t(bpp) / 8;
}

// rowpixels is taken as given, in pixels rather than bytes, and alloc stays null so the destructor
// leaves the memory to its owner.
bitmap_t::bitmap_t(void *base, int width, int height, int rowpixels, bitmap_format format)
	: alloc(nullptr), base(base), rowpixels(rowpixels), width(width), height(height),
	  format(format), bpp(bitmap_format_bpp(format)), palette(nullptr), cliprect{ 0, width - 1, 0, height - 1 }
{
	if (bpp == 0)
		throw std::bad_alloc();
}

bitmap_t::~bitmap_t()
{
	if (palette != nullptr)
		palette_release(palette);
	free(alloc);
}

bitmap_t *bitmap_create(int width, int height, bitmap_format format)
{
	return new bitmap_t(width, height, format, 0, 0);
}

bitmap_t *bitmap_create_slop(int width, int height, bitmap_format format, int xslop, int yslop)
{
	return new bitmap_t(width, height, format, xslop, yslop);
}

bitmap_t *bitmap_create_wrapped(void *base, int width, int height, int rowpixels, bitmap_format format)
{
	return new bitmap_t(base, width, height, rowpixels, format);
}

void bitmap_destroy(bitmap_t *bitmap)
{
	delete bitmap;
}

void bitmap_construct_wrapped(bitmap_t *bitmap, void *base, int width, int height, int rowpixels, bitmap_format format)
{
	const int bpp = bitmap_format_bpp(format);
	// Checked before anything is released, so a throw cannot leave the bitmap half changed.
	if (bpp == 0)
		throw std::bad_alloc();

	bitmap_set_palette(bitmap, nullptr);
	// The new base must not point into this allocation, which ends here.
	free(bitmap->alloc);
	bitmap->alloc = nullptr;
	bitmap->base = base;
	bitmap->rowpixels = rowpixels;
	bitmap->width = width;
	bitmap->height = height;
	bitmap->format = format;
	bitmap->bpp = bpp;
	bitmap->cliprect = rectangle{ 0, width - 1, 0, height - 1 };
}

void bitmap_clone_existing(bitmap_t *bitmap, const bitmap_t *srcbitmap)
{
	// Cloning onto itself would free the pixels that base still points to.
	if (bitmap == srcbitmap)
		return;
	free(bitmap->alloc);
	bitmap->alloc = nullptr;
	// Only the address is taken and alloc stays null, so the source's pixels must outlive this
	// view.
	bitmap->base = srcbitmap->base;
	bitmap->rowpixels = srcbitmap->rowpixels;
	bitmap->width = srcbitmap->width;
	bitmap->height = srcbitmap->height;
	bitmap->format = srcbitmap->format;
	bitmap->bpp = srcbitmap->bpp;
	bitmap_set_palette(bitmap, srcbitmap->palette);
	bitmap->cliprect = srcbitmap->cliprect;
}

// The bitmap holds one reference to its palette, which the destructor gives back; passing null
// just drops it.
void bitmap_set_palette(bitmap_t *bitmap, palette_obj *palette)
{
	// retain first: the new palette may be the one already held
	if (palette != nullptr)
		palette_retain(palette);
	if (bitmap->palette != nullptr)
		palette_release(bitmap->palette);
	bitmap->palette = palette;
}

// writes the first row, then copies it to the others
template <typename T>
static void fill_by_copy(const bitmap_t *bitmap, const rectangle &fill, T value)
{
	const size_t width = size_t(fill.max_x - fill.min_x + 1);
	T *first = static_cast<T *>(bitmap->base) + ptrdiff_t(fill.min_y) * bitmap->rowpixels + fill.min_x;
	for (size_t x = 0; x < width; x++)
		first[x] = value;
	T *dest = first;
	for (int32_t y = fill.min_y + 1; y <= fill.max_y; y++)
	{
		// Steps in units of T, so T must be as wide as the bitmap's pixels.
		dest += bitmap->rowpixels;
		memcpy(dest, first, width * sizeof(T));
	}
}

// every byte of the pixel value is the same
static void fill_by_bytes(const bitmap_t *bitmap, const rectangle &fill, uint8_t value)
{
	const size_t bytesperpix = size_t(bitmap->bpp / 8);
	const size_t rowbytes = size_t(fill.max_x - fill.min_x + 1) * bytesperpix;
	const ptrdiff_t pitch = ptrdiff_t(bitmap->rowpixels) * ptrdiff_t(bytesperpix);
	uint8_t *dest = static_cast<uint8_t *>(bitmap->base) + ptrdiff_t(fill.min_y) * pitch + ptrdiff_t(fill.min_x) * ptrdiff_t(bytesperpix);
	for (int32_t y = fill.min_y; y <= fill.max_y; y++, dest += pitch)
		memset(dest, value, rowbytes);
}

void bitmap_fill_rect(bitmap_t *bitmap, const rectangle *rect, uint32_t color)
{
	// A default-constructed bitmap has the clip (0, 0, 0, 0), which is one pixel and not empty, so
	// the bounds test below would not stop a write through null.
	if (bitmap->base == nullptr)
		return;

	rectangle fill = bitmap->cliprect;
	if (rect != nullptr)
	{
		if (rect->min_x > fill.min_x) fill.min_x = rect->min_x;
		if (rect->max_x < fill.max_x) fill.max_x = rect->max_x;
		if (rect->min_y > fill.min_y) fill.min_y = rect->min_y;
		if (rect->max_y < fill.max_y) fill.max_y = rect->max_y;
	}
	// The fill helpers need a non-empty rectangle: clip columns 0 to 9 against 12 to 20 leave 12
	// to 9, whose width of -2 would turn into a huge size_t.
	if (fill.min_x > fill.max_x || fill.min_y > fill.max_y)
		return;

	switch (bitmap->bpp)
	{
		case 8:
			fill_by_bytes(bitmap, fill, uint8_t(color));
			break;

		case 16:
			// Bits above the low 16 are ignored. 0x1212 can go through memset, 0x1234 cannot.
			if (uint8_t(color) == uint8_t(color >> 8))
				fill_by_bytes(bitmap, fill, uint8_t(color));
			else
				fill_by_copy<uint16_t>(bitmap, fill, uint16_t(color));
			break;

		case 32:
			// Multiplying repeats the low byte four times: 0x7f7f7f7f matches, while 0x00ffffff
			// gives 0xffffffff and takes the copying path.
			if (color == (color & 0xff) * 0x01010101u)
				fill_by_bytes(bitmap, fill, uint8_t(color));
			else
				fill_by_copy<uint32_t>(bitmap, fill, color);
			break;

		case 64:
			fill_by_copy<uint64_t>(bitmap, fill, uint64_t(color));
			break;
	}
}
