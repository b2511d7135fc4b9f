// lynx.cpp - the Atari Lynx and Lynx II handhelds: a 65SC02 at 4 MHz with
// 64 KB of RAM, a 512-byte boot ROM, Suzy and Mikey (machine/lynx.cpp) and
// Mikey's sound channels (audio/lynx.cpp); the Lynx II's sound is stereo.
#include "drux/audio/lynx.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/snapquik.h"
#include "drux/machine/lynx.h"
#include "drux/softlist.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address map ----- */

// The chips, the ROM and MAPCTL are put over the RAM at machine start.
// clang-format off
static ADDRESS_MAP_START(lynx_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM AM_BASE(&lynx_state.ram)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(lynx)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("A")
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_NAME("B")
	PORT_BIT(0x04, 0x00, OTHER) PORT_NAME("Opt 2") PORT_CODE(KEYCODE(ITEM_ID_2))
	PORT_BIT(0x08, 0x00, OTHER) PORT_NAME("Opt 1") PORT_CODE(KEYCODE(ITEM_ID_1))
	PORT_BIT(0x10, 0x00, JOYSTICK_RIGHT)
	PORT_BIT(0x20, 0x00, JOYSTICK_LEFT)
	PORT_BIT(0x40, 0x00, JOYSTICK_DOWN)
	PORT_BIT(0x80, 0x00, JOYSTICK_UP)

	PORT_START("PAUSE")
	PORT_BIT(0x01, 0x00, OTHER) PORT_NAME(DEF_STR(Pause)) PORT_CODE(KEYCODE(ITEM_ID_3))
	PORT_BIT(0xfe, 0x00, UNUSED)

	PORT_START("ROTATION")
	PORT_CONFNAME(0x03, 0x03, "90 Degree Rotation")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x01, "Clockwise")
	PORT_CONFSETTING(0x02, "Counterclockwise")
	PORT_CONFSETTING(0x03, "Crcfile")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(lynx_machine_config)
	MCONFIG_CPU_ADD("maincpu", m65sc02_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lynx_mem)
	MCONFIG_CPU_VBLANK_INT("screen", lynx_frame_int)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(lynx_machine_start)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(30)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(160, 160)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 101)
	MCONFIG_PALETTE_LENGTH(0x1000)
	MCONFIG_PALETTE_INIT(lynx_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("lynx", SOUND_LYNX, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_QUICKLOAD_ADD("quickload", lynx_quickload, "o", 0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("lnx,lyx")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("lynx_cart")
	MCONFIG_CARTSLOT_START(lynx_cart_start)
	MCONFIG_CARTSLOT_LOAD(lynx_cart_load)
	MCONFIG_CARTSLOT_PARTIALHASH(lynx_partialhash)
	MCONFIG_SOFTWARE_LIST_ADD(0, "lynx")
MCONFIG_END

MCONFIG_START(lynx2_machine_config)
	MCONFIG_INCLUDE(lynx_machine_config)
	MCONFIG_DEVICE_REMOVE("mono")
	MCONFIG_DEVICE_REMOVE("lynx")
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("lynx2", SOUND_LYNX2, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of the boot ROMs is known here: each file loads with a warning.
ROM_START(lynx)
	ROM_REGION(0x200, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "rom save")
	ROMX_LOAD("lynx.bin", 0x000, 0x200, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "a", "alternate rom save")
	ROMX_LOAD("lynxa.bin", 0x000, 0x200, NO_DUMP, ROM_BIOS(2))
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
	ROM_REGION(0x100000, "user1", ROMREGION_ERASEFF)
ROM_END

ROM_START(lynx2)
	ROM_REGION(0x200, "maincpu", 0)
	ROM_LOAD("lynx2.bin", 0x000, 0x200, NO_DUMP)
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
	ROM_REGION(0x100000, "user1", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define LYNX_DRIVER(name, parent, year, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/lynx.cpp", parent, #name, description, year, "Atari", \
	                                    config, INPUT_PORTS_NAME(lynx), nullptr, ROM_NAME(name), nullptr, \
	                                    GAME_NOT_WORKING | GAME_IMPERFECT_SOUND };

LYNX_DRIVER(lynx,  "0",    "1989", "Lynx", lynx_machine_config)
LYNX_DRIVER(lynx2, "lynx", "1991", "Lynx II", lynx2_machine_config)
