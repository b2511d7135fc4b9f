// i8257.cpp - the Intel 8257 DMA controller.
#include "i8257.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Moves bytes between per-channel device and memory callbacks in bursts run from a one-shot timer.
// DRQ, HLDA, READY and mode writes go to service, which drives HRQ and arms or stops the timer.
// dma_tick then calls transfer until the burst limit, a terminal count, or the loss of request,
// HLDA or READY. While quiet is set, callbacks that re-enter service just leave their new levels
// behind. After a burst the timer waits as long as its bytes should have taken, which keeps the
// average rate. dma_start must come before the other entry points.
constexpr int BURST = 64;   // bytes moved by one timer tick at the most

// Bits 3-0 of mode enable the channels and bits 3-0 of status report their terminal counts, so
// these flags use the bits above.
enum : uint8_t
{
	MODE_ROTATE = 0x10, MODE_EXTENDED = 0x20, MODE_TC_STOP = 0x40, MODE_AUTOLOAD = 0x80,
	STATUS_UPDATE = 0x10
};

struct dma_t
{
	devcb_resolved_write_line out_hrq, out_tc, out_mark;
	devcb_resolved_read8      in_ior[4];
	devcb_resolved_write8     out_iow[4];
	devcb_resolved_read8      in_memr[4];
	devcb_resolved_write8     out_memw[4];
	devcb_resolved_write_line out_dack[4];
	emu_timer *               timer;
	attotime                  byte_time;
	bool                      quiet;   // in a burst or the reset, which decide the outputs

	// saved
	uint16_t address[4];
	// 0x4003 means mode 1, device to memory, with count 3, which moves four bytes.
	uint16_t count[4];     // bits 13-0 count, 15-14 transfer mode
	uint8_t  mode, status, msb, priority;
	uint8_t  drq, hlda, ready, hrq, tc, mark, dack;   // dack: bit n set while channel n holds the bus
};

dma_t *get_token(running_device *device) { return chip_token<dma_t>(device); }

// The channel to serve, or -1.
int next_channel(const dma_t *d)
{
	// A request counts when its enable bit in mode is set: drq = 0x06 with mode bits 0x04 leaves
	// channel 2.
	const uint8_t wanting = d->drq & d->mode & 0x0f;
	if (wanting == 0)
		return -1;
	for (int i = 0; i < 4; i++)
	{
		// priority stays 0 without MODE_ROTATE after a reset, giving the fixed order 0 to 3;
		// priority = 2 gives 2, 3, 0, 1.
		const int ch = (d->priority + i) & 3;
		if (wanting & (1 << ch))
			return ch;
	}
	return -1;
}

void set_line(const devcb_resolved_write_line *line, uint8_t *level, uint8_t value)
{
	// The new level is stored before the callback, so a handler that comes back here with the same
	// value finds no change and the recursion ends.
	if (*level != value)
	{
		*level = value;
		devcb_call_write_line(line, value);
	}
}

void set_dack(dma_t *d, int ch, bool active)
{
	const uint8_t bit = uint8_t(1 << ch);
	if (bool(d->dack & bit) != active)
	{
		d->dack = active ? uint8_t(d->dack | bit) : uint8_t(d->dack & ~bit);
		devcb_call_write_line(&d->out_dack[ch], active ? 0 : 1);
	}
}

void release_bus(dma_t *d)
{
	for (int ch = 0; ch < 4; ch++)
		set_dack(d, ch, false);
	// TC and MARK describe the byte on the bus, so they fall together with DACK.
	set_line(&d->out_tc, &d->tc, 0);
	set_line(&d->out_mark, &d->mark, 0);
}

// HRQ from the requests, and the transfer timer while the bus is held.
void service(dma_t *d)
{
	// During a burst, DRQ, HLDA and READY changes are picked up by the loop in dma_tick, which
	// tests them before the next byte.
	if (d->quiet)
		return;
	const bool wanting = next_channel(d) >= 0;
	set_line(&d->out_hrq, &d->hrq, wanting ? 1 : 0);   // may answer with HLDA at once
	if (wanting && d->hlda && d->ready)
	{
		// An armed timer may be counting off bytes already moved; arming it again would falsify
		// that time.
		if (!timer_is_enabled(d->timer))
			timer_arm_once(d->timer, d->byte_time, 0);
	}
	else
	{
		// Losing the request, HLDA or READY cancels the pending tick, so no byte moves without the
		// bus.
		timer_set_enabled(d->timer, 0);
		release_bus(d);
	}
}

void transfer(dma_t *d, int ch)
{
	// The other DACK lines are lifted before this one is driven, so two channels are not
	// acknowledged at once.
	for (int other = 0; other < 4; other++)
		if (other != ch)
			set_dack(d, other, false);
	set_dack(d, ch, true);
	// A reload flagged by an earlier byte ends here; the reload below can set the flag again.
	d->status &= uint8_t(~STATUS_UPDATE);

	const uint16_t address = d->address[ch];
	const uint16_t count = d->count[ch] & 0x3fff;
	switch (d->count[ch] >> 14)
	{
		case 1:   // write: device to memory
			devcb_call_write8(&d->out_memw[ch], address, devcb_call_read8(&d->in_ior[ch], 0));
			break;
		case 2:   // read: memory to device
			devcb_call_write8(&d->out_iow[ch], 0, devcb_call_read8(&d->in_memr[ch], address));
			break;
		default:  // verify
			break;
	}
	d->address[ch] = uint16_t(address + 1);
	// The count wraps within 14 bits and the transfer mode is kept: 0x4000 becomes 0x7fff.
	d->count[ch] = uint16_t((d->count[ch] & 0xc000) | ((count - 1) & 0x3fff));
	// MARK is high at counts divisible by 128: a start of 255 raises it at 128 and again at 0,
	// together with TC.
	set_line(&d->out_mark, &d->mark, (count & 0x7f) == 0 ? 1 : 0);
	set_line(&d->out_tc, &d->tc, count == 0 ? 1 : 0);
	if (d->mode & MODE_ROTATE)
		d->priority = uint8_t((ch + 1) & 3);
	if (count == 0)
	{
		d->status |= uint8_t(1 << ch);
		if (ch == 2 && (d->mode & MODE_AUTOLOAD))
		{
			// Channel 3 holds the repeat values for channel 2. Taking this branch skips the TC
			// stop, so channel 2 stays enabled even with MODE_TC_STOP set.
			d->address[2] = d->address[3];
			d->count[2] = d->count[3];
			d->status |= STATUS_UPDATE;
		}
		else if (d->mode & MODE_TC_STOP)
			d->mode &= uint8_t(~(1 << ch));
	}
}

void dma_tick(running_machine *, void *ptr, int32_t)
{
	dma_t *d = static_cast<dma_t *>(ptr);
	int moved = 0;
	// From here to the end of the loop, callbacks cannot change HRQ or the timer through service.
	d->quiet = true;
	while (moved < BURST && d->hlda && d->ready)
	{
		const int ch = next_channel(d);
		if (ch < 0)
			break;
		// Read before transfer, which decrements the count and may replace it by a reload.
		const bool terminal = (d->count[ch] & 0x3fff) == 0;
		transfer(d, ch);
		moved++;
		if (terminal)
			break;   // a burst ends at TC, which the outside may answer
	}
	d->quiet = false;
	// A full burst of 64 bytes puts the next tick 64 byte_times ahead. service is not called here,
	// so HRQ, DACK and TC keep their levels until that tick or an outside change.
	if (moved > 0)
	{
		// the next burst, or the end of this one, at the clock after its last byte
		timer_arm_once(d->timer, attotime_multiply(d->byte_time, uint32_t(moved)), 0);
		return;
	}
	// Nothing moved, so the previous burst is over: TC and MARK fall and service settles HRQ, DACK
	// and the timer.
	set_line(&d->out_tc, &d->tc, 0);
	set_line(&d->out_mark, &d->mark, 0);
	service(d);
}

void set_drq(running_device *device, int ch, int state)
{
	dma_t *d = get_token(device);
	if (state)
		d->drq |= uint8_t(1 << ch);
	else
		d->drq &= uint8_t(~(1 << ch));
	service(d);
}

void dma_start(running_device *device)
{
	dma_t *d = get_token(device);
	if (const i8257_interface *intf = chip_config<i8257_interface>(device))
	{
		devcb_resolve_write_line(&d->out_hrq, &intf->out_hrq_func, device);
		devcb_resolve_write_line(&d->out_tc, &intf->out_tc_func, device);
		devcb_resolve_write_line(&d->out_mark, &intf->out_mark_func, device);
		for (int i = 0; i < 4; i++)
		{
			devcb_resolve_read8(&d->in_ior[i], &intf->in_ior_func[i], device);
			devcb_resolve_write8(&d->out_iow[i], &intf->out_iow_func[i], device);
			devcb_resolve_read8(&d->in_memr[i], &intf->in_memr_func[i], device);
			devcb_resolve_write8(&d->out_memw[i], &intf->out_memw_func[i], device);
			devcb_resolve_write_line(&d->out_dack[i], &intf->out_dack_func[i], device);
		}
	}
	// One clock period stands for one byte, so 2 MHz gives 500 ns; a clock of 0 is taken as 1 Hz.
	d->byte_time = attotime_in_hz(device->clock != 0 ? device->clock : 1);
	d->timer = timer_alloc(device->machine, dma_tick, d, __FILE__, __LINE__, "dma_tick");
	const char *module = "i8257";
	CHIP_SAVE(device, module, 0, d->address);
	CHIP_SAVE(device, module, 0, d->count);
	CHIP_SAVE(device, module, 0, d->mode);
	CHIP_SAVE(device, module, 0, d->status);
	CHIP_SAVE(device, module, 0, d->msb);
	CHIP_SAVE(device, module, 0, d->priority);
	CHIP_SAVE(device, module, 0, d->drq);
	CHIP_SAVE(device, module, 0, d->hlda);
	CHIP_SAVE(device, module, 0, d->ready);
	CHIP_SAVE(device, module, 0, d->hrq);
	CHIP_SAVE(device, module, 0, d->tc);
	CHIP_SAVE(device, module, 0, d->mark);
	CHIP_SAVE(device, module, 0, d->dack);
}

void dma_reset(running_device *device)
{
	dma_t *d = get_token(device);
	// With the enables at 0 no channel is served. Addresses, counts and the drq and hlda input
	// levels are kept.
	d->mode = d->status = d->msb = d->priority = 0;
	d->ready = 1;
	// The HRQ callback may answer by dropping HLDA; quiet keeps service from running on half-reset
	// state.
	d->quiet = true;
	d->hrq = 0;
	// HRQ and the DACK lines are sent without comparing, so listeners get the idle levels even
	// when the stored ones already match.
	devcb_call_write_line(&d->out_hrq, 0);
	set_line(&d->out_tc, &d->tc, 0);
	set_line(&d->out_mark, &d->mark, 0);
	d->dack = 0;
	for (int ch = 0; ch < 4; ch++)
		devcb_call_write_line(&d->out_dack[ch], 1);
	timer_set_enabled(d->timer, 0);
	d->quiet = false;
}

// A 16-bit register through the first/last flip-flop.
void write_word(dma_t *d, uint16_t *reg, uint8_t data)
{
	*reg = d->msb ? uint16_t((*reg & 0x00ff) | (data << 8)) : uint16_t((*reg & 0xff00) | data);
}

} // anonymous namespace

uint8_t i8257_r(running_device *device, uint32_t offset)
{
	dma_t *d = get_token(device);
	offset &= 0x0f;
	if (offset < 8)
	{
		const int ch = offset >> 1;
		// A count read returns the transfer mode too: 0xc123 reads as 0x23, then 0xc1.
		const uint16_t value = (offset & 1) ? d->count[ch] : d->address[ch];
		const uint8_t data = d->msb ? uint8_t(value >> 8) : uint8_t(value);
		d->msb ^= 1;
		return data;
	}
	if (offset == 8)
	{
		const uint8_t data = d->status;
		// Reading clears the terminal count bits but leaves the update flag standing.
		d->status &= uint8_t(~0x0f);
		return data;
	}
	return 0xff;
}

void i8257_w(running_device *device, uint32_t offset, uint8_t data)
{
	dma_t *d = get_token(device);
	offset &= 0x0f;
	if (offset < 8)
	{
		const int ch = offset >> 1;
		uint16_t *const regs = (offset & 1) ? d->count : d->address;
		write_word(d, &regs[ch], data);
		// write_word leaves the flip-flop alone, so this copy lands in the same half of channel 3;
		// the single toggle follows both writes.
		if (ch == 2 && (d->mode & MODE_AUTOLOAD))
			write_word(d, &regs[3], data);
		d->msb ^= 1;
		return;
	}
	if (offset != 8)
		return;
	d->mode = data;
	// A mode write rewinds the flip-flop, so the next register access starts with the low byte.
	d->msb = 0;
	if (!(data & MODE_AUTOLOAD))
		d->status &= uint8_t(~STATUS_UPDATE);
	// Enabling a channel whose DRQ is already high raises HRQ within this write.
	service(d);
}

void i8257_drq0_w(running_device *device, int state) { set_drq(device, 0, state); }
void i8257_drq1_w(running_device *device, int state) { set_drq(device, 1, state); }
void i8257_drq2_w(running_device *device, int state) { set_drq(device, 2, state); }
void i8257_drq3_w(running_device *device, int state) { set_drq(device, 3, state); }

void i8257_hlda_w(running_device *device, int state)
{
	dma_t *d = get_token(device);
	d->hlda = state != 0;
	service(d);
}

void i8257_hold_ack_w(running_device *device, int state) { i8257_hlda_w(device, state); }
// Drives the same drq bit as i8257_drq0_w, so the last call through either one decides the level.
void i8257_channel0_request_w(running_device *device, int state) { set_drq(device, 0, state); }
void i8257_channel2_request_w(running_device *device, int state) { set_drq(device, 2, state); }

void i8257_ready_w(running_device *device, int state)
{
	dma_t *d = get_token(device);
	// READY going low outside a burst stops the timer and lifts DACK, while HRQ stays up as long
	// as a request remains.
	d->ready = state != 0;
	service(d);
}

// A state without a case returns with info unchanged.
void i8257_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dma_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dma_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(dma_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8257"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8257"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8257.cpp"); break;
	}
}
