// 8530scc.cpp - the Z8530 serial communications controller.
#include "8530scc.h"

#include "emu/timer.h"

#include <cstring>

namespace {

// Holds the registers of a two-channel serial chip without moving any serial data. A control port
// works in two steps through the shared pointer reg: the first write sets it, the next read or
// write uses it and puts it back to 0. The two steps therefore belong together, with no other
// control access on either channel in between. Data ports bypass the pointer, and the system
// reaches the registers directly through the scc8530_get and scc8530_set functions.
struct scc8530_t
{
	int32_t status;
	uint8_t reg;            // register pointer, shared by the channels
	uint8_t regs[2][16];    // written registers: 0 channel B, 1 channel A
	uint8_t rr0[2];         // read register 0 of each channel
	uint8_t data[2];
};

scc8530_t *get_token(running_device *device)
{
	return static_cast<scc8530_t *>(device->token);
}

const scc8530_interface *get_interface(running_device *device)
{
	return static_cast<const scc8530_interface *>(device->baseconfig->inline_config);
}

void scc8530_start(running_device *device)
{
	scc8530_t *scc = get_token(device);
	std::memset(scc, 0, sizeof(scc8530_t));
	scc->rr0[0] = scc->rr0[1] = 0x04;   // transmit buffer empty
}

} // anonymous namespace

void scc_set_status(running_device *device, int status)
{
	get_token(device)->status = status;
}

// Register 0 is the read register 0, the others the written registers.
static uint8_t stored_reg(scc8530_t *scc, int channel, int reg)
{
	return reg == 0 ? scc->rr0[channel] : scc->regs[channel][reg & 15];
}

uint8_t scc8530_get_reg_a(running_device *device, int reg)
{
	return stored_reg(get_token(device), 1, reg);
}

uint8_t scc8530_get_reg_b(running_device *device, int reg)
{
	return stored_reg(get_token(device), 0, reg);
}

void scc8530_set_reg_b(running_device *device, int reg, uint8_t value)
{
	scc8530_t *scc = get_token(device);
	if (reg == 0)
		scc->rr0[0] = value;
	else
		scc->regs[0][reg & 15] = value;
}

uint8_t scc8530_r(running_device *device, uint32_t offset)
{
	scc8530_t *scc = get_token(device);
	const int channel = offset & 1;
	if (offset & 2)
		return scc->data[channel];

	// The pointer is taken and cleared before the acknowledge call, so a control access made from
	// there starts afresh at register 0.
	const uint8_t reg = scc->reg;
	scc->reg = 0;
	if (channel == 0 && reg == 2)
	{
		const scc8530_interface *intf = get_interface(device);
		// Runs before status is read, so a value that the callback sets through scc_set_status is
		// the one this read returns.
		if (intf != nullptr && intf->acknowledge != nullptr)
			(*intf->acknowledge)(device, 0);
		return uint8_t(scc->status);
	}
	if (reg == 0)
		return scc->rr0[channel];
	return scc->regs[channel][reg];
}

void scc8530_w(running_device *device, uint32_t offset, uint8_t data)
{
	scc8530_t *scc = get_token(device);
	const int channel = offset & 1;
	if (offset & 2)
	{
		// A plain latch: the next read of this data port returns the same byte.
		scc->data[channel] = data;
		return;
	}
	// Writing 0x09 gives 1 from bits 0-2 and 0x08 because bits 3-5 hold 1, so register 9 is next.
	// A value that yields 0 leaves the port expecting a pointer again.
	if (scc->reg == 0)
	{
		// register 0 selects the next register (bits 0-2, bit 3 the upper eight)
		scc->reg = uint8_t((data & 0x07) | (((data >> 3) & 7) == 1 ? 0x08 : 0));
		scc->regs[channel][0] = data;
		return;
	}
	scc->regs[channel][scc->reg] = data;
	scc->reg = 0;
}

void scc8530_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(scc8530_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(scc8530_interface); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(scc8530_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Zilog 8530 SCC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Zilog 8530 SCC"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/8530scc.cpp"); break;
	}
}
