// bench_z80homes.cpp - the emulation speed of the Z80 and 8085 home
// computers, each beside a bare loop of its CPU in the same run.
//
//   bench_z80homes [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in ROMs, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: z80homes_ep.h (the Enterprise 128),
// z80homes_kc.h (the TRS-80 Model 100), z80homes_kay.h (the Kaypro 2X),
// z80homes_nb.h (the NewBrain), z80homes_hec.h (the Hector HRX),
// z80homes_gjh.h (the Galaksija and the Jupiter Ace), z80homes_mtx.h (the
// Memotech MTX and the Mattel Aquarius), z80homes_nascom.h (the Nascom 1 and
// the Primo A-64), z80homes_z80ne.h (the Z80NE).
#include "z80homes_ep.h"
#include "z80homes_gjh.h"
#include "z80homes_hec.h"
#include "z80homes_kay.h"
#include "z80homes_kc.h"
#include "z80homes_mtx.h"
#include "z80homes_nascom.h"
#include "z80homes_nb.h"
#include "z80homes_z80ne.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_z80homes", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		z80homes_ep_rows(rows, base);
		for (const systembench_row &row : z80homes_kc_rows(base))
			rows.push_back(row);
		z80homes_kay_rows(rows, base);
		for (const systembench_row &row : z80homes_nb_rows(base))
			rows.push_back(row);
		z80homes_hec_rows(rows, base);
		z80homes_gjh_rows(rows, base);
		z80homes_mtx_rows(rows, base);
		z80homes_nascom_rows(rows, base);
		z80homes_z80ne_rows(rows, base);
	});
}
