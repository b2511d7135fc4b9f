// md32ximage.h - the 32X of ours: stand-in boot ROMs and a cartridge that
// runs the 68000 and both SH-2s (SH-2 code through binutils-sh4-linux-gnu).
//
// "32x_g_bios.bin" is the cartridge's own vector table (256 bytes): the
// 68000 starts from the cartridge, copies a two-instruction trampoline to
// work RAM, enables the adapter (releasing the SH-2s) from there and goes on
// at the cartridge's 880000h window.
//
// The master ("32x_m_bios.bin", 2 KB) enables its V and command interrupts,
// draws the frame buffer it can reach in direct colour - every line table
// entry 100h; pixels 0-159 0x801F (red, in front), the rest 0 - shows it
// by a frame select, sets display mode 2 and writes comms word 0 = 1111h.
// Its command interrupt writes comms 2 = 3333h, its V interrupt counts in
// comms 3; both clear themselves. The slave ("32x_s_bios.bin", 1 KB)
// writes comms 1 = 2222h and enables nothing; its command interrupt would
// write comms 5.
//
// No test harness here (the bench builds the same machine).
#pragma once

#include "assembler.h"
#include "mdimage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline const char *md32x_master_source()
{
	return R"(
	.org 0
	.long start
	.long 0x06040000
	.org 0x110
	.long cmd_irq
	.org 0x118
	.long vint_irq
	.org 0x200
start:
	mov.l regs,r8
	mov.l sysregs,r9
	mov.l comms,r11
	mov.l fb,r10
	mov #0x0a,r0             ! V and command interrupts on
	mov.w r0,@r8
	mov #0,r1
	mov.w k100,r2
	mov.w k224,r3
table:
	mov r1,r4
	shll r4
	add r10,r4
	mov.w r2,@r4
	add #1,r1
	cmp/hs r3,r1
	bf table
	mov.l pixels,r4
	mov.w red,r2
	mov.w k160,r5
row:
	mov.w r2,@r4
	add #2,r4
	dt r5
	bf row
	mov #1,r0                ! show what was drawn
	mov.w r0,@(10,r9)
	mov #2,r0                ! direct colour
	mov.w r0,@r9
	mov.w k1111,r0
	mov.w r0,@r11
	mov #0,r0
	ldc r0,sr
idle:
	bra idle
	nop
cmd_irq:
	mov.w k3333,r0
	mov.w r0,@(4,r11)
	mov #0,r0
	mov.w r0,@(0x1a,r8)
	rte
	nop
vint_irq:
	mov.w @(6,r11),r0
	add #1,r0
	mov.w r0,@(6,r11)
	mov #0,r0
	mov.w r0,@(0x16,r8)
	rte
	nop
	.align 2
k100:	.word 0x100
k224:	.word 224
k160:	.word 160
red:	.word 0x801f
k1111:	.word 0x1111
k3333:	.word 0x3333
	.align 4
regs:	.long 0x4000
sysregs:	.long 0x4100
comms:	.long 0x4020
fb:	.long 0x04000000
pixels:	.long 0x04000200
)";
}

inline const char *md32x_slave_source()
{
	return R"(
	.org 0
	.long start
	.long 0x0603f000
	.org 0x110
	.long cmd_irq
	.org 0x200
start:
	mov.l comms,r11
	mov.w k2222,r0
	mov.w r0,@(2,r11)
	mov #0,r0
	ldc r0,sr
idle:
	bra idle
	nop
cmd_irq:
	mov.w kbad,r0
	mov.w r0,@(10,r11)
	rte
	nop
	.align 2
k2222:	.word 0x2222
kbad:	.word 0x0bad
	.align 4
comms:	.long 0x4020
)";
}

// The 68000 side: prelude for the adapter, then the body at `adapter_on`
// (running from 880000h on; interrupts stay masked).
inline std::string md32x_68k_source(const std::string &body)
{
	return R"(
start:
	md_running
	lea tramp,%a0
	lea 0xffff8000,%a1
	move.w #(tramp_end - tramp) / 2 - 1,%d0
0:	move.w (%a0)+,(%a1)+
	dbra %d0,0b
	lea 0x880000 + adapter_on,%a0
	jmp 0xffff8000
tramp:
	move.w #3,0xa15100           | adapter on, SH-2s out of reset
	jmp (%a0)
tramp_end:
adapter_on:
)" + body;
}

// The cartridge and the three stand-in boot ROMs by file name; no cartridge
// and the message in *error when anything does not assemble.
inline std::vector<uint8_t> md32x_image(const std::string &body, std::map<std::string, std::vector<uint8_t>> *roms,
                                        std::string *error)
{
	std::vector<uint8_t> cart = md_cart_image(md32x_68k_source(body), "", error);
	if (cart.empty())
		return {};
	const struct
	{
		const char *file, *source;
		size_t size;
	} sh2[] = { { "32x_m_bios.bin", md32x_master_source(), 0x800 }, { "32x_s_bios.bin", md32x_slave_source(), 0x400 } };
	for (const auto &rom : sh2)
	{
		const asm_outcome o = asm_assemble(ASM_SH2, rom.source, 0);
		if (o.status != asm_status::ok || o.program.bytes.size() > rom.size)
		{
			*error = std::string(rom.file) + ": " + asm_tool_name(ASM_SH2) + ": " + o.message;
			return {};
		}
		std::vector<uint8_t> bytes = o.program.bytes;
		bytes.resize(rom.size, 0);
		(*roms)[rom.file] = bytes;
	}
	(*roms)["32x_g_bios.bin"] = std::vector<uint8_t>(cart.begin(), cart.begin() + 0x100);
	return cart;
}
