// bench_pmd85.cpp - the emulation speed of the PMD-85 family and its
// neighbours, each beside a bare loop of its CPU in the same run.
//
//   bench_pmd85 [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs and
// programs of ours drawing and beeping, the fastest of three rounds that
// alternate with the baseline (systembench.h). The rows and their goals:
// pmd_pmd852.h (the PMD-85.2, 50x), pmd_specimx.h (the Specialist MX, 50x),
// pmd_erik.h (the Erik, 40x).
#include "pmd_erik.h"
#include "pmd_pmd852.h"
#include "pmd_specimx.h"
#include "systembench.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pmd85", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		pmd_pmd852_rows(base, rows);
		for (const systembench_row &row : pmd_specimx_rows(base))
			rows.push_back(row);
		for (const systembench_row &row : pmd_erik_rows(base))
			rows.push_back(row);
	});
}
