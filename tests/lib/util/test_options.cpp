// Tests of the option manager: tables, priorities, the command line, INI
// reading and writing, typed queries.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "lib/util/corefile.h"
#include "lib/util/options.h"

namespace {

// Exercises the option manager: tables, priorities, command line and INI parsing, typed queries,
// the INI and help writers, and copying of whole sets. The manager reports through callbacks, so
// the capture functions append the text to these global lists and the tests compare whole lists,
// order included. The fixture builds a new set over test_options before a test starts, and reset()
// empties the lists and can swap in another table. Messages pile up until the next reset, so a
// later check in a test also sees what earlier steps reported.
std::vector<std::string> g_messages[OPTMSG_COUNT];
std::vector<std::string> g_fatal;
std::vector<std::string> g_help;
std::vector<std::string> g_changes;

void capture_info(const char *text) { g_messages[OPTMSG_INFO].push_back(text); }
void capture_warning(const char *text) { g_messages[OPTMSG_WARNING].push_back(text); }
void capture_error(const char *text) { g_messages[OPTMSG_ERROR].push_back(text); }
void capture_fatal(const char *text) { g_fatal.push_back(text); }
void capture_help(const char *text) { g_help.push_back(text); }
void record_change(options_set *, const char *value) { g_changes.push_back(value); }

// Semicolons separate the names of one option and a range may follow in parentheses:
// "frameskip;fs(0-10)" answers to both names and takes 0 to 10. A null name with the header flag
// is a heading, and a null name without it ends the table. The bracketed UNADORNED entries receive
// bare arguments in order. Several tests depend on the exact defaults, and one on there being 17
// named entries.
const option_entry test_options[] =
{
	{ nullptr,                  nullptr, OPTION_HEADER,     "CORE SEARCH PATH OPTIONS" },
	{ "rompath;rp;biospath;bp", "roms",  0,                 "path to ROM sets" },
	{ "inipath",                ".;ini", 0,                 "path to INI files" },
	{ nullptr,                  nullptr, OPTION_HEADER,     "CORE PERFORMANCE OPTIONS" },
	{ "frameskip;fs(0-10)",     "0",     0,                 "frames to skip" },
	{ "speed(0.01-100)",        "1.0",   0,                 "emulation speed" },
	{ "priority(-15-1)",        "0",     0,                 "thread priority" },
	{ "gamma;fsg(0.1-3.0)",     "1.0",   0,                 "gamma" },
	{ nullptr,                  nullptr, OPTION_HEADER,     "CORE MISC OPTIONS" },
	{ "flipx",                  "0",     OPTION_BOOLEAN,    "flip screen left-right" },
	{ "nodither",               "1",     OPTION_BOOLEAN,    "no dithering" },
	{ "playback;pb",            nullptr, 0,                 "playback an input file" },
	{ "volume;vol",             "0",     0,                 "sound volume in decibels" },
	{ "title",                  "A B",   0,                 nullptr },
	{ "oldopt",                 "0",     OPTION_DEPRECATED, "deprecated" },
	{ "secret",                 "0",     OPTION_INTERNAL,   "internal" },
	{ nullptr,                  nullptr, OPTION_HEADER,     "CORE COMMANDS" },
	{ "help;h;?",               "0",     OPTION_COMMAND,    "show help" },
	{ "validate;valid",         "0",     OPTION_COMMAND,    "validate drivers" },
	{ "<UNADORNED0>",           nullptr, 0,                 nullptr },
	{ "<UNADORNED1>",           nullptr, 0,                 nullptr },
	{ nullptr }
};

class Options : public ::testing::Test
{
protected:
	// Null until SetUp, so the first reset() passes null to options_free.
	options_set *opts = nullptr;

	void SetUp() override { reset(); }
	void TearDown() override
	{
		// Freeing comes before the check, so a fatal message raised while freeing would fail the
		// test too.
		options_free(opts);
		EXPECT_TRUE(g_fatal.empty());
	}

	// a fresh set over the table, with no messages recorded
	void reset(const option_entry *table = test_options)
	{
		// The lists are cleared after the old set is gone and before the new one is built, so
		// anything reported while adding the new table stays visible to the test.
		options_free(opts);
		for (auto &list : g_messages)
			list.clear();
		g_fatal.clear();
		g_help.clear();
		g_changes.clear();
		opts = make_set(table);
	}

	// Static and independent of opts, so a test can build a second set to compare with. The caller
	// must free that set, and its messages land in the same global lists.
	static options_set *make_set(const option_entry *table)
	{
		options_set *set = options_create(capture_fatal);
		options_set_output_callback(set, OPTMSG_INFO, capture_info);
		options_set_output_callback(set, OPTMSG_WARNING, capture_warning);
		options_set_output_callback(set, OPTMSG_ERROR, capture_error);
		EXPECT_EQ(options_add_entries(set, table), 1);
		return set;
	}

	// Puts a program name in front, because the parser skips the first argument. The vector is
	// taken by value, so the insertion does not touch the caller's list. A result of 0 means the
	// line was parsed to its end, even if a value in it was refused.
	int parse(std::vector<const char *> args, int priority = 150)
	{
		args.insert(args.begin(), "drux");
		return options_parse_command_line(opts, (int)args.size(), const_cast<char **>(args.data()), priority);
	}

	// Asking for an unknown name records an "Unexpected option" error, which would upset a later
	// check that errors() is empty.
	std::string value(const char *name) { return options_get_string(opts, name); }
	const std::vector<std::string> &errors() { return g_messages[OPTMSG_ERROR]; }
	const std::vector<std::string> &warnings() { return g_messages[OPTMSG_WARNING]; }

	// Bad lines do not change the result of 0; they show up in warnings() or errors(). The ASSERT
	// leaves this helper but not the calling test, which would go on with nothing parsed.
	void parse_ini(const std::string &text, int priority)
	{
		corefile *file = nullptr;
		ASSERT_EQ(corefile_open_ram(text.data(), (uint32_t)text.size(), FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(options_parse_ini_file(opts, file, priority), 0);
		corefile_close(file);
	}
};

// Output of the corefile writers: a temporary file read back byte for byte.
std::string write_ini(void (*writer)(options_set *, options_set *, corefile *), options_set *opts, options_set *base)
{
	// A writable array, because mkstemp replaces the X characters in place. The descriptor is
	// closed at once, as just the unique name is needed for corefile_open.
	char path[] = "/tmp/drux_options_XXXXXX";
	int fd = mkstemp(path);
	EXPECT_GE(fd, 0);
	close(fd);
	corefile *file = nullptr;
	EXPECT_EQ(corefile_open(path, FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	writer(opts, base, file);
	corefile_close(file);
	std::string result;
	FILE *fp = fopen(path, "rb");
	// An int, so that a 0xFF byte cannot be mistaken for EOF.
	int c;
	while ((c = fgetc(fp)) != EOF)
		result += (char)c;
	fclose(fp);
	unlink(path);
	return result;
}

// These two adapters give both corefile writers the signature write_ini expects; this one has no
// use for the base set.
void writer_b(options_set *opts, options_set *, corefile *file) { options_output_ini_file(opts, file); }
void writer_c(options_set *opts, options_set *base, corefile *file) { options_output_diff_ini_file(opts, base, file); }

std::string write_stdio(options_set *opts)
{
	char *data = nullptr;
	size_t size = 0;
	FILE *fp = open_memstream(&data, &size);
	options_output_ini_stdio(opts, fp);
	// The stream must be closed before data and size are used, since open_memstream brings them up
	// to date on a flush or close. The buffer then belongs to this function and is freed once
	// copied.
	fclose(fp);
	std::string result(data, size);
	free(data);
	return result;
}

// LF to the CR LF and byte-order mark the corefile writer produces
std::string as_written(const std::string &text)
{
	std::string result = "\xEF\xBB\xBF";
	for (char c : text)
		result += (c == '\n') ? std::string("\r\n") : std::string(1, c);
	return result;
}

/***************************************************************************
    COMMAND LINE
***************************************************************************/

struct cmdline_case
{
	// Without the program name, which parse() adds.
	std::vector<const char *> args;
	// 1 for an unknown option or a missing parameter; a value refused by its type or range still
	// gives 0 and an error text.
	int result;
	const char *option;          // checked when not null
	const char *expected;
	const char *error;           // the only error expected, or null for none
};

TEST_F(Options, CommandLineCases)
{
	// A word after an option that takes a parameter is consumed even if it starts with a dash, so
	// "-vol -flipx" leaves flipx at 0. Deprecated and internal options swallow their parameter
	// silently and keep their default. An unknown option ends parsing: "-flipx" after "-bogus" has
	// no effect. Blanks around a value go first and then one pair of quotes, which turns the
	// padded "2.5" into 2.5. Two unadorned slots exist, so a third bare word counts as an unknown
	// option, while an empty word fills a slot.
	const cmdline_case cases[] =
	{
		{ { "-flipx" },                      0, "flipx",     "1",      nullptr },
		{ { "-noflipx" },                    0, "flipx",     "0",      nullptr },
		{ { "-nodither" },                   0, "nodither",  "0",      nullptr },
		{ { "-noplayback", "x.inp" },        1, "playback",  "",       "Error: unknown option: -noplayback\n" },
		{ { "-rompath" },                    1, "rompath",   "roms",   "Error: option -rompath expected a parameter\n" },
		{ { "-rp", "a" },                    0, "rompath",   "a",      nullptr },
		{ { "-biospath", "b" },              0, "rompath",   "b",      nullptr },
		{ { "-bp", "c" },                    0, "bp",        "c",      nullptr },
		{ { "-volume", "-12" },              0, "volume",    "-12",    nullptr },
		{ { "-pb", "-" },                    0, "playback",  "-",      nullptr },
		{ { "-vol", "-flipx" },              0, "flipx",     "0",      nullptr },
		{ { "-help" },                       0, "help",      "1",      nullptr },
		{ { "-?" },                          0, "help",      "1",      nullptr },
		{ { "-fs", "10" },                   0, "frameskip", "10",     nullptr },
		{ { "-frameskip", "11" },            0, "frameskip", "0",      "Invalid frameskip value (must be between 0 and 10); keeping value of 0\n" },
		{ { "-speed", "abc" },               0, "speed",     "1.0",    "Illegal float value for speed; keeping value of 1.0\n" },
		{ { "-priority", "x" },              0, "priority",  "0",      "Illegal integer value for priority; keeping value of 0\n" },
		{ { "-oldopt", "5", "-flipx" },      0, "flipx",     "1",      nullptr },
		{ { "-oldopt", "5" },                0, "oldopt",    "0",      nullptr },
		{ { "-secret", "5" },                0, "secret",    "0",      nullptr },
		{ { "-fs", "3", "-bogus", "-flipx" }, 1, "flipx",    "0",      "Error: unknown option: -bogus\n" },
		{ { "-speed", "  \"2.5\"  " },       0, "speed",     "2.5",    nullptr },
		{ { "pacman", "cart.bin" },          0, "<UNADORNED1>", "cart.bin", nullptr },
		{ { "a", "b", "c" },                 1, "<UNADORNED0>", "a",   "Error: unknown option: c\n" },
		{ { "-" },                           1, nullptr,     nullptr,  "Error: unknown option: -\n" },
		{ { "" },                            0, "<UNADORNED0>", "",    nullptr },
	};
	for (const cmdline_case &test : cases)
	{
		// Needs at least one argument in each case, which the table above provides.
		SCOPED_TRACE(test.args[0]);
		reset();
		EXPECT_EQ(parse(test.args), test.result);
		if (test.option != nullptr)
		{
			EXPECT_EQ(value(test.option), test.expected);
		}
		if (test.error != nullptr)
		{
			EXPECT_EQ(errors(), std::vector<std::string>{ test.error });
		}
		else
		{
			EXPECT_TRUE(errors().empty());
		}
	}
}

TEST_F(Options, NothingToParse)
{
	// With a count of 0 the null argument array must not be read; the second call covers a line
	// holding just the program name.
	EXPECT_EQ(options_parse_command_line(opts, 0, nullptr, 150), 0);
	EXPECT_EQ(parse({}), 0);
}

TEST_F(Options, UnadornedCounterStopsAtSixteenUnlessRepeating)
{
	std::vector<std::string> names;
	std::vector<option_entry> table;
	for (int i = 0; i < 16; i++)
		names.push_back("<UNADORNED" + std::to_string(i) + ">");
	// Pointers are taken after all names are in place, because a growing vector could move the
	// strings and leave the table pointing at freed text. The names must also outlive the table;
	// the words and args below follow the same pattern.
	for (int i = 0; i < 16; i++)
		table.push_back({ names[i].c_str(), nullptr, 0, nullptr });
	// The null name without a header flag ends the table.
	table.push_back({ nullptr, nullptr, 0, nullptr });
	reset(table.data());

	std::vector<std::string> words;
	for (int i = 0; i < 17; i++)
		words.push_back("w" + std::to_string(i));
	std::vector<const char *> args;
	for (const std::string &word : words)
		args.push_back(word.c_str());

	// Words w0 to w15 fill the 16 slots, and w16 finds none left.
	EXPECT_EQ(parse(args), 1);
	EXPECT_EQ(value("<UNADORNED15>"), "w15");
	EXPECT_EQ(errors(), std::vector<std::string>{ "Error: unknown option: w16\n" });

	// with the repeats flag on slot 2, every argument from the third on goes there
	table[2].flags = OPTION_REPEATS;
	// A new set is built from the changed table, which also empties the slots and the error list
	// of the first run.
	reset(table.data());
	EXPECT_EQ(parse(args), 0);
	EXPECT_EQ(value("<UNADORNED1>"), "w1");
	// Words w2 to w16 all land in slot 2, each replacing the one before, so the last remains and
	// slot 3 is never reached.
	EXPECT_EQ(value("<UNADORNED2>"), "w16");
	EXPECT_EQ(value("<UNADORNED3>"), "");
	EXPECT_TRUE(errors().empty());
}

TEST_F(Options, ChangeCallbackSeesRawCommandLineValueOnly)
{
	// Callbacks can be registered through an alias or, for a boolean, through the "no" form. The
	// third call fails because playback is not boolean, so "noplayback" names nothing.
	EXPECT_EQ(options_set_callback(opts, "vol", record_change), 1);
	EXPECT_EQ(options_set_callback(opts, "noflipx", record_change), 1);
	EXPECT_EQ(options_set_callback(opts, "noplayback", record_change), 0);
	EXPECT_EQ(parse({ "-volume", " -3 ", "-noflipx" }), 0);
	// The callback gets the text before trimming, " -3 ", while the stored value is "-3". For
	// "-noflipx" it gets the "0" that the prefix stands for.
	EXPECT_EQ(g_changes, (std::vector<std::string>{ " -3 ", "0" }));
	EXPECT_EQ(value("volume"), "-3");
	// Priority 200 lets the INI value replace the one set at 150, so the unchanged callback count
	// is not the result of a refused value. A lone CR serves as the line end.
	parse_ini("volume 4\r", 200);
	EXPECT_EQ(g_changes.size(), 2u);
	EXPECT_EQ(value("volume"), "4");
}

/***************************************************************************
    TABLES, PRIORITIES, RANGES
***************************************************************************/

TEST_F(Options, SecondTableOnlyOverridesTheDefault)
{
	// An entry that shares a name with an existing option merges into it and brings in just its
	// default. The new range, flags and extra names are dropped, so romdir and newopt stay
	// unknown. "newopt;fs" reaches frameskip because fs is already its alias.
	const option_entry more[] =
	{
		{ "rompath;romdir(0-5)", "newroms", OPTION_BOOLEAN, "other text" },
		{ "newopt;fs", "9", 0, "merges into frameskip through its alias" },
		{ nullptr }
	};
	options_set_string(opts, "rompath", "set", 150);
	EXPECT_EQ(options_add_entries(opts, more), 1);
	// The new default replaces even the value set at priority 150.
	EXPECT_EQ(value("rompath"), "newroms");
	EXPECT_EQ(value("frameskip"), "9");
	EXPECT_EQ(options_get_range_type(opts, "rompath"), OPTION_RANGE_NONE);
	EXPECT_EQ(options_set_callback(opts, "romdir", record_change), 0);
	EXPECT_EQ(options_set_callback(opts, "newopt", record_change), 0);

	// the default now has priority 0 again, the flags did not change
	EXPECT_EQ(parse({ "-rompath", "x" }, 1), 0);
	EXPECT_EQ(value("rompath"), "x");

	options_enumerator *e = options_enumerator_begin(opts);
	std::vector<std::string> order;
	while (const char *name = options_enumerator_next(e))
		order.push_back(name);
	options_enumerator_free(e);
	// The enumerator skips headings and follows table order. The total is still the 17 named
	// entries of test_options, so the second table added none.
	EXPECT_EQ(order.size(), 17u);
	EXPECT_EQ(order.front(), "rompath");
	EXPECT_EQ(order.back(), "<UNADORNED1>");
}

TEST_F(Options, PrioritiesDecideAndValidationComesFirst)
{
	struct { const char *text; int priority; const char *expected; uint32_t count; } steps[] =
	{
		{ "3",  150, "3",  1 },    // over the default
		{ "4",  100, "3",  1 },    // lower: refused silently
		{ "5",  150, "5",  2 },    // equal: overwrites
		{ "6",  200, "6",  3 },    // higher
		{ "0",  0,   "6",  3 },
	};
	// The steps build on one another, with no reset in between. The change count rises when a
	// value is stored, so the two refused steps leave it as it was.
	for (const auto &step : steps)
	{
		options_set_string(opts, "frameskip", step.text, step.priority);
		EXPECT_EQ(value("frameskip"), step.expected) << step.text;
		EXPECT_EQ(options_get_change_count(opts, "fs"), step.count) << step.text;
	}
	EXPECT_TRUE(errors().empty());

	// an INI at a lower priority changes nothing but still reports bad values
	parse_ini("frameskip 2\rfs 12\rspeed fast\r", 100);
	EXPECT_EQ(value("frameskip"), "6");
	// "frameskip 2" is valid and loses to priority 200 without a message, whereas "fs 12" fails
	// the range check before priorities are compared. The text uses the first name of the option
	// even though the line used an alias.
	EXPECT_EQ(errors(), (std::vector<std::string>{
		"Invalid frameskip value (must be between 0 and 10); keeping value of 6\n",
		"Illegal float value for speed; keeping value of 1.0\n" }));

	// The value was stored at 200, so a revert at 150 leaves it alone and one at 200 restores the
	// default. Reverting does not count as a change, and it drops the priority back, which is why
	// a set at priority 1 succeeds afterwards.
	options_revert(opts, 150);
	EXPECT_EQ(value("frameskip"), "6");
	options_revert(opts, 200);
	EXPECT_EQ(value("frameskip"), "0");
	EXPECT_EQ(options_get_change_count(opts, "frameskip"), 3u);
	options_set_string(opts, "frameskip", "1", 1);
	EXPECT_EQ(value("frameskip"), "1");
}

TEST_F(Options, RangesAndTheirMessages)
{
	int imin = 0, imax = 0;
	float fmin = 0, fmax = 0;
	EXPECT_EQ(options_get_range_type(opts, "priority"), OPTION_RANGE_INT);
	options_get_range_int(opts, "priority", &imin, &imax);
	// In "(-15-1)" the first dash is a sign and the second separates the bounds.
	EXPECT_EQ(imin, -15);
	EXPECT_EQ(imax, 1);
	EXPECT_EQ(options_get_range_type(opts, "fsg"), OPTION_RANGE_FLOAT);
	options_get_range_float(opts, "fsg", &fmin, &fmax);
	EXPECT_FLOAT_EQ(fmin, 0.1f);
	EXPECT_FLOAT_EQ(fmax, 3.0f);
	EXPECT_EQ(options_get_range_type(opts, "volume"), OPTION_RANGE_NONE);

	// Both bounds are inclusive, as -15 and 0.01 show. A number is read from the front of the
	// text, so "1x" passes as 1 and is stored as written. 99999999999 does not fit a 32-bit int
	// and must get the range message. The volume option has no range, so "loud" is stored without
	// a check; an empty text is no number for speed.
	struct { const char *name, *text, *expected, *error; } cases[] =
	{
		{ "priority", "-15",    "-15",  nullptr },
		{ "priority", "-16",    "0",    "Invalid priority value (must be between -15 and 1); keeping value of 0\n" },
		{ "priority", "99999999999", "0", "Invalid priority value (must be between -15 and 1); keeping value of 0\n" },
		{ "priority", "1x",     "1x",   nullptr },
		{ "speed",    "100.5",  "1.0",  "Invalid speed value (must be between 0.010000 and 100.000000); keeping value of 1.0\n" },
		{ "speed",    "0.01",   "0.01", nullptr },
		{ "speed",    "",       "1.0",  "Illegal float value for speed; keeping value of 1.0\n" },
		{ "volume",   "loud",   "loud", nullptr },
	};
	for (const auto &test : cases)
	{
		SCOPED_TRACE(test.text);
		// Starts over for each case, so the default is back and the error list can hold just this
		// case's message.
		reset();
		options_set_string(opts, test.name, test.text, 150);
		EXPECT_EQ(value(test.name), test.expected);
		if (test.error)
		{
			EXPECT_EQ(errors(), std::vector<std::string>{ test.error });
		}
		else
		{
			EXPECT_TRUE(errors().empty());
		}
	}
}

// after a fourth ";" the rest of the name text is ignored, a range written
// straight after it too; before it a range still reads
TEST_F(Options, RangeAfterTheFourthSemicolonIsIgnored)
{
	// An option keeps four names. In the first entry the range stands after the fourth semicolon
	// and is lost; in the second, i and its range are both lost. The third has three semicolons,
	// so its range belongs to the fourth name and is read.
	const option_entry table[] =
	{
		{ "a;b;c;d;(1-5)", "0", 0, nullptr },
		{ "e;f;g;h;i(1-5)", "0", 0, nullptr },
		{ "j;k;l;m(1-5)", "0", 0, nullptr },
		{ nullptr }
	};
	reset(table);
	EXPECT_EQ(options_get_range_type(opts, "a"), OPTION_RANGE_NONE);
	EXPECT_EQ(options_get_range_type(opts, "e"), OPTION_RANGE_NONE);
	EXPECT_EQ(options_get_range_type(opts, "m"), OPTION_RANGE_INT);
	// 9 lies outside 1 to 5, so storing it shows that no range is in force, and using d shows that
	// the fourth name works.
	options_set_string(opts, "d", "9", 150);
	EXPECT_EQ(value("a"), "9");
	EXPECT_TRUE(errors().empty());
	// Called for its error message alone, which proves that i never became a name.
	options_get_string(opts, "i");
	EXPECT_EQ(errors(), std::vector<std::string>{ "Unexpected option i queried\n" });
}

/***************************************************************************
    QUERIES
***************************************************************************/

TEST_F(Options, TypedQueries)
{
	options_set_int(opts, "volume", -7, 150);
	EXPECT_EQ(options_get_int(opts, "volume"), -7);
	options_set_float(opts, "speed", 2.5f, 150);
	// The float setter stores text with six decimals, so 2.5 does not come back as "2.5".
	EXPECT_EQ(value("speed"), "2.500000");
	EXPECT_FLOAT_EQ(options_get_float(opts, "speed"), 2.5f);
	options_set_bool(opts, "flipx", 5, 150);
	// A non-zero argument is stored as "1", not as the number passed.
	EXPECT_EQ(value("flipx"), "1");
	EXPECT_EQ(options_get_bool(opts, "flipx"), 1);
	// Checked here so that the list compared below holds nothing but the failed lookups.
	EXPECT_TRUE(errors().empty());

	EXPECT_EQ(options_get_string(opts, "nosuch"), std::string());
	EXPECT_EQ(options_get_int(opts, "nosuch"), 0);
	EXPECT_EQ(options_get_bool(opts, "nosuch"), 0);
	EXPECT_EQ(options_get_float(opts, "nosuch"), 0.0f);
	// A heading's text cannot be used as an option name.
	EXPECT_EQ(options_get_string(opts, "CORE COMMANDS"), std::string());
	options_set_string(opts, "nosuch", "1", 150);
	// One message per call in call order, with wording that depends on the type asked for. The
	// getters return an empty string or zero in these cases.
	EXPECT_EQ(errors(), (std::vector<std::string>{
		"Unexpected option nosuch queried\n",
		"Unexpected integer option nosuch queried\n",
		"Unexpected boolean option nosuch queried\n",
		"Unexpected float option nosuch queried\n",
		"Unexpected option CORE COMMANDS queried\n",
		"Unexpected option nosuch set\n" }));
}

TEST_F(Options, BadStoredTextRevertsAndReportsOnce)
{
	// at priority 0 the default comes back
	parse_ini("volume abc\r", 0);
	// "abc" was accepted when set, since volume has no range; reading it as an integer is what
	// fails. The default's number is returned and its text is put back.
	EXPECT_EQ(options_get_int(opts, "volume"), 0);
	EXPECT_EQ(value("volume"), "0");

	// at a higher priority it stays, and only the first query reports it
	options_set_string(opts, "flipx", "2", 150);
	options_set_string(opts, "playback", "z", 150);
	// "2" is reported as illegal yet still reads as 1, while "x" below reads as 0.
	EXPECT_EQ(options_get_bool(opts, "flipx"), 1);
	EXPECT_EQ(options_get_bool(opts, "flipx"), 1);
	options_set_string(opts, "nodither", "x", 150);
	EXPECT_EQ(options_get_bool(opts, "nodither"), 0);
	EXPECT_EQ(options_get_float(opts, "playback"), 0.0f);
	EXPECT_EQ(options_get_float(opts, "playback"), 0.0f);
	EXPECT_EQ(errors(), (std::vector<std::string>{
		"Illegal integer value for volume; reverting to 0\n",
		"Illegal boolean value for flipx; reverting to 1\n",
		"Illegal boolean value for nodither; reverting to 0\n",
		"Illegal float value for playback; reverting to 0.000000\n" }));

	// a new bad value is reported again
	options_set_string(opts, "playback", "y", 150);
	options_get_float(opts, "playback");
	// Four messages from above plus one for "y"; storing a new text makes the query report again.
	EXPECT_EQ(errors().size(), 5u);
}

/***************************************************************************
    INI FILES
***************************************************************************/

TEST_F(Options, IniReading)
{
	// Longer than the reader's line limit, so the title keeps its default and a warning is given.
	std::string longline = "title " + std::string(5000, 'x') + "\r\n";
	// A "#" starts a comment unless it is inside quotes, with or without a blank before it.
	// "playback" followed by a line end stores an empty value, whereas the final "speed", with
	// nothing after it, is reported as an invalid line.
	std::string text =
		"# comment line\r\n"
		"\r\n"
		"   rompath   \"my roms\"   # trailing comment\r\n"
		"inipath \"a#b\"#cut\r\n"
		"volume -5#no blank before the comment\r\n"
		"bogus 1\r\n"
		+ longline +
		"priority -3\r\n"
		"oldopt 7\r\n"
		"secret 8\r\n"
		"noflipx 1\r\n"
		"playback\r\n"
		"\t# indented comment\r\n"
		"speed";
	// Playback has no default and reads as empty, so without this value the check below could not
	// tell whether the INI line had stored anything.
	options_set_string(opts, "playback", "before", 0);
	parse_ini(text, 50);
	EXPECT_EQ(value("rompath"), "my roms");
	EXPECT_EQ(value("inipath"), "a#b");
	EXPECT_EQ(value("volume"), "-5");
	EXPECT_EQ(value("title"), "A B");
	EXPECT_EQ(value("priority"), "-3");
	EXPECT_EQ(value("oldopt"), "0");
	EXPECT_EQ(value("secret"), "0");
	// The "no" prefix belongs to the command line; in an INI file "noflipx" is an unknown option
	// and flipx stays untouched.
	EXPECT_EQ(value("flipx"), "0");
	EXPECT_EQ(value("playback"), "");
	EXPECT_EQ(value("speed"), "1.0");

	// Bogus, the long title, noflipx and the last speed line. The deprecated and internal options
	// are ignored without a warning.
	ASSERT_EQ(warnings().size(), 4u);
	EXPECT_EQ(warnings()[0], "Warning: unknown option in INI: bogus\n");
	EXPECT_EQ(warnings()[1].rfind("Warning: invalid line in INI: title xxx", 0), 0u);
	// The line has over 5000 characters, so the warning quotes just its beginning.
	EXPECT_LE(warnings()[1].size(), 1023u);
	EXPECT_EQ(warnings()[2], "Warning: unknown option in INI: noflipx\n");
	// No newline at the end, because the message repeats the line as read and the last line has
	// none.
	EXPECT_EQ(warnings()[3], "Warning: invalid line in INI: speed");
	EXPECT_TRUE(errors().empty());
}

TEST_F(Options, IniLineLengthLimit)
{
	// a line of 4095 characters plus its end still loads; a longer one does not
	std::string fits = "title " + std::string(4095 - 6, 'y');
	parse_ini(fits + "\r\nvolume 1\r\n", 50);
	EXPECT_EQ(value("title"), fits.substr(6));
	EXPECT_EQ(value("volume"), "1");
	EXPECT_TRUE(warnings().empty());

	// Priority 60 would beat the 50 used before, so the title is kept because of the line's
	// length, 4206 characters. The whole line is skipped as one: a single warning, and the next
	// line loads normally.
	parse_ini("title " + std::string(4200, 'z') + "\nvolume 2\n", 60);
	EXPECT_EQ(value("title"), fits.substr(6));
	EXPECT_EQ(value("volume"), "2");
	EXPECT_EQ(warnings().size(), 1u);

	// so does a last line of 4095 characters without a line end
	std::string last = "title " + std::string(4095 - 6, 'w');
	parse_ini(last, 70);
	EXPECT_EQ(value("title"), last.substr(6));
}

/***************************************************************************
    OUTPUT
***************************************************************************/

const option_entry output_options[] =
{
	{ nullptr,            nullptr,  OPTION_HEADER,  "PATHS" },
	{ "rompath;rp",       "roms",   0,              "path to ROM sets" },
	{ "title",            "a b",    0,              nullptr },
	{ nullptr,            nullptr,  OPTION_HEADER,  "EMPTY" },
	{ nullptr,            nullptr,  OPTION_HEADER,  "COMMANDS" },
	{ "help;h",           "0",      OPTION_COMMAND, "show help" },
	{ "oldopt",           "0",      OPTION_DEPRECATED, "old" },
	{ "secret",           "0",      OPTION_INTERNAL, "internal" },
	{ nullptr,            nullptr,  OPTION_HEADER,  "MISC" },
	{ "flipx",            "0",      OPTION_BOOLEAN, "flip screen left-right" },
	{ nullptr }
};

TEST_F(Options, IniWriters)
{
	reset(output_options);
	EXPECT_EQ(parse({ "-rp", "my roms" }), 0);

	const std::string line_rompath = "rompath                   \"my roms\"\n";
	const std::string line_title   = "title                     \"a b\"\n";
	const std::string line_flipx   = "flipx                     0\n";

	// The stdio writer prints a heading even when nothing follows it, as for EMPTY and COMMANDS.
	// Commands, deprecated and internal options are left out.
	EXPECT_EQ(write_stdio(opts),
		"\n#\n# PATHS\n#\n" + line_rompath + line_title +
		"\n#\n# EMPTY\n#\n" "\n#\n# COMMANDS\n#\n"
		"\n#\n# MISC\n#\n" + line_flipx);

	// The corefile writer drops headings that have no printed option below them.
	EXPECT_EQ(write_ini(writer_b, opts, nullptr), as_written(
		"\n#\n# PATHS\n#\n" + line_rompath + line_title +
		"\n#\n# MISC\n#\n" + line_flipx));

	// The base holds the defaults, so just the changed rompath and its heading remain. With a null
	// base, the diff writer's output equals the full one.
	options_set *base = make_set(output_options);
	EXPECT_EQ(write_ini(writer_c, opts, base), as_written("\n#\n# PATHS\n#\n" + line_rompath));
	EXPECT_EQ(write_ini(writer_c, opts, nullptr), write_ini(writer_b, opts, nullptr));
	options_free(base);

	// a long value with blanks comes back whole through the INI reader
	std::string longvalue;
	// The value grows to 1993 characters, long but within the 4095 a line may have.
	for (int i = 0; i < 300; i++)
		longvalue += "dir" + std::to_string(i) + " ";
	longvalue += "end";
	options_set_string(opts, "rompath", longvalue.c_str(), 150);
	std::string text = write_ini(writer_b, opts, nullptr);
	// Replaced before reading, so the final check proves that the text came from the file. Equal
	// priorities overwrite, which lets the INI value in at 150.
	options_set_string(opts, "rompath", "other", 150);
	parse_ini(text, 150);
	EXPECT_EQ(value("rompath"), longvalue);
	EXPECT_TRUE(warnings().empty());
}

TEST_F(Options, IniWritersQuoteWhatTheReaderWouldCut)
{
	reset(output_options);
	// value, and how writer A prints it after the padded name
	static const struct { const char *value; const char *written; } cases[] =
	{
		{ "plain",           "plain" },
		{ "",                "" },
		{ "a#b",             "\"a#b\"" },            // a comment would cut it
		{ "#lead",           "\"#lead\"" },
		{ "  lead",          "\"  lead\"" },         // blanks would be trimmed
		{ "trail\t",         "\"trail\t\"" },
		{ "\"quoted\"",      "\"\"quoted\"\"" },      // the reader drops one pair
		{ "in\"side",        "in\"side" },
		{ "a\"#b",           "a\"#b" },              // the quote before "#" keeps it plain
		{ "a \"#b",          "a \"#b" },
		{ "C:\\roms;x y",    "\"C:\\roms;x y\"" },
		{ "tab\tinside",     "tab\tinside" },
	};
	// Wrapping goes wrong when a quote comes before the "#": around a"#b, the inner quote would
	// close the opening one and leave "#b" as a comment, so such values stay plain. Blanks at
	// either end or a space inside ask for quotes, but a tab in the middle does not.
	for (const auto &c : cases)
	{
		// the setter drops one pair of quotes, so every value can be stored
		options_set_string(opts, "title", ("\"" + std::string(c.value) + "\"").c_str(), 150);
		// If the setter stored something else, the checks below would test the wrong value, so the
		// test stops here.
		ASSERT_EQ(value("title"), c.value);
		std::string listing = write_stdio(opts);
		std::string line = "title                     " + std::string(c.written) + "\n";
		EXPECT_NE(listing.find(line), std::string::npos) << c.value << "\n" << listing;

		// Both writers' output reads back unchanged.
		std::string text = write_ini(writer_b, opts, nullptr);
		// A different value goes in before each read, so a line the reader lost would show up as
		// "other".
		options_set_string(opts, "title", "other", 150);
		parse_ini(text, 150);
		EXPECT_EQ(value("title"), c.value) << "writer B: " << c.value;
		options_set_string(opts, "title", "other", 150);
		// This listing has plain LF ends and no byte-order mark, so the reader is tried on both
		// forms.
		parse_ini(listing, 150);
		EXPECT_EQ(value("title"), c.value) << "writer A: " << c.value;
	}
	EXPECT_TRUE(warnings().empty());
}

TEST_F(Options, HelpText)
{
	reset(output_options);
	options_output_help(opts, capture_help);
	// The title has no description and is left out, as are the deprecated and internal options,
	// while commands are listed here. Headings appear even with nothing below them.
	EXPECT_EQ(g_help, (std::vector<std::string>{
		"\n#\n# PATHS\n#\n",
		"-rompath             path to ROM sets\n",
		"\n#\n# EMPTY\n#\n",
		"\n#\n# COMMANDS\n#\n",
		"-help                show help\n",
		"\n#\n# MISC\n#\n",
		"-flipx               flip screen left-right\n" }));

	// names as wide as the column, or wider, keep a space before their text
	static const option_entry wide_options[] = {
		{ "nineteen_characters", "0", OPTION_BOOLEAN, "fits" },
		{ "twenty_characters_xy", "0", OPTION_BOOLEAN, "at the column" },
		{ "disable_hiscore_patch", "0", OPTION_BOOLEAN, "past the column" },
		{ nullptr }
	};
	// Also empties g_help, so the next list holds the wide names alone.
	reset(wide_options);
	options_output_help(opts, capture_help);
	// The dash counts towards the width: with 19 characters after it, one blank remains before the
	// text column. Longer names push their text to the right.
	EXPECT_EQ(g_help, (std::vector<std::string>{
		"-nineteen_characters fits\n",
		"-twenty_characters_xy at the column\n",
		"-disable_hiscore_patch past the column\n" }));
}

/***************************************************************************
    WHOLE SETS
***************************************************************************/

TEST_F(Options, CopyAndEqual)
{
	options_set *other = make_set(test_options);
	EXPECT_EQ(options_equal(opts, other), 1);

	options_set_string(other, "rompath", "x", 150);
	options_set_string(other, "frameskip", "4", 100);
	EXPECT_EQ(options_equal(opts, other), 0);
	// The first argument is the destination; priorities travel along with the values.
	EXPECT_EQ(options_copy(opts, other), 1);
	EXPECT_EQ(options_equal(opts, other), 1);
	EXPECT_EQ(value("rompath"), "x");

	// copied priorities hold against lower ones
	options_set_string(opts, "frameskip", "5", 99);
	// 99 is below the copied 100. Had the priority stayed at that of the default, the "5" would
	// have been accepted.
	EXPECT_EQ(value("frameskip"), "4");

	// an option only one set has counts as empty in the other
	const option_entry extra[] = { { "extra", "", 0, nullptr }, { nullptr } };
	options_add_entries(other, extra);
	// The options of the first set are looked up in the second, where "extra" is unknown. That
	// lookup yields an empty text, equal to the empty default, and records the error checked next.
	EXPECT_EQ(options_equal(other, opts), 1);
	EXPECT_EQ(errors(), std::vector<std::string>{ "Unexpected option extra queried\n" });
	options_set_string(other, "extra", "v", 150);
	EXPECT_EQ(options_equal(other, opts), 0);
	// The fixture frees opts alone, so the second set must be freed here.
	options_free(other);
}

TEST_F(Options, DefaultValuesAndHeadersAreNotNames)
{
	// The "no" form finds the boolean but does not invert the text: "1" becomes the default of
	// flipx itself.
	EXPECT_EQ(options_set_default_value(opts, "noflipx", "1"), 1);
	EXPECT_EQ(value("flipx"), "1");
	EXPECT_EQ(options_set_default_value(opts, "noplayback", "a"), 0);
	options_set_string(opts, "flipx", "0", 150);
	options_revert(opts, 150);
	// The revert goes back to the new default, not to the "0" in the table.
	EXPECT_EQ(value("flipx"), "1");

	// The parser does not match heading texts either, so this ends as an unknown option.
	EXPECT_EQ(parse({ "-CORE COMMANDS" }), 1);
}

} // namespace
