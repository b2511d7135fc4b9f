// The 8275: RESET parameters, rows drawn from DMA bytes, the status's
// interrupt bit, transparent field attributes, and random traffic that
// never draws outside the screen (the sanitizers check the buffers).
#include "drux/video/i8275.h"

#include "emu/mconfig.h"
#include "displaytest.h"
#include "soundtest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct cell
{
	int x, y, linecount, charcode, lten, rvv, vsp, gpa, hlgt;
};
std::vector<cell> cells;
std::vector<int> drq;
void display(running_device *, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t, uint8_t lten, uint8_t rvv,
             uint8_t vsp, uint8_t gpa, uint8_t hlgt)
{
	cells.push_back({ x, y, linecount, charcode, lten, rvv, vsp, gpa, hlgt });
}
void drq_w(running_device *, int state) { drq.push_back(state); }

const i8275_interface crtc_intf = { "screen", 8, 0, DEVCB_LINE(drq_w), DEVCB_NULL, display };

MCONFIG_START(i8275_config)
	DISPLAY_SCREEN(640, 260)
	MCONFIG_DEVICE_ADD("crtc", I8275, 0)
	MCONFIG_DEVICE_CONFIG(crtc_intf)
MCONFIG_END

struct i8275_test : ::testing::Test
{
	void SetUp() override
	{
		cells.clear();
		drq.clear();
		m = std::make_unique<display_machine>(i8275_config);
		crtc = m->device("crtc");
	}
	void command(uint8_t c, std::initializer_list<uint8_t> params = {})
	{
		i8275_w(crtc, 1, c);
		for (uint8_t p : params)
			i8275_w(crtc, 0, p);
	}
	uint8_t saved(const char *name)
	{
		return saved_value<uint8_t>(m->tm, std::string("Intel 8275/crtc/0/i8275->") + name);
	}
	void frame()
	{
		bitmap_t bitmap(640, 260, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, 639, 0, 259 };
		i8275_update(crtc, &bitmap, &all);
	}
	std::unique_ptr<display_machine> m;
	running_device *crtc = nullptr;
};

TEST_F(i8275_test, ResetParametersAndScreen)
{
	command(0x00, { 0x4f, 0x18, 0x99, 0x5d });
	EXPECT_EQ(saved("chars_per_row"), 79);
	EXPECT_EQ(saved("rows_per_frame"), 24);
	EXPECT_EQ(saved("lines_per_row"), 9);
	EXPECT_EQ(saved("undeline_line_num"), 9);
	EXPECT_EQ(saved("line_counter_mode"), 0);
	EXPECT_EQ(saved("field_attribute_mode"), 1);
	EXPECT_EQ(saved("cursor_format"), 1);
	EXPECT_EQ(saved("hor_retrace_count"), 13);
	command(0x20);   // START DISPLAY
	EXPECT_EQ(video_screen_get_width(m->screen()), 640);
	EXPECT_EQ(video_screen_get_height(m->screen()), 250);
	// a parameter where none is expected, a command while parameters are
	command(0x00, { 0x4f });
	command(0x20);
	EXPECT_EQ(i8275_r(crtc, 1) & 0x08, 0x08);
	EXPECT_EQ(i8275_r(crtc, 1) & 0x08, 0x00);   // cleared by the read
}

TEST_F(i8275_test, RowsFromDmaAndTheInterruptBit)
{
	command(0x00, { 0x0f, 0x01, 0x93, 0x5d });   // 16 characters, 2 rows, 4 lines, underline 9
	command(0xa0);                               // enable interrupts
	command(0x20);
	frame();
	EXPECT_EQ(drq, std::vector<int>{ 1 });
	for (int i = 0; i < 16; i++)
		i8275_dma_w(crtc, 0, uint8_t('A' + i));
	ASSERT_EQ(cells.size(), 4u * 16u);
	EXPECT_EQ(cells[0].charcode, 'A');
	EXPECT_EQ(cells[0].vsp, 1);   // underline line 9 (bit 3): first and last lines blank
	EXPECT_EQ(cells[16].vsp, 0);
	EXPECT_EQ(cells[16].y, 1);
	EXPECT_EQ(cells[17].x, 8);
	for (int i = 0; i < 16; i++)
		i8275_dma_w(crtc, 0, ' ');
	EXPECT_EQ(drq, (std::vector<int>{ 1, 0 }));   // the last row drops the request
	// status bit 5 once after a frame with interrupts enabled
	EXPECT_EQ(i8275_r(crtc, 1) & 0x20, 0x20);
	EXPECT_EQ(i8275_r(crtc, 1) & 0x20, 0);
}

TEST_F(i8275_test, TransparentFieldAttribute)
{
	command(0x00, { 0x03, 0x00, 0x03, 0x1d });   // 4 characters, 1 row, 4 lines, transparent
	command(0x20);
	frame();
	i8275_dma_w(crtc, 0, 0x90);   // reverse video
	i8275_dma_w(crtc, 0, 0x41);   // into the FIFO: the attribute's cell shows it
	for (uint8_t c : { 'B', 'C' })
		i8275_dma_w(crtc, 0, c);
	EXPECT_TRUE(cells.empty());   // four cells take five bytes
	i8275_dma_w(crtc, 0, 'D');
	ASSERT_EQ(cells.size(), 16u);
	EXPECT_EQ(cells[0].charcode, 0x41);
	EXPECT_EQ(cells[0].rvv, 1);
	EXPECT_EQ(cells[1].charcode, 'B');
}

// An attribute in mid-row changes the cells after it on every line of the
// row, never the cells before it on the lines after the first.
TEST_F(i8275_test, MidRowAttributeOnEveryLine)
{
	command(0x00, { 0x03, 0x00, 0x03, 0x1d });   // 4 characters, 1 row, 4 lines, transparent
	command(0x20);
	frame();
	for (uint8_t c : { 'A', 'B' })
		i8275_dma_w(crtc, 0, c);
	i8275_dma_w(crtc, 0, 0x90);
	i8275_dma_w(crtc, 0, 'C');
	i8275_dma_w(crtc, 0, 'D');
	ASSERT_EQ(cells.size(), 16u);
	for (const cell &c : cells)
		EXPECT_EQ(c.rvv, c.x >= 16 ? 1 : 0) << "line " << c.linecount << " x " << c.x;
}

TEST_F(i8275_test, RandomTrafficStaysInsideTheScreen)
{
	std::mt19937 rng(8275);
	for (int i = 0; i < 20000; i++)
	{
		switch (rng() % 4)
		{
			case 0: i8275_w(crtc, rng() & 1, uint8_t(rng())); break;
			case 1: i8275_r(crtc, rng() & 1); break;
			default: i8275_dma_w(crtc, 0, uint8_t(rng())); break;
		}
		if (i % 300 == 0)
		{
			command(0x00, { 0xff, 0xff, uint8_t(rng()), uint8_t(rng()) });
			command(0x20);
			frame();
		}
	}
	for (const cell &c : cells)
		ASSERT_LT(c.y, 260);
}

} // anonymous namespace
