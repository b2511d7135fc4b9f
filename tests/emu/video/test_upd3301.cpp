// The uPD3301: the display off fills black without DMA, RESET parameter 3
// reconfigures the screen at once, rows fed by DMA drawn a call per
// character and line with the cursor blinking, the VRTC interrupt and the
// status, attribute bytes that change nothing and rows longer than the
// row buffers.
#include "../machine/chipmachine.h"

#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/video/upd3301.h"

#include <tuple>

namespace {

struct cell
{
	int y, sx, cc, lc, csr;
	bool operator==(const cell &o) const { return std::tie(y, sx, cc, lc, csr) == std::tie(o.y, o.sx, o.cc, o.lc, o.csr); }
};
std::vector<cell> cells;
int other_flags;   // any flag but the cursor's passed non-zero

void display(running_device *, bitmap_t *, int y, int sx, uint8_t cc, uint8_t lc, int hlgt, int rvv, int vsp, int sl0,
             int sl12, int csr, int gpa)
{
	cells.push_back({ y, sx, cc, lc, csr });
	other_flags |= hlgt | rvv | vsp | sl0 | sl12 | gpa;
}
void int_w(running_device *, int state) { chip_events.push_back({ "int", state }); }
void drq_w(running_device *, int state) { chip_events.push_back({ "drq", state }); }

const upd3301_interface crtc_intf = { "screen", 8, display, DEVCB_LINE(int_w), DEVCB_LINE(drq_w), DEVCB_NULL, DEVCB_NULL };

// clang-format off
MCONFIG_START(crtc_tokens)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1200, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_DEVICE_ADD("crtc", UPD3301, 14318180)
	MCONFIG_DEVICE_CONFIG(crtc_intf)
MCONFIG_END
// clang-format on

struct upd3301_fixture : ::testing::Test
{
	chip_machine m{ crtc_tokens, nullptr, true };
	running_device *crtc = m.device("crtc");
	running_device *screen = m.device("screen");
	bitmap_t bitmap{ 1200, 400, BITMAP_FORMAT_INDEXED16 };
	rectangle clip{ 0, 639, 0, 199 };

	upd3301_fixture()
	{
		cells.clear();
		other_flags = 0;
	}
	void command(uint8_t c) { upd3301_w(crtc, 1, c); }
	void parameter(uint8_t p) { upd3301_w(crtc, 0, p); }
	// RESET with its five parameters
	void reset_command(const uint8_t (&p)[5])
	{
		command(0x00);
		for (uint8_t v : p)
			parameter(v);
	}
	// 4 characters a row, 3 rows of 2 lines, 2 attributes (4 bytes) a row
	void small_screen(uint8_t blink_bits = 0)
	{
		reset_command({ 0x02, uint8_t((blink_bits << 6) | 0x02), 0x01, 0x00, 0x01 });
	}
	// a frame's update and DMA: row r has characters 0x10 r + i, then its
	// attribute bytes
	void frame(int chars = 4, int attr_bytes = 4, int rows = 3, uint8_t attr = 0)
	{
		upd3301_update(crtc, &bitmap, &clip);
		for (int r = 0; r < rows; r++)
		{
			for (int i = 0; i < chars; i++)
				upd3301_dma_data_w(crtc, 0, uint8_t(0x10 * r + i));
			for (int i = 0; i < attr_bytes; i++)
				upd3301_dma_data_w(crtc, 0, attr);
		}
	}
};

TEST_F(upd3301_fixture, DisplayOffFillsBlackAndRequestsNothing)
{
	small_screen();
	bitmap_fill_rect(&bitmap, nullptr, 5);
	chip_events.clear();
	upd3301_update(crtc, &bitmap, &clip);
	EXPECT_EQ(*bitmap_addr16(&bitmap, 100, 300), palette_get_black_pen(m.tm));
	EXPECT_EQ(*bitmap_addr16(&bitmap, 300, 700), 5) << "outside the clip";
	EXPECT_TRUE(chip_values("drq").empty());
	EXPECT_EQ(upd3301_r(crtc, 1) & 0x10, 0);
	command(0x20);
	EXPECT_EQ(upd3301_r(crtc, 1) & 0x10, 0x10);
	chip_events.clear();
	frame();
	EXPECT_EQ(chip_values("drq"), (std::vector<int>{ 1, 0 })) << "raised by the update, dropped after the last row";
	EXPECT_EQ(cells.size(), 3u * 2u * 4u);
	EXPECT_EQ(cells[5], (cell{ 1, 1, 0x01, 1, 0 })) << "lines outside, columns inside";
	EXPECT_EQ(cells.back(), (cell{ 5, 3, 0x23, 1, 0 }));
	upd3301_dma_data_w(crtc, 0, 0x77);   // past the last row
	EXPECT_EQ(cells.size(), 24u);
}

// The power-on screen at the 14.318 MHz clock, then parameter 3 of a RESET
// before parameter 4 arrives.
TEST_F(upd3301_fixture, ResetParameterThreeReconfiguresAtOnce)
{
	EXPECT_EQ(video_screen_get_width(screen), 896);
	EXPECT_EQ(video_screen_get_height(screen), 260);
	EXPECT_EQ(video_screen_get_frame_period(screen).attoseconds, 16270224288281600LL);
	command(0x00);
	parameter(0x4e);   // 80 characters
	parameter(0x18);   // 25 rows
	parameter(0x07);   // 8 lines
	EXPECT_EQ(video_screen_get_height(screen), 260) << "not yet";
	parameter(0xe5);   // 8 retrace rows, 7 retrace characters
	EXPECT_EQ(video_screen_get_width(screen), (7 + 80) * 8);
	EXPECT_EQ(video_screen_get_height(screen), (8 + 25) * 8);
	const rectangle &visible = *video_screen_get_visible_area(screen);
	EXPECT_EQ(visible.max_x, 639);
	EXPECT_EQ(visible.max_y, 199);
}

// Blink period 16: hidden for 15 frames, then 16 on and 16 off; a later
// RESET with a shorter period than the frames counted blinks at once.
TEST_F(upd3301_fixture, CursorBlinksAfterTheBlinkPeriod)
{
	small_screen(0);
	command(0x81);
	parameter(2);
	parameter(1);
	command(0x20);
	std::string seen;
	for (int f = 0; f < 64; f++)
	{
		cells.clear();
		frame();
		int cursors = 0;
		for (const cell &c : cells)
			if (c.csr)
			{
				cursors++;
				EXPECT_EQ(c.sx, 2);
				EXPECT_EQ(c.y / 2, 1);
			}
		EXPECT_TRUE(cursors == 0 || cursors == 2) << f;
		seen += cursors ? '1' : '0';
	}
	EXPECT_EQ(seen, std::string(15, '0') + std::string(16, '1') + std::string(16, '0') + std::string(16, '1') + "0");

	small_screen(3);   // 64 frames
	command(0x20);
	seen.clear();
	for (int f = 0; f < 40; f++)
	{
		cells.clear();
		frame();
		bool cursor = false;
		for (const cell &c : cells)
			cursor = cursor || c.csr;
		seen += cursor ? '1' : '0';
	}
	small_screen(0);   // 16 frames: fewer than the 40 counted
	command(0x20);
	cells.clear();
	frame();
	bool cursor = false;
	for (const cell &c : cells)
		cursor = cursor || c.csr;
	EXPECT_EQ(seen, std::string(40, '0'));
	EXPECT_TRUE(cursor) << "the count passed the new period";
}

// VRTC raises INT only with E = 0 and holds it until a command clears it;
// status 0x02 reads once.
TEST_F(upd3301_fixture, VrtcInterruptAndStatus)
{
	const attotime frame_time = video_screen_get_frame_period(screen);
	// clang-format off
	const struct { uint8_t clear; const char *name; } clears[] = {
		{ 0xa0, "RESET INTERRUPT" }, { 0x20, "START DISPLAY" }, { 0x00, "RESET" }, { 0xc0, "RESET COUNTERS" },
	};
	// clang-format on
	for (const auto &c : clears)
	{
		SCOPED_TRACE(c.name);
		command(0x40);   // E = 0
		upd3301_r(crtc, 1);
		chip_events.clear();
		m.run_for(frame_time);
		EXPECT_EQ(chip_values("int"), std::vector<int>{ 1 });
		m.run_for(frame_time);
		EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1, 1 })) << "held";
		command(c.clear);
		EXPECT_EQ(chip_values("int").back(), 0);
		EXPECT_EQ(upd3301_r(crtc, 1) & 0x02, 0);
	}
	command(0x40);
	m.run_for(frame_time);
	EXPECT_EQ(upd3301_r(crtc, 1) & 0x02, 0x02);
	EXPECT_EQ(upd3301_r(crtc, 1) & 0x02, 0) << "once";
	command(0x41);   // E = 1
	chip_events.clear();
	m.run_for(frame_time);
	m.run_for(frame_time);
	EXPECT_TRUE(chip_values("int").empty());
	EXPECT_EQ(upd3301_r(crtc, 1) & 0x02, 0);
	EXPECT_EQ(upd3301_r(crtc, 0), 0);
}

TEST_F(upd3301_fixture, AttributeBytesChangeNothing)
{
	small_screen();
	command(0x20);
	frame(4, 4, 3, 0x00);
	const std::vector<cell> plain = cells;
	for (const uint8_t attr : { uint8_t(0x04), uint8_t(0x88), uint8_t(0xff) })
	{
		cells.clear();
		frame(4, 4, 3, attr);
		EXPECT_EQ(cells, plain) << int(attr);
	}
	EXPECT_EQ(other_flags, 0);
}

// 100 characters and 64 attribute bytes a row, more than the buffers hold:
// the row still ends after its 164 bytes, columns 0-79 are drawn from the
// bytes kept and the rest of the row's width is black.
TEST_F(upd3301_fixture, LongRowsKeepEightyCharactersAndFortyAttributes)
{
	reset_command({ 0x62, 0x01, 0x01, 0x00, 0x1f });   // 100 characters, 2 rows of 2 lines, 32 attributes
	command(0x20);
	bitmap_fill_rect(&bitmap, nullptr, 5);
	chip_events.clear();
	upd3301_update(crtc, &bitmap, &clip);
	for (int r = 0; r < 2; r++)
		for (int i = 0; i < 164; i++)
			upd3301_dma_data_w(crtc, 0, uint8_t(i < 100 ? i + r : 0xee));
	EXPECT_EQ(chip_values("drq"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(cells.size(), 2u * 2u * 80u);
	int widest = 0;
	for (const cell &c : cells)
	{
		widest = std::max(widest, c.sx);
		EXPECT_EQ(c.cc, c.sx + c.y / 2) << c.sx;
	}
	EXPECT_EQ(widest, 79);
	EXPECT_EQ(*bitmap_addr16(&bitmap, 3, 640), palette_get_black_pen(m.tm));
	EXPECT_EQ(*bitmap_addr16(&bitmap, 3, 799), palette_get_black_pen(m.tm));
	EXPECT_EQ(*bitmap_addr16(&bitmap, 3, 800), 5) << "past the row's width";
}

} // namespace
