// bench_pce.cpp - the emulation speed of the PC Engine and the Odyssey 2,
// each beside a bare loop of its CPU.
//
//   bench_pce [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a program of ours that keeps
// the video chip drawing and prints its "Average speed" line with its
// ratio to the bare CPU on the same program (systembench.h). The rows: the
// PC Engine (pce_pce.h) and the Odyssey 2 (pce_ody.h).
#include "pce_pce.h"
#include "pce_ody.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pce", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		pce_pce_rows(base, rows);
		pce_ody_rows(base, rows);
	});
}
