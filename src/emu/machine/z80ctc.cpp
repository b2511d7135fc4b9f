// z80ctc.cpp - the Z80 CTC.
#include "z80ctc.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "z80chip.h"

#include <cstring>

namespace {

// Emulates a Z80 CTC: four channels, each a timer on the prescaled system clock or a counter of
// trigger pulses. Control words and time constants come in through write_channel, which starts an
// emulator timer or leaves the channel to wait for an edge. A counter is stepped by pushed edges,
// or worked out from time if its trigger input has a known clock. Both ways end in zero_count,
// which pulses the output and marks the channel pending, and update_int derives the interrupt line
// from the daisy-chain states, channel 0 first.
enum : uint8_t
{
	CTC_INTERRUPT = 0x80, CTC_COUNTER = 0x40, CTC_PRESCALE_256 = 0x20, CTC_RISING = 0x10, CTC_TRIGGER_START = 0x08,
	CTC_CONSTANT = 0x04, CTC_RESET = 0x02, CTC_CONTROL = 0x01
};

struct ctc_t;

struct channel_t
{
	// Points back to the owner, because the timer callback is given only the channel.
	ctc_t *    ctc;
	emu_timer *timer;
	uint8_t    index;
	// Attoseconds between pulses. When it is not 0, pushed trigger levels are ignored and the
	// pulses are reckoned from time.
	attoseconds_t trigger_period;   // a clock on the trigger input, 0: none
	// saved
	uint8_t    control;
	uint8_t    tconst;       // 0 = 256
	uint8_t    down;         // counter mode's down counter
	// 1 waits for a time constant after a reset, 2 for the trigger edge that starts a timer; 0
	// waits for neither.
	uint8_t    waiting;      // a time constant or a trigger is awaited
	// The next byte written is a time constant, whatever its bit 0 says.
	uint8_t    constant_next;
	uint8_t    trigger;      // input level
};

struct ctc_t
{
	devcb_resolved_write_line intr;
	devcb_resolved_write_line zc[3];
	running_device *          device;
	attoseconds_t             cycle;
	int                       notimer;
	channel_t                 channel[4];
	// saved
	uint8_t                   vector;
	// Daisy-chain bits for each channel; the index is also the priority, 0 being the highest.
	uint8_t                   int_state[4];
	uint8_t                   int_out;
};

ctc_t *get_token(running_device *device) { return chip_token<ctc_t>(device); }

uint32_t constant_of(const channel_t *c) { return c->tconst == 0 ? 256 : c->tconst; }
uint32_t prescale_of(const channel_t *c) { return (c->control & CTC_PRESCALE_256) ? 256 : 16; }

bool clocked_counter(const channel_t *c) { return (c->control & CTC_COUNTER) && c->trigger_period != 0; }

// Time between two zero counts. A timer with prescaler 16 and constant 0 takes 16 * 256 = 4096
// cycles.
attotime period_of(const channel_t *c)
{
	if (clocked_counter(c))
		return chip_cycles_after(attotime_zero, constant_of(c), c->trigger_period);
	return chip_cycles_after(attotime_zero, uint64_t(prescale_of(c)) * constant_of(c), c->ctc->cycle);
}

void update_int(ctc_t *ctc)
{
	// With channel 2 in service a pending channel 0 raises the line, but a pending channel 3 is
	// masked until the service ends.
	const uint8_t level = (z80chip_irq_state(ctc->int_state, 4) & DAISY_PENDING) != 0;
	if (level != ctc->int_out)
	{
		ctc->int_out = level;
		devcb_call_write_line(&ctc->intr, level);
	}
}

// A zero count: ZC/TO pulse and an interrupt request.
void zero_count(channel_t *c)
{
	ctc_t *ctc = c->ctc;
	if (c->control & CTC_INTERRUPT)
	{
		ctc->int_state[c->index] |= DAISY_PENDING;
		update_int(ctc);
	}
	// The fourth channel has no output. The pulse gives both edges, so a trigger input wired to it
	// sees one active edge whichever it is set for.
	if (c->index < 3)
	{
		devcb_call_write_line(&ctc->zc[c->index], 1);
		devcb_call_write_line(&ctc->zc[c->index], 0);
	}
}

// The time from now to the next pulse of a trigger clock.
attotime to_next_pulse(const channel_t *c)
{
	const attotime now = timer_current_time(c->ctc->device->machine);
	// 128 bits are needed, since a second is 10^18 attoseconds and a 64-bit product would overflow
	// after nine seconds.
	const __int128 attos = __int128(now.seconds) * ATTOSECONDS_PER_SECOND + now.attoseconds;
	const attoseconds_t into = attoseconds_t(attos % c->trigger_period);
	// Pulses lie at whole multiples of the period from time zero. With a period of 100, a time of
	// 250 gives 50, and 300, right on a pulse, gives a full 100.
	return attotime_make(0, into == 0 ? c->trigger_period : c->trigger_period - into);
}

void start_timer(channel_t *c)
{
	// A bit set in notimer keeps that channel's timer from being started here.
	if (c->ctc->notimer & (1 << c->index))
		return;
	const attotime period = period_of(c);
	timer_arm(c->timer, period, 0, period);
}

// A counter on a trigger clock: zero after the down count of pulses.
void start_clocked_counter(channel_t *c)
{
	// The next pulse is the first one counted, so a down count of 3 ends two periods after it. A
	// down count of 0 stands for 256.
	const attotime first = chip_cycles_after(to_next_pulse(c), uint64_t(c->down == 0 ? 256 : c->down) - 1, c->trigger_period);
	timer_arm(c->timer, first, 0, period_of(c));
}

void timer_callback(running_machine *, void *ptr, int32_t)
{
	channel_t *c = static_cast<channel_t *>(ptr);
	// a new time constant takes effect at the reload
	const attotime period = period_of(c);
	// Re-arming comes before zero_count, whose callbacks may write to this channel; done
	// afterwards it could undo their setting.
	if (attotime_compare(period, c->timer->period) != 0)
		timer_arm(c->timer, period, 0, period);
	zero_count(c);
}

void write_channel(ctc_t *ctc, int index, uint8_t data)
{
	channel_t *c = &ctc->channel[index];
	if (c->constant_next)
	{
		c->constant_next = 0;
		c->tconst = data;
		// a running channel takes the new constant at its next reload
		const bool stopped_timer = !(c->control & CTC_COUNTER) && c->waiting == 0 && !timer_is_enabled(c->timer);
		if (c->waiting == 1 || stopped_timer)
		{
			c->down = data;
			c->waiting = 0;
			if (clocked_counter(c))
				start_clocked_counter(c);
			else if (!(c->control & CTC_COUNTER))
			{
				if (!(c->control & CTC_TRIGGER_START))
					start_timer(c);
				else if (c->trigger_period != 0)
				{
					// the next pulse of the trigger clock starts it
					const attotime period = period_of(c);
					// The first zero count comes a full period after the starting pulse; later
					// ones follow at the period alone.
					timer_arm(c->timer, attotime_add(to_next_pulse(c), period), 0, period);
				}
				else
					c->waiting = 2;   // for the trigger edge
			}
		}
		return;
	}
	if (!(data & CTC_CONTROL))
	{
		// Only channel 0 takes the vector. Its low three bits are dropped to leave room for the
		// channel number.
		if (index == 0)
			ctc->vector = data & 0xf8;
		return;
	}
	c->control = data;
	if (!(data & CTC_INTERRUPT))
	{
		// Turning interrupts off withdraws a request but leaves a service under way in place until
		// its RETI.
		c->ctc->int_state[index] &= uint8_t(~DAISY_PENDING);
		update_int(ctc);
	}
	if (data & CTC_CONSTANT)
		c->constant_next = 1;
	if (data & CTC_RESET)
	{
		timer_set_enabled(c->timer, 0);
		// The channel stands until a constant is written, even if this word does not announce one.
		c->waiting = 1;
	}
	else if ((data & CTC_COUNTER) && c->trigger_period == 0)
		timer_set_enabled(c->timer, 0);
}

uint8_t read_channel(ctc_t *ctc, int index)
{
	channel_t *c = &ctc->channel[index];
	const bool clocked = clocked_counter(c);
	if (((c->control & CTC_COUNTER) && !clocked) || !timer_is_enabled(c->timer))
		return c->down;
	// the timer's prescaled clocks (or trigger pulses) left, rounded up
	const attotime left = timer_remaining(c->timer);
	const attoseconds_t unit = clocked ? c->trigger_period : ctc->cycle * prescale_of(c);
	const __int128 attos = __int128(left.seconds) * ATTOSECONDS_PER_SECOND + left.attoseconds;
	// Rounded up, so a count shows until its last clock has gone: 40 cycles left at prescaler 16
	// read as 3. A full 256 is cut to 0.
	return uint8_t((attos + unit - 1) / unit);
}

void trigger(running_device *device, int index, int level)
{
	channel_t *c = &get_token(device)->channel[index & 3];
	if (c->trigger_period != 0)
		return;   // its clock is counted from time
	const uint8_t l = level != 0;
	if (l == c->trigger)
		return;
	c->trigger = l;
	// The level has been stored by now, so the inactive edge is remembered too and the next active
	// one is seen.
	if (l != ((c->control & CTC_RISING) ? 1 : 0))
		return;
	if (c->control & CTC_COUNTER)
	{
		// Edges are not counted between a control word that announces a constant and the constant
		// itself.
		if (c->waiting || c->constant_next)
			return;
		// The byte wraps from 0 to 255, which makes a start value of 0 last 256 edges.
		if (--c->down == 0)
		{
			c->down = c->tconst;   // 0 counts 256
			zero_count(c);
		}
	}
	else if (c->waiting == 2)
	{
		c->waiting = 0;
		start_timer(c);
	}
}

void ctc_start(running_device *device)
{
	ctc_t *ctc = get_token(device);
	ctc->device = device;
	// A clock of 0 is taken as 1 Hz.
	ctc->cycle = chip_cycle_attos(device->clock != 0 ? device->clock : 1);
	if (const z80ctc_interface *intf = chip_config<z80ctc_interface>(device))
	{
		ctc->notimer = intf->notimer;
		devcb_resolve_write_line(&ctc->intr, &intf->intr, device);
		devcb_resolve_write_line(&ctc->zc[0], &intf->zc0, device);
		devcb_resolve_write_line(&ctc->zc[1], &intf->zc1, device);
		devcb_resolve_write_line(&ctc->zc[2], &intf->zc2, device);
	}
	const char *module = "z80ctc";
	for (int i = 0; i < 4; i++)
	{
		channel_t *c = &ctc->channel[i];
		c->ctc = ctc;
		c->index = uint8_t(i);
		// The channel itself, not the device, is handed to the callback.
		c->timer = timer_alloc(device->machine, timer_callback, c, __FILE__, __LINE__, "timer_callback");
		CHIP_SAVE(device, module, i, c->control);
		CHIP_SAVE(device, module, i, c->tconst);
		CHIP_SAVE(device, module, i, c->down);
		CHIP_SAVE(device, module, i, c->waiting);
		CHIP_SAVE(device, module, i, c->constant_next);
		CHIP_SAVE(device, module, i, c->trigger);
	}
	CHIP_SAVE(device, module, 0, ctc->vector);
	CHIP_SAVE(device, module, 0, ctc->int_state);
	CHIP_SAVE(device, module, 0, ctc->int_out);
}

// Leaves each channel stopped, with interrupts off and waiting for a constant. The vector, the old
// constants and the trigger levels and clocks stay.
void ctc_reset(running_device *device)
{
	ctc_t *ctc = get_token(device);
	for (channel_t &c : ctc->channel)
	{
		c.control = CTC_RESET;
		c.waiting = 1;
		c.constant_next = 0;
		timer_set_enabled(c.timer, 0);
	}
	std::memset(ctc->int_state, 0, sizeof(ctc->int_state));
	update_int(ctc);
}

int ctc_irq_state(running_device *device)
{
	ctc_t *ctc = get_token(device);
	return z80chip_irq_state(ctc->int_state, 4);
}

int ctc_irq_ack(running_device *device)
{
	ctc_t *ctc = get_token(device);
	const int index = z80chip_irq_ack(ctc->int_state, 4);
	// The source has gone from pending to in service, so the line drops unless a request not
	// masked by it remains.
	update_int(ctc);
	if (index < 0)
	{
		logerror("z80ctc_irq_ack: failed to find an interrupt to ack!\n");
		return ctc->vector;
	}
	// The channel number goes in bits 2-1: vector 0xE0 and channel 2 give 0xE4.
	return ctc->vector | (index << 1);
}

void ctc_irq_reti(running_device *device)
{
	ctc_t *ctc = get_token(device);
	z80chip_irq_reti(ctc->int_state, 4);
	// Ending the service can uncover a request from a lower channel, which raises the line again.
	update_int(ctc);
}

} // anonymous namespace

uint8_t z80ctc_r(running_device *device, uint32_t offset) { return read_channel(get_token(device), offset & 3); }
void z80ctc_w(running_device *device, uint32_t offset, uint8_t data) { write_channel(get_token(device), offset & 3, data); }

void z80ctc_trigger(running_device *device, int channel, int level) { trigger(device, channel, level); }

void z80ctc_set_trigger_clock(running_device *device, int channel, attoseconds_t period)
{
	// Nothing is armed here. A counter gets its timer when a constant reaches a channel waiting
	// for one, so the period has to be set before that write.
	get_token(device)->channel[channel & 3].trigger_period = period;
}
void z80ctc_trg0_w(running_device *device, int state) { trigger(device, 0, state); }
void z80ctc_trg1_w(running_device *device, int state) { trigger(device, 1, state); }
void z80ctc_trg2_w(running_device *device, int state) { trigger(device, 2, state); }
void z80ctc_trg3_w(running_device *device, int state) { trigger(device, 3, state); }
// Takes bit 0 only, while the int form counts any nonzero value as high.
void z80ctc_trg0_w(running_device *device, uint32_t, uint8_t data) { trigger(device, 0, data & 1); }
void z80ctc_trg1_w(running_device *device, uint32_t, uint8_t data) { trigger(device, 1, data & 1); }
void z80ctc_trg2_w(running_device *device, uint32_t, uint8_t data) { trigger(device, 2, data & 1); }
void z80ctc_trg3_w(running_device *device, uint32_t, uint8_t data) { trigger(device, 3, data & 1); }

void z80ctc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ctc_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ctc_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ctc_reset); break;
		// The three interrupt entries give the daisy chain its state, acknowledge and RETI
		// handlers for this chip.
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(ctc_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(ctc_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(ctc_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Zilog Z80 CTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80ctc.cpp"); break;
	}
}
