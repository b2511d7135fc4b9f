// bench_sgi.cpp - the Indy's emulation speed.
//
//   bench_sgi [seconds]
//
// Runs `drux ip225015 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on our PROM stand-in (tests/support/ip22prog.h),
// whose R5000 program draws the Newport test picture through the REX3 and
// then, round after round, writes 4,096 host pixels through the REX3, reads
// a disk sector (ID 1) and a CD sector (ID 4) by DMA through the WD33C93's
// descriptor chain, clears 16 KB of RAM and sums the CD sector; beside it mipsrun's bare R5000 loop on the
// native back end for the same emulated time at 150 MHz (systembench.h).
// The goal is 3 times real time.
#include "assembler.h"
#include "cdimagefile.h"
#include "ip22prog.h"
#include "newportprog.h"
#include "pchdimage.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 300.0;
constexpr double clock_mhz = 150.0;

// Three instructions a turn, then exit(0).
std::string bare_loop(int seconds)
{
	const unsigned long turns = (unsigned long)(seconds * clock_mhz * 1e6 / 3);
	return "\t.set noreorder\n\t.globl __start\n__start:\n\tli $8, " + std::to_string(turns) +
	       "\n1:\taddiu $8, $8, -1\n\tbnez $8, 1b\n\tnop\n\tli $2, 4001\n\tli $4, 0\n\tsyscall\n";
}

double bare_percent(const std::string &dir, int seconds)
{
	const std::string source = bare_loop(seconds);
	bench_write_file(dir + "/bare.S", std::vector<uint8_t>(source.begin(), source.end()));
	if (std::system(("cd '" + dir + "' && mips-linux-gnu-gcc -mips3 -mabi=32 -mno-abicalls -fno-pic -nostdlib -static "
	                 "-o bare.elf bare.S").c_str()) != 0)
		return -1;
	return systembench_runner_percent("'" MIPSRUN_PROGRAM "' -cpu r5000 -backend native '" + dir + "/bare.elf'", clock_mhz);
}

// One round: 4,096 host pixels through the REX3, a disk and a CD sector by
// DMA, 16 KB of RAM cleared, and the CD sector summed 16 times.
const char *const rounds = R"(
round:
	rex3  0x004, 0x0006             # host pixels, 64 x 64 from (200, 400)
	rex3  0x150, (200 << 16) | 400
	rex3  0x154, (263 << 16) | 463
	lui   $9, 0x0200
	li    $14, 4096
2:	addiu $14, $14, -1
	bnez  $14, 2b
	sw    $9, 0xa30($8)
	scsi_read 1, 5, 1, 512, 0x08001000, 0x08010000, 0xa8000200
	scsi_read 4, 3, 1, 2048, 0x08001000, 0x08020000, 0xa8000208
	li    $15, 0x88100000           # clear 16 KB
	li    $14, 4096
3:	addiu $14, $14, -1
	sw    $0, 0($15)
	bnez  $14, 3b
	addiu $15, $15, 4
	li    $16, 16                   # sum the CD sector
	li    $17, 0
4:	li    $15, 0x88020000
	li    $14, 512
5:	lw    $9, 0($15)
	addiu $14, $14, -1
	addu  $17, $17, $9
	bnez  $14, 5b
	addiu $15, $15, 4
	addiu $16, $16, -1
	bnez  $16, 4b
	nop
	put   0xa8000300, $17
	pass
	b     round
	nop
)";

void add_rows(const std::string &base, int, std::vector<systembench_row> &rows)
{
	const asm_outcome prom = asm_assemble(ASM_MIPS3, ip22_prom_source(std::string(newport_drawing_source) + rounds),
	                                      kIp22Prom);
	if (prom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_sgi: our PROM does not assemble (binutils-mips-linux-gnu): %s\n",
		             prom.message.c_str());
		return;
	}
	const std::string dir = base + "/ip22";
	std::system(("mkdir -p '" + dir + "/ip225015'").c_str());
	std::vector<uint8_t> image = prom.program.bytes;
	image.resize(0x80000, 0);   // the ROM set's length
	bench_write_file(dir + "/ip225015/ip225015.bin", image);
	if (!pc_make_hd_image(dir + "/disk.chd", { 4, 2, 8, 512, 0 }, { 5 }))
	{
		std::fprintf(stderr, "bench_sgi: the disk image cannot be written\n");
		return;
	}
	const std::string cd = cd_image_file(dir + "/cd.chd", { { "MODE1", 8, false } }, [](uint32_t lba, uint8_t *frame) {
		for (int i = 0; i < 2048; i++)
			frame[i] = uint8_t(lba + i);
	});
	if (!cd.empty())
	{
		std::fprintf(stderr, "bench_sgi: %s\n", cd.c_str());
		return;
	}
	rows.push_back({ "", dir, "ip225015", "-rompath . -harddisk disk.chd -cdrom cd.chd",
	                 "bare R5000 loop (mipsrun, native back end)", [dir](int n) { return bare_percent(dir, n); },
	                 goal_percent });
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_sgi", add_rows);
}
