// c16.cpp - the C16 family: address maps, input ports, machine
// configurations, ROM sets and the fifteen system records.
#include "drux/drivers/c16.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/c64.h"
#include "drux/formats/cbm_tap.h"
#include "drux/machine/c1541.h"
#include "drux/machine/c1551.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sid6581.h"
#include "emu/sound/t6721.h"
#include "emu/video.h"
#include "emu/video/ted7360.h"

namespace {

// Assembles the C16 family's system records: each C16_DRIVER line binds a machine configuration,
// an input port list, a ROM set and an init function into one game_driver. The configurations grow
// by inclusion, with the C16 as the base, the Plus/4 derived from it, and the drive, SID and
// prototype variants adding or replacing devices by tag. While a machine runs, the TED and the
// 7501 call back through the interface records below, and CPU writes to 0xfdd0-0xfddf, 0xff3e and
// 0xff3f reach the ROM and RAM switching handlers. The handlers share one c16_state, which the
// base configuration allocates and later ones inherit.
constexpr uint32_t C16_CLOCK = 886723, PLUS4_CLOCK = 894886;

// Palette hook named by MCONFIG_PALETTE_INIT in the base configuration, so the Plus/4 and the
// prototypes get the same colours. The second argument is left unnamed because the colours come
// from the TED's built-in table and not from the data passed in.
void c16_palette_init(running_machine *machine, const uint8_t *)
{
	// The bound has to agree with MCONFIG_PALETTE_LENGTH(128); the TED's colours are 16 hues at 8
	// luminances, 16 x 8 = 128. The screen bitmap is BITMAP_FORMAT_INDEXED16, so the loop index is
	// the pixel value that selects the colour. The OR fills the top byte to make the entry opaque:
	// a table value of 0x123456 would be stored as 0xff123456.
	for (int i = 0; i < 128; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | ted7360_palette[i]);
}

// Screen update hook for the whole family. The TED is added to the configurations as a sound
// device but draws the picture as well, so the screen has no drawing code of its own and hands the
// bitmap and clip rectangle straight to the chip.
uint32_t c16_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The chip comes from the pointer kept in c16_state, not from a lookup by tag on each frame.
	// That relies on driver_data really being a c16_state, because c16_state_of is an unchecked
	// cast; MCONFIG_DRIVER_DATA(c16_state::alloc) in the base configuration provides it. The
	// ted7360 pointer must be filled in before the first frame is drawn. The chip's return value
	// is passed on unchanged, so the TED code decides what the screen is told.
	return ted7360_video_update(c16_state_of(screen->machine)->ted7360, bitmap, cliprect);
}

// Filled by position: screen tag, TED variant, two memory fetch callbacks, the interrupt callback
// and the keyboard callback. The tag has to match the one given to MCONFIG_SCREEN_ADD.
// c16_dma_read and c16_dma_read_rom have the same signature, so exchanging them would still
// compile. Keys in the input ports rest at 0 and set their bit when pressed, while keyline in
// c16_state uses 0 for pressed, so the sense has to be inverted between the ports and the lines
// the TED scans.
const ted7360_interface c16_ted7360_intf = { "screen", TED7360_PAL, c16_dma_read, c16_dma_read_rom, c16_irq,
	                                         c16_read_keyboard };
// Differs from the C16 record only in TED7360_NTSC. plus4_machine_config removes the "ted7360"
// device and adds it again with this record; the route to "mono" is repeated there because it
// belonged to the removed device. The same configuration shortens the refresh period from
// 20000000000000000 to 16666666666666666, the 6 to 5 ratio between 50 Hz and 60 Hz, and the TED
// variant and that period have to change together. The 264 includes the C16 configuration, so it
// keeps the PAL record although it uses the Plus/4 ports and init.
const ted7360_interface plus4_ted7360_intf = { "screen", TED7360_NTSC, c16_dma_read, c16_dma_read_rom, c16_irq,
	                                           c16_read_keyboard };

// The 7501 has an I/O port on the chip itself, which is why it is served by callbacks here and has
// no range in the address maps; low memory there is simply "bank9". Both callbacks receive the
// direction mask, so they can tell output bits from input bits. The first two slots stay empty.
// Configurations that change the CPU use MCONFIG_DEVICE_MODIFY, which keeps this record attached,
// so the Plus/4 and V364 reach the serial bus and cassette through the same two functions.
const m6502_interface c16_m7501_intf = { nullptr, nullptr, c16_m7501_port_read, c16_m7501_port_write };
// The only slot is the paddle read callback, the one the C64 fills with c64_paddle_read; null
// means the SID card has no paddles attached. Both SID configurations use this record. The card's
// address is a user setting, 0xfd40 or 0xfe80 in the "SID" port, so it is not a fixed range in
// c16_map or plus4_map.
const sid_interface c16_sid_intf = { nullptr };

// Serial bus with the computer as its only member. The CPU's entry has no line callbacks, so a
// change on the bus notifies nobody; the computer works the lines through its CPU port. The entry
// with the null tag ends the list and has to stay last. The 1551 variants keep this chain too,
// because MCONFIG_C1551_ADD attaches that drive to "maincpu" and not to "iec".
const cbm_iec_daisy_config c16_iec_chain[] = {
	{ "maincpu", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

// Chain for the variants with a 1541 on the serial bus. The drive is told of changes on two lines,
// ATN in the second callback slot and reset in the last. Its tag appears three times here and must
// match the one in MCONFIG_C1541_ADD. c16v and plus4v first remove "iec" and then add it again
// with this chain, since the base configuration already owns that tag. They also divide the
// scheduling quantum by 300000 instead of 60, making it 5000 times shorter, because computer and
// drive handshake bit by bit over the bus and must run closely in step.
const cbm_iec_daisy_config c16_iec_chain_1541[] = {
	{ "maincpu", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c1541", DEVCB_NULL, DEVCB_DEVICE_LINE("c1541", c1541_iec_atn_w), DEVCB_NULL, DEVCB_NULL,
	  DEVCB_DEVICE_LINE("c1541", c1541_iec_reset_w) },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(c16_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank9") AM_WRITE_BANK("bank9")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank3")
	AM_RANGE(0xfc00, 0xfcff) AM_READ_BANK("bank4")
	AM_RANGE(0xc000, 0xfcff) AM_WRITE_BANK("bank7")
	AM_RANGE(0xfd10, 0xfd1f) AM_READ(c16_fd1x_r)
	AM_RANGE(0xfd30, 0xfd3f) AM_READWRITE(c16_6529_port_r, c16_6529_port_w)
	AM_RANGE(0xfdd0, 0xfddf) AM_WRITE(c16_select_roms)
	AM_RANGE(0xff00, 0xff1f) AM_DEVREADWRITE("ted7360", ted7360_port_r, ted7360_port_w)
	AM_RANGE(0xff20, 0xffff) AM_READ_BANK("bank8")
	AM_RANGE(0xff3e, 0xff3e) AM_WRITE(c16_switch_to_rom)
	AM_RANGE(0xff3f, 0xff3f) AM_WRITE(c16_switch_to_ram)
ADDRESS_MAP_END

// "bank9" takes every write below 0xfd00 as one bank from 0x0000.
#define PLUS4_MAP_LINES \
	AM_RANGE(0x0000, 0xfcff) AM_WRITE_BANK("bank9") \
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank9") \
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank2") \
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank3") \
	AM_RANGE(0xfc00, 0xfcff) AM_READ_BANK("bank4") \
	AM_RANGE(0xfd00, 0xfd0f) AM_READWRITE(c16_6551_port_r, c16_6551_port_w) \
	AM_RANGE(0xfd10, 0xfd1f) AM_READWRITE(plus4_6529_port_r, plus4_6529_port_w) \
	AM_RANGE(0xfd30, 0xfd3f) AM_READWRITE(c16_6529_port_r, c16_6529_port_w) \
	AM_RANGE(0xfdd0, 0xfddf) AM_WRITE(c16_select_roms) \
	AM_RANGE(0xff00, 0xff1f) AM_DEVREADWRITE("ted7360", ted7360_port_r, ted7360_port_w) \
	AM_RANGE(0xff20, 0xff3d) AM_READ_BANK("bank8") AM_WRITE_TYPE(MAP_HANDLER_RAM) \
	AM_RANGE(0xff3e, 0xff3e) AM_READ_BANK("bank8") AM_WRITE(c16_switch_to_rom) \
	AM_RANGE(0xff3f, 0xff3f) AM_READ_BANK("bank8") AM_WRITE(c16_switch_to_ram) \
	AM_RANGE(0xff40, 0xffff) AM_READ_BANK("bank8") AM_WRITE_TYPE(MAP_HANDLER_RAM)

static ADDRESS_MAP_START(plus4_map, ADDRESS_SPACE_PROGRAM, 8)
	PLUS4_MAP_LINES
ADDRESS_MAP_END

static ADDRESS_MAP_START(c364_map, ADDRESS_SPACE_PROGRAM, 8)
	PLUS4_MAP_LINES
	AM_RANGE(0xfd20, 0xfd2f) AM_DEVREADWRITE("t6721", t6721_speech_r, t6721_speech_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CKC(mask, name, item, ch) CK(mask, name, item) PORT_CHAR(ch)
#define CKCC(mask, name, item, ch1, ch2) CK(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)
#define CKN(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
#define C16_ROW0(pound) \
	PORT_START("ROW0") \
	CKC(0x80, "@", OPENBRACE, '@') CKCC(0x40, "F3", F3, UCHAR_KEY(F3), UCHAR_KEY(F6)) \
	CKCC(0x20, "F2", F2, UCHAR_KEY(F2), UCHAR_KEY(F5)) CKCC(0x10, "F1", F1, UCHAR_KEY(F1), UCHAR_KEY(F4)) \
	CKCC(0x08, "HELP f7", F4, UCHAR_KEY(F8), UCHAR_KEY(F7)) CKC(0x04, "\xc2\xa3", pound, 0xa3) \
	CKC(0x02, "Return", ENTER, 13) CKCC(0x01, "Del  Inst", BACKSPACE, 8, UCHAR_KEY(INSERT))

#define C16_ROWS_1_TO_4 \
	PORT_START("ROW1") \
	CK(0x80, "Shift (Left & Right)", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) \
	CKC(0x40, "E", E, 'E') CKC(0x20, "S", S, 'S') CKC(0x10, "Z", Z, 'Z') \
	CKCC(0x08, "4", 4, '4', '$') CKC(0x04, "A", A, 'A') CKC(0x02, "W", W, 'W') CKCC(0x01, "3", 3, '3', '#') \
	PORT_START("ROW2") \
	CKC(0x80, "X", X, 'X') CKC(0x40, "T", T, 'T') CKC(0x20, "F", F, 'F') CKC(0x10, "C", C, 'C') \
	CKCC(0x08, "6", 6, '6', '&') CKC(0x04, "D", D, 'D') CKC(0x02, "R", R, 'R') CKCC(0x01, "5", 5, '5', '%') \
	PORT_START("ROW3") \
	CKC(0x80, "V", V, 'V') CKC(0x40, "U", U, 'U') CKC(0x20, "H", H, 'H') CKC(0x10, "B", B, 'B') \
	CKCC(0x08, "8", 8, '8', '(') CKC(0x04, "G", G, 'G') CKC(0x02, "Y", Y, 'Y') CKCC(0x01, "7", 7, '7', '\'') \
	PORT_START("ROW4") \
	CKC(0x80, "N", N, 'N') CKC(0x40, "O", O, 'O') CKC(0x20, "K", K, 'K') CKC(0x10, "M", M, 'M') \
	CKCC(0x08, "0  \xe2\x86\x91", 0, '0', 0x2191) CKC(0x04, "J", J, 'J') CKC(0x02, "I", I, 'I') \
	CKCC(0x01, "9", 9, '9', ')')

#define C16_ROW7_AND_CONTROLS \
	PORT_START("ROW7") \
	CK(0x80, "Stop Run", HOME) CKC(0x40, "Q", Q, 'Q') CK(0x20, "CBM", LALT) CKC(0x10, "Space", SPACE, ' ') \
	CKCC(0x08, "2", 2, '2', '"') CKC(0x04, "Control", TAB, UCHAR_SHIFT_2) \
	CKC(0x02, "Home Clear", DEL, UCHAR_KEY(HOME)) CKCC(0x01, "1", 1, '1', '!') \
	PORT_START("SPECIAL") \
	CK(0x80, "Shift Lock (switch)", CAPSLOCK) PORT_TOGGLE \
	PORT_CONFNAME(0x40, 0x00, "Swap Gameport 1 and 2") PORT_CODE(KEYCODE(ITEM_ID_F1)) PORT_TOGGLE \
	PORT_CONFSETTING(0x00, "No") \
	PORT_CONFSETTING(0x40, "Yes") \
	PORT_BIT(0x3f, 0, UNUSED) \
	PORT_START("CTRLSEL") \
	PORT_CATEGORY_CLASS(0x01, 0x00, "Gameport 1") \
	PORT_CATEGORY_ITEM(0x00, "Joystick", 10) \
	PORT_CATEGORY_ITEM(0x01, "No Device Connected", 11) \
	PORT_CATEGORY_CLASS(0x10, 0x00, "Gameport 2") \
	PORT_CATEGORY_ITEM(0x00, "Joystick", 20) \
	PORT_CATEGORY_ITEM(0x10, "No Device Connected", 21) \
	PORT_START("JOY0") \
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x10, 0, BUTTON1) PORT_NAME("P1 Button") PORT_CATEGORY(10) \
	PORT_BIT(0xe0, 0, UNUSED) \
	PORT_START("JOY1") \
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_NAME("P2 Up") PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_HOME)) PORT_CATEGORY(20) \
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_NAME("P2 Down") PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_END)) PORT_CATEGORY(20) \
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_NAME("P2 Left") PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_DEL)) PORT_CATEGORY(20) \
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_NAME("P2 Right") PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_PGDN)) PORT_CATEGORY(20) \
	PORT_BIT(0x10, 0, BUTTON1) PORT_NAME("P2 Button") PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CATEGORY(20) \
	PORT_BIT(0xe0, 0, UNUSED)

#define C16_SID_PORT \
	PORT_START("SID") \
	PORT_CONFNAME(0x01, 0x00, "SID Card Address") \
	PORT_CONFSETTING(0x00, "0xfd40") \
	PORT_CONFSETTING(0x01, "0xfe80")

#define C16_PORTS \
	C16_ROW0(INSERT) \
	C16_ROWS_1_TO_4 \
	PORT_START("ROW5") \
	CKCC(0x80, ",", COMMA, ',', '<') CKC(0x40, "-", MINUS, '-') CKCC(0x20, ":", COLON, ':', '[') \
	CKCC(0x10, ".", STOP, '.', '>') CKC(0x08, "Up", BACKSLASH2, UCHAR_KEY(UP)) CKC(0x04, "L", L, 'L') \
	CKC(0x02, "P", P, 'P') CKC(0x01, "Down", PGUP, UCHAR_KEY(DOWN)) \
	PORT_START("ROW6") \
	CKCC(0x80, "/", SLASH, '/', '?') CKC(0x40, "+", CLOSEBRACE, '+') \
	CKCC(0x20, "=  Pi  \xe2\x86\x90", PGDN, '=', 0x03c0) PORT_CHAR(0x2190) CKC(0x10, "Esc", ESC, UCHAR_KEY(ESC)) \
	CKC(0x08, "Right", EQUALS, UCHAR_KEY(RIGHT)) CKCC(0x04, ";", QUOTE, ';', ']') \
	CKC(0x02, "*", BACKSLASH, '*') CKC(0x01, "Left", MINUS, UCHAR_KEY(LEFT)) \
	C16_ROW7_AND_CONTROLS

#define PLUS4_PORTS \
	C16_ROW0(CLOSEBRACE) \
	C16_ROWS_1_TO_4 \
	PORT_START("ROW5") \
	CKCC(0x80, ",", COMMA, ',', '<') CKN(0x40, EQUALS) PORT_CHAR('-') CKCC(0x20, ":", COLON, ':', '[') \
	CKCC(0x10, ".", STOP, '.', '>') CKC(0x08, "Up", UP, UCHAR_KEY(UP)) CKC(0x04, "L", L, 'L') \
	CKC(0x02, "P", P, 'P') CKC(0x01, "Down", DOWN, UCHAR_KEY(DOWN)) \
	PORT_START("ROW6") \
	CKCC(0x80, "/", SLASH, '/', '?') CKC(0x40, "+", MINUS, '+') \
	CKCC(0x20, "=  Pi  \xe2\x86\x90", BACKSLASH2, '=', 0x03c0) PORT_CHAR(0x2190) CKC(0x10, "Esc", ESC, UCHAR_KEY(ESC)) \
	CKC(0x08, "Right", RIGHT, UCHAR_KEY(RIGHT)) CKCC(0x04, ";", QUOTE, ';', ']') \
	CKC(0x02, "*", INSERT, '*') CKC(0x01, "Left", LEFT, UCHAR_KEY(LEFT)) \
	C16_ROW7_AND_CONTROLS

INPUT_PORTS_START(c16)
	C16_PORTS
INPUT_PORTS_END

INPUT_PORTS_START(plus4)
	PLUS4_PORTS
INPUT_PORTS_END

INPUT_PORTS_START(c16sid)
	C16_PORTS
	C16_SID_PORT
INPUT_PORTS_END

INPUT_PORTS_START(plus4sid)
	PLUS4_PORTS
	C16_SID_PORT
INPUT_PORTS_END
// clang-format on

#undef CK
#undef CKC
#undef CKCC
#undef CKN

/* ----- machine configurations ----- */

MCONFIG_START(c16_machine_config)
	MCONFIG_DRIVER_DATA(c16_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m7501_get_info, C16_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c16_map)
	MCONFIG_DEVICE_CONFIG(c16_m7501_intf)
	MCONFIG_CPU_VBLANK_INT("screen", c16_frame_interrupt)
	MCONFIG_CPU_PERIODIC_INT(c16_raster_interrupt, 64000000000LL)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(c16_machine_start)
	MCONFIG_MACHINE_RESET(c16_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(336, 216)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 335, 0, 215)
	MCONFIG_PALETTE_LENGTH(128)
	MCONFIG_PALETTE_INIT(c16_palette_init)
	MCONFIG_VIDEO_UPDATE(c16_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ted7360", SOUND_TED7360, 0)
	MCONFIG_SOUND_CONFIG(c16_ted7360_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", c16_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_CASSETTE_ADD("cassette", cbm_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom,hi,lo")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(c16_cart_load)

	MCONFIG_CBM_IEC_BUS_ADD("iec", c16_iec_chain)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(c16c_machine_config)
	MCONFIG_INCLUDE(c16_machine_config)
	MCONFIG_C1551_ADD("c1551", "maincpu", 8)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 6000)
MCONFIG_END

MCONFIG_START(c16v_machine_config)
	MCONFIG_INCLUDE(c16_machine_config)
	MCONFIG_DEVICE_REMOVE("iec")
	MCONFIG_CBM_IEC_BUS_ADD("iec", c16_iec_chain_1541)
	MCONFIG_C1541_ADD("c1541", C1541, "iec", 8)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 300000)
MCONFIG_END

MCONFIG_START(plus4_machine_config)
	MCONFIG_INCLUDE(c16_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(PLUS4_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, plus4_map)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_DEVICE_REMOVE("ted7360")
	MCONFIG_SOUND_ADD("ted7360", SOUND_TED7360, 0)
	MCONFIG_SOUND_CONFIG(plus4_ted7360_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(plus4c_machine_config)
	MCONFIG_INCLUDE(plus4_machine_config)
	MCONFIG_C1551_ADD("c1551", "maincpu", 8)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)
MCONFIG_END

MCONFIG_START(plus4v_machine_config)
	MCONFIG_INCLUDE(plus4_machine_config)
	MCONFIG_DEVICE_REMOVE("iec")
	MCONFIG_CBM_IEC_BUS_ADD("iec", c16_iec_chain_1541)
	MCONFIG_C1541_ADD("c1541", C1541, "iec", 8)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 300000)
MCONFIG_END

MCONFIG_START(c264_machine_config)
	MCONFIG_INCLUDE(c16_machine_config)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(c364_machine_config)
	MCONFIG_INCLUDE(plus4_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c364_map)
	MCONFIG_DEVICE_ADD("t6721", T6721, 0)
MCONFIG_END

MCONFIG_START(c16sid_machine_config)
	MCONFIG_INCLUDE(c16_machine_config)
	MCONFIG_SOUND_ADD("sid", SOUND_SID8580, C16_CLOCK)
	MCONFIG_SOUND_CONFIG(c16_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

MCONFIG_START(plus4sid_machine_config)
	MCONFIG_INCLUDE(plus4_machine_config)
	MCONFIG_SOUND_ADD("sid", SOUND_SID8580, PLUS4_CLOCK)
	MCONFIG_SOUND_CONFIG(c16_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

/* ----- ROM sets ----- */

#define C16_REGION ROM_REGION(0x40000, "maincpu", 0)
#define C16_BASIC(name) ROM_LOAD(name, 0x10000, 0x4000, CRC(74eaae87))

ROM_START(c16)
	C16_REGION
	C16_BASIC("318006-01.u3")
	ROM_DEFAULT_BIOS("r5")
	ROM_SYSTEM_BIOS(0, "r3", "rev. 3")
	ROMX_LOAD("318004-03.u4", 0x14000, 0x4000, CRC(77bab934), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r4", "rev. 4")
	ROMX_LOAD("318004-04.u4", 0x14000, 0x4000, CRC(be54ed79), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "r5", "rev. 5")
	ROMX_LOAD("318004-05.u4", 0x14000, 0x4000, CRC(71c07bd4), ROM_BIOS(3))
ROM_END

ROM_START(c16hun)
	C16_REGION
	C16_BASIC("318006-01.u3")
	ROM_LOAD("hungary.u4", 0x14000, 0x4000, CRC(775f60c5))
ROM_END

ROM_START(plus4)
	C16_REGION
	ROM_DEFAULT_BIOS("r5")
	ROM_SYSTEM_BIOS(0, "r4", "rev. 4")
	ROMX_LOAD("318005-04.u24", 0x14000, 0x4000, CRC(799a633d), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r5", "rev. 5")
	ROMX_LOAD("318005-05.u24", 0x14000, 0x4000, CRC(70295038), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("jiffydos plus4.u24", 0x10000, 0x8000, CRC(818d3f45), ROM_BIOS(3))
	C16_BASIC("318006-01.u23")
	ROM_LOAD("317053-01.u25", 0x18000, 0x4000, CRC(4fd1d8cb))
	ROM_LOAD("317054-01.26", 0x1c000, 0x4000, CRC(109de2fc))
ROM_END

ROM_START(c232)
	C16_REGION
	C16_BASIC("318006-01.bin")
	ROM_LOAD("318004-01.bin", 0x14000, 0x4000, CRC(dbdc3319))
ROM_END

ROM_START(c264)
	C16_REGION
	ROM_LOAD("basic-264.bin", 0x10000, 0x4000, CRC(6a2fc8e3))
	ROM_LOAD("kernal-264.bin", 0x14000, 0x4000, CRC(8f32abe7))
ROM_END

ROM_START(c364)
	C16_REGION
	C16_BASIC("318006.01")
	ROM_LOAD("kern364p.bin", 0x14000, 0x4000, CRC(84fd4f7a))
	ROM_LOAD("317053-01.bin", 0x18000, 0x4000, CRC(4fd1d8cb))
	ROM_LOAD("317054-01.bin", 0x1c000, 0x4000, CRC(109de2fc))
	ROM_LOAD("spk3cc4.bin", 0x28000, 0x4000, CRC(5227c2ee))
ROM_END

#undef C16_REGION
#undef C16_BASIC

/* ----- system records ----- */

#define C16_DRIVER(name, parent, rom, desc, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/c16.cpp", parent, #name, desc, "1984", \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(rom), nullptr, flags };

C16_DRIVER(c16, "0", c16, "Commodore 16 (PAL)", c16_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c16c, "c16", c16, "Commodore 16 (PAL, 1551)", c16c_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c16v, "c16", c16, "Commodore 16 (PAL, VC1541)", c16v_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c16hun, "c16", c16hun, "Commodore 16 Novotrade (PAL, Hungary)", c16_machine_config, c16,
           c16_driver_init, 0)
C16_DRIVER(c116, "c16", c16, "Commodore 116 (PAL)", c16_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c116c, "c16", c16, "Commodore 116 (PAL, 1551)", c16c_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c116v, "c16", c16, "Commodore 116 (PAL, VC1541)", c16v_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(plus4, "c16", plus4, "Commodore Plus/4 (NTSC)", plus4_machine_config, plus4, plus4_driver_init, 0)
C16_DRIVER(plus4c, "c16", plus4, "Commodore Plus/4 (NTSC, 1551)", plus4c_machine_config, plus4, plus4_driver_init,
           0)
C16_DRIVER(plus4v, "c16", plus4, "Commodore Plus/4 (NTSC, VC1541)", plus4v_machine_config, plus4,
           plus4_driver_init, 0)
C16_DRIVER(c232, "c16", c232, "Commodore 232 (Prototype)", c16_machine_config, c16, c16_driver_init, 0)
C16_DRIVER(c264, "c16", c264, "Commodore 264 (Prototype)", c264_machine_config, plus4, plus4_driver_init, 0)
C16_DRIVER(c364, "c16", c364, "Commodore V364 (Prototype)", c364_machine_config, plus4, plus4_driver_init,
           GAME_IMPERFECT_SOUND)
C16_DRIVER(c16sid, "c16", c16, "Commodore 16 (PAL, SID Card)", c16sid_machine_config, c16sid, c16sid_driver_init,
           0x8400)
C16_DRIVER(plus4sid, "c16", plus4, "Commodore Plus/4 (NTSC, SID Card)", plus4sid_machine_config, plus4sid,
           plus4sid_driver_init, 0x8400)
#undef C16_DRIVER
