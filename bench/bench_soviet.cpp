// bench_soviet.cpp - the emulation speed of the Soviet machines, each beside
// a bare loop of its CPU in the same run.
//
//   bench_soviet [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: soviet_a.h (the Lviv, the Vector-06C, the UKNC)
// and soviet_b.h (the Korvet, Vesta, UT-88 and Mikro-80).
#include "soviet_a.h"
#include "soviet_b.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_soviet.XXXXXX";
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_soviet: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows;
	soviet_a_rows(rows, base);
	const size_t first = rows.size();
	soviet_b_rows(base, rows);
	bool ran = first != 0 && rows.size() != first;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
