// fakekeys.h - UI keys that a test presses: while a fakekeys::pressing
// lives, the UI's pressed tests answer from fakekeys::down.
#pragma once

#include "emu/uiinput.h"
#include "seam.h"

#include <set>

namespace fakekeys {

inline std::set<int> down;   // pressed for the next handler call only

inline bool pressed(running_machine *, int type, int) { return down.count(type) != 0; }

using pressing = scoped_seam<ui_input_pressed_hook, pressed>;

} // namespace fakekeys
