// Input types: the built-in table, its queries and a machine's type list.
#include "emu/inptport.h"

#include "emu/machine/coinctr.h"
#include "emu/machine/generic.h"
#include "emu/info.h"
#include "emu/ui.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "framemachine.h"
#include "inputmachine.h"
#include "portmachine.h"
#include "testmachine.h"

#include "lib/util/byteord.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using inputmachine::fake_value;

// A started machine has no list of input types until input_type_list_init() runs on it. Tests that
// walk or change the machine's own list go through start_with_list() or make that call themselves;
// the others call start() alone, or pass no machine at all, and get their answers from the
// built-in table.
class input_types : public inputmachine::input_machine_test
{
protected:
	// start() has to come first, because it provides the machine that the list is attached to.
	void start_with_list()
	{
		start();
		input_type_list_init(machine);
	}
};

// No machine is passed, so the text may use just the code names that can be read without one. A
// text that fails to parse is reported with its words but does not stop the test, so one bad row
// in a table still lets the later rows run.
input_seq parse(const char *text)
{
	input_seq seq;
	EXPECT_TRUE(input_seq_from_tokens(nullptr, text, &seq)) << text;
	return seq;
}

// Turns a sequence back into words for failure messages. The streamed operands of an EXPECT are
// evaluated when the check fails, so a passing table costs nothing here.
std::string seq_text(const input_seq *seq)
{
	return inputmachine::text_of([&](dynstr *str) { input_seq_to_tokens(nullptr, str, seq); });
}

// Compares all SEQ_MAX slots and does not stop at the end marker. Two sequences that read the same
// but hold different codes behind their end count as different, so both sides must fill their
// tails alike.
bool same(const input_seq *x, const input_seq &y)
{
	for (int i = 0; i < SEQ_MAX; i++)
		if (x->code[i] != y.code[i])
			return false;
	return true;
}

// Walks the machine's list once and checks three things from that walk: no type and player pair
// comes twice, no token comes twice, and the rows fall into the groups in the expected numbers.
TEST_F(input_types, TheListHoldsEveryRowOnceInItsGroups)
{
	start_with_list();
	// The key is type and player together, as one type has a row for each player who can use it.
	// insert() returns false in its second member for a pair already present, which is how a
	// double row shows up.
	std::set<std::pair<uint32_t, int>> rows;
	std::set<std::string> tokens;
	std::map<int, int> per_group;
	int count = 0;
	for (const input_type_desc *desc = input_type_list(machine); desc != nullptr; desc = desc->next)
	{
		count++;
		EXPECT_TRUE(rows.insert({ desc->type, desc->player }).second) << desc->token;
		EXPECT_TRUE(tokens.insert(desc->token).second) << desc->token;
		// operator[] starts a new group at 0. A group number that is not expected therefore
		// becomes an extra key, and the comparison of the two maps fails on it.
		per_group[desc->group]++;
	}
	// The same sum as the groups below: 54 + 113 + 87 + 6 * 48 + 28 + 8 = 578. A row added to the
	// table changes this number and one group count, so both places need the edit.
	EXPECT_EQ(count, 578);
	// player 1: 95 digital and 18 analog rows; player 2: 69 and 18; players 3-8: 30 and 18
	const std::map<int, int> expect = { { 0, 54 }, { 1, 113 }, { 2, 87 }, { 3, 48 }, { 4, 48 }, { 5, 48 },
		                                { 6, 48 }, { 7, 48 }, { 8, 48 }, { 9, 28 }, { 11, 8 } };
	// Comparing whole maps also proves that no row has group 10, which is missing from the
	// expected keys.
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
	// clang-format off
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
	// clang-format on
	start();
	// without a list the built-in table answers; with one, the machine's list
	for (bool withlist : { false, true })
	{
		// The pass without a list must run first: the list, once made, stays with the machine, and
		// the loop does not start a new one.
		if (withlist)
			input_type_list_init(machine);
		for (const auto &c : cases)
		{
			// The same expectations hold in both passes, so the machine's list and the built-in
			// table must agree on names and groups.
			const char *name = input_type_name(machine, c.type, c.player);
			if (c.name == nullptr)
				EXPECT_EQ(name, nullptr) << c.type;
			else
				EXPECT_STREQ(name, c.name) << c.type << " player " << c.player;
			EXPECT_EQ(input_type_group(machine, c.type, c.player), c.group) << c.type;
			// A null token marks a pair that has no row. The lookup in type_to_desc is skipped for
			// it, since there is no entry to follow, and type 500 or player 8 should not be used
			// as an index here at all.
			if (withlist && c.token != nullptr)
			{
				EXPECT_STREQ(machine->input_port_data->type_to_desc[c.type][c.player]->desc.token, c.token);
			}
		}
	}
	// With no machine whatever, the query still answers from the built-in table.
	EXPECT_STREQ(input_type_name(nullptr, IPT_COIN1, 0), "Coin 1");
}

// Checks the table's default mappings by parsing the expected words and comparing codes, so the
// order of the alternatives matters as well as their presence. Players are counted from 0 in the
// rows but from 1 in the code names: player 4 goes with JOYCODE_5.
TEST_F(input_types, DefaultSequences)
{
	// Short names for the third column. The last row passes 3 instead, an index that is none of
	// these, and expects the same result as for a missing row.
	enum { S = SEQ_TYPE_STANDARD, I = SEQ_TYPE_INCREMENT, D = SEQ_TYPE_DECREMENT };
	// clang-format off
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
	// clang-format on
	for (const auto &c : cases)
		EXPECT_TRUE(same(input_type_seq(nullptr, c.type, c.player, c.seqtype), parse(c.seq)))
		    << c.type << " player " << c.player << " seq " << c.seqtype << ": "
		    << seq_text(input_type_seq(nullptr, c.type, c.player, c.seqtype));
}

// An entry of the machine's list holds two sets of sequences: desc.seq keeps the defaults and seq
// is what the player has now. Changing the second must leave the first alone, because saving and
// restoring rely on comparing them.
TEST_F(input_types, MachineListKeepsCurrentSequencesApartFromDefaults)
{
	start();
	// The keyboard items are given the addresses of these variables. Writing 1 to value holds the
	// key down, and the next query sees it without a frame in between.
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

	// The default for UI_PAUSE is the P key, so this press shows the unchanged mapping at work
	// before it is replaced.
	p.value = 1;
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	const input_seq to_q = parse("KEYCODE_Q");
	input_type_set_seq(machine, IPT_UI_PAUSE, 0, SEQ_TYPE_STANDARD, &to_q);
	// P is still held at this point, so a false result proves that the new sequence replaces the
	// old one and is not added to it.
	EXPECT_FALSE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	q.value = 1;
	EXPECT_TRUE(input_type_pressed(machine, IPT_UI_PAUSE, 0));
	const input_type_state *pause = machine->input_port_data->type_to_desc[IPT_UI_PAUSE][0];
	// The entry's own default is still P after the change to Q.
	EXPECT_TRUE(same(&pause->desc.seq[SEQ_TYPE_STANDARD], parse("KEYCODE_P")));
	// the built-in table is not changed by a machine
	EXPECT_TRUE(same(input_type_seq(nullptr, IPT_UI_PAUSE, 0, SEQ_TYPE_STANDARD), parse("KEYCODE_P")));

	// no entry: nothing set, nothing pressed
	input_type_set_seq(machine, IPT_GAMBLE_HIGH, 1, SEQ_TYPE_STANDARD, &to_q);
	// Setting a sequence for a pair without an entry is ignored, and asking for it afterwards
	// gives an empty sequence, not the one that was passed in.
	EXPECT_EQ(input_seq_length(input_type_seq(machine, IPT_GAMBLE_HIGH, 1, SEQ_TYPE_STANDARD)), 0);
	EXPECT_FALSE(input_type_pressed(machine, IPT_GAMBLE_HIGH, 1));

	// Soft reset is F3 NOT LSHIFT and machine reset is F3 with LSHIFT. F3 alone must pick the
	// first; holding shift as well must switch to the second, so the two can never be active
	// together.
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

/* ----- port configuration from tokens ----- */

namespace {

// Returns the word that param points at, so a PORT_CUSTOM using this routine has to pass the
// address of a uint32_t. The one null param among the token tests is given where no field exists
// to hold it.
uint32_t custom_bits(const input_field_config *, void *param)
{
	return *static_cast<uint32_t *>(param);
}
std::vector<std::string> changes;
void record_change(const input_field_config *field, void *, uint32_t oldval, uint32_t newval)
{
	changes.push_back(std::to_string(field->mask) + ":" + std::to_string(oldval) + "->" + std::to_string(newval));
}
uint32_t custom_value = 0;
int read_line_calls = 0;
int read_line(running_device *)
{
	read_line_calls++;
	return 1;
}
// The field keeps the address of the table and the test compares addresses, so the table needs
// static storage that outlives the parsed ports.
const uint32_t remap[4] = { 3, 2, 1, 0 };

// Included by full_ports, so it has to be defined ahead of it. Its single field at 0x01 must
// survive when the including definition reopens COMMON and adds the bits 0x02 and 0x04.
INPUT_PORTS_START(common_ports)
	PORT_START("COMMON")
	PORT_BIT(0x01, 0x01, START1)
INPUT_PORTS_END

// clang-format off
INPUT_PORTS_START(full_ports)
	PORT_INCLUDE(common_ports)
	PORT_MODIFY("COMMON")
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_PLAYER(2) PORT_NAME("Fire") PORT_IMPULSE(3) PORT_CODE(KEYCODE(ITEM_ID_A))
		PORT_CODE(KEYCODE(ITEM_ID_B)) PORT_CODE(KEYCODE(ITEM_ID_S))
	PORT_BIT(0x04, 0x00, JOYSTICK_UP) PORT_4WAY PORT_ROTATED PORT_COCKTAIL PORT_TOGGLE PORT_UNUSED
	PORT_START("DSW")
	PORT_DIPNAME(0x07, 0x02, DEF_STR(Lives)) PORT_DIPLOCATION("SW1:1,2,!3")
	PORT_DIPSETTING(0x00, "2") PORT_DIPSETTING(0x02, "3") PORT_CONDITION("COMMON", 0x01, COND_EQUALS, 0x01)
	PORT_SERVICE(0x80, 0x80)
	PORT_START("CFG")
	PORT_ADJUSTER(0x1234, "Volume")
	PORT_CONFNAME(0x100, 0x000, "Mode") PORT_CONFSETTING(0x000, "A") PORT_CONFSETTING(0x100, "B")
	PORT_CATEGORY_CLASS(0x200, 0x000, "Pad") PORT_CATEGORY_ITEM(0x000, "One", 10) PORT_CATEGORY_ITEM(0x200, "Two", 20)
	PORT_BIT(0x400, 0x000, KEYBOARD) PORT_CHAR('a') PORT_CHAR('A') PORT_CHAR(UCHAR_SHIFT_2) PORT_CHAR('!')
	PORT_BIT(0x800, 0x000, OTHER) PORT_CATEGORY(20)
	PORT_START("AN")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0x10, 0xf0) PORT_SENSITIVITY(50) PORT_KEYDELTA(-7) PORT_CENTERDELTA(9)
		PORT_CROSSHAIR(X, -0.5, 0.25, 0.75) PORT_CODE_INC(KEYCODE(ITEM_ID_RIGHT)) PORT_CODE_DEC(KEYCODE(ITEM_ID_LEFT))
		PORT_REVERSE PORT_RESET PORT_WRAPS PORT_INVERT PORT_REMAP_TABLE(remap) PORT_FULL_TURN_COUNT(300)
	PORT_BIT(0x300, 0x000, POSITIONAL) PORT_POSITIONS(3)
	PORT_START("LINES")
	PORT_BIT(0x0f, 0x00, SPECIAL) PORT_CUSTOM(custom_bits, &custom_value)
	PORT_BIT(0x30, 0x00, SPECIAL) PORT_CHANGED(record_change, nullptr)
	PORT_BIT(0x40, 0x00, SPECIAL) PORT_READ_LINE_DEVICE("nodevice", read_line)
INPUT_PORTS_END
// clang-format on

// The port list of tokens and the parser's messages.
struct parsed
{
	tagged_list<input_port_config> ports;
	// Messages of one parse are appended one after another, each with its line end. Comparing the
	// whole text therefore also checks their number and order, and an empty text means that
	// nothing was reported.
	char errors[1024];
	explicit parsed(const input_port_token *tokens) { input_port_list_init(ports, tokens, errors, sizeof(errors)); }
	const input_port_config *port(const char *tag) const { return tagged_list_find(ports, tag); }
	// The masks come in the order of the field list, so a comparison checks the sorting too. The
	// tag must belong to a built port, because the result of port() is followed directly.
	std::vector<uint32_t> masks(const char *tag) const
	{
		std::vector<uint32_t> result;
		for (const input_field_config *f = port(tag)->fieldlist; f != nullptr; f = f->next)
			result.push_back(f->mask);
		return result;
	}
};

// The search begins with the given field itself, so that one can match as well. The mask must be
// equal, not just overlapping, and the result is null when no field from there on has it.
const input_field_config *field_after(const input_field_config *field, uint32_t mask)
{
	for (; field != nullptr; field = field->next)
		if (field->mask == mask)
			return field;
	return nullptr;
}

// Writes each setting as name=value with the value in decimal, so a setting of 0x100 called B
// appears as "B=256".
std::vector<std::string> setting_names(const input_field_config *field)
{
	std::vector<std::string> names;
	for (const input_setting_config *s = field->settinglist; s != nullptr; s = s->next)
		names.push_back(std::string(s->name) + "=" + std::to_string(s->value));
	return names;
}

// Parses full_ports once and looks at what each token left behind. Expected values are written out
// instead of being taken from the macros, so a token that stores its operand in the wrong member
// is noticed.
TEST(input_port_config, TokensBecomePortsFieldsSettingsAndLocations)
{
	parsed p(INPUT_PORTS_NAME(full_ports));
	EXPECT_STREQ(p.errors, "");

	std::vector<std::string> tags;
	for (const input_port_config *port = p.ports.head; port != nullptr; port = port->next)
		tags.push_back(port->tag);
	// COMMON stays first and appears once: PORT_MODIFY reopens the included port and does not
	// append another.
	EXPECT_EQ(tags, (std::vector<std::string>{ "COMMON", "DSW", "CFG", "AN", "LINES" }));

	// the included port, modified
	const input_field_config *fire = p.port("COMMON")->fieldlist->next;
	EXPECT_EQ(p.masks("COMMON"), (std::vector<uint32_t>{ 0x01, 0x02, 0x04 }));
	EXPECT_EQ(fire->type, uint32_t(IPT_BUTTON1));
	// PORT_PLAYER counts from 1 and the field from 0, so PORT_PLAYER(2) is stored as 1.
	EXPECT_EQ(fire->player, 1);
	EXPECT_STREQ(fire->name, "Fire");
	EXPECT_EQ(fire->impulse, 3);
	// Three PORT_CODE tokens on one field are joined with OR; a later one does not replace an
	// earlier one.
	EXPECT_TRUE(same(&fire->seq[SEQ_TYPE_STANDARD], parse("KEYCODE_A OR KEYCODE_B OR KEYCODE_S")));
	// Sequences the definition does not mention keep SEQ_DEFAULT, which is different from an empty
	// sequence: the first leaves the choice to the input type, the second means no input.
	EXPECT_EQ(fire->seq[SEQ_TYPE_INCREMENT].code[0], SEQ_DEFAULT);
	const input_field_config *up = fire->next;
	EXPECT_EQ(up->way, 4);
	EXPECT_EQ(up->flags, uint32_t(FIELD_FLAG_ROTATED | FIELD_FLAG_COCKTAIL | FIELD_FLAG_TOGGLE | FIELD_FLAG_UNUSED));
	// The field has no PORT_PLAYER of its own; PORT_COCKTAIL puts it with the second player, index
	// 1.
	EXPECT_EQ(up->player, 1);

	// DIP switch: settings, locations and a setting's condition
	const input_field_config *lives = p.port("DSW")->fieldlist;
	EXPECT_EQ(lives->type, uint32_t(IPT_DIPSWITCH));
	// Two pointers are compared, not two texts. DEF_STR names must come from the shared string
	// table.
	EXPECT_EQ(lives->name, input_port_default_string(INPUT_STRING_Lives));
	EXPECT_EQ(lives->defvalue, 0x02u);
	EXPECT_EQ(setting_names(lives), (std::vector<std::string>{ "2=0", "3=2" }));
	// PORT_CONDITION belongs to whatever was defined last. Here that is the second setting and not
	// the switch, whose own condition stays at COND_ALWAYS.
	EXPECT_EQ(lives->settinglist->next->condition.condition, COND_EQUALS);
	EXPECT_STREQ(lives->settinglist->next->condition.tag, "COMMON");
	EXPECT_EQ(lives->condition.condition, COND_ALWAYS);
	std::vector<std::string> locations;
	for (const input_field_diplocation *l = lives->diploclist; l != nullptr; l = l->next)
		locations.push_back(l->swname + ":" + std::to_string(l->swnum) + (l->invert ? "!" : ""));
	// Three locations for the three bits of mask 0x07. The switch name is written once and applies
	// to the numbers after it, and an exclamation mark in front of a number sets invert.
	EXPECT_EQ(locations, (std::vector<std::string>{ "SW1:1", "SW1:2", "SW1:3!" }));

	// the service switch: Off is the default, On the other value; a toggle on F2
	const input_field_config *service = lives->next;
	EXPECT_STREQ(service->name, "Service Mode");
	// The On value is the default with the mask's bits flipped: 0x80 ^ 0x80 = 0. The Off setting
	// keeps the default, 128.
	EXPECT_EQ(setting_names(service), (std::vector<std::string>{ "Off=128", "On=0" }));
	EXPECT_TRUE(service->flags & FIELD_FLAG_TOGGLE);
	EXPECT_TRUE(same(&service->seq[SEQ_TYPE_STANDARD], input_seq_make({ 0x01010026 })));

	const input_field_config *adjuster = p.port("CFG")->fieldlist;
	EXPECT_EQ(adjuster->type, uint32_t(IPT_ADJUSTER));
	// An adjuster has a fixed mask of 0xff, and its default is cut to these bits: 0x1234 becomes
	// 0x34.
	EXPECT_EQ(adjuster->mask, 0xffu);
	EXPECT_EQ(adjuster->defvalue, 0x34u);
	EXPECT_EQ(adjuster->max, 0xffu);
	EXPECT_STREQ(adjuster->name, "Volume");
	const input_field_config *mode = field_after(adjuster, 0x100);
	EXPECT_EQ(mode->type, uint32_t(IPT_CONFIG));
	EXPECT_EQ(setting_names(mode), (std::vector<std::string>{ "A=0", "B=256" }));
	const input_field_config *pad = field_after(adjuster, 0x200);
	EXPECT_EQ(pad->type, uint32_t(IPT_CATEGORY));
	// Each PORT_CATEGORY_ITEM carries its category in the setting. The field at 0x800 refers to
	// the second of them through its own category number, 20.
	EXPECT_EQ(pad->settinglist->category, 10);
	EXPECT_EQ(pad->settinglist->next->category, 20);
	const input_field_config *key = field_after(adjuster, 0x400);
	// the fourth character is ignored
	EXPECT_EQ(key->chars[0], uint32_t('a'));
	EXPECT_EQ(key->chars[1], uint32_t('A'));
	EXPECT_EQ(key->chars[2], uint32_t(UCHAR_SHIFT_2));
	EXPECT_EQ(field_after(adjuster, 0x800)->category, 20);

	const input_field_config *paddle = p.port("AN")->fieldlist;
	EXPECT_EQ(paddle->min, 0x10u);
	EXPECT_EQ(paddle->max, 0xf0u);
	EXPECT_EQ(paddle->sensitivity, 50u);
	EXPECT_EQ(paddle->delta, -7);
	EXPECT_EQ(paddle->centerdelta, 9);
	EXPECT_EQ(paddle->crossaxis, CROSSHAIR_AXIS_X);
	EXPECT_FLOAT_EQ(paddle->crossscale, -0.5f);
	EXPECT_FLOAT_EQ(paddle->crossoffset, 0.25f);
	EXPECT_FLOAT_EQ(paddle->crossaltaxis, 0.75f);
	EXPECT_TRUE(same(&paddle->seq[SEQ_TYPE_INCREMENT], parse("KEYCODE_RIGHT")));
	EXPECT_TRUE(same(&paddle->seq[SEQ_TYPE_DECREMENT], parse("KEYCODE_LEFT")));
	// The flags are compared as a whole, so a token that set a further bit would fail here too.
	EXPECT_EQ(paddle->flags,
	          uint32_t(ANALOG_FLAG_REVERSE | ANALOG_FLAG_RESET | ANALOG_FLAG_WRAPS | ANALOG_FLAG_INVERT));
	EXPECT_EQ(paddle->remap_table, remap);
	EXPECT_EQ(paddle->full_turn_count, 300);
	// For a positional control the number of positions is stored in max: 3 positions give 3,
	// although the highest position is 2.
	EXPECT_EQ(paddle->next->max, 3u);

	const input_field_config *custom = p.port("LINES")->fieldlist;
	// PORT_CUSTOM has no slot of its own. The field's line reader is set to an adapter, the
	// parameter is kept beside it, and the device name stays null. PORT_CHANGED goes through the
	// line writer in the same way, while PORT_READ_LINE_DEVICE stores the given routine directly.
	EXPECT_EQ(custom->read_line_device, &input_field_custom_adapter);
	EXPECT_EQ(custom->custom_param, &custom_value);
	EXPECT_EQ(custom->read_device_name, nullptr);
	EXPECT_EQ(custom->next->write_line_device, &input_field_changed_adapter);
	EXPECT_STREQ(custom->next->next->read_device_name, "nodevice");
	EXPECT_EQ(custom->next->next->read_line_device, &read_line);
}

// clang-format off
INPUT_PORTS_START(order_ports)
	PORT_START("IN")
	PORT_BIT(0x30, 0x00, BUTTON1)
	PORT_BIT(0x03, 0x00, BUTTON2)
	PORT_BIT(0x0c, 0x00, BUTTON3)
	PORT_START("DUP")
	PORT_BIT(0x01, 0x00, BUTTON1)
	PORT_BIT(0x01, 0x00, BUTTON2)
	PORT_START("WIDE")
	PORT_BIT(0x03, 0x00, BUTTON1)
	PORT_BIT(0x01, 0x00, BUTTON2)
	PORT_START("COND")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_CONDITION("IN", 0x01, COND_EQUALS, 0x00)
	PORT_BIT(0x01, 0x00, BUTTON2) PORT_CONDITION("IN", 0x01, COND_EQUALS, 0x01)
	PORT_BIT(0x02, 0x00, BUTTON3) PORT_CONDITION("IN", 0x01, COND_EQUALS, 0x01)
	PORT_BIT(0x02, 0x00, BUTTON4) PORT_CONDITION("IN", 0x01, COND_EQUALS, 0x01)
INPUT_PORTS_END
// clang-format on

TEST(input_port_config, FieldsGoInMaskOrderAndReplaceWhatTheyOverlap)
{
	parsed p(INPUT_PORTS_NAME(order_ports));
	// 0x0c goes after 0x03 and before 0x30
	EXPECT_EQ(p.masks("IN"), (std::vector<uint32_t>{ 0x03, 0x0c, 0x30 }));
	// the same bits twice: the message, and the second field replaces the first
	EXPECT_EQ(p.masks("DUP"), (std::vector<uint32_t>{ 0x01 }));
	// The mask alone could not tell which of the two fields stayed; the type shows that it is the
	// later one.
	EXPECT_EQ(p.port("DUP")->fieldlist->type, uint32_t(IPT_BUTTON2));
	// one shared bit removes the whole earlier field
	EXPECT_EQ(p.masks("WIDE"), (std::vector<uint32_t>{ 0x01 }));
	// One message comes from DUP and one from WIDE. COND adds none, although its BUTTON4 takes the
	// place of BUTTON3 at the same bit: two fields with equal conditions are replaced without a
	// report.
	EXPECT_EQ(std::string(p.errors), "INPUT_TOKEN_FIELD specifies duplicate port bits (mask=1)\n"
	                                 "INPUT_TOKEN_FIELD specifies duplicate port bits (mask=1)\n");
	// different conditions both stay; equal conditions replace
	std::vector<uint32_t> types;
	for (const input_field_config *f = p.port("COND")->fieldlist; f != nullptr; f = f->next)
		types.push_back(f->type);
	// BUTTON1 and BUTTON2 share bit 0x01 but apply for different values of the other port, so both
	// are kept, in the order of definition.
	EXPECT_EQ(types, (std::vector<uint32_t>{ IPT_BUTTON1, IPT_BUTTON2, IPT_BUTTON4 }));
}

// A name in the tokens is one word that holds either a small index into the shared strings or the
// address of a text. The lookup must tell these apart and give an address back unchanged.
TEST(input_port_config, StringWords)
{
	EXPECT_STREQ(input_port_string_from_index(28), "1 Coin/1 Credit");
	EXPECT_STREQ(input_port_string_from_index(INPUT_STRING_None), "None");
	// Index 0 means no name and gives null, which matches the reverse lookup below: a text that is
	// not in the table gives 0.
	EXPECT_EQ(input_port_string_from_index(0), nullptr);
	static const char own[] = "Own text";
	EXPECT_EQ(input_port_string_from_index(reinterpret_cast<uintptr_t>(own)), own);
	EXPECT_EQ(input_port_default_string_index("Service Mode"), 51);
	EXPECT_EQ(input_port_default_string_index("Nothing"), 0);
}

// One broken definition per message.
struct broken_ports
{
	// Used in failure output to tell the rows apart, not in the check itself.
	const char *             name;
	std::vector<generic_token> tokens;
	// The complete text expected from the parse, not a part of it, so an additional message fails
	// the row.
	const char *             errors;
};

// Builds a token array and closes it with the end token. The port macros bring the comma after
// their last word with them, which is why none stands before IPT_WORD; a bare TOKEN_UINT32 at the
// end needs one written by hand.
#define T(...) std::vector<generic_token>{ __VA_ARGS__ IPT_WORD(INPUT_TOKEN_END) }
// A port with a one-bit field, for rows whose token needs an active field to get as far as its own
// message. The mask of 1 also limits a DIP location to a single switch.
#define FIELD0 PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1)

// clang-format off
const broken_ports broken[] = {
	{ "invalid", T(TOKEN_UINT32(0), PORT_START("IN")), "Invalid token 0 in input ports\n" },
	{ "unknown", T(TOKEN_UINT32(99),), "Invalid token 99 in input ports\n" },
	// the array ends at a field without a port: the port after it is not built
	{ "field", T(PORT_BIT(0x05, 0x04, BUTTON1) PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("x")),
	  "INPUT_TOKEN_FIELD encountered with no active port (mask=5 defval=4)\n" },
	{ "modify", T(PORT_MODIFY("NOPE") PORT_BIT(0x01, 0x00, BUTTON1)),
	  "INPUT_TOKEN_FIELD encountered with no active port (mask=1 defval=0)\n" },
	{ "onoff", T(PORT_SERVICE(0x01, 0x01)), "INPUT_TOKEN_SPECIAL_ONOFF encountered with no active port\n" },
	{ "dipname", T(PORT_DIPNAME(0x01, 0x01, "D")), "INPUT_TOKEN_DIPNAME encountered with no active port\n" },
	{ "confname", T(PORT_CONFNAME(0x01, 0x01, "C")), "INPUT_TOKEN_CONFNAME encountered with no active port\n" },
	{ "catname", T(PORT_CATEGORY_CLASS(0x01, 0x01, "C")), "INPUT_TOKEN_CATEGORY_NAME encountered with no active port\n" },
	{ "adjuster", T(PORT_ADJUSTER(10, "A")), "INPUT_TOKEN_ADJUSTER encountered with no active port\n" },
	{ "condition", T(PORT_START("IN") PORT_CONDITION("IN", 1, COND_EQUALS, 1)),
	  "INPUT_TOKEN_CONDITION encountered with no active field or setting\n" },
	{ "diploc2", T(FIELD0 PORT_DIPLOCATION("SW1:1") PORT_DIPLOCATION("SW1:1")),
	  "multiple INPUT_TOKEN_DIPLOCATIONs encountered for a single field\n" },
	{ "nobits", T(PORT_START("IN") PORT_BIT(0x03, 0x00, BUTTON1) PORT_BIT(0x02, 0x00, BUTTON2)),
	  "INPUT_TOKEN_FIELD specifies duplicate port bits (mask=2)\n" },
	{ "swname", T(FIELD0 PORT_DIPLOCATION("1")), "Switch location '1' missing switch name!\n" },
	{ "swformat", T(FIELD0 PORT_DIPLOCATION("SW1:x")), "Switch location 'SW1:x' has invalid format!\n" },
	{ "swbits", T(FIELD0 PORT_DIPLOCATION("SW1:1,2")),
	  "Switch location 'SW1:1,2' does not describe enough bits for mask 1\n" },
	{ "recursive", T(PORT_START("A") PORT_BIT(0xff, 0x80, PADDLE) PORT_CONDITION("B", 1, COND_EQUALS, 0)
	                 PORT_START("B") PORT_BIT(0x01, 0x00, SPECIAL) PORT_CUSTOM(custom_bits, &custom_value)
	                 PORT_CONDITION("A", 1, COND_EQUALS, 0)),
	  "Input port 'A' field (mask=FF) has a condition on port 'B' that reads back its own port; the condition is "
	  "ignored\n" },
	{ "self", T(PORT_START("A") PORT_BIT(0xff, 0x80, PADDLE) PORT_CONDITION("A", 0x100, COND_EQUALS, 0)),
	  "Input port 'A' field (mask=FF) has a condition on port 'A' that reads back its own port; the condition is "
	  "ignored\n" },
};
// clang-format on

TEST(input_port_config, EachBrokenDefinitionGivesItsMessage)
{
	for (const broken_ports &b : broken)
	{
		parsed p(b.tokens.data());
		EXPECT_EQ(std::string(p.errors), b.errors) << b.name;
	}
	// the location text 1,2 names both locations UNK with one message
	const std::vector<generic_token> unk = T(PORT_START("IN") PORT_BIT(0x03, 0x00, BUTTON1) PORT_DIPLOCATION("1,2"));
	parsed p(unk.data());
	EXPECT_EQ(std::string(p.errors), "Switch location '1,2' missing switch name!\n");
	const input_field_diplocation *loc = p.port("IN")->fieldlist->diploclist;
	EXPECT_EQ(loc->swname, "UNK");
	EXPECT_EQ(loc->next->swname, "UNK");
	// The numbers are still read when the name is missing: the second location keeps its 2.
	EXPECT_EQ(loc->next->swnum, 2);
	// a recursive condition is dropped, a plain one kept
	parsed rec(broken[15].tokens.data());
	// The index 15 is the row "recursive"; a row put in above it shifts this number. A depends on
	// B and B on A. Dropping the condition of A breaks the loop, so the one on B can stay.
	EXPECT_EQ(rec.port("A")->fieldlist->condition.condition, COND_ALWAYS);
	EXPECT_EQ(rec.port("B")->fieldlist->condition.condition, COND_EQUALS);
}

// Gives the parser each field token while a port is open but has no field yet. The second column
// is the middle part of the message; both way tokens share the text nWAY and both player tokens
// PLAYERn.
TEST(input_port_config, EveryFieldTokenNeedsAField)
{
	const std::pair<std::vector<generic_token>, const char *> cases[] = {
		{ T(PORT_START("IN") PORT_CODE(1)), "CODE" },
		{ T(PORT_START("IN") PORT_CODE_DEC(1)), "CODE_DEC" },
		{ T(PORT_START("IN") PORT_CODE_INC(1)), "CODE_INC" },
		{ T(PORT_START("IN") PORT_2WAY), "nWAY" },
		{ T(PORT_START("IN") PORT_16WAY), "nWAY" },
		{ T(PORT_START("IN") PORT_ROTATED), "ROTATED" },
		{ T(PORT_START("IN") PORT_PLAYER(1)), "PLAYERn" },
		{ T(PORT_START("IN") PORT_PLAYER(8)), "PLAYERn" },
		{ T(PORT_START("IN") PORT_COCKTAIL), "COCKTAIL" },
		{ T(PORT_START("IN") PORT_TOGGLE), "TOGGLE" },
		{ T(PORT_START("IN") PORT_NAME("n")), "NAME" },
		{ T(PORT_START("IN") PORT_IMPULSE(1)), "IMPULSE" },
		{ T(PORT_START("IN") PORT_REVERSE), "REVERSE" },
		{ T(PORT_START("IN") PORT_RESET), "RESET" },
		{ T(PORT_START("IN") PORT_MINMAX(0, 1)), "MINMAX" },
		{ T(PORT_START("IN") PORT_SENSITIVITY(1)), "SENSITIVITY" },
		{ T(PORT_START("IN") PORT_KEYDELTA(1)), "KEYDELTA" },
		{ T(PORT_START("IN") PORT_CENTERDELTA(1)), "CENTERDELTA" },
		{ T(PORT_START("IN") PORT_CROSSHAIR(X, 1.0, 0.0, 0.0)), "CROSSHAIR" },
		{ T(PORT_START("IN") PORT_CROSSHAIR_MAPPER(nullptr)), "CROSSHAIR_MAPPER" },
		{ T(PORT_START("IN") PORT_FULL_TURN_COUNT(1)), "FULL_TURN_COUNT" },
		{ T(PORT_START("IN") PORT_POSITIONS(1)), "POSITIONS" },
		{ T(PORT_START("IN") PORT_WRAPS), "WRAPS" },
		{ T(PORT_START("IN") PORT_REMAP_TABLE(remap)), "REMAP_TABLE" },
		{ T(PORT_START("IN") PORT_INVERT), "INVERT" },
		{ T(PORT_START("IN") PORT_UNUSED), "UNUSED" },
		{ T(PORT_START("IN") PORT_CUSTOM(custom_bits, nullptr)), "CUSTOM" },
		{ T(PORT_START("IN") PORT_CHANGED(record_change, nullptr)), "CHANGED" },
		{ T(PORT_START("IN") PORT_DIPSETTING(0, "s")), "DIPSETTING" },
		{ T(PORT_START("IN") PORT_DIPLOCATION("SW1:1")), "DIPLOCATION" },
		{ T(PORT_START("IN") PORT_CONFSETTING(0, "s")), "CONFSETTING" },
		{ T(PORT_START("IN") PORT_CHAR('a')), "CHAR" },
		{ T(PORT_START("IN") PORT_CATEGORY(1)), "CATEGORY" },
		{ T(PORT_START("IN") PORT_CATEGORY_ITEM(0, "s", 1)), "CATEGORY_SETTING" },
		{ T(PORT_START("IN") PORT_READ_LINE_DEVICE("d", read_line)), "READ_LINE_DEVICE" },
		{ T(PORT_START("IN") PORT_WRITE_LINE_DEVICE("d", nullptr)), "WRITE_LINE_DEVICE" },
	};
	for (const auto &c : cases)
	{
		// the token is skipped whole: the field after it is built
		std::vector<generic_token> tokens = c.first;
		// T() has already put an end token there. It has to go before more words are appended, or
		// the parser would stop in front of the field that follows.
		tokens.pop_back();
		for (generic_token word : { PORT_BIT(0x01, 0x00, BUTTON1) IPT_WORD(INPUT_TOKEN_END) })
			tokens.push_back(word);
		parsed p(tokens.data());
		EXPECT_EQ(std::string(p.errors), std::string("INPUT_TOKEN_") + c.second + " encountered with no active field\n")
		    << c.second;
		// Proves that the right number of words was skipped. With one operand too few, that
		// operand would be taken for a token and bring a second message or lose the field;
		// PORT_MINMAX, for one, has two values behind it.
		EXPECT_EQ(p.masks("IN"), (std::vector<uint32_t>{ 0x01 })) << c.second;
	}
}

// A repeated tag is no parser message but stops the program, so it must be reported even when no
// buffer for messages is given, as here with null and size 0.
TEST(input_port_config, APortTagGivenTwiceIsFatal)
{
	const std::vector<generic_token> twice = T(PORT_START("IN") PORT_START("IN"));
	tagged_list<input_port_config> ports;
	expect_fatal([&] { input_port_list_init(ports, twice.data(), nullptr, 0); }, "Error adding object named 'IN'");
	// The first port had already been added when the error came up, so the list is left partly
	// built.
	EXPECT_NE(ports.head, nullptr);
}

#undef T
#undef FIELD0

} // namespace

/* ----- reading and updating ports ----- */

namespace {

using portmachine::port_machine_test;

// These codes are compile-time constants, as the token arrays that use them are built from
// constants.
constexpr input_code KEY_A = KEYCODE(ITEM_ID_A), KEY_B = KEYCODE(ITEM_ID_B), KEY_S = KEYCODE(ITEM_ID_S);
constexpr input_code KEY_LEFT = KEYCODE(ITEM_ID_LEFT), KEY_RIGHT = KEYCODE(ITEM_ID_RIGHT);
constexpr input_code KEY_UP = KEYCODE(ITEM_ID_UP), KEY_DOWN = KEYCODE(ITEM_ID_DOWN);
constexpr input_code JOY_X = input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_XAXIS);
constexpr input_code JOY_Y = input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_YAXIS);

// clang-format off
INPUT_PORTS_START(digital_ports)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_CODE(KEY_A)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_CODE(KEY_B)
	PORT_BIT(0x0c, 0x00, BUTTON3) PORT_CODE(KEY_S) PORT_CONDITION("DSW", 0x03, COND_EQUALS, 0x02)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x02, "Mode")
	PORT_DIPSETTING(0x00, "0") PORT_DIPSETTING(0x01, "1") PORT_DIPSETTING(0x02, "2") PORT_DIPSETTING(0x03, "3")
	PORT_START("SEL")
	PORT_BIT(0x01, 0x00, BUTTON4) PORT_CODE(KEY_A) PORT_CONDITION("DSW", 0x03, COND_NOTEQUALS, 0x02)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, DigitalBitsDefaultsSwitchesAndConditions)
{
	start(INPUT_PORTS_NAME(digital_ports));
	ready();
	// an active-low button reads its mask while released; a DIP switch its setting
	EXPECT_EQ(read("IN0"), 0x01u);
	EXPECT_EQ(read("DSW"), 0x02u);
	press(ITEM_ID_A);
	press(ITEM_ID_B);
	press(ITEM_ID_S);
	frame();
	// A clears the active-low bit 0x01, B sets 0x02, and S sets both bits of 0x0c because the
	// switch is on 2: 0x02 + 0x0c = 0x0e.
	EXPECT_EQ(read("IN0"), 0x0eu);
	EXPECT_EQ(read("DSW"), 0x02u);
	// A is held here too, but the condition of this button wants the switch to be off 2.
	EXPECT_EQ(read("SEL"), 0x00u);

	// with the switch on 1 the conditional button is left out, the other one counts
	input_field_select_previous_setting(field("DSW", 0x03));
	// The setting goes from 2 to 1. The frame lets the new value reach the port before it is read
	// and before the conditions that depend on it are looked at.
	frame();
	EXPECT_EQ(read("DSW"), 0x01u);
	// S is still held, but its bits are gone with the condition, and A keeps 0x01 cleared. What is
	// left is B.
	EXPECT_EQ(read("IN0"), 0x02u);
	EXPECT_EQ(read("SEL"), 0x01u);
	release_all();
	frame();
	EXPECT_EQ(read("IN0"), 0x01u);
}

TEST_F(port_machine_test, ReadsNeedTheFinalPassAndKnownTags)
{
	start(INPUT_PORTS_NAME(digital_ports));
	// The ports exist after start(), yet reading them is refused until ready() has run, so
	// start-up code cannot take values that the settings may still change.
	expect_fatal([&] { read("IN0"); }, "Input ports cannot be read at init time!");
	ready();
	expect_fatal([&] { read("NOPE"); }, "Unable to locate input port 'NOPE'");
	expect_fatal([&] { input_port_write_by_tag(machine, "NOPE", 1, 1); }, "Unable to locate input port 'NOPE'");
	// The variant with _safe in its name ignores an unknown tag, where the plain write above is
	// fatal.
	input_port_write_by_tag_safe(machine, "NOPE", 1, 1);
	EXPECT_EQ(input_port_read_by_tag_or_default(machine, "NOPE", 0x5a), 0x5au);
	// The default is for a missing port alone; a port that exists gives its own value, 0x02, and
	// not 0x5a.
	EXPECT_EQ(input_port_read_by_tag_or_default(machine, "DSW", 0x5a), 0x02u);
}

// clang-format off
INPUT_PORTS_START(joystick_ports)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_4WAY PORT_CODE(KEY_UP)
	PORT_BIT(0x02, 0x00, JOYSTICK_DOWN) PORT_4WAY PORT_CODE(KEY_DOWN)
	PORT_BIT(0x04, 0x00, JOYSTICK_LEFT) PORT_4WAY PORT_CODE(KEY_LEFT)
	PORT_BIT(0x08, 0x00, JOYSTICK_RIGHT) PORT_4WAY PORT_CODE(KEY_RIGHT)
	PORT_BIT(0x10, 0x00, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEY_UP)
	PORT_BIT(0x20, 0x00, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEY_RIGHT)
	PORT_BIT(0x40, 0x00, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEY_DOWN)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, FourWayJoysticksKeepOneDirection)
{
	// The message about the joystick map, checked at the end, is printed with verbose output on.
	options->set("verbose", "1");
	start(INPUT_PORTS_NAME(joystick_ports));
	ready();
	// diagonal from rest: one of the two, kept while both are held; 8-way gives both
	press(ITEM_ID_UP);
	press(ITEM_ID_RIGHT);
	frame();
	// Which of the two wins is not fixed, so the test takes either and then requires the same one
	// for as long as both keys stay down.
	const uint32_t chosen = read("JOY") & 0x0f;
	EXPECT_TRUE(chosen == 0x01 || chosen == 0x08) << chosen;
	EXPECT_EQ(read("JOY") & 0x30, 0x30u);
	frame(3);
	EXPECT_EQ(read("JOY") & 0x0f, chosen);

	// up pressed while right is held switches to up
	release_all();
	press(ITEM_ID_RIGHT);
	frame();
	EXPECT_EQ(read("JOY") & 0x0f, 0x08u);
	press(ITEM_ID_UP);
	frame();
	// Right is still held. The newly pressed direction takes over, which lets a player turn a
	// corner without letting go first.
	EXPECT_EQ(read("JOY") & 0x0f, 0x01u);

	// up and down together give neither
	release_all();
	press(ITEM_ID_UP);
	press(ITEM_ID_DOWN);
	frame();
	// The whole port is compared, so the eight-way stick is covered as well: opposite directions
	// cancel there too, although that stick allows two directions at once.
	EXPECT_EQ(read("JOY"), 0x00u);
	EXPECT_NE(output().find("Input: Changing default joystick map = s8.4s8.44s8.4445\n"), std::string::npos);
}

// clang-format off
INPUT_PORTS_START(impulse_ports)
	PORT_START("IN")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_IMPULSE(3) PORT_CODE(KEY_A)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_TOGGLE PORT_CODE(KEY_B)
	PORT_SERVICE(0x0c, 0x0c) PORT_CODE(KEY_S)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, ImpulsesLastTheirFramesAndTogglesFlip)
{
	start(INPUT_PORTS_NAME(impulse_ports));
	ready();
	// held for six frames, a press of impulse 3 is active for exactly three
	std::string pattern;
	press(ITEM_ID_A);
	for (int i = 0; i < 6; i++)
	{
		// a second press during the three frames does not extend them
		press(ITEM_ID_A, i != 1);
		frame();
		pattern += (read("IN") & 0x01) ? '1' : '0';
	}
	// The key goes up in the second frame and down again in the third. That new press falls inside
	// the running impulse and is lost, and since the key is then simply held, frames four to six
	// read 0.
	EXPECT_EQ(pattern, "111000");
	press(ITEM_ID_A, false);
	// A frame with the key up is needed, or the next press would look like the same one still
	// being held.
	frame();
	press(ITEM_ID_A);
	frame();
	EXPECT_EQ(read("IN") & 0x01, 0x01u);

	// a toggle flips at each press, held or not, and the service switch steps its
	// settings; the new value reaches the port through its default, a frame later
	pattern.clear();
	for (int press_b : { 1, 1, 0, 1, 0 })
	{
		press(ITEM_ID_B, press_b != 0);
		press(ITEM_ID_S, press_b != 0);
		frame();
		pattern += (read("IN") & 0x02) ? '1' : '0';
		pattern += (read("IN") & 0x0c) == 0x0c ? 'F' : 'N';
	}
	// Two characters for each frame: the toggle bit, then F for off or N for on. The press in
	// frame 1 shows in frame 2 (0F, 1N), holding and letting go change nothing (1N), and the press
	// in frame 4 shows in frame 5 (1N, 0F).
	EXPECT_EQ(pattern, "0F1N1N1N0F");
}

INPUT_PORTS_START(coin_ports)
	PORT_START("IN")
	PORT_BIT(0x01, 0x00, COIN1) PORT_CODE(KEYCODE(ITEM_ID_5))
INPUT_PORTS_END

TEST_F(port_machine_test, LockedOutCoinsOnlyWithTheOption)
{
	for (const char *lockout : { "1", "0" })
	{
		SCOPED_TRACE(lockout);
		// Each option value gets a new machine. The first pass takes down the fixture that the
		// framework has just set up, so SetUp() and TearDown() stay in pairs.
		TearDown();
		SetUp();
		options->set("coin_lockout", lockout);
		start(INPUT_PORTS_NAME(coin_ports));
		generic_machine_init(machine);
		ready();
		// Locks the first coin slot, index 0, which belongs to Coin 1. The lock is set in both
		// passes; the option decides whether the input respects it.
		coin_lockout_write(machine, 0, 1);
		press(ITEM_ID_5);
		frame();
		EXPECT_EQ(read("IN"), lockout[0] == '1' ? 0x00u : 0x01u);
		if (lockout[0] == '1')
		{
			EXPECT_STREQ(ui_popup_text(), "Coinlock disabled Coin 1.");
			EXPECT_EQ(ui_popup_seconds(), 3);
		}
	}
}

uint32_t custom_read_value = 0;
// Called when the port is read and not once a frame: the test changes custom_read_value and sees
// it in the next read without advancing.
uint32_t custom_read(const input_field_config *, void *)
{
	return custom_read_value;
}
std::vector<std::string> line_calls;
// param has to be a C string here; it becomes the first word of the logged line, so the log shows
// that the parameter of the definition arrives.
void changed_line(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval)
{
	line_calls.push_back(std::string(static_cast<const char *>(param)) + " " + std::to_string(field->mask) + " " +
	                     std::to_string(oldval) + "->" + std::to_string(newval));
}
// For a field without a device name the routine is handed the field's own record in place of a
// device, hence the cast. It must not be used with a named device, where the pointer would be a
// real one.
void output_line(running_device *device, int state)
{
	line_calls.push_back("out " + std::to_string(reinterpret_cast<const device_field_info *>(device)->field->mask) +
	                     " " + std::to_string(state));
}

// clang-format off
INPUT_PORTS_START(line_ports)
	PORT_START("IN")
	PORT_BIT(0x0f, 0x00, SPECIAL) PORT_CUSTOM(custom_read, nullptr)
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_CODE(KEY_A) PORT_CHANGED(changed_line, "a")
	PORT_START("OUT")
	PORT_BIT(0x06, 0x00, OUTPUT) PORT_WRITE_LINE_DEVICE(nullptr, output_line)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, LineRoutinesSupplyAndReceiveBits)
{
	// The log is a global and keeps its lines from one test to the next, so it is emptied before
	// use.
	line_calls.clear();
	start(INPUT_PORTS_NAME(line_ports));
	ready();
	custom_read_value = 0x5;
	EXPECT_EQ(read("IN"), 0x05u);
	// a changed routine runs once per change of its bits, with the old and new values
	press(ITEM_ID_A);
	frame(3);
	release_all();
	frame(2);
	// The key was down for three frames and up for two, but only the two changes are logged. The
	// values are shifted down to the field's lowest bit: 0x10 is reported as 1.
	EXPECT_EQ(line_calls, (std::vector<std::string>{ "a 16 0->1", "a 16 1->0" }));

	// output fields: their bits of what the system writes, when they change
	line_calls.clear();
	input_port_write_by_tag(machine, "OUT", 0xff, 0x01);
	input_port_write_by_tag(machine, "OUT", 0x04, 0xff);
	input_port_write_by_tag(machine, "OUT", 0x04, 0xff);
	// The first write leaves the bits 0x06 as they were, so nothing is called. The second sets
	// 0x04, which arrives shifted by the field's position: 0x04 >> 1 = 2. The third repeats it and
	// changes nothing.
	EXPECT_EQ(line_calls, (std::vector<std::string>{ "out 6 2" }));
}

/* ----- analog fields ----- */

// clang-format off
INPUT_PORTS_START(analog_ports)
	PORT_START("PADDLE")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_CODE(JOY_X)
		PORT_CODE_INC(KEY_RIGHT) PORT_CODE_DEC(KEY_LEFT)
	PORT_START("PEDAL")
	PORT_BIT(0xff, 0x00, PEDAL) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(20)
		PORT_CODE_INC(KEY_UP)
	PORT_START("GUN")
	PORT_BIT(0xff, 0x00, LIGHTGUN_X) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_CODE(JOY_X)
		PORT_CROSSHAIR(X, 1.0, 0.0, 0.0)
	PORT_BIT(0xff00, 0x0000, LIGHTGUN_Y) PORT_MINMAX(0, 0xff00) PORT_SENSITIVITY(100) PORT_CODE(JOY_Y)
		PORT_CROSSHAIR(Y, -0.5, 0.75, 0.0)
	PORT_START("REL")
	PORT_BIT(0xff, 0x00, DIAL) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_CODE_INC(KEY_RIGHT)
	PORT_BIT(0x700, 0x000, POSITIONAL) PORT_POSITIONS(8) PORT_SENSITIVITY(100) PORT_KEYDELTA(10)
		PORT_CODE_INC(KEY_RIGHT)
	PORT_BIT(0xff0000, 0x000000, TRACKBALL_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_RESET
		PORT_CODE_INC(KEY_RIGHT)
	PORT_START("STEP")
	PORT_BIT(0xff, 0x00, DIAL_V) PORT_SENSITIVITY(100) PORT_CODE_INC(KEY_DOWN)
	PORT_BIT(0xff00, 0x0000, MOUSE_X) PORT_SENSITIVITY(100) PORT_CODE(JOY_Y)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, PaddleFollowsItsAxisAndKeysAndCentres)
{
	start(INPUT_PORTS_NAME(analog_ports));
	ready();
	EXPECT_EQ(read("PADDLE"), 0x80u);
	// full positive deflection: 0x80 + ((65536 * ((0xFF - 0x80) << 8)) >> 24) = 0xFF
	const std::pair<int32_t, uint32_t> axis[] = { { 65536, 0xff }, { -65536, 0x00 }, { 32768, 0xbf }, { 0, 0x80 } };
	// Half deflection gives 0x80 + ((32768 * 0x7f00) >> 24) = 0x80 + 63 = 0xbf. The negative side
	// has 128 units, so -65536 goes all the way to 0x00.
	for (const auto &a : axis)
	{
		set(JOY_X, a.first);
		frame();
		EXPECT_EQ(read("PADDLE"), a.second) << a.first;
	}

	// one frame of the increment key moves it by the key delta (10 units, cut down to 9
	// by the fixed-point steps); released, it returns to the centre
	press(ITEM_ID_RIGHT);
	frame();
	EXPECT_EQ(read("PADDLE"), 0x89u);
	// The key delta is turned into accumulator units through keyscalepos, and the shift drops the
	// fraction. A second fraction is lost on the way back to port units, which is where the tenth
	// unit goes.
	EXPECT_EQ(analog("PADDLE", 0xff)->accum, (10 * analog("PADDLE", 0xff)->keyscalepos) >> 24);
	release_all();
	frame();
	EXPECT_EQ(read("PADDLE"), 0x80u);

	// a pedal rests at its low end and falls back to it
	EXPECT_EQ(read("PEDAL"), 0x00u);
	press(ITEM_ID_UP);
	// Three frames of 20 units make about 60. The limit of 0x30, which is 48, leaves room for the
	// rounding of each step.
	frame(3);
	const uint32_t pressed = read("PEDAL");
	EXPECT_GT(pressed, 0x30u);
	release_all();
	frame();
	// Unlike the paddle, which is centred after one frame here, the pedal is checked for falling
	// at all first and for reaching its low end after three more frames.
	EXPECT_LT(read("PEDAL"), pressed);
	frame(3);
	EXPECT_EQ(read("PEDAL"), 0x00u);
}

// Key speeds far beyond the menu's range still move the paddle the way their
// sign says and centre it, however large their product with the key scale.
TEST_F(port_machine_test, HugeKeySpeedsMoveThePaddleTheWayTheirSignSays)
{
	const struct
	{
		int32_t  delta, centerdelta;
		uint32_t pressed;
	} cases[] = {
		{ 5000000, 5000000, 0xff },
		{ -5000000, 5000000, 0x00 },
		{ INT32_MAX, INT32_MAX, 0xff },
		{ INT32_MIN, INT32_MAX, 0x00 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.delta);
		// A new machine for each case, so the speeds and the position of the previous case are
		// gone.
		TearDown();
		SetUp();
		start(INPUT_PORTS_NAME(analog_ports));
		ready();
		const input_field_config *paddle = field("PADDLE", 0xff);
		input_field_user_settings settings;
		// The current settings are fetched first and just the two speeds replaced, because the set
		// call takes the whole record and would otherwise overwrite the rest.
		input_field_get_user_settings(paddle, &settings);
		settings.delta = c.delta;
		settings.centerdelta = c.centerdelta;
		input_field_set_user_settings(paddle, &settings);
		press(ITEM_ID_RIGHT);
		frame(2);
		// The same increment key is held in all cases. A negative delta turns its direction round,
		// so it ends at 0x00 instead of 0xff.
		EXPECT_EQ(read("PADDLE"), c.pressed);
		release_all();
		frame();
		// One frame has to be enough, and the paddle must stop at the centre instead of shooting
		// past it.
		EXPECT_EQ(read("PADDLE"), 0x80u);
	}
}

// Frame lengths are limited to one second either way; a negative one (the
// frame after loading an older state) keeps its size down to minus one second.
TEST_F(port_machine_test, FrameTimesAreLimitedToOneSecondEitherWay)
{
	start(INPUT_PORTS_NAME(analog_ports));
	ready();
	_input_port_private *portdata = machine->input_port_data;
	const attotime now = timer_current_time(machine);
	// A negative time has negative seconds and a positive fraction: -1 with 0.7 means -0.3 s, and
	// -3 with 0.5 means -2.5 s, which is cut to -1 s.
	const struct { int32_t seconds; int64_t attoseconds; int64_t nsec; } cases[] =
	{
		{  0, 250000000000000000, 250000000 },
		{  1, 500000000000000000, 1000000000 },
		{ -1, 700000000000000000, -300000000 },
		{ -1, 0,                  -1000000000 },
		{ -3, 500000000000000000, -1000000000 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.nsec);
		// the last frame began at now - difference
		portdata->last_frame_time = attotime_subtract(now, attotime_make(c.seconds, c.attoseconds));
		frame();
		EXPECT_EQ(portdata->last_delta_nsec, c.nsec);
	}

	// a read 0.5 s before the frame began goes back half a frame from the
	// previous position: 0 + (65536 - 0) * -0.5 s / 1 s
	analog_field_state *paddle = const_cast<analog_field_state *>(analog("PADDLE", 0xff));
	// Previous position at the centre and current one at full deflection, so the read has to
	// interpolate over a known distance of 65536.
	paddle->previous = 0;
	paddle->accum = 65536;
	portdata->last_delta_nsec = 1000000000;
	portdata->last_frame_time = attotime_add(now, attotime_make(0, 500000000000000000));
	// The interpolated position is -32768, half way to the low end: 0x80 - ((32768 * 0x8000) >>
	// 24) = 0x80 - 64 = 0x40.
	EXPECT_EQ(read("PADDLE"), 0x40u);
}

// Other than the paddle, a light gun uses one scale over the whole range and takes no notice of
// its default when an axis is present: the default here is 0, but an axis at rest gives the
// middle.
TEST_F(port_machine_test, LightgunUsesOneScaleAndGivesTheCrosshair)
{
	start(INPUT_PORTS_NAME(analog_ports));
	ready();
	set(JOY_X, -65536);
	set(JOY_Y, 65536);
	frame();
	// X shares the port with Y and sits in the low byte: fully left is 0x00, and fully down in the
	// high byte is 0xff.
	EXPECT_EQ(read("GUN"), 0xff00u);
	float x = -1, y = -1;
	EXPECT_TRUE(input_port_crosshair_position(machine, 0, &x, &y));
	EXPECT_FLOAT_EQ(x, 0.0f);
	// a negative scale runs the other way: 0.75 + (1 - 1) * 0.5
	EXPECT_FLOAT_EQ(y, 0.75f);
	set(JOY_X, 65536);
	set(JOY_Y, 0);
	frame();
	// Y at rest is half of 255, or 127.5, cut to 127, which is 0x7f. X at its positive end is
	// 0xff.
	EXPECT_EQ(read("GUN"), 0x7fffu);
	EXPECT_TRUE(input_port_crosshair_position(machine, 0, &x, &y));
	EXPECT_FLOAT_EQ(x, 1.0f);
	// The crosshair is worked out from the port value and not from the raw axis, so it carries the
	// cut to 127 with it: 127 / 255 instead of exactly one half.
	EXPECT_FLOAT_EQ(y, 0.75f + (1.0f - 127.0f / 255.0f) * 0.5f);
	// No field of this definition belongs to player index 1, so there is no position to give.
	EXPECT_FALSE(input_port_crosshair_position(machine, 1, &x, &y));
}

// One key drives three fields packed into a single port, each with the same speed of 10 but a
// different rule at the end of its range.
TEST_F(port_machine_test, RelativeControlsWrapClampAndReset)
{
	start(INPUT_PORTS_NAME(analog_ports));
	ready();
	press(ITEM_ID_RIGHT);
	std::vector<uint32_t> dial, positional, trackball;
	for (int i = 0; i < 26; i++)
	{
		frame();
		// A single read supplies all three values, so they belong to the same moment.
		const uint32_t value = read("REL");
		dial.push_back(value & 0xff);
		positional.push_back((value >> 8) & 0x7);
		trackball.push_back(value >> 16);
	}
	// ten units a frame; past 255 the dial comes back near 0
	EXPECT_EQ(dial[0], 10u);
	EXPECT_EQ(dial[24], 250u);
	// Twenty-six frames of 10 units make 260, and 260 - 256 = 4.
	EXPECT_EQ(dial[25], 4u);
	// a positional control without wrapping stops at its last position
	EXPECT_EQ(positional[0], 7u);
	EXPECT_EQ(positional[25], 7u);
	// with reset, a trackball reports each frame's movement alone
	EXPECT_EQ(trackball[0], 10u);
	EXPECT_EQ(trackball[25], 10u);
	release_all();
	frame();
	EXPECT_EQ(read("REL") >> 16, 0u);
	// A dial has no centre to return to: letting the key go leaves it where it was, while the
	// trackball above falls to 0 because there was no movement in that frame.
	EXPECT_EQ(read("REL") & 0xff, 4u);
}

// With no PORT_KEYDELTA in the definition a key counts presses instead of frames, which suits
// controls that step.
TEST_F(port_machine_test, KeysWithoutDeltaStepOncePerPress)
{
	start(INPUT_PORTS_NAME(analog_ports));
	ready();
	for (int presses = 1; presses <= 3; presses++)
	{
		press(ITEM_ID_DOWN);
		// Held for four frames, the key still adds one step, because the step belongs to the
		// press.
		frame(4);
		EXPECT_EQ(read("STEP") & 0xff, uint32_t(presses));
		release_all();
		// The frame with the key up makes the next press a new one.
		frame();
	}
	// an unchanged absolute reading on a mouse-type field keeps adding
	set(JOY_Y, 1024);
	frame(3);
	EXPECT_EQ((read("STEP") >> 8) & 0xff, 6u);
	// The reading of 1024 is added once in each of the three frames, 3072 in all. At this
	// sensitivity 512 accumulator units make one port unit, which gives the 6 above.
	EXPECT_EQ(analog("STEP", 0xff00)->accum, 3 * 1024);
}

/* ----- start-up ----- */

// clang-format off
INPUT_PORTS_START(paddle_only)
	PORT_START("IN")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100)
	PORT_START("IN2")
	PORT_BIT(0xff, 0x80, PADDLE_V) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100)
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, AnalogControlsEnableTheirDeviceClass)
{
	struct
	{
		const char *value;
		const char *output;
		bool        mouse;
	// clang-format off
	} cases[] = {
		{ "mouse", "Input: Autoenabling mouse due to presence of a paddle\n"
		           "Input: Autoenabling mouse due to presence of a paddle\n", true },
		{ "none", "", false },
		{ "mice", "Invalid paddle_device value mice; reverting to keyboard\n", false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.value);
		TearDown();
		SetUp();
		options->set("verbose", "1");
		options->set("paddle_device", c.value);
		// Started without its ports, so that the output up to here can be thrown away and what is
		// captured afterwards comes from start_ports() alone.
		start(INPUT_PORTS_NAME(paddle_only), "portsys", false);
		capture->clear();
		start_ports();
		EXPECT_EQ(output(), c.output);
		// "mice" is no known value and falls back to the keyboard, which leaves the mouse off just
		// as "none" does.
		EXPECT_EQ(input_device_class_enabled(machine, DEVICE_CLASS_MOUSE) != 0, c.mouse);
	}
}

// clang-format off
INPUT_PORTS_START(key_ports)
	PORT_START("KEYS")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_CHAR('a') PORT_CHAR('A')
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_BIT(0x04, 0x00, KEYBOARD)
	PORT_BIT(0x08, 0x00, KEYPAD) PORT_CHAR(UCHAR_KEY(F1)) PORT_CHAR(0xe9) PORT_CHAR(1)
	PORT_BIT(0x10, 0x00, KEYBOARD) PORT_CHAR(uint32_t(int8_t(0xe9)))
	PORT_BIT(0x20, 0x00, KEYBOARD) PORT_NAME("Return") PORT_CHAR(13)
	PORT_START("ROT")
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_4WAY PORT_ROTATED
INPUT_PORTS_END
// clang-format on

TEST_F(port_machine_test, KeysWithoutNamesAreNamedFromTheirCharacters)
{
	options->set("verbose", "1");
	start(INPUT_PORTS_NAME(key_ports));
	// clang-format off
	const std::pair<uint32_t, const char *> names[] = {
		{ 0x01, "a  A" }, { 0x02, "Shift" }, { 0x04, "Unnamed Key" }, { 0x08, "F1 \xc3\xa9 ???" },
		{ 0x10, "\xc3\xa9" }, { 0x20, "Return" },
	};
	// clang-format on
	for (const auto &n : names)
		EXPECT_STREQ(input_field_name(field("KEYS", n.first)), n.second) << n.first;
	// the rotated four-way stick selects the rotated map
	EXPECT_NE(output().find("Input: Changing default joystick map = 4444s8888..444458888.444555888.ss5.222555666."
	                        "222256666.2222s6666.2222s6666\n"),
	          std::string::npos);
}

TEST_F(port_machine_test, AnExplicitJoystickMapIsLeftAlone)
{
	options->set("verbose", "1");
	// The definition has a rotated four-way stick, which would select the rotated map by itself. A
	// map given by the user must keep that choice from being made, so no message may appear.
	options->set("joystick_map", "s8.4s8.44s8.4445");
	start(INPUT_PORTS_NAME(key_ports));
	EXPECT_EQ(output().find("Input: Changing default joystick map"), std::string::npos);
}

} // namespace

/* ----- the "input" configuration section ----- */

namespace {

using portmachine::port_machine_test;

// clang-format off
INPUT_PORTS_START(settings_ports)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x00, BUTTON1)
	PORT_BIT(0xff00, 0x8000, PADDLE) PORT_MINMAX(0, 0xff00) PORT_SENSITIVITY(40) PORT_KEYDELTA(12)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x01, "Lives")
	PORT_DIPSETTING(0x00, "1") PORT_DIPSETTING(0x01, "2") PORT_DIPSETTING(0x02, "3")
	PORT_START(nullptr)
	PORT_BIT(0x10, 0x10, COIN1)
INPUT_PORTS_END
// clang-format on

class input_settings : public port_machine_test
{
protected:
	// A new machine of the system with the same options and files.
	void boot(const input_port_token *tokens = INPUT_PORTS_NAME(settings_ports))
	{
		// The old machine has to be gone before another one is started with its files.
		tm.reset();
		start(tokens);
		// The coin counts are stored in the same files, so the part that holds them is set up
		// before the settings are loaded.
		generic_machine_init(machine);
		load_settings();
	}
	const input_field_config *paddle() const { return field("IN0", 0xff00); }
	const input_field_config *lives() const { return field("DSW", 0x03); }
	// This port has no tag to search for, so it is reached by its place: third in the list after
	// IN0 and DSW.
	const input_field_config *untagged() const { return machine->portlist.head->next->next->fieldlist; }
};

// The defaults file holds the mappings by input type that differ from the built-in ones. A mapping
// set back to its default must vanish from the file again.
TEST_F(input_settings, DefaultsSaveOnlyWhatDiffers)
{
	boot();
	const input_seq key_a = parse("KEYCODE_A");
	input_type_set_seq(machine, IPT_BUTTON1, 0, SEQ_TYPE_STANDARD, &key_a);
	save_settings();
	const std::string saved = read_file(cfg_path("default.cfg"));
	EXPECT_NE(saved.find("        <input>\r\n            <port type=\"P1_BUTTON1\">\r\n"
	                     "                <newseq type=\"standard\">\r\n                    KEYCODE_A\r\n"
	                     "                </newseq>\r\n            </port>\r\n        </input>\r\n"),
	          std::string::npos)
	    << saved;
	// Looks for a second port element behind the first. One changed mapping must not bring the
	// unchanged ones into the file.
	EXPECT_EQ(saved.find("<port", saved.find("<port") + 1), std::string::npos);

	// read back by the next run; restored, it is gone at the next save
	boot();
	EXPECT_TRUE(same(input_type_seq(machine, IPT_BUTTON1, 0, SEQ_TYPE_STANDARD), parse("KEYCODE_A")));
	const input_type_state *entry = machine->input_port_data->type_to_desc[IPT_BUTTON1][0];
	// The sequence to restore is taken from the entry's own defaults, which stay unchanged beside
	// the current mapping.
	input_type_set_seq(machine, IPT_BUTTON1, 0, SEQ_TYPE_STANDARD, &entry->desc.seq[SEQ_TYPE_STANDARD]);
	save_settings();
	// With nothing left to save, the whole section is absent and not just empty.
	EXPECT_EQ(read_file(cfg_path("default.cfg")).find("<input>"), std::string::npos);
}

// Changes one thing of each kind, saves, loads into a new machine and saves again. Equal bytes
// prove that nothing is lost, rounded or added on the way through the file.
TEST_F(input_settings, SystemSettingsSurviveARunByteForByte)
{
	boot();
	input_field_user_settings user;
	input_field_get_user_settings(paddle(), &user);
	user.sensitivity = 75;
	user.seq[SEQ_TYPE_INCREMENT] = parse("KEYCODE_B");
	input_field_set_user_settings(paddle(), &user);
	// The switch moves from its default 0x01 to 0x02, the value looked for in the file below.
	input_field_select_next_setting(lives());
	input_field_get_user_settings(untagged(), &user);
	// An empty sequence is a choice of its own, no input at all. It is written as NONE and must
	// not be mixed up with a sequence left at its default, which is not written.
	user.seq[SEQ_TYPE_STANDARD] = input_seq_make({});
	input_field_set_user_settings(untagged(), &user);
	coin_counter_write(machine, 2, 1);
	// A count is made when the line goes from 0 to 1, so switching on and off again gives 1.
	coin_counter_write(machine, 2, 0);
	save_settings();
	const std::string first = read_file(cfg_path("portsys.cfg"));
	// the paddle's increment sequence goes under "decrement"; the untagged port by its index
	const char *const pieces[] = {
		"<port tag=\"IN0\" type=\"P1_PADDLE\" mask=\"65280\" defvalue=\"32768\" sensitivity=\"75\">",
		"<newseq type=\"decrement\">\r\n                    KEYCODE_B",
		"<port tag=\"DSW\" type=\"DIPSWITCH\" mask=\"3\" defvalue=\"1\" value=\"2\" />",
		"<port tag=\"(PORT#2)\" type=\"COIN1\" mask=\"16\" defvalue=\"16\">",
		"<newseq type=\"standard\">\r\n                    NONE",
		"<coins index=\"2\" number=\"1\" />",
	};
	for (const char *piece : pieces)
		EXPECT_NE(first.find(piece), std::string::npos) << piece << "\n" << first;
	// The key speed was not changed, and an unchanged number is left out even though the same port
	// element carries a changed sensitivity.
	EXPECT_EQ(first.find("keydelta"), std::string::npos);

	boot();
	const analog_field_state *state = paddle()->state->analog;
	EXPECT_EQ(state->sensitivity, 75);
	// Not in the file, so it comes from the definition.
	EXPECT_EQ(state->delta, 12);
	EXPECT_TRUE(same(&paddle()->state->seq[SEQ_TYPE_INCREMENT], parse("KEYCODE_B")));
	EXPECT_EQ(lives()->state->value, 0x02u);
	EXPECT_EQ(untagged()->state->seq[SEQ_TYPE_STANDARD].code[0], SEQ_END);
	EXPECT_EQ(coin_counter_value(machine, 2), 1);
	save_settings();
	EXPECT_EQ(read_file(cfg_path("portsys.cfg")), first);

	// a DIP switch back at its default writes nothing
	input_field_select_previous_setting(lives());
	save_settings();
	EXPECT_EQ(read_file(cfg_path("portsys.cfg")).find("tag=\"DSW\""), std::string::npos);
}

// Loads numbers that the menu might not offer, then saves and loads once more, so the limits must
// hold in both directions of the file.
TEST_F(input_settings, NumbersFromTheFileAreTakenAsWritten)
{
	// only a sensitivity below 1 is raised to 1 (the position divides by it);
	// a missing or unreadable number restores the driver's
	const struct
	{
		const char *attributes;
		// The definition gives a key speed of 12 and no centring speed; the last two rows show
		// that the centring speed then starts at 12 as well. A number may be written as hex with a
		// dollar sign, where $20 is 32, or as decimal with a hash, where #3 is 3.
		int32_t     sensitivity, delta, centerdelta;
	} cases[] = {
		{ "sensitivity=\"400\" keydelta=\"-5\" centerdelta=\"1000\"", 400, -5, 1000 },
		{ "sensitivity=\"0\" keydelta=\"100000\" centerdelta=\"-7\"", 1, 100000, -7 },
		{ "sensitivity=\"-5\" keydelta=\"$20\" centerdelta=\"#3\"", 1, 32, 3 },
		{ "sensitivity=\"2147483647\" keydelta=\"-2147483648\"", 2147483647, INT32_MIN, 12 },
		{ "sensitivity=\"junk\"", 40, 12, 12 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.attributes);
		// The file has to be in place before boot(), which is when it is read.
		write_file(cfg_path("portsys.cfg"),
		           std::string("<voxaconfig version=\"10\"><system name=\"portsys\"><input>"
		                       "<port tag=\"IN0\" type=\"P1_PADDLE\" mask=\"65280\" defvalue=\"32768\" ") +
		               c.attributes +
		               "/><port tag=\"DSW\" type=\"DIPSWITCH\" mask=\"3\" defvalue=\"1\" value=\"253\"/>"
		               "<port tag=\"DSW\" type=\"DIPSWITCH\" mask=\"7\" defvalue=\"1\" value=\"2\"/>"
		               "</input></system></voxaconfig>");
		boot();
		const analog_field_state *state = paddle()->state->analog;
		EXPECT_EQ(state->sensitivity, c.sensitivity);
		EXPECT_EQ(state->delta, c.delta);
		EXPECT_EQ(state->centerdelta, c.centerdelta);
		// 253 is kept whole and matches no setting; the port reads its bits (1);
		// the element with another mask matches no field
		EXPECT_EQ(lives()->state->value, 253u);
		EXPECT_STREQ(input_field_setting_name(lives()), "INVALID");
		// The stored value is masked when it reaches the port: 253 is 0xfd, and 0xfd & 0x03 =
		// 0x01.
		EXPECT_EQ(read("DSW"), 0x01u);

		// the next run reads back what this one saves; the switch's bits are its
		// default's, so it is not written
		save_settings();
		EXPECT_EQ(read_file(cfg_path("portsys.cfg")).find("tag=\"DSW\""), std::string::npos);
		boot();
		state = paddle()->state->analog;
		EXPECT_EQ(state->sensitivity, c.sensitivity);
		EXPECT_EQ(state->delta, c.delta);
		EXPECT_EQ(state->centerdelta, c.centerdelta);
		// As the switch was not written, the second run starts it at its default 1, and the odd
		// 253 is gone for good.
		EXPECT_EQ(lives()->state->value, 0x01u);
	}
}

// A controller file changes the defaults themselves, in contrast to a player's settings, which are
// kept beside them. The remaps act on all mappings that contain the old code, one after the other
// in the order of the file.
TEST_F(input_settings, ControllerRemapsBecomeTheDefaults)
{
	ASSERT_TRUE(write_file(dir.path() + "/ctrlr/pad.cfg",
	                       "<voxaconfig version=\"10\"><system name=\"default\"><input>"
	                       "<remap origcode=\"KEYCODE_LCONTROL\" newcode=\"KEYCODE_A\"/>"
	                       "<remap origcode=\"KEYCODE_A\" newcode=\"KEYCODE_B\"/>"
	                       "<remap origcode=\"NOT_A_CODE\" newcode=\"KEYCODE_C\"/>"
	                       "<port type=\"P1_START\"><newseq type=\"STANDARD\">KEYCODE_S</newseq>"
	                       "<newseq type=\"other\">KEYCODE_E</newseq><newseq type=\"increment\">BAD_CODE</newseq></port>"
	                       "<port type=\"P1_BUTTON2\"><newseq type=\"standard\">KEYCODE_D OR JOYCODE_3_NOSUCH</newseq></port>"
	                       "</input></system></voxaconfig>"));
	// The option names the file without its extension and has to be set before the machine loads
	// its settings.
	options->set("ctrlr", "pad");
	boot();
	// every A became B, the control key A and then B; the new sequences count as defaults
	EXPECT_TRUE(same(input_type_seq(machine, IPT_MAHJONG_A, 0, SEQ_TYPE_STANDARD), parse("KEYCODE_B")));
	const input_seq *button1 = input_type_seq(machine, IPT_BUTTON1, 0, SEQ_TYPE_STANDARD);
	// The control key of button 1 passes through both remaps, LCONTROL to A and then A to B. Only
	// the first code is compared, since the joystick and mouse alternatives behind it are not the
	// subject.
	EXPECT_EQ(button1->code[0], KEYCODE(ITEM_ID_B));
	EXPECT_TRUE(same(input_type_seq(machine, IPT_START, 0, SEQ_TYPE_STANDARD), parse("KEYCODE_S")));
	// a word this host cannot read is kept as code 0, the rest of the mapping with it
	// ("increment" in the file names index 2, SEQ_TYPE_DECREMENT)
	EXPECT_TRUE(same(input_type_seq(machine, IPT_START, 0, SEQ_TYPE_DECREMENT), input_seq_make({ 0 })));
	EXPECT_TRUE(same(input_type_seq(machine, IPT_BUTTON2, 0, SEQ_TYPE_STANDARD),
	                 input_seq_make({ KEYCODE(ITEM_ID_D), SEQ_OR, 0 })));
	save_settings();
	// The mappings now equal the defaults, as these were changed along with them, so there is
	// nothing to save for the player.
	EXPECT_EQ(read_file(cfg_path("default.cfg")).find("<input>"), std::string::npos);
}

} // namespace

/* ----- recording and playback ----- */

namespace {

using portmachine::port_machine_test;

// clang-format off
INPUT_PORTS_START(record_ports)
	PORT_START("IN")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_CODE(KEY_A)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_CODE(KEY_B) PORT_IMPULSE(2)
	PORT_DIPNAME(0x0c, 0x04, "Mode") PORT_DIPSETTING(0x04, "A") PORT_DIPSETTING(0x08, "B")
	PORT_START("AN")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(60) PORT_KEYDELTA(5) PORT_CODE(JOY_X)
		PORT_CODE_INC(KEY_RIGHT)
	PORT_BIT(0xff00, 0x0000, DIAL) PORT_SENSITIVITY(100) PORT_KEYDELTA(3) PORT_CODE_INC(KEY_RIGHT)
INPUT_PORTS_END
// clang-format on

class recording : public port_machine_test
{
protected:
	// With video the speed figure starts at real speed.
	void boot(const char *option, const std::string &file, const char *name = "portsys",
	          const input_port_token *tokens = INPUT_PORTS_NAME(record_ports), bool video = false)
	{
		// Ends the previous run first, which closes its file. The options outlive a machine, so
		// both are cleared before one is set; otherwise a playback would go on recording into the
		// old file.
		tm.reset();
		options->set("record", "");
		options->set("playback", "");
		if (option != nullptr)
			options->set(option, file);
		start(tokens, name, false);
		if (video)
			video_init(machine);
		// The base time goes into the header, which is written while the ports start, so it must
		// be set before start_ports(). A fixed number makes the header predictable.
		machine->voxa_data->base_time = 1234567890;
		start_ports();
		ready();
	}
	// The ports of the run so far, frame by frame.
	std::vector<std::pair<uint32_t, uint32_t>> frames;
	void sample() { frames.emplace_back(read("IN"), read("AN")); }
	std::string inp(const char *name) const { return dir.path() + "/inp/" + name; }
	std::string header(const std::string &file) const { return read_file(file).substr(0, 64); }

	// Inputs that change from frame to frame.
	void drive(int frame)
	{
		// The three keys repeat after 3, 7 and 10 frames, so their patterns drift against each
		// other and give many combinations. The axis climbs by 9000 a frame and wraps within
		// -65536 to 65535.
		press(ITEM_ID_A, frame % 3 == 0);
		press(ITEM_ID_B, frame % 7 == 1);
		press(ITEM_ID_RIGHT, frame % 10 < 4);
		set(JOY_X, (frame * 9000) % 131072 - 65536);
	}
};

// Checks the 64 bytes by position: 8 for the mark, 8 for the base time with the low byte first, 4
// for the format version, 12 for the system name and 32 for the program text.
TEST_F(recording, TheHeaderNamesTheRecording)
{
	boot("record", "rec.inp");
	frame(2);
	tm.reset();
	const std::string head = header(inp("rec.inp"));
	ASSERT_EQ(head.size(), 64u);
	// The length is given to the string because the expected bytes contain zeros; a plain literal
	// would end at the first one.
	EXPECT_EQ(head.substr(0, 8), std::string("VOXAINP\0", 8));
	EXPECT_EQ(get_le64(reinterpret_cast<const uint8_t *>(head.data()) + 8), 1234567890u);
	EXPECT_EQ(head.substr(16, 4), std::string("\x03\x00\x00\x00", 4));
	EXPECT_EQ(head.substr(20, 12), std::string("portsys\0\0\0\0\0", 12));
	const std::string version = std::string("DRUX ") + build_version;
	EXPECT_EQ(head.substr(32, version.size() + 1), version + std::string(1, '\0'));

	// a name longer than the field is cut to 11 characters and its zero
	boot("record", "long.inp", "averylongname");
	tm.reset();
	EXPECT_EQ(header(inp("long.inp")).substr(20, 12), std::string("averylongna\0", 12));
	boot("playback", "long.inp", "averylongname");
	// The shortened name in the file must also be compared in its shortened form, or a system with
	// a long name could not play its own recordings.
	EXPECT_EQ(output().find("not for current system"), std::string::npos);
}

TEST_F(recording, APlaybackRepeatsTheRecordedRunFrameForFrame)
{
	boot("record", "run.inp", "portsys", INPUT_PORTS_NAME(record_ports), true);
	// This is what makes the average at the end of playback come out as 100%.
	ASSERT_EQ(video_get_speed_percent(), 1.0);
	// The first sample belongs to the frame made while the ports became ready. With the 99 of the
	// loop that makes 100.
	sample();
	for (int i = 0; i < 99; i++)
	{
		drive(i);
		frame();
		sample();
	}
	// A copy, because frames is emptied and filled again by the runs that follow.
	const std::vector<std::pair<uint32_t, uint32_t>> recorded = frames;
	const std::set<std::pair<uint32_t, uint32_t>> distinct(recorded.begin(), recorded.end());
	// Guards the comparison: if the inputs had hardly any effect, equal runs would prove nothing.
	EXPECT_GT(distinct.size(), 20u);

	// the played run with no inputs of its own and a DIP switch moved: the recorded values
	// (a copy of the played inputs is recorded at the same time)
	options->set("record", "copy.inp");
	tm.reset();
	options->set("playback", "run.inp");
	// The steps of boot() are written out here because boot() clears the record option, and this
	// run needs both.
	start(INPUT_PORTS_NAME(record_ports), "portsys", false);
	start_ports();
	ready();
	frames.clear();
	// The played values must cover the switch as well, so moving it may not show in the ports.
	input_field_select_next_setting(field("IN", 0x0c));
	sample();
	for (int i = 0; i < 99; i++)
	{
		frame();
		sample();
	}
	EXPECT_EQ(frames, recorded);
	EXPECT_EQ(output().find("Playback Ended"), std::string::npos);

	// the end of the data ends playback with its figures, without a division by zero
	capture->clear();
	// The recording holds 100 frames and this is the one after them, so its data is missing and
	// playback stops in the middle of a running machine.
	frame();
	EXPECT_STREQ(ui_popup_text(), "Playback Ended\nReason: End of file");
	// 100 frames: one from getting ready and 99 from the loop.
	EXPECT_EQ(output(), "Total playback frames: 100\nAverage recorded speed: 100%\n");
	EXPECT_EQ(analog("AN", 0xff)->sensitivity, 60);
	frame(2);
	// The ports go on working after playback; the paddle rests at 0x80, so the port is not 0.
	EXPECT_NE(read("AN"), 0u);

	// the copy plays back the same run
	options->set("record", "");
	tm.reset();
	options->set("playback", "copy.inp");
	start(INPUT_PORTS_NAME(record_ports), "portsys", false);
	start_ports();
	ready();
	frames.clear();
	sample();
	for (int i = 0; i < 99; i++)
	{
		frame();
		sample();
	}
	EXPECT_EQ(frames, recorded);
}

// Each recorded frame carries its time, and playback compares it with the machine's. A difference
// means the two runs have gone apart, and going on would feed inputs to the wrong moments.
TEST_F(recording, PlaybackOutOfStepWithTheRecordingEnds)
{
	boot("record", "timed.inp");
	tm->start_scheduler();
	emu_timer *stop = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "recording_stop");
	for (int i = 1; i <= 3; i++)
	{
		// Moves the machine's time on by a sixtieth of a second before each frame, so the recorded
		// frames have different times.
		tm->run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 60 * i), stop);
		frame();
	}
	boot("playback", "timed.inp");
	// Here the time is not moved, so this frame is at the start while the recording has it a
	// sixtieth of a second later.
	frame();
	EXPECT_STREQ(ui_popup_text(), "Playback Ended\nReason: Out of sync");
	// The frame made while getting ready was at time 0 in both runs, so that one still counts.
	EXPECT_NE(output().find("Total playback frames: 1\n"), std::string::npos);
}

TEST_F(recording, ASystemWithoutPortsRecordsItsFrames)
{
	// A null token list gives a machine with no ports. The frames are still written, 1 from
	// getting ready and 2 more, and playback counts the same 3 before the data runs out.
	boot("record", "empty.inp", "portsys", nullptr);
	frame(2);
	tm.reset();
	boot("playback", "empty.inp", "portsys", nullptr);
	frame(3);
	EXPECT_NE(output().find("Total playback frames: 3\n"), std::string::npos);
	EXPECT_NE(input_type_list(machine), nullptr);
}

MCONFIG_START(screen_ports_config)
	FRAME_TEST_SYSTEM
MCONFIG_END

const game_driver screen_ports_driver = { "src/drux/drivers/portsys.cpp", "0", "scrports", "Ports and a screen", "2024",
	                                      "Test", screen_ports_config, INPUT_PORTS_NAME(record_ports), nullptr,
	                                      nullptr, nullptr, 0 };

// A screen polls the ports twice a frame besides the frame's own update; a
// recording holds one frame header a frame, and the count says so.
TEST_F(recording, PlaybackCountsTheScreenFrames)
{
	// Index 0 is the recording and index 1 the playback, chosen by the first letter of the option.
	uint64_t frames[2] = {};
	for (const char *option : { "record", "playback" })
	{
		// This machine has its own option list, with the temporary directory itself as the input
		// directory, so the file does not go under inp. The start-up routine sets up the
		// configuration before the ports and ends with the final pass, which makes them readable.
		frame_machine m(&screen_ports_driver, { { "input_directory", dir.path() }, { option, "screen.inp" } },
		                [](running_machine *machine) {
			                config_init(machine);
			                input_port_init(machine, screen_ports_driver.ipt);
			                input_port_load_config(machine, CONFIG_PASS_FINAL, nullptr);
		                });
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		frames[option[0] == 'p'] = video_screen_get_frame_number(m.get()->primary_screen);
		m.end();
	}
	// Makes sure that enough frames ran for the count to mean something before the two runs are
	// compared.
	ASSERT_GE(frames[0], 9u);
	ASSERT_EQ(frames[1], frames[0]);
	// the header of the final configuration pass and one for each frame begun
	const std::string total = "Total playback frames: " + std::to_string(frames[0] + 1) + "\n";
	EXPECT_NE(output().find(total), std::string::npos) << output();
	// Playback covers the same time as the recording and so never reaches past its data; the count
	// is printed because the machine ends, not because playback stopped.
	EXPECT_EQ(output().find("Playback Ended"), std::string::npos) << output();
}

// Starts from a header that would be accepted and spoils one part for each case, so the message
// can be put down to that part.
TEST_F(recording, BrokenPlaybackFilesAreRefused)
{
	std::string good(64, '\0');
	good.replace(0, 8, std::string("VOXAINP\0", 8));
	good[16] = 3;
	good.replace(20, 7, "portsys");
	good.replace(32, 9, "DRUX test");
	// Overwrites bytes in a copy of the good header. As many bytes go out as come in, so the
	// length stays at 64 and the length check cannot be what fails.
	auto with = [&](size_t at, const std::string &bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
	const struct
	{
		const char *name;
		std::string file;
		// An unterminated system name is shown with 11 characters, since the last byte of its 12
		// is kept for the zero.
		const char *error;
	} cases[] = {
		{ "short", good.substr(0, 63), "Input file is corrupt or invalid (missing header)" },
		{ "empty", "", "Input file is corrupt or invalid (missing header)" },
		{ "magic", with(0, "VOXAINQ"), "Input file invalid or in an older, unsupported format" },
		{ "version", with(16, "\x02"), "Input file format version mismatch" },
		{ "system", with(20, std::string("othersys\0", 9)),
		  "Input file is for system 'othersys', not for current system 'portsys'\n" },
		// an unterminated name is shown as far as the field reaches
		{ "unterminated", with(20, std::string(12, 'x')),
		  "Input file is for system 'xxxxxxxxxxx', not for current system 'portsys'\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(write_file(inp("bad.inp"), c.file));
		tm.reset();
		options->set("playback", "bad.inp");
		start(INPUT_PORTS_NAME(record_ports), "portsys", false);
		// The file is opened and checked while the ports start, so that call must fail and not the
		// one that makes the machine.
		expect_fatal([&] { start_ports(); }, c.error);
	}
	tm.reset();
	options->set("playback", "missing.inp");
	start(INPUT_PORTS_NAME(record_ports), "portsys", false);
	expect_fatal([&] { start_ports(); }, "Failed to open file for playback");
	// nothing was played: the machine's end prints no playback figures
	tm.reset();
	EXPECT_EQ(output().find("Total playback frames"), std::string::npos) << output();

	// an unterminated version text is printed as far as its field reaches
	ASSERT_TRUE(write_file(inp("bad.inp"), with(32, std::string(32, 'v'))));
	// The output of the refused files is dropped, so the lines below come from this run.
	capture->clear();
	boot("playback", "bad.inp");
	// The text fills its field to the last byte and has no zero behind it, so the printing has to
	// stop after 32 characters by itself.
	EXPECT_NE(output().find("Recorded using " + std::string(32, 'v') + "\n"), std::string::npos);
	EXPECT_NE(output().find("Input file: bad.inp\nINP version 3.0\nCreated "), std::string::npos);
}

} // namespace
