// tmc_pockstat.h - the PocketStation row of the TMC-600 benchmark, beside a
// bare ARM7 on the same program.
//
// A kernel of ours that selects the 7,995,392 Hz clock, runs the three
// timers (polled and acknowledged, one driving the DAC) and redraws the
// 32 x 32 LCD in a loop. The bare ARM7 runs the same kernel at the same
// clock with plain RAM where the peripherals are. Goal: 20 times real time.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "gp32rom.h"
#include "systembench.h"
#include "testmachine.h"

#include "emu/cpu/arm7/arm7.h"
#include "emu/memory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tmc_pockstat {

const char *const KERNEL_LOOP = R"(
void irq(void) {}
void main(void)
{
	REG(0x0d000000) = 1;
	REG(0x0b000000) = 7;
	for (u32 n = 0; n < 3; n++)
	{
		REG(0x0a800000 + 16 * n) = 500 + 300 * n;
		REG(0x0a800004 + 16 * n) = 500 + 300 * n;
		REG(0x0a800008 + 16 * n) = 4;
	}
	u32 level = 0;
	for (u32 frame = 0;; frame++)
	{
		for (u32 y = 0; y < 32; y++)
			REG(0x0d000100 + 4 * y) = frame * 0x01010101u + y;
		u32 held = REG(0x0a000000);
		if (held & 0x2180)
		{
			REG(0x0a000010) = held;
			level ^= 0x8000;
			REG(0x0d800014) = 0x4000 + level;
		}
	}
}
)";

inline std::vector<uint8_t> &code()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_arm7_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 7995392)
MCONFIG_END
// clang-format on

inline double bare_arm7_percent(int seconds)
{
	static std::vector<uint8_t> rom(0x4000, 0), ram(0x800, 0), regs(0x1000, 0), lcd(0x1000, 0);
	std::copy(code().begin(), code().end(), rom.begin());
	test_machine machine(bare_arm7_config);
	machine.start();
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x00000000, 0x000007ff, 0xffffffff, 0, 1, 1, ram.data());
	memory_install_ram(space, 0x04000000, 0x04003fff, 0xffffffff, 0, 1, 1, rom.data());
	memory_install_ram(space, 0x0a000000, 0x0a000fff, 0xffffffff, 0, 1, 1, regs.data());
	memory_install_ram(space, 0x0a800000, 0x0a800fff, 0xffffffff, 0, 1, 1, regs.data());
	memory_install_ram(space, 0x0b000000, 0x0b000fff, 0xffffffff, 0, 1, 1, regs.data());
	memory_install_ram(space, 0x0d000000, 0x0d000fff, 0xffffffff, 0, 1, 1, lcd.data());
	memory_install_ram(space, 0x0d800000, 0x0d800fff, 0xffffffff, 0, 1, 1, regs.data());
	// the reset vector: ldr pc, [pc, #-4] to the kernel
	const uint32_t vector[2] = { 0xe51ff004u, 0x04000000u };
	for (int i = 0; i < 8; i++)
		ram[size_t(i)] = uint8_t(vector[i / 4] >> (8 * (i % 4)));
	cpu_write_register(cpu, CPUINFO_REGISTER + ARM7_R15, 0x04000000);
	return bench_timed_percent(machine, seconds);
}

} // namespace tmc_pockstat

// The pockstat row; its kernel written under base/pockstat.
inline void tmc_pockstat_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace tmc_pockstat;
	const asm_outcome built = asm_assemble(ASM_ARM_C, gp32_c_program(KERNEL_LOOP, 0x800), 0x04000000);
	if (built.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_tmc600: needs gcc-arm-none-eabi: %s\n", built.message.c_str());
		return;
	}
	code() = built.program.bytes;
	std::vector<uint8_t> kernel = code();
	kernel.resize(0x4000, 0);
	std::system(("mkdir -p '" + base + "/pockstat'").c_str());
	bench_write_file(base + "/pockstat/kernel.bin", kernel);
	rows.push_back({ "pockstat", base, "pockstat", "-rompath .", "bare ARM7 on the same kernel", bare_arm7_percent,
	                 2000.0 });
}
