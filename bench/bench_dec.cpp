// bench_dec.cpp - the emulation speed of the DEC family's systems, each
// beside a bare loop of its main CPU in the same run.
//
//   bench_dec [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' firmware of ours, the
// fastest of three rounds that alternate with the baseline (systembench.h).
// The rows and their goals: dec_vt.h (the VT100), dec_talk.h (the DECtalk
// and the ESQ-1), dec_boards.h (the ZRT-80, H19, HP 16500b and Craft boards).
#include "dec_boards.h"
#include "dec_talk.h"
#include "dec_vt.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_dec", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		dec_vt_rows(base, rows);
		dec_talk_rows(base, seconds, rows);
		dec_boards_rows(rows, base, seconds);
	});
}
