// bench_abc.cpp - the emulation speed of the Luxor ABC systems, each beside
// a bare loop of its CPU in the same run.
//
//   bench_abc [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: abc_abc80.h (the ABC 80) and abc_abc800.h (the
// ABC 800 M).
#include "abc_abc80.h"
#include "abc_abc800.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_abc", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		abc_abc80_rows(base, rows);
		abc_abc800_rows(base, rows);
	});
}
