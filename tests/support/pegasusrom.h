// pegasusrom.h - the stand-in monitor of the Aamber Pegasus tests and bench:
// 6809 code of ours (m6809asm.h), 4 KB at F000.
//
// It sets up the system PIA (port A, the row latch, all outputs; port B
// bits 0-3 the control latch, 4-7 inputs), fills the video RAM with codes
// 0-255 twice, counts FIRQs at kFirqs and sets kPhase to 1. Then, until
// kGo is set, it reads the keyboard: row latch FE into kKeysX0, 00 into
// kKeysAll, and FE with control bit 3 into kKeysHigh (port B AND F0). With
// kGo set it writes the character generator (row r of code c is c EOR
// r x 0x11) through E200, turns control bit 1 on and sets kPhase to 2.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pegasusrom {

const uint16_t kPhase = 0xb000;
const uint16_t kKeysX0 = 0xb001;
const uint16_t kKeysAll = 0xb002;
const uint16_t kKeysHigh = 0xb003;
const uint16_t kGo = 0xb004;
const uint16_t kFirqs = 0xb010;   // 16 bits
const uint16_t kControl = 0xb006;  // the control latch's base value

inline uint8_t pcg_row(int code, int row) { return uint8_t(code ^ (row * 0x11)); }

inline void build(m6809_asm &a)
{
	a.line("start", "LDS  #$BDF0");
	a.line("", "CLR  $E601");
	a.line("", "LDA  #$FF");
	a.line("", "STA  $E600");
	a.line("", "LDA  #$04");
	a.line("", "STA  $E601");
	a.line("", "CLR  $E603");
	a.line("", "LDA  #$0F");
	a.line("", "STA  $E602");
	a.line("", "LDA  #$04");
	a.line("", "STA  $E603");
	a.line("", "CLR  $E602");
	a.line("", "CLR  $B006");
	a.line("", "CLR  $B004");
	a.line("", "LDX  #0");
	a.line("", "STX  $B010");
	a.line("", "LDX  #$BE00");
	a.line("fill", "TFR  X,D");
	a.line("", "STB  ,X+");
	a.line("", "CMPX #$C000");
	a.line("", "BNE  fill");
	a.line("", "ANDCC #$BF");
	a.line("", "LDA  #1");
	a.line("", "STA  $B000");
	a.line("keys", "LDA  #$FE");
	a.line("", "STA  $E600");
	a.line("", "LDA  $E602");
	a.line("", "STA  $B001");
	a.line("", "CLR  $E600");
	a.line("", "LDA  $E602");
	a.line("", "STA  $B002");
	a.line("", "LDA  $B006");
	a.line("", "ORA  #$08");
	a.line("", "STA  $E602");
	a.line("", "LDA  #$FE");
	a.line("", "STA  $E600");
	a.line("", "LDA  $E602");
	a.line("", "ANDA #$F0");
	a.line("", "STA  $B003");
	a.line("", "LDA  $B006");
	a.line("", "STA  $E602");
	a.line("", "LDA  $B004");
	a.line("", "BEQ  keys");
	a.line("", "TST  $B006");
	a.line("", "BNE  keys");
	// the character generator, row by row
	a.line("", "CLRB");
	a.line("rows", "TFR  B,A");
	a.line("", "COMA");
	a.line("", "STA  $E600");
	a.line("", "PSHS B");
	a.line("", "LDA  #$11");
	a.line("", "MUL");
	a.line("", "STB  $B005");
	a.line("", "LDX  #$E200");
	a.line("codes", "TFR  X,D");
	a.line("", "EORB $B005");
	a.line("", "STB  ,X+");
	a.line("", "CMPX #$E280");
	a.line("", "BNE  codes");
	a.line("", "PULS B");
	a.line("", "INCB");
	a.line("", "CMPB #16");
	a.line("", "BNE  rows");
	a.line("", "LDA  #$02");
	a.line("", "STA  $B006");
	a.line("", "STA  $E602");
	a.line("", "STA  $B000");
	a.line("", "BRA  keys");
	a.line("firq", "PSHS X");
	a.line("", "LDX  $B010");
	a.line("", "LEAX 1,X");
	a.line("", "STX  $B010");
	a.line("", "PULS X");
	a.line("", "RTI");
	a.line("irq", "RTI");
}

// The monitor image: the code at F000, the vectors at FFF6-FFFF.
inline std::vector<uint8_t> rom(std::vector<m6809_asm::record> *records = nullptr)
{
	m6809_asm a(0xf000);
	build(a);
	a.finish();
	std::vector<uint8_t> image = a.code();
	image.resize(0x1000, 0xff);
	auto vector = [&](uint32_t at, uint32_t target) {
		image[at - 0xf000] = uint8_t(target >> 8);
		image[at - 0xf000 + 1] = uint8_t(target);
	};
	vector(0xfff6, a.label("firq"));
	vector(0xfff8, a.label("irq"));
	vector(0xfffa, a.label("irq"));
	vector(0xfffc, a.label("irq"));
	vector(0xfffe, a.label("start"));
	if (records != nullptr)
		*records = a.records();
	return image;
}

} // namespace pegasusrom
