// chessrom.h - stand-in programs for the Hegener + Glaser chess computers,
// assembled at test time: a 65C02 program for the Mephisto family (ca65)
// and 68000/68020 programs for the Glasgow family (binutils), split into
// the ROM sets' files.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Digits, left to right as the counter writes them (digit3 first).
constexpr uint8_t chess_digits[4] = { 0x06, 0x5b, 0x4f, 0x66 };

// The Mephisto program, at 8000-FFFF: LED line 7 on, the four digits, a
// write with line 7 off (no digit, the counter moves), 0x3F into digit2;
// LEDs 0 and 5 on; then the keypad read again and again, the half of line
// 7 set into 0010-0017 and the other into 0018-001F. The NMI counts in
// 0020-0021. lcd, led and keys are the record's addresses.
inline std::string mephisto_source(unsigned lcd, unsigned led, unsigned keys)
{
	char head[160];
	std::snprintf(head, sizeof(head), "\t.setcpu \"65C02\"\nLCD = $%04x\nLED = $%04x\nKEYS = $%04x\n", lcd, led, keys);
	char digits[160];
	std::snprintf(digits, sizeof(digits),
	              "\tlda #$%02x\n\tsta LCD\n\tlda #$%02x\n\tsta LCD\n\tlda #$%02x\n\tsta LCD\n\tlda #$%02x\n\tsta LCD\n",
	              chess_digits[0], chess_digits[1], chess_digits[2], chess_digits[3]);
	return std::string(head) + R"(
	.org $8000
reset:
	sei
	ldx #$ff
	txs
	lda #$80
	sta LED+7
)" + digits + R"(
	stz LED+7
	lda #$7f
	sta LCD
	lda #$80
	sta LED+7
	lda #$3f
	sta LCD
	lda #$80
	sta LED+0
	sta LED+5
	stz LED+3
main:
	ldx #7
half2:
	lda KEYS,x
	sta $10,x
	dex
	bpl half2
	stz LED+7
	ldx #7
half1:
	lda KEYS,x
	sta $18,x
	dex
	bpl half1
	lda #$80
	sta LED+7
	bra main
nmi:
	inc $20
	bne :+
	inc $21
:	rti
irq:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

// The Glasgow map's start: the stack at the top of its RAM, the level-7
// tick's vector, the display flag cleared (the display on).
constexpr const char glasgow_start[] = R"(
	.long 0x00020000, start
	.org 0x7c
	.long tick
	.org 0x400
start:
	move.b #0,0x10004
)";

// The Glasgow board program (68000): the four digits, one shown with the
// display flag off (the counter moves), 0x3F into digit2; square LED row 0
// column 0 lit; then, once the word at 1C100 is set, the eight sensor rows
// read into 1C000-1C007 with a key read after each (a press lifts or puts
// a piece) and the piece outputs published, then a board write after the
// read and an LED write (all square LEDs off). The level-7 tick counts in
// the long at 1C200.
inline std::string glasgow_source()
{
	char digits[256];
	std::snprintf(digits, sizeof(digits),
	              "\tmove.b #0x%02x,0x10000\n\tmove.b #0x%02x,0x10000\n\tmove.b #0x%02x,0x10000\n"
	              "\tmove.b #0x%02x,0x10000\n",
	              chess_digits[0], chess_digits[1], chess_digits[2], chess_digits[3]);
	return std::string(glasgow_start) + digits + R"(
	move.b #0x80,0x10004
	move.b #0x7f,0x10000
	move.b #0,0x10004
	move.b #0x3f,0x10000
	move.b #0xfe,0x10008
	move.b #0x01,0x10006
wait:
	tst.w 0x1c100
	beq.s wait
loop:
	moveq #0,%d0
	lea 0x1c000,%a0
row:
	moveq #0,%d1
	bset %d0,%d1
	not.b %d1
	move.b %d1,0x10008
	move.b 0x10006,(%a0)+
	move.w 0x10002,%d2
	move.b #0,0x10002
	addq.w #1,%d0
	cmp.w #8,%d0
	bne.s row
	move.b #0xfe,0x10008
	move.b #0x01,0x10006
	bra.s loop
tick:
	addq.l #1,0x1c200
	rte
)";
}

// The Amsterdam-map program (16-bit, or the Dallas 32 map's 32-bit writes
// where wide): the digits with the display flag clear, the last one
// written inverted after the beeper write (which sets the inversion); then
// the keys of both selections read again and again into RAM + 0 (after a
// flag write: "LINE1") and RAM + 2 (after a board write of 0xFF: "LINE0").
// The tick counts in the long at RAM + 0x100.
inline std::string amsterdam_source(bool wide)
{
	const std::string ram = wide ? "0x10000" : "0xffc000";
	const std::string size = wide ? ".l" : ".w";
	const std::string read_keys = wide ? "\tmove.l 0x800040,%d0\n\tswap %d0\n" : "\tmove.w 0x800040,%d0\n";
	auto digit = [&](uint8_t v) {
		char t[64];
		std::snprintf(t, sizeof(t), "\tmove%s #0x%02x00,%s\n", size.c_str(), v, wide ? "0x800000" : "0x800002");
		return std::string(t);
	};
	return "\t.long " + std::string(wide ? "0x00020000" : "0x01000000") + R"(, start
	.org 0x7c
	.long tick
	.org 0x400
start:
	move)" + size + " #0,0x800008\n" + digit(chess_digits[0]) + digit(chess_digits[1]) + digit(chess_digits[2]) +
	       "\tmove" + size + " #0,0x800088\n" + digit(uint8_t(~chess_digits[3])) + "loop:\n\tmove" + size +
	       " #0,0x800008\n" + read_keys + "\tmove.w %d0," + ram + "\n\tmove" + size + " #0xff00" +
	       (wide ? "0000" : "") + ",0x800010\n" + read_keys + "\tmove.w %d0," + ram + "+2\n\tbra.s loop\ntick:\n\taddq.l #1," +
	       ram + "+0x100\n\trte\n";
}

// The program's bytes split into the record's ROM files: every other byte
// for the 16-bit sets (even bytes into the "upper" files), whole for the
// others.
inline std::map<std::string, std::vector<uint8_t>> glasgow_rom_files(const char *system,
                                                                       const std::vector<uint8_t> &program)
{
	std::vector<uint8_t> image = program;
	image.resize(0x10000, 0xff);
	auto lane = [&](uint32_t start, uint32_t length, int odd) {
		std::vector<uint8_t> v;
		for (uint32_t i = 0; i < length; i++)
			v.push_back(image[start + 2 * i + odd]);
		return v;
	};
	const std::string s = system;
	if (s == "glasgow")
		return { { "me3_3_1u.410", lane(0, 0x4000, 0) }, { "me3_1_1l.410", lane(0, 0x4000, 1) },
			     { "me3_4_2u.410", lane(0x8000, 0x4000, 0) }, { "me3_2_2l.410", lane(0x8000, 0x4000, 1) } };
	if (s == "dallas")
		return { { "dal_g_pr.dat", lane(0, 0x4000, 0) }, { "dal_g_pl.dat", lane(0, 0x4000, 1) },
			     { "dal_g_br.dat", lane(0x8000, 0x4000, 0) }, { "dal_g_bl.dat", lane(0x8000, 0x4000, 1) } };
	if (s == "amsterd")
		return { { "amsterda-u.bin", lane(0, 0x5a00, 0) }, { "amsterda-l.bin", lane(0, 0x5a00, 1) } };
	if (s == "dallas16")
		return { { "dallas-u.bin", lane(0, 0x6f00, 0) }, { "dallas-l.bin", lane(0, 0x6f00, 1) } };
	if (s == "dallas32")
		return { { "dallas32.epr", image } };
	return { { "roma32.bin", image } };
}
