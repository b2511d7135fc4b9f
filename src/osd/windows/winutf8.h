// winutf8.h - UTF-8 forms of the platform calls the OS layer uses, and the
// plain logic of the file dialog's filter and of window scrolling.
#pragma once

#include <cstddef>
#include <cstdint>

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
