// bench_crt.cpp - the emulation speed of the systems drawn on the point-list
// CRT, each headless on a display program of ours beside a bare loop of its
// CPU (systembench.h):
//
//   bench_crt [seconds]
//
// crt_tx0.h: tx0_64kw; crt_pdp1.h: pdp1.
#include "crt_pdp1.h"
#include "crt_tx0.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_crt", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		crt_tx0_rows(rows, base);
		crt_pdp1_rows(rows, base);
	});
}
