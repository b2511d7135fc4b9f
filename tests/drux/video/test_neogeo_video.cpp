// The Neo-Geo video on a machine of the test's own: an idle 68000 with the
// video registers and the palette RAM on its bus, sprite, fix and shrink
// ROMs the test computes, and the AES screen. Lines are rendered into a
// bitmap of the test's and checked pixel by pixel; whole frames are compared
// with a picture the test builds from the same VRAM, tiles and shrink table.
#include "drux/video/neogeo.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "neogeorom.h"
#include "sysmachine.h"
#include "systest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ngvid_state
{
	DRIVER_STATE_ALLOC(ngvid_state)

	neogeo_video_state video;
	std::vector<std::string> *calls;   // what the register hooks received
};

ngvid_state *ngvid(running_machine *machine) { return static_cast<ngvid_state *>(machine->driver_data); }

void note(running_machine *machine, const std::string &what)
{
	if (ngvid(machine)->calls != nullptr)
		ngvid(machine)->calls->push_back(what);
}

void hook_control(running_machine *machine, uint16_t data) { note(machine, "control " + std::to_string(data)); }
void hook_high(address_space *space, uint16_t data) { note(space->machine, "high " + std::to_string(data)); }
void hook_low(address_space *space, uint16_t data) { note(space->machine, "low " + std::to_string(data)); }
void hook_ack(running_machine *machine, uint16_t data) { note(machine, "ack " + std::to_string(data)); }
uint16_t hook_open_bus(address_space *, offs_t, uint16_t) { return 0x4E71; }

uint16_t vreg_r(address_space *space, offs_t offset, uint16_t mask)
{
	return neogeo_video_register_read(&ngvid(space->machine)->video, space, offset, mask);
}
void vreg_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask)
{
	neogeo_video_register_write(&ngvid(space->machine)->video, space, offset, data, mask);
}
uint16_t pal_r(address_space *space, offs_t offset, uint16_t)
{
	return neogeo_paletteram_read(&ngvid(space->machine)->video, offset);
}
void pal_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask)
{
	neogeo_paletteram_write(&ngvid(space->machine)->video, offset, data, mask);
}

void ngvid_video_start(running_machine *machine)
{
	neogeo_video_state *v = &ngvid(machine)->video;
	v->hooks = { hook_control, hook_high, hook_low, hook_ack, hook_open_bus };
	neogeo_video_start(machine, v);
}
void ngvid_video_reset(running_machine *machine) { neogeo_video_reset(&ngvid(machine)->video); }
uint32_t ngvid_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return neogeo_video_update(&ngvid(screen->machine)->video, bitmap, clip);
}
// the fix layer from the cartridge, as the AES after its reset
void ngvid_machine_reset(running_machine *machine) { neogeo_set_fixed_layer_source(&ngvid(machine)->video, 1); }

// clang-format off
ADDRESS_MAP_START(ngvid_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_ROM
	AM_RANGE(0x100000, 0x10ffff) AM_RAM
	AM_RANGE(0x3c0000, 0x3c0007) AM_MIRROR(0x01fff8) AM_READ(vreg_r)
	AM_RANGE(0x3c0000, 0x3c000f) AM_MIRROR(0x01fff0) AM_WRITE(vreg_w)
	AM_RANGE(0x400000, 0x401fff) AM_MIRROR(0x3fe000) AM_READWRITE(pal_r, pal_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(ngvid_config)
	MCONFIG_DRIVER_DATA(ngvid_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ngvid_map)
	MCONFIG_MACHINE_RESET(ngvid_machine_reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_REFRESH_RATE(59.185606)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2560)
	MCONFIG_SCREEN_SIZE(384, 264)
	MCONFIG_SCREEN_VISIBLE_AREA(30, 349, 16, 239)
	MCONFIG_VIDEO_START(ngvid_video_start)
	MCONFIG_VIDEO_RESET(ngvid_video_reset)
	MCONFIG_VIDEO_UPDATE(ngvid_video_update)
MCONFIG_END

ROM_START(ngvid)
	ROM_REGION16_BE(0x100000, "maincpu", 0)
	ROM_LOAD("ngvid.p1", 0, 0x1000, "")
	ROM_REGION(0x20000, "zoomy", 0)
	ROM_LOAD("ngvid.lo", 0, 0x20000, "")
	ROM_REGION(0x20000, "fixedbios", 0)
	ROM_LOAD("ngvid.sfix", 0, 0x20000, "")
	ROM_REGION(0x20000, "fixed", 0)
	ROM_LOAD("ngvid.s1", 0, 0x20000, "")
	ROM_REGION(0x4000, "sprites", 0)
	ROM_LOAD("ngvid.c1", 0, 0x4000, "")
ROM_END

const game_driver ngvid_driver = { "src/drux/drivers/testsys", "0", "ngvid", "Neo-Geo video test", "2024", "Test",
	                               ngvid_config, nullptr, nullptr, ROM_NAME(ngvid), nullptr, 0 };

// Regions too short for what the renderer addresses, and no fix regions.
ROM_START(ngvidshort)
	ROM_REGION16_BE(0x100000, "maincpu", 0)
	ROM_LOAD("ngvid.p1", 0, 0x1000, "")
	ROM_REGION(0x100, "zoomy", ROMREGION_ERASEFF)
	ROM_REGION(0x40, "sprites", ROMREGION_ERASEFF)
ROM_END

const game_driver ngvidshort_driver = { "src/drux/drivers/testsys", "0", "ngvidshort", "Neo-Geo video test, short",
	                                    "2024", "Test", ngvid_config, nullptr, nullptr, ROM_NAME(ngvidshort),
	                                    nullptr, 0 };

constexpr int SPRITE_TILES = 0x4000 / 128;

// Sprite tile pixels: tile 1 shows each pixel's column (0 transparent),
// tile 2 is solid 1, tile 3 shows the row (1-15, then 1); the others a mix
// with transparent pixels.
int sprite_pixel(int tile, int x, int y)
{
	switch (tile % SPRITE_TILES)
	{
		case 1: return x;
		case 2: return 1;
		case 3: return y % 15 + 1;
		default: return (tile * 5 + x + 2 * y) & 15;
	}
}

// The 16 x 16 tiles in their four bit planes: pixels 0-7 of row y in bytes
// 0x40 + 4y.., 8-15 in 4y..; bytes +0, +2, +1, +3 hold value bits 0-3.
std::vector<uint8_t> sprite_rom()
{
	std::vector<uint8_t> rom(0x4000);
	static const int plane_byte[4] = { 0, 2, 1, 3 };
	for (int t = 0; t < SPRITE_TILES; t++)
		for (int y = 0; y < 16; y++)
			for (int x = 0; x < 16; x++)
				for (int bit = 0; bit < 4; bit++)
					if ((sprite_pixel(t, x, y) >> bit) & 1)
						rom[size_t(t) * 128 + (x < 8 ? 0x40 : 0) + 4 * y + plane_byte[bit]] |= uint8_t(1 << (x & 7));
	return rom;
}

// Fix tiles of the cartridge and of the BIOS differ, so the picture tells
// the source; tile 0xFF is blank in both.
int fix_pixel(bool bios, int tile, int x, int y)
{
	if (tile == 0xFF)
		return 0;
	return bios ? (tile + x) & 15 : (tile * 3 + x + 5 * y) % 16;
}

// 32 bytes a tile: byte y holds pixels 4 and 5 (low nibble first), y + 8
// pixels 6-7, y + 16 pixels 0-1, y + 24 pixels 2-3.
std::vector<uint8_t> fix_rom(bool bios)
{
	std::vector<uint8_t> rom(0x20000);
	static const int pair_byte[4] = { 16, 24, 0, 8 };
	for (int t = 0; t < 0x1000; t++)
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				rom[size_t(t) * 32 + y + pair_byte[x / 2]] |= uint8_t(fix_pixel(bios, t, x, y) << (4 * (x & 1)));
	return rom;
}

// The shrink table of the AES tests: zoom_y z shows the source row
// l * 256 / (z + 1) of a 256-line column at output line l.
const std::vector<uint8_t> &zoomy_rom()
{
	static const std::vector<uint8_t> table = neogeo_zoom_table();
	return table;
}
uint8_t shrink_row(int zoom_y, int line) { return zoomy_rom()[size_t(zoom_y) << 8 | size_t(line)]; }

// Horizontal shrink: each step adds one source pixel, in this order.
const int kShrinkOrder[16] = { 8, 4, 12, 2, 14, 6, 10, 0, 9, 3, 15, 7, 13, 1, 11, 5 };
bool drawn_at_shrink(int pixel, int x_zoom)
{
	for (int step = 0; step <= x_zoom; step++)
		if (kShrinkOrder[step] == pixel)
			return true;
	return false;
}

// SP 0x10F000, PC 0x400: a branch to itself.
std::vector<uint8_t> idle_program()
{
	std::vector<uint8_t> p(0x1000);
	const uint8_t vectors[8] = { 0x00, 0x10, 0xF0, 0x00, 0x00, 0x00, 0x04, 0x00 };
	std::memcpy(p.data(), vectors, 8);
	p[0x400] = 0x60;
	p[0x401] = 0xFE;
	return p;
}

// A sprite as the test places it: its words in VRAM.
struct sprite
{
	int n;
	int x, y, rows;
	int zoom_y = 255, x_zoom = 15;
	bool sticky = false;
};

class NeoGeoVideo : public ::testing::Test
{
protected:
	NeoGeoVideo()
	{
		sys_setup how;
		how.roms = { { "ngvid.p1", idle_program() }, { "ngvid.lo", zoomy_rom() },   { "ngvid.sfix", fix_rom(true) },
			         { "ngvid.s1", fix_rom(false) }, { "ngvid.c1", sprite_rom() } };
		m.reset(new sys_machine(&ngvid_driver, how));
		ngvid(m->get())->calls = &calls;
		v = &ngvid(m->get())->video;
		line_bitmap.reset(new bitmap_t(384, 264, BITMAP_FORMAT_RGB32));
	}

	address_space *bus() { return m->program(); }
	void w16(offs_t a, uint16_t d) { memory_write_word_16be(bus(), a, d); }
	void w8(offs_t a, uint8_t d) { memory_write_byte_16be(bus(), a, d); }
	uint16_t r16(offs_t a) { return memory_read_word_16be(bus(), a); }
	uint8_t r8(offs_t a) { return memory_read_byte_16be(bus(), a); }

	// VRAM through the registers: address, then data words with modulo 1.
	void vram_write(uint16_t address, std::initializer_list<uint16_t> words)
	{
		w16(0x3C0004, 1);
		w16(0x3C0000, address);
		for (uint16_t w : words)
			w16(0x3C0002, w);
	}
	uint16_t vram(uint32_t address) const { return v->videoram[address]; }

	void place(const sprite &s)
	{
		uint16_t *ram = v->videoram;
		const uint16_t y_word = uint16_t((0x200 - s.y) & 0x1FF);
		ram[0x8000 + s.n] = uint16_t(s.x_zoom << 8 | s.zoom_y);
		ram[0x8200 + s.n] = uint16_t(y_word << 7 | (s.sticky ? 0x40 : 0) | s.rows);
		ram[0x8400 + s.n] = uint16_t(s.x << 7);
	}
	// Tile t of sprite n: its code and attributes.
	void tile(int n, int t, uint32_t code, uint16_t attributes)
	{
		v->videoram[n * 64 + 2 * t] = uint16_t(code);
		v->videoram[n * 64 + 2 * t + 1] = uint16_t(attributes | ((code >> 16) & 7) << 4);
	}
	// Palette p's colour c as a pen the test can recognise.
	static uint32_t test_pen(int p, int c) { return 0xFF000000u | uint32_t(p) << 8 | uint32_t(c); }
	void recognisable_pens()
	{
		for (int i = 0; i < 4096; i++)
			v->pens[i] = test_pen(i >> 4, i & 15);
		v->pens[4095] = BACKGROUND;
	}
	// Builds line L's list and renders it into line_bitmap; returns the row.
	const uint32_t *render(int line)
	{
		neogeo_build_sprite_line_list(v, line);
		const rectangle clip = { 0, 383, line, line };
		neogeo_video_update(v, line_bitmap.get(), &clip);
		return bitmap_addr32(line_bitmap.get(), line, 0);
	}
	// Zero, but sprite 0 (drawn after every short list) out of sight.
	void clear_vram()
	{
		std::memset(v->videoram, 0, sizeof(v->videoram));
		v->videoram[0x8400] = 0x150 << 7;
	}
	// The fix map on the blank tile 0xFF.
	void clear_fix_layer() { std::fill(v->videoram + 0x7000, v->videoram + 0x7500, uint16_t(0x00FF)); }

	static constexpr uint32_t BACKGROUND = 0xFF123456;
	std::unique_ptr<sys_machine> m;
	neogeo_video_state *v = nullptr;
	std::unique_ptr<bitmap_t> line_bitmap;
	std::vector<std::string> calls;
};

/* ----- palette ----- */

TEST_F(NeoGeoVideo, PaletteWordsBecomePensThroughTheResistorWeights)
{
	struct row
	{
		uint16_t word;
		uint8_t dark;
		uint32_t pen;
	};
	const row rows[] = {
		{ 0x0000, 0, 0xFF000000 }, { 0x0000, 1, 0xFF000000 }, { 0x8000, 0, 0xFF000000 },
		{ 0x8000, 1, 0xFF000000 }, { 0x7FFF, 0, 0xFFFFFFFF },   // every colour bit: full scale
		{ 0x4F00, 0, 0xFFFF0000 }, { 0x20F0, 0, 0xFF00FF00 }, { 0x100F, 0, 0xFF0000FF },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.word);
		neogeo_set_screen_dark(v, r.dark);
		EXPECT_EQ(neogeo_compute_pen(v, r.word), r.pen);
	}
	neogeo_set_screen_dark(v, 0);
	// the weakest bit of a channel weighs least, the dark bit and the
	// darkening pull every channel down
	const uint32_t red_w0 = (neogeo_compute_pen(v, 0x0800) >> 16) & 0xFF;
	const uint32_t red_w4 = (neogeo_compute_pen(v, 0x4000) >> 16) & 0xFF;
	EXPECT_GT(red_w0, red_w4);
	EXPECT_GT(red_w4, 0u);
	EXPECT_LT(neogeo_compute_pen(v, 0xFFFF) & 0xFF, 0xFFu);
	neogeo_set_screen_dark(v, 1);
	EXPECT_LT(neogeo_compute_pen(v, 0x7FFF) & 0xFF, 0xFFu);
}

TEST_F(NeoGeoVideo, DarkeningChangesPensButNotWords)
{
	w16(0x400010, 0x7FFF);
	const uint32_t bright = v->pens[8];
	w8(0x400013, 0x21);   // byte lane: low byte only
	EXPECT_EQ(r16(0x400012), 0x0021);
	neogeo_set_screen_dark(v, 1);
	EXPECT_EQ(r16(0x400010), 0x7FFF);
	EXPECT_NE(v->pens[8], bright);
	EXPECT_EQ(v->pens[8], neogeo_compute_pen(v, 0x7FFF));
	// written while dark: stored unchanged, its pen a dark one until the switch goes off
	w16(0x400020, 0x0F0F);
	EXPECT_EQ(r16(0x400020), 0x0F0F);
	const uint32_t dark = v->pens[16];
	neogeo_set_screen_dark(v, 0);
	EXPECT_NE(v->pens[16], dark);
	EXPECT_EQ(v->pens[16], neogeo_compute_pen(v, 0x0F0F));
	EXPECT_EQ(v->pens[8], bright);   // dark and back: the same pens
	// the palette RAM repeats every 8 KB through 0x7FFFFF
	EXPECT_EQ(r16(0x7FE010), 0x7FFF);
}

TEST_F(NeoGeoVideo, SecondBankLeavesTheFirstIntact)
{
	w16(0x400000, 0x1234);
	w16(0x401FFE, 0x4F00);
	neogeo_set_palette_bank(v, 1);
	EXPECT_EQ(r16(0x400000), 0);
	EXPECT_EQ(v->pens[4095], 0xFF000000u);   // all pens describe bank 1's cleared words
	w16(0x400000, 0x0F0F);
	EXPECT_EQ(v->pens[0], neogeo_compute_pen(v, 0x0F0F));
	neogeo_set_palette_bank(v, 0);
	EXPECT_EQ(r16(0x400000), 0x1234);
	EXPECT_EQ(v->pens[0], neogeo_compute_pen(v, 0x1234));
	EXPECT_EQ(v->pens[4095], 0xFFFF0000u);
	neogeo_set_palette_bank(v, 1);
	EXPECT_EQ(r16(0x400000), 0x0F0F);
	EXPECT_EQ(v->palettes[0][0], 0x1234);
}

/* ----- registers ----- */

TEST_F(NeoGeoVideo, DataWritesAdvanceByTheModuloWithinTheirHalf)
{
	vram_write(0x1234, { 0x1111, 0x2222, 0x3333 });
	EXPECT_EQ(vram(0x1234), 0x1111);
	EXPECT_EQ(vram(0x1235), 0x2222);
	EXPECT_EQ(vram(0x1236), 0x3333);
	EXPECT_EQ(v->videoram_offset, 0x1237);
	EXPECT_EQ(r16(0x3C0004), 1);   // modulo
	struct row
	{
		uint16_t address, modulo, next;
	};
	const row rows[] = { { 0x7FFF, 1, 0x0000 }, { 0xFFFF, 1, 0x8000 }, { 0x8100, 0x20, 0x8120 },
		                 { 0x7FF0, 0x20, 0x0010 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.address);
		v->videoram[r.next] = 0xBEEF;
		w16(0x3C0004, r.modulo);
		w16(0x3C0000, r.address);
		w16(0x3C0002, 0xCAFE);
		EXPECT_EQ(vram(r.address), 0xCAFE);
		EXPECT_EQ(v->videoram_offset, r.next);
		EXPECT_EQ(r16(0x3C0002), 0xBEEF);   // the read buffer follows the address
		EXPECT_EQ(r16(0x3C0000), 0xBEEF);
	}
}

TEST_F(NeoGeoVideo, ByteAccessesToTheRegisters)
{
	w16(0x3C0004, 1);
	w16(0x3C0000, 0x0100);
	w8(0x3C0002, 0x12);   // high byte: widened to both halves
	EXPECT_EQ(vram(0x0100), 0x1212);
	w8(0x3C0003, 0x34);   // low byte alone: ignored
	EXPECT_EQ(vram(0x0101), 0);
	EXPECT_EQ(v->videoram_offset, 0x0101);
	// a low-byte read gives the open bus with its high byte cleared
	EXPECT_EQ(r8(0x3C0007), 0x71);
	// the registers repeat every 16 bytes through 0x3DFFFF
	w16(0x3DFFF4, 7);
	EXPECT_EQ(r16(0x3C0004), 7);
}

TEST_F(NeoGeoVideo, ControlCounterAndAcknowledgeReachTheDriver)
{
	w16(0x3C0006, 0x05F8);   // speed 5, animation off, control 0xF0
	EXPECT_EQ(v->auto_animation_speed, 5);
	EXPECT_NE(v->auto_animation_disabled, 0);
	w16(0x3C0006, 0x0000);
	EXPECT_EQ(v->auto_animation_disabled, 0);
	w16(0x3C0008, 0x0001);
	w16(0x3C000A, 0x7FFF);
	w16(0x3C000C, 7);
	w16(0x3C000E, 9);   // register 7: nothing
	const std::vector<std::string> want = { "control 240", "control 0", "high 1", "low 32767", "ack 7" };
	EXPECT_EQ(calls, want);
}

TEST_F(NeoGeoVideo, StatusRegisterCountsLinesAndShowsTheAnimationStep)
{
	v->auto_animation_counter = 0x1D;
	running_device *screen = m->get()->primary_screen;
	struct row
	{
		int line;
		uint16_t status;
	};
	const row rows[] = { { 10, (0x10A << 7) | 5 }, { 255, (0x1FF << 7) | 5 }, { 256, (0xF8 << 7) | 5 },
		                 { 260, (0xFC << 7) | 5 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		m->run_for(video_screen_get_time_until_pos(screen, r.line, 100));
		ASSERT_EQ(video_screen_get_vpos(screen), r.line);
		v->auto_animation_counter = 0x1D;
		EXPECT_EQ(r16(0x3C0006), r.status);
	}
}

/* ----- sprite lists and the line renderer ----- */

TEST_F(NeoGeoVideo, ChainedSpritesFollowTheShrunkWidth)
{
	recognisable_pens();
	for (int x_zoom : { 15, 7 })
	{
		SCOPED_TRACE(x_zoom);
		clear_vram();
		clear_fix_layer();
		place({ 10, 100, 50, 1, 255, x_zoom });
		place({ 11, 0, 0, 0, 255, 15, true });
		tile(10, 0, 2, 0x0100);   // solid, palette 1
		tile(11, 0, 2, 0x0200);   // solid, palette 2
		const uint32_t *row = render(50);
		const int end_of_10 = 30 + 100 + x_zoom + 1;
		EXPECT_EQ(row[30 + 100], test_pen(1, 1));
		EXPECT_EQ(row[end_of_10 - 1], test_pen(1, 1));
		EXPECT_EQ(row[end_of_10], test_pen(2, 1)) << "sprite 11 at x = " << (100 + x_zoom + 1);
		EXPECT_EQ(row[end_of_10 + 15], test_pen(2, 1));
		EXPECT_EQ(row[end_of_10 + 16], BACKGROUND);
		EXPECT_EQ(row[end_of_10 - x_zoom - 2], BACKGROUND);
	}
}

TEST_F(NeoGeoVideo, HorizontalPositionsAtTheEdges)
{
	recognisable_pens();
	struct row
	{
		int x, x_zoom;
		std::vector<int> pixels;   // source pixels of tile 1 from column 30 on (-1: background)
	};
	const row rows[] = {
		{ 0x1F8, 15, { 8, 9, 10, 11, 12, 13, 14, 15, -1 } },   // wraps in from the left
		{ 0x1FE, 7, { 4, 6, 8, 10, 12, 14, -1 } },             // pixels 0 and 2 before 0x200
		{ 0x140, 15, { -1, -1 } },
		{ 0x1F0, 15, { -1, -1 } },
		{ 0x13F, 15, { -1 } },   // x = 319: column 349 and beyond
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.x);
		clear_vram();
		clear_fix_layer();
		place({ 5, r.x, 20, 1, 255, r.x_zoom });
		tile(5, 0, 1, 0x0300);
		const uint32_t *out = render(20);
		for (size_t i = 0; i < r.pixels.size(); i++)
			EXPECT_EQ(out[30 + i], r.pixels[i] < 0 ? BACKGROUND : test_pen(3, r.pixels[i])) << "column " << 30 + i;
		if (r.x == 0x13F)
		{
			EXPECT_EQ(out[349], BACKGROUND);   // source pixel 0 is transparent
			EXPECT_EQ(out[350], test_pen(3, 1));
			EXPECT_EQ(out[364], test_pen(3, 15));
		}
		if (r.x >= 0x140 && r.x <= 0x1F0)
		{
			for (int c = 0; c < 384; c++)
				ASSERT_EQ(out[c], BACKGROUND) << "column " << c;
		}
	}
}

TEST_F(NeoGeoVideo, ShrinkFlipsAndPalettes)
{
	recognisable_pens();
	clear_vram();
	clear_fix_layer();
	// x_zoom 5 keeps 2, 4, 6, 8, 12, 14; with a horizontal flip 13, 11, 9, 7, 3, 1
	place({ 1, 40, 30, 2, 255, 5 });
	tile(1, 0, 1, 0x0400);
	place({ 2, 80, 30, 2, 255, 5 });
	tile(2, 0, 1, 0x0501);
	// vertical flip: row 15 - r
	place({ 3, 120, 30, 2, 255, 15 });
	tile(3, 0, 3, 0x0602);
	const uint32_t *row = render(33);
	const int kept[6] = { 2, 4, 6, 8, 12, 14 };
	for (int i = 0; i < 6; i++)
	{
		EXPECT_EQ(row[30 + 40 + i], test_pen(4, kept[i]));
		EXPECT_EQ(row[30 + 80 + i], test_pen(5, 15 - kept[i]));
	}
	EXPECT_EQ(row[30 + 46], BACKGROUND);
	EXPECT_EQ(row[30 + 120], test_pen(6, (15 - 3) % 15 + 1));
	// line 46 is row 14 of the second tile (code 0: the mixed pattern, palette 0)
	tile(1, 1, 2, 0x0700);
	row = render(30 + 16 + 14);
	EXPECT_EQ(row[30 + 40], test_pen(7, 1));
}

TEST_F(NeoGeoVideo, VerticalShrinkPicksRowsThroughTheTable)
{
	recognisable_pens();
	clear_vram();
	clear_fix_layer();
	// zoom_y 0x7F: output line l shows source row 2l of the column
	place({ 7, 10, 100, 4, 0x7F, 15 });
	for (int t = 0; t < 4; t++)
		tile(7, t, 3, uint16_t(0x0100 * (t + 1)));
	struct row
	{
		int line, palette, row;
	};
	const row rows[] = { { 100, 1, 0 }, { 103, 1, 6 }, { 108, 2, 0 }, { 115, 2, 14 }, { 116, 3, 0 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		EXPECT_EQ(render(r.line)[30 + 10], test_pen(r.palette, r.row % 15 + 1));
	}
}

TEST_F(NeoGeoVideo, AutoAnimationReplacesTheLowTileBits)
{
	recognisable_pens();
	struct row
	{
		uint16_t attributes;
		uint8_t disabled;
		uint32_t code;   // tile drawn for code 0x18 with the counter at 5
	};
	const row rows[] = { { 0x08, 0, 0x1D }, { 0x04, 0, 0x19 }, { 0x0C, 0, 0x1D }, { 0x08, 8, 0x18 },
		                 { 0x00, 0, 0x18 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.attributes);
		clear_vram();
		clear_fix_layer();
		v->auto_animation_counter = 0xF5;
		v->auto_animation_disabled = r.disabled;
		place({ 9, 0, 10, 1, 255, 15 });
		tile(9, 0, 0x18, uint16_t(0x0100 | r.attributes));
		const uint32_t *out = render(10 + 3);
		for (int x = 0; x < 16; x++)
		{
			const int p = sprite_pixel(int(r.code), x, 3);
			EXPECT_EQ(out[30 + x], p == 0 ? BACKGROUND : test_pen(1, p)) << "pixel " << x;
		}
	}
}

TEST_F(NeoGeoVideo, AnimationCounterStepsEverySpeedPlusOneFrames)
{
	w16(0x3C0006, 0x0200);   // speed 2
	m->run_frames(1);
	const uint8_t first = v->auto_animation_counter;
	m->run_frames(6);
	EXPECT_EQ(uint8_t(v->auto_animation_counter - first), 2);
}

TEST_F(NeoGeoVideo, AHundredSpritesOnALineDrawTheFirstNinetySix)
{
	recognisable_pens();
	clear_vram();
	clear_fix_layer();
	// one pixel each (x_zoom 0 draws source pixel 8), three columns apart
	for (int n = 0; n < 100; n++)
	{
		place({ n, 3 * n, 60, 1, 255, 0 });
		tile(n, 0, 1, uint16_t((n + 1) << 8));
	}
	const uint32_t *row = render(60);
	for (int n = 0; n < 100; n++)
		EXPECT_EQ(row[30 + 3 * n], n < 96 ? test_pen(n + 1, 8) : BACKGROUND) << "sprite " << n;
	const uint16_t *list = v->videoram + 0x8600;
	for (int i = 0; i < 96; i++)
		ASSERT_EQ(list[i], i);
	EXPECT_EQ(list[96], 0);
}

TEST_F(NeoGeoVideo, TheEntryAfterAShortListIsSpriteZero)
{
	recognisable_pens();
	clear_vram();
	clear_fix_layer();
	// sprite 0 has no height, so it is never listed; as the entry after the
	// last it is drawn all the same, 512 lines tall
	place({ 0, 200, 0, 0, 255, 15 });
	for (int t = 0; t < 32; t++)
		tile(0, t, 2, 0x0900);
	for (int n = 1; n <= 5; n++)
	{
		place({ 10 * n, 20 * n, 70, 1, 255, 15 });
		tile(10 * n, 0, 2, 0x0100);
	}
	v->videoram[0x8681 + 10] = 0x1234;   // stale words past the list of the odd lines are cleared
	const uint32_t *row = render(71);
	EXPECT_EQ(row[30 + 200], test_pen(9, 1));
	EXPECT_EQ(row[30 + 20], test_pen(1, 1));
	EXPECT_EQ(v->videoram[0x8680 + 5], 0);
	EXPECT_EQ(v->videoram[0x8681 + 10], 0);
	// with no sprite listed entry 0 (sprite 0) alone is drawn
	row = render(200);
	EXPECT_EQ(row[30 + 200], test_pen(9, 1));
	EXPECT_EQ(row[30 + 20], BACKGROUND);
}

TEST_F(NeoGeoVideo, TallSpritesRepeatTheirShrunkImageMirrored)
{
	recognisable_pens();
	clear_vram();
	clear_fix_layer();
	// 33 rows: listed on every line; zoom_y 15 repeats 16 lines, mirrored every other time
	place({ 4, 50, 0, 33, 15, 15 });
	for (int t = 0; t < 32; t++)
		tile(4, t, 3, uint16_t(0x0100 * (t + 1)));
	struct row
	{
		int line, palette, row;
	};
	// line l of 0-15 shows tile l, row 0; line 31 - l its mirror: tile 31 - l, row 15
	const row rows[] = { { 0, 1, 0 }, { 5, 6, 0 }, { 31, 32, 15 }, { 26, 27, 15 }, { 32, 1, 0 }, { 260, 5, 0 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		neogeo_build_sprite_line_list(v, r.line);
		EXPECT_EQ(v->videoram[0x8600 + (r.line & 1) * 0x80], 4);
		EXPECT_EQ(render(r.line)[30 + 50], test_pen(r.palette, r.row % 15 + 1));
	}
	// height 0 is never listed
	place({ 4, 50, 0, 0, 15, 15 });
	neogeo_build_sprite_line_list(v, 0);
	EXPECT_EQ(v->videoram[0x8600], 0);
}

TEST_F(NeoGeoVideo, EmptyVideoRamDrawsSpriteZeroAndFixTileZero)
{
	recognisable_pens();
	std::memset(v->videoram, 0, sizeof(v->videoram));
	for (int line : { 16, 100, 239 })
	{
		SCOPED_TRACE(line);
		const uint32_t *row = render(line);
		// sprite 0, x = 0, x_zoom 0: source pixel 8 of the row the table gives
		const uint8_t source = shrink_row(0, line & 0xFF);
		const int sprite_p = sprite_pixel(0, 8, source & 15);
		const int fix_p0 = fix_pixel(false, 0, 0, line & 7);
		EXPECT_EQ(row[30], fix_p0 != 0 ? test_pen(0, fix_p0) : sprite_p != 0 ? test_pen(0, sprite_p) : BACKGROUND);
		for (int c = 0; c < 40; c++)
			for (int x = 0; x < 8; x++)
			{
				const int p = fix_pixel(false, 0, x, line & 7);
				if (c == 0 && x == 0)
					continue;   // under sprite 0's pixel, checked above
				ASSERT_EQ(row[30 + 8 * c + x], p != 0 ? test_pen(0, p) : BACKGROUND)
				    << "column " << c << " pixel " << x;
			}
	}
}

TEST_F(NeoGeoVideo, FixLayerComesFromTheSelectedRegion)
{
	recognisable_pens();
	clear_vram();
	v->videoram[0x7000 + 3 * 32 + 2] = 0x5123;   // column 3, row 2: tile 0x123, palette 5
	for (int source : { 1, 0 })
	{
		SCOPED_TRACE(source);
		neogeo_set_fixed_layer_source(v, uint8_t(source));
		const uint32_t *row = render(2 * 8 + 6);
		for (int x = 0; x < 8; x++)
		{
			const int p = fix_pixel(source == 0, 0x123, x, 6);
			EXPECT_EQ(row[30 + 24 + x], p == 0 ? BACKGROUND : test_pen(5, p)) << "pixel " << x;
		}
	}
}

TEST(NeoGeoVideoRegions, ShortOrMissingRegionsDrawNothingOfThem)
{
	sys_setup how;
	how.roms = { { "ngvid.p1", idle_program() } };
	sys_machine m(&ngvidshort_driver, how);
	neogeo_video_state *v = &ngvid(m.get())->video;
	// less than one tile: the converted graphics are one zero tile
	EXPECT_EQ(v->sprite_gfx_address_mask, 0xFFu);
	EXPECT_EQ(v->fix_base, nullptr);
	for (int i = 0; i < 4096; i++)
		v->pens[i] = 0xFF000000u | uint32_t(i);
	uint16_t *ram = v->videoram;
	ram[0x8000] = 0x0FFF;                 // x_zoom 15, zoom_y 255
	ram[0x8200] = 0x0020;                 // 32 tiles from line 0
	ram[0x0000 + 2 * 15] = 0xFFFF;        // tile codes far past the region
	ram[0x0000 + 2 * 15 + 1] = 0xFF70;
	ram[0x7000] = 0x1234;
	bitmap_t bitmap(384, 264, BITMAP_FORMAT_RGB32);
	for (int line : { 0, 17, 255, 263 })
	{
		SCOPED_TRACE(line);
		neogeo_build_sprite_line_list(v, line);
		const rectangle clip = { 0, 383, line, line };
		neogeo_video_update(v, &bitmap, &clip);
		for (int c = 0; c < 384; c++)
			ASSERT_EQ(*bitmap_addr32(&bitmap, line, c), 0xFF000FFFu) << "column " << c;
	}
}

/* ----- whole frames ----- */

// The scene of the frame tests: sprites with shrinking, chains, flips and
// edge positions, and bands of fix tiles.
struct scene_sprite
{
	int n, x, y, rows, zoom_y, x_zoom;
	bool sticky;
	int first_code;
	uint16_t attributes;   // palette and flips of every tile
};
const scene_sprite kScene[] = {
	{ 1, 20, 40, 2, 255, 15, false, 4, 0x0100 },   { 2, 28, 48, 3, 0x9F, 11, false, 6, 0x0201 },
	{ 10, 100, 60, 3, 0x80, 15, false, 9, 0x0302 }, { 11, 0, 0, 0, 0, 7, true, 12, 0x0403 },
	{ 12, 0, 0, 0, 0, 3, true, 15, 0x0500 },        { 20, 0x1F8, 100, 1, 255, 15, false, 18, 0x0600 },
	{ 21, 0x140, 100, 1, 255, 15, false, 19, 0x0700 }, { 22, 0x1F0, 100, 1, 255, 15, false, 20, 0x0700 },
	{ 30, 300, 200, 4, 0x40, 9, false, 21, 0x0800 }, { 31, 150, 230, 3, 255, 15, false, 25, 0x0901 },
};

// The scene's sprites in order: the ones above, then 100 one-pixel sprites
// on lines 150-165, of which the lines list the first 96.
std::vector<scene_sprite> scene_sprites()
{
	std::vector<scene_sprite> all(std::begin(kScene), std::end(kScene));
	for (int n = 100; n < 200; n++)
		all.push_back({ n, 3 * (n - 100), 150, 1, 255, 0, false, 1, uint16_t((1 + n % 9) << 8) });
	return all;
}

typedef std::vector<std::pair<uint16_t, uint16_t>> word_writes;   // (address, word)

// The scene's video RAM words: sprite 0 out of sight, the sprites, the fix map.
word_writes scene_vram()
{
	word_writes w = { { 0x8400, 0x150 << 7 } };
	for (const scene_sprite &s : scene_sprites())
	{
		const uint16_t y_word = uint16_t((0x200 - s.y) & 0x1FF);
		w.push_back({ uint16_t(0x8000 + s.n), uint16_t(s.x_zoom << 8 | s.zoom_y) });
		w.push_back({ uint16_t(0x8200 + s.n), uint16_t(y_word << 7 | (s.sticky ? 0x40 : 0) | s.rows) });
		w.push_back({ uint16_t(0x8400 + s.n), uint16_t(s.x << 7) });
		for (int t = 0; t < 32; t++)
		{
			w.push_back({ uint16_t(s.n * 64 + 2 * t), uint16_t(s.first_code + t) });
			w.push_back({ uint16_t(s.n * 64 + 2 * t + 1), s.attributes });
		}
	}
	for (int c = 0; c < 40; c++)
		for (int r = 0; r < 32; r++)
			w.push_back({ uint16_t(0x7000 + 32 * c + r),
			              r == 4 || r == 5 || (r == 20 && c > 30) ? uint16_t(0x2000 | (c * 7 + r)) : 0x00FF });
	return w;
}

// Palettes 1-9 and the background in colours of full channels, whose pens
// are known without the resistor weights.
int scene_colour(int entry) { return entry == 4095 ? 5 : (entry * 5 + entry / 16) % 7 + 1; }
word_writes scene_palette()
{
	word_writes w;
	for (int entry = 16; entry < 160; entry++)
		if (entry % 16 != 0)
		{
			const int k = scene_colour(entry);
			w.push_back({ uint16_t(entry), uint16_t((k & 4 ? 0x4F00 : 0) | (k & 2 ? 0x20F0 : 0) | (k & 1 ? 0x100F : 0)) });
		}
	w.push_back({ 4095, 0x4F00 | 0x100F });
	return w;
}
uint32_t scene_pen(int entry)
{
	const int k = scene_colour(entry);
	return 0xFF000000u | (k & 4 ? 0xFF0000u : 0) | (k & 2 ? 0xFF00u : 0) | (k & 1 ? 0xFFu : 0);
}

// The 320 x 224 picture computed from the scene, the test's tiles and
// shrink table and the scene's pens.
sys_picture scene_picture()
{
	std::vector<uint16_t> vram(0x10000);
	for (const auto &w : scene_vram())
		vram[w.first] = w.second;
	const std::vector<scene_sprite> sprites = scene_sprites();
	std::vector<uint32_t> rows(size_t(384) * 264, scene_pen(4095));
	for (int line = 16; line < 240; line++)
	{
		uint32_t *out = &rows[size_t(line) * 384];
		int x = 0, x_zoom = 0, y = 0, height = 0, zoom_y = 0, listed = 0;
		for (const scene_sprite &s : sprites)
		{
			if (s.sticky)
				x = (x + x_zoom + 1) & 0x1FF;
			else
			{
				x = s.x;
				y = s.y;
				height = 16 * s.rows;
				zoom_y = s.zoom_y;
			}
			x_zoom = s.x_zoom;
			const int in = line - y;
			if (in < 0 || in >= height)
				continue;
			if (++listed > 96)
				break;
			if (x >= 0x140 && x <= 0x1F0)
				continue;
			const int source = shrink_row(zoom_y, in);
			const int code = s.first_code + (source >> 4);
			const int tile_row = (s.attributes & 2) ? 15 - (source & 15) : source & 15;
			int column = x < 0x140 ? 30 + x : 30 + x - 0x200;
			for (int i = 0; i < 16; i++)
			{
				const int pixel = (s.attributes & 1) ? 15 - i : i;
				if (!drawn_at_shrink(i, x_zoom))
					continue;
				const int p = sprite_pixel(code, pixel, tile_row);
				if (column >= 30 && p != 0)
					out[column] = scene_pen((s.attributes >> 8) * 16 + p);
				column++;
			}
		}
		for (int c = 0; c < 40; c++)
		{
			const uint16_t entry = vram[0x7000 + c * 32 + (line >> 3)];
			for (int px = 0; px < 8; px++)
			{
				const int p = fix_pixel(false, entry & 0xFFF, px, line & 7);
				if (p != 0)
					out[30 + 8 * c + px] = scene_pen((entry >> 12) * 16 + p);
			}
		}
	}
	return sys_computed_picture(320, 224, [&](int px, int py) { return rows[size_t(py + 16) * 384 + size_t(px + 30)]; });
}

TEST_F(NeoGeoVideo, FrameEqualsThePictureBuiltFromTheSameVideoRam)
{
	for (const auto &w : scene_palette())
		w16(0x400000 + 2 * w.first, w.second);
	for (const auto &w : scene_palette())
		ASSERT_EQ(v->pens[w.first], scene_pen(w.first)) << "entry " << w.first;
	w16(0x3C0004, 1);
	for (const auto &w : scene_vram())
	{
		w16(0x3C0000, w.first);
		w16(0x3C0002, w.second);
	}
	m->run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), scene_picture()), "");
}

#ifdef SYSRUN_PATH
// The scene on the AES: the BIOS of ours jumps to the cartridge's program,
// which writes the palette and the video RAM from its tables, waits a few
// frames and reports through the BIOS's status byte. With moving, it then
// moves sprite 1 and changes a colour about once a frame, from what the
// video and palette RAM hold.
std::string aes_program(bool moving)
{
	std::string text = R"(
	lea palette,%a0
	move.w (%a0)+,%d1
1:	move.w (%a0)+,%d0
	lea 0x400000,%a2
	add.w %d0,%d0
	move.w (%a0)+,(%a2,%d0.w)
	subq.w #1,%d1
	bne 1b
	move.w #1,0x3C0004
	lea vram,%a0
	move.w (%a0)+,%d1
2:	move.w (%a0)+,0x3C0000
	move.w (%a0)+,0x3C0002
	subq.w #1,%d1
	bne 2b
	moveq #7,%d2
3:	move.w #0xFFFF,%d0
4:	dbra %d0,4b
	dbra %d2,3b
	clr.b 0x10F000
)";
	text += moving ? R"(
6:	move.w #0x3FFF,%d0
7:	dbra %d0,7b
	move.w #0x8401,0x3C0000
	move.w 0x3C0002,%d4
	add.w #0x80,%d4
	move.w %d4,0x3C0002
	addq.w #1,0x400022
	bra.s 6b
)"
	               : R"(
5:	bra.s 5b
)";
	text += "\t.even\n";
	auto table = [&](const char *label, const word_writes &w) {
		text += std::string(label) + ":\n\t.word " + std::to_string(w.size()) + "\n";
		for (const auto &e : w)
			text += "\t.word " + std::to_string(e.first) + "," + std::to_string(e.second) + "\n";
	};
	table("palette", scene_palette());
	table("vram", scene_vram());
	return text;
}

std::map<std::string, std::vector<uint8_t>> aes_roms() { return neogeo_rom_files("\tjmp 0x1000\n"); }

// The scene's multicart: the program at 0x1000, an idle sound program, the
// fix tiles and the sprite tiles split into their odd and even bytes.
std::string aes_scene_cart(bool moving = false)
{
	std::vector<uint8_t> p1 = neogeo_p1("\t.org 0x1000\n" + aes_program(moving));
	const std::vector<uint8_t> sprites = sprite_rom();
	std::vector<uint8_t> c1, c2;
	for (size_t i = 0; i < sprites.size(); i += 2)
	{
		c1.push_back(sprites[i]);
		c2.push_back(sprites[i + 1]);
	}
	const std::vector<uint8_t> zip =
	    neogeo_multicart({ { "p1", p1 }, { "m1", neogeo_z80("\torg 0\n\tdi\nloop:\tjr loop\n") },
	                       { "s1", fix_rom(false) }, { "c1", c1 }, { "c2", c2 } });
	return std::string(zip.begin(), zip.end());
}

TEST(NeoGeoAes, FinalFrameEqualsThePictureBuiltFromTheSameVideoRam)
{
	temp_dir dir;
	sys_write_rom_set(dir, "aes", aes_roms());
	dir.write("scene.rpk", aes_scene_cart());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "aes -rompath . -cart scene.rpk -status 0x10F000 -limit 5 -png final.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), scene_picture()), "");
}

TEST(NeoGeoAes, StateRoundTripGivesTheSameFrames)
{
	sys_setup how;
	how.roms = aes_roms();
	how.media = { { "cart", "scene.rpk", aes_scene_cart(true) } };
	sys_machine m("aes", how);
	m.run_frames(20);   // the scene is drawn, then sprite 1 moves on
	const sys_picture before = sys_frame(m);
	expect_state_round_trip(m, 100);
	EXPECT_NE(sys_picture_difference(sys_frame(m), before), "");
}
#endif

TEST_F(NeoGeoVideo, StateRoundTripKeepsVideoRamPalettesAndRegisters)
{
	w16(0x400000 + 2 * 4095, 0x0F00);
	for (int n = 0; n < 8; n++)
	{
		vram_write(uint16_t(0x8000 + n), { uint16_t(0x0F00 | (0xFF - 16 * n)) });
		vram_write(uint16_t(0x8200 + n), { uint16_t((0x1F0 - 20 * n) << 7 | 2) });
		vram_write(uint16_t(0x8400 + n), { uint16_t((30 * n) << 7) });
		vram_write(uint16_t(n * 64), { uint16_t(4 + n), 0x0108, uint16_t(5 + n), 0x0104 });
	}
	for (int c = 1; c < 16; c++)
		w16(0x400020 + 2 * c, uint16_t(c * 0x0111));
	w16(0x3C0006, 0x0300);   // animation every 4 frames
	neogeo_set_palette_bank(v, 1);
	w16(0x400020 + 2, 0x7FFF);
	expect_state_round_trip(*m, 10, [&] {
		std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t *>(v->videoram),
		                           reinterpret_cast<const uint8_t *>(v->videoram) + sizeof(v->videoram));
		bytes.insert(bytes.end(), reinterpret_cast<const uint8_t *>(v->pens),
		             reinterpret_cast<const uint8_t *>(v->pens) + sizeof(v->pens));
		bytes.push_back(v->auto_animation_counter);
		bytes.push_back(v->auto_animation_frame_counter);
		return bytes;
	});
}

} // namespace
