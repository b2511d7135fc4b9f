// snesdspcart.h - a SNES cartridge of ours that drives a coprocessor through
// its ports: a script of bus operations (write a byte to an address, read
// one or more bytes from one, check a byte read, wait for V-blank, start
// over) run by a 65816 interpreter, which keeps every byte read at work RAM
// 7E1200 on.
#pragma once

#include "drux/drivers/snes.h"

#include "snescart.h"
#include "snesio.h"
#include "systest.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace snesdspcart {

// Where the bytes read go, one after the other.
constexpr uint32_t RESULTS = 0x7e1200;

struct script
{
	std::vector<uint8_t> bytes;
	size_t               results = 0;   // bytes read so far

	script &write(uint32_t address, std::initializer_list<uint8_t> data)
	{
		for (uint8_t b : data)
			bytes.insert(bytes.end(), { 1, uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16), b });
		return *this;
	}
	// little-endian words, low byte first
	script &write_words(uint32_t address, std::initializer_list<uint16_t> words)
	{
		for (uint16_t w : words)
			write(address, { uint8_t(w), uint8_t(w >> 8) });
		return *this;
	}
	// n reads of the address; the offset of the first in the results
	size_t read(uint32_t address, uint16_t n = 1)
	{
		const size_t at = results;
		if (n == 1)
			bytes.insert(bytes.end(), { 2, uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16) });
		else
			bytes.insert(bytes.end(), { 3, uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16),
			                            uint8_t(n), uint8_t(n >> 8) });
		results += n;
		return at;
	}
	script &frame()
	{
		bytes.push_back(4);
		return *this;
	}
	// a read that must give the byte: status 2 (failed) and a stop if not
	script &check(uint32_t address, uint8_t expected)
	{
		bytes.insert(bytes.end(), { 6, uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16), expected });
		return *this;
	}
	// back to the first operation, the results kept from 7E1200 again
	script &restart()
	{
		bytes.push_back(5);
		return *this;
	}
};

// The whole program: the interpreter in snescart::program's frame.
inline std::string program(const script &s)
{
	const std::string body = R"(
	ldx #$0000
	ldy #$0000
op_next:
	lda script,x
	cmp #1
	beq op_write
	cmp #2
	beq op_read
	cmp #3
	beq op_reads
	cmp #4
	beq op_frame
	cmp #5
	beq op_restart
	cmp #6
	beq op_check
	cmp #0
	beq op_end
	FAIL 1
op_check:
	jsr op_address
	lda [$00]
	cmp script,x
	beq :+
	FAIL 2
:	inx
	jmp op_next
op_write:
	jsr op_address
	lda script,x
	sta [$00]
	inx
	jmp op_next
op_read:
	jsr op_address
	lda [$00]
	sta $1200,y
	iny
	jmp op_next
op_reads:
	jsr op_address
	rep #$20
	lda script,x
	sta $04
	sep #$20
@more:
	lda [$00]
	sta $1200,y
	iny
	rep #$20
	dec $04
	sep #$20
	bne @more
	inx
	inx
	jmp op_next
op_frame:
	lda $4212
	bmi op_frame
@vblank:
	lda $4212
	bpl @vblank
	inx
	jmp op_next
op_restart:
	ldx #$0000
	ldy #$0000
	jmp op_next
op_end:
)";
	const std::string handlers = R"(
nmi:
irq:
	rti
; the operation's address to 00-02, X past it
op_address:
	lda script+1,x
	sta $00
	lda script+2,x
	sta $01
	lda script+3,x
	sta $02
	inx
	inx
	inx
	inx
	rts
)" + snesio::bytes_source("script", s.bytes) + "\t.byte $00\n";
	return snescart::program(body, handlers);
}

// A LoROM cartridge header with the chip's cart-type and map bytes.
inline snescart::spec cart(uint8_t type, uint8_t map_byte)
{
	snescart::spec s;
	s.type = type;
	s.map_byte = map_byte;
	return s;
}

// The boot ROM of the SNES sets and any other files given.
inline sys_setup setup(const std::vector<uint8_t> &image, std::map<std::string, std::vector<uint8_t>> roms = {})
{
	sys_setup how;
	how.roms = snescart::roms();
	how.roms.insert(roms.begin(), roms.end());
	how.media = { { "cart", "chip.sfc", std::string(image.begin(), image.end()) } };
	return how;
}

// The n bytes read from `at` on.
inline std::vector<uint8_t> results(size_t at, size_t n)
{
	return std::vector<uint8_t>(snes_ram + RESULTS + at, snes_ram + RESULTS + at + n);
}

inline uint16_t result_word(size_t at)
{
	return uint16_t(snes_ram[RESULTS + at] | snes_ram[RESULTS + at + 1] << 8);
}

} // namespace snesdspcart

// In a test body: boots `system` (a sys_machine named m) on the cartridge
// of spec sp around script sc, with ROM files roms, and runs it to the end
// of the script.
#define SNES_DSP_RUN(m, system, sp, sc, roms)                                             \
	std::vector<uint8_t> m##_image;                                                       \
	SNES_CART((sp), snesdspcart::program(sc), m##_image);                                 \
	sys_machine m((system), snesdspcart::setup(m##_image, roms));                         \
	ASSERT_NE(m.get(), nullptr);                                                          \
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS)) << "the script did not finish"
