// bench_chess.cpp - the Chess Champion MK II's emulation speed.
//
//   bench_chess [seconds]
//
// Runs `drux mk2 -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' stand-in program
// (tests/support/champrom.h), which refreshes the four digits and the LEDs
// through the 6530's ports without a pause, beside cpu6502run's plain loop
// at 1 MHz for the same emulated time, the fastest of three alternating
// rounds each (systembench.h). Goal: at least 100 times real time.
#include "bare6502.h"
#include "champrom.h"
#include "systembench.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_chess", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		std::vector<uint8_t> rom, bare;
		if (!bench_assemble_6502("bench_chess", mk2_source().c_str(), 0x0c00, rom) ||
		    !bench_assemble_6502("bench_chess", bare6502_source, 0x8000, bare))
			return;
		rom.resize(0x1400, 0xff);
		std::system(("mkdir -p '" + base + "/mk2'").c_str());
		bench_write_file(base + "/mk2/024_1879", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x400));
		bench_write_file(base + "/mk2/005_2179", std::vector<uint8_t>(rom.begin() + 0x400, rom.end()));
		bench_write_bare6502(base + "/bare6502.bin", bare);
		rows.push_back({ "mk2", base, "mk2", "-rompath .", "bare 6502 loop at 1 MHz (cpu6502run)",
		                 [base](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m6502", 1.0, n); },
		                 10000.0 });
	});
}
