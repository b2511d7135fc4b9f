// bench_osi.cpp - the emulation speed of the Challenger 1P and the Orao 102,
// each beside a bare loop of its 6502 in the same run.
//
//   bench_osi [seconds]
//
// Runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' stand-in ROMs
// (tests/support/osirom.h), the fastest of three rounds that alternate with
// the baseline (systembench.h): cpu6502run's plain loop at the system's
// clock for the same emulated time.
//
//   c1p   goal 100x: the 983,040 Hz 6502 scanning the keyboard latch and
//         writing the video control register, the 1 KB character screen
//         and its colour RAM, the discrete sound network and the beeper.
//   orao  goal 100x: the 1 MHz 6502 reading the keyboard pairs and the
//         tape bit, the 256 x 256 one-bit bitmap, the DAC and the tape's
//         wave device.
#include "bare6502.h"
#include "osirom.h"
#include "systembench.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_osi", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		std::vector<uint8_t> monitor, orao, bare;
		if (!bench_assemble_6502("bench_osi", osi_monitor_source.c_str(), 0xf800, monitor) ||
		    !bench_assemble_6502("bench_osi", orao_rom_source.c_str(), 0xe000, orao) ||
		    !bench_assemble_6502("bench_osi", bare6502_source, 0x8000, bare))
			return;
		std::system(("mkdir -p '" + base + "/c1p' '" + base + "/orao'").c_str());
		bench_write_file(base + "/c1p/monde01.u13", monitor);
		bench_write_file(base + "/c1p/chgsup2.u41", osi_test_chargen());
		bench_write_file(base + "/orao/crt12.rom", orao);
		bench_fill_rom_set(base, "c1p");
		bench_fill_rom_set(base, "orao");
		bench_write_bare6502(base + "/bare6502.bin", bare);
		const std::string bare_path = base + "/bare6502.bin";
		rows.push_back({ "c1p", base, "c1p", "-rompath .", "bare 6502 loop at 983,040 Hz (cpu6502run)",
		                 [bare_path](int n) { return bench_bare6502_percent(bare_path, "m6502", 0.98304, n); },
		                 10000.0 });
		rows.push_back({ "orao", base, "orao", "-rompath .", "bare 6502 loop at 1 MHz (cpu6502run)",
		                 [bare_path](int n) { return bench_bare6502_percent(bare_path, "m6502", 1.0, n); },
		                 10000.0 });
	});
}
