// The OCS/ECS renderer at register level on the a500p: copper timing and
// protection, waits, sprite DMA slots, half-brite and dual-playfield colours,
// HAM, scroll delays, hires, attached sprites, priorities and collisions, on
// chip RAM and registers set up here and drawn line by line. Then whole
// screens on the a500p: a program of ours sets them up, and the final
// picture must be the one a small renderer here draws from the same chip
// RAM and registers by the rules.
#include "amigarom.h"
#include "drux/drivers/amiga.h"
#include "outside_tool.h"
#include "systest.h"
#include "pngpixels.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 912, HEIGHT = 312;

// copper instructions
uint16_t move_op(int reg) { return uint16_t(reg << 1); }
std::vector<uint16_t> move(int reg, uint16_t data) { return { move_op(reg), data }; }
std::vector<uint16_t> wait(int v, int h) { return { uint16_t((v & 0xff) << 8 | (h & 0xfe) | 1), 0xfffe }; }
std::vector<uint16_t> copper_end() { return { 0xffff, 0xfffe }; }

// The a500p, stopped after its reset: the test writes its chip RAM and
// registers and draws lines itself.
struct amiga_video : ::testing::Test
{
	amiga_video()
	    : m("a500p", amiga_setup(amiga_kickstart(amiga_rom_done))), bitmap(WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16)
	{
		state = amiga_get_state(m);
		space = m.program();
		chip = state->chip_ram;
		chip_size = state->chip_ram_size;
		reg(REG_DDFSTRT, 0x38);
		reg(REG_DDFSTOP, 0xd0);
		reg(REG_DIWSTRT, 0x2c81);
		reg(REG_DIWSTOP, 0x2cc1);
	}

	void clear_chip() { std::fill_n(chip, chip_size / 2, uint16_t(0)); }
	void reg(int index, uint16_t data) { amiga_custom_w(space, offs_t(index), data, 0xffff); }
	void reg_long(int index, uint32_t value)
	{
		reg(index, uint16_t(value >> 16));
		reg(index + 1, uint16_t(value));
	}
	// words into chip RAM from a byte address
	void put(uint32_t address, const std::vector<uint16_t> &words)
	{
		for (uint16_t w : words)
		{
			chip[address >> 1] = w;
			address += 2;
		}
	}
	void copper(const std::vector<std::vector<uint16_t>> &program, uint32_t at = 0x1000)
	{
		uint32_t address = at;
		for (const auto &op : program)
		{
			put(address, op);
			address += 4;
		}
		reg_long(REG_COP1LCH, at);
	}
	void dma(uint16_t bits) { reg(REG_DMACON, uint16_t(DMACON_SETCLR | DMACON_DMAEN | bits)); }
	void line(int v) { amiga_render_scanline_ocs(m, &bitmap, v); }
	void frame()
	{
		for (int v = 0; v < HEIGHT; v++)
			line(v);
	}
	// the colour of lores position x (both its pixels, which must agree)
	uint16_t at(int x, int y)
	{
		const uint16_t *row = bitmap_addr16(&bitmap, y, 0);
		EXPECT_EQ(row[2 * x], row[2 * x + 1]) << "position " << x << " line " << y;
		return row[2 * x];
	}
	uint16_t hires(int pixel, int y) { return *bitmap_addr16(&bitmap, y, pixel); }

	// a lores screen of the given planes at 0x10000 + 0x2800 x plane, 40 bytes a row
	void screen(int planes, uint16_t con0_extra = 0)
	{
		for (int p = 0; p < planes; p++)
			reg_long(REG_BPL1PTH + 2 * p, plane_base(p));
		reg(REG_BPLCON0, uint16_t(planes << 12 | con0_extra));
		reg(REG_BPL1MOD, 0);
		reg(REG_BPL2MOD, 0);
	}
	static uint32_t plane_base(int p) { return 0x10000 + 0x2800 * uint32_t(p); }
	// sets lores pixel (x from the window's left, line from its top) to value
	void plot(int x, int y, int value, int planes)
	{
		for (int p = 0; p < planes; p++)
		{
			uint16_t &w = chip[(plane_base(p) + uint32_t(y) * 40 + uint32_t(x / 16) * 2) >> 1];
			const uint16_t bit = uint16_t(0x8000 >> (x & 15));
			w = (value >> p & 1) ? uint16_t(w | bit) : uint16_t(w & ~bit);
		}
	}

	sys_machine m;
	bitmap_t bitmap;
	amiga_state *state = nullptr;
	address_space *space = nullptr;
	uint16_t *chip = nullptr;
	uint32_t chip_size = 0;
};

constexpr int LEFT = 0x81, TOP = 0x2c;   // the window's first position and line

/* ----- copper ----- */

TEST_F(amiga_video, copper_move_acts_one_slot_after_its_fetch)
{
	reg(REG_COLOR00, 0x111);
	copper({ move(REG_COLOR00, 0xf00), move(REG_COLOR00, 0x0f0), copper_end() });
	dma(DMACON_COPEN);
	line(0);
	// fetched at 2 and 10, each done at the next slot
	EXPECT_EQ(at(9, 0), 0x111);
	EXPECT_EQ(at(10, 0), 0xf00);
	EXPECT_EQ(at(17, 0), 0xf00);
	EXPECT_EQ(at(18, 0), 0x0f0);
	EXPECT_EQ(at(455, 0), 0x0f0);
}

TEST_F(amiga_video, copper_waits_pass_at_once_when_earlier_and_end_the_line_when_later)
{
	copper({ wait(0x30, 0), move(REG_COLOR00, 0xf00), wait(0x20, 0), move(REG_COLOR00, 0x0f0), wait(0x40, 0x20),
	         move(REG_COLOR00, 0x00f), copper_end() });
	dma(DMACON_COPEN);
	frame();
	EXPECT_EQ(at(455, 0x2f), 0x000);
	// the first wait ends at 2, its move is fetched at 18 and done at 26
	EXPECT_EQ(at(25, 0x30), 0x000);
	EXPECT_EQ(at(26, 0x30), 0xf00);
	// the earlier wait, fetched at 26, is over at its first look (34)
	EXPECT_EQ(at(57, 0x30), 0xf00);
	EXPECT_EQ(at(58, 0x30), 0x0f0);
	EXPECT_EQ(at(0, 0x3f), 0x0f0);
	// the wait for position 0x20 of line 0x40 ends at 0x42 / 2 = 66; move at 82 + 8
	EXPECT_EQ(at(89, 0x40), 0x0f0);
	EXPECT_EQ(at(90, 0x40), 0x00f);
	// the next frame restarts at COP1LC
	line(0);
	EXPECT_EQ(at(100, 0), 0x00f);
	line(0x30);
	EXPECT_EQ(at(26, 0x30), 0xf00);
}

TEST_F(amiga_video, copper_skip_jumps_over_the_next_instruction_once_the_beam_is_past)
{
	// SKIP for line 0x10 before a move, on line 0 (not past) and on line 0x10 (past)
	const std::vector<uint16_t> skip = { 0x1001, 0xffff };
	copper({ skip, move(REG_COLOR00, 0xf00), move((REG_COLOR00 + 1), 0x0f0), copper_end() });
	dma(DMACON_COPEN);
	line(0);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0xf00);
	EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 1)), 0x0f0);
	reg(REG_COLOR00, 0);
	reg((REG_COLOR00 + 1), 0);
	amiga_copper_jump(m, 0x1000);
	line(0x10);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0x000);
	EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 1)), 0x0f0);
}

TEST_F(amiga_video, copper_move_to_a_protected_register_stops_it_until_the_next_frame)
{
	struct guard_case { int offset; bool cdang; bool stops; };
	const guard_case cases[] = {
		{ 0x03e, false, true }, { 0x040, false, true }, { 0x07e, false, true }, { 0x08e, false, false },
		{ 0x03e, true, true },  { 0x040, true, false }, { 0x07e, true, false },
	};
	for (const guard_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "offset " << std::hex << c.offset << (c.cdang ? " with CDANG" : ""));
		reg(REG_COPCON, c.cdang ? 2 : 0);
		reg(REG_COLOR00, 0);
		reg((REG_COLOR00 + 1), 0);
		CUSTOM_REG(c.offset / 2) = 0x1234;
		copper({ move(REG_COLOR00, 0x0f0), move(c.offset / 2, 0x2c81), move((REG_COLOR00 + 1), 0xf00), copper_end() });
		dma(DMACON_COPEN);
		line(0);
		line(1);
		EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0x0f0);
		EXPECT_EQ(CUSTOM_REG(c.offset / 2), c.stops ? 0x1234 : 0x2c81);
		EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 1)), c.stops ? 0x000 : 0xf00);
		// a new frame runs the list again from the start
		reg(REG_COLOR00, 0);
		line(0);
		EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0x0f0);
	}
}

TEST_F(amiga_video, copper_jump_through_copjmp2_and_the_dma_switches)
{
	reg_long(REG_COP2LCH, 0x2000);
	put(0x2000, move((REG_COLOR00 + 2), 0x0ab));
	put(0x2004, copper_end());
	copper({ move(REG_COPJMP2, 0), move((REG_COLOR00 + 1), 0xf00), copper_end() });
	// without COPEN nothing runs
	reg(REG_DMACON, DMACON_SETCLR | DMACON_DMAEN);
	line(0);
	EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 2)), 0);
	dma(DMACON_COPEN);
	line(0);
	EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 2)), 0x0ab);
	EXPECT_EQ(CUSTOM_REG((REG_COLOR00 + 1)), 0);
}

TEST_F(amiga_video, a_line_without_a_bitmap_still_runs_the_copper_and_fetches)
{
	screen(1);
	copper({ move(REG_COLOR00 + 1, 0x0f0), copper_end() });
	dma(DMACON_COPEN | DMACON_BPLEN);
	for (int v = 0; v < HEIGHT; v++)
		amiga_render_scanline_ocs(m, nullptr, v);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00 + 1), 0x0f0);
	EXPECT_EQ(amiga_reg_long(state, REG_BPL1PTH), plane_base(0) + 40 * 256);
}

TEST_F(amiga_video, the_genlock_colour_stands_for_colour_00_while_it_is_set)
{
	reg(REG_COLOR00, 0x123);
	reg(REG_COLOR00 + 1, 0xfff);
	screen(1);
	plot(1, 0, 1, 1);
	copper({ move(REG_COLOR00 + 2, 0x222), copper_end() });
	dma(DMACON_COPEN | DMACON_BPLEN);
	amiga_set_genlock_color(m, 0x0f0);
	line(0);
	line(TOP);
	EXPECT_EQ(at(0, 0), 0x0f0);
	EXPECT_EQ(at(LEFT, TOP), 0x0f0);
	EXPECT_EQ(at(LEFT + 1, TOP), 0xfff);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0x123);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00 + 2), 0x222);
	amiga_set_genlock_color(m, -1);
	line(TOP + 1);
	EXPECT_EQ(at(0, TOP + 1), 0x123);
}

TEST_F(amiga_video, the_beam_position_reads_the_line_last_drawn)
{
	struct beam_case { int line; uint16_t vposr_low, vhposr_high; };
	const beam_case cases[] = { { 0x123, 1, 0x23 }, { 0x2c, 0, 0x2c }, { 0x137, 1, 0x37 } };
	for (const beam_case &c : cases)
	{
		line(c.line);
		EXPECT_EQ(amiga_custom_r(space, REG_VPOSR, 0xffff) & 0xff, c.vposr_low) << c.line;
		EXPECT_EQ(amiga_custom_r(space, REG_VHPOSR, 0xffff) >> 8, c.vhposr_high) << c.line;
	}
}

/* ----- playfields ----- */

TEST_F(amiga_video, one_plane_lores_inside_the_window_and_colour_00_outside)
{
	reg(REG_COLOR00, 0x123);
	reg((REG_COLOR00 + 1), 0xfff);
	screen(1);
	plot(0, 0, 1, 1);
	plot(319, 0, 1, 1);
	plot(17, 1, 1, 1);
	dma(DMACON_BPLEN);
	frame();
	EXPECT_EQ(at(LEFT - 1, TOP), 0x123);
	EXPECT_EQ(at(LEFT, TOP), 0xfff);
	EXPECT_EQ(at(LEFT + 1, TOP), 0x123);
	EXPECT_EQ(at(LEFT + 319, TOP), 0xfff);
	EXPECT_EQ(at(LEFT + 320, TOP), 0x123);
	EXPECT_EQ(at(LEFT + 17, TOP + 1), 0xfff);
	EXPECT_EQ(at(LEFT + 16, TOP + 1), 0x123);
	// the pointer advanced by 40 bytes a line over the 256 window lines
	EXPECT_EQ(amiga_reg_long(state, REG_BPL1PTH), plane_base(0) + 40 * 256);
	// above the window nothing is fetched
	EXPECT_EQ(at(LEFT, TOP - 1), 0x123);
}

TEST_F(amiga_video, half_brite_colour_40_in_six_planes_is_half_of_colour_08)
{
	reg((REG_COLOR00 + 8), 0xeca);
	reg(REG_COLOR00 + 10, 0x468);
	screen(6);
	plot(0, 0, 40, 6);
	plot(1, 0, 8, 6);
	plot(2, 0, 42, 6);
	dma(DMACON_BPLEN);
	line(TOP);
	EXPECT_EQ(at(LEFT, TOP), 0x765);
	EXPECT_EQ(at(LEFT + 1, TOP), 0xeca);
	EXPECT_EQ(at(LEFT + 2, TOP), 0x234);
}

TEST_F(amiga_video, dual_playfield_priority_follows_pf2pri)
{
	// odd planes (1, 3) give playfield 1, even planes (2, 4) playfield 2 at colours 8-15
	for (int c = 0; c < 16; c++)
		reg(REG_COLOR00 + c, uint16_t(0x100 * c + 1));
	screen(4, 0x0400);
	plot(0, 0, 0x1, 4);   // playfield 1 colour 1
	plot(1, 0, 0x2, 4);   // playfield 2 colour 1
	plot(2, 0, 0x3, 4);   // both
	plot(3, 0, 0xf, 4);   // playfield 1 colour 3, playfield 2 colour 3
	dma(DMACON_BPLEN);
	struct pri_case { uint16_t con2; uint16_t both, both3; };
	const pri_case cases[] = { { 0x0000, 0x101, 0x301 }, { 0x0040, 0x901, 0xb01 } };
	for (const pri_case &c : cases)
	{
		reg(REG_BPLCON2, c.con2);
		screen(4, 0x0400);
		line(TOP);
		EXPECT_EQ(at(LEFT, TOP), 0x101);
		EXPECT_EQ(at(LEFT + 1, TOP), 0x901);
		EXPECT_EQ(at(LEFT + 2, TOP), c.both);
		EXPECT_EQ(at(LEFT + 3, TOP), c.both3);
		EXPECT_EQ(at(LEFT + 4, TOP), 0x001);
	}
}

TEST_F(amiga_video, ham_holds_and_modifies_one_component_at_a_time)
{
	reg(REG_COLOR00, 0x000);
	reg(REG_COLOR00 + 5, 0x123);
	screen(6, 0x0800);
	const int values[] = { 0x05, 0x1f, 0x2a, 0x37, 0x00 };
	for (int i = 0; i < 5; i++)
		plot(i, 0, values[i], 6);
	dma(DMACON_BPLEN);
	line(TOP);
	EXPECT_EQ(at(LEFT, TOP), 0x123);
	EXPECT_EQ(at(LEFT + 1, TOP), 0x12f);
	EXPECT_EQ(at(LEFT + 2, TOP), 0xa2f);
	EXPECT_EQ(at(LEFT + 3, TOP), 0xa7f);
	EXPECT_EQ(at(LEFT + 4, TOP), 0x000);
}

TEST_F(amiga_video, scroll_delays_shift_odd_and_even_planes_apart)
{
	reg((REG_COLOR00 + 1), 0x00f);
	reg((REG_COLOR00 + 2), 0x0f0);
	reg((REG_COLOR00 + 3), 0x0ff);
	screen(2);
	plot(0, 0, 3, 2);
	dma(DMACON_BPLEN);
	struct delay_case { uint16_t con1; int odd, even; };
	const delay_case cases[] = { { 0x00, 0, 0 }, { 0x03, 3, 0 }, { 0x50, 0, 5 }, { 0xff, 15, 15 } };
	for (const delay_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "BPLCON1 " << std::hex << c.con1);
		screen(2);
		reg(REG_BPLCON1, c.con1);
		line(TOP);
		for (int x = LEFT; x < LEFT + 20; x++)
		{
			const int bits = (x == LEFT + c.odd ? 1 : 0) | (x == LEFT + c.even ? 2 : 0);
			const uint16_t want[] = { 0x000, 0x00f, 0x0f0, 0x0ff };
			EXPECT_EQ(at(x, TOP), want[bits]) << "position " << x;
		}
	}
}

TEST_F(amiga_video, hires_shows_two_pixels_a_position)
{
	reg((REG_COLOR00 + 1), 0xfff);
	reg(REG_DDFSTRT, 0x3c);
	reg(REG_DDFSTOP, 0xd4);
	screen(1, 0x8000);
	// pixels 0, 3 and 639 of a 640-pixel line (80 bytes)
	chip[plane_base(0) >> 1] = 0x9000;
	chip[(plane_base(0) + 78) >> 1] = 0x0001;
	reg(REG_BPL1MOD, 0);
	dma(DMACON_BPLEN);
	line(TOP);
	const int first = 2 * LEFT;
	EXPECT_EQ(hires(first - 1, TOP), 0);
	EXPECT_EQ(hires(first, TOP), 0xfff);
	EXPECT_EQ(hires(first + 1, TOP), 0);
	EXPECT_EQ(hires(first + 3, TOP), 0xfff);
	EXPECT_EQ(hires(first + 639, TOP), 0xfff);
	EXPECT_EQ(hires(first + 640, TOP), 0);
	EXPECT_EQ(amiga_reg_long(state, REG_BPL1PTH), plane_base(0) + 80);
}

TEST_F(amiga_video, modulos_are_added_per_plane_group_at_the_end_of_window_lines)
{
	screen(2);
	reg(REG_BPL1MOD, 8);
	reg(REG_BPL2MOD, uint16_t(-40));
	dma(DMACON_BPLEN);
	line(TOP);
	EXPECT_EQ(amiga_reg_long(state, REG_BPL1PTH), plane_base(0) + 48);
	EXPECT_EQ(amiga_reg_long(state, (REG_BPL1PTH + 2)), plane_base(1));
	line(TOP - 1);
	EXPECT_EQ(amiga_reg_long(state, REG_BPL1PTH), plane_base(0) + 48);
}

/* ----- sprites ----- */

struct sprite_fixture : amiga_video
{
	// sprite s's control words and data for lines vstart..vstop-1 at its pointer
	void sprite(int s, int hstart, int vstart, int vstop, const std::vector<uint16_t> &data, bool attach = false)
	{
		const uint32_t base = 0x40000 + 0x400 * uint32_t(s);
		const uint16_t pos = uint16_t((vstart & 0xff) << 8 | ((hstart >> 1) & 0xff));
		const uint16_t ctl = uint16_t((vstop & 0xff) << 8 | (attach ? 0x80 : 0) | ((vstart >> 8) & 1) << 2 |
		                              ((vstop >> 8) & 1) << 1 | (hstart & 1));
		std::vector<uint16_t> words = { pos, ctl };
		words.insert(words.end(), data.begin(), data.end());
		words.push_back(0);
		words.push_back(0);
		put(base, words);
		reg_long(REG_SPR0PTH + 2 * s, base);
	}
};

TEST_F(sprite_fixture, ddfstrt_decides_how_many_sprites_are_served)
{
	for (int c = 16; c < 32; c++)
		reg(REG_COLOR00 + c, uint16_t(0xf00 + c));
	reg(REG_BPLCON2, 0x0024);
	struct slot_case { uint16_t ddfstrt; int served; };
	const slot_case cases[] = { { 0x38, 8 }, { 0x28, 5 }, { 0x18, 1 } };
	for (const slot_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "DDFSTRT " << std::hex << c.ddfstrt);
		reg(REG_DDFSTRT, c.ddfstrt);
		reg(REG_DIWSTRT, 0x2c40);
		screen(1);
		for (int s = 0; s < 8; s++)
			sprite(s, 0x50 + 20 * s, 0x40, 0x42, { 0x8000, 0x0000, 0x8000, 0x0000 });
		dma(DMACON_BPLEN | DMACON_SPREN);
		for (int v = 0; v < 0x44; v++)
			line(v);
		for (int s = 0; s < 8; s++)
		{
			const uint16_t want = s < c.served ? uint16_t(0xf00 + 16 + 4 * (s / 2) + 1) : 0;
			EXPECT_EQ(at(0x50 + 20 * s, 0x41), want) << "sprite " << s;
		}
		reg(REG_DMACON, DMACON_SPREN);
	}
}

TEST_F(sprite_fixture, sprite_colours_attach_and_lowest_pair_first)
{
	for (int c = 16; c < 32; c++)
		reg(REG_COLOR00 + c, uint16_t(0x100 + c));
	reg(REG_BPLCON2, 0x0024);
	reg(REG_DIWSTRT, 0x2c40);
	screen(1);
	// sprite 0: pixels 1, 2, 3; sprite 1 over sprite 0's second half; sprites
	// 2 and 3 attached: value = sprite 3's pixel << 2 | sprite 2's
	sprite(0, 0x60, 0x40, 0x41, { 0xa000, 0x6000 });
	sprite(1, 0x61, 0x40, 0x41, { 0xf000, 0x0000 });
	sprite(2, 0x80, 0x40, 0x41, { 0x8000, 0x4000 });
	sprite(3, 0x80, 0x40, 0x41, { 0xc000, 0x4000 }, true);
	dma(DMACON_BPLEN | DMACON_SPREN);
	for (int v = 0; v < 0x42; v++)
		line(v);
	EXPECT_EQ(at(0x60, 0x40), 0x100 + 16 + 1);
	EXPECT_EQ(at(0x61, 0x40), 0x100 + 16 + 2);   // sprite 0 wins over sprite 1
	EXPECT_EQ(at(0x62, 0x40), 0x100 + 16 + 3);
	EXPECT_EQ(at(0x63, 0x40), 0x100 + 16 + 1);   // sprite 1 where sprite 0 is clear
	EXPECT_EQ(at(0x65, 0x40), 0x000);
	EXPECT_EQ(at(0x80, 0x40), 0x100 + 16 + (1 << 2 | 1));
	EXPECT_EQ(at(0x81, 0x40), 0x100 + 16 + (3 << 2 | 2));
	EXPECT_EQ(at(0x82, 0x40), 0x000);
}

TEST_F(sprite_fixture, sprites_behind_playfields_by_priority)
{
	reg((REG_COLOR00 + 1), 0x00f);
	reg(REG_COLOR00 + 9, 0x0f0);
	reg(REG_COLOR00 + 17, 0xf00);
	reg(REG_COLOR00 + 21, 0xf0f);
	struct pri_case { uint16_t con0, con2; uint16_t over_pf, over_zero, pair1_over_pf; };
	const pri_case cases[] = {
		// single playfield: only pairs below the playfield-1 priority show, even over colour 0
		{ 0x1000, 0x0001, 0xf00, 0xf00, 0x00f },
		{ 0x1000, 0x0000, 0x00f, 0x000, 0x00f },
		{ 0x1000, 0x0002, 0xf00, 0xf00, 0xf0f },
		// dual playfield (2 planes: pf1 = plane 1, pf2 = plane 2): sprite over colour 0 always
		{ 0x2400, 0x0000, 0x00f, 0xf00, 0x00f },
		{ 0x2400, 0x0001, 0xf00, 0xf00, 0x00f },
	};
	for (const pri_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << "BPLCON0 " << c.con0 << " BPLCON2 " << c.con2);
		reg(REG_BPLCON2, c.con2);
		screen(c.con0 >> 12, uint16_t(c.con0 & 0x0fff));
		for (int i = 0; i < 8; i++)
			plot(0xa0 - LEFT + i, 0x40 - TOP, 1, 1);
		sprite(0, 0xa0, 0x40, 0x41, { 0xffff, 0x0000 });   // 0xa0-0xa7 over the playfield, 0xa8-0xaf over 0
		sprite(2, 0xb0, 0x40, 0x41, { 0x8000, 0x0000 });
		plot(0xb0 - LEFT, 0x40 - TOP, 1, 1);
		dma(DMACON_BPLEN | DMACON_SPREN);
		for (int v = 0; v < 0x42; v++)
			line(v);
		EXPECT_EQ(at(0xa0, 0x40), c.over_pf);
		EXPECT_EQ(at(0xa8, 0x40), c.over_zero);
		EXPECT_EQ(at(0xb0, 0x40), c.pair1_over_pf);
		reg(REG_DMACON, DMACON_SPREN);
		clear_chip();
	}
}

TEST_F(sprite_fixture, a_cpu_write_of_sprdata_shows_the_sprite_without_dma)
{
	reg(REG_COLOR00 + 17, 0xabc);
	reg(REG_BPLCON2, 0x0024);
	reg(REG_DIWSTRT, 0x2c40);
	screen(1);
	dma(DMACON_BPLEN);
	reg(REG_SPR0POS, 0x0040);   // start 0x80
	reg(REG_SPR0CTL, 0x0000);
	reg(REG_SPR0DATB, 0x0000);
	reg(REG_SPR0DATA, 0x8001);
	line(0x50);
	EXPECT_EQ(at(0x80, 0x50), 0xabc);
	EXPECT_EQ(at(0x8f, 0x50), 0xabc);
	EXPECT_EQ(at(0x81, 0x50), 0x000);
	line(0x51);   // still armed: the same data again
	EXPECT_EQ(at(0x80, 0x51), 0xabc);
	reg(REG_SPR0CTL, 0x0000);   // disarms
	line(0x52);
	EXPECT_EQ(at(0x80, 0x52), 0x000);
}

TEST_F(sprite_fixture, collisions_collect_in_clxdat)
{
	// plane 1 set under positions 0xa0-0xa3; two sprites of four pixels each
	reg(REG_BPLCON2, 0x0024);
	struct clx_case { uint16_t clxcon; int first, second; bool planes; uint16_t want; };
	const clx_case cases[] = {
		// sprites 0 (group 0) at 0xa0 and 2 (group 1) at 0xa2: pair bit 9; plane 1
		// matched by the odd playfield, the even one matches with no plane enabled
		{ 0x0041, 0, 2, true, 0x0200 | 0x0002 | 0x0004 | 0x0020 | 0x0040 | 0x0001 },
		// plane 2 required set: the even playfield never matches
		{ 0x00c3, 0, 2, true, 0x0200 | 0x0002 | 0x0004 },
		// sprite 1 stands for group 0 only with ENSP1
		{ 0x0041, 1, 2, true, 0x0004 | 0x0040 | 0x0001 },
		{ 0x1041, 1, 2, true, 0x0200 | 0x0002 | 0x0004 | 0x0020 | 0x0040 | 0x0001 },
		// without bitplanes only the sprite pairs count
		{ 0x0041, 0, 2, false, 0x0200 },
	};
	for (const clx_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << "CLXCON " << c.clxcon << " sprites " << c.first << ", "
		                                << c.second);
		reg(REG_CLXCON, c.clxcon);
		screen(2);
		for (int i = 0; i < 4; i++)
			plot(0xa0 - LEFT + i, 0x40 - TOP, 1, 2);
		for (int s = 0; s < 8; s++)
			reg_long(REG_SPR0PTH + 2 * s, 0x7f000);
		sprite(c.first, 0xa0, 0x40, 0x41, { 0xf000, 0x0000 });
		sprite(c.second, 0xa2, 0x40, 0x41, { 0xf000, 0x0000 });
		dma(uint16_t(DMACON_SPREN | (c.planes ? DMACON_BPLEN : 0)));
		for (int v = 0; v < 0x40; v++)
			line(v);
		CUSTOM_REG(REG_CLXDAT) = 0;
		line(0x40);
		EXPECT_EQ(CUSTOM_REG(REG_CLXDAT), c.want);
		reg(REG_DMACON, DMACON_SPREN | DMACON_BPLEN);
	}
}

} // namespace

/* ----- whole screens on the a500p ----- */

namespace {

struct screen_sprite
{
	int number, hstart, vstart, vstop;
	bool attach;
};

// A screen as the program sets it up: its registers by copper and its
// planes and sprites as chip RAM the test fills.
struct screen_case
{
	const char *name;
	uint16_t bplcon0, bplcon1, bplcon2;
	int16_t mod1, mod2;
	uint16_t ddfstrt, ddfstop;
	std::vector<screen_sprite> sprites;
	int split = -1;   // COLOR00 changes from this line on
};

const uint32_t kPlanesBase = 0x10000, kSpriteBase = 0x40000, kNullSprite = 0x9100;
const uint32_t kSpriteStride = 0x800;

uint32_t random_next(uint32_t &seed)
{
	seed ^= seed << 13;
	seed ^= seed >> 17;
	seed ^= seed << 5;
	return seed;
}

// What the rules say the fetch gives: the positions of the first fetch and
// the last position that shifts, the words a line.
struct fetch_window
{
	int start, stop, words;
	explicit fetch_window(const screen_case &c)
	{
		const bool hires = c.bplcon0 & 0x8000;
		start = (c.ddfstrt & 0xfc) * 2 + (hires ? 9 : 17);
		stop = (c.ddfstop & 0xfc) * 2 + (hires ? 24 : 32) + (((c.ddfstrt ^ c.ddfstop) & 4) ? 8 : 0);
		words = (stop - start) / (hires ? 8 : 16) + 1;
	}
};

// The chip RAM, colours and copper list of a case, and the picture the
// rules give for them.
struct screen_setup
{
	std::vector<uint16_t> chip = std::vector<uint16_t>(0x40000, 0);
	uint16_t colors[32];
	uint16_t split_color = 0;
	uint32_t plane_base[6];
	uint32_t planes_end = kPlanesBase;
	std::vector<uint16_t> copper;

	explicit screen_setup(const screen_case &c)
	{
		uint32_t seed = 0x2545f491u;
		for (const char *p = c.name; *p; p++)
			seed = seed * 31 + uint8_t(*p) + 1;
		for (uint16_t &color : colors)
			color = uint16_t(random_next(seed) & 0xfff);
		split_color = uint16_t(random_next(seed) & 0xfff);

		const fetch_window fetch(c);
		const int planes = (c.bplcon0 >> 12) & 7;
		for (int p = 0; p < planes; p++)
		{
			const int mod = (p & 1) ? c.mod2 : c.mod1;
			const uint32_t bytes = uint32_t(256 * (2 * fetch.words + (mod > 0 ? mod : 0)));
			plane_base[p] = planes_end;
			for (uint32_t a = planes_end; a < planes_end + bytes; a += 2)
				chip[a >> 1] = uint16_t(random_next(seed));
			planes_end += bytes;
		}
		for (const screen_sprite &s : c.sprites)
		{
			const uint32_t base = kSpriteBase + kSpriteStride * uint32_t(s.number);
			uint16_t *w = &chip[base >> 1];
			*w++ = uint16_t((s.vstart & 0xff) << 8 | ((s.hstart >> 1) & 0xff));
			*w++ = uint16_t((s.vstop & 0xff) << 8 | (s.attach ? 0x80 : 0) | ((s.vstart >> 8) & 1) << 2 |
			                ((s.vstop >> 8) & 1) << 1 | (s.hstart & 1));
			for (int line = s.vstart; line < s.vstop; line++)
			{
				*w++ = uint16_t(random_next(seed));
				*w++ = uint16_t(random_next(seed));
			}
		}

		const auto move = [this](int offset, uint16_t data) {
			copper.push_back(uint16_t(offset));
			copper.push_back(data);
		};
		for (int p = 0; p < 6; p++)
		{
			const uint32_t a = p < planes ? plane_base[p] : kPlanesBase;
			move(0xe0 + 4 * p, uint16_t(a >> 16));
			move(0xe2 + 4 * p, uint16_t(a));
		}
		for (int s = 0; s < 8; s++)
		{
			uint32_t a = kNullSprite;
			for (const screen_sprite &sp : c.sprites)
				if (sp.number == s)
					a = kSpriteBase + kSpriteStride * uint32_t(s);
			move(0x120 + 4 * s, uint16_t(a >> 16));
			move(0x122 + 4 * s, uint16_t(a));
		}
		move(0x100, c.bplcon0);
		move(0x102, c.bplcon1);
		move(0x104, c.bplcon2);
		move(0x108, uint16_t(c.mod1));
		move(0x10a, uint16_t(c.mod2));
		move(0x08e, 0x2c81);
		move(0x090, 0x2cc1);
		move(0x092, c.ddfstrt);
		move(0x094, c.ddfstop);
		for (int i = 0; i < 32; i++)
			move(0x180 + 2 * i, colors[i]);
		if (c.split >= 0)
		{
			copper.push_back(uint16_t((c.split & 0xff) << 8 | 0x01));
			copper.push_back(0xfffe);
			move(0x180, split_color);
		}
		copper.push_back(0xffff);
		copper.push_back(0xfffe);
	}

	// The program: chip RAM and the copper list copied from tables, the
	// copper and the DMA started, then done.
	std::string program() const
	{
		std::string text = R"(
	lea 0xdff000,%a6
	lea planes,%a0
	lea 0x10000,%a1
	move.l #(planes_end-planes)/2,%d0
	bsr copy
	lea sprites,%a0
	lea 0x40000,%a1
	move.l #(sprites_end-sprites)/2,%d0
	bsr copy
	lea copper,%a0
	lea 0x8000,%a1
	move.l #(copper_end-copper)/2,%d0
	bsr copy
	clr.l 0x9100
	move.l #0x8000,0x80(%a6)
	move.w %d0,0x88(%a6)
	move.w #0x83a0,0x96(%a6)       | DMA: bitplanes, copper, sprites
	clr.b 0x400
idle:
	bra.s idle
copy:
	tst.l %d0
	beq.s 2f
1:	move.w (%a0)+,(%a1)+
	subq.l #1,%d0
	bne.s 1b
2:	rts
	.even
)";
		const auto words = [&text](const char *label, const uint16_t *data, size_t count) {
			text += std::string(label) + ":\n";
			for (size_t i = 0; i < count; i++)
			{
				char item[16];
				std::snprintf(item, sizeof(item), "%s0x%04x", i % 16 == 0 ? "\t.word " : ",", data[i]);
				text += item;
				if (i % 16 == 15 || i + 1 == count)
					text += "\n";
			}
			text += std::string(label) + "_end:\n";
		};
		words("planes", &chip[kPlanesBase >> 1], (planes_end - kPlanesBase) / 2);
		words("sprites", &chip[kSpriteBase >> 1], 8 * kSpriteStride / 2);
		words("copper", copper.data(), copper.size());
		return text;
	}

	uint16_t word(uint32_t address) const { return chip[(address & 0x7fffe) >> 1]; }

	// The whole 912 x 312 frame by the rules, one colour per pixel.
	std::vector<uint16_t> frame(const screen_case &c) const
	{
		const int width = 912, height = 312, top = 0x2c, bottom = 0x12c, left = 0x81, right = 0x1c1;
		const bool hires = c.bplcon0 & 0x8000, ham = c.bplcon0 & 0x0800, dual = c.bplcon0 & 0x0400;
		const int planes = (c.bplcon0 >> 12) & 7;
		const int pf1pri = c.bplcon2 & 7, pf2pri = (c.bplcon2 >> 3) & 7;
		const bool pf2pri_bit = c.bplcon2 & 0x40;
		const fetch_window fetch(c);
		std::vector<uint16_t> out(size_t(width) * height);
		// the hold colour starts each frame at COLOR00 as the last frame left it
		uint16_t hold = c.split >= 0 ? split_color : colors[0];
		for (int v = 0; v < height; v++)
		{
			const uint16_t color00 = c.split >= 0 && v >= c.split ? split_color : colors[0];
			const auto slot = [&](int s) -> uint16_t {
				const uint16_t base = s % 32 == 0 ? color00 : colors[s % 32];
				return s < 32 ? base : uint16_t((base >> 1) & 0x777);
			};
			for (int px = 0; px < width; px++)
			{
				const int x = px / 2, h = px & 1;
				uint16_t &pixel = out[size_t(v) * width + size_t(px)];
				pixel = color00;
				if (planes == 0 || v < top || v >= bottom || x < left || x >= right)
					continue;
				// the plane bits of this pixel
				int value = 0;
				for (int p = 0; p < planes; p++)
				{
					const int delay = (p & 1) ? (c.bplcon1 >> 4) & 15 : c.bplcon1 & 15;
					const int i = hires ? 2 * (x - fetch.start) + h - 2 * delay : x - fetch.start - delay;
					if (i < 0 || x > fetch.stop + delay)
						continue;
					const int mod = (p & 1) ? c.mod2 : c.mod1;
					const uint32_t row = plane_base[p] + uint32_t((v - top) * (2 * fetch.words + mod));
					if (word(row + uint32_t(2 * (i / 16))) & (0x8000 >> (i % 16)))
						value |= 1 << p;
				}
				// the sprites here: the lowest pair with a pixel
				int pair = -1, sprite_slot = 0;
				int spr[8] = {};
				for (const screen_sprite &s : c.sprites)
				{
					const int k = x - s.hstart;
					if (v < s.vstart || v >= s.vstop || k < 0 || k > 15)
						continue;
					const uint32_t data = kSpriteBase + kSpriteStride * uint32_t(s.number) + 4 + 4 * uint32_t(v - s.vstart);
					const int bit = 15 - k;
					spr[s.number] = (word(data) >> bit & 1) | (word(data + 2) >> bit & 1) << 1;
				}
				for (int n = 0; n < 4 && pair < 0; n++)
				{
					const int even = spr[2 * n], odd = spr[2 * n + 1];
					if (even == 0 && odd == 0)
						continue;
					pair = n;
					bool attached = false;
					for (const screen_sprite &s : c.sprites)
						attached |= s.number == 2 * n + 1 && s.attach;
					sprite_slot = attached ? 16 + (odd << 2 | even) : 16 + 4 * n + (even ? even : odd);
				}
				if (ham)
				{
					if (h == 0)
					{
						const int control = value >> 4, data = value & 15;
						hold = control == 0 ? slot(data)
						     : control == 1 ? uint16_t((hold & 0xff0) | data)
						     : control == 2 ? uint16_t((hold & 0x0ff) | data << 8)
						                    : uint16_t((hold & 0xf0f) | data << 4);
					}
					pixel = pair >= 0 && pair < pf1pri ? slot(sprite_slot) : hold;
				}
				else if (!dual)
					pixel = pair >= 0 && pair < pf1pri ? slot(sprite_slot) : slot(value);
				else
				{
					const int pf1 = (value & 1) | (value >> 1 & 2) | (value >> 2 & 4);
					const int pf2 = (value >> 1 & 1) | (value >> 2 & 2) | (value >> 3 & 4);
					const bool hidden = (pf1 != 0 && pair >= pf1pri) || (pf2 != 0 && pair >= pf2pri);
					if (pair >= 0 && !hidden)
						pixel = slot(sprite_slot);
					else if (pf2 != 0 && (pf2pri_bit || pf1 == 0))
						pixel = slot(pf2 + 8);
					else
						pixel = slot(pf1);
				}
			}
		}
		return out;
	}
};

const screen_case screen_cases[] = {
	{ "lores_1_plane", 0x1200, 0x0000, 0x0024, 0, 0, 0x38, 0xd0, {}, 0x80 },
	{ "lores_4_planes", 0x4200, 0x0000, 0x0024, 8, -40, 0x38, 0xd0, {} },
	{ "lores_6_planes_half_brite", 0x6200, 0x0000, 0x0024, 0, 0, 0x38, 0xd0, {} },
	{ "lores_6_planes_ham", 0x6a00, 0x0000, 0x0024, 0, 0, 0x38, 0xd0, { { 0, 0xc0, 0x60, 0x90, false } } },
	{ "hires_4_planes", 0xc200, 0x0021, 0x0024, 0, 2, 0x3c, 0xd4, {} },
	{ "dual_playfield_pf2pri_scrolled", 0x6600, 0x0035, 0x0040, 0, 0, 0x38, 0xd0, {} },
	{ "sprites_over_2_planes", 0x2200, 0x0000, 0x0012, 0, 0, 0x38, 0xd0,
	  { { 0, 0x90, 0x40, 0x70, false }, { 1, 0x98, 0x50, 0x90, false }, { 2, 0xf0, 0x30, 0x130, false },
	    { 3, 0xf0, 0x30, 0x130, true }, { 4, 0x141, 0x100, 0x110, false }, { 5, 0x150, 0x2a, 0x40, false },
	    { 6, 0x1b8, 0x80, 0xa0, false }, { 7, 0x78, 0x90, 0xc0, false } } },
	{ "dual_playfield_with_sprites", 0x4600, 0x0000, 0x0019, 0, 0, 0x38, 0xd0,
	  { { 0, 0xa0, 0x40, 0x80, false }, { 2, 0xb0, 0x50, 0x90, false }, { 4, 0xc0, 0x60, 0xa0, false },
	    { 6, 0xd0, 0x70, 0xb0, false }, { 7, 0xd4, 0x70, 0xb0, true } } },
};

void PrintTo(const screen_case &c, std::ostream *os) { *os << c.name; }

class AmigaScreens : public ::testing::TestWithParam<screen_case> {};

TEST_P(AmigaScreens, FinalPictureFollowsTheRules)
{
	const screen_case &c = GetParam();
	const screen_setup setup(c);
	const std::vector<uint8_t> kick = amiga_kickstart(setup.program());
	ASSERT_FALSE(kick.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write(std::string("a500n/") + kKickstartFile, std::string(kick.begin(), kick.end())));
	int status = 0;
	sys_complete_rom_path(dir.path(), "a500p -rompath .");
	const std::string out = outside_tool_output(
	    "cd '" + dir.path() + "' && '" DRUX_PROGRAM "' a500p -rompath . -video none -nosound -seconds_to_run 1 2>&1", &status);
	ASSERT_EQ(status, 0) << out;
	int width = 0;
	const std::vector<uint32_t> pixels = read_png_pixels(dir.path() + "/snap/a500p/final.png", &width);
	sys_picture got;
	got.width = width;
	got.height = width != 0 ? int(pixels.size() / size_t(width)) : 0;
	got.pixels = pixels;

	// the visible area: x 214-911, y 34-311
	const std::vector<uint16_t> frame = setup.frame(c);
	const sys_picture want = sys_computed_picture(698, 278, [&frame](int x, int y) {
		const uint16_t c12 = frame[size_t(y + 34) * 912 + size_t(x + 214)];
		return uint32_t((c12 >> 8 & 15) * 17) << 16 | uint32_t((c12 >> 4 & 15) * 17) << 8 | uint32_t((c12 & 15) * 17);
	});
	EXPECT_EQ(sys_picture_difference(got, want), "") << out;
}

INSTANTIATE_TEST_SUITE_P(a500p, AmigaScreens, ::testing::ValuesIn(screen_cases),
                         [](const ::testing::TestParamInfo<screen_case> &info) { return std::string(info.param.name); });

} // namespace
