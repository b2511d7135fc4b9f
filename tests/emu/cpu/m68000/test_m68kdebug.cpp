// The 68000 family in the debugger's register view: the status rows carry
// the flags text, the rows the state table's registers of the variant.
#include "viewtest.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/debug/dvregs.h"

#include <string>

using namespace viewtest;

namespace {

int32_t step_one(cpu_test &t)
{
	t.context<m68k_state>()->pending_reset_cycles = 0;
	return t.execute(1);
}

const cpu_test_core m68000_core = { m68000_get_info, 8000000, 24, 16, 0, nullptr, 0x1000, {}, ASM_M68000, step_one };

class m68k_view : public view_fixture
{
};

TEST_F(m68k_view, FlagsRowShowsTheStatusRegister)
{
	start_views({ 0x70, 0x00 }, m68000_core);   // moveq #0,d0
	step();
	debug_view *view = create(DVT_REGISTERS, 30, 40);
	ASSERT_NE(nullptr, view);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_NE(row_text(view, 4).find(" flags  ..S..III.....Z.. "), std::string::npos) << row_text(view, 4);
	std::string all;
	for (int32_t r = 0; r < rows; r++)
		all += row_text(view, r) + "\n";
	EXPECT_NE(all.find(" SR  2704"), std::string::npos) << all;
	EXPECT_NE(all.find(" ISP  "), std::string::npos) << all;
	EXPECT_EQ(all.find(" MSP  "), std::string::npos) << "the 68000 has no MSP";
}

} // anonymous namespace
