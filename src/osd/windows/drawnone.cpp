// drawnone.cpp - the null renderer of "video none": it builds each window's
// primitive list like the GDI renderer and draws nothing.
#include "osd/windows/window.h"

#include "osd/windows/drawgdi.h"

static void drawnone_exit() {}

int (*drawnone_window_init_hook)(win_window_info *);

static int drawnone_window_init(win_window_info *window)
{
	return (drawnone_window_init_hook != nullptr) ? drawnone_window_init_hook(window) : 0;
}

std::atomic<int (*)(win_window_info *, host_hwnd *, int)> drawnone_window_draw_hook;

static int drawnone_window_draw(win_window_info *window, host_hwnd *dc, int update)
{
	int (*hook)(win_window_info *, host_hwnd *, int) = drawnone_window_draw_hook.load();
	return (hook != nullptr) ? hook(window, dc, update) : 0;
}

static void drawnone_window_destroy(win_window_info *) {}

int drawnone_init(win_renderer_ops *ops)
{
	ops->exit = drawnone_exit;
	ops->window_init = drawnone_window_init;
	ops->window_get_primitives = drawgdi_window_get_primitives;
	ops->window_draw = drawnone_window_draw;
	ops->window_destroy = drawnone_window_destroy;
	return 0;
}
