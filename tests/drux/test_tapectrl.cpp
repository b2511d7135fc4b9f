// The tape control menu: its lines, the commands and the device arrows.
#include "menutest.h"

#include "drux/devices/cassette.h"
#include "drux/tapectrl.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

MCONFIG_START(one_deck)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
MCONFIG_END

MCONFIG_START(two_decks)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", default_cassette_config)
MCONFIG_END

// A silent mono tape of the given seconds at 100 Hz.
std::vector<uint8_t> silent_wav(int seconds)
{
	return mono_wav16(100, std::vector<int16_t>(size_t(seconds) * 100, 0));
}

void *cmd(uintptr_t n)
{
	return reinterpret_cast<void *>(n);
}

TEST(TapeControl, TheLinesShowTheTapeAndTheCommandsMoveIt)
{
	media_env env;
	menu_machine m(one_deck);
	running_device *deck = m.machine.device("cassette");
	ui_menu *menu = m.alloc(tapecontrol_menu);

	tapecontrol_menu_populate(m.machine, menu, nullptr);
	EXPECT_EQ(menu_items(menu), std::vector<std::string>{ "No Tape Image loaded||1" });

	env.write("tape.wav", silent_wav(100));
	ASSERT_EQ(image_load_existing(deck, "tape.wav"), 0);
	cassette_change_state(deck, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
	tapecontrol_menu_populate(m.machine, menu, menu->state);
	const std::vector<std::string> expected = { "Cassette|" + env.path("tape.wav") + "|1", "stopped|0000/0100|2",
		                                        "Pause/Stop||0", "Play||0", "Record||0", "Rewind||0", "Fast Forward||0" };
	EXPECT_EQ(menu_items(menu), expected);

	// clang-format off
	const struct { int key; uintptr_t ref; double position; int state; } steps[] = {
		{ IPT_UI_SELECT, 5, 30.0, CASSETTE_STOPPED },   // fast forward
		{ IPT_UI_RIGHT, 6, 31.0, CASSETTE_STOPPED },
		{ IPT_UI_LEFT, 6, 30.0, CASSETTE_STOPPED },
		{ IPT_UI_SELECT, 4, 0.0, CASSETTE_STOPPED },    // rewind
		{ IPT_UI_SELECT, 5, 30.0, CASSETTE_STOPPED },
		{ IPT_UI_SELECT, 6, 0.0, CASSETTE_STOPPED },    // the position line: to the start
		{ IPT_UI_SELECT, 2, 0.0, CASSETTE_PLAY },
		{ IPT_UI_SELECT, 3, 0.0, CASSETTE_RECORD },
		{ IPT_UI_SELECT, 1, 0.0, CASSETTE_STOPPED },
	};
	// clang-format on
	for (const auto &s : steps)
	{
		const ui_menu_event event = menu_event(s.key, cmd(s.ref));
		tapecontrol_menu_event(m.machine, menu, menu->state, &event);
		EXPECT_DOUBLE_EQ(cassette_get_position(deck), s.position) << s.ref;
		EXPECT_EQ(cassette_get_state(deck) & CASSETTE_MASK_UISTATE, s.state) << s.ref;
	}

	// "Pause/Stop" changes only the mode; the motor bit stays
	cassette_change_state(deck, CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR);
	tapecontrol_menu_populate(m.machine, menu, menu->state);
	EXPECT_EQ(menu_items(menu)[1], "(playing)|0000/0100|2");
	const ui_menu_event stop = menu_event(IPT_UI_SELECT, cmd(1));
	tapecontrol_menu_event(m.machine, menu, menu->state, &stop);
	EXPECT_EQ(cassette_get_state(deck), CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED);

	// halfway both arrows; one device: both device arrows keep it
	cassette_seek(deck, 50, 0);
	for (int key : { IPT_UI_LEFT, IPT_UI_RIGHT })
	{
		const ui_menu_event event = menu_event(key, cmd(7));
		tapecontrol_menu_event(m.machine, menu, menu->state, &event);
		tapecontrol_menu_populate(m.machine, menu, menu->state);
		EXPECT_EQ(menu_items(menu)[0], "Cassette|" + env.path("tape.wav") + "|1");
		EXPECT_EQ(menu_items(menu)[1], "stopped|0050/0100|3");
	}
}

// Nothing reads the tape: the line still shows it stopped at its end, and
// it plays again after a rewind.
TEST(TapeControl, ATapePlayedPastItsEndStopsThere)
{
	media_env env;
	menu_machine m(one_deck);
	running_device *deck = m.machine.device("cassette");
	env.write("tape.wav", silent_wav(1));
	ASSERT_EQ(image_load_existing(deck, "tape.wav"), 0);
	ui_menu *menu = m.alloc(tapecontrol_menu);
	tapecontrol_menu_populate(m.machine, menu, nullptr);
	ASSERT_EQ(menu_items(menu).size(), 7u);
	EXPECT_EQ(menu_items(menu)[1], "playing|0000/0001|2");
	const auto press = [&](uintptr_t ref) {
		const ui_menu_event event = menu_event(IPT_UI_SELECT, cmd(ref));
		tapecontrol_menu_event(m.machine, menu, menu->state, &event);
	};
	// clang-format off
	const struct { uintptr_t command; int tenths; const char *line; double position; } steps[] = {
		{ 0, 100, "stopped|0001/0001|1", 1.0 },   // played past its end
		{ 4, 100, "stopped|0000/0001|2", 0.0 },   // rewound
		{ 2, 105, "playing|0000/0001|2", 0.5 },   // it plays again
		{ 1, 107, "stopped|0000/0001|2", 0.5 },   // Pause/Stop
		{ 2, 300, "stopped|0001/0001|1", 1.0 },
	};
	// clang-format on
	for (const auto &step : steps)
	{
		SCOPED_TRACE(step.line);
		if (step.command != 0)
			press(step.command);
		m.machine.run_until(attotime_make(step.tenths / 10, (step.tenths % 10) * (ATTOSECONDS_PER_SECOND / 10)));
		tapecontrol_menu_populate(m.machine, menu, menu->state);
		EXPECT_EQ(menu_items(menu)[1], step.line);
		EXPECT_NEAR(cassette_get_position(deck), step.position, 1e-9);
	}
	EXPECT_EQ(cassette_get_state(deck), CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED);
}

TEST(TapeControl, TheDeviceArrowsGoRoundTheDecks)
{
	media_env env;
	menu_machine m(two_decks);
	running_device *second = m.machine.device("cassette2");
	env.write("empty.wav", silent_wav(0));
	ASSERT_EQ(image_load_existing(second, "empty.wav"), 0);
	ui_menu *menu = m.alloc(tapecontrol_menu);
	tapecontrol_menu_populate(m.machine, menu, nullptr);
	EXPECT_EQ(menu_items(menu), std::vector<std::string>{ "No Tape Image loaded||2" });

	const ui_menu_event right = menu_event(IPT_UI_RIGHT, cmd(7));
	const ui_menu_event left = menu_event(IPT_UI_LEFT, cmd(7));
	// there is no device line without a tape: a tape on the second deck
	tapecontrol_menu_event(m.machine, menu, menu->state, &right);
	tapecontrol_menu_populate(m.machine, menu, menu->state);
	ASSERT_GE(menu_items(menu).size(), 2u);
	EXPECT_EQ(menu_items(menu)[0], "Cassette|" + env.path("empty.wav") + "|1");
	// an empty tape: no arrows on its position, shown as zeros
	EXPECT_EQ(menu_items(menu)[1], "playing|0000/0000|0");
	tapecontrol_menu_event(m.machine, menu, menu->state, &right);   // round to the first
	tapecontrol_menu_populate(m.machine, menu, menu->state);
	EXPECT_EQ(menu_items(menu), std::vector<std::string>{ "No Tape Image loaded||2" });
	tapecontrol_menu_event(m.machine, menu, menu->state, &left);    // from the first to the last
	tapecontrol_menu_populate(m.machine, menu, menu->state);
	EXPECT_EQ(menu_items(menu)[0], "Cassette|" + env.path("empty.wav") + "|1");

	dynstr text;
	dynstr_init(&text);
	int position = -1, length = -1;
	EXPECT_STREQ(dynstr_text(tapecontrol_position_text(&text, second, &position, &length)), "0000/0000");
	EXPECT_EQ(position, 0);
	EXPECT_EQ(length, 0);
	dynstr_destroy(&text);
}

} // namespace
