// hostdialog.cpp - modal dialogs from in-memory templates, drawn in software.
#include "osd/host/hostdialog.h"

#include "osd/host/hostdraw.h"
#include "osd/host/hosttext.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Called as the last step of host_dlg_create, after HDLG_WM_INITDIALOG and the choice of a first
// focus, so the hook gets a filled-in dialog that host_dlg_run_modal has not yet shown. Null means
// no call.
void (*host_dlg_created_hook)(host_dlg *dlg) = nullptr;

// One struct serves every kind of control, and kind decides which fields matter. A control has no
// host window of its own: the dialog draws it and finds it by its rectangle. The dialog owns it,
// and host_dlg_destroy deletes it.
struct host_ctl
{
	host_dlg *               dlg;
	host_ctl_kind            kind;
	uint16_t                 id;
	uint32_t                 style;
	// Scrolling does not change this; screen_rect takes the dialog's scroll off it for drawing and
	// hit tests.
	host_rect                rect;         // content pixels
	std::string              text;
	bool                     enabled;
	// The only selection an edit box has: the next character or backspace in host_dlg_char clears
	// the whole text first.
	bool                     all_selected;
	std::vector<std::pair<std::string, intptr_t>> items;   // combo box
	// Index into items, or -1 for no selection. It stays as it was while hot moves through an open
	// list, and close_dropped changes it when a row is taken.
	int                      sel;
	bool                     dropped;
	int                      top, hot;                      // dropped list: first row shown, highlighted row
	int                      min, max, pos;                 // trackbar, up-down
	std::map<std::string, intptr_t> props;
	host_ctl_subclass        subclass;
	void *                   subclass_param;
};

// Holds the controls, the focus among them and the scroll position. The single host window carries
// a pointer to this struct as its window data, which is how dialog_wndproc gets from a message to
// the dialog.
struct host_dlg
{
	host_hwnd *             hwnd;
	host_dlgproc            proc;
	const host_font *       font;
	int                     base_x, base_y;   // pixels per 4 and 8 dialog units
	int                     width, height;    // client pixels
	// At least height; host_dlg_scroll_max takes the difference between the two as the furthest
	// scroll.
	int                     content_height;
	bool                    vscroll;
	int                     scroll;
	// Kept in template order, which is also the order of drawing, hit testing and Tab.
	std::vector<host_ctl *> ctls;
	host_ctl *              focus;
	// Set by host_dlg_end. The modal loop tests it between messages, so the dialog still exists
	// for the rest of the handler that ended it.
	bool                    ended;
	intptr_t                result;
	void *                  user;
	std::vector<uint32_t>   pixels;
};

namespace {

constexpr int SCROLLBAR_WIDTH = 16;

constexpr uint32_t COLOR_FACE = 0xf0f0f0, COLOR_TEXT = 0x000000, COLOR_GRAYTEXT = 0x808080, COLOR_WINDOW = 0xffffff,
                   COLOR_BORDER = 0x7a7a7a, COLOR_BUTTON = 0xe1e1e1, COLOR_BUTTON_BORDER = 0xadadad,
                   COLOR_FOCUS = 0x0078d7, COLOR_HIGHLIGHT_TEXT = 0xffffff, COLOR_CHANNEL = 0xd6d6d6,
                   COLOR_THUMB = 0xc2c2c2;

/* ----- reading templates ----- */

struct reader
{
	const uint8_t *data;
	size_t size, pos;
	// Once false it stays false, so a caller can read a run of fields and test it once at the end.
	bool ok;

	// Rounds up to a multiple counted from the start of the template, not from a memory address:
	// with to = 4, pos 18 becomes 20 and pos 20 stays.
	void align(size_t to) { pos = (pos + to - 1) / to * to; }
	uint16_t u16()
	{
		if (pos + 2 > size)
		{
			ok = false;
			return 0;
		}
		// Put together from single bytes, low byte first, so the template may lie at an odd
		// address: 0x34 0x12 gives 0x1234.
		const uint16_t v = uint16_t(data[pos] | data[pos + 1] << 8);
		pos += 2;
		return v;
	}
	uint32_t u32()
	{
		// The low half is read in its own statement because C++ does not fix the order in which
		// the operands of | are evaluated.
		const uint32_t lo = u16();
		return lo | uint32_t(u16()) << 16;
	}
	std::u16string wide()
	{
		std::u16string s;
		for (;;)
		{
			const char16_t c = u16();
			// Running out of data also ends the string, with the characters read so far, so the
			// caller has to look at ok.
			if (!ok || c == 0)
				return s;
			s += c;
		}
	}
	// A class or menu: 0xFFFF and an ordinal, or a name.
	std::u16string name_or_ordinal(uint16_t *ordinal)
	{
		*ordinal = 0;
		// Looks at the marker without moving pos, so that a name is still read from its first
		// character. A lone zero word is an empty name with ordinal 0.
		if (pos + 2 <= size && data[pos] == 0xff && data[pos + 1] == 0xff)
		{
			pos += 2;
			*ordinal = u16();
			return std::u16string();
		}
		return wide();
	}
};

// Appends one code point as one to four bytes. For 0xe9 the second branch gives 0xc0 | 3 = 0xc3,
// then 0x80 | 0x29 = 0xa9.
void append_utf8(std::string &out, uint32_t c)
{
	if (c < 0x80)
		out += char(c);
	else if (c < 0x800)
	{
		out += char(0xc0 | c >> 6);
		out += char(0x80 | (c & 0x3f));
	}
	else if (c < 0x10000)
	{
		out += char(0xe0 | c >> 12);
		out += char(0x80 | ((c >> 6) & 0x3f));
		out += char(0x80 | (c & 0x3f));
	}
	else
	{
		out += char(0xf0 | c >> 18);
		out += char(0x80 | ((c >> 12) & 0x3f));
		out += char(0x80 | ((c >> 6) & 0x3f));
		out += char(0x80 | (c & 0x3f));
	}
}

// Text that cannot be converted becomes an empty string, not a partial one.
std::string utf8_of(const std::u16string &w)
{
	std::string out;
	if (!host_wide_to_utf8_string(w.c_str(), out))
		out.clear();
	return out;
}

// Folds case for A to Z alone, so "BUTTON" matches "Button"; other characters have to be equal.
bool same_name(const std::u16string &name, const char *ascii)
{
	if (name.size() != std::strlen(ascii))
		return false;
	for (size_t i = 0; i < name.size(); i++)
	{
		char16_t a = name[i], b = char16_t(ascii[i]);
		if (a >= 'A' && a <= 'Z')
			a = char16_t(a + 32);
		if (b >= 'A' && b <= 'Z')
			b = char16_t(b + 32);
		if (a != b)
			return false;
	}
	return true;
}

// A nonzero ordinal decides by itself, and the name is compared when the ordinal is 0. Trackbars
// and up-downs are known by name alone. An unknown class becomes HOST_CTL_OTHER, which is neither
// drawn nor clickable but can still be found by its id.
host_ctl_kind kind_of(const host_dlg_item_template &item)
{
	switch (item.class_atom)
	{
		case HDLG_CLASS_BUTTON: return HOST_CTL_BUTTON;
		case HDLG_CLASS_EDIT: return HOST_CTL_EDIT;
		case HDLG_CLASS_STATIC: return HOST_CTL_STATIC;
		case HDLG_CLASS_COMBOBOX: return HOST_CTL_COMBOBOX;
		case 0: break;
		default: return HOST_CTL_OTHER;
	}
	static const struct { const char *name; host_ctl_kind kind; } names[] = {
		{ "Button", HOST_CTL_BUTTON },  { "Edit", HOST_CTL_EDIT },
		{ "Static", HOST_CTL_STATIC },  { "ComboBox", HOST_CTL_COMBOBOX },
		{ "msctls_trackbar32", HOST_CTL_TRACKBAR }, { "msctls_updown32", HOST_CTL_UPDOWN },
	};
	for (const auto &n : names)
		if (same_name(item.class_name, n.name))
			return n.kind;
	return HOST_CTL_OTHER;
}

/* ----- drawing ----- */

int text_width(host_dlg *dlg, const std::string &text)
{
	return host_utf8_length(text.c_str()) * dlg->font->char_width;
}

// Text inside clip, starting at x, centred vertically.
void draw_text(host_dlg *dlg, host_canvas *canvas, const host_rect &clip, int x, const std::string &text,
               uint32_t color)
{
	// The clip is narrowed for this one text and put back below, so long text cannot run into
	// neighbouring controls.
	const host_rect saved = host_canvas_clip(canvas, clip);
	const int y = clip.top + (clip.bottom - clip.top - dlg->font->char_height) / 2;
	host_canvas_text(canvas, dlg->font, x, y, text.c_str(), color);
	canvas->clip = saved;
}

// Layout, drawing and the click test all take the row height from here; they have to agree or a
// click would pick another row than the one drawn under it.
int list_row_height(host_dlg *dlg) { return dlg->font->char_height + 2; }

host_rect screen_rect(host_ctl *ctl)
{
	host_rect r = ctl->rect;
	r.top -= ctl->dlg->scroll;
	r.bottom -= ctl->dlg->scroll;
	return r;
}

// The rows a dropped list shows: all of them where the window has the room
// below the box, else as many as fit on the side with more room (at least
// one); the rest scroll into view.
int dropped_rows(host_ctl *ctl, bool *above)
{
	const host_rect r = screen_rect(ctl);
	const int row = list_row_height(ctl->dlg), count = int(ctl->items.size());
	// The 2 is the list's top and bottom border. With a height of 200, a box from 130 to 150 and
	// rows of 18, there is room for 48 / 18 = 2 rows below and 128 / 18 = 7 above, so ten items
	// open upwards with seven shown.
	const int below = (ctl->dlg->height - r.bottom - 2) / row, over = (r.top - 2) / row;
	*above = count > below && over > below;
	return std::max(std::min(count, *above ? over : below), 1);
}

host_rect dropped_list_rect(host_ctl *ctl)
{
	const host_rect r = screen_rect(ctl);
	bool above;
	const int height = dropped_rows(ctl, &above) * list_row_height(ctl->dlg) + 2;
	// The list touches the box on whichever side was chosen, so it follows the box when the dialog
	// scrolls.
	return above ? host_rect{ r.left, r.top - height, r.right, r.top } : host_rect{ r.left, r.bottom, r.right, r.bottom + height };
}

// Whether the dropped list has more rows than it shows, and so a scroll bar.
bool dropped_scrolls(host_ctl *ctl)
{
	bool above;
	return dropped_rows(ctl, &above) < int(ctl->items.size());
}

host_rect dropped_bar_rect(host_ctl *ctl)
{
	const host_rect list = dropped_list_rect(ctl);
	// Half as wide as the dialog's own bar, and one pixel inside the list's border.
	return host_rect{ list.right - 1 - SCROLLBAR_WIDTH / 2, list.top + 1, list.right - 1, list.bottom - 1 };
}

// The first row shown, kept within the list.
void dropped_scroll_to(host_ctl *ctl, int top)
{
	bool above;
	const int rows = dropped_rows(ctl, &above);
	// The inner max keeps the upper limit at 0 when all rows fit; std::clamp must not get an upper
	// limit below its lower one.
	ctl->top = std::clamp(top, 0, std::max(int(ctl->items.size()) - rows, 0));
}

// The highlighted row moved to, and scrolled into view.
void dropped_highlight(host_ctl *ctl, int row)
{
	bool above;
	const int rows = dropped_rows(ctl, &above);
	ctl->hot = std::clamp(row, 0, std::max(int(ctl->items.size()) - 1, 0));
	// Scrolls no further than needed: with five rows shown from row 0, moving to row 7 makes row 3
	// the first.
	if (ctl->hot < ctl->top)
		dropped_scroll_to(ctl, ctl->hot);
	else if (ctl->hot >= ctl->top + rows)
		dropped_scroll_to(ctl, ctl->hot - rows + 1);
}

// Opens the list with the selection highlighted and in view.
void drop(host_ctl *ctl)
{
	// An empty list does not open. With no selection the first row is highlighted, but sel stays
	// -1 until a row is taken.
	ctl->dropped = !ctl->items.empty();
	ctl->top = 0;
	dropped_highlight(ctl, std::max(ctl->sel, 0));
}

// Draws the control at its scrolled position. An open list is left out here, because controls
// drawn later would cover it; host_dlg_render adds it at the end through draw_dropped.
void draw_control(host_ctl *ctl, host_canvas *canvas)
{
	host_dlg *dlg = ctl->dlg;
	const host_rect r = screen_rect(ctl);
	const uint32_t textcolor = ctl->enabled ? COLOR_TEXT : COLOR_GRAYTEXT;
	const bool focused = dlg->focus == ctl;
	switch (ctl->kind)
	{
		case HOST_CTL_STATIC:
		{
			const int x = (ctl->style & HDLG_SS_RIGHT) ? r.right - text_width(dlg, ctl->text) : r.left;
			draw_text(dlg, canvas, r, x, ctl->text, textcolor);
			break;
		}
		case HOST_CTL_BUTTON:
			host_canvas_fill(canvas, r, COLOR_BUTTON);
			host_canvas_frame(canvas, r, focused ? COLOR_FOCUS : COLOR_BUTTON_BORDER);
			draw_text(dlg, canvas, r, (r.left + r.right - text_width(dlg, ctl->text)) / 2, ctl->text, textcolor);
			break;
		case HOST_CTL_EDIT:
		{
			host_canvas_fill(canvas, r, ctl->enabled ? COLOR_WINDOW : COLOR_FACE);
			host_canvas_frame(canvas, r, focused ? COLOR_FOCUS : COLOR_BORDER);
			const host_rect inner{ r.left + 2, r.top + 1, r.right - 2, r.bottom - 1 };
			// The highlight needs the focus, so a selected text looks plain while another control
			// has it, though all_selected is kept.
			if (ctl->all_selected && focused && !ctl->text.empty())
			{
				host_canvas_fill(canvas, { inner.left, inner.top, std::min(inner.right, inner.left + text_width(dlg, ctl->text)), inner.bottom },
				     COLOR_FOCUS);
				draw_text(dlg, canvas, inner, inner.left, ctl->text, COLOR_HIGHLIGHT_TEXT);
			}
			else
				draw_text(dlg, canvas, inner, inner.left, ctl->text, textcolor);
			break;
		}
		case HOST_CTL_COMBOBOX:
		{
			host_canvas_fill(canvas, r, ctl->enabled ? COLOR_WINDOW : COLOR_FACE);
			host_canvas_frame(canvas, r, focused ? COLOR_FOCUS : COLOR_BORDER);
			// The arrow's area is a square as wide as the box is tall, and the text is clipped
			// short of it.
			const int arrow = r.bottom - r.top;
			const host_rect inner{ r.left + 2, r.top + 1, r.right - arrow, r.bottom - 1 };
			if (ctl->sel >= 0 && ctl->sel < int(ctl->items.size()))
				draw_text(dlg, canvas, inner, inner.left, ctl->items[size_t(ctl->sel)].first, textcolor);
			// the arrow: a small triangle
			const int cx = r.right - arrow / 2, cy = (r.top + r.bottom) / 2;
			// Four lines of 7, 5, 3 and 1 pixels, each one pixel lower, make the triangle point
			// down.
			for (int i = 0; i < 4; i++)
				host_canvas_fill(canvas, { cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i }, textcolor);
			break;
		}
		case HOST_CTL_TRACKBAR:
		{
			const int cy = (r.top + r.bottom) / 2;
			host_canvas_fill(canvas, { r.left + 4, cy - 1, r.right - 4, cy + 2 }, COLOR_CHANNEL);
			// At least 1, so that an empty range does not divide by zero.
			const int span = std::max(ctl->max - ctl->min, 1);
			// The thumb travels between margins of 4 pixels, and host_dlg_click turns a click back
			// into a position with the same margins, so change both together. In a control 108
			// wide with range 0 to 100, position 50 lies at left + 4 + 50.
			const int x = r.left + 4 + (r.right - r.left - 8) * (ctl->pos - ctl->min) / span;
			host_canvas_fill(canvas, { x - 3, r.top + 1, x + 3, r.bottom - 1 }, ctl->enabled ? COLOR_FOCUS : COLOR_GRAYTEXT);
			break;
		}
		case HOST_CTL_UPDOWN:
		{
			const int mid = (r.top + r.bottom) / 2;
			host_canvas_fill(canvas, r, COLOR_BUTTON);
			host_canvas_frame(canvas, { r.left, r.top, r.right, mid }, COLOR_BUTTON_BORDER);
			host_canvas_frame(canvas, { r.left, mid, r.right, r.bottom }, COLOR_BUTTON_BORDER);
			break;
		}
		case HOST_CTL_OTHER:
			break;
	}
}

void draw_dropped(host_ctl *ctl, host_canvas *canvas)
{
	host_dlg *dlg = ctl->dlg;
	const host_rect list = dropped_list_rect(ctl);
	host_canvas_fill(canvas, list, COLOR_WINDOW);
	host_canvas_frame(canvas, list, COLOR_BORDER);
	const int row = list_row_height(dlg);
	bool above;
	const int rows = dropped_rows(ctl, &above), count = int(ctl->items.size());
	const bool bar = rows < count;
	const int right = bar ? dropped_bar_rect(ctl).left : list.right - 1;
	// The test against count matters for an empty list, because dropped_rows returns at least 1.
	for (int i = 0; i < rows && ctl->top + i < count; i++)
	{
		const int index = ctl->top + i;
		const host_rect line{ list.left + 1, list.top + 1 + i * row, right, list.top + 1 + (i + 1) * row };
		const bool hot = index == ctl->hot;
		if (hot)
			host_canvas_fill(canvas, line, COLOR_FOCUS);
		draw_text(dlg, canvas, line, line.left + 1, ctl->items[size_t(index)].first, hot ? COLOR_HIGHLIGHT_TEXT : COLOR_TEXT);
	}
	if (bar)
	{
		// where the rows shown lie in the list
		const host_rect track = dropped_bar_rect(ctl);
		const int height = track.bottom - track.top;
		// The thumb's share of the track is the share of rows shown, but at least 4 pixels. For 5
		// of 20 rows on a track of 100 it is 25 high, and at the last scroll position, 15, it
		// starts at 75 and so ends with the track.
		const int thumb = std::max(height * rows / count, 4);
		const int y = track.top + (height - thumb) * ctl->top / std::max(count - rows, 1);
		host_canvas_fill(canvas, track, COLOR_CHANNEL);
		host_canvas_fill(canvas, { track.left, y, track.right, y + thumb }, COLOR_GRAYTEXT);
	}
}

void invalidate(host_dlg *dlg)
{
	if (dlg->hwnd != nullptr)
		host_invalidate(dlg->hwnd);
}

// An up-down still takes clicks but not the focus, so an edit box keeps the focus while the arrows
// beside it are used.
bool focusable(host_ctl *ctl)
{
	return ctl->enabled && ctl->kind != HOST_CTL_STATIC && ctl->kind != HOST_CTL_OTHER && ctl->kind != HOST_CTL_UPDOWN;
}

// A nonzero result means the control's routine has used up the message and the caller should skip
// its own handling; without a routine the result is 0.
int subclassed(host_ctl *ctl, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	return ctl->subclass != nullptr ? ctl->subclass(ctl, message, wparam, lparam, ctl->subclass_param) : 0;
}

// The id goes in the low 16 bits of wparam and the code above them, so id 5 with code 1 is
// 0x10005; lparam carries the control itself.
void command(host_ctl *ctl, uint32_t code)
{
	ctl->dlg->proc(ctl->dlg, HOST_WM_COMMAND, uintptr_t(ctl->id) | uintptr_t(code) << 16, reinterpret_cast<intptr_t>(ctl));
}

// Compares the exact caption, so the Enter and Escape keys depend on buttons labelled "OK" and
// "Cancel".
host_ctl *button_named(host_dlg *dlg, const char *text)
{
	for (host_ctl *ctl : dlg->ctls)
		if (ctl->kind == HOST_CTL_BUTTON && ctl->text == text)
			return ctl;
	return nullptr;
}

intptr_t dialog_wndproc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	// Null until host_dlg_create has attached the dialog, and again once host_dlg_destroy has
	// detached it; messages in those times are dropped.
	host_dlg *dlg = static_cast<host_dlg *>(host_get_window_data(hwnd));
	if (dlg == nullptr)
		return 0;
	switch (message)
	{
		case HOST_WM_LBUTTONDOWN:
			host_dlg_click(dlg, host_point_x(lparam), host_point_y(lparam));
			return 0;
		case HOST_WM_CHAR:
			host_dlg_char(dlg, uint32_t(wparam));
			return 0;
		case HOST_WM_PAINT:
		{
			// Each paint redraws the whole dialog into dlg->pixels and then presents it; the
			// pixels carry nothing over from one paint to the next.
			host_canvas canvas = host_canvas_over(dlg->pixels, dlg->width, dlg->height);
			host_dlg_render(dlg, &canvas);
			host_window_present_xrgb(hwnd, dlg->pixels.data(), dlg->width, dlg->height, dlg->width);
			return 0;
		}
		case HOST_WM_MOUSEWHEEL:
			host_dlg_wheel(dlg, host_wheel_delta(wparam));
			return 0;
		case HOST_WM_KEYDOWN:
		case HOST_WM_SYSKEYDOWN:
			// the focused control may want them (a capture box swallows them);
			// the dialog itself acts on the characters keys make, and on the
			// keys that move through a combo box's list
			if ((dlg->focus == nullptr || !subclassed(dlg->focus, message, wparam, lparam)) &&
			    (message == HOST_WM_KEYDOWN || wparam == HOST_VK_UP || wparam == HOST_VK_DOWN))   // Alt+F4 is no list key
				host_dlg_key(dlg, uint32_t(wparam));
			return 0;
		case HOST_WM_KEYUP:
		case HOST_WM_SYSKEYUP:
			if (dlg->focus != nullptr)
				subclassed(dlg->focus, message, wparam, lparam);
			return 0;
		case HOST_WM_CLOSE:
			// Closing the window is only a request: the dialog goes on until its procedure calls
			// host_dlg_end.
			dlg->proc(dlg, HOST_WM_SYSCOMMAND, HDLG_SC_CLOSE, 0);
			return 0;
		case HOST_WM_DESTROY:
		case HOST_WM_MOUSEMOVE:
		case HOST_WM_LBUTTONUP:
			return 0;
		default:
			return dlg->proc(dlg, message, wparam, lparam);
	}
}

} // namespace

/* ----- templates ----- */

bool host_dlg_parse_template(const void *data, size_t size, host_dlg_template *out)
{
	reader rd{ static_cast<const uint8_t *>(data), size, 0, data != nullptr };
	*out = host_dlg_template();
	out->items = nullptr;
	out->style = rd.u32();
	out->exstyle = rd.u32();
	out->count = rd.u16();
	// Positions and sizes are signed 16-bit values; the cast keeps a negative position negative.
	out->x = int16_t(rd.u16());
	out->y = int16_t(rd.u16());
	out->cx = int16_t(rd.u16());
	out->cy = int16_t(rd.u16());
	uint16_t ordinal;
	// The menu and class are not used, but have to be read because their length varies and the
	// title follows them.
	rd.name_or_ordinal(&ordinal);   // menu
	rd.name_or_ordinal(&ordinal);   // class
	out->title = rd.wide();
	out->point_size = 0;
	// The size and face are present in the data only with this style bit; reading them without it
	// would shift every item. They are reported to the caller, while host_dlg_create draws with
	// the font it is given.
	if (out->style & HDLG_DS_SETFONT)
	{
		out->point_size = rd.u16();
		out->face = rd.wide();
	}
	if (!rd.ok)
		return false;
	// On success the caller owns this array and frees it with host_dlg_template_clear.
	out->items = new host_dlg_item_template[out->count];
	for (int i = 0; i < out->count && rd.ok; i++)
	{
		host_dlg_item_template &item = out->items[i];
		// Each item starts on a 4-byte boundary, while the strings and extra data before it can
		// end off one.
		rd.align(4);
		item.style = rd.u32();
		item.exstyle = rd.u32();
		item.x = int16_t(rd.u16());
		item.y = int16_t(rd.u16());
		item.cx = int16_t(rd.u16());
		item.cy = int16_t(rd.u16());
		item.id = rd.u16();
		item.class_name = rd.name_or_ordinal(&item.class_atom);
		uint16_t text_ordinal;
		item.text = rd.name_or_ordinal(&text_ordinal);
		item.extra_size = rd.u16();
		// Skips the item's creation data unread. No read checks this step, hence the test below;
		// ending exactly at size is allowed.
		rd.pos += item.extra_size;
		if (rd.pos > size)
			rd.ok = false;
	}
	if (!rd.ok)
	{
		host_dlg_template_clear(out);
		return false;
	}
	return true;
}

// May be called again on the same template, since deleting null does nothing. The title and face
// stay.
void host_dlg_template_clear(host_dlg_template *tmpl)
{
	delete[] tmpl->items;
	tmpl->items = nullptr;
	tmpl->count = 0;
}

/* ----- dialogs ----- */

host_dlg *host_dlg_create(const void *tmpl, size_t size, host_hwnd *owner, host_dlgproc proc, intptr_t param,
                          const host_font *font)
{
	host_dlg_template t;
	if (font == nullptr || proc == nullptr || !host_dlg_parse_template(tmpl, size, &t))
		return nullptr;

	// The parentheses matter: they zero the plain fields, so ended, scroll, focus and result start
	// at 0 or null. The controls below are made the same way.
	host_dlg *dlg = new host_dlg();
	dlg->proc = proc;
	dlg->font = font;
	dlg->base_x = std::max(font->char_width, 1);
	dlg->base_y = std::max(font->char_height, 1);
	dlg->vscroll = (t.style & HDLG_WS_VSCROLL) != 0;
	// The bar is added to the template's width, so it takes no room from the controls.
	dlg->width = host_dlg_units_x(dlg, t.cx) + (dlg->vscroll ? SCROLLBAR_WIDTH : 0);
	dlg->height = host_dlg_units_y(dlg, t.cy);
	dlg->content_height = dlg->height;
	for (int i = 0; i < t.count; i++)
	{
		const host_dlg_item_template &item = t.items[i];
		host_ctl *ctl = new host_ctl();
		ctl->dlg = dlg;
		ctl->kind = kind_of(item);
		ctl->id = item.id;
		ctl->style = item.style;
		// Converts the far edges, not the sizes, so controls that meet in dialog units also meet
		// in pixels. With base_x 7, x = 1 and cx = 1 give the right edge 2 * 7 / 4 = 3, where
		// adding two rounded halves would give 2.
		ctl->rect = host_rect{ host_dlg_units_x(dlg, item.x), host_dlg_units_y(dlg, item.y),
		                       host_dlg_units_x(dlg, item.x + item.cx), host_dlg_units_y(dlg, item.y + item.cy) };
		ctl->text = utf8_of(item.text);
		ctl->enabled = (item.style & HDLG_WS_DISABLED) == 0;
		ctl->sel = -1;
		ctl->min = 0;
		ctl->max = 100;
		dlg->ctls.push_back(ctl);
		// Leaves 4 vertical units below the lowest control, which is 8 pixels with a font 16 high.
		dlg->content_height = std::max(dlg->content_height, int(ctl->rect.bottom + host_dlg_units_y(dlg, 4)));
	}
	const std::string title = utf8_of(t.title);
	host_rect origin{ 0, 0, 0, 0 };
	if (owner != nullptr)
		host_get_window_rect(owner, &origin);
	dlg->hwnd = host_create_window(title.c_str(), 0, 0, origin.left + host_dlg_units_x(dlg, t.x),
	                               origin.top + host_dlg_units_y(dlg, t.y), dlg->width, dlg->height, dialog_wndproc);
	// Everything needed has been copied by now, so one call here serves both the failing and the
	// normal path.
	host_dlg_template_clear(&t);
	if (dlg->hwnd == nullptr)
	{
		host_dlg_destroy(dlg);
		return nullptr;
	}
	// The dialog is attached before its procedure first runs, so messages that the set-up causes
	// already find it.
	host_set_window_data(dlg->hwnd, dlg);
	host_window_want_keys(dlg->hwnd, true);
	dlg->proc(dlg, HDLG_WM_INITDIALOG, 0, param);
	// The procedure may have set a focus itself during HDLG_WM_INITDIALOG; otherwise the first
	// control that can take it does.
	if (dlg->focus == nullptr)
		for (host_ctl *ctl : dlg->ctls)
			if (focusable(ctl))
			{
				host_ctl_set_focus(ctl);
				break;
			}
	if (host_dlg_created_hook != nullptr)
		host_dlg_created_hook(dlg);
	return dlg;
}

// Runs a message loop of its own until host_dlg_end or a quit, then hides the window without
// destroying it. The caller still has to call host_dlg_destroy. After a quit the result is 0
// unless host_dlg_end had set one.
intptr_t host_dlg_run_modal(host_dlg *dlg)
{
	host_show_window(dlg->hwnd, true);
	host_invalidate(dlg->hwnd);
	while (!dlg->ended)
	{
		host_msg msg;
		if (!host_get_message(&msg))
		{
			// a quit ends the dialog; the outer loop sees it again
			host_post_quit_message(int(msg.wparam));
			break;
		}
		host_dispatch_message(&msg);
	}
	host_show_window(dlg->hwnd, false);
	return dlg->result;
}

void host_dlg_destroy(host_dlg *dlg)
{
	if (dlg == nullptr)
		return;
	if (dlg->hwnd != nullptr)
	{
		// Detached first, so that messages sent while the window goes away do not reach the dialog
		// or its procedure.
		host_set_window_data(dlg->hwnd, nullptr);
		host_destroy_window(dlg->hwnd);
	}
	for (host_ctl *ctl : dlg->ctls)
		delete ctl;
	delete dlg;
}

// Returns -1 if the dialog could not be created, so a procedure that ends with -1 cannot be told
// apart from that.
intptr_t host_dlg_run(const void *tmpl, size_t size, host_hwnd *owner, host_dlgproc proc, intptr_t param,
                      const host_font *font)
{
	host_dlg *dlg = host_dlg_create(tmpl, size, owner, proc, param, font);
	if (dlg == nullptr)
		return -1;
	const intptr_t result = host_dlg_run_modal(dlg);
	host_dlg_destroy(dlg);
	return result;
}

void host_dlg_end(host_dlg *dlg, intptr_t result)
{
	dlg->ended = true;
	dlg->result = result;
}

bool host_dlg_ended(host_dlg *dlg) { return dlg->ended; }
host_hwnd *host_dlg_window(host_dlg *dlg) { return dlg->hwnd; }
void host_dlg_set_user(host_dlg *dlg, void *user) { dlg->user = user; }
void *host_dlg_get_user(host_dlg *dlg) { return dlg->user; }

// Handles at most one waiting message and does not block: 1 for a message dispatched, 0 for none
// waiting, -1 for a quit, which is posted again for the outer loop.
int host_dlg_pump_one()
{
	host_msg msg;
	if (!host_peek_message(&msg, true))
		return 0;
	if (msg.message == HOST_WM_QUIT)
	{
		host_post_quit_message(int(msg.wparam));
		return -1;
	}
	host_dispatch_message(&msg);
	return 1;
}

void host_dlg_client_size(host_dlg *dlg, int *width, int *height)
{
	*width = dlg->width;
	*height = dlg->height;
}

int host_dlg_content_height(host_dlg *dlg) { return dlg->content_height; }
// Rounds towards zero; with base_x 7, 3 units are 21 / 4 = 5 pixels.
int host_dlg_units_x(host_dlg *dlg, int units) { return units * dlg->base_x / 4; }
int host_dlg_units_y(host_dlg *dlg, int units) { return units * dlg->base_y / 8; }
bool host_dlg_has_vscroll(host_dlg *dlg) { return dlg->vscroll; }
int host_dlg_scroll_pos(host_dlg *dlg) { return dlg->scroll; }
// A dialog without the scroll bar style does not scroll, even if controls lie below its edge.
int host_dlg_scroll_max(host_dlg *dlg) { return dlg->vscroll ? std::max(dlg->content_height - dlg->height, 0) : 0; }

void host_dlg_set_scroll_pos(host_dlg *dlg, int pos)
{
	pos = std::clamp(pos, 0, host_dlg_scroll_max(dlg));
	if (pos != dlg->scroll)
	{
		dlg->scroll = pos;
		invalidate(dlg);
	}
}

void host_dlg_render(host_dlg *dlg, host_canvas *canvas)
{
	host_canvas_fill(canvas, { 0, 0, dlg->width, dlg->height }, COLOR_FACE);
	host_ctl *dropped = nullptr;
	for (host_ctl *ctl : dlg->ctls)
	{
		draw_control(ctl, canvas);
		if (ctl->dropped)
			dropped = ctl;
	}
	if (dlg->vscroll)
	{
		const host_rect bar{ dlg->width - SCROLLBAR_WIDTH, 0, dlg->width, dlg->height };
		host_canvas_fill(canvas, bar, COLOR_FACE);
		host_canvas_frame(canvas, bar, COLOR_BUTTON_BORDER);
		// The track lies between the two arrow boxes. With height 200 and content 400 it is 168
		// long and the thumb 84; scrolled by 100 of 200, the thumb starts at 16 + 42 = 58.
		const int track = dlg->height - 2 * SCROLLBAR_WIDTH;
		const int thumb = std::max(track * dlg->height / std::max(dlg->content_height, 1), 8);
		const int range = host_dlg_scroll_max(dlg);
		const int top = SCROLLBAR_WIDTH + (range > 0 ? (track - thumb) * dlg->scroll / range : 0);
		host_canvas_fill(canvas, { bar.left + 2, top, bar.right - 2, top + thumb }, COLOR_THUMB);
		host_canvas_frame(canvas, { bar.left, 0, bar.right, SCROLLBAR_WIDTH }, COLOR_BUTTON_BORDER);
		host_canvas_frame(canvas, { bar.left, dlg->height - SCROLLBAR_WIDTH, bar.right, dlg->height }, COLOR_BUTTON_BORDER);
	}
	if (dropped != nullptr)
		draw_dropped(dropped, canvas);
}

/* ----- controls ----- */

host_ctl *host_dlg_item(host_dlg *dlg, uint16_t id)
{
	for (host_ctl *ctl : dlg->ctls)
		if (ctl->id == id)
			return ctl;
	return nullptr;
}

int host_dlg_item_count(host_dlg *dlg) { return int(dlg->ctls.size()); }
host_ctl *host_dlg_item_at(host_dlg *dlg, int index)
{
	return index >= 0 && index < int(dlg->ctls.size()) ? dlg->ctls[size_t(index)] : nullptr;
}
host_dlg *host_ctl_dialog(host_ctl *ctl) { return ctl->dlg; }
uint16_t host_ctl_id(host_ctl *ctl) { return ctl->id; }
host_ctl_kind host_ctl_get_kind(host_ctl *ctl) { return ctl->kind; }
uint32_t host_ctl_style(host_ctl *ctl) { return ctl->style; }
host_rect host_ctl_rect(host_ctl *ctl) { return ctl->rect; }

intptr_t host_ctl_send(host_ctl *ctl, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	// The caller gets 0 for a message the routine used up, whatever the routine returned.
	if (subclassed(ctl, message, wparam, lparam))
		return 0;
	const int count = int(ctl->items.size());
	switch (message)
	{
		case HDLG_WM_SETTEXT:
			host_ctl_set_text(ctl, reinterpret_cast<const char *>(lparam));
			return 1;
		case HDLG_WM_GETTEXT:
		{
			char *buffer = reinterpret_cast<char *>(lparam);
			if (buffer == nullptr || wparam == 0)
				return 0;
			// wparam is the buffer's size including the terminator: "hello" into 4 bytes gives
			// "hel" and the result 3.
			const size_t n = std::min(ctl->text.size(), size_t(wparam) - 1);
			std::memcpy(buffer, ctl->text.data(), n);
			buffer[n] = 0;
			return intptr_t(n);
		}
		case HDLG_CB_ADDSTRING:
			ctl->items.emplace_back(lparam != 0 ? reinterpret_cast<const char *>(lparam) : "", 0);
			invalidate(ctl->dlg);
			// count was taken before the item was added, so this is the new item's index.
			return count;
		case HDLG_CB_GETCOUNT:
			return count;
		case HDLG_CB_GETCURSEL:
			return ctl->sel;
		case HDLG_CB_GETLBTEXT:
			// Points at the item's own string; adding items or clearing the list can make the
			// pointer invalid.
			return int(wparam) < count ? reinterpret_cast<intptr_t>(ctl->items[wparam].first.c_str()) : 0;
		case HDLG_CB_RESETCONTENT:
			ctl->items.clear();
			ctl->sel = -1;
			ctl->dropped = false;
			invalidate(ctl->dlg);
			return 0;
		case HDLG_CB_SETCURSEL:
			// An index past the end, or -1, clears the selection. The dialog procedure is not
			// told, unlike when the user picks a row.
			ctl->sel = int(wparam) < count ? int(wparam) : -1;
			invalidate(ctl->dlg);
			return ctl->sel;
		case HDLG_CB_GETITEMDATA:
			return int(wparam) < count ? ctl->items[wparam].second : -1;
		case HDLG_CB_SETITEMDATA:
			if (int(wparam) >= count)
				return -1;
			ctl->items[wparam].second = lparam;
			return 1;
		case HDLG_TBM_GETPOS:
			return ctl->pos;
		case HDLG_TBM_SETPOS:
			ctl->pos = std::clamp(int(lparam), ctl->min, ctl->max);
			invalidate(ctl->dlg);
			return 0;
		case HDLG_TBM_SETRANGE:
			// The low word is the minimum and the high word the maximum, both signed: 0x00640000
			// means 0 to 100.
			ctl->min = int16_t(uint16_t(lparam));
			ctl->max = int16_t(uint16_t(lparam >> 16));
			ctl->pos = std::clamp(ctl->pos, ctl->min, std::max(ctl->min, ctl->max));
			return 0;
		case HDLG_UDM_SETRANGE:
			// The words are the other way round from the trackbar's: here 0x00000064 means 0 to
			// 100.
			ctl->max = int16_t(uint16_t(lparam));
			ctl->min = int16_t(uint16_t(lparam >> 16));
			return 0;
		default:
			return 0;
	}
}

void host_ctl_set_text(host_ctl *ctl, const char *text)
{
	ctl->text = text != nullptr ? text : "";
	invalidate(ctl->dlg);
}

const char *host_ctl_text(host_ctl *ctl)
{
	// A combo box's text is its selected item, or empty without a selection; what HDLG_WM_SETTEXT
	// stored is not looked at.
	if (ctl->kind == HOST_CTL_COMBOBOX)
		return ctl->sel >= 0 && ctl->sel < int(ctl->items.size()) ? ctl->items[size_t(ctl->sel)].first.c_str() : "";
	return ctl->text.c_str();
}

void host_ctl_enable(host_ctl *ctl, bool enable)
{
	ctl->enabled = enable;
	if (!enable)
		ctl->dropped = false;
	invalidate(ctl->dlg);
}

bool host_ctl_enabled(host_ctl *ctl) { return ctl->enabled; }

void host_ctl_set_focus(host_ctl *ctl)
{
	host_dlg *dlg = ctl->dlg;
	if (dlg->focus == ctl)
		return;
	host_ctl *old = dlg->focus;
	// The focus is moved before either routine is told, so both see the new control from
	// host_dlg_focus. The control that loses it closes its list without changing its selection.
	dlg->focus = ctl;
	if (old != nullptr)
	{
		old->dropped = false;
		subclassed(old, HOST_WM_KILLFOCUS, 0, 0);
	}
	subclassed(ctl, HOST_WM_SETFOCUS, 0, 0);
	invalidate(dlg);
}

host_ctl *host_dlg_focus(host_dlg *dlg) { return dlg->focus; }

void host_ctl_select_all(host_ctl *ctl, bool select)
{
	ctl->all_selected = select;
	invalidate(ctl->dlg);
}

bool host_ctl_all_selected(host_ctl *ctl) { return ctl->all_selected; }

void host_ctl_set_subclass(host_ctl *ctl, host_ctl_subclass routine, void *param)
{
	// A control has room for one routine; setting another replaces it.
	ctl->subclass = routine;
	ctl->subclass_param = param;
}

void host_ctl_set_prop(host_ctl *ctl, const char *name, intptr_t value) { ctl->props[name] = value; }

intptr_t host_ctl_get_prop(host_ctl *ctl, const char *name)
{
	auto it = ctl->props.find(name);
	// A missing property and a stored 0 look alike here; host_ctl_has_prop tells them apart.
	return it != ctl->props.end() ? it->second : 0;
}

bool host_ctl_has_prop(host_ctl *ctl, const char *name) { return ctl->props.count(name) != 0; }

void host_ctl_updown_range(host_ctl *ctl, int *min, int *max)
{
	*min = ctl->min;
	*max = ctl->max;
}

bool host_ctl_dropped_list(host_ctl *ctl, host_rect *rect, int *top, int *rows)
{
	// The outputs are left untouched when the list is closed.
	if (!ctl->dropped)
		return false;
	bool above;
	*rect = dropped_list_rect(ctl);
	*top = ctl->top;
	*rows = dropped_rows(ctl, &above);
	return true;
}

int host_ctl_dropped_highlight(host_ctl *ctl) { return ctl->dropped ? ctl->hot : -1; }

void host_ctl_center(host_ctl *ctl, int *x, int *y)
{
	// The scroll is already taken off, so the point can be passed to host_dlg_click as it is.
	const host_rect r = screen_rect(ctl);
	*x = (r.left + r.right) / 2;
	*y = (r.top + r.bottom) / 2;
}

/* ----- input ----- */

namespace {

host_ctl *dropped_control(host_dlg *dlg)
{
	for (host_ctl *ctl : dlg->ctls)
		if (ctl->dropped)
			return ctl;
	return nullptr;
}

// Closes the list; with a row, that row becomes the selection.
void close_dropped(host_ctl *ctl, int index)
{
	// Closed before the procedure is called, so the handler sees a shut list. Taking the row
	// already selected sends nothing.
	ctl->dropped = false;
	invalidate(ctl->dlg);
	if (index >= 0 && index < int(ctl->items.size()) && index != ctl->sel)
	{
		ctl->sel = index;
		command(ctl, HDLG_CBN_SELCHANGE);
	}
}

} // namespace

void host_dlg_click(host_dlg *dlg, int x, int y)
{
	// An open list gets the click first, wherever it falls. A click outside closes it and goes no
	// further, so the control under the pointer does not react.
	if (host_ctl *ctl = dropped_control(dlg))
	{
		const host_rect list = dropped_list_rect(ctl);
		const bool inside = x >= list.left && x < list.right && y > list.top && y < list.bottom - 1;
		if (inside && dropped_scrolls(ctl) && x >= dropped_bar_rect(ctl).left)
		{
			// the list's bar: a page up or down, the list stays open
			bool above;
			const int rows = dropped_rows(ctl, &above), thumb = (list.top + list.bottom) / 2;
			dropped_scroll_to(ctl, ctl->top + (y < thumb ? -rows : rows));
			invalidate(dlg);
			return;
		}
		// The 1 is the top border. With the list at 100, rows of 18, top 3 and a click at 140,
		// this is 3 + 39 / 18 = row 5.
		close_dropped(ctl, inside ? ctl->top + (y - list.top - 1) / list_row_height(dlg) : -1);
		return;
	}

	if (dlg->vscroll && x >= dlg->width - SCROLLBAR_WIDTH)
	{
		// Nothing scrolls here: the procedure gets a line up or down by the half clicked and has
		// to call host_dlg_set_scroll_pos. The null lparam tells the dialog's bar from an up-down,
		// which sends the same message with its control.
		dlg->proc(dlg, HDLG_WM_VSCROLL, y < dlg->height / 2 ? HDLG_SB_LINEUP : HDLG_SB_LINEDOWN, 0);
		return;
	}

	for (host_ctl *ctl : dlg->ctls)
	{
		const host_rect r = screen_rect(ctl);
		if (x < r.left || x >= r.right || y < r.top || y >= r.bottom || !ctl->enabled)
			continue;
		if (ctl->kind == HOST_CTL_STATIC || ctl->kind == HOST_CTL_OTHER)
			continue;
		if (focusable(ctl))
			host_ctl_set_focus(ctl);
		// The routine gets the point relative to the control's corner, after the focus has moved,
		// and can stop the normal action.
		if (subclassed(ctl, HOST_WM_LBUTTONDOWN, 0, host_make_point(x - r.left, y - r.top)))
			return;
		switch (ctl->kind)
		{
			case HOST_CTL_BUTTON:
				command(ctl, HDLG_BN_CLICKED);
				break;
			case HOST_CTL_COMBOBOX:
				drop(ctl);
				invalidate(dlg);
				break;
			case HOST_CTL_TRACKBAR:
			{
				const int span = std::max(int(r.right - r.left - 8), 1);
				// The reverse of the drawing in draw_control, with span / 2 added to round to the
				// nearest step: for range 0 to 10 over 100 pixels, 56 gives (560 + 50) / 100 = 6.
				// Clicks in the margins are clamped below.
				const int pos = ctl->min + ((x - r.left - 4) * (ctl->max - ctl->min) + span / 2) / span;
				ctl->pos = std::clamp(pos, ctl->min, ctl->max);
				invalidate(dlg);
				// Sent after pos has changed, so the handler can read the new position.
				dlg->proc(dlg, HDLG_WM_HSCROLL, 0, reinterpret_cast<intptr_t>(ctl));
				break;
			}
			case HOST_CTL_UPDOWN:
				dlg->proc(dlg, HDLG_WM_VSCROLL, y < (r.top + r.bottom) / 2 ? HDLG_SB_LINEUP : HDLG_SB_LINEDOWN,
				          reinterpret_cast<intptr_t>(ctl));
				break;
			default:
				break;
		}
		return;
	}
}

void host_dlg_char(host_dlg *dlg, uint32_t ch)
{
	host_ctl *focus = dlg->focus;
	if (focus != nullptr && subclassed(focus, HOST_WM_CHAR, ch, 0))
		return;
	if (host_ctl *list = dropped_control(dlg))
	{
		// Enter takes the highlighted row, Escape closes the list alone
		if (ch == '\r' || ch == 27)
		{
			close_dropped(list, ch == '\r' ? list->hot : -1);
			return;
		}
	}
	if (ch == '\r' || ch == 27)
	{
		// Enter without an enabled "OK" button does nothing, while Escape without an enabled
		// "Cancel" still asks the procedure to close.
		host_ctl *button = button_named(dlg, ch == '\r' ? "OK" : "Cancel");
		if (button != nullptr && button->enabled)
			command(button, HDLG_BN_CLICKED);
		else if (ch == 27)
			dlg->proc(dlg, HOST_WM_SYSCOMMAND, HDLG_SC_CLOSE, 0);
		return;
	}
	if (ch == '\t')
	{
		const size_t n = dlg->ctls.size();
		// The place after the focus, or 0 without one. The loop below tries each control once and
		// wraps around: with three controls and the focus on the second, it tries the third, the
		// first and then the second.
		size_t at = 0;
		for (size_t i = 0; i < n; i++)
			if (dlg->ctls[i] == focus)
				at = i + 1;
		for (size_t k = 0; k < n; k++)
		{
			host_ctl *next = dlg->ctls[(at + k) % n];
			if (focusable(next))
			{
				host_ctl_set_focus(next);
				break;
			}
		}
		return;
	}
	if (focus == nullptr || focus->kind != HOST_CTL_EDIT)
		return;
	if (ch != 8 && (ch < 32 || ch == 127))
		return;   // no character
	// Compared at the end, so backspace in an empty box or retyping the same selected text sends
	// no change.
	const std::string before = focus->text;
	if (focus->all_selected)
	{
		focus->text.clear();
		focus->all_selected = false;
	}
	if (ch == 8)
	{
		// Drops the continuation bytes (binary 10xxxxxx) and then the lead byte, so one backspace
		// removes a whole character, such as both bytes of 0xc3 0xa9.
		while (!focus->text.empty() && (uint8_t(focus->text.back()) & 0xc0) == 0x80)
			focus->text.pop_back();
		if (!focus->text.empty())
			focus->text.pop_back();
	}
	else
		append_utf8(focus->text, ch);
	if (focus->text != before)
	{
		command(focus, HDLG_EN_CHANGE);
		invalidate(dlg);
	}
}

void host_dlg_key(host_dlg *dlg, uint32_t vk)
{
	host_ctl *list = dropped_control(dlg);
	host_ctl *focus = dlg->focus;
	if (list == nullptr)
	{
		// Down or F4 opens the focused combo box's list
		if (focus != nullptr && focus->kind == HOST_CTL_COMBOBOX && focus->enabled &&
		    (vk == HOST_VK_DOWN || vk == host_vk_f(4)))
		{
			drop(focus);
			invalidate(dlg);
		}
		return;
	}
	bool above;
	const int rows = dropped_rows(list, &above), last = int(list->items.size()) - 1;
	int row = list->hot;
	switch (vk)
	{
		case HOST_VK_UP: row--; break;
		case HOST_VK_DOWN: row++; break;
		// A page is one row less than is shown, so one row stays in view as a guide. Rows beyond
		// either end are brought back by dropped_highlight.
		case HOST_VK_PRIOR: row -= rows - 1; break;
		case HOST_VK_NEXT: row += rows - 1; break;
		case HOST_VK_HOME: row = 0; break;
		case HOST_VK_END: row = last; break;
		default:
			if (vk == host_vk_f(4))
				close_dropped(list, list->hot);
			return;
	}
	dropped_highlight(list, row);
	invalidate(dlg);
}

void host_dlg_wheel(host_dlg *dlg, int delta)
{
	// An open list takes the wheel from the dialog. A positive delta scrolls towards the top: 240
	// is two notches, so six rows up.
	if (host_ctl *list = dropped_control(dlg))
	{
		// three rows a notch, as a list box scrolls
		dropped_scroll_to(list, list->top - delta / 120 * 3);
		invalidate(dlg);
		return;
	}
	if (!dlg->vscroll || delta == 0)
		return;
	// One message for each whole notch of 120, and none for less; how far a line scrolls is left
	// to the procedure.
	for (int i = 0; i < std::abs(delta) / 120; i++)
		dlg->proc(dlg, HDLG_WM_VSCROLL, delta > 0 ? HDLG_SB_LINEUP : HDLG_SB_LINEDOWN, 0);
}
