// bench_ti85.cpp - the TI calculators' emulation speed.
//
//   bench_ti85 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row against a bare loop of its CPU for the
// same emulated time: the TI-85 (ti8x_ti85.h).
#include "systembench.h"
#include "tempdir.h"
#include "ti8x_ti85.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < 5)
	{
		std::fprintf(stderr, "bench_ti85: at least 5 seconds\n");
		return 1;
	}
	temp_dir dir("bench_ti85");
	systembench_row row;
	bool ok = ti85_bench_row(dir, &row) && systembench_run(row, seconds);
	return ok ? 0 : 1;
}
