// discrete_node.h - what the module files of the discrete-circuit simulator
// share: value conversions, RC factors, node lookup and the module tables
// each file adds to the registry.
#pragma once

#include "emu/sound/discrete.h"

#include "emu/emucore.h"
#include "emu/machine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Truncates toward zero after clamping, so a diverging value stays defined.
inline int32_t discrete_trunc(double v)
{
	if (!(v == v))
		return 0;
	if (v >= 2147483647.0)
		return INT32_MAX;
	if (v <= -2147483648.0)
		return INT32_MIN;
	return int32_t(v);
}

// The fraction by which a capacitor charging through r moves toward its
// target in one sample.
inline double discrete_rc_factor(const node_description *node, double r, double c)
{
	return 1.0 - std::exp(node->info->neg_sample_time / (r * c));
}

inline double discrete_parallel(double a, double b)
{
	return a * b / (a + b);
}

// The entry's node index, for messages.
inline int discrete_node_number(const node_description *node)
{
	return (node->block->node - NODE_00) >> 3;
}

// The start routine of a module that cannot run without its custom record.
inline void discrete_require_custom(node_description *node)
{
	if (!node->custom)
		throw emu_fatalerror("%s - No custom record on NODE_%02d", node->module->name, discrete_node_number(node));
}

// The node whose number (any output) is offset, or null.
node_description *discrete_find_node(discrete_info *info, uint32_t offset);

constexpr double DISCRETE_2PI = 6.283185307179586476925286766559;

// The threshold-crossing loops of the oscillators end a sample after this
// many transitions: crossed thresholds or a NaN crossing time would
// otherwise loop forever. Each node logs it once.
constexpr int DISCRETE_MAX_TRANSITIONS = 1000;

inline bool discrete_runaway(node_description *node, int transitions, bool &logged)
{
	if (transitions < DISCRETE_MAX_TRANSITIONS)
		return false;
	if (!logged)
	{
		logged = true;
		logerror("discrete: NODE_%02d made %d transitions in one sample; its thresholds are inconsistent\n",
		         discrete_node_number(node), transitions);
	}
	return true;
}

// Reads a value that a custom record gives as a constant or as a node
// number (any output).
const double *discrete_resolve(discrete_info *info, double value, const double *constant);

enum : int32_t { DISC_FILTER_LOWPASS, DISC_FILTER_HIGHPASS, DISC_FILTER_BANDPASS };

// A first-order filter: y = -a1 y1 + b0 x + b1 x1.
struct discrete_filter1_context
{
	double x1, y1;
	double a1, b0, b1;
};

// Low- or high-pass coefficients for f; another type leaves b0 and b1.
void discrete_filter1_coefficients(int sample_rate, double f, int type, discrete_filter1_context *c);

struct discrete_module_table
{
	const discrete_module *rows;
	size_t count;
};

extern const discrete_module_table discrete_op_modules;
extern const discrete_module_table discrete_logic_modules;
extern const discrete_module_table discrete_wave_modules;
extern const discrete_module_table discrete_osc_modules;
extern const discrete_module_table discrete_filter_modules;
extern const discrete_module_table discrete_rc_modules;
extern const discrete_module_table discrete_555_modules;
