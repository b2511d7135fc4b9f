// bench_svi.cpp - the emulation speed of the Spectravideo machines and
// their neighbours, each beside a bare loop of its Z80.
//
//   bench_svi [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on programs of ours, the fastest of
// three rounds that alternate with the baseline (systembench.h). The rows
// and their goals: svi_svi328.h (the SVI-328, 40x).
#include "svi_svi328.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_svi", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		svi_svi328_rows(base, rows);
	});
}
