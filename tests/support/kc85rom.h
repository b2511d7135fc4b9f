// kc85rom.h - 8085 stand-in ROMs of ours for the KC-85 family and the Tandy
// 200 (Z80 mnemonics held to the 8080 subset, pasmo --w8080; the 8085's SIM
// is hand-encoded). Each fills its LCD with a running pattern, sets its
// clock and reads the time back, unmasks RST 7.5 to count the clock's
// ticks, then redraws the LCD for ever.
//
// Results, in RAM at F800: +0 0x5A once the clock is read back, +1..+5 the
// time read back (+1..+7 on the Tandy 200), +8..+9 the RST 7.5 count.
#pragma once

#include <cstdint>
#include <string>

// The time our ROMs set: the uPD1990A's 40 bits, byte 0 first (seconds,
// minutes, hours, day in BCD; weekday | month << 4).
inline const uint8_t kc85_rom_time[5] = { 0x56, 0x34, 0x12, 0x21, 0x93 };
// The RP5C01A's bank 0 digits 0-6: seconds, minutes, hours (24-hour form)
// units then tens, and the day of the week.
inline const uint8_t tandy200_rom_time[7] = { 6, 5, 4, 3, 2, 1, 5 };

// The byte our ROMs write for the n-th LCD data write, counted from 0.
inline uint8_t kc85_rom_pattern(int n) { return uint8_t(n * 0x4d); }

// What both ROMs share: the reset entry, the RST 7.5 counter and the
// 8155's set-up (ports A and B out, C in).
inline std::string kc85_rom_prologue()
{
	return R"(
OUTS     equ 0xf800
        org 0
        di
        jp start
        org 0x3c
        push af
        push hl
        ld hl,(OUTS+8)
        inc hl
        ld (OUTS+8),hl
        pop hl
        pop af
        ei
        ret
start:  ld sp,0xf7f0
        ld hl,0
        ld (OUTS+8),hl
        ld a,0x03
        out (0xb0),a
        call lcd
)";
}

// Unmasks RST 7.5 alone (SIM with 0x0B), marks the results done and
// redraws the LCD for ever.
inline std::string kc85_rom_epilogue()
{
	return R"(
        ld a,0x0b
        db 0x30         ; SIM
        ei
        ld a,0x5a
        ld (OUTS),a
forever: call lcd
        jp forever
)";
}

// The KC-85 family: ten HD44102s of 4 pages x 50 columns, chosen by 8155
// port A bits 0-7 and port B bits 0-1; the uPD1990A on port A (C0-C2 bits
// 0-2, CLK bit 3, DATA IN bit 4), DATA OUT on port C bit 0, STB on bit
// stb_bit of port stb_port (E0 bit 2; 90 bit 4 on the PC-8201A). Its TP is
// set to 64 Hz at the end.
inline std::string kc85_rom_source(int stb_port = 0xe0, int stb_bit = 2)
{
	const std::string stb = "STBPORT equ " + std::to_string(stb_port) + "\nSTB equ " + std::to_string(1 << stb_bit) + "\n";
	return stb + kc85_rom_prologue() + R"(
        ld a,1          ; shift in the time
        call command
        ld hl,time
        ld d,5
setbyte: ld e,(hl)
        ld b,8
setbit: ld a,e
        and 1
        add a,a
        add a,a
        add a,a
        add a,a
        or 1
        out (0xb1),a
        or 8
        out (0xb1),a
        ld a,e
        rrca
        ld e,a
        dec b
        jp nz,setbit
        inc hl
        dec d
        jp nz,setbyte
        ld a,2          ; time set
        call command
        ld a,3          ; time read
        call command
        ld a,1          ; shift out
        call command
        ld hl,OUTS+1
        ld d,5
getbyte: ld e,0
        ld b,8
getbit: in a,(0xb3)
        rrca
        ld a,e
        rra
        ld e,a
        ld a,1
        out (0xb1),a
        ld a,9
        out (0xb1),a
        dec b
        jp nz,getbit
        ld (hl),e
        inc hl
        dec d
        jp nz,getbyte
        ld a,4          ; TP at 64 Hz
        call command
)" + kc85_rom_epilogue() + R"(
command: out (0xb1),a
        ld a,STB
        out (STBPORT),a
        xor a
        out (STBPORT),a
        ret

lcd:    ld e,0
        ld bc,0x0100    ; B: port A chip bits, C: port B chip bits
        ld d,10
chip:   ld a,b
        out (0xb1),a
        ld a,c
        out (0xb2),a
        ld a,0x39       ; display on
        out (0xf0),a
        ld h,0
page:   ld a,h          ; page h >> 6, column 0
        out (0xf0),a
        ld l,50
column: ld a,e
        out (0xf1),a
        add a,0x4d
        ld e,a
        dec l
        jp nz,column
        ld a,h
        add a,0x40
        ld h,a
        jp nc,page
        ld a,b
        add a,a
        ld b,a
        ld a,c
        adc a,a
        ld c,a
        dec d
        jp nz,chip
        xor a
        out (0xb1),a
        out (0xb2),a
        ret

time:   db 0x56,0x34,0x12,0x21,0x93
)";
}

// The Tandy 200: the HD61830 (data F0, instruction F1, busy in bit 7 of
// F1) set to graphics, 8 dots a byte, 30 bytes a line, 64 lines a half,
// start 0, then 3,840 bytes written from address 0; the RP5C01A at 90-9F
// stopped, set, started and read back.
inline std::string tandy200_rom_source()
{
	// the seven digits out to registers 0-6, then back into the results
	std::string set, read;
	for (int i = 0; i < 7; i++)
	{
		const std::string n = std::to_string(i);
		set += "        ld a,(time+" + n + ")\n        out (0x9" + n + "),a\n";
		read += "        in a,(0x9" + n + ")\n        ld (OUTS+" + std::to_string(i + 1) + "),a\n";
	}
	return kc85_rom_prologue() + R"(
        xor a           ; bank 0, timer stopped
        out (0x9d),a
)" + set + R"(
        ld a,0x08       ; timer on
        out (0x9d),a
)" + read + R"(
)" + kc85_rom_epilogue() + R"(
; one instruction (A) and its parameter (E)
instr:  push af
busy:   in a,(0xf1)
        rla
        jp c,busy
        pop af
        out (0xf1),a
        ld a,e
        out (0xf0),a
        ret

lcd:    ld a,0
        ld e,0x32       ; display on, master, graphics
        call instr
        ld a,1
        ld e,0x07       ; 8 dots a byte
        call instr
        ld a,2
        ld e,29         ; 30 bytes a line
        call instr
        ld a,3
        ld e,63         ; 64 lines a half
        call instr
        ld a,8
        ld e,0
        call instr
        ld a,9
        call instr
        ld a,10
        call instr
        ld a,11
        call instr
        ld hl,3840
        ld d,0
write:  ld a,12
        ld e,d
        call instr
        ld a,d
        add a,0x4d
        ld d,a
        dec hl
        ld a,h
        or l
        jp nz,write
        ret

time:   db 6,5,4,3,2,1,5
)";
}
