// bench_commodore.cpp - the Commodore 8-bit systems' emulation speed.
//
//   bench_commodore [seconds]
//
// Runs each row's `drux SYSTEM ... -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on ROMs of ours against a bare
// loop of its CPU for the same emulated time, the fastest of three
// alternating rounds each (systembench.h): the PET 8032 with its 8050
// (commodore_pet.h), the VIC-20 with its 1540 and the B128
// (commodore_vic.h) and the Plus/4 with its 1551 (commodore_ted.h).
#include "bare6502.h"
#include "commodore_pet.h"
#include "commodore_ted.h"
#include "commodore_vic.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	char dir[] = "/tmp/bench_commodore.XXXXXX";
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mkdtemp(dir) == nullptr)
	{
		std::fprintf(stderr, "bench_commodore: needs at least 7 seconds (a shorter run prints no average speed) and a temporary directory\n");
		return 1;
	}
	const std::string base(dir);
	std::vector<systembench_row> rows;
	commodore_pet_rows(base, rows);
	bool ok = !rows.empty();
	if (!ok)
		std::fprintf(stderr, "bench_commodore: the PET rows need cc65 (apt-get install cc65)\n");
	const size_t pet_rows = rows.size();
	commodore_vic_rows(base, rows);
	if (rows.size() == pet_rows)
		ok = false;
	std::vector<uint8_t> bare;
	if (bench_assemble_6502("bench_commodore", bare6502_source, 0x8000, bare))
	{
		bench_write_bare6502(base + "/bare.bin", bare);
		ok = commodore_ted_rows(base, base + "/bare.bin", rows) && ok;
	}
	else
		ok = false;
	for (const systembench_row &row : rows)
		ok = systembench_run(row, seconds) && ok;
	std::system(("rm -rf '" + base + "'").c_str());
	return ok ? 0 : 1;
}
