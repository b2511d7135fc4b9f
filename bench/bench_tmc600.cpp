// bench_tmc600.cpp - the emulation speed of the TMC-600 family's benchmark
// rows, each beside a bare loop of its CPU.
//
//   bench_tmc600 [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a program of ours and prints
// its "Average speed" line with its ratio to the bare loop (systembench.h).
// The rows: the TMC-600 (tmc_tmc600.h) and the PocketStation
// (tmc_pockstat.h).
#include "systembench.h"
#include "tmc_pockstat.h"
#include "tmc_tmc600.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_tmc600: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_tmc600.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows;
	tmc_tmc600_rows(base, rows);
	tmc_pockstat_rows(base, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
