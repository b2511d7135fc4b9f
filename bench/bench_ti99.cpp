// bench_ti99.cpp - the TI-99 consoles' emulation speed, each beside a bare
// loop of its CPU.
//
//   bench_ti99 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on programs of ours, the fastest of three rounds
// that alternate with the baseline (systembench.h). Rows: ti99_4a.h,
// ti99_4ev.h, geneve.h.
#include "geneve.h"
#include "ti99_4a.h"
#include "ti99_4ev.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_ti99",
	                        [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		                        ti99_4a_rows(rows, base, seconds);
		                        ti99_4ev_rows(rows, base, seconds);
		                        geneve_rows(rows, base, seconds);
	                        });
}
