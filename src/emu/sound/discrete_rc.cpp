// discrete_rc.cpp - the RC networks of the discrete-circuit simulator:
// capacitors charged and discharged through switches, diodes and
// transistors, a transistor integrator and two filter-based discharge
// circuits. Resets fix every exponent except the running decay of
// DST_RCDISC and the diode law of DST_RCINTEGRATE.
#include "emu/sound/discrete_node.h"

#include <algorithm>

namespace {

// Any nonzero level counts as high, negative and fractional ones included. DST_RCDISC_MOD compares
// its logic inputs with thresholds instead.
inline bool on(double v)
{
	return v != 0;
}

// Fraction of a voltage gap that is left after dt, so callers close the gap by 1 minus it. With
// tau equal to dt about 0.368 is left and 63% of the gap closes in one sample.
inline double decay(double dt, double tau)
{
	return std::exp(-dt / tau);
}

/* DST_RC_CIRCUIT_1: logic in 1, logic in 2, R, C; two 5 V TTL outputs
   through 270 ohm */

struct rc_circuit_1_context
{
	// v_cap carries over between samples; the rest is fixed at reset. The suffix of each factor
	// tells which logic inputs are high when it applies.
	double v_cap, v_charge_1_2, v_drop, exp_1, exp_1_2, exp_2;
};

void dst_rc_circuit_1_reset(node_description *node)
{
	rc_circuit_1_context *c = static_cast<rc_circuit_1_context *>(node->context);
	// One 270 ohm output stage is folded into r, so the formulas below only add the other one.
	// With R = 270, r is 540, v_charge_1_2 is 5 * 540 / 810 = 3.33 V and v_drop is 0.667.
	const double r = *node->input[2] + 270, cap = *node->input[3];
	c->v_charge_1_2 = 5 * r / (r + 270);
	c->v_drop = r / (r + 270);
	c->exp_1 = discrete_rc_factor(node, 270, cap);
	c->exp_1_2 = discrete_rc_factor(node, discrete_parallel(r, 270), cap);
	c->exp_2 = discrete_rc_factor(node, r, cap);
	c->v_cap = 0;
	node->output[0] = 0;
}

// The two inputs choose the path: both high settles at the divider voltage, input 1 alone charges
// towards 5 V, input 2 alone drains to 0, and with neither the capacitor keeps its charge. Output
// appears only while input 2 is high, yet v_cap must still be updated when input 1 charges it
// silently, because the next discharge starts from there.
void dst_rc_circuit_1_step(node_description *node)
{
	rc_circuit_1_context *c = static_cast<rc_circuit_1_context *>(node->context);
	const bool in1 = on(*node->input[0]), in2 = on(*node->input[1]);
	if (in1 && in2)
	{
		c->v_cap += (c->v_charge_1_2 - c->v_cap) * c->exp_1_2;
		node->output[0] = c->v_cap * c->v_drop;
	}
	else if (in1)
	{
		c->v_cap += (5 - c->v_cap) * c->exp_1;
		node->output[0] = 0;
	}
	else if (in2)
	{
		c->v_cap -= c->v_cap * c->exp_2;
		node->output[0] = c->v_cap * c->v_drop;
	}
	else
		node->output[0] = 0;
}

/* DST_RCDISC: enable, input, R, C */

struct rcdisc_context
{
	// 0 waits for enable, 1 is a running discharge.
	int state;
	double t, exponent0;
};

void dst_rcdisc_reset(node_description *node)
{
	rcdisc_context *c = static_cast<rcdisc_context *>(node->context);
	c->state = 0;
	c->t = 0;
	// Kept negative so that exp(t / exponent0) falls as t grows.
	c->exponent0 = -*node->input[2] * *node->input[3];
	node->output[0] = 0;
}

// The sample that sees enable go high only arms the discharge and still outputs 0; the next one
// starts at the full input, as t is 0. The curve scales the present input rather than a latched
// one: with RC = 0.1 s and a steady 5 V, the output is 5 * exp(-1) = 1.84 V after 0.1 s. Dropping
// enable leaves the last value standing for one sample before state 0 clears it.
void dst_rcdisc_step(node_description *node)
{
	rcdisc_context *c = static_cast<rcdisc_context *>(node->context);
	const bool enabled = on(*node->input[0]);
	if (c->state == 0)
	{
		if (enabled)
		{
			c->t = 0;
			c->state = 1;
		}
		node->output[0] = 0;
	}
	else if (enabled)
	{
		node->output[0] = *node->input[1] * std::exp(c->t / c->exponent0);
		c->t += node->info->sample_time;
	}
	else
		c->state = 0;
}

/* DST_RCDISC2: switch, input 0, R0, input 1, R1, C */

struct rcdisc2_context
{
	double exp0, exp1;
};

void dst_rcdisc2_reset(node_description *node)
{
	rcdisc2_context *c = static_cast<rcdisc2_context *>(node->context);
	const double dt = node->info->sample_time;
	c->exp0 = decay(dt, *node->input[2] * *node->input[5]);
	c->exp1 = decay(dt, *node->input[4] * *node->input[5]);
	node->output[0] = 0;
}

// The output doubles as the capacitor voltage, so a switch change continues from the present level
// and only the target and the time constant differ.
void dst_rcdisc2_step(node_description *node)
{
	const rcdisc2_context *c = static_cast<const rcdisc2_context *>(node->context);
	if (on(*node->input[0]))
		node->output[0] += (*node->input[3] - node->output[0]) * (1 - c->exp1);
	else
		node->output[0] += (*node->input[1] - node->output[0]) * (1 - c->exp0);
}

/* DST_RCDISC3: enable, input, R1, R2, C, diode drop */

struct rcdisc3_context
{
	double exp0, exp1, v_diode;
};

// exp0 is the slow path through R1 alone, exp1 the faster one with R2 in parallel once the diode
// conducts.
void dst_rcdisc3_reset(node_description *node)
{
	rcdisc3_context *c = static_cast<rcdisc3_context *>(node->context);
	const double r1 = *node->input[2], r2 = *node->input[3], cap = *node->input[4];
	c->exp0 = discrete_rc_factor(node, r1, cap);
	c->exp1 = discrete_rc_factor(node, discrete_parallel(r1, r2), cap);
	c->v_diode = *node->input[5];
	node->output[0] = 0;
}

void dst_rcdisc3_step(node_description *node)
{
	const rcdisc3_context *c = static_cast<const rcdisc3_context *>(node->context);
	if (!on(*node->input[0]))
	{
		// The output is also the stored voltage, so disabling empties the capacitor and the next
		// enable starts from 0.
		node->output[0] = 0;
		return;
	}
	const double diff = *node->input[1] - node->output[0];
	// The sign of the drop gives the diode's direction. At 0.6 with input 0, an output of 5 gives
	// diff -5 and discharges fast, while 0.5 gives -0.5 and stays slow. At -0.6 the fast path
	// serves charging instead, once the input is more than 0.6 above the output.
	const bool fast = c->v_diode > 0 ? diff < -c->v_diode : diff > -c->v_diode;
	node->output[0] += diff * (fast ? c->exp1 : c->exp0);
}

/* DST_RCDISC4: enable, logic input, R1, R2, R3, C, v_p, type */

struct rcdisc4_context
{
	int type;
	// v and exp are indexed by the logic input's level: the voltage the capacitor heads for and
	// the factor that takes it there.
	double max_out, v_cap, v[2], exp[2];
};

void dst_rcdisc4_reset(node_description *node)
{
	rcdisc4_context *c = static_cast<rcdisc4_context *>(node->context);
	const double r1 = *node->input[2], r2 = *node->input[3], r3 = *node->input[4], cap = *node->input[5];
	const double v_p = *node->input[6];
	const int type = discrete_trunc(*node->input[7]);
	// Type 0 marks rejected parameters. It is set before the check so that the early return leaves
	// a node whose step ignores the coefficients and keeps its output at 0.
	c->type = 0;
	node->output[0] = 0;
	if (!(r1 > 0 && r2 > 0 && cap > 0 && v_p >= 3 && type >= 1 && type <= 3))
		return;
	c->v_cap = 0;
	c->type = type;
	c->max_out = v_p - 1.5;
	if (type == 1)
	{
		const double r = discrete_parallel(r1, r3);
		// The 0.5 V floor is taken off the supply before dividing and added back after. With v_p =
		// 5 and three equal resistors, a high input aims at 4.5 / 3 + 0.5 = 2.0 V and a low one at
		// 4.5 / 2 + 0.5 = 2.75 V.
		c->v[1] = r * (v_p - 0.5) / (r2 + r) + 0.5;
		c->exp[1] = discrete_rc_factor(node, discrete_parallel(r2, r), cap);
		c->v[0] = r3 * (v_p - 0.5) / (r2 + r3) + 0.5;
		c->exp[0] = discrete_rc_factor(node, discrete_parallel(r2, r3), cap);
	}
	else if (type == 3)
	{
		// A high input charges through R1 + 500 against R2; a low one lets R2 alone drain to 0. R1
		// = 500 and R2 = 1000 give a target of 2.25 V.
		c->v[1] = r2 / (r2 + r1 + 500) * 4.5;
		c->exp[1] = discrete_rc_factor(node, discrete_parallel(r2, r1 + 500), cap);
		c->v[0] = 0;
		c->exp[0] = discrete_rc_factor(node, r2, cap);
	}
}

void dst_rcdisc4_step(node_description *node)
{
	rcdisc4_context *c = static_cast<rcdisc4_context *>(node->context);
	if (!on(*node->input[0]))
	{
		node->output[0] = 0;
		return;
	}
	if (c->type == 1 || c->type == 3)
	{
		const int i = on(*node->input[1]);
		c->v_cap += (c->v[i] - c->v_cap) * c->exp[i];
		node->output[0] = c->v_cap;
	}
	// Only the output is limited; v_cap keeps its unclamped value for the next sample.
	node->output[0] = std::max(0.0, std::min(node->output[0], c->max_out));
}

/* DST_RCDISC5: enable, input, R, C */

struct rcdisc5_context
{
	double v_cap, exponent;
};

void dst_rcdisc5_reset(node_description *node)
{
	rcdisc5_context *c = static_cast<rcdisc5_context *>(node->context);
	c->exponent = discrete_rc_factor(node, *node->input[2], *node->input[3]);
	c->v_cap = 0;
	node->output[0] = 0;
}

void dst_rcdisc5_step(node_description *node)
{
	rcdisc5_context *c = static_cast<rcdisc5_context *>(node->context);
	// The source reaches the capacitor through a 0.7 V drop and cannot pull it below 0: 5 V in
	// charges to 4.3 V, 0.5 V in counts as 0.
	const double v = std::max(*node->input[1] - 0.7, 0.0);
	const double diff = v - c->v_cap;
	if (on(*node->input[0]))
	{
		if (diff < 0)
			c->v_cap += diff * c->exponent;
		else
			c->v_cap = v;
		node->output[0] = c->v_cap;
	}
	else
	{
		// While disabled the capacitor can still charge but has no discharge path, so its peak is
		// held until enable returns.
		if (diff > 0)
			c->v_cap = v;
		node->output[0] = 0;
	}
}

/* DST_RCINTEGRATE: input, R1, R2, R3, C, v_p, type */

// R1-R3, C and v_p are taken at reset; the input and the type's logic every step.
struct rcintegrate_context
{
	int type;
	double r1, r2, r3, v_p;
	double gain_r1_r2, f, v_cap, v_ce, exponent0, exponent1, c_exp0, c_exp1, em_ic_0, em_ic_1;
};

void dst_rcintegrate_reset(node_description *node)
{
	rcintegrate_context *c = static_cast<rcintegrate_context *>(node->context);
	const double r1 = *node->input[1], r2 = *node->input[2], r3 = *node->input[3], cap = *node->input[4];
	const double dt = node->info->sample_time;
	c->type = discrete_trunc(*node->input[6]);
	c->r1 = r1;
	c->r2 = r2;
	c->r3 = r3;
	c->v_p = *node->input[5];
	c->gain_r1_r2 = r2 / (r1 + r2);
	c->f = r2 / (r2 + r3);
	// The fraction equals R1 plus R2 and R3 in parallel: three 1k resistors give 1500 ohm.
	// exponent1 is the path with the transistor off, through R1 and R2 only. Both are negative, so
	// the exponentials below decay.
	c->exponent0 = -((r1 * r2 + r2 * r3 + r1 * r3) / (r2 + r3)) * cap;
	c->exponent1 = -(r1 + r2) * cap;
	c->c_exp0 = std::exp(dt / c->exponent0);
	c->c_exp1 = std::exp(dt / c->exponent1);
	c->em_ic_0 = cap / c->exponent0 * c->c_exp0;
	c->em_ic_1 = cap / c->exponent1 * c->c_exp1;
	c->v_cap = c->v_ce = 0;
	node->output[0] = 0;
}

void dst_rcintegrate_step(node_description *node)
{
	rcintegrate_context *c = static_cast<rcintegrate_context *>(node->context);
	const double in = *node->input[0], r1 = c->r1, r2 = c->r2, r3 = c->r3, v_p = c->v_p;
	double v_e, i_q, q;
	// The charge alone holds the emitter above input - 0.7, so the transistor is off and the
	// capacitor drains through R1 + R2.
	if (c->gain_r1_r2 * c->v_cap > in - 0.7)
	{
		const double v_old = c->v_cap;
		c->v_cap *= c->c_exp1;
		v_e = c->gain_r1_r2 * c->v_cap;
		i_q = 0;
		q = v_e / (c->em_ic_1 * -v_old);
	}
	else
	{
		const double diff = c->f * (v_p - c->v_ce) - c->v_cap;
		const double i_q0 = -c->em_ic_0 * diff;
		c->v_cap += diff * (1 - c->c_exp0);
		// Collector current is the capacitor's current plus that of R2, which sees v_cap and the
		// drop over R1. q then expresses supply less v_ce over this current as a resistance.
		i_q = i_q0 + (c->v_cap + r1 * i_q0) / r2;
		q = (v_p - c->v_ce) / i_q;
		v_e = (v_p - c->v_ce) * (q - r3) / q;
	}
	// This caps input - v_e at 0.7, which also bounds the exponent below at 0.7 / 0.026 - 1, about
	// 25.9.
	if (in > v_e + 0.7)
		v_e = in - 0.7;
	double v = v_p - std::exp((in - v_e) / 0.026 - 1) * 6.93e-15 * q;
	// With v_cap 0 and the input below 0.7, q is 0 / 0, a NaN. Having 0.1 as the first argument of
	// std::max turns that into 0.1; swapped, the NaN would enter v_ce and persist.
	v = std::max(0.1, std::min(v, v_p - 0.1));
	// v_ce is used by the next sample, not this one. The 0.9 share damps the loop between v_ce and
	// the current.
	c->v_ce = 0.1 * v + 0.9 * (v_p - v_e - i_q * r3);
	switch (c->type)
	{
		case 0: node->output[0] = c->v_cap; break;
		case 1: node->output[0] = v_e; break;
		case 2: node->output[0] = std::max(0.0, v_p - i_q * r3); break;
		default: break;
	}
}

/* DST_RCDISC_MOD: logic in 1, logic in 2, R1, R2, R3, R4, C, v_p */

struct rcdisc_mod_context
{
	// Slots 0-1 serve the clamped case and the output divider, 2-3 input 2 low, 4-5 input 2 high;
	// within each pair the index is input 1's level.
	double v_cap, exp[6], v_div[6];
};

void dst_rcdisc_mod_reset(node_description *node)
{
	rcdisc_mod_context *c = static_cast<rcdisc_mod_context *>(node->context);
	const double r3 = *node->input[4], r4 = *node->input[5], cap = *node->input[6];
	const double dt = node->info->sample_time;
	// Input 1 high leaves only R2 in the path. The 1 ohm floor keeps the time constant from
	// vanishing with zero resistors.
	const double r[2] = { std::max(*node->input[2] + *node->input[3], 1.0), std::max(*node->input[3], 1.0) };
	const double r34 = discrete_parallel(r3, r4);
	for (int k = 0; k < 2; k++)
	{
		c->exp[k] = decay(dt, r[k] * cap);
		c->v_div[k] = r4 / (r4 + r[k]);
		c->exp[2 + k] = decay(dt, (r[k] + r4) * cap);
		c->v_div[2 + k] = r4 / (r[k] + r4);
		c->exp[4 + k] = decay(dt, (r[k] + r34) * cap);
		c->v_div[4 + k] = r34 / (r[k] + r34);
	}
	c->v_cap = 0;
	node->output[0] = 0;
}

void dst_rcdisc_mod_step(node_description *node)
{
	rcdisc_mod_context *c = static_cast<rcdisc_mod_context *>(node->context);
	const int a = *node->input[0] > 0.5, b = *node->input[1] > 0.6;
	const double v = a ? 0 : *node->input[7];
	// Gives 2 to 5: both inputs high select 5, R2 in series with R3 and R4 in parallel.
	const int j = 2 + a + 2 * b;
	const double diff = c->v_div[j] * (v - c->v_cap);
	if (diff >= -0.6)
	{
		c->v_cap += (v - c->v_cap) * (1 - c->exp[j]);
		node->output[0] = b ? 0 : (v - c->v_cap) * c->v_div[a];
	}
	else
	{
		// The node is clamped at -0.6 V, so R3 and R4 drop out of the time constant. At v_cap = 5,
		// input 1 high and a divider of 0.5, diff is -2.5 and the capacitor heads for 0.6 V
		// instead of 0.
		c->v_cap += (v + 0.6 - c->v_cap) * (1 - c->exp[a]);
		node->output[0] = b ? 0 : -0.6;
	}
}

/* DST_RCDISCN: enable, input; its coefficients stay 0 */

void dst_rcdiscn_reset(node_description *node)
{
	node->output[0] = 0;
}

void dst_rcdiscn_step(node_description *node)
{
	discrete_filter1_context *c = static_cast<discrete_filter1_context *>(node->context);
	// Disabled counts as input 0, so enabling a positive input registers as a rise.
	const double g = on(*node->input[0]) ? *node->input[1] : 0;
	node->output[0] = g > c->x1 ? g : -c->a1 * c->y1;
	c->x1 = g;
	c->y1 = node->output[0];
}

/* DST_RCDISC2N: switch, input 0, R0, input 1, R1, C */

struct rcdisc2n_context
{
	// Shared by both filters, so the voltage carries over when the switch changes.
	double x1, y1;
	discrete_filter1_context f[2];
};

void dst_rcdisc2n_reset(node_description *node)
{
	rcdisc2n_context *c = static_cast<rcdisc2n_context *>(node->context);
	const double cap = *node->input[5];
	for (int k = 0; k < 2; k++)
		discrete_filter1_coefficients(node->info->sample_rate, 1.0 / (DISCRETE_2PI * *node->input[2 + 2 * k] * cap),
		                              DISC_FILTER_LOWPASS, &c->f[k]);
	node->output[0] = 0;
}

void dst_rcdisc2n_step(node_description *node)
{
	rcdisc2n_context *c = static_cast<rcdisc2n_context *>(node->context);
	const int k = on(*node->input[0]);
	const double in = *node->input[1 + 2 * k];
	const discrete_filter1_context &f = c->f[k];
	node->output[0] = -f.a1 * c->y1 + f.b0 * in + f.b1 * c->x1;
	c->x1 = in;
	c->y1 = node->output[0];
}

// Each context size must belong to the struct that the row's reset and step cast to, since nothing
// checks the cast.
const discrete_module module_list[] = {
	{ DST_RC_CIRCUIT_1, "DST_RC_CIRCUIT_1", 1, sizeof(rc_circuit_1_context), dst_rc_circuit_1_reset,
	  dst_rc_circuit_1_step, nullptr, nullptr },
	{ DST_RCDISC, "DST_RCDISC", 1, sizeof(rcdisc_context), dst_rcdisc_reset, dst_rcdisc_step, nullptr, nullptr },
	{ DST_RCDISC2, "DST_RCDISC2", 1, sizeof(rcdisc2_context), dst_rcdisc2_reset, dst_rcdisc2_step, nullptr, nullptr },
	{ DST_RCDISC3, "DST_RCDISC3", 1, sizeof(rcdisc3_context), dst_rcdisc3_reset, dst_rcdisc3_step, nullptr, nullptr },
	{ DST_RCDISC4, "DST_RCDISC4", 1, sizeof(rcdisc4_context), dst_rcdisc4_reset, dst_rcdisc4_step, nullptr, nullptr },
	{ DST_RCDISC5, "DST_RCDISC5", 1, sizeof(rcdisc5_context), dst_rcdisc5_reset, dst_rcdisc5_step, nullptr, nullptr },
	{ DST_RCINTEGRATE, "DST_RCINTEGRATE", 1, sizeof(rcintegrate_context), dst_rcintegrate_reset,
	  dst_rcintegrate_step, nullptr, nullptr },
	{ DST_RCDISC_MOD, "DST_RCDISC_MOD", 1, sizeof(rcdisc_mod_context), dst_rcdisc_mod_reset, dst_rcdisc_mod_step,
	  nullptr, nullptr },
	{ DST_RCDISCN, "DST_RCDISCN", 1, sizeof(discrete_filter1_context), dst_rcdiscn_reset, dst_rcdiscn_step, nullptr,
	  nullptr },
	{ DST_RCDISC2N, "DST_RCDISC2N", 1, sizeof(rcdisc2n_context), dst_rcdisc2n_reset, dst_rcdisc2n_step, nullptr,
	  nullptr },
};

} // anonymous namespace

const discrete_module_table discrete_rc_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
