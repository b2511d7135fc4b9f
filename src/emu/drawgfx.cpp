// drawgfx.cpp - graphics elements, their blitters and the bitmap copies.
//
// Every blitter is one template: a pixel operation (opaque, transparent pen,
// raw pen, transparency mask, drawing-mode table, alpha) instantiated per
// destination depth, with or without a priority bitmap, per horizontal
// direction and for packed or unpacked sources, so that the inner loops hold
// nothing but the operation itself. The members only reduce the code and
// colour, take the pen-usage shortcuts and pick the instantiation.
#include "emu/drawgfx.h"

#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

/* ----- elements ----- */

namespace {

// Takes a 64-bit count so that callers can multiply sizes without wrapping; the narrowing to the
// pool's 32-bit count happens here, after the range check, and a count that is too large throws
// std::bad_alloc.
template<typename T>
T *pool_array(running_machine *machine, uint64_t count, bool clear)
{
	// one entry at least: an element may have no characters
	if (count == 0)
		count = 1;
	// Keeps the byte size, not just the count, within 32 bits: for uint32_t entries the limit is
	// 0x3fffffff.
	if (count > UINT32_MAX / sizeof(T))
		throw std::bad_alloc();
	return clear ? resource_pool_alloc_array_clear<T>(machine, uint32_t(count), __FILE__, __LINE__)
	             : resource_pool_alloc_array<T>(machine, uint32_t(count), __FILE__, __LINE__);
}

// The marker in the first plane offset means that the source bytes are used in place as pixels.
// The other fields then change meaning: yoffset[0] is the length of a row in bits, and nothing is
// decoded.
bool layout_is_raw(const gfx_layout *gl)
{
	return gl->planeoffset[0] == GFX_RAW_LAYOUT;
}

// The element's own copy of an offset table of count entries: inline below
// 32 entries, else an owned array (also made when the layout has none, so
// that decoding never reads past the 32 inline entries).
const uint32_t *copy_offsets(running_machine *machine, const uint32_t *ext, uint32_t *inline_table, uint32_t count)
{
	// A null return tells the caller that the inline table holds the offsets; gfx_element_decode
	// picks the external table only when the pointer is set.
	if (count < MAX_GFX_SIZE)
	{
		if (ext != nullptr)
			std::memcpy(inline_table, ext, count * sizeof(uint32_t));
		return nullptr;
	}
	// With no external table, 32 entries already lie in the inline table that came with the layout
	// copy. The same count from an external table still gets an array of its own.
	if (ext == nullptr && count == MAX_GFX_SIZE)
		return nullptr;
	// Cleared, so that when only the 32 inline entries are copied, the ones after them read as
	// offset 0.
	uint32_t *table = pool_array<uint32_t>(machine, count, true);
	if (ext != nullptr)
		std::memcpy(table, ext, count * sizeof(uint32_t));
	else
		std::memcpy(table, inline_table, MAX_GFX_SIZE * sizeof(uint32_t));
	// The array belongs to the element from here on; gfx_element_free gives it back to the pool.
	return table;
}

// Turns an offset given as a fraction of the region into a plain bit offset. For a region of
// 0x100000 bits, 1/2 plus an offset of 4 gives 0x80004; a value that is not a fraction passes
// through unchanged.
uint32_t resolve_fraction(uint32_t value, uint32_t length_bits)
{
	if (!GFX_IS_FRACTION(value))
		return value;
	const uint32_t den = GFX_FRACTION_DEN(value);
	// A zero denominator would divide by zero, so only the offset part counts.
	if (den == 0)
		return GFX_FRACTION_OFFSET(value);
	return GFX_FRACTION_OFFSET(value) + (GFX_FRACTION_NUM(value) * length_bits) / den;
}

} // namespace

// Builds an element without decoding any character: each one starts dirty, and gfx_element_decode
// fills it in later. The layout must already be resolved, with total a plain count and no
// fractions left in its offsets, as gfx_init_elements leaves it.
gfx_element *gfx_element_alloc(running_machine *machine, const gfx_layout *gl, const uint8_t *srcdata,
                               uint32_t total_colors, uint32_t color_base)
{
	// Checked before the first allocation, so a refused layout leaves nothing behind in the pool.
	if (gl->planes > MAX_GFX_PLANES)
		throw emu_fatalerror("gfx_element_alloc: %d planes in a layout (at most %d)", gl->planes, MAX_GFX_PLANES);

	gfx_element *gfx = resource_pool_alloc_clear<gfx_element>(machine, __FILE__, __LINE__);
	gfx->width = gfx->full_width = gl->width;
	gfx->height = gfx->full_height = gl->height;
	gfx->char_count = gl->total;
	gfx->color_base = color_base;
	// Pens per colour, which is also the distance between two colours' first pens: with 4 planes
	// both are 16, so colour 3 starts 48 pens after color_base.
	gfx->color_depth = gfx->color_step = uint16_t(1u << gl->planes);
	gfx->color_count = total_colors;
	gfx->source = srcdata;
	gfx->machine = machine;
	// This copy still points at the caller's external tables, which gfx_init_elements keeps on its
	// stack. The next two assignments must replace both pointers, or the element would outlive the
	// tables it uses.
	gfx->layout = *gl;

	gfx->layout.ext_xoffset = copy_offsets(machine, gl->ext_xoffset, gfx->layout.xoffset, gl->width);
	gfx->layout.ext_yoffset = copy_offsets(machine, gl->ext_yoffset, gfx->layout.yoffset, gl->height);

	// Pen usage is one bit a pen in a 32-bit word, so it exists only up to 5 planes. Deeper
	// elements have a null table, and usage_of then offers no shortcut.
	if (gfx->color_depth <= 32)
		gfx->pen_usage = pool_array<uint32_t>(machine, gfx->char_count, true);
	// Left uncleared because the next line sets each byte to 1, which marks all the characters as
	// not yet decoded.
	gfx->dirty = pool_array<uint8_t>(machine, gfx->char_count, false);
	std::memset(gfx->dirty, 1, gfx->char_count);

	if (layout_is_raw(gl))
	{
		// The row length is stored in bits: a 16 pixel row at 4 bits a pixel is 64 bits, so the
		// stride is 8 bytes.
		gfx->row_stride = (gl->ext_yoffset != nullptr ? gl->ext_yoffset[0] : gl->yoffset[0]) / 8;
		gfx->char_stride = gl->charincrement / 8;
		// Tells gfx_element_free to leave the pixels alone, since they are the source data itself.
		gfx->flags = GFX_PIXELS_NOT_OWNED;
		if (gl->planes <= 4)
			gfx->flags |= GFX_PACKED_4BPP;
		// The cast drops const only to fit the field; gfx_element_decode does not write pixels for
		// a raw layout.
		gfx->pixels = const_cast<uint8_t *>(srcdata);
	}
	else
	{
		gfx->row_stride = gfx->full_width;
		gfx->char_stride = uint32_t(gfx->full_width) * gfx->full_height;
		// One byte a pixel whatever the number of planes. The product is formed in 64 bits so that
		// pool_array sees the true size and can refuse it.
		gfx->pixels = pool_array<uint8_t>(machine, uint64_t(gfx->char_stride) * gfx->char_count, false);
	}
	return gfx;
}

// Fills machine->gfx from the configuration's table, stopping at the first entry without a layout.
// Each layout is copied, scaled and resolved against its region's length before gfx_element_alloc
// sees it, so the configuration's own tables stay unchanged.
void gfx_init_elements(running_machine *machine)
{
	const gfx_decode_entry *info = machine->config->gfxdecodeinfo;
	if (info == nullptr)
		return;

	for (int slot = 0; slot < MAX_GFX_ELEMENTS && info[slot].layout != nullptr; slot++)
	{
		const gfx_decode_entry &entry = info[slot];
		const gfx_layout *source_layout = entry.layout;
		uint32_t region_length = 0;
		const uint8_t *base = nullptr;
		// An entry without a region keeps a null base and a length of 0. Planar characters then
		// decode to pen 0 throughout, because gfx_element_decode skips its plane loop for a null
		// source.
		if (entry.region != nullptr)
		{
			region_length = memory_region_size(machine, entry.region);
			base = memory_region_base(machine, entry.region);
		}
		const uint32_t length_bits = region_length * 8;
		// A scale of 0 in the table means unscaled, as 1 does.
		const uint32_t xscale = entry.x_scale ? entry.x_scale : 1;
		const uint32_t yscale = entry.y_scale ? entry.y_scale : 1;
		const bool raw = layout_is_raw(source_layout);

		const uint32_t width = uint32_t(source_layout->width) * xscale;
		const uint32_t height = uint32_t(source_layout->height) * yscale;
		// Must come before the offset tables below are filled, since they have MAX_ABS_GFX_SIZE
		// entries and are indexed up to the scaled size.
		if (width > MAX_ABS_GFX_SIZE || height > MAX_ABS_GFX_SIZE)
			throw emu_fatalerror("gfx_init_elements: gfx[%d] is %ux%u pixels when scaled (at most %d)", slot, width,
			                     height, MAX_ABS_GFX_SIZE);
		// Scaling works by repeating entries of the offset tables, and raw pixels are drawn
		// straight from the source without those tables.
		if (raw && (xscale != 1 || yscale != 1))
			throw emu_fatalerror("gfx_init_elements: gfx[%d] scales a raw layout", slot);

		gfx_layout gl = *source_layout;
		uint32_t xoffs[MAX_ABS_GFX_SIZE] = {}, yoffs[MAX_ABS_GFX_SIZE] = {};
		// The inline entries go in first and an external table then overwrites them, so both kinds
		// of layout continue with one full-size table.
		std::memcpy(xoffs, gl.xoffset, sizeof(gl.xoffset));
		std::memcpy(yoffs, gl.yoffset, sizeof(gl.yoffset));
		if (gl.ext_xoffset != nullptr)
			std::memcpy(xoffs, gl.ext_xoffset, gl.width * sizeof(uint32_t));
		if (gl.ext_yoffset != nullptr)
			std::memcpy(yoffs, gl.ext_yoffset, gl.height * sizeof(uint32_t));
		gl.ext_xoffset = xoffs;
		gl.ext_yoffset = yoffs;

		// each source pixel and row repeated scale times
		for (int32_t j = int32_t(width) - 1; j >= 0 && xscale > 1; j--)
			xoffs[j] = xoffs[uint32_t(j) / xscale];
		// Both loops run downwards because they expand the table in place: entry j reads entry j /
		// scale, which is not yet overwritten. With 8 rows and a scale of 2, entries 15 and 14
		// take entry 7, and so on down to 1 and 0, which take entry 0.
		for (int32_t j = int32_t(height) - 1; j >= 0 && yscale > 1; j--)
			yoffs[j] = yoffs[uint32_t(j) / yscale];

		uint32_t total = gl.total;
		if (GFX_IS_FRACTION(total))
		{
			// A fractional total means a share of the characters the region can hold. With 0x10000
			// bytes (524288 bits) and 256 bits a character there are 2048, so 1/2 gives 1024. A
			// zero increment or denominator gives no characters instead of a division by zero.
			const uint32_t den = GFX_FRACTION_DEN(total);
			total = (gl.charincrement == 0 || den == 0) ? 0
			                                            : (length_bits / gl.charincrement) * GFX_FRACTION_NUM(total) / den;
		}

		if (raw)
		{
			// the last byte of the last character stays inside the region
			const uint32_t rowbits = source_layout->yoffset[0];
			// Drops characters from the end until the last one fits the region. It may reach 0,
			// and pool_array then still allocates one entry for each table.
			while (total != 0)
			{
				// Offset of the last byte used. With a start of 0, 1024 bits a character, 64 bits
				// a row and 16 rows, character 15 ends at 15 * 128 + 128 - 1 = 2047, so 16
				// characters just fit a region of 2048 bytes.
				const uint32_t last = entry.start + ((gl.charincrement * (total - 1)) >> 3) + ((rowbits * height) >> 3) - 1;
				if (int32_t(last) < int32_t(region_length))
					break;
				total--;
			}
		}
		else
		{
			// Planar layouts only: in a raw one planeoffset[0] is the marker and yoffset[0] the
			// row length, so neither may be resolved as an offset.
			for (uint32_t p = 0; p < gl.planes && p < MAX_GFX_PLANES; p++)
				gl.planeoffset[p] = resolve_fraction(gl.planeoffset[p], length_bits);
			for (uint32_t j = 0; j < width; j++)
				xoffs[j] = resolve_fraction(xoffs[j], length_bits);
			for (uint32_t j = 0; j < height; j++)
				yoffs[j] = resolve_fraction(yoffs[j], length_bits);
		}

		// The layout copy now describes the scaled characters, so the element's size, strides and
		// offset tables all come from the same numbers.
		gl.total = total;
		gl.width = uint16_t(width);
		gl.height = uint16_t(height);
		// The slot is the entry's place in the table, so drivers find an element by the position
		// of its entry. The stack tables in gl are copied during this call.
		machine->gfx[slot] = gfx_element_alloc(machine, &gl, base != nullptr ? base + entry.start : nullptr,
		                                       entry.color_count, entry.color_base);
	}
}

// Turns one character's planar source bits into a byte a pixel, records which pens it uses and
// marks it clean. The element is const here, but the pixel, usage and dirty arrays it points to
// are written.
void gfx_element_decode(const gfx_element *gfx, uint32_t code)
{
	// A code past the end is ignored rather than wrapped; the drawing members wrap theirs in
	// reduce before they ask for the data.
	if (code >= gfx->char_count)
		return;
	const gfx_layout &gl = gfx->layout;
	// With no pixels there is nothing to decode, but the character is still marked clean so that
	// it does not keep asking to be decoded.
	if (gfx->pixels == nullptr)
	{
		gfx->dirty[code] = 0;
		return;
	}
	// Widened before the multiplication, as the offset into a large element could pass 32 bits.
	uint8_t *out = gfx->pixels + size_t(code) * gfx->char_stride;

	if (!layout_is_raw(&gl))
	{
		// The planes are ORed in one after another, so bits left by an earlier decode must go
		// first.
		std::memset(out, 0, gfx->char_stride);
		const uint8_t *src = gfx->source;
		const uint32_t *xoffs = gl.ext_xoffset != nullptr ? gl.ext_xoffset : gl.xoffset;
		const uint32_t *yoffs = gl.ext_yoffset != nullptr ? gl.ext_yoffset : gl.yoffset;
		for (uint32_t plane = 0; plane < gl.planes && src != nullptr; plane++)
		{
			// The first plane supplies the highest bit of the pen: with 4 planes, plane 0 sets 8
			// and plane 3 sets 1.
			const uint8_t planebit = uint8_t(1u << (gl.planes - 1 - plane));
			// All source offsets are in bits: the character's start, plus the plane's, the row's
			// and the column's offsets.
			const uint32_t planebase = code * gl.charincrement + gl.planeoffset[plane];
			for (uint32_t y = 0; y < gfx->full_height; y++)
			{
				const uint32_t rowbase = planebase + yoffs[y];
				uint8_t *dp = out + y * gfx->row_stride;
				for (uint32_t x = 0; x < gfx->full_width; x++)
				{
					const uint32_t bit = rowbase + xoffs[x];
					// Bits count from the top of each byte: bit 10 is in byte 1 under mask 0x20.
					if (src[bit >> 3] & (0x80 >> (bit & 7)))
						dp[x] |= planebit;
				}
			}
		}
	}

	if (gfx->pen_usage != nullptr)
	{
		// One bit for each pen found: a character of pens 0, 3 and 15 gives 0x8009. The scan reads
		// the finished pixels, so it serves raw elements as well.
		uint32_t usage = 0;
		const uint8_t *row = out;
		for (uint32_t y = 0; y < gfx->full_height; y++, row += gfx->row_stride)
		{
			// Packed rows hold two pixels a byte, hence half the width. In the unpacked loop the &
			// 31 keeps the shift inside the 32-bit word.
			if (gfx->flags & GFX_PACKED_4BPP)
				for (uint32_t x = 0; x < gfx->full_width / 2u; x++)
					usage |= (1u << (row[x] >> 4)) | (1u << (row[x] & 15));
			else
				for (uint32_t x = 0; x < gfx->full_width; x++)
					usage |= 1u << (row[x] & 31);
		}
		gfx->pen_usage[code] = usage;
	}
	// Set last, after the usage is stored, because usage_of relies on the usage word as soon as
	// the character is clean.
	gfx->dirty[code] = 0;
}

// Releases what gfx_element_alloc made. An element from gfx_element_build_temporary must not come
// here: its dirty byte is a shared static and its pixels are the caller's.
void gfx_element_free(gfx_element *gfx)
{
	if (gfx == nullptr)
		return;
	running_machine *machine = gfx->machine;
	resource_pool_remove(machine, const_cast<uint32_t *>(gfx->layout.ext_xoffset));
	resource_pool_remove(machine, const_cast<uint32_t *>(gfx->layout.ext_yoffset));
	resource_pool_remove(machine, gfx->pen_usage);
	resource_pool_remove(machine, gfx->dirty);
	// Raw elements draw from the source data, which the element does not own.
	if (!(gfx->flags & GFX_PIXELS_NOT_OWNED))
		resource_pool_remove(machine, gfx->pixels);
	// The element goes last, since its fields name the other allocations.
	resource_pool_remove(machine, gfx);
}

// Makes a one-character element around pixels the caller already has, in a record the caller
// supplies. Nothing is allocated, so base must stay valid while the element is drawn. Pen usage
// stays null, which makes usage_of answer USAGE_MIXED.
void gfx_element_build_temporary(gfx_element *gfx, running_machine *machine, uint8_t *base, uint32_t width,
                                 uint32_t height, uint32_t rowbytes, uint32_t color_base, uint32_t color_granularity,
                                 uint32_t flags)
{
	// One byte shared by the temporary elements, reset to clean on each build.
	static uint8_t not_dirty;
	not_dirty = 0;

	std::memset(static_cast<void *>(gfx), 0, sizeof(*gfx));
	gfx->width = gfx->full_width = uint16_t(width);
	gfx->height = gfx->full_height = uint16_t(height);
	gfx->flags = uint8_t(flags);
	gfx->char_count = 1;
	gfx->color_base = color_base;
	gfx->color_depth = gfx->color_step = uint16_t(color_granularity);
	const uint32_t total = machine->config != nullptr ? machine->config->total_colors : 0;
	// The whole colours left after color_base: 1024 pens, a base of 256 and 16 pens a colour give
	// 48. The guards avoid a division by zero and an unsigned wrap. With 0 colours reduce refuses
	// the members that use pens, while the raw ones still draw.
	gfx->color_count = (color_granularity != 0 && total > color_base) ? (total - color_base) / color_granularity : 0;
	gfx->pixels = base;
	gfx->source = base;
	gfx->row_stride = rowbytes;
	// Marks character 0 as already decoded: the pixels are ready, and the zeroed layout describes
	// no planes to decode them from.
	gfx->dirty = &not_dirty;
	gfx->machine = machine;
}

/* ----- priority bitmaps ----- */

void gfx_priority_bitmap_fit(bitmap_t *priority, int32_t width, int32_t height)
{
	// Only ever grows, and leaves a record without its own alloc at its size; draw_clip then cuts
	// the draw to what is there.
	if (priority == nullptr || (width <= priority->width && height <= priority->height) || priority->alloc == nullptr)
		return;

	// a new buffer with the old bytes, then the old record takes it over
	bitmap_t grown(std::max(width, priority->width), std::max(height, priority->height), priority->format);
	// Copied row by row because the new buffer may have a different row length.
	for (int32_t y = 0; y < priority->height; y++)
		std::memcpy(bitmap_addr8(&grown, y, 0), bitmap_addr8(priority, y, 0), size_t(priority->width) * priority->bpp / 8);
	// After the swaps grown holds the old buffer and the record keeps its address. Pointers to the
	// record therefore stay good, but pixel addresses taken before the call do not lead into the
	// new buffer.
	std::swap(priority->alloc, grown.alloc);
	std::swap(priority->base, grown.base);
	std::swap(priority->rowpixels, grown.rowpixels);
	std::swap(priority->width, grown.width);
	std::swap(priority->height, grown.height);
	std::swap(priority->cliprect, grown.cliprect);
}

/* ----- blitters ----- */

// The members' own steps are folded into each member, so that a call costs
// one frame and the operation's loop.
#define ALWAYS_INLINE inline DRUX_ALWAYS_INLINE

namespace {

// Bit n of the mask hides pixels whose priority is n. The & 31 drops the 0x80 shadow mark, so with
// mask 4 both 0x02 and 0x82 count as priority 2 and are hidden.
inline bool priority_hides(uint32_t pmask, uint8_t pri)
{
	return (pmask >> (pri & 31)) & 1;
}

// A 32-bit pixel's 15-bit colour, the index of the shadow tables.
inline uint32_t rgb32_to_rgb15(uint32_t d)
{
	// Keeps the top five bits of each 8-bit component: 0xff8040 becomes 0x7e08.
	return ((d >> 9) & 0x7c00) | ((d >> 6) & 0x03e0) | ((d >> 3) & 0x001f);
}

// Operations that test the source pixel and compute the new destination
// pixel; the priority form writes only where the mask allows and marks 31.
template<class Derived>
struct simple_op
{
	template<typename T>
	void apply(T &d, uint32_t s) const
	{
		// The derived operation is known at compile time, so test and value can be inlined into
		// the pixel loops without a virtual call.
		const Derived &op = static_cast<const Derived &>(*this);
		if (op.test(s))
			d = T(op.template value<T>(d, s));
	}
	template<typename T>
	void apply_pri(T &d, uint8_t &p, uint32_t s, uint32_t pmask) const
	{
		const Derived &op = static_cast<const Derived &>(*this);
		if (op.test(s))
		{
			if (!priority_hides(pmask, p))
				d = T(op.template value<T>(d, s));
			// Marked even when the pixel was hidden. With bit 31 that draw adds to the mask, the
			// first character to cover a pixel claims it, and later priority draws cannot show
			// through where it was hidden.
			p = 31;
		}
	}
};

// Looks the pixel up in the colour's pens. Used when pens are not palette indexes; otherwise
// do_opaque takes op_offset.
struct op_opaque : simple_op<op_opaque>
{
	const uint32_t *pens;
	explicit op_opaque(const uint32_t *p) : pens(p) {}
	bool test(uint32_t) const { return true; }
	template<typename T> uint32_t value(T, uint32_t s) const { return pens[s]; }
};

struct op_transpen : simple_op<op_transpen>
{
	const uint32_t *pens;
	uint32_t        transpen;
	op_transpen(const uint32_t *p, uint32_t t) : pens(p), transpen(t) {}
	// Compares the source pixel, not the colour it maps to, so another pen of the same colour is
	// still drawn.
	bool test(uint32_t s) const { return s != transpen; }
	template<typename T> uint32_t value(T, uint32_t s) const { return pens[s]; }
};

struct op_transmask : simple_op<op_transmask>
{
	const uint32_t *pens;
	uint32_t        transmask;
	op_transmask(const uint32_t *p, uint32_t m) : pens(p), transmask(m) {}
	// The mask can only name pens 0 to 31, so higher pens are drawn; testing that first also keeps
	// the shift in range. A mask of 0x8001 leaves out pens 0 and 15.
	bool test(uint32_t s) const { return s >= 32 || !((transmask >> s) & 1); }
	template<typename T> uint32_t value(T, uint32_t s) const { return pens[s]; }
};

struct op_alpha : simple_op<op_alpha>
{
	const uint32_t *pens;
	uint32_t        transpen;
	uint8_t         alpha;
	op_alpha(const uint32_t *p, uint32_t t, uint32_t a) : pens(p), transpen(t), alpha(uint8_t(a)) {}
	bool test(uint32_t s) const { return s != transpen; }
	template<typename T> uint32_t value(T d, uint32_t s) const
	{
		// The destination's pixel size picks the blend: 15-bit colour for 16-bit pixels, 32-bit
		// colour otherwise. The pens must hold colours in the same format.
		return sizeof(T) == 2 ? alpha_blend_rgb15(d, pens[s], alpha) : alpha_blend_rgb32(d, pens[s], alpha);
	}
};

// The pen is a base plus the pixel: the raw members' colour, or the
// colour's first pen when pens are palette indexes (pen i is i). Rows of
// 16-bit pixels go eight at a time.
struct op_offset : simple_op<op_offset>
{
	uint32_t base;
	explicit op_offset(uint32_t b) : base(b) {}
	bool test(uint32_t) const { return true; }
	template<typename T> uint32_t value(T, uint32_t s) const { return base + s; }
#ifdef __SSE2__
	// The addition wraps at 16 bits, just as value does when its result is cut to a 16-bit pixel,
	// so both paths give the same pixels. The destination argument is there only to match
	// op_offset_transpen.
	__m128i pixels(__m128i s, __m128i) const { return _mm_add_epi16(s, _mm_set1_epi16(int16_t(base))); }
#endif
};

struct op_offset_transpen : simple_op<op_offset_transpen>
{
	uint32_t base;
	uint32_t transpen;
	op_offset_transpen(uint32_t b, uint32_t t) : base(b), transpen(t) {}
	bool test(uint32_t s) const { return s != transpen; }
	template<typename T> uint32_t value(T, uint32_t s) const { return base + s; }
#ifdef __SSE2__
	// a pen above 0xffff matches no pixel
	__m128i pixels(__m128i s, __m128i d) const
	{
		// Without the range test the cast would cut a pen such as 0x10000 to 0 and leave out pen
		// 0.
		const __m128i clear = transpen > 0xffff ? _mm_setzero_si128() : _mm_cmpeq_epi16(s, _mm_set1_epi16(int16_t(transpen)));
		const __m128i drawn = _mm_add_epi16(s, _mm_set1_epi16(int16_t(base)));
		// Selects by lane: where clear is all ones the old destination stays, elsewhere the new
		// pen goes in.
		return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, drawn));
	}
#endif
};

// Names the operations that offer pixels(), which need only an addition and a comparison. The
// others read tables for each pixel and stay with the scalar loops.
template<typename OP> struct has_rows16 : std::false_type {};
template<> struct has_rows16<op_offset> : std::true_type {};
template<> struct has_rows16<op_offset_transpen> : std::true_type {};

#ifdef __SSE2__
// Eight source bytes as 16-bit values, in drawing order.
template<int DIR>
inline __m128i load8(const uint8_t *s, int32_t i)
{
	// Loads exactly eight bytes, so it reads nothing beyond the pixels about to be drawn.
	if (DIR == 1)
		return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(s + i)), _mm_setzero_si128());
	// Backwards, pixels i to i + 7 lie at s - i down to s - i - 7, so the load starts at the
	// lowest address and the order is turned round afterwards.
	const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(s - i - 7)), _mm_setzero_si128());
	// The two 0x1b shuffles reverse each half and 0x4e swaps the halves: 0 1 2 3 4 5 6 7 becomes 3
	// 2 1 0 7 6 5 4, then 7 6 5 4 3 2 1 0.
	return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1b), 0x1b), 0x4e);
}
#endif

template<typename T>
inline T shadow_of(T d, const uint32_t *shadow)
{
	// A 16-bit pixel indexes the table directly, so the table needs an entry for each value the
	// destination can hold. A 32-bit pixel is first reduced to 15 bits, which needs 32768 entries.
	return T(sizeof(T) == 2 ? shadow[d] : shadow[rgb32_to_rgb15(d)]);
}

// Stands apart from simple_op because a pixel has three outcomes: left out, drawn from the pens,
// or turned into the shadow of what is already there.
struct op_table
{
	const uint32_t *pens;
	const uint8_t * table;
	const uint32_t *shadow;
	op_table(const uint32_t *p, const uint8_t *t, const uint32_t *s) : pens(p), table(t), shadow(s) {}

	template<typename T>
	void apply(T &d, uint32_t s) const
	{
		// The mode is looked up by source pixel, so the table needs an entry for each pen the
		// character may use. A mode other than none or source counts as shadow.
		const uint8_t mode = table[s];
		if (mode == DRAWMODE_SOURCE)
			d = T(pens[s]);
		else if (mode != DRAWMODE_NONE)
			d = shadow_of(d, shadow);
	}
	template<typename T>
	void apply_pri(T &d, uint8_t &p, uint32_t s, uint32_t pmask) const
	{
		const uint8_t mode = table[s];
		if (mode == DRAWMODE_SOURCE)
		{
			if (!priority_hides(pmask, p))
				d = T(pens[s]);
			// As in simple_op, a drawn or hidden source pixel claims its place for later priority
			// draws.
			p = 31;
		}
		else if (mode != DRAWMODE_NONE && !(p & 0x80) && !priority_hides(pmask, p))
		{
			d = shadow_of(d, shadow);
			// Marks the pixel as shaded while its priority stays in the low bits: 2 becomes 0x82.
			// Overlapping shadows therefore darken a pixel once, not once each.
			p |= 0x80;
		}
	}
};

// The drawn part of a character window of w x h pixels at (x, y).
struct span
{
	int32_t x0, y0;      // first destination pixel
	int32_t w, h;        // pixels drawn
	// Pixels cut off at the left and top, counted in destination direction. Flipped draws subtract
	// them from the far end of the source.
	int32_t skipx, skipy;
};

// Cuts a window to an inclusive clip and returns false when nothing is left. For x = -3, a width
// of 8 and a clip of 0 to 319 it gives skipx 3, x0 0 and a width of 5.
inline bool clip_window(const rectangle &c, int32_t x, int32_t y, uint32_t w, uint32_t h, span &s)
{
	if (w == 0 || h == 0)
		return false;
	// In 64 bits, so that a window placed near the largest coordinate does not overflow.
	const int64_t right = int64_t(x) + w - 1, bottom = int64_t(y) + h - 1;
	if (x > c.max_x || right < c.min_x || y > c.max_y || bottom < c.min_y)
		return false;
	s.skipx = x < c.min_x ? c.min_x - x : 0;
	s.skipy = y < c.min_y ? c.min_y - y : 0;
	s.x0 = x + s.skipx;
	s.y0 = y + s.skipy;
	s.w = int32_t(std::min<int64_t>(right, c.max_x) - s.x0 + 1);
	s.h = int32_t(std::min<int64_t>(bottom, c.max_y) - s.y0 + 1);
	return true;
}

template<typename T>
inline T *pixel_addr(const bitmap_t *bitmap, int32_t y, int32_t x)
{
	// rowpixels counts pixels, not bytes, so T must match the bitmap's depth.
	return static_cast<T *>(bitmap->base) + ptrdiff_t(y) * bitmap->rowpixels + x;
}

// Picks the operation's form at compile time. Without PRI the priority pointer is not touched and
// may be null.
template<typename T, bool PRI, typename OP>
inline void put(T &d, uint8_t *p, uint32_t s, uint32_t pmask, const OP &op)
{
	if constexpr (PRI)
		op.apply_pri(d, *p, s, pmask);
	else
		op.apply(d, s);
}

// Rows of an unzoomed draw; DIR is the source column step.
template<typename T, bool PRI, int DIR, bool PACKED, typename OP>
void draw_rows(bitmap_t *dest, bitmap_t *pri, const span &sp, const uint8_t *srow, ptrdiff_t rowstep, int32_t col,
               uint32_t pmask, const OP op)
{
	// the bitmaps' fields are read once: the stores below could alias them
	T *d = pixel_addr<T>(dest, sp.y0, sp.x0);
	const ptrdiff_t dstride = dest->rowpixels;
	// Without a priority bitmap the pointer is null and its stride 0, so the loop can step it
	// without a separate case.
	uint8_t *p = PRI ? pixel_addr<uint8_t>(pri, sp.y0, sp.x0) : nullptr;
	const ptrdiff_t pstride = PRI ? pri->rowpixels : 0;
#ifdef __SSE2__
	// whole rows of eight, the common character width, one step each
	if constexpr (!PRI && !PACKED && sizeof(T) == 2 && has_rows16<OP>::value)
		if (sp.w == 8)
		{
			for (int32_t y = 0; y < sp.h; y++, srow += rowstep, d += dstride)
			{
				__m128i *dv = reinterpret_cast<__m128i *>(d);
				// All eight destination pixels are stored again, and the operation puts back the
				// old value where the source is transparent.
				_mm_storeu_si128(dv, op.pixels(load8<DIR>(srow + col, 0), _mm_loadu_si128(dv)));
			}
			return;
		}
#endif
	for (int32_t y = 0; y < sp.h; y++, srow += rowstep, d += dstride, p += pstride)
	{
		if constexpr (!PACKED)
		{
			const uint8_t *s = srow + col;
			int32_t i = 0;
#ifdef __SSE2__
			// The loops below share i and hand on the remainder: where this one applies, a width
			// of 15 is drawn as 8, then 4, then 3 single pixels.
			if constexpr (!PRI && sizeof(T) == 2 && has_rows16<OP>::value)
				for (; i + 8 <= sp.w; i += 8)
				{
					__m128i *dv = reinterpret_cast<__m128i *>(d + i);
					_mm_storeu_si128(dv, op.pixels(load8<DIR>(s, i), _mm_loadu_si128(dv)));
				}
#endif
			if constexpr (!PRI)
			{
				// four pixels through registers: one load and one store of
				// the destination, whatever the operation leaves out
				for (; i + 4 <= sp.w; i += 4)
				{
					T quad[4];
					std::memcpy(quad, d + i, sizeof(quad));
					op.apply(quad[0], s[DIR * (i + 0)]);
					op.apply(quad[1], s[DIR * (i + 1)]);
					op.apply(quad[2], s[DIR * (i + 2)]);
					op.apply(quad[3], s[DIR * (i + 3)]);
					std::memcpy(d + i, quad, sizeof(quad));
				}
			}
			else
				for (; i + 4 <= sp.w; i += 4)
				{
					// Each pixel goes straight to memory together with its priority byte, unlike
					// the form without priority above.
					op.apply_pri(d[i + 0], p[i + 0], s[DIR * (i + 0)], pmask);
					op.apply_pri(d[i + 1], p[i + 1], s[DIR * (i + 1)], pmask);
					op.apply_pri(d[i + 2], p[i + 2], s[DIR * (i + 2)], pmask);
					op.apply_pri(d[i + 3], p[i + 3], s[DIR * (i + 3)], pmask);
				}
			for (; i < sp.w; i++)
				put<T, PRI>(d[i], p + (PRI ? i : 0), s[DIR * i], pmask, op);
		}
		else
		{
			// Two pixels share a byte, with the even column in the low four bits: column 5 is the
			// high half of byte 2.
			int32_t c = col;
			for (int32_t i = 0; i < sp.w; i++, c += DIR)
				put<T, PRI>(d[i], p + (PRI ? i : 0), (srow[c >> 1] >> ((c & 1) << 2)) & 15, pmask, op);
		}
	}
}

// Finds the first source pixel and the row step, then picks the direction and packing once for the
// whole character, so that draw_rows does not test them for each pixel.
template<typename T, bool PRI, typename OP>
void draw_plain(bitmap_t *dest, const rectangle &c, const gfx_element *gfx, uint32_t code, int flipx, int flipy,
                int32_t x, int32_t y, bitmap_t *pri, uint32_t pmask, const OP &op)
{
	span sp;
	if (!clip_window(c, x, y, gfx->width, gfx->height, sp))
		return;
	const uint8_t *src = gfx_element_get_data(gfx, code);
	// The first source column drawn. With a width of 8 and 3 pixels cut at the left, a flipped
	// draw starts at column 4 and walks down to 0.
	const int32_t col = flipx ? gfx->width - 1 - sp.skipx : sp.skipx;
	const int32_t row = flipy ? gfx->height - 1 - sp.skipy : sp.skipy;
	// Converted to a signed type before the negation: row_stride is unsigned, and negating it as
	// it is would give a large positive step on a 64-bit host.
	const ptrdiff_t rowstep = flipy ? -ptrdiff_t(gfx->row_stride) : ptrdiff_t(gfx->row_stride);
	const uint8_t *srow = src + ptrdiff_t(row) * gfx->row_stride;
	const bool packed = gfx->flags & GFX_PACKED_4BPP;
	if (!packed)
	{
		if (!flipx)
			draw_rows<T, PRI, 1, false>(dest, pri, sp, srow, rowstep, col, pmask, op);
		else
			draw_rows<T, PRI, -1, false>(dest, pri, sp, srow, rowstep, col, pmask, op);
	}
	else
	{
		if (!flipx)
			draw_rows<T, PRI, 1, true>(dest, pri, sp, srow, rowstep, col, pmask, op);
		else
			draw_rows<T, PRI, -1, true>(dest, pri, sp, srow, rowstep, col, pmask, op);
	}
}

template<typename T, bool PRI, bool PACKED, typename OP>
void draw_zoom_rows(bitmap_t *dest, bitmap_t *pri, const span &sp, const uint8_t *src, uint32_t row_stride,
                    int32_t sx0, int32_t sy0, int32_t dx, int32_t dy, uint32_t pmask, const OP op)
{
	int32_t sy = sy0;
	T *d = pixel_addr<T>(dest, sp.y0, sp.x0);
	const ptrdiff_t dstride = dest->rowpixels;
	uint8_t *p = PRI ? pixel_addr<uint8_t>(pri, sp.y0, sp.x0) : nullptr;
	const ptrdiff_t pstride = PRI ? pri->rowpixels : 0;
	for (int32_t y = 0; y < sp.h; y++, sy += dy, d += dstride, p += pstride)
	{
		// Source positions have 16 fraction bits, so the shift gives the whole row. Rows repeat
		// when dy is below 0x10000 and are skipped when it is above.
		const uint8_t *srow = src + ptrdiff_t(sy >> 16) * row_stride;
		int32_t sx = sx0;
		for (int32_t i = 0; i < sp.w; i++, sx += dx)
		{
			// The packed form takes byte and half from the position in one go: for sx = 0x58000,
			// column 5, sx >> 17 is byte 2 and bit 16 becomes a shift of 4, the high half.
			const uint32_t s = PACKED ? (srow[sx >> 17] >> ((sx >> 14) & 4)) & 15 : srow[sx >> 16];
			put<T, PRI>(d[i], p + (PRI ? i : 0), s, pmask, op);
		}
	}
}

template<typename T, bool PRI, typename OP>
void draw_zoom(bitmap_t *dest, const rectangle &c, const gfx_element *gfx, uint32_t code, int flipx, int flipy,
               int32_t x, int32_t y, uint32_t scalex, uint32_t scaley, bitmap_t *pri, uint32_t pmask, const OP &op)
{
	// Size on screen, rounded to the nearest pixel: 15 rows at scale 0x8000 are 7.5 and become 8.
	// A character that rounds to nothing is not drawn, which also keeps the divisions below from
	// dividing by zero.
	const uint32_t dh = (scaley * gfx->height + 0x8000) >> 16;
	const uint32_t dw = (scalex * gfx->width + 0x8000) >> 16;
	if (dw == 0 || dh == 0)
		return;
	// Source step for each destination pixel, rounded down: 16 pixels drawn as 24 give 0xaaaa.
	// Rounding down keeps the last position, 23 * 0xaaaa, within source pixel 15.
	int32_t dx = int32_t((uint32_t(gfx->width) << 16) / dw);
	int32_t dy = int32_t((uint32_t(gfx->height) << 16) / dh);
	span sp;
	if (!clip_window(c, x, y, dw, dh, sp))
		return;
	// The pixels cut by the clip still count as steps, so a partly hidden character shows the same
	// pixels as a whole one.
	int32_t sx0 = int32_t(uint32_t(sp.skipx) * uint32_t(dx));
	int32_t sy0 = int32_t(uint32_t(sp.skipy) * uint32_t(dy));
	if (flipx)
	{
		// Starts at the last step's position and goes back, so a flipped draw samples the same
		// source columns in reverse order. It needs the positive dx, hence the negation
		// afterwards.
		sx0 = int32_t((dw - 1) * uint32_t(dx) - uint32_t(sx0));
		dx = -dx;
	}
	if (flipy)
	{
		sy0 = int32_t((dh - 1) * uint32_t(dy) - uint32_t(sy0));
		dy = -dy;
	}
	const uint8_t *src = gfx_element_get_data(gfx, code);
	if (gfx->flags & GFX_PACKED_4BPP)
		draw_zoom_rows<T, PRI, true>(dest, pri, sp, src, gfx->row_stride, sx0, sy0, dx, dy, pmask, op);
	else
		draw_zoom_rows<T, PRI, false>(dest, pri, sp, src, gfx->row_stride, sx0, sy0, dx, dy, pmask, op);
}

// The clip of a draw; a priority draw also stays inside its priority
// bitmap, which first grows to the destination's size where it can.
ALWAYS_INLINE bool draw_clip(const bitmap_t *dest, const rectangle *clip, bitmap_t *pri, bool use_pri, rectangle &c)
{
	// A clip given by the caller is not cut to the destination here, so it must already lie inside
	// it.
	c = clip != nullptr ? *clip : dest->cliprect;
	if (use_pri)
	{
		if (pri == nullptr)
			return false;
		// Grown before its size is used below; the other order would cut the draw to the old size.
		gfx_priority_bitmap_fit(pri, dest->width, dest->height);
		c.min_x = std::max(c.min_x, 0);
		c.min_y = std::max(c.min_y, 0);
		c.max_x = std::min(c.max_x, pri->width - 1);
		c.max_y = std::min(c.max_y, pri->height - 1);
	}
	return c.min_x <= c.max_x && c.min_y <= c.max_y;
}

// One call's geometry, shared by the members.
struct draw_args
{
	bitmap_t *         dest;
	const rectangle *  clip;
	const gfx_element *gfx;
	uint32_t           code;
	int                flipx, flipy;
	int32_t            x, y;
	uint32_t           scalex, scaley;   // 0x10000 both: unzoomed
	bitmap_t *         pri;
	uint32_t           pmask;
	bool               use_pri;          // a priority member: draws nothing without pri
};

template<bool PRI, typename OP>
void draw(const draw_args &a, const OP &op)
{
	rectangle c;
	if (!draw_clip(a.dest, a.clip, a.pri, PRI, c))
		return;
	// Bit 31 is added whatever the caller's mask, because the operations mark covered pixels with
	// 31. Without it later characters could be drawn over earlier ones in the same priority pass.
	const uint32_t pmask = a.pmask | 0x80000000u;
	const bool zoom = a.scalex != 0x10000 || a.scaley != 0x10000;
	// Only 16 and 32-bit destinations are drawn; any other depth is left untouched.
	if (a.dest->bpp == 16)
	{
		if (zoom)
			draw_zoom<uint16_t, PRI>(a.dest, c, a.gfx, a.code, a.flipx, a.flipy, a.x, a.y, a.scalex, a.scaley, a.pri, pmask, op);
		else
			draw_plain<uint16_t, PRI>(a.dest, c, a.gfx, a.code, a.flipx, a.flipy, a.x, a.y, a.pri, pmask, op);
	}
	else if (a.dest->bpp == 32)
	{
		if (zoom)
			draw_zoom<uint32_t, PRI>(a.dest, c, a.gfx, a.code, a.flipx, a.flipy, a.x, a.y, a.scalex, a.scaley, a.pri, pmask, op);
		else
			draw_plain<uint32_t, PRI>(a.dest, c, a.gfx, a.code, a.flipx, a.flipy, a.x, a.y, a.pri, pmask, op);
	}
}

// Turns the run-time flag into a template argument once a call, which keeps the test out of the
// pixel loops.
template<typename OP>
void draw_any(const draw_args &a, const OP &op)
{
	if (a.use_pri)
		draw<true>(a, op);
	else
		draw<false>(a, op);
}

// Reduces the code (and the colour) and finds the colour's pens; false when
// the element cannot be drawn.
ALWAYS_INLINE bool reduce(draw_args &a, uint32_t &color, bool colors, const uint32_t **pens)
{
	const gfx_element *gfx = a.gfx;
	// An element without characters would make the modulo below divide by zero.
	if (gfx->char_count == 0)
		return false;
	// Codes wrap round: 260 in an element of 256 characters draws character 4. The comparison
	// spares the usual in-range code a division.
	if (a.code >= gfx->char_count)
		a.code %= gfx->char_count;
	// The raw members add their colour directly to the pixels, so they need no pens and may pass a
	// null pens pointer.
	if (!colors)
		return true;
	if (gfx->color_count == 0 || gfx->machine == nullptr || gfx->machine->pens == nullptr)
		return false;
	if (color >= gfx->color_count)
		color %= gfx->color_count;
	*pens = gfx->machine->pens + gfx->color_base + gfx->color_step * color;
	return true;
}

// USAGE_MIXED is also the answer when nothing is known, since testing each pixel is right for any
// character.
enum usage_class { USAGE_MIXED, USAGE_EMPTY, USAGE_OPAQUE };

// What a clean character's pen usage says about the transparent pens.
ALWAYS_INLINE usage_class usage_of(const gfx_element *gfx, uint32_t code, uint32_t transmask)
{
	// The usage of a dirty character is stale or not yet recorded. The code must already be
	// reduced, as it indexes both arrays.
	if (gfx->pen_usage == nullptr || gfx->dirty[code])
		return USAGE_MIXED;
	// With pen 0 transparent (mask 1), usage 0x1 is empty, 0x8 is opaque and 0x9 is mixed.
	const uint32_t usage = gfx->pen_usage[code];
	if ((usage & ~transmask) == 0)
		return USAGE_EMPTY;
	if ((usage & transmask) == 0)
		return USAGE_OPAQUE;
	return USAGE_MIXED;
}

// The transparent pen as a mask; pens of 32 and above take no shortcut.
bool pen_mask(uint32_t transpen, uint32_t *mask)
{
	// A shift by 32 or more is undefined, and the usage word has no bit for such a pen anyway.
	if (transpen >= 32)
		return false;
	*mask = 1u << transpen;
	return true;
}

// For the members without priority: the scale defaults to 1:1 and use_pri is false.
draw_args make_args(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, int flipx,
                    int flipy, int32_t x, int32_t y, uint32_t scalex = 0x10000, uint32_t scaley = 0x10000)
{
	return draw_args{ dest, clip, gfx, code, flipx, flipy, x, y, scalex, scaley, nullptr, 0, false };
}

// For the priority members. use_pri is true even if the bitmap is null, so draw_clip then refuses
// the draw instead of falling back to one without priority.
draw_args make_args(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, int flipx,
                    int flipy, int32_t x, int32_t y, uint32_t scalex, uint32_t scaley, bitmap_t *pri, uint32_t pmask)
{
	return draw_args{ dest, clip, gfx, code, flipx, flipy, x, y, scalex, scaley, pri, pmask, true };
}

// The members, for any scale and with or without priority.

// With palette-index pens the pen of pixel s is the colour's base + s.
ALWAYS_INLINE bool identity_base(const gfx_element *gfx, const uint32_t *pens, uint32_t *base)
{
	// When the palette has a table in which entry i is i, the pens are a place in that table and
	// the distance from its start is the base. Pens at entry 0x130 turn pixel 5 into 0x135 without
	// reading the table, and op_offset can handle eight pixels at once.
	const uint32_t *identity = palette_identity_pens(gfx->machine);
	if (identity == nullptr)
		return false;
	*base = uint32_t(pens - identity);
	return true;
}

// Takes the arguments by value, so the code that reduce wraps changes only this copy.
ALWAYS_INLINE void do_opaque(draw_args a, uint32_t color)
{
	const uint32_t *pens;
	uint32_t base;
	if (!reduce(a, color, true, &pens))
		return;
	if (identity_base(a.gfx, pens, &base))
		draw_any(a, op_offset(base));
	else
		draw_any(a, op_opaque(pens));
}

ALWAYS_INLINE void do_transpen(draw_args a, uint32_t color, uint32_t transpen)
{
	// An unpacked pixel is a byte and a packed one four bits, so no pixel can equal such a pen and
	// the draw is opaque.
	if (transpen > 0xff)
		return do_opaque(a, color);
	const uint32_t *pens;
	if (!reduce(a, color, true, &pens))
		return;
	uint32_t mask;
	if (pen_mask(transpen, &mask))
	{
		const usage_class usage = usage_of(a.gfx, a.code, mask);
		if (usage == USAGE_EMPTY)
			return;
		// do_opaque reduces the code and colour again, which changes nothing as both are already
		// in range.
		if (usage == USAGE_OPAQUE)
			return do_opaque(a, color);
	}
	uint32_t base;
	if (identity_base(a.gfx, pens, &base))
		draw_any(a, op_offset_transpen(base, transpen));
	else
		draw_any(a, op_transpen(pens, transpen));
}

// The colour is added to the pixel as given: it is neither wrapped nor looked up in the palette,
// so this works for elements without colours.
ALWAYS_INLINE void do_transpen_raw(draw_args a, uint32_t color, uint32_t transpen)
{
	if (!reduce(a, color, false, nullptr))
		return;
	uint32_t mask;
	if (pen_mask(transpen, &mask) && usage_of(a.gfx, a.code, mask) == USAGE_EMPTY)
		return;
	draw_any(a, op_offset_transpen(color, transpen));
}

ALWAYS_INLINE void do_transmask(draw_args a, uint32_t color, uint32_t transmask)
{
	if (transmask == 0)
		return do_opaque(a, color);
	const uint32_t *pens;
	if (!reduce(a, color, true, &pens))
		return;
	// The mask may name several pens, and the character is skipped when it uses none outside it.
	const usage_class usage = usage_of(a.gfx, a.code, transmask);
	if (usage == USAGE_EMPTY)
		return;
	if (usage == USAGE_OPAQUE)
		return draw_any(a, op_opaque(pens));
	draw_any(a, op_transmask(pens, transmask));
}

// No usage shortcut here: the table, not a transparent pen, decides what each pixel does.
ALWAYS_INLINE void do_table(draw_args a, uint32_t color, const uint8_t *pentable, const uint32_t *shadowtable)
{
	const uint32_t *pens;
	if (reduce(a, color, true, &pens))
		draw_any(a, op_table(pens, pentable, shadowtable));
}

ALWAYS_INLINE void do_alpha(draw_args a, uint32_t color, uint32_t transpen, uint32_t alpha)
{
	// Full alpha shows only the new colour, so the cheaper draw serves. Only the low byte is
	// tested because op_alpha keeps no more than that.
	if ((alpha & 0xff) == 0xff)
		return do_transpen(a, color, transpen);
	const uint32_t *pens;
	if (!reduce(a, color, true, &pens))
		return;
	uint32_t mask;
	// Only the empty case helps: a character without transparent pixels must still be blended with
	// the destination.
	if (pen_mask(transpen, &mask) && usage_of(a.gfx, a.code, mask) == USAGE_EMPTY)
		return;
	draw_any(a, op_alpha(pens, transpen, alpha));
}

} // namespace

// The public members differ only in the arguments they pack: the name gives the do_ function, and
// the make_args overload decides whether there is a scale or a priority bitmap. Changes to drawing
// belong in the do_ functions, where each variant picks them up.
void gfx_draw_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, uint32_t color,
                     int flipx, int flipy, int32_t destx, int32_t desty)
{
	do_opaque(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color);
}

void gfx_draw_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                              uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t transpen)
{
	do_transpen(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color, transpen);
}

// color is the value added to each pixel that is drawn, not a colour number of the element.
void gfx_draw_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                  uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                  uint32_t transpen)
{
	do_transpen_raw(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color, transpen);
}

void gfx_draw_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                               uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                               uint32_t transmask)
{
	do_transmask(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color, transmask);
}

// pentable gives a drawing mode for each source pixel and shadowtable the darkened value of a
// destination pixel. Without a priority bitmap there is no shadow mark, so overlapping shadows
// darken a pixel again.
void gfx_draw_transparent_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                const uint8_t *pentable, const uint32_t *shadowtable)
{
	do_table(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color, pentable, shadowtable);
}

void gfx_draw_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, uint32_t color,
                    int flipx, int flipy, int32_t destx, int32_t desty, uint32_t transpen, uint32_t alpha)
{
	do_alpha(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty), color, transpen, alpha);
}

// Scales have 16 fraction bits: 0x20000 doubles the size, so a 16 pixel character covers 32. A
// scale of 0x10000 in both directions takes the unzoomed path.
void gfx_draw_zoom_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                          uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t scalex,
                          uint32_t scaley)
{
	do_opaque(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color);
}

void gfx_draw_zoom_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                   uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                   uint32_t scalex, uint32_t scaley, uint32_t transpen)
{
	do_transpen(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color, transpen);
}

void gfx_draw_zoom_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                       uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                       int32_t desty, uint32_t scalex, uint32_t scaley, uint32_t transpen)
{
	do_transpen_raw(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color, transpen);
}

// The pen usage belongs to the unscaled character, so the same shortcuts hold at any scale.
void gfx_draw_zoom_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                    uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                    uint32_t scalex, uint32_t scaley, uint32_t transmask)
{
	do_transmask(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color, transmask);
}

void gfx_draw_zoom_transparent_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                     uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                     uint32_t scalex, uint32_t scaley, const uint8_t *pentable,
                                     const uint32_t *shadowtable)
{
	do_table(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color, pentable,
	         shadowtable);
}

void gfx_draw_zoom_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                         uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t scalex,
                         uint32_t scaley, uint32_t transpen, uint32_t alpha)
{
	do_alpha(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley), color, transpen, alpha);
}

// The scale is passed as 1:1 explicitly, as the make_args overload with a priority bitmap has no
// defaults. The draw also writes the priority bitmap, so the order of calls decides which
// character wins a pixel.
void gfx_draw_priority_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                              uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                              bitmap_t *priority, uint32_t pmask)
{
	do_opaque(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask),
	          color);
}

void gfx_draw_priority_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                       uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                       int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transpen)
{
	do_transpen(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask),
	            color, transpen);
}

void gfx_draw_priority_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                           uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                           int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transpen)
{
	do_transpen_raw(
		make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask), color,
		transpen);
}

void gfx_draw_priority_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                        uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                        int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transmask)
{
	do_transmask(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask),
	             color, transmask);
}

// The priority bitmap also carries the shadow mark here, so characters drawn in one pass shade a
// pixel only once.
void gfx_draw_priority_pen_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                 uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                 bitmap_t *priority, uint32_t pmask, const uint8_t *pentable,
                                 const uint32_t *shadowtable)
{
	do_table(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask),
	         color, pentable, shadowtable);
}

void gfx_draw_priority_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                             uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, bitmap_t *priority,
                             uint32_t pmask, uint32_t transpen, uint32_t alpha)
{
	do_alpha(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, 0x10000, 0x10000, priority, pmask),
	         color, transpen, alpha);
}

// The priority bitmap is tested and marked in destination pixels, after scaling.
void gfx_draw_priority_zoom_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                   uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                   uint32_t scalex, uint32_t scaley, bitmap_t *priority, uint32_t pmask)
{
	do_opaque(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	          color);
}

void gfx_draw_priority_zoom_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                            uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                            int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                            uint32_t pmask, uint32_t transpen)
{
	do_transpen(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	            color, transpen);
}

void gfx_draw_zoom_priority_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                                uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                                int32_t desty, uint32_t scalex, uint32_t scaley,
                                                bitmap_t *priority, uint32_t pmask, uint32_t transpen)
{
	do_transpen_raw(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	                color, transpen);
}

void gfx_draw_priority_zoom_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                             uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                             int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                             uint32_t pmask, uint32_t transmask)
{
	do_transmask(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	             color, transmask);
}

// Scale and priority reach do_table as in the other members; the shadow mark is likewise set on
// destination pixels.
void gfx_draw_zoom_priority_pen_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                      uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                      int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                      uint32_t pmask, const uint8_t *pentable, const uint32_t *shadowtable)
{
	do_table(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	         color, pentable, shadowtable);
}

void gfx_draw_priority_zoom_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                  uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                  uint32_t scalex, uint32_t scaley, bitmap_t *priority, uint32_t pmask,
                                  uint32_t transpen, uint32_t alpha)
{
	do_alpha(make_args(dest, clip, gfx, code, flipx, flipy, destx, desty, scalex, scaley, priority, pmask),
	         color, transpen, alpha);
}

/* ----- scanlines ----- */

namespace {

// Writes a row without any clipping: x to x + length - 1 and y must lie inside the bitmap. With
// pens the source values are indexes into them; without pens they are stored as they are. A depth
// other than 16 is taken as 32.
template<typename S>
void draw_scanline(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const S *src, const uint32_t *pens)
{
	if (bitmap->bpp == 16)
	{
		uint16_t *d = pixel_addr<uint16_t>(bitmap, y, x);
		for (int32_t i = 0; i < length; i++)
			d[i] = uint16_t(pens != nullptr ? pens[src[i]] : src[i]);
	}
	else
	{
		uint32_t *d = pixel_addr<uint32_t>(bitmap, y, x);
		for (int32_t i = 0; i < length; i++)
			d[i] = pens != nullptr ? pens[src[i]] : uint32_t(src[i]);
	}
}

// The reverse of draw_scanline, equally unclipped. Pixels wider than S lose their upper bits:
// 0x1234 read into bytes gives 0x34.
template<typename S>
void extract_scanline(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, S *dst)
{
	if (bitmap->bpp == 16)
	{
		const uint16_t *s = pixel_addr<uint16_t>(bitmap, y, x);
		for (int32_t i = 0; i < length; i++)
			dst[i] = S(s[i]);
	}
	else
	{
		const uint32_t *s = pixel_addr<uint32_t>(bitmap, y, x);
		for (int32_t i = 0; i < length; i++)
			dst[i] = S(s[i]);
	}
}

} // namespace

void bitmap_draw_scanline8(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint8_t *src,
                           const uint32_t *pens)
{
	draw_scanline(bitmap, x, y, length, src, pens);
}

void bitmap_draw_scanline16(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint16_t *src,
                            const uint32_t *pens)
{
	draw_scanline(bitmap, x, y, length, src, pens);
}

void bitmap_draw_scanline32(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint32_t *src,
                            const uint32_t *pens)
{
	draw_scanline(bitmap, x, y, length, src, pens);
}

void bitmap_extract_scanline(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint8_t *dst)
{
	extract_scanline(bitmap, x, y, length, dst);
}

void bitmap_extract_scanline16(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint16_t *dst)
{
	extract_scanline(bitmap, x, y, length, dst);
}

void bitmap_extract_scanline32(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint32_t *dst)
{
	extract_scanline(bitmap, x, y, length, dst);
}

/* ----- bitmap copies ----- */

namespace {

// TRANS: leave out source pixels equal to transparent.
template<typename T, bool TRANS>
void copy_flip(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx, int32_t desty,
               const rectangle &c, uint32_t transparent)
{
	span sp;
	if (!clip_window(c, destx, desty, uint32_t(src->width), uint32_t(src->height), sp))
		return;
	// Cutting the value to T loses nothing, because the callers send values too large for the
	// depth to the copy without transparency.
	const T trans = T(transparent);
	for (int32_t y = 0; y < sp.h; y++)
	{
		// The rows cut at the top count from the end that is drawn first, so a flipped copy begins
		// that many rows above the source's last.
		const int32_t sy = flipy ? src->height - 1 - (sp.skipy + y) : sp.skipy + y;
		const T *s = pixel_addr<T>(src, sy, 0);
		T *d = pixel_addr<T>(dest, sp.y0 + y, sp.x0);
		if (!flipx)
		{
			s += sp.skipx;
			// One block a row; source and destination rows must not overlap, as memcpy does not
			// allow it.
			if (!TRANS)
				std::memcpy(d, s, size_t(sp.w) * sizeof(T));
			else
				for (int32_t i = 0; i < sp.w; i++)
					if (s[i] != trans)
						d[i] = s[i];
		}
		else
		{
			// The source column for the first pixel drawn: with a width of 64 and 2 pixels cut at
			// the left it is 61, and the copy walks down from there.
			s += src->width - 1 - sp.skipx;
			for (int32_t i = 0; i < sp.w; i++)
				if (!TRANS || s[-i] != trans)
					d[i] = s[-i];
		}
	}
}

template<bool TRANS>
void copy_flip_any(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx, int32_t desty,
                   const rectangle *clip, uint32_t transparent)
{
	const rectangle c = clip != nullptr ? *clip : dest->cliprect;
	if (c.min_x > c.max_x || c.min_y > c.max_y)
		return;
	// The destination's depth selects the pixel type for both bitmaps, so the source must have the
	// same depth.
	if (dest->bpp == 8)
		copy_flip<uint8_t, TRANS>(dest, src, flipx, flipy, destx, desty, c, transparent);
	else if (dest->bpp == 16)
		copy_flip<uint16_t, TRANS>(dest, src, flipx, flipy, destx, desty, c, transparent);
	else
		copy_flip<uint32_t, TRANS>(dest, src, flipx, flipy, destx, desty, c, transparent);
}

// A transparent value that no pixel of the depth can hold.
bool transparent_impossible(const bitmap_t *dest, uint32_t transparent)
{
	if (dest->bpp == 8)
		return transparent > 0xff;
	if (dest->bpp == 16)
		return transparent > 0xffff;
	// At 32 bits no value is out of range, so this one is set aside to mean that nothing is left
	// out.
	return transparent == 0xffffffff;
}

template<typename T, bool TRANS>
void copy_roz(bitmap_t *dest, const rectangle &c, const bitmap_t *src, uint32_t startx, uint32_t starty,
              int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy, int wraparound, uint32_t transparent)
{
	// The source size with 16 fraction bits. A width of 512 gives a limit of 0x2000000 and a mask
	// of 0x1ffffff, which keeps the fraction and wraps the whole part at 512.
	const uint32_t widthlimit = uint32_t(src->width) << 16, heightlimit = uint32_t(src->height) << 16;
	const uint32_t xmask = widthlimit - 1, ymask = heightlimit - 1;

	// The start belongs to destination pixel (0, 0), so it is moved to the clip's corner. With
	// min_x 16 and a step of 0x8000, that is 8 source pixels. Unsigned arithmetic makes wrapping
	// well defined and also handles negative steps.
	startx += uint32_t(c.min_x) * uint32_t(incxx) + uint32_t(c.min_y) * uint32_t(incyx);
	starty += uint32_t(c.min_x) * uint32_t(incxy) + uint32_t(c.min_y) * uint32_t(incyy);

	// Does no range check itself; each loop below brings cx and cy into the source first. The
	// comparison uses all 32 bits, so a transparent value too large for the depth matches no
	// pixel.
	auto plot = [&](T &d, uint32_t cx, uint32_t cy) {
		const T s = *pixel_addr<T>(src, int32_t(cy >> 16), int32_t(cx >> 16));
		if (!TRANS || uint32_t(s) != transparent)
			d = s;
	};

	// wrapping, the masks apply after every step, this advance to the clip
	// included (exact for power-of-two sizes)
	if (wraparound)
	{
		startx &= xmask;
		starty &= ymask;
	}

	for (int32_t y = c.min_y; y <= c.max_y; y++)
	{
		T *d = pixel_addr<T>(dest, y, c.min_x);
		uint32_t cx = startx, cy = starty;
		// Without rotation cy stays the same along a row, so one test covers the whole row.
		if (incxy == 0 && incyx == 0 && !wraparound)
		{
			// A negative position is a large unsigned number, so this single comparison rejects
			// both sides of the source.
			if (cy < heightlimit)
				for (int32_t x = c.min_x; x <= c.max_x; x++, cx += uint32_t(incxx))
					if (cx < widthlimit)
						plot(d[x - c.min_x], cx, cy);
		}
		else if (wraparound)
		{
			for (int32_t x = c.min_x; x <= c.max_x; x++)
			{
				plot(d[x - c.min_x], cx, cy);
				// Masking after each step keeps the position inside the source, which is why the
				// wrapping loop has no range test.
				cx = (cx + uint32_t(incxx)) & xmask;
				cy = (cy + uint32_t(incxy)) & ymask;
			}
		}
		else
		{
			for (int32_t x = c.min_x; x <= c.max_x; x++)
			{
				if (cx < widthlimit && cy < heightlimit)
					plot(d[x - c.min_x], cx, cy);
				cx += uint32_t(incxx);
				cy += uint32_t(incxy);
			}
		}
		// The row step is added to the row's own start, not to where the pixel loop ended.
		startx += uint32_t(incyx);
		starty += uint32_t(incyy);
		if (wraparound)
		{
			startx &= xmask;
			starty &= ymask;
		}
	}
}

template<bool TRANS>
void copy_roz_any(bitmap_t *dest, const rectangle *clip, const bitmap_t *src, uint32_t startx, uint32_t starty,
                  int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy, int wraparound, uint32_t transparent)
{
	const rectangle c = clip != nullptr ? *clip : dest->cliprect;
	// An empty source would turn the masks into all ones and let a wrapping copy read outside it.
	if (c.min_x > c.max_x || c.min_y > c.max_y || src->width <= 0 || src->height <= 0)
		return;
	if (dest->bpp == 8)
		copy_roz<uint8_t, TRANS>(dest, c, src, startx, starty, incxx, incxy, incyx, incyy, wraparound, transparent);
	else if (dest->bpp == 16)
		copy_roz<uint16_t, TRANS>(dest, c, src, startx, starty, incxx, incxy, incyx, incyy, wraparound, transparent);
	else
		copy_roz<uint32_t, TRANS>(dest, c, src, startx, starty, incxx, incxy, incyx, incyy, wraparound, transparent);
}

// v mod n, with negative values giving n - ((-v) mod n).
int32_t normalise_scroll(int32_t v, int32_t n)
{
	// For n = 256, -3 gives 253 and -256 gives 256, not 0. The copy loops start one size before
	// the scroll, so 0 and n cover the destination alike. Widening before the negation handles the
	// lowest 32-bit value.
	return v >= 0 ? v % n : n - int32_t(uint32_t(-int64_t(v)) % uint32_t(n));
}

// Copies the source once, unflipped. A transparent value that cannot occur is sent to the plain
// copy, which moves whole rows.
template<bool TRANS>
void copy_piece(bitmap_t *dest, const bitmap_t *src, int32_t x, int32_t y, const rectangle *clip, uint32_t transpen)
{
	if (TRANS && !transparent_impossible(dest, transpen))
		copy_flip_any<true>(dest, src, 0, 0, x, y, clip, transpen);
	else
		copy_flip_any<false>(dest, src, 0, 0, x, y, clip, 0);
}

// Strips of the source across one axis (columns or rows), each group of
// equal scrolls copied with its own scroll along the other axis; fixed is
// the normalised scroll along the strip axis.
template<bool TRANS>
void copy_strips(bitmap_t *dest, const bitmap_t *src, const rectangle &full, uint32_t count, const int32_t *scrolls,
                 int32_t fixed, bool columns, uint32_t transpen)
{
	// Axis a runs across the strips and axis b along them, the direction each strip scrolls in.
	// Swapping the sizes here lets one loop serve both columns and rows.
	const int32_t size_a = columns ? src->width : src->height;
	const int32_t size_b = columns ? src->height : src->width;
	const int32_t dest_a = columns ? dest->width : dest->height;
	const int32_t dest_b = columns ? dest->height : dest->width;
	// A source 512 wide with 64 column scrolls gives strips of 8 pixels.
	const int32_t strip = int32_t(uint32_t(size_a) / count);
	for (uint32_t first = 0; first < count;)
	{
		// Neighbours with the same scroll are joined, so a table of equal values costs no more
		// than a single strip.
		uint32_t end = first + 1;
		while (end < count && scrolls[end] == scrolls[first])
			end++;
		const int32_t scroll = normalise_scroll(scrolls[first], size_b);
		// Repeats the source across the destination along the strip axis, starting one size early
		// so that the part before the scroll is filled as well.
		for (int32_t pa = fixed - size_a; pa < dest_a; pa += size_a)
		{
			rectangle sub = full;
			int32_t &lo = columns ? sub.min_x : sub.min_y;
			int32_t &hi = columns ? sub.max_x : sub.max_y;
			// lo and hi refer into sub, so this narrows the clip to the strips of the group: with
			// pa 0, strips 2 to 3 and 8 pixels each, to 16 through 31. A group outside the clip
			// leaves lo above hi, which copy_flip_any treats as nothing to do.
			lo = std::max(lo, int32_t(pa + int64_t(first) * strip));
			hi = std::min(hi, int32_t(pa + int64_t(end) * strip - 1));
			// The whole source is placed at each position and the narrowed clip lets only this
			// group's strips through.
			for (int32_t pb = scroll - size_b; pb < dest_b; pb += size_b)
				copy_piece<TRANS>(dest, src, columns ? pa : pb, columns ? pb : pa, &sub, transpen);
		}
		first = end;
	}
}

template<bool TRANS>
void copy_scroll(bitmap_t *dest, const bitmap_t *src, uint32_t numrows, const int32_t *rowscroll, uint32_t numcols,
                 const int32_t *colscroll, const rectangle *clip, uint32_t transpen)
{
	// Without scroll tables the source is copied once at the origin and is not repeated.
	if (numrows == 0 && numcols == 0)
		return copy_piece<TRANS>(dest, src, 0, 0, clip, transpen);

	const rectangle full = clip != nullptr ? *clip : dest->cliprect;
	// Rows and columns cannot both have separate scrolls; such a call copies nothing.
	if (numrows > 1 && numcols > 1)
		return;
	const int32_t width = src->width, height = src->height;
	// A size of 0 would divide by zero in normalise_scroll and keep the loops below from
	// advancing.
	if (width <= 0 || height <= 0)
		return;

	// A table with one entry scrolls the whole image, and no table on this axis means no scroll.
	// In the strip cases this is the fixed scroll along the strip axis.
	const int32_t xscroll = numrows == 1 ? normalise_scroll(rowscroll[0], width) : 0;
	const int32_t yscroll = numcols == 1 ? normalise_scroll(colscroll[0], height) : 0;

	if (numrows <= 1 && numcols <= 1)
	{
		// Tiles the destination from one size before the scroll: for a scroll of 10, a width of
		// 256 and a destination of 320 the copies start at -246, 10 and 266.
		for (int32_t px = xscroll - width; px < dest->width; px += width)
			for (int32_t py = yscroll - height; py < dest->height; py += height)
				copy_piece<TRANS>(dest, src, px, py, &full, transpen);
	}
	else if (numcols > 1)
		copy_strips<TRANS>(dest, src, full, numcols, colscroll, xscroll, true, transpen);
	else
		copy_strips<TRANS>(dest, src, full, numrows, rowscroll, yscroll, false, transpen);
}

} // namespace

// Places the source once at (destx, desty); what falls outside the clip is dropped, not wrapped
// round.
void bitmap_copy_flip_scroll(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx,
                             int32_t desty, const rectangle *clip)
{
	copy_flip_any<false>(dest, src, flipx, flipy, destx, desty, clip, 0);
}

void bitmap_copy_offset(bitmap_t *dest, const bitmap_t *src, int32_t destx, int32_t desty, const rectangle *clip)
{
	copy_flip_any<false>(dest, src, 0, 0, destx, desty, clip, 0);
}

void bitmap_copy_flip_transparent(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx,
                                  int32_t desty, const rectangle *clip, uint32_t transparent)
{
	// Decided once here, so that an impossible transparent value gets the faster copy and
	// copy_flip can cut the value to the pixel type.
	if (transparent_impossible(dest, transparent))
		copy_flip_any<false>(dest, src, flipx, flipy, destx, desty, clip, 0);
	else
		copy_flip_any<true>(dest, src, flipx, flipy, destx, desty, clip, transparent);
}

// The starts and increments have 16 fraction bits. incxx and incxy move the source position for a
// step right in the destination, incyx and incyy for a step down.
void bitmap_copy_roz(bitmap_t *dest, const rectangle *clip, const bitmap_t *src, uint32_t startx, uint32_t starty,
                     int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy, int wraparound)
{
	copy_roz_any<false>(dest, clip, src, startx, starty, incxx, incxy, incyx, incyy, wraparound, 0);
}

// Needs no test for an impossible value, because copy_roz compares at full width.
void bitmap_copy_roz_transparent(bitmap_t *dest, const rectangle *clip, const bitmap_t *src, uint32_t startx,
                                 uint32_t starty, int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy,
                                 int wraparound, uint32_t transparent)
{
	copy_roz_any<true>(dest, clip, src, startx, starty, incxx, incxy, incyx, incyy, wraparound, transparent);
}

// rowscroll must hold numrows entries and colscroll numcols; a count of 0 means that its table is
// not read.
void bitmap_copy_scroll(bitmap_t *dest, const bitmap_t *src, uint32_t numrows, const int32_t *rowscroll,
                        uint32_t numcols, const int32_t *colscroll, const rectangle *clip)
{
	copy_scroll<false>(dest, src, numrows, rowscroll, numcols, colscroll, clip, 0);
}

// Where copies of the source leave out pixels, the destination keeps what was drawn before, so
// layers must be copied from back to front.
void bitmap_copy_scroll_transparent(bitmap_t *dest, const bitmap_t *src, uint32_t numrows, const int32_t *rowscroll,
                                    uint32_t numcols, const int32_t *colscroll, const rectangle *clip,
                                    uint32_t transpen)
{
	copy_scroll<true>(dest, src, numrows, rowscroll, numcols, colscroll, clip, transpen);
}
