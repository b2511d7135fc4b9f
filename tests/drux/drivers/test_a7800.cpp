// test_a7800.cpp - the Atari 7800 on its records: our BIOS stand-in swapping
// in cartridges of our own, their banking, RAM and POKEY, the buttons,
// MARIA's zones, interrupts, holes, modes and wrap, and bad "a78" images,
// through programs assembled with ca65 at test time.
#include "a7800cart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/machine/a7800.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/video/maria.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

sys_setup cart_setup(const std::string &image)
{
	sys_setup how;
	how.roms["7800.u7"] = a7800_bios();
	how.media.push_back({ "cart", "cart.a78", image });
	return how;
}

// a7800p's BIOS is 16 KB at 0xC000: the stand-in in its top 4 KB.
sys_setup pal_setup(const std::string &image)
{
	sys_setup how = cart_setup(image);
	std::vector<uint8_t> pal(0x4000, 0xff);
	const std::vector<uint8_t> bios = a7800_bios();
	std::copy(bios.begin(), bios.end(), pal.begin() + 0x3000);
	how.roms.clear();
	how.roms["7800pal.rom"] = pal;
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

void expect_passes(sys_machine &m, int frames = 5)
{
	m.run_frames(frames);
	EXPECT_EQ(peek(m, A7800_STATUS), 0) << "failed at check " << int(peek(m, A7800_FAILED_AT));
}

std::string as_string(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

/* ----- the BIOS and the cartridge at 0xC000 ----- */

// Each write to 0x0001 shows the BIOS (0xB1) or the cartridge (0xFF) at 0xFFF0.
const char swap_body[] = R"(
        check $fff0, $ff
        lda #$02
        sta $01
        check $fff0, $b1
        check $f000, $78
        lda #$04
        sta $01
        check $fff0, $ff
        lda #$02
        sta $01
        check $fff0, $b1
        lda #$05
        sta $01
        check $fff0, $ff
        lda #$02
        sta $01
        check $fff0, $ff
        lda #$00
        sta $01
        check $fff0, $ff
)";

TEST(A7800Cart, BiosShowsUntilTheSwapAndTheLockHoldsUntilReset)
{
	const std::vector<uint8_t> program = a7800_program(0x8000, swap_body);
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, program)));
	// before the BIOS runs: its code at 0xF000, the cartridge at 0x8000
	EXPECT_EQ(peek(m, 0xfff0), A7800_BIOS_FILL);
	EXPECT_EQ(peek(m, 0x8000), 0x78);
	EXPECT_EQ(a7800_get_state()->cart_type, 0u);
	EXPECT_EQ(a7800_get_state()->cart_size, 0x8000u);
	expect_passes(m);
	// a reset opens the selection again; the region keeps the cartridge
	soft_reset(m, nullptr, 0);
	EXPECT_EQ(a7800_get_state()->ctrl_lock, 0);
	expect_passes(m);
}

struct bank_case
{
	const char *name;
	uint32_t size;
	uint16_t type;
	std::string body;
};

TEST(A7800Cart, SuperCartBanksAndCartridgeRam)
{
	// every 8 KB of the data holds its number; the program sits in the last 16 KB
	const std::vector<bank_case> cases = {
		{ "128 KB: 5 maps data 0x14000", 0x20000, 2,
		  "check $8000, 0\n check $a000, 1\n check $4000, 12\n"
		  " lda #5\n sta $8000\n check $8000, 10\n check $bfff, 11\n"
		  " lda #$0d\n sta $9000\n check $8000, 10\n check $a000, 11\n"
		  " lda #3\n sta $c000\n check $8000, 6\n" },
		{ "64 KB: 5 is masked to 1", 0x10000, 2, " check $4000, 4\n lda #5\n sta $8000\n check $8000, 2\n check $a000, 3\n" },
		{ "type 6: RAM at 0x4000, no copy", 0x20000, 6,
		  " check $4000, $ff\n lda #$5a\n sta $4000\n sta $7fff\n check $4000, $5a\n check $7fff, $5a\n"
		  " check $4001, $ff\n lda #2\n sta $8000\n check $8000, 4\n check $4000, $5a\n" },
		{ "bit 3: the first 16 KB at 0x4000", 0x24000, 0x0a, " check $4000, 0\n check $6000, 1\n check $8000, 2\n" },
		{ "Absolute: 0x8000 picks the first or second 16 KB at 0x4000", 0x10000, 0x200,
		  " check $4000, 0\n check $8000, 4\n lda #2\n sta $8000\n check $4000, 2\n check $6000, 3\n"
		  " lda #0\n sta $8000\n check $4000, 2\n lda #3\n sta $8000\n check $4000, 0\n" },
	};
	for (const bank_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("a7800", cart_setup(a7800_image(c.size, c.type, a7800_program(0xc000, c.body))));
		expect_passes(m);
	}
}

TEST(A7800Sound, PokeyOnTypeBitZeroAndTheTia)
{
	// POKEY channel 1 at the 64 kHz clock, divider 32: a pure tone
	const std::string pokey = R"(
        lda #0
        sta $4008
        lda #3
        sta $400f
        lda #31
        sta $4000
        lda #$af
        sta $4001
)";
	// TIA channel 0: AUDC 4, AUDF 15, AUDV 8
	const std::string tia = R"(
        lda #4
        sta $15
        lda #15
        sta $17
        lda #8
        sta $19
)";
	const double pokey_hz = 1789772.0 / 28 / 64, tia_hz = 31400.0 / (2 * 16);
	const struct
	{
		const char *name;
		uint16_t type;
		const std::string &body;
		double hz;   // 0: silence
	} cases[] = { { "POKEY on type 1", 1, pokey, pokey_hz }, { "no POKEY on type 0", 0, pokey, 0 },
		          { "TIA", 0, tia, tia_hz } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_setup how = cart_setup(a7800_image(0x8000, c.type, a7800_program(0x8000, c.body)));
		how.record = true;
		sys_machine m("a7800", how);
		m.run_frames(60);
		EXPECT_EQ(peek(m, A7800_STATUS), 0);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		if (c.hz != 0)
			EXPECT_NEAR(sys_tone_frequency(left, 48000, left.size() / 2), c.hz, c.hz * 0.01);
		else
			EXPECT_LT(sys_tone_level(left, left.size() / 2), 1.0);
	}
}

/* ----- buttons ----- */

TEST(A7800System, ButtonsReadAtTheTiaPorts)
{
	// the program copies 0x0008, 0x0009 and 0x000C to RAM 0x80-0x82 for ever
	const std::vector<uint8_t> program = a7800_program(0x8000, R"(
loop:   lda $08
        sta $80
        lda $09
        sta $81
        lda $0c
        sta $82
        jmp loop
)");
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, program)));
	struct
	{
		input_item_id key;
		uint8_t b1, b2, either;
	} cases[] = { { ITEM_ID_INVALID, 0, 0, 0x80 }, { ITEM_ID_LCONTROL, 0x80, 0, 0 }, { ITEM_ID_LALT, 0, 0x80, 0 },
		          { ITEM_ID_A, 0, 0, 0x80 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.key));
		if (c.key != ITEM_ID_INVALID)
			m.press(c.key);
		m.run_frames(3);
		EXPECT_EQ(peek(m, 0x80), c.b1);
		EXPECT_EQ(peek(m, 0x81), c.b2);
		EXPECT_EQ(peek(m, 0x82), c.either);
		if (c.key != ITEM_ID_INVALID)
			m.press(c.key, false);
	}
	// RIOT port A: the joysticks, P1 up on bit 4
	m.press(ITEM_ID_UP);
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x280), 0xef);
	m.press(ITEM_ID_UP, false);
}

TEST(A7800System, RecordsAndTheirTiming)
{
	for (const char *name : { "a7800", "a7800p" })
	{
		SCOPED_TRACE(name);
		const game_driver *driver = driver_find_by_name(name);
		ASSERT_NE(driver, nullptr);
		EXPECT_EQ(driver->flags, 0u);
	}
	sys_machine m("a7800p", pal_setup(a7800_image(0x8000, 0, a7800_program(0x8000, ""))));
	EXPECT_EQ(a7800_get_state()->lines, 312);
	EXPECT_EQ(a7800_get_state()->ispal, 1);
	expect_passes(m);
}

// The components of a colour that share its largest value ("RGB" for a grey).
std::string leaders(uint32_t rgb)
{
	const uint32_t c[3] = { (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff };
	const uint32_t top = std::max({ c[0], c[1], c[2] });
	std::string out;
	for (int i = 0; i < 3; i++)
		if (c[i] == top)
			out += "RGB"[i];
	return out;
}

// Colour bytes take the 2600's hue numbers: $1x gold, $4x red, $8x blue, $Cx
// green on NTSC; hue 0 is the grey ramp and hue 15 the brown ramp.
TEST(A7800System, HuesRunTheTwoPalettesCircles)
{
	const struct
	{
		int hue;
		const char *ntsc, *pal;
	} hues[] = {
		{ 0, "RGB", "RGB" }, { 1, "G", "RGB" },  { 2, "R", "G" },   { 3, "R", "G" },    { 4, "R", "R" },
		{ 5, "R", "G" },     { 6, "B", "R" },    { 7, "B", "G" },   { 8, "B", "R" },    { 9, "B", "GB" },
		{ 10, "B", "B" },    { 11, "G", "B" },   { 12, "G", "B" },  { 13, "G", "B" },   { 14, "G", "RGB" },
	};
	// the 256 colours of each record, one machine at a time
	const auto palette_of = [](const char *record, const sys_setup &setup) {
		sys_machine m(record, setup);
		std::vector<uint32_t> colours(256);
		for (int i = 0; i < 256; i++)
			colours[size_t(i)] = uint32_t(palette_get_entry_color(m->palette, uint32_t(i))) & 0xffffff;
		return colours;
	};
	const std::vector<uint32_t> ntsc = palette_of("a7800", cart_setup(a7800_image(0x8000, 0, a7800_program(0x8000, ""))));
	const std::vector<uint32_t> pal = palette_of("a7800p", pal_setup(a7800_image(0x8000, 0, a7800_program(0x8000, ""))));
	const auto colour = [](const std::vector<uint32_t> &colours, int entry) { return colours[size_t(entry)]; };
	for (const auto &h : hues)
	{
		SCOPED_TRACE(h.hue);
		EXPECT_EQ(leaders(colour(ntsc, h.hue * 16 + 8)), h.ntsc);
		EXPECT_EQ(leaders(colour(pal, h.hue * 16 + 8)), h.pal);
	}
	const uint32_t ramp[16] = { 0x000000, 0x252525, 0x343434, 0x4f4f4f, 0x5b5b5b, 0x696969, 0x7b7b7b, 0x8a8a8a,
		                        0xa7a7a7, 0xb9b9b9, 0xc5c5c5, 0xd0d0d0, 0xd7d7d7, 0xe1e1e1, 0xf4f4f4, 0xffffff };
	for (int l = 0; l < 16; l++)
	{
		EXPECT_EQ(colour(ntsc, l), ramp[l]);
		EXPECT_EQ(colour(pal, l), ramp[l]);
		// the PAL circle's grey hues at the ramp's own steps
		EXPECT_EQ(colour(pal, 16 + l), ramp[l]);
	}
	EXPECT_EQ(colour(ntsc, 0xf0), 0x5c2700u);
	EXPECT_EQ(colour(ntsc, 0xff), 0xffea98u);
	EXPECT_EQ(colour(pal, 0xf0), 0x2e3f0cu);
	EXPECT_EQ(colour(pal, 0xff), 0xf4ff6fu);
}

/* ----- MARIA ----- */

TEST(A7800Maria, WsyncHoldsTheCpuToTheLineEnd)
{
	// 300 lines of WSYNC take more than one frame of 262 and less than two
	const std::vector<uint8_t> program = a7800_program(0x8000, R"(
        ldy #2
outer:  ldx #150
inner:  sta $24
        dex
        bne inner
        dey
        bne outer
)");
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, program)));
	m.run_frames(1);
	EXPECT_EQ(peek(m, A7800_STATUS), 0x80);
	m.run_frames(2);
	EXPECT_EQ(peek(m, A7800_STATUS), 0);
}

// The colour bytes of a work-bitmap row.
std::vector<uint16_t> row(sys_machine &m, int y, int width = 320)
{
	const uint16_t *p = bitmap_addr16(m->generic.tmpbitmap, y, 0);
	return std::vector<uint16_t>(p, p + width);
}

const char palette_setup[] = R"(
        lda #$0e
        sta $20         ; background
        lda #$21
        sta $21
        lda #$22
        sta $22
        lda #$23
        sta $23
        lda #$31
        sta $25
        lda #$32
        sta $26
        lda #$33
        sta $27
)";

// A 16-line zone whose list lies in RAM at 0x2000 and whose entry asks for
// the interrupt: the NMI routine changes the background, which the frame's
// next lines show; the main loop puts it back in vertical blank.
TEST(A7800Maria, ZoneOfSixteenLinesAndItsInterrupt)
{
	const std::string body = std::string(palette_setup) + R"(
        ldx #0
copy:   lda list0,x
        sta $2000,x
        inx
        cpx #6
        bne copy
        lda #0
        sta $80
        lda #>dll
        sta $2c
        lda #<dll
        sta $30
        lda #$40
        sta $3c         ; DMA on, 160A
        lda #0
        sta $70
w1:     bit $28
        bpl w1
        lda #$0e
        sta $20
w2:     bit $28
        bmi w2
        jmp w1
list0:  .byte <gfx, $1f, >gfx, 10, 0, 0
list1:  .byte <gfx, $1f, >gfx, 30, 0, 0
empty:  .byte 0, 0
dll:    .byte $8f, $20, $00, $00, >list1, <list1
        .repeat 16
        .byte $0f, >empty, <empty
        .endrep
        .res $a000 - *, 0
gfx:    .repeat 16, i
        .byte $ff >> (i .mod 2)
        .res 255, 0
        .endrep
)";
	const std::vector<uint8_t> program = a7800_program(0x8000, body, "inc $80\n        pha\n        lda #$44\n"
	                                                                      "        sta $20\n        pla\n        rti");
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, program)));
	m.run_frames(10);
	ASSERT_EQ(peek(m, A7800_STATUS), 0);
	const int nmis = peek(m, 0x80);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x80) - nmis, 10) << "one interrupt a frame";

	for (int y = 15; y <= 34; y++)
	{
		SCOPED_TRACE(y);
		// line 16 is drawn before the interrupt; the zone's lines read pages 15 down to 0
		std::vector<uint16_t> want(320, y <= 16 ? 0x0e : 0x44);
		if (y >= 16 && y <= 31)
		{
			const int page = 31 - y;
			for (int x = 20; x < 28; x++)
				want[x] = (page % 2 == 0 || x >= 22) ? 0x23 : want[x];
			if (page % 2 == 1)   // 0x7F: colour 1 then 3, 3, 3
				want[20] = want[21] = 0x21;
		}
		if (y == 32)
			for (int x = 60; x < 68; x++)
				want[x] = 0x23;
		if (y == 15)
			continue;   // not drawn this frame
		EXPECT_EQ(row(m, y), want);
	}
}

// One-line zones from line 32: 160A colours, holey DMA, a 4-byte header
// after a 5-byte 160B one, positions wrapping at 512. The write mode holds
// from one 5-byte header to the next, across frames, so each list starts
// with one.
const char modes_body[] = R"(
        lda #>dll
        sta $2c
        lda #<dll
        sta $30
        lda #$40
        sta $3c
        lda #0
        sta $70
idle:   jmp idle
l160a:  .byte <one, $40, >one, $3f, 10, 0, 0
lholey: .byte <hole, $40, >hole, $1c, 10, 0, 0
l160b:  .byte <b160, $c0, >b160, $3f, 10, <b160, $1f, >b160, 40, 0, 0
lwrap:  .byte <four, $40, >four, $1c, 250, <one, $1f, >one, 200, 0, 0
empty:  .byte 0, 0
dll:    .byte $0f, >empty, <empty
        .byte $00, >l160a, <l160a
        .byte $40, >lholey, <lholey
        .byte $00, >lholey, <lholey
        .byte $00, >l160b, <l160b
        .byte $00, >lwrap, <lwrap
        .repeat 16
        .byte $0f, >empty, <empty
        .endrep
one:    .byte $1b
b160:   .byte $c4
four:   .byte $ff, $ff, $ff, $ff
        .res $9ffe - *, 0
hole:   .byte $ff, $ff, $55, $aa
)";

// The rows the display lists above give, as colour bytes (pixels 0-319).
std::vector<uint16_t> modes_row(int y)
{
	std::vector<uint16_t> r(320, 0x0e);
	auto fill = [&](int from, int count, uint16_t c) {
		for (int x = from; x < from + count; x++)
			r[size_t(x & 511)] = x % 512 < 320 ? c : r[0];
	};
	switch (y)
	{
		case 32:   // 0x1B in palette 1: transparent, then colours 1, 2, 3
			fill(22, 2, 0x31);
			fill(24, 2, 0x32);
			fill(26, 2, 0x33);
			break;
		case 33:   // holey: 0x9FFE and 0x9FFF skipped, 0xA000 on drawn from the start
			fill(20, 8, 0x21);
			fill(28, 8, 0x22);
			break;
		case 34:   // the same list without holes
			fill(20, 16, 0x23);
			fill(36, 8, 0x21);
			fill(44, 8, 0x22);
			break;
		case 35:   // 160B: colour 3 of palette 1, then nothing; twice
			fill(20, 2, 0x33);
			fill(80, 2, 0x33);
			break;
		case 36:   // 500-531 wraps to 0-19
			fill(0, 20, 0x23);
			break;
	}
	return r;
}

TEST(A7800Maria, ColoursHolesModesAndTheWrap)
{
	const std::string image = a7800_image(0x8000, 0, a7800_program(0x8000, std::string(palette_setup) + modes_body));
	{
		// the PAL record draws the same lines
		sys_machine pal("a7800p", pal_setup(image));
		pal.run_frames(5);
		ASSERT_EQ(peek(pal, A7800_STATUS), 0);
		for (int y = 31; y <= 38; y++)
			EXPECT_EQ(row(pal, y), modes_row(y)) << y;
	}
	sys_machine m("a7800", cart_setup(image));
	m.run_frames(5);
	ASSERT_EQ(peek(m, A7800_STATUS), 0);
	for (int y = 31; y <= 38; y++)
	{
		SCOPED_TRACE(y);
		EXPECT_EQ(row(m, y), modes_row(y));
	}
	// beyond the visible line: position 250 from pixel 500, position 200 at 400
	const std::vector<uint16_t> wide = row(m, 36, 512);
	for (int x = 500; x < 512; x++)
		EXPECT_EQ(wide[size_t(x)], 0x23) << x;
	EXPECT_EQ(wide[402], 0x21);   // 0x1B: colour 0 (left as it was), 1, 2, 3
	EXPECT_EQ(wide[404], 0x22);
	EXPECT_EQ(wide[406], 0x23);
}

// Sets P[q][k] = 16 q + k and the background 0x0E.
const char indexed_palette[] = R"(
        lda #$0e
        sta $20
        ldx #1
pal:    txa
        and #3
        beq :+
        sta $e0
        txa
        asl
        asl
        and #$f0
        ora $e0
        sta $20,x
:       inx
        cpx #$20
        bne pal
)";

// Runs a program whose display list draws line 32 and compares the line
// with the background 0x0E but for the pixels given from 20 on.
void expect_line_32(const std::string &body, const std::vector<uint16_t> &pixels)
{
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, a7800_program(0x8000, indexed_palette + body))));
	m.run_frames(3);
	ASSERT_EQ(peek(m, A7800_STATUS), 0);
	std::vector<uint16_t> want(320, 0x0e);
	for (size_t i = 0; i < pixels.size(); i++)
		want[20 + i] = pixels[i];
	EXPECT_EQ(row(m, 32), want);
}

// One object on line 32 in each mode, with P[q][k] = 16 q + k and the
// background 0x0E; its pixels from 20 on.
struct mode_case
{
	const char *name;
	uint8_t ctrl;
	const char *list;   // the line's display list
	std::vector<uint16_t> pixels;
};

TEST(A7800Maria, EveryModeIndirectCharactersAndKangaroo)
{
	const uint16_t B = 0x0e;
	const std::vector<mode_case> cases = {
		{ "320A", 0x43, ".byte <gd, $40, >gd, $bf, 10", { 0x52, B, 0x52, 0x52, B, 0x52, B, B } },
		{ "320B", 0x42, ".byte <gd, $40, >gd, $bf, 10", { 0x42, 0x41, 0x42, 0x43, B, 0x43, B, 0x41 } },
		{ "320D", 0x42, ".byte <gd, $c0, >gd, $bf, 10", { 0x52, 0x51, 0x52, 0x52, B } },
		{ "320C", 0x43, ".byte <gd, $c0, >gd, $bf, 10", { 0x52, B, 0x42, 0x42, B } },
		{ "160B", 0x40, ".byte <gd, $c0, >gd, $bf, 10", { 0x52, 0x52, 0x43, 0x43, B } },
		{ "160A over 160A", 0x40, ".byte <gf, $40, >gf, $bf, 10, <gc, $bf, >gc, 10",
		  { 0x53, 0x53, 0x51, 0x51, 0x52, 0x52, 0x53, 0x53, B } },
		{ "160A over 160A, kangaroo", 0x44, ".byte <gf, $40, >gf, $bf, 10, <gc, $bf, >gc, 10",
		  { B, B, 0x51, 0x51, 0x52, 0x52, 0x53, 0x53, B } },
		{ "indirect", 0x40, ".byte <gi, $60, >gi, $bf, 10",
		  { 0x53, 0x53, 0x52, 0x52, 0x51, 0x51, B, B, B } },
		{ "indirect, two bytes a character", 0x50, ".byte <gi, $60, >gi, $bf, 10",
		  { 0x53, 0x53, 0x52, 0x52, 0x51, 0x51, B, B, B, B, 0x51, 0x51, 0x52, 0x52, 0x53, 0x53, B } },
	};
	for (const mode_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		char ctrl[16];
		std::snprintf(ctrl, sizeof(ctrl), "$%02x", c.ctrl);
		const std::string body = std::string(R"(
        lda #$a1
        sta $34         ; characters at 0xA100
        lda #>dll
        sta $2c
        lda #<dll
        sta $30
        lda #)") + ctrl + R"(
        sta $3c
        lda #0
        sta $70
idle:   jmp idle
line:   )" + c.list + R"(, 0, 0
empty:  .byte 0, 0
dll:    .byte $0f, >empty, <empty, $00, >line, <line
        .repeat 16
        .byte $0f, >empty, <empty
        .endrep
gd:     .byte $b4
gf:     .byte $ff
gc:     .byte $1b
gi:     .byte 2
        .res $a102 - *, 0
        .byte $e4, $1b
)";
		expect_line_32(body, c.pixels);
	}
}

// A two-byte character whose pair straddles a hole's edge: the address of
// its first byte decides for both. Character 0xFF at CHBASE 0x87 is read at
// 0x87FF and 0x8800 (the second inside a 0x8800 hole); at 0x8F it is read at
// 0x8FFF (inside) and 0x9000 (outside).
TEST(A7800Maria, HoleyTwoByteCharacterFollowsItsFirstByte)
{
	const uint16_t B = 0x0e;
	const std::vector<uint16_t> both = { 0x53, 0x53, 0x52, 0x52, 0x51, 0x51, B, B, B, B, 0x51, 0x51, 0x52, 0x52, 0x53, 0x53 };
	const struct
	{
		const char *chbase;
		std::vector<uint16_t> pixels;
	} cases[] = {
		{ "$87", both },   // first byte outside: both drawn
		{ "$8f", {} },     // first byte inside: both skipped
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.chbase);
		const std::string body = std::string(R"(
        lda #)") + c.chbase + R"(
        sta $34
        lda #>dll
        sta $2c
        lda #<dll
        sta $30
        lda #$50        ; DMA on, two bytes a character, 160A
        sta $3c
        lda #0
        sta $70
idle:   jmp idle
line:   .byte <gi, $60, >gi, $bf, 10, 0, 0
empty:  .byte 0, 0
dll:    .byte $0f, >empty, <empty, $20, >line, <line
        .repeat 16
        .byte $0f, >empty, <empty
        .endrep
gi:     .byte $ff
        .res $87ff - *, 0
        .byte $e4, $1b
        .res $8fff - *, 0
        .byte $e4, $1b
)";
		expect_line_32(body, c.pixels);
	}
}

TEST(A7800Maria, FinalPictureFromTheCommandLine)
{
	temp_dir dir;
	const std::string body = std::string(palette_setup) + modes_body;
	ASSERT_TRUE(dir.write("cart.a78", a7800_image(0x8000, 0, a7800_program(0x8000, body))));
	ASSERT_TRUE(dir.write("roms/a7800/7800.u7", as_string(a7800_bios())));
	int status = -1;
	const std::string out = sys_drux(dir.path(), "a7800 -cart cart.a78 -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	// the colours of the record's palette
	sys_machine m("a7800", cart_setup(a7800_image(0x8000, 0, a7800_program(0x8000, ""))));
	const sys_picture want = sys_computed_picture(320, 225, [&](int x, int y) {
		return uint32_t(palette_get_entry_color(m->palette, modes_row(y + 25)[size_t(x)])) & 0xffffff;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/a7800/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "a7800 -cart cart.a78 -status 70"));
}

/* ----- bad images ----- */

TEST(A7800Images, BadImagesAreRefusedWithTheirMessage)
{
	const std::string invalid = "Not a valid A7800 image";
	const std::string misfit = "data size does not fit";
	std::string wrong = a7800_image(0x8000, 0, {});
	wrong.replace(1, 9, "ATARI2600");
	const struct
	{
		const char *name;
		std::string image;
		const std::string &message;
	} cases[] = {
		{ "short header", a7800_header(0x8000, 0).substr(0, 60), invalid },
		{ "wrong signature", wrong, invalid },
		{ "size past the file", a7800_header(0x8000, 0) + std::string(0x4000, '\0'), misfit },
		{ "type 0 over 64 KB", a7800_image(0x14000, 0, {}), misfit },
		{ "SuperCart past the region", a7800_image(0x24000, 2, {}), misfit },
		{ "SuperCart under 16 KB", a7800_image(0x2000, 2, {}), misfit },
	};
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/a7800/7800.u7", as_string(a7800_bios())));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(dir.write("bad.a78", c.image));
		int status = -1;
		const std::string out = sys_drux(dir.path(), "a7800 -cart bad.a78 -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
}

} // namespace
