// bench_svi.cpp - the emulation speed of the Z80 home computers and
// trainers of this group, each beside a bare loop of its CPU in the same run.
//
//   bench_svi [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on programs of ours, the fastest of
// three rounds that alternate with the baseline (systembench.h). The rows
// and their goals: svi_svi328.h (the SVI-328), svi_einstein.h (the Tatung
// Einstein), svi_sordm5.h (the Sord M5), svi_ondra.h (the Tesla Ondra).
#include "svi_einstein.h"
#include "svi_ondra.h"
#include "svi_sordm5.h"
#include "svi_svi328.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_svi", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		svi_svi328_rows(base, rows);
		svi_einstein_rows(rows, base);
		svi_sordm5_rows(rows, base);
		svi_ondra_rows(rows, base);
	});
}
