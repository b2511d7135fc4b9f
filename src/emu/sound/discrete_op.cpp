// discrete_op.cpp - the analogue nodes of the discrete-circuit simulator:
// the resistor-ladder DAC, the diode mixer, the integrators and the Norton
// op-amp stage, one-shot and VCA. Resets work out every time constant from
// the custom record and the sample rate; steps only add and multiply.
//
// A Norton op-amp input draws current only above its 0.5 V diode drop.
#include "emu/sound/discrete_node.h"

#include <algorithm>

namespace {

// Whether a switched current path is on for its function code; a negative
// code compares as above 8 (always on).
inline bool function_active(uint32_t code, int32_t trg0, int32_t trg1, int32_t trg2)
{
	// Each even code is the inverse of the odd code before it: with trg0 on and trg1 off, code 7
	// is false and code 8 true. Code 0 and codes above 8 reach the default, so a record that
	// leaves a code at 0 has that path permanently on.
	switch (code)
	{
		case 1: return trg0 != 0;
		case 2: return trg0 == 0;
		case 3: return trg1 != 0;
		case 4: return trg1 == 0;
		case 5: return trg2 != 0;
		case 6: return trg2 == 0;
		case 7: return trg0 != 0 && trg1 != 0;
		case 8: return !(trg0 != 0 && trg1 != 0);
		default: return true;
	}
}

// Models the input diode: a voltage below the drop gives no current instead of a negative one. A
// NaN fails the comparison and passes through.
inline double at_least_0(double v)
{
	return v < 0 ? 0 : v;
}

// A Norton op-amp's feedback capacitor fed the current i: with r4 across
// it, it charges toward i x r4 (exponent the RC factor); alone it
// integrates (exponent c x sample rate).
inline void feedback_cap(double &v_cap, double i, double r4, bool has_r4, double exponent)
{
	// The exponent means two different things, so a reset must compute it with the same r4 test it
	// passes here. Without r4 it divides: c = 0.1 uF at 48000 Hz gives 0.0048, and 1 uA then adds
	// about 0.21 mV per sample.
	if (has_r4)
		v_cap += (i * r4 - v_cap) * exponent;
	else
		v_cap += i / exponent;
}

/* DST_DAC_R1 */

struct dac_r1_context
{
	// r_total is the parallel resistance of everything tied to the output, so the summed current
	// times r_total is the output voltage before filtering.
	double i_bias, exponent, r_total;
	// The integer bits of the previous sample, which the step compares with the new ones to find
	// the bits that changed.
	int32_t last_data;
};

void dst_dac_r1_start(node_description *node)
{
	// Reset and step use the record and loop up to ladder_length without further checks, so both
	// are verified here. A missing record is reported with the same message as a bad length.
	const discrete_dac_r1_desc *d = static_cast<const discrete_dac_r1_desc *>(node->custom);
	if (!d || d->ladder_length < 0 || d->ladder_length > 8)
		throw emu_fatalerror("dst_dac_r1 - Invalid ladder length on NODE_%02d", discrete_node_number(node));
}

void dst_dac_r1_reset(node_description *node)
{
	const discrete_dac_r1_desc *d = static_cast<const discrete_dac_r1_desc *>(node->custom);
	dac_r1_context *c = static_cast<dac_r1_context *>(node->context);
	c->i_bias = d->r_bias != 0 ? d->v_bias / d->r_bias : 0;
	double g = 0;
	// A zero resistor counts as not fitted and is left out, which also avoids dividing by zero.
	// Two 10k ladder resistors and a 10k r_gnd give 0.0003 S, so r_total is 3333 ohms, and one bit
	// on at 5 V yields 1.67 V.
	for (int k = 0; k < d->ladder_length; k++)
		if (d->r[k] != 0)
			g += 1.0 / d->r[k];
	if (d->r_bias != 0)
		g += 1.0 / d->r_bias;
	if (d->r_gnd != 0)
		g += 1.0 / d->r_gnd;
	c->r_total = 1.0 / g;
	// Without a filter capacitor the 0 is never used, because the step then writes the voltage
	// directly.
	c->exponent = d->c_filter != 0 ? discrete_rc_factor(node, c->r_total, d->c_filter) : 0;
}

// The fraction of data carries where within the sample the bits changed:
// a bit that turned on adds that part of its current, one that turned off
// the rest.
void dst_dac_r1_step(node_description *node)
{
	const discrete_dac_r1_desc *d = static_cast<const discrete_dac_r1_desc *>(node->custom);
	dac_r1_context *c = static_cast<dac_r1_context *>(node->context);
	const double data = *node->input[0], v_on = *node->input[1];
	// Data 5.25 splits into bits 5 and x_time 0.25. If the last bits were 4, bit 2 stays on at
	// full current and bit 0 adds a quarter of its own.
	const int32_t bits = discrete_trunc(data);
	const double x_time = data - bits;
	double i = c->i_bias;
	for (int k = 0; k < d->ladder_length; k++)
	{
		if (d->r[k] == 0)
			continue;
		const bool now = (bits >> k) & 1, before = (c->last_data >> k) & 1;
		const double on = v_on / d->r[k];
		// With no fraction the new bits hold for the whole sample, so the old ones do not matter.
		if (x_time == 0)
			i += now ? on : 0;
		else if (now && before)
			i += on;
		else if (now)
			i += on * x_time;
		else if (before)
			i += on * (1.0 - x_time);
	}
	const double v = i * c->r_total;
	// Stored only after the loop, which still needs the previous bits.
	c->last_data = bits;
	// The output itself is the capacitor voltage, so the next step continues from whatever is in
	// output[0].
	if (d->c_filter != 0)
		node->output[0] += (v - node->output[0]) * c->exponent;
	else
		node->output[0] = v;
}

/* DST_DIODE_MIX */

struct diode_mix_context
{
	int32_t size;
	double v_junction[8];
};

void dst_diode_mix_start(node_description *node)
{
	// v_junction has eight slots, one per input.
	if (node->active_inputs > 8)
		throw emu_fatalerror("dst_diode_mix - Invalid number of inputs on NODE_%02d", discrete_node_number(node));
}

void dst_diode_mix_step(node_description *node)
{
	const diode_mix_context *c = static_cast<const diode_mix_context *>(node->context);
	// Starting from 0 keeps the output from going negative when no diode conducts. Inputs of 3.0 V
	// and 4.2 V with 0.5 V drops give 3.7 V, the highest input less its drop.
	double v = 0;
	for (int k = 0; k < c->size; k++)
		v = std::max(v, *node->input[k] - c->v_junction[k]);
	node->output[0] = v;
}

void dst_diode_mix_reset(node_description *node)
{
	// The custom record is optional here: it is an array with one junction voltage per active
	// input, and null means 0.5 V for each.
	const double *junction = static_cast<const double *>(node->custom);
	diode_mix_context *c = static_cast<diode_mix_context *>(node->context);
	c->size = std::min(node->active_inputs, 8);
	for (int k = 0; k < c->size; k++)
		c->v_junction[k] = junction ? junction[k] : 0.5;
	// Gives a valid output before the first sample. It must come last, as the step reads size and
	// v_junction.
	dst_diode_mix_step(node);
}

/* DST_INTEGRATE */

struct integrate_context
{
	// change is the op-amp type's fixed ramp in volts per sample. The two input voltages are set
	// for the Norton types only, while v_max_out limits all of them.
	double change, v_max_in, v_max_in_d, v_max_out;
};

constexpr int32_t INTEGRATE_OP_AMP = 0x000, INTEGRATE_NORTON = 0x100, INTEGRATE_NORTON_SWITCHED = 0x110;

void dst_integrate_reset(node_description *node)
{
	const discrete_integrate_desc *d = static_cast<const discrete_integrate_desc *>(node->custom);
	integrate_context *c = static_cast<integrate_context *>(node->context);
	// Both Norton types contain this bit, so one test covers them; the step then compares the full
	// type.
	if (d->type & INTEGRATE_NORTON)
	{
		c->v_max_out = d->v_p - 0.5;
		c->v_max_in = d->v_in - 0.5;
		// One more 0.5 V drop than v_max_in, for the paths through r1 and r3 in the switched type.
		c->v_max_in_d = d->v_in - 1.0;
		c->change = 0;
	}
	else
	{
		c->v_max_out = d->v_p - 1.5;
		// r2 and r3 divide v_in, and the voltage left across r1 sets the current into the
		// capacitor. With 5 V, r2 = r3, r1 = 10k and c = 0.1 uF at 48000 Hz, 0.25 mA moves the
		// output about 0.052 V per sample.
		c->change = (d->v_in - d->v_in * d->r3 / (d->r2 + d->r3)) / d->r1 / node->info->sample_rate / d->c;
	}
}

void dst_integrate_step(node_description *node)
{
	const discrete_integrate_desc *d = static_cast<const discrete_integrate_desc *>(node->custom);
	const integrate_context *c = static_cast<const integrate_context *>(node->context);
	const double trg0 = *node->input[0];
	// The previous output serves as the capacitor voltage; the context holds no separate copy.
	double v = node->output[0];
	switch (d->type)
	{
		case INTEGRATE_OP_AMP:
			// A nonzero trigger holds the output at its maximum, and once it returns to zero the
			// output ramps down by change per sample until it reaches 0.
			if (trg0 != 0)
			{
				node->output[0] = c->v_max_out;
				return;
			}
			v -= c->change;
			break;
		case INTEGRATE_NORTON:
		{
			// r1 draws a constant current, so the output falls unless the trigger input pushes
			// more through r2.
			const double i_neg = c->v_max_in / d->r1;
			const double i_pos = at_least_0((trg0 - 0.5) / d->r2);
			v += (i_pos - i_neg) / node->info->sample_rate / d->c;
			break;
		}
		case INTEGRATE_NORTON_SWITCHED:
		{
			const int32_t t0 = discrete_trunc(trg0), t1 = discrete_trunc(*node->input[1]);
			// The codes are truncated to integers before the lookup. There is no third trigger
			// here, so code 5 is off and code 6 on.
			const auto on = [t0, t1](double code) {
				return function_active(uint32_t(discrete_trunc(code)), t0, t1, 0);
			};
			const double i_neg = on(d->f0) ? c->v_max_in_d / d->r1 : 0;
			const double i_pos = (on(d->f1) ? c->v_max_in / d->r2 : 0) + (on(d->f2) ? c->v_max_in_d / d->r3 : 0);
			v += (i_pos - i_neg) / node->info->sample_rate / d->c;
			break;
		}
	}
	// Limiting the stored value also stops the integrator from winding up beyond the supply, so it
	// reverses at once when the current changes sign.
	node->output[0] = v < 0 ? 0 : v > c->v_max_out ? c->v_max_out : v;
}

/* DST_OP_AMP */

struct op_amp_context
{
	uint8_t has_c, has_r1, has_r4;
	double v_max, i_fixed, v_cap, exponent;
};

constexpr int32_t OP_AMP_NORTON = 0x100;

void dst_op_amp_reset(node_description *node)
{
	const discrete_op_amp_desc *d = static_cast<const discrete_op_amp_desc *>(node->custom);
	op_amp_context *c = static_cast<op_amp_context *>(node->context);
	c->has_r1 = d->r1 > 0;
	c->has_r4 = d->r4 > 0;
	// The output can rise to 0.5 V below the supply; v_n is the lower limit in the step.
	c->v_max = d->v_p - 0.5;
	c->v_cap = 0;
	c->has_c = d->c > 0;
	c->exponent = 0;
	// Must match feedback_cap: an RC factor when r4 is fitted, otherwise capacitance times sample
	// rate.
	if (c->has_c)
		c->exponent = c->has_r4 ? discrete_rc_factor(node, d->r4, d->c) : d->c * node->info->sample_rate;
	// A constant current through r3 that the step adds to the negative side; zero when r3 is not
	// fitted.
	c->i_fixed = d->r3 > 0 ? (d->v_p - 0.5) / d->r3 : 0;
}

void dst_op_amp_step(node_description *node)
{
	const discrete_op_amp_desc *d = static_cast<const discrete_op_amp_desc *>(node->custom);
	op_amp_context *c = static_cast<op_amp_context *>(node->context);
	// While disabled the output is 0 but v_cap keeps its value, so the stage resumes from there
	// when enabled again.
	if (*node->input[0] == 0 || d->type != OP_AMP_NORTON)
	{
		node->output[0] = 0;
		return;
	}
	const double i_neg = c->has_r1 ? at_least_0((*node->input[1] - 0.5) / d->r1) : 0;
	const double i_pos = at_least_0((*node->input[2] - 0.5) / d->r2);
	const double i = i_pos - (i_neg + c->i_fixed);
	double v;
	// The feedback parts decide the behaviour: a capacitor integrates or filters, r4 alone gives a
	// gain of i x r4, and with neither the stage is a comparator that swings to v_max or the lower
	// limit.
	if (c->has_c)
	{
		feedback_cap(c->v_cap, i, d->r4, c->has_r4, c->exponent);
		v = c->v_cap;
	}
	else if (c->has_r4)
		v = i * d->r4;
	else
		v = i > 0 ? c->v_max : 0;
	if (v > c->v_max)
		v = c->v_max;
	else if (v < d->v_n)
		v = d->v_n;
	// Storing the limited value keeps the capacitor from charging past what the output can reach.
	c->v_cap = v;
	node->output[0] = v;
}

/* DST_OP_AMP_1SHT */

struct op_amp_1sht_context
{
	double i_fixed, v_max, r34ratio, v_cap1, v_cap2, exponent1c, exponent1d, exponent2;
};

void dst_op_amp_1sht_reset(node_description *node)
{
	const discrete_op_amp_1sht_desc *d = static_cast<const discrete_op_amp_1sht_desc *>(node->custom);
	op_amp_1sht_context *c = static_cast<op_amp_1sht_context *>(node->context);
	// c1 charges through r3 and r4 in parallel but discharges through r4 alone, hence two factors.
	c->exponent1c = discrete_rc_factor(node, discrete_parallel(d->r3, d->r4), d->c1);
	c->exponent1d = discrete_rc_factor(node, d->r4, d->c1);
	c->exponent2 = discrete_rc_factor(node, d->r2, d->c2);
	c->i_fixed = (d->v_p - 0.5) / d->r1;
	c->v_cap1 = c->v_cap2 = 0;
	c->v_max = d->v_p - 0.5;
	// The share of the output, above the 0.5 V input drop, that c1 settles at. With v_p = 12 and
	// r3 = r4, an output of 11.5 V charges it toward 11 x 0.5 + 0.5 = 6 V.
	c->r34ratio = d->r3 / (d->r3 + d->r4);
}

// The trigger couples through c2; the output feeds back through r5 and
// charges c1, whose voltage through r3 ends the pulse.
void dst_op_amp_1sht_step(node_description *node)
{
	const discrete_op_amp_1sht_desc *d = static_cast<const discrete_op_amp_1sht_desc *>(node->custom);
	op_amp_1sht_context *c = static_cast<op_amp_1sht_context *>(node->context);
	// Only the part of the trigger that c2 has not yet followed drives the input, so a steady
	// level fades out and a rising edge starts the pulse.
	const double diff = *node->input[0] - c->v_cap2;
	// output[0] is still the previous sample's result here. Its current through r5 can hold the
	// pulse after the trigger current has faded.
	const double i_pos = diff / d->r2 + node->output[0] / d->r5;
	c->v_cap2 += diff * c->exponent2;
	// Uses c1's voltage before this sample's update. As c1 charges, this current grows until it
	// reaches i_pos and the output drops to v_n.
	const double i_neg = c->i_fixed + at_least_0((c->v_cap1 - 0.5) / d->r3);
	const double out = i_pos > i_neg ? c->v_max : d->v_n;
	node->output[0] = out;
	if (c->v_cap1 > out)
	{
		// the diode across r4 clamps a discharge to 0.6 V above the output
		if (c->v_cap1 > out + 0.6)
			c->v_cap1 = out + 0.6;
		else
			c->v_cap1 += (out - c->v_cap1) * c->exponent1d;
	}
	else
		c->v_cap1 += ((out - 0.5) * c->r34ratio + 0.5 - c->v_cap1) * c->exponent1c;
}

/* DST_TVCA_OP_AMP */

struct tvca_op_amp_context
{
	double v_out_max, v_trig[2], v_trig2, v_trig3, i_fixed;
	// exponent_c and exponent_d are indexed by whether f3 is on. exponent2 and exponent3 are
	// indexed by whether the capacitor is charging, with 0 for discharge.
	double exponent_c[2], exponent_d[2], exponent2[2], exponent3[2], exponent4;
	double v_cap1, v_cap2, v_cap3, v_cap4, r67;
	uint8_t has_c4, has_r4;
};

void dst_tvca_op_amp_step(node_description *node)
{
	const discrete_tvca_op_amp_desc *d = static_cast<const discrete_tvca_op_amp_desc *>(node->custom);
	tvca_op_amp_context *c = static_cast<tvca_op_amp_context *>(node->context);
	const int32_t trg0 = discrete_trunc(*node->input[0]), trg1 = discrete_trunc(*node->input[1]),
				  trg2 = discrete_trunc(*node->input[2]);
	const auto on = [=](int32_t code) { return function_active(uint32_t(code), trg0, trg1, trg2); };
	const double in0 = *node->input[3], in1 = *node->input[4];

	// Selects the trigger voltage and time constants of c1, because f3 changes which resistors
	// load it.
	const int s = on(d->f3) ? 1 : 0;
	const double i_neg = d->r2 != 0 && on(d->f0) ? at_least_0((in0 - 0.5) / d->r2) : 0;
	const double i_neg2 = d->r3 != 0 && on(d->f1) ? at_least_0((in1 - 0.5) / d->r3) : 0;

	// While f2 is off, c1 discharges to 0.5 V if f3 is on, since it then drains into the op-amp
	// input, and to 0 V otherwise.
	if (on(d->f2))
		c->v_cap1 += (c->v_trig[s] - c->v_cap1) * c->exponent_c[s];
	else
		c->v_cap1 += ((s ? 0.5 : 0) - c->v_cap1) * c->exponent_d[s];
	// c1's path conducts only while f3 is on
	double i = s ? at_least_0((c->v_cap1 - 0.5) / c->r67) : 0;

	// c2 and c3 charge toward their trigger voltage while their code is on
	// and discharge otherwise; each adds its current through r9 or r11
	const auto path = [](double &v_cap, bool active, double v_trig, const double exponent[2], double r) {
		// Target and factor depend on the same flag, so a charge never uses the discharge time
		// constant.
		v_cap += ((active ? v_trig : 0) - v_cap) * exponent[active ? 1 : 0];
		return v_cap / r;
	};
	// A zero r9 or r11 removes its path and avoids dividing by it; the values reset derives for
	// that capacitor then go unused.
	if (d->r9 != 0)
		i += path(c->v_cap2, on(d->f4), c->v_trig2, c->exponent2, d->r9);
	if (d->r11 != 0)
		i += path(c->v_cap3, on(d->f5), c->v_trig3, c->exponent3, d->r11);
	// The net current is floored at 0, so the output cannot be driven negative.
	i = at_least_0(i - (i_neg2 + i_neg + c->i_fixed));

	double v;
	if (c->has_c4)
	{
		feedback_cap(c->v_cap4, i, d->r4, c->has_r4, c->exponent4);
		c->v_cap4 = at_least_0(c->v_cap4);
		v = c->v_cap4;
	}
	else
		v = i * d->r4;
	node->output[0] = std::min(v, c->v_out_max);
}

void dst_tvca_op_amp_reset(node_description *node)
{
	const discrete_tvca_op_amp_desc *d = static_cast<const discrete_tvca_op_amp_desc *>(node->custom);
	tvca_op_amp_context *c = static_cast<tvca_op_amp_context *>(node->context);
	c->r67 = d->r6 + d->r7;
	c->v_out_max = d->v_p - 0.5;
	// With f3 off only r6 loads c1; with it on, r6 and r7 in series lead to the 0.5 V input. For
	// v_c1 = 12, r5 = 10k and r6 = r7 = 5k the targets are 3.8 V and 5.95 V.
	c->v_trig[0] = (d->v_c1 - 0.6) * d->r6 / (d->r6 + d->r5);
	c->v_trig[1] = (d->v_c1 - 0.6 - 0.5) * c->r67 / (c->r67 + d->r5) + 0.5;
	c->i_fixed = c->v_out_max / d->r1;
	c->v_cap1 = 0;
	c->exponent_c[0] = discrete_rc_factor(node, discrete_parallel(d->r5, d->r6), d->c1);
	c->exponent_c[1] = discrete_rc_factor(node, discrete_parallel(d->r5, c->r67), d->c1);
	c->exponent_d[1] = discrete_rc_factor(node, c->r67, d->c1);
	c->exponent_d[0] = d->r6 != 0 ? discrete_rc_factor(node, d->r6, d->c1) : 0;
	c->v_cap2 = 0;
	c->v_trig2 = (d->v_c2 - 0.6 - 0.5) * d->r9 / (d->r9 + d->r8);
	c->exponent2[0] = discrete_rc_factor(node, d->r9, d->c2);
	c->exponent2[1] = discrete_rc_factor(node, discrete_parallel(d->r8, d->r9), d->c2);
	c->v_cap3 = 0;
	c->v_trig3 = (d->v_c3 - 0.6 - 0.5) * d->r11 / (d->r11 + d->r10);
	c->exponent3[0] = discrete_rc_factor(node, d->r11, d->c3);
	c->exponent3[1] = discrete_rc_factor(node, discrete_parallel(d->r10, d->r11), d->c3);
	c->v_cap4 = 0;
	c->has_r4 = d->r4 != 0;
	c->has_c4 = d->c4 != 0;
	c->exponent4 = 0;
	if (c->has_c4)
		c->exponent4 = c->has_r4 ? discrete_rc_factor(node, d->r4, d->c4) : d->c4 * node->info->sample_rate;
	// Computes the first output and already advances the capacitors by one sample, so every
	// coefficient must be set before this call.
	dst_tvca_op_amp_step(node);
}

// The steps cast the context to the struct named in their row, so sizeof must name that same
// struct. The first two modules have their own start checks, as the diode mixer may run without a
// record.
const discrete_module module_list[] = {
	{ DST_DAC_R1, "DST_DAC_R1", 1, sizeof(dac_r1_context), dst_dac_r1_reset, dst_dac_r1_step, dst_dac_r1_start,
	  nullptr },
	{ DST_DIODE_MIX, "DST_DIODE_MIX", 1, sizeof(diode_mix_context), dst_diode_mix_reset, dst_diode_mix_step,
	  dst_diode_mix_start, nullptr },
	{ DST_INTEGRATE, "DST_INTEGRATE", 1, sizeof(integrate_context), dst_integrate_reset, dst_integrate_step,
	  discrete_require_custom, nullptr },
	{ DST_OP_AMP, "DST_OP_AMP", 1, sizeof(op_amp_context), dst_op_amp_reset, dst_op_amp_step, discrete_require_custom,
	  nullptr },
	{ DST_OP_AMP_1SHT, "DST_OP_AMP_1SHT", 1, sizeof(op_amp_1sht_context), dst_op_amp_1sht_reset, dst_op_amp_1sht_step,
	  discrete_require_custom, nullptr },
	{ DST_TVCA_OP_AMP, "DST_TVCA_OP_AMP", 1, sizeof(tvca_op_amp_context), dst_tvca_op_amp_reset, dst_tvca_op_amp_step,
	  discrete_require_custom, nullptr },
};

} // anonymous namespace

const discrete_module_table discrete_op_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
