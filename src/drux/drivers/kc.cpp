// kc.cpp - the KC 85/2 (HC900), 85/3, 85/4, 85/4 with the D004 disc
// interface and 85/5: address maps of bank windows, the key ports, the two
// machine configurations, the ROM sets with their CAOS choices and the
// records. The machine is machine/kc.cpp, the screen video/kc.cpp.
#include "drux/drivers/kc.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/hobbykeys.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(kc85_3_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank6")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank7")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank8")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank4")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank5")
ADDRESS_MAP_END

static ADDRESS_MAP_START(kc85_4_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank7")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank8")
	AM_RANGE(0x8000, 0xa7ff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank9")
	AM_RANGE(0xa800, 0xbfff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank10")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank5")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank6")
ADDRESS_MAP_END

static ADDRESS_MAP_START(kc85_3_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(kc85_3_port_r, kc85_3_port_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(kc85_4_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(kc85_4_port_r, kc85_4_port_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(kc85_disc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(kc85_disc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf0, 0xf0) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0xf1, 0xf1) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xf2, 0xf3) AM_DEVREADWRITE("upd765", upd765_dack_r, upd765_dack_w)
	AM_RANGE(0xf4, 0xf5) AM_READ(kc85_disc_hw_input_gate_r)
	AM_RANGE(0xf8, 0xf9) AM_WRITE(kc85_disc_hw_terminal_count_w)
	AM_RANGE(0xfc, 0xff) AM_READWRITE(kc85_disk_hw_ctc_r, kc85_disk_hw_ctc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define K(mask, name, item) HOBBY_KEY_HI(mask, name, item)

// clang-format off
INPUT_PORTS_START(kc85)
	PORT_START("KEY0")
	K(0x01, "w W", W) K(0x02, "a A", A) K(0x04, "2 \"", 2) K(0x08, "Cursor Left", LEFT)
	K(0x10, "Home", F12) K(0x20, "- =", EQUALS) K(0x40, "F2", F2) K(0x80, "y Y", Z)
	PORT_START("KEY1")
	K(0x01, "e E", E) K(0x02, "s S", S) K(0x04, "3 #", 3) K(0x08, "^ \xC2\xAC", OPENBRACE)
	K(0x10, "Clr", F11) PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE)) K(0x20, ": *", MINUS) K(0x40, "F3", F3) K(0x80, "x X", X)
	PORT_START("KEY2")
	K(0x01, "t T", T) K(0x02, "f F", F) K(0x04, "5 %", 5) K(0x08, "p P", P)
	K(0x10, "Del", F10) PORT_CODE(KEYCODE(ITEM_ID_DEL)) K(0x20, "0 @", 0) K(0x40, "F5", F5) K(0x80, "v V", V)
	PORT_START("KEY3")
	K(0x01, "u U", U) K(0x02, "h H", H) K(0x04, "7 '", 7) K(0x08, "o O", O)
	K(0x10, "Ins", F9) PORT_CODE(KEYCODE(ITEM_ID_INSERT)) K(0x20, "9 )", 9) K(0x40, "Brk", F7) PORT_CODE(KEYCODE(ITEM_ID_ESC))
	K(0x80, "n N", N)
	PORT_START("KEY4")
	K(0x01, "i I", I) K(0x02, "j J", J) K(0x04, "8 (", 8) K(0x08, "Space", SPACE)
	K(0x10, "k K", K) K(0x20, ", <", COMMA) K(0x40, "Stop", F8) PORT_CODE(KEYCODE(ITEM_ID_PAUSE)) K(0x80, "m M", M)
	PORT_START("KEY5")
	K(0x01, "z Z", Y) K(0x02, "g G", G) K(0x04, "6 &", 6) HOBBY_SPARE_HI(0x08)
	K(0x10, "l L", L) K(0x20, ". >", STOP) K(0x40, "F6", F6) K(0x80, "b B", B)
	PORT_START("KEY6")
	K(0x01, "r R", R) K(0x02, "d D", D) K(0x04, "4 $", 4) K(0x08, "- |", QUOTE)
	K(0x10, "+ ;", COLON) K(0x20, "/ ?", SLASH) K(0x40, "F4", F4) K(0x80, "c C", C)
	PORT_START("KEY7")
	K(0x01, "q Q", Q) K(0x02, "Shift Lock", CAPSLOCK) K(0x04, "1 !", 1) K(0x08, "Cursor Down", DOWN)
	K(0x10, "Cursor Up", UP) K(0x20, "Cursor Right", RIGHT) K(0x40, "F1", F1) K(0x80, "Enter", ENTER)
	PORT_START("SHIFT")
	K(0x01, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) HOBBY_SPARE_HI(0xfe)
INPUT_PORTS_END
// clang-format on

#undef K

/* ----- machine configurations ----- */

static const z80_daisy_config kc85_daisy_chain[] = { "z80pio", "z80ctc", nullptr };

// The callbacks are matched by position: interrupt first, then three for port A and three for port
// B, so a null entry cannot simply be dropped. The data callbacks stay null, while CPU accesses
// arrive through the kc85_3 and kc85_4 port handlers, and the last bytes written are kept in
// kc85.pio_data. Only the two ready outputs come back to the driver, which tracks them as ardy and
// brdy for the tape and keyboard strobes. The interrupt output must go to the main CPU, whose
// daisy chain lists "z80pio" ahead of "z80ctc": if both ask at once, the PIO is served first.
static const z80pio_interface kc85_pio_intf = { DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0),
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(kc85_pio_ardy_w),
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(kc85_pio_brdy_w) };

// The CTC shares line 0 with the PIO, where the Z80 reads the chain at once.
static const z80ctc_interface kc85_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0),
	                                            DEVCB_LINE(kc85_zc_none_w), DEVCB_LINE(kc85_zc_none_w),
	                                            DEVCB_LINE(kc85_blink_w) };

static const z80ctc_interface kc85_disc_ctc_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Neither the interrupt nor the DMA request goes to a CPU line. The two handlers leave them in
// kc85.disc_gate as bits 6 and 7, which the disc CPU polls through the input gate at ports F4 and
// F5. For instance, a gate value with 0x80 set means that a byte is waiting to be moved, and with
// 0x40 set that the controller has raised its interrupt. The bytes of a DMA transfer then pass
// through ports F2 and F3, where the processor does the work of a DMA chip. The drive tags must
// match those given to MCONFIG_FLOPPY_DRIVE_ADD.
static const upd765_interface kc85_upd765_intf = { DEVCB_LINE(kc85_fdc_interrupt), kc85_fdc_dma_drq, nullptr,
	                                               UPD765_RDY_PIN_CONNECTED,
	                                               { "floppy0", "floppy1", nullptr, nullptr } };

// One description serves each drive that kc85_4d_machine_config adds, so a change of geometry or
// image formats here reaches all of them. To give one drive a different type, it needs a structure
// of its own. The five null callbacks mean that no handler of this driver is told when a drive's
// signals change; the disc CPU learns about the drives by way of the controller instead. The
// standard chosen is 5.25 inch, double sided, double density with 80 tracks a side, which makes 2
// x 80 = 160 tracks on a full disc.
static const floppy_config kc85_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// This is the configuration of the "wave" sound device and names the cassette whose signal it
// plays. The text must stay equal to the tag given to MCONFIG_CASSETTE_ADD in the configuration
// below; the two are tied only by their spelling, so the compiler does not notice when one is
// renamed without the other. The array has static storage, so a pointer to it kept in a machine
// configuration remains valid for the whole run. The 85/4 configurations inherit both the wave
// device and the cassette, and so depend on the same name.
static const char kc85_cassette_tag[] = "cassette";

// This is the base of all five records: the 85/2 and 85/3 use it directly and differ in their ROM
// sets, while the other two configurations include it and replace the maps, reset and video
// functions. A change here therefore reaches every machine. Map and config lines apply to the
// device named last, so their order matters, and the 85/4 has to return to "maincpu" with
// MCONFIG_DEVICE_MODIFY before it swaps the maps. At 50 Hz a frame lasts 20 ms, of which 2500
// microseconds, or 2.5 ms, are vertical blank. The visible limits are inclusive: 0 to 319 gives
// 320 pixels.
MCONFIG_START(kc85_3_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, kc85_3_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, kc85_3_io)
	MCONFIG_DEVICE_CONFIG(kc85_daisy_chain)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(kc85_machine_start)
	MCONFIG_MACHINE_RESET(kc85_3_machine_reset)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 1379310)
	MCONFIG_DEVICE_CONFIG(kc85_pio_intf)
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, 1379310)
	MCONFIG_DEVICE_CONFIG(kc85_ctc_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 255)
	MCONFIG_PALETTE_LENGTH(24)
	MCONFIG_PALETTE_INIT(kc85_palette_init)
	MCONFIG_VIDEO_START(kc85_3_video_start)
	MCONFIG_VIDEO_UPDATE(kc85_3_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(kc85_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_QUICKLOAD_ADD("quickload", kc85_quickload, "kcc", 0)
	MCONFIG_SNAPQUIK_MIN_LENGTHS("kcc=128")   // the header block
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(kc85_4_machine_config)
	MCONFIG_INCLUDE(kc85_3_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, kc85_4_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, kc85_4_io)
	MCONFIG_MACHINE_RESET(kc85_4_machine_reset)
	MCONFIG_VIDEO_START(kc85_4_video_start)
	MCONFIG_VIDEO_UPDATE(kc85_4_video_update)
MCONFIG_END

MCONFIG_START(kc85_4d_machine_config)
	MCONFIG_INCLUDE(kc85_4_machine_config)
	MCONFIG_CPU_ADD("disc", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, kc85_disc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, kc85_disc_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 120)
	MCONFIG_MACHINE_RESET(kc85_4d_machine_reset)

	MCONFIG_DEVICE_ADD("z80ctc_1", Z80CTC, 1750000)
	MCONFIG_DEVICE_CONFIG(kc85_disc_ctc_intf)
	MCONFIG_UPD765A_ADD("upd765", kc85_upd765_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", kc85_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", kc85_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", kc85_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", kc85_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(kc85_2)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASE00)
	ROM_DEFAULT_BIOS("hc900")
	ROM_SYSTEM_BIOS(0, "hc900", "HC900 CAOS")
	ROMX_LOAD("hc900.852", 0x12000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "caos22", "CAOS 2.2")
	ROMX_LOAD("caos__e0.852", 0x12000, 0x2000, "", ROM_BIOS(2))
ROM_END

ROM_START(kc85_3)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("basic_c0.853", 0x10000, 0x2000, "")
	ROM_DEFAULT_BIOS("caos31")
	ROM_SYSTEM_BIOS(0, "caos31", "CAOS 3.1")
	ROMX_LOAD("caos__e0.853", 0x12000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "caos33", "CAOS 3.3")
	ROMX_LOAD("caos33.853", 0x12000, 0x2000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "caos34", "CAOS 3.4")
	ROMX_LOAD("caos34.853", 0x12000, 0x2000, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "pi88ge", "OS PI/88 (yellow/blue)")
	ROMX_LOAD("pi88_ge.853", 0x12000, 0x2000, "", ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "pi88sw", "OS PI/88 (black/white)")
	ROMX_LOAD("pi88_sw.853", 0x12000, 0x2000, "", ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "pi88ws", "OS PI/88 (white/blue)")
	ROMX_LOAD("pi88_ws.853", 0x12000, 0x2000, "", ROM_BIOS(6))
ROM_END

#define KC85_4_CAOS \
	ROM_DEFAULT_BIOS("caos42") \
	ROM_SYSTEM_BIOS(0, "caos42", "CAOS 4.2") \
	ROMX_LOAD("caos__c0.854", 0x12000, 0x1000, "", ROM_BIOS(1)) \
	ROMX_LOAD("caos__e0.854", 0x13000, 0x2000, "", ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "caos41", "CAOS 4.1") \
	ROMX_LOAD("caos41c.854", 0x12000, 0x1000, "", ROM_BIOS(2)) \
	ROMX_LOAD("caos41e.854", 0x13000, 0x2000, "", ROM_BIOS(2))

ROM_START(kc85_4)
	ROM_REGION(0x15000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("basic_c0.854", 0x10000, 0x2000, "")
	KC85_4_CAOS
ROM_END

ROM_START(kc85_4d)
	ROM_REGION(0x15000, "maincpu", ROMREGION_ERASE00)
	KC85_4_CAOS
	ROM_REGION(0x10000, "disc", ROMREGION_ERASE00)
ROM_END

#undef KC85_4_CAOS

ROM_START(kc85_5)
	ROM_REGION(0x1c000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("basic_c0.855", 0x10000, 0x8000, "")
	ROM_DEFAULT_BIOS("caos44")
	ROM_SYSTEM_BIOS(0, "caos44", "CAOS 4.4")
	ROMX_LOAD("caos__c0.855", 0x18000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("caos__e0.855", 0x1a000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "caos43", "CAOS 4.3")
	ROMX_LOAD("caos43c.855", 0x18000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("caos43e.855", 0x1a000, 0x2000, "", ROM_BIOS(2))
ROM_END

/* ----- system drivers ----- */

#define KC85_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/kc.cpp", parent, #name, description, year, \
	                                    "VEB Mikroelektronik", config, INPUT_PORTS_NAME(kc85), nullptr, \
	                                    ROM_NAME(name), nullptr, 0 };

KC85_DRIVER(kc85_2, "0", "HC900 / KC 85/2", "1987", kc85_3_machine_config)
KC85_DRIVER(kc85_3, "kc85_2", "KC 85/3", "1987", kc85_3_machine_config)
KC85_DRIVER(kc85_4, "kc85_2", "KC 85/4", "1989", kc85_4_machine_config)
KC85_DRIVER(kc85_4d, "kc85_2", "KC 85/4 + Disk Interface Module (D004)", "1989", kc85_4d_machine_config)
KC85_DRIVER(kc85_5, "kc85_2", "KC 85/5", "1989", kc85_4_machine_config)

#undef KC85_DRIVER
