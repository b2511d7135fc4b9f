// inptport.cpp - input ports: the built-in input-type table and the
// machine's type list; the token parser; reading and updating ports with
// their analog fields; start-up; the "input" configuration section; field
// settings for the menus; input recording and playback.
//
// The 578 type rows are not typed out: the row order, the tokens, the
// display names and the default sequences are computed at compile time from
// the type list and a few tables of keys per player, and checked there.
#include "emu/inptport.h"

#include "emu/config.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/info.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/ui.h"
#include "emu/render.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/timer.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "lib/util/byteord.h"
#include "lib/util/options.h"
#include "lib/util/unicode.h"
#include "lib/util/xmlfile.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- names of the types ----- */

struct type_names
{
	// The type's name as spelled in INPUT_TYPE_LIST. build_text puts the player prefix in front of
	// it, and configuration files name the type by the result.
	const char *token;
	const char *display;   // of the player-1 row; null for none
};

// Indexed directly by type number, so the list has to stay in the numeric order of the types. An
// entry out of step would give a type its neighbour's token and display name.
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
	// Narrow fields keep the table small. The player counts from 0 here, while the group and the
	// visible texts count from 1: player 3's first button has player 2, group 3 and the token
	// "P3_BUTTON1".
	uint16_t type;
	uint8_t  group;
	uint8_t  player;
};

struct row_order
{
	// Has exactly the expected number of rows. A surplus row would write past the end during
	// constant evaluation and stop the build; a missing one is caught by the check on count below.
	row_key row[INPUT_TYPE_ROWS];
	int     count;
};

// The analog rows come type by type, each with its eight players.
// clang-format off
constexpr uint32_t analog_row_types[] = {
	IPT_PEDAL,       IPT_PEDAL2,      IPT_PEDAL3,     IPT_PADDLE,      IPT_PADDLE_V,   IPT_POSITIONAL,
	IPT_POSITIONAL_V, IPT_DIAL,       IPT_DIAL_V,     IPT_TRACKBALL_X, IPT_TRACKBALL_Y, IPT_AD_STICK_X,
	IPT_AD_STICK_Y,  IPT_AD_STICK_Z,  IPT_LIGHTGUN_X, IPT_LIGHTGUN_Y,  IPT_MOUSE_X,    IPT_MOUSE_Y,
};
// clang-format on

// The user-interface rows in table order.
// clang-format off
constexpr uint32_t ui_row_types[] = {
	IPT_UI_ON_SCREEN_DISPLAY, IPT_UI_DEBUG_BREAK, IPT_UI_CONFIGURE, IPT_UI_PAUSE, IPT_UI_RESET_MACHINE,
	IPT_UI_SOFT_RESET, IPT_UI_SHOW_GFX, IPT_UI_FRAMESKIP_DEC, IPT_UI_FRAMESKIP_INC, IPT_UI_THROTTLE,
	IPT_UI_FAST_FORWARD, IPT_UI_SHOW_FPS, IPT_UI_SNAPSHOT, IPT_UI_RECORD_MOVIE, IPT_UI_TOGGLE_CHEAT,
	IPT_UI_UP, IPT_UI_DOWN, IPT_UI_LEFT, IPT_UI_RIGHT, IPT_UI_HOME, IPT_UI_END, IPT_UI_PAGE_UP,
	IPT_UI_PAGE_DOWN, IPT_UI_SELECT, IPT_UI_CANCEL, IPT_UI_DISPLAY_COMMENT, IPT_UI_CLEAR, IPT_UI_ZOOM_IN,
	IPT_UI_ZOOM_OUT, IPT_UI_PREV_GROUP, IPT_UI_NEXT_GROUP, IPT_UI_ROTATE, IPT_UI_SHOW_PROFILER,
	IPT_UI_TOGGLE_UI, IPT_UI_PASTE, IPT_UI_TOGGLE_DEBUG, IPT_UI_SAVE_STATE, IPT_UI_LOAD_STATE,
};
// clang-format on
static_assert(sizeof(ui_row_types) / sizeof(ui_row_types[0]) == 38, "user-interface rows");

// These rows carry no usable default control. They are in the table so that each type still has a
// token for the configuration file and an entry for lookups by type.
constexpr uint32_t invalid_row_types[] = {
	IPT_UNKNOWN, IPT_UNUSED, IPT_SPECIAL, IPT_OTHER, IPT_ADJUSTER, IPT_DIPSWITCH, IPT_CONFIG, IPT_CATEGORY,
};

// Runs at compile time and appends rows one after another. The order is visible outside: the
// machine's list, the list handed to the host and the saved "port" entries follow it. The analog
// rows alone are 18 types times 8 players, 144 rows.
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
		// Relies on the stick types and the sixteen buttons being numbered without gaps from
		// IPT_JOYSTICK_UP to IPT_BUTTON16. A type put between them would get a row for each player
		// and break the total.
		for (uint32_t type = IPT_JOYSTICK_UP; type <= IPT_BUTTON16; type++)
			add(type, group, player);
		add(IPT_START, group, player);
		add(IPT_SELECT, group, player);
		// Player 1 gets the whole range, player 2 stops after the hanafuda types. For later
		// players the upper limit lies below IPT_MAHJONG_A, so the loop does not run and those
		// pairs of type and player have no row.
		const uint32_t last = player == 0 ? IPT_SLOT_STOP_ALL : player == 1 ? IPT_HANAFUDA_NO : IPT_INVALID;
		for (uint32_t type = IPT_MAHJONG_A; type <= last; type++)
			add(type, group, player);
	}

	// From here to the volume rows the types belong to the machine rather than to a player. They
	// are filed under player 0, and a lookup with another player finds nothing.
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
// Catches a type added to or dropped from one of the ranges above without INPUT_TYPE_ROWS being
// changed to match. The arrays sized by that constant would otherwise hold blank rows.
static_assert(builtin_rows.count == INPUT_TYPE_ROWS, "the built-in table has 578 rows");

/* ----- tokens and display names ----- */

constexpr bool is_player_row(const row_key &row)
{
	// Depends on the player groups being consecutive numbers. Analog rows pass this test too,
	// which is why the display name needs the further test below.
	return row.group >= INPUT_GROUP_PLAYER1 && row.group <= INPUT_GROUP_PLAYER8;
}

// Rows named "P<n> <name>"; the other analog rows are "<name> <n>".
constexpr bool has_player_prefix(uint32_t type)
{
	// Looks at the type alone, so callers pair it with is_player_row. The pedals are the analog
	// types in it: "P2 Pedal 1", but "Paddle 2".
	return (type >= IPT_START && type <= IPT_SELECT) || (type >= IPT_JOYSTICK_UP && type <= IPT_HANAFUDA_NO) ||
	       (type >= IPT_PEDAL && type <= IPT_PEDAL3);
}

// Marks a row without a display name. It cannot be mistaken for an offset, because the text is
// checked to be shorter than TEXT_LIMIT, far below 0xffff.
constexpr uint16_t NO_TEXT = 0xffff;

// All strings lie one after another in a single buffer, each ended by a zero, and the rows refer
// to them by offset. Offsets survive the copy into a shorter table, where pointers into the draft
// would not.
template<int SIZE>
struct text_table
{
	char     text[SIZE];
	int      length;
	uint16_t token[INPUT_TYPE_ROWS];
	uint16_t name[INPUT_TYPE_ROWS];

	// Has no bounds check of its own. It runs during constant evaluation, where a write past the
	// buffer is a compile error. The closing zero is left to finish(), so that a prefix, a name
	// and a digit can be joined into one string.
	constexpr void put(const char *s)
	{
		while (*s != 0)
			text[length++] = *s++;
	}
	constexpr void put(char c) { text[length++] = c; }
	constexpr uint16_t start() const { return uint16_t(length); }
	constexpr void finish() { text[length++] = 0; }
};

// Must stay small enough for every offset to fit 16 bits and to differ from NO_TEXT.
constexpr int TEXT_LIMIT = 32768;

// Writes a token and, where there is one, a display name for each row, in row order. Player 2's
// paddle gives the token "P2_PADDLE" and the name "Paddle 2"; player 1's gives "P1_PADDLE" and
// plain "Paddle".
constexpr text_table<TEXT_LIMIT> build_text()
{
	text_table<TEXT_LIMIT> table{};
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		const row_key &row = builtin_rows.row[index];
		const type_names &names = type_name[row.type];
		const char digit = char('1' + row.player);

		table.token[index] = table.start();
		// Tokens get the prefix for all player rows, player 1 and the analog types included.
		// Configuration files are matched on the whole token, so changing this rule would orphan
		// the entries already saved.
		if (is_player_row(row))
		{
			table.put('P');
			table.put(digit);
			table.put('_');
		}
		table.put(names.token);
		table.finish();

		// Stays in place for a type without a display text. build_descs turns it into a null name
		// rather than an empty one.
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
		// Player 1 gets no number here, so a system with one paddle shows "Paddle" and not "Paddle
		// 1".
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
// The comparison is strict, which also keeps the length itself usable as an array size below.
static_assert(builtin_text_draft.length < TEXT_LIMIT, "token and name text fits");

// The same text without the unused tail.
template<int SIZE>
constexpr text_table<SIZE> trim_text(const text_table<TEXT_LIMIT> &draft)
{
	// The size has to be a template argument, known before the table is built. Hence the two
	// steps: a draft of generous size first, then a copy of its used length.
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

// The table the program keeps. The rows' token and name pointers lead into it, so it must live as
// long as any description copied from builtin_desc.
constexpr text_table<builtin_text_draft.length> builtin_text = trim_text<builtin_text_draft.length>(builtin_text_draft);

/* ----- default sequences ----- */

constexpr input_code key(int itemid)
{
	// Turns "no key" into the invalid code, which either() leaves out. That lets the key tables
	// have gaps without a special case for each user of them.
	return itemid != ITEM_ID_INVALID ? KEYCODE(itemid) : INPUT_CODE_INVALID;
}

constexpr input_code joy(int player, int itemid)
{
	// The player number serves directly as the device index, so player 2 reads the second
	// joystick. The mouse and the gun helpers work the same way.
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
	// The item class is set to switch, not absolute: the axis then counts as pressed or not in the
	// direction given by the modifier, and can stand beside a key in a sequence.
	return INPUT_CODE(DEVICE_CLASS_JOYSTICK, player, ITEM_CLASS_SWITCH, modifier, itemid);
}

// The stick directions up, down, left, right as switch codes.
constexpr input_code joy_direction(int player, int direction)
{
	// The numbering 0 to 3 matches the order of the columns in joystick_keys and of the direction
	// types, so one index picks both the key and the stick direction. Values above 2 count as
	// right.
	return direction == 0   ? joy_switch(player, ITEM_ID_YAXIS, ITEM_MODIFIER_UP)
	       : direction == 1 ? joy_switch(player, ITEM_ID_YAXIS, ITEM_MODIFIER_DOWN)
	       : direction == 2 ? joy_switch(player, ITEM_ID_XAXIS, ITEM_MODIFIER_LEFT)
	                        : joy_switch(player, ITEM_ID_XAXIS, ITEM_MODIFIER_RIGHT);
}

// The codes given, invalid ones left out, with OR between them.
constexpr input_seq either(std::initializer_list<input_code> codes)
{
	// Writes no end code itself and relies on the tail that input_seq_make({}) leaves. A key, an
	// invalid code and a mouse button become key, OR, mouse button, end; with invalid codes only,
	// the empty sequence comes back.
	input_seq seq = input_seq_make({});
	int index = 0;
	for (input_code code : codes)
		if (code != INPUT_CODE_INVALID)
		{
			// Placed before each code except the first one kept, so that a dropped code never
			// leaves a separator at the start, at the end or doubled.
			if (index != 0)
				seq.code[index++] = SEQ_OR;
			seq.code[index++] = code;
		}
	return seq;
}

// An empty sequence means "no control", which differs from SEQ_DEFAULT, "use the type's sequence".
constexpr input_seq none = input_seq_make({});

// Keys by player (players 1 to 4; the later ones have none).
enum : uint8_t
{
	// Stands for a missing key. The shorter rows of the button table are filled with zeros by the
	// language, which reads as "no key" only as long as ITEM_ID_INVALID is zero.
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

// Also used by the machine-wide START1 to START4 types, so a system answers to the same keys
// whichever of the two kinds of start it declares.
constexpr uint8_t start_keys[4] = { ITEM_ID_1, ITEM_ID_2, ITEM_ID_3, ITEM_ID_4 };
// Shared in the same way between the players' select types and COIN1 to COIN4.
constexpr uint8_t select_keys[4] = { ITEM_ID_5, ITEM_ID_6, ITEM_ID_7, ITEM_ID_8 };

// Player 1's keys of the mahjong, hanafuda, gamble, poker and slot types, by type.
// clang-format off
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
// clang-format on

constexpr int player_key(const uint8_t (&keys)[4][4], int player, int index)
{
	// Any player from index 4 up has no key. analog_seq uses this on purpose and passes 4 to get a
	// sequence made of the stick alone.
	return player < 4 ? keys[player][index] : K_NONE;
}

constexpr int player_button_key(int player, int button)
{
	return player < 4 ? button_keys[player][button] : K_NONE;
}

// The default sequences of the other-group and user-interface rows.
constexpr input_seq fixed_seq(uint32_t type)
{
	// Codes that follow each other without an OR must hold together, and SEQ_NOT demands that the
	// next one is up. Types not listed, such as most of the host's own rows, start without a
	// control.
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
		// Reset and soft reset share F3 and are told apart by the left shift key alone. The soft
		// one must exclude shift, otherwise Shift+F3 would trigger both. The F7, F11, F12 and
		// scroll lock pairs work the same way.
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
		// The menus can be moved with the first joystick as well as the arrow keys; select adds
		// its first button below. Cancel has only a key.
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
	// The axis of a type decides its step keys, its stick directions and its default axis. Pedals
	// and the stick's Z axis are in neither set and are dealt with by name or get nothing.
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
		// A pedal is pressed with a button: pedal 1 with the key and joystick button of button 1,
		// pedal 2 with those of button 2. It gets no decrement sequence, since releasing it lets
		// the centering in frame_update_analog_field bring it back.
		if (type == IPT_PEDAL || type == IPT_PEDAL2 || type == IPT_PEDAL3)
		{
			const int button = int(type - IPT_PEDAL);
			return either({ key(player_button_key(player, button)), joy(player, ITEM_ID_BUTTON1 + button) });
		}
		// Right and down increase the position, left and up decrease it; the numbers are the
		// direction indexes of joy_direction.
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

	// Everything from here on is the standard sequence, the one read as an analog axis. The value
	// is meaningful only for types that are horizontal or vertical; the other cases name their
	// axis themselves.
	const int axis = horizontal ? ITEM_ID_XAXIS : ITEM_ID_YAXIS;
	switch (type)
	{
		// Pedals 1 and 2 share the stick's Y axis, each taking one half through the modifier, so
		// pushing one way never moves the other. Pedal 3 gets no axis by default.
		case IPT_PEDAL:
			return either({ INPUT_CODE_SET_MODIFIER(joy(player, ITEM_ID_YAXIS), ITEM_MODIFIER_NEG) });
		case IPT_PEDAL2:
			return either({ INPUT_CODE_SET_MODIFIER(joy(player, ITEM_ID_YAXIS), ITEM_MODIFIER_POS) });
		case IPT_AD_STICK_X:
		case IPT_AD_STICK_Y: return either({ joy(player, axis), mouse(player, axis) });
		case IPT_AD_STICK_Z: return either({ joy(player, ITEM_ID_ZAXIS) });
		case IPT_LIGHTGUN_X:
		case IPT_LIGHTGUN_Y: return either({ gun(player, axis), mouse(player, axis), joy(player, axis) });
		// The mouse types listen to the mouse alone. Paddles, dials, trackballs and positional
		// controls fall to the default line and take a joystick axis as a second choice.
		case IPT_MOUSE_X:
		case IPT_MOUSE_Y: return either({ mouse(player, axis) });
		default: return horizontal || vertical ? either({ mouse(player, axis), joy(player, axis) }) : none;
	}
}

// The default sequence of a row.
constexpr input_seq default_seq(uint32_t type, int player, int seqtype)
{
	// Comes first because analog types are the ones with all three sequences. A digital type only
	// ever has the standard one, and a request for the others must give an empty sequence.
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
		// The second stick of a two-stick panel, offered to player 1 alone. Without a second stick
		// to rely on, its directions fall on joystick buttons: up is button 2, down 3, left 1 and
		// right 4.
		constexpr uint8_t keys[4] = { ITEM_ID_I, ITEM_ID_K, ITEM_ID_J, ITEM_ID_L };
		constexpr uint8_t buttons[4] = { ITEM_ID_BUTTON2, ITEM_ID_BUTTON3, ITEM_ID_BUTTON1, ITEM_ID_BUTTON4 };
		const int direction = int(type - IPT_JOYSTICKRIGHT_UP);
		return either({ key(keys[direction]), joy(0, buttons[direction]) });
	}
	if (type >= IPT_JOYSTICKLEFT_UP && type <= IPT_JOYSTICKLEFT_RIGHT)
	{
		if (player != 0)
			return none;
		// Doubles the first stick's joystick directions, so the left stick of a two-stick system
		// and the only stick of another respond to the same hardware.
		constexpr uint8_t keys[4] = { ITEM_ID_E, ITEM_ID_D, ITEM_ID_S, ITEM_ID_F };
		const int direction = int(type - IPT_JOYSTICKLEFT_UP);
		return either({ key(keys[direction]), joy_direction(0, direction) });
	}
	if (type >= IPT_BUTTON1 && type <= IPT_BUTTON16)
	{
		// the first players' buttons also answer to the mouse and the gun
		const int button = int(type - IPT_BUTTON1);
		// The second and third entries are swapped: button 2 answers to mouse item 3, and button 3
		// to mouse item 2.
		constexpr uint8_t mouse_buttons[3] = { ITEM_ID_BUTTON1, ITEM_ID_BUTTON3, ITEM_ID_BUTTON2 };
		constexpr uint8_t gun_buttons[2] = { ITEM_ID_BUTTON1, ITEM_ID_BUTTON2 };
		// The limits on the button number also guard the two small arrays, which hold three and
		// two entries. For player 1's first button the result is key, OR, joystick, OR, mouse, OR,
		// gun: seven codes, the gun at index 6.
		const input_code mousecode = player < 2 && button < 3 ? mouse(player, mouse_buttons[button]) : INPUT_CODE_INVALID;
		const input_code guncode = player < 3 && button < 2 ? gun(player, gun_buttons[button]) : INPUT_CODE_INVALID;
		return either({ key(player_button_key(player, button)), joy(player, ITEM_ID_BUTTON1 + button), mousecode, guncode });
	}
	if (type == IPT_START || type == IPT_SELECT)
	{
		// Needed before the tables are touched, since they hold entries for four players only.
		if (player >= 4)
			return none;
		return type == IPT_START ? either({ key(start_keys[player]), joy(player, ITEM_ID_START) })
		                         : either({ key(select_keys[player]), joy(player, ITEM_ID_SELECT) });
	}
	// The table is sized by the same range of types, so the subtraction always lands inside it.
	// Player 2 does have rows for part of the range, but they start without keys.
	if (type >= IPT_MAHJONG_A && type <= IPT_SLOT_STOP_ALL)
		return player == 0 ? either({ key(single_keys[type - IPT_MAHJONG_A]) }) : none;
	if (type >= IPT_START1 && type <= IPT_START4)
	{
		// The range test above keeps the index within 0 to 3; START5 and up fall through to
		// fixed_seq and get nothing.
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
	// Joins the three compile-time results, the row order, the text and the sequences, into
	// complete descriptions. Nothing is left to compute at start-up except the links between the
	// rows.
	std::array<input_type_desc, INPUT_TYPE_ROWS> descs{};
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		const row_key &row = builtin_rows.row[index];
		input_type_desc &desc = descs[size_t(index)];
		// The built-in rows are constant and shared, so they are never linked. Each machine's own
		// copies get their links in input_type_list_init.
		desc.next = nullptr;
		desc.type = row.type;
		desc.group = row.group;
		desc.player = row.player;
		// A pointer into static text, valid for the whole run. Copies of the description share it.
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
	// Two null pointers are equal, a null and a text are not, so a lost name shows up as a failed
	// check and not as a read through null.
	if (a == nullptr || b == nullptr)
		return a == b;
	while (*a != 0 && *a == *b)
		a++, b++;
	return *a == *b;
}

// Returns null for a pair without a row. The checks below follow the pointer directly: in a
// constant expression a null one fails the build, which is the wanted result.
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

// One shared object for all "no sequence" answers. It is returned by address, so the query
// functions never give null and their callers need no test.
const input_seq empty_seq = input_seq_make({});

} // namespace

/* ----- the machine's list ----- */

void input_type_list_init(running_machine *machine)
{
	// Creates the machine's private port data if nothing has done so yet, cleared, and keeps it if
	// it exists. Everything here comes from the machine's pool and is released with it.
	_input_port_private *portdata = machine->input_port_data;
	if (portdata == nullptr)
	{
		portdata = resource_pool_alloc_clear<_input_port_private>(machine, __FILE__, __LINE__);
		machine->input_port_data = portdata;
	}

	// One contiguous array, linked twice in the same order: the entries among themselves, and the
	// descriptions inside them for the host and for input_type_list.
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

	// Done only after the host has had its turn, because the host may edit the descriptions.
	// Building the index or copying the sequences earlier would keep the old values, and
	// save_default_inputs would then take the host's defaults for changes by the user.
	std::memset(portdata->type_to_desc, 0, sizeof(portdata->type_to_desc));
	for (int index = 0; index < INPUT_TYPE_ROWS; index++)
	{
		// Each entry now holds two sets: desc.seq is the default, and seq is the one in use that
		// the menus and the configuration change. Only a difference between them is saved.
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
	// True only after input_type_list_init. Before that, or without a machine, the queries below
	// fall back to the built-in rows.
	return machine != nullptr && machine->input_port_data != nullptr && machine->input_port_data->typelist != nullptr;
}

static input_type_state *machine_entry(running_machine *machine, uint32_t type, int player)
{
	// Guards the index for numbers from callers and files. Null is also the answer for a valid
	// type and player that have no row, such as a gamble button for player 2.
	if (type >= IPT_COUNT || player < 0 || player >= MAX_PLAYERS)
		return nullptr;
	return machine->input_port_data->type_to_desc[type][player];
}

// The machine's description, or the built-in row without a list.
static const input_type_desc *find_desc(running_machine *machine, uint32_t type, int player)
{
	// With a list the answer comes from the index in one step, and a missing row is final: the
	// built-in table is not searched as a second try. Without a list the table is walked row by
	// row.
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
	// The returned pointer leads into the list itself: it shows later changes to the sequence and
	// must not be written through. An index out of range gets the shared empty sequence.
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
	// A call without a list, or for an unknown type, player or sequence, is ignored without a
	// message. Only the sequence in use changes; the default stays in the description, so the
	// change will be saved.
	if (!machine_has_list(machine) || seqtype < 0 || seqtype >= SEQ_TYPE_TOTAL)
		return;
	input_type_state *entry = machine_entry(machine, type, player);
	if (entry != nullptr)
		entry->seq[seqtype] = *seq;
}

const input_type_desc *input_type_list(running_machine *machine)
{
	// Callers walk on from here through the description's own next pointer, which
	// input_type_list_init links in step with the entries.
	return machine_has_list(machine) ? &machine->input_port_data->typelist->desc : nullptr;
}

bool input_type_pressed(running_machine *machine, uint32_t type, int player)
{
	return input_seq_pressed(machine, input_type_seq(machine, type, player, SEQ_TYPE_STANDARD));
}

/* ----- fields ----- */

const char *input_field_name(const input_field_config *field)
{
	// Looks first at a name generated for this machine, which only keyboard fields without one
	// receive, then at the driver's, then at the type's. A field whose port has no machine yet is
	// named from the built-in table.
	if (field->state != nullptr && field->state->name != nullptr)
		return field->state->name;
	if (field->name != nullptr)
		return field->name;
	return input_type_name(field->port != nullptr ? field->port->machine : nullptr, field->type, field->player);
}

const input_seq *input_field_seq(const input_field_config *field, int seqtype)
{
	// An unused field never reacts, whatever sequence it was given.
	if (seqtype < 0 || seqtype >= SEQ_TYPE_TOTAL || (field->flags & FIELD_FLAG_UNUSED))
		return &empty_seq;
	// Before start-up the field has no state and the driver's own sequences are used; afterwards
	// the state's copies, which the user may have changed.
	const input_seq *seq = field->state != nullptr ? &field->state->seq[seqtype] : &field->seq[seqtype];
	// Only the first code is tested: the marker stands for a whole sequence. It is resolved at
	// each call, so a change to the type's sequence reaches all fields that still follow it.
	if (seq->code[0] == SEQ_DEFAULT)
		return input_type_seq(field->port != nullptr ? field->port->machine : nullptr, field->type, field->player,
		                      seqtype);
	return seq;
}

/* ----- built-in strings ----- */

namespace {

// Arrays rather than literals: a driver's literal "Off" must not share the
// built-in object, so that the validity checks can tell them apart.
// clang-format off
constexpr char default_string_text[INPUT_STRING_COUNT][20] = {
	"",
#define INPUT_STRING_TEXT(id, text) text,
	INPUT_STRING_LIST(INPUT_STRING_TEXT)
#undef INPUT_STRING_TEXT
};
// clang-format on

} // namespace

const char *input_port_default_string(int index)
{
	// Index 0 is kept free to mean "no string", so it gives null like an index out of range.
	return (index >= 1 && index < int(INPUT_STRING_COUNT)) ? default_string_text[index] : nullptr;
}

int input_port_default_string_index(const char *text)
{
	// Compares the text, not the address, so a driver's own "Off" is recognized as the built-in
	// one. 0 means there is no match.
	if (text == nullptr)
		return 0;
	for (int index = 1; index < int(INPUT_STRING_COUNT); index++)
		if (std::strcmp(default_string_text[index], text) == 0)
			return index;
	return 0;
}

const char *input_port_string_from_index(uintptr_t index)
{
	// One number carries either an index or a pointer. Values below INPUT_STRING_COUNT are read as
	// an index, anything above as an address; this works because no real string lies at so low an
	// address.
	if (index == 0)
		return nullptr;
	if (index < INPUT_STRING_COUNT)
		return default_string_text[index];
	return reinterpret_cast<const char *>(index);
}

/* ----- configuration records ----- */

input_port_config::input_port_config(const char *porttag)
    : next(nullptr), tag(porttag), fieldlist(nullptr), state(nullptr), machine(nullptr)
{
}

// The port owns its fields and returns them to the global pool. The state is left alone, since it
// belongs to the machine's pool.
input_port_config::~input_port_config()
{
	while (fieldlist != nullptr)
	{
		input_field_config *field = fieldlist;
		fieldlist = field->next;
		global_pool_free_object(field);
	}
}

// Settings and switch locations belong to the field and go with it. The list head is moved on
// before each object is freed, so the link is never read from freed memory.
_input_field_config::~_input_field_config()
{
	while (settinglist != nullptr)
	{
		input_setting_config *setting = settinglist;
		settinglist = setting->next;
		global_pool_free_object(setting);
	}
	while (diploclist != nullptr)
	{
		input_field_diplocation *location = diploclist;
		diploclist = location->next;
		global_pool_free_object(location);
	}
}

// The buffer must already hold a zero-terminated text, because the new message goes after it.
// Without a buffer the call does nothing, so callers need not check whether errors are wanted.
void input_error_append(char *errorbuf, int errorbuflen, const char *format, ...)
{
	if (errorbuf == nullptr || errorbuflen <= 0)
		return;
	va_list args;
	va_start(args, format);
	va_list copy;
	va_copy(copy, args);
	// Measures the message first, on a copy of the arguments since the list can be used only once.
	// A message that would not fit with its closing zero is dropped whole rather than cut off; a
	// shorter one after it may still get in.
	const int length = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	const size_t used = std::strlen(errorbuf);
	if (length >= 0 && used + size_t(length) < size_t(errorbuflen))
		std::vsnprintf(errorbuf + used, size_t(errorbuflen) - used, format, args);
	va_end(args);
}

namespace {

// The start value of every field's sequences, and also what input_field_set_user_settings writes
// back when the user picks the type's own sequence.
const input_seq default_marker_seq = input_seq_make({ SEQ_DEFAULT });

// The new field is not in the port's list yet; it belongs to the caller until
// input_field_config_insert takes it. Unless later tokens say otherwise its range runs from 0 to
// the mask itself.
input_field_config *field_config_alloc(input_port_config *port, uint32_t type, uint32_t defvalue, uint32_t mask)
{
	input_field_config *field = resource_pool_alloc_clear<input_field_config>(&global_resource_pool, __FILE__, __LINE__);
	field->port = port;
	field->type = type;
	field->mask = mask;
	// Bits outside the mask belong to neighbouring fields and are cut off, so comparing or merging
	// default values cannot disturb them.
	field->defvalue = defvalue & mask;
	field->max = mask;
	for (input_seq &seq : field->seq)
		seq = default_marker_seq;
	return field;
}

// Appends at the end, so settings keep the order of the driver's tokens. The menus step through
// them in this order. The field owns the result.
input_setting_config *setting_config_alloc(input_field_config *field, uint32_t value, const char *name)
{
	input_setting_config *setting =
	    resource_pool_alloc_clear<input_setting_config>(&global_resource_pool, __FILE__, __LINE__);
	setting->field = field;
	setting->value = value & field->mask;
	setting->name = name;
	input_setting_config **tail = &field->settinglist;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = setting;
	return setting;
}

// Tags are compared by their text, since the same tag may come from different literals.
bool conditions_equal(const input_condition &a, const input_condition &b)
{
	if (a.condition != b.condition || a.mask != b.mask || a.value != b.value)
		return false;
	if (a.tag == nullptr || b.tag == nullptr)
		return a.tag == b.tag;
	return std::strcmp(a.tag, b.tag) == 0;
}

// Adds a code to a sequence as a further alternative.
void seq_append_code(input_seq *seq, input_code code)
{
	// The first code replaces the default marker instead of joining it: a driver that names one
	// key wants that key and not the type's sequence as well. Further codes then follow as
	// alternatives.
	if (seq->code[0] == SEQ_END || seq->code[0] == SEQ_DEFAULT)
	{
		*seq = input_seq_make({ code });
		return;
	}
	// The limit leaves room for the OR, the code and the end marker, the last at index + 2. When
	// no end marker is found early enough the sequence is full and the code is dropped silently.
	for (int index = 0; index <= SEQ_MAX - 3; index++)
		if (seq->code[index] == SEQ_END)
		{
			seq->code[index] = SEQ_OR;
			seq->code[index + 1] = code;
			seq->code[index + 2] = SEQ_END;
			return;
		}
}

int count_bits(uint32_t value)
{
	return __builtin_popcount(value);
}

uint8_t trailing_zeros(uint32_t mask)
{
	// The position of the lowest set bit: a mask of 0x30 gives 4. An empty mask is tested first
	// because the builtin has no defined result for zero.
	return mask == 0 ? 0 : uint8_t(__builtin_ctz(mask));
}

// Words of each token; SPECIAL_ONOFF has a fourth with its location flag.
int token_words(const input_port_token *token)
{
	// Indexed by token type, and it must agree with the macros that write the tokens. One wrong
	// count makes the parser read the middle of a token as the next one, and everything after it
	// turns to nonsense.
	static const uint8_t words[INPUT_TOKEN_COUNT] = {
		/*  0 */ 1, 1, 2, 2, 2, 3, 3, 2, 2, 2,
		/* 10 */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
		/* 20 */ 1, 1, 1, 1, 1, 2, 1, 1, 1, 3,
		/* 30 */ 1, 1, 1, 3, 2, 1, 1, 1, 2, 1,
		/* 40 */ 1, 3, 3, 4, 3, 2, 4, 3, 4, 3,
		/* 50 */ 2, 1, 4, 3, 3, 3,
	};
	const uint32_t type = token_type(*token);
	// An unknown type counts as one word, which lets the parser move on and report it.
	if (type >= INPUT_TOKEN_COUNT)
		return 1;
	if (type == INPUT_TOKEN_SPECIAL_ONOFF && token_get_field(*token, 8, 1) != 0)
		return 4;
	return words[type];
}

// The names in the "no active field" messages.
const char *field_token_name(uint32_t type)
{
	switch (type)
	{
		case INPUT_TOKEN_CODE: return "CODE";
		case INPUT_TOKEN_CODE_DEC: return "CODE_DEC";
		case INPUT_TOKEN_CODE_INC: return "CODE_INC";
		case INPUT_TOKEN_2WAY: case INPUT_TOKEN_4WAY: case INPUT_TOKEN_8WAY: case INPUT_TOKEN_16WAY: return "nWAY";
		case INPUT_TOKEN_ROTATED: return "ROTATED";
		case INPUT_TOKEN_COCKTAIL: return "COCKTAIL";
		case INPUT_TOKEN_TOGGLE: return "TOGGLE";
		case INPUT_TOKEN_NAME: return "NAME";
		case INPUT_TOKEN_IMPULSE: return "IMPULSE";
		case INPUT_TOKEN_REVERSE: return "REVERSE";
		case INPUT_TOKEN_RESET: return "RESET";
		case INPUT_TOKEN_MINMAX: return "MINMAX";
		case INPUT_TOKEN_SENSITIVITY: return "SENSITIVITY";
		case INPUT_TOKEN_KEYDELTA: return "KEYDELTA";
		case INPUT_TOKEN_CENTERDELTA: return "CENTERDELTA";
		case INPUT_TOKEN_CROSSHAIR: return "CROSSHAIR";
		case INPUT_TOKEN_CROSSHAIR_MAPPER: return "CROSSHAIR_MAPPER";
		case INPUT_TOKEN_FULL_TURN_COUNT: return "FULL_TURN_COUNT";
		case INPUT_TOKEN_POSITIONS: return "POSITIONS";
		case INPUT_TOKEN_WRAPS: return "WRAPS";
		case INPUT_TOKEN_REMAP_TABLE: return "REMAP_TABLE";
		case INPUT_TOKEN_INVERT: return "INVERT";
		case INPUT_TOKEN_UNUSED: return "UNUSED";
		case INPUT_TOKEN_CUSTOM: return "CUSTOM";
		case INPUT_TOKEN_CHANGED: return "CHANGED";
		case INPUT_TOKEN_DIPSETTING: return "DIPSETTING";
		case INPUT_TOKEN_DIPLOCATION: return "DIPLOCATION";
		case INPUT_TOKEN_CONFSETTING: return "CONFSETTING";
		case INPUT_TOKEN_CHAR: return "CHAR";
		case INPUT_TOKEN_CATEGORY: return "CATEGORY";
		case INPUT_TOKEN_CATEGORY_SETTING: return "CATEGORY_SETTING";
		case INPUT_TOKEN_READ_LINE_DEVICE: return "READ_LINE_DEVICE";
		case INPUT_TOKEN_WRITE_LINE_DEVICE: return "WRITE_LINE_DEVICE";
		default: return (type >= INPUT_TOKEN_PLAYER1 && type <= INPUT_TOKEN_PLAYER8) ? "PLAYERn" : "";
	}
}

// The names in the "no active port" messages of the field openers.
const char *port_token_name(uint32_t type)
{
	switch (type)
	{
		case INPUT_TOKEN_SPECIAL_ONOFF: return "SPECIAL_ONOFF";
		case INPUT_TOKEN_DIPNAME: return "DIPNAME";
		case INPUT_TOKEN_CONFNAME: return "CONFNAME";
		case INPUT_TOKEN_CATEGORY_NAME: return "CATEGORY_NAME";
		default: return "ADJUSTER";
	}
}

void port_append(tagged_list<input_port_config> &portlist, input_port_config *port)
{
	// Appending may throw, and at that point nobody else holds the port, so it is freed here
	// before the error goes on. Once listed it belongs to the list.
	if (port->tag != nullptr)
	{
		try
		{
			tagged_list_append(portlist, port->tag, port);
		}
		catch (...)
		{
			global_pool_free_object(port);
			throw;
		}
		return;
	}
	// a port without a tag is listed but cannot be found by tag
	port->next = nullptr;
	*portlist.tail_ptr = port;
	portlist.tail_ptr = &port->next;
}

// The parse of one token array; its open items are its own.
struct port_parser
{
	tagged_list<input_port_config> &portlist;
	char *                          errorbuf;
	int                             errorbuflen;
	// The port that new fields go into. Null before the first port, after an include and after a
	// MODIFY of an unknown tag; tokens that need a port are then reported.
	input_port_config *             curport = nullptr;
	// The field being built. It is owned by the parser and not yet visible in the port, because
	// its mask and condition decide where it goes and later tokens may still set the condition.
	input_field_config *            curfield = nullptr;
	// The setting that a following condition token applies to. It is cleared whenever a field is
	// finished, so a condition cannot reach back into an earlier field.
	input_setting_config *          cursetting = nullptr;
	// Bits claimed by unconditional fields since the port was opened or reopened. It starts again
	// at 0 for a MODIFY, so replacing an older field's bits is not reported as a duplicate.
	uint32_t                        maskbits = 0;

	~port_parser()
	{
		// a field left open by an exception was never inserted
		if (curfield != nullptr)
			global_pool_free_object(curfield);
	}

	// Inserts the open field, if any. The member is cleared before the insertion, so that after an
	// exception the field is freed once, in the handler, and not again by the destructor.
	void finish_field()
	{
		if (curfield != nullptr)
		{
			input_field_config *field = curfield;
			curfield = nullptr;
			try
			{
				input_field_config_insert(field, &maskbits, errorbuf, errorbuflen);
			}
			catch (...)
			{
				global_pool_free_object(field);
				throw;
			}
		}
		cursetting = nullptr;
	}

	void open_field(uint32_t type, uint32_t defvalue, uint32_t mask)
	{
		// Opening a field always closes the one before it. There is no closing token for a field,
		// so each path that starts something new has to go through here or finish_field.
		finish_field();
		curfield = field_config_alloc(curport, type, defvalue, mask);
	}

	void parse(const input_port_token *tokens);
};

void port_parser::parse(const input_port_token *tokens)
{
	// One pass over the array. The pointer is moved past the whole token before it is handled, so
	// any case may skip it with a plain continue and the next round begins on a token boundary.
	for (;;)
	{
		const input_port_token *token = tokens;
		const uint32_t type = token_type(*token);
		tokens += token_words(token);

		if (type == INPUT_TOKEN_INVALID || type >= INPUT_TOKEN_COUNT)
		{
			input_error_append(errorbuf, errorbuflen, "Invalid token %d in input ports\n", int(type));
			tokens = token + 1;
			continue;
		}

		// the tokens that need an open field
		const bool needs_field = (type >= INPUT_TOKEN_CODE && type <= INPUT_TOKEN_CHANGED) ||
		                         type == INPUT_TOKEN_DIPSETTING || type == INPUT_TOKEN_DIPLOCATION ||
		                         type == INPUT_TOKEN_CONFSETTING || type == INPUT_TOKEN_CHAR ||
		                         type == INPUT_TOKEN_CATEGORY || type == INPUT_TOKEN_CATEGORY_SETTING ||
		                         type == INPUT_TOKEN_READ_LINE_DEVICE || type == INPUT_TOKEN_WRITE_LINE_DEVICE;
		// Tokens that would change a field are skipped with a message when none is open, and
		// parsing goes on. One missing opener therefore costs its own details and not the rest of
		// the ports.
		if (needs_field && curfield == nullptr)
		{
			input_error_append(errorbuf, errorbuflen, "INPUT_TOKEN_%s encountered with no active field\n",
			                   field_token_name(type));
			continue;
		}
		const bool needs_port = type == INPUT_TOKEN_SPECIAL_ONOFF || type == INPUT_TOKEN_DIPNAME ||
		                        type == INPUT_TOKEN_CONFNAME || type == INPUT_TOKEN_CATEGORY_NAME ||
		                        type == INPUT_TOKEN_ADJUSTER;
		if (needs_port && curport == nullptr)
		{
			input_error_append(errorbuf, errorbuflen, "INPUT_TOKEN_%s encountered with no active port\n",
			                   port_token_name(type));
			continue;
		}

		input_field_config *field = curfield;
		switch (type)
		{
			// The only regular way out. The last field is inserted here, as there is no later
			// opener to do it.
			case INPUT_TOKEN_END:
				finish_field();
				return;

			// The included array is parsed by its own parser with its own open port and field, but
			// into the same list, so its ports can be modified afterwards. On return no port is
			// open: the array must open or modify one before it adds fields.
			case INPUT_TOKEN_INCLUDE:
			{
				finish_field();
				maskbits = 0;
				port_parser nested{ portlist, errorbuf, errorbuflen };
				nested.parse(static_cast<const input_port_token *>(token[1].voidptr));
				curport = nullptr;
				maskbits = 0;
				break;
			}

			case INPUT_TOKEN_START:
				finish_field();
				maskbits = 0;
				// Cleared before the allocation, so that a failure there leaves no pointer to the
				// previous port as the current one.
				curport = nullptr;
				curport = resource_pool_alloc<input_port_config>(&global_resource_pool, __FILE__, __LINE__,
				                                                 token[1].stringptr);
				port_append(portlist, curport);
				break;

			case INPUT_TOKEN_MODIFY:
				finish_field();
				maskbits = 0;
				// An unknown tag is not reported here; the port is left null and the next token
				// that needs a port complains.
				curport = token[1].stringptr != nullptr ? tagged_list_find(portlist, token[1].stringptr) : nullptr;
				break;

			case INPUT_TOKEN_FIELD:
				// Unlike the other openers this one stops the whole parse, giving the mask and
				// default value to help find the spot. Nothing after it in the array is read.
				if (curport == nullptr)
				{
					input_error_append(errorbuf, errorbuflen,
					                   "INPUT_TOKEN_FIELD encountered with no active port (mask=%X defval=%X)\n",
					                   token_low32(token[1]), token_low32(token[2]));
					finish_field();
					return;
				}
				open_field(token_get_field(*token, 8, 24), token_low32(token[2]), token_low32(token[1]));
				break;

			case INPUT_TOKEN_SPECIAL_ONOFF:
			{
				// The first word is shared: bit 8 says whether a location follows, and the 23 bits
				// from bit 9 on hold the string index.
				const uint32_t mask = token_low32(token[1]), defvalue = token_low32(token[2]);
				const uint32_t strindex = token_get_field(*token, 9, 23);
				open_field(IPT_DIPSWITCH, defvalue, mask);
				curfield->name = input_port_string_from_index(strindex);
				// Service mode is more than a switch in the menu: it also gets F2 as a key, and
				// the toggle flag makes each press move to the other setting instead of holding
				// it.
				if (strindex == INPUT_STRING_Service_Mode)
				{
					curfield->flags |= FIELD_FLAG_TOGGLE;
					curfield->seq[SEQ_TYPE_STANDARD] = input_seq_make({ KEYCODE(ITEM_ID_F2) });
				}
				if (token_get_field(*token, 8, 1) != 0)
					curfield->diploclist = input_diplocation_parse(curfield, token[3].stringptr, errorbuf, errorbuflen);
				// Off is the default value and On the remaining bits of the mask. With mask 0x80
				// and default 0x80, Off is 0x80 and On is 0; with default 0, Off is 0 and On is
				// 0x80.
				setting_config_alloc(curfield, defvalue & mask, input_port_string_from_index(INPUT_STRING_Off));
				setting_config_alloc(curfield, mask & ~defvalue, input_port_string_from_index(INPUT_STRING_On));
				break;
			}

			case INPUT_TOKEN_CODE:
			case INPUT_TOKEN_CODE_DEC:
			case INPUT_TOKEN_CODE_INC:
			{
				// Repeated code tokens add alternatives to the same sequence. The decrement and
				// increment forms fill the two key sequences of an analog field.
				const int seqtype = type == INPUT_TOKEN_CODE       ? SEQ_TYPE_STANDARD
				                    : type == INPUT_TOKEN_CODE_DEC ? SEQ_TYPE_DECREMENT
				                                                   : SEQ_TYPE_INCREMENT;
				seq_append_code(&field->seq[seqtype], token_get_split32(token));
				break;
			}

			case INPUT_TOKEN_2WAY:
			case INPUT_TOKEN_4WAY:
			case INPUT_TOKEN_8WAY:
			case INPUT_TOKEN_16WAY:
				// The four tokens are consecutive, so the shift yields 2, 4, 8 or 16 directly.
				field->way = uint8_t(2 << (type - INPUT_TOKEN_2WAY));
				break;

			case INPUT_TOKEN_ROTATED: field->flags |= FIELD_FLAG_ROTATED; break;
			case INPUT_TOKEN_COCKTAIL:
				field->flags |= FIELD_FLAG_COCKTAIL;
				// The second player's controls on a cocktail table; players count from 0.
				field->player = 1;
				break;
			case INPUT_TOKEN_TOGGLE: field->flags |= FIELD_FLAG_TOGGLE; break;
			case INPUT_TOKEN_NAME: field->name = input_port_string_from_index(token[1].i); break;
			case INPUT_TOKEN_IMPULSE: field->impulse = uint8_t(token_get_field(*token, 8, 8)); break;
			case INPUT_TOKEN_REVERSE: field->flags |= ANALOG_FLAG_REVERSE; break;
			case INPUT_TOKEN_RESET: field->flags |= ANALOG_FLAG_RESET; break;
			case INPUT_TOKEN_MINMAX:
				field->min = token_low32(token[1]);
				field->max = token_low32(token[2]);
				break;
			case INPUT_TOKEN_SENSITIVITY: field->sensitivity = token_get_field(*token, 8, 24); break;
			// Sets the speed of the keys and of the return to centre together. A separate centre
			// speed therefore has to come after this token, or it is overwritten.
			case INPUT_TOKEN_KEYDELTA:
				field->delta = field->centerdelta = token_get_field_signed(*token, 8, 24);
				break;
			case INPUT_TOKEN_CENTERDELTA: field->centerdelta = token_get_field_signed(*token, 8, 24); break;
			// Scales and offsets are 16.16 fixed-point numbers: 0x8000 becomes 0.5. The other axis
			// has only 20 bits, still with 16 of them as the fraction.
			case INPUT_TOKEN_CROSSHAIR:
				field->crossaxis = uint8_t(token_get_field(*token, 8, 4));
				field->crossaltaxis = float(token_get_field_signed(*token, 12, 20)) / 65536.0f;
				field->crossscale = float(int32_t(token_low32(token[1]))) / 65536.0f;
				field->crossoffset = float(int32_t(token_low32(token[2]))) / 65536.0f;
				break;
			case INPUT_TOKEN_CROSSHAIR_MAPPER:
				field->crossmapper = token_get_routine<input_field_crossmap_func>(token[1]);
				break;
			case INPUT_TOKEN_FULL_TURN_COUNT: field->full_turn_count = uint16_t(token_get_field(*token, 8, 16)); break;
			// For a positional control max holds the number of positions, not the highest value.
			// init_field_analog_state takes one off: 12 positions run from 0 to 11.
			case INPUT_TOKEN_POSITIONS: field->max = token_get_field(*token, 8, 24); break;
			case INPUT_TOKEN_WRAPS: field->flags |= ANALOG_FLAG_WRAPS; break;
			case INPUT_TOKEN_REMAP_TABLE: field->remap_table = static_cast<const uint32_t *>(token[1].voidptr); break;
			case INPUT_TOKEN_INVERT: field->flags |= ANALOG_FLAG_INVERT; break;
			case INPUT_TOKEN_UNUSED: field->flags |= FIELD_FLAG_UNUSED; break;

			// A custom read is routed through the same binding as a device's read line. The device
			// name stays null, which makes binding_alloc pass the binding itself; the adapter
			// finds the routine and its parameter through it.
			case INPUT_TOKEN_CUSTOM:
				field->read_line_device = input_field_custom_adapter;
				field->read_device_name = nullptr;
				field->custom = token_get_routine<input_field_custom_func>(token[1]);
				field->custom_param = const_cast<void *>(token[2].voidptr);
				break;

			// The write side of the same arrangement, called by the frame update or, for output
			// fields, by a port write.
			case INPUT_TOKEN_CHANGED:
				field->write_line_device = input_field_changed_adapter;
				field->write_device_name = nullptr;
				field->changed = token_get_routine<input_field_changed_func>(token[1]);
				field->changed_param = const_cast<void *>(token[2].voidptr);
				break;

			case INPUT_TOKEN_DIPNAME:
			case INPUT_TOKEN_CONFNAME:
			case INPUT_TOKEN_CATEGORY_NAME:
			{
				const uint32_t fieldtype = type == INPUT_TOKEN_DIPNAME    ? IPT_DIPSWITCH
				                           : type == INPUT_TOKEN_CONFNAME ? IPT_CONFIG
				                                                          : IPT_CATEGORY;
				open_field(fieldtype, token_low32(token[2]), token_low32(token[1]));
				curfield->name = input_port_string_from_index(token[3].i);
				break;
			}

			// Settings are kept as the current one so that a condition directly after it applies
			// to this setting alone.
			case INPUT_TOKEN_DIPSETTING:
			case INPUT_TOKEN_CONFSETTING:
				cursetting = setting_config_alloc(field, token_get_split32(token),
				                                  input_port_string_from_index(token[2].i));
				break;

			case INPUT_TOKEN_CATEGORY_SETTING:
				cursetting = setting_config_alloc(field, token_get_split32(token),
				                                  input_port_string_from_index(token[2].i));
				cursetting->category = uint16_t(token_get_field(token[1], 8, 16));
				break;

			case INPUT_TOKEN_DIPLOCATION:
				// The first location wins. Parsing a second one would lose the list already held
				// by the field.
				if (field->diploclist != nullptr)
				{
					input_error_append(errorbuf, errorbuflen,
					                   "multiple INPUT_TOKEN_DIPLOCATIONs encountered for a single field\n");
					break;
				}
				field->diploclist = input_diplocation_parse(field, token[1].stringptr, errorbuf, errorbuflen);
				break;

			case INPUT_TOKEN_CONDITION:
			{
				// The latest setting takes the condition, else the field itself. A condition meant
				// for the whole field therefore has to stand before its first setting.
				input_condition *condition = cursetting != nullptr ? &cursetting->condition
				                             : field != nullptr    ? &field->condition
				                                                   : nullptr;
				if (condition == nullptr)
				{
					input_error_append(errorbuf, errorbuflen,
					                   "INPUT_TOKEN_CONDITION encountered with no active field or setting\n");
					break;
				}
				condition->condition = uint8_t(token_get_field(*token, 8, 8));
				condition->mask = token_low32(token[1]);
				condition->value = token_low32(token[2]);
				condition->tag = token[3].stringptr;
				break;
			}

			case INPUT_TOKEN_ADJUSTER:
				// An adjuster is always eight bits wide, and its name is a plain string pointer,
				// not a string index.
				open_field(IPT_ADJUSTER, token_get_split32(token) & 0xff, 0xff);
				curfield->name = token[2].stringptr;
				break;

			case INPUT_TOKEN_CHAR:
				// Characters fill the free places in order: the first is the plain key, later ones
				// come after it. When all places are taken a further one is ignored.
				for (uint32_t &ch : field->chars)
					if (ch == 0)
					{
						ch = token_get_split32(token);
						break;
					}
				break;

			case INPUT_TOKEN_CATEGORY: field->category = uint16_t(token_get_field(*token, 8, 16)); break;

			case INPUT_TOKEN_READ_LINE_DEVICE:
				field->read_device_name = token[1].stringptr;
				field->read_line_device = token_get_routine<read_line_device_func>(token[2]);
				break;

			case INPUT_TOKEN_WRITE_LINE_DEVICE:
				field->write_device_name = token[1].stringptr;
				field->write_line_device = token_get_routine<write_line_device_func>(token[2]);
				break;

			default:
				// PLAYER1 .. PLAYER8
				field->player = uint8_t(type - INPUT_TOKEN_PLAYER1);
				break;
		}
	}
}

// Readers of ports: a read-line binding or an analog field evaluates its
// condition on every read of its port, so such conditions must not lead
// back to the port being read.
bool field_reads_condition(const input_field_config *field)
{
	// Settings and ordinary digital fields are left out: their conditions are evaluated during the
	// frame update, not inside a port read.
	return field->condition.condition != COND_ALWAYS && field->condition.tag != nullptr &&
	       (field->read_line_device != nullptr || input_type_is_analog(field->type));
}

bool port_reaches(const tagged_list<input_port_config> &portlist, const input_port_config *from,
                  const input_port_config *target, std::vector<const input_port_config *> &visited)
{
	// Tested before the list of visited ports, so that a path that closes on the target is found.
	// Each other port is entered once, which ends the search even when ports refer to each other
	// in a circle that misses the target.
	if (from == target)
		return true;
	for (const input_port_config *seen : visited)
		if (seen == from)
			return false;
	visited.push_back(from);
	for (const input_field_config *field = from->fieldlist; field != nullptr; field = field->next)
		if (field_reads_condition(field))
		{
			const input_port_config *next = tagged_list_find(portlist, field->condition.tag);
			if (next != nullptr && port_reaches(portlist, next, target, visited))
				return true;
		}
	return false;
}

void refuse_recursive_conditions(tagged_list<input_port_config> &portlist, char *errorbuf, int errorbuflen)
{
	// Example: a custom field of port A is conditional on port B, and an analog field of B is
	// conditional on A. Reading A would read B, which would read A again without end. The
	// condition of A's field is dropped, and the circle is open when B is examined.
	for (input_port_config *port = portlist.head; port != nullptr; port = port->next)
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (!field_reads_condition(field))
				continue;
			const input_port_config *target = tagged_list_find(portlist, field->condition.tag);
			// A fresh list for each field; with a shared one, a port seen in an earlier search
			// would hide a circle from this one.
			std::vector<const input_port_config *> visited;
			if (target != nullptr && port_reaches(portlist, target, port, visited))
			{
				input_error_append(errorbuf, errorbuflen,
				                   "Input port '%s' field (mask=%X) has a condition on port '%s' that reads back "
				                   "its own port; the condition is ignored\n",
				                   port->tag != nullptr ? port->tag : "", field->mask, field->condition.tag);
				field->condition = input_condition{};
			}
		}
}

} // namespace

void input_port_config_parse(tagged_list<input_port_config> &portlist, const input_port_token *tokens,
                             char *errorbuf, int errorbuflen)
{
	// Adds to the list without clearing it or the message buffer, so several token arrays can be
	// parsed into one list.
	port_parser parser{ portlist, errorbuf, errorbuflen };
	parser.parse(tokens);
}

void input_port_list_init(tagged_list<input_port_config> &portlist, const input_port_token *tokens, char *errorbuf,
                          int errorbuflen)
{
	// Without tokens the buffer is not touched either; a caller who reads it must have cleared it
	// or have given tokens.
	if (tokens == nullptr)
		return;
	if (errorbuf != nullptr && errorbuflen > 0)
		errorbuf[0] = 0;
	input_port_config_parse(portlist, tokens, errorbuf, errorbuflen);
	// Runs after all tokens, since a condition may name a port that is declared later or changed
	// by a MODIFY.
	refuse_recursive_conditions(portlist, errorbuf, errorbuflen);
}

void input_field_config_insert(input_field_config *field, uint32_t *disallowedbits, char *errorbuf, int errorbuflen)
{
	// Only unconditional fields claim bits. Several conditional fields may share the same bits, as
	// at most one of them is meant to be active at a time.
	if (field->condition.condition == COND_ALWAYS)
	{
		if ((*disallowedbits & field->mask) != 0)
			input_error_append(errorbuf, errorbuflen, "INPUT_TOKEN_FIELD specifies duplicate port bits (mask=%X)\n",
			                   field->mask);
		*disallowedbits |= field->mask;
	}

	// A newer field replaces older ones that overlap it, unless both are conditional and their
	// conditions differ. The older field goes as a whole: a new mask of 0x01 also removes an old
	// field with mask 0x0f, not just its lowest bit.
	input_port_config *port = field->port;
	for (input_field_config **link = &port->fieldlist; *link != nullptr;)
	{
		input_field_config *old = *link;
		if ((old->mask & field->mask) != 0 &&
		    (field->condition.condition == COND_ALWAYS || old->condition.condition == COND_ALWAYS ||
		     conditions_equal(old->condition, field->condition)))
		{
			*link = old->next;
			global_pool_free_object(old);
		}
		else
			link = &old->next;
	}

	// Isolates the lowest set bit: 0x30 gives 0x10. The field goes behind those whose mask is not
	// above that bit, which keeps the list in ascending order of bits.
	const uint32_t lowbit = field->mask & (~field->mask + 1);
	input_field_config **link = &port->fieldlist;
	while (*link != nullptr && (*link)->mask <= lowbit)
		link = &(*link)->next;
	field->next = *link;
	*link = field;
}

input_field_diplocation *input_diplocation_parse(input_field_config *field, const char *location, char *errorbuf,
                                                 int errorbuflen)
{
	if (location == nullptr)
		return nullptr;

	// Parses entries such as "SW1:1,2,!3", one for each bit. A name holds until the next one, so 2
	// and 3 belong to SW1 as well, and the exclamation mark makes the third inverted. The caller
	// owns the returned list.
	input_field_diplocation *head = nullptr;
	input_field_diplocation **tail = &head;
	std::string lastname;
	bool havename = false;
	int entries = 0;
	try
	{
		for (const char *curentry = location; *curentry != 0;)
		{
			const char *comma = std::strchr(curentry, ',');
			if (comma == nullptr)
				comma = curentry + std::strlen(curentry);

			char buffer[100];
			// An entry longer than the buffer is cut to 99 characters. The limit applies to each
			// entry, not to the whole location text.
			const size_t length = std::min(size_t(comma - curentry), sizeof(buffer) - 1);
			std::memcpy(buffer, curentry, length);
			buffer[length] = 0;

			const char *number = buffer;
			char *colon = std::strchr(buffer, ':');
			if (colon != nullptr)
			{
				*colon = 0;
				lastname = buffer;
				havename = true;
				number = colon + 1;
			}
			else if (!havename)
			{
				input_error_append(errorbuf, errorbuflen, "Switch location '%s' missing switch name!\n", location);
				lastname = "UNK";
				havename = true;
			}

			input_field_diplocation *loc =
			    resource_pool_alloc_clear<input_field_diplocation>(&global_resource_pool, __FILE__, __LINE__);
			*tail = loc;
			tail = &loc->next;
			loc->swname = lastname;
			if (*number == '!')
			{
				loc->invert = 1;
				number++;
			}
			int swnum = 0;
			// A number that cannot be read is reported and stored as 0. The entry stays in the
			// list, so the count below still compares entries with bits.
			if (std::sscanf(number, "%d", &swnum) != 1)
				input_error_append(errorbuf, errorbuflen, "Switch location '%s' has invalid format!\n", location);
			loc->swnum = uint8_t(swnum);
			entries++;

			// Stays on the closing zero after the last entry, which ends the loop.
			curentry = (*comma == ',') ? comma + 1 : comma;
		}
	}
	catch (...)
	{
		while (head != nullptr)
		{
			input_field_diplocation *next = head->next;
			global_pool_free_object(head);
			head = next;
		}
		throw;
	}

	// A mask of 0x07 needs three entries. The list is returned even when the count is wrong; the
	// message is the only effect.
	if (entries != count_bits(field->mask))
		input_error_append(errorbuf, errorbuflen, "Switch location '%s' does not describe enough bits for mask %X\n",
		                   location, field->mask);
	return head;
}

/* ----- analog fields ----- */

namespace {

// Absolute axes report from -65536 to 65536, with 0 as the centre.
constexpr int32_t INPUT_ABSOLUTE_MIN = -65536;
constexpr int32_t INPUT_ABSOLUTE_MAX = 65536;
// Relative controls count 512 position units for one step of the field, so slow movement adds up
// below a full step.
constexpr int32_t INPUT_RELATIVE_PER_PIXEL = 512;

// Sensitivity is a percentage. The product is formed in 64 bits, since a position times a large
// percentage does not fit 32.
inline int32_t apply_sensitivity(int32_t value, int32_t sensitivity)
{
	return int32_t(int64_t(value) * sensitivity / 100);
}

// Positions are stored before sensitivity is applied, so limits are divided by it: at 50 percent a
// limit of 65536 becomes 131072, and the control has to travel twice as far. The sensitivity must
// not be 0.
inline int32_t apply_inverse_sensitivity(int32_t value, int32_t sensitivity)
{
	return int32_t(int64_t(value) * 100 / sensitivity);
}

// A sensitivity the position arithmetic can use: at least 1 (0 divides by
// zero; below it the range turns inside out and pins the control to an end).
int32_t usable_sensitivity(int32_t sensitivity)
{
	return sensitivity >= 1 ? sensitivity : 1;
}

// The driver's sensitivity, as a field's analog state starts with it (a zero
// one is refused by the validity checks).
int32_t configured_sensitivity(const input_field_config *field)
{
	// The upper limit is the largest positive number of 24 bits. It is taken while the value is
	// unsigned, so a huge one cannot turn negative.
	return usable_sensitivity(int32_t(std::min<uint32_t>(field->sensitivity, 0x7fffff)));
}

// Limits a position to the range, wrapping for controls that wrap.
int32_t apply_analog_min_max(const analog_field_state *analog, int32_t value)
{
	// The limits are converted into stored-position units here at each call, because the
	// sensitivity can change while the machine runs.
	const int64_t lo = apply_inverse_sensitivity(analog->minimum, analog->sensitivity);
	const int64_t hi = apply_inverse_sensitivity(analog->maximum, analog->sensitivity);
	int64_t v = value;
	if (analog->wraps)
	{
		// A wrapping control covers one step more than the distance between its limits. For 0 to
		// 255 from default 0 at 100 percent, hi is 130560, the step 512 and the range 131072: a
		// position of 131072 wraps to 0, and -512 to 130560.
		const int64_t step = apply_inverse_sensitivity(INPUT_RELATIVE_PER_PIXEL, analog->sensitivity);
		const int64_t range = hi + step - lo;
		// With no usable range the division below is impossible, and the position is clamped like
		// that of any other control.
		if (range > 0)
		{
			if (v >= hi + step)
				v -= ((v - (hi + step)) / range + 1) * range;
			else if (v <= lo - step)
				v += (((lo - step) - v) / range + 1) * range;
			return int32_t(v);
		}
	}
	return int32_t(v < lo ? lo : v > hi ? hi : v);
}

int64_t key_scale(int64_t scale)
{
	// The reciprocal of a scale, with 24 fraction bits. The relative scale is 32768, so the result
	// is 2^33: one unit of the field is 512 position units. A zero scale, from a range without
	// width, gives no movement.
	return scale != 0 ? (int64_t(1) << 48) / scale : 0;
}

// A key's move: a speed times a key scale of 24 fraction bits. Scales are at
// least 128 either way, so a key scale is at most 2^41: split at the binary
// point, no product overflows for any speed. The move is held within 2^29
// either way, so that the position and the moves of a frame stay inside 32 bits.
int32_t key_step(int32_t speed, int64_t keyscale)
{
	constexpr int64_t limit = int64_t(1) << 29;
	// Whole and fractional parts are multiplied separately and added. A speed of 10 on a relative
	// control gives 10 times 512, or 5120: ten steps of the field in a frame.
	const int64_t step = int64_t(speed) * (keyscale >> 24) + ((int64_t(speed) * (keyscale & 0xffffff)) >> 24);
	return int32_t(std::clamp(step, -limit, limit));
}

analog_field_state *init_field_analog_state(running_machine *machine, const input_field_config *field)
{
	// Works out once, from the driver's field, everything the per-frame code needs. Values are
	// moved down by the mask's shift, so a field in the upper half of a port is calculated like
	// one starting at bit 0.
	analog_field_state *state = resource_pool_alloc_clear<analog_field_state>(machine, __FILE__, __LINE__);
	state->field = field;
	state->shift = trailing_zeros(field->mask);
	state->adjdefvalue = int32_t((field->defvalue & field->mask) >> state->shift);
	state->adjmin = int32_t((field->min & field->mask) >> state->shift);
	state->adjmax = int32_t((field->max & field->mask) >> state->shift);
	state->sensitivity = configured_sensitivity(field);
	state->reverse = (field->flags & ANALOG_FLAG_REVERSE) != 0;
	state->delta = field->delta;
	state->centerdelta = field->centerdelta;
	state->minimum = INPUT_ABSOLUTE_MIN;
	state->maximum = INPUT_ABSOLUTE_MAX;

	switch (field->type)
	{
		// Paddles and sticks follow the axis directly, return to the middle after key use, and are
		// interpolated between frames.
		case IPT_PADDLE:
		case IPT_PADDLE_V:
		case IPT_AD_STICK_X:
		case IPT_AD_STICK_Y:
		case IPT_AD_STICK_Z:
			state->absolute = state->autocenter = state->interpolate = 1;
			break;

		// A gun stays where it points: no return to the middle.
		case IPT_LIGHTGUN_X:
		case IPT_LIGHTGUN_Y:
			state->absolute = 1;
			break;

		case IPT_PEDAL:
		case IPT_PEDAL2:
		case IPT_PEDAL3:
			// A pedal rests at its lower end, not in the middle. The position starts there too,
			// otherwise the machine would begin with the pedal half pressed.
			state->center = INPUT_ABSOLUTE_MIN;
			state->accum = apply_inverse_sensitivity(state->center, state->sensitivity);
			state->absolute = state->autocenter = state->interpolate = 1;
			break;

		case IPT_POSITIONAL:
		case IPT_POSITIONAL_V:
			// Maps the full axis onto the positions: with 12 of them the scale is 12 times 128, or
			// 1536. The last position is one below the count, and the centering is left out for
			// controls that turn right round.
			state->positionalscale = (int64_t(field->max) << 24) / (INPUT_ABSOLUTE_MAX - INPUT_ABSOLUTE_MIN);
			state->adjmin = 0;
			state->adjmax = int32_t(field->max) - 1;
			state->wraps = (field->flags & ANALOG_FLAG_WRAPS) != 0;
			state->autocenter = !state->wraps;
			break;

		case IPT_DIAL:
		case IPT_DIAL_V:
		case IPT_TRACKBALL_X:
		case IPT_TRACKBALL_Y:
		case IPT_MOUSE_X:
		case IPT_MOUSE_Y:
			state->wraps = state->interpolate = 1;
			break;

		default:
			// Reached when a type counts as analog but has no case here. Stopping is better than
			// running with scales of zero.
			fatal_error("Unknown analog port type -- don't know if it is absolute or not");
	}

	if (state->absolute)
	{
		// With the default at one end of the range there is only one direction to go, so one scale
		// covers the whole axis. For 0 to 255 with default 0 it is 32640, and the travel of 131072
		// gives 255.
		if (state->adjdefvalue == state->adjmin || state->adjdefvalue == state->adjmax)
		{
			state->single_scale = 1;
			state->scalepos = (int64_t(state->adjmax - state->adjmin) << 24) / (INPUT_ABSOLUTE_MAX - INPUT_ABSOLUTE_MIN);
			// The field counts down from its default in this case, so the scale is negative.
			if (state->adjdefvalue == state->adjmax)
				state->scalepos = -state->scalepos;
			state->scaleneg = state->scalepos;
			state->reverse_val = state->maximum;
		}
		else
		{
			// The default sits at the centre of the axis and each side has its own scale. With 0
			// to 255 and default 128, full right gives 127 more and full left 128 less, so both
			// ends are reached exactly.
			state->scalepos = (int64_t(state->adjmax - state->adjdefvalue) << 24) / INPUT_ABSOLUTE_MAX;
			state->scaleneg = (int64_t(state->adjdefvalue - state->adjmin) << 24) / -INPUT_ABSOLUTE_MIN;
			if (state->adjmin > state->adjmax)
				state->scaleneg = -state->scaleneg;
			state->reverse_val = 0;
		}
	}
	else
	{
		if (state->adjmax < state->adjmin)
			state->adjmin = -state->adjmin;
		// Position 0 stands for the default value, and the limits are the distances to either end,
		// 512 units a step.
		state->minimum = (state->adjmin - state->adjdefvalue) * INPUT_RELATIVE_PER_PIXEL;
		state->maximum = (state->adjmax - state->adjdefvalue) * INPUT_RELATIVE_PER_PIXEL;
		state->scalepos = state->scaleneg = (int64_t(1) << 24) / INPUT_RELATIVE_PER_PIXEL;
		// Reversing subtracts the position from this sum, which swaps the two ends. Wrapping
		// controls add one step: for 0 to 255 one step forward gives 255, that is, one step back
		// from 0.
		state->reverse_val = state->minimum + state->maximum;
		if (state->positionalscale == 0)
			state->reverse_val += INPUT_RELATIVE_PER_PIXEL;
		// Such a field reports the movement of the frame alone, so reversing is a plain change of
		// sign.
		if (field->flags & ANALOG_FLAG_RESET)
			state->reverse_val = 0;
	}
	// Derived last, from the finished scales, so that a key speed means units of the field
	// whatever the range of the control is.
	state->keyscalepos = key_scale(state->scalepos);
	state->keyscaleneg = key_scale(state->scaleneg);
	return state;
}

// A position as the field's bits: reversed or offset, scaled and remapped.
int32_t analog_scaled_value(const analog_field_state *analog, int32_t value)
{
	// The order matters: the limit works on stored positions, the sensitivity turns them into axis
	// units, and the scales expect axis units. A reversed single-sided control needs no offset,
	// because its reverse_val already contains it.
	value = apply_sensitivity(apply_analog_min_max(analog, value), analog->sensitivity);
	if (analog->reverse)
		value = analog->reverse_val - value;
	else if (analog->single_scale)
		value += INPUT_ABSOLUTE_MAX;
	// The sign picks the side of the default and its scale. The sum may lie outside the field's
	// bits, so callers mask the result.
	return int32_t((int64_t(value) * (value < 0 ? analog->scaleneg : analog->scalepos)) >> 24) + analog->adjdefvalue;
}

// a time difference in nanoseconds, limited to plus or minus one second; a
// negative difference has seconds below 0 and attoseconds counting up from it
static int64_t frame_delta_nsec(attotime elapsed)
{
	if (elapsed.seconds >= 1)
		return 1000000000;
	if (elapsed.seconds < -1 || (elapsed.seconds == -1 && elapsed.attoseconds == 0))
		return -1000000000;
	// Minus a quarter second is stored as -1 second and 0.75 of a second in attoseconds:
	// -1000000000 plus 750000000 gives -250000000.
	return int64_t(elapsed.seconds) * 1000000000 + elapsed.attoseconds / 1000000000;
}

int32_t analog_field_value(running_machine *machine, const analog_field_state *analog)
{
	const _input_port_private *portdata = machine->input_port_data;
	const input_field_config *field = analog->field;
	int32_t value = analog->accum;
	// Ports may be read in the middle of a frame, and interpolation spreads the movement over it.
	// With previous 0, a position of 1000 and a quarter of the last frame's length gone, the read
	// uses 250. Reset fields hold a movement rather than a place and are left as they are.
	if (analog->interpolate && !(field->flags & ANALOG_FLAG_RESET) && portdata->last_delta_nsec != 0)
	{
		const int64_t nsec = frame_delta_nsec(attotime_subtract(timer_current_time(machine), portdata->last_frame_time));
		value = analog->previous + int32_t(int64_t(analog->accum - analog->previous) * nsec / portdata->last_delta_nsec);
	}
	value = analog_scaled_value(analog, value);
	if (field->remap_table != nullptr)
	{
		// the table covers the field's bits
		const int32_t last = int32_t(field->mask >> analog->shift);
		value = int32_t(field->remap_table[value < 0 ? 0 : value > last ? last : value]);
	}
	// Flips all 32 bits; the caller's mask keeps those of the field.
	if (field->flags & ANALOG_FLAG_INVERT)
		value = ~value;
	return value;
}

void frame_update_analog_field(running_machine *machine, analog_field_state *analog)
{
	const input_field_config *field = analog->field;
	// Clamped before use because the last frame's movement, a loaded sensitivity or a playback may
	// have left the position outside the range. The result is the starting point for
	// interpolation.
	analog->accum = apply_analog_min_max(analog, analog->accum);
	analog->previous = analog->accum;

	input_item_class itemclass = ITEM_CLASS_ABSOLUTE;
	const int32_t rawvalue = input_seq_axis_value(machine, input_field_seq(field, SEQ_TYPE_STANDARD), &itemclass);
	// A value of zero is treated as an absolute one whatever the device says. A stick let go is
	// then seen as a change from its last value and puts the control back.
	if (rawvalue == 0)
		itemclass = ITEM_CLASS_ABSOLUTE;

	if (itemclass == ITEM_CLASS_ABSOLUTE)
	{
		// An absolute axis counts only when it has moved. A stick lying still would otherwise
		// overwrite the keys' position on every frame.
		if (analog->previousanalog != rawvalue)
		{
			analog->previousanalog = rawvalue;
			if (analog->absolute || (field->flags & ANALOG_FLAG_RESET))
				analog->accum = apply_inverse_sensitivity(rawvalue, analog->sensitivity);
			else if (analog->positionalscale != 0)
			{
				// Turns the axis into a position number and back into steps of 512. With 12
				// positions the middle of the axis gives 6 times 512 above the minimum. The far
				// end would be position 12 and is held at the last one.
				int64_t v = (((int64_t(rawvalue) - INPUT_ABSOLUTE_MIN) * analog->positionalscale) >> 24) *
				                INPUT_RELATIVE_PER_PIXEL +
				            analog->minimum;
				if (v > analog->maximum)
					v = analog->maximum;
				analog->accum = apply_inverse_sensitivity(int32_t(v), analog->sensitivity);
			}
			else
				analog->accum += rawvalue;
			// The device has taken over, so the centering of keys is switched off and the keys are
			// not looked at this frame.
			analog->lastdigital = 0;
			return;
		}
		// For a dial or trackball driven by a stick the axis acts as a speed: holding it still
		// off-centre keeps the control turning.
		if (!analog->absolute && analog->positionalscale == 0)
			analog->accum += rawvalue;
	}

	int32_t delta = 0;
	if (itemclass == ITEM_CLASS_RELATIVE && rawvalue != 0)
	{
		delta = rawvalue;
		analog->lastdigital = 0;
	}

	// Keys move by units of the field, and the two sides of the centre may have different scales.
	// The side is chosen by the position before the keys are applied.
	const int64_t keyscale = analog->accum >= 0 ? analog->keyscalepos : analog->keyscaleneg;
	bool keypressed = false;
	if (input_seq_pressed(machine, input_field_seq(field, SEQ_TYPE_DECREMENT)))
	{
		keypressed = true;
		// With a speed the key moves the control on each frame it is held. With speed 0 it moves
		// one unit for each press: lastdigital is set by the first frame and blocks the next ones
		// until release.
		if (analog->delta != 0)
			delta -= key_step(analog->delta, keyscale);
		else if (!analog->lastdigital)
			delta -= int32_t(keyscale >> 24);
		analog->lastdigital = 1;
	}
	if (input_seq_pressed(machine, input_field_seq(field, SEQ_TYPE_INCREMENT)))
	{
		keypressed = true;
		if (analog->delta != 0)
			delta += key_step(analog->delta, keyscale);
		else if (!analog->lastdigital)
			delta += int32_t(keyscale >> 24);
		analog->lastdigital = 1;
	}

	// Replaced rather than added to, so that a frame without movement reads as zero.
	if (field->flags & ANALOG_FLAG_RESET)
		analog->accum = delta;
	else
		analog->accum += delta;

	if (analog->autocenter)
	{
		const int32_t center = apply_inverse_sensitivity(analog->center, analog->sensitivity);
		// Centering begins only after the keys moved the control and have been released. A
		// position set by a real axis is never pulled back.
		if (analog->lastdigital && !keypressed)
		{
			if (analog->accum >= center)
			{
				analog->accum -= key_step(analog->centerdelta, analog->keyscalepos);
				// Stops exactly at the centre instead of swinging past it. Clearing lastdigital
				// ends the centering.
				if (analog->accum < center)
				{
					analog->accum = center;
					analog->lastdigital = 0;
				}
			}
			else
			{
				analog->accum += key_step(analog->centerdelta, analog->keyscaleneg);
				if (analog->accum > center)
				{
					analog->accum = center;
					analog->lastdigital = 0;
				}
			}
		}
	}
	else if (!keypressed)
		analog->lastdigital = 0;
}

} // namespace

bool input_port_crosshair_position(running_machine *machine, int player, float *x, float *y)
{
	// Collects the position from the player's crosshair fields, one for each axis or a single one
	// that also fixes the other. The result is true only when both are known; x or y may have been
	// written even when it is false.
	bool gotx = false, goty = false;
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (field->player != player || field->crossaxis == CROSSHAIR_AXIS_NONE || field->state == nullptr ||
			    field->state->analog == nullptr || !input_condition_true(machine, &field->condition))
				continue;
			const analog_field_state *analog = field->state->analog;
			// Uses the position of the frame without interpolation, remapping or inversion, cut to
			// the field's bits.
			const int32_t raw = analog_scaled_value(analog, analog->accum) & int32_t(field->mask >> analog->shift);
			const float range = float(analog->adjmax - analog->adjmin);
			// The share of the range, from 0 to 1. A field whose ends are equal has no share and
			// counts as 0.
			const float t = range != 0.0f ? float(raw - analog->adjmin) / range : 0.0f;
			// A negative scale flips the direction: with scale -1 and offset 0, a share of 0.25
			// puts the crosshair at 0.75.
			float position = field->crossscale >= 0.0f ? field->crossoffset + t * field->crossscale
			                                           : field->crossoffset + (1.0f - t) * -field->crossscale;
			if (field->crossmapper != nullptr)
				position = (*field->crossmapper)(field, position);

			if (field->crossaxis == CROSSHAIR_AXIS_X)
			{
				*x = position;
				gotx = true;
				// A fixed place on the other axis, for systems that move the sight along one line.
				// The value 0 means there is none.
				if (field->crossaltaxis != 0.0f)
				{
					*y = field->crossaltaxis;
					goty = true;
				}
			}
			else
			{
				*y = position;
				goty = true;
				if (field->crossaltaxis != 0.0f)
				{
					*x = field->crossaltaxis;
					gotx = true;
				}
			}
			if (gotx && goty)
				break;
		}
	return gotx && goty;
}

/* ----- reading and writing ----- */

bool input_condition_true(running_machine *machine, const input_condition *condition)
{
	if (condition->condition == COND_ALWAYS)
		return true;
	const input_port_config *port =
	    condition->tag != nullptr ? tagged_list_find(machine->portlist, condition->tag) : nullptr;
	// A condition on a missing port is a mistake in the driver, so it stops the machine instead of
	// picking a result.
	if (port == nullptr)
		fatal_error("Unable to locate input port '%s'", condition->tag != nullptr ? condition->tag : "");
	// The value is read live through the port, including its own read lines and analog fields.
	// refuse_recursive_conditions exists because of this call. The comparisons are unsigned.
	const uint32_t value = input_port_read_direct(port) & condition->mask;
	switch (condition->condition)
	{
		case COND_EQUALS: return value == condition->value;
		case COND_NOTEQUALS: return value != condition->value;
		case COND_GREATERTHAN: return value > condition->value;
		case COND_NOTGREATERTHAN: return value <= condition->value;
		case COND_LESSTHAN: return value < condition->value;
		case COND_NOTLESSTHAN: return value >= condition->value;
		default: return true;
	}
}

uint32_t input_port_read_direct(const input_port_config *port)
{
	const input_port_state *state = port->state;
	// Until the final configuration pass the defaults and positions are not settled, and a driver
	// reading them at start-up would get values that change later.
	if (state == nullptr || !port->machine->input_port_data->safe_to_read)
		fatal_check_failed("Input ports cannot be read at init time!", __FILE__, __LINE__);
	running_machine *machine = port->machine;

	// The steps build on each other: pressed fields, then read lines, then vertical blank, all as
	// active bits. The defaults are applied after them, and analog fields last.
	uint32_t result = state->digital;
	for (device_field_info *info = state->readdevicelist; info != nullptr; info = info->next)
		if (input_condition_true(machine, &info->field->condition))
		{
			const uint32_t value = uint32_t((*info->field->read_line_device)(info->device));
			// Kept for the binding as the last value seen on the line.
			info->oldval = value;
			result = (result & ~info->field->mask) | ((value << info->shift) & info->field->mask);
		}

	if (state->vblank != 0)
	{
		if (machine->primary_screen != nullptr && video_screen_get_vblank(machine->primary_screen))
			result |= state->vblank;
		else
			result &= ~state->vblank;
	}

	// Turns active bits into port levels. A switch with default 1 reads 0 while pressed, one with
	// default 0 reads 1.
	result ^= state->defvalue;

	// These replace their bits after the step above, because an analog value already contains the
	// default and would be spoiled by it.
	for (const analog_field_state *analog = state->analoglist; analog != nullptr; analog = analog->next)
		if (input_condition_true(machine, &analog->field->condition))
		{
			const uint32_t value = uint32_t(analog_field_value(machine, analog));
			result = (result & ~analog->field->mask) | ((value << analog->shift) & analog->field->mask);
		}
	return result;
}

const input_port_config *input_port_by_tag(running_machine *machine, const char *tag)
{
	return tag != nullptr ? tagged_list_find(machine->portlist, tag) : nullptr;
}

uint32_t input_port_read_by_tag(running_machine *machine, const char *tag)
{
	const input_port_config *port = input_port_by_tag(machine, tag);
	if (port == nullptr)
		fatal_error("Unable to locate input port '%s'", tag != nullptr ? tag : "");
	return input_port_read_direct(port);
}

uint32_t input_port_read_by_tag_or_default(running_machine *machine, const char *tag, uint32_t defvalue)
{
	const input_port_config *port = input_port_by_tag(machine, tag);
	return port != nullptr ? input_port_read_direct(port) : defvalue;
}

uint32_t input_field_read_port(const input_field_config *field, void *param)
{
	// Fits the signature of a custom read routine; the parameter is the tag of another port, whose
	// whole value is returned.
	return input_port_read_by_tag(field->port->machine, static_cast<const char *>(param));
}

void input_port_write_direct(const input_port_config *port, uint32_t data, uint32_t mem_mask)
{
	input_port_state *state = port->state;
	if (state == nullptr)
		return;
	// Only the bits in mem_mask change; the others keep what was written before, so a write to one
	// byte leaves the rest of the port as it was.
	state->outputvalue = (state->outputvalue & ~mem_mask) | (data & mem_mask);
	for (device_field_info *info = state->writedevicelist; info != nullptr; info = info->next)
		if (info->field->type == IPT_OUTPUT && input_condition_true(port->machine, &info->field->condition))
		{
			// Compared with the default to give an active level: with default 1, writing 0 gives
			// 1. The routine is called only when this level differs from the last one.
			const uint32_t newval = ((info->field->defvalue ^ state->outputvalue) & info->field->mask) >> info->shift;
			if (newval != info->oldval)
			{
				(*info->field->write_line_device)(info->device, int(newval));
				info->oldval = newval;
			}
		}
}

void input_port_write_by_tag(running_machine *machine, const char *tag, uint32_t data, uint32_t mem_mask)
{
	const input_port_config *port = input_port_by_tag(machine, tag);
	if (port == nullptr)
		fatal_error("Unable to locate input port '%s'", tag != nullptr ? tag : "");
	input_port_write_direct(port, data, mem_mask);
}

void input_port_write_by_tag_safe(running_machine *machine, const char *tag, uint32_t data, uint32_t mem_mask)
{
	const input_port_config *port = input_port_by_tag(machine, tag);
	if (port != nullptr)
		input_port_write_direct(port, data, mem_mask);
}

int input_field_custom_adapter(running_device *device)
{
	// The device pointer here is the binding itself, put there by binding_alloc for fields without
	// a device name. Calling this with a real device would read the wrong memory.
	const device_field_info *info = reinterpret_cast<const device_field_info *>(device);
	return int((*info->field->custom)(info->field, info->field->custom_param));
}

void input_field_changed_adapter(running_device *device, int state)
{
	// Passes the old value along with the new one. This works because the callers store the new
	// value only after the call returns.
	const device_field_info *info = reinterpret_cast<const device_field_info *>(device);
	(*info->field->changed)(info->field, info->field->changed_param, info->oldval, uint32_t(state));
}

void input_port_update_defaults(running_machine *machine)
{
	// Conditions read other ports, whose values depend on their own defaults. The first pass
	// builds these from zero, and the second evaluates the conditions again with the defaults in
	// place, so a field can depend on a port later in the list.
	for (int pass = 0; pass < 2; pass++)
		for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		{
			input_port_state *state = port->state;
			if (state == nullptr)
				continue;
			if (pass == 0)
				state->defvalue = 0;
			for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
				if (input_condition_true(machine, &field->condition))
					state->defvalue = (state->defvalue & ~field->mask) | (field->state->value & field->mask);
		}
}

/* ----- recording and playback ----- */

namespace {

// Ends recording: the file is discarded, the old one (if any) kept.
void record_end(running_machine *machine, const char *reason)
{
	_input_port_private *portdata = machine->input_port_data;
	if (portdata->record_file == nullptr)
		return;
	// The member is cleared as well, since it doubles as the "recording is on" flag for the
	// writers below.
	voxa_file_close(portdata->record_file);
	portdata->record_file = nullptr;
	if (reason != nullptr)
		popup_message("Recording Ended\nReason: %s", reason);
}

// False, with playback ended, when the file holds fewer bytes than asked.
bool playback_read(running_machine *machine, void *data, uint32_t length)
{
	_input_port_private *portdata = machine->input_port_data;
	if (portdata->playback_file == nullptr)
		return false;
	// A short read ends the playback and returns false. The buffer may be partly filled then and
	// must not be used.
	if (voxa_file_read(portdata->playback_file, data, length) == length)
		return true;
	input_playback_end(machine, "End of file");
	return false;
}

bool playback_read_uint32(running_machine *machine, uint32_t *value)
{
	uint8_t bytes[4];
	if (!playback_read(machine, bytes, 4))
		return false;
	*value = get_le32(bytes);
	return true;
}

void record_write(running_machine *machine, const void *data, uint32_t length)
{
	_input_port_private *portdata = machine->input_port_data;
	// On a failed write the file's name is taken before record_end closes the file. Later calls in
	// the same frame find no file and do nothing.
	if (portdata->record_file != nullptr && voxa_file_write(portdata->record_file, data, length) != length)
	{
		// said on the error channel; the popup gives the reason
		machine_report_write_error(machine, dynstr_text(voxa_file_full_name(portdata->record_file)), "write error", 1);
		record_end(machine, "Out of space");
	}
}

void record_write_uint32(running_machine *machine, uint32_t value)
{
	uint8_t bytes[4];
	put_le32(bytes, value);
	record_write(machine, bytes, 4);
}

void playback_frame(running_machine *machine, attotime curtime)
{
	_input_port_private *portdata = machine->input_port_data;
	if (portdata->playback_file == nullptr)
		return;
	// Sixteen bytes: seconds in four, attoseconds in eight, the speed in four, all little-endian.
	// record_frame writes the same layout.
	uint8_t bytes[16];
	if (!playback_read(machine, bytes, sizeof(bytes)))
		return;
	const attotime readtime = attotime_make(int32_t(get_le32(bytes)), int64_t(get_le64(bytes + 4)));
	// The times must agree exactly. Any difference means the machine runs differently from the
	// recorded one, and inputs would arrive at the wrong moments from then on.
	if (attotime_compare(readtime, curtime) != 0)
	{
		input_playback_end(machine, "Out of sync");
		return;
	}
	portdata->playback_accumulated_speed += get_le32(bytes + 12);
	portdata->playback_accumulated_frames++;
}

void record_frame(running_machine *machine, attotime curtime)
{
	if (machine->input_port_data->record_file == nullptr)
		return;
	uint8_t bytes[16];
	put_le32(bytes, uint32_t(int32_t(curtime.seconds)));
	put_le64(bytes + 4, uint64_t(curtime.attoseconds));
	// The speed is stored with 20 fraction bits: full speed, a ratio of 1, becomes 1048576.
	put_le32(bytes + 12, uint32_t(video_get_speed_percent() * double(1 << 20)));
	record_write(machine, bytes, sizeof(bytes));
}

// Values that could not be read (the file ended) leave the live ones alone.
void playback_port(const input_port_config *port)
{
	running_machine *machine = port->machine;
	if (machine->input_port_data->playback_file == nullptr)
		return;
	// The values are read in the order record_port writes them: defaults, digital bits, then 13
	// bytes for each analog field. Nothing in the file marks a field, so both functions and the
	// list of analog fields must stay in step.
	input_port_state *state = port->state;
	uint32_t value;
	if (playback_read_uint32(machine, &value))
		state->defvalue = value;
	if (playback_read_uint32(machine, &value))
		state->digital = value;
	for (analog_field_state *analog = state->analoglist; analog != nullptr; analog = analog->next)
	{
		if (playback_read_uint32(machine, &value))
			analog->accum = int32_t(value);
		if (playback_read_uint32(machine, &value))
			analog->previous = int32_t(value);
		// a sensitivity of 0 would divide by zero
		if (playback_read_uint32(machine, &value))
			analog->sensitivity = int32_t(value) >= 1 ? int32_t(std::min<uint32_t>(value, 0x7fffff)) : 1;
		uint8_t reverse;
		if (playback_read(machine, &reverse, 1))
			analog->reverse = reverse != 0;
	}
}

void record_port(const input_port_config *port)
{
	running_machine *machine = port->machine;
	if (machine->input_port_data->record_file == nullptr)
		return;
	const input_port_state *state = port->state;
	record_write_uint32(machine, state->defvalue);
	record_write_uint32(machine, state->digital);
	for (const analog_field_state *analog = state->analoglist; analog != nullptr; analog = analog->next)
	{
		record_write_uint32(machine, uint32_t(analog->accum));
		record_write_uint32(machine, uint32_t(analog->previous));
		record_write_uint32(machine, uint32_t(analog->sensitivity));
		const uint8_t reverse = analog->reverse;
		record_write(machine, &reverse, 1);
	}
}

const char inp_magic[8] = { 'V', 'O', 'X', 'A', 'I', 'N', 'P', 0 };

// The header's name field holds up to 11 characters and its zero.
constexpr size_t INP_NAME_LENGTH = 11;

// A refused file is closed first: nothing was played, so the exit prints no
// playback figures.
[[noreturn]] void playback_refuse(_input_port_private *portdata, const std::string &message)
{
	// The member is cleared before the fatal error, because the exit callback runs
	// input_playback_end, which would otherwise report on this file.
	voxa_file_close(portdata->playback_file);
	portdata->playback_file = nullptr;
	fatal_error("%s", message.c_str());
}

// The base time of the playback file, else 0.
time_t playback_init(running_machine *machine)
{
	_input_port_private *portdata = machine->input_port_data;
	options_set *options = get_core_options();
	const char *filename = options != nullptr ? options_get_string(options, "playback") : nullptr;
	if (filename == nullptr || filename[0] == 0)
		return 0;

	// Runs before the first frame. The file stays open for the whole session, and its handle tells
	// the frame code that a playback is on.
	if (voxa_file_open("input_directory", filename, FOPEN_READ, &portdata->playback_file) != FILERR_NONE)
	{
		portdata->playback_file = nullptr;
		fatal_check_failed("Failed to open file for playback", __FILE__, __LINE__);
	}

	uint8_t header[INP_HEADER_SIZE];
	// The header is checked in steps, each of which must hold before the next fields mean
	// anything: length, mark, version, then the system's name.
	if (voxa_file_read(portdata->playback_file, header, sizeof(header)) != sizeof(header))
		playback_refuse(portdata, "Input file is corrupt or invalid (missing header)");
	if (std::memcmp(header, inp_magic, sizeof(inp_magic)) != 0)
		playback_refuse(portdata, "Input file invalid or in an older, unsupported format");
	if (header[16] != INP_HEADER_MAJOR)
		playback_refuse(portdata, "Input file format version mismatch");

	// Layout: mark at 0, base time at 8, version at 16 and 17, system name at 20, program version
	// at 32. record_init fills in the same places.
	const uint64_t basetime = get_le64(header + 8);
	char recorded_name[INP_NAME_LENGTH + 1];
	// Text from a file may lack its closing zero, so both strings are copied into buffers one
	// longer and ended here.
	std::memcpy(recorded_name, header + 20, INP_NAME_LENGTH);
	recorded_name[INP_NAME_LENGTH] = 0;
	char version[33];
	std::memcpy(version, header + 32, 32);
	version[32] = 0;

	channel_printf_info("Input file: %s\n", filename);
	channel_printf_info("INP version %d.%d\n", header[16], header[17]);
	const time_t created = time_t(uint32_t(basetime));
	const char *createdtext = std::ctime(&created);
	channel_printf_info("Created %s", createdtext != nullptr ? createdtext : "(unknown)\n");
	channel_printf_info("Recorded using %s\n", version);

	// names longer than the field are compared as far as they were recorded
	const std::string running(machine->gamedrv->name, std::min(std::strlen(machine->gamedrv->name), INP_NAME_LENGTH));
	if (running != recorded_name)
		playback_refuse(portdata, std::string("Input file is for system '") + recorded_name +
		                          "', not for current system '" + machine->gamedrv->name + "'\n");

	// Switched on only after the header, which is stored plain. The recording side does the same
	// at the same point; a change on one side alone makes the files unreadable.
	voxa_file_compress(portdata->playback_file, 6);
	return time_t(uint32_t(basetime));
}

void record_init(running_machine *machine, time_t basetime)
{
	_input_port_private *portdata = machine->input_port_data;
	options_set *options = get_core_options();
	const char *filename = options != nullptr ? options_get_string(options, "record") : nullptr;
	if (filename == nullptr || filename[0] == 0)
		return;

	if (voxa_file_open("input_directory", filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &portdata->record_file) != FILERR_NONE)
	{
		portdata->record_file = nullptr;
		fatal_check_failed("Failed to open file for recording", __FILE__, __LINE__);
	}

	// Starts as zeros, so the unused bytes are defined and the name, cut to 11 characters, always
	// has its zero.
	uint8_t header[INP_HEADER_SIZE] = {};
	std::memcpy(header, inp_magic, sizeof(inp_magic));
	put_le64(header + 8, uint64_t(int64_t(basetime)));
	header[16] = INP_HEADER_MAJOR;
	header[17] = INP_HEADER_MINOR;
	std::memcpy(header + 20, machine->gamedrv->name, std::min(std::strlen(machine->gamedrv->name), INP_NAME_LENGTH));
	std::snprintf(reinterpret_cast<char *>(header + 32), 32, "DRUX %s", build_version);
	record_write(machine, header, sizeof(header));
	// Writing the header may already have failed, in which case record_write has closed the file.
	if (portdata->record_file != nullptr)
		voxa_file_compress(portdata->record_file, 6);
}

} // namespace

void input_playback_end(running_machine *machine, const char *reason)
{
	_input_port_private *portdata = machine->input_port_data;
	// May be called at any time and more than once. With no playback on it does nothing, and the
	// figures are printed once.
	if (portdata == nullptr || portdata->playback_file == nullptr)
		return;
	voxa_file_close(portdata->playback_file);
	portdata->playback_file = nullptr;
	if (reason != nullptr)
		popup_message("Playback Ended\nReason: %s", reason);

	channel_printf_info("Total playback frames: %d\n", int(portdata->playback_accumulated_frames));
	uint64_t average = 0;
	if (portdata->playback_accumulated_frames != 0)
		average = portdata->playback_accumulated_speed / portdata->playback_accumulated_frames;
	// The average has 20 fraction bits, so 1048576 times 200, shifted down by 21, gives 100
	// percent.
	channel_printf_info("Average recorded speed: %d%%\n", int((average * 200 + 1) >> 21));
}

/* ----- the frame update ----- */

namespace {

// Whether a digital field is active this frame.
bool frame_get_digital_field_state(running_machine *machine, const input_field_config *field, bool mouse_down)
{
	// Takes the raw state of the keys through several filters, in an order that matters. The edge
	// is found before the impulse and toggle steps use it, and the joystick and coin checks can
	// only take an active state away.
	input_field_state *fstate = field->state;
	const input_seq *seq = input_field_seq(field, SEQ_TYPE_STANDARD);
	bool curstate = mouse_down || input_seq_pressed(machine, seq);
	// a key the interface acted on is not the system's until it is released;
	// one of an action the interface looks at waits for it to act
	if (curstate && !mouse_down && input_seq_taken(machine, seq))
		curstate = false;
	// Waiting belongs to one press; releasing the key ends it, so the next press starts its own
	// wait.
	if (!curstate)
		fstate->waiting = 0;
	else if (!mouse_down && !fstate->last)
	{
		if (!fstate->waiting && ui_input_seq_awaited(machine, seq))
		{
			// The press is held back for two updates of the interface, which gives it the chance
			// to claim the key first. If it does not, the system sees the press when the wait is
			// over.
			fstate->waiting = 1;
			fstate->wait_end = ui_input_update_count(machine) + 2;
		}
		else if (fstate->waiting && ui_input_keys_postponed(machine) && ui_input_seq_awaited(machine, seq))
			fstate->wait_end = ui_input_update_count(machine) + 2;
		// The signed difference keeps the comparison right when the update counter wraps round.
		if (fstate->waiting && int32_t(ui_input_update_count(machine) - fstate->wait_end) < 0)
			curstate = false;
	}
	const bool newly = curstate && !fstate->last;
	fstate->last = curstate;

	// The keys then reach the system through inputx_port_keys instead. This comes after the state
	// has been stored, so a key held while the mode changes does not count as newly pressed.
	if (field->type == IPT_KEYBOARD && ui_get_use_natural_keyboard(machine))
		return false;

	if (newly)
	{
		// A press starts the count only when none is running. With an impulse of 3 the field is
		// active for three frames, however long the key is held, and another press during that
		// time is ignored.
		if (field->impulse != 0 && fstate->impulse == 0)
			fstate->impulse = field->impulse;
		// A press changes the stored value: to the next enabled setting if there are any, else by
		// flipping the field's bits.
		if (field->flags & FIELD_FLAG_TOGGLE)
		{
			if (field->settinglist == nullptr)
				fstate->value ^= field->mask;
			else
				input_field_select_next_setting(field);
		}
	}

	if (field->impulse != 0)
	{
		curstate = fstate->impulse != 0;
		if (curstate)
			fstate->impulse--;
	}

	// A toggle never shows as pressed. Its value reaches the port through
	// input_port_update_defaults, and adding the bits here would flip it a second time.
	if (field->flags & FIELD_FLAG_TOGGLE)
		return false;

	// The joystick's state was worked out before the fields, with opposite directions removed. A
	// 4-way field uses the version with a single direction; a 16-way one skips the check.
	if (curstate && !mouse_down && fstate->joystick != nullptr && field->way != 16)
	{
		const uint8_t mask = field->way == 4 ? fstate->joystick->current4way : fstate->joystick->current;
		if (!(mask & (1 << fstate->joydir)))
			curstate = false;
	}

	// A locked coin slot swallows the coin, with a message, unless the user has turned the option
	// off. Without options the lock holds.
	if (curstate && field->type >= IPT_COIN1 && field->type <= IPT_COIN8 && machine->generic_machine_data != nullptr &&
	    coin_counter_is_locked_out(machine, int(field->type - IPT_COIN1)))
	{
		options_set *options = get_core_options();
		if (options == nullptr || options_get_bool(options, "coin_lockout"))
		{
			ui_popup_time(3, "Coinlock disabled %s.", input_field_name(field));
			curstate = false;
		}
	}
	return curstate;
}

void frame_update_digital_joysticks(running_machine *machine)
{
	_input_port_private *portdata = machine->input_port_data;
	for (auto &player : portdata->joystick_info)
		for (digital_joystick_state &joystick : player)
		{
			// Works on whole sticks, because whether one direction counts depends on the others.
			// Bits 0 to 3 are up, down, left and right, as in the fields' joydir.
			if (!joystick.inuse)
				continue;
			joystick.previous = joystick.current;
			joystick.current = 0;
			for (int direction = 0; direction < 4; direction++)
				if (joystick.field[direction] != nullptr &&
				    input_seq_pressed(machine, input_field_seq(joystick.field[direction], SEQ_TYPE_STANDARD)))
					joystick.current |= uint8_t(1 << direction);

			// up and down together, or left and right, cancel
			if ((joystick.current & 0x03) == 0x03)
				joystick.current &= ~0x03;
			if ((joystick.current & 0x0c) == 0x0c)
				joystick.current &= ~0x0c;

			// The single direction is chosen only when the stick changes; while a diagonal is held
			// the earlier choice stays, so it does not flicker.
			if (joystick.current != joystick.previous)
			{
				joystick.current4way = joystick.current;
				if ((joystick.current4way & 0x03) && (joystick.current4way & 0x0c))
				{
					// The newly added direction wins: from right (8) to up and right (9), removing
					// 8 leaves up. If both arrived together nothing is removed, and the machine's
					// random generator decides below.
					joystick.current4way &= ~joystick.previous;
					if ((joystick.current4way & 0x03) && (joystick.current4way & 0x0c))
					{
						if ((random_next(machine) & 1) == 0)
							joystick.current4way &= ~0x03;
						else
							joystick.current4way &= ~0x0c;
					}
				}
			}
		}
}

// The field under the mouse while its button is down, on artwork bound to an input.
const input_field_config *clicked_field(running_machine *machine)
{
	// Clicking artwork counts as pressing the input it is bound to. Null, as returned without a
	// mouse or a hit, matches no field in the caller's comparison.
	if (machine->ui_input_data == nullptr)
		return nullptr;
	int32_t x, y, button;
	render_target *target = ui_input_find_mouse(machine, &x, &y, &button);
	if (target == nullptr || !button)
		return nullptr;
	const char *tag = nullptr;
	uint32_t mask = 0;
	if (!render_target_map_point_input(target, x, y, &tag, &mask, nullptr, nullptr) || tag == nullptr)
		return nullptr;
	return input_field_by_tag_and_mask(machine->portlist, tag, mask);
}

// The update runs at every input poll of a screen as well as at the end of
// the frame; the recorded frame header (time and speed) goes with the first
// update of each frame of the primary screen, so that the played frames are
// counted once.
bool frame_header_due(running_machine *machine)
{
	if (machine->primary_screen == nullptr)
		return true;
	_input_port_private *portdata = machine->input_port_data;
	// One is added so that the first frame differs from the zero that header_frame starts with;
	// otherwise it would go without its header.
	const uint64_t frame = video_screen_get_frame_number(machine->primary_screen) + 1;
	if (portdata->header_frame == frame)
		return false;
	portdata->header_frame = frame;
	return true;
}

} // namespace

// Before the final configuration pass the ports cannot be read yet.
void input_port_frame(running_machine *machine)
{
	const _input_port_private *portdata = machine->input_port_data;
	// Also skipped while the machine is paused, so held keys and recordings do not move on.
	if (portdata != nullptr && portdata->safe_to_read && !machine_is_paused(machine))
		input_port_frame_update(machine);
}

void input_port_frame_update(running_machine *machine)
{
	_input_port_private *portdata = machine->input_port_data;
	const bool ui_visible = ui_is_menu_active() != 0;
	const attotime curtime = timer_current_time(machine);

	// The header goes before the ports in the file, so it must be read and written before the loop
	// below.
	if (frame_header_due(machine))
	{
		playback_frame(machine, curtime);
		record_frame(machine, curtime);
	}

	// Without a usable time the frame counts as one second long, which avoids a subtraction on a
	// time that means "never".
	const attotime elapsed = attotime_is_never(curtime) ? attotime_make(1, 0)
	                                                      : attotime_subtract(curtime, portdata->last_frame_time);
	portdata->last_delta_nsec = frame_delta_nsec(elapsed);
	portdata->last_frame_time = curtime;

	// Both run before the loop: fields ask their joystick for its directions, and conditions read
	// ports whose defaults must be current. All sequences are read through the input layer, not
	// from the ports.
	frame_update_digital_joysticks(machine);
	input_port_update_defaults(machine);
	const input_field_config *mouse_field = clicked_field(machine);

	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
	{
		input_port_state *state = port->state;
		// The active bits are built anew each frame; nothing is carried over here, and a held
		// state lives in the fields.
		state->digital = 0;
		state->vblank = 0;
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (!input_condition_true(machine, &field->condition))
				continue;
			// Only the mask is collected; whether the screen is in its blank period is asked at
			// the moment of the read.
			if (field->type == IPT_VBLANK)
				state->vblank ^= field->mask;
			else if (field->state->analog != nullptr)
				frame_update_analog_field(machine, field->state->analog);
			else if (!ui_visible && frame_get_digital_field_state(machine, field, field == mouse_field))
				state->digital |= field->mask;
		}

		state->digital |= inputx_port_keys(machine, port);
		// Playback replaces the live values just worked out, and recording then stores what the
		// machine will see. In this order a playback can itself be recorded.
		playback_port(port);
		record_port(port);

		// The lines are driven from the finished value, including played-back input, and only when
		// a field's bits have changed. Output fields are left out, as input_port_write_direct
		// drives those.
		const uint32_t value = input_port_read_direct(port);
		for (device_field_info *info = state->writedevicelist; info != nullptr; info = info->next)
			if (info->field->type != IPT_OUTPUT && input_condition_true(machine, &info->field->condition))
			{
				const uint32_t newval = (value & info->field->mask) >> info->shift;
				if (newval != info->oldval)
				{
					(*info->field->write_line_device)(info->device, int(newval));
					info->oldval = newval;
				}
			}
	}
}

/* ----- start-up ----- */

namespace {

// The name of a KEYPAD or KEYBOARD field from its characters.
const char *generated_key_name(running_machine *machine, const input_field_config *field)
{
	// Joins the names of all characters on the key, so a key with two of them shows both. The text
	// is copied to the machine's pool, since the field's state keeps the pointer.
	std::string name;
	for (uint32_t ch : field->chars)
	{
		if (ch == 0)
			continue;
		// A character given as a negative byte was extended to 32 bits: 0xffffffe9 is brought back
		// to 0xe9. The loop works on a copy, so the field itself is not changed.
		if (ch >= 0xffffff80u)
			ch &= 0xff;
		std::string text;
		const char *keyname = inputx_key_name(ch);
		if (keyname != nullptr)
			text = keyname;
		else if (ch < 128)
			text = std::isprint(int(ch)) ? std::string(1, char(ch)) : std::string("???");
		else
		{
			char utf8[8];
			const int length = utf8_encode_char(utf8, sizeof(utf8), ch);
			if (length > 0)
				text.assign(utf8, size_t(length));
		}
		char piece[64];
		std::snprintf(piece, sizeof(piece), "%-*s ", 2, text.c_str());
		name += piece;
	}
	// The padding after each piece is trimmed again at both ends. A key without characters leaves
	// nothing and gets a general name.
	const size_t first = name.find_first_not_of(' ');
	const size_t last = name.find_last_not_of(' ');
	name = first == std::string::npos ? std::string("Unnamed Key") : name.substr(first, last - first + 1);

	char *copy = resource_pool_alloc_array<char>(machine, uint32_t(name.size() + 1), __FILE__, __LINE__);
	std::memcpy(copy, name.c_str(), name.size() + 1);
	return copy;
}

device_field_info *binding_alloc(running_machine *machine, const input_field_config *field, const char *devicetag)
{
	device_field_info *info = resource_pool_alloc_clear<device_field_info>(machine, __FILE__, __LINE__);
	info->field = field;
	info->shift = trailing_zeros(field->mask);
	// The line is taken to be at its default already, so the first call comes with the first real
	// change and not at start-up.
	info->oldval = field->defvalue >> info->shift;
	// Without a device name the binding passes itself off as the device. Only
	// input_field_custom_adapter and input_field_changed_adapter know how to undo this.
	if (devicetag == nullptr)
		info->device = reinterpret_cast<running_device *>(info);
	else
		info->device = tagged_list_find(machine->devicelist, devicetag);
	return info;
}

void init_port_state(running_machine *machine)
{
	_input_port_private *portdata = machine->input_port_data;
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
	{
		// States belong to the machine and are built anew for each one, while the port and field
		// records stay as parsed. Most functions that read a port depend on this having run.
		input_port_state *pstate = resource_pool_alloc_clear<input_port_state>(machine, __FILE__, __LINE__);
		port->state = pstate;
		port->machine = machine;
		// The tail pointers append in field order. For the analog list this order is also the
		// order of the values in a recording.
		analog_field_state **analogtail = &pstate->analoglist;
		device_field_info **readtail = &pstate->readdevicelist;
		device_field_info **writetail = &pstate->writedevicelist;

		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			input_field_state *fstate = resource_pool_alloc_clear<input_field_state>(machine, __FILE__, __LINE__);
			field->state = fstate;
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				fstate->seq[seqtype] = field->seq[seqtype];
			fstate->value = field->defvalue;

			if (input_type_is_analog(field->type))
			{
				fstate->analog = init_field_analog_state(machine, field);
				*analogtail = fstate->analog;
				analogtail = &fstate->analog->next;
			}

			if (field->type >= IPT_JOYSTICK_UP && field->type <= IPT_JOYSTICKLEFT_RIGHT && field->player < MAX_PLAYERS)
			{
				// The stick types come in blocks of four directions: an offset of 6 is stick 1,
				// direction 2. If two fields share a player, stick and direction, the later one is
				// used for the stick's state.
				const int stick = int(field->type - IPT_JOYSTICK_UP) >> 2;
				fstate->joydir = uint8_t((field->type - IPT_JOYSTICK_UP) & 3);
				fstate->joystick = &portdata->joystick_info[field->player][stick];
				fstate->joystick->field[fstate->joydir] = field;
				fstate->joystick->inuse = 1;
			}

			if (field->read_line_device != nullptr)
			{
				*readtail = binding_alloc(machine, field, field->read_device_name);
				readtail = &(*readtail)->next;
			}
			if (field->write_line_device != nullptr)
			{
				*writetail = binding_alloc(machine, field, field->write_device_name);
				writetail = &(*writetail)->next;
			}

			// A name given by the driver takes precedence, and no text is generated for it.
			if ((field->type == IPT_KEYPAD || field->type == IPT_KEYBOARD) && field->name == nullptr)
				fstate->name = generated_key_name(machine, field);
		}
	}
}

void input_port_exit(running_machine *machine)
{
	input_playback_end(machine, nullptr);
	_input_port_private *portdata = machine->input_port_data;
	// This is where a recording becomes permanent. A run that ended its recording early has no
	// file left here, so nothing is committed.
	if (portdata->record_file != nullptr)
	{
		_voxa_file *file = portdata->record_file;
		portdata->record_file = nullptr;
		machine_commit_file(machine, file, 1);
	}
}

} // namespace

void input_autoselect_device(tagged_list<input_port_config> &portlist, int type1, int type2, int type3,
                             const char *option, const char *ananame)
{
	// Switches on the device class chosen in the options when the system has a control of a
	// matching type. An empty option or "none" leaves the devices as they are.
	options_set *options = get_core_options();
	const char *value = options != nullptr ? options_get_string(options, option) : nullptr;
	if (value == nullptr || value[0] == 0)
		return;

	input_device_class devclass = DEVICE_CLASS_KEYBOARD;
	const char *classname = "keyboard";
	if (std::strcmp(value, "mouse") == 0)
		devclass = DEVICE_CLASS_MOUSE, classname = "mouse";
	else if (std::strcmp(value, "joystick") == 0)
		devclass = DEVICE_CLASS_JOYSTICK, classname = "joystick";
	else if (std::strcmp(value, "lightgun") == 0)
		devclass = DEVICE_CLASS_LIGHTGUN, classname = "lightgun";
	else if (std::strcmp(value, "none") == 0)
		return;
	else if (std::strcmp(value, "keyboard") != 0)
		channel_printf_error("Invalid %s value %s; reverting to keyboard\n", option, value);

	// Taken from the first port, which knows its machine only after init_port_state; called
	// earlier, this function would do nothing. It also stops if the class is already on.
	running_machine *machine = portlist.head != nullptr ? portlist.head->machine : nullptr;
	if (machine == nullptr || input_device_class_enabled(machine, devclass))
		return;
	for (const input_port_config *port = portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			if (field->type != IPT_INVALID &&
			    (int(field->type) == type1 || int(field->type) == type2 || int(field->type) == type3))
			{
				channel_printf_verbose("Input: Autoenabling %s due to presence of a %s\n", classname, ananame);
				input_device_class_enable(machine, devclass, 1);
				break;
			}
}

time_t input_port_init(running_machine *machine, const input_port_token *tokens)
{
	// Comes first because nearly everything after it uses the private data and the type list
	// created there.
	input_type_list_init(machine);
	add_exit_callback(machine, input_port_exit);
	add_frame_callback(machine, input_port_frame);

	if (tokens != nullptr)
	{
		// Errors in the tokens are collected and printed, and the machine still starts with the
		// ports that could be built.
		char errorbuf[1024];
		input_port_list_init(machine->portlist, tokens, errorbuf, sizeof(errorbuf));
		if (errorbuf[0] != 0)
			channel_printf_error("Input port errors:\n%s", errorbuf);
	}
	init_port_state(machine);

	tagged_list<input_port_config> &ports = machine->portlist;
	input_autoselect_device(ports, IPT_PADDLE, IPT_PADDLE_V, IPT_INVALID, "paddle_device", "paddle");
	input_autoselect_device(ports, IPT_AD_STICK_X, IPT_AD_STICK_Y, IPT_AD_STICK_Z, "adstick_device", "analog joystick");
	input_autoselect_device(ports, IPT_LIGHTGUN_X, IPT_LIGHTGUN_Y, IPT_INVALID, "lightgun_device", "lightgun");
	input_autoselect_device(ports, IPT_PEDAL, IPT_PEDAL2, IPT_PEDAL3, "pedal_device", "pedal");
	input_autoselect_device(ports, IPT_DIAL, IPT_DIAL_V, IPT_INVALID, "dial_device", "dial");
	input_autoselect_device(ports, IPT_TRACKBALL_X, IPT_TRACKBALL_Y, IPT_INVALID, "trackball_device", "trackball");
	input_autoselect_device(ports, IPT_POSITIONAL, IPT_POSITIONAL_V, IPT_INVALID, "positional_device", "positional");
	input_autoselect_device(ports, IPT_MOUSE_X, IPT_MOUSE_Y, IPT_INVALID, "mouse_device", "mouse");

	options_set *options = get_core_options();
	// Applies only when the user has not chosen a map. A 4-way stick then gets one that favours
	// single directions, with a turned version if the field is marked as rotated.
	const char *joystick_map = options != nullptr ? options_get_string(options, "joystick_map") : nullptr;
	if (joystick_map == nullptr || joystick_map[0] == 0 || std::strcmp(joystick_map, "auto") == 0)
		for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
			for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
				if (field->state->joystick != nullptr && field->way == 4)
				{
					input_device_set_joystick_map(machine, -1,
					                              (field->flags & FIELD_FLAG_ROTATED)
					                                  ? "4444s8888..444458888.444555888.ss5.222555666.222256666."
					                                    "2222s6666.2222s6666"
					                                  : "s8.4s8.44s8.4445");
					break;
				}

	// From here on the configuration code calls back in passes; the last pass makes the ports
	// readable.
	config_register_section(machine, "input", input_port_load_config, input_port_save_config);

	// Before recording, so that a recording made during a playback takes over its base time and
	// can be replayed with the same clock. The caller gets 0 when there is no playback.
	const time_t basetime = playback_init(machine);
	system_time systime;
	machine_get_base_datetime(machine, &systime);
	record_init(machine, basetime != 0 ? basetime : time_t(systime.time));
	return basetime;
}

/* ----- the "input" configuration section ----- */

namespace {

// The "type" attribute of "newseq" by sequence index.
const char *const seqtypestrings[SEQ_TYPE_TOTAL] = { "standard", "decrement", "increment" };

// Types that are never saved.
bool type_is_saved(uint32_t type)
{
	return type != IPT_UNUSED && type != IPT_END && type != IPT_UNKNOWN && type != IPT_PORT && type != IPT_VBLANK;
}

// The token of a type and player, or "TYPE_OTHER(type,player)".
std::string type_token(running_machine *machine, uint32_t type, int player)
{
	// The index is guarded because a driver's field may carry a type or player outside the table.
	// Such a field is written by its numbers, and token_to_input_type reads that form back.
	const input_type_state *entry =
	    (type < IPT_COUNT && player >= 0 && player < MAX_PLAYERS) ? machine->input_port_data->type_to_desc[type][player]
	                                                              : nullptr;
	if (entry != nullptr && entry->desc.token != nullptr)
		return entry->desc.token;
	char text[48];
	std::snprintf(text, sizeof(text), "TYPE_OTHER(%d,%d)", int(type), player);
	return text;
}

void token_to_input_type(running_machine *machine, const char *string, uint32_t *type, int *player)
{
	// The numeric form is tried first, then the tokens of the list in order. An unknown text
	// becomes IPT_UNKNOWN for player 0, not an error.
	int typenum, playernum;
	if (std::sscanf(string, "TYPE_OTHER(%d,%d)", &typenum, &playernum) == 2)
	{
		*type = uint32_t(typenum);
		*player = playernum;
		return;
	}
	for (const input_type_state *entry = machine->input_port_data->typelist; entry != nullptr; entry = entry->next)
		if (entry->desc.token != nullptr && std::strcmp(entry->desc.token, string) == 0)
		{
			*type = entry->desc.type;
			*player = entry->desc.player;
			return;
		}
	*type = IPT_UNKNOWN;
	*player = 0;
}

// A port's tag, or "(PORT#n)" for a port without one.
std::string port_tag_text(const input_port_config *port, int portnum)
{
	if (port->tag != nullptr)
		return port->tag;
	// The number is the port's place in the list. Loading and saving count the same way, so the
	// text leads back to the same port as long as the order of ports is unchanged.
	char text[32];
	std::snprintf(text, sizeof(text), "(PORT#%d)", portnum);
	return text;
}

void load_remap_table(running_machine *machine, xml_data_node *parentnode)
{
	// All pairs are read first and then applied one after another over the whole list. With A to B
	// followed by B to C, an A ends up as C. Pairs with an unreadable code are dropped.
	std::vector<std::pair<input_code, input_code>> remaps;
	for (xml_data_node *remapnode = xml_find_sibling(parentnode->child, "remap"); remapnode != nullptr;
	     remapnode = xml_find_sibling(remapnode->next, "remap"))
	{
		const input_code origcode = input_code_from_token(machine, xml_attribute_string(remapnode, "origcode", ""));
		const input_code newcode = input_code_from_token(machine, xml_attribute_string(remapnode, "newcode", ""));
		if (origcode != INPUT_CODE_INVALID && newcode != INPUT_CODE_INVALID)
			remaps.emplace_back(origcode, newcode);
	}
	for (const auto &remap : remaps)
		for (input_type_state *entry = machine->input_port_data->typelist; entry != nullptr; entry = entry->next)
			for (input_seq &seq : entry->seq)
				for (input_code &code : seq.code)
					if (code == remap.first)
						code = remap.second;
}

void load_game_config(running_machine *machine, xml_data_node *portnode, uint32_t type, int player,
                      const input_seq *newseq, const bool *given)
{
	const char *tag = xml_attribute_string(portnode, "tag", nullptr);
	const uint32_t mask = uint32_t(xml_attribute_int(portnode, "mask", 0));
	const uint32_t defvalue = uint32_t(xml_attribute_int(portnode, "defvalue", 0));

	int portnum = 0;
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next, portnum++)
	{
		// An entry without a tag may match a field in any port; the first full match is used.
		if (tag != nullptr && port_tag_text(port, portnum) != tag)
			continue;
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			// The default value is part of the match, compared within the mask. If a later driver
			// changes it, the saved entry no longer applies and is passed over.
			if (field->type != type || field->player != player || field->mask != mask ||
			    ((defvalue ^ field->defvalue) & mask) != 0)
				continue;
			// Only sequences present in the file are replaced. The others in newseq were never
			// filled in.
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				if (given[seqtype])
					field->state->seq[seqtype] = newseq[seqtype];

			analog_field_state *analog = field->state->analog;
			if (analog != nullptr)
			{
				// A missing attribute brings back the driver's value, since saving writes only
				// what was changed.
				analog->delta = xml_attribute_int(portnode, "keydelta", field->delta);
				analog->centerdelta = xml_attribute_int(portnode, "centerdelta", field->centerdelta);
				analog->sensitivity =
				    usable_sensitivity(xml_attribute_int(portnode, "sensitivity", configured_sensitivity(field)));
				const char *reverse = xml_attribute_string(portnode, "reverse", nullptr);
				if (reverse != nullptr)
					analog->reverse = std::strcmp(reverse, "yes") == 0;
			}
			else
				field->state->value = uint32_t(xml_attribute_int(portnode, "value", int(field->defvalue)));
			return;
		}
	}
}

void load_default_config(running_machine *machine, uint32_t type, int player, const input_seq *newseq,
                         const bool *given)
{
	// The numbers may come straight from a file in the numeric form, so they are checked before
	// they index the table.
	if (type >= IPT_COUNT || player < 0 || player >= MAX_PLAYERS)
		return;
	input_type_state *entry = machine->input_port_data->type_to_desc[type][player];
	if (entry == nullptr)
		return;
	for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
		if (given[seqtype])
			entry->seq[seqtype] = newseq[seqtype];
}

void input_save_sequence(running_machine *machine, xml_data_node *parentnode, int seqtype, const input_seq *seq)
{
	// An empty sequence is written as a word, so that "no control" can be told apart from an entry
	// that is missing.
	std::string text = "NONE";
	if (seq->code[0] != SEQ_END)
	{
		dynstr str;
		dynstr_init(&str);
		input_seq_to_tokens(machine, &str, seq);
		// Copied into the local string before the buffer it came from is released.
		text = dynstr_text(&str);
		dynstr_destroy(&str);
	}
	xml_data_node *seqnode = xml_add_child(parentnode, "newseq", text.c_str());
	if (seqnode != nullptr)
		xml_set_attribute(seqnode, "type", seqtypestrings[seqtype]);
}

void save_default_inputs(running_machine *machine, xml_data_node *parentnode)
{
	for (const input_type_state *entry = machine->input_port_data->typelist; entry != nullptr; entry = entry->next)
	{
		if (!type_is_saved(entry->desc.type))
			continue;
		// Compares the sequence in use with the default of the description. Only types that differ
		// are written, so untouched ones follow the defaults of the program and the controller
		// file.
		bool changed[SEQ_TYPE_TOTAL], any = false;
		for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
			any |= changed[seqtype] = !input_seq_equal(&entry->seq[seqtype], &entry->desc.seq[seqtype]);
		if (!any)
			continue;
		xml_data_node *portnode = xml_add_child(parentnode, "port", nullptr);
		if (portnode == nullptr)
			continue;
		xml_set_attribute(portnode, "type", type_token(machine, entry->desc.type, entry->desc.player).c_str());
		for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
			if (changed[seqtype])
				input_save_sequence(machine, portnode, seqtype, &entry->seq[seqtype]);
	}
}

void save_game_inputs(running_machine *machine, xml_data_node *parentnode)
{
	int portnum = 0;
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next, portnum++)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (!type_is_saved(field->type))
				continue;
			const input_field_state *fstate = field->state;
			const analog_field_state *analog = fstate->analog;
			bool seqchanged[SEQ_TYPE_TOTAL], changed = false;
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				changed |= seqchanged[seqtype] = !input_seq_equal(&fstate->seq[seqtype], &field->seq[seqtype]);
			const bool deltachanged = analog != nullptr && analog->delta != field->delta;
			const bool centerchanged = analog != nullptr && analog->centerdelta != field->centerdelta;
			const bool sensitivitychanged = analog != nullptr && uint32_t(analog->sensitivity) != field->sensitivity;
			const bool reversechanged =
			    analog != nullptr && analog->reverse != ((field->flags & ANALOG_FLAG_REVERSE) != 0);
			// Analog fields have no switch value, so this is tested for the others only, and only
			// within the mask.
			const bool valuechanged = analog == nullptr && ((fstate->value ^ field->defvalue) & field->mask) != 0;
			changed |= deltachanged || centerchanged || sensitivitychanged || reversechanged || valuechanged;
			if (!changed)
				continue;

			xml_data_node *portnode = xml_add_child(parentnode, "port", nullptr);
			if (portnode == nullptr)
				continue;
			xml_set_attribute(portnode, "tag", xml_escape_string(port_tag_text(port, portnum).c_str()));
			xml_set_attribute(portnode, "type", type_token(machine, field->type, field->player).c_str());
			// The mask and the default value are written with each entry because load_game_config
			// needs them to find the field again.
			xml_set_attribute_int(portnode, "mask", int(field->mask));
			xml_set_attribute_int(portnode, "defvalue", int(field->defvalue & field->mask));
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				if (seqchanged[seqtype])
					input_save_sequence(machine, portnode, seqtype, &fstate->seq[seqtype]);
			if (analog != nullptr)
			{
				if (deltachanged)
					xml_set_attribute_int(portnode, "keydelta", analog->delta);
				if (centerchanged)
					xml_set_attribute_int(portnode, "centerdelta", analog->centerdelta);
				if (sensitivitychanged)
					xml_set_attribute_int(portnode, "sensitivity", analog->sensitivity);
				if (reversechanged)
					xml_set_attribute(portnode, "reverse", analog->reverse ? "yes" : "no");
			}
			else if (valuechanged)
				xml_set_attribute_int(portnode, "value", int(fstate->value & field->mask));
		}
}

} // namespace

void input_port_load_config(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type == CONFIG_PASS_FINAL)
	{
		// The ports become readable before the first update, since that update reads them itself.
		// It runs even when there is no section to load, so the machine always starts with valid
		// values.
		machine->input_port_data->safe_to_read = 1;
		input_port_frame_update(machine);
	}
	if (parentnode == nullptr)
		return;

	// Before the entries below, so that a sequence given there is taken as written and not
	// remapped.
	if (config_type == CONFIG_PASS_CONTROLLER)
		load_remap_table(machine, parentnode);

	for (xml_data_node *portnode = xml_find_sibling(parentnode->child, "port"); portnode != nullptr;
	     portnode = xml_find_sibling(portnode->next, "port"))
	{
		uint32_t type;
		int player;
		token_to_input_type(machine, xml_attribute_string(portnode, "type", ""), &type, &player);

		input_seq newseq[SEQ_TYPE_TOTAL];
		// Starts as all false; newseq itself is left unset until an entry fills it, so it must not
		// be read where this is false.
		bool given[SEQ_TYPE_TOTAL] = {};
		for (xml_data_node *seqnode = xml_find_sibling(portnode->child, "newseq"); seqnode != nullptr;
		     seqnode = xml_find_sibling(seqnode->next, "newseq"))
		{
			const char *seqtypename = xml_attribute_string(seqnode, "type", "");
			int seqtype = -1;
			for (int index = 0; index < SEQ_TYPE_TOTAL; index++)
				if (strcasecmp(seqtypename, seqtypestrings[index]) == 0)
					seqtype = index;
			// An unknown kind or an empty element is skipped, and the rest of the entry still
			// counts.
			if (seqtype < 0 || seqnode->value == nullptr)
				continue;
			if (std::strcmp(seqnode->value, "NONE") == 0)
			{
				// Counts as given: an empty sequence replaces the default, while a missing element
				// leaves it.
				newseq[seqtype] = input_seq_make({});
				given[seqtype] = true;
			}
			else if (input_seq_from_tokens(machine, seqnode->value, &newseq[seqtype]))
				given[seqtype] = true;
		}

		// The system's pass sets single fields, and the other passes set the list of types that
		// fields follow by default.
		if (config_type == CONFIG_PASS_SYSTEM)
			load_game_config(machine, portnode, type, player, newseq, given);
		else
			load_default_config(machine, type, player, newseq, given);
	}

	// The controller file supplies new defaults, not user changes. Copying its sequences into the
	// descriptions keeps save_default_inputs from writing them into the user's file.
	if (config_type == CONFIG_PASS_CONTROLLER)
		for (input_type_state *entry = machine->input_port_data->typelist; entry != nullptr; entry = entry->next)
			for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
				entry->desc.seq[seqtype] = entry->seq[seqtype];
}

void input_port_save_config(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (parentnode == nullptr)
		return;
	// Other passes are never written; a controller file, in particular, is only read.
	if (config_type == CONFIG_PASS_DEFAULT)
		save_default_inputs(machine, parentnode);
	else if (config_type == CONFIG_PASS_SYSTEM)
		save_game_inputs(machine, parentnode);
}

/* ----- field settings for the user interface ----- */

void input_field_get_user_settings(const input_field_config *field, input_field_user_settings *settings)
{
	*settings = input_field_user_settings{};
	// The sequences are handed over as stored, so one that follows the type arrives as the default
	// marker and not as the resolved keys.
	const input_field_state *fstate = field->state;
	for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
		settings->seq[seqtype] = fstate->seq[seqtype];
	if (field->settinglist != nullptr || field->type == IPT_ADJUSTER)
		settings->value = fstate->value;
	if (fstate->analog != nullptr)
	{
		settings->sensitivity = fstate->analog->sensitivity;
		settings->delta = fstate->analog->delta;
		settings->centerdelta = fstate->analog->centerdelta;
		settings->reverse = fstate->analog->reverse;
	}
}

void input_field_set_user_settings(const input_field_config *field, const input_field_user_settings *settings)
{
	input_field_state *fstate = field->state;
	running_machine *machine = field->port->machine;
	for (int seqtype = 0; seqtype < SEQ_TYPE_TOTAL; seqtype++)
	{
		// A sequence equal to the type's present one is stored as the marker. The field then keeps
		// following the type when that is changed later, and nothing needs saving for it.
		if (input_seq_equal(&settings->seq[seqtype], input_type_seq(machine, field->type, field->player, seqtype)))
			fstate->seq[seqtype] = default_marker_seq;
		else
			fstate->seq[seqtype] = settings->seq[seqtype];
	}
	if (field->settinglist != nullptr || field->type == IPT_ADJUSTER)
		fstate->value = settings->value;
	if (fstate->analog != nullptr)
	{
		// Raised to at least 1, because the position limits are divided by it.
		fstate->analog->sensitivity = usable_sensitivity(settings->sensitivity);
		fstate->analog->delta = settings->delta;
		fstate->analog->centerdelta = settings->centerdelta;
		fstate->analog->reverse = settings->reverse;
	}
}

int input_classify_field(const input_field_config *field)
{
	// A category overrides the type: such a field counts as categorized, except for the selector
	// field itself.
	if (field->category != 0)
		return field->type == IPT_CATEGORY ? INPUT_CLASS_INTERNAL : INPUT_CLASS_CATEGORIZED;
	switch (field->type)
	{
		case IPT_INVALID:
			return field->name != nullptr ? INPUT_CLASS_MISC : INPUT_CLASS_INTERNAL;
		case IPT_DIPSWITCH:
			return INPUT_CLASS_DIPSWITCH;
		case IPT_CONFIG:
			return INPUT_CLASS_CONFIG;
		case IPT_START:
		case IPT_SELECT:
		case IPT_AD_STICK_X:
		case IPT_AD_STICK_Y:
		case IPT_AD_STICK_Z:
		case IPT_LIGHTGUN_X:
		case IPT_LIGHTGUN_Y:
		case IPT_TRACKBALL_X:
		case IPT_TRACKBALL_Y:
		case IPT_MOUSE_X:
		case IPT_MOUSE_Y:
			return INPUT_CLASS_CONTROLLER;
		case IPT_KEYPAD:
		case IPT_KEYBOARD:
			return INPUT_CLASS_KEYBOARD;
		default:
			// Buttons above the tenth are not counted as controller input here and come out as
			// internal, as do all types not named above.
			if ((field->type >= IPT_JOYSTICK_UP && field->type <= IPT_JOYSTICKLEFT_RIGHT) ||
			    (field->type >= IPT_BUTTON1 && field->type <= IPT_BUTTON10))
				return INPUT_CLASS_CONTROLLER;
			return INPUT_CLASS_INTERNAL;
	}
}

int input_player_number(const input_field_config *field)
{
	return field->player;
}

int input_count_players(running_machine *machine)
{
	// The result is the highest player number in use, not a count of different players: controls
	// for players 1 and 4 give 4.
	int count = 0;
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			if (input_classify_field(field) == INPUT_CLASS_CONTROLLER && field->category == 0 &&
			    count < field->player + 1)
				count = field->player + 1;
	return count;
}

bool input_has_input_class(running_machine *machine, int inputclass)
{
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			if (input_classify_field(field) == inputclass)
				return true;
	return false;
}

bool input_machine_has_keyboard(running_machine *machine)
{
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			if (field->type == IPT_KEYBOARD)
				return true;
	return false;
}

const input_field_config *input_field_by_tag_and_mask(const tagged_list<input_port_config> &portlist, const char *tag,
                                                      uint32_t mask)
{
	const input_port_config *port = tag != nullptr ? tagged_list_find(portlist, tag) : nullptr;
	if (port == nullptr)
		return nullptr;
	// Returns the first field that shares any bit with the mask. Conditions are not considered, so
	// of several fields on the same bits the first in the list is found.
	for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		if ((field->mask & mask) != 0)
			return field;
	return nullptr;
}

namespace {

bool setting_enabled(const input_setting_config *setting)
{
	// Evaluated at each call, so the settings on offer can change while a menu is open, when
	// another switch is moved.
	return input_condition_true(setting->field->port->machine, &setting->condition);
}

// The first enabled setting with the field's current value, or null.
const input_setting_config *current_setting(const input_field_config *field)
{
	// The whole value must be equal. Two settings may share a value under different conditions,
	// and the test for enabled ones picks the right name.
	for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
		if (setting_enabled(setting) && setting->value == field->state->value)
			return setting;
	return nullptr;
}

const input_setting_config *first_enabled_setting(const input_field_config *field)
{
	for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
		if (setting_enabled(setting))
			return setting;
	return nullptr;
}

const input_setting_config *next_enabled_setting(const input_setting_config *setting)
{
	for (setting = setting->next; setting != nullptr; setting = setting->next)
		if (setting_enabled(setting))
			return setting;
	return nullptr;
}

} // namespace

const char *input_field_setting_name(const input_field_config *field)
{
	const input_setting_config *setting = current_setting(field);
	// Seen when the stored value matches no enabled setting, for example after a condition has
	// turned the chosen one off.
	return setting != nullptr ? setting->name : "INVALID";
}

bool input_field_has_previous_setting(const input_field_config *field)
{
	// True as well when the value matches no setting, since stepping back then leads to the first
	// one.
	const input_setting_config *first = first_enabled_setting(field);
	return first != nullptr && first->value != field->state->value;
}

bool input_field_has_next_setting(const input_field_config *field)
{
	// False on the last enabled setting, although input_field_select_next_setting would wrap round
	// from there.
	const input_setting_config *current = current_setting(field);
	return current != nullptr && next_enabled_setting(current) != nullptr;
}

void input_field_select_previous_setting(const input_field_config *field)
{
	const input_setting_config *first = first_enabled_setting(field);
	if (first == nullptr)
		return;
	const input_setting_config *current = current_setting(field);
	// Kept when the current value matches no enabled setting, so the choice falls back to the
	// first one.
	const input_setting_config *chosen = first;
	if (current == first)
	{
		// wrap to the last enabled setting
		for (const input_setting_config *setting = first; setting != nullptr; setting = next_enabled_setting(setting))
			chosen = setting;
	}
	else if (current != nullptr)
	{
		// The list is linked forwards only, so the walk starts at the front and keeps the last
		// setting seen before the current one.
		for (const input_setting_config *setting = first; setting != current; setting = next_enabled_setting(setting))
			chosen = setting;
	}
	field->state->value = chosen->value;
}

void input_field_select_next_setting(const input_field_config *field)
{
	const input_setting_config *first = first_enabled_setting(field);
	if (first == nullptr)
		return;
	const input_setting_config *current = current_setting(field);
	const input_setting_config *next = current != nullptr ? next_enabled_setting(current) : nullptr;
	// Wraps from the last setting to the first, and also picks the first when the value matches
	// none. Fields with the toggle flag use this on each press to go round their settings.
	field->state->value = (next != nullptr ? next : first)->value;
}

bool input_category_active(running_machine *machine, int category)
{
	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (field->type != IPT_CATEGORY)
				continue;
			const uint32_t value = field->settinglist != nullptr ? field->state->value : 0;
			// A category is active when some selector field stands at a setting that names it. One
			// match is enough, in any port, and the settings' own conditions are not evaluated.
			for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
				if (setting->category == category && setting->value == value)
					return true;
		}
	return false;
}
