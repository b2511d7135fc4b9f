// The SAPI-1 ZPS 1 and ZPS 2 on a monitor of ours (8080, pasmo): it blanks
// the video RAM and then copies the byte at 4000 to the keyboard window and
// the byte read back to 4001 for ever. The text screen against the test's
// picture of the video RAM; the ZPS 3 skeleton with its BIOS choices.
#include "systest.h"
#include "tempdir.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;
const offs_t SELECT = 0x4000, KEYS = 0x4001, READY = 0x4002, VIDEO = 0x3800;

const char *const monitor = R"(
	org 0
	ld sp,4100h
	ld hl,3800h
blank:	ld (hl),20h
	inc hl
	ld a,h
	cp 40h
	jp nz,blank
	ld a,0ffh
	ld (4000h),a
	ld a,5ah
	ld (4002h),a
scan:	ld a,(4000h)
	ld (2400h),a
	ld a,(2400h)
	ld (4001h),a
	jp scan
)";

sys_setup sapi1_setup(const char *rom = "sapi1.rom")
{
	sys_setup how;
	how.roms[rom] = sys_assemble(ASM_8080, monitor);
	return how;
}

TEST(Sapi1Keyboard, ZeroBitsSelectLinesThatAreAnded)
{
	struct row { const char *system, *rom; uint8_t select; std::vector<input_item_id> keys; uint8_t want; };
	const row rows[] = {
		{ "sapi1", "sapi1.rom", 0xfe, { ITEM_ID_V }, 0xfe },
		{ "sapi1", "sapi1.rom", 0xff, { ITEM_ID_V }, 0xff },                  // no line selected
		{ "sapi1", "sapi1.rom", 0xe0, { ITEM_ID_V, ITEM_ID_A }, 0xfc },      // all five lines
		{ "sapi1", "sapi1.rom", 0xe0, { ITEM_ID_ENTER, ITEM_ID_9 }, 0x5f },
		{ "sapi1", "sapi1.rom", 0xfd, { ITEM_ID_V }, 0xff },                  // V is on line 0 only
		{ "sapi1", "sapi1.rom", 0xef, { ITEM_ID_RSHIFT }, 0xfe },
		{ "sapizps2", "36.bin", 0xfb, { ITEM_ID_E }, 0xfb },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(std::string(t.system) + " select " + std::to_string(t.select));
		sys_machine m(t.system, sapi1_setup(t.rom));
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, READY), 0x5a);
		for (input_item_id key : t.keys)
			m.press(key);
		sys_poke(m, SELECT, t.select);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, KEYS), t.want);
	}
}

// Lines 0-7 of "A" (code 01); the blank (code 20) has none.
const uint8_t FONT_A[8] = { 0x04, 0x0a, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x00 };

// The screen of rows of A and blanks in attributes 0 and 3 (no blinking).
sys_picture sapi1_picture(const std::function<uint8_t(int)> &vram)
{
	std::vector<uint32_t> pixels(240 * 216, BLACK);
	for (int r = 0; r < 24; r++)
		for (int i = 0, x = 0; i < 40 && x < 240; i++)
		{
			const uint8_t v = vram(64 * r + i);
			const int scale = v >> 6 == 3 ? 2 : 1;
			for (int k = 0; k < 8; k++)
				for (int p = 0; p < 6 * scale && x + p < 240; p++)
					if ((v & 0x3f) == 0x01 && (FONT_A[k] >> (5 - p / scale)) & 1)
						pixels[size_t(9 * r + k) * 240 + size_t(x + p)] = WHITE;
			x += 6 * scale;
		}
	return sys_computed_picture(240, 216, [&](int x, int y) { return pixels[size_t(y) * 240 + size_t(x)]; });
}

// Row 0: twenty double-width As fill the line; row 1: forty As; row 2
// blank; row 3: 39 As and a double-width A at x = 234, cut at the edge;
// the bytes 40-63 of every row hold As that never show.
TEST(Sapi1Video, RowsOfFortyCellsDoubleWidthAndTheRightEdge)
{
	sys_machine m("sapi1", sapi1_setup());
	m.run_frames(2);
	ASSERT_EQ(sys_peek(m, READY), 0x5a);
	uint8_t vram[0x800];
	for (int i = 0; i < 0x800; i++)
	{
		const int r = i / 64, c = i % 64;
		uint8_t v = c >= 40 ? 0x01 : 0x20;
		if (r == 0)
			v = c < 20 ? 0xc1 : 0x01;
		else if (r == 1)
			v = 0x01;
		else if (r == 3)
			v = c < 39 ? 0x01 : c == 39 ? 0xc1 : 0x01;
		else if (r == 5 && c == 0)
			v = 0x01;
		vram[i] = v;
		sys_poke(m, VIDEO + offs_t(i), v);
	}
	m.run_frames(2);
	const sys_picture want = sapi1_picture([&](int offset) { return vram[offset]; });
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
	EXPECT_EQ(want.at(234, 4), WHITE) << "the cut cell shows its left half";
}

// A double-width cell starting at x = 234 is cut at the line's end: drawn
// into a wider bitmap, nothing lands past pixel 239.
TEST(Sapi1Video, DoubleWidthCellAtTheRightEdgeStopsAtTheLineEnd)
{
	sys_machine m("sapi1", sapi1_setup());
	m.run_frames(2);
	for (int c = 0; c < 39; c++)
		sys_poke(m, VIDEO + offs_t(c), 0x01);
	sys_poke(m, VIDEO + 39, 0xc1);
	bitmap_t bitmap(256, 216, BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(&bitmap, nullptr, 7);
	const rectangle clip = { 0, 239, 0, 215 };
	m->config->video_update(m->primary_screen, &bitmap, &clip);
	for (int y = 0; y < 216; y++)
		for (int x = 240; x < 256; x++)
			ASSERT_EQ(*bitmap_addr16(&bitmap, y, x), 7) << x << "," << y;
	// the left half of the doubled A: bits 5-3 of line 4 (1F) and line 0 (04)
	const uint16_t line4[6] = { 0, 0, 1, 1, 1, 1 };
	for (int x = 234; x < 240; x++)
	{
		EXPECT_EQ(*bitmap_addr16(&bitmap, 4, x), line4[x - 234]) << x;
		EXPECT_EQ(*bitmap_addr16(&bitmap, 0, x), 0) << x;
	}
}

// 41 blinks (attribute 1), 81 underlines blinking (attribute 2): each is
// shown in 32 of 64 frames, together.
TEST(Sapi1Video, BlinkingCellsShowInHalfTheFrames)
{
	sys_machine m("sapi1", sapi1_setup());
	m.run_frames(2);
	sys_poke(m, VIDEO + 0, 0x41);
	sys_poke(m, VIDEO + 1, 0x81);
	int lit = 0;
	for (int frame = 0; frame < 64; frame++)
	{
		m.run_frames(1);
		const sys_picture p = sys_frame(m);
		const bool a = p.at(3, 0) == WHITE, underline = p.at(6, 8) == WHITE;
		EXPECT_EQ(a, underline) << "frame " << frame;
		EXPECT_EQ(p.at(9, 0), WHITE) << "the underlined A itself does not blink";
		EXPECT_EQ(p.at(6, 9), BLACK);
		lit += a;
	}
	EXPECT_EQ(lit, 32);
}

TEST(Sapi1Zps3, SkeletonStartsWithItsBiosChoices)
{
	const struct { const char *bios, *file; } rows[] = {
		{ nullptr, "jpr1a.bin" }, { "jpr1", "jpr1.bin" }, { "pkt1", "pkt1.bin" }, { "1zmod", "jpr1zmod.bin" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.file);
		sys_setup how;
		std::vector<uint8_t> rom(0x800);
		for (size_t i = 0; i < rom.size(); i++)
			rom[i] = uint8_t(i + row.file[3]);
		how.roms[row.file] = rom;
		if (row.bios != nullptr)
			how.options.push_back({ "bios", row.bios });
		sys_machine m("sapizps3", how);
		m.run_frames(5);
		const uint8_t *region = memory_region_base(m, "maincpu");
		ASSERT_NE(region, nullptr);
		EXPECT_TRUE(std::equal(rom.begin(), rom.end(), region));
		EXPECT_EQ(sys_peek(m, 0x0000), 0xff) << "the skeleton maps no memory";
		EXPECT_EQ(sys_frame(m).width, 480);
	}
}

TEST(Sapi1Zps3, RunsHeadless)
{
	temp_dir dir;
	sys_write_rom_set(dir, "sapizps3", { { "jpr1a.bin", sys_assemble(ASM_Z80, "\tjr $\n") } });
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "sapizps3 -rompath . -video none -nothrottle -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << out;
}

TEST(Sapi1Records, ThreeRecordsWithTheirSets)
{
	sys_expect_record("sapi1", "0", 0x200, { "sapi1.rom", "mb2_4.bin", "mb3_1.bin", "MB2 (ANK-1)" });
	sys_expect_record("sapizps2", "sapi1", 0x208, { "36.bin", "37.bin", "mikos5_4.bin", "MIKOS 5" });
	sys_expect_record("sapizps3", "sapi1", 0x208, { "jpr1a.bin", "pkt1.bin", "jpr1zmod.bin",
	                                                "9b3a26ea7c2f2c8a1fb10b51c1c880acc9fd806d" });
}

} // namespace
