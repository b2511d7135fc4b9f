// K1GE and K2GE: reset values and the register write rules, the beam
// position reads, the vblank and hblank pins, and lines drawn from small
// scenes (window, background, sprites at the edges, priorities, planes and
// the colour and monochrome-compatible palettes).
#include "drux/video/k1ge.h"

#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// (line, value) of every pin call
std::vector<std::pair<int, int>> vblank_calls, hblank_calls;
int hblank_off_hpos = -1;

void vblank_w(running_device *device, uint32_t, uint8_t data)
{
	vblank_calls.emplace_back(video_screen_get_vpos(machine_find_device(device->machine, "screen")), data);
}
void hblank_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *screen = machine_find_device(device->machine, "screen");
	if (data == 0)
		hblank_off_hpos = video_screen_get_hpos(screen);
	hblank_calls.emplace_back(video_screen_get_vpos(screen), data);
}

const k1ge_interface intf = { "screen", "vram", DEVCB_HANDLER(vblank_w), DEVCB_HANDLER(hblank_w) };

#define KXGE_CONFIG(name, type, palette) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", LCD) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_REFRESH_PERIOD(16680501302015010ll) \
		MCONFIG_SCREEN_VBLANK_TIME(3939615885400530ll) \
		MCONFIG_SCREEN_SIZE(515, 199) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 151) \
		MCONFIG_PALETTE_LENGTH(palette) \
		MCONFIG_DEVICE_ADD("k1ge", type, 6144000) \
		MCONFIG_DEVICE_CONFIG(intf) \
	MCONFIG_END

KXGE_CONFIG(k1ge_config, K1GE, 8)
KXGE_CONFIG(k2ge_config, K2GE, 4096)

struct kxge_machine
{
	explicit kxge_machine(const machine_config_token *config) : tm(config)
	{
		memory_region_alloc(tm, "vram", 0x4000, 0);
		vram = memory_region_base(tm, "vram");
		std::memset(vram, 0, 0x4000);
		tm.start_with_streams_and_screens();
		tm.reset();
		chip = tm.device("k1ge");
		screen = tm.device("screen");
		vblank_calls.clear();
		hblank_calls.clear();
	}
	void run_to_beam(int line, int pixel)
	{
		tm.run_until(attotime_add(tm.now(), video_screen_get_time_until_pos(screen, line, pixel)));
	}
	// A whole frame drawn from the registers as they are now.
	void frame()
	{
		run_to_beam(0, 8);
		run_to_beam(153, 8);
	}
	uint16_t pixel(int line, int x)
	{
		bitmap_t bitmap(515, 199, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, 159, 0, 151 };
		k1ge_update(chip, &bitmap, &all);
		return *bitmap_addr16(&bitmap, line, x);
	}
	std::vector<uint16_t> row(int line, int from = 0, int count = 160)
	{
		bitmap_t bitmap(515, 199, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, 159, 0, 151 };
		k1ge_update(chip, &bitmap, &all);
		return std::vector<uint16_t>(bitmap_addr16(&bitmap, line, from), bitmap_addr16(&bitmap, line, from + count));
	}
	void w(offs_t offset, uint8_t data) { k1ge_w(chip, offset, data); }
	uint8_t r(offs_t offset) { return k1ge_r(chip, offset); }
	// Character n's row: 8 pixel values, leftmost first.
	void char_row(unsigned n, unsigned row, const std::vector<unsigned> &pixels)
	{
		uint16_t bits = 0;
		for (unsigned k = 0; k < 8; k++)
			bits |= uint16_t(pixels[k] << (14 - 2 * k));
		vram[0x2000 + 16 * n + 2 * row] = uint8_t(bits);
		vram[0x2000 + 16 * n + 2 * row + 1] = uint8_t(bits >> 8);
	}
	void char_rows(unsigned n, const std::vector<unsigned> &pixels)
	{
		for (unsigned row = 0; row < 8; row++)
			char_row(n, row, pixels);
	}
	void sprite(unsigned n, unsigned character, uint8_t attr, uint8_t x, uint8_t y)
	{
		uint8_t *e = vram + 0x800 + 4 * n;
		e[0] = uint8_t(character);
		e[1] = uint8_t(attr | (character >> 8));
		e[2] = x;
		e[3] = y;
	}
	void map_entry(unsigned map, unsigned col, unsigned row, uint16_t entry)
	{
		vram[map + 64 * row + 2 * col] = uint8_t(entry);
		vram[map + 64 * row + 2 * col + 1] = uint8_t(entry >> 8);
	}
	void colour(unsigned offset, uint16_t word)
	{
		w(offset, uint8_t(word));
		w(offset + 1, uint8_t(word >> 8));
	}

	scoped_options opts{ sound_test_options };
	test_machine tm;
	uint8_t *vram = nullptr;
	running_device *chip = nullptr;
	running_device *screen = nullptr;
};

constexpr uint8_t PRIO1 = 1 << 3, PRIO2 = 2 << 3, PRIO3 = 3 << 3;

TEST(K1ge, ResetValuesAndWriteRules)
{
	kxge_machine m(k1ge_config);
	for (const auto &reg : std::vector<std::pair<offs_t, uint8_t>>{
	         { 0x000, 0x00 }, { 0x002, 0x00 }, { 0x003, 0x00 }, { 0x004, 0xff }, { 0x005, 0xff }, { 0x007, 0xc6 },
	         { 0x012, 0x00 }, { 0x030, 0x00 }, { 0x101, 7 }, { 0x117, 7 }, { 0x118, 7 }, { 0x400, 0xff },
	         { 0x402, 0x80 }, { 0x7e0, 0x52 }, { 0x7e2, 0x00 } })
		EXPECT_EQ(m.r(reg.first), reg.second) << std::hex << reg.first;
	struct write_case
	{
		offs_t offset;
		uint8_t data, kept;
	};
	for (const write_case &c : { write_case{ 0x030, 0xff, 0x80 }, write_case{ 0x101, 0xff, 0x07 },
	                             write_case{ 0x116, 0x3c, 0x04 }, write_case{ 0x100, 0xff, 0xff },
	                             write_case{ 0x104, 0xab, 0xab }, write_case{ 0x118, 0xff, 0xff },
	                             write_case{ 0x201, 0xff, 0x0f }, write_case{ 0x3ff, 0xa5, 0x05 },
	                             write_case{ 0x200, 0xff, 0xff }, write_case{ 0x7e2, 0x80, 0x00 },
	                             write_case{ 0x832, 0x7e, 0x7e } })
	{
		m.w(c.offset, c.data);
		EXPECT_EQ(m.vram[c.offset & 0x7ff], c.kept) << std::hex << c.offset;
	}
	// the mode register takes writes only while its key is set
	m.w(0x7f0, 0xaa);
	m.w(0x7e2, 0xff);
	EXPECT_EQ(m.r(0x7e2), 0x80);
	m.w(0x7f0, 0x00);
	m.w(0x7e2, 0x00);
	EXPECT_EQ(m.r(0x7e2), 0x80);
}

TEST(K1ge, BeamPositionReads)
{
	kxge_machine m(k1ge_config);
	int max_line = 0, max_h = 0;
	bool line_zero = false;
	const int hpos[4] = { 0, 3, 257, 514 };
	for (int step = 0; step < 2 * 199 * 4; step++)
	{
		m.run_to_beam((step / 4) % 199, hpos[step % 4]);
		max_line = std::max<int>(max_line, m.r(0x009));
		max_h = std::max<int>(max_h, m.r(0x008));
		line_zero |= m.r(0x009) == 0;
	}
	m.run_to_beam(198, 514);
	EXPECT_EQ(m.r(0x009), 198);
	EXPECT_EQ(m.r(0x008), 128);
	EXPECT_EQ(max_line, 198);
	EXPECT_EQ(max_h, 128);
	EXPECT_TRUE(line_zero);
}

TEST(K1ge, BlankingPins)
{
	kxge_machine m(k1ge_config);
	// both pins disabled: no vblank calls, hblank only released
	m.frame();
	m.frame();
	EXPECT_TRUE(vblank_calls.empty());
	for (const auto &call : hblank_calls)
		EXPECT_EQ(call.second, 0);
	m.run_to_beam(0, 4);
	m.w(0x000, 0xc0);
	vblank_calls.clear();
	hblank_calls.clear();
	m.run_to_beam(0, 4);
	// vblank: asserted on every line 152-198, released at line 0
	std::vector<std::pair<int, int>> want;
	for (int line = 152; line <= 198; line++)
		want.emplace_back(line, 1);
	want.emplace_back(0, 0);
	EXPECT_EQ(vblank_calls, want);
	// hblank: lines 0-150 and 198, on at the line start, off at 480
	int on = 0;
	for (const auto &call : hblank_calls)
		if (call.second)
		{
			on++;
			EXPECT_TRUE(call.first <= 150 || call.first == 198) << call.first;
		}
	EXPECT_EQ(on, 152);
	EXPECT_EQ(hblank_off_hpos, 480);
	// in blanking, enabling asserts at once and disabling releases
	m.w(0x000, 0x00);
	m.run_to_beam(170, 100);
	vblank_calls.clear();
	m.w(0x000, 0x80);
	m.w(0x000, 0x00);
	EXPECT_EQ(vblank_calls, (std::vector<std::pair<int, int>>{ { 170, 1 }, { 170, 0 } }));
	EXPECT_EQ(m.r(0x010) & 0x40, 0x40);
	// outside blanking, enabling leaves the pin released
	m.run_to_beam(20, 0);
	vblank_calls.clear();
	m.w(0x000, 0x80);
	EXPECT_EQ(vblank_calls, (std::vector<std::pair<int, int>>{ { 20, 0 } }));
	EXPECT_EQ(m.r(0x010) & 0x40, 0);
}

TEST(K1ge, WindowAndBackground)
{
	kxge_machine m(k1ge_config);
	m.w(0x012, 5);
	// the reset window covers the screen and the background is shade 0
	m.frame();
	for (int line : { 0, 75, 151 })
		EXPECT_EQ(m.row(line), std::vector<uint16_t>(160, 0)) << line;
	m.w(0x118, 0x83);
	m.frame();
	EXPECT_EQ(m.row(100), std::vector<uint16_t>(160, 3));
	m.w(0x118, 0xc3);   // bit 6 set: no background
	m.frame();
	EXPECT_EQ(m.row(100), std::vector<uint16_t>(160, 0));
	// a window below the screen shows nothing; width 0 shows nothing either
	struct window_case
	{
		uint8_t x, y, width, height;
	};
	for (const window_case &c : { window_case{ 0, 200, 160, 100 }, window_case{ 40, 0, 0, 152 } })
	{
		m.w(0x002, c.x);
		m.w(0x003, c.y);
		m.w(0x004, c.width);
		m.w(0x005, c.height);
		m.frame();
		for (int line = 0; line < 152; line++)
			ASSERT_EQ(m.row(line), std::vector<uint16_t>(160, 5)) << line;
	}
	// a box: 10-39 x 20-59 in background, the rest outside
	m.w(0x118, 0x82);
	m.w(0x002, 10);
	m.w(0x003, 20);
	m.w(0x004, 30);
	m.w(0x005, 40);
	m.frame();
	for (int line = 0; line < 152; line++)
	{
		std::vector<uint16_t> want(160, 5);
		if (line >= 20 && line < 60)
			std::fill(want.begin() + 10, want.begin() + 40, 2);
		ASSERT_EQ(m.row(line), want) << line;
	}
	// the window is latched at line 0: a change in mid-frame waits for the next
	m.run_to_beam(80, 0);
	m.w(0x003, 0);
	m.w(0x005, 152);
	m.run_to_beam(153, 0);
	EXPECT_EQ(m.pixel(100, 20), 5);
	m.frame();
	EXPECT_EQ(m.pixel(100, 20), 2);
}

TEST(K1ge, SpritesAtTheEdgesAndInFront)
{
	kxge_machine m(k1ge_config);
	m.w(0x101, 1);
	m.w(0x102, 2);
	m.w(0x103, 3);
	m.w(0x105, 6);
	m.w(0x106, 6);
	m.w(0x107, 6);
	// character 1: rows 6 and 7 of values 1 and 2, the others 3
	m.char_rows(1, { 3, 3, 3, 3, 3, 3, 3, 3 });
	m.char_row(1, 6, { 1, 1, 1, 1, 1, 1, 1, 1 });
	m.char_row(1, 7, { 2, 2, 2, 2, 2, 2, 2, 2 });
	m.sprite(0, 1, PRIO3, 20, 250);
	m.frame();
	EXPECT_EQ(m.row(0, 20, 8), std::vector<uint16_t>(8, 1));
	EXPECT_EQ(m.row(1, 20, 8), std::vector<uint16_t>(8, 2));
	EXPECT_EQ(m.row(2, 20, 8), std::vector<uint16_t>(8, 0));
	// vertical flip: row 7 first
	m.sprite(0, 1, PRIO3 | 0x40, 20, 250);
	m.frame();
	EXPECT_EQ(m.row(0, 20, 8), std::vector<uint16_t>(8, 3));
	EXPECT_EQ(m.row(1, 20, 8), std::vector<uint16_t>(8, 3));
	// character 2: pixels 0-3 of value 3, 4-7 of 1, 2, 1, 0
	m.char_rows(2, { 3, 3, 3, 3, 1, 2, 1, 0 });
	m.sprite(0, 2, PRIO3, 252, 40);
	m.sprite(1, 2, PRIO3, 156, 60);
	m.sprite(2, 2, PRIO3 | 0x80, 252, 80);   // flipped: 0, 1, 2, 1 at columns 0-3
	m.frame();
	EXPECT_EQ(m.row(40, 0, 4), (std::vector<uint16_t>{ 1, 2, 1, 0 }));
	EXPECT_EQ(m.row(40, 152, 8), std::vector<uint16_t>(8, 0));
	EXPECT_EQ(m.row(60, 156, 4), std::vector<uint16_t>(4, 3));
	EXPECT_EQ(m.row(60, 0, 4), std::vector<uint16_t>(4, 0));
	EXPECT_EQ(m.row(80, 0, 4), (std::vector<uint16_t>{ 3, 3, 3, 3 }));
	// two sprites on one place: the lower entry in front, whatever the palette
	std::memset(m.vram + 0x800, 0, 0x100);
	m.sprite(5, 2, PRIO2 | 0x20, 30, 30);
	m.sprite(6, 2, PRIO2, 30, 30);
	m.frame();
	EXPECT_EQ(m.row(30, 30, 4), std::vector<uint16_t>(4, 6));
	m.sprite(5, 2, PRIO2, 30, 30);
	m.sprite(6, 2, PRIO2 | 0x20, 30, 30);
	m.frame();
	EXPECT_EQ(m.row(30, 30, 4), std::vector<uint16_t>(4, 3));
	// a chain: positions add to the previous entry's, the offset registers to the first
	std::memset(m.vram + 0x800, 0, 0x100);
	m.w(0x020, 4);
	m.w(0x021, 2);
	m.sprite(0, 2, PRIO3, 10, 10);
	m.sprite(1, 2, PRIO3 | 0x06, 8, 8);
	m.frame();
	EXPECT_EQ(m.row(12, 14, 4), std::vector<uint16_t>(4, 3));
	EXPECT_EQ(m.row(20, 22, 4), std::vector<uint16_t>(4, 3));
	EXPECT_EQ(m.row(20, 14, 4), std::vector<uint16_t>(4, 0));
}

TEST(K1ge, LayerOrderAndPlanes)
{
	kxge_machine m(k1ge_config);
	for (unsigned base : { 0x100u, 0x108u, 0x110u })
		m.w(base + 3, uint8_t(base == 0x100 ? 1 : base == 0x108 ? 2 : 4));
	m.char_rows(3, { 3, 3, 3, 3, 3, 3, 3, 3 });
	m.map_entry(0x1000, 0, 0, 3);   // plane 1 at 0-7 x 0-7
	m.map_entry(0x1800, 0, 0, 3);   // plane 2 there too
	struct order_case
	{
		uint8_t order, sprite_priority;
		uint16_t shown;
	};
	for (const order_case &c : { order_case{ 0x00, 0, 2 }, order_case{ 0x80, 0, 4 }, order_case{ 0x00, PRIO2, 2 },
	                             order_case{ 0x80, PRIO1, 4 }, order_case{ 0x80, PRIO3, 1 } })
	{
		m.w(0x030, c.order);
		m.sprite(0, 3, c.sprite_priority, 0, 0);
		m.frame();
		EXPECT_EQ(m.pixel(3, 3), c.shown) << int(c.order) << " " << int(c.sprite_priority);
	}
	// scroll wraps the 256 x 256 plane; flips and the palette select bit
	std::memset(m.vram + 0x1000, 0, 0x1000);
	std::memset(m.vram + 0x800, 0, 0x100);
	m.w(0x030, 0x00);
	m.w(0x10d, 5);
	m.w(0x10e, 6);
	m.w(0x10f, 7);
	m.char_rows(4, { 1, 2, 3, 0, 0, 0, 0, 0 });
	m.map_entry(0x1000, 31, 31, 4 | 0x2000);   // palette select 1
	m.map_entry(0x1000, 1, 2, 4 | 0x8000);     // flipped: 0 0 0 0 0 3 2 1
	m.w(0x032, 248);
	m.w(0x033, 250);
	m.frame();
	// lines 0-5 show plane rows 250-255 of map row 31; x 0-7 map column 31
	EXPECT_EQ(m.row(2, 0, 8), (std::vector<uint16_t>{ 5, 6, 7, 0, 0, 0, 0, 0 }));
	EXPECT_EQ(m.row(6, 0, 8), std::vector<uint16_t>(8, 0));
	// map column 1, row 2 (plane 8-15 x 16-23) at x 16-23 from line 22; palette 0
	EXPECT_EQ(m.row(22, 16, 8), (std::vector<uint16_t>{ 0, 0, 0, 0, 0, 2, 7, 7 }));
}

TEST(K2ge, ColourAndCompatiblePalettes)
{
	kxge_machine m(k2ge_config);
	m.colour(0x3e0, 0x0123);   // background 0 (the background bit is clear)
	m.colour(0x3f2, 0x0abc);   // outside colour 1
	m.w(0x012, 1);
	m.w(0x004, 100);
	m.char_rows(1, { 1, 2, 3, 0, 0, 0, 0, 0 });
	m.map_entry(0x1000, 0, 0, 1 | (15 << 9));   // plane 1, palette 15
	m.map_entry(0x1800, 1, 0, 1 | (15 << 9));   // plane 2, palette 15
	m.colour(0x2fa, 0x0f00);
	m.colour(0x2fc, 0x00f0);
	m.colour(0x2fe, 0x000f);
	m.colour(0x37a, 0x0111);
	m.colour(0x37c, 0x0222);
	m.colour(0x37e, 0x0333);
	m.sprite(0, 1, PRIO3, 16, 0);
	m.vram[0xc00] = 2;   // outside the register window
	m.colour(0x212, 0x0444);
	m.colour(0x214, 0x0555);
	m.colour(0x216, 0x0666);
	m.frame();
	const std::vector<uint16_t> colour_row = { 0x0f00, 0x00f0, 0x000f, 0x0123, 0x0123, 0x0123, 0x0123, 0x0123,
		                                       0x0111, 0x0222, 0x0333, 0x0123, 0x0123, 0x0123, 0x0123, 0x0123,
		                                       0x0444, 0x0555, 0x0666, 0x0123 };
	EXPECT_EQ(m.row(0, 0, 20), colour_row);
	EXPECT_EQ(m.pixel(0, 100), 0x0abc);
	// monochrome-compatible mode: shade through 0x100-0x117, then 0x380-0x3DF
	m.w(0x7f0, 0xaa);
	m.w(0x7e2, 0x80);
	m.w(0x109, 3);
	m.w(0x111, 4);
	m.w(0x101, 5);
	m.colour(0x3a0 + 2 * 3, 0x0aaa);
	m.colour(0x3c0 + 2 * 4, 0x0bbb);
	m.colour(0x380 + 2 * 5, 0x0ccc);
	m.frame();
	EXPECT_EQ(m.pixel(0, 0), 0x0aaa);
	EXPECT_EQ(m.pixel(0, 8), 0x0bbb);
	EXPECT_EQ(m.pixel(0, 16), 0x0ccc);
	// with the sprite's palette select bit: 0x390
	m.sprite(0, 1, PRIO3 | 0x20, 16, 0);
	m.w(0x105, 2);
	m.colour(0x390 + 2 * 2, 0x0ddd);
	m.frame();
	EXPECT_EQ(m.pixel(0, 16), 0x0ddd);
}

TEST(Kxge, InformationTakesTheCoresCredits)
{
	for (const machine_config_token *config : { k1ge_config, k2ge_config })
	{
		kxge_machine m(config);
		const device_config *device = m.chip->baseconfig;
		EXPECT_STREQ(device_config_get_info_string(device, DEVICE_INFO_NAME), "SNK K1GE");
		EXPECT_STREQ(device_config_get_info_string(device, DEVICE_INFO_SOURCE_FILE), "src/drux/video/k1ge");
		EXPECT_STREQ(device_config_get_info_string(device, DEVICE_INFO_CREDITS), "Copyright the DRUX developers");
	}
}

TEST(Kxge, Palettes)
{
	{
		kxge_machine m(k1ge_config);
		k1ge_palette_init(m.tm, nullptr);
		const rgb_t grey[8] = { 0xffffffff, 0xffdbdbdb, 0xffb6b6b6, 0xff929292,
			                    0xff6d6d6d, 0xff494949, 0xff242424, 0xff000000 };
		for (int i = 0; i < 8; i++)
			EXPECT_EQ(palette_get_entry_color(m.tm->palette, i), grey[i]) << i;
	}
	kxge_machine m(k2ge_config);
	k2ge_palette_init(m.tm, nullptr);
	EXPECT_EQ(palette_get_entry_color(m.tm->palette, 0x000), 0xff000000u);
	EXPECT_EQ(palette_get_entry_color(m.tm->palette, 0x00f), 0xffff0000u);
	EXPECT_EQ(palette_get_entry_color(m.tm->palette, 0x0f0), 0xff00ff00u);
	EXPECT_EQ(palette_get_entry_color(m.tm->palette, 0xf00), 0xff0000ffu);
	EXPECT_EQ(palette_get_entry_color(m.tm->palette, 0x123), 0xff332211u);
}

} // anonymous namespace
