// x86run.cpp - runs a self-checking 16-bit x86 program.
//
//   x86run [-cpu 8086|8088|80186|80188|80286] [-map FILE | -pass X] [-limit cycles]
//          [-baseline] [-compare [-flagmask M]] [-debug [-debugscript FILE]] <prog.bin>
//
// The machine: one CPU at 8 MHz under the scheduler, 1 MB of RAM through the
// memory system, the program at 1000:0100 with DS = ES = SS = 1000h and
// SP = FFFEh (the layout of a .COM file). Each byte written to I/O port E9h
// is printed; every port reads as all ones. The program passes when it sits in a jump to itself at its
// `pass` label (read from nasm's symbol map: -map, else prog.map beside the
// program) or at -pass (an offset in the program's segment); text with
// "FAIL" in it fails at once.
//
// With -baseline the same program then runs on libx86emu over a plain 1 MB
// array (when the runner was built with it) and both times are printed with
// their ratio. With -compare the library's run must end in the same
// registers and memory: flags are compared under -flagmask (default 0, not
// compared), since the 8086 leaves many of them undefined.
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"
#include "x86common.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using namespace x86common;

X86COMMON_MACHINE(i8086, i8086_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(i8088, i8088_get_info, ram8_map, io8_map)
X86COMMON_MACHINE(i80186, i80186_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(i80188, i80188_get_info, ram8_map, io8_map)
X86COMMON_MACHINE(i80286, i80286_get_info, ram16_map, io16_map)

// The 80286 answers its register codes, the others their state tables.
const runner_cpu cpu_choices[] = {
#define X86RUN_STATE_TABLE { I86_AX, I86_CX, I86_DX, I86_BX, I86_SP, I86_BP, I86_SI, I86_DI, I86_CS, I86_DS, I86_ES, I86_SS, I86_IP, I86_FLAGS }
	{ "8086", &i8086_driver, X86RUN_STATE_TABLE },   { "8088", &i8088_driver, X86RUN_STATE_TABLE },
	{ "80186", &i80186_driver, X86RUN_STATE_TABLE }, { "80188", &i80188_driver, X86RUN_STATE_TABLE },
	{ "80286", &i80286_driver, { I286_AX, I286_CX, I286_DX, I286_BX, I286_SP, I286_BP, I286_SI, I286_DI,
	                             I286_CS, I286_DS, I286_ES, I286_SS, I286_IP, I286_FLAGS } },
#undef X86RUN_STATE_TABLE
};

} // anonymous namespace

int main(int argc, char **argv)
{
	static const char *const names[14] = { "AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI",
		                                   "CS", "DS", "ES", "SS", "IP", "FLAGS" };
	return runner_main(argc, argv, "x86run", cpu_choices, "8086, 8088, 80186, 80188 or 80286", names);
}
