// bench_cdi.cpp - the CD-i's emulation speed.
//
//   bench_cdi [seconds]
//
// Runs `drux cdimono1 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on our BIOS stand-in (tests/support/cdirom.h)
// drawing both planes, delta YUV on plane A and 8-bit lookup on plane B,
// mixed every line, while a sector stream plays from a disc of XA sectors
// (every eighth a real-time ADPCM sector, decoded to the DACs), against the
// 68000 runner's plain loop for the same
// emulated time at the SCC68070's 15 MHz. The goal is at least 1,000 %
// (10 times real time): 250,000 CPU cycles and 240 lines of two
// 768-position planes and their mix a frame.
#include "assembler.h"
#include "cdidisc.h"
#include "cdirom.h"
#include "systembench.h"

#include <cstdio>
#include <string>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 15.0;

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	const std::vector<uint8_t> bios = cdi_bios(kCdiDrawBody + cdi_cdic_body(cdi_cdic_stream(0x2a)));
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (bios.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_cdi: needs binutils-m68k-linux-gnu\n%s", bare.message.c_str());
		return;
	}
	std::system(("mkdir -p '" + base + "/cdimono1'").c_str());
	for (const auto &file : cdi_bios_files(bios))
		bench_write_file(base + "/cdimono1/" + file.first, file.second);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const std::string error = cdi_write_disc(base + "/disc.chd", cdi_tone_stream(size_t(seconds + 2) * 75, false));
	if (!error.empty())
	{
		std::fprintf(stderr, "bench_cdi: %s\n", error.c_str());
		return;
	}
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/bare.bin' -cpu 68000 -pass " + address + " -baseline";
	rows.push_back({ "", base, "cdimono1", "-rompath . -cdrom disc.chd", "bare 68000 loop at 15 MHz (m68krun)",
	                 [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent });
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_cdi", add_rows);
}
