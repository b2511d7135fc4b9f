// sg1000rom.h - cartridges and an IPL of ours for the SG-1000 family tests
// and the benchmark, for pasmo.
//
// A cartridge starts at 0 with interrupts off and the stack at C3F0, marks
// its status byte at C300 running (80, DE B0 61 behind it: the first KB of
// RAM, mirrored over C000-FFFF), runs its body and stores 0 (passed) there;
// a body that jumps to "fail" stores 1; an interrupt routine of the test's
// may stand at 0038. "graphic1" sets up a Graphic 1
// screen: patterns at 0000 (each byte its low address byte), names at 1800
// (each name its position), colours at 2000 (F4 for every group), sprites at
// 1B00 ended at once, backdrop 4; it leaves the display off. "tone" starts
// PSG tone 0 at a period at full volume.
#pragma once

#include "astrocart.h"

#include <cstdint>
#include <string>

namespace sg1000rom {

const uint16_t kStatus = 0xc300;

// The whole cartridge around the body; the frame interrupt (IM 1, RST 38)
// runs irq, which must fit below 0066 (the NMI, a RETN).
inline std::string cartridge(const std::string &body, const std::string &irq = "\tei\n\treti\n")
{
	return R"(
	org 0
	di
	jp start
	ds 38h - $, 0
)" + irq + R"(
	ds 66h - $, 0
	retn
start:
)" + z80_status_start(kStatus, 0xc3f0) + body + R"(
	xor a
	ld (0c300h), a
done:
	jr done
fail:
	ld a, 1
	ld (0c300h), a
	jr done
)";
}

// TMS9928A register r = v.
inline std::string vdp_reg(int r, int v)
{
	return "\tld a, " + std::to_string(v) + "\n\tout (0bfh), a\n\tld a, " + std::to_string(0x80 | r) +
	       "\n\tout (0bfh), a\n";
}

// Graphic 1 with every table filled; display off.
inline std::string graphic1()
{
	return vdp_reg(0, 0) + vdp_reg(1, 0x80) + vdp_reg(2, 6) + vdp_reg(3, 0x80) + vdp_reg(4, 0) + vdp_reg(5, 0x36) +
	       vdp_reg(6, 7) + vdp_reg(7, 4) + R"(
	xor a
	out (0bfh), a
	ld a, 40h
	out (0bfh), a
	ld bc, 0
g1pat:
	ld a, c
	out (0beh), a
	inc bc
	ld a, b
	cp 08h
	jr nz, g1pat
	xor a
	out (0bfh), a
	ld a, 58h
	out (0bfh), a
	ld bc, 0
g1name:
	ld a, c
	out (0beh), a
	inc bc
	ld a, b
	cp 03h
	jr nz, g1name
	ld a, 0d0h
	out (0beh), a
	xor a
	out (0bfh), a
	ld a, 60h
	out (0bfh), a
	ld b, 32
g1col:
	ld a, 0f4h
	out (0beh), a
	djnz g1col
)";
}

// PSG tone 0 at period n (1-1023), volume 0 (loudest).
inline std::string tone(int n)
{
	return "\tld a, " + std::to_string(0x80 | (n & 15)) + "\n\tout (7fh), a\n\tld a, " + std::to_string(n >> 4) +
	       "\n\tout (7fh), a\n\tld a, 90h\n\tout (7fh), a\n";
}

} // namespace sg1000rom
