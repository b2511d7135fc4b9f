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
//   supracan  a cartridge of ours (tests/support/supracanrom.h): three
//             64 x 32 tilemaps, the fine-scroll layer and 64 sprites of 4 x 2
//             tiles on, their scroll registers moved in a loop; the bare
//             68000 loop on m68krun, as percent of 10.74 MHz.
//   vidbrain  a cartridge of ours (tests/support/vidbrainrom.h) rewriting the
//             display bytes and the band colours and scanning the keyboard in
//             a loop; the bare F8 loop on f8run, as percent of 1.79 MHz.
//   supracan and vidbrain are flagged not working: figures, no goal.
// A row whose system record or CPU core is not in the program is skipped
// with a line saying so.
#include "baretms99.h"
#include "systembench.h"
#include "supracanrom.h"
#include "tutorrom.h"
#include "viicart.h"
#include "vidbrainrom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double tutor_clock_mhz = 10.7;
constexpr double vii_clock_mhz = 27.0;
constexpr double supracan_clock_mhz = 10.738635;
constexpr double vidbrain_clock_mhz = 1.789772;

void skip(const char *name, const char *why)
{
	std::printf("%s: skipped (%s)\n", name, why);
}

// The bare TMS9995 at the Tutor's clock.
std::string tutor_bare_command(const std::string &base, int seconds)
{
	return baretms99_command(base, "tms9995", tutor_clock_mhz, seconds);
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

// Tile 1 over three 64 x 32 maps and the fine-scroll layer, 64 sprites,
// every layer on, then the scroll registers moved for ever.
const char *const supracan_busy_body = R"(
	lea 0xf42000,%a0
	move.w #2047,%d0
map:	move.w #0x0001,(%a0)+
	dbra %d0,map
	lea 0xf4c000,%a0
	moveq #0,%d1
	moveq #63,%d0
spr:	move.w %d1,(%a0)
	or.w #0x0200,(%a0)+
	move.w #0x0002,(%a0)+
	move.w %d1,(%a0)+
	move.w #0x0800,(%a0)+
	addq.w #3,%d1
	dbra %d0,spr
	move.w #0x0800,0xf00108
	move.w #0x0800,0xf00128
	move.w #0x0800,0xf00148
	move.w #0x0600,0xf00100
	move.w #0x0620,0xf00120
	move.w #0x0600,0xf00140
	move.w #0x0800,0xf00194
	move.w #0x0002,0xf00180
	move.w #0x3000,0xf00020
	move.w #63,0xf00022
	move.w #0x00ec,0xf00008
busy:	addq.w #1,0xf00104
	addq.w #1,0xf00126
	subq.w #1,0xf00146
	addq.w #1,0xf00186
	bra.s busy
)";

// Display bytes and band colours rewritten, and the keyboard scanned.
std::string vidbrain_busy_source()
{
	return vidbrain_status_start() + R"(
	clr
	lr 2,a
frame:
	dci $0810
	lr a,2
	st
	st
	st
	st
	st
	st
	st
)" + vidbrain_display_fill("\tli $ff\n\touts 0\n\tins 1\n") + "\tbr frame\n";
}

// The bare F8: a loop through RAM, for the cycles of the seconds.
std::string vidbrain_bare_command(const std::string &base, int seconds)
{
	const asm_outcome bare = asm_assemble(ASM_F8, "loop:\n\tdci $8000\n\tlm\n\tinc\n\tdci $8000\n\tst\n\tbr loop\n", 0);
	if (bare.status != asm_status::ok)
		return "false";
	bench_write_file(base + "/f8loop.bin", bare.program.bytes);
	const uint64_t cycles = uint64_t(seconds * vidbrain_clock_mhz * 1e6);
	return "'" F8RUN_PROGRAM "' -limit " + std::to_string(cycles) + " '" + base + "/f8loop.bin'";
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
	const std::vector<uint8_t> supracan_cart_bytes = supracan_cart(supracan_scene_setup() + supracan_busy_body);
	const asm_outcome supracan_bare =
		asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, supracan_clock_mhz), 0);
	if (!systembench_has_system("supracan"))
		skip("supracan", "no supracan record");
	else if (supracan_cart_bytes.empty() || supracan_bare.status != asm_status::ok)
		skip("supracan", "needs binutils-m68k-linux-gnu");
	else
	{
		std::system(("mkdir -p '" + base + "/supracan'").c_str());
		bench_write_file(base + "/supracan/busy.bin", supracan_cart_bytes);
		bench_write_file(base + "/supracan/bare.bin", supracan_bare.program.bytes);
		char address[16];
		std::snprintf(address, sizeof(address), "0x%x", unsigned(supracan_bare.program.labels.at("pass")));
		const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/supracan/bare.bin' -cpu 68000 -pass " +
		                           address + " -baseline";
		rows.push_back({ "supracan", base + "/supracan", "supracan", "-cart busy.bin", "bare 68000 loop (m68krun)",
		                 [runner](int) { return systembench_runner_percent(runner, supracan_clock_mhz); }, 0 });
	}
	const std::vector<uint8_t> vidbrain_cart_bytes = vidbrain_cart(vidbrain_busy_source());
	if (!systembench_has_system("vidbrain"))
		skip("vidbrain", "no vidbrain record");
	else if (vidbrain_cart_bytes.empty())
		skip("vidbrain", "needs dasm");
	else
	{
		std::system(("mkdir -p '" + base + "/vidbrain'").c_str());
		bench_write_file(base + "/vidbrain/busy.bin", vidbrain_cart_bytes);
		for (const auto &rom : vidbrain_roms())
			bench_write_file(base + "/vidbrain/" + rom.first, rom.second);
		const std::string runner = vidbrain_bare_command(base, seconds);
		rows.push_back({ "vidbrain", base, "vidbrain", "-rompath . -cart vidbrain/busy.bin", "bare F8 loop (f8run)",
		                 [runner](int) { return systembench_runner_percent(runner, vidbrain_clock_mhz); }, 0 });
	}
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_consoles16", add_rows);
}
