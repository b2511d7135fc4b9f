// dlgtest.h - what the dialog tests do to a running dialog: find its
// controls, click them now or through its message queue, pick a combo
// box's entry as a user does, and read a combo box's entries.
#pragma once

#include "osd/host/hostdialog.h"
#include "osd/windows/windlg.h"

#include <cstring>
#include <string>
#include <vector>

namespace dlgtest {

// The skip-th control of a kind, or null.
inline host_ctl *control(host_dlg *dlg, host_ctl_kind kind, int skip = 0)
{
	for (int i = 0; i < host_dlg_item_count(dlg); i++)
		if (host_ctl_get_kind(host_dlg_item_at(dlg, i)) == kind && skip-- == 0)
			return host_dlg_item_at(dlg, i);
	return nullptr;
}

inline host_ctl *button(host_dlg *dlg, const char *text)
{
	for (int i = 0; i < host_dlg_item_count(dlg); i++)
	{
		host_ctl *ctl = host_dlg_item_at(dlg, i);
		if (host_ctl_get_kind(ctl) == HOST_CTL_BUTTON && std::strcmp(host_ctl_text(ctl), text) == 0)
			return ctl;
	}
	return nullptr;
}

// A click handled at once.
inline void press(host_ctl *ctl)
{
	int x, y;
	host_ctl_center(ctl, &x, &y);
	host_dlg_click(host_ctl_dialog(ctl), x, y);
}

// A click queued for the dialog's own loop.
inline void post_click(host_ctl *ctl)
{
	int x, y;
	host_ctl_center(ctl, &x, &y);
	host_post_message(host_dlg_window(host_ctl_dialog(ctl)), HOST_WM_LBUTTONDOWN, 0, host_make_point(x, y));
}

// The height of a row of an open combo box's list.
inline int list_row() { return dlg_font()->char_height + 2; }

// Picks an entry of a combo box: opens it, turns the wheel until the row
// shows, clicks the row.
inline void pick(host_ctl *combo, int index)
{
	host_dlg *dlg = host_ctl_dialog(combo);
	int x, y;
	host_ctl_center(combo, &x, &y);
	host_dlg_click(dlg, x, y);
	host_rect list;
	int top, rows;
	for (int turns = 0; host_ctl_dropped_list(combo, &list, &top, &rows) && turns < 1000; turns++)
	{
		if (index >= top && index < top + rows)
		{
			host_dlg_click(dlg, x, list.top + 1 + (index - top) * list_row() + list_row() / 2);
			return;
		}
		host_dlg_wheel(dlg, index < top ? 120 : -120);
	}
}

inline std::vector<std::string> entries(host_ctl *combo)
{
	std::vector<std::string> out;
	for (int i = 0; i < int(host_ctl_send(combo, HDLG_CB_GETCOUNT, 0, 0)); i++)
		out.push_back(reinterpret_cast<const char *>(host_ctl_send(combo, HDLG_CB_GETLBTEXT, uintptr_t(i), 0)));
	return out;
}

} // namespace dlgtest
