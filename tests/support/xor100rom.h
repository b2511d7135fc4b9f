// xor100rom.h - a boot ROM of ours for the XOR S-100-12 (Z80, pasmo).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <vector>

// At reset the EPROM is everywhere: the first jump lands in its copy at
// 0xF800. It leaves the EPROM at 0xF800 only, programs the COM8116 from the
// switches and port B's 8251, prints a greeting, reads the sector whose
// number lies at 0xFFF0 (into 0x8000, through the wait port), and then
// prints a dot every 256 turns of its idle loop, flipping between RAM banks
// 0 and 1 as it does, and echoes what it receives (storing it at 0x7FF0).
inline const char *const xor100_rom_source = R"(
        org 0f800h
        jp start
start:  in a,(0ah)
        ld sp,0f000h
        in a,(0bh)
        out (0bh),a
        ld a,4eh
        out (03h),a
        ld a,37h
        out (03h),a
        ld hl,msg
print:  ld a,(hl)
        or a
        jr z,disk
pw:     in a,(03h)
        and 1
        jr z,pw
        ld a,(hl)
        out (02h),a
        inc hl
        jr print
disk:   ld a,1
        out (0fch),a
        ld a,2
        out (0fdh),a
        xor a
        out (0f9h),a
        ld a,(0fff0h)
        out (0fah),a
        ld hl,8000h
        ld a,80h
        out (0f8h),a
rd:     in a,(0fch)
        or a
        jp p,done
        in a,(0fbh)
        ld (hl),a
        inc hl
        jr rd
done:   in a,(0f8h)
        ld (7ffeh),a
        ld (7ffch),hl
        ld a,0a5h
        ld (7fffh),a
        ld de,0
idle:   inc de
        ld a,e
        or a
        jr nz,poll
        ld a,d
        and 1
        out (08h),a
tw:     in a,(03h)
        and 1
        jr z,tw
        ld a,'.'
        out (02h),a
poll:   in a,(03h)
        and 2
        jr z,idle
        in a,(02h)
        ld (7ff0h),a
        ld b,a
ew:     in a,(03h)
        and 1
        jr z,ew
        ld a,b
        out (02h),a
        jr idle
msg:    db "XOR READY",13,10,0
        org 0fff0h
        db 0c1h
)";

// The 2 KB EPROM image, the sector to read at 0xFFF0; empty when the
// assembler fails.
inline std::vector<uint8_t> xor100_rom_image(uint8_t sector = 0xc1)
{
	const asm_outcome outcome = asm_assemble(ASM_Z80, xor100_rom_source, 0xf800);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> rom = outcome.program.bytes;
	rom.resize(0x800, 0xff);
	rom[0x7f0] = sector;
	return rom;
}
