// x86run.cpp - runs a self-checking 16-bit x86 program.
//
//   x86run [-cpu 8086|8088|80186|80188|80286|i386|i486|pentium|mediagx] [-map FILE | -pass X] [-limit cycles]
//          [-debug [-debugscript FILE]] <prog.bin>
//
// The machine: one CPU at 8 MHz under the scheduler, 1 MB of RAM through the
// memory system, the program at 1000:0100 with DS = ES = SS = 1000h and
// SP = FFFEh (the layout of a .COM file). Each byte written to I/O port E9h
// is printed; every port reads as all ones. The program passes when it sits in a jump to itself at its
// `pass` label (read from nasm's symbol map: -map, else prog.map beside the
// program) or at -pass (an offset in the program's segment); text with
// "FAIL" in it fails at once.
//
// The 80386 family runs the same layout with 4 MB of RAM on a 32-bit bus,
// started through a far jump at 0000:0500; a program may switch to
// protected mode itself. A core that shuts down (a fault while entering the
// double fault) fails the run, which says so.
#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i86/i86.h"
#include "x86common.h"

namespace {

using namespace x86common;

X86COMMON_MACHINE(i8086, i8086_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(i8088, i8088_get_info, ram8_map, io8_map)
X86COMMON_MACHINE(i80186, i80186_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(i80188, i80188_get_info, ram8_map, io8_map)
X86COMMON_MACHINE(i80286, i80286_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(i386, i386_get_info, ram32_map, io32_map)
X86COMMON_MACHINE(i486, i486_get_info, ram32_map, io32_map)
X86COMMON_MACHINE(pentium, pentium_get_info, ram32_map, io32_map)
X86COMMON_MACHINE(mediagx, mediagx_get_info, ram32_map, io32_map)

#define X86RUN_I86 { I86_AX, I86_CX, I86_DX, I86_BX, I86_SP, I86_BP, I86_SI, I86_DI, \
	                 I86_CS, I86_DS, I86_ES, I86_SS, I86_IP, I86_FLAGS }
#define X86RUN_I286 { I286_AX, I286_CX, I286_DX, I286_BX, I286_SP, I286_BP, I286_SI, I286_DI, \
	                  I286_CS, I286_DS, I286_ES, I286_SS, I286_IP, I286_FLAGS }
#define X86RUN_I386 { I386_AX, I386_CX, I386_DX, I386_BX, I386_SP, I386_BP, I386_SI, I386_DI, \
	                  I386_CS, I386_DS, I386_ES, I386_SS, I386_IP, I386_EFLAGS }
const wide_registers i386_wide = {
	{ I386_EAX, I386_ECX, I386_EDX, I386_EBX, I386_ESP, I386_EBP, I386_ESI, I386_EDI }, I386_CS_BASE, I386_EIP
};
const runner_cpu cpu_choices[] = {
	{ "8086", &i8086_driver, X86RUN_I86, nullptr },     { "8088", &i8088_driver, X86RUN_I86, nullptr },
	{ "80186", &i80186_driver, X86RUN_I86, nullptr },   { "80188", &i80188_driver, X86RUN_I86, nullptr },
	{ "80286", &i80286_driver, X86RUN_I286, nullptr },
	{ "i386", &i386_driver, X86RUN_I386, &i386_wide, i386_set_shutdown_callback },
	{ "i486", &i486_driver, X86RUN_I386, &i386_wide, i386_set_shutdown_callback },
	{ "pentium", &pentium_driver, X86RUN_I386, &i386_wide, i386_set_shutdown_callback },
	{ "mediagx", &mediagx_driver, X86RUN_I386, &i386_wide, i386_set_shutdown_callback },
};
#undef X86RUN_I86
#undef X86RUN_I286
#undef X86RUN_I386

} // anonymous namespace

int main(int argc, char **argv)
{
	return runner_main(argc, argv, "x86run", cpu_choices, "8086, 8088, 80186, 80188, 80286, i386, i486, pentium or mediagx");
}
