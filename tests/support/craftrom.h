// craftrom.h - an AVR program of ours for the Craft board (avra, org 0):
// writes SPCR (0x40, 0, 3), SPSR bit 0, OCR1AL 0x34 then OCR1AH 0x12,
// TIMSK1 0x27, TCCR1A 0xC3 and DDRB 5, reads DDRB into data 0x100, writes
// TCNT1L, sets data 0x101 to 0x5A and loops there.
#pragma once

#include <string>

inline std::string craft_source()
{
	return R"(
start:  ldi r16, 0x40
        sts 0x4c, r16       ; SPCR: SPI on
        ldi r16, 0x00
        sts 0x4c, r16       ; and off
        ldi r16, 0x03
        sts 0x4c, r16       ; f/128
        ldi r16, 0x01
        sts 0x4d, r16       ; SPSR bit 0: halved
        ldi r16, 0x34
        sts 0x88, r16       ; OCR1AL
        ldi r16, 0x12
        sts 0x89, r16       ; OCR1AH
        ldi r16, 0x27
        sts 0x6f, r16       ; TIMSK1
        ldi r16, 0xc3
        sts 0x80, r16       ; TCCR1A
        ldi r16, 0x05
        sts 0x24, r16       ; DDRB
        lds r17, 0x24       ; DDRB is not readable
        sts 0x100, r17
        ldi r16, 0x99
        sts 0x84, r16       ; TCNT1L: not writable
        ldi r16, 0x5a
        sts 0x101, r16
idle:   rjmp idle
)";
}
