// Input types: the built-in table, its queries and a machine's type list.
#include "emu/inptport.h"

#include "inputmachine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using inputmachine::fake_value;

class input_types : public inputmachine::input_machine_test
{
protected:
	void start_with_list()
	{
		start();
		input_type_list_init(machine);
	}
};

input_seq parse(const char *text)
{
	input_seq seq;
	EXPECT_TRUE(input_seq_from_tokens(nullptr, text, &seq)) << text;
	return seq;
}

std::string seq_text(const input_seq *seq)
{
	return inputmachine::text_of([&](dynstr *str) { input_seq_to_tokens(nullptr, str, seq); });
}

bool same(const input_seq *x, const input_seq &y)
{
	for (int i = 0; i < SEQ_MAX; i++)
		if (x->code[i] != y.code[i])
			return false;
	return true;
}

TEST_F(input_types, TheListHoldsEveryRowOnceInItsGroups)
{
	start_with_list();
	std::set<std::pair<uint32_t, int>> rows;
	std::set<std::string> tokens;
	std::map<int, int> per_group;
	int count = 0;
	for (const input_type_desc *desc = input_type_list(machine); desc != nullptr; desc = desc->next)
	{
		count++;
		EXPECT_TRUE(rows.insert({ desc->type, desc->player }).second) << desc->token;
		EXPECT_TRUE(tokens.insert(desc->token).second) << desc->token;
		per_group[desc->group]++;
	}
	EXPECT_EQ(count, 578);
	// player 1: 95 digital and 18 analog rows; player 2: 69 and 18; players 3-8: 30 and 18
	const std::map<int, int> expect = { { 0, 54 }, { 1, 113 }, { 2, 87 }, { 3, 48 }, { 4, 48 }, { 5, 48 },
		                                { 6, 48 }, { 7, 48 }, { 8, 48 }, { 9, 28 }, { 11, 8 } };
	EXPECT_EQ(per_group, expect);

	// the list starts and ends as the table does
	const input_type_desc *first = input_type_list(machine);
	EXPECT_STREQ(first->token, "P1_JOYSTICK_UP");
	const input_type_desc *last = first;
	while (last->next != nullptr)
		last = last->next;
	EXPECT_STREQ(last->token, "CATEGORY");
}

TEST_F(input_types, NamesGroupsAndTokens)
{
	const struct { uint32_t type; int player; const char *name; int group; const char *token; } cases[] = {
		{ IPT_COIN1, 0, "Coin 1", 9, "COIN1" },
		{ IPT_START1, 0, "1 Player Start", 9, "START1" },
		{ IPT_START2, 0, "2 Players Start", 9, "START2" },
		{ IPT_VOLUME_DOWN, 0, "Volume Down", 9, "VOLUME_DOWN" },
		{ IPT_KEYBOARD, 0, "Keyboard", 9, "KEYBOARD" },
		{ IPT_BUTTON1, 2, "P3 Button 1", 3, "P3_BUTTON1" },
		{ IPT_JOYSTICKRIGHT_LEFT, 0, "P1 Right/Left", 1, "P1_JOYSTICKRIGHT_LEFT" },
		{ IPT_SELECT, 7, "P8 Select", 8, "P8_SELECT" },
		{ IPT_MAHJONG_LAST_CHANCE, 0, "P1 Mahjong Last Chance", 1, "P1_MAHJONG_LAST_CHANCE" },
		{ IPT_HANAFUDA_A, 1, "P2 Hanafuda A / 1", 2, "P2_HANAFUDA_A" },
		{ IPT_GAMBLE_BOOK, 0, "Book-Keeping", 1, "P1_GAMBLE_BOOK" },
		{ IPT_POKER_BET, 0, "Bet", 1, "P1_POKER_BET" },
		{ IPT_SLOT_STOP_ALL, 0, "Stop All Reels", 1, "P1_SLOT_STOP_ALL" },
		{ IPT_PADDLE, 0, "Paddle", 1, "P1_PADDLE" },
		{ IPT_PADDLE, 1, "Paddle 2", 2, "P2_PADDLE" },
		{ IPT_TRACKBALL_X, 2, "Track X 3", 3, "P3_TRACKBALL_X" },
		{ IPT_MOUSE_Y, 7, "Mouse Y 8", 8, "P8_MOUSE_Y" },
		{ IPT_PEDAL, 1, "P2 Pedal 1", 2, "P2_PEDAL" },
		{ IPT_PEDAL3, 7, "P8 Pedal 3", 8, "P8_PEDAL3" },
		{ IPT_UI_PAUSE, 0, "Pause", 0, "UI_PAUSE" },
		{ IPT_UI_TOGGLE_UI, 0, "UI Toggle", 0, "UI_TOGGLE_UI" },
		{ IPT_OSD_16, 0, nullptr, 0, "OSD_16" },
		{ IPT_OTHER, 0, nullptr, 11, "OTHER" },
		{ IPT_DIPSWITCH, 0, nullptr, 11, "DIPSWITCH" },
		// no such row
		{ IPT_GAMBLE_HIGH, 1, "???", 11, nullptr },
		{ IPT_MAHJONG_A, 2, "???", 11, nullptr },
		{ IPT_VBLANK, 0, "???", 11, nullptr },
		{ IPT_BUTTON1, 8, "???", 11, nullptr },
		{ 500, 0, "???", 11, nullptr },
	};
	start();
	// without a list the built-in table answers; with one, the machine's list
	for (bool withlist : { false, true })
	{
		if (withlist)
			input_type_list_init(machine);
		for (const auto &c : cases)
		{
			const char *name = input_type_name(machine, c.type, c.player);
			if (c.name == nullptr)
				EXPECT_EQ(name, nullptr) << c.type;
			else
				EXPECT_STREQ(name, c.name) << c.type << " player " << c.player;
			EXPECT_EQ(input_type_group(machine, c.type, c.player), c.group) << c.type;
			if (withlist && c.token != nullptr)
			{
				EXPECT_STREQ(machine->input_port_data->type_to_desc[c.type][c.player]->desc.token, c.token);
			}
		}
	}
	EXPECT_STREQ(input_type_name(nullptr, IPT_COIN1, 0), "Coin 1");
}

TEST_F(input_types, DefaultSequences)
{
	enum { S = SEQ_TYPE_STANDARD, I = SEQ_TYPE_INCREMENT, D = SEQ_TYPE_DECREMENT };
	const struct { uint32_t type; int player; int seqtype; const char *seq; } cases[] = {
		{ IPT_JOYSTICK_UP, 0, S, "KEYCODE_UP OR JOYCODE_1_YAXIS_UP_SWITCH" },
		{ IPT_JOYSTICK_LEFT, 1, S, "KEYCODE_D OR JOYCODE_2_XAXIS_LEFT_SWITCH" },
		{ IPT_JOYSTICK_DOWN, 3, S, "KEYCODE_2PAD OR JOYCODE_4_YAXIS_DOWN_SWITCH" },
		{ IPT_JOYSTICK_RIGHT, 4, S, "JOYCODE_5_XAXIS_RIGHT_SWITCH" },
		{ IPT_JOYSTICKRIGHT_UP, 0, S, "KEYCODE_I OR JOYCODE_1_BUTTON2" },
		{ IPT_JOYSTICKRIGHT_LEFT, 0, S, "KEYCODE_J OR JOYCODE_1_BUTTON1" },
		{ IPT_JOYSTICKRIGHT_UP, 1, S, "" },
		{ IPT_JOYSTICKLEFT_RIGHT, 0, S, "KEYCODE_F OR JOYCODE_1_XAXIS_RIGHT_SWITCH" },
		{ IPT_JOYSTICKLEFT_UP, 2, S, "" },
		{ IPT_BUTTON1, 0, S, "KEYCODE_LCONTROL OR JOYCODE_1_BUTTON1 OR MOUSECODE_1_BUTTON1 OR GUNCODE_1_BUTTON1" },
		{ IPT_BUTTON2, 0, S, "KEYCODE_LALT OR JOYCODE_1_BUTTON2 OR MOUSECODE_1_BUTTON3 OR GUNCODE_1_BUTTON2" },
		{ IPT_BUTTON3, 0, S, "KEYCODE_SPACE OR JOYCODE_1_BUTTON3 OR MOUSECODE_1_BUTTON2" },
		{ IPT_BUTTON4, 0, S, "KEYCODE_LSHIFT OR JOYCODE_1_BUTTON4" },
		{ IPT_BUTTON12, 0, S, "KEYCODE_COMMA OR JOYCODE_1_BUTTON12" },
		{ IPT_BUTTON15, 0, S, "KEYCODE_RSHIFT OR JOYCODE_1_BUTTON15" },
		{ IPT_BUTTON16, 0, S, "JOYCODE_1_BUTTON16" },
		{ IPT_BUTTON1, 1, S, "KEYCODE_A OR JOYCODE_2_BUTTON1 OR MOUSECODE_2_BUTTON1 OR GUNCODE_2_BUTTON1" },
		{ IPT_BUTTON3, 1, S, "KEYCODE_Q OR JOYCODE_2_BUTTON3 OR MOUSECODE_2_BUTTON2" },
		{ IPT_BUTTON2, 2, S, "KEYCODE_RSHIFT OR JOYCODE_3_BUTTON2 OR GUNCODE_3_BUTTON2" },
		{ IPT_BUTTON4, 2, S, "JOYCODE_3_BUTTON4" },
		{ IPT_BUTTON3, 3, S, "KEYCODE_ENTERPAD OR JOYCODE_4_BUTTON3" },
		{ IPT_BUTTON7, 7, S, "JOYCODE_8_BUTTON7" },
		{ IPT_START, 0, S, "KEYCODE_1 OR JOYCODE_1_START" },
		{ IPT_SELECT, 3, S, "KEYCODE_8 OR JOYCODE_4_SELECT" },
		{ IPT_START, 4, S, "" },
		{ IPT_MAHJONG_O, 0, S, "KEYCODE_O" },
		{ IPT_MAHJONG_P, 0, S, "KEYCODE_COLON" },
		{ IPT_MAHJONG_RON, 0, S, "KEYCODE_Z" },
		{ IPT_MAHJONG_SMALL, 0, S, "KEYCODE_BACKSPACE" },
		{ IPT_MAHJONG_A, 1, S, "" },
		{ IPT_HANAFUDA_YES, 0, S, "KEYCODE_M" },
		{ IPT_GAMBLE_DEAL, 0, S, "KEYCODE_2" },
		{ IPT_GAMBLE_D_UP, 0, S, "KEYCODE_3" },
		{ IPT_GAMBLE_BOOK, 0, S, "KEYCODE_0" },
		{ IPT_POKER_BET, 0, S, "KEYCODE_1" },
		{ IPT_SLOT_STOP_ALL, 0, S, "KEYCODE_Z" },
		{ IPT_START2, 0, S, "KEYCODE_2 OR JOYCODE_2_START" },
		{ IPT_START5, 0, S, "" },
		{ IPT_COIN4, 0, S, "KEYCODE_8 OR JOYCODE_4_SELECT" },
		{ IPT_COIN5, 0, S, "" },
		{ IPT_BILL1, 0, S, "KEYCODE_BACKSPACE" },
		{ IPT_SERVICE4, 0, S, "KEYCODE_EQUALS" },
		{ IPT_SERVICE, 0, S, "KEYCODE_F2" },
		{ IPT_TILT, 0, S, "KEYCODE_T" },
		{ IPT_INTERLOCK, 0, S, "" },
		{ IPT_VOLUME_DOWN, 0, S, "KEYCODE_MINUS" },
		{ IPT_VOLUME_UP, 0, S, "KEYCODE_EQUALS" },
		{ IPT_UI_CONFIGURE, 0, S, "KEYCODE_TAB" },
		{ IPT_UI_RESET_MACHINE, 0, S, "KEYCODE_F3 KEYCODE_LSHIFT" },
		{ IPT_UI_SOFT_RESET, 0, S, "KEYCODE_F3 NOT KEYCODE_LSHIFT" },
		{ IPT_UI_SHOW_FPS, 0, S, "KEYCODE_F11 NOT KEYCODE_LCONTROL NOT KEYCODE_LSHIFT" },
		{ IPT_UI_LEFT, 0, S, "KEYCODE_LEFT OR JOYCODE_1_XAXIS_LEFT_SWITCH" },
		{ IPT_UI_SELECT, 0, S, "KEYCODE_ENTER OR JOYCODE_1_BUTTON1" },
		{ IPT_UI_TOGGLE_UI, 0, S, "KEYCODE_SCRLOCK NOT KEYCODE_LSHIFT" },
		{ IPT_UI_PASTE, 0, S, "KEYCODE_SCRLOCK KEYCODE_LSHIFT" },
		{ IPT_UI_LOAD_STATE, 0, S, "KEYCODE_F7 NOT KEYCODE_LSHIFT" },
		{ IPT_OSD_1, 0, S, "" },
		{ IPT_PEDAL, 0, S, "JOYCODE_1_YAXIS_NEG" },
		{ IPT_PEDAL, 0, I, "KEYCODE_LCONTROL OR JOYCODE_1_BUTTON1" },
		{ IPT_PEDAL, 0, D, "" },
		{ IPT_PEDAL2, 3, S, "JOYCODE_4_YAXIS_POS" },
		{ IPT_PEDAL2, 3, I, "KEYCODE_DELPAD OR JOYCODE_4_BUTTON2" },
		{ IPT_PEDAL3, 0, S, "" },
		{ IPT_PEDAL3, 4, I, "JOYCODE_5_BUTTON3" },
		{ IPT_PADDLE, 0, S, "MOUSECODE_1_XAXIS OR JOYCODE_1_XAXIS" },
		{ IPT_PADDLE, 0, I, "KEYCODE_RIGHT OR JOYCODE_1_XAXIS_RIGHT_SWITCH" },
		{ IPT_PADDLE, 1, D, "KEYCODE_D OR JOYCODE_2_XAXIS_LEFT_SWITCH" },
		{ IPT_PADDLE, 3, I, "JOYCODE_4_XAXIS_RIGHT_SWITCH" },   // stick keys for players 1 to 3 only
		{ IPT_DIAL_V, 2, I, "KEYCODE_K OR JOYCODE_3_YAXIS_DOWN_SWITCH" },
		{ IPT_DIAL_V, 2, D, "KEYCODE_I OR JOYCODE_3_YAXIS_UP_SWITCH" },
		{ IPT_POSITIONAL_V, 0, S, "MOUSECODE_1_YAXIS OR JOYCODE_1_YAXIS" },
		{ IPT_AD_STICK_X, 6, S, "JOYCODE_7_XAXIS OR MOUSECODE_7_XAXIS" },
		{ IPT_AD_STICK_Y, 0, D, "KEYCODE_UP OR JOYCODE_1_YAXIS_UP_SWITCH" },
		{ IPT_AD_STICK_Z, 5, S, "JOYCODE_6_ZAXIS" },
		{ IPT_AD_STICK_Z, 0, I, "" },
		{ IPT_LIGHTGUN_X, 1, S, "GUNCODE_2_XAXIS OR MOUSECODE_2_XAXIS OR JOYCODE_2_XAXIS" },
		{ IPT_LIGHTGUN_Y, 0, I, "KEYCODE_DOWN OR JOYCODE_1_YAXIS_DOWN_SWITCH" },
		{ IPT_MOUSE_Y, 0, S, "MOUSECODE_1_YAXIS" },
		{ IPT_TRACKBALL_X, 7, D, "JOYCODE_8_XAXIS_LEFT_SWITCH" },
		// no such row, or no such sequence
		{ IPT_GAMBLE_HIGH, 1, S, "" },
		{ IPT_UI_PAUSE, 0, 3, "" },
	};
	for (const auto &c : cases)
		EXPECT_TRUE(same(input_type_seq(nullptr, c.type, c.player, c.seqtype), parse(c.seq)))
		    << c.type << " player " << c.player << " seq " << c.seqtype << ": "
		    << seq_text(input_type_seq(nullptr, c.type, c.player, c.seqtype));
}

TEST_F(input_types, MachineListKeepsCurrentSequencesApartFromDefaults)
{
	start();
	fake_value p, q, f3, shift;
	input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
	add_item(kbd, &p, ITEM_ID_P);
	add_item(kbd, &q, ITEM_ID_Q);
	add_item(kbd, &f3, ITEM_ID_F3);
	add_item(kbd, &shift, ITEM_ID_LSHIFT);
	input_type_list_init(machine);

	// every entry starts with its row's defaults
	for (const input_type_state *entry = machine->input_port_data->typelist; entry != nullptr; entry = entry->next)
		for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
			ASSERT_TRUE(same(&entry->seq[seqtype], entry->desc.seq[seqtype])) << entry->desc.token;

	p.value = 1;
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	const input_seq to_q = parse("KEYCODE_Q");
	input_type_set_seq(machine, IPT_UI_PAUSE, 0, SEQ_TYPE_STANDARD, &to_q);
	EXPECT_FALSE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	q.value = 1;
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	const input_type_state *pause = machine->input_port_data->type_to_desc[IPT_UI_PAUSE][0];
	EXPECT_TRUE(same(&pause->desc.seq[SEQ_TYPE_STANDARD], parse("KEYCODE_P")));
	// the built-in table is not changed by a machine
	EXPECT_TRUE(same(input_type_seq(nullptr, IPT_UI_PAUSE, 0, SEQ_TYPE_STANDARD), parse("KEYCODE_P")));

	// no entry: nothing set, nothing pressed
	input_type_set_seq(machine, IPT_GAMBLE_HIGH, 1, SEQ_TYPE_STANDARD, &to_q);
	EXPECT_EQ(input_seq_length(input_type_seq(machine, IPT_GAMBLE_HIGH, 1, SEQ_TYPE_STANDARD)), 0);
	EXPECT_FALSE(input_type_pressed(machine, IPT_GAMBLE_HIGH, 1));

	f3.value = 1;
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_SOFT_RESET, 0));
	EXPECT_FALSE(input_type_pressed(machine, IPT_UI_RESET_MACHINE, 0));
	shift.value = 1;
	EXPECT_FALSE(input_type_pressed(machine, IPT_UI_SOFT_RESET, 0));
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_RESET_MACHINE, 0));
}

TEST(input_type, AnalogTypes)
{
	EXPECT_FALSE(input_type_is_analog(IPT_SLOT_STOP_ALL));
	EXPECT_TRUE(input_type_is_analog(IPT_PADDLE));
	EXPECT_TRUE(input_type_is_analog(IPT_MOUSE_Y));
	EXPECT_FALSE(input_type_is_analog(IPT_ADJUSTER));
}

} // namespace
