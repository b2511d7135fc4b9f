// coco3rom.h - the stand-in CoCo 3 ROM of the tests and bench: 32 KB of
// 6809 code of ours (m6809asm.h) seen at 8000-9FFF after reset, a font at
// the places the video copies it from (glyph row r of every character is
// kFontRow[r]) and the vectors at its end (seen at FFF0).
//
// It sets the stack in RAM and waits with interrupts masked. A command at
// kCommand then runs:
//   1  the byte at kArg stored at the address kAddr; kCommand = 0
//   2  interrupts unmasked; IRQs counted at kIrqs, the FF92 sources seen
//      ORed at kIrqSeen, FIRQ sources at kFirqSeen; kCommand = 0
//   3  the bench at double speed: 80-column text with attributes over
//      the screen, forever
//   4  the same with 160 bytes a line at 4 bits a pixel
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace coco3rom {

const uint16_t kCommand = 0x0100;
const uint16_t kArg = 0x0101;
const uint16_t kIrqs = 0x0102;   // 16 bits
const uint16_t kPhase = 0x0104;  // 1 once the set-up is done
const uint16_t kAddr = 0x0106;   // 16 bits
const uint16_t kIrqSeen = 0x0108;
const uint16_t kFirqSeen = 0x0109;

const uint8_t kFontRow[8] = { 0x00, 0x18, 0x24, 0x42, 0x7e, 0x42, 0x42, 0x00 };

inline void build(m6809_asm &a, int first_command)
{
	a.line("start", "LDS  #$7F00");
	a.line("", "LDX  #0");
	a.line("", "STX  $0102");
	a.line("", "STX  $0108");
	a.line("", "LDA  #" + std::to_string(first_command));
	a.line("", "STA  $0100");
	a.line("", "LDA  #1");
	a.line("", "STA  $0104");
	a.line("idle", "LDA  $0100");
	a.line("", "BEQ  idle");
	a.line("", "CMPA #1");
	a.line("", "BEQ  store");
	a.line("", "CMPA #2");
	a.line("", "BEQ  unmask");
	a.line("", "CMPA #3");
	a.line("", "LBEQ bench");
	a.line("", "CMPA #4");
	a.line("", "LBEQ bench");
	a.line("", "CLR  $0100");
	a.line("", "BRA  idle");
	a.line("store", "LDX  $0106");
	a.line("", "LDA  $0101");
	a.line("", "STA  ,X");
	a.line("", "CLR  $0100");
	a.line("", "BRA  idle");
	a.line("unmask", "ANDCC #$AF");
	a.line("", "CLR  $0100");
	a.line("", "BRA  idle");
	// 3: double speed, the MMU on with task 0 pages 0-3 = blocks 0x30-0x33
	// (the ROM stays at 0x8000); the screen at physical 0x60000, seen at 0x0000
	a.line("bench", "TFR  A,B");
	a.line("", "CLRA");
	a.line("", "TFR  D,U");
	a.line("", "STA  $FFD9");
	a.line("", "LDX  #$FFA0");
	a.line("", "LDA  #$30");
	a.line("bmmu", "STA  ,X+");
	a.line("", "INCA");
	a.line("", "CMPX #$FFA4");
	a.line("", "BNE  bmmu");
	a.line("", "LDA  #$40");
	a.line("", "STA  $FF90");
	a.line("", "LDA  #$C0");
	a.line("", "STA  $FF9D");
	a.line("", "CLR  $FF9E");
	a.line("", "LDX  #$FFB0");
	a.line("", "LDA  #$3F");
	a.line("bpal", "STA  ,X+");
	a.line("", "DECA");
	a.line("", "CMPX #$FFC0");
	a.line("", "BNE  bpal");
	a.line("", "LDA  #$03");   // text, 8 lines a row, 80 columns with attributes
	a.line("", "LDB  #$15");
	a.line("", "STA  $FF98");
	a.line("", "STB  $FF99");
	a.line("", "CMPU #4");
	a.line("", "BNE  bloop");
	a.line("", "LDA  #$80");   // graphics, 160 bytes a row at 4 bits a pixel
	a.line("", "STA  $FF98");
	a.line("", "LDA  #$1E");
	a.line("", "STA  $FF99");
	a.line("bloop", "BSR  bfill");
	a.line("", "BRA  bloop");
	// 16 passes of bytes over 0x0000-0x3FFF (the screen, page 0 and 1)
	a.line("bfill", "LDA  #16");
	a.line("", "STA  $0105");
	a.line("bpass", "LDX  #$0200");
	a.line("bbyte", "TFR  X,D");
	a.line("", "STB  ,X+");
	a.line("", "CMPX #$3E00");
	a.line("", "BNE  bbyte");
	a.line("", "DEC  $0105");
	a.line("", "BNE  bpass");
	a.line("", "RTS");
	a.line("irq", "LDA  $FF92");
	a.line("", "ORA  $0108");
	a.line("", "STA  $0108");
	a.line("", "LDA  $FF02");
	a.line("", "LDX  $0102");
	a.line("", "LEAX 1,X");
	a.line("", "STX  $0102");
	a.line("", "RTI");
	a.line("firq", "PSHS A");
	a.line("", "LDA  $FF93");
	a.line("", "ORA  $0109");
	a.line("", "STA  $0109");
	a.line("", "LDA  $FF22");
	a.line("", "PULS A");
	a.line("", "RTI");
	a.line("nmi", "RTI");
}

// The ROM and the command it starts with.
inline std::vector<uint8_t> rom(int first_command = 0)
{
	m6809_asm a(0x8000);
	build(a, first_command);
	a.finish();
	std::vector<uint8_t> image = a.code();
	image.resize(0x8000, 0x12);
	for (int c = 0; c < 128; c++)
		for (int r = 0; r < 8; r++)
			image[size_t(c < 32 ? 0x7a10 + c * 8 : 0x709d + (c - 32) * 8) + size_t(r)] = kFontRow[r];
	auto vector = [&](uint32_t at, uint32_t target) {
		image[at - 0xfff0 + 0x7ff0] = uint8_t(target >> 8);
		image[at - 0xfff0 + 0x7ff0 + 1] = uint8_t(target);
	};
	vector(0xfff2, a.label("nmi"));
	vector(0xfff4, a.label("nmi"));
	vector(0xfff6, a.label("firq"));
	vector(0xfff8, a.label("irq"));
	vector(0xfffa, a.label("nmi"));
	vector(0xfffc, a.label("nmi"));
	vector(0xfffe, a.label("start"));
	return image;
}

} // namespace coco3rom
