// The discrete-circuit simulator: list editing, the start-time checks,
// writes and reads of input nodes, the output conversion and tasks.
#include "discretetest.h"

#include "emu/config.h"
#include "emu/inptport.h"
#include "emu/sound/discrete_task.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

discrete_block source_list[8];

// A second device whose output the first one's stream input 0 can read.
MCONFIG_START(discrete_pair_config)
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(test_list)
	MCONFIG_SOUND_ADD("source", SOUND_DISCRETE, 48000)
	MCONFIG_SOUND_CONFIG(source_list)
MCONFIG_END

INPUT_PORTS_START(discrete_ports)
	PORT_START("P0")
	PORT_BIT(0xff, 0, UNKNOWN)
	PORT_START("P51")
	PORT_BIT(0xff, 51, UNKNOWN)
	PORT_START("P128")
	PORT_BIT(0xff, 128, UNKNOWN)
	PORT_START("P255")
	PORT_BIT(0xff, 255, UNKNOWN)
INPUT_PORTS_END

TEST_F(discrete_fixture, Identity)
{
	expect_chip_identity(SOUND_DISCRETE, "Discrete", "Analog", "1.1", "src/emu/sound/discrete");
}

TEST_F(discrete_fixture, StartChecks)
{
	std::vector<discrete_block> too_many;
	for (int i = 0; i < 302; i++)
		too_many.push_back(B(NODE_SPECIAL, DSO_OUTPUT, {0, 1}));
	too_many.push_back(END);
	discrete_block wide = B(NODE(1), DST_GAIN, {0, 1, 0});
	wide.active_inputs = 11;
	const struct
	{
		std::vector<discrete_block> list;
		const char *text;
	} cases[] = {
		{{END}, "init_nodes() - Couldn't find an output node"},
		{{B(NODE(1), DSS_CONSTANT, {1}), B(NODE(1), DSS_CONSTANT, {2}), OUT1, END},
		 "init_nodes() - Duplicate entries for NODE_01"},
		{{B(NODE(1), DST_GAIN, {double(NODE(12)), 1, 0}), OUT1, END},
		 "discrete_start - NODE_01 referenced a non existent node NODE_12"},
		{{B(NODE(1), DSS_CONSTANT, {1}), B(NODE(2), DST_GAIN, {double(NODE_SUB(1, 1)), 1, 0}), OUT1, END},
		 "discrete_start - NODE_02 referenced non existent output 1 on node NODE_01"},
		{{B(NODE_SPECIAL, DSO_TASK_SYNC), OUT1, END},
		 "init_nodes() - Failed, trying to create unknown special discrete node."},
		{{B(NODE_SPECIAL, DSO_TASK_START, {0}), B(NODE_SPECIAL, DSO_TASK_START, {0}), END},
		 "init_nodes() - Nested DISCRETE_START_TASK."},
		{{B(NODE_SPECIAL, DSO_TASK_START, {0}), B(NODE_SPECIAL, DSO_TASK_END), B(NODE_SPECIAL, DSO_TASK_END), END},
		 "init_nodes() - NO DISCRETE_START_TASK."},
		{too_many, "discrete_start() - Upper limit of 300 nodes exceeded, have you terminated the interface block?"},
		{{B(NODE(1), DSS_CONSTANT, {1}), B(NODE_SPECIAL, DSO_TASK_START, {10}),
		  B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), 1}), B(NODE_SPECIAL, DSO_TASK_END), END},
		 "discrete_dso_task: illegal task_group 10"},
		{{B(NODE(301), DSS_CONSTANT, {1}), OUT1, END}, "discrete_start() - Invalid node number on node 1073744232 descriptor"},
		{{B(NODE(1) + 1, DSS_CONSTANT, {1}), OUT1, END}, "discrete_start() - Child node number on NODE_01"},
		{{B(NODE(1), 95, {1}), OUT1, END}, "discrete_start() - Invalid function type on NODE_01"},
		// index 300 is a reference that names no node; more than 10 inputs
		{{B(NODE(1), DST_GAIN, {double(NODE(300)), 1, 0}), OUT1, END},
		 "discrete_start - NODE_01 referenced a non existent node NODE_300"},
		{{wide, OUT1, END}, "discrete_start() - Too many inputs (11) on NODE_01"},
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(fatal(c.list), c.text);
		run.reset();
	}
}

TEST_F(discrete_fixture, ReplaceAndDelete)
{
	// the replacement takes the first entry's place
	boot({B(NODE(1), DSS_CONSTANT, {3}), B(NODE(2), DSS_CONSTANT, {9}), B(NODE_00, DSO_REPLACE),
	      B(NODE(1), DSS_CONSTANT, {7}), OUT1, END});
	EXPECT_EQ(samples(4), std::vector<int>(4, 7));
	run.reset();
	// a run of three consecutive entries goes, the next entries follow
	discrete_block del = B(NODE_00, DSO_DELETE);
	del.input_node[0] = NODE(10);
	del.input_node[1] = NODE(12);
	boot({B(NODE(10), DSS_CONSTANT, {1}), B(NODE(11), DSS_CONSTANT, {1}), B(NODE(12), DSS_CONSTANT, {1}), del,
	      B(NODE(1), DSS_CONSTANT, {2}), OUT1, END});
	EXPECT_EQ(samples(2), std::vector<int>(2, 2));
	EXPECT_EQ(discrete_sound_r(d, NODE(1)), 2);
	EXPECT_THROW(discrete_sound_r(d, NODE(11)), emu_fatalerror);
	run.reset();
	EXPECT_EQ(fatal({B(NODE_00, DSO_REPLACE), B(NODE(4), DSS_CONSTANT, {1}), OUT1, END}),
	          "discrete_build_list: DISCRETE_REPLACE did not found node 4");
	run.reset();
	EXPECT_EQ(fatal({OUT1, B(NODE_00, DSO_REPLACE), END}), "discrete_build_list: DISCRETE_REPLACE at end of node_list");
}

// A module of the test's own: output 0 = input 0 x the custom factor,
// output 1 = the samples stepped since reset.
struct ramp_context
{
	int steps;
};
void ramp_reset(node_description *node)
{
	static_cast<ramp_context *>(node->context)->steps = 0;
	node->output[1] = 0;
}
void ramp_step(node_description *node)
{
	node->output[0] = *node->input[0] * *static_cast<const double *>(node->custom);
	node->output[1] = ++static_cast<ramp_context *>(node->context)->steps;
}
const double ramp_factor = 2.5;
const discrete_custom_info ramp_info = {
	{DST_CUSTOM, "RAMP", 2, sizeof(ramp_context), ramp_reset, ramp_step, nullptr, nullptr}, &ramp_factor};

TEST_F(discrete_fixture, CustomNodeBringsItsModule)
{
	boot({B(NODE(1), DSS_CONSTANT, {4}), B(NODE(2), DST_CUSTOM, {double(NODE(1))}, &ramp_info),
	      B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(2)), 100}), B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE_SUB(2, 1)), 1}),
	      END});
	const std::vector<std::vector<int>> out = run->run_samples(d, 3);
	EXPECT_EQ(out[0], std::vector<int>(3, 1000)) << "the module's step with the record's factor";
	EXPECT_EQ(out[1], (std::vector<int>{1, 2, 3})) << "its second output and its context";
	run.reset();
	EXPECT_EQ(fatal({B(NODE(1), DST_CUSTOM, {1}), OUT1, END}),
	          "init_nodes() - Unable to find discrete module type 82 for NODE_01");
}

// NOP and VCA nodes have no routines: they start, and read as 0.
TEST_F(discrete_fixture, NopAndVcaNodesHoldZero)
{
	boot({B(NODE(1), DSS_CONSTANT, {4}), B(NODE(2), DST_VCA, {double(NODE(1)), 2}), B(NODE(3), DSS_NOP),
	      B(NODE(4), DST_ADDER, {1, double(NODE(2)), 1, 0, 0}),
	      B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(2)), 100}), B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(4)), 100}),
	      END});
	const std::vector<std::vector<int>> out = run->run_samples(d, 3);
	EXPECT_EQ(out[0], std::vector<int>(3, 0));
	EXPECT_EQ(out[1], std::vector<int>(3, 100));
}

TEST_F(discrete_fixture, WriteShowsAtItsSample)
{
	boot({B(NODE(1), DSS_INPUT_LOGIC, {1, 0, 0}), B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), 5000}), END});
	EXPECT_EQ(samples(10), std::vector<int>(10, 0));
	discrete_sound_w(d, NODE(1), 1);
	const std::vector<int> out = samples(3);
	EXPECT_EQ(out, std::vector<int>(3, 5000));
	discrete_sound_w(d, NODE(1), 0);
	EXPECT_EQ(samples(1)[0], 0);
}

TEST_F(discrete_fixture, OutputAndReadConversions)
{
	const struct
	{
		double value, gain;
		int out;
	} cases[] = {{0.9, 1, 0}, {-1.5, 2, -3}, {1e300, 1e300, INT32_MAX}, {-1e300, 1e300, INT32_MIN}};
	for (const auto &c : cases)
	{
		boot({B(NODE(1), DSS_CONSTANT, {c.value}), B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), c.gain}), END});
		EXPECT_EQ(samples(1)[0], c.out) << c.value << " x " << c.gain;
		run.reset();
	}
	// reads and initial values keep the low 16 bits of the truncated value
	const struct
	{
		double value;
		uint8_t read;
	} reads[] = {{300.7, 44}, {-1.9, 255}, {40000, 0x40}, {-40000, 0xC0}, {65536 + 7, 7}};
	for (const auto &c : reads)
	{
		// a pulse falls back to its initial value after its first step
		boot({B(NODE(1), DSS_CONSTANT, {c.value}), B(NODE(2), DSS_INPUT_DATA, {1, 0, c.value}),
		      B(NODE(3), DSS_INPUT_PULSE, {1, 0, c.value}), OUT1, END});
		EXPECT_EQ(discrete_sound_r(d, NODE(1)), c.read) << c.value;
		EXPECT_EQ(discrete_sound_r(d, NODE(2)), c.read) << c.value;
		samples(2);
		EXPECT_EQ(discrete_sound_r(d, NODE(3)), c.read) << c.value;
		run.reset();
	}
}

// A producer in group 0 and a consumer in group 1 reading NODE_05: the
// same samples as one implicit task, also in an update longer than the
// task buffers (the most the stream asks for at once), after a wait that
// runs out at once, and with no worker threads at all.
TEST_F(discrete_fixture, TwoTasksMatchOne)
{
	const discrete_block in = B(NODE(1), DSS_INPUT_DATA, {1, 0, 0});
	const discrete_block gain = B(NODE(5), DST_GAIN, {double(NODE(1)), 3, 1});
	const discrete_block consumer = B(NODE(6), DST_GAIN, {double(NODE(5)), 2, 0});
	const discrete_block out = B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(6)), 1});
	enum { normal, no_wait, no_queue };
	const auto play = [&](const std::vector<discrete_block> &list, int mode) {
		boot(list);
		discrete_scheduler &sched = discrete_sched(static_cast<discrete_info *>(d->token));
		if (mode == no_wait)
			sched.timeout = 0;
		else if (mode == no_queue)
			discrete_sched_stop(sched);
		std::vector<int> all;
		for (int v = 0; v < 20; v++)
		{
			discrete_sound_w(d, NODE(1), uint8_t(v * 13));
			const std::vector<int> s = samples(7);
			all.insert(all.end(), s.begin(), s.end());
		}
		discrete_sound_w(d, NODE(1), 200);
		const std::vector<int> s = one_update(1900);
		all.insert(all.end(), s.begin(), s.end());
		run.reset();
		return all;
	};
	const std::vector<int> one = play({in, gain, consumer, out, END}, normal);
	EXPECT_EQ(one.size(), size_t(20 * 7 + 1900));
	EXPECT_EQ(one[7], (13 * 3 + 1) * 2);
	EXPECT_EQ(one.back(), (200 * 3 + 1) * 2);
	// the consumer's task comes first in the list; its producer still counts as lower
	const std::vector<discrete_block> two = {in, B(NODE_SPECIAL, DSO_TASK_START, {1}), consumer, out,
	                                         B(NODE_SPECIAL, DSO_TASK_END), B(NODE_SPECIAL, DSO_TASK_START, {0}), gain,
	                                         B(NODE_SPECIAL, DSO_TASK_END), END};
	for (int mode : {normal, no_wait, no_queue})
		EXPECT_EQ(play(two, mode), one) << mode;
}

// Two group-0 tasks that share nothing, read by a group-1 task: a delay
// line through a feedback node shows each value arrives at its own sample;
// two inputs reading one output share one buffer.
TEST_F(discrete_fixture, TaskBuffersCarryEverySample)
{
	const std::vector<discrete_block> producers = {
		B(NODE(1), DSS_INPUT_DATA, {1, 0, 0}),
		B(NODE_SPECIAL, DSO_TASK_START, {0}),
		B(NODE(10), DST_TRANSFORM, {double(NODE(10)), 1}, "01+"), // counts steps, the reset's included
		B(NODE_SPECIAL, DSO_TASK_END),
		B(NODE_SPECIAL, DSO_TASK_START, {0}),
		B(NODE(20), DST_GAIN, {double(NODE(1)), 1000, 0}),
		B(NODE_SPECIAL, DSO_TASK_END),
	};
	std::vector<discrete_block> list = producers;
	for (const discrete_block &b :
	     {B(NODE_SPECIAL, DSO_TASK_START, {1}), B(NODE(30), DST_ADDER, {1, double(NODE(10)), double(NODE(10)), double(NODE(20)), 0}),
	      B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(30)), 1}), B(NODE_SPECIAL, DSO_TASK_END), END})
		list.push_back(b);
	boot(list);
	discrete_scheduler &sched = discrete_sched(static_cast<discrete_info *>(d->token));
	ASSERT_EQ(sched.task_list.size(), size_t(3));
	EXPECT_EQ(sched.task_list[0]->numbuffered, 1);
	EXPECT_EQ(sched.task_list[1]->numbuffered, 1);
	EXPECT_EQ(sched.task_list[2]->source_list.size(), size_t(3));
	std::vector<int> out = samples(5);
	discrete_sound_w(d, NODE(1), 2);
	const std::vector<int> more = one_update(1900);
	out.insert(out.end(), more.begin(), more.end());
	for (int i = 0; i < int(out.size()); i++)
		ASSERT_EQ(out[size_t(i)], 2 * (i + 2) + (i >= 5 ? 2000 : 0)) << "sample " << i;
	run.reset();

	// two seconds at once, straight to the tasks: a counter in group 0, its
	// copy and a counter of its own in group 1 agree on every step
	boot({B(NODE_SPECIAL, DSO_TASK_START, {0}), B(NODE(10), DST_TRANSFORM, {double(NODE(10)), 1}, "01+"),
	      B(NODE_SPECIAL, DSO_TASK_END), B(NODE_SPECIAL, DSO_TASK_START, {1}), B(NODE(20), DST_GAIN, {double(NODE(10)), 1, 0}),
	      B(NODE(21), DST_TRANSFORM, {double(NODE(21)), 1}, "01+"),
	      B(NODE(22), DST_TRANSFORM, {double(NODE(21)), double(NODE(20))}, "01-"),
	      B(NODE(23), DST_GAIN, {double(NODE(20)), 0.001, 0}), B(NODE_SPECIAL, DSO_TASK_END),
	      // left open: never stepped, so nothing writes to the stream
	      B(NODE_SPECIAL, DSO_TASK_START, {2}), B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(20)), 1}), END});
	discrete_sched_run(discrete_sched(static_cast<discrete_info *>(d->token)), 96000);
	EXPECT_EQ(discrete_sound_r(d, NODE(22)), 0);
	EXPECT_EQ(discrete_sound_r(d, NODE(23)), 96); // 96001 steps of the counter
	run.reset();

	// nine outputs of one group-0 task read from group 1
	list = {B(NODE_SPECIAL, DSO_TASK_START, {0})};
	for (int i = 0; i < 9; i++)
		list.push_back(B(NODE(10 + i), DST_GAIN, {1, 1, double(i)}));
	list.push_back(B(NODE_SPECIAL, DSO_TASK_END));
	list.push_back(B(NODE_SPECIAL, DSO_TASK_START, {1}));
	for (int i = 0; i < 9; i++)
		list.push_back(B(NODE(30 + i), DST_GAIN, {double(NODE(10 + i)), 1, 0}));
	list.push_back(OUT1);
	list.push_back(B(NODE(1), DST_GAIN, {double(NODE(30)), 1, 0}));
	list.push_back(B(NODE_SPECIAL, DSO_TASK_END));
	list.push_back(END);
	EXPECT_EQ(fatal(list), "dso_task_start - Number of maximum buffered nodes exceeded");
	run.reset();
	EXPECT_EQ(fatal({B(NODE(1), DSS_CONSTANT, {1}), B(NODE_SPECIAL, DSO_TASK_START, {-1}), OUT1,
	                 B(NODE_SPECIAL, DSO_TASK_END), END}),
	          "discrete_dso_task: illegal task_group -1");
}

// One node fed static inputs, read through a DSO_OUTPUT with gain 1000.
TEST_F(discrete_fixture, MathAndLogicRows)
{
	static const discrete_comp_adder_table resistors = {1, 0, 2, {1000, 1000}};
	expect_rows({
		{DST_ADDER, {1, 1, 2, 3, 4}, nullptr, 10000},
		{DST_ADDER, {0, 1, 2, 3, 4}, nullptr, 0},
		{DST_CLAMP, {5, 0, 3}, nullptr, 3000},
		{DST_CLAMP, {3.5, 4, 3}, nullptr, 4000},
		{DST_DIVIDE, {1, 3, 2}, nullptr, 1500},
		{DST_DIVIDE, {1, 3, 0}, nullptr, INT32_MAX}, // the largest double, clamped
		{DST_LOGIC_INV, {0}, nullptr, 1000},
		{DST_LOGIC_AND, {1, 1, 1, 0}, nullptr, 0},
		{DST_LOGIC_NAND, {1, 1, 1, 0}, nullptr, 1000},
		{DST_LOGIC_OR, {0, 0, 2, 0}, nullptr, 1000},
		{DST_LOGIC_NOR, {0, 0, 0, 0}, nullptr, 1000},
		{DST_TRANSFORM, {2, 3, 4}, "01*2+", 10000},
		{DST_TRANSFORM, {2, 3}, "01>", 0},
		{DST_TRANSFORM, {-3}, "0P*", 9000},
		{DST_TRANSFORM, {6, 3}, "01&", 2000},
		{DST_COMP_ADDER, {3}, &resistors, 500000},
		{DST_COMP_ADDER, {1}, &resistors, 1000000},
		{DST_COMP_ADDER, {7}, &resistors, 500000}, // the select is masked
	}, 1000);
	discrete_block blank = B(NODE(1), DST_TRANSFORM, {1, 2});
	blank.custom = "0 1+";
	EXPECT_EQ(fatal({blank, OUT1, END}), "dst_transform_step - Invalid function type/variable passed: 0 1+");
	run.reset();
	blank.custom = "+";
	EXPECT_EQ(fatal({blank, OUT1, END}), "dst_transform_step - Stack out of range in expression: +");
	run.reset();
	static const discrete_comp_adder_table long_table = {0, 0, 9, {}};
	discrete_block adder = B(NODE(1), DST_COMP_ADDER, {0});
	adder.custom = &long_table;
	EXPECT_EQ(fatal({adder, OUT1, END}), "dst_comp_adder - Invalid length on NODE_01");
}

TEST_F(discrete_fixture, Mixer)
{
	// 5 V and 0 V through 10k each, no r_f, gain 1: 2.5 V
	static const discrete_mixer_desc plain = {0, {10000, 10000}, {}, {}, 0, 0, 0, 0, 0, 1};
	discrete_block m = B(NODE(1), DST_MIXER, {1, 5, 0});
	m.custom = &plain;
	boot({m, B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), 1000}), END});
	EXPECT_EQ(samples(2), std::vector<int>(2, 2500));
	run.reset();
	// a capacitor behind a node-driven resistor charges from the first step
	// after a reset: the coupled input decays toward 0
	static const discrete_mixer_desc coupled = {0, {10000, 10000}, {NODE(2), 0}, {1e-6, 0}, 0, 0, 0, 0, 0, 1};
	m.custom = &coupled;
	boot({B(NODE(2), DSS_CONSTANT, {1000}), m, B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), 1000}), END});
	const std::vector<int> out = samples(2000);
	EXPECT_LT(out[1999], out[0] / 10) << out[0];
	// and again after a machine reset, with the node value unchanged
	run->tm.reset();
	run->take(d);
	const std::vector<int> again = samples(2000);
	EXPECT_EQ(again[0], out[0]);
	EXPECT_LT(again[1999], again[0] / 10) << again[0];
	run.reset();
	discrete_block wide = B(NODE(1), DST_MIXER, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
	wide.custom = &plain;
	EXPECT_EQ(fatal({wide, OUT1, END}), "dst_mixer - Invalid number of inputs on NODE_01");
}

TEST_F(discrete_fixture, Logs)
{
	temp_dir dir("discrete");
	char old[4096];
	ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
	ASSERT_EQ(chdir(dir.path().c_str()), 0);
	// the second CSV log's name is taken by a directory: that log is skipped
	ASSERT_EQ(mkdir("discrete_discrete_1.csv", 0755), 0);
	discrete_block csv = B(NODE_SPECIAL, DSO_CSVLOG, {double(NODE(1)), double(NODE(2))});
	boot({B(NODE(1), DSS_CONSTANT, {1}), B(NODE(2), DSS_CONSTANT, {-2.5}), csv, csv,
	      B(NODE_SPECIAL, DSO_WAVELOG, {double(NODE(1)), 40000}), B(NODE_SPECIAL, DSO_WAVELOG, {double(NODE(1))}), OUT1,
	      END});
	samples(3);
	run.reset();
	ASSERT_EQ(chdir(old), 0);
	const std::string text = read_file(dir / "discrete_discrete_0.csv");
	EXPECT_EQ(text.substr(0, text.find("2, ")),
	          "\"VOXA Discrete System Node Log\"\n\"Log Version\", 1.0\n\"Sample Rate\", 48000\n\n"
	          "\"Sample\", \"NODE_ 1\", \"NODE_ 2\"\n1, 1.000000, -2.500000\n");
	const std::string wav = read_file(dir / "discrete_discrete_0.wav");
	ASSERT_GT(wav.size(), size_t(46));
	EXPECT_EQ(int16_t(uint8_t(wav[44]) | uint8_t(wav[45]) << 8), 32767);
	// one input: skipped, no file
	EXPECT_FALSE(file_exists(dir / "discrete_discrete_1.wav"));
	const std::string check = "python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
	                          "sys.exit(0 if w.getnchannels()==1 and w.getframerate()==48000 and w.getnframes()>=3 else 1)\" " +
	                          (dir / "discrete_discrete_0.wav");
	EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(discrete_fixture, ProfilingReport)
{
	ASSERT_EQ(setenv("DISCRETE_PROFILING", "1", 1), 0);
	const std::vector<discrete_block> list = {B(NODE(1), DSS_INPUT_DATA, {1, 0, 3}),
	                                          B(NODE(2), DST_GAIN, {double(NODE(1)), 2, 0}), OUT1, END};
	// stopped before any update: every figure 0, nothing divided by 0
	boot(list);
	unsetenv("DISCRETE_PROFILING");
	testing::internal::CaptureStdout();
	run.reset();
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "Total Samples  :                0\nTreshold (mean):                0\n"
	          "Task(0):     0.00            0.00\nAverage samples/stream_update:     0.00\n");
	// the level stays on for devices started later
	boot(list);
	samples(960);
	testing::internal::CaptureStdout();
	run.reset();
	discrete_profiling = 0;
	const std::string report = testing::internal::GetCapturedStdout();
	EXPECT_EQ(report.rfind("Total Samples  :              960\nTreshold (mean): ", 0), 0u) << report;
	EXPECT_NE(report.find("\nTask(0):   100.00 "), std::string::npos) << report;
	EXPECT_NE(report.find("\nAverage samples/stream_update:   480.00\n"), std::string::npos) << report;
}

TEST_F(discrete_fixture, PulseBufferAndStreamInputs)
{
	// a pulse shows gain and offset at once, then the raw value for a sample
	boot({B(NODE(1), DSS_INPUT_PULSE, {10, 2, 0}), OUT1, END});
	EXPECT_EQ(samples(2), std::vector<int>({0, 0}));
	discrete_sound_w(d, NODE(1), 5);
	EXPECT_EQ(discrete_sound_r(d, NODE(1)), 12);
	EXPECT_EQ(samples(3), std::vector<int>({1, 0, 0}));
	run.reset();

	// a buffer input's write lands on the sample of its time, though the
	// device's stream is behind
	boot({B(NODE(1), DSS_INPUT_BUFFER, {0, 2, 1}), OUT1, END});
	EXPECT_EQ(samples(4), std::vector<int>(4, 1));
	const attotime period = stream_sample_period(stream_nth_of_device(d, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 10)), run->stop);
	discrete_sound_w(d, NODE(1), 7);
	std::vector<int> expected(10, 1);
	expected.resize(20, 15);
	EXPECT_EQ(one_update(10), expected);
	run.reset();

	// a stream input reads another device's output
	source_list[0] = B(NODE(1), DSS_INPUT_DATA, {1, 0, 0});
	source_list[1] = OUT1;
	source_list[2] = END;
	boot({B(NODE(1), DSS_INPUT_STREAM, {0, 2, 1}), OUT1, END}, discrete_pair_config);
	running_device *source = device("source");
	stream_set_input(stream_nth_of_device(d, 0), 0, stream_nth_of_device(source, 0), 0, 1.0f);
	EXPECT_EQ(discrete_sound_r(d, NODE(1)), 0); // before the first update
	discrete_sound_w(source, NODE(1), 5);
	EXPECT_EQ(samples(3), std::vector<int>(3, 11));
	run.reset();
	EXPECT_EQ(fatal({B(NODE(1), DSS_INPUT_STREAM, {1, 1, 0}), OUT1, END}),
	          "discrete_start - NODE_01 reads non existent stream input 1");
}

TEST_F(discrete_fixture, Adjustment)
{
	prepare = [](running_machine *machine) {
		input_port_init(machine, INPUT_PORTS_NAME(discrete_ports));
		input_port_load_config(machine, CONFIG_PASS_FINAL, nullptr);
	};
	const struct
	{
		double min, max, log;
		const char *port;
		int out; // x 1000
	} cases[] = {
		{0, 100, 0, "P255", 100000}, {0, 100, 0, "P51", 20000},   {10, 1000, 1, "P0", 10000},
		{10, 1000, 1, "P255", 1000000}, {10, 1000, 1, "P128", 100907}, // 10^(1 + 2 x 128/255)
		{0, 100, 1, "P0", 1000},                                     // MIN 0 counts as 1
	};
	for (const auto &c : cases)
	{
		boot({B(NODE(1), DSS_ADJUSTMENT, {c.min, c.max, c.log, 0, 0, 255}, c.port),
		      B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(1)), 1000}), END});
		EXPECT_EQ(samples(2), std::vector<int>(2, c.out)) << c.port << " " << c.log;
		run.reset();
	}
	EXPECT_EQ(fatal({B(NODE(12), DSS_ADJUSTMENT, {0, 1, 0, 0, 0, 255}, "NOPE"),
	                 B(NODE_SPECIAL, DSO_OUTPUT, {double(NODE(12)), 1}), END}),
	          "DISCRETE_ADJUSTMENT - NODE_12 has invalid tag");
}

} // anonymous namespace
