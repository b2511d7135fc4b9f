// lisarom.h - the stand-in ROMs of the Lisa tests and bench: a 68000 boot
// ROM of ours (GNU as) split into the even and odd chips of each set, a
// 6502 floppy ROM of ours (ca65) and a video-state ROM. No Lisa ROM is free;
// the checksum warnings are expected.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Sets segment 0 to the ROM, 1 to RAM from 0, 2 to the I/O space and 3 to
// the serial number, leaves setup mode, fills the screen (RAM 0-0x7FFF)
// with word n = n, the first word 0x8000, reads 56 serial bytes to RAM
// 0x10100, copies 16 shared floppy RAM bytes to RAM 0x10200 once the floppy
// CPU has raised its interrupt request, and reports through the status
// byte at RAM 0x10080 (logical 0x30080: 0x80 running, then 0 and "Passed").
inline const char *const lisa_boot_source = R"(
	.long 0x00021000
	.long start
	.org 0x400
start:
	move.w #0x2700,%sr
	move.w #0x0f00,0x8000       | segment 0: special I/O (the ROM)
	move.w #0x0000,0x8008
	move.w #0x0700,0x28000      | segment 1: RAM from 0
	move.w #0x0000,0x28008
	move.w #0x0900,0x48000      | segment 2: I/O
	move.w #0x0000,0x48008
	move.w #0x0f00,0x68000      | segment 3: special I/O (serial number)
	move.w #0x0000,0x68008
	tst.w 0x4e012               | setup off
	move.l #0x80deb061,0x30080  | running, and the signature
	lea 0x20000,%a0
	moveq #0,%d0
fill:
	move.w %d0,(%a0)+
	addq.w #1,%d0
	cmp.w #0x4000,%d0
	bne fill
	move.w #0x8000,0x20000
	lea 0x68000,%a0             | segment 3, offset 0x8000
	lea 0x30100,%a1
	moveq #55,%d0
serial:
	move.w (%a0),%d1
	lsr.w #8,%d1
	move.b %d1,(%a1)+
	dbra %d0,serial
wait:
	move.b 0x4dc01,%d1          | VIA 0 port B: bit 4 the floppy request
	btst #4,%d1
	beq wait
	lea 0x4c000,%a0
	lea 0x30200,%a1
	move.w #0x2df,%d0
copy:
	move.w (%a0)+,%d1
	move.b %d1,(%a1)+
	dbra %d0,copy
	move.l #0x50617373,0x30084  | "Passed"
	move.l #0x65640a00,0x30088
	move.b #0,0x30080
done:
	bra done
)";

// Counts its starts in shared RAM byte 0x3FF (kept by the NVRAM), fills
// 0x300-0x3FE with the low byte of the address, reads the disk in drive 0
// through the IWM (drive select SEL, motor on) and copies the 704 disk bytes
// after the first data mark (D5 AA AD) to 0x020-0x2DF, gives up after 65,536
// bytes without one, copies 16 bytes to 0-15, sets the status line and
// raises the interrupt request through the I/O window at IO, then polls the
// shared RAM.
inline const char *const lisa_fdc_source = R"(
	IO = $%04x
	SEL = $%02x
	.setcpu "6502"
	.org $f000
reset:
	sei
	inc $03ff
	ldx #0
fill:	txa
	sta $0300,x
	inx
	cpx #$ff
	bne fill
	lda IO+SEL          ; the drive
	lda IO+$09          ; motor on
	lda IO+$0e          ; Q7 low
	lda #0
	sta $18
	sta $19
seek:	inc $18
	bne count
	inc $19
	beq notfound
count:	lda IO+$0c          ; Q6 low: the data register
	cmp #$d5
	bne seek
	lda IO+$0c
	cmp #$aa
	bne seek
	lda IO+$0c
	cmp #$ad
	bne seek
	ldy #0
copy1:	lda IO+$0c
	sta $0020,y
	iny
	bne copy1
copy2:	lda IO+$0c
	sta $0120,y
	iny
	bne copy2
copy3:	lda IO+$0c
	sta $0220,y
	iny
	cpy #192
	bne copy3
notfound:
	ldx #15
l:	lda data,x
	sta $0000,x
	dex
	bpl l
	lda IO+$1d          ; status line 1
	lda IO+$1f          ; interrupt request 1
poll:
	lda $0010
	jmp poll
data:
	.byte $11,$22,$33,$44,$55,$66,$77,$88,$99,$aa,$bb,$cc,$dd,$ee,$f0,$0f
	.res $fffa - *, $ea
	.word reset, reset, reset
)";

inline std::vector<uint8_t> vidstate()
{
	std::vector<uint8_t> rom(256);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i < 0x80 ? i + 1 : 0x80 + i);
	return rom;
}

struct lisa_roms
{
	std::map<std::string, std::vector<uint8_t>> files;
	bool ok = false;
	std::string message;
};

// The files of a system's set: our two ROMs (the boot ROM split into its
// even and odd chips) and the video-state ROM; ok false when they do not
// assemble (message says why).
inline lisa_roms make_roms(const char *system)
{
	lisa_roms r;
	const asm_outcome boot_out = asm_assemble(ASM_M68000, lisa_boot_source, 0);
	const std::string s = system;
	char fdc_text[2048];
	// the lisa210's enable lines reach the drive from the second drive select
	const bool kind1 = s == "lisa" || s == "lisa2";
	std::snprintf(fdc_text, sizeof(fdc_text), lisa_fdc_source, kind1 ? 0x0400 : 0x0800, kind1 ? 0x0a : 0x0b);
	const asm_outcome fdc_out = asm_assemble(ASM_6502, fdc_text, 0xf000);
	r.message = boot_out.message + fdc_out.message;
	if (boot_out.status != asm_status::ok || fdc_out.status != asm_status::ok)
		return r;
	std::vector<uint8_t> boot = boot_out.program.bytes, fdc = fdc_out.program.bytes;
	if (boot.size() > 0x4000 || fdc.size() > 0x1000)
		return r;
	boot.resize(0x4000, 0xff);
	fdc.resize(0x1000, 0xea);
	std::vector<uint8_t> even(0x2000), odd(0x2000);
	for (size_t i = 0; i < 0x2000; i++)
	{
		even[i] = boot[2 * i];
		odd[i] = boot[2 * i + 1];
	}
	const bool xl = s == "macxl";
	r.files[xl ? "341-0347-a" : "341-0175-h"] = even;
	r.files[xl ? "341-0346-a" : "341-0176-h"] = odd;
	r.files[s == "lisa" ? "341-0138-f" : s == "lisa2" ? "341-0290-b" : "341-0281-d"] = fdc;
	r.files[xl ? "vidstatem.rom" : "vidstate.rom"] = vidstate();
	r.ok = true;
	return r;
}

