// bench_cybiko.cpp - the Cybiko's emulation speed.
//
//   bench_cybiko [seconds]
//
// Runs `drux cybikov1 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in boot ROM (tests/support/
// cybikorom.h, assembled here with binutils-h8300-hms) that rewrites the
// LCD's memory and bit-bangs the serial flash's and the clock's pins over
// and over, against a bare H8/3002 at 11.0592 MHz on the same loop (its
// port writes going nowhere) for the same emulated time. The goal is at
// least 1,000 % (10 times real time).
#include "assembler.h"
#include "barez80.h"
#include "cybikorom.h"
#include "emu/cpu/h83002/h83002.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const char *const busy_body = R"(
	sub.b r0l,r0l
	mov.b r0l,@0xfffd10:24
	mov.l #0x600000,er1
again:
	mov.b #4,r0l
	mov.b r0l,@er1
	mov.w #4000,r3
fill:
	mov.b r3l,@(1,er1)
	mov.b #0x20,r0l
	mov.b r0l,@0xffff62:24
	mov.b #0x01,r0l
	mov.b r0l,@0xffff62:24
	mov.b #2,r0l
	mov.b r0l,@0xffff6e:24
	sub.b r0l,r0l
	mov.b r0l,@0xffff6e:24
	dec.w #1,r3
	bne fill
	bra again
)";

std::vector<uint8_t> rom_image;

// clang-format off
ADDRESS_MAP_START(bare_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x600000, 0x600001) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(bare_config)
	MCONFIG_CPU_ADD("maincpu", h8_3002_get_info, 11059200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_map)
MCONFIG_END

double bare_cpu_percent(int seconds)
{
	// host memory holds the bus's 16-bit words in host order
	static std::vector<uint8_t> words;
	words = rom_image;
	for (size_t i = 0; i + 1 < words.size(); i += 2)
		if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
			std::swap(words[i], words[i + 1]);
	test_machine machine(bare_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x000000, 0x007fff, 0, 0, 1, 0, words.data());
	return bench_timed_percent(machine, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_cybiko: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const asm_outcome rom = asm_assemble(ASM_H8300H, cybiko_rom_source(busy_body), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_cybiko: needs binutils-h8300-hms\n%s", rom.message.c_str());
		return 1;
	}
	rom_image = cybiko_rom_image(rom.program.bytes);
	temp_dir dir("bench_cybiko");
	const bool ran = dir.write("cybikov1/cyrom112.bin", std::string(rom_image.begin(), rom_image.end()));
	const systembench_row row = { "", dir.path(), "cybikov1", "-rompath .", "bare H8/3002 on the same loop",
		                          bare_cpu_percent, 1000.0 };
	return ran && systembench_run(row, seconds) ? 0 : 1;
}
