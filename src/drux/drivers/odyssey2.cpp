// odyssey2.cpp - the Odyssey 2, the Videopac G7000/C52 and the Videopac
// Plus G7400: an 8048 with 1 KB of BIOS, the P8244/P8245 on its external
// bus beside 256 bytes of RAM and the SP0256 speech module, cartridges of
// up to 16 KB in 2 KB pages.
//
//   program 000-3FF BIOS   400-BFF cartridge page   C00-FFF its first 1 KB
//   bus 00-FF   RAM or the video chip, by port 1 bits 3, 4 and 6
//   port 2 bits 0-2 the keyboard row; bits 4-7 read the column
//   bus port    the joystick of the row (1 player 1, 0 player 2)
//   T0 the speech chip's load request; T1 the beam inside the picture
#include "drux/drivers/odyssey2.h"

#include "drux/devices/cartslot.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sp0256.h"
#include "emu/video.h"
#include "emu/video/i8244.h"

namespace {

// The palette callback is handed a second pointer that this machine has no use for, so the wrapper
// drops it. The other two configurations include odyssey2_machine_config and inherit this
// callback.
void palette_init_odyssey2(running_machine *machine, const uint8_t *) { odyssey2_palette_init(machine); }

uint32_t video_update_odyssey2(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The picture comes from the device tagged "custom", which the configuration adds as a sound
	// device: one chip feeds both the speaker route and the screen. It is looked up by tag at each
	// call, so renaming the device means changing this line too.
	odyssey2_video_update(machine_find_device(screen->machine, "custom"), bitmap, cliprect);
	return 0;
}

uint32_t video_update_g7400(running_device *, bitmap_t *, const rectangle *) { return 0; }

// These are the tags of the CPU and the screen that the video chip works with. The Videopac and
// G7400 configurations modify those devices under the same tags instead of replacing them, so the
// record holds for all three machines.
const i8244_interface odyssey2_video_intf = { "maincpu", "screen" };
// The first callback hands the speech chip's load request to odyssey2_lrq_w, which is how the
// program comes to see it on T0; the second output is not connected. The G7400 configuration
// removes the speech device, so the record matters to the other two machines.
const sp0256_interface odyssey2_speech_intf = { DEVCB_LINE(odyssey2_lrq_w), DEVCB_NULL };

// Each element is one row of 8 pixels in one bit plane and takes 8 bits, so element 5 starts at
// bit 40, which is byte 5. The 256 elements use exactly the 0x100 bytes that the ROM sets reserve
// as "gfx1"; a higher count would need a larger region.
const gfx_layout odyssey2_graphicslayout = { 8, 1, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 }, 8 };
// The same bytes with the bit order turned round: the bit that is leftmost in the layout above is
// rightmost here. Apart from that order the two layouts have to agree, as they decode the same
// region.
const gfx_layout odyssey2_spritelayout = { 8, 1, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 }, { 0 }, 8 };
// Both entries decode "gfx1" from offset 0, so graphics set 0 is the plain layout and set 1 its
// mirror image. The order of the entries fixes those numbers, and the entry with the null region
// ends the list.
const gfx_decode_entry odyssey2_gfxdecode[] = {
	{ "gfx1", 0, &odyssey2_graphicslayout, 0, 2, 0, 0 },
	{ "gfx1", 0, &odyssey2_spritelayout, 0, 2, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 },
};

} // namespace

/* ----- address maps ----- */

// The ports above the external bus, the same on all three.
#define ODYSSEY2_PORTS \
	AM_RANGE(MCS48_IO_P1, MCS48_IO_P1) AM_READWRITE(odyssey2_getp1, odyssey2_putp1) \
	AM_RANGE(MCS48_IO_P2, MCS48_IO_P2) AM_READWRITE(odyssey2_getp2, odyssey2_putp2) \
	AM_RANGE(MCS48_IO_BUS, MCS48_IO_BUS) AM_READWRITE(odyssey2_getbus, odyssey2_putbus) \
	AM_RANGE(MCS48_IO_T0, MCS48_IO_T0) AM_READ(odyssey2_t0_r) \
	AM_RANGE(MCS48_IO_T1, MCS48_IO_T1) AM_READ(odyssey2_t1_r)

// clang-format off
static ADDRESS_MAP_START(odyssey2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x0bff) AM_READ_BANK("bank1")
	AM_RANGE(0x0c00, 0x0fff) AM_READ_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(odyssey2_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(odyssey2_bus_r, odyssey2_bus_w)
	ODYSSEY2_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(g7400_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(g7400_bus_r, g7400_bus_w)
	ODYSSEY2_PORTS
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define O2_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define O2_JOY(player) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0xe0, 0xe0, UNUSED)

// clang-format off
INPUT_PORTS_START(odyssey2)
	PORT_START("KEY0")
	O2_KEY(0x01, "0", 0) O2_KEY(0x02, "1", 1) O2_KEY(0x04, "2", 2) O2_KEY(0x08, "3", 3)
	O2_KEY(0x10, "4", 4) O2_KEY(0x20, "5", 5) O2_KEY(0x40, "6", 6) O2_KEY(0x80, "7", 7)
	PORT_START("KEY1")
	O2_KEY(0x01, "8", 8) O2_KEY(0x02, "9", 9) O2_KEY(0x04, "?? :", F1) O2_KEY(0x08, "?? $", F2)
	O2_KEY(0x10, "SPACE", SPACE) O2_KEY(0x20, "?", SLASH) O2_KEY(0x40, "L", L) O2_KEY(0x80, "P", P)
	PORT_START("KEY2")
	O2_KEY(0x01, "+", PLUS_PAD) O2_KEY(0x02, "W", W) O2_KEY(0x04, "E", E) O2_KEY(0x08, "R", R)
	O2_KEY(0x10, "T", T) O2_KEY(0x20, "U", U) O2_KEY(0x40, "I", I) O2_KEY(0x80, "O", O)
	PORT_START("KEY3")
	O2_KEY(0x01, "Q", Q) O2_KEY(0x02, "S", S) O2_KEY(0x04, "D", D) O2_KEY(0x08, "F", F)
	O2_KEY(0x10, "G", G) O2_KEY(0x20, "H", H) O2_KEY(0x40, "J", J) O2_KEY(0x80, "K", K)
	PORT_START("KEY4")
	O2_KEY(0x01, "A", A) O2_KEY(0x02, "Z", Z) O2_KEY(0x04, "X", X) O2_KEY(0x08, "C", C)
	O2_KEY(0x10, "V", V) O2_KEY(0x20, "B", B) O2_KEY(0x40, "M", M) O2_KEY(0x80, ".", STOP)
	PORT_START("KEY5")
	O2_KEY(0x01, "-", MINUS) O2_KEY(0x02, "*", ASTERISK) O2_KEY(0x04, "/", SLASH_PAD) O2_KEY(0x08, "=", EQUALS)
	O2_KEY(0x10, DEF_STR(Yes), Y) O2_KEY(0x20, DEF_STR(No), N) O2_KEY(0x40, "CLR", BACKSPACE) O2_KEY(0x80, "ENT", ENTER)
	PORT_START("JOY0")
	O2_JOY(1)
	PORT_START("JOY1")
	O2_JOY(2)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(odyssey2_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8048_get_info, 5369317)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, odyssey2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, odyssey2_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(odyssey2_machine_start)
	MCONFIG_MACHINE_RESET(odyssey2_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16688154500082240LL)
	MCONFIG_SCREEN_VBLANK_TIME(1210209677486880LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(228, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(6, 165, 1, 243)
	MCONFIG_GFXDECODE(odyssey2_gfxdecode)
	MCONFIG_PALETTE_LENGTH(I8244_PENS)
	MCONFIG_PALETTE_INIT(palette_init_odyssey2)
	MCONFIG_VIDEO_UPDATE(video_update_odyssey2)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("custom", SOUND_I8244, 3579545)
	MCONFIG_SOUND_CONFIG(odyssey2_video_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.40)
	MCONFIG_SOUND_ADD("sp0256_speech", SOUND_SP0256, 3120000)
	MCONFIG_SOUND_CONFIG(odyssey2_speech_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	// at least one 2K page; of a larger image the first 16K is read
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<0x800, UINT64_MAX>))
MCONFIG_END

MCONFIG_START(videopac_machine_config)
	MCONFIG_INCLUDE(odyssey2_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(5911490)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20055857321919744LL)
	MCONFIG_SCREEN_VBLANK_TIME(4435429984655328LL)
	MCONFIG_SCREEN_SIZE(228, 312)
	MCONFIG_DEVICE_MODIFY("custom")
	MCONFIG_DEVICE_CLOCK(3546894)
MCONFIG_END

MCONFIG_START(g7400_machine_config)
	MCONFIG_INCLUDE(odyssey2_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(5911000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, g7400_io)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19703411333458944LL)
	MCONFIG_SCREEN_VBLANK_TIME(3915421482930944LL)
	MCONFIG_SCREEN_SIZE(448, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(96, 415, 39, 288)
	MCONFIG_VIDEO_UPDATE(video_update_g7400)
	MCONFIG_DEVICE_MODIFY("custom")
	MCONFIG_DEVICE_CLOCK(3547000)
	MCONFIG_DEVICE_REMOVE("sp0256_speech")
MCONFIG_END

/* ----- ROM sets ----- */

// The Voice's ROMs are optional: without them the console runs as without
// the module.
#define ODYSSEY2_CART_AND_SPEECH \
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASEFF) \
	ROM_REGION(0x4000, "user1", ROMREGION_ERASE00) \
	ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOMIRROR) \
	ROM_REGION(0x10000, "sp0256_speech", 0) \
	ROM_LOAD_OPTIONAL("sp0256b-019.bin", 0x1000, 0x0800, CRC(19355075)) \
	ROM_LOAD_OPTIONAL("spr128-003.bin", 0x4000, 0x4000, CRC(66041b03)) \
	ROM_LOAD_OPTIONAL("spr128-004.bin", 0x8000, 0x4000, CRC(6780c7d3))

ROM_START(odyssey2)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("o2bios.rom", 0x0000, 0x0400, CRC(8016a315))
	ODYSSEY2_CART_AND_SPEECH
ROM_END

ROM_START(videopac)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "g7000", "g7000")
	ROMX_LOAD("o2bios.rom", 0x0000, 0x0400, CRC(8016a315), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "c52", "c52")
	ROMX_LOAD("c52.bin", 0x0000, 0x0400, CRC(a318e8d6), ROM_BIOS(2))
	ODYSSEY2_CART_AND_SPEECH
ROM_END

ROM_START(g7400)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("g7400.bin", 0x0000, 0x0400, CRC(e20a9f41))
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "user1", ROMREGION_ERASE00)
	ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOMIRROR)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_odyssey2;
// The parent of the other two records, with no parent of its own. The screen times in its
// configuration are in attoseconds: 16688154500082240 is about 59.92 Hz, and the blanking is 19 of
// the 262 lines, which leaves the 243 visible rows, 1 to 243. Changing the number of lines means
// working out both times again.
const game_driver driver_odyssey2 = { "src/drux/drivers/odyssey2.cpp", "0", "odyssey2", "Odyssey 2", "1978", "Magnavox",
	                                  odyssey2_machine_config, INPUT_PORTS_NAME(odyssey2), odyssey2_driver_init,
	                                  ROM_NAME(odyssey2), "0", GAME_IMPERFECT_SOUND };
// Each record is declared extern before its definition, because a const object at namespace scope
// would otherwise have internal linkage and could not be named from another file.
extern const game_driver driver_videopac;
// Here 20055857321919744 attoseconds is about 49.86 Hz and the blanking is 69 of 312 lines. That
// again leaves 243, so the visible area inherited from the Odyssey 2 still fits. The ROM set
// offers two BIOS images for the same 1 KB, and the number in ROM_BIOS is one above that in
// ROM_SYSTEM_BIOS: "g7000" is 0 there and 1 in its load line.
const game_driver driver_videopac = { "src/drux/drivers/odyssey2.cpp", "odyssey2", "videopac", "Videopac G7000/C52",
	                                  "1979", "Philips", videopac_machine_config, INPUT_PORTS_NAME(odyssey2),
	                                  odyssey2_driver_init, ROM_NAME(videopac), "0", GAME_IMPERFECT_SOUND };
// This machine has its own handlers for the external bus range 00-FF, but takes the port, T0 and
// T1 handlers from ODYSSEY2_PORTS like the others. A change in that macro therefore reaches all
// three.
extern const game_driver driver_g7400;
// The frame is about 50.75 Hz with 62 of 312 lines blank, which leaves the 250 visible rows, 39 to
// 288; the columns 96 to 415 make 320. As the configuration removes the speech device, the ROM set
// spells out its regions instead of using ODYSSEY2_CART_AND_SPEECH, which would list speech ROMs
// for a device that is not there. The input ports and the driver init are shared with the parent.
const game_driver driver_g7400 = { "src/drux/drivers/odyssey2.cpp", "odyssey2", "g7400", "Videopac Plus G7400", "1983",
	                               "Philips", g7400_machine_config, INPUT_PORTS_NAME(odyssey2), odyssey2_driver_init,
	                               ROM_NAME(g7400), "0", GAME_NOT_WORKING };
