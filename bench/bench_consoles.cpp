// bench_consoles.cpp - the consoles' emulation speed.
//
//   bench_consoles [seconds]
//
// Runs each console of the rows (consoles_astro.h: the Astrocade and the
// PV-1000) as `drux SYSTEM ... -nothrottle -video none -nosound
// -seconds_to_run N` (N = 30 unless given) beside a bare loop of its CPU on
// the same code, and prints both and their ratio (systembench.h).
#include "consoles_astro.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
	char dir[] = "/tmp/bench_consoles.XXXXXX";
	if (seconds < 5 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_consoles: needs at least 5 seconds\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows = consoles_astro_rows(base);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
