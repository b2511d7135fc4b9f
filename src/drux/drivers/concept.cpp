// concept.cpp - the Corvus Concept: a 68000 workstation with a 720 x 560
// monochrome bitmap, a detached keyboard, a 6522 VIA, an MM58274C clock and
// four expansion slots (slot 2 the Corvus hard-disk controller, slot 3 the
// floppy card with its WD179x). Omninet, the data communication ports and
// sound only log their accesses.
//
// Its files:
//   machine  src/drux/machine/concept.cpp, corvushd.*
//   video    src/drux/video/concept.cpp
//   chips    src/emu/machine/mm58274c.*
//   tests    tests/drux/drivers/test_concept.cpp (ROM: tests/support/conceptrom.h)
#include "drux/drivers/concept.h"

#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/mm58274c.h"
#include "emu/machine/via6522.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/video.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(concept_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x000007) AM_ROM AM_REGION("maincpu", 0x010000)
	AM_RANGE(0x000008, 0x000fff) AM_RAM
	AM_RANGE(0x010000, 0x011fff) AM_ROM AM_REGION("maincpu", 0x010000)
	AM_RANGE(0x020000, 0x021fff) AM_ROM
	AM_RANGE(0x030000, 0x03ffff) AM_READWRITE(concept_io_r, concept_io_w)
	AM_RANGE(0x080000, 0x0fffff) AM_RAM AM_BASE(&concept_state.videoram)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NOKEY(mask) PORT_BIT(mask, 0, UNUSED)
#define OMNINET(bit, def) \
	PORT_DIPNAME(1 << bit, def, "Omninet Address bit " #bit) \
	PORT_DIPSETTING(0, DEF_STR(Off)) \
	PORT_DIPSETTING(1 << bit, DEF_STR(On))

// clang-format off
INPUT_PORTS_START(concept)
	PORT_START("KEY0")
	KEY(0x0001, "(right)", RIGHT)   KEY(0x0002, "3", 3_PAD)       KEY(0x0004, "9", 9_PAD)
	KEY(0x0008, "HOME", HOME)       KEY(0x0010, "6", 6_PAD)       KEY(0x0020, ",", PLUS_PAD)
	KEY(0x0040, "-", MINUS_PAD)     KEY(0x0080, "ENTER", ENTER_PAD) KEY(0x0100, "(left)", LEFT)
	KEY(0x0200, "1", 1_PAD)         KEY(0x0400, "7", 7_PAD)       KEY(0x0800, "(down)", DOWN)
	KEY(0x1000, "4", 4_PAD)         KEY(0x2000, "8", 8_PAD)       KEY(0x4000, "5", 5_PAD)
	KEY(0x8000, "2", 2_PAD)

	PORT_START("KEY1")
	KEY(0x0001, "= +", EQUALS)      NOKEY(0x0002)                 KEY(0x0004, "[ {", OPENBRACE)
	KEY(0x0008, "BACKSPACE", BACKSPACE) KEY(0x0010, "ENTER", ENTER) KEY(0x0020, "] }", CLOSEBRACE)
	KEY(0x0040, "\\ |", BACKSLASH)  NOKEY(0x0080)                 KEY(0x0100, "0 )", 0)
	KEY(0x0200, "/ ?", SLASH)       KEY(0x0400, "P", P)           KEY(0x0800, "- _", MINUS)
	KEY(0x1000, "; :", COLON)       KEY(0x2000, "` ~", BACKSLASH2) KEY(0x4000, "' \"", QUOTE)
	KEY(0x8000, "SHIFT (r)", RSHIFT)

	PORT_START("KEY2")
	KEY(0x0001, "F1", F1)           KEY(0x0002, "F2", F2)         KEY(0x0004, "F3", F3)
	KEY(0x0008, "F4", F4)           KEY(0x0010, "F5", F5)         NOKEY(0x0020)
	NOKEY(0x0040)                   NOKEY(0x0080)                 KEY(0x0100, "4 $", 4)
	KEY(0x0200, "5 %", 5)           KEY(0x0400, "R", R)           KEY(0x0800, "T", T)
	KEY(0x1000, "F", F)             KEY(0x2000, "G", G)           KEY(0x4000, "V", V)
	KEY(0x8000, "B", B)

	PORT_START("KEY3")
	KEY(0x0001, "2 @", 2)           KEY(0x0002, "3 #", 3)         KEY(0x0004, "W", W)
	KEY(0x0008, "E", E)             KEY(0x0010, "S", S)           KEY(0x0020, "D", D)
	KEY(0x0040, "X", X)             KEY(0x0080, "C", C)           KEY(0x0100, "ESC", ESC)
	KEY(0x0200, "1 !", 1)           KEY(0x0400, "TAB", TAB)       KEY(0x0800, "Q", Q)
	KEY(0x1000, "CAPS LOCK", CAPSLOCK) PORT_TOGGLE                KEY(0x2000, "A", A)
	KEY(0x4000, "SHIFT (l)", LSHIFT) KEY(0x8000, "Z", Z)

	PORT_START("KEY4")
	KEY(0x0001, "6 ^", 6)           KEY(0x0002, "7 &", 7)         KEY(0x0004, "Y", Y)
	KEY(0x0008, "U", U)             KEY(0x0010, "H", H)           KEY(0x0020, "J", J)
	KEY(0x0040, "N", N)             KEY(0x0080, "M", M)           KEY(0x0100, "CONTROL", LCONTROL)
	KEY(0x0200, "FAST", TILDE)      KEY(0x0400, "COMMAND", LALT)  KEY(0x0800, "(space)", SPACE)
	KEY(0x1000, "ALT", RALT)        KEY(0x2000, "0", 0_PAD)       KEY(0x4000, "00", ASTERISK)
	KEY(0x8000, ".", DEL_PAD)

	PORT_START("KEY5")
	KEY(0x0001, "8 *", 8)           KEY(0x0002, "9 (", 9)         KEY(0x0004, "I", I)
	KEY(0x0008, "O", O)             KEY(0x0010, "K", K)           KEY(0x0020, "L", L)
	KEY(0x0040, ", <", COMMA)       KEY(0x0080, ". >", STOP)      KEY(0x0100, "F6", F6)
	KEY(0x0200, "F7", F7)           KEY(0x0400, "F8", F8)         KEY(0x0800, "F9", F9)
	KEY(0x1000, "F10", F10)         KEY(0x2000, "(up)", UP)       KEY(0x4000, "???", SLASH_PAD)
	KEY(0x8000, "BREAK", PAUSE)

	PORT_START("DSW0")
	OMNINET(0, 0x00) OMNINET(1, 0x02) OMNINET(2, 0x00) OMNINET(3, 0x00) OMNINET(4, 0x00) OMNINET(5, 0x00)
	PORT_DIPNAME(0xc0, 0x00, "Type of Boot")
	PORT_DIPSETTING(0x00, "Prompt fo type of Boot")
	PORT_DIPSETTING(0x40, "Boot from Omninet")
	PORT_DIPSETTING(0x80, "Boot from Local Disk")
	PORT_DIPSETTING(0xc0, "Boot from Diskette")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NOKEY
#undef OMNINET

/* ----- machine configuration ----- */

static const via6522_interface concept_via6522_intf = {
	DEVCB_HANDLER(concept_via_in_a), DEVCB_HANDLER(concept_via_in_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(concept_via_out_a), DEVCB_HANDLER(concept_via_out_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(concept_via_out_cb2), DEVCB_LINE(concept_via_irq_w)
};

// The controller's callbacks go by position: the null entry leaves the first one unconnected, then
// come INTRQ and DRQ. Both handlers take the same arguments, so swapping them would still compile
// and would exchange the two bits that the machine code keeps in fdc_local_status, DRQ in bit 0
// and INTRQ in bit 1. The four names are device tags listed in drive order. They must match the
// MCONFIG_FLOPPY_DRIVE_ADD tags in the machine configuration, so a drive renamed there has to be
// renamed here too.
static const wd17xx_interface concept_wd17xx_intf = {
	DEVCB_NULL, DEVCB_LINE(concept_fdc_intrq_w), DEVCB_LINE(concept_fdc_drq_w),
	{ "floppy0", "floppy1", "floppy2", "floppy3" }
};

// Both values go by position and reach the chip through the MCONFIG_DEVICE_CONFIG that follows the
// "mm58274c" device. That device is added with a clock of 0, so no rate for it is set in this
// driver. The CPU has no map entry for the chip either: its accesses come through concept_io_r and
// concept_io_w, with the enable and the register address kept in concept_state.
static const mm58274c_interface concept_mm58274c_intf = { 0, 1 };

// 8-inch single-sided single-density disks: a plain sector dump
static const floppy_format concept_floppy_options[] = {
	{ "concept", "img", "Corvus Concept 8\" SSSD disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[1]T[77]S[26]L[128]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// One configuration serves all four drives, so a change here changes every one of them. The five
// null entries leave the drive's own output lines unconnected, and the controller reaches the
// drives by tag instead. The format list offers the Concept's own entry ahead of the default
// formats. Its geometry string gives 1 head, 77 tracks, 26 sectors and 128 bytes a sector, so a
// full image holds 1 * 77 * 26 * 128 = 256256 bytes.
static const floppy_config concept_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                 FLOPPY_STANDARD_5_25_DSDD80, concept_floppy_options, 0 };

// Tags tie the parts together: the "maincpu" region supplies the ROM in concept_memmap,
// concept_interrupt runs on the vertical blank of "screen", and "wd179x" finds its drives as
// "floppy0" to "floppy3". The VIA clock is an eighth of the CPU clock, 8182000 / 8 = 1022750, so
// the two constants should change together. The blanking time is 2500 microseconds of a frame of
// about 16667. The visible area is the whole 720 x 560 screen, and the two palette entries are the
// two colours of the monochrome bitmap.
MCONFIG_START(concept_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, CONCEPT_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, concept_memmap)
	MCONFIG_CPU_VBLANK_INT("screen", concept_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(concept_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(720, 560)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 559)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(concept_palette_init)
	MCONFIG_VIDEO_UPDATE(concept_video_update)

	MCONFIG_HARDDISK_ADD("harddisk1")

	MCONFIG_DEVICE_ADD("mm58274c", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(concept_mm58274c_intf)

	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, CONCEPT_VIA_CLOCK)
	MCONFIG_DEVICE_CONFIG(concept_via6522_intf)

	MCONFIG_WD17XX_ADD("wd179x", WD179X, concept_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", concept_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", concept_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", concept_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", concept_floppy_config)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(concept)
	ROM_REGION16_BE(0x100000, "maincpu", 0)
	ROM_LOAD16_BYTE("bootl08h", 0x010000, 0x1000, CRC(ee479f51))
	ROM_LOAD16_BYTE("bootl08l", 0x010001, 0x1000, CRC(acaefd07))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_concept;
// The extern declaration ahead of this is needed because a const object at namespace scope
// otherwise has internal linkage and other files could not refer to the driver. The null after the
// input ports is the driver init routine, which the Concept does without: its setup is done in
// concept_machine_start. The ROM set interleaves two 0x1000-byte halves, the high bytes at even
// addresses, to fill 0x010000-0x011fff. The map shows the first eight of those bytes at address 0
// too, because the 68000 fetches its initial stack pointer and program counter there at reset.
const game_driver driver_concept = { "src/drux/drivers/concept.cpp", "0", "concept", "Concept", "1982",
	                                 "Corvus Systems", concept_machine_config, INPUT_PORTS_NAME(concept), nullptr,
	                                 ROM_NAME(concept), nullptr, GAME_NO_SOUND };
