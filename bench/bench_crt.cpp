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
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_crt.XXXXXX";
	if (seconds < 1 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_crt: needs at least 1 second\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows;
	crt_tx0_rows(rows, base);
	crt_pdp1_rows(rows, base);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
