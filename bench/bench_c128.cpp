// bench_c128.cpp - the C128 family's emulation speed.
//
//   bench_c128 [seconds]
//
// Runs each row (c128_c128.h: the c128 with its 1571; c128_c65.h: the c65)
// for N emulated seconds (60 unless given) against its bare CPU, the
// fastest of three alternating rounds each (systembench.h).
#include "c128_c128.h"
#include "c128_c65.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_c128.XXXXXX";
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_c128: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows;
	c128_c128_rows(base, rows);
	const size_t c128_rows = rows.size();
	c128_c65_rows(base, rows);
	bool ran = c128_rows != 0 && rows.size() != c128_rows;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
