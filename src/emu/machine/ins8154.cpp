// ins8154.cpp - the INS8154 RAM-I/O chip's ports.
#include "ins8154.h"

#include "chipsave.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Models two ports whose pins are driven by a latch where the definition register has a 1 and by
// the outside where it has a 0. Register accesses and single-bit accesses share one offset space
// and are told apart first. Reads of either kind go through pins(), and writes that touch a latch
// or a definition end in send(), so the board is told the new pin levels at once.
struct ins8154_t
{
	devcb_resolved_read8  in_port[2];
	devcb_resolved_write8 out_port[2];
	uint8_t latch[2];
	uint8_t odr[2];
	uint8_t mdr;
};

ins8154_t *get_token(running_device *device) { return chip_token<ins8154_t>(device); }

uint8_t pins(ins8154_t *p, int port)
{
	// Undriven inputs read high, which is why a missing routine gives 0xFF. Latch 0x0E, definition
	// 0x03 and input 0xF0 read as 0x02 | 0xF0 = 0xF2.
	const uint8_t in = p->in_port[port].read != nullptr ? devcb_call_read8(&p->in_port[port], 0) : 0xff;
	return uint8_t((p->latch[port] & p->odr[port]) | (in & ~p->odr[port]));
}

void send(ins8154_t *p, int port)
{
	// Input pins are sent as 1 whatever their latch bits hold: latch 0x0E with definition 0x03
	// sends 0x02 | 0xFC = 0xFE.
	devcb_call_write8(&p->out_port[port], 0, uint8_t((p->latch[port] & p->odr[port]) | ~p->odr[port]));
}

void ins8154_start(running_device *device)
{
	ins8154_t *p = get_token(device);
	if (const ins8154_interface *intf = chip_config<ins8154_interface>(device))
	{
		devcb_resolve_read8(&p->in_port[0], &intf->in_a_func, device);
		devcb_resolve_read8(&p->in_port[1], &intf->in_b_func, device);
		devcb_resolve_write8(&p->out_port[0], &intf->out_a_func, device);
		devcb_resolve_write8(&p->out_port[1], &intf->out_b_func, device);
	}
	const char *module = "ins8154";
	CHIP_SAVE(device, module, 0, p->latch);
	CHIP_SAVE(device, module, 0, p->odr);
	CHIP_SAVE(device, module, 0, p->mdr);
}

void ins8154_reset(running_device *device)
{
	// Clears the registers only; the output routines are not called here.
	ins8154_t *p = get_token(device);
	std::memset(p->latch, 0, sizeof(p->latch));
	std::memset(p->odr, 0, sizeof(p->odr));
	p->mdr = 0;
}

} // anonymous namespace

uint8_t ins8154_r(running_device *device, uint32_t offset)
{
	ins8154_t *p = get_token(device);
	offset &= 0x7f;
	// Bit access needs bit 4 set and bit 6 clear; bit 5 does not matter for a read. Offset 0x1B
	// gives port 1, bit 3, returned as 0x80 or 0x00.
	if ((offset & 0x50) == 0x10)
		return uint8_t(((pins(p, (offset >> 3) & 1) >> (offset & 7)) & 1) << 7);
	switch (offset)
	{
		case 0: return pins(p, 0);
		case 1: return pins(p, 1);
		case 2: return p->odr[0];
		case 3: return p->odr[1];
		case 4: return p->mdr;
		default: return 0;
	}
}

void ins8154_w(running_device *device, uint32_t offset, uint8_t data)
{
	ins8154_t *p = get_token(device);
	offset &= 0x7f;
	if ((offset & 0x50) == 0x10)
	{
		const int port = (offset >> 3) & 1;
		const uint8_t bit = uint8_t(1 << (offset & 7));
		// Bit 5 is the value to store: offset 0x3B sets bit 3 of port B's latch and 0x1B clears
		// it. The data byte is not used.
		if (offset & 0x20)
			p->latch[port] |= bit;
		else
			p->latch[port] &= uint8_t(~bit);
		send(p, port);
		return;
	}
	switch (offset)
	{
		case 0:
		case 1:
			p->latch[offset] = data;
			send(p, int(offset));
			break;
		case 2:
		case 3:
			// Changing the definition alters which latch bits reach the pins, so the port is sent
			// again although its latch is unchanged.
			p->odr[offset - 2] = data;
			send(p, int(offset - 2));
			break;
		case 4:
			p->mdr = data;
			break;
		default:
			logerror("INS8154 '%s': write of %02x to unknown register %02x\n", dynstr_text(&device->tag), data, offset);
			break;
	}
}

void ins8154_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ins8154_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ins8154_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ins8154_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "National Semiconductor INS8154"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "INS8154"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/ins8154.cpp"); break;
	}
}
