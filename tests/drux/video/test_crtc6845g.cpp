// The character-clock 6845: syncs, interlace raster steps, display-enable
// and cursor skews, the frame without adjust lines, the cursor's one clock,
// and register reads per personality.
#include "drux/video/crtc6845g.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int hsyncs = 0, vsyncs = 0, de_rises = 0, cursor_rises = 0;
std::vector<int> ras, cursor_states;
void on_hsync(running_machine *, int, int state) { hsyncs += state; }
void on_vsync(running_machine *, int, int state) { vsyncs += state; }
void on_de(int, int state) { de_rises += state; }
void on_ra(int, int ra) { ras.push_back(ra); }
void on_cursor(int, int state) { cursor_rises += state; }
void on_cursor_state(int, int value) { cursor_states.push_back(value); }

const global_crtc_interface intf = { nullptr, on_ra, on_hsync, on_vsync, on_de, on_cursor, on_cursor_state };

struct crtc6845g_test : ::testing::Test
{
	void SetUp() override
	{
		hsyncs = vsyncs = de_rises = cursor_rises = 0;
		ras.clear();
		cursor_states.clear();
		crtc6845_global_config(&intf);
		global_crtc_reset();
	}
	void reg(int r, int v)
	{
		global_crtc_index_w(0, r);
		global_crtc_register_w(0, v);
	}
	// 20 characters a line (16 shown), 4 lines a row, 6 rows (5 shown)
	void setup(int r3 = 0x22, int r5 = 0, int r8 = 0)
	{
		const int r[12] = { 19, 16, 17, r3, 5, r5, 5, 5, r8, 3, 1, 2 };
		for (int i = 0; i < 12; i++)
			reg(i, r[i]);
	}
	void clocks(int n)
	{
		for (int i = 0; i < n; i++)
			global_crtc_clock(nullptr);
	}
	static constexpr int FRAME = 20 * 4 * 6;
};

TEST_F(crtc6845g_test, SyncsAndFrames)
{
	setup();
	clocks(10 * FRAME);
	EXPECT_EQ(vsyncs, 10);
	EXPECT_EQ(hsyncs, 10 * 4 * 6);
	// a low nibble of 0 gives no horizontal sync; a high nibble of 0, 16 lines of vertical
	setup(0x00);
	hsyncs = 0;
	clocks(2 * FRAME);
	EXPECT_EQ(hsyncs, 0);
	EXPECT_EQ(global_crtc_register(3), 0);
}

TEST_F(crtc6845g_test, InterlaceStepsTheRasterByTwo)
{
	setup(0x22, 0, 0x03);
	clocks(FRAME);
	ASSERT_GE(ras.size(), 4u);
	EXPECT_EQ(ras[1], 2);
}

TEST_F(crtc6845g_test, SkewsOfThreeSuppressTheOutputs)
{
	global_crtc_set_address(0);
	setup();
	reg(14, 0);
	reg(15, 2);   // the cursor at address 2
	for (int i = 0; i < 30; i++)
		global_crtc_frame_tick();   // the visible half of the blink
	clocks(2 * FRAME);
	EXPECT_GT(de_rises, 0);
	EXPECT_GT(cursor_rises, 0);
	// the cursor lasts one clock: every start is followed by an end
	for (size_t i = 0; i + 1 < cursor_states.size(); i += 2)
	{
		EXPECT_EQ(cursor_states[i], 3);
		EXPECT_EQ(cursor_states[i + 1], 0);
	}
	SetUp();
	setup(0x22, 0, 0x30 | 0xc0);   // display-enable skew 3, cursor skew 3
	reg(15, 2);
	clocks(2 * FRAME);
	EXPECT_EQ(de_rises, 0);
	EXPECT_EQ(global_crtc_display_enable(), 0);
	EXPECT_TRUE(cursor_states.empty());
	// blink mode 01: the cursor never rises
	SetUp();
	setup();
	reg(10, 0x21);
	reg(15, 2);
	clocks(2 * FRAME);
	EXPECT_TRUE(cursor_states.empty());
}

TEST_F(crtc6845g_test, RegisterReadsPerPersonality)
{
	reg(12, 0xff);
	reg(13, 0x12);
	reg(14, 0xff);
	global_crtc_index_w(0, 12);
	EXPECT_EQ(global_crtc_register_r(0), 0);
	global_crtc_set_personality(2);
	EXPECT_EQ(global_crtc_register_r(0), 0x3f);
	global_crtc_index_w(0, 14);
	EXPECT_EQ(global_crtc_register_r(0), 0x3f);
	global_crtc_index_w(0, 4);
	EXPECT_EQ(global_crtc_register_r(0), 0);
}

} // anonymous namespace
