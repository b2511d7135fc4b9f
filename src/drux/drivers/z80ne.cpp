// z80ne.cpp - the Nuova Elettronica Z80NE family: the LX.382 CPU board (a
// Z80 at 1.92 MHz, the EP382 monitor, 32 KB of RAM), the LX.383/LX.384
// keypad and eight-digit display and the LX.385 cassette interface, with
// the LX.388 video board and keyboard, the 16 KB BASIC and the LX.390
// floppy interface as expansions.
//
//   z80ne, z80net: 0000-03FF EP382 after reset, RAM after two opcode-region
//                  changes; 8000-83FF EP382; RAM 0400-7FFF (z80net to FFFF,
//                  EC00-EDFF the video RAM)
//   z80netb:       0000-3FFF BASIC, RAM 4000-FFFF
//   z80netf:       banks at 0000, 0400-3FFF, 8000 and F000 from the boot EPROM
//                  setting
//   I/O: D0-D7 LX.390, EA keyboard, EB field sync, EE-EF LX.385, F0-FF keypad
//        and display
//
// Its tests: tests/drux/drivers/test_z80ne.cpp.
#include "drux/drivers/z80ne.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/z80ne_dsk.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/m6847.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/ay31015.h"
#include "emu/machine/kr2376.h"
#include "emu/romload.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(z80ne_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0400, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x83ff) AM_READ_BANK("bank2") AM_WRITENOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80net_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0400, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x83ff) AM_READ_BANK("bank2") AM_WRITENOP
	AM_RANGE(0x8400, 0xebff) AM_RAM
	AM_RANGE(0xec00, 0xedff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xee00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80netb_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xebff) AM_RAM
	AM_RANGE(0xec00, 0xedff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xee00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80netf_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0400, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x83ff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x8400, 0xdfff) AM_RAM
	AM_RANGE(0xec00, 0xedff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xf000, 0xf3ff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80ne_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xee, 0xee) AM_READWRITE(lx385_data_r, lx385_data_w)
	AM_RANGE(0xef, 0xef) AM_READWRITE(lx385_ctrl_r, lx385_ctrl_w)
	AM_RANGE(0xf0, 0xff) AM_READWRITE(lx383_r, lx383_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80net_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xea, 0xea) AM_READ(lx388_data_r)
	AM_RANGE(0xeb, 0xeb) AM_READ(lx388_read_field_sync)
	AM_INCLUDE(z80ne_io)
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80netf_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xd0, 0xd7) AM_DEVREADWRITE("wd1771", lx390_fdc_r, lx390_fdc_w)
	AM_INCLUDE(z80net_io)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define NE_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KR_KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KR_NOKEY(mask, name)     PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(z80ne)
	PORT_START("ROW0")
	NE_KEY(0x01, "LX.384 0", 0) NE_KEY(0x02, "LX.384 1", 1) NE_KEY(0x04, "LX.384 2", 2) NE_KEY(0x08, "LX.384 3", 3)
	NE_KEY(0x10, "LX.384 4", 4) NE_KEY(0x20, "LX.384 5", 5) NE_KEY(0x40, "LX.384 6", 6) NE_KEY(0x80, "LX.384 7", 7)
	PORT_START("ROW1")
	NE_KEY(0x01, "LX.384 8", 8) NE_KEY(0x02, "LX.384 9", 9) NE_KEY(0x04, "LX.384 A", A) NE_KEY(0x08, "LX.384 B", B)
	NE_KEY(0x10, "LX.384 C", C) NE_KEY(0x20, "LX.384 D", D) NE_KEY(0x40, "LX.384 E", E) NE_KEY(0x80, "LX.384 F", F)
	PORT_START("CTRL")
	PORT_BIT(0xef, 0xef, UNUSED)
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("LX.384 CTRL") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL)) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_START("RST")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("LX.384 Reset") PORT_CODE(KEYCODE(ITEM_ID_F3)) PORT_CHANGED(z80ne_reset_key_changed, nullptr)
	PORT_START("LX.385")
	PORT_CONFNAME(0x07, 0x01, "LX.385 Cassette: P1,P3 Data Rate")
	PORT_CONFSETTING(0x01, "A-B: 300 bps")
	PORT_CONFSETTING(0x02, "A-C: 600 bps")
	PORT_CONFSETTING(0x04, "A-D: 1200 bps")
	PORT_CONFNAME(0x08, 0x00, "LX.385: P4 Parity Check")
	PORT_CONFSETTING(0x00, "Parity Check Enabled")
	PORT_CONFSETTING(0x08, "Parity Check Disabled")
INPUT_PORTS_END

INPUT_PORTS_START(z80net)
	PORT_INCLUDE(z80ne)
	PORT_START("LX388_BRK")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Break") PORT_CODE(KEYCODE(ITEM_ID_INSERT)) PORT_CHANGED(z80ne_break_key_changed, nullptr)
	PORT_START("X0")
	PORT_BIT(0x7ff, 0, UNUSED)
	PORT_START("X1")
	PORT_BIT(0x7ff, 0, UNUSED)
	PORT_START("X2")
	KR_KEY(0x001, "- =", MINUS) KR_KEY(0x100, "Space", SPACE) KR_NOKEY(0x400, "_")
	PORT_START("X3")
	KR_KEY(0x001, "0", 0) KR_KEY(0x002, ": *", COLON) KR_KEY(0x004, "p P", P) KR_KEY(0x010, "` @", QUOTE)
	KR_KEY(0x020, "Del", BACKSPACE) KR_KEY(0x040, "[ {", OPENBRACE) KR_KEY(0x080, "] }", CLOSEBRACE)
	KR_KEY(0x100, "CR", ENTER) KR_KEY(0x200, "LF", HOME)
	PORT_START("X4")
	KR_KEY(0x001, "; +", COLON) KR_KEY(0x002, "/ ?", SLASH) KR_KEY(0x004, ". >", STOP) KR_KEY(0x008, ", <", COMMA)
	KR_KEY(0x010, "m M", M) KR_KEY(0x020, "n N", N) KR_KEY(0x040, "b B", B) KR_KEY(0x080, "v V", V)
	KR_KEY(0x100, "c C", C) KR_KEY(0x200, "x X", X) KR_KEY(0x400, "z Z", Z)
	PORT_START("X5")
	KR_KEY(0x001, "l L", L) KR_KEY(0x002, "k K", K) KR_KEY(0x004, "j J", J) KR_KEY(0x008, "h H", H)
	KR_KEY(0x010, "g G", G) KR_KEY(0x020, "f F", F) KR_KEY(0x040, "d D", D) KR_KEY(0x080, "s S", S)
	KR_KEY(0x100, "a A", A) KR_KEY(0x400, "Escape", ESC)
	PORT_START("X6")
	KR_KEY(0x001, "o O", O) KR_KEY(0x002, "i I", I) KR_KEY(0x004, "u U", U) KR_KEY(0x008, "y Y", Y)
	KR_KEY(0x010, "t T", T) KR_KEY(0x020, "r R", R) KR_KEY(0x040, "e E", E) KR_KEY(0x080, "w W", W)
	KR_KEY(0x100, "q Q", Q)
	PORT_START("X7")
	KR_KEY(0x001, "9 )", 9) KR_KEY(0x002, "8 (", 8) KR_KEY(0x004, "7 '", 7) KR_KEY(0x008, "6 &", 6)
	KR_KEY(0x010, "5 %", 5) KR_KEY(0x020, "4 $", 4) KR_KEY(0x040, "3 #", 3) KR_KEY(0x080, "2 \"", 2)
	KR_KEY(0x100, "1 !", 1) KR_KEY(0x200, "^ ~", TILDE) KR_KEY(0x400, "\\ |", BACKSLASH)
	PORT_START("MODIFIERS")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("Ctrl") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL)) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("Alpha Lock") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK))
INPUT_PORTS_END

INPUT_PORTS_START(z80netf)
	PORT_INCLUDE(z80net)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x07, 0x01, "Boot EPROM")
	PORT_CONFSETTING(0x01, "EP382  Hex Monitor")
	PORT_CONFSETTING(0x02, "EP548  16k BASIC")
	PORT_CONFSETTING(0x03, "EP390  Boot Loader for 5.5k floppy BASIC")
	PORT_CONFSETTING(0x04, "EP1390 Boot Loader for NE DOS 1.0/1.5")
	PORT_CONFSETTING(0x05, "EP2390 Boot Loader for NE DOS G.1")
	PORT_BIT(0xf8, 0xf8, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef NE_KEY
#undef KR_KEY
#undef KR_NOKEY

/* ----- layouts ----- */

#define NE_PANEL_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"10\" width=\"30\" height=\"40\" /></bezel>\n"
#define NE_BUTTON(x, y, label, port, mask) \
	"\t\t<bezel element=\"key" label "\" inputtag=\"" port "\" inputmask=\"" #mask "\">" \
	"<bounds x=\"" #x "\" y=\"" #y "\" width=\"36\" height=\"24\" /></bezel>\n"
#define NE_KEY_ELEMENT(label) \
	"\t<element name=\"key" label "\"><rect><color red=\"0.3\" green=\"0.3\" blue=\"0.3\" /></rect>" \
	"<text string=\"" label "\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text></element>\n"

#define NE_ELEMENTS \
	"\t<element name=\"digit\" defstate=\"0\">\n" \
	"\t\t<led7seg><color red=\"1.0\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n" \
	"\t</element>\n" \
	"\t<element name=\"title388\"><text string=\"LX.388\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text></element>\n" \
	"\t<element name=\"title384\"><text string=\"LX.384\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text></element>\n" \
	NE_KEY_ELEMENT("CTRL") NE_KEY_ELEMENT("RST ") \
	NE_KEY_ELEMENT("  0 ") NE_KEY_ELEMENT("  1 ") NE_KEY_ELEMENT("  2 ") NE_KEY_ELEMENT("  3 ") \
	NE_KEY_ELEMENT("  4 ") NE_KEY_ELEMENT("  5 ") NE_KEY_ELEMENT("  6 ") NE_KEY_ELEMENT("  7 ") \
	NE_KEY_ELEMENT("  8 ") NE_KEY_ELEMENT("  9 ") NE_KEY_ELEMENT("  A ") NE_KEY_ELEMENT("  B ") \
	NE_KEY_ELEMENT("  C ") NE_KEY_ELEMENT("  D ") NE_KEY_ELEMENT("  E ") NE_KEY_ELEMENT("  F ")

// The LX.384 panel at the left of the view.
#define NE_PANEL \
	"\t\t<bezel element=\"title384\"><bounds x=\"0\" y=\"60\" width=\"120\" height=\"20\" /></bezel>\n" \
	NE_PANEL_DIGIT(7, 0) NE_PANEL_DIGIT(6, 32) NE_PANEL_DIGIT(5, 64) NE_PANEL_DIGIT(4, 96) \
	NE_PANEL_DIGIT(3, 128) NE_PANEL_DIGIT(2, 160) NE_PANEL_DIGIT(1, 192) NE_PANEL_DIGIT(0, 224) \
	NE_BUTTON(0, 90, "CTRL", "CTRL", 0x10) NE_BUTTON(0, 120, "RST ", "RST", 0x01) \
	NE_BUTTON(60, 90, "  C ", "ROW1", 0x10) NE_BUTTON(100, 90, "  D ", "ROW1", 0x20) \
	NE_BUTTON(140, 90, "  E ", "ROW1", 0x40) NE_BUTTON(180, 90, "  F ", "ROW1", 0x80) \
	NE_BUTTON(60, 120, "  8 ", "ROW1", 0x01) NE_BUTTON(100, 120, "  9 ", "ROW1", 0x02) \
	NE_BUTTON(140, 120, "  A ", "ROW1", 0x04) NE_BUTTON(180, 120, "  B ", "ROW1", 0x08) \
	NE_BUTTON(60, 150, "  4 ", "ROW0", 0x10) NE_BUTTON(100, 150, "  5 ", "ROW0", 0x20) \
	NE_BUTTON(140, 150, "  6 ", "ROW0", 0x40) NE_BUTTON(180, 150, "  7 ", "ROW0", 0x80) \
	NE_BUTTON(60, 180, "  0 ", "ROW0", 0x01) NE_BUTTON(100, 180, "  1 ", "ROW0", 0x02) \
	NE_BUTTON(140, 180, "  2 ", "ROW0", 0x04) NE_BUTTON(180, 180, "  3 ", "ROW0", 0x08)

#define NE_SCREEN(x) \
	"\t\t<bezel element=\"title388\"><bounds x=\"" #x "\" y=\"0\" width=\"640\" height=\"20\" /></bezel>\n" \
	"\t\t<screen index=\"0\"><bounds x=\"" #x "\" y=\"20\" width=\"640\" height=\"480\" /></screen>\n"

#define NE_LAMP(n, x) \
	"\t\t<bezel name=\"drv" #n "\" element=\"lamp\"><bounds x=\"" #x "\" y=\"220\" width=\"20\" height=\"20\" /></bezel>\n" \
	"\t\t<bezel element=\"floppy" #n "\"><bounds x=\"" #x "\" y=\"245\" width=\"100\" height=\"16\" /></bezel>\n"

static const char z80ne_layout[] =
	"<?xml version=\"1.0\"?>\n<voxalayout version=\"2\">\n" NE_ELEMENTS
	"\t<view name=\"LX.384\">\n" NE_PANEL "\t</view>\n</voxalayout>\n";

// This view puts the LX.384 panel left of the screen. The panel's digits step by 32 from x=0,
// digit n at (7-n)*32, so digit 0 spans 224 to 254 and clears the screen at x=300. The string is
// pasted together from the NE_ macros, so it has to stay above the #undef block that follows the
// layouts. Buttons find their picture by name, padding included: the C key is element "key  C ",
// and changing the spaces in only one of NE_BUTTON and NE_KEY_ELEMENT breaks that match.
static const char z80net_layout[] =
	"<?xml version=\"1.0\"?>\n<voxalayout version=\"2\">\n" NE_ELEMENTS
	"\t<view name=\"LX.388 and LX.384\">\n" NE_PANEL NE_SCREEN(300) "\t</view>\n</voxalayout>\n";

// With no panel beside it the screen starts at x=0. The BASIC machine still takes the z80net input
// ports and I/O map, so the keypad rows and the ports F0-FF remain there; they just have no
// clickable buttons in this view. NE_ELEMENTS is pasted whole because title388 is defined in it.
static const char z80netb_layout[] =
	"<?xml version=\"1.0\"?>\n<voxalayout version=\"2\">\n" NE_ELEMENTS
	"\t<view name=\"LX.388\">\n" NE_SCREEN(0) "\t</view>\n</voxalayout>\n";

// The lamp and floppy label elements are defined here, not in NE_ELEMENTS, since this is the one
// layout that uses NE_LAMP. A lamp has three states: 0 dark red, 1 green, 2 bright red, and it
// starts at 0. The lamps sit at y=220, under the last key row, which ends at 180+24=204, and the
// second label ends at 120+100=220, short of the screen at x=300. Only drives 0 and 1 get a lamp,
// although the machine has four floppy drives. The names drv0 and drv1 are what ties a lamp to its
// drive, so keep them in step with the code that sets them.
static const char z80netf_layout[] =
	"<?xml version=\"1.0\"?>\n<voxalayout version=\"2\">\n" NE_ELEMENTS
	"\t<element name=\"lamp\" defstate=\"0\">\n"
	"\t\t<disk state=\"0\"><color red=\"0.25\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"0.0\" green=\"1.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"2\"><color red=\"1.0\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"floppy0\"><text string=\"Floppy #0\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text></element>\n"
	"\t<element name=\"floppy1\"><text string=\"Floppy #1\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text></element>\n"
	"\t<view name=\"LX.388, LX.384 and LX.390\">\n" NE_PANEL NE_LAMP(0, 0) NE_LAMP(1, 120) NE_SCREEN(300)
	"\t</view>\n</voxalayout>\n";

#undef NE_PANEL_DIGIT
#undef NE_BUTTON
#undef NE_KEY_ELEMENT
#undef NE_ELEMENTS
#undef NE_PANEL
#undef NE_SCREEN
#undef NE_LAMP

/* ----- devices ----- */

static const ay31015_config z80ne_ay31015_config = { AY_3_1015, 4800.0, 4800.0, DEVCB_NULL, DEVCB_NULL };

// Both recorders, cassettea and cassetteb, share this one record, so a change here affects the two
// alike. They start stopped, with motor and speaker enabled, so no tape runs until something
// starts it. The three flags are joined with a bitwise OR, which gives a plain integer in C++; the
// cast brings it back to the field's type.
static const cassette_config z80ne_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The keyboard encoder of the LX.388, added in z80net_machine_config and so inherited by z80netb
// and z80netf. Its callback is left null, so the encoder calls nothing in this driver by itself;
// the CPU's way to the keyboard is a read of port EA, served by lx388_data_r. The keys of the
// LX.388 ports idle at 0 and read 1 when pressed, the reverse of the LX.384 keypad rows, where a
// pressed key reads 0. Only Break follows the keypad's sense and goes through its own change
// handler.
static const kr2376_interface lx388_kr2376_interface = { 50000.0, DEVCB_NULL };

// Stands in for a wire to ground: whatever device asks, the line reads 0. It exists so that the
// mode inputs below have a defined level and never change while the machine runs.
static int lx388_mode_low(running_device *) { return 0; }

// Holding the five lines low keeps the MC6847 in its alphanumeric mode, which shows 32 columns by
// 16 rows, one byte a cell: 32*16 = 512 bytes, just the size of the video RAM at EC00-EDFF. The
// chip gets each of these bytes through lx388_mc6847_videoram_r and not from the CPU's address
// space. The initialiser is positional, so the nulls must stay in place to keep each line in its
// own slot. z80netb and z80netf inherit this through z80net_machine_config, and their maps
// therefore keep the video RAM at the same address.
static const m6847_interface z80net_mc6847_interface = {
	DEVCB_HANDLER(lx388_mc6847_videoram_r),
	DEVCB_LINE(lx388_mode_low), DEVCB_LINE(lx388_mode_low), DEVCB_LINE(lx388_mode_low),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(lx388_mode_low), DEVCB_LINE(lx388_mode_low),
	DEVCB_NULL, DEVCB_NULL
};

// Colours are 0xRRGGBB: ff8000, for example, is full red, half green and no blue, an orange. The
// first eight are single colours, the last eight are dark and light pairs: green on 8-9 and 12-13,
// black and white on 10-11, orange on 14-15. Position matters, since the video chip picks a colour
// by its index, and the count has to agree with MCONFIG_PALETTE_LENGTH(16) in
// z80net_machine_config.
static const uint32_t lx388_palette[16] = {
	0x00ff00, 0x00ff00, 0x0000ff, 0xff0000, 0xffffff, 0x00ffff, 0xff00ff, 0xff8000,
	0x002000, 0x00ff00, 0x000000, 0xffffff, 0x002000, 0x00ff00, 0x401000, 0xffc418,
};

// One record serves all four drives, floppy0 to floppy3. The type describes the drive's mechanics,
// a double-sided 80-track 5.25 inch unit, and not the disks: which image formats are accepted
// comes from floppyoptions_z80ne. The drive may be better than what the controller writes, as the
// WD1771 handles single density only. The five callbacks are null, so the drives report no line
// changes to this driver.
static const floppy_config z80netf_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_z80ne, 0
};

/* ----- machine configurations ----- */

MCONFIG_START(z80ne_machine_config)
	MCONFIG_CPU_ADD("z80ne", z80_get_info, 1920000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80ne_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80ne_io)
	MCONFIG_MACHINE_START(z80ne_machine_start)
	MCONFIG_MACHINE_RESET(z80ne_machine_reset)

	MCONFIG_DEVICE_ADD("ay_3_1015", AY31015, 0)
	MCONFIG_DEVICE_CONFIG(z80ne_ay31015_config)
	MCONFIG_CASSETTE_ADD("cassettea", z80ne_cassette_config)
	MCONFIG_CASSETTE_ADD("cassetteb", z80ne_cassette_config)

	MCONFIG_DEFAULT_LAYOUT(z80ne_layout)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(z80net_machine_config)
	MCONFIG_INCLUDE(z80ne_machine_config)
	MCONFIG_DEVICE_MODIFY("z80ne")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80net_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80net_io)
	MCONFIG_MACHINE_RESET(z80net_machine_reset)

	MCONFIG_DEVICE_ADD("lx388_kr2376", KR2376, 0)
	MCONFIG_DEVICE_CONFIG(lx388_kr2376_interface)

	MCONFIG_SCREEN_ADD("lx388", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(z80ne_video_update)
	MCONFIG_M6847_ADD("mc6847", z80net_mc6847_interface)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_PAL)
	MCONFIG_M6847_PALETTE(lx388_palette)

	MCONFIG_DEFAULT_LAYOUT(z80net_layout)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS("1K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(z80netb_machine_config)
	MCONFIG_INCLUDE(z80net_machine_config)
	MCONFIG_DEVICE_MODIFY("z80ne")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80netb_mem)
	MCONFIG_MACHINE_RESET(z80netb_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(z80netb_layout)
MCONFIG_END

MCONFIG_START(z80netf_machine_config)
	MCONFIG_INCLUDE(z80net_machine_config)
	MCONFIG_DEVICE_MODIFY("z80ne")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80netf_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80netf_io)
	MCONFIG_MACHINE_RESET(z80netf_machine_reset)

	MCONFIG_WD17XX_ADD("wd1771", WD1771, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", z80netf_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", z80netf_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", z80netf_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", z80netf_floppy_config)

	MCONFIG_DEFAULT_LAYOUT(z80netf_layout)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("56K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
#define Z80NE_EP382 ROM_LOAD("ep382.ic5", 0x14000, 0x0400, CRC(61bc5f39) SHA1(a93779a598736302a2fdd94be2fb0bbddea7a72c))

#define Z80NE_BASIC(base) \
	ROM_LOAD("548-1.ic1", base + 0x0000, 0x0800, CRC(868cad39) SHA1(0ea8af010786a080f823a879a4211f5712d260da)) \
	ROM_LOAD("548-2.ic2", base + 0x0800, 0x0800, CRC(ac297d99) SHA1(ccf31d3f9d02c3b68a0ee3be4984424df0e83ab0)) \
	ROM_LOAD("548-3.ic3", base + 0x1000, 0x0800, CRC(9c1fe511) SHA1(ff5b6e49a137c2ff9cb760c39bfd85ce4b52bb7d)) \
	ROM_LOAD("548-4.ic4", base + 0x1800, 0x0800, CRC(cb5e0de3) SHA1(0beaa8927faaf61f6c3fc0ea1d3d5670f901aae3)) \
	ROM_LOAD("548-5.ic5", base + 0x2000, 0x0800, CRC(0bd4559c) SHA1(e736a3124819ffb43e96a8114cd188f18d538053)) \
	ROM_LOAD("548-6.ic6", base + 0x2800, 0x0800, CRC(6d663034) SHA1(57588be4e360658dbb313946d7a608e36c1fdd68)) \
	ROM_LOAD("548-7.ic7", base + 0x3000, 0x0800, CRC(0bab06c0) SHA1(d52f1519c798e91f25648e996b1db174d90ce0f5)) \
	ROM_LOAD("548-8.ic8", base + 0x3800, 0x0800, CRC(f381b594) SHA1(2de7a8941ba48d463974c73d62e994d3cbe2868d))

ROM_START(z80ne)
	ROM_REGION(0x20000, "z80ne", 0)
	Z80NE_EP382
ROM_END

ROM_START(z80net)
	ROM_REGION(0x20000, "z80ne", 0)
	Z80NE_EP382
ROM_END

ROM_START(z80netb)
	ROM_REGION(0x10000, "z80ne", 0)
	Z80NE_BASIC(0x0000)
ROM_END

ROM_START(z80netf)
	ROM_REGION(0x20000, "z80ne", 0)
	Z80NE_BASIC(0x10000)
	Z80NE_EP382
	ROM_LOAD("ep390.ic6", 0x14400, 0x0400, CRC(e4dd7de9) SHA1(523caa97112a9e67cc078c1a70ceee94ec232093))
	ROM_LOAD("ep1390.ic6", 0x14800, 0x0400, CRC(dc2cbc1d) SHA1(e23418b8f8261a17892f3a73ec09c72bb02e1d0b))
	ROM_LOAD("ep2390.ic6", 0x14c00, 0x0400, CRC(28d28eee) SHA1(b80f75c1ac4905ae369ecbc9b9ce120cc85502ed))
ROM_END
// clang-format on

#undef Z80NE_EP382
#undef Z80NE_BASIC

/* ----- system records ----- */

extern const game_driver driver_z80ne;
// A const object at namespace scope has internal linkage in C++. Declaring each record extern
// before its definition gives it external linkage, so that other source files can refer to it by
// name; without these lines such a reference would fail to link.
extern const game_driver driver_z80net;
extern const game_driver driver_z80netb;
extern const game_driver driver_z80netf;
// The parent "0" marks this as the head of the family, and the other three records name "z80ne" as
// their parent, so renaming it means changing all four. Its init and its ROM set belong together:
// the monitor is loaded at 0x14000 of the region, above the 64 KB that the Z80 can address, so the
// CPU sees it only where a bank points at it.
const game_driver driver_z80ne = { "src/drux/drivers/z80ne.cpp", "0", "z80ne", "Z80NE", "1980", "Nuova Elettronica",
	                               z80ne_machine_config, INPUT_PORTS_NAME(z80ne), z80ne_driver_init, ROM_NAME(z80ne),
	                               nullptr, GAME_NO_SOUND };
// The ROM set and the init are in effect those of the parent: the same EP382 at 0x14000, and the
// same two banks at 0000 and 8000 in the map. What the LX.388 adds is in the machine configuration
// and the input ports, which both build on the z80ne ones. A change to the bank tags or the
// monitor's place therefore has to be made for both systems.
const game_driver driver_z80net = { "src/drux/drivers/z80ne.cpp", "z80ne", "z80net", "Z80NE + LX.388", "1980",
	                                "Nuova Elettronica", z80net_machine_config, INPUT_PORTS_NAME(z80net),
	                                z80ne_driver_init, ROM_NAME(z80net), nullptr, GAME_NO_SOUND };
// This one has its own init because its map has no banks: 0000-3FFF is plain ROM, taken straight
// from the start of the region. The eight 0x0800 files fill it exactly, 8*0x0800 = 0x4000, with
// the last at 0x3800. The region carries the CPU's tag "z80ne", not the system's name, since that
// tag is how the map finds its ROM. The input ports are those of z80net, as there is no boot EPROM
// to choose.
const game_driver driver_z80netb = { "src/drux/drivers/z80ne.cpp", "z80ne", "z80netb", "Z80NE + LX.388 + Basic 16k",
	                                 "1980", "Nuova Elettronica", z80netb_machine_config, INPUT_PORTS_NAME(z80net),
	                                 z80netb_driver_init, ROM_NAME(z80netb), nullptr, GAME_NO_SOUND };
// The only system whose ports include CONFIG, the boot EPROM choice, which defaults to 1, the
// EP382 monitor. All the candidates are loaded at once above the 64 KB line: BASIC at
// 0x10000-0x13FFF, then four 1 KB EPROMs, EP382 at 0x14000, EP390 at 0x14400, EP1390 at 0x14800
// and EP2390 at 0x14C00. So a setting needs only different bank pointers and no reload, and the
// init and reset of this system depend on these offsets. Its map uses four banks where z80ne has
// two, hence an init and a reset of its own.
const game_driver driver_z80netf = { "src/drux/drivers/z80ne.cpp", "z80ne", "z80netf", "Z80NE + LX.388 + LX.390",
	                                 "1980", "Nuova Elettronica", z80netf_machine_config, INPUT_PORTS_NAME(z80netf),
	                                 z80netf_driver_init, ROM_NAME(z80netf), nullptr, GAME_NO_SOUND };
