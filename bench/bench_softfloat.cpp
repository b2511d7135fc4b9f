// bench_softfloat.cpp - the software floating-point library's add, multiply,
// divide and square root per second at each precision, beside the host's
// x87 doing the same work in the same run.
//
//   bench_softfloat [passes] [rounds]
//
// Each operation runs over 4096 operand pairs of normal values (passes
// times, 200 by default); the library and the x87 take turns, rounds times
// (5 by default), and the fastest run of each counts, so that a busy moment
// of the host weighs on neither. The x87 works at precision control 24, 53
// and 64 for single, double and extended; quad has no x87 equal, so it is
// shown beside the x87 at 64 bits and beside libgcc's __float128. Printed:
// millions of operations per second and the library's cost as a multiple
// of the x87's (goal: within 20x for add and multiply).
#include "lib/float/softfloat.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int PAIRS = 4096;

enum op_kind { ADD, MUL, DIV, SQRT };
const char *const OP_NAMES[] = { "add", "multiply", "divide", "square root" };

void x87_set_precision(int precision)
{
	uint16_t cw;
	asm volatile("fnstcw %0" : "=m"(cw));
	cw = uint16_t((cw & ~0x0300) | (precision == 32 ? 0x0000 : precision == 64 ? 0x0200 : 0x0300));
	asm volatile("fldcw %0" : : "m"(cw));
}

long double x80_to_host(floatx80 a)
{
	unsigned char raw[16] = {};
	std::memcpy(raw, &a.significand, 8);
	std::memcpy(raw + 8, &a.sign_exponent, 2);
	long double h;
	std::memcpy(&h, raw, sizeof(h));
	return h;
}

// Seconds of the fastest of `rounds` runs of work().
template<class F>
double fastest(int rounds, F work)
{
	double best = 1e30;
	for (int r = 0; r < rounds; r++)
	{
		const auto start = std::chrono::steady_clock::now();
		work();
		const std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
		best = std::min(best, t.count());
	}
	return best;
}

volatile uint64_t result_sink;

// Keeps the results alive, so the compiler cannot drop the work.
template<class T>
void consume(const std::vector<T> &v)
{
	uint64_t sum = 0;
	for (const T &x : v)
	{
		uint64_t w = 0;
		std::memcpy(&w, &x, sizeof(w) < sizeof(x) ? sizeof(w) : sizeof(x));
		sum += w;
	}
	result_sink = result_sink + sum;
}

// One library format: operand pairs and the four operations.
template<class F>
struct soft_work
{
	std::vector<F> a, b, r;
	F (*ops[4])(F, F);
	double run(int op, int passes, int rounds)
	{
		r.assign(a.size(), F{});
		F (*f)(F, F) = ops[op];
		const double t = fastest(rounds, [&] {
			for (int p = 0; p < passes; p++)
				for (size_t i = 0; i < a.size(); i++)
					r[i] = f(a[i], b[i]);
		});
		consume(r);
		return double(a.size()) * passes / t;
	}
};

// The x87 on the same values, at the given precision control.
struct x87_work
{
	std::vector<long double> a, b, r;
	double run(int op, int precision, int passes, int rounds)
	{
		r.assign(a.size(), 0.0L);
		x87_set_precision(precision);
		const double t = fastest(rounds, [&] {
			for (int p = 0; p < passes; p++)
				for (size_t i = 0; i < a.size(); i++)
				{
					const long double x = a[i], y = b[i];
					long double z;
					switch (op)
					{
					case ADD: z = x + y; break;
					case MUL: z = x * y; break;
					case DIV: z = x / y; break;
					default: asm("fsqrt" : "=t"(z) : "0"(x)); break;
					}
					r[i] = z;
				}
		});
		x87_set_precision(80);
		consume(r);
		return double(a.size()) * passes / t;
	}
};

struct quad_host_work
{
	std::vector<__float128> a, b, r;
	double run(int op, int passes, int rounds)
	{
		if (op == SQRT)
			return 0;
		r.assign(a.size(), 0);
		const double t = fastest(rounds, [&] {
			for (int p = 0; p < passes; p++)
				for (size_t i = 0; i < a.size(); i++)
					r[i] = op == ADD ? a[i] + b[i] : op == MUL ? a[i] * b[i] : a[i] / b[i];
		});
		consume(r);
		return double(a.size()) * passes / t;
	}
};

template<class F> F sqrt_first(F a, F) { return a; }

} // namespace

int main(int argc, char **argv)
{
	const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
	const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

	// Positive normal doubles between 2^-20 and 2^20: every format holds
	// them, and the x87 sees the same values.
	std::mt19937_64 rng(1);
	std::vector<double> av(PAIRS), bv(PAIRS);
	for (int i = 0; i < PAIRS; i++)
	{
		av[i] = std::ldexp(1.0 + double(rng() >> 11) / 9007199254740992.0, int(rng() % 41) - 20);
		bv[i] = std::ldexp(1.0 + double(rng() >> 11) / 9007199254740992.0, int(rng() % 41) - 20);
	}

	soft_work<float32> s32;
	soft_work<float64> s64;
	soft_work<floatx80> sx80;
	soft_work<float128> s128;
	x87_work x;
	quad_host_work q;
	for (int i = 0; i < PAIRS; i++)
	{
		uint64_t a, b;
		std::memcpy(&a, &av[i], 8);
		std::memcpy(&b, &bv[i], 8);
		s64.a.push_back(a);
		s64.b.push_back(b);
		s32.a.push_back(float64_to_float32(a));
		s32.b.push_back(float64_to_float32(b));
		sx80.a.push_back(float64_to_floatx80(a));
		sx80.b.push_back(float64_to_floatx80(b));
		s128.a.push_back(float64_to_float128(a));
		s128.b.push_back(float64_to_float128(b));
		x.a.push_back(x80_to_host(sx80.a.back()));
		x.b.push_back(x80_to_host(sx80.b.back()));
		q.a.push_back(av[i]);
		q.b.push_back(bv[i]);
	}
	s32.ops[ADD] = float32_add; s32.ops[MUL] = float32_mul; s32.ops[DIV] = float32_div;
	s32.ops[SQRT] = [](float32 a, float32) { return float32_sqrt(a); };
	s64.ops[ADD] = float64_add; s64.ops[MUL] = float64_mul; s64.ops[DIV] = float64_div;
	s64.ops[SQRT] = [](float64 a, float64) { return float64_sqrt(a); };
	sx80.ops[ADD] = floatx80_add; sx80.ops[MUL] = floatx80_mul; sx80.ops[DIV] = floatx80_div;
	sx80.ops[SQRT] = [](floatx80 a, floatx80) { return floatx80_sqrt(a); };
	s128.ops[ADD] = float128_add; s128.ops[MUL] = float128_mul; s128.ops[DIV] = float128_div;
	s128.ops[SQRT] = [](float128 a, float128) { return float128_sqrt(a); };

	std::printf("software floating point against the host x87: %d pairs x %d passes, fastest of %d rounds\n",
		PAIRS, passes, rounds);
	std::printf("%-9s %-12s %12s %12s %8s %14s\n", "format", "operation", "soft Mop/s", "x87 Mop/s", "x87/soft", "__float128");
	struct { const char *name; int precision; } formats[] = { { "single", 32 }, { "double", 64 }, { "extended", 80 }, { "quad", 80 } };
	for (int f = 0; f < 4; f++)
		for (int op = 0; op < 4; op++)
		{
			double soft = 0;
			switch (f)
			{
			case 0: soft = s32.run(op, passes, rounds); break;
			case 1: soft = s64.run(op, passes, rounds); break;
			case 2:
				floatx80_rounding_precision = 80;
				soft = sx80.run(op, passes, rounds);
				break;
			default: soft = s128.run(op, passes, rounds); break;
			}
			const double hard = x.run(op, formats[f].precision, passes, rounds);
			std::printf("%-9s %-12s %12.1f %12.1f %7.1fx", formats[f].name, OP_NAMES[op], soft / 1e6, hard / 1e6, hard / soft);
			if (f == 3 && op != SQRT)
				std::printf(" %10.1f Mop/s", q.run(op, passes, rounds) / 1e6);
			std::printf("\n");
		}
	return 0;
}
