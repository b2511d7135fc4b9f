// cpcrom.h - the stand-in firmware of the CPC tests, sysrun and the
// benchmark, for pasmo at 0000 (the lower ROM): it sets up the gate array
// (RAM configuration 0, the screen mode, lower ROM on, upper ROM off, the
// inks), the CRTC (the standard 50 Hz screen at C000), the PPI and the AY,
// fills the screen, counts interrupts, reports through a status byte and
// then scans the keyboard into RAM once an interrupt.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The status byte follows the cartridge test programs' protocol (sysrun
// -status B000): 0x80 with DE B0 61 behind it while running, 0 when done.
const uint16_t kCpcStatus = 0xb000;
const uint16_t kCpcCount = 0xb008;    // interrupts taken, 16 bits
const uint16_t kCpcKeys = 0xb010;     // keyboard rows 0-9 as last read
const uint8_t kCpcDone = 0x00;
const int kCpcDoneAfter = 18;         // interrupts before the status says done
const uint16_t kCpcTapeDone = 0xb020; // 1 once the tape's bytes are in
const uint16_t kCpcTapeData = 0x8000; // where they go

// The hardware colour of each pen (0-15) and of the border (16).
const uint8_t kCpcInks[17] = { 0x14, 0x04, 0x15, 0x1c, 0x18, 0x1d, 0x0c, 0x05, 0x0d,
	                           0x16, 0x06, 0x17, 0x1e, 0x00, 0x1f, 0x0e, 0x07 };
// The standard CRTC registers 0-13: 64 x 312 characters x lines, 40 x 25
// characters shown, the screen at C000.
const uint8_t kCpcCrtc[14] = { 63, 40, 46, 0x8e, 38, 0, 25, 30, 0, 7, 0, 0, 0x30, 0x00 };

struct cpc_rom_options
{
	int mode = 1;
	// AY tone periods of channels A-C, the mixer (register 7) and volumes.
	int tone[3] = { 0x100, 0x180, 0x200 };
	int mixer = 0x3e;   // tone A only
	int volume[3] = { 15, 0, 0 };
	// Bytes to load from tape after the status says done, 0 for none.
	int tape_bytes = 0;
};

inline std::string cpc_rom_source(const cpc_rom_options &o = cpc_rom_options())
{
	std::string s;
	s += "MODE equ " + std::to_string(o.mode) + "\n";
	const char *const names[3] = { "A", "B", "C" };
	for (int i = 0; i < 3; i++)
	{
		s += std::string("TONE_") + names[i] + " equ " + std::to_string(o.tone[i]) + "\n";
		s += std::string("VOL_") + names[i] + " equ " + std::to_string(o.volume[i]) + "\n";
	}
	s += "MIXER equ " + std::to_string(o.mixer) + "\n";
	s += "DONE_AFTER equ " + std::to_string(kCpcDoneAfter) + "\n";
	s += "TAPE_BYTES equ " + std::to_string(o.tape_bytes) + "\n";
	s += R"(
STATUS equ 0B000h
TAPE_DONE equ 0B020h
TAPE_LEFT equ 0B022h
COUNT equ 0B008h
KEYS equ 0B010h

	org 0
	di
	jp start

	org 38h
irq:
	push af
	push hl
	ld hl,(COUNT)
	inc hl
	ld (COUNT),hl
	pop hl
	pop af
	ei
	ret

start:
	ld sp,0BF00h
	ld hl,STATUS
	ld (hl),80h
	inc hl
	ld (hl),0DEh
	inc hl
	ld (hl),0B0h
	inc hl
	ld (hl),61h
	inc hl
	ld (hl),0
	ld hl,0
	ld (COUNT),hl

	; gate array: RAM configuration 0, the mode with the upper ROM off
	ld bc,7F00h
	ld a,0C0h
	out (c),a
	ld a,88h + MODE
	out (c),a
	; pens 0-15 and the border (select 10h)
	ld hl,inks
	xor a
ink_loop:
	out (c),a
	ld d,a
	ld a,(hl)
	or 40h
	out (c),a
	inc hl
	ld a,d
	inc a
	cp 17
	jr nz,ink_loop

	; CRTC registers 0-13
	ld hl,crtc_regs
	ld d,0
crtc_loop:
	ld bc,0BC00h
	out (c),d
	ld bc,0BD00h
	ld a,(hl)
	out (c),a
	inc hl
	inc d
	ld a,d
	cp 14
	jr nz,crtc_loop

	; PPI: port A out, B in, C out
	ld bc,0F782h
	out (c),c

	; AY registers 0-10
	ld hl,ay_regs
	ld d,0
ay_loop:
	ld e,(hl)
	call psg_write
	inc hl
	inc d
	ld a,d
	cp 11
	jr nz,ay_loop

	; the screen: byte = low xor high address byte
	ld hl,0C000h
fill:
	ld a,l
	xor h
	ld (hl),a
	inc hl
	ld a,h
	or l
	jr nz,fill

	im 1
	ei
wait:
	ld hl,(COUNT)
	ld a,h
	or a
	jr nz,done
	ld a,l
	cp DONE_AFTER
	jr c,wait
done:
	xor a
	ld (STATUS),a
	ld (TAPE_DONE),a
	ld hl,TAPE_BYTES
	ld a,h
	or l
	call nz,tape_load
main:
	call scan_keys
	halt
	jr main

; AY register D = E through the PPI
psg_write:
	ld b,0F4h
	out (c),d
	ld b,0F6h
	ld a,0C0h
	out (c),a
	xor a
	out (c),a
	ld b,0F4h
	out (c),e
	ld b,0F6h
	ld a,80h
	out (c),a
	xor a
	out (c),a
	ret

; rows 0-9 of the keyboard (AY register 14) into KEYS
scan_keys:
	ld bc,0F40Eh
	out (c),c
	ld b,0F6h
	ld a,0C0h
	out (c),a
	xor a
	out (c),a
	ld bc,0F792h
	out (c),c
	ld hl,KEYS
	ld d,40h
key_loop:
	ld b,0F6h
	out (c),d
	ld b,0F4h
	in a,(c)
	ld (hl),a
	inc hl
	inc d
	ld a,d
	cp 4Ah
	jr nz,key_loop
	ld bc,0F782h
	out (c),c
	ld b,0F6h
	xor a
	out (c),a
	ret

; TAPE_BYTES bytes from tape into 8000h: after a rising edge each bit is
; two pulses of one length, long for 1, most significant bit first. A pulse
; is counted in loops of 40 T-states (10 us): 0 about 24, 1 about 49.
tape_load:
	di
	ld (TAPE_LEFT),hl
	ld bc,0F610h       ; port C bit 4: the motor on
	out (c),c
	ld b,0F5h
	ld e,0
	call pulse         ; up to the first rising edge
	ld hl,8000h
tape_byte:
	ld d,8
tape_bit:
	call pulse
	call pulse
	cp 36
	ccf
	rl (hl)
	dec d
	jr nz,tape_bit
	inc hl
	push hl
	ld hl,(TAPE_LEFT)
	dec hl
	ld (TAPE_LEFT),hl
	ld a,h
	or l
	pop hl
	jr nz,tape_byte
	ld bc,0F600h       ; motor off
	out (c),c
	ld a,1
	ld (TAPE_DONE),a
	ei
	ret

; loops until port B bit 7 differs from E; E = the new level, A = the count
pulse:
	ld c,0
pulse_loop:
	inc c
	in a,(c)
	and 80h
	cp e
	jr z,pulse_loop
	ld e,a
	ld a,c
	ret

ay_regs:
	db TONE_A & 0FFh, TONE_A / 256, TONE_B & 0FFh, TONE_B / 256, TONE_C & 0FFh, TONE_C / 256
	db 0, MIXER, VOL_A, VOL_B, VOL_C
)";
	s += "inks:\n\tdb ";
	for (int i = 0; i < 17; i++)
		s += std::to_string(kCpcInks[i]) + (i < 16 ? ", " : "\n");
	s += "crtc_regs:\n\tdb ";
	for (int i = 0; i < 14; i++)
		s += std::to_string(kCpcCrtc[i]) + (i < 13 ? ", " : "\n");
	return s;
}

// The ROM files of a system with the lower ROM given: the upper ROMs are
// filled with a byte each (BASIC 'B', the disc ROM 'D') so a test can see
// which one a window shows.
inline std::map<std::string, std::vector<uint8_t>> cpc_rom_files(const std::string &system,
                                                                  std::vector<uint8_t> lower)
{
	lower.resize(0x4000, 0xff);
	std::vector<uint8_t> basic(0x4000, 'B');
	if (system == "kccomp")
		return { { "kccos.rom", lower }, { "kccbas.rom", basic } };
	if (system == "al520ex")
	{
		std::vector<uint8_t> all = lower;
		all.insert(all.end(), basic.begin(), basic.end());
		all.resize(0x8000, 'B');
		all.resize(0x10000, 'D');
		return { { "al512.bin", all } };
	}
	std::vector<uint8_t> os = lower;
	os.insert(os.end(), basic.begin(), basic.end());
	return { { system + ".rom", os }, { "cpcados.rom", std::vector<uint8_t>(0x4000, 'D') } };
}
