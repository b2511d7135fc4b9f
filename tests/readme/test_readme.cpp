// The README's commands run as written. Every line of its ```sh blocks but
// the make lines (the build itself) runs in order with the shell, and every
// inline `build/drux ...` command runs on its own, from a scratch directory
// laid out as the repository root after `make run`: build/drux (unthrottled), and the free
// Spectrum ROM in build/roms. A command that opens a window runs for two
// emulated seconds; N stands for a number of seconds (2 here), and a
// command with another placeholder word (FILE, TAPE, ...) is left out. An
// inline command of a system whose ROM set is the user's own may end with
// the missing files named (exit code 2); every other command ends with 0.
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const char *const spectrum_rom = "/usr/share/spectrum-roms/opense.rom";

std::string readme() { return read_file(std::string(DRUX_SOURCE_DIR) + "/README.md"); }

std::vector<std::string> lines_of(const std::string &text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return lines;
}

std::string trimmed(const std::string &s)
{
	const size_t first = s.find_first_not_of(" \t");
	const size_t last = s.find_last_not_of(" \t\r");
	return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The lines of the ```sh blocks, their comments and make lines left out.
std::vector<std::string> block_commands(const std::string &text)
{
	std::vector<std::string> commands;
	bool in_block = false;
	for (const std::string &raw : lines_of(text))
	{
		const std::string line = trimmed(raw);
		if (!in_block)
		{
			in_block = (line == "```sh");
			continue;
		}
		if (line.rfind("```", 0) == 0)
		{
			in_block = false;
			continue;
		}
		if (line.empty() || line[0] == '#' || line.rfind("make ", 0) == 0)
			continue;
		commands.push_back(line);
	}
	return commands;
}

std::vector<std::string> words_of(const std::string &command)
{
	std::vector<std::string> words;
	std::istringstream in(command);
	for (std::string word; in >> word;)
		words.push_back(word);
	return words;
}

// The inline `build/drux ...` spans, a span broken over two lines joined.
std::vector<std::string> inline_commands(const std::string &text)
{
	std::string joined;
	bool in_block = false;
	for (const std::string &raw : lines_of(text))
	{
		if (trimmed(raw).rfind("```", 0) == 0)
			in_block = !in_block;
		else if (!in_block)
			joined += trimmed(raw) + " ";
	}
	std::vector<std::string> commands;
	const std::string start = "`build/drux ";
	for (size_t at = joined.find(start); at != std::string::npos; at = joined.find(start, at + 1))
	{
		const size_t end = joined.find('`', at + 1);
		if (end == std::string::npos)
			break;
		commands.push_back(joined.substr(at + 1, end - at - 1));
	}
	return commands;
}

// A word that stands for the user's own value: N, FILE, FILE.asm, TAPE...
bool has_placeholder(const std::string &command)
{
	for (const std::string &word : words_of(command))
	{
		const std::string stem = word.substr(0, word.find('.'));
		bool upper = !stem.empty() && std::isupper(static_cast<unsigned char>(stem[0]));
		for (char c : stem)
			upper = upper && (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_');
		if (upper)
			return true;
	}
	return false;
}

bool opens_window(const std::string &command)
{
	if (command.find("-video none") != std::string::npos)
		return false;
	static const char *const verbs[] = { "-verifyroms", "-verifysoftware", "-validate", "-help",
		                                 "-showusage", "-showconfig", "-createconfig" };
	for (const std::string &word : words_of(command))
	{
		if (word.rfind("-list", 0) == 0)
			return false;
		for (const char *verb : verbs)
			if (word == verb)
				return false;
	}
	return true;
}

// The command with every word N replaced by 2.
std::string with_seconds(const std::string &command)
{
	std::string result;
	for (const std::string &word : words_of(command))
		result += (result.empty() ? "" : " ") + (word == "N" ? std::string("2") : word);
	return result;
}

struct run_result
{
	int code;
	std::string output;
};

run_result run_in(const std::string &dir, const std::string &command)
{
	std::string quoted;
	for (char c : command)
		quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
	const std::string full = "cd '" + dir + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 sh -c '" +
	                         quoted + "' 2>&1 </dev/null";
	run_result result{ -1, "" };
	FILE *pipe = popen(full.c_str(), "r");
	if (pipe == nullptr)
		return result;
	char buf[4096];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0)
		result.output.append(buf, n);
	const int status = pclose(pipe);
	result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return result;
}

// A scratch repository root: build/drux and the ROM `make run` installs.
class ReadmeRoot : public testing::Test
{
protected:
	void SetUp() override
	{
		if (!file_exists(spectrum_rom))
		{
			if (outside_tool_required())
				FAIL() << "the opense-basic package is not installed";
			GTEST_SKIP() << "the opense-basic package is not installed";
		}
		ASSERT_TRUE(root.ok());
		ASSERT_EQ(mkdir((root / "build").c_str(), 0777), 0);
		// the program unthrottled, so that no run waits on the wall clock
		ASSERT_TRUE(root.write("build/drux", std::string("#!/bin/sh\nexec '") + DRUX_PROGRAM + "' \"$@\" -nothrottle\n"));
		ASSERT_EQ(chmod((root / "build/drux").c_str(), 0755), 0);
		ASSERT_TRUE(root.write("build/roms/spectrum/spectrum.rom", read_file(spectrum_rom)));
	}

	temp_dir root{ "readme" };
};

TEST_F(ReadmeRoot, TheCommandBlocksRunInOrder)
{
	const std::vector<std::string> commands = block_commands(readme());
	ASSERT_FALSE(commands.empty()) << "no ```sh block in the README";
	for (const std::string &command : commands)
	{
		const run_result r = run_in(root.path(), command);
		EXPECT_EQ(r.code, 0) << command << "\n" << r.output;
	}
}

TEST_F(ReadmeRoot, TheInlineProgramCommandsRunAsWritten)
{
	// the firmware the blocks copy, for the commands that name those systems
	for (const std::string &command : block_commands(readme()))
		if (command.rfind("build/drux", 0) != 0)
			run_in(root.path(), command);
	const std::vector<std::string> commands = inline_commands(readme());
	ASSERT_FALSE(commands.empty());
	int ran = 0;
	for (std::string command : commands)
	{
		command = with_seconds(command);
		if (has_placeholder(command) || command.find(" -debug") != std::string::npos)
			continue;
		if (opens_window(command))
			command += " -seconds_to_run 2 -nosound";
		const run_result r = run_in(root.path(), command);
		const bool needs_own_roms =
			r.code == 2 && r.output.find("required files are missing") != std::string::npos;
		EXPECT_TRUE(r.code == 0 || needs_own_roms) << command << "\nexit code " << r.code << "\n" << r.output;
		ran++;
	}
	EXPECT_GT(ran, 0);
}

// The free firmware's warnings are those the README says each set prints.
TEST_F(ReadmeRoot, TheFreeFirmwareWarnsAsTheReadmeSays)
{
	REQUIRE_OUTSIDE_TOOL("test -f /usr/share/cbios/cbios_main_msx1.rom -a -f /usr/share/open-roms/C64/kernal",
	                     "cbios and open-roms");
	const std::string text = readme();
	const size_t section = text.find("## Free firmware");
	ASSERT_NE(section, std::string::npos);
	std::string firmware = text.substr(section, text.find("\n## ", section + 1) - section);
	std::replace(firmware.begin(), firmware.end(), '\n', ' ');
	for (const std::string &command : block_commands(text))
		if (command.rfind("build/drux", 0) != 0)
			run_in(root.path(), command);
	const struct
	{
		const char *system;
		const char *said;   // in the README and the program's output
	} cases[] = {
		{ "spectrum", "WRONG CHECKSUMS" }, { "c64", "WRONG CHECKSUMS" },   { "c64c", "WRONG CHECKSUMS" },
		{ "spec128", "NO GOOD DUMP KNOWN" }, { "msx", "NO GOOD DUMP KNOWN" }, { "msx2", "NO GOOD DUMP KNOWN" },
		{ "msx2p", "NO GOOD DUMP KNOWN" },   { "msx2", "NOT FOUND" },          { "c64", "starting without" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		EXPECT_NE(firmware.find(c.said), std::string::npos) << firmware;
		const run_result r =
			run_in(root.path(), std::string("build/drux ") + c.system + " -video none -nosound -seconds_to_run 1");
		EXPECT_EQ(r.code, 0) << r.output;
		EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
		EXPECT_NE(r.output.find("WARNING: the system might not run correctly."), std::string::npos) << r.output;
	}
	EXPECT_NE(firmware.find("might not run correctly"), std::string::npos) << firmware;
}

// The README's snapshot command writes the picture it says.
TEST_F(ReadmeRoot, TheSpectrumStartUpScreenIsWrittenWhereTheReadmeSays)
{
	const std::string text = readme();
	const std::string command = "build/drux spectrum -rompath build/roms -video none -seconds_to_run 5";
	ASSERT_NE(text.find(command), std::string::npos) << "the README's start-up screen command changed";
	ASSERT_NE(text.find("`snap/spectrum/final.png`"), std::string::npos);
	const run_result r = run_in(root.path(), command);
	ASSERT_EQ(r.code, 0) << r.output;
	EXPECT_TRUE(file_exists(root / "snap/spectrum/final.png"));
}

// The font generator the README names rewrites the font header as the tree
// has it: run on a clean tree, it changes nothing.
TEST(Readme, TheFontGeneratorRewritesTheTreesFontUnchanged)
{
	ASSERT_NE(readme().find("`tools/uifont.py`"), std::string::npos) << "the README no longer names the generator";
	temp_dir root{ "uifont" };
	ASSERT_TRUE(root.write("tools/uifont.py", read_file(std::string(DRUX_SOURCE_DIR) + "/tools/uifont.py")));
	ASSERT_TRUE(root.write("src/emu/uifont.h", ""));
	const run_result r = run_in(root.path(), "python3 tools/uifont.py");
	ASSERT_EQ(r.code, 0) << r.output;
	EXPECT_EQ(root.read("src/emu/uifont.h"), read_file(std::string(DRUX_SOURCE_DIR) + "/src/emu/uifont.h"));
}

} // namespace
