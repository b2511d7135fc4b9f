// pckeybrd.cpp - the PC keyboard's key ports, scan-code sets and queue.
#include "drux/machine/pckeybrd.h"

#include "emu/input.h"

namespace {

#define PCKB_KEYS 0x45

// Make codes of sets 2 and 3 by set-1 code; 0 where no key is built.
// clang-format off
const uint8_t set2[PCKB_KEYS] = {
	/*       0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F */
	/* 0 */ 0x00, 0x76, 0x16, 0x1e, 0x26, 0x25, 0x2e, 0x36, 0x3d, 0x3e, 0x46, 0x45, 0x4e, 0x55, 0x66, 0x0d,
	/* 1 */ 0x15, 0x1d, 0x24, 0x2d, 0x2c, 0x35, 0x3c, 0x43, 0x44, 0x4d, 0x54, 0x5b, 0x5a, 0x14, 0x1c, 0x1b,
	/* 2 */ 0x23, 0x2b, 0x34, 0x33, 0x3b, 0x42, 0x4b, 0x4c, 0x52, 0x0e, 0x12, 0x5d, 0x1a, 0x22, 0x21, 0x2a,
	/* 3 */ 0x32, 0x31, 0x3a, 0x41, 0x49, 0x4a, 0x59, 0x00, 0x11, 0x29, 0x58, 0x05, 0x06, 0x04, 0x0c, 0x03,
	/* 4 */ 0x0b, 0x83, 0x0a, 0x01, 0x09 };
const uint8_t set3[PCKB_KEYS] = {
	/*       0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F */
	/* 0 */ 0x00, 0x08, 0x16, 0x1e, 0x26, 0x25, 0x2e, 0x36, 0x3d, 0x3e, 0x46, 0x45, 0x4e, 0x55, 0x66, 0x0d,
	/* 1 */ 0x15, 0x1d, 0x24, 0x2d, 0x2c, 0x35, 0x3c, 0x43, 0x44, 0x4d, 0x54, 0x5b, 0x5a, 0x11, 0x1c, 0x1b,
	/* 2 */ 0x23, 0x2b, 0x34, 0x33, 0x3b, 0x42, 0x4b, 0x4c, 0x52, 0x0e, 0x12, 0x5c, 0x1a, 0x22, 0x21, 0x2a,
	/* 3 */ 0x32, 0x31, 0x3a, 0x41, 0x49, 0x4a, 0x59, 0x00, 0x19, 0x29, 0x14, 0x07, 0x0f, 0x17, 0x1f, 0x27,
	/* 4 */ 0x2f, 0x37, 0x3f, 0x47, 0x4f };
// clang-format on

const char *const port_tags[8] = { "pc_keyboard_0", "pc_keyboard_1", "pc_keyboard_2", "pc_keyboard_3",
	                               "pc_keyboard_4", "pc_keyboard_5", "pc_keyboard_6", "pc_keyboard_7" };

struct pc_keyboard_state
{
	int      type, set;
	uint8_t  queue[256];
	uint8_t  head, tail;   // bytes between them are waiting
	bool     set_follows;  // the last host byte was F0
	uint32_t last[8];
};

pc_keyboard_state kb;

void queue(uint8_t data)
{
	if (uint8_t(kb.tail + 1) == kb.head)
		return;   // full: the key is lost, as on a keyboard whose buffer overflows
	kb.queue[kb.tail++] = data;
}

void key(int code, bool down)
{
	if (kb.set == 1)
	{
		queue(uint8_t(down ? code : code | 0x80));
		return;
	}
	const uint8_t make = (kb.set == 2 ? set2 : set3)[code];
	if (make == 0)
		return;
	if (!down)
		queue(0xf0);
	queue(make);
}

} // namespace

void pc_keyboard_init(running_machine *, int type)
{
	kb = pc_keyboard_state{};
	kb.type = type;
	kb.set = 1;
}

void pc_keyboard_set_scan_code_set(int set)
{
	if (set >= 1 && set <= 3)
		kb.set = set;
}

void pc_keyboard_write(uint8_t data)
{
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

int pc_keyboard_read()
{
	if (kb.head == kb.tail)
		return -1;
	return kb.queue[kb.head++];
}

void pc_keyboard_polling(running_machine *machine)
{
	for (int p = 0; p < 8; p++)
	{
		const uint32_t now = input_port_read_by_tag_or_default(machine, port_tags[p], 0);
		const uint32_t changed = now ^ kb.last[p];
		kb.last[p] = now;
		for (int bit = 0; bit < 16 && changed != 0; bit++)
			if (changed & (1u << bit))
			{
				const int code = p * 16 + bit;
				if (code < PCKB_KEYS)
					key(code, (now >> bit) & 1);
			}
	}
}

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
	PCKB(0x0100, "Left Alt", LALT) PCKB(0x0200, "Space", SPACE) PCKB(0x0400, "Caps Lock", CAPSLOCK)
	PCKB(0x0800, "F1", F1) PCKB(0x1000, "F2", F2) PCKB(0x2000, "F3", F3) PCKB(0x4000, "F4", F4)
	PCKB(0x8000, "F5", F5)
	PORT_START("pc_keyboard_4")
	PCKB(0x0001, "F6", F6) PCKB(0x0002, "F7", F7) PCKB(0x0004, "F8", F8) PCKB(0x0008, "F9", F9)
	PCKB(0x0010, "F10", F10)
	PORT_START("pc_keyboard_5")
	PORT_START("pc_keyboard_6")
	PORT_START("pc_keyboard_7")
INPUT_PORTS_END
// clang-format on
