// tx0.cpp - the MIT TX-0: the 64 kWord demonstrator of 1956 and the 8 kWord
// system of 1962, with the point display, the console, the Flexowriter
// typewriter and the paper-tape reader and punch.
//
// Its files:
//   CPU      src/emu/cpu/tx0/
//   machine  src/drux/machine/tx0.cpp (I/O routines, console, media)
//   video    src/drux/video/tx0.cpp (palette, font, console, typewriter)
//   CRT      src/emu/video/crt.cpp
//   tests    tests/drux/drivers/test_tx0.cpp
#include "drux/drivers/tx0.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/crt.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tx0_64kw_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tx0_8kw_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0x1fff) AM_RAM AM_REGION("maincpu", 0)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TX0KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define TX0SWITCH(mask, n, item) TX0KEY(mask, "Toggle Switch Register Switch " #n, item)

// clang-format off
INPUT_PORTS_START(tx0)
	PORT_START("CSW")
	TX0KEY(0x0001, "control panel key", LCONTROL)
	TX0KEY(0x0002, "stop at cycle 0", Q)
	TX0KEY(0x0004, "stop at cycle 1", W)
	TX0KEY(0x0008, "CM select", E)
	TX0KEY(0x0010, "stop", P)
	TX0KEY(0x0020, "restart", O)
	TX0KEY(0x0040, "read in", ENTER)
	TX0KEY(0x1000, "edit next toggle switch register", DOWN)
	TX0KEY(0x2000, "edit previous toggle switch register", UP)
	TX0KEY(0x4000, "TSS CM switch", A)
	TX0KEY(0x8000, "TSS LR switch", SLASH)

	PORT_START("MSW")
	TX0SWITCH(0x0002, 0, S)
	TX0SWITCH(0x0001, 1, D)

	PORT_START("LSW")
	TX0SWITCH(0x8000, 2, F)      TX0SWITCH(0x4000, 3, G)      TX0SWITCH(0x2000, 4, H)      TX0SWITCH(0x1000, 5, J)
	TX0SWITCH(0x0800, 6, K)      TX0SWITCH(0x0400, 7, L)      TX0SWITCH(0x0200, 8, COLON)  TX0SWITCH(0x0100, 9, Z)
	TX0SWITCH(0x0080, 10, X)     TX0SWITCH(0x0040, 11, C)     TX0SWITCH(0x0020, 12, V)     TX0SWITCH(0x0010, 13, B)
	TX0SWITCH(0x0008, 14, N)     TX0SWITCH(0x0004, 15, M)     TX0SWITCH(0x0002, 16, COMMA) TX0SWITCH(0x0001, 17, STOP)

	PORT_START("TWR0")
	TX0KEY(0x0004, "E", E)       TX0KEY(0x0008, "8", 8)       TX0KEY(0x0020, "| _", SLASH) TX0KEY(0x0040, "A", A)
	TX0KEY(0x0080, "3", 3)       TX0KEY(0x0100, "(Space)", SPACE) TX0KEY(0x0200, "= :", EQUALS)
	TX0KEY(0x0400, "S", S)       TX0KEY(0x0800, "4", 4)       TX0KEY(0x1000, "I", I)       TX0KEY(0x2000, "+ /", QUOTE)
	TX0KEY(0x4000, "U", U)       TX0KEY(0x8000, "2", 2)

	PORT_START("TWR1")
	TX0KEY(0x0002, ". )", STOP)  TX0KEY(0x0004, "D", D)       TX0KEY(0x0008, "5", 5)       TX0KEY(0x0010, "R", R)
	TX0KEY(0x0020, "1", 1)       TX0KEY(0x0040, "J", J)       TX0KEY(0x0080, "7", 7)       TX0KEY(0x0100, "N", N)
	TX0KEY(0x0200, ". (", COMMA) TX0KEY(0x0400, "F", F)       TX0KEY(0x0800, "6", 6)       TX0KEY(0x1000, "C", C)
	TX0KEY(0x2000, "- +", MINUS) TX0KEY(0x4000, "K", K)

	PORT_START("TWR2")
	TX0KEY(0x0001, "T", T)       TX0KEY(0x0004, "Z", Z)       TX0KEY(0x0008, "Backspace", BACKSPACE)
	TX0KEY(0x0010, "L", L)       TX0KEY(0x0020, "Tab Key", TAB) TX0KEY(0x0040, "W", W)     TX0KEY(0x0100, "H", H)
	TX0KEY(0x0200, "Return", ENTER) TX0KEY(0x0400, "Y", Y)    TX0KEY(0x1000, "P", P)       TX0KEY(0x4000, "Q", Q)

	PORT_START("TWR3")
	TX0KEY(0x0001, "O", O)       TX0KEY(0x0004, "B", B)       TX0KEY(0x0010, "G", G)       TX0KEY(0x0040, "9", 9)
	TX0KEY(0x0100, "M", M)       TX0KEY(0x0200, "Upper case", CAPSLOCK) TX0KEY(0x0400, "X", X)
	TX0KEY(0x1000, "V", V)       TX0KEY(0x2000, "Lower Case", LSHIFT) TX0KEY(0x4000, "0", 0)
INPUT_PORTS_END
// clang-format on

#undef TX0SWITCH
#undef TX0KEY

/* ----- the console font ----- */

// 6 x 8 glyphs of one plane, bit 7 of a row's byte leftmost.
static const gfx_layout tx0_charlayout = {
	6, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
	nullptr, nullptr
};

// colour codes: 0 black paper and white ink, 1 white and black, 2 white and red
static const gfx_decode_entry tx0_gfxdecode[] = { { "gfx1", 0, &tx0_charlayout, TX0_PALETTE_COLOURS, 3, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

MCONFIG_START(tx0_64kw)
	MCONFIG_DRIVER_DATA(tx0_driver_state::alloc)
	MCONFIG_CPU_ADD("maincpu", tx0_64kw_get_info, 166667)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tx0_64kw_map)
	MCONFIG_DEVICE_CONFIG(tx0_io_config)
	MCONFIG_CPU_VBLANK_INT("screen", tx0_vblank_interrupt)

	MCONFIG_MACHINE_START(tx0_machine_start)
	MCONFIG_MACHINE_RESET(tx0_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(896, 672)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 895, 0, 671)

	MCONFIG_GFXDECODE(tx0_gfxdecode)
	MCONFIG_PALETTE_LENGTH(TX0_PALETTE_PENS)
	MCONFIG_PALETTE_INIT(tx0_palette_init)
	MCONFIG_VIDEO_START(tx0_video_start)
	MCONFIG_VIDEO_EOF(crt_end_of_frame)
	MCONFIG_VIDEO_UPDATE(tx0_video_update)

	MCONFIG_DEVICE_ADD("reader", tx0_reader_get_info, 0)
	MCONFIG_DEVICE_ADD("punch", tx0_punch_get_info, 0)
	MCONFIG_DEVICE_ADD("typewriter", tx0_typewriter_get_info, 0)
MCONFIG_END

MCONFIG_START(tx0_8kw)
	MCONFIG_INCLUDE(tx0_64kw)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG(tx0_io_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tx0_8kw_map)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(tx0_64kw)
	ROM_REGION32_BE(0x40000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x400, "gfx1", ROMREGION_ERASEFF)
ROM_END

ROM_START(tx0_8kw)
	ROM_REGION32_BE(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x400, "gfx1", ROMREGION_ERASEFF)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_tx0_64kw;
// The RAM of this machine lies in the "maincpu" region itself, with each word in a 32-bit cell:
// 10000h words of 4 bytes need the 40000h bytes that its ROM set reserves. Map and region must
// therefore change together. The set loads no ROM file, and both regions start filled with FFh.
// The "gfx1" region has to hold 128 glyphs of 8 bytes, which is its size of 400h. The toggle
// switch ports split an 18-bit word, with switches 0 and 1 in MSW and 2 to 17 in LSW.
const game_driver driver_tx0_64kw = { "src/drux/drivers/tx0.cpp", "0", "tx0_64kw",
	                                  "TX-0 original demonstrator (64 kWords of RAM)", "1956", "MIT", tx0_64kw,
	                                  INPUT_PORTS_NAME(tx0), tx0_driver_init, ROM_NAME(tx0_64kw), nullptr,
	                                  GAME_NOT_WORKING | GAME_NO_SOUND };
// Declared extern first because a const object at file scope would otherwise be local to this
// file. The machine behind this driver is built by including the 64 kWord configuration and then
// modifying "maincpu", so a change to the screen, palette, reader, punch or typewriter there takes
// effect here too. A setting meant for one machine alone belongs after the MCONFIG_DEVICE_MODIFY
// line of the smaller one.
extern const game_driver driver_tx0_8kw;
// The parent field must equal the name field of the 64 kWord driver, as the two are linked by that
// string. This map ends at 1FFFh, so 2000h words of 4 bytes take the 8000h bytes of the smaller
// region. Both drivers use the same input ports and the same tx0_driver_init, so whatever that
// routine does to the "maincpu" region has to fit the 8000h bytes here as well as the 40000h bytes
// of the parent. "gfx1" is declared again because each ROM set lists its own regions.
const game_driver driver_tx0_8kw = { "src/drux/drivers/tx0.cpp", "tx0_64kw", "tx0_8kw",
	                                 "TX-0 upgraded system (8 kWords of RAM)", "1962", "MIT", tx0_8kw,
	                                 INPUT_PORTS_NAME(tx0), tx0_driver_init, ROM_NAME(tx0_8kw), nullptr,
	                                 GAME_NOT_WORKING | GAME_NO_SOUND };
