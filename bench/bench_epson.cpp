// bench_epson.cpp - the emulation speed of the Epson and Exelvision
// systems, each beside a bare loop of its main CPU in the same run.
//
//   bench_epson [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: epson_px4.h (the PX-4), epson_pxq.h (the PX-8
// and the QX-10) and epson_lxe.h (the LX-800 and the EXL 100).
#include "epson_px4.h"
#include "epson_pxq.h"
#include "epson_lxe.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_epson", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		epson_px4_rows(rows, base);
		epson_pxq_rows(rows, base);
		epson_lxe_rows(rows, base);
	});
}
