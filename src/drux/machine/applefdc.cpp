// applefdc.cpp - the Apple disk controllers.
#include "applefdc.h"

#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The code only ever asks whether the type is APPLEFDC_APPLE2, so the IWM and the SWIM behave
// alike here.
enum
{
	APPLEFDC_APPLE2 = 0,
	APPLEFDC_IWM    = 1,
	APPLEFDC_SWIM   = 2
};

// One record per controller, kept in the device's token. lines holds all eight switches as bits,
// mode only its low five bits, and the single timer serves both starting and stopping the motor.
struct applefdc_token
{
	emu_timer *motor_timer;
	int        type;
	uint8_t    write_byte;
	uint8_t    lines;
	uint8_t    mode;
};

applefdc_token *get_token(running_device *device)
{
	return static_cast<applefdc_token *>(device->token);
}

// A device without a configuration gets a record of null pointers, so callers test each function
// pointer but never the record.
const applefdc_interface *get_interface(running_device *device)
{
	static const applefdc_interface dummy_interface = {};
	const applefdc_interface *intf = static_cast<const applefdc_interface *>(device->baseconfig->static_config);
	return intf != nullptr ? intf : &dummy_interface;
}

// The type is not saved, because the start function sets it again. The device's tag goes into each
// entry, which keeps two controllers in one machine apart.
void applefdc_start_common(running_device *device, int type)
{
	applefdc_token *fdc = get_token(device);
	fdc->type = type;
	fdc->lines = 0;
	fdc->mode = 0;
	fdc->write_byte = 0;
	fdc->motor_timer = timer_alloc(device->machine, iwm_turnmotor_onoff, device, __FILE__, __LINE__, "iwm_turnmotor_onoff");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "lines", &fdc->lines, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "mode", &fdc->mode, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "write_byte", &fdc->write_byte, 1, 1, __FILE__, __LINE__);
}

void applefdc_start(running_device *device) { applefdc_start_common(device, APPLEFDC_APPLE2); }
void iwm_start(running_device *device) { applefdc_start_common(device, APPLEFDC_IWM); }
void swim_start(running_device *device) { applefdc_start_common(device, APPLEFDC_SWIM); }

bool motor_on(const applefdc_token *fdc)
{
	return (fdc->lines & APPLEFDC_MOTOR) != 0;
}

// The soft switch an access touches.
void applefdc_access(running_device *device, uint32_t offset)
{
	applefdc_token *fdc = get_token(device);
	const applefdc_interface *intf = get_interface(device);
	const uint8_t old_lines = fdc->lines;
	offset &= 15;
	if (offset < 8)
	{
		// Offset 5 is phase 2 on: 5 >> 1 = 2, bit 0x04, odd so set. The drive hears of it only
		// when a line really changes, and gets the four phase bits alone.
		const uint8_t bit = uint8_t(1 << (offset >> 1));
		fdc->lines = (offset & 1) ? uint8_t(fdc->lines | bit) : uint8_t(fdc->lines & ~bit);
		if (fdc->lines != old_lines && intf->set_lines != nullptr)
			(*intf->set_lines)(device, uint8_t(fdc->lines & 0x0f));
		return;
	}
	switch (offset)
	{
		case 0x08:
			// motor off: one second later, at once with mode bit 2
			timer_arm_once(fdc->motor_timer, (fdc->mode & 0x04) ? attotime_zero : attotime_make(1, 0), 0);
			break;
		// On and off share one timer, so switching on within the second replaces the pending stop
		// and the motor runs on. The motor line itself changes only in iwm_turnmotor_onoff.
		case 0x09:
			timer_arm_once(fdc->motor_timer, attotime_zero, 1);
			break;
		case 0x0a:
		case 0x0b:
			fdc->lines = (offset & 1) ? uint8_t(fdc->lines | APPLEFDC_DRIVE2) : uint8_t(fdc->lines & ~APPLEFDC_DRIVE2);
			// With the motor off only the choice is recorded; iwm_turnmotor_onoff passes it on
			// when the motor starts.
			if (fdc->lines != old_lines && motor_on(fdc) && intf->set_enable_lines != nullptr)
				(*intf->set_enable_lines)(device, (fdc->lines & APPLEFDC_DRIVE2) ? 2 : 1);
			break;
		case 0x0c: fdc->lines &= uint8_t(~APPLEFDC_Q6); break;
		case 0x0d: fdc->lines |= APPLEFDC_Q6; break;
		case 0x0e: fdc->lines &= uint8_t(~APPLEFDC_Q7); break;
		case 0x0f: fdc->lines |= APPLEFDC_Q7; break;
	}
}

} // anonymous namespace

// The drive is read when the timer fires, so a drive chosen during the delay counts. On stopping,
// the plain controller keeps its drive selected, while the IWM and SWIM deselect both with 0.
void iwm_turnmotor_onoff(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	applefdc_token *fdc = get_token(device);
	int enable_lines;
	if (param)
	{
		fdc->lines |= APPLEFDC_MOTOR;
		enable_lines = (fdc->lines & APPLEFDC_DRIVE2) ? 2 : 1;
	}
	else
	{
		fdc->lines &= uint8_t(~APPLEFDC_MOTOR);
		if (fdc->type == APPLEFDC_APPLE2)
			enable_lines = (fdc->lines & APPLEFDC_DRIVE2) ? 2 : 1;
		else
			enable_lines = 0;
	}
	const applefdc_interface *intf = get_interface(device);
	if (intf->set_enable_lines != nullptr)
		(*intf->set_enable_lines)(device, enable_lines);
}

uint8_t applefdc_r(running_device *device, uint32_t offset)
{
	applefdc_token *fdc = get_token(device);
	const applefdc_interface *intf = get_interface(device);
	// The switch moves first and the result is chosen by the new lines: with Q7 low, reading
	// offset 13 sets Q6 and returns the status in the same access.
	applefdc_access(device, offset);

	switch (fdc->lines & (APPLEFDC_Q6 | APPLEFDC_Q7))
	{
		case 0:
			if (!motor_on(fdc) || intf->read_data == nullptr)
				return 0xff;
			return (*intf->read_data)(device);
		case APPLEFDC_Q6:
		{
			const int protect = (intf->read_status != nullptr) ? (*intf->read_status)(device) : 0;
			// A protected disk with the motor on and mode 0x07 reads 0x80 + 0x20 + 0x07 = 0xa7.
			// Without a read_status function the disk counts as unprotected.
			return uint8_t((protect ? 0x80 : 0x00) | (motor_on(fdc) ? 0x20 : 0x00) | (fdc->mode & 0x1f));
		}
		case APPLEFDC_Q7:
			// the write buffer is always ready for the next byte
			return (fdc->type == APPLEFDC_APPLE2) ? 0x80 : 0xc0;
		default:
			return 0xff;
	}
}

void applefdc_w(running_device *device, uint32_t offset, uint8_t data)
{
	applefdc_token *fdc = get_token(device);
	const applefdc_interface *intf = get_interface(device);
	// As in a read, the access acts first, so a write to offset 15 with Q6 already high both
	// raises Q7 and delivers its byte.
	applefdc_access(device, offset);
	if ((fdc->lines & (APPLEFDC_Q6 | APPLEFDC_Q7)) != (APPLEFDC_Q6 | APPLEFDC_Q7))
		return;
	// The motor line stays set during the one-second delay, so an IWM or SWIM write in that time
	// still goes to the drive and not to the mode. The plain controller has no mode to write.
	if (!motor_on(fdc) && fdc->type != APPLEFDC_APPLE2)
		fdc->mode = uint8_t(data & 0x1f);
	else
	{
		fdc->write_byte = data;
		if (intf->write_data != nullptr)
			(*intf->write_data)(device, data);
	}
}

uint8_t applefdc_get_lines(running_device *device)
{
	return uint8_t(get_token(device)->lines & 0x0f);
}

// The token size given here must cover applefdc_token, since get_token casts the device's memory
// to it. States not listed leave info untouched.
void applefdc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(applefdc_token); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(applefdc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple FDC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Apple FDC"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/applefdc.cpp"); break;
	}
}

// Only the start function and the name differ; everything else, the token size included, comes
// from applefdc_get_info.
void iwm_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(iwm_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple IWM"); break;
		default:                              applefdc_get_info(device, state, info); break;
	}
}

// Built like iwm_get_info, so a new entry in the common function reaches all three controllers.
void swim_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(swim_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple SWIM"); break;
		default:                              applefdc_get_info(device, state, info); break;
	}
}
