// trs80m2rom.h - a boot ROM of the tests' own for the TRS-80 Model II and
// 16 ("8043216.u11" / "cpu_c8ff.u11"), assembled at 0 with pasmo.
//
// The program sets the stack below TRS80M2_STATUS, writes DE B0 61 and an
// empty text after the status byte, sets the status to 0x80, runs the body,
// sets it to 0 and loops; "failed" sets it to 1 (sysrun -status 7f00).
// Scratch RAM for bodies: 7F10-7FFF. The body may put code and tables of
// its own behind "tables" (the end of the program).
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t TRS80M2_STATUS = 0x7f00;

inline std::string trs80m2_rom_source(const std::string &body, const std::string &tables = "")
{
	return R"(status	equ 07f00h
	di
	ld sp,07effh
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
tables
)" + tables;
}
