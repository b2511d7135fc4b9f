// ym2413.cpp - the YM2413 status read and update handler.
#include "emu/sound/ym2413.h"

uint8_t ym2413_read(YM2413 *chip, int offset)
{
	return (offset & 1) ? 3 : uint8_t(chip->status & 3);
}

void ym2413_set_update_handler(YM2413 *chip, OPLL_UPDATEHANDLER handler, void *param)
{
	chip->UpdateHandler = handler;
	chip->UpdateParam = param;
}
