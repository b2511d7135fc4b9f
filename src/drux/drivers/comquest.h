// comquest.h - the ComQuest Plus frame's video routines.
#pragma once

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

void video_start_comquest(running_machine *machine);
uint32_t video_update_comquest(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
