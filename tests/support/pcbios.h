// pcbios.h - BIOS stand-ins of ours for the PC family, for nasm: 16-bit
// code at F000:E000 (8 KB, the reset jump at FFFF:0000), under the file
// names of each system's default BIOS, and a font of our own under
// "5788005.u33".
//
// Every stand-in starts the same way: the stack at 0000:7000, DS = ES = 0,
// the status block at 0000:0500 set to running (0x80, DE B0 61 behind it:
// sysrun -status 500), the 8259 initialised (edge, single, vectors from 8,
// all masked) and the 8255 set to A and C in, B out. Then the body runs; it
// ends at "pass" (status 0) or "fail" (status 1), or loops on its own.
#pragma once

#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint32_t kPcStatus = 0x500;

inline std::string pc_bios_source(const std::string &body)
{
	return R"(
start:
	cli
	cld
	xor ax, ax
	mov ss, ax
	mov sp, 0x7000
	mov ds, ax
	mov es, ax
	mov byte [0x500], 0x80
	mov byte [0x501], 0xde
	mov byte [0x502], 0xb0
	mov byte [0x503], 0x61
	mov al, 0x13
	out 0x20, al
	mov al, 0x08
	out 0x21, al
	mov al, 0x01
	out 0x21, al
	mov al, 0xff
	out 0x21, al
	mov al, 0x99
	out 0x63, al
)" + body + R"(
pass:
	mov byte [0x500], 0
	jmp $
fail:
	mov byte [0x500], 1
	jmp $
	times 0x1ff0-($-$$) db 0xff
	jmp 0xf000:start
	times 0x2000-($-$$) db 0xff
)";
}

// The 8 KB image of a body.
inline std::vector<uint8_t> pc_bios(const std::string &body)
{
	return sys_assemble(ASM_X86_16, pc_bios_source(body), 0xe000);
}

// A font of our own: no two glyph rows alike in the first 256 glyphs.
inline std::vector<uint8_t> pc_test_font(size_t length = 0x2000)
{
	std::vector<uint8_t> font(length);
	for (size_t i = 0; i < length; i++)
		font[i] = uint8_t((i * 0x9d) ^ (i >> 3) ^ 0x5a);
	return font;
}

// The ROM files of a system with the BIOS image at F000:E000, the font
// and the other files left to zeros.
inline std::map<std::string, std::vector<uint8_t>> pc_rom_files(const std::string &system,
                                                                 const std::vector<uint8_t> &bios)
{
	std::map<std::string, std::vector<uint8_t>> files = { { "5788005.u33", pc_test_font() } };
	if (system == "ibm5160")
	{
		// the second 32 KB half of the default BIOS, F8000-FFFFF
		std::vector<uint8_t> half(0x8000, 0xff);
		for (size_t i = 0; i < bios.size() && i < 0x2000; i++)
			half[0x6000 + i] = bios[i];
		files["62x0890.u18"] = half;
	}
	else if (system == "ibm5150")
		files["1501476.u33"] = bios;
	else
		files["pcxt.rom"] = bios;
	return files;
}

// A machine of the system booted on the body's BIOS.
inline sys_setup pc_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = pc_rom_files(system, pc_bios(body));
	return how;
}
