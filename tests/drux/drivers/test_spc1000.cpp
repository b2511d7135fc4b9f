// test_spc1000.cpp - the SPC-1000 on its record, through IPL ROMs of our own
// assembled with pasmo: the IPL switch over RAM, and final.png of text pages
// (characters from the set in video RAM, attributes beside them) and of a
// four-colour graphics screen.
#include "spcroms.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace spcroms;

std::map<std::string, std::vector<uint8_t>> spc1000_roms(const std::string &body)
{
	return files(sys_assemble(ASM_Z80, program(SPC1000, body)), { { "spc1000.ipl", 0 } }, 0x8000);
}

TEST(Spc1000Record, FlagsAndRomSet)
{
	sys_expect_record("spc1000", "0", 0x8, { "SPC-1000", "Samsung", "spc1000.ipl", "cassette" });
}

TEST(Spc1000Memory, IplSwitchesReadsBetweenRomAndRam)
{
	// with the IPL out after the head: 8000 set in RAM; the IPL in again,
	// 1234 written and 1234/8000 read; out again, both read back
	sys_setup how;
	how.roms = spc1000_roms(R"(
	ld a,077h
	ld (08000h),a
	ld bc,0a000h
	out (c),a
	ld a,05ah
	ld (01234h),a
	ld a,(01234h)
	ld (09011h),a
	ld a,(08000h)
	ld (09012h),a
	in a,(c)
	ld a,(01234h)
	ld (09013h),a
	ld a,(08000h)
	ld (09014h),a
)");
	sys_machine m("spc1000", how);
	ASSERT_TRUE(sys_run_to_status(m, SPC_STATUS));
	EXPECT_EQ(sys_peek(m, SPC_HEAD), 0xf3) << "8000 after reset: the IPL's first byte (di)";
	EXPECT_EQ(sys_peek(m, 0x9011), 0xff) << "1234 from the IPL";
	EXPECT_EQ(sys_peek(m, 0x9012), 0xf3) << "8000 from the IPL";
	EXPECT_EQ(sys_peek(m, 0x9013), 0x5a) << "the write under the IPL reached RAM";
	EXPECT_EQ(sys_peek(m, 0x9014), 0x77);
}

TEST(Spc1000Memory, SysrunStopsOnTheStatusByteInRam)
{
	temp_dir dir;
	sys_write_rom_set(dir, "spc1000", spc1000_roms(""));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "spc1000 -rompath . -frames 60 -status 9000"));
}

/* ----- keyboard, sound and tape ----- */

TEST(Spc1000Keyboard, RowsReadAtPorts8000To8009)
{
	// rows 0 and 1 read into 9020/9021, over and over
	const std::string body = R"(
	xor a
	ld (status),a
scan	ld bc,08000h
	in a,(c)
	ld (09020h),a
	inc c
	in a,(c)
	ld (09021h),a
	jr scan
)";
	struct row { const char *name; input_item_id key; uint8_t line0, line1; };
	for (const row &r : { row{ "A", ITEM_ID_A, 0xff, 0xdf }, row{ "Shift", ITEM_ID_LSHIFT, 0xfd, 0xff },
	                      row{ "Space", ITEM_ID_SPACE, 0xff, 0xfb } })
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.roms = spc1000_roms(body);
		sys_machine m("spc1000", how);
		m.press(r.key);
		ASSERT_TRUE(sys_run_to_status(m, SPC_STATUS));
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0x9020), r.line0);
		EXPECT_EQ(sys_peek(m, 0x9021), r.line1);
	}
}

TEST(Spc1000Sound, AyToneThroughPorts4000And4001)
{
	// channel A, period 0x200, full volume
	const std::string body = R"(
	ld hl,regs
	ld d,4
ay	ld bc,04000h
	ld a,(hl)
	out (c),a
	inc hl
	inc c
	ld a,(hl)
	out (c),a
	inc hl
	dec d
	jr nz,ay
hold	jr hold
regs	db 0,0,1,2,7,03eh,8,0fh
)";
	const std::vector<int16_t> samples = recorded_sound("spc1000", spc1000_roms(body));
	expect_pitch(samples, 4000000.0 / (16.0 * 0x200));
}

TEST(Spc1000Tape, WavFilesCutShort)
{
	// a data chunk that claims more than the file holds plays what is there;
	// a header cut inside its first chunk is refused
	const std::string whole = sys_wav_file(std::vector<int16_t>(48000, 8000), 48000);
	struct row { const char *name; std::string bytes; bool loads; };
	for (const row &r : { row{ "data cut short", whole.substr(0, 44 + 2000), true },
	                      row{ "header cut inside the format chunk", whole.substr(0, 30), false },
	                      row{ "only the RIFF tag", whole.substr(0, 6), false } })
	{
		SCOPED_TRACE(r.name);
		temp_dir dir;
		sys_write_rom_set(dir, "spc1000", spc1000_roms(""));
		ASSERT_TRUE(dir.write("t.wav", r.bytes));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "spc1000 -rompath . -cass t.wav -video none -nothrottle -seconds_to_run 1", &status);
		if (r.loads)
			EXPECT_EQ(status, 0) << out;
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(out.find("t.wav"), std::string::npos) << out;
		}
	}
}

/* ----- the screen ----- */

// Video RAM: characters and attributes (external glyphs, INV and CSS
// varied) in all four text pages, a character set at 1000.
std::vector<uint8_t> video_ram()
{
	std::vector<uint8_t> v(0x2000);
	for (uint32_t a = 0; a < 0x800; a++)
	{
		v[a] = uint8_t(a * 7 + (a >> 9) * 0x31);
		v[0x800 + a] = uint8_t(0x08 | ((a + (a >> 5)) & 3));
	}
	for (uint32_t a = 0x1000; a < 0x2000; a++)
		v[a] = uint8_t(a * 37 + (a >> 4));
	return v;
}

// The visible area starts at line 1; the picture is 256 x 192 from (32, 25).
uint32_t expected_pixel(const std::vector<uint8_t> &v, uint8_t gmode, int x, int y)
{
	const int row = y + 1 - 25, px = x - 32;
	const bool graphics = gmode & 0x08;
	const int css = gmode >> 7;
	if (row < 0 || row >= 192 || px < 0 || px >= 256)
		return MC6847_COLOURS[graphics ? 4 * css : 8];
	if (graphics)   // 128 x 192, four colours
	{
		const uint8_t b = v[size_t(row * 32 + px / 8)];
		return MC6847_COLOURS[4 * css + ((b >> (6 - 2 * ((px % 8) / 2))) & 3)];
	}
	const uint32_t a = (uint32_t(row / 12 * 32 + px / 8) + ((gmode >> 4) & 3) * 0x200u) & 0x7ff;
	const uint8_t c = v[a], attr = v[a + 0x800];
	const int char_css = (attr >> 1) & 1;
	int background = char_css ? 14 : 12, foreground = char_css ? 15 : 13;
	if (attr & 1)
		std::swap(background, foreground);
	const uint8_t bits = v[0x1000 + (c & 0x7f) * 16 + row % 12];
	return MC6847_COLOURS[(bits & (0x80 >> (px % 8))) ? foreground : background];
}

TEST(Spc1000Video, FinalPngOfTextPagesAndGraphics)
{
	const std::vector<uint8_t> v = video_ram();
	struct row { const char *name; uint8_t gmode; };
	for (const row &r : { row{ "text page 0", 0x00 }, row{ "text page 2", 0x20 }, row{ "CG6", 0x0a },
	                      row{ "CG6 with CSS", 0x8a } })
	{
		SCOPED_TRACE(r.name);
		const std::string body = "\tld hl,vram\n\tld bc,0\ncopy\tld a,(hl)\n\tout (c),a\n\tinc hl\n\tinc bc\n"
		                         "\tld a,b\n\tcp 020h\n\tjr nz,copy\n\tld bc,02000h\n\tld a," +
		                         hex(r.gmode) + "\n\tout (c),a\n\tjp done\n" + data("vram", v) + "done\n";
		const sys_picture got = final_png("spc1000", spc1000_roms(body));
		ASSERT_EQ(got.width, 320);
		const sys_picture want = sys_computed_picture(got.width, got.height,
		                                              [&](int x, int y) { return expected_pixel(v, r.gmode, x, y); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

} // namespace
