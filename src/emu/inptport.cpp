// inptport.cpp - the built-in input-type table and the machine's type list.
//
// The 578 rows are not typed out: the row order, the tokens, the display
// names and the default sequences are computed at compile time from the
// type list and a few tables of keys per player, and checked there.
#include "emu/inptport.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "osd/osdcore.h"

#include <array>
#include <cstring>

namespace {

/* ----- names of the types ----- */

struct type_names
{
	const char *token;
	const char *display;   // of the player-1 row; null for none
};

constexpr type_names type_name[IPT_COUNT] = {
#define INPUT_TYPE_NAMES(name, display) { #name, display },
	INPUT_TYPE_LIST(INPUT_TYPE_NAMES)
#undef INPUT_TYPE_NAMES
};

static_assert(IPT_UI_UP == 166 && IPT_UI_SELECT == 174 && IPT_UI_SHOW_PROFILER == 183 && IPT_UI_PASTE == 186,
              "input types");

/* ----- row order ----- */

struct row_key
{
	uint16_t type;
	uint8_t  group;
	uint8_t  player;
};

struct row_order
{
	row_key row[INPUT_TYPE_ROWS];
	int     count;
};

// The analog rows come type by type, each with its eight players.
constexpr uint32_t analog_row_types[] = {
	IPT_PEDAL,       IPT_PEDAL2,      IPT_PEDAL3,     IPT_PADDLE,      IPT_PADDLE_V,   IPT_POSITIONAL,
	IPT_POSITIONAL_V, IPT_DIAL,       IPT_DIAL_V,     IPT_TRACKBALL_X, IPT_TRACKBALL_Y, IPT_AD_STICK_X,
	IPT_AD_STICK_Y,  IPT_AD_STICK_Z,  IPT_LIGHTGUN_X, IPT_LIGHTGUN_Y,  IPT_MOUSE_X,    IPT_MOUSE_Y,
};

// The user-interface rows in table order.
constexpr uint32_t ui_row_types[] = {
	IPT_UI_ON_SCREEN_DISPLAY, IPT_UI_DEBUG_BREAK, IPT_UI_CONFIGURE, IPT_UI_PAUSE, IPT_UI_RESET_MACHINE,
	IPT_UI_SOFT_RESET, IPT_UI_SHOW_GFX, IPT_UI_FRAMESKIP_DEC, IPT_UI_FRAMESKIP_INC, IPT_UI_THROTTLE,
	IPT_UI_FAST_FORWARD, IPT_UI_SHOW_FPS, IPT_UI_SNAPSHOT, IPT_UI_RECORD_MOVIE, IPT_UI_TOGGLE_CHEAT,
	IPT_UI_UP, IPT_UI_DOWN, IPT_UI_LEFT, IPT_UI_RIGHT, IPT_UI_HOME, IPT_UI_END, IPT_UI_PAGE_UP,
	IPT_UI_PAGE_DOWN, IPT_UI_SELECT, IPT_UI_CANCEL, IPT_UI_DISPLAY_COMMENT, IPT_UI_CLEAR, IPT_UI_ZOOM_IN,
	IPT_UI_ZOOM_OUT, IPT_UI_PREV_GROUP, IPT_UI_NEXT_GROUP, IPT_UI_ROTATE, IPT_UI_SHOW_PROFILER,
	IPT_UI_TOGGLE_UI, IPT_UI_PASTE, IPT_UI_TOGGLE_DEBUG, IPT_UI_SAVE_STATE, IPT_UI_LOAD_STATE,
};
static_assert(sizeof(ui_row_types) / sizeof(ui_row_types[0]) == 38, "user-interface rows");

constexpr uint32_t invalid_row_types[] = {
	IPT_UNKNOWN, IPT_UNUSED, IPT_SPECIAL, IPT_OTHER, IPT_ADJUSTER, IPT_DIPSWITCH, IPT_CONFIG, IPT_CATEGORY,
};

constexpr row_order build_row_order()
{
	row_order order{};
	auto add = [&order](uint32_t type, int group, int player) {
		order.row[order.count++] = row_key{ uint16_t(type), uint8_t(group), uint8_t(player) };
	};

	// per player: the sticks, the buttons, start and select; then the
	// mahjong to slot types for player 1, up to hanafuda for player 2
	for (int player = 0; player < MAX_PLAYERS; player++)
	{
		const int group = INPUT_GROUP_PLAYER1 + player;
		for (uint32_t type = IPT_JOYSTICK_UP; type <= IPT_BUTTON16; type++)
			add(type, group, player);
		add(IPT_START, group, player);
		add(IPT_SELECT, group, player);
		const uint32_t last = player == 0 ? IPT_SLOT_STOP_ALL : player == 1 ? IPT_HANAFUDA_NO : IPT_INVALID;
		for (uint32_t type = IPT_MAHJONG_A; type <= last; type++)
			add(type, group, player);
	}

	for (uint32_t type = IPT_START1; type <= IPT_INTERLOCK; type++)
		add(type, INPUT_GROUP_OTHER, 0);
	add(IPT_VOLUME_DOWN, INPUT_GROUP_OTHER, 0);
	add(IPT_VOLUME_UP, INPUT_GROUP_OTHER, 0);

	for (uint32_t type : analog_row_types)
		for (int player = 0; player < MAX_PLAYERS; player++)
			add(type, INPUT_GROUP_PLAYER1 + player, player);

	add(IPT_KEYPAD, INPUT_GROUP_OTHER, 0);
	add(IPT_KEYBOARD, INPUT_GROUP_OTHER, 0);

	for (uint32_t type : ui_row_types)
		add(type, INPUT_GROUP_UI, 0);
	for (uint32_t type = IPT_OSD_1; type <= IPT_OSD_16; type++)
		add(type, INPUT_GROUP_UI, 0);

	for (uint32_t type : invalid_row_types)
		add(type, INPUT_GROUP_INVALID, 0);
	return order;
}

constexpr row_order builtin_rows = build_row_order();
static_assert(builtin_rows.count == INPUT_TYPE_ROWS, "the built-in table has 578 rows");

/* ----- tokens and display names ----- */

constexpr bool is_player_row(const row_key &row)
{
	return row.group >= INPUT_GROUP_PLAYER1 && row.group <= INPUT_GROUP_PLAYER8;
}

// Rows named "P<n> <name>"; the other analog rows are "<name> <n>".
constexpr bool has_player_prefix(uint32_t type)
{
	return (type >= IPT_START && type <= IPT_SELECT) || (type >= IPT_JOYSTICK_UP && type <= IPT_HANAFUDA_NO) ||
	       (type >= IPT_PEDAL && type <= IPT_PEDAL3);
}

constexpr uint16_t NO_TEXT = 0xffff;

template<int SIZE>
struct text_table
{
	char     text[SIZE];
	int      length;
	uint16_t token[INPUT_TYPE_ROWS];
	uint16_t name[INPUT_TYPE_ROWS];

	constexpr void put(const char *s)
	{
		while (*s != 0)
			text[length++] = *s++;
	}
	constexpr void put(char c) { text[length++] = c; }
	constexpr uint16_t start() const { return uint16_t(length); }
	constexpr void finish() { text[length++] = 0; }
};

constexpr int TEXT_LIMIT = 32768;

constexpr text_table<TEXT_LIMIT> build_text()
{
	text_table<TEXT_LIMIT> table{};
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		const row_key &row = builtin_rows.row[index];
		const type_names &names = type_name[row.type];
		const char digit = char('1' + row.player);

		table.token[index] = table.start();
		if (is_player_row(row))
		{
			table.put('P');
			table.put(digit);
			table.put('_');
		}
		table.put(names.token);
		table.finish();

		table.name[index] = NO_TEXT;
		if (names.display == nullptr)
			continue;
		table.name[index] = table.start();
		if (is_player_row(row) && has_player_prefix(row.type))
		{
			table.put('P');
			table.put(digit);
			table.put(' ');
		}
		table.put(names.display);
		if (is_player_row(row) && input_type_is_analog(row.type) && !has_player_prefix(row.type) && row.player != 0)
		{
			table.put(' ');
			table.put(digit);
		}
		table.finish();
	}
	return table;
}

constexpr text_table<TEXT_LIMIT> builtin_text_draft = build_text();
static_assert(builtin_text_draft.length < TEXT_LIMIT, "token and name text fits");

// The same text without the unused tail.
template<int SIZE>
constexpr text_table<SIZE> trim_text(const text_table<TEXT_LIMIT> &draft)
{
	text_table<SIZE> table{};
	for (int i = 0; i < SIZE; i++)
		table.text[i] = draft.text[i];
	table.length = draft.length;
	for (int i = 0; i < INPUT_TYPE_ROWS; i++)
	{
		table.token[i] = draft.token[i];
		table.name[i] = draft.name[i];
	}
	return table;
}

constexpr text_table<builtin_text_draft.length> builtin_text = trim_text<builtin_text_draft.length>(builtin_text_draft);

/* ----- default sequences ----- */

constexpr input_code key(int itemid)
{
	return itemid != ITEM_ID_INVALID ? KEYCODE(itemid) : INPUT_CODE_INVALID;
}

constexpr input_code joy(int player, int itemid)
{
	return input_code_standard(DEVICE_CLASS_JOYSTICK, player, itemid);
}

constexpr input_code mouse(int player, int itemid)
{
	return input_code_standard(DEVICE_CLASS_MOUSE, player, itemid);
}

constexpr input_code gun(int player, int itemid)
{
	return input_code_standard(DEVICE_CLASS_LIGHTGUN, player, itemid);
}

// A joystick axis read as a direction switch.
constexpr input_code joy_switch(int player, int itemid, int modifier)
{
	return INPUT_CODE(DEVICE_CLASS_JOYSTICK, player, ITEM_CLASS_SWITCH, modifier, itemid);
}

// The stick directions up, down, left, right as switch codes.
constexpr input_code joy_direction(int player, int direction)
{
	return direction == 0   ? joy_switch(player, ITEM_ID_YAXIS, ITEM_MODIFIER_UP)
	       : direction == 1 ? joy_switch(player, ITEM_ID_YAXIS, ITEM_MODIFIER_DOWN)
	       : direction == 2 ? joy_switch(player, ITEM_ID_XAXIS, ITEM_MODIFIER_LEFT)
	                        : joy_switch(player, ITEM_ID_XAXIS, ITEM_MODIFIER_RIGHT);
}

// The codes given, invalid ones left out, with OR between them.
constexpr input_seq either(std::initializer_list<input_code> codes)
{
	input_seq seq = input_seq_make({});
	int index = 0;
	for (input_code code : codes)
		if (code != INPUT_CODE_INVALID)
		{
			if (index != 0)
				seq.code[index++] = SEQ_OR;
			seq.code[index++] = code;
		}
	return seq;
}

constexpr input_seq none = input_seq_make({});

// Keys by player (players 1 to 4; the later ones have none).
enum : uint8_t
{
	K_NONE = ITEM_ID_INVALID
};

// Stick up, down, left, right.
constexpr uint8_t joystick_keys[4][4] = {
	{ ITEM_ID_UP, ITEM_ID_DOWN, ITEM_ID_LEFT, ITEM_ID_RIGHT },
	{ ITEM_ID_R, ITEM_ID_F, ITEM_ID_D, ITEM_ID_G },
	{ ITEM_ID_I, ITEM_ID_K, ITEM_ID_J, ITEM_ID_L },
	{ ITEM_ID_8_PAD, ITEM_ID_2_PAD, ITEM_ID_4_PAD, ITEM_ID_6_PAD },
};

// Buttons 1 to 16.
constexpr uint8_t button_keys[4][16] = {
	{ ITEM_ID_LCONTROL, ITEM_ID_LALT, ITEM_ID_SPACE, ITEM_ID_LSHIFT, ITEM_ID_Z, ITEM_ID_X, ITEM_ID_C, ITEM_ID_V,
	  ITEM_ID_B, ITEM_ID_N, ITEM_ID_M, ITEM_ID_COMMA, ITEM_ID_STOP, ITEM_ID_SLASH, ITEM_ID_RSHIFT, K_NONE },
	{ ITEM_ID_A, ITEM_ID_S, ITEM_ID_Q, ITEM_ID_W },
	{ ITEM_ID_RCONTROL, ITEM_ID_RSHIFT, ITEM_ID_ENTER },
	{ ITEM_ID_0_PAD, ITEM_ID_DEL_PAD, ITEM_ID_ENTER_PAD },
};

constexpr uint8_t start_keys[4] = { ITEM_ID_1, ITEM_ID_2, ITEM_ID_3, ITEM_ID_4 };
constexpr uint8_t select_keys[4] = { ITEM_ID_5, ITEM_ID_6, ITEM_ID_7, ITEM_ID_8 };

// Player 1's keys of the mahjong, hanafuda, gamble, poker and slot types, by type.
constexpr uint8_t single_keys[IPT_SLOT_STOP_ALL - IPT_MAHJONG_A + 1] = {
	/* MAHJONG_A-Q */ ITEM_ID_A, ITEM_ID_B, ITEM_ID_C, ITEM_ID_D, ITEM_ID_E, ITEM_ID_F, ITEM_ID_G, ITEM_ID_H,
	                  ITEM_ID_I, ITEM_ID_J, ITEM_ID_K, ITEM_ID_L, ITEM_ID_M, ITEM_ID_N, ITEM_ID_O, ITEM_ID_COLON,
	                  ITEM_ID_Q,
	/* KAN-SMALL   */ ITEM_ID_LCONTROL, ITEM_ID_LALT, ITEM_ID_SPACE, ITEM_ID_LSHIFT, ITEM_ID_Z, ITEM_ID_3,
	                  ITEM_ID_RALT, ITEM_ID_RCONTROL, ITEM_ID_RSHIFT, ITEM_ID_Y, ITEM_ID_ENTER, ITEM_ID_BACKSPACE,
	/* HANAFUDA    */ ITEM_ID_A, ITEM_ID_B, ITEM_ID_C, ITEM_ID_D, ITEM_ID_E, ITEM_ID_F, ITEM_ID_G, ITEM_ID_H,
	                  ITEM_ID_M, ITEM_ID_N,
	/* GAMBLE      */ ITEM_ID_A, ITEM_ID_S, ITEM_ID_D, ITEM_ID_2, ITEM_ID_3, ITEM_ID_4, ITEM_ID_L, ITEM_ID_M,
	                  ITEM_ID_Q, ITEM_ID_W, ITEM_ID_I, ITEM_ID_O, ITEM_ID_9, ITEM_ID_0,
	/* POKER       */ ITEM_ID_Z, ITEM_ID_X, ITEM_ID_C, ITEM_ID_V, ITEM_ID_B, ITEM_ID_N, ITEM_ID_1,
	/* SLOT        */ ITEM_ID_X, ITEM_ID_C, ITEM_ID_V, ITEM_ID_B, ITEM_ID_Z,
};

constexpr int player_key(const uint8_t (&keys)[4][4], int player, int index)
{
	return player < 4 ? keys[player][index] : K_NONE;
}

constexpr int player_button_key(int player, int button)
{
	return player < 4 ? button_keys[player][button] : K_NONE;
}

// The default sequences of the other-group and user-interface rows.
constexpr input_seq fixed_seq(uint32_t type)
{
	switch (type)
	{
		case IPT_BILL1: return either({ key(ITEM_ID_BACKSPACE) });
		case IPT_SERVICE1: return either({ key(ITEM_ID_9) });
		case IPT_SERVICE2: return either({ key(ITEM_ID_0) });
		case IPT_SERVICE3: return either({ key(ITEM_ID_MINUS) });
		case IPT_SERVICE4: return either({ key(ITEM_ID_EQUALS) });
		case IPT_SERVICE: return either({ key(ITEM_ID_F2) });
		case IPT_TILT: return either({ key(ITEM_ID_T) });
		case IPT_VOLUME_DOWN: return either({ key(ITEM_ID_MINUS) });
		case IPT_VOLUME_UP: return either({ key(ITEM_ID_EQUALS) });

		case IPT_UI_ON_SCREEN_DISPLAY: return either({ key(ITEM_ID_TILDE) });
		case IPT_UI_DEBUG_BREAK: return either({ key(ITEM_ID_TILDE) });
		case IPT_UI_CONFIGURE: return either({ key(ITEM_ID_TAB) });
		case IPT_UI_PAUSE: return either({ key(ITEM_ID_P) });
		case IPT_UI_RESET_MACHINE: return input_seq_make({ key(ITEM_ID_F3), key(ITEM_ID_LSHIFT) });
		case IPT_UI_SOFT_RESET: return input_seq_make({ key(ITEM_ID_F3), SEQ_NOT, key(ITEM_ID_LSHIFT) });
		case IPT_UI_SHOW_GFX: return either({ key(ITEM_ID_F4) });
		case IPT_UI_FRAMESKIP_DEC: return either({ key(ITEM_ID_F8) });
		case IPT_UI_FRAMESKIP_INC: return either({ key(ITEM_ID_F9) });
		case IPT_UI_THROTTLE: return either({ key(ITEM_ID_F10) });
		case IPT_UI_FAST_FORWARD: return either({ key(ITEM_ID_INSERT) });
		case IPT_UI_SHOW_FPS:
			return input_seq_make({ key(ITEM_ID_F11), SEQ_NOT, key(ITEM_ID_LCONTROL), SEQ_NOT, key(ITEM_ID_LSHIFT) });
		case IPT_UI_SNAPSHOT: return input_seq_make({ key(ITEM_ID_F12), SEQ_NOT, key(ITEM_ID_LSHIFT) });
		case IPT_UI_RECORD_MOVIE: return input_seq_make({ key(ITEM_ID_F12), key(ITEM_ID_LSHIFT) });
		case IPT_UI_TOGGLE_CHEAT: return either({ key(ITEM_ID_F6) });
		case IPT_UI_UP: return either({ key(ITEM_ID_UP), joy_direction(0, 0) });
		case IPT_UI_DOWN: return either({ key(ITEM_ID_DOWN), joy_direction(0, 1) });
		case IPT_UI_LEFT: return either({ key(ITEM_ID_LEFT), joy_direction(0, 2) });
		case IPT_UI_RIGHT: return either({ key(ITEM_ID_RIGHT), joy_direction(0, 3) });
		case IPT_UI_HOME: return either({ key(ITEM_ID_HOME) });
		case IPT_UI_END: return either({ key(ITEM_ID_END) });
		case IPT_UI_PAGE_UP: return either({ key(ITEM_ID_PGUP) });
		case IPT_UI_PAGE_DOWN: return either({ key(ITEM_ID_PGDN) });
		case IPT_UI_SELECT: return either({ key(ITEM_ID_ENTER), joy(0, ITEM_ID_BUTTON1) });
		case IPT_UI_CANCEL: return either({ key(ITEM_ID_ESC) });
		case IPT_UI_DISPLAY_COMMENT: return either({ key(ITEM_ID_SPACE) });
		case IPT_UI_CLEAR: return either({ key(ITEM_ID_DEL) });
		case IPT_UI_ZOOM_IN: return either({ key(ITEM_ID_EQUALS) });
		case IPT_UI_ZOOM_OUT: return either({ key(ITEM_ID_MINUS) });
		case IPT_UI_PREV_GROUP: return either({ key(ITEM_ID_OPENBRACE) });
		case IPT_UI_NEXT_GROUP: return either({ key(ITEM_ID_CLOSEBRACE) });
		case IPT_UI_ROTATE: return either({ key(ITEM_ID_R) });
		case IPT_UI_SHOW_PROFILER: return input_seq_make({ key(ITEM_ID_F11), key(ITEM_ID_LSHIFT) });
		case IPT_UI_TOGGLE_UI: return input_seq_make({ key(ITEM_ID_SCRLOCK), SEQ_NOT, key(ITEM_ID_LSHIFT) });
		case IPT_UI_PASTE: return input_seq_make({ key(ITEM_ID_SCRLOCK), key(ITEM_ID_LSHIFT) });
		case IPT_UI_TOGGLE_DEBUG: return either({ key(ITEM_ID_F5) });
		case IPT_UI_SAVE_STATE: return input_seq_make({ key(ITEM_ID_F7), key(ITEM_ID_LSHIFT) });
		case IPT_UI_LOAD_STATE: return input_seq_make({ key(ITEM_ID_F7), SEQ_NOT, key(ITEM_ID_LSHIFT) });
		default: return none;
	}
}

// The sequences of the analog rows of a player (from 0).
constexpr input_seq analog_seq(uint32_t type, int player, int seqtype)
{
	const bool horizontal = type == IPT_PADDLE || type == IPT_POSITIONAL || type == IPT_DIAL ||
	                        type == IPT_TRACKBALL_X || type == IPT_AD_STICK_X || type == IPT_LIGHTGUN_X ||
	                        type == IPT_MOUSE_X;
	const bool vertical = type == IPT_PADDLE_V || type == IPT_POSITIONAL_V || type == IPT_DIAL_V ||
	                      type == IPT_TRACKBALL_Y || type == IPT_AD_STICK_Y || type == IPT_LIGHTGUN_Y ||
	                      type == IPT_MOUSE_Y;
	// the stick keys of players 1 to 3 step the horizontal and vertical types
	const int stickkey_player = player < 3 ? player : 4;

	if (seqtype == SEQ_TYPE_INCREMENT)
	{
		if (type == IPT_PEDAL || type == IPT_PEDAL2 || type == IPT_PEDAL3)
		{
			const int button = int(type - IPT_PEDAL);
			return either({ key(player_button_key(player, button)), joy(player, ITEM_ID_BUTTON1 + button) });
		}
		if (horizontal)
			return either({ key(player_key(joystick_keys, stickkey_player, 3)), joy_direction(player, 3) });
		if (vertical)
			return either({ key(player_key(joystick_keys, stickkey_player, 1)), joy_direction(player, 1) });
		return none;
	}
	if (seqtype == SEQ_TYPE_DECREMENT)
	{
		if (horizontal)
			return either({ key(player_key(joystick_keys, stickkey_player, 2)), joy_direction(player, 2) });
		if (vertical)
			return either({ key(player_key(joystick_keys, stickkey_player, 0)), joy_direction(player, 0) });
		return none;
	}

	const int axis = horizontal ? ITEM_ID_XAXIS : ITEM_ID_YAXIS;
	switch (type)
	{
		case IPT_PEDAL:
			return either({ INPUT_CODE_SET_MODIFIER(joy(player, ITEM_ID_YAXIS), ITEM_MODIFIER_NEG) });
		case IPT_PEDAL2:
			return either({ INPUT_CODE_SET_MODIFIER(joy(player, ITEM_ID_YAXIS), ITEM_MODIFIER_POS) });
		case IPT_AD_STICK_X:
		case IPT_AD_STICK_Y: return either({ joy(player, axis), mouse(player, axis) });
		case IPT_AD_STICK_Z: return either({ joy(player, ITEM_ID_ZAXIS) });
		case IPT_LIGHTGUN_X:
		case IPT_LIGHTGUN_Y: return either({ gun(player, axis), mouse(player, axis), joy(player, axis) });
		case IPT_MOUSE_X:
		case IPT_MOUSE_Y: return either({ mouse(player, axis) });
		default: return horizontal || vertical ? either({ mouse(player, axis), joy(player, axis) }) : none;
	}
}

// The default sequence of a row.
constexpr input_seq default_seq(uint32_t type, int player, int seqtype)
{
	if (input_type_is_analog(type))
		return analog_seq(type, player, seqtype);
	if (seqtype != SEQ_TYPE_STANDARD)
		return none;

	if (type >= IPT_JOYSTICK_UP && type <= IPT_JOYSTICK_RIGHT)
	{
		const int direction = int(type - IPT_JOYSTICK_UP);
		return either({ key(player_key(joystick_keys, player, direction)), joy_direction(player, direction) });
	}
	if (type >= IPT_JOYSTICKRIGHT_UP && type <= IPT_JOYSTICKRIGHT_RIGHT)
	{
		if (player != 0)
			return none;
		constexpr uint8_t keys[4] = { ITEM_ID_I, ITEM_ID_K, ITEM_ID_J, ITEM_ID_L };
		constexpr uint8_t buttons[4] = { ITEM_ID_BUTTON2, ITEM_ID_BUTTON3, ITEM_ID_BUTTON1, ITEM_ID_BUTTON4 };
		const int direction = int(type - IPT_JOYSTICKRIGHT_UP);
		return either({ key(keys[direction]), joy(0, buttons[direction]) });
	}
	if (type >= IPT_JOYSTICKLEFT_UP && type <= IPT_JOYSTICKLEFT_RIGHT)
	{
		if (player != 0)
			return none;
		constexpr uint8_t keys[4] = { ITEM_ID_E, ITEM_ID_D, ITEM_ID_S, ITEM_ID_F };
		const int direction = int(type - IPT_JOYSTICKLEFT_UP);
		return either({ key(keys[direction]), joy_direction(0, direction) });
	}
	if (type >= IPT_BUTTON1 && type <= IPT_BUTTON16)
	{
		// the first players' buttons also answer to the mouse and the gun
		const int button = int(type - IPT_BUTTON1);
		constexpr uint8_t mouse_buttons[3] = { ITEM_ID_BUTTON1, ITEM_ID_BUTTON3, ITEM_ID_BUTTON2 };
		constexpr uint8_t gun_buttons[2] = { ITEM_ID_BUTTON1, ITEM_ID_BUTTON2 };
		const input_code mousecode = player < 2 && button < 3 ? mouse(player, mouse_buttons[button]) : INPUT_CODE_INVALID;
		const input_code guncode = player < 3 && button < 2 ? gun(player, gun_buttons[button]) : INPUT_CODE_INVALID;
		return either({ key(player_button_key(player, button)), joy(player, ITEM_ID_BUTTON1 + button), mousecode, guncode });
	}
	if (type == IPT_START || type == IPT_SELECT)
	{
		if (player >= 4)
			return none;
		return type == IPT_START ? either({ key(start_keys[player]), joy(player, ITEM_ID_START) })
		                         : either({ key(select_keys[player]), joy(player, ITEM_ID_SELECT) });
	}
	if (type >= IPT_MAHJONG_A && type <= IPT_SLOT_STOP_ALL)
		return player == 0 ? either({ key(single_keys[type - IPT_MAHJONG_A]) }) : none;
	if (type >= IPT_START1 && type <= IPT_START4)
	{
		const int index = int(type - IPT_START1);
		return either({ key(start_keys[index]), joy(index, ITEM_ID_START) });
	}
	if (type >= IPT_COIN1 && type <= IPT_COIN4)
	{
		const int index = int(type - IPT_COIN1);
		return either({ key(select_keys[index]), joy(index, ITEM_ID_SELECT) });
	}
	return fixed_seq(type);
}

/* ----- the table ----- */

constexpr std::array<input_type_desc, INPUT_TYPE_ROWS> build_descs()
{
	std::array<input_type_desc, INPUT_TYPE_ROWS> descs{};
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		const row_key &row = builtin_rows.row[index];
		input_type_desc &desc = descs[size_t(index)];
		desc.next = nullptr;
		desc.type = row.type;
		desc.group = row.group;
		desc.player = row.player;
		desc.token = &builtin_text.text[builtin_text.token[index]];
		desc.name = builtin_text.name[index] != NO_TEXT ? &builtin_text.text[builtin_text.name[index]] : nullptr;
		for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
			desc.seq[seqtype] = default_seq(row.type, row.player, seqtype);
	}
	return descs;
}

constexpr std::array<input_type_desc, INPUT_TYPE_ROWS> builtin_desc = build_descs();

// Checks at compile time on a few rows.
constexpr bool text_equal(const char *a, const char *b)
{
	if (a == nullptr || b == nullptr)
		return a == b;
	while (*a != 0 && *a == *b)
		a++, b++;
	return *a == *b;
}

constexpr const input_type_desc *builtin_row(uint32_t type, int player)
{
	for (const input_type_desc &desc : builtin_desc)
		if (desc.type == type && desc.player == player)
			return &desc;
	return nullptr;
}

static_assert(text_equal(builtin_desc[0].token, "P1_JOYSTICK_UP") && text_equal(builtin_desc[0].name, "P1 Up"),
              "first row");
static_assert(text_equal(builtin_row(IPT_COIN1, 0)->name, "Coin 1") && builtin_row(IPT_COIN1, 0)->group == 9,
              "COIN1");
static_assert(text_equal(builtin_row(IPT_BUTTON1, 2)->token, "P3_BUTTON1") && builtin_row(IPT_BUTTON1, 2)->group == 3,
              "P3_BUTTON1");
static_assert(text_equal(builtin_row(IPT_PADDLE, 1)->name, "Paddle 2") &&
                  text_equal(builtin_row(IPT_MOUSE_Y, 7)->name, "Mouse Y 8") &&
                  text_equal(builtin_row(IPT_PEDAL, 1)->name, "P2 Pedal 1"),
              "analog names");
static_assert(text_equal(builtin_row(IPT_GAMBLE_HIGH, 0)->name, "High") && builtin_row(IPT_GAMBLE_HIGH, 1) == nullptr,
              "player-1-only rows");
static_assert(builtin_row(IPT_OTHER, 0)->name == nullptr && builtin_row(IPT_DIPSWITCH, 0)->group == INPUT_GROUP_INVALID,
              "rows without a name");
static_assert(builtin_row(IPT_UI_SOFT_RESET, 0)->seq[0].code[1] == SEQ_NOT, "soft reset is F3 NOT LSHIFT");
static_assert(builtin_row(IPT_BUTTON1, 0)->seq[0].code[6] == gun(0, ITEM_ID_BUTTON1), "P1 button 1 ends with the gun");

const input_seq empty_seq = input_seq_make({});

} // namespace

/* ----- the machine's list ----- */

void input_type_list_init(running_machine *machine)
{
	_input_port_private *portdata = machine->input_port_data;
	if (portdata == nullptr)
	{
		portdata = resource_pool_alloc_clear<_input_port_private>(machine, __FILE__, __LINE__);
		machine->input_port_data = portdata;
	}

	input_type_state *entries =
	    resource_pool_alloc_array_clear<input_type_state>(machine, INPUT_TYPE_ROWS, __FILE__, __LINE__);
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		const bool last = index == INPUT_TYPE_ROWS - 1;
		entries[index].desc = builtin_desc[size_t(index)];
		entries[index].next = last ? nullptr : &entries[index + 1];
		entries[index].desc.next = last ? nullptr : &entries[index + 1].desc;
	}
	portdata->typelist = entries;

	// the host may change tokens, names and default sequences
	osd_adjust_input_type_list(&entries[0].desc);

	std::memset(portdata->type_to_desc, 0, sizeof(portdata->type_to_desc));
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		input_type_state &entry = entries[index];
		for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
			entry.seq[seqtype] = entry.desc.seq[seqtype];
		if (entry.desc.type < IPT_COUNT && entry.desc.player < MAX_PLAYERS)
			portdata->type_to_desc[entry.desc.type][entry.desc.player] = &entry;
	}
}

/* ----- queries ----- */

static bool machine_has_list(running_machine *machine)
{
	return machine != nullptr && machine->input_port_data != nullptr && machine->input_port_data->typelist != nullptr;
}

static input_type_state *machine_entry(running_machine *machine, uint32_t type, int player)
{
	if (type >= IPT_COUNT || player < 0 || player >= MAX_PLAYERS)
		return nullptr;
	return machine->input_port_data->type_to_desc[type][player];
}

// The machine's description, or the built-in row without a list.
static const input_type_desc *find_desc(running_machine *machine, uint32_t type, int player)
{
	if (machine_has_list(machine))
	{
		const input_type_state *entry = machine_entry(machine, type, player);
		return entry != nullptr ? &entry->desc : nullptr;
	}
	for (const input_type_desc &desc : builtin_desc)
		if (desc.type == type && desc.player == player)
			return &desc;
	return nullptr;
}

const char *input_type_name(running_machine *machine, uint32_t type, int player)
{
	const input_type_desc *desc = find_desc(machine, type, player);
	return desc != nullptr ? desc->name : "???";
}

int input_type_group(running_machine *machine, uint32_t type, int player)
{
	const input_type_desc *desc = find_desc(machine, type, player);
	return desc != nullptr ? desc->group : INPUT_GROUP_INVALID;
}

const input_seq *input_type_seq(running_machine *machine, uint32_t type, int player, int seqtype)
{
	if (seqtype < 0 || seqtype >= SEQ_TYPE_TOTAL)
		return &empty_seq;
	if (machine_has_list(machine))
	{
		const input_type_state *entry = machine_entry(machine, type, player);
		return entry != nullptr ? &entry->seq[seqtype] : &empty_seq;
	}
	const input_type_desc *desc = find_desc(machine, type, player);
	return desc != nullptr ? &desc->seq[seqtype] : &empty_seq;
}

void input_type_set_seq(running_machine *machine, uint32_t type, int player, int seqtype, const input_seq *seq)
{
	if (!machine_has_list(machine) || seqtype < 0 || seqtype >= SEQ_TYPE_TOTAL)
		return;
	input_type_state *entry = machine_entry(machine, type, player);
	if (entry != nullptr)
		entry->seq[seqtype] = *seq;
}

const input_type_desc *input_type_list(running_machine *machine)
{
	return machine_has_list(machine) ? &machine->input_port_data->typelist->desc : nullptr;
}

bool input_type_pressed(running_machine *machine, uint32_t type, int player)
{
	return input_seq_pressed(machine, input_type_seq(machine, type, player, SEQ_TYPE_STANDARD));
}
