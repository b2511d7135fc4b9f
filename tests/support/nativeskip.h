// nativeskip.h - the native back end's tests on a host without it.
#pragma once

#include "emu/cpu/drcbex64.h"
#include "outside_tool.h"

#include <gtest/gtest.h>

// Skips a native-back-end test on a host without it; under CI, where the
// host is x86-64, its absence fails the test.
#define NATIVE_OR_SKIP()                                                                                              \
	do                                                                                                               \
	{                                                                                                                \
		if (!drcbe_x64_host_supported())                                                                             \
		{                                                                                                            \
			if (outside_tool_required())                                                                             \
				FAIL() << "the native back end is needed and CI is set";                                             \
			GTEST_SKIP() << "the native back end needs an x86-64 host";                                              \
		}                                                                                                            \
	} while (0)
