// The c64's picture from programs of ours: a PRG loaded over the KERNAL's
// vectors at 0314h (every vector points at the program, so the next
// interrupt starts it) fills memory with a known pattern, picks a mode and
// reports through sysrun's status byte at C000h; the last frame must equal
// the picture built here from the same memory and the character ROM.
#include "c64test.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#ifdef SYSRUN_PATH

namespace {

const char *const OPEN_ROMS = "/usr/share/open-roms/C64/";

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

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
        .word start
        .repeat 19
        .word start
        .endrep
start:  sei
        ldx #$ff
        txs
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
int expected_index(int mode, const std::string &chargen, int px, int py)
{
	const int idx = (py / 8) * 40 + px / 8, r = py & 7, bit = 7 - (px & 7), pair = 3 - (px & 7) / 2;
	const uint8_t ch = screen_at(idx), cl = colour_at(idx);
	const uint8_t glyph = uint8_t(chargen[size_t(ch) * 8 + size_t(r)]), bitmap = bitmap_at(idx * 8 + r);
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
		case 4: return (uint8_t(chargen[size_t(ch & 0x3f) * 8 + size_t(r)]) >> bit) & 1 ? cl : BG[ch >> 6];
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
	const std::string chargen = read_file(std::string(OPEN_ROMS) + "chargen");
	if (chargen.size() < 4096)
		GTEST_SKIP() << "open-roms is not installed";
	for (const c &k : cases)
	{
		SCOPED_TRACE(k.name);
		temp_dir dir;
		ASSERT_TRUE(put_roms(dir));
		const std::vector<uint8_t> code = sys_assemble(ASM_6502, c64_program(mode_body(k.d011, k.d016, k.d018)), 0x0312);
		ASSERT_FALSE(code.empty());
		ASSERT_LE(0x312 + code.size(), 0x400u) << "the program runs into the screen";
		std::string prg = std::string("\x14\x03", 2) + std::string(code.begin() + 2, code.end());
		ASSERT_TRUE(dir.write("t.prg", prg));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "c64 -rompath . -quickload t.prg -status c000 -png f.png -limit 20"));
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
	if (read_file(std::string(OPEN_ROMS) + "chargen").empty())
		GTEST_SKIP() << "open-roms is not installed";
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
		ASSERT_TRUE(put_roms(dir));
		const std::vector<uint8_t> code = sys_assemble(ASM_6502, c64_program(text), 0x0312);
		ASSERT_FALSE(code.empty());
		ASSERT_LE(0x312 + code.size(), 0x400u) << "the program runs into the screen";
		ASSERT_TRUE(dir.write("t.prg", std::string("\x14\x03", 2) + std::string(code.begin() + 2, code.end())));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), "c64 -rompath . -quickload t.prg -status c000 -limit 20"));
	}
}

} // namespace

#endif
