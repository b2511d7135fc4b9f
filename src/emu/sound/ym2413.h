// ym2413.h - the two small routines of the YM2413 (OPLL) core that the
// sound subsystem owns: the status read and the stream-update handler that
// the core's data-port write calls before each register write.
#pragma once

#include <cstdint>

typedef void (*OPLL_UPDATEHANDLER)(void *param, int min_interval_us);

// The fields of the OPLL core's chip record these routines touch.
struct YM2413
{
	uint8_t            address;        // "chip->address": the latched register
	uint8_t            status;         // "chip->status"
	OPLL_UPDATEHANDLER UpdateHandler;
	void *             UpdateParam;
};

// Odd offsets read 3; even ones the status & 3.
uint8_t ym2413_read(YM2413 *chip, int offset);
void ym2413_set_update_handler(YM2413 *chip, OPLL_UPDATEHANDLER handler, void *param);
