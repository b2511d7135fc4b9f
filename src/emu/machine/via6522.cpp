// via6522.cpp - the 6522 VIA.
#include "via6522.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a 6522 VIA: two 8-bit ports with control lines, two timers and a shift register behind
// sixteen registers. A timer's count is normally not stepped; it is kept as a base time plus a
// start value, reads work out the present count from these, and emulator timers mark the expiries.
// Register accesses, pin changes and timer callbacks raise or clear bits in ifr, and update_irq
// turns ifr and ier into the interrupt line. All state sits in one via_t per device, which
// via_start must set up before the other entry points are used.
enum : uint8_t
{
	INT_CA2 = 0x01, INT_CA1 = 0x02, INT_SR = 0x04, INT_CB2 = 0x08, INT_CB1 = 0x10, INT_T2 = 0x20, INT_T1 = 0x40,
	INT_ANY = 0x80
};

struct via_t
{
	devcb_resolved_read8      in_a, in_b;
	devcb_resolved_read_line  in_ca1, in_cb1, in_ca2, in_cb2;
	devcb_resolved_write8     out_a, out_b;
	devcb_resolved_write_line out_ca1, out_cb1, out_ca2, out_cb2, irq;
	running_device *          device;
	emu_timer *               t1_timer;
	emu_timer *               t2_timer;
	emu_timer *               shift_timer;
	// Attoseconds per clock cycle. It is not saved; via_start and via_set_clock derive it from the
	// clock.
	attoseconds_t             cycle;

	// saved
	int32_t  t1_base_s, t2_base_s;
	// The attoseconds part of each base time, which goes with the seconds above: the moment when
	// the counter held t1_n or t2_n.
	int64_t  t1_base_a, t2_base_a;
	// Counts at the base times, not the present ones; count_at takes off the cycles since. In
	// pulse mode t2_n is the live count itself.
	uint16_t t1_n, t2_n;
	// ora to ddrb are registers, ila and ilb the latched port inputs. pins_a holds pushed port A
	// levels and counts only once pins_a_set is 1.
	uint8_t  ora, orb, ddra, ddrb, ila, ilb, pins_a, pins_a_set;
	uint8_t  acr, pcr, ifr, ier, sr;
	uint8_t  t1ll, t1lh, t2ll, t2lh;
	// An armed flag means loaded and not yet expired. pb7 is the level T1 gives PB7 when ACR bit 7
	// is set; shift_count is the number of bits done in the current byte.
	uint8_t  t1_armed, t2_armed, pb7, shift_count, shift_running;
	// ca1 to cb2 are the last input levels, kept to find edges. ca2_out, cb2_out and irq_out are
	// the last levels sent, so that an unchanged level makes no callback.
	uint8_t  ca1, ca2, cb1, cb2, ca2_out, cb1_out, cb2_out, irq_out;
	uint8_t  pb6;   // the PB6 input level, whose falling edges T2 counts
};

via_t *get_token(running_device *device) { return chip_token<via_t>(device); }

// Modes 4 to 7 make the C2 line an output. Below that, bit 1 of the mode picks the rising edge and
// bit 0 the independent kind.
int ca2_mode(const via_t *v) { return (v->pcr >> 1) & 7; }
int cb2_mode(const via_t *v) { return (v->pcr >> 5) & 7; }
int shift_mode(const via_t *v) { return (v->acr >> 2) & 7; }
// C2 modes 001 and 011: port access leaves the C2 flag alone.
bool independent(int mode) { return mode == 1 || mode == 3; }

// IFR bit 7 is never stored on its own account but worked out again from the enabled flags, so
// whatever changes ifr or ier has to end up here. The callback is made only when the level
// changes.
void update_irq(via_t *v)
{
	if (v->ifr & v->ier & 0x7f)
		v->ifr |= INT_ANY;
	else
		v->ifr &= uint8_t(~INT_ANY);
	const uint8_t level = (v->ifr & INT_ANY) != 0;
	if (level != v->irq_out)
	{
		v->irq_out = level;
		devcb_call_write_line(&v->irq, level);
	}
}

void set_flag(via_t *v, uint8_t bits) { v->ifr |= bits; update_irq(v); }
void clear_flag(via_t *v, uint8_t bits) { v->ifr &= uint8_t(~bits); update_irq(v); }

attotime now_of(const via_t *v) { return timer_current_time(v->device->machine); }

// Input bits go out as 1. With ora 0x0F and ddra 0x3C the result is 0x0C | 0xC3 = 0xCF.
uint8_t output_a(const via_t *v) { return uint8_t((v->ora & v->ddra) | ~v->ddra); }
uint8_t output_b(const via_t *v)
{
	// With ACR bit 7 set, T1's level replaces bit 7 whatever orb and ddrb hold.
	uint8_t data = uint8_t((v->orb & v->ddrb) | ~v->ddrb);
	if (v->acr & 0x80)
		data = uint8_t((data & 0x7f) | (v->pb7 << 7));
	return data;
}
void send_a(via_t *v) { devcb_call_write8(&v->out_a, 0, output_a(v)); }
void send_b(via_t *v) { devcb_call_write8(&v->out_b, 0, output_b(v)); }

void set_ca2(via_t *v, uint8_t level)
{
	if (level != v->ca2_out)
	{
		v->ca2_out = level;
		devcb_call_write_line(&v->out_ca2, level);
	}
}
void set_cb2(via_t *v, uint8_t level)
{
	if (level != v->cb2_out)
	{
		v->cb2_out = level;
		devcb_call_write_line(&v->out_cb2, level);
	}
}

// A handshake (mode 100) or pulse (101) on a port access.
void c2_strobe(via_t *v, bool b)
{
	const int mode = b ? cb2_mode(v) : ca2_mode(v);
	if (mode != 4 && mode != 5)
		return;
	// In mode 4 the line stays low until the active C1 edge raises it in c1_edge. In mode 5 it
	// rises again at once, so the pulse takes no emulated time.
	b ? set_cb2(v, 0) : set_ca2(v, 0);
	if (mode == 5)
		b ? set_cb2(v, 1) : set_ca2(v, 1);
}

/* ----- timers ----- */

attotime t1_base(const via_t *v) { return attotime_make(v->t1_base_s, v->t1_base_a); }
attotime t2_base(const via_t *v) { return attotime_make(v->t2_base_s, v->t2_base_a); }

// The subtraction is modulo 65536, as the counter runs on past 0: a count of 5 reads 0xFFFE after
// 7 cycles.
uint16_t count_at(const via_t *v, attotime base, uint16_t n)
{
	return uint16_t(n - chip_cycles_between(base, now_of(v), v->cycle));
}

// Counting PB6 pulses, T2 holds its count in t2_n.
bool t2_counts_pulses(const via_t *v) { return (v->acr & 0x20) != 0; }
uint16_t t2_count(const via_t *v) { return t2_counts_pulses(v) ? v->t2_n : count_at(v, t2_base(v), v->t2_n); }

// N + 1.5 cycles after base.
attotime expiry(const via_t *v, attotime base, uint16_t n)
{
	// The count is widened before 1 is added, so 0xFFFF gives 65536 whole cycles and not 0; the
	// half cycle is added separately.
	return attotime_add(chip_cycles_after(base, uint64_t(n) + 1, v->cycle), attotime_make(0, v->cycle / 2));
}

void arm_at(via_t *v, emu_timer *timer, attotime when)
{
	const attotime now = now_of(v);
	// The timer takes a delay, not a moment. A moment already past becomes a delay of zero, so the
	// expiry still comes.
	timer_arm_once(timer, attotime_compare(when, now) > 0 ? attotime_subtract(when, now) : attotime_zero, 0);
}

// Loads the counter from the latches and schedules one expiry. The base is a parameter because a
// free-run reload starts half a cycle after the callback, not at the present time.
void start_t1(via_t *v, attotime base)
{
	v->t1_base_s = base.seconds;
	v->t1_base_a = base.attoseconds;
	v->t1_n = uint16_t(v->t1ll | (v->t1lh << 8));
	v->t1_armed = 1;
	arm_at(v, v->t1_timer, expiry(v, base, v->t1_n));
}

void t1_callback(running_machine *, void *ptr, int32_t)
{
	via_t *v = get_token(static_cast<running_device *>(ptr));
	if (v->acr & 0x40)
	{
		// free run: reloaded half a cycle later, again after N + 2
		v->pb7 ^= 1;
		// The expiry came at N + 1.5, so this base lies N + 2 after the old one, and the next
		// expiry again N + 1.5 after that. With N = 10, expiries fall at 11.5, 23.5 and 35.5
		// cycles.
		start_t1(v, attotime_add(now_of(v), attotime_make(0, v->cycle / 2)));
	}
	else
	{
		// One-shot: PB7 returns high, ending the low level begun by the write to register 5.
		v->pb7 = 1;
		v->t1_armed = 0;
	}
	if (v->acr & 0x80)
		send_b(v);
	set_flag(v, INT_T1);
}

// A falling PB6 edge while T2 counts pulses: the flag comes when the count
// reaches 0, once per load of the high byte; the count goes on down.
void pb6_edge(via_t *v, uint8_t level)
{
	const bool falling = v->pb6 && !level;
	v->pb6 = level;
	if (!falling || !t2_counts_pulses(v))
		return;
	// Edges count even after the flag has been raised. A load of 3 flags on the third edge; a load
	// of 0 first wraps to 0xFFFF and flags after 65536.
	v->t2_n--;
	if (v->t2_n == 0 && v->t2_armed)
	{
		v->t2_armed = 0;
		set_flag(v, INT_T2);
	}
}

void t2_callback(running_machine *, void *ptr, int32_t)
{
	via_t *v = get_token(static_cast<running_device *>(ptr));
	// Disarming keeps a later ACR write that takes T2 back to cycle counting from scheduling a
	// second expiry for the same load.
	v->t2_armed = 0;
	set_flag(v, INT_T2);
}

/* ----- shift register ----- */

bool shift_out(const via_t *v) { return (shift_mode(v) & 4) != 0; }

// Moves one bit, for the internal clock from shift_callback and for an external one from c1_edge.
// The eighth bit ends the byte and raises the SR flag, except in mode 4, which runs on without a
// flag.
void shift_bit(via_t *v)
{
	if (shift_out(v))
	{
		const uint8_t bit = v->sr >> 7;
		// The bit sent comes back in at the bottom, so after eight shifts sr holds its first value
		// again, and mode 4 repeats the same byte.
		v->sr = uint8_t((v->sr << 1) | bit);
		set_cb2(v, bit);
	}
	else
	{
		// Without a read routine the level last pushed through via_cb2_w is the data bit.
		const uint8_t bit = v->in_cb2.read != nullptr ? uint8_t(devcb_call_read_line(&v->in_cb2) != 0) : v->cb2;
		v->sr = uint8_t((v->sr << 1) | bit);
	}
	if (++v->shift_count == 8)
	{
		v->shift_count = 0;
		if (shift_mode(v) != 4)
		{
			v->shift_running = 0;
			timer_set_enabled(v->shift_timer, 0);
			set_flag(v, INT_SR);
		}
	}
}

void shift_callback(running_machine *, void *ptr, int32_t)
{
	via_t *v = get_token(static_cast<running_device *>(ptr));
	// the internal clock: one CB1 pulse per bit
	v->cb1_out = 0;
	// The bit is shifted between the two CB1 levels, so an output bit is already on CB2 when CB1
	// rises.
	devcb_call_write_line(&v->out_cb1, 0);
	shift_bit(v);
	v->cb1_out = 1;
	devcb_call_write_line(&v->out_cb1, 1);
}

// Begins a new byte on a read or write of register 10, dropping any bits already counted. Modes 3
// and 7 get no timer but are marked as running, since c1_edge clocks them; mode 0 stops the
// shifting.
void start_shift(via_t *v)
{
	const int mode = shift_mode(v);
	clear_flag(v, INT_SR);
	v->shift_count = 0;
	v->shift_running = mode != 0;
	if (mode == 0 || mode == 3 || mode == 7)
	{
		timer_set_enabled(v->shift_timer, 0);
		return;
	}
	// A T2 latch low of 0x10 gives 2 * 18 = 36 cycles a bit, or 288 for a byte. The latch is read
	// here, so a later write to it leaves a running shift at its old rate.
	const uint64_t cycles = (mode == 2 || mode == 6) ? 2 : 2 * (uint64_t(v->t2ll) + 2);
	const attotime period = chip_cycles_after(attotime_zero, cycles, v->cycle);
	timer_arm(v->shift_timer, period, 0, period);
}

/* ----- ports ----- */

uint8_t input_a(via_t *v)
{
	if (v->acr & 0x01)
		return v->ila;
	if (v->in_a.read != nullptr)
		return devcb_call_read8(&v->in_a, 0);
	return v->pins_a_set ? v->pins_a : 0;
}

// While latching is off each read also refreshes ilb; while it is on, the value from the last
// active CB1 edge or via_portb_w is returned.
uint8_t input_b(via_t *v)
{
	if (!(v->acr & 0x02))
		v->ilb = devcb_call_read8(&v->in_b, 0);
	return v->ilb;
}

uint8_t read_port_a(via_t *v, bool handshake)
{
	// Sampled before the flags are cleared and CA2 is strobed, since either may call out and the
	// other side may then change its data. Output bits read back from ora, not from the pins.
	const uint8_t data = uint8_t((v->ora & v->ddra) | (input_a(v) & ~v->ddra));
	if (handshake)
	{
		clear_flag(v, uint8_t(INT_CA1 | (independent(ca2_mode(v)) ? 0 : INT_CA2)));
		c2_strobe(v, false);
	}
	return data;
}

void via_start(running_device *device)
{
	via_t *v = get_token(device);
	// Needed before any timing, because now_of reaches the machine through this pointer.
	v->device = device;
	if (const via6522_interface *intf = chip_config<via6522_interface>(device))
	{
		devcb_resolve_read8(&v->in_a, &intf->in_a_func, device);
		devcb_resolve_read8(&v->in_b, &intf->in_b_func, device);
		devcb_resolve_read_line(&v->in_ca1, &intf->in_ca1_func, device);
		devcb_resolve_read_line(&v->in_cb1, &intf->in_cb1_func, device);
		devcb_resolve_read_line(&v->in_ca2, &intf->in_ca2_func, device);
		devcb_resolve_read_line(&v->in_cb2, &intf->in_cb2_func, device);
		devcb_resolve_write8(&v->out_a, &intf->out_a_func, device);
		devcb_resolve_write8(&v->out_b, &intf->out_b_func, device);
		devcb_resolve_write_line(&v->out_ca1, &intf->out_ca1_func, device);
		devcb_resolve_write_line(&v->out_cb1, &intf->out_cb1_func, device);
		devcb_resolve_write_line(&v->out_ca2, &intf->out_ca2_func, device);
		devcb_resolve_write_line(&v->out_cb2, &intf->out_cb2_func, device);
		devcb_resolve_write_line(&v->irq, &intf->irq_func, device);
	}
	uint32_t clock = device->clock;
	// The first CPU's clock stands in for a clock of 0; if that is 0 too, the chip runs at 1 MHz.
	if (clock == 0 && device->machine->firstcpu != nullptr)
		clock = device->machine->firstcpu->clock;
	v->cycle = chip_cycle_attos(clock != 0 ? clock : 1000000);
	v->t1_timer = timer_alloc(device->machine, t1_callback, device, __FILE__, __LINE__, "t1_callback");
	v->t2_timer = timer_alloc(device->machine, t2_callback, device, __FILE__, __LINE__, "t2_callback");
	v->shift_timer = timer_alloc(device->machine, shift_callback, device, __FILE__, __LINE__, "shift_callback");

	const char *module = "6522 VIA";
	CHIP_SAVE(device, module, 0, v->t1_base_s);
	CHIP_SAVE(device, module, 0, v->t1_base_a);
	CHIP_SAVE(device, module, 0, v->t2_base_s);
	CHIP_SAVE(device, module, 0, v->t2_base_a);
	CHIP_SAVE(device, module, 0, v->t1_n);
	CHIP_SAVE(device, module, 0, v->t2_n);
	CHIP_SAVE(device, module, 0, v->ora);
	CHIP_SAVE(device, module, 0, v->orb);
	CHIP_SAVE(device, module, 0, v->ddra);
	CHIP_SAVE(device, module, 0, v->ddrb);
	CHIP_SAVE(device, module, 0, v->ila);
	CHIP_SAVE(device, module, 0, v->ilb);
	CHIP_SAVE(device, module, 0, v->pins_a);
	CHIP_SAVE(device, module, 0, v->pins_a_set);
	CHIP_SAVE(device, module, 0, v->acr);
	CHIP_SAVE(device, module, 0, v->pcr);
	CHIP_SAVE(device, module, 0, v->ifr);
	CHIP_SAVE(device, module, 0, v->ier);
	CHIP_SAVE(device, module, 0, v->sr);
	CHIP_SAVE(device, module, 0, v->t1ll);
	CHIP_SAVE(device, module, 0, v->t1lh);
	CHIP_SAVE(device, module, 0, v->t2ll);
	CHIP_SAVE(device, module, 0, v->t2lh);
	CHIP_SAVE(device, module, 0, v->t1_armed);
	CHIP_SAVE(device, module, 0, v->t2_armed);
	CHIP_SAVE(device, module, 0, v->pb7);
	CHIP_SAVE(device, module, 0, v->shift_count);
	CHIP_SAVE(device, module, 0, v->shift_running);
	CHIP_SAVE(device, module, 0, v->ca1);
	CHIP_SAVE(device, module, 0, v->ca2);
	CHIP_SAVE(device, module, 0, v->cb1);
	CHIP_SAVE(device, module, 0, v->cb2);
	CHIP_SAVE(device, module, 0, v->ca2_out);
	CHIP_SAVE(device, module, 0, v->cb1_out);
	CHIP_SAVE(device, module, 0, v->cb2_out);
	CHIP_SAVE(device, module, 0, v->irq_out);
	CHIP_SAVE(device, module, 0, v->pb6);
	chip_require_time(device->machine, v->t1_base_s, v->t1_base_a, "the via6522's timer 1 start");
	chip_require_time(device->machine, v->t2_base_s, v->t2_base_a, "the via6522's timer 2 start");
	// shift_bit tests for exactly 8, so a count of 8 or more would miss the test and go on until
	// the byte wrapped.
	state_require_index(device->machine, v->shift_count, 8, "the via6522's shift count");
}

// Clears the registers and stops the timers, but leaves the timer latches, t1_n, t2_n and the
// pushed port A pins as they are. With new base times the counters run down from those old counts.
void via_reset(running_device *device)
{
	via_t *v = get_token(device);
	v->ora = v->orb = v->ddra = v->ddrb = v->ila = v->ilb = 0;
	v->acr = v->pcr = v->ifr = v->ier = v->sr = 0;
	v->t1_armed = v->t2_armed = v->shift_count = v->shift_running = 0;
	// Inputs are taken as high, so a first pushed 1 is no edge, while a first 0 is a falling one.
	v->pb7 = v->pb6 = 1;
	v->ca1 = v->ca2 = v->cb1 = v->cb2 = 1;
	v->ca2_out = v->cb1_out = v->cb2_out = 1;
	const attotime now = timer_current_time(device->machine);
	v->t1_base_s = v->t2_base_s = now.seconds;
	v->t1_base_a = v->t2_base_a = now.attoseconds;
	timer_set_enabled(v->t1_timer, 0);
	timer_set_enabled(v->t2_timer, 0);
	timer_set_enabled(v->shift_timer, 0);
	// irq_out still holds the level before the reset, so a raised interrupt line is dropped here.
	update_irq(v);
}

// Handles a CA1 or CB1 level. The external shift clock is served before the active-edge test,
// because it uses a fixed edge that does not depend on the PCR.
void c1_edge(running_device *device, bool b, int level)
{
	via_t *v = get_token(device);
	uint8_t &line = b ? v->cb1 : v->ca1;
	const uint8_t l = level != 0;
	if (l == line)
		return;
	line = l;
	const bool rising_active = (v->pcr & (b ? 0x10 : 0x01)) != 0;
	if (b && (shift_mode(v) == 3 || shift_mode(v) == 7) && v->shift_running)
	{
		// the external shift clock: in on the rising edge, out on the falling
		if ((shift_mode(v) == 3) == (l == 1))
			shift_bit(v);
	}
	if (l != uint8_t(rising_active))
		return;
	if (b)
	{
		if (v->acr & 0x02)
			v->ilb = devcb_call_read8(&v->in_b, 0);
		if (cb2_mode(v) == 4)
			set_cb2(v, 1);
		// The flag comes last, so that an interrupt handler run from it finds the port latched and
		// CB2 already raised.
		set_flag(v, INT_CB1);
	}
	else
	{
		if (v->acr & 0x01)
		{
			// With the latch bit set input_a would return the old ila, so the bit is taken out for
			// the moment of reading the live pins.
			v->acr &= uint8_t(~0x01);
			v->ila = input_a(v);
			v->acr |= 0x01;
		}
		if (ca2_mode(v) == 4)
			set_ca2(v, 1);
		set_flag(v, INT_CA1);
	}
}

void c2_edge(running_device *device, bool b, int level)
{
	via_t *v = get_token(device);
	uint8_t &line = b ? v->cb2 : v->ca2;
	const uint8_t l = level != 0;
	if (l == line)
		return;
	// The level is kept even while the line is an output, so a later switch to input compares with
	// the true level.
	line = l;
	const int mode = b ? cb2_mode(v) : ca2_mode(v);
	if (mode & 4)
		return;   // an output
	if (l == ((mode & 2) ? 1 : 0))
		set_flag(v, b ? INT_CB2 : INT_CA2);
}

} // anonymous namespace

void via_set_clock(running_device *device, uint32_t clock)
{
	via_t *v = get_token(device);
	device_change_clock(device, clock);
	// the counts so far at the old rate, then on from now at the new one
	const attotime now = now_of(v);
	// Both counts must be taken before cycle changes; otherwise the time already passed would be
	// converted at the new rate.
	const uint16_t c1 = count_at(v, t1_base(v), v->t1_n);
	const uint16_t c2 = t2_count(v);
	v->cycle = chip_cycle_attos(clock != 0 ? clock : 1000000);
	v->t1_base_s = now.seconds;
	v->t1_base_a = now.attoseconds;
	v->t1_n = c1;
	if (timer_is_enabled(v->t1_timer))
		arm_at(v, v->t1_timer, expiry(v, now, c1));
	// A pulse-counting T2 does not depend on the clock, so its count stays as it is.
	if (!t2_counts_pulses(v))
	{
		v->t2_base_s = now.seconds;
		v->t2_base_a = now.attoseconds;
		v->t2_n = c2;
		if (timer_is_enabled(v->t2_timer))
			arm_at(v, v->t2_timer, expiry(v, now, c2));
	}
	if (timer_is_enabled(v->shift_timer))
	{
		const int mode = shift_mode(v);
		const uint64_t cycles = (mode == 2 || mode == 6) ? 2 : 2 * (uint64_t(v->t2ll) + 2);
		const attotime period = chip_cycles_after(attotime_zero, cycles, v->cycle);
		// The bit under way starts its period afresh at the new rate.
		timer_arm(v->shift_timer, period, 0, period);
	}
}

uint8_t via_r(running_device *device, uint32_t offset)
{
	via_t *v = get_token(device);
	switch (offset & 0x0f)
	{
		case 0:
		{
			const uint8_t data = uint8_t((output_b(v) & v->ddrb) | (input_b(v) & ~v->ddrb));
			clear_flag(v, uint8_t(INT_CB1 | (independent(cb2_mode(v)) ? 0 : INT_CB2)));
			return data;
		}
		case 1: return read_port_a(v, true);
		case 2: return v->ddrb;
		case 3: return v->ddra;
		case 4: clear_flag(v, INT_T1); return uint8_t(count_at(v, t1_base(v), v->t1_n));
		case 5: return uint8_t(count_at(v, t1_base(v), v->t1_n) >> 8);
		case 6: return v->t1ll;
		case 7: return v->t1lh;
		case 8: clear_flag(v, INT_T2); return uint8_t(t2_count(v));
		case 9: return uint8_t(t2_count(v) >> 8);
		// start_shift leaves sr alone, so the value returned is the byte from before the new
		// shift.
		case 10: start_shift(v); return v->sr;
		case 11: return v->acr;
		case 12: return v->pcr;
		case 13: return v->ifr;
		case 14: return v->ier | 0x80;
		default: return read_port_a(v, false);
	}
}

void via_w(running_device *device, uint32_t offset, uint8_t data)
{
	via_t *v = get_token(device);
	switch (offset & 0x0f)
	{
		case 0:
			v->orb = data;
			// With all bits as inputs a change of orb does not alter what output_b gives. The data
			// goes out before CB2 is strobed, so that it is there when the line falls.
			if (v->ddrb != 0)
				send_b(v);
			clear_flag(v, uint8_t(INT_CB1 | (independent(cb2_mode(v)) ? 0 : INT_CB2)));
			c2_strobe(v, true);
			break;
		case 1:
		case 15:
			v->ora = data;
			if (v->ddra != 0)
				send_a(v);
			if ((offset & 0x0f) == 1)
			{
				clear_flag(v, uint8_t(INT_CA1 | (independent(ca2_mode(v)) ? 0 : INT_CA2)));
				c2_strobe(v, false);
			}
			break;
		case 2:
			if (data != v->ddrb) { v->ddrb = data; send_b(v); }
			break;
		case 3:
			if (data != v->ddra) { v->ddra = data; send_a(v); }
			break;
		case 4:
		case 6:
			v->t1ll = data;
			break;
		case 5:
			v->t1lh = data;
			clear_flag(v, INT_T1);
			// PB7 goes low for the length of the count; t1_callback raises or toggles it.
			v->pb7 = 0;
			if (v->acr & 0x80)
				send_b(v);
			start_t1(v, now_of(v));
			break;
		case 7:
			// The latch alone changes. A running count goes on, and the new value is used at the
			// next reload.
			v->t1lh = data;
			clear_flag(v, INT_T1);
			break;
		case 8:
			v->t2ll = data;
			break;
		case 9:
		{
			v->t2lh = data;
			clear_flag(v, INT_T2);
			const attotime now = now_of(v);
			v->t2_base_s = now.seconds;
			v->t2_base_a = now.attoseconds;
			v->t2_n = uint16_t(v->t2ll | (v->t2lh << 8));
			// Armed in pulse mode as well, where pb6_edge rather than the timer looks for the end
			// of the count.
			v->t2_armed = 1;
			if (!t2_counts_pulses(v))
				arm_at(v, v->t2_timer, expiry(v, now, v->t2_n));
			break;
		}
		case 10:
			v->sr = data;
			start_shift(v);
			break;
		case 11:
		{
			const uint8_t old = v->acr;
			if ((old ^ data) & 0x20)
			{
				// T2 changes its clock: it goes on from the count it has
				const attotime now = now_of(v);
				// t2_count picks its method from acr, so this must run before acr takes the new
				// value.
				v->t2_n = t2_count(v);
				v->t2_base_s = now.seconds;
				v->t2_base_a = now.attoseconds;
				if (data & 0x20)
					timer_set_enabled(v->t2_timer, 0);
				else if (v->t2_armed)
					arm_at(v, v->t2_timer, expiry(v, now, v->t2_n));
			}
			v->acr = data;
			if ((old ^ data) & 0x80)
				send_b(v);
			if (!(data & 0x40) && (old & 0x40) && !v->t1_armed)
				timer_set_enabled(v->t1_timer, 0);
			break;
		}
		case 12:
			v->pcr = data;
			// Modes 6 and 7 drive the level in the mode's lowest bit; 4 and 5 idle high until a
			// port access.
			if ((ca2_mode(v) & 6) == 6)
				set_ca2(v, ca2_mode(v) & 1);
			else if (ca2_mode(v) & 4)
				set_ca2(v, 1);
			// As for CA2, but in modes 4 and 5 a shift-out mode keeps CB2, so its last data bit is
			// not overwritten.
			if ((cb2_mode(v) & 6) == 6)
				set_cb2(v, cb2_mode(v) & 1);
			else if ((cb2_mode(v) & 4) && !shift_out(v))
				set_cb2(v, 1);
			break;
		case 13:
			clear_flag(v, data & 0x7f);
			break;
		default:
			// 0xC0 enables the T1 interrupt and 0x40 disables it. A flag already set can move the
			// interrupt line at once, hence the update_irq after it.
			if (data & 0x80)
				v->ier |= data & 0x7f;
			else
				v->ier &= uint8_t(~(data & 0x7f));
			update_irq(v);
			break;
	}
}

void via_ca1_w(running_device *device, int level) { c1_edge(device, false, level); }
void via_cb1_w(running_device *device, int level) { c1_edge(device, true, level); }
void via_ca2_w(running_device *device, int level) { c2_edge(device, false, level); }
void via_cb2_w(running_device *device, int level) { c2_edge(device, true, level); }
// This form looks at bit 0 only, so 0x02 is low here but high in the int form.
void via_ca1_w(running_device *device, uint32_t, uint8_t level) { c1_edge(device, false, level & 1); }
void via_cb1_w(running_device *device, uint32_t, uint8_t level) { c1_edge(device, true, level & 1); }
void via_ca2_w(running_device *device, uint32_t, uint8_t level) { c2_edge(device, false, level & 1); }
void via_cb2_w(running_device *device, uint32_t, uint8_t level) { c2_edge(device, true, level & 1); }

void via_pb6_w(running_device *device, int level) { pb6_edge(get_token(device), level != 0); }

void via_porta_w(running_device *device, uint32_t, uint8_t data)
{
	via_t *v = get_token(device);
	// No edge or flag arises here; the value waits for a read or a CA1 latch, and is used only if
	// there is no read routine.
	v->pins_a = data;
	v->pins_a_set = 1;
}

// With latching off the next port B read overwrites this value, and with it on an active CB1 edge
// does.
void via_portb_w(running_device *device, uint32_t, uint8_t data) { get_token(device)->ilb = data; }

// The token size reported here is the room get_token's via_t needs; start and reset are handed
// over as generic function pointers.
void via6522_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(via_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(via_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(via_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6522 VIA"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6522 VIA"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/via6522.cpp"); break;
	}
}
