// ANTIC and GTIA on the 800XL: display lists in every mode with players,
// missiles and priorities drawn by our program and compared with the
// picture built here, and the display-list, DMA, WSYNC, VCOUNT, DLI and
// collision behaviour seen from the 6502.
#include "systest.h"
#include "atari8os.h"

#include "emu/video/antic.h"
#include "emu/video/gtia.h"
#include "tempdir.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

[[maybe_unused]] uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
[[maybe_unused]] void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
template <size_t N> void poke_bytes(sys_machine &m, offs_t at, const uint8_t (&bytes)[N])
{
	for (size_t i = 0; i < N; i++)
		poke(m, offs_t(at + i), bytes[i]);
}

// Character data at 2000: byte j = (j AND FF) XOR (j >> 8) x 55; screen
// memory at 4000-4FFF: byte j = 3 + 5 j; the display list at 3000.
const char *const fill_memory = R"(
	lda #$00
	sta $f0
	sta $f2
	lda #$20
	sta $f1
	ldx #4
cpage:
	ldy #0
cbyte:
	tya
	eor $f2
	sta ($f0),y
	iny
	bne cbyte
	inc $f1
	lda $f2
	clc
	adc #$55
	sta $f2
	dex
	bne cpage
	lda #$40
	sta $f1
	lda #3
	sta $f2
	ldx #16
spage:
	ldy #0
sbyte:
	lda $f2
	sta ($f0),y
	clc
	adc #5
	sta $f2
	iny
	bne sbyte
	inc $f1
	dex
	bne spage
	ldx #0
dcopy:
	lda dlist,x
	sta $3000,x
	inx
	bne dcopy
)";

uint8_t charset(int j) { return uint8_t((j & 0xff) ^ ((j >> 8) * 0x55)); }
uint8_t screen(int j) { return uint8_t(3 + 5 * j); }

struct colours
{
	uint8_t bk = 0x94, pf[4] = { 0x28, 0x0e, 0x86, 0x46 }, pm[4] = { 0xc8, 0x38, 0x5a, 0xe6 };
};

struct objects
{
	uint8_t graf[4] = { 0xa5, 0x3c, 0x81, 0xf0 }, hpos[4] = { 90, 140, 180, 230 }, size[4] = { 1, 3, 0, 2 };
	uint8_t grafm = 0x1b, hposm[4] = { 60, 70, 120, 200 }, sizem = 1;
};

// The body setting the registers (CHACTL 2 inverts bit-7 characters).
std::string setup_source(uint8_t prior, const colours &c, const objects &o)
{
	std::string s = fill_memory;
	char line[32];
	auto store = [&](unsigned value, const char *reg) {
		char text[64];
		std::snprintf(text, sizeof(text), "\tlda #$%02X\n\tsta ", value & 0xff);
		s += text;
		s += reg;
		s += "\n";
	};
	store(c.bk, "COLBK");
	for (int n = 0; n < 4; n++)
	{
		std::snprintf(line, sizeof(line), "COLPF0+%d", n);
		store(c.pf[n], line);
		std::snprintf(line, sizeof(line), "COLPM0+%d", n);
		store(c.pm[n], line);
		std::snprintf(line, sizeof(line), "GRAFP0+%d", n);
		store(o.graf[n], line);
		std::snprintf(line, sizeof(line), "HPOSP0+%d", n);
		store(o.hpos[n], line);
		std::snprintf(line, sizeof(line), "SIZEP0+%d", n);
		store(o.size[n], line);
		std::snprintf(line, sizeof(line), "HPOSM0+%d", n);
		store(o.hposm[n], line);
	}
	store(o.grafm, "GRAFM");
	store(o.sizem, "SIZEM");
	store(prior, "PRIOR");
	store(0x20, "CHBASE");
	store(0x02, "CHACTL");
	store(0x00, "DLISTL");
	store(0x30, "DLISTH");
	store(0x22, "DMACTL");
	return s;
}

const int heights[16] = { 0, 0, 8, 10, 8, 16, 8, 16, 8, 4, 4, 2, 1, 2, 1, 1 };

std::string dlist_data(const std::vector<int> &modes)
{
	std::string s = "dlist:\n\t.byte $70, $70, $70\n";
	char line[64];
	for (size_t i = 0; i < modes.size(); i++)
	{
		std::snprintf(line, sizeof(line), "\t.byte $%02X, $00, $%02X\n", 0x40 | modes[i], unsigned(0x40 + i));
		s += line;
	}
	return s + "\t.byte $41, $00, $30\n";
}

// The area codes (192) of one scanline of a mode line: row r, its screen
// memory from base.
void mode_codes(int mode, int r, int base, uint8_t *area)
{
	std::memset(area, 0, 192);
	static const uint8_t two[4] = { 0, 1, 2, 4 };
	int k = 16;
	auto put = [&](uint8_t code) { area[k++] = code; };
	const int bytes = (mode == 8) ? 10 : (mode == 6 || mode == 7 || (mode >= 9 && mode <= 12)) ? 20 : 40;
	for (int i = 0; i < bytes; i++)
	{
		const uint8_t c = screen(base + i);
		if (mode >= 2 && mode <= 5)
		{
			int row = (mode == 5) ? r / 2 : r;
			bool nothing = false;
			if (mode == 3)
			{
				nothing = ((c & 0x60) == 0x60) ? r < 2 : r >= 8;
				row = r & 7;
			}
			uint8_t d = nothing ? 0 : charset((c & 0x7f) * 8 + (row & 7));
			if (mode <= 3)
			{
				if (c & 0x80)
					d = uint8_t(~d);
				for (int s = 6; s >= 0; s -= 2)
					put(uint8_t(0x40 + ((d >> s) & 3) * 0x10));
			}
			else
				for (int s = 6; s >= 0; s -= 2)
				{
					const int g = (d >> s) & 3;   // 3: PF2, or PF3 under bit 7
					put(uint8_t(g == 3 ? ((c & 0x80) ? 8 : 4) : g));
				}
		}
		else if (mode == 6 || mode == 7)
		{
			const uint8_t d = charset((c & 0x3f) * 8 + ((mode == 7 ? r / 2 : r) & 7));
			for (int b = 7; b >= 0; b--)
				put(((d >> b) & 1) ? uint8_t(1 << (c >> 6)) : 0);
		}
		else if (mode == 8 || mode == 10)
			for (int s = 6; s >= 0; s -= 2)
				for (int w = 0; w < (mode == 8 ? 4 : 2); w++)
					put(two[(c >> s) & 3]);
		else if (mode == 9 || mode == 11 || mode == 12)
			for (int b = 7; b >= 0; b--)
				put(uint8_t((c >> b) & 1));
		else if (mode == 13 || mode == 14)
			for (int s = 6; s >= 0; s -= 2)
				put(two[(c >> s) & 3]);
		else
			for (int s = 6; s >= 0; s -= 2)
				put(uint8_t(0x80 + ((c >> s) & 3) * 0x10));
	}
}

// The picture our screen gives: display-list lines from scanline 32,
// players and missiles on scanlines 8-247, PRIOR 1 (objects over the
// playfield) or 4 (playfield over objects).
sys_picture screen_picture(const std::vector<int> &modes, uint8_t prior, const colours &c, const objects &o)
{
	std::vector<std::vector<uint8_t>> lines(262, std::vector<uint8_t>(192, 0));
	int line = 32;
	for (size_t i = 0; i < modes.size(); i++)
		for (int r = 0; r < heights[modes[i]]; r++)
			mode_codes(modes[i], r, int(0x100 * i), lines[size_t(line++)].data());
	static const int widths[4] = { 1, 2, 2, 4 };
	for (int l = 8; l < 248; l++)
	{
		uint8_t bits[192] = {};
		for (int n = 0; n < 4; n++)
			for (int b = 0; b < 8; b++)
				if (o.graf[n] & (0x80 >> b))
					for (int w = 0; w < widths[o.size[n]]; w++)
					{
						const int a = o.hpos[n] + b * widths[o.size[n]] + w - 32;
						if (a >= 0 && a < 192)
							bits[a] |= uint8_t(1 << n);
					}
		for (int n = 0; n < 4; n++)
			for (int b = 0; b < 2; b++)
				if (((o.grafm >> (2 * n)) & 3) & (2 >> b))
					for (int w = 0; w < widths[o.sizem]; w++)
					{
						const int a = o.hposm[n] + b * widths[o.sizem] + w - 32;
						if (a >= 0 && a < 192)
							bits[a] |= uint8_t(0x10 << n);
					}
		for (int a = 0; a < 192; a++)
		{
			if (bits[a] == 0)
				continue;
			int n = 0;
			while (!((bits[a] | bits[a] >> 4) & (1 << n)))
				n++;
			uint8_t &d = lines[size_t(l)][size_t(a)];
			const bool playfield = d == 1 || d == 2 || d == 4 || d == 8;
			if (playfield && prior == 4)
				continue;
			if (d >= 0x40 && d < 0xc0) // hi-res pairs over PF2 or the background
				d = uint8_t(0x48 + (d & 0x30) + 2 * n);
			else
				d = uint8_t(0x10 | (1 << n));
		}
	}
	auto lit = [&](uint8_t v) { return uint8_t((v & 0xf0) | (c.pf[1] & 0x0f)); };
	auto pen = [&](uint8_t code, int half) -> uint8_t {
		switch (code)
		{
		case 0x00: return c.bk;
		case 0x01: return c.pf[0];
		case 0x02: return c.pf[1];
		case 0x04: return c.pf[2];
		case 0x08: return c.pf[3];
		case 0x11: return c.pm[0];
		case 0x12: return c.pm[1];
		case 0x14: return c.pm[2];
		case 0x18: return c.pm[3];
		}
		const int g = (code >> 4) & 3;
		if ((code & 0x0f) == 0)
		{
			const uint8_t base = code >= 0x80 ? c.bk : c.pf[2];
			return ((half == 0 ? g & 2 : g & 1) != 0) ? lit(base) : base;
		}
		const uint8_t colour = c.pm[((code & 0x0f) - 8) / 2];
		const bool lit_half = g == 3 || (g == 1 && half == 1) || (g == 2 && half == 0);
		return lit_half ? lit(colour) : colour;
	};
	return sys_computed_picture(336, 225, [&](int x, int y) -> uint32_t {
		const int row = y + 11, scanline = row + 10;
		if (row > 224)
			return atari_palette_rgb(0);
		const int p = x + 24 - 12;
		if (p < 12 || p >= 356)
			return atari_palette_rgb(c.bk);
		const int k = (p - 12) / 2;
		return atari_palette_rgb(pen(lines[size_t(scanline)][size_t(12 + k)], (p - 12) & 1));
	});
}

// final.png of drux a800xl running our screen.
sys_picture drux_screen(const std::vector<int> &modes, uint8_t prior, std::string *out)
{
	const std::vector<uint8_t> os = atari8os::xl_os(setup_source(prior, colours(), objects()), dlist_data(modes));
	if (os.empty())
		return sys_picture();
	temp_dir dir;
	dir.write("a800xl/co61598b.rom", std::string(os.begin(), os.end()));
	dir.write("a800xl/co60302a.rom", std::string(0x2000, '\0'));
	int status = 0;
	*out = sys_drux(dir.path(), "a800xl -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	if (status != 0)
		return sys_picture();
	return sys_png_picture(dir.path() + "/snap/a800xl/final.png");
}

TEST(AnticScreen, EveryModeWithPlayersMissilesAndPriorities)
{
	const struct { std::vector<int> modes; uint8_t prior; } rows[] = {
		{ { 2, 3, 4, 5, 6, 7 }, 0x01 },
		{ { 2, 3, 4, 5, 6, 7 }, 0x04 },
		{ { 8, 9, 10, 11, 12, 13, 14, 15, 8, 9, 10, 11, 12, 13, 14, 15 }, 0x01 },
		{ { 8, 9, 10, 11, 12, 13, 14, 15 }, 0x04 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.prior));
		std::string out;
		const sys_picture got = drux_screen(row.modes, row.prior, &out);
		ASSERT_GT(got.width, 0) << out;
		EXPECT_EQ(sys_picture_difference(got, screen_picture(row.modes, row.prior, colours(), objects())), "");
	}
}

/* ----- ANTIC seen from the 6502 ----- */

std::map<std::string, std::vector<uint8_t>> xl_roms(const std::string &body, const std::string &data = "")
{
	std::map<std::string, std::vector<uint8_t>> roms;
	const std::vector<uint8_t> os = atari8os::xl_os(body, data);
	if (!os.empty())
		roms["co61598b.rom"] = os;
	return roms;
}

#define BOOT_XL(m, body, ...)                                 \
	sys_setup how_;                                           \
	how_.roms = xl_roms(body, ##__VA_ARGS__);                 \
	if (how_.roms.empty())                                    \
		FAIL() << "our 6502 program did not assemble";        \
	sys_machine m("a800xl", how_)

// Runs up to the start of the scanline given (the per-line step done).
bool run_to_line(sys_machine &m, int line)
{
	for (int i = 0; i < 262 * 3 && antic.current_line != line; i++)
		m.run_cycles(57);
	m.run_cycles(20);
	return antic.current_line == line;
}

TEST(AnticDisplayList, PointerWritesWrapsAndScreenFetches)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	// DLISTL and DLISTH recompute the pointer even with the value unchanged
	poke(m, 0xd402, 0xff);
	poke(m, 0xd403, 0x33);
	EXPECT_EQ(antic.dlist_page, 0x3000);
	EXPECT_EQ(antic.dlist_offset, 0x3ff);
	antic.dlist_offset = 0x123;
	poke(m, 0xd403, 0x33);
	EXPECT_EQ(antic.dlist_offset, 0x3ff);
	antic.dlist_offset = 0x123;
	poke(m, 0xd402, 0xff);
	EXPECT_EQ(antic.dlist_offset, 0x3ff);
	// a list running past 33FF goes on at 3000, not 3400
	poke(m, 0x33ff, 0x70);
	poke(m, 0x3000, 0x4d);   // mode 13 from 4FF0
	poke(m, 0x3001, 0xf0);
	poke(m, 0x3002, 0x4f);
	poke(m, 0x3003, 0x41);
	poke(m, 0x3004, 0xff);
	poke(m, 0x3005, 0x33);
	poke(m, 0x3400, 0x0e);
	for (int i = 0; i < 48; i++)
	{
		poke(m, offs_t(0x4ff0 + (i & 15)), uint8_t(0xa0 + i));
		poke(m, offs_t(0x4000 + i), uint8_t(0x10 + i));
		poke(m, offs_t(0x5000 + i), 0xee);
	}
	ASSERT_TRUE(run_to_line(m, 0));
	poke(m, 0xd400, 0x22);
	ASSERT_TRUE(run_to_line(m, 16));
	EXPECT_EQ(antic.instruction, 0x4d) << "fetched from 3000";
	m.run_cycles(114);
	// the screen fetch wraps inside its 4K block: 4FF0-4FFF, then 4000
	const VIDEO &v = antic.line_records[16];
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(v.data[2 + i], peek(m, offs_t(0x4ff0 + i))) << i;
	for (int i = 16; i < 40; i++)
		EXPECT_EQ(v.data[2 + i], peek(m, offs_t(0x4000 + i - 16))) << i;
}

TEST(AnticDisplayList, DmaOffBlanksTheLinesWhilePlayerDmaRuns)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	poke(m, 0xd407, 0x20);            // PMBASE 2000, single-line players at 2400 + n x 100
	for (int line = 0; line < 256; line++)
		poke(m, offs_t(0x2400 + line), uint8_t(line ^ 0x5a));
	std::memset(antic.line + ANTIC_MARGIN, 0x11, ANTIC_AREA);
	poke(m, 0xd400, 0x1a);            // players, single line, no display-list DMA
	ASSERT_TRUE(run_to_line(m, 100));
	m.run_cycles(114);
	EXPECT_EQ(gtia.w.grafp0[0], uint8_t(100 ^ 0x5a));
	for (int i = 0; i < ANTIC_AREA; i++)
		ASSERT_EQ(antic.line[ANTIC_MARGIN + i], 0) << i;
}

TEST(AnticTiming, VcountWsyncAndDli)
{
	// WSYNC on line 250 (VCOUNT 125): the CPU runs again on line 0
	BOOT_XL(m, R"(
w125:
	lda VCOUNT
	cmp #125
	bne w125
	sta WSYNC
	lda VCOUNT
	sta $90
	lda #$30
	sta DLISTH
	lda #$00
	sta DLISTL
	lda #$80
	sta NMIEN
	lda #$22
	sta DMACTL
)", "");
	for (int i = 0; i < 16; i++)
		poke(m, offs_t(0x3000 + i), 0x70);
	poke(m, 0x3010, 0xc1);   // jump and wait, with its DLI
	poke(m, 0x3011, 0x00);
	poke(m, 0x3012, 0x30);
	m.run_frames(4);
	EXPECT_EQ(peek(m, 0x70), 0);
	EXPECT_EQ(peek(m, 0x90), 0) << "WSYNC held the CPU into line 0";
	ASSERT_TRUE(run_to_line(m, 261));
	EXPECT_EQ(peek(m, 0xd40b), 130);
	// one DLI per frame from the jump, whatever lines_left is; the bit dropped
	const uint8_t dlis = peek(m, 0x81);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x81) - dlis, 10);
	EXPECT_EQ(antic.instruction & 0x80, 0);
}

// Cycles the CPU gets in a frame: our counting loop.
int free_cycles(bool screen)
{
	std::string body = std::string(R"(
lines:
	lda VCOUNT
	cmp #100
	bne lines
)") + (screen ? R"(
	lda #$00
	sta DLISTL
	lda #$30
	sta DLISTH
	lda #$22
	sta DMACTL
)" : "") + R"(
count:
	inc $90
	bne count
	inc $91
	jmp count
)";
	sys_setup how;
	how.roms = xl_roms(body);
	if (how.roms.empty())
		return -1;
	sys_machine m("a800xl", how);
	// 3 x 8 blank lines, 24 mode-2 lines from 4000, jump and wait
	const uint8_t list[] = { 0x70, 0x70, 0x70, 0x42, 0x00, 0x40 };
	for (size_t i = 0; i < sizeof(list); i++)
		poke(m, offs_t(0x3000 + i), list[i]);
	for (int i = 0; i < 23; i++)
		poke(m, offs_t(0x3006 + i), 0x02);
	poke(m, 0x301d, 0x41);
	poke(m, 0x301e, 0x00);
	poke(m, 0x301f, 0x30);
	m.run_frames(4);
	const int before = peek(m, 0x90) | peek(m, 0x91) << 8;
	m.run_frames(5);
	const int after = peek(m, 0x90) | peek(m, 0x91) << 8;
	// 256 counts take 255 x 8 + 7 + 8 cycles
	return ((after - before) & 0xffff) * 2055 / 256 / 5;
}

TEST(AnticTiming, TheCpuLosesTheCyclesDmaTakes)
{
	const int off = free_cycles(false), on = free_cycles(true);
	ASSERT_GT(off, 0);
	// no DMA: 248 lines lose the 9 refresh cycles
	EXPECT_NEAR(off, 262 * 114 - 248 * 9, 20);
	// 24 mode lines of 8 scanlines: 40 codes each, their instruction, one LMS
	EXPECT_NEAR(off - on, 24 * 8 * 40 + 24 + 2, 20);
}

/* ----- GTIA ----- */

TEST(Gtia, PositionsCollisionsColoursAndSizes)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	// a wide mode-13 field of PF0 (every code 0x01), player 0 solid
	for (int i = 0; i < 48; i++)
		poke(m, offs_t(0x4000 + i), 0x55);
	const uint8_t list[] = { 0x70, 0x70, 0x70, 0x4d, 0x00, 0x40, 0x0d, 0x0d, 0x41, 0x00, 0x30 };
	for (size_t i = 0; i < sizeof(list); i++)
		poke(m, offs_t(0x3000 + i), list[i]);
	poke(m, 0xd402, 0x00);
	poke(m, 0xd403, 0x30);
	poke(m, 0xd400, 0x23);
	poke(m, 0xd00d, 0xff);
	// clang-format off
	const struct { uint8_t hpos; bool drawn; } rows[] = {
		{ 100, true }, { 223, true }, { 224, false }, { 255, false },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.hpos));
		poke(m, 0xd000, row.hpos);
		poke(m, 0xd01e, 0);                       // HITCLR
		for (int r = 0; r < 16; r++)
			EXPECT_EQ(peek(m, offs_t(0xd000 + r)), 0) << "HITCLR clears register " << r;
		m.run_frames(2);
		EXPECT_EQ(gtia.player[0] != 0, row.drawn);
		EXPECT_EQ(peek(m, 0xd004) != 0, row.drawn) << "P0PF";
	}
	// every collision register set at once, HITCLR clears all 16
	poke(m, 0xd000, 100);
	for (offs_t n = 1; n < 4; n++)
	{
		poke(m, 0xd000 + n, 100);
		poke(m, 0xd00d + n, 0xff);
	}
	poke(m, 0xd011, 0xff);
	for (offs_t n = 0; n < 4; n++)
		poke(m, 0xd004 + n, 100);
	m.run_frames(2);
	for (int r = 0; r < 16; r++)
		EXPECT_NE(peek(m, offs_t(0xd000 + r)), 0) << r;
	poke(m, 0xd01e, 0);
	for (int r = 0; r < 16; r++)
		EXPECT_EQ(peek(m, offs_t(0xd000 + r)), 0) << r;
	// SIZEM keeps bits 0-1 only
	poke(m, 0xd00c, 0xfd);
	EXPECT_EQ(gtia.w.sizem, 1);
	// a new COLPF1 changes the lit half of every hi-res code
	poke(m, 0xd016 + 2, 0x86);   // COLPF2
	poke(m, 0xd012, 0x36);       // COLPM0
	poke(m, 0xd01a, 0x94);       // COLBK
	for (uint8_t lum : { uint8_t(0x0e), uint8_t(0x04) })
	{
		poke(m, 0xd017, lum);
		EXPECT_EQ(antic.lookup[0x50], 0x86 | (0x80 | lum) << 8);
		EXPECT_EQ(antic.lookup[0x70], (0x80 | lum) * 0x101);
		EXPECT_EQ(antic.lookup[0x58], 0x36 | (0x30 | lum) << 8);
		EXPECT_EQ(antic.lookup[0x68], (0x30 | lum) | 0x36 << 8);
		EXPECT_EQ(antic.lookup[0x90], 0x94 | (0x90 | lum) << 8);
	}
}

TEST(Gtia, StateLoadRestoresTheRegistersAndRecomputesTheGraphics)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	const uint8_t values[] = { 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xa0, 1, 2, 3, 0, 1 };
	for (offs_t i = 0; i < sizeof(values); i++)
		poke(m, 0xd000 + i, values[i]);
	for (offs_t n = 0; n < 4; n++)
		poke(m, 0xd00d + n, uint8_t(0x81 << n));
	poke(m, 0xd011, 0x9c);
	poke(m, 0xd01b, 0x11);
	std::map<std::string, std::vector<uint8_t>> saved;
	auto entries = [&]() {
		std::map<std::string, std::vector<uint8_t>> out;
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		for (int i = 0; const char *key = state_get_indexed_entry(m, i, &data, &size, &count); i++)
			if (std::strstr(key, "gtia.") != nullptr)
				out[key].assign(static_cast<uint8_t *>(data), static_cast<uint8_t *>(data) + size * count);
		return out;
	};
	saved = entries();
	ASSERT_GE(saved.size(), 60u);
	const std::vector<uint8_t> players(gtia.player, gtia.player + 4), missiles(gtia.missile, gtia.missile + 4);
	ASSERT_TRUE(save_state(m, "gtia.sta"));
	for (offs_t i = 0; i < 0x1e; i++)
		poke(m, 0xd000 + i, 0xf0);
	m.run_frames(100);
	ASSERT_TRUE(load_state(m, "gtia.sta"));
	EXPECT_EQ(entries(), saved);
	EXPECT_EQ(std::vector<uint8_t>(gtia.player, gtia.player + 4), players) << "recomputed after the load";
	EXPECT_EQ(std::vector<uint8_t>(gtia.missile, gtia.missile + 4), missiles);
}

/* ----- renderers ----- */

// A display list at 3000 over screen memory at 4000 and 4100 (64 bytes
// each, screen(i) and screen(0x100 + i)), the characters chars(i) at 2000.
template <size_t N, class Screen, class Chars>
void character_screen(sys_machine &m, const uint8_t (&list)[N], Screen screen, Chars chars, uint8_t chactl,
                      uint8_t dmactl)
{
	poke_bytes(m, 0x3000, list);
	for (int i = 0; i < 64; i++)
	{
		poke(m, offs_t(0x4000 + i), screen(i));
		poke(m, offs_t(0x4100 + i), screen(0x100 + i));
	}
	for (int i = 0; i < 0x400; i++)
		poke(m, offs_t(0x2000 + i), chars(i));
	poke(m, 0xd409, 0x20);
	poke(m, 0xd401, chactl);
	poke(m, 0xd402, 0x00);
	poke(m, 0xd403, 0x30);
	poke(m, 0xd400, dmactl);
}

TEST(AnticRenderer, BlankCharactersLastLineAndScrolledWidth)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	const uint8_t list[] = { 0x70, 0x70, 0x70, 0x42, 0x00, 0x40, 0x52, 0x00, 0x41, 0x41, 0x00, 0x30 };
	// inverse characters at 4000, CHACTL bit 0 (inverse characters blank), a narrow field
	character_screen(
		m, list, [](int i) { return uint8_t(i < 0x100 ? 0x81 + (i & 1) : 0x10 + (i & 0xff)); },
		[](int) { return uint8_t(0xff); }, 0x01, 0x21);
	ASSERT_TRUE(run_to_line(m, 33));
	// mode 2, bit 7 with CHACTL bit 0: background pairs only
	for (int i = 32; i < 160; i++)
		ASSERT_EQ(antic.line[ANTIC_MARGIN + i], 0x40) << i;
	// the HSCROL line of a narrow field fetches 40 bytes (normal width)
	ASSERT_TRUE(run_to_line(m, 41));
	const VIDEO &v = antic.line_records[40];
	for (int i = 0; i < 40; i++)
		EXPECT_EQ(v.data[2 + i], 0xff) << i;
	EXPECT_EQ(v.data[2 + 40], 0) << "no 41st byte";
	EXPECT_EQ(antic.renderer_width, 2) << "one size wider";
	// the line after the last one: counter back to 0, a frame counted
	ASSERT_TRUE(run_to_line(m, 261));
	const uint32_t frame = antic.frame;
	m.run_cycles(114);
	EXPECT_EQ(antic.current_line, 0);
	EXPECT_EQ(antic.frame, frame + 1);
}

// Rows 4-5 keep the colour half with the data byte, rows 6-7 the
// playfield's table with it.
TEST(AnticRenderer, CharacterSlotsIndexTheirExpansion)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	const uint8_t list[] = { 0x70, 0x70, 0x70, 0x44, 0x00, 0x40, 0x46, 0x00, 0x41, 0x41, 0x00, 0x30 };
	character_screen(
		m, list, [](int i) { return uint8_t(i < 0x100 ? i * 5 : (i & 0xff) * 7 + 0x40); },
		[](int i) { return uint8_t(i ^ 0x5a); }, 0x00, 0x22);
	ASSERT_TRUE(run_to_line(m, 33));
	const VIDEO &four = antic.line_records[32];
	for (int i = 0; i < 40; i++)
	{
		const uint8_t c = uint8_t(i * 5), data = uint8_t(((c & 0x7f) * 8) ^ 0x5a);
		EXPECT_EQ(four.data[2 + i], (c & 0x80) * 2 + data) << i;
	}
	ASSERT_TRUE(run_to_line(m, 41));
	const VIDEO &six = antic.line_records[40];
	for (int i = 0; i < 20; i++)
	{
		const uint8_t c = uint8_t(i * 7 + 0x40), data = uint8_t(((c & 0x3f) * 8) ^ 0x5a);
		EXPECT_EQ(six.data[2 + i], (c >> 6) * 512 + data * 2) << i;
	}
}

// The delayed graphics follow the current ones on the lines GTIA draws
// (8 on), never on the first eight.
TEST(Gtia, DelayedGraphicsCopiedOnDrawnLinesOnly)
{
	BOOT_XL(m, "");
	m.run_frames(2);
	// clang-format off
	const struct { int line; bool copied; } rows[] = {
		{ 0, false }, { 7, false }, { 8, true }, { 200, true },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.line);
		atari_gtia_w(m.program(), 0x0d, 0x11);
		atari_gtia_w(m.program(), 0x11, 0x22);
		gtia_draw_line(100);
		atari_gtia_w(m.program(), 0x0d, 0xa5);
		atari_gtia_w(m.program(), 0x11, 0x5a);
		gtia_draw_line(row.line);
		EXPECT_EQ(gtia.w.grafp0[1], row.copied ? 0xa5 : 0x11);
		EXPECT_EQ(gtia.w.grafm[1], row.copied ? 0x5a : 0x22);
	}
}

} // namespace
