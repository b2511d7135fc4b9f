// winmenu.cpp - the emulator windows' menu bar, absent on this host.
#include "osd/windows/winmenu.h"

#include "osd/windows/window.h"

int win_menu_create(running_machine *, void **menu)
{
	*menu = nullptr;
	return 0;
}

void win_menu_toggle_bar() {}

intptr_t win_menu_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	return win_window_proc(hwnd, message, wparam, lparam);
}
