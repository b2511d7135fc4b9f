// winutf8.h - UTF-8 forms of the platform calls the OS layer uses, and the
// plain logic of the file dialog's filter and of window scrolling.
#pragma once

#include <cstddef>
#include <cstdint>

struct host_dlg;
struct host_hwnd;
struct host_menu;

// Button answers and box type bits.
enum : int
{
	WIN_IDOK = 1,
	WIN_IDNO = 7
};

// Shows a message box (text and caption may be null); the button pressed,
// or 7 when a text cannot be converted.
int win_message_box_utf8(void *window, const char *text, const char *caption, uint32_t type);
// Non-zero on success. Moving never replaces an existing file.
int win_move_file_utf8(const char *oldname, const char *newname);
int win_copy_file_utf8(const char *src, const char *dst, int fail_if_exists);
// Attribute 0x1 (read-only) clears the write permissions, its absence
// restores the owner's; the other attributes have no meaning here.
int win_set_file_attributes_utf8(const char *name, uint32_t attributes);
// The program's path (module null) into the buffer; its length, 0 on
// failure, -1 when it does not fit.
int win_get_module_file_name_utf8(void *module, char *buffer, size_t size);
// The text on the debugger's output (standard error while one is attached).
void win_output_debug_string_utf8(const char *text);

/* ----- windows and menus ----- */

// The font of the menu bars made here; the OS layer's dialogs install it.
struct host_font;
extern const host_font *(*win_menu_bar_font)();

// A window of a registered class (host_register_class) with the title; the
// menu, when given, becomes its menu bar (in win_menu_bar_font) and the
// creation data its window data. Parent and instance have no meaning on
// this host. Null when a name is not UTF-8 or the class is unknown.
host_hwnd *win_create_window_utf8(uint32_t exstyle, const char *classname, const char *windowname, uint32_t style,
                                  int x, int y, int width, int height, host_hwnd *parent, host_menu *menu,
                                  void *instance, void *param);
// At most 255 characters of the title (a buffer of 256 wide characters),
// copied into the buffer; the length copied, 0 on failure, -1 when it does
// not fit (the buffer is then unusable).
int win_get_window_text_utf8(host_hwnd *window, char *buffer, size_t size);
// Null text empties the title; non-zero on success.
int win_set_window_text_utf8(host_hwnd *window, const char *text);

// Item flags of win_append_menu_utf8 (those of the host's menus).
enum : uint32_t
{
	WIN_MF_GRAYED = 0x0001, WIN_MF_BITMAP = 0x0004, WIN_MF_CHECKED = 0x0008, WIN_MF_POPUP = 0x0010,
	WIN_MF_SEPARATOR = 0x0800
};
// Appends an item; with WIN_MF_POPUP the identifier is the pop-up menu. The
// text is checked only when present and not a bitmap item's handle, which
// is passed as it is. Non-zero on success.
int win_append_menu_utf8(host_menu *menu, uint32_t flags, uintptr_t id, const char *text);

/* ----- file dialogs ----- */

enum : int
{
	WIN_FILE_DIALOG_OPEN = 1,
	WIN_FILE_DIALOG_SAVE = 2
};

// The UTF-8 counterpart of the open and save dialogs' record.
struct win_file_dialog
{
	int          type;               // WIN_FILE_DIALOG_OPEN or _SAVE; others show nothing
	host_hwnd *  owner;
	void *       instance;
	const char * filter;             // "|"-separated descriptions and patterns; null: none
	uint32_t     filter_index;       // in and out
	char         filename[260];      // initial name in, chosen name out
	const char * initial_directory;  // null: the current one
	uint32_t     flags;              // in and out
	intptr_t     custom_data;        // these three are passed through unchanged
	void *       hook;
	const void * template_name;
};

// The record a dialog is shown from, in the platform's shape: its size
// tells the platform version the caller was made for.
struct win_open_file_name
{
	uint32_t        struct_size;     // WIN_OFN_SIZE_V4 or WIN_OFN_SIZE_V5
	host_hwnd *     owner;
	void *          instance;
	const char16_t *filter;          // double-terminated list, or null
	uint32_t        filter_index;
	char16_t *      file;
	uint32_t        max_file;        // units of file
	const char16_t *initial_dir;
	uint32_t        flags;
	intptr_t        cust_data;
	void *          hook;
	const void *    template_name;
};
#define WIN_OFN_SIZE_V4 76u
#define WIN_OFN_SIZE_V5 88u

// The record's size for a platform major version.
inline uint32_t win_open_file_name_size(uint32_t major_version)
{
	return major_version < 5 ? WIN_OFN_SIZE_V4 : WIN_OFN_SIZE_V5;
}

// Shows the dialog of the kind for the record; non-zero when a file was
// chosen. The OS layer's dialogs install it; null shows nothing.
extern int (*win_show_file_dialog)(int kind, win_open_file_name *ofn);

// Shows the dialog; non-zero when the user chose a file whose name the
// record's buffer holds (a longer one leaves the name given and counts as
// no choice).
int win_file_dialog_utf8(win_file_dialog *dialog);

// The double-terminated UTF-16 filter list for a "|"-separated filter text,
// from the OS heap; null without a filter or when it cannot be converted.
char16_t *win_dialog_filter_from_utf8(const char *filter);

// Scroll requests (low 16 bits; the high 16 bits carry the thumb position).
enum : uint32_t
{
	WIN_SB_LINEUP = 0, WIN_SB_LINEDOWN = 1, WIN_SB_PAGEUP = 2, WIN_SB_PAGEDOWN = 3,
	WIN_SB_THUMBPOSITION = 4, WIN_SB_THUMBTRACK = 5, WIN_SB_TOP = 6, WIN_SB_BOTTOM = 7
};

// The scroll position a request leads to, kept within minpos..maxpos - page.
int win_scroll_position(uint32_t request, int pos, int page, int minpos, int maxpos, int step);

// Scrolls a dialog by a request on its scroll bar (WIN_SB_VERT, the one a
// dialog has): position, page and range are read, and when the position the
// request leads to differs, the bar and the contents move to it. The new
// position, or the unchanged one.
enum : int { WIN_SB_VERT = 1 };
int win_scroll_window(host_dlg *dialog, uint32_t request, int bar, int step);
