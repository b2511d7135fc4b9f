// tilemap.cpp - tile rendering into the cached maps, and the scrolled,
// row-scrolled, column-scrolled and rotate-zoom draws.
//
// A draw walks each band of tile rows once per copy of the map and merges
// adjacent tiles of the same state (transparent, opaque, masked) into one
// span, so that uniform tiles cost one scanline call per row and wholly
// transparent ones nothing. Tile flags hold the flag bits that differ
// within a tile, which is what tells a uniform tile from a masked one.
#include "emu/tilemap.h"

#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Per-machine bookkeeping for tilemaps: a singly linked list in creation order and a counter of
// maps created. tilemap_create_common allocates it when the first map is made, so code that walks
// the list must accept a machine whose tilemap_data is null.
struct _tilemap_private
{
	tilemap_t * list;
	// Address of the link the next map is stored in: the list head while the list is empty,
	// otherwise the last map's next field.
	tilemap_t **tailptr;
	// Number given to the next map. It tells apart the saved-state entries of maps, which all
	// share the same names.
	int         instance;
};

namespace {

// Signature shared by all scanline variants, so that draw_instance can call whichever pair
// blit_setup chose. A pixel belongs to the draw when (flags & mask) == value; the opaque variants
// skip that test, and the caller must already know that the whole span passes.
typedef void (*scanline_func)(void *dest, const uint16_t *source, const uint8_t *flags, uint8_t mask, uint8_t value,
                              uint32_t count, const uint32_t *pens, uint8_t *pri, uint32_t pcode, uint8_t alpha);

// Everything a draw needs that stays the same from tile to tile. blit_setup fills it once; the row
// and column scroll draws then change only the cliprect between calls of draw_instance.
struct blit_params
{
	bitmap_t *    bitmap;
	rectangle     cliprect;
	scanline_func draw_masked;
	scanline_func draw_opaque;
	// Three values packed into one word: the priority value in bits 0-7, the mask of priority bits
	// to keep in bits 8-15, and the palette offset from bit 16 up.
	uint32_t      tilemap_priority_code;
	uint8_t       mask;
	uint8_t       value;
	uint8_t       alpha;
	bitmap_t *    priority;     // null when the draw writes no priority
};

// Allocates at least one element, so a map with no rows or columns still gets real arrays that
// tilemap_exit can remove. With clear false the caller must fill the array before reading it.
template<typename T>
T *pool_array(running_machine *machine, uint32_t count, bool clear)
{
	count = std::max<uint32_t>(count, 1);
	return clear ? resource_pool_alloc_array_clear<T>(machine, count, __FILE__, __LINE__)
	             : resource_pool_alloc_array<T>(machine, count, __FILE__, __LINE__);
}

/* ----- scanline routines ----- */

enum dest_kind { KIND_NULL, KIND_IND16, KIND_RGB15, KIND_RGB32 };

// Whether a routine writes priority for this code.
template<int KIND>
inline bool writes_priority(uint32_t pcode)
{
	// A code of 0xff00 keeps all old priority bits and adds none, so writing would change nothing.
	// The test must agree with the one in blit_setup, which attaches a priority bitmap under the
	// same condition; if the two differ, a scanline could write through a null pri.
	return KIND == KIND_NULL ? pcode != 0xff00 : (pcode & 0xffff) != 0xff00;
}

// Draws one row of a span. The template arguments are constant in each instance, so the tests on
// them drop out of the pixel loop. KIND_NULL has no destination and touches only the priority row.
template<int KIND, bool MASKED, bool ALPHA>
void scanline(void *dest, const uint16_t *source, const uint8_t *flags, uint8_t mask, uint8_t value, uint32_t count,
              const uint32_t *pens, uint8_t *pri, uint32_t pcode, uint8_t alpha)
{
	const uint32_t pal = pcode >> 16;
	const bool prio = writes_priority<KIND>(pcode);
	const uint8_t pmask = uint8_t(pcode >> 8), pvalue = uint8_t(pcode);

	// With no palette offset, no mask and no priority the row is an exact copy of the pixmap. All
	// four conditions are needed, since a copy can neither add an offset nor skip pixels.
	if (KIND == KIND_IND16 && !MASKED && !prio && pal == 0)
	{
		std::memcpy(dest, source, count * sizeof(uint16_t));
		return;
	}
	uint32_t i = 0;
#ifdef __SSE2__
	// The vector loop never touches pri, so it may run only when no priority is to be written. It
	// leaves i at the first pixel not done and the scalar loop finishes the row: for a count of 20
	// it handles 16 and leaves 4.
	if (KIND == KIND_IND16 && !prio)
	{
		// eight pixels at a time, the masked ones blended by their flags
		uint16_t *d = static_cast<uint16_t *>(dest);
		const __m128i vpal = _mm_set1_epi16(int16_t(pal));
		const __m128i vmask = _mm_set1_epi8(int8_t(mask)), vvalue = _mm_set1_epi8(int8_t(value));
		for (; i + 8 <= count; i += 8)
		{
			// The 16-bit addition wraps in the same way as the uint16_t cast in the scalar loop,
			// so both halves of a row give equal results.
			__m128i out = _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i)), vpal);
			if (MASKED)
			{
				const __m128i f = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(flags + i));
				const __m128i m8 = _mm_cmpeq_epi8(_mm_and_si128(f, vmask), vvalue);
				// Pairing each compare byte with itself widens it to a 16-bit lane: 0xff becomes
				// 0xffff and 0x00 stays 0x0000, one lane for each destination pixel.
				const __m128i m16 = _mm_unpacklo_epi8(m8, m8);
				const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
				// Selects the new pixel where the lane is all ones and puts the old one back
				// elsewhere. Skipped pixels are therefore rewritten with their own value.
				out = _mm_or_si128(_mm_and_si128(m16, out), _mm_andnot_si128(m16, old));
			}
			_mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), out);
		}
	}
#endif
	for (; i < count; i++)
	{
		if (MASKED && (flags[i] & mask) != value)
			continue;
		if constexpr (KIND == KIND_IND16)
			static_cast<uint16_t *>(dest)[i] = uint16_t(source[i] + pal);
		else if constexpr (KIND == KIND_RGB15)
		{
			uint16_t &d = static_cast<uint16_t *>(dest)[i];
			d = uint16_t(ALPHA ? alpha_blend_rgb15(d, pens[pal + source[i]], alpha) : pens[pal + source[i]]);
		}
		else if constexpr (KIND == KIND_RGB32)
		{
			uint32_t &d = static_cast<uint32_t *>(dest)[i];
			d = ALPHA ? alpha_blend_rgb32(d, pens[pal + source[i]], alpha) : pens[pal + source[i]];
		}
		// Keeps the old bits under pmask and adds the new ones. For example an old 0x12 with pmask
		// 0x0f and pvalue 0x40 becomes 0x42.
		if (prio)
			pri[i] = uint8_t((pri[i] & pmask) | pvalue);
	}
}

/* ----- mappings and rendering ----- */

void mappings_update(tilemap_t *tmap)
{
	// A mapper may leave gaps in the memory range. Such indices stay -1, which
	// tilemap_mark_tile_dirty takes as no cell.
	for (uint32_t m = 0; m < tmap->max_memory_index; m++)
		tmap->memory_to_logical[m] = -1;
	for (uint32_t l = 0; l < tmap->max_logical_index; l++)
	{
		uint32_t col = l % tmap->cols, row = l / tmap->cols;
		// The mapper gets the unflipped position; flipping moves only the cell where the tile
		// lands. With 4 columns, tilemap_scan_rows and TILEMAP_FLIPX, column 1 of row 2 has memory
		// index 9 and lands in logical cell 2 * 4 + 2 = 10.
		const uint32_t memindex = (*tmap->mapper)(col, row, tmap->cols, tmap->rows);
		if (tmap->attributes & TILEMAP_FLIPX)
			col = tmap->cols - 1 - col;
		if (tmap->attributes & TILEMAP_FLIPY)
			row = tmap->rows - 1 - row;
		const uint32_t logical = row * tmap->cols + col;
		tmap->memory_to_logical[memindex] = int32_t(logical);
		tmap->logical_to_memory[logical] = memindex;
	}
	tilemap_mark_all_tiles_dirty(tmap);
}

// The tables are not saved but derived from the attributes, which are. After a load they must be
// rebuilt, and the same call marks the cached pixels stale.
void mappings_postload(running_machine *, void *param)
{
	mappings_update(static_cast<tilemap_t *>(param));
}

// Renders one tile into the pixmap and flagsmap. The callback describes the tile, its pens are
// written with the palette base added, and the tile's entry in tileflags is replaced by the bits
// that differ between its pixels, which also ends its dirty state.
void tile_update(tilemap_t *tmap, uint32_t logindex, uint32_t col, uint32_t row)
{
	// The same record serves every tile of the map and is not reset here, so a field the callback
	// leaves alone keeps the value an earlier tile gave it.
	tile_data *info = &tmap->tileinfo;
	const uint32_t memindex = tmap->logical_to_memory[logindex];
	if (tmap->tile_get_info_device != nullptr)
		(*tmap->tile_get_info_device)(static_cast<running_device *>(tmap->tile_get_info_object), info, memindex,
		                              tmap->user_data);
	else
		(*tmap->tile_get_info)(static_cast<running_machine *>(tmap->tile_get_info_object), info, memindex,
		                       tmap->user_data);

	// The map's flip toggles the tile's own flip, so a flipped tile in a flipped map is drawn the
	// normal way round.
	const uint32_t flags = info->flags ^ (tmap->attributes & 0x03);
	const uint32_t tw = tmap->tilewidth, th = tmap->tileheight;
	// The source is always read forwards; a flip starts at the far edge of the cell and steps
	// backwards. For row 2 of 8-pixel tiles the lines run 16 to 23, or 23 down to 16 when flipped.
	const int32_t ystart = (flags & TILE_FLIPY) ? int32_t(row * th + th - 1) : int32_t(row * th);
	const int32_t ystep = (flags & TILE_FLIPY) ? -1 : 1;
	const int32_t xstart = (flags & TILE_FLIPX) ? int32_t(col * tw + tw - 1) : int32_t(col * tw);
	const int32_t xstep = (flags & TILE_FLIPX) ? -1 : 1;
	const uint8_t category = info->category & TILEMAP_PIXEL_CATEGORY_MASK;
	// Flag bits given to every pixel of the tile whatever its pen: the category and any layers the
	// callback forces.
	const uint8_t fixed = uint8_t((flags & 0x70) | category);
	const uint8_t *pentoflags = tmap->pen_to_flags + 256 * info->group;
	const bool packed = flags & TILE_4BPP;
	const uint32_t rowbytes = packed ? tw / 2 : tw;
	// A tile without pen data reads the row of zeros again for each line, as srcstep is 0, and so
	// comes out as pen 0 throughout.
	const uint8_t *src = info->pen_data != nullptr ? info->pen_data + tmap->pen_data_offset : tmap->zero_row;
	const uint32_t srcstep = info->pen_data != nullptr ? rowbytes : 0;
	const uint32_t palbase = info->palette_base;
	const uint8_t penmask = info->pen_mask;

	// Running AND and OR over all pixel flags. Their XOR at the end has a bit set just where two
	// pixels differ: flags 0x10 and 0x00 give 0x10, while 0x10 everywhere gives 0.
	uint8_t andflags = 0xff, orflags = 0;
	for (uint32_t ty = 0; ty < th; ty++, src += srcstep)
	{
		const int32_t y = ystart + ystep * int32_t(ty);
		uint16_t *pix = bitmap_addr16(tmap->pixmap, y, xstart);
		uint8_t *flg = bitmap_addr8(tmap->flagsmap, y, xstart);
		auto put = [&](int32_t x, uint32_t pen) {
			const uint8_t f = uint8_t(fixed | pentoflags[pen]);
			pix[x] = uint16_t(palbase + pen);
			flg[x] = f;
			andflags &= f;
			orflags |= f;
		};
		if (packed)
			for (uint32_t tx = 0; tx < rowbytes; tx++)
			{
				// The low nibble is the left pixel of the pair: with a full pen mask a byte of
				// 0x5a yields pen 10, then pen 5.
				put(xstep * int32_t(2 * tx), src[tx] & (penmask & 0x0f));
				put(xstep * int32_t(2 * tx + 1), (src[tx] >> 4) & penmask);
			}
		else
			for (uint32_t tx = 0; tx < tw; tx++)
				put(xstep * int32_t(tx), src[tx] & penmask);
	}

	// Forced layers take precedence: a tile that has any of them ignores its mask data.
	if (!(flags & 0x70) && info->mask_data != nullptr)
	{
		// pixels whose mask bit is clear belong to no layer
		const uint8_t *mask = info->mask_data;
		// The mask is one unbroken run of bits, highest bit first, with no padding at the end of a
		// row. In a tile 12 pixels wide the second row starts at bit 12, which is 0x08 of byte 1.
		uint32_t bit = 0;
		// The sums from the first pass describe flags that are about to change, so they start
		// again and are gathered from the masked result.
		andflags = 0xff;
		orflags = 0;
		const uint32_t wide = packed ? rowbytes * 2 : tw;
		for (uint32_t ty = 0; ty < th; ty++)
		{
			uint8_t *flg = bitmap_addr8(tmap->flagsmap, ystart + ystep * int32_t(ty), xstart);
			for (uint32_t tx = 0; tx < wide; tx++, bit++)
			{
				uint8_t &f = flg[xstep * int32_t(tx)];
				// The category survives, so a draw that ignores layers still finds these pixels in
				// their category.
				if (!(mask[bit >> 3] & (0x80 >> (bit & 7))))
					f = category;
				andflags &= f;
				orflags |= f;
			}
		}
	}
	tmap->tileflags[logindex] = uint8_t(orflags ^ andflags);

	// Notes which graphics elements the map depends on and the serial they had when first used,
	// for gfx_changed to compare. Numbers of 32 and above, including the initial 0xff, are not
	// tracked, as gfx_used has one bit for each of 32 elements.
	if (info->gfxnum < 32 && !(tmap->gfx_used & (1u << info->gfxnum)))
	{
		const gfx_element *gfx = tmap->machine->gfx[info->gfxnum];
		tmap->gfx_used |= 1u << info->gfxnum;
		tmap->gfx_dirtyseq[info->gfxnum] = gfx != nullptr ? gfx->dirty_serial : 0;
	}
}

// Every used element's serial compared (and updated); true when one changed.
bool gfx_changed(tilemap_t *tmap)
{
	// The loop does not stop at the first difference. All stored serials must be brought up to
	// date, or a second changed element would be reported again later.
	bool changed = false;
	for (int n = 0; n < 32; n++)
		if (tmap->gfx_used & (1u << n))
		{
			const gfx_element *gfx = tmap->machine->gfx[n];
			const uint32_t serial = gfx != nullptr ? gfx->dirty_serial : 0;
			if (serial != tmap->gfx_dirtyseq[n])
			{
				tmap->gfx_dirtyseq[n] = serial;
				changed = true;
			}
		}
	return changed;
}

// Only marks the tiles; the rendering happens in pixmap_update or draw_instance. Clearing gfx_used
// lets tile_update collect the elements afresh, so those no longer used stop causing rerenders.
void full_rerender(tilemap_t *tmap)
{
	std::memset(tmap->tileflags, TILE_FLAG_DIRTY, tmap->max_logical_index);
	tmap->all_tiles_dirty = 0;
	tmap->all_tiles_clean = 0;
	tmap->gfx_used = 0;
}

// For draws that go through draw_instance, which renders dirty tiles as it meets them. Tiles
// outside the drawn area stay dirty and cost nothing.
void check_rerender(tilemap_t *tmap)
{
	if (gfx_changed(tmap) || tmap->all_tiles_dirty)
		full_rerender(tmap);
}

// For callers that read the pixmap directly: renders every dirty tile, visible or not.
void pixmap_update(tilemap_t *tmap)
{
	// This comes before the all_tiles_clean shortcut, because an element's graphics can change
	// without any tile being marked.
	if (gfx_changed(tmap))
		full_rerender(tmap);
	else if (tmap->all_tiles_clean)
		return;
	else if (tmap->all_tiles_dirty)
		full_rerender(tmap);

	for (uint32_t row = 0; row < tmap->rows; row++)
		for (uint32_t col = 0; col < tmap->cols; col++)
		{
			const uint32_t logindex = row * tmap->cols + col;
			if (tmap->tileflags[logindex] == TILE_FLAG_DIRTY)
				tile_update(tmap, logindex, col, row);
		}
	// Spares the scan of all cells next time. Whatever marks a tile dirty must clear this, or the
	// change would not reach the pixmap.
	tmap->all_tiles_clean = 1;
}

/* ----- scrolling ----- */

// The primary screen's size; a machine without one uses the map's own.
void screen_size(const tilemap_t *tmap, int32_t *width, int32_t *height)
{
	running_device *screen = tmap->machine->primary_screen;
	*width = screen != nullptr ? video_screen_get_width(screen) : int32_t(tmap->width);
	*height = screen != nullptr ? video_screen_get_height(screen) : int32_t(tmap->height);
}

// Wraps a scroll into the map. A negative value gives 1 to size and a value of zero or more gives
// 0 to size - 1: for a size of 256, -10 gives 246, -256 gives 256 and 256 gives 0. The draws place
// their first copy one size before the result, so it starts at or before coordinate 0 in either
// case.
int32_t wrap_scroll(int32_t value, uint32_t size)
{
	if (value < 0)
		return int32_t(size - uint32_t(-int64_t(value)) % size);
	return int32_t(uint32_t(value) % size);
}

// Scroll of row (column) index as a position of the map's left (top) edge,
// from 0 to size: flipped maps count scroll rows (columns) from the other
// end and scroll from the far screen edge.
int32_t effective_scroll(uint32_t index, uint32_t count, bool flip_index, bool flipped, const int32_t *scroll,
                         int32_t delta, int32_t delta_flipped, uint32_t size, int32_t screen_size)
{
	if (flip_index)
		index = count - 1 - index;
	// Scrolling by 10 with no delta moves the map left: -10, wrapped to 246 for a size of 256. For
	// a flipped map of 512 on a screen of 320 it is 320 - 512 + 10 = -182, wrapped to 330, so a
	// copy's far edge lies 10 past the screen's.
	const int32_t value =
		flipped ? screen_size - int32_t(size) - (delta_flipped - scroll[index]) : delta - scroll[index];
	return wrap_scroll(value, size);
}

int32_t effective_rowscroll(const tilemap_t *tmap, uint32_t index, int32_t screen_width)
{
	// The index counts rows, so the vertical flip reverses it, while the horizontal flip decides
	// the direction of the scroll itself.
	return effective_scroll(index, tmap->scrollrows, tmap->attributes & TILEMAP_FLIPY,
	                        tmap->attributes & TILEMAP_FLIPX, tmap->rowscroll, tmap->dx, tmap->dx_flipped, tmap->width,
	                        screen_width);
}

int32_t effective_colscroll(const tilemap_t *tmap, uint32_t index, int32_t screen_height)
{
	return effective_scroll(index, tmap->scrollcols, tmap->attributes & TILEMAP_FLIPX,
	                        tmap->attributes & TILEMAP_FLIPY, tmap->colscroll, tmap->dy, tmap->dy_flipped, tmap->height,
	                        screen_height);
}

/* ----- drawing ----- */

// The machine's priority bitmap, created or grown to width x height.
bitmap_t *priority_for(running_machine *machine, int32_t width, int32_t height)
{
	if (machine->priority_bitmap == nullptr)
		machine->priority_bitmap =
			resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, std::max(width, 1), std::max(height, 1),
			                              BITMAP_FORMAT_INDEXED8);
	gfx_priority_bitmap_fit(machine->priority_bitmap, width, height);
	return machine->priority_bitmap;
}

// False when nothing can be drawn.
bool blit_setup(tilemap_t *tmap, blit_params *blit, bitmap_t *dest, const rectangle *cliprect, uint32_t flags,
                uint8_t priority, uint8_t priority_mask, bool always_priority)
{
	// Leaves priority null, which draw_instance takes to mean that there is no priority row to
	// pass on.
	std::memset(blit, 0, sizeof(*blit));
	blit->bitmap = dest;
	if (cliprect != nullptr)
		blit->cliprect = *cliprect;
	else if (dest != nullptr)
		blit->cliprect = rectangle{ 0, dest->width - 1, 0, dest->height - 1 };
	else
		return false;

	blit->tilemap_priority_code = priority | (uint32_t(priority_mask) << 8) | (tmap->palette_offset << 16);
	// The alpha level travels in the top byte of the draw flags. 0xff means no blending and
	// selects the plain variants below.
	blit->alpha = (flags & TILEMAP_DRAW_ALPHA) ? uint8_t(flags >> 24) : 0xff;

	if (dest == nullptr)
	{
		blit->draw_masked = scanline<KIND_NULL, true, false>;
		blit->draw_opaque = scanline<KIND_NULL, false, false>;
	}
	else
		switch (dest->format)
		{
			case BITMAP_FORMAT_INDEXED16:
				blit->draw_masked = scanline<KIND_IND16, true, false>;
				blit->draw_opaque = scanline<KIND_IND16, false, false>;
				break;
			case BITMAP_FORMAT_RGB15:
				blit->draw_masked = blit->alpha == 0xff ? scanline<KIND_RGB15, true, false> : scanline<KIND_RGB15, true, true>;
				blit->draw_opaque = blit->alpha == 0xff ? scanline<KIND_RGB15, false, false> : scanline<KIND_RGB15, false, true>;
				break;
			case BITMAP_FORMAT_RGB32:
				blit->draw_masked = blit->alpha == 0xff ? scanline<KIND_RGB32, true, false> : scanline<KIND_RGB32, true, true>;
				blit->draw_opaque = blit->alpha == 0xff ? scanline<KIND_RGB32, false, false> : scanline<KIND_RGB32, false, true>;
				break;
			default:
				throw emu_fatalerror("tilemap_draw_primask: Invalid bitmap format");
		}

	// A pixel must have every requested layer bit and the exact category to be drawn. With no
	// layer flag and category 2 the value is LAYER0 | 2, so a pixel of layer 0 in category 1 is
	// skipped.
	uint32_t layers = flags & (TILEMAP_DRAW_LAYER0 | TILEMAP_DRAW_LAYER1 | TILEMAP_DRAW_LAYER2);
	if (layers == 0)
		layers = TILEMAP_DRAW_LAYER0;
	uint32_t mask = layers | 0x0f;
	uint32_t value = layers | (flags & 0x0f);
	// Dropping the layer bits from the test lets transparent pixels of the category through as
	// well; the next test drops the category in the same way. With both flags neither test
	// remains.
	if (flags & TILEMAP_DRAW_OPAQUE)
	{
		mask &= 0x8f;
		value &= 0x8f;
	}
	if (flags & TILEMAP_DRAW_ALL_CATEGORIES)
	{
		mask &= 0xf0;
		value &= 0xf0;
	}
	blit->mask = uint8_t(mask);
	blit->value = uint8_t(value);

	// Priority is written at the destination's coordinates: the bitmap
	// covers them first, and a draw stays inside it.
	const uint32_t pcode = blit->tilemap_priority_code;
	if (always_priority || (dest == nullptr ? pcode != 0xff00 : (pcode & 0xffff) != 0xff00))
	{
		// Without a destination the clip's far corner gives the size the priority bitmap needs.
		const int32_t width = dest != nullptr ? dest->width : blit->cliprect.max_x + 1;
		const int32_t height = dest != nullptr ? dest->height : blit->cliprect.max_y + 1;
		blit->priority = priority_for(tmap->machine, width, height);
		// Cuts the clip to the priority bitmap, because the scanlines index it with screen
		// coordinates and do no bounds checks of their own.
		rectangle &c = blit->cliprect;
		c.min_x = std::max(c.min_x, 0);
		c.min_y = std::max(c.min_y, 0);
		c.max_x = std::min(c.max_x, blit->priority->width - 1);
		c.max_y = std::min(c.max_y, blit->priority->height - 1);
	}
	return blit->cliprect.min_x <= blit->cliprect.max_x && blit->cliprect.min_y <= blit->cliprect.max_y;
}

// Draws one copy of the map with its top left corner at xpos, ypos. The caller repeats it to wrap
// the map, and must have called check_rerender first so that the dirty marks are current.
void draw_instance(tilemap_t *tmap, const blit_params *blit, int32_t xpos, int32_t ypos)
{
	// The sums are done in 64 bits so that a position or clip edge near the 32-bit limits cannot
	// overflow. The upper bounds are exclusive, hence the + 1.
	const int64_t x1a = std::max<int64_t>(xpos, blit->cliprect.min_x);
	const int64_t x2a = std::min<int64_t>(int64_t(xpos) + tmap->width, int64_t(blit->cliprect.max_x) + 1);
	const int64_t y1a = std::max<int64_t>(ypos, blit->cliprect.min_y);
	const int64_t y2a = std::min<int64_t>(int64_t(ypos) + tmap->height, int64_t(blit->cliprect.max_y) + 1);
	if (y1a >= y2a || x1a >= x2a)
		return;

	// pixmap coordinates
	const uint32_t x1 = uint32_t(x1a - xpos), x2 = uint32_t(x2a - xpos);
	const uint32_t y1 = uint32_t(y1a - ypos), y2 = uint32_t(y2a - ypos);
	const uint32_t tw = tmap->tilewidth, th = tmap->tileheight;
	// Columns from mincol up to but not including maxcol are touched: pixels 5 to 19 with 8-pixel
	// tiles give 0 and 3, so columns 0, 1 and 2.
	const uint32_t mincol = x1 / tw, maxcol = (x2 + tw - 1) / tw;
	const uint8_t mask = blit->mask, value = blit->value;
	const uint32_t *pens = tmap->machine->pens;
	const uint32_t pcode = blit->tilemap_priority_code;
	bitmap_t *dest = blit->bitmap;

	// Draws a rectangle in pixmap coordinates row by row; adding xpos and ypos gives the place on
	// the destination and in the priority bitmap.
	auto draw_span = [&](scanline_func func, uint32_t y, uint32_t yend, uint32_t xs, uint32_t xe) {
		for (uint32_t row = y; row < yend; row++)
		{
			const int32_t dy = ypos + int32_t(row), dx = xpos + int32_t(xs);
			void *d = nullptr;
			if (dest != nullptr)
				d = dest->bpp == 16 ? static_cast<void *>(bitmap_addr16(dest, dy, dx))
				                    : static_cast<void *>(bitmap_addr32(dest, dy, dx));
			uint8_t *p = blit->priority != nullptr ? bitmap_addr8(blit->priority, dy, dx) : nullptr;
			(*func)(d, bitmap_addr16(tmap->pixmap, row, xs), bitmap_addr8(tmap->flagsmap, row, xs), mask, value, xe - xs,
			        pens, p, pcode, blit->alpha);
		}
	};

	enum { TRANSPARENT, MASKED, OPAQUE };
	uint32_t y = y1;
	uint32_t nexty = std::min(th * (y1 / th) + th, y2);
	for (;;)
	{
		const uint32_t row = y / th;
		int prev = TRANSPARENT;
		uint32_t xstart = x1;
		// The loop runs one step past the last column. That extra step counts as transparent, so
		// it ends and draws a span still open at the right edge.
		for (uint32_t col = mincol; col <= maxcol; col++)
		{
			int cur = TRANSPARENT;
			if (col < maxcol)
			{
				const uint32_t logindex = row * tmap->cols + col;
				// This must come before the flags are examined: a dirty tile's entry is only a
				// marker, and its pixels are out of date.
				if (tmap->tileflags[logindex] == TILE_FLAG_DIRTY)
					tile_update(tmap, logindex, col, row);
				// A tested bit that varies within the tile calls for the test on each pixel.
				// Otherwise all its pixels agree under the mask, and looking at a single one
				// decides the whole tile.
				if (tmap->tileflags[logindex] & mask)
					cur = MASKED;
				else
					cur = (*bitmap_addr8(tmap->flagsmap, y, col * tw) & mask) == value ? OPAQUE : TRANSPARENT;
			}
			if (cur != prev)
			{
				// The outer tiles may be partly clipped, so the boundary is held within x1 and x2.
				const uint32_t xend = std::clamp(col * tw, x1, x2);
				if (prev == OPAQUE)
					draw_span(blit->draw_opaque, y, nexty, xstart, xend);
				else if (prev == MASKED)
					draw_span(blit->draw_masked, y, nexty, xstart, xend);
				xstart = xend;
				prev = cur;
			}
		}
		if (nexty == y2)
			break;
		y = nexty;
		nexty = std::min(nexty + th, y2);
	}
}

// Draw counts a map can honour.
bool scroll_counts_drawable(const tilemap_t *tmap)
{
	return tmap->width != 0 && tmap->height != 0 && tmap->scrollrows != 0 && tmap->scrollcols != 0 &&
	       tmap->scrollrows <= tmap->height && tmap->scrollcols <= tmap->width;
}

// Builds a map for both public constructors. One of machine_info and device_info is null, and
// object is the machine or device that goes with the other. The map comes from the pool zeroed, so
// only fields that start with another value are set.
tilemap_t *tilemap_create_common(running_machine *machine, void *object, tile_get_info_func machine_info,
                                 tile_get_info_device_func device_info, tilemap_mapper_func mapper, int tilewidth,
                                 int tileheight, int cols, int rows)
{
	if (machine->tilemap_data == nullptr)
	{
		machine->tilemap_data = resource_pool_alloc_clear<_tilemap_private>(machine, __FILE__, __LINE__);
		machine->tilemap_data->tailptr = &machine->tilemap_data->list;
	}
	_tilemap_private *tp = machine->tilemap_data;

	tilemap_t *tmap = resource_pool_alloc_clear<tilemap_t>(machine, __FILE__, __LINE__);
	tmap->machine = machine;
	tmap->rows = uint32_t(std::max(rows, 0));
	tmap->cols = uint32_t(std::max(cols, 0));
	tmap->tilewidth = uint32_t(std::max(tilewidth, 0));
	tmap->tileheight = uint32_t(std::max(tileheight, 0));
	tmap->width = tmap->cols * tmap->tilewidth;
	tmap->height = tmap->rows * tmap->tileheight;
	tmap->mapper = mapper;
	tmap->max_logical_index = tmap->rows * tmap->cols;

	tmap->max_memory_index = 0;
	// Runs the mapper over the whole map to find its highest memory index; the increment after the
	// loop turns that into a table size. A mapper must therefore give the same results each time
	// it is called.
	for (uint32_t row = 0; row < tmap->rows; row++)
		for (uint32_t col = 0; col < tmap->cols; col++)
			tmap->max_memory_index = std::max(tmap->max_memory_index, (*mapper)(col, row, tmap->cols, tmap->rows));
	tmap->max_memory_index++;

	tmap->memory_to_logical = pool_array<int32_t>(machine, tmap->max_memory_index, false);
	tmap->logical_to_memory = pool_array<uint32_t>(machine, tmap->max_logical_index, true);

	tmap->all_tiles_clean = 0;
	tmap->tile_get_info = machine_info;
	tmap->tile_get_info_device = device_info;
	tmap->tile_get_info_object = object;
	// Starting values for callbacks that never set these fields: all pen bits pass, and no
	// graphics element is tracked.
	tmap->tileinfo.pen_mask = 0xff;
	tmap->tileinfo.gfxnum = 0xff;
	tmap->enable = 1;
	tmap->scrollrows = 1;
	tmap->scrollcols = 1;

	// Sized for the largest usable number of scroll rows and columns, so changing the count later
	// needs no new allocation.
	tmap->rowscroll = pool_array<int32_t>(machine, tmap->height, true);
	tmap->colscroll = pool_array<int32_t>(machine, tmap->width, true);
	tmap->pixmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, int(tmap->width), int(tmap->height),
	                                             BITMAP_FORMAT_INDEXED16);
	tmap->flagsmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, int(tmap->width), int(tmap->height),
	                                               BITMAP_FORMAT_INDEXED8);
	// Holds no meaningful values until full_rerender fills it, which the all-dirty state set below
	// brings about before the first draw reads it.
	tmap->tileflags = pool_array<uint8_t>(machine, tmap->max_logical_index, false);
	// 256 groups of 256 pens, indexed by 256 * group + pen. At first every pen belongs to layer 0,
	// so nothing is transparent.
	tmap->pen_to_flags = pool_array<uint8_t>(machine, 256 * 256, false);
	std::memset(tmap->pen_to_flags, TILEMAP_PIXEL_LAYER0, 256 * 256);
	tmap->zero_row = pool_array<uint8_t>(machine, tmap->tilewidth, true);

	mappings_update(tmap);
	tmap->all_tiles_dirty = 1;

	*tp->tailptr = tmap;
	tp->tailptr = &tmap->next;

	const int index = tp->instance++;
	auto reg = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, "tilemap", nullptr, uint32_t(index), name, data, size, count, __FILE__, __LINE__);
	};
	reg("tmap->enable", &tmap->enable, 1, 1);
	reg("tmap->attributes", &tmap->attributes, 1, 1);
	reg("tmap->palette_offset", &tmap->palette_offset, 4, 1);
	reg("tmap->pen_data_offset", &tmap->pen_data_offset, 4, 1);
	reg("tmap->scrollrows", &tmap->scrollrows, 4, 1);
	reg("tmap->scrollcols", &tmap->scrollcols, 4, 1);
	// The whole table is saved whatever scrollrows is, so the size of the entry does not depend on
	// a setting that can change while running.
	reg("tmap->rowscroll", tmap->rowscroll, 4, tmap->height);
	reg("tmap->colscroll", tmap->colscroll, 4, tmap->width);
	reg("tmap->dx", &tmap->dx, 4, 1);
	reg("tmap->dx_flipped", &tmap->dx_flipped, 4, 1);
	reg("tmap->dy", &tmap->dy, 4, 1);
	reg("tmap->dy_flipped", &tmap->dy_flipped, 4, 1);
	// no driver moves the pen data or the palette (an offset added to a
	// tile's own palette base drew past the palette's end); the scrolls
	// within what a sum of them can hold
	state_require_range(machine, tmap->pen_data_offset, 0, 0, "the tilemap's pen data offset");
	state_require_range(machine, tmap->palette_offset, 0, 0, "the tilemap's palette offset");
	for (int32_t *scroll : { &tmap->dx, &tmap->dx_flipped, &tmap->dy, &tmap->dy_flipped })
		state_require_range(machine, *scroll, -(1 << 24), 1 << 24, "the tilemap's scroll delta");
	state_require_entry(machine, tmap->rowscroll, 4, tmap->height, STATE_VALUE_SIGNED, STATE_REQUIRE_RANGE, -(1 << 24),
	                    1 << 24, "the tilemap's row scroll");
	state_require_entry(machine, tmap->colscroll, 4, tmap->width, STATE_VALUE_SIGNED, STATE_REQUIRE_RANGE, -(1 << 24),
	                    1 << 24, "the tilemap's column scroll");
	state_register_postload_callback(machine, mappings_postload, tmap);
	return tmap;
}

// Frees every map with its arrays and bitmaps. Each map is unlinked before it is freed, so the
// list never points at released memory.
void tilemap_exit(running_machine *machine)
{
	_tilemap_private *tp = machine->tilemap_data;
	if (tp == nullptr)
		return;
	while (tp->list != nullptr)
	{
		tilemap_t *tmap = tp->list;
		tp->list = tmap->next;
		resource_pool_remove(machine, tmap->pen_to_flags);
		resource_pool_remove(machine, tmap->tileflags);
		resource_pool_remove(machine, tmap->flagsmap);
		resource_pool_remove(machine, tmap->pixmap);
		resource_pool_remove(machine, tmap->colscroll);
		resource_pool_remove(machine, tmap->rowscroll);
		resource_pool_remove(machine, tmap->logical_to_memory);
		resource_pool_remove(machine, tmap->memory_to_logical);
		resource_pool_remove(machine, tmap->zero_row);
		resource_pool_remove(machine, tmap);
	}
	// The last map's next field is gone, so the append point goes back to the head.
	tp->tailptr = &tp->list;
}

// Walks to the map with this number in creation order and returns null past the end. Zero or a
// negative number gives the first map, which is how the loops over all maps begin.
tilemap_t *tilemap_by_index(running_machine *machine, int number)
{
	tilemap_t *tmap = machine->tilemap_data != nullptr ? machine->tilemap_data->list : nullptr;
	for (; tmap != nullptr && number > 0; number--)
		tmap = tmap->next;
	return tmap;
}

} // namespace

/* ----- mappers ----- */

uint32_t tilemap_scan_rows(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t)
{
	return row * num_cols + col;
}

// Rows run right to left: 2 * 4 + 2 = 10.
uint32_t tilemap_scan_rows_flip_x(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t)
{
	return row * num_cols + (num_cols - 1 - col);
}

// The bottom row comes first: 0 * 4 + 1 = 1.
uint32_t tilemap_scan_rows_flip_y(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows)
{
	return (num_rows - 1 - row) * num_cols + col;
}

// Starts at the bottom right and runs backwards: 0 * 4 + 2 = 2.
uint32_t tilemap_scan_rows_flip_xy(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows)
{
	return (num_rows - 1 - row) * num_cols + (num_cols - 1 - col);
}

// Column by column from the top left: 1 * 3 + 2 = 5.
uint32_t tilemap_scan_cols(uint32_t col, uint32_t row, uint32_t, uint32_t num_rows)
{
	return col * num_rows + row;
}

// The rightmost column comes first: 2 * 3 + 2 = 8.
uint32_t tilemap_scan_cols_flip_x(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows)
{
	return (num_cols - 1 - col) * num_rows + row;
}

// Columns run from bottom to top: 1 * 3 + 0 = 3.
uint32_t tilemap_scan_cols_flip_y(uint32_t col, uint32_t row, uint32_t, uint32_t num_rows)
{
	return col * num_rows + (num_rows - 1 - row);
}

// Starts at the bottom right and goes up each column: 2 * 3 + 0 = 6.
uint32_t tilemap_scan_cols_flip_xy(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows)
{
	return (num_cols - 1 - col) * num_rows + (num_rows - 1 - row);
}

/* ----- system ----- */

void tilemap_init(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	if (screen == nullptr)
		return;
	const int32_t width = video_screen_get_width(screen), height = video_screen_get_height(screen);
	if (width == 0 || height == 0)
		return;
	// Starts at the screen's size; priority_for enlarges it when a draw needs more, and creates it
	// when this function returned early.
	machine->priority_bitmap =
		resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_INDEXED8);
	add_exit_callback(machine, tilemap_exit);
}

tilemap_t *tilemap_create(running_machine *machine, tile_get_info_func tile_get_info, tilemap_mapper_func mapper,
                          int tilewidth, int tileheight, int cols, int rows)
{
	return tilemap_create_common(machine, machine, tile_get_info, nullptr, mapper, tilewidth, tileheight, cols, rows);
}

tilemap_t *tilemap_create_device(running_device *device, tile_get_info_device_func tile_get_info,
                                 tilemap_mapper_func mapper, int tilewidth, int tileheight, int cols, int rows)
{
	return tilemap_create_common(device->machine, device, nullptr, tile_get_info, mapper, tilewidth, tileheight, cols,
	                             rows);
}

/* ----- configuration ----- */

void tilemap_set_flip(tilemap_t *tmap, uint32_t attributes)
{
	if (tmap->attributes != attributes)
	{
		// Only a real change gets here, because rebuilding the tables makes the whole map render
		// again.
		tmap->attributes = uint8_t(attributes);
		mappings_update(tmap);
	}
}

void tilemap_set_flip_all(running_machine *machine, uint32_t attributes)
{
	for (tilemap_t *tmap = tilemap_by_index(machine, 0); tmap != nullptr; tmap = tmap->next)
		tilemap_set_flip(tmap, attributes);
}

void tilemap_set_enable(tilemap_t *tmap, int enable)
{
	tmap->enable = enable ? 1 : 0;
}

int tilemap_get_enable(tilemap_t *tmap)
{
	return tmap->enable;
}

void tilemap_set_user_data(tilemap_t *tmap, void *user_data)
{
	tmap->user_data = user_data;
}

void tilemap_set_palette_offset(tilemap_t *tmap, uint32_t offset)
{
	tmap->palette_offset = offset;
}

void tilemap_set_scroll_rows(tilemap_t *tmap, uint32_t scroll_rows)
{
	// The count is stored unchecked; tilemap_draw_primask draws nothing while it is zero or above
	// the map's height. Scroll values already in the table are kept.
	tmap->scrollrows = scroll_rows;
}

void tilemap_set_scroll_cols(tilemap_t *tmap, uint32_t scroll_cols)
{
	tmap->scrollcols = scroll_cols;
}

void tilemap_set_scrolldx(tilemap_t *tmap, int dx, int dx_if_flipped)
{
	tmap->dx = dx;
	tmap->dx_flipped = dx_if_flipped;
}

void tilemap_set_scrolldy(tilemap_t *tmap, int dy, int dy_if_flipped)
{
	tmap->dy = dy;
	tmap->dy_flipped = dy_if_flipped;
}

int tilemap_get_scrolldx(tilemap_t *tmap)
{
	return (tmap->attributes & TILEMAP_FLIPX) ? tmap->dx_flipped : tmap->dx;
}

int tilemap_get_scrolldy(tilemap_t *tmap)
{
	return (tmap->attributes & TILEMAP_FLIPY) ? tmap->dy_flipped : tmap->dy;
}

// Scroll tables hold height (width) entries whatever count is set.
void tilemap_set_scrollx(tilemap_t *tmap, int which, int value)
{
	// Both limits are needed: scrollrows may have been set above the height, and the table has
	// only height entries.
	if (which >= 0 && uint32_t(which) < tmap->scrollrows && uint32_t(which) < tmap->height)
		tmap->rowscroll[which] = value;
}

void tilemap_set_scrolly(tilemap_t *tmap, int which, int value)
{
	if (which >= 0 && uint32_t(which) < tmap->scrollcols && uint32_t(which) < tmap->width)
		tmap->colscroll[which] = value;
}

int tilemap_get_scrollx(tilemap_t *tmap, int which)
{
	return (which >= 0 && uint32_t(which) < tmap->scrollrows && uint32_t(which) < tmap->height) ? tmap->rowscroll[which]
	                                                                                             : 0;
}

int tilemap_get_scrolly(tilemap_t *tmap, int which)
{
	return (which >= 0 && uint32_t(which) < tmap->scrollcols && uint32_t(which) < tmap->width) ? tmap->colscroll[which]
	                                                                                            : 0;
}

void tilemap_mark_tile_dirty(tilemap_t *tmap, uint32_t memory_index)
{
	// Indices beyond the mapper's range and those it never produces are ignored, so a driver may
	// call this for every write to its video memory.
	if (memory_index < tmap->max_memory_index)
	{
		const int32_t logical = tmap->memory_to_logical[memory_index];
		if (logical != -1)
		{
			tmap->tileflags[logical] = TILE_FLAG_DIRTY;
			tmap->all_tiles_clean = 0;
		}
	}
}

void tilemap_mark_all_tiles_dirty(tilemap_t *tmap)
{
	// Leaves the per-tile marks alone; full_rerender sets them at the next draw or access, so
	// repeated calls cost almost nothing.
	tmap->all_tiles_dirty = 1;
	tmap->all_tiles_clean = 0;
}

void tilemap_mark_all_tiles_dirty_all(running_machine *machine)
{
	for (tilemap_t *tmap = tilemap_by_index(machine, 0); tmap != nullptr; tmap = tmap->next)
		tilemap_mark_all_tiles_dirty(tmap);
}

// Gives layermask to every pen v of the group with (v & mask) == pen. Pen 0x10 with mask 0xf0
// covers pens 0x10 to 0x1f. A pen with bits outside the mask matches nothing.
void tilemap_map_pens_to_layer(tilemap_t *tmap, int group, uint32_t pen, uint32_t mask, uint8_t layermask)
{
	if (group < 0 || group > 255)
		return;
	uint8_t *table = tmap->pen_to_flags + 256 * group;
	// ~mask has all high bits set for an ordinary 8-bit mask, so the limit of 255 keeps the loop
	// inside the group's table.
	const uint32_t start = pen & mask, stop = std::min<uint32_t>(start | ~mask, 255);
	bool changed = false;
	for (uint32_t v = start; v <= stop; v++)
		if ((v & mask) == pen && table[v] != layermask)
		{
			table[v] = layermask;
			changed = true;
		}
	// Pen flags are copied into the flagsmap when a tile is rendered, so a changed table shows
	// only after the tiles are rendered again.
	if (changed)
		tilemap_mark_all_tiles_dirty(tmap);
}

void tilemap_set_transmask(tilemap_t *tmap, int group, uint32_t fgmask, uint32_t bgmask)
{
	if (group < 0 || group > 255)
		return;
	uint8_t *table = tmap->pen_to_flags + 256 * group;
	bool changed = false;
	for (uint32_t pen = 0; pen < 32; pen++)
	{
		// A set bit takes the pen out of that layer. With fgmask 0x0001 and bgmask 0xfffe, pen 0
		// is in layer 1 only and pens 1 to 15 are in layer 0 only. Pens from 32 up keep their
		// flags.
		const uint8_t flags = uint8_t(((fgmask >> pen) & 1 ? 0 : TILEMAP_PIXEL_LAYER0) |
		                              ((bgmask >> pen) & 1 ? 0 : TILEMAP_PIXEL_LAYER1));
		if (table[pen] != flags)
		{
			table[pen] = flags;
			changed = true;
		}
	}
	if (changed)
		tilemap_mark_all_tiles_dirty(tmap);
}

void tilemap_set_transparent_pen(tilemap_t *tmap, uint32_t pen)
{
	bool changed = false;
	// Rewrites all of group 0, undoing earlier layer settings there; the other groups are not
	// touched. A pen above 255 leaves the group without a transparent pen.
	for (uint32_t v = 0; v < 256; v++)
	{
		const uint8_t flags = v == pen ? TILEMAP_PIXEL_TRANSPARENT : TILEMAP_PIXEL_LAYER0;
		if (tmap->pen_to_flags[v] != flags)
		{
			tmap->pen_to_flags[v] = flags;
			changed = true;
		}
	}
	if (changed)
		tilemap_mark_all_tiles_dirty(tmap);
}

/* ----- access ----- */

bitmap_t *tilemap_get_pixmap(tilemap_t *tmap)
{
	// All dirty tiles are rendered before the pointer is handed out. It is the map's own bitmap,
	// so later changes to tiles appear in it only after another call or a draw.
	pixmap_update(tmap);
	return tmap->pixmap;
}

bitmap_t *tilemap_get_flagsmap(tilemap_t *tmap)
{
	pixmap_update(tmap);
	return tmap->flagsmap;
}

uint8_t *tilemap_get_tile_flags(tilemap_t *tmap)
{
	pixmap_update(tmap);
	return tmap->tileflags;
}

int tilemap_count(running_machine *machine)
{
	int count = 0;
	for (tilemap_t *tmap = tilemap_by_index(machine, 0); tmap != nullptr; tmap = tmap->next)
		count++;
	return count;
}

void tilemap_size_by_index(running_machine *machine, int number, uint32_t *width, uint32_t *height)
{
	const tilemap_t *tmap = tilemap_by_index(machine, number);
	*width = tmap != nullptr ? tmap->width : 0;
	*height = tmap != nullptr ? tmap->height : 0;
}

// Shows a map on its own, ignoring its enable flag and its scroll settings. Priority 0 with mask
// 0xff is the code that writes no priority. A null dest draws nothing, as no cliprect is passed.
void tilemap_draw_by_index(running_machine *machine, bitmap_t *dest, int number, uint32_t scrollx, uint32_t scrolly)
{
	tilemap_t *tmap = tilemap_by_index(machine, number);
	blit_params blit;
	if (tmap == nullptr || tmap->width == 0 || tmap->height == 0 ||
	    !blit_setup(tmap, &blit, dest, nullptr, TILEMAP_DRAW_OPAQUE | TILEMAP_DRAW_ALL_CATEGORIES, 0, 0xff, false))
		return;
	check_rerender(tmap);
	// Reduces the scroll so that the first copy covers the origin: 300 on a map 256 wide becomes
	// 44, giving copies at -44 and 212. The sizes were checked for zero above.
	scrollx %= tmap->width;
	scrolly %= tmap->height;
	for (int32_t ypos = -int32_t(scrolly); ypos <= blit.cliprect.max_y; ypos += int32_t(tmap->height))
		for (int32_t xpos = -int32_t(scrollx); xpos <= blit.cliprect.max_x; xpos += int32_t(tmap->width))
			draw_instance(tmap, &blit, xpos, ypos);
}

/* ----- drawing ----- */

void tilemap_draw_primask(bitmap_t *dest, const rectangle *cliprect, tilemap_t *tmap, uint32_t flags,
                          uint8_t priority, uint8_t priority_mask)
{
	if (!tmap->enable)
		return;
	blit_params blit;
	if (!blit_setup(tmap, &blit, dest, cliprect, flags, priority, priority_mask, false))
		return;
	check_rerender(tmap);
	if (!scroll_counts_drawable(tmap))
		return;

	// The row and column cases narrow blit.cliprect for each band, so the original clip is kept
	// here to start from.
	const rectangle full = blit.cliprect;
	const int32_t width = int32_t(tmap->width), height = int32_t(tmap->height);
	int32_t screen_width, screen_height;
	screen_size(tmap, &screen_width, &screen_height);

	if (tmap->scrollrows == 1 && tmap->scrollcols == 1)
	{
		const int32_t scrollx = effective_rowscroll(tmap, 0, screen_width);
		const int32_t scrolly = effective_colscroll(tmap, 0, screen_height);
		// Copies are laid from one map size before the scroll position until they pass the clip;
		// draw_instance returns at once for those that miss it.
		for (int32_t ypos = scrolly - height; ypos <= full.max_y; ypos += height)
			for (int32_t xpos = scrollx - width; xpos <= full.max_x; xpos += width)
				draw_instance(tmap, &blit, xpos, ypos);
	}
	else if (tmap->scrollcols == 1)
	{
		const int32_t rowheight = height / int32_t(tmap->scrollrows);
		const int32_t lastindex = int32_t(tmap->scrollrows) - 1;
		const int32_t scrolly = effective_colscroll(tmap, 0, screen_height);
		for (int32_t ypos = scrolly - height; ypos <= full.max_y; ypos += height)
		{
			// Limits the scroll rows to those the clip can touch in this copy. A copy that lies
			// wholly outside leaves firstrow above lastrow and draws nothing.
			const int32_t firstrow = std::max((full.min_y - ypos) / rowheight, 0);
			const int32_t lastrow = std::min((full.max_y - ypos) / rowheight, lastindex);
			for (int32_t currow = firstrow, nextrow; currow <= lastrow; currow = nextrow)
			{
				const int32_t scrollx = effective_rowscroll(tmap, uint32_t(currow), screen_width);
				// Neighbouring rows with equal scroll are drawn as one band, which saves a pass
				// over the map for each.
				for (nextrow = currow + 1; nextrow <= lastrow; nextrow++)
					if (effective_rowscroll(tmap, uint32_t(nextrow), screen_width) != scrollx)
						break;
				blit.cliprect.min_y = std::max(currow * rowheight + ypos, full.min_y);
				blit.cliprect.max_y = std::min(nextrow * rowheight - 1 + ypos, full.max_y);
				for (int32_t xpos = scrollx - width; xpos <= full.max_x; xpos += width)
					draw_instance(tmap, &blit, xpos, ypos);
			}
		}
	}
	else if (tmap->scrollrows == 1)
	{
		const int32_t colwidth = width / int32_t(tmap->scrollcols);
		const int32_t scrollx = effective_rowscroll(tmap, 0, screen_width);
		for (int32_t curcol = 0, nextcol; curcol < int32_t(tmap->scrollcols); curcol = nextcol)
		{
			const int32_t scrolly = effective_colscroll(tmap, uint32_t(curcol), screen_height);
			for (nextcol = curcol + 1; nextcol < int32_t(tmap->scrollcols); nextcol++)
				if (effective_colscroll(tmap, uint32_t(nextcol), screen_height) != scrolly)
					break;
			for (int32_t xpos = scrollx - width; xpos <= full.max_x; xpos += width)
			{
				// The window moves with each copy, since a group of columns appears once in every
				// horizontal repeat. When it misses the clip it is empty and draw_instance
				// returns.
				blit.cliprect.min_x = std::max(curcol * colwidth + xpos, full.min_x);
				blit.cliprect.max_x = std::min(nextcol * colwidth - 1 + xpos, full.max_x);
				for (int32_t ypos = scrolly - height; ypos <= full.max_y; ypos += height)
					draw_instance(tmap, &blit, xpos, ypos);
			}
		}
	}
}

// Draws the map rotated or zoomed. Coordinates are 16.16 fixed point: startx and starty give the
// map position for screen pixel 0,0, incxx and incxy are added per pixel to the right, incyx and
// incyy per line down. An incxx of 0x8000 shows each map pixel twice across.
void tilemap_draw_roz_primask(bitmap_t *dest, const rectangle *cliprect, tilemap_t *tmap, uint32_t startx,
                              uint32_t starty, int incxx, int incxy, int incyx, int incyy, int wraparound,
                              uint32_t flags, uint8_t priority, uint8_t priority_mask)
{
	if (!tmap->enable || dest == nullptr)
		return;

	// Steps of exactly one pixel with wraparound amount to a plain scroll, so the span-merging
	// draw does the work. The start position is written into the map's scroll tables and stays
	// there afterwards.
	if (incxx == 0x10000 && incxy == 0 && incyx == 0 && incyy == 0x10000 && wraparound)
	{
		if (tmap->scrollrows != 0)
			tmap->rowscroll[0] = int32_t(startx >> 16);
		if (tmap->scrollcols != 0)
			tmap->colscroll[0] = int32_t(starty >> 16);
		tilemap_draw_primask(dest, cliprect, tmap, flags, priority, priority_mask);
		return;
	}

	blit_params blit;
	// The last argument asks for a priority bitmap whatever the code is, because plot writes
	// priority for every pixel it draws.
	if (!blit_setup(tmap, &blit, dest, cliprect, flags, priority, priority_mask, true))
		return;
	// plot reads the pixmap in any order and does not look for dirty tiles, so the whole map must
	// be rendered first.
	pixmap_update(tmap);
	if (tmap->width == 0 || tmap->height == 0)
		return;

	const rectangle &c = blit.cliprect;
	const uint32_t pcode = blit.tilemap_priority_code;
	const uint32_t *pens = tmap->machine->pens;
	const uint32_t pal = pcode >> 16;
	const uint8_t pmask = uint8_t(pcode >> 8), pvalue = uint8_t(pcode);
	const uint8_t mask = blit.mask, value = blit.value;
	const uint32_t widthlimit = tmap->width << 16, heightlimit = tmap->height << 16;
	// Wrapping by mask needs a width and height that are powers of two. For a width of 512 xmask
	// is 0x1ffffff, which keeps 9 whole bits and the 16-bit fraction.
	const uint32_t xmask = widthlimit - 1, ymask = heightlimit - 1;
	bitmap_t *priority_bitmap = blit.priority;

	// Moves the start from screen pixel 0,0 to the clip's corner. Unsigned arithmetic makes
	// negative steps wrap modulo 2^32, which still adds up to the right position.
	startx += uint32_t(c.min_x) * uint32_t(incxx) + uint32_t(c.min_y) * uint32_t(incyx);
	starty += uint32_t(c.min_x) * uint32_t(incxy) + uint32_t(c.min_y) * uint32_t(incyy);

	// Draws one pixel from a map position that the caller has already wrapped or checked against
	// the limits.
	auto plot = [&](int32_t x, int32_t y, uint32_t cx, uint32_t cy) {
		const int32_t sx = int32_t(cx >> 16), sy = int32_t(cy >> 16);
		if ((*bitmap_addr8(tmap->flagsmap, sy, sx) & mask) != value)
			return;
		const uint16_t pix = *bitmap_addr16(tmap->pixmap, sy, sx);
		switch (dest->format)
		{
			case BITMAP_FORMAT_INDEXED16:
				*bitmap_addr16(dest, y, x) = uint16_t(pix + pal);
				break;
			case BITMAP_FORMAT_RGB15:
			{
				uint16_t &d = *bitmap_addr16(dest, y, x);
				d = uint16_t(blit.alpha == 0xff ? pens[pal + pix] : alpha_blend_rgb15(d, pens[pal + pix], blit.alpha));
				break;
			}
			// Only RGB32 can arrive here, as blit_setup throws for other formats.
			default:
			{
				uint32_t &d = *bitmap_addr32(dest, y, x);
				d = blit.alpha == 0xff ? pens[pal + pix] : alpha_blend_rgb32(d, pens[pal + pix], blit.alpha);
				break;
			}
		}
		uint8_t &p = *bitmap_addr8(priority_bitmap, y, x);
		p = uint8_t((p & pmask) | pvalue);
	};

	// Without rotation the map row is constant along a line and the column sequence is the same on
	// every line, so rows can be rejected whole and the first visible column found just once.
	if (incxy == 0 && incyx == 0 && !wraparound)
	{
		// leading columns past the right edge are skipped once
		int32_t firstx = c.min_x;
		// A position left of the map is a huge number when unsigned, so this one comparison
		// rejects both sides.
		while (firstx <= c.max_x && startx >= widthlimit)
		{
			startx += uint32_t(incxx);
			firstx++;
		}
		if (firstx > c.max_x)
			return;
		for (int32_t y = c.min_y; y <= c.max_y; y++, starty += uint32_t(incyy))
		{
			if (starty >= heightlimit)
				continue;
			uint32_t cx = startx;
			// The line ends at the first column outside the map.
			for (int32_t x = firstx; x <= c.max_x && cx < widthlimit; x++, cx += uint32_t(incxx))
				plot(x, y, cx, starty);
		}
		return;
	}

	for (int32_t y = c.min_y; y <= c.max_y; y++)
	{
		// Each line starts from its own saved position, so the steps taken along one line do not
		// carry into the next.
		uint32_t cx = startx, cy = starty;
		for (int32_t x = c.min_x; x <= c.max_x; x++)
		{
			if (wraparound)
				plot(x, y, cx & xmask, cy & ymask);
			else if (cx < widthlimit && cy < heightlimit)
				plot(x, y, cx, cy);
			cx += uint32_t(incxx);
			cy += uint32_t(incxy);
		}
		startx += uint32_t(incyx);
		starty += uint32_t(incyy);
	}
}
