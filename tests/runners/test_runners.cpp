// test_runners.cpp - what every runner does with a file it cannot load: an
// empty one, and one larger than any space it loads into, each refused with
// a message naming the file and exit code 2, never a crash or a run.
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// The runner and its arguments, with @ for the file.
struct runner_case
{
	const char *runner;
	const char *arguments;
};

const runner_case runners[] = {
	{ "z80cpm", "@" },
	{ "lr35902run", "@" },
	{ "cpu6502run", "-load @@8000 -success 0" },
	{ "m6800run", "@" },
	{ "m6805run", "@" },
	{ "m6809run", "@" },
	{ "m68krun", "@" },
	{ "mcs51run", "@" },
	{ "x86run", "@" },
	{ "nec86run", "@" },
	{ "arm7run", "@" },
	{ "h8run", "@" },
	{ "t11run", "@" },
	{ "tms99run", "@" },
	{ "sh4run", "@" },
	{ "ppcrun", "-cpu 603 @" },
	{ "mipsrun", "-cpu vr4300 @" },
	{ "sh2run", "-cpu sh2 @" },
	{ "psxrun", "@" },
	{ "gbrun", "-system gbpocket @" },
	{ "nesrun", "@" },
	{ "sysrun", "nes -cart @" },
	{ "sysrun", "gbpocket -cart @" },
};

std::string command(const runner_case &c, const std::string &file)
{
	std::string arguments = c.arguments;
	const size_t at = arguments.find('@');
	arguments.replace(at, 1, "'" + file + "'");
	return "'" DRUX_RUNNER_DIR "/" + std::string(c.runner) + "' " + arguments + " 2>&1";
}

TEST(Runners, RefuseEmptyAndOversizedFiles)
{
	temp_dir dir;
	const std::string empty = dir.path() + "/empty.bin", large = dir.path() + "/large.bin";
	std::ofstream(empty, std::ios::binary).flush();
	{
		std::ofstream out(large, std::ios::binary);
		out.seekp((64 << 20) - 1);
		out.put(0);
	}
	for (const runner_case &c : runners)
		for (const std::string &file : { empty, large })
		{
			SCOPED_TRACE(command(c, file));
			int status = -1;
			const std::string out = outside_tool_output(command(c, file), &status);
			EXPECT_EQ(WEXITSTATUS(status), 2) << out;
			const std::string name = file.substr(file.rfind('/') + 1);
			EXPECT_EQ(out.rfind(std::string(c.runner) + ": ", 0), 0u) << out;
			EXPECT_NE(out.find(name), std::string::npos) << out;
			EXPECT_EQ(out.find("passed"), std::string::npos) << out;
		}
}

} // namespace
