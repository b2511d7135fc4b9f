// bench_trs80.cpp - the emulation speed of the Tandy 8-bit systems, each system
// beside a bare loop of its CPU in the same run.
//
//   bench_trs80 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on stand-in ROMs of ours, the fastest
// of three rounds that alternate with the baseline (systembench.h). The rows
// and their goals: trs80_m1.h (the Model I with Level II and the Model 4),
// trs80_mc10.h (the MC-10).
#include "trs80_m1.h"
#include "trs80_mc10.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_trs80", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		trs80_m1_rows(rows, base);
		trs80_mc10_rows(base, seconds, rows);
	});
}
