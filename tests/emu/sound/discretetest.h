// discretetest.h - what the tests of the discrete-circuit simulator share:
// node-list entries built in place, a test system with the device at
// 48 kHz or 1 kHz, and the samples of its outputs.
#pragma once

#include "chiptest.h"
#include "tempdir.h"

#include "emu/emucore.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// Samples where the output goes from at most 0 to above 0.
inline int rising_edges(const std::vector<int> &s)
{
	int n = 0;
	for (size_t i = 1; i < s.size(); i++)
		n += s[i - 1] <= 0 && s[i] > 0;
	return n;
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

// One node (NODE_01) run alone through a list: inputs given as NODE(10 + k)
// read data nodes (gain 1, initial value data[k]) written before each
// sample from writes; expect holds volts per sample (NAN: not checked).
struct edge_row
{
	const char *what;
	int32_t type;
	std::vector<double> in;
	const void *custom;
	std::vector<double> expect;
	bool slow = false; // at 1 kHz, else 48 kHz
	std::vector<double> data = {};
	std::vector<std::vector<int>> writes = {};
	int output = 0;
	double tol = 2e-6;
};

constexpr double EDGE_GAIN = 1e6; // node volts as microvolts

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
	// Stream output 0 of node 1 over count samples, with node 1 x gain
	// logged to dir / "discrete_discrete_0.wav".
	std::vector<int> samples_logged(const discrete_block &node, const temp_dir &dir, int count, double gain)
	{
		char old[4096];
		EXPECT_NE(getcwd(old, sizeof(old)), nullptr);
		EXPECT_EQ(chdir(dir.path().c_str()), 0);
		boot({ node, B(NODE_SPECIAL, DSO_WAVELOG, { double(NODE(1)), gain }), OUT1, END });
		const std::vector<int> out = samples(count);
		run.reset();
		EXPECT_EQ(chdir(old), 0);
		return out;
	}
	// Runs a row and returns its samples in volts.
	std::vector<double> run_edge(const edge_row &r, size_t count)
	{
		std::vector<discrete_block> list;
		for (size_t k = 0; k < r.data.size(); k++)
			list.push_back(B(NODE(10 + int(k)), DSS_INPUT_DATA, { 1, 0, r.data[k] }));
		list.push_back(B(NODE(1), r.type, r.in, r.custom));
		list.push_back(B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE_SUB(1, r.output)), EDGE_GAIN }));
		list.push_back(END);
		boot(list, r.slow ? discrete_config_1k : discrete_config);
		std::vector<double> out;
		for (size_t i = 0; i < count; i++)
		{
			if (i < r.writes.size())
				for (size_t k = 0; k < r.writes[i].size(); k++)
					discrete_sound_w(d, uint32_t(NODE(10 + int(k))), uint8_t(r.writes[i][k]));
			out.push_back(samples(1)[0] / EDGE_GAIN);
		}
		run.reset();
		return out;
	}
	void expect_edges(const std::vector<edge_row> &rows)
	{
		for (const edge_row &r : rows)
		{
			const std::vector<double> out = run_edge(r, r.expect.size());
			for (size_t i = 0; i < r.expect.size(); i++)
			{
				if (std::isnan(r.expect[i]))
					continue;
				EXPECT_NEAR(out[i], r.expect[i], r.tol) << r.what << ", sample " << i;
			}
		}
	}
	void expect_rows(const std::vector<probe_row> &rows, double gain)
	{
		for (const probe_row &r : rows)
			EXPECT_EQ(probe(r.type, r.in, r.custom, gain), r.out)
				<< r.type << " " << r.in[0] << " " << (r.type == DST_TRANSFORM ? (const char *)r.custom : "");
	}
};

} // anonymous namespace
