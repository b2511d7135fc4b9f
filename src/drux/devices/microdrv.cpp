// microdrv.cpp - the microdrive image device.
#include "microdrv.h"

#include "drux/image.h"

#include <cstring>

namespace {

// Describes the microdrive to the image system and checks a file's length when it is mounted; it
// holds no state and moves no data itself, so starting has nothing to set up.
void microdrive_start(running_device *)
{
}

int microdrive_load(running_device *image)
{
	// Length 0 has to be let through before the check below, whose minimum is one sector.
	if (image_file_length(image) == 0)
		return 0;
	// The lower bound is 686 bytes; the upper one is the largest 64-bit value, so in effect there
	// is none.
	return image_check_length(image, MICRODRIVE_SECTOR_BYTES, UINT64_MAX);
}

} // anonymous namespace

void microdrive_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// A nominal single byte, as no routine here uses the token.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_CASSETTE; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(microdrive_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(microdrive_load); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Microdrive"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Microdrive"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/microdrv.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "mdv"); break;
	}
}
