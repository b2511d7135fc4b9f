// The EGA CRT controller: register fields and reads, the geometry before and
// after the first write, the HSYNC width rule and its clamp measured on the
// sync edges, the frame period, the rows an update hands out with their
// cursor column, the light-pen latch and the address under the beam.
#include "drux/video/crtc_ega.h"

#include "emu/mconfig.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "displaytest.h"
#include "soundtest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct row_call
{
	uint16_t ma;
	int ra, y, x_count, cursor;
	bool operator==(const row_call &o) const
	{
		return std::tie(ma, ra, y, x_count, cursor) == std::tie(o.ma, o.ra, o.y, o.x_count, o.cursor);
	}
};
std::ostream &operator<<(std::ostream &out, const row_call &r)
{
	return out << "{ma " << r.ma << " ra " << r.ra << " y " << r.y << " x_count " << r.x_count << " cursor "
	           << r.cursor << "}";
}

std::vector<row_call> rows;
struct edge
{
	attotime when;
	int state;
};
std::vector<edge> hsync, vsync;

void update_row(running_device *, bitmap_t *, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count,
                int8_t cursor_x, void *)
{
	rows.push_back({ ma, ra, y, x_count, cursor_x });
}
void hsync_w(running_device *device, int state) { hsync.push_back({ timer_current_time(device->machine), state }); }
void vsync_w(running_device *device, int state) { vsync.push_back({ timer_current_time(device->machine), state }); }

const crtc_ega_interface crtc_intf = { "screen", 8, nullptr, update_row, nullptr, nullptr, hsync_w, vsync_w, nullptr };

constexpr int CLOCK = 16257000 / 8;

MCONFIG_START(crtc_ega_config)
	DISPLAY_SCREEN(912, 262)
	MCONFIG_DEVICE_ADD("crtc", CRTC_EGA, CLOCK)
	MCONFIG_DEVICE_CONFIG(crtc_intf)
MCONFIG_END

// 80 x 25 characters of 14 lines: 100 characters a line, 350 of 366 lines shown.
const uint8_t MODE_80X25[25] = { 95, 79, 80, 0x1f, 82, 0x0a, 0x6d, 0x1f, 0x00, 0x0d, 0x0b, 0x0c, 0x00, 0x00,
	                             0x00, 0x00, 0x5e, 0x2b, 0x5d, 0x28, 0x0f, 0x5e, 0x0a, 0xa3, 0xff };

struct crtc_ega_test : ::testing::Test
{
	void SetUp() override
	{
		rows.clear();
		hsync.clear();
		vsync.clear();
		m.reset();   // one machine at a time
		m = std::make_unique<display_machine>(crtc_ega_config);
		crtc = m->device("crtc");
	}
	void reg(int r, uint8_t v)
	{
		crtc_ega_address_w(crtc, 0, uint8_t(r));
		crtc_ega_register_w(crtc, 0, v);
	}
	uint8_t read(int r)
	{
		crtc_ega_address_w(crtc, 0, uint8_t(r));
		return crtc_ega_register_r(crtc, 0);
	}
	void program(const uint8_t (&table)[25])
	{
		for (int i = 0; i < 25; i++)
			reg(i, table[i]);
	}
	template <typename T>
	T saved(const char *name)
	{
		return saved_value<T>(m->tm, std::string("IBM EGA CRTC/crtc/0/crtc_ega->") + name);
	}
	void update(int first, int last)
	{
		bitmap_t bitmap(912, 400, BITMAP_FORMAT_INDEXED16);
		const rectangle clip = { 0, 639, first, last };
		crtc_ega_update(crtc, &bitmap, &clip);
	}
	int width() { return video_screen_get_width(m->screen()); }
	int height() { return video_screen_get_height(m->screen()); }
	const rectangle &visible() { return *video_screen_get_visible_area(m->screen()); }

	std::unique_ptr<display_machine> m;
	running_device *crtc = nullptr;
};

TEST_F(crtc_ega_test, RegisterFieldsKeepTheirOtherBits)
{
	// register 7 gives bits 8-9 of four fields; the low-byte registers keep them
	reg(7, 0xff);
	reg(16, 0x12);
	reg(16, 0x34);
	EXPECT_EQ(saved<uint16_t>("vert_retr_start"), 0x334);
	reg(6, 0x56);
	reg(18, 0x78);
	reg(21, 0x9a);
	reg(24, 0xbc);
	EXPECT_EQ(saved<uint16_t>("vert_total"), 0x356);
	EXPECT_EQ(saved<uint16_t>("vert_disp_end"), 0x378);
	EXPECT_EQ(saved<uint16_t>("vert_blank_start"), 0x19a);   // bit 9 from register 9
	EXPECT_EQ(saved<uint16_t>("line_compare"), 0x1bc);
	reg(9, 0x60);
	EXPECT_EQ(saved<uint16_t>("vert_blank_start"), 0x39a);
	EXPECT_EQ(saved<uint16_t>("line_compare"), 0x3bc);
	reg(7, 0x00);
	EXPECT_EQ(saved<uint16_t>("vert_retr_start"), 0x034);
	EXPECT_EQ(saved<uint16_t>("line_compare"), 0x2bc);

	// the address latch has 5 bits: 0x25 selects register 5, whose bit 7 is
	// bit 5 of the horizontal blank end that register 3 leaves alone
	crtc_ega_address_w(crtc, 0, 0x25);
	crtc_ega_register_w(crtc, 0, 0xff);
	EXPECT_EQ(saved<uint8_t>("horiz_retr_end"), 0x1f);
	EXPECT_EQ(saved<uint8_t>("horiz_retr_skew"), 0x03);
	EXPECT_EQ(saved<uint8_t>("horiz_blank_end"), 0x20);
	reg(3, 0x81);
	EXPECT_EQ(saved<uint8_t>("horiz_blank_end"), 0x21);
	EXPECT_EQ(saved<uint8_t>("ena_vert_access"), 0x80);
	EXPECT_EQ(saved<uint8_t>("register_address_latch"), 3);
}

TEST_F(crtc_ega_test, OnlyTheAddressRegistersReadBack)
{
	reg(12, 0x12);
	reg(13, 0x34);
	reg(14, 0xab);
	reg(15, 0xcd);
	const struct { int r; uint8_t value; } reads[] = { { 12, 0x12 }, { 13, 0x34 }, { 14, 0xab }, { 15, 0xcd },
		                                               { 16, 0x00 }, { 17, 0x00 } };
	for (const auto &c : reads)
		EXPECT_EQ(read(c.r), c.value) << c.r;
	for (int r : { 0, 1, 6, 7, 9, 11, 18, 23, 24, 25, 31 })
	{
		reg(r, 0x5a);
		EXPECT_EQ(read(r), 0) << r;
	}
}

TEST_F(crtc_ega_test, NothingDrawnBeforeTheFirstWriteThenAFortyByOneScreen)
{
	// the reset drops the sync outputs; no recompute has run, so no timer
	// is armed and every update refuses
	m->run_for(ATTOSECONDS_PER_SECOND / 10);
	ASSERT_EQ(vsync.size(), 1u);
	EXPECT_EQ(vsync[0].state, 0);
	ASSERT_EQ(hsync.size(), 1u);
	EXPECT_EQ(hsync[0].state, 0);
	for (int first : { 0, 100 })
	{
		update(first, 199);
		EXPECT_TRUE(rows.empty());
		EXPECT_STREQ(ui_popup_text(), "Invalid crtc_ega screen parameters - display disabled!!!");
	}
	EXPECT_EQ(width(), 912);

	// all registers 0 with 8 dots a column: 5 characters by 1 line
	reg(0, 0);
	EXPECT_EQ(width(), 40);
	EXPECT_EQ(height(), 1);
	EXPECT_EQ(visible().max_x, 7);
	EXPECT_EQ(visible().max_y, 0);
	update(0, 0);
	ASSERT_EQ(rows.size(), 1u);
	EXPECT_EQ(rows[0], (row_call{ 0, 0, 0, 1, 0 }));   // the cursor at address 0, lines 0-0

	// a horizontal display end past the total is refused; the screen stays
	rows.clear();
	reg(1, 10);
	EXPECT_EQ(width(), 40);
	update(0, 0);
	EXPECT_TRUE(rows.empty());
}

TEST_F(crtc_ega_test, GeometryAndFramePeriodFromTheRegisters)
{
	program(MODE_80X25);
	EXPECT_EQ(width(), 100 * 8);   // total + 5 characters
	EXPECT_EQ(height(), 0x16e);    // vertical total 0x16D + 1
	EXPECT_EQ(visible().max_x, 639);
	EXPECT_EQ(visible().max_y, 0x15d);
	// the period counts total + 1 characters a line, not total + 5
	const attoseconds_t want = attoseconds_t(ATTOSECONDS_PER_SECOND / CLOCK) * 0x16e * 96;
	EXPECT_EQ(video_screen_get_frame_period(m->screen()).attoseconds, want);
	// a new column width reconfigures; the same one changes nothing
	crtc_ega_set_hpixels_per_column(crtc, 9);
	EXPECT_EQ(width(), 900);
	EXPECT_EQ(visible().max_x, 80 * 9 - 1);
}

// Measured from the sync callbacks: the dots from HSYNC on to off.
TEST_F(crtc_ega_test, HsyncWidthRule)
{
	// width = end + 1 - (start & 0x1F), 16 more when not positive; an end
	// past the line total is clamped to it
	const struct { uint8_t start, end; int on_dot, dots; } cases[] = {
		{ 82, 20, 82 * 8, 3 * 8 },          // 20 + 1 - 18
		{ 82, 0x0a, 82 * 8, 9 * 8 },        // 10 + 1 - 18 + 16
		{ 82, 17, 82 * 8, 16 * 8 },         // 0 + 16
		{ 98, 10, 98 * 8, 800 - 98 * 8 },   // 9 characters from 784 clamped at 800
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.start) * 100 + c.end);
		SetUp();
		program(MODE_80X25);
		reg(4, c.start);
		reg(5, c.end);
		hsync.clear();
		m->run_for(ATTOSECONDS_PER_SECOND / 100);
		const attoseconds_t pixel = video_screen_get_frame_period(m->screen()).attoseconds / (width() * height());
		size_t on = 0;
		while (on < hsync.size() && hsync[on].state != 1)
			on++;
		ASSERT_LT(on + 1, hsync.size());
		ASSERT_EQ(hsync[on + 1].state, 0);
		const attotime span = attotime_subtract(hsync[on + 1].when, hsync[on].when);
		EXPECT_NEAR(double(span.attoseconds) / double(pixel), c.dots, 1.0);
	}
}

TEST_F(crtc_ega_test, VsyncEdgesEachFrame)
{
	program(MODE_80X25);
	vsync.clear();
	m->run_for(video_screen_get_frame_period(m->screen()).attoseconds * 3);
	ASSERT_GE(vsync.size(), 5u);
	// width = end - (start & 0x0F) with no + 1: 0x0B - 0x0E + 16 = 13 lines
	const attoseconds_t line = video_screen_get_frame_period(m->screen()).attoseconds / height();
	for (size_t i = 0; i + 1 < vsync.size(); i++)
		if (vsync[i].state == 1)
		{
			EXPECT_EQ(vsync[i + 1].state, 0);
			EXPECT_NEAR(double(attotime_subtract(vsync[i + 1].when, vsync[i].when).attoseconds) / double(line), 13.0, 0.01);
		}
}

TEST_F(crtc_ega_test, RowsAndTheCursorColumn)
{
	program(MODE_80X25);
	reg(9, 0x03);   // 4 lines a row
	reg(10, 1);
	reg(11, 2);
	// row 1 starts at 80: the cursor at its start, its last column and one past
	const struct { uint16_t cursor; int column; } cases[] = {
		{ 80, 0 }, { 80 + 79, 79 }, { 80 + 80, -1 }, { 79, -1 },
	};
	for (const auto &c : cases)
	{
		reg(14, uint8_t(c.cursor >> 8));
		reg(15, uint8_t(c.cursor));
		rows.clear();
		update(0, 11);
		ASSERT_EQ(rows.size(), 12u);
		const std::vector<row_call> row1 = { { 80, 0, 4, 80, -1 }, { 80, 1, 5, 80, c.column },
			                                 { 80, 2, 6, 80, c.column }, { 80, 3, 7, 80, -1 } };
		EXPECT_EQ(std::vector<row_call>(rows.begin() + 4, rows.begin() + 8), row1) << c.cursor;
		EXPECT_EQ(rows[8].ma, 160);
	}
	// horiz_disp 255 gives an x_count of 0; the address still moves on by 256
	reg(0, 255);
	reg(1, 255);
	rows.clear();
	update(0, 4);
	ASSERT_EQ(rows.size(), 5u);
	EXPECT_EQ(rows[0].x_count, 0);
	EXPECT_EQ(rows[4].ma, 256);
	// a partial update continues from the row it reached; the address is not
	// masked to 14 bits
	reg(12, 0x3f);
	reg(13, 0x80);
	rows.clear();
	update(0, 3);
	update(4, 4);
	ASSERT_EQ(rows.size(), 5u);
	EXPECT_EQ(rows[4].ma, 0x3f80 + 256);
}

TEST_F(crtc_ega_test, LightPenLatchClearedByReadingItsRegisters)
{
	program(MODE_80X25);
	for (int r : { 16, 17 })
	{
		crtc_ega_assert_light_pen_input(crtc);
		m->run_for(ATTOSECONDS_PER_SECOND / 1000);
		ASSERT_EQ(saved<uint8_t>("light_pen_latched"), 1);
		read(15);
		read(12);
		EXPECT_EQ(saved<uint8_t>("light_pen_latched"), 1);
		const uint16_t latched = saved<uint16_t>("light_pen_addr");
		EXPECT_EQ(read(r), r == 16 ? latched >> 8 : latched & 0xff);
		EXPECT_EQ(saved<uint8_t>("light_pen_latched"), 0);
	}
}

TEST_F(crtc_ega_test, MemoryAddressUnderTheBeam)
{
	program(MODE_80X25);
	reg(12, 0x01);
	reg(13, 0x00);
	// line 30 is row 2 of 14-line rows, dot 80 is column 10
	m->run_to_beam(30, 84);
	EXPECT_EQ(crtc_ega_get_ma(crtc), 0x100 + 2 * 80 + 10);
	EXPECT_EQ(crtc_ega_get_ra(crtc), 30 % 14);
	// past the last visible line the address is that of the last cell
	m->run_to_beam(0x160, 0);
	EXPECT_EQ(crtc_ega_get_ma(crtc), 0x100 + 24 * 80 + 79);
}

} // namespace
