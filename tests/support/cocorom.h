// cocorom.h - the stand-in BASIC ROM of the CoCo and Dragon tests and bench:
// 6809 code of ours (m6809asm.h) at A000-BFFF with the vectors at its end.
//
// It sets up the PIAs as the machines use them (PIA 0 port A inputs, port B
// the keyboard columns, CB1 field sync to IRQ; PIA 1 port A bits 7-1 the
// DAC, bit 0 the cassette; port B bits 7-3 the video mode, bit 1 the
// single-bit sound, bit 2 the RAM sense), sets the SAM to 64K and counts
// IRQs at kIrqs. Then it runs the command written to kCommand (the first
// one given to basic_rom):
//   1  PIA 1 port B = kArg; kCommand = 0
//   2  the DAC ramp (sound enabled, selects 0), steps of 4, forever
//   3  the single-bit tone: port B bit 1 toggled every kArg x 16 loops
//   4  the bench: the screen at 0x0400, semigraphics bytes over it and
//      the DAC ramp, forever
//   5  saves kArg bytes from kBlock to the cassette (motor on): 64 leader
//      cycles, a start cycle, then the bits, least significant first, a
//      short cycle (2 x 20 delay loops) for 1 and a long one (2 x 40) for 0;
//      kCommand = 0
//   6  loads kArg bytes so written into kLoaded; kCommand = 0
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cocorom {

const uint16_t kCommand = 0x0100;
const uint16_t kArg = 0x0101;
const uint16_t kIrqs = 0x0102;   // 16 bits
const uint16_t kPhase = 0x0104;  // 1 once the set-up is done
const uint16_t kBlock = 0x0200;
const uint16_t kLoaded = 0x0300;

inline void build(m6809_asm &a, int first_command)
{
	a.line("start", "LDS  #$7F00");
	a.line("", "CLR  $FF01");
	a.line("", "CLR  $FF00");
	a.line("", "LDA  #$34");
	a.line("", "STA  $FF01");
	a.line("", "CLR  $FF03");
	a.line("", "LDA  #$FF");
	a.line("", "STA  $FF02");
	a.line("", "LDA  #$35");
	a.line("", "STA  $FF03");
	a.line("", "CLR  $FF21");
	a.line("", "LDA  #$FE");
	a.line("", "STA  $FF20");
	a.line("", "LDA  #$34");
	a.line("", "STA  $FF21");
	a.line("", "CLR  $FF23");
	a.line("", "LDA  #$FA");
	a.line("", "STA  $FF22");
	a.line("", "LDA  #$34");
	a.line("", "STA  $FF23");
	a.line("", "CLR  $FF22");
	a.line("", "STA  $FFDD");
	a.line("", "LDX  #0");
	a.line("", "STX  $0102");
	a.line("", "LDA  #" + std::to_string(first_command));
	a.line("", "STA  $0100");
	a.line("", "LDA  #1");
	a.line("", "STA  $0104");
	a.line("", "ANDCC #$EF");
	a.line("idle", "LDA  $0100");
	a.line("", "BEQ  idle");
	a.line("", "CMPA #1");
	a.line("", "BEQ  mode");
	a.line("", "CMPA #2");
	a.line("", "BEQ  ramp");
	a.line("", "CMPA #3");
	a.line("", "BEQ  tone");
	a.line("", "CMPA #4");
	a.line("", "BEQ  bench");
	a.line("", "CMPA #5");
	a.line("", "LBEQ save");
	a.line("", "CMPA #6");
	a.line("", "LBEQ load");
	a.line("", "CLR  $0100");
	a.line("", "BRA  idle");
	// 1: the video mode
	a.line("mode", "LDA  $0101");
	a.line("", "STA  $FF22");
	a.line("", "CLR  $0100");
	a.line("", "BRA  idle");
	// 2: sound on, the DAC ramp
	a.line("ramp", "LDA  #$3C");
	a.line("", "STA  $FF23");
	a.line("", "CLRA");
	a.line("rloop", "ADDA #4");
	a.line("", "STA  $FF20");
	a.line("", "BRA  rloop");
	// 3: the single-bit tone
	a.line("tone", "LDA  #$02");
	a.line("tloop", "STA  $FF22");
	a.line("", "LDB  $0101");
	a.line("tdelay", "LDX  #16");
	a.line("tinner", "LEAX -1,X");
	a.line("", "BNE  tinner");
	a.line("", "DECB");
	a.line("", "BNE  tdelay");
	a.line("", "EORA #$02");
	a.line("", "BRA  tloop");
	// 4: the bench
	a.line("bench", "STA  $FFC9");
	a.line("", "LDA  #$3C");
	a.line("", "STA  $FF23");
	a.line("", "CLRB");
	a.line("bframe", "LDX  #$0400");
	a.line("bfill", "TFR  X,D");
	a.line("", "ORB  #$80");
	a.line("", "STB  ,X+");
	a.line("", "LDA  $0102");
	a.line("", "ADDA ,X");
	a.line("", "ANDA #$FC");
	a.line("", "STA  $FF20");
	a.line("", "CMPX #$0600");
	a.line("", "BNE  bfill");
	a.line("", "BRA  bframe");
	// 5: the cassette block written
	a.line("save", "LDA  #$3C");
	a.line("", "STA  $FF21");
	a.line("", "LDB  #64");
	a.line("lead", "PSHS B");
	a.line("", "LDB  #20");
	a.line("", "BSR  wcycle");
	a.line("", "PULS B");
	a.line("", "DECB");
	a.line("", "BNE  lead");
	a.line("", "LDB  #40");
	a.line("", "BSR  wcycle");
	a.line("", "LDX  #$0200");
	a.line("", "LDA  $0101");
	a.line("", "STA  $0106");
	a.line("wbyte", "LDA  ,X+");
	a.line("", "STA  $0108");
	a.line("", "LDA  #8");
	a.line("", "STA  $0107");
	a.line("wbit", "LDB  #20");
	a.line("", "LSR  $0108");
	a.line("", "BCS  wone");
	a.line("", "LDB  #40");
	a.line("wone", "BSR  wcycle");
	a.line("", "DEC  $0107");
	a.line("", "BNE  wbit");
	a.line("", "DEC  $0106");
	a.line("", "BNE  wbyte");
	a.line("", "LDB  #20");
	a.line("", "BSR  wcycle");
	a.line("", "LDA  #$34");
	a.line("", "STA  $FF21");
	a.line("", "CLR  $0100");
	a.line("", "JMP  idle");
	a.line("wcycle", "LDA  #$FC");
	a.line("", "STA  $FF20");
	a.line("", "PSHS B");
	a.line("wd1", "DECB");
	a.line("", "BNE  wd1");
	a.line("", "PULS B");
	a.line("", "CLRA");
	a.line("", "STA  $FF20");
	a.line("wd2", "DECB");
	a.line("", "BNE  wd2");
	a.line("", "RTS");
	// 6: the cassette block read: a cycle of 19 counts or more is a 0
	a.line("load", "LDA  #$3C");
	a.line("", "STA  $FF21");
	a.line("lsync", "CLRB");
	a.line("lwait", "BSR  cycle");
	a.line("", "CMPY #19");
	a.line("", "BCC  lzero");
	a.line("", "INCB");
	a.line("", "BNE  lwait");
	a.line("", "DECB");
	a.line("", "BRA  lwait");
	a.line("lzero", "CMPB #16");
	a.line("", "BCS  lsync");
	a.line("", "LDX  #$0300");
	a.line("", "LDA  $0101");
	a.line("", "STA  $0106");
	a.line("rbyte", "LDA  #8");
	a.line("", "STA  $0107");
	a.line("", "CLR  $0108");
	a.line("rbit", "BSR  cycle");
	a.line("", "CMPY #19");
	a.line("", "ROR  $0108");
	a.line("", "DEC  $0107");
	a.line("", "BNE  rbit");
	a.line("", "LDA  $0108");
	a.line("", "STA  ,X+");
	a.line("", "DEC  $0106");
	a.line("", "BNE  rbyte");
	a.line("", "LDA  #$34");
	a.line("", "STA  $FF21");
	a.line("", "CLR  $0100");
	a.line("", "JMP  idle");
	a.line("cycle", "LDY  #0");
	a.line("chigh", "LEAY 1,Y");
	a.line("", "LDA  $FF20");
	a.line("", "LSRA");
	a.line("", "BCS  chigh");
	a.line("clow", "LEAY 1,Y");
	a.line("", "LDA  $FF20");
	a.line("", "LSRA");
	a.line("", "BCC  clow");
	a.line("", "RTS");
	// IRQ: the field count; reading port B clears the flag
	a.line("irq", "LDA  $FF02");
	a.line("", "LDX  $0102");
	a.line("", "LEAX 1,X");
	a.line("", "STX  $0102");
	a.line("", "RTI");
	a.line("firq", "LDA  $FF22");
	a.line("", "RTI");
	a.line("nmi", "RTI");
}

// 8 KB for A000-BFFF, the vectors at its end (BFF0-BFFF, seen at FFF0);
// the command it starts with.
inline std::vector<uint8_t> basic_rom(int first_command = 0)
{
	m6809_asm a(0xa000);
	build(a, first_command);
	a.finish();
	std::vector<uint8_t> image = a.code();
	image.resize(0x2000, 0x12);
	auto vector = [&](uint32_t at, uint32_t target) {
		image[at - 0xa000] = uint8_t(target >> 8);
		image[at - 0xa000 + 1] = uint8_t(target);
	};
	vector(0xbff2, a.label("nmi"));
	vector(0xbff4, a.label("nmi"));
	vector(0xbff6, a.label("firq"));
	vector(0xbff8, a.label("irq"));
	vector(0xbffa, a.label("nmi"));
	vector(0xbffc, a.label("nmi"));
	vector(0xbffe, a.label("start"));
	return image;
}

// The Dragon's 16 KB ROM for 8000-BFFF: marker bytes, then the same code.
inline std::vector<uint8_t> dragon_rom(uint8_t marker)
{
	std::vector<uint8_t> image(0x2000, marker);
	const std::vector<uint8_t> basic = basic_rom();
	image.insert(image.end(), basic.begin(), basic.end());
	return image;
}

} // namespace cocorom
