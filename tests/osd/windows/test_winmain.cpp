// Program entry and OS main: the OS option table, the processor override,
// the watchdog, map file names and symbols, the crash report, the error box
// and the debugger's machine list.
#include "osd/windows/winmain.h"
#include "osd/host/hostcrash.h"
#include "osd/host/hostsync.h"
#include "osd/osdcore.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/* ----- a child process with its standard error captured ----- */

struct child_result
{
	// Whatever the child wrote to its standard error stream, collected up to end of file.
	std::string err;
	// Raw waitpid() status, to be read with the W* macros. It stays -1 when no child was started,
	// a value that passes neither WIFEXITED nor WIFSIGNALED, so the callers' assertions fail.
	int status;
};

// Forks, points the child's standard error at a pipe and runs body there, while the parent reads
// the pipe to its end and then collects the status. The body is a plain function pointer, so a
// lambda passed here cannot capture anything.
child_result run_child(void (*body)())
{
	child_result result = { "", -1 };
	int fds[2];
	if (pipe(fds) != 0)
		return result;
	// The child inherits a copy of the stdio buffers. Text still pending here could come out twice
	// if something in the child flushed them.
	std::fflush(nullptr);
	const pid_t pid = fork();
	if (pid == 0)
	{
		close(fds[0]);
		dup2(fds[1], STDERR_FILENO);
		close(fds[1]);
		body();
		// _exit() skips exit handlers and static destructors, so a body that returns does not
		// carry on as a second copy of the test program.
		_exit(0);
	}
	// The parent has to drop its own write end, or the read loop below would not see end of file
	// after the child is gone.
	close(fds[1]);
	char buffer[4096];
	ssize_t n;
	// Reading comes before waiting: a child that filled the pipe would block in write, and a
	// parent already in waitpid() would wait forever.
	while ((n = read(fds[0], buffer, sizeof(buffer))) > 0)
		result.err.append(buffer, size_t(n));
	close(fds[0]);
	// After a failed fork pid is -1, which waitpid() would take to mean any child.
	if (pid > 0)
		waitpid(pid, &result.status, 0);
	return result;
}

// The text with every run of 16 upper-case hex digits (a pointer) as "#".
std::string shape(const std::string &text)
{
	std::string out;
	for (size_t i = 0; i < text.size(); )
	{
		// Length of the hex run that starts at i. The test against 0 is needed because strchr()
		// also finds the terminator of the digit string.
		size_t n = 0;
		while (i + n < text.size() && std::strchr("0123456789ABCDEF", text[i + n]) != nullptr && text[i + n] != 0)
			n++;
		// Only a run of exactly 16 counts. In "RAX=0000000000000010" the "A" is a run of one and
		// is copied, and the digits become "#", giving "RAX=#". A run of 17 would be copied
		// unchanged.
		if (n == 16)
			out += '#';
		else
			out.append(text, i, n == 0 ? 1 : n);
		i += (n == 0) ? 1 : n;
	}
	return out;
}

// Splits at newlines and leaves them out. Text after the last newline is dropped, so "a\nb" gives
// just "a".
std::vector<std::string> lines_of(const std::string &text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
		lines.push_back(text.substr(start, end - start));
	return lines;
}

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa".
int count_of(const std::string &text, const std::string &what)
{
	int count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		count++;
	return count;
}

/* ----- the OS option table ----- */

class OsOptions : public ::testing::Test
{
protected:
	// A fatal failure in SetUp keeps the test body from running, so the tests can use opts without
	// checking it again.
	void SetUp() override
	{
		opts = options_create();
		ASSERT_NE(opts, nullptr);
		ASSERT_EQ(options_add_entries(opts, windows_opts), 1);
	}
	void TearDown() override { options_free(opts); }

	options_set *opts = nullptr;
};

TEST_F(OsOptions, NamesAliasesAndDefaults)
{
	// Mixes long and short names. The per-window options are looked up both bare and with a screen
	// number, which counts from 0.
	static const struct { const char *name; const char *value; } cases[] =
	{
		{ "oslog", "0" }, { "wdog", "0" }, { "dfont", "Lucida Console" }, { "dfontsize", "9" },
		{ "priority", "0" }, { "mt", "0" }, { "np", "auto" }, { "video", "d3d" }, { "numscreens", "1" },
		{ "w", "0" }, { "max", "1" }, { "ka", "1" }, { "prescale", "1" }, { "effect", "none" },
		{ "waitvsync", "0" }, { "syncrefresh", "0" }, { "hws", "0" }, { "d3dversion", "9" },
		{ "d3dfilter", "0" }, { "flt", "0" }, { "screen", "auto" }, { "screen_aspect", "auto" },
		{ "r", "auto" }, { "view", "auto" }, { "screen0", "auto" }, { "aspect1", "auto" }, { "r2", "auto" },
		{ "resolution3", "auto" }, { "view3", "auto" }, { "tb", "1" }, { "switchres", "1" },
		{ "fsb", "1.0" }, { "fsc", "1.0" }, { "fsg", "1.0" }, { "audio_latency", "2" }, { "dual", "0" }
	};
	for (const auto &c : cases)
	{
		const char *value = options_get_string(opts, c.name);
		ASSERT_NE(value, nullptr) << c.name;
		EXPECT_STREQ(value, c.value) << c.name;
	}
}

TEST_F(OsOptions, RangesAndBooleans)
{
	static const struct { const char *name; int min, max; } ints[] =
	{
		{ "priority", -15, 1 }, { "numscreens", 1, 4 }, { "d3dversion", 8, 9 }, { "audio_latency", 1, 5 }
	};
	for (const auto &c : ints)
	{
		int lo = 0, hi = 0;
		EXPECT_EQ(options_get_range_type(opts, c.name), OPTION_RANGE_INT) << c.name;
		options_get_range_int(opts, c.name, &lo, &hi);
		EXPECT_EQ(lo, c.min) << c.name;
		EXPECT_EQ(hi, c.max) << c.name;
	}
	static const struct { const char *name; float min, max; } floats[] =
	{
		{ "full_screen_brightness", 0.1f, 2.0f }, { "fsc", 0.1f, 2.0f }, { "full_screen_gamma", 0.1f, 3.0f }
	};
	for (const auto &c : floats)
	{
		float lo = 0, hi = 0;
		EXPECT_EQ(options_get_range_type(opts, c.name), OPTION_RANGE_FLOAT) << c.name;
		options_get_range_float(opts, c.name, &lo, &hi);
		EXPECT_FLOAT_EQ(lo, c.min) << c.name;
		EXPECT_FLOAT_EQ(hi, c.max) << c.name;
	}
	// boolean options take no parameter; the others do
	char arg0[] = "drux", arg1[] = "-w", arg2[] = "-nooslog", arg3[] = "-wdog", arg4[] = "7", arg5[] = "-noka";
	// If a boolean consumed a parameter, "-w" would swallow "-nooslog". Here "-wdog" takes the "7"
	// and "-noka" is still read as an option of its own.
	char *argv[] = { arg0, arg1, arg2, arg3, arg4, arg5 };
	ASSERT_EQ(options_parse_command_line(opts, 6, argv, 150), 0);
	// Set through the short name and read through the long one, so both must lead to the same
	// entry.
	EXPECT_EQ(options_get_bool(opts, "window"), 1);
	EXPECT_EQ(options_get_bool(opts, "keepaspect"), 0);
	EXPECT_EQ(options_get_int(opts, "watchdog"), 7);
}

// Global because the callback receives nothing but the text.
std::string option_errors;
void collect_option_error(const char *text) { option_errors += text; }

// The watchdog takes any count from the command line (a negative one never
// runs out); a value that is no number falls back to 0 where it is read.
TEST_F(OsOptions, WatchdogTakesAnyCountAndRevertsWhatIsNoNumber)
{
	// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
	// negating it would not give an int constant.
	static const struct { const char *arg; int value; const char *message; } cases[] =
	{
		{ "-1", -1, "" },
		{ "-2147483648", -2147483647 - 1, "" },
		{ "abc", 0, "Illegal integer value for watchdog; reverting to 0\n" },
	};
	for (const auto &c : cases)
	{
		// A new set for each case, so that neither a value nor a callback carries over from the
		// one before.
		options_set *o = options_create();
		ASSERT_EQ(options_add_entries(o, windows_opts), 1);
		option_errors.clear();
		options_set_output_callback(o, OPTMSG_ERROR, collect_option_error);
		char arg0[] = "drux", arg1[] = "-watchdog";
		char *argv[] = { arg0, arg1, const_cast<char *>(c.arg) };
		// Parsing succeeds even for "abc"; the fallback value and the message are checked after
		// options_get_int() has read the option.
		EXPECT_EQ(options_parse_command_line(o, 3, argv, 150), 0) << c.arg;
		EXPECT_EQ(options_get_int(o, "watchdog"), c.value) << c.arg;
		EXPECT_EQ(option_errors, c.message) << c.arg;
		options_free(o);
	}
}

std::string help_text;
void collect_help(const char *text) { help_text += text; }

TEST_F(OsOptions, HelpListsGroupsInOrder)
{
	help_text.clear();
	options_output_help(opts, collect_help);
	const char *const headers[] =
	{
		"WINDOWS DEBUGGING OPTIONS", "WINDOWS PERFORMANCE OPTIONS", "WINDOWS VIDEO OPTIONS",
		"DIRECTDRAW-SPECIFIC OPTIONS", "DIRECT3D-SPECIFIC OPTIONS", "PER-WINDOW VIDEO OPTIONS",
		"FULL SCREEN OPTIONS", "WINDOWS SOUND OPTIONS", "INPUT DEVICE OPTIONS"
	};
	// The comparison below is strict, so even the first header must have some text before it.
	size_t last = 0;
	for (const char *header : headers)
	{
		const size_t at = help_text.find(header);
		// Must be fatal: npos is the largest size_t and would pass the order check that follows.
		ASSERT_NE(at, std::string::npos) << header;
		EXPECT_GT(at, last) << header;
		last = at;
	}
	// per-screen rows: screen, aspect, resolution, view for each screen in turn
	const size_t view0 = help_text.find("preferred view for the first screen");
	const size_t screen1 = help_text.find("explicit name of the second screen");
	const size_t res3 = help_text.find("preferred resolution of the fourth screen; format is <width>x<height>[@<refreshrate>] or 'auto'");
	ASSERT_NE(view0, std::string::npos);
	ASSERT_NE(screen1, std::string::npos);
	ASSERT_NE(res3, std::string::npos);
	// These two comparisons tell grouping by screen from grouping by kind. If all the names came
	// first and all the views later, the first screen's view would follow the second screen's
	// name.
	EXPECT_LT(view0, screen1);
	EXPECT_LT(screen1, res3);
}

/* ----- processor override ----- */

std::string warnings;
// Appends, so several warnings from one call would all show up in the comparison. Text beyond 511
// characters is cut by the buffer.
void collect_warning(void *, const char *format, va_list args)
{
	char buffer[512];
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	warnings += buffer;
}

TEST(OsInit, NumProcessorsOption)
{
	// A result of 0 stands for auto. Numbers below 1 also give 0 but with a warning, while "2x" is
	// read by its leading digits as 2 without one.
	static const struct { const char *value; int result; bool warns; } cases[] =
	{
		{ "auto", 0, false }, { "0", 0, true }, { "-3", 0, true }, { "2", 2, false }, { "2x", 2, false }
	};
	output_callback prevcb;
	void *prevparam;
	// The previous callback is kept and put back at the end. The checks in between are non-fatal,
	// so a failed one still reaches the restore.
	machine_set_output_channel(OUTPUT_CHANNEL_WARNING, collect_warning, nullptr, &prevcb, &prevparam);
	for (const auto &c : cases)
	{
		warnings.clear();
		EXPECT_EQ(osd_parse_num_processors(c.value), c.result) << c.value;
		EXPECT_EQ(warnings, c.warns ? "Warning: numprocessors < 1 doesn't make much sense. Assuming auto ...\n" : "")
			<< c.value;
	}
	machine_set_output_channel(OUTPUT_CHANNEL_WARNING, prevcb, prevparam, nullptr, nullptr);
}

// An empty machine configuration: the end token comes first.
const machine_config_token bare_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
const game_driver bare_driver = { __FILE__, "0", "bare", "Test", "2024", "Test", bare_config, nullptr, nullptr, nullptr, nullptr, 0 };

TEST(OsInit, StartsWithTheMachineAndStopsAtItsExit)
{
	static const struct { std::vector<const char *> args; int processors; bool oslog; bool watchdog; } cases[] =
	{
		{ { "drux" }, 0, false, false },
		{ { "drux", "-np", "2x" }, 2, false, false },
		{ { "drux", "-oslog", "-wdog", "30", "-numprocessors", "3" }, 3, true, true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.args.size());
		options_set *opts = core_options_create(windows_opts);
		std::vector<char *> argv;
		for (const char *arg : c.args)
			argv.push_back(const_cast<char *>(arg));
		ASSERT_EQ(options_parse_command_line(opts, int(argv.size()), argv.data(), 150), 0);
		// The parsed set becomes the core option set before the machine is built, and is withdrawn
		// and freed only after the machine has been destroyed.
		set_core_options(opts);
		auto harness = std::make_unique<test_machine>(&bare_driver);
		running_machine *machine = *harness;

		// No case expects -1, so a match below shows that osd_init() really stored a value.
		osd_num_processors = -1;
		input_init(machine);
		osd_init(machine);
		EXPECT_EQ(osd_num_processors, c.processors);
		EXPECT_EQ(osd_watchdog_running() != 0, c.watchdog);
		// The whole list is searched, because other code may register exit callbacks too and their
		// order is not part of this test.
		const callback_item *exits = machine->voxa_data->exit_callback_list;
		ASSERT_NE(exits, nullptr);
		bool has_osd_exit = false;
		for (const callback_item *cb = exits; cb != nullptr; cb = cb->next)
			has_osd_exit |= cb->func.cb == osd_exit;
		EXPECT_TRUE(has_osd_exit);
		// Looks at the head of the list only: the debugger log callback must be first with -oslog
		// and must not be first without it.
		const callback_item *logs = machine->voxa_data->logerror_callback_list;
		EXPECT_EQ(logs != nullptr && logs->func.log == osd_log_to_debugger, c.oslog);

		// Running the machine's exit is what has to stop the watchdog, which the next line checks
		// while the machine object still exists.
		harness->exit();
		EXPECT_EQ(osd_watchdog_running(), 0);
		harness.reset();
		set_core_options(nullptr);
		options_free(opts);
	}
	osd_num_processors = 0;
}

/* ----- watchdog ----- */

TEST(Watchdog, ZeroStartsNothingAndStopJoins)
{
	osd_watchdog_start(0);
	EXPECT_EQ(osd_watchdog_running(), 0);
	osd_watchdog_ping();   // nothing to signal
	osd_watchdog_stop();

	// a long timeout: stopping wakes the thread at once
	osd_watchdog_start(600);
	EXPECT_NE(osd_watchdog_running(), 0);
	osd_watchdog_ping();
	// Were the thread not woken, this call would last until the 600 second timeout.
	osd_watchdog_stop();
	EXPECT_EQ(osd_watchdog_running(), 0);
}

// The child's event waits: nothing in it sets an event, so each wait runs
// out at once and the timeout test does not wait a second. The first wait
// says so on the child's error output.
bool waits_run_out(host_event *, uint64_t)
{
	// Static, so the note is printed once however many waits follow, which keeps the expected
	// output exact.
	static bool said;
	if (!said)
		std::fputs("(waits run out)\n", stderr);
	said = true;
	return false;
}

TEST(Watchdog, TimeoutEndsTheProcess)
{
	child_result r = run_child([] {
		// Set before the watchdog starts, so its first wait already goes through the hook. The
		// assignment happens in the child and leaves the parent's hook alone.
		host_event_wait_hook = waits_run_out;
		osd_watchdog_start(1);
		// The main thread never returns from here, so the process can end normally only through
		// the watchdog. The loop covers pause() returning after a handled signal.
		for (;;)
			pause();
	});
	ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
	// An exit status keeps eight bits, so an exit code of -1 also arrives as 255.
	EXPECT_EQ(WEXITSTATUS(r.status), 255);
	EXPECT_EQ(r.err, "(waits run out)\nTerminating due to watchdog timeout\n");
}

/* ----- map file and symbols ----- */

TEST(MapFile, NameFromProgramPath)
{
	static const struct { const char *program; const char *map; } cases[] =
	{
		{ "/usr/local/bin/drux", "/usr/local/bin/drux.map" },
		{ "drux.exe", "drux.map" },
		{ "C:\\tools.2\\emu.exe", "C:\\tools.map" },   // the first "." decides
		{ "", ".map" }
	};
	for (const auto &c : cases)
	{
		map_file_name_build(c.program);
		EXPECT_STREQ(map_file_name, c.map) << c.program;
	}

	// 401 characters, too long for the buffer together with the extension. The path must be cut,
	// not the ".map".
	const std::string longpath = "/" + std::string(400, 'a');
	map_file_name_build(longpath.c_str());
	EXPECT_EQ(std::strlen(map_file_name), size_t(MAP_FILE_NAME_SIZE - 1));
	// Four characters of ".map" and the terminator make up the last five bytes.
	EXPECT_STREQ(map_file_name + MAP_FILE_NAME_SIZE - 5, ".map");
}

TEST(MapFile, SymbolLookup)
{
	char path[] = "/tmp/drux-map-XXXXXX";
	const int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	// Some rows must be skipped. short_indent is one space short and 0x12330 has no name; both lie
	// closer to 0x12345 than beta_function does, so accepting either would change the first
	// result. The blanks after beta_function must not end up in the name.
	const char text[] =
		" Address           Size  Symbol\n"
		"                0x0000000000012000                alpha_function\n"
		"                0x0000000000012300                beta_function   \n"
		"                0x0000000000012400                gamma_function\n"
		"               0x0000000000012340                short_indent\n"
		"                0x0000000000012330\n"
		"                0x0000000000030000                far_function\n";
	ASSERT_EQ(write(fd, text, sizeof(text) - 1), ssize_t(sizeof(text) - 1));
	close(fd);

	// addresses outside every loaded object come from the map
	std::snprintf(map_file_name, sizeof(map_file_name), "%s", path);
	// The nearest symbol at or below the address wins: 0x12345 - 0x12300 = 0x45, padded to four
	// digits.
	EXPECT_STREQ(symbol_for_address(0x12345), " (beta_function+0x0045)");
	EXPECT_STREQ(symbol_for_address(0x12000), " (alpha_function+0x0000)");
	EXPECT_STREQ(symbol_for_address(0x2F000), " (unknown)");        // 0x1CC00 past gamma_function
	// An offset of exactly 0x10000 is still accepted, and one byte more is not. The offset grows
	// to five digits here.
	EXPECT_STREQ(symbol_for_address(0x40000), " (far_function+0x10000)");
	EXPECT_STREQ(symbol_for_address(0x40001), " (unknown)");
	unlink(path);

	// The same address resolved a moment ago, so the lookup must notice that the file is gone and
	// not answer from an earlier read.
	EXPECT_STREQ(symbol_for_address(0x12345), " (no map)");

	// exported symbols come first
	const std::string exported = symbol_for_address(reinterpret_cast<uintptr_t>(&std::fclose) + 2);
	EXPECT_EQ(exported.compare(0, 2, " ("), 0) << exported;
	// " (" and the 8-character offset make 10, so a longer text has a name in between. It also
	// keeps the substr() below from starting out of range. The name itself is left open, since a
	// library may export several names for one address.
	ASSERT_GT(exported.size(), 10u) << exported;
	EXPECT_EQ(exported.substr(exported.size() - 8), "+0x0002)") << exported;
}

/* ----- crash report ----- */

// kept in memory so that the compiler cannot see the faults coming
volatile uintptr_t unmapped_write = 0x10;
volatile uintptr_t unmapped_read = 0x20;
// The depth counts up from 0, so it does not meet -1 before the stack runs out. Being volatile, it
// keeps the compiler from treating the recursion as endless.
volatile int never_depth = -1;

[[gnu::noinline]] void write_bad_pointer()
{
	*reinterpret_cast<volatile int *>(unmapped_write) = 1;
}

[[gnu::noinline]] int read_bad_pointer()
{
	return *reinterpret_cast<volatile int *>(unmapped_read);
}

[[gnu::noinline]] int recurse_forever(int depth)
{
	volatile char pad[256];
	pad[0] = char(depth);
	if (depth == never_depth)
		return 0;
	// Using pad after the call keeps this from becoming a tail call, so each level really holds
	// its 256 bytes and the stack is used up.
	return recurse_forever(depth + 1) + pad[0];
}

#if defined(__x86_64__)
[[gnu::noinline]] unsigned divide_by_zero()
{
	unsigned value = 1, zero = 0;
	// divl divides EDX:EAX, so EDX is cleared first. Listing rdx as clobbered keeps the compiler
	// from placing the divisor there.
	__asm__ __volatile__("xor %%edx, %%edx\n\tdivl %1" : "+a"(value) : "r"(zero) : "rdx");
	return value;
}
#endif

void install_filter()
{
	// A fatal assertion returns from this function only; the body that called it still goes on to
	// its fault.
	ASSERT_NE(host_crash_install(crash_filter), 0);
}

#if defined(__x86_64__)

struct crash_case
{
	const char *what;
	void (*body)();
	int signal;
	const char *name;
	const char *access_line;   // null: no access line
};

// Each fault runs in its own child. The filter must print one full report and the process must
// still die with the original signal, so the parent checks the wait status first and then takes
// the text apart line by line.
TEST(CrashReport, ReportedOnceThenDiesWithTheSignal)
{
	const crash_case cases[] =
	{
		{ "write", [] { install_filter(); write_bad_pointer(); }, SIGSEGV, "ACCESS VIOLATION",
		  "While attempting to write memory at 0000000000000010\n" },
		{ "read", [] { install_filter(); read_bad_pointer(); }, SIGSEGV, "ACCESS VIOLATION",
		  "While attempting to read memory at 0000000000000020\n" },
		{ "breakpoint", [] { install_filter(); std::raise(SIGTRAP); }, SIGTRAP, "BREAKPOINT", nullptr },
		{ "divide", [] { install_filter(); divide_by_zero(); }, SIGFPE, "INTEGER DIVIDE BY ZERO", nullptr },
		{ "abort", [] { install_filter(); std::abort(); }, SIGABRT, "UNKNOWN EXCEPTION", nullptr },
		{ "stack", [] { install_filter(); recurse_forever(0); }, SIGSEGV, "STACK OVERFLOW", nullptr },
	};
	const std::string separator = "-----------------------------------------------------";
	const std::string registers =
		"RAX=# RBX=# RCX=# RDX=#\n"
		"RSI=# RDI=# RBP=# RSP=#\n"
		"R8=# R9=# R10=# R11=#\n"
		"R12=# R13=# R14=# R15=#\n";

	for (const crash_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		child_result r = run_child(c.body);
		ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status << "\n" << r.err;
		EXPECT_EQ(WTERMSIG(r.status), c.signal);
		EXPECT_EQ(count_of(r.err, "Exception at"), 1) << r.err;

		// "\n", separator, "Exception at RIP=<pc> (<symbol>): <name>"
		const size_t at = r.err.find("\n" + separator + "\nException at RIP=");
		// Starting one past the match skips the leading newline, so lines[0] is the separator and
		// lines[1] the "Exception at" line.
		ASSERT_NE(at, std::string::npos) << r.err;
		const std::vector<std::string> lines = lines_of(r.err.substr(at + 1));
		ASSERT_GE(lines.size(), 10u) << r.err;
		const std::string &head = lines[1];
		// "Exception at RIP=" is 17 characters long, and the address after it has 16 digits.
		const std::string pc = head.substr(17, 16);
		EXPECT_EQ(shape(pc), "#") << head;
		// The extra 2 covers the ": " in front of the name, which must end the line.
		EXPECT_EQ(head.substr(head.size() - std::strlen(c.name) - 2), std::string(": ") + c.name) << head;

		// Index of the first line after the heading. An access line moves it from 2 to 3, and
		// everything below is counted from it.
		size_t next = 2;
		if (c.access_line != nullptr)
			EXPECT_EQ(lines[next++] + "\n", c.access_line) << r.err;
		else
			EXPECT_EQ(r.err.find("While attempting"), std::string::npos) << r.err;

		// Eight more lines are needed: a separator, four register rows, a separator, the "Stack
		// crawl:" title and the first frame.
		ASSERT_GE(lines.size(), next + 8) << r.err;
		EXPECT_EQ(lines[next], separator);
		std::string regs;
		for (size_t i = next + 1; i < next + 5; i++)
			regs += shape(lines[i]) + "\n";
		EXPECT_EQ(regs, registers) << r.err;
		EXPECT_EQ(lines[next + 5], separator);
		EXPECT_EQ(lines[next + 6], "Stack crawl:");

		// the walk starts at the faulting instruction
		const std::string &frame = lines[next + 7];
		EXPECT_EQ(shape(frame).compare(0, 7, "  #: # "), 0) << frame;
		// Two spaces, 16 digits and ": " come before the second address, so it starts at column
		// 20.
		EXPECT_EQ(frame.substr(20, 16), pc) << r.err;
	}
}

TEST(CrashReport, SecondFaultGivesNoSecondReport)
{
	// The first report comes from calling the filter directly with a made-up breakpoint, which
	// returns. The real fault then enters the filter a second time and must add no report, yet
	// still kill the process.
	child_result r = run_child([] {
		install_filter();
		host_crash_info info;
		// Fields not set below reach the filter as zero.
		std::memset(&info, 0, sizeof(info));
		info.code = HOST_EXCEPTION_BREAKPOINT;
		info.pc_name = "RIP";
		crash_filter(&info);
		write_bad_pointer();
	});
	ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
	EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
	EXPECT_EQ(count_of(r.err, "Exception at"), 1) << r.err;
	EXPECT_NE(r.err.find(": BREAKPOINT\n"), std::string::npos) << r.err;
}

#endif

/* ----- error box ----- */

void error_line(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	// Wraps the arguments in a va_list, the form in which the function under test takes them.
	output_error_to_message_box(nullptr, format, args);
	va_end(args);
}

TEST(ErrorBox, CaptionedAndCut)
{
	child_result r = run_child([] {
		error_line("%s %d", "bad thing", 42);
		// The message is cut to 1023 characters; the caption and the newline are not counted in
		// that.
		error_line("%s", std::string(2000, 'x').c_str());
	});
	ASSERT_TRUE(WIFEXITED(r.status));
	// no windows and no video here: the box shows on the standard error stream
	EXPECT_EQ(r.err, "DRUX: bad thing 42\nDRUX: " + std::string(1023, 'x') + "\n");
}

// Started with at most one argument and its standard error stream not a
// terminal, the program looks started from the desktop: errors go to the box.
TEST(ErrorBox, ChosenByArgumentsAndTheErrorStream)
{
	// The master side of a pseudo-terminal, whose slave gives the children a real terminal as
	// standard error even when the tests run without one. O_NOCTTY keeps it from becoming the
	// controlling terminal.
	const int master = posix_openpt(O_RDWR | O_NOCTTY);
	ASSERT_GE(master, 0);
	ASSERT_EQ(grantpt(master), 0);
	ASSERT_EQ(unlockpt(master), 0);
	// Copied at once, because ptsname() returns a static buffer.
	const std::string terminal = ptsname(master);
	const struct
	{
		int  argc;
		bool to_terminal;
		bool box;
	} cases[] = {
		{ 0, false, true }, { 1, false, true }, { 2, false, false }, { 5, false, false },
		{ 0, true, false }, { 1, true, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "argc " << c.argc << (c.to_terminal ? " on a terminal" : " into a pipe"));
		std::fflush(nullptr);
		const pid_t pid = fork();
		if (pid == 0)
		{
			const int fd = c.to_terminal ? open(terminal.c_str(), O_RDWR | O_NOCTTY) : open("/dev/null", O_WRONLY);
			// 99 is neither of the two answers, so a failed setup cannot pass for a result.
			if (fd < 0 || dup2(fd, STDERR_FILENO) < 0)
				_exit(99);
			// The decision travels back to the parent as the exit status.
			_exit(errors_to_message_box(c.argc) ? 1 : 0);
		}
		int status = -1;
		ASSERT_EQ(waitpid(pid, &status, 0), pid);
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), c.box ? 1 : 0);
	}
	// Kept open until all children are done, since the slave cannot be opened once its master is
	// closed.
	close(master);
}

/* ----- wide entry ----- */

TEST(WideMain, UnconvertibleArgumentGives999)
{
	char16_t name[] = u"drux";
	// A high surrogate with no low one after it has no valid conversion to UTF-8.
	char16_t bad[] = { 0xD800, 0 };   // lone surrogate
	char16_t *argv[] = { name, bad, nullptr };
	// Compared as a return value within the process; as an exit status it would be cut to eight
	// bits, 231.
	EXPECT_EQ(wide_main(2, argv), 999);
}

} // anonymous namespace
