// bench_bebox.cpp - the emulation speed of the BeBox and the Pippin.
//
//   bench_bebox [seconds]
//
// bebox: runs `drux bebox -nothrottle -video none -nosound -seconds_to_run
// N` (N = 60 unless given) on a boot block of ours in which CPU 1 releases
// CPU 2 and both then loop on the bus: CPU 1 reads the interrupt-source
// register (a 64-bit handler) and counts in RAM, CPU 2 (sent through the
// trap at 9421FFF0 to 0x700) counts in RAM. The goal is at least 100 %
// (real time): two 66 MHz 603s on one host thread.
// pippin: `drux pippin ...` on a ROM of ours whose loop polls the toggle
// at F3008800 and counts in RAM; the goal is at least 200 %.
// Both against a bare 603 loop on the recompiler (addi, cmpwi, bne on a
// 66 MHz 603 alone) for the same emulated time.
#include "assembler.h"
#include "cpubench.h"
#include "systembench.h"

#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t PPC_CLOCK = 66000000;

ADDRESS_MAP_START(bare_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(ppc603_bare, "ppc603bare", ppcdrc_get_info_603, PPC_CLOCK, bare_map)

// The bare loop at 0x100 for the emulated seconds, in percent of real time.
double bare_percent(int seconds)
{
	test_machine harness(&ppc603_bare_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// loop: addi r3,r3,1 / cmpwi r3,0 / bne loop (r3 never wraps in time)
	const uint32_t loop[] = { 0x38630001, 0x2c030000, 0x4082fff8 };
	for (int i = 0; i < 3; i++)
		memory_write_dword_64be(space, 0x100 + 4 * i, loop[i]);
	powerpc_state *ppc = ppc_get_state(cpu);
	ppc->msr = 0;
	ppc->pc = 0x100;
	ppc->r[3] = 1;
	const uint64_t cycles = uint64_t(seconds) * PPC_CLOCK;
	const auto start = std::chrono::steady_clock::now();
	const romrun_outcome out = cpubench::timed_run("bench_bebox", harness, slice_end, cpu, PPC_PC, cycles, {});
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	(void)out;
	return wall > 0 ? 100.0 * seconds / wall : -1;
}

// CPU 1 (bit 25 of 7FFFF3F0 clear) puts "addi r9,r9,1 / stw r9,0x3100(0) /
// b -8" at 0x700, releases CPU 2 and loops reading 7FFFF2F0; CPU 2 jumps to
// the trap, which goes on at 0x700.
const char bebox_source[] = R"(
	.org 0x100
	lis r1, 0x8000
	lwz r3, -0x0c10(r1)
	andis. r3, r3, 0x0200
	bne cpu2
	lis r3, 0x3929
	ori r3, r3, 0x0001
	stw r3, 0x700(0)
	lis r3, 0x9120
	ori r3, r3, 0x3100
	stw r3, 0x704(0)
	lis r3, 0x4bff
	ori r3, r3, 0xfff8
	stw r3, 0x708(0)
	lis r3, 0xa000
	stw r3, -0x0b10(r1)
loop:	lwz r4, -0x0d10(r1)
	addi r5, r5, 1
	stw r5, 0x3000(0)
	b loop
cpu2:	lis r7, 0x9422
	addi r7, r7, -16
	mtctr r7
	bctr
)";

// The toggle polled and a count kept.
const char pippin_source[] = R"(
	.org 0x100
	lis r1, 0xf300
	ori r1, r1, 0x8800
loop:	lwz r4, 4(r1)
	addi r5, r5, 1
	stw r5, 0x3000(0)
	b loop
)";

// The Pippin's ROM files for the top megabyte given (see beboxrom.h).
void write_pippin_roms(const std::string &dir, const std::vector<uint8_t> &top)
{
	std::vector<uint8_t> image(0x400000, 0);
	std::copy(top.begin(), top.end(), image.begin() + 0x300000);
	static const char *const names[4] = { "341s0251.u1", "341s0252.u2", "341s0253.u3", "341s0254.u4" };
	for (int n = 0; n < 4; n++)
	{
		std::vector<uint8_t> file(0x100000);
		const size_t lane = 6 - 2 * n;
		for (size_t k = 0; k < 0x80000; k++)
		{
			file[2 * k] = image[8 * k + lane + 1];
			file[2 * k + 1] = image[8 * k + lane];
		}
		bench_write_file(dir + "/" + names[n], file);
	}
	bench_write_file(dir + "/504par4.0i.ic7", std::vector<uint8_t>(0x10000));
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome bebox = asm_assemble(ASM_POWERPC, bebox_source, 0);
	const asm_outcome pippin = asm_assemble(ASM_POWERPC, pippin_source, 0);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || bebox.status != asm_status::ok || pippin.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_bebox: needs binutils-powerpc-linux-gnu and at least 7 seconds (a shorter run prints no average speed)\n%s%s",
		             bebox.message.c_str(), pippin.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_bebox.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/bebox' '" + base + "/pippin'").c_str());
	std::vector<uint8_t> boot = bebox.program.bytes;
	boot.resize(0x4000, 0);
	bench_write_file(base + "/bebox/bootnub.rom", boot);
	bench_write_file(base + "/bebox/bootmain.rom", std::vector<uint8_t>(0x20000, 0xff));
	std::vector<uint8_t> top = pippin.program.bytes;
	top.resize(0x100000, 0);
	write_pippin_roms(base + "/pippin", top);

	const systembench_row bebox_row = { "bebox", base, "bebox", "-rompath .", "bare 603 loop (recompiler)",
		                                bare_percent, 100.0 };
	const systembench_row pippin_row = { "pippin", base, "pippin", "-rompath .", "bare 603 loop (recompiler)",
		                                 bare_percent, 200.0 };
	const bool bebox_ran = systembench_run(bebox_row, seconds);
	const bool ran = systembench_run(pippin_row, seconds) && bebox_ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
