// sovietrom.h - stand-in ROMs of the Lviv and the Vector-06C (8080, pasmo
// --w8080) and the UKNC's main-CPU ROM (T-11, the core tests' emitter).
// The 8080 ones report through the status block of the system runners: 80h
// running, 0 passed, DE B0 61 after it; the values they saw follow at
// status + 0x10.
#pragma once

#include "../emu/cpu/t11/t11asm.h"
#include "assembler.h"

#include <string>
#include <vector>

// The bytes of the source assembled at org; none when the assembler fails.
inline std::vector<uint8_t> soviet_assemble(const std::string &source, uint32_t org)
{
	const asm_outcome outcome = asm_assemble(ASM_8080, source, org);
	return outcome.status == asm_status::ok ? outcome.program.bytes : std::vector<uint8_t>();
}

/* ----- the Lviv ----- */

// The delay count of the Lviv tone loop and its half period in CPU cycles:
// LDA, ORA, JNZ, MOV, XRI, MOV, OUT, DCX, MOV, ORA, JNZ, MVI, JMP and the
// DCR/JNZ pairs.
const int LVIV_TONE_COUNT = 80;
const int LVIV_TONE_HALF = 13 + 4 + 10 + 5 + 7 + 5 + 10 + 5 + 5 + 4 + 10 + 7 + 10 + LVIV_TONE_COUNT * (5 + 10);

// The ROM at C000 (every window shows it after reset; the jump at 0000
// lands in the C000 window, which keeps the ROM after the first OUT).
// Status at 8000, values from 8010:
//   8010 ports 00 and 11 ORed before the first OUT (0)
//   8011 C000 after writing 5Ah there (the ROM's C3)
//   8012 port B of the second PPI with row 0 selected
//   8013 port C of the second PPI with row 8 selected
//   8020 boots counted (RAM starts at CDh)
// The picture: RAM C000 + n = (n >> 8) xor n, written through 4000-7FFF
// with port C bit 1 clear; port B 80h (pens 5, 5, 2, 6, speaker on). Then
// a square wave on port C bit 0; status 0 after 2,000 half periods. While
// the byte at 8030 is set the loop passes through RAM at 8100 (a region
// crossing), which clears it.
inline std::string lviv_rom_source()
{
	return "\tjp start\n"
	       "start:\tin a,(00h)\n\tld b,a\n\tin a,(11h)\n\tor b\n\tld b,a\n"
	       "\tout (0C0h),a\n"                                   // the first OUT: run mode
	       "\tld sp,0BF00h\n"
	       "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n"
	       "\tld a,b\n\tld (8010h),a\n"
	       "\tld a,(8020h)\n\tinc a\n\tld (8020h),a\n\txor a\n\tld (8030h),a\n"
	       "\tld hl,trip\n\tld de,8100h\n\tld b,7\n"
	       "cp1:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec b\n\tjp nz,cp1\n"
	       "\tld a,88h\n\tout (03h),a\n"                        // A, B, C low out; C high in
	       "\tld a,8Ah\n\tout (13h),a\n"                        // A, C low out; B, C high in
	       "\tld a,02h\n\tout (02h),a\n"
	       "\tld a,5Ah\n\tld (0C000h),a\n\tld a,(0C000h)\n\tld (8011h),a\n"
	       // the video RAM through 4000-7FFF
	       "\txor a\n\tout (02h),a\n\tld hl,4000h\n"
	       "fill:\tld a,h\n\txor l\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 80h\n\tjp nz,fill\n"
	       "\tld a,02h\n\tout (02h),a\n"
	       // keys held from the start: wait two frames first
	       "\tld bc,5000\n"
	       "wait:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,wait\n"
	       "\tld a,0FEh\n\tout (10h),a\n\tin a,(11h)\n\tld (8012h),a\n"
	       "\tld a,0FFh\n\tout (10h),a\n\tld a,0FEh\n\tout (12h),a\n\tin a,(12h)\n\tld (8013h),a\n"
	       "\tld a,0FFh\n\tout (12h),a\n"
	       "\tld a,80h\n\tout (01h),a\n"
	       "\tld de,2000\n\tld c,02h\n"
	       "tone:\tld a,(8030h)\n\tor a\n\tjp nz,8100h\n"
	       "back:\tld a,c\n\txor 01h\n\tld c,a\n\tout (02h),a\n"
	       "\tdec de\n\tld a,d\n\tor e\n\tjp nz,delay\n"
	       "\tld (8000h),a\n"                                   // a = 0: passed
	       "delay:\tld b," + std::to_string(LVIV_TONE_COUNT) + "\n"
	       "dly:\tdec b\n\tjp nz,dly\n\tjp tone\n"
	       "trip:\txor a\n\tld (8030h),a\n\tjp back\n";
}

inline std::vector<uint8_t> lviv_rom()
{
	std::vector<uint8_t> rom = soviet_assemble(lviv_rom_source(), 0xc000);
	if (rom.empty())
		return rom;
	rom.resize(0x4000, 0xff);
	return rom;
}

/* ----- the Vector-06C ----- */

// The palette bytes the stand-in writes to entries 0-15.
inline std::vector<uint8_t> vector06_palette_bytes()
{
	return { 0x00, 0x07, 0x38, 0xc0, 0x3f, 0xc7, 0xf8, 0xff, 0x12, 0x24, 0x49, 0x92, 0x5b, 0xa4, 0x6d, 0xb6 };
}

// The boot ROM at 0000 (the lower window reads it, writes there reach RAM).
// Status at 8000, values from 8010:
//   8010 the keyboard (port B) with row 0 selected
//   8011 the keyboard before any port A write (keyboard_mask 0)
//   8012 the WD1793 status after track 0 sector 1, 8013 after track 5 side 1 sector 3
//   8014 the ROM-disk byte at 0123h, 8015 at 8123h (bit 7 of the high byte ignored)
//   8020 frame interrupts counted
//   9100-94FF track 0 side 0 sector 1 of drive 0, 9500-98FF track 5 side 1 sector 3
// It copies "ld a,77h / ld (8030h),a / jp 0006h" to RAM 0000, sets the
// palette, fills the planes 0A000-0FFFF with (n >> 8) xor n, border 5,
// scroll FFh, and then counts RST 7 interrupts with status 0.
inline std::string vector06_rom_source()
{
	std::string palette;
	for (uint8_t b : vector06_palette_bytes())
		palette += (palette.empty() ? "\tdb " : ",") + std::to_string(b);
	return "\tdi\n\tjp start\n"
	       "\tds 38h-$\n"
	       "\tpush af\n\tld a,(8020h)\n\tinc a\n\tld (8020h),a\n\tpop af\n\tei\n\tret\n"
	       "start:\tld sp,9000h\n"
	       "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n"
	       "\txor a\n\tld (8020h),a\n\tld (8030h),a\n"
	       "\tld hl,ramprog\n\tld de,0000h\n\tld b,8\n"
	       "cp1:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec b\n\tjp nz,cp1\n"
	       // keys held from the start: wait two frames first
	       "\tld bc,6000\n"
	       "wait:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,wait\n"
	       "\tin a,(02h)\n\tld (8011h),a\n"
	       "\tld a,8Bh\n\tout (00h),a\n"                        // A out; B, C in: the keyboard
	       "\tld a,0FEh\n\tout (03h),a\n\tin a,(02h)\n\tld (8010h),a\n"
	       "\tld a,89h\n\tout (00h),a\n"                        // A, B out, C in
	       "\tld a,82h\n\tout (04h),a\n"                        // A, C out, B in
	       "\tld a,23h\n\tout (07h),a\n\tld a,01h\n\tout (05h),a\n\tin a,(06h)\n\tld (8014h),a\n"
	       "\tld a,81h\n\tout (05h),a\n\tin a,(06h)\n\tld (8015h),a\n"
	       // the palette: entry i through port B (I/O 02), then port 0C
	       "\tld hl,pal\n\tld c,0\n"
	       "pl:\tld a,c\n\tout (02h),a\n\tld a,(hl)\n\tout (0Ch),a\n\tinc hl\n\tinc c\n\tld a,c\n\tcp 16\n\tjp nz,pl\n"
	       // the floppy: drive 0 side 0, restore, track 0 sector 1
	       "\tld a,04h\n\tout (1Ch),a\n\txor a\n\tout (1Bh),a\n\tcall busy\n"
	       "\tld a,1\n\tout (19h),a\n\tld hl,9100h\n\tcall read\n\tld (8012h),a\n"
	       // seek track 5, side 1, sector 3
	       "\tld a,5\n\tout (18h),a\n\tld a,10h\n\tout (1Bh),a\n\tcall busy\n"
	       "\txor a\n\tout (1Ch),a\n\tld a,3\n\tout (19h),a\n\tld hl,9500h\n\tcall read\n\tld (8013h),a\n"
	       // the planes
	       "\tld hl,0A000h\n"
	       "fill:\tld a,h\n\txor l\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tor a\n\tjp nz,fill\n"
	       "\tld a,05h\n\tout (02h),a\n\tld a,0FFh\n\tout (03h),a\n"
	       "\txor a\n\tld (8020h),a\n\tld (8000h),a\n\tei\n"
	       "done:\tjp done\n"
	       "busy:\tin a,(1Bh)\n\tand 01h\n\tjp nz,busy\n\tret\n"
	       "read:\tld a,80h\n\tout (1Bh),a\n"
	       "rd:\tin a,(1Bh)\n\tld b,a\n\tand 02h\n\tjp z,nodrq\n\tin a,(18h)\n\tld (hl),a\n\tinc hl\n\tjp rd\n"
	       "nodrq:\tld a,b\n\tand 01h\n\tjp nz,rd\n\tld a,b\n\tret\n"
	       "ramprog:\tld a,77h\n\tld (8030h),a\n\tjp 0005h\n"
	       "pal:" + palette + "\n";
}

inline std::vector<uint8_t> vector06_rom(size_t length = 0x8000)
{
	std::vector<uint8_t> rom = soviet_assemble(vector06_rom_source(), 0);
	if (rom.empty())
		return rom;
	rom.resize(length, 0xff);
	return rom;
}

/* ----- the UKNC ----- */

// The main CPU's ROM at 100000 (0x8000): it writes 052525 at 001000, the
// sum 1 + 2 + ... + 100 at 001002 and the number of the loop's passes at
// 001004, then stays in a loop that counts at 001006.
inline std::vector<uint8_t> uknc_rom()
{
	t11_asm a(0100000);
	a.lines("MOV #052525,@#001000\n"
	        "CLR R0\n"
	        "MOV #100.,R1\n"
	        "CLR R2\n"
	        "sum: ADD R1,R0\n"
	        "INC R2\n"
	        "SOB R1,sum\n"
	        "MOV R0,@#001002\n"
	        "MOV R2,@#001004\n"
	        "CLR @#001006\n"
	        "spin: INC @#001006\n"
	        "BR spin\n");
	a.finish();
	uint32_t start = 0;
	std::vector<uint8_t> rom = a.image(start);
	rom.resize(0x8000, 0xff);
	return rom;
}
