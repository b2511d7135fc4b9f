// The Belvin MC on a Z80 program of ours (tests/support/gdr2rom.h,
// assembled with pasmo): the screen from FC00 and the key rows selected
// through PIO port A, as the program reads them through port B.
#include "gdr2rom.h"
#include "systest.h"

#include <gtest/gtest.h>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

sys_setup belvinmc_setup()
{
	sys_setup how;
	how.roms = { { "io-mon.bmc", sys_assemble(ASM_Z80, gdr2rom::belvinmc_source()) },
		         { "chargen.bmc", gdr2rom::font(0x800, false) } };
	return how;
}

TEST(BelvinmcScreen, CodeAtFC00IsTheTopLeftCell)
{
	sys_machine m("belvinmc", belvinmc_setup());
	m.run_frames(3);
	const sys_picture want =
	    sys_computed_picture(512, 128, [](int x, int y) { return x < 8 && y < 8 ? WHITE : BLACK; });
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
}

// Port A bits 1-3 select the row; its keys read low on port B.
TEST(BelvinmcKeyboard, PortASelectsTheRowPortBReads)
{
	sys_machine m("belvinmc", belvinmc_setup());
	const struct { uint8_t select; input_item_id key; uint8_t row; } cases[] = {
		{ 0x0e, ITEM_ID_ENTER, 0xff },   // row 7: no keys
		{ 0x02, ITEM_ID_ENTER, 0xef },   // row 1 bit 4
		{ 0xf3, ITEM_ID_ENTER, 0xef },   // only bits 1-3 count
		{ 0x00, ITEM_ID_ENTER, 0xff },   // row 0
		{ 0x0a, ITEM_ID_A, 0xdf },       // row 5 bit 5
		{ 0x0a, ITEM_ID_ENTER, 0xff },
	};
	for (const auto &c : cases)
	{
		m.release_all();
		m.press(c.key);
		memory_write_byte_8le(m.program(), 0x1000, c.select);
		m.run_frames(2);
		EXPECT_EQ(c.row, memory_read_byte_8le(m.program(), 0x1001)) << std::hex << int(c.select);
	}
}

} // namespace
