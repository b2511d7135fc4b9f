// gba.cpp - the Game Boy Advance: its record, program map, keypad, ROM set
// and machine configuration. The machine is machine/gba.cpp, the cartridge
// machine/gbacart.cpp, the video video/gba.cpp.
#include "drux/drivers/gba.h"

#include "drux/audio/gb.h"
#include "drux/devices/cartslot.h"
#include "drux/softlist.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address map ----- */

// The backup memory at 0xD000000 and 0xE000000 is installed by the loader.
// clang-format off
static ADDRESS_MAP_START(gba_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00003fff) AM_READ_BANK("bank1")
	AM_RANGE(0x02000000, 0x0203ffff) AM_MIRROR(0xfc0000) AM_RAM
	AM_RANGE(0x03000000, 0x03007fff) AM_MIRROR(0xff8000) AM_RAM
	AM_RANGE(0x04000000, 0x040003ff) AM_READWRITE(gba_io_r, gba_io_w)
	AM_RANGE(0x05000000, 0x050003ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(gba_pram_w) AM_BASE_MEMBER(gba_state, gba_pram)
	AM_RANGE(0x06000000, 0x06017fff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(gba_vram_w) AM_BASE_MEMBER(gba_state, gba_vram)
	AM_RANGE(0x07000000, 0x070003ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(gba_oam_w) AM_BASE_MEMBER(gba_state, gba_oam)
	AM_RANGE(0x08000000, 0x09ffffff) AM_ROM AM_REGION("cartridge", 0)
	AM_RANGE(0x0a000000, 0x0bffffff) AM_ROM AM_REGION("cartridge", 0)
	AM_RANGE(0x0c000000, 0x0cffffff) AM_ROM AM_REGION("cartridge", 0)
ADDRESS_MAP_END
// clang-format on

/* ----- keypad ----- */

// KEYINPUT: active low; bits 10-15 read 0.
// clang-format off
INPUT_PORTS_START(gba)
	PORT_START("IN0")
	PORT_BIT(0xfc00, 0x0000, BUTTON5) PORT_UNUSED
	PORT_BIT(0x0200, 0x0200, BUTTON4) PORT_NAME("P1 R") PORT_PLAYER(1)
	PORT_BIT(0x0100, 0x0100, BUTTON3) PORT_NAME("P1 L") PORT_PLAYER(1)
	PORT_BIT(0x0080, 0x0080, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x0040, 0x0040, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_BIT(0x0020, 0x0020, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x0010, 0x0010, JOYSTICK_RIGHT) PORT_PLAYER(1)
	PORT_BIT(0x0008, 0x0008, START) PORT_PLAYER(1)
	PORT_BIT(0x0004, 0x0004, SELECT) PORT_PLAYER(1)
	PORT_BIT(0x0002, 0x0002, BUTTON2) PORT_NAME("B") PORT_PLAYER(1)
	PORT_BIT(0x0001, 0x0001, BUTTON1) PORT_NAME("A") PORT_PLAYER(1)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(gba_machine_config)
	MCONFIG_DRIVER_DATA(gba_state::alloc)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, GBA_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gba_map)

	MCONFIG_MACHINE_START(gba_machine_start)
	MCONFIG_MACHINE_RESET(gba_machine_reset)

	MCONFIG_SCREEN_ADD("gbalcd", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16742706298788624LL)
	MCONFIG_SCREEN_VBLANK_TIME(4993438720691344LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(308, 228)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 159)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_PALETTE_INIT(gba_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_ADD("spkleft", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("spkright", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_GAMEBOY, 4194304)
	MCONFIG_SOUND_ROUTE(0, "spkleft", 0.50)
	MCONFIG_SOUND_ROUTE(1, "spkright", 0.50)
	MCONFIG_SOUND_ADD("direct_a_left", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "spkleft", 0.50)
	MCONFIG_SOUND_ADD("direct_a_right", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "spkright", 0.50)
	MCONFIG_SOUND_ADD("direct_b_left", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "spkleft", 0.50)
	MCONFIG_SOUND_ADD("direct_b_right", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "spkright", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("gba,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gba_cart")
	MCONFIG_CARTSLOT_LOAD(gba_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gba")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(gba)
	ROM_REGION(0x8000, "bios", ROMREGION_ERASE00)
	ROM_LOAD("gba.bin", 0x0000, 0x4000, CRC(81977335))
	ROM_REGION(0x2000000, "cartridge", ROMREGION_ERASEFF)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_gba;
// The fields are positional: source file, parent, short name, description, year, maker,
// configuration, ports, initialisation, ROM set, an unused pointer and flags. The first six are
// all strings, so swapping two of them still compiles. Parent "0" marks a system that is not a
// clone. The extern declaration just before is needed because a const object at namespace scope
// would otherwise be private to its source file. Unlike the Game Boy records, this one names an
// initialisation routine, while machine start and reset are reached through the configuration.
// ROM_NAME and INPUT_PORTS_NAME must match the names used in ROM_START and INPUT_PORTS_START.
const game_driver driver_gba = { "src/drux/drivers/gba.cpp", "0", "gba", "Game Boy Advance", "2001", "Nintendo",
	                             gba_machine_config, INPUT_PORTS_NAME(gba), gba_driver_init, ROM_NAME(gba), nullptr,
	                             GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND | GAME_SUPPORTS_SAVE };
