// upd71071.cpp - the NEC uPD71071 DMA controller.
#include "upd71071.h"

#include "chipsave.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstring>

namespace {

struct upd71071_t
{
	uint16_t count[4];
	uint16_t base_count[4];
	uint32_t address[4];
	uint32_t base_address[4];
	uint16_t device_control;
	uint8_t mode_control[4];
	uint8_t status;
	uint8_t temp_l, temp_h;
	uint8_t request;
	uint8_t mask;
	int selected_channel;
	int buswidth;
	int running[4];
	emu_timer *timer[4];
	int base[4];
	const upd71071_interface *intf;
	running_device *device;
};

upd71071_t *get_token(running_device *device) { return chip_token<upd71071_t>(device); }

void dma_transfer_timer(running_machine *machine, void *ptr, int32_t param)
{
	upd71071_t *d = static_cast<upd71071_t *>(ptr);
	const int ch = param & 3;
	if (d->intf == nullptr)
		return;
	running_device *cpu = machine_find_device(machine, d->intf->cputag);
	if (cpu == nullptr)
		return;
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	switch (d->mode_control[ch] & 0x0c)
	{
		case 0x04:
		{
			const uint8_t data = d->intf->dma_read[ch] ? uint8_t(d->intf->dma_read[ch](machine) & 0xff) : 0;
			space->accessors.write_byte(space, d->address[ch], data);
			break;
		}
		case 0x08:
		{
			const uint8_t data = space->accessors.read_byte(space, d->address[ch]);
			if (d->intf->dma_write[ch])
				d->intf->dma_write[ch](machine, data);
			break;
		}
		default:
			return;
	}
	if (d->mode_control[ch] & 0x20)
		d->address[ch]--;
	else
		d->address[ch]++;
	if (d->count[ch] != 0)
		d->count[ch]--;
	else if (d->mode_control[ch] & 0x10)
	{
		d->address[ch] = d->base_address[ch];
		d->count[ch] = d->base_count[ch];
	}
}

void upd71071_start(running_device *device)
{
	upd71071_t *d = get_token(device);
	d->device = device;
	d->intf = chip_config<upd71071_interface>(device);
	for (int i = 0; i < 4; i++)
		d->timer[i] = timer_alloc(device->machine, dma_transfer_timer, d, __FILE__, __LINE__, "dma_transfer_timer");
	d->selected_channel = 0;
}

} // anonymous namespace

void upd71071_reset_registers(running_device *device)
{
	upd71071_t *d = get_token(device);
	d->status &= 0xf0;
	d->selected_channel = 0;
	d->base[0] = 0;
	for (int i = 0; i < 4; i++)
		d->mode_control[i] = 0;
	d->device_control = 0;
	d->temp_h = d->temp_l = 0;
	d->mask = 0x0f;
	d->request = 0;
}

int upd71071_dreq_w(running_device *device, int state, int channel)
{
	upd71071_t *d = get_token(device);
	channel &= 3;
	if (state != 0)
	{
		if (d->device_control & 0x0004)
			return 2;
		if (d->mask & (1 << channel))
			return 1;
		d->running[channel] = 1;
		d->status |= uint8_t(0x10 << channel);
		if ((d->mode_control[channel] & 0xc0) == 0x40)
		{
			const uint32_t clock = (d->intf != nullptr && d->intf->clock != 0) ? d->intf->clock : 1;
			timer_arm_once(d->timer[channel], attotime_in_hz(clock), channel);
		}
		return 0;
	}
	d->running[channel] = 0;
	d->status = uint8_t((d->status & ~(0x10 << channel)) | (1 << channel));
	return 0;
}

uint8_t upd71071_r(running_device *device, uint32_t offset)
{
	upd71071_t *d = get_token(device);
	const int ch = d->selected_channel;
	const bool base = d->base[ch] != 0;
	logerror("DMA: read from register %02x\n", offset);
	switch (offset)
	{
		case 0x01: return uint8_t((1 << ch) | (base ? 0x10 : 0));
		case 0x02: return uint8_t(base ? d->base_count[ch] : d->count[ch]);
		case 0x03: return uint8_t((base ? d->base_count[ch] : d->count[ch]) >> 8);
		case 0x04: case 0x05: case 0x06: case 0x07:
			return uint8_t((base ? d->base_address[ch] : d->address[ch]) >> (8 * (offset - 4)));
		case 0x08: return uint8_t(d->device_control);
		case 0x09: return uint8_t(d->device_control >> 8);
		case 0x0a: return d->mode_control[ch];
		case 0x0b:
		{
			const uint8_t value = d->status;
			d->status &= 0xf0;
			return value;
		}
		case 0x0c: return d->temp_h;
		case 0x0d: return d->temp_l;
		case 0x0e: return d->request;
		case 0x0f: return d->mask;
		default:   return 0;
	}
}

void upd71071_w(running_device *device, uint32_t offset, uint8_t data)
{
	upd71071_t *d = get_token(device);
	const int ch = d->selected_channel;
	switch (offset)
	{
		case 0x00:
			d->buswidth = data & 0x02;
			if (data & 0x01)
				upd71071_reset_registers(device);
			logerror("DMA: Initialise [%02x]\n", data);
			break;
		case 0x01:
			d->selected_channel = data & 0x03;
			d->base[d->selected_channel] = data & 0x04;
			logerror("DMA: Channel selected [%02x]\n", data);
			break;
		case 0x02: case 0x03:
		{
			const int shift = 8 * (offset - 2);
			const uint16_t keep = uint16_t(~(0xff << shift));
			d->base_count[ch] = uint16_t((d->base_count[ch] & keep) | (data << shift));
			d->count[ch] = uint16_t((d->count[ch] & keep) | (data << shift));
			logerror("DMA: Channel %i Counter set [%04x]\n", ch, d->base_count[ch]);
			break;
		}
		case 0x04: case 0x05: case 0x06: case 0x07:
		{
			const int shift = 8 * (offset - 4);
			const uint32_t keep = ~(0xffu << shift);
			d->base_address[ch] = (d->base_address[ch] & keep) | (uint32_t(data) << shift);
			d->address[ch] = (d->address[ch] & keep) | (uint32_t(data) << shift);
			logerror("DMA: Channel %i Address set [%08x]\n", ch, d->base_address[ch]);
			break;
		}
		case 0x08: case 0x09:
		{
			const int shift = 8 * (offset - 8);
			d->device_control = uint16_t((d->device_control & ~(0xff << shift)) | (data << shift));
			logerror("DMA: Device control set [%04x]\n", d->device_control);
			break;
		}
		case 0x0a:
			d->mode_control[ch] = data;
			logerror("DMA: Channel %i Mode control set [%02x]\n", ch, data);
			break;
		case 0x0e:
			d->request = data;
			logerror("DMA: Request set [%02x]\n", data);
			break;
		case 0x0f:
			d->mask = data;
			logerror("DMA: Mask set [%02x]\n", data);
			break;
		default:
			break;
	}
}

void upd71071_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd71071_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(upd71071_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "NEC uPD71071"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "DMA Controller"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/upd71071.cpp"); break;
	}
}
