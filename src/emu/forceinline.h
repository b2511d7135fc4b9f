// forceinline.h - forced inlining, which the hot paths ask for and the
// AddressSanitizer build switches off.
//
// Instrumented, the cores' handler tables with every helper forced inline
// take tens of minutes and gigabytes to compile; the sanitizer build is not
// timed, so there the compiler decides.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DRUX_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRUX_ASAN_BUILD 1
#endif
#endif
#ifndef DRUX_ASAN_BUILD
#define DRUX_ASAN_BUILD 0
#endif

#if DRUX_ASAN_BUILD
#define DRUX_ALWAYS_INLINE
#else
#define DRUX_ALWAYS_INLINE __attribute__((always_inline))
#endif
