// druxhooks.h - the media core's side of the core's hooks record: a
// program that links the media core calls druxhooks_register at start so
// that the core mounts images, offers the media options, listings and
// menus, and plays tapes.
#pragma once

struct core_hooks;

// Fills every member of the record but the driver list.
void druxhooks_register(core_hooks *hooks);
