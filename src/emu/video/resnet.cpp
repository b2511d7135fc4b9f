// resnet.cpp - resistor-network weights and the node model.
#include "emu/video/resnet.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <algorithm>
#include <vector>

// Turns resistor networks into brightness levels in two ways. The first solves the voltage at one
// node for a pattern of input bits, with bias, load, amplifier and monitor effects, and builds a
// colour table by running that solver three times per entry on bits gathered from PROM bytes. The
// second treats up to three networks as voltage dividers and fills caller-supplied arrays, either
// with one weight per resistor or with one level per input combination. All networks of a call
// share one scale, so it is fixed only after every network has been worked out.
#define MAX_NET_RESISTORS 18

namespace {

// Sets the minimum output and cut-off for an amplifier value.
void apply_amplifier(uint32_t amp, double *minout, double *cut)
{
	// The two empty cases keep the values already there, which lets a channel's options fall back
	// on what the global options left. An unknown value throws, whereas apply_bias ignores one.
	switch (amp)
	{
		case RES_NET_AMP_USE_GLOBAL:
		case RES_NET_AMP_CUSTOM:
			break;
		case RES_NET_AMP_NONE:
			*minout = 0.0;
			*cut = 0.0;
			break;
		case RES_NET_AMP_MINOUT_0V9:
			*minout = 0.9;
			*cut = 0.0;
			break;
		case RES_NET_AMP_CUTOFF_0V7:
			*minout = 0.0;
			*cut = 0.7;
			break;
		default:
			throw emu_fatalerror("compute_res_net: Unknown amplifier type");
	}
}

void apply_bias(uint32_t bias, double *vbias)
{
	if (bias == RES_NET_VBIAS_5V)
		*vbias = 5.0;
	else if (bias == RES_NET_VBIAS_4V)
		*vbias = 4.0;
}

struct network
{
	int           count;
	const int *   resistances;
	double *      out;
	int           pulldown;
	int           pullup;
};

// The networks present, in slot order; the errors name the routine.
std::vector<network> collect_networks(const char *routine, const network (&slots)[3])
{
	std::vector<network> nets;
	for (int slot = 0; slot < 3; slot++)
	{
		// The limit also bounds compute_resistor_net_outputs, which walks 2^count combinations:
		// 262144 for 18 resistors.
		if (slots[slot].count > MAX_NET_RESISTORS)
			throw emu_fatalerror(
				"%s(): too many resistors in net #%i. The maximum allowed is %i, the number requested was: %i\n",
				routine, slot, MAX_NET_RESISTORS, slots[slot].count);
		// Empty slots are dropped, so an index into the result is not a slot number.
		if (slots[slot].count > 0)
			nets.push_back(slots[slot]);
	}
	if (nets.empty())
		throw emu_fatalerror("%s(): no input data\n", routine);
	return nets;
}

// g0 is the conductance towards minval and g1 the one towards maxval. With 0 to 255, 1000 ohms
// down and 3000 ohms up, the result is 255 * 1000 / 4000 = 63.75.
inline double divider(int minval, int maxval, double g0, double g1)
{
	const double r0 = 1.0 / g0, r1 = 1.0 / g1;
	return std::clamp(minval + (maxval - minval) * r0 / (r0 + r1), double(minval), double(maxval));
}

inline double pull_conductance(int resistance)
{
	// A resistance of 0 means not fitted. The tiny conductance stands for an open circuit and
	// keeps divider from dividing by zero.
	return resistance != 0 ? 1.0 / resistance : 1e-12;
}

} // namespace

int compute_res_net(int inputs, int channel, const resnet_info *di)
{
	const resnet_channel &chan = di->rgb[channel];
	double minout = chan.minout, cut = chan.cut, vbias = chan.vBias, rgnd = chan.rGnd;
	double vol = di->vOL, voh = di->vOH, series = 0.0;
	bool floating = di->OpenCol != 0;
	const uint32_t options = di->options;

	// Global options go first and the channel's own options are applied further down, so the
	// channel wins where both choose a value.
	apply_amplifier(options & RES_NET_AMP_MASK, &minout, &cut);
	const double vcc = (options & RES_NET_VCC_MASK) == RES_NET_VCC_CUSTOM ? di->vcc : 5.0;
	apply_bias(options & RES_NET_VBIAS_MASK, &vbias);
	const uint32_t input = options & RES_NET_VIN_MASK;
	switch (input)
	{
		case RES_NET_VIN_OPEN_COL:
			vol = 0.05;
			floating = true;
			break;
		case RES_NET_VIN_VCC:
			vol = 0.0;
			voh = vcc;
			floating = false;
			break;
		case RES_NET_VIN_TTL_OUT:
			vol = 0.05;
			voh = 4.0;
			series = 50.0;
			floating = false;
			break;
		default:
			break;
	}
	apply_amplifier(chan.options & RES_NET_AMP_MASK, &minout, &cut);
	apply_bias(chan.options & RES_NET_VBIAS_MASK, &vbias);

	const uint32_t monitor = options & RES_NET_MONITOR_MASK;
	// The loaded monitor puts 5600 ohms in parallel with the ground resistor, or acts as the
	// ground resistor if there is none.
	if (monitor == RES_NET_MONITOR_LOADED)
		rgnd = rgnd != 0.0 ? rgnd * 5600.0 / (rgnd + 5600.0) : 5600.0;

	// g sums the conductances at the node and i the currents they feed in, so the node voltage is
	// i / g. With VCC inputs, two 1000 ohm resistors, inputs = 1 and nothing else attached, g =
	// 0.002 and i = 0.005, giving 2.5 V and a result of int(127.5 + 0.4) = 127.
	double g = 0.0, i = 0.0;
	for (int k = 0; k < chan.num; k++)
		if (!((inputs >> k) & 1) && chan.R[k] != 0.0)
		{
			g += 1.0 / chan.R[k];
			i += vol / chan.R[k];
		}
	if (chan.rBias != 0.0)
	{
		g += 1.0 / chan.rBias;
		i += vbias / chan.rBias;
	}
	if (rgnd != 0.0)
		g += 1.0 / rgnd;
	// This must come after the low inputs, bias and ground are summed and before the high ones: if
	// the node already sits above the high output level, the high inputs are left out instead of
	// pulling it down.
	if (input == RES_NET_VIN_TTL_OUT && i / g > voh)
		floating = true;
	if (!floating)
		for (int k = 0; k < chan.num; k++)
			if (((inputs >> k) & 1) && chan.R[k] != 0.0)
			{
				g += 1.0 / (series + chan.R[k]);
				i += voh / (series + chan.R[k]);
			}

	double v = i / g - cut;
	if (v < minout)
		v = minout;

	double out = v;
	if (monitor == RES_NET_MONITOR_INVERT)
		out = vcc - v;
	else if (monitor == RES_NET_MONITOR_INVERT_OFFSET)
	{
		out = vcc - v - 0.7;
		if (out < 0.0)
			out = 0.0;
		if (out > vcc - 1.4)
			out = vcc - 1.4;
	}
	// Adding 0.4 before truncation rounds up only from a fraction of about 0.6.
	return int(out * 255.0 / vcc + 0.4);
}

uint32_t *compute_res_net_colors(running_machine *machine, const uint8_t *prom, const resnet_decode *rdi,
                                 const resnet_info *di)
{
	// The end index is inclusive, and at least one entry is allocated even for an empty range.
	const uint32_t count = uint32_t(std::max(rdi->end - rdi->start + 1, 1));
	uint32_t *colours = resource_pool_alloc_array<uint32_t>(machine, count, __FILE__, __LINE__);
	for (int index = rdi->start; index <= rdi->end; index++)
	{
		int level[3];
		for (int channel = 0; channel < 3; channel++)
		{
			uint8_t value = 0;
			for (int j = 0; j < rdi->numcomp; j++)
			{
				// Offsets, shifts and masks are stored in threes, one per channel for each
				// component; the components are ORed into one input pattern.
				const int k = 3 * j + channel;
				const uint8_t data = prom[index + rdi->offset[k]];
				const int shift = rdi->shift[k];
				// A positive shift goes right and a negative one left, and the mask applies
				// afterwards. Data 0xA8 with shift 3 and mask 0x07 gives 0x15, then 5.
				const uint8_t shifted = uint8_t(shift > 0 ? data >> shift : data << -shift);
				value |= uint8_t(shifted & rdi->mask[k]);
			}
			level[channel] = compute_res_net(value, channel, di);
		}
		colours[index - rdi->start] =
			0xff000000 | (uint32_t(level[0] & 0xff) << 16) | (uint32_t(level[1] & 0xff) << 8) | uint32_t(level[2] & 0xff);
	}
	return colours;
}

// Each weight is the level with that one input high and the network's other inputs low. Resistors
// of 1000 and 500 ohms without pulls, over 0 to 255, give about 85 and 170.
double compute_resistor_weights(int minval, int maxval, double scaler, int count_1, const int *resistances_1,
                                double *weights_1, int pulldown_1, int pullup_1, int count_2,
                                const int *resistances_2, double *weights_2, int pulldown_2, int pullup_2,
                                int count_3, const int *resistances_3, double *weights_3, int pulldown_3,
                                int pullup_3)
{
	const network slots[3] = { { count_1, resistances_1, weights_1, pulldown_1, pullup_1 },
	                           { count_2, resistances_2, weights_2, pulldown_2, pullup_2 },
	                           { count_3, resistances_3, weights_3, pulldown_3, pullup_3 } };
	const std::vector<network> nets = collect_networks("compute_resistor_weights", slots);

	std::vector<std::vector<double>> levels(nets.size());
	double best = -1.0;
	for (size_t n = 0; n < nets.size(); n++)
	{
		const network &net = nets[n];
		double sum = 0.0;
		for (int j = 0; j < net.count; j++)
		{
			double g0 = pull_conductance(net.pulldown), g1 = pull_conductance(net.pullup);
			for (int k = 0; k < net.count; k++)
				if (k != j && net.resistances[k] != 0)
					g0 += 1.0 / net.resistances[k];
			if (net.resistances[j] != 0)
				g1 += 1.0 / net.resistances[j];
			levels[n].push_back(divider(minval, maxval, g0, g1));
			sum += levels[n].back();
		}
		best = std::max(best, sum);
	}

	// A negative scaler asks for automatic scaling: the network with the largest sum of weights
	// then reaches maxval with all its inputs on.
	const double scale = scaler >= 0.0 ? scaler : maxval / best;
	for (size_t n = 0; n < nets.size(); n++)
		for (int j = 0; j < nets[n].count; j++)
			nets[n].out[j] = scale * levels[n][size_t(j)];
	return scale;
}

// Each output array needs room for 2^count values, indexed by the input bits. A 1000 ohm resistor
// with a 1000 ohm pull-up, over 0 to 255, gives about 127.5 for input 0 and 255 for input 1;
// automatic scaling by 2 turns these into 0 and 255.
double compute_resistor_net_outputs(int minval, int maxval, double scaler, int count_1, const int *resistances_1,
                                    double *outputs_1, int pulldown_1, int pullup_1, int count_2,
                                    const int *resistances_2, double *outputs_2, int pulldown_2, int pullup_2,
                                    int count_3, const int *resistances_3, double *outputs_3, int pulldown_3,
                                    int pullup_3)
{
	const network slots[3] = { { count_1, resistances_1, outputs_1, pulldown_1, pullup_1 },
	                           { count_2, resistances_2, outputs_2, pulldown_2, pullup_2 },
	                           { count_3, resistances_3, outputs_3, pulldown_3, pullup_3 } };
	const std::vector<network> nets = collect_networks("compute_resistor_net_outputs", slots);

	std::vector<std::vector<double>> levels(nets.size());
	// The bounds start reversed so that the first level replaces both; they span all networks, not
	// each one separately.
	double lowest = maxval, highest = minval;
	for (size_t n = 0; n < nets.size(); n++)
	{
		const network &net = nets[n];
		for (uint32_t combo = 0; combo < (1u << net.count); combo++)
		{
			// an input at 1 leaves its resistor unconnected
			double g0 = pull_conductance(net.pulldown);
			const double g1 = pull_conductance(net.pullup);
			for (int k = 0; k < net.count; k++)
				if (!((combo >> k) & 1) && net.resistances[k] != 0)
					g0 += 1.0 / net.resistances[k];
			const double v = divider(minval, maxval, g0, g1);
			levels[n].push_back(v);
			lowest = std::min(lowest, v);
			highest = std::max(highest, v);
		}
	}

	const double scale = scaler >= 0.0 ? scaler : maxval / (highest - lowest);
	// The lowest level is subtracted even when the caller supplies the scale, so the darkest
	// combination comes out as 0.
	for (size_t n = 0; n < nets.size(); n++)
		for (size_t combo = 0; combo < levels[n].size(); combo++)
			nets[n].out[combo] = scale * (levels[n][combo] - lowest);
	return scale;
}
