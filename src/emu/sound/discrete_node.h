// discrete_node.h - what the module files of the discrete-circuit simulator
// share: value conversions, RC factors, node lookup and the module tables
// each file adds to the registry.
#pragma once

#include "emu/sound/discrete.h"

#include "emu/emucore.h"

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

struct discrete_module_table
{
	const discrete_module *rows;
	size_t count;
};

extern const discrete_module_table discrete_op_modules;
extern const discrete_module_table discrete_logic_modules;
