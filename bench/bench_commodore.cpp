// bench_commodore.cpp - the Commodore 8-bit systems' emulation speed.
//
//   bench_commodore [seconds]
//
// Runs each row's `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 30 unless given) against a bare loop of its CPU
// (systembench.h); the rows and their goals are in commodore_vic.h.
#include "commodore_vic.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
	if (seconds < 5)
	{
		std::fprintf(stderr, "bench_commodore: at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_commodore.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows;
	commodore_vic_rows(base, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
