// The RC networks of the discrete-circuit simulator.
#include "discretetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct discrete_rc : discrete_fixture
{};

const double N10 = NODE(10), N11 = NODE(11);
const double DT = 1.0 / 48000;

double rc(double r, double c)
{
	return 1.0 - std::exp(-DT / (r * c));
}

// An RC integrator takes R1-R3, C and its supply at reset: a node that
// changes them later changes nothing.
TEST_F(discrete_rc, RcIntegrateTakesItsResistorsAndSupplyAtReset)
{
	for (int type = 0; type < 3; type++)
	{
		const edge_row fixed{ "fixed", DST_RCINTEGRATE, { 3, 100, 100, 100, 1e-5, 5, double(type) }, nullptr, {} };
		const edge_row moved{ "moved", DST_RCINTEGRATE, { 3, N10, 100, 100, 1e-5, N11, double(type) }, nullptr, {},
		                      false, { 100, 5 }, { { 100, 5 }, { 100, 5 }, { 200, 9 } } };
		const std::vector<double> a = run_edge(fixed, 8), b = run_edge(moved, 8);
		for (size_t i = 0; i < a.size(); i++)
			EXPECT_DOUBLE_EQ(a[i], b[i]) << "type " << type << ", sample " << i;
	}
}

TEST_F(discrete_rc, EdgeCases)
{
	// RC circuit 1, R = 1 k, C = 1 uF: input 1 charges toward 5 V through
	// 270 ohm; input 2 alone discharges through R + 270
	const double r = 1270, e1 = rc(270, 1e-6), e2 = rc(r, 1e-6), drop = r / (r + 270);
	const double c1 = 5 * e1, c2 = c1 + (5 - c1) * e1;
	// RCDISC_MOD with R1 + R2 = 0 and R4 = 1: r_a = 1 ohm halves the divider
	// RCDISC2N: 1 / (2 pi RC) through the bilinear low-pass
	const double w = 2 * 48000.0, t = std::tan(M_PI / (2 * M_PI * 1e-3) / 48000) * w, rc2n_b0 = t / (w + t);
	const double mod_cap = 5 * (1 - std::exp(-DT / (2 * 1e-6)));
	expect_edges({
		{ "rc_circuit_1", DST_RC_CIRCUIT_1, { N10, N11, 1000, 1e-6 }, nullptr, { 0, 0, c2 * (1 - e2) * drop }, false,
		  { 0, 0 }, { { 1, 0 }, { 1, 0 }, { 0, 1 } } },
		{ "rcdisc", DST_RCDISC, { 1, 5, 1000, 1e-6 }, nullptr,
		  { 0, 5, 5 * std::exp(-DT / 1e-3), 5 * std::exp(-2 * DT / 1e-3) } },
		{ "rcdisc disabled holds, then restarts", DST_RCDISC, { N10, 5, 1000, 1e-6 }, nullptr, { 0, 5, 5, 0, 5 }, false,
		  { 0 }, { { 1 }, { 1 }, { 0 }, { 1 }, { 1 } } },
		{ "rcdisc4 with v_p below 3", DST_RCDISC4, { N10, 1, 1000, 1000, 1000, 1e-6, 2.9, 1 }, nullptr, { 0, 0, 0 },
		  false, { 0 }, { { 0 }, { 1 }, { 1 } } },
		{ "rcdisc5 charges while disabled", DST_RCDISC5, { N10, N11, 1000, 1e-6 }, nullptr, { 0, 4.3 }, false, { 0, 0 },
		  { { 0, 5 }, { 1, 5 } } },
		{ "rcdisc_mod with r_a of 1 ohm", DST_RCDISC_MOD, { 0, 0, 0, 0, 1000, 1, 1e-6, 5 }, nullptr,
		  { (5 - mod_cap) * 0.5 } },
		{ "rcintegrate type 3", DST_RCINTEGRATE, { 3, 1000, 1000, 1000, 1e-6, 5, 3 }, nullptr, { 0, 0 } },
		{ "rcdisc2 from input 0", DST_RCDISC2, { 0, 5, 1000, 2, 1000, 1e-6 }, nullptr, { 5 * rc(1000, 1e-6) } },
		{ "rcdisc3 charges through R1", DST_RCDISC3, { 1, 5, 1000, 1000, 1e-6, 0.5 }, nullptr,
		  { 5 * rc(1000, 1e-6) } },
		{ "rcdisc2n first-order low-pass", DST_RCDISC2N, { 0, 5, 1000, 0, 1000, 1e-6 }, nullptr, { rc2n_b0 * 5 } },
		{ "rcdiscn passes rising edges only", DST_RCDISCN, { 1, N10 }, nullptr, { 3, 0, 0, 4 }, false, { 0 },
		  { { 3 }, { 3 }, { 2 }, { 4 } } },
	});
}

} // anonymous namespace
