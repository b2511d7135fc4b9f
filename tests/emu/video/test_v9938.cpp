// The V9938/V9958: the register file and its ports, VRAM addressing,
// palette, interrupts, blinking and the resolution switch; golden frames of
// every mode at both resolutions and the scroll and name-index rules; the
// sprite limits, status and colour rules; the command engine's commands,
// logical operations, timing and a state load in the middle of a command.
#include "emu/video/v9938.h"

#include "emu/machine.h"
#include "emu/video.h"
#include "vdptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> int_calls;
void int_cb(running_machine *, int state) { int_calls.push_back(state); }

MCONFIG_START(v9938_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(544, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 543, 0, 479)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(v9938_palette_init)
MCONFIG_END

MCONFIG_START(v9958_config)
	MCONFIG_INCLUDE(v9938_config)
	MCONFIG_PALETTE_LENGTH(19780)
	MCONFIG_PALETTE_INIT(v9958_palette_init)
MCONFIG_END

struct v9938_fixture : ::testing::Test
{
	void start(int model = MODEL_V9938, int vram_size = 0x20000)
	{
		m.reset();
		m = std::make_unique<vdp_machine>(model == MODEL_V9958 ? v9958_config : v9938_config);
		bitmap = std::make_unique<bitmap_t>(544, 480, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(bitmap.get(), nullptr, 0);
		(model == MODEL_V9958 ? v9958_palette_init : v9938_palette_init)(m->tm, nullptr);
		v9938_init(m->tm, 0, m->tm.device("screen"), bitmap.get(), model, vram_size, int_cb);
		m->tm.reset();
		v9938_reset(0);
		int_calls.clear();
	}
	template<class T>
	T *item(const char *name)
	{
		return static_cast<T *>(saved_item(m->tm, std::string("v9938/0/") + name));
	}
	uint8_t *regs() { return item<uint8_t>("vdp->contReg"); }
	uint8_t *stat() { return item<uint8_t>("vdp->statReg"); }
	uint8_t *vram() { return item<uint8_t>("vdp->vram"); }
	void reg(int r, uint8_t v)
	{
		v9938_0_command_w(nullptr, 1, v);
		v9938_0_command_w(nullptr, 1, uint8_t(0x80 | r));
	}
	uint8_t status(int n)
	{
		reg(15, uint8_t(n));
		return v9938_0_status_r(nullptr, 1);
	}
	void address(uint32_t a, bool write)
	{
		reg(14, uint8_t(a >> 14));
		v9938_0_command_w(nullptr, 1, uint8_t(a));
		v9938_0_command_w(nullptr, 1, uint8_t((write ? 0x40 : 0) | ((a >> 8) & 0x3f)));
	}
	void poke(uint32_t a, const std::vector<uint8_t> &bytes)
	{
		address(a, true);
		for (uint8_t b : bytes)
			v9938_0_vram_w(nullptr, 0, b);
	}
	void scanlines(int n)
	{
		for (int i = 0; i < n; i++)
			v9938_scanline_interrupt(m->tm, 0);
	}
	// GRAPHIC 4 (R#0 = 6, R#1 display on) unless other mode bits are given
	void mode(uint8_t r0, uint8_t r1)
	{
		reg(0, r0);
		reg(1, r1);
	}
	// A command with its registers R#32 up.
	void command(int sx, int sy, int dx, int dy, int nx, int ny, uint8_t clr, uint8_t arg, uint8_t cmd)
	{
		const int values[] = { sx, sy, dx, dy, nx, ny };
		for (int i = 0; i < 6; i++)
		{
			reg(32 + 2 * i, uint8_t(values[i]));
			reg(33 + 2 * i, uint8_t(values[i] >> 8));
		}
		reg(44, clr);
		reg(45, arg);
		reg(46, cmd);
	}
	bool busy() { return status(2) & 0x01; }
	// Scanlines until the running command ends.
	void finish()
	{
		for (int i = 0; i < 10000 && (stat()[2] & 1); i++)
			scanlines(1);
		EXPECT_FALSE(busy());
	}
	int pen(int x, int y) const { return *bitmap_addr16(bitmap.get(), y, x); }
	// Colour register i through the palette port.
	void colour(int i, uint8_t first, uint8_t second)
	{
		reg(16, uint8_t(i));
		v9938_0_palette_w(nullptr, 2, first);
		v9938_0_palette_w(nullptr, 2, second);
	}
	// The whole VRAM as a picture (physical addresses).
	void picture(uint32_t salt)
	{
		uint8_t *v = vram();
		for (uint32_t a = 0; a < 0x20000; a++)
			v[a] = picture_byte(a * salt + (a >> 5) * (salt - 1));
	}
	static uint8_t picture_byte(uint32_t a) { return uint8_t((a & 0xff) ^ ((a >> 8) * 0x35) ^ ((a >> 3) & 0x0f)); }

	std::unique_ptr<vdp_machine> m;
	std::unique_ptr<bitmap_t> bitmap;
};

constexpr uint8_t G4 = 0x06, G5 = 0x08, G6 = 0x0a, G7 = 0x0e, ON = 0x40;

/* ----- registers, ports, VRAM and palette ----- */

TEST_F(v9938_fixture, RegisterFileAndPorts)
{
	start();
	// masks, and a repeated value has no second effect
	reg(1, 0xff);
	EXPECT_EQ(regs()[1], 0x7b);
	const size_t calls = int_calls.size();
	reg(1, 0x7b);
	EXPECT_EQ(int_calls.size(), calls);
	// a V9938 keeps 0 in R#25-R#27 and has chip id 0
	reg(25, 0x3f);
	EXPECT_EQ(regs()[25], 0);
	EXPECT_EQ(status(1) & 0x3e, 0);
	// R#17 at 0x3f wraps to 0; port 3 on R#17 is ignored but still advances
	reg(17, 0x3f);
	v9938_0_register_w(nullptr, 3, 0x12);
	EXPECT_EQ(regs()[17], 0x00);
	v9938_0_register_w(nullptr, 3, 0x34);
	EXPECT_EQ(regs()[0], 0x34 & 0x7e);
	reg(17, 17);
	v9938_0_register_w(nullptr, 3, 0x99);
	EXPECT_EQ(regs()[17], 18);
	reg(17, 0x87);   // no auto-increment
	v9938_0_register_w(nullptr, 3, 0x55);
	v9938_0_register_w(nullptr, 3, 0x66);
	EXPECT_EQ(regs()[7], 0x66);
	EXPECT_EQ(regs()[17], 0x87);
	// bits 7 and 6 set end the pair without effect; a status or VRAM read discards a first byte
	v9938_0_command_w(nullptr, 1, 0x21);
	v9938_0_command_w(nullptr, 1, 0xc7);
	EXPECT_EQ(regs()[7], 0x66);
	v9938_0_command_w(nullptr, 1, 0x21);
	v9938_0_vram_r(nullptr, 0);
	v9938_0_command_w(nullptr, 1, 0x44);
	v9938_0_command_w(nullptr, 1, 0x87);
	EXPECT_EQ(regs()[7], 0x44);
	// status registers above 9 read 0xff; S#2 keeps bits 2-3
	EXPECT_EQ(status(12), 0xff);
	EXPECT_EQ(status(2) & 0x0c, 0x0c);
}

// The direct register write: masked, and the interrupt enable acts at once
// on a pending frame flag.
TEST_F(v9938_fixture, DirectRegisterWrite)
{
	start();
	scanlines(262);
	ASSERT_TRUE(stat()[0] & 0x80);
	int_calls.clear();
	v9938_register_write(14, 0xff);
	EXPECT_EQ(regs()[14], 0x07);
	v9938_register_write(47, 0x12);
	v9938_register_write(1, 0xff);
	EXPECT_EQ(regs()[1], 0x7b);
	ASSERT_FALSE(int_calls.empty());
	EXPECT_EQ(int_calls.back(), 1);
}

TEST_F(v9938_fixture, MouseMode)
{
	start();
	v9938_update_mouse_state(0, 5, -3, 2);   // not in mouse mode: nothing moves
	EXPECT_EQ(status(3), 0);
	reg(8, 0x80);
	v9938_update_mouse_state(0, 5, -3, 2);
	v9938_update_mouse_state(0, 1, 1, 1);
	EXPECT_EQ(status(1) & 0xc0, 0x40);
	EXPECT_EQ(status(3), 6);
	EXPECT_EQ(status(5), 0xfe);
	EXPECT_EQ(status(3), 0);   // read clears
}

TEST_F(v9938_fixture, V9958IdentityAndYjkPalette)
{
	start(MODEL_V9958);
	EXPECT_EQ(stat()[1], 0x04);
	reg(25, 0x3f);
	EXPECT_EQ(regs()[25], 0x3f);
	const uint16_t *yjk = v9958_yjk_table();
	ASSERT_NE(yjk, nullptr);
	uint16_t top = 0;
	for (int i = 0; i < 131072; i++)
		top = std::max(top, yjk[i]);
	EXPECT_EQ(top, 512 + 19268 - 1);
	// Y = 31, J = K = 0: white
	EXPECT_EQ(palette_get_entry_color(m->tm->palette, yjk[31]), 0xffffffffu);
	EXPECT_EQ(palette_get_entry_color(m->tm->palette, 7 * 64 + 0 * 8 + 0), 0xffff0000u);
}

TEST_F(v9938_fixture, VramAddressing)
{
	start();
	// without R#0 bits 2-3 the address wraps inside R#14's 16 KB page
	poke(0x7fff, { 0x11, 0x22 });
	EXPECT_EQ(vram()[0x7fff], 0x11);
	EXPECT_EQ(vram()[0x4000], 0x22);
	mode(G4, ON);
	poke(0x7fff, { 0x33, 0x44 });
	EXPECT_EQ(vram()[0x8000], 0x44);
	// GRAPHIC 6 interleaves: odd CPU addresses in the second 64 KB
	mode(G6, ON);
	poke(0x0000, { 0xa0, 0xa1, 0xa2 });
	EXPECT_EQ(vram()[0x00000], 0xa0);
	EXPECT_EQ(vram()[0x10000], 0xa1);
	EXPECT_EQ(vram()[0x00001], 0xa2);
	address(0x0001, false);
	EXPECT_EQ(v9938_0_vram_r(nullptr, 0), 0xa1);
	// and so does the command engine: (2, 0) at 0x10000, (4, 0) at 0x00001
	command(0, 0, 2, 0, 0, 0, 0x05, 0, 0x50);
	command(0, 0, 4, 0, 0, 0, 0x09, 0, 0x50);
	EXPECT_EQ(vram()[0x10000], (0xa1 & 0x0f) | 0x50);
	EXPECT_EQ(vram()[0x00001], (0xa2 & 0x0f) | 0x90);
	// expansion RAM: absent reads 0xff, present takes the access
	reg(45, 0x40);
	address(0x0010, false);
	EXPECT_EQ(v9938_0_vram_r(nullptr, 0), 0xff);
}

TEST_F(v9938_fixture, ExpansionRamAndSmallVram)
{
	start(MODEL_V9938, 0x30000);
	ASSERT_NE(item<uint8_t>("vdp->vram_exp"), nullptr);
	reg(45, 0x40);
	poke(0x1234, { 0x5a });
	EXPECT_EQ(item<uint8_t>("vdp->vram_exp")[0x1234], 0x5a);
	EXPECT_EQ(vram()[0x1234], 0x00);
	start(MODEL_V9938, 0x10000);
	EXPECT_EQ(item<uint8_t>("vdp->vram_exp"), nullptr);
	EXPECT_EQ(vram()[0x10000], 0xff);
	mode(G4, ON);
	poke(0x10000, { 0x12 });   // beyond the VRAM size: dropped
	EXPECT_EQ(vram()[0x10000], 0xff);
	// and so are the command engine's writes there: a PSET at line 600, an
	// HMMV, an LMMV and an HMMM onto lines 512 up
	command(0, 0, 10, 600, 0, 0, 0x07, 0, 0x50);
	command(0, 0, 0, 512, 8, 2, 0x33, 0, 0xc0);
	finish();
	command(0, 0, 0, 520, 8, 2, 0x05, 0, 0x80);
	finish();
	command(0, 0, 0, 530, 8, 2, 0, 0, 0xd0);
	finish();
	int changed = 0;
	for (uint32_t a = 0x10000; a < 0x20000; a++)
		changed += vram()[a] != 0xff;
	EXPECT_EQ(changed, 0);
	// inside the VRAM they land; a copy from beyond it reads 0xff
	command(0, 0, 0, 2, 8, 1, 0x44, 0, 0xc0);
	finish();
	EXPECT_EQ(vram()[2 * 128], 0x44);
	command(0, 512, 0, 2, 8, 1, 0, 0, 0xd0);
	finish();
	EXPECT_EQ(vram()[2 * 128], 0xff);
}

TEST_F(v9938_fixture, PalettePort)
{
	start();
	const uint16_t *ind = item<uint16_t>("vdp->pal_ind16");
	EXPECT_EQ(ind[8], 457);
	reg(16, 5);
	v9938_0_palette_w(nullptr, 2, 0xff);
	v9938_0_palette_w(nullptr, 2, 0xff);
	EXPECT_EQ(item<uint8_t>("vdp->palReg")[10], 0x77);
	EXPECT_EQ(ind[5], 511);
	EXPECT_EQ(regs()[16], 6);
	v9938_0_palette_w(nullptr, 2, 0x70);   // a first byte, then R#15 ends the pair
	reg(15, 1);
	v9938_0_palette_w(nullptr, 2, 0x07);
	v9938_0_palette_w(nullptr, 2, 0x00);
	EXPECT_EQ(ind[6], 7);
}

TEST_F(v9938_fixture, InterruptsAndFlags)
{
	start();
	reg(1, 0x20);   // IE0
	int_calls.clear();
	// VBLANK at line 22 + 24 + 192
	scanlines(238);
	EXPECT_EQ(stat()[0] & 0x80, 0);
	scanlines(1);
	EXPECT_EQ(stat()[0] & 0x80, 0x80);
	EXPECT_EQ(int_calls.back(), 1);
	EXPECT_EQ(status(0) & 0x80, 0x80);
	EXPECT_EQ(int_calls.back(), 0);
	scanlines(262 - 239);
	// the line interrupt at display line 100 + R#23, held with IE1 until S#1 is read
	reg(19, 105);
	reg(23, 5);
	reg(0, 0x10);
	scanlines(22 + 24 + 100 + 1);
	EXPECT_EQ(stat()[1] & 1, 1);
	EXPECT_EQ(int_calls.back(), 1);
	scanlines(3);
	EXPECT_EQ(stat()[1] & 1, 1);
	EXPECT_EQ(status(1) & 1, 1);
	EXPECT_EQ(stat()[1] & 1, 0);
	EXPECT_EQ(int_calls.back(), 0);
}

TEST_F(v9938_fixture, Blink)
{
	start();
	const int *blink = item<int>("vdp->blink");
	struct { uint8_t r13; std::vector<int> phases; } cases[] = {
		{ 0xf0, { 1, 1, 1, 1 } },
		{ 0x0f, { 0, 0, 0, 0 } },
		{ 0x11, { 1, 0, 1, 0 } },
	};
	for (auto &c : cases)
	{
		reg(13, c.r13);
		std::vector<int> seen;
		for (int f = 0; f < 40; f++)
		{
			scanlines(262);
			if (f % 10 == 0)
				seen.push_back(*blink);
		}
		EXPECT_EQ(seen, c.phases) << int(c.r13);
	}
}

TEST_F(v9938_fixture, AutomaticResolution)
{
	start();
	v9938_set_resolution(0, RESOLUTION_AUTO);
	running_device *screen = m->tm.device("screen");
	mode(G4, ON);
	scanlines(262 * 2);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 271);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 239);
	mode(0x04, 0x50);   // TEXT 2 (M4 + M1)
	scanlines(262 * 2);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 543);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 479);
	// GRAPHIC 5 lines with the display off still ask for the high resolution
	mode(G4, ON);
	scanlines(262 * 2);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 271);
	mode(G5, 0x00);
	scanlines(262 * 2);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 543);
}

/* ----- modes and renderers ----- */

struct mode_case
{
	const char *name;
	uint8_t r0, r1, r2, r3, r4, r10;
};

// clang-format off
const mode_case mode_cases[] = {
	{ "text1",    0x00, 0x50, 0x00, 0x00, 0x01, 0 },
	{ "multi",    0x00, 0x48, 0x02, 0x00, 0x00, 0 },
	{ "graphic1", 0x00, 0x40, 0x06, 0x80, 0x00, 0 },
	{ "graphic2", 0x02, 0x40, 0x06, 0xff, 0x03, 0 },
	{ "graphic3", 0x04, 0x40, 0x06, 0xff, 0x03, 0 },
	{ "graphic4", 0x06, 0x40, 0x1f, 0x00, 0x00, 0 },
	{ "graphic5", 0x08, 0x40, 0x1f, 0x00, 0x00, 0 },
	{ "graphic6", 0x0a, 0x40, 0x1f, 0x00, 0x00, 0 },
	{ "graphic7", 0x0e, 0x40, 0x1f, 0x00, 0x00, 0 },
	{ "text2",    0x04, 0x50, 0x03, 0x27, 0x02, 0 },
	{ "other",    0x02, 0x58, 0x00, 0x00, 0x00, 0 },
};
// clang-format on

// Sprites for both sprite modes: attributes at 0x1fb80 (mode 1) and
// 0x1fa00 (mode 2), colours at 0x1f800, patterns at 0x1e000.
void build_sprites(v9938_fixture &f)
{
	f.reg(5, 0xf7);
	f.reg(11, 0x03);
	f.reg(6, 0x3c);
	std::vector<uint8_t> patterns(256);
	for (size_t i = 0; i < patterns.size(); i++)
		patterns[i] = uint8_t(((i & 7) < 4 ? 0x3c : 0xe7) ^ (i >> 3) * 0x11);
	f.poke(0x1e000, patterns);
	std::vector<uint8_t> attr1, attr2, colours(512);
	for (int n = 0; n < 12; n++)
	{
		const uint8_t y = uint8_t(14 * n + 10), x = uint8_t(21 * n + 3), p = uint8_t(n * 4), c = uint8_t((n * 5 + 3) & 15);
		attr1.insert(attr1.end(), { y, x, p, uint8_t(c | (n == 11 ? 0x80 : 0)) });
		attr2.insert(attr2.end(), { y, x, p, 0 });
		for (int l = 0; l < 16; l++)
			colours[size_t(16 * n + l)] = uint8_t(((c + l / 4) & 15) | (n == 3 ? 0x40 : 0) | (n == 11 ? 0x80 : 0));
	}
	attr1.push_back(208);
	attr2.push_back(216);
	f.poke(0x1fb80, attr1);
	f.poke(0x1fa00, attr2);
	f.poke(0x1f800, colours);
}

TEST_F(v9938_fixture, GoldenFramesOfEveryMode)
{
	for (int res = 0; res < 2; res++)
		for (const mode_case &c : mode_cases)
		{
			start();
			v9938_set_resolution(0, res);
			reg(0, c.r0);
			reg(1, uint8_t(c.r1 | 0x02));   // 16x16 sprites
			reg(2, c.r2);
			reg(3, c.r3);
			reg(4, c.r4);
			reg(10, c.r10);
			reg(7, 0xf4);
			reg(12, 0x1d);
			reg(13, 0xf0);   // blinking on: TEXT 2 shows its blink colours
			reg(8, 0x08);
			picture(1);
			build_sprites(*this);
			scanlines(262);
			const std::string name = std::string("v9938_") + c.name + (res == RESOLUTION_HIGH ? "_high" : "_low");
			if (res == RESOLUTION_HIGH)
				expect_golden_frame(bitmap.get(), m->tm->palette, 0, 0, 544, 480, name);
			else
				expect_golden_frame(bitmap.get(), m->tm->palette, 0, 0, 272, 240, name);
		}
}

TEST_F(v9938_fixture, VerticalScrollDirection)
{
	// R#23 = 8 moves GRAPHIC 1 down and GRAPHIC 2 to 7 up
	for (const mode_case &c : mode_cases)
	{
		if (std::string(c.name) == "text1" || std::string(c.name) == "text2" || std::string(c.name) == "other")
			continue;
		start();
		v9938_set_resolution(0, RESOLUTION_LOW);
		reg(0, c.r0);
		reg(1, c.r1);
		reg(2, c.r2);
		reg(3, c.r3);
		reg(4, c.r4);
		reg(8, 0x0a);   // sprites off
		picture(13);
		scanlines(262);
		const std::vector<uint32_t> plain = vdp_colours(bitmap.get(), m->tm->palette, 0, 0, 272, 240);
		reg(23, 8);
		scanlines(262);
		const std::vector<uint32_t> scrolled = vdp_colours(bitmap.get(), m->tm->palette, 0, 0, 272, 240);
		const bool down = std::string(c.name) == "graphic1" || std::string(c.name) == "multi";
		const int shift = down ? 8 : -8;
		// display line 50 lies at output line 24 + 50
		for (int x = 8; x < 264; x++)
			EXPECT_EQ(scrolled[size_t(74 + shift) * 272 + size_t(x)], plain[74 * 272 + size_t(x)]) << c.name << " x " << x;
	}
}

TEST_F(v9938_fixture, BitmapPagesAlternateAtTheBlinkRate)
{
	start();
	v9938_set_resolution(0, RESOLUTION_LOW);
	mode(G4, ON);
	reg(8, 0x02);
	reg(2, 0x3f);
	reg(13, 0x11);
	uint8_t *v = vram();
	std::fill(v, v + 0x8000, 0x22);            // page 0: colour 2
	std::fill(v + 0x8000, v + 0x10000, 0xff);  // page 1: colour 15
	const uint16_t *ind = item<uint16_t>("vdp->pal_ind16");
	std::vector<int> shown;
	for (int f = 0; f < 40; f++)
	{
		scanlines(262);
		if (f % 10 == 5)
			shown.push_back(pen(100, 100) == ind[15] ? 1 : pen(100, 100) == ind[2] ? 0 : -1);
	}
	EXPECT_EQ(shown, std::vector<int>({ 0, 1, 0, 1 }));
}

TEST_F(v9938_fixture, TextOneNameIndexWraps)
{
	start();
	v9938_set_resolution(0, RESOLUTION_LOW);
	reg(0, 0x00);
	reg(1, 0x50);
	reg(2, 0x00);
	reg(4, 0x01);
	reg(7, 0xf1);
	reg(9, 0x80);   // 212 lines: offset_y 14
	std::vector<uint8_t> names(1024, 0);
	names[16] = 1;                  // index 1040 modulo 1024
	poke(0, names);
	poke(0x800 + 8, std::vector<uint8_t>(8, 0xfc));   // pattern 1: solid
	scanlines(262);
	const int y = 14 + 26 * 8;      // first line of character row 26
	EXPECT_EQ(pen(8 + 8, y), 511);  // colour 15
	EXPECT_EQ(pen(8 + 8 + 6, y), 0);
}

TEST_F(v9938_fixture, GraphicFiveBordersAndTransparency)
{
	start();
	reg(0, G5);
	reg(1, ON);
	reg(2, 0x1f);
	reg(7, 0x06);
	reg(8, 0x22);   // TP, sprites off
	colour(0, 0x70, 0);
	colour(1, 0x07, 0);
	colour(2, 0x00, 7);
	poke(0, std::vector<uint8_t>(128 * 212, 0x00));
	const uint16_t *ind = item<uint16_t>("vdp->pal_ind16");
	v9938_set_resolution(0, RESOLUTION_LOW);
	scanlines(262);
	EXPECT_EQ(pen(0, 100), ind[1]);
	EXPECT_EQ(pen(271, 100), ind[1]);
	EXPECT_EQ(pen(100, 100), ind[0]);
	v9938_set_resolution(0, RESOLUTION_HIGH);
	scanlines(262);
	EXPECT_EQ(pen(0, 200), ind[1]);
	EXPECT_EQ(pen(1, 200), ind[2]);
	EXPECT_EQ(pen(543, 200), ind[2]);
}

/* ----- sprites ----- */

// Sprite mode 2 in GRAPHIC 4, 8x8 sprites, tables as build_sprites.
struct sprite_case_fixture : v9938_fixture
{
	void setup(uint8_t r0)
	{
		start();
		v9938_set_resolution(0, RESOLUTION_LOW);
		reg(0, r0);
		reg(1, ON);
		reg(2, 0x1f);
		reg(5, 0xf7);
		reg(11, 0x03);
		reg(6, 0x3c);
		reg(7, 0x00);
		poke(0x1e000, std::vector<uint8_t>(8, 0xff));   // pattern 0: solid
	}
	void sprite2(int n, int y, int x, uint8_t colour)
	{
		poke(0x1fa00 + 4 * n, { uint8_t(y), uint8_t(x), 0, 0 });
		poke(0x1f800 + 16 * n, std::vector<uint8_t>(16, colour));
	}
	// display line 60 at output line 24 + 60
	int dot(int x) const { return pen(8 + x, 84); }
};

TEST_F(sprite_case_fixture, ModeOneTerminatorAndFifthSprite)
{
	setup(0x00);   // GRAPHIC 1: sprite mode 1
	reg(0, 0x00);
	reg(1, ON);
	poke(0x1fb80, { 208, 10, 0, 5, 59, 10, 0, 5 });
	scanlines(262);
	EXPECT_EQ(dot(10), item<uint16_t>("vdp->pal_ind16")[0]);   // nothing drawn
	EXPECT_EQ(status(0) & 0x5f, 0);
	// five on a line: the fifth's number; drawn only without the limit
	std::vector<uint8_t> attr;
	for (int n = 0; n < 5; n++)
		attr.insert(attr.end(), { 59, uint8_t(20 * n), 0, uint8_t(2 + n) });
	attr.push_back(208);
	poke(0x1fb80, attr);
	v9938_set_sprite_limit(0, 1);
	scanlines(262);
	EXPECT_EQ(status(0) & 0x5f, 0x40 | 4);
	EXPECT_NE(dot(80), item<uint16_t>("vdp->pal_ind16")[6]);
	v9938_set_sprite_limit(0, 0);
	scanlines(262);
	EXPECT_EQ(dot(80), item<uint16_t>("vdp->pal_ind16")[6]);
	// two transparent sprites still collide
	poke(0x1fb80, { 59, 10, 0, 0, 59, 12, 0, 0, 208 });
	status(0);
	scanlines(262);
	EXPECT_EQ(status(0) & 0x20, 0x20);
}

TEST_F(sprite_case_fixture, ModeTwoNinthSpriteAndColourRules)
{
	setup(G4);
	for (int n = 0; n < 9; n++)
		sprite2(n, 59, 20 * n, uint8_t(2 + n));
	poke(0x1fa00 + 4 * 9, { 216 });
	v9938_set_sprite_limit(0, 1);
	scanlines(262);
	EXPECT_EQ(status(0) & 0x5f, 0x40 | 8);
	v9938_set_sprite_limit(0, 0);

	// CC: sprite 1 ORs its colour into sprite 0's dots, drawn where its own bits are
	poke(0x1fa00, { 59, 10, 0, 0, 59, 14, 0, 0, 216 });
	sprite2(0, 59, 10, 0x05);
	poke(0x1f800 + 16, std::vector<uint8_t>(16, 0x40 | 0x02));
	status(0);
	scanlines(262);
	const uint16_t *ind = item<uint16_t>("vdp->pal_ind16");
	EXPECT_EQ(dot(15), ind[7]);
	EXPECT_EQ(dot(10), ind[5]);
	EXPECT_EQ(dot(20), ind[2]);
	EXPECT_EQ(status(0) & 0x20, 0);   // CC sprites do not collide
	// with sprite 0 off the line the CC sprite is not drawn
	poke(0x1fa00, { 100 });
	scanlines(262);
	EXPECT_EQ(dot(20), ind[0]);

	// collisions only between CC- and IC-clear sprites
	struct { uint8_t c0, c1; bool collides; } rules[] = {
		{ 0x05, 0x02, true }, { 0x05, 0x22, false }, { 0x25, 0x02, false },
	};
	for (auto &r : rules)
	{
		poke(0x1fa00, { 59, 10, 0, 0, 59, 14, 0, 0, 216 });
		poke(0x1f800, std::vector<uint8_t>(16, r.c0));
		poke(0x1f800 + 16, std::vector<uint8_t>(16, r.c1));
		status(0);
		scanlines(262);
		EXPECT_EQ((status(0) & 0x20) != 0, r.collides) << int(r.c0) << " " << int(r.c1);
	}
}

/* ----- command engine ----- */

TEST_F(v9938_fixture, SearchFailsAtTheEdge)
{
	start();
	mode(G7, ON);
	poke(0, std::vector<uint8_t>(256, 0x11));
	command(200, 0, 0, 0, 0, 0, 0x22, 0x00, 0x60);
	finish();
	EXPECT_EQ(status(2) & 0x10, 0);
	EXPECT_EQ(status(8), 0x00);
	EXPECT_EQ(status(9), 0xff);
	// found: equal, and with EQ the first that differs
	command(20, 0, 0, 0, 0, 0, 0x11, 0x00, 0x60);
	finish();
	EXPECT_EQ(status(2) & 0x10, 0x10);
	EXPECT_EQ(status(8), 20);
	vram()[0x10000 + 30 / 2] = 0x33;   // dot 31 (odd: second 64 KB)
	command(20, 0, 0, 0, 0, 0, 0x11, 0x02, 0x60);
	finish();
	EXPECT_EQ(status(8), 31);
	EXPECT_EQ(status(9), 0xfe);
}

TEST_F(v9938_fixture, LogicalOperationsWithColourZero)
{
	start();
	mode(G4, ON);
	struct { uint8_t lo, clr, before, after; } ops[] = {
		{ 0x0, 0x0, 0x7a, 0x0a },   // IMP with 0 writes 0 (high nibble = dot 0)
		{ 0x8, 0x0, 0x7a, 0x7a },   // TIMP with 0 leaves VRAM alone
		{ 0x8, 0x3, 0x7a, 0x3a },
		{ 0x1, 0x3, 0x7a, 0x3a },   // AND
		{ 0x2, 0x8, 0x7a, 0xfa },   // OR
		{ 0x3, 0xf, 0x7a, 0x8a },   // EOR
		{ 0x4, 0x3, 0x7a, 0xca },   // NOT
		{ 0x5, 0x3, 0x7a, 0x7a },
	};
	for (auto &op : ops)
	{
		vram()[0] = op.before;
		command(0, 0, 0, 0, 0, 0, op.clr, 0, uint8_t(0x50 | op.lo));
		EXPECT_EQ(vram()[0], op.after) << int(op.lo) << " " << int(op.clr);
	}
	// POINT reads it back
	command(1, 0, 0, 0, 0, 0, 0, 0, 0x40);
	EXPECT_EQ(status(7), 0x0a);
}

TEST_F(v9938_fixture, LmmcTakesDotsFromTheCpu)
{
	start();
	mode(G4, ON);
	scanlines(1);   // a full budget
	command(0, 0, 10, 5, 3, 2, 0x01, 0, 0xb0);   // LMMC 3 x 2 with IMP, first dot 1
	EXPECT_TRUE(busy());
	EXPECT_EQ(status(2) & 0x80, 0x80);
	for (uint8_t c : { 0x12, 0x03, 0x04, 0x05, 0x06 })
		reg(44, c);   // masked to 4 bits
	EXPECT_FALSE(busy());
	auto dot = [&](int x, int y) { return (vram()[y * 128 + x / 2] >> ((x & 1) ? 0 : 4)) & 15; };
	EXPECT_EQ(dot(10, 5), 1);
	EXPECT_EQ(dot(11, 5), 2);
	EXPECT_EQ(dot(12, 5), 3);
	EXPECT_EQ(dot(10, 6), 4);
	EXPECT_EQ(dot(12, 6), 6);
	EXPECT_EQ(regs()[38], 7);   // DY after the last row
	EXPECT_EQ(regs()[42], 0);
}

TEST_F(v9938_fixture, LmcmHandsDotsToTheCpu)
{
	start();
	mode(G4, ON);
	poke(0, { 0x12, 0x34 });
	scanlines(1);
	command(0, 0, 0, 0, 4, 1, 0, 0, 0xa0);
	EXPECT_EQ(status(2) & 0x80, 0x80);
	std::vector<int> got;
	for (int i = 0; i < 4; i++)
		got.push_back(status(7));
	EXPECT_EQ(got, std::vector<int>({ 1, 2, 3, 4 }));
	EXPECT_FALSE(busy());
}

TEST_F(v9938_fixture, LineAndCommandCodeOne)
{
	start();
	mode(G4, ON);
	scanlines(1);
	command(0, 0, 5, 3, 10, 0, 0x0f, 0, 0x70);   // 11 dots along X on row 3
	finish();
	for (int x = 5; x <= 15; x++)
		EXPECT_EQ((vram()[3 * 128 + x / 2] >> ((x & 1) ? 0 : 4)) & 15, 15) << x;
	EXPECT_EQ((vram()[3 * 128 + 8] >> 4) & 15, 0);
	// code 1 masks R#44 into S#7 and leaves a running command alone
	command(0, 0, 0, 0, 256, 212, 0x00, 0, 0xc0);
	EXPECT_TRUE(busy());
	reg(44, 0xab);
	reg(46, 0x10);
	EXPECT_EQ(status(7), 0x0b);
	EXPECT_TRUE(busy());
	reg(46, 0x00);
	EXPECT_FALSE(busy());
}

TEST_F(v9938_fixture, ByteCopies)
{
	start();
	mode(G4, ON);
	uint8_t *v = vram();
	for (int i = 0; i < 128 * 4; i++)
		v[i] = uint8_t(i);
	scanlines(1);
	// HMMM: 8 dots (4 bytes) x 2 rows from (4, 1) to (20, 10)
	command(4, 1, 20, 10, 8, 2, 0, 0, 0xd0);
	finish();
	EXPECT_EQ(std::vector<uint8_t>(v + 10 * 128 + 10, v + 10 * 128 + 14), std::vector<uint8_t>(v + 128 + 2, v + 128 + 6));
	EXPECT_EQ(v[11 * 128 + 10], v[2 * 128 + 2]);
	EXPECT_EQ(v[12 * 128 + 10], 0);
	EXPECT_EQ(regs()[34], 3);    // SY and DY after the last row
	EXPECT_EQ(regs()[38], 12);
	// YMMM: rows 0-1 from X = 200 to the right edge, to rows 20-21
	command(0, 0, 200, 20, 0, 2, 0, 0, 0xe0);
	finish();
	EXPECT_EQ(std::vector<uint8_t>(v + 20 * 128 + 100, v + 20 * 128 + 128), std::vector<uint8_t>(v + 100, v + 128));
	EXPECT_EQ(v[21 * 128 + 127], v[128 + 127]);
	EXPECT_EQ(v[20 * 128 + 99], 0);
}

// Scanlines a full-screen HMMV takes after a start with a full budget, by
// the per-byte cost: each call pays for the step that finds the budget spent.
int expected_hmmv_lines(int bytes, int cost)
{
	int budget = 13662, done = 0, lines = 0;
	for (;;)
	{
		while ((budget -= cost) > 0)
			if (++done == bytes)
				return lines;
		lines++;
		budget += 13662;
	}
}

TEST_F(v9938_fixture, HmmvTimingInEveryCase)
{
	const int costs[8] = { 439, 549, 439, 531, 366, 439, 366, 427 };
	EXPECT_EQ(expected_hmmv_lines(27136, 549), 1136);
	for (int t = 0; t < 8; t++)
	{
		start();
		mode(G4, uint8_t((t & 1) ? ON : 0));
		reg(8, uint8_t((t & 2) ? 0x02 : 0));
		reg(9, uint8_t(0x80 | ((t & 4) ? 0x02 : 0)));
		scanlines(1);
		command(0, 0, 0, 0, 256, 212, 0x44, 0, 0xc0);
		int lines = 0;
		while (stat()[2] & 1)
		{
			scanlines(1);
			lines++;
			ASSERT_LT(lines, 5000);
		}
		// as emulated time: scanlines of 1 / (60 x 262) or 1 / (50 x 313) s
		const int want = expected_hmmv_lines(27136, costs[t]);
		const double line_us = (t & 4) ? 1e6 / (50.0 * 313) : 1e6 / (60.0 * 262);
		EXPECT_EQ(lines, want) << "t = " << t << ": " << lines * line_us << " us, want " << want * line_us << " us";
		EXPECT_EQ(vram()[211 * 128 + 127], 0x44);
		EXPECT_EQ(vram()[212 * 128], 0x00);
	}
}

TEST_F(v9938_fixture, StateLoadResumesARunningCommand)
{
	auto run = [this](bool interrupt) {
		start();
		mode(G4, ON);
		picture(1);
		scanlines(1);
		command(3, 0, 100, 20, 150, 180, 0, 0, 0x93);   // LMMM with EOR
		scanlines(200);
		if (interrupt)
		{
			m->save("cmd.sta");
			// something else in between: another command replaces it
			command(0, 0, 0, 0, 16, 16, 0x0f, 0, 0xc0);
			scanlines(7);
			m->load("cmd.sta");
		}
		finish();
		return std::vector<uint8_t>(vram(), vram() + 0x20000);
	};
	const std::vector<uint8_t> straight = run(false);
	const std::vector<uint8_t> resumed = run(true);
	EXPECT_TRUE(straight == resumed);
}

} // anonymous namespace
