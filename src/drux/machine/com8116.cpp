// com8116.cpp - the COM8116 baud-rate generator.
#include "com8116.h"

#include <cstring>

namespace {

struct com8116_t
{
	devcb_resolved_write_line out_fx4_func;
	devcb_resolved_write_line out_fr_func;
	devcb_resolved_write_line out_ft_func;
	emu_timer *               fx4_timer;
};

com8116_t *get_token(running_device *device)
{
	return static_cast<com8116_t *>(device->token);
}

void com8116_start(running_device *device)
{
	com8116_t *com8116 = get_token(device);
	const com8116_interface *intf = static_cast<const com8116_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&com8116->out_fx4_func, &intf->out_fx4_func, device);
		devcb_resolve_write_line(&com8116->out_fr_func, &intf->out_fr_func, device);
		devcb_resolve_write_line(&com8116->out_ft_func, &intf->out_ft_func, device);
	}
	if (com8116->out_fx4_func.write != nullptr && device->clock != 0)
	{
		com8116->fx4_timer = timer_alloc(device->machine, fx4_tick, device, __FILE__, __LINE__, "fx4_tick");
		const attotime period = attotime_in_hz(device->clock / 4);
		timer_arm(com8116->fx4_timer, period, 0, period);
	}
}

} // anonymous namespace

void fx4_tick(running_machine *, void *ptr, int32_t)
{
	com8116_t *com8116 = get_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&com8116->out_fx4_func, 1);
}

void com8116_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(com8116_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(com8116_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "COM8116"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "COM8116"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/com8116.cpp"); break;
	}
}
