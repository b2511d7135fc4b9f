// cpuchain.h - how long a chain of instruction handlers may run when each
// reaches the next by a sibling call.
#pragma once

#include <cstdint>

// The sanitizers' instrumentation, or no optimisation at all, can keep a
// call from being a sibling call, so that each handler of a chain nests a
// frame: there a chain stays short.
#if defined(__clang__)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CPU_CHAIN_MAY_NEST 1
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CPU_CHAIN_MAY_NEST 1
#endif
#if !defined(CPU_CHAIN_MAY_NEST) && !defined(__OPTIMIZE__)
#define CPU_CHAIN_MAY_NEST 1
#endif
#ifndef CPU_CHAIN_MAY_NEST
#define CPU_CHAIN_MAY_NEST 0
#endif

// The cycles a chain may run at most (a test runs a long one on a small stack).
constexpr int64_t cpu_chain_cycles = CPU_CHAIN_MAY_NEST ? 256 : int64_t(1) << 20;
