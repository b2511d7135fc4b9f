// snesio.h - a busy SNES cartridge of ours for the whole-system checks (the
// save-state round trip and bench_snes): mode 0 with its four layers filled
// from the code bytes, 128 sprites, colour math on the sub screen, an HDMA
// wave on BG1's horizontal scroll, a scroll and backdrop that move every
// frame in the NMI (the pictures from a table of noise), and a sound program that keys on eight voices looping
// a square-wave sample.
#pragma once

#include "snescart.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace snesio {

// The sound block, uploaded to 0200: the sample directory (entry 0 at 0204,
// looping there), one looping BRR block of a square wave, then at 0210 the
// program that sets up the S-DSP, keys on eight voices and waits.
constexpr uint16_t SOUND_BASE = 0x0200;
constexpr uint16_t SOUND_START = 0x0210;

inline std::vector<uint8_t> sound_block()
{
	std::vector<uint8_t> b = { 0x04, 0x02, 0x04, 0x02,                               // directory
		                       0xc3, 0x77, 0x77, 0x77, 0x77, 0x88, 0x88, 0x88, 0x88 };  // range 12, loop, end
	b.resize(SOUND_START - SOUND_BASE, 0);
	std::vector<std::pair<uint8_t, uint8_t>> regs = {
		{ 0x6c, 0x20 }, { 0x0c, 0x7f }, { 0x1c, 0x7f }, { 0x2c, 0x00 }, { 0x3c, 0x00 }, { 0x4d, 0x00 },
		{ 0x3d, 0x00 }, { 0x2d, 0x00 }, { 0x5d, SOUND_BASE >> 8 }, { 0x5c, 0x00 },
	};
	for (uint8_t v = 0; v < 8; v++)
	{
		const uint16_t pitch = uint16_t(0x0400 + v * 0x180);
		for (const auto &r : std::vector<std::pair<uint8_t, uint8_t>>{
		         { 0x00, 0x18 }, { 0x01, 0x18 }, { 0x02, uint8_t(pitch) }, { 0x03, uint8_t(pitch >> 8) },
		         { 0x04, 0x00 }, { 0x05, 0x00 }, { 0x07, 0x7f } })
			regs.push_back({ uint8_t(v << 4 | r.first), r.second });
	}
	regs.push_back({ 0x4c, 0xff });
	for (const auto &r : regs)
		b.insert(b.end(), { 0x8f, r.first, 0xf2, 0x8f, r.second, 0xf3 });   // mov $f2,#reg; mov $f3,#value
	b.insert(b.end(), { 0x2f, 0xfe });                                       // bra *
	return b;
}

// The HDMA table of BG1's horizontal scroll: mode 2 (both bytes to 210D),
// two entries of 112 repeated lines, a wave of 0-31.
inline std::vector<uint8_t> scroll_table()
{
	std::vector<uint8_t> t;
	for (int half = 0; half < 2; half++)
	{
		t.push_back(0x80 | 112);
		for (int line = 0; line < 112; line++)
		{
			const int y = half * 112 + line;
			const int x = (y & 32) ? 31 - (y & 31) : (y & 31);
			t.insert(t.end(), { uint8_t(x), 0x00 });
		}
	}
	t.push_back(0x00);
	return t;
}

// 4 KB of noise (a linear congruential sequence): tile maps, characters,
// colours and sprites.
inline std::vector<uint8_t> noise()
{
	std::vector<uint8_t> n(4096);
	uint32_t x = 12345;
	for (uint8_t &b : n)
	{
		x = x * 1103515245u + 12345u;
		b = uint8_t(x >> 16);
	}
	return n;
}

inline std::string bytes_source(const char *label, const std::vector<uint8_t> &bytes)
{
	std::string s = std::string(label) + ":\n";
	char item[8];
	for (size_t i = 0; i < bytes.size(); i++)
	{
		s += (i % 16 == 0) ? "\t.byte " : ", ";
		std::snprintf(item, sizeof(item), "$%02x", bytes[i]);
		s += item;
		if (i % 16 == 15 || i + 1 == bytes.size())
			s += "\n";
	}
	return s;
}

// The whole program (snescart::program's frame around it).
inline std::string busy_program()
{
	const std::vector<uint8_t> sound = sound_block();
	const std::string body = R"(
	lda #$80
	sta $2100
	; VRAM: the noise table 16 times (maps at words 0000-0FFF, characters
	; from 2000)
	lda #$80
	sta $2115
	ldx #$0000
	stx $2116
	lda #$01
	sta $4300
	lda #$18
	sta $4301
	stz $4304
	ldy #16
vram_fill:
	ldx #noise
	stx $4302
	ldx #4096
	stx $4305
	lda #$01
	sta $420b
	dey
	bne vram_fill
	; CGRAM and OAM from the noise too
	stz $2121
	stz $4300
	lda #$22
	sta $4301
	ldx #noise
	stx $4302
	ldx #512
	stx $4305
	lda #$01
	sta $420b
	stz $2102
	stz $2103
	lda #$04
	sta $4301
	ldx #noise + 1024
	stx $4302
	ldx #544
	stx $4305
	lda #$01
	sta $420b
	; mode 0, four maps and their characters, objects, colour math
	stz $2105
	stz $2107
	lda #$04
	sta $2108
	lda #$08
	sta $2109
	lda #$0c
	sta $210a
	lda #$22
	sta $210b
	sta $210c
	lda #$03
	sta $2101
	lda #$1f
	sta $212c
	lda #$11
	sta $212d
	lda #$02
	sta $2130
	lda #$23
	sta $2131
	stz $2133
	; HDMA channel 1: BG1's horizontal scroll
	lda #$02
	sta $4310
	lda #$0d
	sta $4311
	ldx #scroll
	stx $4312
	stz $4314
	lda #$02
	sta $420c
	; the sound program
	ldx #sound
	stx $00
	ldx #)" + std::to_string(SOUND_BASE) + R"(
	stx $02
	ldx #)" + std::to_string(sound.size()) + R"(
	stx $04
	ldx #)" + std::to_string(SOUND_START) + R"(
	stx $06
	jsr spc_upload
	; the display on, NMI on
	lda #$0f
	sta $2100
	lda #$80
	sta $4200
forever:
	bra forever
)" + snescart::spc_upload_source() + bytes_source("sound", sound) + bytes_source("scroll", scroll_table()) +
	                         bytes_source("noise", noise());
	const std::string handlers = R"(
nmi:
	rep #$20
	pha
	inc $20
	lda $20
	sep #$20
	sta $210f
	xba
	sta $210f
	lda $20
	stz $2121
	sta $2122
	lda #$00
	sta $2122
	rep #$20
	pla
	sep #$20
	rti
irq:
	rti
)";
	return snescart::program(body, handlers);
}

} // namespace snesio
