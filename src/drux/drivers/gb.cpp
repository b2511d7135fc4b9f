// gb.cpp - the Game Boy family: address maps, joypad, machine
// configurations, boot ROM sets and system records.
#include "drux/drivers/gb.h"

#include "drux/audio/gb.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/machine/gb.h"
#include "drux/softlist.h"
#include "drux/video/gb.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// The cartridge, video RAM and cartridge RAM of the Game Boy and the Color.
// clang-format off
static ADDRESS_MAP_START(gb_cart_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READ_BANK("bank5")
	AM_RANGE(0x0100, 0x01ff) AM_READ_BANK("bank10")
	AM_RANGE(0x0200, 0x08ff) AM_READ_BANK("bank6")
	AM_RANGE(0x0900, 0x3fff) AM_READ_BANK("bank11")
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1")
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank4")
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE(gb_vram_r, gb_vram_w)
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END
// clang-format on

// OAM, the I/O registers up to the wave RAM, high RAM and IE.
// clang-format off
static ADDRESS_MAP_START(gb_high_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xfe00, 0xfeff) AM_READWRITE(gb_oam_r, gb_oam_w)
	AM_RANGE(0xff00, 0xff0f) AM_READWRITE(gb_io_r, gb_io_w)
	AM_RANGE(0xff10, 0xff26) AM_READWRITE(gb_sound_r, gb_sound_w)
	AM_RANGE(0xff27, 0xff2f) AM_NOP
	AM_RANGE(0xff30, 0xff3f) AM_READWRITE(gb_wave_r, gb_wave_w)
	AM_RANGE(0xff80, 0xfffe) AM_RAM
	AM_RANGE(0xffff, 0xffff) AM_READWRITE(gb_ie_r, gb_ie_w)
ADDRESS_MAP_END
// clang-format on

// clang-format off
static ADDRESS_MAP_START(gb_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_INCLUDE(gb_cart_map)
	AM_RANGE(0xc000, 0xfdff) AM_RAM
	AM_INCLUDE(gb_high_map)
	AM_RANGE(0xff40, 0xff7f) AM_READWRITE(gb_video_r, gb_io2_w)
ADDRESS_MAP_END
// clang-format on

// clang-format off
static ADDRESS_MAP_START(gbc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_INCLUDE(gb_cart_map)
	AM_RANGE(0xc000, 0xcfff) AM_RAM
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xe000, 0xfdff) AM_RAM
	AM_INCLUDE(gb_high_map)
	AM_RANGE(0xff40, 0xff7f) AM_READWRITE(gbc_io2_r, gbc_io2_w)
ADDRESS_MAP_END
// clang-format on

// clang-format off
static ADDRESS_MAP_START(megaduck_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank10")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE(gb_vram_r, gb_vram_w)
	AM_RANGE(0xa000, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xfdff) AM_RAM
	AM_RANGE(0xfe00, 0xfeff) AM_READWRITE(gb_oam_r, gb_oam_w)
	AM_RANGE(0xff00, 0xff0f) AM_READWRITE(gb_io_r, gb_io_w)
	AM_RANGE(0xff10, 0xff1f) AM_READWRITE(megaduck_video_r, megaduck_video_w)
	AM_RANGE(0xff20, 0xff2f) AM_READWRITE(megaduck_sound_r1, megaduck_sound_w1)
	AM_RANGE(0xff30, 0xff3f) AM_READWRITE(gb_wave_r, gb_wave_w)
	AM_RANGE(0xff40, 0xff46) AM_READWRITE(megaduck_sound_r2, megaduck_sound_w2)
	AM_RANGE(0xff47, 0xff7f) AM_NOP
	AM_RANGE(0xff80, 0xfffe) AM_RAM
	AM_RANGE(0xffff, 0xffff) AM_READWRITE(gb_ie_r, gb_ie_w)
ADDRESS_MAP_END
// clang-format on

/* ----- joypad ----- */

// clang-format off
INPUT_PORTS_START(gameboy)
	PORT_START("INPUTS")
	PORT_BIT(0x01, 0x01, JOYSTICK_RIGHT) PORT_NAME("Right")
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT) PORT_NAME("Left")
	PORT_BIT(0x04, 0x04, JOYSTICK_UP) PORT_NAME("Up")
	PORT_BIT(0x08, 0x08, JOYSTICK_DOWN) PORT_NAME("Down")
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_NAME("Button A")
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_NAME("Button B")
	PORT_BIT(0x40, 0x40, SELECT) PORT_NAME("Select")
	PORT_BIT(0x80, 0x80, START) PORT_NAME("Start")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const lr35902_config gb_cpu_config = { nullptr, LR35902_FEATURE_HALT_BUG, gb_timer_callback };
// The Color differs from the other three CPU configurations in its empty feature word, so the HALT
// bug is off. With the bug, a HALT executed while interrupts are disabled and one is already
// pending makes the CPU read the following byte twice. The null register block goes with the
// gbcolor ROM set, which holds boot code: 0x0100 + 0x0700 bytes fill its 0x0800 region, and the
// second part is as long as the bank6 window at 0x0200-0x08ff.
static const lr35902_config gbc_cpu_config = { nullptr, 0, gb_timer_callback };
// Six 16-bit values in the order AF, BC, DE, HL, SP, PC. The Pocket and Light ROM sets hold no
// boot code, only a region filled with 0xff, so the CPU is given the state that a boot ROM would
// have left behind. PC 0x0100 is the cartridge entry point and SP 0xfffe the last byte of high
// RAM. In AF, 0xffb0 means A = 0xff and F = 0xb0, that is Z, H and C set with N clear.
static const uint16_t gbpocket_regs[6] = { 0xffb0, 0x0013, 0x00d8, 0x014d, 0xfffe, 0x0100 };
// Used through gbpocket_machine_config by both the Pocket and the Light, where it replaces the
// configuration taken over from the plain Game Boy. Apart from the register block it equals
// gb_cpu_config. The structure refers to the array and holds no values of its own, so the array
// has to keep static storage.
static const lr35902_config gbpocket_cpu_config = { gbpocket_regs, LR35902_FEATURE_HALT_BUG, gb_timer_callback };
// Same order as gbpocket_regs, with the general registers cleared. PC 0x0000 starts execution at
// the very first byte of the cartridge, which megaduck_map shows through bank10 at 0x0000-0x3fff;
// there is no boot code in this ROM set to run first. A start at 0x0100, as on the Pocket, would
// skip the first 256 bytes of the program.
static const uint16_t megaduck_regs[6] = { 0x0000, 0x0000, 0x0000, 0x0000, 0xfffe, 0x0000 };
// The MegaDuck keeps the HALT bug and the timer callback of the Game Boy. Its machine
// configuration is written out in full and does not include gameboy_machine_config, so a change to
// gb_cpu_config does not reach it and has to be repeated here if it is meant for both.
static const lr35902_config megaduck_cpu_config = { megaduck_regs, LR35902_FEATURE_HALT_BUG, gb_timer_callback };

// Exactly 2^22 Hz, which keeps the hardware's power-of-two dividers exact: divided by 256 it gives
// the 16384 Hz of the DIV register. The MegaDuck runs at this rate too.
#define GB_CPU_CLOCK 4194304
// The Super Game Boy takes its clock from the Super NES master clock divided by five: 21477270 / 5
// = 4295454 Hz. That is about 2.4 per cent faster than the handheld, and supergb_machine_config
// applies it to the CPU after including the base configuration.
#define SGB_CPU_CLOCK 4295454
// The time of one frame in units of 10^-18 s: about 16.741 ms, or 59.73 frames a second. The value
// is too large for 32 bits, hence the LL suffix. It is a plain constant and is not computed from
// GB_CPU_CLOCK, so changing a clock leaves the refresh rate alone; the Super Game Boy, with its
// faster CPU, inherits the same period.
#define GB_FRAME_ATTOSECONDS 16741401678877984LL

// Layout text for the Super Game Boy, which replaces the LCD layout of the base configuration.
// Both views show the same screen 0 and differ in shape only: the first stretches the picture to
// 4:3 (about 1.33), the second uses 256:224 (about 1.14), so that pixels come out square. The
// second pair of bounds matches the 256 x 224 visible area set in supergb_machine_config and
// should change along with it.
static const char sgb_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Standard (4:3)\">\n"
	"\t\t<screen index=\"0\">\n"
	"\t\t\t<bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" />\n"
	"\t\t</screen>\n"
	"\t</view>\n"
	"\t<view name=\"Pixel Aspect (256:224)\">\n"
	"\t\t<screen index=\"0\">\n"
	"\t\t\t<bounds left=\"0\" top=\"0\" right=\"256\" bottom=\"224\" />\n"
	"\t\t</screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// The base for the Super Game Boy, Pocket and Color configurations, which include it first and
// then override single entries, so an edit here reaches them as well unless they replace that
// entry. The screen is 154 lines high with 144 visible, leaving 10 lines for vertical blanking,
// although the declared blanking time is 0. The cartridge is optional here because the boot ROM
// gives the CPU something to run; the Pocket, which starts straight at 0x0100, makes it mandatory.
// Four palette entries serve the four shades, against 32768 (2^15) for the Super Game Boy and
// Color.
MCONFIG_START(gameboy_machine_config)
	MCONFIG_DRIVER_DATA(gb_machine_state::alloc)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, GB_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gb_map)
	MCONFIG_DEVICE_CONFIG(gb_cpu_config)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_MACHINE_START(gb_machine_start)
	MCONFIG_MACHINE_RESET(gb_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(GB_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(458, 154)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 143)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(palette_init_gb)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_GAMEBOY, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("gb,gmb,cgb,gbc,sgb,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gameboy_cart")
	MCONFIG_CARTSLOT_START(gb_cart_init)
	MCONFIG_CARTSLOT_LOAD(gb_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gameboy")
MCONFIG_END

MCONFIG_START(supergb_machine_config)
	MCONFIG_INCLUDE(gameboy_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(SGB_CPU_CLOCK)
	MCONFIG_MACHINE_START(sgb_machine_start)
	MCONFIG_MACHINE_RESET(sgb_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(sgb_layout)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(256, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 223)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_PALETTE_INIT(palette_init_sgb)
MCONFIG_END

MCONFIG_START(gbpocket_machine_config)
	MCONFIG_INCLUDE(gameboy_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG(gbpocket_cpu_config)
	MCONFIG_MACHINE_RESET(gbpocket_machine_reset)
	MCONFIG_PALETTE_INIT(palette_init_gbp)
	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_MANDATORY
MCONFIG_END

MCONFIG_START(gbcolor_machine_config)
	MCONFIG_INCLUDE(gameboy_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gbc_map)
	MCONFIG_DEVICE_CONFIG(gbc_cpu_config)
	MCONFIG_MACHINE_START(gbc_machine_start)
	MCONFIG_MACHINE_RESET(gbc_machine_reset)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_PALETTE_INIT(palette_init_gbc)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_SOFTWARE_LIST_MODIFY()
	MCONFIG_SOFTWARE_LIST_CONFIG(0, "gbcolor")
MCONFIG_END

MCONFIG_START(megaduck_machine_config)
	MCONFIG_DRIVER_DATA(gb_machine_state::alloc)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, GB_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megaduck_map)
	MCONFIG_DEVICE_CONFIG(megaduck_cpu_config)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_MACHINE_START(megaduck_machine_start)
	MCONFIG_MACHINE_RESET(megaduck_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(GB_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(160, 144)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 143)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(palette_init_megaduck)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_GAMEBOY, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("megaduck_cart")
	MCONFIG_CARTSLOT_LOAD(megaduck_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "megaduck")
MCONFIG_END

/* ----- boot ROMs ----- */

ROM_START(gameboy)
	ROM_REGION(0x0100, "maincpu", 0)
	ROM_LOAD("dmg_boot.bin", 0x0000, 0x0100, CRC(59c8598e) SHA1(4ed31ec6b0b175bb109c0eb5fd3d193da823339f))
ROM_END

ROM_START(supergb)
	ROM_REGION(0x0100, "maincpu", 0)
	ROM_LOAD("sgb_boot.bin", 0x0000, 0x0100, CRC(ec8a83b9) SHA1(aa2f50a77dfb4823da96ba99309085a3c6278515))
ROM_END

ROM_START(gbpocket)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
ROM_END

ROM_START(gblight)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
ROM_END

ROM_START(gbcolor)
	ROM_REGION(0x0800, "maincpu", 0)
	ROM_LOAD("gbc_boot.1", 0x0000, 0x0100, CRC(779ea374) SHA1(e4b40c9fd593a97a1618cfb2696f290cf9596a62))
	ROM_LOAD("gbc_boot.2", 0x0100, 0x0700, CRC(f741807d) SHA1(f943b1e0b640cf1d371e1d8f0ada69af03ebb396))
ROM_END

ROM_START(megaduck)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define GB_SOURCE "src/drux/drivers/gb.cpp"
#define GB_DRIVER(name, parent, year, maker, description, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { GB_SOURCE, parent, #name, description, year, maker, config, \
	                                    INPUT_PORTS_NAME(gameboy), nullptr, ROM_NAME(name), nullptr, flags };

GB_DRIVER(gameboy,  "0",       "1990", "Nintendo", "Game Boy",           gameboy_machine_config,  GAME_SUPPORTS_SAVE)
GB_DRIVER(supergb,  "gameboy", "1994", "Nintendo", "Super Game Boy",     supergb_machine_config,  GAME_SUPPORTS_SAVE)
GB_DRIVER(gbpocket, "gameboy", "1996", "Nintendo", "Game Boy Pocket",    gbpocket_machine_config, GAME_SUPPORTS_SAVE)
GB_DRIVER(gblight,  "gameboy", "1997", "Nintendo", "Game Boy Light",     gbpocket_machine_config, GAME_SUPPORTS_SAVE)
GB_DRIVER(gbcolor,  "gameboy", "1998", "Nintendo", "Game Boy Color",     gbcolor_machine_config,  GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE)
GB_DRIVER(megaduck, "0",       "1993", "Creatronic/Videojet/Timlex/Cougar", "MegaDuck/Cougar Boy", megaduck_machine_config, GAME_SUPPORTS_SAVE)
