// osborne1.cpp - the Osborne-1: address and I/O maps, the keyboard rows,
// the machine configuration (Z80 with its daisy device, two PIAs, MB8877
// and two drives, beeper, the scanline-drawn screen), the ROM set with its
// BIOS choices and the record. The glue is machine/osborne1.cpp.
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/osborne1.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// clang-format off
static ADDRESS_MAP_START(osborne1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ_BANK("bank1") AM_WRITE(osborne1_0000_w)
	AM_RANGE(0x1000, 0x1fff) AM_READ_BANK("bank2") AM_WRITE(osborne1_1000_w)
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE(osborne1_2000_r, osborne1_2000_w)
	AM_RANGE(0x3000, 0x3fff) AM_READ_BANK("bank3") AM_WRITE(osborne1_3000_w)
	AM_RANGE(0x4000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank4") AM_WRITE(osborne1_videoram_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(osborne1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_WRITE(osborne1_bankswitch_w)
ADDRESS_MAP_END
// clang-format on

#define OKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define OCHR(mask, name, item, plain, shifted) OKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))

// clang-format off
INPUT_PORTS_START(osborne1)
	PORT_START("ROW0")
	OKEY(0x01, "Esc", ESC, PORT_CHAR(27)) OKEY(0x02, "Tab", TAB, PORT_CHAR(9))
	OKEY(0x04, "Ctrl", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2))
	PORT_BIT(0x08, 0x08, UNUSED)
	OKEY(0x10, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	OKEY(0x20, "Return", ENTER, PORT_CHAR(13)) OCHR(0x40, "' \"", QUOTE, '\'', '"') OCHR(0x80, "[ ]", OPENBRACE, '[', ']')
	PORT_START("ROW1")
	OCHR(0x01, "1 !", 1, '1', '!') OCHR(0x02, "2 @", 2, '2', '@') OCHR(0x04, "3 #", 3, '3', '#')
	OCHR(0x08, "4 $", 4, '4', '$') OCHR(0x10, "5 %", 5, '5', '%') OCHR(0x20, "6 ^", 6, '6', '^')
	OCHR(0x40, "7 &", 7, '7', '&') OCHR(0x80, "8 *", 8, '8', '*')
	PORT_START("ROW2")
	OKEY(0x01, "Up", UP) OKEY(0x02, "Left", LEFT) OCHR(0x04, "0 )", 0, '0', ')') OKEY(0x08, "Space", SPACE, PORT_CHAR(' '))
	OCHR(0x10, ". >", STOP, '.', '>') OCHR(0x20, "p P", P, 'p', 'P') OCHR(0x40, "o O", O, 'o', 'O')
	OCHR(0x80, "9 (", 9, '9', '(')
	PORT_START("ROW3")
	OCHR(0x01, "q Q", Q, 'q', 'Q') OCHR(0x02, "w W", W, 'w', 'W') OCHR(0x04, "e E", E, 'e', 'E')
	OCHR(0x08, "r R", R, 'r', 'R') OCHR(0x10, "t T", T, 't', 'T') OCHR(0x20, "y Y", Y, 'y', 'Y')
	OCHR(0x40, "u U", U, 'u', 'U') OCHR(0x80, "i I", I, 'i', 'I')
	PORT_START("ROW4")
	OCHR(0x01, "a A", A, 'a', 'A') OCHR(0x02, "s S", S, 's', 'S') OCHR(0x04, "d D", D, 'd', 'D')
	OCHR(0x08, "f F", F, 'f', 'F') OCHR(0x10, "g G", G, 'g', 'G') OCHR(0x20, "h H", H, 'h', 'H')
	OCHR(0x40, "j J", J, 'j', 'J') OCHR(0x80, "k K", K, 'k', 'K')
	PORT_START("ROW5")
	OCHR(0x01, "z Z", Z, 'z', 'Z') OCHR(0x02, "x X", X, 'x', 'X') OCHR(0x04, "c C", C, 'c', 'C')
	OCHR(0x08, "v V", V, 'v', 'V') OCHR(0x10, "b B", B, 'b', 'B') OCHR(0x20, "n N", N, 'n', 'N')
	OCHR(0x40, "m M", M, 'm', 'M') OCHR(0x80, ", <", COMMA, ',', '<')
	PORT_START("ROW6")
	OKEY(0x01, "Right", RIGHT) OKEY(0x02, "Down", DOWN) OCHR(0x04, "- _", MINUS, '-', '_')
	OCHR(0x08, "/ ?", SLASH, '/', '?') OCHR(0x10, "; :", COLON, ';', ':') OCHR(0x20, "\\ |", BACKSLASH, '\\', '|')
	OCHR(0x40, "l L", L, 'l', 'L') OCHR(0x80, "= +", EQUALS, '=', '+')
	PORT_START("ROW7")
	PORT_BIT(0xf7, 0xf7, UNUSED)
	PORT_BIT(0x08, 0x00, KEYBOARD) PORT_NAME("Alpha Lock") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	PORT_DIPSETTING(0x08, "Off")
	PORT_DIPSETTING(0x00, "On")
INPUT_PORTS_END
// clang-format on

#undef OKEY
#undef OCHR

// 8 x 10 dots, row r of every character at byte r x 128
static const gfx_layout osborne1_charlayout = { 8, 10, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                            { 0 * 128 * 8, 1 * 128 * 8, 2 * 128 * 8, 3 * 128 * 8, 4 * 128 * 8,
	                                              5 * 128 * 8, 6 * 128 * 8, 7 * 128 * 8, 8 * 128 * 8, 9 * 128 * 8 },
	                                            8 };

// The layout reads 10 rows of 128 bytes, 1280 (0x500) in all, which fits the 0x800 bytes of
// "gfx1". Rows of one character lie 128 bytes apart: row 3 of character 65 is byte 3 x 128 + 65 =
// 449. One colour set from pen 0 means a one-plane character uses pens 0 and 1 of the three in the
// palette. The entry with a null region ends the list and must stay last.
static const gfx_decode_entry osborne1_gfxdecode[] = { { "gfx1", 0, &osborne1_charlayout, 0, 1, 0, 0 },
	                                                   { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The Z80 walks this list of device tags to find who is interrupting and to fetch the vector on
// acknowledge. Earlier entries have higher priority, and the null pointer ends the list. The tag
// must match the OSBORNE1_DAISY device added in the configuration. There, MCONFIG_DEVICE_CONFIG
// applies to the device added last, so the line that passes this list has to stay between the CPU
// and the next device.
static const z80_daisy_config osborne1_daisy_chain[] = { "osborne1_daisy", nullptr };

// The slots are six inputs (ports A and B, CA1, CB1, CA2, CB2), four outputs (A, B, CA2, CB2) and
// the two interrupt lines. Only the eleventh, interrupt A, is connected, so "pia_0" can interrupt
// the machine, but its port data goes nowhere through this table. The empty slots have to stay, as
// they keep the handler in its place.
static const pia6821_interface osborne1_ieee_pia_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                        DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                        DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(osborne1_pia0_irq_a),
	                                                        DEVCB_NULL };

// The slot order is the same as in the table above. Ports A and B go out as whole bytes through
// DEVCB_HANDLER, while CB2 and interrupt A are single lines and need DEVCB_LINE. Interrupt A has
// its own function, apart from the one for "pia_0", so the machine code can tell which chip raised
// it. Interrupt B is unconnected on both chips.
static const pia6821_interface osborne1_video_pia_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(osborne1_video_pia_port_a_w), DEVCB_HANDLER(osborne1_video_pia_port_b_w), DEVCB_NULL,
	DEVCB_LINE(osborne1_video_pia_cb2_w), DEVCB_LINE(osborne1_pia1_irq_a), DEVCB_NULL
};

// The density input and both outputs, interrupt and data request, are left open, so the controller
// signals nothing to the machine by callback. The tag array has four places whatever the machine
// has: drives 0 and 1 name the two drives added in the configuration, and the null entries mark 2
// and 3 as absent. A third drive would need both a tag here and a device there.
static const wd17xx_interface osborne1_wd17xx_interface = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                        { "floppy0", "floppy1", nullptr, nullptr } };

// Both drives share this table, so they cannot differ in type or formats. The type describes the
// mechanism, 40 tracks on two sides or 80 track sides, and floppyoptions_osborne1 separately lists
// the image formats that can be opened. The five callback slots before them are unused.
static const floppy_config osborne1_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                  FLOPPY_STANDARD_5_25_DSDD40, floppyoptions_osborne1, 0 };

// clang-format off
MCONFIG_START(osborne1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3993600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, osborne1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, osborne1_io)
	MCONFIG_DEVICE_CONFIG(osborne1_daisy_chain)
	MCONFIG_MACHINE_RESET(osborne1_machine_reset)

	MCONFIG_DEVICE_ADD("osborne1_daisy", OSBORNE1_DAISY, 0)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666557440LL)
	MCONFIG_SCREEN_VBLANK_TIME(1282051282042880LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 260)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 415, 0, 239)
	MCONFIG_GFXDECODE(osborne1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(osborne1_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(osborne1_ieee_pia_config)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(osborne1_video_pia_config)

	MCONFIG_WD17XX_ADD("mb8877", MB8877, osborne1_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", osborne1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", osborne1_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("68K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END
// clang-format on

ROM_START(osborne1)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "ver144", "BIOS version 1.44")
	ROMX_LOAD("osb144.bin", 0x0000, 0x1000, CRC(c0596b14) SHA1(ee6a9cc9be3ddc5949d3379351c1d58a175ce9ac), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "verA", "BIOS version A")
	ROMX_LOAD("osba.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "ver12", "BIOS version 1.2")
	ROMX_LOAD("osb12.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "ver121", "BIOS version 1.2.1")
	ROMX_LOAD("osb121.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "ver13", "BIOS version 1.3")
	ROMX_LOAD("osb13.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "ver14", "BISO version 1.4")
	ROMX_LOAD("osb14.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(6))
	ROM_SYSTEM_BIOS(6, "ver143", "BIOS version 1.43")
	ROMX_LOAD("osb143.bin", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(7))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("osbchr.bin", 0x0000, 0x0800, BAD_DUMP CRC(6c1eab0d) SHA1(b04459d377a70abc9155a5486003cb795342c801))
ROM_END

extern const game_driver driver_osborne1;
// A const object at namespace scope has internal linkage in C++, so the extern declaration just
// above is what lets other sources refer to this record. The parent "0" means that the set is no
// clone. The fields are positional, and INPUT_PORTS_NAME and ROM_NAME build the names that
// INPUT_PORTS_START and ROM_START defined, so renaming the set means changing all of them
// together. Unlike the Orion records, this one supplies an init function, osborne1_driver_init,
// which runs before the machine's first reset.
const game_driver driver_osborne1 = { "src/drux/drivers/osborne1.cpp", "0", "osborne1", "Osborne-1", "1981", "Osborne",
	                                  osborne1_machine_config, INPUT_PORTS_NAME(osborne1), osborne1_driver_init,
	                                  ROM_NAME(osborne1), nullptr, 0 };
