// apple2.cpp - the Apple ][ family and its clones: input ports, machine
// configurations, ROM sets and the system records. The CPU's address map
// is empty: the memory-map engine (machine/apple2.cpp) installs the whole
// 64 KB at run time. The video is video/apple2.cpp, the keyboard encoder
// machine/ay3600, the cards machine/ap2_slot, ap2_lang and mockngbd.
//
// Each "maincpu" region holds the 16 KB image of C000-FFFF (two banks in
// the 0x8700-byte regions); the bytes past its last whole 4 KB are the
// slot-ROM tail, slot n's 256 bytes at (n - 1) x 0x100.
#include "drux/drivers/apple2.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/druxram.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/machine/ap2_lang.h"
#include "drux/machine/ap2_slot.h"
#include "drux/machine/applefdc.h"
#include "drux/machine/mockngbd.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(apple2_map, ADDRESS_SPACE_PROGRAM, 8)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define A2KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define A2UNUSED(mask) PORT_BIT(mask, 0, UNUSED)
// a key of the shared rows, without its characters
#define A2KEY_ROW(mask, name, item, ...) A2KEY(mask, name, item)
#define A2STICK(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, type) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(50) PORT_KEYDELTA(80) PORT_CENTERDELTA(80) \
	PORT_PLAYER(player)

// clang-format off
#define A2_JOYSTICKS \
	A2STICK("joystick_1_x", AD_STICK_X, 1) PORT_CODE_DEC(KEYCODE(ITEM_ID_4_PAD)) PORT_CODE_INC(KEYCODE(ITEM_ID_6_PAD)) \
	A2STICK("joystick_1_y", AD_STICK_Y, 1) PORT_CODE_DEC(KEYCODE(ITEM_ID_8_PAD)) PORT_CODE_INC(KEYCODE(ITEM_ID_2_PAD)) \
	A2STICK("joystick_2_x", AD_STICK_X, 2) \
	A2STICK("joystick_2_y", AD_STICK_Y, 2) \
	PORT_START("joystick_buttons") \
	PORT_BIT(0x10, 0, BUTTON1) PORT_PLAYER(1) PORT_CODE(KEYCODE(ITEM_ID_0_PAD)) \
	PORT_BIT(0x20, 0, BUTTON2) PORT_PLAYER(1) PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) \
	PORT_BIT(0x40, 0, BUTTON1) PORT_PLAYER(2)

// The //e key matrix, rows 0 to 6.
INPUT_PORTS_START(apple2e_keys)
	APPLE2E_KEY_ROWS(A2KEY_ROW)
INPUT_PORTS_END

INPUT_PORTS_START(apple2e)
	PORT_INCLUDE(apple2e_keys)
	PORT_START("keyb_special")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Caps Lock") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	A2KEY(0x02, "Left Shift", LSHIFT) A2KEY(0x04, "Right Shift", RSHIFT) A2KEY(0x08, "Control", LCONTROL)
	A2KEY(0x10, "Open Apple", LALT) A2KEY(0x20, "Solid Apple", RALT) A2UNUSED(0x40) A2KEY(0x80, "RESET", F12)

	A2_JOYSTICKS
INPUT_PORTS_END

INPUT_PORTS_START(apple2ep)
	PORT_INCLUDE(apple2e)
	PORT_START("keypad_1")
	A2KEY(0x01, "Keypad 0", 0_PAD) A2KEY(0x02, "Keypad 1", 1_PAD) A2KEY(0x04, "Keypad 2", 2_PAD)
	A2KEY(0x08, "Keypad 3", 3_PAD) A2KEY(0x10, "Keypad 4", 4_PAD) A2KEY(0x20, "Keypad 5", 5_PAD)
	A2KEY(0x40, "Keypad 6", 6_PAD) A2KEY(0x80, "Keypad 7", 7_PAD)
	PORT_START("keypad_2")
	A2KEY(0x01, "Keypad 8", 8_PAD) A2KEY(0x02, "Keypad 9", 9_PAD) A2KEY(0x04, "Keypad /", SLASH_PAD)
	A2KEY(0x08, "Keypad *", ASTERISK) A2KEY(0x10, "Keypad -", MINUS_PAD) A2KEY(0x20, "Keypad +", PLUS_PAD)
	A2KEY(0x40, "Keypad .", DEL_PAD) A2KEY(0x80, "Keypad Enter", ENTER_PAD)
INPUT_PORTS_END

// The ][ keyboard: the //e matrix without Delete, Tab, the up and down
// arrows, the quote, brackets, backslash and grave accent.
INPUT_PORTS_START(apple2)
	PORT_START("keyb_0")
	A2UNUSED(0x01) A2KEY(0x02, "\xe2\x86\x90", LEFT) A2UNUSED(0x04) A2UNUSED(0x08) A2UNUSED(0x10)
	A2KEY(0x20, "Return", ENTER) A2KEY(0x40, "\xe2\x86\x92", RIGHT) A2KEY(0x80, "Esc", ESC)
	PORT_START("keyb_1")
	A2KEY(0x01, "Space", SPACE) A2UNUSED(0x02) A2KEY(0x04, ", <", COMMA) A2KEY(0x08, ": *", MINUS)
	A2KEY(0x10, ". >", STOP) A2KEY(0x20, "/ ?", SLASH) A2KEY(0x40, "0", 0) A2KEY(0x80, "1 !", 1)
	PORT_START("keyb_2")
	A2KEY(0x01, "2 \"", 2) A2KEY(0x02, "3 #", 3) A2KEY(0x04, "4 $", 4) A2KEY(0x08, "5 %", 5)
	A2KEY(0x10, "6 &", 6) A2KEY(0x20, "7 '", 7) A2KEY(0x40, "8 (", 8) A2KEY(0x80, "9 )", 9)
	PORT_START("keyb_3")
	A2KEY(0x01, "; +", COLON) A2KEY(0x02, "- =", EQUALS) A2UNUSED(0x04) A2UNUSED(0x08) A2UNUSED(0x10) A2UNUSED(0x20)
	A2KEY(0x40, "A", A) A2KEY(0x80, "B", B)
	A2_LETTER_ROWS(A2KEY_ROW)

	PORT_START("keyb_special")
	A2UNUSED(0x01) A2KEY(0x02, "Left Shift", LSHIFT) A2KEY(0x04, "Right Shift", RSHIFT)
	A2KEY(0x08, "Control", LCONTROL) A2UNUSED(0x70) A2KEY(0x80, "RESET", F12)

	PORT_START("keyb_repeat")
	A2KEY(0x01, "REPT", F11)

	A2_JOYSTICKS
INPUT_PORTS_END

INPUT_PORTS_START(apple2p)
	PORT_INCLUDE(apple2)
	PORT_START("reset_dip")
	PORT_DIPNAME(0x01, 0x01, "Reset")
	PORT_DIPSETTING(0x01, "CTRL-RESET")
	PORT_DIPSETTING(0x00, "RESET")
INPUT_PORTS_END
// clang-format on

#undef A2KEY
#undef A2UNUSED
#undef A2STICK
#undef A2KEY_ROW
#undef A2_JOYSTICKS

/* ----- machine configurations ----- */

static const ay8910_interface apple2_ay8910_interface =
{
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL
};

// Both drives, "floppy0" and "floppy1", share this one constant record, and since every
// configuration below builds on apple2_base_config and none alters the drives, a change here
// reaches all the systems in the file. The five null callbacks mean that the drives report no line
// changes to the driver through this record. The geometry is a single-sided 5.25 inch drive with
// 40 tracks, and floppy_options_apple2 supplies the list of disk image formats that can be
// mounted.
static const floppy_config apple2_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_SSDD40, floppy_options_apple2, 0 };

// Common base of every configuration here. It adds no RAM, because each direct user adds its own
// sizes; mprof3, which inherits RAM from the //e, must modify it instead. Includes come first so
// that later lines win: apple2p and apple2e replace the video start, while apple2 keeps this one.
// Slots find their cards by tag, so the IWM variant removes "fdc" and adds its controller under
// the same name, leaving the slot 6 entry valid. At 1021800 Hz and 60 frames a second a frame is
// 17030 cycles, so 24 partial updates come about 710 cycles apart.
MCONFIG_START(apple2_base_config)
	MCONFIG_DRIVER_DATA(apple2_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1021800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apple2_map)
	MCONFIG_CPU_FRAME_INT(apple2_partial_update, 24)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(apple2_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(560, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 191)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(apple2_palette_init)
	MCONFIG_VIDEO_START(apple2_video_start)
	MCONFIG_VIDEO_UPDATE(apple2_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("a2speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("ay8913.1", SOUND_AY8913, 1022727)
	MCONFIG_SOUND_CONFIG(apple2_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("ay8913.2", SOUND_AY8913, 1022727)
	MCONFIG_SOUND_CONFIG(apple2_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_DEVICE_ADD("langcard", APPLE2_LANGCARD, 0)
	MCONFIG_DEVICE_ADD("mockingboard", MOCKINGBOARD, 0)
	MCONFIG_APPLEFDC_ADD("fdc", apple2_fdc_interface)

	// the Mockingboard answers in its ROM window C400-C4FF and, for the
	// first chip, in its I/O positions too
	MCONFIG_APPLE2_SLOT_ADD(0, "langcard", apple2_langcard_r, apple2_langcard_w, nullptr, nullptr, nullptr, nullptr)
	MCONFIG_APPLE2_SLOT_ADD(4, "mockingboard", mockingboard_r, mockingboard_w, mockingboard_r, mockingboard_w, nullptr,
	                        nullptr)
	MCONFIG_APPLE2_SLOT_ADD(6, "fdc", applefdc_r, applefdc_w, nullptr, nullptr, nullptr, nullptr)

	MCONFIG_FLOPPY_APPLE_ADD("floppy0", apple2_floppy_config, 15, 16)
	MCONFIG_FLOPPY_APPLE_ADD("floppy1", apple2_floppy_config, 15, 16)
MCONFIG_END

MCONFIG_START(apple2_machine_config)
	MCONFIG_INCLUDE(apple2_base_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K,8K,12K,16K,20K,24K,32K,36K,48K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(apple2p_machine_config)
	MCONFIG_INCLUDE(apple2_base_config)
	MCONFIG_VIDEO_START(apple2p_video_start)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,32K,48K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(apple2e_machine_config)
	MCONFIG_INCLUDE(apple2_base_config)
	MCONFIG_VIDEO_START(apple2e_video_start)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(mprof3_machine_config)
	MCONFIG_INCLUDE(apple2e_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(apple2ee_machine_config)
	MCONFIG_INCLUDE(apple2e_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(m65c02_get_info))
	MCONFIG_DEVICE_CLOCK(1021800)
MCONFIG_END

// the //c: the enhanced //e's configuration unchanged
#define apple2c_machine_config apple2ee_machine_config

MCONFIG_START(apple2c_iwm_machine_config)
	MCONFIG_INCLUDE(apple2c_machine_config)
	MCONFIG_DEVICE_REMOVE("fdc")
	MCONFIG_IWM_ADD("fdc", apple2_fdc_interface)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file loads with a warning.
// The Disk II card's boot PROM (slot 6) is optional: without it the slot
// holds no boot signature and the machine starts in BASIC.
#define A2_DISK_PROM ROM_LOAD_OPTIONAL("341-0027-a.p5", 0x4500, 0x0100, NO_DUMP)
#define A2_CHARS_TWICE(name) \
	ROM_REGION(0x2000, "gfx1", 0) \
	ROM_LOAD(name, 0x0000, 0x1000, NO_DUMP) \
	ROM_RELOAD(0x1000, 0x1000)
#define A2P_ROMS(d0, d8, e0, e8, f0, f8) \
	ROM_LOAD(d0, 0x1000, 0x0800, NO_DUMP) \
	ROM_LOAD(d8, 0x1800, 0x0800, NO_DUMP) \
	ROM_LOAD(e0, 0x2000, 0x0800, NO_DUMP) \
	ROM_LOAD(e8, 0x2800, 0x0800, NO_DUMP) \
	ROM_LOAD(f0, 0x3000, 0x0800, NO_DUMP) \
	ROM_LOAD(f8, 0x3800, 0x0800, NO_DUMP)

// clang-format off
ROM_START(apple2)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("a2.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD_OPTIONAL("341-0016-00.d0", 0x1000, 0x0800, NO_DUMP)
	ROM_LOAD("341-0001-00.e0", 0x2000, 0x0800, NO_DUMP)
	ROM_LOAD("341-0002-00.e8", 0x2800, 0x0800, NO_DUMP)
	ROM_LOAD("341-0003-00.f0", 0x3000, 0x0800, NO_DUMP)
	ROM_LOAD("341-0004-00.f8", 0x3800, 0x0800, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(apple2p)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("341-0036.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	A2P_ROMS("341-0011.d0", "341-0012.d8", "341-0013.e0", "341-0014.e8", "341-0015.f0", "341-0020-00.f8")
	A2_DISK_PROM
ROM_END

ROM_START(prav82)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("pravetz82.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	A2P_ROMS("pravetz82.d0", "pravetz82.d8", "pravetz82.e0", "pravetz82.e8", "pravetz82.f0", "pravetz82.f8")
	A2_DISK_PROM
ROM_END

ROM_START(prav8m)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("pravetz8m.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	A2P_ROMS("pravetz8m.d0", "pravetz8m.d8", "pravetz8m.e0", "pravetz8m.e8", "pravetz8m.f0", "pravetz8m.f8")
	A2_DISK_PROM
ROM_END

ROM_START(apple2jp)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("a2jp.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	A2P_ROMS("a2p.d0", "a2p.d8", "a2p.e0", "a2p.e8", "a2p.f0", "a2jp.f8")
	A2_DISK_PROM
ROM_END

ROM_START(ace100)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("ace100.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("ace100.rom", 0x1000, 0x3000, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(apple2e)
	A2_CHARS_TWICE("342-0133-a.chr")
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("342-0135-b.64", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("342-0134-a.64", 0x2000, 0x2000, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(mprof3)
	A2_CHARS_TWICE("mpf3.chr")
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("mpf3-cd.rom", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("mpf3-ef.rom", 0x2000, 0x2000, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(apple2ee)
	A2_CHARS_TWICE("342-0265-a.chr")
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("342-0304-a.64", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("342-0303-a.64", 0x2000, 0x2000, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(apple2ep)
	A2_CHARS_TWICE("342-0265-a.chr")
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("32-0349-b.128", 0x0000, 0x4000, NO_DUMP)
	A2_DISK_PROM
ROM_END

ROM_START(apple2c)
	A2_CHARS_TWICE("341-0265-a.chr")
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_LOAD("a2c.128", 0x0000, 0x4000, NO_DUMP)
ROM_END

ROM_START(prav8c)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("charrom.d20", 0x0000, 0x2000, NO_DUMP)
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_LOAD("prom_cd.d46", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("prom_ef.d41", 0x2000, 0x2000, NO_DUMP)
	ROM_REGION(0x2000, "unknown", 0)
	ROM_LOAD("eprom.d38", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(las3000)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("a2.chr", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x8700, "maincpu", 0)
	ROM_LOAD("las3000.rom", 0x0000, 0x8000, NO_DUMP)
	ROM_LOAD("l3kdisk.rom", 0x8500, 0x0100, NO_DUMP)
ROM_END

#define A2_ROM32K(chars, name) \
	A2_CHARS_TWICE(chars) \
	ROM_REGION(0x8700, "maincpu", 0) \
	ROM_LOAD(name, 0x0000, 0x8000, NO_DUMP)

ROM_START(laser128) A2_ROM32K("341-0265-a.chr", "laser128.256")   ROM_END
ROM_START(las128ex) A2_ROM32K("341-0265-a.chr", "las128ex.256")   ROM_END
ROM_START(apple2c0) A2_ROM32K("341-0265-a.chr", "3420033a.256")   ROM_END
ROM_START(apple2c3) A2_ROM32K("341-0265-a.chr", "342-0445-a.256") ROM_END
ROM_START(apple2c4) A2_ROM32K("341-0265-a.chr", "3410445b.256")   ROM_END
ROM_START(apple2cp) A2_ROM32K("341-0265-a.chr", "341-0625-a.256") ROM_END

ROM_START(ivelultr)
	A2_CHARS_TWICE("ultra.chr")
	ROM_REGION(0x4700, "maincpu", 0)
	ROM_LOAD("ultra1.002", 0x1000, 0x1000, NO_DUMP)
	ROM_LOAD("ultra1.001", 0x2000, 0x1000, NO_DUMP)
	ROM_LOAD("ultra2.bin", 0x3000, 0x1000, NO_DUMP)
	ROM_LOAD("341-0027-a.rom", 0x4500, 0x0100, NO_DUMP)
ROM_END

ROM_START(agat7)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("agathe7.fnt", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROMX_LOAD("monitor7.rom", 0x3800, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROMX_LOAD("agat_pzu.bin", 0x3800, 0x0800, NO_DUMP, ROM_BIOS(2))
	ROM_LOAD("shugart7.rom", 0x4500, 0x0100, NO_DUMP)
	ROM_LOAD("teac.rom", 0x4500, 0x0100, NO_DUMP)
ROM_END

ROM_START(agat9)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("agathe9.fnt", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROMX_LOAD("monitor9.rom", 0x3800, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROMX_LOAD("monitor91.rom", 0x3800, 0x0800, NO_DUMP, ROM_BIOS(2))
	ROM_LOAD("shugart9.rom", 0x4500, 0x0100, NO_DUMP)
	ROM_LOAD("teac.rom", 0x4500, 0x0100, NO_DUMP)
	ROM_LOAD("cm6337.rom", 0x8000, 0x0100, NO_DUMP)
	ROM_LOAD("cm6337p.rom", 0x8100, 0x0800, NO_DUMP)
ROM_END
// clang-format on

#undef A2_DISK_PROM
#undef A2_CHARS_TWICE
#undef A2P_ROMS
#undef A2_ROM32K

/* ----- system drivers ----- */

#define A2_DRIVER(name, parent, compat, year, description, maker, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/apple2.cpp", parent, #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), compat, flags };

#define A2_SAVE GAME_SUPPORTS_SAVE
#define A2_BROKEN GAME_NOT_WORKING

// clang-format off
A2_DRIVER(apple2,   "0",       nullptr,  "1977", "Apple ][",                              "Apple Computer",    apple2_machine_config,      apple2,   A2_SAVE)
A2_DRIVER(apple2p,  "apple2",  nullptr,  "1979", "Apple ][+",                             "Apple Computer",    apple2p_machine_config,     apple2p,  A2_SAVE)
A2_DRIVER(prav82,   "apple2",  nullptr,  "1982", "Pravetz 82",                            "Pravetz",           apple2p_machine_config,     apple2p,  A2_SAVE)
A2_DRIVER(prav8m,   "apple2",  nullptr,  "1985", "Pravetz 8M",                            "Pravetz",           apple2p_machine_config,     apple2p,  A2_SAVE)
A2_DRIVER(apple2jp, "apple2",  nullptr,  "1980", "Apple ][j+",                            "Apple Computer",    apple2p_machine_config,     apple2p,  A2_SAVE)
A2_DRIVER(ace100,   "apple2",  nullptr,  "1982", "Franklin Ace 100",                      "Franklin Computer", apple2_machine_config,      apple2e,  A2_SAVE)
A2_DRIVER(apple2e,  "0",       "apple2", "1983", "Apple //e",                             "Apple Computer",    apple2e_machine_config,     apple2e,  A2_SAVE)
A2_DRIVER(mprof3,   "apple2e", nullptr,  "1983", "Microprofessor III",                    "Multitech",         mprof3_machine_config,      apple2e,  A2_SAVE)
A2_DRIVER(apple2ee, "apple2e", nullptr,  "1985", "Apple //e (enhanced)",                  "Apple Computer",    apple2ee_machine_config,    apple2e,  A2_SAVE)
A2_DRIVER(apple2ep, "apple2e", nullptr,  "1987", "Apple //e (Platinum)",                  "Apple Computer",    apple2ee_machine_config,    apple2ep, A2_SAVE)
A2_DRIVER(apple2c,  "0",       "apple2", "1984", "Apple //c",                             "Apple Computer",    apple2c_machine_config,     apple2e,  A2_SAVE)
A2_DRIVER(prav8c,   "apple2c", nullptr,  "1989", "Pravetz 8C",                            "Pravetz",           apple2c_machine_config,     apple2e,  A2_SAVE)
A2_DRIVER(las3000,  "apple2",  nullptr,  "1983", "Laser 3000",                            "Video Technology",  apple2p_machine_config,     apple2p,  A2_BROKEN)
A2_DRIVER(laser128, "apple2c", nullptr,  "1987", "Laser 128 (rev 4)",                     "Video Technology",  apple2c_machine_config,     apple2e,  A2_BROKEN)
A2_DRIVER(las128ex, "apple2c", nullptr,  "1987", "Laser 128ex (rev 4a)",                  "Video Technology",  apple2c_machine_config,     apple2e,  A2_BROKEN)
A2_DRIVER(apple2c0, "apple2c", nullptr,  "1985", "Apple //c (UniDisk 3.5)",               "Apple Computer",    apple2c_iwm_machine_config, apple2e,  A2_SAVE)
A2_DRIVER(apple2c3, "apple2c", nullptr,  "1986", "Apple //c (Original Memory Expansion)", "Apple Computer",    apple2c_iwm_machine_config, apple2e,  A2_SAVE)
A2_DRIVER(apple2c4, "apple2c", nullptr,  "1986", "Apple //c (rev 4)",                     "Apple Computer",    apple2c_iwm_machine_config, apple2e,  A2_BROKEN)
A2_DRIVER(apple2cp, "apple2c", nullptr,  "1988", "Apple //c Plus",                        "Apple Computer",    apple2c_iwm_machine_config, apple2e,  A2_SAVE)
A2_DRIVER(ivelultr, "apple2",  nullptr,  "1984", "Ivel Ultra",                            "Ivasim",            apple2p_machine_config,     apple2p,  A2_SAVE)
A2_DRIVER(agat7,    "apple2",  nullptr,  "1983", "Agat-7",                                "Agat",              apple2p_machine_config,     apple2p,  A2_BROKEN)
A2_DRIVER(agat9,    "apple2",  nullptr,  "1984", "Agat-9",                                "Agat",              apple2p_machine_config,     apple2p,  A2_BROKEN)
// clang-format on
