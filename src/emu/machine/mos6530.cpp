// mos6530.cpp - the 6530 MIOT.
#include "mos6530.h"

#include "chipsave.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates the chip's two I/O ports and its interval timer for a CPU that reaches them through
// mos6530_r and mos6530_w. The running count is not stored: start_timer records the start time,
// the value and the prescaler shift, and timer_value works the count out from the clocks elapsed.
// A one-shot emulator timer sets the flag at the underflow. Flag and interrupt enable together
// pull PB7 low, so code that changes either must resend port B when the pull changes. miot_start
// allocates the timer that miot_reset then arms.
struct miot_t
{
	devcb_resolved_read8  in_pa, in_pb;
	devcb_resolved_write8 out_pa, out_pb;
	running_device *      device;
	emu_timer *           timer;
	attoseconds_t         cycle;

	// saved
	int32_t start_s;
	int64_t start_a;
	uint8_t start_value, shift;
	uint8_t ora, orb, ddra, ddrb;
	uint8_t flag, irq_enable;
};

miot_t *get_token(running_device *device) { return chip_token<miot_t>(device); }

attotime start_of(const miot_t *m) { return attotime_make(m->start_s, m->start_a); }

// The extra clock is the one before the first decrement: value 2 with shift 3 underflows after 2 *
// 8 + 1 = 17 clocks, and value 0 after one.
uint64_t underflow_clocks(const miot_t *m) { return (uint64_t(m->start_value) << m->shift) + 1; }

uint8_t timer_value(const miot_t *m)
{
	const uint64_t e = chip_cycles_between(start_of(m), timer_current_time(m->device->machine), m->cycle);
	if (e == 0)
		return m->start_value;
	const uint64_t under = underflow_clocks(m);
	// With value 2 and shift 3, clocks 1-8 read 1 and clocks 9-16 read 0. Using e - 1 makes the
	// first decrement come one clock after the write.
	if (e < under)
		return uint8_t(m->start_value - 1 - ((e - 1) >> m->shift));
	// From the underflow on, the prescaler no longer matters: clock 17 of that example reads 0xFF,
	// clock 18 reads 0xFE, and the count wraps every 256 clocks.
	return uint8_t(0xff - ((e - under) & 0xff));
}

uint8_t pb_out(const miot_t *m)
{
	uint8_t v = uint8_t((m->orb & m->ddrb) | ~m->ddrb);
	// The pull overrides both ORB and DDRB, so PB7 goes low even when bit 7 is set as an input.
	if (m->flag && m->irq_enable)
		v &= 0x7f;
	return v;
}

void send_pb(miot_t *m) { devcb_call_write8(&m->out_pb, 0, pb_out(m)); }

void timer_callback(running_machine *, void *ptr, int32_t)
{
	miot_t *m = static_cast<miot_t *>(ptr);
	// The flag is set even with the interrupt disabled, so polling works; only port B's output
	// depends on the enable.
	m->flag = 1;
	if (m->irq_enable)
		send_pb(m);
}

void start_timer(miot_t *m, uint8_t value, uint8_t shift)
{
	const attotime now = timer_current_time(m->device->machine);
	m->start_s = now.seconds;
	m->start_a = now.attoseconds;
	m->start_value = value;
	m->shift = shift;
	// The delay is relative to now and must be taken after start_value and shift are stored,
	// because underflow_clocks reads both.
	timer_arm_once(m->timer, chip_cycles_after(attotime_zero, underflow_clocks(m), m->cycle), 0);
}

// The timer counts through one of the four prescalers.
void miot_check(running_machine *machine, void *param)
{
	// The shift is used directly on 64-bit values, so a restored one must be among those mos6530_w
	// can set.
	const uint8_t shift = static_cast<const miot_t *>(param)->shift;
	if (shift != 0 && shift != 3 && shift != 6 && shift != 10)
		state_refuse(machine, "the mos6530's timer prescaler");
}

void miot_start(running_device *device)
{
	miot_t *m = get_token(device);
	m->device = device;
	if (const mos6530_interface *intf = chip_config<mos6530_interface>(device))
	{
		devcb_resolve_read8(&m->in_pa, &intf->in_pa_func, device);
		devcb_resolve_write8(&m->out_pa, &intf->out_pa_func, device);
		devcb_resolve_read8(&m->in_pb, &intf->in_pb_func, device);
		devcb_resolve_write8(&m->out_pb, &intf->out_pb_func, device);
	}
	// A clock of 0 is replaced by 1 so that a cycle length can still be computed.
	m->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1);
	m->timer = timer_alloc(device->machine, timer_callback, m, __FILE__, __LINE__, "timer_callback");
	const char *module = "mos6530";
	CHIP_SAVE(device, module, 0, m->start_s);
	CHIP_SAVE(device, module, 0, m->start_a);
	CHIP_SAVE(device, module, 0, m->start_value);
	CHIP_SAVE(device, module, 0, m->shift);
	CHIP_SAVE(device, module, 0, m->ora);
	CHIP_SAVE(device, module, 0, m->orb);
	CHIP_SAVE(device, module, 0, m->ddra);
	CHIP_SAVE(device, module, 0, m->ddrb);
	CHIP_SAVE(device, module, 0, m->flag);
	CHIP_SAVE(device, module, 0, m->irq_enable);
	chip_require_time(device->machine, m->start_s, m->start_a, "the mos6530's timer start");
	state_register_check_callback(device->machine, miot_check, m);
}

void miot_reset(running_device *device)
{
	miot_t *m = get_token(device);
	m->ora = m->orb = m->ddra = m->ddrb = 0;
	m->flag = m->irq_enable = 0;
	// After a reset the timer runs from 0xFF divided by 1024, so the flag comes after 255 * 1024 +
	// 1 = 261121 clocks.
	start_timer(m, 0xff, 10);
}

} // anonymous namespace

uint8_t mos6530_r(running_device *device, uint32_t offset)
{
	miot_t *m = get_token(device);
	offset &= 0x0f;
	if (!(offset & 0x04))
	{
		switch (offset & 3)
		{
			case 0: return uint8_t((m->ora & m->ddra) | (devcb_call_read8(&m->in_pa, 0) & ~m->ddra));
			case 1: return m->ddra;
			case 2: return uint8_t((m->orb & m->ddrb) | (devcb_call_read8(&m->in_pb, 0) & ~m->ddrb));
			default: return m->ddrb;
		}
	}
	// Reading the flag leaves it set; only a timer read or write, or a reset, clears it.
	if (offset & 1)
		return uint8_t(m->flag << 7);
	const uint8_t value = timer_value(m);
	const uint8_t old_enable = m->irq_enable, old_flag = m->flag;
	// A3 of the read address sets the enable, so even a read changes the interrupt state. The
	// one-shot is not rearmed here, so a flag cleared after the underflow stays clear until the
	// next timer write.
	m->irq_enable = (offset >> 3) & 1;
	m->flag = 0;
	// The flag is 0 by now, so this is true only if PB7 was being pulled low and has to be
	// released.
	if ((old_enable && old_flag) != (m->irq_enable && m->flag))
		send_pb(m);
	return value;
}

void mos6530_w(running_device *device, uint32_t offset, uint8_t data)
{
	miot_t *m = get_token(device);
	offset &= 0x0f;
	if (!(offset & 0x04))
	{
		switch (offset & 3)
		{
			case 0: m->ora = data; devcb_call_write8(&m->out_pa, 0, uint8_t((m->ora & m->ddra) | ~m->ddra)); break;
			case 1: m->ddra = data; devcb_call_write8(&m->out_pa, 0, uint8_t((m->ora & m->ddra) | ~m->ddra)); break;
			case 2: m->orb = data; send_pb(m); break;
			default: m->ddrb = data; send_pb(m); break;
		}
		return;
	}
	static const uint8_t shifts[4] = { 0, 3, 6, 10 };
	// Taken before the flag and enable change, since afterwards nothing would show that PB7 needs
	// releasing.
	const bool pulled = m->flag && m->irq_enable;
	m->irq_enable = (offset >> 3) & 1;
	m->flag = 0;
	start_timer(m, data, shifts[offset & 3]);
	if (pulled)
		send_pb(m);
}

int mos6530_irq_r(running_device *device) { return get_token(device)->flag; }

// Gives the raw latch, without DDRB or the timer's pull on PB7 applied.
uint8_t mos6530_portb_out_get(running_device *device) { return get_token(device)->orb; }

void miot_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(miot_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(miot_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(miot_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MOS6530"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MOS6530"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mos6530.cpp"); break;
	}
}
