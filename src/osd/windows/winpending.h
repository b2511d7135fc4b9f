// winpending.h - stand-ins for the OS layer's subsystems that are not built
// yet, grouped by the subsystem that replaces them. They are plain
// definitions in winpending.cpp, so that a subsystem built without deleting
// its stand-ins fails to link.
#pragma once
