// snes.cpp - the SNES family: machine configurations, ROM sets, the sound
// CPU map, the input ports and the seven system records.
#include "drux/drivers/snes.h"

#include "drux/audio/snes_snd.h"
#include "drux/devices/cartslot.h"
#include "drux/softlist.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

/* ----- sound CPU map ----- */

// The whole 64 KB is the sound unit's RAM; reads of the top 64 bytes go
// through the boot ROM switch. Writes from 0100 up are one range, so that a
// write to FFC0-FFFF lands at its own address: the handler adds 100 to an
// offset counted from its range's start.
// clang-format off
static ADDRESS_MAP_START(spc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ef) AM_DEVREADWRITE("spc700", spc_ram_r, spc_ram_w)
	AM_RANGE(0x00f0, 0x00ff) AM_DEVREADWRITE("spc700", spc_io_r, spc_io_w)
	AM_RANGE(0x0100, 0xffbf) AM_DEVREAD("spc700", spc_ram_100_r)
	AM_RANGE(0xffc0, 0xffff) AM_DEVREAD("spc700", spc_ipl_r)
	AM_RANGE(0x0100, 0xffff) AM_DEVWRITE("spc700", spc_ram_100_w)
ADDRESS_MAP_END
// clang-format on

/* ----- Super FX map ----- */

// clang-format off
static ADDRESS_MAP_START(superfx_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x3fffff) AM_MIRROR(0x800000) AM_READWRITE(superfx_r_bank1, superfx_w_bank1)
	AM_RANGE(0x400000, 0x5fffff) AM_MIRROR(0x800000) AM_READWRITE(superfx_r_bank2, superfx_w_bank2)
	AM_RANGE(0x600000, 0x7dffff) AM_READWRITE(superfx_r_bank3, superfx_w_bank3)
	AM_RANGE(0xe00000, 0xffffff) AM_READWRITE(superfx_r_bank3, superfx_w_bank3)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// The fields of each device carry the category of its CTRLSEL setting:
// 11-13 for port 1, 21-23 for port 2.
#define SNES_JOYPAD(n, cat, start) \
	PORT_START("SERIAL" #n "_DATA1_L") \
	PORT_BIT(0x80, 0, BUTTON3) PORT_NAME("P" #n " Button A") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0, BUTTON4) PORT_NAME("P" #n " Button X") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0, BUTTON5) PORT_NAME("P" #n " Button L") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x10, 0, BUTTON6) PORT_NAME("P" #n " Button R") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("SERIAL" #n "_DATA1_H") \
	PORT_BIT(0x80, 0, BUTTON1) PORT_NAME("P" #n " Button B") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0, BUTTON2) PORT_NAME("P" #n " Button Y") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0, SELECT) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x10, 0, start) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0, JOYSTICK_UP) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0, JOYSTICK_DOWN) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0, JOYSTICK_LEFT) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x01, 0, JOYSTICK_RIGHT) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("SERIAL" #n "_DATA2_L") \
	PORT_BIT(0xff, 0, UNUSED) \
	PORT_START("SERIAL" #n "_DATA2_H") \
	PORT_BIT(0xff, 0, UNUSED)

#define SNES_MOUSE(n, cat, port) \
	PORT_START("MOUSE" #n) \
	PORT_BIT(0x01, 0x01, UNUSED) \
	PORT_BIT(0x0e, 0, UNUSED) \
	PORT_BIT(0x30, 0, SPECIAL) PORT_CUSTOM(snes_mouse_speed_field, reinterpret_cast<void *>(uintptr_t(port))) \
	PORT_BIT(0x40, 0, BUTTON1) PORT_NAME("P" #n " Mouse Button Left") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x80, 0, BUTTON2) PORT_NAME("P" #n " Mouse Button Right") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("MOUSE" #n "_X") \
	PORT_BIT(0xff, 0, TRACKBALL_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("MOUSE" #n "_Y") \
	PORT_BIT(0xff, 0, TRACKBALL_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(n) PORT_CATEGORY(cat)

#define SNES_SUPERSCOPE(n, cat, port) \
	PORT_START("SUPERSCOPE" #n) \
	PORT_BIT(0x0d, 0, UNUSED) \
	PORT_BIT(0x02, 0, SPECIAL) PORT_CUSTOM(snes_superscope_offscreen_field, reinterpret_cast<void *>(uintptr_t(port))) \
	PORT_BIT(0x10, 0, BUTTON4) PORT_NAME("Port" #n " Superscope Pause") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0, BUTTON3) PORT_NAME("Port" #n " Superscope Turbo") PORT_TOGGLE PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0, BUTTON2) PORT_NAME("Port" #n " Superscope Cursor") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x80, 0, BUTTON1) PORT_NAME("Port" #n " Superscope Fire") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("SUPERSCOPE" #n "_X") \
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_NAME("Port" #n " Superscope X Axis") PORT_CROSSHAIR(X, 1.0, 0.0, 0) \
	    PORT_SENSITIVITY(25) PORT_KEYDELTA(15) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("SUPERSCOPE" #n "_Y") \
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_NAME("Port" #n " Superscope Y Axis") PORT_CROSSHAIR(Y, 1.0, 0.0, 0) \
	    PORT_SENSITIVITY(25) PORT_KEYDELTA(15) PORT_PLAYER(n) PORT_CATEGORY(cat)

// clang-format off
INPUT_PORTS_START(snes_controllers)
	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x0f, 0x01, "P1 Controller")
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 10)
	PORT_CATEGORY_ITEM(0x01, "Gamepad", 11)
	PORT_CATEGORY_ITEM(0x02, "Mouse", 12)
	PORT_CATEGORY_ITEM(0x03, "Superscope", 13)
	PORT_CATEGORY_CLASS(0xf0, 0x10, "P2 Controller")
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 20)
	PORT_CATEGORY_ITEM(0x10, "Gamepad", 21)
	PORT_CATEGORY_ITEM(0x20, "Mouse", 22)
	PORT_CATEGORY_ITEM(0x30, "Superscope", 23)

	SNES_JOYPAD(1, 11, START1)
	SNES_JOYPAD(2, 21, START2)
	SNES_MOUSE(1, 12, 0)
	SNES_MOUSE(2, 22, 1)
	SNES_SUPERSCOPE(1, 13, 0)
	SNES_SUPERSCOPE(2, 23, 1)
INPUT_PORTS_END

#define SNES_BG_PRIORITY(mask, n) \
	PORT_CONFNAME(mask, 0x00, "Select BG" #n " priority") \
	PORT_CONFSETTING(0x00 & (mask), "All") \
	PORT_CONFSETTING(0x55 & (mask), "BG" #n "B (lower) only") \
	PORT_CONFSETTING(0xaa & (mask), "BG" #n "A (higher) only")
#define SNES_DEBUG_TOGGLE(mask, name) \
	PORT_BIT(mask, 0x00, OTHER) PORT_NAME(name) PORT_TOGGLE
#define SNES_DEBUG_KEY(mask, name, key) \
	SNES_DEBUG_TOGGLE(mask, name) PORT_CODE(KEYCODE(ITEM_ID_##key##_PAD))

INPUT_PORTS_START(snes_ppu_debug)
	/* the PPU's debugging switches DEBUG1-DEBUG4 */
	PORT_START("DEBUG1")
	SNES_BG_PRIORITY(0x03, 1)
	SNES_BG_PRIORITY(0x0c, 2)
	SNES_BG_PRIORITY(0x30, 3)
	SNES_BG_PRIORITY(0xc0, 4)

	PORT_START("DEBUG2")
	SNES_DEBUG_KEY(0x01, "Toggle BG 1", 1)
	SNES_DEBUG_KEY(0x02, "Toggle BG 2", 2)
	SNES_DEBUG_KEY(0x04, "Toggle BG 3", 3)
	SNES_DEBUG_KEY(0x08, "Toggle BG 4", 4)
	SNES_DEBUG_KEY(0x10, "Toggle Objects", 5)
	SNES_DEBUG_KEY(0x20, "Toggle Main/Sub", 6)
	SNES_DEBUG_KEY(0x40, "Toggle Color Math", 7)
	SNES_DEBUG_KEY(0x80, "Toggle Windows", 8)

	PORT_START("DEBUG3")
	SNES_DEBUG_KEY(0x04, "Toggle Mosaic", 9)
	PORT_CONFNAME(0x70, 0x00, "Select OAM priority")
	PORT_CONFSETTING(0x00, "All")
	PORT_CONFSETTING(0x10, "OAM0 only")
	PORT_CONFSETTING(0x20, "OAM1 only")
	PORT_CONFSETTING(0x30, "OAM2 only")
	PORT_CONFSETTING(0x40, "OAM3 only")
	PORT_CONFNAME(0x80, 0x00, "Draw sprite in reverse order")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x80, "On")

	PORT_START("DEBUG4")
	SNES_DEBUG_TOGGLE(0x01, "Toggle Mode 0 draw")
	SNES_DEBUG_TOGGLE(0x02, "Toggle Mode 1 draw")
	SNES_DEBUG_TOGGLE(0x04, "Toggle Mode 2 draw")
	SNES_DEBUG_TOGGLE(0x08, "Toggle Mode 3 draw")
	SNES_DEBUG_TOGGLE(0x10, "Toggle Mode 4 draw")
	SNES_DEBUG_TOGGLE(0x20, "Toggle Mode 5 draw")
	SNES_DEBUG_TOGGLE(0x40, "Toggle Mode 6 draw")
	SNES_DEBUG_TOGGLE(0x80, "Toggle Mode 7 draw")
INPUT_PORTS_END

INPUT_PORTS_START(snes)
	PORT_INCLUDE(snes_controllers)

	PORT_START("OPTIONS")
	PORT_CONFNAME(0x01, 0x00, "Hi-Res pixels blurring (TV effect)")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")

	PORT_INCLUDE(snes_ppu_debug)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define MCLK_NTSC 21477272
#define MCLK_PAL  21218370

MCONFIG_START(snes_base)
	MCONFIG_DRIVER_DATA(snes_state::alloc)

	MCONFIG_CPU_ADD("maincpu", g5a22_get_info, MCLK_NTSC)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, snes_map)

	MCONFIG_CPU_ADD("soundcpu", spc700_get_info, 1024000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, spc_map)

	MCONFIG_QUANTUM_PERFECT_CPU("maincpu")

	MCONFIG_MACHINE_START(snescart_machine_start)
	MCONFIG_MACHINE_RESET(snes_console_machine_reset)

	// 341 dots of master clock / 4 on 262 lines
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(341, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 223)
	MCONFIG_SCREEN_REFRESH_PERIOD(16639357177202100LL)
	MCONFIG_SCREEN_VBLANK_TIME(2413341880662900LL)
	MCONFIG_VIDEO_START(ppu_video_start)
	MCONFIG_VIDEO_UPDATE(ppu_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("spc700", SOUND_SNES, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.00)
MCONFIG_END

#define SNES_SLOT(tag, extensions, interface_, load) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST(extensions) \
	MCONFIG_CARTSLOT_INTERFACE(interface_) \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(load)
#define SNES_CART_SLOT(tag, load) SNES_SLOT(tag, "sfc,smc,fig,swc,bin", "snes_cart", load)

MCONFIG_START(snes_ntsc)
	MCONFIG_INCLUDE(snes_base)
	SNES_CART_SLOT("cart", snescart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "snes")
MCONFIG_END

MCONFIG_START(snes_pal)
	MCONFIG_INCLUDE(snes_ntsc)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(MCLK_PAL)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(341, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 273)
	MCONFIG_SCREEN_REFRESH_PERIOD(20056584936208392LL)
	MCONFIG_SCREEN_VBLANK_TIME(2442789190948458LL)
MCONFIG_END

static const superfx_interface snes_superfx_config = { DEVCB_LINE(snes_superfx_irq) };

// The GSU is interleaved with the 5A22 at the base's perfect quantum.
#define SNES_SUPERFX_CPU \
	MCONFIG_CPU_ADD("superfx", superfx_get_info, 21480000) \
	MCONFIG_DEVICE_CONFIG(snes_superfx_config) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, superfx_map)

// The Super FX machines add one more CPU on top of a finished console configuration, so the
// cartridge slot, software list, screen and sound all come from the included one. snes_pal is
// itself built on snes_ntsc, so a change to the slot there reaches both this machine and
// snespal_superfx below. The added CPU has a fixed clock of 21480000 in both, while the main CPU
// runs at 21477272 here and 21218370 on PAL; changing either MCLK value leaves the GSU's speed as
// it is. The tag "superfx" has to stay distinct from the base's "maincpu" and "soundcpu".
MCONFIG_START(snes_superfx)
	MCONFIG_INCLUDE(snes_ntsc)
	SNES_SUPERFX_CPU
MCONFIG_END

MCONFIG_START(snespal_superfx)
	MCONFIG_INCLUDE(snes_pal)
	SNES_SUPERFX_CPU
MCONFIG_END

MCONFIG_START(snes_sufami)
	MCONFIG_INCLUDE(snes_base)
	MCONFIG_MACHINE_START(snescart_st_machine_start)
	SNES_SLOT("slot_a", "st,sfc", "sufami_cart", snescart_load_st_slot)
	SNES_SLOT("slot_b", "st,sfc", "sufami_cart", snescart_load_st_slot)
MCONFIG_END

MCONFIG_START(snes_bsx)
	MCONFIG_INCLUDE(snes_base)
	SNES_CART_SLOT("cart", snescart_load_bsx_base)
	SNES_SLOT("slot2", "bs,sfc", "bsx_cart", snescart_load_bsx_flash)
MCONFIG_END

/* ----- ROM sets ----- */

#define SPC700_ROM \
	ROM_REGION(0x100, "user5", 0) \
	ROM_LOAD("spc700.rom", 0, 0x40, CRC(44bb3a40) SHA1(97e352553e94242ae823547cd853eecda55c20f0))

// the coprocessors' data ROMs: needed only by a cartridge with the chip
#define DSP1_ROM ROM_LOAD_OPTIONAL("dsp1data.bin", 0x000000, 0x000800, CRC(4b02d66d) SHA1(1534f4403d2a0f68ba6e35186fe7595d33de34b1))
#define DSP3_ROM ROM_LOAD_OPTIONAL("dsp3data.bin", 0x000800, 0x000800, CRC(4a1c5453) SHA1(2f69c652109938cde21df5eb89890bf090256dbb))

#define MAINCPU_REGION ROM_REGION(0x1000000, "maincpu", ROMREGION_ERASE00)
#define CART_REGION(tag) ROM_REGION(0x600000, tag, ROMREGION_ERASE00)

#define SNES_CONSOLE_ROMS \
	MAINCPU_REGION \
	SPC700_ROM \
	ROM_REGION(0x1000, "addons", 0) \
	DSP1_ROM \
	DSP3_ROM \
	CART_REGION("cart")

#define SNES_SUPERFX_ROMS \
	MAINCPU_REGION \
	SPC700_ROM \
	ROM_REGION(0x1000, "addons", 0) \
	DSP1_ROM \
	CART_REGION("cart")

ROM_START(snes)
	SNES_CONSOLE_ROMS
ROM_END

ROM_START(snespal)
	SNES_CONSOLE_ROMS
ROM_END

ROM_START(sfcbox)
	MAINCPU_REGION
	ROM_REGION(0x10000, "grom", 0)
	ROM_LOAD("grom1-1.bin", 0x0000, 0x8000, CRC(333bf9a7) SHA1(5d0cd9ca29e5580c3eebe9f136839987c879f979))
	ROM_LOAD("grom1-3.bin", 0x8000, 0x8000, CRC(ebec4c1c) SHA1(d638ef1486b4c0b3d4d5b666929ca7947e16efad))
	ROM_REGION(0x80000, "atrom", 0)
	ROM_LOAD("atrom-4s-0.smc", 0x00000, 0x80000, CRC(ad3ec05c) SHA1(a3d336db585fe02a37c323422d9db6a33fd489a6))
	SPC700_ROM
	ROM_REGION(0x1000, "addons", ROMREGION_ERASE00)
	CART_REGION("cart")
ROM_END

ROM_START(snessfx)
	SNES_SUPERFX_ROMS
ROM_END

ROM_START(snespsfx)
	SNES_SUPERFX_ROMS
ROM_END

ROM_START(snesst)
	MAINCPU_REGION
	SPC700_ROM
	ROM_REGION(0x1000, "addons", ROMREGION_ERASE00)
	ROM_REGION(0x40000, "sufami", 0)
	ROM_LOAD("shvc-qh-0.bin", 0, 0x40000, CRC(9b4ca911) SHA1(ef86ea192eed03d5c413fdbbfd46043be1d7a127))
	CART_REGION("slot_a")
	CART_REGION("slot_b")
ROM_END

ROM_START(snesbsx)
	SNES_CONSOLE_ROMS
	CART_REGION("flash")
ROM_END

/* ----- system records ----- */

#define SNES_SOURCE "src/drux/drivers/snes.cpp"
#define SNES_DRIVER(name, parent, year, description, config, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { SNES_SOURCE, parent, #name, description, year, "Nintendo", config, \
	                                    INPUT_PORTS_NAME(snes), init, ROM_NAME(name), nullptr, flags };

#define SNES_IMPERFECT (GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS)

SNES_DRIVER(snes,     "0",    "1989", "Super Nintendo Entertainment System / Super Famicom (NTSC)", snes_ntsc, snescart_init_ram, SNES_IMPERFECT)
SNES_DRIVER(snespal,  "snes", "1991", "Super Nintendo Entertainment System (PAL)", snes_pal, snescart_init_ram, SNES_IMPERFECT)
SNES_DRIVER(sfcbox,   "snes", "199?", "Super Famicom Box (NTSC)", snes_ntsc, snescart_init_ram, GAME_NOT_WORKING)
SNES_DRIVER(snessfx,  "snes", "1989", "Super Nintendo Entertainment System / Super Famicom (NTSC, w/SuperFX)", snes_superfx, snescart_init_ram, SNES_IMPERFECT)
SNES_DRIVER(snespsfx, "snes", "1991", "Super Nintendo Entertainment System (PAL, w/SuperFX)", snespal_superfx, snescart_init_ram, SNES_IMPERFECT)
SNES_DRIVER(snesst,   "snes", "1989", "Super Nintendo Entertainment System / Super Famicom (NTSC, w/Sufami Turbo)", snes_sufami, snescart_init_st_bios, GAME_NOT_WORKING)
SNES_DRIVER(snesbsx,  "snes", "1989", "Super Nintendo Entertainment System / Super Famicom (NTSC, w/BS-X Satellaview slotted cart)", snes_bsx, snescart_init_ram, GAME_NOT_WORKING)
