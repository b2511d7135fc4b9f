// The Amiga keyboard on a machine of its own (a screen and CIA-A): the codes
// that host keys send through the CIA's serial port, their order and pace,
// and the NMI key.
#include "drux/drivers/amiga.h"
#include "emu/machine/mos6526.h"
#include "emu/validity.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

namespace {

// One entry is added per raised interrupt by cia_irq, so a test can check both the order of the
// bytes and the gaps between them.
struct byte_seen
{
	int    value;
	double when;   // seconds
};
std::vector<byte_seen> seen;
int nmis;

void cia_irq(running_device *cia, int state)
{
	if (!state)
		return;
	seen.push_back({ mos6526_r(cia, 12), attotime_to_double(timer_current_time(cia->machine)) });
	// Reading the 6526's interrupt register acknowledges the interrupt and lets the line drop.
	// Without it the line would stay up and the next byte would bring no new call with state set.
	mos6526_r(cia, 13);
}

void count_nmi(running_machine *) { nmis++; }

const amiga_board_interface with_nmi = { 0x7fffe, nullptr, nullptr, nullptr, nullptr, nullptr,
	                                     nullptr, nullptr, nullptr, count_nmi, 0 };
// Differs from with_nmi only in its null NMI handler, so the NMI key has nothing to call on this
// board.
const amiga_board_interface without_nmi = { 0x7fffe, nullptr, nullptr, nullptr, nullptr, nullptr,
	                                        nullptr, nullptr, nullptr, nullptr, 0 };

const mos6526_interface cia_intf = { 0, DEVCB_LINE(cia_irq), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(kbd_config)
	MCONFIG_DRIVER_DATA(amiga_state::alloc)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_DEVICE_ADD("cia_0", MOS6526, 709379)
	MCONFIG_DEVICE_CONFIG(cia_intf)
MCONFIG_END

void kbd_init(running_machine *machine)
{
	amiga_get_state(machine)->intf = &with_nmi;
	amiga_keyboard_init(machine);
}

const game_driver kbd_driver = { "src/drux/drivers/testsys", "0", "amigakbd", "Amiga keyboard", "2024", "Test",
	                             kbd_config, INPUT_PORTS_NAME(amiga_keyboard), kbd_init, nullptr, nullptr, GAME_NO_SOUND };

struct amigakbd_fixture : ::testing::Test
{
	sys_machine m{ &kbd_driver, sys_setup{} };
	running_device *cia = machine_find_device(m, "cia_0");
	amigakbd_fixture()
	{
		// The log and the NMI count are globals shared by all tests, so each fixture starts them
		// afresh once its machine is built.
		seen.clear();
		nmis = 0;
		// Bit 7 of the value means set these mask bits, and bit 3 is the serial port.
		mos6526_w(cia, 13, 0x88);   // the serial interrupt
	}
	std::vector<int> bytes() const
	{
		std::vector<int> values;
		for (const byte_seen &b : seen)
			values.push_back(b.value);
		return values;
	}
};

TEST_F(amigakbd_fixture, PressAndReleaseOfA)
{
	m.run_frames(2);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	// The byte is the inverse of the code shifted left with the release flag in bit 0. A has code
	// 32: pressed, 0x40 inverts to 0xbf; released, 0x41 inverts to 0xbe.
	EXPECT_EQ(bytes(), std::vector<int>{ 0xbf });
	m.press(ITEM_ID_A, false);
	m.run_frames(3);
	EXPECT_EQ(bytes(), (std::vector<int>{ 0xbf, 0xbe }));
}

TEST_F(amigakbd_fixture, KeysOfOneUpdateGoInAscendingCodeOrderAQuarterFrameApart)
{
	m.run_frames(2);
	for (input_item_id key : { ITEM_ID_Z, ITEM_ID_S, ITEM_ID_1, ITEM_ID_A })
		m.press(key);
	m.run_frames(4);
	// codes 1, 32, 33, 49
	EXPECT_EQ(bytes(), (std::vector<int>{ 0xfd, 0xbf, 0xbd, 0x9d }));
	ASSERT_EQ(seen.size(), 4u);
	// A frame at 50 Hz lasts 20 ms, so a quarter of it is 5 ms.
	for (size_t i = 1; i < seen.size(); i++)
		EXPECT_NEAR(seen[i].when - seen[i - 1].when, 0.005, 1e-9) << i;

	// a release and a press in the same update: ascending too
	seen.clear();
	// A is released before 2 is pressed, yet code 2 (0xfb) must be sent ahead of the release of
	// code 32 (0xbe).
	m.press(ITEM_ID_A, false);
	m.press(ITEM_ID_2);
	m.run_frames(2);
	EXPECT_EQ(bytes(), (std::vector<int>{ 0xfb, 0xbe }));
}

TEST_F(amigakbd_fixture, TheNmiKeyQueuesNothingOnPressAndZeroOnRelease)
{
	for (const amiga_board_interface *board : { &with_nmi, &without_nmi })
	{
		// The board is swapped on a running machine, so the handler has to be looked up when the
		// key goes down, not remembered from the keyboard's init.
		amiga_get_state(m)->intf = board;
		seen.clear();
		nmis = 0;
		m.press(ITEM_ID_PGUP);
		m.run_frames(3);
		EXPECT_TRUE(bytes().empty());
		EXPECT_EQ(nmis, board == &with_nmi ? 1 : 0);
		m.press(ITEM_ID_PGUP, false);
		m.run_frames(3);
		EXPECT_EQ(bytes(), std::vector<int>{ 0x00 });
	}
}

TEST(amigakbd, KeyRowsPassTheValidityChecks)
{
	const game_driver *const list[] = { &kbd_driver, nullptr };
	channel_capture errors({ OUTPUT_CHANNEL_ERROR });
	EXPECT_EQ(validity_check_driver_list(list, nullptr), 0) << errors.text();
}

} // namespace
