// The C16 family: the records, the banking and RAM mirrors, the keyboard
// latch and joystick lines, the TED's timers, raster compare, registers,
// picture and voices, the cartridge and quickload loaders with their
// refusals, the T6721 handshake and the 1551's host mapping and IRQ, all
// on ROMs of ours assembled at test time.
#include "c16rom.h"
#include "c64test.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/c16.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/image.h"
#include "drux/machine/c1551.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/sound/sid6581.h"
#include "emu/video/ted7360.h"

#include "testmachine.h"

#include <gtest/gtest.h>

#include <set>

// A host of the test's own with the 1551 as device 9.
static ADDRESS_MAP_START(host9_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(host9_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, host9_map)
	MCONFIG_C1551_ADD("c1551", "maincpu", 9)
MCONFIG_END

namespace {

constexpr game_driver driver_host9 = make_test_driver("host9", host9_config);

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

sys_setup with_body(bool plus4, const std::string &body)
{
	sys_setup how;
	how.roms = c16rom_set(plus4, body);
	return how;
}

uint8_t ram(sys_machine &m, uint32_t a)
{
	const std::vector<uint8_t> r = sys_main_ram(m);
	return r.empty() ? 0 : r[a % r.size()];
}

/* ----- records ----- */

TEST(C16Records, FifteenSystems)
{
	// clang-format off
	const struct { const char *name, *parent; uint32_t flags; } cases[] = {
		{ "c16", "0", 0 },      { "c16c", "c16", 0 },   { "c16v", "c16", 0 },     { "c16hun", "c16", 0 },
		{ "c116", "c16", 0 },   { "c116c", "c16", 0 },  { "c116v", "c16", 0 },    { "plus4", "c16", 0 },
		{ "plus4c", "c16", 0 }, { "plus4v", "c16", 0 }, { "c232", "c16", 0 },     { "c264", "c16", 0 },
		{ "c364", "c16", 0x400 }, { "c16sid", "c16", 0x8400 }, { "plus4sid", "c16", 0x8400 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->year, "1984");
		EXPECT_EQ(driver->flags, c.flags);
	}
	// the Plus/4 set loads BASIC over the first half of the JiffyDOS image
	bool jiffy = false;
	for (const sys_rom_file &f : sys_rom_set(driver_find_by_name("plus4")))
		jiffy = jiffy || (f.name == "jiffydos plus4.u24" && f.length == 0x8000);
	EXPECT_TRUE(jiffy);
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	const std::string xml = sys_listxml("plus4c");
	EXPECT_NE(xml.find("palettesize=\"128\""), std::string::npos);
	EXPECT_NE(xml.find("318001-01.u4"), std::string::npos);   // the 1551's DOS
	EXPECT_NE(sys_listxml("c364").find("<driver status=\"imperfect\""), std::string::npos);
}

/* ----- memory ----- */

TEST(C16Memory, SixteenKilobytesMirrorFourTimes)
{
	sys_setup how = with_body(false, R"(
        lda #$12
        sta $0100
        lda #$34
        sta $4200       ; bank5 writes the mirror of 0x0200
)");
	how.options.push_back({ "ramsize", "16K" });
	sys_machine m("c16", how);
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x4100), 0x12);
	EXPECT_EQ(peek(m, 0x0200), 0x34);
	poke(m, 0xff3f, 0);   // RAM everywhere
	EXPECT_EQ(peek(m, 0x8100), 0x12);
	EXPECT_EQ(peek(m, 0xc100), 0x12);
	poke(m, 0xff3e, 0);
	EXPECT_EQ(peek(m, 0x8100), 0x11);   // BASIC again
}

TEST(C16Memory, FunctionRomSelectedOnlyWithTheRomFlag)
{
	sys_machine m("plus4", with_body(true, ""));
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x8000), 0x11);   // bank 0: BASIC
	poke(m, 0xfdd5, 0);                 // low 1, high 1
	EXPECT_EQ(peek(m, 0x8000), 0x22);   // region 0x18000
	EXPECT_EQ(peek(m, 0xc000), 0x33);   // region 0x1c000
	EXPECT_EQ(peek(m, 0xfc00), 0xea);   // bank 0's KERNAL page
	poke(m, 0xff3f, 0);
	poke(m, 0xfdd0, 0);                 // remembered, not shown
	EXPECT_EQ(peek(m, 0x8000), ram(m, 0x8000));
	const uint8_t under = peek(m, 0xff3e);
	EXPECT_EQ(under, ram(m, 0xff3e));   // reads come from the bank
	poke(m, 0xff3e, 0);
	EXPECT_EQ(peek(m, 0x8000), 0x11);
}

/* ----- keyboard and joysticks ----- */

TEST(C16Keyboard, LatchAndJoystickLines)
{
	sys_machine m("c16", with_body(false, ""));
	m.press(ITEM_ID_ENTER);
	m.run_frames(2);
	poke(m, 0xfd30, 0xfe);
	EXPECT_EQ(peek(m, 0xfd30), 0xfc);
	poke(m, 0xff08, 0xff);
	EXPECT_EQ(peek(m, 0xff08), 0xfd);
	m.release_all();
	c16_state *s = c16_state_of(m);
	const struct { bool swap; int line; uint8_t value; } cases[] = { { false, 8, 0xbe }, { true, 9, 0x7e } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.swap);
		ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x40, c.swap ? 0x40 : 0));
		s->keyline[8] = s->keyline[9] = 0xff;
		m.press(ITEM_ID_UP);
		m.press(ITEM_ID_LCONTROL);
		m.run_frames(2);
		EXPECT_EQ(s->keyline[c.line], c.value);
		m.release_all();
		m.run_frames(1);
	}
}

/* ----- TED ----- */

TEST(C16Ted, TimerOneRunsAndAWriteOfItsLowByteFreezesIt)
{
	// 0x00/0x00 runs timer 1 for 65,536 cycles of 3,546,894 Hz: 54.1 a second
	sys_machine m("c16", with_body(false, R"(
        lda #0
        sta $ff00
        sta $ff01
        lda #$08
        sta $ff0a       ; timer 1 only
        cli
)"));
	m.run_frames(50);
	EXPECT_NEAR(ram(m, C16ROM_IRQ_COUNT), 54, 1);
	poke(m, 0xff00, 0x55);
	const uint8_t frozen = peek(m, 0xff01);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xff00), 0x55);
	EXPECT_EQ(peek(m, 0xff01), frozen);
}

// Register 7 bit 6 says NTSC whatever was written; 0x13 bit 0 the ROM flag.
TEST(C16Ted, RegisterSevenAndTheRomFlag)
{
	const struct { const char *system; bool plus4; uint8_t ntsc; } cases[] = { { "c16", false, 0 }, { "plus4", true, 0x40 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, with_body(c.plus4, ""));
		m.run_frames(1);
		for (uint8_t v : { 0x00, 0x40 })
		{
			poke(m, 0xff07, v);
			EXPECT_EQ(peek(m, 0xff07) & 0x40, c.ntsc);
		}
		EXPECT_EQ(peek(m, 0xff13) & 1, 1);
		poke(m, 0xff3f, 0);
		EXPECT_EQ(peek(m, 0xff13) & 1, 0);
	}
}

TEST(C16Ted, RasterCompareZeroFiresAtLine45)
{
	// the IRQ handler counts: one raster interrupt a frame
	sys_machine m("c16", with_body(false, R"(
        lda #0
        sta $ff0b
        lda #$02
        sta $ff09
wait:   lda $ff09       ; the status bit rises without its enable
        and #$02
        beq wait
        lda $ff1d
        sta $0300
        lda $ff1c
        sta $0301
        lda #$02
        sta $ff0a       ; raster only
        cli
)"));
	m.run_frames(50);
	EXPECT_EQ(ram(m, 0x0300), 0x00);   // chip line 0 = internal line 45
	EXPECT_EQ(ram(m, 0x0301), 0xfe);
	const uint8_t count = ram(m, C16ROM_IRQ_COUNT);
	EXPECT_GE(count, 48);
	EXPECT_LE(count, 51);
}

// The frame of a screen set up by our ROM against the picture built from
// the same memory: text (reverse on), multicolour text and both bitmaps.
struct frame_case
{
	const char *name;
	uint8_t reg6, reg7, reg12;
};

sys_picture expected_frame(const frame_case &c, const std::vector<uint8_t> &mem, bool flash)
{
	const uint8_t border = 0x32, bg0 = 0x00, bg1 = 0x45, bg2 = 0x71;
	const bool bitmap = c.reg6 & 0x20, multi = c.reg7 & 0x10;
	auto rgb = [](int colour) { return ted7360_palette[colour & 0x7f]; };
	return sys_computed_picture(336, 216, [&](int x, int y) -> uint32_t {
		if (y < 8 || y >= 208 || x < 8 || x >= 328)
			return rgb(border);
		const int row = (y - 8) / 8, r = (y - 8) % 8, col = (x - 8) / 8, k = (x - 8) % 8;
		const int cell = row * 40 + col;
		const int lum = mem[0x0800 + cell], chr = mem[0x0c00 + cell];
		if (bitmap)
		{
			const int p = mem[0x2000 + row * 320 + col * 8 + r];
			const int c0 = (lum & 0x70) | (chr & 0x0f), c1 = ((chr >> 4) & 0x0f) | ((lum & 7) << 4);
			if (!multi)
				return rgb((p >> (7 - k)) & 1 ? c1 : c0);
			const int table[4] = { bg0, c1, c0, bg1 };
			return rgb(table[(p >> (6 - 2 * (k / 2))) & 3]);
		}
		const int d = c16rom_glyph(chr & (multi ? 0xff : 0x7f), r);
		if (multi && (lum & 8))
		{
			const int table[4] = { bg0, bg1, bg2, lum & 0x77 };
			return rgb(table[(d >> (6 - 2 * (k / 2))) & 3]);
		}
		const bool on = (d >> (7 - k)) & 1;
		if (multi)
			return rgb(on ? lum : bg0);
		// flash phase 1: the cursor (cell 0) and flashing cells
		if (flash && cell == 0)
			return rgb(lum);
		if (chr & 0x80)
			return rgb(flash && (lum & 0x80) ? lum : on ? bg0 : lum);
		return rgb(flash && (lum & 0x80) ? bg0 : on ? lum : bg0);
	});
}

TEST(C16Ted, FrameEqualsThePictureInEachMode)
{
	const frame_case cases[] = {
		{ "text", 0x18, 0x08, 0x04 },
		{ "multicolour text", 0x18, 0x18, 0x04 },
		{ "bitmap", 0x38, 0x08, 0x08 },
		{ "multicolour bitmap", 0x38, 0x18, 0x08 },
	};
	for (const frame_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		char regs[200];
		std::snprintf(regs, sizeof(regs), R"(
        lda #$%02x
        sta $ff12
        lda #$%02x
        sta $ff07
        lda #$%02x
        sta $ff06
)", c.reg12, c.reg7, c.reg6);
		// screen memory: attributes/luminance at 0x0800, characters/colour
		// at 0x0c00, the bitmap at 0x2000, all from a counter pattern
		sys_machine m("c16", with_body(false, R"(
        ldx #0
fill:   txa
        sta $0800,x
        sta $0900,x
        sta $0a00,x
        sta $0b00,x
        eor #$5a
        sta $0c00,x
        sta $0d00,x
        sta $0e00,x
        sta $0f00,x
        inx
        bne fill
        lda #$00
        sta $fb
        lda #$20
        sta $fc
        ldy #0
bmp:    tya
        eor $fc
        sta ($fb),y
        iny
        bne bmp
        inc $fc
        lda $fc
        cmp #$40
        bne bmp
        lda #$08
        sta $ff14       ; video matrix 0x0800
        lda #$d0
        sta $ff13       ; characters at 0xd000
        lda #$00
        sta $ff15
        lda #$45
        sta $ff16
        lda #$71
        sta $ff17
        lda #$32
        sta $ff19
)" + std::string(regs)));
		// the fill takes about 7 frames; the flash phase turns every 16
		m.run_frames(12);
		const std::vector<uint8_t> mem = sys_main_ram(m);
		ASSERT_EQ(mem.size(), 0x10000u);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_frame(c, mem, false)), "");
		m.run_frames(8);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_frame(c, mem, true)), "");
	}
}

TEST(C16Ted, DisplayOffDrawsColourZero)
{
	sys_machine m("c16", with_body(false, R"(
        lda #$32
        sta $ff19
        lda #$08
        sta $ff06       ; display off
)"));
	m.run_frames(4);
	const sys_picture frame = sys_frame(m);
	ASSERT_FALSE(frame.pixels.empty());
	for (uint32_t p : frame.pixels)
		ASSERT_EQ(p, 0xff000000u | ted7360_palette[0]);
}

// sysrun -wav: a second of voice 1, then the status byte at 0x0300 passes.
TEST(C16Ted, VoiceSoundsAtTheBaseOverTheDivider)
{
	// 1024 - f = 554: 110,840 / 554 Hz on PAL, 111,860 / 554 on NTSC
	const char *const body = R"(
        lda #$d6
        sta $ff0e
        lda #$01
        sta $ff12       ; f = 0x1d6 = 470
        lda #$18
        sta $ff11       ; voice 1, volume 8
        ldx #0
        ldy #0
delay:  nop
        nop
        nop
        nop
        dey
        bne delay
        dex
        bne delay
        lda #$de
        sta $0301
        lda #$b0
        sta $0302
        lda #$61
        sta $0303
        lda #0
        sta $0304
        sta $0300       ; passed
)";
	const struct { const char *system; bool plus4; double base; } cases[] = {
		{ "c16", false, 110840 }, { "plus4", true, 111860 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		temp_dir dir;
		for (const auto &rom : c16rom_set(c.plus4, body))
			ASSERT_TRUE(dir.write(std::string(c.system) + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), std::string(c.system) + " -rompath . -status 300 -wav tone.wav"));
		const std::string wav = dir.read("tone.wav");
		ASSERT_GT(wav.size(), 44u);
		const int rate = int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16);
		const std::vector<int16_t> left = sys_channel(sys_wav_samples(wav), 0);
		const double want = c.base / 554;
		EXPECT_NEAR(sys_tone_frequency(left, rate, left.size() / 4), want, want * 0.01);
	}
}

// Both voices on at volume 15: every sample is one of three levels, 0 and
// 767 x 8 and twice that (the mixer's gain applied).
TEST(C16Ted, BothSquareVoicesGiveThreeLevels)
{
	sys_setup how = with_body(false, R"(
        lda #$d6
        sta $ff0e
        lda #$40
        sta $ff0f
        lda #$01
        sta $ff12
        sta $ff10
        lda #$3f
        sta $ff11
)");
	how.record = true;
	sys_machine m("c16", how);
	m.run_frames(30);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	ASSERT_GT(left.size(), 10000u);
	std::set<int> levels(left.begin() + long(left.size() / 2), left.end());
	ASSERT_EQ(levels.size(), 3u);
	const int low = *levels.begin(), mid = *std::next(levels.begin()), high = *levels.rbegin();
	EXPECT_NEAR(high - low, 2 * (mid - low), 2);
}

/* ----- cartridges and quickloads ----- */

TEST(C16Cartridge, LoadsAtBankTwoWithOrWithoutTheMagic)
{
	const struct { const char *file; bool warned; } cases[] = { { "cart.hi", false }, { "cart.bin", true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = with_body(false, "");
		how.media.push_back({ "cart", c.file, std::string(0x4000, '\x5c') });
		sys_machine m("c16", how);
		m.run_frames(1);
		EXPECT_EQ(memory_region_base(m, "maincpu")[0x20000], 0x5c);
		EXPECT_EQ(memory_region_base(m, "maincpu")[0x23fff], 0x5c);
		EXPECT_EQ(m.log().find("does not contain the magic string") != std::string::npos, c.warned) << m.log();
		poke(m, 0xfdda, 0);   // cartridge 1 at 0x8000
		EXPECT_EQ(peek(m, 0x8000), 0x5c);
	}
}

TEST(C16Cartridge, BadFilesRefused)
{
	const struct { const char *file; std::string bytes; const char *reason; } cases[] = {
		{ "big.bin", std::string(C16_CART_ROOM + 1, 'x'), "larger than its room" },
		{ "huge.rom", std::string(0x40000, 'x'), "larger than its room" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = with_body(false, "");
		how.media.push_back({ "cart", c.file, c.bytes });
		try
		{
			sys_machine m("c16", how);
			m.run_frames(1);
			ADD_FAILURE() << "the cartridge was taken";
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
		}
	}
	// a cartridge that fills the room exactly is taken
	sys_setup how = with_body(false, "");
	how.media.push_back({ "cart", "full.bin", std::string(C16_CART_ROOM, 'y') });
	sys_machine m("c16", how);
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x3ffff], 'y');
}

TEST(C16Quickload, PrgBuiltByTheToolchainAndBadFiles)
{
	REQUIRE_OUTSIDE_TOOL("cl65 --version", "cc65");
	for (const char *target : { "c16", "plus4" })
	{
		SCOPED_TRACE(target);
		temp_dir dir;
		ASSERT_TRUE(dir.write("p.s", ".segment \"CODE\"\n lda #$42\n sta $0400\n rts\n"));
		int status = 0;
		outside_tool_output("cd '" + dir.path() + "' && cl65 -t " + target + " -o p.prg p.s 2>&1", &status);
		ASSERT_EQ(status, 0);
		const std::vector<uint8_t> prg = c64_read_file(dir.path() + "/p.prg");
		ASSERT_GT(prg.size(), 2u);
		sys_setup how = with_body(std::string(target) == "plus4", "");
		how.media.push_back({ "quickload", "p.prg", std::string(prg.begin(), prg.end()) });
		sys_machine m(std::string(target) == "plus4" ? "plus4" : "c16", how);
		m.run_frames(4 * 50);
		const uint32_t load = prg[0] | prg[1] << 8, end = uint32_t(load + prg.size() - 2);
		EXPECT_EQ(ram(m, load), prg[2]);
		EXPECT_EQ(ram(m, 0x2d) | ram(m, 0x2e) << 8, end);
	}
	const struct { const char *file; std::string bytes; const char *reason; } cases[] = {
		{ "short.prg", std::string("\x01", 1), "the smallest image is 2 bytes" },
		{ "long.prg", std::string("\xf0\xff") + std::string(32, 'x'), "runs past the end of memory" },
		{ "cut.p00", std::string("C64Fi", 5), "the smallest image is 28 bytes" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = with_body(false, "");
		how.media.push_back({ "quickload", c.file, c.bytes });
		// refused when it runs, or at mount when shorter than the format's smallest image
		try
		{
			sys_machine m("c16", how);
			m.run_frames(4 * 50);
			ADD_FAILURE() << "the quickload was taken";
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
		}
	}
}

/* ----- T6721 and the SID card ----- */

TEST(C16Speech, T6721Handshake)
{
	sys_machine m("c364", with_body(true, ""));
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfd21), 0xc1);
	EXPECT_EQ(peek(m, 0xfd20), 0xff);
	EXPECT_EQ(peek(m, 0xfd22), 0xff);
	for (uint8_t b : { 0x05, 0x80, 0x10, 0x80 })   // rate 0x10, no command
		poke(m, 0xfd20, b);
	poke(m, 0xfd20, 0x01);
	poke(m, 0xfd20, 0x80);   // start
	for (int i = 0; i < 6; i++)
		poke(m, 0xfd22, 0x12);
	EXPECT_EQ(peek(m, 0xfd21), 0x41);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));   // 80 ticks
	EXPECT_EQ(peek(m, 0xfd21), 0x41);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(peek(m, 0xfd21), 0xc1);
	for (int i = 0; i < 6; i++)
		poke(m, 0xfd22, 0xff);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(peek(m, 0xfd21), 0x01);
}

TEST(C16Sid, CardMovesToFe80FromTheNextFrame)
{
	sys_machine m("c16sid", with_body(false, ""));
	m.run_frames(2);
	running_device *sid = machine_find_device(m, "sid");
	ASSERT_NE(sid, nullptr);
	const sid_chip *chip = static_cast<const sid_chip *>(sid->token);
	poke(m, 0xfe85, 0x5a);   // no SID here yet
	EXPECT_NE(chip->reg[5], 0x5a);
	poke(m, 0xfd45, 0x3c);
	EXPECT_EQ(chip->reg[5], 0x3c);
	ASSERT_TRUE(sys_set_field(m, "SID", 0x01, 0x01));
	m.run_frames(2);
	poke(m, 0xfe85, 0x5a);
	EXPECT_EQ(chip->reg[5], 0x5a);
	poke(m, 0xfd45, 0xa5);   // the first range stays
	EXPECT_EQ(chip->reg[5], 0xa5);
	EXPECT_EQ(peek(m, 0xfd10) & 0x04, 0x04);   // cassette stopped
}

/* ----- 1551 ----- */

TEST(C16Drive1551, HostTpiAtFef0AndDriveIrqAt120Hz)
{
	sys_setup how = with_body(true, "");
	how.roms["318001-01.u4"] = c16rom_1551_dos();
	sys_machine m("plus4c", how);
	m.run_frames(60);   // a second at 60 Hz
	running_device *drive_cpu = machine_find_device(m, "c1551:u2");
	ASSERT_NE(drive_cpu, nullptr);
	const floppy_config *floppy = chip_config<floppy_config>(machine_find_device(m, "c1551:floppy0"));
	ASSERT_NE(floppy, nullptr);
	EXPECT_EQ(floppy->formats, floppyoptions_c1551) << "the 1551's own image list";
	const uint8_t irqs = memory_read_byte_8le(device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM), 0x10);
	EXPECT_NEAR(irqs, 120, 2);
	// the host's port A reaches the drive's: DDR A out, then a byte
	poke(m, 0xfef3, 0xff);
	poke(m, 0xfef0, 0x9c);
	running_device *u3 = machine_find_device(m, "c1551:u3");
	ASSERT_NE(u3, nullptr);
	EXPECT_EQ(memory_read_byte_8le(device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM), 0x4000), 0x9c);
	// DAV from the host's port C bit 6 shows on the drive's port C bit 7
	poke(m, 0xfef5, 0x40);
	poke(m, 0xfef2, 0x40);
	EXPECT_EQ(memory_read_byte_8le(device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM), 0x4002) & 0x80, 0x80);
}

// A D64 made by cc1541 in the 1551: our DOS decodes the directory sector
// (18, 1) from its GCR and it reaches the host byte for byte over the TCBM
// handshake; byte-ready stays latched until port B of "u3" is read.
TEST(C16Drive1551, ADirectorySectorReachesTheHostOverTheLink)
{
	REQUIRE_OUTSIDE_TOOL("command -v cc1541", "cc1541");
	temp_dir dir;
	ASSERT_TRUE(dir.write("f.prg", std::string("\x01\x10", 2) + std::string(2000, '\x37')));
	int status = 0;
	outside_tool_output("cd '" + dir.path() + "' && cc1541 -q -n test -i ab -w f.prg t.d64 2>&1", &status);
	ASSERT_EQ(status, 0);
	const std::vector<uint8_t> d64 = c64_read_file(dir.path() + "/t.d64");
	ASSERT_EQ(d64.size(), 174848u);
	const size_t directory = (17 * 21 + 1) * 256;

	sys_setup how = with_body(true, c16rom_tcbm_receiver);
	how.roms["318001-01.u4"] = c16rom_1551_reader(18, 1, 2);
	how.files["t.d64"] = std::string(d64.begin(), d64.end());
	sys_machine m("plus4c", how);
	ASSERT_EQ(image_load(machine_find_device(m, "c1551:floppy0"), m.path("t.d64").c_str(), 0, 0, nullptr), 0);
	running_device *drive_cpu = machine_find_device(m, "c1551:u2");
	ASSERT_NE(drive_cpu, nullptr);
	address_space *drive = device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM);
	m.run_frames(60);
	const std::vector<uint8_t> want(d64.begin() + directory, d64.begin() + directory + 256);
	ASSERT_EQ(want[2], 0x82) << "the first entry: a PRG";
	std::vector<uint8_t> got;
	for (int i = 0; i < 256; i++)
		got.push_back(ram(m, uint32_t(0x0400 + i)));
	EXPECT_EQ(got, want);
	// the head still reads: byte-ready latched until port B is read
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	ASSERT_EQ(memory_read_byte_8le(drive, 0x0001) & 0x80, 0x80);
	const uint8_t first = memory_read_byte_8le(drive, 0x4001);
	EXPECT_EQ(memory_read_byte_8le(drive, 0x0001) & 0x80, 0);
	EXPECT_EQ(memory_read_byte_8le(drive, 0x4001), first);
}

TEST(C16Drive1551, DeviceNineMapsTheHostTpiAtFec0)
{
	sys_setup how;
	how.files["host9/318001-01.u4"] = std::string(0x4000, '\xea');
	sys_machine m(&driver_host9, how);
	m.run_frames(1);
	running_device *drive_cpu = machine_find_device(m, "c1551:u2");
	ASSERT_NE(drive_cpu, nullptr);
	address_space *drive = device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM);
	poke(m, 0xfec3, 0xff);
	poke(m, 0xfec0, 0x5a);
	EXPECT_EQ(memory_read_byte_8le(drive, 0x4000), 0x5a);
	poke(m, 0xfef0, 0x77);   // plain RAM here
	EXPECT_EQ(memory_read_byte_8le(drive, 0x4000), 0x5a);
	// port C of "u3": device 9 in bit 5; bit 6 (no SYNC) reads 1 with mode 0
	EXPECT_EQ(memory_read_byte_8le(drive, 0x4002) & 0x60, 0x60);
}

} // anonymous namespace
