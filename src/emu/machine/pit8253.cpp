// pit8253.cpp - the 8253/8254 PIT.
//
// A counter is brought up to date when it is touched or its timer fires: the
// whole clocks since its last update are applied, runs of plain decrements
// in one step and the clocks where something happens one at a time. The
// timer is armed for the next change of OUT, so that the OUT callback is
// called on time.
#include "pit8253.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// The state of one counter. Writes and reads go through cr, latch and the byte flags; clock_once
// moves ce or half_left and sets out. Entry points for a timed counter call update first, then
// change the state, and call rearm when the next change of OUT may have moved. With cycle 0,
// update and rearm do nothing and set_clock supplies the clocks.
struct counter_t
{
	devcb_resolved_read_line  in_gate;
	devcb_resolved_write_line out_out;
	emu_timer *               timer;
	running_device *          device;
	attoseconds_t             cycle;        // 0: clocked by the clock input

	// saved
	int32_t  last_seconds;   // time of the last update, on a clock edge
	int64_t  last_attos;
	// Runs up to 65536, as a register value of 0 stands for the full count; register_of folds that
	// back to 0 for reads.
	uint32_t ce;             // count element, binary: 0 after a terminal count
	uint32_t half_left;      // mode 3: clocks left in this half
	uint16_t cr;             // count register as written
	uint16_t latch;          // latched count, as read
	// rw is the access mode of the control word: 1 low byte only, 2 high byte only, 3 low then
	// high.
	uint8_t  mode, rw, bcd, out, gate, clk;
	// load_pending and trigger_pending make the next clock a load instead of a decrement. armed
	// means the current count has yet to act on OUT, and null_count that the written count is not
	// in use yet.
	uint8_t  has_count, load_pending, trigger_pending, armed, null_count;
	// write_msb and read_msb tell which byte of a two-byte access comes next; they are separate,
	// so reads and writes may interleave.
	uint8_t  write_msb, read_msb, latched, status_latched, status, lsb;
	uint8_t  index;
};

struct pit8253_t
{
	counter_t counter[3];
};

pit8253_t *get_token(running_device *device) { return chip_token<pit8253_t>(device); }

attotime last_time(const counter_t *c) { return attotime_make(c->last_seconds, c->last_attos); }

// The count that a register value stands for.
uint32_t count_of(const counter_t *c, uint16_t value)
{
	// Each hex digit is a decimal one: 0x1234 stands for 1234, and 0 for 10000.
	if (c->bcd)
	{
		const uint32_t n = (value & 0xf) + ((value >> 4) & 0xf) * 10 + ((value >> 8) & 0xf) * 100 +
		                   ((value >> 12) & 0xf) * 1000;
		return n == 0 ? 10000 : n;
	}
	return value == 0 ? 65536 : value;
}

uint32_t count_max(const counter_t *c) { return c->bcd ? 10000 : 65536; }

uint16_t register_of(const counter_t *c, uint32_t n)
{
	// A full count of 65536 or 10000 does not fit the register and reads as 0.
	n %= count_max(c);
	if (!c->bcd)
		return uint16_t(n);
	return uint16_t((n % 10) | ((n / 10 % 10) << 4) | ((n / 100 % 10) << 8) | ((n / 1000 % 10) << 12));
}

// Goes on past 0 to 65535, or 9999 in BCD, as a counter does after its terminal count.
void decrement(counter_t *c) { c->ce = (c->ce == 0) ? count_max(c) - 1 : c->ce - 1; }

// Splits an odd count with the longer half high: 5 gives 3 clocks high and 2 low.
uint32_t half_of(const counter_t *c, int out)
{
	const uint32_t n = count_of(c, c->cr);
	const uint32_t half = out ? (n + 1) / 2 : n / 2;
	// A count of 1 would give a low half of 0, and the decrement of half_left in clock_once would
	// then wrap.
	return half == 0 ? 1 : half;
}

// One clock.
void clock_once(counter_t *c)
{
	if (!c->has_count)
		return;
	switch (c->mode)
	{
		case 0:
			// The load takes a clock of its own and ignores the gate. A count of 3 loads, then
			// goes 2, 1, 0, so OUT rises on the fourth clock.
			if (c->load_pending) { c->ce = count_of(c, c->cr); c->load_pending = c->null_count = 0; return; }
			if (!c->gate) return;
			decrement(c);
			if (c->ce == 0) c->out = 1;
			break;
		case 1:
		case 5:
			// A trigger during a count starts it again. In mode 1 OUT falls on the load clock, so
			// a count of 3 gives a pulse of 3 clocks.
			if (c->trigger_pending)
			{
				c->ce = count_of(c, c->cr);
				c->trigger_pending = c->null_count = 0;
				c->armed = 1;
				if (c->mode == 1) c->out = 0;
				return;
			}
			// Ends the strobe of mode 5 after one clock.
			if (c->mode == 5 && !c->out) c->out = 1;
			decrement(c);
			// Reaching 0 ends the pulse of mode 1 (OUT high) or starts the strobe of mode 5 (OUT
			// low). Clearing armed keeps later wraps through 0 from doing it again.
			if (c->ce == 0 && c->armed) { c->out = c->mode == 1; c->armed = 0; }
			break;
		case 2:
			if (!c->gate) return;
			// The clock after 1 reloads, so 0 is not reached: a count of 3 goes 3, 2, 1, 3, with
			// OUT low during the 1.
			if (c->load_pending || c->ce == 1)
			{
				c->ce = count_of(c, c->cr);
				c->load_pending = c->null_count = 0;
				c->out = 1;
				return;
			}
			decrement(c);
			if (c->ce == 1) c->out = 0;
			break;
		case 3:
			if (!c->gate) return;
			if (c->load_pending)
			{
				c->load_pending = c->null_count = 0;
				c->out = 1;
				c->half_left = half_of(c, 1);
				return;
			}
			// Mode 3 counts half periods in half_left and leaves ce alone. The next half is taken
			// from cr afresh, which is where a count written while running comes into use.
			if (--c->half_left == 0)
			{
				c->out ^= 1;
				c->half_left = half_of(c, c->out);
				c->null_count = 0;
			}
			break;
		case 4:
			if (c->load_pending)
			{
				c->ce = count_of(c, c->cr);
				c->load_pending = c->null_count = 0;
				c->armed = 1;
				return;
			}
			// Stands before the gate test, so that a low gate does not stretch the strobe.
			if (!c->out) c->out = 1;
			if (!c->gate) return;
			decrement(c);
			if (c->ce == 0 && c->armed) { c->out = 0; c->armed = 0; }
			break;
	}
}

const uint64_t FOREVER = ~uint64_t(0);

// Clocks that are plain decrements (or do nothing) from now on: FOREVER
// when nothing will ever happen, 0 when the next clock must be taken alone.
uint64_t plain_clocks(const counter_t *c)
{
	// Must mirror clock_once: a clock on which that does more than decrement may not be counted as
	// plain here, or advance would skip over the event.
	if (!c->has_count)
		return FOREVER;
	// in the order clock_once looks: a low gate holds modes 2 and 3 before
	// a pending load is taken
	switch (c->mode)
	{
		case 0:
			if (c->load_pending) return 0;
			if (!c->gate) return FOREVER;
			// Stops at 1, so that clock_once takes the step to 0: from 5 there are 4 plain clocks.
			// At 0 the next clock wraps and is taken alone as well.
			return c->ce == 0 ? 0 : c->ce - 1;
		case 1:
		case 5:
			if (c->trigger_pending) return 0;
			if (c->mode == 5 && !c->out) return 0;
			return c->ce == 0 ? 0 : c->ce - 1;
		case 2:
			if (!c->gate) return FOREVER;
			if (c->load_pending) return 0;
			// a count of 1 reloads 1 at every clock, OUT high: nothing changes
			if (c->ce == 1 && count_of(c, c->cr) == 1 && c->out && !c->null_count) return FOREVER;
			// Stops at 2, as OUT falls on the step to 1: from 5 there are 3 plain clocks.
			return c->ce < 2 ? 0 : c->ce - 2;
		case 3:
			if (!c->gate) return FOREVER;
			if (c->load_pending) return 0;
			return c->half_left - 1;
		case 4:
			if (c->load_pending) return 0;
			if (!c->out) return 0;
			if (!c->gate) return FOREVER;
			return c->ce == 0 ? 0 : c->ce - 1;
	}
	return FOREVER;
}

// Subtracts without a check, so n may not exceed what plain_clocks has just returned.
void skip(counter_t *c, uint64_t n)
{
	if (c->mode == 3)
		c->half_left -= uint32_t(n);
	else
		c->ce -= uint32_t(n);
}

// In mode 2 with a count of 4 just loaded, 10 clocks go as 2 skipped, 2 single, 2 skipped, 2
// single, 2 skipped, and leave ce at 2. The cost grows with the periods passed, not with the
// clocks.
void advance(counter_t *c, uint64_t n)
{
	while (n > 0)
	{
		const uint64_t plain = plain_clocks(c);
		// Nothing will happen however many clocks remain, so the rest are dropped.
		if (plain == FOREVER)
			return;
		if (plain > 0)
		{
			const uint64_t k = plain < n ? plain : n;
			skip(c, k);
			n -= k;
			continue;
		}
		clock_once(c);
		n--;
	}
}

// Clocks until OUT changes, or FOREVER.
uint64_t clocks_to_change(const counter_t *c)
{
	// Runs ahead on a copy. clock_once and skip touch only the structure, so no callback is made
	// and the real counter stays put.
	counter_t copy = *c;
	uint64_t total = 0;
	// A round covers one run of plain clocks and the event after it. A load or a wrap may pass
	// without moving OUT, but a counter still unchanged after these rounds, such as mode 0 past
	// its terminal count, is taken as settled.
	for (int i = 0; i < 8; i++)
	{
		const uint64_t plain = plain_clocks(&copy);
		if (plain == FOREVER)
			return FOREVER;
		if (plain > 0)
		{
			skip(&copy, plain);
			total += plain;
		}
		clock_once(&copy);
		total++;
		if (copy.out != c->out)
			return total;
	}
	return FOREVER;
}

// before is OUT as the caller found it, taken before any change to the state.
void set_out(counter_t *c, int before)
{
	if (c->out != before)
		devcb_call_write_line(&c->out_out, c->out);
}

// Applies the clocks up to now (timed counters) and arms the timer.
void update(counter_t *c)
{
	if (c->cycle == 0)
		return;
	const attotime now = timer_current_time(c->device->machine);
	const uint64_t n = chip_cycles_between(last_time(c), now, c->cycle);
	const int before = c->out;
	if (n > 0)
	{
		// Moves the update time on by whole clocks rather than to now: after 3.4 cycles 3 are
		// applied and the 0.4 counts towards the next update. Using now would make the counter run
		// slow.
		const attotime last = chip_cycles_after(last_time(c), n, c->cycle);
		c->last_seconds = last.seconds;
		c->last_attos = last.attoseconds;
		advance(c, n);
	}
	// Compares only the two ends of the interval, so two changes within it would cancel out. The
	// timer has to stop at each change for the callback to see them all.
	set_out(c, before);
}

// Measures from the last update time, so update has to run before this; otherwise the clocks since
// then are still missing from the state.
void rearm(counter_t *c)
{
	if (c->cycle == 0)
		return;
	const uint64_t n = clocks_to_change(c);
	if (n == FOREVER)
	{
		// Takes off a timer left from the earlier state, which would otherwise still fire.
		timer_set_enabled(c->timer, 0);
		return;
	}
	const attotime when = chip_cycles_after(last_time(c), n, c->cycle);
	const attotime now = timer_current_time(c->device->machine);
	// The timer wants a delay from now; a change already due gets a delay of zero.
	timer_arm_once(c->timer, attotime_compare(when, now) > 0 ? attotime_subtract(when, now) : attotime_zero, 0);
}

void counter_tick(running_machine *, void *ptr, int32_t)
{
	counter_t *c = static_cast<counter_t *>(ptr);
	update(c);
	rearm(c);
}

void write_control(counter_t *c, uint8_t data)
{
	const uint8_t rw = (data >> 4) & 3;
	// Access mode 0 is the counter latch command, not a mode change: the counter runs on
	// undisturbed.
	if (rw == 0)
	{
		// A second latch command before the first is read out is ignored, so the bytes read belong
		// to one count.
		if (!c->latched)
		{
			c->latched = 1;
			// Mode 3 is shown as counting down by two: 3 clocks left in the half read as 6.
			c->latch = c->mode == 3 ? register_of(c, c->half_left * 2) : register_of(c, c->ce);
			c->read_msb = 0;
		}
		return;
	}
	const int before = c->out;
	c->rw = rw;
	c->mode = (data >> 1) & 7;
	// Modes 6 and 7 are other encodings of 2 and 3. Later code relies on a mode of at most 5.
	if (c->mode > 5)
		c->mode -= 4;
	c->bcd = data & 1;
	// With has_count clear the counter stands still until a count is written.
	c->has_count = c->load_pending = c->trigger_pending = c->armed = 0;
	c->null_count = 1;
	c->write_msb = c->read_msb = c->latched = 0;
	c->out = c->mode != 0;
	set_out(c, before);
}

void write_count(counter_t *c, uint8_t data)
{
	// A one-byte access sets the other half of the count to 0 and takes effect at once.
	if (c->rw == 1)
		c->cr = data;
	else if (c->rw == 2)
		c->cr = uint16_t(data << 8);
	else if (!c->write_msb)
	{
		// The first byte only waits in lsb, and the counter goes on with its old count. Writing
		// 0x34 and then 0x12 puts 0x1234 in cr.
		c->lsb = data;
		c->write_msb = 1;
		return;
	}
	else
	{
		c->cr = uint16_t(c->lsb | (data << 8));
		c->write_msb = 0;
	}
	const int before = c->out;
	c->null_count = 1;
	switch (c->mode)
	{
		// In mode 0 a new count starts over at once: OUT falls now, the load comes on the next
		// clock.
		case 0: c->out = 0; c->load_pending = 1; break;
		case 4: c->load_pending = 1; break;
		case 2:
		// Only the first count is loaded directly. A later one waits in cr for the reload, so the
		// running period (mode 2) or half (mode 3) finishes undisturbed.
		case 3: if (!c->has_count) c->load_pending = 1; break;
		default: break;   // modes 1 and 5 wait for the gate
	}
	// Set after the switch, where modes 2 and 3 still need to know whether this was the first
	// count.
	c->has_count = 1;
	set_out(c, before);
}

uint8_t read_counter(counter_t *c)
{
	// A latched status is read before a latched count, which stays for the following reads.
	if (c->status_latched)
	{
		c->status_latched = 0;
		return c->status;
	}
	const uint16_t value = c->latched ? c->latch
	                                  : (c->mode == 3 ? register_of(c, c->half_left * 2) : register_of(c, c->ce));
	uint8_t data;
	if (c->rw == 1)
		data = uint8_t(value);
	else if (c->rw == 2)
		data = uint8_t(value >> 8);
	else
	{
		data = c->read_msb ? uint8_t(value >> 8) : uint8_t(value);
		c->read_msb ^= 1;
		// The low byte of a pair returns here without releasing the latch, so that the high byte
		// comes from the same value.
		if (c->read_msb)
			return data;
	}
	c->latched = 0;
	return data;
}

void set_gate(running_device *device, int index, int state)
{
	counter_t *c = &get_token(device)->counter[index];
	// The clocks up to now have to be counted under the old gate.
	update(c);
	const uint8_t gate = state != 0;
	const int before = c->out;
	// Only a rising edge counts, and only with a count written: modes 1 and 5 take it as their
	// trigger, 2 and 3 start their period again.
	if (gate && !c->gate && c->has_count)
	{
		if (c->mode == 1 || c->mode == 5)
			c->trigger_pending = 1;
		else if (c->mode == 2 || c->mode == 3)
			c->load_pending = 1;
	}
	// OUT goes high with the gate itself, without waiting for a clock.
	if (!gate && (c->mode == 2 || c->mode == 3))
		c->out = 1;
	c->gate = gate;
	set_out(c, before);
	rearm(c);
}

void set_clock(running_device *device, int index, int state)
{
	counter_t *c = &get_token(device)->counter[index];
	const uint8_t level = state != 0;
	// Only a rising edge on a counter without a clock rate of its own is counted; on a timed one
	// the line is just recorded.
	if (level && !c->clk && c->cycle == 0)
	{
		const int before = c->out;
		clock_once(c);
		set_out(c, before);
	}
	c->clk = level;
}

// A counter counts in one of the six modes. A timed counter is brought up to
// date at every change of OUT, so that one whose OUT goes on changing (modes
// 2 and 3 repeating their count) was last updated within a full count (two,
// for the slack): earlier, the next update would step through each count
// since. One that waits (a low gate, a count of 1 in mode 2) may wait any
// time. The update time is the CPU's, at most an instruction past the
// scheduler's.
void pit8253_check(running_machine *machine, void *param)
{
	const pit8253_t *pit = static_cast<const pit8253_t *>(param);
	const attotime now = timer_current_time(machine);
	// Allows the update time to lie up to a millisecond ahead of now.
	const attotime latest = attotime_add(now, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	for (const counter_t &c : pit->counter)
	{
		// Has to come before clocks_to_change is used, as the mode switches have no case above 5.
		if (c.mode > 5)
			return state_refuse(machine, "the pit8253's counter mode");
		// a counting mode 3 is inside a half period: at 0 it ran 2^32 clocks to the next
		if (c.mode == 3 && c.has_count && !c.load_pending && c.half_left == 0)
			return state_refuse(machine, "the pit8253's half period count");
		if (c.cycle == 0)
			continue;
		if (attotime_compare(last_time(&c), latest) > 0)
			return state_refuse(machine, "the pit8253's update time");
		const bool repeating = (c.mode == 2 || c.mode == 3) && clocks_to_change(&c) != FOREVER;
		// The limit is 131072 clocks. A repeating counter changes OUT within a full count, so a
		// longer gap cannot come from normal running.
		if (repeating && chip_cycles_between(last_time(&c), now, c.cycle) > 2 * 65536)
			return state_refuse(machine, "the pit8253's update time");
	}
}

void pit8253_start(running_device *device)
{
	pit8253_t *pit = get_token(device);
	const pit8253_config *config = chip_config<pit8253_config>(device);
	for (int i = 0; i < 3; i++)
	{
		counter_t *c = &pit->counter[i];
		c->device = device;
		c->index = uint8_t(i);
		if (config != nullptr)
		{
			devcb_resolve_read_line(&c->in_gate, &config->timer[i].in_gate_func, device);
			devcb_resolve_write_line(&c->out_out, &config->timer[i].out_out_func, device);
			// A clock rate above 0 gives the counter a cycle length, which selects the timed path
			// throughout.
			if (config->timer[i].clockin > 0)
				c->cycle = chip_cycle_attos(config->timer[i].clockin);
		}
		// The timer gets the counter itself as its pointer, which counter_tick casts back.
		c->timer = timer_alloc(device->machine, counter_tick, c, __FILE__, __LINE__, "counter_tick");
		const char *module = "pit8253";
		// The index i keeps the entries of the three counters apart.
		CHIP_SAVE(device, module, i, c->last_seconds);
		CHIP_SAVE(device, module, i, c->last_attos);
		CHIP_SAVE(device, module, i, c->ce);
		CHIP_SAVE(device, module, i, c->half_left);
		CHIP_SAVE(device, module, i, c->cr);
		CHIP_SAVE(device, module, i, c->latch);
		CHIP_SAVE(device, module, i, c->mode);
		CHIP_SAVE(device, module, i, c->rw);
		CHIP_SAVE(device, module, i, c->bcd);
		CHIP_SAVE(device, module, i, c->out);
		CHIP_SAVE(device, module, i, c->gate);
		CHIP_SAVE(device, module, i, c->clk);
		CHIP_SAVE(device, module, i, c->has_count);
		CHIP_SAVE(device, module, i, c->load_pending);
		CHIP_SAVE(device, module, i, c->trigger_pending);
		CHIP_SAVE(device, module, i, c->armed);
		CHIP_SAVE(device, module, i, c->null_count);
		CHIP_SAVE(device, module, i, c->write_msb);
		CHIP_SAVE(device, module, i, c->read_msb);
		CHIP_SAVE(device, module, i, c->latched);
		CHIP_SAVE(device, module, i, c->status_latched);
		CHIP_SAVE(device, module, i, c->status);
		CHIP_SAVE(device, module, i, c->lsb);
		chip_require_time(device->machine, c->last_seconds, c->last_attos, "the pit8253's update time");
		// 65536 is a register value of 0 in binary, and 32768 is half of that.
		state_require_range(device->machine, c->ce, 0, 65536, "the pit8253's count");
		state_require_range(device->machine, c->half_left, 0, 32768, "the pit8253's half period count");
	}
	// Adds the checks that need several fields together, which the range checks above cannot
	// express.
	state_register_check_callback(device->machine, pit8253_check, pit);
}

void pit8253_reset(running_device *device)
{
	pit8253_t *pit = get_token(device);
	const attotime now = timer_current_time(device->machine);
	for (counter_t &c : pit->counter)
	{
		// Starting from now keeps the time before the reset from being counted as clocks.
		c.last_seconds = now.seconds;
		c.last_attos = now.attoseconds;
		c.mode = 0;
		c.rw = 3;
		c.bcd = 0;
		c.ce = c.cr = 0;
		c.has_count = c.load_pending = c.trigger_pending = c.armed = c.latched = c.status_latched = 0;
		c.write_msb = c.read_msb = 0;
		c.null_count = 1;
		// An unconnected gate counts as high, so the counter is free to run.
		c.gate = c.in_gate.read != nullptr ? uint8_t(devcb_call_read_line(&c.in_gate) != 0) : 1;
		c.out = 0;
		timer_set_enabled(c.timer, 0);
		// Called even if OUT was low already, unlike set_out, so that the receiver is in step with
		// the counter after a reset.
		devcb_call_write_line(&c.out_out, 0);
	}
}

} // anonymous namespace

uint8_t pit8253_r(running_device *device, uint32_t offset)
{
	offset &= 3;
	// The control register cannot be read back here and gives 0.
	if (offset == 3)
		return 0;
	counter_t *c = &get_token(device)->counter[offset];
	update(c);
	return read_counter(c);
}

void pit8253_w(running_device *device, uint32_t offset, uint8_t data)
{
	pit8253_t *pit = get_token(device);
	offset &= 3;
	if (offset < 3)
	{
		counter_t *c = &pit->counter[offset];
		// The clocks before the write belong to the old count; the timer is then armed for the new
		// one.
		update(c);
		write_count(c, data);
		rearm(c);
		return;
	}
	const int select = data >> 6;
	if (select < 3)
	{
		counter_t *c = &pit->counter[select];
		update(c);
		write_control(c, data);
		rearm(c);
		return;
	}
	// read-back
	for (int i = 0; i < 3; i++)
	{
		// Bits 1 to 3 select counters 0 to 2, and one command may name several.
		if (!(data & (2 << i)))
			continue;
		counter_t *c = &pit->counter[i];
		update(c);
		// Bits 5 and 4 act when clear: 0xc2 latches count and status of counter 0, 0xe2 its status
		// only. The 0 passed on has access mode 0, the latch command.
		if (!(data & 0x20))
			write_control(c, 0);
		if (!(data & 0x10) && !c->status_latched)
		{
			// Mode 3 with two-byte access, OUT high and the count in use gives 0x80 | 0x30 | 0x06
			// = 0xb6.
			c->status = uint8_t((c->out << 7) | (c->null_count << 6) | (c->rw << 4) | (c->mode << 1) | c->bcd);
			c->status_latched = 1;
		}
	}
}

int pit8253_get_output(running_device *device, int counter)
{
	if (counter < 0 || counter > 2)
		return 0;
	counter_t *c = &get_token(device)->counter[counter];
	// Brings OUT up to the present first, which may call the OUT callback, so the timer is armed
	// again for the next change.
	update(c);
	rearm(c);
	return c->out;
}

void pit8253_gate0_w(running_device *device, int state) { set_gate(device, 0, state); }
void pit8253_gate1_w(running_device *device, int state) { set_gate(device, 1, state); }
void pit8253_gate2_w(running_device *device, int state) { set_gate(device, 2, state); }
// The bus forms look at bit 0 only, while the line forms above take any nonzero state as high.
void pit8253_gate0_w(running_device *device, uint32_t, uint8_t data) { set_gate(device, 0, data & 1); }
void pit8253_gate1_w(running_device *device, uint32_t, uint8_t data) { set_gate(device, 1, data & 1); }
void pit8253_gate2_w(running_device *device, uint32_t, uint8_t data) { set_gate(device, 2, data & 1); }
void pit8253_clk0_w(running_device *device, int state) { set_clock(device, 0, state); }
void pit8253_clk1_w(running_device *device, int state) { set_clock(device, 1, state); }
void pit8253_clk2_w(running_device *device, int state) { set_clock(device, 2, state); }

void pit8253_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Tells the device core how much memory to give the token that get_token returns.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pit8253_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pit8253_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pit8253_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "PIT8253"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel PIT"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/pit8253.cpp"); break;
	}
}
