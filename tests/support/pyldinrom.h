// pyldinrom.h - the stand-in BIOS of the Pyldin-601 tests and bench (crasm,
// 4 KB at F000) and the character and keyboard ROMs the tests write.
//
// With interrupts masked, the BIOS programs the CRTC for 80 x 25 cells of 8
// lines at 50 Hz (cursor at cell 85, lines 0-7), writes the text RAM
// F000-FFFF (through the RAM under the BIOS) with i AND FF and the
// graphics RAM 0000-3FFF with (a AND FF) + (a >> 8), puts A5 at RAM-disk
// byte 7FFFF and 5A at 00000 through the data port (the address wraps), and
// sets kPhase to 1. Then it loops: the key check into kCheck, the key code
// into kCode; when kGo is 1 it turns on the graphics mode (bit 5) and sets
// kPhase to 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pyldinrom {

const uint16_t kPhase = 0x8000;
const uint16_t kGo = 0x8001;
const uint16_t kCheck = 0x8002;
const uint16_t kCode = 0x8003;
const int kCursor = 85;

inline uint8_t font_byte(int i) { return uint8_t(i * 7 + (i >> 8) * 0x31 + 0x1d); }
inline uint8_t keyboard_byte(int a) { return uint8_t(a * 5 + 1); }
inline uint8_t graphics_byte(int a) { return uint8_t((a & 0xff) + (a >> 8)); }

inline std::vector<uint8_t> font(size_t size)
{
	std::vector<uint8_t> bytes(size);
	for (size_t i = 0; i < size; i++)
		bytes[i] = font_byte(int(i));
	return bytes;
}

inline std::vector<uint8_t> keyboard_rom()
{
	std::vector<uint8_t> bytes(0x800);
	for (int a = 0; a < 0x800; a++)
		bytes[size_t(a)] = keyboard_byte(a);
	return bytes;
}

inline std::string bios_source()
{
	return R"(phase	equ $8000
go	equ $8001
check	equ $8002
kcode	equ $8003
temp	equ $8010
	* = $f000
start	sei
	lds #$8fff
	ldx #crtc
	clrb
crtcl	stab $e600
	ldaa 0,x
	staa $e601
	inx
	incb
	cmpb #16
	bne crtcl
	clr $e629
	clr phase
	clr go
	ldx #$f000
text	stx temp
	ldaa temp+1
	staa 0,x
	inx
	bne text
	ldx #$0000
gfx	stx temp
	ldaa temp+1
	adda temp
	staa 0,x
	inx
	cpx #$4000
	bne gfx
	ldaa #$0f
	staa $e680
	ldaa #$ff
	staa $e681
	staa $e682
	ldaa #$a5
	staa $e683
	ldaa #$5a
	staa $e683
	ldaa #1
	staa phase
loop	ldaa $e62a
	staa check
	ldaa $e628
	staa kcode
	ldaa go
	cmpa #1
	bne loop
	ldaa #$20
	staa $e629
	ldaa #2
	staa phase
idle	ldaa $e62a
	staa check
	ldaa $e628
	staa kcode
	bra idle
crtc	db 127, 80, 96, $0f, 38, 0, 25, 30, 0, 7, $00, 7, 0, 0, 0, 85
	* = $fff8
	dw start
	dw start
	dw start
	dw start
)";
}

} // namespace pyldinrom
