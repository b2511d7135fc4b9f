// cbmdrive.h - what the Commodore drive devices share: a model's own
// get-info answers (its name, ROM set and machine configuration), the rest
// coming from its family's base routine.
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <cstring>

// True when the question is one a model answers itself.
inline bool cbm_drive_variant_info(uint32_t state, deviceinfo *info, const char *name, const rom_entry *roms,
                                   const machine_config_token *config)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:           std::strcpy(info->s, name); return true;
		case DEVICE_INFO_ROM_REGION:     info->p = const_cast<rom_entry *>(roms); return true;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(config); return true;
	}
	return false;
}

// A model's get-info routine over its family's base routine.
#define CBM_DRIVE_VARIANT(fn, base, name, roms, config) \
	void fn(const device_config *device, uint32_t state, deviceinfo *info) \
	{ \
		if (!cbm_drive_variant_info(state, info, name, ROM_NAME(roms), config)) \
			base(device, state, info); \
	}
