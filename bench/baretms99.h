// baretms99.h - the bare 9900-family baseline of the system benches: a
// counting loop through memory on tms99run, for the cycles of the seconds at
// the system's clock.
#pragma once

#include "systembench.h"
#include "../tests/emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <string>
#include <vector>

// cpu: tms99run's -cpu name ("tms9900", "tms9995"); the image goes to
// base/<cpu>loop.bin. The workspace and the stored word sit at workspace and
// workspace + 100h (inside 16 KiB for the TMS9980A: 2000h).
inline std::string baretms99_command(const std::string &base, const char *cpu, double clock_mhz, int seconds,
                                     uint16_t workspace = 0x8000)
{
	using namespace tms99emit;
	emitter e(0);
	e.word(workspace);
	e.word(0x0100);
	e.org(0x0100);
	e.label("loop");
	e("inc", R(1));
	e("mov", R(1), SYM(uint16_t(workspace + 0x100)));
	e("a", R(1), R(2));
	e("jmp", "loop");
	const std::string file = base + "/" + cpu + "loop.bin";
	bench_write_file(file, e.bytes());
	const uint64_t cycles = uint64_t(seconds * clock_mhz * 1e6);
	return "'" TMS99RUN_PROGRAM "' -cpu " + std::string(cpu) + " -limit " + std::to_string(cycles) + " '" + file + "'";
}
