// DM9368: the segment patterns, the low nibble only, and ripple blanking
// along a chain of three decoders.
#include "drux/video/dm9368.h"

#include "emu/mconfig.h"
#include "emu/output.h"
#include "displaytest.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(dm9368_chain_config)
	MCONFIG_DM9368_ADD("d0", 0, "d1")
	MCONFIG_DM9368_ADD("d1", 1, "d2")
	MCONFIG_DM9368_ADD("d2", 2, nullptr)
MCONFIG_END

struct dm9368_test : ::testing::Test
{
	void SetUp() override
	{
		m = std::make_unique<display_machine>(dm9368_chain_config);
		for (int i = 0; i < 3; i++)
			d[i] = m->device(("d" + std::to_string(i)).c_str());
	}
	int digit(int n) { return output_read_indexed_value("digit", n); }
	std::unique_ptr<display_machine> m;
	running_device *d[3] = {};
};

TEST_F(dm9368_test, SegmentsOfTheLowNibble)
{
	dm9368_set_ripple_blank(d[0], 1);
	const int segments[16] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07,
	                           0x7f, 0x67, 0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71 };
	for (int v = 0; v < 16; v++)
	{
		dm9368_w(d[0], 0, uint8_t(0x10 | v));
		EXPECT_EQ(digit(0), segments[v]) << v;
	}
	dm9368_w(d[0], 0, 0x1a);
	EXPECT_EQ(digit(0), 0x77);
}

TEST_F(dm9368_test, RippleBlanking)
{
	// rbi is 0 after start: leading zeros stay dark down the chain
	dm9368_w(d[0], 0, 0);
	dm9368_w(d[1], 0, 0);
	dm9368_w(d[2], 0, 5);
	EXPECT_EQ(digit(0), 0);
	EXPECT_EQ(digit(1), 0);
	EXPECT_EQ(digit(2), 0x6d);
	// a non-zero digit lets the next show its zeros again, from its next write
	dm9368_w(d[0], 0, 1);
	EXPECT_EQ(digit(1), 0);
	dm9368_w(d[1], 0, 0);
	EXPECT_EQ(digit(1), 0x3f);
	// 0 with rbi high shows 0
	dm9368_set_ripple_blank(d[0], 1);
	dm9368_w(d[0], 0, 0);
	EXPECT_EQ(digit(0), 0x3f);
}

} // anonymous namespace
