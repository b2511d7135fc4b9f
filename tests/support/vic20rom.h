// vic20rom.h - stand-in ROMs of the VIC-20 tests and benchmark, for ca65:
// a KERNAL (E000-FFFF) that sets up the 6560 with a 22 x 23 text screen at
// 1E00 (colours at 9600, characters from 8000), fills it, starts a voice
// and reports through the status byte at 0070 (0x80 with DE B0 61 behind
// it while running, 0 when done); a character ROM of 8 x 8 glyphs the test
// computes; and an idle DOS for the 1540.
#pragma once

#include "assembler.h"
#include "status6502.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vic20rom {

// The screen the KERNAL draws: position, size, colours and cell contents.
constexpr int XPOS = 5 * 4, YPOS = 25 * 2, COLUMNS = 22, ROWS = 23;
constexpr int BACKGROUND = 1, BORDER = 3;
inline int cell_code(int i) { return i & 0x3f; }
inline int cell_colour(int i) { return i & 7; }

// Row r of glyph c.
inline uint8_t glyph_row(int c, int r) { return uint8_t((c * 37 + r * 11) ^ (r << 5) ^ (c >> 2)); }

inline std::vector<uint8_t> chargen()
{
	std::vector<uint8_t> rom(0x1000);
	for (int c = 0; c < 512; c++)
		for (int r = 0; r < 8; r++)
			rom[size_t(c * 8 + r)] = glyph_row(c, r);
	return rom;
}

// The KERNAL with a voice register (10-12) and its value, and code run
// before the status is done, about 1.3 s after the start.
inline std::string kernal_source(int voice_reg, uint8_t voice, const std::string &extra = "")
{
	char sound[160];
	std::snprintf(sound, sizeof(sound), "\tlda #$0f\n\tsta $900e\n\tlda #$%02x\n\tsta $%04x\n", voice,
	              0x9000 + voice_reg);
	return status6502_kernal_start + R"(
	ldx #0
regs:
	lda vic,x
	sta $9000,x
	inx
	cpx #6
	bne regs
	lda #$1b
	sta $900f
	; the cells: code i AND 3F, colour i AND 7, for i = 0..505
	lda #$00
	sta $20
	sta $22
	lda #$1e
	sta $21
	lda #$96
	sta $23
	ldx #0
	ldy #0
fill:
	txa
	and #$3f
	sta ($20),y
	txa
	and #$07
	sta ($22),y
	inx
	iny
	bne next
	inc $21
	inc $23
next:
	cpx #<506
	bne fill
	lda $21
	cmp #$1f
	bne fill
)" + sound + extra + status6502_done_after(4) + R"(
vic:
	.byte $05, $19, $96, $2e, $00, $f0
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

// The 1540's DOS: interrupts off, a loop.
inline std::vector<uint8_t> idle_dos()
{
	std::vector<uint8_t> uab5(0x2000, 0xea);
	const uint8_t loop[] = { 0x78, 0x4c, 0x01, 0xe0 };   // sei; jmp e001
	std::copy(loop, loop + sizeof(loop), uab5.begin());
	for (size_t v = 0x1ffa; v < 0x2000; v += 2)
	{
		uab5[v] = 0x00;
		uab5[v + 1] = 0xe0;
	}
	return uab5;
}

// The files of the vic20 set and the 1540's with the KERNAL's bytes (BASIC
// and the DOS's first half zero).
inline std::map<std::string, std::vector<uint8_t>> roms(const std::vector<uint8_t> &kernal)
{
	return { { "901460-03.ud7", chargen() },
		     { "901486-01.ue11", std::vector<uint8_t>(0x2000, 0) },
		     { "901486-06.ue12", kernal },
		     { "325302-01.uab4", std::vector<uint8_t>(0x2000, 0) },
		     { "325303-01.uab5", idle_dos() } };
}

// The same files by their place in a ROM path ("vic20/...", "c1540/...").
inline std::map<std::string, std::vector<uint8_t>> rom_path(const std::vector<uint8_t> &kernal)
{
	std::map<std::string, std::vector<uint8_t>> files;
	for (const auto &file : roms(kernal))
		files[(file.first.compare(0, 6, "325302") == 0 || file.first.compare(0, 6, "325303") == 0 ? "c1540/"
		                                                                                          : "vic20/") +
		      file.first] = file.second;
	return files;
}

} // namespace vic20rom
