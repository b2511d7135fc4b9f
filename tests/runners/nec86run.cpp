// nec86run.cpp - runs a self-checking program on a NEC V20, V30, V33 or V30MZ.
//
//   nec86run [-cpu v20|v30|v33|v30mz] [-map FILE | -pass X] [-limit cycles]
//            [-debug [-debugscript FILE]] <prog.com>
//
// The machine of x86run: one CPU at 8 MHz under the scheduler, 1 MB of RAM,
// the program at 1000:0100 with DS0 = DS1 = SS = 1000h and SP = FFFEh, the
// console on I/O port E9h, the pass trap at the `pass` label (nasm's map,
// or -pass) and text with "FAIL" failing at once.
#include "emu/cpu/nec/nec.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "x86common.h"

namespace {

using namespace x86common;

X86COMMON_MACHINE(v20, v20_get_info, ram8_map, io8_map)
X86COMMON_MACHINE(v30, v30_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(v33, v33_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(v30mz, v30mz_get_info, ram8_map, io8_map)

#define NEC86RUN_REGISTERS { NEC_AW, NEC_CW, NEC_DW, NEC_BW, NEC_SP, NEC_BP, NEC_IX, NEC_IY, \
	                         NEC_PS, NEC_DS0, NEC_DS1, NEC_SS, NEC_IP, NEC_FLAGS }
const runner_cpu cpu_choices[] = {
	{ "v20", &v20_driver, NEC86RUN_REGISTERS, nullptr },
	{ "v30", &v30_driver, NEC86RUN_REGISTERS, nullptr },
	{ "v33", &v33_driver, NEC86RUN_REGISTERS, nullptr },
	{ "v30mz", &v30mz_driver, NEC86RUN_REGISTERS, nullptr },
};
#undef NEC86RUN_REGISTERS

} // anonymous namespace

int main(int argc, char **argv)
{
	return runner_main(argc, argv, "nec86run", cpu_choices, "v20, v30, v33 or v30mz");
}
