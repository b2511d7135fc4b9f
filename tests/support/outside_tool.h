// outside_tool.h - tests that check the library against an outside program
// (Python's zipfile, zlib and struct modules, Info-ZIP's zip).
//
// `make test` installs these programs. Where one is missing the test is
// skipped with a message, except where the environment variable CI is set:
// there a missing program fails the test, so that a broken install step
// cannot pass as a green run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs the check command quietly; true when it succeeds.
inline bool outside_tool_works(const std::string &check)
{
	return std::system(("(" + check + ") >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a command; *status gets its exit status.
inline std::string outside_tool_output(const std::string &command, int *status)
{
	std::string out;
	FILE *pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
	{
		*status = -1;
		return out;
	}
	char buffer[4096];
	while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		out += buffer;
	*status = pclose(pipe);
	return out;
}

inline bool outside_tool_required()
{
	const char *ci = std::getenv("CI");
	return ci != nullptr && *ci != 0;
}

// In a test body: skips (or, under CI, fails) the test unless the check
// command succeeds.
#define REQUIRE_OUTSIDE_TOOL(check, what) \
	do { \
		if (!outside_tool_works(check)) \
		{ \
			if (outside_tool_required()) \
				FAIL() << what << " is needed and CI is set: `make test` installs it"; \
			GTEST_SKIP() << what << " is not installed"; \
		} \
	} while (0)
