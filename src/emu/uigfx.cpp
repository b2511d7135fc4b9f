// uigfx.cpp - the graphics viewer.
#include "emu/uigfx.h"

#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/tilemap.h"
#include "emu/ui.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Draws three full-screen views, the palette, the graphics sets and the tilemaps, and lets keys
// move through them; ui_gfx_ui_handler picks one view per frame. Each view draws from this one
// state first and reads its keys afterwards, so a key press shows on the next frame. The graphics
// and tilemap views share one bitmap and one texture here, redrawn only while bitmap_dirty is set,
// so whatever changes the picture must set that flag. ui_gfx_init has to run before the handler,
// and the exit callback it registers frees the bitmap and the texture.
static ui_gfx_state ui_gfx;

// Hands out the live state, not a copy: the values change as the handler runs.
const ui_gfx_state *ui_gfx_get_state()
{
	return &ui_gfx;
}

/* ----- start and end ----- */

static void ui_gfx_exit(running_machine *)
{
	// Both pointers stay null if only the palette view was ever shown. The texture goes first
	// because it was given the bitmap through render_texture_set_bitmap.
	if (ui_gfx.texture != nullptr)
		render_texture_free(ui_gfx.texture);
	ui_gfx.texture = nullptr;
	if (ui_gfx.bitmap != nullptr)
		bitmap_destroy(ui_gfx.bitmap);
	ui_gfx.bitmap = nullptr;
}

// The memset forgets the bitmap and texture pointers without freeing them, so a second call relies
// on ui_gfx_exit having run in between.
void ui_gfx_init(running_machine *machine)
{
	// Only the orientation bits of the driver's flags are kept, so sets and tilemaps start out
	// turned the way the game is.
	const uint8_t rotate = uint8_t(machine->gamedrv->flags & ORIENTATION_MASK);
	memset(&ui_gfx, 0, sizeof(ui_gfx));
	add_exit_callback(machine, ui_gfx_exit);

	// The count is used for both columns and rows, so 16 shows 256 entries a page.
	ui_gfx.palette.count = 16;
	for (int set = 0; set < MAX_GFX_ELEMENTS; set++)
	{
		ui_gfx.gfxset.count[set] = 16;
		ui_gfx.gfxset.rotate[set] = rotate;
	}
	ui_gfx.tilemap.rotate = rotate;
}

/* ----- shared layout ----- */

// The box, title and cell area of a view, in UI units.
struct view_layout
{
	// May reach outside 0..1 when the title is wider than the screen.
	float x0, y0, x1, y1;                  // the box
	float cellx0, celly0, cellx1, celly1;  // where the cells go
	float chwidth, chheight;
};

// Draws the box and the title and returns where the cells go. It has to be called before a view
// adds its cells, since the filled box would otherwise be laid over them.
static view_layout draw_view_frame(render_container *container, const char *title)
{
	view_layout l;
	l.chheight = ui_get_line_height();
	l.chwidth = ui_get_char_width('0');
	l.x0 = 0.5f * l.chwidth;
	l.x1 = 1.0f - 0.5f * l.chwidth;
	l.y0 = 0.5f * l.chheight;
	l.y1 = 1.0f - 0.5f * l.chheight;

	const float titlewidth = ui_get_string_width(title);
	// A long title widens the box evenly about the centre. With a title 1.1 wide and characters
	// 0.02 wide, x0 becomes 0.5 - 0.56 = -0.06 and x1 becomes 1.06.
	if (l.x1 - l.x0 < titlewidth + l.chwidth)
	{
		l.x0 = 0.5f - 0.5f * (titlewidth + l.chwidth);
		l.x1 = 1.0f - l.x0;
	}
	// The six characters at the left are half a character of margin, the five of a row label and
	// half a character of gap. The 3.5 lines at the top hold the title from 0.5 to 1.5 and the
	// column headers from 2.0 to 3.0, which draw_cell_labels places 1.5 lines above the cells.
	l.cellx0 = l.x0 + 6.0f * l.chwidth;
	l.cellx1 = l.x1 - 0.5f * l.chwidth;
	l.celly0 = l.y0 + 3.5f * l.chheight;
	l.celly1 = l.y1 - 0.5f * l.chheight;

	ui_draw_outlined_box(container, l.x0, l.y0, l.x1, l.y1, UI_FILLCOLOR);
	ui_draw_text_full(container, title, l.x0, l.y0 + 0.5f * l.chheight, l.x1 - l.x0, JUSTIFY_CENTER, WRAP_NEVER,
	                  DRAW_NORMAL, ARGB_WHITE, ARGB_BLACK, nullptr, nullptr);
	return l;
}

// Column headers above the cells and "%5X" row labels at their left; where
// cells are narrower (or lower) than a character, only every (n+1)-th.
static void draw_cell_labels(render_container *container, const view_layout &l, int columns, int rows,
                             float cellwidth, float cellheight, int first, int perrow, int total)
{
	// The number of columns left without a header after each labelled one. Characters 0.02 wide
	// over cells 0.015 wide give int(1.33) = 1, so every second column is labelled; cells of 0.008
	// give 2, so every third.
	const int xskip = (cellwidth < l.chwidth) ? int(l.chwidth / cellwidth) : 0;
	for (int x = 0; x < columns; x += xskip + 1)
	{
		// Headers are a single hex digit and start again every 16 columns: column 17 shows 1.
		const char digit[2] = { "0123456789ABCDEF"[x & 15], 0 };
		ui_draw_text_full(container, digit, l.cellx0 + float(x) * cellwidth + 0.5f * (cellwidth - l.chwidth),
		                  l.celly0 - 1.5f * l.chheight, l.chwidth, JUSTIFY_LEFT, WRAP_NEVER, DRAW_NORMAL, ARGB_WHITE,
		                  ARGB_BLACK, nullptr, nullptr);
	}
	const int yskip = (cellheight < l.chheight) ? int(l.chheight / cellheight) : 0;
	for (int y = 0; y < rows; y += yskip + 1)
	{
		// The index of the row's first cell. It only grows with y, so the first row past the total
		// ends the labels.
		const int index = first + y * perrow;
		if (index >= total)
			break;
		char label[16];
		snprintf(label, sizeof(label), "%5X", unsigned(index));
		ui_draw_text_full(container, label, l.x0 + 0.5f * l.chwidth,
		                  l.celly0 + float(y) * cellheight + 0.5f * (cellheight - l.chheight), 5.0f * l.chwidth,
		                  JUSTIFY_LEFT, WRAP_NEVER, DRAW_NORMAL, ARGB_WHITE, ARGB_BLACK, nullptr, nullptr);
	}
}

// Keeps the last page ending at the total rounded up to a whole row.
static int32_t clamp_offset(int32_t offset, int32_t perrow, int32_t rows, int32_t total)
{
	// With a total of 100, 16 per row and 4 rows, end is 112 and the largest offset is 112 - 64 =
	// 48. The End keys depend on this: they set the offset to the total, 100, and get 48 back.
	// When everything fits on one page the subtraction goes negative and the result is 0. perrow
	// must not be zero, which the callers ensure by clamping their counts.
	const int32_t end = ((total + perrow - 1) / perrow) * perrow;
	if (offset + perrow * rows > end)
		offset = end - perrow * rows;
	return (offset < 0) ? 0 : offset;
}

// Which bits flip depends on whether the axes are already swapped, so that repeated calls keep
// turning the same way. With ORIENT_SWAP_XY as 4, the values run 0, 5, 3, 6 and back to 0.
static uint8_t rotate_quarter(uint8_t rotate)
{
	return uint8_t((rotate & ORIENT_SWAP_XY) ? (rotate ^ 6) : (rotate ^ 5));
}

/* ----- the palette ----- */

static int32_t palette_total(running_machine *machine, const ui_gfx_state *state)
{
	// A nonzero which reads the colortable, so it may only be set when the machine has one;
	// palette_handler clamps it to 0 otherwise.
	if (state->palette.which)
		return int32_t(colortable_palette_get_size(static_cast<colortable_t *>(machine->colortable)));
	return int32_t(machine->config->total_colors);
}

// The index must be below palette_total for the same state; the caller skips cells beyond it.
static uint32_t palette_color(running_machine *machine, const ui_gfx_state *state, int32_t index)
{
	if (state->palette.which)
		return colortable_palette_get_color(static_cast<colortable_t *>(machine->colortable), uint32_t(index));
	return palette_get_entry_color(machine->palette, uint32_t(index));
}

static void palette_handler(running_machine *machine, render_container *container, ui_gfx_state *state)
{
	// which was clamped at the end of the previous frame, or zeroed by ui_gfx_init, so it can be
	// used here unchecked.
	const int32_t total = palette_total(machine, state);
	const int32_t count = state->palette.count;
	const view_layout l = draw_view_frame(container, state->palette.which ? "COLORTABLE" : "PALETTE");
	const float cellwidth = (l.cellx1 - l.cellx0) / float(count);
	const float cellheight = (l.celly1 - l.celly0) / float(count);
	draw_cell_labels(container, l, count, count, cellwidth, cellheight, state->palette.offset, count, total);

	for (int y = 0; y < count; y++)
		for (int x = 0; x < count; x++)
		{
			// At offset 32 with 16 per row, the cell at x 3, y 2 is entry 32 + 32 + 3 = 67.
			const int32_t index = state->palette.offset + y * count + x;
			// Cells past the end of the last page stay empty and show the box behind them.
			if (index >= total)
				continue;
			const float x0 = l.cellx0 + float(x) * cellwidth, y0 = l.celly0 + float(y) * cellheight;
			render_container_add_quad(container, x0, y0, x0 + cellwidth, y0 + cellheight,
			                          0xff000000 | palette_color(machine, state, index), nullptr,
			                          prim_flag_blend(BLEND_ALPHA));
		}

	// keys
	if (ui_input_pressed(machine, IPT_UI_ZOOM_OUT))
		state->palette.count /= 2;
	if (ui_input_pressed(machine, IPT_UI_ZOOM_IN))
		state->palette.count *= 2;
	// Doubling and halving from 16 with these limits keeps the count at 4, 8, 16, 32 or 64.
	if (state->palette.count < 4)
		state->palette.count = 4;
	if (state->palette.count > 64)
		state->palette.count = 64;

	// which is unsigned, so stepping back from 0 is caught here and gives 1 instead of 255. The
	// clamp below then returns it to 0 on a machine without a colortable, and holds it at 1 when
	// the next-group key is pressed there.
	if (ui_input_pressed(machine, IPT_UI_PREV_GROUP))
		state->palette.which = (state->palette.which == 0) ? 1 : uint8_t(state->palette.which - 1);
	if (ui_input_pressed(machine, IPT_UI_NEXT_GROUP))
		state->palette.which++;
	const uint8_t maxwhich = (machine->colortable != nullptr) ? 1 : 0;
	if (state->palette.which > maxwhich)
		state->palette.which = maxwhich;

	// Count and total are read again because the zoom and group keys above may have changed them;
	// moving and clamping must use the new values.
	const int32_t rowcount = state->palette.count;
	const int32_t newtotal = palette_total(machine, state);
	if (ui_input_pressed_repeat(machine, IPT_UI_UP, 4))
		state->palette.offset -= rowcount;
	if (ui_input_pressed_repeat(machine, IPT_UI_DOWN, 4))
		state->palette.offset += rowcount;
	if (ui_input_pressed_repeat(machine, IPT_UI_PAGE_UP, 6))
		state->palette.offset -= rowcount * rowcount;
	if (ui_input_pressed_repeat(machine, IPT_UI_PAGE_DOWN, 6))
		state->palette.offset += rowcount * rowcount;
	if (ui_input_pressed_repeat(machine, IPT_UI_HOME, 4))
		state->palette.offset = 0;
	if (ui_input_pressed_repeat(machine, IPT_UI_END, 4))
		state->palette.offset = newtotal;
	state->palette.offset = clamp_offset(state->palette.offset, rowcount, rowcount, newtotal);
}

/* ----- graphics sets ----- */

static bool ensure_bitmap(ui_gfx_state *state, int width, int height, bitmap_format format)
{
	// Returns true when a new bitmap was made. Its contents are then undrawn and the texture has
	// not yet been given it, so the caller must mark the bitmap dirty and redraw it before the
	// texture is used in that frame.
	if (state->bitmap != nullptr && state->bitmap->width == width && state->bitmap->height == height &&
	    state->bitmap->format == format)
		return false;
	if (state->bitmap != nullptr)
		bitmap_destroy(state->bitmap);
	state->bitmap = bitmap_create(width, height, format);
	// The texture outlives bitmap changes and is allocated only once, together with the first
	// bitmap; that is why the early return above need not check it.
	if (state->texture == nullptr)
		state->texture = render_texture_alloc(nullptr, nullptr);
	return true;
}

// One element with its colour and orientation at (dx, dy) of the bitmap.
static void draw_element(running_machine *machine, bitmap_t *bitmap, int dx, int dy, const gfx_element *gfx,
                         uint32_t code, uint32_t color, uint8_t rotate)
{
	const uint8_t *src = gfx_element_get_data(gfx, code);
	// The first pen of the chosen colour. A base of 256, a step of 16 and colour 2 give 288, so a
	// pixel value of 5 is drawn with pen 293.
	const uint32_t pens = gfx->color_base + color * gfx->color_step;
	for (int y = 0; y < gfx->height; y++)
		for (int x = 0; x < gfx->width; x++)
		{
			// The flips are taken in the element's own axes, before the swap. In an element 8 wide
			// and 16 high with FLIP_X and SWAP_XY, the pixel at x 0, y 3 becomes (7, 3) and lands
			// at column 3, row 7. The caller must therefore allow a cell of height by width when
			// the axes are swapped.
			int sx = (rotate & ORIENT_FLIP_X) ? gfx->width - 1 - x : x;
			int sy = (rotate & ORIENT_FLIP_Y) ? gfx->height - 1 - y : y;
			if (rotate & ORIENT_SWAP_XY)
			{
				const int t = sx;
				sx = sy;
				sy = t;
			}
			// The bitmap receives finished colours, not pens, so a later palette change shows only
			// after the element is drawn again.
			const uint32_t pen = pens + src[y * gfx->row_stride + x];
			*bitmap_addr32(bitmap, dy + sy, dx + sx) = 0xff000000 | palette_get_entry_color(machine->palette, pen);
		}
}

// Counts the unbroken run of sets from 0; the first null entry ends it.
static int gfxset_count(running_machine *machine)
{
	int sets = 0;
	while (sets < MAX_GFX_ELEMENTS && machine->gfx[sets] != nullptr)
		sets++;
	return sets;
}

// Needs a non-null entry at the current set. That holds because the view is entered only when set
// 0 exists, and the group keys move only to entries that are not null.
static void gfxset_handler(running_machine *machine, render_container *container, ui_gfx_state *state)
{
	const int set = state->gfxset.set;
	gfx_element *gfx = machine->gfx[set];
	const uint8_t rotate = state->gfxset.rotate[set];
	const int xcells = state->gfxset.count[set];
	// The extra pixel is a gap at the right and bottom of each cell. With the axes swapped, an 8
	// by 16 element takes a cell of 17 by 9.
	const int cellxpix = 1 + ((rotate & ORIENT_SWAP_XY) ? gfx->height : gfx->width);
	const int cellypix = 1 + ((rotate & ORIENT_SWAP_XY) ? gfx->width : gfx->height);

	char title[100];
	snprintf(title, sizeof(title), "GFX %d/%d %dx%d COLOR %X", set, gfxset_count(machine) - 1, gfx->width,
	         gfx->height, unsigned(state->gfxset.color[set]));
	const view_layout l = draw_view_frame(container, title);

	const float cellwidth = (l.cellx1 - l.cellx0) / float(xcells);
	// Widths and heights are fractions of different screen sides, so the aspect converts one to
	// the other and keeps pixels in proportion. A cell 0.05 wide holding 9 by 17 pixels at an
	// aspect of 4/3 is about 0.126 high.
	const float cellheight = cellwidth * float(cellypix) / float(cellxpix) * render_get_ui_aspect();
	// Only whole rows are shown: an area 0.8 high with cells of 0.126 gives 6. One row is kept
	// even when a cell is taller than the area, as the bitmap needs a height.
	int ycells = int((l.celly1 - l.celly0) / cellheight);
	if (ycells < 1)
		ycells = 1;
	const int32_t total = int32_t(gfx->char_count);
	draw_cell_labels(container, l, xcells, ycells, cellwidth, cellheight, state->gfxset.offset[set], xcells, total);

	// The flag is only ever raised here, so a redraw already asked for is not lost when the size
	// is unchanged.
	if (ensure_bitmap(state, xcells * cellxpix, ycells * cellypix, BITMAP_FORMAT_ARGB32))
		state->bitmap_dirty = 1;
	if (state->bitmap_dirty)
	{
		// Filled with zero alpha, so the gaps and the cells past the last element let the box show
		// through.
		bitmap_fill_rect(state->bitmap, nullptr, 0);
		for (int y = 0; y < ycells; y++)
			for (int x = 0; x < xcells; x++)
			{
				const int32_t code = state->gfxset.offset[set] + y * xcells + x;
				if (code < total)
					draw_element(machine, state->bitmap, x * cellxpix, y * cellypix, gfx, uint32_t(code),
					             uint32_t(state->gfxset.color[set]), rotate);
			}
		render_texture_set_bitmap(state->texture, state->bitmap, nullptr, TEXTURE_ARGB32, nullptr);
		state->bitmap_dirty = 0;
	}
	// Covers just the whole cells, not the full area, so that the bitmap is not stretched and the
	// labels line up with its rows.
	render_container_add_quad(container, l.cellx0, l.celly0, l.cellx0 + float(xcells) * cellwidth,
	                          l.celly0 + float(ycells) * cellheight, ARGB_WHITE, state->texture,
	                          prim_flag_blend(BLEND_ALPHA));

	// keys
	const int32_t before_offset = state->gfxset.offset[set];
	const int32_t before_count = state->gfxset.count[set];
	const int32_t before_color = state->gfxset.color[set];
	const uint8_t before_rotate = rotate;

	if (ui_input_pressed(machine, IPT_UI_PREV_GROUP))
	{
		// Steps over null entries and does not wrap: with no earlier set, the current one stays.
		int s = set - 1;
		while (s >= 0 && machine->gfx[s] == nullptr)
			s--;
		if (s >= 0)
			state->gfxset.set = uint8_t(s);
	}
	if (ui_input_pressed(machine, IPT_UI_NEXT_GROUP))
	{
		int s = set + 1;
		while (s < MAX_GFX_ELEMENTS && machine->gfx[s] == nullptr)
			s++;
		if (s < MAX_GFX_ELEMENTS)
			state->gfxset.set = uint8_t(s);
	}
	// The keys below act on the set just selected, not on the one drawn in this frame. Count,
	// rotation, offset and colour are kept per set, so each returns as it was left.
	const int cur = state->gfxset.set;

	if (ui_input_pressed(machine, IPT_UI_ZOOM_OUT))
		state->gfxset.count[cur]++;
	if (ui_input_pressed(machine, IPT_UI_ZOOM_IN))
		state->gfxset.count[cur]--;
	if (state->gfxset.count[cur] < 2)
		state->gfxset.count[cur] = 2;
	if (state->gfxset.count[cur] > 32)
		state->gfxset.count[cur] = 32;

	if (ui_input_pressed(machine, IPT_UI_ROTATE))
		state->gfxset.rotate[cur] = rotate_quarter(state->gfxset.rotate[cur]);

	const int32_t perrow = state->gfxset.count[cur];
	const int32_t curtotal = int32_t(machine->gfx[cur]->char_count);
	if (ui_input_pressed_repeat(machine, IPT_UI_UP, 4))
		state->gfxset.offset[cur] -= perrow;
	if (ui_input_pressed_repeat(machine, IPT_UI_DOWN, 4))
		state->gfxset.offset[cur] += perrow;
	if (ui_input_pressed_repeat(machine, IPT_UI_PAGE_UP, 6))
		state->gfxset.offset[cur] -= perrow * ycells;
	if (ui_input_pressed_repeat(machine, IPT_UI_PAGE_DOWN, 6))
		state->gfxset.offset[cur] += perrow * ycells;
	if (ui_input_pressed_repeat(machine, IPT_UI_HOME, 4))
		state->gfxset.offset[cur] = 0;
	if (ui_input_pressed_repeat(machine, IPT_UI_END, 4))
		state->gfxset.offset[cur] = curtotal;
	state->gfxset.offset[cur] = clamp_offset(state->gfxset.offset[cur], perrow, ycells, curtotal);

	if (ui_input_pressed_repeat(machine, IPT_UI_LEFT, 4))
		state->gfxset.color[cur]--;
	if (ui_input_pressed_repeat(machine, IPT_UI_RIGHT, 4))
		state->gfxset.color[cur]++;
	// The upper limit comes first: a set with a color_count of 0 gives -1 here, which the next
	// check brings back to 0.
	if (state->gfxset.color[cur] >= int32_t(machine->gfx[cur]->color_count))
		state->gfxset.color[cur] = int32_t(machine->gfx[cur]->color_count) - 1;
	if (state->gfxset.color[cur] < 0)
		state->gfxset.color[cur] = 0;

	// The saved values belong to the set that was drawn, so a change of set must be tested on its
	// own: the new set may happen to hold the same numbers.
	if (cur != set || state->gfxset.offset[cur] != before_offset || state->gfxset.count[cur] != before_count ||
	    state->gfxset.color[cur] != before_color || state->gfxset.rotate[cur] != before_rotate)
		state->bitmap_dirty = 1;
}

/* ----- tilemaps ----- */

// The largest whole factor at which a map fits an area of so many pixels;
// at least 1. The factor is at most the area's size, so it fits an int.
static int auto_zoom(uint32_t mapwidth, uint32_t mapheight, float areawidth, float areaheight)
{
	// Avoids dividing by zero for an empty map.
	if (mapwidth == 0 || mapheight == 0)
		return 1;
	// The tighter side decides. A 256 by 224 map in an area of 1000 by 700 pixels gives 3 across
	// and 3 down, so 3.
	const double zoom = std::min(std::floor(double(areawidth) / mapwidth), std::floor(double(areaheight) / mapheight));
	// Written as a negated test so that a NaN also ends up as 1, along with maps larger than the
	// area.
	if (!(zoom > 1.0))
		return 1;
	return (zoom < double(INT32_MAX)) ? int(zoom) : INT32_MAX;
}

static void tilemap_handler(running_machine *machine, render_container *container, ui_gfx_state *state)
{
	const int count = tilemap_count(machine);
	// The handler is called only when there is at least one tilemap, so this leaves a valid index
	// even if the count has dropped.
	if (state->tilemap.which >= count)
		state->tilemap.which = count - 1;
	uint32_t width = 0, height = 0;
	tilemap_size_by_index(machine, state->tilemap.which, &width, &height);

	char title[100];
	snprintf(title, sizeof(title), "TMAP %d/%d %dx%d OFFS %d,%d", state->tilemap.which, count - 1, int(width),
	         int(height), state->tilemap.xoffs, state->tilemap.yoffs);
	const view_layout l = draw_view_frame(container, title);

	// the map in its own format: the screen's
	bitmap_format format = BITMAP_FORMAT_INDEXED16;
	// The map is drawn in the primary screen's format; a machine without a screen keeps the
	// indexed default.
	if (machine->primary_screen != nullptr)
		format = bitmap_format(
			static_cast<const screen_config *>(machine->primary_screen->baseconfig->inline_config)->format);
	int texformat;
	switch (format)
	{
		case BITMAP_FORMAT_INDEXED16: texformat = TEXTURE_PALETTE16; break;
		case BITMAP_FORMAT_RGB15:     texformat = TEXTURE_RGB15; break;
		case BITMAP_FORMAT_RGB32:     texformat = TEXTURE_RGB32; break;
		default:
			// Leaves before the keys of this view are read, but the mode, pause and cancel keys
			// still work, as ui_gfx_ui_handler reads them itself.
			logerror_once(state->said, 0, "Invalid bitmap format!\n");
			return;
	}
	// The bitmap has the size of the whole map. Zoom and rotation are left to the quad below, so
	// neither affects its dimensions.
	if (ensure_bitmap(state, int(width), int(height), format))
		state->bitmap_dirty = 1;
	if (state->bitmap_dirty)
	{
		tilemap_draw_by_index(machine, state->bitmap, state->tilemap.which, uint32_t(state->tilemap.xoffs),
		                      uint32_t(state->tilemap.yoffs));
		// Only the indexed format needs a palette to turn its pixels into colours; the others hold
		// colours already.
		render_texture_set_bitmap(state->texture, state->bitmap, nullptr, texformat,
		                          (texformat == TEXTURE_PALETTE16) ? machine->palette : nullptr);
		state->bitmap_dirty = 0;
	}

	// shown under the title at a whole zoom
	const uint8_t rotate = state->tilemap.rotate;
	const uint32_t mapwidth = (rotate & ORIENT_SWAP_XY) ? height : width;
	const uint32_t mapheight = (rotate & ORIENT_SWAP_XY) ? width : height;
	// These stay 0 without a UI target, and the quad is then skipped, which also avoids dividing
	// by them.
	int32_t targetwidth = 0, targetheight = 0;
	if (render_get_ui_target() != nullptr)
		render_target_get_bounds(render_get_ui_target(), &targetwidth, &targetheight, nullptr);
	const float areax0 = l.x0 + 0.5f * l.chwidth, areay0 = l.y0 + 2.0f * l.chheight;
	const float areawidth = (l.x1 - 0.5f * l.chwidth) - areax0, areaheight = (l.y1 - 0.5f * l.chheight) - areay0;
	// A stored zoom of 0 means automatic. It is worked out anew each frame without being stored,
	// so it follows the size of the target.
	int zoom = state->tilemap.zoom;
	if (zoom == 0)
		zoom = auto_zoom(mapwidth, mapheight, areawidth * float(targetwidth), areaheight * float(targetheight));
	// Map pixels become fractions of the target: 256 pixels at zoom 3 on a target 1024 wide take
	// 0.75. The renderer does the turning through the orientation flag, unlike the graphics sets,
	// where draw_element turns the pixels.
	if (targetwidth > 0 && targetheight > 0)
		render_container_add_quad(container, areax0, areay0,
		                          areax0 + float(mapwidth) * float(zoom) / float(targetwidth),
		                          areay0 + float(mapheight) * float(zoom) / float(targetheight), ARGB_WHITE,
		                          state->texture, prim_flag_blend(BLEND_ALPHA) | prim_flag_orientation(rotate));

	// keys
	const int32_t before_which = state->tilemap.which, before_x = state->tilemap.xoffs,
	              before_y = state->tilemap.yoffs;
	const uint8_t before_rotate = rotate;
	if (ui_input_pressed(machine, IPT_UI_PREV_GROUP))
		state->tilemap.which--;
	if (ui_input_pressed(machine, IPT_UI_NEXT_GROUP))
		state->tilemap.which++;
	if (state->tilemap.which >= count)
		state->tilemap.which = count - 1;
	if (state->tilemap.which < 0)
		state->tilemap.which = 0;

	const int32_t before_zoom = state->tilemap.zoom;
	if (ui_input_pressed(machine, IPT_UI_ZOOM_OUT))
		state->tilemap.zoom--;
	if (ui_input_pressed(machine, IPT_UI_ZOOM_IN))
		state->tilemap.zoom++;
	// Manual zoom runs from 1 to 8 with 0 as automatic; the automatic factor itself may go beyond
	// 8.
	if (state->tilemap.zoom < 0)
		state->tilemap.zoom = 0;
	if (state->tilemap.zoom > 8)
		state->tilemap.zoom = 8;
	// Compared after the limits are applied, so a key press at either end shows no popup.
	if (state->tilemap.zoom != before_zoom)
	{
		if (state->tilemap.zoom != 0)
			ui_popup_time(1, "Zoom = %d", state->tilemap.zoom);
		else
			ui_popup_time(1, "Zoom Auto");
	}

	if (ui_input_pressed(machine, IPT_UI_ROTATE))
		state->tilemap.rotate = rotate_quarter(state->tilemap.rotate);

	// Offsets move by 8 pixels, by 1 with left shift or by 64 with left control; control is tested
	// last and wins when both are held.
	int32_t step = 8;
	if (input_code_pressed(machine, input_code_from_item_id(machine, ITEM_ID_LSHIFT)))
		step = 1;
	if (input_code_pressed(machine, input_code_from_item_id(machine, ITEM_ID_LCONTROL)))
		step = 64;
	if (ui_input_pressed_repeat(machine, IPT_UI_UP, 4))
		state->tilemap.yoffs -= step;
	if (ui_input_pressed_repeat(machine, IPT_UI_DOWN, 4))
		state->tilemap.yoffs += step;
	if (ui_input_pressed_repeat(machine, IPT_UI_LEFT, 6))
		state->tilemap.xoffs -= step;
	if (ui_input_pressed_repeat(machine, IPT_UI_RIGHT, 6))
		state->tilemap.xoffs += step;

	// The group keys may have chosen another map, so the offsets are wrapped by the size of that
	// one, not of the map just drawn.
	uint32_t newwidth = 0, newheight = 0;
	tilemap_size_by_index(machine, state->tilemap.which, &newwidth, &newheight);
	if (newwidth > 0)
	{
		// The remainder keeps the sign of the offset, hence the correction below. In a map 512
		// wide, moving left by 8 from 4 gives -4, which becomes 508.
		state->tilemap.xoffs %= int32_t(newwidth);
		if (state->tilemap.xoffs < 0)
			state->tilemap.xoffs += int32_t(newwidth);
	}
	if (newheight > 0)
	{
		state->tilemap.yoffs %= int32_t(newheight);
		if (state->tilemap.yoffs < 0)
			state->tilemap.yoffs += int32_t(newheight);
	}

	// Zoom is left out because it only changes the quad, not the bitmap.
	if (state->tilemap.which != before_which || state->tilemap.xoffs != before_x ||
	    state->tilemap.yoffs != before_y || state->tilemap.rotate != before_rotate)
		state->bitmap_dirty = 1;
}

/* ----- the handler ----- */

int32_t ui_gfx_ui_handler(running_machine *machine, render_container *container, int32_t uistate)
{
	// uistate says whether the machine was paused on entry. It is returned unchanged while the
	// viewer stays open, and -1 hands control back to the in-game handler.
	ui_gfx_state *state = &ui_gfx;
	const bool has_palette = machine->config->total_colors > 0 || machine->colortable != nullptr;
	const bool has_gfx = machine->gfx[0] != nullptr;
	const bool has_tilemaps = tilemap_count(machine) > 0;

	// With nothing to show at all, the viewer closes on its first frame.
	if (has_palette || has_gfx || has_tilemaps)
	{
		// A running machine can change its palette and tilemaps at any time, so the bitmap is
		// redrawn every frame; while paused, it is kept until a key changes the view.
		if (!machine_is_paused(machine))
			state->bitmap_dirty = 1;

		// a mode with nothing to show falls through to the next
		for (int tries = 0; tries < 3; tries++)
		{
			// One pass may not be enough: in mode 2 with only graphics sets present, the first
			// pass ends at mode 0 and the second moves on to 1.
			if (state->mode == 0 && !has_palette)
				state->mode = 1;
			if (state->mode == 1 && !has_gfx)
				state->mode = 2;
			if (state->mode == 2 && !has_tilemaps)
				state->mode = 0;
		}
		switch (state->mode)
		{
			case 0: palette_handler(machine, container, state); break;
			case 1: gfxset_handler(machine, container, state); break;
			default: tilemap_handler(machine, container, state); break;
		}

		if (ui_input_pressed(machine, IPT_UI_SELECT))
		{
			// The two bitmap views share one bitmap, and ensure_bitmap would not notice the switch
			// if size and format happened to match.
			state->bitmap_dirty = 1;
			state->mode = uint8_t((state->mode + 1) % 3);
		}
		// Pausing here affects only the time spent in the viewer; on leaving, uistate decides.
		if (ui_input_pressed(machine, IPT_UI_PAUSE))
			machine_set_pause(machine, !machine_is_paused(machine));

		if (!ui_input_pressed(machine, IPT_UI_CANCEL) && !ui_input_pressed(machine, IPT_UI_SHOW_GFX))
			return uistate;
	}

	// a machine paused on entry is left paused, one running on entry runs again
	machine_set_pause(machine, uistate ? 1 : 0);
	// The mode and positions are kept for the next visit, but the picture must be drawn afresh, as
	// the machine may have run in between.
	state->bitmap_dirty = 1;
	return -1;
}
