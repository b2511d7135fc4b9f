// bench_commodore.cpp - the Commodore 8-bit systems' emulation speed.
//
//   bench_commodore [seconds]
//
// Each row (commodore_pet.h) runs `drux SYSTEM -rompath . -nothrottle
// -video none -nosound -seconds_to_run N` (N = 30 unless given) on ROMs of
// ours against a bare loop of its CPU for the same emulated time, the
// fastest of three alternating rounds each (systembench.h).
#include "commodore_pet.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
	char dir[] = "/tmp/bench_commodore.XXXXXX";
	if (seconds < 5 || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_commodore: needs at least 5 seconds and a temporary directory\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows;
	commodore_pet_rows(base, rows);
	bool ran = !rows.empty();
	if (!ran)
		std::fprintf(stderr, "bench_commodore: needs cc65 (apt-get install cc65)\n");
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
