// hostmenu.cpp - menus as item lists, and the menu bar strip of a window.
#include "osd/host/hostmenu.h"

#include "osd/host/hostinput.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

// Keeps menus as trees of items and runs a drop-down menu bar drawn inside a window. Callers build
// a tree with the host_menu functions and attach it to a window, which adds a bar_state to a
// shared list. Window messages go to host_menu_bar_message, which opens and closes levels, moves
// the highlight and posts the chosen command. For display, host_menu_bar_overlay redraws its
// cached picture only when the open state, the size or the global menu generation has changed, and
// host_menu_bar_composite copies the covered rectangles into a frame. The same rectangle functions
// serve drawing and hit testing, so the two agree on positions.
struct host_menu_item
{
	uint32_t    flags;
	uint32_t    command;
	std::string text;
	host_menu * submenu;
	const void *bitmap;
};

// Owns the pop-ups its items point to: destroying or clearing a menu destroys them too. A pop-up
// may therefore hang under one item only, and never under itself.
struct host_menu
{
	std::vector<host_menu_item> items;
};

// Counts the changes of every menu's items, so that a drawn bar knows when
// it is out of date.
static std::atomic<uint64_t> menu_generation{ 0 };

// Must be called for each change to an item's flags, text or place; host_menu_bar_overlay compares
// the counter and would otherwise go on showing the old picture.
static void menu_changed()
{
	menu_generation++;
}

host_menu *host_menu_create()
{
	return new host_menu();
}

void host_menu_destroy(host_menu *menu)
{
	if (menu == nullptr)
		return;
	// Clearing first destroys the submenus, which come back here in turn, so a whole tree goes
	// with its root.
	host_menu_clear(menu);
	delete menu;
}

void host_menu_append(host_menu *menu, uint32_t flags, uint32_t command, const char *text)
{
	host_menu_insert(menu, host_menu_count(menu), flags, command, text, nullptr);
}

void host_menu_append_separator(host_menu *menu)
{
	host_menu_append(menu, HOST_MF_SEPARATOR, 0, "");
}

void host_menu_append_popup(host_menu *menu, host_menu *popup, const char *text)
{
	host_menu_insert(menu, host_menu_count(menu), HOST_MF_POPUP, 0, text, popup);
}

bool host_menu_insert(host_menu *menu, int position, uint32_t flags, uint32_t command, const char *text, host_menu *popup)
{
	if (menu == nullptr)
		return false;
	host_menu_item item;
	// HOST_MF_POPUP from the caller is dropped here; only a real popup pointer sets it, so the
	// flag and the submenu field agree.
	item.flags = flags & (HOST_MF_GRAYED | HOST_MF_CHECKED | HOST_MF_SEPARATOR | HOST_MF_BITMAP);
	// A pop-up wins over a separator flag, and a separator wins over a bitmap flag.
	if (popup != nullptr)
		item.flags = (item.flags & ~HOST_MF_SEPARATOR) | HOST_MF_POPUP;
	if (item.flags & HOST_MF_SEPARATOR)
		item.flags &= ~HOST_MF_BITMAP;
	// Separators and pop-ups get command 0, as they are never chosen by command.
	item.command = (item.flags & (HOST_MF_SEPARATOR | HOST_MF_POPUP)) ? 0 : command;
	// With HOST_MF_BITMAP the text argument is not a string but the bitmap itself: the pointer is
	// kept as given and the item's text stays empty.
	item.bitmap = (item.flags & HOST_MF_BITMAP) ? text : nullptr;
	item.text = (item.flags & (HOST_MF_SEPARATOR | HOST_MF_BITMAP)) || text == nullptr ? "" : text;
	item.submenu = popup;
	// Out-of-range positions are clamped rather than refused: in a menu of 3 items, -5 inserts at
	// 0 and 99 inserts at 3, the end.
	position = std::max(0, std::min(position, host_menu_count(menu)));
	menu->items.insert(menu->items.begin() + position, item);
	menu_changed();
	return true;
}

bool host_menu_delete_position(host_menu *menu, int position)
{
	if (menu == nullptr || position < 0 || position >= host_menu_count(menu))
		return false;
	// The submenu has to go before the erase, which drops the only pointer to it.
	host_menu_destroy(menu->items[size_t(position)].submenu);
	menu->items.erase(menu->items.begin() + position);
	menu_changed();
	return true;
}

void host_menu_clear(host_menu *menu)
{
	if (menu == nullptr)
		return;
	for (host_menu_item &item : menu->items)
		host_menu_destroy(item.submenu);
	// Clearing an empty menu changes nothing visible, so it does not force a redraw.
	if (!menu->items.empty())
		menu_changed();
	menu->items.clear();
}

int host_menu_count(const host_menu *menu)
{
	return menu != nullptr ? int(menu->items.size()) : 0;
}

// Fills info with borrowed pointers: the text belongs to the item, so it holds only until the
// item's text changes or items are added to or removed from the menu. On false, info is left as it
// was.
bool host_menu_get_item(const host_menu *menu, int position, host_menu_item_info *info)
{
	if (menu == nullptr || position < 0 || position >= host_menu_count(menu))
		return false;
	const host_menu_item &item = menu->items[size_t(position)];
	info->flags = item.flags;
	info->command = item.command;
	info->text = item.text.c_str();
	info->submenu = item.submenu;
	info->bitmap = item.bitmap;
	return true;
}

host_menu *host_menu_make_popup(host_menu *menu, int position)
{
	if (menu == nullptr || position < 0 || position >= host_menu_count(menu))
		return nullptr;
	host_menu_item &item = menu->items[size_t(position)];
	// An item that already has a pop-up returns it unchanged, so repeated calls give the same
	// menu. Otherwise the item keeps its text but loses its command and any separator flag.
	if (item.submenu == nullptr)
	{
		item.submenu = host_menu_create();
		item.flags = (item.flags & ~HOST_MF_SEPARATOR) | HOST_MF_POPUP;
		item.command = 0;
		menu_changed();
	}
	return item.submenu;
}

// Searches depth first and stops at the first match, so with duplicate commands the earliest in
// menu order wins. An item with a pop-up is searched, never matched itself. The outputs are
// written only when true is returned.
bool host_menu_find_command(host_menu *menu, uint32_t command, host_menu **owner, int *position)
{
	if (menu == nullptr)
		return false;
	for (size_t i = 0; i < menu->items.size(); i++)
	{
		host_menu_item &item = menu->items[i];
		if (item.submenu != nullptr)
		{
			if (host_menu_find_command(item.submenu, command, owner, position))
				return true;
		}
		else if (!(item.flags & HOST_MF_SEPARATOR) && item.command == command)
		{
			*owner = menu;
			*position = int(i);
			return true;
		}
	}
	return false;
}

// The result points into the owner's item vector, so it must not be kept across an insert or a
// delete.
static host_menu_item *item_by_command(host_menu *menu, uint32_t command)
{
	host_menu *owner;
	int position;
	return host_menu_find_command(menu, command, &owner, &position) ? &owner->items[size_t(position)] : nullptr;
}

uint32_t host_menu_state(host_menu *menu, uint32_t command)
{
	const host_menu_item *item = item_by_command(menu, command);
	// All bits set means no such command; real items cannot have this value, since
	// host_menu_insert keeps only a few flags.
	return item != nullptr ? item->flags : ~0u;
}

bool host_menu_check(host_menu *menu, uint32_t command, bool checked)
{
	host_menu_item *item = item_by_command(menu, command);
	if (item == nullptr)
		return false;
	const uint32_t flags = checked ? (item->flags | HOST_MF_CHECKED) : (item->flags & ~HOST_MF_CHECKED);
	// The generation moves only on a real change, so a window that sets the same check marks again
	// and again causes no redraws.
	if (flags != item->flags)
		menu_changed();
	item->flags = flags;
	return true;
}

bool host_menu_enable(host_menu *menu, uint32_t command, bool enabled)
{
	host_menu_item *item = item_by_command(menu, command);
	if (item == nullptr)
		return false;
	// Enabled is stored as the absence of HOST_MF_GRAYED.
	const uint32_t flags = enabled ? (item->flags & ~HOST_MF_GRAYED) : (item->flags | HOST_MF_GRAYED);
	if (flags != item->flags)
		menu_changed();
	item->flags = flags;
	return true;
}

bool host_menu_set_text(host_menu *menu, uint32_t command, const char *text)
{
	host_menu_item *item = item_by_command(menu, command);
	if (item == nullptr)
		return false;
	const char *next = text != nullptr ? text : "";
	if (item->text != next)
		menu_changed();
	item->text = next;
	return true;
}

bool host_menu_delete_command(host_menu *menu, uint32_t command)
{
	host_menu *owner;
	int position;
	return host_menu_find_command(menu, command, &owner, &position) && host_menu_delete_position(owner, position);
}

// The visible part of an item text: stops at the tab, drops single ampersands and turns a doubled
// one into one. "&Save\tCtrl+S" gives "Save" and "A && B" gives "A & B".
std::string host_menu_label(const char *text)
{
	std::string label;
	for (const char *p = text; *p != 0 && *p != '\t'; p++)
	{
		if (*p == '&')
		{
			if (p[1] != '&')
				continue;
			p++;
		}
		label += *p;
	}
	return label;
}

// What follows the first tab, such as "Ctrl+S" in "&Save\tCtrl+S"; empty when there is no tab.
std::string host_menu_key_text(const char *text)
{
	const char *tab = std::strchr(text, '\t');
	return tab != nullptr ? std::string(tab + 1) : std::string();
}

// Position of the accelerator in the label (in characters), or -1.
static int accelerator_index(const char *text)
{
	// Counts characters as host_menu_label will output them, so the index fits the label and not
	// the raw text. In "A && &B" the doubled ampersand counts once, and B gets index 4, its place
	// in "A & B".
	int index = 0;
	for (const char *p = text; *p != 0 && *p != '\t'; )
	{
		if (*p == '&')
		{
			if (p[1] == '&')
				p++;
			else if (p[1] != 0 && p[1] != '\t')
				return index;
			else
				break;
			// fall through to count the "&"
		}
		host_utf8_next(p);
		index++;
	}
	return -1;
}

char host_menu_accelerator(const char *text)
{
	const int index = accelerator_index(text);
	if (index < 0)
		return 0;
	// The index is in characters, so the label has to be walked character by character; indexing
	// bytes would go wrong after the first non-ASCII letter.
	const std::string label = host_menu_label(text);
	const char *p = label.c_str();
	for (int i = 0; i < index; i++)
		host_utf8_next(p);
	const unsigned char ch = static_cast<unsigned char>(*p);
	// A non-ASCII accelerator gives 0, which means none to the callers; it is still underlined
	// when drawn.
	return ch < 0x80 ? char(std::tolower(ch)) : 0;
}

/* ----- the bar ----- */

namespace {

enum
{
	TITLE_PAD = 6,     // left and right of a title
	STRIP_PAD = 3,     // above and below the titles
	ITEM_PAD = 2,      // above and below an item text
	SEPARATOR_HEIGHT = 7,
	POPUP_BORDER = 2
};

// The strip and pop-ups as last drawn for a presenter, with what they were
// drawn from.
struct bar_picture
{
	std::vector<uint32_t>    pixels;
	int                      width = 0, height = 0;
	std::vector<host_rect>   rects;
	// Taken from picture_serial, which all bars share, so two different pictures never have the
	// same number.
	uint64_t                 serial = 0;     // 0: never drawn
	uint64_t                 generation = 0;
	int                      title = -1;
	std::vector<host_menu *> levels;
	std::vector<int>         highlight;
};

// levels and highlight grow and shrink together, one entry per open pop-up. The highlight of a
// level with a child open is the item the child belongs to, and popup_rect uses it to place the
// child. A title without a pop-up can be open with no levels at all.
struct bar_state
{
	host_hwnd *       hwnd;
	host_menu *       menu;
	const host_font * font;
	int               title;        // open title, -1 none
	std::vector<host_menu *> levels; // open pop-ups, outermost first
	std::vector<int>  highlight;    // per level, -1 none
	bar_picture       picture;
};

std::atomic<uint64_t> picture_serial{ 0 };

std::mutex bars_lock;
std::vector<bar_state *> bars;

// The lock covers the search of the list only, not the bar returned. That pointer holds until
// host_menu_bar_attach is next called for the window.
bar_state *bar_of(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(bars_lock);
	for (bar_state *bar : bars)
		if (bar->hwnd == hwnd)
			return bar;
	return nullptr;
}

int strip_height(const bar_state *bar)
{
	return bar->font->char_height + 2 * STRIP_PAD;
}

int label_chars(const char *text)
{
	// Counts characters after markup and key text are removed, since widths are computed as
	// characters times a fixed char_width.
	return host_utf8_length(host_menu_label(text).c_str());
}

bool title_rect(const bar_state *bar, int title, host_rect *rect)
{
	// Titles stand side by side from x 0. With an 8-pixel font, "&File" takes 4 * 8 + 2 * 6 = 44
	// pixels, so the next title starts at 44.
	int x = 0;
	for (int i = 0; i < host_menu_count(bar->menu); i++)
	{
		host_menu_item_info info = {};
		host_menu_get_item(bar->menu, i, &info);
		const int width = label_chars(info.text) * bar->font->char_width + 2 * TITLE_PAD;
		if (i == title)
		{
			*rect = host_rect{ x, 0, x + width, strip_height(bar) };
			return true;
		}
		x += width;
	}
	return false;
}

int item_height(const bar_state *bar, const host_menu_item_info &info)
{
	return (info.flags & HOST_MF_SEPARATOR) ? SEPARATOR_HEIGHT : bar->font->char_height + 2 * ITEM_PAD;
}

// Width of a pop-up: the check column, the labels, a gap, the key texts and
// the arrow column.
int popup_width(const bar_state *bar, host_menu *menu)
{
	int label = 0, key = 0;
	for (int i = 0; i < host_menu_count(menu); i++)
	{
		host_menu_item_info info = {};
		host_menu_get_item(menu, i, &info);
		label = std::max(label, label_chars(info.text));
		key = std::max(key, host_utf8_length(host_menu_key_text(info.text).c_str()));
	}
	// Two columns are kept at each side for the check mark and the arrow. With an 8-pixel font,
	// labels up to 4 characters and key texts up to 6, the width is (2 + 4 + 2 + 6 + 2) * 8 + 4 =
	// 132.
	return (2 + label + (key > 0 ? 2 + key : 0) + 2) * bar->font->char_width + 2 * POPUP_BORDER;
}

int popup_height(const bar_state *bar, host_menu *menu)
{
	int height = 2 * POPUP_BORDER;
	for (int i = 0; i < host_menu_count(menu); i++)
	{
		host_menu_item_info info = {};
		host_menu_get_item(menu, i, &info);
		height += item_height(bar, info);
	}
	return height;
}

host_rect client_of(const bar_state *bar)
{
	host_rect client;
	host_get_client_rect(bar->hwnd, &client);
	return client;
}

bool item_rect_in(const bar_state *bar, host_menu *menu, const host_rect &popup, int position, host_rect *rect)
{
	// Item heights differ because of separators, so the top is found by adding up all items before
	// it.
	int y = popup.top + POPUP_BORDER;
	for (int i = 0; i < host_menu_count(menu); i++)
	{
		host_menu_item_info info = {};
		host_menu_get_item(menu, i, &info);
		const int h = item_height(bar, info);
		if (i == position)
		{
			*rect = host_rect{ popup.left + POPUP_BORDER, y, popup.right - POPUP_BORDER, y + h };
			return true;
		}
		y += h;
	}
	return false;
}

// The rectangle of the open pop-up at a level: below its title, or beside
// its parent item; kept inside the client area where it fits.
host_rect popup_rect(const bar_state *bar, int level)
{
	const host_rect client = client_of(bar);
	host_menu *menu = bar->levels[size_t(level)];
	const int width = popup_width(bar, menu), height = popup_height(bar, menu);
	host_rect r;
	if (level == 0)
	{
		host_rect title;
		title_rect(bar, bar->title, &title);
		r = host_rect{ title.left, title.bottom, title.left + width, title.bottom + height };
	}
	else
	{
		// Each level is placed relative to its parent, so the call recurses down to level 0, which
		// hangs from the title.
		const host_rect parent = popup_rect(bar, level - 1);
		host_rect item;
		item_rect_in(bar, bar->levels[size_t(level - 1)], parent, bar->highlight[size_t(level - 1)], &item);
		// Overlapping the parent by the border width, sideways and upwards, brings the child's
		// first item level with the item that opened it.
		r = host_rect{ parent.right - POPUP_BORDER, item.top - POPUP_BORDER, parent.right - POPUP_BORDER + width,
		               item.top - POPUP_BORDER + height };
		// When the right side is too narrow, the child flips to the left of its parent, but only
		// if it fits there whole.
		if (r.right > client.right && parent.left - width >= client.left)
			r = host_rect{ parent.left - width + POPUP_BORDER, r.top, parent.left + POPUP_BORDER, r.bottom };
	}
	if (r.right > client.right)
	{
		// The shift is limited by the room on the left, so the left edge stays visible even for a
		// pop-up wider than the window. In a client 640 wide, a pop-up from 600 to 732 moves 92
		// left, to 508.
		const int shift = std::min(r.right - client.right, r.left - client.left);
		r.left -= shift;
		r.right -= shift;
	}
	// Only submenus move up, and not above the bottom of the strip; a title's own pop-up stays
	// attached below its title. The max with 0 prevents a negative limit from pushing the pop-up
	// down.
	if (r.bottom > client.bottom && level > 0)
	{
		const int shift = std::min(r.bottom - client.bottom, r.top - strip_height(bar));
		r.top -= std::max(shift, 0);
		r.bottom -= std::max(shift, 0);
	}
	return r;
}

bool selectable(host_menu *menu, int position)
{
	// Greyed items count as selectable: they can be highlighted, and choose then refuses them. A
	// position out of range, such as -1, is not selectable.
	host_menu_item_info info = {};
	return host_menu_get_item(menu, position, &info) && !(info.flags & HOST_MF_SEPARATOR);
}

// Opens a pop-up as the deepest level, its first item highlighted when asked.
void push_level(bar_state *bar, host_menu *popup, bool highlight_first)
{
	int first = -1;
	if (highlight_first)
		for (int i = 0; i < host_menu_count(popup) && first < 0; i++)
			if (selectable(popup, i))
				first = i;
	bar->levels.push_back(popup);
	bar->highlight.push_back(first);
}

void close_all(bar_state *bar)
{
	// Closing a closed bar sends nothing, so each HOST_WM_EXITMENULOOP answers one opening.
	if (bar->title < 0)
		return;
	bar->title = -1;
	bar->levels.clear();
	bar->highlight.clear();
	host_invalidate(bar->hwnd);
	// Sent last, when the bar is already in its closed state, so a handler that asks sees it
	// closed.
	host_send_message(bar->hwnd, HOST_WM_EXITMENULOOP, 0, 0);
}

// Opens a title's pop-up; the first opening sends the window its menu
// messages, so that it can set the states first.
void open_title(bar_state *bar, int title, bool highlight_first)
{
	host_menu_item_info info = {};
	if (!host_menu_get_item(bar->menu, title, &info))
		return;
	// Moving from one open title to another skips these messages; they belong to the start of the
	// menu session, not to each pop-up.
	if (bar->title < 0)
	{
		host_send_message(bar->hwnd, HOST_WM_ENTERMENULOOP, 0, 0);
		host_send_message(bar->hwnd, HOST_WM_INITMENU, uintptr_t(bar->menu), 0);
	}
	bar->title = title;
	bar->levels.clear();
	bar->highlight.clear();
	if (info.submenu != nullptr)
		push_level(bar, info.submenu, highlight_first);
	host_invalidate(bar->hwnd);
}

void open_submenu(bar_state *bar, int level, int position, bool highlight_first)
{
	host_menu_item_info info = {};
	if (!host_menu_get_item(bar->levels[size_t(level)], position, &info) || info.submenu == nullptr)
		return;
	// Cutting back to this level closes any deeper pop-ups before the new one is added as its
	// child.
	bar->levels.resize(size_t(level) + 1);
	bar->highlight.resize(size_t(level) + 1);
	bar->highlight[size_t(level)] = position;
	push_level(bar, info.submenu, highlight_first);
	host_invalidate(bar->hwnd);
}

// Chooses an item of an open level: a pop-up opens, an enabled command
// closes the menu and is posted, anything else does nothing.
void choose(bar_state *bar, int level, int position, bool by_key)
{
	host_menu_item_info info = {};
	if (!host_menu_get_item(bar->levels[size_t(level)], position, &info) || (info.flags & HOST_MF_SEPARATOR))
		return;
	if (info.submenu != nullptr)
	{
		open_submenu(bar, level, position, by_key);
		return;
	}
	if (info.flags & HOST_MF_GRAYED)
		return;
	// Kept aside because close_all sends the window a message, and its handler may attach another
	// menu, which deletes this bar.
	host_hwnd *hwnd = bar->hwnd;
	close_all(bar);
	// Only the low 16 bits of the command reach the window, so commands that differ only above
	// them look the same to it. The close goes out first, so the exit message precedes the
	// command.
	host_post_message(hwnd, HOST_WM_COMMAND, info.command & 0xffff, 0);
}

int title_at(const bar_state *bar, int x, int y)
{
	for (int i = 0; i < host_menu_count(bar->menu); i++)
	{
		host_rect r;
		title_rect(bar, i, &r);
		if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
			return i;
	}
	return -1;
}

// The deepest open level under the point and its item (-1 between items).
bool popup_at(const bar_state *bar, int x, int y, int *level, int *position)
{
	// Deepest first, because a child overlaps its parent's border and is drawn on top of it.
	for (int l = int(bar->levels.size()) - 1; l >= 0; l--)
	{
		const host_rect r = popup_rect(bar, l);
		if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
			continue;
		*level = l;
		*position = -1;
		for (int i = 0; i < host_menu_count(bar->levels[size_t(l)]); i++)
		{
			host_rect item;
			item_rect_in(bar, bar->levels[size_t(l)], r, i, &item);
			// Only y is compared, so the side borders count as part of the item beside them.
			if (y >= item.top && y < item.bottom)
				*position = i;
		}
		return true;
	}
	return false;
}

void move_highlight(bar_state *bar, int step)
{
	if (bar->levels.empty())
		return;
	host_menu *menu = bar->levels.back();
	const int count = host_menu_count(menu);
	int &current = bar->highlight.back();
	// At most one full round, so a pop-up of nothing but separators leaves the highlight alone,
	// and an empty one never reaches the division.
	for (int tries = 0, at = current; tries < count; tries++)
	{
		// Wraps at both ends: stepping up from item 0 of 5 gives (0 - 1 + 5) % 5 = 4. With no
		// highlight yet, Down starts at the first item and Up at the last.
		at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
		if (selectable(menu, at))
		{
			current = at;
			break;
		}
	}
	host_invalidate(bar->hwnd);
}

// Returns whether the bar takes the key. A closed bar takes only the key that opens it; an open
// one takes every key, including those that do nothing, so none reaches the window behind the
// menu.
bool key_down(bar_state *bar, uint32_t message, uint32_t vk, uint32_t mods)
{
	const int titles = host_menu_count(bar->menu);
	if (bar->title < 0)
	{
		if (message != HOST_WM_SYSKEYDOWN || titles == 0)
			return false;
		if (vk == host_vk_f(10) && mods == 0)
		{
			open_title(bar, 0, true);
			return true;
		}
		if ((mods & HOST_KEY_ALT) && vk < 0x80 && std::isalnum(int(vk)))
			for (int i = 0; i < titles; i++)
			{
				host_menu_item_info info = {};
				host_menu_get_item(bar->menu, i, &info);
				if (host_menu_accelerator(info.text) == char(std::tolower(int(vk))))
				{
					open_title(bar, i, true);
					return true;
				}
			}
		return false;
	}

	// Is -1 when the open title has no pop-up, which is why the cases below test it before
	// indexing.
	const int level = int(bar->levels.size()) - 1;
	switch (vk)
	{
		case HOST_VK_ESCAPE:
		case HOST_VK_MENU:
		case HOST_VK_LEFT:
			// one level closes; at the outermost, Left moves to the previous title
			if (level > 0)
			{
				// The parent's highlight stays, so the item that opened the closed level is still
				// marked.
				bar->levels.pop_back();
				bar->highlight.pop_back();
				host_invalidate(bar->hwnd);
			}
			else if (vk == HOST_VK_LEFT)
				open_title(bar, (bar->title + titles - 1) % titles, true);
			else
				close_all(bar);
			return true;
		case HOST_VK_RIGHT:
		{
			host_menu_item_info info = {};
			// With nothing highlighted the position is -1, which host_menu_get_item refuses, so
			// Right then goes on to the next title, wrapping after the last.
			if (level >= 0 && host_menu_get_item(bar->levels[size_t(level)], bar->highlight[size_t(level)], &info) &&
			    info.submenu != nullptr)
				open_submenu(bar, level, bar->highlight[size_t(level)], true);
			else
				open_title(bar, (bar->title + 1) % titles, true);
			return true;
		}
		case HOST_VK_UP:
		case HOST_VK_DOWN:
			move_highlight(bar, vk == HOST_VK_UP ? -1 : 1);
			return true;
		case HOST_VK_RETURN:
		case HOST_VK_SPACE:
			if (level >= 0 && bar->highlight[size_t(level)] >= 0)
				choose(bar, level, bar->highlight[size_t(level)], true);
			return true;
		default:
			break;
	}
	if (level >= 0 && vk < 0x80 && std::isalnum(int(vk)))
	{
		host_menu *menu = bar->levels[size_t(level)];
		for (int i = 0; i < host_menu_count(menu); i++)
		{
			host_menu_item_info info = {};
			host_menu_get_item(menu, i, &info);
			if (!(info.flags & HOST_MF_SEPARATOR) && host_menu_accelerator(info.text) == char(std::tolower(int(vk))))
			{
				// Set before choosing, so that a greyed match, which choose ignores, is at least
				// highlighted.
				bar->highlight[size_t(level)] = i;
				choose(bar, level, i, true);
				// The loop has to end here: choose may have closed the menu and emptied highlight,
				// and a second match would index past its end.
				break;
			}
		}
	}
	return true;
}

void draw_check(host_canvas *canvas, int x, int y, int size, uint32_t color)
{
	// a tick: a short stroke down to the right, a long one up to the right
	const int third = std::max(size / 3, 1);
	// With size 12 a third is 4: the short stroke goes from (x, y + 6) to (x + 3, y + 9), and the
	// long one from (x + 4, y + 9) up to (x + 11, y + 2), in dots of 2 by 2 pixels.
	for (int i = 0; i < third; i++)
		host_canvas_fill(canvas, host_rect{ x + i, y + size / 2 + i, x + i + 2, y + size / 2 + i + 2 }, color);
	for (int i = 0; i < size - third; i++)
		host_canvas_fill(canvas, host_rect{ x + third + i, y + size / 2 + third - i - 1, x + third + i + 2,
		                                    y + size / 2 + third - i + 1 }, color);
}

void draw_arrow(host_canvas *canvas, int x, int y, int size, uint32_t color)
{
	// A triangle pointing right, built from columns that lose a pixel at each end: for size 12
	// they are 12, 10, 8, 6, 4 and 2 high.
	for (int i = 0; i < size / 2; i++)
		host_canvas_fill(canvas, host_rect{ x + i, y + i, x + i + 1, y + size - i }, color);
}

// Label text with its accelerator underlined.
void draw_label(host_canvas *canvas, const host_font *font, int x, int y, const char *text, uint32_t color)
{
	const std::string label = host_menu_label(text);
	host_canvas_text(canvas, font, x, y, label.c_str(), color);
	const int accel = accelerator_index(text);
	if (accel >= 0)
		host_canvas_fill(canvas, host_rect{ x + accel * font->char_width, y + font->char_height - 1,
		                                    x + (accel + 1) * font->char_width, y + font->char_height }, color);
}

} // namespace

// Replaces the window's bar, or just removes it when the menu or font is null. Menu and font are
// borrowed: they must outlive the bar, and removing it does not destroy the menu.
void host_menu_bar_attach(host_hwnd *hwnd, host_menu *menu, const host_font *font)
{
	std::lock_guard<std::mutex> guard(bars_lock);
	// Searched by hand because bar_of takes bars_lock itself, and a std::mutex cannot be locked
	// twice by the same thread.
	for (size_t i = 0; i < bars.size(); i++)
		if (bars[i]->hwnd == hwnd)
		{
			delete bars[i];
			bars.erase(bars.begin() + long(i));
			break;
		}
	if (menu != nullptr && font != nullptr)
		bars.push_back(new bar_state{ hwnd, menu, font, -1, {}, {}, {} });
}

host_menu *host_menu_bar_get(host_hwnd *hwnd)
{
	bar_state *bar = bar_of(hwnd);
	return bar != nullptr ? bar->menu : nullptr;
}

int host_menu_bar_height(host_hwnd *hwnd)
{
	bar_state *bar = bar_of(hwnd);
	return bar != nullptr ? strip_height(bar) : 0;
}

bool host_menu_bar_is_open(host_hwnd *hwnd)
{
	bar_state *bar = bar_of(hwnd);
	return bar != nullptr && bar->title >= 0;
}

void host_menu_bar_close(host_hwnd *hwnd)
{
	if (bar_state *bar = bar_of(hwnd))
		close_all(bar);
}

bool host_menu_bar_title_rect(host_hwnd *hwnd, int title, host_rect *rect)
{
	bar_state *bar = bar_of(hwnd);
	return bar != nullptr && title_rect(bar, title, rect);
}

bool host_menu_bar_item_rect(host_hwnd *hwnd, int level, int position, host_rect *rect)
{
	bar_state *bar = bar_of(hwnd);
	if (bar == nullptr || level < 0 || level >= int(bar->levels.size()))
		return false;
	return item_rect_in(bar, bar->levels[size_t(level)], popup_rect(bar, level), position, rect);
}

// Returns true when the bar has used the message, so the window should not act on it as well.
// Mouse positions are compared with rectangles in client coordinates.
bool host_menu_bar_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	bar_state *bar = bar_of(hwnd);
	if (bar == nullptr)
		return false;
	const bool open = bar->title >= 0;
	const int x = host_point_x(lparam), y = host_point_y(lparam);
	switch (message)
	{
		case HOST_WM_LBUTTONDOWN:
		case HOST_WM_RBUTTONDOWN:
		{
			int level, position;
			if (open && popup_at(bar, x, y, &level, &position))
			{
				if (position >= 0)
				{
					bar->highlight[size_t(level)] = position;
					choose(bar, level, position, false);
				}
				return true;
			}
			const int title = title_at(bar, x, y);
			if (title >= 0)
			{
				// A click on the title already open closes it, so a title works as a toggle.
				if (title == bar->title)
					close_all(bar);
				else
					open_title(bar, title, false);
				return true;
			}
			// A click outside an open menu only closes it and is not passed on to what lies below.
			if (open)
			{
				close_all(bar);
				return true;
			}
			// The empty part of the strip swallows clicks too, since the bar covers it.
			return y >= 0 && y < strip_height(bar);
		}
		case HOST_WM_MOUSEMOVE:
		{
			if (!open)
				return false;
			int level, position;
			if (popup_at(bar, x, y, &level, &position))
			{
				// Only a new highlight cuts the deeper levels. Moving over the item whose submenu
				// is open therefore keeps it open, while moving to another item closes it.
				// Hovering does not open submenus; that takes a click or a key.
				if (position >= 0 && selectable(bar->levels[size_t(level)], position) &&
				    bar->highlight[size_t(level)] != position)
				{
					bar->levels.resize(size_t(level) + 1);
					bar->highlight.resize(size_t(level) + 1);
					bar->highlight[size_t(level)] = position;
					host_invalidate(hwnd);
				}
				return true;
			}
			const int title = title_at(bar, x, y);
			if (title >= 0 && title != bar->title)
				open_title(bar, title, false);
			return true;
		}
		case HOST_WM_LBUTTONUP:
		case HOST_WM_RBUTTONUP:
			return open || (y >= 0 && y < strip_height(bar));
		case HOST_WM_KEYDOWN:
		case HOST_WM_SYSKEYDOWN:
			// a key the bar takes (every key while it is open, and the one
			// that opens it) is not the system's
			if (!key_down(bar, message, uint32_t(wparam), host_key_mods(lparam)))
				return false;
			// The scan code is in the upper half of lparam. Going through an unsigned 32-bit value
			// stops sign bits from entering the shift.
			host_input_take_key(uint32_t(uintptr_t(lparam)) >> 16);
			return true;
		case HOST_WM_KEYUP:
		case HOST_WM_SYSKEYUP:
		case HOST_WM_CHAR:
		case HOST_WM_MOUSEWHEEL:
			// These belong to the bar only while it is open; a closed bar lets them through to the
			// window.
			return open;
		default:
			return false;
	}
}

void host_menu_bar_draw(host_hwnd *hwnd, host_canvas *canvas)
{
	bar_state *bar = bar_of(hwnd);
	if (bar == nullptr)
		return;
	const host_font *font = bar->font;
	const int height = strip_height(bar);
	host_canvas_fill(canvas, host_rect{ 0, 0, canvas->width, height }, HOST_COLOR_FACE);
	for (int i = 0; i < host_menu_count(bar->menu); i++)
	{
		host_menu_item_info info = {};
		host_menu_get_item(bar->menu, i, &info);
		host_rect r;
		title_rect(bar, i, &r);
		uint32_t color = (info.flags & HOST_MF_GRAYED) ? HOST_COLOR_GRAYED : HOST_COLOR_BLACK;
		if (i == bar->title)
		{
			host_canvas_fill(canvas, r, HOST_COLOR_HIGHLIGHT);
			color = HOST_COLOR_WHITE;
		}
		draw_label(canvas, font, r.left + TITLE_PAD, STRIP_PAD, info.text, color);
	}

	// Outermost level first, so each child is painted over its parent's border, the reverse of the
	// search order in popup_at.
	for (size_t level = 0; level < bar->levels.size(); level++)
	{
		host_menu *menu = bar->levels[level];
		const host_rect r = popup_rect(bar, int(level));
		host_canvas_fill(canvas, r, HOST_COLOR_FACE);
		host_canvas_frame(canvas, r, HOST_COLOR_SHADOW);
		for (int i = 0; i < host_menu_count(menu); i++)
		{
			host_menu_item_info info = {};
			host_menu_get_item(menu, i, &info);
			host_rect item;
			item_rect_in(bar, menu, r, i, &item);
			if (info.flags & HOST_MF_SEPARATOR)
			{
				const int mid = (item.top + item.bottom) / 2;
				host_canvas_fill(canvas, host_rect{ item.left + 1, mid - 1, item.right - 1, mid }, HOST_COLOR_SHADOW);
				host_canvas_fill(canvas, host_rect{ item.left + 1, mid, item.right - 1, mid + 1 }, HOST_COLOR_WHITE);
				continue;
			}
			uint32_t color = (info.flags & HOST_MF_GRAYED) ? HOST_COLOR_GRAYED : HOST_COLOR_BLACK;
			if (bar->highlight[level] == i)
			{
				// A greyed item gets the highlight bar but keeps its grey text, which shows that
				// it cannot be chosen.
				host_canvas_fill(canvas, item, HOST_COLOR_HIGHLIGHT);
				if (!(info.flags & HOST_MF_GRAYED))
					color = HOST_COLOR_WHITE;
			}
			const int cw = font->char_width, ty = item.top + ITEM_PAD;
			if (info.flags & HOST_MF_CHECKED)
				draw_check(canvas, item.left + cw / 2, ty + 1, std::min(cw + cw / 2, font->char_height - 2), color);
			draw_label(canvas, font, item.left + 2 * cw, ty, info.text, color);
			const std::string key = host_menu_key_text(info.text);
			// Right-aligned against the two columns kept for the arrow: with an 8-pixel font, a
			// 6-character key text starts (2 + 6) * 8 = 64 pixels left of the item's right edge.
			if (!key.empty())
				host_canvas_text(canvas, font, item.right - (2 + host_utf8_length(key.c_str())) * cw, ty, key.c_str(), color);
			if (info.submenu != nullptr)
				draw_arrow(canvas, item.right - cw - cw / 2, ty + 2, font->char_height - 4, color);
		}
	}
}

// Hands out the bar's own cached picture, not a copy. The pixel and rectangle pointers hold until
// a later call redraws it or the bar is replaced.
bool host_menu_bar_overlay(host_hwnd *hwnd, int width, int height, host_menu_overlay *overlay)
{
	bar_state *bar = bar_of(hwnd);
	if (bar == nullptr || width <= 0 || height <= 0)
		return false;
	bar_picture &picture = bar->picture;
	// Read once, before drawing. If a menu changes meanwhile, the picture is stored with the older
	// number and the next call draws it again.
	const uint64_t generation = menu_generation;
	if (picture.serial == 0 || picture.width != width || picture.height != height ||
	    picture.generation != generation || picture.title != bar->title || picture.levels != bar->levels ||
	    picture.highlight != bar->highlight)
	{
		host_canvas canvas = host_canvas_over(picture.pixels, width, height);
		host_menu_bar_draw(hwnd, &canvas);
		picture.width = width;
		picture.height = height;
		picture.generation = generation;
		picture.title = bar->title;
		picture.levels = bar->levels;
		picture.highlight = bar->highlight;
		picture.rects.clear();
		const host_rect bounds{ 0, 0, width, height };
		auto add = [&](const host_rect &r) {
			// Clipping to the picture matters because host_menu_bar_composite copies these
			// rectangles without further checks. In a picture 640 wide, one from 600 to 732
			// becomes 600 to 640; one wholly outside is dropped.
			const host_rect c{ std::max(r.left, bounds.left), std::max(r.top, bounds.top),
			                   std::min(r.right, bounds.right), std::min(r.bottom, bounds.bottom) };
			if (c.left < c.right && c.top < c.bottom)
				picture.rects.push_back(c);
		};
		add(host_rect{ 0, 0, width, strip_height(bar) });
		for (size_t level = 0; level < bar->levels.size(); level++)
			add(popup_rect(bar, int(level)));
		// Incremented before use, so the first picture gets 1 and 0 keeps its meaning of never
		// drawn.
		picture.serial = ++picture_serial;
	}
	overlay->pixels = picture.pixels.data();
	overlay->width = picture.width;
	overlay->height = picture.height;
	// Counted in pixels, not bytes, like the pitch that host_menu_bar_composite takes.
	overlay->pitch = picture.width;
	overlay->rects = picture.rects.data();
	overlay->count = int(picture.rects.size());
	overlay->serial = picture.serial;
	return true;
}

void host_menu_bar_composite(host_hwnd *hwnd, uint32_t *pixels, int width, int height, int pitch)
{
	host_menu_overlay overlay;
	if (!host_menu_bar_overlay(hwnd, width, height, &overlay))
		return;
	// Rectangles may overlap where a submenu covers its parent's border; copying such pixels twice
	// is harmless, as both come from the same finished picture.
	for (int i = 0; i < overlay.count; i++)
	{
		const host_rect &r = overlay.rects[i];
		for (int y = r.top; y < r.bottom; y++)
			std::memcpy(pixels + size_t(y) * size_t(pitch) + size_t(r.left),
			            overlay.pixels + size_t(y) * size_t(overlay.pitch) + size_t(r.left),
			            size_t(r.right - r.left) * sizeof(uint32_t));
	}
}
