// inptport.h - input ports: input types and the machine's type list, the
// port configuration built from a driver's tokens, reading and updating
// ports each frame, analog inputs, the "input" configuration section, the
// field settings the menus use, and input recording and playback.
//
// Every field of an input port has an input type. The built-in table gives
// each type and player a group, a configuration token, a display name and
// three default sequences; each machine copies it into its own type list,
// whose current sequences the user can change.
//
// A driver describes its ports as a token array (INPUT_PORTS_START ...
// INPUT_PORTS_END below). The parser turns it into ports, fields, settings,
// switch locations and conditions; start-up attaches live state to them.
#pragma once

#include "emu/attotime.h"
#include "emu/devcb.h"
#include "emu/inputseq.h"
#include "emu/tagged_list.h"
#include "emu/tokenize.h"

#include <cstdint>
#include <ctime>
#include <string>

class running_machine;
class running_device;
struct _voxa_file;
struct xml_data_node;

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

/* ----- built-in strings ----- */

// The strings that drivers name by number (DEF_STR), numbers 1 to 115.
#define INPUT_STRING_LIST(X) \
	/*   1 */ X(Off, "Off") X(On, "On") X(No, "No") X(Yes, "Yes") X(Lives, "Lives") X(Bonus_Life, "Bonus Life") \
	/*   7 */ X(Difficulty, "Difficulty") X(Demo_Sounds, "Demo Sounds") X(Coinage, "Coinage") X(Coin_A, "Coin A") \
	/*  11 */ X(Coin_B, "Coin B") X(9C_1C, "9 Coins/1 Credit") X(8C_1C, "8 Coins/1 Credit") \
	/*  14 */ X(7C_1C, "7 Coins/1 Credit") X(6C_1C, "6 Coins/1 Credit") X(5C_1C, "5 Coins/1 Credit") \
	/*  17 */ X(4C_1C, "4 Coins/1 Credit") X(3C_1C, "3 Coins/1 Credit") X(8C_3C, "8 Coins/3 Credits") \
	/*  20 */ X(4C_2C, "4 Coins/2 Credits") X(2C_1C, "2 Coins/1 Credit") X(5C_3C, "5 Coins/3 Credits") \
	/*  23 */ X(3C_2C, "3 Coins/2 Credits") X(4C_3C, "4 Coins/3 Credits") X(4C_4C, "4 Coins/4 Credits") \
	/*  26 */ X(3C_3C, "3 Coins/3 Credits") X(2C_2C, "2 Coins/2 Credits") X(1C_1C, "1 Coin/1 Credit") \
	/*  29 */ X(4C_5C, "4 Coins/5 Credits") X(3C_4C, "3 Coins/4 Credits") X(2C_3C, "2 Coins/3 Credits") \
	/*  32 */ X(4C_7C, "4 Coins/7 Credits") X(2C_4C, "2 Coins/4 Credits") X(1C_2C, "1 Coin/2 Credits") \
	/*  35 */ X(2C_5C, "2 Coins/5 Credits") X(2C_6C, "2 Coins/6 Credits") X(1C_3C, "1 Coin/3 Credits") \
	/*  38 */ X(2C_7C, "2 Coins/7 Credits") X(2C_8C, "2 Coins/8 Credits") X(1C_4C, "1 Coin/4 Credits") \
	/*  41 */ X(1C_5C, "1 Coin/5 Credits") X(1C_6C, "1 Coin/6 Credits") X(1C_7C, "1 Coin/7 Credits") \
	/*  44 */ X(1C_8C, "1 Coin/8 Credits") X(1C_9C, "1 Coin/9 Credits") X(Free_Play, "Free Play") \
	/*  47 */ X(Cabinet, "Cabinet") X(Upright, "Upright") X(Cocktail, "Cocktail") X(Flip_Screen, "Flip Screen") \
	/*  51 */ X(Service_Mode, "Service Mode") X(Pause, "Pause") X(Test, "Test") X(Tilt, "Tilt") \
	/*  55 */ X(Version, "Version") X(Region, "Region") X(International, "International") X(Japan, "Japan") \
	/*  59 */ X(USA, "USA") X(Europe, "Europe") X(Asia, "Asia") X(World, "World") X(Hispanic, "Hispanic") \
	/*  64 */ X(Language, "Language") X(English, "English") X(Japanese, "Japanese") X(German, "German") \
	/*  68 */ X(French, "French") X(Italian, "Italian") X(Spanish, "Spanish") X(Very_Easy, "Very Easy") \
	/*  72 */ X(Easiest, "Easiest") X(Easier, "Easier") X(Easy, "Easy") X(Medium_Easy, "Medium Easy") \
	/*  76 */ X(Normal, "Normal") X(Medium, "Medium") X(Medium_Hard, "Medium Hard") X(Hard, "Hard") \
	/*  80 */ X(Harder, "Harder") X(Hardest, "Hardest") X(Very_Hard, "Very Hard") \
	/*  83 */ X(Medium_Difficult, "Medium Difficult") X(Difficult, "Difficult") X(More_Difficult, "More Difficult") \
	/*  86 */ X(Most_Difficult, "Most Difficult") X(Very_Difficult, "Very Difficult") X(Very_Low, "Very Low") \
	/*  89 */ X(Low, "Low") X(High, "High") X(Higher, "Higher") X(Highest, "Highest") X(Very_High, "Very High") \
	/*  94 */ X(Players, "Players") X(Controls, "Controls") X(Dual, "Dual") X(Single, "Single") \
	/*  98 */ X(Game_Time, "Game Time") X(Continue_Price, "Continue Price") X(Controller, "Controller") \
	/* 101 */ X(Light_Gun, "Light Gun") X(Joystick, "Joystick") X(Trackball, "Trackball") X(Continues, "Continues") \
	/* 105 */ X(Allow_Continue, "Allow Continue") X(Level_Select, "Level Select") X(Infinite, "Infinite") \
	/* 108 */ X(Stereo, "Stereo") X(Mono, "Mono") X(Unused, "Unused") X(Unknown, "Unknown") \
	/* 112 */ X(Standard, "Standard") X(Reverse, "Reverse") X(Alternate, "Alternate") X(None, "None")

enum input_string : uint32_t
{
	INPUT_STRING_NONE_GIVEN = 0,
#define INPUT_STRING_ENUM(id, text) INPUT_STRING_##id,
	INPUT_STRING_LIST(INPUT_STRING_ENUM)
#undef INPUT_STRING_ENUM
	INPUT_STRING_COUNT
};

static_assert(INPUT_STRING_1C_1C == 28 && INPUT_STRING_9C_1C == 12 && INPUT_STRING_1C_9C == 45, "coinage strings");
static_assert(INPUT_STRING_Service_Mode == 51 && INPUT_STRING_None == 115, "built-in strings");

#define DEF_STR(id) INPUT_STRING_##id

// A string word: 0 no text, 1..115 a built-in string, else the text's address.
const char *input_port_string_from_index(uintptr_t index);
// The built-in string of a number, or null outside 1..115; the very object
// that input_port_string_from_index gives for it.
const char *input_port_default_string(int index);
// The number of the built-in string equal to the text, or 0.
int input_port_default_string_index(const char *text);

/* ----- natural-keyboard characters ----- */

#define UCHAR_PRIVATE      0x100000
#define UCHAR_SHIFT_1      (UCHAR_PRIVATE + 0)
#define UCHAR_SHIFT_2      (UCHAR_PRIVATE + 1)
#define UCHAR_KEYCODE_BASE (UCHAR_PRIVATE + 2)   // + an input code: that key
#define UCHAR_KEY(key) (UCHAR_KEYCODE_BASE + KEYCODE(ITEM_ID_##key))

/* ----- conditions ----- */

enum
{
	COND_ALWAYS = 0,
	COND_EQUALS,
	COND_NOTEQUALS,
	COND_GREATERTHAN,
	COND_NOTGREATERTHAN,
	COND_LESSTHAN,
	COND_NOTLESSTHAN
};

struct input_condition
{
	const char *tag;         // the port it reads
	uint32_t    mask;
	uint32_t    value;
	uint8_t     condition;   // COND_*; COND_ALWAYS = always true
};

/* ----- port configuration ----- */

// Field flags.
#define FIELD_FLAG_UNUSED   0x01
#define FIELD_FLAG_COCKTAIL 0x02
#define FIELD_FLAG_TOGGLE   0x04
#define FIELD_FLAG_ROTATED  0x08
#define ANALOG_FLAG_REVERSE 0x10
#define ANALOG_FLAG_RESET   0x20
#define ANALOG_FLAG_WRAPS   0x40
#define ANALOG_FLAG_INVERT  0x80

enum
{
	CROSSHAIR_AXIS_NONE = 0,
	CROSSHAIR_AXIS_X,
	CROSSHAIR_AXIS_Y
};

struct input_port_config;
struct _input_field_config;
typedef _input_field_config input_field_config;
struct _input_port_state;
struct _input_field_state;
struct _analog_field_state;
struct _device_field_info;
struct digital_joystick_state;

typedef uint32_t (*input_field_custom_func)(const input_field_config *field, void *param);
typedef void (*input_field_changed_func)(const input_field_config *field, void *param, uint32_t oldval,
                                         uint32_t newval);
typedef float (*input_field_crossmap_func)(const input_field_config *field, float linear_value);

// One named value of a DIP-switch, configuration or category field.
struct _input_setting_config
{
	_input_setting_config *    next;
	const input_field_config * field;
	uint32_t                   value;       // already masked by the field's mask
	input_condition            condition;
	const char *               name;
	uint16_t                   category;    // 0 = none
};
typedef _input_setting_config input_setting_config;

// One switch position of a DIP field ("SW1:!3").
struct _input_field_diplocation
{
	_input_field_diplocation *next;
	std::string               swname;      // a copy
	uint8_t                   swnum;
	uint8_t                   invert;
};
typedef _input_field_diplocation input_field_diplocation;

struct _input_field_config
{
	~_input_field_config();

	input_field_config *       next;
	input_port_config *        port;
	uint32_t                   mask;
	uint32_t                   defvalue;   // a subset of mask
	input_condition            condition;
	uint32_t                   type;       // input_type
	uint8_t                    player;     // 0 = player 1
	uint16_t                   category;   // 0 = not categorised
	uint32_t                   flags;
	uint8_t                    impulse;    // frames a press stays active; 0 = no impulse
	const char *               name;
	input_seq                  seq[SEQ_TYPE_TOTAL];
	read_line_device_func      read_line_device;
	const char *               read_device_name;    // null: the binding itself
	write_line_device_func     write_line_device;
	const char *               write_device_name;
	input_field_custom_func    custom;
	void *                     custom_param;
	input_field_changed_func   changed;
	void *                     changed_param;
	uint32_t                   min, max;   // analog range; max also counts positions
	uint32_t                   sensitivity;
	int32_t                    delta;
	int32_t                    centerdelta;
	uint8_t                    crossaxis;
	float                      crossscale, crossoffset, crossaltaxis;
	input_field_crossmap_func  crossmapper;
	uint16_t                   full_turn_count;
	const uint32_t *           remap_table;
	input_setting_config *     settinglist;
	input_field_diplocation *  diploclist;
	uint8_t                    way;        // 0 (not given), 2, 4, 8 or 16
	uint32_t                   chars[3];   // unshifted, with UCHAR_SHIFT_1, with UCHAR_SHIFT_2
	_input_field_state *       state;
};

struct input_port_config
{
	explicit input_port_config(const char *tag);
	~input_port_config();

	input_port_config(const input_port_config &) = delete;
	input_port_config &operator=(const input_port_config &) = delete;

	input_port_config *  next;
	const char *         tag;
	input_field_config * fieldlist;
	_input_port_state *  state;
	running_machine *    machine;
};

/* ----- tokens ----- */

enum input_token_type : uint32_t
{
	INPUT_TOKEN_INVALID = 0,
	INPUT_TOKEN_END,
	INPUT_TOKEN_INCLUDE,
	INPUT_TOKEN_START,
	INPUT_TOKEN_MODIFY,
	INPUT_TOKEN_FIELD,
	INPUT_TOKEN_SPECIAL_ONOFF,
	INPUT_TOKEN_CODE,
	INPUT_TOKEN_CODE_DEC,
	INPUT_TOKEN_CODE_INC,
	INPUT_TOKEN_2WAY,
	INPUT_TOKEN_4WAY,
	INPUT_TOKEN_8WAY,
	INPUT_TOKEN_16WAY,
	INPUT_TOKEN_ROTATED,
	INPUT_TOKEN_PLAYER1,
	INPUT_TOKEN_PLAYER2,
	INPUT_TOKEN_PLAYER3,
	INPUT_TOKEN_PLAYER4,
	INPUT_TOKEN_PLAYER5,
	INPUT_TOKEN_PLAYER6,
	INPUT_TOKEN_PLAYER7,
	INPUT_TOKEN_PLAYER8,
	INPUT_TOKEN_COCKTAIL,
	INPUT_TOKEN_TOGGLE,
	INPUT_TOKEN_NAME,
	INPUT_TOKEN_IMPULSE,
	INPUT_TOKEN_REVERSE,
	INPUT_TOKEN_RESET,
	INPUT_TOKEN_MINMAX,
	INPUT_TOKEN_SENSITIVITY,
	INPUT_TOKEN_KEYDELTA,
	INPUT_TOKEN_CENTERDELTA,
	INPUT_TOKEN_CROSSHAIR,
	INPUT_TOKEN_CROSSHAIR_MAPPER,
	INPUT_TOKEN_FULL_TURN_COUNT,
	INPUT_TOKEN_POSITIONS,
	INPUT_TOKEN_WRAPS,
	INPUT_TOKEN_REMAP_TABLE,
	INPUT_TOKEN_INVERT,
	INPUT_TOKEN_UNUSED,
	INPUT_TOKEN_CUSTOM,
	INPUT_TOKEN_CHANGED,
	INPUT_TOKEN_DIPNAME,
	INPUT_TOKEN_DIPSETTING,
	INPUT_TOKEN_DIPLOCATION,
	INPUT_TOKEN_CONDITION,
	INPUT_TOKEN_ADJUSTER,
	INPUT_TOKEN_CONFNAME,
	INPUT_TOKEN_CONFSETTING,
	INPUT_TOKEN_CHAR,
	INPUT_TOKEN_CATEGORY,
	INPUT_TOKEN_CATEGORY_NAME,
	INPUT_TOKEN_CATEGORY_SETTING,
	INPUT_TOKEN_READ_LINE_DEVICE,
	INPUT_TOKEN_WRITE_LINE_DEVICE,
	INPUT_TOKEN_COUNT
};

static_assert(INPUT_TOKEN_CUSTOM == 41 && INPUT_TOKEN_CONDITION == 46 && INPUT_TOKEN_WRITE_LINE_DEVICE == 55,
              "input token numbers");

// The words of the tokens, as the driver macros below lay them out.
#define IPT_WORD(type)                   TOKEN_UINT32(token_field(type, 0, 8))
#define IPT_WORD_FIELD(type, value, bits) TOKEN_UINT32(token_field(type, 0, 8) | token_field(value, 8, bits))
#define IPT_WORD_SPLIT(type, value)      TOKEN_UINT32(token_split32_first(type, value)), \
                                         TOKEN_UINT32(token_split32_second(value))

#define INPUT_PORTS_NAME(name)           ipt_##name
#define INPUT_PORTS_START(name)          const input_port_token INPUT_PORTS_NAME(name)[] = {
#define INPUT_PORTS_END                  IPT_WORD(INPUT_TOKEN_END) };
#define INPUT_PORTS_EXTERN(name)         extern const input_port_token INPUT_PORTS_NAME(name)[]
#define PORT_INCLUDE(name)               IPT_WORD(INPUT_TOKEN_INCLUDE), TOKEN_PTR(INPUT_PORTS_NAME(name)),
#define PORT_START(tag)                  IPT_WORD(INPUT_TOKEN_START), TOKEN_STRING(tag),
#define PORT_MODIFY(tag)                 IPT_WORD(INPUT_TOKEN_MODIFY), TOKEN_STRING(tag),

#define PORT_BIT(mask, def, type)        IPT_WORD_FIELD(INPUT_TOKEN_FIELD, IPT_##type, 24), \
                                         TOKEN_UINT32(mask), TOKEN_UINT32(def),
#define PORT_SPECIAL_ONOFF(mask, def, strindex) \
	IPT_WORD_FIELD(INPUT_TOKEN_SPECIAL_ONOFF, uint32_t(DEF_STR(strindex)) << 1, 24), TOKEN_UINT32(mask), \
	TOKEN_UINT32(def),
#define PORT_SPECIAL_ONOFF_DIPLOC(mask, def, strindex, diploc) \
	IPT_WORD_FIELD(INPUT_TOKEN_SPECIAL_ONOFF, (uint32_t(DEF_STR(strindex)) << 1) | 1, 24), TOKEN_UINT32(mask), \
	TOKEN_UINT32(def), TOKEN_STRING(diploc),
#define PORT_DIPUNUSED_DIPLOC(mask, def, diploc) PORT_SPECIAL_ONOFF_DIPLOC(mask, def, Unused, diploc)
#define PORT_SERVICE(mask, def)          PORT_SPECIAL_ONOFF(mask, def, Service_Mode)
#define PORT_SERVICE_DIPLOC(mask, def, diploc) PORT_SPECIAL_ONOFF_DIPLOC(mask, def, Service_Mode, diploc)

#define PORT_CODE(code)                  IPT_WORD_SPLIT(INPUT_TOKEN_CODE, code),
#define PORT_CODE_DEC(code)              IPT_WORD_SPLIT(INPUT_TOKEN_CODE_DEC, code),
#define PORT_CODE_INC(code)              IPT_WORD_SPLIT(INPUT_TOKEN_CODE_INC, code),
#define PORT_2WAY                        IPT_WORD(INPUT_TOKEN_2WAY),
#define PORT_4WAY                        IPT_WORD(INPUT_TOKEN_4WAY),
#define PORT_8WAY                        IPT_WORD(INPUT_TOKEN_8WAY),
#define PORT_16WAY                       IPT_WORD(INPUT_TOKEN_16WAY),
#define PORT_ROTATED                     IPT_WORD(INPUT_TOKEN_ROTATED),
#define PORT_PLAYER(n)                   IPT_WORD(INPUT_TOKEN_PLAYER1 + (n) - 1),
#define PORT_COCKTAIL                    IPT_WORD(INPUT_TOKEN_COCKTAIL),
#define PORT_TOGGLE                      IPT_WORD(INPUT_TOKEN_TOGGLE),
#define PORT_NAME(name)                  IPT_WORD(INPUT_TOKEN_NAME), generic_token(name),
#define PORT_IMPULSE(frames)             IPT_WORD_FIELD(INPUT_TOKEN_IMPULSE, frames, 8),
#define PORT_REVERSE                     IPT_WORD(INPUT_TOKEN_REVERSE),
#define PORT_RESET                       IPT_WORD(INPUT_TOKEN_RESET),
#define PORT_MINMAX(min, max)            IPT_WORD(INPUT_TOKEN_MINMAX), TOKEN_UINT32(min), TOKEN_UINT32(max),
#define PORT_SENSITIVITY(percent)        IPT_WORD_FIELD(INPUT_TOKEN_SENSITIVITY, percent, 24),
#define PORT_KEYDELTA(delta)             IPT_WORD_FIELD(INPUT_TOKEN_KEYDELTA, uint32_t(delta), 24),
#define PORT_CENTERDELTA(delta)          IPT_WORD_FIELD(INPUT_TOKEN_CENTERDELTA, uint32_t(delta), 24),
// Scale, offset and the other axis's value are given as numbers (0.5, 1.0).
#define PORT_CROSSHAIR(axis, scale, offset, altaxis) \
	TOKEN_UINT32(token_field(INPUT_TOKEN_CROSSHAIR, 0, 8) | token_field(CROSSHAIR_AXIS_##axis, 8, 4) | \
	             token_field(uint32_t(int32_t((altaxis) * 65536.0)), 12, 20)), \
	TOKEN_UINT32(uint32_t(int32_t((scale) * 65536.0))), TOKEN_UINT32(uint32_t(int32_t((offset) * 65536.0))),
#define PORT_CROSSHAIR_MAPPER(fn)        IPT_WORD(INPUT_TOKEN_CROSSHAIR_MAPPER), TOKEN_ROUTINE(fn),
#define PORT_FULL_TURN_COUNT(count)      IPT_WORD_FIELD(INPUT_TOKEN_FULL_TURN_COUNT, count, 16),
#define PORT_POSITIONS(count)            IPT_WORD_FIELD(INPUT_TOKEN_POSITIONS, count, 24),
#define PORT_WRAPS                       IPT_WORD(INPUT_TOKEN_WRAPS),
#define PORT_REMAP_TABLE(table)          IPT_WORD(INPUT_TOKEN_REMAP_TABLE), TOKEN_PTR(table),
#define PORT_INVERT                      IPT_WORD(INPUT_TOKEN_INVERT),
#define PORT_UNUSED                      IPT_WORD(INPUT_TOKEN_UNUSED),
#define PORT_CUSTOM(fn, param)           IPT_WORD(INPUT_TOKEN_CUSTOM), TOKEN_ROUTINE(fn), TOKEN_PTR(param),
#define PORT_CHANGED(fn, param)          IPT_WORD(INPUT_TOKEN_CHANGED), TOKEN_ROUTINE(fn), TOKEN_PTR(param),

#define PORT_DIPNAME(mask, def, name) \
	IPT_WORD(INPUT_TOKEN_DIPNAME), TOKEN_UINT32(mask), TOKEN_UINT32(def), generic_token(name),
#define PORT_DIPSETTING(value, name)     IPT_WORD_SPLIT(INPUT_TOKEN_DIPSETTING, value), generic_token(name),
#define PORT_DIPLOCATION(location)       IPT_WORD(INPUT_TOKEN_DIPLOCATION), TOKEN_STRING(location),
#define PORT_CONDITION(tag, mask, cond, value) \
	IPT_WORD_FIELD(INPUT_TOKEN_CONDITION, cond, 8), TOKEN_UINT32(mask), TOKEN_UINT32(value), TOKEN_STRING(tag),
#define PORT_ADJUSTER(def, name)         IPT_WORD_SPLIT(INPUT_TOKEN_ADJUSTER, def), TOKEN_STRING(name),
#define PORT_CONFNAME(mask, def, name) \
	IPT_WORD(INPUT_TOKEN_CONFNAME), TOKEN_UINT32(mask), TOKEN_UINT32(def), generic_token(name),
#define PORT_CONFSETTING(value, name)    IPT_WORD_SPLIT(INPUT_TOKEN_CONFSETTING, value), generic_token(name),
#define PORT_CHAR(ch)                    IPT_WORD_SPLIT(INPUT_TOKEN_CHAR, ch),
#define PORT_CATEGORY(category)          IPT_WORD_FIELD(INPUT_TOKEN_CATEGORY, category, 16),
#define PORT_CATEGORY_CLASS(mask, def, name) \
	IPT_WORD(INPUT_TOKEN_CATEGORY_NAME), TOKEN_UINT32(mask), TOKEN_UINT32(def), generic_token(name),
#define PORT_CATEGORY_ITEM(value, name, category) \
	TOKEN_UINT32(token_split32_first(INPUT_TOKEN_CATEGORY_SETTING, value)), \
	TOKEN_UINT32(token_split32_second(value) | token_field(category, 8, 16)), generic_token(name),
#define PORT_READ_LINE_DEVICE(tag, fn)   IPT_WORD(INPUT_TOKEN_READ_LINE_DEVICE), TOKEN_STRING(tag), TOKEN_ROUTINE(fn),
#define PORT_WRITE_LINE_DEVICE(tag, fn)  IPT_WORD(INPUT_TOKEN_WRITE_LINE_DEVICE), TOKEN_STRING(tag), TOKEN_ROUTINE(fn),

#define PORT_DIPUNKNOWN(mask, def)       PORT_SPECIAL_ONOFF(mask, def, Unknown)
#define PORT_DIPUNUSED(mask, def)        PORT_SPECIAL_ONOFF(mask, def, Unused)

/* ----- building the configuration ----- */

// Parses tokens (nothing for null) into the list; problems are described in
// errorbuf, emptied first (null: not reported). A port tag given twice is a
// fatal error.
void input_port_list_init(tagged_list<input_port_config> &portlist, const input_port_token *tokens, char *errorbuf,
                          int errorbuflen);
void input_port_config_parse(tagged_list<input_port_config> &portlist, const input_port_token *tokens,
                             char *errorbuf, int errorbuflen);
// Appends to the text in errorbuf; a message that does not fit is dropped.
void input_error_append(char *errorbuf, int errorbuflen, const char *format, ...)
	__attribute__((format(printf, 3, 4)));
// Finishes a field: reports overlapping unconditional bits, replaces the
// fields it overlaps, inserts it in mask order.
void input_field_config_insert(input_field_config *field, uint32_t *disallowedbits, char *errorbuf, int errorbuflen);
input_field_diplocation *input_diplocation_parse(input_field_config *field, const char *location, char *errorbuf,
                                                 int errorbuflen);

/* ----- live state ----- */

// A field with a read-line or write-line routine.
struct _device_field_info
{
	_device_field_info *       next;
	const input_field_config * field;
	running_device *           device;   // the device named by the field, or this record
	uint8_t                    shift;    // trailing zero bits of the mask
	uint32_t                   oldval;   // last value passed or read
};
typedef _device_field_info device_field_info;

struct _analog_field_state
{
	_analog_field_state *      next;
	const input_field_config * field;
	uint8_t                    shift;
	int32_t                    adjdefvalue;
	int32_t                    adjmin;
	int32_t                    adjmax;
	int32_t                    sensitivity;
	uint8_t                    reverse;
	int32_t                    delta;
	int32_t                    centerdelta;
	int32_t                    accum;           // position in internal units
	int32_t                    previous;        // accum at the start of the frame
	int32_t                    previousanalog;  // last absolute reading
	int32_t                    minimum;
	int32_t                    maximum;
	int32_t                    center;
	int32_t                    reverse_val;
	int64_t                    scalepos;        // 24 fraction bits
	int64_t                    scaleneg;
	int64_t                    keyscalepos;
	int64_t                    keyscaleneg;
	int64_t                    positionalscale;
	uint8_t                    absolute;
	uint8_t                    wraps;
	uint8_t                    autocenter;
	uint8_t                    single_scale;
	uint8_t                    interpolate;
	uint8_t                    lastdigital;
};
typedef _analog_field_state analog_field_state;

struct digital_joystick_state
{
	const input_field_config *field[4];   // up, down, left, right
	uint8_t inuse;
	uint8_t current;       // bit 0 up, 1 down, 2 left, 3 right
	uint8_t current4way;
	uint8_t previous;
};

#define DIGITAL_JOYSTICKS_PER_PLAYER 3

struct _input_port_state
{
	analog_field_state * analoglist;
	device_field_info *  readdevicelist;
	device_field_info *  writedevicelist;
	uint32_t             defvalue;     // recomputed each frame from the fields' values
	uint32_t             digital;
	uint32_t             vblank;
	uint32_t             outputvalue;
};
typedef _input_port_state input_port_state;

struct _input_field_state
{
	analog_field_state *     analog;
	digital_joystick_state * joystick;
	input_seq                seq[SEQ_TYPE_TOTAL];   // the user's; SEQ_DEFAULT = the type's
	uint32_t                 value;                 // switches, adjusters and toggles
	uint8_t                  impulse;               // frames left
	uint8_t                  last;                  // pressed at the previous frame
	uint8_t                  waiting;               // pressed and held back for the interface
	uint32_t                 wait_end;              // until this UI update count
	uint8_t                  joydir;                // 0 up, 1 down, 2 left, 3 right
	const char *             name;                  // user or generated name, or null
};
typedef _input_field_state input_field_state;

// The machine's input-port data.
struct _input_port_private
{
	// the type list and the lookup by type and player
	input_type_state *     typelist;
	input_type_state *     type_to_desc[IPT_COUNT][MAX_PLAYERS];

	uint8_t                safe_to_read;   // reads are refused until the final configuration pass
	digital_joystick_state joystick_info[MAX_PLAYERS][DIGITAL_JOYSTICKS_PER_PLAYER];
	attotime               last_frame_time;
	int64_t                last_delta_nsec;

	// recording and playback
	_voxa_file *           record_file;
	_voxa_file *           playback_file;
	uint64_t               playback_accumulated_speed;
	uint32_t               playback_accumulated_frames;
	uint64_t               header_frame;   // the primary screen's frame of the last frame header, plus one
};

/* ----- start-up ----- */

// Builds the machine's input ports; the base time of the recording played
// back (seconds since 1970), else 0.
time_t input_port_init(running_machine *machine, const input_port_token *tokens);
// Enables a device class for the analog controls of the given types (0 for
// none) as the option says.
void input_autoselect_device(tagged_list<input_port_config> &portlist, int type1, int type2, int type3,
                             const char *option, const char *ananame);

/* ----- reading and writing ----- */

uint32_t input_port_read_direct(const input_port_config *port);
// An unknown tag is fatal.
uint32_t input_port_read_by_tag(running_machine *machine, const char *tag);
uint32_t input_port_read_by_tag_or_default(running_machine *machine, const char *tag, uint32_t defvalue);
inline uint32_t input_port_read(running_machine *machine, const char *tag)
{
	return input_port_read_by_tag(machine, tag);
}
bool input_condition_true(running_machine *machine, const input_condition *condition);
void input_port_write_direct(const input_port_config *port, uint32_t data, uint32_t mem_mask);
void input_port_write_by_tag(running_machine *machine, const char *tag, uint32_t data, uint32_t mem_mask);
void input_port_write_by_tag_safe(running_machine *machine, const char *tag, uint32_t data, uint32_t mem_mask);
const input_port_config *input_port_by_tag(running_machine *machine, const char *tag);
// Recomputes every port's default from its fields' values.
void input_port_update_defaults(running_machine *machine);
// The frame callback: the frame update unless the machine is paused.
void input_port_frame(running_machine *machine);
void input_port_frame_update(running_machine *machine);

// The line routines of PORT_CUSTOM and PORT_CHANGED fields; device is the
// field's binding.
int input_field_custom_adapter(running_device *device);
void input_field_changed_adapter(running_device *device, int state);

// Crosshair position of a player from its analog fields; false unless both
// coordinates were found.
bool input_port_crosshair_position(running_machine *machine, int player, float *x, float *y);

/* ----- fields ----- */

// The user or generated name, else the field's, else the type's.
const char *input_field_name(const input_field_config *field);
// The sequence in effect: empty for an unused field, the type's for DEFAULT.
const input_seq *input_field_seq(const input_field_config *field, int seqtype);
// A custom routine that reads the port whose tag is its parameter.
uint32_t input_field_read_port(const input_field_config *field, void *param);

/* ----- the "input" configuration section ----- */

void input_port_load_config(running_machine *machine, int config_type, xml_data_node *parentnode);
void input_port_save_config(running_machine *machine, int config_type, xml_data_node *parentnode);

/* ----- field settings for the user interface ----- */

struct input_field_user_settings
{
	uint32_t  value;
	input_seq seq[SEQ_TYPE_TOTAL];
	int32_t   sensitivity;
	int32_t   delta;
	int32_t   centerdelta;
	uint8_t   reverse;
};

enum
{
	INPUT_CLASS_INTERNAL = 0,
	INPUT_CLASS_KEYBOARD,
	INPUT_CLASS_CONTROLLER,
	INPUT_CLASS_CONFIG,
	INPUT_CLASS_DIPSWITCH,
	INPUT_CLASS_CATEGORIZED,
	INPUT_CLASS_MISC
};

void input_field_get_user_settings(const input_field_config *field, input_field_user_settings *settings);
void input_field_set_user_settings(const input_field_config *field, const input_field_user_settings *settings);
int input_classify_field(const input_field_config *field);
int input_player_number(const input_field_config *field);
int input_count_players(running_machine *machine);
bool input_has_input_class(running_machine *machine, int inputclass);
bool input_machine_has_keyboard(running_machine *machine);
const input_field_config *input_field_by_tag_and_mask(const tagged_list<input_port_config> &portlist, const char *tag,
                                                      uint32_t mask);
const char *input_field_setting_name(const input_field_config *field);
bool input_field_has_previous_setting(const input_field_config *field);
bool input_field_has_next_setting(const input_field_config *field);
void input_field_select_previous_setting(const input_field_config *field);
void input_field_select_next_setting(const input_field_config *field);
bool input_category_active(running_machine *machine, int category);

/* ----- recording and playback ----- */

#define INP_HEADER_SIZE  64
#define INP_HEADER_MAJOR 3
#define INP_HEADER_MINOR 0

// Ends playback; with a reason the popup says why. Nothing without playback.
void input_playback_end(running_machine *machine, const char *reason);
