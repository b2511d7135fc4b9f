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
