// mc6843.cpp - the MC6843 floppy controller.
#include "mc6843.h"

#include <cstring>

namespace {

struct mc6843_t
{
	uint8_t drive;
	uint8_t side;
};

mc6843_t *get_token(running_device *device)
{
	return static_cast<mc6843_t *>(device->token);
}

void mc6843_start(running_device *device)
{
	get_token(device)->drive = 0;
	get_token(device)->side = 0;
}

} // anonymous namespace

void mc6843_set_drive(running_device *device, int drive)
{
	get_token(device)->drive = uint8_t(drive);
}

void mc6843_set_side(running_device *device, int side)
{
	get_token(device)->side = uint8_t(side);
}

int mc6843_get_drive(running_device *device)
{
	return get_token(device)->drive;
}

int mc6843_get_side(running_device *device)
{
	return get_token(device)->side;
}

uint8_t mc6843_r(running_device *, uint32_t) { return 0; }
void mc6843_w(running_device *, uint32_t, uint8_t) {}
void mc6843_set_index_pulse(running_device *, int) {}

void mc6843_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6843_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc6843_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MC6843 floppy controller"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6843"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/mc6843.cpp"); break;
	}
}
