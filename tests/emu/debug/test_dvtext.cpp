// test_dvtext.cpp - the console and log views: following the end of the
// text, holding a scrolled position until its line leaves the ring.
#include "viewtest.h"

#include <cstdio>

using namespace viewtest;

namespace {

class dvtext_test : public view_fixture
{
protected:
	void log_lines(int first, int count)
	{
		for (int i = first; i < first + count; i++)
		{
			char line[32];
			std::snprintf(line, sizeof(line), "line %d\n", i);
			debug_console_log_line(machine, line);
		}
	}
};

TEST_F(dvtext_test, FewLinesShowFromTheTopAtEightyColumnsAtLeast)
{
	start_views();
	debug_view *view = create(DVT_LOG, 12, 5);
	debug_console_log_line(machine, "first\n");
	debug_console_log_line(machine, "a line longer than twelve\n");
	int32_t cols, rows, col, row;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(80, cols);
	EXPECT_EQ(3, rows);   // the current, empty line counts
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0, row);
	EXPECT_GOLDEN("text_few_lines.txt", dump(view));

	debug_view_scroll_to(view, 6, 0);   // past the end of "first": blank
	EXPECT_EQ(std::string(12, ' '), row_text(view, 0));
	EXPECT_EQ(" longer than", row_text(view, 1));
}

TEST_F(dvtext_test, FollowsTheEndThenHoldsAScrolledLineUntilItIsDropped)
{
	start_views();
	debug_view *view = create(DVT_LOG, 40, 10);
	log_lines(0, 99);
	int32_t cols, rows, col, row;
	debug_view_flush_update(view, &cols, &rows);
	ASSERT_EQ(100, rows);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(90, row);
	EXPECT_EQ("line 98", row_text(view, 8).substr(0, 7));

	debug_view_scroll_to(view, 0, 20);
	log_lines(99, 50);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(20, row);
	EXPECT_EQ("line 20 ", row_text(view, 0).substr(0, 8));

	// the ring drops its oldest lines: once line 20 is gone the view follows the end again
	const int held = 60000;   // more lines than the ring holds
	log_lines(149, held);
	debug_view_flush_update(view, &cols, &rows);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(rows - 10, row);
	char last[32];
	std::snprintf(last, sizeof(last), "line %d", 149 + held - 1);
	EXPECT_EQ(last, row_text(view, 8).substr(0, std::string(last).size()));

	// scrolling back to the end follows it again
	debug_view_scroll_to(view, 0, 5);
	debug_view_scroll_to(view, 0, rows - 10);
	log_lines(0, 3);
	debug_view_flush_update(view, &cols, &rows);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(rows - 10, row);
}

TEST_F(dvtext_test, ConsoleViewShowsCommandOutput)
{
	start_views();
	debug_view *view = create(DVT_CONSOLE, 30, 3);
	debug_console_printf(machine, "hello\n");
	EXPECT_TRUE(view->osd_update_pending);
	bool shown = false;
	for (int r = 0; r < 3; r++)
		shown |= row_text(view, r).substr(0, 6) == "hello ";
	EXPECT_TRUE(shown);
}

} // namespace
