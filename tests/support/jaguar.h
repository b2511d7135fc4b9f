// jaguar.h - the Jaguar tests' programs: a boot-ROM stand-in "jagboot.rom"
// (68000 code at E00000 that starts a GPU program of ours and then the
// cartridge at the address in 800404), ".rom" cartridges and quickloads.
//
// The status byte (sysrun -status 800): 80h with DE B0 61 behind it while
// running, 0 when the program passed. The GPU program writes 600D600D at
// kJagGpuMark.
#pragma once

#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

const uint32_t kJagStatus = 0x800;
const uint32_t kJagGpuMark = 0x808;

// The GPU's program, hand-encoded: movei #$600D600D,r1; movei #$808,r2;
// store r1,(r2); jr self; nop.
inline const std::vector<uint16_t> jag_gpu_program = {
	0x9801, 0x600d, 0x600d, 0x9802, 0x0808, 0x0000, 0xbc41, 0xd7e0, 0xe400, 0xe400,
};

inline std::string jag_gpu_words()
{
	std::string text = "\t.word ";
	for (size_t i = 0; i < jag_gpu_program.size(); i++)
		text += (i ? "," : "") + std::to_string(jag_gpu_program[i]);
	return text + "\n";
}

inline std::string jag_boot_source()
{
	return R"(
	.long 0x001ff000
	.long start
	.org 0x400
start:
	move.w #0x2700,%sr
	lea 0x1ff000,%sp
	move.l #0x80deb061,0x800
	lea gpu_code,%a0
	lea 0xf03000,%a1
	move.w #(gpu_end-gpu_code)/2-1,%d0
1:	move.w (%a0)+,(%a1)+
	dbra %d0,1b
	move.l #0xf03000,0xf02110
	move.l #1,0xf02114
	move.l 0x800404,%d0
	beq.s idle
	move.l %d0,%a0
	jmp (%a0)
idle:
	bra.s idle
	.align 4
gpu_code:
)" + jag_gpu_words() + R"(gpu_end:
)";
}

inline std::vector<uint8_t> jag_boot_rom()
{
	return sys_assemble(ASM_M68000, jag_boot_source(), 0xe00000);
}

// A ".rom" cartridge: the code assembled at 802000 (where the slot loads it).
inline std::string jag_rom_cart(const std::string &source)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_M68000, source, 0x802000);
	return std::string(code.begin(), code.end());
}

// A program's end: the status byte to 0 (passed) with its signature, then idle.
inline const char *const jag_pass = "\tmove.l #0x00deb061,0x800\n9:\tbra.s 9b\n";

// The boot ROM and the media of a setup.
inline sys_setup jag_setup(const std::string &slot = "", const std::string &file = "", const std::string &bytes = "")
{
	sys_setup how;
	how.roms = { { "jagboot.rom", jag_boot_rom() } };
	if (!slot.empty())
		how.media = { { slot, file, bytes } };
	return how;
}

// A 0x601B quickload header (36 bytes) for code that starts at start.
inline std::string jag_601b_header(uint32_t start)
{
	std::string h(36, '\0');
	h[0] = 0x60;
	h[1] = 0x1b;
	h[0x14] = 0;
	h[0x15] = 0;
	h[0x16] = char(start >> 24);
	h[0x17] = char(start >> 16);
	h[0x18] = char(start >> 8);
	h[0x19] = char(start);
	return h;
}
