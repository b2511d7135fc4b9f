// apfrom.h - "apf_4000.rom" of the tests' own for the APF M-1000 and the
// Imagination Machine, assembled at test time with crasm.
//
// The ROM is 2 KB at F800-FFFF (it answers at 4000 and E000 with their
// mirrors), reset vector at FFFE. The program writes DE B0 61 and an empty
// text after its status byte APF_STATUS (in RAM), sets the status to 0x80,
// runs the body, then sets it to 0 and loops; "failed" sets it to 1 (sysrun
// -status 100). The body's scratch RAM is 0110-01FF; 0200-03FF is the screen.
#pragma once

#include "status6800.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t APF_STATUS = 0x0100;

inline std::string apf_rom_source(const std::string &body)
{
	return R"(status	equ $0100
pa0	equ $2000
cra0	equ $2001
pb0	equ $2002
crb0	equ $2003
pa1	equ $6000
cra1	equ $6001
pb1	equ $6002
crb1	equ $6003
	* = $f800
start	lds #$01ff
)" + std::string(status6800_signature) + R"(	clr status+4
	ldaa #$80
	staa status
)" + body + R"(
	clr status
pass	bra pass
failed	ldaa #1
	staa status
stay	bra stay
	* = $fffe
	dw start
)";
}

// The assembled source (ASM_6800 at 0xF800) as the 2 KB ROM image.
inline std::vector<uint8_t> apf_rom_image(std::vector<uint8_t> assembled)
{
	assembled.resize(0x800, 0xff);
	return assembled;
}
