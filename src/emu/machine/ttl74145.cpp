// ttl74145.cpp - the 74145 BCD-to-decimal decoder.
#include "ttl74145.h"

#include "chipsave.h"

#include <cstring>

namespace {

struct ttl74145_t
{
	devcb_resolved_write_line output_line[10];
	uint8_t number;
};

ttl74145_t *get_token(running_device *device) { return chip_token<ttl74145_t>(device); }

uint16_t decode(uint8_t number) { return number < 10 ? uint16_t(1u << number) : 0; }

void set_number(ttl74145_t *t, uint8_t number)
{
	const uint16_t before = decode(t->number), after = decode(number);
	t->number = number;
	for (int line = 0; line < 10; line++)
		if (((before ^ after) >> line) & 1)
			devcb_call_write_line(&t->output_line[line], (after >> line) & 1);
}

void ttl74145_start(running_device *device)
{
	ttl74145_t *t = get_token(device);
	if (const ttl74145_interface *intf = chip_config<ttl74145_interface>(device))
		for (int line = 0; line < 10; line++)
			devcb_resolve_write_line(&t->output_line[line], &intf->output_line[line], device);
	CHIP_SAVE(device, "ttl74145", 0, t->number);
}

void ttl74145_reset(running_device *device)
{
	set_number(get_token(device), 15);
}

} // anonymous namespace

void ttl74145_w(running_device *device, uint32_t, uint8_t data)
{
	set_number(get_token(device), data & 15);
}

uint16_t ttl74145_read(running_device *device)
{
	return decode(get_token(device)->number);
}

void ttl74145_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ttl74145_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ttl74145_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ttl74145_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TTL74145"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TTL"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/ttl74145.cpp"); break;
	}
}
