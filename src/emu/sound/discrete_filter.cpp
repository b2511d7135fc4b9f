// discrete_filter.cpp - the filters of the discrete-circuit simulator:
// first- and second-order digital filters from the bilinear transform, the
// Sallen-Key low-pass, RC low- and high-pass sections, the RC filter with
// switched capacitors and the op-amp active filters. Resets fix every
// coefficient; a step costs a few multiplications.
#include "emu/sound/discrete_node.h"

#include <algorithm>

namespace {

inline bool on(double v)
{
	return v != 0;
}

/* DST_FILTER1 (and DST_RCFILTERN): enable, input, frequency, type */

void dst_filter1_reset(node_description *node)
{
	discrete_filter1_context *c = static_cast<discrete_filter1_context *>(node->context);
	discrete_filter1_coefficients(node->info->sample_rate, *node->input[2], discrete_trunc(*node->input[3]), c);
	node->output[0] = 0;
}

// The output is the present and last input weighted by b0 and b1, less a1 times the last output. A
// disabled node feeds 0 into this sum instead of forcing the output to 0, so the output decays
// through the filter when the enable drops.
void dst_filter1_step(node_description *node)
{
	discrete_filter1_context *c = static_cast<discrete_filter1_context *>(node->context);
	const double g = on(*node->input[0]) ? *node->input[1] : 0;
	node->output[0] = -c->a1 * c->y1 + c->b0 * g + c->b1 * c->x1;
	// The history moves on after the sum is formed; storing g in x1 earlier would make b1 weigh
	// the present input.
	c->x1 = g;
	c->y1 = node->output[0];
}

/* DST_FILTER2: enable, input, frequency, damping, type */

struct filter2_context
{
	// The last two inputs and outputs, x1 and y1 being the newer, then the coefficients scaled so
	// that the present output has weight 1.
	double x1, x2, y1, y2;
	double a1, a2, b0, b1, b2;
};

// The tangent bends the frequency so that the digital filter hits f exactly despite the bilinear
// transform's compressed scale; f has to stay below half the sample rate, where the tangent has
// its pole. Damping is 1/Q. With f at a quarter of the rate and damping 2, wc equals t, so a1 = 0
// and a2 = 0, and the low-pass gets b = 0.25, 0.5, 0.25.
void filter2_coefficients(int sample_rate, double f, double damping, int type, filter2_context *c)
{
	const double wc = std::tan(DISCRETE_2PI / 2 * f / sample_rate) * 2 * sample_rate;
	const double w2 = wc * wc;
	const double t = 2.0 * sample_rate;
	const double t2 = t * t;
	const double e = wc * damping * t;
	const double den = w2 + e + t2;
	c->a1 = 2 * (w2 - t2) / den;
	c->a2 = (w2 + t2 - e) / den;
	switch (type)
	{
		case DISC_FILTER_LOWPASS:
			c->b0 = c->b2 = w2 / den;
			c->b1 = 2 * w2 / den;
			break;
		case DISC_FILTER_HIGHPASS:
			// These three weights sum to 0, which is what blocks a constant input.
			c->b0 = c->b2 = t2 / den;
			c->b1 = -2 * t2 / den;
			break;
		case DISC_FILTER_BANDPASS:
			// Gain is 1 at the centre frequency. With f at a quarter of the rate and damping 2, b
			// is 0.5, 0, -0.5.
			c->b0 = e / den;
			c->b1 = 0;
			c->b2 = -c->b0;
			break;
		default: break;
	}
}

void dst_filter2_reset(node_description *node)
{
	filter2_context *c = static_cast<filter2_context *>(node->context);
	filter2_coefficients(node->info->sample_rate, *node->input[2], *node->input[3], discrete_trunc(*node->input[4]), c);
	node->output[0] = 0;
}

void dst_filter2_step(node_description *node)
{
	filter2_context *c = static_cast<filter2_context *>(node->context);
	const double g = on(*node->input[0]) ? *node->input[1] : 0;
	node->output[0] = -c->a1 * c->y1 - c->a2 * c->y2 + c->b0 * g + c->b1 * c->x1 + c->b2 * c->x2;
	// The older slots are filled first: x2 must take x1 before x1 is overwritten, and y2 likewise.
	c->x2 = c->x1;
	c->x1 = g;
	c->y2 = c->y1;
	c->y1 = node->output[0];
}

/* DST_SALLEN_KEY: enable, input, type */

void dst_sallen_key_reset(node_description *node)
{
	const discrete_op_amp_filt_info *d = static_cast<const discrete_op_amp_filt_info *>(node->custom);
	if (discrete_trunc(*node->input[2]) != 1)
		throw emu_fatalerror("Unknown sallen key filter type");
	// The circuit is reduced to a frequency and a damping, then run by dst_filter2_step, which is
	// why the context is a filter2_context and inputs 0 and 1 keep the same meaning. Equal
	// resistors of 10k and equal capacitors of 10 nF give s = 0.0001, about 1592 Hz and a damping
	// of 2.
	const double s = std::sqrt(d->r1 * d->r2 * d->c1 * d->c2);
	filter2_coefficients(node->info->sample_rate, 1.0 / (DISCRETE_2PI * s), (d->r1 + d->r2) * d->c2 / s,
	                     DISC_FILTER_LOWPASS, static_cast<filter2_context *>(node->context));
	node->output[0] = 0;
}

/* DST_RCFILTER, DST_CRFILTER: input, R, C, reference */

struct rc_filter_context
{
	// v_cap is the capacitor voltage, rc the product the exponent was last computed for, and
	// exponent the share of the remaining difference that the capacitor covers in one sample.
	double v_cap, rc, exponent;
	bool has_rc_nodes;
};

// Recomputes the exponent when R or C comes from a node and their product has changed, so steady
// values cost one multiplication and a compare. The product is passed as the resistance with a
// capacitance of 1.
inline void rc_follow(node_description *node, rc_filter_context *c)
{
	if (c->has_rc_nodes)
	{
		const double rc = *node->input[1] * *node->input[2];
		if (rc != c->rc)
		{
			c->rc = rc;
			c->exponent = discrete_rc_factor(node, rc, 1);
		}
	}
}

void rc_filter_setup(node_description *node, rc_filter_context *c)
{
	// Bits 1 and 2 stand for inputs 1 and 2, R and C. Constants there let rc_follow skip its work.
	c->has_rc_nodes = (node->input_is_node & 0x6) != 0;
	c->rc = *node->input[1] * *node->input[2];
	c->exponent = discrete_rc_factor(node, c->rc, 1);
	c->v_cap = 0;
}

void dst_crfilter_step(node_description *node)
{
	rc_filter_context *c = static_cast<rc_filter_context *>(node->context);
	rc_follow(node, c);
	// The output uses the capacitor voltage from before this sample's charge, so a jump at the
	// input passes at full height. With exponent 0.1, reference 0 and an input going from 0 to 5,
	// the outputs are 5, 4.5, 4.05.
	node->output[0] = *node->input[0] - c->v_cap;
	c->v_cap += (node->output[0] - *node->input[3]) * c->exponent;
}

void dst_crfilter_reset(node_description *node)
{
	rc_filter_setup(node, static_cast<rc_filter_context *>(node->context));
	// The capacitor has just been emptied, so the whole input appears at the output.
	node->output[0] = *node->input[0];
}

void dst_rcfilter_step(node_description *node)
{
	rc_filter_context *c = static_cast<rc_filter_context *>(node->context);
	rc_follow(node, c);
	// The difference is taken from the last output, which already contains the reference. The
	// capacitor therefore settles at input minus reference and the output at the input.
	c->v_cap += c->exponent * (*node->input[0] - node->output[0]);
	node->output[0] = c->v_cap + *node->input[3];
}

// With a reference of 0 the output equals the capacitor voltage, so the output itself serves as
// the filter state and v_cap is left alone. From 0 with input 1 and exponent 0.25 it goes 0.25,
// 0.4375.
void dst_rcfilter_fast_step(node_description *node)
{
	const rc_filter_context *c = static_cast<const rc_filter_context *>(node->context);
	node->output[0] += (*node->input[0] - node->output[0]) * c->exponent;
}

void dst_rcfilter_reset(node_description *node)
{
	rc_filter_context *c = static_cast<rc_filter_context *>(node->context);
	rc_filter_setup(node, c);
	node->output[0] = 0;
	if (!c->has_rc_nodes && *node->input[3] == 0)
		node->step = dst_rcfilter_fast_step;
}

/* DST_RCFILTER_SW: enable, input, switch bits, R, C1..C4; the analog
   switches are 40 ohm */

struct rcfilter_sw_context
{
	// exp holds the charge rates through a switch alone, while exp0 and exp1 include the source
	// resistor for the cases with a single closed switch. f1 and f2 are indexed by the switch
	// bits.
	double v_cap[4], exp[4];
	double exp0, exp1, factor;
	double f1[16], f2[16];
};

constexpr double R_SWITCH = 40;

void dst_rcfilter_sw_reset(node_description *node)
{
	rcfilter_sw_context *c = static_cast<rcfilter_sw_context *>(node->context);
	const double r = *node->input[3];
	for (int i = 0; i < 4; i++)
	{
		c->v_cap[i] = 0;
		c->exp[i] = discrete_rc_factor(node, R_SWITCH, *node->input[4 + i]);
	}
	c->exp0 = discrete_rc_factor(node, r + R_SWITCH, *node->input[4]);
	c->exp1 = discrete_rc_factor(node, r + R_SWITCH, *node->input[5]);
	c->factor = R_SWITCH / (r + R_SWITCH);
	// Solves the junction where the source resistor meets k closed switches: f1 weighs the input
	// and f2 the sum of the connected capacitor voltages. With r = 80 and two switches, f1 =
	// 40/200 = 0.2 and f2 = 80/200 = 0.4, and 0.2 + 2 * 0.4 = 1, so equal voltages pass unchanged.
	// Entry 0 is not filled because the step handles no closed switch by itself.
	for (int s = 1; s < 16; s++)
	{
		const int k = (s & 1) + ((s >> 1) & 1) + ((s >> 2) & 1) + ((s >> 3) & 1);
		c->f1[s] = R_SWITCH / (k * r + R_SWITCH);
		c->f2[s] = r / (k * r + R_SWITCH);
	}
	node->output[0] = 0;
}

void dst_rcfilter_sw_step(node_description *node)
{
	rcfilter_sw_context *c = static_cast<rcfilter_sw_context *>(node->context);
	// Disabling returns before the capacitors are touched, so they hold their voltages until the
	// node is enabled again.
	if (!on(*node->input[0]))
	{
		node->output[0] = 0;
		return;
	}
	const double in = *node->input[1];
	const int s = discrete_trunc(*node->input[2]) & 15;
	switch (s)
	{
		case 0: node->output[0] = in; break;
		case 1:
			// With one switch closed, the capacitor charges through resistor and switch in series,
			// and the output is tapped between the two, hence the share given by factor.
			c->v_cap[0] += (in - c->v_cap[0]) * c->exp0;
			node->output[0] = c->v_cap[0] + (in - c->v_cap[0]) * c->factor;
			break;
		case 2:
			c->v_cap[1] += (in - c->v_cap[1]) * c->exp1;
			node->output[0] = c->v_cap[1] + (in - c->v_cap[1]) * c->factor;
			break;
		default:
		{
			// Reached for two or more closed switches and for switch 3 or 4 alone. The junction
			// voltage is found from the old capacitor voltages first, then the connected
			// capacitors move towards it; the others keep their charge.
			double sum = 0;
			for (int i = 0; i < 4; i++)
				if (s & (1 << i))
					sum += c->v_cap[i];
			const double out = in * c->f1[s] + sum * c->f2[s];
			for (int i = 0; i < 4; i++)
				if (s & (1 << i))
					c->v_cap[i] += (out - c->v_cap[i]) * c->exp[i];
			node->output[0] = out;
		}
	}
}

/* DST_OP_AMP_FILT: enable, input 1, input 2, type */

struct op_amp_filt_context
{
	int type, is_norton;
	// v_p and v_n are the limits of the output swing. r_total is the effective input resistance,
	// whose formula depends on the type, and v_c1 to v_c3 are capacitor voltages.
	double v_ref, v_p, v_n, r_total, i_fixed, exp_c1, exp_c2, exp_c3, r_ratio;
	double v_c1, v_c1b, v_c2, v_c3, gain;
	filter2_context bq;
};

enum : int
{
	FILT_LOWPASS_1 = 0x00, FILT_HIGHPASS_1 = 0x10, FILT_BANDPASS_1 = 0x20, FILT_BANDPASS_M = 0x30,
	FILT_LOWPASS_1_VREF = 0x60, FILT_NORTON_BANDPASS_M = 0x130, FILT_NORTON_HIGHPASS = 0x140,
	FILT_NORTON_BANDPASS_3C = 0x150
};

void dst_op_amp_filt_reset(node_description *node)
{
	const discrete_op_amp_filt_info *d = static_cast<const discrete_op_amp_filt_info *>(node->custom);
	op_amp_filt_context *c = static_cast<op_amp_filt_context *>(node->context);
	// The mask drops the low four bits and those above bit 8; bit 8 marks the Norton types.
	c->type = discrete_trunc(*node->input[3]) & 0x1f0;
	c->is_norton = c->type & 0x100;
	if (c->is_norton)
	{
		c->v_ref = 0;
		c->r_total = c->type == FILT_NORTON_BANDPASS_3C ? d->r1 + d->r2 + d->r3 : d->r1;
		c->i_fixed = (d->vP - 0.5) / d->r4;
		c->v_p = d->vP - 0.5;
	}
	else
	{
		c->v_ref = d->vRef;
		c->v_p = d->vP - 1.5;
		// Input resistors in parallel, where an r2 or r3 of 0 means not fitted and is left out to
		// avoid a division by zero. With r1 = r2 = 10k and r3 = 0 the total is 5k.
		c->r_total = 1.0 / (1.0 / d->r1 + (d->r2 != 0 ? 1.0 / d->r2 : 0) + (d->r3 != 0 ? 1.0 / d->r3 : 0));
		c->i_fixed = 0;
		c->r_ratio = d->rF / (c->r_total + d->rF);
		c->gain = -d->rF / c->r_total;
	}
	c->v_n = d->vN;
	c->exp_c1 = c->exp_c2 = c->exp_c3 = 0;
	switch (c->type)
	{
		case FILT_LOWPASS_1:
		case FILT_LOWPASS_1_VREF: c->exp_c1 = discrete_rc_factor(node, d->rF, d->c1); break;
		case FILT_HIGHPASS_1: c->exp_c1 = discrete_rc_factor(node, c->r_total, d->c1); break;
		case FILT_BANDPASS_1:
			c->exp_c1 = discrete_rc_factor(node, d->rF, d->c1);
			c->exp_c2 = discrete_rc_factor(node, c->r_total, d->c2);
			break;
		case FILT_NORTON_HIGHPASS: c->exp_c1 = discrete_rc_factor(node, d->r1, d->c1); break;
		case FILT_NORTON_BANDPASS_3C:
			c->exp_c1 = discrete_rc_factor(node, discrete_parallel(d->r1, d->r2 + d->r3 + d->r4), d->c1);
			c->exp_c2 = discrete_rc_factor(node, discrete_parallel(d->r1 + d->r2, d->r3 + d->r4), d->c2);
			c->exp_c3 = discrete_rc_factor(node, d->r1 + d->r2 + d->r3 + d->r4, d->c3);
			break;
		default: break;
	}
	if (c->type == FILT_BANDPASS_M || c->type == FILT_NORTON_BANDPASS_M)
	{
		if (c->type == FILT_NORTON_BANDPASS_M)
			c->r_total = d->r2 != 0 ? discrete_parallel(d->r1, d->r2) : d->r1;
		// Centre frequency and damping come from the parts, and the band-pass of unit gain is then
		// scaled by g. With equal capacitors and rF ten times r_total, the damping is 2 /
		// sqrt(10), about 0.63, and g is -5.
		const double f = 1.0 / (DISCRETE_2PI * std::sqrt(c->r_total * d->rF * d->c1 * d->c2));
		const double damping = (d->c1 + d->c2) / std::sqrt(d->c1 * d->c2 * d->rF / c->r_total);
		filter2_coefficients(node->info->sample_rate, f, damping, DISC_FILTER_BANDPASS, &c->bq);
		const double g = d->c2 * (-d->rF / c->r_total) / (d->c1 + d->c2);
		c->bq.b0 *= g;
		c->bq.b1 *= g;
		c->bq.b2 *= g;
		// For these two types v_ref is the level the output rests at: the step adds it to the
		// filter's result and takes it off again before storing y1.
		c->v_ref = c->is_norton ? (d->vP - 0.5) / d->r3 * d->rF : d->vRef;
	}
	c->v_c1 = c->v_c1b = c->v_c2 = c->v_c3 = 0;
	node->output[0] = d->vRef;
}

void dst_op_amp_filt_step(node_description *node)
{
	const discrete_op_amp_filt_info *d = static_cast<const discrete_op_amp_filt_info *>(node->custom);
	op_amp_filt_context *c = static_cast<op_amp_filt_context *>(node->context);
	if (!on(*node->input[0]))
	{
		node->output[0] = 0;
		return;
	}
	const double in1 = *node->input[1], in2 = *node->input[2];
	double v;
	if (c->is_norton)
		v = std::max(in1 - 0.5, 0.0);
	else
	{
		double i;
		if (c->type == FILT_LOWPASS_1_VREF)
		{
			// Here input 2 is the reference itself, and r2 and r3 tie to the output limits instead
			// of to a second input.
			i = c->i_fixed + (in1 - in2) / d->r1;
			if (d->r2 != 0)
				i += (c->v_p - in2) / d->r2;
			if (d->r3 != 0)
				i += (c->v_n - in2) / d->r3;
		}
		else
		{
			i = c->i_fixed + (in1 - c->v_ref) / d->r1;
			if (d->r2 != 0)
				i += (in2 - c->v_ref) / d->r2;
		}
		// The input currents become one equivalent voltage behind r_total. With v_ref 5, inputs of
		// 7 and 5 and two 10k resistors, i is 0.2 mA and v is 1; an rF of 20k makes the gain -4,
		// so a settled low-pass gives 5 - 4 = 1.
		v = i * c->r_total;
	}
	double &out = node->output[0];
	switch (c->type)
	{
		case FILT_LOWPASS_1:
			c->v_c1 += (v - c->v_c1) * c->exp_c1;
			out = c->v_c1 * c->gain + d->vRef;
			break;
		case FILT_HIGHPASS_1:
			// Output before charge, as in the CR filter, so that an edge passes undiminished.
			out = (v - c->v_c1) * c->gain + d->vRef;
			c->v_c1 += (v - c->v_c1) * c->exp_c1;
			break;
		case FILT_BANDPASS_1:
		{
			// High-pass through c2, then low-pass through c1. t must be taken before v_c2 moves.
			const double t = v - c->v_c2;
			c->v_c2 += (v - c->v_c2) * c->exp_c2;
			c->v_c1 += (t - c->v_c1) * c->exp_c1;
			out = c->v_c1 * c->gain + d->vRef;
			break;
		}
		case FILT_BANDPASS_M:
		case FILT_NORTON_BANDPASS_M:
		{
			filter2_context &q = c->bq;
			out = -q.a1 * q.y1 - q.a2 * q.y2 + q.b0 * v + q.b1 * q.x1 + q.b2 * q.x2 + c->v_ref;
			q.x2 = q.x1;
			q.x1 = v;
			// y1 is left for the end of the function, since the value to feed back is the clipped
			// one.
			q.y2 = q.y1;
			break;
		}
		case FILT_LOWPASS_1_VREF:
			c->v_c1 += (v - c->v_c1) * c->exp_c1;
			out = c->v_c1 * c->gain + in2;
			break;
		case FILT_NORTON_HIGHPASS:
		{
			const double t = v - c->v_c1;
			c->v_c1 += (v - c->v_c1) * c->exp_c1;
			// At rest t is 0 and the output sits at i_fixed times rF; a rising input pulls it down
			// from there.
			out = (c->i_fixed - t / c->r_total) * d->rF;
			break;
		}
		case FILT_NORTON_BANDPASS_3C:
		{
			// Two low-pass stages feed a high-pass, and the order matters: a later stage reads the
			// voltage the earlier one has just reached.
			c->v_c1 += (v - c->v_c1) * c->exp_c1;
			c->v_c2 += (c->v_c1 - c->v_c2) * c->exp_c2;
			const double t = c->v_c2 - c->v_c3;
			c->v_c3 += (c->v_c2 - c->v_c3) * c->exp_c3;
			out = (c->i_fixed - t / c->r_total) * d->rF;
			break;
		}
		default: break;
	}
	if (out > c->v_p)
		out = c->v_p;
	else if (out < c->v_n)
		out = c->v_n;
	// Stored after clipping, so a band-pass filter in saturation continues from the level the
	// output really had. The other types write it without reading it.
	c->bq.y1 = out - c->v_ref;
}

// A reset that leaves the coefficients at 0: the node outputs 0.
void dst_rcfiltern_reset(node_description *node)
{
	node->output[0] = 0;
}

// The context size in a row must fit the struct that its step casts to; rows that share a step,
// such as DST_FILTER2 and DST_SALLEN_KEY, therefore share a context type.
const discrete_module module_list[] = {
	{ DST_FILTER1, "DST_FILTER1", 1, sizeof(discrete_filter1_context), dst_filter1_reset, dst_filter1_step, nullptr,
	  nullptr },
	{ DST_FILTER2, "DST_FILTER2", 1, sizeof(filter2_context), dst_filter2_reset, dst_filter2_step, nullptr, nullptr },
	{ DST_SALLEN_KEY, "DST_SALLEN_KEY", 1, sizeof(filter2_context), dst_sallen_key_reset, dst_filter2_step,
	  discrete_require_custom, nullptr },
	{ DST_CRFILTER, "DST_CRFILTER", 1, sizeof(rc_filter_context), dst_crfilter_reset, dst_crfilter_step, nullptr,
	  nullptr },
	{ DST_OP_AMP_FILT, "DST_OP_AMP_FILT", 1, sizeof(op_amp_filt_context), dst_op_amp_filt_reset,
	  dst_op_amp_filt_step, discrete_require_custom, nullptr },
	{ DST_RCFILTER, "DST_RCFILTER", 1, sizeof(rc_filter_context), dst_rcfilter_reset, dst_rcfilter_step, nullptr,
	  nullptr },
	{ DST_RCFILTER_SW, "DST_RCFILTER_SW", 1, sizeof(rcfilter_sw_context), dst_rcfilter_sw_reset,
	  dst_rcfilter_sw_step, nullptr, nullptr },
	{ DST_RCFILTERN, "DST_RCFILTERN", 1, sizeof(discrete_filter1_context), dst_rcfiltern_reset, dst_filter1_step,
	  nullptr, nullptr },
};

} // anonymous namespace

// First-order counterpart of filter2_coefficients, with the same frequency correction and the same
// need for f below half the sample rate. At a quarter of the rate t equals w, so a1 = 0, the
// low-pass averages two inputs (0.5, 0.5) and the high-pass halves their difference (0.5, -0.5).
void discrete_filter1_coefficients(int sample_rate, double f, int type, discrete_filter1_context *c)
{
	const double w = 2.0 * sample_rate;
	const double t = std::tan(DISCRETE_2PI / 2 * f / sample_rate) * w;
	const double den = w + t;
	c->a1 = (t - w) / den;
	if (type == DISC_FILTER_LOWPASS)
		c->b0 = c->b1 = t / den;
	else if (type == DISC_FILTER_HIGHPASS)
	{
		c->b0 = w / den;
		c->b1 = -w / den;
	}
}

const discrete_module_table discrete_filter_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
