// The timer and VCO chips of the discrete-circuit simulator: the 555
// forms, the 566 and the LS624 and LS629.
#include "discretetest.h"
#include "psgtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct discrete_555 : discrete_fixture
{};

const double N10 = NODE(10);

const discrete_555_desc level_out = { 0, 5, -1, -1 };
const discrete_555_desc cap_out = { 1, 5, -1, -1 };
const discrete_555_desc ac_level_out = { 0x10, 5, -1, -1 };
const discrete_555_desc energy_count = { 0x44, 5, -1, -1 }; // energy output, count trigger


// 1 k, 10 k, 0.1 uF at 5 V: 1.44 / ((R1 + 2 R2) C). The AC level output
// swings around 0, so its rising edges are zero crossings; the WAV log of
// the same output goes through sox.
TEST_F(discrete_555, AstableRunsAtItsFrequency)
{
	const double want = 1.44 / ((1000 + 2 * 10000) * 1e-7);
	temp_dir dir("discrete555");
	const std::vector<int> out =
	    samples_logged(B(NODE(1), DSD_555_ASTBL, { 1, 1000, 10000, 1e-7, -1 }, &ac_level_out), dir, 48000, 8000);
	EXPECT_NEAR(rising_edges(out), want, want * 0.02);
	REQUIRE_OUTSIDE_TOOL("sox --version", "sox");
	EXPECT_NEAR(sox_file_frequency(dir / "discrete_discrete_0.wav"), want, want * 0.02);
}

// 100 ohm, 400 ohm, 0.2 uF at 1 kHz: a period of 0.12 ms, two or more
// transitions in most samples. The level output then shows the inverse of
// the state the sample started in (the state of the previous sample's end).
TEST_F(discrete_555, AstableFasterThanTheSampleRate)
{
	const discrete_555_desc logic_x = { 5, 5, -1, -1 }, falls = { 2, 5, -1, -1 }, rises = { 3, 5, -1, -1 };
	const std::vector<double> in = { 1, 100, 400, 2e-7, -1 };
	const size_t n = 40;
	const std::vector<double> level = run_edge({ "level", DSD_555_ASTBL, in, &level_out, {}, true }, n);
	const std::vector<double> state = run_edge({ "state", DSD_555_ASTBL, in, &logic_x, {}, true }, n);
	const std::vector<double> f = run_edge({ "falls", DSD_555_ASTBL, in, &falls, {}, true }, n);
	const std::vector<double> r = run_edge({ "rises", DSD_555_ASTBL, in, &rises, {}, true }, n);
	int even = 0, pulses = 0;
	for (size_t i = 1; i < n; i++)
	{
		const int count = int(f[i] + r[i]);
		if (count < 2)
			continue;
		const int start = int(std::floor(state[i - 1]));
		EXPECT_NEAR(level[i], start ? 0 : 3.8, 1e-5) << i;
		even += count % 2 == 0;
		pulses++;
	}
	EXPECT_GT(pulses, int(n) / 2);
	EXPECT_GT(even, 0); // samples where the end state alone would give the other level
}

TEST_F(discrete_555, AstableFreezesOnALowControlVoltage)
{
	std::vector<std::vector<int>> writes(20, { 3 });
	writes.resize(30, { 0 });
	const std::vector<double> out =
	    run_edge({ "ctrl", DSD_555_ASTBL, { 1, 1000, 10000, 1e-7, N10 }, &cap_out, {}, false, { 3 }, writes }, 30);
	EXPECT_NE(out[18], out[19]);
	for (size_t i = 20; i < 30; i++)
		EXPECT_EQ(out[i], out[19]) << i;
}

// A control voltage of 0 puts threshold and trigger at 0 V: each crossing
// takes the whole time left and leads to the next at once. The sample
// ends after the transition limit.
TEST_F(discrete_555, AstableWithCrossedThresholdsReturns)
{
	boot({ B(NODE(1), DSD_555_ASTBL, { 1, 1000, 10000, 1e-7, 0 }, &level_out), OUT1, END });
	samples(3);
	const std::string log = run->tm.log_text();
	const size_t at = log.find("transitions in one sample");
	EXPECT_NE(at, std::string::npos) << log;
	EXPECT_EQ(log.find("transitions in one sample", at + 1), std::string::npos) << "logged once";
}

// Trigger active while node 10 is 0, for 200 samples (4.2 RC): the
// capacitor charges past the threshold toward 5 V until the trigger goes.
TEST_F(discrete_555, MonostableChargesWhileTriggerHolds)
{
	std::vector<std::vector<int>> writes(200, { 0 });
	writes.resize(205, { 1 });
	const std::vector<double> out =
	    run_edge({ "mstbl", DSD_555_MSTBL, { 1, N10, 1000, 1e-6 }, &cap_out, {}, false, { 1 }, writes }, 205);
	EXPECT_NEAR(out[199], 5 * (1 - std::exp(-200 / 48000.0 / 1e-3)), 1e-3);
	EXPECT_EQ(out[200], 0);
	EXPECT_EQ(out[204], 0);
}

TEST_F(discrete_555, EdgeCases)
{
	std::vector<std::vector<int>> on_off(80, { 1 });
	on_off.resize(90, { 0 });
	edge_row hold = { "ls629 holds while disabled", DSD_LS629, { N10, 5, 5, 1e-6, 10000, 1 }, nullptr, {}, false,
	                  { 1 }, on_off };
	const std::vector<double> out = run_edge(hold, 90);
	EXPECT_EQ(out[79], 4.5);
	for (size_t i = 80; i < 90; i++)
		EXPECT_EQ(out[i], 4.5) << i;
	expect_edges({
		{ "ls629 type 0 never writes", DSD_LS629, { 1, 5, 5, 1e-6, 10000, 0 }, nullptr, { 0, 0, 0 } },
		{ "555 held in reset", DSD_555_ASTBL, { 0, 1000, 10000, 1e-7, -1 }, &cap_out, { 0, 0 } },
		// a count trigger while the output is high keeps the whole sample high
		{ "mstbl retriggered while high", DSD_555_MSTBL, { 1, N10, 1000, 1e-6 }, &energy_count,
		  { 3.8, 3.8, 3.8, 3.8 }, false, { 0 }, { { 1 }, { 1 }, { 1 }, { 0 } } },
	});
}

TEST_F(discrete_555, VcoRunsAtItsCurrentsFrequency)
{
	// 566 at 12 V: ramps of C x (4.888 - 2.58) V at (12 - 8 - 0.1) x 0.95 / R
	const double i = (12 - 8 - 0.1) * 0.95 / 10000;
	const double want = i / (2 * 1e-7 * (4.888 - 2.58));
	boot({ B(NODE(1), DSD_566, { 8, 10000, 1e-7, 12, 0, 12, 0x10 }), B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), 1000 }),
	       END });
	EXPECT_NEAR(rising_edges(samples(48000)), want, want * 0.01);
}

// Low-to-high transitions a second (output type 3, summed): the
// constant-current 555 charges 0.1 uF from 5 V / 3 to 10 V / 3 with
// (12 - 5) V / 10 k and drops at once; the VCO charges and discharges
// 10 nF at its 5e-5 factors.
TEST_F(discrete_555, CurrentDrivenTimersRunAtTheirRates)
{
	static const discrete_555_cc_desc cc = { 3, 5, 12, -1, 0 };
	static const discrete_555_vco1_desc vco = { 3, 10000, 10000, 10000, 5000, 1e-8, 5, 0, -1 };
	const double i_vco = (0.5 - 5000.0 / 15000) / (10000.0 * 5000 / 15000);
	const struct
	{
		int32_t type;
		std::vector<double> in;
		const void *custom;
		double want;
	} cases[] = {
		{ DSD_555_CC, { 1, 5, 10000, 1e-7, 0, 0, 0 }, &cc, 7e-4 / (1e-7 * 5 / 3) },
		{ DSD_555_VCO1, { 1, 0, -1 }, &vco, 1 / (2 * 1e-8 * 5 / 3 / i_vco) },
	};
	for (const auto &c : cases)
	{
		boot({ B(NODE(1), c.type, c.in, c.custom), OUT1, END });
		double rises = 0;
		for (int v : samples(48000))
			rises += v;
		run.reset();
		EXPECT_NEAR(rises, c.want, c.want * 0.01) << c.type;
	}
}

// LS624 at V_mod 2 V, V_rng 5 V, 1 uF: 10^(0.243264328 V_mod + k1 +
// k2 V_mod) Hz; output type 5 counts the rising edges.
TEST_F(discrete_555, Ls624RunsAtItsFittedFrequency)
{
	const double k1 = -0.912029404 * std::log10(1e-6) - 0.091695877 * 5 - 3.207072925, k2 = -0.014110946 * 5;
	const double want = std::pow(10.0, 0.243264328 * 2 + k1 + k2 * 2);
	boot({ B(NODE(1), DSD_LS624, { 2, 5, 1e-6, 5 }), OUT1, END });
	double rises = 0;
	for (int v : samples(48000))
		rises += v;
	EXPECT_NEAR(rises, want, 1);
}

// On a sample without a transition the x-time is the whole sample (1) in
// the astable, the running VCO, the 566 and the LS629, and 0 in the
// constant-current 555 and the stopped VCO. The checked samples lie well
// inside a half cycle; roughly, the 555 astable (686 Hz at 48 kHz) is set
// for samples 0-57, clear for 59-90 and set for 92-127; the VCO set for
// 0-31, clear for 33-47; the 566 clear for 0-62, set for 64-92, clear for
// 94-122; the LS629 low for 0-27, high for 29-84, low for 86-140.
TEST_F(discrete_555, QuietSamplesCountTheWholeSample)
{
	static const discrete_555_desc logic_x = { 5, 5, -1, -1 };
	static const discrete_555_cc_desc cc_logic_x = { 5, 5, 12, -1, 0 };
	static const discrete_555_vco1_desc vco_logic_x = { 5, 10000, 10000, 10000, 5000, 1e-8, 5, 0, -1 };
	const double _ = NAN;
	auto at = [&](std::initializer_list<std::pair<size_t, double>> points) {
		std::vector<double> v(111, _);
		for (const auto &p : points)
			v[p.first] = p.second;
		return v;
	};
	expect_edges({
		{ "555 astable, x + flip-flop", DSD_555_ASTBL, { 1, 1000, 10000, 1e-7, -1 }, &logic_x,
		  at({ { 5, 2 }, { 75, 1 }, { 110, 2 } }) },
		{ "555 VCO running, x + flip-flop", DSD_555_VCO1, { 1, 0, -1 }, &vco_logic_x, at({ { 5, 2 }, { 40, 1 } }) },
		{ "555 VCO in reset, flip-flop alone", DSD_555_VCO1, { 0, 0, -1 }, &vco_logic_x, at({ { 5, 0 }, { 40, 0 } }) },
		{ "555 constant current, flip-flop alone", DSD_555_CC, { 1, 5, 10000, 1e-7, 0, 0, 0 }, &cc_logic_x,
		  at({ { 5, 1 } }) },
		// square_low 4.5 V while clear, square_high 11 V while set, as the level output
		{ "566 energy square", DSD_566, { 8, 10000, 1e-7, 12, 0, 12, 1 }, nullptr,
		  at({ { 5, 4.5 }, { 75, 11 }, { 105, 4.5 } }) },
		{ "ls629 energy", DSD_LS629, { 1, 5, 5, 1e-6, 10000, 2 }, nullptr, at({ { 5, 0 }, { 60, 4.5 }, { 110, 0 } }) },
	});
}

TEST_F(discrete_555, SupplyErrorsOf566AreFatal)
{
	const struct
	{
		double v_pos, v_neg;
		const char *message;
	} cases[] = {
		{ 5, 5, "[v_neg >= v_pos] in NODE_1!\n" },
		{ 20, 0, "v_neg and/or v_pos out of range in NODE_1\n" },
		{ 12.5, 0, "Power should be integer in NODE_1\n" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(fatal({ B(NODE(1), DSD_566, { 8, 10000, 1e-7, c.v_pos, c.v_neg, 12, 0 }), OUT1, END }), c.message);
}

} // anonymous namespace
