// handheld_gp32.h - the GP32 row of the handhelds' benchmark, beside a bare
// ARM9 on the same program, and the GP2X's boot (no goal).
//
// gp32: a firmware of ours that sets the PLL to 96 MHz, starts the LCD on a
// 240 x 320 16-bit frame in RAM and rewrites the whole frame buffer in a
// loop, so the CPU runs flat out while the LCD fetches every frame. The
// bare ARM9 runs the same program at 96 MHz with plain RAM where the
// peripherals are. Goal: 2 times real time.
// gp2x: a boot program of ours that prints a line and spins; timed alone.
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

namespace handheld_gp32 {

const char *const FRAME_LOOP = R"(
#define LCD(w) REG(0x14a00000 + 4 * (w))
void irq(void) {}
void main(void)
{
	REG(0x14800004) = 0x48 << 12 | 3 << 4 | 1;
	LCD(1) = 319 << 14;
	LCD(2) = 239 << 8;
	LCD(3) = 0;
	LCD(4) = 1;
	LCD(5) = 0x0c100000 >> 1;
	LCD(6) = ((0x0c100000 + 153600) >> 1) & 0x1fffff;
	LCD(7) = 240;
	LCD(0) = (9 << 8) | (12 << 1) | 1;
	for (u32 frame = 0;; frame++)
	{
		volatile u16 *fb = (volatile u16 *)0x0c100000;
		for (u32 i = 0; i < 240 * 320; i++)
			fb[i] = (u16)(i + frame);
	}
}
)";

const char *const GP2X_BOOT = R"(
void irq(void) {}
void main(void)
{
	const char *s = "GP2X bench\n";
	while (*s)
		REG(0xc0001210) = (u32)*s++;
	for (;;)
		;
}
)";

inline std::vector<uint8_t> &code()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_arm9_config)
	MCONFIG_CPU_ADD("maincpu", arm9_get_info, 96000000)
MCONFIG_END
// clang-format on

inline double bare_arm9_percent(int seconds)
{
	static std::vector<uint8_t> rom(0x80000, 0), ram(0x800000, 0), regs(0x200000, 0);
	std::copy(code().begin(), code().end(), rom.begin());
	test_machine machine(bare_arm9_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x00000000, 0x0007ffff, 0xffffffff, 0, 1, 1, rom.data());
	memory_install_ram(space, 0x0c000000, 0x0c7fffff, 0xffffffff, 0, 1, 1, ram.data());
	memory_install_ram(space, 0x14800000, 0x149fffff, 0xffffffff, 0, 1, 1, regs.data());
	memory_install_ram(space, 0x14a00000, 0x14bfffff, 0xffffffff, 0, 1, 1, regs.data());
	return bench_timed_percent(machine, seconds);
}

inline bool build(const char *source, uint32_t ram_top, std::vector<uint8_t> &out)
{
	const asm_outcome built = asm_assemble(ASM_ARM9_C, gp32_c_program(source, ram_top), 0);
	if (built.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_handheld: needs gcc-arm-none-eabi: %s\n", built.message.c_str());
		return false;
	}
	out = built.program.bytes;
	return true;
}

} // namespace handheld_gp32

// The gp32 row; its firmware written under base/gp32.
inline void handheld_gp32_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace handheld_gp32;
	if (!build(FRAME_LOOP, 0x0c800000, code()))
		return;
	std::vector<uint8_t> bios = code();
	bios.resize(0x80000, 0);
	std::system(("mkdir -p '" + base + "/gp32'").c_str());
	bench_write_file(base + "/gp32/gp32157e.bin", bios);
	rows.push_back({ "gp32", base, "gp32", "-rompath .", "bare ARM9 on the same program", bare_arm9_percent, 200.0 });
}

// The GP2X booting a program of ours for the emulated seconds: its speed
// line, no goal.
inline bool handheld_gp2x_boot(const std::string &base, int seconds)
{
	using namespace handheld_gp32;
	std::vector<uint8_t> boot;
	if (!build(GP2X_BOOT, 0x05000000, boot))
		return false;
	boot.resize(0x5b264, 0);
	std::system(("mkdir -p '" + base + "/gp2x'").c_str());
	bench_write_file(base + "/gp2x/gp2xboot.img", boot);
	bench_write_file(base + "/gp2x/gp2xkernel.img", std::vector<uint8_t>(0x9a899, 0));
	bench_write_file(base + "/gp2x/gp2xsound.wav", std::vector<uint8_t>(0x3a42c, 0));
	const systembench_row row = { "gp2x", base, "gp2x", "-rompath .", "", nullptr, 0 };
	const std::string line = bench_run_for_line(systembench_command(row, seconds), "Average speed:");
	if (line.empty())
	{
		std::fprintf(stderr, "bench_handheld: the gp2x run printed no speed\n");
		return false;
	}
	std::printf("gp2x: %sgp2x: boots only, no goal\n", line.c_str());
	return true;
}
