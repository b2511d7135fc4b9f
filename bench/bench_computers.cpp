// bench_computers.cpp - the emulation speed of the home and business
// computers, each beside a bare loop of its CPU in the same run.
//
//   bench_computers [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: computers_mbee.h (the Microbee and the Camputers
// Lynx) and computers_bw.h (the Bashkiria-2M and the Bondwells).
#include "computers_bw.h"
#include "computers_mbee.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_computers", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		rows = computers_mbee_rows(base);
		for (const systembench_row &row : computers_bw_rows(base))
			rows.push_back(row);
	});
}
