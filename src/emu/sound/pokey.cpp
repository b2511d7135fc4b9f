// pokey.cpp - the POKEY sound device and its timers, pots, serial port,
// keyboard and interrupts.
//
// The stream runs at the chip clock, yet the channels are not stepped clock
// by clock: each keeps a down-counter to its next event, a pass of the
// generator handles whichever of the four channels or the next sample
// comes first, and the samples between two channel events are written as
// one run of the same level. The polynomial positions move only when a
// channel event needs them, by the clocks accumulated since.
#include "emu/sound/pokey.h"

#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Register writes reach the chip through pokey_w, which first brings the stream up to date, then
// stores the value and lets recompute_channel turn it into divisors, volumes and audibility for
// the generator pokey_stream_update. Interrupts come from interval timers, key events and
// temporary serial timers; each path tests IRQEN and ends in raise_interrupt, which latches IRQST
// and calls the driver. Pots are sampled when a scan starts, and a timer per pot marks the end of
// its count. The random register keeps its own polynomial positions, advanced on reads by a
// stopwatch rather than by the generator.
constexpr int32_t NEVER = 0x7fffffff;
// Four channels at level 11 just fit in 16 bits: 4 * 11 * 744 = 32736. Four at level 15 reach
// 44640, which is why the generator clamps the sum.
constexpr uint32_t VOLUME_STEP = 744; // 32767 / 11 / 4

// IRQST / IRQEN bits
constexpr uint8_t IRQ_BREAK = 0x80, IRQ_KEY = 0x40, IRQ_SERIN = 0x20, IRQ_SEROR = 0x10, IRQ_SEROC = 0x08;
// SKSTAT bits (kept 1 = active)
constexpr uint8_t SK_OVERRUN = 0x20, SK_SHIFT = 0x08, SK_KEYDOWN = 0x04, SK_SEROUT = 0x02;

// The channel each interval timer belongs to, and back (-1: channel 3 has none).
constexpr int timer_channel[3] = { 0, 1, 3 };
constexpr int channel_timer[4] = { 0, 1, -1, 2 };

// A sequence of 2^bits - 1 values of x, x' = ((x << left) + (x >> right) + add)
// masked to bits, from x = 0; each entry is (x >> shift) & mask.
void poly_init(uint8_t *table, int bits, int left, int right, uint32_t add, int shift, uint32_t mask)
{
	// Serves both as the bit mask and as the sequence length, 15 for 4 bits, so each table passed
	// in must hold exactly this many entries.
	const uint32_t all = (1u << bits) - 1;
	uint32_t x = 0;
	for (uint32_t i = 0; i < all; i++)
	{
		table[i] = uint8_t((x >> shift) & mask);
		// With bits 4, left 3, right 1 and add 4, x runs 0, 4, 6, 7, 15, 3 and so on, so poly4
		// starts 0, 0, 0, 1, 1, 1. The add keeps the sequence from sticking at its start value 0.
		x = ((x << left) + (x >> right) + add) & all;
	}
}

// The length of one pot count. potgo_w multiplies it by the pot's value to time the scan, and
// pokey_r divides the elapsed time by it to get the running count.
inline attotime pot_time_base(const pokey_state *chip)
{
	return (chip->SKCTL & 0x04) ? chip->ad_time_fast : chip->ad_time_slow;
}

// Callers test IRQEN before coming here. The status is latched before the callback runs, so a
// driver that reads IRQST from inside the callback already sees the new bits.
void raise_interrupt(pokey_state *chip, int bits)
{
	chip->IRQST |= uint8_t(bits);
	if (chip->interrupt_cb != nullptr)
		chip->interrupt_cb(chip->device, bits);
}

TIMER_CALLBACK(pokey_timer_expire)
{
	pokey_state *chip = static_cast<pokey_state *>(ptr);
	// The parameter may carry two status bits: joined channels 1+2 run one timer with 0x03, and
	// with only 0x02 enabled just that bit is raised.
	const int bits = param & chip->IRQEN;
	if (bits != 0)
		raise_interrupt(chip, bits);
}

TIMER_CALLBACK(pokey_pot_trigger)
{
	pokey_state *chip = static_cast<pokey_state *>(ptr);
	// The parameter is the pot number. Once its bit is clear, pokey_r stops computing a running
	// count and returns the stored POTx value.
	chip->ALLPOT &= uint8_t(~(1 << param));
}

void raise_if_enabled(void *ptr, uint8_t bit)
{
	pokey_state *chip = static_cast<pokey_state *>(ptr);
	if (chip->IRQEN & bit)
		raise_interrupt(chip, bit);
}

TIMER_CALLBACK(pokey_serin_ready_cb) { raise_if_enabled(ptr, IRQ_SERIN); }

// The serial output's two interrupts, each due a time after the latest byte
// written. Each has at most one temporary timer in flight: a byte written
// before it fires moves the time on, and the timer waits the rest. (Timers
// of the chip's own would change the layout of its saved states.)
enum { SEROUT_READY = 1, SEROUT_COMPLETE = 2 };

// Returns a reference, so serout_after can move the due time through it while a timer is already
// in flight.
attotime &serout_due(pokey_state *chip, int32_t event)
{
	return event == SEROUT_READY ? chip->serout_ready_at : chip->serout_complete_at;
}

// Declared ahead because serout_wait starts this callback and the callback may call serout_wait
// again.
TIMER_CALLBACK(pokey_serout_event);

void serout_wait(running_machine *machine, pokey_state *chip, int32_t event, attotime delay)
{
	// The event number doubles as its bit in serout_pending and as the timer's parameter.
	chip->serout_pending |= uint8_t(event);
	timer_call_once(machine, delay, chip, event, pokey_serout_event, __FILE__, __LINE__, "pokey_serout_event");
}

TIMER_CALLBACK(pokey_serout_event)
{
	pokey_state *chip = static_cast<pokey_state *>(ptr);
	// Cleared first, because this timer is now spent; serout_wait sets the bit again if the wait
	// goes on.
	chip->serout_pending &= uint8_t(~param);
	const attotime now = timer_current_time(machine);
	const attotime due = serout_due(chip, param);
	// For example, a byte at 0 us makes READY due at 200 us and a second byte at 150 us moves it
	// to 350 us. The timer fires at 200 us, finds 150 us left and waits for them, so one interrupt
	// covers both bytes.
	if (attotime_compare(due, now) > 0)
		serout_wait(machine, chip, param, attotime_subtract(due, now));
	else
		raise_if_enabled(ptr, param == SEROUT_READY ? IRQ_SEROR : IRQ_SEROC);
}

void serout_after(running_machine *machine, pokey_state *chip, int32_t event, attotime delay)
{
	// The due time moves on every call, but a new timer starts only when none is pending; the one
	// in flight reads the new time when it fires.
	serout_due(chip, event) = attotime_add(timer_current_time(machine), delay);
	if (!(chip->serout_pending & event))
		serout_wait(machine, chip, event, delay);
}

// A load drops the temporary timers.
void pokey_postload(running_machine *, void *param)
{
	// A pending bit left set without its timer would keep serout_after from ever starting another
	// one, and the serial output interrupts would stop.
	static_cast<pokey_state *>(param)->serout_pending = 0;
}

// One event of channel c; sum is the level of the channels whose output is 1.
inline void channel_event(pokey_state *chip, int c, uint32_t &sum)
{
	// A channel that is not audible is parked at NEVER, so it does not cost the generator a pass
	// for every period.
	chip->counter[c] = chip->audible[c] ? chip->divisor[c] : NEVER;
	const uint32_t adjust = chip->polyadjust;
	// Each position wraps at its table's length. With p4 at 12 and 28 clocks gone by, it becomes
	// 40 % 15 = 10. All four must move before polyadjust is cleared, or the clocks would be lost
	// to the rest.
	chip->p4 = (chip->p4 + adjust) % 0xf;
	chip->p5 = (chip->p5 + adjust) % 0x1f;
	chip->p9 = (chip->p9 + adjust) % 0x1ff;
	chip->p17 = (chip->p17 + adjust) % 0x1ffff;
	chip->polyadjust = 0;

	const uint8_t audc = chip->AUDC[c];
	// Bit 0x80 bypasses the 5-bit gate. Without it the output can change only when the current
	// poly5 bit is 1, so some events pass with no effect.
	if ((audc & 0x80) || chip->poly5[chip->p5])
	{
		bool toggle;
		// A pure tone flips at every event that passes the gate, giving a square wave whose full
		// period is two divisors.
		if (audc & 0x20)
			toggle = true;
		else
		{
			const uint8_t bit = (audc & 0x40)            ? chip->poly4[chip->p4]
			                    : (chip->AUDCTL & 0x80) ? chip->poly9[chip->p9]
			                                            : chip->poly17[chip->p17];
			// For noise the output takes the value of the polynomial bit, so a flip is needed only
			// when the two differ.
			toggle = bit != chip->output[c];
		}
		if (toggle)
		{
			// Keeps the running sum in step with the output, so the generator need not add up the
			// four channels after each event. It must run before the output bit flips.
			if (chip->audible[c])
				sum = chip->output[c] ? sum - chip->volume[c] : sum + chip->volume[c];
			chip->output[c] ^= 1;
		}
	}

	// channels 3 and 4 clock the high-pass filters on 1 and 2
	if ((c == 2 && (chip->AUDCTL & 0x04)) || (c == 3 && (chip->AUDCTL & 0x02)))
	{
		// Channel index 2 filters index 0 and index 3 filters index 1; the filtered output is
		// forced to 0 on each event of its clocking channel.
		const int f = c - 2;
		if (chip->output[f])
		{
			chip->output[f] = 0;
			if (chip->audible[c])
				sum -= chip->volume[f];
		}
	}
}

void pokey_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	pokey_state *chip = static_cast<pokey_state *>(param);
	stream_sample_t *buffer = outputs[0];
	// Rebuilt on each call, since register writes between calls may have changed volumes and
	// outputs.
	uint32_t sum = 0;
	for (int c = 0; c < 4; c++)
		if (chip->output[c])
			sum += chip->volume[c];

	while (samples > 0)
	{
		// the channel due first, the lowest-numbered one among equals
		int c = 0;
		int32_t next = chip->counter[0];
		for (int i = 1; i < 4; i++)
			if (chip->counter[i] < next)
			{
				next = chip->counter[i];
				c = i;
			}

		// On a tie the sample goes first, so a channel event that falls on a sample's clock is
		// heard from the next sample on.
		if (chip->samplepos_whole <= uint32_t(next))
		{
			// a sample, then one more per clock until a channel falls due
			const uint32_t after = uint32_t(next) - chip->samplepos_whole;
			// With the sample position at 1, the nearest counter at 10 and 100 samples wanted, the
			// run is 1 + 9 = 10 samples and 10 clocks pass. The counter is then 0, and the next
			// pass takes the other branch and handles the event.
			const uint32_t run = 1 + std::min(after, uint32_t(samples - 1));
			const uint32_t elapsed = chip->samplepos_whole + run - 1;
			for (int i = 0; i < 4; i++)
				chip->counter[i] -= int32_t(elapsed);
			// The positions are not moved here; channel_event applies the accumulated clocks.
			chip->polyadjust += elapsed;
			chip->samplepos_whole = 1;
			const stream_sample_t level = stream_sample_t(std::min(sum, 32767u));
			std::fill(buffer, buffer + run, level);
			buffer += run;
			samples -= int(run);
		}
		else
		{
			// All counters drop by the same amount, which brings the due channel to 0 and keeps
			// the others' distances to it. Several channels due on the same clock are handled in
			// successive passes.
			for (int i = 0; i < 4; i++)
				chip->counter[i] -= next;
			chip->samplepos_whole -= uint32_t(next);
			chip->polyadjust += uint32_t(next);
			channel_event(chip, c, sum);
		}
	}
	// random_r measures the time since this point, or since a later read that restarted the
	// stopwatch. Arming for never keeps the timer from firing while its elapsed time still runs.
	timer_arm_once(chip->rtimer, attotime_never, 0);
}

// New divisor, volume, timer and audibility of channel c after a register change.
void recompute_channel(pokey_state *chip, int c)
{
	// Divisors are in chip clocks. With AUDF1 at 9 and the 28-clock base, channel 1 gets (9 + 1) *
	// 28 = 280; run from the chip clock it gets 9 + 4 = 13.
	const uint32_t audctl = chip->AUDCTL, mult = chip->clockmult;
	const int32_t f1 = chip->AUDF[0], f2 = chip->AUDF[1], f3 = chip->AUDF[2], f4 = chip->AUDF[3];
	int32_t divisor;
	switch (c)
	{
		case 0: divisor = (audctl & 0x40) ? f1 + 4 : (f1 + 1) * int32_t(mult); break;
		case 1:
			// In a joined pair the lower channel's AUDF is the low byte. AUDF1 = 0x10 and AUDF2 =
			// 0x01 make 272, so the divisor is 279 at the chip clock or 273 * 28 = 7644 on the
			// 28-clock base.
			if (audctl & 0x10)
				divisor = (audctl & 0x40) ? f1 + 256 * f2 + 7 : (f1 + 256 * f2 + 1) * int32_t(mult);
			else
				divisor = (f2 + 1) * int32_t(mult);
			break;
		case 2: divisor = (audctl & 0x20) ? f3 + 4 : (f3 + 1) * int32_t(mult); break;
		default:
			if (audctl & 0x08)
				divisor = (audctl & 0x20) ? f3 + 256 * f4 + 7 : (f3 + 256 * f4 + 1) * int32_t(mult);
			else
				divisor = (f4 + 1) * int32_t(mult);
			break;
	}

	const uint8_t audc = chip->AUDC[c];
	chip->volume[c] = uint32_t(audc & 15) * VOLUME_STEP;
	chip->divisor[c] = divisor;
	// A shorter period cuts the current one short, while a longer one waits for the next reload.
	// This also wakes a channel parked at NEVER, as any divisor is smaller.
	if (divisor < chip->counter[c])
		chip->counter[c] = divisor;

	const int t = channel_timer[c];
	// Only the first delay comes from the new divisor; the parameter and the repeat period are
	// those last stored by arm_interval_timer. Without an interrupt callback there is nobody to
	// notify, so the timer is left alone.
	if (t >= 0 && chip->interrupt_cb != nullptr)
		timer_arm(chip->timer[t], attotime_multiply(chip->clock_period, uint32_t(divisor)), chip->timer_param[t],
		          chip->timer_period[t]);

	// Volume-only mode and zero volume need no events. One sample is made per clock, so
	// samplerate_24_8 >> 8 is 1, and as no divisor is below 4 the last test does not silence a
	// pure tone.
	bool audible = !(audc & 0x10) && (audc & 15) != 0 &&
	               !((audc & 0x20) && uint32_t(divisor) < (chip->samplerate_24_8 >> 8));
	// A channel that clocks a high-pass filter must keep its events coming even when its own
	// volume is 0.
	if ((c == 2 && (audctl & 0x04)) || (c == 3 && (audctl & 0x02)))
		audible = true;
	chip->audible[c] = audible ? 1 : 0;
	if (!audible)
	{
		// The parked channel adds a constant level of half its volume: volume 8 gives 5952, halved
		// to 2976. In volume-only mode, successive AUDC writes thereby shape the wave directly.
		// The halving does not build up, since the volume is taken afresh from AUDC on each call.
		chip->output[c] = 1;
		chip->counter[c] = NEVER;
		chip->volume[c] >>= 1;
	}
}

void arm_interval_timer(pokey_state *chip, int t, int32_t param)
{
	const int c = timer_channel[t];
	// A divisor of 4 or less leaves the timer stopped, which also keeps stored periods at or above
	// the 5 clocks that register_state demands of a saved state.
	if (chip->divisor[c] <= 4)
		return;
	chip->timer_period[t] = attotime_multiply(chip->clock_period, uint32_t(chip->divisor[c]));
	chip->timer_param[t] = param;
	timer_arm(chip->timer[t], chip->timer_period[t], param, chip->timer_period[t]);
}

void stimer_w(pokey_state *chip)
{
	// All three stop first, so a timer that is not armed again below stays stopped.
	for (int t = 0; t < 3; t++)
		timer_arm_once(chip->timer[t], attotime_never, chip->timer_param[t]);
	chip->polyadjust = 0;
	// Counters at 0 make all channels fall due at once, which lines up their phases.
	for (int c = 0; c < 4; c++)
		chip->counter[c] = 0;
	// Joined channels 1+2 share the timer of channel 2, which raises both status bits; the timer
	// of channel 1 stays off.
	if (chip->AUDCTL & 0x10)
		arm_interval_timer(chip, 1, 0x03);
	else
	{
		arm_interval_timer(chip, 0, 0x01);
		arm_interval_timer(chip, 1, 0x02);
	}
	if (!(chip->AUDCTL & 0x08) || (chip->AUDC[3] & 0xf0))
		arm_interval_timer(chip, 2, 0x04);
	// Timer t follows IRQEN bit t. This comes after the arming, so that a timer with its interrupt
	// disabled does not run on.
	for (int t = 0; t < 3; t++)
		timer_set_enabled(chip->timer[t], (chip->IRQEN >> t) & 1);
}

void potgo_w(pokey_state *chip)
{
	chip->ALLPOT = 0xff;
	for (int n = 0; n < 8; n++)
	{
		chip->POTx[n] = 0xff;
		// A pot without a callback gets no timer, so its ALLPOT bit stays set after the scan
		// starts.
		if (chip->pot_r[n].read == nullptr)
			continue;
		// Counts end at 228, so a callback value of 240 is stored as 228.
		const uint8_t v = std::min<uint8_t>(devcb_call_read8(&chip->pot_r[n], uint32_t(n)), 228);
		chip->POTx[n] = v;
		// The final value is stored already, but reads show the running count until this timer
		// clears the ALLPOT bit. A value of 100 at 64 us a count takes 6.4 ms.
		timer_arm_once(chip->ptimer[n], attotime_multiply(pot_time_base(chip), v), n);
	}
}

void irqen_w(pokey_state *chip, uint8_t data)
{
	// Pending bits that are 0 in the new mask are acknowledged: status 0x41 with 0x40 written
	// leaves 0x40.
	if (chip->IRQST & ~data)
		chip->IRQST &= data;
	else
		for (int t = 0; t < 3; t++)
		{
			const uint8_t bit = uint8_t(1 << t); // 0x01, 0x02, 0x04
			// Only timers whose enable bit changes are switched, so the others keep running
			// undisturbed.
			if ((chip->IRQEN ^ data) & bit)
				timer_set_enabled(chip->timer[t], (data & bit) ? 1 : 0);
		}
	chip->IRQEN = data;
}

uint8_t random_r(pokey_state *chip)
{
	uint32_t adjust;
	// With both low SKCTL bits clear the polynomials are held at position 0, where both tables
	// contain 0, so the inverted result is 0xff.
	if (chip->SKCTL & 3)
	{
		const attotime elapsed = timer_elapsed(chip->rtimer);
		const long double t = (long double)elapsed.seconds + (long double)elapsed.attoseconds * 1e-18L;
		const long double p =
		    (long double)chip->clock_period.seconds + (long double)chip->clock_period.attoseconds * 1e-18L;
		// a read from a CPU still behind the last sound generation comes
		// before the stopwatch started: no time has passed yet
		adjust = t > 0 ? uint32_t(uint64_t(t / p)) : 0;
		chip->r9 = (chip->r9 + adjust) % 0x1ff;
		chip->r17 = (chip->r17 + adjust) % 0x1ffff;
	}
	else
	{
		// A nonzero adjust makes the stopwatch restart below, so the held time is not counted once
		// the polynomials are released.
		adjust = 1;
		chip->r9 = 0;
		chip->r17 = 0;
	}
	chip->RANDOM = (chip->AUDCTL & 0x80) ? chip->rand9[chip->r9] : chip->rand17[chip->r17];
	// When less than one clock has passed the stopwatch keeps running, so closely spaced reads add
	// up to whole clocks instead of each dropping its fraction.
	if (adjust != 0)
		timer_arm_once(chip->rtimer, attotime_never, 0);
	return chip->RANDOM ^ 0xff;
}

// The saved fields, in the order they are registered.
struct saved_field
{
	const char *name;
	size_t offset;
	// Size is the bytes of one element and count the number of elements.
	uint32_t size, count;
};
// The size is typed by hand and has to match the member's type. An attotime is entered as two
// fields, 4 bytes of seconds and 8 of attoseconds.
#define POKEY_FIELD(f, size, count) { "chip->" #f, offsetof(pokey_state, f), size, count }
const saved_field saved_fields[] = {
	POKEY_FIELD(counter, 4, 4), POKEY_FIELD(divisor, 4, 4), POKEY_FIELD(volume, 4, 4),
	POKEY_FIELD(output, 1, 4), POKEY_FIELD(audible, 1, 4), POKEY_FIELD(samplepos_fract, 4, 1),
	POKEY_FIELD(samplepos_whole, 4, 1), POKEY_FIELD(polyadjust, 4, 1), POKEY_FIELD(p4, 4, 1),
	POKEY_FIELD(p5, 4, 1), POKEY_FIELD(p9, 4, 1), POKEY_FIELD(p17, 4, 1),
	POKEY_FIELD(r9, 4, 1), POKEY_FIELD(r17, 4, 1), POKEY_FIELD(clockmult, 4, 1),
	POKEY_FIELD(timer_period[0].seconds, 4, 1), POKEY_FIELD(timer_period[0].attoseconds, 8, 1),
	POKEY_FIELD(timer_period[1].seconds, 4, 1), POKEY_FIELD(timer_period[1].attoseconds, 8, 1),
	POKEY_FIELD(timer_period[2].seconds, 4, 1), POKEY_FIELD(timer_period[2].attoseconds, 8, 1),
	POKEY_FIELD(timer_param, 4, 3), POKEY_FIELD(AUDF, 1, 4), POKEY_FIELD(AUDC, 1, 4),
	POKEY_FIELD(POTx, 1, 8), POKEY_FIELD(AUDCTL, 1, 1), POKEY_FIELD(ALLPOT, 1, 1),
	POKEY_FIELD(KBCODE, 1, 1), POKEY_FIELD(RANDOM, 1, 1), POKEY_FIELD(SERIN, 1, 1),
	POKEY_FIELD(SEROUT, 1, 1), POKEY_FIELD(IRQST, 1, 1), POKEY_FIELD(IRQEN, 1, 1),
	POKEY_FIELD(SKSTAT, 1, 1), POKEY_FIELD(SKCTL, 1, 1),
};
#undef POKEY_FIELD

// The clock base is one of the two AUDCTL bit 0 selects.
void pokey_check(running_machine *machine, void *param)
{
	const pokey_state *chip = static_cast<const pokey_state *>(param);
	if (chip->clockmult != 28 && chip->clockmult != 114)
		state_refuse(machine, "the pokey's clock base");
}

void register_state(running_device *device, pokey_state *chip)
{
	running_machine *machine = device->machine;
	for (const saved_field &f : saved_fields)
		state_register_entry(machine, "POKEY", dynstr_text(&device->tag), 0, f.name,
		                     reinterpret_cast<uint8_t *>(chip) + f.offset, f.size, f.count, __FILE__, __LINE__);
	// the counters count down to 0 from a divisor (or from never); the
	// divisor is 4 clocks at least, 16 bits of the slow base at most; a
	// sample is one clock, its position counted down to 1
	state_require_range(machine, chip->counter, 0, NEVER, "the pokey's channel counter");
	// The upper bound is reached by a joined pair with both AUDF at 255 on the 114-clock base:
	// 65536 * 114 = 7471104.
	state_require_range(machine, chip->divisor, 4, 0x10000 * 114, "the pokey's channel divisor");
	state_require_range(machine, chip->samplepos_whole, 0, 1, "the pokey's sample position");
	// an interval timer's period is a divisor of more than 4 clocks
	for (attotime &period : chip->timer_period)
		timer_state_require_period(machine, period, attotime_multiply(chip->clock_period, 5),
		                           "the pokey's timer period");
	state_register_check_callback(machine, pokey_check, chip);
}

// The accesses of missing POKEYs logged, once for each chip number and
// direction: there is no chip to keep them, so a POKEY's start clears them
// for its machine.
log_once missing_said;

void pokey_start(running_device *device)
{
	pokey_state *chip = pokey_get_state(device);
	running_machine *machine = device->machine;
	const uint32_t clock = device->clock;
	missing_said = log_once{};
	// every period and the stream's rate derive from the clock
	if (clock == 0)
		throw emu_fatalerror("pokey '%s': the clock is 0 Hz\n", dynstr_text(&device->tag));
	if (device->baseconfig->static_config != nullptr)
		chip->intf = *static_cast<const pokey_interface *>(device->baseconfig->static_config);
	chip->device = device;

	// Set before register_state, which derives the shortest allowed timer period from it.
	chip->clock_period = attotime_make(0, ATTOSECONDS_PER_SECOND / clock);
	// One fast count is 561 ns at 1789790 Hz and scales inversely with the clock, so half the
	// clock doubles it. Multiplying before dividing keeps the precision.
	chip->ad_time_fast = attotime_divide(attotime_multiply(attotime_make(0, 561 * (ATTOSECONDS_PER_SECOND / 1000000000)),
	                                                       1789790),
	                                     clock);
	chip->ad_time_slow =
	    attotime_divide(attotime_multiply(attotime_make(0, 64 * (ATTOSECONDS_PER_SECOND / 1000000)), 1789790), clock);

	poly_init(chip->poly4, 4, 3, 1, 0x00004, 0, 1);
	poly_init(chip->poly5, 5, 3, 2, 0x00008, 0, 1);
	poly_init(chip->poly9, 9, 8, 1, 0x00180, 0, 1);
	poly_init(chip->poly17, 17, 16, 1, 0x1c000, 0, 1);
	// The random tables follow the same sequences as poly9 and poly17 but keep eight bits of each
	// state instead of one; rand17 takes bits 6 to 13.
	poly_init(chip->rand9, 9, 8, 1, 0x00180, 0, 0xff);
	poly_init(chip->rand17, 17, 16, 1, 0x1c000, 6, 0xff);

	// The smallest divisor that the state check accepts, and one for which arm_interval_timer
	// starts nothing.
	for (int c = 0; c < 4; c++)
		chip->divisor[c] = 4;
	chip->clockmult = 28;
	chip->KBCODE = 0x09;
	chip->SKCTL = 0x03;
	chip->samplerate_24_8 = uint32_t(uint64_t(clock) * 256 / clock);

	// Has no callback because it serves purely as a stopwatch for random_r.
	chip->rtimer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "NULL");
	for (int t = 0; t < 3; t++)
		chip->timer[t] = timer_alloc(machine, pokey_timer_expire, chip, __FILE__, __LINE__, "pokey_timer_expire");
	for (int n = 0; n < 8; n++)
	{
		chip->ptimer[n] = timer_alloc(machine, pokey_pot_trigger, chip, __FILE__, __LINE__, "pokey_pot_trigger");
		// pokey_pot_trigger shifts by this parameter, so a loaded state must keep it a valid pot
		// number.
		timer_state_require_param(chip->ptimer[n], 0, 7, "the pokey's pot timer's pot");
		devcb_resolve_read8(&chip->pot_r[n], &chip->intf.pot_r[n], device);
	}
	devcb_resolve_read8(&chip->allpot_r, &chip->intf.allpot_r, device);
	devcb_resolve_read8(&chip->serin_r, &chip->intf.serin_r, device);
	devcb_resolve_write8(&chip->serout_w, &chip->intf.serout_w, device);
	chip->interrupt_cb = chip->intf.interrupt_cb;

	chip->channel = stream_create(device, 0, 1, int(clock), chip, pokey_stream_update);
	register_state(device, chip);
	state_register_postload_callback(machine, pokey_postload, chip);
}

running_device *multi_device(const address_space *space, offs_t offset, bool write)
{
	char tag[16];
	// Bit 5 of the offset selects the register half, not the chip, so it is dropped: offset 0x2b
	// gives block 5, then 1, hence pokey2.
	const unsigned number = unsigned(((offset >> 3) & ~4u) + 1) & 0xff;
	std::snprintf(tag, sizeof(tag), "pokey%u", number);
	running_device *device = machine_find_device(space->machine, tag);
	// Reads and writes of a chip have separate log slots: for pokey2 a read uses 2 and a write 3.
	if (device == nullptr && log_once_first(missing_said, 2 * ((number - 1) & 31) + (write ? 1 : 0)))
		logerror("%s: %s of missing POKEY '%s' ignored\n", describe_executing_cpu(space->machine),
		         write ? "write" : "read", tag);
	return device;
}

inline offs_t multi_register(offs_t offset)
{
	// Offset bit 5 becomes register bit 3, so 0x2b maps to 3 | 8 = register 11.
	return (offset & 7) | ((offset & 0x20) >> 2);
}

} // anonymous namespace

pokey_state *pokey_get_state(running_device *device)
{
	return static_cast<pokey_state *>(device->token);
}

void pokey_w(running_device *device, offs_t offset, uint8_t data)
{
	pokey_state *chip = pokey_get_state(device);
	// Samples up to the current time must be made with the old register values before any of them
	// changes.
	stream_update(chip->channel);
	const int r = int(offset & 15);
	if (r <= 8)
	{
		uint8_t &reg = r == 8 ? chip->AUDCTL : (r & 1) ? chip->AUDC[r >> 1] : chip->AUDF[r >> 1];
		// Rewriting the same value leaves counters and timers untouched.
		if (reg == data)
			return;
		reg = data;
		switch (r)
		{
			case 0:
				recompute_channel(chip, 0);
				// AUDF1 is also the low byte of the joined divisor, so channel 2 has to follow;
				// AUDF3 and channel 4 work alike below.
				if (chip->AUDCTL & 0x10)
					recompute_channel(chip, 1);
				break;
			case 4:
				recompute_channel(chip, 2);
				if (chip->AUDCTL & 0x08)
					recompute_channel(chip, 3);
				break;
			case 8:
				// Updated ahead of the loop, because every recomputed divisor multiplies by it.
				chip->clockmult = (data & 0x01) ? 114 : 28;
				for (int c = 0; c < 4; c++)
					recompute_channel(chip, c);
				break;
			default: recompute_channel(chip, r >> 1); break;
		}
		return;
	}
	switch (r)
	{
		case 9: stimer_w(chip); break;
		case 10: chip->SKSTAT &= 0x1f; break;
		case 11: potgo_w(chip); break;
		case 13:
			if (chip->serout_w.write != nullptr)
				devcb_call_write8(&chip->serout_w, offset, data);
			chip->SKSTAT |= SK_SEROUT;
			serout_after(device->machine, chip, SEROUT_READY, attotime_make(0, 200 * (ATTOSECONDS_PER_SECOND / 1000000)));
			serout_after(device->machine, chip, SEROUT_COMPLETE,
			             attotime_make(0, 2000 * (ATTOSECONDS_PER_SECOND / 1000000)));
			break;
		case 14: irqen_w(chip, data); break;
		case 15:
			if (data == chip->SKCTL)
				break;
			chip->SKCTL = data;
			// Clearing both low bits also disables and acknowledges all interrupts and clears the
			// upper SKSTAT bits, through the same handlers that a program's own writes use.
			if ((data & 3) == 0)
			{
				pokey_w(device, 14, 0);
				pokey_w(device, 10, 0);
			}
			break;
		default: break;
	}
}

uint8_t pokey_r(running_device *device, offs_t offset)
{
	pokey_state *chip = pokey_get_state(device);
	const int r = int(offset & 15);
	if (r < 8)
	{
		if (chip->pot_r[r].read == nullptr)
		{
			if (log_once_first(chip->said, unsigned(r)))
				logerror("%s: warning - read '%s' POT%d\n", describe_executing_cpu(device->machine),
				         dynstr_text(&device->tag), r);
			return 0;
		}
		// While the pot is still counting, 640 us elapsed at 64 us a count read as 10. The timer
		// started by potgo_w acts as the stopwatch.
		if (chip->ALLPOT & (1 << r))
			return uint8_t(timer_elapsed(chip->ptimer[r]).attoseconds / pot_time_base(chip).attoseconds);
		return chip->POTx[r];
	}
	switch (r)
	{
		case 8:
			if ((chip->SKCTL & 3) == 0)
				return 0;
			if (chip->allpot_r.read != nullptr)
				return devcb_call_read8(&chip->allpot_r, offset);
			return chip->ALLPOT;
		case 9: return chip->KBCODE;
		case 10: return random_r(chip);
		case 13:
			// Without a callback the last SERIN value is returned again.
			if (chip->serin_r.read != nullptr)
				chip->SERIN = devcb_call_read8(&chip->serin_r, offset);
			return chip->SERIN;
		case 14: return chip->IRQST ^ 0xff;
		case 15: return chip->SKSTAT ^ 0xff;
		default: return 0;
	}
}

uint8_t pokey_multi_r(const address_space *space, offs_t offset)
{
	running_device *device = multi_device(space, offset, false);
	return device != nullptr ? pokey_r(device, multi_register(offset)) : 0;
}

void pokey_multi_w(const address_space *space, offs_t offset, uint8_t data)
{
	if (running_device *device = multi_device(space, offset, true))
		pokey_w(device, multi_register(offset), data);
}

void pokey_keyboard_event(running_device *device, int kbcode, int make)
{
	pokey_state *chip = pokey_get_state(device);
	chip->KBCODE = uint8_t(kbcode);
	// A release clears the key-down flag only; the shift flag and any pending interrupt stay as
	// they were.
	if (!make)
	{
		chip->SKSTAT &= uint8_t(~SK_KEYDOWN);
		return;
	}
	chip->SKSTAT |= SK_KEYDOWN;
	if (kbcode & 0x40)
		chip->SKSTAT |= SK_SHIFT;
	else
		chip->SKSTAT &= uint8_t(~SK_SHIFT);
	if (chip->IRQEN & IRQ_KEY)
	{
		// An earlier key interrupt still pending means that key was not acknowledged in time. The
		// test must precede raise_interrupt, which sets the very bit it looks at.
		if (chip->IRQST & IRQ_KEY)
			chip->SKSTAT |= SK_OVERRUN;
		raise_interrupt(chip, IRQ_KEY);
	}
}

void pokey_break_pressed(running_device *device, int shift)
{
	pokey_state *chip = pokey_get_state(device);
	// The shift flag is updated even when the break interrupt is disabled.
	if (shift)
		chip->SKSTAT |= SK_SHIFT;
	else
		chip->SKSTAT &= uint8_t(~SK_SHIFT);
	if (chip->IRQEN & IRQ_BREAK)
		raise_interrupt(chip, IRQ_BREAK);
}

void pokey_serin_schedule(running_device *device, int after)
{
	pokey_state *chip = pokey_get_state(device);
	// IRQEN is tested when the timer fires, not now, so the interrupt may be enabled or disabled
	// in the meantime.
	timer_call_once(device->machine, attotime_multiply(chip->clock_period, uint32_t(after)), chip, 0,
	                pokey_serin_ready_cb, __FILE__, __LINE__, "pokey_serin_ready_cb");
}

void pokey_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(pokey_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(pokey_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "POKEY"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Atari custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "4.51"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/pokey"); break;
	}
}
