// bwroms.h - stand-in boot ROMs of the Bashkiria-2M (8080, pasmo --w8080)
// and of the Bondwell 2, 12 and 14 (Z80, pasmo). Each reports through the
// status block of the system runners: 80h running, 0 passed, DE B0 61 after
// it; the values it saw follow at status + 0x10.
#pragma once

#include "assembler.h"

#include <string>
#include <vector>

// The bytes of the source assembled at org; none when the assembler fails.
inline std::vector<uint8_t> bw_assemble(asm_target target, const std::string &source, uint32_t org)
{
	const asm_outcome outcome = asm_assemble(target, source, org);
	return outcome.status == asm_status::ok ? outcome.program.bytes : std::vector<uint8_t>();
}

/* ----- the Bashkiria-2M ----- */

// After reset every window shows the boot ROM, so the loader is assembled
// at E000 (the window that keeps the ROM in modes 0-5) and entered by the
// jump at 0000. It tries a write in mode 7, selects mode 1 and copies the
// body to RAM at 9000, which stays RAM in every mode the body uses.
inline std::string b2m_loader_source(size_t body_length)
{
	return "\tjp start\n"
	       "start:\tld a,55h\n\tld (0100h),a\n"          // mode 7: ignored
	       "\tld a,80h\n\tout (0Bh),a\n"                 // the first PPI: all outputs
	       "\tld a,1\n\tout (0Ah),a\n"                   // mode 1
	       "\tld hl,body\n\tld de,9000h\n\tld bc," + std::to_string(body_length) + "\n"
	       "copy:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec bc\n\tld a,b\n\tor c\n\tjp nz,copy\n"
	       "\tjp 9000h\n"
	       "body:\n";
}

// The body at 9000: status at 8000, values from 8010:
//   8010 RAM 0100 (the mode 7 write ignored)   8011 2803 in mode 2
//   8012 2900 in mode 2                        8013 2907 in mode 2
//   8014 2800 in mode 6 after a write in mode 2, 8015 after writing 5Ah
//   8016 the ROM-disk PPI's port A at 0123h    8017 the sector register after 42h
//   8020 IR0 interrupts counted
// then the screen (plane A: H xor L, plane B: H), scroll 1, the palette
// 0FFh, 00h, 0Ch, 0F0h, a 1 kHz tone from timer counter 1, and status 0
// after frames IR0 interrupts.
inline std::string b2m_body_source(int frames)
{
	return "\tld sp,0D000h\n"
	       "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n"
	       "\tld a,(0100h)\n\tld (8010h),a\n"
	       // a frame and a half for the keys held from the start
	       "\tld bc,6000\n"
	       "wait:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,wait\n"
	       "\tld a,2\n\tout (0Ah),a\n"
	       "\tld a,(2803h)\n\tld (8011h),a\n\tld a,(2900h)\n\tld (8012h),a\n\tld a,(2907h)\n\tld (8013h),a\n"
	       "\tld a,0C3h\n\tld (2800h),a\n"               // the keyboard window: ignored
	       "\tld a,6\n\tout (0Ah),a\n"
	       "\tld a,(2800h)\n\tld (8014h),a\n\tld a,5Ah\n\tld (2800h),a\n\tld a,(2800h)\n\tld (8015h),a\n"
	       "\tld a,1\n\tout (0Ah),a\n"
	       // the ROM-disk PPI (the floppy PPI on b2m): A in, B and C out
	       "\tld a,90h\n\tout (07h),a\n\tld a,23h\n\tout (05h),a\n\tld a,01h\n\tout (06h),a\n"
	       "\tin a,(04h)\n\tld (8016h),a\n"
	       "\tld a,42h\n\tout (1Eh),a\n\tin a,(1Eh)\n\tld (8017h),a\n"
	       // plane A of page 0 at RAM 11000 (mode 2: 4000), plane B at 15000 (mode 3: 4000)
	       "\tld a,2\n\tout (0Ah),a\n\tld hl,4000h\n"
	       "fa:\tld a,h\n\txor l\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 70h\n\tjp nz,fa\n"
	       "\tld a,3\n\tout (0Ah),a\n\tld hl,4000h\n"
	       "fb:\tld a,h\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 70h\n\tjp nz,fb\n"
	       "\tld a,1\n\tout (0Ah),a\n"
	       "\tld a,1\n\tout (09h),a\n"                   // scroll 1
	       "\tld a,0FFh\n\tout (10h),a\n\tld a,00h\n\tout (11h),a\n\tld a,0Ch\n\tout (12h),a\n"
	       "\tld a,0F0h\n\tout (13h),a\n"
	       // counter 1, square wave, 2000: 1 kHz at the speaker
	       "\tld a,76h\n\tout (03h),a\n\tld a,0D0h\n\tout (01h),a\n\tld a,07h\n\tout (01h),a\n"
	       // the 8259: edge triggered, single, 8080 calls to 8800 + 8n; IR0 only
	       "\tld a,0C3h\n\tld (8800h),a\n\tld hl,isr\n\tld (8801h),hl\n"
	       "\txor a\n\tld (8020h),a\n"
	       "\tld a,12h\n\tout (14h),a\n\tld a,88h\n\tout (15h),a\n\tld a,0FEh\n\tout (15h),a\n"
	       "\tei\n"
	       "loop:\tld a,(8020h)\n\tcp " + std::to_string(frames / 2) + "\n\tjp c,loop\n"
	       "\txor a\n\tld (8000h),a\n"
	       "done:\tjp done\n"
	       "isr:\tpush af\n\tld a,(8020h)\n\tinc a\n\tld (8020h),a\n\tld a,20h\n\tout (14h),a\n\tpop af\n\tei\n\tret\n";
}

// The boot ROM: loader and body, 8 KB.
inline std::vector<uint8_t> b2m_boot_rom(int frames = 20)
{
	const std::vector<uint8_t> body = bw_assemble(ASM_8080, b2m_body_source(frames), 0x9000);
	if (body.empty())
		return {};
	std::vector<uint8_t> rom = bw_assemble(ASM_8080, b2m_loader_source(body.size()), 0xe000);
	if (rom.empty())
		return {};
	rom.insert(rom.end(), body.begin(), body.end());
	rom.resize(0x2000, 0);
	return rom;
}

/* ----- the Bondwell 12 and 14 ----- */

// A Z80 loader at 0000 (the boot ROM of latch bank 0) that copies the body
// after it to RAM at 9000 and runs it there.
inline std::vector<uint8_t> bw_boot_rom(const std::string &body_source, size_t length)
{
	const std::vector<uint8_t> body = bw_assemble(ASM_Z80, body_source, 0x9000);
	if (body.empty())
		return {};
	std::vector<uint8_t> rom = bw_assemble(ASM_Z80, "\tld sp,0F000h\n\tld hl,body\n\tld de,9000h\n\tld bc," +
	                                                     std::to_string(body.size()) +
	                                                     "\n\tldir\n\tjp 9000h\nbody:\n",
	                                        0);
	if (rom.empty())
		return {};
	rom.insert(rom.end(), body.begin(), body.end());
	rom.resize(length, 0);
	return rom;
}

// The body of the Bondwell 12/14 stand-in. Status at 8000, values from 8010:
//   8010 the latch read of port 03     8011 0000 after writing 77h in bank 2
//   8012 0000 in bank 0 (the ROM)      8013 0000 in bank 1 after writing 66h
//   8014 PIA port A with motor 0 on    8015 the same after motor 0 off
//   8020-8028 PIA port A bit 6 at the key strobe and after each CB2 pulse
//             (left alone when no key comes within a second)
// then the 6845 text screen of 80 x 20 cells of 10 lines (codes 00-FF at
// F800 on), status 0, and a square wave at the DAC.
inline std::string bw12_body_source()
{
	return "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n"
	       "\tin a,(03h)\n\tld (8010h),a\n"                      // latch output 1 set: bank 2
	       "\tld a,77h\n\tld (0000h),a\n\tld a,(0000h)\n\tld (8011h),a\n"
	       "\tout (02h),a\n\tld a,(0000h)\n\tld (8012h),a\n"       // output 1 clear: bank 0
	       "\tout (01h),a\n\tld a,66h\n\tld (0000h),a\n\tld a,(0000h)\n\tld (8013h),a\n"   // bank 1
	       // the PIA: port A inputs, CB2 a manual output, low
	       "\tld a,04h\n\tout (31h),a\n\tld a,34h\n\tout (33h),a\n"
	       "\tout (0Bh),a\n\tld b,50\nm1:\tdjnz m1\n\tin a,(30h)\n\tld (8014h),a\n"   // motor 0 on
	       "\tout (0Ah),a\n\tld b,50\nm2:\tdjnz m2\n\tin a,(30h)\n\tld (8015h),a\n"   // and off
	       // the 6845
	       "\tld hl,crtc\n\tld b,14\n\tld c,0\n"
	       "cr:\tld a,c\n\tout (10h),a\n\tld a,(hl)\n\tout (11h),a\n\tinc hl\n\tinc c\n\tdjnz cr\n"
	       "\tld hl,0F800h\n"
	       "vr:\tld (hl),l\n\tinc hl\n\tld a,h\n\tor a\n\tjr nz,vr\n"
	       // a key: wait for the strobe, then nine bits with a CB2 pulse after each
	       "\tld de,0\n"
	       "ks:\tin a,(30h)\n\tand 20h\n\tjr nz,kg\n\tdec de\n\tld a,d\n\tor e\n\tjr nz,ks\n\tjr kd\n"
	       "kg:\tld hl,8020h\n\tld b,9\n"
	       "kb:\tin a,(30h)\n\trlca\n\trlca\n\tand 1\n\tld (hl),a\n\tinc hl\n"
	       "\tld a,3Ch\n\tout (33h),a\n\tld a,34h\n\tout (33h),a\n\tdjnz kb\n"
	       "kd:\txor a\n\tld (8000h),a\n"
	       "tone:\tout (50h),a\n\tcpl\n\tld b,100\nt1:\tdjnz t1\n\tjp tone\n"
	       "crtc:\tdb 99,80,85,0Ah,25,2,20,22,0,9,20h,0,0,0\n";
}

/* ----- the Bondwell 2 ----- */

// The body of the Bondwell 2 stand-in. Status at 8000, values from 8010:
//   8010 keyboard row 10 (port B)       8011 row 0
//   8012 0000 in bank 2                 8013 0000 in bank 3
//   8014 0000 after card page 8         8015 bank 5 after writing 55h on page 7
//   8016 bank 5 on page 0               8017 4000 in bank 1 (video RAM's mirror)
//   8018 characters received by the 8251, stored from 8100 on
// then an MSM6255 graphics screen of 80 x 200 bytes (the video RAM filled
// with H xor L), bank 0, status 0, and the 8251 receiving at 16 x 2,400
// baud from timer counter 0.
inline std::string bw2_body_source()
{
	return "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n\txor a\n\tld (8018h),a\n"
	       "\tld a,8Ah\n\tout (03h),a\n"                               // A out, B in, C upper in, lower out
	       // a few frames for the keys held from the start
	       "\tld bc,20000\nkw:\tdec bc\n\tld a,b\n\tor c\n\tjr nz,kw\n"
	       "\tld a,0Ah\n\tout (00h),a\n\tin a,(01h)\n\tld (8010h),a\n"
	       "\tld a,00h\n\tout (00h),a\n\tin a,(01h)\n\tld (8011h),a\n"
	       "\tld a,02h\n\tout (02h),a\n\tld a,(0000h)\n\tld (8012h),a\n"
	       "\tld a,03h\n\tout (02h),a\n\tld a,(0000h)\n\tld (8013h),a\n"
	       "\tld a,08h\n\tout (30h),a\n\tld a,(0000h)\n\tld (8014h),a\n"
	       "\tld a,07h\n\tout (30h),a\n\tld a,05h\n\tout (02h),a\n\tld a,55h\n\tld (0000h),a\n"
	       "\tld a,(0000h)\n\tld (8015h),a\n"
	       "\txor a\n\tout (30h),a\n\tld a,(0000h)\n\tld (8016h),a\n"
	       "\tld a,01h\n\tout (02h),a\n\tld hl,0000h\n"
	       "vf:\tld a,h\n\txor l\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 40h\n\tjr nz,vf\n"
	       "\tld a,(4000h)\n\tld (8017h),a\n"
	       "\tld hl,lcdc\n\tld b,9\n\tld c,0\n"
	       "lc:\tld a,c\n\tout (21h),a\n\tld a,(hl)\n\tout (20h),a\n\tinc hl\n\tinc c\n\tdjnz lc\n"
	       "\txor a\n\tout (02h),a\n"
	       // counter 0: square wave of 208 cycles, two clock edges each
	       "\tld a,36h\n\tout (13h),a\n\tld a,0D0h\n\tout (10h),a\n\txor a\n\tout (10h),a\n"
	       // the 8251: reset, 8 bits, no parity, 1 stop, x16; receive on
	       "\txor a\n\tout (41h),a\n\tout (41h),a\n\tout (41h),a\n\tld a,40h\n\tout (41h),a\n"
	       "\tld a,4Eh\n\tout (41h),a\n\tld a,16h\n\tout (41h),a\n"
	       "\txor a\n\tld (8000h),a\n\tld hl,8100h\n"
	       "rx:\tin a,(41h)\n\tand 02h\n\tjr z,rx\n\tin a,(40h)\n\tld (hl),a\n\tinc hl\n"
	       "\tld a,(8018h)\n\tinc a\n\tld (8018h),a\n\tjr rx\n"
	       "lcdc:\tdb 09h,07h,4Fh,63h,0,0,0,0,0\n";
}
