// bench_handheld.cpp - the emulation speed of the handhelds and consoles of
// the handheld family, each beside a bare loop of its CPU.
//
//   bench_handheld [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a program of the tests' and
// prints its "Average speed" line with its ratio to the bare loop
// (systembench.h). The rows: the Vectrex (handheld_vectrex.h), the GP32
// (handheld_gp32.h), the Mephisto and Glasgow chess computers
// (handheld_chess.h), the HP48GX (handheld_hp48.h); the GP2X boots with no
// goal.
#include "handheld_chess.h"
#include "handheld_gp32.h"
#include "handheld_hp48.h"
#include "handheld_vectrex.h"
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
		std::fprintf(stderr, "bench_handheld: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_handheld.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::vector<systembench_row> rows = handheld_vectrex_rows(base);
	handheld_gp32_rows(base, rows);
	handheld_chess_rows(base, seconds, rows);
	handheld_hp48_rows(base, rows);
	bool ran = !rows.empty();
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	ran = handheld_gp2x_boot(base, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
