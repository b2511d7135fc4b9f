// discrete_555.cpp - the timer and VCO chips of the discrete-circuit
// simulator: the 555 as astable, monostable, constant-current oscillator
// and op-amp VCO, the 566 function generator and the LS624 and LS629 VCOs.
//
// Each keeps a capacitor voltage and resolves threshold crossings inside
// the sample: the time left after a crossing carries into the other half
// cycle, so a fast oscillator makes several transitions in one step. The
// loops stop after DISCRETE_MAX_TRANSITIONS, so thresholds that cross
// each other or a NaN crossing time cannot hang the sound task.
#include "emu/sound/discrete_node.h"

#include <algorithm>

namespace {

// These output types serve the four 555 forms; the 566, LS624 and LS629 number their outputs
// differently in their own switches.
constexpr int OUT_SQW = 0, OUT_CAP = 1, OUT_COUNT_F = 2, OUT_COUNT_R = 3, OUT_ENERGY = 4, OUT_LOGIC_X = 5,
              OUT_COUNT_F_X = 6, OUT_COUNT_R_X = 7;
constexpr int OPT_AC = 0x10, OPT_ALT = 0x80;

// Fraction of the distance to its target that an RC voltage covers in dt: 0.632 when dt equals
// tau. A tau of 0 gives 1, so the voltage arrives at once.
inline double exp_factor(double dt, double tau)
{
	return 1.0 - std::exp(-dt / tau);
}

// What every 555 form shares.
struct timer_555_state
{
	// flip_flop is 1 while the capacitor charges and 0 while it discharges; the outputs are
	// derived from it.
	int flip_flop, output_type, is_ac;
	bool logged;
	// cap_voltage carries over from sample to sample; the levels after it are in volts, and
	// ac_shift is added to voltage outputs only, not to counts.
	double cap_voltage, threshold, trigger, v_out_high, v_charge, ac_shift;
};

// The outputs of the astable, constant-current and VCO forms. x is the
// part of the sample after the last transition: the whole sample when there
// was none (astable, running VCO), or 0 (constant current).
void output_555(node_description *node, const timer_555_state &s, int count_f, int count_r, double x, int start_ff,
                bool pulse_rule)
{
	double &out = node->output[0];
	switch (s.output_type)
	{
		case OUT_SQW:
			// A pulse shorter than a sample would vanish if only the final state were shown. With
			// two or more transitions the output is the opposite of the starting state: a timer
			// that starts low, rises and falls again gives the high level for this sample.
			if (pulse_rule && count_f + count_r >= 2)
				out = start_ff ? 0 : s.v_out_high;
			else
				out = s.flip_flop ? s.v_out_high : 0;
			out += s.ac_shift;
			break;
		case OUT_CAP: out = s.cap_voltage + s.ac_shift; break;
		case OUT_COUNT_F: out = count_f; break;
		case OUT_COUNT_R: out = count_r; break;
		case OUT_ENERGY:
		{
			// An x of 0 stands for a full sample in the present state. Otherwise the level is
			// weighted by time: x = 0.25 gives a quarter of v_out_high if the flip-flop ended
			// high, three quarters if it ended low.
			const double e = x == 0 ? 1 : x;
			out = s.v_out_high * (s.flip_flop ? e : 1 - e) + s.ac_shift;
			break;
		}
		case OUT_LOGIC_X: out = x + s.flip_flop; break;
		// The whole part is the count and the fraction is x, so two falls with a quarter sample
		// left give 2.25. Without a fall the output is 0, so that x alone is not taken for a
		// count.
		case OUT_COUNT_F_X: out = count_f ? x + count_f : 0; break;
		case OUT_COUNT_R_X: out = count_r ? x + count_r : 0; break;
	}
}

// -1 in a record selects the default level.
inline double default_level(double v, double def)
{
	// The match is exact, so a real level of -1 V cannot be given in a record.
	return v == -1 ? def : v;
}

// The AC shift: types 0 and 4 by half the high level, type 1 by three
// quarters of the threshold (or half the high level).
double ac_shift_555(const timer_555_state &s, bool cap_by_high)
{
	if (!s.is_ac)
		return 0;
	if (s.output_type == OUT_SQW || s.output_type == OUT_ENERGY)
		return -s.v_out_high / 2;
	// Three quarters of a threshold at 2/3 of the supply is half the supply, midway between the
	// two levels: for 5 V, 3.33 x 3/4 = 2.5. The threshold must therefore be set before this is
	// called.
	if (s.output_type == OUT_CAP)
		return cap_by_high ? -s.v_out_high / 2 : -s.threshold * 3 / 4;
	return 0;
}

// Threshold and trigger levels: a static control voltage (other than -1)
// sets them, else 2/3 and 1/3 of the supply.
void set_thresholds(timer_555_state &s, bool use_ctrlv, double ctrlv, double v_pos)
{
	// With a 12 V supply the defaults are 8 V and 4 V, while a static control voltage of 6 gives 6
	// V and 3 V. When a node supplies the voltage, the defaults hold only until follow_ctrlv
	// replaces them in the step.
	const bool fixed = !use_ctrlv && ctrlv != -1;
	s.threshold = fixed ? ctrlv : v_pos * 2 / 3;
	s.trigger = fixed ? ctrlv / 2 : v_pos / 3;
}

// A control voltage from a node moves both levels; the flip-flop follows
// the capacitor at once. Below 0.25 V the timer stops (false).
bool follow_ctrlv(timer_555_state &s, double v, int &count_f, int &count_r)
{
	if (v < 0.25)
		return false;
	s.threshold = v;
	s.trigger = v / 2;
	if (s.cap_voltage >= s.threshold)
	{
		s.flip_flop = 0;
		count_f++;
	}
	else if (s.cap_voltage <= s.trigger)
	{
		s.flip_flop = 1;
		count_r++;
	}
	return true;
}

// A reset input of exactly 0 holds the timer: output 0, capacitor empty,
// the flip-flop at flip_flop.
inline bool held_in_reset(node_description *node, timer_555_state &s, int flip_flop)
{
	// Only an exact 0 resets; other values let the timer run. The output is a plain 0 without the
	// AC shift. The caller picks the state to resume in: 1 lets an oscillator start charging, 0
	// leaves the monostable idle.
	if (*node->input[0] != 0)
		return false;
	node->output[0] = 0;
	s.flip_flop = flip_flop;
	s.cap_voltage = 0;
	return true;
}

/* DSD_555_ASTBL: reset, R1, R2, C, control voltage */

struct astable_context
{
	timer_555_state s;
	bool use_ctrlv, has_rc_nodes;
	// Null when the charge voltage is fixed; otherwise the step reads the voltage through it on
	// each sample.
	const double *v_charge_node;
	double last_r1, last_r2, last_c;
	// Time constants with their whole-sample factors. A factor is valid only for a move that lasts
	// the full sample; after a crossing the step works out a new one from the time left.
	double t_bleed, exp_bleed, t_charge, exp_charge, t_discharge, exp_discharge;
};

void astable_times(node_description *node, astable_context *c, double r1, double r2, double cap)
{
	const discrete_555_desc *d = static_cast<const discrete_555_desc *>(node->custom);
	const double dt = node->info->sample_time;
	c->t_bleed = cap * 1e7;
	c->exp_bleed = exp_factor(dt, c->t_bleed);
	// The alternate path keeps R2 out of the charge. With R1 = 10k, R2 = 100k and C = 10 nF the
	// charge constant is 1.1 ms normally and 0.1 ms with the option; the discharge goes through R2
	// either way.
	c->t_charge = ((d->options & OPT_ALT) ? r1 : r1 + r2) * cap;
	c->exp_charge = exp_factor(dt, c->t_charge);
	c->t_discharge = r2 * cap;
	c->exp_discharge = exp_factor(dt, c->t_discharge);
	c->last_r1 = r1;
	c->last_r2 = r2;
	c->last_c = cap;
}

void dsd_555_astbl_step(node_description *node)
{
	const discrete_555_desc *d = static_cast<const discrete_555_desc *>(node->custom);
	astable_context *c = static_cast<astable_context *>(node->context);
	timer_555_state &s = c->s;
	if (held_in_reset(node, s, 1))
		return;
	const int start_ff = s.flip_flop;
	int count_f = 0, count_r = 0;
	if (c->use_ctrlv)
	{
		// The early return leaves the output, capacitor and flip-flop as they were, so the node
		// holds its last value until the control voltage returns.
		if (!follow_ctrlv(s, *node->input[4], count_f, count_r))
			return;
	}
	// Takes off the same 0.5 V for the alternate path as the reset does for a fixed voltage.
	if (c->v_charge_node)
		s.v_charge = *c->v_charge_node - ((d->options & OPT_ALT) ? 0.5 : 0);
	const double r1 = *node->input[1], r2 = *node->input[2], cap = *node->input[3];
	const double dt = node->info->sample_time;
	double x = 0;
	// Without a capacitor there is no time constant to work with, so the timer rests in the
	// charging state; the capacitor output is replaced by the charge voltage after output_555.
	if (cap == 0)
	{
		s.cap_voltage = 0;
		s.flip_flop = 1;
	}
	else
	{
		// The exponentials are renewed only when a value has really changed, so steady R and C
		// nodes cost just a comparison.
		if (c->has_rc_nodes && (r1 != c->last_r1 || r2 != c->last_r2 || cap != c->last_c))
			astable_times(node, c, r1, r2, cap);
		// t is the part of the sample still to be simulated. A pass that crosses no level uses it
		// all and leaves the loop without changing t, which is why x is 1 when nothing happened.
		double t = dt;
		double v = s.cap_voltage;
		bool crossed = false;
		while (t > 0)
		{
			if (discrete_runaway(node, count_f + count_r, s.logged))
				break;
			if (s.flip_flop)
			{
				// With no R1 nothing charges the capacitor; it only leaks away through an assumed
				// 10 megohms.
				if (r1 == 0)
				{
					v -= v * c->exp_bleed;
					break;
				}
				const double e = crossed ? exp_factor(t, c->t_charge) : c->exp_charge;
				const double nv = v + e * (s.v_charge - v);
				if (nv >= s.threshold)
				{
					// The time left is what a charge from v would need to cover the overshoot.
					// With v = 3, v_charge = 5, a threshold of 3.333 and nv = 3.5, that is ln(1 /
					// (1 - 0.167 / 2)), about 0.087 time constants. The next pass discharges for
					// that long.
					t = c->t_charge * std::log(1.0 / (1.0 - (nv - s.threshold) / (s.v_charge - v)));
					v = s.threshold;
					s.flip_flop = 0;
					count_f++;
					crossed = true;
					continue;
				}
				v = nv;
				break;
			}
			else
			{
				// Without R2 the discharge takes no time: the capacitor drops straight to the
				// trigger level and t stays as it was for the next charge.
				if (r2 == 0)
				{
					v = s.trigger;
					s.flip_flop = 1;
					count_r++;
					crossed = true;
					continue;
				}
				const double e = crossed ? exp_factor(t, c->t_discharge) : c->exp_discharge;
				const double nv = v - e * v;
				if (nv <= s.trigger)
				{
					if (nv < s.trigger)
						t = c->t_discharge * std::log(1.0 / (1.0 - (s.trigger - nv) / v));
					v = s.trigger;
					s.flip_flop = 1;
					count_r++;
					crossed = true;
					continue;
				}
				v = nv;
				break;
			}
		}
		s.cap_voltage = v;
		x = t / dt;
	}
	output_555(node, s, count_f, count_r, x, start_ff, true);
	if (cap == 0 && s.output_type == OUT_CAP)
		node->output[0] = s.v_charge + s.ac_shift;
}

void dsd_555_astbl_reset(node_description *node)
{
	const discrete_555_desc *d = static_cast<const discrete_555_desc *>(node->custom);
	astable_context *c = static_cast<astable_context *>(node->context);
	timer_555_state &s = c->s;
	s.output_type = d->options & 7;
	s.is_ac = (d->options & OPT_AC) != 0;
	// Bit n of input_is_node stands for input n: 0x10 is the control voltage, and 0x0e below
	// covers R1, R2 and C.
	c->use_ctrlv = (node->input_is_node & 0x10) != 0;
	set_thresholds(s, c->use_ctrlv, *node->input[4], d->v_pos);
	s.v_out_high = default_level(d->v_out_high, d->v_pos - 1.2);
	// Static because v_charge_node keeps the resolved pointer after this function has returned.
	static const double none = 0;
	c->v_charge_node = nullptr;
	// The field holds either a voltage or a node number; node numbers start at 0x40000000, far
	// above a usable voltage.
	if (d->v_charge > NODE_00 && d->v_charge <= NODE_00 + 2400)
		c->v_charge_node = discrete_resolve(node->info, d->v_charge, &none);
	else
		s.v_charge = default_level(d->v_charge, d->v_pos) - ((d->options & OPT_ALT) ? 0.5 : 0);
	s.ac_shift = ac_shift_555(s, false);
	c->has_rc_nodes = (node->input_is_node & 0x0e) != 0;
	// The step relies on these cached factors, and with fixed R and C it does not compute them
	// itself, so they must be ready before the first step below.
	astable_times(node, c, *node->input[1], *node->input[2], *node->input[3]);
	s.flip_flop = 1;
	s.cap_voltage = 0;
	dsd_555_astbl_step(node);
}

/* DSD_555_MSTBL: reset, trigger, R, C */

struct monostable_context
{
	timer_555_state s;
	// trig_type keeps option bits 5-6 unshifted, hence the cases 0x00, 0x20 and 0x40 in the step.
	int trig_type, trig_discharges_cap;
	bool has_rc_nodes;
	double exp_charge;
};

void dsd_555_mstbl_step(node_description *node)
{
	const discrete_555_desc *d = static_cast<const discrete_555_desc *>(node->custom);
	monostable_context *c = static_cast<monostable_context *>(node->context);
	timer_555_state &s = c->s;
	if (held_in_reset(node, s, 0))
		return;
	const double trig_in = *node->input[1], r = *node->input[2], cap = *node->input[3];
	const double dt = node->info->sample_time;
	double x = 1, t = dt;
	bool trigger = false;
	switch (c->trig_type)
	{
		// A level trigger stays active on each sample for which the input is low; it does not wait
		// for an edge.
		case 0x00: trigger = trig_in == 0; break;
		case 0x20: trigger = trig_in < d->v_pos / 3; break;
		case 0x40:
		{
			// The whole part is the number of trigger events in this sample, and any nonzero count
			// triggers.
			const int count = discrete_trunc(trig_in);
			trigger = count != 0;
			if (trigger)
			{
				if (s.flip_flop)
					x = 0;
				else if (trig_in - count != 0)
					t = dt * (1 - (trig_in - count));
			}
			break;
		}
		default: break;
	}
	// With this option a new trigger restarts the pulse from an empty capacitor; without it the
	// charge already under way continues.
	if (trigger && c->trig_discharges_cap)
		s.cap_voltage = 0;
	double v_cap = s.cap_voltage;
	if (!trigger && !s.flip_flop)
		v_cap = 0;
	else
	{
		if (trigger)
			s.flip_flop = 1;
		if (s.flip_flop)
		{
			if (cap != 0)
			{
				// The cached factor holds only for a full sample with fixed R and C; a shortened t
				// or node-driven parts need a fresh one.
				const double e = (t != dt || c->has_rc_nodes) ? exp_factor(t, r * cap) : c->exp_charge;
				const double nv = s.cap_voltage + e * (d->v_pos - s.cap_voltage);
				// The pulse cannot end while the trigger is active. The capacitor may charge past
				// the threshold meanwhile, and the pulse then ends on the first sample without a
				// trigger.
				if (nv >= s.threshold && !trigger)
				{
					x = std::log(1.0 / (1.0 - (nv - s.threshold) / (s.v_charge - s.cap_voltage))) * r * cap / dt;
					s.flip_flop = 0;
					s.cap_voltage = 0;
				}
				else
					s.cap_voltage = nv;
			}
			else
			{
				// With no capacitor the pulse ends in the same step that started it.
				s.flip_flop = 0;
				s.cap_voltage = d->v_pos;
			}
		}
		v_cap = s.cap_voltage;
	}
	switch (s.output_type)
	{
		case OUT_SQW: node->output[0] = (s.flip_flop ? s.v_out_high : 0) + s.ac_shift; break;
		case OUT_CAP: node->output[0] = v_cap + s.ac_shift; break;
		case OUT_ENERGY:
		{
			const double e = x == 0 ? 1 : x;
			node->output[0] = s.v_out_high * (s.flip_flop ? e : 1 - e) + s.ac_shift;
			break;
		}
		case OUT_COUNT_F:
		case OUT_COUNT_R: node->output[0] = 0; break;
		default: break;
	}
}

void dsd_555_mstbl_reset(node_description *node)
{
	const discrete_555_desc *d = static_cast<const discrete_555_desc *>(node->custom);
	monostable_context *c = static_cast<monostable_context *>(node->context);
	timer_555_state &s = c->s;
	s.output_type = d->options & 7;
	s.is_ac = (d->options & OPT_AC) != 0;
	c->trig_type = d->options & 0x60;
	c->trig_discharges_cap = (d->options & OPT_ALT) != 0;
	s.v_out_high = default_level(d->v_out_high, d->v_pos - 1.2);
	s.v_charge = default_level(d->v_charge, d->v_pos);
	s.threshold = d->v_pos * 2 / 3;
	s.trigger = d->v_pos / 3;
	s.ac_shift = ac_shift_555(s, false);
	s.flip_flop = 0;
	s.cap_voltage = 0;
	c->has_rc_nodes = (node->input_is_node & 0x0c) != 0;
	// Left unset when R or C comes from a node, as the step then computes the factor each time.
	if (!c->has_rc_nodes)
		c->exp_charge = exp_factor(node->info->sample_time, *node->input[2] * *node->input[3]);
	node->output[0] = 0;
}

/* DSD_555_CC: reset, V_in, R, C, R_bias, R_gnd, R_dis */

struct cc_context
{
	timer_555_state s;
	// The circuit type is chosen once at reset from which resistors are above 0, so a resistor
	// node that later becomes 0 or nonzero does not change it.
	int circuit;
	bool has_rc_nodes;
	double v_cc_source, v_cc_junction;
	// whole-sample exponents: leak (C x 1e7), R_dis, R_gnd, charge, discharge
	double exp_leak, exp_r_dis, exp_r_gnd, exp_charge, exp_discharge;
};

// Charge and discharge resistance of each circuit type (bit 0 R_dis, bit
// 1 R_gnd, bit 2 R_bias present).
void cc_resistances(int circuit, double r_bias, double r_gnd, double r_dis, double &r_charge, double &r_discharge)
{
	// A discharge resistance left at 0 means an instant discharge in the step. Types 0 and 1 need
	// no charge resistance because a constant current charges them.
	r_charge = r_discharge = 0;
	switch (circuit)
	{
		case 1: r_discharge = r_dis; break;
		case 2: r_charge = r_gnd; break;
		case 3:
			r_discharge = discrete_parallel(r_dis, r_gnd);
			r_charge = r_gnd;
			break;
		case 4: r_charge = r_bias; break;
		case 5:
			r_discharge = r_dis;
			r_charge = r_bias + r_dis;
			break;
		case 6: r_charge = discrete_parallel(r_bias, r_gnd); break;
		case 7:
			r_discharge = discrete_parallel(r_dis, r_gnd);
			// With R_bias = 5k, R_dis = 5k and R_gnd = 10k, the charge sees 10k parallel to 10k =
			// 5k and the discharge 5k parallel to 10k = 3.33k.
			r_charge = discrete_parallel(r_gnd, r_bias + r_dis);
			break;
	}
}

void cc_exponents(node_description *node, cc_context *c)
{
	const double cap = *node->input[3], r_bias = *node->input[4], r_gnd = *node->input[5], r_dis = *node->input[6];
	const double dt = node->info->sample_time;
	double r_charge, r_discharge;
	cc_resistances(c->circuit, r_bias, r_gnd, r_dis, r_charge, r_discharge);
	c->exp_leak = exp_factor(dt, cap * 1e7);
	c->exp_r_dis = exp_factor(dt, r_dis * cap);
	c->exp_r_gnd = exp_factor(dt, r_gnd * cap);
	c->exp_charge = exp_factor(dt, r_charge * cap);
	c->exp_discharge = exp_factor(dt, r_discharge * cap);
}

void dsd_555_cc_step(node_description *node)
{
	const discrete_555_cc_desc *d = static_cast<const discrete_555_cc_desc *>(node->custom);
	cc_context *c = static_cast<cc_context *>(node->context);
	timer_555_state &s = c->s;
	if (held_in_reset(node, s, 1))
		return;
	const double r = *node->input[2], cap = *node->input[3];
	const double r_bias = *node->input[4], r_gnd = *node->input[5], r_dis = *node->input[6];
	const double dt = node->info->sample_time;
	// R is not among the inputs that set has_rc_nodes: it only sets the current, which is worked
	// out from the live input on each step.
	if (c->has_rc_nodes)
		cc_exponents(node, c);
	const double v_i = *node->input[1] + c->v_cc_junction;
	// The transistor can only source current, so an input too close to the supply gives 0, not a
	// negative value. With a 5 V source, input 2 V, junction 0.7 V and R = 1k, the current is 2.3
	// / 1000 = 2.3 mA.
	const double i = std::max((c->v_cc_source - v_i) / r, 0.0);
	double r_c, r_d, v_c = 0, bias = 0;
	cc_resistances(c->circuit, r_bias, r_gnd, r_dis, r_c, r_d);
	if (d->options & OPT_ALT)
		v_c = i * r_dis;
	else
		switch (c->circuit)
		{
			case 2:
			case 3: v_c = i * r_gnd; break;
			case 4:
			case 5:
				v_c = i * r_bias;
				bias = d->v_pos;
				break;
			case 6:
				v_c = i * r_c;
				bias = d->v_pos * r_bias / (r_bias + r_gnd);
				break;
			case 7:
			{
				const double sum = r_bias + r_dis + r_gnd;
				v_c = i * r_bias * r_gnd / sum;
				bias = d->v_pos * r_gnd / sum;
				break;
			}
			default: break;
		}
	const int start_ff = s.flip_flop;
	int count_f = 0, count_r = 0;
	double t = dt, v = s.cap_voltage;
	bool crossed = false;
	// the exponent of a move with time constant tau: whole sample, or the
	// time left after a crossing
	const auto e = [&](double whole, double tau) { return crossed ? exp_factor(t, tau) : whole; };
	// Without R_bias and R_gnd the constant current charges the capacitor in a straight line; the
	// other circuits follow an RC curve.
	const bool linear = c->circuit < 2;
	while (t > 0 && !discrete_runaway(node, count_f + count_r, s.logged))
	{
		if (s.flip_flop)
		{
			if (linear)
			{
				if (i == 0)
				{
					v -= v * e(c->exp_leak, cap * 1e7);
					break;
				}
				// The current source cannot lift the capacitor above v_i, so if v_i lies below the
				// threshold the charge stalls and the oscillator stops.
				const double nv = std::min(v + t * i / cap, v_i);
				// Written as a negated comparison so that a NaN also ends the loop.
				if (!(nv >= s.threshold))
				{
					v = nv;
					break;
				}
				// On a straight ramp the time left is C x overshoot / i: 10 nF, 0.01 V and 1 mA
				// give 0.1 microseconds.
				t = cap * (nv - s.threshold) / i;
			}
			else
			{
				// No current and no R_bias leave R_gnd as the only path, so the capacitor drains
				// to 0.
				if (i == 0 && r_bias == 0)
				{
					v -= v * e(c->exp_r_gnd, r_gnd * cap);
					break;
				}
				// Once the capacitor is above v_i the current no longer feeds it, and it settles
				// towards v_i, or towards the bias level when R_bias is fitted.
				const double target = v_i > v ? bias + v_c : (c->circuit < 4 ? v_i : bias);
				const double nv = v + (target - v) * e(c->exp_charge, r_c * cap);
				if (!(nv >= s.threshold))
				{
					v = nv;
					break;
				}
				t = r_c * cap * std::log(1.0 / (1.0 - (nv - s.threshold) / (target - v)));
			}
			v = s.threshold;
			s.flip_flop = 0;
			count_f++;
		}
		else
		{
			const double rd = linear ? r_dis : r_d;
			if (rd == 0)
			{
				v = s.trigger;
				s.flip_flop = 1;
				count_r++;
				crossed = true;
				continue;
			}
			double target = 0;
			// On the alternate path the current keeps flowing during the discharge, so the
			// capacitor falls towards i x R_dis. If that is above the trigger level, the flip-flop
			// stays low.
			if (linear && (d->options & OPT_ALT))
				target = v_i > v ? v_c : v_i;
			const double nv = v + (target - v) * e(linear ? c->exp_r_dis : c->exp_discharge, rd * cap);
			if (!(nv <= s.trigger))
			{
				v = nv;
				break;
			}
			t = rd * cap * std::log(1.0 / (1.0 - (s.trigger - nv) / v));
			v = s.trigger;
			s.flip_flop = 1;
			count_r++;
		}
		crossed = true;
	}
	s.cap_voltage = v;
	// Passing 0 when nothing crossed makes OUT_LOGIC_X a plain 0 or 1, while OUT_ENERGY still
	// counts it as a whole sample.
	output_555(node, s, count_f, count_r, (count_f + count_r) ? t / dt : 0, start_ff, true);
}

void dsd_555_cc_reset(node_description *node)
{
	const discrete_555_cc_desc *d = static_cast<const discrete_555_cc_desc *>(node->custom);
	cc_context *c = static_cast<cc_context *>(node->context);
	timer_555_state &s = c->s;
	s.output_type = d->options & 7;
	s.is_ac = (d->options & OPT_AC) != 0;
	s.v_out_high = default_level(d->v_out_high, d->v_pos - 1.2);
	c->v_cc_source = default_level(d->v_cc_source, d->v_pos);
	c->v_cc_junction = d->v_cc_junction;
	s.threshold = d->v_pos * 2 / 3;
	s.trigger = d->v_pos / 3;
	s.ac_shift = ac_shift_555(s, true);
	// R_dis and R_bias without R_gnd give 1 + 4 = 5. This must come before cc_exponents, which
	// picks the resistances by this number.
	c->circuit = (*node->input[6] > 0) + 2 * (*node->input[5] > 0) + 4 * (*node->input[4] > 0);
	c->has_rc_nodes = (node->input_is_node & 0x78) != 0;
	cc_exponents(node, c);
	s.flip_flop = 1;
	s.cap_voltage = 0;
	dsd_555_cc_step(node);
}

/* DSD_555_VCO1: reset, input 1 (not read), control voltage */

struct vco1_context
{
	timer_555_state s;
	bool use_ctrlv;
	double i_charge, i_discharge;
};

void dsd_555_vco1_step(node_description *node)
{
	const discrete_555_vco1_desc *d = static_cast<const discrete_555_vco1_desc *>(node->custom);
	vco1_context *c = static_cast<vco1_context *>(node->context);
	timer_555_state &s = c->s;
	// held_in_reset is not used here: a stopped VCO lets its capacitor run down at the discharge
	// current instead of emptying it at once.
	const bool running = *node->input[0] != 0;
	int count_f = 0, count_r = 0;
	if (c->use_ctrlv && running)
	{
		if (!follow_ctrlv(s, *node->input[2], count_f, count_r))
			return;
	}
	const double dt = node->info->sample_time;
	double t = dt, v = s.cap_voltage;
	while (t > 0 && !discrete_runaway(node, count_f + count_r, s.logged))
	{
		if (s.flip_flop)
		{
			// Stopping in mid-charge switches to discharge without using up any time, and counts
			// as one falling transition.
			if (!running)
			{
				s.flip_flop = 0;
				count_f++;
				continue;
			}
			const double nv = v + t * c->i_charge / d->c;
			if (!(nv >= s.threshold))
			{
				v = nv;
				break;
			}
			s.flip_flop = 0;
			count_f++;
			t = d->c * (nv - s.threshold) / c->i_charge;
			v = s.threshold;
		}
		else
		{
			// Restarts a charge at once if the capacitor is already at or below the trigger level,
			// as it is after a long stop has run it down to 0.
			if (running && v <= s.trigger)
			{
				s.flip_flop = 1;
				count_r++;
				continue;
			}
			const double nv = v - t * c->i_discharge / d->c;
			if (!running)
			{
				// While stopped, the ramp ends at 0 and the trigger level is ignored, so no new
				// cycle begins.
				v = std::max(nv, 0.0);
				break;
			}
			if (!(nv <= s.trigger))
			{
				v = nv;
				break;
			}
			s.flip_flop = 1;
			count_r++;
			t = d->c * (s.trigger - nv) / c->i_discharge;
			v = s.trigger;
		}
	}
	s.cap_voltage = v;
	// With pulse_rule false, output_555 does not look at start_ff, so its 0 has no effect.
	output_555(node, s, count_f, count_r, running ? t / dt : 0, 0, false);
}

void dsd_555_vco1_reset(node_description *node)
{
	const discrete_555_vco1_desc *d = static_cast<const discrete_555_vco1_desc *>(node->custom);
	vco1_context *c = static_cast<vco1_context *>(node->context);
	timer_555_state &s = c->s;
	s.output_type = d->options & 7;
	s.is_ac = (d->options & OPT_AC) != 0;
	// f is the share of the voltage that R3 takes in the divider with R2. With R2 = R3 and R4 half
	// of R1, both currents come to 0.5 / R1 and the triangle is symmetrical.
	const double f = d->r3 / (d->r2 + d->r3);
	c->i_discharge = (1 - f) / d->r1;
	c->i_charge = (f - d->r4 / (d->r1 + d->r4)) / discrete_parallel(d->r1, d->r4);
	c->use_ctrlv = (node->input_is_node & 0x4) != 0;
	set_thresholds(s, c->use_ctrlv, *node->input[2], d->v_pos);
	s.v_out_high = default_level(d->v_out_high, d->v_pos - 1.2);
	s.ac_shift = ac_shift_555(s, false);
	s.flip_flop = 1;
	s.cap_voltage = 0;
	dsd_555_vco1_step(node);
}

/* DSD_566: V_mod, R, C, v_pos, v_neg, v_charge, options */

struct vco_566_context
{
	int flip_flop, output_type, is_ac;
	bool logged;
	double cap_voltage, threshold_low, threshold_high, square_low, square_high, mod_full, mod_min, ac_shift;
};

// One row per whole volt of supply span from 10 to 15, with levels relative to v_neg; the reset
// adds v_neg to each.
const double levels_566[6][5] = {
	// threshold_high, threshold_low, square_low, mod_full, mod_min
	{ 3.364, 1.94, 4.352, 4.885, 4.495 },   // 10 V
	{ 4.259, 2.276, 4.08, 5.772, 5.343 },   // 11 V
	{ 4.888, 2.58, 4.5, 6.335, 5.997 },     // 12 V
	{ 5.384, 2.88, 4.96, 6.912, 6.507 },    // 13 V
	{ 5.896, 3.18, 5.456, 7.492, 7.016 },   // 14 V
	{ 6.416, 3.488, 5.94, 7.945, 7.518 },   // 15 V
};

void dsd_566_step(node_description *node)
{
	vco_566_context *c = static_cast<vco_566_context *>(node->context);
	const double v_mod = *node->input[0], r = *node->input[1], cap = *node->input[2], v_charge = *node->input[5];
	// Outside its working range the chip holds its last output and capacitor voltage.
	if (v_mod <= c->mod_min || v_charge - v_mod - 0.1 <= 0)
		return;
	const double i = (v_charge - v_mod - 0.1) * 0.95 / r;
	double i_charge = i;
	// Between mod_min and mod_full the charge current fades from the value at mod_full to 0, while
	// the discharge current i is unaffected. With 12 V and v_neg = 0, a v_mod of 6.166 is halfway
	// between 5.997 and 6.335, so half the current is left.
	if (v_mod < c->mod_full)
		i_charge = (v_charge - c->mod_full - 0.1) * 0.95 / r * (1 - (c->mod_full - v_mod) / (c->mod_full - c->mod_min));
	const double dt = node->info->sample_time;
	double t = dt, v = c->cap_voltage;
	int count_f = 0, count_r = 0;
	while (!discrete_runaway(node, count_f + count_r, c->logged))
	{
		// Here the flip-flop has the opposite sense to the 555 forms: 1 means the capacitor is
		// discharging.
		if (c->flip_flop)
		{
			const double nv = v - t * i / cap;
			if (nv < c->threshold_low)
			{
				c->flip_flop = 0;
				count_f++;
				t = cap * (c->threshold_low - nv) / i;
				v = c->threshold_low;
				continue;
			}
			v = nv;
		}
		else
		{
			const double nv = std::min(v + t * i_charge / cap, v_mod);
			if (nv > c->threshold_high)
			{
				c->flip_flop = 1;
				count_r++;
				t = cap * (nv - c->threshold_high) / i;
				v = c->threshold_high;
				continue;
			}
			v = nv;
		}
		break;
	}
	c->cap_voltage = v;
	const double x = t / dt; // the whole sample when nothing crossed
	double &out = node->output[0];
	switch (c->output_type)
	{
		case 0: out = (c->flip_flop ? c->square_high : c->square_low) + c->ac_shift; break;
		case 1:
			out = c->square_low + (c->square_high - c->square_low) * (c->flip_flop ? x : 1 - x) + c->ac_shift;
			break;
		case 2: out = v + c->ac_shift; break;
		case 3: out = c->flip_flop; break;
		case 4: out = count_f; break;
		case 5: out = count_r; break;
		case 6: out = count_f ? x + count_f : 0; break;
		case 7: out = count_r ? x + count_r : 0; break;
	}
}

void dsd_566_reset(node_description *node)
{
	vco_566_context *c = static_cast<vco_566_context *>(node->context);
	const double v_pos = *node->input[3], v_neg = *node->input[4];
	const int options = discrete_trunc(*node->input[6]);
	const int id = discrete_node_number(node);
	c->output_type = options & 7;
	c->is_ac = (options & 0x10) != 0;
	if (v_neg >= v_pos)
		throw emu_fatalerror("[v_neg >= v_pos] in NODE_%d!\n", id);
	const double n = v_pos - v_neg;
	if (n < 10 || n > 15)
		throw emu_fatalerror("v_neg and/or v_pos out of range in NODE_%d\n", id);
	// The table has rows only for whole volts and nothing is interpolated.
	if (n != std::floor(n))
		throw emu_fatalerror("Power should be integer in NODE_%d\n", id);
	const double *row = levels_566[int(n) - 10];
	c->threshold_high = v_neg + row[0];
	c->threshold_low = v_neg + row[1];
	c->square_low = v_neg + row[2];
	c->mod_full = v_neg + row[3];
	c->mod_min = v_neg + row[4];
	c->square_high = v_pos - 1;
	c->cap_voltage = 0;
	c->flip_flop = 0;
	c->ac_shift = 0;
	// Centres the output on 0. The triangle uses the middle of its thresholds, (4.888 + 2.58) / 2
	// = 3.734 for 12 V with v_neg = 0; other types use the middle of the square levels, so all
	// four must be set first.
	if (c->is_ac)
		c->ac_shift = c->output_type == 2 ? -(c->threshold_high + c->threshold_low) / 2
		                                  : -(c->square_high + c->square_low) / 2;
	dsd_566_step(node);
}

/* DSD_LS624: V_mod, V_rng, C, output type */

struct ls624_context
{
	int state, out_type;
	bool logged;
	// remain is 0 or negative: the time of the last toggle, measured from the start of the coming
	// sample. half_0 is the half period used for a control voltage near 0.
	double remain, k1, k2, half_0;
};

void dsd_ls624_step(node_description *node)
{
	ls624_context *c = static_cast<ls624_context *>(node->context);
	const double v_mod = *node->input[0];
	const double half = v_mod > 0.001 ? 0.5 / std::pow(10.0, 0.243264328 * v_mod + c->k1 + c->k2 * v_mod) : c->half_0;
	const double dt = node->info->sample_time;
	// With a half period of 0.3 samples, starting low at t = 0, the toggles fall at 0.3, 0.6 and
	// 0.9. The time high is 0.3 + 0.1 = 0.4, remain becomes -0.1 and the next toggle comes at 0.2.
	double t = c->remain, high = 0;
	int count_f = 0, count_r = 0;
	// t is when the last toggle happened, relative to the sample's start
	while (t + half <= dt && !discrete_runaway(node, count_f + count_r, c->logged))
	{
		// A high phase that began in an earlier sample counts only from the start of this one.
		if (c->state)
			high += t + half - std::max(t, 0.0);
		t += half;
		c->state ^= 1;
		(c->state ? count_r : count_f)++;
	}
	if (c->state)
		high += dt - std::max(t, 0.0);
	c->remain = t - dt;
	switch (c->out_type)
	{
		case 2: node->output[0] = high / dt; break;
		// More than one toggle in a sample reads as 1, so that a short high pulse is not lost.
		case 3: node->output[0] = count_f + count_r > 1 ? 1 : c->state; break;
		case 4: node->output[0] = count_f; break;
		case 5: node->output[0] = count_r; break;
		default: break;
	}
}

void dsd_ls624_reset(node_description *node)
{
	ls624_context *c = static_cast<ls624_context *>(node->context);
	const double v_rng = *node->input[1];
	c->state = 0;
	c->remain = 0;
	c->out_type = discrete_trunc(*node->input[3]);
	// The range voltage and C are read only here, so later changes on those inputs have no effect
	// until the next reset.
	c->k1 = -0.912029404 * std::log10(*node->input[2]) - 0.091695877 * v_rng - 3.207072925;
	c->k2 = -0.014110946 * v_rng;
	c->half_0 = 0.5 / std::pow(10.0, c->k1);
	dsd_ls624_step(node);
}

/* DSD_LS629: enable, V_mod, V_rng, C, R_freq_in, output type */

struct ls629_context
{
	int state, out_type;
	bool logged;
	double cap, low, high, factor;
};

void dsd_ls629_step(node_description *node)
{
	ls629_context *c = static_cast<ls629_context *>(node->context);
	// While disabled the capacitor, state and output all freeze, and the oscillator resumes from
	// the same point.
	if (*node->input[0] == 0)
		return;
	const double i = *node->input[1] * c->factor, cap = *node->input[3];
	const double dt = node->info->sample_time;
	double t = dt;
	int count_f = 0, count_r = 0;
	while (!discrete_runaway(node, count_f + count_r, c->logged))
	{
		// The capacitor only ramps down. Reaching low toggles the state and puts it back at high,
		// so a full output period takes two ramps.
		c->cap -= i * t / cap;
		if (!(c->cap < c->low))
			break;
		c->state ^= 1;
		(c->state ? count_r : count_f)++;
		t = cap * (c->low - c->cap) / i;
		c->cap = c->high;
	}
	// A NaN would pass the loop's test and stay in the capacitor for good; this puts it back to a
	// valid level.
	if (!(c->cap >= c->low))
		c->cap = c->high;
	const double x = t / dt; // the whole sample when nothing toggled
	switch (c->out_type)
	{
		case 1: node->output[0] = c->state ? 4.5 : 0; break;
		case 2: node->output[0] = 4.5 * (c->state ? x : 1 - x); break;
		case 3: node->output[0] = c->state; break;
		case 4: node->output[0] = count_f; break;
		case 5: node->output[0] = count_r; break;
		case 6: node->output[0] = count_f ? x + count_f : 0; break;
		case 7: node->output[0] = count_r ? x + count_r : 0; break;
		default: break;
	}
}

void dsd_ls629_reset(node_description *node)
{
	ls629_context *c = static_cast<ls629_context *>(node->context);
	const double v_rng = *node->input[2];
	c->out_type = discrete_trunc(*node->input[5]);
	const double mid = -0.0010714285714278806 * v_rng + 2.3107142857142846 - 0.0017857142857144002 * v_rng * v_rng;
	c->low = -0.13501987413150401 * std::exp(-v_rng) - 0.16124587587173614 * v_rng + 2.2550390868489893;
	// Placed so that mid is exactly halfway between low and high; the first ramp starts at mid and
	// is half as long as the others.
	c->high = 2 * mid - c->low;
	c->factor = 19000 / (*node->input[4] + 95000) / 600 * 0.92;
	c->cap = mid;
	c->state = 0;
	node->output[0] = 0;
}

// The 555 types take their settings from a custom record, hence the check in their start slot; the
// other three read everything from inputs.
const discrete_module module_list[] = {
	{ DSD_555_ASTBL, "DSD_555_ASTBL", 1, sizeof(astable_context), dsd_555_astbl_reset, dsd_555_astbl_step,
	  discrete_require_custom, nullptr },
	{ DSD_555_MSTBL, "DSD_555_MSTBL", 1, sizeof(monostable_context), dsd_555_mstbl_reset, dsd_555_mstbl_step,
	  discrete_require_custom, nullptr },
	{ DSD_555_CC, "DSD_555_CC", 1, sizeof(cc_context), dsd_555_cc_reset, dsd_555_cc_step, discrete_require_custom,
	  nullptr },
	{ DSD_555_VCO1, "DSD_555_VCO1", 1, sizeof(vco1_context), dsd_555_vco1_reset, dsd_555_vco1_step,
	  discrete_require_custom, nullptr },
	{ DSD_566, "DSD_566", 1, sizeof(vco_566_context), dsd_566_reset, dsd_566_step, nullptr, nullptr },
	{ DSD_LS624, "DSD_LS624", 1, sizeof(ls624_context), dsd_ls624_reset, dsd_ls624_step, nullptr, nullptr },
	{ DSD_LS629, "DSD_LS629", 1, sizeof(ls629_context), dsd_ls629_reset, dsd_ls629_step, nullptr, nullptr },
};

} // anonymous namespace

const discrete_module_table discrete_555_modules = { module_list, sizeof(module_list) / sizeof(module_list[0]) };
