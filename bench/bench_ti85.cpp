// bench_ti85.cpp - the TI calculators' emulation speed.
//
//   bench_ti85 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row, beside a bare loop of the system's
// CPU for the same emulated time (systembench.h): the TI-85 (ti8x_ti85.h),
// the TI-92 Plus and the Avigo 100 (ti8x_ti68k.h).
#include "systembench.h"
#include "tempdir.h"
#include "ti8x_ti68k.h"
#include "ti8x_ti85.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
	temp_dir ti85_dir("bench_ti85");
	return systembench_main(argc, argv, "bench_ti85", [&](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		systembench_row row;
		if (ti85_bench_row(ti85_dir, &row))
			rows.push_back(row);
		ti68k_bench::add_ti92p_row(base, seconds, rows);
		ti68k_bench::add_avigo_row(base, seconds, rows);
	});
}
