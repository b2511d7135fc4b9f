// The filters of the discrete-circuit simulator.
#include "discretetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Adds nothing to the shared fixture but gives these tests their suite name. They check filters
// sample by sample against hand-derived recurrences where the start-up matters, and by the final
// value alone where only the DC gain does.
struct discrete_filter : discrete_fixture
{};

const double N10 = NODE(10);
const double DT = 1.0 / 48000;

double rc(double r, double c)
{
	// The share of the remaining distance an RC stage covers in one 48 kHz sample: 1 k with 1 uF
	// gives 1 - exp(-1/48), about 0.0206.
	return 1.0 - std::exp(-DT / (r * c));
}

TEST_F(discrete_filter, EdgeCases)
{
	// four 1 uF capacitors through 40 ohm switches, R = 1 k, input 5 V
	const double a = 40.0 / (4 * 1000 + 40), b = 1000.0 / (4 * 1000 + 40);
	// Mask 15 closes all four switches. The first sample sees empty capacitors, so only the
	// divider counts: 5 x 40 / 4040 = 0.0495 V. Each capacitor then charges toward that through
	// its 40 ohms, and the second sample adds the four shares, weighted by b.
	const double out1 = 5 * a, cap1 = out1 * rc(40, 1e-6);
	// CR high-pass, 1 k, 1 uF, reference 1 V
	const double k = rc(1000, 1e-6);
	static const discrete_op_amp_filt_info vref_only = { 1000, 0, 0, 0, 1000, 1e-6, 0, 0, 2.5, 12, 0 };
	expect_edges({
		{ "filter1 band-pass has no coefficients", DST_FILTER1, { 1, 1, 100, 2 }, nullptr, { 0, 0, 0 } },
		{ "filter2 type 3 keeps zero b coefficients", DST_FILTER2, { 1, 1, 100, 0.5, 3 }, nullptr, { 0, 0, 0 } },
		{ "rcfilter_sw, four switches", DST_RCFILTER_SW, { 1, 5, 15, 1000, 1e-6, 1e-6, 1e-6, 1e-6 }, nullptr,
		  { out1, 5 * a + 4 * cap1 * b } },
		{ "rcfilter_sw, no switch passes the input", DST_RCFILTER_SW, { 1, 5, 0, 1000, 1e-6, 1e-6, 1e-6, 1e-6 },
		  nullptr, { 5, 5 } },
		{ "crfilter passes its input first", DST_CRFILTER, { 5, 1000, 1e-6, 1 }, nullptr,
		  { 5, 5 - 4 * k, 5 - 4 * k - (5 - 4 * k - 1) * k } },
		{ "rcfilter", DST_RCFILTER, { 5, 1000, 1e-6, 0 }, nullptr, { 5 * k, 5 * k + (5 - 5 * k) * k } },
		{ "rcfilter with a reference", DST_RCFILTER, { 5, 1000, 1e-6, 1 }, nullptr, { 5 * k + 1, NAN } },
		{ "op-amp filter type 0x40 keeps v_ref", DST_OP_AMP_FILT, { 1, 3, 0, 0x40 }, &vref_only, { 2.5, 2.5 } },
		{ "rcfiltern outputs 0", DST_RCFILTERN, { 1, 5 }, nullptr, { 0, 0 } },
	});
}

// A disabled filter feeds zeros but rings out what it held.
TEST_F(discrete_filter, DisabledFilterRingsOut)
{
	// Bilinear transform with the cutoff prewarped: tan moves t from 2 pi x 1000 = 6283 to about
	// 6292, so that the digital filter's corner lands on 1 kHz.
	const double w = 2 * 48000.0, t = std::tan(M_PI * 1000 / 48000) * w;
	// The recurrence is y = -a1 x y1 + b x (x + x1). Since 1 + a1 equals 2b, a constant input
	// settles at gain 1.
	const double a1 = (t - w) / (w + t), b = t / (w + t);
	const double y1 = b * 5, y2 = -a1 * y1 + b * 5 + b * 5;
	const double y3 = -a1 * y2 + b * 5; // x1 = 5 from the last enabled sample
	expect_edges({
		{ "filter1", DST_FILTER1, { N10, 5, 1000, 0 }, nullptr, { y1, y2, y3, -a1 * y3 }, false, { 1 },
		  { { 1 }, { 1 }, { 0 }, { 0 } } },
	});
	const std::vector<double> f2 =
	    run_edge({ "filter2", DST_FILTER2, { N10, 5, 1000, 0.7, 0 }, nullptr, {}, false, { 1 }, { { 1 }, { 1 }, { 0 }, { 0 } } }, 6);
	EXPECT_GT(f2[1], f2[0]);
	EXPECT_NE(f2[3], 0);
	// The input has been zero since index 2, so a two-sample input history is empty by index 4;
	// what remains here comes from past outputs.
	EXPECT_NE(f2[5], 0);
}

// 100 ms of a constant input: each filter ends at its DC gain.
TEST_F(discrete_filter, FiltersSettleAtTheirDcGain)
{
	static const discrete_op_amp_filt_info sk = { 10000, 10000, 0, 0, 0, 1e-8, 1e-8, 0, 0, 0, 0 };
	static const discrete_op_amp_filt_info inverting = { 10000, 0, 0, 0, 20000, 1e-8, 0, 0, 2.5, 12, 0 };
	// Differs from the record above only in v_n, so a result of -1 can't be confused with a clamp
	// at 0.
	static const discrete_op_amp_filt_info clamped = { 10000, 0, 0, 0, 20000, 1e-8, 0, 0, 2.5, 12, -1 };
	const struct
	{
		const char *what;
		int32_t type;
		std::vector<double> in;
		const void *custom;
		double want;
	} cases[] = {
		{ "filter1 low-pass", DST_FILTER1, { 1, 2, 1000, 0 }, nullptr, 2 },
		{ "filter1 high-pass", DST_FILTER1, { 1, 2, 1000, 1 }, nullptr, 0 },
		{ "filter2 low-pass", DST_FILTER2, { 1, 2, 1000, 0.7, 0 }, nullptr, 2 },
		{ "filter2 band-pass", DST_FILTER2, { 1, 2, 1000, 0.7, 2 }, nullptr, 0 },
		{ "sallen-key", DST_SALLEN_KEY, { 1, 2, 1 }, &sk, 2 },
		// -rF / r1 x (3 - 2.5) + 2.5
		{ "op-amp low-pass", DST_OP_AMP_FILT, { 1, 3, 0, 0x00 }, &inverting, 1.5 },
		// -2 x (0 - 2.5) + 2.5 = 7.5
		{ "op-amp low-pass, other side", DST_OP_AMP_FILT, { 1, 0, 0, 0x00 }, &inverting, 7.5 },
		// -2 x (5 - 2.5) + 2.5 = -2.5, clamped at v_n
		{ "op-amp low-pass clamps at v_n", DST_OP_AMP_FILT, { 1, 5, 0, 0x00 }, &clamped, -1 },
		{ "op-amp high-pass", DST_OP_AMP_FILT, { 1, 3, 0, 0x10 }, &inverting, 2.5 },
	};
	for (const auto &c : cases)
	{
		const std::vector<double> out = run_edge({ c.what, c.type, c.in, c.custom, {} }, 4800);
		// Only the last of the 4800 samples is compared, so the path taken to the final value is
		// not checked here.
		EXPECT_NEAR(out.back(), c.want, 1e-4) << c.what;
	}
}

TEST_F(discrete_filter, SallenKeyTypeOtherThan1IsFatal)
{
	// A complete record, which leaves the type, 2, as the reason for the failure.
	static const discrete_op_amp_filt_info sk = { 1000, 1000, 0, 0, 0, 1e-6, 1e-6, 0, 0, 0, 0 };
	EXPECT_EQ(fatal({ B(NODE(1), DST_SALLEN_KEY, { 1, 1, 2 }, &sk), OUT1, END }), "Unknown sallen key filter type");
}

} // anonymous namespace
