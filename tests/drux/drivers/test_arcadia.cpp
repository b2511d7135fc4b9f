// test_arcadia.cpp - the Arcadia 2001 on its records: cartridges of our own
// hand-encoded for the 2650 that check the memory map, the sense flag, the
// keypads, draw screens of characters, block graphics and sprites, collide
// sprites and play the tone generator.
#include "arcadiacart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/video/arcadia.h"
#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

sys_setup cart_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", arcadia_bytes(image) });
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

void expect_passes(sys_machine &m, int frames = 3)
{
	m.run_frames(frames);
	EXPECT_EQ(peek(m, ARCADIA_STATUS), 0);
}

// Every 256 bytes of the image carry their own number.
std::vector<uint8_t> numbered(size_t size)
{
	std::vector<uint8_t> image(size);
	for (size_t i = 0; i < size; i++)
		image[i] = uint8_t(i >> 8);
	return image;
}

const uint32_t WHITE = 0xffffff, YELLOW = 0xffff00, CYAN = 0x00ffff, GREEN = 0x00ff00, RED = 0xff0000,
               BLUE = 0x0000ff, BLACK = 0x000000;

TEST(ArcadiaProgram, EncodingsMatchTheDisassembler)
{
	arcadia_program p = arcadia_probe_start();
	p.expect(0x2000, 0x12);
	p.addi(1, 0x01);
	p.wait_sense(true);
	p.wait_sense(false);
	arcadia_probe_pass(p);
	for (const arcadia_program &q : { p, arcadia_fail_routine() })
		for (const arcadia_line &l : q.lines())
		{
			uint8_t bytes[3] = {};
			for (size_t k = 0; k < l.bytes.size(); k++)
				bytes[k] = l.bytes[k];
			char text[DASM_BUFFER_SIZE];
			const uint32_t length = s2650_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
			EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
			EXPECT_EQ(length, l.bytes.size()) << l.text;
		}
}

/* ----- the records ----- */

TEST(ArcadiaRecords, FamiliesParentsAndFlags)
{
	struct family
	{
		const char *root, *compatible;
		std::vector<const char *> clones;
		uint32_t flags;
	};
	const std::vector<family> families = {
		{ "arcadia", "0",
		  { "advsnha", "bndarc", "tccosmos", "hanihac", "hmg2650", "ixl2000", "lvision", "leonardo", "tvg2000",
		    "telefevr", "tunixha" },
		  0x400 },
		{ "intmpt03", "arcadia",
		  { "dynavisn", "ekusera", "itmcmtp3", "poppympt", "prestige", "rowtrn2k", "soundic", "tempest3", "tbbympt3",
		    "tryomvgc" },
		  0x400 },
		{ "ormatu", "arcadia", { "intervsn", "sheenhvc" }, 0x400 },
		{ "plldium", "arcadia", { "mratlus", "polyvcg", "trakcvg" }, 0x408 },
		{ "orbituvi", "arcadia", { "vdmaster" }, 0x400 },
	};
	size_t records = 0;
	for (const family &f : families)
	{
		const game_driver *root = driver_find_by_name(f.root);
		ASSERT_NE(root, nullptr) << f.root;
		EXPECT_STREQ(root->compatible_with, f.compatible);
		EXPECT_EQ(root->flags, f.flags);
		records++;
		for (const char *name : f.clones)
		{
			const game_driver *clone = driver_find_by_name(name);
			ASSERT_NE(clone, nullptr) << name;
			EXPECT_STREQ(clone->parent, f.root) << name;
			EXPECT_EQ(clone->flags, f.flags) << name;
			EXPECT_EQ(clone->machine_config, root->machine_config) << name;
			records++;
		}
	}
	EXPECT_EQ(records, 32u);
	// only the Palladium itself has the sixteen-key ports
	EXPECT_NE(driver_find_by_name("plldium")->ipt, driver_find_by_name("arcadia")->ipt);
	EXPECT_EQ(driver_find_by_name("mratlus")->ipt, driver_find_by_name("arcadia")->ipt);
}

/* ----- cartridges: where each size lands ----- */

struct placement_case
{
	size_t size;
	std::vector<std::pair<uint16_t, uint8_t>> cpu;   // CPU address, byte the program reads
	std::vector<std::pair<uint32_t, int>> region;    // region offset, byte (-1: the file's byte there)
};

TEST(ArcadiaCartridge, SizesLandWhereTheLoaderPutsThem)
{
	const std::vector<placement_case> cases = {
		// 2 KB: 0x0000-0x07FF, the rest of both windows zero
		{ 0x800, { { 0x07ff, 0x07 }, { 0x0800, 0x00 }, { 0x0fff, 0x00 }, { 0x2000, 0x00 }, { 0x2fff, 0x00 } }, {} },
		// 6 KB: the file's 0x1000-0x17FF at 0x2000
		{ 0x1800, { { 0x0fff, 0x0f }, { 0x2000, 0x10 }, { 0x27ff, 0x17 }, { 0x2800, 0x00 } },
		  { { 0x4000, 0x10 }, { 0x47ff, 0x17 } } },
		// 16 KB: the file from 0x2000 on at region 0x4000, out of the CPU's sight
		{ 0x4000, { { 0x2000, 0x10 }, { 0x2fff, 0x1f } }, { { 0x4000, 0x20 }, { 0x5fff, 0x3f }, { 0x6000, 0x00 } } },
		// 1 MB: cut to 32 KB; its 0x2000-0x5FFF at 0x4000-0x7FFF
		{ 0x100000, { { 0x0fff, 0x0f }, { 0x2000, 0x10 } }, { { 0x4000, 0x20 }, { 0x7fff, 0x5f } } },
	};
	for (const placement_case &c : cases)
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> image = numbered(c.size);
		arcadia_program p = arcadia_probe_start();
		for (const auto &check : c.cpu)
			p.expect(check.first, check.second);
		arcadia_probe_pass(p);
		// the probe's bytes are the image's: the checks read past them
		arcadia_place(image, p);
		arcadia_place(image, arcadia_fail_routine());
		sys_machine m("arcadia", cart_setup(image));
		expect_passes(m);
		const uint8_t *region = memory_region_base(m, "maincpu");
		for (const auto &check : c.region)
			EXPECT_EQ(region[check.first], check.second) << std::hex << check.first;
	}
}

TEST(ArcadiaCartridge, OddFilesLoadWithALogLineAndNoCartridgeLeavesFF)
{
	for (size_t size : { size_t(1), size_t(3000), size_t(0x100000) })
	{
		SCOPED_TRACE(size);
		sys_machine m("arcadia", cart_setup(std::vector<uint8_t>(size, 0x77)));
		m.run_frames(1);
		const uint8_t *region = memory_region_base(m, "maincpu");
		EXPECT_EQ(region[0], 0x77);
		EXPECT_EQ(region[0x7fff], size == 0x100000 ? 0x77 : 0x00);
		if (size == 0x100000)
		{
			EXPECT_NE(m.log().find("cut to 32768"), std::string::npos) << m.log();
		}
	}
	sys_machine m("arcadia");
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x0000), 0xff);
	EXPECT_EQ(peek(m, 0x2fff), 0xff);
}

/* ----- the sense flag and the registers the CPU reads ----- */

// The program counts, in R1 and R2, the polls of the sense flag while it is
// clear and then while it is set, over one whole frame, and stores them.
TEST(ArcadiaSystem, SenseFlagIsSetOnLines216To261)
{
	arcadia_program p = arcadia_probe_start();
	p.wait_sense(true);
	p.wait_sense(false);
	// count clear polls in R1 (by 16 polls a step, so it does not wrap)
	p.lodi(1, 0);
	p.lodi(2, 0);
	const uint16_t clear_loop = p.here();
	for (int i = 0; i < 15; i++)
		p.tpsu(0x80);
	p.addi(1, 1);
	p.tpsu(0x80);
	p.bcfa(0, clear_loop);
	const uint16_t set_loop = p.here();
	for (int i = 0; i < 15; i++)
		p.tpsu(0x80);
	p.addi(2, 1);
	p.tpsu(0x80);
	p.bcta(0, set_loop);
	p.stra(1, 0x1ae0);
	p.stra(2, 0x1ae1);
	// the row counter reads 13 at the bottom of the screen
	p.wait_sense(true);
	p.expect(0x18ff, 0xfd);
	arcadia_probe_pass(p);
	sys_machine m("arcadia", cart_setup(arcadia_image(0x1000, p)));
	expect_passes(m, 4);
	const double clear = peek(m, 0x1ae0), set = peek(m, 0x1ae1);
	ASSERT_GT(set, 0);
	EXPECT_NEAR(clear / set, 216.0 / 46.0, 0.4) << clear << " " << set;
	// by line, as the port shows it
	arcadia_video_state &chip = arcadia_video(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	const int saved = chip.scanline;
	for (int line : { 0, 100, 215, 216, 240, 261 })
	{
		chip.scanline = line;
		EXPECT_EQ(memory_read_byte_8le(io, 0x102), line > 215 ? 0x80 : 0x00) << line;
	}
	chip.scanline = saved;
}

TEST(ArcadiaSystem, KeypadsAndPanelOnTheirRegisters)
{
	for (const char *system : { "arcadia", "plldium", "mratlus" })
	{
		SCOPED_TRACE(system);
		arcadia_program p = arcadia_probe_start();
		arcadia_probe_pass(p);
		sys_machine m(system, cart_setup(arcadia_image(0x1000, p)));
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0x1903), 0xf0);
		EXPECT_EQ(peek(m, 0x1900), 0xf0);
		m.press(ITEM_ID_1_PAD);
		m.press(ITEM_ID_SLASH_PAD);
		m.press(ITEM_ID_PLUS_PAD);
		m.press(ITEM_ID_1);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0x1900), 0xf8);   // key 1 in bit 3 of column 1
		EXPECT_EQ(peek(m, 0x1908), 0x01);   // Start
		const bool palladium = std::string(system) == "plldium";
		EXPECT_EQ(peek(m, 0x1903), palladium ? 0xf9 : 0xf0);   // keys 13 and 16
	}
}

// The axis select of 0x1F9 reaches 0x1FE/0x1FF ten lines after the write:
// read at once, player 1's stick pushed right still reads as vertical.
TEST(ArcadiaSystem, AxisSelectTakesTenLines)
{
	arcadia_program p = arcadia_probe_start();
	const uint16_t loop = p.here();
	p.poke(0x19f9, 0x80 | 6);
	for (int i = 0; i < 120; i++)   // 120 x 9 clocks: about 19 lines
		p.tpsu(0x80);
	p.poke(0x19f9, 0x80 | 0x40 | 6);
	p.loda(1, 0x19ff);
	p.stra(1, 0x1ae0);
	for (int i = 0; i < 120; i++)
		p.tpsu(0x80);
	p.loda(1, 0x19ff);
	p.stra(1, 0x1ae1);
	p.loda(1, 0x19fe);
	p.stra(1, 0x1ae2);
	p.poke(ARCADIA_STATUS, 0x00);
	p.bcta(3, loop);
	sys_machine m("arcadia", cart_setup(arcadia_image(0x1000, p)));
	m.run_frames(2);
	m.press(ITEM_ID_RIGHT);
	m.run_frames(4);
	EXPECT_EQ(peek(m, ARCADIA_STATUS), 0);
	EXPECT_EQ(peek(m, 0x1ae0), 0x6f);   // still vertical: centred
	EXPECT_EQ(peek(m, 0x1ae1), 0xff);   // horizontal: right
	EXPECT_EQ(peek(m, 0x1ae2), 0x80);   // player 2 centred
}

/* ----- screens ----- */

struct screen_case
{
	const char *name;
	std::vector<std::pair<uint16_t, uint8_t>> writes;
	// pixel colour by position
	uint32_t (*pixel)(int x, int y);
};

bool in(int x, int y, int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

TEST(ArcadiaVideo, ScreensOfCharactersBlocksAndRows)
{
	// background register: bit 7 set (rows of 8 lines), bit 3 the foreground's low bit, blue
	const uint8_t R9 = 0x80 | 0x08 | 6;
	const std::vector<screen_case> cases = {
		{ "characters at line 0",
		  { { 0x19f9, R9 }, { 0x18fc, 0xff }, { 0x1800, 0x03 }, { 0x1801, 0x43 }, { 0x1812, 0x05 } },
		  [](int x, int y) {
			  if (in(x, y, 32, 39, 0, 7))
				  return YELLOW;   // code 0x03: colour 0 | bit 3
			  if (in(x, y, 40, 47, 0, 7))
				  return GREEN;    // code 0x43: (0x43 >> 5) & 6 = 2, | 1
			  if (in(x, y, 54, 55, 8, 15))
				  return YELLOW;   // row 1, column 2: code 5, the right two pixels
			  return BLUE;
		  } },
		{ "characters at line 255",
		  { { 0x19f9, R9 }, { 0x18fc, 0x00 }, { 0x1800, 0x03 } },
		  [](int x, int y) { return in(x, y, 32, 39, 255, 261) ? YELLOW : BLUE; } },
		{ "26 rows",
		  { { 0x19f9, R9 }, { 0x19f8, 0x40 }, { 0x18fc, 0xff }, { 0x1a00, 0x03 }, { 0x1acf, 0x03 } },
		  [](int x, int y) {
			  return in(x, y, 32, 39, 104, 111) || in(x, y, 152, 159, 200, 207) ? YELLOW : BLUE;
		  } },
		{ "13 rows: rows 13 on show the background",
		  { { 0x19f9, R9 }, { 0x19f8, 0x00 }, { 0x18fc, 0xff }, { 0x1a00, 0x03 } },
		  [](int, int) { return BLUE; } },
		{ "block graphics switched on and off within a row",
		  { { 0x19f9, R9 }, { 0x18fc, 0xff }, { 0x1800, 0xc0 }, { 0x1801, 0x07 }, { 0x1802, 0x40 }, { 0x1803, 0x07 },
		    { 0x1810, 0x07 } },
		  [](int x, int y) {
			  if (in(x, y, 40, 47, 0, 3))
				  return YELLOW;   // block 7: the upper half across the cell
			  if (in(x, y, 56, 57, 0, 7) || in(x, y, 32, 33, 8, 15))
				  return YELLOW;   // character 7: the left two pixels
			  return BLUE;
		  } },
		{ "tall rows and fine scroll",
		  { { 0x19f9, 0x08 | 6 }, { 0x18fc, 0xff }, { 0x18fe, 0x60 }, { 0x1800, 0x03 } },
		  [](int x, int y) { return in(x, y, 35, 42, 0, 15) ? YELLOW : BLUE; } },
		{ "colour select",
		  { { 0x19f9, 0x80 | (2 << 3) | 5 }, { 0x19f8, (4 << 3) | 0 }, { 0x18fd, 0x80 }, { 0x18fc, 0xff },
		    { 0x1800, 0x05 }, { 0x1801, 0x45 }, { 0x1802, 0x85 } },
		  [](int x, int y) {
			  if (y > 103 || x < 32 || x > 159)
			  	return RED;     // the background outside the characters
			  if (y > 7 || x > 55)
			  	return WHITE;   // code 0: the background of 0x1F8
			  const int col = (x - 32) / 8;
			  const bool set = (x & 7) >= 6;
			  // code bit 6 takes the foreground from 0x1F9, else 0x1F8; bit 7 the background
			  const uint32_t fg = col == 1 ? CYAN : 0xff00ff, bg = col == 2 ? RED : WHITE;
			  return set ? fg : bg;
		  } },
	};
	for (const screen_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		arcadia_program p = arcadia_probe_start();
		for (const auto &w : c.writes)
			p.poke(w.first, w.second);
		arcadia_probe_pass(p);
		sys_machine m("arcadia", cart_setup(arcadia_image(0x1000, p)));
		expect_passes(m);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(192, 262, c.pixel)), "");
	}
}

// Sprite 0 over a character, sprite 1 at x 152 (not drawn) over sprite 2,
// sprite 3 blank: the flags of the frame say who touched what.
TEST(ArcadiaVideo, SpritesDrawWithinTheirLimitsAndCollide)
{
	arcadia_program p = arcadia_probe_start();
	const std::vector<std::pair<uint16_t, uint8_t>> writes = {
		{ 0x19f9, 0x80 | 0x08 | 6 }, { 0x18fc, 0xff }, { 0x1861, 0x03 },   // row 6, column 1: lines 48-55, x 40-47
		{ 0x18f0, 256 - 50 }, { 0x18f1, 10 + 43 },                           // sprite 0 at (10, 50)
		{ 0x18f2, 256 - 50 }, { 0x18f3, 152 + 43 },                          // sprite 1 at (152, 50)
		{ 0x18f4, 256 - 50 }, { 0x18f5, 150 + 43 },                          // sprite 2 at (150, 50)
		{ 0x18f6, 256 - 200 }, { 0x18f7, 100 + 43 },                         // sprite 3, blank
		{ 0x19fb, 0x80 | 0x40 | (5 << 3) | 3 }, { 0x19fa, 0x80 | 0x40 | (7 << 3) | 7 },
	};
	for (const auto &w : writes)
		p.poke(w.first, w.second);
	for (int r = 0; r < 24; r++)
		p.poke(uint16_t(0x1980 + r), 0xff);
	arcadia_probe_pass(p);
	sys_machine m("arcadia", cart_setup(arcadia_image(0x1000, p)));
	expect_passes(m);
	EXPECT_EQ(peek(m, 0x19fc), 0x0e);   // sprite 0 touched the background
	EXPECT_EQ(peek(m, 0x19fd), 0x37);   // pair 1-2 collided, sprite 1 unseen
	const sys_picture want = sys_computed_picture(192, 262, [](int x, int y) {
		if (in(x, y, 42, 49, 50, 57))
			return RED;
		if (in(x, y, 182, 189, 50, 57))
			return BLACK;
		if (in(x, y, 40, 47, 48, 55))
			return YELLOW;
		return BLUE;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(ArcadiaVideo, FinalPictureFromTheCommandLineAndSysrun)
{
	arcadia_program p = arcadia_probe_start();
	p.poke(0x19f9, 0x80 | 0x08 | 6);
	p.poke(0x18fc, 0xff);
	p.poke(0x1800, 0x03);
	arcadia_probe_pass(p);
	temp_dir dir;
	dir.write("c.bin", arcadia_bytes(arcadia_image(0x1000, p)));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "arcadia -cart c.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(192, 262, [](int x, int y) { return in(x, y, 32, 39, 0, 7) ? YELLOW : BLUE; });
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/arcadia/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "arcadia -cart c.bin -status 1af0"));
	// a failing probe fails the run
	arcadia_program q = arcadia_probe_start();
	q.expect(0x0000, 0x00);
	arcadia_probe_pass(q);
	dir.write("f.bin", arcadia_bytes(arcadia_image(0x1000, q)));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "arcadia -cart f.bin -status 1af0"));
}

/* ----- sound ----- */

TEST(ArcadiaSound, RegisterOneSetsTheToneAndZeroSilences)
{
	struct tone_case
	{
		uint8_t reg1;
		double hz;   // 0: silence
	};
	// 0x80 sets the colour select and leaves a half-period of 0: the tone
	// toggles on every sample of the generator
	for (const tone_case &c : { tone_case{ 0x10, 15625.0 / 32 }, tone_case{ 0x08, 15625.0 / 16 },
	                            tone_case{ 0x80, 15625.0 / 2 }, tone_case{ 0x00, 0 } })
	{
		SCOPED_TRACE(int(c.reg1));
		arcadia_program p = arcadia_probe_start();
		p.poke(0x18fe, (1 << 3) | 7);   // tone, loudest
		p.poke(0x18fd, c.reg1);
		arcadia_probe_pass(p);
		sys_setup how = cart_setup(arcadia_image(0x1000, p));
		how.record = true;
		sys_machine m("arcadia", how);
		m.run_frames(30);
		EXPECT_EQ(arcadia_video(m).colour_select, c.reg1 == 0x80);
		const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
		const size_t from = mono.size() / 2;
		if (c.hz == 0)
			EXPECT_LT(sys_tone_level(mono, from), 50);
		else
		{
			EXPECT_GT(sys_tone_level(mono, from), 1000);
			EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate(), from), c.hz, c.hz * 0.03);
		}
	}
}

} // namespace
