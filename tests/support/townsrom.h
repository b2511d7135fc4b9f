// townsrom.h - FM Towns ROM sets of our own: the "user" region with a boot
// image for nasm at 0x238000 (seen at F8000, the reset jump at 0x23FFF0),
// a font ROM of a known pattern (16 x 16 kanji from 0x180000, the 8 x 16
// ANK set at 0x1BD800) and the other ROMs zero, under each record's file
// names and layout.
//
// The boot image sets SS:SP = 0000:7000, DS = ES = 0, writes the status
// byte (0x80 at 0x500 with DE B0 61 behind it: sysrun -status 500), copies
// its RAM part to 0000:1000 and jumps there, so the code may switch the
// F8000 window away. The RAM part is the caller's 16-bit source; it ends
// by writing the status byte (0 passed).
#pragma once

#include "assembler.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

const uint32_t kTownsStatus = 0x500;
const uint32_t kTownsBootSize = 0x8000;

// The font ROM's byte at a "user" offset (0x180000-0x1BFFFF).
inline uint8_t towns_font_byte(uint32_t user_offset)
{
	const uint32_t i = user_offset - 0x180000;
	return uint8_t((i * 7) ^ (i >> 8) ^ 0x5a);
}

// The 32 KB boot image around a RAM part of 16-bit code.
inline std::vector<uint8_t> towns_boot_image(const std::string &ram_part)
{
	const std::string source = std::string(R"(
section boot
start:
	cli
	xor ax, ax
	mov ss, ax
	mov sp, 0x7000
	mov es, ax
	mov byte [es:0x501], 0xde
	mov byte [es:0x502], 0xb0
	mov byte [es:0x503], 0x61
	mov byte [es:0x500], 0x80
	mov ax, 0xf000
	mov ds, ax
	mov si, section.ramcode.start
	mov di, 0x1000
	mov cx, ramcode_end - 0x1000
	cld
	rep movsb
	xor ax, ax
	mov ds, ax
	jmp 0x0000:0x1000
section ramcode follows=boot vstart=0x1000
)") + ram_part + R"(
ramcode_end:
section reset start=0xfff0
	jmp 0xf000:start
)";
	const asm_outcome outcome = asm_assemble(ASM_X86_16, source, 0x8000);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "nasm: %s\n", outcome.message.c_str());
		return {};
	}
	std::vector<uint8_t> image = outcome.program.bytes;
	image.resize(kTownsBootSize, 0xff);
	return image;
}

// Every ROM file of a Towns record around a boot image: the fonts and the
// system ROM ours, the others zeros (the checksum warnings are expected);
// the Car Marty's serial ROM holds machine ID 0x0123.
inline std::map<std::string, std::vector<uint8_t>> towns_rom_files(const char *system,
                                                                  const std::vector<uint8_t> &boot)
{
	std::vector<uint8_t> font(0x40000), sys(0x40000, 0);
	const std::vector<uint8_t> zeros(0x80000, 0);
	for (uint32_t i = 0; i < font.size(); i++)
		font[i] = towns_font_byte(0x180000 + i);
	std::memcpy(sys.data() + 0x38000, boot.data(), std::min<size_t>(boot.size(), kTownsBootSize));
	const std::string name = system;
	if (name == "fmtmarty")
	{
		// mrom.m37: user 0x400000 (0x80000), then 0x080000 (0x100000),
		// 0x180000 (fonts) and 0x200000 (system)
		std::vector<uint8_t> m37(0x200000, 0);
		std::memcpy(m37.data() + 0x180000, font.data(), font.size());
		std::memcpy(m37.data() + 0x1c0000, sys.data(), sys.size());
		return { { "mrom.m36", std::vector<uint8_t>(0x200000, 0) }, { "mrom.m37", m37 } };
	}
	if (name == "carmarty")
	{
		std::vector<uint8_t> serial(32, 0);
		serial[23] = 0x23;
		serial[24] = 0x01;
		return { { "fmt_dos.rom", zeros }, { "fmt_dic.rom", zeros }, { "fmt_fnt.rom", font },
			     { "fmt_sys.rom", sys },   { "mar_ex0.rom", zeros }, { "mar_ex1.rom", zeros },
			     { "mar_ex2.rom", zeros }, { "mar_ex3.rom", zeros }, { "mytowns.rom", serial } };
	}
	const std::string tail = name == "fmtownsa" ? "_a.rom" : ".rom";
	return { { "fmt_dos" + tail, zeros }, { "fmt_f20" + tail, zeros }, { "fmt_dic" + tail, zeros },
		     { "fmt_fnt" + tail, font },  { "fmt_sys" + tail, sys } };
}

// A RAM part that idles with the status byte passed.
inline std::string towns_idle()
{
	return "\tmov byte [0x500], 0\n.idle:\n\thlt\n\tjmp .idle\n";
}

// Switches to protected mode with flat 4 GB code and data segments (the
// stack at 0x7000) and runs the 32-bit code, which must not return; the
// source goes on in 16-bit mode after the descriptor table.
inline std::string towns_flat_32(const std::string &code)
{
	return R"(
	lgdt [gdt_ptr]
	mov eax, cr0
	or al, 1
	mov cr0, eax
	jmp dword 0x08:pm32
	bits 32
pm32:
	mov ax, 0x10
	mov ds, ax
	mov es, ax
	mov ss, ax
	mov esp, 0x7000
)" + code + R"(
	align 8
gdt:
	dq 0
	dq 0x00cf9a000000ffff    ; code, flat, 32-bit
	dq 0x00cf92000000ffff    ; data, flat
gdt_ptr:
	dw gdt_ptr - gdt - 1
	dd gdt
	bits 16
)";
}
