// The program with every system, run as a user runs it: the start menu and
// Select New System driven by keys through SDL's queue (keyscript.cpp), and
// the command line's messages and exit codes.
#include "programrun.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A display of its own, so that keys come through SDL's video events. The
// steps are separated by blanks, so they reach the child through this
// process's environment rather than the setup's list.
run_result run_keys(const temp_dir &dir, const std::string &args, const std::string &keys)
{
	run_setup setup;
	setup.videodriver = "offscreen";
	setenv("DRUX_KEYS", keys.c_str(), 1);
	run_result r = run_program_at(KEYSCRIPT_PATH, dir, "-video ddraw -nothrottle -nosound " + args, setup);
	unsetenv("DRUX_KEYS");
	return r;
}

run_result run_drux(const temp_dir &dir, const std::string &args)
{
	return run_program_at(DRUX_PROGRAM, dir, args);
}

bool has(const run_result &r, const std::string &text)
{
	return r.output.find(text) != std::string::npos;
}

// The smallest NES cartridge: 16 KB of program that loops at C000h, 8 KB of
// characters.
std::string nes_cartridge()
{
	std::string prg(16384, '\xea');
	prg.replace(0, 3, "\x4c\x00\xc0", 3);
	for (int vector = 0x3ffa; vector < 0x4000; vector += 2)
		prg.replace(size_t(vector), 2, "\x00\xc0", 2);
	return std::string("NES\x1a\x01\x01\x00\x00", 8) + std::string(8, '\0') + prg + std::string(8192, '\0');
}

/* ----- the start menu ----- */

// In a directory without ROMs the menu offers the systems that need no file,
// among them cartridge consoles whose start needs a cartridge: choosing one
// shows why it cannot start and how to give the file, and the menu stays.
TEST(DruxRun, TheStartMenuRefusesASystemThatNeedsAMediumAndStays)
{
	temp_dir dir;
	const std::vector<std::string> systems = { "nes", "sg1000", "vboy", "gx4000", "cpc464p", "max" };
	std::string keys;
	for (const std::string &name : systems)
		keys += name + " <enter> <report> <down> <esc> ";
	const run_result r = run_keys(dir, "", keys + "<quit>");
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_FALSE(has(r, "must have an image")) << r.output;
	for (const std::string &name : systems)
	{
		SCOPED_TRACE(name);
		EXPECT_TRUE(has(r, "system: none\nmenu: select\nrefusal: " + name +
		                       " cannot start without a file in its cartridge slot: give one on the command line "
		                       "(drux " + name + " -cart <file>).||Press any key to continue.\n"))
			<< r.output;
	}
}

// Select New System: the next system starts with its own media only. The
// NES's cartridge reaches neither the Virtual Boy (refused for want of its
// own) nor the Arcadia, which starts with its slot empty.
TEST(DruxRun, SelectNewSystemStartsTheNextWithItsOwnMedia)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "test.nes", nes_cartridge()));
	const run_result r = run_keys(dir, "nes -cart test.nes",
	                              "<report> <tab> <item:Select_New_System> <enter> vboy <enter> <report> "
	                              "<down> <esc> arcadia <enter> <report> <quit>");
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_TRUE(has(r, "system: nes\nmenu: none\nslot cartridge: " + dir.path() + "/test.nes\n")) << r.output;
	EXPECT_TRUE(has(r, "system: nes\nmenu: select\nrefusal: vboy cannot start without a file in its cartridge slot"))
		<< r.output;
	EXPECT_TRUE(has(r, "system: arcadia\nmenu: none\nslot cartridge: (empty)\n")) << r.output;
	EXPECT_FALSE(has(r, "system: vboy")) << r.output;
}

} // namespace

/* ----- the command line ----- */

// A state that cannot be loaded says why on the terminal; the run goes on
// and ends as it would have (exit 0).
TEST(DruxRun, AStateThatIsNotLoadedSaysWhy)
{
	temp_dir dir;
	// another system's header: the name field says vc4000
	std::string other = std::string("DRUXSAVE\x02\x00", 10) + "vc4000" + std::string(12, '\0') + std::string(4, '\x11');
	ASSERT_TRUE(write_file(dir / "sta/arcadia/other.sta", other));
	const struct
	{
		const char *state;
		const char *text;
	} cases[] = {
		{ "zz", "Error: Failed to open save state file arcadia/zz.sta.\n" },
		{ "other", "Error: Unable to load state due to an invalid header. Make sure the save state is correct for this game.\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.state);
		const run_result r =
			run_drux(dir, std::string("arcadia -video none -nosound -nothrottle -seconds_to_run 1 -state ") + c.state);
		EXPECT_EQ(r.status, 0) << r.output;
		EXPECT_TRUE(has(r, c.text)) << r.output;
	}
}

// A listing whose pattern names no system says so as -listxml does; a
// system that runs without ROM files is said to need none.
TEST(DruxRun, ListingsNameAPatternThatMatchedNothing)
{
	temp_dir dir;
	for (const char *command : { "-listroms", "-listfull", "-listsource", "-listclones", "-listcrc", "-listdevices",
	                             "-listbrothers", "-listsamples", "-listxml" })
	{
		SCOPED_TRACE(command);
		const run_result r = run_drux(dir, std::string(command) + " nosuch");
		EXPECT_EQ(r.status, 5) << r.output;
		EXPECT_TRUE(has(r, "There are no Computers or Consoles named nosuch\n")) << r.output;
	}

	const run_result none = run_drux(dir, "-verifyroms a2600");
	EXPECT_EQ(none.status, 0) << none.output;
	EXPECT_EQ(none.output, "romset a2600 needs no ROM files\n");
	const run_result missing = run_drux(dir, "-verifyroms spectrum");
	EXPECT_EQ(missing.status, 5) << missing.output;
	EXPECT_EQ(missing.output, "romset \"spectrum\" not found!\n");
}

// A refused value: an INI file's line is said once, and a refused value on
// the command line is followed by the line that says nothing was started.
TEST(DruxRun, RefusedValuesAreSaidOnceAndTheEndOfTheStartToo)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "drux.ini", "frameskip 12\n"));
	const run_result ini = run_drux(dir, "arcadia -video none -nosound -nothrottle -seconds_to_run 1");
	EXPECT_EQ(ini.status, 0) << ini.output;
	const std::string line = "Invalid frameskip value (must be between 0 and 10); keeping value of 0\n";
	const size_t first = ini.output.find(line);
	EXPECT_NE(first, std::string::npos) << ini.output;
	EXPECT_EQ(ini.output.find(line, first + 1), std::string::npos) << ini.output;

	const run_result cmdline = run_drux(dir, "arcadia -video none -frameskip 11");
	EXPECT_EQ(cmdline.status, 6) << cmdline.output;
	EXPECT_EQ(cmdline.output, "Invalid frameskip value (must be between 0 and 10); keeping value of 0\n"
	                          "Nothing was started: the command line gives a value that its option refuses.\n");
}
