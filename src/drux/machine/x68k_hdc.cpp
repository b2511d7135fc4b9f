// x68k_hdc.cpp - the X68000's SASI hard-disk controller.
#include "drux/machine/x68k_hdc.h"

#include <cstring>

namespace {

struct hdc_t
{
	int phase;
};

void hdc_start(running_device *)
{
}

} // anonymous namespace

uint8_t x68k_hdc_r(running_device *, uint32_t)
{
	return 0xff;
}

void x68k_hdc_w(running_device *, uint32_t, uint8_t)
{
}

void x68k_hdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(hdc_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(hdc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SASI Hard Disk"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SASI Hard Disk"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/x68k_hdc.cpp"); break;
	}
}
