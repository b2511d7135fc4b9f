// gamecom.cpp - the Tiger Game.com: an SM8500 at 5.5296 MHz with its
// peripherals at 00h-7Fh, four 8 KB banks of the 256 KB external ROM or of a
// cartridge of up to 2 MB, a keypad and a touch screen scanned through the
// port registers, and a 200 x 160 LCD of 2-bit pixels filled by a DMA engine.
#include "drux/drivers/gamecom.h"

#include "drux/devices/cartslot.h"
#include "drux/softlist.h"
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// The processor core calls both routines with the cycles each instruction took, which is how the
// DMA engine and the timers keep pace with the program. Order matters here: the DMA routine comes
// first and the timer routine second. Both have the same signature, so swapping them would still
// compile and would only show as wrong behaviour at run time.
const sm8500_config gamecom_cpu_config = { gamecom_handle_dma, gamecom_update_timers };

} // namespace

// The first button of the first mouse, given to "Stylus press" as a second code beside the Z key,
// so either one presses the stylus. The input is bit 0x04 of IN2 and active low: 1 at rest, 0
// while pressed. The position comes separately from STYX (0-199) and STYY (0-159), which cover the
// 200 x 160 visible dots and start at the middle, 100 and 80.
#define GAMECOM_MOUSE_BUTTON1 INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1)

// clang-format off
static ADDRESS_MAP_START(gamecom_mem_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x007f) AM_READWRITE(gamecom_internal_r, gamecom_internal_w)
	AM_RANGE(0x0080, 0x03ff) AM_RAM
	AM_RANGE(0x0400, 0x0fff) AM_NOP
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank2") AM_WRITENOP
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank3") AM_WRITENOP
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank4") AM_WRITENOP
	AM_RANGE(0xa000, 0xdfff) AM_RAM AM_BASE(&gamecom_vram)
	AM_RANGE(0xe000, 0xffff) AM_RAM AM_BASE(&gamecom_extram)
ADDRESS_MAP_END

INPUT_PORTS_START(gamecom)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_NAME("Up")
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_NAME("Down")
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_NAME("Left")
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_NAME("Right")
	PORT_BIT(0x10, 0x10, BUTTON5) PORT_NAME("Menu") PORT_CODE(KEYCODE(ITEM_ID_M))
	PORT_BIT(0x20, 0x20, BUTTON6) PORT_NAME(DEF_STR(Pause)) PORT_CODE(KEYCODE(ITEM_ID_V))
	PORT_BIT(0x40, 0x40, BUTTON7) PORT_NAME("Sound") PORT_CODE(KEYCODE(ITEM_ID_B))
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_NAME("Button A")

	PORT_START("IN1")
	PORT_BIT(0x01, 0x01, BUTTON2) PORT_NAME("Button B")
	PORT_BIT(0x02, 0x02, BUTTON3) PORT_NAME("Button C")

	PORT_START("IN2")
	PORT_BIT(0x01, 0x01, BUTTON8) PORT_NAME("Power(?)") PORT_CODE(KEYCODE(ITEM_ID_N))
	PORT_BIT(0x02, 0x02, BUTTON4) PORT_NAME("Button D")
	PORT_BIT(0x04, 0x04, BUTTON9) PORT_NAME("Stylus press") PORT_CODE(KEYCODE(ITEM_ID_Z)) PORT_CODE(GAMECOM_MOUSE_BUTTON1)

	PORT_START("STYX")
	PORT_BIT(0xff, 100, LIGHTGUN_X) PORT_MINMAX(0, 199) PORT_SENSITIVITY(50) PORT_KEYDELTA(8)

	PORT_START("STYY")
	PORT_BIT(0xff, 80, LIGHTGUN_Y) PORT_MINMAX(0, 159) PORT_SENSITIVITY(50) PORT_KEYDELTA(8)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(gamecom_machine_config)
	MCONFIG_CPU_ADD("maincpu", sm8500_get_info, 5529600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gamecom_mem_map)
	MCONFIG_DEVICE_CONFIG(gamecom_cpu_config)
	MCONFIG_QUANTUM_TIME(1000000000000000ULL / 60)
	MCONFIG_MACHINE_RESET(gamecom_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_REFRESH_PERIOD(16741401678877984LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_SIZE(200, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 199, 0, 159)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(5)
	MCONFIG_PALETTE_INIT(gamecom_palette_init)
	MCONFIG_VIDEO_START(gamecom_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,tgc")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gamecom_cart")
	MCONFIG_CARTSLOT_LOAD(gamecom_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gamecom")
MCONFIG_END

ROM_START(gamecom)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("internal.bin", 0x1000, 0x1000, "")
	ROM_REGION(0x40000, "user1", 0)
	ROM_LOAD("external.bin", 0x00000, 0x40000, "")
	ROM_REGION(0x200000, "user2", ROMREGION_ERASEFF)
ROM_END

extern const game_driver driver_gamecom;
// The flags mark the system as not working and without sound, and the machine configuration indeed
// adds no speaker or sound device. internal.bin is loaded at offset 0x1000 of its region because
// the map reads that ROM at the same address. "user1" holds the 256 KB external ROM, 32 banks of 8
// KB. "user2" has no file: it starts as 0xFF and has room for a 2 MB cartridge, 256 banks, so a
// bank number fits in one byte.
const game_driver driver_gamecom = { "src/drux/drivers/gamecom.cpp", "0", "gamecom", "Game.com", "1997", "Tiger",
	                                 gamecom_machine_config, INPUT_PORTS_NAME(gamecom), gamecom_driver_init,
	                                 ROM_NAME(gamecom), "0", GAME_NOT_WORKING | GAME_NO_SOUND };
