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
//   vii       the tests' bench cartridge (tests/support/viicart.h): two
//             full tile pages and 256 sprites drawn every frame; the bare
//             u'nSP counting loop on unsprun, as percent of the Vii's
//             27 MHz. Goal 10 times real time.
//   supracan, vidbrain  flagged not working: figures, no goal.
// A row whose system record or CPU core is not in the program is skipped
// with a line saying so.
#include "systembench.h"
#include "tutorrom.h"
#include "viicart.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double tutor_clock_mhz = 10.7;
constexpr double vii_clock_mhz = 27.0;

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

// The bare u'nSP: a counting loop through memory (16 cycles a turn), for
// the cycles of the seconds at the Vii's clock.
std::string vii_bare_command(const std::string &base, int seconds)
{
	// add r1, 01 / store [0100], r1 / add r2, r1 / jmp back
	const uint16_t words[] = { 0x0241, 0xd319, 0x0100, 0x0501, 0xee45 };
	std::vector<uint8_t> image;
	for (uint16_t w : words)
		image.insert(image.end(), { uint8_t(w >> 8), uint8_t(w) });
	bench_write_file(base + "/unsploop.bin", image);
	const uint64_t cycles = uint64_t(seconds * vii_clock_mhz * 1e6);
	return "'" UNSPRUN_PROGRAM "' -limit " + std::to_string(cycles) + " '" + base + "/unsploop.bin'";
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
	if (systembench_has_system("vii"))
	{
		const std::string cart = viicart::bench_cart().file();
		bench_write_file(base + "/viibench.bin", std::vector<uint8_t>(cart.begin(), cart.end()));
		const std::string runner = vii_bare_command(base, seconds);
		rows.push_back({ "vii", base, "vii", "-cart viibench.bin", "bare u'nSP loop (unsprun)",
		                 [runner](int) { return systembench_runner_percent(runner, vii_clock_mhz); }, 1000.0 });
	}
	else
		skip("vii", "no vii record");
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
