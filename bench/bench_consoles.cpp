// bench_consoles.cpp - the emulation speed of the consoles with video and
// sound chips of their own, each beside a bare loop of its CPU.
//
//   bench_consoles [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a program of the tests' and
// prints its "Average speed" line with its ratio to the bare loop
// (systembench.h). The rows: the CPS Changer (consoles_cps.h), the
// Astrocade and the PV-1000 (consoles_astro.h), the Arcadia 2001 and the
// APF M-1000 (consoles_arcadia.h), the VC 4000, the Game Master and the
// PasoGo (consoles_vc4k.h), the Channel F, Adventure Vision, Game Pocket
// Computer and Super Cassette Vision (consoles_chf.h) and the Intellivision
// with its Keyboard Component (consoles_intv.h).
#include "consoles_arcadia.h"
#include "consoles_astro.h"
#include "consoles_chf.h"
#include "consoles_cps.h"
#include "consoles_intv.h"
#include "consoles_vc4k.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_consoles: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_consoles.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows = consoles_cps_rows(base, seconds);
	for (const systembench_row &row : consoles_astro_rows(base))
		rows.push_back(row);
	for (const systembench_row &row : consoles_arcadia_rows(base))
		rows.push_back(row);
	for (const systembench_row &row : consoles_vc4k_rows(base))
		rows.push_back(row);
	for (const systembench_row &row : consoles_chf_rows(base))
		rows.push_back(row);
	for (const systembench_row &row : consoles_intv_rows(base))
		rows.push_back(row);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
