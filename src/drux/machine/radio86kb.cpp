// radio86kb.cpp - the Radio-86RK and MS7007 keyboard PPI interfaces and
// their key matrices.
#include "drux/machine/radio86kb.h"

#include "drux/devices/cassette.h"
#include "emu/machine.h"

namespace {

uint8_t keyboard_mask;       // a set bit selects the column
uint8_t tape_value = 0x10;   // the port C bit the tape input drives

// The position in each table is the bit number in keyboard_mask, so the order of the tags must not
// change.
const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
const char *const clines[8] = { "CLINE0", "CLINE1", "CLINE2", "CLINE3", "CLINE4", "CLINE5", "CLINE6", "CLINE7" };

// Keys are active low: KEY gives each bit a default of 1 and a pressed key clears it. ANDing the
// selected columns therefore shows a key held in any of them, and with no column selected the
// result is 0xff. In the radio86 matrix, port A 0xef selects LINE4, and holding "A" there returns
// 0xfd.
uint8_t selected_rows(running_machine *machine, const char *const *tags)
{
	uint8_t data = 0xff;
	for (int i = 0; i < 8; i++)
		if (keyboard_mask & (1 << i))
			data &= uint8_t(input_port_read_by_tag(machine, tags[i]));
	return data;
}

// A missing cassette device or a level of exactly 0.0 counts as not low, so the tape bit is then
// left alone.
bool tape_low(running_machine *machine)
{
	running_device *cassette = machine_find_device(machine, "cassette");
	return cassette != nullptr && cassette_input(cassette) < 0.0;
}

} // namespace

void radio86_init_keyboard(running_machine *)
{
	// Starts with no column selected. Because the tape bit also returns to 0x10, a machine that
	// wants another bit must call radio86_set_tape_bit after this.
	keyboard_mask = 0;
	tape_value = 0x10;
}

void radio86_set_tape_bit(uint8_t bit)
{
	// Takes a mask rather than a bit number, since the port C reads XOR it straight into their
	// result.
	tape_value = bit;
}

uint8_t radio86_keyboard_mask()
{
	return keyboard_mask;
}

uint8_t radio86_8255_portb_r(running_device *device, uint32_t)
{
	return selected_rows(device->machine, lines);
}

uint8_t radio86_8255_portc_r(running_device *device, uint32_t)
{
	// The modifier row is read whatever the column mask holds, so these keys are visible without
	// any scan.
	uint8_t data = uint8_t(input_port_read_by_tag(device->machine, "LINE8"));
	// The XOR flips the bit instead of forcing a level, so the outcome depends on what LINE8
	// returned there. With a tape bit of 0x80 it inverts the bit that Rus/Lat also uses.
	if (tape_low(device->machine))
		data ^= tape_value;
	return data;
}

uint8_t ms7007_8255_portc_r(running_device *device, uint32_t)
{
	uint8_t data = uint8_t(input_port_read_by_tag(device->machine, "LINE8"));
	// The extra keys share bits 5-7 with the modifiers, and a 0 from either side wins: with column
	// 0 selected, F6 and SS both clear 0x20.
	data &= selected_rows(device->machine, clines);
	// Has to come before the tape step, because masking afterwards would remove a tape bit of
	// 0x10. With no key held this leaves 0xe0, and a low tape level turns it into 0xf0.
	data &= 0xe0;
	if (tape_low(device->machine))
		data ^= tape_value;
	return data;
}

void radio86_8255_porta_w(running_device *, uint32_t, uint8_t data)
{
	// Inverted so that selected_rows can test for set bits: 0xfe selects column 0, 0x00 selects
	// all eight and 0xff none.
	keyboard_mask = uint8_t(~data);
}

void radio86_8255_portc_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *cassette = machine_find_device(device->machine, "cassette");
	// The mask strips the other state flags before the comparison. Outside record mode the write
	// is dropped, so programs that toggle port C do not drive the tape. While recording, bit 0
	// becomes a level of +1.0 or -1.0.
	if (cassette != nullptr && (cassette_get_state(cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_output(cassette, (data & 0x01) ? 1.0 : -1.0);
}

// The order is read A, B, C, then write A, B, C. Port A has no read handler and port B no write
// handler.
const i8255a_interface radio86_keyboard_ppi_interface = {
	DEVCB_NULL, DEVCB_HANDLER(radio86_8255_portb_r), DEVCB_HANDLER(radio86_8255_portc_r),
	DEVCB_HANDLER(radio86_8255_porta_w), DEVCB_NULL, DEVCB_HANDLER(radio86_8255_portc_w)
};

// Differs from the interface above in the port C read alone, which merges in the CLINE columns.
// Both use the same column mask, so one port A write selects LINEn and CLINEn together.
const i8255a_interface ms7007_keyboard_ppi_interface = {
	DEVCB_NULL, DEVCB_HANDLER(radio86_8255_portb_r), DEVCB_HANDLER(ms7007_8255_portc_r),
	DEVCB_HANDLER(radio86_8255_porta_w), DEVCB_NULL, DEVCB_HANDLER(radio86_8255_portc_w)
};

/* ----- the key matrices ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(radio86)
	PORT_START("LINE0")
	KEY(0x01, "Home", HOME) KEY(0x02, "Clear", PGUP) KEY(0x04, "AR2", ESC) KEY(0x08, "F1", F1)
	KEY(0x10, "F2", F2) KEY(0x20, "F3", F3) KEY(0x40, "F4", F4) KEY(0x80, "F5", F5)
	PORT_START("LINE1")
	KEY(0x01, "Tab", TAB) KEY(0x02, "PS", END) KEY(0x04, "Enter", ENTER) KEY(0x08, "BS", BACKSPACE)
	KEY(0x10, "Left", LEFT) KEY(0x20, "Up", UP) KEY(0x40, "Right", RIGHT) KEY(0x80, "Down", DOWN)
	PORT_START("LINE2")
	KEY(0x01, "0", 0) KEY(0x02, "1", 1) KEY(0x04, "2", 2) KEY(0x08, "3", 3)
	KEY(0x10, "4", 4) KEY(0x20, "5", 5) KEY(0x40, "6", 6) KEY(0x80, "7", 7)
	PORT_START("LINE3")
	KEY(0x01, "8", 8) KEY(0x02, "9", 9) KEY(0x04, ":", QUOTE) KEY(0x08, ";", COLON)
	KEY(0x10, ",", COMMA) KEY(0x20, "-", MINUS) KEY(0x40, ".", STOP) KEY(0x80, "/", SLASH)
	PORT_START("LINE4")
	KEY(0x01, "@", TILDE) KEY(0x02, "A", A) KEY(0x04, "B", B) KEY(0x08, "C", C)
	KEY(0x10, "D", D) KEY(0x20, "E", E) KEY(0x40, "F", F) KEY(0x80, "G", G)
	PORT_START("LINE5")
	KEY(0x01, "H", H) KEY(0x02, "I", I) KEY(0x04, "J", J) KEY(0x08, "K", K)
	KEY(0x10, "L", L) KEY(0x20, "M", M) KEY(0x40, "N", N) KEY(0x80, "O", O)
	PORT_START("LINE6")
	KEY(0x01, "P", P) KEY(0x02, "Q", Q) KEY(0x04, "R", R) KEY(0x08, "S", S)
	KEY(0x10, "T", T) KEY(0x20, "U", U) KEY(0x40, "V", V) KEY(0x80, "W", W)
	PORT_START("LINE7")
	KEY(0x01, "X", X) KEY(0x02, "Y", Y) KEY(0x04, "Z", Z) KEY(0x08, "[", OPENBRACE)
	KEY(0x10, "\\", BACKSLASH) KEY(0x20, "]", CLOSEBRACE) KEY(0x40, "^", EQUALS) KEY(0x80, "Space", SPACE)
	PORT_START("LINE8")
	KEY(0x20, "SS", LSHIFT) KEY(0x40, "US", LCONTROL) KEY(0x80, "Rus/Lat", LALT)
INPUT_PORTS_END

INPUT_PORTS_START(ms7007)
	PORT_START("LINE0")
	KEY(0x01, "1", 1) KEY(0x02, "Q", Q) KEY(0x04, "A", A) KEY(0x08, "Z", Z)
	KEY(0x10, "2", 2) KEY(0x20, "W", W) KEY(0x40, "S", S) KEY(0x80, "X", X)
	PORT_START("LINE1")
	KEY(0x01, "3", 3) KEY(0x02, "E", E) KEY(0x04, "D", D) KEY(0x08, "C", C)
	KEY(0x10, "4", 4) KEY(0x20, "R", R) KEY(0x40, "F", F) KEY(0x80, "V", V)
	PORT_START("LINE2")
	KEY(0x01, "5", 5) KEY(0x02, "T", T) KEY(0x04, "G", G) KEY(0x08, "B", B)
	KEY(0x10, "6", 6) KEY(0x20, "Y", Y) KEY(0x40, "H", H) KEY(0x80, "N", N)
	PORT_START("LINE3")
	KEY(0x01, "7", 7) KEY(0x02, "U", U) KEY(0x04, "J", J) KEY(0x08, "M", M)
	KEY(0x10, "8", 8) KEY(0x20, "I", I) KEY(0x40, "K", K) KEY(0x80, ",", COMMA)
	PORT_START("LINE4")
	KEY(0x01, "9", 9) KEY(0x02, "O", O) KEY(0x04, "L", L) KEY(0x08, ".", STOP)
	KEY(0x10, "0", 0) KEY(0x20, "P", P) KEY(0x40, ";", COLON) KEY(0x80, "/", SLASH)
	PORT_START("LINE5")
	KEY(0x01, "-", MINUS) KEY(0x02, "[", OPENBRACE) KEY(0x04, ":", QUOTE) KEY(0x08, "Space", SPACE)
	KEY(0x10, "=", EQUALS) KEY(0x20, "]", CLOSEBRACE) KEY(0x40, "\\", BACKSLASH) KEY(0x80, "@", TILDE)
	PORT_START("LINE6")
	KEY(0x01, "F1", F1) KEY(0x02, "F2", F2) KEY(0x04, "F3", F3) KEY(0x08, "F4", F4)
	KEY(0x10, "F5", F5) KEY(0x20, "Tab", TAB) KEY(0x40, "Enter", ENTER) KEY(0x80, "BS", BACKSPACE)
	PORT_START("LINE7")
	KEY(0x01, "Left", LEFT) KEY(0x02, "Up", UP) KEY(0x04, "Right", RIGHT) KEY(0x08, "Down", DOWN)
	KEY(0x10, "Home", HOME) KEY(0x20, "Clear", PGUP) KEY(0x40, "AR2", ESC) KEY(0x80, "PS", END)
	PORT_START("CLINE0")
	KEY(0x20, "F6", F6) KEY(0x40, "F7", F7) KEY(0x80, "F8", F8)
	PORT_START("CLINE1")
	KEY(0x20, "F9", F9) KEY(0x40, "F10", F10) KEY(0x80, "Ins", INSERT)
	PORT_START("CLINE2")
	KEY(0x20, "Del", DEL) KEY(0x40, "PgDn", PGDN) KEY(0x80, "Keypad 0", 0_PAD)
	PORT_START("CLINE3")
	KEY(0x20, "Keypad 1", 1_PAD) KEY(0x40, "Keypad 2", 2_PAD) KEY(0x80, "Keypad 3", 3_PAD)
	PORT_START("CLINE4")
	KEY(0x20, "Keypad 4", 4_PAD) KEY(0x40, "Keypad 5", 5_PAD) KEY(0x80, "Keypad 6", 6_PAD)
	PORT_START("CLINE5")
	KEY(0x20, "Keypad 7", 7_PAD) KEY(0x40, "Keypad 8", 8_PAD) KEY(0x80, "Keypad 9", 9_PAD)
	PORT_START("CLINE6")
	KEY(0x20, "Keypad .", DEL_PAD) KEY(0x40, "Keypad Enter", ENTER_PAD) KEY(0x80, "Keypad +", PLUS_PAD)
	PORT_START("CLINE7")
	KEY(0x20, "Keypad -", MINUS_PAD) KEY(0x40, "Keypad *", ASTERISK) KEY(0x80, "Keypad /", SLASH_PAD)
	PORT_START("LINE8")
	KEY(0x20, "SS", LSHIFT) KEY(0x40, "US", LCONTROL) KEY(0x80, "Rus/Lat", LALT)
INPUT_PORTS_END
// clang-format on

#undef KEY
