// discrete_logic.cpp - the digital nodes of the discrete-circuit simulator:
// the bit decoder, exclusive-or gates, flip-flops, the shift register, the
// table lookup, selectors and switches, the one-shot, the ramp and the
// sample-and-hold. A value counts as true when it is not 0 (NaN included).
#include "emu/sound/discrete_node.h"

namespace {

inline bool is_true(double v)
{
	return v != 0;
}

// 32-bit shifts that give 0 for a count outside 0..31.
inline uint32_t shl32(uint32_t v, int32_t n)
{
	// The test comes before the shift because C++ leaves a shift by 32 or more, or by a negative
	// count, undefined.
	return n < 0 || n > 31 ? 0 : v << n;
}
inline uint32_t shr32(uint32_t v, int32_t n)
{
	return n < 0 || n > 31 ? 0 : v >> n;
}

// Bit k of input_is_node is set when input k is driven by another node, so its value may change
// while running.
inline bool input_is_static(const node_description *node, int k)
{
	return !(node->input_is_node & (1u << k));
}

/* DST_BITS_DECODE */

struct bits_decode_context
{
	// First bit, number of bits, and the input value last decoded.
	int32_t from, count, last_val;
};

// A static range wider than the node's 8 outputs, or starting below bit
// 0, is refused; a range given by nodes is cut to fit.
void dst_bits_decode_start(node_description *node)
{
	// With a node at either end the range is not known yet; the reset limits it instead.
	if (!input_is_static(node, 1) || !input_is_static(node, 2))
		return;
	const int32_t from = discrete_trunc(*node->input[1]);
	// Both ends are included: 2 to 5 gives 4 bits, and 0 to 7 gives 8, the widest range accepted.
	const int32_t count = discrete_trunc(*node->input[2] - from + 1);
	if (from < 0 || count > DISCRETE_MAX_OUTPUTS)
		throw emu_fatalerror("dst_bits_decode - Invalid bit range %d to %d on NODE_%02d", from,
		                     discrete_trunc(*node->input[2]), discrete_node_number(node));
}

void dst_bits_decode_step(node_description *node)
{
	bits_decode_context *c = static_cast<bits_decode_context *>(node->context);
	const int32_t v = discrete_trunc(*node->input[0]);
	// An unchanged value skips the loop, and the outputs keep what they had.
	if (v == c->last_val)
		return;
	c->last_val = v;
	const double volts = *node->input[3];
	for (int i = 0; i < c->count; i++)
	{
		const int32_t shift = c->from + i;
		// Positions above 31 repeat the sign bit, as if the value were wider, and so avoid an
		// undefined shift. For v = 6, from = 1 and count = 2, both outputs equal volts.
		const int32_t bit = shift > 31 ? (v < 0 ? 1 : 0) : (v >> shift) & 1;
		node->output[i] = bit * volts;
	}
}

void dst_bits_decode_reset(node_description *node)
{
	bits_decode_context *c = static_cast<bits_decode_context *>(node->context);
	c->from = discrete_trunc(*node->input[1]);
	c->count = discrete_trunc(*node->input[2] - c->from + 1);
	// A start below bit 0 or a reversed range decodes nothing.
	if (c->from < 0 || c->count < 0)
		c->count = 0;
	if (c->count > DISCRETE_MAX_OUTPUTS)
		c->count = DISCRETE_MAX_OUTPUTS;
	// Runs after the range is set, so the outputs can match the input from the reset on.
	dst_bits_decode_step(node);
}

/* DST_LOGIC_XOR, DST_LOGIC_NXOR */

template<bool invert>
void dst_logic_xor_step(node_description *node)
{
	// Inputs are reduced to true or false before the compare, so 5 and 2 count as equal: XOR gives
	// 0 and NXOR gives 1.
	node->output[0] = (is_true(*node->input[0]) != is_true(*node->input[1])) != invert ? 1 : 0;
}

/* DST_LOGIC_DFF, DST_LOGIC_JKFF: input 0 reset and 1 set, both active
   low; the clock is tracked while either holds the output. */

struct flip_flop_context
{
	int32_t last_clk;
};

void dst_flip_flop_reset(node_description *node)
{
	// With the stored clock at 0, a D flip-flop whose clock is already high takes its data on the
	// first step, unless reset or set is low.
	static_cast<flip_flop_context *>(node->context)->last_clk = 0;
	node->output[0] = 0;
}

// Reset and set first; then the edge: the D flip-flop takes its data
// input's value as it is on a rising edge, the JK flip-flop acts on a
// falling edge.
template<bool jk>
void dst_flip_flop_step(node_description *node)
{
	flip_flop_context *c = static_cast<flip_flop_context *>(node->context);
	const int32_t clk = discrete_trunc(*node->input[2]);
	if (*node->input[0] == 0)
		node->output[0] = 0;
	else if (*node->input[1] == 0)
		node->output[0] = 1;
	else if (!jk && c->last_clk == 0 && clk != 0)
		node->output[0] = *node->input[3];
	else if (jk && c->last_clk != 0 && clk == 0)
	{
		// J and K both 0 fall through the three branches and hold the output; both non-zero toggle
		// it.
		const int32_t j = discrete_trunc(*node->input[3]), k = discrete_trunc(*node->input[4]);
		if (j == 0 && k != 0)
			node->output[0] = 0;
		else if (j != 0 && k == 0)
			node->output[0] = 1;
		else if (j != 0 && k != 0)
			node->output[0] = discrete_trunc(node->output[0]) == 0 ? 1 : 0;
	}
	// Stored on the reset and set paths too, so an edge that came while the output was held does
	// not act after release.
	c->last_clk = clk;
}

/* DST_LOGIC_SHIFT */

struct logic_shift_context
{
	// t_left is unused clock time in seconds, and last is the clock level, 0 or 1, seen by the
	// edge modes.
	double t_left;
	uint32_t shift_data, bit_mask;
	uint8_t clock_type, reset_on_high, shift_r, last;
};

enum : uint8_t
{
	// The first two values equal the clock level just after their edge, 0 for falling and 1 for
	// rising. The step compares them with the level directly, so their order must stay.
	SHIFT_CLK_FALLING,
	SHIFT_CLK_RISING,
	SHIFT_CLK_COUNT,
	SHIFT_CLK_FREQUENCY
};

void dst_logic_shift_start(node_description *node)
{
	if (!input_is_static(node, 3))
		return;
	const int32_t size = discrete_trunc(*node->input[3]);
	if (size < 1 || size > 32)
		throw emu_fatalerror("dst_logic_shift - Invalid size %d on NODE_%02d", size, discrete_node_number(node));
}

void dst_logic_shift_reset(node_description *node)
{
	logic_shift_context *c = static_cast<logic_shift_context *>(node->context);
	const int32_t size = discrete_trunc(*node->input[3]);
	const int32_t options = discrete_trunc(*node->input[4]);
	// A size of 4 gives the mask 0xf. Size 32 is handled apart because shifting a 32-bit one by 32
	// is undefined.
	c->bit_mask = size <= 0 ? 0 : size > 31 ? 0xffffffffu : (1u << size) - 1;
	// Bits 0 and 1 of the options pick the clock mode, bit 4 the active reset level and bit 5 the
	// direction. For example, 0x21 shifts right on a rising clock, with reset active on a false
	// input.
	c->clock_type = options & 3;
	c->reset_on_high = (options >> 4) & 1;
	c->shift_r = (options >> 5) & 1;
	c->last = 0;
	c->shift_data = 0;
	c->t_left = 0;
	node->output[0] = 0;
}

// Several shifts in one sample take the input bit once, then zeros.
void dst_logic_shift_step(node_description *node)
{
	logic_shift_context *c = static_cast<logic_shift_context *>(node->context);
	const double clock = *node->input[2];
	int32_t cycles = 0, clk = 0;
	if (c->clock_type == SHIFT_CLK_FREQUENCY)
	{
		// a stopped clock keeps the fraction of a cycle already run
		if (clock != 0)
		{
			// Carries the incomplete cycle over as time. At a 48000 Hz sample rate and a 72000 Hz
			// clock, the first sample has 1.5 cycles and shifts once; the remaining half makes the
			// next sample 2 cycles. This runs ahead of the reset test, so the clock's phase
			// advances during reset.
			const double t = (c->t_left + node->info->sample_time) * clock;
			cycles = discrete_trunc(t);
			c->t_left = (t - cycles) / clock;
		}
	}
	else
		clk = discrete_trunc(clock);

	// Reset is active when the input's truth equals the configured level; it clears the register
	// and returns before shifting.
	if (is_true(*node->input[1]) == (c->reset_on_high != 0))
	{
		c->shift_data = 0;
		node->output[0] = 0;
		return;
	}
	if (c->clock_type <= SHIFT_CLK_RISING)
	{
		const uint8_t level = clk != 0;
		if (level != c->last)
		{
			c->last = level;
			// A change to the other level updates last but does not shift.
			if (level == c->clock_type)
				cycles = 1;
		}
	}
	else if (c->clock_type == SHIFT_CLK_COUNT)
		cycles = clk;

	if (cycles > 0)
	{
		const uint32_t bit = is_true(*node->input[0]) ? 1 : 0;
		// The new bit enters at the top of the register, or at bit 0 when shifting left, and the
		// remaining cycles - 1 shifts bring in zeros. In an empty 8-bit register a 1 with 3 cycles
		// ends as 0x20 going right and as 4 going left.
		if (c->shift_r)
			c->shift_data = shr32((c->shift_data >> 1) | shl32(bit, discrete_trunc(*node->input[3]) - 1), cycles - 1);
		else
			c->shift_data = shl32((c->shift_data << 1) | bit, cycles - 1);
		// Cuts off bits that moved left past the register's size.
		c->shift_data &= c->bit_mask;
	}
	node->output[0] = c->shift_data;
}

/* DST_LOOKUP_TABLE */

void dst_lookup_table_step(node_description *node)
{
	const double *table = static_cast<const double *>(node->custom);
	const int32_t a = discrete_trunc(*node->input[0]);
	// The size comes from input 1 and is not compared with the table itself, so it must not exceed
	// the entries the table really has. An index outside it gives 0.
	node->output[0] = a >= 0 && a < discrete_trunc(*node->input[1]) ? table[a] : 0;
}

/* DST_MULTIPLEX: the framework's limit of 10 inputs keeps the selectable
   inputs within the input array. */

struct multiplex_context
{
	int32_t size;
};

void dst_multiplex_step(node_description *node)
{
	const multiplex_context *c = static_cast<const multiplex_context *>(node->context);
	const int32_t a = discrete_trunc(*node->input[0]);
	// An address outside the range leaves the previous output standing. Input 0 is the address, so
	// address a reads input a + 1.
	if (a >= 0 && a < c->size)
		node->output[0] = *node->input[a + 1];
}

void dst_multiplex_reset(node_description *node)
{
	// Must be set before the step below uses it. Five active inputs give four choices, addresses 0
	// to 3.
	static_cast<multiplex_context *>(node->context)->size = node->active_inputs - 1;
	dst_multiplex_step(node);
}

/* DST_ONESHOT: type bit 0 rising edge (else falling), bit 1
   retriggerable, bit 2 inverted output. */

struct oneshot_context
{
	double countdown;
	int32_t state, last_trig, type;
};

constexpr int32_t ONESHOT_RISING = 1, ONESHOT_RETRIGGER = 2, ONESHOT_INVERT = 4;

void dst_oneshot_reset(node_description *node)
{
	oneshot_context *c = static_cast<oneshot_context *>(node->context);
	c->countdown = 0;
	c->state = 0;
	// Starting from 0, a trigger that is already true at the first step counts as a rising edge.
	c->last_trig = 0;
	c->type = discrete_trunc(*node->input[4]);
	node->output[0] = (c->type & ONESHOT_INVERT) ? *node->input[2] : 0;
}

void dst_oneshot_step(node_description *node)
{
	oneshot_context *c = static_cast<oneshot_context *>(node->context);
	if (is_true(*node->input[0]))
	{
		node->output[0] = 0;
		c->state = 0;
		return;
	}
	const double amplitude = *node->input[2];
	const bool invert = c->type & ONESHOT_INVERT;
	const int32_t trig = is_true(*node->input[1]) ? 1 : 0;
	if (trig != c->last_trig)
	{
		c->last_trig = trig;
		// The edge is named by the level it ends on: 1 for the rising type, 0 for the falling one.
		if (trig == ((c->type & ONESHOT_RISING) ? 1 : 0))
		{
			// A trigger during a running pulse restarts the countdown for the retriggerable type
			// and is ignored otherwise.
			if (!c->state)
			{
				c->state = 1;
				node->output[0] = invert ? 0 : amplitude;
				c->countdown = *node->input[3];
			}
			else if (c->type & ONESHOT_RETRIGGER)
				c->countdown = *node->input[3];
		}
	}
	if (c->state)
	{
		// The sample that starts the pulse is counted as well. A width of 2.5 sample times leaves
		// 1.5, 0.5, then -0.5, so the pulse shows in two samples; a width of one sample time or
		// less ends before it is seen.
		c->countdown -= node->info->sample_time;
		if (!(c->countdown > 0))
		{
			node->output[0] = invert ? amplitude : 0;
			c->countdown = 0;
			c->state = 0;
		}
	}
}

/* DST_RAMP */

struct ramp_context
{
	double step;
	int32_t dir, last_en;
};

void dst_ramp_reset(node_description *node)
{
	ramp_context *c = static_cast<ramp_context *>(node->context);
	node->output[0] = *node->input[5];
	// Turns a slope per second into one per sample: 100 per second at 50000 Hz is 0.002. Slope and
	// direction are fixed here, while the limits are read again in the step.
	c->step = *node->input[2] / node->info->sample_rate;
	c->dir = *node->input[4] >= *node->input[3] ? 1 : 0;
	c->last_en = 0;
}

void dst_ramp_step(node_description *node)
{
	ramp_context *c = static_cast<ramp_context *>(node->context);
	if (!is_true(*node->input[0]))
	{
		// Forgetting the enable makes the next one begin again from the start value.
		c->last_en = 0;
		node->output[0] = *node->input[5];
		return;
	}
	const double start = *node->input[3], end = *node->input[4];
	double v = node->output[0];
	if (!c->last_en)
	{
		c->last_en = 1;
		v = start;
	}
	// A true input 1 moves the value towards the end, a false one back towards the start,
	// whichever of the two is larger. The first enabled sample is already one step on from the
	// start.
	v += is_true(*node->input[1]) == (c->dir == 1) ? c->step : -c->step;
	// The two limits swap roles with the direction, so a falling ramp needs its own comparisons.
	if (c->dir)
		v = v < start ? start : v > end ? end : v;
	else
		v = v > start ? start : v < end ? end : v;
	node->output[0] = v;
}

/* DST_SAMPHOLD: clock type 0 samples on a rising clock, 1 on a falling
   one, 2 follows the input while the clock is true, 3 while it is false;
   an edge is a change from the previous sample's clock. */

struct samphold_context
{
	// Holds the previous clock value, not the sampled input.
	double last_input;
	int32_t clocktype;
};

void dst_samphold_step(node_description *node)
{
	samphold_context *c = static_cast<samphold_context *>(node->context);
	const double clock = *node->input[1];
	bool take = false;
	switch (c->clocktype)
	{
		// An edge here is a rise or fall in value, not a crossing of 0, so a clock going from 1 to
		// 2 samples as well.
		case 0: take = clock > c->last_input; break;
		case 1: take = clock < c->last_input; break;
		case 2: take = clock != 0; break;
		case 3: take = clock == 0; break;
	}
	if (take)
		node->output[0] = *node->input[0];
	c->last_input = clock;
}

void dst_samphold_reset(node_description *node)
{
	samphold_context *c = static_cast<samphold_context *>(node->context);
	node->output[0] = 0;
	// Below the usual clock levels, so with type 0 a clock of 0 or more counts as rising and the
	// step called here takes a first sample.
	c->last_input = -1;
	c->clocktype = discrete_trunc(*node->input[2]);
	dst_samphold_step(node);
}

/* DST_SWITCH, DST_ASWITCH */

void dst_switch_step(node_description *node)
{
	// Input 0 enables; input 1 picks input 3 when true and input 2 when false.
	if (!is_true(*node->input[0]))
		node->output[0] = 0;
	else
		node->output[0] = is_true(*node->input[1]) ? *node->input[3] : *node->input[2];
}

void dst_aswitch_step(node_description *node)
{
	// Passes input 1 while input 0 is above the threshold in input 2; at equality the output is 0.
	node->output[0] = *node->input[0] > *node->input[2] ? *node->input[1] : 0;
}

// Nodes whose output depends on the present inputs alone have a context size of 0 and no reset.
const discrete_module module_list[] = {
	{ DST_BITS_DECODE, "DST_BITS_DECODE", 8, sizeof(bits_decode_context), dst_bits_decode_reset, dst_bits_decode_step,
	  dst_bits_decode_start, nullptr },
	{ DST_LOGIC_XOR, "DST_LOGIC_XOR", 1, 0, nullptr, dst_logic_xor_step<false>, nullptr, nullptr },
	{ DST_LOGIC_NXOR, "DST_LOGIC_NXOR", 1, 0, nullptr, dst_logic_xor_step<true>, nullptr, nullptr },
	{ DST_LOGIC_DFF, "DST_LOGIC_DFF", 1, sizeof(flip_flop_context), dst_flip_flop_reset, dst_flip_flop_step<false>,
	  nullptr, nullptr },
	{ DST_LOGIC_JKFF, "DST_LOGIC_JKFF", 1, sizeof(flip_flop_context), dst_flip_flop_reset, dst_flip_flop_step<true>,
	  nullptr, nullptr },
	{ DST_LOGIC_SHIFT, "DST_LOGIC_SHIFT", 1, sizeof(logic_shift_context), dst_logic_shift_reset, dst_logic_shift_step,
	  dst_logic_shift_start, nullptr },
	{ DST_LOOKUP_TABLE, "DST_LOOKUP_TABLE", 1, 0, nullptr, dst_lookup_table_step, discrete_require_custom, nullptr },
	{ DST_MULTIPLEX, "DST_MULTIPLEX", 1, sizeof(multiplex_context), dst_multiplex_reset, dst_multiplex_step, nullptr,
	  nullptr },
	{ DST_ONESHOT, "DST_ONESHOT", 1, sizeof(oneshot_context), dst_oneshot_reset, dst_oneshot_step, nullptr, nullptr },
	{ DST_RAMP, "DST_RAMP", 1, sizeof(ramp_context), dst_ramp_reset, dst_ramp_step, nullptr, nullptr },
	{ DST_SAMPHOLD, "DST_SAMPHOLD", 1, sizeof(samphold_context), dst_samphold_reset, dst_samphold_step, nullptr,
	  nullptr },
	{ DST_SWITCH, "DST_SWITCH", 1, 0, nullptr, dst_switch_step, nullptr, nullptr },
	{ DST_ASWITCH, "DST_ASWITCH", 1, 0, nullptr, dst_aswitch_step, nullptr, nullptr },
};

} // anonymous namespace

const discrete_module_table discrete_logic_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
