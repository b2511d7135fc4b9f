// mbee.cpp - the Microbee family: address maps, keyboard ports, machine
// configurations, ROM sets and records of the 16 KB monochrome model and
// the colour models (32 KB, the network-ROM PCs, the 56 KB and 64 KB disk
// models). The glue is machine/mbee.cpp, the 6545 and screens video/mbee.cpp.
#include "drux/drivers/mbee.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/devices/z80bin.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// clang-format off
#define MBEE_VIDEO_MAP(pcg_w) \
	AM_RANGE(0xf000, 0xf7ff) AM_READ_BANK("bank2") AM_WRITE(mbee_videoram_w) \
	AM_RANGE(0xf800, 0xffff) AM_READ_BANK("bank3") AM_WRITE(pcg_w)

// Describes each Microbee model as data that the emulator core reads: a driver record joins a ROM
// set to a machine configuration, which in turn attaches a memory map and a port map to the Z80.
// In each memory map the first 4 KB is a bank and 0xF000-0xFFFF reads through two banks while
// writes go to handlers, so video writes are seen by the drawing code. Colour configurations start
// from the monochrome one and replace parts of it, so a change to the base reaches all models.
// Bank, region and device tags are plain strings and must agree wherever they appear.
static ADDRESS_MAP_START(mbee_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x7fff) AM_WRITENOP
	AM_RANGE(0x8000, 0xefff) AM_ROM
	MBEE_VIDEO_MAP(mbee_pcg_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbeeic_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank4")
	AM_RANGE(0xe000, 0xefff) AM_ROM
	MBEE_VIDEO_MAP(mbee_pcg_color_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbeepc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank4")
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("bank5")
	MBEE_VIDEO_MAP(mbee_pcg_color_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbeeppc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank6")
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank4")
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("bank5")
	MBEE_VIDEO_MAP(mbee_pcg_color_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbee56_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xefff) AM_ROM
	MBEE_VIDEO_MAP(mbee_pcg_color_w)
ADDRESS_MAP_END

// The low byte decoded, each port also at + 0x10.
#define MBEE_IO_COMMON \
	AM_RANGE(0x00, 0x03) AM_MIRROR(0x10) AM_DEVREADWRITE("z80pio", z80pio_ba_cd_r, z80pio_ba_cd_w) \
	AM_RANGE(0x0b, 0x0b) AM_MIRROR(0x10) AM_READWRITE(mbee_video_bank_r, mbee_video_bank_w) \
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0x10) AM_READWRITE(m6545_status_r, m6545_index_w) \
	AM_RANGE(0x0d, 0x0d) AM_MIRROR(0x10) AM_READWRITE(m6545_data_r, m6545_data_w)

static ADDRESS_MAP_START(mbee_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	MBEE_IO_COMMON
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbeeic_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	MBEE_IO_COMMON
	AM_RANGE(0x08, 0x08) AM_MIRROR(0x10) AM_READWRITE(mbee_pcg_color_latch_r, mbee_pcg_color_latch_w)
	AM_RANGE(0x09, 0x09) AM_MIRROR(0x10) AM_NOP
	AM_RANGE(0x0a, 0x0a) AM_MIRROR(0x10) AM_READWRITE(mbee_color_bank_r, mbee_color_bank_w)
ADDRESS_MAP_END

// A0-A3 and A5-A7 decoded; port 0x0A answers by A8.
static ADDRESS_MAP_START(mbeepc_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0003) AM_MIRROR(0xff10) AM_DEVREADWRITE("z80pio", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x0008, 0x0008) AM_MIRROR(0xff10) AM_READWRITE(mbee_pcg_color_latch_r, mbee_pcg_color_latch_w)
	AM_RANGE(0x000a, 0x000a) AM_MIRROR(0xfe10) AM_READWRITE(mbee_netrom_bank_r, mbee_color_bank_w)
	AM_RANGE(0x010a, 0x010a) AM_MIRROR(0xfe10) AM_READWRITE(mbee_bank_netrom_r, mbee_color_bank_w)
	AM_RANGE(0x000b, 0x000b) AM_MIRROR(0xff10) AM_READWRITE(mbee_video_bank_r, mbee_video_bank_w)
	AM_RANGE(0x000c, 0x000c) AM_MIRROR(0xff10) AM_READWRITE(m6545_status_r, m6545_index_w)
	AM_RANGE(0x000d, 0x000d) AM_MIRROR(0xff10) AM_READWRITE(m6545_data_r, m6545_data_w)
ADDRESS_MAP_END

// As the PC's, without the repeat at + 0x10: 0x1C is a port of its own.
static ADDRESS_MAP_START(mbeeppc_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0003) AM_MIRROR(0xff00) AM_DEVREADWRITE("z80pio", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x0008, 0x0008) AM_MIRROR(0xff00) AM_READWRITE(mbee_pcg_color_latch_r, mbee_pcg_color_latch_w)
	AM_RANGE(0x000a, 0x000a) AM_MIRROR(0xfe00) AM_READWRITE(mbee_netrom_bank_r, mbee_0a_w)
	AM_RANGE(0x010a, 0x010a) AM_MIRROR(0xfe00) AM_READWRITE(mbee_bank_netrom_r, mbee_0a_w)
	AM_RANGE(0x000b, 0x000b) AM_MIRROR(0xff00) AM_READWRITE(mbee_video_bank_r, mbee_video_bank_w)
	AM_RANGE(0x000c, 0x000c) AM_MIRROR(0xff00) AM_READWRITE(m6545_status_r, m6545_index_w)
	AM_RANGE(0x000d, 0x000d) AM_MIRROR(0xff00) AM_READWRITE(m6545_data_r, m6545_data_w)
	AM_RANGE(0x001c, 0x001c) AM_MIRROR(0xff00) AM_WRITE(mbee_1c_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mbee56_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	MBEE_IO_COMMON
	AM_RANGE(0x08, 0x08) AM_MIRROR(0x10) AM_READWRITE(mbee_pcg_color_latch_r, mbee_pcg_color_latch_w)
	AM_RANGE(0x44, 0x47) AM_MIRROR(0x10) AM_DEVREADWRITE("wd179x", wd17xx_r, wd17xx_w)
	AM_RANGE(0x48, 0x48) AM_MIRROR(0x10) AM_READWRITE(mbee_fdc_status_r, mbee_fdc_motor_w)
ADDRESS_MAP_END
// clang-format on

#undef MBEE_VIDEO_MAP
#undef MBEE_IO_COMMON

/* ----- input ports: keys active high ----- */

#define MKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define MNONE(mask)            PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(mbee)
	PORT_START("LINE0")
	MKEY(0x01, "@", BACKSLASH2) MKEY(0x02, "A", A) MKEY(0x04, "B", B) MKEY(0x08, "C", C)
	MKEY(0x10, "D", D) MKEY(0x20, "E", E) MKEY(0x40, "F", F) MKEY(0x80, "G", G)
	PORT_START("LINE1")
	MKEY(0x01, "H", H) MKEY(0x02, "I", I) MKEY(0x04, "J", J) MKEY(0x08, "K", K)
	MKEY(0x10, "L", L) MKEY(0x20, "M", M) MKEY(0x40, "N", N) MKEY(0x80, "O", O)
	PORT_START("LINE2")
	MKEY(0x01, "P", P) MKEY(0x02, "Q", Q) MKEY(0x04, "R", R) MKEY(0x08, "S", S)
	MKEY(0x10, "T", T) MKEY(0x20, "U", U) MKEY(0x40, "V", V) MKEY(0x80, "W", W)
	PORT_START("LINE3")
	MKEY(0x01, "X", X) MKEY(0x02, "Y", Y) MKEY(0x04, "Z", Z) MKEY(0x08, "[", OPENBRACE)
	MKEY(0x10, "\\", BACKSLASH) MKEY(0x20, "]", CLOSEBRACE) MKEY(0x40, "^", TILDE) MKEY(0x80, "Delete", DEL)
	PORT_START("LINE4")
	MKEY(0x01, "0", 0) MKEY(0x02, "1 !", 1) MKEY(0x04, "2 \"", 2) MKEY(0x08, "3 #", 3)
	MKEY(0x10, "4 $", 4) MKEY(0x20, "5 %", 5) MKEY(0x40, "6 &", 6) MKEY(0x80, "7 '", 7)
	PORT_START("LINE5")
	MKEY(0x01, "8 (", 8) MKEY(0x02, "9 )", 9) MKEY(0x04, "; +", COLON) MKEY(0x08, ": *", QUOTE)
	MKEY(0x10, ", <", COMMA) MKEY(0x20, "- =", MINUS) MKEY(0x40, ". >", STOP) MKEY(0x80, "/ ?", SLASH)
	PORT_START("LINE6")
	MKEY(0x01, "Escape", ESC) MKEY(0x02, "Backspace", BACKSPACE) MKEY(0x04, "Tab", TAB) MKEY(0x08, "Linefeed", HOME)
	MKEY(0x10, "Enter", ENTER) MKEY(0x20, "Lock", CAPSLOCK) MKEY(0x40, "Break", END) MKEY(0x80, "Space", SPACE)
	PORT_START("LINE7")
	MNONE(0x7d) MKEY(0x02, "Ctrl", LCONTROL) MKEY(0x80, "Shift", LSHIFT)
	PORT_START("EXTRA")
	MKEY(0x01, "(Up)", UP) MKEY(0x02, "(Down)", DOWN) MKEY(0x04, "(Left)", LEFT) MKEY(0x08, "(Right)", RIGHT)
	MKEY(0x10, "(Insert)", INSERT) MNONE(0xe0)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x01, "Autorun on Quickload")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x01, "Yes")
INPUT_PORTS_END
// clang-format on

#undef MKEY
#undef MNONE

/* ----- machine configurations ----- */

static const char mbee_cassette_tag[] = "cassette";
// The Z80 asks the devices in this list, in order, for interrupt vectors, and an earlier entry has
// the higher priority. The PIO is the only one, and its tag must match the device added in
// mbee_machine_config. The null ends the list, so a new device goes before it. The colour models
// keep this chain because they modify "maincpu" without giving it another device configuration.
static const z80_daisy_config mbee_daisy_chain[] = { "z80pio", nullptr };

// Both drives of mbee56_machine_config use this one description, so the 56 KB and 64 KB models get
// identical double-sided, double-density, 80-track 5.25 inch drives. The five null entries leave
// the drive's output lines unconnected. The controller is a separate device: programs reach it at
// ports 0x44-0x47, repeated at 0x54-0x57, and its status and motor port at 0x48, repeated at 0x58.
static const floppy_config mbee_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0
};

// The base for all models. Order matters, because a map, clock or configuration line applies to
// the device last added or selected. The PIO has its own clock value, so a model with another CPU
// speed must change both, as mbeeic_machine_config does with 3375000. The "wave" sound finds the
// tape through mbee_cassette_tag, which must equal the tag of the cassette device at the end. The
// vblank callback follows "screen", so it runs 50 times a second. The minimum lengths apply to
// "quickload2", the device just above them.
MCONFIG_START(mbee_machine_config)
	MCONFIG_DRIVER_DATA(mbee_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mbee_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mbee_io)
	MCONFIG_DEVICE_CONFIG(mbee_daisy_chain)
	MCONFIG_CPU_VBLANK_INT("screen", mbee_vblank_callback)

	MCONFIG_MACHINE_START(mbee_machine_start)
	MCONFIG_MACHINE_RESET(mbee_reset_machine)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2000000)
	MCONFIG_DEVICE_CONFIG(mbee_z80pio_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(250 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 304)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 303)
	MCONFIG_GFXDECODE(mbee_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(mbee_video_start_mono)
	MCONFIG_VIDEO_UPDATE(mbee_update_mono)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(mbee_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_QUICKLOAD_ADD("quickload", mbee_quickload, "mwb,com", 2)
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload2", mbee_z80bin_execute, 2)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(Z80BIN_MIN_LENGTHS)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
MCONFIG_END

MCONFIG_START(mbeeic_machine_config)
	MCONFIG_INCLUDE(mbee_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(3375000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mbeeic_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mbeeic_io)
	MCONFIG_DEVICE_MODIFY("z80pio")
	MCONFIG_DEVICE_CLOCK(3375000)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 310)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 303)
	MCONFIG_GFXDECODE(mbee_colour_gfxdecode)
	MCONFIG_PALETTE_LENGTH(96)
	MCONFIG_PALETTE_INIT(mbee_colour_palette)
	MCONFIG_VIDEO_START(mbee_video_start_colour)
	MCONFIG_VIDEO_UPDATE(mbee_update_colour)
MCONFIG_END

MCONFIG_START(mbeepc_machine_config)
	MCONFIG_INCLUDE(mbeeic_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mbeepc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mbeepc_io)
MCONFIG_END

MCONFIG_START(mbeeppc_machine_config)
	MCONFIG_INCLUDE(mbeeic_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mbeeppc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mbeeppc_io)
MCONFIG_END

MCONFIG_START(mbee56_machine_config)
	MCONFIG_INCLUDE(mbeeic_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mbee56_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mbee56_io)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, mbee_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", mbee_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", mbee_floppy_config)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

#define MBEE_COLOUR_PROMS \
	ROM_REGION(0x40, "proms", 0) \
	ROM_LOAD("82s123.ic7", 0x0000, 0x0020, NO_DUMP) \
	ROM_LOAD_OPTIONAL("82s123.ic16", 0x0020, 0x0020, NO_DUMP)

#define MBEE_CHARROM \
	ROM_LOAD("charrom.bin", 0x11000, 0x1000, NO_DUMP) \
	ROM_RELOAD(0x17000, 0x1000)

ROM_START(mbee)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("bas510a.ic25", 0x8000, 0x1000, NO_DUMP)
	ROM_LOAD("bas510b.ic27", 0x9000, 0x1000, NO_DUMP)
	ROM_LOAD("bas510c.ic28", 0xa000, 0x1000, NO_DUMP)
	ROM_LOAD("bas510d.ic30", 0xb000, 0x1000, NO_DUMP)
	ROM_LOAD_OPTIONAL("edasma.ic31", 0xc000, 0x1000, NO_DUMP)
	ROM_LOAD_OPTIONAL("edasmb.ic33", 0xd000, 0x1000, NO_DUMP)
	ROM_LOAD_OPTIONAL("telcom10.rom", 0xe000, 0x1000, NO_DUMP)
	ROM_LOAD("charrom.ic13", 0x11000, 0x0800, NO_DUMP)
	ROM_RELOAD(0x17000, 0x0800)
	ROM_RELOAD(0x17800, 0x0800)
	ROM_REGION(0x20, "proms", 0)
	ROM_LOAD_OPTIONAL("82s123.ic16", 0x0000, 0x0020, NO_DUMP)
ROM_END

ROM_START(mbeeic)
	ROM_REGION(0x30000, "maincpu", 0)
	ROM_LOAD("bas522a.rom", 0x8000, 0x2000, NO_DUMP)
	ROM_LOAD("bas522b.rom", 0xa000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("telcom12.rom", 0xe000, 0x1000, NO_DUMP)
	MBEE_CHARROM
	ROM_LOAD_OPTIONAL("edasm.rom", 0x20000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("wbee12.rom", 0x22000, 0x2000, NO_DUMP)
	MBEE_COLOUR_PROMS
ROM_END

ROM_START(mbeepc)
	ROM_REGION(0x30000, "maincpu", 0)
	ROM_LOAD("bas522a.rom", 0x8000, 0x2000, NO_DUMP)
	ROM_LOAD("bas522b.rom", 0xa000, 0x2000, NO_DUMP)
	MBEE_CHARROM
	ROM_LOAD_OPTIONAL("telcom31.rom", 0x18000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("mwbhelp.rom", 0x20000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("wbee12.rom", 0x22000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("edasm.rom", 0x24000, 0x2000, NO_DUMP)
	MBEE_COLOUR_PROMS
ROM_END

ROM_START(mbeepc85)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas525a.rom", 0x8000, 0x2000, NO_DUMP)
	ROM_LOAD("bas525b.rom", 0xa000, 0x2000, NO_DUMP)
	MBEE_CHARROM
	ROM_LOAD_OPTIONAL("telco321.rom", 0x18000, 0x2000, NO_DUMP)
	ROM_LOAD("wbee13.rom", 0x20000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("cmdhelp.rom", 0x22000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("edasm.rom", 0x24000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("forth.rom", 0x26000, 0x2000, NO_DUMP)
	ROM_LOAD("shell.rom", 0x2a000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("ozlogo.rom", 0x2c000, 0x2000, NO_DUMP)
	MBEE_COLOUR_PROMS
ROM_END

ROM_START(mbeeppc)
	ROM_REGION(0x40000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas529b.rom", 0xa000, 0x2000, NO_DUMP)
	MBEE_CHARROM
	ROM_LOAD_OPTIONAL("telco321.rom", 0x18000, 0x2000, NO_DUMP)
	ROM_LOAD("wbee13.rom", 0x20000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("cmdhelp.rom", 0x22000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("busycalc.rom", 0x24000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("graphics.rom", 0x26000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("vtex235.rom", 0x28000, 0x2000, NO_DUMP)
	ROM_LOAD("ppcshell.rom", 0x2a000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("ozlogo.rom", 0x2c000, 0x2000, NO_DUMP)
	ROM_LOAD("bas529a.rom", 0x30000, 0x4000, NO_DUMP)
	MBEE_COLOUR_PROMS
ROM_END

ROM_START(mbee56)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("56kb.rom", 0xe000, 0x1000, NO_DUMP)
	MBEE_CHARROM
	MBEE_COLOUR_PROMS
ROM_END

ROM_START(mbee64)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("rom1.bin", 0xdf00, 0x2000, NO_DUMP)
	MBEE_CHARROM
	MBEE_COLOUR_PROMS
ROM_END

#undef MBEE_COLOUR_PROMS
#undef MBEE_CHARROM

/* ----- system drivers ----- */

#define MBEE_DRIVER(name, parent, description, year, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/mbee.cpp", parent, #name, description, year, \
		                                "Applied Technology", config, INPUT_PORTS_NAME(mbee), mbee_model_init, \
		                                ROM_NAME(name), nullptr, flags };

MBEE_DRIVER(mbee, "0", "Microbee 16 Standard", "1982", mbee_machine_config, 0)
MBEE_DRIVER(mbeeic, "mbee", "Microbee 32 IC", "1982", mbeeic_machine_config, 0)
MBEE_DRIVER(mbeepc, "mbee", "Microbee 32 Personal Communicator", "1982", mbeepc_machine_config, 0)
MBEE_DRIVER(mbeepc85, "mbee", "Microbee 32 PC85", "1985", mbeepc_machine_config, 0)
MBEE_DRIVER(mbeeppc, "mbee", "Microbee 32 Premium PC85", "1985", mbeeppc_machine_config, GAME_NOT_WORKING)
MBEE_DRIVER(mbee56, "mbee", "Microbee 56k", "1986", mbee56_machine_config, 0)
MBEE_DRIVER(mbee64, "mbee", "Microbee 64k", "1986", mbee56_machine_config, GAME_NOT_WORKING)

#undef MBEE_DRIVER
