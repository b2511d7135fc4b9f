// saturnrom.h - the Saturn BIOS of ours: a 512 KB stand-in assembled at test
// time (SH-2 code through binutils-sh4-linux-gnu with --isa=sh2, the 68000
// sound program through binutils-m68k-linux-gnu), written under one of the
// records' BIOS file names.
//
// Both SH-2s start at 0x400 from the same image; the slave flag in BCR1
// sends the slave to its own part. The master:
//   - takes interrupt vectors from the requester (ICR VECMD), fills a
//     vector table of 256 entries at 0x06000000 with an RTE handler
//     and points VBR at it (a body installs its own handlers there),
//   - writes 0x80 (running) to the status byte at 0x06000F00 and the
//     signature DE B0 61 after it,
//   - runs the master body, then writes 0 there (label "pass"); a body that
//     branches to "fail" writes 1. Either ends in an idle loop.
// The slave (after the SMPC's Slave ON) takes stack 0x060C0000, the same
// vector table and vector mode, and runs the slave body, then idles. The 68000 program sits at 0x40000 of the image;
// "load_sound" copies it to the sound RAM for Sound ON.
//
// Subroutines for the bodies (bsr/jsr, clobber r0-r3):
//   smpc_cmd    r4 = command: waits for SF clear, sets SF, writes COMREG,
//               waits for SF clear again.
//   load_sound  copies the 68000 program to 0x05A00000.
// Macros (clobbering r0-r3): li reg, value (any 32-bit value); st32/st16/st8
// addr, value; st32x4 addr, value (four words from addr); ld32/ld16/ld8
// reg, addr (zero-extended); result n, reg
// (word n of the results at 0x06000E00); smpc cmd; delay n (loop count);
// sei (SR = 0: every interrupt level taken).
// CD block macros (clobbering r0-r5): cdcmd c1, c2, c3, c4 (the command
// registers, CR4 last); port_to to, count, size (count words, w or l, of
// the data port, one a 32-bit slot from `to`); part_count reg, p (the
// sectors in partition p, asked again while the periodic report replaces
// the answer, CR2 not 0); wait_hirq bit (until HIRQ shows the bit).
// Symbols: SOUND_SIZE (bytes of the 68000 program), STATUS (0x06000F00),
// RESULTS (0x06000E00, 64 words the tests read back).
#pragma once

#include "assembler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t SATURN_BIOS_BYTES = 0x80000;
constexpr uint32_t SATURN_BIOS_SOUND_OFFSET = 0x40000;
constexpr uint32_t SATURN_BIOS_STATUS = 0x06000F00;
constexpr uint32_t SATURN_BIOS_RESULTS = 0x06000E00;

struct saturn_bios_parts
{
	std::string master;  // runs after set-up; falls through to "pass"
	std::string slave;   // runs after Slave ON
	std::string extra;   // handlers, subroutines and data behind the idle loops
	std::string sound;   // the whole 68000 program from 0 (vectors first); empty: an idle loop
};

inline std::string saturn_sound_idle_source()
{
	return R"(
	.org 0
	.long 0x0007FFF0
	.long start68
	.org 0x400
start68:
	bra.s start68
)";
}

inline std::string saturn_bios_source(const saturn_bios_parts &parts, uint32_t sound_size)
{
	return "\t.set SOUND_SIZE, " + std::to_string((sound_size + 3) & ~3u) + "\n" +
	       "\t.set STATUS, 0x06000F00\n\t.set RESULTS, 0x06000E00\n" + R"(
	.macro li reg, value
	mov.l .Lli\@,\reg
	bra .Llj\@
	nop
	.align 2
.Lli\@:	.long \value
.Llj\@:
	.endm
	.macro st32 addr, value
	li r1,\addr
	li r0,\value
	mov.l r0,@r1
	.endm
	.macro st16 addr, value
	li r1,\addr
	li r0,\value
	mov.w r0,@r1
	.endm
	.macro st32x4 addr, value
	li r1,\addr
	li r0,\value
	mov.l r0,@r1
	mov.l r0,@(4,r1)
	mov.l r0,@(8,r1)
	mov.l r0,@(12,r1)
	.endm
	.macro st8 addr, value
	li r1,\addr
	li r0,\value
	mov.b r0,@r1
	.endm
	.macro ld32 reg, addr
	li r1,\addr
	mov.l @r1,\reg
	.endm
	.macro ld16 reg, addr
	li r1,\addr
	mov.w @r1,\reg
	extu.w \reg,\reg
	.endm
	.macro ld8 reg, addr
	li r1,\addr
	mov.b @r1,\reg
	extu.b \reg,\reg
	.endm
	.macro result n, reg
	li r2,RESULTS + 4 * \n
	mov.l \reg,@r2
	.endm
	.macro smpc cmd
	mov #\cmd,r4
	li r3,smpc_cmd
	jsr @r3
	nop
	.endm
	.macro delay n
	li r3,\n
.Ldl\@:	dt r3
	bf .Ldl\@
	.endm
	.macro sei
	mov #0,r0
	ldc r0,sr
	.endm
	.macro cdcmd c1, c2, c3, c4
	st16 0x05890018,\c1
	st16 0x0589001C,\c2
	st16 0x05890020,\c3
	st16 0x05890024,\c4
	.endm
	.macro port_to to, count, size
	li r1,0x05818000
	li r2,\to
	li r3,\count
.Lpt\@:	mov.\size @r1,r0
	mov.\size r0,@r2
	add #4,r2
	dt r3
	bf .Lpt\@
	.endm
	.macro part_count reg, p
.Lpc\@:	cdcmd 0x5100,0,\p << 8,0
	ld16 r5,0x0589001C
	ld16 \reg,0x05890024
	tst r5,r5
	bf .Lpc\@
	.endm
	.macro wait_hirq bit
.Lwh\@:	ld16 r0,0x05890008
	tst #\bit,r0
	bt .Lwh\@
	.endm
	.org 0
	.long start
	.long 0x06100000
	.long start
	.long 0x06100000
	.org 0x400
start:
	mov.l k_bcr1,r0
	mov.l @r0,r0
	mov.l k_8000,r1
	tst r1,r0
	bt master_start
	bra slave_start
	nop
	.align 2
k_bcr1:	.long 0xFFFFFFE0
k_8000:	.long 0x00008000
master_start:
	mov.l k_icr,r1
	mov #1,r0
	mov.w r0,@r1
	mov.l k_vectors,r1
	mov.l k_default,r2
	mov.w k_256,r3
1:	mov.l r2,@r1
	add #4,r1
	dt r3
	bf 1b
	mov.l k_vectors,r1
	ldc r1,vbr
	mov.l k_status,r1
	mov.l k_running,r0
	mov.l r0,@r1
	bra master_body
	nop
k_256:	.word 256
	.align 2
k_vectors:	.long 0x06000000
k_icr:	.long 0xFFFFFEE0
k_default:	.long default_irq
k_status:	.long STATUS
k_running:	.long 0x80DEB061
master_body:
)" + parts.master + R"(
	.align 2
pass:
	mov.l k2_status,r1
	mov #0,r0
	mov.b r0,@r1
	bra idle
	nop
fail:
	mov.l k2_status,r1
	mov #1,r0
	mov.b r0,@r1
idle:
	bra idle
	nop
	.align 2
k2_status:	.long STATUS
default_irq:
	rte
	nop
	.align 2
slave_start:
	mov.l k_slave_sp,r15
	mov.l k_slave_icr,r1
	mov #1,r0
	mov.w r0,@r1
	mov.l k_slave_vbr,r1
	ldc r1,vbr
	bra slave_body
	nop
	.align 2
k_slave_sp:	.long 0x060C0000
k_slave_icr:	.long 0xFFFFFEE0
k_slave_vbr:	.long 0x06000000
slave_body:
)" + parts.slave + R"(
	.align 2
slave_idle:
	bra slave_idle
	nop
	.align 2
smpc_cmd:
	mov.l k_sf,r1
1:	mov.b @r1,r0
	tst #1,r0
	bf 1b
	mov #1,r0
	mov.b r0,@r1
	mov.l k_comreg,r2
	mov.b r4,@r2
2:	mov.b @r1,r0
	tst #1,r0
	bf 2b
	rts
	nop
	.align 2
k_sf:	.long 0x00100063
k_comreg:	.long 0x0010001F
load_sound:
	mov.l k_sound_src,r1
	mov.l k_sound_dst,r2
	mov.l k_sound_size,r3
1:	mov.l @r1+,r0
	mov.l r0,@r2
	add #4,r2
	add #-4,r3
	cmp/pl r3
	bt 1b
	rts
	nop
	.align 2
k_sound_src:	.long 0x00040000
k_sound_dst:	.long 0x05A00000
k_sound_size:	.long SOUND_SIZE
	.align 2
)" + parts.extra + "\n";
}

// The 512 KB image, or empty with the assembler's message in *error.
inline std::vector<uint8_t> saturn_bios_image(const saturn_bios_parts &parts, std::string *error)
{
	const std::string sound = parts.sound.empty() ? saturn_sound_idle_source() : parts.sound;
	const asm_outcome s = asm_assemble(ASM_M68000, sound, 0);
	if (s.status != asm_status::ok)
	{
		*error = std::string("68000 program: ") + asm_tool_name(ASM_M68000) + ": " + s.message;
		return {};
	}
	if (s.program.bytes.size() > SATURN_BIOS_BYTES - SATURN_BIOS_SOUND_OFFSET)
	{
		*error = "68000 program: too long";
		return {};
	}
	const asm_outcome m = asm_assemble(ASM_SH2, saturn_bios_source(parts, uint32_t(s.program.bytes.size())), 0);
	if (m.status != asm_status::ok)
	{
		*error = std::string("SH-2 program: ") + asm_tool_name(ASM_SH2) + ": " + m.message;
		return {};
	}
	if (m.program.bytes.size() > SATURN_BIOS_SOUND_OFFSET)
	{
		*error = "SH-2 program: too long";
		return {};
	}
	std::vector<uint8_t> image(SATURN_BIOS_BYTES, 0);
	std::copy(m.program.bytes.begin(), m.program.bytes.end(), image.begin());
	std::copy(s.program.bytes.begin(), s.program.bytes.end(), image.begin() + SATURN_BIOS_SOUND_OFFSET);
	return image;
}

// A master body alone.
inline std::vector<uint8_t> saturn_bios_image(const std::string &master, std::string *error)
{
	saturn_bios_parts parts;
	parts.master = master;
	return saturn_bios_image(parts, error);
}

// The ROM set of a record: the image under the given BIOS file name.
inline std::map<std::string, std::vector<uint8_t>> saturn_bios_roms(const saturn_bios_parts &parts, std::string *error,
                                                                     const char *file = "sega_101a.bin")
{
	std::vector<uint8_t> image = saturn_bios_image(parts, error);
	if (image.empty())
		return {};
	return { { file, image } };
}
