// The TMS9928A: the refused VRAM sizes, the control port's two-byte
// sequence, the status read and the interrupt line, the fifth-sprite and
// coincidence flags, the graphics II masks, golden frames of every mode, the
// rebuilt bases after a state load and the register log.
#include "emu/video/tms9928a.h"

#include "emu/machine.h"
#include "emu/video.h"
#include "vdptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> int_levels;
void int_cb(running_machine *, int state) { int_levels.push_back(state); }

MCONFIG_START(tms_config)
	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

struct tms_fixture : ::testing::Test
{
	void start(int model = 3, int vram_size = 16384)
	{
		const TMS9928A_interface intf = { model, vram_size, 15, 27, int_cb };
		TMS9928A_configure(&intf);
		m.reset();
		m = std::make_unique<vdp_machine>(tms_config);
		TMS9928A_palette_init(m->tm, nullptr);
		m->tm.start_steps({ "video_start" });
		m->tm.reset();
		int_levels.clear();
		screen = m->tm.device("screen");
		bitmap = std::make_unique<bitmap_t>(286, 243, BITMAP_FORMAT_INDEXED16);
	}
	void reg(int r, uint8_t v)
	{
		TMS9928A_register_w(nullptr, 1, v);
		TMS9928A_register_w(nullptr, 1, uint8_t(0x80 | r));
	}
	void poke(int address, const std::vector<uint8_t> &bytes)
	{
		TMS9928A_register_w(nullptr, 1, uint8_t(address));
		TMS9928A_register_w(nullptr, 1, uint8_t(0x40 | (address >> 8)));
		for (uint8_t b : bytes)
			TMS9928A_vram_w(nullptr, 0, b);
	}
	void fill(int address, int count, uint8_t value) { poke(address, std::vector<uint8_t>(size_t(count), value)); }
	uint8_t saved_reg(int r) { return saved_value<uint8_t>(m->tm, "tms9928a/0/tms.Regs[" + std::to_string(r) + "]"); }
	void frame()
	{
		const rectangle all = { 0, 285, 0, 242 };
		TMS9928A_update(screen, bitmap.get(), &all);
	}
	// The pen of picture dot (x, y).
	int dot(int x, int y) const { return *bitmap_addr16(bitmap.get(), 27 + y, 15 + x); }
	// Standard graphics II tables: patterns 0, names 0x1800, sprite
	// attributes 0x1b00, colours 0x2000, sprite patterns 0x3800.
	void graphic2()
	{
		reg(0, 0x02);
		reg(1, 0x60);
		reg(2, 0x06);
		reg(3, 0xff);
		reg(4, 0x03);
		reg(5, 0x36);
		reg(6, 0x07);
		reg(7, 0xf4);
	}
	void sprite(int n, int y, int x, int pattern, int colour)
	{
		poke(0x1b00 + 4 * n, { uint8_t(y), uint8_t(x), uint8_t(pattern), uint8_t(colour) });
	}

	std::unique_ptr<vdp_machine> m;
	running_device *screen = nullptr;
	std::unique_ptr<bitmap_t> bitmap;
};

TEST_F(tms_fixture, RefusesOtherVramSizes)
{
	for (int size : { 0, 2048, 12288, 32768 })
	{
		const TMS9928A_interface intf = { 1, size, 0, 0, nullptr };
		TMS9928A_configure(&intf);
		vdp_machine machine(tms_config);
		expect_fatal([&] { machine.tm.start_steps({ "video_start" }); }, "4, 8 or 16 kB vram please");
	}
	start(2, 4096);
	EXPECT_EQ(TMS9928A_get_visible_area()->min_x, 0);
	EXPECT_EQ(TMS9928A_get_visible_area()->min_y, 51 - 27);
	EXPECT_EQ(video_screen_get_height(screen), 51 + 192 + 51);
}

TEST_F(tms_fixture, ControlSequenceAndReadAhead)
{
	start();
	// a data access or a status read between the two bytes breaks the pair
	TMS9928A_register_w(nullptr, 1, 0x55);
	TMS9928A_vram_r(nullptr, 0);
	TMS9928A_register_w(nullptr, 1, 0x12);
	TMS9928A_register_w(nullptr, 1, 0x87);
	EXPECT_EQ(saved_reg(7), 0x12);
	TMS9928A_register_w(nullptr, 1, 0x34);
	TMS9928A_register_r(nullptr, 1);
	TMS9928A_register_w(nullptr, 1, 0x87);   // a first byte again
	TMS9928A_register_w(nullptr, 1, 0x86);
	EXPECT_EQ(saved_reg(7), 0x12);
	EXPECT_EQ(saved_reg(6), 0x87 & 0x07);

	// a read set-up fetches the byte at the address; the address wraps at the size
	poke(0x3fff, { 0xa1, 0xb2 });
	TMS9928A_register_w(nullptr, 1, 0xff);
	TMS9928A_register_w(nullptr, 1, 0x3f);
	EXPECT_EQ(TMS9928A_vram_r(nullptr, 0), 0xa1);
	EXPECT_EQ(TMS9928A_vram_r(nullptr, 0), 0xb2);
}

TEST_F(tms_fixture, StatusReadAndInterrupt)
{
	start();
	reg(1, 0x40);
	EXPECT_EQ(TMS9928A_interrupt(m->tm), 0);
	EXPECT_TRUE(int_levels.empty());
	// enabling with F set raises the line at once; the status read drops it
	reg(1, 0x60);
	EXPECT_EQ(int_levels, std::vector<int>({ 1 }));
	const uint8_t status = TMS9928A_register_r(nullptr, 1);
	EXPECT_EQ(status & 0x80, 0x80);
	EXPECT_EQ(int_levels, std::vector<int>({ 1, 0 }));
	EXPECT_EQ(TMS9928A_register_r(nullptr, 1), 0x1f);
	EXPECT_EQ(TMS9928A_interrupt(m->tm), 1);
	EXPECT_EQ(int_levels, std::vector<int>({ 1, 0, 1 }));
	// a reset drops a high output through the callback; a low one it leaves unsaid
	TMS9928A_reset();
	EXPECT_EQ(int_levels, std::vector<int>({ 1, 0, 1, 0 }));
	TMS9928A_reset();
	EXPECT_EQ(int_levels.size(), 4u);
}

TEST_F(tms_fixture, FifthSpriteAndCoincidence)
{
	start();
	graphic2();
	fill(0x1800, 768, 0);
	fill(0x3800, 16, 0xff);
	for (int n = 0; n < 6; n++)
		sprite(n, 49, 20 * n, 1, 2 + n);
	sprite(6, 208, 0, 0, 0);
	frame();
	// sprites 0-4 cover lines 50..57: the fifth (4) is the overflow, not drawn
	uint8_t status = TMS9928A_register_r(nullptr, 1);
	EXPECT_EQ(status & 0x5f, 0x40 | 4);
	EXPECT_EQ(status & 0x20, 0);
	EXPECT_EQ(dot(60, 50), 5);
	EXPECT_EQ(dot(80, 50), 0);
	TMS9928A_enable_sprite_limit(0);
	frame();
	EXPECT_EQ(TMS9928A_register_r(nullptr, 1) & 0x5f, 0x40 | 4);
	EXPECT_EQ(dot(80, 50), 6);

	// no overflow: the number of the 208 entry; a transparent overlap collides
	sprite(0, 99, 10, 1, 0);
	sprite(1, 100, 14, 1, 0);
	sprite(2, 208, 0, 0, 0);
	frame();
	status = TMS9928A_register_r(nullptr, 1);
	EXPECT_EQ(status & 0x7f, 0x20 | 2);
	// all 32 used: 31
	for (int n = 0; n < 32; n++)
		sprite(n, 8 * (n % 24), 200, 1, 3);
	frame();
	EXPECT_EQ(TMS9928A_register_r(nullptr, 1) & 0x1f, 31);
	// positions 255 and 209: lines 0 and -46
	for (int n = 0; n < 32; n++)
		sprite(n, 208, 0, 0, 0);
	sprite(0, 255, 0, 1, 9);
	sprite(1, 209, 40, 1, 10);
	sprite(2, 208, 0, 0, 0);
	frame();
	EXPECT_EQ(dot(0, 0), 9);
	EXPECT_EQ(dot(40, 0), 0);   // line -46 .. -39: off the picture
}

TEST_F(tms_fixture, GraphicTwoMasks)
{
	start();
	graphic2();
	fill(0x1800, 768, 0);            // name 0 everywhere
	fill(0x0000, 8, 0xf0);           // pattern 0
	fill(0x0800, 8, 0x0f);           // pattern 256
	fill(0x2000, 8, 0x21);           // colour 0
	fill(0x2800, 8, 0x31);           // colour 256
	struct mask_case { uint8_t r3, r4; int pattern_at_256, fg; } cases[] = {
		{ 0xff, 0x03, 0x0f, 3 },     // both masks 0x3ff: the middle third has its own entries
		{ 0x9f, 0x00, 0xf0, 2 },     // both 0xff: the thirds share entry 0
		{ 0xff, 0x00, 0x0f, 2 },     // pattern by colour_mask (0x3ff), colour by pattern_mask (0xff)
	};
	for (const mask_case &c : cases)
	{
		reg(3, c.r3);
		reg(4, c.r4);
		frame();
		EXPECT_EQ(dot(0, 64), (c.pattern_at_256 & 0x80) ? c.fg : 1) << int(c.r3) << " " << int(c.r4);
		EXPECT_EQ(dot(7, 64), (c.pattern_at_256 & 0x01) ? c.fg : 1) << int(c.r3) << " " << int(c.r4);
		EXPECT_EQ(dot(0, 0), 2);
	}
}

// A picture that tells the modes apart: names count up, patterns are
// diagonal stripes, colours vary by entry, sprites in the graphics modes.
void build_picture(tms_fixture &f)
{
	std::vector<uint8_t> names(960), patterns(0x1800), colours(0x1800);
	for (size_t i = 0; i < names.size(); i++)
		names[i] = uint8_t(i * 7 + (i / 32));
	for (size_t i = 0; i < patterns.size(); i++)
		patterns[i] = uint8_t((0x81 << (i & 7)) | (0x81 >> (i & 7)) | (i >> 8));
	for (size_t i = 0; i < colours.size(); i++)
		colours[i] = uint8_t(((i * 5 + 2) & 15) << 4 | ((i / 8 + 3) & 15));
	f.poke(0x1800, names);
	f.poke(0x0000, patterns);
	f.poke(0x2000, colours);
	std::vector<uint8_t> shapes(128);
	for (size_t i = 0; i < shapes.size(); i++)
		shapes[i] = uint8_t(((i & 7) < 4 ? 0x3c : 0xe7) ^ (i >> 3) * 0x11);
	f.poke(0x3800, shapes);
	for (int n = 0; n < 8; n++)
		f.sprite(n, 20 * n + 10, 30 * n + 5, n % 4 * 4, (n * 3 + 4) % 16 | (n == 7 ? 0x80 : 0));
	f.sprite(8, 208, 0, 0, 0);
}

TEST_F(tms_fixture, GoldenFramesOfEveryMode)
{
	start();
	build_picture(*this);
	const uint8_t r0[8] = { 0x00, 0x00, 0x02, 0x02, 0x00, 0x00, 0x02, 0x02 };
	const uint8_t r1[8] = { 0x60, 0x70, 0x60, 0x70, 0x68, 0x78, 0x68, 0x78 };
	graphic2();
	reg(5, 0x36);
	for (int mode = 0; mode < 8; mode++)
	{
		reg(0, r0[mode]);
		reg(1, uint8_t(r1[mode] | (mode == 2 ? 0x03 : 0)));   // 16x16 magnified sprites in graphics II
		reg(3, (mode & 2) ? 0xff : 0x80);
		reg(4, (mode & 2) ? 0x03 : 0x00);
		frame();
		expect_golden_frame(bitmap.get(), m->tm->palette, 15, 27, 256, 192, "tms9928a_mode" + std::to_string(mode));
	}
	// the border: backdrop 0 shows colour 1
	reg(7, 0xf0);
	frame();
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 0, 0), 1);
	reg(1, 0x00);
	frame();
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 100, 100), 1);
}

TEST_F(tms_fixture, PostLoadRebuildsTheBases)
{
	start();
	build_picture(*this);
	graphic2();
	frame();
	const std::vector<uint16_t> before(bitmap_addr16(bitmap.get(), 0, 0), bitmap_addr16(bitmap.get(), 242, 285) + 1);
	m->save("tms.sta");
	TMS9928A_reset();
	reg(2, 0x00);
	reg(4, 0x00);
	m->load("tms.sta");
	frame();
	const std::vector<uint16_t> after(bitmap_addr16(bitmap.get(), 0, 0), bitmap_addr16(bitmap.get(), 242, 285) + 1);
	EXPECT_TRUE(before == after);
}

TEST_F(tms_fixture, LogsChangesOnly)
{
	start();
	m->tm.clear_log();
	reg(7, 0x11);
	reg(7, 0x11);
	reg(1, 0x10);   // TEXT 1
	reg(1, 0x10);
	reg(1, 0x30);   // the same mode
	reg(0, 0x00);   // no change
	const std::string log = m->tm.log_text();
	auto count = [&](const std::string &text) {
		size_t n = 0;
		for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
			n++;
		return n;
	};
	EXPECT_EQ(count("TMS9928A: Reg 7 = 11h\n"), 1u) << log;
	EXPECT_EQ(count("TMS9928A: Reg 1 = "), 2u) << log;
	EXPECT_EQ(count("TMS9928A: Mode 1 (TEXT 1)\n"), 1u) << log;
	EXPECT_EQ(count("Reg 0"), 0u) << log;
}

TEST_F(tms_fixture, OnlyTheM3PartsTakeM3AsAModeBit)
{
	for (int model : { 1, 3 })
	{
		start(model);
		m->tm.clear_log();
		reg(0, 0x02);
		const std::string log = m->tm.log_text();
		EXPECT_NE(log.find(model == 1 ? "Mode 0 (GRAPHIC 1)" : "Mode 2 (GRAPHIC 2)"), std::string::npos) << log;
	}
}

} // anonymous namespace
