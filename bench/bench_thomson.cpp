// bench_thomson.cpp - the emulation speed of the Thomson machines, each
// beside a bare 6809 loop for the same emulated time.
//
//   bench_thomson [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a program of ours and prints
// its "Average speed" line with its ratio to the bare loop (systembench.h).
// The rows: the TO7/70 (thom_to770.h), the MO5 (thom_mo5.h), the TO8
// (thom_to8.h), the TO8 reading and writing a disk (thom_to8fd.h), the TO9
// (thom_to9.h), the MO6 (thom_mo6.h).
#include "systembench.h"
#include "thom_mo5.h"
#include "thom_mo6.h"
#include "thom_to770.h"
#include "thom_to8.h"
#include "thom_to8fd.h"
#include "thom_to9.h"

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_thomson", [](const std::string &base, int seconds,
	                                                         std::vector<systembench_row> &rows) {
		thom_to770_rows(base, seconds, rows);
		thom_mo5_rows(base, seconds, rows);
		thom_to8_rows(base, seconds, rows);
		thom_to8fd_rows(base, seconds, rows);
		thom_to9_rows(base, seconds, rows);
		thom_mo6_rows(base, seconds, rows);
	});
}
