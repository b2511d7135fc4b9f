// bench_hobby.cpp - the emulation speed of the hobby and trainer computers,
// each beside a bare loop of its CPU in the same run.
//
//   bench_hobby [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' ROMs of ours, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: hobby_dgb.h (the Pecom 64 and the Dragon Beta),
// hobby_bke.h (the BK-0010 and the Junior Computer) and hobby_gdr2.h (the
// AC1, the LLC-2 and the CompJU+TEr).
#include "hobby_dgb.h"
#include "hobby_bke.h"
#include "hobby_gdr2.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_hobby", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		rows = hobby_dgb_rows(base);
		hobby_bke_rows(rows, base);
		hobby_gdr2_rows(rows, base);
	});
}
