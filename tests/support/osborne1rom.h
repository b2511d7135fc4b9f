// osborne1rom.h - the stand-in boot ROM of the Osborne-1 tests and bench,
// for pasmo, and a character ROM to draw its screens from.
//
// The ROM sets up the video PIA (port A: scroll_x and DDEN, port B:
// scroll_y, beeper enable, drive select; CA1 interrupts on its rising edge
// when IRQ is set), fills the character plane (code of cell i = (i AND FF)
// + F0 + (i >> 8), AND FF) and the brightness plane (full for cells with
// bit 2 of i set) and then, by option:
//   DISK: restore, seek to TRACK, read sector SECTOR of it to 8000; the
//         final status at 9000, the end of the data (HL) at 9006;
//   IRQ:  copies a routine to 4000 that enters RAM mode, stores 11 at 0080
//         and waits in EI; the CA1 interrupt comes through the table at
//         50F8 (IM 2) to a handler in the ROM, which stores the ROM's first
//         byte at 9003, 22 at 0081 (RAM behind the ROM), clears the PIA's
//         flag and returns through RAM (9001 = 1); the routine then stores
//         0080 and 0081 as read in RAM mode at 9002 and 9004.
// 9008 = 1 when it is done; then it loops, counting at 900A.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace osborne1rom {

const uint16_t kDiskStatus = 0x9000;
const uint16_t kIrqSeen = 0x9001;
const uint16_t kDone = 0x9008;

struct options
{
	int scroll_x = 0, scroll_y = 0;
	bool beep = false;
	bool single_density = true;
	bool disk = false;
	int track = 3, sector = 1;
	bool irq = false;
};

inline std::string boot_source(const options &o)
{
	std::string s;
	s += "PORTA equ " + std::to_string(((o.scroll_x & 0x7f) << 1) | (o.single_density ? 1 : 0)) + "\n";
	s += "PORTB equ " + std::to_string((o.scroll_y & 0x1f) | (o.beep ? 0x20 : 0) | 0x40) + "\n";
	s += "CRA equ " + std::string(o.irq ? "7" : "4") + "\n";
	s += "DISK equ " + std::to_string(o.disk ? 1 : 0) + "\n";
	s += "TRACK equ " + std::to_string(o.track) + "\n";
	s += "SECTOR equ " + std::to_string(o.sector) + "\n";
	s += "IRQ equ " + std::to_string(o.irq ? 1 : 0) + "\n";
	s += R"(
        org 0
        di
        ld sp, 0xeff0
        xor a
        ld (0x9008), a
        ld (0x9001), a
        ld (0x2c01), a          ; data direction registers
        ld (0x2c03), a
        dec a
        ld (0x2c00), a
        ld (0x2c02), a
        ld a, CRA
        ld (0x2c01), a
        ld a, 4
        ld (0x2c03), a
        ld a, PORTA
        ld (0x2c00), a
        ld a, PORTB
        ld (0x2c02), a
        ld hl, 0xf000           ; character plane
fill:   ld a, l
        add a, h
        ld (hl), a
        inc hl
        ld a, h
        or l
        jr nz, fill
        out (2), a              ; brightness plane
        ld hl, 0xf000
bright: ld a, l
        add a, a
        add a, a
        add a, a
        add a, a
        add a, a
        ld (hl), a
        inc hl
        ld a, h
        or l
        jr nz, bright
        out (0), a
        if DISK
        ld a, 0x0b              ; restore
        ld (0x2100), a
        call wait
        ld a, TRACK
        ld (0x2103), a
        ld a, 0x1b              ; seek
        ld (0x2100), a
        call wait
        ld a, SECTOR
        ld (0x2102), a
        ld hl, 0x8000
        ld a, 0x80              ; read sector
        ld (0x2100), a
rd:     ld a, (0x2100)
        bit 1, a
        jr nz, got
        bit 0, a
        jr nz, rd
        ld (0x9000), a
        ld (0x9006), hl
        jr done
got:    ld a, (0x2103)
        ld (hl), a
        inc hl
        jr rd
        endif
        if IRQ
        ld hl, 0x0800
        ld de, 0x4000
        ld bc, 0x0100
        ldir
        ld a, 0x50
        ld i, a
        ld hl, handler
        ld (0x50f8), hl
        im 2
        jp 0x4000
        endif
done:   ld a, 1
        ld (0x9008), a
        ld hl, 0
loop:   inc hl
        ld (0x900a), hl
        jr loop
wait:   ld a, (0x2100)
        rrca
        jr c, wait
        ret
handler:
        push af
        ld a, (0x0000)
        ld (0x9003), a
        ld a, 0x22
        ld (0x0081), a
        ld a, (0x2c00)          ; clears the PIA's interrupt flag
        ld a, 1
        ld (0x9001), a
        pop af
        jp 0x4040
)";
	return s;
}

// The routine copied to 4000 (at 0800 of the ROM).
inline std::string ram_source()
{
	return R"(
        org 0x4000
        out (1), a              ; RAM mode
        ld a, 0x11
        ld (0x0080), a
        ei
wt:     ld a, (0x9001)
        or a
        jr z, wt
        di
        ld a, (0x0080)
        ld (0x9002), a
        ld a, (0x0081)
        ld (0x9004), a
        ld a, 1
        ld (0x9008), a
lp:     jr lp
        ds 0x4040 - $
        out (1), a              ; back to RAM mode, then return
        ei
        reti
)";
}

// 128 characters of 10 rows, row r of character c at r x 128 + c.
inline uint8_t char_row(int c, int r) { return uint8_t((c * 37 + r * 11 + 5) ^ (r << 4)); }

inline std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x800, 0);
	for (int r = 0; r < 10; r++)
		for (int c = 0; c < 128; c++)
			rom[size_t(r * 128 + c)] = char_row(c, r);
	return rom;
}

inline uint8_t cell_code(int i) { return uint8_t((i & 0xff) + 0xf0 + (i >> 8)); }
inline bool cell_bright(int i) { return (i & 4) != 0; }

} // namespace osborne1rom
