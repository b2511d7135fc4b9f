// mdimage.h - Mega Drive cartridge images of ours: a 68000 program assembled with GNU
// as (m68k, -m68000) behind a vector table and the "SEGA" header, with an
// optional Z80 program assembled by pasmo and carried as data.
//
// The image: vectors at 0 (stack FFFE00h, reset at `start`; level 4 at
// `hint` and level 6 at `vint` when the program defines them, else at an
// RTE), the header at 100h ("SEGA MEGA DRIVE ", names, ROM and RAM ranges,
// "JUE" region; no backup RAM), the program from 200h. The Z80 program, if
// any, sits at `z80_code` .. `z80_code_end` in the image.
//
// Macros the program may use:
//   md_running      status block at FFFF00h: 80h, DE B0 61 (sysrun -status ffff00)
//   md_pass         status 0, then spins
//   md_fail n       status n (1-7Fh), then spins
//   md_load_z80     takes the Z80's bus, copies the Z80 program to A00000h,
//                   gives the bus back and lets the Z80 run from 0
//   md_vdp_reg r, v writes video register r with v through the control port
//
// No test harness here (the benches build the same cartridges); the tests
// include mdrom.h.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Status block address (work RAM): the byte, then DE B0 61.
constexpr uint32_t kMdStatus = 0xffff00;

inline std::string md_68k_prelude(const std::string &body)
{
	const bool has_hint = body.find("\nhint:") != std::string::npos;
	const bool has_vint = body.find("\nvint:") != std::string::npos;
	std::string s = R"(
	.macro md_running
	move.l #0x80deb061,0xffff00
	.endm
	.macro md_pass
	move.b #0,0xffff00
0:	bra.s 0b
	.endm
	.macro md_fail n
	move.b #\n,0xffff00
0:	bra.s 0b
	.endm
	.macro md_vdp_reg r, v
	move.w #(0x8000 + ((\r) << 8) + (\v)),0xc00004
	.endm
	.macro md_load_z80
	move.w #0x0100,0xa11100
	move.w #0x0100,0xa11200
	lea z80_code,%a0
	lea 0xa00000,%a1
	move.w #(z80_code_end - z80_code - 1),%d0
0:	move.b (%a0)+,(%a1)+
	dbra %d0,0b
	move.w #0x0000,0xa11200
	move.w #0x0000,0xa11100
	move.w #0x0100,0xa11200
	.endm

	.org 0
	.long 0x00fffe00
	.long start
	.rept 26
	.long md_rte
	.endr
)";
	s += std::string("\t.long ") + (has_hint ? "hint" : "md_rte") + "\n";
	s += "\t.long md_rte\n";
	s += std::string("\t.long ") + (has_vint ? "vint" : "md_rte") + "\n";
	s += R"(
	.rept 33
	.long md_rte
	.endr
	.org 0x100
	.ascii "SEGA MEGA DRIVE "
	.ascii "(C)DRUX 2026.DEC"
	.ascii "DRUX TEST CARTRIDGE                             "
	.ascii "DRUX TEST CARTRIDGE                             "
	.ascii "GM 00000000-00"
	.word 0
	.ascii "J               "
	.long 0x00000000, 0x0003ffff
	.long 0x00ff0000, 0x00ffffff
	.ascii "            "
	.ascii "            "
	.ascii "                                        "
	.ascii "JUE             "
	.org 0x200
md_rte:
	rte
)";
	return s;
}

// The Z80 program's bytes as the 68000 image's data.
inline std::string md_z80_block(const std::vector<uint8_t> &z80)
{
	std::string s = "\t.even\nz80_code:\n";
	for (size_t i = 0; i < z80.size(); i++)
	{
		char byte[8];
		std::snprintf(byte, sizeof byte, "0x%02x", z80[i]);
		s += (i % 16 == 0 ? "\t.byte " : ",") + std::string(byte);
		if (i % 16 == 15 || i + 1 == z80.size())
			s += "\n";
	}
	if (z80.empty())
		s += "\t.byte 0\n";
	return s + "z80_code_end:\n\t.even\n";
}

// The cartridge image of the 68000 program (and the Z80 program), padded to
// 256 KB, with the 68000 program's labels in *labels when given; no bytes
// and the assembler's message in *error when either does not assemble.
inline std::vector<uint8_t> md_cart_image(const std::string &m68k, const std::string &z80, std::string *error,
                                          asm_program *labels = nullptr)
{
	std::vector<uint8_t> z80_bytes;
	if (!z80.empty())
	{
		const asm_outcome z = asm_assemble(ASM_Z80, z80, 0);
		if (z.status != asm_status::ok)
		{
			*error = std::string(asm_tool_name(ASM_Z80)) + ": " + z.message;
			return {};
		}
		z80_bytes = z.program.bytes;
	}
	const asm_outcome m = asm_assemble(ASM_M68000, md_68k_prelude(m68k) + m68k + "\n" + md_z80_block(z80_bytes), 0);
	if (m.status != asm_status::ok)
	{
		*error = std::string(asm_tool_name(ASM_M68000)) + ": " + m.message;
		return {};
	}
	std::vector<uint8_t> image = m.program.bytes;
	if (image.size() < 0x40000)
		image.resize(0x40000, 0xff);
	if (labels != nullptr)
		*labels = m.program;
	return image;
}
