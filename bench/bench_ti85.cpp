// bench_ti85.cpp - the calculators' emulation speed.
//
//   bench_ti85 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row, beside a bare loop of the system's
// CPU for the same emulated time (systembench.h): the TI-92 Plus and the
// Avigo 100 rows of ti8x_ti68k.h. A system not in the driver list is said
// so and left out.
#include "systembench.h"
#include "ti8x_ti68k.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_ti85", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		if (systembench_has_system("ti92p"))
			ti68k_bench::add_ti92p_row(base, seconds, rows);
		else
			std::printf("ti92p: not in the driver list\n");
		if (systembench_has_system("avigo"))
			ti68k_bench::add_avigo_row(base, seconds, rows);
		else
			std::printf("avigo: not in the driver list\n");
	});
}
