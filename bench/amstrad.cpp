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
//   pcw8256  goal 40x: the 4 MHz Z80 and a 720 x 256 one-bit frame built
//          from the roller table 50 times a second; the boot program
//          rewrites the bit map.
//   pcw16  goal 10x: the 16 MHz Z80 and a 640 x 480 frame rebuilt per byte
//          through the line table and the colour registers; the program
//          rewrites 48 KB of lines in the three modes.
#include "barez80.h"
#include "systembench.h"
#include "pcwprogs.h"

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

// Booted at RAM 2: the roller table at 4000 for a bit map at 8000, then
// the bit map rewritten with a moving pattern.
const std::string pcw8256_source = std::string(R"(
	org 2
	di
	ld sp, 0ef00h
)") + pcw_roller_table_asm + R"(	ld a, 20h
	out (0f5h), a
	ld a, 40h
	out (0f7h), a
	ld c, 0
frame:	ld hl, 8000h
	ld de, 32 * 720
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

// From ROM: window 3 on DRAM 0, window 2 on DRAM block 3 with the line
// table (line y mode y AND 3 at DRAM 10000 + 80y), the display on, then
// window 1 through DRAM blocks 84-86 rewritten with a moving pattern.
const std::string pcw16_source = std::string(R"(
	org 0
	di
	ld a, 80h
	ld bc, 0f3h
	out (c), a
	ld sp, 0ef00h
)") + pcw16_line_table_asm + R"(	ld a, 45h
	ld bc, 0f7h
	out (c), a
	ld e, 0
frame:	ld a, 84h
block:	ld bc, 0f1h
	out (c), a
	ld hl, 4000h
fill:	ld a, l
	add a, e
	xor h
	ld (hl), a
	inc hl
	bit 7, h
	jr z, fill
	in a, (c)
	inc a
	cp 87h
	jr nz, block
	inc e
	jr frame
)";

std::vector<uint8_t> memory_image(0x10000, 0);

MCONFIG_START(bare_nc100)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4606000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_pcw8256)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_pcw16)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

// Each baseline runs its own system's program from address 0.
std::vector<uint8_t> nc100_image, pcw8256_image, pcw16_image;

double bare_percent(const machine_config_token *config, const std::vector<uint8_t> &image, int seconds)
{
	std::fill(memory_image.begin(), memory_image.end(), 0);
	std::copy(image.begin(), image.end(), memory_image.begin());
	return barez80_percent(config, memory_image.data(), seconds);
}

double bare_nc100_percent(int seconds) { return bare_percent(bare_nc100, nc100_image, seconds); }
double bare_pcw8256_percent(int seconds) { return bare_percent(bare_pcw8256, pcw8256_image, seconds); }
double bare_pcw16_percent(int seconds) { return bare_percent(bare_pcw16, pcw16_image, seconds); }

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
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_amstrad: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::string base(dir);
	const std::vector<uint8_t> nc100 = assemble(base, "nc100", nc100_source);
	const std::vector<uint8_t> pcw8256 = assemble(base, "pcw8256", pcw8256_source.c_str());
	const std::vector<uint8_t> pcw16 = assemble(base, "pcw16", pcw16_source.c_str());
	if (nc100.empty() || nc100.size() > 0x4000 || pcw8256.empty() || pcw8256.size() > 0x100 || pcw16.empty())
	{
		std::fprintf(stderr, "bench_amstrad: needs pasmo (apt-get install pasmo)\n");
		std::system(("rm -rf '" + base + "'").c_str());
		return 1;
	}
	nc100_image = nc100;
	pcw8256_image.assign(2, 0);   // the two NOPs before the boot program
	pcw8256_image.insert(pcw8256_image.end(), pcw8256.begin(), pcw8256.end());
	pcw16_image = pcw16;
	std::vector<uint8_t> rom(0x40000, 0);
	std::copy(nc100.begin(), nc100.end(), rom.begin());
	std::system(("mkdir -p '" + base + "/nc100'").c_str());
	bench_write_file(base + "/nc100/nc100a.rom", rom);
	std::vector<uint8_t> boot(pcw8256);
	boot.resize(0x100, 0);
	std::system(("mkdir -p '" + base + "/pcw8256' '" + base + "/pcw16'").c_str());
	bench_write_file(base + "/pcw8256/8256boot.bin", boot);
	std::vector<uint8_t> pcw16_rom(pcw16);
	pcw16_rom.resize(0x80000, 0);
	bench_write_file(base + "/pcw16/pcw045.sys", pcw16_rom);

	const systembench_row rows[] = {
		{ "nc100", base, "nc100", "-rompath . -memcard_directory .", "bare Z80 at 4.606 MHz on the same program",
		  bare_nc100_percent, 5000.0 },
		{ "pcw8256", base, "pcw8256", "-rompath .", "bare Z80 at 4 MHz on the same program", bare_pcw8256_percent,
		  4000.0 },
		{ "pcw16", base, "pcw16", "-rompath . -nvram_directory .", "bare Z80 at 16 MHz on the same program",
		  bare_pcw16_percent, 1000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
