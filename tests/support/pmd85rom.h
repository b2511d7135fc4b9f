// pmd85rom.h - the monitor stand-in of the PMD-85 family (8080, pasmo
// --w8080), for the tests and the bench. It starts at 0000 in the boot
// mapping and jumps to its home window (org), then reports through the
// status block of the system runners at 7000 (80h running, 0 passed, DE B0
// 61 after it); what it saw follows:
//   7010 port 84h read before the first OUT (FFh)
//   7011 port 85h with 0Fh on port 84h (KEY15 ANDed with itself)
//   7012 port 85h with row 0 selected
// Its first OUT goes to the unmapped port 00h; PPI 0 is then set to 83h
// (bit 0 set: the PMD-85.3 keeps its upper ROM). It fills RAM C000-FFFF
// with H xor L (about 0.3 s), then reads the keyboard. With "1" held (row 0 bit 1) it saves the block through the
// USART (mode CDh: x1 clock, 8 bits, no parity, 2 stop bits), with "Q"
// (row 0 bit 2) it reads the block from its 5Ah on into 7200 onwards;
// then, three frames later, status 0. The test build then spins in place; the bench build keeps
// redrawing the picture and writing PIT counter 0 once a line.
#pragma once

#include "assembler.h"

#include <string>
#include <vector>

const uint16_t PMD85_STATUS = 0x7000;
const uint16_t PMD85_LOADED = 0x7200;

// The block the stand-in saves: a 63-byte header and 16 data bytes. It
// opens with FFh FFh 5Ah: a reader that locked onto the cell edges in the
// leader sees zeros with framing errors until the first start bit puts it
// right; the ten 1 bits of each FFh bring the USART back into step, and
// 5Ah received without a framing error starts the block.
inline std::vector<uint8_t> pmd85_block()
{
	std::vector<uint8_t> block(79);
	for (size_t i = 0; i < block.size(); i++)
		block[i] = uint8_t(i * 37 + 11 + (i >> 3));
	block[0] = block[1] = 0xff;
	block[2] = 0x5a;
	return block;
}

inline std::string pmd85_rom_source(bool forever)
{
	std::string db;
	const std::vector<uint8_t> block = pmd85_block();
	for (size_t i = 0; i < block.size(); i++)
		db += (i % 16 == 0 ? "\n\tdb " : ",") + std::to_string(block[i]);
	const std::string count = std::to_string(block.size());
	const std::string end = forever ? "forever:\tld hl,0C000h\n"
	                                  "fl:\tld a,(hl)\n\tinc a\n\tld (hl),a\n\tinc hl\n\tld a,l\n\tand 3Fh\n\tjp nz,fl\n"
	                                  "\tld a,l\n\tout (5Ch),a\n\tld a,h\n\tout (5Ch),a\n"
	                                  "\tld a,h\n\tor a\n\tjp nz,fl\n\tjp forever\n"
	                                : "spin:\tjp spin\n";
	return "\tjp start\n"
	       "start:\tin a,(84h)\n\tld b,a\n"
	       "\tout (00h),a\n"                                     // the first OUT: normal mapping
	       "\tld sp,7F00h\n"
	       "\tld a,80h\n\tld (7000h),a\n\tld a,0DEh\n\tld (7001h),a\n\tld a,0B0h\n\tld (7002h),a\n"
	       "\tld a,61h\n\tld (7003h),a\n"
	       "\tld a,b\n\tld (7010h),a\n"
	       "\tld a,83h\n\tout (87h),a\n"
	       "\tld a,36h\n\tout (5Fh),a\n"                         // PIT counter 0: square wave
	       "\tld hl,0C000h\n"
	       "fill:\tld a,h\n\txor l\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tor l\n\tjp nz,fill\n"
	       "\tld a,0Fh\n\tout (84h),a\n\tin a,(85h)\n\tld (7011h),a\n"
	       "\txor a\n\tout (84h),a\n\tin a,(85h)\n\tld (7012h),a\n\tld c,a\n"
	       "\tld a,c\n\tand 02h\n\tjp z,save\n"
	       "\tld a,c\n\tand 04h\n\tjp z,load\n"
	       "\tjp done\n"
	       "save:\tcall uart\n\tld hl,block\n\tld b," + count + "\n"
	       "sv:\tin a,(1Dh)\n\tand 01h\n\tjp z,sv\n"
	       "\tld a,(hl)\n\tout (1Ch),a\n\tinc hl\n\tdec b\n\tjp nz,sv\n"
	       "sve:\tin a,(1Dh)\n\tand 04h\n\tjp z,sve\n"
	       "\tjp done\n"
	       "load:\tcall uart\n"
	       "hunt:\tin a,(1Dh)\n\tand 02h\n\tjp z,hunt\n"
	       "\tin a,(1Dh)\n\tld d,a\n\tin a,(1Ch)\n\tld e,a\n"
	       "\tld a,37h\n\tout (1Dh),a\n"                         // error reset
	       "\tld a,d\n\tand 20h\n\tjp nz,hunt\n"
	       "\tld a,e\n\tcp 5Ah\n\tjp nz,hunt\n"
	       "\tld hl,7200h\n\tld (hl),a\n\tinc hl\n\tld b," + std::to_string(block.size() - 3) + "\n"
	       "rd1:\tin a,(1Dh)\n\tand 02h\n\tjp z,rd1\n"
	       "\tin a,(1Ch)\n\tld (hl),a\n\tinc hl\n\tdec b\n\tjp nz,rd1\n"
	       "done:\tld de,5000\n"                               // three frames: the picture is shown
	       "dly:\tdec de\n\tld a,d\n\tor e\n\tjp nz,dly\n"
	       "\txor a\n\tld (7000h),a\n" + end +
	       "uart:\tld a,0CDh\n\tout (1Dh),a\n\tld a,27h\n\tout (1Dh),a\n\tret\n"
	       "block:" + db + "\n";
}

// The stand-in assembled for its home window; empty when pasmo fails.
inline std::vector<uint8_t> pmd85_rom(uint32_t org, bool forever = false)
{
	const asm_outcome outcome = asm_assemble(ASM_8080, pmd85_rom_source(forever), org);
	return outcome.status == asm_status::ok ? outcome.program.bytes : std::vector<uint8_t>();
}
