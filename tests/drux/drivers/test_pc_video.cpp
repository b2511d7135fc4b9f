// The PC video cards on the PC records, run by programs of ours on the BIOS
// stand-ins (pcbios.h): each last frame against the picture built here from
// the same video RAM and font, the cards' ports, the font mapped at 0xB8000,
// the Hercules page and clock, the whole-frame update, and the 16-bit bus
// on a small 8086 machine of the test's own.
#include "pcvideotest.h"
#include "statefile.h"

#include "drux/video/pc_cga.h"
#include "drux/video/pc_mda.h"
#include "drux/video/pc_video.h"
#include "emu/addrmap.h"
#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i86/i86.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

sys_setup mono_setup(const std::string &system, const std::string &body)
{
	sys_setup how = pc_setup(system, body);
	how.roms["um2301.bin"] = pc_test_font(0x1000);
	return how;
}

/* ----- CGA ----- */

TEST(PcCga, TextFramesShowBlinkAndCursorPhases)
{
	struct row
	{
		const char *system;
		const std::vector<unsigned> *regs;
		unsigned mode;
	};
	const row rows[] = {
		{ "pc", &kText80, 0x29 },       // 80 columns, blinking
		{ "ibm5160", &kText40, 0x28 },  // 40 columns, blinking
		{ "pc", &kText80, 0x09 },       // 16 background colours
		{ "pc", &kText80, 0x39 },       // blink, 8 colours on black
		{ "pc", &kText40, 0x18 },       // 16 colours on black
		{ "pc", &kText16, 0x09 },       // 16 lines a row: glyph 0xFF's lower rows past the font
	};
	const unsigned cursor = 0x12b;
	for (const row &r : rows)
	{
		char trace[64];
		std::snprintf(trace, sizeof(trace), "%s mode %02X", r.system, r.mode);
		SCOPED_TRACE(trace);
		// a blinking character under the cursor: shown while the cursor is off
		const std::string body = fill(0xb800, 0x4000, 0x2468) + crtc(0x3d4, *r.regs) + out(0x3d4, 14) +
		                         out(0x3d5, cursor >> 8) + out(0x3d4, 15) + out(0x3d5, cursor & 0xff) +
		                         "\tmov ax, 0xb800\n\tmov es, ax\n\tmov byte [es:0x257], 0x8e\n\tmov byte [es:0], 0xff\n" +
		                         hold_mode(0x3d8, r.mode);
		sys_machine m(r.system, pc_setup(r.system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const uint8_t *font = memory_region_base(m, "gfx1") + 0x1800, *font_end = font + 0x800;
		for (unsigned phase : { 0x00u, 0x08u, 0x10u, 0x18u })
		{
			const unsigned frame = run_to_phase(m, &pc_cga_get()->frame, 0x18, phase);
			ASSERT_EQ(frame & 0x18, phase);
			expect_frame(m, cga_text_picture(vram(m), font, crtc_geometry(*r.regs), r.mode, frame, cursor, 6, 7, font_end),
			             "phase " + std::to_string(phase));
		}
	}
}

// A program's 312-line, 50 Hz total with 296 lines shown, past the 262 of
// the configured screen: the state saved in it loads into a fresh machine
// whose CRTC still has the 262-line total, and the frames that follow are
// the taller ones, drawn to their last line.
TEST(PcCga, AStateOfAProgramsTallerFrameLoadsIntoAFreshMachine)
{
	const std::vector<unsigned> tall = { 0x71, 0x50, 0x5a, 0x0a, 0x26, 0x00, 0x25, 0x26, 0x02, 0x07, 0x06, 0x07 };
	const unsigned cursor = 0x12b;
	const auto body = [&](const std::vector<unsigned> &regs) {
		return fill(0xb800, 0x4000, 0x2468) + crtc(0x3d4, regs) + out(0x3d4, 14) + out(0x3d5, cursor >> 8) +
		       out(0x3d4, 15) + out(0x3d5, cursor & 0xff) + hold_mode(0x3d8, 0x09);
	};
	std::string saved;
	attotime period;
	{
		sys_machine saver("pc", pc_setup("pc", body(tall)));
		ASSERT_TRUE(sys_run_to_status(saver, kPcStatus, 3));
		run_past_update(saver);
		ASSERT_EQ(video_screen_get_height(saver->primary_screen), 312);
		period = video_screen_get_frame_period(saver->primary_screen);
		saved = state_saved(saver, "tall.sta");
		ASSERT_FALSE(saved.empty());
	}

	sys_machine m("pc", pc_setup("pc", body(kText80)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	run_past_update(m);
	ASSERT_EQ(video_screen_get_height(m->primary_screen), 262);
	ASSERT_EQ(state_loaded(m, saved), STATERR_NONE) << state_refusal(m);
	running_device *screen = m->primary_screen;
	EXPECT_EQ(video_screen_get_width(screen), 912);
	EXPECT_EQ(video_screen_get_height(screen), 312);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 295);
	EXPECT_EQ(attotime_compare(video_screen_get_frame_period(screen), period), 0);
	EXPECT_NEAR(1.0 / attotime_to_double(period), 50.3, 0.1);
	run_past_update(m);
	run_past_update(m);
	const uint8_t *font = memory_region_base(m, "gfx1") + 0x1800;
	expect_frame(m, cga_text_picture(vram(m), font, crtc_geometry(tall), 0x09, pc_cga_get()->frame, cursor, 6, 7, font + 0x800),
	             "312-line frame");
}

TEST(PcCga, GraphicsFramesReadTheLineHalves)
{
	expect_cga_gfx_frames("ibm5160",
	                      {
		                      { &kGfx2, 0x0a, 0x31, false, GFX_2BPP, { 1, 11, 13, 15 } },   // 320 x 200, palette 1 bright
		                      { &kGfx4, 0x0e, 0x04, false, GFX_2BPP, { 4, 3, 4, 7 } },      // black and white; 4 lines a row: by y
		                      { &kGfx2, 0x1e, 0x0e, false, GFX_1BPP, {} },                  // 640 x 200 in yellow
		                      { &kGfx4, 0x1a, 0x0b, false, GFX_1BPP, {} },                  // 4 lines a row: by ra & 1
		                      { &kGfx2, 0x0a, 0x00, true, GFX_4BPPL, {} },                  // composite forms
		                      { &kGfx2, 0x1a, 0x00, true, GFX_4BPPH, {} },
	                      },
	                      [](const std::string &body) { return pc_setup("ibm5160", body); }, "pcvideo_cga_config");
}

TEST(PcCga, PortsAndModesWithoutVideoEnable)
{
	// status over a frame: retrace bits 0 and 3 seen, bit 2 always set;
	// 0x3D9 reads 0xFF, 0x3DF reads back
	const std::string body = crtc(0x3d4, kText80) + out(0x3d8, 0x01) + out(0x3dd, 0x7f) + out(0x3df, 0x00) + R"(
	mov dx, 0x3da
	mov bl, 0x00
	mov bh, 0xff
	mov cx, 0x4000
.poll:
	in al, dx
	or bl, al
	and bh, al
	loop .poll
	mov [0x600], bl
	mov [0x601], bh
	mov dx, 0x3d9
	in al, dx
	mov [0x602], al
	mov dx, 0x3df
	mov al, 0x00
	out dx, al
	in al, dx
	mov [0x603], al
)";
	sys_machine m("pc", pc_setup("pc", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	EXPECT_EQ(sys_peek(m, 0x600) & 0x0d, 0x0d);
	EXPECT_EQ(sys_peek(m, 0x601) & 0x0d, 0x04);
	EXPECT_EQ(sys_peek(m, 0x602), 0xff);
	EXPECT_EQ(sys_peek(m, 0x603), 0x00);
	// mode 0x01 has no video enable: no renderer, nothing drawn
	EXPECT_EQ(pc_cga_get()->update_row, nullptr);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(frame.width, frame.height, [](int, int) { return 0u; })), "");
	// the Plantronics register only on the ATI chipset, bits 4-6
	EXPECT_EQ(pc_cga_get()->plantronics, 0);
	ASSERT_TRUE(sys_set_field(m, "pcvideo_cga_config", 0xe0, 0x60));
	sys_out(m, 0x3dd, 0xff);
	EXPECT_EQ(pc_cga_get()->plantronics, 0x70);
	// a colour select in text mode reaches the 2-bit palette of a later graphics mode
	sys_out(m, 0x3d9, 0x25);
	sys_out(m, 0x3d8, 0x0a);
	const uint8_t *lut = pc_cga_get()->palette_lut_2bpp;
	EXPECT_EQ((std::vector<uint8_t>{ lut[0], lut[1], lut[2], lut[3] }), (std::vector<uint8_t>{ 5, 3, 5, 7 }));
}

TEST(PcCga, PortDFMapsTheFontWritableAtB8000)
{
	// video RAM filled, then the font mapped: writes reach all four font
	// copies, a read gives the font back, and the RAM is as it was
	const std::string body = fill(0xb800, 0x1000, 0x4321) + out(0x3df, 1) + R"(
	mov ax, 0xb800
	mov es, ax
	xor di, di
	mov cx, 0x800
.font:
	mov ax, di
	xor al, 0xa5
	stosb
	loop .font
	mov al, [es:0x0123]
	mov [0x600], al
)" + out(0x3df, 0) + crtc(0x3d4, kText80) + hold_mode(0x3d8, 0x09);
	sys_machine m("pc", pc_setup("pc", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	run_past_update(m);
	run_past_update(m);
	const uint8_t *gfx1 = memory_region_base(m, "gfx1");
	for (unsigned n : { 0x000u, 0x123u, 0x7ffu })
		for (unsigned copy = 0; copy < 4; copy++)
			EXPECT_EQ(gfx1[n + copy * 0x800], uint8_t(n ^ 0xa5)) << n << " copy " << copy;
	EXPECT_EQ(sys_peek(m, 0x600), uint8_t(0x123 ^ 0xa5));
	const std::vector<uint8_t> fill_bytes = xorshift_bytes(0x1000, 0x4321);
	EXPECT_TRUE(std::equal(fill_bytes.begin(), fill_bytes.end(), vram(m)));
	expect_frame(m, cga_text_picture(vram(m), gfx1 + 0x1800, crtc_geometry(kText80), 0x09, pc_cga_get()->frame, ~0u, 0, 0,
	                                 gfx1 + 0x2000),
	             "the new glyphs");
}

/* ----- MDA and Hercules ----- */

// Cells of the attributes worth telling apart, each as 'A' and as 0xC4.
std::string mda_cells()
{
	std::string s = "\tmov ax, 0xb000\n\tmov es, ax\n\tmov di, 0\n";
	const unsigned attrs[] = { 0x00, 0x01, 0x07, 0x08, 0x09, 0x0f, 0x70, 0x78, 0x80, 0x81, 0x87, 0x88, 0xf0, 0xf8 };
	for (unsigned a : attrs)
		for (unsigned chr : { 0x41u, 0xc4u })
		{
			char text[64];
			std::snprintf(text, sizeof(text), "\tmov ax, 0x%02x%02x\n\tstosw\n", a, chr);
			s += text;
		}
	return s;
}

TEST(PcMda, AttributesBlinkAndTheNinthColumn)
{
	const unsigned cursor = 0x01;   // over 0xC4 of attribute 0x00
	for (unsigned mode : { 0x09u, 0x29u })
	{
		SCOPED_TRACE(mode);
		const std::string body = fill(0xb000, 0x1000, 0x3579) + mda_cells() + crtc(0x3b4, kMdaText) + out(0x3b4, 10) + out(0x3b5, 0) +
		                         out(0x3b4, 14) + out(0x3b5, 0) + out(0x3b4, 15) + out(0x3b5, cursor) +
		                         hold_mode(0x3b8, mode);
		sys_machine m("pcmda", mono_setup("pcmda", body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const uint8_t *font = memory_region_base(m, "gfx1");
		for (unsigned phase : { 0x00u, 0x08u, 0x10u, 0x18u })
		{
			const uint32_t *frame_count = &pc_mda_get()->frame;
			unsigned frame = 0;
			for (int i = 0; i < 80; i++)
			{
				run_past_update(m);
				if (((frame = *frame_count) & 0x18) == phase)
					break;
			}
			ASSERT_EQ(frame & 0x18, phase);
			const sys_picture got = sys_frame(m);
			ASSERT_EQ(sys_picture_difference(got, mda_text_picture(vram(m), font, crtc_geometry(kMdaText), mode == 0x29,
			                                                       frame, cursor, 0, 12)), "")
				<< "phase " << phase;
			// the first row's cells: the n-th attribute as 'A' at 2n, as 0xC4 at 2n + 1
			auto px = [&](int cell, int column, int line = 0) { return got.at(cell * 9 + column, line) & 0xffffff; };
			EXPECT_EQ(px(2, 0), kGreen[2]);   // 0x01: a solid cell of colour 2
			EXPECT_EQ(px(3, 8), kGreen[2]);
			EXPECT_EQ(px(2, 8), kGreen[0]);   // 'A' never reaches the ninth column
			EXPECT_EQ(px(8, 4), kGreen[3]);   // 0x09: solid colour 3
			EXPECT_EQ(px(9, 8), kGreen[3]);
			EXPECT_EQ(px(22, 5), kGreen[0]);  // 0x88: blank
			for (int line = 0; line < 14; line++)
			{
				EXPECT_EQ(px(5, 8, line), px(5, 7, line)) << line;   // 0xC4's ninth column repeats its eighth
				EXPECT_EQ(px(4, 8, line), kGreen[0]) << line;
			}
			// 0x00 under the cursor: blank while it is off, lit (ninth column too) while on
			EXPECT_EQ(px(1, 0), kGreen[(phase & 8) ? 2 : 0]);
			EXPECT_EQ(px(1, 8), kGreen[(phase & 8) ? 2 : 0]);
		}
	}
}

TEST(PcMda, StatusRetraceBitsAndTheMirror)
{
	struct row
	{
		const char *system;
		uint8_t seen;   // bits ever set in 0x3BA over a frame
	};
	for (const row &r : { row{ "pcmda", 0x09 }, row{ "pcherc", 0x89 } })
	{
		SCOPED_TRACE(r.system);
		const std::string body = crtc(0x3b4, kMdaText) + out(0x3b8, 0x08) + R"(
	mov dx, 0x3ba
	mov bl, 0
	mov cx, 0x6000
.poll:
	in al, dx
	or bl, al
	loop .poll
	mov [0x600], bl
	mov ax, 0xb100
	mov es, ax
	mov byte [es:0x0010], 0x5a
	mov ax, 0xb000
	mov es, ax
	mov al, [es:0x0010]
	mov [0x601], al
)";
		sys_machine m(r.system, mono_setup(r.system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
		EXPECT_EQ(sys_peek(m, 0x600), r.seen);
		// 0xB1000 is 0xB0000 on the MDA's 4 KB; the Hercules has 64 KB there
		EXPECT_EQ(sys_peek(m, 0x601) == 0x5a, std::string(r.system) == "pcmda");
	}
}

// The frame period the CRTC gives at a clock: (R0 + 1) characters a line,
// (R4 + 1) x (R9 + 1) + R5 lines.
attotime crtc_period(const std::vector<unsigned> &regs, uint32_t clock)
{
	const uint32_t lines = (regs[4] + 1) * (regs[9] + 1) + regs[5];
	return attotime_make(0, attoseconds_t(ATTOSECONDS_PER_SECOND / clock) * (regs[0] + 1) * lines);
}

TEST(PcHercules, PageTwoGraphicsThenTextAgain)
{
	const std::string body = fill(0xb000, 0x0000, 0x5555) + crtc(0x3b4, kHercGfx) + out(0x3bf, 0x03) +
	                         out(0x3b8, 0x8a);
	sys_machine m("pcherc", mono_setup("pcherc", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	run_past_update(m);
	run_past_update(m);
	running_device *screen = m->primary_screen;
	EXPECT_EQ(video_screen_get_width(screen), 54 * 16);
	EXPECT_EQ(attotime_compare(video_screen_get_frame_period(screen), crtc_period(kHercGfx, 1016062)), 0);
	expect_frame(m, hercules_picture(vram(m), crtc_geometry(kHercGfx), 0x8000), "page 2");
	EXPECT_EQ(pc_mda_get()->hercules_config, 0x03);
	// back to text: 9 pixels a character at 1,806,333 Hz
	for (size_t r = 0; r < kMdaText.size(); r++)
	{
		sys_out(m, 0x3b4, uint8_t(r));
		sys_out(m, 0x3b5, uint8_t(kMdaText[r]));
	}
	sys_out(m, 0x3b8, 0x08);
	run_past_update(m);
	run_past_update(m);
	EXPECT_EQ(video_screen_get_width(screen), 98 * 9);
	EXPECT_EQ(attotime_compare(video_screen_get_frame_period(screen), crtc_period(kMdaText, 1806333)), 0);
	expect_frame(m, mda_text_picture(vram(m), memory_region_base(m, "gfx1"), crtc_geometry(kMdaText), false,
	                                 pc_mda_get()->frame, ~0u, 0, 0), "text");
}

TEST(PcHercules, HighStartAddressOnPageTwoWrapsInTheRam)
{
	// start 0x3FF0: the last rows' cells of page 2 lie past 64 KB
	const std::string body = fill(0xb000, 0x0000, 0x0bad) + crtc(0x3b4, kHercGfx) + out(0x3b4, 12) + out(0x3b5, 0x3f) +
	                         out(0x3b4, 13) + out(0x3b5, 0xf0) + out(0x3b8, 0x8a);
	sys_machine m("pcherc", mono_setup("pcherc", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	run_past_update(m);
	run_past_update(m);
	expect_frame(m, hercules_picture(vram(m), crtc_geometry(kHercGfx, 0x3ff0), 0x8000), "");
}

TEST(PcMda, MonochromeRecordsShowTheirSwitchNibble)
{
	const std::string body = R"(
	in al, 0x61
	or al, 0x08
	out 0x61, al
	in al, 0x62
	mov [0x600], al
)";
	for (const auto &r : { std::make_pair("pcmda", 0x7), std::make_pair("pcherc", 0x7), std::make_pair("pc", 0x6) })
	{
		SCOPED_TRACE(r.first);
		sys_machine m(r.first, mono_setup(r.first, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(sys_peek(m, 0x600) & 0x0f, r.second);
	}
}

/* ----- wider buses, on machines of the test's own ----- */

// clang-format off
ADDRESS_MAP_START(pcvid16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x9ffff) AM_RAM
	AM_RANGE(0xa0000, 0xbffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

ADDRESS_MAP_START(pcvid16_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

// the 386 starts at 0xFFFFFFF0, below the same ROM as at 0xF0000
ADDRESS_MAP_START(pcvid32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000000, 0x0009ffff) AM_RAM
	AM_RANGE(0x000a0000, 0x000bffff) AM_NOP
	AM_RANGE(0x000f0000, 0x000fffff) AM_ROM AM_REGION("maincpu", 0xf0000)
	AM_RANGE(0xffff0000, 0xffffffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

ADDRESS_MAP_START(pcvid32_io, ADDRESS_SPACE_IO, 32)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(pcvid16)
	PORT_INCLUDE(pcvideo_cga)
INPUT_PORTS_END

ROM_START(pcvid16)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, NO_DUMP)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, NO_DUMP)
ROM_END
// clang-format on

#define PCVID16_CPU \
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 4772720) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcvid16_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcvid16_io)

MCONFIG_START(pcvid16_cga)
	PCVID16_CPU
	MCONFIG_INCLUDE(pcvideo_cga)
MCONFIG_END

MCONFIG_START(pcvid32_cga)
	MCONFIG_CPU_ADD("maincpu", i386_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcvid32_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcvid32_io)
	MCONFIG_INCLUDE(pcvideo_cga)
MCONFIG_END

MCONFIG_START(pcvid16_poisk2)
	PCVID16_CPU
	MCONFIG_INCLUDE(pcvideo_poisk2)
MCONFIG_END

MCONFIG_START(pcvid16_mda)
	PCVID16_CPU
	MCONFIG_INCLUDE(pcvideo_mda)
MCONFIG_END

MCONFIG_START(pcvid16_hercules)
	PCVID16_CPU
	MCONFIG_INCLUDE(pcvideo_hercules)
MCONFIG_END

const game_driver pcvid16_cga_driver = { "src/drux/drivers/testsys", "0", "pcvid16", "pcvid16", "2024", "Test",
	                                     pcvid16_cga, INPUT_PORTS_NAME(pcvid16), nullptr, ROM_NAME(pcvid16), nullptr, 0 };
const game_driver pcvid32_cga_driver = { "src/drux/drivers/testsys", "0", "pcvid16", "pcvid16", "2024", "Test",
	                                     pcvid32_cga, INPUT_PORTS_NAME(pcvid16), nullptr, ROM_NAME(pcvid16), nullptr, 0 };

TEST(PcVideo, CgaOnSixteenAndThirtyTwoBitBuses)
{
	// words, a double word and odd bytes into video RAM, the CRTC index and
	// data in one word write, and the font mapped through the wide handlers
	const std::string body = crtc(0x3d4, kText80) + R"(
	mov ax, 0xb800
	mov es, ax
	xor di, di
	mov cx, 0x800
	mov ax, 0x1741
.words:
	stosw
	inc al
	loop .words
	mov byte [es:0x0003], 0x4e
	WIDE
	mov dx, 0x3d4
	mov ax, 0x000e
	out dx, ax
	mov ax, 0x050f
	out dx, ax
	mov dx, 0x3df
	mov al, 1
	out dx, al
	mov word [es:0x0208], 0x55aa
	mov al, 0
	out dx, al
	mov dx, 0x3d8
	mov al, 0x09
	out dx, al
)";
	for (const game_driver *driver : { &pcvid16_cga_driver, &pcvid32_cga_driver })
	{
		SCOPED_TRACE(driver == &pcvid16_cga_driver ? "16-bit" : "32-bit");
		const bool bus16 = driver == &pcvid16_cga_driver;
		std::string source = body;
		source.replace(source.find("WIDE"), 4,
		               bus16 ? "mov word [es:0x0040], 0x2211\n\tmov word [es:0x0042], 0x4433"
		                     : "mov dword [es:0x0040], 0x44332211");
		sys_setup how;
		how.roms = { { "pcxt.rom", pc_bios(source) }, { "5788005.u33", pc_test_font() } };
		sys_machine m(driver, how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
		run_past_update(m);
		run_past_update(m);
		uint8_t *ram = static_cast<uint8_t *>(m->generic.videoram);
		EXPECT_EQ((std::vector<uint8_t>(ram, ram + 4)), (std::vector<uint8_t>{ 0x41, 0x17, 0x42, 0x4e }));
		EXPECT_EQ((std::vector<uint8_t>(ram + 0x40, ram + 0x44)), (std::vector<uint8_t>{ 0x11, 0x22, 0x33, 0x44 }));
		const uint8_t *gfx1 = memory_region_base(m, "gfx1");
		EXPECT_EQ(gfx1[0x1a08], 0xaa);
		EXPECT_EQ(gfx1[0x1a09], 0x55);
		expect_frame(m, cga_text_picture(ram, gfx1 + 0x1800, crtc_geometry(kText80), 0x09, pc_cga_get()->frame, 0x05, 6, 7,
		                                 gfx1 + 0x2000),
		             "");
		// the odd lane alone changes only the odd byte
		if (bus16)
		{
			pc_video_videoram16le_w(m.program(), 0x10, 0xabcd, 0xff00);
			EXPECT_EQ(ram[0x20], 0x51);
			EXPECT_EQ(ram[0x21], 0xab);
			pc_video_videoram16le_w(m.program(), 0x10, 0x1234, 0x00ff);
			EXPECT_EQ(ram[0x20], 0x34);
			EXPECT_EQ(ram[0x21], 0xab);
		}
		else
		{
			// merged under the mask, bit by bit
			pc_video_videoram32_w(m.program(), 0x10, 0xffffffff, 0x0ff000f0);
			EXPECT_EQ((std::vector<uint8_t>(ram + 0x40, ram + 0x44)), (std::vector<uint8_t>{ 0xf1, 0x22, 0xf3, 0x4f }));
		}
	}
}

TEST(PcVideo, PoiskTwoFontFollowsTheCharacterSet)
{
	const game_driver poisk2 = { "src/drux/drivers/testsys", "0", "pcvid16", "pcvid16", "2024", "Test", pcvid16_poisk2,
		                         INPUT_PORTS_NAME(pcvid16), nullptr, ROM_NAME(pcvid16), nullptr, 0 };
	const std::string body = fill(0xb800, 0x1000, 0x7777) + crtc(0x3d4, kText80) + hold_mode(0x3d8, 0x09);
	sys_setup how;
	how.roms = { { "pcxt.rom", pc_bios(body) }, { "5788005.u33", pc_test_font() } };
	sys_machine m(&poisk2, how);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	const uint8_t *gfx1 = memory_region_base(m, "gfx1");
	// "Normal" draws from 0x800; "Alternative" from the font's start, from the next frame on
	for (const auto &r : { std::make_pair(0x00u, 0x800u), std::make_pair(0x01u, 0x000u) })
	{
		ASSERT_TRUE(sys_set_field(m, "pcvideo_cga_config", 0x03, r.first));
		run_past_update(m);
		run_past_update(m);
		expect_frame(m, cga_text_picture(vram(m), gfx1 + r.second, crtc_geometry(kText80), 0x09, pc_cga_get()->frame,
		                                 ~0u, 0, 0, gfx1 + 0x2000), "font at " + std::to_string(r.second));
	}
}

TEST(PcVideo, MonochromeCardsNeedAnEightBitBus)
{
	const game_driver mda = { "src/drux/drivers/testsys", "0", "pcvid16", "pcvid16", "2024", "Test", pcvid16_mda,
		                      nullptr, nullptr, ROM_NAME(pcvid16), nullptr, 0 };
	const game_driver hercules = { "src/drux/drivers/testsys", "0", "pcvid16", "pcvid16", "2024", "Test",
		                           pcvid16_hercules, nullptr, nullptr, ROM_NAME(pcvid16), nullptr, 0 };
	for (const auto &r : { std::make_pair(&mda, "MDA: Bus width 16 not supported"),
	                       std::make_pair(&hercules, "Hercules: Bus width 16 not supported") })
	{
		std::string text = "(no error)";
		try
		{
			sys_machine m(r.first, sys_setup());
		}
		catch (emu_fatalerror &err)
		{
			text = err.text();
		}
		EXPECT_NE(text.find(r.second), std::string::npos) << text;
	}
}

/* ----- the whole-frame update ----- */

struct generic_frame
{
	int width = 0, height = 0;
	bool draw = true;
	int draws = 0;
} generic;

void generic_draw(bitmap_t *bitmap, void *)
{
	generic.draws++;
	*bitmap_addr16(bitmap, 1, 1) = 5;
}

pc_video_draw_proc generic_get_update(running_machine *, int *width, int *height, void *)
{
	*width = generic.width;
	*height = generic.height;
	return generic.draw ? generic_draw : nullptr;
}

TEST(PcVideo, WholeFrameUpdateClearsOnANewSize)
{
	sys_setup how = pc_setup("pc", "");
	how.before = [](test_machine &tm) { EXPECT_EQ(pc_video_start(tm, nullptr, generic_get_update, 0), nullptr); };
	sys_machine m("pc", how);
	running_device *screen = m->primary_screen;
	bitmap_t bitmap(912, 262, BITMAP_FORMAT_INDEXED16);
	const rectangle all = { 0, 911, 0, 261 };
	auto update = [&](int width, int height) {
		generic.width = width;
		generic.height = height;
		bitmap_fill_rect(&bitmap, nullptr, 7);
		EXPECT_EQ(pc_video_update(screen, &bitmap, &all), 0u);
		return std::make_pair(*bitmap_addr16(&bitmap, 100, 100), *bitmap_addr16(&bitmap, 1, 1));
	};
	const rectangle before = *video_screen_get_visible_area(screen);
	// 80 x 25: cleared, drawn, the visible area kept
	EXPECT_EQ(update(80, 25), std::make_pair(uint16_t(0), uint16_t(5)));
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, before.max_x);
	// the same size again: not cleared
	EXPECT_EQ(update(80, 25), std::make_pair(uint16_t(7), uint16_t(5)));
	// a size above 100 x 100 becomes the visible area
	EXPECT_EQ(update(320, 200).first, 0);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 319);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 199);
	// larger than the screen: clamped, so every frame clears
	EXPECT_EQ(update(2000, 2000).first, 0);
	EXPECT_EQ(update(2000, 2000).first, 0);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, 911);
	// after a state load the next frame clears
	EXPECT_EQ(update(320, 200).first, 0);
	EXPECT_EQ(update(320, 200).first, 7);
	pc_video_postload(m, nullptr);
	EXPECT_EQ(update(320, 200).first, 0);
	// no routine: the bitmap untouched
	generic.draw = false;
	const int draws = generic.draws;
	EXPECT_EQ(update(640, 200), std::make_pair(uint16_t(7), uint16_t(7)));
	EXPECT_EQ(generic.draws, draws);
}

} // namespace
