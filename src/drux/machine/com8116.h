// com8116.h - the COM8116 dual baud-rate generator: its fx/4 output runs
// at the crystal clock divided by 4.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/timer.h"

// Static configuration (MCONFIG_DEVICE_CONFIG).
struct com8116_interface
{
	devcb_write_line out_fx4_func;
	devcb_write_line out_fr_func;
	devcb_write_line out_ft_func;
};

void com8116_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COM8116 com8116_get_info

// The "fx4_tick" timer's callback: the fx/4 line goes to 1.
void fx4_tick(running_machine *machine, void *ptr, int32_t param);
