// bench_osbmm.cpp - the emulation speed of the Osborne-1 and the
// MikroMikko 1 M6, each beside a bare loop of its CPU running the same ROM
// from plain memory.
//
//   bench_osbmm [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in ROMs, the fastest of three
// rounds that alternate with the baseline (systembench.h):
//
//   osborne1  goal 40x: the 3.9936 MHz Z80 counting in its idle loop after
//             filling both planes; the 52 x 24 cells drawn a scanline at a
//             time with the beeper gated on each line
//   mm1m6     goal 20x: the 6.144 MHz 8085 counting in its idle loop; the
//             8275's 80 x 25 text rows fed by 8237 DMA every frame (the CPU
//             halted meanwhile), the 2,500 Hz keyboard timer, the uPD7220
#include "assembler.h"
#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "mikromikrom.h"
#include "osborne1rom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> osborne1_image, mm1_image;

// clang-format off
MCONFIG_START(bare_osborne1)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3993600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_mm1m6)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 6144000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

double bare_osborne1_percent(int seconds) { return barez80_program_percent(bare_osborne1, osborne1_image, seconds); }
double bare_mm1m6_percent(int seconds) { return barez80_program_percent(bare_mm1m6, mm1_image, seconds); }

bool assemble(asm_target target, const std::string &source, std::vector<uint8_t> *bytes)
{
	const asm_outcome rom = asm_assemble(target, source, 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_osbmm: the stand-in ROMs need pasmo (apt-get install pasmo)\n");
		return false;
	}
	*bytes = rom.program.bytes;
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_osbmm", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		if (assemble(ASM_Z80, osborne1rom::boot_source(osborne1rom::options()), &osborne1_image))
		{
			std::system(("mkdir -p '" + base + "/osborne1'").c_str());
			std::vector<uint8_t> boot = osborne1_image;
			boot.resize(0x1000, 0xff);
			bench_write_file(base + "/osborne1/osb144.bin", boot);
			bench_write_file(base + "/osborne1/osbchr.bin", osborne1rom::char_rom());
			rows.push_back({ "osborne1", base, "osborne1", "-rompath .", "bare Z80 at 3.9936 MHz on the same ROM",
			                 bare_osborne1_percent, 4000.0 });
		}
		if (assemble(ASM_8080, mikromikrom::boot_source(mikromikrom::options()), &mm1_image))
		{
			std::system(("mkdir -p '" + base + "/mm1m6'").c_str());
			std::vector<uint8_t> boot = mm1_image;
			boot.resize(0x2000, 0);
			bench_write_file(base + "/mm1m6/9081b.ic2", boot);
			bench_write_file(base + "/mm1m6/mmi6349-1j.bin", mikromikrom::keyboard_rom());
			bench_write_file(base + "/mm1m6/6807b.ic61", mikromikrom::char_rom());
			bench_fill_rom_set(base, "mm1m6");
			rows.push_back({ "mm1m6", base, "mm1m6", "-rompath .", "bare 8085 at 6.144 MHz on the same ROM",
			                 bare_mm1m6_percent, 2000.0 });
		}
	});
}
