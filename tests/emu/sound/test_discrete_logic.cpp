// The digital nodes of the discrete-circuit simulator: the bit decoder,
// gates, flip-flops, the shift register, lookup, selectors, switches, the
// one-shot, the ramp and the sample-and-hold.
#include "discretetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The driven inputs: node 10 + k, a DSS_INPUT_DATA starting at 0.
constexpr double IN(int k)
{
	return double(NODE(10 + k));
}

struct discrete_logic : discrete_fixture
{
	// Boots inputs, node then node 1 x gain as output; each row is written to
	// the inputs, then one sample is taken.
	std::vector<int> steps(const discrete_block &node, const std::vector<std::vector<int>> &rows, double gain = 1,
	                       const machine_config_token *config = discrete_config)
	{
		std::vector<discrete_block> list;
		for (int k = 0; k < 5; k++)
			list.push_back(B(NODE(10 + k), DSS_INPUT_DATA, { 1, 0, 0 }));
		list.push_back(node);
		list.push_back(B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE(1)), gain }));
		list.push_back(END);
		boot(list, config);
		std::vector<int> out;
		for (const std::vector<int> &row : rows)
		{
			for (size_t k = 0; k < row.size(); k++)
				discrete_sound_w(d, uint32_t(NODE(10 + int(k))), uint8_t(row[k]));
			out.push_back(samples(1)[0]);
		}
		run.reset();
		return out;
	}
};

// One node fed static inputs, read through a DSO_OUTPUT with gain 1000.
TEST_F(discrete_logic, StaticLogicRows)
{
	static const double table[] = { 1.5, 2.5, 3.5 };
	const double nan = std::numeric_limits<double>::quiet_NaN();
	expect_rows(
		{
			{ DST_LOGIC_XOR, { 1, 0 }, nullptr, 1000 },
			{ DST_LOGIC_XOR, { 2, 3 }, nullptr, 0 },
			{ DST_LOGIC_XOR, { nan, 0 }, nullptr, 1000 }, // NaN is true
			{ DST_LOGIC_NXOR, { 0, 0 }, nullptr, 1000 },
			{ DST_LOGIC_NXOR, { 0, -1 }, nullptr, 0 },
			{ DST_LOOKUP_TABLE, { 2.9, 3 }, table, 3500 },
			{ DST_LOOKUP_TABLE, { 3, 3 }, table, 0 },
			{ DST_LOOKUP_TABLE, { -1, 3 }, table, 0 },
			{ DST_LOOKUP_TABLE, { 1, 1 }, table, 0 }, // the size given in the list bounds it
			{ DST_MULTIPLEX, { 1, 4, 5, 6 }, nullptr, 5000 },
			{ DST_MULTIPLEX, { 3, 4, 5, 6 }, nullptr, 0 }, // out of range: keeps its output
			{ DST_SWITCH, { 1, 0, 2, 3 }, nullptr, 2000 },
			{ DST_SWITCH, { 1, 1, 2, 3 }, nullptr, 3000 },
			{ DST_SWITCH, { 0, 1, 2, 3 }, nullptr, 0 },
			{ DST_ASWITCH, { 2.5, 7, 2 }, nullptr, 7000 },
			{ DST_ASWITCH, { 2, 7, 2 }, nullptr, 0 },
			{ DST_ASWITCH, { nan, 7, 2 }, nullptr, 0 },
			{ DST_SAMPHOLD, { 4, 1, 2 }, nullptr, 4000 },
			{ DST_SAMPHOLD, { 4, 1, 3 }, nullptr, 0 },
			{ DST_SAMPHOLD, { 4, 0, 0 }, nullptr, 4000 }, // 0 is above the starting clock of -1
			{ DST_SAMPHOLD, { 4, 1, 7 }, nullptr, 0 },
		},
		1000);
	EXPECT_EQ(fatal({ B(NODE(1), DST_LOOKUP_TABLE, { 0, 3 }), OUT1, END }),
	          "DST_LOOKUP_TABLE - No custom record on NODE_01");
}

TEST_F(discrete_logic, BitsDecode)
{
	// in 11 (1011), bits 1 to 3 at 5 V: 5, 0, 5; bit 31 of -1 at its top
	const struct
	{
		double in, from, to;
		std::vector<int> out;
	} cases[] = {
		{ 11, 1, 3, { 5, 0, 5 } },
		{ 11, 0, 7, { 5, 5, 0, 5, 0, 0, 0, 0 } },
		{ -1, 30, 32, { 5, 5, 5 } },
		{ 11.9, 3, 3, { 5, 0, 0 } }, // one output; the others stay 0
	};
	for (const auto &c : cases)
	{
		std::vector<discrete_block> list = { B(NODE(1), DST_BITS_DECODE, { c.in, c.from, c.to, 5 }) };
		for (int k = 0; k < int(c.out.size()); k++)
			list.push_back(B(NODE_SPECIAL, DSO_OUTPUT, { double(NODE_SUB(1, k)), 1 }));
		list.push_back(END);
		boot(list);
		const chip_samples s = run->run_samples(d, 1);
		std::vector<int> got;
		for (const std::vector<int> &o : s)
			got.push_back(o[0]);
		EXPECT_EQ(got, c.out) << c.in << " " << c.from << " " << c.to;
		run.reset();
	}
	EXPECT_EQ(fatal({ B(NODE(1), DST_BITS_DECODE, { 0, 0, 8, 5 }), OUT1, END }),
	          "dst_bits_decode - Invalid bit range 0 to 8 on NODE_01");
	run.reset();
	EXPECT_EQ(fatal({ B(NODE(1), DST_BITS_DECODE, { 0, -1, 2, 5 }), OUT1, END }),
	          "dst_bits_decode - Invalid bit range -1 to 2 on NODE_01");
}

TEST_F(discrete_logic, BitsDecodeFollowsItsInput)
{
	const std::vector<int> out =
		steps(B(NODE(1), DST_BITS_DECODE, { IN(0), 0, 1, 5 }), { { 0 }, { 1 }, { 3 }, { 2 }, { 0 } }, 1000);
	EXPECT_EQ(out, (std::vector<int>{ 0, 5000, 5000, 0, 0 }));
}

TEST_F(discrete_logic, FlipFlops)
{
	// inputs: reset (low active), set (low active), clock, then D or J, K
	const discrete_block dff = B(NODE(1), DST_LOGIC_DFF, { IN(0), IN(1), IN(2), IN(3) });
	EXPECT_EQ(steps(dff, { { 1, 1, 0, 7 },
	                       { 1, 1, 1, 7 },
	                       { 1, 1, 0, 3 },
	                       { 1, 1, 1, 3 },
	                       { 1, 1, 1, 9 },
	                       { 0, 1, 1, 9 },
	                       { 1, 0, 0, 9 },
	                       { 1, 1, 1, 9 } }),
	          (std::vector<int>{ 0, 7, 7, 3, 3, 0, 1, 9 }));
	const discrete_block jk = B(NODE(1), DST_LOGIC_JKFF, { IN(0), IN(1), IN(2), IN(3), IN(4) });
	// J and K 1: a toggle on each falling edge, none on rising edges
	EXPECT_EQ(steps(jk, { { 1, 1, 1, 1, 1 },
	                      { 1, 1, 0, 1, 1 },
	                      { 1, 1, 1, 1, 1 },
	                      { 1, 1, 0, 1, 1 },
	                      { 1, 1, 1, 1, 1 },
	                      { 1, 1, 0, 1, 1 } }),
	          (std::vector<int>{ 0, 1, 1, 0, 0, 1 }));
	// held in reset it still tracks the clock: the fall it saw there is not
	// taken for an edge when reset is let go
	EXPECT_EQ(steps(jk, { { 1, 1, 1, 1, 1 }, { 0, 1, 0, 1, 1 }, { 1, 1, 0, 1, 1 } }), (std::vector<int>{ 0, 0, 0 }));
	EXPECT_EQ(steps(jk, { { 1, 1, 1, 1, 0 },
	                      { 1, 1, 0, 1, 0 },
	                      { 1, 1, 1, 0, 1 },
	                      { 1, 1, 0, 0, 1 },
	                      { 1, 1, 1, 0, 0 },
	                      { 1, 1, 0, 0, 0 },
	                      { 1, 0, 1, 0, 0 } }),
	          (std::vector<int>{ 0, 1, 1, 0, 0, 0, 1 }));
}

TEST_F(discrete_logic, ShiftRegister)
{
	// in, reset, clock, size, options; reset is active low unless bit 4
	const auto shift = [](double size, double options) {
		return B(NODE(1), DST_LOGIC_SHIFT, { IN(0), IN(1), IN(2), size, options });
	};
	const std::vector<std::vector<int>> rising = { { 1, 1, 0 }, { 1, 1, 1 }, { 1, 1, 0 }, { 1, 1, 1 }, { 1, 1, 0 },
		                                           { 1, 1, 1 }, { 1, 1, 0 }, { 1, 1, 1 }, { 1, 1, 0 }, { 1, 1, 1 } };
	EXPECT_EQ(steps(shift(4, 1), rising), (std::vector<int>{ 0, 1, 1, 3, 3, 7, 7, 15, 15, 15 }));
	EXPECT_EQ(steps(shift(4, 0), rising), (std::vector<int>{ 0, 0, 1, 1, 3, 3, 7, 7, 15, 15 }));
	EXPECT_EQ(steps(shift(4, 0x21), rising), (std::vector<int>{ 0, 8, 8, 12, 12, 14, 14, 15, 15, 15 }));
	EXPECT_EQ(steps(shift(32, 0x21), { { 1, 1, 1 } }, 0.5), (std::vector<int>{ 1 << 30 }));
	// count mode: the bit goes in once, then zeros
	EXPECT_EQ(steps(shift(4, 2), { { 1, 1, 3 } }), (std::vector<int>{ 4 }));
	EXPECT_EQ(steps(shift(4, 2), { { 1, 1, 1 }, { 1, 1, 40 }, { 1, 1, 0 } }), (std::vector<int>{ 1, 0, 0 }));
	EXPECT_EQ(steps(shift(8, 0x22), { { 1, 1, 1 }, { 1, 1, 2 } }), (std::vector<int>{ 128, 96 }));
	// reset while low, or while high with bit 4
	EXPECT_EQ(steps(shift(4, 2), { { 1, 1, 1 }, { 1, 0, 1 }, { 1, 1, 1 } }), (std::vector<int>{ 1, 0, 1 }));
	EXPECT_EQ(steps(shift(4, 0x12), { { 1, 0, 1 }, { 1, 1, 1 }, { 1, 0, 1 } }), (std::vector<int>{ 1, 0, 1 }));
	// frequency mode: a 1 kHz clock at 48 kHz shifts once every 48 samples,
	// and a stopped clock does not stop it for good
	std::vector<std::vector<int>> clocked(480, { 1, 1, 250 });
	std::vector<int> out = steps(shift(32, 3), clocked);
	EXPECT_EQ(out.back(), 3);
	clocked = std::vector<std::vector<int>>(10, { 1, 1, 0 });
	clocked.resize(300, { 1, 1, 240 });
	out = steps(shift(32, 3), clocked);
	EXPECT_EQ(out[9], 0);
	EXPECT_EQ(out.back(), 1);
	for (double size : { 0.0, 33.0 })
	{
		EXPECT_EQ(fatal({ B(NODE(1), DST_LOGIC_SHIFT, { 1, 1, 0, size, 1 }), OUT1, END }),
		          "dst_logic_shift - Invalid size " + std::to_string(int(size)) + " on NODE_01");
		run.reset();
	}
}

TEST_F(discrete_logic, Multiplex)
{
	EXPECT_EQ(steps(B(NODE(1), DST_MULTIPLEX, { IN(0), 10, 20, 30 }), { { 0 }, { 2 }, { 3 }, { 200 }, { 1 } }),
	          (std::vector<int>{ 10, 30, 30, 30, 20 }));
}

TEST_F(discrete_logic, OneShot)
{
	// reset, trigger, amplitude 5, width, type; at 1,000 samples a second
	const auto oneshot = [](double width, double type) {
		return B(NODE(1), DST_ONESHOT, { IN(0), IN(1), 5, width, type });
	};
	const std::vector<std::vector<int>> edge = { { 0, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 } };
	EXPECT_EQ(steps(oneshot(0.0025, 1), edge, 1, discrete_config_1k), (std::vector<int>{ 0, 5, 5, 0, 0 }));
	EXPECT_EQ(steps(oneshot(0.001, 1), edge, 1, discrete_config_1k), (std::vector<int>(5, 0)));
	// falling edge, inverted: 5 at rest, 0 through the pulse
	EXPECT_EQ(steps(oneshot(0.0025, 4), { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, 1, discrete_config_1k),
	          (std::vector<int>{ 5, 0, 0, 5 }));
	// a second edge in the pulse restarts it only when retriggerable
	const std::vector<std::vector<int>> twice = { { 0, 1 }, { 0, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 } };
	EXPECT_EQ(steps(oneshot(0.0035, 1), twice, 1, discrete_config_1k), (std::vector<int>{ 5, 5, 5, 0, 0, 0 }));
	EXPECT_EQ(steps(oneshot(0.0035, 3), twice, 1, discrete_config_1k), (std::vector<int>{ 5, 5, 5, 5, 5, 0 }));
	// the reset input ends a pulse, whatever the type
	EXPECT_EQ(steps(oneshot(0.01, 5), { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 0, 1 } }, 1, discrete_config_1k),
	          (std::vector<int>{ 5, 0, 0, 0 }));
}

TEST_F(discrete_logic, Ramp)
{
	// enable, direction, 1000 per second from 0 to 10, clamp -1
	const auto ramp = [](double from, double to) { return B(NODE(1), DST_RAMP, { IN(0), IN(1), 1000, from, to, -1 }); };
	std::vector<std::vector<int>> rows(12, { 1, 1 });
	rows.push_back({ 0, 1 });
	rows.push_back({ 1, 1 });
	EXPECT_EQ(steps(ramp(0, 10), rows, 1, discrete_config_1k),
	          (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, -1, 1 }));
	EXPECT_EQ(steps(ramp(0, 10), { { 1, 0 }, { 1, 0 } }, 1, discrete_config_1k), (std::vector<int>{ 0, 0 }));
	// from 10 down to 0: a true direction still heads for the end
	EXPECT_EQ(steps(ramp(10, 0), { { 1, 1 }, { 1, 1 }, { 1, 0 }, { 0, 1 } }, 1, discrete_config_1k),
	          (std::vector<int>{ 9, 8, 9, -1 }));
}

TEST_F(discrete_logic, SampleAndHold)
{
	// in, clock, clock type: rising and falling compare with the last clock
	const auto sh = [](double type) { return B(NODE(1), DST_SAMPHOLD, { IN(0), IN(1), type }); };
	const std::vector<std::vector<int>> rows = { { 4, 0 }, { 5, 1 }, { 6, 1 }, { 7, 0 }, { 8, 2 }, { 9, 2 } };
	EXPECT_EQ(steps(sh(0), rows), (std::vector<int>{ 0, 5, 5, 5, 8, 8 }));
	EXPECT_EQ(steps(sh(1), rows), (std::vector<int>{ 0, 0, 0, 7, 7, 7 }));
	EXPECT_EQ(steps(sh(2), rows), (std::vector<int>{ 0, 5, 6, 6, 8, 9 }));
	EXPECT_EQ(steps(sh(3), rows), (std::vector<int>{ 4, 4, 4, 7, 7, 7 }));
}

} // anonymous namespace
