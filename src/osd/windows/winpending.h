// winpending.h - stand-ins for the OS layer's subsystems that are not built
// yet, grouped by the subsystem that replaces them. They are plain
// definitions in winpending.cpp, so that a subsystem built without deleting
// its stand-ins fails to link.
#pragma once

/* ----- Direct3D and DirectDraw renderers ----- */

// drawd3d_init and drawdd_init (declared in window.h with the other
// renderers' start routines): this host has neither library yet, so both
// report that they cannot start and the window system falls back to GDI.
