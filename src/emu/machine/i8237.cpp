// i8237.cpp - the 8237 DMA controller.
#include "i8237.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Moves bytes between I/O and memory callbacks from a periodic timer, at most one byte a tick.
// Command, mask, request, mode, DREQ and HLDA changes go through service, which picks a channel,
// drives HRQ and starts or stops the timer. dma_tick hands the chosen channel to transfer and then
// calls service again. Bytes move after the bus owner has answered HRQ through i8237_hlda_w.
// dma_start has to run first, since the other paths use its timer and callbacks.
enum : uint8_t { MODE_DEMAND = 0, MODE_SINGLE = 1, MODE_BLOCK = 2, MODE_CASCADE = 3 };

struct dma_t
{
	devcb_resolved_write_line out_hrq, out_eop;
	devcb_resolved_read8      in_memr;
	devcb_resolved_write8     out_memw;
	devcb_resolved_read8      in_ior[4];
	devcb_resolved_write8     out_iow[4];
	devcb_resolved_write_line out_dack[4];
	emu_timer *               timer;
	attotime                  byte_time;

	// saved
	uint16_t base_address[4], address[4], base_count[4], count[4];
	uint8_t  mode[4];
	uint8_t  command, status, mask, request, dreq, temporary;
	// msb selects the high half of a 16-bit register, active is 0xff while no channel is being
	// served, and dack_out has bit n set while DACK n is driven low.
	uint8_t  msb, hrq, hlda, active, priority, eop_out, dack_out;
};

dma_t *get_token(running_device *device) { return chip_token<dma_t>(device); }

// The mode sits in the top two bits: 0x58 gives 1, MODE_SINGLE.
uint8_t transfer_mode(const dma_t *d, int ch) { return d->mode[ch] >> 6; }

// The channel to serve, or -1.
int next_channel(const dma_t *d)
{
	if (d->command & 0x04)
		return -1;
	// The mask applies to DREQ but not to software requests. With dreq = 0x05, mask = 0x01 and
	// request = 0, wanting is 0x04 and channel 2 is served.
	const uint8_t wanting = uint8_t((d->dreq & ~d->mask) | d->request) & 0x0f;
	for (int i = 0; i < 4; i++)
	{
		// The search starts at priority and wraps: priority = 3 gives the order 3, 0, 1, 2.
		const int ch = (d->priority + i) & 3;
		if (wanting & (1 << ch))
			return ch;
	}
	return -1;
}

void set_dack(dma_t *d, int ch, uint8_t active)
{
	const uint8_t bit = uint8_t(1 << ch);
	if (bool(d->dack_out & bit) != bool(active))
	{
		d->dack_out = active ? uint8_t(d->dack_out | bit) : uint8_t(d->dack_out & ~bit);
		devcb_call_write_line(&d->out_dack[ch], active ? 0 : 1);
	}
}

void set_hrq(dma_t *d, uint8_t level)
{
	if (level != d->hrq)
	{
		// The level is stored before the callback. An owner that answers with HLDA inside the call
		// re-enters service, and set_hrq then finds no change and ends the recursion.
		d->hrq = level;
		devcb_call_write_line(&d->out_hrq, level);
	}
}

void release(dma_t *d)
{
	for (int ch = 0; ch < 4; ch++)
		set_dack(d, ch, 0);
	// With active at 0xff, the next transfer sees a channel change and drives DACK again.
	d->active = 0xff;
}

// Looks again at the requests: HRQ, and the transfer timer while HLDA holds.
void service(dma_t *d)
{
	const int ch = next_channel(d);
	// HRQ goes out before hlda is tested, so a grant given inside the callback counts at once.
	set_hrq(d, ch >= 0);
	if (ch >= 0 && d->hlda)
	{
		// A running timer is left alone; arming it again on each register write would keep
		// postponing the next byte.
		if (!timer_is_enabled(d->timer))
			timer_arm(d->timer, d->byte_time, 0, d->byte_time);
	}
	else
	{
		// a disabled timer is re-filed behind every other: only when it runs
		if (timer_is_enabled(d->timer))
			timer_set_enabled(d->timer, 0);
		release(d);
	}
}

void transfer(dma_t *d, int ch)
{
	// DACK is touched when the channel changes, so it stays low across consecutive bytes of one
	// channel.
	if (d->active != ch)
	{
		release(d);
		d->active = uint8_t(ch);
		set_dack(d, ch, 1);
	}
	// Tested before the decrement, so a count of 2 moves three bytes, at 2, 1 and 0. Without a
	// reload the count then wraps to 0xffff.
	const bool terminal = d->count[ch] == 0;
	if (terminal)
	{
		d->eop_out = 0;
		devcb_call_write_line(&d->out_eop, 0);
	}
	switch ((d->mode[ch] >> 2) & 3)
	{
		case 1:   // write: I/O to memory
			d->temporary = devcb_call_read8(&d->in_ior[ch], 0);
			devcb_call_write8(&d->out_memw, d->address[ch], d->temporary);
			break;
		case 2:   // read: memory to I/O
			d->temporary = devcb_call_read8(&d->in_memr, d->address[ch]);
			devcb_call_write8(&d->out_iow[ch], 0, d->temporary);
			break;
		default:  // verify
			break;
	}
	// The address wraps at 16 bits: 0xffff steps up to 0x0000, and 0x0000 steps down to 0xffff.
	d->address[ch] = uint16_t(d->address[ch] + ((d->mode[ch] & 0x20) ? -1 : 1));
	d->count[ch]--;
	// The channel just served becomes the last in line: after channel 1 the order is 2, 3, 0, 1.
	if (d->command & 0x10)
		d->priority = uint8_t((ch + 1) & 3);
	if (terminal)
	{
		d->status |= uint8_t(1 << ch);
		// next_channel does not mask software requests, so setting the mask bit alone would not
		// stop a channel that was started by one.
		d->request &= uint8_t(~(1 << ch));
		if (d->mode[ch] & 0x10)
		{
			// A reloaded channel stays unmasked, so a held DREQ carries on from the base address.
			d->address[ch] = d->base_address[ch];
			d->count[ch] = d->base_count[ch];
		}
		else
			d->mask |= uint8_t(1 << ch);
		d->eop_out = 1;
		devcb_call_write_line(&d->out_eop, 1);
		release(d);
	}
	else if (transfer_mode(d, ch) == MODE_SINGLE)
	{
		// the bus goes back between single transfers; a held DREQ asks again
		d->request &= uint8_t(~(1 << ch));
		release(d);
		// dma_tick calls service next, which raises HRQ again if a request remains, so the owner
		// sees the line fall and rise between bytes.
		set_hrq(d, 0);
	}
	else if (transfer_mode(d, ch) == MODE_BLOCK)
		d->request |= uint8_t(1 << ch);   // a block runs to its end
}

void dma_tick(running_machine *, void *ptr, int32_t)
{
	dma_t *d = static_cast<dma_t *>(ptr);
	// The channel is chosen again on each tick, so a request with higher priority can take over
	// between two bytes.
	const int ch = next_channel(d);
	if (ch >= 0 && d->hlda && transfer_mode(d, ch) != MODE_CASCADE)
		transfer(d, ch);
	// This stops the periodic timer once no request is left.
	service(d);
}

void set_dreq(running_device *device, int ch, int state)
{
	dma_t *d = get_token(device);
	if (state)
		d->dreq |= uint8_t(1 << ch);
	else
		d->dreq &= uint8_t(~(1 << ch));
	service(d);
}

void master_clear(dma_t *d)
{
	// Addresses, counts and modes survive. With all channels masked and the requests gone, service
	// drops HRQ, stops the timer and lifts DACK.
	d->command = d->status = d->request = d->temporary = d->msb = 0;
	d->mask = 0x0f;
	d->priority = 0;
	service(d);
}

void dma_start(running_device *device)
{
	dma_t *d = get_token(device);
	if (const i8237_interface *intf = chip_config<i8237_interface>(device))
	{
		devcb_resolve_write_line(&d->out_hrq, &intf->out_hrq_func, device);
		devcb_resolve_write_line(&d->out_eop, &intf->out_eop_func, device);
		devcb_resolve_read8(&d->in_memr, &intf->in_memr_func, device);
		devcb_resolve_write8(&d->out_memw, &intf->out_memw_func, device);
		for (int i = 0; i < 4; i++)
		{
			devcb_resolve_read8(&d->in_ior[i], &intf->in_ior_func[i], device);
			devcb_resolve_write8(&d->out_iow[i], &intf->out_iow_func[i], device);
			devcb_resolve_write_line(&d->out_dack[i], &intf->out_dack_func[i], device);
		}
	}
	// Four clock periods make one byte, so 4 MHz gives 1 microsecond. A clock of 0 is taken as 1
	// Hz to keep the period defined.
	d->byte_time = attotime_multiply(attotime_in_hz(device->clock != 0 ? device->clock : 1), 4);
	d->timer = timer_alloc(device->machine, dma_tick, d, __FILE__, __LINE__, "dma_tick");
	const char *module = "i8237";
	CHIP_SAVE(device, module, 0, d->base_address);
	CHIP_SAVE(device, module, 0, d->address);
	CHIP_SAVE(device, module, 0, d->base_count);
	CHIP_SAVE(device, module, 0, d->count);
	CHIP_SAVE(device, module, 0, d->mode);
	CHIP_SAVE(device, module, 0, d->command);
	CHIP_SAVE(device, module, 0, d->status);
	CHIP_SAVE(device, module, 0, d->mask);
	CHIP_SAVE(device, module, 0, d->request);
	CHIP_SAVE(device, module, 0, d->dreq);
	CHIP_SAVE(device, module, 0, d->temporary);
	CHIP_SAVE(device, module, 0, d->msb);
	CHIP_SAVE(device, module, 0, d->hrq);
	CHIP_SAVE(device, module, 0, d->hlda);
	CHIP_SAVE(device, module, 0, d->active);
	CHIP_SAVE(device, module, 0, d->priority);
	CHIP_SAVE(device, module, 0, d->eop_out);
	CHIP_SAVE(device, module, 0, d->dack_out);
}

// The dreq levels are kept, since they belong to the devices outside; master_clear masks them.
void dma_reset(running_device *device)
{
	dma_t *d = get_token(device);
	d->eop_out = 1;
	d->active = 0xff;
	d->hlda = 0;
	master_clear(d);
}

// A 16-bit register through the byte flip-flop.
uint8_t read_word(dma_t *d, uint16_t value)
{
	// 0x1234 reads as 0x34, then 0x12. All eight address and count ports share this flip-flop, so
	// an odd number of accesses swaps the halves for the next register.
	const uint8_t data = d->msb ? uint8_t(value >> 8) : uint8_t(value);
	d->msb ^= 1;
	return data;
}

void write_word(dma_t *d, uint16_t *base, uint16_t *current, uint8_t data)
{
	*base = d->msb ? uint16_t((*base & 0x00ff) | (data << 8)) : uint16_t((*base & 0xff00) | data);
	*current = *base;
	// Both registers have taken the merged value by now, which discards transfer progress: base
	// 0x1000 and current 0x1005 with low byte 0x20 both become 0x1020.
	d->msb ^= 1;
}

} // anonymous namespace

uint8_t i8237_r(running_device *device, uint32_t offset)
{
	dma_t *d = get_token(device);
	offset &= 0x0f;
	if (offset < 8)
	{
		const int ch = offset >> 1;
		return read_word(d, (offset & 1) ? d->count[ch] : d->address[ch]);
	}
	switch (offset)
	{
		case 8:
		{
			// The upper half shows DREQ before masking: dreq = 0x02 with status 0x01 reads as
			// 0x21.
			const uint8_t data = uint8_t((d->status & 0x0f) | ((d->dreq & 0x0f) << 4));
			d->status &= 0xf0;
			return data;
		}
		case 13: return d->temporary;
		default: return 0xff;
	}
}

void i8237_w(running_device *device, uint32_t offset, uint8_t data)
{
	dma_t *d = get_token(device);
	offset &= 0x0f;
	logerror("i8237_w: offset = %02x, data = %02x\n", offset, data);
	if (offset < 8)
	{
		const int ch = offset >> 1;
		if (offset & 1)
			write_word(d, &d->base_count[ch], &d->count[ch], data);
		else
			write_word(d, &d->base_address[ch], &d->address[ch], data);
		return;
	}
	const int ch = data & 3;
	switch (offset)
	{
		case 8: d->command = data; break;
		case 9:
			if (data & 4)
				d->request |= uint8_t(1 << ch);
			else
				d->request &= uint8_t(~(1 << ch));
			break;
		case 10:
			if (data & 4)
				d->mask |= uint8_t(1 << ch);
			else
				d->mask &= uint8_t(~(1 << ch));
			break;
		case 11: d->mode[ch] = data; break;
		case 12: d->msb = 0; break;
		// master_clear has already run service.
		case 13: master_clear(d); return;
		case 14: d->mask = 0; break;
		case 15: d->mask = data & 0x0f; break;
		default: break;
	}
	// Callbacks can run from here: unmasking a channel with DREQ held raises HRQ within this
	// write.
	service(d);
}

void i8237_dreq0_w(running_device *device, int state) { set_dreq(device, 0, state); }
void i8237_dreq1_w(running_device *device, int state) { set_dreq(device, 1, state); }
void i8237_dreq2_w(running_device *device, int state) { set_dreq(device, 2, state); }
void i8237_dreq3_w(running_device *device, int state) { set_dreq(device, 3, state); }

void i8237_hlda_w(running_device *device, int state)
{
	dma_t *d = get_token(device);
	// Losing HLDA stops the timer and lifts DACK through service; gaining it puts the first byte
	// one byte_time later.
	d->hlda = state != 0;
	service(d);
}

void i8237_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dma_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dma_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(dma_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8237"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8237"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8237.cpp"); break;
	}
}
