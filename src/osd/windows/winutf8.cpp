// winutf8.cpp - UTF-8 wrappers over the host services, file-dialog filters
// and scroll positions.
#include "osd/windows/winutf8.h"
#include "osd/windows/strconv.h"
#include "osd/host/hostfile.h"
#include "osd/host/hostsys.h"
#include "osd/osdcore.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t MODULE_NAME_UNITS = 260;

} // anonymous namespace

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
	size_t len = std::strlen(utf8);
	int result = -1;
	if (len < size)
	{
		std::snprintf(buffer, size, "%s", utf8);
		result = int(len);
	}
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
