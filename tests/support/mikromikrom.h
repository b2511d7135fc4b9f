// mikromikrom.h - the stand-in boot ROM of the MikroMikko 1 tests and
// bench (8085 code in the Z80 mnemonics of the 8080 subset, for pasmo
// --w8080; SIM as a byte), with its character and keyboard ROMs.
//
// The ROM sets the 8275 to 80 characters x 25 rows of 16 lines in
// non-transparent attribute mode with the cursor off the screen, points
// channel 0 of the 8237 at the text at 4000 (demand, auto-initialise),
// fills it (code of cell i = 7 i AND 7F, with the field attributes 81 at
// row 2 column 10 and 80 at row 2 column 12) and starts the display. With
// GDC it gives the uPD7220 a graphics mode of AW words and one partition
// of LEN lines from word 0100. With DISK it starts the motors, recalibrates
// drive 0 and reads sector R of track 0 to 6000 by DMA on channel 3
// (single mode, 512 bytes); the seven result bytes go to 9100. Then RST 6.5
// is unmasked: each key code the 8212 latches is stored at 9001 + n, n
// counting at 9000. It loops counting at 9010; 9008 = 1 once set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mikromikrom {

const uint16_t kKeyCount = 0x9000;
const uint16_t kDone = 0x9008;
const uint16_t kResult = 0x9100;
const int kColumns = 80, kRows = 25, kLines = 16;
const int kGdcWords = 4, kGdcLines = 8;
const uint32_t kGdcStart = 0x100;

struct options
{
	bool gdc = false;
	bool disk = false;
	int sector = 0xc1;
};

inline std::string boot_source(const options &o)
{
	std::string s;
	s += "GDC equ " + std::to_string(o.gdc ? 1 : 0) + "\n";
	s += "DISK equ " + std::to_string(o.disk ? 1 : 0) + "\n";
	s += "SECTOR equ " + std::to_string(o.sector) + "\n";
	s += "AW equ " + std::to_string(kGdcWords) + "\n";
	s += "LEN equ " + std::to_string(kGdcLines) + "\n";
	s += R"(
        org 0
        di
        ld sp, 0xfe00
        jp start
        ds 0x34 - $
        jp key                  ; RST 6.5
        ds 0x40 - $
start:  xor a
        ld (0x9000), a
        ld (0x9008), a
        ld a, 0x00              ; 8275 reset and its screen format
        ld (0xff21), a
        ld a, 79
        ld (0xff20), a
        ld a, 24
        ld (0xff20), a
        ld a, 0x7f
        ld (0xff20), a
        ld a, 0x40
        ld (0xff20), a
        ld a, 0x80              ; the cursor off the screen
        ld (0xff21), a
        ld a, 0x7f
        ld (0xff20), a
        ld a, 0x3f
        ld (0xff20), a
        ld hl, 0x4000           ; the text
        ld de, 2000
        ld b, 0
fill:   ld a, b
        and 0x7f
        ld (hl), a
        ld a, b
        add a, 7
        ld b, a
        inc hl
        dec de
        ld a, d
        or e
        jp nz, fill
        ld a, 0x81
        ld (0x4000 + 2 * 80 + 10), a
        ld a, 0x80
        ld (0x4000 + 2 * 80 + 12), a
        ld (0xff0c), a          ; 8237: clear the byte flip-flop
        xor a
        ld (0xff00), a          ; channel 0 at 4000, 2500 bytes
        ld a, 0x40
        ld (0xff00), a
        ld a, 1999 & 255
        ld (0xff01), a
        ld a, 1999 / 256
        ld (0xff01), a
        ld a, 0x18              ; read, auto-initialise, demand
        ld (0xff0b), a
        ld a, 0x0e              ; channel 0 unmasked
        ld (0xff0f), a
        xor a
        ld (0xff08), a
        ld a, 0x20              ; start the display
        ld (0xff21), a
        if GDC
        ld hl, sync
        ld b, 9
        call gdc
        ld hl, pram
        ld b, 5
        call gdc
        ld a, 0x6b              ; START
        ld (0xff71), a
        endif
        if DISK
        ld a, 1                 ; motors on
        ld (0xff67), a
        ld hl, specify
        call fdc_cmd
        ld hl, recal
        call fdc_cmd
seek:   ld hl, sense
        call fdc_cmd
        call fdc_in
        cp 0x80                 ; nothing pending yet: one byte
        jp z, seek
        ld c, a
        call fdc_in
        ld a, c
        and 0x20
        jp z, seek
        xor a
        ld (0xff0c), a
        ld (0xff06), a          ; channel 3 at 6000, 512 bytes
        ld a, 0x60
        ld (0xff06), a
        ld a, 0xff
        ld (0xff07), a
        ld a, 0x01
        ld (0xff07), a
        ld a, 0x47              ; write, single, channel 3
        ld (0xff0b), a
        ld a, 0x06              ; channels 0 and 3 unmasked
        ld (0xff0f), a
        ld hl, read
        call fdc_cmd
        ld hl, 0x9100
        ld b, 7
result: call fdc_in
        ld (hl), a
        inc hl
        dec b
        jp nz, result
        endif
        ld a, 0x0d              ; unmask RST 6.5 only
        db 0x30                 ; SIM
        ei
        ld a, 1
        ld (0x9008), a
        ld hl, 0
loop:   inc hl
        ld (0x9010), hl
        jp loop

key:    push af
        push hl
        ld a, (0xff40)
        ld hl, 0x9000
        inc (hl)
        ld l, (hl)
        ld (hl), a
        pop hl
        pop af
        ei
        ret

gdc:    ld a, (hl)              ; the command, then its parameters
        ld (0xff71), a
        inc hl
        dec b
gdcp:   ld a, (hl)
        ld (0xff70), a
        inc hl
        dec b
        jp nz, gdcp
        ret

fdc_cmd: ld b, (hl)             ; count, then the bytes
        inc hl
fdcw:   ld a, (0xff50)
        and 0xc0
        cp 0x80
        jp nz, fdcw
        ld a, (hl)
        ld (0xff51), a
        inc hl
        dec b
        jp nz, fdcw
        ret

fdc_in: ld a, (0xff50)
        and 0xc0
        cp 0xc0
        jp nz, fdc_in
        ld a, (0xff51)
        ret

sync:   db 0x0e, 0x02, AW - 2, 0x03, 0x04, 0x03, 0x02, 0x90, 0x09
pram:   db 0x70, 0x00, 0x01, (LEN & 15) * 16, 0x40 | (LEN / 16)
specify: db 3, 0x03, 0xdf, 0x02
recal:  db 2, 0x07, 0x00
sense:  db 1, 0x08
read:   db 9, 0x46, 0x00, 0x00, 0x00, SECTOR, 0x02, SECTOR, 0x1b, 0xff
)";
	return s;
}

inline uint8_t char_row(int c, int line) { return uint8_t((c * 29 + line * 13 + 3) ^ (line << 5)); }

inline std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x1000);
	for (int c = 0; c < 256; c++)
		for (int l = 0; l < 16; l++)
			rom[size_t(c * 16 + l)] = char_row(c, l);
	return rom;
}

// A code for every key position that is never FF.
inline uint8_t key_code(int index) { return uint8_t((index * 7 + 3) & 0x7f); }

inline std::vector<uint8_t> keyboard_rom()
{
	std::vector<uint8_t> rom(0x200);
	for (int i = 0; i < 0x200; i++)
		rom[size_t(i)] = key_code(i);
	return rom;
}

inline uint8_t text_byte(int i)
{
	if (i == 2 * 80 + 10)
		return 0x81;
	if (i == 2 * 80 + 12)
		return 0x80;
	return uint8_t((7 * i) & 0x7f);
}

} // namespace mikromikrom
