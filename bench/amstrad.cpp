// amstrad.cpp - the emulation speed of the Amstrad portables and word
// processors.
//
//   bench_amstrad [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each system below on a program of ours
// (assembled here with pasmo) and prints its "Average speed" line beside
// the bare Z80 at the same clock running the same program (systembench.h).
//
//   nc100  goal 50x: the 4.606 MHz Z80 with four 16 KB windows, the
//          keyboard interrupt every 10 ms, a 480 x 64 LCD from RAM; the
//          program rewrites the LCD's bit map and acknowledges the keyboard.
#include "barez80.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// RAM block 3 at C000, the LCD there; IM 1: each keyboard interrupt reads
// row 9; the main loop rewrites the 4 KB bit map with a moving pattern.
const char *const nc100_source = R"(
	org 0
	di
	ld a, 43h
	out (13h), a
	ld sp, 0ff00h
	ld a, 0c0h
	out (00h), a
	ld a, 08h
	out (60h), a
	im 1
	ei
	jr main
	ds 38h - $
	push af
	in a, (0b9h)
	ld a, 0f7h
	out (90h), a
	pop af
	ei
	reti
main:	ld c, 0
frame:	ld hl, 0c000h
	ld de, 1000h
fill:	ld a, l
	add a, c
	xor h
	ld (hl), a
	inc hl
	dec de
	ld a, d
	or e
	jr nz, fill
	inc c
	jr frame
)";

std::vector<uint8_t> memory_image(0x10000, 0);

MCONFIG_START(bare_nc100)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4606000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

double bare_nc100_percent(int seconds) { return barez80_percent(bare_nc100, memory_image.data(), seconds); }

std::vector<uint8_t> assemble(const std::string &base, const char *name, const char *source)
{
	std::ofstream(base + "/" + name + ".asm") << source;
	std::vector<uint8_t> code;
	if (std::system(("pasmo --bin '" + base + "/" + name + ".asm' '" + base + "/" + name + ".bin' >/dev/null").c_str()) == 0)
	{
		std::ifstream in(base + "/" + name + ".bin", std::ios::binary);
		code.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	return code;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_amstrad.XXXXXX";
	if (seconds < 5 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_amstrad: needs at least 5 seconds\n");
		return 1;
	}
	const std::string base(dir);
	const std::vector<uint8_t> nc100 = assemble(base, "nc100", nc100_source);
	if (nc100.empty() || nc100.size() > 0x4000)
	{
		std::fprintf(stderr, "bench_amstrad: needs pasmo (apt-get install pasmo)\n");
		std::system(("rm -rf '" + base + "'").c_str());
		return 1;
	}
	std::copy(nc100.begin(), nc100.end(), memory_image.begin());
	std::vector<uint8_t> rom(0x40000, 0);
	std::copy(nc100.begin(), nc100.end(), rom.begin());
	std::system(("mkdir -p '" + base + "/nc100'").c_str());
	bench_write_file(base + "/nc100/nc100a.rom", rom);

	const systembench_row rows[] = {
		{ "nc100", base, "nc100", "-rompath . -memcard_directory .", "bare Z80 at 4.606 MHz on the same program",
		  bare_nc100_percent, 5000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
