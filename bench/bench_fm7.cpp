// bench_fm7.cpp - the FM-7's and FM-77AV's emulation speed.
//
//   bench_fm7 [seconds]
//
// Runs `drux fm7 -nothrottle -video none -nosound -seconds_to_run N` and the
// same for fm77av (N = 60 unless given) on the tests' ROM sets (tests/
// support/fm7rom.h): the main CPU counts in RAM while the sub CPU, its
// display on, fills its video RAM plane by plane (on the FM-77AV through
// the drawing ALU, a PSET of every byte); each against a bare 6809 at 2 MHz
// running the main CPU's loop for the same emulated time. The goals are 30
// (FM-7) and 25 (FM-77AV) times real time: two 2 MHz 6809s interleaved one
// instruction at a time, and a 640 x 200 redraw each frame.
#include "barez80.h"
#include "fm7rom.h"
#include "systembench.h"
#include "tempdir.h"

#include "emu/cpu/m6809/m6809.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const main_loop = R"(start	LDS #$0F00
	LDX #0
loop	LEAX 1,X
	STX $0200
	BRA loop
)";

// The display on (0xD408 read), then the video RAM filled with a running
// pattern; alu selects a PSET through the ALU first.
std::string sub_loop(bool alu)
{
	return std::string("start\tLDS #$D000\n\tLDA $D40A\n\tLDA $D408\n") +
	       (alu ? "\tLDA #$07\n\tSTA $D411\n\tCLR $D412\n\tLDA #$80\n\tSTA $D410\n" : "") + R"(	CLRB
fill	LDX #0
byte	STB ,X+
	INCB
	CMPX #$C000
	BNE byte
	INCB
	BRA fill
)";
}

// clang-format off
ADDRESS_MAP_START(bare6809_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare6809_config)
	MCONFIG_CPU_ADD("maincpu", m6809_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare6809_map)
MCONFIG_END
// clang-format on

std::vector<uint8_t> bare_image(0x10000, 0);

double bare_cpu_percent(int seconds)
{
	test_machine machine(bare6809_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0, 0, 1, 1, bare_image.data());
	return bench_timed_percent(machine, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_fm7: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::vector<uint8_t> bare = fm7_assemble(0x1000, main_loop);
	std::copy(bare.begin(), bare.end(), bare_image.begin() + 0x1000);
	bare_image[0xfffe] = 0x10;
	bare_image[0xffff] = 0x00;

	temp_dir dir("bench_fm7");
	bool ran = true;
	const struct { const char *system; bool alu; double goal; } systems[] = {
		{ "fm7", false, 3000.0 },
		{ "fm77av", true, 2500.0 },
	};
	for (const auto &s : systems)
	{
		fm7_programs p;
		p.main = main_loop;
		p.sub = sub_loop(s.alu);
		for (const auto &file : fm7_roms(s.system, p))
			ran = ran && dir.write(std::string(s.system) + "/" + file.first,
			                       std::string(file.second.begin(), file.second.end()));
		if (std::string(s.system) == "fm77av")
			ran = ran && dir.write("fm77av/kanji.rom", std::string(0x20000, '\0'));
		const systembench_row row = { s.system, dir.path(), s.system, "-rompath .", "bare 6809 on the main loop",
			                          bare_cpu_percent, s.goal };
		ran = ran && systembench_run(row, seconds);
	}
	return ran ? 0 : 1;
}
