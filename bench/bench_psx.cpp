// bench_psx.cpp - the emulation speed of the PlayStation beside a bare loop
// of its CPU.
//
//   bench_psx [seconds]
//
// Runs `drux psu -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on our BIOS stand-in with a quickload program of ours that
// draws a fill, a Gouraud quad, a semi-transparent textured quad and
// semi-transparent triangles every frame through DMA channel 2 and the GPU
// port, clears an ordering table by DMA channel 6 and keeps root counters 0
// and 2 firing (psxprog.h), the fastest of three rounds that alternate with
// the baseline (systembench.h). Baseline: a plain loop of the PSX CPU on
// psxrun for the same emulated time. Goal on the Release build: 2x real time.
#include "assembler.h"
#include "psxprog.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool assemble(const std::string &source, uint32_t org, std::vector<uint8_t> &bytes)
{
	const asm_outcome outcome = asm_assemble(ASM_MIPS1, source, org);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_psx: %s\n", outcome.message.c_str());
		return false;
	}
	bytes = outcome.program.bytes;
	return true;
}

// Three instructions a turn at psxrun's 33.8688 MHz for the seconds, then
// the host's exit(0).
std::string bare_loop(int seconds)
{
	const uint64_t turns = uint64_t(seconds) * 33868800 / 3;
	return "\tli $8, " + std::to_string(turns) + R"(
1:	addiu $8, $8, -1
	bnez  $8, 1b
	nop
	li    $2, 4001
	move  $4, $0
	syscall
	nop
)";
}

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> bios, draw, bare;
	if (!assemble(psx_bios_source(), kPsxBios, bios) ||
	    !assemble(psx_program_source(psx_draw_program_body()), kPsxExeOrg, draw) ||
	    !assemble(bare_loop(seconds), kPsxExeOrg, bare))
		return;
	bios.resize(kPsxBiosSize);
	std::system(("mkdir -p '" + base + "/psu'").c_str());
	bench_write_file(base + "/psu/ps-22a.bin", bios);
	bench_fill_rom_set(base, "psu");
	bench_write_file(base + "/draw.exe", psx_exe(draw, kPsxExeOrg, kPsxExeOrg, 0, 0x801f0000, 0x100));
	bench_write_file(base + "/bare.exe", psx_exe(bare, kPsxExeOrg, kPsxExeOrg));
	const std::string bare_exe = base + "/bare.exe";
	rows.push_back({ "", base, "psu", "-rompath . -bios 2.2A -quickload draw.exe", "bare PSX CPU loop (psxrun)",
	                 [bare_exe](int n) {
		                 const uint64_t limit = uint64_t(n) * 33868800 * 11 / 10;
		                 return systembench_runner_percent(
		                     "'" PSXRUN_PROGRAM "' -limit " + std::to_string(limit) + " '" + bare_exe + "'", 33.8688);
	                 },
	                 200.0 });
}

} // namespace

int main(int argc, char **argv) { return systembench_main(argc, argv, "bench_psx", add_rows); }
