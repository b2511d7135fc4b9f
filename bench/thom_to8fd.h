// thom_to8fd.h - the TO8's disk row of bench_thomson: `drux to8` on a BIOS
// of ours (tests/support/thomfdrom.h) that writes and reads back one sector
// of an 80-track plain dump through the built-in CD 90-351 on every pass,
// beside the bare 6809 loop of the to8 row.
//
//   to8fd  goal 60x: the to8 row's machine, with every sector byte moved
//          through the controller's data register (a smart operation finds
//          and fetches the whole sector in one call to the drive)
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thomfdrom.h"

#include <cstdlib>
#include <string>
#include <vector>

inline void thom_to8fd_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	const std::string dir = base + "/to8fd";
	std::system(("mkdir -p '" + dir + "/to8'").c_str());
	bench_write_file(dir + "/to8/to8-0.rom", thomfdrom::to8_disk_bios());
	bench_fill_rom_set(dir, "to8");
	std::vector<uint8_t> disk(327680);
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = uint8_t(i / 256 + i);
	bench_write_file(dir + "/disk.fd", disk);
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ "to8fd", dir, "to8", "-rompath . -flop1 disk.fd", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 6000.0 });
}
