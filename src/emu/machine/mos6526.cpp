// mos6526.cpp - the 6526 CIA.
#include "mos6526.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The low five bits are sources kept in icr and enabled in mask. ICR_IR is never stored; the
// register read adds it from the interrupt line.
enum : uint8_t { ICR_TA = 0x01, ICR_TB = 0x02, ICR_ALARM = 0x04, ICR_SP = 0x08, ICR_FLAG = 0x10, ICR_IR = 0x80 };
// These bits mean the same in both control registers. CR_LOAD is a strobe: write_cr acts on it and
// strips it, so it never reads back.
enum : uint8_t { CR_START = 0x01, CR_PBON = 0x02, CR_TOGGLE = 0x04, CR_ONESHOT = 0x08, CR_LOAD = 0x10 };
enum : uint8_t { CRA_CNT = 0x20, CRA_SPOUT = 0x40, CRA_TOD50 = 0x80, CRB_ALARM = 0x80 };

// The timer B input modes (CRB bits 6-5).
enum { TB_PHI2 = 0, TB_CNT = 1, TB_TA = 2, TB_TA_CNT = 3 };

// One interval timer. While it counts the chip's clock, count is the value at the base time and
// the present value is worked out from the time passed; otherwise count is itself the present
// value. Code that changes cr, count or the cycle length must therefore settle or rebase first and
// call rearm afterwards.
struct cia_timer
{
	emu_timer *timer;
	// saved
	int32_t  base_s;
	int64_t  base_a;   // when count was true, for a timer counting phi2
	uint16_t latch, count;
	uint8_t  cr;
	uint8_t  out;      // the PB6/PB7 level
};

// The whole chip's state. Register accesses, input lines and emulator timers all change it, and
// the interrupt sources meet in set_flag, which drives the interrupt line through update_irq.
// Fields outside the saved group come from the configuration or are set up at start.
struct cia_t
{
	devcb_resolved_write_line out_irq, out_pc, out_cnt, out_sp;
	devcb_resolved_read8      in_pa, in_pb;
	devcb_resolved_write8     out_pa, out_pb;
	running_device *          device;
	emu_timer *               tod_timer;
	attoseconds_t             cycle;
	cia_timer                 t[2];

	// saved
	uint8_t pra, prb, ddra, ddrb;
	// icr gathers flags whether or not mask enables them; irq_out is the level last sent, 1 for an
	// active interrupt.
	uint8_t icr, mask, irq_out;
	uint8_t sdr, shift, shift_bits, shift_active, shift_pending;
	uint8_t cnt_in, sp_in, flag_in, cnt_out, sp_out;
	// BCD digits on the 6526, with PM in bit 7 of the hours. The binary counter uses the first
	// three bytes, lowest first.
	uint8_t tod[4], alarm[4], latched[4];   // tenths, seconds, minutes, hours
	uint8_t tod_latched, tod_stopped, tod_div;
	uint8_t tod_self;   // the chip pulses its own TOD pin
	uint8_t tod_direct; // each pulse is a tenth (8520, or a rate other than 50/60)
	uint8_t binary;     // 8520: a 24-bit binary TOD counter
	uint8_t port_mask[2];
	// A fast self-clocked 8520 counts its TOD from the time instead of a
	// timer a pulse: tod holds the count at tod_base, the timer waits for
	// the alarm.
	uint8_t       tod_counted;
	attoseconds_t tod_cycle;
	int32_t       tod_base_s;   // saved when counted
	int64_t       tod_base_a;
};

cia_t *get_token(running_device *device) { return chip_token<cia_t>(device); }

attotime now_of(const cia_t *c) { return timer_current_time(c->device->machine); }

// Recomputes the line from icr and mask and calls out on a change alone. It must follow any change
// to either: enabling a source whose flag is already set raises the interrupt at once.
void update_irq(cia_t *c)
{
	const uint8_t level = (c->icr & c->mask) != 0;
	if (level != c->irq_out)
	{
		c->irq_out = level;
		devcb_call_write_line(&c->out_irq, level);
	}
}

void set_flag(cia_t *c, uint8_t bits)
{
	c->icr |= bits;
	update_irq(c);
}

/* ----- ports ----- */

uint8_t port_b_value(const cia_t *c, uint8_t pins)
{
	// Output bits come from the latch, input bits from the pins. A timer with CR_PBON then takes
	// over its bit, PB6 for timer A and PB7 for timer B, whatever the direction register says.
	uint8_t data = uint8_t((c->prb & c->ddrb) | (pins & ~c->ddrb));
	for (int i = 0; i < 2; i++)
		if (c->t[i].cr & CR_PBON)
			data = uint8_t((data & ~(0x40 << i)) | (c->t[i].out << (6 + i)));
	return data;
}

// Pins set as inputs are sent out as 1.
void send_a(cia_t *c) { devcb_call_write8(&c->out_pa, 0, uint8_t((c->pra & c->ddra) | ~c->ddra)); }
void send_b(cia_t *c) { devcb_call_write8(&c->out_pb, 0, port_b_value(c, 0xff)); }

void pulse_pc(cia_t *c)
{
	devcb_call_write_line(&c->out_pc, 0);
	devcb_call_write_line(&c->out_pc, 1);
}

// An unconnected port reads as all ones.
uint8_t input(const devcb_resolved_read8 *in) { return in->read != nullptr ? devcb_call_read8(in, 0) : 0xff; }

/* ----- timers ----- */

attotime base_of(const cia_timer *t) { return attotime_make(t->base_s, t->base_a); }
void set_base(cia_timer *t, attotime when)
{
	t->base_s = when.seconds;
	t->base_a = when.attoseconds;
}

// Counting the chip's clock, rather than events.
bool clocked(int which, const cia_timer *t)
{
	if (!(t->cr & CR_START))
		return false;
	// Timer B has a two-bit mode: control value 0x41 gives (0x41 >> 5) & 3 = 2, so it counts timer
	// A's underflows and not the clock.
	return which == 0 ? !(t->cr & CRA_CNT) : ((t->cr >> 5) & 3) == TB_PHI2;
}

// Works out the present count without changing state. The underflow comes one cycle after the
// count reaches 0, so a count of 3 reads 3, 2, 1, 0 and the result is held at 0 until the callback
// reloads it.
uint16_t count_now(const cia_t *c, int which)
{
	const cia_timer *t = &c->t[which];
	if (!clocked(which, t))
		return t->count;
	const uint64_t elapsed = chip_cycles_between(base_of(t), now_of(c), c->cycle);
	return elapsed >= t->count ? 0 : uint16_t(t->count - elapsed);
}

// Brings count and base up to now, keeping the phase of the clock.
void settle(cia_t *c, int which)
{
	cia_timer *t = &c->t[which];
	if (!clocked(which, t))
		return;
	// Elapsed cycles are capped at the count, so an underflow that is due but not yet handled
	// stays due at the same moment. The base moves by whole cycles and not to the present time;
	// otherwise each call would lose part of a cycle.
	uint64_t elapsed = chip_cycles_between(base_of(t), now_of(c), c->cycle);
	if (elapsed > t->count)
		elapsed = t->count;
	set_base(t, chip_cycles_after(base_of(t), elapsed, c->cycle));
	t->count = uint16_t(t->count - elapsed);
}

// Sets the emulator timer for the next underflow, or disables it for a timer that is stopped or
// counts events. Count and base must already agree.
void rearm(cia_t *c, int which)
{
	cia_timer *t = &c->t[which];
	if (!clocked(which, t))
	{
		timer_set_enabled(t->timer, 0);
		return;
	}
	// The extra cycle is the step from 0 to the reload: a count of 3 underflows after 4 cycles.
	const attotime when = chip_cycles_after(base_of(t), uint64_t(t->count) + 1, c->cycle);
	const attotime now = now_of(c);
	// A moment already past fires at once. The parameter tells timer_callback which timer it is.
	timer_arm_once(t->timer, attotime_compare(when, now) > 0 ? attotime_subtract(when, now) : attotime_zero, which);
}

// Restarts the count from the latch at the present time; the caller has to rearm.
void load(cia_t *c, int which)
{
	cia_timer *t = &c->t[which];
	t->count = t->latch;
	set_base(t, now_of(c));
}

// Declared early because the two call each other: timer A's underflow can count timer B, whose own
// underflow goes no further.
void timer_event(cia_t *c, int which);

// Timer A's underflows clock the serial output.
void shift_out_step(cia_t *c)
{
	if (!c->shift_active)
		return;
	// A bit takes two underflows: the first drops CNT and puts out the top bit, the second raises
	// CNT and counts the bit. A byte therefore takes 16 underflows, highest bit first.
	if (c->cnt_out)
	{
		c->cnt_out = 0;
		devcb_call_write_line(&c->out_cnt, 0);
		c->sp_out = c->shift >> 7;
		c->shift = uint8_t(c->shift << 1);
		devcb_call_write_line(&c->out_sp, c->sp_out);
		return;
	}
	c->cnt_out = 1;
	devcb_call_write_line(&c->out_cnt, 1);
	if (++c->shift_bits < 8)
		return;
	c->shift_bits = 0;
	// A byte written during the transfer follows without a gap; with none waiting the shifter
	// stops with CNT high. The serial flag is set in both cases.
	if (c->shift_pending)
	{
		c->shift = c->sdr;
		c->shift_pending = 0;
	}
	else
		c->shift_active = 0;
	set_flag(c, ICR_SP);
}

// An underflow at time when (the reload, for a clocked timer).
void underflow(cia_t *c, int which, attotime when)
{
	cia_timer *t = &c->t[which];
	t->count = t->latch;
	// Reloading from the underflow's own time keeps late callbacks from stretching the period.
	set_base(t, when);
	// Start has to be cleared before rearm, which then disables a one-shot timer.
	if (t->cr & CR_ONESHOT)
		t->cr &= uint8_t(~CR_START);
	rearm(c, which);

	if (t->cr & CR_PBON)
	{
		if (t->cr & CR_TOGGLE)
		{
			// Toggle mode flips the pin at each underflow; otherwise the pin goes high and low
			// again as two port writes at the same emulated time.
			t->out ^= 1;
			send_b(c);
		}
		else
		{
			t->out = 1;
			send_b(c);
			t->out = 0;
			send_b(c);
		}
	}
	set_flag(c, which == 0 ? ICR_TA : ICR_TB);

	if (which == 0)
	{
		if (c->t[0].cr & CRA_SPOUT)
			shift_out_step(c);
		const int mode = (c->t[1].cr >> 5) & 3;
		// Timer B counts here in its two cascade modes, the second of them needing CNT high at
		// this moment.
		if ((c->t[1].cr & CR_START) && (mode == TB_TA || (mode == TB_TA_CNT && c->cnt_in)))
			timer_event(c, 1);
	}
}

// One count of a timer counting CNT edges or timer A's underflows.
void timer_event(cia_t *c, int which)
{
	// Zero is a counted state: from 2, two events bring the count to 0 and the third underflows.
	cia_timer *t = &c->t[which];
	if (t->count == 0)
		underflow(c, which, now_of(c));
	else
		t->count--;
}

void timer_callback(running_machine *, void *ptr, int32_t which)
{
	cia_t *c = get_token(static_cast<running_device *>(ptr));
	cia_timer *t = &c->t[which];
	// The underflow's time is worked out again from base and count, as rearm did, so it doesn't
	// depend on when the callback runs.
	underflow(c, which, chip_cycles_after(base_of(t), uint64_t(t->count) + 1, c->cycle));
}

// The high byte completes the latch: 0x12 over 0x0034 gives 0x1234. In one-shot mode the write
// loads the count and starts the timer; a stopped continuous timer is loaded but not started; a
// running continuous timer keeps its count and takes the new latch at its next underflow.
void write_latch_high(cia_t *c, int which, uint8_t data)
{
	cia_timer *t = &c->t[which];
	settle(c, which);
	t->latch = uint16_t((t->latch & 0x00ff) | (data << 8));
	if (t->cr & CR_ONESHOT)
	{
		load(c, which);
		if (!(t->cr & CR_START))
		{
			t->cr |= CR_START;
			t->out = (t->cr & CR_TOGGLE) != 0;
		}
	}
	else if (!(t->cr & CR_START))
		load(c, which);
	rearm(c, which);
}

void write_cr(cia_t *c, int which, uint8_t data)
{
	cia_timer *t = &c->t[which];
	// Must run while the old control value is in place, since that decides whether time has been
	// counting. Stopping the timer then leaves the right count behind.
	settle(c, which);
	const uint8_t old = t->cr;
	const bool was_clocked = clocked(which, t);
	t->cr = uint8_t(data & ~CR_LOAD);
	// The strobe loads the count whether the timer is running or stopped.
	if (data & CR_LOAD)
		load(c, which);
	else if (clocked(which, t) && !was_clocked)
		set_base(t, now_of(c));   // the clock starts now
	if ((data & CR_START) && !(old & CR_START))
		t->out = (t->cr & CR_TOGGLE) != 0;   // the toggle output starts high
	rearm(c, which);
	// The old value matters too: when the timer lets go of its pin, the port has to be sent again
	// with the latch's bit.
	if ((old | t->cr) & CR_PBON)
		send_b(c);
	// A byte being shifted or waiting is dropped, and CNT goes back to its high resting level.
	if (which == 0 && ((old ^ data) & CRA_SPOUT))
	{
		// the serial port changes direction: the shifter starts again
		c->shift_bits = c->shift_active = c->shift_pending = 0;
		if (!c->cnt_out)
		{
			c->cnt_out = 1;
			devcb_call_write_line(&c->out_cnt, 1);
		}
	}
}

/* ----- time of day ----- */

uint8_t bcd_inc(uint8_t v) { return (v & 0x0f) >= 9 ? uint8_t((v & 0xf0) + 0x10) : uint8_t(v + 1); }

// Advances the time by one count and raises the alarm on an exact match. The comparison is made
// after a count, so writing an alarm equal to the present time does not raise it.
void tod_tick(cia_t *c)
{
	uint8_t *tod = c->tod;
	if (c->binary)
	{
		// A higher byte is touched when the one below wraps to 0: ff ff 00, lowest first, becomes
		// 00 00 01.
		if (++tod[0] == 0 && ++tod[1] == 0)
			++tod[2];
		if (std::memcmp(c->tod, c->alarm, 3) == 0)
			set_flag(c, ICR_ALARM);
		return;
	}
	// bcd_inc turns 0x09 into 0x10 and 0x59 into 0x60, which are the values tested here for a
	// carry.
	tod[0] = bcd_inc(tod[0]);
	if (tod[0] >= 0x10)
	{
		tod[0] = 0;
		tod[1] = bcd_inc(tod[1]);
		if (tod[1] >= 0x60)
		{
			tod[1] = 0;
			tod[2] = bcd_inc(tod[2]);
			if (tod[2] >= 0x60)
			{
				tod[2] = 0;
				// The half of the day changes on going from 11 to 12, not from 12 to 1: 0x11
				// becomes 0x92, and 0x92 becomes 0x81.
				const uint8_t pm = tod[3] & 0x80, hour = tod[3] & 0x1f;
				if (hour == 0x12)
					tod[3] = uint8_t(pm | 0x01);
				else if (hour == 0x11)
					tod[3] = uint8_t((pm ^ 0x80) | 0x12);
				else
					tod[3] = uint8_t(pm | bcd_inc(hour));
			}
		}
	}
	if (std::memcmp(c->tod, c->alarm, sizeof(c->tod)) == 0)
		set_flag(c, ICR_ALARM);
}

void tod_pulse(cia_t *c)
{
	if (c->tod_stopped)
		return;
	if (c->tod_direct)
	{
		tod_tick(c);
		return;
	}
	// Five pulses at 50 Hz or six at 60 Hz make a tenth. The test is >= because the rate bit can
	// change midway: with five pulses counted, a switch to 50 Hz ticks at the next pulse.
	if (++c->tod_div >= ((c->t[0].cr & CRA_TOD50) ? 5 : 6))
	{
		c->tod_div = 0;
		tod_tick(c);
	}
}

// Self-clocked rates above this are counted from the time (a timer every
// few CPU cycles would hold the scheduler to such slices).
constexpr int TOD_COUNTED_RATE = 1000;

attotime tod_base(const cia_t *c) { return attotime_make(c->tod_base_s, c->tod_base_a); }
uint32_t tod24(const uint8_t *v) { return uint32_t(v[2]) << 16 | uint32_t(v[1]) << 8 | v[0]; }
// Pulses until the 24-bit count next equals the alarm (1 to 2^24).
uint32_t pulses_to_alarm(const cia_t *c) { return ((tod24(c->alarm) - tod24(c->tod) - 1) & 0xffffff) + 1; }

// Brings a counted TOD up to now; the alarm flag is raised when the count
// passed the alarm value on the way.
void tod_catch_up(cia_t *c)
{
	// Other chips count by pulses as they come and need no catching up.
	if (!c->tod_counted)
		return;
	const attotime now = now_of(c);
	const uint64_t pulses = chip_cycles_between(tod_base(c), now, c->tod_cycle);
	if (pulses == 0)
		return;
	// The base moves by whole pulses, leaving the part of a pulse for the next call. It moves
	// while stopped as well, so that a restart doesn't count the stopped time.
	const attotime base = chip_cycles_after(tod_base(c), pulses, c->tod_cycle);
	c->tod_base_s = base.seconds;
	c->tod_base_a = base.attoseconds;
	if (c->tod_stopped)
		return;
	// Taken before the count is overwritten. From 0x10 to an alarm at 0x12 there are 2 pulses;
	// when the two are equal the distance is a full turn of 0x1000000.
	const uint32_t to_alarm = pulses_to_alarm(c);
	const uint32_t next = uint32_t(tod24(c->tod) + pulses) & 0xffffff;
	c->tod[0] = uint8_t(next);
	c->tod[1] = uint8_t(next >> 8);
	c->tod[2] = uint8_t(next >> 16);
	if (pulses >= to_alarm)
		set_flag(c, ICR_ALARM);
}

// Arms a counted TOD's timer for the pulse that reaches the alarm.
void tod_arm(cia_t *c)
{
	// Expects the base and count to be up to date, so callers catch up or set the base first.
	if (!c->tod_counted)
		return;
	if (c->tod_stopped)
	{
		timer_set_enabled(c->tod_timer, 0);
		return;
	}
	const attotime when = chip_cycles_after(tod_base(c), pulses_to_alarm(c), c->tod_cycle);
	const attotime now = now_of(c);
	timer_arm_once(c->tod_timer, attotime_compare(when, now) > 0 ? attotime_subtract(when, now) : attotime_zero, 0);
}

void tod_callback(running_machine *, void *ptr, int32_t)
{
	cia_t *c = get_token(static_cast<running_device *>(ptr));
	if (c->tod_counted)
	{
		// Catching up raises the alarm flag when the count reaches it; arming again then aims at
		// the next match, a full turn later.
		tod_catch_up(c);
		tod_arm(c);
		return;
	}
	tod_pulse(c);
}

uint8_t read_tod(cia_t *c, int index)
{
	tod_catch_up(c);
	if (c->binary && index == 3)
		return 0xff;
	// Reading the highest byte freezes a copy, so the lower bytes read after it belong to the same
	// moment. The clock runs on underneath, and reading the lowest byte ends the freeze.
	if (index == (c->binary ? 2 : 3) && !c->tod_latched)
	{
		std::memcpy(c->latched, c->tod, sizeof(c->tod));
		c->tod_latched = 1;
	}
	// The lowest byte still comes from the frozen copy; the release below takes effect for later
	// reads.
	const uint8_t data = c->tod_latched ? c->latched[index] : c->tod[index];
	if (index == 0)
		c->tod_latched = 0;
	return data;
}

void write_tod(cia_t *c, int index, uint8_t data)
{
	static const uint8_t masks[4] = { 0x0f, 0x7f, 0x7f, 0x9f };
	if (c->binary && index == 3)
		return;
	// Pulses up to now have to be counted against the old time and alarm before either is changed.
	tod_catch_up(c);
	// CRB bit 7 sends the write to the alarm, which neither stops nor starts the clock.
	const bool alarm = (c->t[1].cr & CRB_ALARM) != 0;
	(alarm ? c->alarm : c->tod)[index] = c->binary ? data : uint8_t(data & masks[index]);
	// Writing the highest byte stops the clock and writing the lowest starts it, so a time set
	// from the top down is not disturbed halfway. Clearing the divider makes the first tenth a
	// full one.
	if (!alarm && index == (c->binary ? 2 : 3))
		c->tod_stopped = 1;
	else if (!alarm && index == 0)
	{
		c->tod_stopped = 0;
		c->tod_div = 0;
	}
	// The distance to the alarm or the stopped state may have changed.
	tod_arm(c);
}

/* ----- the device ----- */

void cia_start(running_device *device, bool binary)
{
	cia_t *c = get_token(device);
	c->device = device;
	// Set at start and not in cia_reset, so a mask given by the board outlives a reset.
	c->port_mask[0] = c->port_mask[1] = 0xff;
	c->binary = binary;
	const mos6526_interface *intf = chip_config<mos6526_interface>(device);
	// The counted form is kept to the binary counter, since its arithmetic works on a 24-bit
	// number and not on BCD digits.
	const bool counted_tod = binary && intf != nullptr && intf->tod_clock > TOD_COUNTED_RATE;
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&c->out_irq, &intf->out_irq_func, device);
		devcb_resolve_write_line(&c->out_pc, &intf->out_pc_func, device);
		devcb_resolve_write_line(&c->out_cnt, &intf->out_cnt_func, device);
		devcb_resolve_write_line(&c->out_sp, &intf->out_sp_func, device);
		devcb_resolve_read8(&c->in_pa, &intf->in_pa_func, device);
		devcb_resolve_write8(&c->out_pa, &intf->out_pa_func, device);
		devcb_resolve_read8(&c->in_pb, &intf->in_pb_func, device);
		devcb_resolve_write8(&c->out_pb, &intf->out_pb_func, device);
	}
	uint32_t clock = device->clock;
	// With no clock of its own the chip takes the first CPU's, and failing that 1 MHz, so the
	// cycle length never comes from a zero clock.
	if (clock == 0 && device->machine->firstcpu != nullptr)
		clock = device->machine->firstcpu->clock;
	c->cycle = chip_cycle_attos(clock != 0 ? clock : 1000000);
	for (cia_timer &t : c->t)
		t.timer = timer_alloc(device->machine, timer_callback, device, __FILE__, __LINE__, "timer_callback");
	c->tod_timer = timer_alloc(device->machine, tod_callback, device, __FILE__, __LINE__, "tod_callback");
	if (intf != nullptr && intf->tod_clock > 0)
	{
		c->tod_self = 1;
		c->tod_direct = intf->tod_clock != 50 && intf->tod_clock != 60;
		const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / intf->tod_clock);
		if (!counted_tod)
			timer_arm(c->tod_timer, period, 0, period);
		else
		{
			c->tod_counted = 1;
			c->tod_cycle = chip_cycle_attos(intf->tod_clock);
			c->tod_base_s = now_of(c).seconds;
			c->tod_base_a = now_of(c).attoseconds;
			// These two fields are in the state for a counted clock alone, so what is saved
			// depends on the configuration.
			CHIP_SAVE(device, "6526 CIA", 0, c->tod_base_s);
			CHIP_SAVE(device, "6526 CIA", 0, c->tod_base_a);
			chip_require_time(device->machine, c->tod_base_s, c->tod_base_a, "the 8520 CIA's time-of-day base");
		}
	}

	const char *module = "6526 CIA";
	for (uint32_t i = 0; i < 2; i++)
	{
		cia_timer *t = &c->t[i];
		CHIP_SAVE(device, module, i, t->base_s);
		CHIP_SAVE(device, module, i, t->base_a);
		CHIP_SAVE(device, module, i, t->latch);
		CHIP_SAVE(device, module, i, t->count);
		CHIP_SAVE(device, module, i, t->cr);
		CHIP_SAVE(device, module, i, t->out);
		// the count's base is a time: the cycles since it are read against now
		chip_require_time(device->machine, t->base_s, t->base_a, "the 6526 CIA timer's base");
		// an armed timer's parameter is the timer it underflows
		timer_state_require_param(t->timer, 0, 1, "the 6526 CIA timer's number");
	}
	CHIP_SAVE(device, module, 0, c->pra);
	CHIP_SAVE(device, module, 0, c->prb);
	CHIP_SAVE(device, module, 0, c->ddra);
	CHIP_SAVE(device, module, 0, c->ddrb);
	CHIP_SAVE(device, module, 0, c->icr);
	CHIP_SAVE(device, module, 0, c->mask);
	CHIP_SAVE(device, module, 0, c->irq_out);
	CHIP_SAVE(device, module, 0, c->sdr);
	CHIP_SAVE(device, module, 0, c->shift);
	CHIP_SAVE(device, module, 0, c->shift_bits);
	CHIP_SAVE(device, module, 0, c->shift_active);
	CHIP_SAVE(device, module, 0, c->shift_pending);
	CHIP_SAVE(device, module, 0, c->cnt_in);
	CHIP_SAVE(device, module, 0, c->sp_in);
	CHIP_SAVE(device, module, 0, c->flag_in);
	CHIP_SAVE(device, module, 0, c->cnt_out);
	CHIP_SAVE(device, module, 0, c->sp_out);
	CHIP_SAVE(device, module, 0, c->tod);
	CHIP_SAVE(device, module, 0, c->alarm);
	CHIP_SAVE(device, module, 0, c->latched);
	CHIP_SAVE(device, module, 0, c->tod_latched);
	CHIP_SAVE(device, module, 0, c->tod_stopped);
	CHIP_SAVE(device, module, 0, c->tod_div);
}

void cia6526_start(running_device *device) { cia_start(device, false); }

void cia_reset(running_device *device)
{
	cia_t *c = get_token(device);
	c->pra = c->prb = c->ddra = c->ddrb = 0;
	c->icr = c->mask = 0;
	c->sdr = c->shift = c->shift_bits = c->shift_active = c->shift_pending = 0;
	// The lines rest high, so the first low level on FLAG counts as a falling edge and a first
	// high level on CNT is not a rising one.
	c->cnt_in = c->sp_in = c->flag_in = c->cnt_out = c->sp_out = 1;
	std::memset(c->tod, 0, sizeof(c->tod));
	std::memset(c->alarm, 0, sizeof(c->alarm));
	c->tod_latched = c->tod_stopped = c->tod_div = 0;
	if (c->tod_counted)
	{
		// The zeroed count belongs to this moment; an older base would add the pulses from before
		// the reset.
		c->tod_base_s = now_of(c).seconds;
		c->tod_base_a = now_of(c).attoseconds;
		tod_arm(c);
	}
	for (cia_timer &t : c->t)
	{
		t.latch = t.count = 0xffff;
		t.cr = 0;
		t.out = 0;
		set_base(&t, now_of(c));
		timer_set_enabled(t.timer, 0);
	}
	// With icr and mask cleared this drops an interrupt that was active.
	update_irq(c);
}

} // anonymous namespace

void mos6526_set_clock(running_device *device, uint32_t clock)
{
	cia_t *c = get_token(device);
	device_change_clock(device, clock);
	// Cycles so far are counted at the old length before it is replaced; the remaining count then
	// runs at the new one.
	settle(c, 0);
	settle(c, 1);
	c->cycle = chip_cycle_attos(clock != 0 ? clock : 1000000);
	rearm(c, 0);
	rearm(c, 1);
}

uint8_t mos6526_r(running_device *device, uint32_t offset)
{
	cia_t *c = get_token(device);
	switch (offset & 0x0f)
	{
		// Bits set as outputs read back the latch, not the pin; the port mask then forces its
		// clear bits to 0.
		case 0: return uint8_t(((c->pra & c->ddra) | (input(&c->in_pa) & ~c->ddra)) & c->port_mask[0]);
		case 1:
		{
			const uint8_t data = uint8_t(port_b_value(c, input(&c->in_pb)) & c->port_mask[1]);
			// An access to port B, read or write, pulses PC after the data has been taken or sent.
			pulse_pc(c);
			return data;
		}
		case 2: return c->ddra;
		case 3: return c->ddrb;
		case 4: return uint8_t(count_now(c, 0));
		case 5: return uint8_t(count_now(c, 0) >> 8);
		case 6: return uint8_t(count_now(c, 1));
		case 7: return uint8_t(count_now(c, 1) >> 8);
		case 8: case 9: case 10: case 11: return read_tod(c, (offset & 0x0f) - 8);
		case 12: return c->sdr;
		case 13:
		{
			// The flags are collected before the read clears them and drops the line. With timer
			// A's flag set and enabled the first read gives 0x81, and a second read gives 0 if
			// nothing new has happened.
			const uint8_t data = uint8_t(c->icr | (c->irq_out ? ICR_IR : 0));
			c->icr = 0;
			update_irq(c);
			return data;
		}
		case 14: return c->t[0].cr;
		default: return c->t[1].cr;
	}
}

void mos6526_w(running_device *device, uint32_t offset, uint8_t data)
{
	cia_t *c = get_token(device);
	switch (offset & 0x0f)
	{
		case 0: c->pra = data; send_a(c); break;
		case 1: c->prb = data; send_b(c); pulse_pc(c); break;
		// Changing directions changes what the pins show, so the port is sent again.
		case 2: c->ddra = data; send_a(c); break;
		case 3: c->ddrb = data; send_b(c); break;
		// The low byte goes to the latch alone; the count doesn't change until a load or an
		// underflow.
		case 4: case 6:
		{
			cia_timer *t = &c->t[(offset & 0x0f) == 6];
			t->latch = uint16_t((t->latch & 0xff00) | data);
			break;
		}
		case 5: write_latch_high(c, 0, data); break;
		case 7: write_latch_high(c, 1, data); break;
		case 8: case 9: case 10: case 11: write_tod(c, (offset & 0x0f) - 8, data); break;
		case 12:
			c->sdr = data;
			if (c->t[0].cr & CRA_SPOUT)
			{
				// One byte can wait behind the one being shifted. It is taken from sdr when the
				// shifter is done, so a further write before then replaces it.
				if (c->shift_active)
					c->shift_pending = 1;
				else
				{
					c->shift = data;
					c->shift_bits = 0;
					c->shift_active = 1;
				}
			}
			break;
		case 13:
			// Bit 7 chooses between setting and clearing the bits that are 1: 0x81 enables timer
			// A's interrupt, 0x01 disables it, and the other sources keep their state.
			if (data & 0x80)
				c->mask |= data & 0x1f;
			else
				c->mask &= uint8_t(~(data & 0x1f));
			update_irq(c);
			break;
		case 14: write_cr(c, 0, data); break;
		default: write_cr(c, 1, data); break;
	}
}

void mos6526_cnt_w(running_device *device, int level)
{
	cia_t *c = get_token(device);
	const uint8_t l = level != 0;
	const bool rising = l && !c->cnt_in;
	// Stored before the timers count, because a cascaded timer B tests this level during timer A's
	// underflow.
	c->cnt_in = l;
	if (!rising)
		return;
	if ((c->t[0].cr & (CR_START | CRA_CNT)) == (CR_START | CRA_CNT))
		timer_event(c, 0);
	if ((c->t[1].cr & CR_START) && ((c->t[1].cr >> 5) & 3) == TB_CNT)
		timer_event(c, 1);
	if (!(c->t[0].cr & CRA_SPOUT))
	{
		// With the port set to input, a rising CNT takes in the SP level, highest bit first. The
		// eighth bit copies the byte to sdr and sets the serial flag.
		c->shift = uint8_t((c->shift << 1) | c->sp_in);
		if (++c->shift_bits == 8)
		{
			c->shift_bits = 0;
			c->sdr = c->shift;
			set_flag(c, ICR_SP);
		}
	}
}

void mos6526_sp_w(running_device *device, int level) { get_token(device)->sp_in = level != 0; }

void mos6526_flag_w(running_device *device, int level)
{
	cia_t *c = get_token(device);
	const uint8_t l = level != 0;
	// A falling edge sets the flag; holding the line low does not set it again.
	if (c->flag_in && !l)
		set_flag(c, ICR_FLAG);
	c->flag_in = l;
}

void mos6526_tod_w(running_device *device, int level)
{
	cia_t *c = get_token(device);
	// A call with a nonzero level is one pulse; no earlier level is kept. Chips that pulse
	// themselves ignore this input.
	if (level && !c->tod_self)
		tod_pulse(c);
}

int mos6526_get_irq(running_device *device) { return get_token(device)->irq_out; }

uint8_t mos6526_get_port_a_output(running_device *device)
{
	const cia_t *c = get_token(device);
	return uint8_t((c->pra & c->ddra) | ~c->ddra);
}

// Made from latch and direction alone, without the timer outputs that port_b_value puts on PB6 and
// PB7.
uint8_t mos6526_get_port_b_output(running_device *device)
{
	const cia_t *c = get_token(device);
	return uint8_t((c->prb & c->ddrb) | ~c->ddrb);
}

void mos6526_set_port_mask_value(running_device *device, int port, uint8_t mask)
{
	// The mask acts on register reads of the port, not on what is sent out.
	get_token(device)->port_mask[port & 1] = mask;
}

void mos6526_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cia_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cia6526_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cia_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MOS6526 rev1"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6526 CIA"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mos6526.cpp"); break;
	}
}

namespace {
void cia8520_start(running_device *device)
{
	cia_start(device, true);
	// Must follow cia_start, which clears this for a 50 or 60 Hz rate; here a pulse is a count at
	// any rate.
	get_token(device)->tod_direct = 1;
}
} // anonymous namespace

void mos8520_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(cia8520_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "MOS8520"); break;
		// Token size, reset and the remaining entries are shared with the 6526.
		default:                mos6526_get_info(device, state, info); break;
	}
}
