// The X68000 display on a machine of the test's own: the 68000's bus with the
// CRTC, VRAM, video controller, sprite and pattern RAM handlers, the
// family's initialisation and reset, and the screen as the records have it.
// Register files and memories are driven through the bus; pictures are
// compared with ones the test computes from what it wrote.
#include "drux/drivers/x68k.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "emu/tilemap.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(x68vid_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xc00000, 0xdfffff) AM_READWRITE(x68k_gvram_r, x68k_gvram_w)
	AM_RANGE(0xe00000, 0xe7ffff) AM_READWRITE(x68k_tvram_r, x68k_tvram_w)
	AM_RANGE(0xe80000, 0xe81fff) AM_READWRITE(x68k_crtc_r, x68k_crtc_w)
	AM_RANGE(0xe82000, 0xe83fff) AM_READWRITE(x68k_vid_r, x68k_vid_w)
	AM_RANGE(0xe8e000, 0xe8ffff) AM_READWRITE(x68k_sysport_r, x68k_sysport_w)
	AM_RANGE(0xeb0000, 0xeb7fff) AM_READWRITE(x68k_spritereg_r, x68k_spritereg_w)
	AM_RANGE(0xeb8000, 0xebffff) AM_READWRITE(x68k_spriteram_r, x68k_spriteram_w)
	AM_RANGE(0xfe0000, 0xffffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

// 64 KB of RAM at 0 for the reset vectors, the rest of the machine absent.
void x68vid_machine_start(running_machine *machine)
{
	x68k_state *s = x68k_get_state(machine);
	s->program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	s->ram_size = 0x10000;
	s->ram = resource_pool_alloc_array_clear<uint8_t>(machine, s->ram_size, __FILE__, __LINE__);
	memory_install_bank(s->program, 0, s->ram_size - 1, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", s->ram);
}

MCONFIG_START(x68vid_config)
	MCONFIG_DRIVER_DATA(x68k_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, x68vid_map)
	MCONFIG_MACHINE_START(x68vid_machine_start)
	MCONFIG_MACHINE_RESET(x68k_machine_reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(55.45)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1096, 568)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 767, 0, 511)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_PALETTE_INIT(x68k_palette_init)
	MCONFIG_VIDEO_START(x68k_video_start)
	MCONFIG_VIDEO_UPDATE(x68k_video_update)
MCONFIG_END

ROM_START(x68vid)
	ROM_REGION16_BE(0x1000000, "maincpu", 0)
	ROM_LOAD("iplrom.dat", 0xfe0000, 0x20000, NO_DUMP)
	ROM_REGION(0x8000, "user1", ROMREGION_ERASE00)
	ROM_REGION(0x20000, "user2", ROMREGION_ERASE00)
ROM_END

const game_driver x68vid_driver = { "src/drux/drivers/testsys", "0", "x68vid", "X68000 video test", "2024", "Test",
	                                x68vid_config, nullptr, x68k_driver_init, ROM_NAME(x68vid), nullptr, 0 };

// The IPL: SP and PC in the first 8 bytes of its top 64 KB, the PC on a
// branch to itself, so the 68000 stays out of the way.
std::vector<uint8_t> idle_ipl()
{
	std::vector<uint8_t> ipl(0x20000);
	const uint8_t vectors[8] = { 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00 };
	std::copy(vectors, vectors + 8, ipl.begin() + 0x10000);
	ipl[0] = 0x60;
	ipl[1] = 0xFE;
	return ipl;
}

// A colour word (green 15-11, red 10-6, blue 5-1) as the screen shows it.
uint32_t colour(uint16_t w)
{
	return uint32_t((w >> 6) & 31) * 8 << 16 | uint32_t((w >> 11) & 31) * 8 << 8 | uint32_t((w >> 1) & 31) * 8;
}

// A 256 x 256 display: hbegin 41, hend 296, vbegin 16, vend 271.
constexpr int HBEGIN = 41, VBEGIN = 16, SIDE = 256;
const uint16_t kMode256[9] = { 40, 4, 5, 37, 299, 2, 16, 272, 10 };

class X68kVideo : public ::testing::Test
{
protected:
	X68kVideo()
	{
		sys_setup how;
		how.roms = { { "iplrom.dat", idle_ipl() } };
		m.reset(new sys_machine(&x68vid_driver, how));
	}

	address_space *bus() { return m->program(); }
	x68k_state *st() { return x68k_get_state(m->get()); }
	void w16(offs_t a, uint16_t d) { memory_write_word_16be(bus(), a, d); }
	void w8(offs_t a, uint8_t d) { memory_write_byte_16be(bus(), a, d); }
	uint16_t r16(offs_t a) { return memory_read_word_16be(bus(), a); }
	void crtc(int n, uint16_t v) { w16(0xE80000 + 2 * n, v); }
	uint16_t crtc_r(int n) { return r16(0xE80000 + 2 * n); }
	void vc(int n, uint16_t v) { w16(0xE82400 + 0x100 * n, v); }
	void gfx_pal(int n, uint16_t v) { w16(0xE82000 + 2 * n, v); }
	void text_pal(int n, uint16_t v) { w16(0xE82200 + 2 * n, v); }
	void spritereg(int n, uint16_t v) { w16(0xEB0000 + 2 * n, v); }
	void pcg(int n, uint16_t v) { w16(0xEB8000 + 2 * n, v); }
	void tvram(int plane, int word, uint16_t v) { w16(0xE00000 + 0x20000 * plane + 2 * word, v); }
	uint16_t tvram_word(int plane, int word) { return st()->tvram[0x10000 * plane + word]; }
	uint16_t shadow(bitmap_t *b, int x, int y) { return *bitmap_addr16(b, y, x); }
	bool logged(const std::string &line) { return m->log().find(line) != std::string::npos; }

	// R20 (mode) first, so the geometry settles once.
	void mode_256(uint16_t r20 = 0)
	{
		crtc(20, r20);
		for (int n = 0; n < 9; n++)
			crtc(n, kMode256[n]);
		w16(0xE8E000, 15);   // contrast
	}

	std::unique_ptr<sys_machine> m;
};

/* ----- CRTC ----- */

TEST_F(X68kVideo, CrtcGeometryFollowsTheRegisters)
{
	struct row
	{
		const char *what;
		uint16_t r20, r0, r2, r3, r4, r6, r7;
		int divisor, width, vtotal, hbegin, hend, vbegin, vend;
		rectangle area;   // the screen's visible area
	};
	const row rows[] = {
		{ "reset values, 768 x 512", 0x16, 137, 28, 124, 567, 40, 552, 1, 768, 568, 225, 992, 40, 551,
		  { 225, 992, 40, 551 } },
		{ "bits 0-1 = 3 are 768 wide too", 0x17, 137, 28, 124, 567, 40, 552, 1, 768, 568, 225, 992, 40, 551,
		  { 225, 992, 40, 551 } },
		{ "doubled scan: R20 = 0x10", 0x10, 137, 28, 124, 567, 40, 552, 2, 256, 284, 225, 992, 20, 275,
		  { 225, 992, 20, 275 } },
		{ "a 256-wide area narrower than the width is centred", 0x00, 40, 5, 37, 299, 16, 272, 1, 256, 300, 41,
		  296, 16, 271, { 41, 296, 16, 271 } },
		{ "512 wide: area widened by half the shortfall each side", 0x05, 80, 10, 60, 567, 40, 440, 1, 512, 568,
		  81, 480, 40, 439, { 25, 536, 0, 495 } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		crtc(20, r.r20);
		crtc(0, r.r0);
		crtc(2, r.r2);
		crtc(3, r.r3);
		crtc(4, r.r4);
		crtc(6, r.r6);
		crtc(7, r.r7);
		const x68k_state *s = st();
		EXPECT_EQ(s->scan_divisor, r.divisor);
		EXPECT_EQ(s->width, r.width);
		EXPECT_EQ(s->vtotal, r.vtotal);
		EXPECT_EQ(s->hbegin, r.hbegin);
		EXPECT_EQ(s->hend, r.hend);
		EXPECT_EQ(s->vbegin, r.vbegin);
		EXPECT_EQ(s->vend, r.vend);
		const rectangle *area = video_screen_get_visible_area(m->get()->primary_screen);
		EXPECT_EQ(area->min_x, r.area.min_x);
		EXPECT_EQ(area->max_x, r.area.max_x);
		EXPECT_EQ(area->min_y, r.area.min_y);
		EXPECT_EQ(area->max_y, r.area.max_y);
	}
}

TEST_F(X68kVideo, CrtcReadsMaskOrHideTheirRegisters)
{
	for (int n = 0; n < 24; n++)
		crtc(n, 0xFFFF);
	// R0-R8 and R20 were written last with values that keep a picture
	mode_256(0xFFFF);
	EXPECT_EQ(crtc_r(9), 0);
	EXPECT_EQ(crtc_r(10), 0x3FF);
	EXPECT_EQ(crtc_r(13), 0x3FF);
	EXPECT_EQ(crtc_r(14), 0x1FF);
	EXPECT_EQ(crtc_r(19), 0x1FF);
	EXPECT_EQ(crtc_r(21), 0xFFFF);
	EXPECT_EQ(crtc_r(4), 299);
	EXPECT_EQ(crtc_r(24), 0xFFFF);
	EXPECT_EQ(r16(0xE80480), st()->crtc_operation);
	// a byte write to R20's high half leaves the width alone
	crtc(20, 0x0001);
	EXPECT_EQ(st()->width, 512);
	w8(0xE80028, 0x03);
	EXPECT_EQ(st()->crtc_reg[20], 0x0301);
	EXPECT_EQ(st()->width, 512);
}

// A register set that describes no picture is logged and leaves the screen;
// R9 before any geometry is computed does not divide by zero.
TEST_F(X68kVideo, CrtcSurvivesDegenerateRegisters)
{
	crtc(9, 40);
	crtc(20, 0);
	for (int n = 0; n < 9; n++)
		crtc(n, 0);
	EXPECT_TRUE(logged("CRTC: display geometry"));
	m->run_frames(2);
	EXPECT_GT(video_screen_get_width(m->get()->primary_screen), 1);
}

TEST_F(X68kVideo, RasterInterruptAtItsLineEveryFrameUntilPastTheTotal)
{
	crtc(20, 0x10);
	for (int n = 0; n < 9; n++)
		crtc(n, std::vector<uint16_t>{ 137, 14, 28, 124, 567, 5, 40, 552, 27 }[n]);
	running_device *screen = m->get()->primary_screen;
	m->run_frames(1);
	m->clear_log();
	crtc(9, 100);
	EXPECT_TRUE(logged("CRTC: Write to raster IRQ register - 100\n"));
	auto run_to = [&](int line, int pixel) { m->run_for(video_screen_get_time_until_pos(screen, line, pixel)); };
	run_to(50, 1);
	EXPECT_TRUE(st()->mfp_gpio & 0x40);
	run_to(50, 100);
	EXPECT_FALSE(st()->mfp_gpio & 0x40) << "GPIP6 low between position 2 and hbegin";
	EXPECT_TRUE(logged("GPIP6: Raster triggered at line 50 (50)\n"));
	run_to(50, 300);
	EXPECT_TRUE(st()->mfp_gpio & 0x40);
	m->clear_log();
	run_to(50, 100);
	EXPECT_TRUE(logged("GPIP6: Raster triggered at line 50")) << "the next frame's occurrence";

	// line 290 is past vtotal 284: the chain stops
	crtc(9, 580);
	m->clear_log();
	m->run_frames(3);
	EXPECT_FALSE(logged("GPIP6"));
	EXPECT_TRUE(st()->mfp_gpio & 0x40);
	crtc(9, 100);
	m->run_frames(1);
	EXPECT_TRUE(logged("GPIP6: Raster triggered at line 50"));
}

TEST_F(X68kVideo, VblankAndHdispFlagsFollowTheBeam)
{
	mode_256();
	m->run_frames(2);
	running_device *screen = m->get()->primary_screen;
	auto at = [&](int line, int pixel) { m->run_for(video_screen_get_time_until_pos(screen, line, pixel)); };
	at(100, HBEGIN + 20);
	EXPECT_EQ(st()->vblank, 0);
	EXPECT_EQ(st()->hdisp, 1);
	at(100, 298);
	EXPECT_EQ(st()->hdisp, 0);
	at(280, 100);
	EXPECT_EQ(st()->vblank, 1) << "past vend, before vbegin";
	at(5, 100);
	EXPECT_EQ(st()->vblank, 1);
	at(20, 100);
	EXPECT_EQ(st()->vblank, 0);
}

/* ----- VRAM ----- */

TEST_F(X68kVideo, GvramModesSplitWordsAndKeepTheShadows)
{
	struct row
	{
		const char *what;
		uint16_t r20;
		offs_t offset;          // word offset in the window
		uint16_t before, data;  // G-VRAM word (offset & 0x3FFFF) before, data written
		uint16_t after, read;   // the word after, the window's read back
	};
	const row rows[] = {
		{ "16 colours, page 1: bits 4-7", 0x000, 0x40005, 0xABCD, 0x1234, 0xAB4D, 0x0004 },
		{ "16 colours, page 3: bits 12-15", 0x000, 0xC0005, 0xABCD, 0x0009, 0x9BCD, 0x0009 },
		{ "256 colours, page 0: the low byte", 0x100, 0x00007, 0xABCD, 0x1234, 0xAB34, 0x0034 },
		{ "256 colours, page 1: the high byte", 0x100, 0x40007, 0xABCD, 0x1234, 0x34CD, 0x0034 },
		{ "256 colours past page 1: nothing", 0x100, 0x80000, 0xABCD, 0x1234, 0xABCD, 0xFFFF },
		{ "65,536 colours: the word", 0x300, 0x00009, 0xABCD, 0x1234, 0x1234, 0x1234 },
		{ "65,536 colours past the memory", 0x300, 0x40009, 0xABCD, 0x1234, 0xABCD, 0xFFFF },
		{ "direct access: the word", 0x008, 0x0000B, 0xABCD, 0x1234, 0x1234, 0x1234 },
		{ "direct access past the memory", 0x008, 0x4000B, 0xABCD, 0x1234, 0xABCD, 0xFFFF },
		{ "undefined colour mode", 0x200, 0x0000D, 0xABCD, 0x1234, 0xABCD, 0xFFFF },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		st()->gvram[r.offset & 0x3FFFF] = r.before;
		crtc(20, r.r20);
		w16(0xC00000 + 2 * r.offset, r.data);
		EXPECT_EQ(st()->gvram[r.offset & 0x3FFFF], r.after);
		EXPECT_EQ(r16(0xC00000 + 2 * r.offset), r.read);
		EXPECT_EQ(shadow(st()->gvram_shadow_1024, r.offset & 0x3FF, (r.offset >> 10) & 0x3FF), r.data & 0xF);
	}
	EXPECT_TRUE(logged("G-VRAM written while layer setup is undefined.\n"));
	EXPECT_TRUE(logged("G-VRAM read while layer setup is undefined.\n"));

	// 65,536 colours: one word feeds every page's shadow
	crtc(20, 0x300);
	w16(0xC00000 + 2 * (3 * 512 + 7), 0xF83E);
	const x68k_state *s = st();
	EXPECT_EQ(shadow(s->gvram_shadow_65536, 7, 3), (0xF83E >> 1) + 0x200);
	EXPECT_EQ(shadow(s->gvram_shadow_256_p0, 7, 3), 0x3E);
	EXPECT_EQ(shadow(s->gvram_shadow_256_p1, 7, 3), 0xF8);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p0, 7, 3), 0xE);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p1, 7, 3), 0x3);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p2, 7, 3), 0x8);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p3, 7, 3), 0xF);
	// 16 colours: page 2 only
	crtc(20, 0x000);
	w16(0xC00000 + 2 * (0x80000 + 5 * 512 + 1), 0x0006);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p2, 1, 5), 6);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p3, 1, 5), 0);
}

// The X68030's long accesses: word 2n in the high half, one lane at a time.
TEST_F(X68kVideo, VramLongAccessesSplitIntoWords)
{
	crtc(20, 0x300);
	x68k_gvram32_w(bus(), 2, 0x11223344, 0xFFFFFFFF);
	EXPECT_EQ(st()->gvram[4], 0x1122);
	EXPECT_EQ(st()->gvram[5], 0x3344);
	EXPECT_EQ(x68k_gvram32_r(bus(), 2, 0xFFFFFFFF), 0x11223344u);
	EXPECT_EQ(x68k_gvram32_r(bus(), 2, 0x0000FFFF), 0x00003344u);
	x68k_gvram32_w(bus(), 2, 0xAAAAAAAA, 0x00FF0000);
	EXPECT_EQ(st()->gvram[4], 0x11AA);
	EXPECT_EQ(st()->gvram[5], 0x3344);

	x68k_tvram32_w(bus(), 8, 0x5566BBCC, 0xFF00FFFF);
	EXPECT_EQ(tvram_word(0, 16), 0x5500);
	EXPECT_EQ(tvram_word(0, 17), 0xBBCC);
	EXPECT_EQ(x68k_tvram32_r(bus(), 8, 0xFFFF0000), 0x55000000u);
}

TEST_F(X68kVideo, TextVramSimultaneousPlanesAndWriteMask)
{
	crtc(21, 0x0130);
	tvram(1, 8, 0x1234);
	EXPECT_EQ(tvram_word(0, 8), 0x1234);
	EXPECT_EQ(tvram_word(1, 8), 0x1234);
	EXPECT_EQ(tvram_word(2, 8), 0);
	EXPECT_EQ(tvram_word(3, 8), 0);
	crtc(21, 0x0120);
	tvram(0, 9, 0x4321);
	EXPECT_EQ(tvram_word(0, 9), 0) << "the addressed plane needs its own bit";
	EXPECT_EQ(tvram_word(1, 9), 0x4321);

	crtc(21, 0x0230);
	crtc(23, 0xFF00);
	tvram(2, 20, 0xFFFF);
	EXPECT_EQ(tvram_word(2, 20), 0x00FF);
	crtc(21, 0);
	tvram(2, 20, 0xA5A5);
	EXPECT_EQ(tvram_word(2, 20), 0xA5A5);
}

TEST_F(X68kVideo, RasterCopyAndFastClear)
{
	for (int p = 0; p < 4; p++)
		for (int k = 0; k < 4; k++)
			for (int w = 0; w < 64; w++)
				st()->tvram[0x10000 * p + 64 * (4 + k) + w] = uint16_t(0x1000 * p + 0x100 * k + w + 1);
	crtc(22, 0x0102);
	w16(0xE80480, 0x0008);
	for (int p = 0; p < 4; p++)
		for (int k = 0; k < 4; k++)
			EXPECT_EQ(tvram_word(p, 64 * (8 + k) + 63), 0x1000 * p + 0x100 * k + 64) << p << " " << k;
	EXPECT_EQ(r16(0xE80480) & 8, 8);
	m->run_for(attotime_in_hz(900));
	EXPECT_EQ(r16(0xE80480) & 8, 0);

	// destination 251: nothing, yet the bit drops after 1 ms
	crtc(22, 0x01FB);
	w16(0xE80480, 0x0008);
	EXPECT_EQ(tvram_word(0, 64 * 251 * 4), 0);
	m->run_for(attotime_in_hz(1100));
	EXPECT_EQ(r16(0xE80480) & 8, 8);
	m->run_for(attotime_in_hz(10000));
	EXPECT_EQ(r16(0xE80480) & 8, 0);

	// fast clear of page 0: rows and columns 0-512 of the 1024-line plane
	x68k_state *s = st();
	for (int y : { 0, 512, 513 })
		for (int x : { 0, 512, 513 })
			*bitmap_addr16(s->gvram_shadow_1024, y, x) = 7;
	s->gvram[0xFFFF] = 1;
	s->gvram[0x10000] = 2;
	*bitmap_addr16(s->gvram_shadow_16_p1, 3, 3) = 5;
	crtc(21, 0x0001);
	w16(0xE80480, 0x0002);
	EXPECT_EQ(shadow(s->gvram_shadow_1024, 512, 512), 0);
	EXPECT_EQ(shadow(s->gvram_shadow_1024, 0, 512), 0);
	EXPECT_EQ(shadow(s->gvram_shadow_1024, 513, 0), 7);
	EXPECT_EQ(shadow(s->gvram_shadow_1024, 0, 513), 7);
	EXPECT_EQ(shadow(s->gvram_shadow_16_p1, 3, 3), 5) << "page 1 not asked";
	EXPECT_EQ(s->gvram[0xFFFF], 0);
	EXPECT_EQ(s->gvram[0x10000], 2);
	m->run_for(attotime_in_hz(200));
	EXPECT_EQ(r16(0xE80480) & 2, 2);
	m->run_for(attotime_in_hz(100));
	EXPECT_EQ(r16(0xE80480) & 2, 0);
}

/* ----- video controller, sprites and BG ----- */

TEST_F(X68kVideo, PalettesPrioritiesAndInvalidRegisters)
{
	palette_obj *palette = m->get()->palette;
	w16(0xE82202, 0xFFFF);
	EXPECT_EQ(palette_get_entry_color(palette, 0x101) & 0xFFFFFF, 0xF8F8F8u);
	w16(0xE82202, 0x0001);
	EXPECT_EQ(palette_get_entry_color(palette, 0x101) & 0xFFFFFF, 0u);
	gfx_pal(5, 0x07C0);   // red only
	EXPECT_EQ(palette_get_entry_color(palette, 5) & 0xFFFFFF, 0xF80000u);
	EXPECT_EQ(r16(0xE8200A), 0x07C0);
	// the direct pens: pen 0x200 + i shows colour word 2i
	EXPECT_EQ(palette_get_entry_color(palette, 0x200 + (0xF83E >> 1)) & 0xFFFFFF, colour(0xF83E));

	w8(0xE82500, 0x3F);
	EXPECT_EQ(st()->gfx_pri, 2);
	EXPECT_EQ(st()->text_pri, 2);
	EXPECT_EQ(st()->sprite_pri, 2);
	w8(0xE82501, 0xE4);
	EXPECT_EQ(std::vector<int>(st()->gfxlayer_pri, st()->gfxlayer_pri + 4), (std::vector<int>{ 0, 1, 2, 3 }));
	EXPECT_EQ(st()->gfx_pri, 2) << "a low-byte write keeps the layer priorities";
	vc(1, 0x1900);
	EXPECT_EQ(st()->gfx_pri, 1);
	EXPECT_EQ(st()->text_pri, 2);
	EXPECT_EQ(st()->sprite_pri, 1);

	EXPECT_EQ(r16(0xE82402), 0xFF);
	EXPECT_TRUE(logged("VC: Invalid video controller read (offset = 0x0201)\n"));
	w16(0xE82402, 0x1234);
	EXPECT_TRUE(logged("VC: Invalid video controller write (offset = 0x0201, data = 1234)\n"));
}

TEST_F(X68kVideo, PatternWritesMarkTilesAndScrollsReadTenBits)
{
	x68k_state *s = st();
	tilemap_t *maps[4] = { s->bg_8x8_area0, s->bg_8x8_area1, s->bg_16x16_area0, s->bg_16x16_area1 };
	auto clean = [&] {
		for (tilemap_t *t : maps)
			tilemap_get_pixmap(t);
	};
	clean();
	pcg(0x1000, 0x1111);
	for (tilemap_t *t : maps)
		EXPECT_TRUE(t->all_tiles_dirty);
	EXPECT_TRUE(s->pcg_dirty_8x8[0x100]);
	EXPECT_TRUE(s->pcg_dirty_16x16[0x40]);
	EXPECT_EQ(r16(0xEB8000 + 0x2000), 0x1111);

	clean();
	pcg(0x2005, 0x0001);
	EXPECT_EQ(s->bg_8x8_area0->tileflags[5], TILE_FLAG_DIRTY);
	EXPECT_FALSE(s->bg_8x8_area1->all_tiles_dirty);
	clean();
	pcg(0x3006, 0x0001);
	EXPECT_EQ(s->bg_16x16_area1->tileflags[6], TILE_FLAG_DIRTY);
	EXPECT_NE(s->bg_16x16_area1->tileflags[7], TILE_FLAG_DIRTY);

	mode_256();
	spritereg(0x401, 0xFFFF);
	EXPECT_EQ(r16(0xEB0802), 0x3FF);
	EXPECT_EQ(tilemap_get_scrolly(s->bg_8x8_area1, 0), (0xFFFF - VBEGIN) & 0x3FF);
	spritereg(0x404, 0xFFFF);
	EXPECT_EQ(r16(0xEB0808), 0xFFFF) << "other words read back whole";
}

/* ----- composition ----- */

const uint16_t kBackground = 0x4210, kGfx[4] = { 0, 0x07C0, 0xF800, 0x003E };
const uint16_t kSpriteLow = 0xFFC0, kSpriteHigh = 0x07FE, kTile = 0xF83E, kText1 = 0x8888, kText0 = 0x5A5A;

// The graphic page: four pens in 16-dot diagonal bands, pen 0 transparent.
int gfx_value(int x, int y) { return (x / 16 + y / 16) % 4; }
// Sprite pattern 1: the left half pen 5, the bottom right quarter pen 7.
int sprite_value(int px, int py) { return px < 8 ? 5 : py >= 8 ? 7 : 0; }

struct scene
{
	const char *what;
	int contrast = 15;
	uint16_t vc0 = 1, vc1 = 0x0000, vc2 = 0x0061;
	bool sprite1_hidden = false, hflip = false;
	uint16_t r10 = 0;
};

class X68kComposition : public X68kVideo
{
protected:
	// Graphic page 0 in 256 colours; sprite 0 (priority 3) at (40, 76) over
	// BG 0's tile row 10; sprite 1 (priority 1, under the BG) at the top
	// left; text colour 1 on rows 84-85 left of x 128 and at bit 7 of word 0.
	void build(const scene &sc)
	{
		mode_256(0x100);
		w16(0xE8E000, uint16_t(sc.contrast));
		gfx_pal(0, kBackground);
		for (int i = 1; i < 4; i++)
			gfx_pal(i, kGfx[i]);
		for (int y = 0; y < SIDE; y++)
			for (int x = 0; x < SIDE; x++)
				w16(0xC00000 + 2 * (y * 512 + x), uint16_t(gfx_value(x, y)));

		// patterns, as bytes of two dots each, high nibble left
		std::vector<uint8_t> bytes(0x8000);
		for (int py = 0; py < 16; py++)
			for (int px = 0; px < 16; px++)
			{
				const int block = (px >= 8 ? 2 : 0) + (py >= 8 ? 1 : 0);
				const int at = 128 + 32 * block + 4 * (py & 7) + (px & 7) / 2;
				bytes[at] |= uint8_t(sprite_value(px, py) << ((px & 1) ? 0 : 4));
			}
		for (int i = 64; i < 96; i++)
			bytes[i] = 0x33;   // 8 x 8 pattern 2: pen 3
		for (int i = 0; i < 0x2000; i += 2)
			if (bytes[i] | bytes[i + 1])
				pcg(i / 2, uint16_t(bytes[i] << 8 | bytes[i + 1]));
		for (int col = 0; col < 64; col++)
			pcg(0x2000 + 10 * 64 + col, 0x0202);
		text_pal(16 + 5, kSpriteLow);
		text_pal(16 + 7, kSpriteHigh);
		text_pal(32 + 3, kTile);

		spritereg(0, 16 + 40);
		spritereg(1, 16 + 76);
		spritereg(2, uint16_t(0x0101 | (sc.hflip ? 0x4000 : 0)));
		spritereg(3, 3);
		spritereg(4, 16);
		spritereg(5, 16);
		spritereg(6, 0x0101);
		spritereg(7, sc.sprite1_hidden ? 0 : 1);
		spritereg(0x404, 0x0001);

		for (int y : { 84, 85 })
			for (int w = 0; w < 8; w++)
				tvram(0, y * 64 + w, 0xFFFF);
		tvram(0, 0, 0x0080);
		text_pal(0, kText0);
		text_pal(1, kText1);
		crtc(10, sc.r10);

		vc(0, sc.vc0);
		vc(1, sc.vc1);
		vc(2, sc.vc2);
		m->run_frames(2);
	}

	// What the screen shows at (x, y) of the display, layer by layer.
	static uint32_t expected(const scene &sc, int x, int y)
	{
		if (sc.contrast == 0)
			return colour(kBackground);
		const int gfx_pri = std::min((sc.vc1 >> 8) & 3, 2), text_pri = std::min((sc.vc1 >> 10) & 3, 2);
		const int sprite_pri = std::min((sc.vc1 >> 12) & 3, 2);
		int found = -1;
		uint32_t top = 0;
		auto offer = [&](int pri, int rank, bool has, uint32_t c) {
			const int key = (3 - pri) * 3 + rank;   // later layers cover earlier ones
			if (has && key > found)
			{
				found = key;
				top = c;
			}
		};
		const int g = gfx_value(x, y);
		if ((sc.vc0 & 3) == 1)
			offer(gfx_pri, 0, (sc.vc2 & 1) && g != 0, colour(kGfx[g & 3]));
		else if ((sc.vc0 & 3) == 3)   // the word itself, opaque even where 0
			offer(gfx_pri, 0, (sc.vc2 & 1) != 0, colour(uint16_t(g)));

		bool sp = false;
		uint32_t sc_colour = 0;
		if (!sc.sprite1_hidden && x < 16 && y < 16 && sprite_value(x, y) != 0)
			sp = true, sc_colour = colour(sprite_value(x, y) == 5 ? kSpriteLow : kSpriteHigh);
		if (y >= 80 && y < 88)
			sp = true, sc_colour = colour(kTile);
		if (x >= 40 && x < 56 && y >= 76 && y < 92)
		{
			const int px = sc.hflip ? 15 - (x - 40) : x - 40, v = sprite_value(px, y - 76);
			if (v != 0)
				sp = true, sc_colour = colour(v == 5 ? kSpriteLow : kSpriteHigh);
		}
		offer(sprite_pri, 1, (sc.vc2 & 0x40) && sp, sc_colour);

		// text: dot x of the line is dot x + R10 of the row
		const int dot = x + sc.r10;
		const bool one = ((y == 84 || y == 85) && dot < 128) || (y == 0 && dot == 8);
		const bool zero_opaque = (sc.vc1 & 0x0C00) == 0x0800;
		offer(text_pri, 2, (sc.vc2 & 0x20) && (one || zero_opaque), colour(one ? kText1 : kText0));
		return found < 0 ? colour(kBackground) : top;
	}

	void check(const scene &sc)
	{
		SCOPED_TRACE(sc.what);
		build(sc);
		const sys_picture want = sys_computed_picture(SIDE, SIDE, [&](int x, int y) { return expected(sc, x, y); });
		EXPECT_EQ(sys_picture_difference(sys_frame(*m), want), "");
	}
};

std::vector<scene> composition_scenes()
{
	std::vector<scene> rows;
	scene s;
	s.what = "equal priorities: graphic, then sprites and BG, then text";
	rows.push_back(s);
	s = scene();
	s.what = "contrast 0 shows pen 0 alone";
	s.contrast = 0;
	rows.push_back(s);
	s = scene();
	s.what = "graphic on top (priority 0), sprites 1, text 2";
	s.vc1 = 0x1800;
	rows.push_back(s);
	s = scene();
	s.what = "text colour 0 opaque with R1 bits 10-11 = 2";
	s.vc1 = 0x0800;
	rows.push_back(s);
	s = scene();
	s.what = "priority-0 sprite hidden, sprite flipped";
	s.sprite1_hidden = true;
	s.hflip = true;
	rows.push_back(s);
	s = scene();
	s.what = "R10 = 8 starts each line at bit 7 of its first word";
	s.r10 = 8;
	rows.push_back(s);
	s = scene();
	s.what = "65,536 colours: the page is opaque where the word is 0";
	s.vc0 = 3;
	rows.push_back(s);
	s.what = "65,536 colours with R2 bit 0 clear: no graphic page";
	s.vc2 = 0x60;
	rows.push_back(s);
	s = scene();
	s.what = "layers off: graphic slot, sprites, text";
	s.vc2 = 0x0000;
	rows.push_back(s);
	return rows;
}

TEST_F(X68kComposition, ScenesMatchTheirComputedPictures)
{
	for (const scene &sc : composition_scenes())
	{
		m.reset();
		sys_setup how;
		how.roms = { { "iplrom.dat", idle_ipl() } };
		m.reset(new sys_machine(&x68vid_driver, how));
		check(sc);
	}
}

// A pattern rewritten between two frames shows in the BG tiles of the next.
TEST_F(X68kComposition, ChangedPatternShowsNextFrame)
{
	scene sc;
	sc.what = "BG pattern 2 rewritten";
	build(sc);
	EXPECT_EQ(sys_frame(*m).at(100, 82), colour(kTile) | 0xFF000000u);
	text_pal(32 + 1, 0x0F0E);
	for (int word = 32; word < 48; word++)
		pcg(word, 0x1111);
	m->run_frames(1);
	EXPECT_EQ(sys_frame(*m).at(100, 82), colour(0x0F0E) | 0xFF000000u);
}

// Sprites moved, hidden and shown again by their Y and priority words
// between frames: the next frame draws each where its registers say.
TEST_F(X68kComposition, SpritesFollowTheirRegistersBetweenFrames)
{
	scene sc;
	sc.what = "sprites moved";
	build(sc);
	const uint32_t low = colour(kSpriteLow) | 0xFF000000u;
	auto graphic = [](int x, int y) {
		return colour(gfx_value(x, y) ? kGfx[gfx_value(x, y)] : kBackground) | 0xFF000000u;
	};
	EXPECT_EQ(sys_frame(*m).at(40, 76), low);
	EXPECT_EQ(sys_frame(*m).at(1, 1), low);

	spritereg(1, 16 + 120);   // sprite 0 down to line 120
	spritereg(7, 0);          // sprite 1 hidden
	m->run_frames(1);
	EXPECT_EQ(sys_frame(*m).at(40, 76), graphic(40, 76));
	EXPECT_EQ(sys_frame(*m).at(40, 135), low);
	EXPECT_EQ(sys_frame(*m).at(1, 1), graphic(1, 1));

	spritereg(3, 0);          // sprite 0 hidden, then shown at line 200
	spritereg(1, 16 + 200);
	spritereg(7, 2);          // sprite 1 back
	m->run_frames(1);
	EXPECT_EQ(sys_frame(*m).at(40, 120), graphic(40, 120));
	EXPECT_EQ(sys_frame(*m).at(40, 200), graphic(40, 200));
	spritereg(3, 3);
	m->run_frames(1);
	EXPECT_EQ(sys_frame(*m).at(40, 215), low);
	EXPECT_EQ(sys_frame(*m).at(1, 1), low);
}

// 16 colours: page 1 in slot 0 above page 0 in slot 1, each with its own
// scroll; pages outside the slots' enables stay hidden.
TEST_F(X68kVideo, SixteenColourPagesStackBySlotAndScroll)
{
	const uint16_t pal[3] = { 0x1084, 0x07C0, 0x003E };
	auto a = [](int x, int y) { return x < SIDE && y < SIDE && (x / 8) % 2 ? 1 : 0; };
	auto b = [](int x, int y) { return x < SIDE && y < SIDE && (y / 8) % 2 ? 2 : 0; };
	mode_256(0x000);
	for (int i = 0; i < 3; i++)
		gfx_pal(i, pal[i]);
	for (int y = 0; y < SIDE; y++)
		for (int x = 0; x < SIDE; x++)
		{
			w16(0xC00000 + 2 * (y * 512 + x), uint16_t(a(x, y)));
			w16(0xC00000 + 2 * (0x40000 + y * 512 + x), uint16_t(b(x, y)));
		}
	crtc(14, 4);
	crtc(15, 2);
	vc(0, 0);
	vc(1, 0x0001);
	vc(2, 0x0003);
	m->run_frames(2);
	const sys_picture want = sys_computed_picture(SIDE, SIDE, [&](int x, int y) {
		const int top = b(x + 4, y + 2), below = a(x, y);
		return colour(pal[top != 0 ? top : below]);
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), want), "");

	vc(2, 0x0002);   // slot 0 off: page 0 alone
	m->run_frames(1);
	const sys_picture page0 = sys_computed_picture(SIDE, SIDE, [&](int x, int y) { return colour(pal[a(x, y)]); });
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), page0), "");
}

// The 1024-line mode shows the 1024 x 1024 plane scrolled by R12 and R13 in
// full; its pixel (600, 700) lands at (10, 5) of the display.
TEST_F(X68kVideo, PlaneOf1024LinesScrollsByItsFullRegisters)
{
	mode_256(0x0400);
	gfx_pal(0, 0x1084);
	gfx_pal(3, 0xF800);
	w16(0xC00000 + 2 * (700 * 1024 + 600), 3);
	crtc(12, 600 - 10);
	crtc(13, 700 - 5);
	vc(0, 0);
	vc(1, 0x0000);
	vc(2, 0x0010);
	m->run_frames(2);
	const sys_picture want = sys_computed_picture(
		SIDE, SIDE, [](int x, int y) { return colour(x == 10 && y == 5 ? 0xF800 : 0x1084); });
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), want), "");
}

} // namespace
