// 2612intf.cpp - the YM2612 port handlers.
#include "emu/sound/2612intf.h"

#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/timer.h"

namespace {

YM2612 *get_chip(running_device *device)
{
	return static_cast<ym2612_device_state *>(device->token)->chip;
}

uint8_t status_read(YM2612 *chip)
{
	const attotime zero = attotime_zero;
	if (attotime_compare(chip->busy_expiry_time, zero) == 0)
		return chip->status;
	if (attotime_compare(chip->busy_expiry_time, timer_current_time(chip->device->machine)) > 0)
		return uint8_t(chip->status | 0x80);
	chip->busy_expiry_time = zero;
	return chip->status;
}

} // anonymous namespace

uint8_t ym2612_chip_read(YM2612 *chip, int port)
{
	if (port != 0)
		logerror("YM2612 #%p:A=%d read unmapped area\n", chip->param, port);
	return status_read(chip);
}

void ym2612_chip_write(YM2612 *chip, int port, uint8_t value)
{
	switch (port & 3)
	{
		case 0:
			chip->address = value;
			chip->addr_A1 = 0;
			break;
		case 2:
			chip->address = value;
			chip->addr_A1 = 1;
			break;
		case 1:
		{
			if (chip->addr_A1)
				break;
			const int reg = chip->address & 0xff;
			chip->REGS[reg] = value;
			if ((reg & 0xf0) == 0x20)
			{
				if (reg == 0x2a)
				{
					ym2612_request_update(chip->param);
					chip->dac_value = (int32_t(value) - 0x80) * 64;
				}
				else if (reg == 0x2b)
					chip->dac_enable = value & 0x80;
				else
				{
					ym2612_request_update(chip->param);
					ym2612_write_mode(chip->OPN, reg, value);
				}
			}
			else
			{
				ym2612_request_update(chip->param);
				ym2612_write_reg(chip->OPN, reg, value);
			}
			break;
		}
		default:
		{
			if (!chip->addr_A1)
				break;
			const int reg = (chip->address & 0xff) | 0x100;
			chip->REGS[reg] = value;
			ym2612_request_update(chip->param);
			ym2612_write_reg(chip->OPN, reg, value);
			break;
		}
	}
}

uint8_t ym2612_port0_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 0); }
uint8_t ym2612_port1_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 1); }
uint8_t ym2612_port2_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 2); }
uint8_t ym2612_port3_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 3); }
void ym2612_port0_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 0, data); }
void ym2612_port1_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 1, data); }
void ym2612_port2_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 2, data); }
void ym2612_port3_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 3, data); }
