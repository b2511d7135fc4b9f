// bench_orion.cpp - the Orion Pro's emulation speed.
//
//   bench_orion [seconds]
//
// Runs `drux orionpro -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' ROM 1
// (tests/support/orionrom.h, assembled here with pasmo): it reads its ports,
// the ROM disk and ROM 2, fills the screen planes and then keeps writing
// RAM, while the whole 384 x 256 bitmap is redrawn every frame. It prints
// the program's "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): the bare Z80 at 5 MHz on a
// polling loop for the same emulated time. Goal: 40 times real time.
#include "assembler.h"
#include "barez80.h"
#include "orionrom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> memory_image(0x10000, 0);

MCONFIG_START(bare5_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

double bare5_percent(int seconds) { return barez80_percent(bare5_config, memory_image.data(), seconds); }

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_orion: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::vector<uint8_t> rom1 = orionpro_rom1(), rom2 = orionpro_rom2();
	const asm_outcome bare = asm_assemble(ASM_Z80, "\torg 0\nloop:\tin a,(00h)\n\tbit 7,a\n\tjr z,loop\n", 0);
	if (rom1.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_orion: the programs do not assemble\n");
		return 1;
	}
	std::copy(bare.program.bytes.begin(), bare.program.bytes.end(), memory_image.begin());

	temp_dir dir("bench_orion");
	bool ran = dir.write("orionpro/rom1-210.bin", std::string(rom1.begin(), rom1.end())) &&
	           dir.write("orionpro/rom2-210.bin", std::string(rom2.begin(), rom2.end()));
	const systembench_row rows[] = {
		{ "orionpro", dir.path(), "orionpro", "-rompath .", "bare Z80 at 5 MHz on a polling loop", bare5_percent,
		  4000.0 },
	};
	for (const systembench_row &row : rows)
		ran = ran && systembench_run(row, seconds);
	return ran ? 0 : 1;
}
