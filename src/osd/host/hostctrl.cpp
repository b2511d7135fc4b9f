// hostctrl.cpp - scroll bars, edit boxes and drop-down lists drawn by the host.
#include "osd/host/hostctrl.h"

#include <algorithm>

/* ----- scroll bars ----- */

namespace {

// Keeps the state of scroll bars, edit boxes and drop-down lists, applies mouse and key input to
// it and paints it on a host_canvas. Scroll bar drawing, pressing and dragging all take their
// pixel layout from geometry_of, so what is drawn and what is hit agree. A press or drag changes
// no position by itself: it yields a request code, which host_scroll_request turns into a new
// position. Edit boxes hold one array element per character, with anchor and caret as indexes into
// it, and convert to and from UTF-8 at the edges. Drop-down lists use host_combo_list_rect for
// both painting and hit testing.
struct bar_geometry
{
	int length;   // along the bar
	int arrow;    // each arrow button
	int track;    // between the arrows
	int thumb_start, thumb_length;   // thumb_length 0: no thumb
};

// Works in 64 bits, since max - min can exceed an int32_t. With a track of 100, min 0, max 99 and
// page 10, count is 100 and the thumb 10 long; the largest position is 90, so pos 45 puts the
// thumb 90 * 45 / 90 = 45 pixels past the first arrow.
bar_geometry geometry_of(const host_scrollbar *bar)
{
	bar_geometry g;
	const host_rect &r = bar->rect;
	g.length = bar->vertical ? r.bottom - r.top : r.right - r.left;
	g.arrow = std::min(int(HOST_SCROLLBAR_SIZE), g.length / 2);
	g.track = std::max(g.length - 2 * g.arrow, 0);
	const int64_t count = int64_t(bar->max) - bar->min + 1;
	g.thumb_start = g.arrow;
	g.thumb_length = 0;
	// No thumb when everything fits on one page, when no page size is set, or when the track is
	// shorter than the 8-pixel minimum thumb.
	if (count > bar->page && bar->page > 0 && g.track >= 8)
	{
		g.thumb_length = int(std::max<int64_t>(8, int64_t(g.track) * bar->page / count));
		g.thumb_length = std::min(g.thumb_length, g.track);
		const int64_t span = int64_t(host_scrollbar_largest(bar)) - bar->min;
		if (span > 0)
			g.thumb_start += int(int64_t(g.track - g.thumb_length) * (int64_t(bar->pos) - bar->min) / span);
	}
	return g;
}

int along(const host_scrollbar *bar, int x, int y)
{
	return bar->vertical ? y - bar->rect.top : x - bar->rect.left;
}

// row is the half-width of each one-pixel strip, so a strip is 2 * row + 1 wide. For size 4
// pointing up the widths are 1, 3, 5, 7 from the top; pointing down they run 7, 5, 3, 1.
void draw_triangle(host_canvas *canvas, int cx, int cy, int size, int direction, uint32_t color)
{
	// direction: 0 up, 1 down, 2 left, 3 right
	for (int i = 0; i < size; i++)
	{
		const int row = (direction == 0 || direction == 2) ? i : size - 1 - i;
		if (direction < 2)
			host_canvas_fill(canvas, host_rect{ cx - row, cy - size / 2 + i, cx + row + 1, cy - size / 2 + i + 1 }, color);
		else
			host_canvas_fill(canvas, host_rect{ cx - size / 2 + i, cy - row, cx - size / 2 + i + 1, cy + row + 1 }, color);
	}
}

void raised_box(host_canvas *canvas, const host_rect &r)
{
	host_canvas_fill(canvas, r, HOST_COLOR_FACE);
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.right, r.top + 1 }, HOST_COLOR_WHITE);
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.left + 1, r.bottom }, HOST_COLOR_WHITE);
	// The shadow edges come after the white ones and so own the shared corner pixels.
	host_canvas_fill(canvas, host_rect{ r.left, r.bottom - 1, r.right, r.bottom }, HOST_COLOR_SHADOW);
	host_canvas_fill(canvas, host_rect{ r.right - 1, r.top, r.right, r.bottom }, HOST_COLOR_SHADOW);
}

} // namespace

void host_scrollbar_set(host_scrollbar *bar, int32_t min, int32_t max, int32_t page, int32_t pos)
{
	bar->min = min;
	bar->max = std::max(max, min);
	bar->page = std::max(page, 0);
	// max and page must be stored before this, because host_scrollbar_largest reads them. It
	// returns 0 when the page covers the range, which may lie below min; the inner max then keeps
	// pos at min.
	bar->pos = std::max(min, std::min(pos, std::max(min, host_scrollbar_largest(bar))));
}

// The position at which the last page ends exactly at max: with max 99 and page 10 it is 90,
// showing 90 to 99.
int32_t host_scrollbar_largest(const host_scrollbar *bar)
{
	return bar->max > bar->page ? bar->max - bar->page + 1 : 0;
}

void host_scrollbar_thumb(const host_scrollbar *bar, int *start, int *length)
{
	const bar_geometry g = geometry_of(bar);
	*start = g.thumb_start;
	*length = g.thumb_length;
}

// Looks only at the coordinate along the bar, so a point before its start counts as the first
// arrow. A press on the thumb returns HOST_SB_NONE but starts tracking, which host_scrollbar_drag
// and host_scrollbar_release depend on.
int host_scrollbar_press(host_scrollbar *bar, int x, int y)
{
	const bar_geometry g = geometry_of(bar);
	const int p = along(bar, x, y);
	if (p < g.arrow)
		return HOST_SB_LINEUP;
	if (p >= g.length - g.arrow)
		return HOST_SB_LINEDOWN;
	if (g.thumb_length == 0)
		return HOST_SB_NONE;
	if (p < g.thumb_start)
		return HOST_SB_PAGEUP;
	if (p >= g.thumb_start + g.thumb_length)
		return HOST_SB_PAGEDOWN;
	bar->tracking = true;
	// Remembers where on the thumb it was taken, so that it does not jump to the pointer on the
	// first drag.
	bar->grab = p - g.thumb_start;
	bar->track_pos = bar->pos;
	return HOST_SB_NONE;
}

// Inverse of the thumb placement in geometry_of. Only track_pos changes; pos stays as it was.
int host_scrollbar_drag(host_scrollbar *bar, int x, int y)
{
	if (!bar->tracking)
		return HOST_SB_NONE;
	const bar_geometry g = geometry_of(bar);
	const int room = g.track - g.thumb_length;
	const int start = along(bar, x, y) - bar->grab - g.arrow;
	const int64_t span = int64_t(host_scrollbar_largest(bar)) - bar->min;
	int64_t pos = bar->min;
	// Adding room / 2 rounds to the nearest position. With room 90 and span 40, start 10 gives 445
	// / 90 = 4 and start 11 gives 485 / 90 = 5. The clamp lets the pointer leave the track during
	// a drag.
	if (room > 0 && span > 0)
		pos += (int64_t(std::max(0, std::min(start, room))) * span + room / 2) / room;
	bar->track_pos = int32_t(pos);
	return HOST_SB_THUMBTRACK;
}

int host_scrollbar_release(host_scrollbar *bar)
{
	if (!bar->tracking)
		return HOST_SB_NONE;
	// track_pos is left alone, so the last dragged position can still be read after the release.
	bar->tracking = false;
	return HOST_SB_THUMBPOSITION;
}

// Computes the new position without storing it. HOST_SB_THUMBPOSITION has no case and so starts
// from bar->pos, not from track_pos.
int32_t host_scroll_request(const host_scrollbar *bar, int request, int32_t track_pos)
{
	const int32_t largest = host_scrollbar_largest(bar);
	int64_t pos = bar->pos;
	switch (request)
	{
		case HOST_SB_LINEUP: pos -= 1; break;
		case HOST_SB_LINEDOWN: pos += 1; break;
		// A page step is one less than the page, so one line stays in view: with page 10, position
		// 20 goes to 11.
		case HOST_SB_PAGEUP: pos -= bar->page - 1; break;
		case HOST_SB_PAGEDOWN: pos += bar->page - 1; break;
		case HOST_SB_THUMBTRACK: pos = track_pos; break;
		case HOST_SB_TOP: pos = 0; break;
		case HOST_SB_BOTTOM: pos = largest; break;
		default: break;
	}
	return int32_t(std::max<int64_t>(0, std::min<int64_t>(pos, largest)));
}

void host_scrollbar_draw(const host_scrollbar *bar, host_canvas *canvas)
{
	if (!bar->visible)
		return;
	const host_rect &r = bar->rect;
	const bar_geometry g = geometry_of(bar);
	host_canvas_fill(canvas, r, 0xf0f0f0);
	// Turns a from..to span along the bar into a rectangle across its full width, so the code
	// below serves both orientations.
	auto piece = [&](int from, int to) {
		return bar->vertical ? host_rect{ r.left, r.top + from, r.right, r.top + to }
		                     : host_rect{ r.left + from, r.top, r.left + to, r.bottom };
	};
	const host_rect first = piece(0, g.arrow), last = piece(g.length - g.arrow, g.length);
	raised_box(canvas, first);
	raised_box(canvas, last);
	const int size = std::max(2, std::min(g.arrow, bar->vertical ? r.right - r.left : r.bottom - r.top) / 4);
	draw_triangle(canvas, (first.left + first.right) / 2, (first.top + first.bottom) / 2, size, bar->vertical ? 0 : 2,
	              HOST_COLOR_BLACK);
	draw_triangle(canvas, (last.left + last.right) / 2, (last.top + last.bottom) / 2, size, bar->vertical ? 1 : 3,
	              HOST_COLOR_BLACK);
	if (g.thumb_length > 0)
		raised_box(canvas, piece(g.thumb_start, g.thumb_start + g.thumb_length));
}

/* ----- edit boxes ----- */

namespace {

std::u32string from_utf8(const char *text)
{
	std::u32string result;
	while (*text != 0)
		result += char32_t(host_utf8_next(text));
	return result;
}

// Picks the sequence length by the size of the code point. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void append_utf8(std::string &out, char32_t ch)
{
	if (ch < 0x80)
		out += char(ch);
	else if (ch < 0x800)
	{
		out += char(0xc0 | (ch >> 6));
		out += char(0x80 | (ch & 0x3f));
	}
	else if (ch < 0x10000)
	{
		out += char(0xe0 | (ch >> 12));
		out += char(0x80 | ((ch >> 6) & 0x3f));
		out += char(0x80 | (ch & 0x3f));
	}
	else
	{
		out += char(0xf0 | (ch >> 18));
		out += char(0x80 | ((ch >> 12) & 0x3f));
		out += char(0x80 | ((ch >> 6) & 0x3f));
		out += char(0x80 | (ch & 0x3f));
	}
}

// Accepts anchor and caret in either order and does nothing to the text when they are equal. Both
// must be within the text, since erase throws for a start past its end.
void delete_selection(host_editbox *edit)
{
	const size_t from = std::min(edit->anchor, edit->caret), to = std::max(edit->anchor, edit->caret);
	edit->text.erase(from, to - from);
	edit->caret = edit->anchor = from;
}

} // namespace

void host_editbox_init(host_editbox *edit, size_t limit)
{
	*edit = host_editbox();
	edit->visible = true;
	edit->limit = limit;
}

void host_editbox_set_text(host_editbox *edit, const char *utf8)
{
	edit->text = from_utf8(utf8 != nullptr ? utf8 : "");
	// The limit counts characters, not UTF-8 bytes.
	if (edit->text.size() > edit->limit)
		edit->text.resize(edit->limit);
	edit->caret = edit->anchor = edit->scroll = 0;
}

std::string host_editbox_text(const host_editbox *edit)
{
	std::string out;
	for (char32_t ch : edit->text)
		append_utf8(out, ch);
	return out;
}

// A negative value means the end of the text: in "abcd", 1 and -1 give anchor 1 and caret 4.
// Larger values are cut to the text size, which keeps both indexes valid for later edits.
void host_editbox_select(host_editbox *edit, long start, long end)
{
	const size_t size = edit->text.size();
	edit->anchor = start < 0 ? size : std::min(size_t(start), size);
	edit->caret = end < 0 ? size : std::min(size_t(end), size);
}

bool host_editbox_all_selected(const host_editbox *edit)
{
	return !edit->text.empty() && std::min(edit->anchor, edit->caret) == 0 &&
	       std::max(edit->anchor, edit->caret) == edit->text.size();
}

// The result tells whether the character was consumed, not whether the text changed: a backspace
// at the start or a character typed into a full box still returns true.
bool host_editbox_char(host_editbox *edit, uint32_t ch)
{
	if (ch == 8)
	{
		if (edit->anchor != edit->caret)
			delete_selection(edit);
		else if (edit->caret > 0)
		{
			edit->text.erase(edit->caret - 1, 1);
			edit->anchor = --edit->caret;
		}
		return true;
	}
	if (ch < 0x20 || ch == 0x7f)
		return false;
	// The selection goes before the limit test, so typing over it works in a full box: with limit
	// 3, "abc" with "b" selected and "x" typed becomes "axc".
	delete_selection(edit);
	if (edit->text.size() >= edit->limit)
		return true;
	edit->text.insert(edit->caret, 1, char32_t(ch));
	edit->anchor = ++edit->caret;
	return true;
}

bool host_editbox_key(host_editbox *edit, uint32_t vk, uint32_t mods)
{
	size_t caret = edit->caret;
	switch (vk)
	{
		case HOST_VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
		case HOST_VK_RIGHT: caret = std::min(caret + 1, edit->text.size()); break;
		case HOST_VK_HOME: caret = 0; break;
		case HOST_VK_END: caret = edit->text.size(); break;
		case HOST_VK_DELETE:
			if (edit->anchor != edit->caret)
				delete_selection(edit);
			else if (edit->caret < edit->text.size())
				edit->text.erase(edit->caret, 1);
			// Returns instead of breaking because the local caret may be stale. After deleting
			// 1..3 of "abcd" the caret is 1, and storing the old 3 would point past the two
			// characters left.
			return true;
		default:
			return false;
	}
	edit->caret = caret;
	// With Shift the anchor stays behind and the selection grows or shrinks; otherwise it
	// collapses to the caret.
	if (!(mods & HOST_KEY_SHIFT))
		edit->anchor = caret;
	return true;
}

void host_editbox_click(host_editbox *edit, const host_font *font, int x)
{
	// Half a character width is added so the caret lands on the nearer side of a character. With
	// width 8, 11 pixels into the text gives 15 / 8 = 1 and 12 gives 16 / 8 = 2.
	const int column = (x - edit->rect.left - 2 + font->char_width / 2) / std::max(font->char_width, 1);
	edit->caret = edit->anchor = std::min(edit->text.size(), edit->scroll + size_t(std::max(column, 0)));
}

// Also updates edit->scroll, which host_editbox_click uses to map a pixel to a character.
void host_editbox_draw(host_editbox *edit, host_canvas *canvas, const host_font *font, bool focused)
{
	if (!edit->visible)
		return;
	const host_rect &r = edit->rect;
	host_canvas_fill(canvas, r, HOST_COLOR_WHITE);
	const int cw = std::max(font->char_width, 1);
	// At least 1, so that shown - 1 below cannot wrap around.
	const size_t shown = size_t(std::max((r.right - r.left - 4) / cw, 1));
	// keep the caret in view
	if (edit->caret < edit->scroll)
		edit->scroll = edit->caret;
	else if (edit->caret > edit->scroll + shown - 1)
		edit->scroll = edit->caret - (shown - 1);
	const host_rect clip = host_canvas_clip(canvas, r);
	const int y = r.top + std::max(0, (r.bottom - r.top - font->char_height) / 2);
	const size_t from = std::min(edit->anchor, edit->caret), to = std::max(edit->anchor, edit->caret);
	// One cell more than fits is drawn, so a partly visible character shows up to the clip edge.
	for (size_t i = edit->scroll; i < edit->text.size() && i < edit->scroll + shown + 1; i++)
	{
		const int x = r.left + 2 + int(i - edit->scroll) * cw;
		const bool selected = focused && i >= from && i < to;
		if (selected)
			host_canvas_fill(canvas, host_rect{ x, y, x + cw, y + font->char_height }, HOST_COLOR_HIGHLIGHT);
		if (edit->text[i] != ' ' && font->draw_glyph != nullptr)
			font->draw_glyph(font->param, canvas, x, y, uint32_t(edit->text[i]), selected ? HOST_COLOR_WHITE : HOST_COLOR_BLACK);
	}
	// The caret bar appears only without a selection; an unfocused box shows neither.
	if (focused && from == to)
	{
		const int x = r.left + 2 + int(edit->caret - edit->scroll) * cw;
		host_canvas_fill(canvas, host_rect{ x, y, x + 1, y + font->char_height }, HOST_COLOR_BLACK);
	}
	canvas->clip = clip;
}

/* ----- drop-down lists ----- */

void host_combo_init(host_combo *combo)
{
	*combo = host_combo();
	combo->visible = true;
	combo->selected = -1;
}

host_rect host_combo_list_rect(const host_combo *combo, const host_font *font)
{
	// Each row is the font height plus 2, and the list adds 2 for its frame: height 16 and 5 items
	// give 5 * 18 + 2 = 92. host_combo_press and host_combo_draw_list repeat this row height and
	// must change with it.
	const int item = font->char_height + 2;
	return host_rect{ combo->rect.left, combo->rect.bottom, combo->rect.right,
	                  combo->rect.bottom + item * int(combo->items.size()) + 2 };
}

// Returns true only when the selection changes; *taken tells separately whether the press was
// used. While the list is open every press is taken and closes it, even one outside.
bool host_combo_press(host_combo *combo, const host_font *font, int x, int y, bool *taken)
{
	const host_rect &r = combo->rect;
	*taken = false;
	if (combo->open)
	{
		*taken = true;
		combo->open = false;
		const host_rect list = host_combo_list_rect(combo, font);
		if (x >= list.left && x < list.right && y >= list.top + 1 && y < list.bottom - 1)
		{
			// The 1 is the top frame line. With font height 16, a press 20 pixels below the list's
			// top gives 19 / 18, row 1.
			const int index = (y - list.top - 1) / (font->char_height + 2);
			if (index >= 0 && index < int(combo->items.size()) && index != combo->selected)
			{
				combo->selected = index;
				return true;
			}
		}
		return false;
	}
	if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
	{
		*taken = true;
		combo->open = true;
	}
	return false;
}

// With nothing selected (-1), both Up and Down choose item 0.
bool host_combo_key(host_combo *combo, uint32_t vk)
{
	const int count = int(combo->items.size());
	int next = combo->selected;
	if (vk == HOST_VK_UP)
		next = std::max(0, next - 1);
	else if (vk == HOST_VK_DOWN)
		next = std::min(count - 1, next + 1);
	// The count test is needed for an empty list, where Up would otherwise move the selection from
	// -1 to 0.
	if (count == 0 || next == combo->selected)
		return false;
	combo->selected = next;
	return true;
}

void host_combo_draw(const host_combo *combo, host_canvas *canvas, const host_font *font, bool focused)
{
	if (!combo->visible)
		return;
	const host_rect &r = combo->rect;
	host_canvas_fill(canvas, r, HOST_COLOR_WHITE);
	const int button = std::min(int(HOST_SCROLLBAR_SIZE), r.right - r.left);
	const host_rect arrow = { r.right - button, r.top, r.right, r.bottom };
	raised_box(canvas, arrow);
	draw_triangle(canvas, (arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2, 4, 1, HOST_COLOR_BLACK);
	// Set after the arrow is painted, so long text is cut at the button without clipping the
	// button itself.
	const host_rect clip = host_canvas_clip(canvas, host_rect{ r.left, r.top, arrow.left, r.bottom });
	const int y = r.top + std::max(0, (r.bottom - r.top - font->char_height) / 2);
	if (combo->selected >= 0 && combo->selected < int(combo->items.size()))
	{
		const std::string &text = combo->items[size_t(combo->selected)];
		if (focused)
			host_canvas_fill(canvas, host_rect{ r.left + 1, r.top + 1, arrow.left - 1, r.bottom - 1 }, HOST_COLOR_HIGHLIGHT);
		host_canvas_text(canvas, font, r.left + 2, y, text.c_str(), focused ? HOST_COLOR_WHITE : HOST_COLOR_BLACK);
	}
	canvas->clip = clip;
}

// Separate from host_combo_draw because the list lies below the box; controls painted there later
// would cover it.
void host_combo_draw_list(const host_combo *combo, host_canvas *canvas, const host_font *font)
{
	if (!combo->visible || !combo->open)
		return;
	const host_rect list = host_combo_list_rect(combo, font);
	host_canvas_fill(canvas, list, HOST_COLOR_WHITE);
	host_canvas_frame(canvas, list, HOST_COLOR_BLACK);
	const int item = font->char_height + 2;
	for (size_t i = 0; i < combo->items.size(); i++)
	{
		const int top = list.top + 1 + int(i) * item;
		const bool chosen = int(i) == combo->selected;
		if (chosen)
			host_canvas_fill(canvas, host_rect{ list.left + 1, top, list.right - 1, top + item }, HOST_COLOR_HIGHLIGHT);
		host_canvas_text(canvas, font, list.left + 2, top + 1, combo->items[i].c_str(), chosen ? HOST_COLOR_WHITE : HOST_COLOR_BLACK);
	}
}
