// chipvariant.h - the get-info routine of one type of a chip family: its
// own start routine (the family's common start with the type) and name;
// the family's get_info_common answers everything else.
#pragma once

#include "emu/devintrf.h"

#include <cstring>

#define CHIP_VARIANT_GET_INFO(lower, start_common, TYPE, text)                                   \
	namespace { void lower##_start(running_device *device) { start_common(device, TYPE); } }   \
	void lower##_get_info(const device_config *, uint32_t state, deviceinfo *info)             \
	{                                                                                          \
		switch (state)                                                                         \
		{                                                                                      \
			case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(lower##_start); break;    \
			case DEVICE_INFO_NAME:  std::strcpy(info->s, text); break;                         \
			default:                get_info_common(state, info); break;                       \
		}                                                                                      \
	}
