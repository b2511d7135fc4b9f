// winpending.cpp - stand-ins for the OS layer's subsystems that are not
// built yet, grouped by the subsystem that replaces them.
#include "osd/windows/winpending.h"

