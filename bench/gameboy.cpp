// gameboy.cpp - the Game Boy's emulation speed.
//
//   bench_gameboy [seconds]
//
// Runs `drux gameboy -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on a cartridge of ours that keeps the LCD busy with
// 40 sprites, the window and per-line scrolling, and writes the sound
// registers, and prints the program's "Average speed" line, the fastest of
// three rounds that alternate with the baseline (systembench.h): the
// LR35902 runner (the core on a bare machine with the timer) running a
// plain loop for the same emulated time. Boot ROM and
// cartridge are assembled here with sdcc's tools. The goal is at least
// 4,000 % (40 times real time) on the Release build.
#include "assembler.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 4000.0;
constexpr double clock_mhz = 4.194304;

const char boot_source[] =
	"\tld sp,#0xfffe\n\tld a,#0x91\n\tldh (0x40),a\n\tld a,#0xfc\n\tldh (0x47),a\n"
	"\tjp 0x00fe\n\t.org 0xfe\n\tldh (0x50),a\n";

// 40 sprites through OAM DMA, LCD with sprites and window, then a loop that
// scrolls by LY, moves the window and writes the four channels' registers.
const char busy_source[] =
	"\tnop\n\tjp 0x150\n\t.org 0x150\n"
	"\tld hl,#0xc000\n\tld b,#160\n"
	"fill:\n\tld a,l\n\tld (hl+),a\n\tdec b\n\tjr nz,fill\n"
	"\tld a,#0xc0\n\tldh (0x46),a\n"
	"\tld a,#0x80\n\tldh (0x26),a\n\tld a,#0xff\n\tldh (0x25),a\n\tld a,#0x77\n\tldh (0x24),a\n"
	"\tld a,#0xf3\n\tldh (0x40),a\n"
	"loop:\n\tldh a,(0x44)\n\tldh (0x43),a\n\tldh (0x42),a\n\tadd a,#7\n\tldh (0x4b),a\n"
	"\tldh (0x13),a\n\tldh (0x18),a\n\tldh (0x1d),a\n\tldh (0x22),a\n"
	"\tld a,#0x87\n\tldh (0x14),a\n\tldh (0x19),a\n\tldh (0x1e),a\n\tldh (0x23),a\n"
	"\tjr loop\n";

// The baseline loop: a counter and a serial byte now and then, so that the
// runner never takes it for stuck.
const char bare_source[] =
	"\tnop\n\tjp 0x150\n\t.org 0x150\n"
	"loop:\n\tinc bc\n\tld a,b\n\tor c\n\tjr nz,loop\n\tld a,#0x2e\n\tldh (0x01),a\n\tld a,#0x81\n\tldh (0x02),a\n"
	"\tjr loop\n";

bool assemble(const char *source, uint32_t org, std::vector<uint8_t> &bytes)
{
	const asm_outcome out = asm_assemble(ASM_LR35902, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_gameboy: %s\n", out.message.c_str());
		return false;
	}
	bytes = out.program.bytes;
	return true;
}

std::vector<uint8_t> cartridge(const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image(0x8000, 0x00);
	std::copy(code.begin(), code.end(), image.begin() + 0x100);
	std::memset(image.data() + 0x104, 0, 0x4c);
	std::memcpy(image.data() + 0x134, "BENCH", 5);
	return image;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> boot, busy, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !assemble(boot_source, 0, boot) || !assemble(busy_source, 0x100, busy) ||
	    !assemble(bare_source, 0x100, bare))
	{
		std::fprintf(stderr, "bench_gameboy: needs sdcc's tools (apt-get install sdcc) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	boot.resize(0x100, 0);
	char dir[] = "/tmp/bench_gameboy.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/roms/gameboy'").c_str());
	bench_write_file(base + "/roms/gameboy/dmg_boot.bin", boot);
	bench_write_file(base + "/busy.gb", cartridge(busy));
	bench_write_file(base + "/bare.gb", cartridge(bare));

	const systembench_row row = {
		"", base, "gameboy", "-rompath roms -cart busy.gb", "bare LR35902 loop (lr35902run)",
		[&](int n) {
			return systembench_runner_percent("'" LR35902RUN_PROGRAM "' -limit " + std::to_string(uint64_t(n * clock_mhz * 1e6)) +
			                                  " '" + base + "/bare.gb'", clock_mhz);
		},
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
