// bench_discrete - the discrete-circuit simulator: a 60-node list (inputs,
// 8 capacitor-coupled mixers standing in for RC stages, 4 plain mixers,
// gains and logic) at 48 kHz, as one task and split into 4 tasks, and a
// 41-node list of oscillators (555 astables, a Norton op-amp oscillator)
// and filters, each next to the plain loop of chipbench.h at the same rate.
// The four voices are group-0 tasks on the work queue's threads; the mix is
// a group-1 task that reads them through the task buffers.
#include "chipbench.h"

#include "emu/sound/discrete.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// The configs below hold pointers to these arrays, so main must fill a list before any run_chip
// that uses it. Nothing checks the length: build writes 61 entries, or 71 with its ten task
// markers, and build_oscillators 43 or 53, so 80 leaves little room for more nodes.
discrete_block one_task[80], four_tasks[80], oscillators[80], oscillator_tasks[80];

MCONFIG_START(one_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(one_task)
MCONFIG_END

MCONFIG_START(osc_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(oscillators)
MCONFIG_END

MCONFIG_START(osc_tasks_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(oscillator_tasks)
MCONFIG_END

MCONFIG_START(four_config)
	MCONFIG_SOUND_ADD("chip", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(four_tasks)
MCONFIG_END

discrete_block B(int32_t node, int32_t type, std::vector<double> in, const void *custom = nullptr)
{
	// Value-initialised, so inputs past in.size() stay zero.
	discrete_block b{};
	b.node = node;
	b.type = type;
	b.active_inputs = int32_t(in.size());
	for (size_t k = 0; k < in.size(); k++)
	{
		b.initial[k] = in[k];
		// An input is a node reference if its value lies between NODE_00 and NODE_SPECIAL,
		// otherwise a constant tied to NODE_00. Constants must therefore stay outside that range.
		// Node ids survive the trip through double exactly.
		b.input_node[k] = in[k] >= NODE_00 && in[k] <= NODE_SPECIAL ? int32_t(in[k]) : NODE_00;
	}
	// Only the pointer is kept, so custom must outlive the list; the callers pass string literals
	// and namespace-scope constants.
	b.custom = custom;
	return b;
}

// Only the first input has a capacitor (0.1 uF); the second takes the constant that build passes,
// 1 or 0.
const discrete_mixer_desc rc_stage = {0, {10000, 22000}, {}, {1e-7, 0}, 0, 47000, 0, 0, 0, 1};
const discrete_mixer_desc mix4 = {0, {10000, 10000, 10000, 10000}, {}, {}, 0, 0, 0, 0, 0, 1};

// Four independent voices of 14 nodes each, mixed and sent out: 60 nodes.
int build(discrete_block *out, bool tasks)
{
	int n = 0;
	for (int v = 0; v < 4; v++)
	{
		// Voices start at nodes 1, 15, 29 and 43. No voice reads another's nodes, which is what
		// lets them share task group 0.
		const int base = 1 + v * 14;
		if (tasks)
			out[n++] = B(NODE_SPECIAL, DSO_TASK_START, {0});
		out[n++] = B(NODE(base), DSS_INPUT_DATA, {1, 0, 0});
		out[n++] = B(NODE(base + 1), DSS_INPUT_LOGIC, {1, 0, 1});
		// Postfix: (data + counter) & 255. The counter is node base + 13, computed later in the
		// list, so this reads its value from the sample before. The counter gains 7 a sample,
		// giving a sawtooth of 48000 * 7 / 256 = 1312.5 Hz.
		out[n++] = B(NODE(base + 2), DST_TRANSFORM, {double(NODE(base)), double(NODE(base + 13)), 255}, "01+2&");
		// Scales 0-255 to 0-5.
		out[n++] = B(NODE(base + 3), DST_GAIN, {double(NODE(base + 2)), 5.0 / 255, 0});
		out[n++] = B(NODE(base + 4), DST_MIXER, {1, double(NODE(base + 3)), 1}, &rc_stage);
		out[n++] = B(NODE(base + 5), DST_MIXER, {1, double(NODE(base + 4)), 0}, &rc_stage);
		// Zero only when the sawtooth is at 0, which happens once in 256 samples since 7 and 256
		// share no factor; the inverter then gives 1 for that sample.
		out[n++] = B(NODE(base + 6), DST_LOGIC_AND, {double(NODE(base + 1)), double(NODE(base + 3)), 1, 1});
		out[n++] = B(NODE(base + 7), DST_LOGIC_INV, {double(NODE(base + 6))});
		out[n++] = B(NODE(base + 8), DST_CLAMP, {double(NODE(base + 5)), -5, 5});
		out[n++] = B(NODE(base + 9), DST_ADDER, {1, double(NODE(base + 8)), double(NODE(base + 7)), 0, 0});
		out[n++] = B(NODE(base + 10), DST_MIXER,
		             {1, double(NODE(base + 9)), double(NODE(base + 8)), double(NODE(base + 5)), double(NODE(base + 4))}, &mix4);
		out[n++] = B(NODE(base + 11), DST_DIVIDE, {1, double(NODE(base + 10)), 2});
		out[n++] = B(NODE(base + 12), DST_GAIN, {double(NODE(base + 11)), 1000, 0});
		// Feeds itself and never wraps: 20 s reach about 6.7 million, well within an int, and the
		// & 255 above does the wrapping.
		out[n++] = B(NODE(base + 13), DST_TRANSFORM, {double(NODE(base + 13)), 7}, "01+");
		if (tasks)
			out[n++] = B(NODE_SPECIAL, DSO_TASK_END, {});
	}
	// Group 1 has to follow group 0, because the mix needs the voices' finished samples.
	if (tasks)
		out[n++] = B(NODE_SPECIAL, DSO_TASK_START, {1});
	// Nodes 13, 27, 41 and 55 are each voice's base + 12, its scaled output. Changing the 14-node
	// stride means renumbering these and the 12, 26 and 40 below.
	out[n++] = B(NODE(60), DST_ADDER, {1, double(NODE(13)), double(NODE(27)), double(NODE(41)), double(NODE(55))});
	out[n++] = B(NODE(61), DST_MIXER, {1, double(NODE(60)), double(NODE(12)), double(NODE(26)), double(NODE(40))}, &mix4);
	out[n++] = B(NODE(62), DST_GAIN, {double(NODE(61)), 1, 0});
	out[n++] = B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(60)), 1});
	if (tasks)
		out[n++] = B(NODE_SPECIAL, DSO_TASK_END, {});
	// DSS_NULL ends the list and is included in the count returned.
	out[n++] = B(NODE_00, DSS_NULL, {});
	return n;
}

const discrete_555_desc level_555 = {0x10, 5, -1, -1};
const discrete_555_desc cap_555 = {1, 5, -1, -1};
const discrete_op_amp_osc_info norton = {0x100 | 1, 10000, 5000, 100000, 400000, 200000, 0, 0, 0, 1e-7, 5.5};

// Four voices of 10 nodes: a 555 tone gated by a slower 555, a Norton
// oscillator, RC, CR and band-pass filters and a mix; then their sum.
// With tasks, each voice and the sum is one.
int build_oscillators(discrete_block *out, bool tasks)
{
	int n = 0;
	for (int v = 0; v < 4; v++)
	{
		const int base = 1 + v * 10;
		if (tasks)
			out[n++] = B(NODE_SPECIAL, DSO_TASK_START, {0});
		// By the usual 1.44 / ((R1 + 2 * R2) * C), voice 0 runs at about 686 Hz; the extra 100
		// ohms a voice detune the others slightly.
		out[n++] = B(NODE(base), DSD_555_ASTBL, {1, 1000.0 + 100 * v, 10000, 1e-7, -1}, &level_555);
		// The same formula gives about 14 Hz here, the slow gate.
		out[n++] = B(NODE(base + 1), DSD_555_ASTBL, {1, 10000, 47000, 1e-6, -1}, &cap_555);
		out[n++] = B(NODE(base + 2), DSS_OP_AMP_OSC, {1, 0, 0}, &norton);
		out[n++] = B(NODE(base + 3), DST_RCFILTER, {double(NODE(base)), 1000, 1e-7, 0});
		out[n++] = B(NODE(base + 4), DST_CRFILTER, {double(NODE(base + 1)), 10000, 1e-6, 0});
		// Centred on 800, 850, 900 and 950 Hz for the four voices.
		out[n++] = B(NODE(base + 5), DST_FILTER2, {1, double(NODE(base + 2)), 800.0 + 50 * v, 0.5, 2});
		out[n++] = B(NODE(base + 6), DST_FILTER1, {1, double(NODE(base + 3)), 2000, 0});
		out[n++] = B(NODE(base + 7), DST_ADDER, {1, double(NODE(base + 6)), double(NODE(base + 5)), 0, 0});
		out[n++] = B(NODE(base + 8), DST_RCFILTER, {double(NODE(base + 7)), 10000, 1e-8, 0.1});
		// The gain is itself a node, so the filtered slow 555 multiplies the mix sample by sample.
		out[n++] = B(NODE(base + 9), DST_GAIN, {double(NODE(base + 8)), double(NODE(base + 4)), 0});
		if (tasks)
			out[n++] = B(NODE_SPECIAL, DSO_TASK_END, {});
	}
	if (tasks)
		out[n++] = B(NODE_SPECIAL, DSO_TASK_START, {1});
	// Each voice's last node, base + 9.
	out[n++] = B(NODE(41), DST_ADDER, {1, double(NODE(10)), double(NODE(20)), double(NODE(30)), double(NODE(40))});
	out[n++] = B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(41)), 1000});
	if (tasks)
		out[n++] = B(NODE_SPECIAL, DSO_TASK_END, {});
	out[n++] = B(NODE_00, DSS_NULL, {});
	return n;
}

} // anonymous namespace

int main()
{
	build(one_task, false);
	build(four_tasks, true);
	const int seconds = 20;
	int rate = 0, peak = 0;
	// Node 1 is the data input of voice 0 alone; the other voices keep their initial 0 and differ
	// from it only in sawtooth phase.
	const auto play = [](running_device *chip) { discrete_sound_w(chip, NODE(1), 0x5a); };
	// the four tasks run on worker threads: every figure is elapsed time,
	// best of 3 alternating rounds
	double one = 0, four = 0, plain = 0;
	int64_t checksum = 0;
	for (int round = 0; round < 3; round++)
	{
		one = std::max(one, run_chip({"one task", one_config, 0, nullptr, play}, "discrete1", seconds, &rate, &peak, wall_seconds));
		four = std::max(four, run_chip({"four tasks", four_config, 0, nullptr, play}, "discrete4", seconds, &rate, &peak, wall_seconds));
		// Must come after a run_chip, which fills in rate. One plain voice stands against each
		// node.
		plain = std::max(plain, run_plain(60, rate, seconds, &checksum, wall_seconds));
	}
	std::printf("discrete, 60 nodes, one task:  %8.1f emulated s per elapsed s (rate %d, peak %d)\n", one, rate, peak);
	std::printf("discrete, 60 nodes, 4+1 tasks: %8.1f emulated s per elapsed s (rate %d, peak %d)\n", four, rate, peak);
	std::printf("plain loop, 60 voices:         %8.1f emulated s per elapsed s (checksum %" PRId64 ")\n", plain, checksum);
	// The figures are speeds, so a higher ratio is better: 2.0 for four tasks / one task means the
	// split list runs twice as fast.
	std::printf("ratio one task / plain: %.3f; four tasks / one task: %.3f\n", one / plain, four / one);
	build_oscillators(oscillators, false);
	build_oscillators(oscillator_tasks, true);
	// The oscillator lists have no input nodes, so there is nothing to write.
	const auto idle = [](running_device *) {};
	double osc = 0, osc4 = 0, plain41 = 0;
	for (int round = 0; round < 3; round++)
	{
		osc = std::max(osc, run_chip({"oscillators", osc_config, 0, nullptr, idle}, "discrete_osc", seconds, &rate, &peak,
		                             wall_seconds));
		osc4 = std::max(osc4, run_chip({"oscillator tasks", osc_tasks_config, 0, nullptr, idle}, "discrete_osc4", seconds,
		                               &rate, &peak, wall_seconds));
		// Measured afresh with 41 voices, so that the baseline matches this list's size and shares
		// its rounds.
		plain41 = std::max(plain41, run_plain(41, rate, seconds, &checksum, wall_seconds));
	}
	std::printf("discrete, 41 oscillator and filter nodes, one task:  %8.1f emulated s per elapsed s (rate %d, peak %d)\n",
	            osc, rate, peak);
	std::printf("discrete, 41 oscillator and filter nodes, 4+1 tasks: %8.1f emulated s per elapsed s (rate %d, peak %d)\n",
	            osc4, rate, peak);
	std::printf("plain loop, 41 voices:         %8.1f emulated s per elapsed s (checksum %" PRId64 ")\n", plain41,
	            checksum);
	std::printf("ratio oscillators one task / plain: %.3f; four tasks / one task: %.3f\n", osc / plain41, osc4 / osc);
	return 0;
}
