// bench_sharp8.cpp - the emulation speed of the Sharp Z80 computers: the
// MZ-700 and the X1.
//
//   bench_sharp8 [seconds]
//
// Runs `drux mz700 -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on our monitor stand-in (tests/support/mzrom.h), which
// rewrites the 40 x 25 video and colour RAM in a loop with the PIT tone
// sounding, and `drux x1 ...` on the tests' IPL workload (tests/support/x1rom.h,
// `x1_bench_ipl`), which redraws the text, PCG and three graphic planes every
// frame; each beside a bare Z80 loop on the CP/M runner z80cpm for the
// same T-states at the system's clock (systembench.h: the fastest of three
// alternating rounds). Goals: mz700 50 times real time, x1 25 times. A
// system not in the driver list is said so and left out.
#include "assembler.h"
#include "mzrom.h"
#include "systembench.h"
#include "x1rom.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The MZ-700's drawing: D000-DFFF (video and colour RAM) rewritten over
// and over.
const std::string mz700_draw = R"(
	ld c,0
frame	ld hl,0d000h
fill	ld a,l
	xor c
	ld (hl),a
	inc hl
	ld a,h
	cp 0e0h
	jr nz,fill
	inc c
	jr frame
)";

// With the tone sounding at about 1 kHz.
const std::string mz700_body = mz700_tone_source(443) + mz700_draw;

struct sharp_row
{
	const char *system;
	double clock_mhz;
	double goal_percent;
};

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome monitor = asm_assemble(ASM_Z80, mz_rom_source(mz700_body), 0);
	std::string ipl_error;
	const std::vector<uint8_t> ipl = x1_bench_ipl(&ipl_error);
	const asm_outcome mz700_bare = asm_assemble(ASM_Z80, "\torg 100h\n" + mz700_draw, 0x100);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || monitor.status != asm_status::ok || ipl.empty() ||
	    mz700_bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_sharp8: needs pasmo (apt-get install pasmo) and at least 7 seconds (a shorter run prints no average speed) %s%s\n",
		             monitor.message.c_str(), ipl_error.c_str());
		return 1;
	}
	temp_dir dir("bench_sharp8");
	const std::string base = dir.path();
	bench_write_file(base + "/bare.com", mz700_bare.program.bytes);

	auto bare_percent = [&base](double clock_mhz) {
		return [&base, clock_mhz](int n) {
			const long long tstates = (long long)(n * clock_mhz * 1e6);
			return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
			                                      "/bare.com'",
			                                  clock_mhz);
		};
	};

	const sharp_row systems[] = {
		{ "mz700", 3.546894, 5000.0 },
		{ "x1", 4.0, 2500.0 },
	};
	std::vector<systembench_row> rows;
	for (const sharp_row &s : systems)
	{
		if (!systembench_has_system(s.system))
		{
			std::printf("%s: not in the driver list yet\n", s.system);
			continue;
		}
		mkdir((base + "/" + s.system).c_str(), 0755);
		if (std::string(s.system) == "mz700")
			for (const auto &file : mz_rom_files("mz700", monitor.program.bytes))
				bench_write_file(base + "/mz700/" + file.first, file.second);
		else
			for (const auto &file : x1_rom_files("x1", ipl))
				bench_write_file(base + "/x1/" + file.first, file.second);
		bench_fill_rom_set(base, s.system);
		rows.push_back({ s.system, base, s.system, "-rompath .", "bare Z80 loop (z80cpm)", bare_percent(s.clock_mhz),
		                 s.goal_percent });
	}
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	return ran ? 0 : 1;
}
