// bench_atarist.cpp - the Atari systems' emulation speed.
//
//   bench_atarist [seconds]
//
// Runs `drux jaguar -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' programs and prints the program's
// "Average speed" line with its ratio to the bare loop beside it
// (systembench.h); the row is described in jaguarbench.h.
#include "jaguarbench.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < 5)
	{
		std::fprintf(stderr, "bench_atarist: at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_atarist.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	systembench_row jaguar;
	bool ran = jaguarbench::make_row(base, seconds, jaguar);
	if (ran)
		ran = systembench_run(jaguar, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
