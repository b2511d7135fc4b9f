// test_dvregs.cpp - the registers view: the row layout from the register
// texts, and the changed attribute after a step.
#include "viewtest.h"

#include "emu/cpuintrf.h"
#include "emu/debug/dvregs.h"

#include <cstring>

using namespace viewtest;

namespace {

// The test CPU without a state table, offering these register texts.
void texts_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	static const char *const texts[] = { nullptr, "AB:12CD", " XY :  !0042 ", "", "~hidden", "Q", "SR:--" };
	if (state == CPUINFO_PTR_STATE_TABLE)
	{
		info->p = nullptr;
		return;
	}
	if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + 0xff)
	{
		const uint32_t index = state - CPUINFO_STR_REGISTER;
		const char *text = index < sizeof(texts) / sizeof(texts[0]) && texts[index] != nullptr ? texts[index] : "";
		std::strcpy(info->s, text);
		return;
	}
	testcpu_get_info(device, running, state, info);
}

const cpu_test_core texts_core = { texts_get_info, 1000000, 8, 8, 0, nullptr, 0, {}, ASM_Z80 };

class dvregs_test : public view_fixture
{
protected:
	// The visible row whose name (the text before the divider) is name, or -1.
	int row_named(debug_view *view, const std::string &name)
	{
		int32_t cols, rows;
		debug_view_visible_extent(view, &cols, &rows);
		for (int32_t r = 0; r < rows; r++)
		{
			const std::string text = row_text(view, r);
			const size_t start = text.find_first_not_of(' ');
			if (start != std::string::npos && text.compare(start, name.size() + 1, name + " ") == 0 && start < 8)
				return r;
		}
		return -1;
	}
};

TEST_F(dvregs_test, RowsFromTheRegisterTexts)
{
	start_views({}, texts_core);
	debug_view *view = create(DVT_REGISTERS, 22, 10);
	ASSERT_NE(nullptr, view);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(6 + 4, rows);   // five status rows, the divider, AB, XY, Q and SR
	EXPECT_GOLDEN("regs_texts.txt", dump(view));
	// divider 8: names end at column 6, values start at column 9
	const std::string ab = row_text(view, 6);
	EXPECT_EQ("     AB  12CD ", ab.substr(0, 14));
	EXPECT_EQ(DCA_ANCILLARY, attrib_at(view, 7, 6));
	EXPECT_EQ(DCA_NORMAL, attrib_at(view, 8, 6));
	EXPECT_EQ(0, regs_view_source_index(view));
}

TEST_F(dvregs_test, StatusRowsAreBlankWithoutAScreen)
{
	start_views({}, texts_core);
	debug_view *view = create(DVT_REGISTERS, 22, 6);
	EXPECT_EQ(" cycles  0", row_text(view, 0).substr(0, 10));
	for (int r = 1; r <= 3; r++)
		EXPECT_EQ(std::string(22, ' ').substr(0, 10), row_text(view, r).substr(0, 10)) << r;
	EXPECT_EQ("  flags  -- ", row_text(view, 4).substr(0, 12));
	EXPECT_EQ(std::string(10, '-'), row_text(view, 5).substr(0, 10));
}

TEST_F(dvregs_test, StepMarksChangedRegistersAndScrollingKeepsTheMarks)
{
	start_views({ 0x3e, 0x05, 0x47, 0x00 });   // ld a,5 ; ld b,a ; nop
	debug_view *view = create(DVT_REGISTERS, 24, 30);
	std::vector<std::string> changed_after_step, changed_after_scroll;
	auto changed_names = [&](debug_view *v) {
		std::vector<std::string> names;
		for (const char *name : { "PC", "AF", "BC", "DE", "HL", "SP", "IX" })
		{
			const int r = row_named(v, name);
			if (r >= 0 && (attrib_at(v, 0, r) & DCA_CHANGED))
				names.push_back(name);
		}
		return names;
	};
	script({ [&] {
		        EXPECT_TRUE(changed_names(view).empty());
		        debug_cpu_step(machine, 1);
	        },
	         [&] {
		         changed_after_step = changed_names(view);
		         debug_view_scroll_to(view, 0, 2);
		         changed_after_scroll = changed_names(view);
		         debug_cpu_run_to(machine, ~offs_t(0));
	         } });
	execute(30);
	EXPECT_EQ((std::vector<std::string>{ "PC", "AF" }), changed_after_step);
	EXPECT_EQ(changed_after_step, changed_after_scroll);
}

} // namespace
