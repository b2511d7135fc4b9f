// amstrad.cpp - the Amstrad CPC464, CPC664, CPC6128 (and its French and
// Swedish/Finnish variants), the KC Compact, the Aleste 520EX, the CPC464+,
// CPC6128+ and the GX4000: address maps, input ports, machine
// configurations, ROM sets and the system records. The glue is
// machine/amstrad.cpp, the screen video/amstrad.cpp.
#include "drux/drivers/amstrad.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/msx_dsk.h"
#include "drux/formats/tzx_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "drux/softlist.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc146818.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(amstrad_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank9")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank10")
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank11")
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank12")
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank5") AM_WRITE_BANK("bank13")
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank6") AM_WRITE_BANK("bank14")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank7") AM_WRITE_BANK("bank15")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank8") AM_WRITE_BANK("bank16")
ADDRESS_MAP_END

static ADDRESS_MAP_START(amstrad_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(amstrad_cpc_io_r, amstrad_cpc_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

void amstrad_monitor_changed(running_machine *machine)
{
	// Bit 0 is the one defined bit of this port: 1 is the GT64 setting and 0 the CTM640. The
	// colour branch calls the same function that the CPC configuration names as its palette init,
	// so switching back to colour runs the start-up palette code again. Both calls pass a null
	// second argument, as no colour PROM is involved in this choice.
	if (input_port_read(machine, "green_display") & 1)
		amstrad_cpc_green_palette_init(machine, nullptr);
	else
		amstrad_cpc_palette_init(machine, nullptr);
}

// Hooked to the "Monitor" setting through PORT_CHANGED. The user parameter and the old and new
// values are left unnamed because the choice is read again from the port by
// amstrad_monitor_changed, which keeps the test for green or colour in one place and lets other
// code call it without a field.
static void monitor_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	// The callback receives no machine pointer, so the machine is reached through the port that
	// owns the changed field.
	amstrad_monitor_changed(field->port->machine);
}

// The argument is pasted onto ITEM_ID_, so KEY(9_PAD) becomes ITEM_ID_9_PAD; a name that starts
// with a digit works because only the joined result has to be an identifier. When the item comes
// through CPCKEY or CPCPLAIN it is macro-expanded first, so a macro that shares an item's name
// would change the pasted name. Shift uses KEY twice, so either host shift key works it.
#define KEY(item)               PORT_CODE(KEYCODE(ITEM_ID_##item))
// The mask is also the default value, so a released key reads 1 and a pressed key reads 0. With
// nothing held, row 2 reads 0xff; holding its 0x04 key gives 0xfb. The Multiface stop button is
// the exception: its default is 0x00, so it reads 1 while pressed. The name is UTF-8 text, which
// is why arrows and accented letters are written as byte escapes.
#define CPCKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) KEY(item)
// A key with no name of its own: the menu shows the characters it types.
#define CPCPLAIN(mask, item)    PORT_BIT(mask, mask, KEYBOARD) KEY(item)
// For keys that type no character, or that must stay distinct from a key that does: the keypad
// Enter gets a code made from its own host key, while the main Enter types 13. Give it the same
// item as the CPCKEY on that line, as all uses here do, otherwise typed input and the physical key
// would no longer agree.
#define CPCPRIV(item)           PORT_CHAR(UCHAR_KEY(item))
// Takes a bare capital letter, turns it into a string and reads its first character. The first
// PORT_CHAR is the unshifted one: P is 0x50, so adding 0x20 gives 0x70, a small p, and the second
// is the capital. It suits letters only, since a digit 1 (0x31) would come out as 0x51, a Q. It
// also assumes that host key and typed letter match, so the AZERTY keys that differ, such as W
// typing z, are spelled out with CPCPLAIN.
#define CPCLETTER(mask, ch)     CPCPLAIN(mask, ch) PORT_CHAR(#ch[0] + 0x20) PORT_CHAR(#ch[0])
// An unused bit defaults to 1, the same level as a released key, so it cannot look like a key held
// down. Under PORT_MODIFY it also takes away an inherited key: the KC Compact drops the keypad 9
// and 6 bits of row 0 this way. With mask 0xff it fills a whole row that has no keys, as on the
// GX4000.
#define CPCUNUSED(mask)         PORT_BIT(mask, mask, UNUSED)
// Joystick directions live in the key matrix and use the same polarity as keys, 0 when pushed.
// Player 1 sits in row 9, whose bit 0x80 is still the Del key on the keyboard machines. The GX4000
// puts player 2 in row 6, on the bits that are 6, 5, R, T, G and F in the CPC464 layout.
#define CPCJOY(mask, type, player) PORT_BIT(mask, mask, type) PORT_8WAY PORT_PLAYER(player)

// clang-format off
#define CPC_COMMON_PORTS(stop_key) \
	PORT_START("solder_links") \
	PORT_DIPNAME(0x07, 0x07, "Manufacturer Name") PORT_DIPLOCATION("LK:3,2,1") \
	PORT_DIPSETTING(0x00, "Isp") \
	PORT_DIPSETTING(0x01, "Triumph") \
	PORT_DIPSETTING(0x02, "Saisho") \
	PORT_DIPSETTING(0x03, "Solavox") \
	PORT_DIPSETTING(0x04, "Awa") \
	PORT_DIPSETTING(0x05, "Schneider") \
	PORT_DIPSETTING(0x06, "Orion") \
	PORT_DIPSETTING(0x07, "Amstrad") \
	PORT_DIPNAME(0x10, 0x10, "TV Refresh Rate") PORT_DIPLOCATION("LK:4") \
	PORT_DIPSETTING(0x00, "60 Hz") \
	PORT_DIPSETTING(0x10, "50 Hz") \
	PORT_START("multiface") \
	PORT_CONFNAME(0x01, 0x00, "Multiface Two") \
	PORT_CONFSETTING(0x00, DEF_STR(Off)) \
	PORT_CONFSETTING(0x01, DEF_STR(On)) \
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_NAME("Multiface Two's Stop Button") KEY(stop_key) \
	PORT_START("green_display") \
	PORT_CONFNAME(0x01, 0x00, "Monitor") PORT_CHANGED(monitor_changed, nullptr) \
	PORT_CONFSETTING(0x00, "CTM640 Colour Monitor") \
	PORT_CONFSETTING(0x01, "GT64 Green Monitor")

// The base layout: ten rows of eight bits, one port per row, followed by the shared links,
// Multiface and monitor ports. The 6128, KC Compact, Aleste and Plus sets include it, the French
// and Swedish ones by way of the 6128, and PORT_MODIFY then replaces just the bits it lists, so a
// change here reaches all of them. The GX4000 set stands alone but declares the same row tags,
// even for empty rows. The Aleste moves the stop button from F1 to F6 because F1 is a key in its
// extra row 10.
INPUT_PORTS_START(cpc464)
	PORT_START("keyboard_row_0")
	CPCKEY(0x01, "\xe2\x86\x91", UP) CPCPRIV(UP)
	CPCKEY(0x02, "\xe2\x86\x92", RIGHT) CPCPRIV(RIGHT)
	CPCKEY(0x04, "\xe2\x86\x93", DOWN) CPCPRIV(DOWN)
	CPCKEY(0x08, "Keypad 9", 9_PAD) CPCPRIV(9_PAD)
	CPCKEY(0x10, "Keypad 6", 6_PAD) CPCPRIV(6_PAD)
	CPCKEY(0x20, "Keypad 3", 3_PAD) CPCPRIV(3_PAD)
	CPCKEY(0x40, "Keypad Enter", ENTER_PAD) CPCPRIV(ENTER_PAD)
	CPCKEY(0x80, "Keypad .", DEL_PAD) CPCPRIV(DEL_PAD)

	PORT_START("keyboard_row_1")
	CPCKEY(0x01, "\xe2\x86\x90", LEFT) CPCPRIV(LEFT)
	CPCKEY(0x02, "Copy", END) CPCPRIV(END)
	CPCKEY(0x04, "Keypad 7", 7_PAD) CPCPRIV(7_PAD)
	CPCKEY(0x08, "Keypad 8", 8_PAD) CPCPRIV(8_PAD)
	CPCKEY(0x10, "Keypad 5", 5_PAD) CPCPRIV(5_PAD)
	CPCKEY(0x20, "Keypad 1", 1_PAD) CPCPRIV(1_PAD)
	CPCKEY(0x40, "Keypad 2", 2_PAD) CPCPRIV(2_PAD)
	CPCKEY(0x80, "Keypad 0", 0_PAD) CPCPRIV(0_PAD)

	PORT_START("keyboard_row_2")
	CPCKEY(0x01, "Clr", BACKSPACE) CPCPRIV(BACKSPACE)
	CPCKEY(0x02, "[", CLOSEBRACE) PORT_CHAR('[') PORT_CHAR('{')
	CPCKEY(0x04, "Enter", ENTER) PORT_CHAR(13)
	CPCKEY(0x08, "]", BACKSLASH) PORT_CHAR(']') PORT_CHAR('}')
	CPCKEY(0x10, "Keypad 4", 4_PAD) CPCPRIV(4_PAD)
	PORT_BIT(0x20, 0x20, KEYBOARD) PORT_NAME("Shift") KEY(LSHIFT) KEY(RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	CPCKEY(0x40, "\\", RCONTROL) PORT_CHAR('\\') PORT_CHAR('`')
	CPCKEY(0x80, "Ctrl", RALT) PORT_CHAR(UCHAR_SHIFT_2)

	PORT_START("keyboard_row_3")
	CPCKEY(0x01, "\xe2\x86\x91 \xc2\xa3", EQUALS) PORT_CHAR('^') PORT_CHAR(0xa3)
	CPCPLAIN(0x02, MINUS) PORT_CHAR('-') PORT_CHAR('=')
	CPCKEY(0x04, "@ \xc2\xa6", OPENBRACE) PORT_CHAR('@') PORT_CHAR('|')
	CPCLETTER(0x08, P)
	CPCPLAIN(0x10, QUOTE) PORT_CHAR(';') PORT_CHAR('+')
	CPCPLAIN(0x20, COLON) PORT_CHAR(':') PORT_CHAR('*')
	CPCPLAIN(0x40, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	CPCPLAIN(0x80, STOP) PORT_CHAR('.') PORT_CHAR('>')

	PORT_START("keyboard_row_4")
	CPCPLAIN(0x01, 0) PORT_CHAR('0') PORT_CHAR('_')
	CPCPLAIN(0x02, 9) PORT_CHAR('9') PORT_CHAR(')')
	CPCLETTER(0x04, O)
	CPCLETTER(0x08, I)
	CPCLETTER(0x10, L)
	CPCLETTER(0x20, K)
	CPCLETTER(0x40, M)
	CPCPLAIN(0x80, COMMA) PORT_CHAR(',') PORT_CHAR('<')

	PORT_START("keyboard_row_5")
	CPCPLAIN(0x01, 8) PORT_CHAR('8') PORT_CHAR('(')
	CPCPLAIN(0x02, 7) PORT_CHAR('7') PORT_CHAR('\'')
	CPCLETTER(0x04, U)
	CPCLETTER(0x08, Y)
	CPCLETTER(0x10, H)
	CPCLETTER(0x20, J)
	CPCLETTER(0x40, N)
	CPCKEY(0x80, "Space", SPACE) PORT_CHAR(' ')

	PORT_START("keyboard_row_6")
	CPCPLAIN(0x01, 6) PORT_CHAR('6') PORT_CHAR('&')
	CPCPLAIN(0x02, 5) PORT_CHAR('5') PORT_CHAR('%')
	CPCLETTER(0x04, R)
	CPCLETTER(0x08, T)
	CPCLETTER(0x10, G)
	CPCLETTER(0x20, F)
	CPCLETTER(0x40, B)
	CPCLETTER(0x80, V)

	PORT_START("keyboard_row_7")
	CPCPLAIN(0x01, 4) PORT_CHAR('4') PORT_CHAR('$')
	CPCPLAIN(0x02, 3) PORT_CHAR('3') PORT_CHAR('#')
	CPCLETTER(0x04, E)
	CPCLETTER(0x08, W)
	CPCLETTER(0x10, S)
	CPCLETTER(0x20, D)
	CPCLETTER(0x40, C)
	CPCLETTER(0x80, X)

	PORT_START("keyboard_row_8")
	CPCPLAIN(0x01, 1) PORT_CHAR('1') PORT_CHAR('!')
	CPCPLAIN(0x02, 2) PORT_CHAR('2') PORT_CHAR('"') PORT_CHAR('~')
	CPCKEY(0x04, "Esc", TILDE) PORT_CHAR(27)
	CPCLETTER(0x08, Q)
	CPCKEY(0x10, "Tab", TAB) PORT_CHAR('\t')
	CPCLETTER(0x20, A)
	CPCKEY(0x40, "Caps Lock", CAPSLOCK) PORT_TOGGLE CPCPRIV(CAPSLOCK)
	CPCLETTER(0x80, Z)

	PORT_START("keyboard_row_9")
	CPCJOY(0x01, JOYSTICK_UP, 1)
	CPCJOY(0x02, JOYSTICK_DOWN, 1)
	CPCJOY(0x04, JOYSTICK_LEFT, 1)
	CPCJOY(0x08, JOYSTICK_RIGHT, 1)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(1)
	CPCUNUSED(0x40)
	CPCKEY(0x80, "Del", INSERT) PORT_CHAR(8)

	CPC_COMMON_PORTS(F1)
INPUT_PORTS_END

INPUT_PORTS_START(cpc6128)
	PORT_INCLUDE(cpc464)
	PORT_MODIFY("keyboard_row_0")
	CPCKEY(0x08, "f9", 9_PAD) CPCPRIV(9_PAD)
	CPCKEY(0x10, "f6", 6_PAD) CPCPRIV(6_PAD)
	CPCKEY(0x20, "f3", 3_PAD) CPCPRIV(3_PAD)
	CPCKEY(0x40, "Enter", RALT) CPCPRIV(RALT)
	CPCKEY(0x80, ".", DEL_PAD) CPCPRIV(DEL_PAD)
	PORT_MODIFY("keyboard_row_1")
	CPCKEY(0x02, "Copy", LALT) CPCPRIV(LALT)
	CPCKEY(0x04, "f7", 7_PAD) CPCPRIV(7_PAD)
	CPCKEY(0x08, "f8", 8_PAD) CPCPRIV(8_PAD)
	CPCKEY(0x10, "f5", 5_PAD) CPCPRIV(5_PAD)
	CPCKEY(0x20, "f1", 1_PAD) CPCPRIV(1_PAD)
	CPCKEY(0x40, "f2", 2_PAD) CPCPRIV(2_PAD)
	CPCKEY(0x80, "f0", 0_PAD) CPCPRIV(0_PAD)
	PORT_MODIFY("keyboard_row_2")
	CPCPLAIN(0x02, CLOSEBRACE) PORT_CHAR('[') PORT_CHAR('{')
	CPCKEY(0x04, "Return", ENTER) PORT_CHAR(13)
	CPCPLAIN(0x08, BACKSLASH) PORT_CHAR(']') PORT_CHAR('}')
	CPCKEY(0x10, "f4", 4_PAD) CPCPRIV(4_PAD)
	CPCPLAIN(0x40, RCONTROL) PORT_CHAR('\\') PORT_CHAR('`')
	CPCKEY(0x80, "Control", LCONTROL) PORT_CHAR(UCHAR_SHIFT_2)
INPUT_PORTS_END

INPUT_PORTS_START(cpc6128f)
	PORT_INCLUDE(cpc6128)
	PORT_MODIFY("keyboard_row_3")
	CPCPLAIN(0x01, EQUALS) PORT_CHAR('-') PORT_CHAR('_')
	CPCPLAIN(0x02, MINUS) PORT_CHAR(')') PORT_CHAR('[')
	CPCKEY(0x04, "^   \xc2\xa6", OPENBRACE) PORT_CHAR('^') PORT_CHAR('|')
	CPCKEY(0x10, "\xc3\xb9   %", QUOTE) PORT_CHAR(0xf9) PORT_CHAR('%')
	CPCPLAIN(0x20, COLON) PORT_CHAR('m') PORT_CHAR('M')
	CPCPLAIN(0x40, SLASH) PORT_CHAR('=') PORT_CHAR('+')
	CPCPLAIN(0x80, STOP) PORT_CHAR(':') PORT_CHAR('/')
	PORT_MODIFY("keyboard_row_4")
	CPCKEY(0x01, "\xc3\xa0   0", 0) PORT_CHAR(0xe0) PORT_CHAR('0')
	CPCKEY(0x02, "\xc3\xa7   9", 9) PORT_CHAR(0xe7) PORT_CHAR('9')
	CPCPLAIN(0x40, M) PORT_CHAR(',') PORT_CHAR('?')
	CPCPLAIN(0x80, COMMA) PORT_CHAR(';') PORT_CHAR('.')
	PORT_MODIFY("keyboard_row_5")
	CPCPLAIN(0x01, 8) PORT_CHAR('!') PORT_CHAR('8')
	CPCKEY(0x02, "\xc3\xa9   7", 7) PORT_CHAR(0xe8) PORT_CHAR('7')
	PORT_MODIFY("keyboard_row_6")
	CPCPLAIN(0x01, 6) PORT_CHAR(']') PORT_CHAR('6')
	CPCPLAIN(0x02, 5) PORT_CHAR('(') PORT_CHAR('5')
	PORT_MODIFY("keyboard_row_7")
	CPCPLAIN(0x01, 4) PORT_CHAR('\'') PORT_CHAR('4')
	CPCPLAIN(0x02, 3) PORT_CHAR('"') PORT_CHAR('3')
	CPCPLAIN(0x08, W) PORT_CHAR('z') PORT_CHAR('Z')
	PORT_MODIFY("keyboard_row_8")
	CPCPLAIN(0x01, 1) PORT_CHAR('&') PORT_CHAR('1')
	CPCKEY(0x02, "\xc3\xa9   2   ~", 2) PORT_CHAR(0xe9) PORT_CHAR('2') PORT_CHAR('~')
	CPCPLAIN(0x08, Q) PORT_CHAR('a') PORT_CHAR('A')
	CPCPLAIN(0x20, A) PORT_CHAR('q') PORT_CHAR('Q')
	CPCPLAIN(0x80, Z) PORT_CHAR('w') PORT_CHAR('W')
INPUT_PORTS_END

INPUT_PORTS_START(cpc6128s)
	PORT_INCLUDE(cpc6128)
	PORT_MODIFY("keyboard_row_2")
	CPCKEY(0x02, "\xc3\x9c", CLOSEBRACE) PORT_CHAR(0xdc)
	CPCKEY(0x08, "\xc3\x89", BACKSLASH) PORT_CHAR(0xc9)
	CPCPLAIN(0x40, RCONTROL) PORT_CHAR('/') PORT_CHAR('?')
	PORT_MODIFY("keyboard_row_3")
	CPCPLAIN(0x01, EQUALS) PORT_CHAR('+') PORT_CHAR('*')
	CPCPLAIN(0x02, MINUS) PORT_CHAR('-') PORT_CHAR('=')
	CPCKEY(0x04, "\xc3\x85", OPENBRACE) PORT_CHAR(0xc5)
	CPCKEY(0x10, "\xc3\x84", QUOTE) PORT_CHAR(0xc4)
	CPCKEY(0x20, "\xc3\x96", COLON) PORT_CHAR(0xd6)
	CPCPLAIN(0x40, SLASH) PORT_CHAR('<') PORT_CHAR('>')
	CPCPLAIN(0x80, STOP) PORT_CHAR('.') PORT_CHAR(':')
	PORT_MODIFY("keyboard_row_4")
	CPCPLAIN(0x80, COMMA) PORT_CHAR(',') PORT_CHAR(';')
INPUT_PORTS_END

INPUT_PORTS_START(kccomp)
	PORT_INCLUDE(cpc464)
	PORT_MODIFY("keyboard_row_0")
	CPCUNUSED(0x08)
	CPCUNUSED(0x10)
	CPCKEY(0x20, "f3", 3_PAD) CPCPRIV(3_PAD)
	CPCKEY(0x40, "Enter", LCONTROL) CPCPRIV(LCONTROL)
	CPCKEY(0x80, ".", DEL_PAD) CPCPRIV(DEL_PAD)
	PORT_MODIFY("keyboard_row_1")
	CPCKEY(0x02, "Copy", RALT) CPCPRIV(RALT)
	CPCUNUSED(0x04)
	CPCUNUSED(0x08)
	CPCUNUSED(0x10)
	CPCKEY(0x20, "f1", 1_PAD) CPCPRIV(1_PAD)
	CPCKEY(0x40, "f2", 2_PAD) CPCPRIV(2_PAD)
	CPCKEY(0x80, "f0", 0_PAD) CPCPRIV(0_PAD)
	PORT_MODIFY("keyboard_row_2")
	CPCPLAIN(0x02, CLOSEBRACE) PORT_CHAR('[') PORT_CHAR('{')
	CPCKEY(0x04, "Return", ENTER) PORT_CHAR(13)
	CPCPLAIN(0x08, BACKSLASH) PORT_CHAR(']') PORT_CHAR('}')
	CPCKEY(0x10, "f4", 4_PAD) CPCPRIV(4_PAD)
	CPCPLAIN(0x40, RCONTROL) PORT_CHAR('\\') PORT_CHAR('`')
	CPCKEY(0x80, "Control", LALT) PORT_CHAR(UCHAR_SHIFT_2)
INPUT_PORTS_END

#define ALESTE_KEYS \
	PORT_MODIFY("keyboard_row_9") \
	CPCKEY(0x40, "R  L", PGUP) CPCPRIV(PGUP) \
	PORT_START("keyboard_row_10") \
	CPCKEY(0x01, "F1  F6", F1) CPCPRIV(F1) \
	CPCKEY(0x02, "F2  F7", F2) CPCPRIV(F2) \
	CPCKEY(0x04, "F3  F8", F3) CPCPRIV(F3) \
	CPCKEY(0x08, "F4  F9", F4) CPCPRIV(F4) \
	CPCKEY(0x10, "F5  F10", F5) CPCPRIV(F5) \
	CPCKEY(0x20, "HELP", PGDN) CPCPRIV(PGDN) \
	CPCKEY(0x40, "INS", DEL) CPCPRIV(DEL) \
	CPCKEY(0x80, "Funny looking Russian symbol", END) CPCPRIV(END)

INPUT_PORTS_START(aleste)
	PORT_INCLUDE(cpc464)
	ALESTE_KEYS
	PORT_MODIFY("multiface")
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_NAME("Multiface Two's Stop Button") KEY(F6)
INPUT_PORTS_END

#define PLUS_ANALOG(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0x3f, 0, type) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(player)

#define PLUS_ANALOGS \
	PLUS_ANALOG("analog1", TRACKBALL_X, 1) \
	PLUS_ANALOG("analog2", TRACKBALL_Y, 1) \
	PLUS_ANALOG("analog3", TRACKBALL_X, 2) \
	PLUS_ANALOG("analog4", TRACKBALL_Y, 2) \
	PLUS_ANALOG("analog5", TRACKBALL_X, 3) \
	PLUS_ANALOG("analog6", TRACKBALL_Y, 3) \
	PLUS_ANALOG("analog7", TRACKBALL_X, 4) \
	PLUS_ANALOG("analog8", TRACKBALL_Y, 4)

INPUT_PORTS_START(plus)
	PORT_INCLUDE(cpc464)
	PLUS_ANALOGS
INPUT_PORTS_END

#define GX_JOY(tag, player) \
	PORT_START(tag) \
	CPCJOY(0x01, JOYSTICK_UP, player) \
	CPCJOY(0x02, JOYSTICK_DOWN, player) \
	CPCJOY(0x04, JOYSTICK_LEFT, player) \
	CPCJOY(0x08, JOYSTICK_RIGHT, player) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(player) \
	CPCUNUSED(0x40) \
	CPCUNUSED(0x80)

#define GX_EMPTY(tag) PORT_START(tag) CPCUNUSED(0xff)

INPUT_PORTS_START(gx4000)
	GX_EMPTY("keyboard_row_0")
	GX_EMPTY("keyboard_row_1")
	GX_EMPTY("keyboard_row_2")
	GX_EMPTY("keyboard_row_3")
	GX_EMPTY("keyboard_row_4")
	GX_EMPTY("keyboard_row_5")
	GX_JOY("keyboard_row_6", 2)
	GX_EMPTY("keyboard_row_7")
	GX_EMPTY("keyboard_row_8")
	GX_JOY("keyboard_row_9", 1)
	CPC_COMMON_PORTS(F1)
	PLUS_ANALOGS
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef CPCKEY
#undef CPCPLAIN
#undef CPCPRIV
#undef CPCLETTER
#undef CPCUNUSED
#undef CPCJOY
#undef CPC_COMMON_PORTS
#undef ALESTE_KEYS
#undef PLUS_ANALOG
#undef PLUS_ANALOGS
#undef GX_JOY
#undef GX_EMPTY

/* ----- machine configurations ----- */

static const i8255a_interface amstrad_ppi_interface =
{
	DEVCB_HANDLER(amstrad_ppi_port_a_r),
	DEVCB_HANDLER(amstrad_ppi_port_b_r),
	DEVCB_NULL,
	DEVCB_HANDLER(amstrad_ppi_port_a_w),
	DEVCB_NULL,
	DEVCB_HANDLER(amstrad_ppi_port_c_w)
};

// The controller counts in characters of 16 pixels. At its 1 MHz clock a character lasts 1 us, so
// the 1024-pixel screen width is 64 characters or 64 us, and the 640 visible pixels are 40
// characters. Drawing happens through the row callback alone, with no begin or end hook; the
// display enable and cursor outputs are unconnected, while both sync outputs drive handlers.
static const mc6845_interface amstrad_mc6845_interface =
{
	"screen", 16, nullptr, amstrad_cpc_update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(amstrad_cpc_hsync_changed), DEVCB_LINE(amstrad_vsync_changed), nullptr
};

// Differs from the CPC interface in the row callback and the hsync handler; the vsync handler is
// shared, so a change to it affects both families. The Plus configuration swaps this in with
// DEVICE_MODIFY and keeps the inherited device and clock, whereas the GX4000 adds its own device,
// because the common core contains no mc6845.
static const mc6845_interface amstrad_plus_mc6845_interface =
{
	"screen", 16, nullptr, amstrad_plus_update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(amstrad_plus_hsync_changed), DEVCB_LINE(amstrad_vsync_changed), nullptr
};

// Both port reads go to one handler, and port writes are unconnected. The handler is bound through
// the main CPU's program space, because it is written as a memory handler and not as a device
// callback. The three 1000 values are the loads of the three sound channels. The same interface
// serves the AY8912 and the Aleste's AY8910.
static const ay8910_interface amstrad_ay_interface =
{
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, amstrad_psg_port_a_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, amstrad_psg_port_a_r),
	DEVCB_NULL,
	DEVCB_NULL
};

// The "wave" sound device finds its tape by this tag, so it must stay equal to the tag in
// MCONFIG_CASSETTE_ADD. Renaming one without the other would leave the sound device without its
// cassette.
static const char amstrad_cassette_tag[] = "cassette";

// The deck starts stopped with its motor off and its speaker on, so a mounted tape stays still
// until the motor is enabled, and is audible once it plays. The null entry means no options for
// creating a tape. Or-ing the flags yields an integer, so the cast is needed to turn it back into
// a cassette_state.
static const cassette_config amstrad_cassette_config =
{
	cdt_cassette_formats,
	nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

// Neither the interrupt nor the data request output is connected, so software on these machines
// has to poll the controller's status. The ready pin is wired. Two of the four possible drives
// exist, and their tags must match the floppy devices added in the machine configuration.
static const upd765_interface amstrad_upd765_interface =
{
	DEVCB_NULL, nullptr, nullptr, UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr }
};

// Same wiring as the CPC's, except that the controller's interrupt output is delivered to
// amstrad_fdc_interrupt. The Aleste configuration removes the inherited "upd765" and adds it again
// under the same tag with this interface.
static const upd765_interface aleste_upd765_interface =
{
	DEVCB_LINE(amstrad_fdc_interrupt), nullptr, nullptr, UPD765_RDY_PIN_CONNECTED,
	{ "floppy0", "floppy1", nullptr, nullptr }
};

// Single-sided, 40-track drives, used for both "floppy0" and "floppy1". The five output lines are
// unconnected, and floppy_options_uncut decides which disk image formats can be mounted.
static const floppy_config amstrad_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD40, floppy_options_uncut, 0
};

// Double-sided with 80 tracks, so 160 track surfaces against the 40 of the CPC drive, and with the
// MSX image formats in place of the CPC list. It replaces the inherited configuration of both
// drives.
static const floppy_config aleste_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, msx_floppy_options, 0
};

// 19,968 us a frame; the vertical blank 7,168 us
#define AMSTRAD_FRAME_ATTOSECONDS (19968 * (ATTOSECONDS_PER_SECOND / 1000000))

// What all the machines share; the mc6845, palette, start and reset hooks, sound chip and RAM are
// left to each configuration. The times agree with the screen size: 312 lines of 64 us make 19,968
// us, about 50.08 frames a second, and 7,168 us is 112 lines, which leaves the 200 visible ones.
// ATTOSECONDS_PER_SECOND is divided before it is multiplied because 19968 times 10^18 would
// overflow 64 bits, while 19968 times 10^12 fits.
#define AMSTRAD_CORE \
	MCONFIG_DRIVER_DATA(amstrad_state::alloc) \
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, amstrad_mem) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, amstrad_io) \
	MCONFIG_QUANTUM_TIME(16666666666666LL) \
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0) \
	MCONFIG_DEVICE_CONFIG(amstrad_ppi_interface) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD(AMSTRAD_FRAME_ATTOSECONDS) \
	MCONFIG_SCREEN_VBLANK_TIME(7168 * (ATTOSECONDS_PER_SECOND / 1000000)) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(1024, 312) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199) \
	MCONFIG_VIDEO_ATTRIBUTES(0x80) \
	MCONFIG_VIDEO_START(amstrad_video_start) \
	MCONFIG_VIDEO_UPDATE(amstrad_video_update) \
	MCONFIG_VIDEO_EOF(amstrad_video_eof) \
	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)

// The chip type is a parameter because the Aleste removes the inherited "ay" and adds an AY8910
// under the same tag. The route needs the "mono" speaker, so this has to follow AMSTRAD_CORE or an
// include that contains it. Its gain of 0.25 is half that of the tape sound.
#define AMSTRAD_AY(type) \
	MCONFIG_SOUND_ADD("ay", type, 1000000) \
	MCONFIG_SOUND_CONFIG(amstrad_ay_interface) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

// Serves the CPC464, 664 and 6128 records directly, so all of them default to 128K, and is the
// base for the Plus, KC Compact and Aleste. Those include it first and then override: later
// settings win, and MODIFY or REMOVE needs a device that already exists. Where a tag is reused, as
// with the Aleste's "upd765" and floppies, the old device has to be removed before the new one is
// added. The GX4000 builds on AMSTRAD_CORE instead and so has no tape, disk, printer or snapshot
// device.
MCONFIG_START(amstrad_cpc_machine_config)
	AMSTRAD_CORE
	MCONFIG_MACHINE_START(amstrad_cpc_machine_start)
	MCONFIG_MACHINE_RESET(amstrad_cpc_machine_reset)
	MCONFIG_PALETTE_LENGTH(32)
	MCONFIG_PALETTE_INIT(amstrad_cpc_palette_init)
	MCONFIG_DEVICE_ADD("mc6845", MC6845, 1000000)
	MCONFIG_DEVICE_CONFIG(amstrad_mc6845_interface)

	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(amstrad_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	AMSTRAD_AY(SOUND_AY8912)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_SNAPSHOT_ADD("snapshot", amstrad_sna_load, "sna", 0)
	MCONFIG_CASSETTE_ADD("cassette", amstrad_cassette_config)
	MCONFIG_UPD765A_ADD("upd765", amstrad_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", amstrad_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", amstrad_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

#define PLUS_CART \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("cpr,bin") \
	MCONFIG_CARTSLOT_MANDATORY \
	MCONFIG_CARTSLOT_INTERFACE("gx4000_cart") \
	MCONFIG_CARTSLOT_LOAD(amstrad_plus_cart_load) \
	MCONFIG_SOFTWARE_LIST_ADD(0, "gx4000")

MCONFIG_START(amstrad_plus_machine_config)
	MCONFIG_INCLUDE(amstrad_cpc_machine_config)
	MCONFIG_MACHINE_START(amstrad_plus_machine_start)
	MCONFIG_MACHINE_RESET(amstrad_plus_machine_reset)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(amstrad_plus_palette_init)
	MCONFIG_DEVICE_MODIFY("mc6845")
	MCONFIG_DEVICE_CONFIG(amstrad_plus_mc6845_interface)
	PLUS_CART
MCONFIG_END

MCONFIG_START(gx4000_machine_config)
	AMSTRAD_CORE
	MCONFIG_MACHINE_START(gx4000_machine_start)
	MCONFIG_MACHINE_RESET(gx4000_machine_reset)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(amstrad_plus_palette_init)
	MCONFIG_DEVICE_ADD("mc6845", MC6845, 1000000)
	MCONFIG_DEVICE_CONFIG(amstrad_plus_mc6845_interface)
	AMSTRAD_AY(SOUND_AY8912)
	PLUS_CART
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(kccomp_machine_config)
	MCONFIG_INCLUDE(amstrad_cpc_machine_config)
	MCONFIG_MACHINE_START(kccomp_machine_start)
	MCONFIG_MACHINE_RESET(kccomp_machine_reset)
	MCONFIG_PALETTE_INIT(kccomp_palette_init)
MCONFIG_END

MCONFIG_START(aleste_machine_config)
	MCONFIG_INCLUDE(amstrad_cpc_machine_config)
	MCONFIG_MACHINE_START(aleste_machine_start)
	MCONFIG_MACHINE_RESET(aleste_machine_reset)
	MCONFIG_DEVICE_REMOVE("ay")
	AMSTRAD_AY(SOUND_AY8910)
	MCONFIG_PALETTE_LENGTH(96)
	MCONFIG_PALETTE_INIT(aleste_palette_init)
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)
	MCONFIG_DEVICE_REMOVE("upd765")
	MCONFIG_UPD765A_ADD("upd765", aleste_upd765_interface)
	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", aleste_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", aleste_floppy_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2M")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

#undef AMSTRAD_CORE
#undef AMSTRAD_AY
#undef PLUS_CART

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as such, so a
// file found under the name loads with a warning. AMSDOS is optional:
// without it upper ROM 7 is BASIC, as without the disc interface.
#define CPC_ROMS(size, os) \
	ROM_REGION(size, "maincpu", 0) \
	ROM_LOAD(os, 0x10000, 0x8000, NO_DUMP) \
	ROM_LOAD_OPTIONAL("cpcados.rom", 0x18000, 0x4000, NO_DUMP)

#define CPC6128_ROMS(os) \
	CPC_ROMS(0x20000, os) \
	ROM_LOAD_OPTIONAL("multface.rom", 0x1c000, 0x2000, NO_DUMP)

ROM_START(cpc464)
	CPC_ROMS(0x1c000, "cpc464.rom")
ROM_END

ROM_START(cpc664)
	CPC_ROMS(0x1c000, "cpc664.rom")
ROM_END

ROM_START(cpc6128)
	CPC6128_ROMS("cpc6128.rom")
ROM_END

ROM_START(cpc6128f)
	CPC6128_ROMS("cpc6128f.rom")
ROM_END

ROM_START(cpc6128s)
	CPC6128_ROMS("cpc6128s.rom")
ROM_END

#define PLUS_ROMS \
	ROM_REGION(0x80000, "maincpu", ROMREGION_ERASEFF) \
	ROM_REGION(0x4000, "user1", ROMREGION_ERASEFF)

ROM_START(cpc464p)
	PLUS_ROMS
ROM_END

ROM_START(cpc6128p)
	PLUS_ROMS
ROM_END

ROM_START(gx4000)
	PLUS_ROMS
ROM_END

ROM_START(kccomp)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("kccos.rom", 0x10000, 0x4000, NO_DUMP)
	ROM_LOAD("kccbas.rom", 0x14000, 0x4000, NO_DUMP)
	ROM_REGION(0x18800, "proms", 0)
	ROM_LOAD("farben.rom", 0x18000, 0x800, NO_DUMP)
ROM_END

ROM_START(al520ex)
	ROM_REGION(0x80000, "maincpu", 0)
	ROM_LOAD("al512.bin", 0x10000, 0x10000, NO_DUMP)
	ROM_REGION(0x20, "user2", 0)
	ROM_LOAD("af.bin", 0, 0x20, NO_DUMP)
	ROM_REGION(0x100, "user3", 0)
	ROM_LOAD("mapper.bin", 0, 0x100, NO_DUMP)
	ROM_REGION(0x800, "user4", 0)
	ROM_LOAD("rfcoldat.bin", 0, 0x800, NO_DUMP)
	ROM_REGION(0x800, "user5", 0)
	ROM_LOAD("rfvdkey.bin", 0, 0x800, NO_DUMP)
	ROM_REGION(0x100, "user6", 0)
	ROM_LOAD("romram.bin", 0, 0x100, NO_DUMP)
ROM_END

#undef CPC_ROMS
#undef CPC6128_ROMS
#undef PLUS_ROMS

/* ----- system drivers ----- */

void aleste_driver_init(running_machine *machine) { mc146818_init(machine, MC146818_IGNORE_CENTURY); }

// A literal path and not __FILE__, so the text stored in the records does not depend on the
// directory or path the compiler was given.
#define AMSTRAD_SOURCE "src/drux/drivers/amstrad.cpp"
// A const object at namespace scope has internal linkage in C++; the extern declaration ahead of
// the definition makes the record visible to other source files. The name does three jobs: it
// forms driver_ plus name, it is the short name string, and it selects the ROM set, so a ROM_START
// with the same name must exist. Ports are passed separately, which lets al520ex use the "aleste"
// set. The closing semicolon is part of the macro, so the uses have none.
#define AMSTRAD_DRIVER(name, parent, year, maker, description, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { AMSTRAD_SOURCE, parent, #name, description, year, maker, config, \
	                                    INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, flags };

// A parent of "0" marks a system that stands on its own; otherwise it is the short name of another
// record, here cpc464 for each clone. Several systems share one configuration and differ in ROM
// set and ports: the CPC664 runs with the 6128 keyboard. Only the Aleste has an init function,
// which sets up the mc146818 clock chip whose NVRAM handler its configuration installs, and only
// it carries a flag, for imperfect sound.
AMSTRAD_DRIVER(cpc464,   "0",      "1984", "Amstrad plc", "Amstrad CPC464", amstrad_cpc_machine_config, cpc464, nullptr, 0)
AMSTRAD_DRIVER(cpc664,   "cpc464", "1985", "Amstrad plc", "Amstrad CPC664", amstrad_cpc_machine_config, cpc6128, nullptr, 0)
AMSTRAD_DRIVER(cpc6128,  "cpc464", "1985", "Amstrad plc", "Amstrad CPC6128", amstrad_cpc_machine_config, cpc6128, nullptr, 0)
AMSTRAD_DRIVER(cpc6128f, "cpc464", "1985", "Amstrad plc", "Amstrad CPC6128 (France, AZERTY Keyboard)",
               amstrad_cpc_machine_config, cpc6128f, nullptr, 0)
AMSTRAD_DRIVER(cpc6128s, "cpc464", "1985", "Amstrad plc", "Amstrad CPC6128 (Sweden/Finland)",
               amstrad_cpc_machine_config, cpc6128s, nullptr, 0)
AMSTRAD_DRIVER(cpc464p,  "0",      "1990", "Amstrad plc", "Amstrad CPC464+", amstrad_plus_machine_config, plus, nullptr, 0)
AMSTRAD_DRIVER(cpc6128p, "0",      "1990", "Amstrad plc", "Amstrad CPC6128+", amstrad_plus_machine_config, plus, nullptr, 0)
AMSTRAD_DRIVER(gx4000,   "0",      "1990", "Amstrad plc", "Amstrad GX4000", gx4000_machine_config, gx4000, nullptr, 0)
AMSTRAD_DRIVER(kccomp,   "cpc464", "1989", "VEB Mikroelektronik", "KC Compact", kccomp_machine_config, kccomp, nullptr, 0)
AMSTRAD_DRIVER(al520ex,  "cpc464", "1993", "Patisonic", "Aleste 520EX", aleste_machine_config, aleste,
               aleste_driver_init, GAME_IMPERFECT_SOUND)
