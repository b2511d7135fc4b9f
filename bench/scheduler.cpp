// Scheduler cost: two test CPUs (2 MHz and 1 MHz) and a 1 kHz timer, run by
// the scheduler; against the bare loop that calls the two cores' execute
// routines for the same cycles per millisecond without it. Prints emulated
// seconds per wall second for both and the scheduler's cost per timeslice,
// with the CPUs running a NOP loop through their program spaces and with the
// CPUs halted (so that the timeslice is nearly all scheduler).
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/timer.h"
#include "testcpu.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const uint32_t FAST_CLOCK = 2000000;
const uint32_t SLOW_CLOCK = 1000000;
const int TIMER_HZ = 1000;

MCONFIG_START(bench_config)
	MCONFIG_CPU_ADD("fast", testcpu_get_info, FAST_CLOCK)
	MCONFIG_CPU_ADD("slow", testcpu_get_info, SLOW_CLOCK)
MCONFIG_END

const game_driver bench_driver = { "bench/scheduler", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

struct workload
{
	const char *   name;
	const uint8_t *program;
	int            length;
	int            seconds;   // emulated, per run
};

const uint8_t nop_loop[] = { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00 };   // 6 x NOP; JP 0
const uint8_t halt[] = { 0x02 };
const workload workloads[] = {
	{ "NOP loop", nop_loop, int(sizeof(nop_loop)), 10 },
	{ "halted", halt, int(sizeof(halt)), 200 },
};

uint64_t ticks;
void tick_cb(running_machine *, void *, int32_t) { ticks++; }

// A machine started in run-loop order and reset, both CPUs in their loop and
// the timer running.
std::unique_ptr<test_machine> boot(const workload &w)
{
	auto harness = std::make_unique<test_machine>(&bench_driver);
	harness->start();
	running_machine *machine = *harness;
	emu_timer *tick = timer_alloc(machine, tick_cb, nullptr, __FILE__, __LINE__, "tick_cb");
	harness->reset();
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / TIMER_HZ);
	timer_arm(tick, period, 0, period);
	for (running_device *cpu : { machine->cpu[0], machine->cpu[1] })
		testcpu_load(cpu, w.program, w.length);
	return harness;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct result
{
	double   wall;      // seconds
	uint64_t slices;    // timeslices, or execute rounds of the bare loop
	uint64_t cycles;
	uint64_t ticks;
};

// The scheduler: timeslices until the emulated time has passed.
result run_scheduled(const workload &w)
{
	const auto harness = boot(w);
	running_machine *machine = *harness;
	ticks = 0;
	const attotime end = attotime_make(w.seconds, 0);
	result r = {};
	const auto start = std::chrono::steady_clock::now();
	while (attotime_compare(timer_get_exec_state(machine)->basetime, end) < 0)
	{
		scheduler_run_timeslice(machine);
		r.slices++;
	}
	r.wall = seconds_since(start);
	r.cycles = cpu_cycles_total(machine->cpu[0]) + cpu_cycles_total(machine->cpu[1]);
	r.ticks = ticks;
	return r;
}

// The bare loop: the same cores and programs, one execute call per CPU and
// millisecond, no scheduler.
result run_bare(const workload &w)
{
	const auto harness = boot(w);
	running_machine *machine = *harness;
	running_device *fast = machine->cpu[0], *slow = machine->cpu[1];
	cpuinfo info;
	testcpu_get_info(nullptr, nullptr, CPUINFO_FCT_EXECUTE, &info);
	const device_execute_func execute = reinterpret_cast<device_execute_func>(info.f);
	const int32_t fast_slice = int32_t(FAST_CLOCK / TIMER_HZ), slow_slice = int32_t(SLOW_CLOCK / TIMER_HZ);
	result r = {};
	const auto start = std::chrono::steady_clock::now();
	for (uint64_t ms = 0; ms < uint64_t(w.seconds) * TIMER_HZ; ms++)
	{
		r.cycles += uint64_t((*execute)(fast, fast_slice));
		r.cycles += uint64_t((*execute)(slow, slow_slice));
		r.slices++;
	}
	r.wall = seconds_since(start);
	return r;
}

} // namespace

int main()
{
	std::printf("a %u Hz and a %u Hz test CPU with a %d Hz timer, best of 5 alternating rounds\n", FAST_CLOCK,
	            SLOW_CLOCK, TIMER_HZ);
	for (const workload &w : workloads)
	{
		result scheduled = {}, bare = {};
		for (int round = 0; round < 5; round++)
		{
			const result s = run_scheduled(w), b = run_bare(w);
			if (round == 0 || s.wall < scheduled.wall)
				scheduled = s;
			if (round == 0 || b.wall < bare.wall)
				bare = b;
		}
		std::printf("\n%s, %d emulated s:\n", w.name, w.seconds);
		std::printf("  scheduler: %10.1f emulated s per wall s  (%llu timeslices, %llu timer ticks, %llu cycles)\n",
		            w.seconds / scheduled.wall, static_cast<unsigned long long>(scheduled.slices),
		            static_cast<unsigned long long>(scheduled.ticks), static_cast<unsigned long long>(scheduled.cycles));
		std::printf("  bare loop: %10.1f emulated s per wall s  (%llu rounds of two execute calls, %llu cycles)\n",
		            w.seconds / bare.wall, static_cast<unsigned long long>(bare.slices),
		            static_cast<unsigned long long>(bare.cycles));
		std::printf("  per timeslice: %.0f ns with the scheduler, %.0f ns bare: %.0f ns scheduler cost, ratio %.3f\n",
		            scheduled.wall * 1e9 / double(scheduled.slices), bare.wall * 1e9 / double(bare.slices),
		            (scheduled.wall / double(scheduled.slices) - bare.wall / double(bare.slices)) * 1e9,
		            scheduled.wall / bare.wall);
	}
	return 0;
}
