// winutf8.cpp - UTF-8 wrappers over the host services, file-dialog filters
// and scroll positions.
#include "osd/windows/winutf8.h"
#include "osd/windows/strconv.h"
#include "osd/host/hostdialog.h"
#include "osd/host/hostfile.h"
#include "osd/host/hostmenu.h"
#include "osd/host/hostsys.h"
#include "osd/host/hostwindow.h"
#include "osd/osdcore.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t MODULE_NAME_UNITS = 260;
constexpr size_t WINDOW_TEXT_UNITS = 256;
constexpr size_t FILE_NAME_UNITS = 260;

// The platform's major version as the dialogs see it: this host stands for
// the versions whose record has the long form.
constexpr uint32_t PLATFORM_MAJOR_VERSION = 5;

// True when the text converts (null counts as converting).
bool converts(const char *text)
{
	if (text == nullptr)
		return true;
	char16_t *wide = wstring_from_utf8(text);
	osd_heap_free(wide);
	return wide != nullptr;
}

// Copies text into the buffer: its length, or -1 when it does not fit.
int copy_out(const char *text, char *buffer, size_t size)
{
	const size_t len = std::strlen(text);
	if (len >= size)
		return -1;
	std::snprintf(buffer, size, "%s", text);
	return int(len);
}

size_t wide_length(const char16_t *s)
{
	size_t n = 0;
	while (s[n] != 0)
		n++;
	return n;
}

} // anonymous namespace

int (*win_show_file_dialog)(int kind, win_open_file_name *ofn);
const host_font *(*win_menu_bar_font)();

host_hwnd *win_create_window_utf8(uint32_t exstyle, const char *classname, const char *windowname, uint32_t style,
                                  int x, int y, int width, int height, host_hwnd *parent, host_menu *menu,
                                  void *instance, void *param)
{
	(void)parent;
	(void)instance;
	if (classname == nullptr || !converts(classname) || !converts(windowname))
		return nullptr;
	host_wndproc proc = host_class_proc(classname);
	if (proc == nullptr)
		return nullptr;
	host_hwnd *hwnd = host_create_window(windowname, style, exstyle, x, y, width, height, proc);
	if (hwnd == nullptr)
		return nullptr;
	host_set_window_data(hwnd, param);
	if (menu != nullptr && win_menu_bar_font != nullptr)
		host_menu_bar_attach(hwnd, menu, win_menu_bar_font());
	return hwnd;
}

int win_get_window_text_utf8(host_hwnd *window, char *buffer, size_t size)
{
	if (!host_is_window(window))
		return 0;
	const std::string title = host_get_window_text(window);
	char16_t *wide = wstring_from_utf8(title.c_str());
	if (wide == nullptr)
		return 0;
	// what a buffer of 256 units holds, without half a surrogate pair
	size_t units = wide_length(wide);
	if (units > WINDOW_TEXT_UNITS - 1)
	{
		units = WINDOW_TEXT_UNITS - 1;
		if (wide[units - 1] >= 0xd800 && wide[units - 1] < 0xdc00)
			units--;
		wide[units] = 0;
	}
	char *utf8 = utf8_from_wstring(wide);
	osd_heap_free(wide);
	if (utf8 == nullptr)
		return 0;
	const int result = copy_out(utf8, buffer, size);
	osd_heap_free(utf8);
	return result;
}

int win_set_window_text_utf8(host_hwnd *window, const char *text)
{
	if (!converts(text) || !host_is_window(window))
		return 0;
	host_set_window_text(window, text);
	return 1;
}

int win_append_menu_utf8(host_menu *menu, uint32_t flags, uintptr_t id, const char *text)
{
	if (menu == nullptr)
		return 0;
	if ((flags & WIN_MF_BITMAP) == 0 && !converts(text))
		return 0;
	if (flags & WIN_MF_POPUP)
	{
		host_menu *popup = reinterpret_cast<host_menu *>(id);
		return popup != nullptr && host_menu_insert(menu, host_menu_count(menu), flags & ~WIN_MF_POPUP, 0, text, popup);
	}
	return host_menu_insert(menu, host_menu_count(menu), flags, uint32_t(id), text, nullptr);
}

int win_file_dialog_utf8(win_file_dialog *dialog)
{
	if ((dialog->type != WIN_FILE_DIALOG_OPEN && dialog->type != WIN_FILE_DIALOG_SAVE) || win_show_file_dialog == nullptr)
		return 0;
	int result = 0;
	char16_t *filter = nullptr, *name = nullptr, *file = nullptr, *directory = nullptr;
	size_t units = FILE_NAME_UNITS;

	win_open_file_name ofn;
	std::memset(&ofn, 0, sizeof(ofn));
	ofn.struct_size = win_open_file_name_size(PLATFORM_MAJOR_VERSION);
	if (dialog->filter != nullptr && (filter = win_dialog_filter_from_utf8(dialog->filter)) == nullptr)
		goto done;
	if ((name = wstring_from_utf8(dialog->filename)) == nullptr)
		goto done;
	if (wide_length(name) + 1 > units)
		units = wide_length(name) + 1;
	if ((file = static_cast<char16_t *>(osd_heap_alloc(units * sizeof(char16_t)))) == nullptr)
		goto done;
	std::memcpy(file, name, (wide_length(name) + 1) * sizeof(char16_t));
	if (dialog->initial_directory != nullptr && (directory = wstring_from_utf8(dialog->initial_directory)) == nullptr)
		goto done;

	ofn.owner = dialog->owner;
	ofn.instance = dialog->instance;
	ofn.filter = filter;
	ofn.filter_index = dialog->filter_index;
	ofn.file = file;
	ofn.max_file = uint32_t(units);
	ofn.initial_dir = directory;
	ofn.flags = dialog->flags;
	ofn.cust_data = dialog->custom_data;
	ofn.hook = dialog->hook;
	ofn.template_name = dialog->template_name;
	result = win_show_file_dialog(dialog->type, &ofn);

	dialog->filter_index = ofn.filter_index;
	dialog->flags = ofn.flags;
	// a name the record cannot hold whole is no choice (a cut one would name
	// another file)
	if (char *chosen = utf8_from_wstring(file))
	{
		if (result && copy_out(chosen, dialog->filename, sizeof(dialog->filename)) < 0)
			result = 0;
		osd_heap_free(chosen);
	}
	else
		result = 0;

done:
	osd_heap_free(filter);
	osd_heap_free(name);
	osd_heap_free(file);
	osd_heap_free(directory);
	return result;
}

int win_scroll_window(host_dlg *dialog, uint32_t request, int bar, int step)
{
	const int pos = host_dlg_scroll_pos(dialog);
	if (bar != WIN_SB_VERT || !host_dlg_has_vscroll(dialog))
		return pos;
	int width, page;
	host_dlg_client_size(dialog, &width, &page);
	const int newpos = win_scroll_position(request, pos, page, 0, host_dlg_content_height(dialog), step);
	// the contents move with the bar
	if (newpos != pos)
		host_dlg_set_scroll_pos(dialog, newpos);
	return newpos;
}

int win_message_box_utf8(void *window, const char *text, const char *caption, uint32_t type)
{
	(void)window;   // no native windows: the box has no owner
	char16_t *wtext = nullptr;
	char16_t *wcaption = nullptr;
	int result = WIN_IDNO;

	if (text != nullptr && (wtext = wstring_from_utf8(text)) == nullptr)
		goto done;
	if (caption != nullptr && (wcaption = wstring_from_utf8(caption)) == nullptr)
		goto done;
	result = host_message_box(wtext, wcaption, type);

done:
	osd_heap_free(wtext);
	osd_heap_free(wcaption);
	return result;
}

int win_move_file_utf8(const char *oldname, const char *newname)
{
	char16_t *wold = wstring_from_utf8(oldname);
	char16_t *wnew = wstring_from_utf8(newname);
	int result = (wold != nullptr && wnew != nullptr && host_move_file(wold, wnew) == HOST_ERROR_SUCCESS);
	osd_heap_free(wold);
	osd_heap_free(wnew);
	return result;
}

int win_copy_file_utf8(const char *src, const char *dst, int fail_if_exists)
{
	char16_t *wsrc = wstring_from_utf8(src);
	char16_t *wdst = wstring_from_utf8(dst);
	int result = (wsrc != nullptr && wdst != nullptr && host_copy_file(wsrc, wdst, fail_if_exists != 0) == HOST_ERROR_SUCCESS);
	osd_heap_free(wsrc);
	osd_heap_free(wdst);
	return result;
}

int win_set_file_attributes_utf8(const char *name, uint32_t attributes)
{
	char16_t *wname = wstring_from_utf8(name);
	if (wname == nullptr)
		return 0;
	int result = (host_set_file_attributes(wname, attributes) == HOST_ERROR_SUCCESS);
	osd_heap_free(wname);
	return result;
}

int win_get_module_file_name_utf8(void *module, char *buffer, size_t size)
{
	// The program is the only module on this host.
	if (module != nullptr)
		return 0;
	char16_t wname[MODULE_NAME_UNITS];
	uint32_t length = host_module_file_name(wname, MODULE_NAME_UNITS);
	// A cut name would name another file.
	if (length == 0 || length >= MODULE_NAME_UNITS)
		return 0;
	char *utf8 = utf8_from_wstring(wname);
	if (utf8 == nullptr)
		return 0;
	const int result = copy_out(utf8, buffer, size);
	osd_heap_free(utf8);
	return result;
}

void win_output_debug_string_utf8(const char *text)
{
	char16_t *wtext = wstring_from_utf8(text);
	if (wtext == nullptr)
		return;
	host_output_debug_string(wtext);
	osd_heap_free(wtext);
}

char16_t *win_dialog_filter_from_utf8(const char *filter)
{
	if (filter == nullptr)
		return nullptr;
	char16_t *wide = wstring_from_utf8(filter);
	if (wide == nullptr)
		return nullptr;
	size_t length = 0;
	while (wide[length] != 0)
		length++;

	// Every "|" ends an entry; one more terminator ends the list.
	char16_t *list = static_cast<char16_t *>(osd_heap_alloc((length + 2) * sizeof(char16_t)));
	if (list != nullptr)
	{
		for (size_t i = 0; i < length; i++)
			list[i] = (wide[i] == u'|') ? 0 : wide[i];
		list[length] = 0;
		list[length + 1] = 0;
	}
	osd_heap_free(wide);
	return list;
}

int win_scroll_position(uint32_t request, int pos, int page, int minpos, int maxpos, int step)
{
	int newpos;
	switch (request & 0xffff)
	{
		case WIN_SB_LINEUP:
		case WIN_SB_PAGEUP:         newpos = pos - step; break;
		case WIN_SB_LINEDOWN:
		case WIN_SB_PAGEDOWN:       newpos = pos + step; break;
		case WIN_SB_THUMBPOSITION:
		case WIN_SB_THUMBTRACK:     newpos = int(request >> 16); break;
		case WIN_SB_TOP:            newpos = minpos; break;
		case WIN_SB_BOTTOM:         newpos = maxpos; break;
		default:                    newpos = pos; break;
	}
	// The upper limit first, so that a page larger than the range stays at the top.
	if (newpos > maxpos - page)
		newpos = maxpos - page;
	if (newpos < minpos)
		newpos = minpos;
	return newpos;
}
