// printer.cpp - the printer image device.
#include "printer.h"

#include "drux/image.h"

#include <cstring>

namespace {

// Passes printed bytes to a mounted image file and tells the emulated port when a file comes or
// goes. The handlers keep no state of their own: the online routine comes from the inline
// configuration, and readiness is simply whether an image is mounted. Loading calls that routine
// with 1 and unloading with 0, while output writes one byte at a time straight to the image.
const printer_config *get_config(running_device *printer)
{
	return static_cast<const printer_config *>(printer->baseconfig->inline_config);
}

void printer_start(running_device *)
{
}

int printer_load(running_device *printer)
{
	// The online routine is optional, and the load succeeds with or without it.
	if (get_config(printer)->online != nullptr)
		(*get_config(printer)->online)(printer, 1);
	return 0;
}

void printer_unload(running_device *printer)
{
	if (get_config(printer)->online != nullptr)
		(*get_config(printer)->online)(printer, 0);
}

} // anonymous namespace

int printer_is_ready(running_device *printer)
{
	return image_is_mounted(printer) ? 1 : 0;
}

void printer_output(running_device *printer, uint8_t data)
{
	if (image_is_mounted(printer))
		image_file_write(printer, &data, 1);
}

void printer_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// None of the handlers here reads the token, so its size carries no meaning for them.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(printer_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_PRINTER; break;
		// Output only: the image can be created and written but not read back.
		case IMAGE_INFO_READABLE:             info->i = 0; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(printer_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(printer_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(printer_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Printer"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Printer"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/printer.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "prn"); break;
	}
}
