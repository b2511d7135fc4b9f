// i8355.cpp - the 8355 ROM-I/O chip's ports.
#include "i8355.h"

#include "chipsave.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Models two 8-bit ports as arrays indexed by port number, 0 for A and 1 for B. Start binds the
// board's callbacks and registers the latches and directions for saving; reset clears both without
// calling an output routine. Reads merge latch and input bit by bit under the direction mask,
// while writes go to either the direction register or the latch, and only a latch write reaches
// the board.
struct i8355_t
{
	devcb_resolved_read8  in_port[2];
	devcb_resolved_write8 out_port[2];
	uint8_t latch[2];
	uint8_t ddr[2];
};

i8355_t *get_token(running_device *device) { return chip_token<i8355_t>(device); }

void i8355_start(running_device *device)
{
	i8355_t *p = get_token(device);
	if (const i8355_interface *intf = chip_config<i8355_interface>(device))
	{
		devcb_resolve_read8(&p->in_port[0], &intf->in_pa_func, device);
		devcb_resolve_read8(&p->in_port[1], &intf->in_pb_func, device);
		devcb_resolve_write8(&p->out_port[0], &intf->out_pa_func, device);
		devcb_resolve_write8(&p->out_port[1], &intf->out_pb_func, device);
	}
	CHIP_SAVE(device, "i8355", 0, p->latch);
	CHIP_SAVE(device, "i8355", 0, p->ddr);
}

void i8355_reset(running_device *device)
{
	i8355_t *p = get_token(device);
	std::memset(p->latch, 0, sizeof(p->latch));
	std::memset(p->ddr, 0, sizeof(p->ddr));
}

} // anonymous namespace

uint8_t i8355_r(running_device *device, uint32_t offset)
{
	i8355_t *p = get_token(device);
	if (offset & 2)
		return 0;
	// With bit 1 of the offset known to be clear, bit 0 alone picks the port, so higher offsets
	// mirror: 5 reads port B.
	const int port = int(offset & 1);
	const uint8_t ddr = p->ddr[port];
	uint8_t data = uint8_t(p->latch[port] & ddr);
	// The input routine may have side effects, so it is skipped when no bit needs it. With
	// direction 0xF0, latch 0xA5 and input 0x3C the result is 0xA0 | 0x0C = 0xAC.
	if (ddr != 0xff)
		data |= uint8_t(devcb_call_read8(&p->in_port[port], 0) & ~ddr);
	return data;
}

void i8355_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8355_t *p = get_token(device);
	const int port = int(offset & 1);
	if (offset & 2)
		p->ddr[port] = data;
	else
	{
		p->latch[port] = data;
		// The whole latch is passed on, including bits whose direction is input.
		devcb_call_write8(&p->out_port[port], 0, data);
	}
}

void i8355_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8355_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8355_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8355_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8355"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MCS-85"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8355.cpp"); break;
	}
}
