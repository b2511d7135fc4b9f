// robotronrom.h - stand-in ROMs of ours for the Robotron machines: Z80
// monitors for the Z1013, Z9001, RT1715 and A5120/A5130 (pasmo), an 8086
// ROM for the A7150 (nasm) and a hand-encoded 8008 program for the K1003.
//
// Each writes DE B0 61 after its status byte, sets the status to 0x80,
// runs its body and sets the status to 0 (sysrun -status ADDR), then loops.
#pragma once

#include "i8008code.h"

#include <cstdint>
#include <string>
#include <vector>

namespace robotronrom {

// The status block and the body's start, for a Z80 program at org with its
// stack at sp.
inline std::string z80_program(uint32_t org, uint32_t status, uint32_t sp, const std::string &body)
{
	return "status\tequ " + std::to_string(status) + "\n\torg " + std::to_string(org) + "\n\tdi\n\tld sp," +
	       std::to_string(sp) + R"(
	ld hl,status+1
	ld (hl),0xde
	inc hl
	ld (hl),0xb0
	inc hl
	ld (hl),0x61
	ld a,0x80
	ld (status),a
)" + body + R"(
	xor a
	ld (status),a
done:	jr done
)";
}

// Fills count cells of the video RAM at 0xEC00 with their index (mod 256).
inline std::string z80_fill_screen(int count)
{
	return "\tld hl,0xec00\n\tld bc," + std::to_string(count) + R"(
	ld e,0
fill:	ld (hl),e
	inc hl
	inc e
	dec bc
	ld a,b
	or c
	jr nz,fill
)";
}

constexpr uint16_t Z1013_STATUS = 0x0100;
constexpr uint16_t Z1013_KEYS = 0x0200;   // 9 columns x port B 00, 10, 11: the low nibble read

// The Z1013 monitor at 0xF000: the screen filled, port B in bit mode (bits
// 0-3 in), then for columns 0-8 and port-B values 00, 10, 11 the nibble
// read stored at Z1013_KEYS + 3 * column + k; the status goes to 0 after
// the first pass and the scan repeats.
inline std::string z1013_monitor_source()
{
	return z80_program(0xf000, Z1013_STATUS, 0xe000, z80_fill_screen(1024) + R"(
	ld a,0xcf
	out (3),a
	ld a,0x0f
	out (3),a
scan:	ld hl,0x0200
	ld c,0
column:	ld a,c
	out (8),a
	ld a,0x00
	call probe
	ld a,0x10
	call probe
	ld a,0x11
	call probe
	inc c
	ld a,c
	cp 9
	jr nz,column
	xor a
	ld (status),a
	jr scan
probe:	out (2),a
	in a,(2)
	and 0x0f
	ld (hl),a
	inc hl
	ret
)");
}

// The Z9001 operating system at 0xF000: its 960 cells filled.
inline std::string z9001_os_source()
{
	return z80_program(0xf000, 0x0100, 0xe000, z80_fill_screen(960));
}

constexpr uint16_t RT1715_STATUS = 0x8000;

// The RT1715 boot ROM: copies itself to the RAM under it, writes 0x55 at
// 0x0600, reads 0x0600 before (to 0x8004) and after (to 0x8005) I/O 0x28.
inline std::string rt1715_boot_source()
{
	return z80_program(0x0000, RT1715_STATUS, 0xf000, R"(
	ld hl,0
	ld de,0
	ld bc,0x800
	ldir
	ld a,0x55
	ld (0x0600),a
	ld a,(0x0600)
	ld (0x8004),a
	out (0x28),a
	ld a,(0x0600)
	ld (0x8005),a
)");
}

// The A5120 and A5130 boot ROMs: a write to the ROM at 0x0010, then its
// byte read back to ram + 4; the status in RAM at ram.
inline std::string a51xx_boot_source(uint32_t ram)
{
	return z80_program(0x0000, ram, 0xf000, "\tld a,0x77\n\tld (0x0010),a\n\tld a,(0x0010)\n\tld (" +
	                                            std::to_string(ram + 4) + "),a\n");
}

constexpr uint32_t A7150_STATUS = 0x10000;

// The A7150 ROM (32 KB at 0xF8000; the reset at FFFF:0000 jumps to its
// start): the status at 1000:0000, then the ROM's first byte copied to
// 1000:0004 from F800:0000.
inline std::string a7150_rom_source()
{
	return R"(	bits 16
	org 0
start:	cli
	mov ax, 0x2000
	mov ss, ax
	mov sp, 0xfff0
	mov ax, 0x1000
	mov ds, ax
	mov byte [1], 0xde
	mov byte [2], 0xb0
	mov byte [3], 0x61
	mov byte [0], 0x80
	mov ax, 0xf800
	mov es, ax
	mov al, [es:0]
	mov [4], al
	mov byte [0], 0
done:	jmp done
	times 0x7ff0-($-$$) db 0
	jmp 0xf800:start
	times 0x8000-($-$$) db 0
)";
}

constexpr uint16_t K1003_STATUS = 0x0800;

// The K1003 program at 0000: latches 3F and 5B shown by a display write
// of 06, then 06 and 4F by 80, then 66 and 6D by 00; the key port read
// to 0804; the status at 0800.
// clang-format off
inline const std::vector<i8008_line> &k1003_program()
{
	static const std::vector<i8008_line> lines = {
		{ { 0x2e, 0x08 }, "lhi 08" },
		{ { 0x36, 0x01 }, "lli 01" },
		{ { 0x3e, 0xde }, "lmi de" },
		{ { 0x30 }, "inl" },
		{ { 0x3e, 0xb0 }, "lmi b0" },
		{ { 0x30 }, "inl" },
		{ { 0x3e, 0x61 }, "lmi 61" },
		{ { 0x36, 0x00 }, "lli 00" },
		{ { 0x3e, 0x80 }, "lmi 80" },
		{ { 0x06, 0x3f }, "lai 3f" },
		{ { 0x61 }, "out 10" },
		{ { 0x06, 0x5b }, "lai 5b" },
		{ { 0x53 }, "out 09" },
		{ { 0x06, 0x06 }, "lai 06" },
		{ { 0x51 }, "out 08" },
		{ { 0x06, 0x4f }, "lai 4f" },
		{ { 0x53 }, "out 09" },
		{ { 0x06, 0x06 }, "lai 06" },
		{ { 0x61 }, "out 10" },
		{ { 0x06, 0x80 }, "lai 80" },
		{ { 0x51 }, "out 08" },
		{ { 0x06, 0x66 }, "lai 66" },
		{ { 0x61 }, "out 10" },
		{ { 0x06, 0x6d }, "lai 6d" },
		{ { 0x53 }, "out 09" },
		{ { 0x06, 0x00 }, "lai 00" },
		{ { 0x51 }, "out 08" },
		{ { 0x06, 0x5a }, "lai 5a" },
		{ { 0x41 }, "inp 00" },
		{ { 0x36, 0x04 }, "lli 04" },
		{ { 0xf8 }, "lma" },
		{ { 0x36, 0x00 }, "lli 00" },
		{ { 0x3e, 0x00 }, "lmi 00" },
		{ { 0x44, 0x35, 0x00 }, "jmp 0035" },   // 0035: itself
	};
	return lines;
}
// clang-format on

// The program's bytes, each instruction checked through the disassembler.
inline std::vector<uint8_t> k1003_bytes()
{
	return i8008_checked_bytes(0, k1003_program());
}

// A font whose glyph rows differ from code to code: row r of code c.
inline uint8_t font_row(int code, int row)
{
	return uint8_t((code * 37 + row * 11 + (code >> 3)) ^ (row << 5));
}

inline std::vector<uint8_t> font(int codes)
{
	std::vector<uint8_t> bytes;
	for (int c = 0; c < codes; c++)
		for (int r = 0; r < 8; r++)
			bytes.push_back(font_row(c, r));
	return bytes;
}

} // namespace robotronrom
