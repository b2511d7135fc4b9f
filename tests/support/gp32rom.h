// gp32rom.h - C programs of ours for the GP32 and GP2X (the ARM9 at 0),
// built with gcc-arm-none-eabi at test time, and their ROM sets.
//
// gp32_c_program wraps a body that defines main() and irq(): the vectors
// (IRQ to irq() through a stub that saves the scratch registers), the IRQ
// and system-mode stacks at the top of the RAM given, then main(); after
// main a branch to itself. REG(a) is the 32-bit register at a, HREG and
// BREG the 16- and 8-bit views; irq_on() clears the CPSR's I bit. Programs
// keep their variables in RAM through pointers: the image holds only code
// and constants.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

inline std::string gp32_c_program(const std::string &body, uint32_t ram_top = 0x0c800000)
{
	char stacks[64];
	std::snprintf(stacks, sizeof(stacks), "0x%08x", ram_top - 0x1000);
	const std::string irq_sp = stacks;
	std::snprintf(stacks, sizeof(stacks), "0x%08x", ram_top);
	const std::string sys_sp = stacks;
	return "typedef unsigned int u32; typedef unsigned short u16; typedef unsigned char u8;\n"
	       "#define REG(a) (*(volatile u32 *)(a))\n"
	       "#define HREG(a) (*(volatile u16 *)(a))\n"
	       "#define BREG(a) (*(volatile u8 *)(a))\n"
	       "void main(void);\nvoid irq(void);\n"
	       "__attribute__((naked, section(\".text.start\"))) void _start(void)\n"
	       "{ __asm__ volatile(\"b 1f\\n b .\\n b .\\n b .\\n b .\\n b .\\n b 2f\\n b .\\n"
	       "1: msr cpsr_c, #0xd2\\n ldr sp, =" + irq_sp + "\\n msr cpsr_c, #0xdf\\n ldr sp, =" + sys_sp + "\\n"
	       " bl main\\n3: b 3b\\n"
	       "2: push {r0-r3, r12, lr}\\n bl irq\\n pop {r0-r3, r12, lr}\\n subs pc, lr, #4\\n .ltorg\\n\"); }\n"
	       "static inline void irq_on(void)\n"
	       "{ u32 t; __asm__ volatile(\"mrs %0, cpsr\\n bic %0, %0, #0x80\\n msr cpsr_c, %0\" : \"=r\"(t) :: \"memory\"); }\n"
	       "void *memset(void *d, int c, unsigned n) { volatile u8 *p = d; while (n--) *p++ = (u8)c; return d; }\n"
	       "void *memcpy(void *d, const void *s, unsigned n)\n"
	       "{ volatile u8 *p = d; const volatile u8 *q = s; while (n--) *p++ = *q++; return d; }\n" +
	       body;
}

// The GP32's ROM set with the program as its first BIOS ("157e").
inline std::map<std::string, std::vector<uint8_t>> gp32_roms(const std::vector<uint8_t> &code)
{
	return { { "gp32157e.bin", code } };
}
