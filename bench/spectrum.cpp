// spectrum.cpp - the ZX Spectrum's emulation speed.
//
//   bench_spectrum [seconds]
//
// Runs `drux <system> -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each system of the table with the free ROMs of
// Debian's opense-basic package (the 128 boots OpenSE through the stub) and
// prints the program's "Average speed" line. The baseline, measured right
// after each system in the same run: the Z80 core alone running OpenSE for
// the same emulated time on a bare machine (the ROM and 48K of RAM, idle
// ports, the frame interrupt at the 48K's rate), so the ratio is what the
// rest of the system (ULA ports, paging, screen, border, sound, frame
// update) costs. The goal of each is at least 5,000 % (50 times real time)
// on the Release build.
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
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

const char *const free_rom = "/usr/share/spectrum-roms/opense.rom";
const char *const free_stub = "/usr/share/spectrum-roms/opense-stub.rom";

// The systems and the ROM files each is given: name in the ROM set, source.
struct bench_system
{
	const char *name;
	double goal_percent;
	std::vector<std::pair<const char *, const char *>> roms;
};

const bench_system bench_systems[] = {
	{ "spectrum", 5000.0, { { "spectrum.rom", free_rom } } },
	{ "spec128", 5000.0, { { "zx128_0.rom", free_stub }, { "zx128_1.rom", free_rom } } },
};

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

// The system's run and its baseline; false when the run printed no speed.
bool bench_one(const bench_system &sys, int seconds)
{
	char dir[] = "/tmp/bench_spectrum.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return false;
	const std::string roms = std::string(dir) + "/roms/" + sys.name;
	std::string copy = "mkdir -p '" + roms + "'";
	for (const auto &rom : sys.roms)
		copy += std::string(" && cp '") + rom.second + "' '" + roms + "/" + rom.first + "'";
	std::system(copy.c_str());
	const std::string command = "cd '" + std::string(dir) + "' && '" DRUX_PROGRAM "' " + sys.name + " -rompath roms " +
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
	std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	if (speed.empty())
	{
		std::fprintf(stderr, "bench_spectrum: the %s run printed no average speed\n", sys.name);
		return false;
	}

	const double system_percent = std::atof(speed.c_str() + std::string("Average speed:").size());
	const double bare = bare_cpu_percent(seconds);
	std::printf("%s: %s", sys.name, speed.c_str());
	std::printf("%s: bare Z80 on the same ROM: %.2f%%\n", sys.name, bare);
	std::printf("%s: system / bare CPU: %.3f\n", sys.name, system_percent / bare);
	std::printf("%s: system / goal (%.0f%%): %.2f\n", sys.name, sys.goal_percent, system_percent / sys.goal_percent);
	return true;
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

	int result = 0;
	for (const bench_system &sys : bench_systems)
		if (!bench_one(sys, seconds))
			result = 1;
	return result;
}
