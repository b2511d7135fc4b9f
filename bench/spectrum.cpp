// spectrum.cpp - the ZX Spectrum's emulation speed.
//
//   bench_spectrum [seconds]
//
// Runs `drux spectrum -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) with the free 48K ROM of Debian's opense-basic
// package and prints the program's "Average speed" line. The baseline, in
// the same run: the Z80 core alone running the same ROM for the same
// emulated time on a bare machine (the ROM and 48K of RAM, idle ports, the
// frame interrupt at the same rate), so the ratio is what the rest of the
// system (ULA ports, screen, border, sound, frame update) costs. The goal
// is at least 5,000 % (50 times real time) on the Release build.
//
// Then the same for `drux zx81` on the tests' own ZX81 ROM (assembled with
// pasmo), beside the bare Z80 at 3.25 MHz on that ROM; goal 2,000 %.
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const free_rom = "/usr/share/spectrum-roms/opense.rom";
constexpr double goal_percent = 5000.0;

std::vector<uint8_t> memory_image(0x10000, 0xff);

uint8_t idle_port_r(address_space *, offs_t) { return 0xff; }
void idle_port_w(address_space *, offs_t, uint8_t) {}

ADDRESS_MAP_START(bare_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(idle_port_r, idle_port_w)
ADDRESS_MAP_END

void frame_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

MCONFIG_START(bare_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_io)
	MCONFIG_CPU_PERIODIC_INT(frame_interrupt, 19968051118210864LL / 1000)
MCONFIG_END

// Emulated seconds per wall second of the bare CPU, in percent.
double bare_cpu_percent(int seconds)
{
	test_machine machine(bare_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x3fff, 0xffff, 0, 1, 0, memory_image.data());   // the ROM: read only
	memory_install_ram(space, 0x4000, 0xffff, 0xffff, 0, 1, 1, memory_image.data() + 0x4000);
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

// Runs `drux <system> -rompath roms ... -seconds_to_run N` in dir and
// returns its "Average speed" line, empty when it printed none.
std::string drux_speed_line(const std::string &dir, const char *system, int seconds)
{
	const std::string command = "cd '" + dir + "' && '" DRUX_PROGRAM "' " + system + " -rompath roms " +
	                            "-nothrottle -video none -nosound -seconds_to_run " + std::to_string(seconds) +
	                            " 2>&1";
	std::printf("%s\n", command.c_str());
	FILE *pipe = popen(command.c_str(), "r");
	std::string speed;
	char buffer[512];
	while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		if (std::string(buffer).rfind("Average speed:", 0) == 0)
			speed = buffer;
	if (pipe != nullptr)
		pclose(pipe);
	return speed;
}

/* ----- the ZX81: our own ROM showing its display file in slow mode ----- */

// An NMI every 207 cycles and a fetch hook call for every display opcode;
// the goal is 20 times real time.
constexpr double zx81_goal_percent = 2000.0;

MCONFIG_START(bare_zx81_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3250000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_io)
MCONFIG_END

double bare_zx81_percent(const std::vector<uint8_t> &rom, int seconds)
{
	std::vector<uint8_t> image(0x10000, 0);
	std::copy(rom.begin(), rom.end(), image.begin());
	test_machine machine(bare_zx81_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x1fff, 0x1fff, 0x2000, 1, 0, image.data());
	memory_install_ram(space, 0x4000, 0xffff, 0xffff, 0, 1, 1, image.data() + 0x4000);
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

// `drux zx81` on the ROM assembled with pasmo, then the bare Z80 on it.
int zx81_row(int seconds)
{
	char dir[] = "/tmp/bench_zx81.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string roms = std::string(dir) + "/roms/zx81";
	std::system(("mkdir -p '" + roms + "'").c_str());
	const std::string assemble = "pasmo --equ LOADER=0 '" DRUX_ZX81_ROM_SOURCE "' '" + roms + "/zx81b.rom' >/dev/null";
	std::vector<uint8_t> rom;
	if (std::system(assemble.c_str()) == 0)
	{
		std::ifstream in(roms + "/zx81b.rom", std::ios::binary);
		rom.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	const std::string speed = rom.size() == 0x2000 ? drux_speed_line(dir, "zx81", seconds) : std::string();
	std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	if (speed.empty())
	{
		std::fprintf(stderr, "bench_spectrum: no ZX81 figure (needs pasmo: apt-get install pasmo)\n");
		return 1;
	}
	const double system_percent = std::atof(speed.c_str() + std::string("Average speed:").size());
	const double bare = bare_zx81_percent(rom, seconds);
	std::printf("zx81 %s", speed.c_str());
	std::printf("bare Z80 on the same ROM: %.2f%%\n", bare);
	std::printf("zx81 / bare CPU: %.3f\n", system_percent / bare);
	std::printf("zx81 / goal (%.0f%%): %.2f\n", zx81_goal_percent, system_percent / zx81_goal_percent);
	return 0;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::ifstream in(free_rom, std::ios::binary);
	const std::vector<uint8_t> rom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (rom.size() != 0x4000 || seconds < 5)
	{
		std::fprintf(stderr, "bench_spectrum: needs %s (apt-get install opense-basic) and at least 5 seconds\n",
		             free_rom);
		return 1;
	}
	std::copy(rom.begin(), rom.end(), memory_image.begin());

	char dir[] = "/tmp/bench_spectrum.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string roms = std::string(dir) + "/roms/spectrum";
	std::system(("mkdir -p '" + roms + "' && cp '" + free_rom + "' '" + roms + "/spectrum.rom'").c_str());
	const std::string speed = drux_speed_line(dir, "spectrum", seconds);
	std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	if (speed.empty())
	{
		std::fprintf(stderr, "bench_spectrum: the run printed no average speed\n");
		return 1;
	}

	const double system_percent = std::atof(speed.c_str() + std::string("Average speed:").size());
	const double bare = bare_cpu_percent(seconds);
	std::printf("%s", speed.c_str());
	std::printf("bare Z80 on the same ROM: %.2f%%\n", bare);
	std::printf("system / bare CPU: %.3f\n", system_percent / bare);
	std::printf("system / goal (%.0f%%): %.2f\n", goal_percent, system_percent / goal_percent);
	return zx81_row(seconds);
}
