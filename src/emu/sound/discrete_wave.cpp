// discrete_wave.cpp - the signal sources of the discrete-circuit simulator:
// counters, the note divider, the shift-register and random noise, and the
// periodic waves. Phase-driven waves keep their phase in radians and wrap
// it with fmod; the clocked nodes share one clock decoder.
#include "emu/sound/discrete_node.h"

namespace {

inline bool on(double v)
{
	return v != 0;
}

// The counts a clocked node takes this sample and the fraction of the
// sample left after the last one (x-time).
struct clock_result
{
	// Zero when no count falls in the sample; more than one is possible when the clock runs faster
	// than the sample rate.
	int inc;
	double x_time;
};

// Edge and count clocks; last is the previous clock level.
inline clock_result decode_clock(int clock_type, double clock_in, int &last)
{
	clock_result r{0, 0};
	// For a count clock the whole part is the number of counts and the fraction is their x_time:
	// an input of 2.25 gives 2 counts and 0.25.
	const int clock = discrete_trunc(clock_in);
	r.x_time = clock_in - clock;
	if (clock_type == DISC_CLK_BY_COUNT)
		r.inc = clock;
	else
	{
		// For an edge clock, clock_type doubles as the level to count on, so one comparison serves
		// both directions. last follows every change of level, counted or not; otherwise the next
		// edge in the wanted direction would go unseen.
		const int level = clock != 0;
		if (level != last)
		{
			last = level;
			if (level == clock_type)
				r.inc = 1;
		}
	}
	return r;
}

// The node's own clock of period t_clock.
inline clock_result run_clock(double &t_left, double t_clock, double sample_time)
{
	// t_left carries the unfinished part of a clock period into the next sample, so the average
	// rate stays exact when periods and samples don't line up. With t_clock 0.4, sample_time 1 and
	// nothing carried, cycles is 2.5: two counts, t_left 0.2, x_time 0.2. The next sample then
	// starts at 1.2 / 0.4 and takes three.
	const double cycles = (t_left + sample_time) / t_clock;
	clock_result r{discrete_trunc(cycles), 0};
	t_left = (cycles - r.inc) * t_clock;
	if (r.inc)
		r.x_time = t_left / sample_time;
	return r;
}

// The output forms that carry the position of the change in the sample.
inline double timed_output(int out_type, double value, double old, double x_time)
{
	// Energy output blends the old and new values by the time the new one was present. Going from
	// 3 to 5 with x_time 0.25 gives 3.5. An x_time of 0 counts as the full sample, so the change
	// isn't lost.
	if (out_type == DISC_OUT_IS_ENERGY)
		return old + (x_time == 0 ? 1 : x_time) * (value - old);
	if (out_type == DISC_OUT_HAS_XTIME)
		return value + x_time;
	return value;
}

/* DSS_COUNTER */

struct counter_context
{
	// last is the clock level decode_clock saw last; t_left and t_clock serve run_clock instead.
	// clock_type decides which pair is in use.
	int clock_type, out_type, is_7492, last;
	int min, max;
	int64_t diff; // max - min + 1, which may not fit 32 bits
	double t_left, t_clock;
	int count;
};

// Indexed by the raw count 0 to 5; the output skips 3.
const int decode_7492[6] = { 0, 1, 2, 4, 5, 6 };

// Sets the limits and clock mode that the step relies on without checking: min must not exceed
// max, or diff would be zero or negative and the modulo in the step would fail.
void dss_counter_reset(node_description *node)
{
	counter_context *c = static_cast<counter_context *>(node->context);
	const int type_in = discrete_trunc(*node->input[7]);
	if ((type_in & DISC_COUNTER_IS_7492) != 0)
	{
		// In 7492 mode input 3 carries the clock and output type, not a minimum, and the limits
		// are fixed at 0 to 5.
		const int t = discrete_trunc(*node->input[3]);
		c->is_7492 = 1;
		c->clock_type = t & 3;
		c->out_type = t & 0x30;
		c->min = 0;
		c->max = 5;
		c->diff = 6;
	}
	else
	{
		c->is_7492 = 0;
		c->clock_type = type_in & 3;
		c->out_type = type_in & 0x30;
		c->min = discrete_trunc(*node->input[3]);
		c->max = discrete_trunc(*node->input[4]);
		if (c->min > c->max)
			throw emu_fatalerror("MAX < MIN in NODE_%02d", discrete_node_number(node));
		c->diff = int64_t(c->max) - c->min + 1;
	}
	c->t_clock = 1.0 / *node->input[2];
	c->t_left = 0;
	c->last = 0;
	c->count = discrete_trunc(*node->input[6]);
	node->output[0] = *node->input[6];
}

void dss_counter_step(node_description *node)
{
	counter_context *c = static_cast<counter_context *>(node->context);
	// The clock is decoded before reset and enable are looked at, so last and t_left keep
	// following it while the counter is held. Otherwise an edge that passed during the hold would
	// be counted on release.
	const clock_result clk = c->clock_type == DISC_CLK_IS_FREQ
		? run_clock(c->t_left, c->t_clock, node->info->sample_time)
		: decode_clock(c->clock_type, *node->input[2], c->last);
	if (on(*node->input[1]))
	{
		c->count = discrete_trunc(*node->input[6]);
		node->output[0] = c->count;
		return;
	}
	// A disabled counter leaves both its count and its output as they were. Reset is tested first,
	// so it works on a disabled counter too.
	if (!on(*node->input[0]))
		return;
	const int old = c->count;
	// 64-bit so that a wrap far below min or above max stays defined
	int64_t count = c->count;
	if (on(*node->input[5]))
	{
		// The modulo handles several wraps in one sample. With min 0, max 5 and 3 counts from 4,
		// count is 7 and becomes 0 + 7 % 6 = 1, the same as stepping 5, 0, 1.
		count += clk.inc;
		if (count > c->max)
			count = c->min + (count - c->min) % c->diff;
	}
	else
	{
		// The mirror case: from 1 down by 3 gives -2, which becomes 5 - 7 % 6 = 4, the same as
		// stepping 0, 5, 4.
		count -= clk.inc;
		if (count < c->min)
			count = c->max - (c->max - count) % c->diff;
	}
	c->count = int(count);
	// Both ends of the change are decoded, so energy output blends real output levels, not raw
	// counts.
	const int value = c->is_7492 ? decode_7492[c->count] : c->count;
	const int prev = c->is_7492 ? decode_7492[old] : old;
	// The test is on the count: if whole wraps bring it back to where it began, the plain value
	// goes out with no x_time.
	node->output[0] = c->count != old ? timed_output(c->out_type, value, prev, clk.x_time) : value;
}

/* DSS_NOTE */

struct note_context
{
	int clock_type, out_type, last;
	double t_clock, t_left;
	// count1 runs from the data input up to max1; each overflow reloads it and advances count2,
	// which runs from 0 to max2 and is the output.
	int max1, max2, count1, count2;
};

void dss_note_reset(node_description *node)
{
	note_context *c = static_cast<note_context *>(node->context);
	const int type = discrete_trunc(*node->input[5]);
	c->clock_type = type & 3;
	c->out_type = type & 0x30;
	// Starting from the present level keeps a clock that is already high at reset from being taken
	// for a rising edge.
	c->last = on(*node->input[1]);
	c->t_clock = 1.0 / *node->input[1];
	c->t_left = 0;
	c->count1 = discrete_trunc(*node->input[2]);
	c->count2 = 0;
	c->max1 = discrete_trunc(*node->input[3]);
	c->max2 = discrete_trunc(*node->input[4]);
	node->output[0] = 0;
}

void dss_note_step(node_description *node)
{
	note_context *c = static_cast<note_context *>(node->context);
	// Decoded before the enable test, so that clock tracking goes on while the node is disabled.
	// Both counters hold meanwhile, but the output goes to 0.
	const clock_result clk = c->clock_type == DISC_CLK_IS_FREQ
		? run_clock(c->t_left, c->t_clock, node->info->sample_time)
		: decode_clock(c->clock_type, *node->input[1], c->last);
	if (!on(*node->input[0]))
	{
		node->output[0] = 0;
		return;
	}
	const int old = c->count2;
	const double data = *node->input[2];
	// Data equal to the input 3 limit stops the note. Otherwise count2 advances once per max1 -
	// data + 1 clocks: data 250 with max1 255 gives the six counts 250 to 255, then a reload.
	if (data != *node->input[3] && clk.inc > 0)
		for (int n = 0; n < clk.inc; n++)
			if (++c->count1 > c->max1)
			{
				c->count1 = discrete_trunc(data);
				if (++c->count2 > c->max2)
					c->count2 = 0;
			}
	node->output[0] = c->count2 != old ? timed_output(c->out_type, c->count2, old, clk.x_time) : c->count2;
}

/* DSS_LFSR_NOISE */

struct lfsr_context
{
	// Bits 0 to bitlength - 1 are the shift register proper; bit bitlength holds the last feedback
	// result until the next shift uses it.
	uint32_t lfsr_reg;
	int last;
	double t_clock, t_left;
	uint8_t reset_on_high, invert_output, out_is_f0, out_lfsr_reg;
};

// Inputs are masked first, and inversions are done by XOR with mask, so no result has bits outside
// mask. The step relies on that to keep bit bitlength free for the feedback.
uint32_t lfsr_function(int function, uint32_t a, uint32_t b, uint32_t mask)
{
	a &= mask;
	b &= mask;
	switch (function)
	{
		case DISC_LFSR_XOR: return a ^ b;
		case DISC_LFSR_OR: return a | b;
		case DISC_LFSR_AND: return a & b;
		case DISC_LFSR_XNOR: return (a ^ b) ^ mask;
		case DISC_LFSR_NOR: return (a | b) ^ mask;
		case DISC_LFSR_NAND: return (a & b) ^ mask;
		case DISC_LFSR_IN0: return a;
		case DISC_LFSR_IN1: return b;
		case DISC_LFSR_NOT_IN0: return a ^ mask;
		case DISC_LFSR_NOT_IN1: return b ^ mask;
		case DISC_LFSR_REPLACE: return (a & ~b) | b;
		case DISC_LFSR_XOR_INV_IN0: return (a ^ mask) ^ b;
		case DISC_LFSR_XOR_INV_IN1: return a ^ (b ^ mask);
		default: return 0;
	}
}

// Shift counts are masked to 5 bits, so a bit length of 31 or more stays
// defined in 32-bit arithmetic.
inline uint32_t bit(uint32_t v, int n)
{
	return (v >> (n & 31)) & 1;
}

inline uint32_t low_mask(int bits)
{
	// A shift by 32 would be undefined, so widths from 32 up return all ones directly. bitlength +
	// 1 reaches that width when bitlength is 31.
	return bits >= 32 ? 0xffffffffu : (uint32_t(1) << bits) - 1;
}

// Input 3 is the peak-to-peak amplitude and input 5 the bias: an amplitude of 10 and bias 1 give 6
// for a one and -4 for a zero.
inline void lfsr_output(node_description *node, const lfsr_context *c, uint32_t b)
{
	if (c->invert_output)
		b ^= 1;
	node->output[0] = (b ? *node->input[3] / 2 : -*node->input[3] / 2) + *node->input[5];
}

void dss_lfsr_reset(node_description *node)
{
	const discrete_lfsr_desc *d = static_cast<const discrete_lfsr_desc *>(node->custom);
	lfsr_context *c = static_cast<lfsr_context *>(node->context);
	c->reset_on_high = (d->flags & DISC_LFSR_FLAG_RESET_TYPE_H) != 0;
	c->invert_output = (d->flags & DISC_LFSR_FLAG_OUT_INVERT) != 0;
	c->out_is_f0 = (d->flags & DISC_LFSR_FLAG_OUT_F0) != 0;
	c->out_lfsr_reg = (d->flags & DISC_LFSR_FLAG_OUTPUT_SR_SN1) != 0;
	c->last = on(*node->input[2]);
	if ((d->clock_type & 3) == DISC_CLK_IS_FREQ)
		c->t_clock = 1.0 / *node->input[2];
	c->t_left = 0;
	c->lfsr_reg = uint32_t(d->reset_value);
	const int bl = d->bitlength;
	const uint32_t fb = lfsr_function(d->feedback_function0, bit(c->lfsr_reg, d->feedback_bitsel0),
	                                  bit(c->lfsr_reg, d->feedback_bitsel1), 1);
	// The first feedback bit is worked out from the reset value and stored above the register,
	// because the step reads it before it computes a new one.
	c->lfsr_reg = lfsr_function(DISC_LFSR_REPLACE, c->lfsr_reg, fb << (bl & 31), low_mask(bl + 1));
	lfsr_output(node, c, bit(c->lfsr_reg, d->output_bit));
}

void dss_lfsr_step(node_description *node)
{
	const discrete_lfsr_desc *d = static_cast<const discrete_lfsr_desc *>(node->custom);
	lfsr_context *c = static_cast<lfsr_context *>(node->context);
	const int clock_type = d->clock_type & 3;
	clock_result clk{0, 0};
	if (clock_type == DISC_CLK_IS_FREQ)
		clk = run_clock(c->t_left, c->t_clock, node->info->sample_time);
	// While the reset input is at its active level the register is reloaded each sample. That also
	// refreshes last, so a clock edge during the hold isn't counted after release.
	if (on(*node->input[1]) == (c->reset_on_high != 0))
	{
		dss_lfsr_reset(node);
		return;
	}
	if (clock_type != DISC_CLK_IS_FREQ)
		clk = decode_clock(clock_type, *node->input[2], c->last);
	if (clk.inc > 0)
	{
		// The external feed bit is sampled once and used for all the shifts of this sample.
		const uint32_t feed = on(*node->input[4]);
		const int bl = d->bitlength;
		const uint32_t m = low_mask(bl);
		uint32_t fb = 0;
		for (int n = 0; n < clk.inc; n++)
		{
			// One shift, with bitlength 4, taps 3 and 2 under XOR, feedback_function1 passing its
			// first input and feedback_function2 an XOR with mask 1: from 10011 the top bit gives
			// r1 = 1, the shift leaves 0110 in the low bits, XOR gives 0111, and taps 0 and 1 give
			// a new feedback bit of 1, so the register ends as 10111.
			const uint32_t top = bit(c->lfsr_reg, bl);
			// Multiplying the single result bit by the mask copies it to each position set there,
			// so one feedback bit can reach several stages.
			const uint32_t r1 = lfsr_function(d->feedback_function1, top, feed, 1) * uint32_t(d->feedback_function2_mask);
			c->lfsr_reg <<= 1;
			c->lfsr_reg = lfsr_function(d->feedback_function2, r1 & m, c->lfsr_reg & m, m);
			fb = lfsr_function(d->feedback_function0, bit(c->lfsr_reg, d->feedback_bitsel0),
			                   bit(c->lfsr_reg, d->feedback_bitsel1), 1);
			const uint32_t fbit = fb << (bl & 31);
			c->lfsr_reg = (c->lfsr_reg & low_mask(bl + 1) & ~fbit) | fbit;
		}
		// With several shifts in a sample, just the final state reaches the output; with none, the
		// previous output stands.
		lfsr_output(node, c, c->out_is_f0 ? fb : bit(c->lfsr_reg, d->output_bit));
		if (c->out_lfsr_reg)
			node->output[1] = c->lfsr_reg;
	}
	// Disabling mutes the output but the register goes on shifting. After re-enabling, the level
	// returns at the next clock.
	if (!on(*node->input[0]))
		node->output[0] = 0;
}

/* DSS_NOISE */

struct phase_context
{
	double phase, trigger;
	int type;
};

// Each noise node draws from a generator of its own, seeded from the
// machine's at reset: tasks on worker threads never share one.
struct noise_context
{
	phase_context phase;
	uint32_t      seed;
};

// The low bits of a power-of-two congruential generator repeat after short cycles. Swapping the
// halves puts the stronger high bits where the caller's 15-bit mask takes them.
uint32_t noise_next(noise_context *c)
{
	c->seed = c->seed * 1664525u + 1013904223u;
	return (c->seed >> 16) | (c->seed << 16);
}

void dss_noise_step(node_description *node)
{
	noise_context *n = static_cast<noise_context *>(node->context);
	phase_context *c = &n->phase;
	if (on(*node->input[0]))
	{
		// The phase is left unwrapped after each advance, so passing a full turn is visible here
		// once and triggers a new draw; between draws the output holds. At 0.3 of the sample rate
		// the phases are 0, 0.6, 1.2, 1.8 and 2.4 pi, and the fifth draws.
		if (c->phase > DISCRETE_2PI)
		{
			// v runs from -16384 to 16383. Dividing each side by its own limit makes both extremes
			// reach exactly half the amplitude.
			const int v = int(noise_next(n) & 0x7fff) - 0x4000;
			const double half = *node->input[2] / 2;
			node->output[0] = v > 0 ? half * v / 16383 : half * v / 16384;
			node->output[0] += *node->input[3];
		}
	}
	else
		node->output[0] = 0;
	c->phase = std::fmod(c->phase, DISCRETE_2PI) + DISCRETE_2PI * *node->input[1] / node->info->sample_rate;
}

void dss_noise_reset(node_description *node)
{
	noise_context *n = static_cast<noise_context *>(node->context);
	n->phase.phase = 0;
	n->seed = random_next(node->info->device->machine);
	dss_noise_step(node);
}

/* DSS_SINEWAVE, DSS_SQUAREWAVE, DSS_TRIANGLEWAVE, DSS_SAWTOOTHWAVE */

// Inputs: enable, frequency, amplitude, then per wave.
inline void advance(node_description *node, phase_context *c)
{
	// Called after the output is computed, so the step run by the reset puts out the starting
	// phase itself.
	c->phase = std::fmod(c->phase + DISCRETE_2PI * *node->input[1] / node->info->sample_rate, DISCRETE_2PI);
}

void dss_sinewave_step(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	// Halving makes input 2 a peak-to-peak amplitude. A disabled wave outputs 0 without the bias,
	// yet its phase keeps running.
	node->output[0] = on(*node->input[0]) ? std::sin(c->phase) * *node->input[2] / 2 + *node->input[3] : 0;
	advance(node, c);
}

void dss_squarewave_step(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	// Recomputed per sample so the duty input can be modulated. The low part comes first: a duty
	// of 25 puts the trigger at 1.5 pi and the last quarter of the cycle is high.
	c->trigger = (100 - *node->input[3]) / 100 * DISCRETE_2PI;
	if (on(*node->input[0]))
	{
		const double half = *node->input[2] / 2;
		node->output[0] = (c->phase > c->trigger ? half : -half) + *node->input[4];
	}
	else
		node->output[0] = 0;
	advance(node, c);
}

void dss_trianglewave_step(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	if (on(*node->input[0]))
	{
		const double p = c->phase;
		// Two straight lines that meet at half a cycle: -1 at phase 0, 0 at a quarter, 1 at a
		// half, and back to -1 at a full turn.
		const double shape = p < DISCRETE_2PI / 2 ? p / (DISCRETE_2PI / 4) - 1 : p / (-DISCRETE_2PI / 4) + 3;
		node->output[0] = shape * *node->input[2] / 2 + *node->input[3];
	}
	else
		node->output[0] = 0;
	advance(node, c);
}

void dss_sawtoothwave_step(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	if (on(*node->input[0]))
	{
		const double a = *node->input[2];
		// At a quarter cycle with amplitude 10, rise is 2.5: the rising form gives -2.5 before
		// bias, and the falling form, chosen by a nonzero type, gives 2.5.
		const double rise = a * c->phase / DISCRETE_2PI;
		node->output[0] = (c->type ? a - rise : rise) - a / 2 + *node->input[3];
	}
	else
		node->output[0] = 0;
	advance(node, c);
}

// The phase input's index per wave.
template<int phase_input, discrete_node_func step>
void dss_phase_wave_reset(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	// The input is in degrees: 450 becomes 2.5 pi and wraps to 0.5 pi. The phase has to be set
	// before the step, which outputs it.
	c->phase = std::fmod(DISCRETE_2PI * *node->input[phase_input] / 360, DISCRETE_2PI);
	// Read for every wave that shares this reset, but of their steps the sawtooth's alone uses it.
	c->type = on(*node->input[4]);
	step(node);
}

/* DSS_SQUAREWAVE2: enable, amplitude, off time, on time, bias, time shift */

void dss_squarewave2_step(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	// Unlike the waves above, this one freezes its phase while disabled and resumes from there.
	if (!on(*node->input[0]))
	{
		node->output[0] = 0;
		return;
	}
	const double total = *node->input[2] + *node->input[3];
	c->trigger = *node->input[2] / total * DISCRETE_2PI;
	// The cycle length is off plus on time, in seconds. The phase moves before the output is
	// taken, so the first output is already one sample past the time shift. Off 1 and on 3 put the
	// trigger at a quarter turn.
	c->phase = std::fmod(c->phase + DISCRETE_2PI / (total * node->info->sample_rate), DISCRETE_2PI);
	const double half = *node->input[1] / 2;
	node->output[0] = (c->phase > c->trigger ? half : -half) + *node->input[4];
}

void dss_squarewave2_reset(node_description *node)
{
	phase_context *c = static_cast<phase_context *>(node->context);
	const double total = *node->input[2] + *node->input[3];
	c->phase = total != 0 ? std::fmod(DISCRETE_2PI * *node->input[5] / total, DISCRETE_2PI) : 0;
	dss_squarewave2_step(node);
}

/* DSS_SQUAREWFIX: enable, frequency, amplitude, duty, bias, phase */

struct squarewfix_context
{
	int flip_flop;
	bool logged;
	// t_left is the time to the next edge, in seconds; t_off and t_on are the lengths of the low
	// and high parts.
	double sample_step, t_left, t_off, t_on;
};

// Toggles through every edge due by now. A zero or NaN period would never
// catch up; the count stops it.
void squarewfix_catch_up(node_description *node, squarewfix_context *c)
{
	for (int n = 0; c->t_left <= 0; n++)
	{
		if (discrete_runaway(node, n, c->logged))
		{
			// Drops the remaining debt, so the next sample doesn't begin with it.
			c->t_left = 0;
			break;
		}
		c->flip_flop = !c->flip_flop;
		c->t_left += c->flip_flop ? c->t_on : c->t_off;
	}
}

void dss_squarewfix_step(node_description *node)
{
	squarewfix_context *c = static_cast<squarewfix_context *>(node->context);
	// Time runs on whether or not the node is enabled. The new half-periods are computed after the
	// edges are handled, so a changed frequency or duty takes effect at a later edge and leaves
	// the current half-period alone.
	c->t_left -= c->sample_step;
	squarewfix_catch_up(node, c);
	if (on(*node->input[0]))
	{
		c->t_off = 1.0 / *node->input[1];
		c->t_on = c->t_off * *node->input[3] / 100;
		c->t_off -= c->t_on;
		const double half = *node->input[2] / 2;
		node->output[0] = (c->flip_flop ? half : -half) + *node->input[4];
	}
	else
		node->output[0] = 0;
}

void dss_squarewfix_reset(node_description *node)
{
	squarewfix_context *c = static_cast<squarewfix_context *>(node->context);
	c->sample_step = 1.0 / node->info->sample_rate;
	// t_left starts at or below zero, so the catch-up toggles at once; starting high makes the
	// cycle begin with its low part.
	c->flip_flop = 1;
	const double period = 1.0 / *node->input[1];
	double f = *node->input[5] / 360;
	// Keeps the fraction of a turn, moved into 0 to 1: -450 degrees is -1.25 turns, then -0.25,
	// then 0.75.
	f -= std::trunc(f);
	if (f < 0)
		f += 1;
	// A start phase is treated as time already past. With a 10 ms period, 25% duty and 180
	// degrees, t_left is -5 ms; the first toggle adds 7.5 ms of low time and leaves 2.5 ms before
	// the rise.
	c->t_left = -(f * period);
	c->t_on = period * *node->input[3] / 100;
	c->t_off = period - c->t_on;
	squarewfix_catch_up(node, c);
	dss_squarewfix_step(node);
}

/* DSS_ADSR: no envelope is modelled */

void dss_adsr_step(node_description *node)
{
	node->output[0] = 0;
}

// The LFSR reset and step dereference node->custom with no null test, so the descriptor must be
// present before either runs.
void require_lfsr(node_description *node)
{
	discrete_require_custom(node);
}

// The context size in each row must match the struct that the row's functions cast node->context
// to. The LFSR row alone has 2 in the third column, and it is the one node here that writes
// output[1].
const discrete_module module_list[] = {
	{ DSS_COUNTER, "DSS_COUNTER", 1, sizeof(counter_context), dss_counter_reset, dss_counter_step, nullptr, nullptr },
	{ DSS_LFSR_NOISE, "DSS_LFSR_NOISE", 2, sizeof(lfsr_context), dss_lfsr_reset, dss_lfsr_step, require_lfsr, nullptr },
	{ DSS_NOTE, "DSS_NOTE", 1, sizeof(note_context), dss_note_reset, dss_note_step, nullptr, nullptr },
	{ DSS_NOISE, "DSS_NOISE", 1, sizeof(noise_context), dss_noise_reset, dss_noise_step, nullptr, nullptr },
	{ DSS_SAWTOOTHWAVE, "DSS_SAWTOOTHWAVE", 1, sizeof(phase_context), dss_phase_wave_reset<5, dss_sawtoothwave_step>,
	  dss_sawtoothwave_step, nullptr, nullptr },
	{ DSS_SINEWAVE, "DSS_SINEWAVE", 1, sizeof(phase_context), dss_phase_wave_reset<4, dss_sinewave_step>,
	  dss_sinewave_step, nullptr, nullptr },
	{ DSS_SQUAREWAVE, "DSS_SQUAREWAVE", 1, sizeof(phase_context), dss_phase_wave_reset<5, dss_squarewave_step>,
	  dss_squarewave_step, nullptr, nullptr },
	{ DSS_SQUAREWFIX, "DSS_SQUAREWFIX", 1, sizeof(squarewfix_context), dss_squarewfix_reset, dss_squarewfix_step,
	  nullptr, nullptr },
	{ DSS_SQUAREWAVE2, "DSS_SQUAREWAVE2", 1, sizeof(phase_context), dss_squarewave2_reset, dss_squarewave2_step,
	  nullptr, nullptr },
	{ DSS_TRIANGLEWAVE, "DSS_TRIANGLEWAVE", 1, sizeof(phase_context), dss_phase_wave_reset<4, dss_trianglewave_step>,
	  dss_trianglewave_step, nullptr, nullptr },
	{ DSS_ADSR, "DSS_ADSR", 1, 0, dss_adsr_step, dss_adsr_step, nullptr, nullptr },
};

} // anonymous namespace

const discrete_module_table discrete_wave_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
