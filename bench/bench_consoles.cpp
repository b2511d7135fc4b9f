// bench_consoles.cpp - the consoles' emulation speed.
//
//   bench_consoles [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) for each console on a program of ours, beside its bare
// CPU on the same program for the same emulated time (systembench.h), and
// prints each row's figures and ratio. The rows and their goals are in
// consoles_arcadia.h.
#include "consoles_arcadia.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_consoles.XXXXXX";
	if (seconds < 5 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_consoles: needs at least 5 seconds\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows = consoles_arcadia_rows(base);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
