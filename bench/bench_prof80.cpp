// bench_prof80.cpp - the PROF-80 with its GRIP card, the PROF-180X and the
// CCS boards: their emulation speed.
//
//   bench_prof80 [seconds]
//
// Runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' programs
// (tests/support/prof80rom.h, assembled here with pasmo): prof80g31 reads a
// sector and sets its clock, then idles, while the GRIP firmware fills the
// bitmap shown through the MC6845 and polls its PPI with the STI timer
// interrupting at 100 Hz; ccs2422, ccs2810 and prof180x run their monitors
// into an idle loop. Each prints the program's "Average speed" line, the
// fastest of three rounds that alternate with the baseline (systembench.h):
// the bare Z80 at the system's clock (6 MHz for the PROF-80's host, 4 MHz
// for the others) on a polling loop for the same emulated time. Goals:
// prof80g31 20 times real time, the others 50.
#include "assembler.h"
#include "barez80.h"
#include "prof80rom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> memory_image(0x10000, 0);

MCONFIG_START(bare6_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare4_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

double bare6_percent(int seconds) { return barez80_percent(bare6_config, memory_image.data(), seconds); }
double bare4_percent(int seconds) { return barez80_percent(bare4_config, memory_image.data(), seconds); }

bool assemble(const std::string &source, uint32_t org, size_t length, std::string *bytes)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_prof80: %s\n", out.message.c_str());
		return false;
	}
	bytes->assign(out.program.bytes.begin(), out.program.bytes.end());
	bytes->resize(length, '\0');
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_prof80: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	std::string boot, grip, c2422, c2810, p180, bare;
	if (!assemble(prof80_boot_source(), 0, 0x2000, &boot) || !assemble(grip_source(), 0, 0x4000, &grip) ||
	    !assemble(ccs2422_monitor_source(), 0, 0x800, &c2422) ||
	    !assemble(ccs2810_monitor_source(), 0xf000, 0x800, &c2810) ||
	    !assemble(prof180x_monitor_source(), 0, 0x10000, &p180) ||
	    !assemble("\torg 0\nloop:\tin a,(0dch)\n\tbit 7,a\n\tjr loop\n", 0, 16, &bare))
		return 1;
	std::copy(bare.begin(), bare.end(), memory_image.begin());

	temp_dir dir("bench_prof80");
	bool ran = dir.write("prof80g31/prof80v15.z7", boot) && dir.write("prof80g31/prof80v16.z7", boot) &&
	           dir.write("prof80g31/prof80v17.z7", boot) && dir.write("prof80g31/grip31.z2", grip) &&
	           dir.write("ccs2422/2422b.u24", c2422) && dir.write("ccs2422/2422.u23", std::string(0x100, '\0')) &&
	           dir.write("ccs2422/2422.u22", std::string(0x100, '\0')) && dir.write("ccs2810/ccs2810_u8.bin", c2810);
	const struct { const char *name; size_t length; } p180_files[] = {
		{ "pmon1_3.bin", 0x4000 }, { "pmon1_4.bin", 0x4000 }, { "pmon1_5.bin", 0x4000 },
		{ "pmon.bin", 0x4000 },    { "eboot1.bin", 0x8000 },  { "eboot2.bin", 0x8000 },
		{ "epmon1.bin", 0x10000 }, { "epmon2.bin", 0x10000 },
	};
	for (const auto &f : p180_files)
		ran = ran && dir.write(std::string("prof180x/") + f.name, std::string(f.length, '\0'));
	ran = ran && dir.write("prof180x/epmon3.bin", p180);
	const systembench_row rows[] = {
		{ "prof80g31", dir.path(), "prof80g31", "-rompath .", "bare Z80 at 6 MHz on a polling loop", bare6_percent,
		  2000.0 },
		{ "ccs2422", dir.path(), "ccs2422", "-rompath .", "bare Z80 at 4 MHz on a polling loop", bare4_percent, 5000.0 },
		{ "ccs2810", dir.path(), "ccs2810", "-rompath .", "bare Z80 at 4 MHz on a polling loop", bare4_percent, 5000.0 },
		{ "prof180x", dir.path(), "prof180x", "-rompath .", "bare Z80 at 4 MHz on a polling loop", bare4_percent,
		  5000.0 },
	};
	for (const systembench_row &row : rows)
		ran = ran && systembench_run(row, seconds);
	return ran ? 0 : 1;
}
