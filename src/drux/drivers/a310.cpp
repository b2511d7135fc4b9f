// a310.cpp - the Archimedes 310: the record, bus map, ports and ROM set.
// The chips are machine/archimds.cpp; no picture is drawn.
#include "drux/machine/archimds.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/arm/arm.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

// Assembles the machine from tables: the driver record at the end names the configuration, the
// input ports, the init hook and the ROM set, and the configuration pulls in the address map. A
// CPU access goes through that map to RAM, to ROM or to an archimedes_ handler for the IOC, VIDC
// or MEMC. Floppy events come back the other way, as the wd1772 raises its two lines into
// archimedes_ callbacks. The parts find each other by tag string or by the shared pointer
// archimedes_physmem, which the map sets to the RAM at 0x02000000, so a renamed tag must change
// wherever it is used.
#define A310_CLOCK 8000000

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(a310_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x01ffffff) AM_READWRITE(archimedes_memc_logical_r, archimedes_memc_logical_w)
	AM_RANGE(0x02000000, 0x02ffffff) AM_RAM AM_BASE(&archimedes_physmem)
	AM_RANGE(0x03000000, 0x033fffff) AM_READWRITE(archimedes_ioc_r, archimedes_ioc_w)
	AM_RANGE(0x03400000, 0x035fffff) AM_READWRITE(archimedes_vidc_r, archimedes_vidc_w)
	AM_RANGE(0x03600000, 0x037fffff) AM_READWRITE(archimedes_memc_r, archimedes_memc_w)
	AM_RANGE(0x03800000, 0x03ffffff) AM_ROM AM_REGION("maincpu", 0) AM_WRITE(archimedes_memc_page_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define A310KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(a310)
	PORT_START("dip")
	PORT_DIPNAME(0x01, 0x00, "Monitor type")
	PORT_DIPSETTING(0x00, "Monochrome")
	PORT_DIPSETTING(0x01, "Colour")

	PORT_START("key0")
	A310KEY(0x01, "ESC", ESC) A310KEY(0x02, "F1", F1) A310KEY(0x04, "F2", F2) A310KEY(0x08, "F3", F3)
	A310KEY(0x10, "F4", F4) A310KEY(0x20, "F5", F5) A310KEY(0x40, "F6", F6) A310KEY(0x80, "F7", F7)
	PORT_START("key1")
	A310KEY(0x01, "F8", F8) A310KEY(0x02, "F9", F9) A310KEY(0x04, "F10", F10) A310KEY(0x08, "F11", F11)
	A310KEY(0x10, "F12", F12) A310KEY(0x20, "PRINT", PRTSCR) A310KEY(0x40, "SCROLL LOCK", SCRLOCK)
	A310KEY(0x80, "BREAK", PAUSE)
	PORT_START("key2")
	A310KEY(0x01, "`  ~", TILDE) A310KEY(0x02, "1  !", 1) A310KEY(0x04, "2  @", 2) A310KEY(0x08, "3  #", 3)
	A310KEY(0x10, "4  $", 4) A310KEY(0x20, "5  %", 5) A310KEY(0x40, "6  ^", 6) A310KEY(0x80, "7  &", 7)
	PORT_START("key3")
	A310KEY(0x01, "8  *", 8) A310KEY(0x02, "9  (", 9) A310KEY(0x04, "0  )", 0) A310KEY(0x08, "-  _", MINUS)
	A310KEY(0x10, "=  +", EQUALS) A310KEY(0x20, "BACK SPACE", BACKSPACE) A310KEY(0x40, "INSERT", INSERT)
	A310KEY(0x80, "HOME", HOME)
	PORT_START("key4")
	A310KEY(0x01, "TAB", TAB) A310KEY(0x02, "Q", Q) A310KEY(0x04, "W", W) A310KEY(0x08, "E", E)
	A310KEY(0x10, "R", R) A310KEY(0x20, "T", T) A310KEY(0x40, "Y", Y) A310KEY(0x80, "U", U)
	PORT_START("key5")
	A310KEY(0x01, "I", I) A310KEY(0x02, "O", O) A310KEY(0x04, "P", P) A310KEY(0x08, "[  {", OPENBRACE)
	A310KEY(0x10, "]  }", CLOSEBRACE) A310KEY(0x20, "RETURN", ENTER) A310KEY(0x40, "DELETE", DEL)
	A310KEY(0x80, "COPY", END)
	PORT_START("key6")
	A310KEY(0x01, "CTRL", LCONTROL) A310KEY(0x02, "A", A) A310KEY(0x04, "S", S) A310KEY(0x08, "D", D)
	A310KEY(0x10, "F", F) A310KEY(0x20, "G", G) A310KEY(0x40, "H", H) A310KEY(0x80, "J", J)
	PORT_START("key7")
	A310KEY(0x01, "K", K) A310KEY(0x02, "L", L) A310KEY(0x04, ";  :", COLON) A310KEY(0x08, "'  \"", QUOTE)
	A310KEY(0x10, "SHIFT", LSHIFT) A310KEY(0x20, "Z", Z) A310KEY(0x40, "X", X) A310KEY(0x80, "C", C)
	PORT_START("key8")
	A310KEY(0x01, "V", V) A310KEY(0x02, "B", B) A310KEY(0x04, "N", N) A310KEY(0x08, "M", M)
	A310KEY(0x10, ",  <", COMMA) A310KEY(0x20, ".  >", STOP) A310KEY(0x40, "/  ?", SLASH) A310KEY(0x80, "SPACE", SPACE)

	PORT_START("via1a")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_8WAY
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_8WAY
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_8WAY
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_8WAY
	PORT_BIT(0x10, 0, BUTTON1)
	PORT_BIT(0x20, 0, BUTTON2)

	PORT_START("tape")
	A310KEY(0x01, "TAPE STOP", F13) A310KEY(0x02, "TAPE PLAY", F14) A310KEY(0x04, "TAPE REW", F15)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

static const wd17xx_interface a310_wd17xx_interface = { DEVCB_NULL, DEVCB_LINE(archimedes_wd1772_intrq_w),
	                                                    DEVCB_LINE(archimedes_wd1772_drq_w),
	                                                    { "floppy0", "floppy1", nullptr, nullptr } };

// Both drives share this one record, so a change of format here changes the two together. The
// controller finds them through the tags floppy0 and floppy1 in a310_wd17xx_interface, whose last
// two drive slots are null; a third drive needs a tag there as well as its own entry in the
// configuration. The five callbacks are left unconnected.
static const floppy_config a310_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// Leaves the bitmap untouched and ignores its clip rectangle, so VIDC writes reach their handler
// but have no effect on the picture from here.
static uint32_t a310_video_update(running_device *, bitmap_t *, const rectangle *)
{
	// By MAME's convention the result is a set of flags; zero makes no claim that the frame is
	// unchanged.
	return 0;
}

// Allocates nothing and registers nothing, so a310_video_update has no video state to rely on.
static void a310_video_start(running_machine *)
{
}

// The tag maincpu names both the CPU and the ROM region that the map reads at 0x03800000, while
// the DAC is routed to the speaker by the tag a310. The blanking time is in attoseconds: 10^18 /
// 1000000 gives 10^12 per microsecond, and 2500 of those make 2.5 ms of a 16.7 ms frame.
// Visible-area bounds are inclusive, so 0 to 255 covers the full 256 pixels each way.
MCONFIG_START(a310_machine_config)
	MCONFIG_CPU_ADD("maincpu", arm_get_info, A310_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a310_mem)

	MCONFIG_MACHINE_START(archimedes_machine_start)
	MCONFIG_MACHINE_RESET(archimedes_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_VIDEO_START(a310_video_start)
	MCONFIG_VIDEO_UPDATE(a310_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("a310")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "a310", 1.00)

	MCONFIG_WD17XX_ADD("wd1772", WD1772, a310_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", a310_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", a310_floppy_config)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(a310)
	ROM_REGION(0x800000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "311", "RiscOS 3.11 (29 Sep 1992)")
	ROMX_LOAD("ic24.rom", 0x000000, 0x080000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("ic25.rom", 0x080000, 0x080000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("ic26.rom", 0x100000, 0x080000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("ic27.rom", 0x180000, 0x080000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "120", "Arthur/RiscOS 1.20 (25 Sep 1987)")
	ROMX_LOAD("arthur.bin", 0x000000, 0x080001, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "200", "RiscOS 2.0 (05 Oct 1988)")
	ROMX_LOAD("riscos2.bin", 0x000000, 0x080000, NO_DUMP, ROM_BIOS(3))
	ROM_REGION(0x800, "gfx1", ROMREGION_ERASE00)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_a310;
// A const object at namespace scope has internal linkage by default; the extern declaration just
// above is what lets other source files refer to this record. The fields are positional, so their
// order must follow game_driver. The "0" means there is no parent set. In the ROM set, ROM_BIOS
// counts from one while ROM_SYSTEM_BIOS counts from zero: entry 0, "311", selects the files marked
// ROM_BIOS(1), four of 0x80000 bytes that fill the first 2 MB of the 8 MB region.
const game_driver driver_a310 = { "src/drux/drivers/a310.cpp", "0", "a310", "Archimedes 310", "1988", "Acorn",
	                              a310_machine_config, INPUT_PORTS_NAME(a310), archimedes_driver_init,
	                              ROM_NAME(a310), nullptr, GAME_NOT_WORKING };
