// The 2600's picture: a cartridge of ours places the five objects by HMOVE in
// vertical blank, then draws bands of lines with the playfield, players,
// missiles and ball in both priorities and in score mode, and shows the
// collision latches as playfield on the last band. The picture drux writes
// must equal the one the test builds from the same band table.
#include "systest.h"
#include "tempdir.h"
#include "testmachine.h"

#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/video/tia.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Registers of the band table, by TIA offset.
enum : uint8_t
{
	NUSIZ0 = 0x04, NUSIZ1 = 0x05, COLUP0 = 0x06, COLUP1 = 0x07, COLUPF = 0x08, COLUBK = 0x09, CTRLPF = 0x0A,
	REFP0 = 0x0B, REFP1 = 0x0C, PF0 = 0x0D, PF1 = 0x0E, PF2 = 0x0F, GRP0 = 0x1B, GRP1 = 0x1C, ENAM0 = 0x1D,
	ENAM1 = 0x1E, ENABL = 0x1F
};
constexpr uint8_t band_registers[] = { NUSIZ0, NUSIZ1, COLUP0, COLUP1, COLUPF, COLUBK, CTRLPF, REFP0, REFP1,
	                                   PF0, PF1, PF2, GRP0, GRP1, ENAM0, ENAM1, ENABL };

// Object positions after the HMOVE lines: players start at 3, missiles and
// the ball at 2, each HMOVE moves 8 to the right while its motion is 0x80.
constexpr int P0_STEPS = 5, P1_STEPS = 9, M0_STEPS = 6, M1_STEPS = 12, BL_STEPS = 15;
constexpr int POS_P0 = 3 + 8 * P0_STEPS, POS_P1 = 3 + 8 * P1_STEPS, POS_M0 = 2 + 8 * M0_STEPS,
              POS_M1 = 2 + 8 * M1_STEPS, POS_BL = 2 + 8 * BL_STEPS;

struct band
{
	int lines;
	uint8_t regs[64];
};

band make_band(int lines, std::initializer_list<std::pair<uint8_t, uint8_t>> values)
{
	band b{ lines, {} };
	for (const auto &v : values)
		b.regs[v.first] = v.second;
	return b;
}

// Each band is two black lines (VBLANK on while its registers change), then
// its lines. The last band shows CXM0P .. CXPPMM, one a line, as PF1.
std::vector<band> band_table()
{
	return {
		make_band(12, { { COLUBK, 0x84 }, { COLUPF, 0x1E }, { PF0, 0xA0 }, { PF1, 0x5A }, { PF2, 0xC3 } }),
		make_band(12, { { COLUBK, 0x84 }, { COLUPF, 0x1E }, { PF0, 0xA0 }, { PF1, 0x5A }, { PF2, 0xC3 },
		                { CTRLPF, 0x01 } }),
		make_band(12, { { COLUBK, 0x02 }, { COLUP0, 0x46 }, { COLUP1, 0xC8 }, { GRP0, 0xF1 }, { GRP1, 0x3D },
		                { NUSIZ1, 0x01 }, { REFP1, 0x08 } }),
		make_band(12, { { COLUBK, 0x02 }, { COLUP0, 0x46 }, { COLUP1, 0xC8 }, { COLUPF, 0x9A }, { GRP0, 0x81 }, { GRP1, 0x80 },
		                { NUSIZ0, 0x07 }, { NUSIZ1, 0x26 }, { ENAM0, 2 }, { ENAM1, 2 }, { ENABL, 2 },
		                { CTRLPF, 0x20 } }),
		// players, a missile and the ball over the playfield, in front of it
		make_band(12, { { COLUBK, 0x00 }, { COLUP0, 0x46 }, { COLUP1, 0xC8 }, { COLUPF, 0x1E }, { PF1, 0xFF },
		                { PF2, 0xFF }, { GRP0, 0xFF }, { GRP1, 0xFF }, { ENAM0, 2 }, { ENAM1, 2 }, { ENABL, 2 },
		                { NUSIZ0, 0x30 }, { CTRLPF, 0x10 } }),
		// and behind it
		make_band(12, { { COLUBK, 0x00 }, { COLUP0, 0x46 }, { COLUP1, 0xC8 }, { COLUPF, 0x1E }, { PF1, 0xFF },
		                { PF2, 0xFF }, { GRP0, 0xFF }, { GRP1, 0xFF }, { ENAM0, 2 }, { ENAM1, 2 }, { ENABL, 2 },
		                { NUSIZ0, 0x30 }, { CTRLPF, 0x14 } }),
		// score mode: the halves in the players' colours
		make_band(12, { { COLUBK, 0x00 }, { COLUP0, 0x46 }, { COLUP1, 0xC8 }, { COLUPF, 0x1E }, { PF0, 0x30 },
		                { PF1, 0x81 }, { PF2, 0x18 }, { CTRLPF, 0x02 } }),
		make_band(8, { { COLUBK, 0x00 }, { COLUPF, 0x0E } }),
		make_band(20, { { COLUBK, 0x00 } }),
	};
}

constexpr int FIRST_VISIBLE_LINE = 40;   // after 3 lines of VSYNC and 37 of VBLANK

// The cartridge: a 4 KB image at F000.
std::string cartridge_source(const std::vector<band> &bands)
{
	auto hex = [](int v) {
		char t[8];
		std::snprintf(t, sizeof(t), "$%02x", v & 0xFF);
		return std::string(t);
	};
	std::string s = "        .setcpu \"6502\"\n        .org $f000\n"
	                "start:  sei\n        cld\n        ldx #$ff\n        txs\n        lda #0\n"
	                "clear:  sta $00,x\n        dex\n        bne clear\n"
	                "frame:  lda #2\n        sta $02\n        sta $00\n        sta $01\n"
	                "        sta $02\n        sta $02\n        sta $02\n        lda #0\n        sta $00\n";
	// line 3: every object to the left edge, motions 8 to the right, latches cleared
	s += "        sta $10\n        sta $11\n        sta $12\n        sta $13\n        sta $14\n        sta $2c\n"
	     "        lda #$80\n        sta $20\n        sta $21\n        sta $22\n        sta $23\n        sta $24\n";
	int line = 3;
	const int stops[5] = { P0_STEPS, P1_STEPS, M0_STEPS, M1_STEPS, BL_STEPS };
	for (int step = 1; step <= BL_STEPS; step++)
	{
		s += "        sta $02\n        sta $2a\n";
		line++;
		s += "        nop\n        nop\n        nop\n        nop\n        nop\n        nop\n        nop\n        nop\n";
		s += "        lda #0\n";
		for (int o = 0; o < 5; o++)
			if (stops[o] == step)
				s += "        sta " + hex(0x20 + o) + "\n";
		s += "        lda #$80\n";
	}
	for (; line < FIRST_VISIBLE_LINE - 1; line++)
		s += "        sta $02\n";
	int id = 0;
	for (size_t b = 0; b < bands.size(); b++)
	{
		// the black lines: VBLANK on before pixel 0, the registers (past the line's
		// end), VBLANK off at the start of the line after
		s += "        sta $02\n        lda #2\n        sta $01\n";
		for (uint8_t reg : band_registers)
			s += "        lda #" + hex(bands[b].regs[reg]) + "\n        sta " + hex(reg) + "\n";
		s += "        sta $02\n        lda #0\n        sta $01\n";
		if (b + 2 == bands.size())
		{
			for (int k = 0; k < 8; k++)
			{
				if (k > 0)
					s += "        sta $02\n";
				s += "        lda " + hex(k) + "\n        and #$c0\n        sta $0e\n";
			}
		}
		else
		{
			s += "        ldx #" + std::to_string(bands[b].lines - 1) + "\n";
			s += "band" + std::to_string(id) + ":\n        sta $02\n        dex\n        bne band" + std::to_string(id) +
			     "\n";
		}
		id++;
	}
	s += "        sta $02\n        lda #2\n        sta $01\n        ldx #20\nover:   sta $02\n        dex\n"
	     "        bne over\n        jmp frame\n"
	     "        .res $fffc - *, $ff\n        .word start, start\n";
	return s;
}

// The picture's model: palette indices of the visible part of a line.
struct line_model
{
	uint8_t pixels[160];
	int objects[160];   // bits: 1 playfield, 2 P0, 4 P1, 8 M0, 16 M1, 32 BL
};

const int copy_offsets[8][3] = { { 0, -1, -1 }, { 0, 16, -1 }, { 0, 32, -1 }, { 0, 16, 32 },
	                             { 0, 64, -1 }, { 0, -1, -1 }, { 0, 32, 64 }, { 0, -1, -1 } };

void draw_line(const uint8_t *r, line_model &m)
{
	for (int x = 0; x < 160; x++)
	{
		m.objects[x] = 0;
		m.pixels[x] = r[COLUBK] >> 1;
	}
	auto put = [&m](int x, int bit) { m.objects[((x % 160) + 160) % 160] |= bit; };
	// playfield: PF0 4-7, PF1 7-0, PF2 0-7, 4 pixels a bit
	bool pf[20];
	for (int i = 0; i < 4; i++)
		pf[i] = r[PF0] >> (4 + i) & 1;
	for (int i = 0; i < 8; i++)
		pf[4 + i] = r[PF1] >> (7 - i) & 1;
	for (int i = 0; i < 8; i++)
		pf[12 + i] = r[PF2] >> i & 1;
	for (int x = 0; x < 160; x++)
	{
		const int k = x < 80 ? x / 4 : ((r[CTRLPF] & 1) ? 19 - (x - 80) / 4 : (x - 80) / 4);
		if (pf[k])
			put(x, 1);
	}
	for (int n = 0; n < 2; n++)
	{
		const uint8_t nusiz = r[n == 0 ? NUSIZ0 : NUSIZ1];
		const uint8_t grp = r[n == 0 ? GRP0 : GRP1];
		const bool reflect = r[n == 0 ? REFP0 : REFP1] & 8;
		const int pos = n == 0 ? POS_P0 : POS_P1;
		const int width = (nusiz & 7) == 5 ? 2 : (nusiz & 7) == 7 ? 4 : 1;
		for (int copy : copy_offsets[nusiz & 7])
		{
			if (copy < 0)
				continue;
			for (int i = 0; i < 8 * width; i++)
			{
				const int bit = i / width;
				if (grp >> (reflect ? bit : 7 - bit) & 1)
					put(pos + (width > 1 ? 1 : 0) + copy + i, n == 0 ? 2 : 4);
			}
		}
		if (r[n == 0 ? ENAM0 : ENAM1] & 2)
		{
			const int w = 1 << ((nusiz >> 4) & 3);
			for (int copy : copy_offsets[nusiz & 7])
				if (copy >= 0)
					for (int i = 0; i < w; i++)
						put((n == 0 ? POS_M0 : POS_M1) + copy + i, n == 0 ? 8 : 16);
		}
	}
	if (r[ENABL] & 2)
		for (int i = 0; i < 1 << ((r[CTRLPF] >> 4) & 3); i++)
			put(POS_BL + i, 32);
	// lowest priority first
	const bool score = (r[CTRLPF] & 6) == 2;
	struct layer { int bit; int colour; };
	const layer pf_left = { 1, score ? r[COLUP0] : r[COLUPF] }, pf_right = { 1, score ? r[COLUP1] : r[COLUPF] };
	const layer ball = { 32, r[COLUPF] }, p1 = { 4, r[COLUP1] }, m1 = { 16, r[COLUP1] }, p0 = { 2, r[COLUP0] },
	            m0 = { 8, r[COLUP0] };
	for (int x = 0; x < 160; x++)
	{
		const layer pfl = x < 80 ? pf_left : pf_right;
		const std::vector<layer> order = (r[CTRLPF] & 4) ? std::vector<layer>{ p1, m1, p0, m0, pfl, ball }
		                                                 : std::vector<layer>{ pfl, ball, p1, m1, p0, m0 };
		for (const layer &l : order)
			if (m.objects[x] & l.bit)
				m.pixels[x] = uint8_t(l.colour >> 1);
	}
}

// The collision latches the object pairs of a line set.
void collide(const line_model &m, uint8_t latches[8])
{
	const struct { int a, b, reg, bit; } pairs[] = {
		{ 8, 4, 0, 7 }, { 8, 2, 0, 6 }, { 16, 2, 1, 7 }, { 16, 4, 1, 6 }, { 2, 1, 2, 7 }, { 2, 32, 2, 6 },
		{ 4, 1, 3, 7 }, { 4, 32, 3, 6 }, { 8, 1, 4, 7 }, { 8, 32, 4, 6 }, { 16, 1, 5, 7 }, { 16, 32, 5, 6 },
		{ 32, 1, 6, 7 }, { 2, 4, 7, 7 }, { 8, 16, 7, 6 },
	};
	for (int x = 0; x < 160; x++)
		for (const auto &p : pairs)
			if ((m.objects[x] & p.a) && (m.objects[x] & p.b))
				latches[p.reg] |= uint8_t(1 << p.bit);
}

// Frame line -> the 160 visible pixels as palette indices (a black line: 0).
std::vector<std::vector<uint8_t>> picture_model(const std::vector<band> &bands, uint8_t latches[8])
{
	std::vector<std::vector<uint8_t>> lines(262, std::vector<uint8_t>(160, 0));
	int y = FIRST_VISIBLE_LINE;
	for (size_t b = 0; b < bands.size(); b++)
	{
		y += 2;   // the black lines: the 17 writes spill into a second
		for (int k = 0; k < bands[b].lines; k++, y++)
		{
			uint8_t regs[64];
			std::copy(std::begin(bands[b].regs), std::end(bands[b].regs), regs);
			if (b + 2 == bands.size())
				regs[PF1] = latches[k] & 0xC0;
			line_model m;
			draw_line(regs, m);
			collide(m, latches);
			lines[size_t(y)].assign(m.pixels, m.pixels + 160);
		}
	}
	return lines;
}

MCONFIG_START(palette_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(228, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 227, 0, 261)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(TIA_PALETTE_LENGTH)
MCONFIG_END

TEST(a2600_tia, ObjectsPrioritiesAndCollisionsGiveTheBuiltPicture)
{
	const std::vector<band> bands = band_table();
	const std::vector<uint8_t> image = sys_assemble(ASM_6502, cartridge_source(bands), 0xf000);
	ASSERT_EQ(image.size(), 4096u);
	temp_dir dir;
	std::ofstream(dir.path() + "/pic.bin", std::ios::binary)
		.write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "a2600 -cart pic.bin -video none -nothrottle -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << out;
	const sys_picture got = sys_png_picture(dir.path() + "/snap/a2600/final.png");
	ASSERT_EQ(got.width, 176);

	uint8_t latches[8] = {};
	const std::vector<std::vector<uint8_t>> lines = picture_model(bands, latches);
	// the pairs the bands must have made
	EXPECT_EQ(latches[6], 0x80) << "ball and playfield";
	EXPECT_EQ(latches[7] & 0x80, 0x80) << "the players";
	EXPECT_EQ(latches[2] & 0x80, 0x80) << "player 0 and playfield";

	test_machine palette_machine(palette_config);
	palette_machine.start_with_streams_and_screens();
	tia_palette_ntsc_init(palette_machine, nullptr);
	const palette_obj *palette = palette_machine->palette;
	// the visible area of the screen starts at column 26, line 24; pixel 0 is column 34
	const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) {
		const int px = x + 26 - TIA_LEFT_COLUMN, line = y + 24;
		const uint8_t index = px >= 0 && px < 160 ? lines[size_t(line)][size_t(px)] : 0;
		return palette_get_entry_color(palette, index);
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

} // namespace
