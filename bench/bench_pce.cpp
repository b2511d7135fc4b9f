// bench_pce.cpp - the emulation speed of the Odyssey 2, beside a bare loop
// of its CPU.
//
//   bench_pce [seconds]
//
// Runs `drux odyssey2 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' BIOS and prints its "Average speed"
// line with its ratio to the bare loop (systembench.h; the row in
// pce_ody.h).
#include "pce_ody.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < 5)
	{
		std::fprintf(stderr, "bench_pce: at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_pce.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows;
	pce_ody_rows(base, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
