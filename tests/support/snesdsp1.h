// snesdsp1.h - DSP-1 cartridges of our own: a 65816 program that plays a
// script of port accesses (bytes written to the data or status port, data
// or status bytes read into work RAM from 7E:2000 on), a program that keeps
// the chip busy every frame (for the save state and the bench), and data
// ROMs "dsp1data.bin" made by the tests.
#pragma once

#include "snescart.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace snesdsp1 {

// LoROM ports: data at 20:8000-BFFF, status at 20:C000-FFFF.
constexpr uint32_t RESULTS = 0x7e2000;

// Port accesses, played in order by the cartridge.
struct script
{
	enum op : uint8_t { END = 0, WRITE = 1, READ = 2, STATUS = 3, WRITE_STATUS = 4 };
	std::vector<uint8_t> bytes;

	script &command(uint8_t c) { return put(WRITE, c); }
	script &word(uint16_t w) { return put(WRITE, uint8_t(w)).put(WRITE, uint8_t(w >> 8)); }
	script &words(std::initializer_list<int> ws)
	{
		for (int w : ws)
			word(uint16_t(w));
		return *this;
	}
	// n result words, low byte first: 2n result bytes
	script &read(int n)
	{
		for (int i = 0; i < 2 * n; i++)
			put(READ, 0);
		return *this;
	}
	script &read_bytes(int n)
	{
		for (int i = 0; i < n; i++)
			put(READ, 0);
		return *this;
	}
	script &status(int n)
	{
		for (int i = 0; i < n; i++)
			put(STATUS, 0);
		return *this;
	}
	script &write_status(uint8_t b) { return put(WRITE_STATUS, b); }
	script &put(op o, uint8_t b)
	{
		bytes.push_back(o);
		bytes.push_back(b);
		return *this;
	}
};

inline std::string byte_lines(const std::vector<uint8_t> &bytes)
{
	std::string out;
	for (size_t i = 0; i < bytes.size(); i++)
	{
		out += (i % 16 == 0) ? "\n\t.byte " : ",";
		out += std::to_string(bytes[i]);
	}
	return out + "\n";
}

// The program playing s (then the frame's status 0).
inline std::string script_program(const script &s)
{
	std::vector<uint8_t> bytes = s.bytes;
	bytes.push_back(script::END);
	bytes.push_back(0);
	return snescart::program(R"(
	ldy #0
	ldx #0
@next:
	lda script,y
	beq @end
	cmp #1
	bne @read
	lda script+1,y
	sta f:$208000
	bra @step
@read:
	cmp #2
	bne @status
	lda f:$208000
	sta f:$7e2000,x
	inx
	bra @step
@status:
	cmp #3
	bne @write_status
	lda f:$20c000
	sta f:$7e2000,x
	inx
	bra @step
@write_status:
	lda script+1,y
	sta f:$20c000
@step:
	iny
	iny
	bra @next
@end:
	jmp finish
script:)" + byte_lines(bytes) + "finish:\n");
}

// Every frame: the projection set up (parameter), an attitude with its
// objective and subjective products, and 64 raster lines, the lines' sums
// kept at 7E:0010-0011 and the frame count at 7E:0012-0013. Never ends.
inline std::string busy_program()
{
	return snescart::program(R"(
	rep #$20
	stz $12
	sep #$20
frame:
	lda #$02
	jsr cmd
	ldx #0
@param:
	lda params,x
	jsr out
	inx
	cpx #14
	bne @param
	ldx #4
	jsr in_words
	lda #$01
	jsr cmd
	ldx #0
@att:
	lda attitude,x
	jsr out
	inx
	cpx #8
	bne @att
	lda #$0d
	jsr vector
	lda #$03
	jsr vector
	lda #$0a
	jsr cmd
	lda #$d0
	jsr out
	lda #$ff
	jsr out
	rep #$20
	stz $10
	sep #$20
	ldy #64
@line:
	ldx #3
	jsr in_words
	dey
	beq @last
	jsr in_word
	bra @line
@last:
	lda #$00
	sta f:$208000
	lda #$80
	sta f:$208000
	rep #$20
	inc $12
	sep #$20
	jmp frame

; A: the command byte
cmd:
	sta f:$208000
	rts
out:
	sta f:$208000
	rts
; X words read and summed
in_words:
	jsr in_word
	dex
	bne in_words
	rts
in_word:
	lda f:$208000
	clc
	adc $10
	sta $10
	lda f:$208000
	adc $11
	sta $11
	rts
; A: the command of a 3-word vector and its three results
vector:
	jsr cmd
	ldx #0
@v:
	lda vec,x
	jsr out
	inx
	cpx #6
	bne @v
	ldx #3
	jmp in_words

params:
	.word $0100, $0200, $0300, $0100, $0200, $1000, $f000
attitude:
	.word $4000, $1000, $2000, $3000
vec:
	.word $1000, $2000, $3000
)");
}

// A data ROM close to the chip's: shift multipliers (words 22-3F, powers of
// two), first reciprocal estimates (65-E4) and square-root nodes (E5-115);
// every other word 0.
inline std::vector<uint16_t> model_words()
{
	std::vector<uint16_t> w(1024, 0);
	for (int j = 0x22; j <= 0x30; j++)
		w[size_t(j)] = uint16_t(1u << (j - 0x22));
	w[0x31] = 0x8000;
	for (int k = 1; k <= 15; k++)
		w[size_t(0x31 + k)] = uint16_t(0x8000u >> k);
	for (int k = 0; k < 128; k++)
		w[size_t(0x65 + k)] = uint16_t(std::min(0x7fff, int(std::lround(536870912.0 / (0x4000 + 128 * k + 64)))));
	for (int p = 0x10; p <= 0x40; p++)
		w[size_t(0xd5 + p)] = uint16_t(std::min(0x7fff, int(std::lround(4096.0 * std::sqrt(double(p))))));
	return w;
}

// The words as "dsp1data.bin": big-endian, 2,048 bytes.
inline std::vector<uint8_t> data_rom(const std::vector<uint16_t> &words)
{
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
	{
		bytes.push_back(uint8_t(w >> 8));
		bytes.push_back(uint8_t(w));
	}
	return bytes;
}

// The SNES ROM set with this data ROM.
inline std::map<std::string, std::vector<uint8_t>> roms(const std::vector<uint16_t> &words)
{
	std::map<std::string, std::vector<uint8_t>> r = snescart::roms();
	r["dsp1data.bin"] = data_rom(words);
	return r;
}

// A LoROM DSP-1 cartridge header (type 03); type 00 names no chip.
inline snescart::spec cart(uint8_t type = 0x03)
{
	snescart::spec s;
	s.size = 0x20000;
	s.type = type;
	s.title = "DRUX DSP-1 TEST";
	return s;
}

} // namespace snesdsp1
