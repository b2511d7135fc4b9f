// bench_cpm.cpp - the emulation speed of the CP/M machines, each beside a
// bare loop of its Z80 (z80cpm) in the same run.
//
//   bench_cpm [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: cpm_v1050.h (the Visual 1050, 30x),
// cpm_xerox.h (the Xerox 820-II, 50x) and cpm_xor.h (the XOR S-100-12, 50x).
#include "cpm_v1050.h"
#include "cpm_xerox.h"
#include "cpm_xor.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_cpm", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		cpm_v1050_rows(base, rows);
		cpm_xerox_rows(base, rows);
		cpm_xor_rows(rows, base);
	});
}
