// bkerom.h - stand-in ROMs of the Elektronika BK-0010, MK-85 and MK-90 (T-11,
// the core tests' emitter) and of the Elektor boards: the EC-65 and the
// Junior Computer (6502, ca65), the SC/MP board and the TV Games Computer
// (hand-encoded, each line held to our disassembler by the tests).
#pragma once

#include "../emu/cpu/t11/t11asm.h"
#include "emu/memory.h"
#include "handcode.h"

#include <cstdint>
#include <string>
#include <vector>

/* ----- the BK-0010 ----- */

// RAM words the BK stand-in writes (addresses octal in its source).
const offs_t BK_PRESS_BEFORE = 0x0400;   // 002000: 0xFFCE before any key
const offs_t BK_KEY_COUNT = 0x0402;      // 002002: keyboard interrupts through 060
const offs_t BK_KEY_CODE = 0x0404;       // 002004: the last code read
const offs_t BK_CTRL_COUNT = 0x0406;     // 002006: interrupts through 0274
const offs_t BK_READY = 0x0408;          // 002010: 052525 once the bitmap is drawn
const offs_t BK_SPIN = 0x040a;           // 002012: the idle loop's count
const offs_t BK_PRESS_AFTER = 0x040c;    // 002014: 0xFFCE after the handler read the code
const offs_t BK_STATUS = 0x0500;         // 002400: the runners' status block, 0 once drawn

// The word the stand-in writes at video word n (0-8191).
inline uint16_t bk_bitmap_word(int n)
{
	return uint16_t(n ^ (n << 11));
}

// The monitor ROM at 100000 (0x8000): vectors 060 and 0274 to its two
// handlers, the bitmap 040000-077777 word n = n xor (n << 11), keyboard
// interrupts on, the status block passed (80h running until then, DE B0 61
// after it), priority 0, then an idle loop. Each handler reads the code and
// counts itself.
inline std::vector<uint8_t> bk0010_rom()
{
	t11_asm a(0100000);
	a.lines("MOV #001000,SP\n"
	        "MOV #060660,@#002402\n"
	        "MOV #157200,@#002400\n"
	        "MOV @#177716,@#002000\n"
	        "MOV #key,@#000060\n"
	        "MOV #000340,@#000062\n"
	        "MOV #ctrl,@#000274\n"
	        "MOV #000340,@#000276\n"
	        "MOV #040000,R0\n"
	        "CLR R1\n"
	        "fill: MOV R1,R2\n"
	        "SWAB R2\n"
	        "ASL R2\n"
	        "ASL R2\n"
	        "ASL R2\n"
	        "BIC #003777,R2\n"
	        "XOR R1,R2\n"
	        "MOV R2,(R0)+\n"
	        "INC R1\n"
	        "CMP R0,#100000\n"
	        "BNE fill\n"
	        "MOV #000100,@#177660\n"
	        "MOV #052525,@#002010\n"
	        "MOV #157000,@#002400\n"
	        "MTPS #0\n"
	        "spin: INC @#002012\n"
	        "BR spin\n"
	        "key: MOV @#177662,@#002004\n"
	        "INC @#002002\n"
	        "MOV @#177716,@#002014\n"
	        "RTI\n"
	        "ctrl: MOV @#177662,@#002004\n"
	        "INC @#002006\n"
	        "RTI\n");
	a.finish();
	uint32_t start = 0;
	std::vector<uint8_t> rom = a.image(start);
	rom.resize(0x2000, 0xff);
	return rom;
}

/* ----- the MK-85 and MK-90 ----- */

// The MK-85's ROM at 0 (its CPU starts there): it copies the words at 0
// and 040000 (the ROM seen again) to RAM 100002 and 100004, writes 052525
// at 100000 and counts at 100006.
inline std::vector<uint8_t> mk85_rom()
{
	t11_asm a(0);
	a.lines("MOV #100400,SP\n"
	        "MOV @#000000,@#100002\n"
	        "MOV @#040000,@#100004\n"
	        "MOV #052525,@#100000\n"
	        "CLR @#100006\n"
	        "spin: INC @#100006\n"
	        "BR spin\n");
	a.finish();
	uint32_t start = 0;
	std::vector<uint8_t> rom = a.image(start);
	rom.resize(0x4000, 0xff);
	return rom;
}

// The MK-90's ROM at 100000 (its CPU starts there): 052525 at 001000, the
// word at 040000 (the second BASIC's low ROM) at 001002, a count at 001004.
inline std::vector<uint8_t> mk90_rom()
{
	t11_asm a(0100000);
	a.lines("MOV #001000,SP\n"
	        "MOV #052525,@#001000\n"
	        "MOV @#040000,@#001002\n"
	        "CLR @#001004\n"
	        "spin: INC @#001004\n"
	        "BR spin\n");
	a.finish();
	uint32_t start = 0;
	std::vector<uint8_t> rom = a.image(start);
	rom.resize(0x8000, 0xff);
	return rom;
}

/* ----- the EC-65 ----- */

// The CRTC registers the EC-65 stand-in writes: 80 x 25 characters of 8
// lines (100 x 32 in all), the cursor solid on lines 0-7 at address 85
// (row 1, column 5).
inline std::vector<uint8_t> ec65_crtc_registers()
{
	return { 99, 80, 82, 0x2c, 31, 0, 25, 28, 0, 7, 0x00, 7, 0, 0, 0, 85 };
}

// The code at video RAM offset n (0-0x7FF) the stand-in writes.
inline uint8_t ec65_video_code(int n)
{
	return uint8_t((n & 0xff) + 0xe8 + (n >> 8));
}

// The font the tests write: 16 bytes a character, lines 0-7 drawn.
inline std::vector<uint8_t> ec65_chargen()
{
	std::vector<uint8_t> font(0x1000);
	for (int c = 0; c < 256; c++)
		for (int r = 0; r < 8; r++)
			font[size_t(c * 16 + r)] = uint8_t(c * 7 + r * 0x25);
	return font;
}

// The ROM at F000: the CRTC programmed, the video RAM E800-EFFF filled
// page by page with (offset + page) & 0xFF, then a loop.
inline std::string ec65_rom_source()
{
	std::string regs;
	for (uint8_t r : ec65_crtc_registers())
		regs += (regs.empty() ? "" : ",") + std::to_string(r);
	return "\t.org $f000\n"
	       "reset:\tsei\n\tldx #$ff\n\ttxs\n"
	       "\tldx #0\n"
	       "crtc:\tstx $e140\n\tlda regs,x\n\tsta $e141\n\tinx\n\tcpx #16\n\tbne crtc\n"
	       "\tlda #$00\n\tsta $00\n\tlda #$e8\n\tsta $01\n\tldy #0\n\tldx #8\n"
	       "page:\ttya\n\tclc\n\tadc $01\n\tsta ($00),y\n\tiny\n\tbne page\n\tinc $01\n\tdex\n\tbne page\n"
	       "\tlda #$a5\n\tsta $0200\n"
	       "done:\tjmp done\n"
	       "regs:\t.byte " + regs + "\n"
	       "\t.res $fffa - *, $ff\n"
	       "\t.word reset, reset, reset\n";
}

/* ----- the Junior Computer ----- */

// The seven-segment patterns the Junior stand-ins put on the digits (the
// RIOT's port A bits, which the board inverts but for bit 7).
inline std::vector<uint8_t> junior_patterns()
{
	return { 0x40, 0x79, 0x24, 0x30, 0x19, 0x12 };
}

// The ROM at 1C00 (vectors at 1FFA, the 8 KB mask folding the CPU's FFFA).
// Once: each digit lit once, then 0xFF written to port A with digit 0
// selected; then, round and round, port A read with each of the sixteen
// selections of port B into 0200-020F, 0301 counting the rounds (0300 = 1
// once the digits are written).
// Multiplexed: the RIOT's timer interrupts every 4096 us; each interrupt
// lights the next digit (0306) with pattern (digit + 0302) of the table,
// counts at 0303 and steps 0302 every 256 interrupts; the main loop counts
// at 0304/0305.
inline std::string junior_rom_source(bool multiplexed)
{
	std::string table;
	for (uint8_t p : junior_patterns())
		table += (table.empty() ? "" : ",") + std::to_string(p);
	const std::string head = "\t.org $1c00\n"
	                         "reset:\tsei\n\tcld\n\tldx #$ff\n\ttxs\n"
	                         "\tlda #$ff\n\tsta $1a83\n\tsta $1a81\n";
	const std::string tail = "pat:\t.byte " + table + "," + table + "\n"
	                         "\t.res $1ffa - *, $ff\n"
	                         "\t.word reset, reset, irq\n";
	if (!multiplexed)
		return head +
		       "\tldx #0\n"
		       "show:\ttxa\n\tclc\n\tadc #4\n\tasl a\n\tsta $1a82\n\tlda pat,x\n\tsta $1a80\n\tinx\n\tcpx #6\n\tbne show\n"
		       "\tlda #$ff\n\tsta $1a80\n\tlda #8\n\tsta $1a82\n\tlda #$ff\n\tsta $1a80\n"
		       "\tlda #1\n\tsta $0300\n"
		       "\tlda #0\n\tsta $1a81\n"
		       "scan:\tldx #0\n"
		       "row:\ttxa\n\tasl a\n\tsta $1a82\n\tlda $1a80\n\tsta $0200,x\n\tinx\n\tcpx #16\n\tbne row\n"
		       "\tinc $0301\n\tjmp scan\n"
		       "irq:\trti\n" +
		       tail;
	return head +
	       "\tlda #0\n\tsta $0302\n\tsta $0303\n\tsta $0306\n"
	       "\tlda #4\n\tsta $1a9f\n"                       // 4 x 1024 cycles, interrupt on
	       "\tcli\n"
	       "main:\tinc $0304\n\tbne main\n\tinc $0305\n\tjmp main\n"
	       "irq:\tpha\n\ttxa\n\tpha\n"
	       "\tlda $1a8c\n"                                 // the timer read clears its flag
	       "\tldx $0306\n\tinx\n\tcpx #6\n\tbne pick\n\tldx #0\n"
	       "pick:\tstx $0306\n\ttxa\n\tclc\n\tadc #4\n\tasl a\n\tsta $1a82\n"
	       "\ttxa\n\tclc\n\tadc $0302\n\ttax\n\tlda pat,x\n\tsta $1a80\n"
	       "\tinc $0303\n\tbne same\n"
	       "\tldx $0302\n\tinx\n\tcpx #6\n\tbne step\n\tldx #0\n"
	       "step:\tstx $0302\n"
	       "same:\tlda #4\n\tsta $1a9f\n"
	       "\tpla\n\ttax\n\tpla\n\trti\n" +
	       tail;
}

/* ----- the SC/MP board and the TV Games Computer ----- */

// The SC/MP board's ROM at 000: 0x3F to 0700 (digit 7), 0x06 to 0707
// (digit 0), 0x5B to 0703 (digit 4); 0x55 to RAM 0800, then the keyboard
// read over it; 0xAA at 0801; a jump to itself.
inline std::vector<hand_line> elekscmp_program()
{
	return {
		{ 0x000, { 0xc4, 0x07 }, "ldi $07" },
		{ 0x002, { 0x35 }, "xpah 1" },
		{ 0x003, { 0xc4, 0x00 }, "ldi $00" },
		{ 0x005, { 0x31 }, "xpal 1" },
		{ 0x006, { 0xc4, 0x08 }, "ldi $08" },
		{ 0x008, { 0x36 }, "xpah 2" },
		{ 0x009, { 0xc4, 0x00 }, "ldi $00" },
		{ 0x00b, { 0x32 }, "xpal 2" },
		{ 0x00c, { 0xc4, 0x3f }, "ldi $3f" },
		{ 0x00e, { 0xc9, 0x00 }, "st +$00(1)" },
		{ 0x010, { 0xc4, 0x06 }, "ldi $06" },
		{ 0x012, { 0xc9, 0x07 }, "st +$07(1)" },
		{ 0x014, { 0xc4, 0x5b }, "ldi $5b" },
		{ 0x016, { 0xc9, 0x03 }, "st +$03(1)" },
		{ 0x018, { 0xc4, 0x55 }, "ldi $55" },
		{ 0x01a, { 0xca, 0x00 }, "st +$00(2)" },
		{ 0x01c, { 0xc1, 0x08 }, "ld +$08(1)" },
		{ 0x01e, { 0xca, 0x00 }, "st +$00(2)" },
		{ 0x020, { 0xc4, 0xaa }, "ldi $aa" },
		{ 0x022, { 0xca, 0x01 }, "st +$01(2)" },
		{ 0x024, { 0x90, 0xfe }, "jmp -$02" },
	};
}

// The TV Games Computer's ROM at 0000: 0x5A to 0800, the ROM's first byte
// to 0801, then a loop counting in register 3 and storing it at 0802.
inline std::vector<hand_line> elektor_program()
{
	return {
		{ 0x0000, { 0x04, 0x5a }, "lodi,0 $5a" },
		{ 0x0002, { 0xcc, 0x08, 0x00 }, "stra,0 $0800" },
		{ 0x0005, { 0x0c, 0x00, 0x00 }, "loda,0 $0000" },
		{ 0x0008, { 0xcc, 0x08, 0x01 }, "stra,0 $0801" },
		{ 0x000b, { 0x07, 0x00 }, "lodi,3 $00" },
		{ 0x000d, { 0x87, 0x01 }, "addi,3 $01" },
		{ 0x000f, { 0xcf, 0x08, 0x02 }, "stra,3 $0802" },
		{ 0x0012, { 0x1b, 0x79 }, "bctr,a $000d" },
	};
}
