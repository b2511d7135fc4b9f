// acorn.cpp - the emulation speed of the Acorn and Cambridge systems, each
// beside a bare loop of its CPU in the same run.
//
//   bench_acorn [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each system on a ROM of ours, the fastest of
// three rounds that alternate with the baseline (systembench.h). Goals on
// the Release build:
//   electron  20x: a 2 MHz 6502 and a 640-pixel line drawn from RAM 256
//             times a frame (8 million pixels a second), in mode 2, on the
//             tests' stand-in OS (tests/support/electronos.h); baseline the
//             6502 runner's plain loop
//   atom      40x: a 1 MHz 65C02 and the MC6847's 256 x 192 picture, on the
//             tests' stand-in ROMs (atomos.h); baseline the 6502 runner
//   z88       50x: the 3.3 MHz Z80 scanning the keyboard and reading the
//             clock, banked through the BLINK's segments, while the LCD's 64
//             rows are drawn every frame; baseline the Z80 alone on a test
//             machine running the same loop from plain RAM
//   a310      20x: the 8 MHz ARM2 running from logical RAM pages (fetched
//             through the page table's direct-update handler) with two IOC
//             timers running; no picture; baseline the ARM2 alone likewise
#include "assembler.h"
#include "atomos.h"
#include "bare6502.h"
#include "electronos.h"
#include "emu/cpu/arm/arm.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "systembench.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool assemble(asm_target target, const char *source, std::vector<uint8_t> &bytes)
{
	const asm_outcome out = asm_assemble(target, source, 0);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_acorn: %s\n", out.message.c_str());
		return false;
	}
	bytes = out.program.bytes;
	return true;
}

double timed_run(test_machine &machine, int seconds)
{
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

uint8_t idle_port_r(address_space *, offs_t) { return 0xff; }
void idle_port_w(address_space *, offs_t, uint8_t) {}

// clang-format off
ADDRESS_MAP_START(bare_z80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(idle_port_r, idle_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- z88 ----- */

// RAM at 4000, the LCD's fonts in ROM bank 0 and its screen map in the RAM
// that the loop writes while it scans the keyboard and reads the clock.
const char z88_source[] = R"(
	org 0
	di
	ld a, 20h
	out (0d1h), a
	ld bc, 0070h
	ld a, 20h
	out (c), a
	ld bc, 0071h
	ld a, 01h
	out (c), a
	ld bc, 0072h
	ld a, 01h
	out (c), a
	ld bc, 0073h
	ld a, 02h
	out (c), a
	ld bc, 0174h
	ld a, 01h
	out (c), a
	ld hl, 4000h
	ld de, 0
loop:	ld bc, 0feb2h
	in a, (c)
	in a, (0d0h)
	ld (hl), a
	inc hl
	res 7, h
	set 6, h
	inc de
	jr loop
)";

MCONFIG_START(bare_z88_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3276800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_z80_io)
MCONFIG_END

std::vector<uint8_t> z88_image;

double z88_bare_percent(int seconds)
{
	test_machine machine(bare_z88_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, z88_image.data());
	return timed_run(machine, seconds);
}

/* ----- a310 ----- */

// Pages 0-7 of logical space mapped to physical pages 0-7, the overlay
// off, timers 0 and 1 running; the loop copied to logical 1000 runs there.
const char a310_source[] = R"(
	ldr r0, =high + 0x3800000
	mov pc, r0
high:
	ldr r1, =0x3800000
	mov r2, #0
map:	orr r0, r2, #0x80
	orr r0, r0, r2, lsl #12
	str r0, [r1]
	add r2, r2, #1
	cmp r2, #8
	bne map
	ldr r3, =0x3200000
	mov r0, #0x20
	str r0, [r3, #0x40]
	mov r0, #0x4e
	str r0, [r3, #0x44]
	str r0, [r3, #0x48]
	mov r0, #0x10
	str r0, [r3, #0x50]
	str r0, [r3, #0x54]
	str r0, [r3, #0x58]
	ldr r0, =loop + 0x3800000
	ldr r1, =loopend + 0x3800000
	mov r2, #0x1000
copy:	ldr r4, [r0], #4
	str r4, [r2], #4
	cmp r0, r1
	bne copy
	mov pc, #0x1000
loop:	ldr r0, [r3, #0x10]
	add r5, r5, #1
	str r5, [r6, #0x100]
	ldr r7, [r6, #0x100]
	b loop
loopend:
	.ltorg
)";

MCONFIG_START(bare_a310_config)
	MCONFIG_CPU_ADD("maincpu", arm_get_info, 8000000)
MCONFIG_END

std::vector<uint8_t> a310_image;

// The same loop from plain RAM, its IOC read a RAM word at 100010.
double a310_bare_percent(int seconds)
{
	test_machine machine(bare_a310_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000000, 0x010ffff, 0, 0, 1, 1, a310_image.data());
	return timed_run(machine, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> z88, a310, electron_os, low, high, afloat, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !assemble(ASM_Z80, z88_source, z88) || !assemble(ASM_ARM26, a310_source, a310) ||
	    !bench_assemble_6502("bench_acorn", electronos::screen_source(2, 0x3000).c_str(), 0xc000, electron_os) ||
	    !bench_assemble_6502("bench_acorn", atomos::low_source, 0xc000, low) ||
	    !bench_assemble_6502("bench_acorn", atomos::high_source(0xf0, 0x00).c_str(), 0xf000, high) ||
	    !bench_assemble_6502("bench_acorn", atomos::float_source, 0xd000, afloat) ||
	    !bench_assemble_6502("bench_acorn", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_acorn: needs cc65, pasmo and binutils-arm-none-eabi, and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_acorn.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/z88' '" + base + "/a310' '" + base + "/electron' '" + base + "/atom'").c_str());
	electron_os.resize(0x4000, 0xff);
	bench_write_file(base + "/electron/os.rom", electron_os);
	bench_write_file(base + "/atom/abasic.ic20", atomos::abasic_image(low, high));
	bench_write_file(base + "/atom/afloat.ic21", afloat);
	bench_write_bare6502(base + "/bare.bin", bare);

	// the Z88's ROM: the program, then the fonts
	std::vector<uint8_t> z88_rom(0x20000, 0);
	std::copy(z88.begin(), z88.end(), z88_rom.begin());
	for (uint32_t o = 0x800; o < 0x4000; o++)
		z88_rom[o] = uint8_t(o * 7 + (o >> 8) * 13 + 1);
	bench_write_file(base + "/z88/z88v300.rom", z88_rom);
	z88_image.assign(0x10000, 0);
	std::copy(z88.begin(), z88.end(), z88_image.begin());

	std::vector<uint8_t> a310_rom = a310;
	a310_rom.resize(0x80000, 0);
	bench_write_file(base + "/a310/riscos2.bin", a310_rom);
	// the baseline runs the loop from 0, with a RAM word for the IOC's
	a310_image.assign(0x110000, 0);
	const asm_outcome loop = asm_assemble(ASM_ARM26,
	                                      "\tmov r3, #0x100000\n\tmov r6, #0\nloop:\tldr r0, [r3, #0x10]\n"
	                                      "\tadd r5, r5, #1\n\tstr r5, [r6, #0x100]\n\tldr r7, [r6, #0x100]\n\tb loop\n",
	                                      0);
	if (loop.status != asm_status::ok)
		return 1;
	std::copy(loop.program.bytes.begin(), loop.program.bytes.end(), a310_image.begin());

	const systembench_row rows[] = {
		{ "electron", base, "electron", "-rompath .", "bare 6502 loop (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 2.0, n); }, 2000.0 },
		{ "atom", base, "atom", "-rompath .", "bare 65C02 loop (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m65c02", 1.0, n); }, 4000.0 },
		{ "z88", base, "z88", "-rompath .", "bare Z80 on the same loop", z88_bare_percent, 5000.0 },
		{ "a310", base, "a310", "-rompath . -bios 200", "bare ARM2 on the same loop", a310_bare_percent, 2000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
