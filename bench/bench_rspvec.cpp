// Calls per second of the RSP vector routines a microcode spends most of
// its time in (vmulf, vmacf, vadd, vch, vand, lqv, sqv), in processor time
// of this thread, next to a plain routine of the same shape in the same run:
// eight 16-bit lane adds per call. Prints the rates, the ratios and whether
// the goals hold: at least 50 M calls a second for the multiplies, and at
// most 6 times the plain routine's cost for each.
#include "emu/cpu/rsp/rspcore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The baseline: eight 16-bit lane adds of two registers into a third.
__attribute__((noinline)) void plain_lane_adds(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
	const int vd = int((op >> 6) & 31), vs = int((op >> 11) & 31), vt = int((op >> 16) & 31);
	uint16_t r[8];
	for (int i = 0; i < 8; i++)
		r[i] = uint16_t(rsp->v[vs].h[i] + rsp->v[vt].h[i]);
	std::memcpy(rsp->v[vd].h, r, sizeof(r));
}

struct bench_case
{
	const char *name;
	rsp_cfunc f;
	uint32_t op;
	bool multiply;
};

uint32_t vop(int function, int vd, int vs, int vt, int e)
{
	return (18u << 26) | (1u << 25) | (uint32_t(e) << 21) | (uint32_t(vt) << 16) | (uint32_t(vs) << 11) |
	       (uint32_t(vd) << 6) | uint32_t(function);
}

uint32_t mem(bool store, int subop, int vt, int base)
{
	return ((store ? 58u : 50u) << 26) | (uint32_t(base) << 21) | (uint32_t(vt) << 16) | (uint32_t(subop) << 11);
}

// Millions of calls per processor second, best of three rounds; the op
// words cycle over four register and selector choices.
double rate(rsp_state *rsp, rsp_cfunc f, uint32_t op)
{
	const uint32_t ops[4] = { op, op ^ (1u << 6), op ^ (2u << 11) ^ (3u << 21), op ^ (5u << 16) };
	const int calls = 4000000;
	double best = 0;
	for (int round = 0; round < 3; round++)
	{
		const double start = thread_seconds();
		for (int i = 0; i < calls; i++)
		{
			rsp->op = ops[i & 3];
			f(rsp);
		}
		best = std::max(best, calls / (thread_seconds() - start) / 1e6);
	}
	return best;
}

} // anonymous namespace

int main()
{
	static uint32_t dmem[1024];
	static rsp_drc_state drc;
	static rsp_state rsp;
	drc.dmem = reinterpret_cast<uint8_t *>(dmem);
	rsp_init_state(&rsp, nullptr, nullptr, nullptr, &drc);
	for (int r = 0; r < 32; r++)
		for (int i = 0; i < 8; i++)
			rsp_set_elem(&rsp, r, i, uint16_t(r * 0x1357 + i * 0x2469));
	rsp.r[1] = 0x120;
	const bench_case cases[] = {
		{ "vmulf", cfunc_vmulf, vop(0, 3, 1, 2, 0), true }, { "vmacf", cfunc_vmacf, vop(8, 3, 1, 2, 2), true },
		{ "vadd", cfunc_vadd, vop(16, 3, 1, 2, 0), false }, { "vch", cfunc_vch, vop(37, 3, 1, 2, 0), false },
		{ "vand", cfunc_vand, vop(40, 3, 1, 2, 9), false }, { "lqv", cfunc_lqv, mem(false, 4, 3, 1), false },
		{ "sqv", cfunc_sqv, mem(true, 4, 3, 1), false },
	};
	const double plain = rate(&rsp, plain_lane_adds, vop(16, 3, 1, 2, 0));
	std::printf("RSP vector routines, M calls per processor second (best of 3 x 4,000,000 calls)\n");
	std::printf("  %-6s %10s %8s  %s\n", "plain", "", "", "eight 16-bit lane adds per call");
	std::printf("  %-6s %10.1f\n", "", plain);
	std::printf("  %-6s %10s %8s  %s\n", "name", "M/s", "x plain", "goal");
	int failed = 0;
	for (const bench_case &c : cases)
	{
		const double r = rate(&rsp, c.f, c.op);
		const double ratio = plain / r;
		const bool ok = ratio <= 6.0 && (!c.multiply || r >= 50.0);
		std::printf("  %-6s %10.1f %8.2f  %s%s\n", c.name, r, ratio, c.multiply ? ">= 50 M/s, <= 6x" : "<= 6x",
		            ok ? "" : "  missed");
		failed |= ok ? 0 : 1;
	}
	return failed;
}
