// esq1rom.h - an ESQ-1 operating system of ours, built with the 6809 test
// emitter: it reads the 4 KB page at 0x7000 after each of a few DUART
// output-port values, sends a byte on channel A and "Hi", a zero and "!" on
// channel B, starts ES5503 oscillator 0 on a square wave in the wave ROM
// with the other 31 halted, and reports through its status byte.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 0100): 0x80 with DE B0 61 behind it while
// running, 0 when done.
const uint32_t kEsq1Status = 0x0100;
// The byte at 0x7000 at the start, then with the output pins at 0x01, 0x0E,
// 0x00 and 0x04.
const uint32_t kEsq1Pages = 0x0110;
const uint8_t kEsq1PinValues[4] = { 0x01, 0x0e, 0x00, 0x04 };
// Every byte of page n of the lower half reads 0xA0 + n.
inline uint8_t esq1_page_marker(int page) { return uint8_t(0xa0 + page); }
// Oscillator 0: frequency 0x0A00 on a 256-byte table, every oscillator on.
const uint16_t kEsq1OscFrequency = 0x0a00;
const uint8_t kEsq1OscEnable = 0x3e;

inline m6809_asm esq1_program()
{
	m6809_asm a(0x8000);
	const auto put = [&a](std::initializer_list<const char *> lines) {
		for (const char *l : lines)
			a.line("", l);
	};
	a.line("reset", "LDS  #$1FF0");
	put({ "LDA  #$80", "STA  $0100", "LDD  #$DEB0", "STD  $0101", "LDA  #$61", "STA  $0103" });
	put({ "LDA  $7000", "STA  $0110" });
	// the pins are the complement of the output port register
	put({ "LDA  #$FE", "STA  $640E", "LDA  $7000", "STA  $0111" });                              // pins 01
	put({ "LDA  #$0F", "STA  $640F", "LDA  #$01", "STA  $640E", "LDA  $7000", "STA  $0112" });  // pins 0E
	put({ "LDA  #$0E", "STA  $640E", "LDA  $7000", "STA  $0113" });                              // pins 00
	put({ "LDA  #$04", "STA  $640F", "LDA  $7000", "STA  $0114" });                              // pins 04
	// both transmitters on: one byte on A, the text on B
	put({ "LDA  #$04", "STA  $6402", "STA  $640A", "LDA  #'A", "STA  $6403", "LDX  #text" });
	a.line("send", "LDA  ,X+");
	put({ "CMPA #$FF", "BEQ  sent", "STA  $640B", "BRA  send" });
	a.line("sent", "LDA  #$3E");
	put({ "STA  $60E1", "LDX  #$60A1" });
	a.line("halt", "LDA  #$01");
	put({ "STA  ,X+", "CMPX #$60C0", "BNE  halt" });
	put({ "LDA  #$00", "STA  $6000", "LDA  #$0A", "STA  $6020", "LDA  #$FF", "STA  $6040" });
	put({ "CLRA", "STA  $6080", "STA  $60C0", "LDA  #$10", "STA  $60A0", "CLR  $0100" });
	a.line("idle", "BRA  idle");
	a.bytes("text", { 'H', 'i', 0x00, '!', 0xff });
	a.finish();
	return a;
}

// The four ROM files: the paged lower half with its markers, the program
// in the upper half with its reset vector, and the wave ROM's square wave.
inline std::map<std::string, std::vector<uint8_t>> esq1_rom_files()
{
	const m6809_asm a = esq1_program();
	std::vector<uint8_t> hi = a.code();
	hi.resize(0x8000, 0xff);
	const uint32_t reset = a.label("reset");
	hi[0x7ffe] = uint8_t(reset >> 8);
	hi[0x7fff] = uint8_t(reset);
	std::vector<uint8_t> lo;
	for (int page = 0; page < 8; page++)
		lo.insert(lo.end(), 0x1000, esq1_page_marker(page));
	std::vector<uint8_t> wave(0x8000, 0x80);
	for (int n = 0; n < 256; n++)
		wave[size_t(n)] = n < 128 ? 0xc0 : 0x40;
	return { { "3p5lo.bin", lo }, { "3p5hi.bin", hi }, { "esq1wavlo.bin", wave }, { "esq1wavhi.bin", {} } };
}
