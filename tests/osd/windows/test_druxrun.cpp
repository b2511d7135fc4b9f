// The program with every system, run as a user runs it: the start menu and
// Select New System driven by keys through SDL's queue (keyscript.cpp), and
// the command line's messages and exit codes.
#include "outside_tool.h"
#include "programrun.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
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

// A system whose slots the last one lacks finds their options there: the
// switch prints nothing of the options' own ("Unexpected option ...").
TEST(DruxRun, SelectNewSystemGivesTheNextItsOwnSlotOptions)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "test.nes", nes_cartridge()));
	const run_result r =
		run_keys(dir, "nes -cart test.nes", "<tab> <item:Select_New_System> <enter> apexc <enter> <report> <quit>");
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_TRUE(has(r, "system: apexc\nmenu: none\nslot cylinder: (empty)\nslot punchtape1: (empty)\n")) << r.output;
	EXPECT_FALSE(has(r, "Unexpected option")) << r.output;
}

/* ----- an emptied slot and a hard reset ----- */

// A cartridge emptied on the running machine, by the Devices menu (the
// Mega Drive) or by the File Manager (the Supervision), then Shift+F3: the
// reset is not done, the terminal says why, and the run goes on with the
// slot empty to its normal end. The File Manager's line shows the slot
// empty, as Image Information does.
TEST(DruxRun, AHardResetWithAnEmptiedCartridgeSlotIsRefusedAndTheRunGoesOn)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "prog.bin", std::string(0x8000, '\0')));
	const struct
	{
		const char *system, *args, *empty, *line;
	} cases[] = {
		{ "genesis", "-newui", "<command:11002>", nullptr },   // Devices > cartridge > Unmount
		{ "svision", "", "<tab> <item:File_Manager> <enter> <enter> <item:[empty_slot]> <enter> <items> <esc> <esc>",
		  "item: Cartslot ---\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const run_result r = run_keys(dir, std::string(c.system) + " -cart prog.bin " + c.args,
		                              std::string(c.empty) + " <key:Shift-F3> <report> <report> <quit>");
		EXPECT_EQ(r.status, 0) << r.output;
		EXPECT_TRUE(has(r, std::string("Hard reset not done: ") + c.system +
		                       " cannot start without a file in its cartridge slot: mount one first\n"))
			<< r.output;
		EXPECT_TRUE(has(r, std::string("system: ") + c.system + "\nmenu: none\nslot cartridge: (empty)\n")) << r.output;
		EXPECT_FALSE(has(r, "must have an image")) << r.output;
		if (c.line != nullptr)
		{
			EXPECT_TRUE(has(r, c.line)) << r.output;
		}
	}
}

/* ----- the interface's keys ----- */

// The -newui menu bar, opened by a click on File or by F10: Esc closes it
// and the run goes on (Alt stays the system's).
TEST(DruxRun, EscClosesTheMenuBarThatAClickOrF10Opened)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "test.nes", nes_cartridge()));
	const std::string shown = "system: nes\nmenu: none\nslot cartridge: " + dir.path() + "/test.nes\nbar: closed\n";
	for (const char *opening : { "<title:0>", "<key:F10>" })
	{
		SCOPED_TRACE(opening);
		const run_result r =
			run_keys(dir, "nes -cart test.nes -newui", std::string("<report> ") + opening + "+<key:Escape> <report> <quit>");
		EXPECT_EQ(r.status, 0) << r.output;
		const size_t first = r.output.find(shown);
		ASSERT_NE(first, std::string::npos) << r.output;
		EXPECT_NE(r.output.find(shown, first + 1), std::string::npos) << r.output;
	}
}

// In full screen the pointer is hidden unless a menu bar is there to be
// used; in a window the bar keeps it too.
TEST(DruxRun, TheMenuBarKeepsThePointerInFullScreen)
{
	temp_dir dir;
	ASSERT_TRUE(write_file(dir / "test.nes", nes_cartridge()));
	const struct
	{
		const char *args;
		const char *seen;
	} cases[] = {
		{ "-nowindow -newui", "bar: closed\ncursor: shown\n" },
		{ "-nowindow", "bar: none\ncursor: hidden\n" },
		{ "-window -newui", "bar: closed\ncursor: shown\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.args);
		const run_result r = run_keys(dir, std::string("nes -cart test.nes ") + c.args, "<report> <quit>");
		EXPECT_EQ(r.status, 0) << r.output;
		EXPECT_TRUE(has(r, c.seen)) << r.output;
	}
}

// The C64's screen (40 x 25 codes at 0400h) as the keys leave it.
std::string c64_screen(const run_result &r)
{
	const size_t at = r.output.rfind("peek 0400:");
	std::string codes;
	if (at == std::string::npos)
		return codes;
	std::istringstream in(r.output.substr(at + 10, r.output.find('\n', at) - at - 10));
	for (std::string byte; in >> byte;)
		codes += char(std::stoi(byte, nullptr, 16));
	return codes;
}

// With the interface's keys on (Scroll Lock), backquote opens and closes the
// slider panel and types nothing into the C64 (whose "<-" key it is); with
// them off, it is the C64's again. A key is held 6 frames, as a hand does.
TEST(DruxRun, TheKeyThatClosesTheSliderPanelIsTheInterfaces)
{
	REQUIRE_OUTSIDE_TOOL("test -f /usr/share/open-roms/C64/kernal", "open-roms");
	temp_dir dir;
	for (const char *file : { "basic", "kernal", "chargen" })
	{
		std::ifstream in(std::string("/usr/share/open-roms/C64/") + file, std::ios::binary);
		std::ostringstream bytes;
		bytes << in.rdbuf();
		const std::string name = std::string(file) == "basic" ? "901226-01.bin" : std::string(file) == "kernal" ? "901227-03.bin" : "901225-01.bin";
		ASSERT_TRUE(write_file(dir / ("roms/c64/" + name), bytes.str()));
	}
	std::string keys;
	for (int i = 0; i < 30; i++)   // to READY
		keys += "<item:x> ";
	keys += "<key:ScrollLock> <item:x> ";
	for (int i = 0; i < 2; i++)
		keys += "<key:`> <item:x> <report> <key:`> <item:x> <report> ";
	const run_result in_panel = run_keys(dir, "c64", keys + "<item:x> <peek:0400:1000> <quit>");
	EXPECT_EQ(in_panel.status, 0) << in_panel.output;
	EXPECT_NE(in_panel.output.find("system: c64\nmenu: other\n"), std::string::npos) << in_panel.output;
	const std::string screen = c64_screen(in_panel);
	ASSERT_EQ(screen.size(), 1000u) << in_panel.output;
	EXPECT_EQ(screen.find('\x1f'), std::string::npos) << "a \"<-\" was typed at " << screen.find('\x1f');

	const run_result typed = run_keys(dir, "c64", keys + "<key:ScrollLock> <item:x> <key:`> <item:x> <item:x> <peek:0400:1000> <quit>");
	EXPECT_EQ(typed.status, 0) << typed.output;
	const std::string after = c64_screen(typed);
	EXPECT_EQ(std::count(after.begin(), after.end(), '\x1f'), 1) << typed.output;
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
		{ "zz", "Error: Failed to open save state file sta/arcadia/zz.sta.\n" },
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
	EXPECT_EQ(cmdline.output, "Invalid frameskip value (must be between 0 and 10)\n"
	                          "Nothing was started: the command line gives a value that its option refuses.\n");
}

// What a command line that starts nothing says: a refused value (one rule
// for every option), an unknown option with the slots the system has, a
// word that no option takes.
TEST(DruxRun, ACommandLineThatStartsNothingSaysWhatWasWrong)
{
	temp_dir dir;
	const std::string refused = "Nothing was started: the command line gives a value that its option refuses.\n";
	const struct
	{
		const char *args;
		std::string output;
	} cases[] = {
		{ "arcadia -video none -seconds_to_run abc", "Illegal integer value for seconds_to_run\n" + refused },
		{ "arcadia -video none -nosuchopt",
		  "Error: unknown option: -nosuchopt\n"
		  "Nothing was started: -nosuchopt is not an option of arcadia, whose media slots are -cart (cartridge).\n" },
		{ "-nosuchopt", "Error: unknown option: -nosuchopt\nNothing was started: -nosuchopt is not an option.\n" },
		{ "arcadia -video none -sound nosuch",
		  "Error: nosuch is a stray word: no option takes it (-sound takes no value)\n"
		  "Nothing was started: the command line has a word that no option takes.\n" },
		{ "arcadia -video none -seconds_to_run",
		  "Error: option -seconds_to_run expected a parameter\n"
		  "Nothing was started: an option of the command line lacks its value.\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.args);
		const run_result r = run_drux(dir, c.args);
		EXPECT_EQ(r.status, 6) << r.output;
		EXPECT_EQ(r.output, c.output);
	}

	// a video value that no renderer has is not refused: GDI draws instead
	const run_result video = run_drux(dir, "arcadia -video nosuch -nosound -nothrottle -seconds_to_run 1");
	EXPECT_EQ(video.status, 0) << video.output;
	EXPECT_TRUE(has(video, "Invalid video value nosuch; reverting to gdi\n")) << video.output;

	// a slot option another system has
	const run_result msx = run_drux(dir, "msx -video none -cart x.rom");
	EXPECT_EQ(msx.status, 6) << msx.output;
	EXPECT_TRUE(has(msx, "Error: unknown option: -cart\nNothing was started: -cart is not an option of msx, whose "
	                     "media slots are ")) << msx.output;
	EXPECT_TRUE(has(msx, "-cart1 (cartridge1), -cart2 (cartridge2)")) << msx.output;
}

// -wavwrite with the sound off records the silent mix at 11,025 Hz: a
// second's header and frames, all zero.
TEST(DruxRun, WavwriteWithoutSoundRecordsSilence)
{
	temp_dir dir;
	const run_result r = run_drux(dir, "arcadia -video none -nosound -nothrottle -seconds_to_run 1 -wavwrite out.wav");
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_FALSE(has(r, "nothing is recorded")) << r.output;
	const std::string wav = read_file(dir / "out.wav");
	ASSERT_GE(wav.size(), 44u);
	EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
	uint32_t rate = 0;
	std::memcpy(&rate, wav.data() + 24, 4);
	EXPECT_EQ(rate, 11025u);
	EXPECT_GE(wav.size() - 44, 4u * 11025 * 9 / 10);
	EXPECT_EQ(wav.find_first_not_of('\0', 44), std::string::npos);
}
