// pckeybrd.cpp - the PC keyboard's key ports, scan-code sets and queue.
#include "drux/machine/pckeybrd.h"

#include "emu/input.h"

#include <initializer_list>

namespace {

// Length of the set2 and set3 tables. Codes 59-5F lie between this end and PCKB_EXT, belong to no
// table, and are dropped by key().
#define PCKB_KEYS 0x59   // the main block, keypad and F11/F12: codes 01-58
#define PCKB_EXT 0x60    // codes 60-6F: the keys sent with an E0 prefix
#define PCKB_PRTSC 0x70
#define PCKB_PAUSE 0x71

// Make codes of sets 2 and 3 by set-1 code; 0 where no key is built.
// clang-format off
const uint8_t set2[PCKB_KEYS] = {
	/*       0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F */
	/* 0 */ 0x00, 0x76, 0x16, 0x1e, 0x26, 0x25, 0x2e, 0x36, 0x3d, 0x3e, 0x46, 0x45, 0x4e, 0x55, 0x66, 0x0d,
	/* 1 */ 0x15, 0x1d, 0x24, 0x2d, 0x2c, 0x35, 0x3c, 0x43, 0x44, 0x4d, 0x54, 0x5b, 0x5a, 0x14, 0x1c, 0x1b,
	/* 2 */ 0x23, 0x2b, 0x34, 0x33, 0x3b, 0x42, 0x4b, 0x4c, 0x52, 0x0e, 0x12, 0x5d, 0x1a, 0x22, 0x21, 0x2a,
	/* 3 */ 0x32, 0x31, 0x3a, 0x41, 0x49, 0x4a, 0x59, 0x7c, 0x11, 0x29, 0x58, 0x05, 0x06, 0x04, 0x0c, 0x03,
	/* 4 */ 0x0b, 0x83, 0x0a, 0x01, 0x09, 0x77, 0x7e, 0x6c, 0x75, 0x7d, 0x7b, 0x6b, 0x73, 0x74, 0x79, 0x69,
	/* 5 */ 0x72, 0x7a, 0x70, 0x71, 0x00, 0x00, 0x61, 0x78, 0x07 };
// The zeros sit at 00, 54 and 55 in both tables, codes for which the port list below has no key.
// The index is the key number itself, so an entry added or removed in the middle shifts the codes
// of the keys after it.
const uint8_t set3[PCKB_KEYS] = {
	/*       0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F */
	/* 0 */ 0x00, 0x08, 0x16, 0x1e, 0x26, 0x25, 0x2e, 0x36, 0x3d, 0x3e, 0x46, 0x45, 0x4e, 0x55, 0x66, 0x0d,
	/* 1 */ 0x15, 0x1d, 0x24, 0x2d, 0x2c, 0x35, 0x3c, 0x43, 0x44, 0x4d, 0x54, 0x5b, 0x5a, 0x11, 0x1c, 0x1b,
	/* 2 */ 0x23, 0x2b, 0x34, 0x33, 0x3b, 0x42, 0x4b, 0x4c, 0x52, 0x0e, 0x12, 0x5c, 0x1a, 0x22, 0x21, 0x2a,
	/* 3 */ 0x32, 0x31, 0x3a, 0x41, 0x49, 0x4a, 0x59, 0x7e, 0x19, 0x29, 0x14, 0x07, 0x0f, 0x17, 0x1f, 0x27,
	/* 4 */ 0x2f, 0x37, 0x3f, 0x47, 0x4f, 0x76, 0x5f, 0x6c, 0x75, 0x7d, 0x84, 0x6b, 0x73, 0x74, 0x7c, 0x69,
	/* 5 */ 0x72, 0x7a, 0x70, 0x71, 0x00, 0x00, 0x13, 0x56, 0x5e };

// The E0 keys by code - 0x60: the byte after E0 in sets 1 and 2, the set-3 code.
struct ext_key { uint8_t set1, set2, set3; };
// The order must match the bits of "pc_keyboard_6". In sets 1 and 2 many of these bytes equal
// those of a main-block key: Home is 47 in set 1, as is keypad 7, and only the E0 in front tells
// them apart. The set-3 column has codes of its own and needs no prefix.
const ext_key ext[14] = {
	{ 0x1c, 0x5a, 0x79 },   // 60 keypad Enter
	{ 0x1d, 0x14, 0x58 },   // 61 right Ctrl
	{ 0x35, 0x4a, 0x77 },   // 62 keypad /
	{ 0x38, 0x11, 0x39 },   // 63 right Alt
	{ 0x47, 0x6c, 0x6e },   // 64 Home
	{ 0x48, 0x75, 0x63 },   // 65 Up
	{ 0x49, 0x7d, 0x6f },   // 66 Page Up
	{ 0x4b, 0x6b, 0x61 },   // 67 Left
	{ 0x4d, 0x74, 0x6a },   // 68 Right
	{ 0x4f, 0x69, 0x65 },   // 69 End
	{ 0x50, 0x72, 0x60 },   // 6A Down
	{ 0x51, 0x7a, 0x6d },   // 6B Page Down
	{ 0x52, 0x70, 0x67 },   // 6C Insert
	{ 0x53, 0x71, 0x64 },   // 6D Delete
};
// clang-format on

const char *const port_tags[8] = { "pc_keyboard_0", "pc_keyboard_1", "pc_keyboard_2", "pc_keyboard_3",
	                               "pc_keyboard_4", "pc_keyboard_5", "pc_keyboard_6", "pc_keyboard_7" };

// One record serves the whole program, so there is a single keyboard whichever machine is passed
// in.
struct pc_keyboard_state
{
	int      type, set;
	uint8_t  queue[256];
	// head is the next byte to read, tail the next slot to fill; equal means empty. As uint8_t
	// they wrap from 255 to 0 by themselves, which holds only while queue has exactly 256 entries.
	uint8_t  head, tail;   // bytes between them are waiting
	bool     set_follows;  // the last host byte was F0
	// Each port as the previous scan saw it; pc_keyboard_polling compares against it to find
	// presses and releases.
	uint32_t last[8];
};

pc_keyboard_state kb;

void queue(uint8_t data)
{
	// One slot stays unused, so at most 255 bytes wait; filling it would make tail equal head and
	// the full queue look empty. The cast matters: with tail 255 and head 0, tail + 1 is the int
	// 256 and would not compare equal to 0.
	if (uint8_t(kb.tail + 1) == kb.head)
		return;   // full: the key is lost, as on a keyboard whose buffer overflows
	kb.queue[kb.tail++] = data;
}

void queue_all(std::initializer_list<uint8_t> bytes)
{
	for (uint8_t b : bytes)
		queue(b);
}

// Print Screen and Pause: multi-byte in sets 1 and 2, Pause without a break.
void special_key(int code, bool down)
{
	// The caller passes only the two special codes, so anything that is not Print Screen is Pause.
	const bool prtsc = code == PCKB_PRTSC;
	// Set 3 treats both keys like ordinary ones: one code, with F0 before it on release. In the
	// other sets the Pause press already carries its own break (E1 1D 45, then E1 9D C5 in set 1),
	// so a Pause release matches no branch below and queues nothing.
	if (kb.set == 3)
	{
		if (!down)
			queue(0xf0);
		queue(prtsc ? 0x57 : 0x62);
	}
	else if (prtsc && kb.set == 1)
		down ? queue_all({ 0xe0, 0x2a, 0xe0, 0x37 }) : queue_all({ 0xe0, 0xb7, 0xe0, 0xaa });
	else if (prtsc)
		down ? queue_all({ 0xe0, 0x12, 0xe0, 0x7c }) : queue_all({ 0xe0, 0xf0, 0x7c, 0xe0, 0xf0, 0x12 });
	else if (down && kb.set == 1)
		queue_all({ 0xe1, 0x1d, 0x45, 0xe1, 0x9d, 0xc5 });
	else if (down)
		queue_all({ 0xe1, 0x14, 0x77, 0xe1, 0xf0, 0x14, 0xf0, 0x77 });
}

// Turns one key change into bytes of the set selected at that moment. A key held while the host
// changes the set is therefore released with the new set's code.
void key(int code, bool down)
{
	// Must come before the range test: 70 - 60 is 16, past the 14 entries of ext, so Print Screen
	// would be dropped there.
	if (code == PCKB_PRTSC || code == PCKB_PAUSE)
	{
		special_key(code, down);
		return;
	}
	const bool extended = code >= PCKB_EXT;
	// Keeps both table lookups in bounds: 6D gives index 13, the last entry, while 6E gives 14 and
	// is ignored.
	if (extended ? code - PCKB_EXT >= int(sizeof ext / sizeof ext[0]) : code >= PCKB_KEYS)
		return;
	uint8_t make;
	// Set 1 needs no table for the main block, as the key number is its make code. Left Alt, key
	// 38, is 38 in set 1, 11 in set 2 and 19 in set 3.
	if (kb.set == 1)
		make = uint8_t(extended ? ext[code - PCKB_EXT].set1 : code);
	else if (kb.set == 2)
		make = extended ? ext[code - PCKB_EXT].set2 : set2[code];
	else
		make = extended ? ext[code - PCKB_EXT].set3 : set3[code];
	if (make == 0)
		return;
	// The prefix goes before F0 as well as before the code. Releasing right Ctrl gives E0 9D in
	// set 1, E0 F0 14 in set 2 and F0 58 in set 3.
	if (extended && kb.set != 3)
		queue(0xe0);
	// Main-block and E0 make codes of set 1 are all below 80, so bit 7 is free to mark a release:
	// Esc is 01 down, 81 up.
	if (kb.set == 1)
		queue(uint8_t(down ? make : make | 0x80));
	else
	{
		if (!down)
			queue(0xf0);
		queue(make);
	}
}

} // namespace

void pc_keyboard_init(running_machine *, int type)
{
	// Clears the queue and the held keys too, but unlike pc_keyboard_reset queues no AA.
	kb = pc_keyboard_state{};
	kb.type = type;
	kb.set = 1;
}

void pc_keyboard_set_scan_code_set(int set)
{
	// A number outside 1-3 leaves the current set in force; pc_keyboard_write acknowledges it with
	// FA all the same.
	if (set >= 1 && set <= 3)
		kb.set = set;
}

void pc_keyboard_write(uint8_t data)
{
	// Tested before the commands because the byte after F0 is an argument whatever its value: an
	// FF here is an invalid set number, not a reset. The flag is cleared first so that the
	// following byte is a command again.
	if (kb.set_follows)
	{
		kb.set_follows = false;
		pc_keyboard_set_scan_code_set(data);
		queue(0xfa);
		return;
	}
	switch (data)
	{
	case 0xff:
		// Both answers go behind any bytes still waiting; the queue, the held keys and the set are
		// left as they are.
		queue(0xfa);
		queue(0xaa);
		break;
	case 0xee: queue(0xee); break;
	case 0xf0:
		kb.set_follows = true;
		queue(0xfa);
		break;
	default: queue(0xfa); break;
	}
}

void pc_keyboard_reset()
{
	// The selected set survives a reset. Because the remembered ports are zeroed, a key still held
	// looks newly pressed at the next scan, and its make code follows the AA.
	kb.head = kb.tail = 0;
	kb.set_follows = false;
	for (uint32_t &row : kb.last)
		row = 0;
	queue(0xaa);
}

int pc_keyboard_read()
{
	// -1 lies outside the range of a byte, so the caller can tell an empty queue from a 00.
	if (kb.head == kb.tail)
		return -1;
	return kb.queue[kb.head++];
}

void pc_keyboard_polling(running_machine *machine)
{
	// Only differences between two scans count: a held key is not repeated, and a key pressed and
	// released between scans goes unseen. Changes found in one scan are queued in key-number
	// order, not in the order they happened.
	for (int p = 0; p < 8; p++)
	{
		const uint32_t now = input_port_read_by_tag_or_default(machine, port_tags[p], 0);
		const uint32_t changed = now ^ kb.last[p];
		// Saved before the keys are sent, so each change is reported once.
		kb.last[p] = now;
		for (int bit = 0; bit < 16 && changed != 0; bit++)
			if (changed & (1u << bit))
			{
				// Bit 8 of port 3 gives 3 x 16 + 8 = 56, or 38 hex: left Alt.
				const int code = p * 16 + bit;
				key(code, (now >> bit) & 1);
			}
	}
}

// The default is 0, so a set bit means a key held down, as the scan expects. The mask alone
// decides the key number: Tab's 8000 in port 0 is bit 15, key 0F.
#define PCKB(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(pc_keyboard)
	PORT_START("pc_keyboard_0")
	PCKB(0x0002, "Esc", ESC) PCKB(0x0004, "1 !", 1) PCKB(0x0008, "2 @", 2) PCKB(0x0010, "3 #", 3)
	PCKB(0x0020, "4 $", 4) PCKB(0x0040, "5 %", 5) PCKB(0x0080, "6 ^", 6) PCKB(0x0100, "7 &", 7)
	PCKB(0x0200, "8 *", 8) PCKB(0x0400, "9 (", 9) PCKB(0x0800, "0 )", 0) PCKB(0x1000, "- _", MINUS)
	PCKB(0x2000, "= +", EQUALS) PCKB(0x4000, "Backspace", BACKSPACE) PCKB(0x8000, "Tab", TAB)
	PORT_START("pc_keyboard_1")
	PCKB(0x0001, "Q", Q) PCKB(0x0002, "W", W) PCKB(0x0004, "E", E) PCKB(0x0008, "R", R)
	PCKB(0x0010, "T", T) PCKB(0x0020, "Y", Y) PCKB(0x0040, "U", U) PCKB(0x0080, "I", I)
	PCKB(0x0100, "O", O) PCKB(0x0200, "P", P) PCKB(0x0400, "[ {", OPENBRACE) PCKB(0x0800, "] }", CLOSEBRACE)
	PCKB(0x1000, "Enter", ENTER) PCKB(0x2000, "Left Ctrl", LCONTROL) PCKB(0x4000, "A", A) PCKB(0x8000, "S", S)
	PORT_START("pc_keyboard_2")
	PCKB(0x0001, "D", D) PCKB(0x0002, "F", F) PCKB(0x0004, "G", G) PCKB(0x0008, "H", H)
	PCKB(0x0010, "J", J) PCKB(0x0020, "K", K) PCKB(0x0040, "L", L) PCKB(0x0080, "; :", COLON)
	PCKB(0x0100, "' \"", QUOTE) PCKB(0x0200, "` ~", TILDE) PCKB(0x0400, "Left Shift", LSHIFT)
	PCKB(0x0800, "\\ |", BACKSLASH) PCKB(0x1000, "Z", Z) PCKB(0x2000, "X", X) PCKB(0x4000, "C", C)
	PCKB(0x8000, "V", V)
	PORT_START("pc_keyboard_3")
	PCKB(0x0001, "B", B) PCKB(0x0002, "N", N) PCKB(0x0004, "M", M) PCKB(0x0008, ", <", COMMA)
	PCKB(0x0010, ". >", STOP) PCKB(0x0020, "/ ?", SLASH) PCKB(0x0040, "Right Shift", RSHIFT)
	PCKB(0x0080, "Keypad *", ASTERISK) PCKB(0x0100, "Left Alt", LALT) PCKB(0x0200, "Space", SPACE) PCKB(0x0400, "Caps Lock", CAPSLOCK)
	PCKB(0x0800, "F1", F1) PCKB(0x1000, "F2", F2) PCKB(0x2000, "F3", F3) PCKB(0x4000, "F4", F4)
	PCKB(0x8000, "F5", F5)
	PORT_START("pc_keyboard_4")
	PCKB(0x0001, "F6", F6) PCKB(0x0002, "F7", F7) PCKB(0x0004, "F8", F8) PCKB(0x0008, "F9", F9)
	PCKB(0x0010, "F10", F10) PCKB(0x0020, "Num Lock", NUMLOCK) PCKB(0x0040, "Scroll Lock", SCRLOCK)
	PCKB(0x0080, "Keypad 7", 7_PAD) PCKB(0x0100, "Keypad 8", 8_PAD) PCKB(0x0200, "Keypad 9", 9_PAD)
	PCKB(0x0400, "Keypad -", MINUS_PAD) PCKB(0x0800, "Keypad 4", 4_PAD) PCKB(0x1000, "Keypad 5", 5_PAD)
	PCKB(0x2000, "Keypad 6", 6_PAD) PCKB(0x4000, "Keypad +", PLUS_PAD) PCKB(0x8000, "Keypad 1", 1_PAD)
	PORT_START("pc_keyboard_5")
	PCKB(0x0001, "Keypad 2", 2_PAD) PCKB(0x0002, "Keypad 3", 3_PAD) PCKB(0x0004, "Keypad 0", 0_PAD)
	PCKB(0x0008, "Keypad .", DEL_PAD) PCKB(0x0040, "\\ | (102nd key)", BACKSLASH2)
	PCKB(0x0080, "F11", F11) PCKB(0x0100, "F12", F12)
	PORT_START("pc_keyboard_6")
	PCKB(0x0001, "Keypad Enter", ENTER_PAD) PCKB(0x0002, "Right Ctrl", RCONTROL) PCKB(0x0004, "Keypad /", SLASH_PAD)
	PCKB(0x0008, "Right Alt", RALT) PCKB(0x0010, "Home", HOME) PCKB(0x0020, "Up", UP)
	PCKB(0x0040, "Page Up", PGUP) PCKB(0x0080, "Left", LEFT) PCKB(0x0100, "Right", RIGHT)
	PCKB(0x0200, "End", END) PCKB(0x0400, "Down", DOWN) PCKB(0x0800, "Page Down", PGDN)
	PCKB(0x1000, "Insert", INSERT) PCKB(0x2000, "Delete", DEL)
	PORT_START("pc_keyboard_7")
	PCKB(0x0001, "Print Screen", PRTSCR) PCKB(0x0002, "Pause/Break", PAUSE)
INPUT_PORTS_END
// clang-format on
