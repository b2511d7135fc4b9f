// mc6846.cpp - the MC6846 ROM-I/O-timer's port and timer.
#include "mc6846.h"

#include "chipsave.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Models a chip's port section and its 16-bit down counter behind eight register offsets. The
// counter is not stepped: a running count is kept as a start time and start value, counter_now
// works out the present value from elapsed time, and one emu_timer fires at the time-out. Register
// accesses, pin changes and time-outs all alter the same mc6846_t, then call update_irq and
// update_cto, which drive a line when its level changes. Clearing a flag by reading takes two
// steps, a CSR read that records what it showed and then a port or counter access.
enum : uint8_t
{
	FLAG_TIMER = 0x01,
	FLAG_CP1   = 0x02,
	FLAG_CP2   = 0x04,
};

struct mc6846_t
{
	devcb_resolved_write8     out_port, out_cp1, out_cp2, out_cto;
	devcb_resolved_read8      in_port;
	devcb_resolved_write_line irq_out;
	running_device *          device;
	emu_timer *               timer;
	attoseconds_t             cycle;

	// saved
	uint8_t  pcr, ddr, pdr, tcr;
	// Keeping the two apart lets a flag raised after the CSR read survive the access that clears
	// the ones already shown.
	uint8_t  flags, seen;          // CSR flags; those a CSR read showed
	uint8_t  latched_in, in_latched;
	uint8_t  cp1, cp2_in, cp2_out;
	uint8_t  msb_buf, lsb_read;
	uint16_t latch, held;          // held: the counter while stopped
	// cto is the timer's own output level; cto_pin is the level last sent out, which stays 0 while
	// TCR bit 7 is clear. irq likewise holds the last level sent.
	uint8_t  running, cto, irq, cto_pin;
	int32_t  start_s;              // the counter held start_value at start
	int64_t  start_a;
	uint16_t start_value;
};

mc6846_t *get_token(running_device *device) { return chip_token<mc6846_t>(device); }

// Depends on the current TCR, so an elapsed count must be taken before TCR bit 2 changes.
attoseconds_t timer_cycle(const mc6846_t *c) { return (c->tcr & 0x04) ? c->cycle * 8 : c->cycle; }
bool comparison_mode(const mc6846_t *c) { return (c->tcr & 0x08) != 0; }
// Bit 3 takes precedence: with bits 3 and 5 both set the timer is in a comparison mode, not
// single-shot.
bool single_shot(const mc6846_t *c) { return !comparison_mode(c) && (c->tcr & 0x20); }

// Recomputes the line from flags and enables together, so it must follow a change to either. The
// callback runs on a change of level, not on each new flag.
void update_irq(mc6846_t *c)
{
	uint8_t active = 0;
	if ((c->flags & FLAG_TIMER) && (c->tcr & 0x40))
		active = 1;
	if ((c->flags & FLAG_CP1) && (c->pcr & 0x01))
		active = 1;
	// PCR bit 3 is an interrupt enable just while CP2 is an input; with bit 5 set it selects a
	// level or pulse, so it must not let the flag through.
	if ((c->flags & FLAG_CP2) && (c->pcr & 0x08) && !(c->pcr & 0x20))
		active = 1;
	if (active != c->irq)
	{
		c->irq = active;
		devcb_call_write_line(&c->irq_out, active);
	}
}

// The CTO pin: the timer output while enabled, else low.
void update_cto(mc6846_t *c)
{
	const uint8_t pin = (c->tcr & 0x80) ? c->cto : 0;
	if (pin != c->cto_pin)
	{
		c->cto_pin = pin;
		devcb_call_write8(&c->out_cto, 0, pin);
	}
}

void set_cp2_out(mc6846_t *c, uint8_t level)
{
	if (level != c->cp2_out)
	{
		c->cp2_out = level;
		devcb_call_write8(&c->out_cp2, 0, level);
	}
}

// Pins set as inputs go out as 0. A DDR write needs this as much as a PDR write, since it changes
// which latch bits show.
void send_port(mc6846_t *c) { devcb_call_write8(&c->out_port, 0, uint8_t(c->pdr & c->ddr)); }

attotime start_of(const mc6846_t *c) { return attotime_make(c->start_s, c->start_a); }

// Subtracts the whole clocks elapsed from the start value. Started at 3, it gives 3, 2, 1, 0 for 0
// to 3 elapsed clocks, and the clamp holds it at 0 until the time-out restarts the count.
uint16_t counter_now(const mc6846_t *c)
{
	if (!c->running)
		return c->held;
	const uint64_t e = chip_cycles_between(start_of(c), timer_current_time(c->device->machine), timer_cycle(c));
	return e >= c->start_value ? 0 : uint16_t(c->start_value - e);
}

// Counts from value now; the time-out comes value + 1 clocks later.
void run_from(mc6846_t *c, uint16_t value)
{
	const attotime now = timer_current_time(c->device->machine);
	c->start_s = now.seconds;
	c->start_a = now.attoseconds;
	c->start_value = value;
	c->running = 1;
	// The extra clock is the one spent at 0: a value of 3 times out after 4 clocks, and a value of
	// 0 after 1 instead of at once.
	timer_arm_once(c->timer, chip_cycles_after(attotime_zero, uint64_t(value) + 1, timer_cycle(c)), 0);
}

// Freezes the counter at value and disables the timer, so that a time-out already scheduled cannot
// fire for a stopped count.
void stop_at(mc6846_t *c, uint16_t value)
{
	c->held = value;
	c->running = 0;
	timer_set_enabled(c->timer, 0);
}

// Start of a count from the latch: the preset released or a latch write.
void initialise(mc6846_t *c)
{
	c->flags &= uint8_t(~FLAG_TIMER);
	// Single-shot output is high from here until the time-out; the other modes start low.
	c->cto = single_shot(c) ? 1 : 0;
	if (c->tcr & 0x02)
		stop_at(c, c->latch);    // external clock: nothing drives it
	else
		run_from(c, c->latch);
	update_cto(c);
	update_irq(c);
}

// Reloads from the latch in each mode, so single-shot goes on counting and setting the flag, but
// its output is already low after the first time-out. Comparison modes leave the output level
// alone.
void timeout(running_machine *, void *ptr, int32_t)
{
	mc6846_t *c = static_cast<mc6846_t *>(ptr);
	c->flags |= FLAG_TIMER;
	if (single_shot(c))
		c->cto = 0;
	else if (!comparison_mode(c))
		c->cto ^= 1;
	run_from(c, c->latch);
	update_cto(c);
	update_irq(c);
}

// Mixes latch bits for outputs with pin bits for inputs: DDR 0x0F, PDR 0xA5 and pins 0x3C give
// 0x05 | 0x30 = 0x35. Inputs captured by a CP1 edge serve one read, after which the live pins are
// read again.
uint8_t read_pins(mc6846_t *c)
{
	uint8_t in;
	if (c->in_latched)
	{
		in = c->latched_in;
		c->in_latched = 0;
	}
	else
		in = devcb_call_read8(&c->in_port, 0);
	return uint8_t((c->pdr & c->ddr) | (in & ~c->ddr));
}

// A PDR access: clears the CP flags a CSR read showed; CP2's handshake.
void port_access(mc6846_t *c)
{
	if (c->seen & (FLAG_CP1 | FLAG_CP2))
	{
		c->flags &= uint8_t(~(c->seen & (FLAG_CP1 | FLAG_CP2)));
		c->seen &= uint8_t(~(FLAG_CP1 | FLAG_CP2));
		update_irq(c);
	}
	// Bits 5-4 equal to 10 select the handshake: the access pulls CP2 low, and with bit 3 clear it
	// stays low until the active CP1 edge raises it in mc6846_set_input_cp1.
	if ((c->pcr & 0x30) == 0x20)
	{
		set_cp2_out(c, 0);
		if (c->pcr & 0x08)
			set_cp2_out(c, 1);    // pulse mode: back high at once
	}
}

void write_pcr(mc6846_t *c, uint8_t data)
{
	c->pcr = data;
	if (data & 0x80)
		c->flags &= uint8_t(~(FLAG_CP1 | FLAG_CP2));
	// With bits 5-4 both set CP2 takes the level of bit 3. Choosing the handshake instead puts it
	// at its idle high level, ready for the next port access to pull it low.
	if ((data & 0x30) == 0x30)
		set_cp2_out(c, (data >> 3) & 1);
	else if ((data & 0x30) == 0x20)
		set_cp2_out(c, 1);
	update_irq(c);
}

void write_tcr(mc6846_t *c, uint8_t data)
{
	const uint8_t old = c->tcr;
	// Sampled before TCR is replaced, because counter_now scales elapsed time by the old
	// divide-by-8 setting.
	const uint16_t value = counter_now(c);
	c->tcr = data;
	if (data & 0x01)
	{
		stop_at(c, c->latch);
		c->flags &= uint8_t(~FLAG_TIMER);
		c->cto = 0;
	}
	else if (old & 0x01)
	{
		// Releasing the preset starts a fresh count from the latch; initialise updates both
		// outputs itself, hence the early return.
		initialise(c);
		return;
	}
	else if (data & 0x02)
		stop_at(c, value);
	else if (!c->running || ((old ^ data) & 0x06))
		run_from(c, value);    // a new clock: carry on from the count
	update_cto(c);
	update_irq(c);
}

void mc6846_start(running_device *device)
{
	mc6846_t *c = get_token(device);
	c->device = device;
	if (const mc6846_interface *intf = chip_config<mc6846_interface>(device))
	{
		devcb_resolve_write8(&c->out_port, &intf->out_port_func, device);
		devcb_resolve_write8(&c->out_cp1, &intf->out_cp1_func, device);
		devcb_resolve_write8(&c->out_cp2, &intf->out_cp2_func, device);
		devcb_resolve_read8(&c->in_port, &intf->in_port_func, device);
		devcb_resolve_write8(&c->out_cto, &intf->out_cto_func, device);
		devcb_resolve_write_line(&c->irq_out, &intf->irq_func, device);
	}
	// The length of one undivided clock; a device configured without a clock runs at 1 MHz.
	c->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1000000);
	c->timer = timer_alloc(device->machine, timeout, c, __FILE__, __LINE__, "mc6846_timeout");
	const char *module = "mc6846";
	CHIP_SAVE(device, module, 0, c->pcr);
	CHIP_SAVE(device, module, 0, c->ddr);
	CHIP_SAVE(device, module, 0, c->pdr);
	CHIP_SAVE(device, module, 0, c->tcr);
	CHIP_SAVE(device, module, 0, c->flags);
	CHIP_SAVE(device, module, 0, c->seen);
	CHIP_SAVE(device, module, 0, c->latched_in);
	CHIP_SAVE(device, module, 0, c->in_latched);
	CHIP_SAVE(device, module, 0, c->cp1);
	CHIP_SAVE(device, module, 0, c->cp2_in);
	CHIP_SAVE(device, module, 0, c->cp2_out);
	CHIP_SAVE(device, module, 0, c->msb_buf);
	CHIP_SAVE(device, module, 0, c->lsb_read);
	CHIP_SAVE(device, module, 0, c->latch);
	CHIP_SAVE(device, module, 0, c->held);
	CHIP_SAVE(device, module, 0, c->running);
	CHIP_SAVE(device, module, 0, c->cto);
	CHIP_SAVE(device, module, 0, c->irq);
	CHIP_SAVE(device, module, 0, c->cto_pin);
	CHIP_SAVE(device, module, 0, c->start_s);
	CHIP_SAVE(device, module, 0, c->start_a);
	CHIP_SAVE(device, module, 0, c->start_value);
	// the counter's start is a time: the cycles since it are read against now
	chip_require_time(device->machine, c->start_s, c->start_a, "the mc6846's counter start");
}

void mc6846_reset(running_device *device)
{
	mc6846_t *c = get_token(device);
	c->ddr = c->pdr = 0;
	c->flags = c->seen = 0;
	c->in_latched = 0;
	c->msb_buf = c->lsb_read = 0;
	c->latch = 0xffff;
	c->tcr = 0x01;
	c->cto = 0;
	stop_at(c, 0xffff);
	write_pcr(c, 0x80);
	update_cto(c);
	update_irq(c);
}

} // anonymous namespace

uint8_t mc6846_r(running_device *device, uint32_t offset)
{
	mc6846_t *c = get_token(device);
	switch (offset & 7)
	{
		case 0:
		case 4:
			// Records the flags shown here, which arms the later port access or counter MSB read
			// to clear just those.
			c->seen = c->flags;
			return uint8_t(c->flags | (c->irq << 7));
		case 1: return c->pcr;
		case 2: return c->ddr;
		case 3:
		{
			// The pins are read before port_access, whose CP2 callback could let the outside
			// change them.
			const uint8_t v = read_pins(c);
			port_access(c);
			return v;
		}
		case 5: return c->tcr;
		case 6:
		{
			// One sample supplies both bytes. If the counter is 0x0100 now and 0x00FF by the
			// second read, the program still gets 0x01 and 0x00.
			const uint16_t v = counter_now(c);
			c->lsb_read = uint8_t(v);
			if (c->seen & FLAG_TIMER)
			{
				c->flags &= uint8_t(~FLAG_TIMER);
				c->seen &= uint8_t(~FLAG_TIMER);
				update_irq(c);
			}
			return uint8_t(v >> 8);
		}
		default: return c->lsb_read;
	}
}

void mc6846_w(running_device *device, uint32_t offset, uint8_t data)
{
	mc6846_t *c = get_token(device);
	switch (offset & 7)
	{
		case 1: write_pcr(c, data); break;
		case 2:
			c->ddr = data;
			send_port(c);
			break;
		case 3:
			c->pdr = data;
			send_port(c);
			port_access(c);
			break;
		case 5: write_tcr(c, data); break;
		case 6: c->msb_buf = data; break;
		case 7:
			// The MSB has no effect until this write: 0x12 to offset 6 and then 0x34 here load
			// 0x1234 in one step.
			c->latch = uint16_t((c->msb_buf << 8) | data);
			// Under preset the new latch shows in the counter without starting it. With TCR bit 4
			// set outside the comparison modes, a running count carries on and takes the new latch
			// at its next time-out.
			if (c->tcr & 0x01)
				c->held = c->latch;
			else if (!(c->tcr & 0x10) || comparison_mode(c))
				initialise(c);
			break;
		default: break;    // the CSR is read-only
	}
}

// Reads the live inputs and leaves the captured byte, the flags and CP2 alone, so calling it does
// not disturb the emulated program.
uint8_t mc6846_get_output_port(running_device *device)
{
	mc6846_t *c = get_token(device);
	return uint8_t((c->pdr & c->ddr) | (devcb_call_read8(&c->in_port, 0) & ~c->ddr));
}

void mc6846_set_input_cp1(running_device *device, int level)
{
	mc6846_t *c = get_token(device);
	const uint8_t l = level ? 1 : 0;
	if (l == c->cp1)
		return;
	c->cp1 = l;
	// The new level must equal PCR bit 1 to be the active edge. The level is stored first, so
	// edges are tracked even while the port section is held in reset.
	if (l != ((c->pcr >> 1) & 1) || (c->pcr & 0x80))
		return;
	c->flags |= FLAG_CP1;
	if (c->pcr & 0x04)
	{
		// Captures the pins at the edge, so a later PDR read gets this byte even if the inputs
		// have moved on.
		c->latched_in = devcb_call_read8(&c->in_port, 0);
		c->in_latched = 1;
	}
	if ((c->pcr & 0x38) == 0x20)
		set_cp2_out(c, 1);    // interlocked handshake ends
	update_irq(c);
}

void mc6846_set_input_cp2(running_device *device, int level)
{
	mc6846_t *c = get_token(device);
	const uint8_t l = level ? 1 : 0;
	if (l == c->cp2_in)
		return;
	c->cp2_in = l;
	// Edges count just while CP2 is an input and the port section is out of reset; PCR bit 4 gives
	// the active level.
	if ((c->pcr & 0x20) || (c->pcr & 0x80) || l != ((c->pcr >> 4) & 1))
		return;
	c->flags |= FLAG_CP2;
	update_irq(c);
}

uint16_t mc6846_get_counter(running_device *device) { return counter_now(get_token(device)); }

int mc6846_get_cto(running_device *device) { return get_token(device)->cto_pin; }

void mc6846_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6846_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc6846_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc6846_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Motorola MC6846 programmable timer"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6846"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mc6846.cpp"); break;
	}
}
