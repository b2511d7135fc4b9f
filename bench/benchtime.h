// benchtime.h - timing for the benchmarks: calls per second of a step.
#pragma once

#include <chrono>

// Runs step(0) ... step(count - 1) and returns the calls per second.
template<class F>
double per_second(int count, F step)
{
	const auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < count; i++)
		step(i);
	const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
	return count / elapsed.count();
}
