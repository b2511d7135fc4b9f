// mpf1rom.h - a Micro-Professor 1 monitor of the tests' own at 0000,
// assembled at test time with pasmo; its variables and stack in the 2 KB
// of RAM at ram (1800 on the 1 and 1B, F000 on the Plus).
//
// At reset it counts the boot, writes DE B0 61 after its status byte
// (ram + 0x700; 0x80 while it checks), sets the 8255 to port A in, B and C
// out (0x90), tests RAM at ram + 0x400..0x4FF, sets the command to
// boot_command (1 unless given) and the status to 0 (1 on a failure). Then it serves the command:
//   0  nothing
//   1  a pass over the six digits: the enable bit to port C (digit 0 =
//      bit 5), the segment byte to port B, 0.5 ms; then each keypad column
//      selected alone on port C, port A stored at keys + n
//   2  a square wave on port C bit 7: 1,770 cycles a period (1,011.2 Hz at
//      1.789772 MHz) while the command stays 2
//   3  the single step: steps = 0, port C 0xFF (bit 6 arms it), then a
//      ping-pong between RAM (steps + 1) and ROM until the NMI, at most 10
//      turns; the NMI stores steps at nmi_step
//   4  HALT
// Every NMI counts in nmis; during a step the NMI handler writes port C
// with bit 6 set (clearing the line) and then 0xBF (disarming), returns
// to the command loop and sets the command to 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct mpf1_ram_map
{
	uint16_t status, command, boots, nmis, steps, nmi_step, keys;
};

inline mpf1_ram_map mpf1_ram(uint16_t ram)
{
	const uint16_t v = uint16_t(ram + 0x700);
	return { v, uint16_t(v + 0x10), uint16_t(v + 0x11), uint16_t(v + 0x12), uint16_t(v + 0x13), uint16_t(v + 0x14),
		     uint16_t(v + 0x18) };
}

// The raw bytes the monitor writes to port B for digits 0-5.
constexpr uint8_t MPF1_SEGMENT_BYTES[6] = { 0x5b, 0x30, 0xa5, 0x0f, 0xc3, 0x81 };

inline std::string mpf1_monitor_source(uint16_t ram, int boot_command = 1)
{
	char head[512];
	const mpf1_ram_map r = mpf1_ram(ram);
	std::snprintf(head, sizeof(head),
	              "status\tequ 0%04xh\ncmd\tequ 0%04xh\nboots\tequ 0%04xh\nnmis\tequ 0%04xh\nsteps\tequ 0%04xh\n"
	              "nmistep\tequ 0%04xh\nkeys\tequ 0%04xh\nstepping\tequ 0%04xh\nramtest\tequ 0%04xh\n"
	              "stack\tequ 0%04xh\nramcode\tequ 0%04xh\nbootcmd\tequ %d\n",
	              r.status, r.command, r.boots, r.nmis, r.steps, r.nmi_step, r.keys, unsigned(r.status + 0x20),
	              unsigned(ram + 0x400), unsigned(ram + 0x800), unsigned(ram + 0x600), boot_command);
	std::string bytes;
	for (uint8_t b : MPF1_SEGMENT_BYTES)
		bytes += (bytes.empty() ? "" : ",") + std::to_string(b);
	return std::string(head) + R"(
	org 0
	di
	ld sp,stack
	jp start
	org 66h
	jp nmi
	org 100h
start:	ld hl,boots
	inc (hl)
	ld hl,status
	ld (hl),80h
	inc hl
	ld (hl),0deh
	inc hl
	ld (hl),0b0h
	inc hl
	ld (hl),61h
	inc hl
	ld (hl),0
	ld a,90h
	out (3),a
	xor a
	ld (stepping),a
	ld hl,ramtest
	ld b,0
rt:	ld (hl),b
	ld a,(hl)
	cp b
	jr nz,fail
	inc hl
	djnz rt
	ld a,bootcmd
	ld (cmd),a
	xor a
	ld (status),a
main:	ld a,(cmd)
	cp 1
	jr z,display
	cp 2
	jp z,tone
	cp 3
	jp z,step
	cp 4
	jr nz,main
	halt
	jr main
fail:	ld a,1
	ld (status),a
stay:	jr stay

display:
	ld hl,segs
	ld c,20h
dig:	ld a,c
	or 80h
	out (2),a
	ld a,(hl)
	out (1),a
	ld b,65
dl:	djnz dl
	inc hl
	srl c
	jr nz,dig
	ld hl,keys
	ld c,0feh
col:	ld a,c
	and 3fh
	or 80h
	out (2),a
	in a,(0)
	ld (hl),a
	inc hl
	rlc c
	ld a,c
	cp 0bfh
	jr nz,col
	jp main

tone:	ld a,(cmd)
	cp 2
	jp nz,main
	ld a,0bfh
	out (2),a
	ld b,65
t1:	djnz t1
	ld a,3fh
	out (2),a
	ld b,65
t2:	djnz t2
	jp tone

step:	xor a
	ld (steps),a
	ld (nmistep),a
	ld hl,pong
	ld de,ramcode
	ld bc,pongend-pong
	ldir
	ld a,1
	ld (stepping),a
	ld a,0ffh
	out (2),a
	jp ramcode
; copied to RAM: one turn of the ping-pong
pong:	ld hl,steps
	inc (hl)
	ld a,(hl)
	cp 10
	jp z,nonmi
	jp back
pongend:
back:	jp ramcode
nonmi:	xor a
	ld (stepping),a
	ld (cmd),a
	jp main

nmi:	push af
	push hl
	ld hl,nmis
	inc (hl)
	ld a,(stepping)
	or a
	jr nz,stepnmi
	pop hl
	pop af
	retn
stepnmi:
	ld a,(steps)
	ld (nmistep),a
	ld a,0ffh
	out (2),a
	ld a,0bfh
	out (2),a
	xor a
	ld (stepping),a
	ld (cmd),a
	ld sp,stack
	jp main

segs:	db )" + bytes + R"(
)";
}
