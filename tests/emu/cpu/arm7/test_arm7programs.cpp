// The ARM7 runner on self-checking C programs built with gcc-arm-none-eabi:
// the ARM7TDMI's ARM and Thumb states, the ARM946E-S's v5TE additions, a
// failing program and the runner's errors.
#include "assembler.h"
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

// Builds small ARM programs, runs them through the command-line runner and judges the run by its
// exit code and printed text. A program reports by storing a word at 0x040003fc and then branching
// to itself: 1 is a pass, 7 is a failure and 0 counts as no result. The tests expect exit code 0
// for a pass, 1 for a failed program, and 2 for a missing result or refused arguments. The last
// test drives the runner from a debugger command file and compares its output with golden texts.
struct outcome
{
	int         code;
	std::string text;
};

// Standard error is merged into the text, so the tests can search messages from either stream. A
// runner that did not exit normally, for instance one killed by a signal, gives -1, which matches
// none of the exit codes the tests expect.
outcome run_runner(const std::string &args)
{
	int status = 0;
	const std::string text = outside_tool_output(std::string(ARM7RUN_PATH) + " " + args + " 2>&1", &status);
	return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, text };
}

// Builds the program for target into dir/name.
#define BUILD_OR_SKIP(target, source, dir, name)                                                 \
	do                                                                                           \
	{                                                                                            \
		asm_outcome built_ = asm_assemble((target), (source), 0x08000000);                       \
		ASM_REQUIRE_TOOL(built_);                                                                \
		ASSERT_EQ(built_.status, asm_status::ok) << built_.message;                              \
		ASSERT_TRUE(write_file((dir) / (name), std::string(built_.program.bytes.begin(),        \
		                                                   built_.program.bytes.end())));        \
	} while (0)

TEST(arm7_programs, SelfCheckingProgramsPass)
{
	const std::string selftest = read_file(std::string(ARM7_PROGRAMS) + "/selftest.c");
	const std::string v5te = read_file(std::string(ARM7_PROGRAMS) + "/v5te.c");
	// An empty source stops the test here, before it could show up as a confusing build or run
	// failure.
	ASSERT_FALSE(selftest.empty());
	ASSERT_FALSE(v5te.empty());
	struct row
	{
		const char *name;
		asm_target  target;
		// A reference, so the strings above must outlive the table.
		const std::string &source;
		const char *cpu;
	};
	// The same self-test runs as ARM code, as Thumb code and on the arm9 core; the v5TE program
	// runs on arm9 only.
	const row rows[] = {
		{ "arm.bin", ASM_ARM_C, selftest, "arm7" },
		{ "thumb.bin", ASM_THUMB_C, selftest, "arm7" },
		{ "arm9.bin", ASM_ARM_C, selftest, "arm9" },
		{ "v5te.bin", ASM_ARM9_C, v5te, "arm9" },
	};
	temp_dir dir;
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		// A failed build ends the whole test, not just this row, because the ASSERT in the macro
		// returns from the test body.
		BUILD_OR_SKIP(r.target, r.source, dir, r.name);
		// The slash binds tighter than the plus, so the path is complete before the options are
		// appended.
		const outcome out = run_runner(dir / r.name + " -cpu " + r.cpu);
		EXPECT_EQ(out.code, 0) << out.text;
		EXPECT_NE(out.text.find("arm7run: passed after"), std::string::npos) << out.text;
		EXPECT_NE(out.text.find("R0 =00000001"), std::string::npos) << out.text;
		EXPECT_NE(out.text.find("CPSR="), std::string::npos) << out.text;
		EXPECT_NE(out.text.find("emulated MIPS"), std::string::npos) << out.text;
	}
}

// The result word's failure value fails the run; a branch to itself with no
// result stops it without one; bad arguments are refused.
TEST(arm7_programs, FailuresAndErrors)
{
	temp_dir dir;
	// This text is also the snprintf format: %d takes the result value, and any other percent sign
	// would be read as a conversion. The .ltorg pool holding the address sits behind the endless
	// branch, so it is never executed.
	const std::string stores = "int main(void);\n"
	                           "__attribute__((naked, section(\".text.start\"))) void _start(void)\n"
	                           "{ __asm__ volatile(\"ldr r1, =0x040003fc\\n mov r0, #%d\\n str r0, [r1]\\n"
	                           "1: b 1b\\n .ltorg\\n\"); }\n";
	char failing[512], silent[512];
	std::snprintf(failing, sizeof(failing), stores.c_str(), 7);
	std::snprintf(silent, sizeof(silent), stores.c_str(), 0);
	BUILD_OR_SKIP(ASM_ARM_C, failing, dir, "failing.bin");
	BUILD_OR_SKIP(ASM_ARM_C, silent, dir, "silent.bin");
	outcome out = run_runner(dir / "failing.bin");
	EXPECT_EQ(out.code, 1) << out.text;
	EXPECT_NE(out.text.find("arm7run: failed"), std::string::npos) << out.text;
	out = run_runner(dir / "silent.bin");
	EXPECT_EQ(out.code, 2) << out.text;
	EXPECT_NE(out.text.find("arm7run: no result"), std::string::npos) << out.text;
	EXPECT_EQ(out.text.find("stuck"), std::string::npos) << "stopped at the branch, not by the stuck check";

	out = run_runner(dir / "missing.bin");
	EXPECT_EQ(out.code, 2);
	// The option travels in the same string as the file name and the shell splits them. The file
	// exists by now, so it is the CPU name that gets refused.
	out = run_runner(dir / "failing.bin -cpu z80");
	EXPECT_EQ(out.code, 2);
	EXPECT_NE(out.text.find("unknown CPU"), std::string::npos) << out.text;
	out = run_runner(dir / "failing.bin -limit x");
	EXPECT_EQ(out.code, 2);
	EXPECT_EQ(run_runner("").code, 2);
}

// The runner under the debugger: a command file steps, prints, traces a
// loop and runs on to the result; the transcript and the trace equal their
// golden texts.
TEST(arm7_programs, RunsUnderTheDebuggerFromACommandFile)
{
	// Adds 10 down to 1, which makes 55, and stores 1 if the sum is right or 2 if it is not.
	const char *source = "_start: mov r0, #0\n mov r1, #10\nloop: add r0, r0, r1\n subs r1, r1, #1\n bne loop\n"
	                     " ldr r2, =0x040003fc\n cmp r0, #55\n moveq r3, #1\n movne r3, #2\n str r3, [r2]\n"
	                     "done: b done\n .ltorg\n";
	temp_dir dir;
	BUILD_OR_SKIP(ASM_ARM, source, dir, "sum.bin");
	// The program starts at 8000000 and each instruction takes 4 bytes, so the loop spans 8000008
	// to 8000010. Stopping at 8000014, the first instruction after it, keeps the rest of the
	// program out of the trace.
	ASSERT_TRUE(write_file(dir / "t.cmd", "step 3\nprint pc\nprint r0\ntrace t.log\ngo 8000014\ntrace off\n"
	                                      "print pc\ngo\n"));
	int status = -1;
	// Changing directory lets the command file and t.log be named without a path. Input comes from
	// /dev/null, so the debugger cannot wait for someone to type.
	const std::string output = outside_tool_output(
		"cd '" + dir.path() + "' && '" ARM7RUN_PATH "' sum.bin -debug -debugscript t.cmd </dev/null", &status);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
	// The build text and the elapsed time differ between runs and are masked before comparing. The
	// second marker includes PC 8000028, the address of the final branch, so the stop address
	// itself is still checked.
	const std::string transcript =
		golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"), " cycles at PC 8000028 in ", "<time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
	const std::string trace = read_file(dir / "t.log");
	EXPECT_EQ(trace, golden_expect(GOLDEN_DIR + "debug.log", trace));
}

} // anonymous namespace
