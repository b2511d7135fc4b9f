// The signal sources of the discrete-circuit simulator: counters, the note
// divider, noise and the periodic waves.
#include "discretetest.h"
#include "psgtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct discrete_wave : discrete_fixture
{};

const double X = NAN;
const double N10 = NODE(10), N11 = NODE(11);

// Clock by count (2) from node 10 unless a row says otherwise.
const discrete_lfsr_desc lfsr_held = { DISC_CLK_BY_COUNT, 16, 5, 0, 1, DISC_LFSR_XOR, DISC_LFSR_XOR, DISC_LFSR_OR, 1,
                                       DISC_LFSR_FLAG_RESET_TYPE_H | DISC_LFSR_FLAG_OUTPUT_SR_SN1, 2 };

TEST_F(discrete_wave, EdgeCases)
{
	expect_edges({
		// square 50 %, 200 Hz at 1 kHz: phases 0.4 pi, 0.8 pi, ... after the reset step
		{ "square starts low", DSS_SQUAREWAVE, { 1, 200, 2, 50, 0, 0 }, nullptr, { -1, -1, 1, 1, X, -1 }, true },
		// off 2 ms, on 1 ms, shifted a twelfth: disabling freezes the phase
		{ "square2 freezes while disabled", DSS_SQUAREWAVE2, { N10, 2, 0.002, 0.001, 0, 0.00025 }, nullptr,
		  { 1, -1, 0, 0, -1, 1 }, true, { 1 }, { { 1 }, { 1 }, { 0 }, { 0 }, { 1 }, { 1 } } },
		// off + on = 0: the phase starts at 0 and the node stays at its low level
		{ "square2 without a period", DSS_SQUAREWAVE2, { 1, 2, 0, 0, 0, 0.5 }, nullptr, { -1, -1 }, true },
		{ "squarewfix starts its first period low", DSS_SQUAREWFIX, { 1, 230, 2, 50, 0, 0 }, nullptr,
		  { -1, 1, 1, -1, -1, 1, 1 }, true },
		{ "counter down from min wraps to max", DSS_COUNTER, { 1, 0, N10, 0, 15, 0, 0, DISC_CLK_BY_COUNT }, nullptr,
		  { 15, 14 }, false, { 0 }, { { 1 }, { 1 } } },
		{ "counter up from max wraps to min", DSS_COUNTER, { 1, 0, N10, 0, 15, 1, 15, DISC_CLK_BY_COUNT }, nullptr,
		  { 0 }, false, { 0 }, { { 1 } } },
		{ "counter takes 3 counts in one sample", DSS_COUNTER, { 1, 0, N10, 0, 15, 1, 5, DISC_CLK_BY_COUNT }, nullptr,
		  { 8, 8, 11 }, false, { 0 }, { { 3 }, { 0 }, { 3 } } },
		{ "7492 counter", DSS_COUNTER, { 1, 0, N10, DISC_CLK_ON_R_EDGE, 0, 1, 0, DISC_COUNTER_IS_7492 }, nullptr,
		  { 1, 1, 2, 2, 4, 4, 5, 5, 6, 6, 0 }, false, { 0 },
		  { { 1 }, { 0 }, { 1 }, { 0 }, { 1 }, { 0 }, { 1 }, { 0 }, { 1 }, { 0 }, { 1 } } },
		{ "rising-edge counter", DSS_COUNTER, { 1, 0, N10, 0, 15, 1, 0, DISC_CLK_ON_R_EDGE }, nullptr, { 1, 1, 1, 2 },
		  false, { 0 }, { { 1 }, { 1 }, { 0 }, { 1 } } },
		{ "falling-edge counter", DSS_COUNTER, { 1, 0, N10, 0, 15, 1, 0, DISC_CLK_ON_F_EDGE }, nullptr,
		  { 0, 1, 1, 1, 2 }, false, { 0 }, { { 1 }, { 0 }, { 0 }, { 2 }, { 0 } } },
		{ "counter held in reset loads init", DSS_COUNTER, { 1, N11, N10, 0, 15, 1, 7, DISC_CLK_BY_COUNT }, nullptr,
		  { 9, 7, 7 }, false, { 0, 0 }, { { 2, 0 }, { 2, 1 }, { 2, 1 } } },
		{ "note with data equal to max1 never counts", DSS_NOTE, { 1, N10, 3, 3, 5, DISC_CLK_BY_COUNT }, nullptr,
		  { 0, 0 }, false, { 0 }, { { 2 }, { 2 } } },
		{ "note carries into its second counter", DSS_NOTE, { 1, N10, 0, 1, 5, DISC_CLK_BY_COUNT }, nullptr,
		  { 1, 1, 2 }, false, { 0 }, { { 2 }, { 1 }, { 1 } } },
		// one shift (register 0x0b, output bit 2 clear), then held in reset:
		// the reset value 5 has bit 2 set; output[1] keeps 0x0b
		{ "lfsr held in reset", DSS_LFSR_NOISE, { 1, N10, N11, 2, 0, 0 }, &lfsr_held, { -1, 1, 1 }, false, { 0, 0 },
		  { { 0, 1 }, { 1, 0 }, { 1, 2 } } },
		{ "lfsr register output holds in reset", DSS_LFSR_NOISE, { 1, N10, N11, 2, 0, 0 }, &lfsr_held, { 11, 11, 11 },
		  false, { 0, 0 }, { { 0, 1 }, { 1, 0 }, { 1, 2 } }, 1 },
		{ "adsr outputs 0", DSS_ADSR, { 1, 2, 3 }, nullptr, { 0, 0 } },
		{ "disabled sine", DSS_SINEWAVE, { 0, 250, 2, 1, 0 }, nullptr, { 0, 0 }, true },
		// sine 250 Hz from 90 degrees: the reset step took pi/2
		{ "sine", DSS_SINEWAVE, { 1, 250, 2, 1, 90 }, nullptr, { 1, 0, 1, 2 }, true },
		{ "triangle", DSS_TRIANGLEWAVE, { 1, 250, 2, 0, 0 }, nullptr, { 0, 1, 0, -1 }, true },
		{ "falling sawtooth", DSS_SAWTOOTHWAVE, { 1, 200, 5, 0, 1, 0 }, nullptr, { 1.5, 0.5, -0.5, -1.5 }, true },
	});
}

TEST_F(discrete_wave, CounterMinAboveMaxIsFatal)
{
	EXPECT_EQ(fatal({ B(NODE(1), DSS_COUNTER, { 1, 0, 0, 9, 3, 1, 0, 0 }), OUT1, END }), "MAX < MIN in NODE_01");
}

// The whole 32-bit range: max - min + 1 is 2^32, and the count still
// wraps from max to min (output in thousands).
TEST_F(discrete_wave, CounterOverTheWholeRangeWraps)
{
	boot({ B(NODE(2), DSS_INPUT_DATA, { 1, 0, 0 }),
	       B(NODE(1), DSS_COUNTER, { 1, 0, double(NODE(2)), -3e9, 3e9, 1, 2147483647.0, DISC_CLK_BY_COUNT }),
	       B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), 1e-3 }), END });
	discrete_sound_w(d, NODE(2), 1);
	EXPECT_EQ(samples(1)[0], -2147483);
}

// A period of 1e-300 s would take 1e295 toggles to catch up with one
// sample; the transition limit ends the step.
TEST_F(discrete_wave, SquareWfixFarAboveTheSampleRateReturns)
{
	boot({ B(NODE(1), DSS_SQUAREWFIX, { 1, 1e300, 2, 50, 0, 0 }), OUT1, END });
	samples(2);
	EXPECT_NE(run->tm.log_text().find("transitions in one sample"), std::string::npos);
}

// 300 Hz noise at 1 kHz: the phase passes 2 pi every third or fourth step,
// and each value holds until then.
TEST_F(discrete_wave, NoiseHoldsEachValueForItsPeriod)
{
	const edge_row noise = { "noise", DSS_NOISE, { 1, 300, 2, 0 }, nullptr, {}, true };
	const std::vector<double> out = run_edge(noise, 12);
	EXPECT_EQ(out[0], 0);
	EXPECT_EQ(out[2], 0);
	EXPECT_NE(out[3], 0);
	EXPECT_EQ(out[3], out[4]);
	EXPECT_EQ(out[3], out[5]);
	EXPECT_NE(out[6], out[5]);
	for (double v : out)
		EXPECT_LE(std::fabs(v), 1.0);
}


// One second at 48 kHz; sox measures the WAV log of the same output.
TEST_F(discrete_wave, SquareWfixRunsAtItsFrequency)
{
	temp_dir dir("discretewave");
	const std::vector<int> out = samples_logged(B(NODE(1), DSS_SQUAREWFIX, { 1, 1000, 2, 50, 0, 0 }), dir, 48000, 10000);
	EXPECT_NEAR(rising_edges(out), 1000, 1);
	REQUIRE_OUTSIDE_TOOL("sox --version", "sox");
	EXPECT_NEAR(sox_file_frequency(dir / "discrete_discrete_0.wav"), 1000, 2);
}

} // anonymous namespace
