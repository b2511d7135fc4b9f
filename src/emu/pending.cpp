// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "emu/sound/ym2413.h"
#include "lib/util/palette.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

/* ----- laserdisc players ----- */

bool device_is_laserdisc(running_device *)
{
	return false;
}

void laserdisc_get_config(running_device *, laserdisc_config *config)
{
	*config = laserdisc_config{};
}

void laserdisc_set_config(running_device *, const laserdisc_config *) {}

/* ----- Sega consoles ----- */

uint32_t *saturn_intc_regs = nullptr;

/* ----- Yamaha FM synthesis sound chips ----- */

void ym2612_request_update(void *) {}
void ym2612_write_mode(void *, int, int) {}
void ym2612_write_reg(void *, int, int) {}

void ym2413_write(YM2413 *chip, int offset, int value)
{
	if (!(offset & 1))
	{
		chip->address = uint8_t(value);
		return;
	}
	if (chip->UpdateHandler != nullptr)
		chip->UpdateHandler(chip->UpdateParam, 0);
	ym2413_write_reg(chip, chip->address, value);
}

void ym2413_write_reg(YM2413 *, int, int) {}
