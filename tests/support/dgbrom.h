// dgbrom.h - ROMs of ours for the Dragon Beta and the Pecom 64.
//
// Dragon Beta ("beta_bt.rom", 16 KB; the code at E000, ROM offset 0x2000,
// the reset vector at ROM 0x3FFE): assembled at test time with the 6809
// test emitter. It puts its status block at 6000 (0x80 running, DE B0 61
// behind it; sysrun -status 6000), fills 0700-0FFF with character 'A' and
// attribute 0x7C, programs the 6845 from its table, selects character mode
// in low resolution through pia_2 port B, selects drive 0 in single
// density through pia_1 port A, reads sector 1 of track 0 through the
// WD2797 into 6100 (polling DRQ), stores the end pointer at 6004 and the
// controller's status at 6006, clears
// the status byte and idles, counting at 6008. "betachar.rom" holds one glyph, for 'A'. At F000 (ROM 0x3000) stand two OS-9
// system-call instructions for the disassembly.
//
// Pecom 64 ("pecom64-1.bin", 16 KB at 8000, seen at 0000 from reset):
// hand-encoded for the CDP1802, each line with the text our disassembler
// gives for it. From 0000 it moves its PC to R3 in the ROM at 8007, writes
// 2 to port 1 (RAM at 0000, the CDP1869's memories at F000-FFFF), clears
// the page memory, puts characters 1 and 2 (the second with its colour
// bit) at page positions 0 and 1, writes eight rows of characters 0, 1 and
// 2 through the page-address register, selects 8 lines a character at full
// vertical, starts a tone (amplitude 15, range 0, divisor 4), shows 40
// columns on background 1, stores 0x55 at 4000 and loops reading keyboard
// line 10 into 7CD4 (INP 3 with R(X) on that line's address).
#pragma once

#include "handcode.h"
#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dgbrom {

/* ----- Dragon Beta ----- */

constexpr uint16_t STATUS = 0x6000, SECTOR_END = 0x6004, FDC_STATUS = 0x6006, SECTOR = 0x6100;
constexpr uint16_t TEXT_START = 0x0700, TEXT_END = 0x1000;
constexpr uint8_t TEXT_CHAR = 'A', TEXT_ATTRIBUTE = 0x7c;   // underline row inverted, colour 7 on 4
constexpr int SECTOR_READ = 1, SECTOR_BYTES = 256;
constexpr uint16_t OS9_CALLS = 0xf000;   // two system-call instructions, never run
// R0-R15: 64 characters a line, 40 shown; 31 rows of 10 lines and 2 more,
// 25 shown; start address 0x0400 (RAM 0800), cursor far away.
inline const std::vector<uint8_t> crtc_registers = { 63, 40, 48, 0x34, 30, 2, 25, 27, 0, 9, 0x20, 0, 0x04, 0x00, 0x3f, 0xff };
// The glyph of 'A', rows 0-9.
inline const std::vector<uint8_t> glyph = { 0x18, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x00, 0x00 };

inline m6809_asm beta_program()
{
	m6809_asm a(0xe000);
	const auto put = [&a](std::initializer_list<const char *> lines) {
		for (const char *l : lines)
			a.line("", l);
	};
	a.line("reset", "LDS  #$6F00");
	put({ "LDA  #$80", "STA  $6000", "LDD  #$DEB0", "STD  $6001", "LDA  #$61", "STA  $6003" });
	put({ "LDX  #$0700", "LDD  #$417C" });
	a.line("fill", "STD  ,X++");
	put({ "CMPX #$1000", "BNE  fill", "LDX  #crtc", "CLRB" });
	a.line("crtl", "STB  $FC80");
	put({ "LDA  ,X+", "STA  $FC81", "INCB", "CMPB #16", "BNE  crtl" });
	// pia_2 port B: character mode, low resolution
	put({ "CLR  $FCC3", "LDA  #$FF", "STA  $FCC2", "LDA  #$04", "STA  $FCC3", "LDA  #$08", "STA  $FCC2" });
	// pia_1 port A: drive 0, single density (a byte every 32 cycles of
	// the 6809E; the polling loop takes 24)
	put({ "CLR  $FC25", "LDA  #$FF", "STA  $FC24", "LDA  #$04", "STA  $FC25", "LDA  #$43", "STA  $FC24" });
	put({ "LDA  #$01", "STA  $FCE2", "LDX  #$6100", "LDA  #$80", "STA  $FCE0" });
	a.line("wait", "LDA  $FCE0");
	put({ "BITA #$02", "BNE  take", "BITA #$01", "BNE  wait", "BRA  done" });
	a.line("take", "LDA  $FCE3");
	put({ "STA  ,X+", "BRA  wait" });
	a.line("done", "STX  $6004");
	put({ "LDA  $FCE0", "STA  $6006", "CLR  $6000" });
	a.line("idle", "INC  $6008");
	put({ "BRA  idle" });
	a.bytes("crtc", crtc_registers);
	a.finish();
	return a;
}

// The boot ROM and the character ROM.
inline std::map<std::string, std::vector<uint8_t>> beta_roms()
{
	std::vector<uint8_t> boot(0x4000, 0xff);
	const m6809_asm program = beta_program();
	std::copy(program.code().begin(), program.code().end(), boot.begin() + 0x2000);
	const uint8_t os9_calls[] = { 0x10, 0x3f, 0x01, 0x10, 0x3f, 0x20 };   // F$Load, then no call
	std::copy(os9_calls, os9_calls + sizeof(os9_calls), boot.begin() + (OS9_CALLS - 0xc000));
	boot[0x3ffe] = 0xe0;
	boot[0x3fff] = 0x00;
	std::vector<uint8_t> chars(0x2000, 0x00);
	std::copy(glyph.begin(), glyph.end(), chars.begin() + TEXT_CHAR * 16);
	return { { "beta_bt.rom", boot }, { "betachar.rom", chars } };
}

/* ----- Pecom 64 ----- */

// clang-format off
inline const std::vector<hand_line> pecom_program = {
	{ 0x0000, { 0xf8, 0x80 }, "LDI  #80" },
	{ 0x0002, { 0xb3 }, "PHI  R3" },
	{ 0x0003, { 0xf8, 0x07 }, "LDI  #07" },
	{ 0x0005, { 0xa3 }, "PLO  R3" },
	{ 0x0006, { 0xd3 }, "SEP  R3" },
	{ 0x8007, { 0xf8, 0x90 }, "LDI  #90" },
	{ 0x8009, { 0xb8 }, "PHI  R8" },
	{ 0x800a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x800c, { 0xa8 }, "PLO  R8" },
	{ 0x800d, { 0xe8 }, "SEX  R8" },
	{ 0x800e, { 0x61 }, "OUT  1" },
	{ 0x800f, { 0xf8, 0x40 }, "LDI  #40" },
	{ 0x8011, { 0xb2 }, "PHI  R2" },
	{ 0x8012, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x8014, { 0xa2 }, "PLO  R2" },
	{ 0x8015, { 0xf8, 0xf8 }, "LDI  #f8" },
	{ 0x8017, { 0xb7 }, "PHI  R7" },
	{ 0x8018, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x801a, { 0xa7 }, "PLO  R7" },
	{ 0x801b, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x801d, { 0x57 }, "STR  R7" },
	{ 0x801e, { 0x17 }, "INC  R7" },
	{ 0x801f, { 0x97 }, "GHI  R7" },
	{ 0x8020, { 0xfb, 0xfc }, "XRI  #fc" },
	{ 0x8022, { 0x3a, 0x1b }, "BNZ  801b" },
	{ 0x8024, { 0xf8, 0xf8 }, "LDI  #f8" },
	{ 0x8026, { 0xb7 }, "PHI  R7" },
	{ 0x8027, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x8029, { 0xa7 }, "PLO  R7" },
	{ 0x802a, { 0xf8, 0x01 }, "LDI  #01" },
	{ 0x802c, { 0x57 }, "STR  R7" },
	{ 0x802d, { 0x17 }, "INC  R7" },
	{ 0x802e, { 0xf8, 0x82 }, "LDI  #82" },
	{ 0x8030, { 0x57 }, "STR  R7" },
	{ 0x8031, { 0xf8, 0x91 }, "LDI  #91" },
	{ 0x8033, { 0xb4 }, "PHI  R4" },
	{ 0x8034, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x8036, { 0xa4 }, "PLO  R4" },
	{ 0x8037, { 0xf8, 0x03 }, "LDI  #03" },
	{ 0x8039, { 0xa6 }, "PLO  R6" },
	{ 0x803a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x803c, { 0xb8 }, "PHI  R8" },
	{ 0x803d, { 0xf8, 0x89 }, "LDI  #89" },
	{ 0x803f, { 0xa8 }, "PLO  R8" },
	{ 0x8040, { 0x65 }, "OUT  5" },
	{ 0x8041, { 0x44 }, "LDA  R4" },
	{ 0x8042, { 0xa8 }, "PLO  R8" },
	{ 0x8043, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x8045, { 0xb8 }, "PHI  R8" },
	{ 0x8046, { 0x66 }, "OUT  6" },
	{ 0x8047, { 0xf8, 0xf0 }, "LDI  #f0" },
	{ 0x8049, { 0xb7 }, "PHI  R7" },
	{ 0x804a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x804c, { 0xa7 }, "PLO  R7" },
	{ 0x804d, { 0x44 }, "LDA  R4" },
	{ 0x804e, { 0x57 }, "STR  R7" },
	{ 0x804f, { 0x17 }, "INC  R7" },
	{ 0x8050, { 0x87 }, "GLO  R7" },
	{ 0x8051, { 0xfb, 0x08 }, "XRI  #08" },
	{ 0x8053, { 0x3a, 0x4d }, "BNZ  804d" },
	{ 0x8055, { 0x26 }, "DEC  R6" },
	{ 0x8056, { 0x86 }, "GLO  R6" },
	{ 0x8057, { 0x3a, 0x3a }, "BNZ  803a" },
	{ 0x8059, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x805b, { 0xb8 }, "PHI  R8" },
	{ 0x805c, { 0xf8, 0x88 }, "LDI  #88" },
	{ 0x805e, { 0xa8 }, "PLO  R8" },
	{ 0x805f, { 0x65 }, "OUT  5" },
	{ 0x8060, { 0xf8, 0x04 }, "LDI  #04" },
	{ 0x8062, { 0xb8 }, "PHI  R8" },
	{ 0x8063, { 0xf8, 0x0f }, "LDI  #0f" },
	{ 0x8065, { 0xa8 }, "PLO  R8" },
	{ 0x8066, { 0x64 }, "OUT  4" },
	{ 0x8067, { 0xf8, 0x92 }, "LDI  #92" },
	{ 0x8069, { 0xb8 }, "PHI  R8" },
	{ 0x806a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x806c, { 0xa8 }, "PLO  R8" },
	{ 0x806d, { 0x63 }, "OUT  3" },
	{ 0x806e, { 0xe2 }, "SEX  R2" },
	{ 0x806f, { 0xf8, 0x55 }, "LDI  #55" },
	{ 0x8071, { 0x52 }, "STR  R2" },
	{ 0x8072, { 0xf8, 0x7c }, "LDI  #7c" },
	{ 0x8074, { 0xb9 }, "PHI  R9" },
	{ 0x8075, { 0xf8, 0xd4 }, "LDI  #d4" },
	{ 0x8077, { 0xa9 }, "PLO  R9" },
	{ 0x8078, { 0xe9 }, "SEX  R9" },
	{ 0x8079, { 0x6b }, "INP  3" },
	{ 0x807a, { 0x30, 0x75 }, "BR   8075" },
};
// clang-format on

// Character memory rows: entries of a page position and its eight rows.
inline const std::vector<uint8_t> pecom_characters = {
	0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // character 0: blank
	0x00, 0x7f, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x7f,   // character 1: a box, colour bit 0
	0x01, 0x8c, 0x92, 0xa1, 0xbf, 0xa1, 0xa1, 0xa1, 0x80,   // character 2: an A, colour bit 1
};
constexpr uint16_t PECOM_BANK_VALUE_AT = 0x9000, PECOM_CHARACTERS_AT = 0x9100, PECOM_DISPLAY_AT = 0x9200;
constexpr uint16_t PECOM_DONE = 0x4000, PECOM_KEY_LINE = 0x7cd4;
constexpr uint8_t PECOM_TONE_DIVISOR = 4;

// "pecom64-1.bin", the 16 KB at 8000.
inline std::vector<uint8_t> pecom_rom()
{
	std::vector<hand_line> lines = pecom_program;
	for (hand_line &l : lines)
		l.at &= 0x3fff;
	std::vector<uint8_t> rom = hand_image(lines, 0x4000, 0, 0xff);
	rom[PECOM_BANK_VALUE_AT & 0x3fff] = 0x02;
	std::copy(pecom_characters.begin(), pecom_characters.end(), rom.begin() + (PECOM_CHARACTERS_AT & 0x3fff));
	rom[PECOM_DISPLAY_AT & 0x3fff] = 0x81;   // background 1, 40 columns
	return rom;
}

} // namespace dgbrom
