// bench_mips3.cpp - the MIPS III recompiler on both back ends against the
// same programs compiled for the host at -O1, and the VR4300's multiple of
// real time.
//
//   bench_mips3 [repeats] [z80 T-states] [rounds]
//
// The VR4300 (93.75 MHz), on a test machine with 64 KB of RAM (given to the
// core as fast RAM) under the scheduler, runs two programs, each checked against the host's result:
//   CRC-32: a bitwise CRC-32 over 4 KB, repeats times (200 by default);
//   sort:   1024 words from a linear congruential generator, insertion
//           sorted and folded into a checksum, repeats / 10 times.
// The host runs the same work in C; this file is built at -O1 (see
// CMakeLists.txt) so that the host's figure is that of -O1 code. Each run
// is repeated for rounds (5 by default) and the fastest time counts.
// Printed per program: the seconds of the portable and native back ends and
// the host, native's speed-up over portable (goal at least 5) and its time
// over the host's (goal at most 15); then the emulated MHz on the CRC loop
// with its multiple of 93.75 MHz.
#include "cpubench.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"

#include <chrono>
#include <cstdio>

namespace {

using namespace cpubench;

constexpr uint32_t VR4300_CLOCK = 93750000;
constexpr uint32_t CODE = 0x1000, DATA = 0x8000, WORDS = 1024;

ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(mips3_bench, "mips3bench", vr4300be_get_info, VR4300_CLOCK, ram32_map)

// CRC-32 (reflected, polynomial EDB88320h) of 80008000h-80008FFFh into v0,
// repeats (the word at 80000FFCh) times; ends in a branch to itself:
//   lui t3,0EDB8h / ori t3,8320h / lui t0,8000h / lw t2,0FFCh(t0) /
//   outer: li v0,-1 / ori t1,t0,8000h / ori t4,t0,9000h /
//   byte: lbu v1,0(t1) / xor v0,v1 / li a0,8 /
//   bit: andi a1,v0,1 / srl v0,1 / subu a1,0,a1 / and a1,t3 / addiu a0,-1 /
//        bnez a0,bit / xor v0,a1 (delay) /
//   addiu t1,1 / bne t1,t4,byte / nop / addiu t2,-1 / bnez t2,outer / nop /
//   done: b done / nop
const uint32_t crc_program[] = {
	0x3c0bedb8, 0x356b8320, 0x3c088000, 0x8d0a0ffc, 0x2402ffff, 0x35098000, 0x350c9000, 0x91230000, 0x00431026,
	0x24040008, 0x30450001, 0x00021042, 0x00052823, 0x00ab2824, 0x2484ffff, 0x1480fffa, 0x00451026, 0x25290001,
	0x152cfff4, 0x00000000, 0x254affff, 0x1540ffee, 0x00000000, 0x1000ffff, 0x00000000,
};

// repeats times: fill 80008000h-80008FFFh from the generator x = x * 41C64E6Dh
// + 12345 (x from 1, carried over), insertion sort it unsigned, and fold it
// into v0 = v0 * 31 + word; ends in a branch to itself:
//   lui t0,8000h / lw t2,0FFCh(t0) / lui t9,41C6h / ori t9,4E6Dh / li t8,1 / li v0,0 /
//   outer: ori t1,t0,8000h / ori t4,t0,9000h /
//   fill: multu t8,t9 / mflo t8 / addiu t8,12345 / sw t8,0(t1) / addiu t1,4 / bne t1,t4,fill / nop /
//   ori t1,t0,8004h / ori a3,t0,8000h /
//   isort: lw a0,0(t1) / move a1,t1 /
//   inner: beq a1,a3,place / nop / lw a2,-4(a1) / sltu v1,a0,a2 / beqz v1,place / nop /
//          sw a2,0(a1) / b inner / addiu a1,-4 (delay) /
//   place: sw a0,0(a1) / addiu t1,4 / bne t1,t4,isort / nop /
//   ori t1,t0,8000h / sum: lw a0,0(t1) / sll v1,v0,5 / subu v0,v1,v0 / addu v0,a0 /
//   addiu t1,4 / bne t1,t4,sum / nop / addiu t2,-1 / bnez t2,outer / nop / done: b done / nop
const uint32_t sort_program[] = {
	0x3c088000, 0x8d0a0ffc, 0x3c1941c6, 0x37394e6d, 0x24180001, 0x24020000, 0x35098000, 0x350c9000, 0x03190019,
	0x0000c012, 0x27183039, 0xad380000, 0x25290004, 0x152cfffa, 0x00000000, 0x35098004, 0x35078000, 0x8d240000,
	0x01202825, 0x10a70008, 0x00000000, 0x8ca6fffc, 0x0086182b, 0x10600004, 0x00000000, 0xaca60000, 0x1000fff8,
	0x24a5fffc, 0xaca40000, 0x25290004, 0x152cfff2, 0x00000000, 0x35098000, 0x8d240000, 0x00021940, 0x00621023,
	0x00441021, 0x25290004, 0x152cfffa, 0x00000000, 0x254affff, 0x1540ffdc, 0x00000000, 0x1000ffff, 0x00000000,
};

struct program
{
	const char *    name;
	const uint32_t *words;
	size_t          count;
	bool            crc_data;   // 80008000h holds the CRC's 4 KB
};

const program programs[] = {
	{ "CRC-32", crc_program, sizeof(crc_program) / 4, true },
	{ "sort", sort_program, sizeof(sort_program) / 4, false },
};

struct result
{
	figures  f;
	uint32_t v0 = 0;
	bool     ok = false;
};

result run_mips3(const program &p, uint32_t repeats, const drcbe_interface *backend)
{
	drcuml_force_backend(backend);
	test_machine harness(&mips3_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < p.count; i++)
		memory_write_dword_32be(space, offs_t(CODE + 4 * i), p.words[i]);
	memory_write_dword_32be(space, 0x0ffc, repeats);
	if (p.crc_data)
		for (uint32_t a = 0; a < 0x1000; a++)
			memory_write_byte_32be(space, DATA + a, crc_data_byte(a));
	// RAM as fast RAM, the way a machine hands its main memory to the core
	void *ram = memory_get_write_ptr(space, 0);
	if (ram != nullptr)
		mips3drc_add_fastram(cpu, 0, 0xffff, 0, ram);
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_SR, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_PC, 0x80000000 + CODE);
	const uint32_t done = 0x80000000 + CODE + uint32_t(4 * (p.count - 2));
	const romrun_outcome out = timed_loop("bench_mips3", p.name, harness, slice_end, cpu, MIPS3_PC, done);
	drcuml_force_backend(nullptr);
	result r;
	r.f = timed_figures(out);
	r.v0 = uint32_t(mips3drc_state_of(cpu)->r[2]);
	r.ok = out.verdict == ROMRUN_PASSED;
	return r;
}

// The sort program's work on the host.
uint32_t host_sort(uint32_t repeats)
{
	static uint32_t a[WORDS];
	uint32_t x = 1, sum = 0;
	for (uint32_t n = 0; n < repeats; n++)
	{
		for (uint32_t &w : a)
			w = x = x * 0x41c64e6du + 12345;
		for (uint32_t i = 1; i < WORDS; i++)
		{
			const uint32_t key = a[i];
			uint32_t j = i;
			for (; j > 0 && key < a[j - 1]; j--)
				a[j] = a[j - 1];
			a[j] = key;
		}
		for (uint32_t w : a)
			sum = sum * 31 + w;
	}
	return sum;
}

// The host's answer and its seconds.
uint32_t host_run(const program &p, uint32_t repeats, double &seconds)
{
	volatile uint32_t sink = 0;
	if (p.crc_data)
	{
		seconds = time_host_crc(repeats, sink);
		return host_crc();
	}
	const auto start = std::chrono::steady_clock::now();
	sink = host_sort(repeats);
	const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
	seconds = elapsed.count();
	return sink;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 200);
	if (args.repeats < 1 || args.repeats > 100000)
	{
		std::fprintf(stderr, "bench_mips3: repeats must be 1 to 100000\n");
		return 2;
	}
	if (!drcbe_x64_host_supported())
	{
		std::fprintf(stderr, "bench_mips3: the native back end is not built on this host\n");
		return 2;
	}
	const drcbe_interface *const backends[2] = { &drcbe_portable_be_interface, &drcbe_x64_be_interface };
	double crc_mhz[2] = {};
	for (const program &p : programs)
	{
		const uint32_t repeats = p.crc_data ? args.repeats : (args.repeats >= 10 ? args.repeats / 10 : 1);
		result best[2];
		double host = 0;
		uint32_t expected = 0;
		for (int round = 0; round < args.rounds; round++)
		{
			double h = 0;
			expected = host_run(p, repeats, h);
			if (round == 0 || h < host)
				host = h;
			for (int b = 0; b < 2; b++)
			{
				const result r = run_mips3(p, repeats, backends[b]);
				if (!r.ok || r.v0 != expected)
				{
					std::fprintf(stderr, "bench_mips3: the %s loop on the %s back end gave %08X, the host %08X\n", p.name,
					             b ? "native" : "portable", r.v0, expected);
					return 1;
				}
				if (round == 0 || r.f.seconds < best[b].f.seconds)
					best[b] = r;
			}
		}
		std::printf("MIPS III %s x %u: %08X (the host's %08X)\n", p.name, repeats, best[1].v0, expected);
		std::printf("  portable back end %.4f s, native back end %.4f s, host C at -O1 %.4f s\n", best[0].f.seconds,
		            best[1].f.seconds, host);
		std::printf("  native %.1f x the portable back end (goal at least 5); %.1f x the host's time (goal at most 15)\n",
		            best[0].f.seconds / best[1].f.seconds, best[1].f.seconds / host);
		if (p.crc_data)
			for (int b = 0; b < 2; b++)
				crc_mhz[b] = double(best[b].f.cycles) / best[b].f.seconds / 1e6;
	}
	std::printf("VR4300 on the CRC-32 loop: native %.1f emulated MHz, %.3f x a 93.75 MHz VR4300 "
	            "(portable %.1f MHz, %.3f x)\n",
	            crc_mhz[1], crc_mhz[1] / 93.75, crc_mhz[0], crc_mhz[0] / 93.75);
	return 0;
}
