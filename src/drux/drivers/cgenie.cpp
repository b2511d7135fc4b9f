// cgenie.cpp - the Colour Genie EG2000 and its New Zealand model: address
// maps, keyboard, joystick and keypad ports, the machine configuration, the
// disk and tape formats, ROM sets and records. The handlers are
// machine/cgenie.cpp, the register file and screen video/cgenie.cpp.
#include "drux/drivers/cgenie.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/cgen_cas.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

#define CGENIE_CLOCK 2216808

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(cgenie_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0xf000, 0xf3ff) AM_READWRITE(cgenie_colorram_r, cgenie_colorram_w)
	AM_RANGE(0xf400, 0xf7ff) AM_READWRITE(cgenie_fontram_r, cgenie_fontram_w)
	AM_RANGE(0xf800, 0xf8ff) AM_READ(cgenie_keyboard_r)
	AM_RANGE(0xf900, 0xffdf) AM_NOP
	AM_RANGE(0xffe0, 0xffe3) AM_READWRITE(cgenie_irq_status_r, cgenie_motor_w)
	AM_RANGE(0xffe4, 0xffeb) AM_NOP
	AM_RANGE(0xffec, 0xffec) AM_READWRITE(cgenie_status_r, cgenie_command_w)
	AM_RANGE(0xffed, 0xffed) AM_READWRITE(cgenie_track_r, cgenie_track_w)
	AM_RANGE(0xffee, 0xffee) AM_READWRITE(cgenie_sector_r, cgenie_sector_w)
	AM_RANGE(0xffef, 0xffef) AM_READWRITE(cgenie_data_r, cgenie_data_w)
	AM_RANGE(0xfff0, 0xffff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(cgenie_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf8, 0xf8) AM_READWRITE(cgenie_sh_control_port_r, cgenie_sh_control_port_w)
	AM_RANGE(0xf9, 0xf9) AM_DEVREADWRITE("ay8910", ay8910_r, ay8910_data_w)
	AM_RANGE(0xfa, 0xfa) AM_READWRITE(cgenie_index_r, cgenie_index_w)
	AM_RANGE(0xfb, 0xfb) AM_READWRITE(cgenie_register_r, cgenie_register_w)
	AM_RANGE(0xff, 0xff) AM_READWRITE(cgenie_port_ff_r, cgenie_port_ff_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define CKEY(mask, name, item, ch) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define CKEY2(mask, name, item, ch, shifted) CKEY(mask, name, item, ch) PORT_CHAR(shifted)
#define CFUNC(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CNONE(mask, name) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)
#define CSTICK(tag, type, player, ...) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x60, type) PORT_MINMAX(0x00, 0xcf) PORT_SENSITIVITY(40) PORT_KEYDELTA(0) PORT_PLAYER(player) __VA_ARGS__
#define CPAD(mask, name, item) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CBUTTON(mask, name, n) PORT_BIT(mask, 0, BUTTON##n) PORT_NAME(name) PORT_PLAYER(2)
#define CPADNONE(mask, name) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(cgenie)
	PORT_START("DSW0")
	PORT_BIT(0x0f, 0x0f, UNUSED)
	PORT_DIPNAME(0x80, 0x80, "Floppy Disc Drives")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x80, DEF_STR(On))
	PORT_DIPNAME(0x40, 0x40, "CG-DOS ROM C000-DFFF")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x40, DEF_STR(On))
	PORT_DIPNAME(0x20, 0x00, "Extension  E000-EFFF")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x20, DEF_STR(On))
	PORT_DIPNAME(0x10, 0x10, "Video Display accuracy") PORT_CODE(KEYCODE(ITEM_ID_F5)) PORT_TOGGLE
	PORT_DIPSETTING(0x10, "TV set")
	PORT_DIPSETTING(0x00, "RGB monitor")

	PORT_START("ROW0")
	CKEY2(0x01, "@ `", OPENBRACE, '@', '`') CKEY(0x02, "A", A, 'A') CKEY(0x04, "B", B, 'B') CKEY(0x08, "C", C, 'C')
	CKEY(0x10, "D", D, 'D') CKEY(0x20, "E", E, 'E') CKEY(0x40, "F", F, 'F') CKEY(0x80, "G", G, 'G')
	PORT_START("ROW1")
	CKEY(0x01, "H", H, 'H') CKEY(0x02, "I", I, 'I') CKEY(0x04, "J", J, 'J') CKEY(0x08, "K", K, 'K')
	CKEY(0x10, "L", L, 'L') CKEY(0x20, "M", M, 'M') CKEY(0x40, "N", N, 'N') CKEY(0x80, "O", O, 'O')
	PORT_START("ROW2")
	CKEY(0x01, "P", P, 'P') CKEY(0x02, "Q", Q, 'Q') CKEY(0x04, "R", R, 'R') CKEY(0x08, "S", S, 'S')
	CKEY(0x10, "T", T, 'T') CKEY(0x20, "U", U, 'U') CKEY(0x40, "V", V, 'V') CKEY(0x80, "W", W, 'W')
	PORT_START("ROW3")
	CKEY(0x01, "X", X, 'X') CKEY(0x02, "Y", Y, 'Y') CKEY(0x04, "Z", Z, 'Z') CNONE(0x08, "[  { (Not Connected)")
	CFUNC(0x10, "F1", F1) CFUNC(0x20, "F2", F2) CFUNC(0x40, "F3", F3) CFUNC(0x80, "F4", F4)
	PORT_START("ROW4")
	CKEY(0x01, "0", 0, '0') CKEY2(0x02, "1 !", 1, '1', '!') CKEY2(0x04, "2 \"", 2, '2', '"')
	CKEY2(0x08, "3 #", 3, '3', '#') CKEY2(0x10, "4 $", 4, '4', '$') CKEY2(0x20, "5 %", 5, '5', '%')
	CKEY2(0x40, "6 &", 6, '6', '&') CKEY2(0x80, "7 '", 7, '7', '\'')
	PORT_START("ROW5")
	CKEY2(0x01, "8 (", 8, '8', '(') CKEY2(0x02, "9 )", 9, '9', ')') CKEY2(0x04, ": *", MINUS, ':', '*')
	CKEY2(0x08, "; +", COLON, ';', '+') CKEY2(0x10, ", <", COMMA, ',', '<') CKEY2(0x20, "- =", QUOTE, '-', '=')
	CKEY2(0x40, ". >", STOP, '.', '>') CKEY2(0x80, "/ ?", SLASH, '/', '?')
	PORT_START("ROW6")
	CKEY(0x01, "Enter", ENTER, 13) CFUNC(0x02, "Clear", EQUALS) CFUNC(0x04, "Break", BACKSLASH2)
	CFUNC(0x08, "Up", UP) CFUNC(0x10, "Down", DOWN) CFUNC(0x20, "Left", LEFT) CFUNC(0x40, "Right", RIGHT)
	CKEY(0x80, "Space", SPACE, ' ')
	PORT_START("ROW7")
	CFUNC(0x01, "Shift", LSHIFT) CFUNC(0x02, "Mod Sel", LALT) CNONE(0x04, "Unknown 1") CFUNC(0x08, "Rpt", PGDN)
	CFUNC(0x10, "Ctrl", LCONTROL) CNONE(0x20, "Unknown 2") CNONE(0x40, "Unknown 3") CNONE(0x80, "Unknown 4")

	CSTICK("JOY0", AD_STICK_X, 1)
	CSTICK("JOY1", AD_STICK_Y, 1, PORT_REVERSE)
	CSTICK("JOY2", AD_STICK_X, 2)
	CSTICK("JOY3", AD_STICK_Y, 2, PORT_REVERSE)

	PORT_START("KP0")
	CPAD(0x01, "Joy 1 [3]", 3_PAD) CPAD(0x02, "Joy 1 [6]", 6_PAD) CPAD(0x04, "Joy 1 [9]", 9_PAD)
	CPAD(0x08, "Joy 1 [#]", SLASH_PAD)
	PORT_START("KP1")
	CPAD(0x01, "Joy 1 [2]", 2_PAD) CPAD(0x02, "Joy 1 [5]", 5_PAD) CPAD(0x04, "Joy 1 [8]", 8_PAD)
	CPAD(0x08, "Joy 1 [0]", 0_PAD)
	PORT_START("KP2")
	CPAD(0x01, "Joy 1 [1]", 1_PAD) CPAD(0x02, "Joy 1 [4]", 4_PAD) CPAD(0x04, "Joy 1 [7]", 7_PAD)
	CPAD(0x08, "Joy 1 [*]", ASTERISK)
	PORT_START("KP3")
	CBUTTON(0x01, "Joy 2 [3]", 2) CBUTTON(0x02, "Joy 2 [6]", 5) CPADNONE(0x04, "Joy 2 [9]") CBUTTON(0x08, "Joy 2 [#]", 1)
	PORT_START("KP4")
	CBUTTON(0x01, "Joy 2 [2]", 2) CBUTTON(0x02, "Joy 2 [5]", 5) CPADNONE(0x04, "Joy 2 [8]") CPADNONE(0x08, "Joy 2 [0]")
	PORT_START("KP5")
	CBUTTON(0x01, "Joy 2 [1]", 1) CBUTTON(0x02, "Joy 2 [4]", 4) CPADNONE(0x04, "Joy 2 [7]") CBUTTON(0x08, "Joy 2 [*]", 1)
INPUT_PORTS_END
// clang-format on

#undef CKEY
#undef CKEY2
#undef CFUNC
#undef CNONE
#undef CSTICK
#undef CPAD
#undef CBUTTON
#undef CPADNONE

/* ----- devices ----- */

static const ay8910_interface cgenie_ay8910_interface = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 },
	DEVCB_HANDLER(cgenie_psg_a_read), DEVCB_HANDLER(cgenie_joystick_read),
	DEVCB_HANDLER(cgenie_psg_port_a_w), DEVCB_HANDLER(cgenie_psg_port_b_w)
};

static const cassette_config cgenie_cassette_config = {
	cgenie_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

static const wd17xx_interface cgenie_wd17xx_interface = {
	DEVCB_NULL, DEVCB_LINE(cgenie_fdc_irq_line), DEVCB_NULL, { "floppy0", "floppy1", "floppy2", "floppy3" }
};

static FLOPPY_OPTIONS_START(cgenie)
	{ "cgd", "cgd", "Colour Genie disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[40]S[10]L[256]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

static const floppy_config cgenie_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_cgenie, 0
};

/* ----- machine configurations ----- */

MCONFIG_START(cgenie_machine_config)
	MCONFIG_DRIVER_DATA(cgenie_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, CGENIE_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cgenie_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cgenie_io)
	MCONFIG_CPU_VBLANK_INT("screen", cgenie_vblank_check)
	MCONFIG_CPU_PERIODIC_INT(cgenie_timer_tick, 1000000000000000LL / 40)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 240)

	MCONFIG_MACHINE_START(machine_start_cgenie)
	MCONFIG_MACHINE_RESET(machine_reset_cgenie)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 255)
	MCONFIG_GFXDECODE(cgenie_gfxdecode)
	MCONFIG_PALETTE_LENGTH(108)
	MCONFIG_PALETTE_INIT(palette_init_cgenie)
	MCONFIG_VIDEO_START(video_start_cgenie)
	MCONFIG_VIDEO_UPDATE(video_update_cgenie)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, CGENIE_CLOCK)
	MCONFIG_SOUND_CONFIG(cgenie_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)

	MCONFIG_CASSETTE_ADD("cassette", cgenie_cassette_config)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, cgenie_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", cgenie_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", cgenie_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", cgenie_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", cgenie_floppy_config)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<1, 0x1000>))

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(cgenienz_machine_config)
	MCONFIG_INCLUDE(cgenie_machine_config)
	MCONFIG_PALETTE_INIT(palette_init_cgenienz)
MCONFIG_END

/* ----- ROM sets ----- */

#define CGENIE_COMMON_ROMS \
	ROM_LOAD_OPTIONAL("cgdos.rom", 0x10000, 0x2000, CRC(2a96cf74)) \
	ROM_CART_LOAD("cart", 0x12000, 0x1000, ROM_NOMIRROR | ROM_OPTIONAL) \
	ROM_REGION(0x0c00, "gfx1", 0) \
	ROM_LOAD("cgenie1.fnt", 0x0000, 0x0800, CRC(4fed774a)) \
	ROM_REGION(0x0800, "gfx2", ROMREGION_ERASEFF)

ROM_START(cgenie)
	ROM_REGION(0x13000, "maincpu", 0)
	ROM_LOAD("cgenie.rom", 0x00000, 0x4000, CRC(d359ead7))
	CGENIE_COMMON_ROMS
ROM_END

ROM_START(cgenienz)
	ROM_REGION(0x13000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "old", "Old ROM")
	ROMX_LOAD("cg-basic-rom-v1-pal-en.rom", 0x0000, 0x4000, CRC(844aaedd), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "new", "New ROM")
	ROMX_LOAD("cgromv2.rom", 0x0000, 0x4000, CRC(cfb84e09), ROM_BIOS(2))
	CGENIE_COMMON_ROMS
ROM_END

#undef CGENIE_COMMON_ROMS

/* ----- system drivers ----- */

extern const game_driver driver_cgenie;
const game_driver driver_cgenie = { "src/drux/drivers/cgenie.cpp", "0", "cgenie", "Colour Genie EG2000", "1982",
	                                "EACA Computers Ltd.", cgenie_machine_config, INPUT_PORTS_NAME(cgenie), nullptr,
	                                ROM_NAME(cgenie), nullptr, 0 };

extern const game_driver driver_cgenienz;
const game_driver driver_cgenienz = { "src/drux/drivers/cgenie.cpp", "cgenie", "cgenienz",
	                                  "Colour Genie EG2000 (New Zealand)", "1982", "EACA Computers Ltd.",
	                                  cgenienz_machine_config, INPUT_PORTS_NAME(cgenie), nullptr, ROM_NAME(cgenienz),
	                                  nullptr, 0 };
