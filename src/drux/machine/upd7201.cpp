// upd7201.cpp - the uPD7201 serial controller.
#include "upd7201.h"

#include <cstring>

namespace {

// Lets a machine configure and address a serial controller that moves no data. upd7201_start
// resolves the configured lines into the token, while the register and line handlers work without
// looking at it, so they give the same answer whatever the offset, the order of calls or the
// earlier writes.
struct upd7201_t
{
	devcb_resolved_write_line out_int_func;
	devcb_resolved_write_line out_drqrxa_func, out_drqtxa_func;
	devcb_resolved_read_line  in_ctsb_func;
};

upd7201_t *get_token(running_device *device)
{
	return static_cast<upd7201_t *>(device->token);
}

} // anonymous namespace

void upd7201_start(running_device *device)
{
	const upd7201_interface *intf = static_cast<const upd7201_interface *>(device->baseconfig->static_config);
	// A device without a static configuration leaves its token untouched; there is nothing to
	// resolve the lines from.
	if (intf == nullptr)
		return;
	upd7201_t *chip = get_token(device);
	// The device is passed along with each line so that the configured target can be resolved
	// relative to it.
	devcb_resolve_write_line(&chip->out_int_func, &intf->out_int_func, device);
	devcb_resolve_write_line(&chip->out_drqrxa_func, &intf->out_drqrxa_func, device);
	devcb_resolve_write_line(&chip->out_drqtxa_func, &intf->out_drqtxa_func, device);
	devcb_resolve_read_line(&chip->in_ctsb_func, &intf->in_ctsb_func, device);
}

uint8_t upd7201_cd_ba_r(running_device *, uint32_t)
{
	return 0;
}

void upd7201_cd_ba_w(running_device *, uint32_t, uint8_t)
{
}

uint8_t upd7201_ba_cd_r(running_device *, uint32_t)
{
	return 0;
}

void upd7201_ba_cd_w(running_device *, uint32_t, uint8_t)
{
}

int upd7201_txda_r(running_device *)
{
	return 0;
}

void upd7201_rxda_w(running_device *, int)
{
}

void upd7201_input_line1_w(running_device *, int) {}
void upd7201_input_line2_w(running_device *, int) {}
void upd7201_input_line3_w(running_device *, int) {}
void upd7201_input_line4_w(running_device *, int) {}

void upd7201_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// No reset function is reported, which fits a device whose handlers change no state. A query
	// not listed here leaves info as the caller set it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd7201_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(upd7201_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "NEC uPD7201"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "uPD7201"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/upd7201.cpp"); break;
	}
}
