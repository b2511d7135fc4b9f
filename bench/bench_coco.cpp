// bench_coco.cpp - the Color Computer's emulation speed.
//
//   bench_coco [seconds]
//
// Runs `drux coco2 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the row of coco_coco2.h and the coco3 rows of
// coco_coco3.h (80-column and 4-bit modes at double speed) against a bare
// 6809E loop for the same emulated time.
#include "coco_coco2.h"
#include "coco_coco3.h"
#include "systembench.h"

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_coco", [](const std::string &base, int seconds,
	                                                     std::vector<systembench_row> &rows) {
		coco_coco2_row(base, seconds, rows);
		coco_coco3_rows(base, seconds, rows);
	});
}
