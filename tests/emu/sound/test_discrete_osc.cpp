// The circuit oscillators of the discrete-circuit simulator.
#include "discretetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct discrete_osc : discrete_fixture
{};

// Logic input (worth 5 V) through 1 k against 1 k feedback, 1 uF: the
// capacitor charges from 0 toward 5 V, crosses 2 V after
// rc ln(5 / 3) = 0.26 ms and then settles at 2.5 V, above the 1 V fall
// threshold: the state stays 0.
TEST_F(discrete_osc, SchmittNorGateOutputsWhileTheStateIs0)
{
	static const discrete_schmitt_osc_desc nor = { 1000, 1000, 1e-6, 2, 1, 5, 0x06 };
	const std::vector<double> out = run_edge({ "nor", DSS_SCHMITT_OSC, { 0, 1, 3 }, &nor, {} }, 30);
	const int cross = int(std::ceil(500e-6 * std::log(5.0 / 3) * 48000)); // first sample past 2 V
	EXPECT_EQ(out[size_t(cross) - 2], 0);
	EXPECT_EQ(out[size_t(cross)], 3);
	EXPECT_EQ(out[29], 3);
}

// Norton oscillator 0x100: 0.5 mA up and down between thresholds set by
// r3 to r5; the square output toggles at the currents' rate.
TEST_F(discrete_osc, NortonOscillatorRunsAtItsCurrents)
{
	static const discrete_op_amp_osc_info osc = { 0x100 | 1, 10000, 5000, 100000, 400000, 200000, 0, 0, 0, 1e-7, 5.5 };
	boot({ B(NODE(1), DSS_OP_AMP_OSC, { 1, 0, 0 }, &osc), B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), 1000 }), END });
	const int rises = rising_edges(samples(48000));
	// v_out_high 5 V: i_down = 5 / 10 k, i_up = 4.5 / 5 k - i_down
	const double v = 5, th_low = (v / 200000 - 0.5 / 400000) * 100000 + 0.5;
	const double th_high = (v / 200000 + (v - 0.5) / 400000) * 100000 + 0.5;
	const double i_down = v / 10000, i_up = 4.5 / 5000 - i_down;
	const double want = 1 / (1e-7 * (th_high - th_low) * (1 / i_up + 1 / i_down));
	EXPECT_NEAR(rises, want, want * 0.01);
}

// Norton oscillator at 1 kHz with equal currents of 50 uA into 40 nF:
// the first rise from 0 to 4.125 V takes 3.3 ms, each half period 1 ms, so
// every transition falls 30 % into its sample, alone there.
TEST_F(discrete_osc, OpAmpOscillatorCarriesTheTransitionTime)
{
	static const discrete_op_amp_osc_info osc = { 0x100 | 3, 100000, 45000, 100000, 400000, 200000, 0, 0, 0, 4e-8, 5.5 };
	expect_edges({
		{ "x + state", DSS_OP_AMP_OSC, { 1, 0, 0 }, &osc, { 1, 1, 0.7, 1.7, 0.7 }, true, {}, {}, 0, 1e-5 },
	});
}

// Type 0x120 disabled charges whatever its state; past the upper threshold
// each sample stops there with state 1 and one low-to-high transition, and
// the capacitor goes on to v_out_high (5 V).
TEST_F(discrete_osc, OpAmpVcoDisabledChargesInReverse)
{
	static const discrete_op_amp_osc_info rises = { 0x120 | 5, 100000, 10000, 100000, 1000000, 200000, 0, 0, 0, 1e-7, 5.5 };
	static const discrete_op_amp_osc_info cap = { 0x120 | 0, 100000, 10000, 100000, 1000000, 200000, 0, 0, 0, 1e-7, 5.5 };
	const std::vector<double> count = run_edge({ "rises", DSS_OP_AMP_OSC, { 0, 5.5, 0 }, &rises, {} }, 120);
	const std::vector<double> v = run_edge({ "cap", DSS_OP_AMP_OSC, { 0, 5.5, 0 }, &cap, {} }, 120);
	EXPECT_EQ(count[20], 0);
	EXPECT_NEAR(v[20], 22 * 4.5e-4 / 1e-7 / 48000, 1e-5);
	for (size_t i = 40; i < 120; i++)
		EXPECT_EQ(count[i], 1) << i;
	EXPECT_EQ(v[119], 5);
}

// Options 0: the output starts at the amplitude, before any sample.
TEST_F(discrete_osc, SchmittOscillatorStartsAtItsAmplitude)
{
	static const discrete_schmitt_osc_desc plain = { 1000, 1000, 1e-6, 2, 1, 5, 0 };
	boot({ B(NODE(1), DSS_SCHMITT_OSC, { 1, 1, 3 }, &plain), OUT1, END });
	EXPECT_EQ(discrete_sound_r(d, uint32_t(NODE(1))), 3);
}

// 5 V gates: high above the 1 V input level, 0.1 V out from 4 V in.
const discrete_inverter_osc_desc gates = { 5, 0.1, 4.9, 1, 4, -1, 0 };

TEST_F(discrete_osc, InverterOscillatorGateReadsOutsideTheSupply)
{
	// the fitted transfer function at the top of the table
	const double l1 = std::log(-std::log(0.1 / 5)), l2 = std::log(-std::log(4.9 / 5));
	const double b = (l1 - l2) / std::log(4.0 / 1), a = std::exp(l1 - b * std::log(4.0 / 5));
	static discrete_inverter_osc_desc type3 = gates, type4 = gates;
	type3.options = 3;
	type4.options = 4;
	expect_edges({
		// type 3: v_i = min(enable, v_i + 0.7) = -1, below 0: the gate reads v_b
		{ "below 0", DSS_INVERTER_OSC, { -1, 0, 1000, 10000, 1e-7, 10000 }, &type3, { 5 } },
		// type 4: v_i = max(enable, v_i - 0.7) = 10, above v_b: the last entry
		{ "above v_b", DSS_INVERTER_OSC, { 10, 0, 1000, 10000, 1e-7, 10000 }, &type4, { 5 * std::exp(-a) }, false, {},
		  {}, 0, 1e-5 },
	});
	// type 2 outputs the first gate, type 0 the third: once the capacitor
	// has charged they differ
	static discrete_inverter_osc_desc type2 = gates;
	type2.options = 2;
	const std::vector<double> first = run_edge({ "type 2", DSS_INVERTER_OSC, { 1, 0, 1000, 10000, 1e-7, 0 }, &type2, {} }, 2);
	const std::vector<double> third = run_edge({ "type 0", DSS_INVERTER_OSC, { 1, 0, 1000, 10000, 1e-7, 0 }, &gates, {} }, 2);
	EXPECT_EQ(first[0], 5);
	EXPECT_LT(first[1], third[1] - 0.01);
}

TEST_F(discrete_osc, InverterOscillatorTypeAbove4IsFatal)
{
	static const discrete_inverter_osc_desc bad = { 5, 0.1, 4.9, 1, 4, -1, 5 };
	boot({ B(NODE(1), DSS_INVERTER_OSC, { 1, 0, 1000, 10000, 1e-7, 0 }, &bad), OUT1, END });
	try
	{
		samples(1);
		ADD_FAILURE() << "no error";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_EQ(std::string(e.text()), "DISCRETE_INVERTER_OSC - Wrong type on NODE_01");
	}
}

} // anonymous namespace
