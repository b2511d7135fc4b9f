// bench_rspdrc.cpp - the RSP recompiler on a microcode loop, next to the
// vector unit's test-only stepper on the same program.
//
//   bench_rspdrc [rounds]
//
// The loop has 8 vector instructions (two lqv, vmulf, vmacf, vadd, vand,
// vch, sqv) and 8 scalar ones (lw, addiu, ori, sw, addiu, lui, bne and a sw
// in its delay slot) and runs 100,000 times. Printed: RSP instructions per
// processor second of this thread for the native back end, the portable one
// and the stepper (best of rounds, 3 by default; compilation included), the
// ratios to the stepper, and whether the goals hold: at least 62.5 M
// instructions a second (the RSP's own clock) and at least 3 times the
// stepper, on the native back end. Every run must leave the stepper's DMEM.
// A last line calls the loop's eight vector routines directly, as often as
// the loop does: both the stepper and the generated code spend that time in
// the same routines, which bounds how far the one can outrun the other.
#include "rsptest.h"

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/cpuexec.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// The baseline: a small stepper of the scalar instructions the loop uses
// (addiu/addi/ori/lui, bne with its delay slot, lw, sw, break) that calls
// the vector unit's COP2, LWC2 and SWC2 routines. Runs from IMEM word 0
// until break (or the step limit); returns the steps taken.
int rsp_run_program(rsp_fixture_state &f, const std::vector<uint32_t> &program, int limit = 100000)
{
	rsp_state &rsp = f.rsp;
	uint32_t pc = 0, delay_target = 0;
	bool in_delay = false, pending = false;
	int steps = 0;
	while (steps < limit && pc / 4 < program.size())
	{
		const uint32_t op = program[pc / 4];
		rsp.ppc = 0x1000 | pc;
		uint32_t next = pc + 4;
		if (in_delay)
		{
			next = delay_target;
			in_delay = false;
		}
		steps++;
		const int opcode = int(op >> 26), rs = int((op >> 21) & 31), rt = int((op >> 16) & 31);
		const int32_t imm = int16_t(op & 0xffff);
		auto set = [&](int r, uint32_t v) {
			if (r != 0)
				rsp.r[r] = v;
		};
		switch (opcode)
		{
			case 0:
				if ((op & 63) == RSP_BREAK)
					return steps;
				break;
			case 5: // bne
				if (rsp.r[rs] != rsp.r[rt])
				{
					delay_target = pc + 4 + uint32_t(imm * 4);
					pending = true;
				}
				break;
			case 8:
			case 9: set(rt, rsp.r[rs] + uint32_t(imm)); break;
			case 13: set(rt, rsp.r[rs] | (op & 0xffff)); break;
			case 15: set(rt, (op & 0xffff) << 16); break;
			case 35:
			{
				const uint32_t a = rsp.r[rs] + uint32_t(imm);
				uint32_t v = 0;
				for (int j = 0; j < 4; j++)
					v = v << 8 | f.mem(a + uint32_t(j));
				set(rt, v);
				break;
			}
			case 43:
			{
				const uint32_t a = rsp.r[rs] + uint32_t(imm);
				for (int j = 0; j < 4; j++)
					f.poke(a + uint32_t(j), uint8_t(rsp.r[rt] >> (24 - 8 * j)));
				break;
			}
			case 18:
				rsp.op = op;
				if (op & (1u << 25))
					rsp_vector_function(int(op & 63))(&rsp);
				else if (rs == 0)
					cfunc_mfc2(&rsp);
				else if (rs == 2)
					cfunc_cfc2(&rsp);
				else if (rs == 4)
					cfunc_mtc2(&rsp);
				else if (rs == 6)
					cfunc_ctc2(&rsp);
				break;
			case 50:
			case 58:
			{
				rsp.op = op;
				const rsp_cfunc fn =
					opcode == 50 ? rsp_lwc2_function(int((op >> 11) & 31)) : rsp_swc2_function(int((op >> 11) & 31));
				if (fn != nullptr)
					fn(&rsp);
				break;
			}
			default: break;
		}
		if (pending)
		{
			in_delay = true;
			pending = false;
		}
		pc = next & 0xffc;
	}
	return steps;
}

double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

uint32_t reg_r(running_device *, int, uint32_t) { return 0; }
void reg_w(running_device *, int, uint32_t, uint32_t) {}
void set_status(running_device *device, uint32_t bits)
{
	cpu_write_register(device, CPUINFO_REGISTER + RSP_SR,
	                   uint64_t(device_get_info_int(device, CPUINFO_REGISTER + RSP_SR)) | bits);
}
const rsp_config bench_config = { reg_r, reg_w, reg_r, reg_w, set_status };

// clang-format off
ADDRESS_MAP_START(bench_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x1000, 0x1fff) AM_RAM
ADDRESS_MAP_END
TEST_CPU_SYSTEM(rspbench, "rspbench", rsp_get_info, 62500000, bench_map, MCONFIG_DEVICE_CONFIG(bench_config))
// clang-format on

constexpr uint32_t ITERATIONS = 100000;

std::vector<uint32_t> program()
{
	return {
		rsp_lui(1, ITERATIONS >> 16), rsp_ori(1, 1, ITERATIONS & 0xffff), rsp_addiu(2, 0, 0x100),
		// loop:
		rsp_mem(false, 4, 1, 2, 0, 0), rsp_mem(false, 4, 2, 2, 0, 1), rsp_vop(0, 3, 1, 2), rsp_vop(8, 3, 1, 2, 2),
		rsp_vop(16, 4, 3, 1), rsp_vop(40, 5, 4, 2, 9), rsp_vop(37, 6, 5, 1), rsp_mem(true, 4, 4, 2, 0, 2),
		rsp_lw(7, 2, 0x48), rsp_addiu(3, 3, 4), rsp_ori(4, 3, 1), rsp_sw(3, 2, 0x40), rsp_addiu(1, 1, -1),
		rsp_lui(6, 0x1234), rsp_bne(1, 0, -15), rsp_sw(4, 2, 0x44),
		RSP_BREAK,
	};
}

void load_data(uint32_t *dmem)
{
	uint8_t *bytes = reinterpret_cast<uint8_t *>(dmem);
	for (uint32_t a = 0; a < 0x1000; a++)
		bytes[a ^ 3] = uint8_t(a * 7 + 1);
}

struct run
{
	double seconds;
	bool same;
};

// The core on one back end, until break halts it.
run core_run(const drcbe_interface *backend, const uint32_t *expect)
{
	drcuml_force_backend(backend);
	run r{};
	{
		test_machine machine(&rspbench_driver);
		machine.start().reset();
		running_device *cpu = machine.device("maincpu");
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		static uint32_t dmem[1024];
		load_data(dmem);
		rspdrc_set_options(cpu, 0);
		rspdrc_set_dmem(cpu, reinterpret_cast<uint8_t *>(dmem));
		rspdrc_flush_cache(cpu);
		const std::vector<uint32_t> words = program();
		for (size_t i = 0; i < words.size(); i++)
			memory_write_dword_32le(space, offs_t(0x1000 + 4 * i), words[i]);
		cpu_write_register(cpu, CPUINFO_REGISTER + RSP_PC, 0x1000);
		cpu_write_register(cpu, CPUINFO_REGISTER + RSP_SR, 0);
		const auto execute = cpu_get_class_data(cpu)->execute;
		rsp_state *rsp = rspdrc_get_state(cpu);
		const double start = thread_seconds();
		while ((rsp->sr & 3) == 0)
			execute(cpu, 1000000);
		r.seconds = thread_seconds() - start;
		r.same = std::memcmp(dmem, expect, sizeof(dmem)) == 0;
	}
	drcuml_force_backend(nullptr);
	return r;
}

// The loop's vector routines alone, called directly with its op words.
double routines_alone(const std::vector<uint32_t> &words)
{
	rsp_fixture_state g;
	load_data(g.dmem);
	g.rsp.r[2] = 0x100;
	rsp_cfunc calls[8];
	uint32_t ops[8];
	for (int i = 0; i < 8; i++)
	{
		const uint32_t op = words[3 + size_t(i)];
		const int subop = int((op >> 11) & 31);
		ops[i] = op;
		calls[i] = (op >> 26) == 50 ? rsp_lwc2_function(subop)
		         : (op >> 26) == 58 ? rsp_swc2_function(subop)
		                            : rsp_vector_function(int(op & 63));
	}
	const double start = thread_seconds();
	for (uint32_t n = 0; n < ITERATIONS; n++)
		for (int i = 0; i < 8; i++)
		{
			g.rsp.op = ops[i];
			calls[i](&g.rsp);
		}
	return thread_seconds() - start;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
	const std::vector<uint32_t> words = program();

	// the stepper, which also gives the instruction count and the DMEM to match
	std::unique_ptr<rsp_fixture_state> f;
	int steps = 0;
	double stepper = 1e30;
	for (int round = 0; round < rounds; round++)
	{
		f.reset(new rsp_fixture_state());
		load_data(f->dmem);
		const double start = thread_seconds();
		steps = rsp_run_program(*f, words, 1 << 30);
		stepper = std::min(stepper, thread_seconds() - start);
	}

	struct row
	{
		const char *name;
		const drcbe_interface *backend;
		double seconds;
		bool same;
	};
	row rows[2] = { { "native", &drcbe_x64_be_interface, 1e30, true },
		            { "portable", &drcbe_portable_be_interface, 1e30, true } };
	const bool native = drcbe_x64_host_supported();
	for (int round = 0; round < rounds; round++)
		for (row &r : rows)
		{
			if (r.backend == &drcbe_x64_be_interface && !native)
				continue;
			const run result = core_run(r.backend, f->dmem);
			r.seconds = std::min(r.seconds, result.seconds);
			r.same = r.same && result.same;
		}

	const double mips_stepper = steps / stepper / 1e6;
	std::printf("RSP microcode loop: 8 vector + 8 scalar instructions x %u, %d instructions (best of %d)\n",
	            ITERATIONS, steps, rounds);
	std::printf("  %-9s %10s %10s  %s\n", "", "M instr/s", "x stepper", "DMEM");
	std::printf("  %-9s %10.1f %10.2f\n", "stepper", mips_stepper, 1.0);
	int failed = 0;
	for (const row &r : rows)
	{
		if (r.backend == &drcbe_x64_be_interface && !native)
		{
			std::printf("  %-9s (no native back end on this host)\n", r.name);
			failed = 1;
			continue;
		}
		const double m = steps / r.seconds / 1e6;
		std::printf("  %-9s %10.1f %10.2f  %s\n", r.name, m, m / mips_stepper, r.same ? "same" : "DIFFERS");
		failed |= r.same ? 0 : 1;
		if (r.backend == &drcbe_x64_be_interface)
		{
			const bool ok = m >= 62.5 && m / mips_stepper >= 3.0;
			std::printf("  goal (native): >= 62.5 M instr/s and >= 3x the stepper: %s\n", ok ? "met" : "missed");
			failed |= ok ? 0 : 1;
		}
	}
	double alone = 1e30;
	for (int round = 0; round < rounds; round++)
		alone = std::min(alone, routines_alone(words));
	const double m = steps / alone / 1e6;
	std::printf("  %-9s %10.1f %10.2f  (the eight vector routines alone, as instructions of the loop)\n", "routines", m,
	            m / mips_stepper);
	return failed;
}
