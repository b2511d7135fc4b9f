// The command console: lines split into commands, expression commands,
// name lookup by prefix, parameters and their trimming, the error kinds and
// the caret under the position, case kept where a command asks for it, and
// registration outside the init phase.
#include "emu/debug/debugcon.h"
#include "emu/machine.h"
#include "emu/mconfig.h"

#include "testmachine.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty configuration is enough: the handlers are the test's own and the symbols are plain
// variables, so no CPU is involved.
const machine_config_token bare_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};

// Names and parameter counts of the commands the lines are run against.
struct test_command
{
	const char *name;
	// Both bounds are inclusive: with 0 and 1, "step" accepts one parameter and refuses "step
	// 1,2".
	int         minparams, maxparams;
	uint32_t    flags;
};
// clang-format off
const test_command commands[] = {
	{ "g", 0, 1, 0 },       { "gi", 0, 1, 0 },      { "gint", 0, 1, 0 },    { "gt", 1, 1, 0 },
	{ "gtime", 1, 1, 0 },   { "gv", 0, 0, 0 },      { "gvblank", 0, 0, 0 }, { "go", 0, 1, 0 },
	{ "wpd", 0, 1, 0 },     { "wpdisable", 0, 1, 0 }, { "step", 0, 1, 0 },  { "bpset", 1, 3, 0 },
	{ "print", 1, 16, 0 },  { "printf", 1, 16, 0 }, { "dump", 3, 6, 0 },    { "comadd", 1, 2, 0 },
	{ "cheatinit", 0, 4, 0 },
	{ "find", 3, 16, CMDFLAG_KEEP_QUOTES },
	{ "trace", 1, 3, CMDFLAG_KEEP_CASE(0) },
	{ "a_name_of_exactly_thirty_nine_letters_x", 0, 0, 0 },
	{ "a_name_of_more_than_thirty_nine_letters_is_cut", 0, 0, 0 },
};
// clang-format on

std::vector<std::string> calls;

// Handler shared by all the test commands. The ref is the index into the table, from which it
// builds one string such as "dump x.txt|0|10". It also checks that the slots past the count are
// null up to MAX_COMMAND_PARAMS, so a parameter left over from an earlier line would show up in
// the comparison.
void record(running_machine *, int ref, int params, const char **param)
{
	std::string call = commands[ref].name;
	for (int i = 0; i < params; i++)
		call += std::string(i == 0 ? " " : "|") + param[i];
	for (int i = params; i < MAX_COMMAND_PARAMS; i++)
		if (param[i] != nullptr)
			call += " <param past the count>";
	calls.push_back(call);
}

// The ref is the address of a fixture member, so expressions read and write the test's variables
// directly and the test can compare them afterwards.
uint64_t get_var(void *, void *ref) { return *static_cast<uint64_t *>(ref); }
void set_var(void *, void *ref, uint64_t value) { *static_cast<uint64_t *>(ref) = value; }

// Fixture that registers the test commands and three symbols on a bare machine. A test passes a
// line to expect_line, which runs it and compares the error kind, the error position and the calls
// made by the handlers; effects of expressions show in a, x and pc.
struct console_test : ::testing::Test
{
	test_machine   tm{ bare_config };
	symbol_table * table = nullptr;
	uint64_t       a = 0, x = 0, pc = 0x100;

	void SetUp() override
	{
		// Must come before the registrations, which are fatal while the debugger is not enabled.
		tm->debug_flags = DEBUG_FLAG_ENABLED;
		// The index goes in as the ref, which is how record() finds the name again.
		for (size_t i = 0; i < sizeof(commands) / sizeof(commands[0]); i++)
			debug_console_register_command(tm, commands[i].name, commands[i].flags, int(i), commands[i].minparams,
			                               commands[i].maxparams, record);
		table = symtable_create(nullptr, nullptr);
		symtable_add_register(table, "a", &a, get_var, set_var);
		symtable_add_register(table, "x", &x, get_var, set_var);
		symtable_add_register(table, "pc", &pc, get_var, set_var);
		debug_console_set_expression_context(table, nullptr);
		calls.clear();
	}
	// Runs a line: its error kind and position, and the handlers it called.
	void expect_line(const char *line, uint32_t kind, uint32_t position, const std::vector<std::string> &expect)
	{
		calls.clear();
		// The result packs the error kind and the position in the line into one value; the two
		// macros take it apart.
		const console_error err = debug_console_execute(tm, line, false);
		EXPECT_EQ(kind, CONSOLE_ERR_KIND(err)) << console_error_text(err);
		EXPECT_EQ(position, CONSOLE_ERR_POSITION(err));
		EXPECT_EQ(expect, calls);
	}

	void TearDown() override
	{
		// The symbol table goes last because the console was given it as its expression context.
		tm.exit();
		debug_console_exit(tm);
		symtable_destroy(table);
	}
};

TEST_F(console_test, LinesRunCommandsOrReportTheirError)
{
	// Longer than a line may be. The error position is 511, where the line passes the limit,
	// rather than its length of 520.
	const std::string long_line(520, 'g');
	const struct
	{
		// A position counts characters from 0. For a bad command it is where that command starts,
		// as 3 in "go;xyz". For a wrong bracket it is the bracket, as 8 in "print (1]". For
		// something left open it is the length plus one, as 9 for the eight characters of "print
		// (1". An empty command is a prefix of every name and so is ambiguous.
		const char *             line;
		uint32_t                 kind, position;
		std::vector<std::string> calls;
	} cases[] = {
		// lookup: an exact name wins over longer ones, a unique prefix resolves
		{ "g", 0, 0, { "g" } },
		{ "gvb", 0, 0, { "gvblank" } },
		{ "wpd", 0, 0, { "wpd" } },
		{ "wpdi", 0, 0, { "wpdisable" } },
		{ "c", CONSOLE_ERR_AMBIGUOUS_COMMAND, 0, {} },
		{ "xyz", CONSOLE_ERR_UNKNOWN_COMMAND, 0, {} },
		{ ";", CONSOLE_ERR_AMBIGUOUS_COMMAND, 0, {} },
		{ "   ", CONSOLE_ERR_AMBIGUOUS_COMMAND, 0, {} },
		{ "BPSET 100", 0, 0, { "bpset 100" } },
		{ "a_name_of_exactly_thirty_nine_letters_x", 0, 0, { "a_name_of_exactly_thirty_nine_letters_x" } },
		{ "a_name_of_more_than_thirty_nine_letters_is_cut", CONSOLE_ERR_UNKNOWN_COMMAND, 0, {} },
		{ "a_name_of_more_than_thirty_nine_letters", 0, 0, { "a_name_of_more_than_thirty_nine_letters_is_cut" } },
		// several commands; processing stops at the first error
		{ "go;xyz", CONSOLE_ERR_UNKNOWN_COMMAND, 3, { "go" } },
		{ "go;dump x.txt,0,10", 0, 0, { "go", "dump x.txt|0|10" } },
		{ "go 10 ; step", 0, 0, { "go 10", "step" } },
		{ "gv;bpset 200", 0, 0, { "gv", "bpset 200" } },
		// parameter counts
		{ "step 1,2", CONSOLE_ERR_TOO_MANY_PARAMS, 0, {} },
		{ "go;step 1,2", CONSOLE_ERR_TOO_MANY_PARAMS, 3, { "go" } },
		{ "gt", CONSOLE_ERR_NOT_ENOUGH_PARAMS, 0, {} },
		{ "gt   ", CONSOLE_ERR_NOT_ENOUGH_PARAMS, 0, {} },
		{ "print 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", CONSOLE_ERR_TOO_MANY_PARAMS, 0, {} },
		// brackets, braces and quotes
		{ "print (1,2)", 0, 0, { "print (1,2)" } },
		{ "print {1,2}", 0, 0, { "print 1,2" } },
		{ "print  { {3} } , 4 ", 0, 0, { "print 3|4" } },
		{ "print )", CONSOLE_ERR_UNBALANCED_PARENS, 6, {} },
		{ "print (1]", CONSOLE_ERR_UNBALANCED_PARENS, 8, {} },
		{ "print (1", CONSOLE_ERR_UNBALANCED_PARENS, 9, {} },
		{ "print \"open", CONSOLE_ERR_UNBALANCED_QUOTES, 12, {} },
		{ "printf \"A=%d\",a", 0, 0, { "printf A=%d|a" } },
		{ "printf \"a;b,\\\"C\\\"\"", 0, 0, { "printf a;b,\\\"C\\\"" } },
		{ "find 0,10,\"Ab\"", 0, 0, { "find 0|10|\"Ab\"" } },
		// file names keep their case where the command asks for it
		{ "trace Out.log,0", 0, 0, { "trace Out.log|0" } },
		{ "trace {My File.TXT},0", 0, 0, { "trace My File.TXT|0" } },
		{ "dump Out.TXT,0,10", 0, 0, { "dump out.txt|0|10" } },
		{ long_line.c_str(), CONSOLE_ERR_LINE_TOO_LONG, 511, {} },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		expect_line(c.line, c.kind, c.position, c.calls);
	}
}

TEST_F(console_test, AssignmentLikeCommandsAreExpressions)
{
	// An assignment or increment at the start of a command makes it an expression, while "bpset
	// 100,a==1" stays a command because its operator stands in a parameter. A comparison such as
	// "x == 5" is evaluated without any effect. The last three numbers are the expected a, x and
	// pc.
	const struct
	{
		const char *             line;
		uint32_t                 kind, position;
		std::vector<std::string> calls;
		uint64_t                 a, x, pc;
	} cases[] = {
		{ "a=1", 0, 0, {}, 1, 0, 0x100 },
		{ "do a=2", 0, 0, {}, 2, 0, 0x100 },
		{ "go; do a=3", 0, 0, { "go" }, 3, 0, 0x100 },
		{ "pc++", 0, 0, {}, 0, 0, 0x101 },
		{ "x == 5", 0, 0, {}, 0, 0, 0x100 },
		{ "X = 5; go", 0, 0, { "go" }, 0, 5, 0x100 },
		{ "bpset 100,a==1", 0, 0, { "bpset 100|a==1" }, 0, 0, 0x100 },
		{ "a = 1g", CONSOLE_ERR_EXPRESSION_ERROR, 4, {}, 0, 0, 0x100 },
		{ "do 1g", CONSOLE_ERR_EXPRESSION_ERROR, 0, {}, 0, 0, 0x100 },
		{ "do go,1", CONSOLE_ERR_UNKNOWN_COMMAND, 3, {}, 0, 0, 0x100 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		// Reset for each case, so every row states its result from the same start: "pc++" always
		// goes from 100h to 101h.
		a = x = 0;
		pc = 0x100;
		expect_line(c.line, c.kind, c.position, c.calls);
		EXPECT_EQ(c.a, a);
		EXPECT_EQ(c.x, x);
		EXPECT_EQ(c.pc, pc);
	}

	// checking runs no handler but evaluates expressions
	calls.clear();
	EXPECT_EQ(CONSOLE_ERR_NONE, debug_console_check_command(tm, "a=7;go"));
	EXPECT_TRUE(calls.empty());
	EXPECT_EQ(7u, a);
	// Checking still counts parameters, so a line can be refused without running it.
	EXPECT_EQ(CONSOLE_ERR_TOO_MANY_PARAMS, CONSOLE_ERR_KIND(debug_console_check_command(tm, "step 1,2")));
}

// Copies the console text by position, oldest first. Positions are turned into sequence numbers
// because the ring hands out lines by those.
std::vector<std::string> console_lines()
{
	std::vector<std::string> lines;
	text_ring *ring = debug_console_text_ring();
	for (int i = 0; i < text_ring_line_count(ring); i++)
		lines.push_back(text_ring_line_by_seqnum(ring, text_ring_seqnum_of_index(ring, i)));
	return lines;
}

TEST_F(console_test, EchoBannerAndCaret)
{
	// Creates the two text rings, so it has to precede anything that reads them.
	debug_console_init(tm);
	ASSERT_NE(nullptr, debug_console_text_ring());
	ASSERT_NE(nullptr, debug_errorlog_text_ring());
	std::vector<std::string> lines = console_lines();
	// Two banner lines and the empty line on which the next output begins. That is why the
	// comparison below starts at index 2 and finds the first echoed line there.
	ASSERT_EQ(3u, lines.size());
	EXPECT_EQ(0u, lines[0].find("VOXA new debugger version "));
	EXPECT_EQ("Currently targeting testsys (testsys)", lines[1]);

	debug_console_execute(tm, "go;xyz", true);
	// Run without echo, but an error still prints the line so that the caret has something to
	// point at. The caret is shifted by one for the prompt: position 3 gives four spaces, position
	// 0 gives one.
	debug_console_execute(tm, "step 1,2", false);
	lines = console_lines();
	const std::vector<std::string> expect = {
		">go;xyz", "    ^", "unknown command", ">step 1,2", " ^", "too many parameters for command", "",
	};
	EXPECT_EQ(expect, std::vector<std::string>(lines.begin() + 2, lines.end()));

	// The text has 14 characters. At width 10 the break falls at the last space that fits, leaving
	// 9 characters and then 4. The final entry is the open empty line, so the two parts are at
	// size minus 3 and minus 2.
	debug_console_printf_wrapped(tm, 10, "%s\n", "aaaa bbbb cccc");
	lines = console_lines();
	EXPECT_EQ("aaaa bbbb", lines[lines.size() - 3]);
	EXPECT_EQ("cccc", lines[lines.size() - 2]);

	// Goes to the error log's ring rather than the console's, and its newline is not stored.
	debug_console_log_line(tm, "logged\n");
	EXPECT_STREQ("logged", text_ring_line_by_seqnum(debug_errorlog_text_ring(), 0));
}

TEST_F(console_test, RegistrationOnlyAtInitWithTheDebugger)
{
	expect_fatal([&] { tm->debug_flags = 0; debug_console_register_command(tm, "late", 0, 0, 0, 0, record); },
	             "Cannot call debug_console_register_command() when debugger is not running");
	// The flag is restored first, so that the next failure can only be about the phase.
	tm->debug_flags = DEBUG_FLAG_ENABLED;
	tm->voxa_data->phase = MACHINE_PHASE_RUNNING;
	expect_fatal([&] { debug_console_register_command(tm, "late", 0, 0, 0, 0, record); },
	             "Can only call debug_console_register_command() at init time!");
	// Puts back the init phase, so that TearDown meets the machine as SetUp left it.
	tm->voxa_data->phase = MACHINE_PHASE_INIT;
}

// An echoed line (a window, a command file) redraws every view and the
// screen; one run without echo (a breakpoint action) leaves them alone.
class console_view_test : public viewtest::view_fixture
{
};

TEST_F(console_view_test, EchoedLinesRedrawTheViewsAndTheScreen)
{
	start_views();
	debug_view *memory = create(DVT_MEMORY);
	ASSERT_NE(nullptr, memory);
	EXPECT_TRUE(debug_view_has_cursor(memory));   // the first update
	// Only differences from this count are checked, since creating the view may already have
	// redrawn it.
	const int before = redraws[memory];
	// The name is qualified because view_fixture has a redraws member of its own, indexed by view,
	// which hides the base's list of screen redraws.
	std::vector<int> &screen = debugtest::debug_fixture::redraws;
	screen.clear();

	// Both lines fail, the empty one as ambiguous and the other as unknown, so even an error
	// message must not cause a redraw without echo.
	for (const char *line : { "", "nosuch" })
	{
		debug_console_execute(machine, line, false);
		EXPECT_EQ(before, redraws[memory]) << line;
		EXPECT_TRUE(screen.empty()) << line;
	}
	debug_console_execute(machine, "", true);
	EXPECT_EQ(before + 1, redraws[memory]);
	EXPECT_EQ(1u, screen.size());
	debug_console_execute(machine, "nosuch", true);
	// One redraw per echoed line, whether or not it fails.
	EXPECT_EQ(before + 2, redraws[memory]);
	EXPECT_EQ(2u, screen.size());
}

} // namespace
