// mc1000rom.h - "mc1000.ic17" and "mc1000.ic12" of the tests' own for the
// MC-1000, assembled at test time with pasmo.
//
// The 16 KB ROM is assembled at C000. At reset the Z80 runs its first 8 KB
// copy at 0000: the head reads 0000 into MC1000_HEAD (the copy's first
// byte while the overlay is on) and jumps into C000-FFFF. The program then
// writes DE B0 61 and an empty text after its status byte MC1000_STATUS,
// sets the status to 0x80, runs the body, sets it to 0 and loops; "failed"
// sets it to 1 (sysrun -status 3F00). The body's scratch RAM is 3F10-3FFF;
// the stack is below 3F00. Helpers: "ayw" writes A to AY register E, "ayr"
// reads AY register E into A.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t MC1000_STATUS = 0x3f00;
constexpr uint16_t MC1000_HEAD = 0x3f10;

inline std::string mc1000_rom_source(const std::string &body)
{
	return R"(status	equ 03f00h
	ld a,(0)
	ld (03f10h),a
	jp start
ayw	push af
	ld a,e
	out (020h),a
	pop af
	out (060h),a
	ret
ayr	ld a,e
	out (020h),a
	in a,(040h)
	ret
start	ld sp,03effh
	ld a,0deh
	ld (status+1),a
	ld a,0b0h
	ld (status+2),a
	ld a,061h
	ld (status+3),a
	xor a
	ld (status+4),a
	ld a,080h
	ld (status),a
)" + body + R"(
	xor a
	ld (status),a
pass	jr pass
failed	ld a,1
	ld (status),a
stay	jr stay
)";
}

// The assembled ROM (at C000) as the set's two 8 KB files.
inline std::map<std::string, std::vector<uint8_t>> mc1000_rom_files(std::vector<uint8_t> rom)
{
	rom.resize(0x4000, 0xff);
	return { { "mc1000.ic17", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x2000) },
		     { "mc1000.ic12", std::vector<uint8_t>(rom.begin() + 0x2000, rom.end()) } };
}
