// bench_ti990.cpp - the TI-990 family's emulation speed, each system beside
// a bare loop of its CPU.
//
//   bench_ti990 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on programs of ours, the fastest of three rounds
// that alternate with the baseline (systembench.h). Rows: ti990_4.h,
// ti990_10.h, ti990_189.h.
#include "ti990_10.h"
#include "ti990_189.h"
#include "ti990_4.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_ti990",
	                        [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		                        ti990_4_rows(rows, base, seconds);
		                        ti990_10_rows(rows, base, seconds);
		                        tm990189_rows(rows, base, seconds);
	                        });
}
