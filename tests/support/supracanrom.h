// supracanrom.h - Super A'Can cartridges of ours, 68000 code assembled with
// GNU as at 0: the vectors (stack at the top of work RAM, level 7 counting
// its interrupts), then the test's code from 0x400.
//
// The runners' status block is at the start of work RAM (sysrun -status
// fc0000): 0x80 with DE B0 61 behind it while running, 0 when done.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <string>
#include <vector>

const uint32_t kSupracanStatus = 0xfc0000;
const uint32_t kSupracanIrqs = 0xfc0f00;   // long: level-7 interrupts taken

inline std::string supracan_source(const std::string &body)
{
	return R"(
	.org 0
	.long 0x00fcfff0
	.long start
	.org 0x7c
	.long level7
	.org 0x400
level7:
	addq.l #1,0xfc0f00
	rte
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,0xfc0000
	clr.l 0xfc0f00
)" + body + R"(
	clr.b 0xfc0000
idle:
	bra.s idle
)";
}

// The cartridge of the body; empty when as fails.
inline std::vector<uint8_t> supracan_cart(const std::string &body, std::string *error = nullptr)
{
	const asm_outcome outcome = asm_assemble(ASM_M68000, supracan_source(body), 0);
	if (outcome.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = outcome.message;
		return {};
	}
	return outcome.program.bytes;
}

// Sets the palette entries 0-4 (black, red, green, blue, white) and 17
// (white), and writes the 4-bpp tiles 1 (pen 1), 2 (pen 2) and 3 (pen 3
// in the first pixel of each row) to character RAM by a word DMA.
inline std::string supracan_scene_setup()
{
	return R"(
	lea 0xf00200,%a0
	move.w #0x0000,(%a0)+
	move.w #0x001f,(%a0)+
	move.w #0x03e0,(%a0)+
	move.w #0x7c00,(%a0)+
	move.w #0x7fff,(%a0)+
	move.w #0x7fff,0xf00222
	lea 0xfc1000,%a0
	moveq #15,%d0
t1:	move.w #0x1111,(%a0)+
	dbra %d0,t1
	moveq #15,%d0
t2:	move.w #0x2222,(%a0)+
	dbra %d0,t2
	moveq #7,%d0
t3:	move.w #0x3000,(%a0)+
	clr.w (%a0)+
	dbra %d0,t3
	move.w #0x00fc,0xe90020
	move.w #0x1000,0xe90022
	move.w #0x00f4,0xe90024
	move.w #0x0020,0xe90026
	move.w #47,0xe90028
	move.w #0x9000,0xe9002a
)";
}
