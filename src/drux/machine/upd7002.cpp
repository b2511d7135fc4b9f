// upd7002.cpp - the uPD7002 analogue-to-digital converter.
#include "upd7002.h"

#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Models an analogue-to-digital converter whose result becomes readable after a timed delay. A
// write to offset 0 marks the chip busy, samples the chosen channel and arms conversion_timer;
// when that fires, uPD7002_conversioncomplete splits the stored sample into the registers that
// uPD7002_r returns. The state sits in the device's token, which uPD7002_start has to fill before
// the other handlers run.
struct uPD7002_t
{
	const uPD7002_interface *intf;
	emu_timer *conversion_timer;   // a start restarts the conversion in progress
	uint8_t    status;
	uint8_t    bhi;
	uint8_t    blo;
	int32_t    digitalvalue;
};

uPD7002_t *get_token(running_device *device)
{
	return static_cast<uPD7002_t *>(device->token);
}

// Publishes the sample stored by uPD7002_w. With 0xabcd and a low status nibble of 1, 0xabcd >> 10
// is 0x2a, masked to 0x20, so status becomes 0x61, bhi 0xab and blo 0xc0.
void uPD7002_conversioncomplete(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	uPD7002_t *chip = get_token(device);
	// bits 5 and 4 of the status are the two top bits of the value
	chip->status = uint8_t((chip->status & 0x0f) | 0x40 | ((chip->digitalvalue >> 10) & 0x30));
	chip->bhi = uint8_t(chip->digitalvalue >> 8);
	chip->blo = uint8_t(chip->digitalvalue & 0xf0);
	if (chip->intf != nullptr && chip->intf->EOC_func != nullptr)
		(*chip->intf->EOC_func)(device, 0);
}

void uPD7002_start(running_device *device)
{
	uPD7002_t *chip = get_token(device);
	// The clear has to come before the interface and timer are stored, or it would wipe them.
	std::memset(chip, 0, sizeof(*chip));
	chip->intf = static_cast<const uPD7002_interface *>(device->baseconfig->static_config);
	chip->conversion_timer = timer_alloc(device->machine, uPD7002_conversioncomplete, device, __FILE__, __LINE__,
	                                     "uPD7002_conversioncomplete");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "uPD7002->status", &chip->status, 1 }, { "uPD7002->bhi", &chip->bhi, 1 },
		{ "uPD7002->blo", &chip->blo, 1 },       { "uPD7002->digitalvalue", &chip->digitalvalue, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	state_require_range(device->machine, chip->digitalvalue, 0, 0xffff, "the uPD7002's converted value");
}

void uPD7002_reset(running_device *device)
{
	uPD7002_t *chip = get_token(device);
	// Status 0 leaves both the busy and the not-busy bit clear until a conversion starts.
	chip->status = 0;
	chip->bhi = 0;
	chip->blo = 0;
	chip->digitalvalue = 0;
}

} // anonymous namespace

int uPD7002_EOC_r(running_device *device)
{
	return (get_token(device)->status >> 7) & 1;
}

uint8_t uPD7002_r(running_device *device, uint32_t offset)
{
	uPD7002_t *chip = get_token(device);
	switch (offset & 3)
	{
		case 0:  return chip->status;
		case 1:  return chip->bhi;
		case 2:  return chip->blo;
		default: return 0;
	}
}

void uPD7002_w(running_device *device, uint32_t offset, uint8_t data)
{
	uPD7002_t *chip = get_token(device);
	if ((offset & 3) != 0)
		return;
	chip->status = uint8_t((data & 0x0f) | 0x80);
	if (chip->intf != nullptr && chip->intf->EOC_func != nullptr)
		(*chip->intf->EOC_func)(device, 1);
	// The input is sampled at the start, so a later change of level does not reach this
	// conversion. bhi and blo keep the previous result until the timer fires. Without a callback
	// the value is 0.
	chip->digitalvalue = (chip->intf != nullptr && chip->intf->get_analogue_func != nullptr)
	                         ? (*chip->intf->get_analogue_func)(device, chip->status & 3) : 0;
	// Dividing first gives one millisecond in attoseconds: data 0x08 waits 10 of them, data 0x00
	// waits 4.
	const attotime conversion_time = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ((chip->status & 0x08) ? 10 : 4));
	timer_arm_once(chip->conversion_timer, conversion_time, 0);
}

void uPD7002_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(uPD7002_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(uPD7002_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(uPD7002_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "uPD7002"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "uPD7002"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/upd7002.cpp"); break;
	}
}
