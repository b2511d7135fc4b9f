// The analogue nodes of the discrete-circuit simulator: the DAC, the diode
// mixer, the integrators and the Norton op-amp stage, one-shot and VCA.
#include "discretetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct discrete_op : discrete_fixture
{};

constexpr double MICRO = 1e6; // output gain: node volts as microvolts

const discrete_block OUT_UV = B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), MICRO });

double rc(double r, double c, double rate = 48000)
{
	return 1.0 - std::exp(-1.0 / rate / (r * c));
}

TEST_F(discrete_op, DacR1)
{
	static const discrete_dac_r1_desc ladder = { 4, { 180, 180, 180, 180 }, 5.0, 1000, 0, 0 };
	const double r_total = 1.0 / (4 / 180.0 + 1 / 1000.0);
	// data in node 2 (gain, offset, initial), then a write of each value
	const struct
	{
		double gain, offset;
		std::vector<int> writes;
		double v;
	} cases[] = {
		{ 1, 0, { 0 }, 5 / 1000.0 * r_total },
		{ 1, 0, { 15 }, (5 / 1000.0 + 4 * 3.4 / 180) * r_total },
		{ 1, 0, { 5 }, (5 / 1000.0 + 2 * 3.4 / 180) * r_total },
		{ 1, 0, { 16 }, 5 / 1000.0 * r_total }, // bits above the ladder are ignored
		// a bit turning on a quarter into the sample gives a quarter of its current
		{ 1.25, 0, { 1 }, (5 / 1000.0 + 3.4 / 180 * 0.25) * r_total },
		// turning off there gives the other three quarters
		{ 1, 0.25, { 1, 0 }, (5 / 1000.0 + 3.4 / 180 * 0.75) * r_total },
		{ 1, 0.25, { 1, 1 }, (5 / 1000.0 + 3.4 / 180) * r_total },
	};
	for (const auto &c : cases)
	{
		boot({ B(NODE(2), DSS_INPUT_DATA, { c.gain, c.offset, 0 }),
		       B(NODE(1), DST_DAC_R1, { double(NODE(2)), 3.4 }, &ladder), OUT_UV, END });
		int last = 0;
		for (int w : c.writes)
		{
			discrete_sound_w(d, NODE(2), uint8_t(w));
			last = samples(1)[0];
		}
		EXPECT_NEAR(last, c.v * MICRO, 1) << c.gain << " " << c.offset << " " << c.writes.back();
		run.reset();
	}
	// the filter moves toward the ladder's voltage by its RC factor a sample
	static const discrete_dac_r1_desc filtered = { 1, { 1000 }, 0, 0, 0, 1e-6 };
	boot({ B(NODE(1), DST_DAC_R1, { 1, 5 }, &filtered), OUT_UV, END });
	const std::vector<int> out = samples(2);
	const double k = rc(1000, 1e-6);
	EXPECT_NEAR(out[0], 5 * k * MICRO, 1);
	EXPECT_NEAR(out[1], (5 * k + (5 - 5 * k) * k) * MICRO, 1);
	run.reset();
	static const discrete_dac_r1_desc too_long = { 9, {}, 0, 0, 0, 0 };
	EXPECT_EQ(fatal({ B(NODE(1), DST_DAC_R1, { 1, 5 }, &too_long), OUT1, END }),
	          "dst_dac_r1 - Invalid ladder length on NODE_01");
}

TEST_F(discrete_op, DiodeMix)
{
	static const double junctions[] = { 1.0, 0.2 };
	const struct
	{
		std::vector<double> in;
		const double *custom;
		double v;
	} cases[] = {
		{ { 3, 5 }, nullptr, 4.5 },
		{ { 0.2, 0.4 }, nullptr, 0 },
		{ { 3, 2 }, junctions, 2 },
		{ { -4 }, nullptr, 0 },
		{ { 1, 2, 3, 4, 5, 6, 7, 8 }, nullptr, 7.5 },
	};
	for (const auto &c : cases)
		EXPECT_NEAR(probe(DST_DIODE_MIX, c.in, c.custom, MICRO), c.v * MICRO, 1) << c.in[0];
	EXPECT_EQ(fatal({ B(NODE(1), DST_DIODE_MIX, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }), OUT1, END }),
	          "dst_diode_mix - Invalid number of inputs on NODE_01");
}

TEST_F(discrete_op, IntegrateOpAmp)
{
	// change = (5 - 5 x 1k / 2k) / 1k / 48000 / 1 uF a sample; top 12 - 1.5
	static const discrete_integrate_desc op = { 0, 1000, 1000, 1000, 1e-6, 5, 12, 0, 0, 0 };
	const double change = 2.5 / 1000 / 48000 / 1e-6;
	boot({ B(NODE(2), DSS_INPUT_LOGIC, { 1, 0, 1 }), B(NODE(1), DST_INTEGRATE, { double(NODE(2)), 0 }, &op), OUT_UV,
	       END });
	EXPECT_EQ(samples(3), std::vector<int>(3, 10500000));
	discrete_sound_w(d, NODE(2), 0);
	const std::vector<int> fall = samples(300);
	for (int k : { 0, 1, 100 })
		EXPECT_NEAR(fall[size_t(k)], (10.5 - (k + 1) * change) * MICRO, 2) << k;
	EXPECT_EQ(fall[299], 0);
	run.reset();

	// Norton: TRG0 through r2 charges, v_in - 0.5 through r1 discharges
	static const discrete_integrate_desc norton = { 0x100, 100000, 10000, 0, 1e-6, 5, 12, 0, 0, 0 };
	boot({ B(NODE(1), DST_INTEGRATE, { 8.5, 0 }, &norton), OUT_UV, END });
	const double rise = (8.0 / 10000 - 4.5 / 100000) / 48000 / 1e-6;
	const std::vector<int> up = samples(48000);
	EXPECT_NEAR(up[0], rise * MICRO, 1);
	EXPECT_NEAR(up[9], 10 * rise * MICRO, 2);
	EXPECT_EQ(up.back(), 11500000); // stops at v_p - 0.5
}

// The switched Norton integrator: only f1's path (v_in - 0.5 through r2)
// is open to a code under test; f0 and f2 are code 5, never on without TRG2.
TEST_F(discrete_op, IntegrateFunctionCodes)
{
	const double one_step = 4.5 / 10000 / 48000 / 1e-6;
	const struct
	{
		double code, trg0, trg1;
		bool on;
	} cases[] = {
		{ 0, 0, 0, true }, { 1, 1, 0, true },  { 1, 0, 1, false },   { 2, 0, 0, true },  { 2, 1, 0, false },
		{ 3, 0, 1, true }, { 3, 1, 0, false }, { 4, 1, 0, true },    { 4, 0, 1, false }, { 5, 1, 1, false },
		{ 6, 0, 0, true }, { 7, 1, 1, true },  { 7, 1, 0, false },   { 8, 1, 0, true },  { 8, 1, 1, false },
		{ 9, 0, 0, true }, { -1, 0, 0, true }, { 1, 0.9, 0, false }, // triggers are truncated
	};
	for (const auto &c : cases)
	{
		const discrete_integrate_desc desc = { 0x110, 10000, 10000, 10000, 1e-6, 5, 12, 5, c.code, 5 };
		EXPECT_NEAR(probe(DST_INTEGRATE, { c.trg0, c.trg1 }, &desc, MICRO), c.on ? one_step * MICRO : 0, 1)
			<< c.code << " " << c.trg0 << " " << c.trg1;
	}
	// the integrator and the Norton nodes need their record
	const struct
	{
		int32_t type;
		const char *name;
	} needy[] = { { DST_INTEGRATE, "DST_INTEGRATE" },
		          { DST_OP_AMP, "DST_OP_AMP" },
		          { DST_OP_AMP_1SHT, "DST_OP_AMP_1SHT" },
		          { DST_TVCA_OP_AMP, "DST_TVCA_OP_AMP" } };
	for (const auto &n : needy)
	{
		EXPECT_EQ(fatal({ B(NODE(1), n.type, { 0 }), OUT1, END }),
		          std::string(n.name) + " - No custom record on NODE_01");
		run.reset();
	}
}

TEST_F(discrete_op, OpAmp)
{
	// i = max(0, (in1 - 0.5) / r2) - max(0, (in0 - 0.5) / r1) - (v_p - 0.5) / r3
	const struct
	{
		discrete_op_amp_desc desc;
		double enable, in0, in1, v;
	} cases[] = {
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 0.5, 5.5, 5 },
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 3, 5.5, 2.5 },
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 0, 5.5, 5 }, // in0 below its diode: no current
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 6, 1, 0 },   // clamped to v_n
		{ { 0x100, 10000, 10000, 0, 10000, 0, -2, 12 }, 1, 2.5, 1, -1.5 },
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 0, 100, 11.5 },   // clamped to v_p - 0.5
		{ { 0x100, 0, 10000, 0, 10000, 0, 0, 12 }, 1, 6, 5.5, 5 },          // no r1: in0 unused
		{ { 0x100, 10000, 10000, 115000, 10000, 0, 0, 12 }, 1, 0, 5.5, 4 }, // r3 takes 100 uA
		{ { 0x100, 10000, 10000, 0, 0, 0, 0, 12 }, 1, 0, 0.6, 11.5 },       // no r4, no c: a comparator
		{ { 0x100, 10000, 10000, 0, 0, 0, 0, 12 }, 1, 0.6, 0, 0 },
		{ { 0x100, 10000, 10000, 0, 10000, 0, 0, 12 }, 0, 0.5, 5.5, 0 }, // disabled
		{ { 0, 10000, 10000, 0, 10000, 0, 0, 12 }, 1, 0.5, 5.5, 0 },     // only the Norton type is modelled
	};
	for (const auto &c : cases)
		EXPECT_NEAR(probe(DST_OP_AMP, { c.enable, c.in0, c.in1 }, &c.desc, MICRO), c.v * MICRO, 1)
			<< c.in0 << " " << c.in1 << " " << c.desc.r3 << " " << c.desc.r4;
	// with c and r4 the output charges toward i x r4; with c alone it integrates
	static const discrete_op_amp_desc rc_stage = { 0x100, 0, 10000, 0, 10000, 1e-6, 0, 12 };
	boot({ B(NODE(1), DST_OP_AMP, { 1, 0, 5.5 }, &rc_stage), OUT_UV, END });
	std::vector<int> out = samples(2);
	const double k = rc(10000, 1e-6);
	EXPECT_NEAR(out[0], 5 * k * MICRO, 1);
	EXPECT_NEAR(out[1], (5 * k + (5 - 5 * k) * k) * MICRO, 1);
	run.reset();
	static const discrete_op_amp_desc integrator = { 0x100, 0, 10000, 0, 0, 1e-6, 0, 12 };
	boot({ B(NODE(1), DST_OP_AMP, { 1, 0, 5.5 }, &integrator), OUT_UV, END });
	out = samples(48000);
	const double per_sample = 5.0 / 10000 / (1e-6 * 48000);
	EXPECT_NEAR(out[0], per_sample * MICRO, 1);
	EXPECT_NEAR(out[9], 10 * per_sample * MICRO, 2);
	EXPECT_EQ(out.back(), 11500000);
}

// A rising trigger starts a pulse at v_p - 0.5 that ends when c1 has
// charged; c1 then drops to 0.6 V at once, so a second trigger 60 samples
// after the first pulse gives a pulse of nearly the same length (c1 left
// to discharge through r4 would end it within about 10 samples).
TEST_F(discrete_op, OpAmpOneShot)
{
	static const discrete_op_amp_1sht_desc desc = { 0, 1e6, 10000, 10000, 10000, 100000, 1e-6, 1e-8, 0, 12 };
	boot({ B(NODE(2), DSS_INPUT_LOGIC, { 5, 0, 0 }), B(NODE(1), DST_OP_AMP_1SHT, { double(NODE(2)) }, &desc), OUT_UV,
	       END });
	EXPECT_EQ(samples(10), std::vector<int>(10, 0));
	const auto pulse = [&]() {
		discrete_sound_w(d, NODE(2), 1);
		const std::vector<int> out = samples(100);
		discrete_sound_w(d, NODE(2), 0);
		EXPECT_EQ(samples(20), std::vector<int>(20, 0));
		int high = 0;
		while (high < int(out.size()) && out[size_t(high)] == 11500000)
			high++;
		for (size_t k = size_t(high); k < out.size(); k++)
			EXPECT_EQ(out[k], 0) << k;
		return high;
	};
	const int first = pulse(), second = pulse();
	EXPECT_GT(first, 20);
	EXPECT_LT(first, 200);
	EXPECT_GT(second, first / 2);
	EXPECT_LE(second, first);
}

// r1 1M, r5 10k, r6 and r7 5k, r8 10k, c1 and c2 1 uF, v_c1 and v_c2 12.1 V,
// v_p 12 V; no r2, r3 or r11; f0, f1 and f5 always on.
discrete_tvca_op_amp_desc vca(double r4, double r9, double c4, int32_t f2, int32_t f3, int32_t f4)
{
	discrete_tvca_op_amp_desc d{};
	d.r1 = 1e6;
	d.r4 = r4;
	d.r5 = d.r8 = 10000;
	d.r6 = d.r7 = 5000;
	d.r9 = r9;
	d.c1 = d.c2 = 1e-6;
	d.c4 = c4;
	d.v_c1 = d.v_c2 = 12.1;
	d.v_p = 12;
	d.f2 = f2;
	d.f3 = f3;
	d.f4 = f4;
	return d;
}

TEST_F(discrete_op, TvcaOpAmp)
{
	// c1 charges through r5 toward v_trig = (12.1 - 1.1) x r67 / (r67 + r5) + 0.5 = 6 V;
	// the output is ((v_cap1 - 0.5) / r67 - (12 - 0.5) / r1) x r4
	const double base = (5.5 / 10000 - 11.5 / 1e6) * 10000;
	const struct
	{
		double r4, r9;
		int32_t f2, f3, f4;
		std::vector<double> trg;
		double v;
	} cases[] = {
		{ 10000, 0, 1, 0, 0, { 1, 0, 0 }, base },
		{ 10000, 0, 1, 0, 0, { 0, 0, 0 }, 0 }, // c1 discharged toward 0.5 V: no current
		{ 10000, 0, 1, 3, 0, { 1, 0, 0 }, 0 }, // f3 off: c1's path is cut
		{ 10000, 0, 1, 3, 0, { 1, 1, 0 }, base },
		{ 10000, 10000, 1, 0, 5, { 1, 0, 1 }, base + 5.5 }, // c2 at (12.1 - 1.1) / 2 through r9
		{ 10000, 10000, 1, 0, 5, { 1, 0, 0 }, base },
		{ 100000, 0, 1, 0, 0, { 1, 0, 0 }, 11.5 }, // clamped to v_p - 0.5
	};
	for (const auto &c : cases)
	{
		const discrete_tvca_op_amp_desc desc = vca(c.r4, c.r9, 0, c.f2, c.f3, c.f4);
		std::vector<double> in = c.trg;
		in.push_back(0);
		in.push_back(0);
		boot({ B(NODE(1), DST_TVCA_OP_AMP, in, &desc), OUT_UV, END });
		const std::vector<int> out = samples(4800);
		EXPECT_NEAR(out.back(), c.v * MICRO, 5) << c.f3 << " " << c.trg[0] << c.trg[1] << c.trg[2];
		if (c.v > 0 && c.v < 11.5)
		{
			EXPECT_LT(out[0], out.back() / 2); // the capacitors charge over time
		}
		run.reset();
	}
	// in0 through r2 takes its current while f0 is on
	for (int32_t f0 : { 1, 3 })
	{
		discrete_tvca_op_amp_desc desc = vca(10000, 0, 0, 1, 0, 0);
		desc.r2 = 10000;
		desc.f0 = f0;
		boot({ B(NODE(1), DST_TVCA_OP_AMP, { 1, 0, 0, 2.5, 0 }, &desc), OUT_UV, END });
		EXPECT_NEAR(samples(4800).back(), (f0 == 1 ? base - 2 : base) * MICRO, 5) << f0;
		run.reset();
	}
	// the output with c4 and no r4 integrates the current and never goes below 0
	static const discrete_tvca_op_amp_desc integrating = vca(0, 0, 1e-6, 1, 0, 0);
	boot({ B(NODE(1), DST_TVCA_OP_AMP, { 1, 0, 0, 0, 0 }, &integrating), OUT_UV, END });
	std::vector<int> out = samples(4800);
	EXPECT_EQ(out.back(), 11500000);
	EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
	run.reset();
	boot({ B(NODE(1), DST_TVCA_OP_AMP, { 0, 0, 0, 0, 0 }, &integrating), OUT_UV, END });
	out = samples(100);
	EXPECT_EQ(out, std::vector<int>(100, 0));
}

} // anonymous namespace
