// sordrom.h - stand-ins of ours for the Sord M5 (pasmo), shared by its
// tests and bench/svi_sordm5.h: a BIOS, a cartridge and the FD5's ROM.
//
// The BIOS marks the status byte at 7000 running (80 DE B0 61), may load
// one tape block through port 50 (its type to 7F00, its length byte to
// 7F01, its payload from 8000 on) and jumps to the cartridge at 2000.
// The cartridge draws the screen of tmsscreen.h (ports 10/11) with the
// frame interrupt on, starts an SN76489A tone, counts frames in 7010
// through CTC channel 3 (the VDP pulses its trigger) in IM 2 (vector FF,
// the VDP's own hold on the line, is ignored) and, after
// 25, stores 0 in the status byte; with the FD5 it first puts the PPI's
// port A in mode 2 and reads 16 bytes over the PI5 into 7100. The FD5's
// ROM reads sector C1 of track 0 on drive 0 through its uPD765A (non-DMA)
// into 4000, sends the first 16 bytes over port 10, each once the M5 took
// the last, and reports 01 on port 20.
#pragma once

#include "tmsscreen.h"

#include <cstdint>
#include <string>

namespace sordrom {

const uint16_t status_address = 0x7000;
const uint16_t frame_count = 0x7010;
const uint16_t pi5_bytes = 0x7100;
const uint16_t tape_type = 0x7f00;
const uint16_t tape_length = 0x7f01;
const uint16_t tape_payload = 0x8000;

// Channel 0 at 3,579,545 Hz / (32 x 0xFE): 440 Hz, loudest.
const uint16_t tone_divider = 0xfe;

// Low halves of the tape's cycles, in loop turns: about 17 for a 1
// (3150 Hz), 33 for a 0 (1575 Hz).
inline std::string bios_source(bool tape)
{
	return std::string(R"(
	org 0
	di
	ld sp, 7ff0h
	ld hl, 0deh * 256 + 80h
	ld (7000h), hl
	ld hl, 61h * 256 + 0b0h
	ld (7002h), hl
)") + (tape ? "\tcall tape\n" : "") + R"(
	jp 2000h
tape:	ld b, 16
sync:	push bc
	call cycle
	pop bc
	cp 25
	jr nc, tape
	djnz sync
	call rdbyte
	ld (7f00h), a
	call rdbyte
	ld (7f01h), a
	ld b, a
	ld hl, 8000h
pay:	push bc
	push hl
	call rdbyte
	pop hl
	pop bc
	ld (hl), a
	inc hl
	djnz pay
	ret
rdbyte:	call cycle
	cp 25
	jr c, rdbyte
	ld b, 8
	ld c, 0
rdbit:	push bc
	call cycle
	pop bc
	cp 25
	rr c
	djnz rdbit
	ld a, c
	ret
cycle:	in a, (50h)
	and 1
	jr nz, cycle
	ld b, 0
clo:	inc b
	in a, (50h)
	and 1
	jr z, clo
	ld a, b
	ret
)";
}

inline std::string cart_source(bool fd5)
{
	return std::string(R"(
	org 2000h
	jp start
	ds 2116h - $, 0
	dw frame
	ds 21ffh - $, 0
	dw spurious
start:	xor a
	ld (7010h), a
)") + (fd5 ? R"(
	ld a, 0c3h
	out (73h), a
	ld hl, 7100h
	ld d, 16
rcv:	in a, (72h)
	bit 5, a
	jr z, rcv
	in a, (70h)
	ld (hl), a
	inc hl
	dec d
	jr nz, rcv
)" : "") + R"(
	ld a, 21h
	ld i, a
	im 2
	ld a, 10h
	out (00h), a
	ld a, 0c5h
	out (03h), a
	ld a, 1
	out (03h), a
	call tmsinit
	ld a, 8eh
	out (20h), a
	ld a, 0fh
	out (20h), a
	ld a, 90h
	out (20h), a
	ei
wait:	ld a, (7010h)
	cp 25
	jr c, wait
	xor a
	ld (7000h), a
idle:	ld hl, 7020h
	inc (hl)
	jr idle
frame:	push af
	in a, (11h)
	ld a, (7010h)
	inc a
	ld (7010h), a
	pop af
	ei
	reti
; the frame's hold on the interrupt line, taken before the CTC asks
spurious: push af
	in a, (11h)
	pop af
	ei
	reti
)" + tmsscreen::source(0x10, 0x11, true);
}

inline std::string fd5_source()
{
	return R"(
	org 0
	di
	ld sp, 0fff0h
	ld bc, 0040h
	ld a, 1
	out (c), a
	ld hl, specify
	call command
	ld e, 4
sense:	ld hl, sensecmd
	call command
	call results
	dec e
	jr nz, sense
	ld hl, readcmd
	call command
	ld hl, 4000h
	ld de, 512
rdl:	call rqm
	ld bc, 0001h
	in a, (c)
	ld (hl), a
	inc hl
	dec de
	ld a, d
	or e
	jr nz, rdl
	ld bc, 0050h
	out (c), a
	call results
	ld hl, 4000h
	ld d, 16
snd:	ld bc, 0030h
busy:	in a, (c)
	bit 2, a
	jr nz, busy
	ld bc, 0010h
	ld a, (hl)
	out (c), a
	inc hl
	dec d
	jr nz, snd
	ld bc, 0020h
	ld a, 1
	out (c), a
done:	jr done
command: ld d, (hl)
	inc hl
cmd1:	call rqm
	ld bc, 0001h
	ld a, (hl)
	out (c), a
	inc hl
	dec d
	jr nz, cmd1
	ret
rqm:	ld bc, 0000h
rq1:	in a, (c)
	bit 7, a
	jr z, rq1
	ret
results: call rqm
	bit 6, a
	ret z
	ld bc, 0001h
	in a, (c)
	jr results
specify: db 3, 03h, 0dfh, 03h
sensecmd: db 1, 08h
readcmd: db 9, 46h, 00h, 00h, 00h, 0c1h, 02h, 0c1h, 1bh, 0ffh
)";
}

} // namespace sordrom
