// cpc.cpp - the Amstrad CPC6128's emulation speed.
//
//   bench_cpc [seconds]
//
// Runs `drux cpc6128 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in firmware
// (tests/support/cpcrom.h, assembled here with pasmo) drawing a mode 1
// screen and playing three AY channels, and prints the program's "Average
// speed" line, the fastest of three rounds that alternate with the baseline
// (systembench.h): the bare Z80 at 4 MHz running the same ROM with a 300 Hz
// interrupt for the same emulated time. The goal is at least 4,000 % (40
// times real time): the Z80 on the gate array's stretched cycle tables, the
// CRTC's row routine expanding 2 bytes into 16 dots per character, and the AY.
#include "barez80.h"
#include "cpcrom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 4000.0;

std::vector<uint8_t> memory_image(0x10000, 0);

void line_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

MCONFIG_START(bare_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
	MCONFIG_CPU_PERIODIC_INT(line_interrupt, 1000000000000000LL / 300)
MCONFIG_END

double bare_cpu_percent(int seconds) { return barez80_percent(bare_config, memory_image.data(), seconds); }

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_cpc.XXXXXX";
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_cpc: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::string base(dir);
	cpc_rom_options o;
	o.mode = 1;
	o.mixer = 0x38;   // tones A, B and C
	o.volume[1] = o.volume[2] = 12;
	std::ofstream(base + "/rom.asm") << cpc_rom_source(o);
	std::vector<uint8_t> rom;
	if (std::system(("pasmo --bin '" + base + "/rom.asm' '" + base + "/rom.bin' >/dev/null").c_str()) == 0)
	{
		std::ifstream in(base + "/rom.bin", std::ios::binary);
		rom.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	if (rom.empty() || rom.size() > 0x4000)
	{
		std::fprintf(stderr, "bench_cpc: needs pasmo (apt-get install pasmo)\n");
		std::system(("rm -rf '" + base + "'").c_str());
		return 1;
	}
	std::copy(rom.begin(), rom.end(), memory_image.begin());
	std::system(("mkdir -p '" + base + "/cpc6128'").c_str());
	for (const auto &file : cpc_rom_files("cpc6128", rom))
		bench_write_file(base + "/cpc6128/" + file.first, file.second);

	const systembench_row row = { "", base, "cpc6128", "-rompath .", "bare Z80 on the same ROM", bare_cpu_percent,
		                          goal_percent };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
