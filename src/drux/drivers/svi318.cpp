// svi318.cpp - the Spectravideo SVI-318 and SVI-328 (PAL and NTSC) and the
// SVI-328 with the SVI-806 80-column card: address maps, input ports,
// machine configurations, ROM sets and the six records. The hardware is
// machine/svi318.cpp.
#include "drux/drivers/svi318.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/svi_cas.h"
#include "drux/formats/svi_dsk.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "emu/video/tms9928a.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(svi318_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE(svi318_writemem1)
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank2") AM_WRITE(svi318_writemem2)
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank3") AM_WRITE(svi318_writemem3)
ADDRESS_MAP_END

static ADDRESS_MAP_START(svi328_806_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE(svi318_writemem1)
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank2") AM_WRITE(svi318_writemem2)
	AM_RANGE(0xc000, 0xefff) AM_READ_BANK("bank3") AM_WRITE(svi318_writemem3)
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank4") AM_WRITE(svi318_writemem4)
ADDRESS_MAP_END

#define SVI318_IO \
	AM_GLOBALMASK(0xff) \
	AM_UNMAP_HIGH \
	AM_RANGE(0x80, 0x80) AM_WRITE(TMS9928A_vram_w) \
	AM_RANGE(0x81, 0x81) AM_WRITE(TMS9928A_register_w) \
	AM_RANGE(0x84, 0x84) AM_READ(TMS9928A_vram_r) \
	AM_RANGE(0x85, 0x85) AM_READ(TMS9928A_register_r) \
	AM_RANGE(0x88, 0x88) AM_DEVWRITE("ay8910", ay8910_address_w) \
	AM_RANGE(0x8c, 0x8c) AM_DEVWRITE("ay8910", ay8910_data_w) \
	AM_RANGE(0x90, 0x90) AM_DEVREAD("ay8910", ay8910_r) \
	AM_RANGE(0x96, 0x97) AM_WRITE(svi318_ppi_w) \
	AM_RANGE(0x98, 0x9a) AM_READ(svi318_ppi_r)

static ADDRESS_MAP_START(svi318_io, ADDRESS_SPACE_IO, 8)
	SVI318_IO
	AM_RANGE(0x00, 0x38) AM_READWRITE(svi318_io_ext_r, svi318_io_ext_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(svi328_806_io, ADDRESS_SPACE_IO, 8)
	SVI318_IO
	AM_RANGE(0x00, 0x58) AM_READWRITE(svi318_io_ext_r, svi318_io_ext_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define SCHR(mask, name, item, plain, shifted) SKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define SLET(mask, letter) SCHR(mask, #letter, letter, #letter[0] + 0x20, #letter[0])

// clang-format off
#define SVI318_KEYS \
	PORT_START("LINE0") \
	SCHR(0x01, "0", 0, '0', ')') SCHR(0x02, "1", 1, '1', '!') SCHR(0x04, "2", 2, '2', '@') \
	SCHR(0x08, "3", 3, '3', '#') SCHR(0x10, "4", 4, '4', '$') SCHR(0x20, "5", 5, '5', '%') \
	SCHR(0x40, "6", 6, '6', '^') SCHR(0x80, "7", 7, '7', '&') \
	PORT_START("LINE1") \
	SCHR(0x01, "8", 8, '8', '*') SCHR(0x02, "9", 9, '9', '(') SCHR(0x04, ": ;", COLON, ':', ';') \
	SCHR(0x08, "' \"", QUOTE, '\'', '"') SCHR(0x10, ", <", COMMA, ',', '<') SCHR(0x20, "= +", EQUALS, '=', '+') \
	SCHR(0x40, ". >", STOP, '.', '>') SCHR(0x80, "/ ?", SLASH, '/', '?') \
	PORT_START("LINE2") \
	SCHR(0x01, "- _", MINUS, '-', '_') SLET(0x02, A) SLET(0x04, B) SLET(0x08, C) SLET(0x10, D) \
	SLET(0x20, E) SLET(0x40, F) SLET(0x80, G) \
	PORT_START("LINE3") \
	SLET(0x01, H) SLET(0x02, I) SLET(0x04, J) SLET(0x08, K) SLET(0x10, L) SLET(0x20, M) SLET(0x40, N) \
	SLET(0x80, O) \
	PORT_START("LINE4") \
	SLET(0x01, P) SLET(0x02, Q) SLET(0x04, R) SLET(0x08, S) SLET(0x10, T) SLET(0x20, U) SLET(0x40, V) \
	SLET(0x80, W) \
	PORT_START("LINE5") \
	SLET(0x01, X) SLET(0x02, Y) SLET(0x04, Z) SCHR(0x08, "[ {", OPENBRACE, '[', '{') \
	SCHR(0x10, "\\ ~", BACKSLASH, '\\', '~') SCHR(0x20, "] }", CLOSEBRACE, ']', '}') \
	SKEY(0x40, "Backspace", BACKSPACE, PORT_CHAR(8)) SKEY(0x80, "\xe2\x86\x91", UP, PORT_CHAR(UCHAR_KEY(UP))) \
	PORT_START("LINE6") \
	SKEY(0x01, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)) \
	SKEY(0x02, "Ctrl", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) SKEY(0x04, "Left Grph", LALT) \
	SKEY(0x08, "Rright Grph", RALT) SKEY(0x10, "Esc", ESC, PORT_CHAR(27)) SKEY(0x20, "Stop", END) \
	SKEY(0x40, "Enter", ENTER, PORT_CHAR(13)) SKEY(0x80, "\xe2\x86\x90", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) \
	PORT_START("LINE7") \
	SKEY(0x01, "F1  F6", F1) SKEY(0x02, "F2  F7", F2) SKEY(0x04, "F3  F8", F3) SKEY(0x08, "F4  F9", F4) \
	SKEY(0x10, "F5  F10", F5) SKEY(0x20, "CLS/HM  Copy", HOME) SKEY(0x40, "Ins  Paste", INSERT) \
	SKEY(0x80, "\xe2\x86\x93", DOWN, PORT_CHAR(UCHAR_KEY(DOWN))) \
	PORT_START("LINE8") \
	SKEY(0x01, "Space", SPACE, PORT_CHAR(' ')) SKEY(0x02, "Tab", TAB, PORT_CHAR(9)) \
	SKEY(0x04, "Del  Cut", DEL) SKEY(0x08, "Caps Lock", CAPSLOCK) SKEY(0x10, "Select", PAUSE) \
	SKEY(0x20, "Print", PRTSCR) PORT_BIT(0x40, 0x40, UNUSED) \
	SKEY(0x80, "\xe2\x86\x92", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT)))

#define SVI318_NO_KEYPAD \
	PORT_START("LINE9") PORT_BIT(0xff, 0xff, UNUSED) \
	PORT_START("LINE10") PORT_BIT(0xff, 0xff, UNUSED)

#define SVI328_KEYPAD \
	PORT_START("LINE9") \
	SKEY(0x01, "Keypad 0", 0_PAD) SKEY(0x02, "Keypad 1", 1_PAD) SKEY(0x04, "Keypad 2", 2_PAD) \
	SKEY(0x08, "Keypad 3", 3_PAD) SKEY(0x10, "Keypad 4", 4_PAD) SKEY(0x20, "Keypad 5", 5_PAD) \
	SKEY(0x40, "Keypad 6", 6_PAD) SKEY(0x80, "Keypad 7", 7_PAD) \
	PORT_START("LINE10") \
	SKEY(0x01, "Keypad 8", 8_PAD) SKEY(0x02, "Keypad 9", 9_PAD) SKEY(0x04, "Keypad +", PLUS_PAD) \
	SKEY(0x08, "Keypad -", MINUS_PAD) SKEY(0x10, "Keypad *", ASTERISK) SKEY(0x20, "Keypad /", SLASH_PAD) \
	SKEY(0x40, "Keypad Enter", ENTER_PAD) SKEY(0x80, "Keypad ,", DEL_PAD)

#define SVI318_CONTROLS \
	PORT_START("JOYSTICKS") \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) \
	PORT_START("BUTTONS") \
	PORT_BIT(0x0f, 0x0f, UNUSED) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1) \
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_PLAYER(2) \
	PORT_BIT(0xc0, 0xc0, UNUSED) \
	PORT_START("CONFIG") \
	PORT_DIPNAME(0x20, 0x20, "Enforce 4 sprites/line") \
	PORT_DIPSETTING(0x00, DEF_STR(No)) \
	PORT_DIPSETTING(0x20, DEF_STR(Yes))

INPUT_PORTS_START(svi318)
	SVI318_KEYS
	SVI318_NO_KEYPAD
	SVI318_CONTROLS
INPUT_PORTS_END

INPUT_PORTS_START(svi328)
	SVI318_KEYS
	SVI328_KEYPAD
	SVI318_CONTROLS
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const i8255a_interface svi318_ppi8255_interface = {
	DEVCB_HANDLER(svi318_ppi_port_a_r), DEVCB_HANDLER(svi318_ppi_port_b_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(svi318_ppi_port_c_w)
};

// Port A is used for input and port B for output; the two null callbacks between them are the
// directions not wired. Both handlers take an address space like ordinary memory handlers, which
// is why the entries name the "maincpu" device and its program space. The three equal values give
// the sound channels the same load, so none is louder than another by wiring.
static const ay8910_interface svi318_ay8910_interface = {
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, svi318_psg_port_a_r),
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, svi318_psg_port_b_w)
};

// The two serial chips share one interrupt handler, and this one alone has a callback in the last
// slot. The first value is the input clock in Hz, which an 8250 divides by 16 and by its
// programmed divisor: 1,000,000 / 16 / 208 is about 300 baud. Changing the clock changes the speed
// of every divisor a program sets.
static const ins8250_interface svi318_ins8250_0 = { 1000000, svi318_ins8250_interrupt, nullptr, nullptr,
	                                                svi318_ins8250_refresh_connected };
// The faster clock gives exact standard rates: 3,072,000 / 16 / 20 is 9,600 baud. The same divisor
// on the other chip would give 3,125, so the two entries must not be swapped.
static const ins8250_interface svi318_ins8250_1 = { 3072000, svi318_ins8250_interrupt, nullptr, nullptr, nullptr };

// The initial state has play pressed and the motor enabled. Combining the two flags with | yields
// an integer, which C++ does not turn back into the enumeration by itself, hence the cast. The
// format list decides which tape images can be opened.
static const cassette_config svi318_cassette_config = {
	svi_cassette_formats, nullptr, cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED)
};

// Interrupt request and data request each go to a handler of their own, so the machine code can
// follow the two lines separately. The drive names must equal the tags given to
// MCONFIG_FLOPPY_DRIVE_ADD in svi318_pal; the null entries leave the third and fourth drive
// positions empty, and a further drive needs both a name here and a device there.
static const wd17xx_interface svi318_wd17xx_interface = {
	DEVCB_NULL, DEVCB_LINE(svi318_fdc_intrq_w), DEVCB_LINE(svi318_fdc_drq_w), { "floppy0", "floppy1", nullptr, nullptr }
};

// Shared by "floppy0" and "floppy1", so a change of drive type or image formats applies to both.
// The five null callbacks leave the drive's own signal lines unconnected; the controller reaches
// the drives by the tags in its interface instead.
static const floppy_config svi318_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, svi318_floppy_options, 0
};

// The string is the tag of the screen the controller drives, and must match the screen added in
// svi328_806_pal, not the TMS9928A's "screen". The 8 is the width of a character in pixels, so 80
// characters fill the 640 visible ones. A 6845 counts one character per clock, so its 1,500,000 Hz
// make 12 million pixels a second. The picture is produced by svi806_update_row; the remaining
// callbacks are unused.
static const mc6845_interface svi806_crtc_interface = {
	"svi806", 8, nullptr, svi806_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr
};

// 8 x 8 characters in 16-byte cells, one byte a row
static const gfx_layout svi806_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	16 * 8, nullptr, nullptr
};

// The layout's 256 characters of 16 bytes take up 0x1000 bytes, the whole "gfx1" region. One bit
// per pixel needs two pens a colour, so 9 colours use pens 0 to 17, which is why svi328_806_pal
// sets a palette length of 18. Colour 8, the last, is pens 16 and 17, just beyond the sixteen
// colours of the TMS9928A. Raising the colour count means raising the palette length as well.
static const gfx_decode_entry svi806_gfxdecode[] = { { "gfx1", 0, &svi806_charlayout, 0, 9, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Tells the "wave" sound device which cassette to listen to, so it has to stay equal to the tag in
// MCONFIG_CASSETTE_ADD. It is a named array because the configuration macro is given an object, as
// with the interface structures above.
static const char svi318_cassette_tag[] = "cassette";

// The Z80 clock in Hz, used for the PAL and the NTSC machines alike: the NTSC configurations
// change the machine start and the screen refresh but leave the CPU entry as inherited. A frame is
// therefore about 71,591 clocks at 50 Hz and 59,659 at 60 Hz.
#define SVI318_CLOCK 3579545
// Half the CPU clock, 1,789,772.5 Hz, rounded up to a whole number. It sets the pitch of
// everything the AY-3-8910 plays, so it has to follow any change to SVI318_CLOCK by hand.
#define SVI318_PSG_CLOCK 1789773
// Screen periods are given in attoseconds, 10^18 to the second: 10^18 / 50 is 2 x 10^16, or 20 ms.
// The LL suffix marks the literal as 64-bit, which a value of this size needs.
#define SVI318_50HZ 20000000000000000LL
// 10^18 / 60 with the fraction cut off, about 16.67 ms. The NTSC configurations first include a
// PAL one and then set this on "screen", so it must come after the include to replace the 50 Hz
// value.
#define SVI318_60HZ 16666666666666666LL
// 2.5 ms, also in attoseconds. It is a fixed time, not a share of the frame: one eighth of a 50 Hz
// frame but 15 per cent of a 60 Hz one. Both the TMS9928A screen and the card's "svi806" screen
// use it.
#define SVI318_VBLANK 2500000000000000LL

// The base of the other five configurations, directly or through another, so an edit here reaches
// all six machines. Later entries override earlier ones: tms9928a_config must be included before
// "screen" can be modified, and svi328_806_pal replaces both address maps and the reset function
// in the same way. The quantum of 16,666,666,666,666 attoseconds is 1/60,000 second, or about 60
// CPU clocks. SVI328_RAM changes only the default size and the options, so the 0xcd fill value
// carries over. Device tags are used by the interface structures above and must be renamed in both
// places.
MCONFIG_START(svi318_pal)
	MCONFIG_DRIVER_DATA(svi318_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, SVI318_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, svi318_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, svi318_io)
	MCONFIG_CPU_VBLANK_INT("screen", svi318_interrupt)
	MCONFIG_QUANTUM_TIME(16666666666666LL)

	MCONFIG_MACHINE_START(svi318_machine_start_pal)
	MCONFIG_MACHINE_RESET(svi318_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(svi318_ppi8255_interface)
	MCONFIG_INS8250_ADD("ins8250_0", svi318_ins8250_0)
	MCONFIG_INS8250_ADD("ins8250_1", svi318_ins8250_1)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(SVI318_50HZ)
	MCONFIG_SCREEN_VBLANK_TIME(SVI318_VBLANK)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(svi318_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, SVI318_PSG_CLOCK)
	MCONFIG_SOUND_CONFIG(svi318_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", svi318_cassette_config)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, svi318_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", svi318_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", svi318_floppy_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_START(svi318_cart_start)
	MCONFIG_CARTSLOT_LOAD(svi318_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(svi318_cart_unload)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K,96K,160K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(svi318_ntsc)
	MCONFIG_INCLUDE(svi318_pal)
	MCONFIG_MACHINE_START(svi318_machine_start_ntsc)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(SVI318_60HZ)
MCONFIG_END

#define SVI328_RAM \
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE("64K") \
	MCONFIG_RAM_EXTRA_OPTIONS("96K,160K")

MCONFIG_START(svi328_pal)
	MCONFIG_INCLUDE(svi318_pal)
	SVI328_RAM
MCONFIG_END

MCONFIG_START(svi328_ntsc)
	MCONFIG_INCLUDE(svi318_ntsc)
	SVI328_RAM
MCONFIG_END

MCONFIG_START(svi328_806_pal)
	MCONFIG_INCLUDE(svi318_pal)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, svi328_806_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, svi328_806_io)
	MCONFIG_MACHINE_RESET(svi328_806_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(layout_dualhsxs)
	MCONFIG_PALETTE_LENGTH(18)
	MCONFIG_SCREEN_ADD("svi806", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_SCREEN_REFRESH_PERIOD(SVI318_50HZ)
	MCONFIG_SCREEN_VBLANK_TIME(SVI318_VBLANK)
	MCONFIG_GFXDECODE(svi806_gfxdecode)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 1500000)
	MCONFIG_DEVICE_CONFIG(svi806_crtc_interface)
	MCONFIG_VIDEO_UPDATE(svi328_806_video_update)
	SVI328_RAM
MCONFIG_END

MCONFIG_START(svi328_806_ntsc)
	MCONFIG_INCLUDE(svi328_806_pal)
	MCONFIG_MACHINE_START(svi318_machine_start_ntsc)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(SVI318_60HZ)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
ROM_START(svi318)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "111", "SV BASIC v1.11")
	ROMX_LOAD("svi111.rom", 0x0000, 0x8000, CRC(bc433df6) SHA1(10349ce675f6d6d47f0976e39cb7188eba858d89), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "110", "SV BASIC v1.1")
	ROMX_LOAD("svi110.rom", 0x0000, 0x8000, CRC(709904e9) SHA1(7d8daf52f78371ca2c9443e04827c8e1f98c8f2c), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "100", "SV BASIC v1.0")
	ROMX_LOAD("svi100.rom", 0x0000, 0x8000, CRC(98d48655) SHA1(07758272df475e5e06187aa3574241df1b14035b), ROM_BIOS(3))
ROM_END

ROM_START(sv328p80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("svi111.rom", 0x0000, 0x8000, CRC(bc433df6) SHA1(10349ce675f6d6d47f0976e39cb7188eba858d89))
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_SYSTEM_BIOS(0, "english", "English Character Set")
	ROMX_LOAD("svi806.rom", 0x0000, 0x1000, CRC(850bc232) SHA1(ed45cb0e9bd18a9d7bd74f87e620f016a7ae840f), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "swedish", "Swedish Character Set")
	ROMX_LOAD("svi806se.rom", 0x0000, 0x1000, CRC(daea8956) SHA1(3f16d5513ad35692488ae7d864f660e76c6e8ed3), ROM_BIOS(2))
ROM_END
// clang-format on

#define rom_svi318n rom_svi318
#define rom_svi328 rom_svi318
#define rom_svi328n rom_svi318
#define rom_sv328n80 rom_sv328p80

/* ----- system records ----- */

#define SVI_RECORD(name, parent, description, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/svi318.cpp", parent, #name, description, "1983", \
	                                    "Spectravideo", config, INPUT_PORTS_NAME(ports), svi318_init, \
	                                    ROM_NAME(name), nullptr, 0 };

SVI_RECORD(svi318, "0", "SVI-318 (PAL)", svi318_pal, svi318)
SVI_RECORD(svi318n, "svi318", "SVI-318 (NTSC)", svi318_ntsc, svi318)
SVI_RECORD(svi328, "svi318", "SVI-328 (PAL)", svi328_pal, svi328)
SVI_RECORD(svi328n, "svi318", "SVI-328 (NTSC)", svi328_ntsc, svi328)
SVI_RECORD(sv328p80, "svi318", "SVI-328 (PAL) + SVI-806 80 column card", svi328_806_pal, svi328)
SVI_RECORD(sv328n80, "svi318", "SVI-328 (NTSC) + SVI-806 80 column card", svi328_806_ntsc, svi328)
