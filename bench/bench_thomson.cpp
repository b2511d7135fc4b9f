// bench_thomson.cpp - the emulation speed of the Thomson machines, each
// beside a bare 6809 loop in the same run.
//
//   bench_thomson [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: thom_mo5.h (the MO5).
#include "thom_mo5.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_thomson", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		thom_mo5_rows(base, seconds, rows);
	});
}
