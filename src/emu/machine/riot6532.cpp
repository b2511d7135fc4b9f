// riot6532.cpp - the 6532 RIOT.
#include "riot6532.h"

#include "chipsave.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates the two ports, the interval timer and the PA7 edge detector of the chip. The count is
// not stepped: a timer write or a reset stores the time, start value and prescaler, a read works
// out the count from the clocks elapsed since, and a one-shot emulator timer sets the timer flag
// at the underflow. Port A writes, reads and pin changes go through check_pa7, which sets the
// other flag. Both flags and their enables meet in update_irq, which has to run after they change
// for the interrupt line to follow.
enum : uint8_t { FLAG_TIMER = 0x80, FLAG_PA7 = 0x40 };

struct riot_t
{
	devcb_resolved_read8      in_a, in_b;
	devcb_resolved_write8     out_a, out_b;
	devcb_resolved_write_line irq;
	running_device *          device;
	emu_timer *               timer;
	// Length of one chip clock, set at start from the device clock; every timer calculation uses
	// it.
	attoseconds_t             cycle;

	// saved
	int32_t  start_s;     // timer write time
	int64_t  start_a;
	// The count is a function of these two and the start time, so all of them must change together
	// and the timer be armed again.
	uint8_t  start_value, shift;
	uint8_t  ora, orb, ddra, ddrb, pins_a, pins_a_set;
	// irq_out is the level last sent on the interrupt line; pa7_level is the last PA7 level seen,
	// against which an edge is judged.
	uint8_t  flags, timer_irq, pa7_irq, pa7_rising, pa7_level, irq_out;
};

riot_t *get_token(running_device *device) { return chip_token<riot_t>(device); }

void update_irq(riot_t *r)
{
	// A flag without its enable stays readable but does not drive the line; enabling it later
	// raises the line at once.
	const uint8_t level = ((r->flags & FLAG_TIMER) && r->timer_irq) || ((r->flags & FLAG_PA7) && r->pa7_irq);
	if (level != r->irq_out)
	{
		r->irq_out = level;
		devcb_call_write_line(&r->irq, level);
	}
}

attotime start_of(const riot_t *r) { return attotime_make(r->start_s, r->start_a); }

// Clocks from the timer write to its passing 0.
uint64_t underflow_clocks(const riot_t *r) { return (uint64_t(r->start_value) << r->shift) + 1; }

uint8_t timer_value(const riot_t *r)
{
	// Example with value 5 and shift 3: the underflow is at clock 41. Clocks 1-8 read 4, clocks
	// 33-40 read 0, clock 41 reads 0xFF and clock 42 reads 0xFE. From there the cast to 8 bits
	// makes the count wrap every 256 clocks.
	const uint64_t e = chip_cycles_between(start_of(r), timer_current_time(r->device->machine), r->cycle);
	if (e == 0)
		return r->start_value;
	const uint64_t under = underflow_clocks(r);
	if (e < under)
		return uint8_t(r->start_value - 1 - ((e - 1) >> r->shift));
	return uint8_t(0xff - (e - under));
}

void timer_callback(running_machine *, void *ptr, int32_t)
{
	riot_t *r = static_cast<riot_t *>(ptr);
	// The timer is armed for one expiry, so once this flag is cleared it stays clear until the
	// timer is written or reset and runs out again.
	r->flags |= FLAG_TIMER;
	update_irq(r);
}

uint8_t port_a_input(riot_t *r)
{
	// A connected read routine takes precedence; levels given to riot6532_port_a_in_set are then
	// stored but not used.
	if (r->in_a.read != nullptr)
		return devcb_call_read8(&r->in_a, 0);
	return r->pins_a_set ? r->pins_a : 0;
}

void send(riot_t *r, int port)
{
	// Pins set as inputs go out as 1. ORA 0x0F with DDRA 0x3C sends 0x0C OR 0xC3 = 0xCF.
	if (port == 0)
		devcb_call_write8(&r->out_a, 0, uint8_t((r->ora & r->ddra) | ~r->ddra));
	else
		devcb_call_write8(&r->out_b, 0, uint8_t((r->orb & r->ddrb) | ~r->ddrb));
}

// PA7 as the pins show it; an edge in the chosen direction sets the flag.
void check_pa7(riot_t *r)
{
	// Uses the output latch where DDRA makes PA7 an output, so a write to ORA or DDRA can cause an
	// edge as well as an outside signal.
	const uint8_t pins = uint8_t((r->ora & r->ddra) | (port_a_input(r) & ~r->ddra));
	const uint8_t level = pins >> 7;
	if (level != r->pa7_level)
	{
		r->pa7_level = level;
		if (level == r->pa7_rising)
		{
			r->flags |= FLAG_PA7;
			update_irq(r);
		}
	}
}

// The timer counts through one of the four prescalers.
void riot_check(running_machine *machine, void *param)
{
	// The shift is part of the saved state. A value riot6532_w cannot set would give a wrong
	// count, and one of 64 or more an undefined shift.
	const uint8_t shift = static_cast<const riot_t *>(param)->shift;
	if (shift != 0 && shift != 3 && shift != 6 && shift != 10)
		state_refuse(machine, "the riot6532's timer prescaler");
}

void riot_start(running_device *device)
{
	riot_t *r = get_token(device);
	r->device = device;
	if (const riot6532_interface *intf = chip_config<riot6532_interface>(device))
	{
		devcb_resolve_read8(&r->in_a, &intf->in_a_func, device);
		devcb_resolve_read8(&r->in_b, &intf->in_b_func, device);
		devcb_resolve_write8(&r->out_a, &intf->out_a_func, device);
		devcb_resolve_write8(&r->out_b, &intf->out_b_func, device);
		devcb_resolve_write_line(&r->irq, &intf->irq_func, device);
	}
	// A device clock of 0 is taken as 1 Hz so that a cycle length can still be worked out.
	r->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1);
	r->timer = timer_alloc(device->machine, timer_callback, r, __FILE__, __LINE__, "timer_callback");
	const char *module = "riot6532";
	CHIP_SAVE(device, module, 0, r->start_s);
	CHIP_SAVE(device, module, 0, r->start_a);
	CHIP_SAVE(device, module, 0, r->start_value);
	CHIP_SAVE(device, module, 0, r->shift);
	CHIP_SAVE(device, module, 0, r->ora);
	CHIP_SAVE(device, module, 0, r->orb);
	CHIP_SAVE(device, module, 0, r->ddra);
	CHIP_SAVE(device, module, 0, r->ddrb);
	CHIP_SAVE(device, module, 0, r->pins_a);
	CHIP_SAVE(device, module, 0, r->pins_a_set);
	CHIP_SAVE(device, module, 0, r->flags);
	CHIP_SAVE(device, module, 0, r->timer_irq);
	CHIP_SAVE(device, module, 0, r->pa7_irq);
	CHIP_SAVE(device, module, 0, r->pa7_rising);
	CHIP_SAVE(device, module, 0, r->pa7_level);
	CHIP_SAVE(device, module, 0, r->irq_out);
	chip_require_time(device->machine, r->start_s, r->start_a, "the riot6532's timer start");
	state_register_check_callback(device->machine, riot_check, r);
}

void riot_reset(running_device *device)
{
	riot_t *r = get_token(device);
	r->ora = r->orb = r->ddra = r->ddrb = 0;
	r->flags = r->timer_irq = r->pa7_irq = r->pa7_rising = 0;
	r->pa7_level = 0;
	// the timer runs from a random value on a real chip; here from 0xFF / 1024
	const attotime now = timer_current_time(device->machine);
	r->start_s = now.seconds;
	r->start_a = now.attoseconds;
	r->start_value = 0xff;
	r->shift = 10;
	// Needs start_value and shift already set: 0xFF at shift 10 runs out after 255 * 1024 + 1 =
	// 261121 clocks.
	timer_arm_once(r->timer, chip_cycles_after(attotime_zero, underflow_clocks(r), r->cycle), 0);
	// irq_out is left as it was until here, so a line that was high is seen as a change and sent
	// low.
	update_irq(r);
}

} // anonymous namespace

uint8_t riot6532_r(running_device *device, uint32_t offset)
{
	riot_t *r = get_token(device);
	offset &= 0x1f;
	if (!(offset & 0x04))
	{
		switch (offset & 3)
		{
			case 0:
			{
				const uint8_t data = uint8_t((r->ora & r->ddra) | (port_a_input(r) & ~r->ddra));
				check_pa7(r);
				return data;
			}
			case 1: return r->ddra;
			case 2: return uint8_t((r->orb & r->ddrb) | (devcb_call_read8(&r->in_b, 0) & ~r->ddrb));
			default: return r->ddrb;
		}
	}
	if (offset & 1)
	{
		// Copied before the PA7 flag is cleared, so the reader still sees it. The timer flag is
		// not touched by this read.
		const uint8_t data = r->flags;
		r->flags &= uint8_t(~FLAG_PA7);
		update_irq(r);
		return data;
	}
	// Even a read sets the enable, from A3 of its address.
	r->timer_irq = (offset >> 3) & 1;
	const uint8_t value = timer_value(r);
	// a read after the flag was set clears it
	if (r->flags & FLAG_TIMER)
		r->flags &= uint8_t(~FLAG_TIMER);
	update_irq(r);
	return value;
}

void riot6532_w(running_device *device, uint32_t offset, uint8_t data)
{
	riot_t *r = get_token(device);
	offset &= 0x1f;
	if (!(offset & 0x04))
	{
		switch (offset & 3)
		{
			// The latch is stored first because both send and check_pa7 work from it.
			case 0: r->ora = data; send(r, 0); check_pa7(r); break;
			case 1: r->ddra = data; send(r, 0); check_pa7(r); break;
			case 2: r->orb = data; send(r, 1); break;
			default: r->ddrb = data; send(r, 1); break;
		}
		return;
	}
	if (offset & 0x10)
	{
		static const uint8_t shifts[4] = { 0, 3, 6, 10 };
		const attotime now = timer_current_time(device->machine);
		r->start_s = now.seconds;
		r->start_a = now.attoseconds;
		r->start_value = data;
		// Offset 0x1E selects shift 6 with the interrupt enabled; writing 0x10 there underflows
		// after 16 * 64 + 1 = 1025 clocks.
		r->shift = shifts[offset & 3];
		r->timer_irq = (offset >> 3) & 1;
		r->flags &= uint8_t(~FLAG_TIMER);
		timer_arm_once(r->timer, chip_cycles_after(attotime_zero, underflow_clocks(r), r->cycle), 0);
	}
	else
	{
		// Choosing a direction does not test the present level; the next change of PA7 is judged
		// by it. A PA7 flag already set is kept.
		r->pa7_rising = offset & 1;
		r->pa7_irq = (offset >> 1) & 1;
	}
	update_irq(r);
}

void riot6532_port_a_in_set(running_device *device, uint8_t data, uint8_t mask)
{
	riot_t *r = get_token(device);
	// Bits outside the mask keep their level: pins 0xF0 with data 0x05 and mask 0x0F become 0xF5.
	// They must be stored before check_pa7 reads them back.
	r->pins_a = uint8_t((r->pins_a & ~mask) | (data & mask));
	r->pins_a_set = 1;
	check_pa7(r);
}

// Returns the latch as written, without the DDRB masking that send applies.
uint8_t riot6532_portb_out_get(running_device *device) { return get_token(device)->orb; }

void riot6532_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(riot_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(riot_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(riot_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6532"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RIOT"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/riot6532.cpp"); break;
	}
}
