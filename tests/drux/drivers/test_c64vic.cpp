// The c64's picture from programs of ours: a PRG that starts itself after
// the quickload fills memory with a known pattern, picks a mode and
// reports through sysrun's status byte at C000h; the last frame must equal
// the picture built here from the same memory and the character ROM.
#include "c64test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>


#ifdef SYSRUN_PATH

namespace {

// The free ROMs under the c64 set's names, and an idle 1541's; false when
// they are missing.
bool put_roms(const temp_dir &dir)
{
	return c64_write_rom_path([&](const std::string &name, const std::string &data) { return dir.write(name, data); },
	                          "c64");
}

// The program's body runs with interrupts off after the status set-up and
// ends with status 0 after three frames.
std::string c64_program(const std::string &body)
{
	return R"(
        .setcpu "6502X"
        lda #$80
        sta $c000
        lda #$de
        sta $c001
        lda #$b0
        sta $c002
        lda #$61
        sta $c003
        lda #0
        sta $c004
        lda #$7f
        sta $dc0d
        lda $dc0d
)" + body + R"(
        ldy #3
frame:  lda $d011
        bpl frame
wait0:  lda $d011
        bmi wait0
        dey
        bne frame
        lda #0
        sta $c000
done:   jmp done
)";
}

// Writes the ROMs and the program's PRG into dir and runs it under sysrun
// on system with the extra options: success when its status says passed.
testing::AssertionResult run_program(const temp_dir &dir, const char *system, const std::string &body,
                                     const std::string &extra = "")
{
	if (!put_roms(dir))
		return testing::AssertionFailure() << "cannot write the ROMs";
	const std::string prg = c64_autostart_prg(c64_program(body));
	if (prg.empty())
		return testing::AssertionFailure() << "the program does not assemble";
	if (0x312 + prg.size() > 0x400u)
		return testing::AssertionFailure() << "the program runs into the screen";
	if (!dir.write("t.prg", prg))
		return testing::AssertionFailure() << "cannot write the PRG";
	return sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -quickload t.prg -status c000 -limit 20" + extra);
}

// The pattern: screen byte x ^ page, colour x + page, bitmap byte x ^ page
// over 2000h-3FFFh.
const char PATTERN[] = R"(
        lda #0
        sta $fd
pgs:    lda $fd
        clc
        adc #$04
        sta $fc
        adc #$d4
        sta $ff
        lda #0
        sta $fb
        sta $fe
        tay
sl:     tya
        eor $fd
        sta ($fb), y
        tya
        clc
        adc $fd
        sta ($fe), y
        iny
        bne sl
        inc $fd
        lda $fd
        cmp #4
        bne pgs
        lda #0
        sta $fd
bpg:    lda $fd
        clc
        adc #$20
        sta $fc
        ldy #0
bl:     tya
        eor $fd
        sta ($fb), y
        iny
        bne bl
        inc $fd
        lda $fd
        cmp #32
        bne bpg
)";

constexpr int BORDER = 14, BG[4] = { 6, 2, 5, 7 };

std::string mode_body(int d011, int d016, int d018)
{
	char text[512];
	std::snprintf(text, sizeof text,
	              " lda #%d\n sta $d020\n lda #%d\n sta $d021\n lda #%d\n sta $d022\n lda #%d\n sta $d023\n"
	              " lda #%d\n sta $d024\n lda #%d\n sta $d018\n lda #%d\n sta $d016\n lda #%d\n sta $d011\n",
	              BORDER, BG[0], BG[1], BG[2], BG[3], d018, d016, d011);
	return PATTERN + std::string(text);
}

uint8_t screen_at(int idx) { return uint8_t((idx & 0xff) ^ (idx >> 8)); }
uint8_t colour_at(int idx) { return uint8_t(((idx & 0xff) + (idx >> 8)) & 0x0f); }
uint8_t bitmap_at(int offset) { return uint8_t((offset & 0xff) ^ (offset >> 8)); }

// The palette index of window pixel (px, py) of a mode.
int expected_index(int mode, const std::vector<uint8_t> &chargen, int px, int py)
{
	const int idx = (py / 8) * 40 + px / 8, r = py & 7, bit = 7 - (px & 7), pair = 3 - (px & 7) / 2;
	const uint8_t ch = screen_at(idx), cl = colour_at(idx);
	const uint8_t glyph = chargen[size_t(ch) * 8 + size_t(r)], bitmap = bitmap_at(idx * 8 + r);
	switch (mode)
	{
		case 0: return (glyph >> bit) & 1 ? cl : BG[0];
		case 1:
			if (cl & 8)
			{
				const int c[4] = { BG[0], BG[1], BG[2], cl & 7 };
				return c[(glyph >> (2 * pair)) & 3];
			}
			return (glyph >> bit) & 1 ? cl : BG[0];
		case 2: return (bitmap >> bit) & 1 ? ch >> 4 : ch & 0x0f;
		case 3:
		{
			const int c[4] = { BG[0], ch >> 4, ch & 0x0f, cl };
			return c[(bitmap >> (2 * pair)) & 3];
		}
		case 4: return (chargen[size_t(ch & 0x3f) * 8 + size_t(r)] >> bit) & 1 ? cl : BG[ch >> 6];
		default: return 0;
	}
}

TEST(C64Vic, EachModeShowsThePictureOfItsMemory)
{
	struct c { const char *name; int mode, d011, d016, d018; };
	const c cases[] = {
		{ "standard text", 0, 0x1b, 0x08, 0x14 },
		{ "multicolour text", 1, 0x1b, 0x18, 0x14 },
		{ "standard bitmap", 2, 0x3b, 0x08, 0x18 },
		{ "multicolour bitmap", 3, 0x3b, 0x18, 0x18 },
		{ "extended colour text", 4, 0x5b, 0x08, 0x14 },
		{ "invalid: ECM with MCM", 5, 0x5b, 0x18, 0x14 },
	};
	const std::map<std::string, std::vector<uint8_t>> roms = c64_open_roms();
	if (roms.empty())
		FAIL() << "open-roms is not installed (make test installs Debian's open-roms)";
	const std::vector<uint8_t> &chargen = roms.at("901225-01.bin");
	for (const c &k : cases)
	{
		SCOPED_TRACE(k.name);
		temp_dir dir;
		ASSERT_TRUE(run_program(dir, "c64", mode_body(k.d011, k.d016, k.d018), " -png f.png"));
		const sys_picture got = sys_png_picture(dir.path() + "/f.png");
		ASSERT_EQ(got.width, 418);
		ASSERT_EQ(got.height, 235);
		// palette indices to colours, learnt from the picture and held to
		std::map<int, uint32_t> colour;
		std::map<uint32_t, int> index;
		int wrong = 0;
		std::string first;
		auto check = [&](int x, int y, int want) {
			const uint32_t rgb = got.at(x, y);
			auto a = colour.emplace(want, rgb);
			auto b = index.emplace(rgb, want);
			if ((a.first->second != rgb || b.first->second != want) && wrong++ == 0)
				first = "first at " + std::to_string(x) + "," + std::to_string(y) + " for index " + std::to_string(want);
		};
		for (int py = 0; py < 200; py++)
			for (int px = 0; px < 320; px++)
				check(32 + px, 10 + py, expected_index(k.mode, chargen, px, py));
		for (int y : { 0, 9, 210, 234 })
			for (int x = 0; x < 418; x += 5)
				check(x, y, BORDER);
		for (int y : { 10, 100, 209 })
			for (int x : { 0, 31, 352, 417 })
				check(x, y, BORDER);
		EXPECT_EQ(wrong, 0) << first;
	}
}

// Two sprites (data at 0800h) on one X collide (and so are drawn) up to X = 0x160; the
// program reports 0x1E through the status byte: 0 passed.
TEST(C64Vic, SpritesAtX160AreDrawnAndAt161NotOnTheC64)
{
	if (c64_open_roms().empty())
		FAIL() << "open-roms is not installed (make test installs Debian's open-roms)";
	for (int x : { 0x160, 0x161 })
	{
		SCOPED_TRACE("X " + std::to_string(x));
		char text[1024];
		std::snprintf(text, sizeof text, R"(
        ldx #63
:       lda #$ff
        sta $0800, x
        dex
        bpl :-
        lda #32
        sta $07f8
        sta $07f9
        lda #0
        sta $d017
        sta $d01d
        lda #3
        sta $d015
        sta $d010
        lda #%d
        sta $d000
        sta $d002
        lda #100
        sta $d001
        sta $d003
        lda $d01e
        ldy #3
sf:     lda $d011
        bpl sf
sw:     lda $d011
        bmi sw
        dey
        bne sf
        lda $d01e
        cmp #%d
        beq ok
        lda #1
        sta $c000
        jmp *
ok:
)",
		              x & 0xff, x == 0x160 ? 3 : 0);
		temp_dir dir;
		EXPECT_TRUE(run_program(dir, "c64", text));
	}
}

// CIA 1's timer A, counting every cycle, read each time line 100 begins in
// two frames: the difference is the frame's length, within the polling
// loop's jitter.
TEST(C64Vic, FramesLastTheirTypesCyclesOnTheC64)
{
	if (c64_open_roms().empty())
		FAIL() << "open-roms is not installed (make test installs Debian's open-roms)";
	struct c { const char *system; int frame; };
	for (const c &k : { c{ "c64", 263 * 65 }, c{ "c64pal", 312 * 63 } })
	{
		SCOPED_TRACE(k.system);
		char text[1536];
		std::snprintf(text, sizeof text, R"(
        lda #$ff
        sta $dc04
        sta $dc05
        lda #$11
        sta $dc0e
        jsr line100
        jsr stamp
        stx $f0
        sty $f1
        jsr line100
        jsr stamp
        sec
        lda $f0
        stx $f0
        sbc $f0
        sta $f0
        lda $f1
        sty $f1
        sbc $f1
        sta $f1         ; elapsed = first - second
        sec
        lda $f0
        sbc #<%d
        sta $f0
        lda $f1
        sbc #>%d
        sta $f1         ; elapsed - (frame - 12): 0 to 24 passes
        bne bad
        lda $f0
        cmp #25
        bcc ok
bad:    lda #1
        sta $c000
        jmp bad
line100:
ln1:    lda $d012
        cmp #100
        beq ln1
ln2:    lda $d012
        cmp #100
        bne ln2
        lda $d011
        bmi ln2
        rts
stamp:  ldy $dc05
        ldx $dc04
        cpy $dc05
        bne stamp
        rts
ok:
)",
		              k.frame - 12, k.frame - 12);
		temp_dir dir;
		EXPECT_TRUE(run_program(dir, k.system, text));
	}
}

} // namespace

#endif
