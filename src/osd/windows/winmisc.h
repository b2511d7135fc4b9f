// winmisc.h - program-type query of the OS layer.
#pragma once

// 1 for a GUI program, 0 for a console program (this one).
int win_is_gui_application();
