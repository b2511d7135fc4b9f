// test_debugcpu.cpp - the debugger core on running code: stepping, run-to
// targets, command files, breakpoints, watchpoints, hotspots, the debugger's
// memory accesses, disassembly and trace files.
#include "debugtest.h"
#include "../fakekeys.h"
#include "emu/cpu/sc61860/sc61860.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "tempdir.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace debugtest;

namespace {

// Given to debug_cpu_run_to as the target, it means run on without a stop address.
constexpr offs_t NO_PC = ~offs_t(0);

// Returns an empty string when the file cannot be opened; it does not fail the test by itself.
std::string read_file(const std::string &path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The search goes on one character after each hit, so overlapping occurrences count too.
int count_of(const std::string &text, const std::string &what)
{
	int count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		count++;
	return count;
}

// A disassembler that calls the 4-byte instruction at 8000h a call with one
// delay slot, and every other instruction a plain one byte long.
uint32_t delay_slot_dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *, const uint8_t *, int)
{
	std::snprintf(buffer, 16, "op");
	// The length is in the low digits: 4 bytes at 8000h and 1 elsewhere. The high digits carry the
	// flags that step over goes by.
	return pc == 0x8000 ? 0xa8000004 : 0x80000001;
}

// A disassembler that reports no support for anything.
uint32_t unsupported_dasm(running_device *, char *buffer, uint32_t, const uint8_t *, const uint8_t *, int)
{
	std::snprintf(buffer, 16, "op");
	// A plain length with no flag set, which tells the debugger that calls and returns cannot be
	// recognised.
	return 1;
}

// The tests share one pattern. start() puts the code at 8000h, script() gives the action for each
// stop in turn, and execute() runs a number of CPU cycles. Afterwards the program counters of the
// stops, the commands run and the console output are found in stops, executed and console. The
// cycle counts are chosen to cover just the instructions of interest.
class debugcpu_test : public debug_fixture
{
};

/* ----- execution control ----- */

TEST_F(debugcpu_test, StepRunsExactlyOneInstruction)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	script({ [&] { debug_cpu_step(machine, 1); } });
	// Room for three NOPs of 4 cycles each. A step that ran on would show as a missing or later
	// second stop.
	execute(4 * 3);
	ASSERT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8001 }));
	EXPECT_EQ(executed.size(), 0u);
}

TEST_F(debugcpu_test, StepOverRunsTheCallAndItsDelaySlot)
{
	// CALL 9000h (a 4-byte call to the fake disassembler), then NOPs; the
	// routine at 9000h returns to 8003h, so a stop without the delay slot
	// would come at 8004h
	start({ 0xcd, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00 });
	load(0x9000, { 0x00, 0x00, 0xc9 });
	debug_cpu_set_dasm_override(cpu, delay_slot_dasm);
	script({ [&] { debug_cpu_step_over(machine, 1); } });
	execute(200);
	ASSERT_GE(stops.size(), 2u);
	// The call at 8000h is taken as 4 bytes and its delay slot as one more instruction of 1 byte:
	// 8000h + 4 + 1 = 8005h. The real return to 8003h runs through the NOPs to that address.
	EXPECT_EQ(stops[1], 0x8005u);
}

TEST_F(debugcpu_test, StepOutWithoutDisassemblerSupportStopsAfterOne)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	// With no flags to go by, step out cannot look for a return, so it falls back to a single
	// step.
	debug_cpu_set_dasm_override(cpu, unsupported_dasm);
	script({ [&] { debug_cpu_step_out(machine); } });
	execute(12);
	ASSERT_GE(stops.size(), 2u);
	EXPECT_EQ(stops[1], 0x8001u);
}

TEST_F(debugcpu_test, StepOutStepsOverNestedCalls)
{
	// main: CALL 9000h; NOP. 9000h: NOP; CALL A000h; NOP; RET. A000h: NOP; RET.
	start({ 0xcd, 0x00, 0x90, 0x00, 0x00 });
	load(0x9000, { 0x00, 0xcd, 0x00, 0xa0, 0x00, 0xc9 });
	load(0xa000, { 0x00, 0xc9 });
	// The first turn steps into the routine, the second leaves it. Step out has to be asked for
	// inside the routine it is meant to leave.
	script({ [&] { debug_cpu_step(machine, 1); }, [&] { debug_cpu_step_out(machine); } });
	execute(300);
	ASSERT_GE(stops.size(), 3u);
	EXPECT_EQ(stops[1], 0x9000u);
	// The RET at A001h belongs to the nested call and must not end the step. The one at 9005h
	// does, and it leads back behind the first CALL.
	EXPECT_EQ(stops[2], 0x8003u);
}

// The SC61860's disassembler marks neither calls nor returns, so step over
// enters the routine and step out stops after one instruction.
TEST_F(debugcpu_test, Sc61860CallAndReturnStepAsSingleInstructions)
{
	const cpu_test_core sc61860_core = { sc61860_get_info, 192000, 16, 8, 0, nullptr, 0x8000, {}, ASM_Z80 };
	// main: CALL 9000h. 9000h: NOPW; RTN.
	start({ 0x78, 0x90, 0x00 }, sc61860_core);
	load(0x9000, { 0x4d, 0x37 });
	// Because the call is stepped as one instruction, the second turn already happens inside the
	// routine, at its first instruction.
	script({ [&] { debug_cpu_step_over(machine, 1); }, [&] { debug_cpu_step_out(machine); } });
	execute(200);
	ASSERT_GE(stops.size(), 2u);
	EXPECT_EQ(stops[1], 0x9000u);
	ASSERT_GE(stops.size(), 3u);
	EXPECT_EQ(stops[2], 0x9001u);
}

TEST_F(debugcpu_test, LongStepRefreshesEveryHundredAndThenEveryStep)
{
	// An endless jump to itself at 12 cycles a round, so any number of steps can be taken without
	// leaving the code.
	start({ 0x18, 0xfe });   // JR $
	script({ [&] {
		// Cleared at the moment of the step, so that redraws of the first stop are not counted.
		redraws.clear();
		debug_cpu_step(machine, 1000);
	} });
	// The 1000 steps with ten rounds to spare, so the final stop is reached within the run.
	execute(12 * 1010);
	std::vector<int> expected;
	// The redraws record the steps left. From 1000 the views refresh at 900, 800 and so on down to
	// 200, which makes 8, and then at every step from 199 to 0, which makes 200.
	for (int left = 900; left >= 200; left -= 100)
		expected.push_back(left);
	for (int left = 199; left >= 0; left--)
		expected.push_back(left);   // the last is the stop's own redraw
	EXPECT_EQ(redraws, expected);
	ASSERT_EQ(stops.size(), 2u);
}

TEST_F(debugcpu_test, RunToTargetOnABreakpointIsATemporaryBreakpoint)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	// An ordinary breakpoint at the same address as the run-to target: only one stop may result,
	// and it is reported as the temporary one.
	debug_cpu_bp_add(cpu, 0x8002, nullptr, nullptr);
	script({ [&] { debug_cpu_run_to(machine, 0x8002); } });
	execute(4 * 3);
	EXPECT_EQ(console_text(), "Stopped at temporary breakpoint 8002 on CPU 'maincpu'\n");
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8002 }));
}

TEST_F(debugcpu_test, RunForTimeStopsOnceTheTimeIsReached)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	const attotime now = timer_current_time(machine);
	debug_cpu_run_for_time(machine, 2500);
	// The argument is in milliseconds: 2500 is 2 seconds and 5 times 10 to the 17th attoseconds,
	// of which a second has 10 to the 18th.
	EXPECT_EQ(attotime_compare(info->stop_time, attotime_add(now, attotime_make(2, 500000000000000000LL))), 0);
	// The call above set the machine running. Stopping it again makes execute() begin with a stop,
	// where the script takes over.
	machine->debugcpu_data->state = EXEC_STOPPED;

	// With a time of 0 the target is reached at once, yet one instruction still runs before the
	// stop at 8001h.
	script({ [&] { debug_cpu_run_for_time(machine, 0); } });
	execute(4 * 3);
	char expected[64];
	std::snprintf(expected, sizeof(expected), "Stopped at time interval %.1g\n",
	              double(now.seconds) + double(now.attoseconds) * 1e-18);
	EXPECT_EQ(console_text(), expected);
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8001 }));
}

TEST_F(debugcpu_test, RunToInterruptStopsAtTheHandler)
{
	// EI; NOP; NOP: the interrupt (IM 0, RST 38h) comes after the NOP behind EI
	start({ 0xfb, 0x00, 0x00, 0x00 });
	script({ [&] { debug_cpu_run_to_interrupt(machine, 0); } });
	// Raised before the first instruction, so the only thing delaying the interrupt is EI and the
	// instruction after it.
	assert_irq();
	// EI and a NOP take 8 cycles, accepting the interrupt in mode 0 takes 13, and the last 4 leave
	// room for one instruction of the handler.
	execute(4 * 3 + 13);
	EXPECT_EQ(console_text(), "Stopped on interrupt (CPU 'maincpu', IRQ 0)\n");
	ASSERT_EQ(stops.size(), 2u);
	EXPECT_EQ(stops[1], 0x0038u);
}

TEST_F(debugcpu_test, RunToNextVblankAndUserBreakWaitForAVblank)
{
	start({ 0x00 });
	_debugcpu_private *global = machine->debugcpu_data;
	// No scheduler runs here. The state is set and the hooks around a timeslice are called by
	// hand, which lets the test place the VBLANK exactly between two slices.
	global->state = EXEC_RUNNING;
	fakekeys::down = { IPT_UI_DEBUG_BREAK };
	{
		fakekeys::pressing keys;
		debug_cpu_start_hook(cpu, attotime_make(1, 0));   // no VBLANK yet: the key waits
		EXPECT_EQ(global->state, EXEC_RUNNING);
		// Start and stop hooks come in pairs, as around a real timeslice; the next start follows
		// only after this one is closed.
		debug_cpu_stop_hook(cpu);
		// The key is still held, so this flag is the only thing that has changed before the second
		// attempt.
		global->vblank_seen = true;
		debug_cpu_start_hook(cpu, attotime_make(1, 0));
	}
	fakekeys::down.clear();
	EXPECT_EQ(global->state, EXEC_STOPPED);
	// The stop uses up the flag, so a later wait needs a new VBLANK.
	EXPECT_FALSE(global->vblank_seen);
	EXPECT_EQ(console_text(), "User-initiated break\n");
	debug_cpu_stop_hook(cpu);
	EXPECT_EQ(global->live_cpu, nullptr);

	console.clear();
	debug_cpu_run_to_vblank(machine);
	// Set after the run-to call, so that the VBLANK counts as one that came after the command.
	global->vblank_seen = true;
	debug_cpu_start_hook(cpu, attotime_make(1, 0));
	EXPECT_EQ(global->state, EXEC_STOPPED);
	EXPECT_EQ(console_text(), "Stopped at VBLANK\n");
}

// The screens only need something to call at each frame; the picture does not matter.
uint32_t blank_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

// A Z80 on RAM (all NOPs) with two screens. The first listed is the
// primary, at 50 Hz; the other, at 60 Hz, begins its VBLANKs earlier.
MCONFIG_START(two_screen_config)
	DEBUGTEST_Z80_ON_RAM
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(341, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(10, 330, 0, 287)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_ADD("second", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(400, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 16, 255)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_VIDEO_UPDATE(blank_update)
MCONFIG_END

constexpr game_driver two_screen_driver = make_test_driver("twoscrn", two_screen_config);

// Runs the scheduler to 25 ms; the emulated time of each stop's first turn.
std::vector<double> run_screens(debug_fixture &t, std::function<void()> first_turn)
{
	std::vector<double> times;
	// The first stop carries out the action under test; later ones just resume, so that the loop
	// below can reach its end time.
	t.on_stop = [&](int turn) {
		times.push_back(attotime_to_double(timer_current_time(t.machine)));
		if (turn == 0)
			first_turn();
		else
			debug_cpu_run_to(t.machine, ~offs_t(0));
	};
	// 25 ms lies after the other screen's first VBLANK at 16.7 ms and the primary's at 20 ms, but
	// before the second VBLANK of either, so at most one stop can come from each.
	while (attotime_to_double(timer_current_time(t.machine)) < 0.025)
		scheduler_run_timeslice(t.machine);
	return times;
}

TEST_F(debugcpu_test, OnlyThePrimaryScreensVblankStopsARunToVblankOrAUserBreak)
{
	const double primary_vblank = 1.0 / 50;   // a screen's VBLANK begins as its frame period ends
	for (bool user_break : { false, true })
	{
		SCOPED_TRACE(user_break ? "user break" : "run to VBLANK");
		// Each round needs a fresh machine whose time starts at 0, because the limits below are
		// absolute times.
		boot_with_screens(&two_screen_driver);
		setup_debugger();
		console.clear();
		std::vector<double> times;
		if (user_break)
		{
			// The key is held during the whole run, from the first slice on, so the time of the
			// stop is decided by the VBLANK and not by the key.
			fakekeys::down = { IPT_UI_DEBUG_BREAK };
			fakekeys::pressing keys;
			times = run_screens(*this, [&] { debug_cpu_run_to(machine, ~offs_t(0)); });
			fakekeys::down.clear();
		}
		else
			times = run_screens(*this, [&] { debug_cpu_run_to_vblank(machine); });
		// Fatal, since the checks below read both times: the stop at the start and the one at the
		// VBLANK.
		ASSERT_EQ(times.size(), 2u) << console_text();
		EXPECT_EQ(times[0], 0.0);
		// the stop comes at the first timeslice after the primary's VBLANK,
		// not after the other's at 1/60 s
		EXPECT_GE(times[1], primary_vblank);
		// Leaves half a millisecond for the timeslice to end. The other screen's VBLANK comes over
		// 3 ms earlier and would fail the check above.
		EXPECT_LT(times[1], primary_vblank + 0.0005);
		EXPECT_EQ(console_text(), user_break ? "User-initiated break\n" : "Stopped at VBLANK\n");
	}
}

TEST_F(debugcpu_test, HaltOfAnotherCpuStopsAtItsNextTimeslice)
{
	start({ 0x00 });
	_debugcpu_private *global = machine->debugcpu_data;
	// No start hook is active, so the halt cannot take effect at once. It is kept in break_cpu
	// until that CPU gets its turn.
	global->state = EXEC_RUNNING;
	debug_cpu_halt_with_message(cpu, "halt %d\n", 1);
	debug_cpu_halt_with_message(cpu, "halt %d\n", 2);   // already waiting: not shown
	EXPECT_EQ(console, (std::vector<std::string>{ "halt 1\n" }));
	EXPECT_EQ(global->break_cpu, cpu);
	// the first timeslice of the visible CPU refreshes the views instead
	debug_cpu_start_hook(cpu, attotime_make(1, 0));
	debug_cpu_stop_hook(cpu);
	// Only this second slice acts on the waiting halt, stops the machine and clears break_cpu.
	debug_cpu_start_hook(cpu, attotime_make(1, 0));
	EXPECT_EQ(global->state, EXEC_STOPPED);
	EXPECT_EQ(global->break_cpu, nullptr);
}

TEST_F(debugcpu_test, CommandFileLinesRunUntilOneResumes)
{
	temp_dir dir;
	const std::string path = dir.path() + "/script.txt";
	{
		std::ofstream out(path, std::ios::binary);
		// Covers trailing spaces, a line with only a comment, an overlong line, a comment behind a
		// command, a command that resumes, and a last line without a newline.
		out << "first   \n// only a comment\n" << std::string(600, 'x') << "\nsecond // note\ngo\nlast";
	}
	start({ 0x00, 0x00, 0x00 });
	debug_cpu_run_command_file(machine, path.c_str());
	on_command = [&](const std::string &command) {
		// Reading stops as soon as a command sets the machine running; the rest of the file waits
		// for the next stop.
		if (command == "go")
			debug_cpu_run_to(machine, NO_PC);
	};
	on_stop = [](int) {};   // the file resumes
	execute(4);
	EXPECT_EQ(executed, (std::vector<std::string>{ "first", "second", "go" }));
	EXPECT_EQ(console_text(), "Command file line 3 is longer than 511 characters; skipped\n");

	// the next stop reads on: the last line has no newline
	machine->debugcpu_data->state = EXEC_STOPPED;
	executed.clear();
	// Resumes only after the file has been read to its end; until then the file's own commands are
	// in charge.
	on_stop = [&](int) {
		if (machine->debugcpu_data->command_file == nullptr)
			debug_cpu_run_to(machine, NO_PC);
	};
	execute(4);
	EXPECT_EQ(executed, (std::vector<std::string>{ "last" }));
	// Reaching the end closes the file and clears the pointer, which is what the handler above
	// waits for.
	EXPECT_EQ(machine->debugcpu_data->command_file, nullptr);
}

// Lines of up to 511 characters run whatever ends them (LF, CR LF or the end
// of the file); longer ones are reported and skipped.
TEST_F(debugcpu_test, CommandFileLinesOfAtMost511CharactersRun)
{
	// 511 characters is the longest line that runs. The line c ends in CR LF, which shows that the
	// CR does not count, and f ends with the file.
	const std::string a510(510, 'a'), b511(511, 'b'), c511(511, 'c'), f511(511, 'f');
	const struct
	{
		const char *             name;
		std::string              text;
		std::vector<std::string> executed;
		std::string              console;
	} cases[] = {
		{ "lengths about the limit",
		  a510 + "\n" + b511 + "\n" + c511 + "\r\n" + std::string(512, 'd') + "\n" + std::string(513, 'e') + "\r\n" + f511,
		  { a510, b511, c511, f511 },
		  "Command file line 4 is longer than 511 characters; skipped\n"
		  "Command file line 5 is longer than 511 characters; skipped\n" },
		{ "a last line of 512 characters", "go\n" + std::string(512, 'g'), { "go" },
		  "Command file line 2 is longer than 511 characters; skipped\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		temp_dir dir;
		const std::string path = dir.path() + "/script.txt";
		{
			// Binary mode, so that the CR LF pairs reach the file exactly as written on any host.
			std::ofstream out(path, std::ios::binary);
			out << c.text;
		}
		start({ 0x00, 0x00, 0x00 });
		executed.clear();
		console.clear();
		debug_cpu_run_command_file(machine, path.c_str());
		on_stop = [&](int) {
			if (machine->debugcpu_data->command_file == nullptr)
				debug_cpu_run_to(machine, NO_PC);
		};
		execute(4);
		EXPECT_EQ(executed, c.executed);
		EXPECT_EQ(console_text(), c.console);
		EXPECT_EQ(machine->debugcpu_data->command_file, nullptr);
		shutdown();
	}
}

TEST_F(debugcpu_test, MissingCommandFileIsFatalOnlyDuringStartUp)
{
	start();
	debug_cpu_run_command_file(machine, "/nonexistent/script");
	EXPECT_EQ(console_text(), "Cannot open command file '/nonexistent/script'\n");
	// The same call with the same name, now during start-up: the message becomes a fatal error
	// instead of a line on the console.
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	expect_fatal([&] { debug_cpu_run_command_file(machine, "/nonexistent/script"); },
	             "Cannot open command file '/nonexistent/script'");
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
}

/* ----- breakpoints ----- */

TEST_F(debugcpu_test, NewerBreakpointAtAnAddressDecides)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	// Numbers are given out from 1. Both breakpoints share an address, so the order in which they
	// were added is all that tells them apart.
	const int older = debug_cpu_bp_add(cpu, 0x8001, nullptr, "older");
	const int newer = debug_cpu_bp_add(cpu, 0x8001, nullptr, "newer");
	EXPECT_EQ(older, 1);
	EXPECT_EQ(newer, 2);
	execute(4 * 3);
	// Only one action runs for the stop; the older breakpoint is not examined once the newer one
	// has hit.
	EXPECT_EQ(executed, (std::vector<std::string>{ "newer" }));
	EXPECT_EQ(console_text(), "Stopped at breakpoint 2\n");
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8001 }));

	// a newest one whose condition is false lets the older ones be examined
	EXPECT_TRUE(debug_cpu_bp_remove(machine, newer));
	EXPECT_FALSE(debug_cpu_bp_remove(machine, newer));
	// The condition "0" is false at every hit, so this breakpoint can never stop the CPU by
	// itself.
	parsed_expr *never = nullptr;
	ASSERT_EQ(expr_parse("0", nullptr, nullptr, nullptr, &never), EXPRERR_NONE);
	// Number 2 was freed just before but is not given out again, so a number keeps meaning the
	// same breakpoint.
	EXPECT_EQ(debug_cpu_bp_add(cpu, 0x8001, never, "never"), 3);
	executed.clear();
	console.clear();
	set_reg("PC", 0x8000);
	execute(4 * 3);
	EXPECT_EQ(executed, (std::vector<std::string>{ "older" }));
	EXPECT_EQ(console_text(), "Stopped at breakpoint 1\n");

	EXPECT_TRUE(debug_cpu_bp_set_enabled(machine, older, 0));
	// The flag stays while any breakpoint of the CPU is enabled. Number 3 counts although its
	// condition is never true, and disabling it clears the flag.
	EXPECT_TRUE(info->flags & CPUDBG_LIVE_BP);
	EXPECT_TRUE(debug_cpu_bp_set_enabled(machine, 3, 0));
	EXPECT_FALSE(info->flags & CPUDBG_LIVE_BP);
	EXPECT_FALSE(debug_cpu_bp_set_enabled(machine, 4, 1));
}

TEST_F(debugcpu_test, BreakpointActionThatResumesPrintsNothing)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	debug_cpu_bp_add(cpu, 0x8001, nullptr, "go");
	// The command handler sets the machine running from within the breakpoint's action, before the
	// stop has been reported.
	on_command = [&](const std::string &command) {
		if (command == "go")
			debug_cpu_run_to(machine, NO_PC);
	};
	execute(4 * 4);
	EXPECT_EQ(executed, (std::vector<std::string>{ "go" }));
	EXPECT_EQ(console_text(), "");
	// Only the stop at the start is listed: for the user the hit at 8001h did not happen.
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000 }));
}

// An action may remove the very record whose hit ran it (a breakpoint that
// clears itself, a trace that switches itself off): the stop is still
// reported with its number, and nothing is read from the freed record.
TEST_F(debugcpu_test, ActionsThatRemoveTheirOwnRecordAreSafe)
{
	start({ 0x3a, 0x00, 0x90, 0x00, 0x00, 0x00 });   // LD A,(9000h); NOP...
	// Set beyond the LD, so the watchpoint fires first and each action removes its own record at a
	// different time.
	const int bp = debug_cpu_bp_add(cpu, 0x8004, nullptr, "bpclear");
	const int wp = debug_cpu_wp_add(program, WATCHPOINT_READ, 0x9000, 1, nullptr, "wpclear");
	// fill the freed records' memory with something else
	on_command = [&](const std::string &command) {
		if (command == "bpclear")
		{
			EXPECT_TRUE(debug_cpu_bp_remove(machine, bp));
		}
		if (command == "wpclear")
		{
			EXPECT_TRUE(debug_cpu_wp_remove(machine, wp));
		}
		// Records of the same kind are allocated and freed so that the memory just released is
		// likely to be overwritten. Reading the old record would then give a wrong number or text.
		for (int i = 0; i < 8; i++)
			debug_cpu_bp_remove(machine, debug_cpu_bp_add(cpu, 0xffff, nullptr, "filler"));
	};
	// The LD takes 13 cycles and the NOPs 4 each, which is enough to reach the breakpoint at
	// 8004h.
	execute(13 + 4 + 4);
	// The watchpoint reports PC 8003h, behind the LD that did the read.
	EXPECT_EQ(console_text(), "Stopped at watchpoint 1 reading byte from 00009000 (PC=8003)\n"
	                          "Stopped at breakpoint 1\n");
	EXPECT_EQ(info->breakpoints, nullptr);
	EXPECT_EQ(info->watchpoints[ADDRESS_SPACE_PROGRAM], nullptr);

	temp_dir dir;
	const std::string path = dir.path() + "/trace.txt";
	// The open file is handed to the trace. The tests never close it themselves; they end the
	// trace with a null file before they read the text.
	debug_cpu_set_trace(cpu, std::fopen(path.c_str(), "w"), false, "traceoff");
	on_command = [&](const std::string &command) {
		if (command == "traceoff")
			debug_cpu_set_trace(cpu, nullptr, false, nullptr);
	};
	set_reg("PC", 0x8003);
	execute(4 * 2);
	EXPECT_EQ(executed.back(), "traceoff");
	EXPECT_FALSE(info->flags & CPUDBG_TRACING_ANY);
	// The action runs before the line of its instruction is written, so a trace that ends itself
	// at the first instruction leaves an empty file.
	EXPECT_EQ(read_file(path), "");
}

/* ----- watchpoints ----- */

// A write through the memory system's accessors on a 32-bit bus, which hand
// the watchpoint hook the bus unit's address and the lanes written.
struct watch_case
{
	const char *name;
	int endian;
	// The range watched; the address and size below describe the access, which may only partly
	// overlap it.
	offs_t wp_address, wp_length;
	offs_t byteaddress;
	int size;   // 1 or 2
	uint32_t data;
	const char *message;   // null: no match
};

// Endianness is a template argument because the CPU core is chosen at compile time. The caller
// runs the whole list once for each endianness, and the cases of the other one are skipped.
template<int Endian>
void run_watch_cases(debug_fixture &t, const std::vector<watch_case> &cases)
{
	for (const watch_case &c : cases)
	{
		if (c.endian != Endian)
			continue;
		SCOPED_TRACE(c.name);
		// A new machine for every case, so the watchpoint gets number 1 each time and the expected
		// messages can be constant.
		t.start({}, variant_core<Endian, 32, 0>);
		address_space *space = t.program;
		debug_cpu_wp_add(space, WATCHPOINT_WRITE, c.wp_address, c.wp_length, nullptr, nullptr);
		// Set running, since the change to stopped is how a hit is recognised below.
		t.machine->debugcpu_data->state = EXEC_RUNNING;
		t.console.clear();
		if (c.size == 1)
			space->accessors.write_byte(space, c.byteaddress, uint8_t(c.data));
		else
			space->accessors.write_word(space, c.byteaddress, uint16_t(c.data));
		// Holds for hits and misses alike: a watchpoint reports the write but does not hold it
		// back.
		EXPECT_EQ(debug_peek(space, c.byteaddress, c.size, false), c.data);   // the write itself went through
		if (c.message != nullptr)
		{
			EXPECT_EQ(t.console_text(), std::string(c.message) + "\n");
			EXPECT_EQ(t.machine->debugcpu_data->state, EXEC_STOPPED);
		}
		else
		{
			EXPECT_EQ(t.console_text(), "");
			EXPECT_EQ(t.machine->debugcpu_data->state, EXEC_RUNNING);
		}
	}
}

TEST_F(debugcpu_test, WriteWatchpointsFindTheAccessedBytes)
{
	// The byte address must be worked out from the lanes: the memory system reports the 32-bit
	// unit at 1000h, and 1003h lies at opposite ends of it for the two byte orders.
	const char *const byte_at_1003 = "Stopped at watchpoint 1 writing byte to 00001003 (PC=0) (data=AB)";
	const std::vector<watch_case> cases = {
		{ "LE byte at 1003h", ENDIANNESS_LITTLE, 0x1003, 1, 0x1003, 1, 0xab, byte_at_1003 },
		{ "BE byte at 1003h", ENDIANNESS_BIG, 0x1003, 1, 0x1003, 1, 0xab, byte_at_1003 },
		{ "LE word over 1002h-1003h overlaps", ENDIANNESS_LITTLE, 0x1003, 1, 0x1002, 2, 0x1234,
		  "Stopped at watchpoint 1 writing word to 00001002 (PC=0) (data=1234)" },
		{ "BE word over 1002h-1003h overlaps", ENDIANNESS_BIG, 0x1003, 1, 0x1002, 2, 0x1234,
		  "Stopped at watchpoint 1 writing word to 00001002 (PC=0) (data=1234)" },
		{ "LE byte beside the range", ENDIANNESS_LITTLE, 0x1003, 1, 0x1002, 1, 0xab, nullptr },
		{ "BE byte beside the range", ENDIANNESS_BIG, 0x1003, 1, 0x1002, 1, 0xab, nullptr },
	};
	run_watch_cases<ENDIANNESS_LITTLE>(*this, cases);
	run_watch_cases<ENDIANNESS_BIG>(*this, cases);
}

// The lanes the memory system reports for a byte written at 1003h.
uint64_t seen_mask;
void record_mask(address_space *, offs_t, uint64_t, uint64_t mem_mask)
{
	// Takes the place of the debugger's hook and keeps only the mask, so the memory system can be
	// tested apart from the watchpoint code.
	seen_mask = mem_mask;
}

TEST_F(debugcpu_test, ByteWriteAtTheTopOfAWordArrivesAsItsLane)
{
	for (int endian : { ENDIANNESS_LITTLE, ENDIANNESS_BIG })
	{
		start({}, endian == ENDIANNESS_LITTLE ? variant_core<ENDIANNESS_LITTLE, 32, 0> : variant_core<ENDIANNESS_BIG, 32, 0>);
		// Without this, writes take the plain path and the hook is not called.
		memory_enable_write_watchpoints(program, true);
		memory_watchpoint_write_hook = record_mask;
		program->accessors.write_byte(program, 0x1003, 0xab);
		// The hook is global and would otherwise still be set for the tests that follow.
		memory_watchpoint_write_hook = nullptr;
		// 1003h is the last byte of its unit. On a little-endian bus that is the top lane,
		// ff000000h; on a big-endian one the lowest, ffh.
		EXPECT_EQ(seen_mask, endian == ENDIANNESS_LITTLE ? 0xff000000u : 0x000000ffu);
	}
}

TEST_F(debugcpu_test, WatchpointOnAWordSpaceCoversItsBytes)
{
	start({}, variant_core<ENDIANNESS_LITTLE, 16, -1>);
	const int number = debug_cpu_wp_add(program, WATCHPOINT_READ, 0x100, 2, nullptr, nullptr);
	ASSERT_NE(info->watchpoints[0], nullptr);
	// One address of this space is a 16-bit word, so the range is stored in bytes: 100h becomes
	// 200h and 2 words become 4 bytes.
	EXPECT_EQ(info->watchpoints[0]->address, 0x200u);
	EXPECT_EQ(info->watchpoints[0]->length, 4u);
	_debugcpu_private *global = machine->debugcpu_data;
	// The first and last bytes lie just outside the range of 200h to 203h, the two between them
	// inside.
	for (offs_t byte : { 0x1fe, 0x200, 0x202, 0x204 })
	{
		global->state = EXEC_RUNNING;
		debugger_watchpoint_read_check(program, byte, 0xffff);
		EXPECT_EQ(global->state == EXEC_STOPPED, byte == 0x200 || byte == 0x202) << std::hex << byte;
	}
	// Messages give the address in the units of the space, so the byte address 202h is shown as
	// 101h.
	EXPECT_EQ(console_text(), "Stopped at watchpoint 1 reading word from 00000100 (PC=0)\n"
	                          "Stopped at watchpoint 1 reading word from 00000101 (PC=0)\n");
	EXPECT_TRUE(debug_cpu_wp_remove(machine, number));
	// With the last watchpoint gone, reads go through the normal table again and the check costs
	// nothing.
	EXPECT_EQ(program->readlookup, program->read.table);
}

TEST_F(debugcpu_test, ReadWatchpointFiresForTheCpuNotForTheDebugger)
{
	// LD A,(9000h) twice
	start({ 0x3a, 0x00, 0x90, 0x3a, 0x00, 0x90, 0x00 });
	debug_cpu_wp_add(program, WATCHPOINT_READ, 0x9000, 1, nullptr, nullptr);
	// A read watchpoint works by swapping the lookup table, which sends every read of the space
	// through the check.
	EXPECT_NE(program->readlookup, program->read.table);
	// The state is running, so a silent peek shows that the debugger's own access is exempt, not
	// that the machine was stopped already.
	machine->debugcpu_data->state = EXEC_RUNNING;
	EXPECT_EQ(debug_peek8(program, 0x9000, true), 0x00);
	EXPECT_EQ(console_text(), "");
	execute(14);   // both LDs read it; the stop comes before the second
	EXPECT_EQ(console_text(), "Stopped at watchpoint 1 reading byte from 00009000 (PC=8003)\n"
	                          "Stopped at watchpoint 1 reading byte from 00009000 (PC=8006)\n");
	// Only the first hit shows as a stop, because the cycles run out during the second LD.
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8003 }));
}

/* ----- hotspots ----- */

TEST_F(debugcpu_test, HotspotsReportAnEvictedSlotAboveItsThreshold)
{
	start();
	// Four slots with a threshold of 10; a slot is reported when it is pushed out with more hits
	// than that.
	debug_cpu_hotspots_start(cpu, 4, 10);
	EXPECT_NE(program->readlookup, program->read.table);
	// Calls the check directly, so each access and its count are exact and no CPU has to run.
	auto read_at = [&](offs_t address, int times) {
		for (int i = 0; i < times; i++)
			debugger_watchpoint_read_check(program, address, 0xff);
	};
	read_at(0x100, 11);   // more than 10 hits
	// Just at the threshold, to show later that the comparison is strict.
	read_at(0x101, 10);   // exactly 10
	read_at(0x102, 1);
	read_at(0x103, 1);
	EXPECT_EQ(console_text(), "");   // empty slots fell off silently
	read_at(0x104, 1);                // pushes out 100h
	EXPECT_EQ(console_text(), "Hotspot @ program 00000100 (PC=00000000) hit 11 times (fell off bottom)\n");
	console.clear();
	read_at(0x105, 1);   // pushes out 101h: not above 10
	EXPECT_EQ(console_text(), "");
	// New entries go in at the top, so the slots now hold 105h, 104h, 103h and 102h.
	EXPECT_EQ(info->hotspots[0].access, 0x105u);
	EXPECT_EQ(info->hotspots[3].access, 0x102u);
	read_at(0x102, 1);   // a hit moves to the top
	EXPECT_EQ(info->hotspots[0].access, 0x102u);
	EXPECT_EQ(info->hotspots[0].hits, 2u);

	// Zero slots turns hotspots off, frees the list and gives reads their normal table back.
	debug_cpu_hotspots_start(cpu, 0, 0);
	EXPECT_EQ(info->hotspots, nullptr);
	EXPECT_EQ(program->readlookup, program->read.table);
}

/* ----- memory access ----- */

TEST_F(debugcpu_test, PeekOfAnOddAddressTakesBothBytesInBusOrder)
{
	start();
	load(0x2001, { 0x12, 0x34 });
	// The word crosses an even boundary, so it has to be put together from single bytes: 12h at
	// the lower address is the low half on a little-endian bus, giving 3412h.
	EXPECT_EQ(debug_peek16(program, 0x2001, true), 0x3412);
	EXPECT_EQ(debug_peek32(program, 0x2001, true), 0x00003412u);

	start({}, variant_core<ENDIANNESS_BIG, 8, 0>);
	debug_poke8(program, 0x21, 0x12, true);
	debug_poke8(program, 0x22, 0x34, true);
	EXPECT_EQ(debug_peek16(program, 0x21, true), 0x1234);
	// Writing an odd address is split in the same way: ABh goes to 41h and CDh to 42h.
	debug_poke16(program, 0x41, 0xabcd, true);   // high half at the lower address
	EXPECT_EQ(debug_peek8(program, 0x41, true), 0xab);
	EXPECT_EQ(debug_peek8(program, 0x42, true), 0xcd);
	EXPECT_TRUE(machine->debugcpu_data->memory_written);
}

int refuse_translation(running_device *, int, int, offs_t *)
{
	// Zero means that the address has no translation, as for an unmapped page.
	return 0;
}

TEST_F(debugcpu_test, RefusedTranslationReadsAllOnes)
{
	start();
	info->translate = refuse_translation;
	// A refused read returns all ones in the width asked for, so it differs from the zeros
	// actually stored there.
	EXPECT_EQ(debug_peek32(program, 0x1000, true), 0xffffffffu);
	EXPECT_EQ(debug_peek8(program, 0x1000, true), 0xff);
	// With false the address is taken as physical and the translation is not asked, so the stored
	// byte is read.
	EXPECT_EQ(debug_peek8(program, 0x1000, false), 0x00);
	debug_poke8(program, 0x1000, 0x55, true);   // skipped, still marked
	EXPECT_EQ(debug_peek8(program, 0x1000, false), 0x00);
	EXPECT_TRUE(machine->debugcpu_data->memory_written);
}

// clang-format off
ADDRESS_MAP_START(rom_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(rom_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rom_map)
MCONFIG_END

constexpr game_driver rom_driver = make_test_driver("romsys", rom_config);

TEST_F(debugcpu_test, PokesLeaveRomAloneButOpcodeSpacesPatchIt)
{
	boot(&rom_driver);
	setup_debugger();
	// A pointer to the ROM's own bytes, through which the test can set and check them without
	// using the functions it is testing.
	uint8_t *rom = static_cast<uint8_t *>(memory_get_read_ptr(program, 0));
	ASSERT_NE(rom, nullptr);
	rom[0x10] = 0x11;
	debug_poke8(program, 0x10, 0x99, true);
	EXPECT_EQ(debug_peek8(program, 0x10, true), 0x11);
	// The mark is set by the attempt, even though the ROM refused the write.
	EXPECT_TRUE(machine->debugcpu_data->memory_written);

	// This space writes to the memory behind the ROM, which is how the debugger patches code.
	debug_expr_write(machine, nullptr, EXPSPACE_RAMWRITE, 0x10, 1, 0x99);
	EXPECT_EQ(rom[0x10], 0x99);
	debug_expr_write(machine, nullptr, EXPSPACE_OPCODE, 0x11, 2, 0x5678);
	EXPECT_EQ(debug_expr_read(machine, nullptr, EXPSPACE_RAMWRITE, 0x11, 2), 0x5678u);
	// The tag is matched without regard to case. 5678h was stored little-endian, so address 11h
	// holds 78h.
	EXPECT_EQ(debug_expr_read(machine, "MAINCPU", EXPSPACE_PROGRAM_LOGICAL, 0x11, 1), 0x78u);

	// a big-endian region of width 2 holding host bytes 34 12
	memory_region_alloc(machine, "wide", 0x10, ROMREGION_16BIT | ROMREGION_BE);
	uint8_t *wide = memory_region_base(machine, "wide");
	wide[0] = 0x34;
	wide[1] = 0x12;
	// The region keeps its 16-bit words in host order, so on a little-endian host byte 0 of the
	// big-endian view is the second host byte, 12h.
	EXPECT_EQ(debug_expr_read(machine, "wide", EXPSPACE_REGION, 0, 1), 0x12u);
	EXPECT_EQ(debug_expr_read(machine, "wide", EXPSPACE_REGION, 0, 2), 0x1234u);
	// One past the end of the 10h bytes: reads outside a region, or from one that does not exist,
	// return ffh.
	EXPECT_EQ(debug_expr_read(machine, "wide", EXPSPACE_REGION, 0x10, 1), 0xffu);
	EXPECT_EQ(debug_expr_read(machine, "nosuch", EXPSPACE_REGION, 0, 1), 0xffu);

	EXPECT_EQ(debug_expr_check_space(machine, nullptr, EXPSPACE_REGION), EXPRERR_MISSING_MEMORY_NAME);
	EXPECT_EQ(debug_expr_check_space(machine, "nosuch", EXPSPACE_REGION), EXPRERR_INVALID_MEMORY_NAME);
	EXPECT_EQ(debug_expr_check_space(machine, "nosuch", EXPSPACE_PROGRAM_LOGICAL), EXPRERR_INVALID_MEMORY_NAME);
	// The CPU exists but has no data space, which is a different error from a name that matches
	// nothing.
	EXPECT_EQ(debug_expr_check_space(machine, "maincpu", EXPSPACE_DATA_LOGICAL), EXPRERR_NO_SUCH_MEMORY_SPACE);
	EXPECT_EQ(debug_expr_check_space(machine, "maincpu", EXPSPACE_IO_PHYSICAL), EXPRERR_NONE);
}

TEST_F(debugcpu_test, OpcodeReadOfABigEndianWordBusTakesTheHostByte)
{
	start({}, variant_core<ENDIANNESS_BIG, 16, 0>);
	uint8_t *host = static_cast<uint8_t *>(memory_get_read_ptr(program, 0x80));
	ASSERT_NE(host, nullptr);
	host[0] = 0xaa;
	host[1] = 0xbb;
	// The bus is big-endian while its words are stored in host order, so the byte addresses within
	// a word are swapped: 81h is found in host[0] and 80h in host[1].
	EXPECT_EQ(debug_read_opcode(program, 0x81, 1, false), 0xaau);
	EXPECT_EQ(debug_read_opcode(program, 0x80, 1, true), 0xbbu);
}

int hook_calls;

// A direct-update hook that counts its calls (a driver's may switch banks there).
offs_t counting_hook(address_space *, offs_t address, direct_access_data *)
{
	hook_calls++;
	// Returning the address unchanged leaves the normal update to go on; the count is the only
	// effect.
	return address;
}

// The debugger's opcode reads outside the direct range neither refresh it
// nor call its hook: the CPU's next fetch finds the range as it left it.
TEST_F(debugcpu_test, OpcodeReadsLeaveTheDirectRangeAndItsHookAlone)
{
	start({ 0x00 });
	uint8_t *host = static_cast<uint8_t *>(memory_get_read_ptr(program, 0x1234));
	ASSERT_NE(host, nullptr);
	host[0] = 0x5a;
	memory_set_direct_update_handler(program, counting_hook);
	// A start above the end makes the range empty, so any read that used it would have to refresh
	// it and call the hook.
	program->direct.bytestart = 1;   // empty: the next fetch refreshes it
	program->direct.byteend = 0;
	const uint32_t generation = program->direct.generation;
	hook_calls = 0;
	EXPECT_EQ(debug_read_opcode(program, 0x1234, 1, false), 0x5au);
	EXPECT_EQ(debug_read_opcode(program, 0x1234, 1, true), 0x5au);
	EXPECT_EQ(debug_direct_read(program, 1, 0x1234, 1), 0x5au);
	EXPECT_EQ(hook_calls, 0);
	// The generation would change with a refresh, so this catches one that left the bounds as they
	// were.
	EXPECT_EQ(program->direct.generation, generation);
	EXPECT_GT(program->direct.bytestart, program->direct.byteend);
	memory_set_direct_update_handler(program, nullptr);
}

TEST_F(debugcpu_test, DisassemblyFallsBackToTheFirstUnitInHex)
{
	start({ 0x34, 0x12 });
	char text[64];
	const uint8_t bytes[8] = { 0x34, 0x12, 0x78, 0x56, 0, 0, 0, 0 };
	// With no disassembler the debugger has to show raw data instead.
	info->disassemble = nullptr;
	struct fallback
	{
		int         min_bytes;
		const char *text;
	};
	// The bytes are read as one little-endian unit of the minimum instruction size: 34 12 gives
	// $1234. A size of 3 is no unit, so only the first byte is shown.
	for (const fallback &f : { fallback{ 1, "$34" }, fallback{ 2, "$1234" }, fallback{ 4, "$56781234" },
	                           fallback{ 8, "$0000000056781234" }, fallback{ 3, "$34" } })
	{
		info->min_insn_bytes = f.min_bytes;
		// The full minimum size is returned even when fewer bytes are shown, so the next line
		// starts at the right address.
		EXPECT_EQ(debug_cpu_dasm_one(cpu, text, 0x8000, bytes, bytes), uint32_t(f.min_bytes));
		EXPECT_STREQ(text, f.text);
	}
}

// Every entry sees at least DASM_MIN_FETCH bytes in each view, zero past
// the end of the space rather than wrapped to its start.
uint8_t fetched_op[DASM_MIN_FETCH], fetched_arg[DASM_MIN_FETCH];
// Keeps a copy of both byte views for the test and reports a plain instruction of one byte.
// Copying the full DASM_MIN_FETCH bytes relies on the caller always supplying that many.
uint32_t fetching_dasm(running_device *, char *buffer, uint32_t, const uint8_t *oprom, const uint8_t *opram, int)
{
	memcpy(fetched_op, oprom, DASM_MIN_FETCH);
	memcpy(fetched_arg, opram, DASM_MIN_FETCH);
	strcpy(buffer, "nop");
	return 1 | DASM_SUPPORTED;
}

TEST_F(debugcpu_test, DisassemblerGetsSixteenBytesZeroPastTheEnd)
{
	start({ 0x00 });
	// Marks the start of the space: a fetch that wrapped from ffffh to 0 would show these bytes
	// after the first eight.
	load(0x0000, { 0xaa, 0xbb });
	load(0xfff8, { 1, 2, 3, 4, 5, 6, 7, 8 });
	set_reg("PC", 0xfff8);
	debug_cpu_set_dasm_override(cpu, fetching_dasm);
	// Step over has to disassemble the current instruction, which is what calls the copying
	// function.
	script({ [&] { debug_cpu_step_over(machine, 1); } });
	execute(8);
	// The eight bytes up to ffffh; the rest of the array is zero, as the fetch must be past the
	// end.
	const uint8_t expected[DASM_MIN_FETCH] = { 1, 2, 3, 4, 5, 6, 7, 8 };
	EXPECT_EQ(memcmp(fetched_op, expected, sizeof(expected)), 0);
	EXPECT_EQ(memcmp(fetched_arg, expected, sizeof(expected)), 0);
}

/* ----- tracing ----- */

TEST_F(debugcpu_test, TraceCollapsesALoopAfterTwoRounds)
{
	// LD B,100; loop: INC A; NOP; DJNZ loop; NOP; NOP
	start({ 0x06, 0x64, 0x3c, 0x00, 0x10, 0xfc, 0x00, 0x00 });
	temp_dir dir;
	const std::string path = dir.path() + "/trace.txt";
	debug_cpu_set_trace(cpu, std::fopen(path.c_str(), "w"), false, nullptr);
	// LD B takes 7 cycles, INC A and NOP 8 in each of 100 rounds, DJNZ 13 when it jumps, 99 times,
	// and 8 when it falls through. The last 8 are the two NOPs after the loop.
	execute(7 + 100 * (4 + 4) + 99 * 13 + 8 + 8);
	// Ends the trace, so that everything is written out before the file is read.
	debug_cpu_set_trace(cpu, nullptr, false, nullptr);
	const std::string text = read_file(path);
	EXPECT_EQ(count_of(text, "8002: "), 2) << text;
	EXPECT_EQ(count_of(text, "8004: "), 2) << text;
	EXPECT_EQ(count_of(text, "(loops"), 1) << text;
	EXPECT_NE(text.find("8004: djnz"), std::string::npos) << text;
	// Two of the 100 rounds are written out. The other 98, at 3 instructions each, make the 294
	// that are only counted.
	EXPECT_NE(text.find("\n   (loops for 294 instructions)\n\n8006: "), std::string::npos) << text;
}

TEST_F(debugcpu_test, TraceLineOfTheStoppingInstructionIsWrittenFirst)
{
	start({ 0x00, 0x00, 0x00, 0x00 });
	temp_dir dir;
	const std::string path = dir.path() + "/trace.txt";
	debug_cpu_set_trace(cpu, std::fopen(path.c_str(), "w"), false, nullptr);
	debug_cpu_bp_add(cpu, 0x8002, nullptr, nullptr);
	std::string at_stop;
	on_stop = [&](int) {
		// The lines may still be in the file's buffer at the stop, so they are flushed before
		// reading.
		debug_cpu_flush_traces(machine);
		at_stop = read_file(path);
		debug_cpu_run_to(machine, NO_PC);
	};
	execute(4 * 3);
	// The line for 8002h is there although that instruction has not run yet: the trace is written
	// before the breakpoint is checked.
	EXPECT_EQ(at_stop, "8000: nop\n8001: nop\n8002: nop\n");
}

} // namespace
