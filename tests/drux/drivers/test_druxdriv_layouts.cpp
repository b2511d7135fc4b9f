// The default layouts of the records whose configuration names one: the
// machines with two screens offer a view of both, the LCD machines their
// screen with square pixels.
#include "sweep.h"

#include "emu/render.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(DefaultLayouts, TwoScreenAndLcdViews)
{
	const struct
	{
		const char *record, *view;
		uint32_t screens;   // the view's screen mask
	} cases[] = {
		{ "comx35p", "Dual Side-by-Side", 0x3 }, { "comx35n", "Dual Over-Under", 0x3 },
		{ "coco3", "Dual Side-by-Side", 0x3 },   { "coco3p", "Dual Side-by-Side", 0x3 },
		{ "bw2", "LCD with square pixels", 0x1 }, { "ti89", "LCD with square pixels", 0x1 },
		{ "ti92", "LCD with square pixels", 0x1 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.record);
		const game_driver *driver = driver_find_by_name(c.record);
		ASSERT_NE(driver, nullptr);
		temp_dir media("layouts");
		sweep_running run = sweep_boot_running(driver, sweep_slots(driver), media, 1);
		ASSERT_NE(run.machine, nullptr) << run.ended;
		render_target *target = render_target_alloc(*run.machine, nullptr, 0);
		ASSERT_NE(target, nullptr);
		int found = -1;
		for (int index = 0; render_target_get_view_name(target, index) != nullptr; index++)
			if (std::string(render_target_get_view_name(target, index)) == c.view)
				found = index;
		EXPECT_GE(found, 0) << "view " << c.view;
		if (found >= 0)
		{
			EXPECT_EQ(render_target_get_view_screens(target, found), c.screens);
		}
		render_target_free(target);
	}
}

} // namespace
