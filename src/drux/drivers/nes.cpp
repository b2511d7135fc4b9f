// nes.cpp - the NES family: the CPU map, controller ports, machine
// configurations, ROM sets and system records.
#include "drux/drivers/nes.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/nes.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/nes_apu.h"
#include "emu/video.h"
#include "emu/video/ppu2c0x.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(nes_map, ADDRESS_SPACE_PROGRAM, 8)
	// the four copies of the 2 KB as ranges of one share, not a mirror: a
	// linear range takes the accessors' shortcut, a mirrored one the full way
	AM_RANGE(0x0000, 0x07ff) AM_RAM AM_SHARE("wram")
	AM_RANGE(0x0800, 0x0fff) AM_RAM AM_SHARE("wram")
	AM_RANGE(0x1000, 0x17ff) AM_RAM AM_SHARE("wram")
	AM_RANGE(0x1800, 0x1fff) AM_RAM AM_SHARE("wram")
	AM_RANGE(0x2000, 0x3fff) AM_DEVREADWRITE("ppu", ppu2c0x_r, ppu2c0x_w)
	AM_RANGE(0x4000, 0x4013) AM_DEVREADWRITE("nessound", nes_psg_r, nes_psg_w)
	AM_RANGE(0x4014, 0x4014) AM_WRITE(nes_vh_sprite_dma_w)
	AM_RANGE(0x4015, 0x4015) AM_DEVREADWRITE("nessound", psg_4015_r, psg_4015_w)
	AM_RANGE(0x4016, 0x4016) AM_READWRITE(nes_IN0_r, nes_IN0_w)
	AM_RANGE(0x4017, 0x4017) AM_READ(nes_IN1_r) AM_DEVWRITE("nessound", psg_4017_w)
	AM_RANGE(0x4100, 0x5fff) AM_READWRITE(nes_low_mapper_r, nes_low_mapper_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define NES_PAD(n, cat) \
	PORT_START("PAD" #n) \
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("P" #n " A") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_NAME("P" #n " B") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0x00, SELECT) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0x00, START) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x10, 0x00, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0x00, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0x00, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x80, 0x00, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat)

#define NES_ZAPPER(n, cat) \
	PORT_START("ZAPPER" #n "_X") \
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_MINMAX(0, 255) PORT_SENSITIVITY(70) \
	    PORT_KEYDELTA(30) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("ZAPPER" #n "_Y") \
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_MINMAX(0, 255) PORT_SENSITIVITY(50) \
	    PORT_KEYDELTA(30) PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_START("ZAPPER" #n "_T") \
	PORT_BIT(0x03, 0x00, BUTTON1) PORT_NAME("P" #n " Lightgun Trigger") PORT_PLAYER(n) PORT_CATEGORY(cat)

// clang-format off
INPUT_PORTS_START(nes_common)
	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x000f, 0x0001, "P1 Controller")
	PORT_CATEGORY_ITEM(0x0000, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x0001, "Gamepad", 1)
	PORT_CATEGORY_ITEM(0x0002, "Zapper", 2)
	PORT_CATEGORY_CLASS(0x00f0, 0x0010, "P2 Controller")
	PORT_CATEGORY_ITEM(0x0000, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x0010, "Gamepad", 11)
	PORT_CATEGORY_ITEM(0x0030, "Zapper", 12)
	PORT_CATEGORY_ITEM(0x0040, "Arkanoid paddle", 13)
	PORT_CATEGORY_CLASS(0x0f00, 0x0000, "P3 Controller")
	PORT_CATEGORY_ITEM(0x0000, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x0100, "Gamepad", 21)
	PORT_CATEGORY_CLASS(0xf000, 0x0000, "P4 Controller")
	PORT_CATEGORY_ITEM(0x0000, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x1000, "Gamepad", 31)

	NES_PAD(1, 1)
	NES_PAD(2, 11)
	NES_PAD(3, 21)
	NES_PAD(4, 31)
	NES_ZAPPER(1, 2)
	NES_ZAPPER(2, 12)

	PORT_START("PADDLE")
	PORT_BIT(0xff, 0x7f, PADDLE) PORT_MINMAX(0x62, 0xf2) PORT_SENSITIVITY(25) PORT_KEYDELTA(3) PORT_CATEGORY(13)
INPUT_PORTS_END

INPUT_PORTS_START(nes)
	PORT_INCLUDE(nes_common)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x00, "Draw Top/Bottom 8 Lines")
	PORT_CONFSETTING(0x01, "No")
	PORT_CONFSETTING(0x00, "Yes")
	PORT_CONFNAME(0x02, 0x00, "Enforce 8 Sprites/line")
	PORT_CONFSETTING(0x02, "No")
	PORT_CONFSETTING(0x00, "Yes")
INPUT_PORTS_END

INPUT_PORTS_START(famicom)
	PORT_INCLUDE(nes_common)
	PORT_START("FLIPDISK")
	PORT_BIT(0x01, 0x00, BUTTON3) PORT_NAME("Change Disk Side")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define NTSC_CLOCK  1789772
#define PAL_CLOCK   1662607
#define DENDY_CLOCK 1773447

static const ppu2c0x_config nes_ppu_config = { 0, 0, 0, nes_ppu_nmi_hook };
// The string is the tag of the CPU added in nes_machine_config and ties the sound chip to that
// processor; on the real part the sample channel fetches its bytes over the CPU's bus. Renaming
// the CPU means changing the tag here too, as well as in nespal_machine_config and
// dendy_machine_config, which look it up to set its clock. Those two change the clock of
// "nessound" but not its configuration, so this one record serves NTSC, PAL and Dendy.
static const nes_apu_interface nes_sound_config = { "maincpu" };
// Used by famicom_machine_config alone, for the drive "floppy0", and so by the famicom, famitwin
// and drpcjr records. The five null callbacks leave the drive's output lines unconnected, so
// nothing in this driver is told of a change on them. The table floppyoptions_fds_dsk decides
// which image formats the drive takes, while the constant before it gives the drive's geometry.
static const floppy_config nes_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                             FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_fds_dsk, 0 };

// The NTSC base that the other three configurations build on: they find devices by tag, so
// "maincpu", "ppu", "screen", "nessound" and "cart" must keep their names. CPU and sound chip
// share one clock, and a variant must change both or pitch and program speed drift apart. Times
// are in attoseconds: 16639488834902992 is about 16.64 ms, or 60.1 frames a second. Over 262 lines
// that is about 63.5 us a line, and the 22 lines outside the visible 240 make the 1397 us of
// vertical blank. The cartridge is mandatory here; famicom_machine_config lifts that.
MCONFIG_START(nes_machine_config)
	MCONFIG_DRIVER_DATA(nes_state::alloc)
	MCONFIG_CPU_ADD("maincpu", n2a03_get_info, NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nes_map)

	MCONFIG_MACHINE_START(nes_start_machine)
	MCONFIG_MACHINE_RESET(nes_reset_machine)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16639488834902992LL)
	MCONFIG_SCREEN_VBLANK_TIME(1397000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 239)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(nes_palette_setup)
	MCONFIG_VIDEO_START(nes_video_start_ntsc)
	MCONFIG_VIDEO_UPDATE(nes_screen_update)

	MCONFIG_DEVICE_ADD("ppu", PPU_2C02, 0)
	MCONFIG_DEVICE_CONFIG(nes_ppu_config)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("nessound", SOUND_NES, NTSC_CLOCK)
	MCONFIG_SOUND_CONFIG(nes_sound_config)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.90)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("nes,unf")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(nes_cart_load)
	MCONFIG_CARTSLOT_PARTIALHASH(nes_cart_partial_hash)
MCONFIG_END

// The PAL screen has the 2C07's 312 lines, so that its line timing holds.
MCONFIG_START(nespal_machine_config)
	MCONFIG_INCLUDE(nes_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(PAL_CLOCK)
	MCONFIG_DEVICE_REMOVE("ppu")
	MCONFIG_DEVICE_ADD("ppu", PPU_2C07, 0)
	MCONFIG_DEVICE_CONFIG(nes_ppu_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(18742385905725800LL)
	MCONFIG_SCREEN_VBLANK_TIME(4613000000000000LL)
	MCONFIG_SCREEN_SIZE(256, 312)
	MCONFIG_VIDEO_START(nes_video_start_pal)
	MCONFIG_DEVICE_MODIFY("nessound")
	MCONFIG_DEVICE_CLOCK(PAL_CLOCK)
MCONFIG_END

MCONFIG_START(dendy_machine_config)
	MCONFIG_INCLUDE(nespal_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(DENDY_CLOCK)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19997209202173972LL)
	MCONFIG_DEVICE_MODIFY("nessound")
	MCONFIG_DEVICE_CLOCK(DENDY_CLOCK)
MCONFIG_END

MCONFIG_START(famicom_machine_config)
	MCONFIG_INCLUDE(nes_machine_config)
	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", nes_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

#define NES_COMMON_REGIONS \
	ROM_REGION(0x2000, "gfx1", ROMREGION_ERASE00) \
	ROM_REGION(0x4000, "gfx2", ROMREGION_ERASE00) \
	ROM_REGION(0x800, "gfx3", ROMREGION_ERASE00) \
	ROM_REGION(0x10000, "user1", ROMREGION_ERASE00)

ROM_START(nes)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	NES_COMMON_REGIONS
ROM_END

ROM_START(nespal)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	NES_COMMON_REGIONS
ROM_END

ROM_START(dendy)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	NES_COMMON_REGIONS
ROM_END

ROM_START(famicom)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	ROMX_LOAD("disksys.rom", 0xe000, 0x2000, CRC(5e607dcf), ROM_OPTIONAL)
	NES_COMMON_REGIONS
ROM_END

ROM_START(famitwin)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	ROMX_LOAD("disksyst.rom", 0xe000, 0x2000, CRC(4df24a6c), ROM_OPTIONAL)
	NES_COMMON_REGIONS
ROM_END

ROM_START(m82)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_LOAD("m82_v1_0.bin", 0x10000, 0x4000, CRC(7d56840a))
	NES_COMMON_REGIONS
ROM_END

ROM_START(drpcjr)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("drpcjr_bios.bin", 0x10000, 0x8000, CRC(c8fbef89))
	NES_COMMON_REGIONS
ROM_END

/* ----- system records ----- */

#define NES_SOURCE "src/drux/drivers/nes.cpp"
#define NES_DRIVER(name, parent, year, maker, description, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { NES_SOURCE, parent, #name, description, year, maker, config, \
	                                    INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, \
	                                    GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE };

NES_DRIVER(nes,      "0",   "1985", "Nintendo", "Nintendo Entertainment System / Famicom (NTSC)", nes_machine_config, nes, nullptr)
NES_DRIVER(nespal,   "nes", "1987", "Nintendo", "Nintendo Entertainment System (PAL)", nespal_machine_config, nes, nullptr)
NES_DRIVER(famicom,  "nes", "1983", "Nintendo", "Famicom Disk System", famicom_machine_config, famicom, init_famicom_disk)
NES_DRIVER(famitwin, "nes", "1986", "Sharp",    "Famicom Twin", famicom_machine_config, famicom, init_famicom_disk)
NES_DRIVER(m82,      "nes", "198?", "Nintendo", "M82 Display Unit", nes_machine_config, nes, nullptr)
NES_DRIVER(drpcjr,   "nes", "1996", "Bung",     "Doctor PC Jr", famicom_machine_config, famicom, init_famicom_disk)
NES_DRIVER(dendy,    "nes", "1992", "Steepler", "Dendy Classic", dendy_machine_config, nes, nullptr)
