// irisharom.h - the Irisha's stand-in ROM (8080, pasmo --w8080), loaded as
// "irisha.rom" at 0000. It reports through the status block of the system
// runners at 4000h (80h running, 0 passed, DE B0 61 after it):
//   4010  PPI port B on the read that first saw bit 7 after a tick
//   4011  PPI port B read again at once
//   4100  270 reads of port 04h (the first one right after the tick)
// The screen RAM (E000h-FF3Fh) is cleared, then 80h is stored at E000h.
#pragma once

#include "assembler.h"

#include <string>
#include <vector>

const uint16_t IRISHA_STATUS = 0x4000;
const uint16_t IRISHA_READS = 0x4100;
const int IRISHA_READ_COUNT = 270;

inline std::string irisha_rom_source()
{
	return "\tdi\n\tld sp,0DF00h\n"
	       "\tld a,80h\n\tld (4000h),a\n\tld a,0DEh\n\tld (4001h),a\n\tld a,0B0h\n\tld (4002h),a\n"
	       "\tld a,61h\n\tld (4003h),a\n"
	       // the screen: all dark, then the top-left pixel
	       "\tld hl,0E000h\n\tld bc,8000\n"
	       "clear:\tld (hl),0\n\tinc hl\n\tdec bc\n\tld a,b\n\tor c\n\tjp nz,clear\n"
	       "\tld a,80h\n\tld (0E000h),a\n"
	       // wait for a tick, then read the keyboard lines
	       "\tin a,(11h)\n"                                         // drop a tick seen before
	       "wait:\tin a,(11h)\n\tand 80h\n\tjp z,wait\n"
	       "\tld (4010h),a\n\tin a,(11h)\n\tld (4011h),a\n"
	       "\tld hl,4100h\n\tld bc,270\n"
	       "keys:\tin a,(04h)\n\tld (hl),a\n\tinc hl\n\tdec bc\n\tld a,b\n\tor c\n\tjp nz,keys\n"
	       "\txor a\n\tld (4000h),a\n"
	       "done:\tjp done\n";
}

// The ROM's bytes; none when the assembler fails.
inline std::vector<uint8_t> irisha_rom()
{
	const asm_outcome outcome = asm_assemble(ASM_8080, irisha_rom_source(), 0);
	return outcome.status == asm_status::ok ? outcome.program.bytes : std::vector<uint8_t>();
}
