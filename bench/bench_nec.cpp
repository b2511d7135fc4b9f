// bench_nec.cpp - the NEC core's speed on its self-checking loop.
//
//   bench_nec [rounds of the program] [Z80 T-states] [timed rounds]
//
// Assembles (with nasm) the x86 speed program, a bitwise CRC-32 and a sieve
// checked against their known results, and runs it on the V30 under the
// scheduler: the host nanoseconds an emulated instruction against the Z80
// core's on zexdoc in the same run (the Z80-relative cost; goal at most
// 1.5), fastest of the timed rounds. The V30MZ runs the same program on the
// NEC handlers with its own timing: its cost an instruction against the
// V30's (goal at most 1.0).
#include "assembler.h"
#include "cpubench.h"
#include "emu/cpu/nec/nec.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "x86common.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cpubench;

X86COMMON_MACHINE(v30bench, v30_get_info, ram16_map, io16_map)
X86COMMON_MACHINE(v30mzbench, v30mz_get_info, ram8_map, io8_map)

std::string bench_source(int rounds)
{
	std::ifstream common(DRUX_X86_PROGRAMS "/common.inc"), program(DRUX_X86_PROGRAMS "/bench.asm");
	std::stringstream text;
	text << "%define ROUNDS " << rounds << "\n" << common.rdbuf() << program.rdbuf();
	return text.str();
}

// The program on the V30 or the V30MZ, timed or counted, to its `pass` label.
figures run_nec(const game_driver *driver, const asm_program &program, bool counting)
{
	test_machine harness(driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < program.bytes.size(); i++)
		(*space->accessors.write_byte)(space, offs_t(x86common::LOAD + i), program.bytes[i]);
	for (int r : { NEC_PS, NEC_DS0, NEC_DS1, NEC_SS })
		cpu_write_register(cpu, CPUINFO_REGISTER + uint32_t(r), x86common::SEGMENT);
	cpu_write_register(cpu, CPUINFO_REGISTER + NEC_IP, x86common::ORIGIN);
	cpu_write_register(cpu, CPUINFO_REGISTER + NEC_SP, 0xfffe);
	const uint32_t pass = (x86common::SEGMENT << 4) + program.labels.at("pass");
	romrun_text_monitor text({}, { "FAIL" });
	x86common::console = &text;
	if (counting)
		return count_instructions(cpu, ~uint64_t(0), NEC_PC, pass);
	romrun_success_trap trap(pass, false);
	const romrun_outcome out = timed_run("bench_nec", harness, slice_end, cpu, NEC_PC, ~uint64_t(0), { &text, &trap });
	if (out.verdict != ROMRUN_PASSED)
		std::fprintf(stderr, "bench_nec: the program did not pass (%s)\n", text.text().c_str());
	return timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
	const uint64_t z80_limit = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 2000000000ull;
	const int timed = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
	const asm_outcome assembled = asm_assemble(ASM_X86_16, bench_source(rounds), x86common::ORIGIN);
	if (assembled.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_nec: %s\n", assembled.message.c_str());
		return 2;
	}
	figures v[2], z;
	const auto run = [&assembled](size_t which, bool counting) {
		return run_nec(which == 0 ? &v30bench_driver : &v30mzbench_driver, assembled.program, counting);
	};
	if (const int code = fastest_rounds("bench_nec", DRUX_TESTDATA, z80_limit, timed, run, v, z))
		return code;
	report("V30 CRC-32 and sieve", v[0], z);
	report("V30MZ CRC-32 and sieve", v[1], z);
	const double v30_ns = ns_per_instruction(v[0]);
	std::printf("ratio (V30MZ ns an instruction / V30's): %.2f\n", v30_ns > 0 ? ns_per_instruction(v[1]) / v30_ns : 0.0);
	return 0;
}
