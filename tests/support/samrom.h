// samrom.h - the SAM Coupe stand-in ROM of the tests, sysrun runs and the
// bench, for pasmo: ROM 0 at 0000 after reset, RAM page 1 at 8000.
//
// It sets the status block at 8000 to running (80, DE B0 61), the border to
// CLUT entry 2 and CLUT entry i to (5 + 9i) AND 7F; fills the screens of
// the four modes (fill_byte gives each byte); programs SAA1099 channel 0 to
// a tone of (15625 << 5) / (511 - 11) = 1000 Hz; writes sector 2 of track 0,
// side 1 of drive 1 through the WD1772 (byte i = 3 + 7i), keeping the final
// status at 8008. Then, on interrupts, the frame interrupt starts mode 1 and
// line interrupts switch to modes 2, 3 and 4 before display lines 48, 96
// and 144; after 8 frames the status is 0 (1 when the sector was not all
// written or the controller reported an error).
#pragma once

#include <cstdint>
#include <string>

namespace samrom {

const uint16_t kStatus = 0x8000;
const uint16_t kFdcStatus = 0x8008;

// RAM page and vmpr of each mode's screen.
const int kModePage[4] = { 4, 6, 8, 10 };
const uint8_t kModeVmpr[4] = { 0x04, 0x26, 0x48, 0x6a };

inline uint8_t clut_entry(int i)
{
	return uint8_t((5 + 9 * i) & 0x7f);
}

// The byte the ROM leaves at offset o of mode (0-3)'s screen, from the
// address it was written through (8000 + o): l and h its two bytes.
inline uint8_t fill_byte(int mode, uint32_t o)
{
	const uint8_t l = uint8_t(o), h = uint8_t(0x80 + (o >> 8));
	switch (mode)
	{
		case 0: return o < 0x1800 ? uint8_t(l ^ h) : l;
		case 1: return o < 0x2000 ? uint8_t(l + h) : uint8_t((l << 1) | (l >> 7));
		case 2: return uint8_t(((h >> 1) | (h << 7)) ^ l);
		default: return uint8_t(l - h);
	}
}

// The sector the ROM writes: byte i.
inline uint8_t sector_byte(int i)
{
	return uint8_t(3 + 7 * i);
}

inline std::string source()
{
	return R"(
STATUS  equ 8000h
FDCSTAT equ 8008h
FRAMES  equ 8009h
BAND    equ 800Ah
NEXTV   equ 800Bh

        org 0
        di
        jp start
        ds 38h - $, 0
        ; IM 1: the next band's vmpr goes out first, while the beam is
        ; still in the blanking before the band's first line
        push af
        ld a, (NEXTV)
        out (0FCh), a
        jp isr
        ds 66h - $, 0
        retn

start:  ld sp, 0BF00h
        ld hl, running
        ld de, STATUS
        ld bc, 5
        ldir
        xor a
        ld (FRAMES), a
        ld (BAND), a
        ld a, 02h
        out (0FEh), a
        ; the CLUT, entry by the high byte of the port
        ld bc, 00F8h
        ld a, 5
clut:   out (c), a
        add a, 9
        and 7Fh
        inc b
        bit 4, b
        jr z, clut

        ; mode 1 on page 4: pixels l xor h, attributes l
        ld a, 4
        out (0FBh), a
        ld hl, 8000h
m1pix:  ld a, l
        xor h
        ld (hl), a
        inc hl
        ld a, h
        cp 98h
        jr nz, m1pix
m1att:  ld (hl), l
        inc hl
        ld a, h
        cp 9Bh
        jr nz, m1att
        ; mode 2 on page 6: pixels l + h, attributes l rotated left
        ld a, 6
        out (0FBh), a
        ld hl, 8000h
m2pix:  ld a, l
        add a, h
        ld (hl), a
        inc hl
        ld a, h
        cp 0A0h
        jr nz, m2pix
m2att:  ld a, l
        rlca
        ld (hl), a
        inc hl
        ld a, h
        cp 0B8h
        jr nz, m2att
        ; mode 3 on pages 8-9: h rotated right, xor l
        ld a, 8
        out (0FBh), a
        ld hl, 8000h
m3:     ld a, h
        rrca
        xor l
        ld (hl), a
        inc hl
        ld a, h
        cp 0E0h
        jr nz, m3
        ; mode 4 on pages 10-11: l - h
        ld a, 10
        out (0FBh), a
        ld hl, 8000h
m4:     ld a, l
        sub h
        ld (hl), a
        inc hl
        ld a, h
        cp 0E0h
        jr nz, m4
        ld a, 1
        out (0FBh), a

        ; SAA1099 channel 0: full amplitude, frequency 11, octave 5
        ld de, 00FFh
        call saa
        ld de, 080Bh
        call saa
        ld de, 1005h
        call saa
        ld de, 1401h
        call saa
        ld de, 1500h
        call saa
        ld de, 1C01h
        call saa

        ; drive 1, side 1: restore, then write sector 2 (no spin-up)
        ld a, 08h
        out (0E4h), a
rest:   in a, (0E4h)
        bit 0, a
        jr nz, rest
        ld a, 2
        out (0E6h), a
        ld a, 0A8h
        out (0E4h), a
        ld de, 512
        ld c, 3
wloop:  in a, (0E4h)
        bit 1, a
        jr nz, wbyte
        bit 0, a
        jr nz, wloop
        jr wdone
wbyte:  ld a, c
        out (0E7h), a
        add a, 7
        ld c, a
        dec de
        ld a, d
        or e
        jr nz, wloop
wdone:  in a, (0E4h)
        bit 0, a
        jr nz, wdone
        ld (FDCSTAT), a
        and 5Ch
        or d
        or e
        jr z, bands
        ld a, 1
        ld (STATUS), a

bands:  ld a, (vmprs + 1)
        ld (NEXTV), a
        ld a, (lines)
        out (0F9h), a
        ld a, (vmprs)
        out (0FCh), a
        im 1
        ei
main:   halt
        ld a, (FRAMES)
        cp 8
        jr c, main
        ld a, (STATUS)
        cp 80h
        jr nz, main
        xor a
        ld (STATUS), a
        jr main

        ; register d, value e
saa:    push bc
        ld bc, 01FFh
        out (c), d
        ld b, 0
        out (c), e
        pop bc
        ret

        ; the frame interrupt starts band 0, a line interrupt the next band
isr:    push hl
        in a, (0F9h)
        ld hl, BAND
        bit 3, a
        jr nz, isline
        ld (hl), 0
        ld a, (vmprs)
        out (0FCh), a
        ld a, (FRAMES)
        inc a
        ld (FRAMES), a
        jr isset
isline: inc (hl)
isset:  ld a, (hl)
        ld hl, vmprs + 1
        add a, l
        ld l, a
        ld a, (hl)
        ld (NEXTV), a
        ld a, l
        add a, 4
        ld l, a
        ld a, (hl)
        out (0F9h), a
        ; the interrupt stays up for 20 us
iwait:  in a, (0F9h)
        and 1Fh
        cp 1Fh
        jr nz, iwait
        pop hl
        pop af
        ei
        reti

        ds 3F00h - $, 0
vmprs:  db 04h, 26h, 48h, 6Ah, 6Ah
lines:  db 48, 96, 144, 0FFh
running: db 80h, 0DEh, 0B0h, 61h, 0
        ds 8000h - $, 0
)";
}

} // namespace samrom
