// Command files run headless through the terminal console of the program:
// `drux spectrum -debug -debugscript FILE -video none -window -watchdog 30`
// in a temporary directory, its input at its end. Each data/<group>.cmd is
// one command group; its transcript (the standard output) must equal
// data/<group>.out, and every data/<group>.<name> beside them the file
// <name> the run wrote ("+" in <name> stands for "/"). The banner's version line is compared without its
// build date.
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

// The replacement 48K ROM of Debian's opense-basic package.
const char *free_rom_path() { return "/usr/share/spectrum-roms/opense.rom"; }

const std::vector<std::string> groups = { "general", "execution", "trace", "breakpoints", "memory", "comments", "cheats" };

// The transcript with the banner's build left out.
std::string without_build(const std::string &text)
{
	return golden_mask(text, "VOXA new debugger version ", "<build>");
}

struct script_run
{
	std::string out;   // standard output
	std::string err;   // standard error
	int         status = 0;
};

script_run run_script(const temp_dir &dir, const std::string &script)
{
	script_run run;
	const std::string command = "cd '" + dir.path() + "' && '" DRUX_PROGRAM "' spectrum -rompath roms -debug -debugscript " +
	                            script + " -video none -window -watchdog 30 </dev/null 2>stderr.txt";
	run.out = outside_tool_output(command, &run.status);
	run.err = dir.read("stderr.txt");
	return run;
}

class debug_script : public ::testing::TestWithParam<std::string>
{
};

TEST_P(debug_script, TranscriptAndFilesMatch)
{
	REQUIRE_OUTSIDE_TOOL("test -f " + std::string(free_rom_path()), "the free Spectrum ROM (opense-basic)");
	const std::string group = GetParam();
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/spectrum/spectrum.rom", golden_read(free_rom_path())));
	const std::string source = golden_read(GOLDEN_DIR + group + ".cmd");
	ASSERT_FALSE(source.empty()) << group;
	ASSERT_TRUE(dir.write(group + ".cmd", source));

	const script_run run = run_script(dir, group + ".cmd");
	EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << "\n" << run.err;
	EXPECT_EQ(run.err.find("watchdog"), std::string::npos) << run.err;
	EXPECT_EQ(without_build(run.out), golden_expect(GOLDEN_DIR + group + ".out", without_build(run.out)));

	// the files the group writes
	const std::string prefix = group + ".";
	if (DIR *d = opendir(GOLDEN_DIR.c_str()))
	{
		while (const dirent *e = readdir(d))
		{
			const std::string name = e->d_name;
			if (name.compare(0, prefix.size(), prefix) != 0 || name == group + ".cmd" || name == group + ".out")
				continue;
			std::string written = name.substr(prefix.size());
			std::replace(written.begin(), written.end(), '+', '/');
			EXPECT_EQ(dir.read(written), golden_expect(GOLDEN_DIR + name, dir.read(written))) << written;
		}
		closedir(d);
	}
}

INSTANTIATE_TEST_SUITE_P(Groups, debug_script, ::testing::ValuesIn(groups));

TEST(DebugScript, AMissingCommandFileIsFatal)
{
	REQUIRE_OUTSIDE_TOOL("test -f " + std::string(free_rom_path()), "the free Spectrum ROM (opense-basic)");
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/spectrum/spectrum.rom", golden_read(free_rom_path())));
	const script_run run = run_script(dir, "absent.cmd");
	EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << run.status;
	EXPECT_NE(run.err.find("Cannot open command file 'absent.cmd'"), std::string::npos) << run.err;
	EXPECT_EQ(run.out, "");
}

} // namespace
