// bench_computers.cpp - the emulation speed of the home and business
// computers: each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a stand-in ROM and prints its
// "Average speed" line beside the bare CPU at the same clock (systembench.h).
//
//   bench_computers [seconds]
#include "computers_bw.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_computers.XXXXXX";
	if (seconds < 5 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_computers: needs at least 5 seconds\n");
		return 1;
	}
	const std::string base(dir);
	const std::vector<systembench_row> rows = computers_bw_rows(base);
	if (rows.empty())
	{
		std::fprintf(stderr, "bench_computers: needs pasmo (apt-get install pasmo)\n");
		std::system(("rm -rf '" + base + "'").c_str());
		return 1;
	}
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
