// coco_coco3.h - the coco3 rows of bench_coco: the tests' stand-in CoCo 3
// ROM (tests/support/coco3rom.h) started on its bench commands at double
// speed, one drawing over an 80-column text screen with attributes, one
// over a 4-bit graphics screen, against the bare 6809E loop of bare68xx.h
// on m6809run. Goal: 40 times real time.
#pragma once

#include "bare68xx.h"
#include "coco3rom.h"
#include "systembench.h"

#include <string>
#include <vector>

inline void coco_coco3_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string runner = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin' -cpu m6809e";
	const struct
	{
		const char *name;
		int command;
	} modes[] = { { "coco3 80-column", 3 }, { "coco3 4-bit", 4 } };
	for (const auto &mode : modes)
	{
		const std::string dir = base + "/coco3-" + std::to_string(mode.command);
		std::system(("mkdir -p '" + dir + "/coco3'").c_str());
		bench_write_file(dir + "/coco3/coco3.rom", coco3rom::rom(mode.command));
		rows.push_back({ mode.name, dir, "coco3", "-rompath .", "bare 6809E loop (m6809run)",
		                 [runner](int) { return systembench_runner_percent(runner, 1.0); }, 4000.0 });
	}
}
