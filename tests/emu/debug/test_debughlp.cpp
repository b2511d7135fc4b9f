// The help topics: exact names, unique prefixes, ambiguous requests listed in
// table order, the main help for anything else, and long requests.
#include "emu/debug/debughlp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string topic_of(const char *tag)
{
	const std::string text = debug_help_lookup(tag);
	// the first line with text: a topic's syntax, or a group's title
	const size_t start = text.find_first_not_of('\n');
	return text.substr(start, text.find('\n', start) - start);
}

TEST(debughlp, RequestsFindTheirTopics)
{
	const std::string main_help = debug_help_lookup("");
	EXPECT_EQ(0u, main_help.find("\nVOXA Debugger Help\n  help [<topic>] -- get help on a particular topic\n\nTopics:\n"
	                             "  General\n  Memory\n  Execution\n  Breakpoints\n  Watchpoints\n  Expressions\n"
	                             "  Comments\n  Cheats\n"));

	// clang-format off
	const struct { const char *tag; const char *first_line; } cases[] = {
		{ "go", "  g[o] [<address>]" },
		{ "bpd", "  bpdisable [<bpnum>]" },
		{ "Memory", "Memory commands" },
		{ "cheatnext", "  cheatnext <condition>[,<comparisonvalue>]" },
		{ "cheatnextf", "  cheatnextf <condition>[,<comparisonvalue>]" },
		{ "trace", "  trace {<filename>|OFF}[,<cpu>[,<action>]]" },
		{ "traceo", "  traceover {<filename>|OFF}[,<cpu>[,<action>]]" },
		{ "exe", "Execution commands" },
		{ "expr", "Expressions" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.tag);
		EXPECT_EQ(c.first_line, topic_of(c.tag));
	}

	EXPECT_EQ(main_help, debug_help_lookup("xyz"));
	EXPECT_EQ(main_help, debug_help_lookup("gox"));
	// a request longer than any working buffer is compared whole
	EXPECT_EQ(main_help, debug_help_lookup(("go" + std::string(300, 'x')).c_str()));
}

TEST(debughlp, AmbiguousRequestsListTheCandidates)
{
	EXPECT_STREQ("Ambiguous help request, did you mean:\n"
	             "  help general?\n  help go?\n  help gvblank?\n  help gint?\n  help gtime?\n",
	             debug_help_lookup("g"));
	EXPECT_STREQ("Ambiguous help request, did you mean:\n  help cheatnext?\n  help cheatnextf?\n",
	             debug_help_lookup("CHEATN"));
	EXPECT_STREQ("Ambiguous help request, did you mean:\n  help wpset?\n  help wpclear?\n  help wpdisable?\n"
	             "  help wpenable?\n  help wplist?\n",
	             debug_help_lookup("wp"));
}

} // namespace
