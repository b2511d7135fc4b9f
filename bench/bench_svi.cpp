// bench_svi.cpp - the emulation speed of the Z80 home computers and
// trainers of this group, each beside a bare loop of its CPU in the same run.
//
//   bench_svi [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: svi_ondra.h (the Tesla Ondra).
#include "svi_ondra.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_svi", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		svi_ondra_rows(rows, base);
	});
}
