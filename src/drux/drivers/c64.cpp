// c64.cpp - the Commodore 64 family: the C64 and MAX address maps, input
// ports, palettes, machine configurations, ROM sets and the seventeen
// system records.
#include "drux/drivers/c64.h"
#include "drux/drivers/c64ctrl.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/cbm_tap.h"
#include "drux/machine/c1541.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/mos6526.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/sid6581.h"
#include "emu/video.h"
#include "emu/video/vic6567.h"

namespace {

// Assembles the Commodore 64 family's system records, each tying a configuration, a port list, a
// ROM set and an init function together. c64_machine_config is the NTSC base; the PAL
// configuration retunes it, the SX-64 and Games System build on PAL, and the Max swaps in its own
// address map, VIC-II record and cartridge slot. During a run, the VIC-II, SID, CIAs and 6510 call
// the functions named in the interface records below, which tie the chips to memory, input ports
// and interrupts. Devices are linked by tag strings, so a variant that replaces a device has to
// reuse its tag.
constexpr uint32_t C64_NTSC_CLOCK = 1022700, C64_PAL_CLOCK = 985248;

/* ----- VIC-II and screen glue ----- */

int c64_lightpen_x_cb(running_machine *machine)
{
	// Clearing bit 0 rounds the position down to an even number, so 173 becomes 172. A port list
	// without a LIGHTX port yields 0 through the default.
	return int(input_port_read_by_tag_or_default(machine, "LIGHTX", 0) & ~1u);
}
// Vertical counterpart of c64_lightpen_x_cb, reading LIGHTY with the same rounding to even values.
int c64_lightpen_y_cb(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "LIGHTY", 0) & ~1u);
}
// Light pen button for the VIC-II records, taken from a single bit of the "OTHER" port.
int c64_lightpen_button_cb(running_machine *machine)
{
	// The result is 4 or 0, not 1 or 0, so a caller has to test for nonzero. A missing port reads
	// as not pressed.
	return int(input_port_read_by_tag_or_default(machine, "OTHER", 0) & 4);
}
// Answers the VIC-II's RDY query from an input port setting, so the result depends on
// configuration and not on bus timing.
int c64_rdy_cb(running_machine *machine)
{
	// Bit 3 of CTRLSEL, returned in place as 8 or 0; without that port the answer is 0.
	return int(input_port_read_by_tag_or_default(machine, "CTRLSEL", 0) & 8);
}

// Screen update hook for every configuration here. It keeps no state and finds the chip by name on
// each call, so a variant has to keep a device tagged "vic2"; the PAL and Max configurations do so
// by modifying the device instead of replacing it.
uint32_t c64_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	vic2_video_update(machine_find_device(screen->machine, "vic2"), bitmap, cliprect);
	// Always 0, whatever was drawn, unlike the C16 hook, which passes its chip's result on.
	return 0;
}

// Red, green and blue for each VIC-II colour number, so the row order is fixed by the chip: row 0
// is black, row 1 white, row 2 red. Both palette functions read this table, and a changed green
// value also alters the PET 64's shades.
const uint8_t c64_colours[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0xfd, 0xfe, 0xfc }, { 0xbe, 0x1a, 0x24 }, { 0x30, 0xe6, 0xc6 },
	{ 0xb4, 0x1a, 0xe2 }, { 0x1f, 0xd2, 0x1e }, { 0x21, 0x1b, 0xae }, { 0xdf, 0xf6, 0x0a },
	{ 0xb8, 0x41, 0x04 }, { 0x6a, 0x33, 0x04 }, { 0xfe, 0x4a, 0x57 }, { 0x42, 0x45, 0x40 },
	{ 0x70, 0x74, 0x6f }, { 0x59, 0xfe, 0x59 }, { 0x5f, 0x53, 0xfe }, { 0xa4, 0xa7, 0xa2 }
};

// Colour palette of the base configuration, which the others inherit unless they name another
// function, as pet64_machine_config does.
void c64_palette_init(running_machine *machine, const uint8_t *)
{
	// Sixteen entries, matching MCONFIG_PALETTE_LENGTH(16). Each row is packed as opaque alpha,
	// red, green, blue: row 2 (0xbe, 0x1a, 0x24) becomes 0xffbe1a24.
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, uint32_t(i),
		                        0xff000000u | uint32_t(c64_colours[i][0]) << 16 | uint32_t(c64_colours[i][1]) << 8 | c64_colours[i][2]);
}

// The PET 64's monochrome screen: the green of each colour.
void pet64_palette_init(running_machine *machine, const uint8_t *)
{
	// Only the middle column is used, and it stays in the green channel with red and blue at zero:
	// row 1 becomes 0xff00fe00. Colours with equal green values cannot be told apart on this
	// screen; rows 2 and 4 both hold 0x1a and both become 0xff001a00.
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | uint32_t(c64_colours[i][1]) << 8);
}

// NTSC record of the base configuration, filled by position: screen and CPU tags, chip type, the
// three light pen callbacks, the memory and colour fetches, the interrupt and RDY. The two tags
// have to match devices in the configuration. The light pen and RDY callbacks share one signature,
// so a wrong order among them would compile unnoticed.
const vic2_interface c64_vic2_ntsc_intf = { "screen", "maincpu", VIC6567, c64_lightpen_x_cb, c64_lightpen_y_cb,
	                                        c64_lightpen_button_cb, c64_dma_read, c64_dma_read_color,
	                                        c64_vic_interrupt, c64_rdy_cb };
// Same wiring with the PAL chip, VIC6569. The chip type belongs with the 504 x 312 screen, the PAL
// clock and the longer refresh period that c64pal_machine_config sets alongside it; the SX-64 and
// Games System inherit the whole set.
const vic2_interface c64_vic2_pal_intf = { "screen", "maincpu", VIC6569, c64_lightpen_x_cb, c64_lightpen_y_cb,
	                                       c64_lightpen_button_cb, c64_dma_read, c64_dma_read_color,
	                                       c64_vic_interrupt, c64_rdy_cb };
// The Max stays with the NTSC chip and changes only the memory fetch. Its address map has RAM just
// at 0x0000-0x0fff and fixed ROM at 0x8000 and 0xe000, with none of the C64's banks, so the video
// chip needs a different view of memory as well. Colour fetches are shared with the C64.
const vic2_interface ultimax_vic2_intf = { "screen", "maincpu", VIC6567, c64_lightpen_x_cb, c64_lightpen_y_cb,
	                                       c64_lightpen_button_cb, c64_dma_read_ultimax, c64_dma_read_color,
	                                       c64_vic_interrupt, c64_rdy_cb };

// The 6510's on-chip port, handled inside the CPU core, so the address maps show plain RAM at its
// addresses. On a C64 its low three bits choose the memory banking and others serve the cassette.
// The SX-64 and Games System remove the "cassette" device but keep this record, so the same
// handlers also run without one.
const m6502_interface c64_m6510_intf = { nullptr, nullptr, c64_m6510_port_read, c64_m6510_port_write };
// Supplies the SID's paddle inputs. PAL variants alter only the SID's clock, so this record stays
// in force for them.
const sid_interface c64_sid_intf = { c64_paddle_read };

// Record for "cia_0", the chip usually called CIA 1, at 0xdc00 in the Max's map; the tags count
// from 0. On C64 hardware it scans the keyboard and game ports. Port A has a read handler but an
// empty write slot, while port B has both.
const mos6526_interface c64_cia0_intf = { 10, DEVCB_LINE(c64_cia0_interrupt), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_HANDLER(c64_cia0_port_a_r), DEVCB_NULL,
	                                      DEVCB_HANDLER(c64_cia0_port_b_r), DEVCB_HANDLER(c64_cia0_port_b_w) };
// Record for "cia_1", the chip usually called CIA 2, which works the serial lines through port A;
// that port therefore needs both a read and a write handler. Port B has neither. The Max's address
// map has no range for this chip, so its CPU cannot reach it.
const mos6526_interface c64_cia1_intf = { 10, DEVCB_LINE(c64_cia1_interrupt), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_HANDLER(c64_cia1_port_a_r), DEVCB_HANDLER(c64_cia1_port_a_w),
	                                      DEVCB_NULL, DEVCB_NULL };

// CIA 2 drives the computer's serial lines; the drive follows it.
const cbm_iec_daisy_config c64_iec_chain[] = {
	{ "cia_1", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c1541", DEVCB_NULL, DEVCB_DEVICE_LINE("c1541", c1541_iec_atn_w), DEVCB_NULL, DEVCB_NULL,
	  DEVCB_DEVICE_LINE("c1541", c1541_iec_reset_w) },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(c64_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank6")
	AM_RANGE(0xc000, 0xcfff) AM_RAM AM_REGION("maincpu", 0xc000)
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE(c64_ioarea_r, c64_ioarea_w)
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank5")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ultimax_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x8000, 0x9fff) AM_ROM AM_REGION("maincpu", 0x8000)
	AM_RANGE(0xd000, 0xd3ff) AM_DEVREADWRITE("vic2", vic2_port_r, vic2_port_w)
	AM_RANGE(0xd400, 0xd7ff) AM_DEVREADWRITE("sid6581", sid6581_r, sid6581_w)
	AM_RANGE(0xd800, 0xdbff) AM_ROM AM_REGION("maincpu", 0xd800) AM_WRITE(c64_colorram_write)
	AM_RANGE(0xdc00, 0xdcff) AM_DEVREADWRITE("cia_0", mos6526_r, mos6526_w)
	AM_RANGE(0xe000, 0xffff) AM_ROM AM_REGION("maincpu", 0xe000)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CKC(mask, name, item, ch) CK(mask, name, item) PORT_CHAR(ch)
#define CKCC(mask, name, item, ch1, ch2) CK(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)
#define CNONE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
#define C64_ROWS_0_TO_4 \
	PORT_START("ROW0") \
	CKCC(0x80, "Crsr Down Up", RALT, UCHAR_KEY(DOWN), UCHAR_KEY(UP)) \
	CKCC(0x40, "F5", F3, UCHAR_KEY(F5), UCHAR_KEY(F6)) \
	CKCC(0x20, "F3", F2, UCHAR_KEY(F3), UCHAR_KEY(F4)) \
	CKCC(0x10, "F1", F1, UCHAR_KEY(F1), UCHAR_KEY(F2)) \
	CKCC(0x08, "F7", F4, UCHAR_KEY(F7), UCHAR_KEY(F8)) \
	CKCC(0x04, "Crsr Right Left", RCONTROL, UCHAR_KEY(RIGHT), UCHAR_KEY(LEFT)) \
	CKC(0x02, "Return", ENTER, 13) \
	CKCC(0x01, "Del  Inst", BACKSPACE, 8, UCHAR_KEY(INSERT)) \
	PORT_START("ROW1") \
	CKC(0x80, "Shift (Left)", LSHIFT, UCHAR_SHIFT_1) \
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
	CKC(0x08, "0", 0, '0') CKC(0x04, "J", J, 'J') CKC(0x02, "I", I, 'I') CKCC(0x01, "9", 9, '9', ')')

#define C64_ROW7 \
	PORT_START("ROW7") \
	CK(0x80, "Stop Run", HOME) CKC(0x40, "Q", Q, 'Q') CK(0x20, "CBM", LALT) CKC(0x10, "Space", SPACE, ' ') \
	CKCC(0x08, "2", 2, '2', '"') CKC(0x04, "Control", TAB, UCHAR_SHIFT_2) \
	CKC(0x02, "\xe2\x86\x90", TILDE, 0x2190) CKCC(0x01, "1", 1, '1', '!')

#define C64_SPECIAL \
	PORT_START("SPECIAL") \
	CK(0x80, "Restore", PRTSCR) \
	CK(0x40, "Shift Lock (switch)", CAPSLOCK) PORT_TOGGLE \
	CNONE(0x3f)

#define C64_ROW7_SPECIAL \
	C64_ROW7 \
	C64_SPECIAL

// The keyboard rows alone, for the systems that put their own ports between
// them and the rest.
INPUT_PORTS_EXTERN(c64_rows);
// One port per matrix row and one bit per key, with the eight masks of a row adding up to 0xff.
// Keys rest at 0 and set their bit when pressed: Q is 0x40 in ROW7. Rows 0 to 4 and 7 come from
// macros that c64swe reuses, so an edit there reaches both layouts, while rows 5 and 6 are written
// out in each. The two Shift keys have separate bits, 0x80 in ROW1 and 0x10 in ROW6.
INPUT_PORTS_START(c64_rows)
	C64_ROWS_0_TO_4
	PORT_START("ROW5")
	CKCC(0x80, ",", COMMA, ',', '<') CKC(0x40, "@", OPENBRACE, '@') CKCC(0x20, ":", COLON, ':', '[')
	CKCC(0x10, ".", STOP, '.', '>') CKC(0x08, "-", EQUALS, '-') CKC(0x04, "L", L, 'L') CKC(0x02, "P", P, 'P')
	CKC(0x01, "+", MINUS, '+')
	PORT_START("ROW6")
	CKCC(0x80, "/", SLASH, '/', '?') CKCC(0x40, "\xe2\x86\x91  Pi", DEL, 0x2191, 0x03c0) CKC(0x20, "=", BACKSLASH, '=')
	CKC(0x10, "Shift (Right)", RSHIFT, UCHAR_SHIFT_1) CKC(0x08, "Home  Clr", INSERT, UCHAR_KEY(HOME))
	CKCC(0x04, ";", QUOTE, ';', ']') CKC(0x02, "*", CLOSEBRACE, '*') CK(0x01, "\xc2\xa3", BACKSLASH2)
	C64_ROW7
INPUT_PORTS_END

// Restore and Shift Lock.
INPUT_PORTS_EXTERN(c64_special);
// Kept apart from the rows because Restore is not part of the C64's key matrix; it is wired to the
// NMI. Shift Lock is a toggle, so it holds its bit until pressed again. The C16 list uses 0x80 of
// its own SPECIAL port for Shift Lock, so these masks do not carry over between the families.
INPUT_PORTS_START(c64_special)
	C64_SPECIAL
INPUT_PORTS_END

INPUT_PORTS_EXTERN(c64);
// Full C64 list: matrix, special keys, then the controllers. The Max uses it too. c64swe cannot
// include c64_rows because its rows 5 and 6 differ, so it builds on the macros, and c64gs declares
// the same row tags with unused bits, so a keyboard scan there finds nothing pressed.
INPUT_PORTS_START(c64)
	PORT_INCLUDE(c64_rows)
	PORT_INCLUDE(c64_special)
	C64_CONTROLLERS
INPUT_PORTS_END

INPUT_PORTS_START(c64swe)
	C64_ROWS_0_TO_4
	PORT_START("ROW5")
	CKCC(0x80, ",", COMMA, ',', '<') CK(0x40, "\xc3\xa5", OPENBRACE) CKCC(0x20, ";", COLON, ';', ']')
	CKCC(0x10, ".", STOP, '.', '>') CKC(0x08, "=", EQUALS, '=') CKC(0x04, "L", L, 'L') CKC(0x02, "P", P, 'P')
	CKC(0x01, "-", MINUS, '-')
	PORT_START("ROW6")
	CKCC(0x80, "/", SLASH, '/', '?') CKCC(0x40, "\xe2\x86\x91  Pi", DEL, 0x2191, 0x03c0) CK(0x20, "\xc3\xa4", BACKSLASH)
	CKC(0x10, "Shift (Right)", RSHIFT, UCHAR_SHIFT_1) CKC(0x08, "Home  Clr", INSERT, UCHAR_KEY(HOME))
	CK(0x04, "\xc3\xb6", QUOTE) CKC(0x02, "@", CLOSEBRACE, '@') CKCC(0x01, ":", BACKSLASH2, ':', '*')
	C64_ROW7_SPECIAL
	C64_CONTROLLERS
INPUT_PORTS_END

// No keyboard and no Restore: only the game ports.
INPUT_PORTS_START(c64gs)
	PORT_START("ROW0") CNONE(0xff)
	PORT_START("ROW1") CNONE(0xff)
	PORT_START("ROW2") CNONE(0xff)
	PORT_START("ROW3") CNONE(0xff)
	PORT_START("ROW4") CNONE(0xff)
	PORT_START("ROW5") CNONE(0xff)
	PORT_START("ROW6") CNONE(0xff)
	PORT_START("ROW7") CNONE(0xff)
	PORT_START("SPECIAL") CNONE(0xff)
	C64_CONTROLLERS
INPUT_PORTS_END
// clang-format on

#undef CK
#undef CKC
#undef CKCC
#undef CNONE

/* ----- machine configurations ----- */

MCONFIG_START(c64_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6510_get_info, C64_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c64_mem)
	MCONFIG_DEVICE_CONFIG(c64_m6510_intf)
	MCONFIG_CPU_VBLANK_INT("screen", c64_frame_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(c64_machine_start)
	MCONFIG_MACHINE_RESET(c64_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16715556859294022LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 263)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 417, 0, 234)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(c64_palette_init)
	MCONFIG_VIDEO_UPDATE(c64_video_update)

	MCONFIG_DEVICE_ADD("vic2", VIC2, 0)
	MCONFIG_DEVICE_CONFIG(c64_vic2_ntsc_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sid6581", SOUND_SID6581, C64_NTSC_CLOCK)
	MCONFIG_SOUND_CONFIG(c64_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", c64_quickload, "p00,prg,t64", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_CASSETTE_ADD("cassette", cbm_cassette_config)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, C64_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(c64_cia0_intf)
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, C64_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(c64_cia1_intf)

	MCONFIG_CBM_IEC_BUS_ADD("iec", c64_iec_chain)
	MCONFIG_C1541_ADD("c1541", C1541, "iec", 8)

	MCONFIG_C64_CARTSLOTS
MCONFIG_END

MCONFIG_START(c64pal_machine_config)
	MCONFIG_INCLUDE(c64_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(C64_PAL_CLOCK)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 50)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19950306927798896LL)
	MCONFIG_SCREEN_SIZE(504, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 402, 0, 283)
	MCONFIG_DEVICE_MODIFY("vic2")
	MCONFIG_DEVICE_CONFIG(c64_vic2_pal_intf)
	MCONFIG_DEVICE_MODIFY("sid6581")
	MCONFIG_DEVICE_CLOCK(C64_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("cia_0")
	MCONFIG_DEVICE_CLOCK(C64_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("cia_1")
	MCONFIG_DEVICE_CLOCK(C64_PAL_CLOCK)
MCONFIG_END

MCONFIG_START(pet64_machine_config)
	MCONFIG_INCLUDE(c64_machine_config)
	MCONFIG_PALETTE_INIT(pet64_palette_init)
MCONFIG_END

MCONFIG_START(sx64_machine_config)
	MCONFIG_INCLUDE(c64pal_machine_config)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 180000)
	MCONFIG_DEVICE_REMOVE("c1541")
	MCONFIG_C1541_ADD("c1541", SX1541, "iec", 8)
	MCONFIG_DEVICE_REMOVE("dac")
	MCONFIG_DEVICE_REMOVE("cassette")
MCONFIG_END

MCONFIG_START(c64gs_machine_config)
	MCONFIG_INCLUDE(c64pal_machine_config)
	MCONFIG_DEVICE_REMOVE("dac")
	MCONFIG_DEVICE_REMOVE("cassette")
	MCONFIG_DEVICE_REMOVE("quickload")
MCONFIG_END

MCONFIG_START(ultimax_machine_config)
	MCONFIG_INCLUDE(c64_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ultimax_mem)
	MCONFIG_DEVICE_MODIFY("vic2")
	MCONFIG_DEVICE_CONFIG(ultimax_vic2_intf)
	MCONFIG_DEVICE_REMOVE("iec")
	MCONFIG_DEVICE_REMOVE("c1541")
	MCONFIG_DEVICE_REMOVE("cart1")
	MCONFIG_DEVICE_REMOVE("cart2")
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,e0,f0")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_START(c64_cart_start)
	MCONFIG_CARTSLOT_LOAD(c64_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(c64_cart_unload)
MCONFIG_END

/* ----- ROM sets ----- */

#define C64_REGIONS ROM_REGION(0x19400, "maincpu", 0)
#define C64_CART ROM_REGION(0x80000, "cart", ROMREGION_ERASE00)
#define BASIC_ROM(name) ROM_LOAD(name, 0x10000, 0x2000, CRC(f833d117))
#define CHAR_ROM(name) ROM_LOAD(name, 0x14000, 0x1000, CRC(ec4272ee))

ROM_START(c64)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_DEFAULT_BIOS("r3")
	ROM_SYSTEM_BIOS(0, "r1", "Kernal rev. 1")
	ROMX_LOAD("901227-01.bin", 0x12000, 0x2000, CRC(dce782fa), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r2", "Kernal rev. 2")
	ROMX_LOAD("901227-02.bin", 0x12000, 0x2000, CRC(a5c687b3), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "r3", "Kernal rev. 3")
	ROMX_LOAD("901227-03.bin", 0x12000, 0x2000, CRC(dbe3e7c7), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("jiffydos c64.bin", 0x12000, 0x2000, CRC(2f79984c), ROM_BIOS(4))
	CHAR_ROM("901225-01.bin")
	C64_CART
ROM_END

ROM_START(c64jpn)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_LOAD("906145-02.bin", 0x12000, 0x2000, CRC(3a9ef6f1))
	ROM_LOAD("906143-02.bin", 0x14000, 0x1000, CRC(1604f6c1))
	C64_CART
ROM_END

ROM_START(c64swe)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_LOAD("kernel.swe", 0x12000, 0x2000, CRC(f10c2c25))
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "Swedish Characters")
	ROMX_LOAD("charswe.bin", 0x14000, 0x1000, CRC(bee9b3fd), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "alt", "Swedish Characters (Alt)")
	ROMX_LOAD("charswe2.bin", 0x14000, 0x1000, CRC(377a382b), ROM_BIOS(2))
	C64_CART
ROM_END

ROM_START(pet64)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_LOAD("901246-01.bin", 0x12000, 0x2000, CRC(789c8cc5))
	CHAR_ROM("901225-01.bin")
	C64_CART
ROM_END

ROM_START(sx64)
	C64_REGIONS
	BASIC_ROM("901226-01.ud4")
	ROM_DEFAULT_BIOS("cbm")
	ROM_SYSTEM_BIOS(0, "cbm", "Original")
	ROMX_LOAD("251104-04.ud3", 0x12000, 0x2000, CRC(2c5965d4), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("jiffydos sx64.ud3", 0x12000, 0x2000, CRC(2b5a88f5), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "1541flash", "1541 FLASH!")
	ROMX_LOAD("1541 flash.ud3", 0x12000, 0x2000, CRC(0a1c9b85), ROM_BIOS(3))
	CHAR_ROM("901225-01.ud1")
	C64_CART
ROM_END

ROM_START(vip64)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_LOAD("kernelsx.swe", 0x12000, 0x2000, CRC(7858d3d7))
	ROM_LOAD("charswe.bin", 0x14000, 0x1000, CRC(bee9b3fd))
	C64_CART
ROM_END

// No character ROM: 0x14000 stays zero.
ROM_START(dx64)
	C64_REGIONS
	BASIC_ROM("901226-01.bin")
	ROM_LOAD("dx64kern.bin", 0x12000, 0x2000, CRC(58065128))
	C64_CART
ROM_END

ROM_START(c64c)
	C64_REGIONS
	ROM_LOAD("251913-01.bin", 0x10000, 0x4000, CRC(0010ec31))
	CHAR_ROM("901225-01.bin")
	C64_CART
ROM_END

ROM_START(c64gs)
	C64_REGIONS
	ROM_LOAD("390852-01.bin", 0x10000, 0x4000, CRC(b0a9c2da))
	CHAR_ROM("901225-01.bin")
	C64_CART
ROM_END

ROM_START(c64dtv)
	ROM_REGION(0x220000, "maincpu", 0)
	ROM_LOAD("flash.u2", 0x20000, 0x200000, CRC(b820375a))
	ROM_COPY("maincpu", 0x2a000, 0x10000, 0x2000)
	ROM_COPY("maincpu", 0x2e000, 0x12000, 0x2000)
	ROM_COPY("maincpu", 0x2d000, 0x14000, 0x1000)
ROM_END

ROM_START(max)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	C64_CART
ROM_END

#undef C64_REGIONS
#undef C64_CART
#undef BASIC_ROM
#undef CHAR_ROM

/* ----- system records ----- */

#define C64_DRIVER(name, parent, rom, desc, year, maker, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/c64.cpp", parent, #name, desc, year, maker, \
		                                config, INPUT_PORTS_NAME(ports), init, ROM_NAME(rom), nullptr, flags };

#define CBM "Commodore Business Machines"
C64_DRIVER(max, "0", max, "Commodore Max Machine", "1982", CBM, ultimax_machine_config, c64, ultimax_init, 0)
C64_DRIVER(c64, "0", c64, "Commodore 64 (NTSC)", "1982", CBM, c64_machine_config, c64, c64_init, 0)
C64_DRIVER(c64pal, "c64", c64, "Commodore 64 (PAL)", "1982", CBM, c64pal_machine_config, c64, c64pal_init, 0)
C64_DRIVER(c64jpn, "c64", c64jpn, "Commodore 64 (Japan)", "1982", CBM, c64_machine_config, c64, c64_init, 0)
C64_DRIVER(vic64s, "c64", c64swe, "VIC 64S", "1982", CBM, c64pal_machine_config, c64swe, c64pal_init, 0)
C64_DRIVER(c64swe, "c64", c64swe, "Commodore 64 (Sweden/Finland)", "1982", CBM, c64pal_machine_config, c64swe,
           c64pal_init, 0)
C64_DRIVER(pet64, "c64", pet64, "PET 64 (NTSC)", "1983", CBM, pet64_machine_config, c64, c64_init, 0)
C64_DRIVER(cbm4064, "c64", pet64, "CBM 4064 (NTSC)", "1983", CBM, pet64_machine_config, c64, c64_init, 0)
C64_DRIVER(edu64, "c64", c64, "Educator 64 (NTSC)", "1983", CBM, pet64_machine_config, c64, c64_init, 0)
C64_DRIVER(sx64, "c64", sx64, "SX-64 Executive Computer (PAL)", "1984", CBM, sx64_machine_config, c64, sx64_init,
           GAME_NOT_WORKING)
C64_DRIVER(vip64, "c64", vip64, "VIP64 (SX64 PAL), Swedish Expansion Kit", "1984", CBM, sx64_machine_config,
           c64swe, sx64_init, GAME_NOT_WORKING)
C64_DRIVER(dx64, "c64", dx64, "DX-64 (Prototype, PAL)", "198?", CBM, sx64_machine_config, c64, sx64_init,
           GAME_NOT_WORKING)
C64_DRIVER(c64c, "c64", c64c, "Commodore 64C (NTSC)", "1986", CBM, c64_machine_config, c64, c64_init, 0)
C64_DRIVER(c64cpal, "c64", c64c, "Commodore 64C (PAL)", "1986", CBM, c64pal_machine_config, c64, c64pal_init, 0)
C64_DRIVER(c64g, "c64", c64c, "Commodore 64G (PAL)", "1986", CBM, c64pal_machine_config, c64, c64pal_init, 0)
C64_DRIVER(c64gs, "c64", c64gs, "Commodore 64 Games System (PAL)", "1990", CBM, c64gs_machine_config, c64gs,
           c64gs_init, 0)
C64_DRIVER(c64dtv, "c64", c64dtv, "Commodore 64 Direct-to-TV (Version 2 050711)", "2005", "The Toy:Lobster Company",
           c64_machine_config, c64, c64_init, GAME_NOT_WORKING)
#undef CBM
#undef C64_DRIVER
