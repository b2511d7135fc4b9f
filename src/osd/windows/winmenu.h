// winmenu.h - the emulator windows' menu bar. The host has no native menus:
// windows get no menu bar, and the window procedure passes every message on
// to the window layer.
#pragma once

#include "osd/host/hostwindow.h"

class running_machine;

// Builds the menu bar of a new window (none here); 0 on success.
int win_menu_create(running_machine *machine, void **menu);
// Hides or restores the menu bars; there are none to toggle.
void win_menu_toggle_bar();
// The procedure of the emulator windows.
intptr_t win_menu_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
