// bench_trainer.cpp - the emulation speed of the trainer kits, each beside a
// bare loop of its CPU in the same run.
//
//   bench_trainer [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for each row on the tests' stand-in monitors and
// programs, the fastest of three rounds that alternate with the baseline
// (systembench.h). The rows and their goals: trainer_kim.h (the KIM-1 and
// the Micro-Professor 1), trainer_elf.h (the ELF II).
#include "trainer_elf.h"
#include "trainer_kim.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_trainer", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		trainer_kim_rows(rows, base);
		trainer_elf_rows(rows, base);
	});
}
