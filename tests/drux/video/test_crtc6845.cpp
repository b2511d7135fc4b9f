// The PC display code's 6845 register object: masks per variant, the index
// latch, cursor reports, variant 1's fixed registers, and the blink.
#include "drux/video/crtc6845.h"

#include "emu/mconfig.h"
#include "displaytest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<crtc6845_cursor_info> reports;
void on_cursor(const crtc6845_cursor_info *info) { reports.push_back(*info); }

MCONFIG_START(crtc_object_config)
	DISPLAY_SCREEN(320, 200)
MCONFIG_END

struct crtc6845_test : ::testing::Test
{
	void SetUp() override
	{
		reports.clear();
		m = std::make_unique<display_machine>(crtc_object_config, false);
	}
	// As the owner's video start does, before the machine's reset.
	dxcrtc6845 *create(int variant)
	{
		const crtc6845_config config = { 1000000, on_cursor, variant };
		dxcrtc6845 *crtc = crtc6845_create(m->tm, &config);
		m->tm.reset();
		return crtc;
	}
	std::unique_ptr<display_machine> m;
};

void reg(dxcrtc6845 *c, int r, uint8_t v)
{
	crtc6845_write(c, 0, uint8_t(r));
	crtc6845_write(c, 1, v);
}

TEST_F(crtc6845_test, MasksIndexAndCursorReports)
{
	dxcrtc6845 *c = create(0);
	reg(c, 4, 0xff);
	EXPECT_EQ(c->reg[4], 0x7f);
	EXPECT_EQ(crtc6845_read(c, 1), 0);   // R4 reads 0
	reg(c, 14, 0xff);
	reg(c, 15, 0x34);
	EXPECT_EQ(crtc6845_read(c, 1), 0x34);
	crtc6845_write(c, 0, 14);
	EXPECT_EQ(crtc6845_read(c, 1), 0x3f);
	ASSERT_EQ(reports.size(), 2u);
	EXPECT_EQ(reports[1].position, 0x3f34);
	// indexes 18-31 read all ones and ignore writes; bits 5-7 stay in the latch
	crtc6845_write(c, 0, 0xf2);
	EXPECT_EQ(crtc6845_read(c, 0), 0xf2);
	EXPECT_EQ(crtc6845_read(c, 1), -1);
	EXPECT_EQ(crtc6845_write(c, 1, 0x55), 0);
	// the global instance is the newest object
	crtc6845_global_write(0, 13);
	crtc6845_global_write(1, 0x77);
	EXPECT_EQ(crtc6845_start_address(c), 0x0077);
	// blink modes 01 and 00 report off and on whatever the phase
	reports.clear();
	reg(c, 10, 0x26);
	reg(c, 10, 0x06);
	ASSERT_EQ(reports.size(), 2u);
	EXPECT_EQ(reports[0].on, 0);
	EXPECT_EQ(reports[1].on, 1);
	EXPECT_EQ(reports[1].top, 6);
}

TEST_F(crtc6845_test, VariantOneKeepsItsTimingRegisters)
{
	dxcrtc6845 *c = create(1);
	EXPECT_EQ(crtc6845_columns(c), 0x50);
	reg(c, 1, 40);
	EXPECT_EQ(crtc6845_columns(c), 0x50);
	reg(c, 9, 7);
	EXPECT_EQ(crtc6845_lines(c), 200);
	EXPECT_EQ(crtc6845_char_height(c), 8);
	EXPECT_EQ(crtc6845_variant(c), 1);
}

TEST_F(crtc6845_test, BlinkFollowsTheFrameLength)
{
	dxcrtc6845 *c = create(0);
	// all registers zero: no characters a frame, no blink
	m->run_for(ATTOSECONDS_PER_SECOND / 10);
	crtc6845_blink_tick(m->tm, c);
	EXPECT_TRUE(reports.empty());
	// 8 lines x 25 rows + 2, 100 columns: 20,200 characters = 0.3232 s at 1 MHz
	reg(c, 9, 7);
	reg(c, 4, 25);
	reg(c, 5, 2);
	reg(c, 0, 99);
	reg(c, 10, 0x46);   // blink every 16 frames
	reports.clear();
	int toggles = 0;
	for (int i = 0; i < 100; i++)
	{
		m->run_for(ATTOSECONDS_PER_SECOND / 50);
		crtc6845_blink_tick(m->tm, c);
		toggles = int(reports.size());
	}
	EXPECT_EQ(toggles, 6);   // 2.0 s / 0.3232 s
}

} // anonymous namespace
