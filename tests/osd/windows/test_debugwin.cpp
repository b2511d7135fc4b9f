// The terminal console on the Z80 test machine: the lines it echoes, the
// lines it runs, an empty line that steps, a line that is too long, and the
// end of the input with and without a command file.
#include "../../emu/debug/debugtest.h"
#include "emu/debug/debugcon.h"
#include "emu/emuopts.h"
#include "emu/runloop.h"
#include "lib/util/options.h"
#include "osd/none/osdnone.h"
#include "osd/windows/debugwin.h"
#include "tempdir.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace debugtest;

namespace {

class terminal_test : public debug_fixture
{
protected:
	void SetUp() override
	{
		debug_fixture::SetUp();
		// the exit reads the core options
		opts = options_create(nullptr);
		options_add_entries(opts, core_option_table);
		set_core_options(opts);
		// the real console, executor and wait
		debug_cpu_console_hook = nullptr;
		debug_cpu_execute_hook = nullptr;
		debug_cpu_wait_hook = nullptr;
		ASSERT_EQ(pipe(fds), 0);
		output = std::tmpfile();
		ASSERT_NE(output, nullptr);
		debugwin_terminal_set_streams(fds[0], output, 0);
	}
	void TearDown() override
	{
		debug_console_set_output_listener(nullptr);
		debug_fixture::TearDown();
		set_core_options(nullptr);
		options_free(opts);
		debugwin_terminal_set_streams(0, stdout);
		close(fds[0]);
		if (fds[1] >= 0)
			close(fds[1]);
		std::fclose(output);
	}

	// The machine with its console, stopped before the program's first
	// instruction, its OS debugger the terminal.
	void start_console(const std::vector<uint8_t> &program)
	{
		start(program);
		machine->debug_flags |= DEBUG_FLAG_OSD_ENABLED;
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_console_init(machine);
		machine->voxa_data->phase = phase;
	}
	void type(const std::string &text)
	{
		ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
	}
	void end_input()
	{
		close(fds[1]);
		fds[1] = -1;
	}
	std::string written()
	{
		std::fflush(output);
		std::string text;
		std::rewind(output);
		for (int c; (c = std::fgetc(output)) != EOF;)
			text += char(c);
		return text;
	}

	int fds[2] = { -1, -1 };
	FILE *output = nullptr;
	options_set *opts = nullptr;
};

TEST_F(terminal_test, RunsTypedLinesStepsOnAnEmptyOneAndExitsAtTheEnd)
{
	start_console({ 0x00, 0x00, 0x00, 0x00 });
	type("temp0 = 1234\n\ntemp3 = pc\nnosuch\n");
	type(std::string(600, 'x') + "\n");
	end_input();
	const int pings = osdnone_watchdog_pings();
	execute(4 * 3);

	EXPECT_EQ(osdnone_watchdog_pings(), pings) << "the watchdog is never pinged while stopped";
	EXPECT_EQ(machine->debugcpu_data->temp_vars[0], 0x1234u);
	EXPECT_EQ(machine->debugcpu_data->temp_vars[3], 0x8001u) << "the empty line stepped once";
	EXPECT_TRUE(machine_scheduled_event_pending(machine));

	const std::string text = written();
	EXPECT_EQ(text.rfind("VOXA new debugger version ", 0), 0u) << text;
	// what the console shows comes out line by line, in order (the long
	// line's echo in the console's lines of 250)
	EXPECT_NE(text.find(">temp0 = 1234\n>temp3 = pc\n>nosuch\n ^\nunknown command\n>xxxx"), std::string::npos)
	    << text;
	const std::string tail = "^\ncommand line too long\ndebugger: no input\n";
	ASSERT_GE(text.size(), tail.size());
	EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

TEST_F(terminal_test, TheCommandFileRunsBeforeTheEndOfInputEndsTheRun)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("t.cmd", "temp1 = 77\n// a remark\ntemp2 = temp1 + 1"));
	start_console({ 0x00, 0x00, 0x00, 0x00 });
	debug_cpu_run_command_file(machine, (dir.path() + "/t.cmd").c_str());
	end_input();
	execute(4 * 3);

	EXPECT_EQ(machine->debugcpu_data->temp_vars[1], 0x77u);
	EXPECT_EQ(machine->debugcpu_data->temp_vars[2], 0x78u);
	const std::string text = written();
	EXPECT_NE(text.find(">temp1 = 77\n>temp2 = temp1 + 1\ndebugger: no input\n"), std::string::npos) << text;
}

TEST_F(terminal_test, WhatIsPrintedWhileRunningShowsAtOnce)
{
	start_console({ 0x00, 0x00, 0x00, 0x00 });
	debug_console_set_output_listener([](running_machine *m) { debugwin_terminal_echo(m); });
	debug_console_printf(machine, "half");
	EXPECT_EQ(written().find("half"), std::string::npos) << "an unfinished line waits";
	debug_console_printf(machine, " a line\n");
	EXPECT_NE(written().find("half a line\n"), std::string::npos);
}

} // namespace
