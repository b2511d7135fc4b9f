// chd_cd.cpp - the CD-ROM image device.
#include "chd_cd.h"

#include "drux/image.h"
#include "drux/opresolv.h"
#include "lib/util/cdrom.h"
#include "lib/util/chd.h"

#include <cstring>

namespace {

// The CD-ROM layer leaves its image to the caller, so the image is kept
// beside it to be closed with it.
struct cdrom_state
{
	cdrom_file *cdrom;
	chd_file *  chd;
};

// The token is raw storage owned by the device. It is sized by DEVICE_INFO_TOKEN_BYTES below, so
// the struct and that entry must stay in step.
cdrom_state *get_token(running_device *device)
{
	return static_cast<cdrom_state *>(device->token);
}

// clang-format off
OPTION_GUIDE_START(cdrom_option_guide)
	OPTION_INT('K', "hunksize", "Hunk Bytes")
OPTION_GUIDE_END
// clang-format on

const char cdrom_option_spec[] = "K512/1024/2048/[4096]";

// Null in both fields is the unmounted state. A failed load leaves them untouched, so the getters
// keep returning null after it.
void cdrom_start(running_device *image)
{
	get_token(image)->cdrom = nullptr;
	get_token(image)->chd = nullptr;
}

// Opens the image in two layers, first the hunk file and then the CD-ROM view over it. The token
// is filled only when both succeed; returns 0 on success and 1 on failure.
int cdrom_load(running_device *image)
{
	chd_file *chd = nullptr;
	const chd_error err = chd_open_file(image_core_file(image), CHD_OPEN_READ, nullptr, &chd);
	if (err == CHDERR_NONE)
	{
		cdrom_file *cdrom = cdrom_open(chd);
		if (cdrom != nullptr)
		{
			get_token(image)->cdrom = cdrom;
			get_token(image)->chd = chd;
			return 0;
		}
	}
	// Reached only on failure. The hunk file may have opened although the CD-ROM layer refused it,
	// and since the token does not hold it yet, it must be closed here or its handle is lost.
	if (chd != nullptr)
		chd_close(chd);
	// An error from the hunk layer is reported with its own text, but only for codes 1 to 20;
	// another code passes null as the message. CHDERR_NONE here means the file opened and
	// cdrom_open rejected its contents.
	if (err != CHDERR_NONE)
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED,
		                (err >= 1 && err <= 20) ? chd_error_string(err) : nullptr);
	else
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "not a CD-ROM image: no readable track table");
	return 1;
}

void cdrom_unload(running_device *image)
{
	cdrom_state *state = get_token(image);
	// The CD-ROM layer goes first because it was opened on top of the hunk file.
	cdrom_close(state->cdrom);
	if (state->chd != nullptr)
		chd_close(state->chd);
	// Clearing both fields keeps the getters from handing out closed objects.
	state->cdrom = nullptr;
	state->chd = nullptr;
}

} // anonymous namespace

cdrom_file *cdrom_image_get_cdrom(running_device *image)
{
	return get_token(image)->cdrom;
}

// A second name for the same lookup, so both kinds of caller get the same pointer.
cdrom_file *mess_cd_get_cdrom_file(running_device *image)
{
	return cdrom_image_get_cdrom(image);
}

void cdrom_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cdrom_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_CDROM; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		// Agrees with CHD_OPEN_READ in cdrom_load; allowing writes would mean changing both.
		case IMAGE_INFO_WRITEABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATE_OPTCOUNT:      info->i = 1; break;

		case IMAGE_INFO_CREATE_OPTGUIDE:      info->p = const_cast<option_guide *>(cdrom_option_guide); break;
		case IMAGE_INFO_CREATE_OPTSPEC + 0:   info->p = const_cast<char *>(cdrom_option_spec); break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cdrom_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(cdrom_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(cdrom_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Cdrom"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Cdrom"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/chd_cd.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "chd"); break;
		case IMAGE_INFO_CREATE_OPTNAME + 0:   std::strcpy(info->s, "chdcd"); break;
		case IMAGE_INFO_CREATE_OPTDESC + 0:   std::strcpy(info->s, "VOXA/DRUX CHD CD-ROM drive"); break;
		case IMAGE_INFO_CREATE_OPTEXTS + 0:   std::strcpy(info->s, "chd"); break;
	}
}
