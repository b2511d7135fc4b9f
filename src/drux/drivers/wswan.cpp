// wswan.cpp - the WonderSwan and WonderSwan Color: address maps, keypad,
// machine configurations and system records.
#include "drux/drivers/wswan.h"

#include "drux/audio/wswan.h"
#include "drux/devices/cartslot.h"
#include "drux/machine/wswan.h"
#include "drux/softlist.h"
#include "drux/video/wswan.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(wswan_cart_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x10000, 0x1ffff) AM_READWRITE(wswan_sram_r, wswan_sram_w)
	AM_RANGE(0x20000, 0x2ffff) AM_READ_BANK("bank2")
	AM_RANGE(0x30000, 0x3ffff) AM_READ_BANK("bank3")
	AM_RANGE(0x40000, 0x4ffff) AM_READ_BANK("bank4")
	AM_RANGE(0x50000, 0x5ffff) AM_READ_BANK("bank5")
	AM_RANGE(0x60000, 0x6ffff) AM_READ_BANK("bank6")
	AM_RANGE(0x70000, 0x7ffff) AM_READ_BANK("bank7")
	AM_RANGE(0x80000, 0x8ffff) AM_READ_BANK("bank8")
	AM_RANGE(0x90000, 0x9ffff) AM_READ_BANK("bank9")
	AM_RANGE(0xa0000, 0xaffff) AM_READ_BANK("bank10")
	AM_RANGE(0xb0000, 0xbffff) AM_READ_BANK("bank11")
	AM_RANGE(0xc0000, 0xcffff) AM_READ_BANK("bank12")
	AM_RANGE(0xd0000, 0xdffff) AM_READ_BANK("bank13")
	AM_RANGE(0xe0000, 0xeffff) AM_READ_BANK("bank14")
	AM_RANGE(0xf0000, 0xfffff) AM_READ_BANK("bank15")
ADDRESS_MAP_END

static ADDRESS_MAP_START(wswan_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x03fff) AM_RAM AM_BASE(&wswan_ram) AM_SIZE(&wswan_ram_size)
	AM_RANGE(0x04000, 0x0ffff) AM_NOP
	AM_INCLUDE(wswan_cart_map)
ADDRESS_MAP_END

static ADDRESS_MAP_START(wscolor_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x0ffff) AM_RAM AM_BASE(&wswan_ram) AM_SIZE(&wswan_ram_size)
	AM_INCLUDE(wswan_cart_map)
ADDRESS_MAP_END

static ADDRESS_MAP_START(wswan_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_MIRROR(0xff00) AM_READWRITE(wswan_port_r, wswan_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- keypad ----- */

// clang-format off
INPUT_PORTS_START(wswan)
	PORT_START("CURSX")
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_NAME("X1 - Up")
	PORT_BIT(0x02, 0x00, JOYSTICK_RIGHT) PORT_NAME("X2 - Right")
	PORT_BIT(0x04, 0x00, JOYSTICK_DOWN) PORT_NAME("X3 - Down")
	PORT_BIT(0x08, 0x00, JOYSTICK_LEFT) PORT_NAME("X4 - Left")
	PORT_START("BUTTONS")
	PORT_BIT(0x02, 0x00, START1) PORT_NAME("Start")
	PORT_BIT(0x04, 0x00, BUTTON1) PORT_NAME("Button A")
	PORT_BIT(0x08, 0x00, BUTTON2) PORT_NAME("Button B")
	PORT_START("CURSY")
	PORT_BIT(0x01, 0x00, OTHER) PORT_NAME("Y1 - Left") PORT_CODE(KEYCODE(ITEM_ID_A))
	PORT_BIT(0x02, 0x00, OTHER) PORT_NAME("Y2 - Up") PORT_CODE(KEYCODE(ITEM_ID_W))
	PORT_BIT(0x04, 0x00, OTHER) PORT_NAME("Y3 - Right") PORT_CODE(KEYCODE(ITEM_ID_D))
	PORT_BIT(0x08, 0x00, OTHER) PORT_NAME("Y4 - Down") PORT_CODE(KEYCODE(ITEM_ID_S))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(wswan_machine_config)
	MCONFIG_CPU_ADD("maincpu", v30mz_get_info, 3072000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, wswan_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, wswan_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(wswan_machine_start)
	MCONFIG_MACHINE_RESET(wswan_machine_reset)
	MCONFIG_NVRAM_HANDLER(wswan_nvram_handler)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(13333333333333333LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(224, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 223, 0, 223)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(wswan_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_WSWAN, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("ws,wsc,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("wswan_cart")
	MCONFIG_CARTSLOT_START(wswan_cart_start)
	MCONFIG_CARTSLOT_LOAD(wswan_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "wswan")
MCONFIG_END

MCONFIG_START(wscolor_machine_config)
	MCONFIG_INCLUDE(wswan_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, wscolor_mem)
	MCONFIG_MACHINE_START(wscolor_machine_start)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(wscolor_palette_init)
MCONFIG_END

/* ----- ROM regions ----- */

ROM_START(wswan)
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF)
ROM_END

ROM_START(wscolor)
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define WSWAN_SOURCE "src/drux/drivers/wswan.cpp"
#define WSWAN_DRIVER(name, parent, year, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { WSWAN_SOURCE, parent, #name, description, year, "Bandai", config, \
	                                    INPUT_PORTS_NAME(wswan), nullptr, ROM_NAME(name), nullptr, GAME_IMPERFECT_SOUND };

WSWAN_DRIVER(wswan,   "0",     "1999", "WonderSwan",       wswan_machine_config)
WSWAN_DRIVER(wscolor, "wswan", "2000", "WonderSwan Color", wscolor_machine_config)
