// bench_ppcexc.cpp - the cost of a guest exception on the PowerPC
// recompiler: a loop of program-check exceptions on a 403GA.
//
//   bench_ppcexc [exceptions [rounds]]
//
// The loop traps with tw 31,r0,r0 (an unconditional trap, a program
// exception) exceptions times (1,000,000 by default); the handler at EVPR +
// 700h counts in r3 and returns past the trap. The trap heads its block: in
// the short form only the loop's compare and branch follow it, in the long
// form also 120 instructions that run only once the loop ends, so that the
// exception is taken early in a block of 123 instructions. Each form runs on
// both back ends, rounds times (5 by default); the fastest run counts. The
// loop ends in a store to DONE_PORT, whose handler ends the run at once
// (a jump to itself would run on to the end of its slice, up to a million
// passes, in the time measured).
// Printed: the wall time of each run and its time per exception.
#include "cpubench.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace cpubench;

constexpr uint32_t PPC_CLOCK = 33000000, CODE = 0x100, HANDLER = 0x700, DONE_PORT = 0x100000;

// The run's end: the store to DONE_PORT.
class done_store : public romrun_monitor
{
public:
	romrun_verdict check(running_device *, uint64_t) override { return seen ? ROMRUN_PASSED : ROMRUN_GOING; }
	bool ended() const override { return seen; }
	uint64_t ended_at() const override { return cycles; }
	bool     seen = false;
	uint64_t cycles = 0;
};
done_store *watching;

void done_w(address_space *space, offs_t, uint32_t, uint32_t)
{
	if (watching != nullptr && !watching->seen)
	{
		watching->seen = true;
		watching->cycles = cpu_cycles_total(space->device);
		cpu_abort_timeslice(space->device);
	}
}

ADDRESS_MAP_START(bench_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(DONE_PORT, DONE_PORT + 3) AM_WRITE(done_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(ppc_exc_bench, "ppcexcbench", ppcdrc_get_info_403ga, PPC_CLOCK, bench_map)

// li r3,0 / lis r5,N@h / ori r5,r5,N@l /
// loop: tw 31,r0,r0 / cmpw r3,r5 / bne loop / (addi r6,r6,1 x fill) /
// lis r7,DONE_PORT@h / stw r7,0(r7) / done: b done
const uint32_t loop_program[] = { 0x38600000, 0x3ca00000, 0x60a50000, 0x7fe00008, 0x7c032800, 0x4082fff8 };
constexpr uint32_t FILL = 0x38c60001, DONE_WORD = 0x48000000;
const uint32_t done_program[] = { 0x3ce00000 | (DONE_PORT >> 16), 0x90e70000, DONE_WORD };
// addi r3,r3,1 / mfsrr0 r4 / addi r4,r4,4 / mtsrr0 r4 / rfi
const uint32_t handler_program[] = { 0x38630001, 0x7c9a02a6, 0x38840004, 0x7c9a03a6, 0x4c000064 };

struct result
{
	figures  f;
	uint32_t count = 0;
	bool     ok = false;
};

// Writes the loop and the handler; the address of done.
uint32_t load(address_space *space, uint32_t exceptions, uint32_t fill)
{
	uint32_t a = CODE;
	for (const uint32_t word : loop_program)
	{
		memory_write_dword_32be(space, a, word);
		a += 4;
	}
	memory_write_dword_32be(space, CODE + 4, loop_program[1] | (exceptions >> 16));
	memory_write_dword_32be(space, CODE + 8, loop_program[2] | (exceptions & 0xffff));
	for (uint32_t n = 0; n < fill; n++, a += 4)
		memory_write_dword_32be(space, a, FILL);
	for (const uint32_t word : done_program)
	{
		memory_write_dword_32be(space, a, word);
		a += 4;
	}
	a -= 4;
	for (size_t i = 0; i < sizeof(handler_program) / sizeof(handler_program[0]); i++)
		memory_write_dword_32be(space, offs_t(HANDLER + 4 * i), handler_program[i]);
	return a;
}

result run(uint32_t exceptions, uint32_t fill, const drcbe_interface *backend)
{
	drcuml_force_backend(backend);
	test_machine harness(&ppc_exc_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	const uint32_t done = load(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), exceptions, fill);
	powerpc_state *ppc = ppc_get_state(cpu);
	ppc->msr = 0;
	ppc->pc = CODE;
	result r;
	done_store end;
	watching = &end;
	const romrun_outcome out = timed_run("bench_ppcexc", harness, slice_end, cpu, PPC_PC, ~uint64_t(0), { &end });
	watching = nullptr;
	r.f = timed_figures(out);
	r.count = ppc->r[3];
	r.ok = out.verdict == ROMRUN_PASSED && r.count == exceptions && ppc->pc == done;
	drcuml_force_backend(nullptr);
	return r;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const unsigned long exceptions = argc > 1 ? std::strtoul(argv[1], nullptr, 0) : 1000000;
	const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
	if (exceptions < 1 || exceptions > 100000000 || rounds < 1)
	{
		std::fprintf(stderr, "usage: bench_ppcexc [exceptions (1 to 100000000) [rounds]]\n");
		return 2;
	}
	struct side
	{
		const char *           name;
		const drcbe_interface *backend;
		uint32_t               fill;
		result                 best;
	};
	std::vector<side> sides;
	for (const uint32_t fill : { 0u, 120u })
	{
		sides.push_back({ "portable", &drcbe_portable_be_interface, fill, {} });
		if (drcbe_x64_host_supported())
			sides.push_back({ "native", &drcbe_x64_be_interface, fill, {} });
	}
	for (int round = 0; round < rounds; round++)
		for (side &s : sides)
		{
			const result r = run(uint32_t(exceptions), s.fill, s.backend);
			if (!r.ok)
			{
				std::fprintf(stderr, "bench_ppcexc: %s back end: %u exceptions counted, %u expected\n", s.name,
				             r.count, uint32_t(exceptions));
				return 1;
			}
			if (round == 0 || r.f.seconds < s.best.f.seconds)
				s.best = r;
		}
	std::printf("PowerPC 403GA, %u program-check exceptions (trap, handler, rfi)\n", uint32_t(exceptions));
	for (const side &s : sides)
		std::printf("%-5s block, %-8s back end: %.4f s, %.1f ns an exception\n", s.fill ? "long" : "short", s.name,
		            s.best.f.seconds, s.best.f.seconds * 1e9 / double(uint32_t(exceptions)));
	return 0;
}
