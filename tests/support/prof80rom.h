// prof80rom.h - Z80 programs of ours for the PROF-80 boards and their kin,
// assembled with pasmo at test time under the ROM sets' names.
//
// prof80_boot_source ("prof80v17.z7", 8 KB): block markers at 0x0FFF
// (0xA0) and 0x1FFF (0xB1); from reset it maps blocks 2-15 to RAM quarter
// 0 (code 11), sets latch B7 (the MMU on), reads sector 1 of track 0 of
// drive 0 through the uPD765 (non-DMA) into 0x8000 with its seven result
// bytes at 0x8200, shifts a time into the uPD1990AC (time set), reads it
// back (time read, then shift) into 0x8210-0x8214 and sets 0x8220 to 0x5A.
//
// grip_source ("grip31.z2" and kin): sets the PPI (port A mode 2, port B
// mode 1 input), the MC6845 (80 x 60 rows of 8 lines), checks the video
// page (0x4010/0x4011), fills the 64 KB bitmap with address low ^ high,
// starts STI timer A (4 MHz / 200 / 200 = 100 Hz, mode-2 vector 0x1A)
// counting at 0x4020, then serves the host and the keyboard: a host byte b
// comes back as b + 1, except 0xF0/0xF1 (flash on/off) and 0xF2/0xF3 (stop
// and resume taking keys); each key taken is stored at 0x4030, the count
// at 0x4031. Other STI vectors count at 0x4022.
#pragma once

#include <string>

inline std::string prof80_boot_source()
{
	return R"(
FLR     equ 0d8h
STAT2   equ 0dbh
FDCS    equ 0dch
FDCD    equ 0ddh
        org 0
        ld b,20h            ; blocks 2-15: RAM quarter 0
        ld a,11
mmu:    ld c,0deh
        out (c),a
        ld a,b
        add a,10h
        ld b,a
        ld a,11
        jr nc,mmu
        ld a,3fh            ; latch B7 = 1 (A3 = 0: nothing)
        out (FLR),a
        ld sp,0
        ; the floppy: SPECIFY non-DMA, RECALIBRATE, READ DATA
        ld hl,specify
        ld b,3
        call command
        ld hl,recal
        ld b,2
        call command
seek:   in a,(FDCS)
        and 1
        jr nz,seek
        ld hl,sense
        ld b,1
        call command
        call result_byte
        call result_byte
        ld hl,read
        ld b,9
        call command
        ld hl,8000h
xfer:   in a,(FDCS)
        bit 7,a
        jr z,xfer
        bit 5,a
        jr z,results
        in a,(FDCD)
        ld (hl),a
        inc hl
        jr xfer
results:ld hl,8200h
        ld b,7
res1:   call result_byte
        ld (hl),a
        inc hl
        djnz res1
        ; the clock: shift mode, 40 bits in, time set
        ld e,1
        call clock_command
        ld hl,time
        ld d,5
tbyte:  ld c,(hl)
        ld b,8
tbit:   ld a,c
        and 1
        rrca                ; bit 7: latch A0 = DATA IN
        or 02h
        out (FLR),a
        call clock_pulse
        srl c
        djnz tbit
        inc hl
        dec d
        jr nz,tbyte
        ld e,2
        call clock_command  ; time set
        ld e,3
        call clock_command  ; time read
        ld e,1
        call clock_command  ; shift
        ld hl,8210h
        ld d,5
rbyte:  ld c,0
        ld b,8
rbit:   in a,(STAT2)        ; bit 7: DATA OUT inverted
        cpl
        rlca                ; to the carry
        rr c
        call clock_pulse
        djnz rbit
        ld (hl),c
        inc hl
        dec d
        jr nz,rbyte
        ld a,5ah
        ld (8220h),a
done:   jr done

; the command in E on C0-C2 (latch A0-A2), then STB (latch B6) up and down
clock_command:
        ld a,e
        and 1
        rrca
        or 02h              ; A0 = C0
        out (FLR),a
        ld a,e
        and 2
        rrca
        rrca
        or 12h              ; A1 = C1
        out (FLR),a
        ld a,e
        and 4
        rrca
        rrca
        rrca
        or 22h              ; A2 = C2
        out (FLR),a
        ld a,3dh            ; B6 = 1
        out (FLR),a
        ld a,3ch            ; B6 = 0
        out (FLR),a
        ret
; latch A4 (CLK) up and down
clock_pulse:
        ld a,0c2h
        out (FLR),a
        ld a,42h
        out (FLR),a
        ret
; B bytes from HL into the data register, each when RQM is set
command:in a,(FDCS)
        bit 7,a
        jr z,command
        ld a,(hl)
        out (FDCD),a
        inc hl
        djnz command
        ret
result_byte:
        in a,(FDCS)
        and 0c0h
        cp 0c0h
        jr nz,result_byte
        in a,(FDCD)
        ret
specify:db 03h,0dfh,03h
recal:  db 07h,00h
sense:  db 08h
read:   db 46h,00h,00h,00h,01h,02h,01h,2ah,0ffh
; 12:34:56, day 21, weekday 3, month 9
time:   db 56h,34h,12h,21h,93h
        org 0fffh
        db 0a0h
        org 1fffh
        db 0b1h
)";
}

inline std::string grip_source()
{
	return R"(
PPI     equ 70h
PPIA    equ 70h
PPIB    equ 71h
PPIC    equ 72h
PPICTL  equ 73h
STI     equ 20h
        org 0
        di
        ld sp,4800h
        jp start
        org 100h
vectors:dw other,other,other,other,other,other,other,other
        dw other,other,other,other,other,timer_a,other,other
start:  ld a,0c6h           ; group A mode 2, group B mode 1 input
        out (PPICTL),a
        ; the CRTC
        ld hl,crtc
        ld b,0
crt1:   ld a,b
        out (50h),a
        ld a,(hl)
        out (52h),a
        inc hl
        inc b
        ld a,b
        cp 14
        jr nz,crt1
        ; the page: 11 in the lower half, 22 in the upper, read back
        xor a
        out (13h),a
        ld a,11h
        ld (8000h),a
        ld a,80h
        out (13h),a
        ld a,22h
        ld (8000h),a
        xor a
        out (13h),a
        ld a,(8000h)
        ld (4010h),a
        ld a,80h
        out (13h),a
        ld a,(8000h)
        ld (4011h),a
        ; the bitmap: byte = address low ^ address high
        ld hl,8000h
fill1:  ld a,h
        and 7fh
        xor l
        ld (hl),a
        inc hl
        ld a,h
        or l
        jr nz,fill1
        xor a
        out (13h),a
        ld hl,8000h
fill0:  ld a,h
        and 7fh
        xor l
        ld (hl),a
        inc hl
        ld a,h
        or l
        jr nz,fill0
        ; STI timer A at 100 Hz
        ld hl,0
        ld (4020h),hl
        ld (4022h),hl
        ld (4030h),hl
        xor a
        ld (4032h),a
        ld a,05h            ; PVR: indirect IERA
        out (STI+8),a
        ld a,20h
        out (STI+0),a
        ld a,00h            ; PVR: vector base 0, automatic end of interrupt
        out (STI+8),a
        ld a,20h
        out (STI+7),a       ; IMRA
        ld a,200
        out (STI+0bh),a     ; TADR
        ld a,70h
        out (STI+9),a       ; TABCR: timer A / 200
        ld a,01h
        ld i,a
        im 2
        ei
main:   in a,(PPIC)
        bit 5,a             ; IBF A: a host byte
        call nz,host
        ld a,(4032h)
        or a
        jr nz,main
        in a,(PPIC)
        bit 1,a             ; IBF B: a key
        jr z,main
        in a,(PPIB)
        ld (4030h),a
        ld hl,4031h
        inc (hl)
        jr main
host:   in a,(PPIA)
        cp 0f0h
        jr z,flash_on
        cp 0f1h
        jr z,flash_off
        cp 0f2h
        jr z,keys_off
        cp 0f3h
        jr z,keys_on
        inc a
        out (PPIA),a
        ret
flash_on:
        ld a,80h
        out (16h),a
        ret
flash_off:
        xor a
        out (16h),a
        ret
keys_off:
        ld a,1
        ld (4032h),a
        ret
keys_on:xor a
        ld (4032h),a
        ret
timer_a:push hl
        ld hl,(4020h)
        inc hl
        ld (4020h),hl
        pop hl
        ei
        reti
other:  push hl
        ld hl,(4022h)
        inc hl
        ld (4022h),hl
        pop hl
        ei
        reti
; R0-R13: 100 x 83 characters of 8 lines, 80 x 60 shown, start 0
crtc:   db 99,80,84,0ch,82,2,60,70,0,7,20h,0,0,0
)";
}

// "2422b.u24": copied to 0 at reset; prints two lines through port 0x10.
inline std::string ccs2422_monitor_source()
{
	return R"(
        org 0
        ld sp,0
        ld hl,text
next:   ld a,(hl)
        or a
        jr z,done
        out (10h),a
        inc hl
        jr next
done:   jr done
text:   db "CCS 2422 MONITOR",13,10,"Passed",13,10,0
)";
}

// "ccs2810_u8.bin" at 0xF000: stores the byte at 0xF800 at 0x0100, sets the
// INS8250 to 9600 baud 8N1, writes 0x5A to its scratch register and stores
// what it reads back at 0x0101, sends "OK" and stores the line status at
// 0x0102, then 0x0103 = 0x5A.
inline std::string ccs2810_monitor_source()
{
	return R"(
        org 0f000h
        ld sp,0f000h
        ld a,(0f800h)
        ld (0100h),a
        ld a,83h
        out (23h),a         ; LCR: divisor latch
        ld a,12
        out (20h),a
        xor a
        out (21h),a
        ld a,03h
        out (23h),a         ; 8N1
        ld a,5ah
        out (27h),a
        in a,(27h)
        ld (0101h),a
        ld a,'O'
        out (20h),a
        ld a,'K'
        out (20h),a
        in a,(25h)
        ld (0102h),a
        ld a,5ah
        ld (0103h),a
done:   jr done
)";
}

// "epmon3.bin": reads an I/O port into 0x2000 and 0x1FFF's byte into 0x2001.
inline std::string prof180x_monitor_source()
{
	return R"(
        org 0
        in a,(55h)
        ld (2000h),a
        ld a,(1fffh)
        ld (2001h),a
        ld a,5ah
        ld (2002h),a
done:   jr done
        org 1fffh
        db 0c3h
)";
}
