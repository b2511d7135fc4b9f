// guestrun.h - the program run from the command line, as a user runs it, on
// a guest program that does what the hardware's programs rarely do: the run
// must reach its emulated seconds and exit 0, within a bound of host time,
// with nothing printed per access.
//
// The run is started under timeout(1) at a limit well past the bound, so
// that a guest that holds the host fails the test instead of stalling it.
#pragma once

#include "systest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <string>

#ifdef DRUX_PROGRAM
struct sys_guest_run
{
	std::string out;          // standard output and errors
	int status = -1;          // raw wait status
	double host_seconds = 0;
};

// The program in dir with the command line's arguments, ended after
// limit_seconds of host time.
inline sys_guest_run sys_drux_guest_run(const std::string &dir, const std::string &args, int limit_seconds = 120)
{
	sys_guest_run run;
	const auto start = std::chrono::steady_clock::now();
	run.out = outside_tool_output("cd '" + dir + "' && timeout -s KILL " + std::to_string(limit_seconds) + " '" DRUX_PROGRAM
	                              "' " + args + " 2>&1",
	                              &run.status);
	run.host_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return run;
}

// Exit 0 within bound_seconds of host time, and at most max_lines lines
// printed (a line per access would be thousands).
inline testing::AssertionResult sys_guest_run_ok(const sys_guest_run &run, double bound_seconds, size_t max_lines = 20)
{
	size_t lines = 0;
	for (char c : run.out)
		lines += c == '\n';
	if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
		return testing::AssertionFailure() << "wait status " << run.status << ":\n" << run.out.substr(0, 2000);
	if (run.host_seconds > bound_seconds)
		return testing::AssertionFailure() << run.host_seconds << " s of host time, over " << bound_seconds;
	if (lines > max_lines)
		return testing::AssertionFailure() << lines << " lines printed:\n" << run.out.substr(0, 2000);
	return testing::AssertionSuccess();
}
#endif
