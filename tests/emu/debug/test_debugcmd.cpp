// test_debugcmd.cpp - the command set on Z80 machines: the formatting and
// printing commands, symbols, snapshots, CPU parameters, execution, CPU
// selection, tracing, the PC history, breakpoints, watchpoints and hotspots.
#include "cmdsession.h"
#include "debugtest.h"
#include "emu/addrmap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/render.h"
#include "emu/video.h"
#include "emu/state.h"
#include "emu/emuopts.h"
#include "testmachine.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the debugger's console commands on started Z80 machines, checking both the exact text
// they print and the state they leave in the per-CPU debugger data. A fresh fixture is built for
// each test: run() hands a line to the command session and returns its output, info() reaches the
// CPU's data and file() reads back what a command wrote. Numbers typed in commands are
// hexadecimal, while some messages report counts in decimal. Two tests leave this pattern: one
// calls console_mini_printf directly, the other lists a watchpoint on a word-addressed test CPU.
ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

uint32_t blank_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

// Lives for the whole process, not for one machine, so a test that changes it has to put 5Ah back:
// the symlist test expects exactly that value.
uint8_t machine_global = 0x5a;
// Registered with an empty tag, which is why the symbol appears as ".lives" with nothing before
// the dot. The item is one byte wide, so writes through the symbol keep the low 8 bits only.
void register_global(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "lives", &machine_global, 1, 1, __FILE__, __LINE__);
}

// Shared by the one-CPU and two-CPU configurations. The long-tag configuration goes without it and
// so has no screen.
#define SCREEN \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(64, 48) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 47) \
	MCONFIG_SCREEN_REFRESH_RATE(60) \
	MCONFIG_VIDEO_UPDATE(blank_update) \
	MCONFIG_PALETTE_LENGTH(16)

// The one configuration with the machine start callback, so tests that use .lives must run on it.
MCONFIG_START(one_cpu_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
	SCREEN
	MCONFIG_MACHINE_START(register_global)
MCONFIG_END

MCONFIG_START(two_cpu_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
	MCONFIG_CPU_ADD("subcpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
	SCREEN
MCONFIG_END

#define LONG_TAG_A "a_cpu_whose_tag_is_long_enough_to_fill_half_a_line_alone"
#define LONG_TAG_B "b_cpu_whose_tag_is_long_enough_to_fill_half_a_line_alone"
MCONFIG_START(long_tag_config)
	MCONFIG_CPU_ADD(LONG_TAG_A, z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
	MCONFIG_CPU_ADD(LONG_TAG_B, z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
MCONFIG_END

int screen_live(running_device *) { return 1; }

// A started machine with the command set; relative files go to its scratch
// directory, which is also the snapshot directory.
struct command_test : ::testing::Test
{
	// The configuration is a parameter so that derived fixtures can swap the machine and keep the
	// rest of the setup. The initializers run in the order of the member declarations, not in the
	// order written here.
	explicit command_test(const machine_config_token *config = one_cpu_config) : tm(config), cwd(dir.path())
	{
		options.set("snapshot_directory", dir.path());
		// The steps register the state items and bring up the devices before the session exists,
		// so the session starts on a machine that is complete and has been reset.
		tm.capture_log().start_steps({ "files", "input", "state", "timers", "soft_reset_timer", "palette", "render",
		                               "memory", "scheduler", "devices", "machine_start", "video_start", "video" });
		tm.reset();
		// A process-wide hook: screen_live answers 1 for any device it is asked about. The
		// destructor clears it so that later tests do not inherit the answer.
		render_is_live_screen_hook = screen_live;
		session = std::make_unique<command_session>(tm);
	}
	~command_test() override { render_is_live_screen_hook = nullptr; }

	std::string run(const std::string &line) { return session->run(line); }
	running_device *cpu(const char *tag = "maincpu") { return machine_find_device(tm, tag); }
	_cpu_debug_data *info(const char *tag = "maincpu") { return debug_cpu_get_data(cpu(tag)); }
	std::string file(const std::string &name) { return dir.read(name); }

	// Declaration order matters from here down. The directory must exist before cwd and the
	// snapshot option take its path, and it must outlive the machine and the session, which may
	// still hold files in it. Destruction runs the other way, so the session goes first, while its
	// machine is still there.
	temp_dir                         dir;
	scoped_options                   options{ core_option_table };
	channel_capture                  errors{ OUTPUT_CHANNEL_ERROR };
	test_machine                     tm;
	scoped_cwd                       cwd;
	std::unique_ptr<command_session> session;
};

// Index 0 is maincpu and index 1 is subcpu, following the order of the configuration.
struct two_cpu_test : command_test
{
	two_cpu_test() : command_test(two_cpu_config) {}
};

struct long_tag_test : command_test
{
	long_tag_test() : command_test(long_tag_config) {}
};

/* ----- formatting and printing ----- */

TEST_F(command_test, MiniPrintfFormatsEachConversion)
{
	const struct
	{
		// The format reaches the function as a user would type it, so a doubled backslash in these
		// literals is a single one in the text. An unknown conversion such as %q and an unknown
		// escape such as \t both produce nothing, a lone % at the end is dropped, and %5% ignores
		// its width. %d takes the low 32 bits as signed, so ffffffff gives -1, while %X shows more
		// than 32 bits.
		const char *          format;
		std::vector<uint64_t> values;
		std::string           text;
	} cases[] = {
		{ "%04X", { 0x0a }, "000A" },
		{ "%x", { 1 }, "1" },
		{ "%8X", { 1 }, "       1" },
		{ "%016X", { 1 }, "0000000000000001" },
		{ "%X", { 0x100000000ull }, "100000000" },
		{ "%d", { 0xffffffff }, "-1" },
		{ "%5d", { 42 }, "   42" },
		{ "%5%", {}, "%" },
		{ "%q", { 7 }, "" },
		{ "a\\tb", {}, "ab" },
		{ "a\\nb", {}, "a\nb" },
		{ "a\\\\b", {}, "a\\b" },
		{ "%X-%X", { 1, 2 }, "1-2" },
		{ "end%", {}, "end" },
	};
	for (const auto &c : cases)
	{
		// Starts with old content to show that the result replaces the string instead of being
		// added to it.
		std::string text = "stale";
		EXPECT_TRUE(console_mini_printf(tm.get(), text, c.format, int(c.values.size()), c.values.data())) << c.format;
		EXPECT_EQ(c.text, text) << c.format;
	}

	// the text grows past the old 1,023-character buffer
	std::string text;
	const uint64_t one = 1;
	// A width of 3000 pads the single digit on the left, so the 1 has to be the last character.
	EXPECT_TRUE(console_mini_printf(tm.get(), text, "%3000X", 1, &one));
	EXPECT_EQ(3000u, text.size());
	EXPECT_EQ('1', text.back());
}

TEST_F(command_test, PrintAndPrintf)
{
	// Items are printed one after another with no separator, so 1,2 gives 12, and 0,10 gives 0
	// followed by 10.
	EXPECT_EQ("12\n", run("print 1,2"));
	EXPECT_EQ("010\n", run("print 0,10"));
	EXPECT_EQ("000A and -1\n", run("printf \"%04X and %d\",0a,ffffffff"));
	EXPECT_EQ("Not enough parameters for format!\n", run("printf \"%d\""));
	// An unknown conversion asks for no parameter, so this is not the "Not enough parameters"
	// case; only the line end is printed.
	EXPECT_EQ("\n", run("printf \"%q\""));
	// The error quotes the failing parameter alone, not the whole command. The caret is indented
	// by the 21 characters of "Error in expression: " plus the offset of the fault, which is 0
	// here.
	EXPECT_EQ("Error in expression: nosuchsymbol\n"
	          "                     ^unknown symbol\n",
	          run("print 1,nosuchsymbol"));
}

TEST_F(command_test, LogerrorAndTracelog)
{
	run("logerror \"%d lives\\n\",3");
	EXPECT_NE(std::string::npos, tm.log_text().find("3 lives\n"));

	// not tracing: nothing at all, not even for invalid items
	EXPECT_EQ("", run("tracelog \"%d\",nosuchsymbol"));
	EXPECT_EQ("", run("tracelog \"%d\""));

	EXPECT_EQ("Tracing CPU 'maincpu' to file t.log\n", run("trace t.log"));
	EXPECT_EQ("", run("tracelog \"pc=%04X\\n\",1234"));
	// The file is read only after tracing stops, since the text could still sit in the stream's
	// buffer before that.
	run("trace off");
	EXPECT_EQ("pc=1234\n", file("t.log"));
}

/* ----- symbols ----- */

TEST_F(command_test, SymlistListsRegisterSymbolsSorted)
{
	const std::string global = run("symlist");
	EXPECT_EQ(0u, global.find("Global symbols:\n"));
	EXPECT_NE(std::string::npos, global.find("\ncpunum = 0  (read-only)\n"));
	EXPECT_NE(std::string::npos, global.find("\nwpaddr = 0  (read-only)\n"));
	// A line without the read-only mark belongs to a symbol that can be assigned; the do command
	// relies on this for .lives.
	EXPECT_NE(std::string::npos, global.find("\n.lives = 5A\n"));
	EXPECT_NE(std::string::npos, global.find("\ntemp0 = 0\n"));
	EXPECT_EQ(std::string::npos, global.find("min")) << "functions are not listed";
	// A dot sorts before the letters, so state items come ahead of the built-in names.
	EXPECT_LT(global.find(".lives"), global.find("beamx"));
	EXPECT_LT(global.find("cpunum"), global.find("wpaddr"));

	const std::string local = run("symlist 0");
	EXPECT_EQ(0u, local.find("CPU 'maincpu' symbols:\n"));
	EXPECT_NE(std::string::npos, local.find("\npc = "));
	EXPECT_EQ(std::string::npos, local.find("cpunum")) << "the parent's symbols are not the CPU's";
}

TEST_F(command_test, GlobalsFunctionsAndDo)
{
	EXPECT_EQ("3\n", run("print min(3,7)"));
	EXPECT_EQ("7\n", run("print max(3,7)"));
	// A zero condition picks the third argument and any other value the second; 0b and 0c are
	// hexadecimal numbers.
	EXPECT_EQ("C\n", run("print if(0,0b,0c)"));
	EXPECT_EQ("B\n", run("print if(2,0b,0c)"));
	// 1234h is cut to the item's single byte, leaving 34h in the variable.
	run("do .lives = 1234");
	EXPECT_EQ(0x34, machine_global);
	EXPECT_EQ("34\n", run("print .lives"));
	// Restores the shared byte. The checks above are EXPECTs, which do not end the test, so this
	// line is reached even when one fails.
	machine_global = 0x5a;
}

/* ----- snapshots, resets and quitting ----- */

TEST_F(command_test, SnapWritesTheNamedScreen)
{
	EXPECT_EQ("Saved screen #0 snapshot as 'x'\n", run("snap x"));
	EXPECT_TRUE(file_exists(dir / "x.png"));
	// The extension is added only when the name does not contain one already: x becomes x.png, but
	// Shot.png.bak is used as typed.
	EXPECT_EQ("Saved screen #0 snapshot as 'Shot.png.bak'\n", run("snap Shot.png.bak"));
	EXPECT_TRUE(file_exists(dir / "Shot.png.bak"));
	EXPECT_FALSE(file_exists(dir / "Shot.png.bak.png"));
	EXPECT_EQ("Invalid screen number '5'\n", run("snap x,5"));
	EXPECT_EQ("Saved snapshot\n", run("snap"));
}

TEST_F(command_test, QuitAndResetsScheduleEvents)
{
	run("quit");
	// The message goes to the error channel rather than the console, so it is looked for in the
	// capture and not in the result of run().
	EXPECT_NE(std::string::npos, errors.text().find("Exited via the debugger\n"));
	EXPECT_TRUE(tm->voxa_data->exit_pending);
	EXPECT_EQ("", run("softreset 5"));
}

TEST_F(command_test, MemdumpWritesTheMemoryMap)
{
	// The line is printed before the file is known to open, so a failure looks the same on the
	// console.
	EXPECT_EQ("Dumping memory to Map.txt\n", run("memdump Map.txt"));
	EXPECT_NE(std::string::npos, file("Map.txt").find("Device 'maincpu' program address space read handler dump"));
	// a file that cannot be opened says nothing more
	EXPECT_EQ("Dumping memory to no/such/Map.txt\n", run("memdump no/such/Map.txt"));
}

TEST_F(command_test, HelpAndSource)
{
	EXPECT_LT(100u, run("help").size());
	ASSERT_TRUE(dir.write("Script.txt", "print 1\n"));
	// The command only opens the script and leaves it pending: the "print 1" inside has not run
	// when run() returns, hence the empty output and the open command_file.
	EXPECT_EQ("", run("source Script.txt"));
	EXPECT_NE(nullptr, tm->debugcpu_data->command_file);
}

/* ----- CPU parameters ----- */

TEST_F(two_cpu_test, CpuByTagOrIndexAndOnlyCpus)
{
	EXPECT_EQ("Now focused on CPU 'subcpu'\n", run("focus 1"));
	EXPECT_EQ("Now focused on CPU 'subcpu'\n", run("focus subcpu"));
	EXPECT_EQ("Now focused on CPU 'maincpu'\n", run("focus 0"));
	// Focusing on one CPU also stops the observing of the others.
	EXPECT_FALSE(info("subcpu")->flags & CPUDBG_OBSERVING);
	EXPECT_EQ("Invalid CPU index 2\n", run("focus 2"));
	// a device that is not a CPU has no debugger data to act on
	EXPECT_EQ("Unable to find CPU 'screen'\n", run("focus screen"));
	EXPECT_EQ("Unable to find CPU 'screen'\n", run("trace x.log,screen"));
	EXPECT_EQ("Unable to find CPU 'nothing'\n", run("symlist nothing"));
	EXPECT_FALSE(file_exists(dir / "x.log"));
}

TEST_F(two_cpu_test, ObserveAndIgnore)
{
	EXPECT_EQ("Currently observing CPU 'maincpu', 'subcpu'\n", run("observe"));
	EXPECT_EQ("Not currently ignoring any CPUs\n", run("ignore"));
	// Parameters are applied one at a time. CPU 0 is ignored first, which leaves subcpu as the
	// last one observed, so the second is refused and the first change stays.
	EXPECT_EQ("Now ignoring CPU 'maincpu'\nCan't ignore all CPUs!\n", run("ignore 0,1"));
	EXPECT_FALSE(info("maincpu")->flags & CPUDBG_OBSERVING);
	EXPECT_TRUE(info("subcpu")->flags & CPUDBG_OBSERVING);
	EXPECT_EQ("Currently ignoring CPU 'maincpu'\n", run("ignore"));
	// a failing parameter changes nothing
	EXPECT_EQ("Invalid CPU index 7\n", run("observe 0,7"));
	EXPECT_FALSE(info("maincpu")->flags & CPUDBG_OBSERVING);
	EXPECT_EQ("Now observing CPU 'maincpu'\n", run("observe maincpu"));
	EXPECT_EQ("Not currently ignoring any CPUs\n", run("ignore"));
}

TEST_F(command_test, IgnoringTheOnlyCpuIsRefused)
{
	EXPECT_EQ("Can't ignore all CPUs!\n", run("ignore 0"));
	EXPECT_TRUE(info()->flags & CPUDBG_OBSERVING);
}

TEST_F(long_tag_test, CpuListsLongerThanALineBufferAreWhole)
{
	// With two tags of 56 characters the line comes to 142, namely 25 before the first tag, 4
	// between the two and 1 after.
	EXPECT_EQ("Currently observing CPU '" LONG_TAG_A "', '" LONG_TAG_B "'\n", run("observe"));
}

/* ----- execution ----- */

TEST_F(command_test, ExecutionCommandsSetTheCoreUp)
{
	// both commands run before anything resumes
	EXPECT_EQ("5\n", run("step 3; print 5"));
	// The count is still whole because the rest of the line is carried out before the CPU executes
	// an instruction.
	EXPECT_EQ(3, info()->steps_left);
	EXPECT_TRUE(info()->flags & CPUDBG_STEPPING);

	run("go 1234");
	EXPECT_EQ(0x1234u, info()->stop_pc);
	run("gi");
	// With no line given, -1 is stored in place of an interrupt line number.
	EXPECT_EQ(-1, info()->stop_irq);
	run("gi 2");
	EXPECT_EQ(2, info()->stop_irq);
	run("gv");
	EXPECT_TRUE(info()->flags & CPUDBG_STOP_VBLANK);
	run("gt 1000");
	EXPECT_TRUE(info()->flags & CPUDBG_STOP_TIME);
	EXPECT_EQ("Error in expression: zz\n                     ^unknown symbol\n", run("step zz"));
}

/* ----- tracing and history ----- */

TEST_F(command_test, TraceFilesKeepTheirCaseAndAppend)
{
	EXPECT_EQ("Tracing CPU 'maincpu' to file Out.log\n", run("trace Out.log"));
	EXPECT_TRUE(info()->flags & CPUDBG_TRACING);
	EXPECT_TRUE(file_exists(dir / "Out.log"));
	// The keyword is matched without regard to case, although file names keep theirs.
	EXPECT_EQ("Stopped tracing on CPU 'maincpu'\n", run("trace OFF"));
	EXPECT_FALSE(info()->flags & CPUDBG_TRACING_ANY);

	ASSERT_TRUE(dir.write("log.txt", "before\n"));
	// The >> prefix selects appending and is not part of the file name, as the message shows.
	EXPECT_EQ("Tracing CPU 'maincpu' to file log.txt\n", run("trace >>log.txt"));
	run("tracelog \"after\\n\"");
	// Pushes the text out while the trace is still open, so the file can be read without stopping
	// it.
	run("traceflush");
	EXPECT_EQ("before\nafter\n", file("log.txt"));

	EXPECT_EQ("Tracing CPU 'maincpu' to file over.log\n", run("traceover over.log,0"));
	EXPECT_TRUE(info()->flags & CPUDBG_TRACING_OVER);
	EXPECT_EQ("Error opening file 'no/such/dir.log'\n", run("trace no/such/dir.log"));
}

TEST_F(command_test, TraceActionIsChecked)
{
	// The action is checked before tracing starts, so a bad one leaves the tracing flags clear.
	EXPECT_EQ("Error in command: xyzzy\n                  ^unknown command\n", run("trace a.log,0,{xyzzy}"));
	EXPECT_FALSE(info()->flags & CPUDBG_TRACING_ANY);
	EXPECT_EQ("Tracing CPU 'maincpu' to file a.log\n", run("trace a.log,0,{print pc,1}"));
	// The braces are stripped, and the comma within them does not start another parameter.
	EXPECT_STREQ("print pc,1", info()->trace.action);
}

TEST_F(command_test, HistoryShowsTheLastInstructions)
{
	// Fills the ring past its end: entries 256 to 299 overwrite slots 0 to 43, so the oldest one
	// left is number 44 and the newest is 100h + 299 = 22Bh.
	for (uint32_t i = 0; i < 300; i++)
		info()->pc_history[i % DEBUG_HISTORY_SIZE] = 0x100 + i;
	info()->pc_history_count = 300;

	EXPECT_EQ("", run("history 0,0"));
	// 1000h asks for 4096 entries, which is cut to the 256 the ring holds.
	const std::string all = run("history 0,1000");
	EXPECT_EQ(256, std::count(all.begin(), all.end(), '\n'));
	EXPECT_EQ(0u, all.find("012C: nop\n"));   // 300 - 256 = 44 = 2Ch, RAM is zero
	EXPECT_NE(std::string::npos, all.find("\n022B: nop\n"));
	EXPECT_EQ("0229: nop\n022A: nop\n022B: nop\n", run("history maincpu,3"));
}

/* ----- breakpoints ----- */

TEST_F(command_test, BreakpointsSetListEnableAndClear)
{
	EXPECT_EQ("No breakpoints currently installed\n", run("bplist"));
	EXPECT_EQ("Breakpoint 1 set\n", run("bp 1234"));
	EXPECT_EQ("Breakpoint 2 set\n", run("bpset 20,a==1,{print a,1; g}"));
	// The newest breakpoint heads the list. The semicolon inside the braces belongs to the action
	// and does not end the command.
	EXPECT_EQ("CPU 'maincpu' breakpoints:\n"
	          "    2 @ 0020 if a==1 do print a,1; g\n"
	          "    1 @ 1234\n",
	          run("bplist"));

	EXPECT_EQ("Breakpoint 1 disabled\n", run("bpdisable 1"));
	// A disabled entry has a D in its first column.
	EXPECT_NE(std::string::npos, run("bplist").find("\nD   1 @ 1234\n"));
	EXPECT_EQ("Disabled all breakpoints\n", run("bpdisable"));
	EXPECT_EQ("Enabled all breakpoints\n", run("bpenable"));
	// This works because no address, condition or action in the list contains a capital D; keep it
	// so when changing the breakpoints above.
	EXPECT_EQ(std::string::npos, run("bplist").find("D"));

	EXPECT_EQ("Invalid breakpoint number 7\n", run("bpclear 7"));
	EXPECT_EQ("Invalid breakpoint number 7\n", run("bpenable 7"));
	EXPECT_EQ("Breakpoint 1 cleared\n", run("bpclear 1"));
	EXPECT_EQ("Cleared all breakpoints\n", run("bpclear"));
	EXPECT_EQ(nullptr, info()->breakpoints);
}

TEST_F(command_test, BreakpointParameterErrorsSetNothing)
{
	// The caret is 23 columns in, the 21 of the prefix plus 2, and so stands under the plus sign
	// that lacks an operand.
	EXPECT_EQ("Error in expression: 12+\n                       ^stack underflow\n", run("bp 12+"));
	EXPECT_EQ("Error in command: xyzzy\n                  ^unknown command\n", run("bp 12,1,{xyzzy}"));
	EXPECT_EQ(nullptr, info()->breakpoints);
}

/* ----- watchpoints ----- */

TEST_F(command_test, WatchpointsSetAndList)
{
	EXPECT_EQ("No watchpoints currently installed\n", run("wplist"));
	EXPECT_EQ("Watchpoint 1 set\n", run("wp 100,4,rw,b@100==0"));
	const _debug_cpu_watchpoint *wp = info()->watchpoints[ADDRESS_SPACE_PROGRAM];
	ASSERT_NE(nullptr, wp);
	// rw sets both the read bit and the write bit, 1 + 2 = 3.
	EXPECT_EQ(3, wp->type);
	EXPECT_STREQ("b@100==0", expr_source_text(wp->condition));

	EXPECT_EQ("Watchpoint 2 set\n", run("wpset 200,1,w,1,{printf \"%d,%d\",1,2; g}"));
	// New watchpoints go to the head of the list, so this is number 2. Neither the quoted commas
	// nor the semicolon split the action.
	EXPECT_STREQ("printf \"%d,%d\",1,2; g", info()->watchpoints[ADDRESS_SPACE_PROGRAM]->action);
	EXPECT_EQ("Watchpoint 3 set\n", run("wpi 10,2,r"));

	// Numbers run on across the address spaces, so the I/O watchpoint is 3, while the list is
	// grouped by space. The end address is inclusive: 100h with length 4 ends at 103h. The type is
	// padded to five characters, which leaves the blank after "read".
	EXPECT_EQ("CPU 'maincpu' program space watchpoints:\n"
	          "    2 @ 0200-0200 write if 1 do printf \"%d,%d\",1,2; g\n"
	          "    1 @ 0100-0103 r/w   if b@100==0\n"
	          "CPU 'maincpu' I/O space watchpoints:\n"
	          "    3 @ 0010-0011 read \n",
	          run("wplist"));

	EXPECT_EQ("Invalid watchpoint type: expected r, w, or rw\n", run("wp 100,4,x"));
	// The Z80 has no separate data space, so the command names the missing space and sets nothing.
	EXPECT_EQ("No data memory space found for CPU 'maincpu'\n", run("wpd 100,4,r"));

	EXPECT_EQ("Watchpoint 1 disabled\n", run("wpdisable 1"));
	EXPECT_NE(std::string::npos, run("wplist").find("\nD   1 @ 0100-0103"));
	EXPECT_EQ("Enabled all watchpoints\n", run("wpenable"));
	EXPECT_EQ("Invalid watchpoint number 9\n", run("wpclear 9"));
	EXPECT_EQ("Watchpoint 2 cleared\n", run("wpclear 2"));
	EXPECT_EQ("Cleared all watchpoints\n", run("wpclear"));
	EXPECT_EQ("No watchpoints currently installed\n", run("wplist"));
}

// A word-addressed program space: watchpoints are kept in bytes, listed in words.
class word_space_test : public debugtest::debug_fixture
{
};

TEST_F(word_space_test, WatchpointListShowsWordAddresses)
{
	start({}, debugtest::variant_core<ENDIANNESS_LITTLE, 16, -1>);
	// A local session, so it is gone before the fixture tears its machine down.
	command_session session(machine);
	// bytes 200h-203h
	debug_cpu_wp_add(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), WATCHPOINT_READ, 0x100, 2, nullptr, nullptr);
	const std::string list = session.run("wplist");
	// Dividing the stored byte range by two gives words 100h to 101h; an undivided list would show
	// 0200-0203.
	EXPECT_NE(std::string::npos, list.find(" @ 0100-0101 read ")) << list;
}

/* ----- hotspots ----- */

TEST_F(command_test, HotspotStartsThenClears)
{
	EXPECT_EQ("Now tracking hotspots on CPU 'maincpu' using 64 slots with a threshhold of 250\n", run("hotspot"));
	EXPECT_NE(nullptr, info()->hotspots);
	EXPECT_EQ(64, info()->hotspot_slots);
	// The same command without parameters clears the tracking when it is already on.
	EXPECT_EQ("Cleared hotspot tracking on CPU 'maincpu'\n", run("hotspot"));
	EXPECT_EQ(nullptr, info()->hotspots);
	// The parameters are CPU, slots and threshold: 10h is 16 slots and 0ah a threshold of 10.
	EXPECT_EQ("Now tracking hotspots on CPU 'maincpu' using 16 slots with a threshhold of 10\n",
	          run("hotspot 0,10,0a"));
	EXPECT_EQ(10, info()->hotspot_threshold);
}

// Any table the pool can hold is taken; one it cannot (more than 4 GB) is
// refused and the tracking stays as it was.
TEST_F(command_test, HotspotTableOfAnySizeThatCanBeHad)
{
	run("hotspot 0,10,0a");
	// Kept to show that a refused request neither frees nor replaces the running table.
	const _debug_hotspot_entry *table = info()->hotspots;
	const struct
	{
		const char *depth, *slots;
	} cases[] = { { "7fffffff", "2147483647" }, { "10000000", "268435456" } };
	for (const auto &c : cases)
	{
		EXPECT_EQ(std::string("Not enough memory for a hotspot table of ") + c.slots +
		              " slots\nError setting up the hotspot tracking\n",
		          run(std::string("hotspot 0,") + c.depth + ",5"))
		    << c.depth;
		EXPECT_EQ(table, info()->hotspots);
		EXPECT_EQ(16, info()->hotspot_slots);
		EXPECT_EQ(10, info()->hotspot_threshold);
	}
	// With parameters given, a running table is replaced rather than cleared; 4e20h is 20000.
	EXPECT_EQ("Now tracking hotspots on CPU 'maincpu' using 20000 slots with a threshhold of 5\n",
	          run("hotspot 0,4e20,5"));
	ASSERT_NE(nullptr, info()->hotspots);
	EXPECT_EQ(20000, info()->hotspot_slots);
	// Looks at the last slot, so an initialization that stops short of the full table would show
	// up here.
	EXPECT_EQ(0xffffffffu, info()->hotspots[19999].access);
}

} // namespace
