// orionrom.h - stand-in monitors of the Orion machines: the 8080 monitor of
// the Orion-128 (pasmo --w8080), the Z80-card monitor and the Orion Pro's
// ROM 1 (Z80). Each reports through the status block at B000 (80h running,
// 0 passed, DE B0 61 after it); the values it saw follow at B010.
//
// All of them fill the screen at C000-EFFF of RAM page 0 with
// (column xor row) and its colour plane (RAM page 1) with (row * 3).
#pragma once

#include "assembler.h"

#include <string>
#include <vector>

const unsigned ORION_STATUS = 0xb000;

inline std::vector<uint8_t> orion_assemble(asm_target target, const std::string &source, uint32_t org, size_t length)
{
	const asm_outcome outcome = asm_assemble(target, source, org);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> bytes = outcome.program.bytes;
	bytes.resize(length, 0xff);
	return bytes;
}

inline std::string orion_status_source()
{
	return "\tld a,80h\n\tld (0B000h),a\n\tld a,0DEh\n\tld (0B001h),a\n\tld a,0B0h\n\tld (0B002h),a\n"
	       "\tld a,61h\n\tld (0B003h),a\n";
}

// Fills C000-EFFF of whatever page 4000-EFFF shows with the pixel (the
// select byte 0) or colour pattern.
inline std::string orion_fill_source(const std::string &label, bool colour)
{
	return "\tld hl,0C000h\n" + label + ":\tld a," + (colour ? "l\n\tadd a,a\n\tadd a,l\n" : "h\n\txor l\n") +
	       "\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0F0h\n\tjp nz," + label + "\n";
}

// The ROM-disk PPI at F500: byte 0x0123 to (at).
inline std::string orion_romdisk_source(const std::string &at)
{
	return "\tld a,90h\n\tld (0F503h),a\n\tld a,23h\n\tld (0F501h),a\n\tld a,01h\n\tld (0F502h),a\n"
	       "\tld a,(0F500h)\n\tld (" + at + "),a\n";
}

// The WD1793 at F700: drive 0 side 0 latched through offset 20h, track 0
// sector C1h read to 9000h; the last status to (status_at).
inline std::string orion_floppy_source(const std::string &status_at)
{
	return "\tld a,10h\n\tld (0F720h),a\n\tld a,0C1h\n\tld (0F702h),a\n\tld a,80h\n\tld (0F700h),a\n"
	       "\tld hl,9000h\n"
	       "rd:\tld a,(0F700h)\n\tld b,a\n\tand 02h\n\tjp z,nodrq\n\tld a,(0F703h)\n\tld (hl),a\n\tinc hl\n"
	       "nodrq:\tld a,b\n\tand 01h\n\tjp nz,rd\n\tld a,b\n\tld (" + status_at + "),a\n";
}

// The Orion-128 monitor (0x800 bytes at F800; 0000 shows it after reset):
//   B010 ROM-disk byte 0x0123 (PPI 1 at F500)
//   B011 keyboard port B with column 0 selected (PPI 2 at F400)
//   B012 keyboard port C
//   B013 WD1793 status after the sector read (to 9000h)
inline std::vector<uint8_t> orion128_rom()
{
	const std::string source =
		"\torg 0F800h\n\tjp start\n"
		"start:\txor a\n\tout (0F9h),a\n\tld sp,0AF00h\n" + orion_status_source() +
		orion_romdisk_source("0B010h") +
		"\tld bc,4000\n"   // keys held from the start: two frames first
		"wait:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,wait\n"
		"\tld a,8Ah\n\tld (0F403h),a\n\tld a,0FEh\n\tld (0F400h),a\n"
		"\tld a,(0F401h)\n\tld (0B011h),a\n\tld a,(0F402h)\n\tld (0B012h),a\n" +
		orion_floppy_source("0B013h") +
		"\tld a,1\n\tout (0F9h),a\n" + orion_fill_source("fc", true) +
		"\txor a\n\tout (0F9h),a\n" + orion_fill_source("fp", false) +
		"\txor a\n\tld (0B000h),a\n"
		"done:\tjp done\n";
	return orion_assemble(ASM_8080, source, 0xf800, 0x800);
}

// The Z80-card monitor (0x800 bytes at F800):
//   B010 RTC register 0Dh through F760/F761 (bit 7 set)
//   B011 ROM-disk byte 0x0123
//   B012 AY register 8 read back through FFFD (0Fh, written through BEFD)
//   B013 WD1793 status after the sector read
//   B020 frame interrupts counted (IM 1, dispatcher 40h)
// The AY plays channel A at period 100h.
inline std::vector<uint8_t> orionz80_rom()
{
	const std::string source =
		"\torg 0F800h\n\tjp start\n"
		"start:\tld sp,0AF00h\n\txor a\n\tout (0FBh),a\n" + orion_status_source() +
		"\txor a\n\tld (0B020h),a\n"
		"\tld hl,isr\n\tld de,0038h\n\tld bc,isr_end-isr\n\tldir\n"
		"\tld a,0Dh\n\tld (0F760h),a\n\tld a,(0F761h)\n\tld (0B010h),a\n" +
		orion_romdisk_source("0B011h") +
		"\tld d,0\n\tld e,00h\n\tcall ay\n\tld d,1\n\tld e,01h\n\tcall ay\n"
		"\tld d,7\n\tld e,3Eh\n\tcall ay\n\tld d,8\n\tld e,0Fh\n\tcall ay\n"
		"\tld bc,0FFFDh\n\tld a,8\n\tout (c),a\n\tin a,(c)\n\tld (0B012h),a\n" +
		orion_floppy_source("0B013h") +
		"\tld a,1\n\tout (0F9h),a\n" + orion_fill_source("fc", true) +
		"\txor a\n\tout (0F9h),a\n" + orion_fill_source("fp", false) +
		"\tim 1\n\tei\n\tld a,40h\n\tout (0FBh),a\n"
		"\txor a\n\tld (0B000h),a\n"
		"done:\tjr done\n"
		"ay:\tld bc,0FFFDh\n\tout (c),d\n\tld b,0BEh\n\tout (c),e\n\tret\n"
		"isr:\tpush af\n\tld a,(0B020h)\n\tinc a\n\tld (0B020h),a\n\tpop af\n\tei\n\treti\n"
		"isr_end:\n";
	return orion_assemble(ASM_Z80, source, 0xf800, 0x800);
}

// The Orion Pro's ROM 1 (0x2000 bytes, at 0000 after reset):
//   B010 port 00h (56h)   B011 port 0Ah (50h)
//   B012 2000h with ROM-2 segment 1 shown (dispatcher 58h)
//   B013 ROM-disk byte 0x0123 through ports 28h-2Bh
// Then it keeps incrementing A000 (for the benchmark).
inline std::vector<uint8_t> orionpro_rom1()
{
	const std::string source =
		"\torg 0\n\tld sp,0AF00h\n" + orion_status_source() +
		"\tin a,(00h)\n\tld (0B010h),a\n\tin a,(0Ah)\n\tld (0B011h),a\n"
		"\tld a,1\n\tout (09h),a\n\tld a,58h\n\tout (0Ah),a\n\tld a,(2000h)\n\tld (0B012h),a\n"
		"\tld a,50h\n\tout (0Ah),a\n"
		"\tld a,90h\n\tout (2Bh),a\n\tld a,23h\n\tout (29h),a\n\tld a,01h\n\tout (2Ah),a\n"
		"\tin a,(28h)\n\tld (0B013h),a\n"
		"\tld a,1\n\tout (08h),a\n" + orion_fill_source("fc", true) +
		"\txor a\n\tout (08h),a\n" + orion_fill_source("fp", false) +
		"\txor a\n\tld (0B000h),a\n"
		"\tld hl,0A000h\n"
		"done:\tinc (hl)\n\tjr done\n";
	return orion_assemble(ASM_Z80, source, 0, 0x2000);
}

// ROM 2 of the Pro: byte i is (i >> 8) + 0x40 (ROM 2 offset 0x2000 reads 60h).
inline std::vector<uint8_t> orionpro_rom2(size_t length = 0x10000)
{
	std::vector<uint8_t> rom(length);
	for (size_t i = 0; i < length; i++)
		rom[i] = uint8_t((i >> 8) + 0x40);
	return rom;
}

// A ROM disk whose byte i is i * 7 + (i >> 8).
inline std::string orion_rom_disk(size_t length = 0x10000)
{
	std::string disk(length, '\0');
	for (size_t i = 0; i < length; i++)
		disk[i] = char(i * 7 + (i >> 8));
	return disk;
}
