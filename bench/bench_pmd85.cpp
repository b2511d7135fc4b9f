// bench_pmd85.cpp - the emulation speed of the 8080 and Z80 machines of the
// Specialist family.
//
//   bench_pmd85 [seconds]
//
// Each row runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` on a program of ours drawing and beeping, the fastest
// of three rounds alternating with the bare CPU on the same program
// (systembench.h): specimx (pmd_specimx.h, goal 50x) and erik
// (pmd_erik.h, goal 40x).
#include "pmd_erik.h"
#include "pmd_specimx.h"
#include "systembench.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pmd85", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		for (const systembench_row &row : pmd_specimx_rows(base))
			rows.push_back(row);
		for (const systembench_row &row : pmd_erik_rows(base))
			rows.push_back(row);
	});
}
