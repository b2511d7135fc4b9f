// Ticks, sleeping, clipboard, debugger break and code-page characters.
#include "osd/osdcore.h"
#include "osd/windows/winmisc.h"

#include <gtest/gtest.h>

TEST(WinTicks, RateAndMonotonic)
{
	osd_ticks_t first = osd_ticks_now();
	EXPECT_EQ(1000000000u, osd_ticks_rate());
	osd_ticks_t prev = first;
	for (int i = 0; i < 1000; i++)
	{
		osd_ticks_t now = osd_ticks_now();
		ASSERT_GE(now, prev);
		prev = now;
	}
}

TEST(WinTicks, ShortSleepsReturnAtOnce)
{
	osd_ticks_now();
	osd_ticks_t rate = osd_ticks_rate();
	// clang-format off
	struct { osd_ticks_t duration; osd_ticks_t most; } cases[] = {
		{ 0, rate / 2000 },
		{ rate / 1000, rate / 2000 },            // 1 ms: nothing
		{ rate / 500 - 1, rate / 2000 },         // just under 2 ms
		{ rate / 1000 * 3, rate / 1000 * 50 },   // 3 ms: sleeps about 1 ms
	};
	// clang-format on
	for (auto &c : cases)
	{
		osd_ticks_t start = osd_ticks_now();
		osd_sleep(c.duration);
		EXPECT_LT(osd_ticks_now() - start, c.most) << c.duration;
	}
}

TEST(WinMisc, CharToCodepoint)
{
	uint32_t cp = 99;
	EXPECT_EQ(1, osd_char_to_codepoint(&cp, "A", 1));
	EXPECT_EQ(uint32_t('A'), cp);
	EXPECT_EQ(1, osd_char_to_codepoint(&cp, "\x80xyz", 4));
	EXPECT_EQ(0x20acu, cp);
	EXPECT_EQ(1, osd_char_to_codepoint(&cp, "\xe9", 1));
	EXPECT_EQ(0xe9u, cp);
	EXPECT_EQ(1, osd_char_to_codepoint(&cp, "\x81", 1));    // undefined in the code page
	EXPECT_EQ(0u, cp);
	cp = 99;
	EXPECT_EQ(0, osd_char_to_codepoint(&cp, "A", 0));
	EXPECT_EQ(0u, cp);
}

TEST(WinMisc, HeadlessServices)
{
	// Without SDL video there is no clipboard; without a debugger, no break.
	EXPECT_EQ(nullptr, osd_get_clipboard_text());
	osd_debugger_break("not attached");
	EXPECT_EQ(0, win_is_gui_application());
}
