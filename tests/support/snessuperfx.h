// snessuperfx.h - Super FX cartridges of our own: hand-encoded GSU programs
// (each line with the text the Super FX disassembler gives it) placed at
// 00:C000 of a LoROM Super FX image, and the 65816 programs that start
// them through the GSU's register window and read the cart RAM they drew.
#pragma once

#include "snescart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace snessuperfx {

// Where the GSU program lies: CPU and GSU address 00:C000, image 0x4000.
constexpr uint16_t GSU_CODE = 0xc000;

struct gsu_line
{
	uint16_t             address;
	std::vector<uint8_t> bytes;
	const char *         text;   // the disassembler's, under alt
	uint16_t             alt;
};

// Sixteen pixels of colours 1 to 16 across row 2 of the first two
// character columns (colour 16 has a clear low nibble: transparent), by
// PLOT through the pixel cache; RPIX flushes the cache before STOP.
inline std::vector<gsu_line> draw_row()
{
	return {
		{ 0xc000, { 0xa0, 0x01 }, "IBT     R0,0x01", 0 },
		{ 0xc002, { 0xa1, 0x00 }, "IBT     R1,0x00", 0 },
		{ 0xc004, { 0xa2, 0x02 }, "IBT     R2,0x02", 0 },
		{ 0xc006, { 0xac, 0x10 }, "IBT     R12,0x10", 0 },
		{ 0xc008, { 0xfd, 0x0b, 0xc0 }, "IWT     R13,#c00b", 0 },
		{ 0xc00b, { 0x4e }, "COLOR", 0 },
		{ 0xc00c, { 0x4c }, "PLOT", 0 },
		{ 0xc00d, { 0xd0 }, "INC     R0", 0 },
		{ 0xc00e, { 0x3c }, "LOOP", 0 },
		{ 0xc00f, { 0x01 }, "NOP", 0 },
		{ 0xc010, { 0x3d }, "ALT1", 0 },
		{ 0xc011, { 0x4c }, "RPIX", 0x100 },
		{ 0xc012, { 0x00 }, "STOP", 0 },
		{ 0xc013, { 0x01 }, "NOP", 0 },
	};
}

// A 128 x 128 square, one colour a row, every frame of the bench.
inline std::vector<gsu_line> draw_square()
{
	return {
		{ 0xc000, { 0xa0, 0x01 }, "IBT     R0,0x01", 0 },
		{ 0xc002, { 0xa2, 0x00 }, "IBT     R2,0x00", 0 },
		{ 0xc004, { 0xf3, 0x80, 0x00 }, "IWT     R3,#0080", 0 },
		{ 0xc007, { 0xfd, 0x12, 0xc0 }, "IWT     R13,#c012", 0 },
		{ 0xc00a, { 0x4e }, "COLOR", 0 },
		{ 0xc00b, { 0xa1, 0x00 }, "IBT     R1,0x00", 0 },
		{ 0xc00d, { 0xfc, 0x80, 0x00 }, "IWT     R12,#0080", 0 },
		{ 0xc010, { 0x02 }, "CACHE", 0 },
		{ 0xc011, { 0x01 }, "NOP", 0 },
		{ 0xc012, { 0x4c }, "PLOT", 0 },
		{ 0xc013, { 0x3c }, "LOOP", 0 },
		{ 0xc014, { 0x01 }, "NOP", 0 },
		{ 0xc015, { 0xd2 }, "INC     R2", 0 },
		{ 0xc016, { 0xd0 }, "INC     R0", 0 },
		{ 0xc017, { 0xe3 }, "DEC     R3", 0 },
		{ 0xc018, { 0x08, 0xf0 }, "BNE     -16", 0 },
		{ 0xc01a, { 0x01 }, "NOP", 0 },
		{ 0xc01b, { 0x3d }, "ALT1", 0 },
		{ 0xc01c, { 0x4c }, "RPIX", 0x100 },
		{ 0xc01d, { 0x00 }, "STOP", 0 },
		{ 0xc01e, { 0x01 }, "NOP", 0 },
	};
}

inline std::vector<uint8_t> gsu_bytes(const std::vector<gsu_line> &lines)
{
	std::vector<uint8_t> out;
	for (const gsu_line &l : lines)
		out.insert(out.end(), l.bytes.begin(), l.bytes.end());
	return out;
}

// 65816 source that starts the GSU at GSU_CODE in 4 bits a pixel (SCMR 19:
// the GSU owns ROM and RAM, 128 lines; SCBR 0) and waits until it stops,
// then clears its interrupt.
inline std::string run_gsu_source()
{
	return R"(
run_gsu:
	lda #$19
	sta $303a
	stz $3038
	stz $3034
	lda #$00
	sta $301e
	lda #$c0
	sta $301f
@wait:
	lda $3030
	and #$20
	bne @wait
	lda $3031
	rts
)";
}

// The cartridge program of the drawing test: the cart RAM's first 1 KB
// cleared, the GSU runs draw_row, then
// the 5A22 copies the two characters' 32 bytes (cart RAM 70:0000 and
// 70:0200) to 7E:2000 and 7E:2040 and fails with status 2 where one
// differs from the bytes expected.
inline std::string draw_program(const std::vector<uint8_t> &expected)
{
	std::string table;
	for (size_t i = 0; i < expected.size(); i++)
		table += (i % 16 == 0 ? "\n\t.byte " : ",") + std::to_string(expected[i]);
	return snescart::program(R"(
	ldx #0
@clear:
	lda #0
	sta f:$700000,x
	inx
	cpx #$400
	bne @clear
	jsr run_gsu
	ldx #0
@copy:
	lda f:$700000,x
	sta f:$7e2000,x
	cmp expected,x
	beq @second
	FAIL 2
@second:
	lda f:$700200,x
	sta f:$7e2040,x
	cmp expected+32,x
	beq @next
	FAIL 3
@next:
	inx
	cpx #32
	bne @copy
	jmp finish
expected:)" + table + "\nfinish:\n", "nmi:\nirq:\n\trti\n" + run_gsu_source());
}

// Every frame: wait for V-blank, run the GSU, count the frame at 7E:0010.
inline std::string busy_program()
{
	return snescart::program(R"(
	rep #$20
	stz $10
	sep #$20
frame:
	lda $4210
	bpl frame
	jsr run_gsu
	rep #$20
	inc $10
	sep #$20
	bra frame
)", "nmi:\nirq:\n\trti\n" + run_gsu_source());
}

// A LoROM Super FX cartridge (type 13, map 20) with the GSU program at
// image 0x4000.
inline snescart::spec cart(uint8_t type = 0x13)
{
	snescart::spec s;
	s.size = 0x20000;
	s.type = type;
	s.map_byte = 0x20;
	s.title = "DRUX SUPER FX TEST";
	s.expansion_ram = 0x05;
	return s;
}

inline void place(std::vector<uint8_t> &image, const std::vector<gsu_line> &lines)
{
	const std::vector<uint8_t> code = gsu_bytes(lines);
	std::copy(code.begin(), code.end(), image.begin() + (GSU_CODE - 0x8000));
	snescart::write_checksum(image, snescart::header_base(snescart::layout::lorom));
}

} // namespace snessuperfx
