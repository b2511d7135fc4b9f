// The 6845 family: register masks and reads per type, the derived screen,
// invalid parameters, sync widths, the cursor's blink modes, the rows the
// update hands out (a recorded table) and partial updates, the refused
// transparent type.
#include "emu/video/mc6845.h"

#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
std::vector<row_call> rows;
std::vector<int> vsync_levels, hsync_levels;

void update_row(running_device *, bitmap_t *, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count,
                int8_t cursor_x, void *)
{
	rows.push_back({ ma, ra, y, x_count, cursor_x });
}
void vsync_w(running_device *, int level) { vsync_levels.push_back(level); }
void hsync_w(running_device *, int level) { hsync_levels.push_back(level); }
void update_address(running_device *, int, int) {}

const mc6845_interface crtc_intf = { "screen", 8, nullptr, update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_LINE(hsync_w), DEVCB_LINE(vsync_w), update_address };
const mc6845_interface no_update_intf = { "screen", 8, nullptr, update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, nullptr };

#define CRTC_SYSTEM(name, type, intf) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(800, 300) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199) \
		MCONFIG_SCREEN_REFRESH_RATE(50) \
		MCONFIG_PALETTE_LENGTH(2) \
		MCONFIG_DEVICE_ADD("crtc", type, 1000000) \
		MCONFIG_DEVICE_CONFIG(intf) \
	MCONFIG_END
CRTC_SYSTEM(mc6845_config, MC6845, crtc_intf)
CRTC_SYSTEM(mc6845_1_config, MC6845_1, crtc_intf)
CRTC_SYSTEM(c6545_config, C6545_1, crtc_intf)
CRTC_SYSTEM(r6545_config, R6545_1, crtc_intf)
CRTC_SYSTEM(h46505_config, H46505, crtc_intf)
CRTC_SYSTEM(hd6845_config, HD6845, crtc_intf)
CRTC_SYSTEM(sy6545_config, SY6545_1, crtc_intf)
CRTC_SYSTEM(sy6545_bare_config, SY6545_1, no_update_intf)

struct crtc_machine
{
	explicit crtc_machine(const machine_config_token *config) : tm(config)
	{
		tm.start_with_streams_and_screens().reset();
		crtc = tm.device("crtc");
	}
	void reg(int r, uint8_t v)
	{
		mc6845_address_w(crtc, 0, uint8_t(r));
		mc6845_register_w(crtc, 0, v);
	}
	uint8_t read(int r)
	{
		mc6845_address_w(crtc, 0, uint8_t(r));
		return mc6845_register_r(crtc, 0);
	}
	// 80 x 25 characters of 8 lines, 8 pixels wide
	void setup_80x25()
	{
		const uint8_t r[16] = { 99, 80, 84, 0x3a, 31, 6, 25, 28, 0, 7, 0x06, 7, 0x00, 0x00, 0x00, 0x51 };
		for (int i = 0; i < 16; i++)
			reg(i, r[i]);
	}
	void update(int first, int last)
	{
		bitmap_t bitmap(800, 300, BITMAP_FORMAT_INDEXED16);
		const rectangle clip = { 0, 639, first, last };
		mc6845_update(crtc, &bitmap, &clip);
	}
	scoped_options opts{ sound_test_options };
	test_machine tm;
	running_device *crtc = nullptr;
};

struct mc6845_test : ::testing::Test
{
	void SetUp() override
	{
		rows.clear();
		vsync_levels.clear();
		hsync_levels.clear();
	}
};

TEST_F(mc6845_test, RegisterMasksAndReadsPerType)
{
	const machine_config_token *configs[7] = { mc6845_config, mc6845_1_config, c6545_config, r6545_config,
		                                       h46505_config, hd6845_config, sy6545_config };
	const char *names[7] = { "Motorola 6845", "Motorla 6845-1", "MOS Technology 6545-1", "Rockwell 6545-1",
		                     "Hitachi 46505", "Hitachi 6845", "Synertek 6545-1" };
	for (int t = 0; t < 7; t++)
	{
		SCOPED_TRACE(t);
		crtc_machine m(configs[t]);
		EXPECT_STREQ(running_device_name(m.crtc), names[t]);
		m.reg(12, 0xff);
		m.reg(13, 0x34);
		m.reg(14, 0xff);
		m.reg(15, 0x56);
		// the start address reads back only on types 0 and 1; bits above 13 are masked
		EXPECT_EQ(m.read(12), t <= 1 ? 0x3f : 0);
		EXPECT_EQ(m.read(13), t <= 1 ? 0x34 : 0);
		EXPECT_EQ(m.read(14), 0x3f);
		EXPECT_EQ(m.read(15), 0x56);
		for (int r = 0; r < 12; r++)
			EXPECT_EQ(m.read(r), 0) << r;   // write-only
		EXPECT_EQ(m.read(20), 0);
		EXPECT_EQ(mc6845_status_r(m.crtc, 0) & 0x40, 0);
	}
}

TEST_F(mc6845_test, ScreenFromTheRegistersAndInvalidParameters)
{
	crtc_machine m(mc6845_config);
	m.setup_80x25();
	EXPECT_EQ(video_screen_get_width(m.tm.device("screen")), 800);
	EXPECT_EQ(video_screen_get_height(m.tm.device("screen")), 32 * 8 + 6);
	m.update(0, 199);
	EXPECT_EQ(rows.size(), 200u);
	// R1 = 0: no visible width; nothing is drawn and the popup says so
	rows.clear();
	m.reg(1, 0);
	m.update(0, 199);
	EXPECT_TRUE(rows.empty());
	EXPECT_STREQ(ui_popup_text(), "Invalid MC6845 screen parameters - display disabled!!!");
}

// A register rewritten every frame is logged at its first write only.
TEST_F(mc6845_test, EachRegisterWriteIsLoggedOnce)
{
	crtc_machine m(mc6845_config);
	m.tm.clear_log();
	for (uint8_t v : { 0x10, 0x20, 0x30 })
	{
		m.reg(12, v);
		m.reg(13, v);
	}
	std::string said;
	for (const std::string &l : m.tm.log())
		if (l.find("M6845 reg") != std::string::npos)
			said += l.substr(l.find("M6845 reg"));
	EXPECT_EQ(said, "M6845 reg 0x0c = 0x10\nM6845 reg 0x0d = 0x10\n");
}

TEST_F(mc6845_test, SyncWidths)
{
	// an HSYNC width nibble of 0 means 16 characters; types 0 and 4 always
	// give 16 vsync lines, the others the R3 high nibble (0 meaning 16)
	const struct { const machine_config_token *config; uint8_t r3; int hlen, vlen; } cases[] = {
		{ mc6845_config, 0x30, 16 * 8, 16 }, { h46505_config, 0x3a, 10 * 8, 16 },
		{ mc6845_1_config, 0x3a, 10 * 8, 3 }, { hd6845_config, 0x0a, 10 * 8, 16 },
	};
	for (const auto &c : cases)
	{
		crtc_machine m(c.config);
		m.setup_80x25();
		m.reg(3, c.r3);
		m.tm.clear_log();
		m.reg(0, 98);   // force a recompute with a changed total
		const std::string log = m.tm.log_text();
		char want[64];
		// an end past the total (99 characters) is clamped to it
		std::snprintf(want, sizeof(want), "HSYNC: 0x%x-0x%x", 84 * 8, std::min(84 * 8 + c.hlen, 99 * 8) - 1);
		EXPECT_NE(log.find(want), std::string::npos) << log;
		std::snprintf(want, sizeof(want), "VSYNC: 0x%x-0x%x", 28 * 8, 28 * 8 + c.vlen - 1);
		EXPECT_NE(log.find(want), std::string::npos) << log;
	}
}

TEST_F(mc6845_test, CursorBlinkModesOverSixtyFourFrames)
{
	const struct { uint8_t mode; int shown; } cases[] = { { 0x00, 64 }, { 0x20, 0 }, { 0x40, 32 }, { 0x60, 32 } };
	for (const auto &c : cases)
	{
		crtc_machine m(mc6845_config);
		m.setup_80x25();
		m.reg(10, uint8_t(c.mode | 6));
		int shown = 0;
		std::vector<int> pattern;
		for (int f = 0; f < 64; f++)
		{
			rows.clear();
			m.update(0, 199);
			bool on = false;
			for (const row_call &r : rows)
				on |= r.cursor >= 0;
			shown += on;
			pattern.push_back(on);
		}
		EXPECT_EQ(shown, c.shown) << int(c.mode);
		if (c.mode == 0x40)   // toggles every 16 frames
		{
			EXPECT_NE(pattern[0], pattern[16]);
		}
		if (c.mode == 0x60)   // every 32
		{
			EXPECT_EQ(pattern[0], pattern[16]);
		}
	}
}

TEST_F(mc6845_test, RowsAsRecorded)
{
	crtc_machine m(mc6845_config);
	m.setup_80x25();
	m.update(0, 199);
	ASSERT_EQ(rows.size(), 200u);
	// the cursor at 0x51 (row 1, column 1) on lines 6-7 of its row
	const std::vector<row_call> want = {
		{ 0, 0, 0, 80, -1 }, { 0, 6, 6, 80, -1 }, { 0, 7, 7, 80, -1 }, { 80, 0, 8, 80, -1 },
		{ 80, 5, 13, 80, -1 }, { 80, 6, 14, 80, 1 }, { 80, 7, 15, 80, 1 }, { 160, 0, 16, 80, -1 },
		{ 24 * 80, 7, 199, 80, -1 },
	};
	const int at[] = { 0, 6, 7, 8, 13, 14, 15, 16, 199 };
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(rows[size_t(at[i])], want[i]) << at[i];
	// a partial update continues from the saved address and counts no frame
	rows.clear();
	m.update(0, 99);
	m.update(100, 199);
	ASSERT_EQ(rows.size(), 200u);
	EXPECT_EQ(rows[100].ma, 12 * 80 + 40 - 40);   // line 100 is row 12
	EXPECT_EQ(rows[100].ra, 100 % 8);
	// the display address wraps at 0x3FFF
	rows.clear();
	m.reg(12, 0x3f);
	m.reg(13, 0xe0);
	m.update(0, 199);
	EXPECT_EQ(rows[8].ma, (0x3fe0 + 80) & 0x3fff);
}

TEST_F(mc6845_test, TransparentTypeWithoutItsRoutineIsRefusedAtStart)
{
	expect_fatal([] { crtc_machine m(sy6545_bare_config); }, "M6845: transparent memory mode without handler");
}

} // anonymous namespace
