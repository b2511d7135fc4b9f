// bench_tlcs900.cpp - the bare TLCS-900/H's speed.
//
//   bench_tlcs900 [seconds]
//
// Runs the Neo Geo Pocket baseline's loop (baretlcs900.h: the core alone
// at 6.144 MHz, a memory increment, a load, an add and DJNZ) for the
// emulated seconds (20 unless given), the fastest of three rounds, and
// prints it as percent of real time and as emulated MHz.
#include "baretlcs900.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
	if (seconds < 1)
	{
		std::fprintf(stderr, "bench_tlcs900: at least 1 second\n");
		return 1;
	}
	double best = 0;
	for (int round = 0; round < 3; round++)
		best = std::max(best, baretlcs900_percent(seconds));
	std::printf("bare TLCS-900/H loop: %.0f %% of real time (%.1f emulated MHz)\n", best, best * 6.144 / 100);
	return 0;
}
