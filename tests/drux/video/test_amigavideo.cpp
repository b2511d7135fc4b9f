// The OCS/ECS renderer at register level: copper timing and protection,
// waits, sprite DMA slots, half-brite and dual-playfield colours, HAM,
// scroll delays, hires, attached sprites, priorities and collisions, on
// chip RAM and registers set up here and drawn line by line.
#include "drux/drivers/amiga.h"

#include "emu/addrmap.h"
#include "emu/mconfig.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int WIDTH = 912, HEIGHT = 312;
constexpr uint32_t CHIP_SIZE = 0x80000;

const amiga_board_interface board = { 0x7fffe, nullptr, nullptr, nullptr, nullptr, nullptr,
	                                  nullptr, nullptr, nullptr, nullptr, 0 };

// the renderer reaches the registers through the CPU's space
MCONFIG_START(amigavideo_config)
	MCONFIG_DRIVER_DATA(amiga_state::alloc)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 7093790)
MCONFIG_END

// copper instructions
uint16_t move_op(int reg) { return uint16_t(reg << 1); }
std::vector<uint16_t> move(int reg, uint16_t data) { return { move_op(reg), data }; }
std::vector<uint16_t> wait(int v, int h) { return { uint16_t((v & 0xff) << 8 | (h & 0xfe) | 1), 0xfffe }; }
std::vector<uint16_t> copper_end() { return { 0xffff, 0xfffe }; }

struct amiga_video : ::testing::Test
{
	amiga_video() : tm(amigavideo_config), bitmap(WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16)
	{
		tm.start_core();
		state = amiga_get_state(tm);
		amiga_chipset_init(tm, &board);
		chip.assign(CHIP_SIZE / 2, 0);
		state->chip_ram = chip.data();
		state->chip_ram_size = CHIP_SIZE;
		space = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
		amiga_ocs_video_start(tm);
		reg(REG_DDFSTRT, 0x38);
		reg(REG_DDFSTOP, 0xd0);
		reg(REG_DIWSTRT, 0x2c81);
		reg(REG_DIWSTOP, 0x2cc1);
	}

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
	void line(int v) { amiga_render_scanline_ocs(tm, &bitmap, v); }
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

	test_machine tm;
	bitmap_t bitmap;
	amiga_state *state = nullptr;
	address_space *space = nullptr;
	std::vector<uint16_t> chip;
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
	amiga_copper_jump(tm, 0x1000);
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
		amiga_render_scanline_ocs(tm, nullptr, v);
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
	amiga_set_genlock_color(tm, 0x0f0);
	line(0);
	line(TOP);
	EXPECT_EQ(at(0, 0), 0x0f0);
	EXPECT_EQ(at(LEFT, TOP), 0x0f0);
	EXPECT_EQ(at(LEFT + 1, TOP), 0xfff);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00), 0x123);
	EXPECT_EQ(CUSTOM_REG(REG_COLOR00 + 2), 0x222);
	amiga_set_genlock_color(tm, -1);
	line(TOP + 1);
	EXPECT_EQ(at(0, TOP + 1), 0x123);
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
		chip.assign(CHIP_SIZE / 2, 0);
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
