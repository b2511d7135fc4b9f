// cpubench.h - what the CPU benchmarks share: the Z80 core on zexdoc as the
// yardstick, a timed run under the scheduler, and the count of the
// instructions a run executed (the same work again, one instruction per
// execute call).
#pragma once

#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace cpubench {

constexpr uint32_t Z80_CLOCK = 4000000;

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

// 1 MB on a 32-bit bus.
ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
ADDRESS_MAP_END

inline void ignore_port_w(address_space *, offs_t, uint8_t) {}

ADDRESS_MAP_START(cpm_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_WRITE(ignore_port_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(z80_bench, "z80bench", z80_get_info, Z80_CLOCK, ram_map,
                MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cpm_io_map))

struct figures
{
	uint64_t cycles = 0, instructions = 0;
	double   seconds = 0;
};

// The timed run under the scheduler.
inline romrun_outcome timed_run(const char *name, test_machine &harness, emu_timer *slice_end, running_device *cpu,
                                int pc_index, uint64_t limit, std::vector<romrun_monitor *> monitors)
{
	romrun_setup setup = { name, &harness, slice_end, cpu, pc_index, limit };
	setup.stuck_slices = 1 << 30;
	return romrun_run(setup, monitors);
}

// The timed run of a loop that ends in a jump to itself at done, with the
// message "<name>: the <loop> did not end at its trap" where it did not.
inline romrun_outcome timed_loop(const char *name, const char *loop, test_machine &harness, emu_timer *slice_end,
                                 running_device *cpu, int pc_index, uint64_t done)
{
	romrun_success_trap trap(done, false);
	const romrun_outcome out = timed_run(name, harness, slice_end, cpu, pc_index, ~uint64_t(0), { &trap });
	if (out.verdict != ROMRUN_PASSED)
		std::fprintf(stderr, "%s: the %s did not end at its trap\n", name, loop);
	return out;
}

// The 4 KB that the CRC-32 loops of the benches checksum, byte by byte, and
// the host's CRC-32 (reflected, polynomial EDB88320h, not complemented) of it.
inline uint8_t crc_data_byte(uint32_t a)
{
	return uint8_t(a * 7 + (a >> 5));
}

inline uint32_t host_crc()
{
	uint32_t crc = 0xffffffff;
	for (uint32_t a = 0; a < 0x1000; a++)
	{
		crc ^= crc_data_byte(a);
		for (int bit = 0; bit < 8; bit++)
			crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
	}
	return crc;
}

// The host's CRC repeats times; seconds (sink keeps the loop).
inline double time_host_crc(uint32_t repeats, volatile uint32_t &sink)
{
	const auto start = std::chrono::steady_clock::now();
	for (uint32_t i = 0; i < repeats; i++)
		sink = sink + host_crc();
	const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
	return elapsed.count();
}

// The cycles and seconds of a timed run.
inline figures timed_figures(const romrun_outcome &out)
{
	figures f;
	f.cycles = out.cycles;
	f.seconds = out.seconds;
	return f;
}

// One instruction per execute call until the cycles are reached or the PC
// stops at stop.
inline figures count_instructions(running_device *cpu, uint64_t cycles, int pc_index, uint64_t stop)
{
	const auto execute = cpu_get_class_data(cpu)->execute;
	uint64_t n = 0, spent = 0;
	while (spent < cycles)
	{
		if (uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + pc_index)) == stop)
			break;
		spent += uint64_t(execute(cpu, 1));
		n++;
	}
	figures f;
	f.cycles = spent;
	f.instructions = n;
	return f;
}

// The first limit T-states of zexdoc on a CP/M machine whose console is
// ignored; counting: the instructions of the first cycles T-states instead.
inline figures run_z80(const char *name, const std::vector<uint8_t> &image, uint64_t limit, bool counting,
                       uint64_t cycles)
{
	test_machine harness(&z80_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const uint8_t page0[] = { 0xd3, 0x01, 0x76, 0x00, 0x00, 0xc3, 0x00, 0xfe };   // OUT (1),A; HALT; JP FE00h
	const uint8_t bdos[] = { 0xd3, 0x00, 0xc9 };                                    // OUT (0),A; RET
	for (size_t i = 0; i < sizeof(page0); i++)
		memory_write_byte_8le(space, offs_t(i), page0[i]);
	for (size_t i = 0; i < sizeof(bdos); i++)
		memory_write_byte_8le(space, offs_t(0xfe00 + i), bdos[i]);
	for (size_t i = 0; i < image.size(); i++)
		memory_write_byte_8le(space, offs_t(0x100 + i), image[i]);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_SP, 0xfdfe);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_PC, 0x100);
	if (counting)
		return count_instructions(cpu, cycles, Z80_PC, ~uint64_t(0));
	return timed_figures(timed_run(name, harness, slice_end, cpu, Z80_PC, limit, {}));
}

// zexdoc from the test data; false with a message when it is missing.
inline bool read_zexdoc(const char *name, const char *testdata, std::vector<uint8_t> &zexdoc)
{
	const std::string path = std::string(testdata) + "/z80/zexdoc.com";
	return romrun_read_image(name, path.c_str(), 0xfe00 - 0x100, zexdoc);
}

// zexdoc timed and counted: the yardstick's figures.
inline bool z80_yardstick(const char *name, const char *testdata, uint64_t limit, figures &z)
{
	std::vector<uint8_t> zexdoc;
	if (!read_zexdoc(name, testdata, zexdoc))
		return false;
	z = run_z80(name, zexdoc, limit, false, 0);
	z.instructions = run_z80(name, zexdoc, limit, true, z.cycles).instructions;
	return true;
}

// One run of a core's: run(which, counting, out) filling out and false when
// the run failed, or run(which, counting) returning the figures.
template<class F, class Run>
bool run_core(Run &run, size_t which, bool counting, F &out)
{
	if constexpr (std::is_invocable_v<Run &, size_t, bool, F &>)
		return run(which, counting, out);
	else
	{
		out = run(which, counting);
		return true;
	}
}

// Rounds of the core's n timed runs (counting false) and of zexdoc's in
// turn, the fastest of each kept; then the instructions and cycles of each
// core run counted (counting true: the core's loop one instruction a call,
// since a timed run's end waits at its trap), the Z80's over the T-states of
// its fastest run, and the line that says how many rounds were taken. 0, or
// the exit code: 2 when zexdoc is missing, 1 when a core run failed.
template<class F, class Run>
int fastest_rounds(const char *name, const char *testdata, uint64_t z80_limit, int rounds, Run run, F *best, size_t n,
                   figures &z)
{
	std::vector<uint8_t> zexdoc;
	if (!read_zexdoc(name, testdata, zexdoc))
		return 2;
	for (int round = 0; round < rounds; round++)
	{
		for (size_t i = 0; i < n; i++)
		{
			F r;
			if (!run_core(run, i, false, r))
				return 1;
			if (round == 0 || r.seconds < best[i].seconds)
				best[i] = r;
		}
		const figures zr = run_z80(name, zexdoc, z80_limit, false, 0);
		if (round == 0 || zr.seconds < z.seconds)
			z = zr;
	}
	for (size_t i = 0; i < n; i++)
	{
		F counted;
		if (!run_core(run, i, true, counted))
			return 1;
		counted.seconds = best[i].seconds;
		best[i] = counted;
	}
	z.instructions = run_z80(name, zexdoc, z80_limit, true, z.cycles).instructions;
	std::printf("fastest of %d rounds each\n", rounds);
	return 0;
}

template<class F, size_t N, class Run>
int fastest_rounds(const char *name, const char *testdata, uint64_t z80_limit, int rounds, Run run, F (&best)[N],
                   figures &z)
{
	return fastest_rounds(name, testdata, z80_limit, rounds, run, best, N, z);
}

template<class F, class Run>
int fastest_rounds(const char *name, const char *testdata, uint64_t z80_limit, int rounds, Run run, F &best, figures &z)
{
	return fastest_rounds(name, testdata, z80_limit, rounds, run, &best, 1, z);
}

// The command line of the CPU benches: [repeats [Z80 T-states [rounds]]].
struct arguments
{
	uint32_t repeats;
	uint64_t z80_limit;
	int      rounds;
};

inline arguments read_arguments(int argc, char **argv, uint32_t repeats)
{
	arguments a;
	a.repeats = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 0)) : repeats;
	a.z80_limit = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 2000000000ull;
	a.rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
	return a;
}

inline double ns_per_instruction(const figures &f)
{
	return f.instructions ? f.seconds * 1e9 / double(f.instructions) : 0;
}

// The two lines of figures and the ratio. cycles: what the core's cycles
// are called (its MHz are "emulated MHz<mhz_of>"); ratio: the ratio's words.
inline void report(const char *what, const figures &m, const figures &z, const char *cycles = "cycles",
                   const char *mhz_of = "", const char *ratio = "ns an instruction / Z80's")
{
	const double m_ns = ns_per_instruction(m), z_ns = ns_per_instruction(z);
	std::printf("%s: %llu instructions, %llu %s in %.3f s: %.2f ns an instruction, %.1f emulated MHz%s\n", what,
	            static_cast<unsigned long long>(m.instructions), static_cast<unsigned long long>(m.cycles), cycles,
	            m.seconds, m_ns, m.seconds > 0 ? double(m.cycles) / m.seconds / 1e6 : 0.0, mhz_of);
	std::printf("Z80 zexdoc (first %llu T-states): %llu instructions in %.3f s: %.2f ns an instruction, %.1f emulated MHz\n",
	            static_cast<unsigned long long>(z.cycles), static_cast<unsigned long long>(z.instructions), z.seconds,
	            z_ns, z.seconds > 0 ? double(z.cycles) / z.seconds / 1e6 : 0.0);
	std::printf("ratio (%s): %.2f\n", ratio, z_ns > 0 ? m_ns / z_ns : 0.0);
}

} // namespace cpubench
