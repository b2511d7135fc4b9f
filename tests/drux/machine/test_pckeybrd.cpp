// The PC keyboard: keys of the main block, keypad, function and E0 groups
// give their make and break codes in each scan-code set.
#include "drux/machine/pckeybrd.h"
#include "emu/validity.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MCONFIG_START(pckb_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
MCONFIG_END

void pckb_init(running_machine *machine) { pc_keyboard_init(machine, 1); }

const game_driver pckb_driver = { "src/drux/drivers/testsys", "0", "pckb", "PC keyboard", "2024", "Test",
	                              pckb_config, INPUT_PORTS_NAME(pc_keyboard), pckb_init, nullptr, nullptr,
	                              GAME_NO_SOUND };

// Empties the keyboard's queue in order; a negative read means nothing is left. The read takes no
// machine, so codes left behind would show up in the next comparison.
std::vector<int> drain()
{
	std::vector<int> codes;
	for (int c = pc_keyboard_read(); c >= 0; c = pc_keyboard_read())
		codes.push_back(c);
	return codes;
}

// One key in one scan-code set, with the full byte sequences expected on press and on release.
struct key_case
{
	input_item_id key;
	int set;
	std::vector<int> make, brk;
};

TEST(PcKeyboard, MakeAndBreakCodesInEachSet)
{
	sys_machine m{ &pckb_driver, sys_setup{} };
	// In set 1 a break is the make code with bit 7 set (0x1e gives 0x9e); sets 2 and 3 put 0xf0
	// before the code, after any 0xe0. Print Screen wraps its code in a second pair that is
	// released in reverse order. Pause in set 1 carries its own break codes in the make sequence,
	// so its release sends nothing.
	const key_case cases[] = {
		{ ITEM_ID_A, 1, { 0x1e }, { 0x9e } },
		{ ITEM_ID_UP, 1, { 0xe0, 0x48 }, { 0xe0, 0xc8 } },
		{ ITEM_ID_UP, 2, { 0xe0, 0x75 }, { 0xe0, 0xf0, 0x75 } },
		{ ITEM_ID_UP, 3, { 0x63 }, { 0xf0, 0x63 } },
		{ ITEM_ID_DEL, 1, { 0xe0, 0x53 }, { 0xe0, 0xd3 } },
		{ ITEM_ID_7_PAD, 1, { 0x47 }, { 0xc7 } },
		{ ITEM_ID_7_PAD, 2, { 0x6c }, { 0xf0, 0x6c } },
		{ ITEM_ID_7_PAD, 3, { 0x6c }, { 0xf0, 0x6c } },
		{ ITEM_ID_ASTERISK, 3, { 0x7e }, { 0xf0, 0x7e } },
		{ ITEM_ID_MINUS_PAD, 3, { 0x84 }, { 0xf0, 0x84 } },
		{ ITEM_ID_ENTER_PAD, 1, { 0xe0, 0x1c }, { 0xe0, 0x9c } },
		{ ITEM_ID_ENTER_PAD, 3, { 0x79 }, { 0xf0, 0x79 } },
		{ ITEM_ID_RCONTROL, 2, { 0xe0, 0x14 }, { 0xe0, 0xf0, 0x14 } },
		{ ITEM_ID_F11, 1, { 0x57 }, { 0xd7 } },
		{ ITEM_ID_F12, 2, { 0x07 }, { 0xf0, 0x07 } },
		{ ITEM_ID_F12, 3, { 0x5e }, { 0xf0, 0x5e } },
		{ ITEM_ID_BACKSLASH2, 1, { 0x56 }, { 0xd6 } },
		{ ITEM_ID_PRTSCR, 1, { 0xe0, 0x2a, 0xe0, 0x37 }, { 0xe0, 0xb7, 0xe0, 0xaa } },
		{ ITEM_ID_PAUSE, 1, { 0xe1, 0x1d, 0x45, 0xe1, 0x9d, 0xc5 }, {} },
		{ ITEM_ID_PAUSE, 3, { 0x62 }, { 0xf0, 0x62 } },
	};
	for (const key_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " set " << c.set);
		pc_keyboard_set_scan_code_set(c.set);
		// Starts each row from an empty queue, whatever came before.
		drain();
		m.press(c.key);
		// The frame lets the key change reach the input ports; the scan after it compares them
		// with the keys it holds as down and queues the codes.
		m.run_frames(1);
		pc_keyboard_polling(m);
		EXPECT_EQ(drain(), c.make);
		// The release also leaves no key held for the next row, as all rows share one machine.
		m.press(c.key, false);
		m.run_frames(1);
		pc_keyboard_polling(m);
		EXPECT_EQ(drain(), c.brk);
	}
}

TEST(PcKeyboard, RecordValidates)
{
	// The list ends at the null entry.
	const game_driver *const list[] = { &pckb_driver, nullptr };
	EXPECT_EQ(validity_check_driver_list(list, nullptr), 0);
}

} // namespace

// A reset forgets the queue and the keys held (a key still down is sent
// again at the next scan) and answers AA; a machine with no key ports
// scans a keyboard without keys.
TEST(PcKeyboard, ResetAnswersSelfTestAndForgetsKeys)
{
	sys_machine m{ &pckb_driver, sys_setup{} };
	m.press(ITEM_ID_A);
	m.run_frames(1);
	pc_keyboard_polling(m);
	// Together with the scan of A, this gives the reset earlier activity to discard; only the 0xaa
	// answer may remain.
	pc_keyboard_write(0xee);
	pc_keyboard_reset();
	EXPECT_EQ(drain(), std::vector<int>{ 0xaa });
	// A was never released, so with the held keys forgotten this scan sees it as a new press.
	pc_keyboard_polling(m);
	EXPECT_EQ(drain(), std::vector<int>{ 0x1e });

	// The null in place of the input ports is the only real difference from the driver above; the
	// same init function runs.
	const game_driver keyless = { "src/drux/drivers/testsys", "0", "pckbnone", "PC keyboard", "2024", "Test",
		                          pckb_config, nullptr, pckb_init, nullptr, nullptr, GAME_NO_SOUND };
	sys_machine bare{ &keyless, sys_setup{} };
	bare.run_frames(1);
	pc_keyboard_polling(bare);
	// -1 is the empty-queue result that also ends the loop in drain.
	EXPECT_EQ(pc_keyboard_read(), -1);
}
