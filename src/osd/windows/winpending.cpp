// winpending.cpp - stand-ins for the OS layer's subsystems that are not
// built yet, grouped by the subsystem that replaces them.
#include "osd/windows/winpending.h"

#include "osd/windows/window.h"
#include "emu/machine.h"

/* ----- Direct3D and DirectDraw renderers ----- */

int drawd3d_init(win_renderer_ops *)
{
	channel_printf_verbose("Direct3D: Unable to access d3d9.dll\n");
	channel_printf_error("Unable to initialize Direct3D.\n");
	return 1;
}

int drawdd_init(win_renderer_ops *)
{
	channel_printf_verbose("DirectDraw: Unable to access ddraw.dll\n");
	return 1;
}
