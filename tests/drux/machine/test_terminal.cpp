// The generic terminal: characters, control codes, scrolling and the picture.
#include "video/displaytest.h"
#include "video/goldenpens.h"

#include "drux/machine/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Prints strings into a terminal and checks the outcome in two ways: by reading back the character
// cells and the cursor, and by drawing the screen into a bitmap that is compared with a golden
// picture. The keyboard callback is empty because the tests only use the output side.
void keyboard_w(running_device *, uint32_t, uint8_t) {}
const terminal_interface term_intf = { DEVCB_HANDLER(keyboard_w) };

MCONFIG_START(terminal_tokens)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, term_intf)
MCONFIG_END

void print(running_device *term, const std::string &text)
{
	for (char c : text)
		terminal_write(term, 0, uint8_t(c));
}

// Trailing blanks are dropped, so a cleared row compares equal to an empty string.
std::string row_text(running_device *term, int row)
{
	std::string s;
	for (int x = 0; x < TERMINAL_COLUMNS; x++)
		s += char(terminal_char_at(term, x, row));
	while (!s.empty() && s.back() == ' ')
		s.pop_back();
	return s;
}

TEST(Terminal, ControlCodesAndScrolling)
{
	display_machine m(terminal_tokens);
	running_device *term = m.device(TERMINAL_TAG);
	// The backspace puts X over the c, and the tab moves from column 3 to column 8. The final 0x07
	// neither prints nor moves the cursor, which stays at column 6.
	print(term, "abc\bX\tT\r\nline 2\x07");
	EXPECT_EQ(row_text(term, 0), "abX     T");
	EXPECT_EQ(row_text(term, 1), "line 2");
	int x, y;
	terminal_get_cursor(term, &x, &y);
	EXPECT_EQ(x, 6);
	EXPECT_EQ(y, 1);
	// 80 characters wrap to the next line
	print(term, "\r\n" + std::string(80, '=') + "+");
	EXPECT_EQ(row_text(term, 2), std::string(80, '='));
	EXPECT_EQ(row_text(term, 3), "+");
	// past the last row the screen scrolls
	for (int n = 4; n <= 30; n++)
		print(term, "\r\nrow " + std::to_string(n));
	// Row 30 lands on screen row 23 after seven scrolls, which leaves row 7 at the top.
	EXPECT_EQ(row_text(term, 23), "row 30");
	EXPECT_EQ(row_text(term, 0), "row 7");
	print(term, "\x0c");
	EXPECT_EQ(row_text(term, 23), "");
	terminal_get_cursor(term, &x, &y);
	EXPECT_EQ(x + y, 0);
}

TEST(Terminal, ShowsTextAndScrollsAsTheGoldenPicture)
{
	display_machine m(terminal_tokens);
	running_device *term = m.device(TERMINAL_TAG);
	for (int n = 0; n < 26; n++)
		print(term, "Line " + std::to_string(n) + ": The quick brown fox jumps over the lazy dog 0123456789 !?\r\n");
	print(term, "READY>");
	auto bitmap = m.blank(800, 240);
	const rectangle all = { 0, 799, 0, 239 };
	terminal_video_update(m.device(TERMINAL_SCREEN_TAG), bitmap.get(), &all);
	expect_golden_pens(bitmap.get(), "terminal");
}

} // namespace
