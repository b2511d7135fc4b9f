// discrete_osc.cpp - the circuit oscillators of the discrete-circuit
// simulator: the CMOS inverter RC oscillator, the Schmitt-trigger RC
// oscillator and the op-amp relaxation oscillators and VCOs.
//
// The inverter oscillator reads its gate transfer function from a
// 500-entry table built at reset. The threshold loops of the Schmitt and
// op-amp oscillators stop after DISCRETE_MAX_TRANSITIONS in one sample.
#include "emu/sound/discrete_node.h"

#include <algorithm>

namespace {

/* DSS_INVERTER_OSC: enable, mod, rc, rp, c, r2 */

constexpr int TF_SIZE = 500;

struct inverter_osc_context
{
	// v_cap is the voltage across the capacitor relative to the second gate's output, not to
	// ground. w and wp are the parts of a deviation that remain after one sample, without and with
	// rp conducting.
	double v_cap, v_g2_old, w, wp, rp, rc, r2, c, tf_a, tf_b;
	double tf_tab[TF_SIZE];
};

void dss_inverter_osc_reset(node_description *node)
{
	const discrete_inverter_osc_desc *d = static_cast<const discrete_inverter_osc_desc *>(node->custom);
	inverter_osc_context *c = static_cast<inverter_osc_context *>(node->context);
	const double dt = node->info->sample_time;
	// The component values are read from the inputs here only, so a change takes effect at the
	// next reset.
	c->rc = *node->input[2];
	c->rp = *node->input[3];
	c->c = *node->input[4];
	c->r2 = *node->input[5];
	c->w = std::exp(-dt / (c->rc * c->c));
	c->wp = std::exp(-dt / (discrete_parallel(c->rc, c->rp) * c->c));
	c->v_cap = c->v_g2_old = 0;
	// Fits output = vB x exp(-a x (in / vB)^b) through the points (vInFall, vOutLow) and (vInRise,
	// vOutHigh). The double logarithm makes the curve a straight line with slope b. With vB = 5,
	// points (3.5, 0.5) and (1.5, 4.5) give b of about 3.64 and a of about 8.4. The voltages must
	// lie strictly between 0 and vB.
	const double l1 = std::log(-std::log(d->vOutLow / d->vB));
	const double l2 = std::log(-std::log(d->vOutHigh / d->vB));
	c->tf_b = (l1 - l2) / std::log(d->vInFall / d->vInRise);
	c->tf_a = std::exp(l1 - c->tf_b * std::log(d->vInFall / d->vB));
	c->tf_tab[0] = d->vB;
	// Entry i is the output for an input of i / 499 of vB, so the last entry belongs to an input
	// of exactly vB.
	for (int i = 1; i < TF_SIZE; i++)
		c->tf_tab[i] = d->vB * std::exp(-c->tf_a * std::pow(double(i) / (TF_SIZE - 1), c->tf_b));
	node->output[0] = 0;
}

inline double gate_tf(const inverter_osc_context *c, double v_b, double v)
{
	// Inputs outside the supply take the end values. Inside, the index is truncated without
	// interpolation: 2.5 V of 5 V gives 249.5 and reads entry 249, and v = v_b reads entry 499. A
	// NaN fails both tests and takes the last entry.
	if (v < 0)
		return v_b;
	if (v <= v_b)
		return c->tf_tab[discrete_trunc(v * (TF_SIZE - 1) / v_b)];
	return c->tf_tab[TF_SIZE - 1];
}

void dss_inverter_osc_step(node_description *node)
{
	const discrete_inverter_osc_desc *d = static_cast<const discrete_inverter_osc_desc *>(node->custom);
	inverter_osc_context *c = static_cast<inverter_osc_context *>(node->context);
	const double dt = node->info->sample_time;
	const double enable = *node->input[0], mod = *node->input[1];
	// The capacitor sits between the second gate's output and the first gate's input, so its
	// voltage is added to that output. Using the previous sample's output breaks the circular
	// dependence of gates and input.
	double v_i = c->v_cap + c->v_g2_old;
	const int type = d->options & 0x0f;
	if (type > 4)
		throw emu_fatalerror("DISCRETE_INVERTER_OSC - Wrong type on NODE_%02d", discrete_node_number(node));
	double g1 = 0, g2, g3;
	// Types 0 and 2 chain three gates. The others use two, so g3 is computed first and g2 follows
	// from it; g1 stays 0 there and is not output.
	if (type == 0 || type == 2)
	{
		g1 = gate_tf(c, d->vB, v_i);
		g2 = gate_tf(c, d->vB, g1);
		g3 = gate_tf(c, d->vB, g2);
	}
	else
	{
		// The enable input acts through a diode: type 3 limits the gate input from above and type
		// 4 from below, each with a 0.7 V drop.
		if (type == 3)
			v_i = std::min(enable, v_i + 0.7);
		else if (type == 4)
			v_i = std::max(enable, v_i - 0.7);
		g3 = gate_tf(c, d->vB, v_i);
		g2 = gate_tf(c, d->vB, g3);
	}
	bool clamped = false;
	// A negative clamp switches the protection diodes off. The gates have already been evaluated,
	// so clamping affects only the charging below. A clamp of 0.6 with vB = 5 keeps v_i between
	// -0.6 and 5.6 V.
	if (d->clamp >= 0)
	{
		if (v_i < -d->clamp)
		{
			v_i = -d->clamp;
			clamped = true;
		}
		else if (v_i > d->vB + d->clamp)
		{
			v_i = d->vB + d->clamp;
			clamped = true;
		}
	}
	if (type <= 2)
	{
		// When a protection diode conducts, rp joins rc: the target is the average of v_i and g3
		// weighted by the opposite resistor, and wp holds the faster time constant. With rc = 10k
		// and rp = 90k, v_i counts for 10 percent. g2 is subtracted because v_cap is relative to
		// it.
		if (clamped)
		{
			const double v_mix = v_i * c->rc / (c->rc + c->rp) + g3 * c->rp / (c->rc + c->rp);
			c->v_cap += (v_mix - (g2 + c->v_cap)) * (1 - c->wp);
		}
		else
			c->v_cap += (g3 - (g2 + c->v_cap)) * (1 - c->w);
	}
	else
	{
		// mod through r2 and g3 through rc both feed the capacitor. They are merged into one
		// source v_m0 behind r_m0, measured relative to g2.
		const double r_m0 = discrete_parallel(c->r2, c->rc);
		const double v_m0 = ((mod - g2) / c->r2 + (g3 - g2) / c->rc) * r_m0;
		const double v_d = type == 3 ? v_i - 0.7 : v_i + 0.7;
		// The diode path through rp joins only if it would push the capacitor further than v_m0
		// does; the two types have the diode in opposite directions.
		const bool conducts = type == 3 ? v_i - g2 - 0.7 > v_m0 : v_m0 > v_i - g2 + 0.7;
		double r_m = r_m0, v_m = v_m0;
		if (conducts)
		{
			r_m = 1.0 / (1.0 / r_m0 + 1.0 / c->rp);
			v_m = ((v_d - g2) / c->rp + (mod - g2) / c->r2 + (g3 - g2) / c->rc) * r_m;
		}
		// The factor is computed anew for each sample because r_m depends on whether the diode
		// conducts.
		c->v_cap += (v_m - c->v_cap) * (1 - std::exp(-dt / (r_m * c->c)));
	}
	c->v_g2_old = g2;
	double out = type == 2 ? g1 : g3;
	// Turns the analogue output into a logic level, 1 above vInRise and 0 otherwise.
	if (d->options & 0x10)
		out = out > d->vInRise ? 1 : 0;
	node->output[0] = out;
}

/* DSS_SCHMITT_OSC: enable, input, amplitude */

struct schmitt_osc_context
{
	double ratio_in, ratio_feedback, v_cap, rc, exponent;
	int state, enable_type, input_is_voltage;
	bool logged;
};

void dss_schmitt_osc_reset(node_description *node)
{
	const discrete_schmitt_osc_desc *d = static_cast<const discrete_schmitt_osc_desc *>(node->custom);
	schmitt_osc_context *c = static_cast<schmitt_osc_context *>(node->context);
	// Two option bits choose how the step combines enable with the oscillator; the lowest bit says
	// whether the input is a voltage or a logic level.
	c->enable_type = d->options & 0x06;
	c->input_is_voltage = d->options & 0x01;
	// The capacitor's target is a divider between input and gate output. ratio_in is a plain
	// factor, while ratio_feedback is already in volts: equal resistors and vGate = 5 give 2.5 V.
	c->ratio_in = d->rFeedback / (d->rFeedback + d->rIn);
	c->ratio_feedback = d->rIn / (d->rIn + d->rFeedback) * d->vGate;
	c->rc = discrete_parallel(d->rIn, d->rFeedback) * d->c;
	// rc already contains the capacitance, so 1 is passed in its place.
	c->exponent = discrete_rc_factor(node, c->rc, 1);
	c->state = 1;
	c->v_cap = 0;
	node->output[0] = d->options == 0 ? *node->input[2] : 0;
}

void dss_schmitt_osc_step(node_description *node)
{
	const discrete_schmitt_osc_desc *d = static_cast<const discrete_schmitt_osc_desc *>(node->custom);
	schmitt_osc_context *c = static_cast<schmitt_osc_context *>(node->context);
	const double in = *node->input[1];
	// A logic input counts as vGate for any nonzero value.
	const double v_in = c->input_is_voltage ? c->ratio_in * in : (in != 0 ? c->ratio_in * d->vGate : 0);
	// Starts as the factor for a full sample; after each crossing it is recomputed for the time
	// left.
	double e = c->exponent;
	for (int n = 0; !discrete_runaway(node, n, c->logged); n++)
	{
		double t;
		if (c->state)
		{
			const double v = c->v_cap + e * (v_in + c->ratio_feedback - c->v_cap);
			// Written as a negated comparison so that a NaN also ends the loop.
			if (!(v > d->trshRise))
			{
				c->v_cap = v;
				break;
			}
			// Converts the overshoot into the time left in the sample. It uses v_cap from before
			// the charge, so v_cap may be set to the threshold only afterwards.
			t = c->rc * std::log(1.0 / (1.0 - (v - d->trshRise) / (d->vGate - c->v_cap)));
			c->state = 0;
			c->v_cap = d->trshRise;
		}
		else
		{
			// With the gate low there is no feedback voltage, and the capacitor moves toward the
			// input's share alone.
			const double v = c->v_cap + e * (v_in - c->v_cap);
			if (!(v < d->trshFall))
			{
				c->v_cap = v;
				break;
			}
			t = c->rc * std::log(1.0 / (1.0 - (d->trshFall - v) / c->v_cap));
			c->state = 1;
			c->v_cap = d->trshFall;
		}
		if (t == 0)
			break;
		e = 1.0 - std::exp(-t / c->rc);
	}
	// The enable is truncated, so 0.5 counts as off. It gates the output only; the capacitor and
	// state above advance regardless.
	const int enable = discrete_trunc(*node->input[0]) != 0;
	int gate;
	// The four cases are AND, NAND, OR and NOR of enable and state.
	switch (c->enable_type)
	{
		case 0x00: gate = enable && c->state; break;
		case 0x02: gate = !(enable && c->state); break;
		case 0x04: gate = enable || c->state; break;
		default: gate = !(enable || c->state); break;
	}
	node->output[0] = *node->input[2] * gate;
}

/* DSS_OP_AMP_OSC: enable, v_mod1, v_mod2 */

enum : uint32_t
{
	OSC_VCO_1 = 0x20, OSC_NORTON = 0x100, OSC_NORTON_RC = 0x110, OSC_NORTON_VCO_SUM = 0x120,
	OSC_NORTON_VCO_BIDIR = 0x130, OSC_NORTON_VCO_GATED = 0x140
};

struct op_amp_osc_context
{
	// Each pointer leads to a constant in the record or to a node's output, so a resistor can
	// change while running. Only the OSC_NORTON case reads through them; the other types use the
	// record's values.
	const double *r[8];
	uint32_t type, output_type;
	int state, charge_state;
	bool current_gate, logged;
	double v_out_high, threshold_low, threshold_high, v_cap;
	double i_gate, i_fixed, i_a, i_b, r_sum, ratio_a, ratio_b, r_par;
	double tau_low, tau_high, v_low_target, v_high_target, exp_low, exp_high;
};

inline double inv(double r)
{
	// A zero resistor counts as not fitted and adds no conductance.
	return r != 0 ? 1.0 / r : 0;
}

void dss_op_amp_osc_step(node_description *node);

void dss_op_amp_osc_reset(node_description *node)
{
	const discrete_op_amp_osc_info *d = static_cast<const discrete_op_amp_osc_info *>(node->custom);
	op_amp_osc_context *c = static_cast<op_amp_osc_context *>(node->context);
	// Walks r1 to r8 as an array, so the record must keep these eight doubles adjacent and in this
	// order.
	const double *rec = &d->r1;
	for (int k = 0; k < 8; k++)
		c->r[k] = discrete_resolve(node->info, rec[k], &rec[k]);
	c->type = d->type & 0x1f0;
	c->output_type = d->type & 7;
	c->v_cap = 0;
	const double r1 = d->r1, r2 = d->r2, r3 = d->r3, r4 = d->r4, r5 = d->r5, r6 = d->r6, r7 = d->r7, r8 = d->r8;
	const double v_p = d->vP;
	switch (c->type)
	{
		case OSC_VCO_1:
		{
			const double r34 = discrete_parallel(r3, r4);
			// The thresholds are the divider voltage at r3 and r4 with the output low and high.
			// For v_p = 12 and r3 = r4 = 10k they are 3 V and 8.25 V.
			c->threshold_low = v_p / 2 / r4 * r34;
			c->threshold_high = r34 * (v_p / 2 / r4 + (v_p - 1.5) / r3);
			c->ratio_a = r5 / (r5 + r2);
			c->ratio_b = r6 / (r6 + r1);
			c->r_par = discrete_parallel(r1, r6);
			break;
		}
		case OSC_NORTON:
			if (r6 > 0)
			{
				c->current_gate = true;
				c->i_gate = (v_p - 0.5) / (r6 + 1000);
			}
			break;
		case OSC_NORTON_RC:
			// Capacitance over the summed conductances gives the time constant, and tau / c is the
			// parallel resistance. The targets multiply it by the summed currents; r1, r5 and r6
			// are optional.
			c->tau_low = d->c / (inv(r1) + inv(r5) + 1.0 / r2);
			c->v_low_target = c->tau_low / d->c * (0.5 / r2 + 0.7 * inv(r5));
			c->tau_high = d->c / (1.0 / r2 + inv(r1) + inv(r6));
			c->v_high_target = c->tau_high / d->c * (0.5 / r2 + (v_p - 0.5) * inv(r1) + (v_p - 1.2) * inv(r6));
			c->exp_low = discrete_rc_factor(node, c->tau_low, 1);
			c->exp_high = discrete_rc_factor(node, c->tau_high, 1);
			c->threshold_low = (v_p - 0.5) / r4 * r2 + 0.5;
			c->threshold_high = ((v_p - 0.5) / r4 + (v_p - 1) / r3) * r2 + 0.5;
			break;
		case OSC_NORTON_VCO_SUM:
		{
			// r_sum times all currents into the summing point gives its voltage. The fixed part is
			// collected here so that the step adds only the modulation inputs.
			c->i_fixed = v_p * inv(r6) + 0.5 / r1 + 0.5 / r2;
			c->r_sum = 1.0 / (1.0 / r1 + 1.0 / r2 + 1.0 / r7 + inv(r6) + inv(r8));
			const double p = v_p - 0.5;
			c->threshold_low = (p / r5 - (p - 0.5) / r4) * r3 + 0.5;
			c->threshold_high = (p / r5 + 0.5 / r4) * r3 + 0.5;
			break;
		}
		case OSC_NORTON_VCO_BIDIR:
		{
			c->i_a = (v_p - 0.5) / r2;
			c->i_b = (v_p - 0.5) * (1.0 / r2 + 1.0 / r6);
			const double j = (v_p - 0.5) / r5;
			c->threshold_low = (j - 0.5 / r4) * r3 + 0.5;
			c->threshold_high = (j + (v_p - 1) / r4) * r3 + 0.5;
			break;
		}
		case OSC_NORTON_VCO_GATED:
		{
			if (r8 > 0)
			{
				c->current_gate = true;
				c->i_gate = (v_p - 0.5) / (r8 + 1000);
			}
			c->i_fixed = r7 != 0 ? (v_p - 0.5) / r7 : 0;
			c->i_b = (v_p - 1) / r2;
			const double l = (v_p - 0.5) / r5;
			c->threshold_low = (l - 0.5 / r4) * r3 + 0.5;
			c->threshold_high = (l + (v_p - 1) / r4) * r3 + 0.5;
			break;
		}
		default: break;
	}
	// charge_state is the state reached when the capacitor hits the upper threshold; while state
	// differs from it, the capacitor charges. These types therefore start by charging, whichever
	// polarity they use.
	if (c->type == OSC_NORTON_VCO_SUM)
	{
		c->state = 0;
		c->charge_state = 1;
	}
	else if (c->type == OSC_NORTON_RC)
		c->state = 1;
	else if (c->type == OSC_VCO_1 || c->type == OSC_NORTON || c->type == OSC_NORTON_VCO_BIDIR ||
	         c->type == OSC_NORTON_VCO_GATED)
	{
		c->state = 1;
		c->charge_state = 0;
	}
	// Relies on the type numbering: OSC_VCO_1 lies below OSC_NORTON and the Norton types at or
	// above it.
	c->v_out_high = c->type >= OSC_NORTON ? v_p - 0.5 : v_p - 1.5;
	// Runs one sample to set the first output, so thresholds, currents and states must be
	// complete.
	dss_op_amp_osc_step(node);
}

void dss_op_amp_osc_step(node_description *node)
{
	const discrete_op_amp_osc_info *d = static_cast<const discrete_op_amp_osc_info *>(node->custom);
	op_amp_osc_context *c = static_cast<op_amp_osc_context *>(node->context);
	const double dt = node->info->sample_time;
	// Only the low eight bits count, so 256 is taken as off.
	const bool enable = (discrete_trunc(*node->input[0]) & 0xff) != 0;
	const double v_mod1 = *node->input[1], v_mod2 = *node->input[2];
	double i_up = 0, i_down = 0;
	bool runs_always = false, reversed = false;
	switch (c->type)
	{
		case OSC_VCO_1:
		{
			const double h = v_mod1 * c->ratio_a;
			i_down = (v_mod1 - h) / d->r1;
			i_up = (h - v_mod1 * c->ratio_b) / c->r_par;
			break;
		}
		case OSC_NORTON:
		{
			const double r1 = *c->r[0], r2 = *c->r[1], r3 = *c->r[2], r4 = *c->r[3], r5 = *c->r[4];
			// With r6 fitted, enable does not stop the oscillator but takes i_gate off the
			// discharge current, which also raises i_up.
			const double k = c->current_gate && enable ? c->i_gate : 0;
			runs_always = c->current_gate;
			c->threshold_low = (c->v_out_high / r5 - 0.5 / r4) * r3 + 0.5;
			c->threshold_high = (c->v_out_high / r5 + (c->v_out_high - 0.5) / r4) * r3 + 0.5;
			i_down = c->v_out_high / r1 - k;
			i_up = (c->v_out_high - 0.5) / r2 - i_down;
			break;
		}
		case OSC_NORTON_VCO_SUM:
		{
			const double v = d->r7 != 0 ? c->r_sum * (v_mod1 / d->r7 + v_mod2 * inv(d->r8) + c->i_fixed) : v_mod1;
			i_down = (v - 0.5) / d->r1;
			i_up = (v - 0.5) / d->r2 - i_down;
			runs_always = true;
			// With enable off this type keeps charging toward the upper threshold instead of
			// oscillating.
			reversed = !enable;
			break;
		}
		case OSC_NORTON_VCO_BIDIR:
		{
			const double w = v_mod1 / d->r1;
			i_down = w - c->i_a;
			i_up = c->i_b - w;
			// A negative discharge current would really charge the capacitor, so the loop is told
			// to take its charging branch whatever the state.
			if (i_down < 0)
			{
				i_down = -i_down;
				reversed = true;
			}
			break;
		}
		case OSC_NORTON_VCO_GATED:
		{
			double i = c->i_fixed;
			if (c->current_gate && enable)
				i -= c->i_gate;
			runs_always = c->current_gate;
			i += std::max(v_mod1 - 0.5, 0.0) / d->r1;
			if (d->r6 != 0)
				i += (v_mod2 - 0.5) / d->r6;
			i_down = i;
			i_up = c->i_b - i;
			break;
		}
		default: break;
	}
	// Output goes to 0 while the capacitor voltage and state are held for the next enable.
	if (!enable && !runs_always)
	{
		node->output[0] = 0;
		return;
	}
	const int start_state = c->state;
	int count_f = 0, count_r = 0;
	// t is the time left in the sample and x the fraction left after the latest crossing; x stays
	// 0 if none occurs.
	double t = dt, v = c->v_cap, x = 0;
	bool crossed = false;
	const double cap = d->c;
	while (t > 0 && !discrete_runaway(node, count_f + count_r, c->logged))
	{
		if (c->type == OSC_NORTON_RC)
		{
			if (c->state)
			{
				// The precomputed factor covers a whole sample, so it fits only until the first
				// crossing.
				const double e = crossed ? 1 - std::exp(-t / c->tau_high) : c->exp_high;
				const double nv = v + e * (c->v_high_target - v);
				if (!(nv > c->threshold_high))
				{
					v = nv;
					break;
				}
				t = c->tau_high * std::log(1.0 / (1.0 - (nv - c->threshold_high) / (c->v_out_high - v)));
				v = c->threshold_high;
				c->state = 0;
				count_f++;
			}
			else
			{
				const double e = crossed ? 1 - std::exp(-t / c->tau_low) : c->exp_low;
				const double nv = v + e * (c->v_low_target - v);
				if (!(nv < c->threshold_low))
				{
					v = nv;
					break;
				}
				t = c->tau_low * std::log(1.0 / (1.0 - (c->threshold_low - nv) / v));
				v = c->threshold_low;
				c->state = 1;
				count_r++;
			}
			crossed = true;
			x = t / dt;
			continue;
		}
		if (reversed || c->state != c->charge_state)
		{
			const double nv = v + t * i_up / cap;
			if (!(nv > c->threshold_high))
			{
				v = nv;
				break;
			}
			if (reversed)
			{
				// a reversed sample stops at the threshold crossing
				v = std::min(nv, c->v_out_high);
				c->state = c->charge_state;
				(c->charge_state ? count_r : count_f)++;
				x = 0;
				break;
			}
			// Overshoot divided by the slope is the time left. With 0.1 uF and 10 uA, 1 mV past
			// the threshold leaves 10 us for the next pass.
			t = cap * (nv - c->threshold_high) / i_up;
			v = c->threshold_high;
			c->state = c->charge_state;
		}
		else
		{
			const double nv = v - t * i_down / cap;
			if (!(nv < c->threshold_low))
			{
				v = nv;
				break;
			}
			t = cap * (c->threshold_low - nv) / i_down;
			v = c->threshold_low;
			// The new state decides the count below: 1 is a rise, 0 a fall.
			c->state = !c->state;
		}
		(c->state ? count_r : count_f)++;
		x = t / dt;
	}
	// Keeps the capacitor within the output's range. A NaN becomes 0, because std::max returns its
	// first argument when the comparison fails.
	c->v_cap = std::max(0.0, std::min(v, c->v_out_high));
	double &out = node->output[0];
	switch (c->output_type)
	{
		case 0: out = c->v_cap; break;
		case 1:
			// With two or more transitions the state may end where it began, so the opposite of
			// the starting level is output and a short pulse is not lost.
			if (count_f + count_r >= 2)
				out = start_state ? 0 : c->v_out_high;
			else
				out = c->state ? c->v_out_high : 0;
			break;
		case 2:
		{
			// Averages the square wave over the sample. At 11.5 V, a rise with 0.25 of the sample
			// left gives 2.875 and a fall 8.625; without a crossing the full level is used.
			const double e = x == 0 ? 1 : x;
			out = c->v_out_high * (c->state ? e : 1 - e);
			break;
		}
		case 3: out = x + c->state; break;
		// The whole part carries the number of falls and the fraction the time left after the last
		// crossing: one fall with a quarter left gives 1.25. The next case does the same for
		// rises.
		case 4: out = count_f ? x + count_f : 0; break;
		case 5: out = count_r ? x + count_r : 0; break;
		default: break;
	}
}

const discrete_module module_list[] = {
	{ DSS_INVERTER_OSC, "DSS_INVERTER_OSC", 1, sizeof(inverter_osc_context), dss_inverter_osc_reset,
	  dss_inverter_osc_step, discrete_require_custom, nullptr },
	{ DSS_OP_AMP_OSC, "DSS_OP_AMP_OSC", 1, sizeof(op_amp_osc_context), dss_op_amp_osc_reset, dss_op_amp_osc_step,
	  discrete_require_custom, nullptr },
	{ DSS_SCHMITT_OSC, "DSS_SCHMITT_OSC", 1, sizeof(schmitt_osc_context), dss_schmitt_osc_reset,
	  dss_schmitt_osc_step, discrete_require_custom, nullptr },
};

} // anonymous namespace

const double *discrete_resolve(discrete_info *info, double value, const double *constant)
{
	// Values in this range are taken as node numbers, whose low three bits select the output. If
	// no such node exists, the value counts as an ordinary constant. The pointer to an output
	// follows that node's later changes.
	if (value > NODE_00 && value <= NODE_00 + 2400)
	{
		const uint32_t number = uint32_t(value);
		if (node_description *n = discrete_find_node(info, number))
			return &n->output[number & 7];
	}
	return constant;
}

const discrete_module_table discrete_osc_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
