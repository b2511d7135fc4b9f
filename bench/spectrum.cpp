// spectrum.cpp - the ZX Spectrum's emulation speed.
//
//   bench_spectrum [seconds]
//
// Runs `drux <system> -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for the spectrum and the spec128 with the free ROMs
// of Debian's opense-basic package (the 128 boots OpenSE through the stub)
// and prints the program's "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the Z80 core
// alone running OpenSE for the same emulated time on a bare machine (the ROM and 48K of
// RAM, idle ports, the frame interrupt at the 48K's rate), so the ratio is
// what the rest of the system (ULA ports, paging, screen, border, sound,
// frame update) costs. The goal of each is at least 5,000 % (50 times real
// time) on the Release build.
//
// Then the same for `drux zx81` on the tests' own ZX81 ROM (assembled with
// pasmo), beside the bare Z80 at 3.25 MHz on that ROM; goal 2,000 %. And
// for `drux ql` (see ql_row); goal 1,000 %.
#include "barez80.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "systembench.h"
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
constexpr double goal_percent = 5000.0;

// The OpenSE systems and the ROM files each is given: name in the ROM set, source.
struct opense_system
{
	const char *name;
	std::vector<std::pair<const char *, const char *>> roms;
};

const opense_system opense_systems[] = {
	{ "spectrum", { { "spectrum.rom", free_rom } } },
	{ "spec128", { { "zx128_0.rom", free_stub }, { "zx128_1.rom", free_rom } } },
};

std::vector<uint8_t> memory_image(0x10000, 0xff);

void frame_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

MCONFIG_START(bare_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
	MCONFIG_CPU_PERIODIC_INT(frame_interrupt, 19968051118210864LL / 1000)
MCONFIG_END

double bare_cpu_percent(int seconds) { return barez80_percent(bare_config, memory_image.data(), seconds); }

/* ----- the QL row ----- */

// `drux ql` on a ROM of ours (assembled with binutils-m68k-linux-gnu): the
// 68008 fills the screen RAM over and over and takes the frame interrupt,
// while the IPC (hand-encoded 8049 code) scans a keyboard row and writes
// its port 2. The baseline: the 68008 alone on the same ROM, with the
// screen RAM at 0x20000 and the frame interrupt at the same rate. Goal:
// 1,000 % (10 times real time).
const char *const ql_rom_source = R"(
	.long 0x3f000
	.long start
	.org 0x68
	.long frame
	.org 0x400
frame:
	move.b #0xff,0x18021
	addq.l #1,0x3f800
	rte
start:
	move.w #0x2000,%sr
	moveq #0,%d1
1:	lea 0x20000,%a0
2:	move.b %d1,(%a0)+
	addq.b #3,%d1
	cmp.l #0x28000,%a0
	bne.s 2b
	bra.s 1b
)";

// MOV A,#FF; OUTL P1,A; INS A,BUS; MOV A,#8C; OUTL P2,A; JMP 0
const uint8_t ql_ipc_program[] = { 0x23, 0xff, 0x39, 0x08, 0x23, 0x8c, 0x3a, 0x04, 0x00 };

std::vector<uint8_t> ql_memory(0x40000, 0);
constexpr double ql_goal_percent = 1000.0;

void ql_frame_interrupt(running_device *device) { cpu_queue_input_line(device, 2, HOLD_LINE); }

MCONFIG_START(ql_bare_config)
	MCONFIG_CPU_ADD("maincpu", m68008_get_info, 7500000)
	MCONFIG_CPU_PERIODIC_INT(ql_frame_interrupt, 20000000000000LL)
MCONFIG_END

double ql_bare_cpu_percent(int seconds)
{
	test_machine machine(ql_bare_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x00000, 0x0bfff, 0, 0, 1, 0, ql_memory.data());
	memory_install_ram(space, 0x18000, 0x1ffff, 0, 0, 1, 1, ql_memory.data() + 0x18000);
	memory_install_ram(space, 0x20000, 0x3ffff, 0, 0, 1, 1, ql_memory.data() + 0x20000);
	return bench_timed_percent(machine, seconds);
}

// An OpenSE system's run and its baseline; false when the run printed no speed.
bool opense_row(const opense_system &sys, int seconds)
{
	char dir[] = "/tmp/bench_spectrum.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return false;
	const std::string roms = std::string(dir) + "/roms/" + sys.name;
	std::string copy = "mkdir -p '" + roms + "'";
	for (const auto &rom : sys.roms)
		copy += std::string(" && cp '") + rom.second + "' '" + roms + "/" + rom.first + "'";
	std::system(copy.c_str());
	const systembench_row row = { sys.name, dir, sys.name, "-rompath roms", "bare Z80 on the same ROM", bare_cpu_percent,
	                              goal_percent };
	// the system runner's cost on the 48K
	const bool ran = systembench_run(row, seconds) && (sys.name != std::string("spectrum") || systembench_sysrun_cost(row, seconds));
	std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	return ran;
}

/* ----- the ZX81: our own ROM showing its display file in slow mode ----- */

// An NMI every 207 cycles and a fetch hook call for every display opcode;
// the goal is 20 times real time.
constexpr double zx81_goal_percent = 2000.0;

MCONFIG_START(bare_zx81_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3250000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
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
	return bench_timed_percent(machine, seconds);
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
	bool ran = false;
	if (rom.size() == 0x2000)
	{
		const systembench_row row = { "zx81", dir, "zx81", "-rompath roms", "bare Z80 on the same ROM",
		                              [&](int n) { return bare_zx81_percent(rom, n); }, zx81_goal_percent };
		ran = systembench_run(row, seconds);
	}
	else
		std::fprintf(stderr, "bench_spectrum: no ZX81 figure (needs pasmo: apt-get install pasmo)\n");
	std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	return ran ? 0 : 1;
}

// Prints the row; false when the tools or the run failed.
bool ql_row(int seconds)
{
	char dir[] = "/tmp/bench_ql.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return false;
	const std::string d(dir);
	std::ofstream(d + "/rom.s") << ql_rom_source;
	const std::string build = "cd '" + d + "' && m68k-linux-gnu-as -m68000 -o rom.o rom.s && m68k-linux-gnu-ld -e 0 -Ttext=0 " +
	                          "-o rom.elf rom.o && m68k-linux-gnu-objcopy -O binary rom.elf rom.bin";
	std::vector<uint8_t> rom;
	if (std::system(build.c_str()) == 0)
	{
		std::ifstream in(d + "/rom.bin", std::ios::binary);
		rom.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	if (rom.empty() || rom.size() > 0xc000)
	{
		std::fprintf(stderr, "bench_spectrum: the ql row needs binutils-m68k-linux-gnu\n");
		std::system(("rm -rf '" + d + "'").c_str());
		return false;
	}
	rom.resize(0xc000, 0);
	std::copy(rom.begin(), rom.end(), ql_memory.begin());
	std::system(("mkdir -p '" + d + "/roms/ql'").c_str());
	std::ofstream(d + "/roms/ql/ql.js 0000.ic33", std::ios::binary).write(reinterpret_cast<const char *>(rom.data()), 0x8000);
	std::ofstream(d + "/roms/ql/ql.js 8000.ic34", std::ios::binary).write(reinterpret_cast<const char *>(rom.data()) + 0x8000, 0x4000);
	std::vector<uint8_t> ipc(0x800, 0);
	std::copy(std::begin(ql_ipc_program), std::end(ql_ipc_program), ipc.begin());
	std::ofstream(d + "/roms/ql/ipc8049.ic24", std::ios::binary).write(reinterpret_cast<const char *>(ipc.data()), 0x800);
	const systembench_row row = { "ql", d, "ql", "-rompath roms", "bare 68008 on the same ROM", ql_bare_cpu_percent,
	                              ql_goal_percent };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + d + "'").c_str());
	return ran;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::ifstream in(free_rom, std::ios::binary);
	const std::vector<uint8_t> rom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (rom.size() != 0x4000 || seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_spectrum: needs %s (apt-get install opense-basic) and at least 7 seconds (a shorter run prints no average speed)\n",
		             free_rom);
		return 1;
	}
	std::copy(rom.begin(), rom.end(), memory_image.begin());

	int result = 0;
	for (const opense_system &sys : opense_systems)
		if (!opense_row(sys, seconds))
			result = 1;
	if (zx81_row(seconds) != 0)
		result = 1;
	if (!ql_row(seconds))
		result = 1;
	return result;
}
