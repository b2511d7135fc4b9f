// tms9901.cpp - the TMS9901's interrupt logic, decrementer and pins.
#include "tms9901.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cmath>
#include <cstring>

namespace {

// Models the interrupt, timer and pin logic of the chip on one state block per device. Mask
// writes, input line changes and decrementer expiries all end in field_interrupts, which works out
// the request afresh and reports it. Pin directions and levels are held twice, in port order and
// mirrored onto interrupt bit numbers, so a single mask can silence interrupts on output pins;
// both copies have to change together. Start must have allocated the decrementer before reset or
// an interval write reaches timer_reload.
struct tms9901_state
{
	int wired_ints;
	int int_lines;
	int timer_int;
	int int_enable;
	int intreq;
	int pio_dir;
	int pio_out;
	int mirror_dir;   // pio_dir of P7-P15 at bits 15-7 (Pn at 22 - n)
	int mirror_out;
	emu_timer *decrementer;
	int clock_interval;
	int latched_count;
	int clock_mode;
	double clock_rate;
	const tms9901_interface *intf;
	running_device *device;
};

tms9901_state *get_token(running_device *device) { return chip_token<tms9901_state>(device); }

void field_interrupts(tms9901_state *t)
{
	int lines = t->int_lines;
	// A loaded interval replaces the INT3 pin with the timer's flag; int_lines itself is left
	// alone, so the pin's level counts again once the interval is 0.
	if (t->clock_interval != 0)
		lines = (lines & ~8) | (t->timer_int ? 8 : 0);
	const int pending = lines & t->int_enable & ~t->mirror_dir;
	auto callback = t->intf != nullptr ? t->intf->int_callback : nullptr;
	if (pending != 0)
	{
		t->intreq = 1;
		// The lowest set bit is the level: with INT1 and INT4 asserted (0x12) and only INT4
		// enabled (0x10), pending is 0x10 and level 4 is reported.
		if (callback != nullptr)
			callback(t->device, 1, __builtin_ctz(unsigned(pending)));
	}
	else
	{
		t->intreq = 0;
		if (callback != nullptr)
			callback(t->device, 0, 15);
	}
}

void decrementer_callback(running_machine *, void *ptr, int32_t)
{
	tms9901_state *t = get_token(static_cast<running_device *>(ptr));
	// The flag stays set until mask bit 3 is written in interrupt mode or the chip is reset.
	t->timer_int = 1;
	field_interrupts(t);
}

// 64 clocks per count; an interval of 0 stops the decrementer.
void timer_reload(tms9901_state *t)
{
	if (t->clock_interval == 0 || t->clock_rate <= 0)
	{
		timer_set_enabled(t->decrementer, 0);
		return;
	}
	// An interval of 100 at 3 MHz gives 6400 clocks, about 2.13 ms. Whole seconds are split off
	// first and the rest is scaled to attoseconds.
	const double duration = double(t->clock_interval) * 64.0 / t->clock_rate;
	const seconds_t whole = seconds_t(duration);
	const attotime period = attotime_make(whole, attoseconds_t((duration - double(whole)) * 1e18));
	timer_arm(t->decrementer, period, 0, period);
}

void latch_count(tms9901_state *t)
{
	if (t->clock_interval == 0)
	{
		t->latched_count = 0;
		return;
	}
	const double left = attotime_to_double(timer_remaining(t->decrementer));
	// Rounds up, so a partly elapsed count still reads as whole: 650 clocks left gives 11, 640
	// gives 10.
	t->latched_count = int(std::ceil(left * t->clock_rate / 64.0));
}

void tms9901_reset(running_device *device)
{
	tms9901_state *t = get_token(device);
	t->timer_int = 0;
	t->int_enable = 0;
	t->pio_dir = 0;
	t->mirror_dir = 0;
	t->mirror_out = 0;
	t->pio_out = 0;
	// The mask is already 0 here, so this reports (0, 15). int_lines is not cleared, because it
	// mirrors levels driven from outside.
	field_interrupts(t);
	t->clock_mode = 0;
	t->clock_interval = 0;
	timer_reload(t);
}

void tms9901_start(running_device *device)
{
	tms9901_state *t = get_token(device);
	// Clearing the block leaves clock_rate at 0 when there is no interface, and timer_reload then
	// keeps the decrementer stopped.
	std::memset(t, 0, sizeof(*t));
	t->device = device;
	t->intf = chip_config<tms9901_interface>(device);
	t->decrementer = timer_alloc(device->machine, decrementer_callback, device, __FILE__, __LINE__,
	                             "decrementer_callback");
	if (t->intf != nullptr)
	{
		t->wired_ints = t->intf->wired_ints;
		t->clock_rate = t->intf->clock_rate;
	}
}

void tms9901_stop(running_device *device)
{
	tms9901_state *t = get_token(device);
	if (t->decrementer != nullptr)
		timer_set_enabled(t->decrementer, 0);
	t->decrementer = nullptr;
}

uint8_t call_reader(tms9901_state *t, int k)
{
	if (t->intf == nullptr || t->intf->read_handlers[k] == nullptr)
		return 0;
	return t->intf->read_handlers[k](t->device, offs_t(k));
}

} // anonymous namespace

uint8_t tms9901_cru_r(running_device *device, offs_t offset)
{
	tms9901_state *t = get_token(device);
	const int k = int(offset & 3);
	int v;
	switch (k)
	{
		case 0:
			// A latched count of 0x1234 reads as 0x69 here (0x34 shifted up, bit 0 set for clock
			// mode), and its upper seven bits give 0x24 in the next byte.
			if (t->clock_mode)
				return uint8_t(0x01 | ((t->latched_count & 0x7f) << 1));
			v = (t->wired_ints & ~t->int_lines) & 0xff;
			// The handler's bits are ORed in, so an asserted input reads 0 only if the handler
			// also returns 0 for it.
			v |= call_reader(t, 0);
			v = (v & ~t->mirror_dir) | (t->mirror_out & t->mirror_dir);
			return uint8_t(v);
		case 1:
			if (t->clock_mode)
				return uint8_t(((t->latched_count >> 7) & 0x7f) | (t->intreq ? 0 : 0x80));
			v = ((t->wired_ints & ~t->int_lines) >> 8) & 0xff;
			v |= call_reader(t, 1);
			v = (v & ~(t->mirror_dir >> 8)) | ((t->mirror_out & t->mirror_dir) >> 8);
			return uint8_t(v);
		case 2:
			t->clock_mode = 0;
			v = call_reader(t, 2) & ~t->pio_dir;
			return uint8_t(v | (t->pio_out & t->pio_dir));
		default:
			t->clock_mode = 0;
			v = call_reader(t, 3) & ~(t->pio_dir >> 8);
			return uint8_t(v | ((t->pio_out & t->pio_dir) >> 8));
	}
}

void tms9901_cru_w(running_device *device, offs_t offset, uint8_t data)
{
	tms9901_state *t = get_token(device);
	const int b = int(offset & 0x1f);
	const int v = data & 1;
	if (b == 0)
	{
		// The count is latched only on the change into clock mode; writing 1 again keeps the old
		// latch, so a fresh count needs a trip through interrupt mode.
		if (v != t->clock_mode)
		{
			t->clock_mode = v;
			if (v)
				latch_count(t);
		}
	}
	else if (b <= 14)
	{
		if (t->clock_mode)
		{
			const int bit = 1 << (b - 1);
			// Bits arrive one at a time and each restarts the timer with the interval built so
			// far; bits not written keep their earlier value.
			t->clock_interval = v ? (t->clock_interval | bit) : (t->clock_interval & ~bit);
			timer_reload(t);
		}
		else
		{
			// Either level acknowledges the timer, and this must precede field_interrupts or the
			// old request would be reported again.
			if (b == 3)
				t->timer_int = 0;
			t->int_enable = v ? (t->int_enable | (1 << b)) : (t->int_enable & ~(1 << b));
			field_interrupts(t);
		}
	}
	else if (b == 15)
	{
		if (t->clock_mode)
		{
			if (v == 0)
			{
				t->pio_dir = 0;
				t->mirror_dir = 0;
				t->int_enable = 0;
			}
		}
		else
		{
			t->int_enable = v ? (t->int_enable | 0x8000) : (t->int_enable & ~0x8000);
			field_interrupts(t);
		}
	}
	else
	{
		const int n = b - 16;
		// Writes only turn pins into outputs; going back to input takes a reset or the soft reset.
		t->pio_dir |= 1 << n;
		t->clock_mode = 0;
		t->pio_out = v ? (t->pio_out | (1 << n)) : (t->pio_out & ~(1 << n));
		if (n >= 7)
		{
			// P7 lands on bit 15 (INT15) and P15 on bit 7 (INT7).
			const int m = 1 << (22 - n);
			t->mirror_dir |= m;
			t->mirror_out = v ? (t->mirror_out | m) : (t->mirror_out & ~m);
		}
		// Called last, so a handler that reads the chip back sees the new level.
		if (t->intf != nullptr && t->intf->write_handlers[n] != nullptr)
			t->intf->write_handlers[n](device, offs_t(n), uint8_t(v));
	}
}

void tms9901_set_int_line(running_device *device, int n, int state)
{
	tms9901_state *t = get_token(device);
	// The level is kept even while masked, so enabling the mask bit later raises the request.
	if (state)
		t->int_lines |= 1 << n;
	else
		t->int_lines &= ~(1 << n);
	field_interrupts(t);
}

void tms9901_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tms9901_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tms9901_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(tms9901_reset); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(tms9901_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TMS9901"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TMS9901"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/tms9901.cpp"); break;
	}
}
