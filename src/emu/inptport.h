// inptport.h - input types and the machine's type list.
//
// Every field of an input port has an input type. The built-in table gives
// each type and player a group, a configuration token, a display name and
// three default sequences; each machine copies it into its own type list,
// whose current sequences the user can change.
#pragma once

#include "emu/inputseq.h"

#include <cstdint>

class running_machine;

/* ----- input types ----- */

// Every type with the display name of its player-1 row (null for none). The
// per-player rows of the joystick, button, start, select, mahjong, hanafuda
// and pedal types are shown as "P<n> <name>"; the other analog types of
// players 2 to 8 as "<name> <n>".
#define INPUT_TYPE_LIST(X) \
	/*   0 */ X(INVALID, nullptr) X(UNUSED, nullptr) X(END, nullptr) X(UNKNOWN, nullptr) X(PORT, nullptr) \
	/*   5 */ X(DIPSWITCH, nullptr) X(VBLANK, nullptr) X(CONFIG, nullptr) X(CATEGORY, nullptr) \
	/*   9 */ X(START1, "1 Player Start") X(START2, "2 Players Start") X(START3, "3 Players Start") \
	/*  12 */ X(START4, "4 Players Start") X(START5, "5 Players Start") X(START6, "6 Players Start") \
	/*  15 */ X(START7, "7 Players Start") X(START8, "8 Players Start") \
	/*  17 */ X(COIN1, "Coin 1") X(COIN2, "Coin 2") X(COIN3, "Coin 3") X(COIN4, "Coin 4") \
	/*  21 */ X(COIN5, "Coin 5") X(COIN6, "Coin 6") X(COIN7, "Coin 7") X(COIN8, "Coin 8") \
	/*  25 */ X(BILL1, "Bill 1") \
	/*  26 */ X(SERVICE1, "Service 1") X(SERVICE2, "Service 2") X(SERVICE3, "Service 3") X(SERVICE4, "Service 4") \
	/*  30 */ X(SERVICE, "Service") X(TILT, "Tilt") X(INTERLOCK, "Door Interlock") \
	/*  33 */ X(VOLUME_UP, "Volume Up") X(VOLUME_DOWN, "Volume Down") \
	/*  35 */ X(START, "Start") X(SELECT, "Select") X(KEYPAD, "Keypad") X(KEYBOARD, "Keyboard") \
	/*  39 */ X(JOYSTICK_UP, "Up") X(JOYSTICK_DOWN, "Down") X(JOYSTICK_LEFT, "Left") X(JOYSTICK_RIGHT, "Right") \
	/*  43 */ X(JOYSTICKRIGHT_UP, "Right/Up") X(JOYSTICKRIGHT_DOWN, "Right/Down") \
	/*  45 */ X(JOYSTICKRIGHT_LEFT, "Right/Left") X(JOYSTICKRIGHT_RIGHT, "Right/Right") \
	/*  47 */ X(JOYSTICKLEFT_UP, "Left/Up") X(JOYSTICKLEFT_DOWN, "Left/Down") \
	/*  49 */ X(JOYSTICKLEFT_LEFT, "Left/Left") X(JOYSTICKLEFT_RIGHT, "Left/Right") \
	/*  51 */ X(BUTTON1, "Button 1") X(BUTTON2, "Button 2") X(BUTTON3, "Button 3") X(BUTTON4, "Button 4") \
	/*  55 */ X(BUTTON5, "Button 5") X(BUTTON6, "Button 6") X(BUTTON7, "Button 7") X(BUTTON8, "Button 8") \
	/*  59 */ X(BUTTON9, "Button 9") X(BUTTON10, "Button 10") X(BUTTON11, "Button 11") X(BUTTON12, "Button 12") \
	/*  63 */ X(BUTTON13, "Button 13") X(BUTTON14, "Button 14") X(BUTTON15, "Button 15") X(BUTTON16, "Button 16") \
	/*  67 */ X(MAHJONG_A, "Mahjong A") X(MAHJONG_B, "Mahjong B") X(MAHJONG_C, "Mahjong C") X(MAHJONG_D, "Mahjong D") \
	/*  71 */ X(MAHJONG_E, "Mahjong E") X(MAHJONG_F, "Mahjong F") X(MAHJONG_G, "Mahjong G") X(MAHJONG_H, "Mahjong H") \
	/*  75 */ X(MAHJONG_I, "Mahjong I") X(MAHJONG_J, "Mahjong J") X(MAHJONG_K, "Mahjong K") X(MAHJONG_L, "Mahjong L") \
	/*  79 */ X(MAHJONG_M, "Mahjong M") X(MAHJONG_N, "Mahjong N") X(MAHJONG_O, "Mahjong O") X(MAHJONG_P, "Mahjong P") \
	/*  83 */ X(MAHJONG_Q, "Mahjong Q") X(MAHJONG_KAN, "Mahjong Kan") X(MAHJONG_PON, "Mahjong Pon") \
	/*  86 */ X(MAHJONG_CHI, "Mahjong Chi") X(MAHJONG_REACH, "Mahjong Reach") X(MAHJONG_RON, "Mahjong Ron") \
	/*  89 */ X(MAHJONG_BET, "Mahjong Bet") X(MAHJONG_LAST_CHANCE, "Mahjong Last Chance") \
	/*  91 */ X(MAHJONG_SCORE, "Mahjong Score") X(MAHJONG_DOUBLE_UP, "Mahjong Double Up") \
	/*  93 */ X(MAHJONG_FLIP_FLOP, "Mahjong Flip Flop") X(MAHJONG_BIG, "Mahjong Big") X(MAHJONG_SMALL, "Mahjong Small") \
	/*  96 */ X(HANAFUDA_A, "Hanafuda A / 1") X(HANAFUDA_B, "Hanafuda B / 2") X(HANAFUDA_C, "Hanafuda C / 3") \
	/*  99 */ X(HANAFUDA_D, "Hanafuda D / 4") X(HANAFUDA_E, "Hanafuda E / 5") X(HANAFUDA_F, "Hanafuda F / 6") \
	/* 102 */ X(HANAFUDA_G, "Hanafuda G / 7") X(HANAFUDA_H, "Hanafuda H / 8") \
	/* 104 */ X(HANAFUDA_YES, "Hanafuda Yes") X(HANAFUDA_NO, "Hanafuda No") \
	/* 106 */ X(GAMBLE_HIGH, "High") X(GAMBLE_LOW, "Low") X(GAMBLE_HALF, "Half Gamble") X(GAMBLE_DEAL, "Deal") \
	/* 110 */ X(GAMBLE_D_UP, "Double Up") X(GAMBLE_TAKE, "Take") X(GAMBLE_STAND, "Stand") X(GAMBLE_BET, "Bet") \
	/* 114 */ X(GAMBLE_KEYIN, "Key In") X(GAMBLE_KEYOUT, "Key Out") X(GAMBLE_PAYOUT, "Payout") \
	/* 117 */ X(GAMBLE_DOOR, "Door") X(GAMBLE_SERVICE, "Service") X(GAMBLE_BOOK, "Book-Keeping") \
	/* 120 */ X(POKER_HOLD1, "Hold 1") X(POKER_HOLD2, "Hold 2") X(POKER_HOLD3, "Hold 3") X(POKER_HOLD4, "Hold 4") \
	/* 124 */ X(POKER_HOLD5, "Hold 5") X(POKER_CANCEL, "Cancel") X(POKER_BET, "Bet") \
	/* 127 */ X(SLOT_STOP1, "Stop Reel 1") X(SLOT_STOP2, "Stop Reel 2") X(SLOT_STOP3, "Stop Reel 3") \
	/* 130 */ X(SLOT_STOP4, "Stop Reel 4") X(SLOT_STOP_ALL, "Stop All Reels") \
	/* 132 */ X(PADDLE, "Paddle") X(PADDLE_V, "Paddle V") \
	/* 134 */ X(AD_STICK_X, "AD Stick X") X(AD_STICK_Y, "AD Stick Y") X(AD_STICK_Z, "AD Stick Z") \
	/* 137 */ X(LIGHTGUN_X, "Lightgun X") X(LIGHTGUN_Y, "Lightgun Y") \
	/* 139 */ X(PEDAL, "Pedal 1") X(PEDAL2, "Pedal 2") X(PEDAL3, "Pedal 3") \
	/* 142 */ X(POSITIONAL, "Positional") X(POSITIONAL_V, "Positional V") X(DIAL, "Dial") X(DIAL_V, "Dial V") \
	/* 146 */ X(TRACKBALL_X, "Track X") X(TRACKBALL_Y, "Track Y") X(MOUSE_X, "Mouse X") X(MOUSE_Y, "Mouse Y") \
	/* 150 */ X(ADJUSTER, nullptr) \
	/* 151 */ X(UI_CONFIGURE, "Config Menu") X(UI_ON_SCREEN_DISPLAY, "On Screen Display") \
	/* 153 */ X(UI_DEBUG_BREAK, "Break in Debugger") X(UI_PAUSE, "Pause") X(UI_RESET_MACHINE, "Reset Game") \
	/* 156 */ X(UI_SOFT_RESET, "Soft Reset") X(UI_SHOW_GFX, "Show Gfx") X(UI_FRAMESKIP_DEC, "Frameskip Dec") \
	/* 159 */ X(UI_FRAMESKIP_INC, "Frameskip Inc") X(UI_THROTTLE, "Throttle") X(UI_FAST_FORWARD, "Fast Forward") \
	/* 162 */ X(UI_SHOW_FPS, "Show FPS") X(UI_SNAPSHOT, "Save Snapshot") X(UI_RECORD_MOVIE, "Record Movie") \
	/* 165 */ X(UI_TOGGLE_CHEAT, "Toggle Cheat") X(UI_UP, "UI Up") X(UI_DOWN, "UI Down") X(UI_LEFT, "UI Left") \
	/* 169 */ X(UI_RIGHT, "UI Right") X(UI_HOME, "UI Home") X(UI_END, "UI End") X(UI_PAGE_UP, "UI Page Up") \
	/* 173 */ X(UI_PAGE_DOWN, "UI Page Down") X(UI_SELECT, "UI Select") X(UI_CANCEL, "UI Cancel") \
	/* 176 */ X(UI_DISPLAY_COMMENT, "UI Display Comment") X(UI_CLEAR, "UI Clear") X(UI_ZOOM_IN, "UI Zoom In") \
	/* 179 */ X(UI_ZOOM_OUT, "UI Zoom Out") X(UI_PREV_GROUP, "UI Previous Group") X(UI_NEXT_GROUP, "UI Next Group") \
	/* 182 */ X(UI_ROTATE, "UI Rotate") X(UI_SHOW_PROFILER, "Show Profiler") X(UI_TOGGLE_UI, "UI Toggle") \
	/* 185 */ X(UI_TOGGLE_DEBUG, "Toggle Debugger") X(UI_PASTE, "UI Paste Text") X(UI_SAVE_STATE, "Save State") \
	/* 188 */ X(UI_LOAD_STATE, "Load State") \
	/* 189 */ X(OSD_1, nullptr) X(OSD_2, nullptr) X(OSD_3, nullptr) X(OSD_4, nullptr) X(OSD_5, nullptr) \
	/* 194 */ X(OSD_6, nullptr) X(OSD_7, nullptr) X(OSD_8, nullptr) X(OSD_9, nullptr) X(OSD_10, nullptr) \
	/* 199 */ X(OSD_11, nullptr) X(OSD_12, nullptr) X(OSD_13, nullptr) X(OSD_14, nullptr) X(OSD_15, nullptr) \
	/* 204 */ X(OSD_16, nullptr) X(OTHER, nullptr) X(SPECIAL, nullptr) X(OUTPUT, nullptr)

enum input_type : uint32_t
{
#define INPUT_TYPE_ENUM(name, display) IPT_##name,
	INPUT_TYPE_LIST(INPUT_TYPE_ENUM)
#undef INPUT_TYPE_ENUM
	IPT_COUNT
};

static_assert(IPT_START1 == 9 && IPT_JOYSTICK_UP == 39 && IPT_BUTTON1 == 51 && IPT_MAHJONG_A == 67, "input types");
static_assert(IPT_HANAFUDA_A == 96 && IPT_GAMBLE_HIGH == 106 && IPT_POKER_HOLD1 == 120 && IPT_SLOT_STOP1 == 127,
              "input types");
static_assert(IPT_PADDLE == 132 && IPT_ADJUSTER == 150 && IPT_UI_CONFIGURE == 151 && IPT_UI_LOAD_STATE == 188,
              "input types");
static_assert(IPT_OSD_1 == 189 && IPT_OSD_16 == 204 && IPT_OUTPUT == 207 && IPT_COUNT == 208, "input types");

#define IPT_UI_FIRST IPT_UI_CONFIGURE
#define IPT_UI_LAST  IPT_OSD_16

/* ----- groups and sequence indices ----- */

enum
{
	INPUT_GROUP_UI = 0,
	INPUT_GROUP_PLAYER1,
	INPUT_GROUP_PLAYER2,
	INPUT_GROUP_PLAYER3,
	INPUT_GROUP_PLAYER4,
	INPUT_GROUP_PLAYER5,
	INPUT_GROUP_PLAYER6,
	INPUT_GROUP_PLAYER7,
	INPUT_GROUP_PLAYER8,
	INPUT_GROUP_OTHER,
	INPUT_GROUP_TOTAL,
	INPUT_GROUP_INVALID
};

#define MAX_PLAYERS 8

enum
{
	SEQ_TYPE_STANDARD = 0,
	SEQ_TYPE_INCREMENT,
	SEQ_TYPE_DECREMENT,
	SEQ_TYPE_TOTAL
};

/* ----- the type list ----- */

// One row of the built-in table, or its copy in a machine's list.
struct input_type_desc
{
	input_type_desc *next;     // links the copies of a machine's list
	uint32_t         type;
	uint8_t          group;
	uint8_t          player;   // 0 = player 1
	const char *     token;
	const char *     name;     // null for none
	input_seq        seq[SEQ_TYPE_TOTAL];
};

// Rows in the built-in table.
#define INPUT_TYPE_ROWS 578

struct _input_type_state
{
	_input_type_state *next;
	input_type_desc    desc;
	input_seq          seq[SEQ_TYPE_TOTAL];   // the current sequences
};
typedef struct _input_type_state input_type_state;

// The machine's input-port data: its type list and the lookup by type and player.
struct _input_port_private
{
	input_type_state *typelist;
	input_type_state *type_to_desc[IPT_COUNT][MAX_PLAYERS];
};

// Builds the machine's type list from the built-in table, with the OS
// layer's adjustments; creates the machine's input-port data when needed.
void input_type_list_init(running_machine *machine);

// The queries take the machine's list, or search the built-in table when the
// machine (or its input-port data) is null.
constexpr bool input_type_is_analog(uint32_t type)
{
	return type >= IPT_PADDLE && type < IPT_ADJUSTER;
}
// The display name; null for a row without one, "???" when no row exists.
const char *input_type_name(running_machine *machine, uint32_t type, int player);
// The group; INPUT_GROUP_INVALID when no row exists.
int input_type_group(running_machine *machine, uint32_t type, int player);
// The current sequence; the empty sequence when no row exists.
const input_seq *input_type_seq(running_machine *machine, uint32_t type, int player, int seqtype);
void input_type_set_seq(running_machine *machine, uint32_t type, int player, int seqtype, const input_seq *seq);
// The first description of the machine's list (walk desc.next).
const input_type_desc *input_type_list(running_machine *machine);
bool input_type_pressed(running_machine *machine, uint32_t type, int player);
