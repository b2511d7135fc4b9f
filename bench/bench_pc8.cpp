// bench_pc8.cpp - the emulation speed of the NEC PC-8000 family, each beside
// a bare loop of its CPU in the same run.
//
//   bench_pc8 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: pc8_pc8001.h (the PC-8001), pc8_pc6.h (the
// PC-6001) and pc8_pc88.h (the PC-8801).
#include "pc8_pc8001.h"
#include "pc8_pc6.h"
#include "pc8_pc88.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pc8", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		pc8_pc8001_rows(rows, base);
		pc8_pc6_rows(rows, base);
		pc8_pc88_rows(rows, base);
	});
}
