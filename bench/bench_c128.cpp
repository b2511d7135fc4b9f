// bench_c128.cpp - the emulation speed of the C128 family's systems.
//
//   bench_c128 [seconds]
//
// Each row (c128_c65.h: the C65) runs its system as `drux SYSTEM ...
// -nothrottle -video none -nosound -seconds_to_run N` (N = 60 unless given)
// against a bare loop of its CPU, in alternating rounds (systembench.h).
#include "c128_c65.h"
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
		std::fprintf(stderr, "bench_c128: at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_c128.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows;
	c128_c65_rows(base, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
