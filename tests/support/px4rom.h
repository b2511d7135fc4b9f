// px4rom.h - Z80 stand-ins of ours for the PX-4 family (pasmo): an OS ROM
// that draws its LCD, prints a byte, lights two lamps and logs every
// interrupt it takes; a capsule; the TF-20's boot ROM.
//
// The OS ROM: the status block at FF00 (80 DE B0 61 while running, then 0),
// the LCD at E000 holding (address low byte) XOR (address high byte), 'P'
// printed, lamps 0 and 2 lit. With interrupts off it enables every source,
// turns the tape motor on with captures on both edges and waits for the
// counter's overflow; it stores the ISR it saw at F801 and enables
// interrupts. Each interrupt adds 4 bytes to the log at F810 (count at F800):
//   F0  slave: ISR as read, then two Read Status answers
//   F4  capture: ICRH B; captures stop
//   F6  overflow: cleared, its interrupt disabled, then ISR
#pragma once

#include <cstdint>
#include <string>

#define PX4_ROM_LOG 0xf800
#define PX4_ROM_LOG_ENTRIES 0xf810
#define PX4_ROM_STATUS 0xff00
#define PX4_ROM_LCD 0xe000

inline std::string px4_rom_source()
{
	return R"(
LOG     equ 0f800h
STAT    equ 0ff00h
LCD     equ 0e000h
        org 0
        di
        ld sp, 0fe00h
        ld hl, STAT
        ld (hl), 80h
        inc hl
        ld (hl), 0deh
        inc hl
        ld (hl), 0b0h
        inc hl
        ld (hl), 61h
        xor a
        ld (LOG), a
        ld hl, LCD
        ld bc, 2048
fill:   ld a, l
        xor h
        ld (hl), a
        inc hl
        dec bc
        ld a, b
        or c
        jr nz, fill
        ld a, 0e0h
        out (08h), a
        ld a, 80h
        out (09h), a
        ld a, 'P'
        out (17h), a
        ld a, 01h
        out (19h), a
        ld a, 50h
        out (19h), a
        ld a, 7fh
        ld i, a
        im 2
        ld a, 06h
        out (00h), a
        ld a, 02h
        out (02h), a
        ld a, 1fh
        out (04h), a
wait:   in a, (04h)
        bit 3, a
        jr z, wait
        ld (LOG+1), a
        xor a
        ld (STAT), a
        ei
idle:   jr idle

; a, then b, c, d: one log entry
putlog: push hl
        push de
        push af
        ld a, (LOG)
        ld l, a
        ld h, 0
        add hl, hl
        add hl, hl
        ld de, LOG+16
        add hl, de
        pop af
        ld (hl), a
        inc hl
        ld (hl), b
        inc hl
        ld (hl), c
        inc hl
        pop de
        ld (hl), d
        ld a, (LOG)
        cp 120
        jr nc, full
        inc a
        ld (LOG), a
full:   pop hl
        ret

status: ld a, 02h
        out (06h), a
        in a, (06h)
        ret

slave:  push af
        push bc
        push de
        in a, (04h)
        ld b, a
        call status
        ld c, a
        call status
        ld d, a
        ld a, 0f0h
        jr done

capture: push af
        push bc
        push de
        in a, (03h)
        ld b, a
        xor a
        out (00h), a
        ld c, a
        ld d, a
        ld a, 0f4h
        jr done

overflow: push af
        push bc
        push de
        ld a, 04h
        out (01h), a
        ld a, 17h
        out (04h), a
        in a, (04h)
        ld b, a
        ld c, 0
        ld d, 0
        ld a, 0f6h
        jr done

other:  push af
        push bc
        push de
        ld bc, 0
        ld d, 0
        ld a, 0eeh
done:   call putlog
        pop de
        pop bc
        pop af
        ei
        reti

        ds 7ff0h - $, 0
        dw slave, other, capture, overflow, other
        ds 8000h - $, 0ffh
)";
}

// A 16 KB capsule: "C0" at its first byte, "C2" at 0x2000.
inline std::string px4_capsule_source()
{
	return R"(
        org 0
        db 'C0'
        ds 2000h - $, 11h
        db 'C2'
        ds 4000h - $, 22h
)";
}

// The TF-20's boot ROM: RAM at 8000 holds the results. It writes 1234 and
// reads it back under the ROM (+1), copies itself to the RAM beneath, turns
// the ROM off and checks that RAM took 1234 (+2), starts the motors, recalibrates
// drive 0 and reads cylinder 0, head 0, sector 1 (256 bytes) to 9000, then
// stores the seven result bytes at 8010 and 0x5A at 8000.
inline std::string tf20_rom_source()
{
	return R"(
RBASE     equ 8000h
        org 0
        di
        ld sp, 0ff00h
        ld a, 0a5h
        ld (1234h), a
        ld a, (1234h)
        ld (RBASE+1), a
        ld hl, 0
        ld de, 0
        ld bc, 800h
        ldir
        in a, (0f6h)
        ld a, 5ah
        ld (1234h), a
        ld a, (1234h)
        ld (RBASE+2), a
        ld a, 01h
        out (0f8h), a
        ld hl, specify
        call send
        ld hl, recal
        call send
sense:  ld hl, sensei
        call send
        call getbyte
        cp 80h
        jr z, sense
        call getbyte
        ld hl, read
        call send
        ld de, 9000h
data:   in a, (0fah)
        bit 7, a
        jr z, data
        bit 5, a
        jr z, result
        in a, (0fbh)
        ld (de), a
        inc de
        jr data
result: ld de, RBASE+10h
        ld b, 7
res1:   call getbyte
        ld (de), a
        inc de
        djnz res1
        ld a, 5ah
        ld (RBASE), a
stop:   jr stop

; a command: its length, then its bytes
send:   ld b, (hl)
        inc hl
send1:  in a, (0fah)
        bit 7, a
        jr z, send1
        ld a, (hl)
        out (0fbh), a
        inc hl
        djnz send1
        ret

getbyte: in a, (0fah)
        bit 7, a
        jr z, getbyte
        in a, (0fbh)
        ret

specify: db 3, 03h, 0cfh, 03h
recal:   db 2, 07h, 00h
sensei:  db 1, 08h
read:    db 9, 46h, 00h, 0, 0, 1, 1, 1, 0eh, 0ffh
        ds 800h - $, 0ffh
)";
}
