// The Master System / Game Gear video chip on a bench machine of its own: a
// Z80 idling with interrupts off, the chip on ports 0xBE/0xBF, its V counter
// on 0x7E, a 342 x 262 screen. The tests drive the ports at chosen beam
// positions and read back the status, the interrupt line and the picture.
#include "drux/video/smsvdp.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "smsvdpref.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct irq_event
{
	int state, vpos, hpos;
	attotime when;
};
std::vector<irq_event> g_irq;
bool g_ack_in_callback = false;

running_device *vdp_of(running_machine *machine)
{
	return machine_find_device(machine, "sms_vdp");
}

void bench_int(running_machine *machine, int state)
{
	running_device *screen = machine->primary_screen;
	g_irq.push_back({ state, video_screen_get_vpos(screen), video_screen_get_hpos(screen), timer_current_time(machine) });
	if (state && g_ack_in_callback)
		sms_vdp_ctrl_r(vdp_of(machine), 0);
}

uint8_t bench_vcount_r(running_device *device, offs_t)
{
	return sms_vdp_vcount_r(device);
}

uint32_t bench_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	sms_vdp_update(vdp_of(screen->machine), bitmap, cliprect);
	return 0;
}

const smsvdp_interface bench_sms2 = { MODEL_SMS2, bench_int, nullptr };
const smsvdp_interface bench_gg = { MODEL_GG, bench_int, nullptr };

// clang-format off
ADDRESS_MAP_START(bench_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(bench_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x7e, 0x7e) AM_DEVREAD("sms_vdp", bench_vcount_r)
	AM_RANGE(0xbe, 0xbe) AM_DEVREADWRITE("sms_vdp", sms_vdp_data_r, sms_vdp_data_w)
	AM_RANGE(0xbf, 0xbf) AM_DEVREADWRITE("sms_vdp", sms_vdp_ctrl_r, sms_vdp_ctrl_w)
ADDRESS_MAP_END
// clang-format on

#define BENCH_FRAME_ATTOSECONDS 16688156005154504LL   // 59.922738 Hz

MCONFIG_START(bench_sms_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bench_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bench_io)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_REFRESH_PERIOD(BENCH_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_SIZE(342, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(36, 303, 27, 250)
	MCONFIG_PALETTE_LENGTH(80)
	MCONFIG_PALETTE_INIT(sms_palette_init)
	MCONFIG_VIDEO_UPDATE(bench_update)
	MCONFIG_SMSVDP_ADD("sms_vdp", bench_sms2)
MCONFIG_END

MCONFIG_START(bench_gg_config)
	MCONFIG_INCLUDE(bench_sms_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_VISIBLE_AREA(86, 245, 67, 210)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(gamegear_palette_init)
	MCONFIG_DEVICE_MODIFY("sms_vdp")
	MCONFIG_DEVICE_CONFIG(bench_gg)
MCONFIG_END

ROM_START(vdpbench)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
ROM_END

const game_driver vdpbench_sms = { "src/drux/drivers/testsys", "0", "vdpbench", "vdpbench", "2024", "Test",
	                               bench_sms_config, nullptr, nullptr, ROM_NAME(vdpbench), nullptr, 0 };
const game_driver vdpbench_gg = { "src/drux/drivers/testsys", "0", "vdpbenchgg", "vdpbenchgg", "2024", "Test",
	                              bench_gg_config, nullptr, nullptr, ROM_NAME(vdpbench), nullptr, 0 };

// The Z80 parks: interrupts off, HALT.
sys_setup parked()
{
	sys_setup how;
	how.before = [](test_machine &m) {
		static const uint8_t park[] = { 0xf3, 0x76, 0x18, 0xfd };   // di; halt; jr $-1
		std::memcpy(memory_region_base(m, "maincpu"), park, sizeof(park));
	};
	return how;
}

struct bench
{
	sys_machine m;
	explicit bench(const game_driver *driver = &vdpbench_sms) : m(driver, parked())
	{
		g_irq.clear();
		g_ack_in_callback = false;
	}
	running_device *vdp() const { return vdp_of(m); }
	running_device *screen() const { return m->primary_screen; }

	void ctrl(uint8_t v) { sys_out(m, 0xbf, v); }
	void data(uint8_t v) { sys_out(m, 0xbe, v); }
	uint8_t ctrl_r() { return sys_in(m, 0xbf); }
	uint8_t data_r() { return sys_in(m, 0xbe); }
	void reg(int r, uint8_t v) { ctrl(v); ctrl(uint8_t(0x80 | r)); }
	void vram_at(uint16_t a) { ctrl(uint8_t(a)); ctrl(uint8_t(0x40 | (a >> 8))); }
	void cram(int index, const std::vector<uint8_t> &bytes)
	{
		ctrl(uint8_t(index));
		ctrl(0xc0);
		for (uint8_t b : bytes)
			data(b);
	}
	// Runs until the beam is at (vpos, hpos) of the coming frame or line.
	void run_to(int vpos, int hpos) { m.run_for(video_screen_get_time_until_pos(screen(), vpos, hpos)); }
	int vpos() const { return video_screen_get_vpos(screen()); }
};

/* ----- ports ----- */

TEST(SmsVdpPorts, ControlByteAloneSetsLowAddressAndDataAccessCancelsIt)
{
	bench b;
	uint8_t *vram = sms_vdp_vram(b.vdp());
	b.vram_at(0x1200);
	b.ctrl(0x34);     // first byte only: the address is now 0x1234
	b.data(0xaa);     // and the pending byte is forgotten
	EXPECT_EQ(vram[0x1234], 0xaa);
	b.ctrl(0x56);     // a first byte again, not a second
	b.ctrl(0x60);
	b.data(0xbb);
	EXPECT_EQ(vram[0x2056], 0xbb);
	EXPECT_EQ(vram[0x5634 & 0x3fff], 0x00);

	// a data read between the bytes cancels it too, and reads ahead
	vram[0x0301] = 0x11;
	vram[0x0302] = 0x22;
	b.ctrl(0x01);
	b.ctrl(0x03);     // read set-up at 0x0301
	b.ctrl(0x7f);     // first byte of a word ...
	EXPECT_EQ(b.data_r(), 0x11);   // ... cancelled by the read
	b.ctrl(0x00);
	b.ctrl(0x44);
	b.data(0x99);
	EXPECT_EQ(vram[0x0400], 0x99);
}

TEST(SmsVdpPorts, ColourRamWritesMaskedByModel)
{
	{
		bench sms;
		sms.cram(0x21, { 0x3f });   // 32 bytes: 0x21 is entry 1
		EXPECT_EQ(sms_vdp_cram(sms.vdp())[1], 0x3f);
	}
	bench gg(&vdpbench_gg);
	gg.cram(0x21, { 0x3f });
	EXPECT_EQ(sms_vdp_cram(gg.vdp())[0x21], 0x3f);
	sms_vdp_set_ggsmsmode(gg.vdp(), 1);
	gg.cram(0x22, { 0x15 });
	EXPECT_EQ(sms_vdp_cram(gg.vdp())[2], 0x15);
}

TEST(SmsVdpPorts, ControlReadGivesLowBitsSetClearsFlagsAndReleasesTheLine)
{
	bench b;
	b.reg(1, 0x20);          // frame interrupt on, display off
	b.m.run_frames(1);
	ASSERT_FALSE(g_irq.empty());
	EXPECT_EQ(g_irq.back().state, 1);
	EXPECT_EQ(sms_vdp_status(b.vdp()) & 0x80, 0x80);
	const uint8_t status = b.ctrl_r();
	EXPECT_EQ(status & 0x1f, 0x1f);
	EXPECT_EQ(status & 0x80, 0x80);
	EXPECT_EQ(g_irq.back().state, 0);
	EXPECT_EQ(sms_vdp_status(b.vdp()) & 0xe2, 0);
	EXPECT_EQ(b.ctrl_r() & 0xe0, 0);
}

/* ----- interrupts and counters ----- */

// The lines of one frame on which line interrupts rise, each acknowledged
// at once, with register 10 at reload.
std::vector<int> line_interrupts(uint8_t reload)
{
	bench b;
	b.reg(10, reload);
	b.reg(0, 0x10);          // line interrupts on
	g_ack_in_callback = true;
	b.run_to(0, 0);
	g_irq.clear();
	b.m.run_frames(1);
	std::vector<int> lines;
	for (const irq_event &e : g_irq)
		if (e.state == 1)
		{
			EXPECT_EQ(e.hpos, 23);
			lines.push_back(e.vpos);
		}
	return lines;
}

TEST(SmsVdpInterrupts, LineCounterZeroFiresOnEveryActiveLineAndTheFirstBorderLine)
{
	const std::vector<int> lines = line_interrupts(0);
	ASSERT_EQ(lines.size(), 193u);
	for (int i = 0; i < 193; i++)
		EXPECT_EQ(lines[size_t(i)], 43 + i);
}

TEST(SmsVdpInterrupts, LineCounterReloadCountsLines)
{
	const std::vector<int> lines = line_interrupts(9);   // every tenth line
	ASSERT_EQ(lines.size(), 19u);
	EXPECT_EQ(lines[0], 43 + 9);
	EXPECT_EQ(lines[1], 43 + 19);
}

TEST(SmsVdpInterrupts, EnablingTheFrameInterruptWhileItPends)
{
	// the flag rises on line 236; enabling on line 240 before position 23
	// raises the line at 23 of that line, after it only a frame later
	for (int hpos : { 10, 100 })
	{
		SCOPED_TRACE(hpos);
		bench b;
		b.run_to(240, hpos);
		ASSERT_EQ(sms_vdp_status(b.vdp()) & 0x80, 0x80);
		ASSERT_TRUE(g_irq.empty());
		const attotime written = b.m.now();
		b.reg(1, 0x20);
		b.run_to(240, hpos + 1);
		b.m.run_frames(1);
		ASSERT_FALSE(g_irq.empty());
		const double after = attotime_to_double(attotime_subtract(g_irq.front().when, written));
		const double line = attotime_to_double(video_screen_get_scan_period(b.screen()));
		if (hpos < 23)
		{
			EXPECT_EQ(g_irq.front().vpos, 240);
			EXPECT_EQ(g_irq.front().hpos, 23);
			EXPECT_LT(after, line);
		}
		else
			EXPECT_GT(after, 200 * line);
	}
}

TEST(SmsVdpCounters, VCounterOf192LinesOn262)
{
	struct row
	{
		int vpos, hpos;
		uint8_t v;
	};
	const row rows[] = {
		{ 43, 22, 0x00 },    // first active line
		{ 43, 100, 0x00 },
		{ 44, 10, 0x00 },    // before position 22: still the line before
		{ 234, 30, 0xbf },   // last active line
		{ 261, 22, 0xda },   // last line of the frame
		{ 0, 22, 0xd5 },     // line 0
		{ 0, 5, 0xda },      // line 0 before 22 reads the frame's last line
	};
	bench b;
	for (const row &r : rows)
	{
		b.run_to(r.vpos, r.hpos);
		EXPECT_EQ(sys_in(b.m, 0x7e), r.v) << r.vpos << "," << r.hpos;
	}
}

TEST(SmsVdpCounters, HCounterLatch)
{
	bench b;
	EXPECT_EQ(sms_vdp_hcount_latch_r(b.vdp()), 0x40);
	sms_vdp_set_hcounter(b.vdp(), 0x93);
	EXPECT_EQ(sms_vdp_hcount_latch_r(b.vdp()), 0x93);
}

TEST(SmsVdpModes, UnknownModeIsLoggedAndKeepsTheMode)
{
	bench b;
	b.reg(0, 0x04);          // Mode 4
	b.reg(1, 0x18);          // M1 and M3 without M4 ...
	b.reg(0, 0x00);          // ... an unknown combination
	EXPECT_NE(b.m.log().find("Unknown video mode detected (M1 = 1, M2 = 0, M3 = 1, M4 = 0)"), std::string::npos)
	    << b.m.log();
	b.reg(0, 0x02);
	EXPECT_NE(b.m.log().find("overscan enabled."), std::string::npos);
}

/* ----- the picture ----- */

// VRAM and CRAM of the reference filled in the chip the program's way.
void load(bench &b, const smsvdp_ref &ref)
{
	b.vram_at(0);
	for (uint8_t v : ref.vram)
		b.data(v);
	const int cram_bytes = ref.game_gear ? 64 : 32;
	std::vector<uint8_t> cram(ref.cram.begin(), ref.cram.end());
	cram.resize(size_t(cram_bytes));
	b.cram(0, cram);
	for (int r = 0; r <= 10; r++)
		b.reg(r, ref.reg[r]);
}

TEST(SmsVdpPicture, Mode4MatchesTheReference)
{
	struct scene
	{
		const char *name;
		uint8_t hscroll, vscroll, reg0;
	};
	const scene scenes[] = {
		{ "unscrolled", 0, 0, 0 },
		{ "fine scroll", 3, 0, 0 },                   // a 33rd partial column
		{ "coarse and fine, vertical", 77, 45, 0 },
		{ "locked top rows and right columns", 77, 45, 0xc0 },
		{ "left column blanked, sprites shifted", 13, 200, 0x28 },
	};
	for (const scene &s : scenes)
	{
		SCOPED_TRACE(s.name);
		bench b;
		const smsvdp_ref ref = smsvdp_mode4_scene(s.hscroll, s.vscroll, s.reg0);
		load(b, ref);
		b.m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(b.m), ref.sms_frame()), "");
	}
}

TEST(SmsVdpPicture, TmsGraphicModesMatchTheReference)
{
	for (bool graphic2 : { false, true })
	{
		SCOPED_TRACE(graphic2 ? "Graphic 2" : "Graphic 1");
		bench b;
		const smsvdp_ref ref = smsvdp_tms_scene(graphic2);
		load(b, ref);
		b.m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(b.m), ref.sms_frame()), "");
	}
}

/* ----- sprite rules ----- */

// A Mode 4 screen with blank tiles (pattern 0 all clear) and n sprites of
// a solid pattern on one line, the table at 0x3f00.
smsvdp_ref sprites_on_a_line(int count, uint8_t y, uint8_t reg1 = 0x40)
{
	smsvdp_ref ref;
	for (int i = 0; i < 64; i++)
		ref.vram[0x3f00 + i] = 0xe0;
	for (int i = 0; i < count; i++)
	{
		ref.vram[0x3f00 + i] = y;
		ref.vram[0x3f80 + 2 * i] = uint8_t(20 * i);
		ref.vram[0x3f81 + 2 * i] = 1;
	}
	for (int r = 0; r < 8; r++)
		ref.vram[32 + 4 * r] = 0xff;              // pattern 1: colour 1
	ref.cram[17] = 0x3f;
	ref.reg[0] = 0x04;
	ref.reg[1] = reg1;
	ref.reg[2] = 0x0f;
	ref.reg[5] = 0x7f;
	ref.reg[10] = 0xff;
	return ref;
}

// The colour of frame pixel (x, y) of the bench.
uint32_t frame_rgb(bench &b, int x, int y)
{
	return sys_frame(b.m).at(x, y) & 0xffffff;
}

TEST(SmsVdpSprites, NinthSpriteOnALineSetsOverflowEightDoNot)
{
	for (int count : { 8, 9 })
	{
		SCOPED_TRACE(count);
		bench b;
		load(b, sprites_on_a_line(count, 50));
		b.ctrl_r();
		b.run_to(43 + 55, 0);
		EXPECT_EQ((b.ctrl_r() & 0x40) != 0, count == 9);
		b.m.run_frames(1);
		const sys_picture frame = sys_frame(b.m);
		EXPECT_EQ(frame.at(2 + 20 * 7 + 1, 16 + 52) & 0xffffff, 0xc0c0c0u);   // the eighth is drawn
		EXPECT_EQ(frame.at(2 + 20 * 8 + 1, 16 + 52) & 0xffffff, 0u);          // the ninth is not
	}
	// on the top border no overflow is flagged
	bench b;
	load(b, sprites_on_a_line(9, 240));   // lines -15 to -8 only
	b.ctrl_r();
	b.run_to(43 + 20, 0);
	EXPECT_EQ(b.ctrl_r() & 0x40, 0);
}

TEST(SmsVdpSprites, FifthTmsSpriteIsNotDrawnAndSetsNothing)
{
	bench b;
	smsvdp_ref ref;
	for (int i = 0; i < 5; i++)
	{
		ref.vram[0x3b00 + 4 * i] = 50;
		ref.vram[0x3b01 + 4 * i] = uint8_t(30 * i);
		ref.vram[0x3b02 + 4 * i] = 1;
		ref.vram[0x3b03 + 4 * i] = 15;
	}
	ref.vram[0x3b00 + 20] = 0xd0;
	for (int r = 0; r < 8; r++)
		ref.vram[0x1800 + 8 + r] = 0xff;
	ref.reg[1] = 0x40;
	ref.reg[2] = 0x0e;
	ref.reg[5] = 0x76;
	ref.reg[6] = 0x03;
	ref.reg[7] = 0x01;
	ref.reg[10] = 0xff;
	load(b, ref);
	b.ctrl_r();
	b.m.run_frames(1);
	EXPECT_EQ(b.ctrl_r() & 0x60, 0);
	const sys_picture frame = sys_frame(b.m);
	EXPECT_EQ(frame.at(2 + 30 * 3 + 1, 16 + 53) & 0xffffff, 0xffffffu);   // the fourth
	EXPECT_EQ(frame.at(2 + 30 * 4 + 1, 16 + 53) & 0xffffff, 0u);          // the fifth: backdrop
}

TEST(SmsVdpSprites, EndMarkerOnlyIn192Lines)
{
	// sprite 0 has Y 0xD0, sprite 1 (at X 20) covers line 20
	for (bool tall : { false, true })
	{
		SCOPED_TRACE(tall ? "224 lines" : "192 lines");
		bench b;
		smsvdp_ref ref = sprites_on_a_line(2, 19);
		ref.vram[0x3f00] = 0xd0;
		if (tall)
		{
			ref.reg[0] |= 0x02;   // M2 with M1: 224 lines
			ref.reg[1] |= 0x10;
			ref.reg[2] = 0xff;
		}
		load(b, ref);
		b.m.run_frames(2);
		const int active = tall ? 27 : 43;
		EXPECT_EQ(frame_rgb(b, 2 + 20 + 1, active + 20 - 27), tall ? 0xc0c0c0u : 0u);
	}
}

TEST(SmsVdpSprites, SpriteAboveLineZeroShowsItsLowerRows)
{
	// Y 250: first line -5, so rows 5-7 show on lines 0-2 and a collision
	// with a second one there is flagged from the top border
	bench b;
	smsvdp_ref ref = sprites_on_a_line(2, 250);
	ref.vram[0x3f82] = 4;     // the second overlaps the first
	load(b, ref);
	b.ctrl_r();
	b.m.run_frames(2);
	const sys_picture frame = sys_frame(b.m);
	for (int n = 0; n < 3; n++)
		EXPECT_EQ(frame.at(2 + 1, 16 + n) & 0xffffff, 0xc0c0c0u) << n;
	EXPECT_EQ(frame.at(2 + 1, 16 + 3) & 0xffffff, 0u);
	EXPECT_EQ(frame.at(2 + 1, 16 - 1) & 0xffffff, 0u);   // border line: backdrop
	EXPECT_EQ(b.ctrl_r() & 0x20, 0x20);
}

TEST(SmsVdpSprites, PriorityTileHidesSpritesOnlyWhereItsPixelIsSet)
{
	bench b;
	smsvdp_ref ref = sprites_on_a_line(1, 0x3f);   // sprite 0 at (0, 64)
	// tile 2: left half colour 2, right half colour 0; all names use it with priority
	for (int r = 0; r < 8; r++)
		ref.vram[64 + 4 * r + 1] = 0xf0;
	for (int i = 0; i < 32 * 28; i++)
	{
		ref.vram[0x3800 + 2 * i] = 2;
		ref.vram[0x3800 + 2 * i + 1] = 0x10;
	}
	ref.cram[2] = 0x03;     // red
	ref.cram[0] = 0x30;     // blue
	load(b, ref);
	b.m.run_frames(2);
	const sys_picture frame = sys_frame(b.m);
	for (int k = 0; k < 8; k++)
		EXPECT_EQ(frame.at(2 + k, 16 + 66) & 0xffffff, k < 4 ? 0xc00000u : 0xc0c0c0u) << k;
	EXPECT_EQ(sys_picture_difference(frame, ref.sms_frame()), "");
}

/* ----- the Game Gear ----- */

TEST(SmsVdpGameGear, TwelveBitColoursAndLcdPersistence)
{
	bench b(&vdpbench_gg);
	smsvdp_ref ref;
	ref.game_gear = true;
	ref.cram.assign(64, 0);
	ref.cram[32] = 0x5a;    // backdrop: entry 16 = 0x05A
	ref.cram[33] = 0x00;
	ref.reg[0] = 0x04;
	ref.reg[2] = 0x0f;
	ref.reg[10] = 0xff;
	load(b, ref);
	b.m.run_frames(3);
	EXPECT_EQ(frame_rgb(b, 10, 10), 0xa05000u);   // red 0xA, green 5, blue 0
	// a new backdrop shows half-way on the first frame: the LCD keeps the last
	b.cram(32, { 0x00, 0x0f });
	b.m.run_frames(1);
	EXPECT_EQ(frame_rgb(b, 10, 10), uint32_t((0xa0 / 2) << 16 | (0x50 / 2) << 8 | (0xf0 / 2)));
	b.m.run_frames(1);
	EXPECT_EQ(frame_rgb(b, 10, 10), 0x0000f0u);
}

TEST(SmsVdpGameGear, MasterSystemModeSqueezesThePictureIntoTheWindow)
{
	bench b(&vdpbench_gg);
	sms_vdp_set_ggsmsmode(b.vdp(), 1);
	smsvdp_ref ref = smsvdp_mode4_scene(0, 0, 0);
	load(b, ref);
	b.m.run_frames(3);

	EXPECT_EQ(sys_picture_difference(sys_frame(b.m), ref.gg_sms_window(43)), "");
}

/* ----- save state ----- */

TEST(SmsVdpState, RoundTripKeepsThePicture)
{
	bench b;
	load(b, smsvdp_mode4_scene(21, 9, 0));
	b.m.run_frames(2);
	expect_state_round_trip(b.m, 20, [&]() {
		uint8_t *vram = sms_vdp_vram(b.vdp());
		return std::vector<uint8_t>(vram, vram + 0x4000);
	});
}

} // anonymous namespace
