// smc92x4.cpp - the SMC92x4 disk controller.
#include "smc92x4.h"

#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

constexpr int INT_STATUS_REGISTER = 11;
constexpr uint8_t ST_INTPEND = 0x80;

// A command's time with realistic timing (one revolution of a hard disk
// at 3,600 rpm).
constexpr attoseconds_t REALISTIC_DELAY = ATTOSECONDS_PER_SECOND / 60;

struct smc92x4_state
{
	devcb_resolved_write_line out_intrq;
	int                       register_pointer;
	uint8_t                   registers[16];
	int                       use_real_timing;
	emu_timer *               timer;
};

smc92x4_state *get_token(running_device *device)
{
	return static_cast<smc92x4_state *>(device->token);
}

void smc92x4_complete_cb(running_machine *, void *ptr, int32_t)
{
	smc92x4_state *hdc = get_token(static_cast<running_device *>(ptr));
	hdc->registers[INT_STATUS_REGISTER] |= ST_INTPEND;
	devcb_call_write_line(&hdc->out_intrq, 1);
}

void smc92x4_start(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	const smc92x4_interface *intf = static_cast<const smc92x4_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
		devcb_resolve_write_line(&hdc->out_intrq, &intf->out_intrq_func, device);
	hdc->use_real_timing = 1;
	hdc->timer = timer_alloc(device->machine, smc92x4_complete_cb, device, __FILE__, __LINE__, "smc92x4_complete_cb");
}

void smc92x4_reset(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	std::memset(hdc->registers, 0, sizeof(hdc->registers));
	hdc->register_pointer = 0;
}

// Completes an operation after the controller's delay.
void smc92x4_delayed(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	if (hdc->use_real_timing)
		timer_arm_once(hdc->timer, attotime_make(0, REALISTIC_DELAY), 0);
	else
	{
		timer_arm_once(hdc->timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000), 0);
		logerror("smc92x4 info: Disk access without delays\n");
	}
}

} // anonymous namespace

uint8_t smc92x4_cylinder_to_ident(int cylinder)
{
	if (cylinder < 256)
		return 0xfe;
	if (cylinder < 512)
		return 0xff;
	if (cylinder < 768)
		return 0xfc;
	return 0xfd;
}

uint8_t smc92x4_r(running_device *device, uint32_t offset)
{
	smc92x4_state *hdc = get_token(device);
	if ((offset & 1) == 0)
	{
		const uint8_t reply = hdc->registers[hdc->register_pointer];
		// the pointer stops at the data register
		if (hdc->register_pointer <= 9)
			hdc->register_pointer++;
		return reply;
	}
	const uint8_t reply = hdc->registers[INT_STATUS_REGISTER];
	if ((reply & ST_INTPEND) && hdc->out_intrq.write != nullptr)
		devcb_call_write_line(&hdc->out_intrq, 0);
	hdc->registers[INT_STATUS_REGISTER] &= 0x7b;
	return reply;
}

void smc92x4_w(running_device *device, uint32_t offset, uint8_t data)
{
	smc92x4_state *hdc = get_token(device);
	if ((offset & 1) == 0)
	{
		hdc->registers[hdc->register_pointer] = data;
		if (hdc->register_pointer <= 9)
			hdc->register_pointer++;
		return;
	}
	if ((data & 0xf0) == 0x40)
		hdc->register_pointer = data & 0x0f;
	else
		smc92x4_delayed(device);
}

void smc92x4_set_timing(running_device *device, int realistic)
{
	get_token(device)->use_real_timing = realistic;
}

void smc92x4_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(smc92x4_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(smc92x4_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(smc92x4_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SMC92x4"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SMC92x4"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/smc92x4.cpp"); break;
	}
}
