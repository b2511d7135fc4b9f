// hectorrom.h - a ROM of the tests' own for the Hector family and the
// Interact, assembled at test time with pasmo in the 8080 subset so that
// one source runs on the 8080 and the Z80 records.
//
// The program writes DE B0 61 and an empty text after its status byte
// HECTOR_STATUS (RAM 4A00), sets the status to 0x80, runs the body, then
// sets it to 0 and loops reading the keyboard's 3807 (where RESET acts);
// "failed" sets it to 1 (sysrun -status 4A00). Stack below C000; the body's
// scratch RAM is 4A10-4AFF. Its routines:
//   edge    waits for the tape toggle (3000 bit 7) to change; A = ticks of
//           the 64 us counter since the last change
//   rbyte   a byte, LSB first: a period of 12 ticks or more is a 1
//   rblock  leader (64 zeros or more), sync 1, length, bytes to (HL)+,
//           checksum; Z set when the sum matches, HL past the bytes
//   ticks   A = the counter's ticks over a loop of 208 x 24 cycles
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t HECTOR_STATUS = 0x4a00;

inline std::string hector_rom_source(const std::string &body)
{
	return R"(status	equ 4a00h
boots	equ 4a10h
cnt	equ 4a11h
sum	equ 4a12h
	org 0
	ld sp,0bff0h
	ld a,0deh
	ld (status+1),a
	ld a,0b0h
	ld (status+2),a
	ld a,61h
	ld (status+3),a
	xor a
	ld (status+4),a
	ld a,80h
	ld (status),a
	ld a,38h
	ld (3000h),a
	ld de,0
)" + body + R"(
	xor a
	ld (status),a
idle	ld a,(3807h)
	jp idle
failed	ld a,1
	ld (status),a
stay	ld a,(3807h)
	jp stay

edge	ld a,(3000h)
	ld c,a
	and 80h
	cp d
	jp z,edge
	ld d,a
	ld a,c
	and 7fh
	ld c,a
	sub e
	and 7fh
	ld e,c
	ret

rbyte	push hl
	ld l,8
	ld h,0
rb1	call edge
	cp 12
	ccf
	ld a,h
	rra
	ld h,a
	dec l
	jp nz,rb1
	ld a,h
	pop hl
	ret

rblock	ld b,0
rs1	push bc
	call edge
	pop bc
	cp 12
	jp nc,rsone
	inc b
	jp nz,rs1
	dec b
	jp rs1
rsone	ld a,b
	cp 64
	jp c,rblock
	call rbyte
	ld (cnt),a
	xor a
	ld (sum),a
rbl	call rbyte
	ld (hl),a
	inc hl
	ld b,a
	ld a,(sum)
	add a,b
	ld (sum),a
	ld a,(cnt)
	dec a
	ld (cnt),a
	jp nz,rbl
	call rbyte
	ld b,a
	ld a,(sum)
	cp b
	ret

now	ld a,(3000h)
	and 7fh
	ret

ticks	call now
	ld e,a
	ld bc,208
tk1	dec bc
	ld a,b
	or c
	jp nz,tk1
	call now
	sub e
	and 7fh
	ret
)";
}

// The ROM file of each record (the set's first file).
inline const char *hector_rom_name(const std::string &system)
{
	static const std::map<std::string, const char *> names = {
		{ "hec2hrp", "hector2hrp.rom" }, { "victor", "victor.rom" },      { "hec2hr", "2hr.bin" },
		{ "hec2hrx", "hector2hrx.rom" }, { "hec2mx80", "mx80c_page0.rom" }, { "hec2mx40", "mx40c_page0.rom" },
		{ "interact", "interact.rom" },  { "hector1", "hector1.rom" }
	};
	return names.at(system);
}

// The ROM of the body, or empty when pasmo fails.
inline std::vector<uint8_t> hector_rom(const std::string &body)
{
	const asm_outcome outcome = asm_assemble(ASM_8080, hector_rom_source(body), 0);
	return outcome.status == asm_status::ok ? outcome.program.bytes : std::vector<uint8_t>();
}
