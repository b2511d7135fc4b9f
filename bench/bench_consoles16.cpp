// bench_consoles16.cpp - the speed of the cartridge consoles and children's
// computers on their 16-bit and TMS9995 CPUs.
//
//   bench_consoles16 [seconds]
//
// Each row runs `drux SYSTEM -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' stand-in ROMs
// beside a bare loop of its CPU (systembench.h):
//   tutor     the tests' system ROM (tests/support/tutorrom.h): a TMS9928A
//             screen and an SN76489A tone set up, then a loop reading the
//             keyboard through the CRU; the bare TMS9995 counting loop on
//             tms99run, as percent of the Tutor's 10.7 MHz. Goal 40 times
//             real time.
//   vii       the bare u'nSP loop; goal 10 times real time.
//   supracan, vidbrain  flagged not working: figures, no goal.
// A row whose system record or CPU core is not in the program is skipped
// with a line saying so.
#include "systembench.h"
#include "tutorrom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double tutor_clock_mhz = 10.7;

void skip(const char *name, const char *why)
{
	std::printf("%s: skipped (%s)\n", name, why);
}

// The bare TMS9995: a counting loop through memory, for the cycles of the
// seconds at the Tutor's clock.
std::string tutor_bare_command(const std::string &base, int seconds)
{
	using namespace tms99emit;
	emitter e(0);
	e.word(0x8000);
	e.word(0x0100);
	e.org(0x0100);
	e.label("loop");
	e("inc", R(1));
	e("mov", R(1), SYM(0x8100));
	e("a", R(1), R(2));
	e("jmp", "loop");
	const std::vector<uint8_t> image = e.bytes();
	bench_write_file(base + "/tms9995loop.bin", image);
	const uint64_t cycles = uint64_t(seconds * tutor_clock_mhz * 1e6);
	return "'" TMS99RUN_PROGRAM "' -cpu tms9995 -limit " + std::to_string(cycles) + " '" + base + "/tms9995loop.bin'";
}

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	if (systembench_has_system("tutor"))
	{
		std::system(("mkdir -p '" + base + "/tutor'").c_str());
		bench_write_file(base + "/tutor/tutor1.bin", tutorrom::tutor_rom());
		bench_fill_rom_set(base, "tutor");
		const std::string runner = tutor_bare_command(base, seconds);
		rows.push_back({ "tutor", base, "tutor", "-rompath .", "bare TMS9995 loop (tms99run)",
		                 [runner](int) { return systembench_runner_percent(runner, tutor_clock_mhz); }, 4000.0 });
	}
	else
		skip("tutor", "no tutor record");
	// these wait for their records and the u'nSP core
	if (!systembench_has_system("vii"))
		skip("vii", "no vii record or u'nSP core");
	if (!systembench_has_system("supracan"))
		skip("supracan", "no supracan record");
	if (!systembench_has_system("vidbrain"))
		skip("vidbrain", "no vidbrain record");
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_consoles16", add_rows);
}
