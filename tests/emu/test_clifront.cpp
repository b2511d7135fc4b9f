// The front end end to end: cli_main on the test driver list, with the
// standard streams captured and a temporary working directory.
#include "testdrivers.h"
#include "nomedia.h"

#include "emu/clifront.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "lib/util/options.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs cli_main inside the test process and checks its exit code, its two output streams and the
// files it leaves behind. The fixture moves each test into an empty directory of its own, so
// relative names such as drux.ini and roms stay within that test. Tests put files there, call
// run() one or more times and compare the Result it returns; what one call writes can be read by
// the next. The driver list belongs to the whole process, so a test that replaces it has to put it
// back before it ends.
struct Result
{
	// Values the tests expect: 0 for success, 2 for a romset that fails its verify, 3 for a
	// command that could not be carried out, 5 when there was nothing to list or verify, 6 for an
	// unknown option, and 7 to 9 from -romident.
	int code;
	std::string out;
	std::string err;
};

class CliFront : public ::testing::Test
{
protected:
	void SetUp() override
	{
		oldcwd = fs::current_path();
		// The seed and the test name keep tests apart, but the same name can come up again in a
		// later run. Whatever an interrupted run left there is therefore removed before the
		// directory is made.
		dir = fs::temp_directory_path() / ("drux_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
		                                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(dir);
		fs::create_directories(dir);
		fs::current_path(dir);
	}
	void TearDown() override
	{
		// Leave the directory before deleting it, so that the process is not left with a working
		// directory that no longer exists.
		fs::current_path(oldcwd);
		fs::remove_all(dir);
	}

	// Takes the arguments by value because cli_main gets writable pointers into these strings. The
	// copy also leaves the case tables untouched.
	static Result run(std::vector<std::string> args)
	{
		// The insert has to come before the pointers are taken, since it moves the strings. The
		// expected "Usage: drux" and drux.ini show that the directory and ".exe" are dropped from
		// this name.
		args.insert(args.begin(), "/usr/bin/drux.exe");
		std::vector<char *> argv;
		for (std::string &arg : args)
			argv.push_back(&arg[0]);
		// The terminating null pointer is not counted: argc below comes from args, which has one
		// entry fewer than argv.
		argv.push_back(nullptr);
		::testing::internal::CaptureStdout();
		::testing::internal::CaptureStderr();
		int code = cli_main(int(args.size()), argv.data(), nullptr);
		// Capturing redirects the file descriptors, so text still held in the stdio buffers has to
		// be written out while the redirection is in place.
		std::fflush(stdout);
		std::fflush(stderr);
		Result r;
		r.out = ::testing::internal::GetCapturedStdout();
		r.err = ::testing::internal::GetCapturedStderr();
		r.code = code;
		return r;
	}

	// Replaces a file that is already there; an empty vector gives a file of zero bytes.
	static void write_file(const fs::path &path, const std::vector<uint8_t> &data)
	{
		// A bare name such as "drux.ini" has an empty parent path, and there is no directory to
		// create for it.
		if (path.has_parent_path())
			fs::create_directories(path.parent_path());
		// The stream is a temporary, so the file is flushed and closed at the end of this
		// statement, before a following run() opens it.
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
	}

	static std::string read_text(const fs::path &path)
	{
		// Binary mode keeps CR LF and the byte-order mark as they are on disk. A file that cannot
		// be opened reads as an empty string.
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}

	// The names in the working directory.
	static std::set<std::string> names()
	{
		// A set makes the comparison independent of the order in which the directory is read, and
		// a stray temporary file shows up as an extra name.
		std::set<std::string> result;
		for (const auto &entry : fs::directory_iterator("."))
			result.insert(entry.path().filename().string());
		return result;
	}

	fs::path oldcwd, dir;
};

TEST_F(CliFront, ListingFormats)
{
	// The text is compared in full, column padding included. "->" in -listbrothers marks a driver
	// that matches the pattern itself: "clone?" matches clonea and cloneb, which share family.c,
	// so there is one block headed by clonea with the arrow on cloneb. par2.bin has no good dump
	// and is missing from -listcrc but not from -listroms. Clocks change unit at 1000: 999 Hz,
	// then 1.00 kHz. hiddensys appears in -listbrothers but not in -listfull.
	static const struct { std::vector<std::string> args; int code; const char *out; } cases[] =
	{
		{ { "-listfull" }, 0,
		  "Name:             Description:\n"
		  "parentsys         \"Parent System\"\n"
		  "clonea            \"Parent System (Clone A)\"\n"
		  "cloneb            \"Parent System (Clone B)\"\n"
		  "biosroot          \"BIOS Root\"\n"
		  "biosgame          \"Game on BIOS\"\n"
		  "nvramsys          \"NVRAM System\"\n"
		  "mediasys          \"Media & <Devices>\"\n"
		  "auditpar          \"Audit Parent\"\n"
		  "auditsys          \"Audit System\"\n"
		  "auditroot         \"Audit BIOS\"\n"
		  "auditbios         \"Audit Game on BIOS\"\n" },
		{ { "zz*", "-listfull" }, 5, "" },
		{ { "hiddensys", "-ll" }, 5, "" },
		{ { "parent*", "-listsource" }, 0, "parentsys        family.c\n" },
		{ { "-listclones" }, 0,
		  "Name:            Clone of:\n"
		  "clonea           parentsys\n"
		  "cloneb           parentsys\n"
		  "auditsys         auditpar\n" },
		{ { "parentsys", "-lc" }, 0,
		  "Name:            Clone of:\n"
		  "clonea           parentsys\n"
		  "cloneb           parentsys\n" },
		{ { "biosgame", "-listclones" }, 5, "" },
		{ { "clonea", "-listbrothers" }, 0,
		  "clonea ... other drivers in family.c:\n"
		  "   parentsys\n"
		  "   cloneb           [parentsys]\n" },
		{ { "bios*", "-lb" }, 0,
		  "biosroot ... other drivers in biosfam.c:\n"
		  "-> biosgame\n" },
		{ { "clone?", "-listbrothers" }, 0,
		  "clonea ... other drivers in family.c:\n"
		  "   parentsys\n"
		  "-> cloneb           [parentsys]\n" },
		{ { "*", "-listbrothers" }, 0,
		  "parentsys ... other drivers in family.c:\n"
		  "-> clonea           [parentsys]\n"
		  "-> cloneb           [parentsys]\n"
		  "\n"
		  "biosroot ... other drivers in biosfam.c:\n"
		  "-> biosgame\n"
		  "\n"
		  "nvramsys ... other drivers in nvram.c:\n"
		  "\n"
		  "hiddensys ... other drivers in hidden.c:\n"
		  "\n"
		  "loopa ... other drivers in loopa.c:\n"
		  "\n"
		  "loopb ... other drivers in loopbc.c:\n"
		  "-> loopc\n"
		  "\n"
		  "mediasys ... other drivers in media.c:\n"
		  "\n"
		  "auditpar ... other drivers in audit.c:\n"
		  "-> auditsys         [auditpar]\n"
		  "-> auditroot\n"
		  "-> auditbios\n" },
		{ { "parentsys", "-listcrc" }, 0,
		  "b70b4c26 par1.bin     Parent System\n"
		  "6be062a7 par3.bin     Parent System\n" },
		{ { "parentsys", "-listroms" }, 0,
		  "This is the list of the ROMs required for driver \"parentsys\".\n"
		  "Name            Size Checksum\n"
		  "par1.bin        1024 CRC(b70b4c26) SHA1(5b00669c480d5cffbdfa8bdba99561160f2d1b77)\n"
		  "par2.bin        1024 NO GOOD DUMP KNOWN\n"
		  "par3.bin        1024 BAD CRC(6be062a7) SHA1(73287fa99214528d614c2eae159e3a7ac149a95c)\n"
		  "pardisk              SHA1(0123456789abcdef0123456789abcdef01234567)\n" },
		{ { "clone*", "-listroms" }, 0,
		  "This is the list of the ROMs required for driver \"clonea\".\n"
		  "Name            Size Checksum\n"
		  "par1.bin        1024 CRC(b70b4c26) SHA1(5b00669c480d5cffbdfa8bdba99561160f2d1b77)\n"
		  "clone1.bin      1024 CRC(5d3de8ed) SHA1(d48dd3c1eeccad4e67ba2fb337a050a6cb306f44)\n"
		  "\n"
		  "This is the list of the ROMs required for driver \"cloneb\".\n"
		  "Name            Size Checksum\n" },
		{ { "parentsys", "-listdevices" }, 0,
		  "Driver parentsys (Parent System):\n"
		  "  CPU:   Test CPU ('maincpu') @ 3.57 MHz\n"
		  "  Timer: Timer ('timer0') @ 1.00 kHz\n"
		  "  Sound: Sound Chip ('beeper') @ 999 Hz\n"
		  "  Video: Screen ('screen') @ 1.00 MHz\n"
		  "  Audio: Speaker ('mono')\n"
		  "  Other: Peripheral ('fastio') @ 2.50 GHz\n" },
		{ { "nvramsys", "-listsamples" }, 0, "" },
		{ { "nosuch", "-listsamples" }, 5, "" },
		{ { "nvramsys", "-listmedia" }, 0,
		  " SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n"
		  "----------  --------------------  ------------------------------------\n"
		  "nvramsys     (none)\n" },
		{ { "nosuch", "-lm" }, 5,
		  " SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n"
		  "----------  --------------------  ------------------------------------\n"
		  "There are no Computers or Consoles named nosuch\n" },
		{ { "parentsys", "-verifysamples" }, 5, "" },
	};
	for (const auto &c : cases)
	{
		// Each case puts its command last, so args.back() names the failing listing. The checks
		// are EXPECT, which lets the remaining cases run after a mismatch.
		Result r = run(c.args);
		EXPECT_EQ(r.code, c.code) << c.args.back();
		EXPECT_EQ(r.out, c.out) << c.args.back();
	}
}

// -listclones names a pattern that matched no system, as the other
// listings do; a system without clones is no such pattern.
TEST_F(CliFront, ListClonesNamesAPatternThatMatchedNothing)
{
	const Result none = run({ "nosuch", "-listclones" });
	EXPECT_EQ(none.code, 5);
	EXPECT_EQ(none.err, "There are no Computers or Consoles named nosuch\n");
	// Both calls exit with 5, so the error stream alone tells a mistyped name from a system that
	// has no clones.
	const Result alone = run({ "biosgame", "-listclones" });
	EXPECT_EQ(alone.code, 5);
	EXPECT_EQ(alone.err, "");
}

TEST_F(CliFront, DocumentsAndHelp)
{
	Result xml = run({ "-listxml" });
	EXPECT_EQ(xml.code, 0);
	// rfind with position 0 can match at the very start and nowhere else, which makes it a "starts
	// with" test. The same form is used throughout these tests.
	EXPECT_EQ(xml.out.rfind("<?xml version=\"1.0\"?>\n<!DOCTYPE drux [\n<!ELEMENT drux (machine*)>\n", 0), 0u);
	// The build text between these two fragments varies, so the pieces before and after it are
	// searched for separately.
	EXPECT_NE(xml.out.find("]>\n\n<drux build=\""), std::string::npos);
	EXPECT_NE(xml.out.find("\" debug=\"no\" voxaconfig=\"10\">\n\t<machine name=\"parentsys\""), std::string::npos);
	// The expected tail is 20 characters: 12 for the tab, "</machine>" and its newline, and 8 for
	// "</drux>" and its newline. Nothing may follow the closing tag.
	EXPECT_EQ(xml.out.substr(xml.out.size() - 20), "\t</machine>\n</drux>\n");

	Result sw = run({ "-listsoftware" });
	EXPECT_EQ(sw.code, 0);
	// With no software lists to describe, the document still has its DTD and an empty root
	// element, and the command succeeds.
	EXPECT_NE(sw.out.find("]>\n\n<softwarelists>\n</softwarelists>\n"), std::string::npos);

	Result help = run({ "-help" });
	EXPECT_EQ(help.code, 0);
	EXPECT_NE(help.out.find("Usage:  DRUX <system> <device> <software> <options>\n"), std::string::npos);

	Result usage = run({ "-su" });
	EXPECT_EQ(usage.code, 0);
	EXPECT_EQ(usage.out.rfind("Usage: drux [system] [options]\n\nOptions:\n", 0), 0u);
	EXPECT_NE(usage.out.find("CORE SEARCH PATH OPTIONS"), std::string::npos);
	EXPECT_NE(usage.out.find("DRUX SPECIFIC OPTIONS"), std::string::npos);
	EXPECT_NE(usage.out.find("FRONTEND COMMANDS"), std::string::npos);
	// This option is in the table but must not be offered to the user in the printed usage.
	EXPECT_EQ(usage.out.find("added_device_options"), std::string::npos);
}

TEST_F(CliFront, UnknownNamesAndOptions)
{
	// One letter short of parentsys: the name is not accepted as an abbreviation, and the closest
	// systems are suggested on the error stream.
	Result r = run({ "parentsy" });
	EXPECT_EQ(r.code, 5);
	EXPECT_EQ(r.err.rfind("\n\"parentsy\" approximately matches the following\n"
	                      "supported systems (best match first):\n\n"
	                      "parentsys         Parent System\n", 0), 0u);
	// A system left out of -listfull must not leak out through the suggestions either.
	EXPECT_EQ(r.err.find("hiddensys"), std::string::npos);

	// Commands take the name as typed: no path or extension is stripped.
	Result path = run({ "some/dir/clonea.zip", "-listsource" });
	EXPECT_EQ(path.code, 5);   // the raw pattern is given to the command

	// An option that does not exist has its own code, 6, apart from the 5 for a system that does
	// not exist.
	Result opt = run({ "-nosuchoption" });
	EXPECT_EQ(opt.code, 6);
	EXPECT_NE(opt.err.find("Error: unknown option: -nosuchoption"), std::string::npos);
}

// A program without the media core: its listings fail with a message, the
// help is the usage line, and the machine description has no media elements.
TEST_F(CliFront, WithoutMediaCore)
{
	// Taken before the media core is removed: it proves that mediasys does have a device element,
	// without which the search for its absence further down would prove nothing.
	EXPECT_NE(run({ "mediasys", "-listxml" }).out.find("<device "), std::string::npos);

	// Stays in effect until the test returns, so every run below this line is without the media
	// core.
	scoped_no_media none;
	// The message gives the long name -listmedia even when -lm was typed, and a system pattern
	// makes no difference. Standard output stays empty, so a caller that redirects it gets no
	// half-made document.
	static const struct { std::vector<std::string> args; int code; const char *out; const char *err; } cases[] =
	{
		{ { "-listmedia" }, 3, "", "-listmedia: this program has no media core\n" },
		{ { "nvramsys", "-lm" }, 3, "", "-listmedia: this program has no media core\n" },
		{ { "-listsoftware" }, 3, "", "-listsoftware: this program has no media core\n" },
		{ { "-help" }, 0, "Usage: drux [system] [options]\n", "" },
	};
	for (const auto &c : cases)
	{
		Result r = run(c.args);
		EXPECT_EQ(r.code, c.code) << c.args.back();
		EXPECT_EQ(r.out, c.out) << c.args.back();
		EXPECT_EQ(r.err, c.err) << c.args.back();
	}

	Result xml = run({ "mediasys", "-listxml" });
	EXPECT_EQ(xml.code, 0);
	EXPECT_NE(xml.out.find("<machine name=\"mediasys\""), std::string::npos);
	EXPECT_EQ(xml.out.find("<device "), std::string::npos);

	// The usage still prints, but without the section that DocumentsAndHelp finds when the media
	// core is present.
	Result usage = run({ "-showusage" });
	EXPECT_EQ(usage.code, 0);
	EXPECT_NE(usage.out.find("FRONTEND COMMANDS"), std::string::npos);
	EXPECT_EQ(usage.out.find("DRUX SPECIFIC OPTIONS"), std::string::npos);
}

// Every line of -showusage has its option's name, a space, then its text:
// the name is one the core knows, or is padded to the column.
TEST_F(CliFront, UsageKeepsNamesApart)
{
	Result usage = run({ "-showusage" });
	ASSERT_EQ(usage.code, 0);
	// A set used just to ask whether a name exists; the test owns it and frees it after the loop.
	options_set *core = core_options_create(nullptr);
	size_t lines = 0, pos = 0;
	while (pos < usage.out.size())
	{
		size_t end = usage.out.find('\n', pos);
		// A last line without a newline runs to the end of the text. Setting pos to end + 1 then
		// passes the size and ends the loop.
		if (end == std::string::npos)
			end = usage.out.size();
		const std::string line = usage.out.substr(pos, end - pos);
		pos = end + 1;
		// Headings and blank lines do not begin with a dash and are not option lines.
		if (line.empty() || line[0] != '-')
			continue;
		lines++;
		const size_t space = line.find(' ');
		ASSERT_NE(space, std::string::npos) << line;
		// In "-disable_hiscore_patch disable saving..." the first space is at index 22, so the 21
		// characters after the dash are the name.
		const std::string name = line.substr(1, space - 1);
		const bool padded = line.compare(space, 2, "  ") == 0;
		// With two spaces the name clearly ends in its column. With one space, the word might be a
		// name that ran into its description, so the core has to recognise it:
		// options_revert_option returning 1 serves as the lookup.
		EXPECT_TRUE(padded || options_revert_option(core, name.c_str()) == 1) << line;
		EXPECT_NE(line.find_first_not_of(' ', space), std::string::npos) << line;
	}
	options_free(core);
	// Guards against a pass with nothing checked, which is what a changed output format without
	// leading dashes would give.
	EXPECT_GT(lines, 50u);
	EXPECT_NE(usage.out.find("\n-disable_hiscore_patch disable saving and restoring of high scores\n"), std::string::npos);
}

// A program that registered no systems lists none and matches no name.
TEST_F(CliFront, WithoutSystems)
{
	// The list is global to the process. All three runs are made first and the list is restored
	// before the checks, so the tests that follow see the usual systems.
	const game_driver *const *list = corehooks.driver_list;
	corehooks_set_driver_list(nullptr);
	Result full = run({ "-listfull" });
	Result name = run({ "parentsys" });
	Result xml = run({ "-listxml" });
	corehooks_set_driver_list(list);

	EXPECT_EQ(full.code, 5);
	EXPECT_EQ(full.out, "");
	EXPECT_EQ(name.code, 5);
	// An empty list leaves nothing to suggest, so the message for an unknown name must not contain
	// any system's description.
	EXPECT_EQ(name.err.find("Parent System"), std::string::npos);
	EXPECT_EQ(xml.out.find("<machine "), std::string::npos);
}

TEST_F(CliFront, CreateAndShowConfig)
{
	// createconfig wins over an information command.
	Result r = run({ "-createconfig", "-listxml", "-rompath", "myroms" });
	EXPECT_EQ(r.code, 0);
	// Empty output shows that -listxml was not carried out as well.
	EXPECT_EQ(r.out, "");
	std::ifstream in("drux.ini", std::ios::binary);
	// The extra parentheses around the first iterator keep this from being parsed as the
	// declaration of a function.
	std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The file starts with the UTF-8 byte-order mark, and its lines end in CR LF.
	EXPECT_EQ(ini.rfind("\xEF\xBB\xBF", 0), 0u);
	EXPECT_NE(ini.find("rompath                   myroms\r\n"), std::string::npos) << ini;
	EXPECT_FALSE(fs::exists("drux.ini.new"));

	// The INI file is read back below the command line.
	Result show = run({ "-showconfig", "-samplepath", "cmdline" });
	EXPECT_EQ(show.code, 0);
	// "myroms" was not given to this run, so it can only have come from the drux.ini written
	// above, while "cmdline" comes from the arguments.
	EXPECT_NE(show.out.find("myroms"), std::string::npos);
	EXPECT_NE(show.out.find("cmdline"), std::string::npos);

	// A directory where drux.ini should go: it cannot be created, and
	// nothing is left behind.
	fs::remove("drux.ini");
	fs::create_directory("drux.ini");
	fs::create_directory("drux.ini.new");
	Result fail = run({ "-cc" });
	EXPECT_EQ(fail.code, 3);
	EXPECT_EQ(fail.err, "Unable to create file drux.ini\n");
}

// The commands' output is a document of its own even when drux.ini asks for
// verbose output, and their default pattern comes from the command line
// alone, whatever drux.ini sets for the system name.
TEST_F(CliFront, IniFilesLeaveCommandOutputAlone)
{
	write_file("drux.ini", { 'v', 'e', 'r', 'b', 'o', 's', 'e', ' ', '1', '\n' });
	// Every command here runs with the verbose setting from drux.ini in force. The output must
	// begin with the document itself, and progress text must not turn up later in it either.
	static const struct { const char *command; const char *starts; } documents[] =
	{
		{ "-listxml", "<?xml version=\"1.0\"?>\n" },
		{ "-listsoftware", "<?xml version=\"1.0\"?>\n" },
		{ "-showconfig", "" },
	};
	for (const auto &d : documents)
	{
		Result r = run({ d.command });
		EXPECT_EQ(r.code, 0) << d.command;
		EXPECT_EQ(r.out.rfind(d.starts, 0), 0u) << d.command << ": " << r.out.substr(0, 40);
		EXPECT_EQ(r.out.find("Parsing"), std::string::npos) << d.command;
	}

	// The reference is the listing without a pattern. It includes hiddensys, which the next line
	// confirms, so a shortened list cannot pass for the full one.
	const std::string everything = run({ "-listsource" }).out;
	ASSERT_NE(everything.find("hiddensys"), std::string::npos);
	// Taken as a pattern, "zz" would match nothing and exit with 5, and "clonea" would cut the
	// listing to one line. The long name makes sure that its length does not matter.
	for (const std::string name : { "zz", "clonea", "a_system_name_longer_than_any_short_string_buffer" })
	{
		const std::string ini = "<UNADORNED0> " + name + "\n";
		write_file("drux.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
		Result r = run({ "-listsource" });
		EXPECT_EQ(r.code, 0) << name;
		EXPECT_EQ(r.out, everything) << name;
		// A pattern typed on the command line still selects, whatever name the file sets.
		EXPECT_EQ(run({ "cloneb", "-listsource" }).out, "cloneb           family.c\n") << name;
	}
}

TEST_F(CliFront, CreateConfigNeverLosesTheOldFile)
{
	const std::string old = "# old\r\n";
	std::ofstream("drux.ini") << old;

	// A short write (files may not grow past 512 bytes): refused, old file kept.
	std::fflush(nullptr);
	// The size limit and the ignored signal apply to a whole process, so they are set in a child
	// and vanish with it.
	pid_t pid = fork();
	if (pid == 0)
	{
		int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
		// The child does not go through run(), so its error stream is sent to a file that the
		// parent reads afterwards.
		dup2(err, 2);
		// By default SIGXFSZ kills the process when a file would pass the limit. Ignored, the
		// write fails with an error instead, which is the case to be tested.
		std::signal(SIGXFSZ, SIG_IGN);
		// The limit holds for err.txt too, but its one message is 31 bytes and fits well within
		// 512.
		struct rlimit limit = { 512, 512 };
		setrlimit(RLIMIT_FSIZE, &limit);
		char arg0[] = "drux", arg1[] = "-createconfig";
		char *argv[] = { arg0, arg1, nullptr };
		// _exit ends the child without the exit handlers and buffered output it inherited from the
		// test program.
		_exit(cli_main(2, argv, nullptr));
	}
	int status = 0;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	// False if the child was killed by a signal, in which case there would be no exit code to look
	// at.
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 3);
	EXPECT_EQ(read_text("err.txt"), "Unable to create file drux.ini\n");
	EXPECT_EQ(read_text("drux.ini"), old);
	// The directory listing proves that the failed write left no temporary file; err.txt is the
	// test's own.
	EXPECT_EQ(names(), (std::set<std::string>{ "drux.ini", "err.txt" }));

	// Read-only: refused the same way.
	fs::permissions("drux.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
	// Renaming a new file over drux.ini would need write access to the directory alone, so this
	// checks that the mode of the file itself is respected.
	Result ro = run({ "-createconfig" });
	EXPECT_EQ(ro.code, 3);
	EXPECT_EQ(ro.err, "Unable to create file drux.ini\n");
	EXPECT_EQ(read_text("drux.ini"), old);
	EXPECT_EQ(names(), (std::set<std::string>{ "drux.ini", "err.txt" }));

	// A name once used for the temporary is no obstacle, and stays as it is.
	fs::remove("drux.ini");
	fs::create_directory("drux.ini.new");
	EXPECT_EQ(run({ "-createconfig" }).code, 0);
	EXPECT_NE(read_text("drux.ini").find("rompath"), std::string::npos);
	EXPECT_TRUE(fs::is_directory("drux.ini.new"));

	// A link is written through to the file it names.
	fs::remove("drux.ini");
	fs::create_directory("conf");
	std::ofstream("conf/real.ini") << old;
	// The target is relative to the directory of the link, which is the working directory here.
	fs::create_symlink("conf/real.ini", "drux.ini");
	EXPECT_EQ(run({ "-createconfig", "-rompath", "linked" }).code, 0);
	// Renaming a finished file onto drux.ini would have replaced the link with a plain file and
	// left conf/real.ini with its old text.
	EXPECT_TRUE(fs::is_symlink("drux.ini"));
	EXPECT_NE(read_text("conf/real.ini").find("linked"), std::string::npos);
	EXPECT_EQ(names(), (std::set<std::string>{ "conf", "drux.ini", "drux.ini.new", "err.txt" }));
}

TEST_F(CliFront, VerifyRoms)
{
	// No roms directory exists yet. A known system without files is "not found", while an unknown
	// name below is "not supported"; both give 5.
	Result none = run({ "parentsys", "-verifyroms" });
	EXPECT_EQ(none.code, 5);
	EXPECT_EQ(none.out, "romset \"parentsys\" not found!\n");

	// A system without ROMs needs no set: that is said, and the verify passes.
	Result norom = run({ "nvramsys", "-verifyroms" });
	EXPECT_EQ(norom.code, 0);
	EXPECT_EQ(norom.out, "romset nvramsys needs no ROM files\n");

	Result unsupported = run({ "nosuch", "-verifyroms" });
	EXPECT_EQ(unsupported.code, 5);
	EXPECT_EQ(unsupported.out, "romset \"nosuch\" not supported!\n");

	// Just one of parentsys's files is supplied, so the report names the other three, the disk
	// included, and the set is counted as found but not OK.
	write_file("roms/parentsys/par1.bin", testrom_par1());
	write_file("roms/clonea/clone1.bin", testrom_clone1());
	Result r = run({ "-rompath", "roms", "-verifyroms", "p*" });
	EXPECT_EQ(r.code, 2);
	EXPECT_EQ(r.out,
		"parentsys: par2.bin (1024 bytes) - NOT FOUND - NO GOOD DUMP KNOWN\n"
		"parentsys: par3.bin (1024 bytes) - NOT FOUND\n"
		"parentsys: pardisk - NOT FOUND\n"
		"romset parentsys is bad\n"
		"1 romsets found, 0 were OK.\n");

	// The clone finds the shared file in its parent's directory.
	Result clone = run({ "-rompath", "roms", "-verifyroms", "clonea" });
	// roms/clonea holds clone1.bin alone; par1.bin is taken from roms/parentsys, and the result
	// line names that parent in brackets.
	EXPECT_EQ(clone.code, 0);
	EXPECT_EQ(clone.out, "romset clonea [parentsys] is good\n1 romsets found, 1 were OK.\n");

	// A file of the wrong length is bad whatever its checksum.
	std::vector<uint8_t> longer = testrom_clone1();
	// One byte more than the 1024 expected gives the 1025 in the message. The system name is
	// padded to eight columns there, so clonea is followed by two spaces before the colon.
	longer.push_back(0);
	write_file("roms/clonea/clone1.bin", longer);
	Result bad = run({ "-rompath", "roms", "-verifyroms", "clonea" });
	EXPECT_EQ(bad.code, 2);
	EXPECT_EQ(bad.out, "clonea  : clone1.bin (1024 bytes) - INCORRECT LENGTH: 1025 bytes\n"
	                   "romset clonea [parentsys] is bad\n1 romsets found, 0 were OK.\n");
}

TEST_F(CliFront, RomIdent)
{
	// Nothing examined (an empty file is skipped): 0.
	write_file("empty.bin", {});
	EXPECT_EQ(run({ "-romident", "empty.bin" }).code, 0);
	// a name that is nothing at all says so
	Result missing = run({ "-romident", "missing.bin" });
	EXPECT_EQ(missing.code, 9);
	EXPECT_EQ(missing.err, "missing.bin: no such file or directory\n");

	// Files of 1000 bytes are reported as NOT A ROM, while the unknown files of 1024 bytes further
	// down give NO MATCH. When all examined files are of the first kind the code is 7.
	write_file("odd/a.bin", std::vector<uint8_t>(1000, 1));
	write_file("odd/b.bin", std::vector<uint8_t>(1000, 2));
	write_file("odd/c.bin", std::vector<uint8_t>(1000, 3));
	// A pipe is skipped (not waited on); a name that is not UTF-8 is skipped
	// with a warning.
	ASSERT_EQ(mkfifo("odd/pipe", 0644), 0);
	// This file has 1024 bytes, so if it were examined it would count as an unmatched ROM and the
	// result would no longer be 7.
	write_file("odd/bad\xff.bin", std::vector<uint8_t>(1024, 4));
	Result odd = run({ "-romident", "odd" });
	EXPECT_EQ(odd.code, 7);
	EXPECT_NE(odd.out.find("a.bin               NOT A ROM\n"), std::string::npos);
	EXPECT_EQ(odd.out.find("pipe"), std::string::npos);
	// The invalid byte is printed as the four characters \xff, which keeps the message itself
	// valid text.
	EXPECT_EQ(odd.err, "Warning: skipping \"bad\\xff.bin\" in odd: the name is not valid UTF-8\n");
	EXPECT_EQ(run({ "-romident", "odd/pipe" }).code, 0);   // nothing examined
	// such a name given itself is reported once
	Result badname = run({ "-romident", "odd/bad\xff.bin" });
	EXPECT_EQ(badname.code, 0);
	EXPECT_EQ(badname.err, "Warning: the file name \"odd/bad\\xff.bin\" is not valid UTF-8\n");

	write_file("even/a.bin", std::vector<uint8_t>(1024, 1));
	write_file("even/b.bin", std::vector<uint8_t>(1024, 2));
	write_file("even/c.bin", std::vector<uint8_t>(1024, 3));
	Result even = run({ "-romident", "even" });
	// 9 means that files were examined as possible ROMs and none was identified; a missing name
	// above gives the same code.
	EXPECT_EQ(even.code, 9);
	EXPECT_NE(even.out.find("b.bin               NO MATCH\n"), std::string::npos);

	write_file("mixed/par1.bin", testrom_par1());
	write_file("mixed/junk.bin", std::vector<uint8_t>(1024, 9));
	// One file identified and one not gives 8, between the 0 for all identified and the 9 for
	// none.
	EXPECT_EQ(run({ "-romident", "mixed" }).code, 8);

	Result one = run({ "-romident", "mixed/par1.bin" });
	EXPECT_EQ(one.code, 0);
	// Identical data can belong to several systems. Each match has its own line, and the file name
	// is printed on the first one alone.
	EXPECT_EQ(one.out,
		"par1.bin            = par1.bin              parentsys  Parent System\n"
		"                    = par1.bin              clonea     Parent System (Clone A)\n");
}

} // namespace
