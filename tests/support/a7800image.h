// a7800image.h - the Atari 7800 BIOS stand-in's source and the "a78"
// header, for the tests and the bench.
//
// The BIOS stand-in (4 KB at 0xF000, stored as "7800.u7") copies a three-
// instruction routine into RAM at 0x2200 that writes 0x06 to 0x0001 (the
// cartridge in, unlocked) and jumps through the cartridge's reset vector.
// Its other bytes are 0xB1, so a test can tell it from the cartridge.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t A7800_BIOS_FILL = 0xb1;

inline const char *const a7800_bios_source = R"(
        .org $f000
reset:  sei
        cld
        ldx #$ff
        txs
        ldx #0
copy:   lda swap,x
        sta $2200,x
        inx
        cpx #swap_end - swap
        bne copy
        jmp $2200
swap:   lda #$06
        sta $01
        jmp ($fffc)
swap_end:
nmi:    rti
        .res $fffa - *, $b1
        .word nmi, reset, nmi
)";

// The 128-byte header: version 1, "ATARI7800", the data size and type.
inline std::string a7800_header(uint32_t size, uint16_t type)
{
	std::string h(128, '\0');
	h[0] = 1;
	h.replace(1, 9, "ATARI7800");
	h.replace(17, 4, "test");
	h[49] = char(size >> 24);
	h[50] = char(size >> 16);
	h[51] = char(size >> 8);
	h[52] = char(size);
	h[53] = char(type >> 8);
	h[54] = char(type);
	return h;
}
