// coco_coco2.h - the coco2 row of bench_coco: the tests' stand-in BASIC ROM
// (tests/support/cocorom.h) started on its bench command, which writes
// semigraphics bytes over the text screen and the DAC ramp with sound on,
// against the bare 6809E loop of bare68xx.h on m6809run. Goal: 60 times
// real time.
#pragma once

#include "bare68xx.h"
#include "cocorom.h"
#include "systembench.h"

#include <string>
#include <vector>

inline void coco_coco2_row(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/coco2'").c_str());
	bench_write_file(base + "/coco2/bas12.rom", cocorom::basic_rom(4));
	bench_write_file(base + "/coco2/extbas11.rom", std::vector<uint8_t>(0x2000, 0x39));
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string runner = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin' -cpu m6809e";
	rows.push_back({ "coco2", base, "coco2", "-rompath .", "bare 6809E loop (m6809run)",
	                 [runner](int) { return systembench_runner_percent(runner, 1.0); }, 6000.0 });
}
