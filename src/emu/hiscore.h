// hiscore.h - keeping the score tables of emulated systems between runs.
//
// "hiscore.dat" (read from the current directory) lists for each system the
// memory ranges holding its score table, with the byte values the system
// leaves at the first and last address of each range once the table is set
// up. A per-frame timer waits for those bytes, then copies the system's
// ".hi" file from "hiscore_directory" into the ranges; at exit the ranges
// are written back, replacing the file only once it is complete.
#pragma once

#include <cstdint>

class running_machine;

void hiscore_init(running_machine *machine);
void hiscore_periodic(running_machine *machine, void *ptr, int32_t param);
void hiscore_close(running_machine *machine);

// The ranges read for the running system, in file order.
struct hiscore_range
{
	int32_t cpu;
	int32_t address;
	int32_t length;
	int32_t start_byte;
	int32_t end_byte;
};
int hiscore_range_count();
const hiscore_range *hiscore_range_at(int index);
bool hiscore_scores_loaded();
