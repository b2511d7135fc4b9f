// comquest.h - the ComQuest Plus frame's video routines.
#pragma once

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

void comquest_video_start(running_machine *machine);
uint32_t comquest_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
