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
	const uint32_t * fr_divisors;   // sixteen receiver divisors, or null
	const uint32_t * ft_divisors;   // sixteen transmitter divisors, or null
};

void com8116_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COM8116 com8116_get_info

// The receiver and transmitter rate codes (data AND 0x0F): the FR or FT
// output then pulses at clock / divisor / 2 times a second, the divisor
// from the matching table. Without a table or an output routine nothing
// runs.
void com8116_str_w(running_device *device, uint32_t offset, uint8_t data);
void com8116_stt_w(running_device *device, uint32_t offset, uint8_t data);

// The "fx4_tick" timer's callback: the fx/4 line goes to 1.
void fx4_tick(running_machine *machine, void *ptr, int32_t param);
