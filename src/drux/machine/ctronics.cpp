// ctronics.cpp - the Centronics printer port.
#include "ctronics.h"

#include "drux/devices/printer.h"
#include "emu/mconfig.h"

#include <cstring>

namespace {

struct centronics_state
{
	int32_t busy;
	int32_t pe;
	int32_t fault;
};

centronics_state *get_token(running_device *device)
{
	return static_cast<centronics_state *>(device->token);
}

MCONFIG_START(centronics_config)
	MCONFIG_PRINTER_ADD("printer", centronics_printer_online)
MCONFIG_END

void centronics_start(running_device *device)
{
	centronics_state *state = get_token(device);
	state->busy = 1;
	state->pe = 0;
	state->fault = 0;
}

} // anonymous namespace

void centronics_printer_online(running_device *printer, int state)
{
	centronics_state *centronics = get_token(printer->owner);
	centronics->pe = state;
	centronics->fault = state;
	centronics->busy = state ? 0 : 1;
}

int centronics_busy_r(running_device *device)
{
	return get_token(device)->busy;
}

int centronics_not_busy_r(running_device *device)
{
	return !get_token(device)->busy;
}

int centronics_pe_r(running_device *device)
{
	return get_token(device)->pe;
}

int centronics_fault_r(running_device *device)
{
	return get_token(device)->fault;
}

void centronics_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(centronics_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(centronics_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(centronics_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Centronics"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Centronics"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ctronics.cpp"); break;
	}
}
