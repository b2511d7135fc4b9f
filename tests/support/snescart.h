// snescart.h - SNES cartridges of our own for the system tests: a LoROM,
// HiROM or ExHiROM image around 65816 code assembled with ca65/ld65, with
// its internal header, vectors and checksum written here; the program frame
// that reports through the status block in work RAM; the 64-byte sound boot
// program "spc700.rom" (hand-encoded SPC700: port handshake and upload
// loop) and the 65816 routine that uploads a sound program through it.
#pragma once

#include "assembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace snescart {

enum class layout
{
	lorom,    // 32 KB blocks, bank 00:8000 = image 0, header at 0x7FC0
	hirom,    // 64 KB blocks, bank 00:8000 = image 0x8000, header at 0xFFC0
	exhirom   // 64 KB blocks, bank 00:8000 = image 0x408000, header at 0x40FFC0
};

// The status block: status byte, DE B0 61, then text (sysrun -status 7E1000).
constexpr uint32_t STATUS = 0x7e1000;

inline uint32_t header_base(layout l)
{
	return l == layout::lorom ? 0x7fc0 : l == layout::hirom ? 0xffc0 : 0x40ffc0;
}

// Image offset of CPU address 00:8000.
inline uint32_t code_base(layout l)
{
	return l == layout::lorom ? 0 : l == layout::hirom ? 0x8000 : 0x408000;
}

inline uint32_t block_size(layout l) { return l == layout::lorom ? 0x8000 : 0x10000; }

// The cartridge: its layout, size and header fields. A field left at -1
// takes the layout's value (map byte 20/21/25, ROM size code from the size).
struct spec
{
	layout      map = layout::lorom;
	uint32_t    size = 0x40000;
	std::string title = "DRUX TEST CARTRIDGE";
	int         map_byte = -1;
	uint8_t     type = 0x00;
	int         rom_code = -1;
	uint8_t     sram_code = 0;
	uint8_t     country = 0x01;
	uint8_t     licensee = 0x33;
	uint8_t     version = 0;
	std::string maker = "01";         // extended header (licensee 0x33)
	std::string game = "DRUX";
	uint8_t     expansion_ram = 0;    // 00:FFBD
	bool        checksum = true;      // false: checksum and complement left 0
};

// The 16-bit sum of the image's bytes with checksum and complement taken as
// complementary (their bytes always add up to 0x1FE).
inline uint16_t image_sum(const std::vector<uint8_t> &image, uint32_t base)
{
	uint32_t sum = 0;
	for (size_t i = 0; i < image.size(); i++)
		if (i < base + 0x1c || i >= base + 0x20)
			sum += image[i];
	return uint16_t(sum + 0x1fe);
}

// Writes checksum and complement of the header at base.
inline void write_checksum(std::vector<uint8_t> &image, uint32_t base)
{
	const uint16_t sum = image_sum(image, base);
	image[base + 0x1c] = uint8_t(~sum);
	image[base + 0x1d] = uint8_t(~sum >> 8);
	image[base + 0x1e] = uint8_t(sum);
	image[base + 0x1f] = uint8_t(sum >> 8);
}

// The ROM size code: the image's size in KB as a power of two, rounded up.
inline uint8_t rom_size_code(uint32_t size)
{
	uint8_t code = 0;
	while ((1024u << code) < size)
		code++;
	return code;
}

// The image: every block of the layout's size holds its number in each
// byte; the code (assembled at 00:8000) lies at the image offset that bank
// 00:8000 shows, the header and vectors at 00:FFB0-00:FFFF. The vectors
// come from the labels "reset", "nmi" and "irq" (a missing "nmi" or "irq"
// takes the reset address); the emulation-mode vectors equal the native ones.
inline std::vector<uint8_t> make_image(const spec &s, const asm_program &program)
{
	std::vector<uint8_t> image(s.size);
	for (uint32_t i = 0; i < s.size; i++)
		image[i] = uint8_t(i / block_size(s.map));
	const uint32_t code = code_base(s.map), base = header_base(s.map);
	if (image.size() < base + 0x40)
		image.resize(base + 0x40);
	for (uint32_t i = 0; i < program.bytes.size() && code + i < base - 0x10; i++)
		image[code + i] = program.bytes[i];
	EXPECT_LE(program.bytes.size(), size_t(0x7fb0)) << "the code runs into the header";

	auto label = [&](const char *name, uint32_t fallback) {
		const auto it = program.labels.find(name);
		return it != program.labels.end() ? it->second : fallback;
	};
	const uint32_t reset = label("reset", 0x8000);
	const uint32_t nmi = label("nmi", reset), irq = label("irq", reset);

	uint8_t *h = &image[base];
	std::memset(h - 0x10, 0, 0x50);
	for (size_t i = 0; i < 21; i++)
		h[i] = i < s.title.size() ? uint8_t(s.title[i]) : ' ';
	h[0x15] = uint8_t(s.map_byte >= 0 ? s.map_byte : s.map == layout::lorom ? 0x20 : s.map == layout::hirom ? 0x21 : 0x25);
	h[0x16] = s.type;
	h[0x17] = uint8_t(s.rom_code >= 0 ? s.rom_code : rom_size_code(s.size));
	h[0x18] = s.sram_code;
	h[0x19] = s.country;
	h[0x1a] = s.licensee;
	h[0x1b] = s.version;
	for (int i = 0; i < 2; i++)
		h[i - 0x10] = size_t(i) < s.maker.size() ? uint8_t(s.maker[size_t(i)]) : ' ';
	for (int i = 0; i < 4; i++)
		h[i - 0x0e] = size_t(i) < s.game.size() ? uint8_t(s.game[size_t(i)]) : ' ';
	h[-0x03] = s.expansion_ram;
	auto vector = [&](uint32_t at, uint32_t to) {
		h[at - 0xffc0] = uint8_t(to);
		h[at - 0xffc0 + 1] = uint8_t(to >> 8);
	};
	for (uint32_t native : { 0xffe4u, 0xffe6u, 0xffe8u, 0xfff4u })
		vector(native, irq);
	vector(0xffea, nmi);
	vector(0xffee, irq);
	vector(0xfffa, nmi);
	vector(0xfffc, reset);
	vector(0xfffe, irq);
	if (s.checksum)
		write_checksum(image, base);
	return image;
}

// The program frame: native mode, 8-bit A, 16-bit X and Y, stack at
// 1FFF, DB and D 0, NMI and IRQ off; the status block's signature with
// status 80 (running); the body; status 0 and a loop. The macro FAIL n
// stores status n and stops; it defines no label, so that the body's
// cheap local and unnamed labels keep their meaning across it. The body
// may give "nmi" and "irq" handlers (handlers); by default they return at
// once.
inline std::string program(const std::string &body, const std::string &handlers = "nmi:\nirq:\n\trti\n")
{
	return R"(
.p816
.smart
.macro FAIL n
	sep #$20
	lda #n
	sta $1000
	bra *
.endmacro
reset:
	sei
	clc
	xce
	rep #$38
	ldx #$1fff
	txs
	lda #$0000
	tcd
	sep #$20
	pha
	plb
	stz $4200
	lda #$80
	sta $1000
	lda #$de
	sta $1001
	lda #$b0
	sta $1002
	lda #$61
	sta $1003
	stz $1004
)" + body + R"(
	sep #$20
	stz $1000
done:
	bra done
)" + handlers;
}

/* ----- the sound unit's boot program ----- */

// "spc700.rom": 64 bytes at FFC0-FFFF of the sound unit. It puts AA BB in
// ports 0 and 1 and waits for CC in port 0. Each block: the address from
// ports 2 and 3, the token in port 0 echoed, the command from port 1 (0:
// jump to the address, else load). Loading: every new value of port 0 that
// equals the next index stores port 1 at address + index and echoes the
// index; any other new value starts the next block.
inline std::vector<uint8_t> spc700_boot()
{
	return {
		0xcd, 0xef,         // ffc0  mov x,#$ef
		0xbd,               // ffc2  mov sp,x
		0x8f, 0xaa, 0xf4,   // ffc3  mov $f4,#$aa
		0x8f, 0xbb, 0xf5,   // ffc6  mov $f5,#$bb
		0x78, 0xcc, 0xf4,   // ffc9  cmp $f4,#$cc
		0xd0, 0xfb,         // ffcc  bne ffc9
		0xba, 0xf6,         // ffce  block: movw ya,$f6
		0xda, 0x00,         // ffd0  movw $00,ya       address
		0xe4, 0xf4,         // ffd2  mov a,$f4         token
		0xeb, 0xf5,         // ffd4  mov y,$f5         command
		0xc4, 0xf4,         // ffd6  mov $f4,a         echo
		0xc4, 0x02,         // ffd8  mov $02,a         last value seen
		0xdd,               // ffda  mov a,y
		0xf0, 0x1b,         // ffdb  beq fff8
		0x8d, 0x00,         // ffdd  mov y,#0          index
		0xe4, 0xf4,         // ffdf  next: mov a,$f4
		0x64, 0x02,         // ffe1  cmp a,$02
		0xf0, 0xfa,         // ffe3  beq ffdf          unchanged
		0xc4, 0x02,         // ffe5  mov $02,a
		0x7e, 0x02,         // ffe7  cmp y,$02
		0xd0, 0xe3,         // ffe9  bne ffce          a new block
		0xe4, 0xf5,         // ffeb  mov a,$f5
		0xd7, 0x00,         // ffed  mov [$00]+y,a
		0xcb, 0xf4,         // ffef  mov $f4,y         echo the index
		0xfc,               // fff1  inc y
		0xd0, 0xeb,         // fff2  bne ffdf
		0xab, 0x01,         // fff4  inc $01
		0x2f, 0xe7,         // fff6  bra ffdf
		0xcd, 0x00,         // fff8  mov x,#0
		0x1f, 0x00, 0x00,   // fffa  jmp [$0000+x]
		0x00,               // fffd
		0xc0, 0xff          // fffe  reset vector
	};
}

// The ROM set files of the SNES records: the boot program above.
inline std::map<std::string, std::vector<uint8_t>> roms()
{
	return { { "spc700.rom", spc700_boot() } };
}

// 65816 routine (8-bit A, 16-bit X and Y) that uploads one block through
// the boot program and starts it: direct page 00-01 the source (bank DB),
// 02-03 the sound-RAM address, 04-05 the length (1-65535), 06-07 the start
// address. Call it with jsr spc_upload.
inline std::string spc_upload_source()
{
	return R"(
spc_upload:
	ldx #$bbaa
@ready:
	cpx $2140
	bne @ready
	ldx $02
	stx $2142
	lda #$01
	sta $2141
	lda #$cc
	sta $2140
@echo:
	cmp $2140
	bne @echo
	ldy #$0000
@byte:
	lda ($00),y
	sta $2141
	tya
	sta $2140
@wait:
	cmp $2140
	bne @wait
	iny
	cpy $04
	bne @byte
	ldx $06
	stx $2142
	stz $2141
	tya
	inc a
	bne @token
	inc a
@token:
	sta $2140
@start:
	cmp $2140
	bne @start
	rts
)";
}

} // namespace snescart

// In a test body: the image of spec s around source (a whole program, e.g.
// snescart::program(...)) into image (a std::vector<uint8_t>), skipping
// or failing as ASSEMBLE_OR_SKIP does.
#define SNES_CART(s, source, image)                                            \
	do                                                                         \
	{                                                                          \
		asm_program snes_cart_code_;                                           \
		ASSEMBLE_OR_SKIP(ASM_65816, (source), 0x8000, snes_cart_code_);        \
		(image) = snescart::make_image((s), snes_cart_code_);                  \
	} while (0)
