// bench_homecomp.cpp - the emulation speed of the DAI, the Colour Genie, the
// Super-80, the Sorcerer, the TVC 64, the Pegasus, the Elwro 800 Junior,
// the Pyldin-601, the FK-1, the Tiki-100 and the PP-01, each beside a bare
// loop of its CPU in the same run.
//
//   bench_homecomp [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: homecomp_dai.h (the DAI), homecomp_cgs.h (the
// Colour Genie and the Super-80), homecomp_sorc.h (the Exidy Sorcerer),
// homecomp_tvc.h (the TVC 64, Pegasus, Elwro 800 Junior and Pyldin-601),
// homecomp_tiki.h (the FK-1, the Tiki-100 and the PP-01).
#include "homecomp_cgs.h"
#include "homecomp_dai.h"
#include "homecomp_sorc.h"
#include "homecomp_tiki.h"
#include "homecomp_tvc.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_homecomp", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		homecomp_dai_rows(rows, base);
		homecomp_cgs_rows(base, rows);
		for (systembench_row &row : homecomp_sorc_rows(base))
			rows.push_back(row);
		homecomp_tvc_rows(base, seconds, rows);
		homecomp_tiki_rows(base, rows);
	});
}
