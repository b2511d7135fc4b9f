// discretetest.h - what the tests of the discrete-circuit simulator share:
// node-list entries built in place, a test system with the device at
// 48 kHz or 1 kHz, and the samples of its outputs.
#pragma once

#include "chiptest.h"

#include "emu/emucore.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

discrete_block test_list[400];

MCONFIG_START(discrete_config)
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(test_list)
MCONFIG_END

MCONFIG_START(discrete_config_1k)
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 1000)
	MCONFIG_SOUND_CONFIG(test_list)
MCONFIG_END

// An entry; an input that is a node number is a reference, others static.
inline discrete_block B(int32_t node, int32_t type, std::vector<double> in = {}, const void *custom = nullptr)
{
	discrete_block b{};
	b.node = node;
	b.type = type;
	b.active_inputs = int32_t(in.size());
	for (size_t k = 0; k < in.size() && k < DISCRETE_MAX_INPUTS; k++)
	{
		b.initial[k] = in[k];
		b.input_node[k] = in[k] >= NODE_00 && in[k] <= NODE_SPECIAL ? int32_t(in[k]) : NODE_00;
	}
	b.custom = custom;
	return b;
}

const discrete_block END = B(NODE_00, DSS_NULL);

// Stream output 0: node 1 x 1.
const discrete_block OUT1 = B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), 1 });

// One node with static inputs and the first sample of its output.
struct probe_row
{
	int32_t type;
	std::vector<double> in;
	const void *custom;
	int out;
};

inline void load(const std::vector<discrete_block> &list)
{
	std::fill(std::begin(test_list), std::end(test_list), discrete_block{});
	std::copy(list.begin(), list.end(), test_list);
}

struct discrete_fixture : chip_test
{
	running_device *d = nullptr;
	std::function<void(running_machine *)> prepare; // before the machine starts
	void boot(const std::vector<discrete_block> &list, const machine_config_token *config = discrete_config)
	{
		load(list);
		start(config, prepare);
		d = device("discrete");
	}
	std::string fatal(const std::vector<discrete_block> &list)
	{
		try
		{
			boot(list);
		}
		catch (const emu_fatalerror &e)
		{
			return e.text();
		}
		return "(no error)";
	}
	std::vector<int> samples(int count, int output = 0) { return run->run_samples(d, count)[size_t(output)]; }
	// count samples of output 0 in a single stream update
	std::vector<int> one_update(int count)
	{
		const attotime period = stream_sample_period(stream_nth_of_device(d, 0));
		run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, uint32_t(count))), run->stop);
		return run->take(d)[0];
	}
	// The first sample of node 1 (a type with static inputs) x gain.
	int probe(int32_t type, const std::vector<double> &in, const void *custom, double gain)
	{
		boot({ B(NODE(1), type, in, custom), B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), gain }), END });
		const int v = samples(1)[0];
		run.reset();
		return v;
	}
	void expect_rows(const std::vector<probe_row> &rows, double gain)
	{
		for (const probe_row &r : rows)
			EXPECT_EQ(probe(r.type, r.in, r.custom, gain), r.out)
				<< r.type << " " << r.in[0] << " " << (r.type == DST_TRANSFORM ? (const char *)r.custom : "");
	}
};

} // anonymous namespace
